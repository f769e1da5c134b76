/*
 * Turns the server's configuration document into members and back again, and answers look-ups on
 * the result. Reading goes from load through fromXml, which checks the root element and hands each
 * block to its own read method; writing starts in toXml, which decides by client type which blocks
 * a receiver gets. Both directions use the same element and attribute constants, so a value has to
 * be changed on both sides together. Delivery charges and tours are held as lists with one entry
 * per id, kept that way by setZustellGebuehr and setTour. The customer stays an XML document of
 * its own, and its addresses are parsed from it on request.
 */
#include "protocol/client/pelmoraconfig.h"

#include "protocol/client/pelmoraconfigxml.h"
#include "protocol/model/webadresse.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tzcodecs.h"
#include "utils/tzdates.h"
#include "utils/tzenums.h"

#include <algorithm>

using namespace PelmoraConfigXml;

namespace {

using E = XmlElement;
using A = XmlAttribute;

// Parses the addresses anew on every call, because the customer is held as XML and not as address
// objects. Without a stored customer the document has no root element named Kunde, and the list
// comes back empty.
QList<WebAdresse> readAdressen(const QDomDocument &kunde, XmlElement tag)
{
    QList<WebAdresse> adressen;
    const QDomElement root = kunde.documentElement();
    if (!isXmlElement(root, E::Kunde))
        return adressen;
    for (const QDomElement &element : descendants(root, tag)) {
        WebAdresse adresse;
        // An address with an unknown country is still the customer's address.
        adresse.fromXml(element, 0, PelmoraContent::getProtokollVersion());
        adressen << adresse;
    }
    return adressen;
}

// Counterpart of bytesFromXml: both must name the same text form (hexadecimal), or the SSL key,
// certificate and passphrase would not survive a write followed by a read.
QString bytesToXml(const QByteArray &bytes)
{
    return Tz::byteArrayToString(bytes, Tz::ByteTextHex);
}

QByteArray bytesFromXml(const QString &text)
{
    return Tz::stringToByteArray(text, Tz::ByteTextHex);
}

} // namespace

PelmoraConfig::PelmoraConfig() = default;

// Reads with a time difference of 0. m_gueltig keeps the result of load, which is false when the
// document's root is not a Config element.
PelmoraConfig::PelmoraConfig(const QDomDocument &doc)
{
    m_gueltig = load(doc, 0);
}

PelmoraConfig::~PelmoraConfig() = default;

// The protocol version handed on is the program's own, not one taken from the document. A caller
// that has to parse by another version calls fromXml directly.
bool PelmoraConfig::load(const QDomDocument &doc, int zeitDifferenz)
{
    return fromXml(doc.documentElement(), zeitDifferenz, PelmoraContent::getProtokollVersion());
}

// Reading --------------------------------------------------------------------

bool PelmoraConfig::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // The only failure is a wrong root element, and it is found before any member is touched.
    // Blocks that are absent further down are no error: their members simply keep the values they
    // had.
    if (!isXmlElement(element, E::Config))
        return false;

    readAllgemein(element, zeitDifferenz, version);

    const QDomElement verhalten = child(element, E::Verhalten);
    if (!verhalten.isNull())
        readVerhalten(verhalten);

    const QDomElement kordo = child(element, E::Kordo);
    if (!kordo.isNull())
        readKordo(kordo);

    // The tag Verhalten occurs at two levels: directly below the root, read by readVerhalten, and
    // inside Kesvanapp, where it carries the box picking flag. The lookup therefore has to start
    // at kesvanApp here and not at the root.
    const QDomElement kesvanApp = child(element, E::Kesvanapp);
    if (!kesvanApp.isNull()) {
        const QDomElement appVerhalten = child(kesvanApp, E::Verhalten);
        if (!appVerhalten.isNull())
            m_kistenkommissionierung = xmlBool(appVerhalten, A::Kistenkommissionierung);
    }

    for (const QDomElement &shop : descendants(element, E::Shop))
        readShop(shop, xmlInt(shop, A::Id));

    // Called without a test, unlike the blocks around it, because the method looks for its three
    // elements itself.
    readDienste(element);

    const QDomElement teccom = child(element, E::Teccomserver);
    if (!teccom.isNull())
        readTecComServer(teccom);

    const QDomElement tecdoc = child(element, E::Tecdoc);
    if (!tecdoc.isNull())
        readTecDoc(tecdoc);
    return true;
}

