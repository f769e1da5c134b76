/*
 * Replaces or extends a column's value with one attribute of an article found in the master data.
 * apply() asks the data filter for the article, getAttributText() turns the chosen attribute into
 * text, and platziere() from the base class puts it in place. The attribute numbers 0 to 34 tie
 * together the switch in getAttributText(), the table of storage keys, the table of captions and
 * kAttributAnzahl, so all four must be changed together. Settings are stored by key and not by
 * number.
 */
#include "utils/import/filterartikelstammdaten.h"

#include "utils/import/datenfilterjson.h"

#include <QCoreApplication>
#include "utils/tzclock.h"

using namespace DatenFilterJson;

namespace {

// The position of a word is its action code. The words differ from those in platzierungen(),
// though the codes mean the same placements, so the two lists cannot be exchanged without losing
// stored settings.
const QStringList &stammdatenAktionen()
{
    static const QStringList woerter = {QStringLiteral("AnfangSetzen"), QStringLiteral("EndeSetzen"),
                                        QStringLiteral("KomplettErsetzen")};
    return woerter;
}

// Upper bound of the loops in fromJson() and getStammDatenAttribute(). An attribute numbered 35 or
// higher would be neither recognised on loading nor listed for selection until this is raised.
const int kAttributAnzahl = 35;

QString preisText(const Preis &preis)
{
    // All price attributes pass through here, so they share one format and the same reference
    // quantity of one Stueck.
    return preis.toString(false, Menge::getEins(Menge::Stueck), 2);
}

QString mengenText(const Menge &menge)
{
    return menge.toString(Menge::Symbol);
}

} // namespace

void DatenFilter::FilterArtikelStammDaten::setFesterInhalt(bool wennKeinArtikel, const QString &inhalt)
{
    // The text is kept even when the flag is off, and toJson() writes both, so switching the
    // option off does not lose the text.
    m_festerInhaltWennKeinArtikel = wennKeinArtikel;
    m_festerInhalt = inhalt;
}

int DatenFilter::FilterArtikelStammDaten::apply(QString &wert)
{
    // The running value goes along because this column's chain is still at work and its final
    // filtered value does not exist yet.
    const StammDatenArtikel artikel = m_datenFilter->getStammDaten(this, wert);
    // The action code is used directly as a Platzierung code, so both must keep the same order.
    // With the value "X-", an article number "4711" and action 1, the result is "X-4711". An
    // article that is found but has an empty attribute still counts as found: action 2 then
    // empties the value and the fixed content does not step in.
    if (artikel.gefunden)
        platziere(wert, getAttributText(artikel, m_attribut), m_aktion);
    else if (m_festerInhaltWennKeinArtikel)
        wert = m_festerInhalt;
    // A missing article does not drop the record; without the fixed content the value passes on
    // unchanged.
    return 0;
}

