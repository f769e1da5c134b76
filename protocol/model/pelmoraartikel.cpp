/*
 * Holds one article of the protocol with its texts, prices, stock and vehicle links, and converts
 * it from and to XML. Reading goes through lese, which takes the attributes, then the children,
 * then the few attributes that must wait for them; toXml writes attributes first and children
 * after. The list price and the quantity tiers are stored per m_preiseinheit, so a change of unit
 * rescales them and the getters divide by it to get the price of one piece. The base price is
 * derived from the tiers, content and description when setters run, but taken from the message
 * when reading. Questions about stock are passed on to m_lagerInfo.
 */
#include "protocol/model/pelmoraartikel.h"
#include "utils/tzclock.h"

#include "protocol/model/fahrzeug.h"
#include "protocol/model/xmlcodecs.h"
#include "protocol/model/xmlstromelement.h"
#include "utils/import/land.h"
#include "utils/tzal.h"
#include "utils/tzenums.h"
#include "utils/tzhtml.h"
#include "utils/tznumbers.h"
#include "utils/tztexts.h"

#include <QtMath>
#include <algorithm>

namespace {

// Reads a quantity in pieces without checking the number; fehlend is the text that gets parsed
// when the attribute is missing. Fields whose bad values should be reported use mengeGeprueft
// instead.
template <class Element>
Menge mengeOder(const Element &element, XmlAttribute attribut, const QString &fehlend)
{
    return mengeFromXml(xmlAttributOder(element, attribut, fehlend), Menge::Stueck);
}

// Hands the raw text to the check together with the parsed price. Callers pass the same fehler
// string for one field after another, so it serves the whole article.
template <class Element>
Preis preisGeprueft(const Element &element, XmlAttribute attribut, QString &fehler)
{
    const QString text = xmlAttribut(element, attribut);
    const Preis preis = preisFromXml(text);
    pruefeXmlZahl(preis, false, attribut, text, fehler);
    return preis;
}

// The fallback text runs through the same parsing and check as a sent value, so it has to be a
// valid number itself wherever a missing attribute is normal.
template <class Element>
Menge mengeGeprueft(const Element &element, XmlAttribute attribut, const QString &fehlend, QString &fehler)
{
    const QString text = xmlAttributOder(element, attribut, fehlend);
    const Menge menge = mengeFromXml(text, Menge::Stueck);
    pruefeXmlZahl(menge, false, attribut, text, fehler);
    return menge;
}

template <class Element>
bool flagOder(const Element &element, XmlAttribute attribut, const QString &fehlend)
{
    return Tz::stringToBool(xmlAttributOder(element, attribut, fehlend));
}

// A QSet has no dependable iteration order. Sorting here keeps lists on screen and the written XML
// the same from run to run.
QStringList sortiert(const QSet<QString> &werte)
{
    QStringList liste = werte.values();
    std::sort(liste.begin(), liste.end());
    return liste;
}

// Zero and negative prices leave the attribute out altogether, so a receiver sees a missing price
// and not "0.00".
void setPreisWennPositiv(QDomElement &element, XmlAttribute attribut, const Preis &preis)
{
    if (preis.isPositive())
        setXmlAttribut(element, attribut, preisToXmlFixed(preis));
}

// QDomElement copies share the same underlying node, so attributes set on the returned handle
// still end up in the document although the child has already been appended.
QDomElement neuesKind(QDomDocument &document, QDomElement &eltern, XmlElement name)
{
    QDomElement kind = createXmlElement(document, name);
    eltern.appendChild(kind);
    return kind;
}

} // namespace

// The other two constructors delegate to this one because readKinder dereferences m_lagerInfo as
// soon as it meets a stock child.
PelmoraArtikel::PelmoraArtikel()
    : m_lagerInfo(new LagerInfo)
{
}

// The time difference and the version only satisfy the signature of fromXml, which ignores both.
PelmoraArtikel::PelmoraArtikel(const QDomElement &element)
    : PelmoraArtikel()
{
    fromXml(element, 0, PelmoraContent::getProtokollVersion());
}

PelmoraArtikel::PelmoraArtikel(const XmlStromElement &element)
    : PelmoraArtikel()
{
    lese(element);
}

// ---------------------------------------------------------------- texts and lists

QString PelmoraArtikel::getHerstellernummer(bool ersatzweiseArtikelnummer) const
{
    // The fallback is decided after simplifying, so a stored number that simplifies to nothing is
    // replaced by the article number too, provided the caller allows it.
    const QString nummer = Tz::simplified(m_herstellernummer);
    if (ersatzweiseArtikelnummer && nummer.isEmpty())
        return getArtikelnummer();
    return nummer;
}

QString PelmoraArtikel::getHinweis(bool html) const
{
    const QString hinweis = m_hinweis.trimmed();
    return html ? Tz::htmlToPlainText(hinweis, true) : hinweis;
}

// Replaces a missing, zero or negative sales unit by one, the same rule that
// getWirksamePreiseinheit applies to the price unit. The stored value stays as it is and is
// written to XML unchanged.
Menge PelmoraArtikel::getVerkaufseinheit() const
{
    return m_verkaufseinheit.isPositive() ? m_verkaufseinheit : Menge::getEins();
}

QList<int> PelmoraArtikel::getZusatzartikelIds() const
{
    QList<int> ids;
    for (const ZusatzArtikel &zusatz : m_zusatzartikel)
        ids.append(zusatz.id);
    return ids;
}

