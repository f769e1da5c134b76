/*
 * Matches a column's text against an ordered list of pattern and target pairs and changes the
 * value, or reports the record as ignored by returning 1. apply fetches and normalises the source
 * text, lets passt test one pair after the other, and stops at the first pair whose result fits
 * m_treffer and whose action ends the walk. Wildcard patterns are compiled lazily into a cache, so
 * whatever changes the list, the search type or the case setting must clear
 * m_wildcardMusterAktuell. toJson and fromJson store the same settings, with codes written as
 * words.
 */
#include "utils/import/filtervergleichsliste.h"

#include "utils/import/datenfilterjson.h"

#include <QJsonArray>

using namespace DatenFilterJson;

namespace {

// Indexed by the Aktion code, so the order must follow the enum: code 3, AktionTrefferErsetzen,
// gives the fourth word.
const QStringList &vergleichsAktionen()
{
    static const QStringList woerter = {QStringLiteral("AnfangSetzen"), QStringLiteral("EndeSetzen"),
                                        QStringLiteral("KomplettErsetzen"), QStringLiteral("TrefferErsetzen"),
                                        QStringLiteral("Ignorieren")};
    return woerter;
}

const QStringList &trefferWoerter()
{
    static const QStringList woerter = {QStringLiteral("TrefferGefunden"), QStringLiteral("KeinTreffer")};
    return woerter;
}

} // namespace

DatenFilter::FilterVergleichsListe::FilterVergleichsListe(DatenFilter *datenFilter, int spalte)
    : Filter(datenFilter, spalte)
    , m_quellSpalte(spalte)
{
}

void DatenFilter::FilterVergleichsListe::setListe(const Liste &liste)
{
    m_liste = liste;
    m_wildcardMusterAktuell = false;
}

void DatenFilter::FilterVergleichsListe::setSuchTyp(int suchTyp)
{
    m_suchTyp = suchTyp;
    m_wildcardMusterAktuell = false;
}

void DatenFilter::FilterVergleichsListe::setGrossKleinIgnorieren(bool wert)
{
    m_grossKleinIgnorieren = wert;
    m_wildcardMusterAktuell = false;
}

void DatenFilter::FilterVergleichsListe::setDefaultZielwert(bool aktiv, const QString &zielwert)
{
    m_isDefaultZielwert = aktiv;
    m_defaultZielwert = zielwert;
}

// Rebuilds the cache only when the flag is down. It keeps one expression per pair in list order,
// because callers index it with the pair's position. For other search types it stays empty, yet
// counts as current until a setter or fromJson clears the flag.
const QVector<QRegularExpression> &DatenFilter::FilterVergleichsListe::getWildcardMuster() const
{
    if (!m_wildcardMusterAktuell) {
        m_wildcardMuster.clear();
        if (m_suchTyp == SuchWildcards) {
            m_wildcardMuster.reserve(m_liste.size());
            for (const auto &paar : m_liste)
                m_wildcardMuster.append(getWildcardAusdruck(paar.first, m_grossKleinIgnorieren));
        }
        m_wildcardMusterAktuell = true;
    }
    return m_wildcardMuster;
}

bool DatenFilter::FilterVergleichsListe::passt(int index, const QString &text) const
{
    const QString &muster = m_liste.at(index).first;
    const Qt::CaseSensitivity cs = m_grossKleinIgnorieren ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (m_suchTyp) {
    case SuchMitte:
        return text.contains(muster, cs);
    case SuchEnde:
        return text.endsWith(muster, cs);
    case SuchExakt:
        return text.compare(muster, cs) == 0;
    case SuchWildcards:
        return passtGanz(getWildcardMuster().at(index), text);
    default:
        // Takes SuchAnfang and also codes without a case of their own, which is why toJson writes
        // such codes as SuchAnfang.
        return text.startsWith(muster, cs);
    }
}

int DatenFilter::FilterVergleichsListe::apply(QString &wert)
{
    QString text;
    // The own column with filters applied is the value as it arrives here. Any other combination
    // asks the data filter, and a non-zero result from there ends this filter with wert untouched.
    if (m_quellSpalte == m_spalte && m_filterAbarbeiten) {
        text = wert;
    } else {
        const int ergebnis = m_datenFilter->getWert(m_quellSpalte, text, m_filterAbarbeiten);
        if (ergebnis != 0)
            return ergebnis;
    }
    // Only the text used for matching is normalised: "  A   B " is compared as "A B", while wert
    // keeps its spaces for the actions below.
    text = text.simplified();

    // With the exact pairs A=1 and B=2 and the text "B", TrefferGefunden passes over A and yields
    // 2. KeinTreffer already triggers on A, which does not match, and yields 1.
    const bool aufTreffer = m_treffer == TrefferGefunden;
    bool gefunden = false;
    for (int i = 0; i < m_liste.size(); ++i) {
        const bool treffer = passt(i, text);
        if (treffer != aufTreffer) {
            // Reached only with KeinTreffer; the check after the loop needs to know whether some
            // pair did match.
            if (treffer)
                gefunden = true;
            continue;
        }
        const QString &zielwert = m_liste.at(i).second;
        switch (m_aktion) {
        case AktionAnfangSetzen:
            wert.prepend(zielwert);
            return 0;
        case AktionEndeSetzen:
            wert.append(zielwert);
            return 0;
        case AktionTrefferErsetzen:
            if (m_suchTyp == SuchWildcards) {
                if (getWildcardMuster().at(i).isValid())
                    wert.replace(getWildcardMuster().at(i), zielwert);
            } else if (!m_liste.at(i).first.isEmpty()) {
                wert.replace(m_liste.at(i).first, zielwert,
                             m_grossKleinIgnorieren ? Qt::CaseInsensitive : Qt::CaseSensitive);
            }
            return 0;
        case AktionIgnorieren:
            if (aufTreffer)
                return 1;
            // Without a hit the pair has nothing to ignore; the walk goes on.
            break;
        default:
            wert = zielwert;
            return 0;
        }
    }

    // Ignoring without a hit can be decided only after the whole list has been seen. An empty list
    // has no hit either, so it ignores the record too.
    if (m_aktion == AktionIgnorieren && !aufTreffer && !gefunden)
        return 1;
    // Reached when no pair ended the walk. The default replaces the whole value whatever the
    // action is, even with an empty text.
    if (m_isDefaultZielwert)
        wert = m_defaultZielwert;
    return 0;
}

