/*
 * Tests a price type: building it from numbers, cents and text, calculating with quantities and
 * percentages, rounding, and formatting. Validity runs through many of the tests, since a price
 * may come from unreadable text or from a division by zero and has to say so. Two process-wide
 * settings are involved, the print symbol and the in-house switch for logging, and tests that
 * change them put them back before they end. The locale is fixed once before the first test, and
 * the expected texts depend on it.
 */
#include "utils/preis.h"

#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"

#include <QThread>
#include <QtTest>

#include <memory>
#include <tuple>
#include <vector>

class TestPreis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void fromText_data();
    void fromText();
    void removeWaehrungsSymbol_data();
    void removeWaehrungsSymbol();
    void waehrungsSymbole();
    void printSymbol();
    void printSymbolFromThreads();
    void arithmetic();
    void resultsAreValid();
    void prozentAmount_data();
    void prozentAmount();
    void prozentOfTwoPrices_data();
    void prozentOfTwoPrices();
    void divisionByZero();
    void absAndRunden();
    void toString_data();
    void toString();
    void orderingOfPricedEntries();
};

namespace {

// Two hair spaces, U+200A, which are expected on either side of the slash in a price per quantity.
// They are named here because they can hardly be told from ordinary blanks in a literal.
const QString haar2 = QString(2, QChar(0x200A));

// Lines the log file received while running f.
template <typename F>
QString logVon(F f)
{
    // The log has to be set up first, because the path and the starting size are taken from it
    // before f runs.
    Tz::initLog();
    const QString pfad = TzLogFile::instance()->getDateiPfad();
    const qint64 start = QFileInfo(pfad).size();
    f();
    QFile log(pfad);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    log.seek(start);
    return QString::fromUtf8(log.readAll());
}

} // namespace

// Qt Test calls this once before the first test. The default QLocale is set to C while Tz is given
// German, so the comma and the grouping points expected below cannot come from the Qt default.
void TestPreis::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

// A default price is a valid zero, not an invalid one. The limits are those of a signed 32-bit
// number of cents: 2147483647 cents make 21474836.47.
void TestPreis::construction()
{
    const Preis null;
    QVERIFY(null.isValid());
    QCOMPARE(null.toDouble(), 0.0);
    const Preis p(12.5);
    QVERIFY(p.isValid());
    QCOMPARE(p.toCent(), 1250);
    const Preis c = Preis::fromCentString(QStringLiteral("1999"));
    QVERIFY(c.isValid());
    QCOMPARE(c.toDouble(), 19.99);
    QCOMPARE(Preis::getMax().toDouble(), 21474836.47);
    QCOMPARE(Preis::getMin().toDouble(), -21474836.48);
}

void TestPreis::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<double>("wert");
    QTest::newRow("euro sign behind") << QStringLiteral("12,50 €") << true << 12.5;
    QTest::newRow("EUR in front") << QStringLiteral("EUR 12,50") << true << 12.5;
    QTest::newRow("Euro word") << QStringLiteral("1.234,56 Euro") << true << 1234.56;
    QTest::newRow("eur lower case") << QStringLiteral("eur 3") << true << 3.0;
    QTest::newRow("general currency sign") << QStringLiteral("\u00a47,10") << true << 7.1;
    QTest::newRow("euro sign of Windows-1252 read as Latin-1") << QStringLiteral("\u00805") << true << 5.0;
    QTest::newRow("negative") << QStringLiteral("-0,99 €") << true << -0.99;
    QTest::newRow("no number") << QStringLiteral("gratis") << false << 0.0;
}

void TestPreis::fromText()
{
    QFETCH(QString, text);
    QFETCH(bool, gueltig);
    QFETCH(double, wert);
    const Preis p(text);
    QCOMPARE(p.isValid(), gueltig);
    // For unreadable text only the validity is promised, so the number is not compared.
    if (gueltig)
        QCOMPARE(p.toDouble(), wert);
}

