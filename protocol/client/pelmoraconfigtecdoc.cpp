/*
 * Gives the TecDoc access record its starting values and carries it between memory and the XML of
 * the server configuration. A new record takes the default provider id and the program's own key;
 * readTecDoc then replaces its fields from the section, and writeTecDoc turns them back into
 * attributes. The presets of end consumers and business customers run through the same pair of
 * helpers, called once for each audience. The program's own key lies in the client settings, not
 * in the configuration, so reading or changing it there needs a registered settings object.
 */
#include "protocol/client/pelmoraconfigtecdoc.h"

#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/client/pelmoraconfigxml.h"
#include "protocol/model/xmlcodecs.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "utils/tzcodecs.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"

using namespace PelmoraConfigXml;

namespace {

using E = XmlElement;
using A = XmlAttribute;

// Provider id of a new record, in force until readTecDoc puts the section's attribute in its
// place.
const QString standardProviderId = QStringLiteral("142");

// The access the program ships with. Kept here only as the default of the
// setting below, so that a site can change it without a new build.
const QString eingebauterApiKey = QStringLiteral("Qm6eWc0FuJ0hDn6QkI4fPv5SzK3cFn9SaQ0eDd4FbE3zUq8KvF6p");

// Settings key of the program's own TecDoc key, stored scrambled.
const QString apiKeySchluessel = QStringLiteral("TecDocApiKey");

// Adds the presets of one audience to the two maps without emptying them, so the caller has to
// clear them first. A null group, which child returns for a missing element, adds nothing.
void readVorgaben(const QDomElement &gruppe, PelmoraConfigTecDoc::EinspeiserVorgaben &einspeiser,
                  PelmoraConfigTecDoc::SortierungsVorgaben &sortierung)
{
    // If an id comes twice, insert replaces the earlier value in each map on its own: suppliers
    // from the first element stay when the second one carries only an order.
    for (const QDomElement &baugruppe : descendants(gruppe, E::Baugruppe)) {
        const int id = xmlInt(baugruppe, A::Id);
        // The test is for the attribute, not for its content, because being a key in the map
        // already means that the group has a preset.
        if (hasXmlAttribut(baugruppe, A::Einspeiserids))
            einspeiser.insert(id, Tz::splitToIntList(xmlAttribut(baugruppe, A::Einspeiserids), QStringLiteral(",")));
        if (hasXmlAttribut(baugruppe, A::Sortierung))
            sortierung.insert(id, PelmoraConfig::artikelSortierungFromKey(xmlAttribut(baugruppe, A::Sortierung)));
    }
}

// Returns the group element unattached, without children when both maps are empty; the caller
// appends it.
QDomElement writeVorgaben(QDomDocument &document, XmlElement tag,
                          const PelmoraConfigTecDoc::EinspeiserVorgaben &einspeiser,
                          const PelmoraConfigTecDoc::SortierungsVorgaben &sortierung)
{
    QDomElement gruppe = createXmlElement(document, tag);
    // One element is written for each group found in either map. With suppliers for 5 and 9 and
    // orders for 3 and 9, keys() gives 5 and 9 and the loop adds 3, so 9 appears once, with both
    // attributes.
    QList<int> baugruppen = einspeiser.keys();
    for (auto it = sortierung.cbegin(); it != sortierung.cend(); ++it) {
        if (!einspeiser.contains(it.key()))
            baugruppen << it.key();
    }
    for (int id : baugruppen) {
        QDomElement baugruppe = createXmlElement(document, E::Baugruppe);
        setXmlAttribut(baugruppe, A::Id, id);
        // constFind tells a group with an empty supplier list from a group that has only an order;
        // value() would return an empty list for both.
        const auto ids = einspeiser.constFind(id);
        if (ids != einspeiser.cend())
            setXmlAttribut(baugruppe, A::Einspeiserids, Tz::joinIntList(ids.value(), false));
        const auto modus = sortierung.constFind(id);
        if (modus != sortierung.cend())
            setXmlAttribut(baugruppe, A::Sortierung, PelmoraConfig::artikelSortierungToKey(modus.value()));
        gruppe.appendChild(baugruppe);
    }
    return gruppe;
}

} // namespace

