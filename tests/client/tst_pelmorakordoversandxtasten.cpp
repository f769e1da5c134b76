#include "client/basket/dlgkordostaffelinfo.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/widkordowartezustand.h"
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/xtastatur.h"
#include "tests/support/fensterfolge.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

// A basket whose send is of unknown outcome, in the main window against the
// loopback ordering server, driven by a clerk through the X server: the
// order that send may have made is shown in "Wartezustand" while the
// question about it stands, and once the question (and the order dialog it
// may lead to) is over, the clerk's keys are in the basket again: F12 sends
// the basket, a code he types or scans is looked up there, none lands in the
// search of the pending documents. The same after the log-in that names the
// order such a send made.
namespace {

using Antwort = TestPelmoraServer::Antwort;
using AnfrageReiterTest::AnfrageServer;
using BestellTest::Form;
using WidgetEingabe::imNaechstenDialog;

// What the answer to the question after F12 is, and how its order dialog
// ends.
enum class Weg { NichtSenden, TrotzdemEscape, TrotzdemAbbrechen };

// Presses and releases the key (its X name) through the X server.
void drueckeTaste(XTastatur &tastatur, const QString &taste)
{
    tastatur.druecke({ { taste, true }, { taste, false } });
}

} // namespace

Q_DECLARE_METATYPE(Weg)

class TestPelmoraKordoVersandXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tastenNachDerFrage_data();
    void tastenNachDerFrage();
    void tastenNachDerAnmeldung_data();
    void tastenNachDerAnmeldung();
    void scanNachDemVersandWirdGesucht_data();
    void scanNachDemVersandWirdGesucht();
    void scanOhneTextfeldWirdGesucht_data();
    void scanOhneTextfeldWirdGesucht();
    void tastenNachDemSenden_data();
    void tastenNachDemSenden();
    void frageDesScansNachDemSenden_data();
    void frageDesScansNachDemSenden();

private:
    // The window logged in, shown and with the keyboard in its basket's
    // number field.
    bool zeigeAngemeldet();
    // The basket of two of N-11 and one of N-12 sent, the server making the
    // order and closing the connection before it answers.
    bool sendeOhneAntwort();
    WidKordoArtikelAnfrage *reiter() const { return m_fenster->getWarenkorbReiter().value(0); }
    QLineEdit *nummernfeld() const
    {
        return reiter() ? reiter()->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer")) : nullptr;
    }
    QTabWidget *reiterleiste() const { return m_fenster->findChild<QTabWidget *>(QStringLiteral("TabWid")); }
    WidKordoWartezustand *wartezustand() const
    {
        return m_fenster->findChild<WidKordoWartezustand *>(QStringLiteral("Wartezustand"));
    }
    // The basket sent through its order dialog (delivery and orderer
    // filled in); whether the dialog came.
    bool sende();
    // The basket of two of N-11 sent and the order made; the box that says
    // so calls beiErfolg as it comes.
    bool sendeMitErfolg(const std::function<void()> &beiErfolg);
    // The window logged in with two of N-11 in its basket, the keyboard in
    // its number field.
    bool zeigeKorb();
    // What shows a box as the clerk sees it (null where none can).
    static TzMeldung::BoxHook getBoxAnzeige();
    // From the order dialog on, the boxes show as the clerk sees them, each
    // noted in m_boxen: the dialog filled in as he does (delivery,
    // orderer); whether it has the keyboard then.
    bool fuelleAus(QDialog *dlg, const TzMeldung::BoxHook &anzeige);
    // The numbers the basket looked up since the mark.
    QStringList suchenSeit(int mark) const;
    // The clerk types a code into where the keyboard is, and then F12: the
    // code is looked up in the basket, F12 does what the basket's F12 does
    // (f12: checks it once the key was read), and nothing reaches the search
    // of the pending documents.
    void pruefeTastenImKorb(int verzoegerungMs, const std::function<void()> &f12);

    AnfrageServer m_server;
    KordoSitzung::Vorgaben m_vorgaben;
    std::unique_ptr<PelmoraKordo> m_fenster;
    // The orders the server made, as it lists them among the pending documents.
    QStringList m_angelegt;
    // While set, the server makes the order and closes the connection.
    bool m_ohneAntwort = false;
    // How long the server takes to answer an order, in ms.
    int m_auftragDauerMs = 0;
    QList<TzMeldung::Box> m_boxen;
    // The tab shown as each box came up.
    QList<QWidget *> m_reiterBeiBox;
    QList<int> m_antworten;
    // Called as the box of a send that went through comes.
    std::function<void()> m_beiErfolg;
};

void TestPelmoraKordoVersandXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    ReiterTest::initProgramm();
    QVERIFY(m_server.starte());
    m_vorgaben.anmeldungVerzoegerung = -1;
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    m_server.auftrag = [this](const TestPelmoraServer::Empfang &empfang) {
        const QString beleg = AnfrageReiterTest::angelegterAuftrag(5144 + m_angelegt.size(), empfang);
        m_angelegt << beleg;
        if (m_ohneAntwort) {
            Antwort antwort;
            antwort.schliessen = true;
            return antwort;
        }
        Antwort antwort = Antwort::mitInhalt(QStringLiteral("<belegliste>") + beleg + QStringLiteral("</belegliste>"));
        antwort.verzoegerungMs = m_auftragDauerMs;
        return antwort;
    };
    const AnfrageServer::AuftragsHandler artikel = m_server.weitere;
    m_server.weitere = [this, artikel](const TestPelmoraServer::Empfang &empfang) {
        if (empfang.requestKey == QLatin1String("beleganfrage"))
            return Antwort::mitInhalt(QStringLiteral("<belegliste>") + m_angelegt.join(QString())
                                      + QStringLiteral("</belegliste>"));
        return artikel(empfang);
    };
    // No wait window comes between the clerk and his keys.
    TzWarten::setAnzeigeVerzoegerung(60000);
}

void TestPelmoraKordoVersandXTasten::init()
{
    m_server.setzeZurueck(BestellTest::donnerstag());
    m_server.setKonfiguration(BestellTest::konfiguration(QStringLiteral(R"(<verkaufspreis show="T"/>)")));
    m_server.vergiss();
    m_angelegt.clear();
    m_ohneAntwort = false;
    m_auftragDauerMs = 0;
    BestellTest::vergissEingaben();
    // No basket, send record or document of this client's own from a row
    // before.
    WarenkorbTest::setzeStand({},
                              { "Warenkorb", "WarenkorbSicherung", "WarenkorbBesitzer", "WarenkorbVersand",
                                "Versandvermerk", "EigeneBelege" });
    m_boxen.clear();
    m_reiterBeiBox.clear();
    m_antworten.clear();
    m_beiErfolg = nullptr;
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        if (m_beiErfolg && box.text.contains(QStringLiteral("erfolgreich versendet")))
            std::exchange(m_beiErfolg, nullptr)();
        m_reiterBeiBox << (m_fenster ? reiterleiste()->currentWidget() : nullptr);
        const bool frage = box.buttons.size() > 1 && !box.buttons.at(1).isEmpty();
        return frage && !m_antworten.isEmpty() ? m_antworten.takeFirst() : box.escapeButton;
    });
}

