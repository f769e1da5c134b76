#include "client/kordotecdocartikelinfofetcher.h"
#include "client/pelmorakordo.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikelinfotesthilfe.h"
#include "utils/threadcontroller.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Antwort = TestPelmoraServer::Antwort;

// A catalogue article as "data supplier:number".
TecDocArtikelWrapper katalogArtikel(const QString &kennung)
{
    const int einspeiser = kennung.section(QLatin1Char(':'), 0, 0).toInt();
    const QString nummer = kennung.section(QLatin1Char(':'), 1);
    const QJsonObject json{ { "dataSupplierId", einspeiser },
                            { "articleNumber", nummer },
                            { "mfrName", einspeiser == 30 ? "BOSCH" : "ATE" },
                            { "genericArticles",
                              QJsonArray{ QJsonObject{ { "legacyArticleId", 1000 + einspeiser },
                                                       { "genericArticleDescription", "Teil" } } } } };
    return TecDocArtikelWrapper(new TecDocArtikel(0, json, nullptr));
}

QList<TecDocArtikelWrapper> katalogArtikel(const QStringList &kennungen)
{
    QList<TecDocArtikelWrapper> liste;
    for (const QString &kennung : kennungen)
        liste << katalogArtikel(kennung);
    return liste;
}

// The article dialog of the catalogue's brake disc, which asks the ordering
// server through the main window of a session.
struct KartenDialog
{
    KartenDialog(const KordoSitzung::Vorgaben &vorgaben, const ArtikelInfoTest::Katalog &katalog)
        : fenster(vorgaben)
        , connector(katalog.connector())
        , artikel(new TecDocArtikel(0, katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), connector.get()))
        , dialog(artikel, 0, connector.get(), 0, TecDocFahrzeug())
    {
        QObject::connect(&dialog, &DlgTecDocArtikelInfo::wantKesvanArtikelInformation, &fenster,
                         &PelmoraKordo::slotFetchKesvanArtikelInformation);
    }

    PelmoraKordo fenster;
    std::unique_ptr<TecDocConnector> connector;
    TecDocArtikelWrapper artikel;
    DlgTecDocArtikelInfo dialog;
};

// Takes the fetcher's reports in the shape of the catalogue's windows. What
// it hears lands in a protocol that outlives it: "info:", "start:" or
// "ende:" with the article number. It also notes whether each report ran on
// the GUI thread and what the record held at that moment.
class Empfaenger : public QObject
{
    Q_OBJECT

public:
    explicit Empfaenger(QStringList *protokoll) : m_protokoll(protokoll) {}

    bool immerImGuiThread = true;
    // Availability in the record when its article was reported.
    QList<int> statusBeiInfo;

public slots:
    void slotShowKesvanArtikelInformation(TecDocArtikelWrapper artikel)
    {
        statusBeiInfo << artikel->getArtikelInfo()->getStatus();
        notiere(QStringLiteral("info"), artikel);
    }
    void slotKesvanExternInformationStarted(TecDocArtikelWrapper artikel) { notiere(QStringLiteral("start"), artikel); }
    void slotKesvanExternInformationFinished(TecDocArtikelWrapper artikel) { notiere(QStringLiteral("ende"), artikel); }

private:
    void notiere(const QString &was, const TecDocArtikelWrapper &artikel)
    {
        if (QThread::currentThread() != qApp->thread())
            immerImGuiThread = false;
        *m_protokoll << was + QLatin1Char(':') + artikel->getArtikelNummer();
    }

    QStringList *m_protokoll;
};

} // namespace

