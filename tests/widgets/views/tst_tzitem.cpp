/*
 * Runs the cell item classes through Qt Test, mostly by type number: a row names a type, a helper
 * builds the item through TzItem::create, and the result is read back as text, display value, edit
 * value and typed value. Two input paths are kept apart: setValue, which has to interpret whatever
 * it is given, and the typed setters such as setPreis, which take a finished value. A third path,
 * setText, lays an override over the value, and many checks turn on when that override wins, when
 * it is dropped and what it does to getValue. The comparison tests build items with typed setters
 * so that sorting is judged on known values.
 */
#include "widgets/views/tzitem.h"

#include "utils/tzicons.h"

#include <QApplication>
#include <QPixmapCache>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Cell items as the table and the tree use them: what each type shows, hands
// to an editor and reads back from typed text, how cells compare for sorting,
// and the texts, flags, colours and pixmaps every cell carries.
class TestTzItem : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in the order declared here and pairs each with the
    // slot of the same name plus _data. Renaming one of a pair alone leaves the test without rows,
    // and its QFETCH calls then have nothing to fetch.
    void factory_data();
    void factory();
    void eingabe_data();
    void eingabe();
    void zahlenWerteBleibenExakt_data();
    void zahlenWerteBleibenExakt();
    void angezeigterTextBehaeltGespeichertenWert_data();
    void angezeigterTextBehaeltGespeichertenWert();
    void gewichtEinheit_data();
    void gewichtEinheit();
    void vergleich_data();
    void vergleich();
    void ordnungIstStrengSchwach();
    void textContains_data();
    void textContains();
    void textUeberschreibung();
    void leererTextMachtWertUngueltig();
    void preisMitWaehrungsSymbol();
    void wertSetzerVerwerfenTexte();
    void flags();
    void farben();
    void pixmap();
};

namespace {

using ItemPtr = std::unique_ptr<TzItem>;

// Takes ownership of the raw pointer that create returns. The result is null for a type number
// create does not know, such as 12 or -1.
ItemPtr neu(int typ)
{
    return ItemPtr(TzItem::create(typ));
}

// Feeds the value through setValue, the same entry an editor uses, so texts are parsed and numbers
// taken over. The item is dereferenced unchecked, so typ must be one that create knows. A QVERIFY
// could not stand here, because it leaves the function with a plain return.
ItemPtr mitWert(int typ, const QVariant &wert)
{
    ItemPtr item = neu(typ);
    item->setValue(wert);
    return item;
}

} // namespace

void TestTzItem::factory_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<int>("ausrichtung");

    // These are Qt alignment flags as plain integers: AlignVCenter is 128, and left adds 1, right
    // 2 and centre 4, which gives 129, 130 and 132.
    const int links = 129;
    const int rechts = 130;
    const int mitte = 132;
    // Only the text cell starts with an invalid QVariant. The date types start with a valid
    // QVariant holding a null date, and the others with the text or number of zero.
    QTest::newRow("0 Text") << 0 << QString() << QVariant() << links;
    QTest::newRow("1 Ganzzahl") << 1 << "0" << QVariant(0) << rechts;
    QTest::newRow("2 Zahl") << 2 << "0" << QVariant(QStringLiteral("0")) << rechts;
    QTest::newRow("3 Menge") << 3 << "0" << QVariant(QStringLiteral("0")) << mitte;
    QTest::newRow("4 Prozent") << 4 << "0 %" << QVariant(QStringLiteral("0 %")) << mitte;
    QTest::newRow("5 Preis") << 5 << "0,00" << QVariant(QStringLiteral("0,00")) << rechts;
    QTest::newRow("6 Datum") << 6 << QString() << QVariant(QDate()) << mitte;
    QTest::newRow("7 Datum und Zeit") << 7 << QString() << QVariant(QDateTime()) << links;
    QTest::newRow("8 mit Sekunden") << 8 << QString() << QVariant(QDateTime()) << links;
    QTest::newRow("9 Zeit") << 9 << "00:00" << QVariant(QStringLiteral("00:00")) << rechts;
    // Text and value differ here: the cell shows seconds, but its value is handed out as hours and
    // minutes. Code that compares getValue with getText would fail for this type.
    QTest::newRow("10 Zeit mit Sekunden") << 10 << "00:00:00" << QVariant(QStringLiteral("00:00")) << rechts;
    QTest::newRow("11 Gewicht") << 11 << "0 g" << QVariant(QStringLiteral("0 g")) << mitte;
}

void TestTzItem::factory()
{
    QFETCH(int, typ);
    QFETCH(QString, text);
    QFETCH(QVariant, wert);
    QFETCH(int, ausrichtung);

    ItemPtr item = neu(typ);
    // QVERIFY returns from the test on failure, so the calls below never run on a null item.
    QVERIFY(item);
    QCOMPARE(item->getTyp(), typ);
    QCOMPARE(item->getText(), text);
    QCOMPARE(item->getDisplayValue(), QVariant(text));
    QCOMPARE(item->getValue(), wert);
    QCOMPARE(item->getEditValue(), wert);
    QCOMPARE(TzItem::getDefaultAlignment(typ), ausrichtung);
    // The starting flags are the ones the flags test reads by name: selectable, enabled, replace
    // on typing and active. A new cell is therefore not editable until setEditable is called.
    QCOMPARE(int(item->getFlags()), 0x1 | 0x2 | 0x8 | 0x4000);
    QVERIFY(!item->hasOwnText());
    QVERIFY(!item->hasTextColor());
    QVERIFY(!item->hasBackgroundColor());
    QVERIFY(!item->hasPixmap());

    // Numbers just outside 0 to 11 give no item, yet getDefaultAlignment still answers for them
    // with left, 129, so a caller can ask for an alignment without checking the type first.
    QVERIFY(!TzItem::create(12));
    QVERIFY(!TzItem::create(-1));
    QCOMPARE(TzItem::getDefaultAlignment(12), 129);
    QCOMPARE(TzItem::getDefaultAlignment(-1), 129);
}