// Reads the parts that belong to no single service. The time difference and version matter only to
// the delivery charges and tours, whose own fromXml receives them.
void PelmoraConfig::readAllgemein(const QDomElement &root, int zeitDifferenz, const TzVersion &version)
{
    const QDomElement ssl = child(root, E::Ssl);
    if (!ssl.isNull()) {
        m_sslEnable = xmlBool(ssl, A::Enable);
        m_sslKey = bytesFromXml(xmlAttribut(ssl, A::Key));
        m_sslCertificate = bytesFromXml(xmlAttribut(ssl, A::Certificate));
        m_sslPassphrase = bytesFromXml(xmlAttribut(ssl, A::Passphrase));
    }

    // A branch with an id seen before replaces the earlier one. When several are marked as
    // standard, the last one in the document wins; when none is, m_standardFiliale stays as it
    // was.
    for (const QDomElement &element : descendants(root, E::Filiale)) {
        const int id = xmlInt(element, A::Id);
        Filiale filiale;
        filiale.enable = flag(element, A::Enable, true);
        filiale.name = xmlAttribut(element, A::Name).simplified();
        m_filialen.insert(id, filiale);
        if (xmlBool(element, A::Standard))
            m_standardFiliale = id;
    }

    // The customer is taken over only when exactly one is present; with none or several, m_kunde
    // stays unchanged. The deep import gives the customer a document of its own in which Kunde is
    // the root, and that is what readAdressen and writeAllgemein look for.
    const QList<QDomElement> kunden = descendants(root, E::Kunde);
    if (kunden.size() == 1) {
        QDomDocument kunde;
        kunde.appendChild(kunde.importNode(kunden.first(), true));
        m_kunde = kunde;
    }

    // The online systems of the multiplexer list the names of their own
    // delivery charges under the same tag; they are no charges of the
    // wholesaler and would turn up as nameless charges with id 0.
    for (const QDomElement &element : descendants(root, E::Zustellgebuehr, E::Multiplexer)) {
        WebZustellGebuehr zustellGebuehr;
        zustellGebuehr.fromXml(element, zeitDifferenz, version);
        setZustellGebuehr(zustellGebuehr);
    }

    // Tours without departures are dropped here, since setTour takes any tour it is given. Such a
    // tour does not remove an earlier one with the same id either.
    for (const QDomElement &element : descendants(root, E::Tour)) {
        WebTour tour;
        tour.fromXml(element, zeitDifferenz, version);
        if (tour.hasAbfahrten())
            setTour(tour);
    }

    const QList<QDomElement> kurse = descendants(root, E::Kurse);
    if (kurse.size() == 1) {
        m_kurseDatum = Tz::stringToDate(xmlAttribut(kurse.first(), A::Datum));
        for (const QDomElement &kurs : descendants(kurse.first(), E::Kurs))
            m_kurse.insert(xmlAttribut(kurs, A::Name), xmlAttribut(kurs, A::Rate).toDouble());
    }
}