// The formatted numbers follow after the names as a second sorted block, ordered by their stored
// form and not by the formatted one. writeKinder asks without numbers because those get elements
// of their own.
QStringList PelmoraArtikel::getFahrzeugNamen(bool mitNummern) const
{
    QStringList namen = sortiert(m_fahrzeugNamen);
    if (mitNummern) {
        for (const QString &nummer : sortiert(m_fahrzeugNummern))
            namen.append(Fahrzeug::formatNummer(nummer, false));
    }
    return namen;
}

QStringList PelmoraArtikel::getFahrzeugNummern() const
{
    return sortiert(m_fahrzeugNummern);
}

QStringList PelmoraArtikel::getMotorCodes() const
{
    return sortiert(m_motorCodes);
}

void PelmoraArtikel::setId(int id, Typ typ)
{
    m_id = id;
    m_typ = typ;
}

void PelmoraArtikel::setArtikelnummer(const QString &artikelnummer)
{
    m_artikelnummer = artikelnummer.simplified();
}

// Both sides are simplified before comparing, because reading stores the description as it was
// sent. A change in spacing alone therefore does not recalculate the base price. The new text must
// be stored before updateGrundpreis runs, since that reads it through getBeschreibung.
void PelmoraArtikel::setBeschreibung(const QString &beschreibung)
{
    const QString neu = beschreibung.simplified();
    const bool geaendert = neu != m_beschreibung.simplified();
    m_beschreibung = neu;
    // The base price may be read from the description ("5 Liter").
    if (geaendert)
        updateGrundpreis();
}

void PelmoraArtikel::setHersteller(int herstellerId, const QString &name)
{
    m_herstellerId = herstellerId;
    m_hersteller = name.simplified();
}

// Both fields must be set before the update, which reads them. Switching the display off leaves
// the old base price in place, but writeAttribute checks the flag and does not send it.
void PelmoraArtikel::setGrundpreisausweisung(bool ausweisen, const Menge &inhalt)
{
    m_grundpreisausweisung = ausweisen;
    m_grundpreisinhalt = inhalt;
    updateGrundpreis();
}

// Numbers are kept in the order they were added, duplicates included; the first number of a
// manufacturer creates its list.
void PelmoraArtikel::addHerstellerNummer(const QString &hersteller, const QString &nummer)
{
    m_herstellerNummern[hersteller].append(nummer);
}

void PelmoraArtikel::addOeNummer(const QString &hersteller, const QString &nummer)
{
    m_oeNummern[hersteller].append(nummer);
}

// Sorts free text into one of two sets: KBA numbers and natcodes are normalised and go to the
// numbers, other text is kept as a vehicle name. Blank text is ignored, and the sets drop repeats.
void PelmoraArtikel::addFahrzeug(const QString &text)
{
    const QString fahrzeug = text.simplified();
    if (fahrzeug.isEmpty())
        return;
    if (Fahrzeug::isKbaNummer(fahrzeug) || Fahrzeug::isNatcode(fahrzeug))
        m_fahrzeugNummern.insert(Fahrzeug::normalizedNummer(fahrzeug));
    else
        m_fahrzeugNamen.insert(fahrzeug);
}

// Upper case makes "abc" and "ABC" the same entry in the set.
void PelmoraArtikel::addMotorCode(const QString &code)
{
    const QString motor = code.simplified().toUpper();
    if (!motor.isEmpty())
        m_motorCodes.insert(motor);
}

// ---------------------------------------------------------------- prices

Menge PelmoraArtikel::getWirksamePreiseinheit() const
{
    return m_preiseinheit.isPositive() ? m_preiseinheit : Menge::getEins();
}

// Changes the unit while keeping the price of one piece. Going from 1 to 100 pieces gives a factor
// of 100, so a list price of 2.50 becomes 250.00, and the net and gross prices of the tiers follow
// in the same way. The base price is left alone because it does not depend on the unit.
void PelmoraArtikel::setPreiseinheit(const Menge &preiseinheit)
{
    // This also covers readKinder, which passes m_preiseinheit itself by way of addStaffel: the
    // values are equal, so prices that already fit the unit are not scaled again.
    if (preiseinheit == m_preiseinheit)
        return;
    // Prices of an article without a usable unit are taken as they are.
    if (m_preiseinheit.isPositive()) {
        // Only the factor uses one in place of an unusable new unit; the field below stores what
        // was given. From 100 to 0 the factor is 0.01, so 250.00 becomes 2.50, which fits because
        // getWirksamePreiseinheit later reads the 0 as one.
        const Menge neu = preiseinheit.isPositive() ? preiseinheit : Menge::getEins();
        const double faktor = neu.toDouble() / m_preiseinheit.toDouble();
        m_listenpreis = Preis(m_listenpreis.toDouble() * faktor);
        for (Staffel &staffel : m_staffeln) {
            staffel.netto = Preis(staffel.netto.toDouble() * faktor);
            staffel.brutto = Preis(staffel.brutto.toDouble() * faktor);
        }
    }
    m_preiseinheit = preiseinheit;
}