// The client's article-information fetcher: one article query for a list of
// catalogue articles to the loopback ordering server, the answers matched by
// data supplier and maker's number into the articles' dealer records, and
// the reports reaching the window that asked, from a worker thread.
class TestKordoTecDocArtikelInfoFetcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void anfrage();
    void datensatz();
    void meldungen_data();
    void meldungen();

    void imThreadUeberDasHauptfenster();
    void preiseImDialog();
    void serverNichtErreichbarInDerKarte_data();
    void serverNichtErreichbarInDerKarte();
    void dialogWegErreichtNiemanden();

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    // Answers each query with the fixture's articles of its maker's number.
    Antwort beantworte(const TestPelmoraServer::Empfang &empfang) const;
    void starteUndWarte(const std::function<void()> &start);

    TestPelmoraServer m_server;
    QDomDocument m_artikel;
    std::function<void()> m_beimAntworten;
    ArtikelInfoTest::Katalog m_katalog;
};

void TestKordoTecDocArtikelInfoFetcher::initTestCase()
{
    qRegisterMetaType<TecDocArtikelWrapper>();
    qRegisterMetaType<QThread *>();
    qRegisterMetaType<ThreadController::ThreadTyp>();
    WarenkorbTest::initProgramm();
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };

    QFile datei(TestEnv::dataFile(QStringLiteral("client/tecdoc-artikelinfo.xml")));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QVERIFY(m_artikel.setContent(&datei));
    QVERIFY(m_server.start());
    QVERIFY2(m_katalog.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
}

void TestKordoTecDocArtikelInfoFetcher::init()
{
    QVERIFY(WarenkorbTest::setProfilFuer(m_server));
    m_server.clearEmpfangen();
    m_server.clearAntworten();
    m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &empfang) { return beantworte(empfang); });
    m_beimAntworten = nullptr;
    m_katalog.zuruecksetzen();
}

TestPelmoraServer::Antwort TestKordoTecDocArtikelInfoFetcher::beantworte(const TestPelmoraServer::Empfang &empfang) const
{
    if (m_beimAntworten)
        m_beimAntworten();
    QDomDocument antwort;
    QDomElement liste = antwort.createElement(QStringLiteral("artikelliste"));
    antwort.appendChild(liste);
    const QDomElement anfragen = empfang.inhalt.documentElement();
    for (QDomElement a = anfragen.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
        const QString suche = a.attribute(QStringLiteral("suchmuster"));
        const QDomElement alle = m_artikel.documentElement();
        for (QDomElement e = alle.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (e.attribute(QStringLiteral("herstellernummer")).compare(suche, Qt::CaseInsensitive) != 0)
                continue;
            QDomElement kopie = antwort.importNode(e, true).toElement();
            kopie.setAttribute(QStringLiteral("anfrageid"), a.attribute(QStringLiteral("id")));
            liste.appendChild(kopie);
        }
    }
    return Antwort::mitInhalt(antwort.toString(-1));
}

void TestKordoTecDocArtikelInfoFetcher::anfrage()
{
    QStringList protokoll;
    KordoTecDocArtikelInfoFetcher fetcher(katalogArtikel({ "30:0 986 479 098", "10:AB-12" }));
    QSignalSpy fertig(&fetcher, &KordoTecDocArtikelInfoFetcher::finished);
    fetcher.slotStart();
    QCOMPARE(fertig.count(), 1);

    // One request for the whole list.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.requestKey, QStringLiteral("artikelanfrage"));
    QCOMPARE(empfang.client, ClientKordo);
    PelmoraArtikelAnfrage gesendet;
    QVERIFY(gesendet.fromXml(empfang.inhalt.documentElement(), 0, TzVersion(59, 0, 0, 0)));
    QCOMPARE(gesendet.getIndizes(), (QList<int>{ 0, 1 }));
    const QList<QStringList> erwartet{ { "0 986 479 098", "30", "BOSCH" }, { "AB-12", "10", "ATE" } };
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(gesendet.getSuchTyp(i), int(PelmoraArtikelAnfrage::Exaktsuche));
        QCOMPARE(gesendet.getSuchmuster(i), erwartet.at(i).at(0));
        QCOMPARE(gesendet.getEinspeiserID(i), erwartet.at(i).at(1).toInt());
        QCOMPARE(gesendet.getHersteller(i), erwartet.at(i).at(2));
        QCOMPARE(gesendet.getMenge(i), Menge::getEins());
        QVERIFY(!gesendet.getErsatzartikelSuche(i));
        QVERIFY(!gesendet.getFahrzeugdaten(i));
        QCOMPARE(gesendet.getArtikelID(i), 0);
    }
}

