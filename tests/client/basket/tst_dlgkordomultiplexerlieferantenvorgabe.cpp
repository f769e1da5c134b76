/*
 * Tests the dialog that edits a supplier rule: the constructor takes a KordoLieferantenVorgabe,
 * the widgets show it, and getVorgabe() reads a rule back from them. The supplier combo is filled
 * from the shared KordoSettings instance, so init() sets a known supplier list ahead of each test
 * and a dialog must be built after that. The form() helper collects the widgets once per test, and
 * klick() and waehle() operate them as mouse and keyboard would. Expected rules are written with
 * vorgabe(), whose toString specialisation makes failed comparisons readable.
 */
#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "protocol/client/kordosettings.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// QTest::addColumn and QFETCH carry values as metatypes, so the rule can be a column of the data
// table only with this declaration.
Q_DECLARE_METATYPE(KordoLieferantenVorgabe)

namespace {

// Configured suppliers in an order that sorting must change; "bremsdienst"
// starts in lower case and so comes after every capitalised name.
const QList<QPair<int, QString>> kLieferanten{
    {31, QStringLiteral("Teilegroß")}, {7, QStringLiteral("bremsdienst")}, {12, QStringLiteral("Achsen AG")},
    {5, QStringLiteral("Teilegroß")}};

// Gives the shared settings instance a fresh configuration that carries just these suppliers. Call
// it before the dialog is built, since the combo is filled by the time the constructor returns. An
// empty list is allowed and leads to an empty combo.
void setLieferanten(const QList<QPair<int, QString>> &lieferanten)
{
    PelmoraConfig config;
    QList<MultiplexerLieferant> liste;
    for (const auto &l : lieferanten) {
        MultiplexerLieferant lieferant;
        lieferant.id = l.first;
        lieferant.name = l.second;
        liste << lieferant;
    }
    config.getKordo().setMultiplexerLieferanten(liste);
    KordoSettings::instance()->setConfiguration(config, TzVersion(59, 0, 0, 0));
}

// Modes as the tests use them: 0 interactive, 1 cheapest with availability, 2 fixed supplier. The
// fall-backs use 0 for interactive and 1 for cheapest; for missing availability, 2 means keep the
// supplier. So vorgabe(2, 7, 0, 2) reads: supplier 7, ask if he is unknown, keep him without
// stock. Note that unbekannt comes before fehlend here, while the data table further down has
// these two the other way round.
KordoLieferantenVorgabe vorgabe(int modus, int lieferant = 0, int unbekannt = 0, int fehlend = 0)
{
    KordoLieferantenVorgabe v;
    v.modus = modus;
    v.lieferantId = lieferant;
    v.beiUnbekannt = unbekannt;
    v.beiFehlenderVerfuegbarkeit = fehlend;
    return v;
}

} // namespace

