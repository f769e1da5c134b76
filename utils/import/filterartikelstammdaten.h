#pragma once

#include "utils/import/filter.h"

// Takes one attribute of the record's article from the master data (price,
// stock, supplier ...), looked up by the key columns of the data filter.
class DatenFilter::FilterArtikelStammDaten : public DatenFilter::Filter
{
public:
    enum Aktion { AktionAnfangSetzen = 0, AktionEndeSetzen = 1, AktionKomplettErsetzen = 2 };

    using Filter::Filter;

    int apply(QString &wert) override;
    int getTyp() const override { return TypArtikelStammDaten; }
    QList<int> getGefilterteReferenzen(const Zuordnung &zuordnung) const override;
    QList<int> getLaufzeitReferenzen() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    int getAktion() const { return m_aktion; }
    void setAktion(int aktion) { m_aktion = aktion; }
    // Number 0 to 34 of the master-data attribute.
    int getAttribut() const { return m_attribut; }
    void setAttribut(int attribut) { m_attribut = attribut; }
    bool isFesterInhaltWennKeinArtikel() const { return m_festerInhaltWennKeinArtikel; }
    QString getFesterInhalt() const { return m_festerInhalt; }
    void setFesterInhalt(bool wennKeinArtikel, const QString &inhalt);

    // The attribute of a found article as text.
    static QString getAttributText(const StammDatenArtikel &artikel, int attribut);

private:
    int m_aktion = AktionKomplettErsetzen;
    int m_attribut = 4;
    bool m_festerInhaltWennKeinArtikel = false;
    QString m_festerInhalt;
};