void PelmoraConfig::readVerhalten(const QDomElement &element)
{
    Verhalten &v = m_verhalten;
    // The text is compared with the keys toXml writes, so both directions share one spelling. A
    // missing or unknown text ends in BestandNurBeiMangel, which is why that value has no
    // comparison of its own.
    const QString bestand = xmlAttribut(element, A::Bestand);
    if (bestand == bestandAnzeigeToKey(BestandNichtAnzeigen))
        v.m_bestand = BestandNichtAnzeigen;
    else if (bestand == bestandAnzeigeToKey(BestandImmerAnzeigen))
        v.m_bestand = BestandImmerAnzeigen;
    else
        v.m_bestand = BestandNurBeiMangel;
    // Only the exact lower-case text "brutto" selects gross calculation; anything else, also a
    // missing attribute, means net.
    v.m_steuerberechnung = xmlAttribut(element, A::Steuerberechnung) == QLatin1String("brutto")
                               ? SteuerberechnungBrutto
                               : SteuerberechnungNetto;
    v.m_zusatzrabatt = prozentFromXml(xmlAttribut(element, A::Zusatzrabatt));
    v.m_pfandteileumweltbeitragrabattierbar = xmlBool(element, A::Pfandteileumweltbeitragrabattierbar);
    v.m_artikelrueckgaben = xmlBool(element, A::Artikelrueckgaben);
    v.m_pfandteilrueckgaben = xmlBool(element, A::Pfandteilrueckgaben);
    v.m_bestellungengesperrteartikelannehmen = xmlBool(element, A::Bestellungengesperrteartikelannehmen);
    v.m_bestellungenungueltigezustellgebuehrenannehmen =
        xmlBool(element, A::Bestellungenungueltigezustellgebuehrenannehmen);
    v.m_auftragmitinkonsistenzensperren = flag(element, A::Auftragmitinkonsistenzensperren, true);
    // Same pattern as for the stock display: two values are recognised by their key, and
    // everything else becomes TourAuswahlMitZustellGebuehr. A new value needs a comparison here as
    // well as a key in tourAuswahlToKey, or it would be read as this fallback.
    const QString tourAuswahl = xmlAttribut(element, A::Tourauswahl);
    if (tourAuswahl == tourAuswahlToKey(TourAuswahlNein))
        v.m_tourauswahl = TourAuswahlNein;
    else if (tourAuswahl == tourAuswahlToKey(TourAuswahlAlle))
        v.m_tourauswahl = TourAuswahlAlle;
    else
        v.m_tourauswahl = TourAuswahlMitZustellGebuehr;
}

void PelmoraConfig::readTecComServer(const QDomElement &element)
{
    m_teccomServer.username = xmlAttribut(element, A::Username);
    // The password is scrambled in the document and plain in memory; toXml applies scrambleText
    // again when writing.
    m_teccomServer.password = Tz::unscrambleText(xmlAttribut(element, A::Password));
    for (const QDomElement &versandart : descendants(element, E::Versandart)) {
        TecComVersandart eintrag;
        eintrag.teccom = Tz::getTecComVersandartFromString(xmlAttribut(versandart, A::Teccom));
        eintrag.zgid = xmlInt(versandart, A::Zgid);
        m_teccomServer.versandarten << eintrag;
    }
}

