/*
 * Table-driven checks of the text helpers in namespace Tz: joining, shortening, breaking,
 * capitalising, transliterating, comparing, splitting and sorting. Each _data() method fills a
 * table, and the method of the same name without the suffix runs once per row, fetching the
 * columns by name, so a column's name and type must match in both. The tests share no state but
 * the locale that initTestCase() sets up first. Many rows sit exactly on a limit, where a small
 * change of a helper shows.
 */
#include "utils/tznumbers.h"
#include "utils/tztexts.h"

#include <QtTest>

class TestTzTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void joinStringList_data();
    void joinStringList();
    void joinIntList();
    void appendEllipsis_data();
    void appendEllipsis();
    void umbrechbar_data();
    void umbrechbar();
    void firstLetterUpper();
    void capitalizeWords();
    void capitalizeName_data();
    void capitalizeName();
    void replaceDiakritika_data();
    void replaceDiakritika();
    void getSuchString_data();
    void getSuchString();
    void getLevenshteinDistanz_data();
    void getLevenshteinDistanz();
    void findAehnlichsten_data();
    void findAehnlichsten();
    void removeDateiNamenZeichen();
    void splitString_data();
    void splitString();
    void getAnzahlText_data();
    void getAnzahlText();
    void intLists_data();
    void intLists();
    void stringListToIntList();
    void hasText();
    void simplified_data();
    void simplified();
    void sortNummerNamen_data();
    void sortNummerNamen();
};

void TestTzTexts::initTestCase()
{
    // With the process default set to C, a German result such as "1.000" in getAnzahlText() cannot
    // come from Qt's default locale by accident.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTzTexts::joinStringList_data()
{
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<bool>("mitLeerzeichen");
    QTest::addColumn<bool>("mitUnd");
    // 0 means no limit: the first row's ten characters come back whole.
    QTest::addColumn<int>("maxLaenge");
    QTest::addColumn<bool>("vereinfachen");
    QTest::addColumn<QString>("text");

    const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    const QStringList griechisch{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};

    QTest::newRow("spaced with und") << abc << true << true << 0 << false << QStringLiteral("A, B und C");
    QTest::newRow("one item with und") << QStringList{QStringLiteral("A")} << true << true << 0 << false
                                       << QStringLiteral("A");
    QTest::newRow("two with und") << ab << true << true << 0 << false << QStringLiteral("A und B");
    QTest::newRow("not spaced") << ab << false << false << 0 << false << QStringLiteral("A,B");
    QTest::newRow("empty list") << QStringList() << true << true << 0 << false << QString();
    // Each item is simplified before joining: " a  b " gives "a b" and the trailing tab of "c"
    // goes.
    QTest::newRow("simplified") << QStringList{QStringLiteral(" a  b "), QStringLiteral("c\t")} << true << false
                                << 0 << true << QStringLiteral("a b, c");
    QTest::newRow("not simplified") << QStringList{QStringLiteral(" a")} << true << false << 0 << false
                                    << QStringLiteral(" a");
    // 5 + 2 + 4 + 2 + 5 is 18 characters, so the limit itself is still allowed.
    QTest::newRow("fits exactly") << griechisch << true << false << 18 << false
                                  << QStringLiteral("alpha, beta, gamma");
    // The first 13 characters end in a blank, and the cut falls there: "alpha, beta,". The three
    // dots are added on top, so the result has 15 characters, more than the limit.
    QTest::newRow("shortened to 13") << griechisch << true << false << 13 << false
                                     << QStringLiteral("alpha, beta,...");
    // One character fewer and the last blank within the limit is the one after "alpha,", so
    // "beta," is dropped although it would end exactly at 12.
    QTest::newRow("shortened to 12") << griechisch << true << false << 12 << false
                                     << QStringLiteral("alpha,...");
    // Without any blank the cut is made hard at 8 characters, in the middle of "beta".
    QTest::newRow("cut without spaces") << griechisch << false << false << 8 << false
                                        << QStringLiteral("alpha,be...");
    // The cut leaves "ab.", and its dot becomes part of the ellipsis instead of making four.
    QTest::newRow("cut before a dot") << QStringList{QStringLiteral("ab."), QStringLiteral("cd")} << false
                                      << false << 3 << false << QStringLiteral("ab...");
    // No blank lies within the first 5 characters, so nothing is cut off, yet the dots still
    // follow the whole text.
    QTest::newRow("first word too long") << QStringList{QStringLiteral("Bremsscheibe"), QStringLiteral("x")}
                                         << true << false << 5 << false << QStringLiteral("Bremsscheibe, x...");
}

void TestTzTexts::joinStringList()
{
    QFETCH(QStringList, liste);
    QFETCH(bool, mitLeerzeichen);
    QFETCH(bool, mitUnd);
    QFETCH(int, maxLaenge);
    QFETCH(bool, vereinfachen);
    QFETCH(QString, text);
    QCOMPARE(Tz::joinStringList(liste, mitLeerzeichen, mitUnd, maxLaenge, vereinfachen), text);
}

void TestTzTexts::joinIntList()
{
    QCOMPARE(Tz::joinIntList({1, -2, 3000}, true, true), QStringLiteral("1, -2 und 3000"));
    QCOMPARE(Tz::joinIntList({1, 2}, false), QStringLiteral("1,2"));
    QCOMPARE(Tz::intListToStringList({7, 0, -1}), (QStringList{"7", "0", "-1"}));
}

void TestTzTexts::appendEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ergebnis");

    // Trailing blanks go first, and dots already there are counted in, so the result ends in
    // exactly three.
    QTest::newRow("plain") << QStringLiteral("Text ") << QStringLiteral("Text...");
    QTest::newRow("one dot") << QStringLiteral("Text.") << QStringLiteral("Text...");
    QTest::newRow("three dots") << QStringLiteral("Text...") << QStringLiteral("Text...");
    QTest::newRow("empty") << QString() << QStringLiteral("...");
}