// Adds a tier or replaces the one with the same quantity, and makes preiseinheit the unit of the
// whole article. With grundpreisNeu false the caller has to see to the base price itself.
void PelmoraArtikel::addStaffel(Preis netto, Preis brutto, const Menge &menge, const Menge &preiseinheit,
                                bool grundpreisNeu)
{
    // Has to come first: it rescales the existing tiers, so that old and new ones refer to the
    // same unit once the new tier is in the list.
    setPreiseinheit(preiseinheit);

    // A quantity occurs at most once among tiers added here, so removing the first match is
    // enough. The loop must stop after removeAt because the indexes have shifted.
    for (int i = 0; i < m_staffeln.size(); ++i) {
        if (m_staffeln.at(i).menge == menge) {
            m_staffeln.removeAt(i);
            break;
        }
    }

    const Menge einheit = getWirksamePreiseinheit();
    // Protects the divisions below from a unit of zero, with the same fallback as
    // getWirksamePreiseinheit.
    const Menge gegeben = preiseinheit.isPositive() ? preiseinheit : Menge::getEins();
    netto = (netto * einheit) / gegeben;
    brutto = (brutto * einheit) / gegeben;

    // Prices per 10, 100 or 1000 pieces keep one more decimal per power of
    // ten, so that the price of one piece stays exact to the cent. Units below
    // one piece keep the two decimals of any price.
    int nachkommastellen = 2;
    // For 100 pieces log10 gives 2, plus 2.5 is 4.5, cut to 4 decimals; 1000 pieces give 5, and 50
    // pieces give 4.19 and so 4. The extra half rounds the logarithm to the nearest whole number,
    // which also absorbs a result slightly below it. For 0.01 the sum is 0.5 and qMax keeps two
    // decimals. The logarithm needs a positive argument, which getWirksamePreiseinheit provides.
    if (!einheit.isEins())
        nachkommastellen = qMax(2, static_cast<int>(std::log10(einheit.toDouble()) + 2.5));
    netto.runden(nachkommastellen);
    brutto.runden(nachkommastellen);

    m_staffeln.append({menge, netto, brutto});
    // Also applies while reading: readKinder runs after the attributes, so an article that brings
    // at least one tier ends up as calculated whatever its own attribute said.
    m_kalkuliert = true;
    // getStaffelPreis searches from the end and relies on ascending quantities. The prices only
    // serve to give equal quantities a fixed order.
    std::stable_sort(m_staffeln.begin(), m_staffeln.end(), [](const Staffel &a, const Staffel &b) {
        if (a.menge != b.menge)
            return a.menge < b.menge;
        if (a.netto != b.netto)
            return a.netto < b.netto;
        return a.brutto < b.brutto;
    });

    if (grundpreisNeu)
        updateGrundpreis();
}

// Takes the tier with the largest quantity not above menge. With tiers from 1, 10 and 50, a
// quantity of 12 gets the price from 10. Modus 1 returns the price per price unit, other values
// the price of one piece, so 250.00 per 100 becomes 2.50. Without tiers the result is an empty
// price.
Preis PelmoraArtikel::getStaffelPreis(bool brutto, const Menge &menge, int modus) const
{
    if (m_staffeln.isEmpty())
        return Preis();
    // Starting with the smallest tier covers quantities below it: if the tiers begin at 10, a
    // request for 5 still gets the price from 10.
    const Staffel *gefunden = &m_staffeln.first();
    for (int i = m_staffeln.size() - 1; i >= 0; --i) {
        if (menge >= m_staffeln.at(i).menge) {
            gefunden = &m_staffeln.at(i);
            break;
        }
    }
    const Preis preis = brutto ? gefunden->brutto : gefunden->netto;
    return modus == 1 ? preis : preis / getWirksamePreiseinheit();
}

// Modus 0 returns the article's own tiers, 1 those of the multiplexer suppliers and 2 both; other
// values give an empty list.
QList<Menge> PelmoraArtikel::getStaffelMengen(int modus) const
{
    // The map merges equal quantities and returns them in ascending order. Its key is the quantity
    // in hundredths, and the article's own entries go in first, so a supplier's equal quantity
    // does not replace them.
    QMap<qint64, Menge> mengen;
    if (modus == 0 || modus == 2) {
        for (const Staffel &staffel : m_staffeln)
            mengen.insert(staffel.menge.toCent(), staffel.menge);
    }
    if (modus == 1 || modus == 2) {
        for (int lieferant : m_lagerInfo->getMultiplexerLieferantIds(0, QMap<int, Prozent>())) {
            for (const Menge &menge : m_lagerInfo->getMultiplexerStaffeln(lieferant)) {
                if (!mengen.contains(menge.toCent()))
                    mengen.insert(menge.toCent(), menge);
            }
        }
    }
    return mengen.values();
}

// Uses the same modus as getStaffelPreis: 1 for the stored price per price unit, otherwise the
// price of one piece.
Preis PelmoraArtikel::getListenpreis(int modus) const
{
    return modus == 1 ? m_listenpreis : m_listenpreis / getWirksamePreiseinheit();
}

// Works on the price of one piece. A list price of 200.00 at 19 percent VAT gives 20.00 as the
// base and 3.80 as the tax. Rounding comes last, so the tenth enters the second step unrounded.
Preis PelmoraArtikel::getAltteilsteuer() const
{
    if (!m_altteiltausch)
        return Preis();
    // The tax is due on a tenth of the price of the new part.
    Preis steuer = getListenpreis(0) * Prozent(10.0);
    steuer = steuer * m_mwst.toProzent();
    steuer.runden(2);
    return steuer;
}

// Starts from the gross price of a single piece, so it must run after a change to the tiers, the
// content or the description. While the display is off it does nothing and the previous values
// remain.
void PelmoraArtikel::updateGrundpreis()
{
    if (!m_grundpreisausweisung)
        return;
    const QPair<Preis, QString> hinweis =
        TzAL::getGrundPreisHinweis(getStaffelPreis(true, Menge::getEins(), 0), m_grundpreisinhalt, getBeschreibung());
    m_grundpreis = hinweis.first;
    m_grundeinheit = hinweis.second;
}

