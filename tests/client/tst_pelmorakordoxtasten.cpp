#include "client/documents/dlgkordobestellen.h"
#include "client/settings/dlgkordoverhalten.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/support/fensterfolge.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/scanvorfenster.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/wartefensternutzer.h"
#include "tests/support/xtastatur.h"
#include "tests/tecdoc/widgets/baugruppentesthilfe.h"
#include "widgets/tzungesehen.h"
#include "widgets/tzvorauseingabe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

using Antwort = TestPelmoraServer::Antwort;

// How long a clerk looks at the window he went to before his next key: a
// pause that ends a run of keys typed on.
constexpr int kBlick = TzUngesehen::kLaufLuecke + 200;

// The catalogue in the server's configuration, for business customers.
const char *const kKatalogKordo = R"(<tecdoc_katalog show="T" einspeiserids="30,10"/>)";
const char *const kKatalogVerhalten = R"(bestand="nur_bei_mangel")";
const char *const kKatalogTecDoc = R"(<tecdoc providerid="4711" vehicletype="0">)"
                                   R"(<geschaeftskunden><baugruppe id="3" einspeiserids="30"/></geschaeftskunden>)"
                                   R"(</tecdoc>)";

// What the widget that has the keyboard in the window shows: the text of a
// line edit or of a combo box's edit line, the current entry of a list or
// tree; empty for any other.
QString fokusText(const QWidget *fenster)
{
    const QWidget *fokus = fenster ? fenster->focusWidget() : nullptr;
    if (const auto *feld = qobject_cast<const QLineEdit *>(fokus))
        return feld->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(fokus))
        return combo->currentText();
    if (const auto *liste = qobject_cast<const QAbstractItemView *>(fokus))
        return liste->currentIndex().data().toString();
    return QString();
}

// The window has the keyboard of the window system: a dialog counts as
// active with its parent already (QWidget::isActiveWindow), and keys typed
// before the window system gives it the keyboard reach the parent.
bool hatTastatur(const QWidget *fenster)
{
    return XTastatur::warteAufTastatur(fenster, 10000);
}

// Presses and releases the key (its X name) through the X server.
void drueckeTaste(XTastatur &tastatur, const QString &taste)
{
    tastatur.druecke({ { taste, true }, { taste, false } });
}

} // namespace

// The main window as a clerk drives it through the X server, with a
// keyboard and a barcode scanner: the keyboard is where he looks when the
// program starts and when the parts catalogue or a window inside it closes,
// and a box that opens by itself takes no key he typed before he saw it.
class TestPelmoraKordoXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyboardAtTheStart();
    void scanAfterTheCatalogueCloses_data();
    void scanAfterTheCatalogueCloses();
    void catalogueOpenedFiveTimesHasTheKeyboard_data();
    void catalogueOpenedFiveTimesHasTheKeyboard();
    void keysAfterTheVehicleWindowCloses_data();
    void keysAfterTheVehicleWindowCloses();
    void scanWhileAWindowStands_data();
    void scanWhileAWindowStands();
    void keysTypedRightAfterF12_data();
    void keysTypedRightAfterF12();
    void catalogueShownAgainTakesTheKeys_data();
    void catalogueShownAgainTakesTheKeys();
    void keysForTheCatalogueAfterAQuestionOfTheBasket_data();
    void keysForTheCatalogueAfterAQuestionOfTheBasket();
    void keysTypedAsAnAskedForWindowOpens_data();
    void keysTypedAsAnAskedForWindowOpens();
    void catalogueBehindTheMainWindowComesForward_data();
    void catalogueBehindTheMainWindowComesForward();
    void vehicleWindowShownAgainHasTheKeyboardInItsSearch_data();
    void vehicleWindowShownAgainHasTheKeyboardInItsSearch();

private:
    // The window logged in, shown and with the keyboard in its basket's
    // number field.
    bool zeigeAngemeldet();
    WidKordoArtikelAnfrage *reiter() const { return m_fenster->getWarenkorbReiter().value(0); }
    QLineEdit *nummernfeld() const
    {
        return reiter() ? reiter()->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer")) : nullptr;
    }
    // The numbers the basket looked up, in turn.
    QStringList suchen() const;
    // The numbers the catalogue searched, in turn.
    QStringList katalogSuchen() const;
    // Alt+K, as the clerk opens the catalogue from the basket's
    // "Teilekatalog".
    // pauseMs: the clerk's pause before it, paced by the X server.
    static void drueckeAltK(XTastatur &tastatur, int pauseMs = 0);
    // Opens the catalogue with Alt+K: it shows and has the keyboard in its
    // number field.
    bool oeffneMitAltK(XTastatur &tastatur, QPointer<DlgTecDocKatalog> &katalog);
    // What the clerk types or scans for the catalogue: "person" types the
    // code at 120 ms a key without Enter, "scanner" scans it at 2 ms a key
    // with its Enter.
    static void gibEin(XTastatur &tastatur, const QString &eingabe, const QString &code);
    // Where that input went: into the catalogue's number field (a person's
    // keys there, a scan searched by it, once), and nowhere in the basket.
    // korbVorher: what the basket looked up before.
    void pruefeImKatalog(const QString &eingabe, const QString &code, const QStringList &katalogVorher,
                         const QStringList &korbVorher = {});
    // A code no row used before: the catalogue keeps what it found for a
    // code for the whole run, and searches it only once.
    static QString neuerCode(const QString &anfang);

    BestellTest::BestellServer m_server;
    TestTecDocServer m_katalog;
    KordoSitzung::Vorgaben m_vorgaben;
    std::unique_ptr<PelmoraKordo> m_fenster;
    QList<TzMeldung::Box> m_boxen;
};

void TestPelmoraKordoXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    QVERIFY(m_server.starte());
    QVERIFY(m_katalog.start());
    m_katalog.verbinden(PelmoraClientSettings::getTzSettings());
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    // Every number is an article the server knows, taken at once.
    m_server.weitere = [](const TestPelmoraServer::Empfang &empfang) {
        if (empfang.requestKey == QLatin1String("artikelanfrage"))
            return Antwort::mitInhalt(WarenkorbTest::artikelAntwort(WarenkorbTest::artikelAnfrage(empfang.inhalt)));
        return Antwort::mitInhalt(QString());
    };
}

void TestPelmoraKordoXTasten::init()
{
    m_server.setzeZurueck(BestellTest::donnerstag());
    m_server.setKonfiguration(BestellTest::konfiguration(QString::fromUtf8(kKatalogKordo),
                                                         QString::fromUtf8(kKatalogVerhalten),
                                                         QString::fromUtf8(kKatalogTecDoc)));
    BestellTest::vergissEingaben();
    for (const QString &name : KordoSettings::instance()->getWarenkorbNamen())
        KordoSettings::instance()->removeWarenkorb(name);
    BaugruppenTestHilfe::hauptfensterKatalog(m_katalog);
    m_boxen.clear();
    BestellTest::setBoxHook(m_boxen);
}