// Long words get places to break, short ones and what the text engine
// breaks anyway stay as they are. In the table "|" stands for the
// zero-width space that marks such a place and "+" for a word joiner.
void TestTzTexts::umbrechbar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("erwartet");

    const QString satz = QStringLiteral("Die Datei notiz.txt liegt in /home/anna/Belege.");
    // The limit applies to a single word, not to the text: the longest here has 18 characters.
    QTest::newRow("short words") << satz << false << satz;
    // 66 characters, but the text engine can break after each slash, and no piece between two
    // slashes comes near 30.
    const QString pfad = QStringLiteral("/home/anna/Vellgrund/PelmoraKordo/Belege/Rechnungen/2025/Dezember/");
    QTest::newRow("a long path breaks after its folders anyway") << pfad << false << pfad;
    // Exactly 30 characters stay untouched; the 31 of the next row get a mark between every two
    // characters, 30 marks in all.
    QTest::newRow("30 characters without a place to break") << QStringLiteral("Sammelrechnung_Autohaus_Tal_No")
                                                             << false << QStringLiteral("Sammelrechnung_Autohaus_Tal_No");
    QTest::newRow("31 characters without a place to break")
        << QStringLiteral("Sammelrechnung_Autohaus_Tal_Nor") << false
        << QStringLiteral("S|a|m|m|e|l|r|e|c|h|n|u|n|g|_|A|u|t|o|h|a|u|s|_|T|a|l|_|N|o|r");
    QTest::newRow("in a sentence, beside the spaces")
        << QStringLiteral("In Sammelrechnung_Autohaus_Tal_Nor liegt") << false
        << QStringLiteral("In S|a|m|m|e|l|r|e|c|h|n|u|n|g|_|A|u|t|o|h|a|u|s|_|T|a|l|_|N|o|r liegt");
    // A name as the assistant shows it: a tab, the byte 0xE4 and a backslash.
    QTest::newRow("escapes stay whole")
        << QStringLiteral("Lieferschein\\tKasse\\xe4\\\\Nord_Filiale") << false
        << QStringLiteral("L|i|e|f|e|r|s|c|h|e|i|n|\\t|K|a|s|s|e|\\xe4|\\\\|N|o|r|d|_|F|i|l|i|a|l|e");
    // In C++ escapes this is two backslashes. The short word gets no break marks, but a word
    // joiner between the two keeps them on one line; in the long name above the pair goes without
    // a joiner.
    QTest::newRow("a doubled backslash is not broken")
        << QStringLiteral("Ablage Kasse\\\\Nord") << false << QStringLiteral("Ablage Kasse\\+\\Nord");
    // In a word that gets marks, the joiners of the input are removed, as they would forbid breaks
    // at those places; in the next row the short word keeps its joiner.
    QTest::newRow("a long name joined to break nowhere")
        << QStringLiteral("Sammel+rechnung_+Autohaus_+Tal_+Nord_+Filiale") << false
        << QStringLiteral("S|a|m|m|e|l|r|e|c|h|n|u|n|g|_|A|u|t|o|h|a|u|s|_|T|a|l|_|N|o|r|d|_|F|i|l|i|a|l|e");
    QTest::newRow("a short name joined stays joined")
        << QStringLiteral("Ablage+ 2023.csv") << false << QStringLiteral("Ablage+ 2023.csv");
    // A mark must not come between a letter and its combining accent U+0301, or the accent could
    // land on the next line alone.
    QTest::newRow("accents stay with their letter")
        << QStringLiteral("Le\u0301gende_Cafe\u0301_Sammelrechnung_2025") << false
        << QStringLiteral("L|e\u0301|g|e|n|d|e|_|C|a|f|e\u0301|_|S|a|m|m|e|l|r|e|c|h|n|u|n|g|_|2|0|2|5");
    // With html set, tags are copied unbroken and the entity for the ampersand is treated as one
    // character, with marks before and after it but none inside.
    QTest::newRow("rich text: tags and entities whole")
        << QStringLiteral("<p>Ablage: <b>Sammelrechnung_Autohaus&amp;Tal_Nord</b></p>") << true
        << QStringLiteral("<p>Ablage: <b>S|a|m|m|e|l|r|e|c|h|n|u|n|g|_|A|u|t|o|h|a|u|s|&amp;|T|a|l|_|N|o|r|d</b></p>");
}

