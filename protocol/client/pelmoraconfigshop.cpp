/*
 * Translates one shop's settings between the in-memory record and its XML element, in both
 * directions. Reading resets the record stored under a key and then fills it from the child
 * elements in whatever order they come; writing builds a new element from a copy of the record and
 * leaves some parts out or changes them depending on the receiving client type. Small tables pair
 * XML attributes with map keys and drive the reader and the writer alike, so a new entry there
 * reaches both directions. Legal texts have no fixed element constant: their tags are composed
 * from a kind and a customer group, and an incoming tag is matched against the same composed
 * names.
 */
#include "protocol/client/pelmoraconfigshop.h"

#include "protocol/client/pelmoraconfig.h"
#include "protocol/client/pelmoraconfigxml.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/import/land.h"
#include "utils/mehrwertsteuer.h"
#include "utils/tzclock.h"
#include "utils/tzenums.h"
#include "utils/tztexts.h"

#include <algorithm>

using namespace PelmoraConfigXml;

namespace {

using E = XmlElement;
using A = XmlAttribute;

// One row of the table that readAmpel and writeAmpel both walk, linking an XML attribute to the
// case it describes.
struct AmpelAttribut
{
    // The attribute's position in the table also decides the order in which writeAmpel sets it.
    XmlAttribute attribut;
    // Key into the ampel maps of the shop record, one of the PelmoraConfigShop cases.
    int fall;
};

// In the order the peers write them.
const AmpelAttribut ampelAttribute[] = {
    {A::Angebote, PelmoraConfigShop::Angebote},
    {A::KurzfristigBeschaffbar, PelmoraConfigShop::KurzfristigBeschaffbar},
    {A::ExternVerfuegbar, PelmoraConfigShop::ExternVerfuegbar},
    {A::AndereFilialeVerfuegbar, PelmoraConfigShop::AndereFilialeVerfuegbar},
    {A::MindestbestandVorhanden, PelmoraConfigShop::MindestbestandVorhanden},
    {A::KeinBestand, PelmoraConfigShop::KeinBestand},
};

// One row of the attribute tables below. The same shape serves texts and picture widths, so the
// value behind schluessel may be a string or a number; the loop that uses the table decides which.
struct TextAttribut
{
    // Read and written through the same row, so a renamed attribute changes both directions
    // together.
    XmlAttribute attribut;
    // Key into the target map. It is unique only within one table, because each table fills a map
    // of its own.
    int schluessel;
};

// Rows for shop.bestandstexte, one text per colour.
const TextAttribut bestandstextAttribute[] = {
    {A::BestandstextRot, PelmoraConfigShop::Rot},
    {A::BestandstextGelb, PelmoraConfigShop::Gelb},
    {A::BestandstextGruen, PelmoraConfigShop::Gruen},
};

// Uses the same colour keys as the stock texts but fills shop.lieferzeithinweise, so the two sets
// do not overwrite each other.
const TextAttribut lieferzeitAttribute[] = {
    {A::LieferzeithinweisRot, PelmoraConfigShop::Rot},
    {A::LieferzeithinweisGelb, PelmoraConfigShop::Gelb},
    {A::LieferzeithinweisGruen, PelmoraConfigShop::Gruen},
};

// Rows for shop.bilderbreiten. These attributes are read with xmlInt, and a width absent from the
// map is written as 0.
const TextAttribut bilderbreiteAttribute[] = {
    {A::BilderbreiteDetail, PelmoraConfigShop::BildDetail},
    {A::BilderbreiteListe, PelmoraConfigShop::BildListe},
    {A::BilderbreiteEinspaltig, PelmoraConfigShop::BildEinspaltig},
    {A::BilderbreiteZweispaltig, PelmoraConfigShop::BildZweispaltig},
    {A::BilderbreiteDreispaltig, PelmoraConfigShop::BildDreispaltig},
    {A::BilderbreiteVierspaltig, PelmoraConfigShop::BildVierspaltig},
};

// The one value that readErscheinungsbild compares with; it has to stay identical to what
// writeErscheinungsbild sends.
const QString suchraumKomplett = QStringLiteral("komplett");
// Used for writing only. The reader does not compare with it, because everything other than
// "komplett" already means the offers range.
const QString suchraumAngebote = QStringLiteral("angebote");

// Base name of a legal text, without the customer group. These strings become element names in the
// XML, so changing one means that texts sent under the former name are no longer recognised. An
// unknown kind gives an empty string, which rechtsTextTag passes on.
QString rechtsTextKey(int typ)
{
    switch (typ) {
    case PelmoraConfigShop::Barrierefreiheit:
        return QStringLiteral("barrierefreiheit");
    case PelmoraConfigShop::Altoelverordnung:
        return QStringLiteral("altoelverordnung");
    case PelmoraConfigShop::Kundenhinweis:
        return QStringLiteral("kundenhinweis");
    case PelmoraConfigShop::Agb:
        return QStringLiteral("agb");
    case PelmoraConfigShop::Impressum:
        return QStringLiteral("impressum");
    case PelmoraConfigShop::Widerrufsbelehrung:
        return QStringLiteral("widerrufsbelehrung");
    case PelmoraConfigShop::Batterieverordnung:
        return QStringLiteral("batterieverordnung");
    case PelmoraConfigShop::Datenschutz:
        return QStringLiteral("datenschutz");
    case PelmoraConfigShop::Versandbedingungen:
        return QStringLiteral("versandbedingungen");
    case PelmoraConfigShop::Reklamationen:
        return QStringLiteral("reklamationen");
    case PelmoraConfigShop::Altteilpfand:
        return QStringLiteral("altteilpfand");
    default:
        return QString();
    }
}

// Takes the current map by value and returns it with the positive attributes laid over it. The
// caller passes the shop's present map, so its defaults survive: if a case holds 3 and its
// attribute reads 0, the 3 stays, while a 2 replaces it.
QMap<int, int> readAmpel(const QDomElement &element, QMap<int, int> ampel)
{
    for (const AmpelAttribut &eintrag : ampelAttribute) {
        const int wert = xmlInt(element, eintrag.attribut);
        // Zero stands for "not set", which is also what writeAmpel sends for a case without an
        // entry. Inserting it would wipe out the value already in the map.
        if (wert > 0)
            ampel.insert(eintrag.fall, wert);
    }
    return ampel;
}

// Sets an attribute for each row of the table, with 0 for a case the map lacks. readAmpel skips
// such a 0, so the reading side keeps its own default for that case.
QDomElement writeAmpel(QDomDocument &document, XmlElement tag, const QMap<int, int> &ampel)
{
    QDomElement element = createXmlElement(document, tag);
    for (const AmpelAttribut &eintrag : ampelAttribute)
        setXmlAttribut(element, eintrag.attribut, ampel.value(eintrag.fall, 0));
    return element;
}

// Fills the appearance part of a shop record that readShop has just reset. The flag calls each
// name their own fallback, and these differ from setting to setting, so a line must not be copied
// without checking its last argument.
void readErscheinungsbild(const QDomElement &e, PelmoraConfigShop &shop)
{
    shop.artikelSuchergebnis = xmlInt(e, A::ArtikelSuchergebnis);
    shop.artikelProSeite = xmlInt(e, A::ArtikelProSeite);
    shop.artikelSortierung = PelmoraConfig::artikelSortierungFromKey(xmlAttribut(e, A::ArtikelSortierung));
    shop.artikelSortierungBrowser = xmlBool(e, A::ArtikelSortierungBrowser);
    shop.wartemeldung = flag(e, A::Wartemeldung, true);
    shop.agbPflichtGewerbekunden = flag(e, A::AgbPflichtGewerbekunden, true);
    shop.warenkorbArtikelbemerkungEndverbraucher = flag(e, A::WarenkorbArtikelbemerkungEndverbraucher, false);
    shop.warenkorbArtikellisteEndverbraucher = flag(e, A::WarenkorbArtikellisteEndverbraucher, false);
    shop.warenkorbArtikelOhneBestandEndverbraucher = flag(e, A::WarenkorbArtikelOhneBestandEndverbraucher, false);
    shop.artikelOhneBilderAusblendenEndverbraucher = flag(e, A::ArtikelOhneBilderAusblendenEndverbraucher, true);
    shop.tecdoc = flag(e, A::Tecdoc, true);
    // Any text other than exactly "komplett", an empty one included, selects the offers range.
    shop.artikelSuchraum = xmlAttribut(e, A::ArtikelSuchraum) == suchraumKomplett ? PelmoraConfigShop::SuchraumKomplett
                                                                                   : PelmoraConfigShop::SuchraumAngebote;
    shop.artikelbeschreibungInUrl = flag(e, A::ArtikelbeschreibungInUrl, false);
    shop.zustellgebuehrReihenfolge = Tz::splitToIntList(xmlAttribut(e, A::ZustellgebuehrReihenfolge), QStringLiteral(","));
    // Unlike readAmpel, these loops insert whatever they read, so an entry already present for the
    // key is replaced even by an empty text. The same holds for the delivery hints and the picture
    // widths that follow.
    for (const TextAttribut &eintrag : bestandstextAttribute)
        shop.bestandstexte.insert(eintrag.schluessel, xmlAttribut(e, eintrag.attribut));
    for (const TextAttribut &eintrag : lieferzeitAttribute)
        shop.lieferzeithinweise.insert(eintrag.schluessel, xmlAttribut(e, eintrag.attribut));
    for (const TextAttribut &eintrag : bilderbreiteAttribute)
        shop.bilderbreiten.insert(eintrag.schluessel, xmlInt(e, eintrag.attribut));

    // The key is turned back into its number by trying each known display against
    // nummernAnzeigeToKey, so both directions share one list of names.
    const QString nummernAnzeige = xmlAttribut(e, A::Artikelnummernanzeige);
    // Set before the search so that an empty or unknown key ends up as the manufacturer number.
    shop.artikelnummernanzeige = PelmoraConfigShop::AnzeigeHerstellernummer;
    for (int anzeige : {PelmoraConfigShop::AnzeigeArtikelnummer, PelmoraConfigShop::AnzeigeHerstellernummer,
                        PelmoraConfigShop::AnzeigeArtikelId}) {
        if (nummernAnzeige == PelmoraConfigShop::nummernAnzeigeToKey(anzeige))
            shop.artikelnummernanzeige = anzeige;
    }

    shop.zusatzartikelnummernanzeige = flag(e, A::Zusatzartikelnummernanzeige, false);
    shop.passwortchange = flag(e, A::Passwortchange, true);
    shop.listenpreisanzeige = flag(e, A::Listenpreisanzeige, true);
    shop.verfuegbarkeitsanzeige = flag(e, A::Verfuegbarkeitsanzeige, true);
    shop.externverfuegbarkeitsanzeige = flag(e, A::Externverfuegbarkeitsanzeige, true);
    shop.bestellbestaetigungsemail = flag(e, A::Bestellbestaetigungsemail, false);
    shop.kundeanlegen = flag(e, A::Kundeanlegen, true);
    shop.sucheNurBeiAngemeldetenKunden = flag(e, A::SucheNurBeiAngemeldetenKunden, false);
    shop.fahrzeugauswahlStartseite = flag(e, A::FahrzeugauswahlStartseite, false);
    // Two flags in the XML become one state in the record. The total maintenance flag is tested
    // first and therefore wins if both are set; with neither set there is no maintenance.
    if (flag(e, A::WartungsarbeitenGesamt, false))
        shop.wartungsarbeiten = PelmoraConfigShop::WartungsarbeitenGesamt;
    else if (flag(e, A::WartungsarbeitenEndverbraucher, false))
        shop.wartungsarbeiten = PelmoraConfigShop::WartungsarbeitenEndverbraucher;
    else
        shop.wartungsarbeiten = PelmoraConfigShop::KeineWartungsarbeiten;
    // Kept whatever the maintenance state is, so the text is not lost while maintenance is
    // switched off.
    shop.wartungsarbeitenText = xmlAttribut(e, A::WartungsarbeitenText);
}

// Counterpart of readErscheinungsbild: each setting read there is written here under the same
// attribute. The recipient influences only the Tecdoc flag; the rest is the same for all client
// types.
QDomElement writeErscheinungsbild(QDomDocument &document, const PelmoraConfigShop &shop, ClientType empfaenger)
{
    QDomElement e = createXmlElement(document, E::Erscheinungsbild);
    setXmlAttribut(e, A::ArtikelSuchergebnis, shop.artikelSuchergebnis);
    setXmlAttribut(e, A::ArtikelProSeite, shop.artikelProSeite);
    setXmlAttribut(e, A::ArtikelSortierung, PelmoraConfig::artikelSortierungToKey(shop.artikelSortierung));
    setXmlFlag(e, A::ArtikelSortierungBrowser, shop.artikelSortierungBrowser);
    setXmlFlag(e, A::Wartemeldung, shop.wartemeldung);
    setXmlFlag(e, A::AgbPflichtGewerbekunden, shop.agbPflichtGewerbekunden);
    setXmlFlag(e, A::WarenkorbArtikelbemerkungEndverbraucher, shop.warenkorbArtikelbemerkungEndverbraucher);
    setXmlFlag(e, A::WarenkorbArtikellisteEndverbraucher, shop.warenkorbArtikellisteEndverbraucher);
    setXmlFlag(e, A::WarenkorbArtikelOhneBestandEndverbraucher, shop.warenkorbArtikelOhneBestandEndverbraucher);
    setXmlFlag(e, A::ArtikelOhneBilderAusblendenEndverbraucher, shop.artikelOhneBilderAusblendenEndverbraucher);
    // The shop itself must not offer the catalogue the branch system runs.
    setXmlFlag(e, A::Tecdoc, empfaenger == ClientShop ? false : shop.tecdoc);
    setXmlAttribut(e, A::ArtikelSuchraum,
                   shop.artikelSuchraum == PelmoraConfigShop::SuchraumKomplett ? suchraumKomplett : suchraumAngebote);
    setZahlFlag(e, A::ArtikelbeschreibungInUrl, shop.artikelbeschreibungInUrl);
    setXmlAttribut(e, A::ZustellgebuehrReihenfolge, Tz::joinIntList(shop.zustellgebuehrReihenfolge, false));
    for (const TextAttribut &eintrag : bestandstextAttribute)
        setXmlAttribut(e, eintrag.attribut, shop.bestandstexte.value(eintrag.schluessel));
    for (const TextAttribut &eintrag : lieferzeitAttribute)
        setXmlAttribut(e, eintrag.attribut, shop.lieferzeithinweise.value(eintrag.schluessel));
    for (const TextAttribut &eintrag : bilderbreiteAttribute)
        setXmlAttribut(e, eintrag.attribut, shop.bilderbreiten.value(eintrag.schluessel, 0));
    // A display number outside the known ones gives an empty key, which the reader turns into the
    // manufacturer number.
    setXmlAttribut(e, A::Artikelnummernanzeige, PelmoraConfigShop::nummernAnzeigeToKey(shop.artikelnummernanzeige));
    setXmlFlag(e, A::Zusatzartikelnummernanzeige, shop.zusatzartikelnummernanzeige);
    setXmlFlag(e, A::Passwortchange, shop.passwortchange);
    setXmlFlag(e, A::Listenpreisanzeige, shop.listenpreisanzeige);
    setXmlFlag(e, A::Verfuegbarkeitsanzeige, shop.verfuegbarkeitsanzeige);
    setXmlFlag(e, A::Externverfuegbarkeitsanzeige, shop.externverfuegbarkeitsanzeige);
    setXmlFlag(e, A::Bestellbestaetigungsemail, shop.bestellbestaetigungsemail);
    setXmlFlag(e, A::Kundeanlegen, shop.kundeanlegen);
    setXmlFlag(e, A::SucheNurBeiAngemeldetenKunden, shop.sucheNurBeiAngemeldetenKunden);
    setXmlFlag(e, A::FahrzeugauswahlStartseite, shop.fahrzeugauswahlStartseite);
    // The single state is split into two flags again. As each compares with a different value, at
    // most one of them is set.
    setXmlFlag(e, A::WartungsarbeitenGesamt, shop.wartungsarbeiten == PelmoraConfigShop::WartungsarbeitenGesamt);
    setXmlFlag(e, A::WartungsarbeitenEndverbraucher,
               shop.wartungsarbeiten == PelmoraConfigShop::WartungsarbeitenEndverbraucher);
    setXmlAttribut(e, A::WartungsarbeitenText, shop.wartungsarbeitenText);
    return e;
}

// Takes the tag as a string rather than an XmlElement because the legal text tags are composed at
// run time. The content goes in as a text node, so characters such as < and & are escaped when the
// document is saved and come back unchanged through text().
QDomElement textElement(QDomDocument &document, const QString &tag, const QString &text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    return element;
}

// A QSet has no dependable iteration order, so the ids are sorted first. The set {30, 4, 12} is
// written in the order 4, 12, 30, and equal sets give equal XML each time.
QString zgidsToXml(const QSet<int> &zgids)
{
    QList<int> liste(zgids.cbegin(), zgids.cend());
    std::sort(liste.begin(), liste.end());
    return Tz::joinIntList(liste, false);
}

} // namespace

