#include "protocol/client/kordosettings.h"
#include "tecdoc/tecdocconnector.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzprogram.h"
#include "utils/tzsicheredatei.h"
#include "utils/tzsettings.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

// A Pelmora server with demo data on 127.0.0.1 for trying the client out
// without a real server: it answers the log-in with a demo configuration,
// article requests with a few articles, document requests with pending
// documents and invoices, the catalogue's articles with prices and stock.
// Beside it a TecDoc catalogue service with a few vehicles, assembly groups
// and articles, whose numbers the ordering side knows too. At start it writes the connection profile "Demo" and the
// catalogue's address into the client settings of this user's settings
// location (scripts/run --demo points that location at a folder of its own),
// writes the catalogue's throw-away certificate to the file named after
// "--zertifikat", so that only a client told to trust that file reaches it,
// prints the line "bereit <port> <catalogue port>" and serves until it is
// ended.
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

// The catalogue's articles as the dealer knows them: every article of
// katalogartikel.xml whose maker's number is a query's search text, filed
// under that query. Empty when none of the queries names one of them.
QString katalogArtikel(const QDomDocument &anfrage)
{
    QFile datei(QStringLiteral(":/demo/katalogartikel.xml"));
    QDomDocument artikel;
    if (!datei.open(QIODevice::ReadOnly) || !artikel.setContent(&datei))
        return QString();
    QDomDocument antwort;
    QDomElement liste = antwort.createElement(QStringLiteral("artikelliste"));
    antwort.appendChild(liste);
    for (QDomElement a = anfrage.documentElement().firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
        const QString suche = a.attribute(QStringLiteral("suchmuster")).simplified();
        if (suche.isEmpty())
            continue;
        for (QDomElement e = artikel.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.attribute(QStringLiteral("herstellernummer")).compare(suche, Qt::CaseInsensitive) != 0)
                continue;
            QDomElement kopie = antwort.importNode(e, true).toElement();
            kopie.setAttribute(QStringLiteral("anfrageid"), a.attribute(QStringLiteral("id")));
            liste.appendChild(kopie);
        }
    }
    return liste.hasChildNodes() ? antwort.toString(-1) : QString();
}