void TestTzTexts::umbrechbar()
{
    QFETCH(QString, text);
    QFETCH(bool, html);
    QFETCH(QString, erwartet);
    // Placeholders stand in for invisible characters, so no row may contain a real plus sign or
    // bar. Only the plus sign is translated in the input, which never holds break marks.
    text.replace(QLatin1Char('+'), QChar(0x2060));
    erwartet.replace(QLatin1Char('|'), QChar(0x200B)).replace(QLatin1Char('+'), QChar(0x2060));
    QCOMPARE(Tz::umbrechbar(text, html), erwartet);
}

void TestTzTexts::appendEllipsis()
{
    QFETCH(QString, text);
    QFETCH(QString, ergebnis);
    QCOMPARE(Tz::appendEllipsis(text), ergebnis);
    QCOMPARE(Tz::getEllipsis(), QStringLiteral("..."));
}

void TestTzTexts::firstLetterUpper()
{
    QCOMPARE(Tz::firstLetterUpper(QString::fromUtf8("ölfilter OK")), QString::fromUtf8("Ölfilter OK"));
    QCOMPARE(Tz::firstLetterUpper(QString()), QString());
}

void TestTzTexts::capitalizeWords()
{
    // Short "ABC" and the mixed-case words stay, all-capital "FILTER" is lowered after its first
    // letter, and "KESVAN" escapes that through the list in the second argument, which is matched
    // without regard to case.
    const QStringList worte{QStringLiteral("ABC"),    QStringLiteral("A4-Blatt"), QStringLiteral("DeLuxe"),
                            QStringLiteral("FILTER"), QStringLiteral("KESVAN"),   QString::fromUtf8("ÖLWANNE")};
    const QStringList erwartet{QStringLiteral("ABC"),    QStringLiteral("A4-Blatt"), QStringLiteral("DeLuxe"),
                               QStringLiteral("Filter"), QStringLiteral("KESVAN"),   QString::fromUtf8("Ölwanne")};
    QCOMPARE(Tz::capitalizeWords(worte, {QStringLiteral("Kesvan")}), erwartet);
}

