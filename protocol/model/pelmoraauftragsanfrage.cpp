/*
 * Holds an order request while it is put together, writes it as an XML element and reads such an
 * element back. Setters and add methods collect addresses, lines, delivery charges and a tour
 * departure, which writing then turns into attributes and child elements. Reading takes the
 * attributes first, then the children that may come once, then the repeatable ones in document
 * order. Doubtful figures are gathered in one text during reading and refuse the whole order at
 * the end. A failed read leaves the object partly filled, so it must not be used afterwards.
 */
#include "protocol/model/pelmoraauftragsanfrage.h"

#include "protocol/client/idbild.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tzdates.h"
#include "utils/tzhtml.h"
#include "utils/tznumbers.h"

#include <QCoreApplication>

namespace {

// Counts matches at every depth below the element, not just its direct children, because
// elementsByTagName searches all descendants.
int anzahlUnter(const QDomElement &element, XmlElement name)
{
    return element.elementsByTagName(elementName(name)).size();
}

} // namespace

PelmoraAuftragsAnfrage::PelmoraAuftragsAnfrage(Typ typ)
    : m_typ(typ)
{
}

PelmoraAuftragsAnfrage::~PelmoraAuftragsAnfrage() = default;

// Serves both directions: toXml writes the key and fromXml finds the type by comparing against it.
// A new type needs a case here and a place in the list in fromXml; without its own case it would
// be written as an inquiry.
QString PelmoraAuftragsAnfrage::typToKey(int typ)
{
    switch (typ) {
    case Bestellung: return QStringLiteral("bestellung");
    case Streckenbestellung: return QStringLiteral("streckenbestellung");
    case Multiplexer: return QStringLiteral("multiplexer");
    case Gutschrift: return QStringLiteral("gutschrift");
    default: return QStringLiteral("anfrage");
    }
}

// Unknown and empty keys count as not stated, so an unfamiliar value does not make the order
// unreadable.
PelmoraAuftragsAnfrage::Versandadressdaten PelmoraAuftragsAnfrage::versandadressdatenFromKey(const QString &key)
{
    if (key == QLatin1String("komplett"))
        return Komplett;
    if (key == QLatin1String("reduziert"))
        return Reduziert;
    return VersandadressdatenNichtAngegeben;
}

// A negative id is ignored and the earlier one stays. 0 is accepted and takes the supplier back
// out, since toXml writes only a positive id.
void PelmoraAuftragsAnfrage::setMultiplexerLieferantId(int id)
{
    if (id >= 0)
        m_multiplexerLieferantId = id;
}

void PelmoraAuftragsAnfrage::setLieferadresse(const WebAdresse &adresse)
{
    m_lieferadresse = adresse;
    // The type is forced on the stored copy, so an invoice address can be passed in as the
    // delivery address and the caller's object keeps its own type.
    m_lieferadresse.setTyp(WebAdresse::Lieferadresse);
}

void PelmoraAuftragsAnfrage::setRechnungsadresse(const WebAdresse &adresse)
{
    m_rechnungsadresse = adresse;
    m_rechnungsadresse.setTyp(WebAdresse::Rechnungsadresse);
}

void PelmoraAuftragsAnfrage::setTourFahrt(int id, const Datum &abfahrt)
{
    m_tourFahrtId = id;
    m_tourFahrtAbfahrt = abfahrt;
}

void PelmoraAuftragsAnfrage::setReferer(const QUrl &referer, const QString &info)
{
    m_referer = referer;
    m_refererInfo = info;
}

// The second flag tells an explicit "no" from no statement at all: after a call with false the
// attribute is still written, without a call it is left out.
void PelmoraAuftragsAnfrage::setTeillieferung(bool teillieferung)
{
    m_teillieferung = teillieferung;
    m_teillieferungGesetzt = true;
}

