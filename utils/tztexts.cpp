/*
 * Shapes, compares and splits texts with functions that keep no state beyond constants and tables
 * built on first use. Joining runs through joinStringList, which shortens with appendEllipsis. The
 * similarity search sends both texts through vergleichsText, and so through replaceDiakritika,
 * before levenshtein counts the edits. Long words are made breakable in layers: umbrechbar sets
 * tags and entities aside, umbrechbarerText finds the pieces of a line, and brichWort opens those
 * that are too long, with getInEscapes telling both where no break may go. Number lists are read
 * entry by entry in leseZahl.
 */
#include "utils/tztexts.h"

#include "utils/tznumbers.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QVector>

#include <algorithm>

namespace Tz {

namespace {

// Only a to z and A to Z count, so umlauts, digits and signs never make a word mixed: "pH" is
// mixed, "Öl" is not.
bool hatGemischteAsciiBuchstaben(const QString &wort)
{
    bool klein = false;
    bool gross = false;
    for (const QChar c : wort) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            klein = true;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            gross = true;
    }
    return klein && gross;
}

bool hatZiffer(const QString &wort)
{
    return std::any_of(wort.begin(), wort.end(), [](QChar c) { return c.isDigit(); });
}

// The count with the group separators of the application locale.
QString zahlMitTrennern(int zahl)
{
    return insertTausenderTrenner(zahl, getTausenderTrenner());
}

// Both sides of a comparison pass through here, so case, spacing and the spelling of umlauts cost
// no edits: "Öl & Fett" and "oel und  fett" both become "oel und fett".
QString vergleichsText(const QString &text)
{
    QString t = replaceDiakritika(text.simplified().toLower());
    t.replace(QLatin1Char('&'), QStringLiteral("und"));
    return t;
}

// Keeps two rows of the edit table instead of the whole: vorher holds the distances from the first
// i - 1 characters of a to each beginning of b, aktuell those from the first i.
int levenshtein(const QString &a, const QString &b)
{
    QVector<int> vorher(b.size() + 1);
    QVector<int> aktuell(b.size() + 1);
    // From an empty text, the first j characters of b take j insertions. If a is empty, this row
    // already holds the answer.
    for (int j = 0; j <= b.size(); ++j)
        vorher[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        aktuell[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int kosten = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            // The cheapest of dropping a character of a, inserting one of b, and keeping or
            // replacing one. "rad" and "rat" differ only in the last replacement, so their
            // distance is 1.
            aktuell[j] = std::min({vorher[j] + 1, aktuell[j - 1] + 1, vorher[j - 1] + kosten});
        }
        // The finished row becomes the previous one, which is why the result is read from vorher
        // after the loop.
        std::swap(vorher, aktuell);
    }
    return vorher[b.size()];
}

// Blanks around the number do no harm; a number beyond the range of int gives 0 just as other
// unreadable text does.
int leseZahl(const QString &text)
{
    bool ok = false;
    const int zahl = text.trimmed().toInt(&ok, 10);
    return ok ? zahl : 0;
}

} // namespace

QString tzText(const char *text)
{
    return QCoreApplication::translate("Tz", text);
}

QString joinStringList(const QStringList &liste, bool mitLeerzeichen, bool mitUnd, int maxLaenge,
                       bool vereinfachen)
{
    QStringList eintraege;
    eintraege.reserve(liste.size());
    for (const QString &eintrag : liste)
        eintraege << (vereinfachen ? eintrag.simplified() : eintrag);

    QString schluss;
    // takeLast shortens the list, so this has to happen before the join below: "a", "b", "c"
    // become "a, b und c". A single item gets no "und".
    if (mitUnd && eintraege.size() > 1) {
        schluss = QLatin1Char(' ') + QCoreApplication::translate("Tz", "und") + QLatin1Char(' ')
                  + eintraege.takeLast();
    }
    QString text = eintraege.join(mitLeerzeichen ? QStringLiteral(", ") : QStringLiteral(",")) + schluss;

    if (maxLaenge > 0 && text.size() > maxLaenge) {
        if (mitLeerzeichen) {
            QString gesammelt;
            const QStringList worte = text.split(QLatin1Char(' '));
            for (const QString &wort : worte) {
                // The blank after each word counts as well. With a maximum of 12, "Alpha, Beta,
                // Gamma" keeps "Alpha, " (7 characters), since "Beta," would make it 13, and ends
                // as "Alpha,...".
                if (gesammelt.size() + wort.size() + 1 > maxLaenge)
                    break;
                gesammelt += wort + QLatin1Char(' ');
            }
            // A first word longer than the maximum leaves nothing to show; the
            // whole text is then better than a bare ellipsis.
            if (!gesammelt.isEmpty())
                text = gesammelt;
        } else {
            text.truncate(maxLaenge);
        }
        // The dots come after the cut, so a cut text can end up to three characters longer than
        // maxLaenge.
        text = appendEllipsis(text);
    }
    return text;
}

