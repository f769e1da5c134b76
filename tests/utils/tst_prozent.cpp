/*
 * Checks the percentage type in both directions, reading it from German text or from a string of
 * hundredths and giving it back as text or as a factor, then its comparison, arithmetic and shared
 * constants. Apart from arithmetic and constants, the checks are table-driven: Qt Test runs a slot
 * once per row of the slot with the same name plus _data, and QFETCH takes the columns by name and
 * type. The locale set up in initTestCase comes first, and the comma texts below rest on it.
 * Unreadable text shows up as value 0 with isValid() false, which the equality and sum checks
 * build on.
 */
#include "utils/prozent.h"
#include "utils/tznumbers.h"

#include <QtTest>

class TestProzent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fromText_data();
    void fromText();
    void fromCentString_data();
    void fromCentString();
    void toString_data();
    void toString();
    void toFaktor_data();
    void toFaktor();
    void equality_data();
    void equality();
    void arithmetic();
    void constants();
};

void TestProzent::initTestCase()
{
    // Qt's own default goes to C, so the German commas and dots expected below do not come from
    // QLocale's default but from the locale handed to Tz.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestProzent::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("with blank and sign") << QStringLiteral("12 %") << 12.0 << true;
    QTest::newRow("sign attached") << QStringLiteral("12%") << 12.0 << true;
    QTest::newRow("german decimal with blanks") << QStringLiteral("  7,5 % ") << 7.5 << true;
    QTest::newRow("no sign") << QStringLiteral("19") << 19.0 << true;
    QTest::newRow("negative") << QStringLiteral("-2,5%") << -2.5 << true;
    // A null string counts as 0 and stays valid, whereas unreadable text also gives 0 but is
    // invalid.
    QTest::newRow("empty is zero") << QString() << 0.0 << true;
    QTest::newRow("letters") << QStringLiteral("zwölf %") << 0.0 << false;
    QTest::newRow("two signs") << QStringLiteral("5%%") << 0.0 << false;
}

void TestProzent::fromText()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    QFETCH(bool, gueltig);

    const Prozent prozent(text);
    // QCOMPARE on doubles allows a small relative error, so an expected 0.0 is met by an exact
    // zero only.
    QCOMPARE(prozent.toDouble(), wert);
    QCOMPARE(prozent.isValid(), gueltig);
}

void TestProzent::fromCentString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negativErlaubt");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("positive") << QStringLiteral("1900") << false << 19.0 << true;
    // A refused sign does not wipe the number: -150 hundredths still reads as -1.5, and isValid()
    // alone tells that it was not permitted.
    QTest::newRow("negative not allowed") << QStringLiteral("-150") << false << -1.5 << false;
    QTest::newRow("negative allowed") << QStringLiteral("-150") << true << -1.5 << true;
    QTest::newRow("zero") << QStringLiteral("0") << false << 0.0 << true;
}

void TestProzent::fromCentString()
{
    QFETCH(QString, text);
    QFETCH(bool, negativErlaubt);
    QFETCH(double, wert);
    QFETCH(bool, gueltig);

    const Prozent prozent = Prozent::fromCentString(text, negativErlaubt);
    QCOMPARE(prozent.toDouble(), wert);
    QCOMPARE(prozent.isValid(), gueltig);
}

void TestProzent::toString_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("mitProzent");
    QTest::addColumn<bool>("mitPlus");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("text");

    // With -1 the value decides how many decimals appear, none for 19 and one for 1234.5, while
    // the 2 in a later row forces 19,00.
    QTest::newRow("19 with both") << 19.0 << true << true << -1 << QStringLiteral("+19 %");
    QTest::newRow("0 gets no plus") << 0.0 << true << true << -1 << QStringLiteral("0 %");
    // The plus depends on the value in hundredths: 0.004 is less than half of one, so it prints as
    // a plain 0.
    QTest::newRow("0.004 counts as 0") << 0.004 << true << true << -1 << QStringLiteral("0 %");
    QTest::newRow("negative keeps its minus") << -2.5 << true << true << -1 << QStringLiteral("-2,5 %");
    QTest::newRow("plus only") << 7.5 << false << true << -1 << QStringLiteral("+7,5");
    QTest::newRow("sign only, two decimals") << 19.0 << true << false << 2 << QStringLiteral("19,00 %");
    QTest::newRow("neither") << 1234.5 << false << false << -1 << QStringLiteral("1.234,5");
}

