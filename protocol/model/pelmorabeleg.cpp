/*
 * Reads a business document from XML, holds its header, lines, remarks, addresses and history, and
 * writes it back. Lines live either as a plain list or as one compressed block; positionen() gives
 * them in both states, while code that changes them calls entpackePositionen() first. The
 * questions about totals, weight, dangerous goods or status are answered from the lines on each
 * call and not stored. toXml() builds one tree, and toXmlText() yields text by writing the lines
 * one at a time into the place toXml() leaves for them.
 */
#include "protocol/model/pelmorabeleg.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzcodecs.h"
#include "utils/tzdates.h"
#include "utils/tzenums.h"
#include "utils/tzhtml.h"
#include "utils/tznumbers.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QSet>

#include <algorithm>

namespace {

// The element that stands for the lines while the rest of a document is
// written as text; no element of the protocol has this name.
constexpr const char *kZeilenStellvertreter = "zeilen-stellvertreter";

// Picks the time zone of a returned time: 0 is UTC, 1 the local time of the machine, and another
// value leaves the time as it is stored. With a clock one hour ahead of UTC, 10:00 UTC comes back
// as 10:00 for 0 and as 11:00 for 1.
Datum inZeitform(const Datum &datum, int zeitform)
{
    if (zeitform == 0)
        return datum.toUtc();
    if (zeitform == 1)
        return datum.toLocalTime();
    return datum;
}

// The fallback for a remark index outside the list. It is built once on first use and lives until
// the program ends, so handing out a reference is fine.
const PelmoraBeleg::Bemerkung &leereBemerkung()
{
    static const PelmoraBeleg::Bemerkung bemerkung;
    return bemerkung;
}

// Running money totals are rounded to cents after every addition, as the
// server sums its documents.
void addiereGerundet(Preis &summe, const Preis &betrag)
{
    // The order of steps decides the cents: adding 0.333 three times gives 0.33, 0.66 and 0.99,
    // whereas rounding once at the end would give 1.00.
    summe += betrag;
    summe.runden(2);
}

} // namespace

PelmoraBeleg::~PelmoraBeleg() = default;

// The keys are what stands in the XML, so changing one breaks the exchange with the other side. A
// value without a key, such as Keiner, gives a null string.
QString PelmoraBeleg::typToKey(int typ)
{
    switch (typ) {
    case Auftrag: return QStringLiteral("auftrag");
    case Angebot: return QStringLiteral("angebot");
    case Packschein: return QStringLiteral("packschein");
    case Lieferschein: return QStringLiteral("lieferschein");
    case Rechnung: return QStringLiteral("rechnung");
    default: return QString();
    }
}

// Compares with the keys of typToKey(), so each key is spelled in one place only. A new type must
// be added both there and to this list, or it is written but not recognised. ok may be null; an
// empty key matches nothing and ends as Keiner with ok false.
PelmoraBeleg::Typ PelmoraBeleg::typFromKey(const QString &key, bool *ok)
{
    static const Typ reihenfolge[] = {Rechnung, Lieferschein, Auftrag, Packschein, Angebot};
    for (Typ typ : reihenfolge) {
        if (key == typToKey(typ)) {
            if (ok)
                *ok = true;
            return typ;
        }
    }
    if (ok)
        *ok = false;
    return Keiner;
}

PelmoraBeleg::BemerkungTyp PelmoraBeleg::bemerkungTypFromKey(const QString &key)
{
    static const BemerkungTyp reihenfolge[] = {BemerkungClient, BemerkungServer, BemerkungInformation,
                                               BemerkungFehler};
    for (BemerkungTyp typ : reihenfolge) {
        if (key == bemerkungTypToKey(typ))
            return typ;
    }
    // An unknown or missing type counts as a remark of the server, so the remark is still kept and
    // shown as such.
    return BemerkungServer;
}

QString PelmoraBeleg::bemerkungTypToKey(int typ)
{
    switch (typ) {
    case BemerkungServer: return QStringLiteral("server");
    case BemerkungClient: return QStringLiteral("client");
    case BemerkungInformation: return QStringLiteral("information");
    case BemerkungFehler: return QStringLiteral("fehler");
    default: return QString();
    }
}

PelmoraBeleg::Zustellung PelmoraBeleg::zustellungFromKey(const QString &key)
{
    if (key == zustellungToKey(Unterwegs))
        return Unterwegs;
    if (key == zustellungToKey(Erledigt))
        return Erledigt;
    // An unknown key is treated like no delivery state at all, which toXml() then leaves out.
    return ZustellungKeine;
}

QString PelmoraBeleg::zustellungToKey(int zustellung)
{
    switch (zustellung) {
    case Unterwegs: return QStringLiteral("unterwegs");
    case Erledigt: return QStringLiteral("erledigt");
    default: return QString();
    }
}

