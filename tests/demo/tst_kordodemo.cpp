#include "client/basket/kordoconnector.h"
#include "client/kordotecdocartikelinfofetcher.h"
#include "client/pelmorakordo.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/messagedocument.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tecdoc/widgets/widtecdocbaugruppen.h"
#include "tests/support/demoprofil.h"
#include "tests/support/widgeteingabe.h"
#include "tests/support/testenv.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzmeldung.h"
#include "utils/tzzertifikate.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The demo server as scripts/run --demo starts it, in a settings folder of
// its own: its catalogue service answers vehicle queries and article searches
// with the demo data, only to a process that trusts the certificate the demo
// wrote; the demo configuration's catalogue access and presets fit that data,
// and the ordering side prices and stocks the catalogue's articles.
class TestKordoDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void katalogZugangDerDemo();
    void nurMitVertrautemZertifikat();
    void konfigurationPasstZumKatalog();
    void fahrzeugSuche();
    void artikelSuche_data();
    void artikelSuche();
    void ersatzartikelImKatalog_data();
    void ersatzartikelImKatalog();
    void preiseUndBestandZuKatalogArtikeln();
    void katalogFensterDesHauptfensters();
    void updateDienstDerDemo();
    void neustartAufDenselbenPorten();
    void neuVergibtKeineNummerZweimal();
    void dieWahlImProfilBleibt_data();
    void dieWahlImProfilBleibt();
    void einUmbenanntesProfilBleibt_data();
    void einUmbenanntesProfilBleibt();

private:
    std::unique_ptr<TecDocConnector> connector() const;
    QStringList nummern(const QList<TecDocArtikelWrapper> &artikel) const;

    QTemporaryDir m_ordner;
    QProcess m_demo;
    int m_port = 0;
    int m_katalogPort = 0;
    QString m_zertifikat;
    TzSettings *m_store = nullptr;
    // The demo's folder of dieWahlImProfilBleibt, one for its rows, and the
    // ordering port of its last start.
    std::unique_ptr<QTemporaryDir> m_wahlOrdner;
    QString m_wahlPort;
};

void TestKordoDemo::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    KordoSettings::instance();
    QVERIFY(m_ordner.isValid());
    const QString programm = TestEnv::binaryDir() + QStringLiteral("/bin/kordodemo");
    QVERIFY2(QFile::exists(programm), qPrintable(programm + QStringLiteral(" is not built")));

    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        umgebung.insert(QString::fromLatin1(name), m_ordner.filePath(QString::fromLatin1(name)));
    m_demo.setProcessEnvironment(umgebung);
    m_zertifikat = m_ordner.filePath(QStringLiteral("katalog-zertifikat.pem"));
    m_demo.start(programm, { QStringLiteral("--zertifikat"), m_zertifikat });
    QVERIFY(m_demo.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_demo.canReadLine() || m_demo.state() != QProcess::Running, 30000);
    const QStringList zeile = QString::fromUtf8(m_demo.readLine()).simplified().split(QLatin1Char(' '));
    QCOMPARE(zeile.value(0), QStringLiteral("bereit"));
    m_port = zeile.value(1).toInt();
    m_katalogPort = zeile.value(2).toInt();
    QVERIFY(m_port > 0 && m_katalogPort > 0 && m_port != m_katalogPort);

    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    m_store->setString(TecDocConnector::getServerKey(), QStringLiteral("127.0.0.1:%1").arg(m_katalogPort));
    m_store->setDouble(TecDocConnector::getZeitlimitKey(), 60.0);
}

void TestKordoDemo::cleanupTestCase()
{
    if (m_demo.state() == QProcess::Running) {
        m_demo.terminate();
        QVERIFY(m_demo.waitForFinished(10000));
        QCOMPARE(m_demo.exitStatus(), QProcess::NormalExit);
    }
}

std::unique_ptr<TecDocConnector> TestKordoDemo::connector() const
{
    QDomDocument dokument;
    QFile datei(TestEnv::sourceDir() + QStringLiteral("/demo/data/config.xml"));
    PelmoraConfig config;
    if (datei.open(QIODevice::ReadOnly) && dokument.setContent(&datei))
        config.load(dokument, 0);
    return std::make_unique<TecDocConnector>(config.getTecDocZugangsdaten(), m_store);
}

