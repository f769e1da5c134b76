/*
 * Checks the validators for quantity, price, percentage and weight fields against German number
 * texts such as 1.234,56. Table-driven cases call validate(), fixup() and clampCursor() directly;
 * further cases type and paste into a real QLineEdit, which takes back a text judged Invalid and
 * keeps an Intermediate one. makeValidator() turns the kind name and the two flags of a row into a
 * fresh validator, so rows share no validator state. What the cases do share is the locale setup
 * in initTestCase(), which has to run before any expected grouping point or decimal comma can be
 * compared.
 */
#include "widgets/views/tzvalidator.h"

#include "utils/tznumbers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

// a and b are the two flags of each constructor, in its order: quantity
// (decimals, negatives), price (negatives, formula), percentage (negatives,
// over 100 %), weight (negatives, whole grams).
std::unique_ptr<TzValidator> makeValidator(const QString &art, int a, int b)
{
    // The parent is null in each branch, so the returned unique_ptr is the only owner and the
    // validator ends with the test row.
    if (art == QLatin1String("menge"))
        return std::make_unique<MengenValidator>(nullptr, a, b);
    if (art == QLatin1String("preis")) {
        // Held by its own class first, because the formula switch is a setter here and no
        // constructor argument. The return then converts the pointer to the base class.
        auto preis = std::make_unique<PreisValidator>(nullptr, a);
        preis->setFormelErlaubt(b != 0);
        return preis;
    }
    if (art == QLatin1String("prozent"))
        return std::make_unique<ProzentValidator>(nullptr, a, b);
    // There is no check of the name: a kind that is none of the three above, a misspelt one
    // included, ends up as a weight validator. A new kind needs its own branch before this line.
    return std::make_unique<GewichtsValidator>(nullptr, a, b != 0);
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestTzValidator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void validate_data();
    void validate();
    void cursorKeepsDistanceFromEnd_data();
    void cursorKeepsDistanceFromEnd();
    void fixup_data();
    void fixup();
    void clampCursor_data();
    void clampCursor();

    void typingIntoLineEdit_data();
    void typingIntoLineEdit();
    void pastingIntoLineEdit_data();
    void pastingIntoLineEdit();
    void emptiedQuantityFieldCanBeRetyped();
};