// The rows fix the order of removal: print symbol, then single signs, then the words EURO and EUR
// in any case. Blanks around a removed symbol stay in the text.
void TestPreis::removeWaehrungsSymbol_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("druckSymbol");
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("euro sign") << QStringLiteral("12,50 €") << QString() << QStringLiteral("12,50 ");
    QTest::newRow("eur") << QStringLiteral("eur 12,50") << QString() << QStringLiteral(" 12,50");
    // EURO must be taken out before EUR. The other way round, "12 EuRo" would end as "12 o".
    QTest::newRow("EURO leaves no O") << QStringLiteral("12 EuRo") << QString() << QStringLiteral("12 ");
    QTest::newRow("all of them") << QStringLiteral("€\u00a4\u0080EUREURO1") << QString() << QStringLiteral("1");
    QTest::newRow("nothing to remove") << QStringLiteral("12,50") << QString() << QStringLiteral("12,50");
    // Removing the sign joins the letters to EUR, which is then removed as well, so "7 E€UR" ends
    // as "7 ". With the words removed first, EUR would be left over.
    QTest::newRow("word formed by a removal") << QStringLiteral("7 E€UR") << QString() << QStringLiteral("7 ");
    QTest::newRow("lower-case e alone stays") << QStringLiteral("1e5") << QString() << QStringLiteral("1e5");
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("signs only") << QStringLiteral("\u00a412\u0080 €") << QString() << QStringLiteral("12 ");
    QTest::newRow("umlaut stays") << QStringLiteral("Menge ü 3 €") << QString() << QStringLiteral("Menge ü 3 ");
    QTest::newRow("accented E is no E") << QStringLiteral("ÉUR 5 €") << QString() << QStringLiteral("ÉUR 5 ");
    QTest::newRow("one-character print symbol") << QStringLiteral("12 $ €") << QStringLiteral("$")
                                                << QStringLiteral("12  ");
    QTest::newRow("word formed by the print symbol") << QStringLiteral("$E€UR5") << QStringLiteral("$")
                                                     << QStringLiteral("5");
    // The print symbol E goes first and leaves "7 €UR"; without the sign that is "7 UR", which no
    // longer contains a whole currency word.
    QTest::newRow("print symbol E first") << QStringLiteral("7 E€UR") << QStringLiteral("E")
                                          << QStringLiteral("7 UR");
    QTest::newRow("longer print symbol") << QStringLiteral("Fr. 4,20 €") << QStringLiteral("Fr.")
                                         << QStringLiteral(" 4,20 ");
}

void TestPreis::removeWaehrungsSymbol()
{
    QFETCH(QString, text);
    QFETCH(QString, druckSymbol);
    QFETCH(QString, ergebnis);
    Preis::setGetPrintSymbol(druckSymbol, true);
    const QString entfernt = Preis::removeWaehrungsSymbol(text);
    // The symbol is cleared before the comparison, because a failing QCOMPARE returns at once and
    // would leave it set for the tests that follow.
    Preis::setGetPrintSymbol(QString(), true);
    QCOMPARE(entfernt, ergebnis);
}

// Indexes outside 0 to 3 give an empty text. The values for 2 and 3 hold only while no print
// symbol is set, as the next test shows.
void TestPreis::waehrungsSymbole()
{
    QCOMPARE(Preis::getWaehrungsSymbol(0), QStringLiteral("\u20a4"));
    QCOMPARE(Preis::getWaehrungsSymbol(1), QStringLiteral("€"));
    QCOMPARE(Preis::getWaehrungsSymbol(2), QStringLiteral("€"));
    QCOMPARE(Preis::getWaehrungsSymbol(3), QStringLiteral("\u00d5"));
    QCOMPARE(Preis::getWaehrungsSymbol(4), QString());
    QCOMPARE(Preis::getWaehrungsSymbol(-1), QString());
}

// With true as second argument the symbol is stored, with blanks simplified. Without it the call
// asks for the symbol, and the text passed in is returned as a fallback when none is set.
void TestPreis::printSymbol()
{
    QCOMPARE(Preis::setGetPrintSymbol(QStringLiteral("Vorgabe")), QStringLiteral("Vorgabe"));
    QCOMPARE(Preis::setGetPrintSymbol(QStringLiteral("  S \t Fr. "), true), QStringLiteral("S Fr."));
    QCOMPARE(Preis::setGetPrintSymbol(QStringLiteral("Vorgabe")), QStringLiteral("S Fr."));
    QCOMPARE(Preis::getWaehrungsSymbol(2), QStringLiteral("S Fr."));
    QCOMPARE(Preis::getWaehrungsSymbol(3), QStringLiteral("S Fr."));
    // The print symbol is taken out of price texts too; the sign is not
    // the print symbol.
    QCOMPARE(Preis(QStringLiteral("S Fr. 4,20")).toDouble(), 4.2);
    QCOMPARE(Preis(3.0).toString(true), QStringLiteral("3 €"));

    // Storing an empty text removes the symbol, and index 2 then falls back to the euro sign.
    QCOMPARE(Preis::setGetPrintSymbol(QString(), true), QString());
    QCOMPARE(Preis::getWaehrungsSymbol(2), QStringLiteral("€"));
}