void TestTzTexts::capitalizeName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");

    QTest::newRow("hyphenated") << QStringLiteral(" AUTOTEILE-GROSSHANDEL   NORD ")
                                << QStringLiteral("Autoteile-Grosshandel Nord");
    // "van" keeps its small letter here while "kfz" in the next row gets a capital; a change to
    // the rule for short words has to satisfy both.
    QTest::newRow("short and mixed stay") << QStringLiteral("van DAMME GmbH") << QStringLiteral("van Damme GmbH");
    QTest::newRow("lower case") << QStringLiteral("kfz-teile schmidt") << QStringLiteral("Kfz-Teile Schmidt");
}

void TestTzTexts::capitalizeName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(Tz::capitalizeName(text), name);
}

void TestTzTexts::replaceDiakritika_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ergebnis");

    const auto row = [](const char *text, const char *ergebnis) {
        QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(ergebnis);
    };
    // Umlauts become two letters, both capital for a capital: "Übermaß" gives "UEbermass".
    row("Äpfel, Öl und Übermaß", "AEpfel, OEl und UEbermass");
    row("Crème brûlée", "Creme brulee");
    row("Æsir œuvre Œ", "AEsir oeuvre OE");
    row("Ñandú Çà ðÐ", "Nandu Ca dD");
    // Besides the accented letters, the yen sign turns into "Y".
    row("Škoda žÝŸ¥ ÿý", "Skoda zYYY yy");
    row("\u1E9E µm øØåÅ", "SS um oOaA");
    row("plain ASCII 123", "plain ASCII 123");
}

void TestTzTexts::replaceDiakritika()
{
    QFETCH(QString, text);
    QFETCH(QString, ergebnis);
    QCOMPARE(Tz::replaceDiakritika(text), ergebnis);
}

void TestTzTexts::getSuchString_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("zusatz");
    QTest::addColumn<QString>("ergebnis");

    const auto row = [](const char *name, int modus, const char *text, const char *zusatz, const char *ergebnis) {
        QTest::newRow(name) << modus << QString::fromUtf8(text) << QString::fromUtf8(zusatz)
                            << QString::fromUtf8(ergebnis);
    };
    // Only A to Z and digits remain, so the "Ö" is lost rather than transliterated to "OE".
    row("upper", 0, "Öl-Filter 12", "", "LFILTER12");
    // Extra characters are kept besides, whatever their case: "ö" lets the "Ö" through, and the
    // mode decides the case of the result.
    row("upper with extra", 0, "Öl-Filter 12", "ö", "ÖLFILTER12");
    row("lower", 1, "Öl-Filter 12", "", "lfilter12");
    row("lower with extras", 1, "Öl-Filter 12", "Ö-", "öl-filter12");
    row("unknown mode", 2, "Öl-Filter 12", "", "");
}

void TestTzTexts::getSuchString()
{
    QFETCH(int, modus);
    QFETCH(QString, text);
    QFETCH(QString, zusatz);
    QFETCH(QString, ergebnis);
    QCOMPARE(Tz::getSuchString(modus, text, zusatz), ergebnis);
}

void TestTzTexts::getLevenshteinDistanz_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("distanz");

    const auto row = [](const char *name, const char *a, const char *b, int distanz) {
        QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(b) << distanz;
    };
    row("equal", "Filter", "Filter", 0);
    row("case and blanks", " Filter  Set", "filter set", 0);
    // Both texts are transliterated first, so "Ö" and "oe" are equal instead of two steps apart.
    row("umlaut transliterated", "Ölfilter", "oelfilter", 0);
    row("ampersand", "Müller & Sohn", "mueller und sohn", 0);
    // Two replacements, k by s and e by i, and an added g make 3.
    row("kitten sitting", "kitten", "sitting", 3);
    row("one empty", "", "abc", 3);
    row("insertion", "Bremsscheibe", "Bremsscheiben", 1);
}

