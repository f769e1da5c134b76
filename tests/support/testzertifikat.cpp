/*
 * Runs the openssl tool to make a key and a self-signed certificate, loads both into memory, and
 * turns them into PEM text and back. A step that reports failure leaves a message and an identity
 * that isValid() calls false.
 */
#include "testzertifikat.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

TestZertifikat::TestZertifikat(const QString &commonName)
{
    // The folder and both files vanish when this object goes out of scope, so they must be read
    // before the constructor ends.
    QTemporaryDir ordner;
    if (!ordner.isValid()) {
        m_fehler = QStringLiteral("no temporary folder for the certificate");
        return;
    }
    const QString schluesselDatei = ordner.filePath(QStringLiteral("key.pem"));
    const QString zertifikatDatei = ordner.filePath(QStringLiteral("cert.pem"));

    QProcess openssl;
    // Merged, so that readAll() below also returns what openssl writes to its error output.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), schluesselDatei, QStringLiteral("-out"), zertifikatDatei,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=") + commonName, QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (!openssl.waitForStarted(10000)) {
        m_fehler = QStringLiteral("the openssl tool could not be started: ") + openssl.errorString();
        return;
    }
    openssl.waitForFinished(30000);
    if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        m_fehler = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
        return;
    }

    QFile zertifikat(zertifikatDatei);
    QFile schluessel(schluesselDatei);
    if (!zertifikat.open(QIODevice::ReadOnly) || !schluessel.open(QIODevice::ReadOnly)) {
        m_fehler = QStringLiteral("the files made by openssl cannot be read");
        return;
    }
    m_zertifikat = QSslCertificate(zertifikat.readAll(), QSsl::Pem);
    m_schluessel = QSslKey(schluessel.readAll(), QSsl::Ec, QSsl::Pem);
    if (!isValid())
        m_fehler = QStringLiteral("the certificate or key made by openssl cannot be loaded");
}

QString TestZertifikat::getFingerprint() const
{
    return QString::fromLatin1(m_zertifikat.digest(QCryptographicHash::Sha256).toHex());
}

QByteArray TestZertifikat::toPem() const
{
    // Both halves or nothing: a certificate without its key gives an empty text.
    return isValid() ? m_zertifikat.toPem() + m_schluessel.toPem() : QByteArray();
}

TestZertifikat TestZertifikat::fromPem(const QByteArray &pem)
{
    // The tag constructor makes an empty identity; the default one would start openssl.
    TestZertifikat gelesen{ Gelesen() };
    // toPem() puts both blocks into one text, so each class reads its own block from the same
    // bytes.
    gelesen.m_zertifikat = QSslCertificate(pem, QSsl::Pem);
    gelesen.m_schluessel = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (!gelesen.isValid())
        gelesen.m_fehler = QStringLiteral("the text holds no certificate and key");
    return gelesen;
}