// Six threads store and read the shared print symbol at the same time. Reading the symbol of
// another thread is allowed; what must not appear is a text that none of them wrote.
void TestPreis::printSymbolFromThreads()
{
    std::vector<std::unique_ptr<QThread>> threads;
    QAtomicInt fremd;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back(QThread::create([t, &fremd]() {
            const QString eigenes = QStringLiteral("S%1").arg(t);
            for (int i = 0; i < 2000; ++i) {
                const QString gelesen = Preis::setGetPrintSymbol(eigenes, i % 2 == 0);
                // The valid texts are S0 to S5, so anything that does not start with S or is not
                // two characters long was damaged. Threads only count such cases, and the main
                // thread checks the atomic counter after all have finished.
                if (!gelesen.startsWith(QLatin1Char('S')) || gelesen.size() != 2)
                    fremd.ref();
            }
        }));
        threads.back()->start();
    }
    for (auto &t : threads)
        QVERIFY(t->wait(60000));
    QCOMPARE(fremd.loadAcquire(), 0);
    Preis::setGetPrintSymbol(QString(), true);
}

// The operand type decides the meaning: a quantity scales the price, while a percentage takes that
// share of it. Dividing two prices gives a percentage, so 5 by 20 is 25 and not 0.25.
void TestPreis::arithmetic()
{
    const Preis zehn(10.0);
    QCOMPARE((zehn + Preis(2.5)).toDouble(), 12.5);
    QCOMPARE((zehn - Preis(2.5)).toDouble(), 7.5);
    QCOMPARE((zehn * Menge(3.0, Menge::Meter)).toDouble(), 30.0);
    QCOMPARE((zehn * TzZahl(0.5)).toDouble(), 5.0);
    QCOMPARE((zehn * Prozent(20.0)).toDouble(), 2.0);
    QCOMPARE((zehn / Menge(4.0)).toDouble(), 2.5);
    // Dividing by a percentage asks for the whole: 10 is 20 per cent of 50.
    QCOMPARE((zehn / Prozent(20.0)).toDouble(), 50.0);
    const Prozent anteil = Preis(5.0) / Preis(20.0);
    QCOMPARE(anteil.toDouble(), 25.0);

    Preis summe(1.0);
    summe += Preis(0.25);
    QCOMPARE(summe.toDouble(), 1.25);

    Preis netto(100.0);
    netto.addProzent(Prozent(19.0));
    QCOMPARE(netto.toCent(), 11900);
    Preis liste(100.0);
    liste.subtractProzent(Prozent(3.0));
    QCOMPARE(liste.toCent(), 9700);
}

// Calculating with an invalid price gives a valid result, so the invalid state is lost at the
// first operator. Code that cares has to test isValid before it calculates.
void TestPreis::resultsAreValid()
{
    const Preis ungueltig(QStringLiteral("nichts"));
    QVERIFY(!ungueltig.isValid());
    QVERIFY((ungueltig + Preis(1.0)).isValid());
    QVERIFY((ungueltig - ungueltig).isValid());
    QVERIFY((ungueltig * Menge(2.0)).isValid());
    QVERIFY((ungueltig * Prozent(2.0)).isValid());
    QVERIFY((ungueltig / Menge(2.0)).isValid());
    Preis p = ungueltig;
    p += Preis(1.0);
    QVERIFY(p.isValid());
    // abs and runden keep what they got.
    QVERIFY(!ungueltig.abs().isValid());
    Preis r = ungueltig;
    QVERIFY(!r.runden(2).isValid());
}

