/*
 * Runs table-driven checks on the functions that judge a typed quantity before it becomes a Menge.
 * Each test pairs a _data slot, which fills the rows, with a slot that QtTest calls once per row.
 * An empty message means that the text is accepted, so the tests compare either isEmpty() or the
 * full German wording. The checks go from the plain syntax over the looser check while typing and
 * the size limit to the rule of a single field, and they all rely on the German locale set at the
 * start.
 */
#include "utils/tzmengeneingabe.h"

#include "tests/support/mengentexte.h"
#include "utils/menge.h"
#include "utils/tznumbers.h"

#include <QtTest>

// What a user may type as a quantity, and what is refused before the lenient
// quantity reader could make another number of it.
class TestTzMengenEingabe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pruefeMengenEingabe_data();
    void pruefeMengenEingabe();
    void gruppenBeimTippen_data();
    void gruppenBeimTippen();
    void mengenGrenze_data();
    void mengenGrenze();
    void mengenFeld_data();
    void mengenFeld();
    void regelDesFelds_data();
    void regelDesFelds();
};

// QtTest calls this once, before the first row. With C as the default locale, a German text can
// only pass because of the locale handed to Tz, not because of the machine's settings.
void TestTzMengenEingabe::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTzMengenEingabe::pruefeMengenEingabe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // What the lenient reader makes of it, for the refused texts.
    QTest::addColumn<double>("gelesen");

    QTest::newRow("whole number") << "12" << true << 12.0;
    QTest::newRow("decimal comma") << "2,5" << true << 2.5;
    QTest::newRow("trailing decimal comma") << "12," << true << 12.0;
    QTest::newRow("leading decimal comma") << ",5" << true << 0.5;
    QTest::newRow("group separators") << "1.234,5" << true << 1234.5;
    QTest::newRow("unit word") << "2,5 kg" << true << 2.5;
    QTest::newRow("unit word without blank") << "3qm" << true << 3.0;
    QTest::newRow("unit with superscript") << "1,5 m²" << true << 1.5;
    QTest::newRow("unit of two words") << "2 Stück pro Satz" << true << 2.0;
    QTest::newRow("negative, left to the caller") << "-3" << true << -3.0;
    QTest::newRow("blanks around") << "  4  " << true << 4.0;
    QTest::newRow("empty, left to the caller") << "" << true << 0.0;
    // The lenient reader makes 25 of this text, ten times the amount typed, so the text has to be
    // stopped before it gets there.
    QTest::newRow("second decimal comma at the end") << "2,5," << false << 25.0;
    QTest::newRow("unit followed by a comma") << "7,5 kg," << false << 75.0;
    // In a refused row, 0.0 in the last column switches the comparison with the lenient reader
    // off; it is not a value expected from it.
    QTest::newRow("two decimal commas") << "1,2,3" << false << 0.0;
    QTest::newRow("group separator after the decimals") << "1,5.000" << false << 0.0;
    QTest::newRow("letters inside the number") << "12a3" << false << 0.0;
    QTest::newRow("digit after the unit") << "2 kg 5" << false << 0.0;
    QTest::newRow("unit alone") << "kg" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("other marks") << "5%" << false << 5.0;
    // The point only separates groups here, and each group after it needs exactly three digits:
    // 1.234,5 and 1.234.567 pass, while 1.5, 12.50 and 1.2345 do not.
    QTest::newRow("decimal point of another language") << "1.5" << false << 1.5;
    QTest::newRow("group of two digits") << "12.50" << false << 12.5;
    QTest::newRow("first group too long") << "1234.567" << false << 1234.567;
    QTest::newRow("group of four digits") << "1.2345" << false << 1.2345;
    QTest::newRow("group separator at the end") << "12." << false << 12.0;
    QTest::newRow("group separator first") << ".500" << false << 0.5;
    QTest::newRow("two group separators") << "1.234.567" << true << 0.0;
    QTest::newRow("short group before the decimals") << "1.23,5" << false << 123.5;
}