void TestKordoTecDocArtikelInfoFetcher::datensatz()
{
    const QList<TecDocArtikelWrapper> liste =
        katalogArtikel({ "30:0 986 479 098", "30:0 986 494 140", "10:24.0110-0111.1" });
    KordoTecDocArtikelInfoFetcher fetcher(liste);
    fetcher.slotStart();

    // The brake disc: the second answer of its query (the first is another
    // supplier's), the branch's own stock as the basket shows it under
    // "Bestand" (not the 7 with its substitutes), prices as sent and the
    // external place.
    const TecDocArtikel::ArtikelInfo *scheibe = liste.at(0)->getArtikelInfo();
    QVERIFY(scheibe->hasDaten());
    QCOMPARE(scheibe->getPelmoraArtikelId(), 501);
    QCOMPARE(scheibe->getMenge(), Menge(5.0));
    QCOMPARE(scheibe->getListenpreis(1), Preis(89.90));
    QCOMPARE(scheibe->getPreis(1), Preis(61.50));
    QCOMPARE(scheibe->getStatus(), int(LagerInfo::Teilweise));
    QCOMPARE(scheibe->getStatusText(), QStringLiteral("morgen"));
    QCOMPARE(scheibe->getStatus2(), 0);
    QVERIFY(scheibe->getStatusText2().isEmpty());

    // Priced per 10 pieces: both prices carry the unit.
    const TecDocArtikel::ArtikelInfo *belag = liste.at(1)->getArtikelInfo();
    QCOMPARE(belag->getPelmoraArtikelId(), 502);
    QCOMPARE(belag->getMenge(), Menge(0.0));
    QCOMPARE(belag->getListenpreis(1), Preis(45.00));
    QCOMPARE(belag->getListenpreis(0), Preis(4.50));
    QCOMPARE(belag->getPreis(1), Preis(30.00));
    QCOMPARE(belag->getPreis(0), Preis(3.00));
    QCOMPARE(belag->getStatus(), 0);

    // Short-term procurable: its external place counts as available, and
    // says so in place of its own message.
    const TecDocArtikel::ArtikelInfo *kurzfristig = liste.at(2)->getArtikelInfo();
    QCOMPARE(kurzfristig->getPelmoraArtikelId(), 504);
    QCOMPARE(kurzfristig->getStatus(), int(LagerInfo::Ja));
    QCOMPARE(kurzfristig->getStatusText(), QStringLiteral("ja"));
}

void TestKordoTecDocArtikelInfoFetcher::meldungen_data()
{
    QTest::addColumn<QStringList>("artikel");
    QTest::addColumn<int>("server"); // 0 answers, 1 unreachable, 2 error message
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<QStringList>("geladen");

    QTest::newRow("leere Liste") << QStringList() << 0 << QStringList() << QStringList();
    // Answered ones in the order of the answer, then the open ones in list
    // order; external places only where the server sent some.
    QTest::newRow("gemischt") << QStringList{ "30:0 986 479 098", "30:1 111 111", "30:0 986 494 140", "10:AB-12" }
                              << 0
                              << QStringList{ "info:0 986 479 098", "start:0 986 479 098", "ende:0 986 479 098",
                                              "info:0 986 494 140", "info:1 111 111", "info:AB-12" }
                              << QStringList{ "0 986 479 098", "0 986 494 140" };
    QTest::newRow("Groß- und Kleinschreibung") << QStringList{ "10:AB-12" } << 0 << QStringList{ "info:AB-12" }
                                               << QStringList();
    const QStringList drei{ "30:0 986 479 098", "30:0 986 494 140", "10:24.0110-0111.1" };
    const QStringList dreiOhne{ "info:0 986 479 098", "info:0 986 494 140", "info:24.0110-0111.1" };
    QTest::newRow("Server nicht erreichbar") << drei << 1 << dreiOhne << QStringList();
    QTest::newRow("Server meldet Fehler") << drei << 2 << dreiOhne << QStringList();
}

