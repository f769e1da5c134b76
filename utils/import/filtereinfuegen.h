#pragma once

#include "utils/import/filter.h"

// Puts a fixed text in front of the value, behind it, in its place or at a
// position.
class DatenFilter::FilterEinfuegen : public DatenFilter::Filter
{
public:
    enum Ort { OrtAnfang = 0, OrtEnde = 1, OrtKomplettErsetzen = 2, OrtPosition = 3 };

    using Filter::Filter;

    int apply(QString &wert) override;
    int getTyp() const override { return TypEinfuegen; }
    QString getBeschreibung() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    int getOrt() const { return m_ort; }
    void setOrt(int ort) { m_ort = ort; }
    QString getInhalt() const { return m_inhalt; }
    void setInhalt(const QString &inhalt) { m_inhalt = inhalt; }
    // Counts Position from the right end.
    bool isVonRechts() const { return m_vonRechts; }
    void setVonRechts(bool vonRechts) { m_vonRechts = vonRechts; }
    // Counts from 0.
    int getPosition() const { return m_position; }
    void setPosition(int position) { m_position = position; }

private:
    int m_ort = OrtKomplettErsetzen;
    QString m_inhalt;
    bool m_vonRechts = false;
    int m_position = 0;
};