// ---------------------------------------------------------------- stock

bool PelmoraArtikel::needsOnlineCheck() const
{
    // The article's own flag first: most articles have no online supplier.
    return m_hasOnlineLieferant && m_lagerInfo->getStatus(m_lagerInfo->getStandardFiliale()) != LagerInfo::Ja
        && m_lagerInfo->getExternAnzahl() == 0;
}

// Takes the standard branch as the one whose stock is left out.
QPair<Menge, QStringList> PelmoraArtikel::getAndereFilialenBestand(int art, const Menge &benoetigt) const
{
    return getAndereFilialenBestand(art, benoetigt, m_lagerInfo->getStandardFiliale());
}

// Each text compares the needed quantity with the stock of one branch, not with the sum, so
// several branches can each fall short while the sum is enough. Without other branches the list is
// empty and the sum stays at its starting value.
QPair<Menge, QStringList> PelmoraArtikel::getAndereFilialenBestand(int art, const Menge &benoetigt,
                                                                   int filialId) const
{
    // One look at the branches gives both the texts and the sum.
    const QVarLengthArray<Menge, 8> bestaende = m_lagerInfo->getAndereBestaende(filialId);
    QStringList texte;
    texte.reserve(bestaende.size());
    Menge summe(Menge::Stueck);
    for (const Menge &bestand : bestaende) {
        texte.append(Tz::getVerfuegbarkeitsText(benoetigt, bestand, false, QString(), art));
        summe = summe + bestand;
    }
    return qMakePair(summe, texte);
}

// ---------------------------------------------------------------- reading

bool PelmoraArtikel::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // Nothing of an article depends on the peer's clock or version.
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    lese(element);
    // Reading does not fail on a malformed number; the checks report through m_zahlenFehler, which
    // a caller has to look at separately.
    return true;
}

// Shared by DOM and stream elements; being defined in this .cpp, the template is instantiated by
// the constructor and fromXml here. It expects a fresh article, because the child readers append
// to lists and sets without clearing them first.
template <class Element>
void PelmoraArtikel::lese(const Element &element)
{
    m_abrufzeit = TzClock::getMillisekundenSeitEpoche();
    // Units first, so that the tiers among the children find the price unit.
    readAttribute(element);
    readKinder(element);
    readNachKindern(element);
}

