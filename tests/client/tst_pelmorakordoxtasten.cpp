#include "client/documents/dlgkordobestellen.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/support/fensterfolge.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/xtastatur.h"
#include "tests/tecdoc/widgets/baugruppentesthilfe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

using Antwort = TestPelmoraServer::Antwort;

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
    void keysAfterTheVehicleWindowCloses_data();
    void keysAfterTheVehicleWindowCloses();
    void keysTypedRightAfterF12_data();
    void keysTypedRightAfterF12();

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

void TestPelmoraKordoXTasten::keysAfterTheVehicleWindowCloses_data()
{
    // The code the clerk types into the vehicle search; empty: he leaves the
    // search and the vehicle window it opens with Escape.
    QTest::addColumn<QString>("code");
    // The customer's known vehicles are offered first; he leaves them with
    // Escape for a new search.
    QTest::addColumn<bool>("bekannte");
    // What the catalogue's focused widget shows after his "f": the number
    // field its text, the groups' tree the group it went to.
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("a code with one vehicle") << QStringLiteral("0603427") << false << QStringLiteral("Filter");
    QTest::newRow("Escape") << QString() << false << QStringLiteral("f");
    QTest::newRow("known vehicles, Escape") << QString() << true << QStringLiteral("f");
}

// In the catalogue the clerk chooses a vehicle (F2): by a code that finds
// one, or he leaves the search and the vehicle window with Escape. What he
// types next goes into the catalogue's widget that has the keyboard (the
// groups' tree of the vehicle found, else the number field), not into the
// basket behind it.
void TestPelmoraKordoXTasten::keysAfterTheVehicleWindowCloses()
{
    QFETCH(QString, code);
    QFETCH(bool, bekannte);
    QFETCH(QString, erwartet);
    if (bekannte) {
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
    if (bekannte)
        folge.schritt("DlgTecDocFahrzeugSuchenAuswahl", escape);
    if (code.isEmpty()) {
        folge.schritt("TzInputDialog", escape);
        folge.schritt("DlgTecDocFahrzeugAuswahl", escape);
    } else {
        folge.schritt("TzInputDialog", [&tastatur, code]() { tastatur.tippe(code + QLatin1Char('\r'), 40); });
    }
    drueckeTaste(tastatur, QStringLiteral("F2"));
    XTASTEN_TRY_VERIFY((folge.isFertig() && !QApplication::activeModalWidget()) || !folge.liegengeblieben.isEmpty(),
                       40000);
    QCOMPARE(folge.liegengeblieben, QStringList());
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

QTEST_MAIN(TestPelmoraKordoXTasten)
#include "tst_pelmorakordoxtasten.moc"