void TestPelmoraKordoXTasten::cleanup()
{
    PelmoraKordo::getTecDocKatalog(nullptr, 2);
    m_fenster.reset();
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

QStringList TestPelmoraKordoXTasten::suchen() const
{
    QStringList liste;
    for (const PelmoraArtikelAnfrage::Anfrage &anfrage :
         WarenkorbTest::artikelAnfragen(m_server.empfangen(QStringLiteral("artikelanfrage"))))
        liste << anfrage.suchmuster.toUpper();
    return liste;
}

QStringList TestPelmoraKordoXTasten::katalogSuchen() const
{
    QStringList liste;
    for (const TestTecDocServer::Aufruf &aufruf : m_katalog.aufrufe(QStringLiteral("getArticles"))) {
        const QString muster = aufruf.parameter.value(QStringLiteral("searchQuery")).toString();
        if (!muster.isEmpty())
            liste << muster.toUpper();
    }
    return liste;
}

bool TestPelmoraKordoXTasten::zeigeAngemeldet()
{
    m_fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
    m_fenster->resize(1200, 700);
    m_fenster->show();
    m_fenster->slotAnmelden();
    if (!XTastatur::warte(QStringLiteral("the basket tab after the log-in"),
                          [this]() { return reiter() && reiter()->isEnabled(); }, 10000))
        return false;
    m_fenster->activateWindow();
    if (!hatTastatur(m_fenster.get()))
        return false;
    nummernfeld()->setFocus(Qt::OtherFocusReason);
    return XTastatur::warte(QStringLiteral("the keyboard in the number field"),
                            [this]() { return nummernfeld()->hasFocus(); }, 5000);
}

// The program starts as the client's main function starts it, with no
// question at the log-in: once logged in, the clerk's F12 asks to send the
// basket, and a code he scans lands in "Referenznummer" and is looked up.
void TestPelmoraKordoXTasten::keyboardAtTheStart()
{
    KordoSitzung::Vorgaben vorgaben = m_vorgaben;
    vorgaben.anmeldungVerzoegerung = 0;
    m_fenster = std::make_unique<PelmoraKordo>(vorgaben);
    m_fenster->show();
    XTASTEN_TRY_VERIFY(reiter() && reiter()->isEnabled(), 10000);
    // He presses F12 once he sees the window, which it has the keyboard by
    // then (or never).
    (void)XTastatur::warteAufTastatur(m_fenster.get(), 3000);
    XTastatur tastatur;
    drueckeTaste(tastatur, QStringLiteral("F12"));
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(m_boxen.size(), 1, 10000);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Es befinden sich keine Artikel im Warenkorb."));
    tastatur.scanne({ QStringLiteral("OC90") }, 2, 0);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(suchen(), QStringList{ "OC90" }, 10000);
    XTASTEN_TRY_COMPARE(reiter()->getWarenkorb().getAnzahl(), 1, 10000);
}

void TestPelmoraKordoXTasten::scanAfterTheCatalogueCloses_data()
{
    QTest::addColumn<QString>("schliessen"); // "Escape", or the button clicked
    QTest::newRow("Escape") << QStringLiteral("Escape");
    QTest::newRow("Schließen") << QStringLiteral("But_schliessen");
}

// The clerk clicks "Teilekatalog", closes the catalogue and, once he sees
// the main window, scans the next code: it lands in "Referenznummer", in
// place of what stood there, and is looked up.
void TestPelmoraKordoXTasten::scanAfterTheCatalogueCloses()
{
    QFETCH(QString, schliessen);
    QVERIFY(zeigeAngemeldet());
    nummernfeld()->setText(QStringLiteral("XYZ"));
    auto *knopf = reiter()->findChild<QAbstractButton *>(QStringLiteral("But_tecdoc"));
    QVERIFY(knopf && knopf->isVisible());
    XTastatur tastatur;
    tastatur.klicke(knopf->mapToGlobal(knopf->rect().center()));
    XTASTEN_TRY_VERIFY(PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1), 10000);
    QPointer<DlgTecDocKatalog> katalog = PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1);
    QVERIFY(hatTastatur(katalog));
    if (schliessen == QLatin1String("Escape")) {
        drueckeTaste(tastatur, schliessen);
    } else {
        auto *schliessenKnopf = katalog->findChild<QAbstractButton *>(schliessen);
        tastatur.klicke(schliessenKnopf->mapToGlobal(schliessenKnopf->rect().center()));
    }
    XTASTEN_TRY_VERIFY(!katalog->isVisible(), 10000);
    QVERIFY(hatTastatur(m_fenster.get()));
    tastatur.scanne({ QStringLiteral("OC90") }, 2, 0);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(suchen(), QStringList{ "OC90" }, 10000);
    XTASTEN_TRY_COMPARE(reiter()->getWarenkorb().getAnzahl(), 1, 10000);
    QCOMPARE(m_boxen.size(), 0);
}

// The clerk opens the catalogue with a click on "Teilekatalog", five times
// in a row: each time the catalogue has the keyboard (without a window
// manager too, where a window gets it only when it asks): a code he scans
// is searched there, a word he types next lands in its number field, and
// Escape closes it. Back in the main window, a code he scans is looked up
// in the basket.
void TestPelmoraKordoXTasten::catalogueOpenedFiveTimesHasTheKeyboard_data()
{
    // How late the catalogue server answers: at once, or late enough for
    // the window of the wait to show as the catalogue opens and searches.
    QTest::addColumn<int>("antwortNach");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("answers at once, idle") << 0 << false;
    QTest::newRow("window of the wait, busy") << 300 << true;
}

void TestPelmoraKordoXTasten::catalogueOpenedFiveTimesHasTheKeyboard()
{
    QFETCH(int, antwortNach);
    QFETCH(bool, ausgelastet);
    std::optional<WarteFensterNutzer> nutzer;
    if (antwortNach > 0) {
        // Nobody stops a wait.
        nutzer.emplace([](const QString &) { return false; });
        TestHttpServer::Reply version = TestTecDocServer::json(
            QJsonObject{ { "status", 200 }, { "supplierDataVersion", "0724" } });
        version.delayMs = antwortNach;
        m_katalog.setAntwort(QStringLiteral("getVersion"), version);
        m_katalog.setBeantworter(QStringLiteral("getArticles"), [antwortNach](const QJsonObject &p) {
            TestHttpServer::Reply antwort = p.contains(QStringLiteral("assemblyGroupFacetOptions"))
                ? TestTecDocServer::json(BaugruppenTestHilfe::baum())
                : TestTecDocServer::seite(p, QStringLiteral("totalMatchingArticles"), QStringLiteral("articles"),
                                          QJsonArray());
            antwort.delayMs = antwortNach;
            return antwort;
        });
    }
    QVERIFY(zeigeAngemeldet());
    auto *knopf = reiter()->findChild<QAbstractButton *>(QStringLiteral("But_tecdoc"));
    QVERIFY(knopf && knopf->isVisible());
    XTastatur tastatur;
    QStringList erwartetKatalog;
    QStringList erwartetKorb;
    for (int runde = 1; runde <= 5; ++runde) {
        // A code of its own in each row: the catalogue keeps its answers.
        const QString code = QStringLiteral("OC%1%2").arg(antwortNach).arg(runde);
        tastatur.klicke(knopf->mapToGlobal(knopf->rect().center()));
        QTRY_VERIFY(PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1)
                    && PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1)->isVisible());
        QPointer<DlgTecDocKatalog> katalog = PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1);
        QVERIFY2(hatTastatur(katalog), qPrintable(QStringLiteral("round %1: the catalogue has no keyboard").arg(runde)));
        auto *feld = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->lineEdit();
        QTRY_VERIFY(feld->hasFocus());
        erwartetKatalog << code;
        {
            // Every core busy while the code comes and is searched.
            RechnerLast last(ausgelastet);
            tastatur.scanne({ code }, 2, 0);
            QVERIFY(tastatur.warteBisAngekommen());
            QTRY_VERIFY(katalogSuchen() == erwartetKatalog || !katalog->isVisible());
        }
        const auto stand = [&]() {
            const QWindow *fokus = QGuiApplication::focusWindow();
            const QWidget *modal = QApplication::activeModalWidget();
            return QStringLiteral("round %1: catalogue searched %2, its field \"%3\", basket searched %4, its field "
                                  "\"%5\", keyboard in %6, modal %7, search button %8, busy %9")
                .arg(runde)
                .arg(katalogSuchen().join(QLatin1Char('/')), feld->text(), suchen().join(QLatin1Char('/')),
                     nummernfeld()->text(), fokus ? fokus->title() : QStringLiteral("none"),
                     modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("none"))
                .arg(katalog->findChild<QWidget *>(QStringLiteral("But_suchen"))->isEnabled())
                .arg(katalog->getBusyZaehler());
        };
        QTRY_VERIFY2(katalogSuchen() == erwartetKatalog, qPrintable(stand()));
        QTRY_VERIFY(katalog->getBusyZaehler() == 0 && !QApplication::activeModalWidget());
        QVERIFY2(hatTastatur(katalog), qPrintable(QStringLiteral("round %1: no keyboard after the search").arg(runde)));
        tastatur.tippe(QStringLiteral("abc"), 40);
        QVERIFY(tastatur.warteBisAngekommen());
        QTRY_COMPARE(feld->text(), QStringLiteral("abc"));
        QVERIFY(katalog->isVisible());
        drueckeTaste(tastatur, QStringLiteral("Escape"));
        QTRY_VERIFY(!katalog->isVisible());
        QVERIFY2(hatTastatur(m_fenster.get()), qPrintable(QStringLiteral("round %1: the main window has no keyboard").arg(runde)));
        const QString korb = QStringLiteral("C3000%1").arg(runde);
        erwartetKorb << korb;
        tastatur.scanne({ korb }, 2, 0);
        QVERIFY(tastatur.warteBisAngekommen());
        QTRY_COMPARE(suchen(), erwartetKorb);
        nummernfeld()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(nummernfeld()->hasFocus());
    }
    QCOMPARE(katalogSuchen(), erwartetKatalog);
}