// Builds an inquiry line from catalogue data alone; its prices are default Preis objects, since
// the caller supplies none.
void PelmoraAuftragsAnfrage::addArtikelPosition(int nummer, int artikelId, const Menge &menge,
                                                const QString &artikelnummer, const QString &beschreibung,
                                                const QString &hersteller, const QStringList &texte)
{
    const Preis null;
    PelmoraPosition artikel;
    artikel.setPosition(nummer, 3, PelmoraPosition::Angefragt, artikelId, menge, artikelnummer, beschreibung,
                        hersteller, QString(), 0, null, null, null, null, null, MehrwertSteuer(),
                        Prozent::getHundert(), Prozent::getHundert(), Gewicht(), true, false, false, QString(),
                        QDate(), QString(), QDate(), QString(), Menge(Menge::Stueck), Prozent());
    // Each text becomes a sub-line carrying the article's own number. They must be added before
    // the article is appended below, because the list stores a copy.
    for (const QString &text : texte) {
        PelmoraPosition textzeile;
        textzeile.setTextPosition(nummer, text, false, PelmoraPosition::Angefragt, QString(), QString(), QString());
        artikel.addUnterposition(textzeile);
    }
    m_positionen.append(artikel);
}

// Lines given by id alone count only while m_positionsIds is set; otherwise the call does nothing.
// The flag therefore has to be set before the first id is added. The quantity stays that of a
// newly constructed position.
void PelmoraAuftragsAnfrage::addPositionsId(int id)
{
    if (!m_positionsIds)
        return;
    PelmoraPosition position;
    position.setIdMenge(id, position.getMenge());
    m_positionen.append(position);
}

void PelmoraAuftragsAnfrage::addPositionsId(int id, const Menge &menge)
{
    if (!m_positionsIds)
        return;
    PelmoraPosition position;
    position.setIdMenge(id, menge);
    m_positionen.append(position);
}

// Records a charge without a price; toXml then writes no price for it unless one is stored under
// the same id.
void PelmoraAuftragsAnfrage::addZustellGebuehr(int id)
{
    m_zustellGebuehren.append(id);
}

// The list keeps the order of the charges, the map holds the price under the id. The pair is gross
// flag first, then amount: id 5 with true and 4.90 is later written as a gross unit price of 4.90.
void PelmoraAuftragsAnfrage::addZustellGebuehr(int id, bool brutto, const Preis &preis)
{
    m_zustellGebuehren.append(id);
    m_zustellGebuehrPreise.insert(id, qMakePair(brutto, preis));
}

// Uses the document class's own selection, so a flag picks the same lines here as it does there.
QList<PelmoraPosition> PelmoraAuftragsAnfrage::getPositionen(int flag) const
{
    return PelmoraBeleg::getPositionen(m_positionen, flag);
}

