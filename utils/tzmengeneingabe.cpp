#include "utils/tzmengeneingabe.h"

#include "utils/menge.h"
#include "utils/tznumbers.h"

#include <QCoreApplication>
#include <QStringView>

namespace Tz {

QString pruefeMengenEingabe(const QString &text, bool gruppenStreng)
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
    // Group separators only between groups of three digits: "1.5" in German
    // is no number (read leniently it would become 15). While a field regroups
    // the digits as the user types, a group may be one digit short or long
    // ("10.00" after deleting a digit of "10.000"), never a single digit.
    const int kuerzeste = gruppenStreng ? 3 : 2;
    const int laengste = gruppenStreng ? 3 : 4;
    int gruppen = 0;
    int gruppenZiffern = 0;
    bool gruppenOk = true;
    const auto gruppeZuEnde = [&]() {
        if (gruppen == 0 ? gruppenZiffern > laengste : gruppenZiffern < kuerzeste || gruppenZiffern > laengste)
            gruppenOk = false;
    };
    while (i < t.size()) {
        const QChar c = t.at(i);
        const QStringView rest = QStringView(t).mid(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++ziffern;
            if (dezimalTrenner == 0)
                ++gruppenZiffern;
            ++i;
        } else if (rest.startsWith(dezimal)) {
            if (dezimalTrenner == 0)
                gruppeZuEnde();
            ++dezimalTrenner;
            i += dezimal.size();
        } else if (dezimalTrenner == 0 && !tausender.isEmpty() && rest.startsWith(tausender)) {
            if (gruppenZiffern == 0)
                gruppenOk = false;
            gruppeZuEnde();
            ++gruppen;
            gruppenZiffern = 0;
            i += tausender.size();
        } else {
            break;
        }
    }
    if (dezimalTrenner == 0 && gruppen > 0)
        gruppeZuEnde();
    // The unit word: letters, the superscripts of m² and dm³, abbreviation
    // dots and blanks between words; no digit and no further number mark.
    const QString einheit = t.mid(i).trimmed();
    bool einheitOk = einheit.isEmpty() || einheit.at(0).isLetter();
    for (const QChar c : einheit) {
        if (!(c.isLetter() || c.isSpace() || c == QChar(0x00B2) || c == QChar(0x00B3) || c == QLatin1Char('.')))
            einheitOk = false;
    }
    if (ziffern > 0 && dezimalTrenner <= 1 && gruppenOk && einheitOk)
        return QString();
    return QCoreApplication::translate("Tz", "\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens "
                                             "einem Dezimaltrennzeichen (%2), auf Wunsch gefolgt von einer Einheit.")
        .arg(t, dezimal);
}

QString pruefeMengenGrenze(const Menge &menge)
{
    if (!(menge.abs() > Menge::getMax()))
        return QString();
    // Pieces are whole: the largest count is the whole part of the limit.
    Menge hoechstens = Menge::getMax(menge.getEinheit());
    if (menge.isStueck())
        hoechstens.abschneiden(0);
    return QCoreApplication::translate("Tz", "Die Menge %1 ist zu groß: eine Position kann höchstens %2 aufnehmen.")
        .arg(menge.toString(Menge::Symbol), hoechstens.toString(Menge::Symbol));
}

} // namespace Tz