void TestKordoTecDocArtikelInfoFetcher::meldungen()
{
    QFETCH(QStringList, artikel);
    QFETCH(int, server);
    QFETCH(QStringList, erwartet);
    QFETCH(QStringList, geladen);

    if (server == 1) {
        PelmoraClientSettings::Profil weg = m_server.profil();
        weg.server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(WarenkorbTest::setAktuellesProfil(weg));
    } else if (server == 2) {
        m_server.setAntwort(RequestArtikelAnfrage, Antwort::mitFehlermeldung(QStringLiteral("Wartung")));
    }
    const QList<TecDocArtikelWrapper> liste = katalogArtikel(artikel);
    QStringList protokoll;
    Empfaenger empfaenger(&protokoll);
    KordoTecDocArtikelInfoFetcher fetcher(liste);
    connect(&fetcher, &KordoTecDocArtikelInfoFetcher::artikelInfoFinished, &empfaenger,
            &Empfaenger::slotShowKesvanArtikelInformation);
    connect(&fetcher, &KordoTecDocArtikelInfoFetcher::externInfoStarted, &empfaenger,
            &Empfaenger::slotKesvanExternInformationStarted);
    connect(&fetcher, &KordoTecDocArtikelInfoFetcher::externInfoFinished, &empfaenger,
            &Empfaenger::slotKesvanExternInformationFinished);
    connect(&fetcher, &KordoTecDocArtikelInfoFetcher::finished, &empfaenger,
            [&protokoll] { protokoll << QStringLiteral("fertig"); });
    fetcher.slotStart();

    QCOMPARE(protokoll, erwartet + QStringList{ QStringLiteral("fertig") });
    QStringList mitDaten;
    for (const TecDocArtikelWrapper &a : liste) {
        if (a->getArtikelInfo()->hasDaten())
            mitDaten << a->getArtikelNummer();
    }
    QCOMPARE(mitDaten, geladen);
    QCOMPARE(m_server.anzahlEmpfangen(), artikel.isEmpty() || server == 1 ? 0 : 1);
    // Nothing is ever shown from the fetcher.
    QCOMPARE(m_katalog.boxen.size(), 0);
}

void TestKordoTecDocArtikelInfoFetcher::starteUndWarte(const std::function<void()> &start)
{
    QSignalSpy beendet(ThreadController::instance(), &ThreadController::threadFinished);
    start();
    QTRY_COMPARE(beendet.count(), 1);
    QCOMPARE(beendet.first().at(1).value<ThreadController::ThreadTyp>(), ThreadController::TecDocArtikelInfoFetcher);
    // The thread is dropped once it has finished.
    QTRY_VERIFY(ThreadController::instance()->getLaufendeThreads().isEmpty());
}