void TestTzTexts::getLevenshteinDistanz()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, distanz);
    QCOMPARE(Tz::getLevenshteinDistanz(a, b), distanz);
    QCOMPARE(Tz::getLevenshteinDistanz(b, a), distanz);
}

void TestTzTexts::findAehnlichsten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kandidaten");
    QTest::addColumn<int>("index");

    // "Bremsscheiben" is one letter away, so its index 1 is expected; -1 in the next row means
    // that no candidate is close enough.
    QTest::newRow("brake disc") << QStringLiteral("Bremsscheibe")
                                << QStringList{QStringLiteral("Bremsbelag"), QStringLiteral("Bremsscheiben"),
                                               QString::fromUtf8("Ölfilter")}
                                << 1;
    QTest::newRow("nothing close") << QStringLiteral("Bremsscheibe")
                                   << QStringList{QStringLiteral("Luftfilter"), QStringLiteral("Zündkerze")} << -1;
    // An empty text matches nothing, not even the equally empty first candidate.
    QTest::newRow("empty text") << QString() << QStringList{QString(), QStringLiteral("a")} << -1;
    QTest::newRow("no candidates") << QStringLiteral("Filter") << QStringList() << -1;
    // The accent is transliterated away, so the last two score alike.
    QTest::newRow("equal scores keep the first") << QStringLiteral("Filter")
                                                 << QStringList{QStringLiteral("Filtern"), QStringLiteral("Filtér"),
                                                                QStringLiteral("Filter")}
                                                 << 1;
    // The whole texts are far apart, but the word "Kupplungssatz" differs from "Kupplungsatz" by
    // one letter, and one such word is enough; "Sachs" needs no partner.
    QTest::newRow("a matching word") << QStringLiteral("Kupplungssatz Sachs")
                                     << QStringList{QStringLiteral("Zahnriemen"),
                                                    QStringLiteral("Valeo Kupplungsatz komplett")}
                                     << 1;
    // Word by word the distance counts one more, so two letters off in a word
    // of ten are not close enough.
    QTest::newRow("word penalty") << QStringLiteral("Kupplung Satz")
                                  << QStringList{QStringLiteral("Reparatursatz komplett Kupplungen")} << -1;
}

void TestTzTexts::findAehnlichsten()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kandidaten);
    QFETCH(int, index);
    QCOMPARE(Tz::findAehnlichsten(text, kandidaten), index);
}

void TestTzTexts::removeDateiNamenZeichen()
{
    // The nine characters that Windows forbids in file names are removed without a substitute;
    // blanks and dots stay.
    QCOMPARE(Tz::removeDateiNamenZeichen(QStringLiteral("a<b>c\"d/e\\f?g*h:i|j k.txt")),
             QStringLiteral("abcdefghij k.txt"));
}

void TestTzTexts::splitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("trenner");
    QTest::addColumn<bool>("trimmen");
    QTest::addColumn<QStringList>("teile");

    // Every separator in the list splits, and the empty part between the two commas is dropped.
    QTest::newRow("two separators trimmed") << QStringLiteral("a; b,,c") << QStringList{";", ","} << true
                                            << QStringList{"a", "b", "c"};
    QTest::newRow("not trimmed") << QStringLiteral("a; b,,c") << QStringList{";", ","} << false
                                 << QStringList{"a", " b", "c"};
    // Parts are dropped for being empty before they are trimmed, so a lone blank survives as an
    // empty text.
    QTest::newRow("blank parts stay") << QStringLiteral("a; ;b") << QStringList{";"} << true
                                      << QStringList{"a", "", "b"};
    QTest::newRow("case-sensitive") << QStringLiteral("aXbxc") << QStringList{"x"} << true
                                    << QStringList{"aXb", "c"};
    QTest::newRow("no separators") << QStringLiteral(" a ") << QStringList() << true << QStringList{"a"};
}

void TestTzTexts::splitString()
{
    QFETCH(QString, text);
    QFETCH(QStringList, trenner);
    QFETCH(bool, trimmen);
    QFETCH(QStringList, teile);
    QCOMPARE(Tz::splitString(text, trenner, trimmen), teile);
}

