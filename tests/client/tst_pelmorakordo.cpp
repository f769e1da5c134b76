#include "client/basket/kordoconnector.h"
#include "client/documents/widkordoreiter.h"
#include "client/kordositzung.h"
#include "client/pelmorakordo.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtlsserver.h"
#include "tests/support/urloeffner.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tzwarten.h"
#include "widgets/tzwartedialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Antwort = TestPelmoraServer::Antwort;

const QString kKonfiguration = QStringLiteral("<config><kordo><motd>Guten Morgen</motd></kordo></config>");

} // namespace

class TestPelmoraKordo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void connectToServer_data();
    void connectToServer();
    void connectWithoutWindow();

    void stateMessages_data();
    void stateMessages();
    void longStateMessageStaysInItsPlace();
    void documentTabsReportToTheWindow_data();
    void documentTabsReportToTheWindow();
    void statusLineFollowsEveryWait();
    void statusLineForgetsARenamedWait();
    void updateAsksOnceOffered();

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    KordoSettings *settings() const { return KordoSettings::instance(); }

    TestPelmoraServer m_pelmora;
    TestTlsServer m_download;
    // Takes the files the client hands to the desktop's viewer.
    UrlOeffner m_oeffner;
    QList<TzMeldung::Box> m_boxen;
    int m_antwort = 1;
    int m_profilDialoge = 0;
    QStringList m_gestartet;
};

void TestPelmoraKordo::initTestCase()
{
    qRegisterMetaType<PelmoraClientConnector::State>();
    WarenkorbTest::initProgramm();
    // These cases drive the log-in themselves.
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    // Cancelled: a log-in started again after an error goes no further.
    m_vorgaben.profilDialog = [this](QWidget *) {
        ++m_profilDialoge;
        return false;
    };
    QVERIFY(m_pelmora.start());
    QVERIFY2(m_download.zertifikat().isValid(), qPrintable(m_download.zertifikat().getFehler()));
    QVERIFY(m_download.start());
    QVERIFY(WarenkorbTest::setProfilFuer(m_pelmora));

    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        const bool frage = box.buttons.size() > 1 && !box.buttons.at(1).isEmpty();
        return frage ? m_antwort : box.escapeButton;
    });
    KordoConnector::setStartFunktion([this](const QString &pfad) {
        m_gestartet << pfad;
        return true;
    });
}

void TestPelmoraKordo::init()
{
    m_pelmora.clearAntworten();
    m_pelmora.clearEmpfangen();
    m_download.removeRoutes();
    m_download.clearRequests();
    settings()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    settings()->getTzSettings()->setString(KordoConnector::getUpdateServerKey(),
                                           QStringLiteral("127.0.0.1:%1").arg(m_download.port()));
    settings()->getTzSettings()->setString(KordoConnector::getUpdateZertifikatKey(),
                                           m_download.zertifikat().getFingerprint());
    settings()->reset();
    settings()->setLetzterDruckertyp(0);
    m_boxen.clear();
    m_antwort = 1;
    m_profilDialoge = 0;
    m_gestartet.clear();
    m_oeffner.urls.clear();
}

void TestPelmoraKordo::cleanupTestCase()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    KordoConnector::setStartFunktion(KordoConnector::StartFunktion());
}

void TestPelmoraKordo::connectToServer_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<bool>("versionsPruefung");
    QTest::addColumn<int>("antwort"); // to the update question
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<QString>("box"); // the last box's text holds this; empty: no box; "*": any box
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("gestartet");

    const QString ende = QStringLiteral("Kommunikation mit Server beendet");
    const QString warten = QStringLiteral("Warten auf Antwort...");
    const QString frage = QStringLiteral("Eine neuere Version von Pelmora kordo ist verfügbar.");
    QTest::newRow("configuration stored") << "config" << true << 1 << 3 << QString() << ende << false;
    QTest::newRow("server message shown") << "meldung" << true << 1 << 2
                                          << "abgelehnt.\n\nFolgender Fehler wurde vom Server gemeldet:\nKunde gesperrt\n\n"
                                          << "Folgender Fehler wurde vom Server gemeldet:\nKunde gesperrt" << false;
    QTest::newRow("no server") << "aus" << true << 1 << 1 << "*" << warten << false;
    QTest::newRow("time-out") << "stumm" << true << 1 << 1 << "*" << warten << false;
    // Whether the receive progress came before the clock check depends on the
    // network layer; the status line is not compared then.
    QTest::newRow("server clock far off") << "uhr" << true << 1 << 1 << "*" << QString() << false;
    QTest::newRow("newer client declined") << "neuer" << true << 1 << 3 << frage << ende << false;
    QTest::newRow("newer client not asked without check") << "neuer" << false << 0 << 3 << QString() << ende
                                                          << false;
    QTest::newRow("update started") << "neuer" << true << 0 << 4 << frage << ende << true;
    QTest::newRow("update not found") << "neuer ohne installer" << true << 0 << 0
                                      << "Das Update konnte nicht heruntergeladen werden: Die angeforderte "
                                         "Ressource wurde nicht gefunden. (HTTP-Status-Code 404)"
                                      << ende << false;
}

