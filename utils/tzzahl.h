#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

// Base of every amount the system handles (quantities, prices, percentages,
// VAT rates). It fixes the one rule all of them share: values are compared,
// tested for sign and turned into cents only after rounding to hundredths with
// Tz::round, so 1.001 and 1.004 are the same amount. A failed parse only
// clears the validity flag; operations never look at it.
class TzZahl
{
public:
    TzZahl() = default;
    explicit TzZahl(double wert) : m_wert(wert) {}
    virtual ~TzZahl() = default;

    TzZahl(const TzZahl &) = default;
    TzZahl &operator=(const TzZahl &) = default;

    virtual double toDouble() const { return m_wert; }
    virtual bool isValid() const { return m_gueltig; }
    // Range test of the validators; only VAT rates restrict it.
    virtual bool isInRange() const { return true; }

    bool isNull() const { return toCent() == 0; }
    bool isPositive() const { return toCent() > 0; }
    bool isNegative() const { return toCent() < 0; }
    // -1 for negative values, otherwise 1 (zero included).
    int getVorzeichen() const { return isNegative() ? -1 : 1; }
    // Whether the value has decimals within two places (2.001 has none).
    bool hasNachkommastellen() const;
    void clear();

    bool operator==(const TzZahl &other) const { return toCent() == other.toCent(); }
    bool operator!=(const TzZahl &other) const { return toCent() != other.toCent(); }
    bool operator<(const TzZahl &other) const { return toCent() < other.toCent(); }
    bool operator<=(const TzZahl &other) const { return toCent() <= other.toCent(); }
    bool operator>(const TzZahl &other) const { return toCent() > other.toCent(); }
    bool operator>=(const TzZahl &other) const { return toCent() >= other.toCent(); }

    // The value rounded to hundredths, as an integer and as decimal text.
    qint64 toCent() const;
    QString toCentString() const;

    // Number text in the application locale with group separators; a negative
    // count shows the significant decimals, at most two.
    QString toString(int nachkommastellen = -1) const;
    // Without group separators, with the given decimal mark (the protocol
    // writers pass ",").
    QString toString(const QString &dezimalTrenner, int nachkommastellen = -1) const;
    QString toPunktString(int nachkommastellen = -1) const;

    // Kind 0 parses a number text (the result of the parse becomes the validity),
    // kind 1 reads hundredths; other kinds change nothing.
    void setFromString(const QString &text, int art = 0);

    // Hundredths text as a value; text that is no whole number gives 0.
    static double centStringToDouble(const QString &text);
    // Whether a value read from a text makes sense as an amount, count or
    // rate: a finite number of at most a trillion either way. No figure of
    // the trade comes near it, and a sum of ninety thousand such still fits
    // the hundredths. A text beyond it reads as an invalid 0: an infinite or
    // huge figure from outside never reaches a total.
    static bool isImSinn(double wert);
    static constexpr double maxSinn = 1e12;
    // The signed 32-bit range in hundredths; the types themselves never clamp.
    static double getMaxWert() { return 21474836.47; }
    static double getMinWert() { return -21474836.48; }

    // The value exactly, with its validity: a compact copy of values that
    // must come back as they were (a document's lines held packed while no
    // one shows them). A kind's own parts (a quantity's unit) go beside it.
    friend QDataStream &operator<<(QDataStream &stream, const TzZahl &zahl);
    friend QDataStream &operator>>(QDataStream &stream, TzZahl &zahl);

protected:
    bool m_gueltig = true;
    double m_wert = 0.0;

private:
    int anzahlNachkommastellen(int nachkommastellen) const;
};