// Optional values are left out when unset, so that the reader can tell them from values given on
// purpose. Child elements follow a fixed order: addresses, lines, payment method, tour departure,
// charges, pictures.
QDomElement PelmoraAuftragsAnfrage::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Auftrag);
    setXmlAttribut(element, XmlAttribute::Typ, typToKey(m_typ));
    setXmlAttribut(element, XmlAttribute::Bemerkung, m_bemerkung);
    setXmlAttribut(element, XmlAttribute::Referer, m_referer.toString());
    setXmlAttribut(element, XmlAttribute::Refererinfo, m_refererInfo);
    setXmlFlag(element, XmlAttribute::Ersatzartikel, m_ersatzartikel);
    setXmlAttributWennPositiv(element, XmlAttribute::Multiplexerlieferantid, m_multiplexerLieferantId);
    if (m_teillieferungGesetzt)
        setXmlFlag(element, XmlAttribute::Teillieferung, m_teillieferung);
    setXmlAttribut(element, XmlAttribute::Bestellername, m_bestellername);
    setXmlAttribut(element, XmlAttribute::Bestellnummer, m_bestellnummer);
    if (m_wunschlieferdatum.isValid())
        setXmlAttribut(element, XmlAttribute::Wunschlieferdatum, Tz::dateToIsoString(m_wunschlieferdatum));
    setXmlAttributWennPositiv(element, XmlAttribute::Wunschfilialid, m_wunschfilialId);
    setXmlAttribut(element, XmlAttribute::Kostenstelle, m_kostenstelle);
    setXmlAttribut(element, XmlAttribute::Kommission, m_kommission);
    setXmlAttribut(element, XmlAttribute::Belegrabatt, preisToXml(m_belegrabatt));
    setXmlAttribut(element, XmlAttribute::Belegrabattname, m_belegrabatt.getName());
    // The literal must match the one fromXml compares with, or the lines would no longer be read
    // as ids.
    if (m_positionsIds)
        setXmlAttribut(element, XmlAttribute::Positionsids, QStringLiteral("server"));
    if (m_druckausgabe != 0)
        setXmlAttribut(element, XmlAttribute::Druckausgabe,
                       PelmoraBelegAnfrage::druckausgabeToString(m_druckausgabe));

    if (!m_rechnungsadresse.isLeer())
        element.appendChild(m_rechnungsadresse.toXml(document, client, version));
    if (!m_lieferadresse.isLeer())
        element.appendChild(m_lieferadresse.toXml(document, client, version));
    for (const PelmoraPosition &position : m_positionen)
        element.appendChild(position.toXml(document, client, version, false));
    element.appendChild(m_zahlungsart.toXml(document, client, version));
    // An id of 0 means no departure was chosen, so a departure time without an id is not written.
    if (m_tourFahrtId > 0) {
        QDomElement fahrt = createXmlElement(document, XmlElement::Tourfahrt);
        setXmlAttribut(fahrt, XmlAttribute::Id, m_tourFahrtId);
        setXmlAttribut(fahrt, XmlAttribute::Abfahrt, m_tourFahrtAbfahrt.toIsoString());
        element.appendChild(fahrt);
    }
    for (int id : m_zustellGebuehren) {
        QDomElement gebuehr = createXmlElement(document, XmlElement::Zustellgebuehr);
        setXmlAttribut(gebuehr, XmlAttribute::Id, id);
        if (m_zustellGebuehrPreise.contains(id)) {
            const QPair<bool, Preis> preis = m_zustellGebuehrPreise.value(id);
            // The attribute name alone tells the reader whether the amount is net or gross, so
            // only one of the two is written.
            setXmlAttribut(gebuehr, preis.first ? XmlAttribute::EinzelpreisBrutto : XmlAttribute::EinzelpreisNetto,
                           preisToXmlFixed(preis.second));
        }
        if (m_zustellGebuehrNamen.contains(id))
            setXmlAttribut(gebuehr, XmlAttribute::Name, m_zustellGebuehrNamen.value(id));
        if (m_zustellGebuehrMwst.contains(id))
            setXmlAttribut(gebuehr, XmlAttribute::Mwst, prozentToXml(m_zustellGebuehrMwst.value(id)));
        element.appendChild(gebuehr);
    }
    for (const TzImage &bild : m_bilder) {
        // A null picture would leave an element without content, so it is passed over.
        if (bild.isNull())
            continue;
        QDomElement bildElement = createXmlElement(document, XmlElement::Bild);
        bildToXml(document, bildElement, bild, version, false);
        element.appendChild(bildElement);
    }
    return element;
}