namespace QTest {
// QCOMPARE prints the two rules through this specialisation. The text must be allocated with
// qstrdup, because QTest releases it with delete[].
template <>
char *toString(const KordoLieferantenVorgabe &v)
{
    return qstrdup(QStringLiteral("{modus %1, lieferant %2, unbekannt %3, fehlend %4}")
                       .arg(v.modus)
                       .arg(v.lieferantId)
                       .arg(v.beiUnbekannt)
                       .arg(v.beiFehlenderVerfuegbarkeit)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// The supplier rule of multiplexer mode: the dialog shows a rule, the user
// changes it with clicks and keys, and OK hands the shown rule back.
class TestDlgKordoMultiplexerLieferantenVorgabe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void form();
    void suppliersSortedByName();
    void ruleShownAndReturned_data();
    void ruleShownAndReturned();
    void enablingFollowsChoice();
    void userSetsFixedSupplier();
    void untickingKeepsFixedSupplier();
    void withoutSuppliers();
    void cancelKeepsNothing();

private:
    // Borrowed pointers to the dialog's children, valid as long as the dialog lives. A widget that
    // is not found leaves a null in its place.
    struct Form
    {
        QRadioButton *manuell, *billigster, *fest;
        QComboBox *lieferant, *fehlend, *unbekannt;
        QCheckBox *check;
        QWidget *fallback;
        QPushButton *ok, *abbrechen;
    };
    static Form form(DlgKordoMultiplexerLieferantenVorgabe &d);
    static int waehle(QComboBox *combo, int schritte);
    static void klick(QAbstractButton *knopf);
};

// Radio buttons and check boxes stretch over the dialog's width but react
// only on their mark and text; the user clicks the mark.
void TestDlgKordoMultiplexerLieferantenVorgabe::klick(QAbstractButton *knopf)
{
    // Without a position QTest clicks the centre, which on a stretched button can lie to the right
    // of the text, where the click has no effect.
    QTest::mouseClick(knopf, Qt::LeftButton, Qt::NoModifier, QPoint(6, knopf->height() / 2));
}

TestDlgKordoMultiplexerLieferantenVorgabe::Form TestDlgKordoMultiplexerLieferantenVorgabe::form(
    DlgKordoMultiplexerLieferantenVorgabe &d)
{
    auto radio = [&d](const char *n) { return d.findChild<QRadioButton *>(QLatin1String(n)); };
    auto combo = [&d](const char *n) { return d.findChild<QComboBox *>(QLatin1String(n)); };
    // The values go into Form by position, so their order must match the declaration. Two swapped
    // radio buttons would still compile and the tests would then click the wrong one.
    return Form{radio("Radio_manuell"),
                radio("Radio_billigster_mit_bestand"),
                radio("Radio_fester_lieferant"),
                combo("Combo_fester_lieferant"),
                combo("Combo_fester_lieferant_fehlender_bestand"),
                combo("Combo_fester_lieferant_unbekannt"),
                d.findChild<QCheckBox *>(QStringLiteral("Check_fester_lieferant_fehlender_bestand")),
                d.findChild<QWidget *>(QStringLiteral("wid_fester_lieferant_fallback")),
                d.findChild<QPushButton *>(QStringLiteral("But_ok")),
                d.findChild<QPushButton *>(QStringLiteral("But_abbrechen"))};
}

// Moves the combo's choice with the arrow keys, as the user does with the
// keyboard focus on it.
int TestDlgKordoMultiplexerLieferantenVorgabe::waehle(QComboBox *combo, int schritte)
{
    // A positive schritte moves down, a negative one up, and 0 leaves the choice alone. The combo
    // has to be enabled, as a disabled widget takes no keys. Returning the index reached lets the
    // caller see at once whether the steps had their effect.
    combo->setFocus();
    for (int i = 0; i < qAbs(schritte); ++i)
        QTest::keyClick(combo, schritte > 0 ? Qt::Key_Down : Qt::Key_Up);
    return combo->currentIndex();
}

void TestDlgKordoMultiplexerLieferantenVorgabe::initTestCase()
{
    // Runs once, ahead of the first init(), so the product is set before a configuration reaches
    // the settings.
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    qRegisterMetaType<KordoLieferantenVorgabe>();
}

void TestDlgKordoMultiplexerLieferantenVorgabe::init()
{
    // QTest calls this before each test function and each data row, so the empty list set by
    // withoutSuppliers() does not carry over to the next test.
    setLieferanten(kLieferanten);
}

void TestDlgKordoMultiplexerLieferantenVorgabe::form()
{
    DlgKordoMultiplexerLieferantenVorgabe d(vorgabe(0));
    const Form f = form(d);
    QCOMPARE(d.objectName(), QStringLiteral("DlgKordoMultiplexerLieferantenVorgabe"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Lieferantenvorgabe"));
    QCOMPARE(d.size(), QSize(613, 236));
    QCOMPARE(d.windowIcon().cacheKey(), Tz::getIcon(Tz::IconLieferant).cacheKey());
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("label"))->text(),
             QStringLiteral("Wie soll der Lieferant der eingegebenen Artikel gewählt werden?"));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("label_2"))->text(),
             QStringLiteral("Falls der Lieferant unbekannt ist:"));
    QVERIFY(d.findChild<QFrame *>(QStringLiteral("line")));
    QCOMPARE(f.manuell->text(), QStringLiteral("&Interaktive Auswahl des Lieferanten"));
    QCOMPARE(f.billigster->text(),
             QStringLiteral("A&utomatisch den günstigsten Lieferanten mit Verfügbarkeit zuordnen"));
    QCOMPARE(f.fest->text(), QStringLiteral("&Festen Lieferanten vorgeben:"));
    QCOMPARE(f.check->text(), QStringLiteral("Bei fehlender Verfügbarkeit:"));
    // Radio buttons exclude each other by default only among siblings. One moved into the
    // fall-back widget would drop out of the group and be disabled together with that widget.
    for (QRadioButton *r : {f.manuell, f.billigster, f.fest})
        QCOMPARE(r->parentWidget(), static_cast<QWidget *>(&d));
    for (QComboBox *c : {f.fehlend, f.unbekannt}) {
        QCOMPARE(c->count(), 2);
        QCOMPARE(c->itemText(0), QStringLiteral("Interaktiv"));
        // The data values are the same numbers the rule uses for its fall-backs. The value 2 for
        // missing availability has no item here; the unticked check box stands for it.
        QCOMPARE(c->itemData(0).toInt(), 0);
        QCOMPARE(c->itemText(1), QStringLiteral("Günstigster mit Verfügbarkeit"));
        QCOMPARE(c->itemData(1).toInt(), 1);
        QCOMPARE(c->parentWidget(), f.fallback);
    }
    QCOMPARE(f.check->parentWidget(), f.fallback);
    QCOMPARE(f.ok->text(), QStringLiteral("&OK"));
    // untickingKeepsFixedSupplier() depends on this: Return reaches OK because it is the default
    // button.
    QVERIFY(f.ok->isDefault());
    QCOMPARE(f.abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!f.abbrechen->isDefault());
    QVERIFY(!f.ok->icon().isNull());
    QCOMPARE(f.abbrechen->icon().cacheKey(), Tz::getIcon(Tz::IconAbbrechen).cacheKey());
}