void TestTzValidator::initTestCase()
{
    // The default locale is C while the expected texts use German separators. A validator that
    // formatted with the default locale would write 1,234.56 and fail the rows.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTzValidator::validate_data()
{
    // Each row below must stream its values in this order and with exactly these types; the test
    // then fetches them by column name.
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");

    // The states travel as plain int, matching the type of the state column, and validate() casts
    // its result to int for the comparison.
    const int ok = QValidator::Acceptable;
    const int zwischen = QValidator::Intermediate;
    const int falsch = QValidator::Invalid;

    // No quantity row expects Invalid. A text that is no quantity gets Intermediate, which a line
    // edit keeps on screen but does not report as acceptable input.
    QTest::newRow("menge decimal") << "menge" << 1 << 0 << "2,5" << ok << "2,5";
    // What is no quantity of the field stays as typed, for the check that
    // refuses it with a message: a key thrown away would leave another number.
    QTest::newRow("menge no decimals 1,5 left for the check") << "menge" << 0 << 0 << "1,5" << zwischen << "1,5";
    // A trailing comma and 1,0 are not acceptable either, although their value is whole: without
    // decimals it is the comma itself that counts.
    QTest::newRow("menge no decimals trailing comma") << "menge" << 0 << 0 << "1," << zwischen << "1,";
    QTest::newRow("menge no decimals 1,0") << "menge" << 0 << 0 << "1,0" << zwischen << "1,0";
    QTest::newRow("menge no decimals whole") << "menge" << 0 << 0 << "12" << ok << "12";
    QTest::newRow("menge negative left for the check") << "menge" << 1 << 0 << "-3" << zwischen << "-3";
    QTest::newRow("menge negative allowed") << "menge" << 1 << 1 << "-3" << ok << "-3";
    QTest::newRow("menge second decimal point left for the check") << "menge" << 1 << 0 << "2,5," << zwischen
                                                                    << "2,5,";
    // A unit word stays, for the place that takes the quantity to check it.
    QTest::newRow("menge unit with superscript") << "menge" << 1 << 0 << "1,5 m²" << ok << "1,5 m²";
    QTest::newRow("menge negative zero left for the check") << "menge" << 1 << 0 << "-0" << zwischen << "-0";
    QTest::newRow("menge lone minus") << "menge" << 1 << 0 << "-" << zwischen << "-";
    // The blanks around the minus stay, so a text that is left for the check is not even trimmed.
    QTest::newRow("menge lone minus allowed") << "menge" << 1 << 1 << " - " << zwischen << " - ";
    QTest::newRow("menge unit kept") << "menge" << 1 << 0 << "5 kg" << ok << "5 kg";
    QTest::newRow("menge group separators") << "menge" << 1 << 0 << "1.234,5" << ok << "1.234,5";
    // An accepted text is rewritten with group separators: 1234,56 becomes 1.234,56. The next row
    // has one decimal too many and keeps its form, without a point.
    QTest::newRow("menge two decimals") << "menge" << 1 << 0 << "1234,56" << ok << "1.234,56";
    QTest::newRow("menge third decimal left for the check") << "menge" << 1 << 0 << "1234,567" << zwischen
                                                            << "1234,567";
    // Too large for the field, yet still a readable number, so it is regrouped although the state
    // is only Intermediate. The limit lies below the 32-bit range, since 99999999 is far less than
    // 2147483647.
    QTest::newRow("menge beyond a line regrouped") << "menge" << 1 << 0 << "99999999" << zwischen << "99.999.999";
    QTest::newRow("menge letters inside left for the check") << "menge" << 1 << 0 << "12a3" << zwischen << "12a3";
    QTest::newRow("menge no digits") << "menge" << 1 << 0 << "abc" << zwischen << "abc";
    QTest::newRow("menge article number") << "menge" << 0 << 0 << "98SD-323" << zwischen << "98SD-323";
    // An empty quantity is not acceptable, in contrast to an empty price further down.
    QTest::newRow("menge empty") << "menge" << 1 << 0 << "" << zwischen << "";
    QTest::newRow("menge beyond 32 bits") << "menge" << 1 << 0 << "3000000000" << zwischen << "3.000.000.000";

    // A lone minus shows how the negatives flag works while typing: without it the first key is
    // refused, with it the text is Intermediate so that digits can follow.
    QTest::newRow("preis lone minus") << "preis" << 0 << 0 << "-" << falsch << "-";
    QTest::newRow("preis lone minus allowed") << "preis" << 1 << 0 << "-" << zwischen << "-";
    QTest::newRow("preis large") << "preis" << 0 << 0 << "50000000" << ok << "50.000.000";
    QTest::newRow("preis currency mark") << "preis" << 0 << 0 << "12,50 €" << ok << "12,50";
    // Surplus decimals are cut and not rounded; rounding 12,559 would give 12,56.
    QTest::newRow("preis third decimal cut") << "preis" << 0 << 0 << "12,559" << ok << "12,55";
    QTest::newRow("preis minus refused") << "preis" << 0 << 0 << "-12,5" << falsch << "-12,5";
    QTest::newRow("preis minus with blank refused") << "preis" << 0 << 0 << " -5" << falsch << " -5";
    QTest::newRow("preis second decimal point") << "preis" << 0 << 0 << "2,5," << falsch << "2,5,";
    QTest::newRow("preis minus kept") << "preis" << 1 << 0 << "-12,5" << ok << "-12,5";
    QTest::newRow("preis empty") << "preis" << 0 << 0 << "" << ok << "";
    // With formulas off the star is dropped and the digits close up to 103. With the flag set, the
    // next row keeps the same input unchanged.
    QTest::newRow("preis formula off") << "preis" << 0 << 0 << "10*3" << ok << "103";
    QTest::newRow("preis formula") << "preis" << 0 << 1 << "10*3" << ok << "10*3";
    QTest::newRow("preis formula max") << "preis" << 0 << 1 << "MAX(1,5;2) + 3%" << ok << "MAX(1,5;2) + 3%";
    // Formula mode does not let any letter through: MAX is taken, a single x makes the text
    // Invalid.
    QTest::newRow("preis formula letters") << "preis" << 0 << 1 << "10*x" << falsch << "10*x";
    // The two sides of the signed 32-bit limit: 2147483648 is one too many and refused, 2147483647
    // is the largest price accepted and gets its points.
    QTest::newRow("preis beyond 32 bits") << "preis" << 0 << 0 << "2147483648" << falsch << "2147483648";
    QTest::newRow("preis 32 bits") << "preis" << 0 << 0 << "2147483647" << ok << "2.147.483.647";

    QTest::newRow("prozent lone minus") << "prozent" << 0 << 0 << "-" << falsch << "-";
    QTest::newRow("prozent lone minus allowed") << "prozent" << 1 << 0 << "-" << zwischen << "-";
    QTest::newRow("prozent 100") << "prozent" << 0 << 0 << "100" << ok << "100";
    QTest::newRow("prozent 150 refused") << "prozent" << 0 << 0 << "150" << falsch << "150";
    QTest::newRow("prozent 150 allowed") << "prozent" << 0 << 1 << "150" << ok << "150";
    // The limit of 100 is compared with the decimals included, so one hundredth above it is
    // already too much. 100 itself passes.
    QTest::newRow("prozent just above 100") << "prozent" << 0 << 0 << "100,01" << falsch << "100,01";
    QTest::newRow("prozent sign") << "prozent" << 0 << 0 << "12,5 %" << ok << "12,5";
    QTest::newRow("prozent sign no blank") << "prozent" << 0 << 0 << "12,5%" << ok << "12,5";
    QTest::newRow("prozent negative allowed") << "prozent" << 1 << 0 << "-2,5" << ok << "-2,5";
    QTest::newRow("prozent minus refused") << "prozent" << 0 << 0 << "-2,5" << falsch << "-2,5";
    QTest::newRow("prozent second decimal point") << "prozent" << 1 << 0 << "2,5,1" << falsch << "2,5,1";
    // A letter is dropped and leaves an empty text, which counts as acceptable for a percentage.
    QTest::newRow("prozent letters") << "prozent" << 0 << 0 << "x" << ok << "";

    QTest::newRow("gewicht kg") << "gewicht" << 0 << 0 << "5 kg" << ok << "5 kg";
    QTest::newRow("gewicht g") << "gewicht" << 0 << 0 << "5 g" << ok << "5 g";
    // The unit is set off by one blank even if it was typed without, so the text grows by a
    // character and the cursor has to move with it.
    QTest::newRow("gewicht g typed") << "gewicht" << 0 << 0 << "5g" << ok << "5 g";
    QTest::newRow("gewicht kg typed") << "gewicht" << 0 << 0 << "2,5kg" << ok << "2,5 kg";
    // A k can still become kg, so it is Intermediate. The t in the next row starts neither known
    // unit and is removed, which leaves an acceptable 5.
    QTest::newRow("gewicht unit incomplete") << "gewicht" << 0 << 0 << "5k" << zwischen << "5 k";
    QTest::newRow("gewicht unknown unit") << "gewicht" << 0 << 0 << "5 t" << ok << "5";
    QTest::newRow("gewicht grouped") << "gewicht" << 0 << 0 << "1.500 g" << ok << "1.500 g";
    // The text given here is not compared, because validate() skips that step for Invalid rows.
    QTest::newRow("gewicht negative refused") << "gewicht" << 0 << 0 << "-5" << falsch << "5";
    QTest::newRow("gewicht negative allowed") << "gewicht" << 1 << 0 << "-5 kg" << ok << "-5 kg";
    QTest::newRow("gewicht second decimal point") << "gewicht" << 0 << 0 << "1,5,5 kg" << falsch << "1,5,5 kg";
    QTest::newRow("gewicht lone minus") << "gewicht" << 0 << 0 << "-" << falsch << "-";
    QTest::newRow("gewicht lone minus allowed") << "gewicht" << 1 << 0 << "-" << zwischen << "-";
    // With whole grams, comma and unit are both dropped from the text and nothing is converted.
    // For the same reason 5k is acceptable here and not an unfinished unit.
    QTest::newRow("gewicht whole grams") << "gewicht" << 0 << 1 << "1,5 kg" << ok << "15";
    QTest::newRow("gewicht whole grams no unit check") << "gewicht" << 0 << 1 << "5k" << ok << "5";
    // The range is tested on the digits without the comma: 2147483,648 reads as 2147483648, one
    // above the largest signed 32-bit value.
    QTest::newRow("gewicht whole grams beyond 32 bits") << "gewicht" << 0 << 1 << "2147483,648" << falsch
                                                         << "2147483,648";
}

void TestTzValidator::validate()
{
    QFETCH(QString, art);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, text);

    const auto validator = makeValidator(art, a, b);
    // validate() takes text and cursor by reference and may change both. The cursor starts behind
    // the last character, as after typing.
    int pos = input.size();
    QCOMPARE(int(validator->validate(input, pos)), state);
    // A refused text is thrown away by the line edit; its rewriting does not matter.
    if (state != QValidator::Invalid)
        QCOMPARE(input, text);
    // Checked for refused texts as well: whatever the rewriting did, the cursor must lie within
    // the text as it is now.
    QVERIFY(pos >= 0 && pos <= input.size());
}