// Typed and pasted text is read the German way: "2,5" is two and a half and
// "1.000" a thousand; no cell reads a German number as 0.
void TestTzItem::eingabe_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("eingabe");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("wert");

    QTest::newRow("Text") << 0 << QVariant(QStringLiteral("Bremsbelag")) << "Bremsbelag"
                          << QVariant(QStringLiteral("Bremsbelag"));
    QTest::newRow("Ganzzahl") << 1 << QVariant(QStringLiteral("42")) << "42" << QVariant(42);
    QTest::newRow("Ganzzahl mit Tausenderpunkt") << 1 << QVariant(QStringLiteral("1.000")) << "1000" << QVariant(1000);
    QTest::newRow("Ganzzahl negativ") << 1 << QVariant(QStringLiteral(" -7 ")) << "-7" << QVariant(-7);
    QTest::newRow("Ganzzahl aus Zahl") << 1 << QVariant(12) << "12" << QVariant(12);
    // An integer cell does not cut a decimal text down to its whole part: "2,5" gives 0, not 2,
    // just like a word that is no number.
    QTest::newRow("Ganzzahl aus Dezimalzahl") << 1 << QVariant(QStringLiteral("2,5")) << "0" << QVariant(0);
    QTest::newRow("Ganzzahl aus Unsinn") << 1 << QVariant(QStringLiteral("zwölf")) << "0" << QVariant(0);
    QTest::newRow("Zahl mit Komma") << 2 << QVariant(QStringLiteral("2,5")) << "2,5" << QVariant(QStringLiteral("2,5"));
    // The point is dropped on reading and not put back on showing: "1.234,5" becomes "1234,5". A
    // quantity cell does show it, so "1.250" in the rows below comes back as "1.250".
    QTest::newRow("Zahl mit Tausenderpunkt") << 2 << QVariant(QStringLiteral("1.234,5")) << "1234,5"
                                             << QVariant(QStringLiteral("1234,5"));
    // A point is not always a thousands mark. With a single digit behind it, "0.1" can only be a
    // decimal, and the price row "2.5" likewise reads as 2,50, while "1.000" is a thousand.
    QTest::newRow("Zahl mit Punkt") << 2 << QVariant(QStringLiteral("0.1")) << "0,1" << QVariant(QStringLiteral("0,1"));
    QTest::newRow("Zahl aus double") << 2 << QVariant(0.1) << "0,1" << QVariant(QStringLiteral("0,1"));
    QTest::newRow("Zahl aus Unsinn") << 2 << QVariant(QStringLiteral("abc")) << "0" << QVariant(QStringLiteral("0"));
    QTest::newRow("Menge mit Komma") << 3 << QVariant(QStringLiteral("2,5")) << "2,5" << QVariant(QStringLiteral("2,5"));
    QTest::newRow("Menge mit Tausenderpunkt") << 3 << QVariant(QStringLiteral("1.250")) << "1.250"
                                              << QVariant(QStringLiteral("1.250"));
    // The word after the number is ignored on reading and not stored, so the cell shows a bare
    // "3".
    QTest::newRow("Menge mit Einheitswort") << 3 << QVariant(QStringLiteral("3 Stück")) << "3" << QVariant(QStringLiteral("3"));
    QTest::newRow("Prozent") << 4 << QVariant(QStringLiteral("12,5 %")) << "12,5 %" << QVariant(QStringLiteral("12,5 %"));
    QTest::newRow("Prozent ohne Zeichen") << 4 << QVariant(QStringLiteral("7,25")) << "7,25 %"
                                          << QVariant(QStringLiteral("7,25 %"));
    QTest::newRow("Preis") << 5 << QVariant(QStringLiteral("12,5")) << "12,50" << QVariant(QStringLiteral("12,50"));
    QTest::newRow("Preis mit Euro") << 5 << QVariant(QStringLiteral("1.234,56 €")) << "1.234,56"
                                    << QVariant(QStringLiteral("1.234,56"));
    QTest::newRow("Preis mit Punkt") << 5 << QVariant(QStringLiteral("2.5")) << "2,50" << QVariant(QStringLiteral("2,50"));
    // Text and value both show two decimals, 1,23. The stored price is still 1.234, which only
    // getPreis reveals and zahlenWerteBleibenExakt checks.
    QTest::newRow("Preis aus double") << 5 << QVariant(1.234) << "1,23" << QVariant(QStringLiteral("1,23"));
    QTest::newRow("Datum deutsch") << 6 << QVariant(QStringLiteral("13.12.2026")) << "13.12.2026"
                                   << QVariant(QDate(2026, 12, 13));
    QTest::newRow("Datum ISO") << 6 << QVariant(QDate(2026, 2, 1)) << "01.02.2026" << QVariant(QDate(2026, 2, 1));
    // A well-formed date that does not exist in the calendar gives an empty cell with a null date;
    // it does not roll over to March.
    QTest::newRow("Datum ungültig") << 6 << QVariant(QStringLiteral("31.02.2026")) << QString() << QVariant(QDate());
    // Type 7 shows minutes only, but value and edit value keep the 15 seconds. An editor fed from
    // the shown text would lose them.
    QTest::newRow("Datum und Zeit") << 7 << QVariant(QStringLiteral("13.12.2026 14:30:15")) << "13.12.2026 14:30"
                                    << QVariant(QDateTime(QDate(2026, 12, 13), QTime(14, 30, 15)));
    QTest::newRow("Datum und Zeit mit Sekunden") << 8 << QVariant(QDateTime(QDate(2026, 1, 2), QTime(8, 5, 9)))
                                                 << "02.01.2026 08:05:09"
                                                 << QVariant(QDateTime(QDate(2026, 1, 2), QTime(8, 5, 9)));
    QTest::newRow("Datum und Zeit unlesbar") << 7 << QVariant(QStringLiteral("bald")) << QString() << QVariant(QDateTime());
    QTest::newRow("Zeit") << 9 << QVariant(QStringLiteral("8:15")) << "08:15" << QVariant(QStringLiteral("08:15"));
    QTest::newRow("Zeit mit Sekunden") << 10 << QVariant(QTime(8, 15, 30)) << "08:15:30" << QVariant(QStringLiteral("08:15"));
    // Unreadable text empties a time cell instead of setting it to 00:00, the text a new cell
    // shows. Midnight and "no time" thus stay distinguishable.
    QTest::newRow("Zeit ohne Ziffern") << 9 << QVariant(QStringLiteral("mittags")) << QString() << QVariant(QString());
    QTest::newRow("Gewicht kg") << 11 << QVariant(QStringLiteral("1,5 kg")) << "1,5 kg" << QVariant(QStringLiteral("1,5 kg"));
    QTest::newRow("Gewicht g") << 11 << QVariant(QStringLiteral("250g")) << "250 g" << QVariant(QStringLiteral("250 g"));
    // The unit shown follows the size of the weight, not the unit typed: "1.500 g" is read as 1500
    // g and shown as 1,5 kg, while 250 g stays in grams.
    QTest::newRow("Gewicht mit Tausenderpunkt") << 11 << QVariant(QStringLiteral("1.500 g")) << "1,5 kg"
                                                << QVariant(QStringLiteral("1,5 kg"));
}

