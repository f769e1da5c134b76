/*
 * Declares a filter whose only state of its own is one text, which apply writes and the JSON
 * methods save and load.
 */
#pragma once

#include "utils/import/filter.h"

// Replaces the value by a fixed text.
class DatenFilter::FilterFesterInhalt : public DatenFilter::Filter
{
public:
    using Filter::Filter;

    int apply(QString &wert) override;
    int getTyp() const override { return TypFesterInhalt; }
    QString getBeschreibung() const override;
    void toJson(QJsonObject &objekt) const override;
    void fromJson(const QJsonObject &objekt) override;
    Filter *clone(DatenFilter *datenFilter) const override;

    QString getFesterInhalt() const { return m_festerInhalt; }
    void setFesterInhalt(const QString &inhalt) { m_festerInhalt = inhalt; }

private:
    // Empty in a new filter, whose apply then clears the value.
    QString m_festerInhalt;
};