// Assigns the fields directly and not through the setters, so texts keep the spacing they were
// sent with and no base price is calculated. The fallback texts are the counterpart of what
// writeAttribute leaves out; change the two together.
template <class Element>
void PelmoraArtikel::readAttribute(const Element &element)
{
    m_anfrageId = xmlInt(element, XmlAttribute::Anfrageid);
    m_anfragemenge = mengeOder(element, XmlAttribute::Anfragemenge, QStringLiteral("1"));
    m_id = xmlInt(element, XmlAttribute::Id);
    // A missing or unknown type counts as a single article; the writer sends "artikel" for it.
    m_typ = xmlAttribut(element, XmlAttribute::Typ) == QLatin1String("set") ? Set : Einzelartikel;
    m_einspeiserId = xmlInt(element, XmlAttribute::Einspeiserid);
    m_artikelnummer = xmlAttribut(element, XmlAttribute::Artikelnummer);
    m_kurznummer = xmlAttribut(element, XmlAttribute::Kurznummer);
    m_herstellernummer = xmlAttribut(element, XmlAttribute::Herstellernummer);
    m_hersteller = xmlAttributGeteilt(element, XmlAttribute::Hersteller);
    m_herstellerhinweis = xmlAttribut(element, XmlAttribute::Herstellerhinweis);
    m_beschreibung = xmlAttribut(element, XmlAttribute::Beschreibung);
    m_text = xmlAttribut(element, XmlAttribute::Text);
    m_textInTabelle = xmlBool(element, XmlAttribute::Textintabelle);
    m_hinweis = xmlAttribut(element, XmlAttribute::Hinweis);
    m_verkaufstext = xmlAttribut(element, XmlAttribute::Verkaufstext);
    m_lagermeldung = xmlAttribut(element, XmlAttribute::Lagermeldung);
    m_lieferzeithinweis = xmlAttribut(element, XmlAttribute::Lieferzeithinweis);
    m_hasOnlineLieferant = xmlBool(element, XmlAttribute::Hasonlinelieferant);
    m_listenpreis = preisGeprueft(element, XmlAttribute::Listenpreis, m_zahlenFehler);
    m_pfand = preisGeprueft(element, XmlAttribute::Pfand, m_zahlenFehler);
    m_altteiltausch = xmlBool(element, XmlAttribute::Altteiltausch);
    m_umweltbeitrag = preisGeprueft(element, XmlAttribute::Umweltbeitrag, m_zahlenFehler);
    m_beschaffungskosten = preisGeprueft(element, XmlAttribute::Beschaffungskosten, m_zahlenFehler);
    m_gefahrgut = xmlBool(element, XmlAttribute::Gefahrgut);
    m_gefahrnummer = xmlAttribut(element, XmlAttribute::Gefahrnummer);
    m_stoffnummer = xmlAttribut(element, XmlAttribute::Stoffnummer);
    m_wassergefahrenklasse = xmlAttribut(element, XmlAttribute::Wassergefahrenklasse);
    m_sperrgut = xmlBool(element, XmlAttribute::Sperrgut);
    m_paketfaehig = xmlBool(element, XmlAttribute::Paketfaehig);
    m_kurzfristigBeschaffbar = xmlBool(element, XmlAttribute::KurzfristigBeschaffbar);
    if (hasXmlAttribut(element, XmlAttribute::Mwst)) {
        const QString text = xmlAttribut(element, XmlAttribute::Mwst);
        m_mwst = mwstFromXml(text);
        // Only a rate that was sent is checked; the fallback below comes from the program's own
        // data.
        pruefeXmlSatz(m_mwst, false, XmlAttribute::Mwst, text, m_zahlenFehler);
    } else {
        // Today's standard rate of the standard country, in its wire form.
        const MehrwertSteuer standard(MehrwertSteuer::Normal, Land::getStandardLand(), QDate());
        // The detour through text gives the default the same form as a rate read from the
        // attribute.
        m_mwst = mwstFromXml(prozentToXml(standard));
    }
    // Set directly and not through setPreiseinheit, because the list price read above already
    // refers to this unit and must not be rescaled.
    m_preiseinheit = mengeGeprueft(element, XmlAttribute::Preiseinheit, QStringLiteral("1"), m_zahlenFehler);
    m_verkaufseinheit = mengeGeprueft(element, XmlAttribute::Verkaufseinheit, QStringLiteral("1"), m_zahlenFehler);
    // The writer omits a maximum that is not positive, and this default brings it back as 0.
    m_maximalverkaufsmenge =
        mengeGeprueft(element, XmlAttribute::Maximalverkaufsmenge, QStringLiteral("0"), m_zahlenFehler);
    m_verpackungseinheit =
        mengeGeprueft(element, XmlAttribute::Verpackungseinheit, QStringLiteral("1"), m_zahlenFehler);
    m_mindestbestand = mengeOder(element, XmlAttribute::Mindestbestand, QString());
    m_herstellerId = xmlInt(element, XmlAttribute::Herstellerid);
    m_gesperrt = xmlBool(element, XmlAttribute::Gesperrt);
    // The writer sends this flag only when it is false, so a missing attribute has to mean true.
    m_endverbraucher = flagOder(element, XmlAttribute::Endverbraucher, QStringLiteral("T"));
    m_datumVon = dateFromXml(xmlAttribut(element, XmlAttribute::Datumvon));
    m_datumBis = dateFromXml(xmlAttribut(element, XmlAttribute::Datumbis));
    m_einzelgewicht = gewichtFromXml(xmlAttribut(element, XmlAttribute::Einzelgewicht));
    m_eancode = xmlAttribut(element, XmlAttribute::Eancode);
    // A missing attribute means two years, while text that is not a number becomes 0 through
    // toInt.
    m_garantiejahre = xmlAttributOder(element, XmlAttribute::Garantiejahre, QStringLiteral("2")).toInt(nullptr, 10);
    m_garantiezusatztext = xmlAttribut(element, XmlAttribute::Garantiezusatztext);
    const int bildId = xmlInt(element, XmlAttribute::Bildid);
    // Prepended so that this picture comes first; the picture children read later are appended
    // behind it.
    if (bildId > 0)
        m_bildIds.prepend(bildId);
    m_kalkuliert = xmlBool(element, XmlAttribute::Kalkuliert);
}

