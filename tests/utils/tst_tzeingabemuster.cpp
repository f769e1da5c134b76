/*
 * Pins down a catalogue of numbered regular expressions: the exact text of each kind, its
 * compilation in both case modes, and its behaviour on sample texts. Two matching helpers, for
 * whole texts and for wildcards, are checked as well. Expressions come from
 * Tz::getRegularExpression, which is asked for the same kinds repeatedly, in both case modes and
 * from several threads, to test its cache. The in-house switch is state shared by all slots:
 * initTestCase turns it off, and a slot that turns it on has to turn it off again, because the
 * expected texts assume that setting.
 */
#include "utils/tzeingabemuster.h"

#include "utils/tzprogram.h"

#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

class TestTzEingabeMuster : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void patternTexts_data();
    void patternTexts();
    void everyKindCompiles();
    void patternsAtWork_data();
    void patternsAtWork();
    void inHouseKind28();
    void cacheKeepsCaseModesApart();
    void cacheFromSeveralThreads();
    void matchesExactlyCoversTheWholeText();
    void matchesWildcard_data();
    void matchesWildcard();
};

void TestTzEingabeMuster::initTestCase()
{
    // Kind 28 depends on the machine; the cases expect an ordinary one.
    Tz::setTzOfficeForTesting(false);
}