// Record ---------------------------------------------------------------------

PelmoraConfigShop::PelmoraConfigShop()
    : land(Land::getStandardLandCode())
{
}

// Composes the element name from kind and customer group: Agb gives "agb_endverbraucher" for
// consumers and "agb_geschaeftskunden" for business customers. The empty key is caught first,
// since otherwise an unknown kind would yield a bare suffix that looks like a real tag.
QString PelmoraConfigShop::rechtsTextTag(int typ, bool endverbraucher)
{
    const QString key = rechtsTextKey(typ);
    if (key.isEmpty())
        return QString();
    return key + (endverbraucher ? QStringLiteral("_endverbraucher") : QStringLiteral("_geschaeftskunden"));
}

// Inverse of rechtsTextTag, found by composing each candidate and comparing. For
// "agb_geschaeftskunden" the consumer pass finds nothing, then the second pass returns Agb and
// sets endverbraucher to false. With no match the result is -1 and endverbraucher keeps the
// caller's value, so check the result before using the flag.
int PelmoraConfigShop::rechtsTextFromTag(const QString &tag, bool &endverbraucher)
{
    // Runs from the first to the last kind by number, as writeShop does. A new kind has to lie
    // within these bounds and needs a name in rechtsTextKey, or it is neither written properly nor
    // recognised.
    for (int typ = Barrierefreiheit; typ <= Altteilpfand; ++typ) {
        if (tag == rechtsTextTag(typ, true)) {
            endverbraucher = true;
            return typ;
        }
    }
    for (int typ = Barrierefreiheit; typ <= Altteilpfand; ++typ) {
        if (tag == rechtsTextTag(typ, false)) {
            endverbraucher = false;
            return typ;
        }
    }
    return -1;
}