void TestProzent::toString()
{
    QFETCH(double, wert);
    QFETCH(bool, mitProzent);
    QFETCH(bool, mitPlus);
    QFETCH(int, stellen);
    QFETCH(QString, text);

    const Prozent prozent(wert);
    QCOMPARE(prozent.toString(mitProzent, mitPlus, stellen), text);
    // The number texts of the base stay reachable, also with a literal mark.
    QCOMPARE(prozent.toString(stellen), TzZahl(wert).toString(stellen));
    // C++ ranks the conversion of a literal to bool above the one to QString, so "," could be
    // taken for the percent flag. Comparing with an explicit QString shows that the text overload
    // was chosen.
    QCOMPARE(prozent.toString(",", stellen), TzZahl(wert).toString(QStringLiteral(","), stellen));
}

void TestProzent::toFaktor_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("art");
    QTest::addColumn<double>("faktor");

    // Kind 0 divides by 100, so 19 becomes 0.19. Kind 1 hands the percent figure back unchanged,
    // and kind 7 gives 0, which would wipe out an amount multiplied by it.
    QTest::newRow("19 kind 0") << 19.0 << 0 << 0.19;
    QTest::newRow("20 kind 0") << 20.0 << 0 << 0.2;
    QTest::newRow("19 kind 1") << 19.0 << 1 << 19.0;
    QTest::newRow("19 kind 7") << 19.0 << 7 << 0.0;
    QTest::newRow("negative kind 0") << -5.0 << 0 << -0.05;
}

void TestProzent::toFaktor()
{
    QFETCH(double, wert);
    QFETCH(int, art);
    QFETCH(double, faktor);

    const Prozent prozent(wert);
    QCOMPARE(prozent.toFaktor(art), faktor);
    // Through the base of the VAT rates the same slot answers.
    const Prozent &basis = prozent;
    QCOMPARE(basis.toFaktor(art), faktor);
}

void TestProzent::equality_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("gleich");

    QTest::newRow("two invalid with different values") << QStringLiteral("abc") << QStringLiteral("5x") << true;
    // Validity takes no part in the comparison: "abc" reads as 0, so it equals a valid 0 but not a
    // 3.
    QTest::newRow("valid and invalid, same value") << QStringLiteral("0") << QStringLiteral("abc") << true;
    QTest::newRow("valid and invalid, other value") << QStringLiteral("3") << QStringLiteral("abc") << false;
    // Both sides are compared as whole hundredths: 7,501 and 7,5 come to 750, whereas 7,51 is 751.
    QTest::newRow("same hundredths") << QStringLiteral("7,501") << QStringLiteral("7,5") << true;
    QTest::newRow("different") << QStringLiteral("7,5") << QStringLiteral("7,51") << false;
}

void TestProzent::equality()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, gleich);

    const Prozent x(a);
    const Prozent y(b);
    QCOMPARE(x == y, gleich);
    QCOMPARE(x != y, !gleich);
    QCOMPARE(y == x, gleich);
}

void TestProzent::arithmetic()
{
    // The product is a percentage of a percentage: 10 x 20 / 100 = 2, not 200.
    const Prozent produkt = Prozent(10.0) * Prozent(20.0);
    QCOMPARE(produkt.toDouble(), 2.0);
    QVERIFY(produkt.isValid());

    // Results are valid even when an operand was not.
    const Prozent ungueltig(QStringLiteral("x"));
    QVERIFY(!ungueltig.isValid());
    // The unreadable operand counts as 0, giving 0 + 2.5. The sum keeps no trace of it, so a
    // caller who cares must check the operands beforehand.
    const Prozent summe = ungueltig + Prozent(2.5);
    QVERIFY(summe.isValid());
    QCOMPARE(summe.toDouble(), 2.5);
    QVERIFY((ungueltig * Prozent(50.0)).isValid());
}

void TestProzent::constants()
{
    QCOMPARE(Prozent::getHundert().toDouble(), 100.0);
    QCOMPARE(Prozent::getNull().toDouble(), 0.0);
    QVERIFY(Prozent::getNull().isValid());
    // Addresses are compared here, not values: repeated calls must return the same object.
    QCOMPARE(&Prozent::getHundert(), &Prozent::getHundert());
    QCOMPARE(&Prozent::getNull(), &Prozent::getNull());
    // The limits are those of a signed 32-bit integer counted in hundredths, so the largest
    // percentage is 21474836.47.
    QCOMPARE(Prozent::getMax().toCentString(), QStringLiteral("2147483647"));
    QCOMPARE(Prozent::getMin().toCentString(), QStringLiteral("-2147483648"));
}

QTEST_GUILESS_MAIN(TestProzent)
#include "tst_prozent.moc"