void TestDlgKordoMultiplexerLieferantenVorgabe::suppliersSortedByName()
{
    DlgKordoMultiplexerLieferantenVorgabe d(vorgabe(0));
    const Form f = form(d);
    QStringList texte;
    QList<int> ids;
    for (int i = 0; i < f.lieferant->count(); ++i) {
        texte << f.lieferant->itemText(i);
        ids << f.lieferant->itemData(i).toInt();
    }
    QCOMPARE(texte, (QStringList{"Achsen AG", "Teilegroß", "Teilegroß", "bremsdienst"}));
    // The two equal names come out as 5, 31 although 31 is configured first, so the id decides
    // between suppliers of the same name.
    QCOMPARE(ids, (QList<int>{12, 5, 31, 7}));
}

void TestDlgKordoMultiplexerLieferantenVorgabe::ruleShownAndReturned_data()
{
    QTest::addColumn<KordoLieferantenVorgabe>("regel");
    QTest::addColumn<QString>("radio"); // checked radio button, empty: none
    QTest::addColumn<int>("lieferant"); // id shown in the supplier combo
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("fehlend");   // index of the combo, -1 none
    QTest::addColumn<int>("unbekannt"); // index of the combo, -1 none
    QTest::addColumn<KordoLieferantenVorgabe>("zurueck");

    // The combo shows 12 because that is the first supplier after sorting, not because the rule
    // names him. The rule handed back has supplier 0 again: what the disabled widgets show is not
    // read in this mode.
    QTest::newRow("interactive") << vorgabe(0) << "Radio_manuell" << 12 << true << 0 << 0 << vorgabe(0);
    QTest::newRow("cheapest") << vorgabe(1) << "Radio_billigster_mit_bestand" << 12 << true << 0 << 0 << vorgabe(1);
    QTest::newRow("fixed, both fall-backs cheapest")
        << vorgabe(2, 31, 1, 1) << "Radio_fester_lieferant" << 31 << true << 1 << 1 << vorgabe(2, 31, 1, 1);
    // The 2 unticks the box and leaves its combo at index 0. On the way back the unticked box
    // gives 2 again, whatever the combo shows.
    QTest::newRow("fixed, keeps supplier without availability")
        << vorgabe(2, 7, 0, 2) << "Radio_fester_lieferant" << 7 << false << 0 << 0 << vorgabe(2, 7, 0, 2);
    // 99 is not among the configured ids, so the combo stays on its first entry, 12. Confirming
    // without a change therefore returns a different rule from the one passed in.
    QTest::newRow("fixed supplier no longer configured: first one")
        << vorgabe(2, 99, 1, 0) << "Radio_fester_lieferant" << 12 << true << 0 << 1 << vorgabe(2, 12, 1, 0);
    // Neither 8 nor 9 matches the data of an item, so both combos stand at -1. No current item
    // means no data, which reads as 0, and the rule comes back as interactive for both cases.
    QTest::newRow("fixed, unknown fall-back values show no item")
        << vorgabe(2, 5, 8, 9) << "Radio_fester_lieferant" << 5 << true << -1 << -1 << vorgabe(2, 5, 0, 0);
    // Mode 4 checks no button, and its other fields are not shown either: 31, 1, 1 give way to the
    // first supplier and index 0. Reading back finds neither of the first two buttons checked and
    // ends at mode 2.
    QTest::newRow("unknown mode: nothing checked, read as fixed")
        << vorgabe(4, 31, 1, 1) << QString() << 12 << true << 0 << 0 << vorgabe(2, 12, 0, 0);
}