// Reverses statusToKey(); an unknown or empty key becomes StatusKeiner, for which statusToKey()
// and statusText() both return an empty text.
PelmoraBeleg::Status PelmoraBeleg::statusFromKey(const QString &key)
{
    for (Status status : {Aktiv, Geloescht, Verrechnet, Storniert}) {
        if (key == statusToKey(status))
            return status;
    }
    return StatusKeiner;
}

QString PelmoraBeleg::statusToKey(int status)
{
    switch (status) {
    case Aktiv: return QStringLiteral("aktiv");
    case Geloescht: return QStringLiteral("geloescht");
    case Verrechnet: return QStringLiteral("verrechnet");
    case Storniert: return QStringLiteral("storniert");
    default: return QString();
    }
}

// Gives the translated word for the screen. It changes with the language, so it must not go into
// the XML; statusToKey() is for that.
QString PelmoraBeleg::statusText(int status)
{
    switch (status) {
    case Aktiv: return QCoreApplication::translate("Tz", "Aktiv");
    case Geloescht: return QCoreApplication::translate("Tz", "Gelöscht");
    case Verrechnet: return QCoreApplication::translate("Tz", "Verrechnet");
    case Storniert: return QCoreApplication::translate("Tz", "Storniert");
    default: return QString();
    }
}

// Refuses an element whose type differs from that of this object, before a field is touched. The
// call with the class name bypasses virtual dispatch, so a derived fromXml() can use this method
// without calling itself again.
bool PelmoraBeleg::fromXmlMitTyp(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    if (xmlAttribut(element, XmlAttribute::Typ) != typToKey(getTyp()))
        return false;
    return PelmoraBeleg::fromXml(element, zeitDifferenz, version);
}

