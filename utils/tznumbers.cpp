/*
 * Converts numbers, truth values and counters between values and text, following one application
 * locale that starts as German. The locale, its cached separators and the list of parse locales
 * are shared by the whole process, so the public functions reach them under a single mutex.
 * Reading tries a quick ASCII route first and then each parse locale in turn. Writing goes through
 * round(), which turns a double into a whole count of decimal units, and the digits are then laid
 * out from that integer. Input clean-up, file sizes, German number words and atomic id counters
 * build on the same helpers or stand beside them.
 */
#include "utils/tznumbers.h"

#include <QAtomicInt>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <charconv>

#include <cmath>
#include <limits>

namespace Tz {

namespace {

// Guards the application locale and the list of parse locales, which every
// parse may extend by the current application locale.
QMutex &localeMutex()
{
    // The mutex is not recursive: code that holds it may use the three accessors below, which do
    // not lock, but must not call getLocale() or the getters of the separators, which would
    // deadlock.
    static QMutex mutex;
    return mutex;
}

QLocale &applicationLocale()
{
    static QLocale locale(QStringLiteral("de_DE"));
    return locale;
}

// The application locale's separators as texts, made when the locale is set
// instead of for every number written (a table of thousands of lines writes
// hundreds of thousands). Guarded by localeMutex like the locale.
struct ZahlTrenner
{
    QString dezimal;
    QString tausender;
};

// The initialiser runs once, at the first call. Later changes of the locale reach these texts only
// because getLocale(const QLocale &) assigns both together.
ZahlTrenner &zahlTrenner()
{
    static ZahlTrenner trenner{QString(applicationLocale().decimalPoint()),
                               QString(applicationLocale().groupSeparator())};
    return trenner;
}

QList<QLocale> &parseLocales()
{
    // The order decides ambiguous texts, as the first locale that accepts one wins: "1.234" is
    // 1234 by the German rule, while "1234.56" fails there and is read by the C locale.
    static QList<QLocale> locales{QLocale(QLocale::German), QLocale::c()};
    return locales;
}

// The decimal separator of the application locale when that locale is the
// first to parse and writes plain ASCII digits and "-"; else the null char.
QChar einfacherDezimalTrenner()
{
    QMutexLocker lock(&localeMutex());
    const QLocale &locale = applicationLocale();
    // Switching to a second locale and back can leave the second one in front. It would then get
    // the first try at a text, so the quick route has to stand aside.
    const QList<QLocale> &liste = parseLocales();
    // A list without the application locale gets it in front at the parse.
    if (!liste.isEmpty() && !(liste.first() == locale) && liste.contains(locale))
        return QChar();
    // The quick reader compares with ASCII '0' to '9' and '-' only, so a locale with other digits
    // or another minus sign must take the full way.
    if (locale.zeroDigit() != QLatin1Char('0') || locale.negativeSign() != QLatin1Char('-'))
        return QChar();
    const QChar dezimal = locale.decimalPoint();
    return dezimal.unicode() < 0x80 && !dezimal.isDigit() && dezimal != QLatin1Char('-') ? dezimal : QChar();
}

// The common case of an import value or formula number: an optional minus,
// 1 to 15 digits without leading zero (or a single 0), and optionally the
// application locale's decimal separator with 1 to 15 digits. The first
// parse locale is the application locale (it is put in front when missing),
// and it reads such a text as the correctly rounded decimal, as from_chars
// does; anything else goes the full way through the locales.
bool leseEinfacheZahl(const QString &t, double &wert)
{
    const int n = t.size();
    // The longest text accepted is 1 sign + 15 digits + 1 separator + 15 digits = 32 characters.
    // The limit also keeps the copy loops below inside the buffer, since they write before the
    // digit counts are checked.
    if (n == 0 || n > 32)
        return false;
    const QChar dezimal = einfacherDezimalTrenner();
    if (dezimal.isNull())
        return false;
    char puffer[40];
    int laenge = 0;
    int i = 0;
    if (t.at(0) == QLatin1Char('-')) {
        puffer[laenge++] = '-';
        ++i;
    }
    const int ganzAnfang = i;
    while (i < n && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9')
        puffer[laenge++] = char(t.at(i++).unicode());
    const int ganzLaenge = i - ganzAnfang;
    // "0,5" passes with its single zero, but "007" is left to the locales.
    if (ganzLaenge == 0 || ganzLaenge > 15 || (ganzLaenge > 1 && t.at(ganzAnfang) == QLatin1Char('0')))
        return false;
    if (i < n) {
        if (t.at(i) != dezimal)
            return false;
        // from_chars knows only the point as decimal mark, whatever the locale writes.
        puffer[laenge++] = '.';
        const int bruchAnfang = ++i;
        while (i < n && t.at(i).unicode() >= '0' && t.at(i).unicode() <= '9')
            puffer[laenge++] = char(t.at(i++).unicode());
        // Turns away a unit or other text after the digits, and a separator with no digit behind
        // it, as in "5,".
        if (i < n || i == bruchAnfang || i - bruchAnfang > 15)
            return false;
    }
    const std::from_chars_result r = std::from_chars(puffer, puffer + laenge, wert);
    return r.ec == std::errc() && r.ptr == puffer + laenge;
}

// Inserts the separator between groups of three digits counted from the right.
QString gruppiereZiffern(const QString &ziffern, const QString &trenner)
{
    if (trenner.isEmpty() || ziffern.size() <= 3)
        return ziffern;
    QString text;
    text.reserve(ziffern.size() + ziffern.size() / 3 * trenner.size());
    // The first group takes what is left over: 7 digits give 1, so "1234567" becomes "1", "234",
    // "567"; 6 digits give a full group of 3.
    const int erste = ziffern.size() % 3 == 0 ? 3 : ziffern.size() % 3;
    text += ziffern.leftRef(erste);
    for (int i = erste; i < ziffern.size(); i += 3) {
        text += trenner;
        text += ziffern.midRef(i, 3);
    }
    return text;
}

// The amount without its sign. The negation is done unsigned because the smallest qint64 has no
// positive counterpart; it yields 9223372036854775808 here.
quint64 betrag(qint64 wert)
{
    return wert < 0 ? quint64(0) - quint64(wert) : quint64(wert);
}

// Entries are in lower case, as the callers trim and lower the text before looking it up.
const QSet<QString> &jaWorte()
{
    static const QSet<QString> worte{QStringLiteral("ja"), QStringLiteral("yes"), QStringLiteral("j"),
                                     QStringLiteral("y"),  QStringLiteral("true"), QStringLiteral("t"),
                                     QStringLiteral("1")};
    return worte;
}

// The empty entry makes a blank text count as false. A word in neither set is neither true nor
// false.
const QSet<QString> &neinWorte()
{
    static const QSet<QString> worte{QStringLiteral("nein"), QStringLiteral("no"), QStringLiteral("n"),
                                     QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("0"),
                                     QString()};
    return worte;
}

QString worteOhneVorzeichen(qint64 zahl);

QString einer(int ziffer)
{
    static const char *const worte[] = {"null", "eins", "zwei",   "drei", "vier",
                                        "fünf", "sechs", "sieben", "acht", "neun"};
    return QString::fromUtf8(worte[ziffer]);
}

QString zehner(int ziffer)
{
    static const char *const worte[] = {"",         "zehn",    "zwanzig", "dreißig", "vierzig",
                                        "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};
    return QString::fromUtf8(worte[ziffer]);
}

// Takes 10 to 99. German names the ones before the tens, so 21 is "ein" + "und" + "zwanzig", and
// 13 is "drei" + "zehn" without "und". The four cases are the forms this pattern does not produce.
QString zweiStellen(int zahl)
{
    switch (zahl) {
    case 11:
        return QStringLiteral("elf");
    case 12:
        return QString::fromUtf8("zwölf");
    case 16:
        return QStringLiteral("sechzehn");
    case 17:
        return QStringLiteral("siebzehn");
    default:
        break;
    }
    const int z = zahl / 10;
    const int e = zahl % 10;
    const QString und = z == 1 ? QString() : QStringLiteral("und");
    if (e == 1)
        return QStringLiteral("ein") + und + zehner(z);
    if (e >= 2)
        return einer(e) + und + zehner(z);
    return zehner(z);
}

// Splits the decimal digits into a leading part and a remainder and calls itself for both. The
// number must not be negative, since the count of characters selects the case and a minus would be
// counted too.
QString worteOhneVorzeichen(qint64 zahl)
{
    const QString ziffern = QString::number(zahl);
    const int erste = ziffern.at(0).digitValue();
    const auto kopf = [&ziffern](int stellen) { return worteOhneVorzeichen(ziffern.left(stellen).toLongLong()); };
    const auto rest = [&ziffern](int stellen) {
        const qint64 r = ziffern.right(stellen).toLongLong();
        // Reading the right-hand digits as a number drops their zeros: 1005 leaves "005", hence 5
        // and "eintausendfünf". A remainder of 0 adds nothing, so "null" appears only for 0
        // itself.
        return r >= 1 ? worteOhneVorzeichen(r) : QString();
    };

    switch (ziffern.size()) {
    case 1:
        return einer(int(zahl));
    case 2:
        return zweiStellen(int(zahl));
    case 3:
        return (erste == 1 ? QStringLiteral("einhundert") : einer(erste) + QStringLiteral("hundert")) + rest(2);
    case 4:
        return (erste == 1 ? QStringLiteral("eintausend") : einer(erste) + QStringLiteral("tausend")) + rest(3);
    case 5:
        return kopf(2) + QStringLiteral("tausend") + rest(3);
    case 6: {
        // 101000 has the head "einhunderteins", which must lose its "s" before "tausend".
        // Two-digit heads need no such step because zweiStellen() already writes "ein".
        QString k = kopf(3);
        if (k.endsWith(QLatin1String("eins")))
            k.chop(1);
        return k + QStringLiteral("tausend") + rest(3);
    }
    case 7:
        return (erste == 1 ? QStringLiteral("einemillion") : einer(erste) + QStringLiteral("millionen")) + rest(6);
    case 8:
    case 9:
        return kopf(ziffern.size() - 6) + QStringLiteral("millionen") + rest(6);
    default:
        // One leading digit is enough here: the only outside caller passes the amount of an int,
        // which has at most ten digits.
        return (erste == 1 ? QStringLiteral("einemilliarde") : einer(erste) + QStringLiteral("milliarden"))
               + rest(9);
    }
}

} // namespace

namespace {

// 10^n: exact as a double up to n = 22. Rounding is asked for once or twice
// per price and quantity shown, and std::pow was a good part of filling a
// large table.
double zehnHoch(int n)
{
    static constexpr double tabelle[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (n >= 0 && n < int(sizeof(tabelle) / sizeof(tabelle[0])))
        return tabelle[n];
    // Reached for negative n, used when rounding to tens or hundreds, and for n above 22.
    return std::pow(10.0, n);
}

} // namespace

qint64 round(double wert, int nachkommastellen, bool abschneiden)
{
    // NaN would slip past both limit checks below, and casting it to an integer is undefined.
    if (std::isnan(wert))
        return 0;
    double bias = 0.0;
    if (!abschneiden) {
        // Slightly more than a half, to make up for decimals that a double holds a little too low:
        // 1.005 * 100 is 100.49999999999999, which a bias of 0.5 would leave at 100, but 0.5001
        // lifts to 101.
        if (wert > 0)
            bias = 0.5001;
        else if (wert < 0)
            bias = -0.5001;
    }
    const double skaliert = zehnHoch(nachkommastellen) * wert + bias;
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double grenze = 9223372036854775808.0;
    // Values out of range, infinities included, stop at the ends of qint64, because the cast below
    // is undefined for them.
    if (skaliert >= grenze)
        return std::numeric_limits<qint64>::max();
    if (skaliert <= -grenze)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(skaliert);
}

double roundToDouble(double wert, int nachkommastellen, bool abschneiden)
{
    const qint64 einheiten = round(wert, nachkommastellen, abschneiden);
    // For negative decimals the integer divisor below would be cut to 0. 1234 with -2 gives 12
    // units, and 12 / 0.01 is 1200.
    if (nachkommastellen < 0)
        return double(einheiten) / zehnHoch(nachkommastellen);
    const qint64 teiler = static_cast<qint64>(zehnHoch(nachkommastellen));
    return double(einheiten) / double(teiler);
}

QLocale getLocale()
{
    QMutexLocker lock(&localeMutex());
    return applicationLocale();
}

// Sets the locale and returns the new one, not the one replaced. The parse list is left alone;
// stringToDouble() adds the locale when a text next takes the full way.
QLocale getLocale(const QLocale &neueLocale)
{
    QMutexLocker lock(&localeMutex());
    applicationLocale() = neueLocale;
    zahlTrenner() = {QString(neueLocale.decimalPoint()), QString(neueLocale.groupSeparator())};
    return applicationLocale();
}

QString getDezimalTrenner()
{
    QMutexLocker lock(&localeMutex());
    return zahlTrenner().dezimal;
}

QString getTausenderTrenner()
{
    QMutexLocker lock(&localeMutex());
    return zahlTrenner().tausender;
}

// Meant for pasting into a character class, as fixupZahlEingabe() does; a separator such as "." or
// "-" would otherwise act as pattern syntax.
QString getZahlTrennerEscaped()
{
    const QString dezimal = getDezimalTrenner();
    const QString tausender = getTausenderTrenner();
    QString text = QRegularExpression::escape(dezimal);
    if (tausender != dezimal)
        text += QRegularExpression::escape(tausender);
    return text;
}

double stringToDouble(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);

    double schnell = 0.0;
    if (leseEinfacheZahl(t, schnell)) {
        if (ok)
            *ok = true;
        return schnell;
    }

    QList<QLocale> locales;
    {
        QMutexLocker lock(&localeMutex());
        QList<QLocale> &liste = parseLocales();
        if (!liste.contains(applicationLocale()))
            liste.prepend(applicationLocale());
        // Works on a copy so that the mutex is free again while the locales parse.
        locales = liste;
    }

    double ergebnis = 0.0;
    bool gelesen = false;
    // A blank text or a lone minus counts as a successful 0. Callers that need a real number must
    // check for these themselves.
    if (t.isEmpty() || t == QLatin1String("-")) {
        gelesen = true;
    } else {
        for (const QLocale &locale : qAsConst(locales)) {
            bool localeOk = false;
            const double wert = locale.toDouble(t, &localeOk);
            if (localeOk) {
                ergebnis = wert;
                gelesen = true;
                break;
            }
        }
    }
    if (ok)
        *ok = gelesen;
    return ergebnis;
}

// Stricter than stringToDouble(): blank text is no number and only the application locale is
// asked. art 0 tests for a whole number, 1 for a decimal one, and other values answer false.
bool isZahl(const QString &text, int art)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    switch (art) {
    case 0:
        getLocale().toLongLong(t, &ok);
        return ok;
    case 1:
        getLocale().toDouble(t, &ok);
        return ok;
    default:
        return false;
    }
}

QString insertTausenderTrenner(qint64 wert, const QString &trenner)
{
    if (trenner.isNull())
        return QString::number(wert);
    // Groups the amount without its sign, since the minus would be counted as a digit: "-123456"
    // has seven characters and would become "-.123.456".
    const QString text = gruppiereZiffern(QString::number(betrag(wert)), trenner);
    return wert < 0 ? QLatin1Char('-') + text : text;
}

// Traced with 1234.5, 2 decimals, "." and ",": 123450 units make 6 places, 4 of them whole, so the
// result is "1.234,50". A negative value that rounds to 0 gets no minus.
QString formatZahl(double wert, int nachkommastellen, const QString &tausenderTrenner,
                   const QString &dezimalTrenner)
{
    const int n = qMax(nachkommastellen, 0);
    const qint64 gerundet = round(wert, n);
    // The digits of the amount from the right; at least n + 1 are written,
    // zeros in front of the shorter ones. Built in one buffer: protocol
    // messages write hundreds of thousands of amounts.
    char rueckwaerts[20];
    int laenge = 0;
    quint64 rest = betrag(gerundet);
    // Runs at least once so that 0 yields a digit. The amount is at most 2^63, whose 19 digits fit
    // the buffer.
    do {
        rueckwaerts[laenge++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const int stellen = qMax(laenge, n + 1);
    const int ganz = stellen - n;
    const bool gruppiert = !tausenderTrenner.isEmpty() && ganz > 3;
    QVarLengthArray<QChar, 64> text;
    text.reserve(1 + stellen + (gruppiert ? (ganz - 1) / 3 * tausenderTrenner.size() : 0) + dezimalTrenner.size());
    if (gerundet < 0)
        text.append(QLatin1Char('-'));
    for (int i = 0; i < stellen; ++i) {
        if (i == ganz)
            text.append(dezimalTrenner.constData(), dezimalTrenner.size());
        else if (gruppiert && i > 0 && i < ganz && (ganz - i) % 3 == 0)
            text.append(tausenderTrenner.constData(), tausenderTrenner.size());
        const int vonRechts = stellen - 1 - i;
        // Places beyond the stored digits become zeros: 0.05 is 5 units, one digit, but three
        // places are written as "0", "0", "5".
        text.append(QLatin1Char(vonRechts < laenge ? rueckwaerts[vonRechts] : '0'));
    }
    return QString(text.constData(), text.size());
}

QString numberToString(double wert, int nachkommastellen, bool mitTausenderTrenner, bool mitDezimalTrenner)
{
    // Without the decimal separator the decimals stay and join the whole part: 12.5 with 2
    // decimals becomes "1250".
    return formatZahl(wert, nachkommastellen, mitTausenderTrenner ? getTausenderTrenner() : QString(),
                      mitDezimalTrenner ? getDezimalTrenner() : QString());
}

// Tidies a typed number in place: "1234,567" becomes "1.234,56" with German separators, so extra
// decimals are cut and not rounded. A leading minus survives only with modus 1.
void fixupZahlEingabe(QString &text, int modus)
{
    const QString dezimal = getDezimalTrenner();
    const QString tausender = getTausenderTrenner();
    text.remove(QRegularExpression(QStringLiteral("[^0-9") + getZahlTrennerEscaped() + QStringLiteral("\\-]")));

    const bool minus = text.startsWith(QLatin1Char('-'));
    text.remove(QLatin1Char('-'));

    if (!text.isEmpty()) {
        // The last decimal mark counts and earlier ones are dropped: "1,2,3" becomes "12,3".
        const int punkt = text.lastIndexOf(dezimal);
        QString ganz = text;
        QString nachkomma;
        if (punkt >= 0) {
            for (int i = punkt + dezimal.size(); i < text.size() && nachkomma.size() < 2; ++i) {
                if (text.at(i).isDigit())
                    nachkomma += text.at(i);
            }
            ganz = text.left(punkt);
            ganz.remove(dezimal);
        }
        ganz.remove(tausender);
        bool ok = false;
        int zahl = ganz.toInt(&ok);
        // An empty whole part fails to convert, so ",5" becomes "0,5".
        if (!ok)
            zahl = 0;
        text = insertTausenderTrenner(zahl, tausender);
        // Added even when no decimals follow, so "12," keeps its mark while the user is still
        // typing.
        if (punkt >= 0)
            text += dezimal + nachkomma;
    }
    if (minus && modus == 1)
        text.prepend(QLatin1Char('-'));
}

// Leaves what is not part of the number, such as the unit: "-1.200,50 kg" becomes "kg". Separators
// go wherever they stand, so with the German point "3 Stk." leaves "Stk".
void removeZahl(QString &text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    const QString dezimal = getDezimalTrenner();
    const QString tausender = getTausenderTrenner();
    QString rest;
    rest.reserve(text.size());
    for (const QChar c : qAsConst(text)) {
        if (c.isDigit() || dezimal == c || tausender == c)
            continue;
        rest += c;
    }
    text = rest.trimmed();
}

int getNachkommastellen(double wert, int maxNachkommastellen)
{
    if (maxNachkommastellen <= 0)
        return 0;
    // The decimals that formatZahl would write, less their trailing zeros.
    quint64 einheiten = betrag(round(wert, maxNachkommastellen));
    int anzahl = maxNachkommastellen;
    // 2.5 with at most 4 decimals is 25000 units; three zeros go and 1 is returned. The test on
    // anzahl ends the loop for 0, which stays divisible by ten.
    while (anzahl > 0 && einheiten % 10 == 0) {
        einheiten /= 10;
        --anzahl;
    }
    return anzahl;
}

bool isGleich(double a, double b)
{
    // The tolerance is absolute, whatever the size of the numbers, and a comparison with NaN is
    // false.
    return std::fabs(a - b) < 1e-08;
}

QString getDateiGroesseText(qint64 bytes, bool vergroessern)
{
    qint64 anzahl = bytes;
    // The enlargement comes before the choice of unit: 800 bytes become 1064 and are shown in KiB.
    if (vergroessern)
        anzahl = static_cast<qint64>(double(anzahl) * 1.33);
    if (anzahl < 1024)
        return insertTausenderTrenner(anzahl, getTausenderTrenner()) + QStringLiteral(" B");

    static const char *const einheiten[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    int stufe = 0;
    qint64 teiler = Q_INT64_C(1) << 10;
    // Moves up a unit once the number reaches 1024 of the current one. The test on stufe must come
    // first: at EiB the divisor is 2^60, and shifting it again would overflow.
    while (stufe < 5 && anzahl >= (teiler << 10)) {
        teiler <<= 10;
        ++stufe;
    }
    return numberToString(double(anzahl) / double(teiler), 1, true, true) + QLatin1Char(' ')
           + QLatin1String(einheiten[stufe]);
}

QString getSchmaleLeerzeichen(int anzahl)
{
    QChar zeichen(0x200A);
#ifdef Q_OS_WIN
    // Windows up to Server 2003 has no font with a hair space.
    if (QOperatingSystemVersion::current().majorVersion() < 6)
        zeichen = QLatin1Char(' ');
#endif
    return QString(qAbs(anzahl), zeichen);
}

// Both letters can be read back by stringToBool() and stringIsFalse(), which ignore case.
QString boolToString(bool wert)
{
    return wert ? QStringLiteral("T") : QStringLiteral("F");
}

// Unknown words give false here and in stringIsFalse() too, so neither function is the negation of
// the other.
bool stringToBool(const QString &text)
{
    return jaWorte().contains(text.trimmed().toLower());
}

bool stringIsFalse(const QString &text)
{
    return neinWorte().contains(text.trimmed().toLower());
}

QString zahlInWorten(int zahl)
{
    // Widened before the sign is changed, because the amount of the smallest int, 2147483648, does
    // not fit an int.
    const qint64 wert = zahl;
    const QString worte = worteOhneVorzeichen(wert < 0 ? -wert : wert);
    return wert < 0 ? QStringLiteral("minus ") + worte : worte;
}

namespace {
QAtomicInt naechsteId(1);
QAtomicInt naechsteNegativeId(-1);
} // namespace

// Hands out 1, 2, 3 and so on through an atomic step. When the counter wraps past the largest int
// it starts again at 1, so ids are never 0 or negative but can repeat after a wrap.
int getNextId()
{
    int id = naechsteId.fetchAndAddOrdered(1);
    while (id < 1) {
        naechsteId.storeRelease(1);
        id = naechsteId.fetchAndAddOrdered(1);
    }
    return id;
}

// The mirror of getNextId(): counts down from -1 and returns to -1 after wrapping, which keeps its
// ids apart from the positive ones.
int getNextNegativeId()
{
    int id = naechsteNegativeId.fetchAndAddOrdered(-1);
    while (id >= 0) {
        naechsteNegativeId.storeRelease(-1);
        id = naechsteNegativeId.fetchAndAddOrdered(-1);
    }
    return id;
}

} // namespace Tz