void TestPelmoraKordoXTasten::keysAfterTheVehicleWindowCloses_data()
{
    // The code the clerk types into the vehicle search; empty: he leaves the
    // search and the vehicle window it opens with Escape.
    QTest::addColumn<QString>("code");
    // The customer's known vehicles are offered first ("Fahrzeug auswählen"):
    // not at all (empty), left with Escape, which leaves the whole choice in
    // one press, or with "Neues Fahrzeug suchen", which goes on to the search.
    QTest::addColumn<QString>("bekannte");
    // What the catalogue's focused widget shows after his "f": the number
    // field its text, the groups' tree the group it went to.
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("a code with one vehicle") << QStringLiteral("0603427") << QString() << QStringLiteral("Filter");
    QTest::newRow("Escape") << QString() << QString() << QStringLiteral("f");
    QTest::newRow("known vehicles, Escape") << QString() << QStringLiteral("Escape") << QStringLiteral("f");
    QTest::newRow("known vehicles, new search, Escape")
        << QString() << QStringLiteral("But_abbrechen") << QStringLiteral("f");
    QTest::newRow("known vehicles, new search, a code")
        << QStringLiteral("0603427") << QStringLiteral("But_abbrechen") << QStringLiteral("Filter");
}

// In the catalogue the clerk chooses a vehicle (F2): by a code that finds
// one, or he leaves the search and the vehicle window with Escape. Offered
// the customer's known vehicles first, one Escape leaves the choice: no
// search of a new vehicle comes up after it. What he types next goes into
// the catalogue's widget that has the keyboard (the groups' tree of the
// vehicle found, else the number field), not into the basket behind it.
void TestPelmoraKordoXTasten::keysAfterTheVehicleWindowCloses()
{
    QFETCH(QString, code);
    QFETCH(QString, bekannte);
    QFETCH(QString, erwartet);
    if (!bekannte.isEmpty()) {
        m_server.setKonfiguration(BestellTest::konfiguration(
            QStringLiteral(R"(<tecdoc_katalog show="T" einspeiserids="30,10">)"
                           R"(<fahrzeugsuche name="Golf" kennzeichen="B-AB 1" tecdocfahrzeugid="P:5001"/>)"
                           R"(</tecdoc_katalog>)"),
            QString::fromUtf8(kKatalogVerhalten), QString::fromUtf8(kKatalogTecDoc)));
    }
    QVERIFY(zeigeAngemeldet());
    QPointer<DlgTecDocKatalog> katalog = PelmoraKordo::getTecDocKatalog(m_fenster.get(), 0, reiter());
    QVERIFY(katalog);
    QVERIFY(hatTastatur(katalog));
    XTastatur tastatur;
    Fensterfolge folge;
    // A window his keys left open is closed, with its name, instead of
    // keeping the test in its loop.
    folge.setSpaetestens(15000);
    const auto escape = [&tastatur]() { drueckeTaste(tastatur, QStringLiteral("Escape")); };
    if (bekannte == QLatin1String("Escape")) {
        folge.schritt("DlgTecDocFahrzeugSuchenAuswahl", escape);
    } else {
        if (!bekannte.isEmpty()) {
            folge.schritt("DlgTecDocFahrzeugSuchenAuswahl", [&tastatur, bekannte]() {
                auto *knopf = QApplication::activeModalWidget()->findChild<QAbstractButton *>(bekannte);
                tastatur.klicke(knopf->mapToGlobal(knopf->rect().center()));
            });
        }
        if (code.isEmpty()) {
            folge.schritt("TzInputDialog", escape);
            folge.schritt("DlgTecDocFahrzeugAuswahl", escape);
        } else {
            folge.schritt("TzInputDialog", [&tastatur, code]() { tastatur.tippe(code + QLatin1Char('\r'), 40); });
        }
    }
    QStringList erwartetFenster;
    if (!bekannte.isEmpty())
        erwartetFenster << QStringLiteral("DlgTecDocFahrzeugSuchenAuswahl");
    if (bekannte != QLatin1String("Escape"))
        erwartetFenster << QStringLiteral("TzInputDialog");
    if (bekannte != QLatin1String("Escape") && code.isEmpty())
        erwartetFenster << QStringLiteral("DlgTecDocFahrzeugAuswahl");
    // Every window that came up for the clerk, in turn (not the busy popup
    // or the window of a wait); one more than he expects is closed, so that
    // the test goes on.
    QStringList fenster;
    QTimer wache;
    wache.setInterval(5);
    connect(&wache, &QTimer::timeout, this, [&fenster, &erwartetFenster]() {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const QString name = modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
        if (!modal || QStringList{"TzBlockDialog", "TzProgressDialog", "TzWarteDialog"}.contains(name))
            return;
        if (fenster.isEmpty() || fenster.constLast() != name)
            fenster << name;
        if (fenster.size() > erwartetFenster.size())
            modal->reject();
    });
    wache.start();
    drueckeTaste(tastatur, QStringLiteral("F2"));
    XTASTEN_TRY_VERIFY((folge.isFertig() && !QApplication::activeModalWidget()) || !folge.liegengeblieben.isEmpty(),
                       40000);
    wache.stop();
    QCOMPARE(folge.liegengeblieben, QStringList());
    QCOMPARE(fenster.join(QLatin1Char('|')), erwartetFenster.join(QLatin1Char('|')));
    QVERIFY(tastatur.warteBisAngekommen());
    QCOMPARE(katalog->getFahrzeug().isValid(), !code.isEmpty());
    // He types once a window of the program has the keyboard again.
    XTASTEN_TRY_VERIFY(QGuiApplication::focusWindow() != nullptr, 10000);
    tastatur.tippe(QStringLiteral("f"), 40);
    QVERIFY(tastatur.warteBisAngekommen());
    QCOMPARE(nummernfeld()->text(), QString());
    QCOMPARE(suchen(), QStringList());
    QVERIFY(hatTastatur(katalog));
    XTASTEN_TRY_COMPARE(fokusText(katalog), erwartet, 10000);
    QCOMPARE(m_boxen.size(), 0);
}

void TestPelmoraKordoXTasten::scanWhileAWindowStands_data()
{
    // The window: the order dialog (F12 on a basket with a line), or the
    // catalogue's choice of the customer's known vehicles (F2).
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("order dialog, idle") << QStringLiteral("DlgKordoBestellen") << false;
    QTest::newRow("order dialog, busy") << QStringLiteral("DlgKordoBestellen") << true;
    QTest::newRow("known vehicles, idle") << QStringLiteral("DlgTecDocFahrzeugSuchenAuswahl") << false;
    QTest::newRow("known vehicles, busy") << QStringLiteral("DlgTecDocFahrzeugSuchenAuswahl") << true;
}

// A code is scanned while a window stands before the clerk: it types nothing
// into the window and moves nothing there, and answers nothing (no order is
// sent, no vehicle chosen). He leaves the window with Escape, in one press;
// then the code goes where he scans: looked up in the basket behind the
// order dialog, searched in the catalogue's own number field behind its
// window.
void TestPelmoraKordoXTasten::scanWhileAWindowStands()
{
    QFETCH(QString, fenster);
    QFETCH(bool, ausgelastet);
    const bool katalogFenster = fenster != QLatin1String("DlgKordoBestellen");
    const QString code = katalogFenster ? QStringLiteral("OC%1").arg(ausgelastet ? 81 : 82) : QStringLiteral("C30005");
    if (katalogFenster) {
        m_server.setKonfiguration(BestellTest::konfiguration(
            QStringLiteral(R"(<tecdoc_katalog show="T" einspeiserids="30,10">)"
                           R"(<fahrzeugsuche name="Golf" kennzeichen="B-AB 1" tecdocfahrzeugid="P:5001"/>)"
                           R"(<fahrzeugsuche name="Polo" kennzeichen="B-AB 2" tecdocfahrzeugid="P:5002"/>)"
                           R"(</tecdoc_katalog>)"),
            QString::fromUtf8(kKatalogVerhalten), QString::fromUtf8(kKatalogTecDoc)));
    }
    QVERIFY(zeigeAngemeldet());
    QPointer<DlgTecDocKatalog> katalog;
    QLineEdit *katalogFeld = nullptr;
    if (katalogFenster) {
        katalog = PelmoraKordo::getTecDocKatalog(m_fenster.get(), 0, reiter());
        QVERIFY(katalog && hatTastatur(katalog));
        katalogFeld = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->lineEdit();
        QTRY_VERIFY(katalogFeld->hasFocus());
    } else {
        reiter()->anfrageArtikel(QStringLiteral("OC90"), 1, QString(), Menge(1.0));
        QCOMPARE(reiter()->getWarenkorb().getAnzahl(), 1);
        nummernfeld()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(nummernfeld()->hasFocus());
    }
    auto *vorauseingabe = (katalogFenster ? static_cast<QObject *>(katalog.data()) : reiter())
                              ->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    // What is looked up from now on.
    const int vorher = suchen().size() + katalogSuchen().size();
    XTastatur tastatur;
    ScanVorFenster sachbearbeiter(tastatur, code, ausgelastet,
                                  [vorauseingabe]() { return vorauseingabe->hatEingabe(); },
                                  [&]() { return (suchen() + katalogSuchen()).mid(vorher); });
    drueckeTaste(tastatur, katalogFenster ? QStringLiteral("F2") : QStringLiteral("F12"));
    QVERIFY(QTest::qWaitFor([&sachbearbeiter]() { return sachbearbeiter.isFertig(); }, 20000));
    QCOMPARE(sachbearbeiter.fenster, fenster);
    QVERIFY2(sachbearbeiter.standNachScan, "the scan answered the window");
    QCOMPARE(sachbearbeiter.nachScan, sachbearbeiter.vorher);
    QCOMPARE(sachbearbeiter.gesuchtNachScan, QStringList());
    QVERIFY(sachbearbeiter.verlassen);
    QCOMPARE(sachbearbeiter.danach, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(tastatur.isFertig() && !QApplication::activeModalWidget() && !vorauseingabe->isOffen(),
                             10000);
    if (katalogFenster) {
        QTRY_COMPARE(katalogSuchen(), QStringList{code});
        QVERIFY(!katalog->getFahrzeug().isValid());
        QCOMPARE(suchen(), QStringList());
        QCOMPARE(katalogFeld->text().toUpper(), code);
    } else {
        // Looked up in the basket (this server's articles all share one id:
        // the duplicate question, answered by the test, keeps one line).
        QTRY_COMPARE(suchen(), (QStringList{"OC90", code}));
        QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 0);
    }
}

