#include "protocol/client/kordosettings.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

// A Pelmora server with demo data on 127.0.0.1 for trying the client out
// without a real server: it answers the log-in with a demo configuration,
// article requests with a few articles, document requests with pending
// documents and invoices. At start it writes the connection profile "Demo"
// into the client settings of this user's settings location (scripts/run
// --demo points that location at a folder of its own), prints the line
// "bereit <port>" and serves until it is ended.
namespace {

QString lies(const QString &name)
{
    QFile datei(QStringLiteral(":/demo/") + name);
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    QDomDocument dokument;
    dokument.setContent(&datei);
    return dokument.documentElement().isNull() ? QString() : dokument.toString(-1);
}

QString ohneKopf(const QString &xml)
{
    const int ende = xml.startsWith(QStringLiteral("<?xml")) ? xml.indexOf(QStringLiteral("?>")) + 2 : 0;
    return xml.mid(ende).trimmed();
}

TestPelmoraServer::Antwort beantworte(const TestPelmoraServer::Empfang &empfang)
{
    using Antwort = TestPelmoraServer::Antwort;
    if (empfang.requestKey == getRequestKey(RequestConfig))
        return Antwort::mitInhalt(ohneKopf(lies(QStringLiteral("config.xml"))));
    if (empfang.requestKey == getRequestKey(RequestArtikelAnfrage))
        return Antwort::mitInhalt(ohneKopf(lies(QStringLiteral("artikelliste.xml"))));
    if (empfang.requestKey == getRequestKey(RequestBelegAnfrage)) {
        const QDomElement anfrage = empfang.inhalt.documentElement().firstChildElement();
        const bool rechnungen = anfrage.attribute(QStringLiteral("typ")) == QLatin1String("rechnung");
        return Antwort::mitInhalt(
            ohneKopf(lies(rechnungen ? QStringLiteral("rechnungen.xml") : QStringLiteral("wartezustand.xml"))));
    }
    return Antwort::mitInhalt(QString());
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
    QCoreApplication app(argc, argv);
    Tz::initProdukt(Tz::ProduktPelmoraKordo);

    TestPelmoraServer server;
    server.setZugangsdaten(QStringLiteral("4711"), QStringLiteral("demo"));
    server.setAntwortHandler(beantworte);
    if (!server.start()) {
        QTextStream(stderr) << "Der Demo-Server konnte auf 127.0.0.1 nicht starten" << Qt::endl;
        return 1;
    }

    KordoSettings *settings = KordoSettings::instance();
    QString fehler;
    if (!settings->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"), server.serverText(), false,
                             &fehler)) {
        QTextStream(stderr) << fehler << Qt::endl;
        return 1;
    }
    // The usage ping of the session start goes to the demo server too.
    PelmoraClientSettings::getTzSettings()->setString(QStringLiteral("Nutzungsmeldung/Server"),
                                                      server.url().toString());
    PelmoraClientSettings::getTzSettings()->sync();

    if (::pipe(beendenPipe) == 0) {
        auto *melder = new QSocketNotifier(beendenPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(melder, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, beiSignal);
        std::signal(SIGINT, beiSignal);
    }

    QTextStream(stdout) << "bereit " << server.port() << Qt::endl;
    return app.exec();
}