void TestPelmoraKordoVersandXTasten::cleanup()
{
    m_fenster.reset();
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

QStringList TestPelmoraKordoVersandXTasten::suchenSeit(int mark) const
{
    QStringList liste;
    for (const PelmoraArtikelAnfrage &anfrage : m_server.artikelAnfragen.mid(mark)) {
        for (const int index : anfrage.getIndizes())
            liste << anfrage.getSuchmuster(index).toUpper();
    }
    return liste;
}

bool TestPelmoraKordoVersandXTasten::zeigeAngemeldet()
{
    m_fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
    m_fenster->resize(1200, 700);
    m_fenster->show();
    m_fenster->slotAnmelden();
    if (!QTest::qWaitFor([this]() { return reiter() && reiter()->isEnabled(); }, 10000))
        return false;
    m_fenster->activateWindow();
    return XTastatur::warteAufTastatur(m_fenster.get(), 10000);
}

bool TestPelmoraKordoVersandXTasten::sende()
{
    bool gesehen = false;
    imNaechstenDialog<DlgKordoBestellen>(
        reiter(),
        [](DlgKordoBestellen *dlg) {
            Form form(dlg);
            form.waehle("Combo_zustellung", 4);
            form.tippeInCombo("Combo_besteller", QStringLiteral("meyer"));
            form.klicke("But_senden");
        },
        &gesehen);
    QTest::mouseClick(reiter()->findChild<QToolButton *>(QStringLiteral("But_senden")), Qt::LeftButton);
    return gesehen;
}

bool TestPelmoraKordoVersandXTasten::sendeOhneAntwort()
{
    reiter()->anfrageArtikel(QStringLiteral("N-11"), 1, QString(), Menge(2.0));
    reiter()->anfrageArtikel(QStringLiteral("N-12"), 1, QString(), Menge(1.0));
    m_ohneAntwort = true;
    const bool gesehen = sende();
    m_ohneAntwort = false;
    return gesehen && m_angelegt.size() == 1 && reiter()->getVersandVermerke().size() == 1
           && KordoVersandVermerk::get(reiter()->getVersandVermerke().first()).isUnbekannt();
}

bool TestPelmoraKordoVersandXTasten::sendeMitErfolg(const std::function<void()> &beiErfolg)
{
    reiter()->anfrageArtikel(QStringLiteral("N-11"), 1, QString(), Menge(2.0));
    m_beiErfolg = beiErfolg;
    return sende() && m_angelegt.size() == 1 && !m_beiErfolg;
}

bool TestPelmoraKordoVersandXTasten::zeigeKorb()
{
    if (!zeigeAngemeldet())
        return false;
    reiter()->anfrageArtikel(QStringLiteral("N-11"), 1, QString(), Menge(2.0));
    if (reiter()->getWarenkorb().getAnzahl() != 1)
        return false;
    nummernfeld()->setFocus(Qt::OtherFocusReason);
    return XTastatur::warte(QStringLiteral("the keyboard in the number field"),
                            [this]() { return nummernfeld()->hasFocus(); }, 10000);
}

TzMeldung::BoxHook TestPelmoraKordoVersandXTasten::getBoxAnzeige()
{
    InfoBox::install();
    const TzMeldung::BoxHook anzeige = TzMeldung::setBoxAnzeige({});
    TzMeldung::setBoxAnzeige(anzeige);
    return anzeige;
}

bool TestPelmoraKordoVersandXTasten::fuelleAus(QDialog *dlg, const TzMeldung::BoxHook &anzeige)
{
    Form form(dlg);
    form.waehle("Combo_zustellung", 4);
    form.tippeInCombo("Combo_besteller", QStringLiteral("meyer"));
    TzMeldung::setBoxHook([this, anzeige](const TzMeldung::Box &box) {
        m_boxen << box;
        return anzeige(box);
    });
    return XTastatur::warteAufTastatur(dlg, 10000);
}

void TestPelmoraKordoVersandXTasten::pruefeTastenImKorb(int verzoegerungMs, const std::function<void()> &f12)
{
    auto *suche = wartezustand()->findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche"));
    QVERIFY(suche);
    const int mark = m_server.artikelAnfragen.size();
    const int zeilen = reiter()->getWarenkorb().getAnzahl();
    XTastatur tastatur;
    tastatur.tippe(QStringLiteral("N-13\n"), verzoegerungMs);
    QVERIFY(tastatur.warteBisAngekommen());
    QTRY_COMPARE(suchenSeit(mark), QStringList{ "N-13" });
    QTRY_COMPARE(reiter()->getWarenkorb().getAnzahl(), zeilen + 1);
    QCOMPARE(suche->text(), QString());
    QCOMPARE(reiterleiste()->currentWidget(), static_cast<QWidget *>(reiter()));
    drueckeTaste(tastatur, QStringLiteral("F12"));
    QVERIFY(tastatur.warteBisAngekommen());
    f12();
    QCOMPARE(suche->text(), QString());
}

void TestPelmoraKordoVersandXTasten::tastenNachDerFrage_data()
{
    QTest::addColumn<Weg>("weg");
    QTest::addColumn<int>("verzoegerungMs"); // of the keys after it: a person's, a scanner's

    QTest::newRow("Nicht senden, typed") << Weg::NichtSenden << 100;
    QTest::newRow("Nicht senden, scanned") << Weg::NichtSenden << 3;
    QTest::newRow("Trotzdem senden, Escape in the order dialog") << Weg::TrotzdemEscape << 100;
    QTest::newRow("Trotzdem senden, Abbrechen in the order dialog") << Weg::TrotzdemAbbrechen << 3;
}

// F12 on a basket whose send is of unknown outcome: the order that send may
// have made is shown while the question stands; after it, the keys go on in
// the basket.
void TestPelmoraKordoVersandXTasten::tastenNachDerFrage()
{
    QFETCH(Weg, weg);
    QFETCH(int, verzoegerungMs);
    QVERIFY(zeigeAngemeldet());
    QVERIFY(sendeOhneAntwort());
    m_fenster->activateWindow();
    QVERIFY(XTastatur::warteAufTastatur(m_fenster.get(), 10000));
    nummernfeld()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(nummernfeld()->hasFocus());

    const int boxen = m_boxen.size();
    m_antworten = { weg == Weg::NichtSenden ? 1 : 0 };
    bool dialog = false;
    XTastatur tastatur;
    if (weg != Weg::NichtSenden) {
        imNaechstenDialog<DlgKordoBestellen>(
            reiter(),
            [weg, &tastatur](DlgKordoBestellen *dlg) {
                if (weg == Weg::TrotzdemAbbrechen) {
                    Form(dlg).klicke("But_abbrechen");
                    return;
                }
                QVERIFY(XTastatur::warteAufTastatur(dlg, 10000));
                drueckeTaste(tastatur, QStringLiteral("Escape"));
                QTRY_VERIFY(!dlg->isVisible());
            },
            &dialog);
    }
    drueckeTaste(tastatur, QStringLiteral("F12"));
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_VERIFY(m_boxen.size() > boxen, 20000);
    const QString frage = QStringLiteral("Dieser Warenkorb wurde schon einmal gesendet");
    QVERIFY2(m_boxen.at(boxen).text.startsWith(frage), qPrintable(m_boxen.at(boxen).text));
    // While the question stood, the order it names was shown.
    QCOMPARE(m_reiterBeiBox.at(boxen), wartezustand()->parentWidget());
    QCOMPARE(wartezustand()->getAktuellerBeleg()->getBelegnummer(), QStringLiteral("A-5144"));
    if (weg != Weg::NichtSenden)
        QTRY_VERIFY(dialog);
    QCOMPARE(m_angelegt.size(), 1);

    // The keys are the basket's: back in its tab, the number field.
    // Under the window manager on a loaded machine the window may take
    // seconds to be active again after the dialog: the wait says what stood
    // instead when it gives up.
    XTASTEN_TRY_VERIFY(reiterleiste()->currentWidget() == static_cast<QWidget *>(reiter()), 20000);
    XTASTEN_TRY_VERIFY(nummernfeld()->hasFocus(), 20000);
    // F12 is the basket's again: its send asks first what became of the
    // send before. "Nicht senden".
    const int danach = m_boxen.size();
    m_antworten = { 1 };
    pruefeTastenImKorb(verzoegerungMs, [this, danach, frage]() {
        XTASTEN_TRY_VERIFY(m_boxen.size() > danach, 20000);
        QVERIFY2(m_boxen.at(danach).text.startsWith(frage), qPrintable(m_boxen.at(danach).text));
    });
}

void TestPelmoraKordoVersandXTasten::tastenNachDerAnmeldung_data()
{
    QTest::addColumn<int>("verzoegerungMs");
    QTest::newRow("typed") << 100;
    QTest::newRow("scanned") << 3;
}

// The client ended with the send of unknown outcome; the next log-in names
// the order the server made of it and shows it; once it has said so, the
// clerk's keys are in the basket.
void TestPelmoraKordoVersandXTasten::tastenNachDerAnmeldung()
{
    QFETCH(int, verzoegerungMs);
    QVERIFY(zeigeAngemeldet());
    QVERIFY(sendeOhneAntwort());
    // Ended without the baskets' question: what the crash copy keeps is
    // offered again at the next log-in, and the log-in finds the order.
    m_fenster.reset();
    const int boxen = m_boxen.size();
    m_antworten = { 0, 0, 0 };
    QVERIFY(zeigeAngemeldet());
    QVERIFY2(m_boxen.size() > boxen, qPrintable(QStringLiteral("the log-in said nothing")));
    int bericht = -1;
    for (int i = boxen; i < m_boxen.size(); ++i) {
        if (m_boxen.at(i).text.contains(QStringLiteral("A-5144")))
            bericht = i;
    }
    QVERIFY2(bericht >= 0, qPrintable(m_boxen.last().text));
    QCOMPARE(m_reiterBeiBox.at(bericht), wartezustand()->parentWidget());

    QTRY_COMPARE(reiterleiste()->currentWidget(), static_cast<QWidget *>(reiter()));
    QTRY_VERIFY(nummernfeld()->hasFocus());
    // F12 sends the basket: the order dialog opens.
    bool dialog = false;
    imNaechstenDialog<DlgKordoBestellen>(reiter(), [](DlgKordoBestellen *dlg) { dlg->reject(); }, &dialog);
    pruefeTastenImKorb(verzoegerungMs, [&dialog]() { QTRY_VERIFY(dialog); });
}

void TestPelmoraKordoVersandXTasten::scanNachDemVersandWirdGesucht_data()
{
    // How long after the box of the send the scanner's first key comes, its
    // pace, its line end, and whether every core is busy.
    QTest::addColumn<int>("nachBoxMs");
    QTest::addColumn<int>("verzoegerungMs");
    QTest::addColumn<QString>("ende");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("0.4 s after the box, Enter") << 400 << 1 << "\n" << false;
    QTest::newRow("0.4 s after the box, Enter, busy") << 400 << 1 << "\n" << true;
    QTest::newRow("1 s after the box, Enter") << 1000 << 3 << "\n" << false;
    QTest::newRow("1 s after the box, Enter, busy") << 1000 << 3 << "\n" << true;
    QTest::newRow("1 s after the box, Tab") << 1000 << 3 << "\t" << false;
}

// A basket sent: the box says the order went through, the new order is
// shown in "Wartezustand" with the keyboard in its list. A code the clerk
// scans as the box comes or a moment later is looked up in the basket as
// its own line: the server is asked for it, the basket shows it with the
// keyboard in its number field, and nothing of it reaches the list of
// pending documents or its search.
void TestPelmoraKordoVersandXTasten::scanNachDemVersandWirdGesucht()
{
    QFETCH(int, nachBoxMs);
    QFETCH(int, verzoegerungMs);
    QFETCH(QString, ende);
    QFETCH(bool, ausgelastet);
    QVERIFY(zeigeAngemeldet());
    nummernfeld()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(nummernfeld()->hasFocus());
    auto *suche = wartezustand()->findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche"));
    QVERIFY(suche);
    const int mark = m_server.artikelAnfragen.size();
    XTastatur tastatur;
    {
        RechnerLast last(ausgelastet);
        QVERIFY(sendeMitErfolg([&tastatur, nachBoxMs, verzoegerungMs, ende]() {
            tastatur.tippe(QStringLiteral("N-13") + ende, verzoegerungMs, {}, nachBoxMs);
        }));
        QVERIFY(tastatur.warteBisAngekommen(20000));
        XTASTEN_TRY_VERIFY(suchenSeit(mark).size() == 2 && reiter()->getWarenkorb().getAnzahl() == 1, 20000);
    }
    // The server was asked for N-11 before the send, then for the code.
    QCOMPARE(suchenSeit(mark), (QStringList{ "N-11", "N-13" }));
    // The order holds what the basket held as it was sent; the basket now
    // holds the code's line alone.
    QCOMPARE(m_angelegt.size(), 1);
    QVERIFY2(m_angelegt.first().contains(QStringLiteral(R"(artikelnummer="N-11")")), qPrintable(m_angelegt.first()));
    QVERIFY2(!m_angelegt.first().contains(QStringLiteral("N-13")), qPrintable(m_angelegt.first()));
    QCOMPARE(reiter()->getWarenkorb().getPosition(0)->getArtikel()->getArtikelnummer(), QStringLiteral("N-13"));
    // The clerk sees the basket and goes on there.
    XTASTEN_TRY_VERIFY(reiterleiste()->currentWidget() == static_cast<QWidget *>(reiter()), 10000);
    QCOMPARE(suche->text(), QString());
    QCOMPARE(wartezustand()->getAktuellerBeleg()->getBelegnummer(), QStringLiteral("A-5144"));
}

void TestPelmoraKordoVersandXTasten::scanOhneTextfeldWirdGesucht_data()
{
    // Where the keyboard stands: the list of "Wartezustand", or the basket's
    // button "Suchen" (a widget of that name in the basket); the scanner's
    // line end, and whether every core is busy.
    QTest::addColumn<QString>("wo");
    QTest::addColumn<QString>("ende");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("Wartezustand's list, Enter") << "Wartezustand" << "\n" << false;
    QTest::newRow("Wartezustand's list, Tab, busy") << "Wartezustand" << "\t" << true;
    QTest::newRow("button Suchen, Enter") << "But_suche" << "\n" << false;
    QTest::newRow("button Suchen, Enter, busy") << "But_suche" << "\n" << true;
}

// The clerk has clicked into the list of pending documents, or on a button
// of the basket, and scans a code: it is looked up in the basket as its own
// line, the basket shown; the button is not pressed.
void TestPelmoraKordoVersandXTasten::scanOhneTextfeldWirdGesucht()
{
    QFETCH(QString, wo);
    QFETCH(QString, ende);
    QFETCH(bool, ausgelastet);
    QVERIFY(zeigeAngemeldet());
    QWidget *ziel = nullptr;
    if (wo == QLatin1String("Wartezustand")) {
        reiterleiste()->setCurrentWidget(wartezustand()->parentWidget());
        // The tab has loaded its documents and put the keyboard in its search.
        XTASTEN_TRY_VERIFY(QApplication::focusWidget() && wartezustand()->isAncestorOf(QApplication::focusWidget()),
                           10000);
        auto *liste = wartezustand()->findChild<QAbstractItemView *>(QStringLiteral("TreeView"));
        QVERIFY(liste);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(5, liste->viewport()->height() - 5));
        ziel = liste;
    } else {
        ziel = reiter()->findChild<QWidget *>(wo);
        QVERIFY(ziel);
        ziel->setFocus(Qt::OtherFocusReason);
    }
    XTASTEN_TRY_VERIFY(ziel->hasFocus(), 10000);
    const int mark = m_server.artikelAnfragen.size();
    {
        RechnerLast last(ausgelastet);
        XTastatur tastatur;
        tastatur.tippe(QStringLiteral("N-13") + ende, 1);
        QVERIFY(tastatur.warteBisAngekommen(20000));
        XTASTEN_TRY_VERIFY(!suchenSeit(mark).isEmpty() && reiter()->getWarenkorb().getAnzahl() == 1, 20000);
    }
    QCOMPARE(suchenSeit(mark), QStringList{ "N-13" });
    QCOMPARE(reiter()->getWarenkorb().getAnzahl(), 1);
    QCOMPARE(reiter()->getWarenkorb().getPosition(0)->getArtikel()->getArtikelnummer(), QStringLiteral("N-13"));
    XTASTEN_TRY_VERIFY(reiterleiste()->currentWidget() == static_cast<QWidget *>(reiter()), 10000);
}

