#pragma once

#include "utils/import/filter.h"

#include <QPair>
#include <QRegularExpression>
#include <QVector>

// Looks the value (or another column's) up in a list of search patterns with
// target values and acts on the first pair that triggers: puts the target in
// front, behind or in place, replaces the hit, or has the record ignored.
class DatenFilter::FilterVergleichsListe : public DatenFilter::Filter
{
public:
    enum Aktion {
        AktionAnfangSetzen = 0,
        AktionEndeSetzen = 1,
        AktionKomplettErsetzen = 2,
        AktionTrefferErsetzen = 3,
        AktionIgnorieren = 4
    };
    enum Treffer { TrefferGefunden = 0, KeinTreffer = 1 };

    // Pairs of search pattern and target value.
    using Liste = QList<QPair<QString, QString>>;

    FilterVergleichsListe(DatenFilter *datenFilter, int spalte);

    int apply(QString &wert) override;
    int getTyp() const override { return TypVergleichsListe; }
    QList<int> getLaufzeitReferenzen() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    Liste getListe() const { return m_liste; }
    void setListe(const Liste &liste);
    int getAktion() const { return m_aktion; }
    void setAktion(int aktion) { m_aktion = aktion; }
    int getSuchTyp() const { return m_suchTyp; }
    void setSuchTyp(int suchTyp);
    int getTreffer() const { return m_treffer; }
    void setTreffer(int treffer) { m_treffer = treffer; }
    int getQuellSpalte() const { return m_quellSpalte; }
    void setQuellSpalte(int spalte) { m_quellSpalte = spalte; }
    bool isFilterAbarbeiten() const { return m_filterAbarbeiten; }
    void setFilterAbarbeiten(bool wert) { m_filterAbarbeiten = wert; }
    bool isGrossKleinIgnorieren() const { return m_grossKleinIgnorieren; }
    void setGrossKleinIgnorieren(bool wert);
    bool isDefaultZielwert() const { return m_isDefaultZielwert; }
    QString getDefaultZielwert() const { return m_defaultZielwert; }
    void setDefaultZielwert(bool aktiv, const QString &zielwert);

private:
    bool passt(int index, const QString &text) const;
    // The wildcard expressions of the list, compiled once per setting.
    const QVector<QRegularExpression> &getWildcardMuster() const;

    Liste m_liste;
    int m_aktion = AktionKomplettErsetzen;
    int m_suchTyp = SuchExakt;
    int m_treffer = TrefferGefunden;
    int m_quellSpalte;
    bool m_filterAbarbeiten = true;
    bool m_grossKleinIgnorieren = true;
    bool m_isDefaultZielwert = false;
    QString m_defaultZielwert;

    mutable QVector<QRegularExpression> m_wildcardMuster;
    mutable bool m_wildcardMusterAktuell = false;
};
