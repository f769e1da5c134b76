/*
 * Checks a number type that holds a double but compares, signs and formats it by whole hundredths.
 * The _data slots supply rows to the test slot of the same name; the others walk one object
 * through several states to show how value and validity change separately. The texts expected for
 * parsing and formatting depend on the German locale that initTestCase() sets up before any other
 * slot runs. Rows close to half a cent fix where rounding tips over, and the limits come from a
 * signed 32-bit count of cents.
 */
#include "utils/tznumbers.h"
#include "utils/tzzahl.h"

#include <QtTest>

class TestTzZahl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    void hundredths_data();
    void hundredths();
    void comparisons_data();
    void comparisons();
    void comparisonIgnoresValidity();
    void hasNachkommastellen_data();
    void hasNachkommastellen();
    void toString_data();
    void toString();
    void setFromString_data();
    void setFromString();
    void setFromStringUnknownKindChangesNothing();
    void centStringToDouble_data();
    void centStringToDouble();
    void clear();
    void limits();
};

// Qt Test calls a slot of this name once, before the others. The default locale is C while German
// goes to Tz::getLocale(), so grouped texts such as 1.234,57 cannot stem from the default locale.
void TestTzZahl::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTzZahl::construction()
{
    const TzZahl leer;
    QVERIFY(leer.isValid());
    QCOMPARE(leer.toDouble(), 0.0);
    QVERIFY(leer.isInRange());

    const TzZahl zahl(12.5);
    QVERIFY(zahl.isValid());
    QCOMPARE(zahl.toDouble(), 12.5);
    // The value is far above the 21474836.47 that limits() expects from getMaxWert(), yet it
    // counts as in range. Callers cannot use isInRange() to learn whether the cents fit into 32
    // bits.
    QVERIFY(TzZahl(1e12).isInRange());
}

void TestTzZahl::hundredths_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("cent");
    QTest::addColumn<bool>("null");
    QTest::addColumn<bool>("positiv");
    QTest::addColumn<bool>("negativ");
    QTest::addColumn<int>("vorzeichen");

    // The tipping point lies slightly below half a cent: 0.004999 already gives 1, while 0.00499
    // still gives 0. The margin matters because many decimal halves are stored a little too small
    // as doubles.
    QTest::newRow("0.004999 is one cent") << 0.004999 << QStringLiteral("1") << false << true << false << 1;
    QTest::newRow("0.005 is one cent") << 0.005 << QStringLiteral("1") << false << true << false << 1;
    QTest::newRow("0.00499 is zero") << 0.00499 << QStringLiteral("0") << true << false << false << 1;
    QTest::newRow("-0.005 is minus one cent") << -0.005 << QStringLiteral("-1") << false << false << true << -1;
    // A negative amount that rounds to zero loses its sign altogether: the text is 0 and not -0,
    // isNegative() is false and the sign is 1. Sign tests therefore have to use the rounded cents,
    // not the stored double.
    QTest::newRow("-0.004 is zero") << -0.004 << QStringLiteral("0") << true << false << false << 1;
    QTest::newRow("zero has sign 1") << 0.0 << QStringLiteral("0") << true << false << false << 1;
    QTest::newRow("12.5") << 12.5 << QStringLiteral("1250") << false << true << false << 1;
    // These two rows are the ends of the signed 32-bit range in cents. The negative end reaches
    // one cent further, so negating the smallest value would leave that range.
    QTest::newRow("largest") << 21474836.47 << QStringLiteral("2147483647") << false << true << false << 1;
    QTest::newRow("smallest") << -21474836.48 << QStringLiteral("-2147483648") << false << false << true << -1;
}

void TestTzZahl::hundredths()
{
    QFETCH(double, wert);
    QFETCH(QString, cent);
    QFETCH(bool, null);
    QFETCH(bool, positiv);
    QFETCH(bool, negativ);
    QFETCH(int, vorzeichen);

    const TzZahl zahl(wert);
    QCOMPARE(zahl.toCentString(), cent);
    QCOMPARE(zahl.isNull(), null);
    QCOMPARE(zahl.isPositive(), positiv);
    QCOMPARE(zahl.isNegative(), negativ);
    QCOMPARE(zahl.getVorzeichen(), vorzeichen);
}

void TestTzZahl::comparisons_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("ordnung"); // -1 a < b, 0 equal, 1 a > b

    // Both sides become cents before they are compared: 1.001 and 1.004 are both 100, whereas
    // 1.005 in the next row is 101. As a double 1.005 lies just under the half, so that row also
    // needs the rounding margin.
    QTest::newRow("1.001 equals 1.004") << 1.001 << 1.004 << 0;
    QTest::newRow("1.004 below 1.005") << 1.004 << 1.005 << -1;
    QTest::newRow("2.675 equals 2.68") << 2.675 << 2.68 << 0;
    QTest::newRow("negative below zero") << -0.005 << 0.0 << -1;
    QTest::newRow("-0.004 equals zero") << -0.004 << 0.0 << 0;
    QTest::newRow("larger") << 3.0 << 2.99 << 1;
}

