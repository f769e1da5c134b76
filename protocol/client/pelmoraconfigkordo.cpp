/*
 * Keeps the settings of the ordering client and converts them between the record
 * PelmoraConfigKordo and its XML section. The methods of the record answer questions about
 * settings already read, mostly with fallbacks for missing entries, while the PelmoraConfig
 * methods below them fill and write its members directly. Reading walks the child elements once
 * and hands the multiplexer element to a method of its own. Writing builds the section in a fixed
 * sequence, and the kind and version of the peer decide which logos, colours and multiplexer data
 * it gets and how images are encoded. A change to an element therefore usually needs the same
 * change on the reading and the writing side.
 */
#include "protocol/client/pelmoraconfigkordo.h"

#include "protocol/client/pelmoraconfig.h"
#include "protocol/client/pelmoraconfigxml.h"
#include "protocol/model/fahrzeug.h"
#include "protocol/model/pelmorareklamation.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/import/land.h"
#include "utils/tzcodecs.h"
#include "utils/tzfarben.h"
#include "utils/tznumbers.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>

using namespace PelmoraConfigXml;

namespace {

using E = XmlElement;
using A = XmlAttribute;

// These texts are the values of the show attribute on the wire; rechnungenFromKey compares against
// them, so both directions change together. A value outside the enum gives an empty text.
QString rechnungenToKey(int anzeige)
{
    switch (anzeige) {
    case PelmoraConfigKordo::RechnungenNichtAnzeigen:
        return QStringLiteral("nicht_anzeigen");
    case PelmoraConfigKordo::NurOffeneRechnungen:
        return QStringLiteral("nur_offene_rechnungen");
    case PelmoraConfigKordo::AlleRechnungenAnzeigen:
        return QStringLiteral("alle_rechnungen_anzeigen");
    default:
        return QString();
    }
}

// Tries the two displaying modes against their keys. Every other text, including an empty or
// misspelt one, ends in RechnungenNichtAnzeigen, so an unknown value hides the invoices.
int rechnungenFromKey(const QString &key)
{
    for (int anzeige : {PelmoraConfigKordo::NurOffeneRechnungen, PelmoraConfigKordo::AlleRechnungenAnzeigen}) {
        if (key == rechnungenToKey(anzeige))
            return anzeige;
    }
    return PelmoraConfigKordo::RechnungenNichtAnzeigen;
}

// einspeiserids of the catalogue switch keeps empty parts (as 0), unlike the
// preset lists of the TecDoc section.
QList<int> einspeiserIdsFromXml(const QString &text)
{
    // The text "7,,3" becomes 0, 3, 7: the empty part converts to 0 and the list is sorted
    // afterwards. Text that is not a number also becomes 0, duplicates stay, and an empty
    // attribute gives a list with the single entry 0.
    QList<int> ids;
    const QStringList teile = text.split(QLatin1Char(','));
    for (const QString &teil : teile)
        ids << teil.trimmed().toInt(nullptr, 10);
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString jsonText(const QJsonDocument &json)
{
    return QString::fromUtf8(json.toJson(QJsonDocument::Indented));
}

// Text that cannot be parsed gives a null document instead of an error, so callers that take its
// object get an empty one.
QJsonDocument jsonFromText(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8());
}

void appendText(QDomDocument &document, QDomElement &element, const QString &text)
{
    element.appendChild(document.createTextNode(text));
}

// The element is already in the tree when it is returned. QDomElement is a handle to a shared
// node, so callers can still set further attributes on it, as writeKordo does for complaints, tour
// choice and contact.
QDomElement appendFlag(QDomDocument &document, QDomElement &parent, XmlElement tag, XmlAttribute attribut, bool wert)
{
    QDomElement element = anhaengen(document, parent, tag);
    setXmlFlag(element, attribut, wert);
    return element;
}

} // namespace

// Record ---------------------------------------------------------------------

PelmoraConfigKordo::PelmoraConfigKordo()
    : m_reklamationenHinweis(PelmoraReklamation::getHinweis())
{
}

bool PelmoraConfigKordo::showRechnungen() const
{
    // The invoice mode alone is not enough: with ordering switched off no invoices are shown,
    // whatever mode the server sent.
    return m_bestellung && (m_rechnungen == NurOffeneRechnungen || m_rechnungen == AlleRechnungenAnzeigen);
}