void TestTzItem::eingabe()
{
    QFETCH(int, typ);
    QFETCH(QVariant, eingabe);
    QFETCH(QString, text);
    QFETCH(QVariant, wert);

    // The expected text and value are checked through all four getters, because an item without an
    // override has to show and edit the same value that it stores.
    ItemPtr item = mitWert(typ, eingabe);
    QCOMPARE(item->getText(), text);
    QCOMPARE(item->getValue(), wert);
    QCOMPARE(item->getEditValue(), wert);
    QCOMPARE(item->getDisplayValue().toString(), text);
}

// A number handed over as a number is stored as it is, never by way of a
// text that the German reading would misread (1.234 is not 1234).
void TestTzItem::zahlenWerteBleibenExakt_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<double>("zahl");

    // 1.234 is the telling number: written out with a point and read the German way it would come
    // back as 1234, a thousandfold error.
    QTest::newRow("Zahl") << 2 << 1.234;
    QTest::newRow("Menge") << 3 << 1.234;
    QTest::newRow("Menge groß") << 3 << 1234.5;
    QTest::newRow("Prozent") << 4 << 19.125;
    QTest::newRow("Preis") << 5 << 1.234;
    // Half a cent below zero would be lost at two decimals, so this row catches a price that is
    // rounded when it is stored instead of when it is shown.
    QTest::newRow("Preis negativ") << 5 << -0.005;
}

void TestTzItem::zahlenWerteBleibenExakt()
{
    QFETCH(int, typ);
    QFETCH(double, zahl);

    ItemPtr item = mitWert(typ, zahl);
    double gespeichert = 0.0;
    // getValue would hand back rounded text for these types, so the number is read through the
    // typed getter. The casts rely on create mapping each type number to the class named here.
    switch (typ) {
    case 2:
        gespeichert = static_cast<TzItemDouble *>(item.get())->getDouble();
        break;
    case 3:
        gespeichert = static_cast<TzItemMenge *>(item.get())->getMenge().toDouble();
        break;
    case 4:
        gespeichert = static_cast<TzItemProzent *>(item.get())->getProzent().toDouble();
        break;
    case 5:
        gespeichert = static_cast<TzItemPreis *>(item.get())->getPreis().toDouble();
        break;
    }
    // QCOMPARE on doubles allows a tiny relative difference, about one part in 10^12. That absorbs
    // conversion noise but still exposes any rounding to a few decimals.
    QCOMPARE(gespeichert, zahl);
}

// An editor receives the value's text with the decimals it is shown with;
// handing that text back unchanged must not round the stored value.
void TestTzItem::angezeigterTextBehaeltGespeichertenWert_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("neuerText");
    QTest::addColumn<bool>("bleibt");

    // A null neuerText means that the editor's own text is handed back unchanged. Otherwise the
    // text is a fresh entry, which has to replace the stored number.
    QTest::newRow("Menge unverändert") << 3 << QString() << true;
    QTest::newRow("Menge neu") << 3 << QStringLiteral("1,24") << false;
    QTest::newRow("Preis unverändert") << 5 << QString() << true;
    QTest::newRow("Preis neu") << 5 << QStringLiteral("1,24") << false;
    QTest::newRow("Prozent unverändert") << 4 << QString() << true;
    QTest::newRow("Zahl unverändert") << 2 << QString() << true;
}

void TestTzItem::angezeigterTextBehaeltGespeichertenWert()
{
    QFETCH(int, typ);
    QFETCH(QString, neuerText);
    QFETCH(bool, bleibt);

    // The value has far more decimals than a cell shows. A price shows it as 1,23, so parsing that
    // text back naively would turn it into 1.23 and fail the comparison.
    const double exakt = 1.23456789012345;
    ItemPtr item = mitWert(typ, exakt);
    const QVariant editorText = item->getEditValue();
    QCOMPARE(editorText.userType(), int(QMetaType::QString));
    // The edit text is fetched before this override is set, so it comes from the value. The
    // override then proves that setValue drops it even when the text matches and the stored number
    // stays as it is.
    item->setText(QStringLiteral("Sondertext"));
    item->setValue(neuerText.isNull() ? editorText : QVariant(neuerText));
    QVERIFY(!item->hasOwnText());

    double gespeichert = 0.0;
    if (typ == 2)
        gespeichert = static_cast<TzItemDouble *>(item.get())->getDouble();
    else if (typ == 3)
        gespeichert = static_cast<TzItemMenge *>(item.get())->getMenge().toDouble();
    else if (typ == 4)
        gespeichert = static_cast<TzItemProzent *>(item.get())->getProzent().toDouble();
    else
        gespeichert = static_cast<TzItemPreis *>(item.get())->getPreis().toDouble();
    if (bleibt)
        QCOMPARE(gespeichert, exakt);
    else
        QCOMPARE(gespeichert, 1.24);

    // The same for weights, which are shown in kg with two decimals.
    TzItemGewicht gewicht;
    // 1234 g is shown as 1,23 kg, which reads back as 1230 g. The expected 1234 shows that the
    // unchanged text is recognised before it is parsed.
    gewicht.setGewicht(Gewicht(1234));
    QCOMPARE(gewicht.getText(), QStringLiteral("1,23 kg"));
    gewicht.setValue(gewicht.getEditValue());
    QCOMPARE(gewicht.getGewicht().getGramm(), 1234);
}

