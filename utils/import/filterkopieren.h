#pragma once

#include "utils/import/filter.h"

// Copies the value of another column of the same record (raw, or after that
// column's filters) into the value.
class DatenFilter::FilterKopieren : public DatenFilter::Filter
{
public:
    FilterKopieren(DatenFilter *datenFilter, int spalte);

    int apply(QString &wert) override;
    bool check(QString &meldung) const override;
    int getTyp() const override { return TypKopieren; }
    QList<int> getGefilterteReferenzen(const Zuordnung &zuordnung) const override;
    QList<int> getUngefilterteReferenzen(const Zuordnung &zuordnung) const override;
    QList<int> getLaufzeitReferenzen() const override;
    QString getBeschreibung() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    int getQuellSpalte() const { return m_quellSpalte; }
    void setQuellSpalte(int spalte) { m_quellSpalte = spalte; }
    // Reads the source column's filtered value instead of its raw value.
    bool isFilterAbarbeiten() const { return m_filterAbarbeiten; }
    void setFilterAbarbeiten(bool wert) { m_filterAbarbeiten = wert; }
    int getPlatzierung() const { return m_platzierung; }
    void setPlatzierung(int platzierung) { m_platzierung = platzierung; }

private:
    int m_quellSpalte;
    bool m_filterAbarbeiten = true;
    int m_platzierung = PlatzierungKomplettErsetzen;
};