// Lists each name once, in the order of its first appearance, and skips texts without a name.
// Entries named A, empty, A, B give A, B. The translated placeholder appears only when no named
// text exists and the caller asks for it; no entry stands behind it.
QStringList PelmoraConfigKordo::getWerbeTextNamen(bool mitStandard) const
{
    QStringList namen;
    for (const WerbeText &werbeText : m_werbeTexte) {
        if (!werbeText.name.isEmpty() && !namen.contains(werbeText.name))
            namen << werbeText.name;
    }
    if (namen.isEmpty() && mitStandard)
        namen << QCoreApplication::translate("Tz", "Standard");
    return namen;
}

// The first entry with the name wins, which fits the single listing of names in getWerbeTextNamen.
// An unknown name gives a default text, not an error.
PelmoraConfigKordo::WerbeText PelmoraConfigKordo::getWerbeText(const QString &name) const
{
    for (const WerbeText &werbeText : m_werbeTexte) {
        if (werbeText.name == name)
            return werbeText;
    }
    return WerbeText();
}

// Whitespace is collapsed before the comparison, so "  A   1 " is stored as "A 1" and a second "A
// 1" is not added. The comparison is case-sensitive. Names from the configuration do not pass
// through here and are stored as read.
void PelmoraConfigKordo::addKommission(const QString &text)
{
    const QString kommission = text.simplified();
    if (!m_kommissionen.contains(kommission))
        m_kommissionen << kommission;
}

// The index starts at 0 and follows the order in which the elements were read, not the number in
// their tags. An index outside the list gives an empty title.
QString PelmoraConfigKordo::getWerbeUrlTitel(int i) const
{
    return i >= 0 && i < m_werbeUrls.size() ? m_werbeUrls.at(i).titel : QString();
}

QUrl PelmoraConfigKordo::getWerbeUrl(int i) const
{
    return i >= 0 && i < m_werbeUrls.size() ? m_werbeUrls.at(i).url : QUrl();
}

// Tells whether the entry carries the shop login flag, not merely whether it exists: an existing
// link without the flag gives false, as does an index outside the list.
bool PelmoraConfigKordo::hasWerbeUrl(int i) const
{
    return i >= 0 && i < m_werbeUrls.size() && m_werbeUrls.at(i).shoplogin;
}

// A link is usable only with a title and a non-empty, valid address. The reader stores links
// without checking them, so this is where incomplete ones are told apart.
bool PelmoraConfigKordo::isWerbeUrlGueltig(int i) const
{
    if (i < 0 || i >= m_werbeUrls.size())
        return false;
    const WerbeUrl &werbeUrl = m_werbeUrls.at(i);
    return !werbeUrl.titel.isEmpty() && !werbeUrl.url.isEmpty() && werbeUrl.url.isValid();
}

// An index outside the list falls back to the empty address of getWerbeUrl and so yields an empty
// host. Lower case makes the result comparable with the form used in findWerbeUrl.
QString PelmoraConfigKordo::getWerbeUrlHost(int i) const
{
    return getWerbeUrl(i).host(QUrl::FullyDecoded).toLower();
}

// Compares whole host names without regard to case, so a subdomain does not match its parent
// domain. With several links on one host the first is returned; no match gives an empty address.
QUrl PelmoraConfigKordo::findWerbeUrl(const QString &host) const
{
    const QString gesucht = host.toLower();
    for (const WerbeUrl &werbeUrl : m_werbeUrls) {
        if (werbeUrl.url.host(QUrl::FullyDecoded).toLower() == gesucht)
            return werbeUrl.url;
    }
    return QUrl();
}

// Replaces the whole list, whereas readMultiplexer appends to it. An empty list makes
// isMultiplexer false.
void PelmoraConfigKordo::setMultiplexerLieferanten(const QList<MultiplexerLieferant> &lieferanten)
{
    m_multiplexerLieferanten = lieferanten;
}

// Both halves are required: suppliers without an online system, or systems without a supplier, do
// not count as a multiplexer.
bool PelmoraConfigKordo::isMultiplexer() const
{
    return !m_onlineSysteme.isEmpty() && !m_multiplexerLieferanten.isEmpty();
}

// Covers a record whose contact element was never read, where no country is stored. writeKordo
// uses this getter too, so the fallback country also goes out to the peers.
QString PelmoraConfigKordo::getLand() const
{
    return m_land.isEmpty() ? Land::getStandardLandCode() : m_land;
}

