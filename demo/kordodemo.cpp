#include "client/basket/kordoconnector.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "tecdoc/tecdocconnector.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtecdockatalog.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/testtlsserver.h"
#include "utils/tzprogram.h"
#include "utils/tzsicheredatei.h"
#include "utils/tzsettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

// A Pelmora server with demo data on 127.0.0.1 for trying the client out
// without a real server: DemoBestellServer answers every request of the
// client from the demo assortment and keeps the customers' documents in an
// SQLite file (by default in the user's data folder, "--daten" names
// another; "--neu" starts from the demo data again).
// Beside it a TecDoc catalogue service with a few vehicles, assembly groups
// and articles, whose numbers the ordering side knows too, and the download
// server of the client update, which has no installer: the ordering server
// offers no newer client. At start it writes the connection profile "Demo",
// the catalogue's and the update's addresses into the client settings of this
// user's settings location (scripts/run --demo points that location at a
// folder of its own),
// writes the catalogue's throw-away certificate to the file named after
// "--zertifikat", so that only a client told to trust that file reaches it,
// prints the line "bereit <port> <catalogue port>" and serves until it is
// ended.
namespace {

QJsonObject liesKatalog()
{
    QFile datei(QStringLiteral(":/demo/katalog.json"));
    if (!datei.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(datei.readAll()).object();
}

bool schreibeZertifikat(const QString &pfad, const QByteArray &pem)
{
    return Tz::writeDateiSicher(pfad, pem);
}

int beendenPipe[2];

void beiSignal(int)
{
    const char zeichen = 1;
    (void)::write(beendenPipe[1], &zeichen, 1);
}

} // namespace

int main(int argc, char **argv)
{
    // The server shows no window; the documents' PDF needs fonts, which a
    // GUI application without a screen has too.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    const QStringList argumente = app.arguments();

    // What the demo customers create lives beside their settings; "--neu"
    // starts from the demo data again.
    QString datenbank = argumente.value(argumente.indexOf(QStringLiteral("--daten")) + 1);
    if (argumente.indexOf(QStringLiteral("--daten")) < 1 || datenbank.isEmpty()) {
        const QString ordner = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                               + QStringLiteral("/kordo-demo");
        QDir().mkpath(ordner);
        datenbank = ordner + QStringLiteral("/demo.db");
    }
    if (argumente.contains(QStringLiteral("--neu"))) {
        // With the database go its write-ahead log and index, or an old log
        // would come back into the new database.
        for (const QString &endung : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(datenbank + endung);
    }
    DemoBestellServer bestellServer(datenbank);
    QString datenFehler;
    if (!bestellServer.oeffne(&datenFehler)) {
        QTextStream(stderr) << datenFehler << Qt::endl;
        return 1;
    }

    TestPelmoraServer server;
    bedieneMitDemo(server, bestellServer);
    if (!server.start()) {
        QTextStream(stderr) << "Der Demo-Server konnte auf 127.0.0.1 nicht starten" << Qt::endl;
        return 1;
    }

    TestTecDocServer katalog;
    TestTecDocKatalog::installieren(katalog, liesKatalog());
    if (!katalog.start()) {
        QTextStream(stderr) << "Der Demo-Katalog konnte auf 127.0.0.1 nicht starten" << Qt::endl;
        return 1;
    }
    // The demo's download server of the client update: the ordering server
    // offers no newer client, and it has no installer to hand out, over TLS
    // verified like the real one.
    TestTlsServer updates;
    if (!updates.start()) {
        QTextStream(stderr) << "Der Update-Dienst der Demo konnte auf 127.0.0.1 nicht starten" << Qt::endl;
        return 1;
    }
    const int zertifikatArgument = argumente.indexOf(QStringLiteral("--zertifikat"));
    if (zertifikatArgument > 0
        && !schreibeZertifikat(argumente.value(zertifikatArgument + 1), katalog.zertifikat().getZertifikat().toPem())) {
        QTextStream(stderr) << "Das Zertifikat des Demo-Katalogs konnte nicht geschrieben werden" << Qt::endl;
        return 1;
    }

    KordoSettings *settings = KordoSettings::instance();
    QString fehler;
    // Every demo customer gets a profile on this server (the first one is
    // used), so documents can be moved from one customer to the other.
    const QList<DemoBestellServer::Kunde> kunden = DemoBestellServer::getKunden();
    for (int i = 0; i < kunden.size(); ++i) {
        const QString name = i == 0 ? QStringLiteral("Demo") : QStringLiteral("Demo %1").arg(kunden.at(i).name);
        if (!settings->setProfil(name, kunden.at(i).nummer, kunden.at(i).passwort, server.serverText(), false,
                                 &fehler)) {
            QTextStream(stderr) << fehler << Qt::endl;
            return 1;
        }
    }
    if (settings->getGespeichertesProfil().isEmpty())
        settings->setAktuellesProfil(QStringLiteral("Demo"));
    // The usage ping of the session start goes to the demo server too.
    PelmoraClientSettings::getTzSettings()->setString(QStringLiteral("Nutzungsmeldung/Server"),
                                                      server.url().toString());
    PelmoraClientSettings::getTzSettings()->setString(TecDocConnector::getServerKey(), katalog.getServer());
    // The client's update goes to the demo: its download server is trusted
    // by the fingerprint of its throw-away certificate.
    PelmoraClientSettings::getTzSettings()->setString(KordoConnector::getUpdateServerKey(),
                                                      QStringLiteral("127.0.0.1:%1").arg(updates.port()));
    PelmoraClientSettings::getTzSettings()->setString(KordoConnector::getUpdateZertifikatKey(),
                                                      updates.zertifikat().getFingerprint());
    PelmoraClientSettings::getTzSettings()->sync();

    if (::pipe(beendenPipe) == 0) {
        auto *melder = new QSocketNotifier(beendenPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(melder, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, beiSignal);
        std::signal(SIGINT, beiSignal);
    }

    QTextStream(stdout) << "bereit " << server.port() << ' ' << katalog.port() << Qt::endl;
    return app.exec();
}