// The rows hold the distance between cursor and end of text. For 1000 with the cursor at 1, three
// characters follow; in 1.000, five long, that gives 5 - 3 = 2.
void TestTzValidator::cursorKeepsDistanceFromEnd_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("newPos");

    QTest::newRow("at the end") << "menge" << "10000" << 5 << "10.000" << 6;
    QTest::newRow("after the first digit") << "menge" << "1000" << 1 << "1.000" << 2;
    // One point goes and another comes in further left. The length stays 6, so a cursor at the end
    // stays at 6.
    QTest::newRow("separator removed before cursor") << "menge" << "1.0000" << 6 << "10.000" << 6;
    QTest::newRow("unit kept behind cursor") << "menge" << "5 kg" << 1 << "5 kg" << 1;
    QTest::newRow("price in the middle") << "preis" << "12345,5" << 3 << "12.345,5" << 4;
    // Two characters are added, the point and the blank before the unit, so the cursor moves from
    // 5 to 7.
    QTest::newRow("weight unit being typed") << "gewicht" << "1500k" << 5 << "1.500 k" << 7;
}

void TestTzValidator::cursorKeepsDistanceFromEnd()
{
    QFETCH(QString, art);
    QFETCH(QString, input);
    QFETCH(int, pos);
    QFETCH(QString, text);
    QFETCH(int, newPos);

    // Fixed flags for all rows: decimals for the quantity, negatives for price and weight, no
    // formula and no whole grams.
    const auto validator = makeValidator(art, 1, 0);
    // Asks only for a text that is not refused, since 1500k is Intermediate and must keep its
    // cursor too.
    QVERIFY(validator->validate(input, pos) != QValidator::Invalid);
    QCOMPARE(input, text);
    QCOMPARE(pos, newPos);
}

