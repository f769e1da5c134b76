/*
 * Checks the bar of document totals through its public calls: amounts, discounts and weights go in
 * through the setters, and the label text and visibility of each field are read back. Two helpers
 * do the reading, so a test names a kind of total and need not know the widgets inside. Tests with
 * many cases take their rows from a function of the same name ending in _data. One test runs
 * fixture lines through the tax totals into the bar, and the last one measures contrast with the
 * bar inside a parent widget. German number formats are set once, the settings again before each
 * test.
 */
#include "client/documents/widkordosummen.h"

#include "tests/client/positionstesthilfe.h"
#include "tests/support/lesbarkeit.h"
#include "tests/support/widgeteingabe.h"
#include "utils/steuersummen.h"
#include "utils/tzfarben.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <QtTest>

#include <limits>

using namespace PositionsTest;

// QtTest keeps the cells of a data table as QVariant, so addColumn and QFETCH accept Prozent only
// once it is declared here, at global scope.
Q_DECLARE_METATYPE(Prozent)

namespace {

// Finds the label through the field frame. A missing field or label yields a marker text in place
// of a null access, so the comparison fails with a readable message.
QString text(const WidSummen &panel, int summe)
{
    QFrame *feld = panel.getSummenFeld(summe);
    QLabel *label = feld ? feld->findChild<QLabel *>() : nullptr;
    return label ? label->text() : QStringLiteral("<kein Feld>");
}

// isVisibleTo asks whether the field would show if the panel did, so the answer does not depend on
// the panel being on screen. A kind without a field counts as not visible, so a negated check also
// passes when the field is missing.
bool sichtbar(const WidSummen &panel, int summe)
{
    QFrame *feld = panel.getSummenFeld(summe);
    return feld && feld->isVisibleTo(&panel);
}

} // namespace

class TestWidKordoSummen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void offeredKindsAndColours();
    void afterConstruction();
    void purchaseTotals_data();
    void purchaseTotals();
    void listPrices();
    void weight_data();
    void weight();
    void additionalCurrency();
    void visibility();
    void totalsOfDocumentLines();
    void readable_data();
    void readable();
};

void TestWidKordoSummen::initTestCase()
{
    // The expected texts are written with a decimal comma and dots between thousands, such as
    // 1.234,50.
    setzeDeutscheZahlen();
}

void TestWidKordoSummen::init()
{
    // KordoSettings is one shared instance, and additionalCurrency switches on a second currency
    // there without taking it back. The tests that run after it expect texts without CHF, so the
    // settings must be set anew each time.
    standardEinstellungen();
}

void TestWidKordoSummen::offeredKindsAndColours()
{
    WidKordoSummen panel;
    // The comparison includes the order, which the layout check further down relies on.
    QCOMPARE(panel.getAngeboteneSummen(), (QList<int>{WidSummen::EinkaufspreisNetto, WidSummen::EinkaufspreisBrutto,
                                                      WidSummen::ListenpreisNetto, WidSummen::ListenpreisBrutto,
                                                      WidSummen::Gewicht}));
    QCOMPARE(panel.getStandardSummen(), QList<int>{WidSummen::ListenpreisNetto});
    QCOMPARE(panel.getFarbe(WidSummen::EinkaufspreisNetto), Tz::getFarbe(Tz::FarbeNettoPreis));
    QCOMPARE(panel.getFarbe(WidSummen::ListenpreisNetto), Tz::getFarbe(Tz::FarbeNettoPreis));
    QCOMPARE(panel.getFarbe(WidSummen::EinkaufspreisBrutto), Tz::getFarbe(Tz::FarbeBruttoPreis));
    QCOMPARE(panel.getFarbe(WidSummen::ListenpreisBrutto), Tz::getFarbe(Tz::FarbeBruttoPreis));
    // The weight is offered but has no colour of its own. It answers with an invalid colour, just
    // as the kind that is not offered does.
    QVERIFY(!panel.getFarbe(WidSummen::Gewicht).isValid());
    QVERIFY(!panel.getFarbe(WidSummen::Anzahl).isValid());

    // The fields stand in the offered order and wear their colours.
    QLayout *layout = panel.findChild<QLayout *>(QStringLiteral("Layout"));
    const QList<int> angeboten = panel.getAngeboteneSummen();
    // Compared before the loop: a surplus item would go unnoticed there, and itemAt returns null
    // past the end.
    QCOMPARE(layout->count(), angeboten.size());
    for (int i = 0; i < angeboten.size(); ++i)
        QCOMPARE(layout->itemAt(i)->widget(), panel.getSummenFeld(angeboten.at(i)));
    QFrame *netto = panel.getSummenFeld(WidSummen::EinkaufspreisNetto);
    // backgroundRole names the palette entry the frame really paints with, so the check does not
    // depend on which role the panel chose.
    QCOMPARE(netto->palette().color(netto->backgroundRole()), Tz::getFarbe(Tz::FarbeNettoPreis));

    // A kind that is not offered gets no field.
    panel.setSummenText(WidSummen::Anzahl, QStringLiteral("Anzahl: 3"));
    QVERIFY(!panel.isGewaehlt(WidSummen::Anzahl));
}