void TestPelmoraKordoXTasten::keysTypedRightAfterF12_data()
{
    QTest::addColumn<int>("takt"); // ms a key
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("40 ms, idle") << 40 << false;
    QTest::newRow("100 ms, busy") << 100 << true;
}

// The clerk sends the basket with F12 and types the orderer's name at once,
// as he does every day, while the order dialog opens and the hint of the
// delivery kind it opens with comes up by itself: the name lands in the
// dialog's first field, whole, and the box stays until he has read it and
// answers it with his own Enter.
void TestPelmoraKordoXTasten::keysTypedRightAfterF12()
{
    QFETCH(int, takt);
    QFETCH(bool, ausgelastet);
    // "Tour", with its hint, is the kind the dialog opens with.
    for (int art = 0; art < 8; ++art)
        KordoSettings::instance()->setLetzteZustellgebuehr(art & 1, art & 2, art & 4, 5);
    QVERIFY(zeigeAngemeldet());
    reiter()->anfrageArtikel(QStringLiteral("OC90"), 1, QString(), Menge(1.0));
    QCOMPARE(reiter()->getWarenkorb().getAnzahl(), 1);
    nummernfeld()->setFocus(Qt::OtherFocusReason);
    XTASTEN_TRY_VERIFY(nummernfeld()->hasFocus(), 10000);
    // The boxes show as the clerk sees them.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());

    // What the windows show once his keys are in, and after his Enter.
    const auto name = []() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits("DlgKordoBestellen")) {
                auto *besteller = w->findChild<QComboBox *>(QStringLiteral("Combo_besteller"));
                return besteller ? besteller->currentText() : QStringLiteral("(no Combo_besteller)");
            }
        }
        return QStringLiteral("(no order dialog)");
    };
    QString boxBeiNamen;
    QString namenBeiBox;
    QString namenDanach;
    XTastatur tastatur;
    // The clerk acts in each window once it is up and has the keyboard, never
    // before: a watch that went by his keys alone could run while the program
    // was still opening the dialog, find no box and leave the one that came
    // later to nobody (the test waited until its time ran out). A window no
    // step answers is closed after 30 s, with its name.
    Fensterfolge folge;
    folge.setSpaetestens(30000);
    bool boxBlieb = false;
    folge.schritt("QMessageBox", [&]() {
        const QPointer<QMessageBox> box = static_cast<QMessageBox *>(QApplication::activeModalWidget());
        boxBeiNamen = box->text();
        (void)tastatur.warteBisAngekommen(20000);
        namenBeiBox = name();
        // None of his keys answered it.
        boxBlieb = box && box->isVisible();
        // He reads the box before he answers it.
        tastatur.drueckeNebenher({{QStringLiteral("Return"), true, 800}, {QStringLiteral("Return"), false}});
    });
    folge.schritt("DlgKordoBestellen", [&]() {
        namenDanach = name();
        static_cast<QDialog *>(QApplication::activeModalWidget())->reject();
    });
    RechnerLast last(ausgelastet);
    drueckeTaste(tastatur, QStringLiteral("F12"));
    // A person types capitals with Shift.
    tastatur.setMitUmschalt(true);
    tastatur.tippe(QStringLiteral("Eva Gross"), takt);
    QVERIFY(XTastatur::warte(QStringLiteral("the order dialog, its hint answered, to close"),
                             [&folge]() {
                                 return (folge.isFertig() && !QApplication::activeModalWidget())
                                     || !folge.liegengeblieben.isEmpty();
                             },
                             60000));
    QCOMPARE(folge.liegengeblieben, QStringList());
    XTASTEN_TRY_VERIFY(!QApplication::activeModalWidget(), 10000);
    QCOMPARE(boxBeiNamen, QStringLiteral("Lieferung nur werktags"));
    QCOMPARE(namenBeiBox, QStringLiteral("Eva Gross"));
    QVERIFY(boxBlieb);
    QCOMPARE(namenDanach, QStringLiteral("Eva Gross"));
    // Nothing was sent, and the basket keeps its line.
    QCOMPARE(m_server.empfangen(QStringLiteral("createauftrag")).size(), 0);
    QCOMPARE(reiter()->getWarenkorb().getAnzahl(), 1);
}

void TestPelmoraKordoXTasten::drueckeAltK(XTastatur &tastatur, int pauseMs)
{
    tastatur.druecke({ { QStringLiteral("Alt_L"), true, pauseMs }, { QStringLiteral("k"), true },
                       { QStringLiteral("k"), false }, { QStringLiteral("Alt_L"), false } });
}

void TestPelmoraKordoXTasten::gibEin(XTastatur &tastatur, const QString &eingabe, const QString &code)
{
    if (eingabe == QLatin1String("person"))
        tastatur.tippe(code, 120);
    else
        tastatur.scanne({ code }, 2, 0);
}

bool TestPelmoraKordoXTasten::oeffneMitAltK(XTastatur &tastatur, QPointer<DlgTecDocKatalog> &katalog)
{
    drueckeAltK(tastatur);
    if (!XTastatur::warte(QStringLiteral("the catalogue after Alt+K"),
                          [this]() {
                              return PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1)
                                  && PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1)->isVisible();
                          },
                          10000))
        return false;
    katalog = PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1);
    if (!hatTastatur(katalog))
        return false;
    QLineEdit *feld = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->lineEdit();
    return XTastatur::warte(QStringLiteral("the keyboard in the catalogue's number field"),
                            [feld]() { return feld->hasFocus(); }, 10000);
}

QString TestPelmoraKordoXTasten::neuerCode(const QString &anfang)
{
    static int zaehler = 0;
    return anfang + QString::number(++zaehler);
}

void TestPelmoraKordoXTasten::pruefeImKatalog(const QString &eingabe, const QString &code,
                                              const QStringList &katalogVorher, const QStringList &korbVorher)
{
    QPointer<DlgTecDocKatalog> katalog = PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1);
    QVERIFY(katalog && katalog->isVisible());
    auto *feld = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->lineEdit();
    const auto stand = [&]() {
        const QWidget *fokus = QApplication::focusWidget();
        return QStringLiteral("catalogue searched %1, its field \"%2\", basket searched %3, its field \"%4\", "
                              "keyboard on %5")
            .arg(katalogSuchen().join(QLatin1Char('/')), feld->text(), suchen().join(QLatin1Char('/')),
                 nummernfeld()->text(),
                 fokus ? fokus->objectName() + QLatin1Char(' ') + QString::fromLatin1(fokus->metaObject()->className())
                       : QStringLiteral("none"));
    };
    if (eingabe == QLatin1String("person")) {
        // Typed without Shift, as a scanner types: the letters come small.
        QVERIFY2(XTastatur::warte(code + QStringLiteral(" in the catalogue's field"),
                                  [&]() { return feld->text().toUpper() == code; }, 10000),
                 qPrintable(stand()));
        QCOMPARE(katalogSuchen(), katalogVorher);
    } else {
        QVERIFY2(XTastatur::warte(code + QStringLiteral(" searched in the catalogue"),
                                  [&]() { return katalogSuchen() == katalogVorher + QStringList{ code }; },
                                  10000),
                 qPrintable(stand()));
        QCOMPARE(feld->text().toUpper(), code);
    }
    QVERIFY2(feld->hasFocus(), qPrintable(stand()));
    QVERIFY(katalog->isVisible());
    QCOMPARE(nummernfeld()->text(), QString());
    QCOMPARE(suchen(), korbVorher);
    QCOMPARE(m_boxen.size(), 0);
}

