#pragma once

#include "utils/import/datenfilter.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One filter of a data filter chain: it rewrites the running value of its
// column (or has the record ignored). Each kind derives from this class; the
// container that holds a filter decides by its conditions whether it runs.
class DatenFilter::Filter
{
public:
    Filter(DatenFilter *datenFilter, int spalte);
    virtual ~Filter();

    Filter &operator=(const Filter &) = delete;

    // Changes the running value in place; 0 keeps the record, 1 has it ignored.
    virtual int apply(QString &wert) = 0;
    // Whether the settings are usable; otherwise the reason goes to meldung.
    virtual bool check(QString &meldung) const;
    virtual int getTyp() const = 0;
    // Columns whose filtered / raw values the filter reads, as the dialog and
    // the import page see them; zuordnung holds the assigned attributes.
    virtual QList<int> getGefilterteReferenzen(const Zuordnung &zuordnung) const;
    virtual QList<int> getUngefilterteReferenzen(const Zuordnung &zuordnung) const;
    // Columns other than its own whose filtered values apply() asks for; the
    // data filter refuses rings of these and never follows one at run time.
    virtual QList<int> getLaufzeitReferenzen() const;
    // One line for the filter list of the dialog.
    virtual QString getBeschreibung() const;
    virtual void toJson(QJsonObject &objekt) const;
    virtual void fromJson(const QJsonObject &objekt);
    // A copy with all settings for another data filter.
    virtual Filter *clone(DatenFilter *datenFilter) const = 0;

    DatenFilter *getDatenFilter() const { return m_datenFilter; }
    int getSpalte() const { return m_spalte; }
    void setSpalte(int spalte) { m_spalte = spalte; }

    // A new filter of the kind with its defaults; null for codes outside 0 to 10.
    static Filter *create(int typ, DatenFilter *datenFilter, int spalte);
    // The JSON key under which a kind's settings are stored; empty for 0.
    static QString getJsonKey(int typ);

protected:
    Filter(const Filter &) = default;

    // A copy of a filter of any kind with all its settings, for another owner.
    template<class T>
    static Filter *kopie(const T &filter, DatenFilter *datenFilter)
    {
        T *neu = new T(filter);
        neu->m_datenFilter = datenFilter;
        return neu;
    }

    // The fetched text placed by a Platzierung code (0 in front, 1 behind,
    // 2 replacing; other codes leave the value alone).
    static void platziere(QString &wert, const QString &text, int platzierung);

    DatenFilter *m_datenFilter;
    int m_spalte;
};

// The kind of a container whose kind the user has not chosen yet. It is never
// applied; the dialog shows it as "Neuer Filter".
class DatenFilter::FilterUndefiniert : public DatenFilter::Filter
{
public:
    using Filter::Filter;
    int apply(QString &wert) override;
    int getTyp() const override { return TypUndefiniert; }
    Filter *clone(DatenFilter *datenFilter) const override;
};

// Drops every record that reaches it; placed behind conditions it drops the
// records for which they hold.
class DatenFilter::FilterIgnorieren : public DatenFilter::Filter
{
public:
    using Filter::Filter;
    int apply(QString &wert) override;
    int getTyp() const override { return TypIgnorieren; }
    Filter *clone(DatenFilter *datenFilter) const override;
};