// Meant for a newly constructed object: lines, charges and pictures are appended to the lists, so
// a second read would add to the first.
bool PelmoraAuftragsAnfrage::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    // The tag is compared in lower case, so its spelling in capitals does not matter. This refusal
    // sets no error text.
    if (element.isNull() || element.tagName().toLower() != elementName(XmlElement::Auftrag))
        return false;

    const QString typKey = hasXmlAttribut(element, XmlAttribute::Typ) ? xmlAttribut(element, XmlAttribute::Typ)
                                                                      : typToKey(Anfrage);
    // A missing type and an unknown key both end as an inquiry; the loop changes that only on an
    // exact match.
    m_typ = Anfrage;
    for (Typ typ : {Anfrage, Bestellung, Streckenbestellung, Multiplexer, Gutschrift}) {
        if (typKey == typToKey(typ)) {
            m_typ = typ;
            break;
        }
    }
    m_bemerkung = xmlAttribut(element, XmlAttribute::Bemerkung);
    // Markup is removed first, then simplified() folds line breaks and runs of blanks, which
    // leaves a single line of text.
    m_refererInfo = Tz::htmlToPlainText(xmlAttribut(element, XmlAttribute::Refererinfo)).simplified();
    // fromUserInput also takes an address typed without a scheme, which the plain QUrl constructor
    // would read as a relative path.
    m_referer = QUrl::fromUserInput(xmlAttribut(element, XmlAttribute::Referer));
    m_ersatzartikel = xmlBool(element, XmlAttribute::Ersatzartikel);
    m_auslandsMwst = xmlBool(element, XmlAttribute::Auslandsmwst);
    m_teillieferungGesetzt = hasXmlAttribut(element, XmlAttribute::Teillieferung);
    m_teillieferung = xmlBool(element, XmlAttribute::Teillieferung);
    // Without the attribute the present value stays; with an unknown value it becomes not stated.
    if (hasXmlAttribut(element, XmlAttribute::Versandadressdaten))
        m_versandadressdaten = versandadressdatenFromKey(xmlAttribut(element, XmlAttribute::Versandadressdaten));
    m_bestellername = xmlAttribut(element, XmlAttribute::Bestellername);
    m_bestellnummer = xmlAttribut(element, XmlAttribute::Bestellnummer);
    m_wunschlieferdatum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Wunschlieferdatum));
    m_wunschfilialId = xmlInt(element, XmlAttribute::Wunschfilialid);
    // Follows the same rule as setMultiplexerLieferantId: a negative id changes nothing.
    const int multiplexerId = xmlInt(element, XmlAttribute::Multiplexerlieferantid);
    if (multiplexerId >= 0)
        m_multiplexerLieferantId = multiplexerId;
    m_kostenstelle = xmlAttribut(element, XmlAttribute::Kostenstelle);
    m_kommission = xmlAttribut(element, XmlAttribute::Kommission);
    // Presence is kept apart from the value, so a discount sent as 0 can be told from one that was
    // not sent.
    m_belegrabattGesetzt = hasXmlAttribut(element, XmlAttribute::Belegrabatt);
    // Its figures are of sense, or the order is not read: a charge, voucher
    // or rate of no sense would be booked as a made-up 0. A discount below 0
    // is a surcharge.
    QString zahlenFehler;
    m_belegrabatt = Rabatt(xmlSatzGeprueft(element, XmlAttribute::Belegrabatt, true, zahlenFehler),
                           xmlAttribut(element, XmlAttribute::Belegrabattname).simplified());
    // Shares zahlenFehler with the discount check above, so every amount read through it is
    // covered by the single test after the loop.
    const auto preis = [&zahlenFehler](const QDomElement &kind, XmlAttribute attribut) {
        return xmlPreisGeprueft(kind, attribut, false, zahlenFehler);
    };
    m_positionsIds = xmlAttribut(element, XmlAttribute::Positionsids) == QLatin1String("server");
    m_druckausgabe = PelmoraBelegAnfrage::druckausgabeFromString(xmlAttribut(element, XmlAttribute::Druckausgabe));

    // Runs before the loop, so a duplicate address or payment method refuses the order before any
    // line is read. The error text is already set by then.
    if (!leseEinzelelemente(element, zeitDifferenz, version))
        return false;

    for (QDomNode knoten = element.firstChild(); !knoten.isNull(); knoten = knoten.nextSibling()) {
        const QDomElement kind = knoten.toElement();
        if (kind.isNull())
            continue;
        // Special costs are read as ordinary positions and join the same list, which keeps their
        // place among the lines.
        if (isXmlElement(kind, XmlElement::Position) || isXmlElement(kind, XmlElement::Sonderkosten)) {
            PelmoraPosition position;
            if (!position.fromXml(kind, zeitDifferenz, version)) {
                // The line's own message is passed up, as the caller sees only this object's
                // error.
                setFehler(position.getFehler());
                return false;
            }
            m_positionen.append(position);
        } else if (isXmlElement(kind, XmlElement::Gutschein)) {
            m_gutscheinCode = xmlAttribut(kind, XmlAttribute::Code);
            m_gutscheinBetrag = preis(kind, XmlAttribute::Bruttobetrag);
        } else if (isXmlElement(kind, XmlElement::Zustellgebuehr)) {
            const int id = xmlInt(kind, XmlAttribute::Id);
            // Net is looked at first: if a charge carries both prices, the net one counts and the
            // gross one is not read.
            if (hasXmlAttribut(kind, XmlAttribute::EinzelpreisNetto)) {
                addZustellGebuehr(id, false, preis(kind, XmlAttribute::EinzelpreisNetto));
            } else if (hasXmlAttribut(kind, XmlAttribute::EinzelpreisBrutto)) {
                addZustellGebuehr(id, true, preis(kind, XmlAttribute::EinzelpreisBrutto));
            } else {
                m_zustellGebuehren.append(id);
                if (hasXmlAttribut(kind, XmlAttribute::Name))
                    m_zustellGebuehrNamen.insert(id, xmlAttribut(kind, XmlAttribute::Name));
            }
            const QString mwst = xmlAttribut(kind, XmlAttribute::Mwst);
            // An empty rate counts as a missing one and makes no entry, so toXml writes no rate
            // for that charge. Otherwise the raw text goes along to the check, beside the parsed
            // rate.
            if (!mwst.isEmpty()) {
                const MehrwertSteuer satz = mwstFromXml(mwst);
                pruefeXmlSatz(satz, false, XmlAttribute::Mwst, mwst, zahlenFehler);
                m_zustellGebuehrMwst.insert(id, satz);
            }
        } else if (isXmlElement(kind, XmlElement::Bild)) {
            // A picture that cannot be read is dropped and does not refuse the order.
            const TzImage bild = bildFromXml(kind, version);
            if (!bild.isNull())
                m_bilder.append(bild);
        }
    }
    // Tested only after all children are read, since charges and vouchers can still add to the
    // text. A line that fails on its own has already returned above.
    if (!zahlenFehler.isEmpty()) {
        setFehler(QCoreApplication::translate("PelmoraAuftragsAnfrage", "Der Auftrag enthält die Angabe %1, die kein "
                                                                        "gültiger Betrag oder Satz ist.")
                      .arg(zahlenFehler));
        return false;
    }
    return true;
}

