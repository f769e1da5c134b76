/*
 * Checks Menge, a number with a unit: reading it from text, naming the unit, calculating,
 * comparing and rounding. Most slots get their cases from a partner ending in _data, with the unit
 * as an enum column, or as an int where numbers outside the enum are tested too. Two rules run
 * through the cases: a result takes the unit of the left operand without any conversion, and a
 * calculated result is valid even if an operand was not. Rounding up to packs is the exception to
 * the first rule, since it normally takes the unit of the pack.
 */
#include "utils/gewicht.h"
#include "utils/menge.h"
#include "utils/tzal.h"
#include "utils/tznumbers.h"

#include <QtTest>

// Lets the enum be stored in a QVariant, which QFETCH reads from a column of this type. It has to
// stand before the first such use.
Q_DECLARE_METATYPE(Menge::Einheit)

class TestMenge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    void fromText_data();
    void fromText();
    void setFromString_data();
    void setFromString();
    void parseEinheit_data();
    void parseEinheit();
    void einheitText_data();
    void einheitText();
    void einheitTextOutsideRange();
    void unknownUnit_data();
    void unknownUnit();
    void toString_data();
    void toString();
    void arithmetic();
    void remainder_data();
    void remainder();
    void abs();
    void aufrundenAufVielfaches_data();
    void aufrundenAufVielfaches();
    void rundenUndAbschneiden();
    void tests();
    void constants();
};

void TestMenge::initTestCase()
{
    // The C locale writes a decimal point, so expected texts such as 1.234,50 m can come only from
    // the German locale handed to Tz, not from the default one.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestMenge::construction()
{
    // A quantity built from nothing is a valid 0 pieces, whereas one built from an empty text is
    // invalid, as the fromText rows show.
    const Menge leer;
    QVERIFY(leer.isValid());
    QCOMPARE(leer.toDouble(), 0.0);
    QCOMPARE(leer.getEinheit(), Menge::Stueck);

    // A unit alone means 0 of that unit; the number behind the enumerator must not end up as the
    // value.
    const Menge meter(Menge::Meter);
    QCOMPARE(meter.toDouble(), 0.0);
    QCOMPARE(meter.getEinheit(), Menge::Meter);

    const Menge kilo(2.5, Menge::Kilogramm);
    QCOMPARE(kilo.toDouble(), 2.5);
    QCOMPARE(kilo.getEinheit(), Menge::Kilogramm);

    const Menge eins = Menge::getEins(Menge::Liter);
    QCOMPARE(eins.toDouble(), 1.0);
    QCOMPARE(eins.getEinheit(), Menge::Liter);
    QCOMPARE(Menge::getEins().getEinheit(), Menge::Stueck);

    // The text counts hundredths: 1250 / 100 = 12.5.
    const Menge cent = Menge::fromCentString(QStringLiteral("1250"), Menge::Meter);
    QCOMPARE(cent.toDouble(), 12.5);
    QCOMPARE(cent.getEinheit(), Menge::Meter);
    QVERIFY(cent.isValid());
}

// Number and unit are judged apart, and validity depends on the number alone. So "kg" gives the
// unit with an invalid 0, while "5 Kisten" is a valid 5 whose unknown word reads as pieces.
void TestMenge::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::addColumn<Menge::Einheit>("einheit");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("kg") << QStringLiteral("2,5 kg") << 2.5 << Menge::Kilogramm << true;
    QTest::newRow("Stück") << QStringLiteral("10 Stück") << 10.0 << Menge::Stueck << true;
    QTest::newRow("qm attached") << QStringLiteral("3qm") << 3.0 << Menge::Quadratmeter << true;
    QTest::newRow("plain") << QStringLiteral("12") << 12.0 << Menge::Stueck << true;
    QTest::newRow("blanks around") << QStringLiteral("  4  ") << 4.0 << Menge::Stueck << true;
    // Here the unit comes out as pieces, while parseEinheit answers Quadratmeter when it is given
    // the whole word m².
    QTest::newRow("superscript ends the unit word") << QStringLiteral("1,5 m²") << 1.5 << Menge::Stueck << true;
    QTest::newRow("trailing comma drops every comma") << QStringLiteral("7,5 kg,") << 75.0 << Menge::Stueck << true;
    QTest::newRow("only a unit") << QStringLiteral("kg") << 0.0 << Menge::Kilogramm << false;
    QTest::newRow("empty") << QString() << 0.0 << Menge::Stueck << false;
    QTest::newRow("unknown word") << QStringLiteral("5 Kisten") << 5.0 << Menge::Stueck << true;
    // The point is the German grouping mark, so this is one thousand and not 1.0. The unit word is
    // matched whatever its case.
    QTest::newRow("upper case word") << QStringLiteral("1.000 LTR") << 1000.0 << Menge::Liter << true;
    QTest::newRow("negative") << QStringLiteral("-2 AW") << -2.0 << Menge::Arbeitswert << true;
    // Digits mixed with letters make no number, but the unit behind them is still recognised.
    QTest::newRow("no number") << QStringLiteral("x1y2 m") << 0.0 << Menge::Meter << false;
}