void TestPelmoraKordo::connectToServer()
{
    QFETCH(QString, fall);
    QFETCH(bool, versionsPruefung);
    QFETCH(int, antwort);
    QFETCH(int, ergebnis);
    QFETCH(QString, box);
    QFETCH(QString, status);
    QFETCH(bool, gestartet);

    Antwort serverAntwort = Antwort::mitInhalt(kKonfiguration);
    serverAntwort.rootAttribute = {{QStringLiteral("version"), QStringLiteral("59")}};
    if (fall == QLatin1String("meldung")) {
        serverAntwort = Antwort::mitFehlermeldung(QStringLiteral("Kunde gesperrt"));
    } else if (fall == QLatin1String("stumm")) {
        serverAntwort.stumm = true;
        settings()->setServerTimeOut(200);
    } else if (fall == QLatin1String("uhr")) {
        serverAntwort.zeitVersatz = 3600;
    } else if (fall.startsWith(QLatin1String("neuer"))) {
        serverAntwort.rootAttribute << qMakePair(QStringLiteral("kordoversion"), QStringLiteral("26.11"));
        if (fall == QLatin1String("neuer"))
            m_download.setReply(QStringLiteral("/download/pelmora_kordo_26.11.exe"),
                                TestHttpServer::Reply::ok(QByteArray(6000, 'x'), "application/octet-stream"));
    }
    m_pelmora.setStandardAntwort(serverAntwort);
    const PelmoraClientSettings::Profil profil = settings()->getAktuellesProfil();
    if (fall == QLatin1String("aus")) {
        const QString server = TestPelmoraServer::unerreichbarerServer();
        QVERIFY(!server.isEmpty());
        PelmoraClientSettings::Profil niemand = m_pelmora.profil();
        niemand.server = server;
        niemand.ssl = false;
        QVERIFY(WarenkorbTest::setAktuellesProfil(niemand));
    }
    m_antwort = antwort;

    PelmoraKordo fenster(m_vorgaben);
    const int erhalten = KordoSitzung::connectToServer(&fenster, versionsPruefung);
    QVERIFY(WarenkorbTest::setProfilFuer(m_pelmora));
    m_pelmora.setStandardAntwort(Antwort::mitInhalt(QStringLiteral("<config/>")));

    QCOMPARE(erhalten, ergebnis);
    if (fall != QLatin1String("aus")) {
        QCOMPARE(m_pelmora.anzahlEmpfangen(), 1);
        QCOMPARE(m_pelmora.letzterEmpfang().requestKey, QStringLiteral("config"));
        QCOMPARE(m_pelmora.letzterEmpfang().client, ClientKordo);
    }
    // A connection error or time-out is told in a box once control is back
    // in the event loop; working on, nothing else is shown.
    if (box.isEmpty()) {
        QVERIFY(m_boxen.isEmpty());
    } else if (box == QLatin1String("*")) {
        QTRY_VERIFY(!m_boxen.isEmpty());
        QVERIFY2(m_boxen.last().text.startsWith(QStringLiteral("Der Pelmora-Server")), qPrintable(m_boxen.last().text));
    } else {
        QVERIFY(!m_boxen.isEmpty());
        QVERIFY2(m_boxen.last().text.contains(box), qPrintable(m_boxen.last().text));
    }
    QCOMPARE(m_profilDialoge, 0);
    if (!status.isNull() && box != QLatin1String("*"))
        QCOMPARE(fenster.getStatusMeldung(), status);
    QCOMPARE(m_gestartet.size(), gestartet ? 1 : 0);

    // Only a received configuration is stored, with the version of its reply.
    if (ergebnis == 3) {
        QCOMPARE(settings()->getConfig().getKordo().getMotd(), QStringLiteral("Guten Morgen"));
        QCOMPARE(settings()->getServerVersion().toString(TzVersion::ZahlText), QStringLiteral("59"));
    } else {
        QVERIFY(settings()->getConfig().getKordo().getMotd().isEmpty());
    }
}

