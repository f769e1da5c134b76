#pragma once

#include "tests/support/testhttpserver.h"
#include "tests/support/testrelais.h"
#include "utils/tzwarten.h"

#include <QObject>
#include <QStringList>

// Stands in for the user in front of the wait window, for tests without
// widgets: every wait shows at once, and the user stops it as soon as the
// server (or the relay in front of it) has the request, or at once when
// neither is given. It notes whom each wait named. A request may reach the
// server before its wait has shown its window; that wait is stopped as it
// shows.
class WartenStopp
{
public:
    // With a path ("/reklamationsanfrage"), only the wait for a request to
    // it is stopped; the others are answered as they come.
    explicit WartenStopp(TestHttpServer *server = nullptr, const QString &pfad = QString())
        : WartenStopp(server != nullptr)
    {
        if (server)
            QObject::connect(server, &TestHttpServer::requestReceived, &m_kontext,
                             [this, pfad](const TestHttpServer::Request &anfrage) {
                                 if (pfad.isEmpty() || anfrage.path == pfad)
                                     stoppe();
                             });
    }
    // With a path ("/createauftrag"), only the wait for a request to it is
    // stopped; the others are answered as they come.
    explicit WartenStopp(TestRelais *relais, const QString &pfad = QString()) : WartenStopp(true)
    {
        QObject::connect(relais, &TestRelais::anfrageGesehen, &m_kontext,
                         [this, pfad](const TestRelais::Anfrage &anfrage) {
                             if (pfad.isEmpty() || anfrage.pfad == pfad)
                                 stoppe();
                         });
    }
    ~WartenStopp()
    {
        TzWarten::setAnzeige(m_vorher);
        TzWarten::setAnzeigeVerzoegerung(m_verzoegerung);
    }
    WartenStopp(const WartenStopp &) = delete;
    WartenStopp &operator=(const WartenStopp &) = delete;

    QStringList gegenstellen;
    QList<int> grenzen;
    // What each wait window said leaving it means.
    QStringList hinweise;

private:
    explicit WartenStopp(bool mitQuelle)
    {
        m_verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
        m_vorher = TzWarten::setAnzeige([this, mitQuelle](TzWarten &warten) -> QWidget * {
            gegenstellen << warten.getGegenstelle();
            grenzen << warten.getGrenze();
            hinweise << warten.getHinweis();
            if (!mitQuelle) {
                warten.abbrechen();
            } else if (m_angekommen > 0) {
                --m_angekommen;
                warten.abbrechen();
            }
            return nullptr;
        });
    }

    void stoppe()
    {
        // Only a running wait is stopped; one that has ended is gone.
        if (TzWarten *warten = TzWarten::getInnerste(); warten && !warten->isAbgebrochen())
            warten->abbrechen();
        else
            ++m_angekommen;
    }

    TzWarten::Anzeige m_vorher;
    int m_verzoegerung = 0;
    // Requests the server had before a wait showed for them.
    int m_angekommen = 0;
    QObject m_kontext;
};
