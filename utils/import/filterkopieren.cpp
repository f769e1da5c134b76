/*
 * Fetches the value of a source column, raw or filtered, and places it into the current value. The
 * flag m_filterAbarbeiten decides which of the two is read, and the reference methods report the
 * source column according to the same flag. They must therefore change together with apply.
 */
#include "utils/import/filterkopieren.h"

#include "utils/import/datenfilterjson.h"

#include <QCoreApplication>

using namespace DatenFilterJson;

// The source starts as the filter's own column, so a new filter refers to a column from the
// beginning.
DatenFilter::FilterKopieren::FilterKopieren(DatenFilter *datenFilter, int spalte)
    : Filter(datenFilter, spalte)
    , m_quellSpalte(spalte)
{
}

int DatenFilter::FilterKopieren::apply(QString &wert)
{
    QString text;
    // The own column's filtered value is what was handed in. Its raw value, in contrast, still
    // comes from the data filter. A return code of 1 is passed on with the value untouched.
    if (m_quellSpalte == m_spalte && m_filterAbarbeiten)
        text = wert;
    else if (m_datenFilter->getWert(m_quellSpalte, text, m_filterAbarbeiten) == 1)
        return 1;
    platziere(wert, text, m_platzierung);
    return 0;
}

bool DatenFilter::FilterKopieren::check(QString &meldung) const
{
    if (m_quellSpalte >= 0 && m_datenFilter->getAttributIds().contains(m_quellSpalte))
        return true;
    meldung = QCoreApplication::translate(
        "Tz", "Für den Kopieren-Filter muss eine Spalte zugewiesen werden, deren Inhalt kopiert werden soll.");
    return false;
}

// The source appears either here or in getUngefilterteReferenzen, never in both.
QList<int> DatenFilter::FilterKopieren::getGefilterteReferenzen(const Zuordnung &) const
{
    return m_filterAbarbeiten ? QList<int>{m_quellSpalte} : QList<int>();
}

QList<int> DatenFilter::FilterKopieren::getUngefilterteReferenzen(const Zuordnung &) const
{
    return m_filterAbarbeiten ? QList<int>() : QList<int>{m_quellSpalte};
}

// Leaves out the own column, since apply does not ask the data filter for its filtered value, and
// also a source that is read raw.
QList<int> DatenFilter::FilterKopieren::getLaufzeitReferenzen() const
{
    return m_filterAbarbeiten && m_quellSpalte != m_spalte ? QList<int>{m_quellSpalte} : QList<int>();
}

QString DatenFilter::FilterKopieren::getBeschreibung() const
{
    return getFilterTypName(getTyp()) + QLatin1Char(' ')
        + QCoreApplication::translate("Tz", "Lese Inhalt aus %1").arg(m_datenFilter->getAttributName(m_quellSpalte));
}

void DatenFilter::FilterKopieren::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("QuellSpalte"), spaltenKey(*m_datenFilter, m_quellSpalte));
    objekt.insert(QStringLiteral("FilterAbarbeiten"), flagText(m_filterAbarbeiten));
    objekt.insert(QStringLiteral("Platzierung"), wort(m_platzierung, platzierungen()));
}

void DatenFilter::FilterKopieren::fromJson(const QJsonObject &objekt)
{
    // The stored key is resolved through the data filter, so its attributes must be there before
    // this filter is loaded.
    m_quellSpalte = m_datenFilter->getAttributId(leseText(objekt, QStringLiteral("QuellSpalte")));
    m_filterAbarbeiten = leseFlag(objekt, QStringLiteral("FilterAbarbeiten"), false);
    m_platzierung = leseCode(objekt, QStringLiteral("Platzierung"), platzierungen().at(PlatzierungAnfang),
                             platzierungen().mid(0, 2), PlatzierungKomplettErsetzen);
}

DatenFilter::Filter *DatenFilter::FilterKopieren::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