// Addresses, payment method and tour departure may each come once only.
bool PelmoraAuftragsAnfrage::leseEinzelelemente(const QDomElement &element, int zeitDifferenz,
                                                const TzVersion &version)
{
    // The messages arrive as plain literals marked with QT_TRANSLATE_NOOP, which lets the
    // translation tools find them; the actual translation happens here, in the same context.
    const auto hoechstensEins = [this, &element](XmlElement name, const char *fehler) {
        if (anzahlUnter(element, name) <= 1)
            return true;
        setFehler(QCoreApplication::translate("PelmoraAuftragsAnfrage", fehler));
        return false;
    };
    // A missing element counts as success and leaves the target as it was. The target is taken as
    // PelmoraContent, so addresses and the payment method share one path, and its error text is
    // handed on.
    const auto leseErstes = [this, &element, zeitDifferenz, &version](XmlElement name, PelmoraContent &ziel) {
        const QDomElement kind = element.firstChildElement(elementName(name));
        if (kind.isNull() || ziel.fromXml(kind, zeitDifferenz, version))
            return true;
        setFehler(ziel.getFehler());
        return false;
    };
    // The chain stops at the first failure, so the error kept is that of the first broken rule.
    // Both address counts come before either address is read; two delivery addresses thus refuse
    // the order with the invoice address still untouched.
    if (!hoechstensEins(XmlElement::Rechnungsadresse, QT_TRANSLATE_NOOP("PelmoraAuftragsAnfrage",
                                                                        "Es kann nur maximal eine Rechnungsadresse "
                                                                        "angegeben werden."))
        || !hoechstensEins(XmlElement::Lieferadresse, QT_TRANSLATE_NOOP("PelmoraAuftragsAnfrage",
                                                                        "Es kann nur maximal eine Lieferadresse "
                                                                        "angegeben werden."))
        || !leseErstes(XmlElement::Rechnungsadresse, m_rechnungsadresse)
        || !leseErstes(XmlElement::Lieferadresse, m_lieferadresse)
        || !hoechstensEins(XmlElement::Zahlungsart, QT_TRANSLATE_NOOP("PelmoraAuftragsAnfrage",
                                                                      "Es kann nur maximal eine Zahlungsart "
                                                                      "angegeben werden."))
        || !leseErstes(XmlElement::Zahlungsart, m_zahlungsart)
        || !hoechstensEins(XmlElement::Tourfahrt, QT_TRANSLATE_NOOP("PelmoraAuftragsAnfrage",
                                                                    "Es kann nur maximal eine Tourfahrt "
                                                                    "angegeben werden.")))
        return false;

    // The departure is read straight from its two attributes. When the element is missing, the id
    // and time set earlier stay.
    const QDomElement tourfahrt = element.firstChildElement(elementName(XmlElement::Tourfahrt));
    if (!tourfahrt.isNull()) {
        m_tourFahrtId = xmlInt(tourfahrt, XmlAttribute::Id);
        m_tourFahrtAbfahrt = Datum(xmlAttribut(tourfahrt, XmlAttribute::Abfahrt));
    }
    return true;
}