void TestPreis::prozentAmount_data()
{
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("menge");
    QTest::addColumn<double>("prozent");
    QTest::addColumn<double>("betrag");
    // The amount uses the magnitude of the price: 4 times 3 is 12, and 10 per cent of that is 1.2,
    // although the price is -4. A percentage of zero or below gives 0.
    QTest::newRow("magnitude of a negative price") << -4.0 << 3.0 << 10.0 << 1.2;
    QTest::newRow("zero per cent") << -4.0 << 3.0 << 0.0 << 0.0;
    QTest::newRow("negative per cent") << -4.0 << 3.0 << -5.0 << 0.0;
    QTest::newRow("rounded to cents") << 3.33 << 1.0 << 10.0 << 0.33;
    // 10 per cent of 0.25 is 0.025, which lies halfway between two cents and goes up to 0.03.
    QTest::newRow("rounded half away") << 0.25 << 1.0 << 10.0 << 0.03;
    QTest::newRow("per cent below one cent") << 100.0 << 1.0 << 0.004 << 0.0;
}

void TestPreis::prozentAmount()
{
    QFETCH(double, preis);
    QFETCH(double, menge);
    QFETCH(double, prozent);
    QFETCH(double, betrag);
    // The braces matter: with round brackets this line would declare a function instead of a
    // price.
    const Preis p{Preis(preis), Menge(menge), Prozent(prozent)};
    QVERIFY(p.isValid());
    QCOMPARE(p.toCent(), qint64(qRound(betrag * 100)));
    // Makes sure that the stored value itself is rounded to cents; toCent alone could hide further
    // decimals.
    QCOMPARE(p.toDouble(), Tz::roundToDouble(p.toDouble(), 2));
}

// The result is how far b lies below a, in per cent of a: from 100 to 80 is 20, from 80 to 100 is
// -25. A reference that is zero in cents gives a valid 0 instead of a division.
void TestPreis::prozentOfTwoPrices_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("prozent");
    QTest::newRow("20 % below") << 100.0 << 80.0 << 20.0;
    QTest::newRow("higher gives negative") << 80.0 << 100.0 << -25.0;
    QTest::newRow("reference below a cent") << 0.004 << 1.0 << 0.0;
    QTest::newRow("reference zero") << 0.0 << 5.0 << 0.0;
}

void TestPreis::prozentOfTwoPrices()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, prozent);
    const Prozent p{Preis(a), Preis(b)};
    QVERIFY(p.isValid());
    QCOMPARE(p.toDouble(), prozent);
}

// Covers the three divisions that can meet a zero, by quantity, by percentage and by price. Each
// must give an invalid result and, on an in-house machine, a log line naming the divisor.
void TestPreis::divisionByZero()
{
    // Written only in-house; an ordinary machine logs nothing.
    Tz::setTzOfficeForTesting(false);
    QCOMPARE(logVon([] { (void)(Preis(1.0) / Menge(0.0)); }), QString());

    Tz::setTzOfficeForTesting(true);
    // The results are declared outside and captured by reference, so that one run yields both the
    // log text and the values for the checks below.
    Preis durchMenge;
    Preis durchProzent;
    Prozent durchPreis;
    const QString log = logVon([&] {
        durchMenge = Preis(10.0) / Menge(0.0, Menge::Meter);
        durchProzent = Preis(10.0) / Prozent(0.0);
        durchPreis = Preis(10.0) / Preis(0.0);
    });
    // The switch is put back before the first check that could leave the function.
    Tz::setTzOfficeForTesting(false);
    QVERIFY2(log.contains(QStringLiteral("{error} Preis: Division durch Menge 0 m")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("{error} Preis: Division durch 0 Prozent")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("{error} Preis: Division durch Preis 0,00")), qPrintable(log));

    // No number comes out, and the results say so.
    QVERIFY(!durchMenge.isValid());
    QCOMPARE(durchMenge.toDouble(), 0.0);
    QVERIFY(!durchProzent.isValid());
    QVERIFY(!durchPreis.isValid());
    QCOMPARE(durchPreis.toDouble(), 0.0);

    // A divisor that is zero only in cents still divides.
    const Preis klein = Preis(1.0) / Menge(0.004);
    QVERIFY(klein.isValid());
    QCOMPARE(klein.toDouble(), 250.0);
}