// A line edit calls fixup() when Return is pressed or the focus leaves while the text is not
// acceptable. These rows call it directly, also with texts that validate() would accept.
void TestTzValidator::fixup_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");

    QTest::newRow("menge unit kept") << "menge" << 1 << 0 << "5 kg" << "5 kg";
    QTest::newRow("menge decimals") << "menge" << 1 << 0 << "1234,56" << "1.234,56";
    // Tidying these would make another number of them.
    QTest::newRow("menge third decimal kept") << "menge" << 1 << 0 << "1234,567" << "1234,567";
    QTest::newRow("menge minus kept without negatives") << "menge" << 1 << 0 << "-5" << "-5";
    QTest::newRow("menge comma kept without decimals") << "menge" << 0 << 0 << "2,5" << "2,5";
    // Left without points, whereas validate() regroups the same number.
    QTest::newRow("menge beyond 32 bits not 0") << "menge" << 1 << 0 << "3000000000" << "3000000000";
    QTest::newRow("menge minus kept") << "menge" << 1 << 1 << "-1234" << "-1.234";
    // Here the sign is dropped, while validate() refuses the same price for it. The currency mark
    // goes as well.
    QTest::newRow("preis minus dropped") << "preis" << 0 << 0 << "-12,5 €" << "12,5";
    QTest::newRow("preis second decimal point kept") << "preis" << 0 << 0 << "1,9,5" << "1,9,5";
    QTest::newRow("menge second decimal point kept") << "menge" << 1 << 0 << "2,5," << "2,5,";
    QTest::newRow("menge letters inside kept") << "menge" << 1 << 0 << "12a3" << "12a3";
    QTest::newRow("prozent") << "prozent" << 0 << 0 << "12,555 %" << "12,55";
    // An unfinished unit is only tolerated while typing; tidying takes it away and keeps the
    // number.
    QTest::newRow("gewicht incomplete unit dropped") << "gewicht" << 0 << 0 << "5k" << "5";
    QTest::newRow("gewicht kg kept") << "gewicht" << 0 << 0 << "1500kg" << "1.500 kg";
    QTest::newRow("gewicht g kept") << "gewicht" << 0 << 0 << "250 g" << "250 g";
    QTest::newRow("gewicht unit alone") << "gewicht" << 0 << 0 << "kg" << "";
    QTest::newRow("gewicht minus kept") << "gewicht" << 1 << 0 << "-5 g" << "-5 g";
    QTest::newRow("gewicht minus dropped") << "gewicht" << 0 << 0 << "-5 g" << "5 g";
    QTest::newRow("gewicht whole grams") << "gewicht" << 0 << 1 << "1,5 kg" << "15";
    QTest::newRow("gewicht whole grams minus") << "gewicht" << 1 << 1 << "-1,5 kg" << "-15";
}

