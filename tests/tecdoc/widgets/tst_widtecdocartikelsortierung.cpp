/*
 * Drives a real sort bar widget, by mouse clicks and by its setters, and compares its state in
 * text form. zustand() turns the checked buttons and offered radios into one string and paar()
 * does the same for the sort pair, so a data row can state a whole expected state in one line.
 * init() gives every row fresh settings with a marker as the stored price type, which shows
 * afterwards whether the bar wrote to them. cleanup() hands back every use of the shared settings
 * object.
 */
#include "tecdoc/widgets/widtecdocartikelsortierung.h"

#include "tecdoc/tecdocsettings.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzsettings.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using Sortierung = WidTecDocArtikelSortierung::Sortierung;

// Needed before Sortierung can be a QTest column type or be read with QFETCH, as in
// setSortierung_data().
Q_DECLARE_METATYPE(Sortierung)

// The sort bar as the user drives it: which pair each click reports, which
// choices the bar offers then, and how the bar shows a pair it is given.
class TestWidTecDocArtikelSortierung : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void klicks_data();
    void klicks();
    void setSortierung_data();
    void setSortierung();
    void verkaufspreisEntzogen();

private:
    // Fetched once in initTestCase() and not deleted here.
    TzSettings *m_store = nullptr;
    // Requested anew in init() and released in cleanup(), so it is valid only while a test runs.
    TecDocSettings *m_settings = nullptr;
};

namespace {

// Differs from 0 and 1, the price types the clicks store, so "not written" cannot be mistaken for
// "purchase price written".
constexpr int Unberuehrt = 7;

// The order matters: zustand() lists the radios in this order, and every expected string relies on
// it.
const QStringList RadioNamen{ "Radio_hersteller", "Radio_bestand", "Radio_einkaufspreis", "Radio_verkaufspreis" };

// "H" or "B" for the button that is on ("-" for none), then the radio
// buttons on offer, the selected one marked with "*"; the radios are left
// out while their row is hidden.
QString zustand(const WidTecDocArtikelSortierung &bar)
{
    QString text;
    if (bar.findChild<QPushButton *>("But_hersteller")->isChecked())
        text += "H";
    // Tested independently of the first button: if both were on, the text would start with "HB"
    // and match no expected string.
    if (bar.findChild<QPushButton *>("But_bestand")->isChecked())
        text += "B";
    if (text.isEmpty())
        text = "-";
    // isHidden() asks whether the widget itself was hidden, so this also works for bars that are
    // not shown, as in setSortierung().
    if (bar.findChild<QWidget *>("Wid_radios")->isHidden())
        return text;
    QStringList radios;
    // With kind 1 and no sales price this gives "H: Lagerbestand, *Einkaufspreis". Two radios
    // selected at once would show as two stars.
    for (const QString &name : RadioNamen) {
        auto *radio = bar.findChild<QRadioButton *>(name);
        if (!radio->isHidden())
            radios << (radio->isChecked() ? "*" : "") + radio->text();
    }
    return text + ": " + radios.join(", ");
}

// Sortierung{ 3, 0 } becomes "3,0": first the kind, then the price type.
QString paar(const Sortierung &s)
{
    return QStringLiteral("%1,%2").arg(s.art).arg(s.preisTyp);
}

} // namespace

void TestWidTecDocArtikelSortierung::initTestCase()
{
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QVERIFY(m_store);
}

void TestWidTecDocArtikelSortierung::init()
{
    // The group is removed before the settings object is requested, so values stored by an earlier
    // row do not reach this one.
    m_store->remove(TecDocSettings::getSettingsKey());
    m_settings = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    QVERIFY(m_settings);
    // A value the bar never writes: rows that click no price radio keep it.
    m_settings->setSortierungPreisTyp(Unberuehrt);
}

void TestWidTecDocArtikelSortierung::cleanup()
{
    // Loops instead of releasing once, so that the count reaches 0 however many uses are still
    // open, also after a test that stopped at a failed check.
    while (TecDocSettings::getAnzahlNutzungen() > 0)
        TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
}