void TestTzEingabeMuster::patternTexts_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("muster");
    // Names each row after its kind, so a failure shows the number directly. newRow copies the
    // name, so the temporary string behind qPrintable may end with the statement.
    const auto row = [](int art, const QString &muster) { QTest::newRow(qPrintable(QString::number(art))) << art << muster; };
    // Kinds without a pattern give a null string, here and in the last two rows, which lie just
    // above 67 and below 0.
    row(0, QString());
    row(1, QStringLiteral("[0-9]*"));
    row(2, QStringLiteral("[ 0-9]*"));
    row(3, QStringLiteral("[1-9][0-9]*"));
    // A negated set without a quantifier matches one character outside the set. Such kinds are
    // meant for searching: a hit means the text holds something unwanted.
    row(4, QStringLiteral("[^A-Za-z]"));
    row(5, QStringLiteral("[aeiouAEIUO]"));
    row(6, QStringLiteral("[^0-9\\.]"));
    row(7, QStringLiteral("[^0-9]"));
    row(8, QStringLiteral("[^0-9\\-]"));
    row(9, QStringLiteral("[^0-9,.]"));
    row(10, QStringLiteral("[^A-Za-z0-9]"));
    row(11, QStringLiteral("[0-9]*[\\.\\,]?[0-9]*"));
    row(12, QStringLiteral("[a-zA-Z]*"));
    row(13, QStringLiteral("[A-Z]*"));
    row(14, QStringLiteral("[0-9a-zA-Z]*"));
    row(15, QStringLiteral("[0-9a-zA-Z\\-_]*"));
    row(16, QStringLiteral("[ 0-9a-zA-Z]*"));
    // Unlike the other negated sets this one has a star, so it also describes a whole text free of
    // letters, digits and blanks, including the empty text.
    row(17, QStringLiteral("[^a-zA-Z0-9 ]*"));
    // The order of the alternatives does no harm: for "AW123" the engine tries A first, finds no
    // digit in W, and goes back to take AW.
    row(18, QStringLiteral("(A|AW|AM)?[1-9][0-9]*"));
    row(19, QStringLiteral("(A|AN|PS|LS|KB|BR|RE|SR|PRE|AW|ANW|PSW|LSW|KBW|BRW|REW|SRW|PREW)?[1-9][0-9]*"));
    row(20, QStringLiteral("RK[1-9][0-9]*"));
    // The fixed parts need 2 + 2 + 4 + 7 = 15 characters, and up to 16 more may follow, so lengths
    // run from 15 to 31.
    row(21, QStringLiteral("[a-zA-Z]{2}[0-9]{2}[a-zA-Z0-9]{4}[0-9]{7}([a-zA-Z0-9]?){0,16}"));
    // Either 8 or 11 characters, because the last three are optional only as a block.
    row(22, QStringLiteral("([a-zA-Z0-9]{4}[a-zA-Z]{2}[a-zA-Z0-9]{2}([a-zA-Z0-9]{3})?)"));
    // The parts add up to a length of 8 to 35: four leading characters, exactly three more, then 1
    // to 28.
    row(23, QStringLiteral("[a-zA-Z]{2,2}[0-9]{2,2}([A-Za-z0-9]|[\\+|\\?|/|\\-|:|\\(|\\)|\\.|,|']){3,3}([A-Za-z0-9]|[\\+|\\?|/|\\-|:|\\(|\\)|\\.|,|']){1,28}"));
    row(24, QStringLiteral("[a-zA-Z 0-9/\\+\\?\\-:\\(\\)\\.,']{1,35}"));
    row(25, QStringLiteral("[^a-zA-Z0-9 /(),'+\\-\\.\\?\\:]"));
    row(26, QStringLiteral("[^a-zA-Z0-9 \\.,\\-/+=&*!\";<>$%äöüÄÖÜß?:(){}']"));
    row(27, QStringLiteral("[a-zA-Z0-9_]+"));
    row(28, QStringLiteral("[a-zA-Z][a-zA-Z0-9_]*"));
    row(29, QStringLiteral("[^0-9\\+]"));
    row(30, QStringLiteral("[^0-9A-Za-z\\+\\(\\) ]"));
    row(31, QStringLiteral("(\\+|00|0)?[0-9A-Za-z/\\-\\(\\) ]+"));
    row(32, QStringLiteral("\\+[0-9]+"));
    // Lists lower-case letters only, so capitals in an address pass just because the expression is
    // normally built case-insensitively.
    row(33, QStringLiteral("^([a-z0-9\\.\\_\\-\\!\\#\\{\\|\\}\\$\\%\\=\\?\\^\\`\\~\\&\\,\\*\\+\\/]+)\\@[a-zäöüß0-9]([a-zäöüß0-9\\.\\-]*)\\.([a-z]{2,15})$"));
    // The colon group isn't optional, although the digits after it are; a bare host name therefore
    // doesn't match.
    row(34, QStringLiteral("^([\\d\\w+][\\-\\d\\w]*\\.)*([\\w+])+(:\\d*)$"));
    row(35, QStringLiteral("[^\\d\\w\\-\\.]"));
    // The scheme and the port may be missing, but the last group needs a slash after the host.
    row(36, QStringLiteral("^([\\w+]*:/{2,3})?[\\w\\.\\-]+(:\\d*)?(/.*)$"));
    row(37, QStringLiteral("[a-zA-Z0-9\\- ]*"));
    row(38, QStringLiteral("[0-9]{5}"));
    row(39, QStringLiteral("[1-9][0-9]{3}"));
    // Same text as kind 39. The numbers are what callers pass, so equal patterns still keep
    // separate kinds, as 1 and 48 also do.
    row(40, QStringLiteral("[1-9][0-9]{3}"));
    row(41, QStringLiteral("[ a-zA-Z/0-9]+"));
    row(42, QStringLiteral("[A-Z][A-Z][a-zA-Z0-9]{2,12}"));
    row(43, QStringLiteral("[0-9A-Za-z\\-]*"));
    // Four and three characters are required and a block of six may follow, each block with at
    // most one blank before it. Without blanks that makes 7 or 13 characters.
    row(44, QStringLiteral("[0-9A-Z][0-9A-Z][0-9A-Z][0-9A-Z] ?[0-9A-Z][0-9A-Z][0-9A-Z]( ?[0-9A-Z]{6})?"));
    row(45, QStringLiteral("[0-9]{6}"));
    // Each part is optional, so the empty text and half-typed numbers such as "-" or "12," match
    // too.
    row(46, QStringLiteral("\\-{0,1}[0-9]{0,3}([\\.\\,][0-9]{0,2})?"));
    // Two hyphens are required, while the part before the first may be empty.
    row(47, QStringLiteral("[0-9A-Z]{0,12}(-[0-9A-Z]{1,30})-[0-9][0-9]"));
    row(48, QStringLiteral("[0-9]*"));
    row(49, QStringLiteral("[Xx]{0,1}[0-9]{2,3}"));
    row(50, QStringLiteral("[0-9]{4}"));
    row(51, QStringLiteral("[^0-9a-zA-ZäöüÄÖÜ&@\\(\\) ]"));
    row(52, QStringLiteral("<[^>]+>"));
    row(53, QStringLiteral("<p [^>]*>"));
    row(54, QStringLiteral("<p [^>]*/>"));
    // Kinds 55 to 62 divide the 26 letters into eight sets without overlap; patternsAtWork_data
    // relies on this when it tries a letter of the neighbouring set.
    row(55, QStringLiteral("[ABC]"));
    row(56, QStringLiteral("[DEF]"));
    row(57, QStringLiteral("[GHI]"));
    row(58, QStringLiteral("[JKL]"));
    row(59, QStringLiteral("[MNO]"));
    row(60, QStringLiteral("[PQRS]"));
    row(61, QStringLiteral("[TUV]"));
    row(62, QStringLiteral("[WXYZ]"));
    row(63, QStringLiteral("[a-zA-ZöÖäÄüÜß]"));
    row(64, QStringLiteral("[^a-zA-ZöÖüÜäÄß0-9]"));
    row(65, QStringLiteral("[ \\r\\n][ \\r\\n]*"));
    row(66, QStringLiteral("\\[\\[.+\\]\\]"));
    row(67, QStringLiteral("\\[[A-Za-z0-9]{5}\\]"));
    row(68, QString());
    row(-1, QString());
}