QString joinIntList(const QList<int> &liste, bool mitLeerzeichen, bool mitUnd, int maxLaenge, bool vereinfachen)
{
    return joinStringList(intListToStringList(liste), mitLeerzeichen, mitUnd, maxLaenge, vereinfachen);
}

QStringList intListToStringList(const QList<int> &liste)
{
    QStringList texte;
    texte.reserve(liste.size());
    for (int zahl : liste)
        texte << QString::number(zahl);
    return texte;
}

const QString &getEllipsis()
{
    static const QString ellipse(QStringLiteral("..."));
    return ellipse;
}

QString appendEllipsis(const QString &text)
{
    QString t = text.trimmed();
    // Dots already there count: "usw." gets two more, a text ending in "..." none, and an empty
    // text becomes "...".
    while (!t.endsWith(getEllipsis()))
        t += QLatin1Char('.');
    return t;
}

namespace {

// Longer runs without a place to break cannot be sure to fit a line.
constexpr int laengstesWort = 30;
// Both characters are invisible: U+200B permits a line break where it stands, U+2060 forbids one.
const QChar nullBreite(0x200B);
const QChar wortVerbinder(0x2060);

bool isHexZiffer(QChar zeichen)
{
    return zeichen.isDigit() || (zeichen.toLower() >= QLatin1Char('a') && zeichen.toLower() <= QLatin1Char('f'));
}

// Counts what a reader sees as one character, so a letter with combining accents is 1. Joiners and
// spaces are left out, because a piece of a line carries its trailing blank with it.
int zaehleZeichen(const QString &wort)
{
    int anzahl = 0;
    QTextBoundaryFinder zeichen(QTextBoundaryFinder::Grapheme, wort);
    for (int bis = zeichen.toNextBoundary(); bis > 0; bis = zeichen.toNextBoundary()) {
        if (wort.at(bis - 1) != wortVerbinder && !wort.at(bis - 1).isSpace())
            ++anzahl;
    }
    return anzahl;
}

// Where no break goes: before each character that continues a backslash
// escape ("\\", "\n", "\xNN").
QVector<bool> getInEscapes(const QString &text)
{
    // One entry for each position in the text and one for its end; true means that a break before
    // that index would split an escape.
    QVector<bool> fest(text.size() + 1, false);
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\'))
            continue;
        // Four characters belong together only if two hex digits follow the x; otherwise the
        // backslash binds just the next character.
        const bool byte = text.at(i + 1) == QLatin1Char('x') && i + 3 < text.size() && isHexZiffer(text.at(i + 2))
            && isHexZiffer(text.at(i + 3));
        const int laenge = byte ? 4 : 2;
        for (int k = 1; k < laenge; ++k)
            fest[i + k] = true;
        // Jumps to the last character of the escape, so that the second of two backslashes does
        // not start an escape of its own: an n after the pair is plain text.
        i += laenge - 1;
    }
    return fest;
}

// A zero-width space between the characters of the word, but inside no
// escape and beside no space.
QString brichWort(const QString &wort)
{
    // The joiners must go before any position is worked out, so that the entries of fest and the
    // boundaries refer to the same text.
    QString ohne = wort;
    ohne.remove(wortVerbinder);
    const QVector<bool> fest = getInEscapes(ohne);
    QString ergebnis;
    QTextBoundaryFinder zeichen(QTextBoundaryFinder::Grapheme, ohne);
    int von = 0;
    // Ends before the last boundary, so no zero-width space follows the final character; the
    // return adds that remainder.
    for (int bis = zeichen.toNextBoundary(); bis > 0 && bis < ohne.size(); bis = zeichen.toNextBoundary()) {
        ergebnis += ohne.midRef(von, bis - von);
        if (!fest.at(bis) && !ohne.at(bis).isSpace() && !ohne.at(bis - 1).isSpace())
            ergebnis += nullBreite;
        von = bis;
    }
    return ergebnis + ohne.midRef(von);
}