void TestWidTecDocArtikelSortierung::form()
{
    WidTecDocArtikelSortierung bar;
    bar.setVerkaufspreisErlaubt(true);
    bar.setSortierung(1, 0);
    // Measured before show(), because a window system may resize a window once it is shown.
    QCOMPARE(bar.size(), QSize(883, 25));
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    WidgetEingabe::bild(&bar, QStringLiteral("artikelsortierung"));

    QCOMPARE(bar.findChild<QLabel *>("label")->text(), QStringLiteral("Artikel nach oben:"));
    QCOMPARE(bar.findChild<QLabel *>("label_2")->text(), QStringLiteral("Sortierung:"));
    for (const char *name : { "But_hersteller", "But_bestand" }) {
        auto *button = bar.findChild<QPushButton *>(name);
        QVERIFY(button->isCheckable());
        // Inside a dialog an auto-default button answers the Enter key, which would change the
        // sorting unasked.
        QVERIFY(!button->autoDefault());
    }
    QCOMPARE(bar.findChild<QPushButton *>("But_hersteller")->text(), QStringLiteral("Relevante Hersteller"));
    QCOMPARE(bar.findChild<QPushButton *>("But_bestand")->text(), QStringLiteral("Lagerbestand"));
    QStringList texte;
    // Includes the radio that is hidden for kind 1; a hidden button still has its text.
    for (const QString &name : RadioNamen)
        texte << bar.findChild<QRadioButton *>(name)->text();
    QCOMPARE(texte, (QStringList{ "Relevante Hersteller", "Lagerbestand", "Einkaufspreis", "Verkaufspreis" }));

    // A new bar: nothing on, no secondary choice.
    WidTecDocArtikelSortierung neu;
    QCOMPARE(zustand(neu), QStringLiteral("-"));
    QCOMPARE(paar(neu.getSortierung()), QStringLiteral("0,0"));
    QVERIFY(!neu.isVerkaufspreisErlaubt());
}

void TestWidTecDocArtikelSortierung::klicks_data()
{
    QTest::addColumn<bool>("erlaubt");
    QTest::addColumn<int>("modus");
    QTest::addColumn<QStringList>("klicks");
    QTest::addColumn<QStringList>("gemeldet"); // the pair the bar gives when changed() arrives, per click
    QTest::addColumn<QString>("ende");
    QTest::addColumn<int>("preisTyp"); // the stored "sortierungpreistyp" afterwards

    // The purchase price is preselected here without a click on its radio, so nothing is stored
    // and the marker 7 stays.
    QTest::newRow("manufacturers first")
        << true << 0 << QStringList{ "But_hersteller" } << QStringList{ "1,0" }
        << "H: Lagerbestand, *Einkaufspreis, Verkaufspreis" << Unberuehrt;
    QTest::newRow("manufacturers, then stock")
        << true << 0 << QStringList{ "But_hersteller", "Radio_bestand" } << QStringList{ "1,0", "3,0" }
        << "H: *Lagerbestand, Einkaufspreis, Verkaufspreis" << Unberuehrt;
    // A price radio replaces the stock choice: the kind falls from 3 back to 1, the price type
    // becomes 1, and only this last click writes to the settings.
    QTest::newRow("manufacturers, stock, then sales price")
        << true << 0 << QStringList{ "But_hersteller", "Radio_bestand", "Radio_verkaufspreis" }
        << QStringList{ "1,0", "3,0", "1,1" } << "H: Lagerbestand, Einkaufspreis, *Verkaufspreis" << 1;
    // Ends with 0 stored and not 7, which proves that choosing the purchase price is written as
    // well.
    QTest::newRow("sales price, back to purchase price")
        << true << 0 << QStringList{ "But_hersteller", "Radio_verkaufspreis", "Radio_einkaufspreis" }
        << QStringList{ "1,0", "1,1", "1,0" } << "H: Lagerbestand, *Einkaufspreis, Verkaufspreis" << 0;
    QTest::newRow("stock first")
        << true << 0 << QStringList{ "But_bestand" } << QStringList{ "2,0" }
        << "B: Relevante Hersteller, *Einkaufspreis, Verkaufspreis" << Unberuehrt;
    QTest::newRow("stock, then manufacturers")
        << true << 0 << QStringList{ "But_bestand", "Radio_hersteller" } << QStringList{ "2,0", "4,0" }
        << "B: *Relevante Hersteller, Einkaufspreis, Verkaufspreis" << Unberuehrt;
    // Kind 3 goes to 2 and not to 4: changing the button drops the secondary choice and falls back
    // to the purchase price.
    QTest::newRow("from manufacturers/stock over to stock")
        << true << 0 << QStringList{ "But_hersteller", "Radio_bestand", "But_bestand" }
        << QStringList{ "1,0", "3,0", "2,0" } << "B: Relevante Hersteller, *Einkaufspreis, Verkaufspreis" << Unberuehrt;
    // Unlike the stock choice, a price type is carried over: 1,1 becomes 2,1. The stored 1 comes
    // from the radio click before.
    QTest::newRow("the sales price stays when the button changes")
        << true << 0 << QStringList{ "But_hersteller", "Radio_verkaufspreis", "But_bestand" }
        << QStringList{ "1,0", "1,1", "2,1" } << "B: Relevante Hersteller, Einkaufspreis, *Verkaufspreis" << 1;
    // The second click still sends changed(), with the same pair, so two reports are expected.
    QTest::newRow("the button that is on cannot be switched off")
        << true << 0 << QStringList{ "But_hersteller", "But_hersteller" } << QStringList{ "1,0", "1,0" }
        << "H: Lagerbestand, *Einkaufspreis, Verkaufspreis" << Unberuehrt;
    QTest::newRow("ordering client: no sales price even when allowed")
        << true << 1 << QStringList{ "But_hersteller" } << QStringList{ "1,0" } << "H: Lagerbestand, *Einkaufspreis"
        << Unberuehrt;
    QTest::newRow("sales price not allowed")
        << false << 0 << QStringList{ "But_bestand" } << QStringList{ "2,0" }
        << "B: Relevante Hersteller, *Einkaufspreis" << Unberuehrt;
    // Together with the rows for modes 0 and 1 this shows that only mode 1 withholds an allowed
    // sales price.
    QTest::newRow("mode 2 offers the allowed sales price")
        << true << 2 << QStringList{ "But_bestand" } << QStringList{ "2,0" }
        << "B: Relevante Hersteller, *Einkaufspreis, Verkaufspreis" << Unberuehrt;
}