void TestPelmoraKordoXTasten::catalogueShownAgainTakesTheKeys_data()
{
    // How the clerk closed the catalogue: a click on "Schließen", Escape.
    QTest::addColumn<QString>("schliessen");
    // He types once he sees it again, or right after his Alt+K, while it
    // opens.
    QTest::addColumn<bool>("sofort");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("ausgelastet");
    // Before he closed it, the catalogue put an article into the basket
    // ("Artikel in Warenkorb legen").
    QTest::addColumn<bool>("verkauft");
    QTest::newRow("Schließen, a person, idle") << "But_schliessen" << false << "person" << false << false;
    QTest::newRow("Schließen, a scan, busy") << "But_schliessen" << false << "scanner" << true << false;
    QTest::newRow("Schließen, a person at once, busy") << "But_schliessen" << true << "person" << true << false;
    QTest::newRow("Escape, a person at once, idle") << "Escape" << true << "person" << false << false;
    QTest::newRow("Escape, a person, busy") << "Escape" << false << "person" << true << false;
    QTest::newRow("after a sale, Escape, a scan, idle") << "Escape" << false << "scanner" << false << true;
    QTest::newRow("after a sale, Schließen, a scan, busy") << "But_schliessen" << false << "scanner" << true << true;
    QTest::newRow("after a sale, Escape, a person at once, busy") << "Escape" << true << "person" << true << true;
}

// The clerk opens the catalogue with Alt+K, searches a code there, closes
// it and opens it again with Alt+K: the window is the same, shown again,
// and the keyboard is in its number field, the code it holds marked. What he
// types or scans there, once he sees it or right after his Alt+K while it
// opens, goes into that field and replaces the code; nothing goes into the
// basket behind it. (Shown again, the keyboard stayed on "Schließen": his
// letters went nowhere, and a space closed the window; typed at once, they
// went into the basket.)
void TestPelmoraKordoXTasten::catalogueShownAgainTakesTheKeys()
{
    QFETCH(QString, schliessen);
    QFETCH(bool, sofort);
    QFETCH(QString, eingabe);
    QFETCH(bool, ausgelastet);
    QFETCH(bool, verkauft);
    QVERIFY(zeigeAngemeldet());
    XTastatur tastatur;
    QPointer<DlgTecDocKatalog> katalog;
    QVERIFY(oeffneMitAltK(tastatur, katalog));
    const QString erster = neuerCode(QStringLiteral("OC90"));
    tastatur.scanne({ erster }, 2, 0);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(katalogSuchen(), QStringList{ erster }, 10000);
    XTASTEN_TRY_VERIFY(katalog->getBusyZaehler() == 0 && !QApplication::activeModalWidget(), 10000);
    QStringList korb;
    if (verkauft) {
        // The card's button put A5004 into the basket, and kept the
        // catalogue's keyboard.
        QJsonObject json;
        json.insert(QStringLiteral("articleNumber"), QStringLiteral("A5004"));
        TecDocArtikelWrapper artikel(new TecDocArtikel(5004, json, nullptr));
        artikel->getArtikelInfo()->setPelmoraArtikelId(5004);
        auto *karte = new QPushButton(QStringLiteral("Artikel in Warenkorb legen"), katalog);
        karte->show();
        karte->setFocus(Qt::OtherFocusReason);
        QObject::connect(karte, &QPushButton::clicked, katalog, [katalog, artikel]() {
            emit katalog->wantVerkauf(artikel, TecDocFahrzeug(QJsonObject()), 0);
        });
        tastatur.klicke(karte->mapToGlobal(karte->rect().center()));
        XTASTEN_TRY_COMPARE(reiter()->getWarenkorb().getAnzahl(), 1, 10000);
        XTASTEN_TRY_VERIFY(!QApplication::activeModalWidget() && hatTastatur(katalog), 10000);
        korb = suchen();
        // The card goes with the search that showed it.
        delete karte;
    }
    auto *knopf = katalog->findChild<QAbstractButton *>(schliessen);
    if (knopf)
        tastatur.klicke(knopf->mapToGlobal(knopf->rect().center()));
    else
        drueckeTaste(tastatur, schliessen);
    XTASTEN_TRY_VERIFY(!katalog->isVisible(), 10000);
    QVERIFY(hatTastatur(m_fenster.get()));
    {
        RechnerLast last(ausgelastet);
        drueckeAltK(tastatur);
        if (!sofort) {
            XTASTEN_TRY_VERIFY(katalog->isVisible(), 10000);
            QVERIFY(hatTastatur(katalog));
        }
        const QString code = neuerCode(eingabe == QLatin1String("person") ? QStringLiteral("QQ")
                                                                           : QStringLiteral("OC94"));
        gibEin(tastatur, eingabe, code);
        QVERIFY(tastatur.warteBisAngekommen());
        QCOMPARE(PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1), katalog.data());
        pruefeImKatalog(eingabe, code, { erster }, korb);
    }
}

void TestPelmoraKordoXTasten::keysForTheCatalogueAfterAQuestionOfTheBasket_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("ausgelastet");
    // How late the server answers the sale: at once, or late enough for
    // the window of the wait to come before the question.
    QTest::addColumn<int>("antwortNach");
    // The question: LA100's price tiers, or the duplicate question for an
    // article the basket holds already; and the clerk's key that leaves it.
    QTest::addColumn<QString>("frage");
    QTest::addColumn<QString>("antwort");
    QTest::newRow("a person, idle") << "person" << false << 0 << "staffel" << "Escape";
    QTest::newRow("a scan, busy") << "scanner" << true << 0 << "staffel" << "Escape";
    QTest::newRow("a person, window of the wait first, busy") << "person" << true << 1500 << "staffel" << "Escape";
    QTest::newRow("tiers, Enter, a person, idle") << "person" << false << 0 << "staffel" << "Return";
    QTest::newRow("tiers, Enter, a scan, busy") << "scanner" << true << 0 << "staffel" << "Return";
    QTest::newRow("duplicate, Escape, a person, idle") << "person" << false << 0 << "doppelt" << "Escape";
    QTest::newRow("duplicate, Enter, a scan, busy") << "scanner" << true << 0 << "doppelt" << "Return";
    QTest::newRow("duplicate, Enter, a person, busy") << "person" << true << 0 << "doppelt" << "Return";
}

