/*
 * Turns bytes and texts into printable forms and back, in pairs of functions where the reader
 * undoes the writer's steps. The hex readers and the unscrambler share one digit parser. Malformed
 * hex or scrambled text comes back empty, so a caller cannot tell it from an encoded empty value.
 * The password functions handle the tag and leave the rest to scrambleText and unscrambleText,
 * which must agree on key, filler flag and check value. Envelope ids take their day from TzClock,
 * so a clock set there governs both making and checking.
 */
#include "utils/tzcodecs.h"

#include "utils/tzclock.h"
#include "utils/tzcompression.h"
#include "utils/tzzeichensatz.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRandomGenerator>
#include <QVector>

namespace Tz {

namespace {

// The check value is summed over the masked bytes, so after a change of this key stored texts
// would still pass the check but decode to something else.
constexpr quint8 ScrambleSchluessel = 0xA7;
// Chance of a filler after a value, as hits out of ScrambleFuellerVon draws.
constexpr quint32 ScrambleFuellerTreffer = 1;
// Must stay above ScrambleFuellerTreffer: otherwise each draw hits and the filler loop in
// scrambleText never ends.
constexpr quint32 ScrambleFuellerVon = 4;
// Lies just above the byte range, so a value and its flag reach at most 511, which still fits two
// base-36 digits ("e7").
constexpr int ScrambleFlag = 0x100;
const QLatin1String PasswortTag("NEW75ENC");

// Fillers are subtracted, so the sum can be negative; the second modulo lifts it into 0 to 250.
// For -10 that gives 241, and 241 ^ 0x5C is 173.
int pruefWert(int summe)
{
    // Any rule into the byte range would do; this one mixes in a constant so that
    // an all-zero text does not end in "00".
    return (((summe % 251) + 251) % 251) ^ 0x5C;
}

int base36Ziffer(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z')
        return u - 'A' + 10;
    return -1;
}

int hexZiffer(QChar c)
{
    const int ziffer = base36Ziffer(c);
    // The -1 for a character that is no digit is below 16 too and passes through unchanged.
    return ziffer < 16 ? ziffer : -1;
}

// Reads the two hex digits at pos; -1 when they are none.
int hexPaar(const QString &text, int pos)
{
    const int hoch = hexZiffer(text.at(pos));
    const int tief = hexZiffer(text.at(pos + 1));
    return (hoch < 0 || tief < 0) ? -1 : hoch * 16 + tief;
}

bool zufallsTreffer(quint32 treffer, quint32 von)
{
    return QRandomGenerator::global()->bounded(von) < treffer;
}

} // namespace

QString byteArrayToString(const QByteArray &bytes, int kind, int lineLength, bool surround)
{
    QString text;
    switch (kind) {
    case ByteTextBase64:
        text = QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
        break;
    case ByteTextGzipBase64: {
        QByteArray gepackt;
        if (gzip(bytes, gepackt, -1, QString()))
            text = QString::fromLatin1(gepackt.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
        break;
    }
    case ByteTextHex:
        text = QString::fromLatin1(bytes.toHex());
        break;
    default:
        break;
    }

    if (lineLength > 0) {
        // Positions count the breaks already inserted, so later lines are one
        // shorter; a line length of 1 would leave no room after the break and
        // never end, so every line keeps at least one character.
        const int schritt = qMax(lineLength, 2);
        // The size is read anew on each pass because every insertion lengthens the text. With a
        // length of 10 the breaks land at 10, 20 and 30.
        for (int pos = lineLength; pos < text.size(); pos += schritt)
            text.insert(pos, QLatin1Char('\n'));
        // Takes effect only together with a line length; an empty text becomes a single line feed,
        // as the one put in front also counts as the end.
        if (surround) {
            if (!text.startsWith(QLatin1Char('\n')))
                text.prepend(QLatin1Char('\n'));
            if (!text.endsWith(QLatin1Char('\n')))
                text.append(QLatin1Char('\n'));
        }
    }
    return text;
}

QByteArray stringToByteArray(const QString &text, int kind)
{
    const QString kompakt = text.simplified().remove(QLatin1Char(' '));
    switch (kind) {
    case ByteTextBase64:
        return QByteArray::fromBase64(kompakt.toLatin1());
    case ByteTextGzipBase64: {
        QByteArray entpackt;
        // The result is not checked, so that whatever was inflated before an error is still
        // returned.
        gunzip(QByteArray::fromBase64(kompakt.toLatin1()), entpackt);
        return entpackt;
    }
    case ByteTextHex: {
        if (kompakt.size() % 2 != 0)
            return QByteArray();
        QByteArray bytes;
        bytes.reserve(kompakt.size() / 2);
        for (int i = 0; i < kompakt.size(); i += 2) {
            const int wert = hexPaar(kompakt, i);
            if (wert < 0)
                return QByteArray();
            bytes.append(char(wert));
        }
        return bytes;
    }
    default:
        return QByteArray();
    }
}

QString byteArrayToHexOffset(const QByteArray &bytes)
{
    static const char ziffern[] = "0123456789abcdef";
    QString text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Byte 0x00 becomes "80", 0xFF becomes "7f" and 0x80 becomes "00".
        const int wert = int(qint8(c)) + 128;
        text += QLatin1Char(ziffern[wert >> 4]);
        text += QLatin1Char(ziffern[wert & 0x0F]);
    }
    return text;
}

QByteArray hexOffsetToByteArray(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // An odd last digit is ignored, and blanks are not skipped here: one inside a pair empties the
    // result.
    for (int i = 0; i + 1 < text.size(); i += 2) {
        const int wert = hexPaar(text, i);
        if (wert < 0)
            return QByteArray();
        bytes.append(char(qint8(wert - 128)));
    }
    return bytes;
}

QString getMd5(const QString &text, bool upperCase)
{
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    return upperCase ? hex.toUpper() : hex;
}

QString makeEnvelopeId()
{
    // 100 to 999, since the check cuts the id after three digits. 123 on the 14th gives 123 * 14 *
    // 7 = 12054, so "12312054".
    const qint64 n = QRandomGenerator::global()->bounded(100, 1000);
    return QString::number(n) + QString::number(n * TzClock::heute().day() * EnvelopeIdFaktor);
}

bool checkEnvelopeId(const QString &id)
{
    bool okN = false;
    bool okP = false;
    const qint64 n = id.left(3).toLongLong(&okN);
    const qint64 p = id.mid(3).toLongLong(&okP);
    // Also keeps the division by n below from dividing by zero.
    if (!okN || !okP || n <= 0 || p <= 0)
        return false;
    const qint64 tag = p / EnvelopeIdFaktor / n;
    const QDate h = TzClock::heute();
    // The neighbours are computed as dates, so on the 1st the last day of the previous month still
    // counts.
    return tag == h.addDays(-1).day() || tag == h.day() || tag == h.addDays(1).day();
}

QString scrambleText(const QString &text)
{
    QVector<int> werte;
    int summe = 0;
    for (char c : text.toUtf8()) {
        const int wert = quint8(c) ^ ScrambleSchluessel;
        werte << wert;
        summe += wert;
        while (zufallsTreffer(ScrambleFuellerTreffer, ScrambleFuellerVon)) {
            // The flag marks that a filler follows and goes on the value before it, which may
            // itself be a filler. It is set after summing, so the sum never contains it. "A" gives
            // 230 and, without filler, "6e56" apart from case; with a filler of 10 it gives
            // "di0a3k".
            werte.last() |= ScrambleFlag;
            const int fueller = int(QRandomGenerator::global()->bounded(256));
            werte << fueller;
            summe -= fueller;
        }
    }
    werte << pruefWert(summe);

    QString ergebnis;
    ergebnis.reserve(werte.size() * 2);
    for (int wert : werte) {
        QString paar = QString::number(wert, 36).rightJustified(2, QLatin1Char('0'));
        ergebnis += zufallsTreffer(1, 2) ? paar.toUpper() : paar;
    }
    return ergebnis;
}

QString unscrambleText(const QString &text)
{
    // An untagged scrambled text cannot be mistaken for a tagged one: "NE" would be 842, above the
    // highest value of 511.
    const QString rest = text.startsWith(PasswortTag) ? text.mid(PasswortTag.size()) : text;
    if (rest.isEmpty() || rest.size() % 2 != 0)
        return QString();

    QVector<int> werte;
    werte.reserve(rest.size() / 2);
    for (int i = 0; i < rest.size(); i += 2) {
        const int hoch = base36Ziffer(rest.at(i));
        const int tief = base36Ziffer(rest.at(i + 1));
        const int wert = hoch * 36 + tief;
        if (hoch < 0 || tief < 0 || wert > (ScrambleFlag | 0xFF))
            return QString();
        werte << wert;
    }

    QByteArray bytes;
    int summe = 0;
    bool fueller = false;
    for (int i = 0; i < werte.size(); ++i) {
        const int wert = werte.at(i);
        // The last value is the check value, compared whole. An empty text consists of it alone
        // ("2k").
        if (i == werte.size() - 1) {
            if (wert != pruefWert(summe))
                return QString();
            break;
        }
        const int daten = wert & 0xFF;
        if (fueller) {
            summe -= daten;
        } else {
            summe += daten;
            // A value equal to the key stands for a zero byte; it counts in the sum but is left
            // out of the text.
            if (daten != ScrambleSchluessel)
                bytes.append(char(daten ^ ScrambleSchluessel));
        }
        fueller = (wert & ScrambleFlag) != 0;
    }
    // scrambleText writes UTF-8; bytes that do not form valid UTF-8 are read as Latin-1 instead of
    // being rejected.
    return isValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Expects the clear password: a text that already carries the tag would be scrambled a second
// time.
QString scramblePasswort(const QString &passwort)
{
    if (passwort.isEmpty())
        return passwort;
    return PasswortTag + scrambleText(passwort);
}

QString unscramblePasswort(const QString &gespeichert)
{
    if (isScrambledPasswort(gespeichert))
        return unscrambleText(gespeichert);
    return gespeichert;
}

// Looks at the tag alone, case-sensitively; a true result does not mean that the rest can be
// decoded.
bool isScrambledPasswort(const QString &gespeichert)
{
    return gespeichert.startsWith(PasswortTag);
}

} // namespace Tz