void TestTzItem::gewichtEinheit_data()
{
    QTest::addColumn<int>("vorher");
    QTest::addColumn<QVariant>("eingabe");
    QTest::addColumn<int>("gramm");

    // A number without a unit takes the unit the cell is showing, so the previous weight decides:
    // "2" is 2000 g in a cell at 1500 g but 2 g in a cell at 500 g. A unit in the text overrides
    // this.
    QTest::newRow("Ziffer in kg-Zelle") << 1500 << QVariant(QStringLiteral("2")) << 2000;
    QTest::newRow("Ziffer in g-Zelle") << 500 << QVariant(QStringLiteral("2")) << 2;
    QTest::newRow("Komma in kg-Zelle") << 1500 << QVariant(QStringLiteral("2,25")) << 2250;
    QTest::newRow("g in kg-Zelle") << 1500 << QVariant(QStringLiteral("500 g")) << 500;
    QTest::newRow("kg in g-Zelle") << 500 << QVariant(QStringLiteral("1,5 kg")) << 1500;
    QTest::newRow("negativ kg") << 0 << QVariant(QStringLiteral("-1,5 kg")) << -1500;
    // Plain numbers follow the same rule as texts: 0.75 in a kg cell is 750 g, and 250 in a cell
    // at 999 g stays 250 g.
    QTest::newRow("Zahl in kg-Zelle") << 1500 << QVariant(0.75) << 750;
    QTest::newRow("Zahl in g-Zelle") << 999 << QVariant(250) << 250;
}

void TestTzItem::gewichtEinheit()
{
    QFETCH(int, vorher);
    QFETCH(QVariant, eingabe);
    QFETCH(int, gramm);

    TzItemGewicht item;
    // The earlier weight has to be set first, because setValue takes the unit for a bare number
    // from it.
    item.setGewicht(Gewicht(vorher));
    item.setValue(eingabe);
    QCOMPARE(item.getGewicht().getGramm(), gramm);
}

namespace {

// Items for the comparison table, built from a short description.
ItemPtr baue(int typ, const QVariant &wert, const QString &text = QString())
{
    // Uses the typed setters where a number could be misread or rounded on its way through
    // setValue. The remaining types fall to default and take their QVariant as it is.
    ItemPtr item = neu(typ);
    switch (typ) {
    case 2:
        static_cast<TzItemDouble *>(item.get())->setDouble(wert.toDouble());
        break;
    case 3:
        static_cast<TzItemMenge *>(item.get())->setMenge(Menge(wert.toDouble()));
        break;
    case 4:
        // Percent is the one type for which text is not an override here: without a valid wert,
        // the text is parsed into the Prozent itself. That is how the tables obtain an invalid
        // percentage, from "x" for instance.
        if (wert.isValid())
            static_cast<TzItemProzent *>(item.get())->setProzent(Prozent(wert.toDouble()));
        else
            static_cast<TzItemProzent *>(item.get())->setProzent(Prozent(text));
        break;
    case 5:
        static_cast<TzItemPreis *>(item.get())->setPreis(Preis(wert.toDouble()));
        break;
    case 11:
        static_cast<TzItemGewicht *>(item.get())->setGewicht(Gewicht(wert.toInt()));
        break;
    default:
        item->setValue(wert);
        break;
    }
    // The override comes last because every value setter discards it; set earlier, it would be
    // gone. Percent is left out since its text has already been used as the value.
    if (!text.isNull() && typ != 4)
        item->setText(text);
    return item;
}

} // namespace

void TestTzItem::vergleich_data()
{
    QTest::addColumn<int>("typA");
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QString>("textA");
    QTest::addColumn<int>("typB");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<QString>("textB");
    // -1: a before b, 0: equal, 1: b before a
    QTest::addColumn<int>("ordnung");

    // A null string tells baue to set no override.
    const QString kein;
    QTest::newRow("Text Groß/Klein gleich") << 0 << QVariant("abc") << kein << 0 << QVariant("ABC") << kein << 0;
    QTest::newRow("Text") << 0 << QVariant("Achse") << kein << 0 << QVariant("bremse") << kein << -1;
    QTest::newRow("Text leer zuerst") << 0 << QVariant("") << kein << 0 << QVariant("a") << kein << -1;
    QTest::newRow("Ganzzahl") << 1 << QVariant(10) << kein << 1 << QVariant(9) << kein << 1;
    QTest::newRow("Zahl") << 2 << QVariant(0.5) << kein << 2 << QVariant(0.25) << kein << 1;
    // A plain < is false in both directions for NaN. The expected order gives NaN a fixed place
    // before all numbers, even -1e300, and makes two NaN equal.
    QTest::newRow("Zahl NaN zuerst") << 2 << QVariant(std::nan("")) << kein << 2 << QVariant(-1e300) << kein << -1;
    QTest::newRow("Zahl NaN gleich NaN") << 2 << QVariant(std::nan("")) << kein << 2 << QVariant(std::nan("")) << kein << 0;
    // Both quantities round to 1.00 and so count as equal, although the stored numbers differ.
    // Cells that look the same at two decimals do not change places when sorted.
    QTest::newRow("Menge auf Cent gerundet") << 3 << QVariant(1.001) << kein << 3 << QVariant(1.004) << kein << 0;
    QTest::newRow("Menge") << 3 << QVariant(1.0) << kein << 3 << QVariant(1.01) << kein << -1;
    // Invalid percentages are equal whatever text they were made from. Invalid dates behave
    // differently: the row with "b" and "A" further down orders them by their override.
    QTest::newRow("Prozent ungültig gleich") << 4 << QVariant() << QStringLiteral("x") << 4 << QVariant() << QStringLiteral("y") << 0;
    QTest::newRow("Prozent") << 4 << QVariant(19.0) << kein << 4 << QVariant(7.0) << kein << 1;
    QTest::newRow("Preis") << 5 << QVariant(9.99) << kein << 5 << QVariant(10.0) << kein << -1;
    QTest::newRow("Datum") << 6 << QVariant(QDate(2026, 3, 1)) << kein << 6 << QVariant(QDate(2026, 1, 2)) << kein << 1;
    QTest::newRow("Datum ungültig zuerst") << 6 << QVariant(QDate()) << kein << 6 << QVariant(QDate(2000, 1, 1)) << kein << -1;
    QTest::newRow("Datum ungültig nach Text") << 6 << QVariant(QDate()) << QStringLiteral("b") << 6 << QVariant(QDate())
                                              << QStringLiteral("A") << 1;
    QTest::newRow("Datum und Zeit") << 7 << QVariant(QDateTime(QDate(2026, 1, 1), QTime(10, 0))) << kein << 7
                                    << QVariant(QDateTime(QDate(2026, 1, 1), QTime(9, 59))) << kein << 1;
    QTest::newRow("Datum und Zeit leer zuerst") << 8 << QVariant(QDateTime()) << kein << 8
                                                << QVariant(QDateTime(QDate(1990, 1, 1), QTime(0, 0))) << kein << -1;
    QTest::newRow("Zeit") << 9 << QVariant(QTime(8, 0)) << kein << 9 << QVariant(QTime(7, 59)) << kein << 1;
    // Types 9 and 10 compare by the time alone, so the way the seconds are shown does not separate
    // them.
    QTest::newRow("Zeit mit und ohne Sekunden") << 9 << QVariant(QTime(8, 0)) << kein << 10 << QVariant(QTime(8, 0)) << kein << 0;
    QTest::newRow("Gewicht") << 11 << QVariant(999) << kein << 11 << QVariant(1000) << kein << -1;
    // Both cells show 1,00 but belong to different classes, so they are not equal and the text
    // cell comes first. The text shown plays no part in this.
    QTest::newRow("verschiedene Klassen") << 5 << QVariant(1.0) << kein << 0 << QVariant("1,00") << kein << 1;
}

