/*
 * Checks the number helpers in Tz: rounding to a scaled integer, reading and writing numbers with
 * German separators, cleaning up typed text, number words, and the counters for ids. Most tests
 * are tables, where a _data slot fills rows and its partner runs once per row. Formatting is also
 * compared with a second, purely textual construction on random values. The tests share state: the
 * locale held by the library, the default locale of the process and the id counters. A test that
 * changes a locale therefore sets it back at its end, and the order of the id tests matters.
 */
#include "utils/tznumbers.h"

#include <QtTest>

#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <cmath>
#include <limits>

// QtTest runs the private slots in the order of their declaration, after initTestCase(). The tests
// on locales and ids depend on that order, so a new slot that draws ids has to be declared after
// idsCountFromOne().
class TestTzNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void round_data();
    void round();
    void roundOutsideRange();
    void roundToDouble_data();
    void roundToDouble();

    void separators();
    void stringToDouble_data();
    void stringToDouble();
    void isZahl_data();
    void isZahl();

    void insertTausenderTrenner_data();
    void insertTausenderTrenner();
    void formatZahl_data();
    void formatZahl();
    void numberToString_data();
    void numberToString();
    void getNachkommastellen_data();
    void getNachkommastellen();
    void formatZahlWieTextweise();

    void fixupZahlEingabe_data();
    void fixupZahlEingabe();
    void removeZahl_data();
    void removeZahl();

    void isGleich();
    void getDateiGroesseText_data();
    void getDateiGroesseText();
    void getSchmaleLeerzeichen();

    void boolTexts_data();
    void boolTexts();

    void zahlInWorten_data();
    void zahlInWorten();

    // Has to stay ahead of idsAreDistinctAcrossThreads(), which draws 2000 ids of each sign from
    // the same counters; after it the first id would no longer be 1.
    void idsCountFromOne();
    void idsAreDistinctAcrossThreads();

    void localeDoesNotFollowTheMachine();
};

void TestTzNumbers::initTestCase()
{
    // The library fixes its own locale; make the machine's default something
    // else so that no test passes by accident.
    QLocale::setDefault(QLocale::c());
    // Called with a locale, getLocale() replaces the one the library works with; called without,
    // it only reports it. The expected texts in the tables below assume German separators.
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

// The result is the value scaled by ten to the power of stellen, as an integer: 12.5 with two
// places gives 1250. It is not scaled back; roundToDouble() covers that.
void TestTzNumbers::round_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<bool>("abschneiden");
    QTest::addColumn<qint64>("ergebnis");

    QTest::newRow("12.5 to hundredths") << 12.5 << 2 << false << qint64(1250);
    QTest::newRow("2.675 is stored below and still rounds up") << 2.675 << 2 << false << qint64(268);
    QTest::newRow("1.005 is stored below and still rounds up") << 1.005 << 2 << false << qint64(101);
    QTest::newRow("1.00499 rounds down") << 1.00499 << 2 << false << qint64(100);
    // The rounding adds a small bias to the half. 1.004999 is 100.4999 hundredths and still
    // becomes 101, while 1.00499 is 100.499 and becomes 100, so the bias is at least 0.0001 and
    // less than 0.001 of the last place. It makes up for decimals such as 1.005 that a double
    // stores slightly too low.
    QTest::newRow("1.004999 reaches the bias") << 1.004999 << 2 << false << qint64(101);
    QTest::newRow("0.004999 counts as one cent") << 0.004999 << 2 << false << qint64(1);
    QTest::newRow("0.00499 is zero") << 0.00499 << 2 << false << qint64(0);
    QTest::newRow("negative half rounds away from zero") << -0.005 << 2 << false << qint64(-1);
    QTest::newRow("negative below the bias") << -0.00499 << 2 << false << qint64(0);
    QTest::newRow("zero") << 0.0 << 2 << false << qint64(0);
    QTest::newRow("no decimals") << 2.5 << 0 << false << qint64(3);
    QTest::newRow("three decimals") << 1.2345 << 3 << false << qint64(1235);
    // Truncating drops the rest toward zero for both signs, so neither the half nor the bias comes
    // into play: 299.9 gives 299 and -299.9 gives -299.
    QTest::newRow("truncate positive") << 2.999 << 2 << true << qint64(299);
    QTest::newRow("truncate negative toward zero") << -2.999 << 2 << true << qint64(-299);
    // In hundredths, this row and the next are the two ends of the signed 32-bit range.
    QTest::newRow("largest amount") << 21474836.47 << 2 << false << qint64(2147483647);
    QTest::newRow("smallest amount") << -21474836.48 << 2 << false << qint64(-2147483648LL);
    // Negative places round in front of the decimal mark: 1235 is 123.5 tens, which gives 124 and
    // not 1240.
    QTest::newRow("to tens") << 1235.0 << -1 << false << qint64(124);
    // 1.5 with eighteen places is 1.5e18, which still fits below the 64-bit limit of about
    // 9.22e18. With 23 places even 1.0 goes beyond it and is clamped to the largest value.
    QTest::newRow("eighteen decimals") << 1.5 << 18 << false << qint64(1500000000000000000LL);
    QTest::newRow("beyond 64 bits by its decimals") << 1.0 << 23 << false << std::numeric_limits<qint64>::max();
}