QString DatenFilter::FilterArtikelStammDaten::getAttributText(const StammDatenArtikel &a, int attribut)
{
    // The numbers are those of getStammDatenAttributKeys() and getStammDatenAttributName().
    // Swapping two cases here would make stored filters deliver a different attribute under the
    // same key.
    switch (attribut) {
    case 0:
        return preisText(a.listenpreis);
    case 1:
        return mengenText(a.preiseinheit);
    case 2:
        return preisText(a.gewichteterEinkaufspreis);
    case 3:
        return preisText(a.gewichteterEinkaufspreisInklZielbonus);
    case 4:
        return a.artikelnummer;
    case 5:
        return a.hersteller;
    case 6:
        return a.beschreibung;
    case 7:
        return a.verkaufstext;
    case 8:
        return mengenText(a.verkaufseinheit);
    case 9:
        return preisText(a.hauptlieferantEinkaufspreis);
    case 10:
        return preisText(a.hauptlieferantEinkaufspreisInklZielbonus);
    case 11:
        return preisText(a.kalkulationslieferantEinkaufspreis);
    case 12:
        return preisText(a.kalkulationslieferantEinkaufspreisInklZielbonus);
    case 13:
        return mengenText(a.hauptlieferantBestelleinheit);
    case 14:
        return mengenText(a.hauptlieferantBestellteiler);
    case 15:
        return a.hauptlieferantArtikelnummer;
    case 16:
        return a.hauptlieferantEinkaufswarengruppe;
    case 17:
        return a.hauptlieferantEinkaufswarengruppenbeschreibung;
    case 18:
        return a.hauptlieferantKonditionsschluessel;
    case 19:
        return mengenText(a.hauptlieferantBestand);
    case 20:
        return a.sonstiges;
    case 21:
        return a.verkaeuferhinweis;
    case 22:
        return a.wareneingangshinweis;
    case 23:
        return mengenText(a.bestand);
    case 24:
        return a.eigeneWarengruppe;
    case 25:
        return mengenText(a.mindestbestand);
    case 26:
        return mengenText(a.idealbestand);
    case 27:
        return preisText(a.pfand);
    case 28:
        return mengenText(a.verkauftDiesesJahr);
    case 29:
        return mengenText(a.verkauftVorjahr);
    case 30:
        // The unit is fixed to grams, in line with the key "gewicht_in_gramm" and its caption.
        return a.gewicht.toString(1, Gewicht::Gramm);
    case 31:
        // QString::number() ignores the locale, so the id 12345 becomes "12345" without a group
        // separator.
        return QString::number(a.interneArtikelId);
    case 32:
        return a.eanCode;
    case 33:
        return a.hauptlieferantName;
    case 34:
        return QString::number(a.hauptlieferantNummer);
    default:
        // An unknown number gives an empty text, which clears the value when the action replaces
        // it completely.
        return QString();
    }
}

QList<int> DatenFilter::FilterArtikelStammDaten::getGefilterteReferenzen(const Zuordnung &zuordnung) const
{
    QList<int> spalten;
    for (const int key : m_datenFilter->getStammDatenKeys()) {
        // A negative key means that no column is set. Only assigned columns count here, and the
        // filter's own column stays in the list, so that a column that refers to itself can be
        // noticed. With the keys 3, -1 and 7 and only 3 assigned, the result is 3.
        if (key >= 0 && zuordnung.contains(key))
            spalten.append(key);
    }
    return spalten;
}

QList<int> DatenFilter::FilterArtikelStammDaten::getLaufzeitReferenzen() const
{
    QList<int> spalten;
    for (const int key : m_datenFilter->getStammDatenKeys()) {
        // No assignment is known at this point, so every key column that is set counts, except the
        // filter's own. With the keys 3, -1 and 7 in a filter of column 3, the result is 7. The
        // inherited version would return an empty list, and rings through key columns would go
        // unnoticed.
        if (key >= 0 && key != m_spalte)
            spalten.append(key);
    }
    return spalten;
}

void DatenFilter::FilterArtikelStammDaten::toJson(QJsonObject &objekt) const
{
    // The range test protects at() from an index outside the list. A code beyond it leaves the key
    // out, and fromJson() then reads the setting as complete replacement.
    if (m_aktion >= AktionAnfangSetzen && m_aktion <= AktionKomplettErsetzen)
        objekt.insert(QStringLiteral("Aktion"), stammdatenAktionen().at(m_aktion));
    // A number without a key is written as an empty text, which matches no attribute on loading
    // and so leads to the default 4.
    objekt.insert(QStringLiteral("Attribut"), DatenFilter::getStammDatenAttributKeys().value(m_attribut));
    objekt.insert(QStringLiteral("FesterInhaltWennKeinArtikel"), flagText(m_festerInhaltWennKeinArtikel));
    objekt.insert(QStringLiteral("FesterInhalt"), m_festerInhalt);
}