void TestTzItem::vergleich()
{
    QFETCH(int, typA);
    QFETCH(QVariant, a);
    QFETCH(QString, textA);
    QFETCH(int, typB);
    QFETCH(QVariant, b);
    QFETCH(QString, textB);
    QFETCH(int, ordnung);

    ItemPtr x = baue(typA, a, textA);
    ItemPtr y = baue(typB, b, textB);
    // Locale-aware text order tells case apart; the plain order does not.
    const bool nurOhneLocale = typA == 0 && ordnung == 0;
    for (bool localeAware : {false, true}) {
        if (localeAware && nurOhneLocale)
            continue;
        // Each pair is asked in both directions, since a comparison that answered true both ways
        // would pass a one-sided check.
        QCOMPARE(x->lessThan(*y, localeAware), ordnung < 0);
        QCOMPARE(y->lessThan(*x, localeAware), ordnung > 0);
    }
    QCOMPARE(x->equals(*y), ordnung == 0);
    QCOMPARE(y->equals(*x), ordnung == 0);
    QVERIFY(!x->lessThan(*x));
    QVERIFY(x->equals(*x));
}

// Sorting relies on a strict weak ordering: irreflexive, asymmetric,
// transitive, with transitive incomparability, also for empty cells, invalid
// values, overridden texts and cells of different classes mixed in a column.
void TestTzItem::ordnungIstStrengSchwach()
{
    // The index in a failure message is the position in this list of 40 items: texts are 0 to 7,
    // integers 8 to 11, numbers 12 to 16, quantities 17 to 19, percentages 20 to 23, prices 24 to
    // 27, dates 28 to 32, then date-times, times and weights. Inserting an item shifts those after
    // it.
    std::vector<ItemPtr> items;
    for (const char *t : {"", "a", "A", "b", "Zange", "zange", "10", "9"})
        items.push_back(baue(0, QString::fromUtf8(t)));
    for (int i : {-3, 0, 0, 7})
        items.push_back(baue(1, i));
    // NaN is the classic breaker: under a plain < it would be incomparable with both 0.0 and 2.5,
    // yet 0.0 comes before 2.5, so incomparability would not be transitive.
    for (double d : {std::nan(""), -0.0, 0.0, 2.5, 1e300})
        items.push_back(baue(2, d));
    // Rounding puts 1.001 and 1.004 into one group cleanly. Calling values equal within a
    // tolerance would not do, because a chain of small steps could link values that are clearly
    // ordered.
    for (double d : {1.001, 1.004, 2.0})
        items.push_back(baue(3, d));
    items.push_back(baue(4, QVariant(), QStringLiteral("x")));
    items.push_back(baue(4, QVariant(), QStringLiteral("1,5x")));
    items.push_back(baue(4, 0.0));
    items.push_back(baue(4, 5.0));
    for (double d : {-1.0, 0.0, 0.004, 12.5})
        items.push_back(baue(5, d));
    // Dates with and without a value are mixed with overrides that sort differently as text. Item
    // 32 is 2 January but shows 01.03.2026, so comparing by date in one pair and by text in the
    // next could form a cycle.
    items.push_back(baue(6, QDate()));
    items.push_back(baue(6, QDate(), QStringLiteral("zzz")));
    items.push_back(baue(6, QDate(), QStringLiteral("015")));
    items.push_back(baue(6, QDate(2026, 3, 1)));
    items.push_back(baue(6, QDate(2026, 1, 2), QStringLiteral("01.03.2026")));
    items.push_back(baue(7, QDateTime()));
    items.push_back(baue(7, QDateTime(), QStringLiteral("irgendwann")));
    items.push_back(baue(8, QDateTime(QDate(2026, 1, 1), QTime(1, 2, 3))));
    items.push_back(baue(9, QTime()));
    items.push_back(baue(10, QTime(23, 59, 59)));
    items.push_back(baue(11, -5));
    items.push_back(baue(11, 5000));

    const int n = int(items.size());
    for (bool localeAware : {false, true}) {
        const auto kl = [&](int i, int j) { return items[size_t(i)]->lessThan(*items[size_t(j)], localeAware); };
        // Neither before the other, which is what a sort treats as equal. It is built from
        // lessThan instead of equals because algorithms such as std::sort see nothing but
        // lessThan.
        const auto unvergleichbar = [&](int i, int j) { return !kl(i, j) && !kl(j, i); };
        for (int i = 0; i < n; ++i) {
            QVERIFY2(!kl(i, i), qPrintable(QStringLiteral("reflexiv bei %1").arg(i)));
            for (int j = 0; j < n; ++j) {
                if (kl(i, j))
                    QVERIFY2(!kl(j, i), qPrintable(QStringLiteral("nicht asymmetrisch: %1 %2").arg(i).arg(j)));
                // Checks every triple, 40 x 40 x 40 or 64000 per mode. A break in transitivity may
                // need three particular cells, so checking neighbours or pairs would miss it.
                for (int k = 0; k < n; ++k) {
                    if (kl(i, j) && kl(j, k))
                        QVERIFY2(kl(i, k), qPrintable(QStringLiteral("nicht transitiv: %1 %2 %3").arg(i).arg(j).arg(k)));
                    if (unvergleichbar(i, j) && unvergleichbar(j, k))
                        QVERIFY2(unvergleichbar(i, k),
                                 qPrintable(QStringLiteral("Gleichheit nicht transitiv: %1 %2 %3").arg(i).arg(j).arg(k)));
                }
            }
        }
    }
}