void TestTzValidator::fixup()
{
    QFETCH(QString, art);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, input);
    QFETCH(QString, text);

    // fixup() changes the string in place and returns nothing. The validator is a temporary that
    // lives until the end of this statement.
    makeValidator(art, a, b)->fixup(input);
    QCOMPARE(input, text);
}

void TestTzValidator::clampCursor_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("expected");
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("inside") << 2 << 2;
    QTest::newRow("at the end") << 4 << 4;
    QTest::newRow("beyond") << 9 << 4;
}

void TestTzValidator::clampCursor()
{
    QFETCH(int, cursor);
    QFETCH(int, expected);
    // The text has four characters, so the valid positions run from 0 to 4; 4 is the place behind
    // the last one. Hence 9 becomes 4 and -3 becomes 0.
    TzValidator::clampCursor(cursor, QStringLiteral("1,50"));
    QCOMPARE(cursor, expected);
}

// Each key is validated on its own, so the result depends on the way there. Typing 1234,567 passes
// through 1.234,56 and keeps that point when the 7 arrives, while validate() on the whole text
// leaves it ungrouped.
void TestTzValidator::typingIntoLineEdit_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("quantity grouped while typing") << "menge" << 1 << 0 << "1234,56" << "1.234,56" << true;
    // Every key typed stays: the check where the quantity is taken refuses
    // what is no quantity of the field, with a message.
    QTest::newRow("quantity third decimal left for the check") << "menge" << 1 << 0 << "1234,567" << "1.234,567"
                                                               << false;
    QTest::newRow("quantity without decimals keeps the comma") << "menge" << 0 << 0 << "1,5" << "1,5" << false;
    QTest::newRow("quantity minus kept without negatives") << "menge" << 1 << 0 << "-3" << "-3" << false;
    QTest::newRow("quantity letters first kept") << "menge" << 0 << 0 << "OC98" << "OC98" << false;
    QTest::newRow("quantity minus allowed") << "menge" << 1 << 1 << "-3" << "-3" << true;
    QTest::newRow("quantity second comma left for the check") << "menge" << 1 << 0 << "2,5," << "2,5," << false;
    // A letter that starts no unit is kept, so that the check can refuse the text.
    QTest::newRow("quantity letters inside left for the check") << "menge" << 1 << 1 << "12a3" << "12a3" << false;
    QTest::newRow("quantity unit word kept") << "menge" << 1 << 0 << "5kg" << "5kg" << true;
    QTest::newRow("quantity grouped by a blank") << "menge" << 0 << 0 << "1 000" << "1.000" << true;
    // After 2,5 the second comma is refused and lost, then the 1 is accepted as a second decimal:
    // 2,51.
    QTest::newRow("price second comma refused") << "preis" << 0 << 0 << "2,5,1" << "2,51" << true;
    QTest::newRow("quantity tenth digit kept") << "menge" << 1 << 0 << "3000000000" << "3.000.000.000" << false;
    QTest::newRow("price") << "preis" << 0 << 0 << "1999,9" << "1.999,9" << true;
    QTest::newRow("price formula") << "preis" << 0 << 1 << "10*3+1" << "10*3+1" << true;
    // The fourth key would make 1000, which is above 100, so only that key is lost and 100
    // remains.
    QTest::newRow("percentage over 100 refused") << "prozent" << 0 << 0 << "1000" << "100" << true;
    // Depends on 5k being Intermediate. If the k were refused, the g would follow the 5 directly
    // and the field would read 5 g.
    QTest::newRow("weight kg letter by letter") << "gewicht" << 0 << 0 << "5kg" << "5 kg" << true;
    QTest::newRow("weight g") << "gewicht" << 0 << 0 << "250g" << "250 g" << true;
    QTest::newRow("weight unit unfinished") << "gewicht" << 0 << 0 << "5k" << "5 k" << false;
}