// A client type without an entry yields an invalid colour from the map, and a colour text that
// could not be parsed is stored as invalid as well. Both cases end in the standard colour of the
// type.
QColor PelmoraConfigKordo::getFarbe(int clientType) const
{
    const QColor farbe = m_farben.value(clientType);
    return farbe.isValid() ? farbe : getStandardFarbe(clientType);
}

// The two app types share the accent colour; every other type gets white.
QColor PelmoraConfigKordo::getStandardFarbe(int clientType)
{
    if (clientType == ClientKordoApp || clientType == ClientKesvanApp)
        return Tz::getFarbe(Tz::FarbeAkzentApp);
    return Tz::getFarbeWeiss();
}

// Reading --------------------------------------------------------------------

void PelmoraConfig::readKordo(const QDomElement &kordo)
{
    Kordo &k = m_kordo;
    const QString werbeUrlPrefix = elementName(E::Werbeurl);
    // The order of the children does not matter for the single settings, and unknown tags are
    // skipped. A repeated element overwrites single values, but advertising texts, links,
    // commissions and multiplexer suppliers are appended, so reading a second section into the
    // same object extends these lists.
    for (QDomElement e = kordo.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == elementName(E::Verkaufspreis)) {
            k.m_verkaufspreis = xmlBool(e, A::Show);
        } else if (tag == elementName(E::Rabatt)) {
            k.m_rabatt = xmlBool(e, A::Show);
        } else if (tag == elementName(E::Rechnungen)) {
            k.m_rechnungen = rechnungenFromKey(xmlAttribut(e, A::Show));
        } else if (tag == elementName(E::Bestellung)) {
            k.m_bestellung = xmlBool(e, A::Enable);
        } else if (tag == elementName(E::Reklamationen)) {
            k.m_reklamationen = xmlBool(e, A::Enable);
            k.m_reklamationenHinweis = xmlAttribut(e, A::Hinweis);
        } else if (tag == elementName(E::Motd)) {
            k.m_motd = e.text();
        } else if (tag == elementName(E::Bestellhinweis)) {
            k.m_bestellhinweis = e.text();
        } else if (tag == elementName(E::Werbetext)) {
            k.m_werbeTexte << Kordo::WerbeText{xmlAttribut(e, A::Name), xmlAttribut(e, A::Titel), e.text()};
        } else if (tag.startsWith(werbeUrlPrefix)) {
            // The tags carry a running number after the common prefix, hence the prefix test
            // instead of an exact match. The number itself is not evaluated; the position in the
            // list comes from the document order.
            Kordo::WerbeUrl werbeUrl;
            // The title attribute counts only when show is absent or false; otherwise the link
            // gets the translated general caption and its own title is ignored. writeKordo sends
            // no show attribute, so the title stored here is the one a peer reads back.
            if (!hasXmlAttribut(e, A::Show) || Tz::stringIsFalse(xmlAttribut(e, A::Show)))
                werbeUrl.titel = xmlAttribut(e, A::Titel).trimmed();
            else
                werbeUrl.titel = QCoreApplication::translate("Tz", "Webseite");
            // Tolerant parsing corrects common slips in a typed address. An address that stays
            // invalid is still kept in the list, so the indexes of the later links do not shift.
            werbeUrl.url = QUrl(e.text(), QUrl::TolerantMode);
            werbeUrl.shoplogin = xmlBool(e, A::Shoplogin);
            k.m_werbeUrls << werbeUrl;
        } else if (tag == elementName(E::Kommission)) {
            k.m_kommissionen << xmlAttribut(e, A::Name);
        } else if (tag == elementName(E::Zustellgebuehrauswahl)) {
            k.m_zustellgebuehrauswahl = xmlBool(e, A::Force);
        } else if (tag == elementName(E::Tourauswahl)) {
            k.m_tourauswahl = xmlBool(e, A::Force);
        } else if (tag == elementName(E::Kontakt)) {
            k.m_kontakt = flag(e, A::Show, true);
            k.m_firma = xmlAttribut(e, A::Firma);
            k.m_strasse = xmlAttribut(e, A::Strasse);
            k.m_plz = xmlAttribut(e, A::Plz);
            k.m_ort = xmlAttribut(e, A::Ort);
            Land::setCode(k.m_land, xmlAttribut(e, A::Land));
            // An empty country code is replaced at once, so a contact element that was read leaves
            // a country in the record.
            if (k.m_land.isEmpty())
                k.m_land = Land::getStandardLandCode();
            k.m_telefon = xmlAttribut(e, A::Telefon);
            k.m_telefax = xmlAttribut(e, A::Telefax);
            k.m_handy = xmlAttribut(e, A::Handy);
            k.m_email = xmlAttribut(e, A::Email);
            k.m_website = xmlAttribut(e, A::Website);
        } else if (tag == elementName(E::Logo)) {
            k.m_logos.insert(ClientKordo, TzImage(e.text()));
        } else if (tag == elementName(E::Logoapp)) {
            k.m_logos.insert(ClientKordoApp, TzImage(e.text()));
        } else if (tag == elementName(E::Color)) {
            k.m_farben.insert(ClientKordo, QColor(xmlAttribut(e, A::Data)));
        } else if (tag == elementName(E::Colorapp)) {
            k.m_farben.insert(ClientKordoApp, QColor(xmlAttribut(e, A::Data)));
        } else if (tag == elementName(E::TecdocKatalog)) {
            k.m_tecdocKatalog = xmlBool(e, A::Show);
            k.m_tecdocEinspeiserIds = einspeiserIdsFromXml(xmlAttribut(e, A::Einspeiserids));
            // Unlike the appended lists above, the vehicles are replaced: a later catalogue
            // element discards those of an earlier one.
            k.m_fahrzeugSuchen.clear();
            for (const QDomElement &suche : descendants(e, E::Fahrzeugsuche)) {
                FahrzeugSuche fahrzeug(xmlAttribut(suche, A::Name), xmlAttribut(suche, A::Kennzeichen));
                // hasFahrzeugCode checks exactly the text stored here, so the code has to be
                // normalised before it is set.
                fahrzeug.setFahrzeugCode(Fahrzeug::normalizedNummer(xmlAttribut(suche, A::Fahrzeugcode)));
                fahrzeug.setMotorCode(xmlAttribut(suche, A::Motorcode));
                fahrzeug.setTecDocFahrzeugID(
                    TecDocFahrzeug::FahrzeugID::fromString(xmlAttribut(suche, A::Tecdocfahrzeugid)));
                k.m_fahrzeugSuchen << fahrzeug;
            }
        } else if (tag == elementName(E::Multiplexer)) {
            readMultiplexer(e);
        }
    }
}