void TestTzMengenEingabe::pruefeMengenEingabe()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, gelesen);

    const QString meldung = Tz::pruefeMengenEingabe(text);
    QCOMPARE(meldung.isEmpty(), ok);
    // Accepted texts end here, so the last column has an effect only for refused ones.
    if (ok)
        return;
    // The message quotes the text without its outer blanks but otherwise as typed, and the whole
    // wording is compared.
    QCOMPARE(meldung, QStringLiteral("\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens einem "
                                     "Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.")
                          .arg(text.trimmed()));
    const Menge menge(text);
    if (menge.isValid() && gelesen != 0.0)
        QCOMPARE(menge.toDouble(), gelesen);
}

// A field that regroups the digits while the user types sees a group one
// digit short or long after an edit; a single digit after a separator never
// comes from an edit.
void TestTzMengenEingabe::gruppenBeimTippen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");

    // Deleting a digit from 10.000 leaves 10.00, and adding one to 1.000 gives 1.0000. Refusing
    // these would report an error in the middle of a normal edit.
    QTest::newRow("digit deleted") << "10.00" << true;
    QTest::newRow("digit added") << "1.0000" << true;
    QTest::newRow("digit added to the first group") << "1000.000" << true;
    QTest::newRow("well grouped") << "1.234.567,5" << true;
    QTest::newRow("no separator") << "12345" << true;
    QTest::newRow("decimal point of another language") << "1.5" << false;
    QTest::newRow("separator just typed") << "1." << false;
    QTest::newRow("group of five") << "1.00000" << false;
    QTest::newRow("separator first") << ".500" << false;
    QTest::newRow("two decimal commas still refused") << "1,2,3" << false;
}

void TestTzMengenEingabe::gruppenBeimTippen()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);

    // Passing false loosens only the length of the groups: two to four digits may follow a
    // separator, but not none, one or five. A second decimal comma is refused as before.
    QCOMPARE(Tz::pruefeMengenEingabe(text, false).isEmpty(), ok);
}

// What one line can carry: the protocol's readers take quantities up to
// 21474836,47 and refuse the whole message for a line beyond it; the
// message names the largest count of whole pieces.
void TestTzMengenEingabe::mengenGrenze_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<int>("einheit");
    QTest::addColumn<QString>("meldung");

    const QString zuGross = QStringLiteral("Die Menge %1 ist zu groß: eine Position kann höchstens %2 aufnehmen.");
    QTest::newRow("an ordinary quantity") << 12.0 << int(Menge::Stueck) << QString();
    QTest::newRow("the largest count of pieces") << 21474836.0 << int(Menge::Stueck) << QString();
    // 21474836.47 is 2147483647 hundredths, the largest signed 32-bit number, so one hundredth
    // more is the first value refused.
    QTest::newRow("the largest quantity") << 21474836.47 << int(Menge::Meter) << QString();
    QTest::newRow("a cent beyond it") << 21474836.48 << int(Menge::Meter)
                                      << zuGross.arg(QStringLiteral("21.474.836,48 m"), QStringLiteral("21.474.836,47 m"));
    // For pieces the message names 21.474.836 without the 0,47, because the rest is no whole
    // piece.
    QTest::newRow("typed 99999999") << 99999999.0 << int(Menge::Stueck)
                                    << zuGross.arg(QStringLiteral("99.999.999"), QStringLiteral("21.474.836"));
    QTest::newRow("handed over 1000000000") << 1000000000.0 << int(Menge::Stueck)
                                            << zuGross.arg(QStringLiteral("1.000.000.000"), QStringLiteral("21.474.836"));
    // The limit applies to the magnitude, while the message keeps the sign of the value.
    QTest::newRow("negative beyond it") << -99999999.0 << int(Menge::Stueck)
                                        << zuGross.arg(QStringLiteral("-99.999.999"), QStringLiteral("21.474.836"));
    // The text for 1e30 is taken from Menge itself, so this row checks the limit and not how such
    // a number is written.
    QTest::newRow("beyond every integer") << 1e30 << int(Menge::Stueck)
                                          << zuGross.arg(Menge(1e30).toString(Menge::Symbol), QStringLiteral("21.474.836"));
}