void TestPelmoraKordoVersandXTasten::tastenNachDemSenden_data()
{
    // How the clerk sends in the order dialog: Alt+S with the keyboard in
    // "Besteller", a click on "Senden" (one the window manager hands on only
    // after his first key), Enter on "Senden"; the pace of what
    // he types then (a person, a fast typist), whether his first key comes
    // at once (as a tool types it) or at his pace, and whether every core
    // is busy.
    QTest::addColumn<QString>("wie");
    QTest::addColumn<int>("verzoegerungMs");
    QTest::addColumn<bool>("sofort");
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("Alt+S, at once a person at 100 ms, idle") << "altS" << 100 << true << false;
    QTest::newRow("Alt+S, a person at 60 ms, busy") << "altS" << 60 << false << true;
    QTest::newRow("Alt+S, a person at 150 ms, idle") << "altS" << 150 << false << false;
    QTest::newRow("Alt+S, a fast typist at 15 ms, idle") << "altS" << 15 << false << false;
    QTest::newRow("Alt+S, a fast typist at 25 ms, busy") << "altS" << 25 << false << true;
    QTest::newRow("a click on Senden, a person at 100 ms, idle") << "klick" << 100 << false << false;
    QTest::newRow("a click on Senden, at once a person at 100 ms, busy") << "klick" << 100 << true << true;
    QTest::newRow("a click on Senden the window manager hands on late, a person at 100 ms, idle")
        << "spaet" << 100 << false << false;
    QTest::newRow("a click on Senden the window manager hands on late, a person at 100 ms, busy")
        << "spaet" << 100 << false << true;
    QTest::newRow("Enter on Senden, a person at 150 ms, idle") << "enter" << 150 << false << false;
    QTest::newRow("Enter on Senden, a fast typist at 15 ms, idle") << "enter" << 15 << false << false;
}