void TestTzItem::textContains_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<QString>("muster");
    QTest::addColumn<bool>("enthalten");

    // The pattern is matched against what the cell shows, without regard to case. The price 1234.5
    // therefore matches "4,5" through its German text, and a date matches "12.20" across the point
    // between month and year.
    QTest::newRow("Text ohne Groß/Klein") << 0 << QVariant("Bremsscheibe") << QString() << "SCHEIBE" << true;
    QTest::newRow("Preis Ziffern") << 5 << QVariant(1234.5) << QString() << "4,5" << true;
    QTest::newRow("Preis Buchstabe") << 5 << QVariant(1234.5) << QString() << "a" << false;
    QTest::newRow("Preis mit Anzeigetext") << 5 << QVariant(1.0) << "frei Haus" << "haus" << true;
    // Once an override is set, the text of the value is no longer searched: "1,00" is not found in
    // a cell that shows "frei Haus".
    QTest::newRow("Preis mit Anzeigetext ohne Treffer") << 5 << QVariant(1.0) << "frei Haus" << "1,00" << false;
    QTest::newRow("Ganzzahl") << 1 << QVariant(-42) << QString() << "-4" << true;
    QTest::newRow("Datum") << 6 << QVariant(QDate(2026, 12, 13)) << QString() << "12.20" << true;
    QTest::newRow("Datum Wort") << 6 << QVariant(QDate(2026, 12, 13)) << QString() << "Dez" << false;
    QTest::newRow("Zeit") << 10 << QVariant(QTime(8, 5, 9)) << QString() << "05:09" << true;
    QTest::newRow("Menge Stück") << 3 << QVariant("2,5") << QString() << "2,5" << true;
    QTest::newRow("Menge Stück Buchstabe") << 3 << QVariant("2,5") << QString() << "x" << false;
    QTest::newRow("Prozent Zeichen") << 4 << QVariant(5.0) << QString() << "5 %" << true;
    QTest::newRow("Prozent Buchstabe") << 4 << QVariant(5.0) << QString() << "5 p" << false;
    QTest::newRow("Gewicht Einheit") << 11 << QVariant("1,5 kg") << QString() << "KG" << true;
    QTest::newRow("leeres Muster") << 5 << QVariant(1.0) << QString() << "" << true;
}

void TestTzItem::textContains()
{
    QFETCH(int, typ);
    QFETCH(QVariant, wert);
    QFETCH(QString, anzeige);
    QFETCH(QString, muster);
    QFETCH(bool, enthalten);

    ItemPtr item = mitWert(typ, wert);
    if (!anzeige.isNull())
        item->setText(anzeige);
    QCOMPARE(item->textContains(muster), enthalten);
    // Holds textContains to the plain search in getText. Any shorter route it takes, such as
    // ruling out letters in a price, has to give the same answer as the full text.
    QCOMPARE(item->getText().contains(muster, Qt::CaseInsensitive), enthalten);

    // A quantity in a unit with a symbol is searched by its text.
    TzItemMenge kilo;
    kilo.setMenge(Menge(2.0, Menge::Kilogramm));
    QVERIFY(kilo.textContains(QStringLiteral("KG")));
}

void TestTzItem::textUeberschreibung()
{
    TzItemInteger item;
    item.setInteger(5);
    // The first argument replaces what the cell shows, the second what the editor receives. The
    // stored 5 is untouched, and toString keeps reporting it.
    item.setText(QStringLiteral("fünf"), QStringLiteral("5 Stück"));
    QVERIFY(item.hasOwnText());
    QCOMPARE(item.getText(), QStringLiteral("fünf"));
    QCOMPARE(item.getDisplayValue(), QVariant(QStringLiteral("fünf")));
    QCOMPARE(item.getEditValue(), QVariant(QStringLiteral("5 Stück")));
    QCOMPARE(item.toString(), QStringLiteral("5"));

    // The same text again keeps the earlier edit text, whatever is passed.
    item.setText(QStringLiteral("fünf"), QStringLiteral("anders"));
    QCOMPARE(item.getEditValue(), QVariant(QStringLiteral("5 Stück")));
    item.setText(QStringLiteral("fünf"));
    QCOMPARE(item.getEditValue(), QVariant(QStringLiteral("5 Stück")));

    // A new text without edit text removes the edit text.
    item.setText(QStringLiteral("V"));
    QVERIFY(!item.hasEditText());
    // With the edit text gone, the editor gets the value again, as the integer 5 and not as the
    // shown "V".
    QCOMPARE(item.getEditValue(), QVariant(5));

    // The text the value already shows sets no override.
    TzItemInteger anderes;
    // "0" is what a new integer cell shows anyway, so the call changes nothing, and the edit text
    // passed with it is dropped as well.
    anderes.setText(QStringLiteral("0"), QStringLiteral("null"));
    QVERIFY(!anderes.hasOwnText());
    QVERIFY(!anderes.hasEditText());

    item.resetText();
    QVERIFY(!item.hasOwnText());
    QCOMPARE(item.getText(), QStringLiteral("5"));
}