// Another column is reported only if its filtered value is used; the own column and unfiltered
// reads give an empty list.
QList<int> DatenFilter::FilterVergleichsListe::getLaufzeitReferenzen() const
{
    return m_filterAbarbeiten && m_quellSpalte != m_spalte ? QList<int>{m_quellSpalte} : QList<int>();
}

void DatenFilter::FilterVergleichsListe::toJson(QJsonObject &objekt) const
{
    objekt.insert(QStringLiteral("QuellSpalte"), spaltenKey(*m_datenFilter, m_quellSpalte));
    objekt.insert(QStringLiteral("FilterAbarbeiten"), flagText(m_filterAbarbeiten));
    objekt.insert(QStringLiteral("SuchTyp"), m_suchTyp >= SuchMitte && m_suchTyp <= SuchWildcards
                                                 ? suchTypen().at(m_suchTyp)
                                                 : suchTypen().at(SuchAnfang));
    QJsonArray liste;
    for (const auto &paar : m_liste) {
        liste.append(QJsonObject{{QStringLiteral("Suchmuster"), paar.first}, {QStringLiteral("Zielwert"), paar.second}});
    }
    objekt.insert(QStringLiteral("Liste"), liste);
    // The same flag as FilterAbarbeiten under a second key; fromJson reads only the first.
    objekt.insert(QStringLiteral("Gefiltert"), flagText(m_filterAbarbeiten));
    objekt.insert(QStringLiteral("GrossKleinIgnorieren"), flagText(m_grossKleinIgnorieren));
    objekt.insert(QStringLiteral("IsDefaultZielwert"), flagText(m_isDefaultZielwert));
    objekt.insert(QStringLiteral("DefaultZielwert"), m_defaultZielwert);
    if (m_treffer == TrefferGefunden || m_treffer == KeinTreffer)
        objekt.insert(QStringLiteral("Treffer"), trefferWoerter().at(m_treffer));
    objekt.insert(QStringLiteral("Aktion"), m_aktion >= AktionEndeSetzen && m_aktion <= AktionIgnorieren
                                                ? vergleichsAktionen().at(m_aktion)
                                                : vergleichsAktionen().at(AktionAnfangSetzen));
}

void DatenFilter::FilterVergleichsListe::fromJson(const QJsonObject &objekt)
{
    m_quellSpalte = m_datenFilter->getAttributId(leseText(objekt, QStringLiteral("QuellSpalte")));
    // The fallback passed here is false, whereas a newly constructed filter starts with true.
    m_filterAbarbeiten = leseFlag(objekt, QStringLiteral("FilterAbarbeiten"), false);
    m_suchTyp = leseCode(objekt, QStringLiteral("SuchTyp"), suchTypen().at(SuchExakt), suchTypen().mid(0, 4),
                         SuchWildcards);
    Liste liste;
    const QJsonArray eintraege = objekt.value(QStringLiteral("Liste")).toArray();
    for (const QJsonValue &eintrag : eintraege) {
        const QJsonObject paar = eintrag.toObject();
        liste.append(qMakePair(leseText(paar, QStringLiteral("Suchmuster")), leseText(paar, QStringLiteral("Zielwert"))));
    }
    // Replaces the old list, so a missing "Liste" leaves it empty. The members are set without the
    // setters, hence the cache flag is cleared at the end.
    m_liste = liste;
    m_grossKleinIgnorieren = leseFlag(objekt, QStringLiteral("GrossKleinIgnorieren"), true);
    m_isDefaultZielwert = leseFlag(objekt, QStringLiteral("IsDefaultZielwert"), false);
    m_defaultZielwert = leseText(objekt, QStringLiteral("DefaultZielwert"));
    m_treffer = leseCode(objekt, QStringLiteral("Treffer"), QString(), trefferWoerter().mid(0, 1), KeinTreffer);
    m_aktion = leseCode(objekt, QStringLiteral("Aktion"), QString(), vergleichsAktionen().mid(0, 4), AktionIgnorieren);
    m_wildcardMusterAktuell = false;
}

DatenFilter::Filter *DatenFilter::FilterVergleichsListe::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