bool PelmoraBeleg::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    if (!isXmlElement(element, XmlElement::Beleg))
        return false;
    // The lines read go after those the document holds.
    entpackePositionen();

    // From here on fields are overwritten directly. When a later step returns false, those already
    // read keep their new values, so after a failure the object is neither the old document nor a
    // complete new one.
    m_id = xmlInt(element, XmlAttribute::Id);
    m_belegnummer = xmlAttribut(element, XmlAttribute::Belegnummer);
    m_bestellnummer = xmlAttribut(element, XmlAttribute::Bestellnummer);
    m_bestellername = xmlAttribut(element, XmlAttribute::Bestellername);
    m_kommission = xmlAttribut(element, XmlAttribute::Kommission);
    m_kundennummer = xmlInt(element, XmlAttribute::Kundennummer);
    m_erstellt = datumFromXml(xmlAttribut(element, XmlAttribute::Erstellt), zeitDifferenz);
    m_belegdatum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Belegdatum));
    m_inBearbeitungSeit = datumFromXml(xmlAttribut(element, XmlAttribute::InBearbeitungSeit), zeitDifferenz);
    m_mitarbeiter = xmlAttribut(element, XmlAttribute::Mitarbeiter);
    // The totals and what was paid are figures of sense, or the document
    // is not read: a total without sense would show as a made-up 0,00. A
    // credit note's totals may be negative.
    QString zahlenFehler;
    const auto preis = [&element, &zahlenFehler](XmlAttribute attribut) {
        return xmlPreisGeprueft(element, attribut, true, zahlenFehler);
    };
    m_endpreisNetto = preis(XmlAttribute::EndpreisNetto);
    m_endpreisBrutto = preis(XmlAttribute::EndpreisBrutto);
    // The discounts are rates of sense: a discount below 0 is a surcharge.
    m_belegrabatt = Rabatt(xmlSatzGeprueft(element, XmlAttribute::Belegrabatt, true, zahlenFehler),
                           xmlAttribut(element, XmlAttribute::Belegrabattname).simplified());
    m_skonto = xmlSatzGeprueft(element, XmlAttribute::Skonto, false, zahlenFehler);
    m_skontoEffektiv = xmlSatzGeprueft(element, XmlAttribute::SkontoEffektiv, false, zahlenFehler);
    m_bezahlt = preis(XmlAttribute::Bezahlt);
    // One check serves all the amounts and rates read above, as they report into the same string.
    // It stands before the child elements, so a bad figure ends the reading before a line is
    // added.
    if (!zahlenFehler.isEmpty()) {
        setFehler(QCoreApplication::translate("PelmoraBeleg", "Der Beleg enthält die Angabe %1, die kein gültiger "
                                                              "Betrag oder Satz ist.")
                      .arg(zahlenFehler));
        return false;
    }

    // The attribute packs several pages into one text: a list with length prefixes, each entry in
    // Base64. An entry that decodes to nothing is dropped, so there can be fewer pages than
    // entries.
    const QStringList seiten = Tz::stringListFromLengthPrefixed(xmlAttribut(element, XmlAttribute::Druckausgabe));
    for (const QString &seite : seiten) {
        const QByteArray bytes = Tz::stringToByteArray(seite, Tz::ByteTextBase64);
        if (!bytes.isEmpty())
            m_druckausgaben.append(bytes);
    }

    // Without the attribute the present payment method stays; reading a missing one as a number
    // would replace it.
    if (hasXmlAttribut(element, XmlAttribute::Zahlungsart))
        m_zahlungsart.setId(xmlInt(element, XmlAttribute::Zahlungsart));
    m_zahlungsartLink = xmlAttribut(element, XmlAttribute::Zahlungsartlink);
    m_zahlungsartTransaktionsId = xmlAttribut(element, XmlAttribute::Zahlungsarttransaktionsid);
    m_tour = xmlAttribut(element, XmlAttribute::Tour);
    // Read back as well, so that a document passed on keeps its access code.
    m_zugriffscode = xmlAttribut(element, XmlAttribute::Zugriffscode);
    m_lieferung = xmlBool(element, XmlAttribute::Lieferung);
    m_abholung = xmlBool(element, XmlAttribute::Abholung);
    m_zustellung = ZustellungKeine;
    if (hasXmlAttribut(element, XmlAttribute::Zustellung))
        m_zustellung = zustellungFromKey(xmlAttribut(element, XmlAttribute::Zustellung));
    m_status = statusFromKey(xmlAttribut(element, XmlAttribute::Status));

    // A document without this element ends up with an empty PDF, so one held from before does not
    // survive the reading.
    const QDomElement pdf = element.firstChildElement(elementName(XmlElement::Pdf));
    m_pdf = pdf.isNull() ? QByteArray() : QByteArray::fromBase64(pdf.text().toUtf8());

    // One pass over the direct children, in the order of the XML, which becomes the order of the
    // lists. Comments, text nodes and elements of other names are passed over. A line or address
    // that cannot be read ends the whole reading with its own error message.
    for (QDomNode knoten = element.firstChild(); !knoten.isNull(); knoten = knoten.nextSibling()) {
        const QDomElement kind = knoten.toElement();
        if (kind.isNull())
            continue;
        if (isXmlElement(kind, XmlElement::Position)) {
            PelmoraPosition position;
            if (!position.fromXml(kind, zeitDifferenz, version)) {
                setFehler(position.getFehler());
                return false;
            }
            m_positionen.append(position);
        } else if (isXmlElement(kind, XmlElement::Belegverlauf)) {
            Verlauf verlauf;
            // typFromKey() is called without ok here: a step of unknown type stays in the history
            // as Keiner instead of being lost.
            verlauf.typ = typFromKey(xmlAttribut(kind, XmlAttribute::Typ));
            verlauf.id = xmlInt(kind, XmlAttribute::Id);
            m_verlauf.append(verlauf);
        } else if (isXmlElement(kind, XmlElement::Trackingnummer)) {
            Trackingnummer nummer;
            nummer.dienstleister = Tz::getDienstleisterFromString(xmlAttribut(kind, XmlAttribute::Dienstleister));
            // A tracking number is of use only with its carrier, so an unknown one is skipped.
            // continue goes on with the next sibling; the rest of the document is still read.
            if (nummer.dienstleister == 0)
                continue;
            nummer.nummer = xmlAttribut(kind, XmlAttribute::Nummer);
            nummer.link = QUrl(xmlAttribut(kind, XmlAttribute::Link), QUrl::TolerantMode);
            m_trackingnummern.append(nummer);
        } else if (isXmlElement(kind, XmlElement::Bemerkung)) {
            Bemerkung bemerkung;
            bemerkung.id = xmlInt(kind, XmlAttribute::Id);
            bemerkung.erstellt = datumFromXml(xmlAttribut(kind, XmlAttribute::Erstellt), zeitDifferenz);
            bemerkung.mitarbeiter = xmlAttribut(kind, XmlAttribute::Mitarbeiter);
            bemerkung.typ = bemerkungTypFromKey(xmlAttribut(kind, XmlAttribute::Typ));
            bemerkung.text = xmlAttribut(kind, XmlAttribute::Text);
            // elementsByTagName() searches below this remark only, so pictures of other remarks
            // are not mixed in.
            bemerkung.bilder = bilderFromXml(kind.elementsByTagName(elementName(XmlElement::Bild)), version);
            m_bemerkungen.append(bemerkung);
        } else if (isXmlElement(kind, XmlElement::Lieferadresse) || isXmlElement(kind, XmlElement::Rechnungsadresse)) {
            WebAdresse adresse;
            if (!adresse.fromXml(kind, zeitDifferenz, version)) {
                setFehler(adresse.getFehler());
                return false;
            }
            setAdresse(adresse);
        }
    }
    return true;
}

