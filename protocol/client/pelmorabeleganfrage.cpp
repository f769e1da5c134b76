/*
 * Holds document queries in a hash by index and turns them into beleganfrage elements and back.
 * Setters reach a query through anfrage(), which creates a missing one with the defaults; getters
 * work on a copy and create nothing. The index itself is not written: toXml puts the queries out
 * in ascending order and fromXml numbers them anew from 0. Queries under 2 and 5 therefore come
 * back as 0 and 1.
 */
#include "protocol/client/pelmorabeleganfrage.h"

#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tzdates.h"

#include <algorithm>

namespace {

// A flag the element names replaces the default; a missing one keeps it.
void leseFlag(const QDomElement &element, XmlAttribute attribut, bool &flag)
{
    // The default matters most for positionen, which starts as true: only an element that names it
    // can turn it off.
    if (hasXmlAttribut(element, attribut))
        flag = xmlBool(element, attribut);
}

} // namespace

PelmoraBelegAnfrage::~PelmoraBelegAnfrage() = default;

int PelmoraBelegAnfrage::druckausgabeFromString(const QString &key)
{
    // Tries each value against its own key, so druckausgabeToString is the one place that holds
    // the texts. A new kind needs a case there and must lie within the bounds of this loop.
    // "PDFBase64" gives 2; an empty key matches the empty text of 0 in the first pass.
    for (int druckausgabe = KeineDruckausgabe; druckausgabe <= DruckausgabeQt; ++druckausgabe) {
        if (key.compare(druckausgabeToString(druckausgabe), Qt::CaseInsensitive) == 0)
            return druckausgabe;
    }
    return KeineDruckausgabe;
}

QString PelmoraBelegAnfrage::druckausgabeToString(int druckausgabe)
{
    switch (druckausgabe) {
    case DruckausgabePdf: return QStringLiteral("pdf");
    case DruckausgabePdfBase64: return QStringLiteral("pdfbase64");
    case DruckausgabeQt: return QStringLiteral("qt");
    default: return QString();
    }
}

QList<int> PelmoraBelegAnfrage::getIndizes() const
{
    // A QHash returns its keys in no defined order, hence the sort.
    QList<int> indizes = m_anfragen.keys();
    std::sort(indizes.begin(), indizes.end());
    return indizes;
}

void PelmoraBelegAnfrage::addAnfrage(int index, int typ)
{
    // Call this before the setters of the same index, since it throws away what they stored.
    Anfrage neu;
    neu.typ = typ;
    m_anfragen.insert(index, neu);
}

void PelmoraBelegAnfrage::setId(int index, int id)
{
    // A query that comes into being through a setter keeps typ 0; the kind is set by addAnfrage
    // and fromXml alone.
    anfrage(index).id = id;
}

void PelmoraBelegAnfrage::setDruckausgabe(int index, int druckausgabe)
{
    anfrage(index).druckausgabe = druckausgabe;
}

void PelmoraBelegAnfrage::setPositionen(int index, bool positionen)
{
    anfrage(index).positionen = positionen;
}

void PelmoraBelegAnfrage::setBilder(int index, bool bilder)
{
    anfrage(index).bilder = bilder;
}

void PelmoraBelegAnfrage::setNurPelmora(int index, bool nurPelmora)
{
    anfrage(index).nurpelmora = nurPelmora;
}

void PelmoraBelegAnfrage::setNurUpdates(int index, bool nurUpdates)
{
    anfrage(index).nurupdates = nurUpdates;
}

void PelmoraBelegAnfrage::setNurOffeneRechnungen(int index, bool nurOffene)
{
    anfrage(index).nuroffenerechnungen = nurOffene;
}

void PelmoraBelegAnfrage::setVerrechnet(int index, bool verrechnet)
{
    Anfrage &eintrag = anfrage(index);
    // The second flag makes three states out of two: no filter, invoiced, not invoiced. Without it
    // a wanted false could not be told from a filter that was never set.
    eintrag.verrechnet = verrechnet;
    eintrag.verrechnetGesetzt = true;
}

void PelmoraBelegAnfrage::setVon(int index, const Datum &von)
{
    anfrage(index).von = von;
}

