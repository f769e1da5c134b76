/*
 * Keeps a weight as whole grams in 32 bits and converts it from and to text. Input is split into
 * number and unit, scaled to grams and rounded; output divides by 1000 again when kilograms are
 * asked for. Parsing, summe and multiplication by a quantity stop at the limits of the range,
 * while + and += do not. Unit words are read and written through Menge.
 */
#include "utils/gewicht.h"

#include "utils/menge.h"
#include "utils/tznumbers.h"

#include <limits>

namespace {

// Rounds half away from zero; values beyond the 32-bit range end at its limits.
qint32 aufGrammRunden(double wert)
{
    // The cast below truncates toward zero, so half a gram is added away from zero first: 2.5
    // becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3.
    const double gerundet = wert > 0 ? wert + 0.5 : wert - 0.5;
    // Written as a negated comparison so that NaN, which fails every comparison, lands here too
    // and yields 0. Casting NaN or an out-of-range double to an integer would be undefined.
    if (!(gerundet < double(std::numeric_limits<qint32>::max()) + 1.0))
        return gerundet != gerundet ? 0 : std::numeric_limits<qint32>::max();
    if (gerundet <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(gerundet);
}

} // namespace

Gewicht::Gewicht(const QString &text, int einheit)
{
    QString zahl = text.trimmed();
    while (!zahl.isEmpty() && !zahl.back().isDigit())
        zahl.remove(zahl.back());
    double wert = Tz::stringToDouble(zahl);
    if (einheit == Kilogramm)
        wert *= 1000.0;
    m_gramm = aufGrammRunden(wert);
}

Gewicht::Gewicht(const QString &text)
{
    // Walks back from the end to the last digit or separator; what follows is taken as the unit.
    // For "2 kg" that is " kg", and once it is recognised as kilograms the result is 2000 grams.
    const QString getrimmt = text.trimmed();
    int anfang = getrimmt.size();
    while (anfang > 0) {
        const QChar zeichen = getrimmt.at(anfang - 1);
        if (zeichen.isDigit() || zeichen == QLatin1Char('.') || zeichen == QLatin1Char(',')
            || zeichen == QLatin1Char('\''))
            break;
        --anfang;
    }
    *this = Gewicht(text, getEinheitFromString(getrimmt.mid(anfang)));
}

Gewicht Gewicht::getMax()
{
    return Gewicht(std::numeric_limits<qint32>::max());
}

Gewicht Gewicht::getMin()
{
    return Gewicht(std::numeric_limits<qint32>::min());
}

Gewicht Gewicht::operator+(const Gewicht &other) const
{
    Gewicht summe(*this);
    summe += other;
    return summe;
}

Gewicht &Gewicht::operator+=(const Gewicht &other)
{
    // Plain 32-bit sum; callers keep weights between getMin and getMax.
    m_gramm = static_cast<qint32>(static_cast<quint32>(m_gramm) + static_cast<quint32>(other.m_gramm));
    return *this;
}

Gewicht Gewicht::summe(const Gewicht &a, const Gewicht &b)
{
    // The sum of two 32-bit values always fits into 64 bits, so it can be clamped afterwards
    // without having overflowed.
    const qint64 gramm = qint64(a.m_gramm) + b.m_gramm;
    return Gewicht(qint32(qBound(qint64(std::numeric_limits<qint32>::min()), gramm,
                                 qint64(std::numeric_limits<qint32>::max()))));
}

Gewicht Gewicht::operator*(const Menge &menge) const
{
    // Only a piece count multiplies; a quantity in another unit leaves the weight unchanged. The
    // sign of the count is dropped and fractions of a gram are cut off: 333 g times -2.5 pieces
    // gives 832 g.
    if (menge.getEinheit() != Menge::Stueck)
        return *this;
    const double produkt = m_gramm * menge.abs().toDouble();
    if (produkt >= double(std::numeric_limits<qint32>::max()))
        return getMax();
    if (produkt <= double(std::numeric_limits<qint32>::min()))
        return getMin();
    return Gewicht(static_cast<qint32>(produkt));
}

Gewicht operator*(const Menge &menge, const Gewicht &gewicht)
{
    return gewicht * menge;
}

int Gewicht::getEinheitFromString(const QString &text)
{
    QString wort = text;
    Tz::removeZahl(wort);
    // Every unit other than kilograms, an unrecognised one included, counts as grams.
    return Menge::parseEinheit(wort) == Menge::Kilogramm ? Kilogramm : Gramm;
}

QString Gewicht::getEinheitText(int einheit, int textArt)
{
    switch (einheit) {
    case Gramm:
        return Menge::getEinheitText(Menge::Gramm, textArt, true);
    case Kilogramm:
        return Menge::getEinheitText(Menge::Kilogramm, textArt, true);
    default:
        return QString();
    }
}

QString Gewicht::getZahlText(int einheit, const QString &dezimalTrenner, const QString &tausenderTrenner) const
{
    if (einheit == Kilogramm) {
        const double kilo = m_gramm / 1000.0;
        return Tz::formatZahl(kilo, Tz::getNachkommastellen(kilo, 2), tausenderTrenner, dezimalTrenner);
    }
    return Tz::formatZahl(m_gramm, 0, tausenderTrenner, dezimalTrenner);
}

QString Gewicht::toString(int textArt, int einheit) const
{
    const QString zahl = getZahlText(einheit, Tz::getDezimalTrenner(), Tz::getTausenderTrenner());
    // An unknown unit has no text, and trimming then removes the blank left after the number.
    return (zahl + QLatin1Char(' ') + getEinheitText(einheit, textArt)).trimmed();
}

QString Gewicht::toString(int textArt) const
{
    // 999 g stays in grams, 1000 g is shown in kilograms.
    return toString(textArt, m_gramm > 999 ? Kilogramm : Gramm);
}

QString Gewicht::toZahlString(const QString &dezimalTrenner, int einheit, const QString &tausenderTrenner) const
{
    return getZahlText(einheit, dezimalTrenner, tausenderTrenner);
}
