#pragma once

#include <QByteArray>
#include <QString>

// Byte codecs of the library: bytes as Base64, gzip-and-Base64 or hex text,
// the hex form with an offset of 128 per byte used by the import formats and
// protocol contents, the MD5 digest of a text, the ids of the protocol
// envelope, and the scrambler that keeps stored passwords unreadable in the
// settings (a disguise against reading over a shoulder, not encryption).
namespace Tz {

// Text kinds of byteArrayToString / stringToByteArray.
enum ByteText {
    ByteTextBase64 = 0,
    ByteTextGzipBase64 = 1,
    ByteTextHex = 2,
};

// The multiplier both ends of the protocol use in their envelope ids.
constexpr qint64 EnvelopeIdFaktor = 7;

// Bytes as text of the given kind without Base64 padding; with a line length
// above 0 a line feed is put after every line (later lines are one character
// shorter, as the line feeds count), and with surround the text also begins
// and ends with one. Unknown kinds give an empty text.
QString byteArrayToString(const QByteArray &bytes, int kind, int lineLength = 0, bool surround = false);

// The reverse; blanks and line breaks in the text are ignored. Malformed hex
// text gives an empty array; a damaged gzip stream gives what could be
// inflated.
QByteArray stringToByteArray(const QString &text, int kind);

// Each byte as a signed value plus 128, in two lower-case hex digits.
QString byteArrayToHexOffset(const QByteArray &bytes);
QByteArray hexOffsetToByteArray(const QString &text);

// MD5 of the text's UTF-8 bytes as 32 hex digits.
QString getMd5(const QString &text, bool upperCase = false);

// A random three-digit number followed by its product with today's day of the
// month and the multiplier; the check accepts yesterday, today and tomorrow.
QString makeEnvelopeId();
bool checkEnvelopeId(const QString &id);

// Scrambled form of a text (base-36 pairs in random case with random filler
// and a check value) and back; an unreadable or altered text gives an empty
// text. Texts with the tag "NEW75ENC" in front are read as well.
QString scrambleText(const QString &text);
QString unscrambleText(const QString &text);

// The form in which the settings keep a password: the tag "NEW75ENC" and the
// scrambled text; the empty password stays empty. Reading gives the plain
// password back; a text without the tag is a clear text that older versions
// stored, and is returned as it is (the next write scrambles it).
QString scramblePasswort(const QString &passwort);
QString unscramblePasswort(const QString &gespeichert);
// Whether a stored text already has the scrambled form.
bool isScrambledPasswort(const QString &gespeichert);

} // namespace Tz
