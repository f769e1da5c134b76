#pragma once

#include "tests/support/testhttpserver.h"
#include "tests/support/testzertifikat.h"

#include <QString>

// TestHttpServer over TLS with a throw-away identity of its own: every
// accepted connection starts server encryption with it. vertrauen() adds the
// certificate to the process's default TLS configuration, which every network
// request starts from, so clients verify this server as they would verify the
// real one; another instance has another identity that nobody trusts.
class TestTlsServer : public TestHttpServer
{
    Q_OBJECT

public:
    explicit TestTlsServer(QObject *parent = nullptr);

    QString scheme() const override;
    const TestZertifikat &zertifikat() const { return m_zertifikat; }
    // Serves with another identity, one kept from an earlier run.
    void setZertifikat(const TestZertifikat &zertifikat) { m_zertifikat = zertifikat; }
    // Trusts this server's certificate from now on (once per certificate).
    void vertrauen() const;

protected:
    QTcpSocket *createSocket(qintptr descriptor) override;

private:
    TestZertifikat m_zertifikat;
};