void TestMenge::fromText()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    QFETCH(Menge::Einheit, einheit);
    QFETCH(bool, gueltig);

    const Menge menge(text);
    QCOMPARE(menge.toDouble(), wert);
    QCOMPARE(menge.getEinheit(), einheit);
    QCOMPARE(menge.isValid(), gueltig);
}

// These texts are read with a unit given by the caller. A unit word in the text is dropped and not
// converted: "3 kg" read as metres is 3 m.
void TestMenge::setFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("number") << QStringLiteral("2,5") << 2.5 << true;
    QTest::newRow("unit word is dropped") << QStringLiteral("3 kg") << 3.0 << true;
    QTest::newRow("letters only") << QStringLiteral("abc") << 0.0 << false;
    QTest::newRow("empty") << QString() << 0.0 << false;
}

void TestMenge::setFromString()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    QFETCH(bool, gueltig);

    // The given unit wins over any unit word in the text.
    const Menge menge(text, Menge::Meter);
    QCOMPARE(menge.toDouble(), wert);
    QCOMPARE(menge.isValid(), gueltig);
    QCOMPARE(menge.getEinheit(), Menge::Meter);

    // Starts with another value and unit, to show that the unit is replaced even when the text
    // holds no number and the quantity becomes invalid.
    Menge andere(9.0, Menge::Liter);
    andere.setFromString(text, Menge::Gramm);
    QCOMPARE(andere.isValid(), gueltig);
    QCOMPARE(andere.getEinheit(), Menge::Gramm);

    // The kinds of the base stay reachable.
    Menge cent(0.0, Menge::Liter);
    // An int does not convert to Menge::Einheit by itself, so this call picks the overload that
    // takes a kind. Kind 1 reads hundredths, 150 / 100 = 1.5, and the unit stays litre because
    // none is passed.
    cent.setFromString(QStringLiteral("150"), 1);
    QCOMPARE(cent.toDouble(), 1.5);
    QCOMPARE(cent.getEinheit(), Menge::Liter);
}