void TestTzNumbers::round()
{
    QFETCH(double, wert);
    QFETCH(int, stellen);
    QFETCH(bool, abschneiden);
    QFETCH(qint64, ergebnis);
    QCOMPARE(Tz::round(wert, stellen, abschneiden), ergebnis);
}

void TestTzNumbers::roundOutsideRange()
{
    // Values beyond 64 bits and non-finite values are clamped instead of
    // running into undefined conversions.
    QCOMPARE(Tz::round(std::numeric_limits<double>::quiet_NaN(), 2), qint64(0));
    QCOMPARE(Tz::round(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<qint64>::max());
    QCOMPARE(Tz::round(-std::numeric_limits<double>::infinity(), 2), std::numeric_limits<qint64>::min());
    QCOMPARE(Tz::round(1e30, 2), std::numeric_limits<qint64>::max());
}

void TestTzNumbers::roundToDouble_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<bool>("abschneiden");
    QTest::addColumn<double>("ergebnis");

    QTest::newRow("round up") << 2.675 << 2 << false << 2.68;
    QTest::newRow("truncate") << 2.679 << 2 << true << 2.67;
    QTest::newRow("whole") << -7.5 << 0 << false << -8.0;
    QTest::newRow("three decimals") << 0.0004999 << 3 << false << 0.001;
    // The integer result is scaled back here: 1250 is 12.5 hundreds, rounds to 13 and returns as
    // 1300.
    QTest::newRow("to hundreds") << 1250.0 << -2 << false << 1300.0;
    QTest::newRow("six decimals") << 0.1234565 << 6 << false << 0.123457;
}

void TestTzNumbers::roundToDouble()
{
    QFETCH(double, wert);
    QFETCH(int, stellen);
    QFETCH(bool, abschneiden);
    QFETCH(double, ergebnis);
    // QCOMPARE on doubles allows a relative difference of about 1e-12, so this proves the rounded
    // value but not the last bit. Against an expected 0.0 the comparison is strict.
    QCOMPARE(Tz::roundToDouble(wert, stellen, abschneiden), ergebnis);
}

void TestTzNumbers::separators()
{
    QCOMPARE(Tz::getLocale().name(), QStringLiteral("de_DE"));
    QCOMPARE(Tz::getDezimalTrenner(), QStringLiteral(","));
    QCOMPARE(Tz::getTausenderTrenner(), QStringLiteral("."));
    // Both separators carry a backslash, so the point stands for itself when the text is put into
    // a pattern.
    QCOMPARE(Tz::getZahlTrennerEscaped(), QStringLiteral("\\,\\."));

    // The escaped separators work inside a character class.
    const QRegularExpression klasse(QStringLiteral("^[0-9") + Tz::getZahlTrennerEscaped() + QStringLiteral("]+$"));
    QVERIFY(klasse.match(QStringLiteral("1.234,5")).hasMatch());
    QVERIFY(!klasse.match(QStringLiteral("1 234")).hasMatch());

    // Another application locale brings its separators at once, to every
    // number written afterwards, and the German ones come back with it.
    Tz::getLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(Tz::getDezimalTrenner(), QStringLiteral("."));
    QCOMPARE(Tz::getTausenderTrenner(), QStringLiteral(","));
    QCOMPARE(Tz::numberToString(1234.5, 2), QStringLiteral("1,234.50"));
    // Puts the German locale back, because the tests that follow read and write with it.
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(Tz::getDezimalTrenner(), QStringLiteral(","));
    QCOMPARE(Tz::numberToString(1234.5, 2), QStringLiteral("1.234,50"));
}

