#include "client/basket/dlgkordoartikelauswahl.h"
#include "client/basket/kordotable.h"
#include "client/widkordoartikelanfrage.h"
#include "tests/client/anfragereitertesthilfe.h"
#include "tests/support/fremdprogramm.h"
#include "tests/support/sachbearbeiter.h"
#include "tests/support/xtastatur.h"
#include "widgets/infobox.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/views/tztableitemdelegate.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>

#include <memory>

using namespace AnfrageReiterTest;
using W = WidKordoArtikelAnfrage;

namespace {

// Counts the Enter keys the program has taken from the window system (a key
// handed on from widget to widget counted once): once the last Enter typed
// is in and the program is at rest, what it did with the keys is done.
class EnterZaehler : public QObject
{
public:
    EnterZaehler() { qApp->installEventFilter(this); }
    ~EnterZaehler() override { qApp->removeEventFilter(this); }
    int anzahl() const { return m_zeiten.size(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && event->spontaneous()) {
            const auto *taste = static_cast<const QKeyEvent *>(event);
            if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)
                m_zeiten.insert(taste->timestamp());
        }
        return false;
    }

private:
    QSet<ulong> m_zeiten;
};

} // namespace

// Where the clerk's next key goes once a look-up of the basket's number
// field has ended, whichever way it ended: keys typed through the X server,
// on a bare X server and under a window manager.
class TestWidKordoArtikelAnfrageSuchEnde : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nextInputAfterEachEndOfALookUp_data();
    void nextInputAfterEachEndOfALookUp();
    void nextCodeAfterAQuantityEditedByHand_data();
    void nextCodeAfterAQuantityEditedByHand();
    void codeScannedRightAfterAQuantityTypedByHand_data();
    void codeScannedRightAfterAQuantityTypedByHand();

private:
    // The basket's lines as "number quantity", in basket order.
    QStringList zeilen() const;
    QLineEdit *nummernfeld() const { return m_reiter->w<QLineEdit>(QStringLiteral("Lineed_artikelnummer")); }
    KordoTable *tabelle() const { return m_reiter->w<KordoTable>(QStringLiteral("Tab_artikel")); }
    bool hatOffenenEditor() const
    {
        return qobject_cast<TzTableItemDelegate *>(tabelle()->itemDelegate())->getOpenEditor() != nullptr;
    }

    AnfrageServer m_server;
    QList<TzMeldung::Box> m_boxen;
    std::unique_ptr<Reiter> m_reiter;
    // Another program's window, for Alt+Tab under a window manager.
    std::unique_ptr<FremdProgramm> m_fremd;
};

void TestWidKordoArtikelAnfrageSuchEnde::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    QVERIFY(m_server.starte());
    BestellTest::setBoxHook(m_boxen);
    if (FremdProgramm::mitFenstermanager()) {
        m_fremd = std::make_unique<FremdProgramm>();
        QVERIFY(m_fremd->isDa());
    }
}

void TestWidKordoArtikelAnfrageSuchEnde::init()
{
    m_server.setzeZurueck(BestellTest::donnerstag());
    m_server.vergiss();
    m_boxen.clear();
    m_reiter = std::make_unique<Reiter>();
    m_reiter->tab->updateConfig();
    m_reiter->w<QCheckBox>(QStringLiteral("Check_exakt"))->setChecked(true);
}

void TestWidKordoArtikelAnfrageSuchEnde::cleanup()
{
    m_reiter.reset();
}

QStringList TestWidKordoArtikelAnfrageSuchEnde::zeilen() const
{
    QStringList liste;
    for (const KordoVerkaufsPositionsWrapper &position : m_reiter->tab->getWarenkorb().getPositionen()) {
        if (position->isArtikel())
            liste << position->getArtikel()->getArtikelnummer() + QLatin1Char(' ')
                    + position->getMenge().toString(QStringLiteral(","));
    }
    return liste;
}