void DatenFilter::FilterArtikelStammDaten::fromJson(const QJsonObject &objekt)
{
    // Only the first two words are looked up; "KomplettErsetzen", an unknown word and a missing
    // key all arrive at the same fallback.
    m_aktion = leseCode(objekt, QStringLiteral("Aktion"), QString(), stammdatenAktionen().mid(0, 2), AktionKomplettErsetzen);
    const QString key = leseText(objekt, QStringLiteral("Attribut"));
    // Set before the search, so that an unknown or missing key selects the Artikelnummer instead
    // of keeping what the object held earlier.
    m_attribut = 4;
    const QHash<int, QString> &keys = DatenFilter::getStammDatenAttributKeys();
    // The table leads from number to key, so the way back is a search through the values. The keys
    // are distinct, so the first hit is the only one.
    for (int nummer = 0; nummer < kAttributAnzahl; ++nummer) {
        if (keys.value(nummer) == key) {
            m_attribut = nummer;
            break;
        }
    }
    m_festerInhaltWennKeinArtikel = leseFlag(objekt, QStringLiteral("FesterInhaltWennKeinArtikel"), false);
    m_festerInhalt = leseText(objekt, QStringLiteral("FesterInhalt"));
}

DatenFilter::Filter *DatenFilter::FilterArtikelStammDaten::clone(DatenFilter *datenFilter) const
{
    // Because the owner is exchanged, the copy's lookups use the key columns and master data of
    // the new data filter.
    return kopie(*this, datenFilter);
}

// These texts are the stored form of the attribute choice and are compared exactly, including the
// capital letter in "Pfand" and the final digit in "verkauft_vorjahr1". A changed key makes
// existing filters load as attribute 4. The table is built on the first call and lives until the
// program ends, so the returned reference stays valid.
const QHash<int, QString> &DatenFilter::getStammDatenAttributKeys()
{
    // Attribute 10 is stored as "..._zielbonux"; stored filters use that key.
    static const QHash<int, QString> keys = {
        {0, QStringLiteral("listenpreis_netto")},
        {1, QStringLiteral("preiseinheit")},
        {2, QStringLiteral("gewichteter_einkaufspreis")},
        {3, QStringLiteral("gewichteter_einkaufspreis_inkl_zielbonus")},
        {4, QStringLiteral("artikelnummer")},
        {5, QStringLiteral("hersteller")},
        {6, QStringLiteral("beschreibung")},
        {7, QStringLiteral("verkaufstext")},
        {8, QStringLiteral("verkaufseinheit")},
        {9, QStringLiteral("hauptlieferant_einkaufspreis")},
        {10, QStringLiteral("hauptlieferant_einkaufspreis_inkl_zielbonux")},
        {11, QStringLiteral("kalkulationslieferant_einkaufspreis")},
        {12, QStringLiteral("kalkulationslieferant_einkaufspreis_inkl_zielbonus")},
        {13, QStringLiteral("hauptlieferant_bestelleinheit")},
        {14, QStringLiteral("hauptlieferant_bestellteiler")},
        {15, QStringLiteral("hauptlieferant_artikelnummer")},
        {16, QStringLiteral("hauptlieferant_einkaufswarengruppe")},
        {17, QStringLiteral("hauptlieferant_einkaufswarengruppenbeschreibung")},
        {18, QStringLiteral("hauptlieferant_konditionsschluessel")},
        {19, QStringLiteral("hauptlieferant_bestand")},
        {20, QStringLiteral("sonstiges")},
        {21, QStringLiteral("verkaeuferhinweis")},
        {22, QStringLiteral("wareneingangshinweis")},
        {23, QStringLiteral("bestand")},
        {24, QStringLiteral("eigene_warengruppe")},
        {25, QStringLiteral("mindestbestand")},
        {26, QStringLiteral("idealbestand")},
        {27, QStringLiteral("Pfand")},
        {28, QStringLiteral("verkauft_dieses_jahr")},
        {29, QStringLiteral("verkauft_vorjahr1")},
        {30, QStringLiteral("gewicht_in_gramm")},
        {31, QStringLiteral("interne_artikelid")},
        {32, QStringLiteral("eancode")},
        {33, QStringLiteral("hauptlieferant_name")},
        {34, QStringLiteral("hauptlieferant_nummer")},
    };
    return keys;
}