// Works in two passes: the first binds escapes with joiners, the second measures the pieces
// between the remaining break places and opens the long ones.
QString umbrechbarerText(const QString &text)
{
    // The text engine would break between the two backslashes of "\\\\": a
    // word joiner keeps each escape whole.
    const QVector<bool> fest = getInEscapes(text);
    QString gebunden;
    QTextBoundaryFinder stellen(QTextBoundaryFinder::Line, text);
    int vorher = 0;
    for (int bis = stellen.toNextBoundary(); bis > 0; bis = stellen.toNextBoundary()) {
        gebunden += text.midRef(vorher, bis - vorher);
        if (bis < text.size() && fest.at(bis))
            gebunden += wortVerbinder;
        vorher = bis;
    }
    QString ergebnis;
    // A bound escape offers no break place any more, so the pieces must be looked for again and
    // can be longer than in the first pass. A piece of 30 characters stays as it is, one of 31 is
    // opened.
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Line, gebunden);
    int von = 0;
    for (int bis = grenzen.toNextBoundary(); bis > 0; bis = grenzen.toNextBoundary()) {
        const QString stueck = gebunden.mid(von, bis - von);
        ergebnis += zaehleZeichen(stueck) > laengstesWort ? brichWort(stueck) : stueck;
        von = bis;
    }
    return ergebnis;
}

} // namespace

QString umbrechbar(const QString &text, bool html)
{
    if (!html)
        return umbrechbarerText(text);
    // The text between the tags, each entity standing in as one character
    // of the private use area while the words are looked at.
    static const QRegularExpression teile(QStringLiteral("<[^>]*>|[^<]+"));
    static const QRegularExpression entitaet(QStringLiteral("&[#A-Za-z0-9]+;"));
    QString ergebnis;
    for (auto it = teile.globalMatch(text); it.hasNext();) {
        const QString teil = it.next().captured();
        if (teil.startsWith(QLatin1Char('<'))) {
            ergebnis += teil;
            continue;
        }
        QStringList entitaeten;
        QString ersetzt;
        int von = 0;
        for (auto e = entitaet.globalMatch(teil); e.hasNext();) {
            const QRegularExpressionMatch treffer = e.next();
            ersetzt += teil.midRef(von, treffer.capturedStart() - von);
            // The index of the entity picks its placeholder, which leads back to the right entity
            // below. An entity thus counts as one character towards the 30, and no break can fall
            // inside it.
            ersetzt += QChar(0xE000 + entitaeten.size());
            entitaeten << treffer.captured();
            von = treffer.capturedEnd();
        }
        ersetzt += teil.midRef(von);
        QString gebrochen = umbrechbarerText(ersetzt);
        for (int i = entitaeten.size() - 1; i >= 0; --i)
            gebrochen.replace(QChar(0xE000 + i), entitaeten.at(i));
        ergebnis += gebrochen;
    }
    return ergebnis;
}

QString firstLetterUpper(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QStringList capitalizeWords(const QStringList &worte, const QStringList &ausnahmen)
{
    QStringList ergebnis;
    ergebnis.reserve(worte.size());
    for (const QString &wort : worte) {
        // "ÖLFILTER" becomes "Ölfilter", while "LKW" is too short to change and "Drucker" is
        // already mixed.
        if (wort.size() < 4 || hatZiffer(wort) || hatGemischteAsciiBuchstaben(wort)
            || ausnahmen.contains(wort, Qt::CaseInsensitive)) {
            ergebnis << wort;
        } else {
            ergebnis << firstLetterUpper(wort.toLower());
        }
    }
    return ergebnis;
}

QString capitalizeName(const QString &text, const QStringList &ausnahmen)
{
    QStringList worte = capitalizeWords(text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts), ausnahmen);
    for (QString &wort : worte) {
        // The first pass took the hyphenated word as one, turning "BREMS-SCHEIBE" into
        // "Brems-scheibe". Its parts now go through the same rules: "Brems" is mixed and stays,
        // "scheibe" becomes "Scheibe".
        if (wort.contains(QLatin1Char('-')))
            wort = capitalizeWords(wort.split(QLatin1Char('-')), ausnahmen).join(QLatin1Char('-'));
    }
    return worte.join(QLatin1Char(' '));
}