void TestTzNumbers::stringToDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("ergebnis");
    QTest::addColumn<bool>("ok");

    QTest::newRow("empty") << QString() << 0.0 << true;
    // Nothing typed yet, or only a sign, counts as a successful 0, so an unfinished entry is no
    // error.
    QTest::newRow("blanks only") << QStringLiteral("   ") << 0.0 << true;
    QTest::newRow("lone minus") << QStringLiteral("-") << 0.0 << true;
    QTest::newRow("plus and blanks") << QStringLiteral("  +3,5 ") << 3.5 << true;
    // The German reading comes first: 1.500 is a proper group and means 1500. 1.5 is no valid
    // German grouping, so it falls through to the C locale and gives 1.5.
    QTest::newRow("german group separator") << QStringLiteral("1.500") << 1500.0 << true;
    QTest::newRow("german full") << QStringLiteral("-1.234.567,89") << -1234567.89 << true;
    QTest::newRow("C locale fallback") << QStringLiteral("1.5") << 1.5 << true;
    QTest::newRow("whole number") << QStringLiteral("42") << 42.0 << true;
    QTest::newRow("letters") << QStringLiteral("abc") << 0.0 << false;
    QTest::newRow("number with unit") << QStringLiteral("3 kg") << 0.0 << false;
    QTest::newRow("only one plus is dropped") << QStringLiteral("++3") << 3.0 << true;
    QTest::newRow("minus inside") << QStringLiteral("3-4") << 0.0 << false;
    // Plain digits with a decimal comma take a short way; these hold it to
    // what the locales read.
    QTest::newRow("plain decimal") << QStringLiteral("17,05") << 17.05 << true;
    QTest::newRow("plain negative") << QStringLiteral("-0,1") << -0.1 << true;
    QTest::newRow("leading zeros") << QStringLiteral("007,50") << 7.5 << true;
    // Fifteen digits stand on each side of the comma, far more than the roughly 16 significant
    // digits a double holds. The expected literal is rounded to a double in the same way.
    QTest::newRow("fifteen digits") << QStringLiteral("123456789012345,123456789012345")
                                    << 123456789012345.123456789012345 << true;
    // 1234567890123456 is below 2 to the power of 53, about 9.007e15, so a double can still hold
    // it exactly.
    QTest::newRow("sixteen digits") << QStringLiteral("1234567890123456") << 1234567890123456.0 << true;
    QTest::newRow("trailing comma") << QStringLiteral("5,") << 5.0 << true;
    QTest::newRow("leading comma") << QStringLiteral(",5") << 0.5 << true;
    QTest::newRow("two commas") << QStringLiteral("1,2,3") << 0.0 << false;
}

void TestTzNumbers::stringToDouble()
{
    QFETCH(QString, text);
    QFETCH(double, ergebnis);
    QFETCH(bool, ok);

    // Starting with the opposite of the expected flag makes the test fail if stringToDouble()
    // leaves the flag untouched.
    bool gelesen = !ok;
    QCOMPARE(Tz::stringToDouble(text, &gelesen), ergebnis);
    QCOMPARE(gelesen, ok);
    // The flag is optional. Without it a refused text still gives 0.0, which the caller then
    // cannot tell from a typed zero.
    QCOMPARE(Tz::stringToDouble(text), ergebnis);
}

// Kind 0 accepts whole numbers and kind 1 decimals; another kind, here 2, accepts nothing. The
// check is stricter than stringToDouble(): an empty text and the point decimal 1.5 are refused
// here but read there.
void TestTzNumbers::isZahl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("ergebnis");

    QTest::newRow("whole") << QStringLiteral(" 12 ") << 0 << true;
    QTest::newRow("decimal is no whole number") << QStringLiteral("1,5") << 0 << false;
    QTest::newRow("decimal") << QStringLiteral("1,5") << 1 << true;
    QTest::newRow("german grouping") << QStringLiteral("1.234,5") << 1 << true;
    QTest::newRow("point decimal is not German") << QStringLiteral("1.5") << 1 << false;
    QTest::newRow("empty") << QString() << 1 << false;
    QTest::newRow("letters") << QStringLiteral("x") << 0 << false;
    QTest::newRow("unknown kind") << QStringLiteral("12") << 2 << false;
}

void TestTzNumbers::isZahl()
{
    QFETCH(QString, text);
    QFETCH(int, art);
    QFETCH(bool, ergebnis);
    QCOMPARE(Tz::isZahl(text, art), ergebnis);
}

void TestTzNumbers::insertTausenderTrenner_data()
{
    QTest::addColumn<qint64>("wert");
    QTest::addColumn<QString>("trenner");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("negative with point") << qint64(-1234567) << QStringLiteral(".") << QStringLiteral("-1.234.567");
    QTest::newRow("null separator") << qint64(-1234567) << QString() << QStringLiteral("-1234567");
    QTest::newRow("empty separator") << qint64(1234567) << QStringLiteral("") << QStringLiteral("1234567");
    QTest::newRow("short") << qint64(123) << QStringLiteral(".") << QStringLiteral("123");
    QTest::newRow("exactly four") << qint64(1000) << QStringLiteral(".") << QStringLiteral("1.000");
    // The sign must not count as a digit when the groups are formed, or six digits would come out
    // with a separator right after the minus.
    QTest::newRow("six digits") << qint64(-123456) << QStringLiteral(".") << QStringLiteral("-123.456");
    QTest::newRow("zero") << qint64(0) << QStringLiteral(".") << QStringLiteral("0");
    // The magnitude 9223372036854775808 does not fit into a qint64, so negating the value as a
    // signed number would overflow.
    QTest::newRow("smallest 64-bit") << std::numeric_limits<qint64>::min() << QStringLiteral(".")
                                     << QStringLiteral("-9.223.372.036.854.775.808");
}