void TestTzMengenEingabe::mengenGrenze()
{
    QFETCH(double, wert);
    QFETCH(int, einheit);
    QFETCH(QString, meldung);

    // The unit travels through the table as an int and becomes the enum again here.
    QCOMPARE(Tz::pruefeMengenGrenze(Menge(wert, Menge::Einheit(einheit))), meldung);
}

// The rule every quantity field shares: what the fields' own tests type into
// each field, checked here against the rule itself.
void TestTzMengenEingabe::mengenFeld_data()
{
    // The shared table has to supply the columns getippt, stueck, meldung and cent, which
    // mengenFeld() fetches by name; a column renamed on one side only shows up when the test runs.
    MengenTexte::zeilen();
}

void TestTzMengenEingabe::mengenFeld()
{
    QFETCH(QString, getippt);
    QFETCH(bool, stueck);
    QFETCH(QString, meldung);
    QFETCH(qint64, cent);

    const Menge::Einheit einheit = stueck ? Menge::Stueck : Menge::Liter;
    QCOMPARE(Tz::pruefeMengenFeld(getippt, Tz::MengenRegel::fuer(Menge(einheit))), meldung);
    // Only an accepted text has a value to compare. Its group separators are taken out first, and
    // comparing whole hundredths avoids the tolerance that a comparison of doubles would bring.
    if (meldung.isEmpty())
        QCOMPARE(Menge(Tz::ohneGruppenTrenner(getippt), einheit).toCent(), cent);
}

// The parts of a field's rule one by one: its unit, its sign, a unit of
// pieces for sets.
void TestTzMengenEingabe::regelDesFelds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("einheit"); // -1: any unit word the reader knows
    QTest::addColumn<bool>("negativ");
    QTest::addColumn<bool>("ok");

    QTest::newRow("minus allowed") << "-3" << int(Menge::Stueck) << true << true;
    QTest::newRow("minus refused") << "-3" << int(Menge::Stueck) << false << false;
    QTest::newRow("plus sign") << "+3" << int(Menge::Stueck) << false << true;
    QTest::newRow("pieces for a set") << "2 Stück" << int(Menge::StueckProSatz) << false << true;
    QTest::newRow("abbreviation dot") << "2 Stk." << int(Menge::Stueck) << false << true;
    QTest::newRow("trade code") << "2 PCE" << int(Menge::Stueck) << false << true;
    QTest::newRow("any known unit") << "2,5 kg" << -1 << false << true;
    QTest::newRow("no unit at all") << "2 abc" << -1 << false << false;
    QTest::newRow("metres for kilograms") << "2 m" << int(Menge::Kilogramm) << false << false;
    QTest::newRow("kilograms") << "2,25 kg" << int(Menge::Kilogramm) << false << true;
    // Blanks may group digits as points do, but again in threes: 1 234 567 passes and 1 5 does
    // not.
    QTest::newRow("blank group of one digit") << "1 5" << int(Menge::Stueck) << false << false;
    QTest::newRow("blank groups") << "1 234 567" << int(Menge::Stueck) << false << true;
    QTest::newRow("blank before the unit") << "1 000 Stk" << int(Menge::Stueck) << false << true;
    QTest::newRow("largest count of pieces") << "21.474.836" << int(Menge::Stueck) << false << true;
    // 21474837 pieces are 2147483700 hundredths, which is above 2147483647.
    QTest::newRow("one piece more") << "21.474.837" << int(Menge::Stueck) << false << false;
}

void TestTzMengenEingabe::regelDesFelds()
{
    QFETCH(QString, text);
    QFETCH(int, einheit);
    QFETCH(bool, negativ);
    QFETCH(bool, ok);

    Tz::MengenRegel regel;
    regel.einheit = einheit;
    // Decimals are allowed except for pieces and pieces per set. The -1 for any unit equals
    // neither, so 2,5 kg is judged with decimals allowed.
    regel.nachkommastellen = einheit != Menge::Stueck && einheit != Menge::StueckProSatz;
    regel.negativ = negativ;
    QCOMPARE(Tz::pruefeMengenFeld(text, regel).isEmpty(), ok);
}

QTEST_GUILESS_MAIN(TestTzMengenEingabe)
#include "tst_tzmengeneingabe.moc"