void TestWidTecDocArtikelSortierung::klicks()
{
    QFETCH(bool, erlaubt);
    QFETCH(int, modus);
    QFETCH(QStringList, klicks);
    QFETCH(QStringList, gemeldet);
    QFETCH(QString, ende);
    QFETCH(int, preisTyp);

    WidTecDocArtikelSortierung bar;
    bar.setVerkaufspreisErlaubt(erlaubt);
    bar.setModus(modus);
    bar.setSortierung(0, 0);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    QStringList paare;
    // Reads the pair inside the signal, so the bar must have finished updating itself before it
    // emits changed().
    connect(&bar, &WidTecDocArtikelSortierung::changed, this, [&] { paare << paar(bar.getSortierung()); });
    for (const QString &name : klicks) {
        auto *button = bar.findChild<QAbstractButton *>(name);
        // A radio becomes visible only through an earlier click in the list. The check therefore
        // also confirms that the user could reach it, and it needs the bar to be shown.
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Compares whole lists, so a missing, doubled or swapped report fails, not just a wrong pair.
    QCOMPARE(paare, gemeldet);
    QCOMPARE(zustand(bar), ende);
    // What the bar shows is what it reports.
    QCOMPARE(paar(bar.getSortierung()), gemeldet.last());
    QCOMPARE(m_settings->getSortierungPreisTyp(), preisTyp);
}

void TestWidTecDocArtikelSortierung::setSortierung_data()
{
    QTest::addColumn<bool>("erlaubt");
    QTest::addColumn<int>("modus");
    // Applied first, so that a row can show what is left over from an earlier state.
    QTest::addColumn<Sortierung>("vorher");
    QTest::addColumn<Sortierung>("sortierung");
    QTest::addColumn<QString>("ende");
    QTest::addColumn<QString>("gelesen");

    QTest::newRow("kind 1 with sales price")
        << true << 0 << Sortierung{ 0, 0 } << Sortierung{ 1, 1 } << "H: Lagerbestand, Einkaufspreis, *Verkaufspreis"
        << "1,1";
    // The request 1,1 is read back as 1,0: a price type that is not on offer is replaced, not
    // remembered.
    QTest::newRow("kind 1, sales price hidden: purchase price")
        << false << 0 << Sortierung{ 0, 0 } << Sortierung{ 1, 1 } << "H: Lagerbestand, *Einkaufspreis" << "1,0";
    QTest::newRow("kind 2 in the ordering client")
        << true << 1 << Sortierung{ 0, 0 } << Sortierung{ 2, 1 } << "B: Relevante Hersteller, *Einkaufspreis"
        << "2,0";
    // With a secondary choice in place of a price the price type does not count, so 3,1 reads back
    // as 3,0.
    QTest::newRow("kind 3") << true << 0 << Sortierung{ 0, 0 } << Sortierung{ 3, 1 }
                            << "H: *Lagerbestand, Einkaufspreis, Verkaufspreis" << "3,0";
    QTest::newRow("kind 4") << true << 0 << Sortierung{ 0, 0 } << Sortierung{ 4, 0 }
                            << "B: *Relevante Hersteller, Einkaufspreis, Verkaufspreis" << "4,0";
    QTest::newRow("back to 0: both off, no radios")
        << true << 0 << Sortierung{ 2, 0 } << Sortierung{ 0, 0 } << "-" << "0,0";
    // Starts from kind 3, so the buttons and radios of the earlier pair have to be cleared, not
    // merely left alone.
    QTest::newRow("an unknown kind shows as none") << true << 0 << Sortierung{ 3, 0 } << Sortierung{ 9, 0 } << "-"
                                                   << "0,0";
    QTest::newRow("an unknown price type is the purchase price")
        << true << 0 << Sortierung{ 0, 0 } << Sortierung{ 1, 5 } << "H: Lagerbestand, *Einkaufspreis, Verkaufspreis"
        << "1,0";
}

void TestWidTecDocArtikelSortierung::setSortierung()
{
    QFETCH(bool, erlaubt);
    QFETCH(int, modus);
    QFETCH(Sortierung, vorher);
    QFETCH(Sortierung, sortierung);
    QFETCH(QString, ende);
    QFETCH(QString, gelesen);

    WidTecDocArtikelSortierung bar;
    // Created before the first setter, so that a signal from setting the permission or the mode
    // would be counted too.
    QSignalSpy changed(&bar, &WidTecDocArtikelSortierung::changed);
    bar.setVerkaufspreisErlaubt(erlaubt);
    bar.setModus(modus);
    bar.setSortierung(vorher);
    bar.setSortierung(sortierung);
    QCOMPARE(zustand(bar), ende);
    QCOMPARE(paar(bar.getSortierung()), gelesen);
    // Only the user's clicks are reported, and nothing is stored.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_settings->getSortierungPreisTyp(), Unberuehrt);
}

void TestWidTecDocArtikelSortierung::verkaufspreisEntzogen()
{
    WidTecDocArtikelSortierung bar;
    bar.setVerkaufspreisErlaubt(true);
    bar.setSortierung(2, 1);
    QCOMPARE(paar(bar.getSortierung()), QStringLiteral("2,1"));

    // Taking the sales price away moves its selection to the purchase price.
    bar.setVerkaufspreisErlaubt(false);
    QCOMPARE(zustand(bar), QStringLiteral("B: Relevante Hersteller, *Einkaufspreis"));
    QCOMPARE(paar(bar.getSortierung()), QStringLiteral("2,0"));

    // So does switching to the ordering client's mode.
    bar.setVerkaufspreisErlaubt(true);
    // Selects the sales price again, since the withdrawal above had moved the selection to the
    // purchase price.
    bar.setSortierung(1, 1);
    bar.setModus(1);
    QCOMPARE(paar(bar.getSortierung()), QStringLiteral("1,0"));
    QVERIFY(bar.findChild<QRadioButton *>("Radio_verkaufspreis")->isHidden());
    // Allowing it again does not bring it back there.
    bar.setVerkaufspreisErlaubt(true);
    QVERIFY(bar.findChild<QRadioButton *>("Radio_verkaufspreis")->isHidden());
}

// Provides main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestWidTecDocArtikelSortierung)
#include "tst_widtecdocartikelsortierung.moc"