void TestWidKordoArtikelAnfrageSuchEnde::nextInputAfterEachEndOfALookUp_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<QStringList>("nachEnde");
    QTest::addColumn<int>("mengenZeile");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QStringList>("erwartet");
    // The basket holds OC98 and OC109, 2 each. How each look-up ends, with
    // the code scanned and the clerk's answer to its window (Enter or
    // Escape typed after reading it, or a click on "Abbrechen"): its lines,
    // and the line whose quantity cell awaits the clerk's quantity (-1: the
    // number field has the keyboard, the code selected).
    struct Ende
    {
        const char *name;
        const char *code;
        const char *antwort;
        QStringList zeilen;
        int mengenZeile;
    };
    const QStringList basis{"OC98 2", "OC109 2"};
    const QList<Ende> enden{
        {"a line added", "OC90", "", basis + QStringList{"OC90 1"}, 2},
        {"quantity raised with Enter", "OC109", "Enter", {"OC98 2", "OC109 3"}, 1},
        {"quantity raised with Escape", "OC109", "Escape", {"OC98 2", "OC109 3"}, 1},
        {"duplicate question, Abbrechen", "OC109", "Abbrechen", basis, -1},
        {"choice, Escape", "OC92", "Escape", basis, -1},
        {"choice, Abbrechen", "OC92", "Abbrechen", basis, -1},
        {"substitutes, Escape", "W714/75", "Escape", basis, -1},
        {"substitutes, Abbrechen", "W714/75", "Abbrechen", basis, -1},
        {"unknown article, Escape", "XYZ-UNBEKANNT", "Escape", basis, -1},
        {"unknown article, Abbrechen", "XYZ-UNBEKANNT", "Abbrechen", basis, -1},
        {"price tiers, Escape", "OC91", "Escape", basis, -1},
        {"price tiers, Abbrechen", "OC91", "Abbrechen", basis, -1},
        {"add-ons, Escape", "ZR-1", "Escape", basis + QStringList{"ZR-1 1"}, 2},
        {"add-ons, Abbrechen", "ZR-1", "Abbrechen", basis + QStringList{"ZR-1 1"}, 2},
        {"refused by the server", "OC97", "", basis, -1}};
    // The next input: a quantity typed by hand at 40 ms a key, which is the
    // quantity of the line that awaits one and otherwise a code of its own;
    // a code scanned, of letters or of digits only, which is always a code.
    const QList<QPair<const char *, QString>> eingaben{
        {"a quantity by hand", QStringLiteral("5")},
        {"a code of letters scanned", QStringLiteral("BKR7E")},
        {"a code of digits scanned", QStringLiteral("4711")}};
    // Under a window manager the clerk goes to another program and back
    // (Alt+Tab) between the end and his input; the end is checked before.
    // Alt+Tab means nothing on a bare X server, where the input follows at
    // once.
    const bool altTab = FremdProgramm::mitFenstermanager();
    for (const Ende &ende : enden) {
        for (const auto &eingabe : eingaben) {
            QStringList erwartet = ende.zeilen;
            if (eingabe.second == QLatin1String("5") && ende.mengenZeile >= 0)
                erwartet[ende.mengenZeile] =
                    erwartet.at(ende.mengenZeile).section(QLatin1Char(' '), 0, 0) + QStringLiteral(" 5");
            else
                erwartet << eingabe.second + QStringLiteral(" 1");
            QTest::newRow(qPrintable(QStringLiteral("%1, then %2%3")
                                         .arg(QLatin1String(ende.name), QLatin1String(eingabe.first),
                                              altTab ? QStringLiteral(", Alt+Tab between") : QString())))
                << QString::fromLatin1(ende.code) << QString::fromLatin1(ende.antwort) << ende.zeilen
                << ende.mengenZeile << eingabe.second << erwartet;
        }
    }
}

