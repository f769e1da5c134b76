/*
 * Checks Gewicht through its public calls: reading German text into whole grams, writing grams
 * back as text, multiplying by a Menge, and adding up to the ends of the 32-bit range. Qt Test
 * pairs a slot with the one of the same name plus _data: the latter fills a table, and the test
 * then runs once per row, fetching its columns by name. initTestCase runs before them, and the
 * texts with decimal comma and grouping dot rely on the German locale it hands to Tz.
 */
#include "utils/gewicht.h"
#include "utils/menge.h"
#include "utils/tznumbers.h"

#include <QtTest>

#include <limits>

class TestGewicht : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fromTextWithUnitWord_data();
    void fromTextWithUnitWord();
    void fromTextInGivenUnit_data();
    void fromTextInGivenUnit();
    void toString_data();
    void toString();
    void toZahlString();
    void timesQuantity_data();
    void timesQuantity();
    void sumsAndComparisons();
    void limits();
    void summeStaysInRange_data();
    void summeStaysInRange();
};

void TestGewicht::initTestCase()
{
    // With C as the default locale, a conversion that used QLocale() instead of the locale given
    // to Tz would treat the dot as decimal sign and fail the German rows.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestGewicht::fromTextWithUnitWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gramm");

    QTest::newRow("kilograms with comma") << "1,5 kg" << 1500;
    QTest::newRow("grams glued") << "250g" << 250;
    // The dot is dropped as grouping and the comma is the decimal sign: 1234.5 kg times 1000 gives
    // 1234500 g.
    QTest::newRow("group separator") << "1.234,5 kg" << 1234500;
    QTest::newRow("long unit word") << "2 Kilogramm" << 2000;
    // 0.4 g rounds to 0; taken as kilograms it would be 400.
    QTest::newRow("no unit is grams") << "0,4" << 0;
    QTest::newRow("unknown word is grams") << "12 Pfund" << 12;
    QTest::newRow("upper-case unit") << "3 KG" << 3000;
    QTest::newRow("surrounding blanks") << "  7 kg  " << 7000;
    QTest::newRow("empty") << "" << 0;
}

void TestGewicht::fromTextWithUnitWord()
{
    QFETCH(QString, text);
    QFETCH(int, gramm);
    // No unit is passed, so the constructor has to find it in the text itself.
    QCOMPARE(Gewicht(text).getGramm(), gramm);
}

void TestGewicht::fromTextInGivenUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("einheit");
    QTest::addColumn<int>("gramm");

    QTest::newRow("-0,4 g rounds to 0") << "-0,4" << 0 << 0;
    QTest::newRow("-0,6 g rounds to -1") << "-0,6" << 0 << -1;
    QTest::newRow("0,5 g rounds up") << "0,5" << 0 << 1;
    // 1.2345 kg is 1234.5 g, and the half gram rounds up to 1235.
    QTest::newRow("kilograms") << "1,2345" << 1 << 1235;
    QTest::newRow("trailing unit ignored") << "2,5 kg" << 1 << 2500;
    QTest::newRow("letters give 0") << "schwer" << 0 << 0;
    // 9999999 kg would be 9999999000 g, so the result stops at the largest 32-bit value instead of
    // wrapping.
    QTest::newRow("beyond the range ends at the maximum") << "9999999" << 1 << 2147483647;
}

void TestGewicht::fromTextInGivenUnit()
{
    QFETCH(QString, text);
    QFETCH(int, einheit);
    QFETCH(int, gramm);
    QCOMPARE(Gewicht(text, einheit).getGramm(), gramm);
}

void TestGewicht::toString_data()
{
    QTest::addColumn<int>("gramm");
    QTest::addColumn<int>("textArt");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("999 g") << 999 << 1 << "999 g";
    QTest::newRow("1000 g") << 1000 << 1 << "1 kg";
    QTest::newRow("1500 g") << 1500 << 1 << "1,5 kg";
    // Kilograms are cut to two decimals, 1.234 to 1,23, and trailing zeros are left out, as the 1
    // kg and 1,5 kg rows show.
    QTest::newRow("1234 g") << 1234 << 1 << "1,23 kg";
    QTest::newRow("1234567 g") << 1234567 << 1 << "1.234,57 kg";
    QTest::newRow("no unit text") << 1500 << 0 << "1,5";
    // The change to kilograms goes by the signed value, not the magnitude, so -2500 stays below
    // the threshold.
    QTest::newRow("negative stays in grams") << -2500 << 1 << "-2.500 g";
    QTest::newRow("zero") << 0 << 1 << "0 g";
}

void TestGewicht::toString()
{
    QFETCH(int, gramm);
    QFETCH(int, textArt);
    QFETCH(QString, erwartet);
    QCOMPARE(Gewicht(gramm).toString(textArt), erwartet);
}