QDomElement PelmoraBeleg::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Beleg);
    setXmlAttribut(element, XmlAttribute::Id, m_id);
    setXmlAttribut(element, XmlAttribute::Typ, typToKey(getTyp()));
    setXmlAttribut(element, XmlAttribute::Belegnummer, m_belegnummer);
    setXmlAttribut(element, XmlAttribute::Bestellnummer, m_bestellnummer);
    setXmlAttribut(element, XmlAttribute::Bestellername, m_bestellername);
    setXmlAttribut(element, XmlAttribute::Kundennummer, m_kundennummer);
    setXmlAttribut(element, XmlAttribute::Belegdatum, Tz::dateToIsoString(m_belegdatum));
    setXmlAttribut(element, XmlAttribute::Erstellt, m_erstellt.toIsoString());
    setXmlAttributWennNichtLeer(element, XmlAttribute::Kommission, m_kommission);
    // An invalid time is left out altogether, so the presence of the attribute tells that somebody
    // is working on the document.
    if (m_inBearbeitungSeit.isValid())
        setXmlAttribut(element, XmlAttribute::InBearbeitungSeit, m_inBearbeitungSeit.toIsoString());
    setXmlAttribut(element, XmlAttribute::Mitarbeiter, m_mitarbeiter);
    setXmlAttribut(element, XmlAttribute::EndpreisNetto, preisToXmlFixed(m_endpreisNetto));
    setXmlAttribut(element, XmlAttribute::EndpreisBrutto, preisToXmlFixed(m_endpreisBrutto));
    if (m_belegrabatt.isGesetzt()) {
        setXmlAttribut(element, XmlAttribute::Belegrabatt, preisToXml(m_belegrabatt));
        setXmlAttributWennNichtLeer(element, XmlAttribute::Belegrabattname, m_belegrabatt.getName());
    }
    // Both rates are written as soon as one is positive, so a reader finds the pair complete or
    // not at all: 2 and 0 write both attributes, 0 and 0 neither.
    if (m_skonto.isPositive() || m_skontoEffektiv.isPositive()) {
        setXmlAttribut(element, XmlAttribute::Skonto, preisToXml(m_skonto));
        setXmlAttribut(element, XmlAttribute::SkontoEffektiv, preisToXml(m_skontoEffektiv));
    }
    if (!m_bezahlt.isNull())
        setXmlAttribut(element, XmlAttribute::Bezahlt, preisToXmlFixed(m_bezahlt));
    // Versions before 47 get the print output as one text, later ones as the list of pages that
    // fromXml() takes apart. The two come from different fields, so filling one does not serve the
    // other kind of client.
    if (version < TzVersion(47, 0, 0, 0)) {
        setXmlAttributWennNichtLeer(element, XmlAttribute::Druckausgabe, m_druckausgabeText);
    } else if (!m_druckausgaben.isEmpty()) {
        QStringList seiten;
        for (const QByteArray &seite : m_druckausgaben)
            seiten.append(Tz::byteArrayToString(seite, Tz::ByteTextBase64));
        setXmlAttribut(element, XmlAttribute::Druckausgabe, Tz::stringListToLengthPrefixed(seiten));
    }
    setXmlAttribut(element, XmlAttribute::Zahlungsart, m_zahlungsart.getId());
    setXmlAttributWennNichtLeer(element, XmlAttribute::Zahlungsartlink, m_zahlungsartLink);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Zahlungsarttransaktionsid, m_zahlungsartTransaktionsId);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Tour, m_tour);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Zugriffscode, m_zugriffscode);
    setXmlFlag(element, XmlAttribute::Lieferung, m_lieferung);
    setXmlFlag(element, XmlAttribute::Abholung, m_abholung);
    // Only delivery notes and invoices carry a delivery state; on the other types it is dropped
    // even if set.
    if (m_zustellung != ZustellungKeine && (getTyp() == Lieferschein || getTyp() == Rechnung))
        setXmlAttribut(element, XmlAttribute::Zustellung, zustellungToKey(m_zustellung));
    setXmlAttribut(element, XmlAttribute::Status, statusToKey(m_status));

    // Orders for version 59 and later carry the payment method as an element of its own, in
    // addition to the id in the attribute above, which older clients rely on.
    if (getTyp() == Auftrag && version >= TzVersion(59, 0, 0, 0))
        element.appendChild(m_zahlungsart.toXml(document, client, version));
    const QList<QDomElement> adressen = getAdressElemente(document, client, version);
    for (const QDomElement &adresse : adressen)
        element.appendChild(adresse);
    for (const Trackingnummer &nummer : m_trackingnummern) {
        QDomElement kind = createXmlElement(document, XmlElement::Trackingnummer);
        setXmlAttribut(kind, XmlAttribute::Dienstleister, Tz::getDienstleisterName(nummer.dienstleister));
        setXmlAttribut(kind, XmlAttribute::Nummer, nummer.nummer);
        setXmlAttribut(kind, XmlAttribute::Link, nummer.link.toString());
        element.appendChild(kind);
    }
    for (const Verlauf &verlauf : m_verlauf) {
        QDomElement kind = createXmlElement(document, XmlElement::Belegverlauf);
        setXmlAttribut(kind, XmlAttribute::Typ, typToKey(verlauf.typ));
        setXmlAttribut(kind, XmlAttribute::Id, verlauf.id);
        element.appendChild(kind);
    }
    for (const Bemerkung &bemerkung : m_bemerkungen) {
        QDomElement kind = createXmlElement(document, XmlElement::Bemerkung);
        setXmlAttribut(kind, XmlAttribute::Id, bemerkung.id);
        setXmlAttribut(kind, XmlAttribute::Erstellt, bemerkung.erstellt.toIsoString());
        setXmlAttribut(kind, XmlAttribute::Mitarbeiter, bemerkung.mitarbeiter);
        setXmlAttribut(kind, XmlAttribute::Typ, bemerkungTypToKey(bemerkung.typ));
        setXmlAttribut(kind, XmlAttribute::Text, bemerkung.text);
        bilderToXml(document, kind, bemerkung.bilder, version);
        element.appendChild(kind);
    }
    // Set only while toXmlText() runs: a single empty element then marks the place of all lines.
    // It must stand exactly where the lines would, or the text would differ in order from the
    // tree.
    if (m_zeilenErsetzt) {
        element.appendChild(document.createElement(QLatin1String(kZeilenStellvertreter)));
    } else {
        for (const PelmoraPosition &position : positionen())
            element.appendChild(position.toXml(document, client, version, true));
    }
    if (!m_pdf.isEmpty())
        Tz::appendTextElement(document, element, elementName(XmlElement::Pdf), QString::fromLatin1(m_pdf.toBase64()));
    return element;
}

