#pragma once

#include "tests/support/testzertifikat.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server on 127.0.0.1 for the mail tests: tests/support/
// testsmtpserver.py (aiosmtpd), started on a free port with a throw-away
// certificate. The constructor returns once the server accepts connections
// (or failed to start: isBereit() and getFehler()). Every message the server
// takes is recorded with its envelope, login, headers and parts. A test
// server that is silent, hangs or refuses stands in for the failures.
class TestSmtpServer
{
public:
    enum class Tls { Keine, StartTls, Implizit };

    struct Optionen
    {
        Tls tls = Tls::StartTls;
        // With a user the server demands a login with these credentials.
        QString benutzer;
        QString passwort;
        // RCPT TO for these addresses is answered with 550.
        QStringList abgelehnt;
        // The command (MAIL, RCPT, DATA) the server never answers.
        QString haengenBei;
        // Accepts connections and never says a word, not even a greeting.
        bool stumm = false;
        // A plain server that stops reading the message after DATA's 354.
        bool datenStau = false;
    };

    // One leaf part of a received message, its content decoded.
    struct Teil
    {
        QString contentType;
        QString charset;
        QString disposition;
        QString dateiName;
        QString transferEncoding;
        QByteArray inhalt;
    };

    struct Nachricht
    {
        QString mailFrom;
        QStringList rcptTos;
        QString login;
        bool tls = false;
        QByteArray roh;
        QString topContentType;
        // Header names in order, with their raw and decoded values.
        QStringList headerNamen;
        QStringList headerRoh;
        QStringList headerWerte;
        QList<Teil> teile;

        // The decoded value of the first header of that name (any case),
        // empty when there is none; hatHeader tells the two apart.
        QString header(const QString &name) const;
        bool hatHeader(const QString &name) const;
    };

    explicit TestSmtpServer(const Optionen &optionen);
    TestSmtpServer() : TestSmtpServer(Optionen()) {}
    ~TestSmtpServer();
    TestSmtpServer(const TestSmtpServer &) = delete;
    TestSmtpServer &operator=(const TestSmtpServer &) = delete;

    bool isBereit() const { return m_port != 0; }
    QString getFehler() const { return m_fehler; }
    quint16 port() const { return m_port; }
    // The server's certificate as a PEM file, for a client to trust it.
    QString zertifikatDatei() const { return m_zertifikatDatei; }

    // A loopback port on which nothing listens (for an unreachable server).
    static quint16 freierPort();

    // The messages received so far. The server records a message before it
    // answers the end of its data, so a send that has returned finds its
    // message here.
    QList<Nachricht> nachrichten();

private:
    void lesen();

    QTemporaryDir m_ordner;
    TestZertifikat m_zertifikat;
    QString m_zertifikatDatei;
    QProcess m_prozess;
    QString m_protokollDatei;
    QList<Nachricht> m_nachrichten;
    quint16 m_port = 0;
    QString m_fehler;
};
