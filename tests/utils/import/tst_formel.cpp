/*
 * Checks the formula evaluator Formel from end to end: arithmetic, placeholder substitution,
 * syntax checking, splitting into names, and the Vorlage form that is read once and evaluated with
 * changing values. Most checks are table driven: a _data slot fills rows of input and expected
 * result, and the slot of the same name fetches one row and compares. Evaluation is lazy, so an
 * object reports itself valid until getWert() has run, and the tests read validity only after the
 * value. The Vorlage tests use Formel itself as the reference and demand identical bits, first on
 * chosen cases and then on 20000 random formulas.
 */
#include "utils/import/formel.h"
#include "utils/preis.h"
#include "utils/tznumbers.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>

// Qt Test calls the private slots in the order they are declared and treats a slot named like
// another plus "_data" as its table. The two names of a pair have to be changed together, or the
// test runs without its rows and QFETCH finds nothing.
class TestFormel : public QObject
{
    Q_OBJECT

private slots:
    void wert_data();
    void wert();
    void mitPlatzhaltern_data();
    void mitPlatzhaltern();
    void platzhalterZahlText_data();
    void platzhalterZahlText();
    void wertWirdZwischengespeichert();
    void preisRundetNurAufWunsch();
    void tiefeVerschachtelungLaeuftOhneStapelueberlauf();
    void checkFormel_data();
    void checkFormel();
    void bezeichner_data();
    void bezeichner();
    void eingabeMuster();
    void splitArgumente();
    void vorlageWieFormel_data();
    void vorlageWieFormel();
    void vorlageZufaelligWieFormel();
};

namespace {

// "A=1;AB=2" -> [(A,1), (AB,2)]; the separator is "|" when a value holds ";".
Formel::PlatzhalterListe platzhalter(const QString &text)
{
    // Order and duplicates are kept, since the result is a list of pairs and not a map.
    Formel::PlatzhalterListe liste;
    const QChar trenner = text.contains(QLatin1Char('|')) ? QLatin1Char('|') : QLatin1Char(';');
    // Empty parts are dropped, so a trailing separator adds no pair.
    for (const QString &paar : text.split(trenner, Qt::SkipEmptyParts)) {
        const int gleich = paar.indexOf(QLatin1Char('='));
        // Only the first "=" splits. "EK=" gives an empty value and "=5" an empty name, and both
        // are used as rows below. Without any "=" the index is -1, and the whole text becomes name
        // and value alike.
        liste.append(qMakePair(paar.left(gleich), paar.mid(gleich + 1)));
    }
    return liste;
}

} // namespace