// Gives the text of the document without holding a tree of all its lines at once. The head is
// written with a placeholder, then each line gets a small tree of its own that is freed before the
// next.
QString PelmoraBeleg::toXmlText(ClientType client, const TzVersion &version) const
{
    // The document without its lines, an empty element where they go; as
    // every '<' of a text or attribute is written escaped, the stand-in's
    // tag occurs only there.
    QDomDocument kopf;
    // Without lines the element may end empty ("<beleg .../>"), as toXml's.
    const QList<PelmoraPosition> zeilen = positionen();
    // The flag changes a member in a const method, so it has to be reset right after the call, or
    // the next toXml() would write the placeholder instead of the lines. For the same reason two
    // threads must not write the same object at once.
    m_zeilenErsetzt = !zeilen.isEmpty();
    kopf.appendChild(toXml(kopf, client, version));
    m_zeilenErsetzt = false;
    const QString text = kopf.toString(-1);
    const QString stellvertreter = QLatin1Char('<') + QLatin1String(kZeilenStellvertreter) + QStringLiteral("/>");
    // The indent of -1 used for the text adds no white space, so head and lines join without gaps.
    // For <beleg><zeilen-stellvertreter/><pdf>…</pdf></beleg> the cut leaves <beleg> before the
    // lines and the PDF with the closing tag after them.
    const int stelle = text.indexOf(stellvertreter);
    if (stelle < 0)
        return text;

    QString ergebnis = text.left(stelle);
    for (const PelmoraPosition &position : zeilen) {
        QDomDocument zeile;
        zeile.appendChild(position.toXml(zeile, client, version, true));
        ergebnis += zeile.toString(-1);
    }
    ergebnis += text.midRef(stelle + stellvertreter.size());
    return ergebnis;
}

void PelmoraBeleg::setAdresse(const WebAdresse &adresse)
{
    m_rechnungsadresse = adresse;
}

// An empty address yields no element, so the list may be empty and toXml() then adds nothing.
QList<QDomElement> PelmoraBeleg::getAdressElemente(QDomDocument &document, ClientType client,
                                                   const TzVersion &version) const
{
    QList<QDomElement> elemente;
    if (!m_rechnungsadresse.isLeer())
        elemente.append(m_rechnungsadresse.toXml(document, client, version));
    return elemente;
}

Datum PelmoraBeleg::getErstellt(int zeitform) const
{
    return inZeitform(m_erstellt, zeitform);
}