void PelmoraConfig::readMultiplexer(const QDomElement &multiplexer)
{
    Kordo &k = m_kordo;
    // Each supplier is filled completely, with its charges, links and feeders, before it is
    // appended, because the list takes a copy and later changes to the local object would not
    // reach it.
    for (const QDomElement &element : descendants(multiplexer, E::Lieferant)) {
        MultiplexerLieferant lieferant;
        lieferant.id = xmlInt(element, A::Id);
        lieferant.name = xmlAttribut(element, A::Name);
        lieferant.onlineSystemDaten = OnlineSystemDaten(jsonFromText(xmlAttribut(element, A::Onlinesystemdaten)));
        lieferant.einstellungen.setHinweis(xmlAttribut(element, A::Hinweis));

        QList<QPair<int, QString>> zustellGebuehren;
        for (const QDomElement &gebuehr : descendants(element, E::Lieferantzustellgebuehr))
            zustellGebuehren << qMakePair(xmlInt(gebuehr, A::Id), xmlAttribut(gebuehr, A::Name));
        lieferant.einstellungen.setZustellGebuehren(zustellGebuehren);

        // The pair order is fixed: vkid first, ekid second. writeMultiplexer writes first and
        // second back under the same attributes, so swapping them on one side would reverse every
        // link.
        QList<QPair<int, int>> links;
        for (const QDomElement &link : descendants(element, E::Zustellgebuehrlink))
            links << qMakePair(xmlInt(link, A::Vkid), xmlInt(link, A::Ekid));
        lieferant.einstellungen.setZustellGebuehrLinks(links);

        // The map is keyed by id, so with a repeated id the last name read stays.
        QMap<int, QString> einspeiser;
        for (const QDomElement &eintrag : descendants(element, E::Einspeiser))
            einspeiser.insert(xmlInt(eintrag, A::Id), xmlAttribut(eintrag, A::Name));
        lieferant.einstellungen.setEinspeiser(einspeiser);

        k.m_multiplexerLieferanten << lieferant;
    }

    for (const QDomElement &system : descendants(multiplexer, E::Onlinesystem)) {
        const int typ = xmlInt(system, A::Typ);
        Kordo::OnlineSystemOptionen optionen;
        for (const QDomElement &element : descendants(system, E::Option)) {
            OnlineSystemDaten::Option option{QString()};
            // The option takes its content from the JSON in the data attribute. Unreadable JSON,
            // or JSON that is not an object, arrives here as an empty object.
            option.fromJson(jsonFromText(xmlAttribut(element, A::Data)).object());
            optionen.insert(xmlInt(element, A::Id), option);
        }
        // Assigns the options of the type as a whole, so a second element with the same type
        // replaces the options of the first.
        k.m_onlineSysteme.insert(typ, optionen);

        // The reference creates an empty set for a new type and reuses an existing one. Names from
        // several elements of one type therefore add up, and duplicates collapse, in contrast to
        // the options above.
        QSet<QString> &namen = k.m_onlineSystemZustellGebuehren[typ];
        for (const QDomElement &gebuehr : descendants(system, E::Zustellgebuehr))
            namen.insert(xmlAttribut(gebuehr, A::Name));
    }
}

