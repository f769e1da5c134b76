#pragma once

#include "utils/import/datenfilter.h"
#include "utils/import/formel.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

// A condition of a filter container: it compares a column's value (raw or
// filtered) with a search pattern, or compares two formulas over the columns.
// The container's filter runs only when all its conditions hold.
class DatenFilter::FilterBedingung
{
public:
    enum VergleichsArt { VergleichZeichenFolgen = 0, VergleichFormel = 1 };
    enum FormelVergleichsArt {
        Groesser = 0,
        GroesserGleich = 1,
        Kleiner = 2,
        KleinerGleich = 3,
        Gleich = 4,
        Ungleich = 5
    };

    FilterBedingung(int spalte, DatenFilter *datenFilter);
    FilterBedingung(const FilterBedingung &other) = default;
    // Copies every field, the owner included.
    FilterBedingung &operator=(const FilterBedingung &other) = default;

    // Whether the condition holds for the record; wert is the running value of
    // the column being filtered.
    bool isErfuellt(const QString &wert) const;
    bool check(QString &meldung) const;
    QString getBeschreibung() const;
    void toJson(QJsonObject &objekt) const;
    void fromJson(const QJsonObject &objekt);

    DatenFilter *getDatenFilter() const { return m_datenFilter; }
    void setDatenFilter(DatenFilter *datenFilter) { m_datenFilter = datenFilter; }
    int getSpalte() const { return m_spalte; }
    void setSpalte(int spalte) { m_spalte = spalte; }
    int getVergleichsSpalte() const { return m_vergleichsSpalte; }
    void setVergleichsSpalte(int spalte) { m_vergleichsSpalte = spalte; }
    int getSuchTyp() const { return m_suchTyp; }
    void setSuchTyp(int suchTyp) { m_suchTyp = suchTyp; }
    QString getSuchMuster() const { return m_suchMuster; }
    void setSuchMuster(const QString &muster) { m_suchMuster = muster; }
    bool isVergleichsSpalteGefiltert() const { return m_vergleichsSpalteGefiltert; }
    void setVergleichsSpalteGefiltert(bool wert) { m_vergleichsSpalteGefiltert = wert; }
    bool isGrossKleinIgnorieren() const { return m_grossKleinIgnorieren; }
    void setGrossKleinIgnorieren(bool wert) { m_grossKleinIgnorieren = wert; }
    bool isNurWennBedingungErfuellt() const { return m_nurWennBedingungErfuellt; }
    void setNurWennBedingungErfuellt(bool wert) { m_nurWennBedingungErfuellt = wert; }
    int getVergleichsArt() const { return m_vergleichsArt; }
    void setVergleichsArt(int art) { m_vergleichsArt = art; }
    int getFormelVergleichsArt() const { return m_formelVergleichsArt; }
    void setFormelVergleichsArt(int art) { m_formelVergleichsArt = art; }
    QString getFormel1() const { return m_formel1; }
    QString getFormel2() const { return m_formel2; }
    // Stores both formulas and finds the columns they read.
    void setFormeln(const QString &formel1, const QString &formel2);
    // Columns of formula 1 or 2 read filtered / raw.
    QList<int> getFormelSpalten(int formel, bool gefiltert) const;

private:
    bool isZeichenFolgeErfuellt(const QString &wert) const;
    bool isFormelErfuellt(const QString &wert) const;
    // The value of a formula for the record; false when a column it reads has
    // the record ignored.
    bool berechneFormel(const QString &formel, const QList<int> &rohSpalten, const QList<int> &gefilterteSpalten,
                        const QString &wert, std::shared_ptr<const Formel::Vorlage> &vorlage,
                        double &ergebnis) const;

    DatenFilter *m_datenFilter;
    int m_spalte;
    int m_vergleichsSpalte;
    int m_suchTyp = SuchAnfang;
    QString m_suchMuster;
    bool m_vergleichsSpalteGefiltert = false;
    bool m_grossKleinIgnorieren = true;
    bool m_nurWennBedingungErfuellt = true;
    int m_vergleichsArt = VergleichZeichenFolgen;
    QString m_formel1;
    QList<int> m_formel1Gefiltert;
    QList<int> m_formel1Roh;
    QString m_formel2;
    QList<int> m_formel2Gefiltert;
    QList<int> m_formel2Roh;
    int m_formelVergleichsArt = Groesser;

    // The compiled wildcard pattern, kept while pattern and case mode stay.
    mutable QRegularExpression m_wildcard;
    mutable QString m_wildcardMuster;
    mutable bool m_wildcardGrossKlein = false;
    mutable bool m_wildcardGueltig = false;
    // Both formulas as read for the current names; copies share them.
    mutable std::shared_ptr<const Formel::Vorlage> m_vorlage1;
    mutable std::shared_ptr<const Formel::Vorlage> m_vorlage2;
};
