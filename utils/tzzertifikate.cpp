/*
 * Adds the certificates of a PEM file, named directly or through an environment variable, to the
 * default TLS configuration of the process. Connections that already exist keep their
 * configuration, so this has to run before the first one that needs the certificates.
 */
#include "utils/tzzertifikate.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace Tz {

QString getZusatzZertifikateVariable()
{
    return QStringLiteral("KORDO_ZUSATZ_ZERTIFIKATE");
}

bool vertraueZertifikaten(const QString &pemDatei, QString *fehler)
{
    QFile datei(pemDatei);
    if (!datei.open(QIODevice::ReadOnly)) {
        if (fehler)
            *fehler = QStringLiteral("Die Zertifikatsdatei %1 kann nicht gelesen werden.").arg(pemDatei);
        return false;
    }
    const QList<QSslCertificate> zertifikate = QSslCertificate::fromData(datei.readAll(), QSsl::Pem);
    if (zertifikate.isEmpty()) {
        if (fehler)
            *fehler = QStringLiteral("Die Datei %1 enthält kein Zertifikat.").arg(pemDatei);
        return false;
    }
    QSslConfiguration konfiguration = QSslConfiguration::defaultConfiguration();
    for (const QSslCertificate &zertifikat : zertifikate) {
        if (!konfiguration.caCertificates().contains(zertifikat))
            konfiguration.addCaCertificate(zertifikat);
    }
    // The configuration filled above is a copy; the additions take effect only here.
    QSslConfiguration::setDefaultConfiguration(konfiguration);
    return true;
}

bool vertraueZusatzZertifikaten(QString *fehler)
{
    const QString pfad = qEnvironmentVariable(getZusatzZertifikateVariable().toLatin1().constData());
    // Without a path there is nothing to add: that counts as success and leaves fehler untouched.
    return pfad.isEmpty() || vertraueZertifikaten(pfad, fehler);
}

} // namespace Tz