// With the catalogue open, an article it sells into the basket has price
// tiers, and the basket asks for one, or the basket holds the article
// already and asks whether to take it again; the clerk leaves the question
// with Escape or answers it with Enter. The catalogue stands before him
// again, and what he types or scans next goes into its number field, not
// into the basket under it, which the keyboard went to before.
void TestPelmoraKordoXTasten::keysForTheCatalogueAfterAQuestionOfTheBasket()
{
    QFETCH(QString, eingabe);
    QFETCH(bool, ausgelastet);
    QFETCH(int, antwortNach);
    QFETCH(QString, frage);
    QFETCH(QString, antwort);
    const bool doppelt = frage == QLatin1String("doppelt");
    const bool preiseVorher = KordoSettings::instance()->isVerkaufspreiseAnzeigen();
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    const auto preiseZurueck =
        qScopeGuard([preiseVorher]() { KordoSettings::instance()->setVerkaufspreiseAnzeigen(preiseVorher); });
    // LA100 (id 5003) has three tiers.
    m_server.weitere = [antwortNach](const TestPelmoraServer::Empfang &empfang) {
        if (empfang.requestKey != QLatin1String("artikelanfrage"))
            return Antwort::mitInhalt(QString());
        QString antwort = WarenkorbTest::artikelAntwort(WarenkorbTest::artikelAnfrage(empfang.inhalt));
        antwort.replace(QStringLiteral("id=\"5003\" typ=\"artikel\" artikelnummer=\"A5003\""),
                        QStringLiteral("id=\"5003\" typ=\"artikel\" artikelnummer=\"LA100\""));
        if (antwort.contains(QStringLiteral("artikelnummer=\"LA100\"")))
            antwort.replace(QStringLiteral("<staffel menge=\"1\" nettopreis=\"10,00\" bruttopreis=\"11,90\"/>"),
                            QStringLiteral("<staffel menge=\"1\" nettopreis=\"10,00\" bruttopreis=\"11,90\"/>"
                                           "<staffel menge=\"10\" nettopreis=\"8,00\" bruttopreis=\"9,52\"/>"
                                           "<staffel menge=\"50\" nettopreis=\"6,00\" bruttopreis=\"7,14\"/>"));
        Antwort ergebnis = Antwort::mitInhalt(antwort);
        if (antwort.contains(QStringLiteral("artikelnummer=\"LA100\"")))
            ergebnis.verzoegerungMs = antwortNach;
        return ergebnis;
    };
    QVERIFY(zeigeAngemeldet());
    XTastatur tastatur;
    QPointer<DlgTecDocKatalog> katalog;
    QVERIFY(oeffneMitAltK(tastatur, katalog));
    // The catalogue sells LA100 (or A5004, without tiers) into the basket,
    // as its card's button does.
    const int id = doppelt ? 5004 : 5003;
    QJsonObject json;
    json.insert(QStringLiteral("articleNumber"), doppelt ? QStringLiteral("A5004") : QStringLiteral("LA100"));
    TecDocArtikelWrapper artikel(new TecDocArtikel(id, json, nullptr));
    artikel->getArtikelInfo()->setPelmoraArtikelId(id);
    const auto verkaufe = [katalog, artikel]() {
        QTimer::singleShot(0, katalog, [katalog, artikel]() {
            emit katalog->wantVerkauf(artikel, TecDocFahrzeug(QJsonObject()), 0);
        });
    };
    if (doppelt) {
        // Sold once already: the basket holds it.
        verkaufe();
        XTASTEN_TRY_COMPARE(reiter()->getWarenkorb().getAnzahl(), 1, 10000);
        XTASTEN_TRY_VERIFY(!QApplication::activeModalWidget() && hatTastatur(katalog), 10000);
    }
    // The question shows as the clerk sees it.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    // He answers the question once it has the keyboard; one left open is
    // closed, with its name, instead of keeping the test in its loop.
    Fensterfolge folge;
    folge.setSpaetestens(15000);
    folge.schritt(doppelt ? "QMessageBox" : "DlgKordoStaffelInfo",
                  [&tastatur, antwort]() { drueckeTaste(tastatur, antwort); });
    verkaufe();
    XTASTEN_TRY_VERIFY((folge.isFertig() && !QApplication::activeModalWidget()) || !folge.liegengeblieben.isEmpty(),
                       30000);
    QCOMPARE(folge.liegengeblieben, QStringList());
    // Escape at the tiers adds nothing; a tier chosen with Enter adds the
    // line; the duplicate question's Escape and Enter both raise the
    // quantity of the line there.
    const bool genommen = doppelt || antwort == QLatin1String("Return");
    XTASTEN_TRY_COMPARE(reiter()->getWarenkorb().getAnzahl(), genommen ? 1 : 0, 10000);
    // Each sale asked the server for the article, by its id.
    const QStringList korb = suchen();
    QCOMPARE(korb.size(), doppelt ? 2 : 1);
    // He types once a window of the program has the keyboard again.
    XTASTEN_TRY_VERIFY(QGuiApplication::focusWindow() != nullptr, 10000);
    RechnerLast last(ausgelastet);
    const QString code = neuerCode(eingabe == QLatin1String("person") ? QStringLiteral("QQ") : QStringLiteral("OC92"));
    gibEin(tastatur, eingabe, code);
    QVERIFY(tastatur.warteBisAngekommen());
    pruefeImKatalog(eingabe, code, {}, korb);
}

void TestPelmoraKordoXTasten::keysTypedAsAnAskedForWindowOpens_data()
{
    // How the clerk asks for the window: a menu entry chosen with its letter
    // or with a click ("Verhalten…", whose customer password comes first;
    // "Neuer Warenkorb", which asks for the basket's name), or the
    // catalogue opened with Alt+K for the first time.
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("eintrag");
    // What types: a password manager at 12 ms a key with its Enter, a fast
    // typist at 20 ms, a person at 100 ms a key with his Enter, a scanner.
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("ausgelastet");
    // How long after the key or click that chose the entry the first key
    // comes: at once (the menu still closes), or 150 ms later (a password
    // manager started with a key of its own after the entry's letter).
    QTest::addColumn<int>("nachMs");
    QTest::newRow("Verhalten by its letter, a password manager, idle")
        << "menuetaste" << "verhalten" << "passwortmanager" << false << 150;
    QTest::newRow("Verhalten by its letter, a password manager, busy")
        << "menuetaste" << "verhalten" << "passwortmanager" << true << 150;
    QTest::newRow("Verhalten by a click, a password manager, idle")
        << "menueklick" << "verhalten" << "passwortmanager" << false << 150;
    QTest::newRow("Verhalten by a click, a password manager, busy")
        << "menueklick" << "verhalten" << "passwortmanager" << true << 150;
    QTest::newRow("Verhalten by a click, a person, busy") << "menueklick" << "verhalten" << "person" << true << 150;
    QTest::newRow("Verhalten by a click, a password manager at once, idle")
        << "menueklick" << "verhalten" << "passwortmanager" << false << 0;
    QTest::newRow("Verhalten by a click, a password manager at once, busy")
        << "menueklick" << "verhalten" << "passwortmanager" << true << 0;
    QTest::newRow("Verhalten by a click, a fast typist at once, busy")
        << "menueklick" << "verhalten" << "schnell" << true << 0;
    QTest::newRow("new basket by a click, a fast typist at once, idle")
        << "menueklick" << "warenkorb" << "schnell" << false << 0;
    QTest::newRow("new basket by its letter, a password manager, busy")
        << "menuetaste" << "warenkorb" << "passwortmanager" << true << 150;
    // Typed right after the entry's letter, while the menu still holds it:
    // a password manager the clerk starts with a key of his own within a
    // tenth of a second, a person whose first key rolls over the letter.
    QTest::newRow("Verhalten by its letter, a password manager 40 ms after, idle")
        << "menuetaste" << "verhalten" << "passwortmanager" << false << 40;
    QTest::newRow("Verhalten by its letter, a password manager 40 ms after, busy")
        << "menuetaste" << "verhalten" << "passwortmanager" << true << 40;
    QTest::newRow("Verhalten by its letter, a password manager 80 ms after, busy")
        << "menuetaste" << "verhalten" << "passwortmanager" << true << 80;
    QTest::newRow("Verhalten by its letter, a fast typist 50 ms after, busy")
        << "menuetaste" << "verhalten" << "schnell" << true << 50;
    QTest::newRow("Verhalten by its letter, a person at once, busy")
        << "menuetaste" << "verhalten" << "person" << true << 0;
    QTest::newRow("new basket by its letter, a fast typist 50 ms after, busy")
        << "menuetaste" << "warenkorb" << "schnell" << true << 50;

    QTest::newRow("Alt+K the first time, a scan, idle") << "altk" << "" << "scanner" << false << 0;
    QTest::newRow("Alt+K the first time, a person, busy") << "altk" << "" << "person" << true << 0;
}