// The clerk sends the order and types his next number at once, with its
// Enter, while the order dialog closes and the box that says the order went
// through comes up: the order holds what the dialog held as he sent it;
// his number is looked up in the basket once, as its own line; the box
// stands until he has read it, on top with the keyboard, takes his keys
// typed once it showed (a "7" does nothing there) and closes with his own
// Enter; nothing of his is held behind it to act after it.
void TestPelmoraKordoVersandXTasten::tastenNachDemSenden()
{
    QFETCH(QString, wie);
    QFETCH(int, verzoegerungMs);
    QFETCH(bool, sofort);
    QFETCH(bool, ausgelastet);
    QVERIFY(zeigeKorb());
    const int mark = m_server.artikelAnfragen.size();
    // The server takes its time over the order, as a real one does: the
    // clerk has typed part of his number when the box comes.
    m_auftragDauerMs = 250;
    // The boxes from the clerk's send on show as he sees them.
    const TzMeldung::BoxHook anzeige = getBoxAnzeige();
    QVERIFY(anzeige);

    XTastatur tastatur;
    Fensterfolge folge;
    folge.setSpaetestens(30000);
    QString besteller;
    folge.schritt("DlgKordoBestellen", [&]() {
        auto *dlg = static_cast<QDialog *>(QApplication::activeModalWidget());
        const bool hatTastatur = fuelleAus(dlg, anzeige);
        besteller = dlg->findChild<QComboBox *>(QStringLiteral("Combo_besteller"))->currentText();
        if (!hatTastatur)
            return;
        auto *senden = dlg->findChild<QPushButton *>(QStringLiteral("But_senden"));
        if (wie == QLatin1String("altS")) {
            dlg->findChild<QComboBox *>(QStringLiteral("Combo_besteller"))->setFocus(Qt::OtherFocusReason);
            tastatur.drueckeNebenher({ { QStringLiteral("Alt_L"), true },
                                       { QStringLiteral("s"), true },
                                       { QStringLiteral("s"), false },
                                       { QStringLiteral("Alt_L"), false } });
        } else if (wie == QLatin1String("klick")) {
            tastatur.klicke(senden->mapToGlobal(senden->rect().center()));
        } else if (wie == QLatin1String("spaet")) {
            // The window manager holds his click until his first key has
            // reached "Besteller", as a busy one does that raises a window
            // on a click.
            auto *combo = dlg->findChild<QComboBox *>(QStringLiteral("Combo_besteller"));
            XTastatur::GehaltenerKlick griff(senden->winId());
            if (!griff.isGehalten())
                return;
            tastatur.klicke(senden->mapToGlobal(senden->rect().center()));
            tastatur.tippe(QStringLiteral("BT-84\n"), verzoegerungMs, {}, verzoegerungMs);
            (void)XTastatur::warte(QStringLiteral("his first key in Besteller"),
                                   [combo, &besteller]() { return combo->currentText() != besteller; }, 10000);
            griff.gibFrei();
            return;
        } else {
            senden->setFocus(Qt::OtherFocusReason);
            tastatur.drueckeNebenher({ { QStringLiteral("Return"), true }, { QStringLiteral("Return"), false } });
        }
        tastatur.tippe(QStringLiteral("BT-84\n"), verzoegerungMs, {}, sofort ? 0 : verzoegerungMs);
    });
    QString boxText;
    bool boxStand = false;
    bool boxOben = false;
    folge.schritt("QMessageBox", [&]() {
        const QPointer<QMessageBox> box = static_cast<QMessageBox *>(QApplication::activeModalWidget());
        boxText = box->text();
        (void)tastatur.warteBisAngekommen(20000);
        // None of the keys typed before answered it, and it has the
        // keyboard, on top.
        boxStand = box && box->isVisible();
        boxOben = XTastatur::warte(
            QStringLiteral("the box to have the keyboard"),
            [box]() { return box && QGuiApplication::focusWindow() == box->windowHandle(); }, 10000);
        // He reads it, types a digit of his next number, then answers it.
        tastatur.drueckeNebenher({ { QStringLiteral("7"), true, 800 },
                                   { QStringLiteral("7"), false },
                                   { QStringLiteral("Return"), true, 300 },
                                   { QStringLiteral("Return"), false } });
    });
    {
        RechnerLast last(ausgelastet);
        drueckeTaste(tastatur, QStringLiteral("F12"));
        QVERIFY(XTastatur::warte(QStringLiteral("the order sent and its box answered"),
                                 [&folge]() {
                                     return (folge.isFertig() && !QApplication::activeModalWidget())
                                         || !folge.liegengeblieben.isEmpty();
                                 },
                                 60000));
        QVERIFY(tastatur.warteBisAngekommen(20000));
        XTASTEN_TRY_VERIFY(!suchenSeit(mark).isEmpty() && reiter()->getWarenkorb().getAnzahl() == 1, 20000);
    }
    QCOMPARE(folge.liegengeblieben, QStringList());
    QCOMPARE(besteller, QStringLiteral("meyer"));
    // The order went out as the dialog held it at "Senden".
    const QList<TestPelmoraServer::Empfang> auftraege = m_server.empfangen(QStringLiteral("createauftrag"));
    QCOMPARE(auftraege.size(), 1);
    const QDomElement auftrag = auftraege.first().inhalt.documentElement();
    QCOMPARE(auftrag.attribute(QStringLiteral("bestellername")), QStringLiteral("Meyer"));
    QVERIFY2(m_angelegt.first().contains(QStringLiteral(R"(artikelnummer="N-11")")), qPrintable(m_angelegt.first()));
    QVERIFY2(!m_angelegt.first().contains(QStringLiteral("BT")), qPrintable(m_angelegt.first()));
    // The box was the success box, stood for the clerk to read, on top.
    QVERIFY2(boxText.contains(QStringLiteral("erfolgreich versendet")), qPrintable(boxText));
    QVERIFY(boxStand);
    QVERIFY(boxOben);
    // His number was looked up once, whole, as its own line with its own
    // quantity; the digit he typed at the box reached nothing.
    QCOMPARE(suchenSeit(mark), QStringList{ "BT-84" });
    QCOMPARE(reiter()->getWarenkorb().getAnzahl(), 1);
    QCOMPARE(reiter()->getWarenkorb().getPosition(0)->getArtikel()->getArtikelnummer(), QStringLiteral("BT-84"));
    QCOMPARE(reiter()->getWarenkorb().getPosition(0)->getMenge(), Menge(1.0));
    QCOMPARE(nummernfeld()->text(), QString());
    QCOMPARE(m_angelegt.size(), 1);
}