void TestTzNumbers::insertTausenderTrenner()
{
    QFETCH(qint64, wert);
    QFETCH(QString, trenner);
    QFETCH(QString, ergebnis);
    QCOMPARE(Tz::insertTausenderTrenner(wert, trenner), ergebnis);
}

void TestTzNumbers::formatZahl_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("tausender");
    QTest::addColumn<QString>("dezimal");
    QTest::addColumn<QString>("ergebnis");

    // 0.05 is 5 hundredths, a single digit. It has to be padded to 005 before it can be split into
    // 0 and 05.
    QTest::newRow("padded decimals") << 0.05 << 2 << QString() << QStringLiteral(",") << QStringLiteral("0,05");
    QTest::newRow("negative small") << -0.5 << 2 << QString() << QStringLiteral(".") << QStringLiteral("-0.50");
    // The sign follows the rounded number and not the input, so a value that rounds to zero shows
    // no minus.
    QTest::newRow("rounds to zero without minus") << -0.004 << 2 << QStringLiteral(".") << QStringLiteral(",")
                                                  << QStringLiteral("0,00");
    QTest::newRow("no decimals") << 1234.5 << 0 << QStringLiteral(".") << QStringLiteral(",")
                                 << QStringLiteral("1.235");
    // An empty decimal mark joins both parts without a gap, so 12.34 becomes 1234 and only the
    // caller knows where the decimals begin.
    QTest::newRow("decimals run on") << 12.34 << 2 << QString() << QString() << QStringLiteral("1234");
    QTest::newRow("three decimals") << 1.0005 << 3 << QString() << QStringLiteral("|") << QStringLiteral("1|001");
    QTest::newRow("largest amount") << 21474836.47 << 2 << QStringLiteral(".") << QStringLiteral(",")
                                    << QStringLiteral("21.474.836,47");
}

void TestTzNumbers::formatZahl()
{
    QFETCH(double, wert);
    QFETCH(int, stellen);
    QFETCH(QString, tausender);
    QFETCH(QString, dezimal);
    QFETCH(QString, ergebnis);
    QCOMPARE(Tz::formatZahl(wert, stellen, tausender, dezimal), ergebnis);
}

void TestTzNumbers::numberToString_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<bool>("mitTausender");
    QTest::addColumn<bool>("mitDezimal");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("both separators") << 1234567.891 << 2 << true << true << QStringLiteral("1.234.567,89");
    // Without the decimal mark, 89 follows directly on the last group 567. The grouping itself is
    // formed from the whole part only.
    QTest::newRow("no decimal mark") << 1234567.891 << 2 << true << false << QStringLiteral("1.234.56789");
    QTest::newRow("no group separator") << 1234567.891 << 2 << false << true << QStringLiteral("1234567,89");
    QTest::newRow("-0.004 has no minus") << -0.004 << 2 << true << true << QStringLiteral("0,00");
    QTest::newRow("-0.005 rounds away") << -0.005 << 2 << true << true << QStringLiteral("-0,01");
    QTest::newRow("0.125 rounds up") << 0.125 << 2 << true << true << QStringLiteral("0,13");
    QTest::newRow("2.675 rounds up") << 2.675 << 2 << true << true << QStringLiteral("2,68");
}

void TestTzNumbers::numberToString()
{
    QFETCH(double, wert);
    QFETCH(int, stellen);
    QFETCH(bool, mitTausender);
    QFETCH(bool, mitDezimal);
    QFETCH(QString, ergebnis);
    QCOMPARE(Tz::numberToString(wert, stellen, mitTausender, mitDezimal), ergebnis);
}

void TestTzNumbers::getNachkommastellen_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("ergebnis");

    QTest::newRow("1.5") << 1.5 << 2 << 1;
    QTest::newRow("2") << 2.0 << 2 << 0;
    QTest::newRow("0.25") << 0.25 << 2 << 2;
    // The value is rounded to the given places first, and then the trailing zeros are dropped:
    // 2.001 becomes 2.00 and has no decimals left. 1.2345 with three places becomes 1.235 and has
    // three.
    QTest::newRow("2.001 rounds away its decimals") << 2.001 << 2 << 0;
    QTest::newRow("1.999 rounds to a whole number") << 1.999 << 2 << 0;
    QTest::newRow("negative") << -3.1 << 2 << 1;
    QTest::newRow("three places") << 1.2345 << 3 << 3;
    QTest::newRow("no places") << 1.5 << 0 << 0;
}