// Used for writing and, through a search over the known displays, for reading. A new display needs
// a case here and a place in the list that readErscheinungsbild tries.
QString PelmoraConfigShop::nummernAnzeigeToKey(int anzeige)
{
    switch (anzeige) {
    case AnzeigeArtikelnummer:
        return QStringLiteral("artikelnummer");
    case AnzeigeHerstellernummer:
        return QStringLiteral("herstellernummer");
    case AnzeigeArtikelId:
        return QStringLiteral("artikelid");
    default:
        return QString();
    }
}

// Section --------------------------------------------------------------------

void PelmoraConfig::readShop(const QDomElement &element, int key)
{
    // A later shop of the same key starts afresh.
    Shop &shop = m_shops[key];
    // The reset comes before the tag check, so an element that is not a shop still leaves an entry
    // with default values under this key.
    shop = Shop();
    if (!isXmlElement(element, E::Shop))
        return;

    // Children may come in any order. If a tag is repeated, simple fields keep the last value,
    // shipping countries accumulate, and the ampel maps are merged attribute by attribute.
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        // Has a meaning only after rechtsTextFromTag has returned a kind; the other branches
        // ignore it.
        bool endverbraucher = false;
        if (tag == elementName(E::Willkommenstext)) {
            shop.willkommenstext = e.text();
        } else if (tag == elementName(E::Url)) {
            shop.url = QUrl(e.text());
        } else if (tag == elementName(E::Knr)) {
            // Text that is not a whole decimal number gives 0: "12a" becomes 0, not 12.
            shop.knr = e.text().toInt(nullptr, 10);
        } else if (tag == elementName(E::Land)) {
            // Without this element the land stays the standard country code that the constructor
            // put in.
            Land::setCode(shop.land, xmlAttribut(e, A::Alpha3));
        } else if (tag == elementName(E::Tecdoc)) {
            // These are the catalogue's search settings. Whether the catalogue is offered at all
            // is a separate flag, the Tecdoc attribute of the appearance element.
            shop.beschreibungstextzeile = xmlBool(e, A::Beschreibungstextzeile);
            shop.auslaufartikelIgnorieren = xmlBool(e, A::AuslaufartikelIgnorieren);
            shop.motorcodesucheExakt = xmlBool(e, A::MotorcodesucheExakt);
            shop.baugruppenabweichung = xmlBool(e, A::Baugruppenabweichung);
            shop.fahrzeugherstellerids =
                Tz::splitToIntList(xmlAttribut(e, A::Fahrzeugherstellerids), QStringLiteral(","));
            readBaugruppenVorgaben(e, shop.endverbraucherEinspeiser, shop.endverbraucherSortierung,
                                   shop.geschaeftskundenEinspeiser, shop.geschaeftskundenSortierung);
        } else if (tag == elementName(E::Erscheinungsbild)) {
            readErscheinungsbild(e, shop);
        } else if (tag == elementName(E::AmpelverhaltenEndverbraucher)) {
            shop.ampelverhaltenEndverbraucher = readAmpel(e, shop.ampelverhaltenEndverbraucher);
        } else if (tag == elementName(E::AmpelverhaltenGeschaeftskunden)) {
            shop.ampelverhaltenGeschaeftskunden = readAmpel(e, shop.ampelverhaltenGeschaeftskunden);
        } else if (tag == elementName(E::ShopZahlungsart)) {
            // Keyed by the payment method's id, so a second element with the same id replaces the
            // first. writeShop later tests for particular ids in this map to decide on the bank
            // and PayPal elements.
            shop.zahlungsarten.insert(xmlInt(e, A::Id),
                                      VkEkPreis(preisFromXml(xmlAttribut(e, A::Vkpreis)),
                                                preisFromXml(xmlAttribut(e, A::Ekpreis)),
                                                prozentFromXml(xmlAttribut(e, A::Ekprozent))));
        } else if (tag == elementName(E::Bankverbindung)) {
            shop.kontoinhaber = xmlAttribut(e, A::Kontoinhaber);
            shop.bank = xmlAttribut(e, A::Bank);
            shop.iban = Tz::formatIban(xmlAttribut(e, A::Iban));
            shop.bic = Tz::formatBic(xmlAttribut(e, A::Bic));
        } else if (tag == elementName(E::Paypal)) {
            shop.direktzahlen = xmlBool(e, A::Direktzahlen);
        } else if (tag == elementName(E::Versandland)) {
            Shop::Versandland versandland;
            // Held as a set: repeated ids collapse and their order is lost, which is why
            // zgidsToXml sorts them again.
            versandland.zgids = Tz::splitToIntSet(xmlAttribut(e, A::Zgids), QStringLiteral(","));
            versandland.alpha3 = xmlAttribut(e, A::Alpha3);
            // Appended without a check for duplicates, so two elements for one country stay two
            // entries in document order.
            shop.versandlaender << versandland;
        } else if (tag == elementName(E::Googleanalytics)) {
            shop.googleAnalyticsAffiliation = xmlAttribut(e, A::Affiliation);
        } else if (tag == elementName(E::Googleconversion)) {
            shop.googleConversionId = xmlAttribut(e, A::Id);
            shop.googleConversionLabel = xmlAttribut(e, A::Label);
        } else if (tag == elementName(E::Trustedshops)) {
            shop.trustedShopsId = xmlAttribut(e, A::Id);
        } else if (tag == elementName(E::Idealo)) {
            shop.idealoKnr = xmlAttribut(e, A::Knr);
        } else {
            // Legal texts come last because their tags are composed names rather than constants. A
            // tag that matches none of them gives -1 and is skipped, so unknown elements do not
            // disturb the rest of the section.
            const int typ = Shop::rechtsTextFromTag(tag, endverbraucher);
            if (typ != -1)
                (endverbraucher ? shop.rechtsTexteEndverbraucher : shop.rechtsTexteGeschaeftskunden).insert(typ, e.text());
        }
    }
}

