/*
 * Parses percentages from text or hundredths, prints them, and supplies the factor that prices are
 * multiplied by.
 */
#include "utils/prozent.h"

Prozent::Prozent(const QString &text)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    setFromString(t, 0);
}

Prozent Prozent::fromCentString(const QString &text, bool negativErlaubt)
{
    Prozent prozent(centStringToDouble(text));
    // A forbidden negative value keeps its number and loses only its validity, so callers must
    // check isValid().
    if (!negativErlaubt && prozent.isNegative())
        prozent.m_gueltig = false;
    return prozent;
}

QString Prozent::toString(bool mitProzentZeichen, bool mitPlus, int nachkommastellen) const
{
    QString text = TzZahl::toString(nachkommastellen);
    if (mitProzentZeichen)
        text += QStringLiteral(" %");
    if (mitPlus && isPositive())
        text.prepend(QLatin1Char('+'));
    return text;
}

double Prozent::toFaktor(int art) const
{
    switch (art) {
    case 0:
        return m_wert / 100.0;
    case 1:
        return m_wert;
    default:
        return 0.0;
    }
}

bool Prozent::operator==(const Prozent &other) const
{
    // The numbers play no part when both are invalid; with one invalid side the base comparison
    // decides.
    if (!isValid() && !other.isValid())
        return true;
    return TzZahl::operator==(other);
}

const Prozent &Prozent::getHundert()
{
    static const Prozent hundert(100.0);
    return hundert;
}

const Prozent &Prozent::getNull()
{
    static const Prozent null(0.0);
    return null;
}