// Record ---------------------------------------------------------------------

PelmoraConfigTecDoc::PelmoraConfigTecDoc()
    : m_providerid(standardProviderId), m_apikey(getStandardApiKey())
{
}

// The constructor calls this, so a record copies the key valid at that moment and does not follow
// a later setStandardApiKey.
QString PelmoraConfigTecDoc::getStandardApiKey()
{
    // Before the client's settings object is registered there is no store of
    // the program to ask (and opening one here would pick a product for it).
    if (!PelmoraClientSettings::instance())
        return eingebauterApiKey;
    // The key lies in the secret store or is kept scrambled with the tag;
    // older versions kept it scrambled without the tag. A value in none of
    // these forms is unreadable, and the built-in key serves.
    TzSettings *settings = PelmoraClientSettings::getTzSettings();
    // The raw text is fetched first because its form decides the way to read it: a reference or
    // tagged text goes through getGeheimnis, anything else is tried as the untagged form.
    const QString gespeichert = settings->getString(apiKeySchluessel);
    const QString apiKey = TzSettings::isGeheimnisReferenz(gespeichert) || Tz::isScrambledPasswort(gespeichert)
                               ? settings->getGeheimnis(apiKeySchluessel)
                               : Tz::unscrambleText(gespeichert);
    return apiKey.isEmpty() ? eingebauterApiKey : apiKey;
}

bool PelmoraConfigTecDoc::setStandardApiKey(const QString &apiKey)
{
    if (!PelmoraClientSettings::instance())
        return false;
    TzSettings *settings = PelmoraClientSettings::getTzSettings();
    // Blanks alone count as empty and delete the setting; any other key is stored without the
    // blanks around it.
    if (apiKey.trimmed().isEmpty())
        settings->remove(apiKeySchluessel);
    else
        settings->setGeheimnis(apiKeySchluessel, apiKey.trimmed());
    return true;
}

PelmoraConfigTecDoc::EinspeiserVorgaben PelmoraConfigTecDoc::getBaugruppenEinspeiser(bool endverbraucher) const
{
    return endverbraucher ? m_endverbraucherEinspeiser : m_geschaeftskundenEinspeiser;
}

PelmoraConfigTecDoc::SortierungsVorgaben PelmoraConfigTecDoc::getBaugruppenSortierung(bool endverbraucher) const
{
    return endverbraucher ? m_endverbraucherSortierung : m_geschaeftskundenSortierung;
}

// Section --------------------------------------------------------------------

void PelmoraConfig::readTecDoc(const QDomElement &tecdoc)
{
    TecDoc &t = m_tecdoc;
    t.m_providerid = xmlAttribut(tecdoc, A::Providerid);
    // The record holds the key in clear and only the XML carries it scrambled, so this call and
    // scrambleText in writeTecDoc must change together.
    t.m_apikey = Tz::unscrambleText(xmlAttribut(tecdoc, A::Apikey));
    t.m_vehicletype = xmlInt(tecdoc, A::Vehicletype);
    // A missing attribute leaves the cache on, as in a new record; for the debug output below it
    // means off.
    t.m_usecache = flag(tecdoc, A::Usecache, true);
    t.m_pelmorabeschreibung = xmlBool(tecdoc, A::Pelmorabeschreibung);
    t.m_debugOutput = flag(tecdoc, A::DebugOutput, false);
    readBaugruppenVorgaben(tecdoc, t.m_endverbraucherEinspeiser, t.m_endverbraucherSortierung,
                           t.m_geschaeftskundenEinspeiser, t.m_geschaeftskundenSortierung);
}