void TestTzTexts::getAnzahlText_data()
{
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("singular");
    QTest::addColumn<QString>("plural");
    QTest::addColumn<QString>("keine");
    QTest::addColumn<QString>("text");

    const QString s = QStringLiteral("%d Artikel");
    const QString p = QStringLiteral("%s Artikel");
    // With no text given for none, 0 uses the plural, and its %s becomes "keine".
    QTest::newRow("0") << 0 << s << p << QString() << QStringLiteral("keine Artikel");
    QTest::newRow("1") << 1 << s << p << QString() << QStringLiteral("1 Artikel");
    QTest::newRow("-1") << -1 << s << p << QString() << QStringLiteral("-1 Artikel");
    // %s writes 3 and 12 as words; 13, 1000 and -2 come out in digits, with German grouping from
    // the thousands on.
    QTest::newRow("3") << 3 << s << p << QString() << QStringLiteral("drei Artikel");
    QTest::newRow("12") << 12 << s << p << QString() << QString::fromUtf8("zwölf Artikel");
    QTest::newRow("13") << 13 << s << p << QString() << QStringLiteral("13 Artikel");
    QTest::newRow("1000 grouped") << 1000 << s << p << QString() << QStringLiteral("1.000 Artikel");
    QTest::newRow("-2 in digits") << -2 << s << p << QString() << QStringLiteral("-2 Artikel");
    // A text given for none is returned untouched, its %d included.
    QTest::newRow("none text kept as it is") << 0 << s << p << QStringLiteral("%d: nichts") << QStringLiteral("%d: nichts");
    // %S is the word with a capital letter; word and digits may appear in one text.
    QTest::newRow("capital word") << 5 << s << QStringLiteral("%S Positionen (%d)") << QString()
                                  << QString::fromUtf8("Fünf Positionen (5)");
    QTest::newRow("capital none word") << 0 << s << QStringLiteral("%S Treffer, %s Fehler") << QString()
                                       << QStringLiteral("Keine Treffer, keine Fehler");
}

void TestTzTexts::getAnzahlText()
{
    QFETCH(int, anzahl);
    QFETCH(QString, singular);
    QFETCH(QString, plural);
    QFETCH(QString, keine);
    QFETCH(QString, text);
    QCOMPARE(Tz::getAnzahlText(anzahl, singular, plural, keine), text);
}

void TestTzTexts::intLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trenner");
    QTest::addColumn<QList<int>>("liste");
    QTest::addColumn<QList<int>>("menge");

    // The gap between the commas is dropped, " 5" is read as 5, and "x" counts as 0 rather than
    // being left out.
    QTest::newRow("comma with gaps") << QStringLiteral("3, 5,,x") << QStringLiteral(",") << QList<int>{3, 5, 0}
                                     << QList<int>{0, 3, 5};
    QTest::newRow("duplicates") << QStringLiteral("7;7;8") << QStringLiteral(";") << QList<int>{7, 7, 8}
                                << QList<int>{7, 8};
    // A part that is just a blank is not empty, so it yields 0.
    QTest::newRow("blank part") << QStringLiteral("1| |-2") << QStringLiteral("|") << QList<int>{1, 0, -2}
                                << QList<int>{-2, 0, 1};
    QTest::newRow("empty") << QString() << QStringLiteral(",") << QList<int>() << QList<int>();
    QTest::newRow("case-sensitive separator") << QStringLiteral("1x2X3") << QStringLiteral("x")
                                              << QList<int>{1, 0} << QList<int>{0, 1};
    // Beyond the 2147483647 of a 32-bit int the result is 0, not the largest value.
    QTest::newRow("too large") << QStringLiteral("99999999999") << QStringLiteral(",") << QList<int>{0}
                               << QList<int>{0};
}

void TestTzTexts::intLists()
{
    QFETCH(QString, text);
    QFETCH(QString, trenner);
    QFETCH(QList<int>, liste);
    QFETCH(QList<int>, menge);

    QCOMPARE(Tz::splitToIntList(text, trenner), liste);
    QList<int> sortiert = Tz::splitToIntSet(text, trenner).values();
    std::sort(sortiert.begin(), sortiert.end());
    QCOMPARE(sortiert, menge);
}