// Codes, symbols and written-out names are accepted without regard to case. Since unknown words
// read as pieces, only isEinheitWort can tell "Kartons" from "Stk".
void TestMenge::parseEinheit_data()
{
    QTest::addColumn<QString>("wort");
    QTest::addColumn<Menge::Einheit>("einheit");
    // Whether the word names a unit at all: every other word reads as
    // pieces too.
    QTest::addColumn<bool>("bekannt");

    const auto row = [](const char *wort, Menge::Einheit einheit, bool bekannt = true) {
        QTest::newRow(wort) << QString::fromUtf8(wort) << einheit << bekannt;
    };
    row("cm", Menge::Zentimeter);
    row("Centimeter", Menge::Zentimeter);
    row("CMT", Menge::Zentimeter);
    // Blanks around the word are ignored.
    row(" m ", Menge::Meter);
    row("mtr", Menge::Meter);
    row("dm³", Menge::Liter);
    row("cdm", Menge::Liter);
    row("ml", Menge::Milliliter);
    row("gram", Menge::Gramm);
    row("KGM", Menge::Kilogramm);
    row("Tonnen", Menge::Tonne);
    row("tons", Menge::Tonne);
    row("aw", Menge::Arbeitswert);
    // Kind 8 writes ACT for Arbeitswert and Leistung alike, as einheitText_data shows, and reading
    // it gives Leistung. An Arbeitswert therefore does not come back from that code.
    row("ACT", Menge::Leistung);
    row("m²", Menge::Quadratmeter);
    row("qmtr", Menge::Quadratmeter);
    row("quadratcentimeter", Menge::Quadratzentimeter);
    row("cm²", Menge::Quadratzentimeter);
    // An empty word counts as a known unit; it matches the empty symbol that pieces have.
    row("", Menge::Stueck);
    row("stück", Menge::Stueck);
    row("Stk", Menge::Stueck);
    row("PCE", Menge::Stueck);
    // The whole word has to match: a known unit with an extra letter is not recognised.
    row("kgs", Menge::Stueck, false);
    row("O", Menge::Stueck, false);
    row("Kartons", Menge::Stueck, false);
}

void TestMenge::parseEinheit()
{
    QFETCH(QString, wort);
    QFETCH(Menge::Einheit, einheit);
    QFETCH(bool, bekannt);
    QCOMPARE(Menge::parseEinheit(wort), einheit);
    QCOMPARE(Menge::isEinheitWort(wort), bekannt);
}

// Kind 1 is the symbol, kind 2 the written name, and the higher ones are codes. Kinds 0 and 9 lie
// outside and give an empty text. The singular flag changes names such as Arbeitswert and
// Arbeitswerte, while Kilogramm stays the same in the plural.
void TestMenge::einheitText_data()
{
    QTest::addColumn<int>("einheit");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("singular");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, int einheit, int art, bool singular, const char *text) {
        QTest::newRow(name) << einheit << art << singular << QString::fromUtf8(text);
    };
    row("kind 0", Menge::Meter, 0, true, "");
    row("kind 9", Menge::Meter, 9, true, "");
    row("piece symbol", Menge::Stueck, 1, true, "");
    row("m² symbol", Menge::Quadratmeter, 1, true, "m²");
    row("AW symbol", Menge::Arbeitswert, 1, true, "AW");
    row("piece name", Menge::Stueck, 2, false, "Stück");
    row("AW plural", Menge::Arbeitswert, 2, false, "Arbeitswerte");
    row("AW singular", Menge::Arbeitswert, 2, true, "Arbeitswert");
    row("Leistung plural", Menge::Leistung, 2, false, "Leistungen");
    row("Tonne plural", Menge::Tonne, 2, false, "Tonnen");
    row("kg plural", Menge::Kilogramm, 2, false, "Kilogramm");
    row("set", Menge::StueckProSatz, 2, true, "Stück pro Satz");
    row("piece kind 3", Menge::Stueck, 3, true, "PCE");
    row("piece kind 4", Menge::Stueck, 4, true, "PCS");
    row("piece kind 6", Menge::Stueck, 6, true, "");
    row("piece kind 8", Menge::Stueck, 8, true, "H87");
    // Kind 5 may name another unit than the quantity's own: millilitres give LT, and tonnes give
    // KG further down. The text alone does not tell which unit the quantity has.
    row("ml kind 5", Menge::Milliliter, 5, true, "LT");
    row("kg kind 6", Menge::Kilogramm, 6, true, "Kg");
    row("cm² kind 7", Menge::Quadratzentimeter, 7, true, "SQCM");
    row("AW kind 8", Menge::Arbeitswert, 8, true, "ACT");
    row("Leistung kind 8", Menge::Leistung, 8, true, "ACT");
    row("t kind 5", Menge::Tonne, 5, true, "KG");
    // A known unit can lack a text in one kind and have it in the next, so an empty text does not
    // prove that the unit is unknown.
    row("t kind 6", Menge::Tonne, 6, true, "");
    row("t kind 7", Menge::Tonne, 7, true, "T");
    row("t kind 8", Menge::Tonne, 8, true, "TNE");
}