QStringList TestKordoDemo::nummern(const QList<TecDocArtikelWrapper> &artikel) const
{
    QStringList liste;
    for (const TecDocArtikelWrapper &a : artikel)
        liste << a->getArtikelNummer();
    liste.sort();
    return liste;
}

// The demo leaves the ordering profile and the catalogue's address in the
// client settings of its own folder, nowhere else.
void TestKordoDemo::katalogZugangDerDemo()
{
    QSettings client(m_ordner.filePath(QStringLiteral("XDG_CONFIG_HOME/Vellgrund/PelmoraKordo.conf")),
                     QSettings::IniFormat);
    QCOMPARE(client.value(TecDocConnector::getServerKey()).toString(),
             QStringLiteral("127.0.0.1:%1").arg(m_katalogPort));
    QCOMPARE(client.value(QStringLiteral("Profiles/Demo/Server")).toString(), QStringLiteral("127.0.0.1:%1").arg(m_port));
    QVERIFY(QFile::exists(m_zertifikat));
}

// Nothing is weakened for the demo: the catalogue's certificate is refused
// until the process trusts the file the demo wrote, and a file without a
// certificate adds nothing.
void TestKordoDemo::nurMitVertrautemZertifikat()
{
    bool ok = true;
    connector()->getDatenVersion(ok);
    QVERIFY(!ok);

    QString fehler;
    QVERIFY(!Tz::vertraueZertifikaten(m_ordner.filePath(QStringLiteral("fehlt.pem")), &fehler));
    QVERIFY(fehler.contains(QStringLiteral("fehlt.pem")));
    QVERIFY(!Tz::vertraueZertifikaten(TestEnv::sourceDir() + QStringLiteral("/demo/data/config.xml"), &fehler));
    connector()->getDatenVersion(ok);
    QVERIFY(!ok);

    qputenv(Tz::getZusatzZertifikateVariable().toLatin1().constData(), m_zertifikat.toLocal8Bit());
    QVERIFY(Tz::vertraueZusatzZertifikaten(&fehler));
    QCOMPARE(connector()->getDatenVersion(ok), QStringLiteral("0724"));
    QVERIFY(ok);
}

// The configuration the demo hands out at log-in opens the catalogue on the
// demo's suppliers, with presets and a customer's vehicle the catalogue has.
void TestKordoDemo::konfigurationPasstZumKatalog()
{
    QDomDocument dokument;
    QFile datei(TestEnv::sourceDir() + QStringLiteral("/demo/data/config.xml"));
    QVERIFY(datei.open(QIODevice::ReadOnly) && dokument.setContent(&datei));
    PelmoraConfig config;
    QVERIFY(config.load(dokument, 0));
    QVERIFY(config.getKordo().showTecDocKatalog());
    QCOMPARE(config.getTecDoc().getFahrzeugTyp(), int(TecDocFahrzeug::PKW));

    auto c = connector();
    bool ok = false;
    QList<int> einspeiser;
    for (const auto &paar : c->getEinspeiser(ok))
        einspeiser << paar.first;
    QVERIFY(ok);
    std::sort(einspeiser.begin(), einspeiser.end());
    QCOMPARE(config.getKordo().getTecDocEinspeiserIDs(), einspeiser);

    const QList<PelmoraConfigFahrzeugSuche> fahrzeuge = config.getKordo().getFahrzeugSuchen();
    QCOMPARE(fahrzeuge.size(), 1);
    const TecDocFahrzeug fahrzeug = c->getFahrzeug(ok, fahrzeuge.first().getTecDocFahrzeugID());
    QVERIFY(ok);
    QCOMPARE(fahrzeug.getHerstellerName(), QStringLiteral("VW"));

    QList<int> gruppen;
    for (const TecDocBaugruppe &gruppe : c->getBaugruppen(ok, fahrzeuge.first().getTecDocFahrzeugID()))
        gruppen << gruppe.getId();
    QVERIFY(ok);
    const auto vorgaben = config.getTecDoc().getBaugruppenEinspeiser(false);
    QVERIFY(!vorgaben.isEmpty());
    for (auto it = vorgaben.cbegin(); it != vorgaben.cend(); ++it) {
        QVERIFY2(gruppen.contains(it.key()), qPrintable(QString::number(it.key())));
        for (const int id : it.value())
            QVERIFY(einspeiser.contains(id));
    }
}

