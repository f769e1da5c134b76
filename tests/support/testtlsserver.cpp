/*
 * Gives each accepted connection a TLS socket with the server's own certificate and key, and can
 * add that certificate to the process-wide trust list.
 */
#include "tests/support/testtlsserver.h"

#include <QSslConfiguration>
#include <QSslSocket>

TestTlsServer::TestTlsServer(QObject *parent) : TestHttpServer(parent)
{
}

QString TestTlsServer::scheme() const
{
    return QStringLiteral("https");
}

void TestTlsServer::vertrauen() const
{
    QSslConfiguration konfiguration = QSslConfiguration::defaultConfiguration();
    if (konfiguration.caCertificates().contains(m_zertifikat.getZertifikat()))
        return;
    konfiguration.addCaCertificate(m_zertifikat.getZertifikat());
    // defaultConfiguration() hands out a copy, so the added certificate counts only once it is set
    // back.
    QSslConfiguration::setDefaultConfiguration(konfiguration);
}

QTcpSocket *TestTlsServer::createSocket(qintptr descriptor)
{
    if (!m_zertifikat.isValid())
        return nullptr;
    return createTlsSocket(descriptor, m_zertifikat.getZertifikat(), m_zertifikat.getSchluessel());
}