// Captions are translated anew on each call and serve display only. They depend on language and
// year, so a stored setting must use the key instead.
QString DatenFilter::getStammDatenAttributName(int nummer)
{
    switch (nummer) {
    case 0: return QCoreApplication::translate("Tz", "Listenpreis");
    case 1: return QCoreApplication::translate("Tz", "Preiseinheit");
    case 2: return QCoreApplication::translate("Tz", "Gewichteter Einkaufspreis");
    case 3: return QCoreApplication::translate("Tz", "Gewichteter Einkaufspreis inkl. Zielbonus");
    case 4: return QCoreApplication::translate("Tz", "Artikelnummer");
    case 5: return QCoreApplication::translate("Tz", "Hersteller");
    case 6: return QCoreApplication::translate("Tz", "Beschreibung");
    case 7: return QCoreApplication::translate("Tz", "Verkaufstext");
    case 8: return QCoreApplication::translate("Tz", "Verkaufseinheit");
    case 9: return QCoreApplication::translate("Tz", "Hauptlieferant: Einkaufspreis");
    case 10: return QCoreApplication::translate("Tz", "Hauptlieferant: Einkaufspreis inkl. Zielbonus");
    case 11: return QCoreApplication::translate("Tz", "Kalkulationslieferant: Einkaufspreis");
    case 12: return QCoreApplication::translate("Tz", "Kalkulationslieferant: Einkaufspreis inkl. Zielbonus");
    case 13: return QCoreApplication::translate("Tz", "Hauptlieferant: Bestelleinheit");
    case 14: return QCoreApplication::translate("Tz", "Hauptlieferant: Bestellteiler");
    case 15: return QCoreApplication::translate("Tz", "Hauptlieferant: Artikelnummer");
    case 16: return QCoreApplication::translate("Tz", "Hauptlieferant: Einkaufswarengruppe");
    case 17: return QCoreApplication::translate("Tz", "Hauptlieferant: Einkaufswarengruppenbeschreibung");
    case 18: return QCoreApplication::translate("Tz", "Hauptlieferant: Konditionsschlüssel");
    case 19: return QCoreApplication::translate("Tz", "Hauptlieferant: Bestand");
    case 20: return QCoreApplication::translate("Tz", "Sonstiges");
    case 21: return QCoreApplication::translate("Tz", "Verkäuferhinweis");
    case 22: return QCoreApplication::translate("Tz", "Wareneingangshinweis");
    case 23: return QCoreApplication::translate("Tz", "Bestand");
    case 24: return QCoreApplication::translate("Tz", "Eigene Warengruppe");
    case 25: return QCoreApplication::translate("Tz", "Mindestbestand");
    case 26: return QCoreApplication::translate("Tz", "Idealbestand");
    case 27: return QCoreApplication::translate("Tz", "Pfand");
    // The year is taken at the time of the call: during 2024 attribute 28 reads "Verkauft 2024"
    // and attribute 29 "Verkauft 2023", while their storage keys stay the same from year to year.
    case 28: return QCoreApplication::translate("Tz", "Verkauft %1").arg(TzClock::heute().year());
    case 29: return QCoreApplication::translate("Tz", "Verkauft %1").arg(TzClock::heute().year() - 1);
    case 30: return QCoreApplication::translate("Tz", "Gewicht in Gramm");
    case 31: return QCoreApplication::translate("Tz", "Interne Artikel-ID");
    case 32: return QCoreApplication::translate("Tz", "EAN-Code");
    case 33: return QCoreApplication::translate("Tz", "Hauptlieferant: Name");
    case 34: return QCoreApplication::translate("Tz", "Hauptlieferant: Nummer");
    default: return QString();
    }
}

QList<QPair<int, QString>> DatenFilter::getStammDatenAttribute()
{
    QList<QPair<int, QString>> attribute;
    // Entries are appended in ascending order without gaps, so the position in the list equals the
    // attribute number.
    for (int nummer = 0; nummer < kAttributAnzahl; ++nummer)
        attribute.append(qMakePair(nummer, getStammDatenAttributName(nummer)));
    return attribute;
}