// Sends each direct child to its reader by element name; names without a branch here are skipped.
// It needs m_id and m_preiseinheit from readAttribute, for the replacement check and for the
// tiers.
template <class Element>
void PelmoraArtikel::readKinder(const Element &element)
{
    for (Element kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement()) {
        if (isXmlElement(kind, XmlElement::Lagerinfo)) {
            m_lagerInfo->readFiliale(kind, m_zahlenFehler);
        } else if (isXmlElement(kind, XmlElement::Externlagerinfo)) {
            m_lagerInfo->readExternLager(kind);
        } else if (isXmlElement(kind, XmlElement::Multiplexerlieferant)) {
            m_lagerInfo->readMultiplexer(kind, m_zahlenFehler);
        } else if (isXmlElement(kind, XmlElement::Lagerort)) {
            PelmoraLagerOrt ort;
            // A storage location that cannot be read is dropped without affecting the rest of the
            // article.
            if (ort.lese(kind))
                m_lagerOrte.append(ort);
        } else if (isXmlElement(kind, XmlElement::Staffel)) {
            const Menge menge = mengeGeprueft(kind, XmlAttribute::Menge, QString(), m_zahlenFehler);
            const Preis netto = preisGeprueft(kind, XmlAttribute::Nettopreis, m_zahlenFehler);
            const Preis brutto = preisGeprueft(kind, XmlAttribute::Bruttopreis, m_zahlenFehler);
            // A tier without a usable quantity is left out. The base price is not recalculated
            // here, because readNachKindern takes it from the message.
            if (!menge.isNull())
                addStaffel(netto, brutto, menge, m_preiseinheit, false);
        } else if (isXmlElement(kind, XmlElement::Zusatzartikel)) {
            ZusatzArtikel zusatz;
            zusatz.menge = mengeOder(kind, XmlAttribute::Menge, QStringLiteral("1"));
            zusatz.id = xmlInt(kind, XmlAttribute::Id);
            if (zusatz.id > 0)
                m_zusatzartikel.append(zusatz);
        } else if (isXmlElement(kind, XmlElement::Bild)) {
            const int id = xmlInt(kind, XmlAttribute::Id);
            if (id > 0)
                m_bildIds.append(id);
            // One picture child may carry an id, a URL or both, and each goes to its own list. A
            // missing URL gives an empty QUrl, which is not valid and so is skipped.
            const QUrl url(xmlAttribut(kind, XmlAttribute::Url), QUrl::TolerantMode);
            if (url.isValid())
                m_bildUrls.append(url);
        } else if (isXmlElement(kind, XmlElement::Pdf)) {
            Dokument dokument;
            dokument.name = xmlAttribut(kind, XmlAttribute::Name);
            dokument.url = QUrl(xmlAttribut(kind, XmlAttribute::Url), QUrl::TolerantMode);
            if (dokument.url.isValid())
                m_dokumente.append(dokument);
        } else if (isXmlElement(kind, XmlElement::Fahrzeug)) {
            addFahrzeug(xmlAttribut(kind, XmlAttribute::Name));
        } else if (isXmlElement(kind, XmlElement::Kba)) {
            // Natcodes come as "fahrzeug"; a "kba" child must be a KBA number.
            const QString nummer = xmlAttribut(kind, XmlAttribute::Nummer);
            if (Fahrzeug::isKbaNummer(nummer))
                m_fahrzeugNummern.insert(Fahrzeug::normalizedNummer(nummer));
        } else if (isXmlElement(kind, XmlElement::Motor)) {
            addMotorCode(xmlAttribut(kind, XmlAttribute::Code));
        } else if (isXmlElement(kind, XmlElement::Reifen)) {
            Reifen reifen;
            reifen.breite = xmlInt(kind, XmlAttribute::Breite);
            reifen.hbprozent = xmlInt(kind, XmlAttribute::Hbprozent);
            reifen.felgendurchmesser = xmlInt(kind, XmlAttribute::Felgendurchmesser);
            m_reifen.append(reifen);
        } else if (isXmlElement(kind, XmlElement::Ersatzartikel)) {
            const int id = xmlInt(kind, XmlAttribute::Id);
            // An article is not listed as its own replacement, and an id of 0 is not accepted from
            // a child, since 0 is the placeholder that readNachKindern sets.
            if (id > 0 && id != m_id)
                m_ersatzartikelIds.insert(id);
        }
    }
}

// Runs after the children because the placeholder may only be set when no real replacement was
// found. It reads attributes again at that point, so a stream element must still have them after
// its children have been walked.
template <class Element>
void PelmoraArtikel::readNachKindern(const Element &element)
{
    // The server may only say that there are replacements; 0 stands for them.
    if (xmlBool(element, XmlAttribute::Ersatzartikel) && m_ersatzartikelIds.isEmpty() && m_id != 0)
        m_ersatzartikelIds.insert(0);
    // Base price and unit are taken as sent and not recalculated, so the article shows what the
    // sender worked out.
    m_grundpreis = preisGeprueft(element, XmlAttribute::Grundpreis, m_zahlenFehler);
    m_grundeinheit = xmlAttribut(element, XmlAttribute::Grundeinheit);
    // The content is written with its unit symbol, so it is parsed as a full quantity and not,
    // like the other quantities, as a number of pieces.
    m_grundpreisinhalt = Menge(xmlAttribut(element, XmlAttribute::Grundpreisinhalt));
    m_grundpreisausweisung = xmlBool(element, XmlAttribute::Grundpreisausweisung);
}

// ---------------------------------------------------------------- writing

QDomElement PelmoraArtikel::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    // The new element is not yet part of the tree; the caller has to insert it where it belongs.
    QDomElement element = createXmlElement(document, XmlElement::Artikel);
    writeAttribute(element, client);
    writeKinder(document, element, client, version);
    return element;
}