// runden changes the price in place and also returns it, which is why both ways of reading the
// result occur here. abs gives its result as a new price.
void TestPreis::absAndRunden()
{
    QCOMPARE(Preis(-3.5).abs().toDouble(), 3.5);
    QCOMPARE(Preis(3.5).abs().toDouble(), 3.5);
    // As a double, 2.675 is slightly below that value, and so is the magnitude of -1.005. The
    // rounding has to allow for this and then round halves away from zero, to 2.68 and -1.01.
    Preis p(2.675);
    QCOMPARE(p.runden(2).toDouble(), 2.68);
    Preis q(-1.005);
    q.runden(2);
    QCOMPARE(q.toDouble(), -1.01);
    Preis r(12.345);
    QCOMPARE(r.runden(0).toDouble(), 12.0);
}

// A stellen value of -1 writes no more decimals than needed, so 3 gives "3" and 12.5 gives "12,5",
// while 2 forces both places. The reference quantity is added to the text unless it counts as 1.
void TestPreis::toString_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("zeichen");
    QTest::addColumn<double>("bezug");
    QTest::addColumn<int>("einheit");
    QTest::addColumn<int>("stellen");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 € no decimals") << 3.0 << true << 1.0 << int(Menge::Stueck) << -1 << QStringLiteral("3 €");
    QTest::newRow("3,00 €") << 3.0 << true << 1.0 << int(Menge::Stueck) << 2 << QStringLiteral("3,00 €");
    // The reference quantity appears after the slash with its unit, here 100 m, because the price
    // is not for a single unit.
    QTest::newRow("per 100 m") << 12.5 << true << 100.0 << int(Menge::Meter) << -1
                               << QStringLiteral("12,5 €") + haar2 + QStringLiteral("/") + haar2 + QStringLiteral("100 m");
    QTest::newRow("0.999 counts as 1") << 4.0 << false << 0.999 << int(Menge::Stueck) << -1 << QStringLiteral("4");
    QTest::newRow("1 kg adds nothing") << 4.0 << true << 1.0 << int(Menge::Kilogramm) << -1 << QStringLiteral("4 €");
    QTest::newRow("group separators") << 1234567.891 << false << 1.0 << int(Menge::Stueck) << -1
                                      << QStringLiteral("1.234.567,89");
}

void TestPreis::toString()
{
    QFETCH(double, wert);
    QFETCH(bool, zeichen);
    QFETCH(double, bezug);
    QFETCH(int, einheit);
    QFETCH(int, stellen);
    QFETCH(QString, text);
    // The unit travels through the table as an int and is cast back to the enum here.
    QCOMPARE(Preis(wert).toString(zeichen, Menge(bezug, Menge::Einheit(einheit)), stellen), text);
    // The protocol form stays the plain number.
    QCOMPARE(Preis(12.5).toString(",", 2), QStringLiteral("12,50"));
    QCOMPARE(Preis(12.5).toString(2), QStringLiteral("12,50"));
}

// Uses std::tuple, which compares from left to right, to state the sorting rule. Prices enter in
// whole cents, so fractions of a cent have no influence on the order.
void TestPreis::orderingOfPricedEntries()
{
    // Supplier price entries sort by their first number, the price in cents,
    // then their second number.
    using Eintrag = std::tuple<int, qint64, int>;
    const auto schluessel = [](int a, const Preis &p, int b) { return Eintrag(a, p.toCent(), b); };
    QVERIFY(schluessel(1, Preis(9.99), 5) < schluessel(2, Preis(0.01), 0));
    // Both prices are 100 cents, so the last number decides, 5 before 6. In the next line all
    // three parts are equal and neither entry comes first.
    QVERIFY(schluessel(1, Preis(1.001), 5) < schluessel(1, Preis(1.004), 6));
    QVERIFY(!(schluessel(1, Preis(1.004), 6) < schluessel(1, Preis(1.001), 6)));
    // The comparison operators of the price work in cents too, so 1.001 and 1.004 are equal, while
    // one cent more makes a difference.
    QVERIFY(Preis(1.001) == Preis(1.004));
    QVERIFY(Preis(1.0) < Preis(1.01));
}

QTEST_GUILESS_MAIN(TestPreis)

#include "tst_preis.moc"