void TestFormel::wert_data()
{
    QTest::addColumn<QString>("formel");
    QTest::addColumn<double>("erwartet");
    // Validity expected after evaluation. Before it, every row has to report true, even the broken
    // formulas.
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("leer") << "" << 0.0 << true;
    QTest::newRow("zahl") << "12,5" << 12.5 << true;
    QTest::newRow("gruppentrenner") << "1.000,5*2" << 2001.0 << true;
    QTest::newRow("punkt vor strich") << "2+3*4" << 14.0 << true;
    QTest::newRow("minus vor produkt") << "2-3*4" << -10.0 << true;
    // Minus and division group from the left: (2-3)-4 is -5, while grouping from the right would
    // give 3. Likewise 8/2/2 is 2 and not 8.
    QTest::newRow("minus links nach rechts") << "2-3-4" << -5.0 << true;
    QTest::newRow("division links nach rechts") << "8/2/2" << 2.0 << true;
    // A minus directly after another operator is the sign of the next number, so this is 2-(-3).
    QTest::newRow("doppeltes minus") << "2--3" << 5.0 << true;
    QTest::newRow("mal minus") << "2*-3" << -6.0 << true;
    QTest::newRow("plus am anfang") << "+5" << 5.0 << true;
    QTest::newRow("leerzeichen") << " 2 + 3 " << 5.0 << true;
    QTest::newRow("klammern") << "(2+3)*4" << 20.0 << true;
    QTest::newRow("verschachtelt") << "((1+2)*(3+4))/7" << 3.0 << true;
    QTest::newRow("minus vor klammer") << "10-(2+3)" << 5.0 << true;
    QTest::newRow("minus in klammer") << "2*(-3)" << -6.0 << true;
    // A number next to a parenthesis, or two groups side by side, multiply without a written
    // operator.
    QTest::newRow("implizit zahl klammer") << "2(3)" << 6.0 << true;
    QTest::newRow("implizit klammer klammer") << "(1+2)(3+4)" << 21.0 << true;
    QTest::newRow("implizit klammer zahl") << "(2)3" << 6.0 << true;
    // After plus or minus a percentage refers to the value on its left: 10+5% is 10+0.5. After
    // times or divide it is a plain fraction: 200*5% is 200*0.05 and 50/25% is 50/0.25.
    QTest::newRow("prozent plus") << "10+5%" << 10.5 << true;
    QTest::newRow("prozent minus") << "10-5%" << 9.5 << true;
    QTest::newRow("prozent mal") << "200*5%" << 10.0 << true;
    QTest::newRow("prozent durch") << "50/25%" << 200.0 << true;
    // With nothing on its left the percent sign has no effect, so this is 5*2 and not 0.05*2. The
    // same holds for a sign that follows a closing parenthesis, as in the next row.
    QTest::newRow("prozent am anfang") << "5%*2" << 10.0 << true;
    QTest::newRow("prozent ohne zahl") << "(10)%" << 10.0 << true;
    // Division by zero yields 0 for that product and leaves the formula valid. The rest of a sum
    // still counts, so 2+5/0 is 2.
    QTest::newRow("division durch null") << "5/0*3" << 0.0 << true;
    QTest::newRow("summe mit division durch null") << "2+5/0" << 2.0 << true;
    QTest::newRow("max") << "MAX(1;2;3)" << 3.0 << true;
    QTest::newRow("max klein geschrieben") << "max(1;2;3)" << 3.0 << true;
    QTest::newRow("min mit max") << "MIN(4;MAX(1;2))" << 2.0 << true;
    QTest::newRow("max mit min") << "MAX(MIN(1;2);0)" << 1.0 << true;
    // MAX rounds its result to two decimals, so 1,234 comes back as 1.23. Plain arithmetic is not
    // rounded this way.
    QTest::newRow("max rundet") << "MAX(1,234;1)" << 1.23 << true;
    QTest::newRow("max in rechnung") << "2*MAX(1;3)+1" << 7.0 << true;
    QTest::newRow("max negativ") << "MAX(-5;-2)" << -2.0 << true;
    // An argument that is itself broken does not make the outer formula invalid. It counts as 0,
    // which leaves 3 as the maximum.
    QTest::newRow("max ungueltiges argument") << "MAX(2*;3)" << 3.0 << true;
    // From here to the MAX without its closing parenthesis the structure is broken: the value is 0
    // and the formula becomes invalid.
    QTest::newRow("endet mit mal") << "2*" << 0.0 << false;
    QTest::newRow("beginnt mit mal") << "*2" << 0.0 << false;
    QTest::newRow("beginnt mit durch") << "/2" << 0.0 << false;
    QTest::newRow("endet mit plus") << "2+" << 0.0 << false;
    QTest::newRow("endet mit minus") << "2-" << 0.0 << false;
    QTest::newRow("offene klammer") << "(2" << 0.0 << false;
    QTest::newRow("zu viele schliessende") << "2)(" << 0.0 << false;
    QTest::newRow("max ohne schluss") << "MAX(1;2" << 0.0 << false;
    // In the next three rows the value is not 0 although the formula is invalid, because the
    // readable part is still calculated. A caller cannot tell an error from the number alone and
    // has to ask isValid() after getWert().
    QTest::newRow("unbekanntes wort") << "2+X" << 2.0 << false;
    QTest::newRow("buchstabe wird uebersprungen") << "2*3X" << 6.0 << false;
    QTest::newRow("fehler in klammer") << "(*2)+3" << 3.0 << false;
    // The currency sign is skipped without harm, unlike the letter X above, which makes the
    // formula invalid.
    QTest::newRow("waehrung") << "12,50 €*2" << 25.0 << true;
}