// Leaves out many empty or default values and relies on the reader's defaults to restore them.
// Third-party clients do not get the base price content, the base price flag, the minimum stock or
// the manufacturer id.
void PelmoraArtikel::writeAttribute(QDomElement &element, ClientType client) const
{
    const bool drittanbieter = client == ClientDrittanbieter;

    setXmlAttribut(element, XmlAttribute::Anfrageid, m_anfrageId);
    setXmlAttribut(element, XmlAttribute::Anfragemenge, preisToXml(m_anfragemenge));
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Typ, m_typ == Set ? QStringLiteral("set") : QStringLiteral("artikel"));
    setXmlAttributWennPositiv(element, XmlAttribute::Tecdocartikelid, m_tecdocArtikelId);
    setXmlAttributWennPositiv(element, XmlAttribute::Einspeiserid, m_einspeiserId);
    setXmlAttribut(element, XmlAttribute::Artikelnummer, m_artikelnummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Kurznummer, m_kurznummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Herstellernummer, m_herstellernummer);
    setXmlAttribut(element, XmlAttribute::Hersteller, m_hersteller);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Herstellerhinweis, m_herstellerhinweis);
    // Simplified at this point because a description that came from XML was stored as sent.
    setXmlAttribut(element, XmlAttribute::Beschreibung, m_beschreibung.simplified());
    // The table flag only says how the text is shown, so it goes out together with the text or not
    // at all.
    if (!m_text.isEmpty()) {
        setXmlAttribut(element, XmlAttribute::Text, m_text);
        setXmlFlag(element, XmlAttribute::Textintabelle, m_textInTabelle);
    }
    setXmlAttributWennNichtLeer(element, XmlAttribute::Hinweis, m_hinweis);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Verkaufstext, m_verkaufstext);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Lagermeldung, m_lagermeldung);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Lieferzeithinweis, m_lieferzeithinweis);
    setXmlFlag(element, XmlAttribute::Hasonlinelieferant, m_hasOnlineLieferant);
    setPreisWennPositiv(element, XmlAttribute::Listenpreis, m_listenpreis);
    setPreisWennPositiv(element, XmlAttribute::Pfand, m_pfand);
    setXmlFlag(element, XmlAttribute::Altteiltausch, m_altteiltausch);
    setPreisWennPositiv(element, XmlAttribute::Umweltbeitrag, m_umweltbeitrag);
    setPreisWennPositiv(element, XmlAttribute::Beschaffungskosten, m_beschaffungskosten);
    setXmlFlag(element, XmlAttribute::Gefahrgut, m_gefahrgut);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Gefahrnummer, m_gefahrnummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Stoffnummer, m_stoffnummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Wassergefahrenklasse, m_wassergefahrenklasse);
    setXmlFlag(element, XmlAttribute::Sperrgut, m_sperrgut);
    setXmlFlag(element, XmlAttribute::Paketfaehig, m_paketfaehig);
    setXmlFlag(element, XmlAttribute::KurzfristigBeschaffbar, m_kurzfristigBeschaffbar);
    setXmlAttribut(element, XmlAttribute::Mwst, prozentToXml(m_mwst));
    // Checking the flag as well as the price matters: a base price from before the display was
    // switched off may still be stored.
    if (m_grundpreisausweisung && m_grundpreis.isPositive()) {
        setXmlAttribut(element, XmlAttribute::Grundpreis, preisToXmlFixed(m_grundpreis));
        setXmlAttribut(element, XmlAttribute::Grundeinheit, m_grundeinheit);
        if (!drittanbieter)
            setXmlAttribut(element, XmlAttribute::Grundpreisinhalt, m_grundpreisinhalt.toString(Menge::Symbol, -1));
    }
    // The one flag of the protocol written as a number.
    if (!drittanbieter)
        setXmlAttribut(element, XmlAttribute::Grundpreisausweisung, m_grundpreisausweisung ? 1 : 0);
    setXmlAttribut(element, XmlAttribute::Preiseinheit, preisToXml(m_preiseinheit));
    setXmlAttribut(element, XmlAttribute::Verkaufseinheit, preisToXml(m_verkaufseinheit));
    if (m_maximalverkaufsmenge.isPositive())
        setXmlAttribut(element, XmlAttribute::Maximalverkaufsmenge, preisToXml(m_maximalverkaufsmenge));
    setXmlAttribut(element, XmlAttribute::Verpackungseinheit, preisToXml(m_verpackungseinheit));
    if (!drittanbieter) {
        setXmlAttribut(element, XmlAttribute::Mindestbestand, preisToXml(m_mindestbestand));
        setXmlAttributWennPositiv(element, XmlAttribute::Herstellerid, m_herstellerId);
    }
    // The placeholder 0 also makes the set non-empty, so the bare statement that replacements
    // exist is passed on.
    setXmlFlag(element, XmlAttribute::Ersatzartikel, !m_ersatzartikelIds.isEmpty());
    if (m_gesperrt)
        setXmlFlag(element, XmlAttribute::Gesperrt, true);
    // Sent only when false, matching the reader's default of true.
    if (!m_endverbraucher)
        setXmlFlag(element, XmlAttribute::Endverbraucher, false);
    // One valid date is enough to write both attributes, so a period open at one end still names
    // both of its limits.
    if (m_datumVon.isValid() || m_datumBis.isValid()) {
        setXmlAttribut(element, XmlAttribute::Datumvon, dateToXml(m_datumVon));
        setXmlAttribut(element, XmlAttribute::Datumbis, dateToXml(m_datumBis));
    }
    if (m_einzelgewicht.getGramm() > 0)
        setXmlAttribut(element, XmlAttribute::Einzelgewicht, gewichtToXml(m_einzelgewicht));
    setXmlAttributWennNichtLeer(element, XmlAttribute::Eancode, m_eancode);
    setXmlAttribut(element, XmlAttribute::Garantiejahre, m_garantiejahre);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Garantiezusatztext, m_garantiezusatztext);
    setXmlFlag(element, XmlAttribute::Kalkuliert, m_kalkuliert);
}

