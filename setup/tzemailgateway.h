#pragma once

#include "setup/tzemail.h"

#include <QObject>
#include <QString>

// The account through which the installation assistant sends mail: the
// maker's SMTP server, how the connection is secured, the login and the base
// of the time-outs. It lives in the program's settings under "EMail/"; the
// password is kept there scrambled and there is no built-in one. The server's
// certificate is always verified, against the system's authorities or, when
// "EMail/Zertifikat" names a PEM file, against the certificates in that file.
struct TzEmailKonto
{
    // How the connection is secured.
    enum Verbindung {
        // Plain TCP throughout; no login is sent over it.
        VerbindungTcp = 0,
        // TLS from the first byte (SMTPS).
        VerbindungTls = 1,
        // Plain TCP switched to TLS with STARTTLS before anything else.
        VerbindungStartTls = 2
    };
    enum Anmeldung { AuthPlain = 0, AuthLogin = 1 };

    static QString standardHost();

    QString host = standardHost();
    quint16 port = 587;
    int verbindungsTyp = VerbindungStartTls;
    int authMethode = AuthPlain;
    QString benutzer = QStringLiteral("vellgrund");
    QString passwort;
    // Seconds; the base of all time-outs of an exchange.
    int timeout = 10;
    // A PEM file of the certificates to trust instead of the system's; empty
    // for the system's.
    QString zertifikatDatei;

    // The account from the process's settings store; keys that are missing
    // keep the values above.
    static TzEmailKonto laden();
    void speichern() const;
};

// Sends one TzEmail over SMTP (libcurl) with the account from the settings.
// The result is the return value of sendEmail, a German text for the user in
// getMeldung() and the error flag; a failure names the step that failed, what
// went wrong and the server's last reply. Nothing is shown or logged here, and
// the password never leaves the exchange with the server.
class TzEmailGateway : public QObject
{
    Q_OBJECT

public:
    // What went wrong in the exchange, as the result text names it.
    enum SmtpFehler {
        KeinFehler = 0,
        // The connection or its TLS handshake was not up in time.
        VerbindungsZeitueberschreitung = 1,
        // No complete reply in time.
        AntwortZeitueberschreitung = 2,
        // The message could not be written in time.
        SendeZeitueberschreitung = 3,
        // The server did not answer the login as expected.
        AuthentifizierungFehler = 4,
        // A 4xx reply, or an unexpected greeting or EHLO reply.
        ServerFehler = 5,
        // A 5xx reply.
        VersandFehler = 6
    };

    explicit TzEmailGateway(QObject *parent = nullptr);

    // True when the server took the mail. One mail at a time goes out in the
    // whole process; the caller blocks until the exchange ends or times out.
    bool sendEmail(const TzEmail &email);

    QString getMeldung() const { return m_meldung; }
    bool isFehler() const { return m_fehler; }
    int getLetzterSmtpFehler() const { return m_letzterSmtpFehler; }
    const TzEmailKonto &getKonto() const { return m_konto; }

    static QString getFehlerText(int smtpFehler);

private:
    bool austausch(const TzEmail &email);

    bool m_fehler = false;
    int m_letzterSmtpFehler = KeinFehler;
    QString m_meldung;
    TzEmailKonto m_konto;
};