Datum PelmoraBeleg::getInBearbeitungSeit(int zeitform) const
{
    return inZeitform(m_inBearbeitungSeit, zeitform);
}

void PelmoraBeleg::setSkonto(const Prozent &skonto, const Prozent &skontoEffektiv)
{
    m_skonto = skonto;
    m_skontoEffektiv = skontoEffektiv;
}

Datum PelmoraBeleg::getBemerkungErstellt(int index, int zeitform) const
{
    // value() returns the fallback for a negative or too large index, so a caller gets the time of
    // an empty remark instead of an access outside the list. The getters for employee, text, type
    // and pictures work alike.
    return inZeitform(m_bemerkungen.value(index, leereBemerkung()).erstellt, zeitform);
}

QString PelmoraBeleg::getBemerkungMitarbeiter(int index) const
{
    return m_bemerkungen.value(index, leereBemerkung()).mitarbeiter;
}

QString PelmoraBeleg::getBemerkungText(int index) const
{
    return m_bemerkungen.value(index, leereBemerkung()).text;
}

PelmoraBeleg::BemerkungTyp PelmoraBeleg::getBemerkungTyp(int index) const
{
    return m_bemerkungen.value(index, leereBemerkung()).typ;
}

QList<IDBild> PelmoraBeleg::getBemerkungBilder(int index) const
{
    return m_bemerkungen.value(index, leereBemerkung()).bilder;
}

QList<IDBild> PelmoraBeleg::getBemerkungBilder() const
{
    QList<IDBild> bilder;
    for (const Bemerkung &bemerkung : m_bemerkungen)
        bilder.append(bemerkung.bilder);
    return bilder;
}

// Walks remarks and pictures in the same order as getBemerkungBilder() without an index, so the
// n-th id belongs to the n-th picture there.
QList<int> PelmoraBeleg::getBemerkungBildIds() const
{
    QList<int> ids;
    for (const Bemerkung &bemerkung : m_bemerkungen) {
        for (const IDBild &bild : bemerkung.bilder)
            ids.append(bild.first);
    }
    return ids;
}

bool PelmoraBeleg::hasBemerkungBilder() const
{
    for (const Bemerkung &bemerkung : m_bemerkungen) {
        if (!bemerkung.bilder.isEmpty())
            return true;
    }
    return false;
}

// Only the last remark counts: when a client's remark follows the server's, the answer is false.
// The server's remark must also be later than the creation of the document, so one written at the
// very same time is not new.
bool PelmoraBeleg::hasNeueServerBemerkung() const
{
    if (m_bemerkungen.isEmpty() || m_bemerkungen.last().typ != BemerkungServer)
        return false;
    return m_bemerkungen.last().erstellt > m_erstellt;
}

// Flag 0 gives the top lines only; another value puts the sub-lines behind their line. With A
// holding A1 and A2, followed by B, the result is A, A1, A2, B, so the same index means different
// lines under the two flags.
QList<PelmoraPosition> PelmoraBeleg::getPositionen(const QList<PelmoraPosition> &positionen, int flag)
{
    if (flag == 0)
        return positionen;
    // Without any line below another the list is already complete; handing
    // it on shares it instead of copying every line of a large document.
    const bool mitUnterpositionen =
        std::any_of(positionen.cbegin(), positionen.cend(),
                    [](const PelmoraPosition &position) { return !position.getUnterpositionen().isEmpty(); });
    if (!mitUnterpositionen)
        return positionen;
    QList<PelmoraPosition> alle;
    for (const PelmoraPosition &position : positionen) {
        alle.append(position);
        alle.append(position.getUnterpositionen(true));
    }
    return alle;
}

// Collects the names of the delivery charges, each once and in the order of the lines. Only when
// no line gives a name do the two marks decide, and then both words may appear, pickup first.
QStringList PelmoraBeleg::getZustellarten() const
{
    // The marks alone say "Lieferung" for a tour and a parcel service
    // alike; the charge the order carries says which.
    QStringList arten;
    // Names are compared after simplified(), so charges that differ only in blanks count as one.
    // Charges without a description are passed over and do not prevent the fallback.
    for (const PelmoraPosition &position : getPositionen(0)) {
        const QString name = position.getBeschreibung().simplified();
        if (position.getTyp() == PelmoraPosition::Zustellung && !name.isEmpty() && !arten.contains(name))
            arten << name;
    }
    if (!arten.isEmpty())
        return arten;
    if (m_abholung)
        arten << QCoreApplication::translate("PelmoraBeleg", "Abholung");
    if (m_lieferung)
        arten << QCoreApplication::translate("PelmoraBeleg", "Lieferung");
    return arten;
}

QList<PelmoraPosition> PelmoraBeleg::getPositionen(int flag) const
{
    return getPositionen(positionen(), flag);
}