// Maker, model series and type, the vehicle's assembly groups (only those
// with articles for it) and the articles of one group.
void TestKordoDemo::fahrzeugSuche()
{
    auto c = connector();
    bool ok = false;
    QStringList hersteller;
    for (const auto &paar : c->getHersteller(ok, TecDocFahrzeug::PKW))
        hersteller << paar.second;
    QVERIFY(ok);
    QCOMPARE(hersteller, (QStringList{ "VW", "AUDI", "BMW" }));

    QStringList reihen;
    for (const TecDocModellreihe &reihe : c->getModellreihen(ok, TecDocFahrzeug::PKW, 121))
        reihen << reihe.getName();
    QVERIFY(ok);
    QCOMPARE(reihen, (QStringList{ "GOLF VII (5G1)", "PASSAT B8 (3G2)" }));

    QStringList typen;
    for (const TecDocFahrzeug &f : c->getFahrzeugeByModellreihe(ok, TecDocFahrzeug::PKW, 121, 9101))
        typen << f.getTypBezeichnung();
    QVERIFY(ok);
    QCOMPARE(typen, (QStringList{ "1.4 TSI", "2.0 TDI" }));

    const TecDocFahrzeug::FahrzeugID diesel(TecDocFahrzeug::PKW, 9002);
    QStringList gruppen;
    for (const TecDocBaugruppe &gruppe : c->getBaugruppen(ok, diesel))
        gruppen << gruppe.getName();
    QVERIFY(ok);
    QVERIFY(gruppen.contains(QStringLiteral("Bremsscheibe")));
    QVERIFY(gruppen.contains(QStringLiteral("Ölfilter")));
    // The diesel has no spark plugs.
    QVERIFY(!gruppen.contains(QStringLiteral("Zündkerze")));
    QVERIFY(!gruppen.contains(QStringLiteral("Zündanlage")));

    const auto scheiben = c->getArtikelZuBaugruppe(ok, 102, diesel, 0, {}, {});
    QVERIFY(ok);
    QCOMPARE(nummern(scheiben), (QStringList{ "0 986 479 R58", "0 986 479 R59" }));
    const auto oelfilter = c->getArtikelZuBaugruppe(ok, 111, diesel, 0, {}, {});
    QVERIFY(ok);
    QCOMPARE(nummern(oelfilter), (QStringList{ "OC 90", "OC 90 OF" }));
}

void TestKordoDemo::artikelSuche_data()
{
    QTest::addColumn<QString>("suche");
    QTest::addColumn<QList<int>>("einspeiser");
    QTest::addColumn<QStringList>("gefunden");

    QTest::newRow("part of a number, spaces left out") << "oc90" << QList<int>() << QStringList{ "OC 90", "OC 90 OF" };
    QTest::newRow("one supplier") << "OC 90" << QList<int>{ 21 } << QStringList{ "OC 90" };
    QTest::newRow("brake discs") << "0986479" << QList<int>() << QStringList{ "0 986 479 R58", "0 986 479 R59" };
    QTest::newRow("unknown") << "XY 1" << QList<int>() << QStringList();
}

void TestKordoDemo::artikelSuche()
{
    QFETCH(QString, suche);
    QFETCH(QList<int>, einspeiser);
    QFETCH(QStringList, gefunden);

    auto c = connector();
    bool ok = false;
    const auto artikel = c->searchArtikel(ok, TecDocConnector::SucheArtikelnummer, false, suche, einspeiser,
                                          TecDocFahrzeug::FahrzeugID(), 0);
    QVERIFY(ok);
    QCOMPARE(nummern(artikel), gefunden);
}

void TestKordoDemo::ersatzartikelImKatalog_data()
{
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<int>("einspeiser");
    QTest::addColumn<QStringList>("gefunden");

    QTest::newRow("replaced by another maker's filter")
        << "OC 90" << 21 << QStringList{ "OC 90", "OC 90 OF" };
    QTest::newRow("the filter that replaces it") << "OC 90 OF" << 44 << QStringList{ "OC 90", "OC 90 OF" };
    QTest::newRow("no replacement: only itself") << "C 30 005" << 7 << QStringList{ "C 30 005" };
}