void TestPelmoraKordoVersandXTasten::frageDesScansNachDemSenden_data()
{
    QTest::addColumn<bool>("ausgelastet");
    QTest::newRow("idle") << false;
    QTest::newRow("busy") << true;
}

// The clerk scans a code with price tiers while the box that says his order
// went through stands: the code waits until he has answered the box, is
// looked up then, and the tiers' window asks him for its quantity. After he
// has chosen a tier, the basket is shown with the keyboard on the new line,
// whose quantity he types by hand: the new order shown in "Wartezustand"
// takes the keyboard away from none of that.
void TestPelmoraKordoVersandXTasten::frageDesScansNachDemSenden()
{
    QFETCH(bool, ausgelastet);
    m_server.kinder.insert(QStringLiteral("ST-10"),
                           QStringLiteral(R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"));
    QVERIFY(zeigeKorb());
    const int mark = m_server.artikelAnfragen.size();
    // The boxes from the clerk's send on show as he sees them.
    const TzMeldung::BoxHook anzeige = getBoxAnzeige();
    QVERIFY(anzeige);

    XTastatur tastatur;
    Fensterfolge folge;
    folge.setSpaetestens(30000);
    folge.schritt("DlgKordoBestellen", [&]() {
        if (!fuelleAus(static_cast<QDialog *>(QApplication::activeModalWidget()), anzeige))
            return;
        tastatur.drueckeNebenher({ { QStringLiteral("Alt_L"), true },
                                   { QStringLiteral("s"), true },
                                   { QStringLiteral("s"), false },
                                   { QStringLiteral("Alt_L"), false } });
    });
    folge.schritt("QMessageBox", [&]() {
        auto *box = static_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!XTastatur::warteAufTastatur(box, 10000))
            return;
        // A scanner's code at the box, then the clerk's Return that answers
        // it.
        tastatur.tippe(QStringLiteral("ST-10\n"), 1);
        tastatur.drueckeNebenher({ { QStringLiteral("Return"), true, 600 }, { QStringLiteral("Return"), false } });
    });
    folge.schritt("DlgKordoStaffelInfo", [&]() {
        auto *dlg = static_cast<QDialog *>(QApplication::activeModalWidget());
        if (!XTastatur::warteAufTastatur(dlg, 10000))
            return;
        // He takes the tier offered with Return.
        tastatur.drueckeNebenher({ { QStringLiteral("Return"), true, 300 }, { QStringLiteral("Return"), false } });
    });
    {
        RechnerLast last(ausgelastet);
        drueckeTaste(tastatur, QStringLiteral("F12"));
        QVERIFY(XTastatur::warte(QStringLiteral("the box and the tiers answered"),
                                 [&]() {
                                     return (folge.isFertig() && !QApplication::activeModalWidget()
                                             && reiter()->getWarenkorb().getAnzahl() == 1)
                                         || !folge.liegengeblieben.isEmpty();
                                 },
                                 60000));
        QVERIFY(tastatur.warteBisAngekommen(20000));
        QCOMPARE(folge.liegengeblieben, QStringList());
        // The code was looked up once, whole.
        QCOMPARE(suchenSeit(mark), QStringList{ "ST-10" });
        // The basket is before him with the keyboard on the line the code
        // became, as after any look-up; he types its quantity by hand.
        XTASTEN_TRY_VERIFY(reiterleiste()->currentWidget() == static_cast<QWidget *>(reiter()), 10000);
        XTASTEN_TRY_VERIFY(QApplication::focusWidget() && reiter()->isAncestorOf(QApplication::focusWidget()), 10000);
        tastatur.tippe(QStringLiteral("5\n"), 100);
        QVERIFY(tastatur.warteBisAngekommen(20000));
        XTASTEN_TRY_VERIFY(reiter()->getWarenkorb().getPosition(0)->getMenge() == Menge(5.0), 20000);
    }
    QCOMPARE(m_angelegt.size(), 1);
    QCOMPARE(reiter()->getWarenkorb().getAnzahl(), 1);
    QCOMPARE(reiter()->getWarenkorb().getPosition(0)->getArtikel()->getArtikelnummer(), QStringLiteral("ST-10"));
    QCOMPARE(reiterleiste()->currentWidget(), static_cast<QWidget *>(reiter()));
    // The new order is in "Wartezustand" all the same.
    QCOMPARE(wartezustand()->getAktuellerBeleg()->getBelegnummer(), QStringLiteral("A-5144"));
}

QTEST_MAIN(TestPelmoraKordoVersandXTasten)
#include "tst_pelmorakordoversandxtasten.moc"