namespace {

// The plain textual construction that formatZahl and getNachkommastellen
// must agree with: the digits as a string, padded, split and grouped.
QString formatZahlTextweise(double wert, int nachkommastellen, const QString &tausender, const QString &dezimal)
{
    // Negative places are treated as none, which the -1 in the random test relies on.
    const int n = qMax(nachkommastellen, 0);
    // The rounding comes from Tz::round itself. The comparison therefore covers the padding,
    // splitting, grouping and sign, while the rounding has its own table in round_data().
    const qint64 gerundet = Tz::round(wert, n);
    // The magnitude is formed in unsigned arithmetic, where 0 minus the value wraps in a defined
    // way. The smallest qint64 thus gives 9223372036854775808 instead of overflowing.
    const quint64 betrag = gerundet < 0 ? quint64(0) - quint64(gerundet) : quint64(gerundet);
    QString ziffern = QString::number(betrag);
    // At least one digit has to remain in front of the decimals. For 5 with two places, two zeros
    // are added, and 005 splits into 0 and 05.
    if (ziffern.size() < n + 1)
        ziffern.prepend(QString(n + 1 - ziffern.size(), QLatin1Char('0')));
    const QString ganz = ziffern.left(ziffern.size() - n);
    QString text;
    if (tausender.isEmpty() || ganz.size() <= 3) {
        text = ganz;
    } else {
        // The first group takes what is left over after groups of three. Seven digits leave one,
        // so 1234567 starts with 1; six digits leave none, and the first group is then a full
        // three.
        const int erste = ganz.size() % 3 == 0 ? 3 : ganz.size() % 3;
        text = ganz.left(erste);
        for (int i = erste; i < ganz.size(); i += 3)
            text += tausender + ganz.mid(i, 3);
    }
    if (n > 0)
        text += dezimal + ziffern.right(n);
    // Testing the rounded value rather than the input keeps -0.004 with two places from becoming
    // -0,00.
    if (gerundet < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

int getNachkommastellenTextweise(double wert, int max)
{
    // Needed for the search below: without decimals there is no bar in the text, the search gives
    // -1, and the digits of the whole part would be counted instead.
    if (max <= 0)
        return 0;
    const QString text = formatZahlTextweise(wert, max, QString(), QStringLiteral("|"));
    // Takes what stands after the bar and strips its zeros. 0.25 with two places is 0|25 and
    // counts 2, while 2.0 is 2|00 and counts 0.
    QString nachkomma = text.mid(text.lastIndexOf(QLatin1Char('|')) + 1);
    while (nachkomma.endsWith(QLatin1Char('0')))
        nachkomma.chop(1);
    return nachkomma.size();
}

} // namespace

// Random values of every size, the ends of the range and NaN, with each
// separator form, against the textual construction.
void TestTzNumbers::formatZahlWieTextweise()
{
    // The seed differs from run to run and appears in the warning on a mismatch. Setting saat to
    // that number repeats the same sequence.
    const quint32 saat = QRandomGenerator::global()->generate();
    QRandomGenerator zufall(saat);
    // Fixed values that chance would hardly hit: both zeros, the cent boundary, 999.995, where
    // rounding carries into a new group, and 9.3e18, just above the 64-bit limit.
    QList<double> werte = {0.0, -0.0, 0.004, -0.004, 0.005, -0.005, 999.995, 1e15, -1e15, 9.3e18, -9.3e18, 1e300,
                           -1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is exclusive, so the exponents run from -3 to 15. Drawing the exponent
        // first gives small and large magnitudes an equal share; a plain draw up to 1e15 would
        // hardly ever give a small one.
        const double groesse = std::pow(10.0, zufall.bounded(-3, 16));
        werte.append((zufall.generateDouble() - 0.5) * 2 * groesse);
        // Amounts with whole cents from -1000.00 to 999.99, which often end in zeros and so
        // exercise the stripping of decimals.
        werte.append(double(zufall.bounded(-100000, 100000)) / 100.0);
    }
    const QList<QPair<QString, QString>> trenner = {{QString(), QStringLiteral(",")},
                                                    {QStringLiteral("."), QStringLiteral(",")},
                                                    {QStringLiteral("'"), QString()},
                                                    {QStringLiteral("&nbsp;"), QStringLiteral("<,>")}};
    for (const double wert : werte) {
        // The odd places are there for the edges: -1 has to act like 0, and 25 scales even 1.0
        // beyond 64 bits, so the clamped ends of the range are formatted as well.
        for (int stellen : {-1, 0, 1, 2, 3, 6, 25}) {
            for (const auto &paar : trenner) {
                const QString erwartet = formatZahlTextweise(wert, stellen, paar.first, paar.second);
                // The plain comparison comes first so that the seed is written before QCOMPARE
                // fails and leaves the function. It also keeps QCOMPARE out of more than a million
                // passes.
                if (Tz::formatZahl(wert, stellen, paar.first, paar.second) != erwartet) {
                    qWarning("seed %u, value %.17g, %d decimals", saat, wert, stellen);
                    QCOMPARE(Tz::formatZahl(wert, stellen, paar.first, paar.second), erwartet);
                }
            }
            // Stands outside the loop over the separators, because the number of decimals does not
            // depend on them.
            if (Tz::getNachkommastellen(wert, stellen) != getNachkommastellenTextweise(wert, stellen)) {
                qWarning("seed %u, value %.17g, %d decimals", saat, wert, stellen);
                QCOMPARE(Tz::getNachkommastellen(wert, stellen), getNachkommastellenTextweise(wert, stellen));
            }
        }
    }
}

void TestTzNumbers::getNachkommastellen()
{
    QFETCH(double, wert);
    QFETCH(int, max);
    QFETCH(int, ergebnis);
    QCOMPARE(Tz::getNachkommastellen(wert, max), ergebnis);
}

// Mode 1 keeps a leading minus, and mode 0 removes it. The text is repaired rather than refused,
// so every row has a result, even if it is empty.
void TestTzNumbers::fixupZahlEingabe_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("empty") << QString() << 1 << QString();
    QTest::newRow("lone minus kept") << QStringLiteral("-") << 1 << QStringLiteral("-");
    QTest::newRow("lone minus removed") << QStringLiteral("-") << 0 << QString();
    QTest::newRow("leading decimal comma") << QStringLiteral(",5") << 0 << QStringLiteral("0,5");
    QTest::newRow("letter inside") << QStringLiteral("12a3") << 0 << QStringLiteral("123");
    // Surplus decimals are cut off and not rounded: 678 becomes 67, not 68.
    QTest::newRow("negative kept") << QStringLiteral("-12345,678") << 1 << QStringLiteral("-12.345,67");
    QTest::newRow("negative dropped") << QStringLiteral("-12345,678") << 0 << QStringLiteral("12.345,67");
    // The last comma is taken as the decimal mark. The earlier separators are dropped, 1234 is
    // grouped anew, and 5 remains as the decimal.
    QTest::newRow("several decimal commas") << QStringLiteral("1.2.3,4,5") << 0 << QStringLiteral("1.234,5");
    QTest::newRow("minus inside") << QStringLiteral("1-2") << 1 << QStringLiteral("12");
    // A whole part that is too large is replaced by 0 while the decimals stay.
    QTest::newRow("integer part too large") << QStringLiteral("99999999999,5") << 0 << QStringLiteral("0,5");
    QTest::newRow("trailing comma kept") << QStringLiteral("12,") << 0 << QStringLiteral("12,");
}

void TestTzNumbers::fixupZahlEingabe()
{
    QFETCH(QString, eingabe);
    QFETCH(int, modus);
    QFETCH(QString, ergebnis);
    // The text is changed in place. QFETCH made a local copy, so the row in the table is not
    // touched.
    Tz::fixupZahlEingabe(eingabe, modus);
    QCOMPARE(eingabe, ergebnis);
}

void TestTzNumbers::removeZahl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ergebnis");