// Writing --------------------------------------------------------------------

void PelmoraConfig::writeKordo(QDomDocument &document, QDomElement &root, ClientType client,
                               const TzVersion &version) const
{
    const Kordo &k = m_kordo;
    QDomElement kordo = createXmlElement(document, E::Kordo);

    appendFlag(document, kordo, E::Verkaufspreis, A::Show, k.m_verkaufspreis);
    appendFlag(document, kordo, E::Rabatt, A::Show, k.m_rabatt);
    QDomElement rechnungen = anhaengen(document, kordo, E::Rechnungen);
    setXmlAttribut(rechnungen, A::Show, rechnungenToKey(k.m_rechnungen));
    appendFlag(document, kordo, E::Bestellung, A::Enable, k.m_bestellung);
    QDomElement reklamationen = appendFlag(document, kordo, E::Reklamationen, A::Enable, k.m_reklamationen);
    setXmlAttribut(reklamationen, A::Hinweis, k.m_reklamationenHinweis);
    QDomElement motd = anhaengen(document, kordo, E::Motd);
    appendText(document, motd, k.m_motd);
    QDomElement bestellhinweis = anhaengen(document, kordo, E::Bestellhinweis);
    appendText(document, bestellhinweis, k.m_bestellhinweis);

    // The placeholder is not requested here, so it cannot reach the wire as if it were a real
    // text. Since names are listed once and the lookup takes the first match, one text per name is
    // written and nameless texts are left out.
    for (const QString &name : k.getWerbeTextNamen(false)) {
        const Kordo::WerbeText werbeText = k.getWerbeText(name);
        QDomElement element = anhaengen(document, kordo, E::Werbetext);
        setXmlAttribut(element, A::Name, name);
        setXmlAttribut(element, A::Titel, werbeText.titel);
        appendText(document, element, werbeText.text);
    }

    for (int i = 0; i < k.m_werbeUrls.size(); ++i) {
        const Kordo::WerbeUrl &werbeUrl = k.m_werbeUrls.at(i);
        // The number starts at 1 while the list index starts at 0: three links get the suffixes 1,
        // 2 and 3. The reader relies only on the prefix, which must stay in front of the number.
        QDomElement element = document.createElement(elementName(E::Werbeurl) + QString::number(i + 1));
        setXmlAttribut(element, A::Titel, werbeUrl.titel);
        appendText(document, element, werbeUrl.url.toString());
        // The attribute is written only when set, so a missing one stands for a link without shop
        // login.
        if (werbeUrl.shoplogin)
            setXmlFlag(element, A::Shoplogin, true);
        kordo.appendChild(element);
    }

    for (const QString &name : k.m_kommissionen) {
        QDomElement kommission = anhaengen(document, kordo, E::Kommission);
        setXmlAttribut(kommission, A::Name, name);
    }

    appendFlag(document, kordo, E::Zustellgebuehrauswahl, A::Force, k.m_zustellgebuehrauswahl);
    QDomElement tourauswahl = appendFlag(document, kordo, E::Tourauswahl, A::Force, k.m_tourauswahl);
    // Older peers took the tour-selection mode from the client section.
    if (version < TzVersion(54, 0, 0, 0))
        setXmlAttribut(tourauswahl, A::Show, tourAuswahlToKey(m_verhalten.m_tourauswahl));

    QDomElement kontakt = appendFlag(document, kordo, E::Kontakt, A::Show, k.m_kontakt);
    setXmlAttribut(kontakt, A::Firma, k.m_firma);
    setXmlAttribut(kontakt, A::Strasse, k.m_strasse);
    setXmlAttribut(kontakt, A::Plz, k.m_plz);
    setXmlAttribut(kontakt, A::Ort, k.m_ort);
    setXmlAttribut(kontakt, A::Land, k.getLand());
    setXmlAttribut(kontakt, A::Telefon, k.m_telefon);
    setXmlAttribut(kontakt, A::Telefax, k.m_telefax);
    setXmlAttribut(kontakt, A::Handy, k.m_handy);
    setXmlAttribut(kontakt, A::Email, k.m_email);
    setXmlAttribut(kontakt, A::Website, k.m_website);

    writeKordoBilder(document, kordo, client, version);

    // ClientKordo gets only its own colour, ClientKordoApp only the app colour, and every other
    // peer gets both. Because getFarbe has already applied the fallback, an unset colour goes out
    // as the standard colour rather than as an empty value.
    if (client != ClientKordoApp) {
        QDomElement color = anhaengen(document, kordo, E::Color);
        setXmlAttribut(color, A::Data, k.getFarbe(ClientKordo).name());
    }
    if (client != ClientKordo) {
        QDomElement colorapp = anhaengen(document, kordo, E::Colorapp);
        setXmlAttribut(colorapp, A::Data, k.getFarbe(ClientKordoApp).name());
    }

    QDomElement katalog = appendFlag(document, kordo, E::TecdocKatalog, A::Show, k.m_tecdocKatalog);
    setXmlAttribut(katalog, A::Einspeiserids, Tz::joinIntList(k.m_tecdocEinspeiserIds, false));
    for (const FahrzeugSuche &fahrzeug : k.m_fahrzeugSuchen) {
        QDomElement suche = createXmlElement(document, E::Fahrzeugsuche);
        setXmlAttribut(suche, A::Name, fahrzeug.getName());
        setXmlAttribut(suche, A::Kennzeichen, fahrzeug.getKennzeichen());
        setXmlAttribut(suche, A::Fahrzeugcode, fahrzeug.getFahrzeugCode());
        setXmlAttribut(suche, A::Motorcode, fahrzeug.getMotorCode());
        setXmlAttribut(suche, A::Tecdocfahrzeugid, fahrzeug.getTecDocFahrzeugID().toString());
        katalog.appendChild(suche);
    }

    // The multiplexer data goes only to these three kinds of peer; the others receive a section
    // without the element.
    if (client == ClientKordo || client == ClientKesvan || client == ClientKordoApp)
        writeMultiplexer(document, kordo);

    root.appendChild(kordo);
}

