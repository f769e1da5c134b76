#pragma once

#include "utils/tzzahl.h"

class Preis;

// A percentage: discounts, surcharges, bonuses and (through MehrwertSteuer) VAT
// rates. Unlike the other amounts, two invalid percentages compare equal, so
// an unset rate matches an unset rate.
class Prozent : public TzZahl
{
public:
    Prozent() = default;
    explicit Prozent(double wert) : TzZahl(wert) {}
    // Accepts "12", "12%" and "12 %".
    explicit Prozent(const QString &text);
    // The percentage by which b lies below the reference price a; defined with
    // the prices.
    Prozent(const Preis &a, const Preis &b);

    // Reads hundredths; a negative value is invalid unless allowed.
    static Prozent fromCentString(const QString &text, bool negativErlaubt = false);

    using TzZahl::toString;
    // Without this a literal decimal mark would convert to bool and pick the
    // percent text below.
    QString toString(const char *dezimalTrenner, int nachkommastellen = -1) const
    {
        return TzZahl::toString(QString::fromUtf8(dezimalTrenner), nachkommastellen);
    }
    // The number text, " %" when wanted, and "+" in front of positive values
    // when wanted.
    virtual QString toString(bool mitProzentZeichen, bool mitPlus = false, int nachkommastellen = -1) const;
    // Kind 0: the factor (20 % -> 0.2), kind 1: the value itself, others 0.
    virtual double toFaktor(int art = 0) const;

    bool operator==(const Prozent &other) const;
    bool operator!=(const Prozent &other) const { return !(*this == other); }
    // 10 % of 20 % is 2 %.
    Prozent operator*(const Prozent &other) const { return Prozent(m_wert * other.m_wert / 100.0); }
    Prozent operator+(const Prozent &other) const { return Prozent(m_wert + other.m_wert); }

    static const Prozent &getHundert();
    static const Prozent &getNull();
    static Prozent getMax() { return Prozent(getMaxWert()); }
    static Prozent getMin() { return Prozent(getMinWert()); }
};