// An override normally leaves the value alone, but blanking a cell makes getValue invalid, so that
// a caller can tell "nothing entered" from zero. The typed getter does not show this: getInteger
// still returns 0.
void TestTzItem::leererTextMachtWertUngueltig()
{
    TzItemInteger ganz;
    QCOMPARE(ganz.getText(), QStringLiteral("0"));
    ganz.setText(QString(""));
    QCOMPARE(ganz.getText(), QString());
    QVERIFY(!ganz.getValue().isValid());
    QCOMPARE(ganz.getInteger(), 0);

    for (int typ : {3, 4, 5, 11}) {
        ItemPtr item = neu(typ);
        QVERIFY(item->getValue().isValid());
        item->setText(QString(""));
        QVERIFY2(!item->getValue().isValid(), qPrintable(QString::number(typ)));
    }

    TzItemString text;
    // No string was ever set, and the override does not stand in for one: the cell shows text
    // while getValue stays invalid.
    text.setText(QStringLiteral("angezeigt"));
    QCOMPARE(text.getText(), QStringLiteral("angezeigt"));
    QVERIFY(!text.getValue().isValid());

    TzItemDouble zahl;
    zahl.setDouble(0.1);
    zahl.setText(QStringLiteral("ein Zehntel"));
    // A number cell differs from a text cell here: getValue returns the override itself. Only
    // getDouble is sure to give the number while an override is set.
    QCOMPARE(zahl.getValue(), QVariant(QStringLiteral("ein Zehntel")));
}

void TestTzItem::preisMitWaehrungsSymbol()
{
    TzItemPreis item;
    // The flag adds the symbol to the shown text only; getValue still returns "12,50" without it.
    item.setPreis(Preis(12.5), true);
    QVERIFY(item.isWaehrungsSymbol());
    QCOMPARE(item.getText(), QStringLiteral("12,50 €"));
    QCOMPARE(item.getValue(), QVariant(QStringLiteral("12,50")));

    // A parsed value and a price without flag keep the flag.
    item.setValue(QStringLiteral("3,99 €"));
    QCOMPARE(item.getPreis().toDouble(), 3.99);
    QCOMPARE(item.getText(), QStringLiteral("3,99 €"));
    // Leaving out the second argument keeps the flag as it was, so a price can be updated without
    // knowing how the cell shows it. Only an explicit false removes the symbol.
    item.setPreis(Preis(1.0));
    QCOMPARE(item.getText(), QStringLiteral("1,00 €"));
    item.setPreis(Preis(1.0), false);
    QCOMPARE(item.getText(), QStringLiteral("1,00"));

    // The text with the symbol reads back as the price it shows.
    TzItemPreis zweiter;
    zweiter.setPreis(Preis(0.0), true);
    zweiter.setValue(QStringLiteral("7,10 €"));
    QCOMPARE(zweiter.getPreis().toDouble(), 7.1);
    QVERIFY(zweiter.getPreis().isValid());
}

void TestTzItem::wertSetzerVerwerfenTexte()
{
    // Each entry pairs an item with a setter for its class. The lambdas cast without a check, so
    // the type number given to neu must match the class in the cast.
    std::vector<std::pair<ItemPtr, std::function<void(TzItem *)>>> faelle;
    faelle.emplace_back(neu(0), [](TzItem *i) { static_cast<TzItemString *>(i)->setString(QStringLiteral("x")); });
    faelle.emplace_back(neu(1), [](TzItem *i) { static_cast<TzItemInteger *>(i)->setInteger(3); });
    faelle.emplace_back(neu(2), [](TzItem *i) { static_cast<TzItemDouble *>(i)->setDouble(3); });
    faelle.emplace_back(neu(3), [](TzItem *i) { static_cast<TzItemMenge *>(i)->setMenge(Menge(3.0)); });
    faelle.emplace_back(neu(4), [](TzItem *i) { static_cast<TzItemProzent *>(i)->setProzent(Prozent(3.0)); });
    faelle.emplace_back(neu(5), [](TzItem *i) { static_cast<TzItemPreis *>(i)->setPreis(Preis(3.0)); });
    faelle.emplace_back(neu(6), [](TzItem *i) { static_cast<TzItemDatum *>(i)->setDatum(QDate(2026, 1, 1)); });
    faelle.emplace_back(neu(7), [](TzItem *i) { static_cast<TzItemDatumZeit *>(i)->setDatumZeit(Datum(QDate(2026, 1, 1))); });
    faelle.emplace_back(neu(9), [](TzItem *i) { static_cast<TzItemZeit *>(i)->setZeit(Zeit(QTime(1, 2))); });
    faelle.emplace_back(neu(11), [](TzItem *i) { static_cast<TzItemGewicht *>(i)->setGewicht(Gewicht(3)); });
    // The generic setValue has to drop the override just as the typed setters do.
    faelle.emplace_back(neu(1), [](TzItem *i) { i->setValue(QStringLiteral("8")); });

    for (auto &fall : faelle) {
        TzItem *item = fall.first.get();
        // Both texts are set first so that the setter has something to discard. The first QVERIFY
        // makes sure the override really took hold; otherwise the checks after the setter would
        // pass without proving anything.
        item->setText(QStringLiteral("Anzeige"), QStringLiteral("Bearbeiten"));
        QVERIFY(item->hasOwnText());
        fall.second(item);
        QVERIFY2(!item->hasOwnText(), qPrintable(QString::number(item->getTyp())));
        QVERIFY(!item->hasEditText());
        // toString ignores overrides, so this equality shows that the cell displays its new value
        // again.
        QCOMPARE(item->getText(), item->toString());
    }

    // The choice key and the date bounds belong to the editor, not the text.
    TzItemString text;
    text.setText(QStringLiteral("Anzeige"));
    text.setItemEnum(7);
    QCOMPARE(text.getItemEnum(), 7);
    QVERIFY(text.hasOwnText());
    TzItemDatum datum;
    datum.setText(QStringLiteral("Anzeige"));
    datum.setMinimum(QDate(2026, 1, 1));
    datum.setMaximum(QDate(2026, 12, 31));
    QVERIFY(datum.hasOwnText());
    QCOMPARE(datum.getMinimum(), QDate(2026, 1, 1));
    QCOMPARE(datum.getMaximum(), QDate(2026, 12, 31));
    // The bounds do not limit the item: 2030 lies past the maximum of 31 December 2026 and is
    // stored unchanged. Code that needs a date within the bounds has to check it itself.
    datum.setValue(QDate(2030, 1, 1));
    QCOMPARE(datum.getDatum(), QDate(2030, 1, 1));
}

