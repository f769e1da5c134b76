#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A throw-away TLS identity for loopback servers in tests: a fresh EC key and a
// self-signed certificate for 127.0.0.1 and localhost, made by the openssl
// command-line tool in a temporary folder. No authority vouches for it, so a
// client that verifies its peer refuses it unless told to trust it.
class TestZertifikat
{
public:
    // Makes a new key and certificate; isValid() tells whether it worked and
    // getFehler() why not.
    explicit TestZertifikat(const QString &commonName = QStringLiteral("127.0.0.1"));

    bool isValid() const { return !m_zertifikat.isNull() && !m_schluessel.isNull(); }
    QString getFehler() const { return m_fehler; }

    QSslCertificate getZertifikat() const { return m_zertifikat; }
    QSslKey getSchluessel() const { return m_schluessel; }
    // SHA-256 digest of the certificate in lower-case hex, as a profile stores it.
    QString getFingerprint() const;

    // Certificate and key as PEM text, so that a program can keep its
    // identity beyond its run (the demo server, whose clients trust it).
    QByteArray toPem() const;
    // The identity toPem wrote; not valid when the text holds none.
    static TestZertifikat fromPem(const QByteArray &pem);

private:
    struct Gelesen
    {
    };
    explicit TestZertifikat(Gelesen) {}

    QSslCertificate m_zertifikat;
    QSslKey m_schluessel;
    QString m_fehler;
};