void TestKordoTecDocArtikelInfoFetcher::imThreadUeberDasHauptfenster()
{
    PelmoraKordo fenster(m_vorgaben);
    const QList<TecDocArtikelWrapper> liste = katalogArtikel({ "30:0 986 494 140", "30:0 986 479 098" });
    QStringList protokoll;
    Empfaenger empfaenger(&protokoll);
    Qt::HANDLE serverThread = nullptr;
    m_beimAntworten = [&serverThread] { serverThread = QThread::currentThreadId(); };

    starteUndWarte([&] { fenster.slotFetchKesvanArtikelListenInformation(liste, &empfaenger, 4711, true); });

    QCOMPARE(protokoll, (QStringList{ "info:0 986 494 140", "info:0 986 479 098", "start:0 986 479 098",
                                      "ende:0 986 479 098" }));
    QVERIFY(empfaenger.immerImGuiThread);
    // The worker waited for each report: when the disc was reported, its
    // external availability was not written yet.
    QCOMPARE(empfaenger.statusBeiInfo, (QList<int>{ 0, 0 }));
    QCOMPARE(liste.at(1)->getArtikelInfo()->getStatus(), int(LagerInfo::Teilweise));
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    QVERIFY(serverThread == QThread::currentThreadId());
    // The server answered: the window's status says so.
    QTRY_COMPARE(fenster.getStatusMeldung(), QStringLiteral("Kommunikation mit Server beendet"));

    // The single article's slot asks the same way.
    protokoll.clear();
    const TecDocArtikelWrapper einzeln = katalogArtikel(QStringLiteral("10:24.0110-0111.1"));
    starteUndWarte([&] { fenster.slotFetchKesvanArtikelInformation(einzeln, &empfaenger, 0, false); });
    QCOMPARE(protokoll, (QStringList{ "info:24.0110-0111.1", "start:24.0110-0111.1", "ende:24.0110-0111.1" }));
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
}

void TestKordoTecDocArtikelInfoFetcher::preiseImDialog()
{
    KartenDialog karte(m_vorgaben, m_katalog);
    // Stock shown as a figure.
    karte.connector->getSettings()->setBestandAnzeige(2);
    DlgTecDocArtikelInfo &dialog = karte.dialog;
    WidTecDocArtikelInfo *widget = dialog.getArtikelWidget();
    auto *daten = widget->findChild<QStackedWidget *>(QStringLiteral("Stack_kesvan_infos"));
    QCOMPARE(daten->currentWidget()->objectName(), QStringLiteral("page_keine_daten"));

    starteUndWarte([&] { dialog.fetchKesvanArtikelInformation(); });

    QCOMPARE(daten->currentWidget()->objectName(), QStringLiteral("page_kesvan_daten"));
    QCOMPARE(widget->findChild<QLabel *>(QStringLiteral("Lblv_ekpreis"))->text(), QStringLiteral("61,50 €"));
    // The stock the basket shows as "Bestand", not the 7 with the substitutes.
    QCOMPARE(widget->findChild<QLabel *>(QStringLiteral("Lblv_bestand"))->text(), QStringLiteral("5"));
    QCOMPARE(widget->findChild<QStackedWidget *>(QStringLiteral("Stack_online_bestand"))->currentWidget()->objectName(),
             QStringLiteral("page_online_bestand_finished"));
    QCOMPARE(widget->findChild<QLabel *>(QStringLiteral("Lblv_online_status"))->text(), QStringLiteral("morgen"));
    dialog.show();
    WidgetEingabe::bild(&dialog, QStringLiteral("tecdocartikelinfo-kordo"));

    // Loaded: asking again sends nothing.
    dialog.fetchKesvanArtikelInformation();
    QTest::qWait(0);
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
}

void TestKordoTecDocArtikelInfoFetcher::serverNichtErreichbarInDerKarte_data()
{
    QTest::addColumn<int>("fall");
    QTest::newRow("server not reachable") << 0;
    QTest::newRow("server message") << 1;
    // It takes the question and does not answer in time.
    QTest::newRow("server frozen") << 2;
}