void PelmoraConfig::writeKordoBilder(QDomDocument &document, QDomElement &kordo, ClientType client,
                                     const TzVersion &version) const
{
    const bool mitZeilen = version >= TzVersion(48, 0, 0, 0);
    // The line length applies only to peers that accept an image broken into lines; 0 goes with
    // the unbroken form for older ones.
    const int zeilenLaenge = mitZeilen ? maxBildGroesse() : 0;

    // Peers other than the two ordering clients receive both logos unscaled and, whatever their
    // version, as element text. The return below keeps them out of the scaling and the
    // version-dependent encoding.
    if (client != ClientKordo && client != ClientKordoApp) {
        for (int typ : {ClientKordo, ClientKordoApp}) {
            QDomElement logo = createXmlElement(document, typ == ClientKordo ? E::Logo : E::Logoapp);
            appendText(document, logo, m_kordo.getLogo(typ).toBase64(TzImage::PNG, zeilenLaenge, mitZeilen));
            kordo.appendChild(logo);
        }
        return;
    }

    // Works on a local image, so scaling for one peer leaves the stored logo at its full size for
    // the next.
    TzImage bild = m_kordo.getLogo(client);
    // A missing logo is not scaled, but its element is still written further down.
    if (!bild.isNull()) {
        // The height becomes 100 and the width follows in proportion, also for smaller pictures:
        // 400 x 200 and 100 x 50 both end as 200 x 100.
        if (client == ClientKordo)
            bild = TzImage(bild.scaledToHeight(100, Qt::SmoothTransformation));
        else
            bild = bild.scaledToMax(2000);
    }

    QDomElement logo = createXmlElement(document, client == ClientKordo ? E::Logo : E::Logoapp);
    if (mitZeilen) {
        appendText(document, logo, bild.toBase64(TzImage::PNG, zeilenLaenge, true));
    } else if (version >= TzVersion(47, 0, 0, 0)) {
        setXmlAttribut(logo, A::Data, bild.toBase64(TzImage::PNG));
    } else {
        setXmlAttribut(logo, A::Data, Tz::byteArrayToHexOffset(bild.toByteArray(TzImage::PNG)));
    }
    kordo.appendChild(logo);
}

