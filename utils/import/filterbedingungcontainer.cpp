/*
 * Holds one filter together with the conditions that gate it, and owns both. isAnzuwenden answers
 * whether the filter should run for the current value; running it is left to the caller. Filter
 * and conditions carry their own column and DatenFilter, so clone and setSpalte have to pass
 * changes on to them. In JSON the key above the settings expresses the filter's kind, and fromJson
 * uses it to recreate the filter before it reads the conditions.
 */
#include "utils/import/filterbedingungcontainer.h"

#include "utils/import/datenfilterjson.h"
#include "utils/import/filter.h"
#include "utils/import/filterbedingung.h"

#include <QCoreApplication>
#include <QJsonArray>

using namespace DatenFilterJson;

DatenFilter::FilterBedingungContainer::FilterBedingungContainer(int spalte, DatenFilter *datenFilter)
    : m_spalte(spalte)
    , m_datenFilter(datenFilter)
{
}

DatenFilter::FilterBedingungContainer::~FilterBedingungContainer()
{
    delete m_filter;
    qDeleteAll(m_bedingungen);
}

int DatenFilter::FilterBedingungContainer::getFilterTyp() const
{
    return m_filter ? m_filter->getTyp() : TypUndefiniert;
}

void DatenFilter::FilterBedingungContainer::setFilterTyp(int typ)
{
    if (m_filter && m_filter->getTyp() == typ)
        return;
    // Created before the old filter is deleted, so that an unknown kind leaves the existing filter
    // and its settings in place.
    Filter *neu = Filter::create(typ, m_datenFilter, m_spalte);
    if (!neu)
        return;
    delete m_filter;
    m_filter = neu;
}

DatenFilter::FilterBedingung *DatenFilter::FilterBedingungContainer::addBedingung()
{
    auto *bedingung = new FilterBedingung(m_spalte, m_datenFilter);
    m_bedingungen.append(bedingung);
    return bedingung;
}

void DatenFilter::FilterBedingungContainer::removeBedingung(int index)
{
    if (index < 0 || index >= m_bedingungen.size())
        return;
    // Later conditions move up one index, and pointers to the removed one become invalid.
    delete m_bedingungen.takeAt(index);
}

DatenFilter::FilterBedingung *DatenFilter::FilterBedingungContainer::getBedingung(int index) const
{
    return index >= 0 && index < m_bedingungen.size() ? m_bedingungen.at(index) : nullptr;
}

bool DatenFilter::FilterBedingungContainer::isAnzuwenden(const QString &wert) const
{
    // Switched-off conditions do not hold the filter back: with one unfulfilled condition the
    // result is true while m_bedingungenAktiv is off and false once it is on.
    if (!isBedingungenAktiv())
        return true;
    for (const FilterBedingung *bedingung : m_bedingungen) {
        if (!bedingung->isErfuellt(wert))
            return false;
    }
    return true;
}

DatenFilter::FilterBedingungContainer *DatenFilter::FilterBedingungContainer::clone(DatenFilter *datenFilter) const
{
    auto *kopie = new FilterBedingungContainer(m_spalte, datenFilter);
    kopie->m_aktiv = m_aktiv;
    kopie->m_bedingungenAktiv = m_bedingungenAktiv;
    if (m_filter)
        kopie->m_filter = m_filter->clone(datenFilter);
    for (const FilterBedingung *bedingung : m_bedingungen) {
        auto *neu = new FilterBedingung(*bedingung);
        // The copied condition still points to the source's DatenFilter and must be redirected to
        // the new one.
        neu->setDatenFilter(datenFilter);
        kopie->m_bedingungen.append(neu);
    }
    return kopie;
}

void DatenFilter::FilterBedingungContainer::setSpalte(int spalte)
{
    m_spalte = spalte;
    if (m_filter)
        m_filter->setSpalte(spalte);
    // Only the column whose running value a condition receives changes; its comparison column and
    // formulas stay as they were.
    for (FilterBedingung *bedingung : qAsConst(m_bedingungen))
        bedingung->setSpalte(spalte);
}

QString DatenFilter::FilterBedingungContainer::getBeschreibung() const
{
    // A missing filter also reports TypUndefiniert, so this test keeps the call below from using a
    // null pointer.
    if (getFilterTyp() == TypUndefiniert)
        return QCoreApplication::translate("Tz", "Neuer Filter");
    return m_filter->getBeschreibung();
}

void DatenFilter::FilterBedingungContainer::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("Aktiv"), flagText(m_aktiv));
    objekt.insert(QStringLiteral("BedingungenAktiv"), flagText(m_bedingungenAktiv));
    QJsonObject einstellungen;
    if (m_filter)
        m_filter->toJson(einstellungen);
    // Without a filter, an empty object goes under the key of TypUndefiniert, a kind fromJson does
    // not search for.
    objekt.insert(Filter::getJsonKey(getFilterTyp()), einstellungen);
    QJsonArray bedingungen;
    for (const FilterBedingung *bedingung : m_bedingungen) {
        QJsonObject eintrag;
        bedingung->toJson(eintrag);
        bedingungen.append(eintrag);
    }
    objekt.insert(QStringLiteral("BedingungsListe"), bedingungen);
}

void DatenFilter::FilterBedingungContainer::fromJson(const QJsonObject &objekt)
{
    m_aktiv = leseFlag(objekt, QStringLiteral("Aktiv"), true);
    m_bedingungenAktiv = leseFlag(objekt, QStringLiteral("BedingungenAktiv"), false);

    // The order in which stored containers are searched for their kind.
    static const int typen[] = {TypLoeschen,    TypBerechnen,    TypEinfuegen,           TypIgnorieren,
                                TypErsetzen,    TypKopieren,     TypFesterInhalt,        TypVorherigerDatensatz,
                                TypVergleichsListe, TypArtikelStammDaten};
    // The first key present decides and ends the search. A kind absent from typen would be written
    // but not read back.
    for (const int typ : typen) {
        const QString key = Filter::getJsonKey(typ);
        if (!objekt.contains(key))
            continue;
        // A new filter of the kind with its defaults reads its settings.
        delete m_filter;
        m_filter = Filter::create(typ, m_datenFilter, m_spalte);
        m_filter->fromJson(objekt.value(key).toObject());

        const QJsonArray bedingungen = objekt.value(QStringLiteral("BedingungsListe")).toArray();
        // Appending keeps the stored order, which is the order isAnzuwenden evaluates in.
        for (const QJsonValue &eintrag : bedingungen)
            addBedingung()->fromJson(eintrag.toObject());
        return;
    }
}