void TestPelmoraKordo::connectWithoutWindow()
{
    m_pelmora.setStandardAntwort(Antwort::mitInhalt(kKonfiguration));
    QCOMPARE(KordoSitzung::connectToServer(nullptr, false), int(KordoSitzung::KonfigurationErhalten));
    QCOMPARE(settings()->getConfig().getKordo().getMotd(), QStringLiteral("Guten Morgen"));

    // The window's status line tells how every exchange ended, also one
    // whose reports nobody passes on.
    PelmoraKordo fenster(m_vorgaben);
    QCOMPARE(KordoSitzung::connectToServer(nullptr, false), int(KordoSitzung::KonfigurationErhalten));
    QCOMPARE(fenster.getStatusMeldung(), QStringLiteral("Kommunikation mit Server beendet"));
}

void TestPelmoraKordo::stateMessages_data()
{
    QTest::addColumn<int>("zustand");
    QTest::addColumn<bool>("gezeigt");
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("ausfall"); // with a box: how the box and the status line name the failure
    QTest::newRow("progress") << 0 << true << false << "";
    QTest::newRow("error") << 1 << false << true << "Verbindung";
    // A server that took the request and did not answer in time is not
    // out of reach.
    QTest::newRow("time-out") << 2 << false << true << "Antwort";
    QTest::newRow("server error") << 3 << true << false << "";
    // The user stopped waiting: said in the status line, no question follows.
    QTest::newRow("wait stopped") << 4 << true << false << "";
    QTest::newRow("unknown state") << 7 << false << false << "";
}