// Each of the three blocks is optional on its own. An absent one leaves its structure untouched,
// while a present one sets every member handled below it, also those whose attribute is missing.
void PelmoraConfig::readDienste(const QDomElement &root)
{
    const QDomElement drittanbieter = child(root, E::Drittanbieter);
    if (!drittanbieter.isNull()) {
        m_drittanbieter.sammelkundenAuftragOhneAdresseErlauben =
            xmlBool(drittanbieter, A::SammelkundenAuftragOhneAdresseErlauben);
        m_drittanbieter.pelmoraZugriffsCodeUrl = xmlAttribut(drittanbieter, A::PelmoraZugriffsCodeUrl);
    }

    const QDomElement daemon = child(root, E::Daemon);
    if (!daemon.isNull()) {
        Daemon &d = m_daemon;
        d.einspeisercheck = xmlBool(daemon, A::Einspeisercheck);
        d.herstellercheck = xmlBool(daemon, A::Herstellercheck);
        d.verhaltenUnbekannterArtikel = xmlInt(daemon, A::VerhaltenUnbekannterArtikel);
        // Money amounts travel as cent strings here and in writeDienste; using another price
        // format on one side only would change the amounts.
        d.nachnahmegebuehrEk = Preis::fromCentString(xmlAttribut(daemon, A::NachnahmegebuehrEk));
        d.nachnahmegebuehrVk = Preis::fromCentString(xmlAttribut(daemon, A::NachnahmegebuehrVk));
        d.artikelPreisupdateLimitTage = zahl(daemon, A::ArtikelPreisupdateLimitTage, -1);
        d.artikelKalkulationsLimitAnzahl = zahl(daemon, A::ArtikelKalkulationsLimitAnzahl, 200);
        d.maxangebotstage = xmlInt(daemon, A::Maxangebotstage);
        d.maxauftragsanfragentage = xmlInt(daemon, A::Maxauftragsanfragentage);
        d.gesperrteLieferscheineAusliefern = xmlBool(daemon, A::GesperrteLieferscheineAusliefern);
    }

    const QDomElement router = child(root, E::Router);
    if (!router.isNull()) {
        Router &r = m_router;
        r.anfrageweiterleitungExternlagersortierung = xmlInt(router, A::AnfrageweiterleitungExternlagersortierung);
        r.bestellungenIntervall = xmlBool(router, A::BestellungenIntervall);
        r.bestellungenIntervallVon = Zeit::fromString(xmlAttribut(router, A::BestellungenIntervallVon));
        r.bestellungenIntervallBis = Zeit::fromString(xmlAttribut(router, A::BestellungenIntervallBis));
        r.bestellungenIntervallLokalerLagerbestandRelevant =
            xmlBool(router, A::BestellungenIntervallLokalerLagerbestandRelevant);
        r.bestellungenIntervallLokalerLagerbestandRelevantVon =
            Zeit::fromString(xmlAttribut(router, A::BestellungenIntervallLokalerLagerbestandRelevantVon));
        r.bestellungenIntervallLokalerLagerbestandRelevantBis =
            Zeit::fromString(xmlAttribut(router, A::BestellungenIntervallLokalerLagerbestandRelevantBis));
        r.bestellungenOhneBenutzer = xmlBool(router, A::BestellungenOhneBenutzer);
        // The attribute constant is spelled differently from the member. writeDienste uses the
        // same constant, so the two calls must keep matching each other.
        r.bestellungenDeaktivierteLieferantenAlsAuftragsbemerkung =
            flag(router, A::BestellungenDeakivierteLieferantenAlsAuftragsbemerkung, true);
        r.bestellungenMaximalerKundenAuftragswarenwert =
            Preis::fromCentString(xmlAttribut(router, A::BestellungenMaximalerKundenAuftragswarenwert));
    }
}

// Writing --------------------------------------------------------------------

QDomElement PelmoraConfig::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    // The client type decides which blocks are sent. ClientFiliale receives every block except
    // Kesvanapp, which goes to ClientKesvanApp alone. Blocks with credentials depend on these
    // tests: the SSL key is written for ClientFiliale only, the TecCom password for ClientFiliale
    // and ClientTecCom. A new block with confidential content needs such a condition too.
    QDomElement root = createXmlElement(document, E::Config);
    writeAllgemein(document, root, client, version);

    if (client == ClientFiliale)
        writeDienste(document, root);

    if (client == ClientFiliale || client == ClientKordo || client == ClientKesvan || client == ClientKordoApp)
        writeKordo(document, root, client, version);

    if (client == ClientFiliale || client == ClientShop) {
        // getShopKeys never returns an empty list, so with no shop stored writeShop is still
        // called once, for key 1.
        for (int key : getShopKeys())
            root.appendChild(writeShop(document, key, client));
    }

    if (client == ClientFiliale || client == ClientTecCom) {
        QDomElement teccom = createXmlElement(document, E::Teccomserver);
        setXmlAttribut(teccom, A::Username, m_teccomServer.username);
        setXmlAttribut(teccom, A::Password, Tz::scrambleText(m_teccomServer.password));
        for (const TecComVersandart &eintrag : m_teccomServer.versandarten) {
            QDomElement versandart = createXmlElement(document, E::Versandart);
            setXmlAttribut(versandart, A::Teccom, Tz::getTecComVersandartName(eintrag.teccom));
            setXmlAttribut(versandart, A::Zgid, eintrag.zgid);
            teccom.appendChild(versandart);
        }
        root.appendChild(teccom);
    }

    if (client == ClientFiliale || client == ClientKordo || client == ClientShop)
        writeTecDoc(document, root);

    if (client == ClientKesvanApp) {
        QDomElement kesvanApp = createXmlElement(document, E::Kesvanapp);
        QDomElement verhalten = createXmlElement(document, E::Verhalten);
        setXmlFlag(verhalten, A::Kistenkommissionierung, m_kistenkommissionierung);
        kesvanApp.appendChild(verhalten);
        root.appendChild(kesvanApp);
    }
    return root;
}

