#pragma once

#include "utils/import/filter.h"

// Takes a value of the previous accepted record, for files that leave a
// field empty when it repeats.
class DatenFilter::FilterVorherigerDatensatz : public DatenFilter::Filter
{
public:
    FilterVorherigerDatensatz(DatenFilter *datenFilter, int spalte);

    int apply(QString &wert) override;
    int getTyp() const override { return TypVorherigerDatensatz; }
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    // A negative source means the own column.
    int getQuellSpalte() const { return m_quellSpalte < 0 ? m_spalte : m_quellSpalte; }
    void setQuellSpalte(int spalte) { m_quellSpalte = spalte; }
    bool isFilterAbarbeiten() const { return m_filterAbarbeiten; }
    void setFilterAbarbeiten(bool wert) { m_filterAbarbeiten = wert; }
    int getPlatzierung() const { return m_platzierung; }
    void setPlatzierung(int platzierung) { m_platzierung = platzierung; }

private:
    int m_quellSpalte;
    bool m_filterAbarbeiten = true;
    int m_platzierung = PlatzierungKomplettErsetzen;
};