void PelmoraConfig::writeMultiplexer(QDomDocument &document, QDomElement &kordo) const
{
    const Kordo &k = m_kordo;
    // The element is written even when both lists are empty; isMultiplexer then stays false for a
    // reader that starts with an empty record.
    QDomElement multiplexer = createXmlElement(document, E::Multiplexer);

    for (const MultiplexerLieferant &lieferant : k.m_multiplexerLieferanten) {
        QDomElement element = createXmlElement(document, E::Lieferant);
        setXmlAttribut(element, A::Id, lieferant.id);
        setXmlAttribut(element, A::Name, lieferant.name);
        // The system data travels as JSON text inside an attribute, and readMultiplexer parses it
        // back from there; the option data below is handled the same way.
        setXmlAttribut(element, A::Onlinesystemdaten, jsonText(lieferant.onlineSystemDaten.toJson()));
        setXmlAttribut(element, A::Hinweis, lieferant.einstellungen.getHinweis().trimmed());

        for (const auto &gebuehr : lieferant.einstellungen.getZustellGebuehren()) {
            QDomElement child = createXmlElement(document, E::Lieferantzustellgebuehr);
            setXmlAttribut(child, A::Id, gebuehr.first);
            setXmlAttribut(child, A::Name, gebuehr.second);
            element.appendChild(child);
        }
        for (const auto &link : lieferant.einstellungen.getZustellGebuehrLinks()) {
            QDomElement child = createXmlElement(document, E::Zustellgebuehrlink);
            setXmlAttribut(child, A::Vkid, link.first);
            setXmlAttribut(child, A::Ekid, link.second);
            element.appendChild(child);
        }
        // The feeders are reached by id, with the name looked up for each, and become the id and
        // name pairs from which the reader rebuilds its map.
        for (int id : lieferant.einstellungen.getEinspeiserIDs()) {
            QDomElement child = createXmlElement(document, E::Einspeiser);
            setXmlAttribut(child, A::Id, id);
            setXmlAttribut(child, A::Name, lieferant.einstellungen.getEinspeiserName(id));
            element.appendChild(child);
        }
        multiplexer.appendChild(element);
    }

    // The types in m_onlineSysteme drive the loop, so charge names are written only for a type
    // that has an entry there, even if its options are empty. The lookup with value() gives an
    // empty set for a type without names and leaves the record unchanged.
    for (auto system = k.m_onlineSysteme.cbegin(); system != k.m_onlineSysteme.cend(); ++system) {
        QDomElement element = createXmlElement(document, E::Onlinesystem);
        setXmlAttribut(element, A::Typ, system.key());
        for (auto option = system.value().cbegin(); option != system.value().cend(); ++option) {
            QDomElement child = createXmlElement(document, E::Option);
            setXmlAttribut(child, A::Id, option.key());
            setXmlAttribut(child, A::Data, jsonText(QJsonDocument(option.value().toJson())));
            element.appendChild(child);
        }
        // The names form a set; sorted, equal configurations give equal text.
        QStringList namen = k.m_onlineSystemZustellGebuehren.value(system.key()).values();
        namen.sort();
        for (const QString &name : qAsConst(namen)) {
            QDomElement child = createXmlElement(document, E::Zustellgebuehr);
            setXmlAttribut(child, A::Name, name);
            element.appendChild(child);
        }
        multiplexer.appendChild(element);
    }

    kordo.appendChild(multiplexer);
}
