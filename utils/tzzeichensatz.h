#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

class QTextStream;

// The character sets text files of the system can be in. Settings and import
// formats store the number; 9 stands for the operating system's default and
// has no codec name of its own.
namespace Tz {

enum Zeichensatz {
    ZeichensatzIbm850 = 0,
    ZeichensatzLatin1 = 1,
    ZeichensatzLatin2 = 2,
    ZeichensatzLatin5 = 3,
    ZeichensatzLatin9 = 4,
    ZeichensatzUtf8 = 5,
    ZeichensatzWindows1251 = 6,
    ZeichensatzWindows1250 = 7,
    ZeichensatzWindows1252 = 8,
    ZeichensatzSystem = 9,
};

// Codec name the platform's text codecs know; empty for 9 and unknown values.
QString getCodecName(int zeichensatz);
// German display name for the combo box; empty for unknown values.
QString getZeichensatzText(int zeichensatz);
QSet<int> getZeichensaetze();
// The value with that codec name, ignoring case; 9 when none has it.
int getZeichensatzFromName(const QString &name);
bool isZeichensatz(int zeichensatz);
// Sets the codec of the value, the locale's codec for 9 and unknown values.
void setTextStreamCodec(QTextStream &stream, int zeichensatz);

// Whether the bytes have the structure of UTF-8 (lead and continuation bytes
// only; overlong forms and surrogates are not looked at).
bool isValidUtf8(const QByteArray &bytes);

} // namespace Tz