void TestTzZahl::comparisons()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, ordnung);

    // One number yields the expected result of all six operators, so they cannot contradict each
    // other. For ordnung 0, for example, ==, <= and >= must hold and the other three must not.
    const TzZahl x(a);
    const TzZahl y(b);
    QCOMPARE(x == y, ordnung == 0);
    QCOMPARE(x != y, ordnung != 0);
    QCOMPARE(x < y, ordnung < 0);
    QCOMPARE(x <= y, ordnung <= 0);
    QCOMPARE(x > y, ordnung > 0);
    QCOMPARE(x >= y, ordnung >= 0);
}

void TestTzZahl::comparisonIgnoresValidity()
{
    // Text that cannot be read leaves zero behind, and the object then equals a valid zero. Code
    // that has to tell the two apart must ask isValid(), because no comparison reveals it.
    TzZahl ungueltig;
    ungueltig.setFromString(QStringLiteral("fünf"));
    QVERIFY(!ungueltig.isValid());
    QVERIFY(ungueltig == TzZahl(0.0));

    TzZahl fuenf(5.0);
    fuenf.setFromString(QStringLiteral("5x"));
    QVERIFY(!fuenf.isValid());
    // Assignment brings the validity of the right-hand side along, so a fresh value repairs an
    // object that a failed parse had marked.
    fuenf = TzZahl(5.0);
    QVERIFY(fuenf.isValid());

    // An invalid value keeps what the parser delivered and compares by it.
    TzZahl alt;
    alt.setFromString(QStringLiteral("?"));
    QVERIFY(!alt.isValid());
    QCOMPARE(alt.toDouble(), 0.0);
    QVERIFY(!(alt < TzZahl(0.0)));
}

void TestTzZahl::hasNachkommastellen_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("ergebnis");

    QTest::newRow("1.5") << 1.5 << true;
    QTest::newRow("2.0") << 2.0 << false;
    // Judged after rounding: 2.001 is 200 cents and has no decimals left, while -0.01 is -1 cent
    // and has some.
    QTest::newRow("2.001") << 2.001 << false;
    QTest::newRow("-0.01") << -0.01 << true;
    QTest::newRow("1.995 rounds to 2") << 1.995 << false;
}

void TestTzZahl::hasNachkommastellen()
{
    QFETCH(double, wert);
    QFETCH(bool, ergebnis);
    QCOMPARE(TzZahl(wert).hasNachkommastellen(), ergebnis);
}

void TestTzZahl::toString_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("komma");
    QTest::addColumn<QString>("punkt");

    // With -1 the value is cut to at most two decimals and trailing zeros are dropped, so 1.5
    // gives 1,5 and 1234.567 gives 1.234,57. Only the first text column has grouping; the forms
    // with a chosen separator or a point leave it out.
    QTest::newRow("1.50 significant") << 1.5 << -1 << QStringLiteral("1,5") << QStringLiteral("1,5")
                                      << QStringLiteral("1.5");
    QTest::newRow("2.00 significant") << 2.0 << -1 << QStringLiteral("2") << QStringLiteral("2")
                                      << QStringLiteral("2");
    QTest::newRow("1234.567 significant") << 1234.567 << -1 << QStringLiteral("1.234,57")
                                          << QStringLiteral("1234,57") << QStringLiteral("1234.57");
    QTest::newRow("fixed two") << 1234.0 << 2 << QStringLiteral("1.234,00") << QStringLiteral("1234,00")
                               << QStringLiteral("1234.00");
    QTest::newRow("negative") << -1234567.5 << -1 << QStringLiteral("-1.234.567,5")
                              << QStringLiteral("-1234567,5") << QStringLiteral("-1234567.5");
    // A fixed count works on the stored double and not on the cents: 0.1235 gives 0,124, where
    // rounding to 0.12 first would have given 0,120.
    QTest::newRow("three decimals") << 0.1235 << 3 << QStringLiteral("0,124") << QStringLiteral("0,124")
                                    << QStringLiteral("0.124");
    // Halves go away from zero. Rounding to the even neighbour would give 2 here.
    QTest::newRow("no decimals") << 2.5 << 0 << QStringLiteral("3") << QStringLiteral("3") << QStringLiteral("3");
}

