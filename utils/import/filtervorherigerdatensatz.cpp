/*
 * Places a value from the previous record into the current one, with source column, filtering and
 * placement as settings that are stored as JSON. Column access goes through getQuellSpalte, which
 * resolves a negative source to the own column.
 */
#include "utils/import/filtervorherigerdatensatz.h"

#include "utils/import/datenfilterjson.h"

using namespace DatenFilterJson;

DatenFilter::FilterVorherigerDatensatz::FilterVorherigerDatensatz(DatenFilter *datenFilter, int spalte)
    : Filter(datenFilter, spalte)
    , m_quellSpalte(spalte)
{
}

int DatenFilter::FilterVorherigerDatensatz::apply(QString &wert)
{
    // The first record has no predecessor, so its value stays as it is. The result is 0 on both
    // paths: this filter never drops a record.
    if (m_datenFilter->getDatensatzZaehler() == 0)
        return 0;
    platziere(wert, m_datenFilter->getVorherigenWert(getQuellSpalte(), m_filterAbarbeiten), m_platzierung);
    return 0;
}

void DatenFilter::FilterVorherigerDatensatz::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("Platzierung"), wort(m_platzierung, platzierungen()));
    objekt.insert(QStringLiteral("QuellSpalte"), m_datenFilter->getAttributKey(getQuellSpalte()));
    objekt.insert(QStringLiteral("FilterAbarbeiten"), flagText(m_filterAbarbeiten));
}

void DatenFilter::FilterVorherigerDatensatz::fromJson(const QJsonObject &objekt)
{
    m_platzierung = leseCode(objekt, QStringLiteral("Platzierung"), platzierungen().at(PlatzierungKomplettErsetzen),
                             platzierungen().mid(0, 2), PlatzierungKomplettErsetzen);
    // The own column's key is the fallback for a missing source.
    m_quellSpalte = m_datenFilter->getAttributId(
        leseText(objekt, QStringLiteral("QuellSpalte"), m_datenFilter->getAttributKey(m_spalte)));
    m_filterAbarbeiten = leseFlag(objekt, QStringLiteral("FilterAbarbeiten"), false);
}

DatenFilter::Filter *DatenFilter::FilterVorherigerDatensatz::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