void TestTzValidator::typingIntoLineEdit()
{
    QFETCH(QString, art);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(bool, acceptable);

    QLineEdit edit;
    const auto validator = makeValidator(art, a, b);
    // The line edit does not take ownership. The validator is declared after the edit and so is
    // destroyed before it.
    edit.setValidator(validator.get());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.hasAcceptableInput(), acceptable);
    // Each separator or blank that is put in must push the cursor along. For 1234,56 seven keys
    // are typed, yet the cursor ends at 8.
    QCOMPARE(edit.cursorPosition(), text.size());
}

void TestTzValidator::pastingIntoLineEdit_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("eingefuegt");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    // The field held "12" before; a refused paste leaves it so.
    QTest::newRow("price minus refused") << "preis" << 0 << 0 << "-5" << "12" << true;
    QTest::newRow("price minus allowed") << "preis" << 1 << 0 << "-5" << "-5" << true;
    QTest::newRow("percentage minus refused") << "prozent" << 0 << 1 << "-5" << "12" << true;
    QTest::newRow("percentage minus allowed") << "prozent" << 1 << 1 << "-5" << "-5" << true;
    QTest::newRow("quantity minus left for the check") << "menge" << 1 << 0 << "-5" << "-5" << false;
    // A paste is judged as one text, so the whole of it is refused and 12 returns. Typed key by
    // key, only the offending comma would be lost.
    QTest::newRow("price second decimal point") << "preis" << 1 << 0 << "1,99,5" << "12" << true;
    QTest::newRow("weight minus refused") << "gewicht" << 0 << 0 << "-5 kg" << "12" << true;
    QTest::newRow("quantity with decimals") << "menge" << 1 << 0 << "2,5" << "2,5" << true;
    // Kept as pasted, not acceptable: taking the quantity over refuses it with a message.
    QTest::newRow("quantity second decimal point") << "menge" << 1 << 1 << "2,5," << "2,5," << false;
    QTest::newRow("quantity letters inside") << "menge" << 1 << 0 << "12a3" << "12a3" << false;
    QTest::newRow("quantity grouped by blanks") << "menge" << 0 << 0 << "1 000 000" << "1.000.000" << true;
}

void TestTzValidator::pastingIntoLineEdit()
{
    QFETCH(QString, art);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, eingefuegt);
    QFETCH(QString, text);
    QFETCH(bool, acceptable);

    QLineEdit edit;
    const auto validator = makeValidator(art, a, b);
    edit.setValidator(validator.get());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Gives the field an acceptable text to fall back on, which is what the rows with a refused
    // paste expect to see again.
    QTest::keyClicks(&edit, QStringLiteral("12"));
    QApplication::clipboard()->setText(eingefuegt);
    // Selecting everything makes the paste replace the 12 and not add to it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.hasAcceptableInput(), acceptable);
    // Return tidies what is not acceptable; it must not make a number of it.
    QTest::keyClick(&edit, Qt::Key_Return);
    // For rows that are not acceptable, Return has run fixup() by now. A quantity such as 2,5,
    // must come out of it unchanged and not as 2,5.
    QCOMPARE(edit.text(), text);
}

void TestTzValidator::emptiedQuantityFieldCanBeRetyped()
{
    QLineEdit edit;
    MengenValidator validator(nullptr, 1, 0);
    edit.setValidator(&validator);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral("12"));
    // The second Backspace empties the field. This works only because an empty quantity is
    // Intermediate; if it were Invalid, the line edit would bring the last digit back.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString());
    QVERIFY(!edit.hasAcceptableInput());
    QTest::keyClicks(&edit, QStringLiteral("7"));
    QCOMPARE(edit.text(), QStringLiteral("7"));
    QVERIFY(edit.hasAcceptableInput());
}

// Supplies main() with the application object that the line edits need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTzValidator)
#include "tst_tzvalidator.moc"