    // The number goes together with its sign and separators, and the blanks around the rest go
    // too, so that just the unit remains.
    QTest::newRow("unit after number") << QStringLiteral("1.250,5 kg") << QStringLiteral("kg");
    QTest::newRow("negative") << QStringLiteral(" -3 Stück ") << QStringLiteral("Stück");
    QTest::newRow("only a number") << QStringLiteral("12") << QString();
}

void TestTzNumbers::removeZahl()
{
    QFETCH(QString, text);
    QFETCH(QString, ergebnis);
    Tz::removeZahl(text);
    QCOMPARE(text, ergebnis);
}

void TestTzNumbers::isGleich()
{
    // 0.1 + 0.2 is not exactly 0.3 in a double, so == would fail here. The rows below place the
    // tolerance between 0.9e-8 and 2e-8 for values near 1.
    QVERIFY(Tz::isGleich(0.1 + 0.2, 0.3));
    QVERIFY(Tz::isGleich(1.0, 1.0 + 0.9e-8));
    QVERIFY(!Tz::isGleich(1.0, 1.0 + 2e-8));
    QVERIFY(!Tz::isGleich(-1.0, 1.0));
}

void TestTzNumbers::getDateiGroesseText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("vergroessern");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("below a KiB") << qint64(1023) << false << QStringLiteral("1.023 B");
    QTest::newRow("one KiB") << qint64(1024) << false << QStringLiteral("1,0 KiB");
    QTest::newRow("one and a half KiB") << qint64(1536) << false << QStringLiteral("1,5 KiB");
    // Enlarging multiplies by about 1.33 before the unit is chosen: 700 gives 931 and stays in
    // bytes, while 1000 gives 1330, which is 1.3 KiB.
    QTest::newRow("enlarged stays below") << qint64(700) << true << QStringLiteral("931 B");
    QTest::newRow("enlarged crosses") << qint64(1000) << true << QStringLiteral("1,3 KiB");
    QTest::newRow("negative") << qint64(-5) << false << QStringLiteral("-5 B");
    // The unit is chosen from the exact size and the rounding comes afterwards. One byte less than
    // a MiB is 1023.999 KiB, which is written as 1.024,0 KiB and does not move up to MiB.
    QTest::newRow("last KiB") << qint64(1048575) << false << QStringLiteral("1.024,0 KiB");
    QTest::newRow("MiB") << qint64(1048576) << false << QStringLiteral("1,0 MiB");
    QTest::newRow("GiB") << (Q_INT64_C(3) << 30) << false << QStringLiteral("3,0 GiB");
    QTest::newRow("TiB") << (Q_INT64_C(5) << 40) << false << QStringLiteral("5,0 TiB");
    QTest::newRow("PiB") << (Q_INT64_C(2) << 50) << false << QStringLiteral("2,0 PiB");
}