// Every way a look-up of a scanned code ends, through the X server: a line
// added, the quantity of a line raised by the duplicate question's default
// (Enter) or its Escape, a window of the look-up left with Escape or
// "Abbrechen" (the duplicate question, the choice of articles, of
// substitutes, of add-ons, the unknown article, the price tiers), the
// server refusing the look-up. Then (under a window manager after a trip
// to another program and back with Alt+Tab) the clerk's next input: a quantity typed by hand is that of the line that came or grew,
// never of line 1; where no line awaits one, it is a code of its own. A
// code scanned, of letters or of digits only, is a code, looked up as its
// own line; after a window left it replaces the code before, never glued
// to it ("OC92BKR7E"). The lines and quantities of the basket tell.
void TestWidKordoArtikelAnfrageSuchEnde::nextInputAfterEachEndOfALookUp()
{
    QFETCH(QString, code);
    QFETCH(QString, antwort);
    QFETCH(QStringList, nachEnde);
    QFETCH(int, mengenZeile);
    QFETCH(QString, eingabe);
    QFETCH(QStringList, erwartet);
    m_server.ids.insert(QStringLiteral("OC98"), 5000);
    m_server.ids.insert(QStringLiteral("OC109"), 5001);
    m_server.ids.insert(QStringLiteral("W714/76"), 5002);
    m_server.ids.insert(QStringLiteral("SPANNROLLE"), 5003);
    QVERIFY(m_reiter->fuelle({QStringLiteral("OC98"), QStringLiteral("OC109")}, 0, 5000));
    m_server.mehrere.insert(QStringLiteral("OC92"), {QStringLiteral("OC92-S")});
    m_server.kinder.insert(QStringLiteral("W714/75"), QStringLiteral(R"(<ersatzartikel id="5002"/>)"));
    m_server.ersatz.insert(QStringLiteral("W714/75"), {QStringLiteral("W714/76")});
    m_server.unbekannt = {QStringLiteral("XYZ-UNBEKANNT")};
    m_server.kinder.insert(QStringLiteral("OC91"),
                           QStringLiteral(R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                          R"(<staffel menge="50" nettopreis="6,00" bruttopreis="7,14"/>)"));
    m_server.kinder.insert(QStringLiteral("ZR-1"), QStringLiteral(R"(<zusatzartikel id="5003"/>)"));
    if (code == QLatin1String("OC97"))
        m_server.artikelAusgang.insert(0, Antwort::mitFehlermeldung(QStringLiteral("Artikelsuche gesperrt")));
    const bool preiseVorher = KordoSettings::instance()->isVerkaufspreiseAnzeigen();
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    // The duplicate question is the real message box, answered through the
    // X server; other boxes are noted and answered as the others' are.
    InfoBox::install();
    const TzMeldung::BoxHook anzeige = TzMeldung::setBoxAnzeige({});
    TzMeldung::setBoxAnzeige(anzeige);
    QVERIFY(anzeige);
    TzMeldung::setBoxHook([this, anzeige](const TzMeldung::Box &box) {
        if (box.text.contains(QLatin1String("befindet sich bereits in Zeile")))
            return anzeige(box);
        m_boxen << box;
        return box.escapeButton;
    });
    const auto zurueck = qScopeGuard([this, preiseVorher]() {
        BestellTest::setBoxHook(m_boxen);
        KordoSettings::instance()->setVerkaufspreiseAnzeigen(preiseVorher);
    });
    QVERIFY(m_reiter->zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    QStringList fenster;
    const auto gesucht = [this]() { return m_server.gesucht().join(QLatin1Char('/')); };
    Sachbearbeiter sachbearbeiter(tastatur, gesucht, [&](QDialog *dlg) {
        fenster << QString::fromLatin1(dlg->metaObject()->className());
        if (antwort == QLatin1String("Abbrechen")) {
            QAbstractButton *knopf = dlg->findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
            if (auto *box = qobject_cast<QMessageBox *>(dlg)) {
                for (QAbstractButton *b : box->buttons()) {
                    if (b->text() == QLatin1String("&Abbrechen"))
                        knopf = b;
                }
            }
            QVERIFY(knopf);
            QTest::mouseClick(knopf, Qt::LeftButton);
        } else if (antwort == QLatin1String("Escape")) {
            // Read first, then pressed by hand.
            tastatur.druecke({{QStringLiteral("Escape"), true, 300}, {QStringLiteral("Escape"), false, 30}});
        } else {
            tastatur.tippe(QStringLiteral("\r"), 1, {}, 300);
        }
    });
    const auto ruhig = [&]() {
        return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
            && !QApplication::activeModalWidget() && QApplication::activeWindow() == &m_reiter->reiter
            && !hatOffenenEditor();
    };

    tastatur.scanne({code}, 1, 0);
    QVERIFY(XTastatur::warteAufRuhe(
        [&]() { return ruhig() && !m_server.gesucht().isEmpty() && fenster.size() == (antwort.isEmpty() ? 0 : 1); },
        [&]() { return int(m_server.gesucht().size() + fenster.size() + m_reiter->nummern().size()); }));
    QCOMPARE(m_server.gesucht(), QStringList{code});
    QCOMPARE(zeilen().join(QStringLiteral(" | ")), nachEnde.join(QStringLiteral(" | ")));
    // Where the keyboard and the number field stand.
    if (mengenZeile >= 0) {
        QVERIFY(tabelle()->hasFocus());
        QCOMPARE(tabelle()->currentRow(), mengenZeile);
        QCOMPARE(tabelle()->currentColumn(), int(W::SpalteMenge));
        QCOMPARE(nummernfeld()->text(), QString());
    } else {
        QVERIFY(nummernfeld()->hasFocus());
        QCOMPARE(nummernfeld()->selectedText().toUpper(), code);
    }
    if (m_fremd)
        QCOMPARE(m_fremd->wegUndZurueck(&m_reiter->reiter, FremdProgramm::Zurueck::AltTab), QString());

    const EnterZaehler enter;
    if (eingabe == QLatin1String("5"))
        tastatur.tippe(eingabe + QLatin1Char('\r'), 40, {}, 300);
    else
        tastatur.scanne({eingabe}, 1, 0);
    QVERIFY(tastatur.warteBisAngekommen());
    QTRY_VERIFY_WITH_TIMEOUT(enter.anzahl() == 1 && ruhig(), 10000);
    QCOMPARE(zeilen().join(QStringLiteral(" | ")), erwartet.join(QStringLiteral(" | ")));
    QCOMPARE(m_boxen.size(), code == QLatin1String("OC97") ? 1 : 0);
}

void TestWidKordoArtikelAnfrageSuchEnde::nextCodeAfterAQuantityEditedByHand_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("takt");
    QTest::newRow("a code of letters scanned") << "BKR7E" << 1;
    QTest::newRow("a code of digits and letters typed by hand") << "0986479R58" << 40;
    QTest::newRow("a code of digits scanned") << "4711" << 1;
}