void TestPelmoraKordo::stateMessages()
{
    QFETCH(int, zustand);
    QFETCH(bool, gezeigt);
    QFETCH(bool, box);
    QFETCH(QString, ausfall);
    const bool ohneAntwort = ausfall == QLatin1String("Antwort");

    PelmoraKordo fenster(m_vorgaben);
    fenster.slotStateChanged(PelmoraClientConnector::Info, QStringLiteral("vorher"));
    fenster.slotStateChanged(PelmoraClientConnector::State(zustand), QStringLiteral("Meldung"));
    QCOMPARE(fenster.getStatusMeldung(), gezeigt ? QStringLiteral("Meldung") : QStringLiteral("vorher"));
    auto *label = fenster.findChild<QLabel *>(QStringLiteral("label_statusmeldung"));
    QVERIFY(label);
    QCOMPARE(label->text(), fenster.getStatusMeldung());
    // Nothing happens inside the sender: it may be a tab the restart takes away.
    QVERIFY(m_boxen.isEmpty());
    if (!box) {
        QVERIFY(!fenster.getSitzung()->isNeustartWartend());
        QCOMPARE(m_profilDialoge, 0);
        return;
    }
    // Told in one box with the choice; working on (the answer here), the
    // window stays as it is and says so.
    QTRY_COMPARE(m_boxen.size(), 1);
    QCOMPARE(int(m_boxen.first().art), int(TzMeldung::BoxArt::Warnung));
    QVERIFY2(m_boxen.first().text.contains(ohneAntwort ? QStringLiteral("hat nicht rechtzeitig geantwortet.\nMeldung\n\n")
                                                       : QStringLiteral("ist nicht erreichbar.\nMeldung\n\n")),
             qPrintable(m_boxen.first().text));
    QCOMPARE(m_boxen.first().buttons.mid(0, 2), (QStringList{ "&Erneut anmelden", "&Weiterarbeiten" }));
    QCOMPARE(m_profilDialoge, 0);
    QCOMPARE(fenster.getStatusMeldung(),
             (ohneAntwort ? QStringLiteral("Keine rechtzeitige Antwort vom Server") : QStringLiteral("Keine Verbindung zum Server"))
                 + QStringLiteral(". Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" möglich."));
}

// A message longer than its room in the status bar is cut with "…" and whole in the tool tip: it neither runs into "Aktuelles
// Profil" nor widens the window.
void TestPelmoraKordo::longStateMessageStaysInItsPlace()
{
    WidgetEingabe::DesktopSchrift schrift;
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    const int breite = fenster.width();
    const QString lang = QStringLiteral("Die Verbindung zum Server wurde nach 30 Sekunden ohne Antwort beendet; die "
                                        "Bestellung wurde nicht gesendet und bleibt im Warenkorb, bis der Server "
                                        "wieder erreichbar ist. Bitte versuchen Sie es später erneut.");
    fenster.slotStateChanged(PelmoraClientConnector::Info, lang);
    QCoreApplication::processEvents();
    QCOMPARE(fenster.getStatusMeldung(), lang);
    auto *meldung = fenster.findChild<QLabel *>(QStringLiteral("label_statusmeldung"));
    auto *profil = fenster.findChild<QLabel *>(QStringLiteral("label_profil"));
    QVERIFY(meldung && profil);
    QCOMPARE(fenster.width(), breite);
    QVERIFY2(meldung->geometry().right() < profil->geometry().left(),
             qPrintable(QStringLiteral("message up to %1 px, profile from %2 px")
                            .arg(meldung->geometry().right())
                            .arg(profil->geometry().left())));
    QVERIFY(meldung->fontMetrics().horizontalAdvance(meldung->text()) <= meldung->contentsRect().width());
    QVERIFY(meldung->text().endsWith(QChar(0x2026)));
    QCOMPARE(meldung->toolTip(), lang);
    QVERIFY(profil->fontMetrics().horizontalAdvance(profil->text()) <= profil->contentsRect().width());
}

void TestPelmoraKordo::documentTabsReportToTheWindow_data()
{
    QTest::addColumn<QString>("reiter");
    for (const char *name : { "Rueckgaben", "Pfandteile", "Reklamationen", "Wartezustand", "Rechnungen" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// What a document tab's exchange reports reaches the window: its progress
// the status line, a connection failure the question about a new log-in.
void TestPelmoraKordo::documentTabsReportToTheWindow()
{
    QFETCH(QString, reiter);

    PelmoraKordo fenster(m_vorgaben);
    auto *tab = fenster.findChild<WidKordoReiter *>(reiter);
    QVERIFY(tab);
    emit tab->stateChanged(PelmoraClientConnector::Info, QStringLiteral("vom Reiter"));
    QCOMPARE(fenster.getStatusMeldung(), QStringLiteral("vom Reiter"));
    emit tab->stateChanged(PelmoraClientConnector::Fehler, QStringLiteral("Verbindung verweigert"));
    QTRY_COMPARE(m_boxen.size(), 1);
    QVERIFY2(m_boxen.first().text.contains(QStringLiteral("ist nicht erreichbar.\nVerbindung verweigert")),
             qPrintable(m_boxen.first().text));
}

// The status line names the server while a request waits, says how it
// ended, and keeps no text of an earlier failure once the server answers,
// also for requests whose reports nobody passes on.
void TestPelmoraKordo::statusLineFollowsEveryWait()
{
    PelmoraKordo fenster(m_vorgaben);
    fenster.slotStateChanged(PelmoraClientConnector::Info,
                             QStringLiteral("Keine Verbindung zum Server. Die Anmeldung ist über \"Pelmora\" → "
                                            "\"Verbindungen\" möglich."));
    const QString server = m_pelmora.serverText();
    m_pelmora.setStandardAntwort(Antwort::stille());
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    QStringList imWarten;
    bool gesehen = false;
    const int anfragen = m_pelmora.requestCount();
    WidgetEingabe::imNaechstenDialog<TzWarteDialog>(
        &fenster,
        [&](TzWarteDialog *dialog) {
            QVERIFY(m_pelmora.waitForRequests(anfragen + 1));
            imWarten << fenster.getStatusMeldung();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                              Qt::LeftButton);
        },
        &gesehen);
    PelmoraClientRequest request(settings()->getAktuellesProfil(), ClientKordo);
    request.getWartezustandBelege(0, Datum());
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    QVERIFY(gesehen);
    QCOMPARE(imWarten, QStringList{ QStringLiteral("Warten auf Antwort von Pelmora-Server %1...").arg(server) });
    QVERIFY(request.isAbgebrochen());
    // A list only read: nothing the server may have carried out.
    QCOMPARE(fenster.getStatusMeldung(),
             QStringLiteral("Nicht mehr auf die Antwort von Pelmora-Server %1 gewartet.").arg(server));
    // Nothing asks about a new log-in: the user chose to stop.
    QVERIFY(m_boxen.isEmpty());

    m_pelmora.setStandardAntwort(Antwort::mitInhalt(QStringLiteral("<belegliste/>")));
    request.getWartezustandBelege(0, Datum());
    QVERIFY(!request.hasFehler());
    QCOMPARE(fenster.getStatusMeldung(), QStringLiteral("Kommunikation mit Server beendet"));
}

// A wait that names anew whom it still waits for (the outside catalogues of
// a send, some of which have answered) leaves no text of its own in the
// status line once it has ended: the warning and the question that follow
// it do not stand beside "Warten auf Antwort von …".
void TestPelmoraKordo::statusLineForgetsARenamedWait()
{
    PelmoraKordo fenster(m_vorgaben);
    fenster.slotStateChanged(PelmoraClientConnector::Info, QStringLiteral("Kommunikation mit Server beendet"));
    QStringList imWarten;
    {
        TzWarten warten(QStringLiteral("Katalogsystemen „Stumm“, „Rohr“, „Teilewelt“"), 30000);
        int runde = 0;
        const TzWarten::Ergebnis ergebnis = warten.warte(
            [&]() {
                ++runde;
                if (runde == 2) {
                    imWarten << fenster.getStatusMeldung();
                    // "Teilewelt" has answered.
                    warten.setGegenstelle(QStringLiteral("Katalogsystemen „Stumm“, „Rohr“"));
                    imWarten << fenster.getStatusMeldung();
                } else if (runde == 3) {
                    warten.abbrechen();
                }
                return false;
            },
            5);
        QCOMPARE(ergebnis, TzWarten::Ergebnis::Verlassen);
    }
    QCOMPARE(imWarten, (QStringList{ "Warten auf Antwort von Katalogsystemen „Stumm“, „Rohr“, „Teilewelt“...",
                                     "Warten auf Antwort von Katalogsystemen „Stumm“, „Rohr“..." }));
    QCOMPARE(fenster.getStatusMeldung(), QStringLiteral("Kommunikation mit Server beendet"));
}

// "Update" with the server stopped leaves the window as it is and can be
// left (its wait says what it checks), and then says that nothing was checked; the question comes only once
// the server offers a newer client.
void TestPelmoraKordo::updateAsksOnceOffered()
{
    PelmoraKordo fenster(m_vorgaben);
    fenster.show();
    m_pelmora.setStandardAntwort(Antwort::stille());
    const int verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
    bool frei = false;
    QString anliegen;
    const int anfragen = m_pelmora.requestCount();
    WidgetEingabe::imNaechstenDialog<TzWarteDialog>(&fenster, [&](TzWarteDialog *dialog) {
        QVERIFY(m_pelmora.waitForRequests(anfragen + 1));
        frei = fenster.isEnabled();
        anliegen = WarteFensterNutzer::getAnliegen();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")), Qt::LeftButton);
    });
    fenster.findChild<QAction *>(QStringLiteral("action_update"))->trigger();
    TzWarten::setAnzeigeVerzoegerung(verzoegerung);
    QVERIFY(frei);
    // The wait says what it is for.
    QCOMPARE(anliegen, QStringLiteral("Es wird geprüft, ob eine neuere Version von Pelmora kordo verfügbar ist..."));
    QVERIFY(fenster.isEnabled());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().icon, QMessageBox::Information);
    QCOMPARE(m_boxen.first().text,
             QStringLiteral("Es wurde nicht geprüft, ob eine neuere Version von Pelmora kordo verfügbar ist.\nNicht "
                            "mehr auf die Antwort von %1 gewartet.")
                 .arg(PelmoraClientConnector::getGegenstelle(KordoSettings::instance()->getAktuellesProfil())));
    m_boxen.clear();

    Antwort neuer = Antwort::mitInhalt(QString());
    neuer.rootAttribute = { { QStringLiteral("kordoversion"), QStringLiteral("26.12") } };
    m_pelmora.setStandardAntwort(neuer);
    const int vorher = m_pelmora.anzahlEmpfangen();
    int empfangenBeiFrage = -1;
    TzMeldung::BoxHook hook = TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        m_boxen << box;
        empfangenBeiFrage = m_pelmora.anzahlEmpfangen();
        return 1;
    });
    fenster.findChild<QAction *>(QStringLiteral("action_update"))->trigger();
    TzMeldung::setBoxHook(hook);
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(empfangenBeiFrage, vorher + 1);
    QCOMPARE(m_boxen.first().titel, QStringLiteral("Update"));
    QCOMPARE(m_boxen.first().icon, QMessageBox::Question);
    QVERIFY(m_boxen.first().text.endsWith(QStringLiteral("Soll das Update jetzt durchgeführt werden?")));
    QCOMPARE(m_download.requestCount(), 0);
    QVERIFY(m_gestartet.isEmpty());
}

QTEST_MAIN(TestPelmoraKordo)
#include "tst_pelmorakordo.moc"