void TestWidKordoSummen::afterConstruction()
{
    WidKordoSummen panel;
    panel.show();
    QCOMPARE(text(panel, WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: 0,00 €"));
    QCOMPARE(text(panel, WidSummen::EinkaufspreisBrutto), QStringLiteral("Summe (brutto): 0,00 €"));
    QCOMPARE(text(panel, WidSummen::ListenpreisNetto), QStringLiteral("Listenpreis: 0,00 €"));
    QCOMPARE(text(panel, WidSummen::ListenpreisBrutto), QStringLiteral("Listenpreis (brutto): 0,00 €"));
    QCOMPARE(text(panel, WidSummen::Gewicht), QStringLiteral("Gewicht: 0 g"));
    // A weight of zero hides its field, and that must hold at once. The next check may wait, since
    // QTRY_VERIFY runs the event loop until the field shows or the time is up.
    QVERIFY(!sichtbar(panel, WidSummen::Gewicht));
    QTRY_VERIFY(sichtbar(panel, WidSummen::EinkaufspreisNetto));

    // reset brings back the empty state after figures were shown.
    panel.setSummeNetto(Preis(12.5), Prozent(3.0));
    panel.setGewicht(Gewicht(500));
    panel.reset();
    QCOMPARE(text(panel, WidSummen::EinkaufspreisNetto), QStringLiteral("Summe: 0,00 €"));
    QVERIFY(!sichtbar(panel, WidSummen::Gewicht));
}

// Only the discount differs between the rows, while the amounts stay the same: the panel names the
// discount in the label and does not deduct it again. The sign turns round on the way, so
// Prozent(5.0) reads "-5 %" and a surcharge, Prozent(-3.0), reads "+3 %".
void TestWidKordoSummen::purchaseTotals_data()
{
    QTest::addColumn<Prozent>("rabatt");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("brutto");

    QTest::newRow("no discount") << Prozent(0.0) << "Summe: 1.234,50 €" << "Summe (brutto): 1.469,06 €";
    // A discount made from text that is no number is treated like none: the label gets no
    // addition.
    QTest::newRow("invalid discount") << Prozent(QStringLiteral("kein")) << "Summe: 1.234,50 €"
                                      << "Summe (brutto): 1.469,06 €";
    QTest::newRow("5 % discount") << Prozent(5.0) << "Summe (inkl. -5 %): 1.234,50 €"
                                  << "Summe (brutto inkl. -5 %): 1.469,06 €";
    QTest::newRow("3 % surcharge") << Prozent(-3.0) << "Summe (inkl. +3 %): 1.234,50 €"
                                   << "Summe (brutto inkl. +3 %): 1.469,06 €";
    QTest::newRow("2,5 % discount") << Prozent(2.5) << "Summe (inkl. -2,5 %): 1.234,50 €"
                                    << "Summe (brutto inkl. -2,5 %): 1.469,06 €";
}

void TestWidKordoSummen::purchaseTotals()
{
    QFETCH(Prozent, rabatt);
    QFETCH(QString, netto);
    QFETCH(QString, brutto);
    WidKordoSummen panel;
    panel.setSummeNetto(Preis(1234.5), rabatt);
    // The third decimal tests the rounding: 1469.055 must read 1.469,06.
    panel.setSummeBrutto(Preis(1469.055), rabatt);
    QCOMPARE(text(panel, WidSummen::EinkaufspreisNetto), netto);
    QCOMPARE(text(panel, WidSummen::EinkaufspreisBrutto), brutto);
}

void TestWidKordoSummen::listPrices()
{
    WidKordoSummen panel;
    // Rounding carries over into the whole number, 99.999 to 100,00, and the negative amount below
    // keeps its sign.
    panel.setListenpreisNetto(Preis(99.999));
    panel.setListenpreisBrutto(Preis(-12.0));
    QCOMPARE(text(panel, WidSummen::ListenpreisNetto), QStringLiteral("Listenpreis: 100,00 €"));
    QCOMPARE(text(panel, WidSummen::ListenpreisBrutto), QStringLiteral("Listenpreis (brutto): -12,00 €"));
}

void TestWidKordoSummen::weight_data()
{
    QTest::addColumn<int>("gramm");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<bool>("gezeigt");
    // Below 1000 g the text stays in grams, from 1000 g on it is in kilograms without trailing
    // zeros: 3250 g gives 3,25 kg. The largest qint32, 2147483647 g, is 2.147.483,647 kg and is
    // rounded to 2.147.483,65. Only zero hides the field.
    QTest::newRow("none") << 0 << "Gewicht: 0 g" << false;
    QTest::newRow("grams") << 999 << "Gewicht: 999 g" << true;
    QTest::newRow("one kilogram") << 1000 << "Gewicht: 1 kg" << true;
    QTest::newRow("kilograms with decimals") << 3250 << "Gewicht: 3,25 kg" << true;
    // A basket's sum stays at the largest weight: it weighs more than that.
    QTest::newRow("the largest weight") << std::numeric_limits<qint32>::max() << "Gewicht: mehr als 2.147.483,65 kg"
                                        << true;
}

void TestWidKordoSummen::weight()
{
    QFETCH(int, gramm);
    QFETCH(QString, erwartet);
    QFETCH(bool, gezeigt);
    WidKordoSummen panel;
    panel.show();
    panel.setGewicht(Gewicht(gramm));
    QCOMPARE(text(panel, WidSummen::Gewicht), erwartet);
    QTRY_COMPARE(sichtbar(panel, WidSummen::Gewicht), gezeigt);
    // Back to nothing: hidden again.
    panel.setGewicht(Gewicht(0));
    QVERIFY(!sichtbar(panel, WidSummen::Gewicht));
}

void TestWidKordoSummen::additionalCurrency()
{
    // With the factor 0.95, 119,00 € becomes 113,05 CHF and 238,00 € becomes 226,10 CHF.
    KordoSettings::instance()->setZusatzWaehrung(QStringLiteral("CHF"), 0.95);
    KordoSettings::instance()->setZusatzWaehrungAnzeigen(true);
    WidKordoSummen panel;
    panel.setSummeNetto(Preis(100.0), Prozent(5.0));
    // Net and gross get different discounts on purpose: each label must show its own, so "-5 %"
    // stands in the net text alone.
    panel.setSummeBrutto(Preis(119.0), Prozent(0.0));
    panel.setListenpreisNetto(Preis(200.0));
    panel.setListenpreisBrutto(Preis(238.0));
    panel.setGewicht(Gewicht(1500));
    QCOMPARE(text(panel, WidSummen::EinkaufspreisNetto), QStringLiteral("Summe (inkl. -5 %): 100,00 € (95,00 CHF)"));
    QCOMPARE(text(panel, WidSummen::EinkaufspreisBrutto), QStringLiteral("Summe (brutto): 119,00 € (113,05 CHF)"));
    QCOMPARE(text(panel, WidSummen::ListenpreisNetto), QStringLiteral("Listenpreis: 200,00 € (190,00 CHF)"));
    QCOMPARE(text(panel, WidSummen::ListenpreisBrutto),
             QStringLiteral("Listenpreis (brutto): 238,00 € (226,10 CHF)"));
    // The weight is no price and gets no amount in the second currency.
    QCOMPARE(text(panel, WidSummen::Gewicht), QStringLiteral("Gewicht: 1,5 kg"));
}

void TestWidKordoSummen::visibility()
{
    WidKordoSummen panel;
    panel.show();
    // One switch covers both the net and the gross field.
    panel.setEinkaufspreisSichtbar(false);
    QVERIFY(!sichtbar(panel, WidSummen::EinkaufspreisNetto));
    QVERIFY(!sichtbar(panel, WidSummen::EinkaufspreisBrutto));
    QTRY_VERIFY(sichtbar(panel, WidSummen::ListenpreisNetto));

    // New figures do not bring hidden kinds back.
    panel.setSummeNetto(Preis(5.0), Prozent(0.0));
    QVERIFY(!sichtbar(panel, WidSummen::EinkaufspreisNetto));

    // No weight was set, so its field is hidden already. With the purchase prices off too, this
    // call takes away the last visible totals.
    panel.setListenpreisSichtbar(false);
    QVERIFY(!sichtbar(panel, WidSummen::ListenpreisNetto));
    QVERIFY(!sichtbar(panel, WidSummen::ListenpreisBrutto));
    // Nothing left to show: the bar says so.
    QTRY_VERIFY(sichtbar(panel, WidSummen::KeineSumme));

    panel.setEinkaufspreisSichtbar(true);
    QVERIFY(sichtbar(panel, WidSummen::EinkaufspreisNetto));
    QVERIFY(sichtbar(panel, WidSummen::EinkaufspreisBrutto));
    QVERIFY(!sichtbar(panel, WidSummen::KeineSumme));
}

void TestWidKordoSummen::totalsOfDocumentLines()
{
    // What a document tab writes for the lines it shows: the VAT totals of
    // the lines with the document's discount, the list prices and the weight.
    const QList<PelmoraPosition> positionen = fixturePositionen();
    // The expected sums below are worked out by hand from these lines, so a changed fixture should
    // fail here first. The cast gives QCOMPARE two operands of the same type.
    QCOMPARE(positionen.size(), int(AnzahlZeilen));
    SteuerSummen summen;
    summen.setRabatt(Prozent(2.0));
    Gewicht gewicht;
    Preis listeNetto;
    for (const PelmoraPosition &position : positionen) {
        // Lines that are not articles count neither for the sums nor for the weight.
        if (!position.isArtikel())
            continue;
        summen.addPosition(position.getTyp(), SteuerSummen::Netto, position.getEinzelpreisNetto(),
                           position.getPositionspreisBrutto(), position.getMenge(), position.getMwst(), 2,
                           position.getListenpreis(), Prozent::getHundert(), Prozent::getHundert(), 2);
        // Added up separately from SteuerSummen, as a second way to the list price the panel
        // shows.
        listeNetto += position.getListenpreis() * position.getMenge();
        gewicht += Gewicht(250) * position.getMenge();
    }

    WidKordoSummen panel;
    panel.setSummeNetto(summen.getSumme(), summen.getRabatt());
    panel.setSummeBrutto(summen.getSummeBrutto(), summen.getRabatt());
    // The discount of 2 % does not touch the list prices: they stay at 246,00 € while the net sum
    // falls from 300 to 294.
    panel.setListenpreisNetto(summen.getListenpreis());
    panel.setListenpreisBrutto(summen.getListenpreisBrutto());
    panel.setGewicht(gewicht);
    panel.updateFarben();

    // Articles 601 (4 x 40), 602 (2 x 8,50), 606 (0), 607 (120) and the
    // unsaved 3: 300 € net, less 2 %.
    QCOMPARE(summen.getSumme(), Preis(294.0));
    QCOMPARE(text(panel, WidSummen::EinkaufspreisNetto), QStringLiteral("Summe (inkl. -2 %): 294,00 €"));
    // The expected amount comes from the same SteuerSummen object, so this compares the label and
    // the format, not the tax calculation.
    QCOMPARE(text(panel, WidSummen::EinkaufspreisBrutto),
             QStringLiteral("Summe (brutto inkl. -2 %): ") + summen.getSummeBrutto().toString(true, Menge(1.0), 2));
    // List prices: 4 x 50 + 2 x 8 + 1 x 30.
    QCOMPARE(listeNetto, Preis(246.0));
    QCOMPARE(text(panel, WidSummen::ListenpreisNetto), QStringLiteral("Listenpreis: 246,00 €"));
    // Nine pieces of 250 g.
    QCOMPARE(text(panel, WidSummen::Gewicht), QStringLiteral("Gewicht: 2,25 kg"));

    panel.resize(900, 40);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The picture is taken only once the weight field is in place.
    QTRY_VERIFY(sichtbar(panel, WidSummen::Gewicht));
    WidgetEingabe::bild(&panel, QStringLiteral("summen"));
}

void TestWidKordoSummen::readable_data()
{
    QTest::addColumn<int>("summe");
    QTest::addColumn<bool>("aktiv");
    // The names are plain char pointers because addRow formats them with %s.
    const QList<QPair<const char *, int>> arten = {{"purchase net", WidSummen::EinkaufspreisNetto},
                                                   {"purchase gross", WidSummen::EinkaufspreisBrutto},
                                                   {"list net", WidSummen::ListenpreisNetto},
                                                   {"list gross", WidSummen::ListenpreisBrutto},
                                                   {"weight", WidSummen::Gewicht}};
    for (const auto &art : arten) {
        QTest::addRow("%s, enabled", art.first) << art.second << true;
        QTest::addRow("%s, disabled", art.first) << art.second << false;
    }
}

// Each total of the client can be read in its colours, also while the tab is
// disabled (before the log-in): contrast at least 4.5:1 (WCAG).
void TestWidKordoSummen::readable()
{
    QFETCH(int, summe);
    QFETCH(bool, aktiv);
    QWidget tab;
    auto *layout = new QVBoxLayout(&tab);
    auto *panel = new WidKordoSummen;
    // The layout hands the panel to tab as its parent, and tab deletes it at the end of the test.
    layout->addWidget(panel);
    panel->setSummeBrutto(Preis(1234.56), Prozent(5.0));
    // Without a weight its field would be hidden, and the rows for the weight would fail at the
    // visibility check.
    panel->setGewicht(Gewicht(19480));
    // Disabling the parent disables the panel with it, which is how a disabled tab reaches the
    // fields.
    tab.setEnabled(aktiv);
    tab.resize(1200, 60);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QFrame *feld = panel->getSummenFeld(summe);
    // Unlike the helper above, isVisible is true only if the window itself is shown, as the
    // contrast is to be judged on a displayed field.
    QVERIFY(feld && feld->isVisible());
    const QString fehler = Lesbarkeit::fehler(feld->findChild<QLabel *>(), feld);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
}

QTEST_MAIN(TestWidKordoSummen)

#include "tst_widkordosummen.moc"
