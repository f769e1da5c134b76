#pragma once

#include "utils/tzzahl.h"

// The quantity of an article, basket position, document line or stock entry,
// or the reference quantity of a price (per 100 m). Comparisons look at the
// value only, never at the unit; arithmetic keeps the left operand's unit.
class Menge : public TzZahl
{
public:
    // Backed by int so that any stored unit, also one this program does not
    // know (a newer server, a foreign data file), is a valid value: it is
    // kept, written back unchanged and simply has no texts.
    enum Einheit : int {
        Stueck = 0,
        Zentimeter = 1,
        Meter = 2,
        Liter = 3,
        Milliliter = 4,
        Gramm = 5,
        Kilogramm = 6,
        Arbeitswert = 7,
        Leistung = 8,
        Quadratmeter = 9,
        Quadratzentimeter = 10,
        StueckProSatz = 11,
        Tonne = 12
    };

    // Kinds of unit text: 1 symbol, 2 long name, 3 to 8 codes of the trade
    // data formats (3 and 8 UN/ECE Rec. 20); 0 and others give no text.
    enum EinheitTextArt {
        KeinText = 0,
        Symbol = 1,
        Name = 2,
        CodeUnece = 3,
        CodeUnecePcs = 4,
        CodeKurz = 5,
        CodeKlein = 6,
        CodeLang = 7,
        CodeUneceH87 = 8
    };

    Menge() = default;
    explicit Menge(double wert, Einheit einheit = Stueck) : TzZahl(wert), m_einheit(einheit) {}
    explicit Menge(Einheit einheit) : m_einheit(einheit) {}
    // Reads "2,5 kg", "10 Stück", "3qm"; an unknown unit word gives Stück.
    explicit Menge(const QString &text);
    Menge(const QString &text, Einheit einheit);

    static Menge getEins(Einheit einheit = Stueck) { return Menge(1.0, einheit); }
    static Menge fromCentString(const QString &text, Einheit einheit = Stueck);
    static Menge getMax(Einheit einheit = Stueck) { return Menge(getMaxWert(), einheit); }
    static Menge getMin(Einheit einheit = Stueck) { return Menge(getMinWert(), einheit); }

    Einheit getEinheit() const { return m_einheit; }
    void setEinheit(Einheit einheit) { m_einheit = einheit; }

    using TzZahl::setFromString;
    // Parses the number part of the text (a trailing unit word is dropped) and
    // takes the given unit; a text without digits makes the quantity invalid.
    void setFromString(const QString &text, Einheit einheit);

    Menge operator+(const Menge &other) const { return Menge(m_wert + other.m_wert, m_einheit); }
    Menge operator-(const Menge &other) const { return Menge(m_wert - other.m_wert, m_einheit); }
    Menge &operator+=(const TzZahl &other);
    // Remainder in hundredths with the sign of the left operand; a divisor of
    // 0 hundredths gives 0.
    Menge operator%(const Menge &other) const;

    Menge abs() const;
    // The quantity rounded up (away from zero) to whole packs of the given size.
    Menge aufrundenAufVielfaches(const Menge &packung) const;
    void runden(int nachkommastellen);
    void abschneiden(int nachkommastellen);

    bool isStueck() const { return m_einheit == Stueck || m_einheit == StueckProSatz; }
    bool isEins() const { return toCent() == 100; }

    static QString getEinheitText(int einheit, int textArt, bool singular = true);
    // Singular exactly when the value is 1 or -1.
    QString getEinheitText(int textArt) const;
    // The number text, then a blank and the unit text of that kind when there is one.
    QString toString(int textArt, int nachkommastellen = -1) const;
    // The plain number text of TzZahl with the given decimal mark.
    QString toString(const QString &dezimalTrenner, int nachkommastellen = -1) const
    {
        return TzZahl::toString(dezimalTrenner, nachkommastellen);
    }

    static Einheit parseEinheit(const QString &wort);
    // True when the word names a unit: a word parseEinheit knows, a word for
    // pieces ("Stück", "Stk", "St" and the trade codes "PCE", "PCS", "H87"),
    // or no word at all. parseEinheit reads every other word as pieces too,
    // so a reader of outside data asks this to see that a word was not
    // understood.
    static bool isEinheitWort(const QString &wort);

private:
    // The number part left when every trailing non-digit is taken out.
    static QString zahlTeil(const QString &text);

    Einheit m_einheit = Stueck;
};
