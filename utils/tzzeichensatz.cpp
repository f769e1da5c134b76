/*
 * Maps the stored character set numbers to codec names and display texts, sets text streams up
 * with them and checks bytes for the structure of UTF-8. The number is the index into one table,
 * and isZeichensatz guards the lookups, so a number outside it gives an empty string.
 * setTextStreamCodec builds on that: an empty name leads to the locale's codec.
 */
#include "utils/tzzeichensatz.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QTextStream>

namespace Tz {

namespace {

struct Eintrag
{
    const char *codec;
    const char *text;
};

// The rows must stay in the order of the enum Zeichensatz, whose values index them: 5 gives UTF-8.
// QT_TRANSLATE_NOOP only marks the texts; getZeichensatzText translates them when called.
const Eintrag eintraege[] = {
    {"IBM 850", QT_TRANSLATE_NOOP("Tz", "DOS Westeuropäisch")},
    {"ISO-8859-1", QT_TRANSLATE_NOOP("Tz", "Latin1")},
    {"ISO-8859-2", QT_TRANSLATE_NOOP("Tz", "Latin1 Osteuropäisch")},
    {"ISO-8859-5", QT_TRANSLATE_NOOP("Tz", "Latin1 Kyrillisch")},
    {"ISO-8859-15", QT_TRANSLATE_NOOP("Tz", "Latin1 Westeuropäisch")},
    {"UTF-8", QT_TRANSLATE_NOOP("Tz", "Unicode")},
    {"windows-1251", QT_TRANSLATE_NOOP("Tz", "Windows Kyrillisch")},
    {"windows-1250", QT_TRANSLATE_NOOP("Tz", "Windows Osteuropäisch")},
    {"windows-1252", QT_TRANSLATE_NOOP("Tz", "Windows Westeuropäisch")},
    {"", QT_TRANSLATE_NOOP("Tz", "Standardzeichensatz des Betriebssystems")},
};

bool isFolgeByte(char c)
{
    return (quint8(c) & 0xC0) == 0x80;
}

} // namespace

bool isZeichensatz(int zeichensatz)
{
    return zeichensatz >= ZeichensatzIbm850 && zeichensatz <= ZeichensatzSystem;
}

QString getCodecName(int zeichensatz)
{
    return isZeichensatz(zeichensatz) ? QString::fromLatin1(eintraege[zeichensatz].codec) : QString();
}

QString getZeichensatzText(int zeichensatz)
{
    return isZeichensatz(zeichensatz) ? QCoreApplication::translate("Tz", eintraege[zeichensatz].text) : QString();
}

QSet<int> getZeichensaetze()
{
    QSet<int> werte;
    for (int z = ZeichensatzIbm850; z <= ZeichensatzSystem; ++z)
        werte.insert(z);
    return werte;
}

int getZeichensatzFromName(const QString &name)
{
    for (int z = ZeichensatzIbm850; z <= ZeichensatzSystem; ++z) {
        if (getCodecName(z).compare(name, Qt::CaseInsensitive) == 0)
            return z;
    }
    return ZeichensatzSystem;
}

void setTextStreamCodec(QTextStream &stream, int zeichensatz)
{
    QTextCodec *codec = nullptr;
    const QString name = getCodecName(zeichensatz);
    if (!name.isEmpty())
        codec = QTextCodec::codecForName(name.toLatin1());
    // The locale's codec also steps in when codecForName knows no such name and returns null.
    stream.setCodec(codec ? codec : QTextCodec::codecForLocale());
}

bool isValidUtf8(const QByteArray &bytes)
{
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        // Unsigned, because char may be signed: 0xC3 would then be negative and pass the ASCII
        // test.
        const quint8 lead = quint8(bytes.at(i));
        int folge = 0;
        if (lead <= 0x7F)
            folge = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            folge = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
            folge = 2;
        else if (lead >= 0xF0 && lead <= 0xF4)
            folge = 3;
        else
            return false;
        // Refuses a sequence cut off by the end of the data before at() could read past it: for a
        // lone 0xC3 as last byte, i + 1 equals n.
        if (i + folge >= n && folge > 0)
            return false;
        for (int k = 1; k <= folge; ++k) {
            if (!isFolgeByte(bytes.at(i + k)))
                return false;
        }
        i += folge + 1;
    }
    return true;
}

} // namespace Tz