// Unpacking comes first because positionen() reads the compressed block while there is one; a line
// appended beside it would not be seen.
void PelmoraBeleg::addPosition(const PelmoraPosition &position)
{
    entpackePositionen();
    m_positionen.append(position);
}

// Trades time for memory: the list gives way to a compressed block. A second call changes nothing,
// and an empty list stays as it is, since there is nothing to gain.
void PelmoraBeleg::packePositionen()
{
    if (isPositionenGepackt() || m_positionen.isEmpty())
        return;
    QByteArray bytes;
    {
        // The format version is fixed here and again in positionen(); both must stay equal, or the
        // lines would be read differently from how they were written. The count goes first, as the
        // reader has no other mark for the end.
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_15);
        stream << qint32(m_positionen.size());
        for (const PelmoraPosition &position : qAsConst(m_positionen))
            position.schreibeKompakt(stream);
    }
    // The lines of a document repeat their articles, makers and numbers:
    // the fastest level already takes them to a tenth. qCompress leaves
    // its result the room of the whole input.
    m_gepacktePositionen = qCompress(bytes, 1);
    m_gepacktePositionen.squeeze();
    m_positionen = QList<PelmoraPosition>();
}

// To be called before m_positionen is changed. The list is filled first and the block cleared
// afterwards, because positionen() still reads from the block.
void PelmoraBeleg::entpackePositionen()
{
    if (!isPositionenGepackt())
        return;
    m_positionen = positionen();
    m_gepacktePositionen.clear();
}

// Unpacks into a new list on each call while the document is packed and leaves the state alone.
// The callers therefore fetch the lines once into a local list instead of asking again within a
// loop.
QList<PelmoraPosition> PelmoraBeleg::positionen() const
{
    if (!isPositionenGepackt())
        return m_positionen;
    const QByteArray bytes = qUncompress(m_gepacktePositionen);
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_15);
    qint32 anzahl = 0;
    stream >> anzahl;
    QList<PelmoraPosition> zeilen;
    // qMax() keeps a negative count away from reserve(); the loop below does not run for such a
    // count.
    zeilen.reserve(qMax(0, anzahl));
    for (qint32 i = 0; i < anzahl; ++i) {
        PelmoraPosition position;
        // Only this class packs the lines: what it wrote reads back whole.
        if (!position.liesKompakt(stream))
            break;
        zeilen.append(position);
    }
    return zeilen;
}

int PelmoraBeleg::getPositionAnzahl(int flag) const
{
    return getPositionen(flag).size();
}

// The index counts in the list for the given flag. With A holding A1, followed by B, index 1 is B
// for flag 0 but A1 for another value; an index outside gives an empty position.
PelmoraPosition PelmoraBeleg::getPosition(int index, int flag) const
{
    return getPositionen(flag).value(index, PelmoraPosition());
}

// Searches the sub-lines too and returns the first hit. Without a hit the result is a default
// position, so the caller has to check what came back.
PelmoraPosition PelmoraBeleg::getPositionById(int id) const
{
    const QList<PelmoraPosition> alle = getPositionen(1);
    for (const PelmoraPosition &position : alle) {
        if (position.getId() == id)
            return position;
    }
    return PelmoraPosition();
}

// Sub-lines count with their own weight and amount in addition to the line above them. A line with
// a negative amount lowers the sum.
Gewicht PelmoraBeleg::getGesamtgewicht() const
{
    Gewicht gewicht;
    const QList<PelmoraPosition> alle = getPositionen(1);
    for (const PelmoraPosition &position : alle)
        gewicht = Gewicht::summe(gewicht, position.getEinzelgewicht() * position.getMenge());
    return gewicht;
}

// Adds list price times amount before any discount, for lines of group A only, sub-lines included.
Preis PelmoraBeleg::getListenpreisSummeNetto() const
{
    Preis summe;
    const QList<PelmoraPosition> alle = getPositionen(1);
    for (const PelmoraPosition &position : alle) {
        if (Tz::isPositionsTypGruppeA(position.getTyp()))
            addiereGerundet(summe, position.getListenpreis() * position.getMenge());
    }
    return summe;
}

// Tax is added per line before the rounding, as lines may have different rates. Two lines of 3 ×
// 1.99 at 19 % give 7.10 each and 14.20 in all; taxing the net sum of 11.94 would give 14.21, so
// this figure must not be derived from the net one.
Preis PelmoraBeleg::getListenpreisSummeBrutto() const
{
    Preis summe;
    const QList<PelmoraPosition> alle = getPositionen(1);
    for (const PelmoraPosition &position : alle) {
        if (!Tz::isPositionsTypGruppeA(position.getTyp()))
            continue;
        Preis brutto = position.getListenpreis() * position.getMenge();
        brutto.addProzent(position.getMwst());
        addiereGerundet(summe, brutto);
    }
    return summe;
}