// Storage locations go to two kinds of client only, while the other children are written for each
// client. Stock is delegated to m_lagerInfo, which applies its own rules for the client or
// version.
void PelmoraArtikel::writeKinder(QDomDocument &document, QDomElement &element, ClientType client,
                                 const TzVersion &version) const
{
    m_lagerInfo->writeFilialen(document, element, client);
    m_lagerInfo->writeExternLager(document, element);
    if (client == ClientFiliale || client == ClientKesvanApp) {
        for (const PelmoraLagerOrt &ort : m_lagerOrte)
            element.appendChild(ort.toXml(document, client, version));
    }
    m_lagerInfo->writeMultiplexer(document, element, version);

    // The prices are per price unit, so a receiver needs the Preiseinheit attribute of the article
    // to make sense of them. The ascending order comes from addStaffel.
    for (const Staffel &staffel : m_staffeln) {
        QDomElement kind = neuesKind(document, element, XmlElement::Staffel);
        setXmlAttribut(kind, XmlAttribute::Menge, preisToXml(staffel.menge));
        setXmlAttribut(kind, XmlAttribute::Nettopreis, preisToXmlFixed(staffel.netto));
        setXmlAttribut(kind, XmlAttribute::Bruttopreis, preisToXmlFixed(staffel.brutto));
    }
    for (const ZusatzArtikel &zusatz : m_zusatzartikel) {
        QDomElement kind = neuesKind(document, element, XmlElement::Zusatzartikel);
        setXmlAttribut(kind, XmlAttribute::Id, zusatz.id);
        setXmlAttribut(kind, XmlAttribute::Menge, preisToXml(zusatz.menge));
    }
    // Ids and URLs are kept in separate lists, so a picture that was read with both is written as
    // two elements.
    for (int id : m_bildIds) {
        QDomElement kind = neuesKind(document, element, XmlElement::Bild);
        setXmlAttribut(kind, XmlAttribute::Id, id);
    }
    for (const QUrl &url : m_bildUrls) {
        QDomElement kind = neuesKind(document, element, XmlElement::Bild);
        setXmlAttribut(kind, XmlAttribute::Url, url.toString());
    }
    for (const Dokument &dokument : m_dokumente) {
        QDomElement kind = neuesKind(document, element, XmlElement::Pdf);
        setXmlAttribut(kind, XmlAttribute::Url, dokument.url.toString());
        setXmlAttribut(kind, XmlAttribute::Name, dokument.name);
    }
    for (const Info &info : m_infos) {
        QDomElement kind = neuesKind(document, element, XmlElement::Info);
        setXmlAttribut(kind, XmlAttribute::Titel, info.titel);
        setXmlAttribut(kind, XmlAttribute::Inhalt, info.inhalt);
    }
    // Asked without numbers, because the numbers follow below as kba elements in their stored,
    // unformatted form.
    for (const QString &name : getFahrzeugNamen(false)) {
        QDomElement kind = neuesKind(document, element, XmlElement::Fahrzeug);
        setXmlAttribut(kind, XmlAttribute::Name, name);
    }
    for (const QString &nummer : getFahrzeugNummern()) {
        QDomElement kind = neuesKind(document, element, XmlElement::Kba);
        setXmlAttribut(kind, XmlAttribute::Nummer, nummer);
    }
    for (const QString &code : getMotorCodes()) {
        QDomElement kind = neuesKind(document, element, XmlElement::Motor);
        setXmlAttribut(kind, XmlAttribute::Code, code);
    }
    for (const Reifen &reifen : m_reifen) {
        QDomElement kind = neuesKind(document, element, XmlElement::Reifen);
        setXmlAttribut(kind, XmlAttribute::Breite, reifen.breite);
        setXmlAttribut(kind, XmlAttribute::Hbprozent, reifen.hbprozent);
        setXmlAttribut(kind, XmlAttribute::Felgendurchmesser, reifen.felgendurchmesser);
    }
    // The wrapper element appears only if at least one of the two maps has entries. The table of
    // pointers lets one loop write both kinds without copying the maps, and QMap returns the
    // manufacturers in sorted order.
    if (!m_herstellerNummern.isEmpty() || !m_oeNummern.isEmpty()) {
        QDomElement zusatz = neuesKind(document, element, XmlElement::Zusatznummern);
        const QList<QPair<XmlElement, const QMap<QString, QStringList> *>> arten = {
            {XmlElement::Herstellernummer, &m_herstellerNummern}, {XmlElement::Oenummer, &m_oeNummern}};
        for (const auto &art : arten) {
            for (auto it = art.second->constBegin(); it != art.second->constEnd(); ++it) {
                for (const QString &nummer : it.value()) {
                    QDomElement kind = neuesKind(document, zusatz, art.first);
                    setXmlAttribut(kind, XmlAttribute::Nummer, nummer);
                    setXmlAttribut(kind, XmlAttribute::Hersteller, it.key());
                }
            }
        }
    }
    // A placeholder 0 is written like a real id. The reader drops it as a child and sets it again
    // from the Ersatzartikel flag, so it survives the round trip.
    for (int id : m_ersatzartikelIds) {
        QDomElement kind = neuesKind(document, element, XmlElement::Ersatzartikel);
        setXmlAttribut(kind, XmlAttribute::Id, id);
    }
    for (const QList<Attribut> &gruppe : m_attributGruppen) {
        QDomElement kind = neuesKind(document, element, XmlElement::Attribute);
        for (const Attribut &attribut : gruppe) {
            // Empty values are dropped and the rest sorted in a copy, which leaves the stored
            // attribute unchanged. An attribute without remaining values still gets its entry,
            // with its name.
            QStringList werte;
            for (const QString &wert : attribut.werte) {
                if (!wert.isEmpty())
                    werte.append(wert);
            }
            std::sort(werte.begin(), werte.end());
            QDomElement eintrag = neuesKind(document, kind, XmlElement::Attribut);
            setXmlAttribut(eintrag, XmlAttribute::Name, attribut.name);
            setXmlAttribut(eintrag, XmlAttribute::Wert, Tz::joinStringList(werte, true));
        }
    }
    for (auto it = m_piktogramme.constBegin(); it != m_piktogramme.constEnd(); ++it) {
        QDomElement kind = neuesKind(document, element, XmlElement::Gefahrgutpiktogramm);
        setXmlAttribut(kind, XmlAttribute::Id, it.key());
        // The texts of one pictogram become the content of the element, one per line; as a text
        // node, special characters are escaped when the document is saved.
        kind.appendChild(document.createTextNode(it.value().join(QLatin1Char('\n'))));
    }
}