void TestFormel::wert()
{
    QFETCH(QString, formel);
    QFETCH(double, erwartet);
    QFETCH(bool, gueltig);

    Formel f(formel);
    // Holds for broken formulas too, as errors show up only during evaluation. This line has to
    // stay ahead of the first getWert().
    QVERIFY(f.isValid());
    QVERIFY2(qAbs(f.getWert() - erwartet) < 1e-9,
             qPrintable(QStringLiteral("%1 -> %2 (%3)").arg(formel).arg(f.getWert()).arg(f.getAufbereiteterText())));
    QCOMPARE(f.isValid(), gueltig);
}

void TestFormel::mitPlatzhaltern_data()
{
    QTest::addColumn<QString>("formel");
    QTest::addColumn<QString>("platzhalter");
    QTest::addColumn<double>("erwartet");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("preis mit waehrung") << "EK" << "EK=12,50 €" << 12.5 << true;
    // The percent sign travels with the value into the formula: 2*19% is 0.38. In the next row the
    // value stands first, so the sign has no effect and 19*2 is 38.
    QTest::newRow("prozent nach mal") << "2*EK" << "EK=19%" << 0.38 << true;
    QTest::newRow("prozent am anfang") << "EK*2" << "EK=19%" << 38.0 << true;
    // Longer names have to be replaced first. If A went first, AB would turn into "1B" and the 2
    // would never be used.
    QTest::newRow("laengerer name zuerst") << "AB+A" << "A=1;AB=2" << 3.0 << true;
    // "EK" is also the tail of "#EK", yet both get their own value: 12-10 is 2.
    QTest::newRow("rohwert neben gefiltertem") << "#EK-EK" << "EK=10;#EK=12" << 2.0 << true;
    QTest::newRow("gross klein egal") << "ek*2" << "Ek=3" << 6.0 << true;
    QTest::newRow("keine zahl zaehlt 0") << "EK+1" << "EK=abc" << 1.0 << true;
    QTest::newRow("leerer wert zaehlt 0") << "EK+1" << "EK=" << 1.0 << true;
    QTest::newRow("tausender") << "EK/2" << "EK=1.234,5" << 617.25 << true;
    QTest::newRow("implizit vor klammer") << "EK(2)" << "EK=3" << 6.0 << true;
    // A, M and X are also the letters of MAX, so substitution must leave the function name alone.
    // The pairs are split at "|" here.
    QTest::newRow("name in max") << "MAX(A;M;X)" << "A=1|M=5|X=2" << 5.0 << true;
    // A name without a value makes the formula invalid, whereas a known name with an unreadable or
    // empty value merely counts as 0.
    QTest::newRow("fehlender platzhalter") << "EK*VK" << "EK=2" << 0.0 << false;
    QTest::newRow("leerer name wird uebergangen") << "2" << "=5" << 2.0 << true;
}

void TestFormel::mitPlatzhaltern()
{
    QFETCH(QString, formel);
    QFETCH(QString, platzhalter);
    QFETCH(double, erwartet);
    QFETCH(bool, gueltig);

    // The leading "::" is needed because the fetched local variable hides the helper function of
    // the same name.
    Formel f(formel, ::platzhalter(platzhalter));
    QVERIFY2(qAbs(f.getWert() - erwartet) < 1e-9,
             qPrintable(QStringLiteral("%1 -> %2 (%3)").arg(formel).arg(f.getWert()).arg(f.getAufbereiteterText())));
    QCOMPARE(f.isValid(), gueltig);
}