void TestDlgKordoMultiplexerLieferantenVorgabe::ruleShownAndReturned()
{
    QFETCH(KordoLieferantenVorgabe, regel);
    QFETCH(QString, radio);
    QFETCH(int, lieferant);
    QFETCH(bool, check);
    QFETCH(int, fehlend);
    QFETCH(int, unbekannt);
    QFETCH(KordoLieferantenVorgabe, zurueck);

    DlgKordoMultiplexerLieferantenVorgabe d(regel);
    const Form f = form(d);
    // An empty radio equals none of the object names, so that row demands that the three buttons
    // are all off.
    for (QRadioButton *r : {f.manuell, f.billigster, f.fest})
        QCOMPARE(r->isChecked(), r->objectName() == radio);
    QCOMPARE(f.lieferant->currentData().toInt(), lieferant);
    QCOMPARE(f.check->isChecked(), check);
    QCOMPARE(f.fehlend->currentIndex(), fehlend);
    QCOMPARE(f.unbekannt->currentIndex(), unbekannt);

    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&f]() { QTest::mouseClick(f.ok, Qt::LeftButton); }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(d.getVorgabe(), zurueck);
}

void TestDlgKordoMultiplexerLieferantenVorgabe::enablingFollowsChoice()
{
    DlgKordoMultiplexerLieferantenVorgabe d(vorgabe(2, 31, 1, 1));
    const Form f = form(d);
    d.show();
    // klick() works out its point from the height of the button, so the layout has to be in place
    // before the first click.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(f.lieferant->isEnabled());
    QVERIFY(f.fallback->isEnabled());
    QVERIFY(f.fehlend->isEnabled());

    // Interactive: the fixed-supplier widgets are off but keep their choices.
    klick(f.manuell);
    QVERIFY(f.manuell->isChecked());
    QVERIFY(!f.fest->isChecked());
    QVERIFY(!f.lieferant->isEnabled());
    QVERIFY(!f.fallback->isEnabled());
    QVERIFY(!f.fehlend->isEnabled());
    // The disabled widgets still hold 31, 1, 1, yet none of it may get into an interactive rule.
    QCOMPARE(d.getVorgabe(), vorgabe(0));
    WidgetEingabe::bild(&d, QStringLiteral("dlgkordomultiplexerlieferantenvorgabe_manuell"));

    klick(f.billigster);
    QVERIFY(!f.lieferant->isEnabled());
    QCOMPARE(d.getVorgabe(), vorgabe(1));

    klick(f.fest);
    QVERIFY(f.lieferant->isEnabled());
    QVERIFY(f.fallback->isEnabled());
    // The first choices return unchanged after two switches of mode, which shows that disabling
    // does not reset the widgets.
    QCOMPARE(d.getVorgabe(), vorgabe(2, 31, 1, 1));

    // The check box switches only its own combo; the widget around it stays on.
    klick(f.check);
    QVERIFY(!f.check->isChecked());
    QVERIFY(!f.fehlend->isEnabled());
    QVERIFY(f.unbekannt->isEnabled());
    klick(f.check);
    QVERIFY(f.fehlend->isEnabled());

    // With the check box off and the fixed supplier not chosen, both stay off.
    klick(f.check);
    // The box has to be unticked before this click; afterwards it is disabled and would ignore the
    // mouse.
    klick(f.manuell);
    QVERIFY(!f.fehlend->isEnabled());
    QVERIFY(!f.check->isEnabled());
}

