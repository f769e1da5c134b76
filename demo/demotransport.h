#pragma once

#include "tests/support/testpelmoraserver.h"

#include <QString>

#include <functional>
#include <memory>

class DemoBestellServer;

// The reply of the demo's answering logic to one request the loopback
// server received, as bedieneMitDemo sends it.
TestPelmoraServer::Antwort beantworteMitDemo(DemoBestellServer &demo, const TestPelmoraServer::Empfang &empfang,
                                             const std::function<QString(const QString &)> &inhaltAendern = {});

// Lets the loopback Pelmora server answer with the demo's answering logic:
// every request it receives goes, with the message's log-in and content, to
// the demo server, whose content or message becomes the reply, which names
// the client version the demo offers; the loopback server keeps no request
// (empfangen() stays empty). The demo server must outlive the
// loopback server. A test may change the content of each reply on its way
// (inhaltAendern gets and gives the content's XML).
void bedieneMitDemo(TestPelmoraServer &server, DemoBestellServer &demo,
                    const std::function<QString(const QString &)> &inhaltAendern = {});

// Makes the demo's customer 4711 (password "demo") on the loopback server the
// only and current connection profile "Demo"; false with a message.
bool setzeDemoProfil(const TestPelmoraServer &server, QString *fehler);

// For tests: opens the demo's data in the SQLite file `datenbank` as `demo`,
// lets `server` answer with it (see bedieneMitDemo), starts the server and
// makes the demo's customer the current profile; false with a message.
bool starteDemoServer(TestPelmoraServer &server, std::unique_ptr<DemoBestellServer> &demo, const QString &datenbank,
                      QString *fehler, const std::function<QString(const QString &)> &inhaltAendern = {});