// A placeholder's number goes into the formula as the locale writes it with
// 10 significant digits; values already in that form are taken as they are.
void TestFormel::platzhalterZahlText_data()
{
    QTest::addColumn<QString>("wert");
    // The values lie around the limits of the format: 123,45678912 has one digit more than the ten
    // that are kept, 0,0001 and 0,00001 lie on either side of the switch to exponent form, and
    // 12,50 and 007 carry zeros that have to vanish.
    for (const char *wert : {"0", "-0", "7", "-7", "999", "1000", "12345", "0,5", "-0,5", "17,05", "12,50",
                             "0,0001", "0,00012", "0,00001", "123,4567891", "123,45678912", "1,234567891",
                             "0,1234567891", "0,12345678912", "007", "0,10", "3,14159265358979", "-999,999"})
        QTest::newRow(wert) << QString::fromLatin1(wert);
}

void TestFormel::platzhalterZahlText()
{
    QFETCH(QString, wert);
    const QLocale locale = Tz::getLocale();
    bool ok = false;
    const double zahl = Tz::stringToDouble(wert, &ok);
    QVERIFY(ok);
    Formel f(QStringLiteral("A"), {qMakePair(QStringLiteral("A"), wert)});
    // The expected text is built from the parsed number and not from the input, so "12,50" has to
    // appear as "12,5". Blanks are removed because the prepared text holds none.
    QString erwartet = locale.toString(zahl, 'g', 10);
    erwartet.remove(QLatin1Char(' '));
    // The prepared text is available without calling getWert() first.
    QCOMPARE(f.getAufbereiteterText(), erwartet);
}

void TestFormel::wertWirdZwischengespeichert()
{
    Formel f(QStringLiteral("2*"));
    QCOMPARE(f.getWert(), 0.0);
    QVERIFY(!f.isValid());
    // A second read has to give the same value as the first, although the object is now marked
    // invalid.
    QCOMPARE(f.getWert(), 0.0);

    // A new text makes the object valid again and drops the cached value.
    f.setFormel(QStringLiteral("A+1"), {qMakePair(QStringLiteral("A"), QStringLiteral("4"))});
    QVERIFY(f.isValid());
    QCOMPARE(f.getWert(), 5.0);
    QVERIFY(f.isValid());

    // A default constructed object behaves like the empty formula: valid, with value 0.
    Formel leer;
    QVERIFY(leer.isValid());
    QCOMPARE(leer.getWert(), 0.0);
}

void TestFormel::preisRundetNurAufWunsch()
{
    Formel f(QStringLiteral("10/3"));
    // The argument 1 asks for two decimals. With 0 the full quotient has to survive, hence the
    // narrow tolerance in the next check.
    QCOMPARE(f.getPreis(1).toDouble(), 3.33);
    QVERIFY(qAbs(f.getPreis(0).toDouble() - 10.0 / 3.0) < 1e-12);
}

void TestFormel::tiefeVerschachtelungLaeuftOhneStapelueberlauf()
{
    // Long sums and deep parentheses are worked through without recursion.
    QString summe = QStringLiteral("1");
    for (int i = 0; i < 20000; ++i)
        summe += QStringLiteral("+1");
    Formel langeSumme(summe);
    QCOMPARE(langeSumme.getWert(), 20001.0);
    QVERIFY(langeSumme.isValid());

    const int tiefe = 3000;
    Formel klammern(QString(tiefe, QLatin1Char('(')) + QStringLiteral("2") + QString(tiefe, QLatin1Char(')')));
    QCOMPARE(klammern.getWert(), 2.0);
    QVERIFY(klammern.isValid());

    // MAX arguments are formulas of their own; nesting them without end is
    // refused, and the refused argument counts as 0.
    QString max;
    for (int i = 0; i < 5000; ++i)
        max += QStringLiteral("MAX(");
    max += QStringLiteral("7;1");
    for (int i = 0; i < 5000; ++i)
        max += QStringLiteral(";1)");
    Formel maxFormel(max);
    // The 7 sits in the innermost call, beyond the permitted depth, so it is lost as a 0 and the
    // ones further out win. A result of 7 would mean that the nesting was followed all the way
    // down.
    QCOMPARE(maxFormel.getWert(), 1.0);

    // Counterpart to the above: three levels are within the limit, so the inner 7 gets through.
    QString flach = QStringLiteral("MAX(MAX(MAX(7;1);1);1)");
    QCOMPARE(Formel(flach).getWert(), 7.0);
}