void TestTzNumbers::getDateiGroesseText()
{
    QFETCH(qint64, bytes);
    QFETCH(bool, vergroessern);
    QFETCH(QString, ergebnis);
    QCOMPARE(Tz::getDateiGroesseText(bytes, vergroessern), ergebnis);
}

void TestTzNumbers::getSchmaleLeerzeichen()
{
    QCOMPARE(Tz::getSchmaleLeerzeichen(0), QString());
    QCOMPARE(Tz::getSchmaleLeerzeichen(2), QString(2, QChar(0x200A)));
    // A negative count is taken by its magnitude, so -3 gives three of the spaces.
    QCOMPARE(Tz::getSchmaleLeerzeichen(-3), QString(3, QChar(0x200A)));
}

// The two functions are not opposites: a text such as vielleicht or 2 is neither true nor false.
// An empty or blank text counts as false.
void TestTzNumbers::boolTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ja");
    QTest::addColumn<bool>("nein");

    QTest::newRow("JA with blanks") << QStringLiteral("  JA ") << true << false;
    QTest::newRow("T") << QStringLiteral("T") << true << false;
    QTest::newRow("1") << QStringLiteral("1") << true << false;
    QTest::newRow("y") << QStringLiteral("y") << true << false;
    QTest::newRow("empty") << QString() << false << true;
    QTest::newRow("blank") << QStringLiteral(" ") << false << true;
    QTest::newRow("Nein") << QStringLiteral("Nein") << false << true;
    QTest::newRow("F") << QStringLiteral("F") << false << true;
    QTest::newRow("0") << QStringLiteral("0") << false << true;
    QTest::newRow("neither") << QStringLiteral("vielleicht") << false << false;
    QTest::newRow("two") << QStringLiteral("2") << false << false;
}

void TestTzNumbers::boolTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, ja);
    QFETCH(bool, nein);
    QCOMPARE(Tz::stringToBool(text), ja);
    QCOMPARE(Tz::stringIsFalse(text), nein);

    QCOMPARE(Tz::boolToString(true), QStringLiteral("T"));
    QCOMPARE(Tz::boolToString(false), QStringLiteral("F"));
    // What boolToString() writes has to be recognised by both readers, so that a stored value
    // survives the round trip.
    QVERIFY(Tz::stringToBool(Tz::boolToString(true)));
    QVERIFY(Tz::stringIsFalse(Tz::boolToString(false)));
}

