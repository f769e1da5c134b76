#include "tests/support/testtlsserver.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {

// Runs openssl with the arguments in the folder; an error text on failure.
QString openssl(const QString &ordner, const QStringList &argumente)
{
    QProcess prozess;
    prozess.setWorkingDirectory(ordner);
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    prozess.start(QStringLiteral("openssl"), argumente);
    if (!prozess.waitForStarted(10000))
        return QStringLiteral("openssl could not be started: ") + prozess.errorString();
    if (!prozess.waitForFinished(60000) || prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2")
            .arg(argumente.value(0), QString::fromLocal8Bit(prozess.readAll()));
    return QString();
}

QByteArray lies(const QString &pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

TestZertifikate erstelle(const QString &name)
{
    TestZertifikate z;
    QTemporaryDir ordner;
    if (!ordner.isValid()) {
        z.fehler = QStringLiteral("no temporary folder for the certificates");
        return z;
    }
    const QString pfad = ordner.path();
    const QStringList ecKey = { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };

    QString fehler = openssl(pfad, QStringList{ QStringLiteral("req"), QStringLiteral("-x509") } + ecKey
                                       + QStringList{ QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                                      QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                                      QStringLiteral("-days"), QStringLiteral("2"),
                                                      QStringLiteral("-subj"), QStringLiteral("/CN=Test CA ") + name,
                                                      QStringLiteral("-addext"),
                                                      QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                                      QStringLiteral("-addext"),
                                                      QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") });
    if (fehler.isEmpty())
        fehler = openssl(pfad, QStringList{ QStringLiteral("req") } + ecKey
                                   + QStringList{ QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                                  QStringLiteral("-out"), QStringLiteral("server.csr"),
                                                  QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1") });
    if (fehler.isEmpty()) {
        QFile ext(QDir(pfad).filePath(QStringLiteral("server.ext")));
        if (!ext.open(QIODevice::WriteOnly)) {
            fehler = QStringLiteral("cannot write server.ext");
        } else {
            ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                      "basicConstraints=CA:FALSE\n"
                      "keyUsage=critical,digitalSignature,keyAgreement\n"
                      "extendedKeyUsage=serverAuth\n");
            ext.close();
        }
    }
    if (fehler.isEmpty())
        fehler = openssl(pfad, { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                                 QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                                 QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                                 QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                                 QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext") });
    if (!fehler.isEmpty()) {
        z.fehler = fehler;
        return z;
    }

    z.ca = QSslCertificate(lies(QDir(pfad).filePath(QStringLiteral("ca.pem"))), QSsl::Pem);
    z.server = QSslCertificate(lies(QDir(pfad).filePath(QStringLiteral("server.pem"))), QSsl::Pem);
    z.serverKey = QSslKey(lies(QDir(pfad).filePath(QStringLiteral("server.key"))), QSsl::Ec, QSsl::Pem);
    if (z.ca.isNull() || z.server.isNull() || z.serverKey.isNull())
        z.fehler = QStringLiteral("the certificates made by openssl cannot be read");
    return z;
}

} // namespace

const TestZertifikate &TestZertifikate::get(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, TestZertifikate *> gemacht;
    QMutexLocker lock(&mutex);
    TestZertifikate *&z = gemacht[name];
    if (!z)
        z = new TestZertifikate(erstelle(name));
    return *z;
}

TestTlsServer::TestTlsServer(const QString &zertifikatName, QObject *parent)
    : TestHttpServer(parent), m_zertifikate(TestZertifikate::get(zertifikatName))
{
}

QString TestTlsServer::scheme() const
{
    return QStringLiteral("https");
}

void TestTlsServer::vertrauen() const
{
    QSslConfiguration konfiguration = QSslConfiguration::defaultConfiguration();
    if (konfiguration.caCertificates().contains(m_zertifikate.ca))
        return;
    konfiguration.addCaCertificate(m_zertifikate.ca);
    QSslConfiguration::setDefaultConfiguration(konfiguration);
}

QTcpSocket *TestTlsServer::createSocket(qintptr descriptor)
{
    if (!m_zertifikate.isValid())
        return nullptr;
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return nullptr;
    }
    socket->setLocalCertificate(m_zertifikate.server);
    socket->setPrivateKey(m_zertifikate.serverKey);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->startServerEncryption();
    return socket;
}