void TestMenge::einheitText()
{
    QFETCH(int, einheit);
    QFETCH(int, art);
    QFETCH(bool, singular);
    QFETCH(QString, text);
    QCOMPARE(Menge::getEinheitText(einheit, art, singular), text);
}

// The units run from 0 to 12, so 13 and -1 are the nearest numbers outside on either side. Both
// must give an empty text for each kind, which takes a check of both ends before any table access.
void TestMenge::einheitTextOutsideRange()
{
    for (int art = 0; art <= 9; ++art) {
        QCOMPARE(Menge::getEinheitText(13, art, true), QString());
        QCOMPARE(Menge::getEinheitText(-1, art, false), QString());
    }
    // The unit is kept as given, even outside the table.
    const Menge fremd(3.0, static_cast<Menge::Einheit>(42));
    QCOMPARE(int(fremd.getEinheit()), 42);
    // Without a unit text the number stands alone, with no blank after it.
    QCOMPARE(fremd.toString(Menge::Name), QStringLiteral("3"));
}

// 13 still fits into the four bits that 0 to 12 need; 16, 42 and the int limits do not. For an
// enum without a fixed underlying type, C++ leaves a cast beyond those bits undefined, so these
// rows rely on the type being fixed.
void TestMenge::unknownUnit_data()
{
    QTest::addColumn<int>("einheit");
    QTest::newRow("13, next after the last") << 13;
    QTest::newRow("16, beyond the bits of the known units") << 16;
    QTest::newRow("42") << 42;
    QTest::newRow("-1") << -1;
    QTest::newRow("largest int") << std::numeric_limits<int>::max();
    QTest::newRow("smallest int") << std::numeric_limits<int>::min();
}

// A unit number read from a store or a message that this program does not
// know: every operation keeps it as it came, so that it is written back
// unchanged, and it has no texts and no base price.
void TestMenge::unknownUnit()
{
    QFETCH(int, einheit);
    const auto fremd = static_cast<Menge::Einheit>(einheit);

    const Menge menge(3.0, fremd);
    QCOMPARE(int(menge.getEinheit()), einheit);
    QVERIFY(!menge.isStueck());
    QCOMPARE(int(Menge(fremd).getEinheit()), einheit);
    QCOMPARE(int(Menge::getEins(fremd).getEinheit()), einheit);
    QCOMPARE(int(Menge::getMax(fremd).getEinheit()), einheit);
    QCOMPARE(int(Menge::fromCentString(QStringLiteral("250"), fremd).getEinheit()), einheit);

    // The unit passed in wins over the word in the text, and 2,5 is 250 hundredths.
    Menge gelesen(QStringLiteral("2,5 xyz"), fremd);
    QCOMPARE(gelesen.toCent(), qint64(250));
    QCOMPARE(int(gelesen.getEinheit()), einheit);
    // Moving to metre first makes sure that the second call really writes the unknown number and
    // does not just find it in place.
    gelesen.setEinheit(Menge::Meter);
    gelesen.setEinheit(fremd);
    QCOMPARE(int(gelesen.getEinheit()), einheit);

    // The right operands are pieces, so these results would show it if the unit came from the
    // wrong side.
    QCOMPARE(int((menge + Menge(1.0)).getEinheit()), einheit);
    QCOMPARE(int((menge - Menge(1.0)).getEinheit()), einheit);
    QCOMPARE(int((menge % Menge(2.0)).getEinheit()), einheit);
    QCOMPARE(int(Menge(-3.0, fremd).abs().getEinheit()), einheit);
    // Here the unknown unit sits on the pack, because rounding up takes the unit from there.
    QCOMPARE(int(Menge(7.0).aufrundenAufVielfaches(Menge(5.0, fremd)).getEinheit()), einheit);
    Menge summe = menge;
    summe += TzZahl(1.0);
    QCOMPARE(summe.toCent(), qint64(400));
    QCOMPARE(int(summe.getEinheit()), einheit);

    // Goes through the kinds from KeinText to CodeUneceH87; with each of them the number has to
    // stand alone without a trailing blank.
    for (int art = Menge::KeinText; art <= Menge::CodeUneceH87; ++art) {
        QCOMPARE(menge.getEinheitText(art), QString());
        QCOMPARE(menge.toString(art), QStringLiteral("3"));
    }

    const QPair<Preis, QString> hinweis =
        TzAL::getGrundPreisHinweis(Preis(10.0), menge, QStringLiteral("3 Stück"));
    QCOMPARE(hinweis.second, QString());
    // The weight stays at 250 g and does not become 750: a quantity in an unknown unit does not
    // multiply it.
    QCOMPARE((Gewicht(250) * menge).getGramm(), 250);
}