void TestTzTexts::stringListToIntList()
{
    // Unlike in splitToIntList() an empty entry counts here too and gives 0, so every position
    // keeps its number. "1,5" is not cut to 1.
    QCOMPARE(Tz::stringListToIntList({" 4", "x", "", "-12 ", "1,5"}), (QList<int>{4, 0, 0, -12, 0}));
}

using NummerNamen = QList<QPair<int, QString>>;

void TestTzTexts::sortNummerNamen_data()
{
    QTest::addColumn<NummerNamen>("liste");
    QTest::addColumn<bool>("absteigend");
    QTest::addColumn<NummerNamen>("erwartet");

    const NummerNamen gemischt{{1, "B"}, {5, "A"}, {2, "A"}};
    QTest::newRow("name first, then number") << gemischt << false << NummerNamen{{2, "A"}, {5, "A"}, {1, "B"}};
    // Both keys are reversed, not just the name: 5 now comes before 2 within "A".
    QTest::newRow("descending") << gemischt << true << NummerNamen{{1, "B"}, {5, "A"}, {2, "A"}};
    // Names are compared by character code, where "Z" (90) comes before "b" (98).
    QTest::newRow("lower case after upper case")
        << NummerNamen{{1, "bremsen"}, {2, "Zubehör"}, {3, "Achsen"}} << false
        << NummerNamen{{3, "Achsen"}, {2, "Zubehör"}, {1, "bremsen"}};
    QTest::newRow("empty") << NummerNamen{} << false << NummerNamen{};
    QTest::newRow("equal pairs stay") << NummerNamen{{4, "X"}, {4, "X"}} << false << NummerNamen{{4, "X"}, {4, "X"}};
}

void TestTzTexts::sortNummerNamen()
{
    QFETCH(NummerNamen, liste);
    QFETCH(bool, absteigend);
    QFETCH(NummerNamen, erwartet);

    Tz::sortNummerNamen(liste, absteigend);
    QCOMPARE(liste, erwartet);
}

void TestTzTexts::hasText()
{
    QVERIFY(!Tz::hasText(QString()));
    QVERIFY(!Tz::hasText(QStringLiteral("")));
    // A lone blank counts as text: nothing is trimmed before the test.
    QVERIFY(Tz::hasText(QStringLiteral(" ")));
}

void TestTzTexts::simplified_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("schonEinfach");
    QTest::newRow("null") << QString() << true;
    QTest::newRow("empty") << QStringLiteral("") << true;
    QTest::newRow("one word") << QStringLiteral("Hauptlager") << true;
    QTest::newRow("words") << QStringLiteral("Filiale Wels 2") << true;
    QTest::newRow("blank only") << QStringLiteral(" ") << false;
    QTest::newRow("leading") << QStringLiteral(" Wels") << false;
    QTest::newRow("trailing") << QStringLiteral("Wels ") << false;
    QTest::newRow("two blanks") << QStringLiteral("Filiale  Wels") << false;
    QTest::newRow("tab") << QStringLiteral("Filiale\tWels") << false;
    QTest::newRow("line break at the end") << QStringLiteral("Wels\n") << false;
    // simplified() treats the no-break space as white space and replaces it by a plain blank, so
    // this text does change.
    QTest::newRow("no-break space") << QStringLiteral("2\u00a0m") << false;
}

// The result is always that of QString::simplified; a text that is simple
// already comes back as the same string, without a copy.
void TestTzTexts::simplified()
{
    QFETCH(QString, text);
    QFETCH(bool, schonEinfach);
    const QString ergebnis = Tz::simplified(text);
    QCOMPARE(ergebnis, text.simplified());
    // A null and an empty QString compare equal, so the line above cannot tell them apart.
    QCOMPARE(ergebnis.isNull(), text.simplified().isNull());
    // Equal addresses show that both strings share one buffer. constData() is needed for this,
    // since data() would detach and make a copy.
    QCOMPARE(ergebnis.constData() == text.constData(), schonEinfach);
}

QTEST_GUILESS_MAIN(TestTzTexts)
#include "tst_tztexts.moc"
