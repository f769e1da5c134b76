#pragma once

#include <QString>
#include <QtGlobal>

class Menge;

// The weight of an article or a shipment in whole grams. It reads user input
// with a unit word ("1,5 kg", "250g"), adds and compares weights, multiplies a
// piece weight by a quantity and shows weights in grams or kilograms.
class Gewicht
{
public:
    enum Einheit {
        Gramm = 0,
        Kilogramm = 1
    };

    Gewicht() = default;
    explicit Gewicht(qint32 gramm) : m_gramm(gramm) {}
    Gewicht(const QString &text, int einheit);
    // The unit is read from the word at the end of the text; grams without one.
    explicit Gewicht(const QString &text);

    static Gewicht getMax();
    static Gewicht getMin();

    qint32 getGramm() const { return m_gramm; }

    bool operator==(const Gewicht &other) const { return m_gramm == other.m_gramm; }
    bool operator!=(const Gewicht &other) const { return m_gramm != other.m_gramm; }
    bool operator<(const Gewicht &other) const { return m_gramm < other.m_gramm; }
    bool operator<=(const Gewicht &other) const { return m_gramm <= other.m_gramm; }
    bool operator>(const Gewicht &other) const { return m_gramm > other.m_gramm; }
    bool operator>=(const Gewicht &other) const { return m_gramm >= other.m_gramm; }

    Gewicht operator+(const Gewicht &other) const;
    Gewicht &operator+=(const Gewicht &other);
    // The sum of a shipment's weights: beyond the largest (or below the
    // smallest) weight it stays there instead of running over into the other
    // sign, so that a sum of heavy lines is never read as light.
    static Gewicht summe(const Gewicht &a, const Gewicht &b);
    // A piece weight times a count of pieces; other units leave the weight as it is.
    Gewicht operator*(const Menge &menge) const;

    static int getEinheitFromString(const QString &text);
    static QString getEinheitText(int einheit, int textArt);

    // "1,5 kg" in the application locale with the unit text of that kind.
    QString toString(int textArt, int einheit) const;
    // Kilograms from 1000 g on, grams below.
    QString toString(int textArt) const;
    // The number alone with the given separators (the protocol: grams, ",").
    QString toZahlString(const QString &dezimalTrenner, int einheit,
                         const QString &tausenderTrenner = QString()) const;

private:
    QString getZahlText(int einheit, const QString &dezimalTrenner, const QString &tausenderTrenner) const;

    qint32 m_gramm = 0;
};

Gewicht operator*(const Menge &menge, const Gewicht &gewicht);