void TestDlgKordoMultiplexerLieferantenVorgabe::userSetsFixedSupplier()
{
    DlgKordoMultiplexerLieferantenVorgabe d(vorgabe(0));
    const Form f = form(d);
    bool offen = false;
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        QVERIFY(!f.lieferant->isEnabled());
        // The fixed supplier must be chosen first, since the combos are disabled until then and
        // would not react to the arrow keys below.
        klick(f.fest);
        QVERIFY(f.lieferant->isEnabled());
        // Three steps down from index 0 lead past both "Teilegroß" entries to the last one, id 7,
        // which the returned rule must name.
        QCOMPARE(waehle(f.lieferant, 3), 3); // "bremsdienst"
        QCOMPARE(waehle(f.fehlend, 1), 1);
        QCOMPARE(waehle(f.unbekannt, 1), 1);
        WidgetEingabe::bild(&d, QStringLiteral("dlgkordomultiplexerlieferantenvorgabe_fest"));
        QTest::mouseClick(f.ok, Qt::LeftButton);
    }, &offen);
    QVERIFY(!offen);
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    QCOMPARE(d.getVorgabe(), vorgabe(2, 7, 1, 1));
}

void TestDlgKordoMultiplexerLieferantenVorgabe::untickingKeepsFixedSupplier()
{
    DlgKordoMultiplexerLieferantenVorgabe d(vorgabe(2, 12, 0, 1));
    const Form f = form(d);
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&]() {
        klick(f.check);
        // What the disabled combo still shows does not count.
        QCOMPARE(f.fehlend->currentIndex(), 1);
        // Sent to the dialog itself, Return triggers the default button, so this also covers OK by
        // keyboard.
        QTest::keyClick(&d, Qt::Key_Return);
    });
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    // The rule went in with 1 for missing availability and comes out with 2: the unticked box
    // outweighs the combo, which still stands on 1.
    QCOMPARE(d.getVorgabe(), vorgabe(2, 12, 0, 2));
}

void TestDlgKordoMultiplexerLieferantenVorgabe::withoutSuppliers()
{
    // Replaces the list from init() and must stay ahead of the constructor.
    setLieferanten({});
    DlgKordoMultiplexerLieferantenVorgabe d(vorgabe(2, 12, 1, 1));
    const Form f = form(d);
    QCOMPARE(f.lieferant->count(), 0);
    QVERIFY(f.fest->isChecked());
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&f]() { QTest::mouseClick(f.ok, Qt::LeftButton); });
    QCOMPARE(ergebnis, int(QDialog::Accepted));
    // The empty combo has no current data, so supplier 12 turns into 0, while mode and fall-backs
    // are kept.
    QCOMPARE(d.getVorgabe(), vorgabe(2, 0, 1, 1));
}

void TestDlgKordoMultiplexerLieferantenVorgabe::cancelKeepsNothing()
{
    // Taken before the dialog exists, so that keys added by its constructor would be noticed as
    // well.
    const QStringList vorher = KordoSettings::getTzSettings()->allKeys();
    DlgKordoMultiplexerLieferantenVorgabe d(vorgabe(1));
    const Form f = form(d);
    const int ergebnis = WidgetEingabe::fuehreAus(&d, [&f]() {
        klick(f.manuell);
        QTest::mouseClick(f.abbrechen, Qt::LeftButton);
    });
    QCOMPARE(ergebnis, int(QDialog::Rejected));
    QVERIFY(d.isRejected());
    // getVorgabe() reads the widgets even after a rejection and gives the clicked mode 0, not the
    // 1 passed in. A caller has to look at the result before using the rule.
    QCOMPARE(d.getVorgabe(), vorgabe(0));
    // The rule belongs to the request tab; the dialog stores nothing.
    QCOMPARE(KordoSettings::getTzSettings()->allKeys(), vorher);
}

QTEST_MAIN(TestDlgKordoMultiplexerLieferantenVorgabe)
#include "tst_dlgkordomultiplexerlieferantenvorgabe.moc"