void TestGewicht::toZahlString()
{
    // The first argument is the decimal sign; digits are grouped when a third argument names a
    // separator.
    QCOMPARE(Gewicht(1234567).toZahlString(QStringLiteral(","), Gewicht::Gramm), QStringLiteral("1234567"));
    QCOMPARE(Gewicht(1234567).toZahlString(QStringLiteral(","), Gewicht::Kilogramm), QStringLiteral("1234,57"));
    QCOMPARE(Gewicht(1234567).toZahlString(QStringLiteral("."), Gewicht::Kilogramm, QStringLiteral("'")),
             QStringLiteral("1'234.57"));
    // A given unit overrides the automatic choice, which would write 1500 g as 1,5 kg.
    QCOMPARE(Gewicht(1500).toString(1, Gewicht::Gramm), QStringLiteral("1.500 g"));
    QCOMPARE(Gewicht(500).toString(1, Gewicht::Kilogramm), QStringLiteral("0,5 kg"));
    QCOMPARE(Gewicht::getEinheitText(5, 1), QString());
    QCOMPARE(Gewicht::getEinheitFromString(QStringLiteral("2,5 kg")), int(Gewicht::Kilogramm));
    QCOMPARE(Gewicht::getEinheitFromString(QStringLiteral("2,5 m")), int(Gewicht::Gramm));
}

void TestGewicht::timesQuantity_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<int>("einheit");
    QTest::addColumn<int>("gramm");

    QTest::newRow("3 pieces") << 3.0 << int(Menge::Stueck) << 750;
    QTest::newRow("-2 pieces use the magnitude") << -2.0 << int(Menge::Stueck) << 500;
    QTest::newRow("2.5 m leave the weight") << 2.5 << int(Menge::Meter) << 250;
    // 1.5 times 250 is exactly 375; a count cut to whole pieces would give 250.
    QTest::newRow("1.5 pieces truncated") << 1.5 << int(Menge::Stueck) << 375;
    // 0.003 times 250 is 0.75, which is cut to 0, whereas reading 0,75 from text would round to 1.
    QTest::newRow("0.003 pieces toward zero") << 0.003 << int(Menge::Stueck) << 0;
}

void TestGewicht::timesQuantity()
{
    QFETCH(double, menge);
    QFETCH(int, einheit);
    QFETCH(int, gramm);
    const Menge anzahl(menge, static_cast<Menge::Einheit>(einheit));
    QCOMPARE((Gewicht(250) * anzahl).getGramm(), gramm);
    QCOMPARE((anzahl * Gewicht(250)).getGramm(), gramm);
}

void TestGewicht::sumsAndComparisons()
{
    Gewicht summe(1500);
    summe += Gewicht(250);
    QCOMPARE(summe.getGramm(), 1750);
    QCOMPARE((summe + Gewicht(-750)).getGramm(), 1000);
    QVERIFY(Gewicht(1) < Gewicht(2));
    QVERIFY(Gewicht(2) <= Gewicht(2));
    QVERIFY(Gewicht(3) > Gewicht(2));
    QVERIFY(Gewicht(QStringLiteral("1 kg")) == Gewicht(1000));
}

void TestGewicht::limits()
{
    QCOMPARE(Gewicht::getMax().getGramm(), 2147483647);
    // The literal 2147483648 does not fit an int, so the minimum is written as a subtraction to
    // keep the int type QCOMPARE needs on both sides.
    QCOMPARE(Gewicht::getMin().getGramm(), -2147483647 - 1);
    const Menge viele(1e9, Menge::Stueck);
    // 1000 g times 1e9 is 1e12 g, far past the range, so the product ends at the maximum.
    QCOMPARE((Gewicht(1000) * viele).getGramm(), Gewicht::getMax().getGramm());
}

// A shipment's sum never runs over into the other sign: heavy lines read
// as the largest weight, never as a light one.
void TestGewicht::summeStaysInRange_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("summe");

    const int max = std::numeric_limits<qint32>::max();
    const int min = std::numeric_limits<qint32>::min();
    QTest::newRow("ordinary") << 1500 << 2500 << 4000;
    QTest::newRow("up to the largest") << max - 500 << 500 << max;
    QTest::newRow("packing on the largest") << 500 << max << max;
    // The true sum 4000000000 would wrap to -294967296 in 32 bits.
    QTest::newRow("two large lines") << 2000000000 << 2000000000 << max;
    QTest::newRow("below the smallest") << min << -1 << min;
    QTest::newRow("back from the largest") << max << -1000 << max - 1000;
}

void TestGewicht::summeStaysInRange()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, summe);
    QCOMPARE(Gewicht::summe(Gewicht(a), Gewicht(b)).getGramm(), summe);
    // The swapped call makes sure the limit holds whichever operand is the large one.
    QCOMPARE(Gewicht::summe(Gewicht(b), Gewicht(a)).getGramm(), summe);
}

QTEST_GUILESS_MAIN(TestGewicht)
#include "tst_gewicht.moc"