// With -1 decimals the number is written only as long as it needs to be, 2.5 as 2,5. With 2
// decimals 1234.5 becomes 1.234,50, including the grouping point.
void TestMenge::toString_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<Menge::Einheit>("einheit");
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, double wert, Menge::Einheit einheit, int art, int stellen,
                        const char *text) {
        QTest::newRow(name) << wert << einheit << art << stellen << QString::fromUtf8(text);
    };
    row("kg symbol", 2.5, Menge::Kilogramm, 1, -1, "2,5 kg");
    row("one piece by name", 1.0, Menge::Stueck, 2, -1, "1 Stück");
    row("pieces have no symbol", 3.0, Menge::Stueck, 1, -1, "3");
    // Singular goes by the size without the sign, so -1 takes it as well.
    row("minus one is singular", -1.0, Menge::Arbeitswert, 2, -1, "-1 Arbeitswert");
    // Singular is decided on the unrounded number, while the printed number is rounded: 1.001
    // shows as 1 but takes the plural.
    row("1.001 is plural", 1.001, Menge::Arbeitswert, 2, -1, "1 Arbeitswerte");
    row("two work values", 2.0, Menge::Arbeitswert, 2, -1, "2 Arbeitswerte");
    row("fixed decimals", 1234.5, Menge::Meter, 1, 2, "1.234,50 m");
    row("code", 10.0, Menge::Liter, 3, -1, "10 LTR");
}

void TestMenge::toString()
{
    QFETCH(double, wert);
    QFETCH(Menge::Einheit, einheit);
    QFETCH(int, art);
    QFETCH(int, stellen);
    QFETCH(QString, text);

    const Menge menge(wert, einheit);
    QCOMPARE(menge.toString(art, stellen), text);
}

void TestMenge::arithmetic()
{
    const Menge a(2.5, Menge::Meter);
    const Menge b(1.25, Menge::Liter);

    // The numbers are added as they are, 2.5 + 1.25 = 3.75, and the metre of the left side stays.
    // A caller has to bring both sides to the same unit beforehand.
    const Menge summe = a + b;
    QCOMPARE(summe.toDouble(), 3.75);
    QCOMPARE(summe.getEinheit(), Menge::Meter);
    const Menge differenz = b - a;
    QCOMPARE(differenz.toDouble(), -1.25);
    QCOMPARE(differenz.getEinheit(), Menge::Liter);

    // Results are valid even when an operand was not.
    const Menge ungueltig(QStringLiteral("kg"));
    QVERIFY(!ungueltig.isValid());
    QVERIFY((ungueltig + a).isValid());

    // Starts as an invalid 0 kg read from text. Adding 3 makes it a valid 3 kg, so the unit taken
    // from the text survives although the number was missing.
    Menge m = ungueltig;
    m += TzZahl(3.0);
    QVERIFY(m.isValid());
    QCOMPARE(m.toDouble(), 3.0);
    QCOMPARE(m.getEinheit(), Menge::Kilogramm);

    // Comparisons ignore the unit.
    QVERIFY(Menge(2.0, Menge::Meter) == Menge(2.0, Menge::Liter));
    // One tonne counts as less than two grams, so an order means something only between quantities
    // in the same unit.
    QVERIFY(Menge(1.0, Menge::Tonne) < Menge(2.0, Menge::Gramm));

    // The plain number text is still there for the protocol writers.
    QCOMPARE(Menge(1234.5, Menge::Meter).toString(QStringLiteral(",")), QStringLiteral("1234,5"));
}