void TestFormel::checkFormel_data()
{
    QTest::addColumn<QString>("formel");
    QTest::addColumn<QString>("namen");
    QTest::addColumn<bool>("erwartet");

    // checkFormel() is stricter than evaluation: an empty formula is valid with value 0 there, but
    // is refused here.
    QTest::newRow("leer") << "" << "EK" << false;
    QTest::newRow("nur leerzeichen") << "   " << "EK" << false;
    QTest::newRow("name mal zahl") << "EK*2" << "EK" << true;
    QTest::newRow("klein geschrieben") << "ek * 2" << "EK" << true;
    // Names need an operator between them and their neighbours. Otherwise the inserted digits
    // would run together: with EK=3, "2EK" would read as 23.
    QTest::newRow("name doppelt") << "EKEK" << "EK" << false;
    QTest::newRow("zahl vor name") << "2EK" << "EK" << false;
    QTest::newRow("zahl nach name") << "EK2" << "EK" << false;
    // MAX needs at least two arguments here.
    QTest::newRow("max mit einem argument") << "MAX(EK)" << "EK" << false;
    QTest::newRow("max mit zwei argumenten") << "MAX(EK;2)" << "EK" << true;
    QTest::newRow("min mit name am ende") << "MIN(2;EK)*3" << "EK" << true;
    QTest::newRow("min in max") << "MAX(MIN(EK;1);0)" << "EK" << true;
    QTest::newRow("max ohne schluss") << "MAX(EK;2" << "EK" << false;
    // Only "EK" is in the set of names. "#EK" is accepted because "#" is passed to checkFormel()
    // as the prefix character.
    QTest::newRow("rohwert") << "#EK-EK" << "EK" << true;
    QTest::newRow("unbekannter name") << "VK*2" << "EK" << false;
    // A percent sign written after a name is refused, while the same two names without it pass in
    // the next row.
    QTest::newRow("zwei namen") << "EK*(1+AUF%)" << "EK,AUF" << false;
    QTest::newRow("zwei namen mit prozent") << "EK+AUF" << "EK,AUF" << true;
    QTest::newRow("operator am ende") << "EK*" << "EK" << false;
    QTest::newRow("offene klammer") << "(EK+1" << "EK" << false;
    // Evaluation would count this broken argument as 0 and go on, but the check looks into the
    // arguments and refuses it.
    QTest::newRow("ungueltiges max argument") << "MAX(EK*;2)" << "EK" << false;
}

void TestFormel::checkFormel()
{
    QFETCH(QString, formel);
    QFETCH(QString, namen);
    QFETCH(bool, erwartet);

    const QStringList liste = namen.split(QLatin1Char(','));
    QCOMPARE(Formel::checkFormel(formel, QSet<QString>(liste.cbegin(), liste.cend()), QLatin1Char('#')), erwartet);
}

void TestFormel::bezeichner_data()
{
    QTest::addColumn<QString>("formel");
    QTest::addColumn<QString>("zusatz");
    QTest::addColumn<QStringList>("erwartet");

    // Names come back in capitals, the function name is left out, and a bare number such as 2 is
    // reported as well. The underscore belongs to a name.
    QTest::newRow("rohzeichen") << "ek*#ek+max(a_1;2)" << "#" << QStringList{"2", "#EK", "A_1", "EK"};
    // Without the extra character "#" acts as a separator, so both spellings fall together into
    // one EK.
    QTest::newRow("ohne zusatzzeichen") << "ek*#ek" << "" << QStringList{"EK"};
    QTest::newRow("umlaut trennt") << "aäb" << "" << QStringList{"A", "B"};
    QTest::newRow("doppelt einmal") << "A+A*A" << "" << QStringList{"A"};
}