void TestTzZahl::toString()
{
    QFETCH(double, wert);
    QFETCH(int, stellen);
    QFETCH(QString, text);
    QFETCH(QString, komma);
    QFETCH(QString, punkt);

    const TzZahl zahl(wert);
    QCOMPARE(zahl.toString(stellen), text);
    QCOMPARE(zahl.toString(QStringLiteral(","), stellen), komma);
    QCOMPARE(zahl.toPunktString(stellen), punkt);
    // A negative count is also what the calls without an argument stand for, so these rows check
    // the defaults as well.
    if (stellen < 0) {
        QCOMPARE(zahl.toString(), text);
        QCOMPARE(zahl.toPunktString(), punkt);
    }
}

void TestTzZahl::setFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("art");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("german") << QStringLiteral("1.234,5") << 0 << 1234.5 << true;
    // A point is the grouping sign in German, but this text is still read as three quarters. The
    // German reading is tried first, as the row above shows, where the point in 1.234,5 only
    // groups.
    QTest::newRow("C fallback") << QStringLiteral("0.75") << 0 << 0.75 << true;
    QTest::newRow("empty is zero") << QString() << 0 << 0.0 << true;
    QTest::newRow("lone minus is zero") << QStringLiteral("-") << 0 << 0.0 << true;
    QTest::newRow("letters") << QStringLiteral("abc") << 0 << 0.0 << false;
    QTest::newRow("cents") << QStringLiteral("1250") << 1 << 12.5 << true;
    QTest::newRow("negative cents") << QStringLiteral("-1") << 1 << -0.01 << true;
    // The two kinds treat bad text differently. As cents, 12,5 is no whole number and gives a
    // valid zero, whereas letters read as kind 0 give an invalid one.
    QTest::newRow("cents that are no number") << QStringLiteral("12,5") << 1 << 0.0 << true;
}

void TestTzZahl::setFromString()
{
    QFETCH(QString, text);
    QFETCH(int, art);
    QFETCH(double, wert);
    QFETCH(bool, gueltig);

    // The start value differs from every expected one, so a zero in the result proves that the
    // call wrote it.
    TzZahl zahl(99.0);
    zahl.setFromString(text, art);
    QCOMPARE(zahl.toDouble(), wert);
    QCOMPARE(zahl.isValid(), gueltig);
}

void TestTzZahl::setFromStringUnknownKindChangesNothing()
{
    TzZahl zahl;
    // The object is made invalid first. Had kind 2 been parsed like kind 0, the 5 would have made
    // it valid again with the value 5, and both checks below would fail.
    zahl.setFromString(QStringLiteral("x"), 0);
    QVERIFY(!zahl.isValid());
    zahl.setFromString(QStringLiteral("5"), 2);
    QVERIFY(!zahl.isValid());
    QCOMPARE(zahl.toDouble(), 0.0);
}

void TestTzZahl::centStringToDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");

    QTest::newRow("whole") << QStringLiteral("2147483647") << 21474836.47;
    QTest::newRow("negative") << QStringLiteral("-2147483648") << -21474836.48;
    // The text is not bound to the 32-bit limits: 100,000,000,000 cents divided by 100 are exactly
    // 1,000,000,000.
    QTest::newRow("beyond 32 bits") << QStringLiteral("100000000000") << 1000000000.0;
    QTest::newRow("decimal text") << QStringLiteral("1,5") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
}

void TestTzZahl::centStringToDouble()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    QCOMPARE(TzZahl::centStringToDouble(text), wert);
}

void TestTzZahl::clear()
{
    TzZahl zahl;
    // Leaves the object invalid, and the 7 that follows is read as cents, so it holds 0.07.
    // clear() thus has a value to remove and must end in the same state as a new object.
    zahl.setFromString(QStringLiteral("x"));
    QVERIFY(!zahl.isValid());
    zahl.setFromString(QStringLiteral("7"), 1);
    zahl.clear();
    QVERIFY(zahl.isValid());
    QCOMPARE(zahl.toDouble(), 0.0);
}

void TestTzZahl::limits()
{
    QCOMPARE(TzZahl::getMaxWert(), 21474836.47);
    QCOMPARE(TzZahl::getMinWert(), -21474836.48);
    // The limits survive the way to double and back to cents. Neighbouring doubles of this size
    // are about 0.000000004 apart, far less than one cent, so rounding finds the exact integer
    // again.
    QCOMPARE(TzZahl(TzZahl::getMaxWert()).toCentString(), QString::number(std::numeric_limits<qint32>::max()));
    QCOMPARE(TzZahl(TzZahl::getMinWert()).toCentString(), QString::number(std::numeric_limits<qint32>::min()));
}

QTEST_GUILESS_MAIN(TestTzZahl)
#include "tst_tzzahl.moc"
