/*
 * Holds the default behaviour that the filter kinds inherit, the helpers they share and the two
 * kinds that work without settings. A kind code becomes an object through create() and finds its
 * stored settings under the key from getJsonKey(), so a further kind needs an entry in both
 * switches. The defaults describe a filter that has nothing to check, reads no other column and
 * stores nothing; a kind overrides only what differs.
 */
#include "utils/import/filter.h"

#include "utils/import/filterartikelstammdaten.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filtereinfuegen.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterfesterinhalt.h"
#include "utils/import/filterkopieren.h"
#include "utils/import/filterloeschen.h"
#include "utils/import/filtervergleichsliste.h"
#include "utils/import/filtervorherigerdatensatz.h"

DatenFilter::Filter::Filter(DatenFilter *datenFilter, int spalte)
    : m_datenFilter(datenFilter)
    , m_spalte(spalte)
{
}

DatenFilter::Filter::~Filter() = default;

bool DatenFilter::Filter::check(QString &) const
{
    return true;
}

QList<int> DatenFilter::Filter::getGefilterteReferenzen(const Zuordnung &) const
{
    return QList<int>();
}

QList<int> DatenFilter::Filter::getUngefilterteReferenzen(const Zuordnung &) const
{
    return QList<int>();
}

QList<int> DatenFilter::Filter::getLaufzeitReferenzen() const
{
    // The assignment passed here is empty, so a kind whose getGefilterteReferenzen() keeps only
    // assigned columns would report nothing. Such a kind has to override this method, as
    // FilterArtikelStammDaten does.
    QList<int> spalten = getGefilterteReferenzen(Zuordnung());
    // apply() already holds the running value of its own column, so that column is no request to
    // another chain and must not count as a ring.
    spalten.removeAll(m_spalte);
    return spalten;
}

QString DatenFilter::Filter::getBeschreibung() const
{
    return DatenFilter::getFilterTypName(getTyp());
}

void DatenFilter::Filter::toJson(QJsonObject &) const
{
}

void DatenFilter::Filter::fromJson(const QJsonObject &)
{
}

DatenFilter::Filter *DatenFilter::Filter::create(int typ, DatenFilter *datenFilter, int spalte)
{
    // The object is created with plain new and has no parent, so whoever calls this takes over its
    // deletion.
    switch (typ) {
    case TypUndefiniert:
        return new FilterUndefiniert(datenFilter, spalte);
    case TypLoeschen:
        return new FilterLoeschen(datenFilter, spalte);
    case TypIgnorieren:
        return new FilterIgnorieren(datenFilter, spalte);
    case TypEinfuegen:
        return new FilterEinfuegen(datenFilter, spalte);
    case TypBerechnen:
        return new FilterBerechnen(datenFilter, spalte);
    case TypErsetzen:
        return new FilterErsetzen(datenFilter, spalte);
    case TypKopieren:
        return new FilterKopieren(datenFilter, spalte);
    case TypFesterInhalt:
        return new FilterFesterInhalt(datenFilter, spalte);
    case TypVorherigerDatensatz:
        return new FilterVorherigerDatensatz(datenFilter, spalte);
    case TypVergleichsListe:
        return new FilterVergleichsListe(datenFilter, spalte);
    case TypArtikelStammDaten:
        return new FilterArtikelStammDaten(datenFilter, spalte);
    default:
        // Codes can come from outside the enumeration, so a caller has to test for null before
        // using the result.
        return nullptr;
    }
}

QString DatenFilter::Filter::getJsonKey(int typ)
{
    switch (typ) {
    case TypLoeschen:
        return QStringLiteral("FilterLoeschen");
    case TypIgnorieren:
        return QStringLiteral("FilterIgnorieren");
    case TypEinfuegen:
        return QStringLiteral("FilterEinfuegen");
    case TypBerechnen:
        return QStringLiteral("FilterBerechnen");
    case TypErsetzen:
        return QStringLiteral("FilterErsetzen");
    case TypKopieren:
        return QStringLiteral("FilterKopieren");
    case TypFesterInhalt:
        return QStringLiteral("FilterFesterInhalt");
    case TypVorherigerDatensatz:
        return QStringLiteral("FilterVorherigerDatensatz");
    case TypVergleichsListe:
        return QStringLiteral("FilterVergleichsListe");
    case TypArtikelStammDaten:
        return QStringLiteral("FilterArtikelStammDaten");
    default:
        // TypUndefiniert ends here too: a container without a chosen kind has no settings to
        // store.
        return QString();
    }
}

void DatenFilter::Filter::platziere(QString &wert, const QString &text, int platzierung)
{
    // With wert "123" and text "A-", code 0 gives "A-123", code 1 gives "123A-" and code 2 gives
    // "A-".
    switch (platzierung) {
    case PlatzierungAnfang:
        wert.prepend(text);
        break;
    case PlatzierungEnde:
        wert.append(text);
        break;
    case PlatzierungKomplettErsetzen:
        wert = text;
        break;
    default:
        break;
    }
}

int DatenFilter::FilterUndefiniert::apply(QString &)
{
    return 0;
}

DatenFilter::Filter *DatenFilter::FilterUndefiniert::clone(DatenFilter *datenFilter) const
{
    // The copy keeps its column number; only the owner is exchanged. setSpalte() is there for a
    // copy that is to serve another column.
    return kopie(*this, datenFilter);
}

int DatenFilter::FilterIgnorieren::apply(QString &)
{
    // The value stays as it is, since the result 1 alone marks the record as ignored.
    return 1;
}

DatenFilter::Filter *DatenFilter::FilterIgnorieren::clone(DatenFilter *datenFilter) const
{
    return kopie(*this, datenFilter);
}