// Looks up one character at a time, so an accent stored as a separate combining character stays in
// the text. Characters outside the table pass unchanged.
QString replaceDiakritika(const QString &text)
{
    static const QHash<QChar, QString> ersatz = [] {
        QHash<QChar, QString> h;
        const auto add = [&h](const char *zeichen, const char *durch) {
            const QString alle = QString::fromUtf8(zeichen);
            for (const QChar c : alle)
                h.insert(c, QString::fromUtf8(durch));
        };
        add("àáâãå", "a");
        add("ÀÁÂÃÅ", "A");
        add("æä", "ae");
        // A capital umlaut gives two capitals, also at the start of a word: "Ärmel" becomes
        // "AErmel".
        add("ÄÆ", "AE");
        add("ç", "c");
        add("Ç", "C");
        add("ð", "d");
        add("Ð", "D");
        add("èéêë", "e");
        add("ÈÉÊË", "E");
        add("ìíîï", "i");
        add("ÌÍÎÏ", "I");
        add("ñ", "n");
        add("Ñ", "N");
        add("òóôõø", "o");
        add("öœ", "oe");
        add("ÒÓÔÕØ", "O");
        add("ÖŒ", "OE");
        add("ß", "ss");
        add("\u1E9E", "SS");
        add("š", "s");
        add("Š", "S");
        // The micro sign is read as a u, so "µm" becomes "um".
        add("\u00B5ùúû", "u");
        add("ü", "ue");
        add("ÙÚÛ", "U");
        add("Ü", "UE");
        add("ýÿ", "y");
        add("ÝŸ¥", "Y");
        add("ž", "z");
        add("Ž", "Z");
        return h;
    }();

    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const QChar c : text) {
        const auto it = ersatz.constFind(c);
        if (it == ersatz.constEnd())
            ergebnis += c;
        else
            ergebnis += it.value();
    }
    return ergebnis;
}

// The case is changed before filtering, so letters of either case survive. Umlauts are dropped,
// not transliterated: "Öl 5w-30" in mode 0 gives "L5W30", or "L5W-30" with "-" as an extra
// character.
QString getSuchString(int modus, const QString &text, const QString &zusatzZeichen)
{
    if (modus != 0 && modus != 1)
        return QString();
    static const QString grossZeichen = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString kleinZeichen = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    const bool gross = modus == 0;
    const QString &basis = gross ? grossZeichen : kleinZeichen;
    const QString zusatz = gross ? zusatzZeichen.toUpper() : zusatzZeichen.toLower();

    const QString umgewandelt = gross ? text.toUpper() : text.toLower();
    QString ergebnis;
    ergebnis.reserve(umgewandelt.size());
    for (const QChar c : umgewandelt) {
        if (basis.contains(c) || zusatz.contains(c))
            ergebnis += c;
    }
    return ergebnis;
}

int getLevenshteinDistanz(const QString &a, const QString &b)
{
    return levenshtein(vergleichsText(a), vergleichsText(b));
}

int findAehnlichsten(const QString &text, const QStringList &kandidaten)
{
    if (text.isEmpty())
        return -1;
    const QStringList worte = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    QVector<QPair<double, int>> behalten;
    for (int i = 0; i < kandidaten.size(); ++i) {
        const QString &kandidat = kandidaten.at(i);
        // Edits per character of the text searched for. Up to 0.2 counts as close, so a text of 10
        // characters may be 2 edits away.
        double wert = double(getLevenshteinDistanz(text, kandidat)) / double(text.size());
        if (wert > 0.2) {
            const QStringList kandidatWorte = kandidat.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &w : worte) {
                if (w.size() <= 3)
                    continue;
                for (const QString &v : kandidatWorte) {
                    if (v.size() <= 3)
                        continue;
                    // A single similar word can also make a candidate close. The added 1 ranks it
                    // behind a full match: an equal word of 5 letters scores 1/5 = 0.2 and just
                    // passes, one of 4 letters scores 0.25 and does not.
                    wert = std::min(wert, double(getLevenshteinDistanz(w, v) + 1) / double(v.size()));
                }
            }
        }
        if (wert <= 0.2)
            behalten.append(qMakePair(wert, i));
    }
    if (behalten.isEmpty())
        return -1;
    // Pairs compare by score and then by index, so among equally close candidates the earliest in
    // the list wins.
    return std::min_element(behalten.cbegin(), behalten.cend())->second;
}

