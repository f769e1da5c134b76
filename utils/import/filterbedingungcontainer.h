#pragma once

#include "utils/import/datenfilter.h"

#include <QJsonObject>
#include <QList>

// One link of a column's filter chain: a filter and the conditions under
// which it runs. An inactive container is skipped; conditions are in force
// when switched on or when there are none.
class DatenFilter::FilterBedingungContainer
{
public:
    FilterBedingungContainer(int spalte, DatenFilter *datenFilter);
    ~FilterBedingungContainer();

    FilterBedingungContainer(const FilterBedingungContainer &) = delete;
    FilterBedingungContainer &operator=(const FilterBedingungContainer &) = delete;

    Filter *getFilter() const { return m_filter; }
    // The kind of the filter; 0 without one.
    int getFilterTyp() const;
    // Replaces the filter by a new one of the kind with its defaults; nothing
    // when the kind is the same or outside 0 to 10.
    void setFilterTyp(int typ);

    bool isAktiv() const { return m_aktiv; }
    void setAktiv(bool aktiv) { m_aktiv = aktiv; }
    // The switch as set.
    bool getBedingungenAktiv() const { return m_bedingungenAktiv; }
    void setBedingungenAktiv(bool aktiv) { m_bedingungenAktiv = aktiv; }
    // Whether the conditions are in force: switched on, or none there.
    bool isBedingungenAktiv() const { return m_bedingungenAktiv || m_bedingungen.isEmpty(); }

    FilterBedingung *addBedingung();
    void removeBedingung(int index);
    int getBedingungAnzahl() const { return m_bedingungen.size(); }
    FilterBedingung *getBedingung(int index) const;

    // Whether the filter runs for the record (conditions in force and all
    // fulfilled, evaluated in order until the first that fails).
    bool isAnzuwenden(const QString &wert) const;

    FilterBedingungContainer *clone(DatenFilter *datenFilter) const;
    QString getBeschreibung() const;
    void toJson(QJsonObject &objekt) const;
    // Reads flags, filter and conditions; a missing filter kind leaves the
    // filter undefined and the conditions unread.
    void fromJson(const QJsonObject &objekt);

    int getSpalte() const { return m_spalte; }
    // Moves the container, its filter and its conditions to another column.
    void setSpalte(int spalte);
    DatenFilter *getDatenFilter() const { return m_datenFilter; }

private:
    int m_spalte;
    DatenFilter *m_datenFilter;
    Filter *m_filter = nullptr;
    bool m_bedingungenAktiv = false;
    QList<FilterBedingung *> m_bedingungen;
    bool m_aktiv = true;
};
