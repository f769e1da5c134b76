/*
 * Overwrites the value with a stored text and carries that text to and from JSON under a single
 * key.
 */
#include "utils/import/filterfesterinhalt.h"

#include "utils/import/datenfilterjson.h"

int DatenFilter::FilterFesterInhalt::apply(QString &wert)
{
    // The old value is not read, so nothing that earlier filters made of it survives this step.
    wert = m_festerInhalt;
    return 0;
}

QString DatenFilter::FilterFesterInhalt::getBeschreibung() const
{
    return getFilterTypName(getTyp()) + QLatin1String(" '") + m_festerInhalt + QLatin1Char('\'');
}

void DatenFilter::FilterFesterInhalt::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("FesterInhalt"), m_festerInhalt);
}

void DatenFilter::FilterFesterInhalt::fromJson(const QJsonObject &objekt)
{
    m_festerInhalt = DatenFilterJson::leseText(objekt, QStringLiteral("FesterInhalt"));
}

DatenFilter::Filter *DatenFilter::FilterFesterInhalt::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