// A question that did not reach the server is no answer: the card says that
// the supplier is not reachable, never that the article is not carried, and
// holds no figures; asked again once the server is back, it shows them.
void TestKordoTecDocArtikelInfoFetcher::serverNichtErreichbarInDerKarte()
{
    QFETCH(int, fall);
    KartenDialog karte(m_vorgaben, m_katalog);
    // The catalogue of the ordering client.
    karte.connector->getSettings()->setModus(1);
    PelmoraKordo &fenster = karte.fenster;
    DlgTecDocArtikelInfo &dialog = karte.dialog;
    const TecDocArtikelWrapper &artikel = karte.artikel;
    WidTecDocArtikelInfo *widget = dialog.getArtikelWidget();
    auto *daten = widget->findChild<QStackedWidget *>(QStringLiteral("Stack_kesvan_infos"));
    auto *keineDaten = widget->findChild<QLabel *>(QStringLiteral("Lblv_keine_daten"));

    if (fall == 0) {
        PelmoraClientSettings::Profil profil = m_server.profil();
        profil.server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(WarenkorbTest::setAktuellesProfil(profil));
    } else if (fall == 1) {
        m_server.setAntwortHandler({});
        m_server.setAntwort(RequestArtikelAnfrage, Antwort::mitFehlermeldung(QStringLiteral("Gesperrt")));
    } else {
        m_server.setAntwortHandler({});
        m_server.setAntwort(RequestArtikelAnfrage, Antwort::stille());
        KordoSettings::instance()->setServerTimeOut(300);
    }
    // The window's status from a failure before.
    const QString keineVerbindung = QStringLiteral("Keine Verbindung zum Server. Die Anmeldung ist über \"Pelmora\" "
                                                   "→ \"Verbindungen\" möglich.");
    fenster.slotStateChanged(PelmoraClientConnector::Info, keineVerbindung);
    starteUndWarte([&] { dialog.fetchKesvanArtikelInformation(); });
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    QCOMPARE(daten->currentWidget()->objectName(), QStringLiteral("page_keine_daten"));
    QTest::qWait(0);
    QCOMPARE(fenster.getStatusMeldung(), keineVerbindung);
    QCOMPARE(keineDaten->text(), fall == 2 ? QStringLiteral("Lieferant antwortet nicht\nPreis und Bestand unbekannt")
                                           : QStringLiteral("Lieferant nicht erreichbar\nPreis und Bestand unbekannt"));
    QVERIFY(artikel->getArtikelInfo()->hasFehler());
    if (fall == 1)
        QVERIFY2(keineDaten->toolTip().endsWith(QStringLiteral("Gesperrt")), qPrintable(keineDaten->toolTip()));
    else
        QVERIFY(!keineDaten->toolTip().isEmpty());
    QVERIFY(!artikel->getArtikelInfo()->isGeladen());

    // The server back: asked again, the card shows the figures, and the
    // window's status no longer says that the server cannot be reached.
    init();
    starteUndWarte([&] { dialog.fetchKesvanArtikelInformation(); });
    QCOMPARE(daten->currentWidget()->objectName(), QStringLiteral("page_kesvan_daten"));
    QTRY_COMPARE(fenster.getStatusMeldung(), QStringLiteral("Kommunikation mit Server beendet"));
    QVERIFY(!artikel->getArtikelInfo()->hasFehler());
    QCOMPARE(widget->findChild<QLabel *>(QStringLiteral("Lblv_ekpreis"))->text(), QStringLiteral("61,50 €"));
}

void TestKordoTecDocArtikelInfoFetcher::dialogWegErreichtNiemanden()
{
    PelmoraKordo fenster(m_vorgaben);
    const QList<TecDocArtikelWrapper> liste = katalogArtikel({ "30:0 986 479 098", "10:AB-12" });
    QStringList protokoll;
    QPointer<Empfaenger> empfaenger = new Empfaenger(&protokoll);
    // The window that asked is closed while the server is still answering.
    m_beimAntworten = [&empfaenger] { delete empfaenger.data(); };

    starteUndWarte([&] { fenster.slotFetchKesvanArtikelListenInformation(liste, empfaenger, 0, true); });

    QVERIFY(!empfaenger);
    QCOMPARE(protokoll, QStringList());
    // The worker still did its part on the shared records.
    QCOMPARE(liste.first()->getArtikelInfo()->getPelmoraArtikelId(), 501);
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
}

QTEST_MAIN(TestKordoTecDocArtikelInfoFetcher)
#include "tst_kordotecdocartikelinfofetcher.moc"