void TestTzEingabeMuster::patternTexts()
{
    QFETCH(int, art);
    QFETCH(QString, muster);
    const QString text = Tz::getRegularExpressionText(art);
    QCOMPARE(text, muster);
    // Needed besides the comparison above, since a null and an empty QString compare equal.
    QCOMPARE(text.isNull(), muster.isNull());
}

void TestTzEingabeMuster::everyKindCompiles()
{
    for (int art = 1; art <= 67; ++art) {
        for (bool gross : {false, true}) {
            const QRegularExpression re = Tz::getRegularExpression(art, gross);
            QVERIFY2(re.isValid(), qPrintable(QString::number(art)));
            // The expression carries the bare catalogue text without added anchors, so covering
            // the whole text is left to matchesExactly.
            QCOMPARE(re.pattern(), Tz::getRegularExpressionText(art));
            // The flag means case-sensitive: true sets no option at all, false sets the
            // case-insensitive one.
            QCOMPARE(re.patternOptions(), gross ? QRegularExpression::NoPatternOption
                                                : QRegularExpression::CaseInsensitiveOption);
        }
    }
}

void TestTzEingabeMuster::patternsAtWork_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ganz");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<bool>("treffer");

    // Whole-text matches as input fields use them (case-insensitive, as nearly
    // every caller asks), searches as the text cleaners use them.
    const auto name = [](const QString &text) {
        // Makes line breaks visible as \r and \n, which keeps the names of the rows for kind 65 on
        // one line.
        return QString(text).replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    };
    // Adds a whole-text row, case-insensitive unless asked otherwise. The " case" suffix keeps the
    // two rows for kind 13 with "abc" apart in the output.
    const auto ganz = [&name](int art, const QString &text, bool treffer, bool gross = false) {
        QTest::addRow("%d whole '%s'%s", art, qPrintable(name(text)), gross ? " case" : "") << art << text << true << gross << treffer;
    };
    // Adds a search row, where a hit anywhere counts. For the negated sets a result of true
    // therefore means that an unwanted character was found.
    const auto suche = [&name](int art, const QString &text, bool treffer) {
        QTest::addRow("%d search '%s'", art, qPrintable(name(text))) << art << text << false << false << treffer;
    };

    ganz(1, QStringLiteral("0815"), true);
    // A pattern built only from a starred set also accepts the empty text.
    ganz(1, QString(), true);
    ganz(1, QStringLiteral("12a"), false);
    ganz(2, QStringLiteral("12 34"), true);
    ganz(2, QStringLiteral("12-34"), false);
    ganz(3, QStringLiteral("4711"), true);
    ganz(3, QStringLiteral("0711"), false);
    suche(4, QStringLiteral("abc1"), true);
    suche(4, QStringLiteral("abcXYZ"), false);
    suche(5, QStringLiteral("xyz"), false);
    suche(5, QStringLiteral("bAr"), true);
    suche(6, QStringLiteral("12.5"), false);
    suche(6, QStringLiteral("12,5"), true);
    suche(7, QStringLiteral("123"), false);
    suche(7, QStringLiteral("12a3"), true);
    suche(8, QStringLiteral("-12"), false);
    suche(8, QStringLiteral("1.2"), true);
    suche(9, QStringLiteral("1.234,5"), false);
    suche(9, QStringLiteral("1 2"), true);
    suche(10, QStringLiteral("Abc123"), false);
    suche(10, QStringLiteral("Abc-123"), true);
    ganz(11, QStringLiteral("12,50"), true);
    ganz(11, QStringLiteral(".5"), true);
    ganz(11, QStringLiteral("1.2.3"), false);
    ganz(12, QStringLiteral("Bremse"), true);
    ganz(12, QStringLiteral("Bremse1"), false);
    ganz(13, QStringLiteral("ABC"), true, true);
    // Without the flag, [A-Z] takes small letters as well; the next row shows the flag refusing
    // the same text.
    ganz(13, QStringLiteral("abc"), true);
    ganz(13, QStringLiteral("abc"), false, true);
    ganz(14, QStringLiteral("A1b2"), true);
    ganz(14, QStringLiteral("A-1"), false);
    ganz(15, QStringLiteral("A-1_b"), true);
    ganz(15, QStringLiteral("A 1"), false);
    ganz(16, QStringLiteral("Bremse 12"), true);
    ganz(16, QStringLiteral("Bremse-12"), false);
    ganz(17, QStringLiteral("-+#"), true);
    ganz(17, QStringLiteral("-a"), false);
    ganz(18, QStringLiteral("AW123"), true);
    ganz(18, QStringLiteral("AM5"), true);
    ganz(18, QStringLiteral("AX5"), false);
    // The prefix is fine here, but the number must not begin with 0. The same rule refuses "RE0"
    // and "RE012" below.
    ganz(18, QStringLiteral("A0"), false);
    ganz(19, QStringLiteral("RE12"), true);
    ganz(19, QStringLiteral("PREW7"), true);
    ganz(19, QStringLiteral("5"), true);
    ganz(19, QStringLiteral("RE0"), false);
    ganz(19, QStringLiteral("RE012"), false);
    ganz(19, QStringLiteral("XY12"), false);
    ganz(20, QStringLiteral("RK17"), true);
    ganz(20, QStringLiteral("RK0"), false);
    ganz(21, QStringLiteral("DE89370400440532013000"), true);
    ganz(21, QStringLiteral("D189370400440532013000"), false);
    ganz(22, QStringLiteral("DEUTDEFF"), true);
    ganz(22, QStringLiteral("DEUTDEFF500"), true);
    // Ten characters lie between the two allowed lengths: after the first eight, "50" is one short
    // of the optional block of three.
    ganz(22, QStringLiteral("DEUTDEFF50"), false);
    ganz(23, QStringLiteral("DE98ZZZ09999999999"), true);
    ganz(23, QStringLiteral("DE9XZZZ0999"), false);
    ganz(24, QStringLiteral("Rechnung 4711/2024"), true);
    ganz(24, QStringLiteral("Rechnung_4711"), false);
    // Each character is allowed, but 36 of them exceed the limit of 35.
    ganz(24, QString(36, QLatin1Char('a')), false);
    suche(25, QStringLiteral("Rechnung 4711"), false);
    suche(25, QStringLiteral("Rechnung_4711"), true);
    // The euro sign alone causes the hit, since the umlaut, the sharp s, the punctuation and the
    // braces all belong to the set.
    suche(26, QStringLiteral("Größe: 17 (ca.) {€?}"), true);
    suche(26, QStringLiteral("Größe: 17 (ca.) \"x\" <a>"), false);
    suche(26, QStringLiteral("a#b"), true);
    ganz(27, QStringLiteral("abc_1"), true);
    ganz(27, QStringLiteral("1abc"), true);
    ganz(27, QStringLiteral("a-b"), false);
    ganz(28, QStringLiteral("abc_1"), true);
    ganz(28, QStringLiteral("1abc"), false);
    suche(29, QStringLiteral("+49301234"), false);
    suche(29, QStringLiteral("+49 30"), true);
    suche(30, QStringLiteral("+49 (30) 1234"), false);
    suche(30, QStringLiteral("030/1234"), true);
    ganz(31, QStringLiteral("+49 (30) 1234-5"), true);
    ganz(31, QStringLiteral("030/12345"), true);
    ganz(31, QStringLiteral("030#1"), false);
    ganz(32, QStringLiteral("+4930"), true);
    ganz(32, QStringLiteral("004930"), false);
    ganz(33, QStringLiteral("info@beispiel.de"), true);
    ganz(33, QStringLiteral("Max.Mustermann@mueller-teile.com"), true);
    // The umlaut passes because the domain part lists äöüß explicitly; the part before the @
    // doesn't.
    ganz(33, QStringLiteral("info@müller-teile.de"), true);
    ganz(33, QStringLiteral("info@beispiel"), false);
    ganz(33, QStringLiteral("info@@beispiel.de"), false);
    // Traced: "server." and "example." fill the repeated group, "com" the next one, and ":8080"
    // the required ending.
    ganz(34, QStringLiteral("server.example.com:8080"), true);
    ganz(34, QStringLiteral("server"), false);
    suche(35, QStringLiteral("host-1.example"), false);
    suche(35, QStringLiteral("host name"), true);
    ganz(36, QStringLiteral("https://www.example.com:443/shop"), true);
    ganz(36, QStringLiteral("www.example.com/"), true);
    ganz(36, QStringLiteral("www.example.com"), false);
    ganz(37, QStringLiteral("AB-12 x"), true);
    ganz(37, QStringLiteral("AB_12"), false);
    ganz(38, QStringLiteral("12345"), true);
    ganz(38, QStringLiteral("123456"), false);
    // The same six digits fail as a whole text and succeed as a search, because five of them in a
    // row are enough for a hit.
    suche(38, QStringLiteral("123456"), true);
    ganz(39, QStringLiteral("1010"), true);
    ganz(39, QStringLiteral("0101"), false);
    ganz(40, QStringLiteral("8000"), true);
    ganz(40, QStringLiteral("800"), false);
    ganz(41, QStringLiteral("Halle 3/Regal 12"), true);
    ganz(41, QString(), false);
    ganz(41, QStringLiteral("A-1"), false);
    ganz(42, QStringLiteral("DE123456789"), true);
    ganz(42, QStringLiteral("D1234"), false);
    ganz(43, QStringLiteral("AB-12"), true);
    ganz(43, QStringLiteral("AB 12"), false);
    ganz(44, QStringLiteral("ABCD123"), true);
    ganz(44, QStringLiteral("ABCD 123 456789"), true);
    ganz(44, QStringLiteral("ABC123"), false);
    ganz(45, QStringLiteral("123456"), true);
    ganz(45, QStringLiteral("12345"), false);
    ganz(46, QStringLiteral("-12,5"), true);
    ganz(46, QString(), true);
    // At most three digits may stand before the separator, so a fourth fails.
    ganz(46, QStringLiteral("1234"), false);
    ganz(47, QStringLiteral("ABC-123-45"), true);
    // The shortest shape: nothing before the first hyphen, one character after it, then a hyphen
    // and two digits.
    ganz(47, QStringLiteral("-1-00"), true);
    ganz(47, QStringLiteral("ABC123-45"), false);
    ganz(48, QStringLiteral("0815"), true);
    ganz(48, QStringLiteral("08 15"), false);
    ganz(49, QStringLiteral("X12"), true);
    ganz(49, QStringLiteral("x123"), true);
    ganz(49, QStringLiteral("1"), false);
    ganz(49, QStringLiteral("XX12"), false);
    ganz(50, QStringLiteral("2024"), true);
    ganz(50, QStringLiteral("202"), false);
    suche(51, QStringLiteral("Müller & Söhne (GmbH) @"), false);
    suche(51, QStringLiteral("Müller, Söhne"), true);
    suche(52, QStringLiteral("<b>fett</b>"), true);
    suche(52, QStringLiteral("a < b"), false);
    suche(53, QStringLiteral("<p style=\"x\">"), true);
    // The pattern demands a blank after the p, so a tag without attributes isn't found.
    suche(53, QStringLiteral("<p>"), false);
    suche(54, QStringLiteral("<p align=\"left\"/>"), true);
    suche(54, QStringLiteral("<p align=\"left\">"), false);
    const QStringList tasten{QStringLiteral("ABC"), QStringLiteral("DEF"), QStringLiteral("GHI"), QStringLiteral("JKL"),
                             QStringLiteral("MNO"), QStringLiteral("PQRS"), QStringLiteral("TUV"), QStringLiteral("WXYZ")};
    // Kind 55 + i belongs to entry i, so the order of this list has to follow the order of the
    // kinds.
    for (int i = 0; i < tasten.size(); ++i) {
        for (QChar c : tasten[i])
            ganz(55 + i, QString(c), true);
        ganz(55 + i, tasten[i].left(1).toLower(), true);
        // Takes a letter from the next set, which must fail. The modulo wraps the last entry round
        // to the first, so kind 62 is tried with "A".
        ganz(55 + i, tasten[(i + 1) % tasten.size()].left(1), false);
    }
    ganz(63, QStringLiteral("ß"), true);
    ganz(63, QStringLiteral("Ä"), true);
    suche(63, QStringLiteral("123"), false);
    suche(64, QStringLiteral("Ärger"), false);
    suche(64, QStringLiteral("a-b"), true);
    suche(65, QStringLiteral("a \r\n b"), true);
    ganz(65, QStringLiteral(" \r\n "), true);
    suche(65, QStringLiteral("ab"), false);
    suche(66, QStringLiteral("Preis [[EK]] x"), true);
    // Something has to stand between the double brackets, as .+ needs at least one character.
    suche(66, QStringLiteral("[[]]"), false);
    suche(67, QStringLiteral("Version [A1b2C]"), true);
    suche(67, QStringLiteral("[A1B2]"), false);
    // No pattern: an empty match anywhere, a whole match only of nothing.
    for (int art : {0, 68, 1000}) {
        ganz(art, QString(), true);
        ganz(art, QStringLiteral("x"), false);
        suche(art, QStringLiteral("x"), true);
    }
}