// The clerk asks for a window and types on at once, while it opens: after
// "Verhalten…" the customer password, which a password manager types at
// 12 ms a key with its Enter; after "Neuer Warenkorb" the basket's name;
// after Alt+K a code. What he typed lands in the window's first field,
// whole, and its Enter acts there: the password opens the settings, the
// name makes the basket; nothing reaches the basket's number field under
// it, and no article is looked up. (The password's keys went into
// "Referenznummer", shown in clear text and sent to the server as a look-up,
// and the code's into the basket. Typed while the menu still closed, the
// keys reached the menu, and the window that came took none of them; where
// the entry's letter had waited at the menu, the first key after it was
// lost, or went into the basket, and the name came without its first
// letter.)
void TestPelmoraKordoXTasten::keysTypedAsAnAskedForWindowOpens()
{
    QFETCH(QString, weg);
    QFETCH(QString, eintrag);
    QFETCH(QString, eingabe);
    QFETCH(bool, ausgelastet);
    QFETCH(int, nachMs);
    const bool korb = eintrag == QLatin1String("warenkorb");
    QVERIFY(zeigeAngemeldet());
    const QString passwort = KordoSettings::instance()->getAktuellesProfil().passwort;
    QVERIFY(!passwort.isEmpty());
    // The new basket's name, which replaces the one the window offers.
    const QString korbName = QStringLiteral("Lager Nord");
    const int reiterVorher = m_fenster->getWarenkorbReiter().size();
    // What the password field held as its window went.
    QString gehalten = QStringLiteral("(the password was not asked)");
    bool einstellungen = false;
    struct Beim : QObject
    {
        std::function<void(QObject *)> weg;
        bool eventFilter(QObject *objekt, QEvent *event) override
        {
            if (event->type() == QEvent::Hide && !event->spontaneous())
                weg(objekt);
            return false;
        }
    } beim;
    beim.weg = [&](QObject *objekt) {
        if (auto *dialog = qobject_cast<QInputDialog *>(objekt); dialog && !korb)
            gehalten = dialog->textValue();
        else if (qobject_cast<DlgKordoVerhalten *>(objekt))
            einstellungen = true;
    };
    qApp->installEventFilter(&beim);
    const auto ohne = qScopeGuard([&beim]() { qApp->removeEventFilter(&beim); });
    XTastatur tastatur;
    Fensterfolge folge;
    folge.setSpaetestens(30000);
    if (weg != QLatin1String("altk") && !korb)
        folge.schritt("DlgKordoVerhalten", []() { static_cast<QDialog *>(QApplication::activeModalWidget())->reject(); });
    auto *leiste = m_fenster->menuBar();
    auto *menue = m_fenster->findChild<QMenu *>(korb ? QStringLiteral("menu_warenkorb") : QStringLiteral("menu_pelmora"));
    auto *verhalten = m_fenster->findChild<QAction *>(korb ? QStringLiteral("action_neuer_warenkorb")
                                                             : QStringLiteral("action_verhalten"));
    QVERIFY(leiste && menue && verhalten);
    const QString code = neuerCode(eingabe == QLatin1String("person") ? QStringLiteral("QQ") : QStringLiteral("OC94"));
    RechnerLast last(ausgelastet);
    if (weg == QLatin1String("altk")) {
        QVERIFY(!PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1));
        drueckeAltK(tastatur);
        gibEin(tastatur, eingabe, code);
    } else {
        const QString menueTaste = korb ? QStringLiteral("w") : QStringLiteral("p");
        if (weg == QLatin1String("menuetaste")) {
            tastatur.druecke({ { QStringLiteral("Alt_L"), true }, { menueTaste, true },
                               { menueTaste, false }, { QStringLiteral("Alt_L"), false } });
        } else {
            tastatur.klicke(leiste->mapToGlobal(leiste->actionGeometry(menue->menuAction()).center()));
        }
        XTASTEN_TRY_VERIFY(menue->isVisible() && QApplication::activePopupWidget() == menue, 10000);
        // A person types capitals with Shift, and so does a password manager,
        // which he starts with a key of his own once he has chosen the entry.
        // The entry's letter and what follows go from one thread, paced by
        // the X server alone.
        const int abstand = eingabe == QLatin1String("person") ? 100 : eingabe == QLatin1String("schnell") ? 20 : 12;
        const QString text = (korb ? korbName : passwort) + QLatin1Char('\n');
        if (weg == QLatin1String("menuetaste")) {
            tastatur.drueckeNebenher({ { korb ? QStringLiteral("n") : QStringLiteral("r"), true },
                                       { korb ? QStringLiteral("n") : QStringLiteral("r"), false } });
        } else {
            tastatur.klicke(menue->mapToGlobal(menue->actionGeometry(verhalten).center()));
        }
        tastatur.setMitUmschalt(true);
        tastatur.tippe(text, abstand, {}, nachMs);
    }
    QVERIFY(tastatur.warteBisAngekommen(20000));
    if (weg == QLatin1String("altk")) {
        XTASTEN_TRY_VERIFY(PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1), 10000);
        pruefeImKatalog(eingabe, code, {});
        return;
    }
    if (korb) {
        // The basket came with the name typed, and has the keyboard.
        XTASTEN_TRY_VERIFY(!QApplication::activeModalWidget()
                               && m_fenster->getWarenkorbReiter().size() == reiterVorher + 1,
                           20000);
        QStringList namen;
        for (const WidKordoArtikelAnfrage *anfrage : m_fenster->getWarenkorbReiter())
            namen << anfrage->getWarenkorbName();
        QVERIFY2(namen.contains(korbName), qPrintable(namen.join(QLatin1Char('|'))));
        QCOMPARE(m_boxen.size(), 0);
        QCOMPARE(nummernfeld()->text(), QString());
        QCOMPARE(suchen(), QStringList());
        return;
    }
    QVERIFY(XTastatur::warte(QStringLiteral("the settings opened and closed"),
                             [&]() {
                                 return (folge.isFertig() && !QApplication::activeModalWidget())
                                     || !folge.liegengeblieben.isEmpty();
                             },
                             60000));
    // A window left open was closed after its time (the password dialog
    // whose field missed keys or whose Enter went elsewhere).
    QVERIFY2(folge.liegengeblieben.isEmpty(),
             qPrintable(QStringLiteral("left open: %1; the password field held \"%2\"; the basket's field \"%3\"")
                            .arg(folge.liegengeblieben.join(QLatin1Char(',')), gehalten, nummernfeld()->text())
                        + XTastatur::stand()));
    QCOMPARE(gehalten, passwort);
    QVERIFY(einstellungen);
    QCOMPARE(m_boxen.size(), 0);
    // Nothing of it reached the basket, nor the server.
    QCOMPARE(nummernfeld()->text(), QString());
    QCOMPARE(suchen(), QStringList());
}

void TestPelmoraKordoXTasten::catalogueBehindTheMainWindowComesForward_data()
{
    // How the main window came before the catalogue: the clerk clicked into
    // its number field, or went to it with Alt+Tab (without a window
    // manager, the program's own raise and the X server's keyboard given to
    // it stand for it).
    QTest::addColumn<QString>("vorn");
    // Where the catalogue's keyboard stood: in its number field, or on the
    // widget after it (the clerk's Tab).
    QTest::addColumn<bool>("weitergetabt");
    // How he asks for the catalogue again: Alt+K, or "Warenkorb" clicked
    // in the menu bar and "Teilekatalog" chosen by its letter.
    QTest::addColumn<QString>("weg");
    QTest::addColumn<bool>("sofort");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("click, tabbed on, Alt+K, a person, idle")
        << "klick" << true << "altk" << false << "person" << false;
    QTest::newRow("click, Alt+K, a scan at once, busy") << "klick" << false << "altk" << true << "scanner" << true;
    QTest::newRow("Alt+Tab, tabbed on, Alt+K, a person, idle")
        << "alttab" << true << "altk" << false << "person" << false;
    QTest::newRow("Alt+Tab, tabbed on, Alt+K, a person at once, idle")
        << "alttab" << true << "altk" << true << "person" << false;
    QTest::newRow("click, tabbed on, menu, a person, idle") << "klick" << true << "menue" << false << "person" << false;
    QTest::newRow("Alt+Tab, tabbed on, menu, a person, busy") << "alttab" << true << "menue" << false << "person" << true;
    QTest::newRow("Alt+Tab, Alt+K, a scan at once, busy") << "alttab" << false << "altk" << true << "scanner" << true;
    // His first letter rolls over the entry's.
    QTest::newRow("click, menu, a person at once, busy") << "klick" << false << "menue" << true << "person" << true;
    QTest::newRow("Alt+Tab, tabbed on, menu, a person at once, idle")
        << "alttab" << true << "menue" << true << "person" << false;
}