void PelmoraConfig::writeTecDoc(QDomDocument &document, QDomElement &root) const
{
    const TecDoc &t = m_tecdoc;
    QDomElement tecdoc = createXmlElement(document, E::Tecdoc);
    setXmlAttribut(tecdoc, A::Providerid, t.m_providerid);
    setXmlAttribut(tecdoc, A::Apikey, Tz::scrambleText(t.m_apikey));
    setXmlAttribut(tecdoc, A::Vehicletype, t.m_vehicletype);
    // Derived from the type number. readTecDoc does not read it back, so the number alone decides
    // there.
    setXmlAttribut(tecdoc, A::Vehiclechar, TecDocFahrzeug::getTypCode(t.m_vehicletype));
    setZahlFlag(tecdoc, A::Usecache, t.m_usecache);
    setZahlFlag(tecdoc, A::Pelmorabeschreibung, t.m_pelmorabeschreibung);
    setZahlFlag(tecdoc, A::DebugOutput, t.m_debugOutput);
    writeBaugruppenVorgaben(document, tecdoc, t.m_endverbraucherEinspeiser, t.m_endverbraucherSortierung,
                            t.m_geschaeftskundenEinspeiser, t.m_geschaeftskundenSortierung);
    root.appendChild(tecdoc);
}

void PelmoraConfig::readBaugruppenVorgaben(const QDomElement &parent,
                                           TecDoc::EinspeiserVorgaben &endverbraucherEinspeiser,
                                           TecDoc::SortierungsVorgaben &endverbraucherSortierung,
                                           TecDoc::EinspeiserVorgaben &geschaeftskundenEinspeiser,
                                           TecDoc::SortierungsVorgaben &geschaeftskundenSortierung)
{
    // readVorgaben only inserts, so without clearing, a second read would keep groups that the new
    // section no longer names.
    endverbraucherEinspeiser.clear();
    endverbraucherSortierung.clear();
    geschaeftskundenEinspeiser.clear();
    geschaeftskundenSortierung.clear();
    readVorgaben(child(parent, E::Endverbraucher), endverbraucherEinspeiser, endverbraucherSortierung);
    readVorgaben(child(parent, E::Geschaeftskunden), geschaeftskundenEinspeiser, geschaeftskundenSortierung);
}

void PelmoraConfig::writeBaugruppenVorgaben(QDomDocument &document, QDomElement &parent,
                                            const TecDoc::EinspeiserVorgaben &endverbraucherEinspeiser,
                                            const TecDoc::SortierungsVorgaben &endverbraucherSortierung,
                                            const TecDoc::EinspeiserVorgaben &geschaeftskundenEinspeiser,
                                            const TecDoc::SortierungsVorgaben &geschaeftskundenSortierung)
{
    // Both audience elements are written even when they have no presets.
    parent.appendChild(writeVorgaben(document, E::Endverbraucher, endverbraucherEinspeiser, endverbraucherSortierung));
    parent.appendChild(
        writeVorgaben(document, E::Geschaeftskunden, geschaeftskundenEinspeiser, geschaeftskundenSortierung));
}

// Inverts artikelSortierungToKey by trying its modes, so the spellings stand in one place. The
// match is exact: "preis" gives 3, while "Preis", an empty text or an unknown key ends at
// SortierungBestand, 1.
int PelmoraConfig::artikelSortierungFromKey(const QString &key)
{
    // A new mode belongs in this list as well as in the switch below; otherwise its key would be
    // read as SortierungBestand.
    for (int sortierung : {TecDoc::SortierungHersteller, TecDoc::SortierungPreis, TecDoc::SortierungBestand}) {
        if (key == artikelSortierungToKey(sortierung))
            return sortierung;
    }
    return TecDoc::SortierungBestand;
}

QString PelmoraConfig::artikelSortierungToKey(int sortierung)
{
    switch (sortierung) {
    case TecDoc::SortierungBestand:
        return QStringLiteral("bestand");
    case TecDoc::SortierungHersteller:
        return QStringLiteral("hersteller");
    case TecDoc::SortierungPreis:
        return QStringLiteral("preis");
    // A number such as 7 becomes the empty text, which artikelSortierungFromKey turns into 1.
    default:
        return QString();
    }
}
