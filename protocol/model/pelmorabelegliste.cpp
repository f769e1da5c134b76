/*
 * Turns a list element of business documents into objects of the matching kinds, writes them back
 * as XML and hands out copies by kind. The list can come as a DOM element or straight from a
 * QXmlStreamReader; the stream path keeps one document's nodes at a time and converts its lines
 * singly. Both paths end in nimmAuf, which makes, fills and compares a document before it joins
 * m_belege. The order in m_belege is the order of arrival, and of two documents that isSame holds
 * equal the first one stays.
 */
#include "protocol/model/pelmorabelegliste.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QXmlStreamReader>
#include <memory>

namespace {

// A new, empty document of the kind the key names, in the order the server's
// keys are tried; null for an unknown key.
std::unique_ptr<PelmoraBeleg> neuerBeleg(const QString &typ)
{
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Auftrag))
        return std::make_unique<PelmoraAuftrag>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Angebot))
        return std::make_unique<PelmoraAngebot>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Lieferschein))
        return std::make_unique<PelmoraLieferschein>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Packschein))
        return std::make_unique<PelmoraPackschein>();
    if (typ == PelmoraBeleg::typToKey(PelmoraBeleg::Rechnung))
        return std::make_unique<PelmoraRechnung>();
    return nullptr;
}

// A document's element as a reader passes it: its attributes and every
// child but its lines in a document of its own, its lines read one at a time,
// each as a small document whose memory the next one takes. A line that does
// not read stays in its place among the children, where the document's own
// reading meets it as it would in the whole element; the lines after it are
// kept there too. Documents inside it, which a search of the whole list would
// find after it, are kept in the order they come.
struct GelesenerBeleg
{
    QDomDocument dokument;
    QDomElement element;
    // Lines already converted and therefore absent from element; whoever builds the document from
    // element has to add these afterwards.
    QList<PelmoraPosition> positionen;
    QList<QDomElement> innere;

    // Expects the reader on the document's start tag. Each child is consumed whole, so the first
    // end tag this loop itself meets is the document's own and ends the reading.
    void lese(QXmlStreamReader &reader, int zeitDifferenz, const TzVersion &version)
    {
        element = Tz::readXmlElementStart(reader, dokument);
        dokument.appendChild(element);
        const QString positionName = elementName(XmlElement::Position);
        const QString belegName = elementName(XmlElement::Beleg);
        // True until a line fails to read. From then on lines go into element like any other
        // child.
        bool einzeln = true;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::EndElement || token == QXmlStreamReader::Invalid)
                return;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (!einzeln || reader.qualifiedName() != positionName) {
                const QDomElement kind = Tz::readXmlElement(reader, dokument);
                element.appendChild(kind);
                sammleInnere(kind, belegName, false);
                continue;
            }
            // Declared inside the loop so that one line's nodes are released before the next line
            // is read.
            QDomDocument eigenes;
            const QDomElement kind = Tz::readXmlElement(reader, eigenes);
            PelmoraPosition position;
            if (position.fromXml(kind, zeitDifferenz, version)) {
                positionen.append(position);
                // The nodes of this line go away with eigenes, so documents found inside it are
                // copied into dokument.
                sammleInnere(kind, belegName, true);
            } else {
                einzeln = false;
                // The failed line is copied into dokument first and searched there, so what innere
                // receives belongs to the kept tree and needs no second copy.
                const QDomElement kopie = dokument.importNode(kind, true).toElement();
                element.appendChild(kopie);
                sammleInnere(kopie, belegName, false);
            }
        }
    }

    // The documents inside a child, copied into this document when the child
    // is not kept.
    void sammleInnere(const QDomElement &kind, const QString &belegName, bool kopieren)
    {
        QList<QDomElement> gefunden;
        if (kind.tagName() == belegName)
            gefunden << kind;
        // elementsByTagName finds descendants at any depth but not the element itself, hence the
        // separate test of the child's own name. If a child holds document B and B holds C, one
        // call yields B, then C; nothing has to search B again.
        const QDomNodeList darunter = kind.elementsByTagName(belegName);
        for (int i = 0; i < darunter.size(); ++i)
            gefunden << darunter.at(i).toElement();
        for (const QDomElement &beleg : qAsConst(gefunden))
            innere << (kopieren ? dokument.importNode(beleg, true).toElement() : beleg);
    }
};

// The cast is unchecked and rests on getTyp() alone, so Art and typ must name the same kind in
// every call. The copies keep the order of the list.
template <typename Art>
QList<Art> kopienVomTyp(const QList<PelmoraBelegWrapper> &belege, PelmoraBeleg::Typ typ)
{
    QList<Art> kopien;
    for (const PelmoraBelegWrapper &wrapper : belege) {
        const PelmoraBeleg *beleg = wrapper.data();
        if (beleg && beleg->getTyp() == typ)
            kopien.append(*static_cast<const Art *>(beleg));
    }
    return kopien;
}

} // namespace

PelmoraBelegListe::~PelmoraBelegListe() = default;

// Compares with every held document until one matches. Taking in four different documents
// therefore costs 0 + 1 + 2 + 3 = 6 comparisons, and the cost grows with the square of the list's
// length.
bool PelmoraBelegListe::enthaelt(const PelmoraBeleg &beleg) const
{
    for (const PelmoraBelegWrapper &wrapper : m_belege) {
        const PelmoraBeleg *vorhanden = wrapper.data();
        if (vorhanden && vorhanden->isSame(beleg))
            return true;
    }
    return false;
}