// The catalogue is open; the clerk goes to the main window under it (a click
// into it, Alt+Tab) and asks for the catalogue again (Alt+K, the menu): it
// comes on top, the window manager's active window, with the keyboard in
// its number field, the code there marked. What he types or scans then, once
// he sees it or right after his Alt+K or the menu entry's letter, goes into
// that field, and a scan ended by Enter is searched there, once; nothing goes
// into the basket. (The catalogue stayed where it was, or came up with the
// keyboard wherever it had stood, and keys typed at once went into the
// basket's number field, also a letter typed right behind the menu entry's;
// a scan's Enter typed before the catalogue had the keyboard was dropped,
// its code left unsearched.)
void TestPelmoraKordoXTasten::catalogueBehindTheMainWindowComesForward()
{
    QFETCH(QString, vorn);
    QFETCH(bool, weitergetabt);
    QFETCH(QString, weg);
    QFETCH(bool, sofort);
    QFETCH(QString, eingabe);
    QFETCH(bool, ausgelastet);
    QVERIFY(zeigeAngemeldet());
    XTastatur tastatur;
    QPointer<DlgTecDocKatalog> katalog;
    QVERIFY(oeffneMitAltK(tastatur, katalog));
    auto *feld = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"))->lineEdit();
    const QString erster = neuerCode(QStringLiteral("OC90"));
    tastatur.scanne({ erster }, 2, 0);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(katalogSuchen(), QStringList{ erster }, 10000);
    XTASTEN_TRY_VERIFY(katalog->getBusyZaehler() == 0 && !QApplication::activeModalWidget(), 10000);
    QVERIFY(hatTastatur(katalog));
    if (weitergetabt) {
        drueckeTaste(tastatur, QStringLiteral("Tab"));
        QVERIFY(tastatur.warteBisAngekommen());
        XTASTEN_TRY_VERIFY(katalog->focusWidget() && katalog->focusWidget() != feld, 10000);
    }
    // The main window shows beside the catalogue, where he clicks. The
    // catalogue keeps its place for the next opening: it goes back to it.
    const QRect haupt = m_fenster->frameGeometry();
    const QPoint platz = katalog->pos();
    const auto zurueck = qScopeGuard([katalog, platz]() {
        if (katalog)
            katalog->move(platz);
    });
    katalog->move(haupt.left() + haupt.width() / 2, katalog->frameGeometry().top());
    const QPoint klick = nummernfeld()->mapToGlobal(nummernfeld()->rect().center());
    XTASTEN_TRY_VERIFY(!katalog->frameGeometry().contains(klick), 10000);
    if (vorn == QLatin1String("klick")) {
        tastatur.klicke(klick);
    } else if (qEnvironmentVariableIsSet("KORDO_TEST_FENSTERMANAGER")) {
        tastatur.druecke({ { QStringLiteral("Alt_L"), true, kBlick }, { QStringLiteral("Tab"), true, 20 },
                           { QStringLiteral("Tab"), false, 20 }, { QStringLiteral("Alt_L"), false, 20 } });
    } else {
        m_fenster->raise();
        XTastatur::gibTastatur(m_fenster->winId());
    }
    QVERIFY(hatTastatur(m_fenster.get()));
    XTASTEN_TRY_COMPARE(XTastatur::aktivesFenster(), static_cast<unsigned long>(m_fenster->winId()), 10000);
    const QStringList korb = suchen();
    QCOMPARE(korb, QStringList());
    {
        RechnerLast last(ausgelastet);
        if (weg == QLatin1String("altk")) {
            drueckeAltK(tastatur, kBlick);
        } else {
            auto *leiste = m_fenster->menuBar();
            auto *menue = m_fenster->findChild<QMenu *>(QStringLiteral("menu_warenkorb"));
            QVERIFY(leiste && menue);
            tastatur.klicke(leiste->mapToGlobal(leiste->actionGeometry(menue->menuAction()).center()));
            XTASTEN_TRY_VERIFY(menue->isVisible() && QApplication::activePopupWidget() == menue, 10000);
            tastatur.druecke({ { QStringLiteral("t"), true, kBlick }, { QStringLiteral("t"), false } });
        }
        const auto vorne = [this, &katalog]() {
            return katalog && XTastatur::aktivesFenster() == katalog->winId()
                && XTastatur::liegtUeber(katalog->winId(), m_fenster->winId());
        };
        if (!sofort) {
            QVERIFY(XTastatur::warte(QStringLiteral("the catalogue active on top"), vorne, 10000));
            QVERIFY(hatTastatur(katalog));
        }
        const QString code = neuerCode(eingabe == QLatin1String("person") ? QStringLiteral("QQ")
                                                                           : QStringLiteral("OC94"));
        // A person's first letter comes at his pace after the key before,
        // or, typed at once after the menu entry's letter, rolls over it.
        if (eingabe == QLatin1String("person"))
            tastatur.tippe(code, 120, {}, sofort && weg == QLatin1String("menue") ? 0 : 120);
        else
            gibEin(tastatur, eingabe, code);
        QVERIFY(tastatur.warteBisAngekommen());
        QCOMPARE(PelmoraKordo::getTecDocKatalog(m_fenster.get(), 1), katalog.data());
        // A scan typed before the catalogue had the keyboard is searched
        // there, once: the clerk asked for that window.
        pruefeImKatalog(eingabe, code, { erster }, korb);
        QVERIFY(XTastatur::warte(QStringLiteral("the catalogue active on top"), vorne, 10000));
    }
}

void TestPelmoraKordoXTasten::vehicleWindowShownAgainHasTheKeyboardInItsSearch_data()
{
    // How the clerk left the vehicle window the first time: from its list
    // of makers, which he had clicked into, with Escape; with a click on
    // "Abbrechen".
    QTest::addColumn<QString>("verlassen");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("from the makers' list, Escape, idle") << "Tab_hersteller_modelle" << false;
    QTest::newRow("Abbrechen, busy") << "But_abbrechen" << true;
}

// The catalogue's vehicle window is one for the whole run, hidden and shown
// again. The clerk opens it with F2 (leaving the code question with
// Escape), clicks into it and leaves it; opened again, the keyboard is in
// its search line, and what he types there filters the makers.
void TestPelmoraKordoXTasten::vehicleWindowShownAgainHasTheKeyboardInItsSearch()
{
    QFETCH(QString, verlassen);
    QFETCH(bool, ausgelastet);
    QVERIFY(zeigeAngemeldet());
    XTastatur tastatur;
    QPointer<DlgTecDocKatalog> katalog;
    QVERIFY(oeffneMitAltK(tastatur, katalog));
    Fensterfolge folge;
    folge.setSpaetestens(20000);
    const auto escape = [&tastatur]() { drueckeTaste(tastatur, QStringLiteral("Escape")); };
    // The first showing: he clicks into the window and leaves it.
    folge.schritt("TzInputDialog", escape);
    bool erstesMal = false;
    folge.schritt("DlgTecDocFahrzeugAuswahl", [&tastatur, verlassen, &erstesMal]() {
        erstesMal = true;
        QWidget *fenster = QApplication::activeModalWidget();
        auto *ziel = fenster->findChild<QWidget *>(verlassen);
        auto *liste = qobject_cast<QAbstractItemView *>(ziel);
        QWidget *flaeche = liste ? liste->viewport() : ziel;
        // A row of the list, or the button.
        const QPoint punkt = liste ? QPoint(flaeche->width() / 2, 8) : flaeche->rect().center();
        tastatur.klicke(flaeche->mapToGlobal(punkt));
        if (!liste)
            return;
        // Once the maker's vehicles are loaded and the window has the
        // keyboard again.
        (void)XTastatur::warte(QStringLiteral("the vehicle window after the click"),
                               [fenster, liste]() {
                                   return QApplication::activeModalWidget() == fenster && liste->hasFocus()
                                       && QGuiApplication::focusWindow() == fenster->windowHandle();
                               },
                               10000);
        drueckeTaste(tastatur, QStringLiteral("Escape"));
    });
    // Shown again: where the keyboard is, and what his letters do there.
    folge.schritt("TzInputDialog", escape);
    QString fokus = QStringLiteral("(not shown again)");
    QString suche;
    folge.schritt("DlgTecDocFahrzeugAuswahl", [&]() {
        QWidget *fenster = QApplication::activeModalWidget();
        fokus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
        auto *feld = fenster->findChild<QLineEdit *>(QStringLiteral("Lineed_suche"));
        {
            RechnerLast last(ausgelastet);
            tastatur.tippe(QStringLiteral("golf"), 120, {}, 120);
            (void)tastatur.warteBisAngekommen();
            (void)XTastatur::warte(QStringLiteral("golf in the vehicle search"),
                                   [feld]() { return feld->text() == QLatin1String("golf"); }, 10000);
        }
        suche = feld->text();
        escape();
    });
    for (int mal = 0; mal < 2; ++mal) {
        drueckeTaste(tastatur, QStringLiteral("F2"));
        XTASTEN_TRY_VERIFY((!QApplication::activeModalWidget() && (mal == 1 ? folge.isFertig() : erstesMal))
                               || !folge.liegengeblieben.isEmpty(),
                           40000);
        QVERIFY(hatTastatur(katalog));
    }
    QCOMPARE(folge.liegengeblieben, QStringList());
    QVERIFY(folge.isFertig());
    QCOMPARE(fokus, QStringLiteral("Lineed_suche"));
    QCOMPARE(suche, QStringLiteral("golf"));
    QVERIFY(!katalog->getFahrzeug().isValid());
    QCOMPARE(nummernfeld()->text(), QString());
    QCOMPARE(suchen(), QStringList());
    QCOMPARE(m_boxen.size(), 0);
}

QTEST_MAIN(TestPelmoraKordoXTasten)
#include "tst_pelmorakordoxtasten.moc"