void TestFormel::bezeichner()
{
    QFETCH(QString, formel);
    QFETCH(QString, zusatz);
    QFETCH(QStringList, erwartet);

    // An empty column becomes a null QChar, meaning no extra character, as at(0) must not be
    // called on an empty string.
    QStringList tokens = Formel::getBezeichner(formel, zusatz.isEmpty() ? QChar() : zusatz.at(0));
    // Both sides are sorted because the order of the names is not part of what is tested.
    tokens.sort();
    erwartet.sort();
    QCOMPARE(tokens, erwartet);
}

void TestFormel::eingabeMuster()
{
    const QRegularExpression mitBuchstaben = Formel::getRegularExpression(true, QStringLiteral("#"));
    QCOMPARE(mitBuchstaben.pattern(),
             QStringLiteral("((MAX|max|MIN|min)?[0-9 \\(\\)A-Za-z\\#\\,\\.;\\+\\-\\*/%]*)*"));
    // The pattern may match nothing at all, so an unanchored search would succeed on any text,
    // even "EK=2". Anchoring it makes the whole input count.
    const auto ganz = [](const QRegularExpression &ausdruck, const QString &text) {
        return QRegularExpression(QRegularExpression::anchoredPattern(ausdruck.pattern())).match(text).hasMatch();
    };
    QVERIFY(ganz(mitBuchstaben, QStringLiteral("MAX(#EK;2)*1,19")));
    QVERIFY(!ganz(mitBuchstaben, QStringLiteral("EK=2")));

    // Without letters the words MAX and MIN remain permitted, because they stand in the pattern as
    // a group of their own.
    const QRegularExpression preis = Formel::getRegularExpression(false, QString());
    QCOMPARE(preis.pattern(), QStringLiteral("((MAX|max|MIN|min)?[0-9 \\(\\)\\,\\.;\\+\\-\\*/%]*)*"));
    QVERIFY(ganz(preis, QStringLiteral("max(1;2)+5%")));
    QVERIFY(!ganz(preis, QStringLiteral("EK*2")));
}

void TestFormel::splitArgumente()
{
    int ende = 0;
    const QString text = QStringLiteral("MAX(1;(2;3);4)+1");
    // The 3 is the index of the opening parenthesis. Separators inside the inner parentheses do
    // not split, and ende receives the index of the matching closing one, which is 13 here.
    QCOMPARE(Formel::splitArgumente(text, 3, QLatin1Char(';'), &ende), (QStringList{"1", "(2;3)", "4"}));
    QCOMPARE(ende, 13);
    // Without a matching closing parenthesis ende is set to -1. It still holds 13 from the call
    // before, so the check proves that it was written.
    Formel::splitArgumente(QStringLiteral("MAX(1;2"), 3, QLatin1Char(';'), &ende);
    QCOMPARE(ende, -1);
}