void TestTzEingabeMuster::patternsAtWork()
{
    QFETCH(int, art);
    QFETCH(QString, text);
    QFETCH(bool, ganz);
    QFETCH(bool, gross);
    QFETCH(bool, treffer);
    const QRegularExpression re = Tz::getRegularExpression(art, gross);
    // Whole-text rows go through the helper; search rows use match directly, which accepts a hit
    // at any position.
    if (ganz)
        QCOMPARE(Tz::matchesExactly(re, text), treffer);
    else
        QCOMPARE(re.match(text).hasMatch(), treffer);
}

void TestTzEingabeMuster::inHouseKind28()
{
    Tz::setTzOfficeForTesting(true);
    const QString imHaus = Tz::getRegularExpressionText(28);
    // Switched off before anything is compared: a failing QCOMPARE leaves the slot at once, and
    // the in-house setting would then reach later slots.
    Tz::setTzOfficeForTesting(false);
    // In-house, a leading digit or underscore is accepted, which makes the text the same as that
    // of kind 27.
    QCOMPARE(imHaus, QStringLiteral("[a-zA-Z0-9_]+"));
    QCOMPARE(Tz::getRegularExpressionText(28), QStringLiteral("[a-zA-Z][a-zA-Z0-9_]*"));
}

void TestTzEingabeMuster::cacheKeepsCaseModesApart()
{
    // Asks for one kind in both modes. A cache keyed by the kind alone would hand out the first
    // expression twice, and the inequality check would fail.
    const QRegularExpression klein = Tz::getRegularExpression(13, false);
    const QRegularExpression gross = Tz::getRegularExpression(13, true);
    QVERIFY(klein != gross);
    // By now both variants have been requested, so these calls check that neither replaced the
    // other.
    QCOMPARE(Tz::getRegularExpression(13, false), klein);
    QCOMPARE(Tz::getRegularExpression(13, true), gross);
    QVERIFY(Tz::matchesExactly(klein, QStringLiteral("abc")));
    QVERIFY(!Tz::matchesExactly(gross, QStringLiteral("abc")));
    // Digits know no case.
    QVERIFY(Tz::matchesExactly(Tz::getRegularExpression(38, true), QStringLiteral("12345")));
    QCOMPARE(Tz::getRegularExpression(0).pattern(), QString());
}