// The rows aim at the irregular spots of German number words: sechzehn and siebzehn are shortened,
// units come before tens as in einundzwanzig, and a million or a milliarde has its own singular.
void TestTzNumbers::zahlInWorten_data()
{
    QTest::addColumn<int>("zahl");
    QTest::addColumn<QString>("worte");

    const auto row = [](const char *name, int zahl, const char *worte) {
        QTest::newRow(name) << zahl << QString::fromUtf8(worte);
    };
    row("0", 0, "null");
    row("5", 5, "fünf");
    row("10", 10, "zehn");
    row("11", 11, "elf");
    row("12", 12, "zwölf");
    row("13", 13, "dreizehn");
    row("16", 16, "sechzehn");
    row("17", 17, "siebzehn");
    row("21", 21, "einundzwanzig");
    row("30", 30, "dreißig");
    row("42", 42, "zweiundvierzig");
    row("99", 99, "neunundneunzig");
    row("100", 100, "einhundert");
    row("101", 101, "einhunderteins");
    row("213", 213, "zweihundertdreizehn");
    row("711", 711, "siebenhundertelf");
    row("1001", 1001, "eintausendeins");
    row("2500", 2500, "zweitausendfünfhundert");
    row("21000", 21000, "einundzwanzigtausend");
    row("17017", 17017, "siebzehntausendsiebzehn");
    // Before tausend a final one is written ein, as here, whereas the row for 101000000 expects
    // eins before millionen.
    row("101000", 101000, "einhunderteintausend");
    row("999999", 999999, "neunhundertneunundneunzigtausendneunhundertneunundneunzig");
    row("1000000", 1000000, "einemillion");
    row("2000000", 2000000, "zweimillionen");
    row("1000001", 1000001, "einemillioneins");
    row("21000000", 21000000, "einundzwanzigmillionen");
    row("101000000", 101000000, "einhunderteinsmillionen");
    row("1000000000", 1000000000, "einemilliarde");
    row("2000000017", 2000000017, "zweimilliardensiebzehn");
    row("-7", -7, "minus sieben");
    row("-12", -12, "minus zwölf");
    row("-11", -11, "minus elf");
    row("largest int", std::numeric_limits<int>::max(),
        "zweimilliardeneinhundertsiebenundvierzigmillionenvierhundertdreiundachtzigtausend"
        "sechshundertsiebenundvierzig");
    // The magnitude 2147483648 does not fit into an int, so the sign cannot be removed by negating
    // the int. The words end in achtundvierzig, one more than for the largest int.
    row("smallest int", std::numeric_limits<int>::min(),
        "minus zweimilliardeneinhundertsiebenundvierzigmillionenvierhundertdreiundachtzigtausend"
        "sechshundertachtundvierzig");
}

void TestTzNumbers::zahlInWorten()
{
    QFETCH(int, zahl);
    QFETCH(QString, worte);
    QCOMPARE(Tz::zahlInWorten(zahl), worte);
}

void TestTzNumbers::idsCountFromOne()
{
    // This test runs before any other use of the counters in this program.
    QCOMPARE(Tz::getNextId(), 1);
    QCOMPARE(Tz::getNextId(), 2);
    QCOMPARE(Tz::getNextId(), 3);
    // The negative ids have a counter of their own: it starts at -1 although three positive ids
    // have been drawn already.
    QCOMPARE(Tz::getNextNegativeId(), -1);
    QCOMPARE(Tz::getNextNegativeId(), -2);
}

void TestTzNumbers::idsAreDistinctAcrossThreads()
{
    QVector<int> a;
    QVector<int> b;
    QVector<int> na;
    QVector<int> nb;
    // Each thread fills its own two vectors, so the counters in Tz are the only data the threads
    // share and the only thing under test.
    const auto ziehen = [](QVector<int> *ids, QVector<int> *negativ) {
        for (int i = 0; i < 1000; ++i) {
            ids->append(Tz::getNextId());
            negativ->append(Tz::getNextNegativeId());
        }
    };
    QScopedPointer<QThread> t1(QThread::create(ziehen, &a, &na));
    QScopedPointer<QThread> t2(QThread::create(ziehen, &b, &nb));
    t1->start();
    t2->start();
    // Waiting for both threads has to come before the vectors are read, since the threads are
    // still appending to them until then.
    QVERIFY(t1->wait(30000));
    QVERIFY(t2->wait(30000));

    QSet<int> alle;
    for (int id : qAsConst(a) + b) {
        QVERIFY(id > 0);
        alle.insert(id);
    }
    // A set keeps a repeated id only once. Two threads with 1000 ids each give 2000 entries only
    // if no id was handed out twice.
    QCOMPARE(alle.size(), 2000);
    QSet<int> negativ;
    for (int id : qAsConst(na) + nb) {
        QVERIFY(id < 0);
        negativ.insert(id);
    }
    QCOMPARE(negativ.size(), 2000);
}

void TestTzNumbers::localeDoesNotFollowTheMachine()
{
    // With the American default, 1234.5 would be written 1,234.50. The German result shows that
    // the library keeps to its own locale even when the default changes later.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(Tz::numberToString(1234.5, 2), QStringLiteral("1.234,50"));
    QCOMPARE(Tz::stringToDouble(QStringLiteral("1.234,5")), 1234.5);
    // Restores the default chosen in initTestCase(), so that a test added after this one starts
    // from the same state.
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestTzNumbers)
#include "tst_tznumbers.moc"