void TestTzItem::flags()
{
    TzItemString item;
    QVERIFY(item.isSelectable());
    QVERIFY(item.isEnabled());
    QVERIFY(!item.isEditable());
    QVERIFY(item.isReplaceOnTyping());
    QVERIFY(item.isActive());
    QVERIFY(!item.isCheckable());
    QVERIFY(!item.isRadioLook() && !item.isItalic() && !item.isStrikeOut() && !item.isIndented());

    // The second argument sets replace-on-typing, which is on by default, so this call changes two
    // flags.
    item.setEditable(true, false);
    QVERIFY(item.isEditable());
    QVERIFY(!item.isReplaceOnTyping());
    item.setEnabled(false);
    QVERIFY(!item.isEnabled());
    item.setBold(true);
    QVERIFY(item.isBold());
    item.setRichText(true);
    QVERIFY(item.isRichText());
    item.setButton(true, true);
    QVERIFY(item.isButton() && item.isSmallButton());
    // Turning the button off also clears the small-button flag, so a later setButton starts from a
    // clean state.
    item.setButton(false);
    QVERIFY(!item.isButton() && !item.isSmallButton());

    // Checked only counts for a checkable cell.
    item.setChecked(true);
    QVERIFY(!item.isChecked());
    item.setCheckable(true);
    QVERIFY(item.isChecked());
    item.setCheckable(false);
    QVERIFY(!item.isChecked());
    // Compared with a new cell, 0x2 and 0x8 are gone because the cell was disabled and
    // replace-on-typing turned off. Editable, bold, rich text and checked were added. The checked
    // bit survives setCheckable(false); isChecked merely hides it, so code reading the raw flags
    // has to test for checkable too.
    QCOMPARE(int(item.getFlags()), 0x1 | 0x4 | 0x20 | 0x80 | 0x800 | 0x4000);
}

void TestTzItem::farben()
{
    TzItemString item;
    QVERIFY(!item.getTextColor().isValid());
    item.setTextColor(Qt::red);
    QVERIFY(item.hasTextColor());
    QCOMPARE(item.getTextColor(), QColor(Qt::red));

    item.setBackgroundColors(Qt::yellow, Qt::blue);
    QCOMPARE(item.getBackgroundColor(), QColor(Qt::yellow));
    QCOMPARE(item.getSecondBackgroundColor(), QColor(Qt::blue));
    // An invalid second colour removes the earlier one.
    item.setBackgroundColors(Qt::green, QColor());
    QVERIFY(!item.hasSecondBackgroundColor());
    QCOMPARE(item.getBackgroundColor(), QColor(Qt::green));
    // An invalid background is still stored.
    item.setBackgroundColors(QColor());
    // hasBackgroundColor says that a colour was set, not that it is usable. Painting code has to
    // test isValid as well.
    QVERIFY(item.hasBackgroundColor());
    QVERIFY(!item.getBackgroundColor().isValid());

    // Clears both background colours together and leaves the text colour alone.
    item.clearBackgroundColors();
    QVERIFY(!item.hasBackgroundColor());
    QVERIFY(!item.hasSecondBackgroundColor());
    QVERIFY(item.hasTextColor());
}

void TestTzItem::pixmap()
{
    // QPixmapCache is shared by the whole process. Emptying it first ensures that the pixmap
    // stored under the test key below is the one this test puts there.
    QPixmapCache::clear();
    QPixmap rot(4, 4);
    rot.fill(Qt::red);
    QPixmap blau(4, 4);
    blau.fill(Qt::blue);

    TzItemString item;
    item.setPixmap(rot);
    QVERIFY(item.hasPixmap());
    QCOMPARE(item.getPixmap().toImage().pixelColor(0, 0), QColor(Qt::red));

    // The first pixmap cached under a key stays the one that cells share.
    item.setPixmap(blau, QStringLiteral("zelle:test"));
    QCOMPARE(item.getPixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    TzItemString zweites;
    // Passing red under a key already taken by blue yields blue. A key must therefore stand for
    // one picture; different content needs a different key.
    zweites.setPixmap(rot, QStringLiteral("zelle:test"));
    QCOMPARE(zweites.getPixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    // Equal cache keys mean that both cells hold the same pixmap data, not merely two pictures
    // that look alike.
    QCOMPARE(zweites.getPixmap().cacheKey(), item.getPixmap().cacheKey());

    // A null pixmap counts as removal, with the same effect as clearPixmap.
    item.setPixmap(QPixmap());
    QVERIFY(!item.hasPixmap());
    QVERIFY(item.getPixmap().isNull());

    zweites.setIcon(Tz::IconOk, 16);
    QVERIFY(zweites.hasPixmap());
    QCOMPARE(zweites.getPixmap().height(), 16);
    QPixmap gecacht;
    QVERIFY(QPixmapCache::find(Tz::getIconCacheKey(Tz::IconOk, 16), &gecacht));
    // Cells given the same icon share its pixmap, also after the pixmap
    // cache was emptied; each size is its own.
    QCOMPARE(zweites.getPixmap().cacheKey(), gecacht.cacheKey());
    // From here on a lookup in QPixmapCache finds nothing, so the shared key checked below cannot
    // come from there. The cell zweites still holds its pixmap at this point.
    QPixmapCache::clear();
    TzItemString drittes;
    drittes.setIcon(Tz::IconOk, 16);
    QCOMPARE(drittes.getPixmap().cacheKey(), zweites.getPixmap().cacheKey());
    // Compares pixels instead of cache keys, because here only the picture has to match what
    // Tz::getPixmap draws for the same icon and size.
    QCOMPARE(drittes.getPixmap().toImage(), Tz::getPixmap(Tz::IconOk, 16).toImage());
    drittes.setIcon(Tz::IconOk, 11);
    QCOMPARE(drittes.getPixmap().height(), 11);
    QCOMPARE(drittes.getPixmap().toImage(), Tz::getPixmap(Tz::IconOk, 11).toImage());
    drittes.setIcon(Tz::IconFehler, 16);
    QCOMPARE(drittes.getPixmap().toImage(), Tz::getPixmap(Tz::IconFehler, 16).toImage());
    QVERIFY(drittes.getPixmap().toImage() != zweites.getPixmap().toImage());
    // Icon 0 stands for no icon and removes the pixmap that was set.
    zweites.setIcon(0, 16);
    QVERIFY(!zweites.hasPixmap());

    zweites.setPixmap(rot);
    zweites.clearPixmap();
    QVERIFY(!zweites.hasPixmap());
}

// Pixmaps need a running GUI application, which this macro creates before the tests start. The moc
// file is included below because the class with Q_OBJECT is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestTzItem)
#include "tst_tzitem.moc"