void TestTzEingabeMuster::cacheFromSeveralThreads()
{
    std::vector<std::unique_ptr<QThread>> threads;
    // Atomic, because eight threads may count at the same time. The verdict falls in the main
    // thread, as a failing QCOMPARE inside the lambda would end just that lambda.
    QAtomicInt fehler;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value, since the loop variable moves on. The counter is
        // captured by reference and outlives the threads, which are waited for below.
        threads.emplace_back(QThread::create([&fehler, t]() {
            for (int runde = 0; runde < 50; ++runde) {
                for (int art = 1; art <= 67; ++art) {
                    // Neighbouring threads ask for the same kind in opposite modes within a round,
                    // and each round swaps them. Kind 1 in round 0 is case-insensitive for thread
                    // 0 (sum 1) and case-sensitive for thread 1 (sum 2).
                    const bool gross = (art + t + runde) % 2 == 0;
                    const QRegularExpression re = Tz::getRegularExpression(art, gross);
                    if (!re.isValid() || re.pattern() != Tz::getRegularExpressionText(art))
                        fehler.ref();
                }
            }
        }));
        threads.back()->start();
    }
    // Waits up to 60 seconds per thread; wait returns false on a timeout. The counter is read only
    // after all threads have ended.
    for (auto &t : threads)
        QVERIFY(t->wait(60000));
    QCOMPARE(fehler.loadAcquire(), 0);
}