TestPelmoraServer::Antwort beantworte(const TestPelmoraServer::Empfang &empfang)
{
    using Antwort = TestPelmoraServer::Antwort;
    if (empfang.requestKey == getRequestKey(RequestArtikelAnfrage)) {
        const QString katalog = katalogArtikel(empfang.inhalt);
        if (!katalog.isEmpty())
            return Antwort::mitInhalt(katalog);
    }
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

QString ohneLeerzeichen(const QString &text)
{
    QString kern;
    for (const QChar zeichen : text) {
        if (zeichen.isLetterOrNumber())
            kern += zeichen.toUpper();
    }
    return kern;
}

QList<int> intListe(const QJsonValue &wert)
{
    QList<int> liste;
    if (wert.isArray()) {
        for (const QJsonValue &eintrag : wert.toArray())
            liste << eintrag.toInt();
    } else if (!wert.isUndefined()) {
        liste << wert.toInt();
    }
    return liste;
}

// The catalogue of katalog.json: "linkageTargets" (and "keyNumbers") as the
// test server's vehicle catalogue, "dataSuppliers", the group tree
// "assemblyGroups", and "articles" as {baugruppe, fahrzeuge, artikel}. The
// group tree of a vehicle holds the groups with articles for it and their
// parents; articles are found by group (and vehicle), by number or by id.
void setKatalog(TestTecDocServer &server, const QJsonObject &katalog)
{
    using Antwort = TestHttpServer::Reply;
    server.setFahrzeugKatalog(katalog);
    server.setAntwort(QStringLiteral("getVersion"),
                      TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", "0724" } }));
    server.setAntwort(QStringLiteral("getBrands"),
                      TestTecDocServer::json(TestTecDocServer::datenArray(katalog.value("dataSuppliers").toArray())));

    const QJsonArray gruppen = katalog.value(QStringLiteral("assemblyGroups")).toArray();
    const QJsonArray artikel = katalog.value(QStringLiteral("articles")).toArray();
    server.setBeantworter(QStringLiteral("getArticles"), [gruppen, artikel](const QJsonObject &p) -> Antwort {
        const QList<int> fahrzeug = intListe(p.value(QStringLiteral("linkageTargetId")));
        const QList<int> einspeiser = intListe(p.value(QStringLiteral("dataSupplierIds")));
        const auto passt = [&](const QJsonObject &eintrag) {
            const QJsonObject a = eintrag.value(QStringLiteral("artikel")).toObject();
            if (!einspeiser.isEmpty() && !einspeiser.contains(a.value(QStringLiteral("dataSupplierId")).toInt()))
                return false;
            return fahrzeug.isEmpty()
                   || intListe(eintrag.value(QStringLiteral("fahrzeuge"))).contains(fahrzeug.first());
        };

        if (p.contains(QStringLiteral("assemblyGroupFacetOptions"))) {
            QHash<int, int> vater;
            for (const QJsonValue &g : gruppen)
                vater.insert(g["assemblyGroupNodeId"].toInt(), g["parentNodeId"].toInt());
            QSet<int> sichtbar;
            for (const QJsonValue &eintrag : artikel) {
                if (!passt(eintrag.toObject()))
                    continue;
                for (int id = eintrag["baugruppe"].toInt(); id && !sichtbar.contains(id); id = vater.value(id))
                    sichtbar.insert(id);
            }
            QJsonArray liste;
            for (const QJsonValue &g : gruppen) {
                if (sichtbar.contains(g["assemblyGroupNodeId"].toInt()))
                    liste.append(g);
            }
            return TestTecDocServer::json(QJsonObject{
                { "status", 200 },
                { "assemblyGroupFacets", QJsonObject{ { "total", liste.size() }, { "counts", liste } } } });
        }

        const QList<int> gruppe = intListe(p.value(QStringLiteral("assemblyGroupNodeIds")));
        const QList<int> ids = intListe(p.value(QStringLiteral("legacyArticleIds")));
        const QString suche = ohneLeerzeichen(p.value(QStringLiteral("searchQuery")).toString());
        QJsonArray treffer;
        for (const QJsonValue &wert : artikel) {
            const QJsonObject eintrag = wert.toObject();
            const QJsonObject a = eintrag.value(QStringLiteral("artikel")).toObject();
            bool gefunden = passt(eintrag);
            if (!gruppe.isEmpty())
                gefunden = gefunden && gruppe.contains(eintrag.value(QStringLiteral("baugruppe")).toInt());
            if (!ids.isEmpty()) {
                const int id = a["genericArticles"].toArray().first()["legacyArticleId"].toInt();
                gefunden = gefunden && ids.contains(id);
            }
            if (gruppe.isEmpty() && ids.isEmpty())
                gefunden = gefunden && !suche.isEmpty()
                           && ohneLeerzeichen(a.value(QStringLiteral("articleNumber")).toString()).contains(suche);
            if (gefunden)
                treffer.append(a);
        }
        return TestTecDocServer::seite(p, QStringLiteral("totalMatchingArticles"), QStringLiteral("articles"),
                                       treffer);
    });
}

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
    QCoreApplication app(argc, argv);
    Tz::initProdukt(Tz::ProduktPelmoraKordo);

    TestPelmoraServer server;
    server.setZugangsdaten(QStringLiteral("4711"), QStringLiteral("demo"));
    server.setAntwortHandler(beantworte);
    if (!server.start()) {
        QTextStream(stderr) << "Der Demo-Server konnte auf 127.0.0.1 nicht starten" << Qt::endl;
        return 1;
    }

    TestTecDocServer katalog;
    setKatalog(katalog, liesKatalog());
    if (!katalog.start()) {
        QTextStream(stderr) << "Der Demo-Katalog konnte auf 127.0.0.1 nicht starten" << Qt::endl;
        return 1;
    }
    const QStringList argumente = app.arguments();
    const int zertifikatArgument = argumente.indexOf(QStringLiteral("--zertifikat"));
    if (zertifikatArgument > 0
        && !schreibeZertifikat(argumente.value(zertifikatArgument + 1), katalog.zertifikat().getZertifikat().toPem())) {
        QTextStream(stderr) << "Das Zertifikat des Demo-Katalogs konnte nicht geschrieben werden" << Qt::endl;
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
    PelmoraClientSettings::getTzSettings()->setString(TecDocConnector::getServerKey(), katalog.getServer());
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