void PelmoraBelegAnfrage::setVon(int index, const QDate &von)
{
    // As this is the start of the day, toXml writes the date without a time.
    anfrage(index).von = Datum(von);
}

void PelmoraBelegAnfrage::setBis(int index, const QDate &bis)
{
    // An invalid date removes the limit, as toXml then leaves the attribute out.
    anfrage(index).bis = bis;
}

void PelmoraBelegAnfrage::setStatus(int index, const QSet<int> &status)
{
    anfrage(index).status = status;
}

bool PelmoraBelegAnfrage::getVerrechnet(int index, bool &gesetzt) const
{
    // A missing index yields the default query and so reads like an unset filter; gesetzt is
    // assigned in either case.
    const Anfrage eintrag = getAnfrage(index);
    gesetzt = eintrag.verrechnetGesetzt;
    return gesetzt && eintrag.verrechnet;
}

QDomElement PelmoraBelegAnfrage::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    Q_UNUSED(client)
    Q_UNUSED(version)
    QDomElement root = createXmlElement(document, XmlElement::Beleganfragen);
    // The order of the queries means nothing to the server; ascending keeps
    // equal contents equal on the wire.
    const QList<int> indizes = getIndizes();
    for (int index : indizes) {
        // In a const method operator[] of QHash returns a copy, which this reference keeps alive
        // for the pass; no query is created.
        const Anfrage &anfrage = m_anfragen[index];
        QDomElement element = createXmlElement(document, XmlElement::Beleganfrage);
        setXmlAttribut(element, XmlAttribute::Typ, PelmoraBeleg::typToKey(anfrage.typ));
        setXmlAttributWennPositiv(element, XmlAttribute::Id, anfrage.id);
        setXmlAttributWennNichtLeer(element, XmlAttribute::Zugriffscode, anfrage.zugriffscode);
        if (anfrage.druckausgabe != KeineDruckausgabe)
            setXmlAttribut(element, XmlAttribute::Druckausgabe, druckausgabeToString(anfrage.druckausgabe));
        setXmlFlag(element, XmlAttribute::Positionen, anfrage.positionen);
        setXmlFlag(element, XmlAttribute::Belegverlauf, anfrage.belegverlauf);
        setXmlFlag(element, XmlAttribute::Bilder, anfrage.bilder);
        setXmlFlag(element, XmlAttribute::Nurpelmora, anfrage.nurpelmora);
        setXmlFlag(element, XmlAttribute::Nurupdates, anfrage.nurupdates);
        setXmlFlag(element, XmlAttribute::Geloescht, anfrage.geloescht);
        setXmlFlag(element, XmlAttribute::Nuroffenerechnungen, anfrage.nuroffenerechnungen);
        if (anfrage.verrechnetGesetzt)
            setXmlFlag(element, XmlAttribute::Verrechnet, anfrage.verrechnet);
        if (anfrage.von.isValid()) {
            // Midnight is taken as a whole day and written as the date alone; a start at 14:30
            // keeps its time as 14:30:00.
            const bool nurTag = anfrage.von.getTime().isMitternacht();
            setXmlAttribut(element, XmlAttribute::Von,
                           anfrage.von.toString(nurTag ? QStringLiteral("yyyy-MM-dd")
                                                       : QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        }
        if (anfrage.bis.isValid())
            setXmlAttribut(element, XmlAttribute::Bis, Tz::dateToIsoString(anfrage.bis));
        setXmlAttributWennNichtLeer(element, XmlAttribute::Bestellnummer, anfrage.bestellnummer);
        if (!anfrage.status.isEmpty()) {
            // A QSet has no fixed order either, so the states are sorted by number to give equal
            // sets the same text. The plus sign separates the keys and is where fromXml splits
            // them.
            QList<int> status = anfrage.status.values();
            std::sort(status.begin(), status.end());
            QStringList keys;
            for (int wert : status)
                keys << PelmoraPosition::statusToKey(wert);
            setXmlAttribut(element, XmlAttribute::Status, keys.join(QLatin1Char('+')));
        }
        root.appendChild(element);
    }
    return root;
}

bool PelmoraBelegAnfrage::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(version)
    m_anfragen.clear();
    // A content that is read into again must not keep the error text of the earlier reading.
    setFehler(QString());

    // elementsByTagName finds descendants but not the element itself, so a single beleganfrage
    // handed in as the root is added by hand. A root with no query in or under it leaves the
    // content empty, which is still a success.
    QList<QDomElement> elemente;
    if (isXmlElement(element, XmlElement::Beleganfrage))
        elemente << element;
    const QDomNodeList darunter = element.elementsByTagName(elementName(XmlElement::Beleganfrage));
    for (int i = 0; i < darunter.size(); ++i)
        elemente << darunter.at(i).toElement();

    for (int index = 0; index < elemente.size(); ++index) {
        const QDomElement &quelle = elemente.at(index);
        Anfrage neu;
        neu.typ = PelmoraBeleg::typFromKey(xmlAttribut(quelle, XmlAttribute::Typ));
        if (hasXmlAttribut(quelle, XmlAttribute::Id))
            neu.id = xmlInt(quelle, XmlAttribute::Id);
        if (hasXmlAttribut(quelle, XmlAttribute::Zugriffscode))
            neu.zugriffscode = xmlAttribut(quelle, XmlAttribute::Zugriffscode);
        // Read before the pdf flag, because that flag wins: "qt" together with a true pdf ends as
        // DruckausgabePdfBase64, while a false pdf leaves "qt" in place. toXml writes the result
        // as druckausgabe, not as the flag.
        neu.druckausgabe = druckausgabeFromString(xmlAttribut(quelle, XmlAttribute::Druckausgabe));
        // The plain flag "pdf" asks for the PDF as Base64 text.
        if (hasXmlAttribut(quelle, XmlAttribute::Pdf) && xmlBool(quelle, XmlAttribute::Pdf))
            neu.druckausgabe = DruckausgabePdfBase64;
        leseFlag(quelle, XmlAttribute::Positionen, neu.positionen);
        leseFlag(quelle, XmlAttribute::Belegverlauf, neu.belegverlauf);
        leseFlag(quelle, XmlAttribute::Bilder, neu.bilder);
        leseFlag(quelle, XmlAttribute::Nurpelmora, neu.nurpelmora);
        leseFlag(quelle, XmlAttribute::Nurupdates, neu.nurupdates);
        leseFlag(quelle, XmlAttribute::Geloescht, neu.geloescht);
        leseFlag(quelle, XmlAttribute::Nuroffenerechnungen, neu.nuroffenerechnungen);
        // The presence of the attribute sets the filter, whatever its value, so an explicit false
        // is kept as a filter of its own.
        if (hasXmlAttribut(quelle, XmlAttribute::Verrechnet)) {
            neu.verrechnet = xmlBool(quelle, XmlAttribute::Verrechnet);
            neu.verrechnetGesetzt = true;
        }
        // Only this value takes the time difference into account, as bis is a plain day without a
        // clock time. Text that gives no valid date is passed over, and the query is kept without
        // that limit.
        if (hasXmlAttribut(quelle, XmlAttribute::Von)) {
            const Datum von = datumFromXml(xmlAttribut(quelle, XmlAttribute::Von), zeitDifferenz);
            if (von.isValid())
                neu.von = von;
        }
        if (hasXmlAttribut(quelle, XmlAttribute::Bis)) {
            const QDate bis = Tz::stringToDate(xmlAttribut(quelle, XmlAttribute::Bis));
            if (bis.isValid())
                neu.bis = bis;
        }
        if (hasXmlAttribut(quelle, XmlAttribute::Bestellnummer))
            neu.bestellnummer = xmlAttribut(quelle, XmlAttribute::Bestellnummer).trimmed();
        // SkipEmptyParts drops only parts without any character, so blanks need the second test
        // after trimming: "a+ +b" gives two keys. Repeated keys fall together in the set.
        const QStringList teile = xmlAttribut(quelle, XmlAttribute::Status).split(QLatin1Char('+'), Qt::SkipEmptyParts);
        for (const QString &teil : teile) {
            const QString key = teil.trimmed();
            if (!key.isEmpty())
                neu.status.insert(PelmoraPosition::statusFromKey(key));
        }
        // The position in the document becomes the index, so the queries read are numbered without
        // gaps.
        m_anfragen.insert(index, neu);
    }
    return true;
}