// One unreadable document does not stop the others: those that read are kept even when the result
// is false, and the messages are joined into one error text. Documents already in the list stay,
// as nothing is cleared first.
bool PelmoraBelegListe::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    if (element.isNull() || element.tagName().toLower() != elementName(XmlElement::Belegliste))
        return false;

    QStringList fehler;
    const QDomNodeList belege = element.elementsByTagName(elementName(XmlElement::Beleg));
    for (int i = 0; i < belege.size(); ++i)
        nimmAuf(belege.at(i).toElement(), zeitDifferenz, version, {}, fehler);
    if (!fehler.isEmpty()) {
        setFehler(fehler.join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

// The reader must stand on the list's start tag; on any other token it is not moved. A different
// element is skipped whole, so the caller can go on behind it.
bool PelmoraBelegListe::fromXml(QXmlStreamReader &reader, int zeitDifferenz, const TzVersion &version)
{
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return false;
    if (reader.qualifiedName().toString().toLower() != elementName(XmlElement::Belegliste)) {
        reader.skipCurrentElement();
        return false;
    }
    QStringList fehler;
    const QString belegName = elementName(XmlElement::Beleg);
    // tiefe counts the open elements, the list itself being 1. A document inside a wrapping
    // element is met at depth 2 and consumed by lese, which leaves tiefe at 2; the wrapper's end
    // tag makes it 1 and the list's end tag 0, which ends the loop.
    for (int tiefe = 1; tiefe > 0 && !reader.atEnd();) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --tiefe;
        } else if (token == QXmlStreamReader::StartElement) {
            if (reader.qualifiedName() == belegName) {
                GelesenerBeleg gelesen;
                gelesen.lese(reader, zeitDifferenz, version);
                nimmAuf(gelesen.element, zeitDifferenz, version, gelesen.positionen, fehler);
                // Inner documents follow their outer one, as in a search of the whole tree. Their
                // lines are still inside their elements, so none are passed along.
                for (const QDomElement &innerer : qAsConst(gelesen.innere))
                    nimmAuf(innerer, zeitDifferenz, version, {}, fehler);
            } else {
                ++tiefe;
            }
        }
    }
    if (!fehler.isEmpty()) {
        setFehler(fehler.join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

// An unknown kind or a duplicate is dropped without an error; only a document that fails to read
// adds to fehler. positionen is empty when the lines are still in the element.
void PelmoraBelegListe::nimmAuf(const QDomElement &belegElement, int zeitDifferenz, const TzVersion &version,
                                const QList<PelmoraPosition> &positionen, QStringList &fehler)
{
    std::unique_ptr<PelmoraBeleg> beleg = neuerBeleg(xmlAttribut(belegElement, XmlAttribute::Typ));
    if (!beleg)
        return;
    // A half-read document would show an order without its lines or
    // addresses as if it were complete; it is left out and reported.
    if (!beleg->fromXml(belegElement, zeitDifferenz, version)) {
        const QString text = QCoreApplication::translate("PelmoraBelegListe",
                                                         "Der Beleg %1 (%2 %3) konnte nicht gelesen werden.")
                                 .arg(xmlAttribut(belegElement, XmlAttribute::Belegnummer),
                                      xmlAttribut(belegElement, XmlAttribute::Typ),
                                      xmlAttribut(belegElement, XmlAttribute::Id));
        Tz::logWarning(text, beleg->getFehler());
        fehler << (beleg->getFehler().isEmpty() ? text : text + QLatin1Char(' ') + beleg->getFehler());
        return;
    }
    // The separately read lines go in before the comparison, so isSame gets the complete document
    // whichever reader brought it.
    for (const PelmoraPosition &position : positionen)
        beleg->addPosition(position);
    if (enthaelt(*beleg))
        return;
    // After release() the unique_ptr no longer deletes the document; on the earlier returns it
    // still does.
    m_belege.append(PelmoraBelegWrapper(beleg.release()));
}

// Writes in list order; an empty list gives an element without children.
QDomElement PelmoraBelegListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement element = createXmlElement(document, XmlElement::Belegliste);
    for (const PelmoraBelegWrapper &wrapper : m_belege) {
        if (const PelmoraBeleg *beleg = wrapper.data())
            element.appendChild(beleg->toXml(document, client, version));
    }
    return element;
}

// This and the four getters below build new copies on each call, so changing a result leaves the
// list as it is.
QList<PelmoraAuftrag> PelmoraBelegListe::getAuftraege() const
{
    return kopienVomTyp<PelmoraAuftrag>(m_belege, PelmoraBeleg::Auftrag);
}

QList<PelmoraAngebot> PelmoraBelegListe::getAngebote() const
{
    return kopienVomTyp<PelmoraAngebot>(m_belege, PelmoraBeleg::Angebot);
}

QList<PelmoraPackschein> PelmoraBelegListe::getPackscheine() const
{
    return kopienVomTyp<PelmoraPackschein>(m_belege, PelmoraBeleg::Packschein);
}

QList<PelmoraLieferschein> PelmoraBelegListe::getLieferscheine() const
{
    return kopienVomTyp<PelmoraLieferschein>(m_belege, PelmoraBeleg::Lieferschein);
}

QList<PelmoraRechnung> PelmoraBelegListe::getRechnungen() const
{
    return kopienVomTyp<PelmoraRechnung>(m_belege, PelmoraBeleg::Rechnung);
}

// Stores a copy of its own. An order that isSame matches to a held document is ignored and does
// not replace it.
void PelmoraBelegListe::addAuftrag(const PelmoraAuftrag &auftrag)
{
    if (enthaelt(auftrag))
        return;
    m_belege.append(PelmoraBelegWrapper(new PelmoraAuftrag(auftrag)));
}