void PelmoraConfig::writeAllgemein(QDomDocument &document, QDomElement &root, ClientType client,
                                   const TzVersion &version) const
{
    // The private key and its passphrase are part of this element, so the condition must not be
    // widened to other client types without need.
    if (client == ClientFiliale) {
        QDomElement ssl = createXmlElement(document, E::Ssl);
        setXmlFlag(ssl, A::Enable, m_sslEnable);
        setXmlAttribut(ssl, A::Key, bytesToXml(m_sslKey));
        setXmlAttribut(ssl, A::Certificate, bytesToXml(m_sslCertificate));
        setXmlAttribut(ssl, A::Passphrase, bytesToXml(m_sslPassphrase));
        root.appendChild(ssl);
    }

    for (auto it = m_filialen.cbegin(); it != m_filialen.cend(); ++it) {
        QDomElement filiale = createXmlElement(document, E::Filiale);
        setXmlAttribut(filiale, A::Id, it.key());
        // Other clients do not learn whether a branch is enabled. When they read the document, the
        // fallback true in readAllgemein applies to the missing attribute.
        if (client == ClientFiliale)
            setZahlFlag(filiale, A::Enable, it.value().enable);
        setXmlAttribut(filiale, A::Name, it.value().name);
        setXmlFlag(filiale, A::Standard, it.key() == m_standardFiliale);
        root.appendChild(filiale);
    }

    // A DOM node belongs to the document that created it, so the customer has to be imported as a
    // deep copy before it can be appended. m_kunde itself stays unchanged and can be written any
    // number of times.
    const QDomElement kunde = m_kunde.documentElement();
    if (!kunde.isNull())
        root.appendChild(document.importNode(kunde, true));

    for (const WebZustellGebuehr &zustellGebuehr : m_zustellGebuehren)
        root.appendChild(zustellGebuehr.toXml(document, client, version));

    for (const WebTour &tour : m_touren)
        root.appendChild(tour.toXml(document, client, version));

    // The test has to come before first(), which must not be called on an empty list.
    if (m_einlagerungsGebuehr.hasStaffel()) {
        // The peers know one rate only: that of the first limit.
        const int tage = m_einlagerungsGebuehr.getTage().first();
        QDomElement gebuehr = createXmlElement(document, E::Einlagerungsgebuehr);
        setXmlAttribut(gebuehr, A::Grenzdatum,
                       EinlagerungsGebuehr::grenzDatumToKey(m_einlagerungsGebuehr.getGrenzDatum()));
        setXmlAttribut(gebuehr, A::Tage, tage);
        setXmlAttribut(gebuehr, A::Prozent, preisToXml(m_einlagerungsGebuehr.getProzent(tage, 0)));
        root.appendChild(gebuehr);
    }

    // Without rates the whole element is left out, including the date, which would have nothing to
    // refer to.
    if (!m_kurse.isEmpty()) {
        QDomElement kurse = createXmlElement(document, E::Kurse);
        setXmlAttribut(kurse, A::Datum, Tz::dateToIsoString(m_kurseDatum));
        for (auto it = m_kurse.cbegin(); it != m_kurse.cend(); ++it) {
            QDomElement kurs = createXmlElement(document, E::Kurs);
            setXmlAttribut(kurs, A::Name, it.key());
            setXmlAttribut(kurs, A::Rate, QString::number(it.value(), 'g', 6));
            kurse.appendChild(kurs);
        }
        root.appendChild(kurse);
    }

    // A ClientDrittanbieter gets no behaviour block, so on its side the members of m_verhalten
    // keep their initial values.
    if (client != ClientDrittanbieter) {
        const Verhalten &v = m_verhalten;
        QDomElement verhalten = createXmlElement(document, E::Verhalten);
        setXmlAttribut(verhalten, A::Steuerberechnung,
                       v.m_steuerberechnung == SteuerberechnungBrutto ? QStringLiteral("brutto")
                                                                      : QStringLiteral("netto"));
        setXmlAttribut(verhalten, A::Bestand, bestandAnzeigeToKey(v.m_bestand));
        setXmlAttribut(verhalten, A::Zusatzrabatt, preisToXml(v.m_zusatzrabatt));
        setXmlFlag(verhalten, A::Pfandteileumweltbeitragrabattierbar, v.m_pfandteileumweltbeitragrabattierbar);
        setXmlFlag(verhalten, A::Artikelrueckgaben, v.m_artikelrueckgaben);
        setXmlFlag(verhalten, A::Pfandteilrueckgaben, v.m_pfandteilrueckgaben);
        setXmlFlag(verhalten, A::Bestellungengesperrteartikelannehmen, v.m_bestellungengesperrteartikelannehmen);
        setXmlFlag(verhalten, A::Bestellungenungueltigezustellgebuehrenannehmen,
                   v.m_bestellungenungueltigezustellgebuehrenannehmen);
        setXmlFlag(verhalten, A::Auftragmitinkonsistenzensperren, v.m_auftragmitinkonsistenzensperren);
        setXmlAttribut(verhalten, A::Tourauswahl, tourAuswahlToKey(v.m_tourauswahl));
        root.appendChild(verhalten);
    }
}

