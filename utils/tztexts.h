#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// Helpers that shape user-visible German texts (lists as sentences, count
// phrases, capitalised names, shortened texts) and that compare texts (search
// keys, transliteration, similarity by edit distance), plus the number lists
// the settings keep as text.
namespace Tz {

// A text of Qt's catalogue context "Tz", the foundation's own messages.
QString tzText(const char *text);

// Joins items with "," (", " when spaced), the last one with " und " when
// asked for; a maximum length above 0 shortens the text and ends it with "...".
QString joinStringList(const QStringList &liste, bool mitLeerzeichen = true, bool mitUnd = false,
                       int maxLaenge = 0, bool vereinfachen = false);
QString joinIntList(const QList<int> &liste, bool mitLeerzeichen = true, bool mitUnd = false,
                    int maxLaenge = 0, bool vereinfachen = false);
QStringList intListToStringList(const QList<int> &liste);

const QString &getEllipsis();
// Trims and appends dots until the text ends with "...".
QString appendEllipsis(const QString &text);

// The text with places to break its long words (a file name, a path
// without separators, a code): a run of more than 30 characters in which
// the text engine finds no place to break a line (also one joined by word
// joiners, U+2060, which are dropped from it) gets a zero-width space
// between its characters. A wrapped label or box then breaks such a word
// where it must, instead of running beyond its edge. A backslash escape as
// names show bytes and control characters ("\\", "\n", "\t", "\xNN") stays
// whole (a word joiner keeps the text engine from breaking "\\"), and so
// does a character with its accents. With html only the text between tags
// changes, and an entity ("&amp;") stays whole.
QString umbrechbar(const QString &text, bool html = false);

QString firstLetterUpper(const QString &text);
// "FILTER" -> "Filter"; short words, words with digits or mixed case and the
// exceptions stay as they are.
QStringList capitalizeWords(const QStringList &worte, const QStringList &ausnahmen = QStringList());
// Capitalises every word and every part of a hyphenated word.
QString capitalizeName(const QString &text, const QStringList &ausnahmen = QStringList());

// Accented letters to plain ASCII ("ä" -> "ae", "é" -> "e", "ß" -> "ss").
QString replaceDiakritika(const QString &text);

// Mode 0: only A-Z and 0-9 in upper case, mode 1: a-z and 0-9 in lower case,
// each with the extra characters; other modes give an empty text.
QString getSuchString(int modus, const QString &text, const QString &zusatzZeichen = QString());

// Edit distance after simplifying, lower-casing, transliterating and
// writing "&" as "und".
int getLevenshteinDistanz(const QString &a, const QString &b);
// Index of the candidate most like the text, -1 when none is close enough.
int findAehnlichsten(const QString &text, const QStringList &kandidaten);

// Removes the characters a Windows file name cannot hold.
QString removeDateiNamenZeichen(const QString &text);

// Splits at every separator in turn; empty parts are dropped before trimming.
QStringList splitString(const QString &text, const QStringList &trenner, bool trimmen = true);

// "keine Artikel", "1 Artikel", "drei Artikel", "13 Artikel": in the singular
// and plural texts "%d" is the count, "%s" the count word and "%S" the count
// word capitalised; a non-empty none text is used as it is for 0.
QString getAnzahlText(int anzahl, const QString &singular, const QString &plural,
                      const QString &keineText = QString());

// Number lists kept as text; an entry that is not a number reads as 0.
QList<int> stringListToIntList(const QStringList &liste);
QList<int> splitToIntList(const QString &text, const QString &trenner);
QSet<int> splitToIntSet(const QString &text, const QString &trenner);

// Sorts (number, name) pairs by name (QString order, so case-sensitive) and
// equal names by number, descending when asked; lists of suppliers and other
// numbered names are shown in this order.
void sortNummerNamen(QList<QPair<int, QString>> &liste, bool absteigend = false);

inline bool hasText(const QString &text)
{
    return !text.isEmpty();
}

// The same as text.simplified(), without the copy Qt makes of a text that is
// already simple: the stored texts of articles and stock are asked for in
// their simplified form for every line of a basket, and nearly all of them
// are simple already.
QString simplified(const QString &text);

} // namespace Tz
