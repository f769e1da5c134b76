#pragma once

#include "utils/import/filter.h"

// Replaces a search pattern at the start, anywhere, at the end, or the whole
// value when it equals the pattern.
class DatenFilter::FilterErsetzen : public DatenFilter::Filter
{
public:
    using Filter::Filter;

    int apply(QString &wert) override;
    int getTyp() const override { return TypErsetzen; }
    QString getBeschreibung() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    // SuchAnfang to SuchExakt.
    int getSuchArt() const { return m_suchArt; }
    void setSuchArt(int suchArt) { m_suchArt = suchArt; }
    QString getSuchMuster() const { return m_suchMuster; }
    void setSuchMuster(const QString &muster) { m_suchMuster = muster; }
    QString getZielWert() const { return m_zielWert; }
    void setZielWert(const QString &zielWert) { m_zielWert = zielWert; }
    bool isGrossKleinIgnorieren() const { return m_grossKleinIgnorieren; }
    void setGrossKleinIgnorieren(bool wert) { m_grossKleinIgnorieren = wert; }

private:
    int m_suchArt = SuchAnfang;
    QString m_suchMuster;
    QString m_zielWert;
    bool m_grossKleinIgnorieren = true;
};