// Writes its three elements unconditionally, also when their members still hold initial values.
// The restriction to ClientFiliale lies in toXml, the caller.
void PelmoraConfig::writeDienste(QDomDocument &document, QDomElement &root) const
{
    QDomElement drittanbieter = createXmlElement(document, E::Drittanbieter);
    setXmlFlag(drittanbieter, A::SammelkundenAuftragOhneAdresseErlauben,
               m_drittanbieter.sammelkundenAuftragOhneAdresseErlauben);
    setXmlAttribut(drittanbieter, A::PelmoraZugriffsCodeUrl, m_drittanbieter.pelmoraZugriffsCodeUrl);
    root.appendChild(drittanbieter);

    const Daemon &d = m_daemon;
    QDomElement daemon = createXmlElement(document, E::Daemon);
    setXmlFlag(daemon, A::Einspeisercheck, d.einspeisercheck);
    setXmlFlag(daemon, A::Herstellercheck, d.herstellercheck);
    setXmlAttribut(daemon, A::VerhaltenUnbekannterArtikel, d.verhaltenUnbekannterArtikel);
    setXmlAttribut(daemon, A::NachnahmegebuehrEk, d.nachnahmegebuehrEk.toCentString());
    setXmlAttribut(daemon, A::NachnahmegebuehrVk, d.nachnahmegebuehrVk.toCentString());
    setXmlAttribut(daemon, A::ArtikelPreisupdateLimitTage, d.artikelPreisupdateLimitTage);
    setXmlAttribut(daemon, A::ArtikelKalkulationsLimitAnzahl, d.artikelKalkulationsLimitAnzahl);
    setXmlAttribut(daemon, A::Maxangebotstage, d.maxangebotstage);
    setXmlAttribut(daemon, A::Maxauftragsanfragentage, d.maxauftragsanfragentage);
    setZahlFlag(daemon, A::GesperrteLieferscheineAusliefern, d.gesperrteLieferscheineAusliefern);
    root.appendChild(daemon);

    const Router &r = m_router;
    QDomElement router = createXmlElement(document, E::Router);
    setXmlAttribut(router, A::AnfrageweiterleitungExternlagersortierung, r.anfrageweiterleitungExternlagersortierung);
    setXmlFlag(router, A::BestellungenIntervall, r.bestellungenIntervall);
    setXmlAttribut(router, A::BestellungenIntervallVon, r.bestellungenIntervallVon.toString());
    setXmlAttribut(router, A::BestellungenIntervallBis, r.bestellungenIntervallBis.toString());
    setXmlFlag(router, A::BestellungenIntervallLokalerLagerbestandRelevant,
               r.bestellungenIntervallLokalerLagerbestandRelevant);
    setXmlAttribut(router, A::BestellungenIntervallLokalerLagerbestandRelevantVon,
                   r.bestellungenIntervallLokalerLagerbestandRelevantVon.toString());
    setXmlAttribut(router, A::BestellungenIntervallLokalerLagerbestandRelevantBis,
                   r.bestellungenIntervallLokalerLagerbestandRelevantBis.toString());
    setXmlFlag(router, A::BestellungenOhneBenutzer, r.bestellungenOhneBenutzer);
    setXmlFlag(router, A::BestellungenDeakivierteLieferantenAlsAuftragsbemerkung,
               r.bestellungenDeaktivierteLieferantenAlsAuftragsbemerkung);
    setXmlAttribut(router, A::BestellungenMaximalerKundenAuftragswarenwert,
                   r.bestellungenMaximalerKundenAuftragswarenwert.toCentString());
    root.appendChild(router);
}