// The sign follows the left operand: -7.5 % 2 is -1.5, while 7.5 % -2 stays 1.5.
void TestMenge::remainder_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("rest");

    QTest::newRow("7.5 % 2") << 7.5 << 2.0 << 1.5;
    QTest::newRow("-7.5 % 2") << -7.5 << 2.0 << -1.5;
    QTest::newRow("7.5 % -2") << 7.5 << -2.0 << 1.5;
    QTest::newRow("exact") << 10.0 << 2.5 << 0.0;
    // The remainder is taken on hundredths: 30 % 25 = 5, which is 0.05.
    QTest::newRow("hundredths") << 0.3 << 0.25 << 0.05;
    // 0.001 is 0 in hundredths. An integer remainder by 0 is undefined in C++, so this case needs
    // its own answer, which is a valid 0.
    QTest::newRow("divisor 0 does not fail") << 7.5 << 0.001 << 0.0;
}

void TestMenge::remainder()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, rest);

    const Menge ergebnis = Menge(a, Menge::Meter) % Menge(b, Menge::Liter);
    QCOMPARE(ergebnis.toDouble(), rest);
    QCOMPARE(ergebnis.getEinheit(), Menge::Meter);
    QVERIFY(ergebnis.isValid());
}

void TestMenge::abs()
{
    const Menge negativ(-2.5, Menge::Meter);
    QCOMPARE(negativ.abs().toDouble(), 2.5);
    QCOMPARE(negativ.abs().getEinheit(), Menge::Meter);

    // A non-negative quantity is copied as it is, validity included.
    const Menge ungueltig(QStringLiteral("m"));
    QVERIFY(!ungueltig.abs().isValid());
    QCOMPARE(ungueltig.abs().getEinheit(), Menge::Meter);

    // "x" holds no number, so this starts as an invalid 0. Adding -3 makes it negative, and abs
    // then has to turn the sign instead of copying.
    Menge ungueltigNegativ(QStringLiteral("x"), Menge::Liter);
    ungueltigNegativ += Menge(-3.0);
    QCOMPARE(ungueltigNegativ.abs().toDouble(), 3.0);
}

// Rounding goes away from zero to the next full pack: 7 in fives is 10 and -7 is -10, and the sign
// of the pack plays no part. A quantity that is already a multiple, 0 included, keeps its value
// but still takes the unit of the pack.
void TestMenge::aufrundenAufVielfaches_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("packung");
    QTest::addColumn<double>("ergebnis");
    QTest::addColumn<Menge::Einheit>("einheit");

    QTest::newRow("7 in packs of 5") << 7.0 << 5.0 << 10.0 << Menge::Liter;
    QTest::newRow("-7 in packs of 5") << -7.0 << 5.0 << -10.0 << Menge::Liter;
    QTest::newRow("7 in packs of -5") << 7.0 << -5.0 << 10.0 << Menge::Liter;
    QTest::newRow("10 in packs of 5") << 10.0 << 5.0 << 10.0 << Menge::Liter;
    // Without a pack size there is nothing to fill, so 2.5 goes up to the next whole number and
    // keeps its own unit, metre.
    QTest::newRow("pack of 0 means whole numbers") << 2.5 << 0.0 << 3.0 << Menge::Meter;
    // In hundredths 30 leaves 5 over one pack of 25, so a second pack is needed: 50, which is 0.5.
    QTest::newRow("0.3 in packs of 0.25") << 0.3 << 0.25 << 0.5 << Menge::Liter;
    QTest::newRow("nothing wanted") << 0.0 << 5.0 << 0.0 << Menge::Liter;
}