// A formula read once gives bit for bit what the formula prepared with the
// same values gives, whether the prepared form stands for it or not.
void TestFormel::vorlageWieFormel_data()
{
    QTest::addColumn<QString>("formel");
    QTest::addColumn<QStringList>("namen");
    QTest::addColumn<QStringList>("werte");
    // Tells whether the prepared form is used. With false the result still has to agree with
    // Formel.
    QTest::addColumn<bool>("vorbereitet");

    // Values belong to names by position: the first value of a row is for #S4, the second for S5.
    const QStringList s45 = {QStringLiteral("#S4"), QStringLiteral("S5")};
    QTest::newRow("import") << "#S4*1,19+S5*2%" << s45 << QStringList{"12,50", "7"} << true;
    QTest::newRow("waehrung") << "#S4*1,19+S5*2%" << s45 << QStringList{"12,50 €", " 7 "} << true;
    QTest::newRow("null negativ") << "1-#S4" << s45 << QStringList{"0", "0"} << true;
    QTest::newRow("null in gruppe") << "S5-(#S4-#S4)" << s45 << QStringList{"3", "3"} << true;
    // The group is negative: 4-10 is -6, so the result is 2+18, which is 20.
    QTest::newRow("negative gruppe") << "2-(S5-#S4)*3" << s45 << QStringList{"10", "4"} << true;
    QTest::newRow("gruppe mal negativ") << "2*(S5-#S4)/(#S4-S5)" << s45 << QStringList{"1,5", "4"} << true;
    QTest::newRow("division durch null") << "#S4/S5" << s45 << QStringList{"3", "0"} << true;
    QTest::newRow("tausender") << "#S4/2+S5" << s45 << QStringList{"1.234,5", "12345"} << true;
    QTest::newRow("negativer wert") << "#S4*S5" << s45 << QStringList{"-2", "3"} << true;
    QTest::newRow("prozentwert") << "#S4*S5" << s45 << QStringList{"19%", "3"} << true;
    QTest::newRow("kein wert") << "#S4+S5" << s45 << QStringList{"abc", ""} << true;
    QTest::newRow("exponent") << "#S4+S5" << s45 << QStringList{"1e20", "1"} << true;
    QTest::newRow("implizit") << "S5(#S4)2" << s45 << QStringList{"2", "3"} << true;
    QTest::newRow("klammer implizit") << "(S5)(#S4)" << s45 << QStringList{"2", "3"} << true;
    QTest::newRow("grosse gruppe") << "(#S4*S5)*1" << s45 << QStringList{"999999", "99999999"} << true;
    QTest::newRow("leerzeichen") << "#S4 * 2 + S5" << s45 << QStringList{"2", "3"} << true;
    // From here on, but for the row with MENGE, the prepared form is declined. Typical reasons are
    // digits that would touch after insertion, a percent sign after a name, functions, a leading
    // minus, and names that overlap or are missing.
    QTest::newRow("zahlen laufen ineinander") << "#S4 2" << s45 << QStringList{"2", "3"} << false;
    QTest::newRow("prozent am platzhalter") << "2*S5%" << s45 << QStringList{"2", "3"} << false;
    QTest::newRow("max") << "MAX(#S4;S5)" << s45 << QStringList{"2", "3"} << false;
    QTest::newRow("unaeres minus") << "-#S4+S5" << s45 << QStringList{"2", "3"} << false;
    // Both names claim the B in the middle, so the result depends on which one is replaced first.
    QTest::newRow("gleich lange namen ueberlappen") << "ABA" << QStringList{"AB", "BA"} << QStringList{"1", "2"}
                                                    << false;
    QTest::newRow("name aus ziffern") << "12+A" << QStringList{"12", "A"} << QStringList{"1", "2"} << false;
    // "S" before the value of "#S4" would make "S5" with it.
    QTest::newRow("name ueber wertgrenze") << "S#S4" << s45 << QStringList{"5", "3"} << false;
    QTest::newRow("name mit marke") << "A+B" << QStringList{"A", QString(QChar(0xE000)), "B"}
                                    << QStringList{"1", "2", "3"} << false;
    // Names are compared without regard to case, so "A" and "a" are the same name with two values.
    QTest::newRow("doppelter name") << "A+1" << QStringList{"A", "a"} << QStringList{"1", "2"} << false;
    QTest::newRow("unbekannter name") << "EK*VK" << QStringList{"EK"} << QStringList{"2"} << false;
    QTest::newRow("euro im text") << "EK*2 EUR" << QStringList{"EK"} << QStringList{"2"} << false;
    QTest::newRow("gruppen mit menge") << "(EK-#MENGE)*(MENGE-EK)/2"
                                       << QStringList{"#MENGE", "MENGE", "EK"} << QStringList{"2", "2", "12,50 "}
                                       << true;
    QTest::newRow("leer") << "" << s45 << QStringList{"1", "2"} << false;
}