// Accessors ------------------------------------------------------------------

QList<QPair<int, QString>> PelmoraConfig::getFilialen(bool nurFreigegebene) const
{
    QList<QPair<int, QString>> filialen;
    for (auto it = m_filialen.cbegin(); it != m_filialen.cend(); ++it) {
        // With nurFreigegebene, a disabled branch is still listed when it is the standard one or
        // the only one, so a configuration with a single branch never yields an empty list.
        // Example: with 1 (disabled, standard), 2 (disabled) and 3 (enabled), the result is 1 and
        // 3.
        if (!nurFreigegebene || it.value().enable || it.key() == m_standardFiliale || m_filialen.size() == 1)
            filialen << qMakePair(it.key(), it.value().name);
    }
    // Pairs compare by their first part, the id, and then by name. As the ids are unique, the
    // names never decide, and the order is ascending by id.
    std::sort(filialen.begin(), filialen.end());
    return filialen;
}

// Counts by building the filtered list, so the number always agrees with what getFilialen returns
// for the same argument.
int PelmoraConfig::getFilialAnzahl(bool nurFreigegebene) const
{
    return getFilialen(nurFreigegebene).size();
}

// Returns a copy, so changes to it reach the configuration only through setTour. An unknown id
// gives a default-constructed tour, not an error; the caller has to tell the two apart.
WebTour PelmoraConfig::getTour(int id) const
{
    for (const WebTour &tour : m_touren) {
        if (tour.getId() == id)
            return tour;
    }
    return WebTour();
}

QList<WebTour> PelmoraConfig::getTourenFuerZustellGebuehr(int zgid) const
{
    QList<WebTour> touren;
    for (const WebTour &tour : m_touren) {
        // The departures are tested again although readAllgemein drops tours without any, because
        // setTour can add one that has none.
        if (tour.hasAbfahrten() && tour.getZgId() == zgid)
            touren << tour;
    }
    return touren;
}

WebZustellGebuehr PelmoraConfig::getZustellGebuehrAt(int index) const
{
    // value() gives a default-constructed charge for an index outside the list, also a negative
    // one, where at() would not allow it.
    return m_zustellGebuehren.value(index);
}

// Looks up by the charge's id, in contrast to getZustellGebuehrAt, which takes the position in the
// list. An unknown id gives a default-constructed charge.
WebZustellGebuehr PelmoraConfig::getZustellGebuehr(int id) const
{
    for (const WebZustellGebuehr &zustellGebuehr : m_zustellGebuehren) {
        if (zustellGebuehr.getId() == id)
            return zustellGebuehr;
    }
    return WebZustellGebuehr();
}

QList<WebZustellGebuehr> PelmoraConfig::getZustellGebuehrenFuerLieferant(int lieferantId) const
{
    QList<WebZustellGebuehr> liste;
    for (const WebZustellGebuehr &zustellGebuehr : m_zustellGebuehren) {
        // getLieferanten maps supplier ids to names. A charge can carry several suppliers and so
        // appear in the results for each of them.
        if (zustellGebuehr.getLieferanten().contains(lieferantId))
            liste << zustellGebuehr;
    }
    return liste;
}