// The catalogue's comparison search, which "Ersatzartikel anzeigen" runs,
// finds replacements of some demo articles beside the article itself (the
// article window leaves that one out).
void TestKordoDemo::ersatzartikelImKatalog()
{
    QFETCH(QString, nummer);
    QFETCH(int, einspeiser);
    QFETCH(QStringList, gefunden);

    auto c = connector();
    bool ok = false;
    const auto artikel = c->searchArtikel(ok, TecDocConnector::SucheArtikelnummer, true, nummer, { einspeiser },
                                          TecDocFahrzeug::FahrzeugID(), 0);
    QVERIFY(ok);
    QCOMPARE(artikel.size(), 1);
    const auto ersatz = c->getErsatzArtikel(ok, artikel.constFirst());
    QVERIFY(ok);
    QCOMPARE(nummern(ersatz), gefunden);
}

// The catalogue asks the ordering server what it knows of its articles: the
// demo answers with the dealer's article, price and stock of the default
// branch for every catalogue article it carries.
void TestKordoDemo::preiseUndBestandZuKatalogArtikeln()
{
    qRegisterMetaType<TecDocArtikelWrapper>();
    QString fehler;
    QVERIFY2(KordoSettings::instance()->setProfil(QStringLiteral("Demo"), 4711, QStringLiteral("demo"),
                                                  QStringLiteral("127.0.0.1:%1").arg(m_port), false, &fehler),
             qPrintable(fehler));
    KordoSettings::instance()->setAktuellesProfil(QStringLiteral("Demo"));

    auto c = connector();
    bool ok = false;
    const auto artikel = c->getArtikelZuBaugruppe(ok, 102, TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 9002),
                                                  0, {}, {});
    QVERIFY(ok);
    QCOMPARE(artikel.size(), 2);
    KordoTecDocArtikelInfoFetcher fetcher(artikel);
    QSignalSpy fertig(&fetcher, &KordoTecDocArtikelInfoFetcher::finished);
    fetcher.slotStart();
    QCOMPARE(fertig.count(), 1);

    for (const TecDocArtikelWrapper &a : artikel) {
        TecDocArtikel::ArtikelInfo *info = a->getArtikelInfo();
        QVERIFY2(info->isGeladen(), qPrintable(a->getArtikelNummer()));
        const bool vorn = a->getArtikelNummer() == QLatin1String("0 986 479 R58");
        QCOMPARE(info->getPelmoraArtikelId(), vorn ? 11 : 14);
        QCOMPARE(info->getMenge().toString(QStringLiteral(","), 0), vorn ? QStringLiteral("6") : QStringLiteral("1"));
        QCOMPARE(info->getPreis(0).toString(",", 2), vorn ? QStringLiteral("64,73") : QStringLiteral("39,02"));
    }
}