// Nothing takes the place of a removed character: "a/b:c" becomes "abc", and a text made only of
// such characters ends up empty.
QString removeDateiNamenZeichen(const QString &text)
{
    static const QString verboten = QStringLiteral("<>\"/\\?*:|");
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const QChar c : text) {
        if (!verboten.contains(c))
            ergebnis += c;
    }
    return ergebnis;
}

// Each separator splits the parts left by the one before. With ";" and ",", the text "a;b, ;c"
// gives "a", "b", "" and "c": the part of one blank is not empty when split and becomes so only by
// trimming.
QStringList splitString(const QString &text, const QStringList &trenner, bool trimmen)
{
    QStringList teile{text};
    for (const QString &t : trenner) {
        QStringList neu;
        for (const QString &teil : qAsConst(teile))
            neu += teil.split(t, Qt::SkipEmptyParts, Qt::CaseSensitive);
        teile = neu;
    }
    if (trimmen) {
        for (QString &teil : teile)
            teil = teil.trimmed();
    }
    return teile;
}

QString getAnzahlText(int anzahl, const QString &singular, const QString &plural, const QString &keineText)
{
    if (anzahl == 0 && !keineText.isEmpty())
        return keineText;

    QString wort;
    // Words stand for 0 and for 2 to 12; 1, negative counts and counts from 13 on are written in
    // digits.
    if (anzahl == 0)
        wort = QStringLiteral("keine");
    else if (anzahl >= 2 && anzahl <= 12)
        wort = zahlInWorten(anzahl);
    else
        wort = zahlMitTrennern(anzahl);

    QString text = anzahl == 1 || anzahl == -1 ? singular : plural;
    text.replace(QLatin1String("%d"), zahlMitTrennern(anzahl));
    // The replacement heeds case, which keeps "%s" and "%S" apart.
    text.replace(QLatin1String("%s"), wort);
    text.replace(QLatin1String("%S"), firstLetterUpper(wort));
    return text;
}

void sortNummerNamen(QList<QPair<int, QString>> &liste, bool absteigend)
{
    const auto kleiner = [](const QPair<int, QString> &a, const QPair<int, QString> &b) {
        if (a.second != b.second)
            return a.second < b.second;
        return a.first < b.first;
    };
    // Descending order swaps the arguments instead of negating the result, since std::sort needs
    // equal pairs to compare as false both ways.
    if (absteigend)
        std::sort(liste.begin(), liste.end(), [&kleiner](const auto &a, const auto &b) { return kleiner(b, a); });
    else
        std::sort(liste.begin(), liste.end(), kleiner);
}

QList<int> stringListToIntList(const QStringList &liste)
{
    QList<int> zahlen;
    zahlen.reserve(liste.size());
    for (const QString &eintrag : liste)
        zahlen << leseZahl(eintrag);
    return zahlen;
}

// Empty parts vanish, but unreadable ones keep their place as 0: "3;;x;7" split at ";" gives 3, 0,
// 7.
QList<int> splitToIntList(const QString &text, const QString &trenner)
{
    return stringListToIntList(text.split(trenner, Qt::SkipEmptyParts, Qt::CaseSensitive));
}

// Repeated numbers fall together, and the order of the text is lost.
QSet<int> splitToIntSet(const QString &text, const QString &trenner)
{
    const QList<int> zahlen = splitToIntList(text, trenner);
    return QSet<int>(zahlen.cbegin(), zahlen.cend());
}

// Scans for the first space that simplifying would change and hands over to Qt only then. "a b"
// comes back sharing its data; "a  b", " a" or a tab between words take the slower way.
QString simplified(const QString &text)
{
    const int laenge = text.size();
    for (int i = 0; i < laenge; ++i) {
        const QChar c = text.at(i);
        if (!c.isSpace())
            continue;
        // Only single blanks between words may stay as they are.
        if (c != QLatin1Char(' ') || i == 0 || i + 1 == laenge || text.at(i + 1).isSpace())
            return text.simplified();
    }
    return text;
}

} // namespace Tz