// Sums the gross totals of the group B lines. It goes through the top lines only, unlike the list
// price sums. Each switch leaves out its own kind: with only ohneSperrgut set, dangerous goods
// still count unless they are bulky as well.
Preis PelmoraBeleg::getWarenwert(bool ohneGefahrgut, bool ohneSperrgut) const
{
    Preis summe;
    const QList<PelmoraPosition> zeilen = positionen();
    for (const PelmoraPosition &position : zeilen) {
        if (!Tz::isPositionsTypGruppeB(position.getTyp()))
            continue;
        if ((ohneGefahrgut && position.isGefahrgut()) || (ohneSperrgut && position.isSperrgut()))
            continue;
        addiereGerundet(summe, position.getGesamtpreisBrutto());
    }
    return summe;
}

Preis PelmoraBeleg::getOffenerBetrag() const
{
    const Preis offen = m_endpreisBrutto - m_bezahlt;
    return offen.isNegative() ? Preis() : offen;
}

// Asks article lines only, sub-lines included, so a charge or text line cannot trigger the mark.
// The two tests below follow the same rule, and without lines all three are false.
bool PelmoraBeleg::hasGefahrgut() const
{
    const QList<PelmoraPosition> alle = getPositionen(1);
    return std::any_of(alle.cbegin(), alle.cend(),
                       [](const PelmoraPosition &p) { return p.isArtikel() && p.isGefahrgut(); });
}

bool PelmoraBeleg::hasSperrgut() const
{
    const QList<PelmoraPosition> alle = getPositionen(1);
    return std::any_of(alle.cbegin(), alle.cend(),
                       [](const PelmoraPosition &p) { return p.isArtikel() && p.isSperrgut(); });
}

bool PelmoraBeleg::hasNichtPaketfaehig() const
{
    const QList<PelmoraPosition> alle = getPositionen(1);
    return std::any_of(alle.cbegin(), alle.cend(),
                       [](const PelmoraPosition &p) { return p.isArtikel() && !p.isPaketfaehig(); });
}

// A document without lines answers true, as all_of() does for an empty range. Where that matters,
// the caller has to check the number of lines as well.
bool PelmoraBeleg::isAllePositionenAngefragt() const
{
    const QList<PelmoraPosition> alle = getPositionen(1);
    return std::all_of(alle.cbegin(), alle.cend(),
                       [](const PelmoraPosition &p) { return p.getStatus() == PelmoraPosition::Angefragt; });
}

// A negative amount makes the answer false even if each line is ordered. Without lines it is true,
// as above.
bool PelmoraBeleg::isAllePositionenBestellt() const
{
    const QList<PelmoraPosition> alle = getPositionen(1);
    return std::all_of(alle.cbegin(), alle.cend(), [](const PelmoraPosition &p) {
        return p.getStatus() == PelmoraPosition::Bestellt && !p.getMenge().isNegative();
    });
}

// Compares the numbers after simplified(), so "A  12" and "A 12" are the same. A missing number
// counts as a value too: one line without and one with "A 12" give false. No lines at all give
// true.
bool PelmoraBeleg::hasEinheitlicheAuftragsnummer() const
{
    QSet<QString> nummern;
    const QList<PelmoraPosition> zeilen = positionen();
    for (const PelmoraPosition &position : zeilen) {
        nummern.insert(position.getAuftragsnummer().simplified());
        if (nummern.size() > 1)
            return false;
    }
    return true;
}

// Only orders and offers can be changed. A line with an id must be found among the top lines and
// still be merely inquired about. For one without an id, such as a line yet to be added, the whole
// document decides: all its lines must be inquiries under one order number, which an empty
// document fulfils.
bool PelmoraBeleg::isPositionAenderbar(const PelmoraPosition &position) const
{
    if (getTyp() != Auftrag && getTyp() != Angebot)
        return false;
    if (position.hasId()) {
        const QList<PelmoraPosition> zeilen = positionen();
        for (const PelmoraPosition &eigene : zeilen) {
            if (eigene.isSame(position))
                return position.getStatus() == PelmoraPosition::Angefragt;
        }
        return false;
    }
    return isAllePositionenAngefragt() && hasEinheitlicheAuftragsnummer();
}

// The id alone is not enough, as it is compared within a type: an order with id 7 and an invoice
// with id 7 are two documents. The contents are not compared, so two states of one document count
// as the same.
bool PelmoraBeleg::isSame(const PelmoraBeleg &other) const
{
    return getTyp() == other.getTyp() && m_id == other.m_id;
}
