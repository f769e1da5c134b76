#pragma once

#include "tests/support/testhttpserver.h"

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A throw-away certificate authority and a server certificate it signed for
// 127.0.0.1 and localhost, made with the openssl command-line tool the first
// time a test asks for them and kept for the rest of the process. Another
// name makes another CA, so that a test can also present a server nobody
// trusts.
struct TestZertifikate
{
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey serverKey;
    QString fehler; // empty when everything was made

    bool isValid() const { return fehler.isEmpty(); }
    // Made once per name and process.
    static const TestZertifikate &get(const QString &name = QStringLiteral("kordo"));
};

// TestHttpServer over TLS: every accepted connection starts server encryption
// with the certificate of its TestZertifikate. vertrauen() adds the CA to the
// process's default TLS configuration, which every network request starts
// from, so clients verify the server as they would verify the real one.
class TestTlsServer : public TestHttpServer
{
    Q_OBJECT

public:
    explicit TestTlsServer(const QString &zertifikatName = QStringLiteral("kordo"), QObject *parent = nullptr);

    QString scheme() const override;
    const TestZertifikate &zertifikate() const { return m_zertifikate; }
    // Adds this server's CA to the default configuration (once per CA).
    void vertrauen() const;

protected:
    QTcpSocket *createSocket(qintptr descriptor) override;

private:
    const TestZertifikate &m_zertifikate;
};