// The main window's "Teilekatalog" on the demo configuration: the customer's
// vehicle, an assembly group and its articles, with the dealer's data.
void TestKordoDemo::katalogFensterDesHauptfensters()
{
    QStringList meldungen;
    TzMeldung::setBoxHook([&meldungen](const TzMeldung::Box &box) {
        meldungen << box.text;
        return 0;
    });
    KordoSitzung::Vorgaben vorgaben;
    vorgaben.anmeldungVerzoegerung = -1;
    QDomDocument dokument;
    QFile datei(TestEnv::sourceDir() + QStringLiteral("/demo/data/config.xml"));
    QVERIFY(datei.open(QIODevice::ReadOnly) && dokument.setContent(&datei));
    PelmoraConfig config;
    QVERIFY(config.load(dokument, 0));
    KordoSettings::instance()->setConfiguration(config, TzVersion(59, 0, 0, 0));

    {
        PelmoraKordo fenster(vorgaben);
        auto *action = fenster.findChild<QAction *>(QStringLiteral("action_teilekatalog"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(&fenster, 1);
        QVERIFY(katalog && katalog->isVisible());
        katalog->resize(1200, 800);

        katalog->loadKundenFahrzeug(config.getKordo().getFahrzeugSuchen().first());
        QCOMPARE(katalog->getFahrzeug().getTypBezeichnung(), QStringLiteral("2.0 TDI"));
        auto *baugruppen = katalog->findChild<WidTecDocBaugruppen *>(QStringLiteral("Baugruppen"));
        QVERIFY(baugruppen);
        baugruppen->selectBaugruppe(102);
        QTRY_VERIFY(katalog->getArtikelListe() && katalog->getArtikelListe()->getEintraege().size() == 2);
        for (const WidTecDocArtikelInfo *eintrag : katalog->getArtikelListe()->getEintraege())
            QTRY_VERIFY(eintrag->getArtikel()->getArtikelInfo()->isGeladen());
        QTRY_COMPARE(katalog->getBusyZaehler(), 0);
        WidgetEingabe::bild(katalog, QStringLiteral("demokatalog"));
        QCOMPARE(meldungen, QStringList());
        PelmoraKordo::getTecDocKatalog(nullptr, 2);
    }
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

// The client's update goes to the demo's download server, reached over TLS
// verified by the fingerprint the demo wrote; it holds no installer, and
// says so in German.
void TestKordoDemo::updateDienstDerDemo()
{
    QSettings client(m_ordner.filePath(QStringLiteral("XDG_CONFIG_HOME/Vellgrund/PelmoraKordo.conf")),
                     QSettings::IniFormat);
    const QString server = client.value(KordoConnector::getUpdateServerKey()).toString();
    QVERIFY2(server.startsWith(QStringLiteral("127.0.0.1:")), qPrintable(server));
    const QString fingerprint = client.value(KordoConnector::getUpdateZertifikatKey()).toString();
    QVERIFY(!fingerprint.isEmpty());

    m_store->setString(KordoConnector::getUpdateServerKey(), server);
    QStringList meldungen;
    TzMeldung::setBoxHook([&meldungen](const TzMeldung::Box &box) {
        meldungen << box.text;
        return 0;
    });
    const auto versuche = [] {
        KordoConnector connector(PelmoraClientSettings::Profil(), MessageDocument(ClientKordo, 0));
        return connector.downloadUpdate(TzVersion(26, 11, 0, 1));
    };
    // Trusted by nothing but its fingerprint.
    QVERIFY(!versuche());
    QCOMPARE(meldungen.size(), 1);
    QVERIFY2(meldungen.first().contains(QStringLiteral("nicht vertraut")), qPrintable(meldungen.first()));
    meldungen.clear();
    m_store->setString(KordoConnector::getUpdateZertifikatKey(), fingerprint);
    QVERIFY(!versuche());
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    QCOMPARE(meldungen, QStringList{ QStringLiteral("Das Update konnte nicht heruntergeladen werden: Die angeforderte "
                                                    "Ressource wurde nicht gefunden. (HTTP-Status-Code 404)") });
}

namespace {

// A demo server run in the folder; its "bereit" line, split, or empty when
// it did not start.
QStringList starteDemo(QProcess &demo, const QString &ordner, const QStringList &argumente)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME" })
        umgebung.insert(QString::fromLatin1(name), ordner + QLatin1Char('/') + QString::fromLatin1(name));
    demo.setProcessEnvironment(umgebung);
    demo.start(TestEnv::binaryDir() + QStringLiteral("/bin/kordodemo"),
               QStringList{ QStringLiteral("--zertifikat"), ordner + QStringLiteral("/katalog.pem") } + argumente);
    if (!demo.waitForStarted())
        return {};
    while (!demo.canReadLine() && demo.state() == QProcess::Running)
        demo.waitForReadyRead(30000);
    return QString::fromUtf8(demo.readLine()).simplified().split(QLatin1Char(' '));
}

void beende(QProcess &demo)
{
    demo.terminate();
    demo.waitForFinished(10000);
}

} // namespace

// The demo writes one profile, so the client logs in at once: the customer
// chosen, and at the next start the one last used. A restarted demo server
// listens on the ports and with the certificate of the last run, so a
// running client reaches it again, and takes a free port when another
// program holds its old one. Its log is its own, in its folder.
void TestKordoDemo::neustartAufDenselbenPorten()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString einstellungen = ordner.filePath(QStringLiteral("XDG_CONFIG_HOME/Vellgrund/PelmoraKordo.conf"));
    const auto profile = [&einstellungen]() {
        QSettings client(einstellungen, QSettings::IniFormat);
        client.beginGroup(QStringLiteral("Profiles"));
        return client.childGroups();
    };
    const auto pem = [&ordner]() {
        QFile datei(ordner.filePath(QStringLiteral("katalog.pem")));
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
    };

    QProcess erste;
    const QStringList bereit = starteDemo(erste, ordner.path(), { QStringLiteral("--kunde"), QStringLiteral("4713") });
    QCOMPARE(bereit.value(0), QStringLiteral("bereit"));
    QCOMPARE(bereit.value(3), QStringLiteral("4713"));
    QCOMPARE(profile(), QStringList{ QStringLiteral("Demo Werkstatt Nord") });
    const QByteArray zertifikat = pem();
    QVERIFY(!zertifikat.isEmpty());
    beende(erste);
    const QStringList logs = QDir(ordner.filePath(QStringLiteral("XDG_DATA_HOME/kordo-demo/log")))
                                 .entryList({ QStringLiteral("kordodemo_*.log") }, QDir::Files);
    QCOMPARE(logs.size(), 1);

    // The next start: the customer last used, on the same ports, with the
    // same certificate.
    QProcess zweite;
    const QStringList wieder = starteDemo(zweite, ordner.path(), {});
    QCOMPARE(wieder, bereit);
    QCOMPARE(profile(), QStringList{ QStringLiteral("Demo Werkstatt Nord") });
    QCOMPARE(pem(), zertifikat);
    beende(zweite);

    // Another program holds the ordering port now: a free one, which the
    // profile names; and another customer.
    QTcpServer besetzt;
    QVERIFY(besetzt.listen(QHostAddress::LocalHost, quint16(bereit.value(1).toUInt())));
    QProcess dritte;
    const QStringList ausweich = starteDemo(dritte, ordner.path(), { QStringLiteral("--kunde"), QStringLiteral("4711") });
    QCOMPARE(ausweich.value(0), QStringLiteral("bereit"));
    QVERIFY(ausweich.value(1) != bereit.value(1));
    QCOMPARE(ausweich.value(2), bereit.value(2));
    QCOMPARE(profile(), QStringList{ QStringLiteral("Demo") });
    QSettings client(einstellungen, QSettings::IniFormat);
    QCOMPARE(client.value(QStringLiteral("Profiles/Demo/Server")).toString(),
             QStringLiteral("127.0.0.1:") + ausweich.value(1));
    beende(dritte);

    QProcess falsch;
    QCOMPARE(starteDemo(falsch, ordner.path(), { QStringLiteral("--kunde"), QStringLiteral("9999") }).value(0),
             QString());
    falsch.waitForFinished(10000);
    QCOMPARE(falsch.exitCode(), 1);
    QVERIFY(QString::fromUtf8(falsch.readAllStandardError()).contains(QStringLiteral("4711, 4712, 4713")));
}

// "--neu" starts from the demo data again and forgets what was ordered; its
// numbers go on above every one the demo gave, as a real server's: the
// client keeps the numbers of the documents it sent, and took a new order
// that had the number of one of them for that one.
void TestKordoDemo::neuVergibtKeineNummerZweimal()
{
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    QProcess erste;
    const QStringList bereit = starteDemo(erste, ordner.path(), {});
    QCOMPARE(bereit.value(0), QStringLiteral("bereit"));
    PelmoraClientSettings::Profil profil;
    profil.name = QStringLiteral("Demo");
    profil.kundennummer = 4711;
    profil.passwort = QStringLiteral("demo");
    profil.server = QStringLiteral("127.0.0.1:") + bereit.value(1);
    profil.ssl = false;
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.addArtikelPosition(1, 12, Menge(2.0), QStringLiteral("W712/75"), QString(), QString(), {});
    QSet<int> gegeben;
    int auftrag = 0;
    {
        PelmoraClientRequest request(profil, ClientKordo);
        for (const PelmoraBelegWrapper &beleg : request.getWartezustandBelege(0, Datum()).getBelege())
            gegeben << beleg->getId();
        auftrag = request.createAuftrag(anfrage).getId();
        QVERIFY2(auftrag > 0, qPrintable(request.getFehler() + request.getServerMeldung()));
    }
    gegeben << auftrag;
    beende(erste);

    QProcess zweite;
    const QStringList neu = starteDemo(zweite, ordner.path(), { QStringLiteral("--neu") });
    QCOMPARE(neu.value(0), QStringLiteral("bereit"));
    profil.server = QStringLiteral("127.0.0.1:") + neu.value(1);
    PelmoraClientRequest request(profil, ClientKordo);
    // The demo data again, without the order, each under a number not given before.
    const QList<PelmoraBelegWrapper> belege = request.getWartezustandBelege(0, Datum()).getBelege();
    QVERIFY(!belege.isEmpty());
    for (const PelmoraBelegWrapper &beleg : belege) {
        QVERIFY2(beleg->getId() != auftrag, qPrintable(beleg->getBelegnummer()));
        QVERIFY2(beleg->getId() > auftrag, qPrintable(beleg->getBelegnummer()));
    }
    const int naechster = request.createAuftrag(anfrage).getId();
    QVERIFY2(naechster > auftrag, qPrintable(QString::number(naechster)));
    QVERIFY(!gegeben.contains(naechster));
    beende(zweite);
}

void TestKordoDemo::dieWahlImProfilBleibt_data()
{
    QTest::addColumn<int>("kunde"); // the customer number set in the profile "Demo" before the start
    // "eigener": the demo's own address; "relais": the port of a relay the
    // user put in front of it; "besetzt": the demo's own address, whose port
    // another program took meanwhile.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("erwartet"); // the customer logged in as

    QTest::newRow("a customer chosen in the profile") << 4712 << "eigener" << QStringList() << 4712;
    QTest::newRow("a relay's port") << 4712 << "relais" << QStringList() << 4712;
    QTest::newRow("--kunde names another customer, the relay stays")
        << 4712 << "relais" << QStringList{ "--kunde", "4711" } << 4711;
    QTest::newRow("the demo's port taken meanwhile") << 4712 << "besetzt" << QStringList() << 4712;
}

// What the user set in the demo's profile ("Verbindungen…") stays over the
// next start: the customer, unless --kunde names another, and a relay's
// port; the demo's own address follows the demo server to a new port.
void TestKordoDemo::dieWahlImProfilBleibt()
{
    QFETCH(int, kunde);
    QFETCH(QString, server);
    QFETCH(QStringList, argumente);
    QFETCH(int, erwartet);

    if (!m_wahlOrdner) {
        m_wahlOrdner = std::make_unique<QTemporaryDir>();
        QVERIFY(m_wahlOrdner->isValid());
        QProcess erste;
        const QStringList bereit = starteDemo(erste, m_wahlOrdner->path(), {});
        QCOMPARE(bereit.value(0), QStringLiteral("bereit"));
        m_wahlPort = bereit.value(1);
        beende(erste);
    }
    const QString einstellungen =
        m_wahlOrdner->filePath(QStringLiteral("XDG_CONFIG_HOME/Vellgrund/PelmoraKordo.conf"));
    QTcpServer relais;
    QTcpServer besetzt;
    QString adresse = QStringLiteral("127.0.0.1:") + m_wahlPort;
    if (server == QLatin1String("relais")) {
        QVERIFY(relais.listen(QHostAddress::LocalHost));
        adresse = QStringLiteral("127.0.0.1:%1").arg(relais.serverPort());
    } else if (server == QLatin1String("besetzt")) {
        QVERIFY(besetzt.listen(QHostAddress::LocalHost, quint16(m_wahlPort.toUInt())));
    }
    {
        QSettings client(einstellungen, QSettings::IniFormat);
        QCOMPARE(client.value(QStringLiteral("Profiles/Demo/Server")).toString(),
                 QStringLiteral("127.0.0.1:") + m_wahlPort);
        client.setValue(QStringLiteral("Profiles/Demo/Kundennummer"), kunde);
        client.setValue(QStringLiteral("Profiles/Demo/Server"), adresse);
    }

    QProcess demo;
    const QStringList bereit = starteDemo(demo, m_wahlOrdner->path(), argumente);
    QCOMPARE(bereit.value(0), QStringLiteral("bereit"));
    beende(demo);
    m_wahlPort = bereit.value(1);
    QCOMPARE(bereit.value(3), QString::number(erwartet));
    QSettings client(einstellungen, QSettings::IniFormat);
    client.beginGroup(QStringLiteral("Profiles"));
    QCOMPARE(client.childGroups(), QStringList{ QStringLiteral("Demo") });
    QCOMPARE(client.value(QStringLiteral("Demo/Kundennummer")).toInt(), erwartet);
    if (server == QLatin1String("relais")) {
        QCOMPARE(client.value(QStringLiteral("Demo/Server")).toString(), adresse);
    } else {
        if (server == QLatin1String("besetzt"))
            QVERIFY(adresse != QStringLiteral("127.0.0.1:") + m_wahlPort);
        QCOMPARE(client.value(QStringLiteral("Demo/Server")).toString(), QStringLiteral("127.0.0.1:") + m_wahlPort);
    }
    // The relay's row leaves its address for the next one: set back.
    client.setValue(QStringLiteral("Demo/Server"), QStringLiteral("127.0.0.1:") + m_wahlPort);
}

void TestKordoDemo::einUmbenanntesProfilBleibt_data()
{
    QTest::addColumn<QString>("neuerName"); // the demo's profile renamed to that; empty: deleted
    QTest::addColumn<int>("kunde"); // the customer number set in the profile as it was renamed
    QTest::addColumn<QStringList>("argumente"); // of the two starts after the change
    QTest::addColumn<QString>("erwartetesProfil");
    QTest::addColumn<int>("erwarteterKunde");

    QTest::newRow("renamed, another customer chosen") << "Werkstatt Nord" << 4713 << QStringList() << "Werkstatt Nord"
                                                      << 4713;
    QTest::newRow("renamed only") << "Meine Demo" << 4711 << QStringList() << "Meine Demo" << 4711;
    QTest::newRow("renamed, --kunde names another customer")
        << "Werkstatt Nord" << 4713 << QStringList{ "--kunde", "4712" } << "Werkstatt Nord" << 4712;
    QTest::newRow("a name of the demo's own given to another customer")
        << "Demo Autohaus Tal" << 4713 << QStringList() << "Demo Autohaus Tal" << 4713;
    QTest::newRow("deleted") << QString() << 0 << QStringList() << "Demo" << 4711;
}

// "Verbindungen…": the demo's profile renamed (and given another customer),
// as the dialog stores it: the profile under its new name, the one used
// last. The next two starts log in with that profile and its customer,
// unless --kunde names another; no second profile of the demo's own comes
// beside it, which made the client ask for a profile instead of logging in.
// The server says so in words.
void TestKordoDemo::einUmbenanntesProfilBleibt()
{
    QFETCH(QString, neuerName);
    QFETCH(int, kunde);
    QFETCH(QStringList, argumente);
    QFETCH(QString, erwartetesProfil);
    QFETCH(int, erwarteterKunde);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QString einstellungen = ordner.filePath(QStringLiteral("XDG_CONFIG_HOME/Vellgrund/PelmoraKordo.conf"));
    {
        QProcess erste;
        QCOMPARE(starteDemo(erste, ordner.path(), {}).value(3), QStringLiteral("4711"));
        beende(erste);
    }
    QVERIFY(DemoProfil::benenneUm(einstellungen, neuerName, kunde));

    for (int start = 0; start < 2; ++start) {
        QProcess demo;
        const QStringList bereit = starteDemo(demo, ordner.path(), argumente);
        QCOMPARE(bereit.value(0), QStringLiteral("bereit"));
        beende(demo);
        QSettings client(einstellungen, QSettings::IniFormat);
        QCOMPARE(client.value(QStringLiteral("Profile")).toString(), erwartetesProfil);
        client.beginGroup(QStringLiteral("Profiles"));
        QCOMPARE(client.childGroups(), QStringList{ erwartetesProfil });
        QCOMPARE(client.value(erwartetesProfil + QStringLiteral("/Kundennummer")).toInt(), erwarteterKunde);
        QCOMPARE(client.value(erwartetesProfil + QStringLiteral("/Server")).toString(),
                 QStringLiteral("127.0.0.1:") + bereit.value(1));
        QCOMPARE(bereit.value(3), QString::number(erwarteterKunde));
        QCOMPARE(bereit.mid(4).join(QLatin1Char(' ')), erwartetesProfil);
        const QString worte = QString::fromUtf8(demo.readAllStandardError());
        QVERIFY2(worte.contains(QStringLiteral("on 127.0.0.1:%1, catalogue on 127.0.0.1:%2: the client logs in with "
                                               "the profile \"%3\" as customer %4, password \"demo\".")
                                    .arg(bereit.value(1), bereit.value(2), erwartetesProfil)
                                    .arg(erwarteterKunde)),
                 qPrintable(worte));
    }
}

QTEST_MAIN(TestKordoDemo)
#include "tst_kordodemo.moc"