// Builds the complete shop element for one recipient and returns it without attaching it to the
// document; placing it is up to the caller. The recipient decides about the catalogue flag, the
// tax rate and the purchase prices.
QDomElement PelmoraConfig::writeShop(QDomDocument &doc, int key, ClientType empfaenger) const
{
    // Works on a copy, and a key without a shop gives a default record, so the result is then a
    // full element with default settings instead of an empty one.
    const Shop shop = m_shops.value(key);
    QDomElement element = createXmlElement(doc, E::Shop);
    // readShop does not look at this attribute; it relies on the key its caller hands over.
    setXmlAttribut(element, A::Id, key);

    element.appendChild(writeErscheinungsbild(doc, shop, empfaenger));
    element.appendChild(writeAmpel(doc, E::AmpelverhaltenEndverbraucher, shop.ampelverhaltenEndverbraucher));
    element.appendChild(writeAmpel(doc, E::AmpelverhaltenGeschaeftskunden, shop.ampelverhaltenGeschaeftskunden));

    // Both customer groups are written for each kind, even when the text is missing from the map,
    // so the recipient gets an empty element rather than none.
    for (int typ = Shop::Barrierefreiheit; typ <= Shop::Altteilpfand; ++typ) {
        element.appendChild(textElement(doc, Shop::rechtsTextTag(typ, true), shop.rechtsTexteEndverbraucher.value(typ)));
        element.appendChild(
            textElement(doc, Shop::rechtsTextTag(typ, false), shop.rechtsTexteGeschaeftskunden.value(typ)));
    }

    QDomElement tecdoc = createXmlElement(doc, E::Tecdoc);
    setXmlFlag(tecdoc, A::Beschreibungstextzeile, shop.beschreibungstextzeile);
    setXmlFlag(tecdoc, A::AuslaufartikelIgnorieren, shop.auslaufartikelIgnorieren);
    setXmlFlag(tecdoc, A::MotorcodesucheExakt, shop.motorcodesucheExakt);
    setXmlFlag(tecdoc, A::Baugruppenabweichung, shop.baugruppenabweichung);
    setXmlAttribut(tecdoc, A::Fahrzeugherstellerids, Tz::joinIntList(shop.fahrzeugherstellerids, true));
    writeBaugruppenVorgaben(doc, tecdoc, shop.endverbraucherEinspeiser, shop.endverbraucherSortierung,
                            shop.geschaeftskundenEinspeiser, shop.geschaeftskundenSortierung);
    element.appendChild(tecdoc);

    element.appendChild(textElement(doc, elementName(E::Willkommenstext), shop.willkommenstext));
    element.appendChild(textElement(doc, elementName(E::Url), shop.url.toString()));
    element.appendChild(textElement(doc, elementName(E::Knr), QString::number(shop.knr)));

    // Shop prices are gross prices at the standard rate of the wholesaler's
    // country, whatever country the shop names.
    const MehrwertSteuer mwst(MehrwertSteuer::Normal, Land(Land::getStandardLandCode()), TzClock::heute());

    QDomElement land = createXmlElement(doc, E::Land);
    setXmlAttribut(land, A::Alpha3, shop.land);
    // The tax rate is derived at the time of writing and goes to the shop alone. It is not part of
    // the record, and readShop does not take it back.
    if (empfaenger == ClientShop)
        setXmlAttribut(land, A::Mwst, prozentToXml(mwst));
    element.appendChild(land);

    for (auto it = shop.zahlungsarten.cbegin(); it != shop.zahlungsarten.cend(); ++it) {
        QDomElement zahlungsart = createXmlElement(doc, E::ShopZahlungsart);
        setXmlAttribut(zahlungsart, A::Id, it.key());
        setXmlAttribut(zahlungsart, A::Vkpreis, preisToXmlFixed(it.value().getVkpreis()));
        if (empfaenger == ClientShop)
            setXmlAttribut(zahlungsart, A::Mwst, prozentToXml(mwst));
        // Purchase price and purchase percentage go only to the branch client. Other recipients
        // get the payment method with its sales price, so keep new purchase-side values inside
        // this condition.
        if (empfaenger == ClientFiliale) {
            setXmlAttribut(zahlungsart, A::Ekpreis, preisToXmlFixed(it.value().getEkpreis()));
            setXmlAttribut(zahlungsart, A::Ekprozent, preisToXml(it.value().getEkprozent()));
        }
        element.appendChild(zahlungsart);
    }

    // The server's payment method 1 is the bank transfer, 6 PayPal.
    if (shop.zahlungsarten.contains(1)) {
        QDomElement bank = createXmlElement(doc, E::Bankverbindung);
        setXmlAttribut(bank, A::Kontoinhaber, shop.kontoinhaber);
        setXmlAttribut(bank, A::Bank, shop.bank);
        // Formatted here as well as on reading, so the output does not depend on how the record
        // was filled.
        setXmlAttribut(bank, A::Iban, Tz::formatIban(shop.iban));
        setXmlAttribut(bank, A::Bic, Tz::formatBic(shop.bic));
        element.appendChild(bank);
    }
    if (shop.zahlungsarten.contains(6)) {
        QDomElement paypal = createXmlElement(doc, E::Paypal);
        setZahlFlag(paypal, A::Direktzahlen, shop.direktzahlen);
        // The client id accompanies direct payment only; otherwise the element carries just the
        // flag.
        if (shop.direktzahlen)
            setXmlAttribut(paypal, A::ClientId, shop.paypalClientId);
        element.appendChild(paypal);
    }

    for (const Shop::Versandland &eintrag : shop.versandlaender) {
        QDomElement versandland = createXmlElement(doc, E::Versandland);
        setXmlAttribut(versandland, A::Alpha3, eintrag.alpha3);
        setXmlAttribut(versandland, A::Zgids, zgidsToXml(eintrag.zgids));
        element.appendChild(versandland);
    }

    // This and the following service elements are left out when their identifying field is empty.
    // For a reader that is equivalent, because readShop starts from a fresh record.
    if (!shop.googleAnalyticsAffiliation.isEmpty()) {
        QDomElement google = createXmlElement(doc, E::Googleanalytics);
        setXmlAttribut(google, A::Affiliation, shop.googleAnalyticsAffiliation);
        element.appendChild(google);
    }
    // The id alone decides: a label without an id is not written.
    if (!shop.googleConversionId.isEmpty()) {
        QDomElement conversion = createXmlElement(doc, E::Googleconversion);
        setXmlAttribut(conversion, A::Id, shop.googleConversionId);
        setXmlAttribut(conversion, A::Label, shop.googleConversionLabel);
        element.appendChild(conversion);
    }
    if (!shop.trustedShopsId.isEmpty()) {
        QDomElement trustedShops = createXmlElement(doc, E::Trustedshops);
        setXmlAttribut(trustedShops, A::Id, shop.trustedShopsId);
        element.appendChild(trustedShops);
    }
    if (!shop.idealoKnr.isEmpty()) {
        QDomElement idealo = createXmlElement(doc, E::Idealo);
        setXmlAttribut(idealo, A::Knr, shop.idealoKnr);
        element.appendChild(idealo);
    }
    return element;
}
