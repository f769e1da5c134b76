#include "utils/tzmengeneingabe.h"

#include "utils/tznumbers.h"

#include <QCoreApplication>
#include <QStringView>

namespace Tz {

QString pruefeMengenEingabe(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    const QString dezimal = getDezimalTrenner();
    const QString tausender = getTausenderTrenner();
    int i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        ++i;
    int ziffern = 0;
    int dezimalTrenner = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        const QStringView rest = QStringView(t).mid(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++ziffern;
            ++i;
        } else if (rest.startsWith(dezimal)) {
            ++dezimalTrenner;
            i += dezimal.size();
        } else if (dezimalTrenner == 0 && !tausender.isEmpty() && rest.startsWith(tausender)) {
            i += tausender.size();
        } else {
            break;
        }
    }
    // The unit word: letters, the superscripts of m² and dm³, abbreviation
    // dots and blanks between words; no digit and no further number mark.
    const QString einheit = t.mid(i).trimmed();
    bool einheitOk = einheit.isEmpty() || einheit.at(0).isLetter();
    for (const QChar c : einheit) {
        if (!(c.isLetter() || c.isSpace() || c == QChar(0x00B2) || c == QChar(0x00B3) || c == QLatin1Char('.')))
            einheitOk = false;
    }
    if (ziffern > 0 && dezimalTrenner <= 1 && einheitOk)
        return QString();
    return QCoreApplication::translate("Tz", "\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens "
                                             "einem Dezimaltrennzeichen (%2), auf Wunsch gefolgt von einer Einheit.")
        .arg(t, dezimal);
}

} // namespace Tz