// The clerk corrects the quantity of a line that is in the basket already:
// a click on its quantity cell, the quantity typed by hand and Enter. The
// next code, scanned or typed, goes to the number field and is looked up as
// its own line; it never opens that cell again to be refused there as a
// quantity and lost.
void TestWidKordoArtikelAnfrageSuchEnde::nextCodeAfterAQuantityEditedByHand()
{
    QFETCH(QString, code);
    QFETCH(int, takt);
    QVERIFY(m_reiter->zeigeMitFokus());
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    XTastatur tastatur;
    const auto ruhig = [&]() {
        return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
            && !hatOffenenEditor();
    };
    // A line, its quantity typed as it awaits it.
    tastatur.scanne({QStringLiteral("OC90")}, 1, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ruhig() && zeilen() == QStringList{"OC90 1"} && tabelle()->hasFocus(), 10000);
    tastatur.tippe(QStringLiteral("2\r"), 40, {}, 300);
    QTRY_VERIFY_WITH_TIMEOUT(ruhig() && zeilen() == QStringList{"OC90 2"} && nummernfeld()->hasFocus(), 10000);
    // Later (the window has done what the Enter set off) the clerk sets it
    // to 3.
    QCoreApplication::processEvents();
    const QRect zelle = tabelle()->visualRect(tabelle()->getModel()->index(0, W::SpalteMenge));
    QTest::mouseClick(tabelle()->viewport(), Qt::LeftButton, {}, zelle.center());
    QTRY_VERIFY(tabelle()->hasFocus());
    const EnterZaehler enter;
    tastatur.tippe(QStringLiteral("3\r"), 40, {}, 300);
    QVERIFY(tastatur.warteBisAngekommen());
    QTRY_VERIFY_WITH_TIMEOUT(enter.anzahl() == 1 && ruhig(), 10000);
    QCOMPARE(zeilen().join(QStringLiteral(" | ")), QStringLiteral("OC90 3"));
    QCOMPARE(m_boxen.size(), 0);
    tastatur.setMitUmschalt(takt > 1);
    tastatur.tippe(code + QLatin1Char('\r'), takt, {}, 300);
    QVERIFY(tastatur.warteBisAngekommen());
    QTRY_VERIFY_WITH_TIMEOUT(enter.anzahl() == 2 && ruhig(), 10000);
    const QStringList erwartet{QStringLiteral("OC90 3"), code + QStringLiteral(" 1")};
    QCOMPARE(zeilen().join(QStringLiteral(" | ")), erwartet.join(QStringLiteral(" | ")));
    QCOMPARE(m_server.gesucht(), (QStringList{"OC90", code}));
    QCOMPARE(m_boxen.size(), 0);
}

