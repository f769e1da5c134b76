/*
 * Replaces text that matches a search pattern, with m_suchArt deciding where the match must lie; a
 * value without a match stays as it is, and apply returns 0 either way.
 */
#include "utils/import/filterersetzen.h"

#include "utils/import/datenfilterjson.h"

#include <QCoreApplication>

using namespace DatenFilterJson;

int DatenFilter::FilterErsetzen::apply(QString &wert)
{
    const Qt::CaseSensitivity cs = m_grossKleinIgnorieren ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (m_suchArt) {
    // An empty pattern matches at the start of any non-empty value, so the target is then put in
    // front and nothing is removed.
    case SuchAnfang:
        if (wert.startsWith(m_suchMuster, cs))
            wert.replace(0, m_suchMuster.size(), m_zielWert);
        break;
    // Replaces each occurrence, but does not search the inserted text again: "a" to "aa" turns
    // "aba" into "aabaa".
    case SuchMitte:
        // An empty pattern would put the target between every two characters.
        if (!m_suchMuster.isEmpty())
            wert.replace(m_suchMuster, m_zielWert, cs);
        break;
    case SuchEnde:
        if (wert.endsWith(m_suchMuster, cs))
            wert.replace(wert.size() - m_suchMuster.size(), m_suchMuster.size(), m_zielWert);
        break;
    // An empty pattern matches only an empty value here, which lets the filter fill in a default.
    case SuchExakt:
        if (m_grossKleinIgnorieren ? wert.toUpper() == m_suchMuster.toUpper() : wert == m_suchMuster)
            wert = m_zielWert;
        break;
    default:
        break;
    }
    return 0;
}

QString DatenFilter::FilterErsetzen::getBeschreibung() const
{
    return getFilterTypName(getTyp()) + QLatin1String(" '") + m_suchMuster + QLatin1String("' ")
        + QCoreApplication::translate("Tz", "durch") + QLatin1String(" '") + m_zielWert + QLatin1Char('\'');
}

void DatenFilter::FilterErsetzen::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("SuchMuster"), m_suchMuster);
    objekt.insert(QStringLiteral("ZielWert"), m_zielWert);
    objekt.insert(QStringLiteral("GrossKleinIgnorieren"), flagText(m_grossKleinIgnorieren));
    objekt.insert(QStringLiteral("SuchArt"), wort(m_suchArt, suchTypen().mid(0, 4)));
}

void DatenFilter::FilterErsetzen::fromJson(const QJsonObject &objekt)
{
    m_suchMuster = leseText(objekt, QStringLiteral("SuchMuster"));
    m_zielWert = leseText(objekt, QStringLiteral("ZielWert"));
    // The fallback given is false, whereas a newly constructed filter starts with true.
    m_grossKleinIgnorieren = leseFlag(objekt, QStringLiteral("GrossKleinIgnorieren"), false);
    m_suchArt = leseCode(objekt, QStringLiteral("SuchArt"), QString(), suchTypen().mid(0, 3), SuchExakt);
}

DatenFilter::Filter *DatenFilter::FilterErsetzen::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