void TestMenge::aufrundenAufVielfaches()
{
    QFETCH(double, menge);
    QFETCH(double, packung);
    QFETCH(double, ergebnis);
    QFETCH(Menge::Einheit, einheit);

    const Menge gerundet = Menge(menge, Menge::Meter).aufrundenAufVielfaches(Menge(packung, Menge::Liter));
    // The expected value is brought to whole hundredths too, 0.5 to 50, so integers are compared
    // exactly.
    QCOMPARE(gerundet.toCent(), Tz::round(ergebnis, 2));
    QCOMPARE(gerundet.getEinheit(), einheit);
    QVERIFY(gerundet.isValid());
}

void TestMenge::rundenUndAbschneiden()
{
    // The double nearest to 2.675 lies slightly below it, so rounding the bare binary value would
    // give 2.67. The expected 2.68 is the decimal result.
    Menge m(2.675, Menge::Liter);
    m.runden(2);
    QCOMPARE(m.toDouble(), 2.68);
    QCOMPARE(m.getEinheit(), Menge::Liter);

    // Cutting off goes towards zero: -2.679 becomes -2.67, where rounding down would give -2.68.
    Menge n(-2.679, Menge::Kilogramm);
    n.abschneiden(2);
    QCOMPARE(n.toDouble(), -2.67);
    QCOMPARE(n.getEinheit(), Menge::Kilogramm);

    // Both make the quantity valid again.
    Menge o(QStringLiteral("kg"));
    // Whoever needs to know whether the text held a number has to ask before rounding or cutting,
    // because afterwards the 0 counts as valid.
    QVERIFY(!o.isValid());
    o.abschneiden(0);
    QVERIFY(o.isValid());
    Menge p(QStringLiteral("m"));
    p.runden(1);
    QVERIFY(p.isValid());
}

// StueckProSatz counts as pieces too, but Leistung does not.
void TestMenge::tests()
{
    QVERIFY(Menge(Menge::Stueck).isStueck());
    QVERIFY(Menge(Menge::StueckProSatz).isStueck());
    QVERIFY(!Menge(Menge::Leistung).isStueck());
    QVERIFY(Menge(1.0, Menge::Kilogramm).isEins());
    // isEins compares hundredths: 0.999 is 100 of them and counts as one, 1.01 is 101 and does
    // not. The sign matters here, unlike in the choice of the singular in toString.
    QVERIFY(Menge(0.999, Menge::Stueck).isEins());
    QVERIFY(!Menge(1.01).isEins());
    QVERIFY(!Menge(-1.0).isEins());
}

// The limits are those of a 32-bit int applied to the count of hundredths, so the largest quantity
// is 21474836.47 and the smallest -21474836.48. The lower limit without its sign would be one
// hundredth above the upper one.
void TestMenge::constants()
{
    QCOMPARE(Menge::getMax(Menge::Meter).toCentString(), QStringLiteral("2147483647"));
    QCOMPARE(Menge::getMax(Menge::Meter).getEinheit(), Menge::Meter);
    QCOMPARE(Menge::getMin(Menge::Liter).toCentString(), QStringLiteral("-2147483648"));
    QCOMPARE(Menge::getMin(Menge::Liter).getEinheit(), Menge::Liter);
}

// Runs without a GUI application. The moc file has to be included after the class, which is
// declared in this source file.
QTEST_GUILESS_MAIN(TestMenge)
#include "tst_menge.moc"
