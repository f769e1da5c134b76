/*
 * Turns an amount held as a double into cents, text and stream bytes, and reads it back from text.
 * Cents and text are worked out from the value afresh on every call, without a look at the
 * validity flag. setFromString sets both members: it parses first and then puts the result through
 * isImSinn.
 */
#include "utils/tzzahl.h"

#include "utils/tznumbers.h"

#include <QDataStream>

#include <cmath>

bool TzZahl::hasNachkommastellen() const
{
    return Tz::getNachkommastellen(m_wert, 2) > 0;
}

void TzZahl::clear()
{
    m_wert = 0.0;
    m_gueltig = true;
}

qint64 TzZahl::toCent() const
{
    return Tz::round(m_wert, 2);
}

QString TzZahl::toCentString() const
{
    return QString::number(toCent());
}

int TzZahl::anzahlNachkommastellen(int nachkommastellen) const
{
    return nachkommastellen < 0 ? Tz::getNachkommastellen(m_wert, 2) : nachkommastellen;
}

QString TzZahl::toString(int nachkommastellen) const
{
    return Tz::numberToString(m_wert, anzahlNachkommastellen(nachkommastellen), true, true);
}

QString TzZahl::toString(const QString &dezimalTrenner, int nachkommastellen) const
{
    return Tz::formatZahl(m_wert, anzahlNachkommastellen(nachkommastellen), QString(), dezimalTrenner);
}

QString TzZahl::toPunktString(int nachkommastellen) const
{
    return toString(QStringLiteral("."), nachkommastellen);
}

void TzZahl::setFromString(const QString &text, int art)
{
    switch (art) {
    case 0: {
        bool ok = false;
        m_wert = Tz::stringToDouble(text, &ok);
        m_gueltig = ok;
        break;
    }
    case 1:
        m_wert = centStringToDouble(text);
        m_gueltig = true;
        break;
    // An unknown art leaves value and flag as they were, so the range test below is skipped too.
    default:
        return;
    }
    // Applies to both kinds: the cent text "100000000000001" gives 1000000000000.01, just above
    // maxSinn, and so ends as an invalid 0.
    if (!isImSinn(m_wert)) {
        m_wert = 0.0;
        m_gueltig = false;
    }
}

bool TzZahl::isImSinn(double wert)
{
    return std::isfinite(wert) && std::fabs(wert) <= maxSinn;
}

double TzZahl::centStringToDouble(const QString &text)
{
    bool ok = false;
    const qint64 cent = text.toLongLong(&ok, 10);
    return ok ? double(cent) / 100.0 : 0.0;
}

QDataStream &operator<<(QDataStream &stream, const TzZahl &zahl)
{
    // Value first, then flag: operator>> relies on this order.
    return stream << zahl.m_wert << zahl.m_gueltig;
}

QDataStream &operator>>(QDataStream &stream, TzZahl &zahl)
{
    return stream >> zahl.m_wert >> zahl.m_gueltig;
}