void TestTzEingabeMuster::matchesExactlyCoversTheWholeText()
{
    // With an alternation, plain anchors aren't enough: in ^ab|cd$ each binds to one branch only,
    // so "abx" and "xcd" would both pass.
    const QRegularExpression alternativen(QStringLiteral("ab|cd"));
    QVERIFY(Tz::matchesExactly(alternativen, QStringLiteral("ab")));
    QVERIFY(Tz::matchesExactly(alternativen, QStringLiteral("cd")));
    QVERIFY(!Tz::matchesExactly(alternativen, QStringLiteral("abx")));
    QVERIFY(!Tz::matchesExactly(alternativen, QStringLiteral("xcd")));
    // An expression that doesn't compile matches nothing, not even the empty text.
    QVERIFY(!Tz::matchesExactly(QRegularExpression(QStringLiteral("(")), QString()));
    // A $ in a regular expression also matches before a final line break, so the helper has to be
    // stricter than that to refuse this text.
    QVERIFY(!Tz::matchesExactly(Tz::getRegularExpression(38), QStringLiteral("12345\n")));
}

void TestTzEingabeMuster::matchesWildcard_data()
{
    QTest::addColumn<QString>("muster");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<bool>("treffer");
    QTest::newRow("*.CSV, any case") << QStringLiteral("*.CSV") << QStringLiteral("data.csv") << false << true;
    QTest::newRow("*.CSV, case-sensitive") << QStringLiteral("*.CSV") << QStringLiteral("data.csv") << true << false;
    QTest::newRow("question mark") << QStringLiteral("daten?.txt") << QStringLiteral("daten1.txt") << false << true;
    QTest::newRow("question mark is one character") << QStringLiteral("daten?.txt") << QStringLiteral("daten12.txt")
                                                    << false << false;
    // The set stands for exactly one character and the star for a run of any length, even none: a,
    // then nothing, then ".txt".
    QTest::newRow("set") << QStringLiteral("[ab]*.txt") << QStringLiteral("a.txt") << false << true;
    QTest::newRow("outside the set") << QStringLiteral("[ab]*.txt") << QStringLiteral("c.txt") << false << false;
    QTest::newRow("whole text") << QStringLiteral("*.csv") << QStringLiteral("data.csv.bak") << false << false;
    // In a regular expression the dot would match the x; in a wildcard it stands only for itself.
    QTest::newRow("dot is literal") << QStringLiteral("a.b") << QStringLiteral("axb") << false << false;
}

void TestTzEingabeMuster::matchesWildcard()
{
    QFETCH(QString, muster);
    QFETCH(QString, text);
    QFETCH(bool, gross);
    QFETCH(bool, treffer);
    QCOMPARE(Tz::matchesWildcard(muster, text, gross), treffer);
}

QTEST_GUILESS_MAIN(TestTzEingabeMuster)

#include "tst_tzeingabemuster.moc"