void TestWidKordoArtikelAnfrageSuchEnde::codeScannedRightAfterAQuantityTypedByHand_data()
{
    QTest::addColumn<bool>("vorhandeneZeile");
    QTest::addColumn<int>("abstand");
    QTest::addColumn<bool>("beschaeftigt");
    // The cell of the new line that awaits its quantity, or that of a line
    // the basket had, which the clerk clicked into; the scanner's first key
    // right with the Enter, and once a person could have read what he
    // typed. Busy: the program works on something else from the quantity's
    // last digit until the code is in, and gets the Enter and the code in
    // one go, as a loaded machine hands them on.
    const auto zeile = [](bool vorhanden, int abstand, bool beschaeftigt) {
        QTest::newRow(qPrintable(
            QStringLiteral("%1, code %2 ms after the Enter%3")
                .arg(vorhanden ? QStringLiteral("a line there before") : QStringLiteral("the new line"))
                .arg(abstand)
                .arg(beschaeftigt ? QStringLiteral(", busy") : QString())))
            << vorhanden << abstand << beschaeftigt;
    };
    for (const bool vorhanden : {false, true}) {
        zeile(vorhanden, 0, false);
        for (const int abstand : {0, 300})
            zeile(vorhanden, abstand, true);
    }
}

// The clerk types a quantity by hand into a line's quantity cell, "12" and
// Enter at 100 ms a key, and scans the next code as he lets go of the Enter
// (the scanner's keys come 0 or 300 ms after it, and may reach the
// program before it has taken the cell's value). The quantity is the
// line's, and the code is looked up as its own line: none of its keys joins
// the quantity ("12C30005" refused, then "0005" as a code of its own, or
// the quantity lost), and none of the quantity's the code.
void TestWidKordoArtikelAnfrageSuchEnde::codeScannedRightAfterAQuantityTypedByHand()
{
    QFETCH(bool, vorhandeneZeile);
    QFETCH(int, abstand);
    QFETCH(bool, beschaeftigt);
    QStringList erwartet;
    XTastatur tastatur;
    auto *vorauseingabe = m_reiter->tab->findChild<TzVorauseingabe *>();
    QVERIFY(vorauseingabe);
    const auto ruhig = [&]() {
        return tastatur.isFertig() && !m_reiter->tab->isBeschaeftigt() && !vorauseingabe->isOffen()
            && !QApplication::activeModalWidget() && !hatOffenenEditor();
    };
    if (vorhandeneZeile) {
        m_server.ids.insert(QStringLiteral("OC98"), 5000);
        m_server.ids.insert(QStringLiteral("OC109"), 5001);
        QVERIFY(m_reiter->fuelle({QStringLiteral("OC98"), QStringLiteral("OC109")}, 0, 5000));
        m_server.vergiss();
        erwartet << QStringLiteral("OC98 12") << QStringLiteral("OC109 2");
        QVERIFY(m_reiter->zeigeMitFokus());
        const QRect zelle = tabelle()->visualRect(tabelle()->getModel()->index(0, W::SpalteMenge));
        QTest::mouseClick(tabelle()->viewport(), Qt::LeftButton, {}, zelle.center());
    } else {
        erwartet << QStringLiteral("OC90 12");
        QVERIFY(m_reiter->zeigeMitFokus());
        tastatur.scanne({QStringLiteral("OC90")}, 1, 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(ruhig() && !zeilen().isEmpty() && tabelle()->hasFocus()
                                 && tabelle()->currentIndex() == tabelle()->getModel()->index(0, W::SpalteMenge),
                             10000);
    const EnterZaehler enter;
    tastatur.tippe(QStringLiteral("12"), 100, {}, 300);
    QVERIFY(tastatur.warteBisAngekommen());
    tastatur.tippe(QStringLiteral("\r"), 1, {}, 100);
    tastatur.tippe(QStringLiteral("C30005\r"), 1, {}, abstand);
    if (beschaeftigt)
        QVERIFY(tastatur.warteBeschaeftigt());
    // The scanner's Enter is the second.
    QVERIFY(XTastatur::warteAufRuhe([&]() { return enter.anzahl() == 2 && ruhig(); },
                                    [&]() { return int(enter.anzahl() + m_server.gesucht().size()); }));
    erwartet << QStringLiteral("C30005 1");
    QCOMPARE(zeilen().join(QStringLiteral(" | ")), erwartet.join(QStringLiteral(" | ")));
    QCOMPARE(m_server.gesucht(), vorhandeneZeile ? QStringList{"C30005"} : (QStringList{"OC90", "C30005"}));
    QCOMPARE(m_boxen.size(), 0);
    QCOMPARE(nummernfeld()->text(), QString());
}

QTEST_MAIN(TestWidKordoArtikelAnfrageSuchEnde)
#include "tst_widkordoartikelanfragesuchendextasten.moc"