void TestFormel::vorlageWieFormel()
{
    QFETCH(QString, formel);
    QFETCH(QStringList, namen);
    QFETCH(QStringList, werte);
    QFETCH(bool, vorbereitet);

    Formel::PlatzhalterListe platzhalter;
    for (int i = 0; i < namen.size(); ++i)
        platzhalter.append(qMakePair(namen.at(i), werte.at(i)));
    const double erwartet = Formel(formel, platzhalter).getWert();
    const Formel::Vorlage vorlage(formel, namen);
    QCOMPARE(vorlage.isVorbereitet(), vorbereitet);
    const double wert = vorlage.getWert(werte);
    // The bytes are compared because == takes 0.0 and -0.0 for equal, and QCOMPARE on doubles
    // allows a small difference.
    QVERIFY2(std::memcmp(&wert, &erwartet, sizeof wert) == 0,
             qPrintable(QStringLiteral("%1 statt %2").arg(wert, 0, 'g', 17).arg(erwartet, 0, 'g', 17)));
}

// Formulas and values of every shape, drawn at random: the prepared form
// never differs from the text by a single bit.
void TestFormel::vorlageZufaelligWieFormel()
{
    const QStringList namen = {QStringLiteral("#S4"), QStringLiteral("S4"), QStringLiteral("S5"),
                               QStringLiteral("EK")};
    // "S" is not a name by itself, but followed directly by "5%" it spells S5. Such accidental
    // names are wanted here.
    const QStringList teile = {QStringLiteral("#S4"), QStringLiteral("S4"), QStringLiteral("S5"), QStringLiteral("EK"),
                               QStringLiteral("1,19"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("100"),
                               QStringLiteral("0,5"), QStringLiteral("1.000"), QStringLiteral("5%"), QStringLiteral("S")};
    // Besides the operators: names and numbers written together or apart.
    const QStringList ops = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                             QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                             QString(), QStringLiteral(" ")};
    const QStringList werte = {QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("7"), QStringLiteral("12,50 €"),
                               QStringLiteral("0,1"), QStringLiteral("1.234,5"), QStringLiteral("999999,99"),
                               QStringLiteral("-3,25"), QStringLiteral("3"), QStringLiteral("0,000001"),
                               QStringLiteral("x")};
    // The fixed seed gives the same sequence on each run, so a failing case can be repeated.
    QRandomGenerator zufall(4711);
    int vorbereitet = 0;
    for (int fall = 0; fall < 20000; ++fall) {
        QString formel;
        int offen = 0;
        const int laenge = 1 + int(zufall.bounded(6));
        for (int i = 0; i < laenge; ++i) {
            if (i > 0)
                formel += ops.at(int(zufall.bounded(ops.size())));
            // At most one parenthesis is opened before a part and one closed after it, and only if
            // one is open. Whatever is left open is closed after the loop, so the parentheses
            // balance.
            if (zufall.bounded(4) == 0) {
                formel += QLatin1Char('(');
                ++offen;
            }
            formel += teile.at(int(zufall.bounded(teile.size())));
            if (offen > 0 && zufall.bounded(3) == 0) {
                formel += QLatin1Char(')');
                --offen;
            }
        }
        formel += QString(offen, QLatin1Char(')'));
        QStringList satz;
        Formel::PlatzhalterListe platzhalter;
        for (const QString &name : namen) {
            // The same value goes into both lists, so Formel and Vorlage calculate with identical
            // input.
            satz.append(werte.at(int(zufall.bounded(werte.size()))));
            platzhalter.append(qMakePair(name, satz.last()));
        }
        const double erwartet = Formel(formel, platzhalter).getWert();
        const Formel::Vorlage vorlage(formel, namen);
        vorbereitet += vorlage.isVorbereitet() ? 1 : 0;
        const double wert = vorlage.getWert(satz);
        QVERIFY2(std::memcmp(&wert, &erwartet, sizeof wert) == 0,
                 qPrintable(QStringLiteral("%1 mit %2: %3 statt %4")
                                .arg(formel, satz.join(QLatin1Char('|')))
                                .arg(wert, 0, 'g', 17)
                                .arg(erwartet, 0, 'g', 17)));
    }
    // Most of them take the prepared way, so it is what was tested.
    QVERIFY2(vorbereitet > 10000, qPrintable(QString::number(vorbereitet)));
}

// Runs the tests without a GUI application. The moc file included after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestFormel)
#include "tst_formel.moc"
