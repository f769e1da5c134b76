/*
 * Declares a filter with four ways of deleting, each with its own group of settings. setLoeschart
 * selects the group that apply reads, and the remaining settings are kept without effect. The
 * setters store values unchecked; limits are applied only when the filter runs.
 */
#pragma once

#include "utils/import/filter.h"

// Deletes part of the value: a range of positions, kinds of characters, or
// the text before or after a search pattern.
class DatenFilter::FilterLoeschen : public DatenFilter::Filter
{
public:
    // The numbers are indexes into the word list used for JSON, so a new value needs a word at the
    // same place.
    enum Loeschart {
        LoeschartZeichenbereich = 0,
        LoeschartZeichentyp = 1,
        LoeschartBisSuchmuster = 2,
        LoeschartAbSuchmuster = 3
    };

    using Filter::Filter;

    int apply(QString &wert) override;
    int getTyp() const override { return TypLoeschen; }
    QString getBeschreibung() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    // Positions count from 0.
    int getVon() const { return m_von; }
    void setVon(int von) { m_von = von; }
    int getBis() const { return m_bis; }
    // This position is itself deleted, and it is ignored while BisEnde is set.
    void setBis(int bis) { m_bis = bis; }
    bool isBisEnde() const { return m_bisEnde; }
    // The end lies in counting direction: the right end normally, the left end with VonRechts.
    void setBisEnde(bool bisEnde) { m_bisEnde = bisEnde; }
    bool isVonRechts() const { return m_vonRechts; }
    // Affects the range only; the pattern modes have direction flags of their own.
    void setVonRechts(bool vonRechts) { m_vonRechts = vonRechts; }
    bool isAlleBuchstaben() const { return m_alleBuchstaben; }
    void setAlleBuchstaben(bool wert) { m_alleBuchstaben = wert; }
    bool isAlleZiffern() const { return m_alleZiffern; }
    void setAlleZiffern(bool wert) { m_alleZiffern = wert; }
    bool isAlleSonderzeichen() const { return m_alleSonderzeichen; }
    void setAlleSonderzeichen(bool wert) { m_alleSonderzeichen = wert; }
    QString getEinzelZeichen() const { return m_einzelZeichen; }
    // Each character is deleted on its own and case-sensitively.
    void setEinzelZeichen(const QString &zeichen) { m_einzelZeichen = zeichen; }
    QString getBisSuchmuster() const { return m_bisSuchmuster; }
    // Found regardless of case; an empty pattern deletes nothing. The same holds for AbSuchmuster.
    void setBisSuchmuster(const QString &muster) { m_bisSuchmuster = muster; }
    bool isVonRechtsBisSuchmuster() const { return m_vonRechtsBisSuchmuster; }
    // Set, the text after the last match is deleted instead of the text before the first.
    void setVonRechtsBisSuchmuster(bool wert) { m_vonRechtsBisSuchmuster = wert; }
    QString getAbSuchmuster() const { return m_abSuchmuster; }
    void setAbSuchmuster(const QString &muster) { m_abSuchmuster = muster; }
    bool isVonRechtsAbSuchmuster() const { return m_vonRechtsAbSuchmuster; }
    // Set, everything through the last match is deleted instead of everything from the first.
    void setVonRechtsAbSuchmuster(bool wert) { m_vonRechtsAbSuchmuster = wert; }
    int getLoeschart() const { return m_loeschart; }
    void setLoeschart(int loeschart) { m_loeschart = loeschart; }

private:
    void loescheBereich(QString &wert) const;
    void loescheZeichentypen(QString &wert) const;

    int m_von = 0;
    int m_bis = 0;
    bool m_bisEnde = false;
    bool m_vonRechts = false;
    bool m_alleBuchstaben = false;
    bool m_alleZiffern = false;
    bool m_alleSonderzeichen = false;
    QString m_einzelZeichen;
    QString m_bisSuchmuster;
    bool m_vonRechtsBisSuchmuster = false;
    QString m_abSuchmuster;
    bool m_vonRechtsAbSuchmuster = false;
    // Together with m_von and m_bis at 0, this makes a new filter delete the first character.
    int m_loeschart = LoeschartZeichenbereich;
};
