#pragma once

#include "utils/menge.h"
#include "utils/prozent.h"
#include "utils/tzzahl.h"

class MehrwertSteuer;

// The money amount of the system: article prices, position totals, deposits,
// charges and discounts. A TzZahl without members of its own, so it compares
// and rounds to cents like every amount; this class adds currency marks,
// arithmetic with quantities and percentages, and the price text with a
// reference quantity. There is one currency; amounts carry no currency code.
class Preis : public TzZahl
{
public:
    enum WaehrungsSymbol {
        ZusatzWaehrung = 0,
        Euro = 1,
        DruckSymbolOderEuro = 2,
        DruckSymbolOderErsatz = 3,
    };

    Preis() = default;
    explicit Preis(double wert) : TzZahl(wert) {}
    // Reads "12,50 €", "EUR 12,50" and the like; the validity tells whether
    // the rest was a number.
    explicit Preis(const QString &text);
    // The percentage amount of a position: |price × quantity| × percentage /
    // 100 in cents; a valid 0 unless the percentage is positive.
    Preis(const Preis &preis, const Menge &menge, const Prozent &prozent);
    // The old-part tax of an exchange part: VAT at the rate on a tenth of the
    // price, in cents.
    Preis(const Preis &preis, const MehrwertSteuer &satz);

    static Preis fromCentString(const QString &text);
    static Preis getMax() { return Preis(getMaxWert()); }
    static Preis getMin() { return Preis(getMinWert()); }

    // Kind 0 the sign of the additional currency column, 1 "€", 2 and 3 the
    // print symbol or their defaults; other kinds are empty.
    static QString getWaehrungsSymbol(int art);
    // The process-wide print symbol: stores the text (white space simplified)
    // when asked to, and returns the stored one, or the text given when none is.
    static QString setGetPrintSymbol(const QString &text, bool setzen = false);
    // The text without any currency symbol, "EURO" or "EUR" (any case).
    static QString removeWaehrungsSymbol(const QString &text);

    // Results are always valid, whatever the operands were.
    Preis operator+(const Preis &other) const { return Preis(m_wert + other.m_wert); }
    Preis operator-(const Preis &other) const { return Preis(m_wert - other.m_wert); }
    Preis &operator+=(const Preis &other);
    // Times a quantity or any other number; the unit plays no part.
    Preis operator*(const TzZahl &faktor) const { return Preis(m_wert * faktor.toDouble()); }
    Preis operator*(const Prozent &prozent) const { return Preis(m_wert * prozent.toFaktor(0)); }
    // A divisor of 0 cents is logged in-house; a quotient that is then no
    // finite number comes back as an invalid 0.
    Preis operator/(const Menge &menge) const;
    Preis operator/(const Prozent &prozent) const;
    // The share of this price in the other, in per cent.
    Prozent operator/(const Preis &other) const;

    // Net to gross: value × (1 + factor).
    void addProzent(const Prozent &prozent);
    // A discount: (1 − factor) × value.
    void subtractProzent(const Prozent &prozent);
    Preis abs() const;
    // Rounds in place; the validity stays as it was.
    Preis &runden(int nachkommastellen);

    using TzZahl::toString;
    QString toString(const char *dezimalTrenner, int nachkommastellen = -1) const
    {
        return TzZahl::toString(QString::fromUtf8(dezimalTrenner), nachkommastellen);
    }
    // The number text, " €" when wanted, and "/ <reference quantity>" between
    // narrow gaps unless the reference is 1 (in hundredths, any unit).
    QString toString(bool mitWaehrung, const Menge &bezug = Menge(1.0), int nachkommastellen = -1) const;
};