// Collects the supplier ids of all charges; the set removes the repetitions that arise when
// several charges name the same supplier.
QSet<int> PelmoraConfig::getZustellGebuehrLieferantIDs() const
{
    QSet<int> ids;
    for (const WebZustellGebuehr &zustellGebuehr : m_zustellGebuehren) {
        const auto lieferanten = zustellGebuehr.getLieferanten();
        for (auto it = lieferanten.cbegin(); it != lieferanten.cend(); ++it)
            ids.insert(it.key());
    }
    return ids;
}

QString PelmoraConfig::getZustellGebuehrLieferantName(int lieferantId) const
{
    for (const WebZustellGebuehr &zustellGebuehr : m_zustellGebuehren) {
        // The map is held in a local variable because constFind and cend must refer to the same
        // container; calling getLieferanten once for each could compare iterators of two different
        // copies. If charges give different names for one supplier, the first charge in the list
        // decides.
        const auto lieferanten = zustellGebuehr.getLieferanten();
        const auto it = lieferanten.constFind(lieferantId);
        if (it != lieferanten.cend())
            return it.value();
    }
    return QString();
}

// Replaces the tour with the same id where it stands and appends only an unknown one. With the ids
// 5, 7, 9, setting a new 7 keeps the order 5, 7, 9; setting 8 gives 5, 7, 9, 8. getTour stops at
// the first match and relies on each id occurring once.
void PelmoraConfig::setTour(const WebTour &tour)
{
    for (WebTour &eintrag : m_touren) {
        if (eintrag.getId() == tour.getId()) {
            eintrag = tour;
            return;
        }
    }
    m_touren << tour;
}

// Same rule as in setTour. Replacing in place also keeps the positions stable that
// getZustellGebuehrAt is asked for.
void PelmoraConfig::setZustellGebuehr(const WebZustellGebuehr &zustellGebuehr)
{
    for (WebZustellGebuehr &eintrag : m_zustellGebuehren) {
        if (eintrag.getId() == zustellGebuehr.getId()) {
            eintrag = zustellGebuehr;
            return;
        }
    }
    m_zustellGebuehren << zustellGebuehr;
}

// Empty when no customer is stored. Each call parses the XML again, so a caller that needs the
// list repeatedly should keep it.
QList<WebAdresse> PelmoraConfig::getLieferAdressen() const
{
    return readAdressen(m_kunde, E::Lieferadresse);
}

QList<WebAdresse> PelmoraConfig::getRechnungsAdressen() const
{
    return readAdressen(m_kunde, E::Rechnungsadresse);
}

TecDocZugangsdaten PelmoraConfig::getTecDocZugangsdaten() const
{
    TecDocZugangsdaten zugang;
    zugang.providerId = m_tecdoc.m_providerid;
    zugang.apiKey = m_tecdoc.m_apikey;
    return zugang;
}

QList<int> PelmoraConfig::getShopKeys() const
{
    // A configuration without shops counts as having one with the key 1, so callers can loop over
    // the keys without treating the empty case.
    if (m_shops.isEmpty())
        return QList<int>{1};
    return m_shops.keys();
}

// These texts are part of the document format: toXml writes them and readVerhalten compares
// against them. Changing one would make documents with the old text fall back to
// BestandNurBeiMangel. A number outside the three values gives a null string.
QString PelmoraConfig::bestandAnzeigeToKey(int bestand)
{
    switch (bestand) {
    case BestandNichtAnzeigen:
        return QStringLiteral("nicht_anzeigen");
    case BestandNurBeiMangel:
        return QStringLiteral("nur_bei_mangel");
    case BestandImmerAnzeigen:
        return QStringLiteral("immer_anzeigen");
    default:
        return QString();
    }
}

// Also part of the document format, for the tour selection: an altered text would be read as
// TourAuswahlMitZustellGebuehr by a peer that still knows the old one.
QString PelmoraConfig::tourAuswahlToKey(int tourAuswahl)
{
    switch (tourAuswahl) {
    case TourAuswahlNein:
        return QStringLiteral("nein");
    case TourAuswahlMitZustellGebuehr:
        return QStringLiteral("mitzustellgebuehr");
    case TourAuswahlAlle:
        return QStringLiteral("alle");
    default:
        return QString();
    }
}
