/*
 * Keeps the articles of a reply in a map from query index to shared handles, with the pictures in
 * a second map of the same keys. Both readers, one over a document and one over a stream, end in
 * legeAb, which wraps the new article in a handle, notes the first figure error and files the
 * article by its own query id. There the article also gets a pointer back to this list, while
 * addArtikel sets none. The destructor and the assignment clear these pointers before the list
 * lets go of its articles.
 */
#include "protocol/client/pelmoraartikelliste.h"

#include "protocol/model/xmlcodecs.h"
#include "protocol/model/xmlstromelement.h"

#include <QXmlStreamReader>

namespace {

// The loops of this class dereference each filed handle without a test, so addArtikel uses this as
// its gate.
bool hatArtikel(const PelmoraArtikelWrapper &artikel)
{
    return artikel.getReferenceCounter() > 0 && artikel.isNotNull();
}

// The hot spots of a picture are "artikel" elements too; they name articles
// of the picture, not answers.
bool isHotSpot(const QDomElement &element, const QDomElement &root)
{
    // The walk ends at the list's own root, so only a picture between the two counts. An artikel
    // inside an artikelgrafik is a hot spot; an artikel inside another artikel is not.
    for (QDomNode knoten = element.parentNode(); !knoten.isNull() && knoten != root; knoten = knoten.parentNode()) {
        if (isXmlElement(knoten.toElement(), XmlElement::Artikelgrafik))
            return true;
    }
    return false;
}

} // namespace

PelmoraArtikelListe::~PelmoraArtikelListe()
{
    loeseArtikel();
}

PelmoraArtikelListe &PelmoraArtikelListe::operator=(const PelmoraArtikelListe &other)
{
    // Without this test a self-assignment would cut the list's articles off from it although they
    // stay filed here.
    if (this != &other) {
        // Has to run before m_artikel is replaced, as the old articles cannot be reached through
        // this list afterwards.
        loeseArtikel();
        PelmoraContent::operator=(other);
        m_artikel = other.m_artikel;
        m_grafiken = other.m_grafiken;
        m_zahlenFehlerArtikel = other.m_zahlenFehlerArtikel;
        m_zahlenFehler = other.m_zahlenFehler;
    }
    return *this;
}

void PelmoraArtikelListe::loeseArtikel()
{
    // qAsConst keeps the loop from detaching a map that is still shared with a copy of the list.
    for (const QList<PelmoraArtikelWrapper> &liste : qAsConst(m_artikel)) {
        for (const PelmoraArtikelWrapper &artikel : liste) {
            // A copied list holds articles that point at the list that read them, so only pointers
            // to this list are cleared. Otherwise the end of a copy would cut off the original's
            // articles.
            if (artikel->getArtikelListe() == this)
                artikel->setArtikelListe(nullptr);
        }
    }
}

QList<PelmoraArtikelWrapper> PelmoraArtikelListe::getAlleArtikel() const
{
    QList<PelmoraArtikelWrapper> alle;
    for (const QList<PelmoraArtikelWrapper> &liste : m_artikel)
        alle += liste;
    return alle;
}

int PelmoraArtikelListe::getAnzahl() const
{
    // An article filed under two indices counts twice.
    int anzahl = 0;
    for (const QList<PelmoraArtikelWrapper> &liste : m_artikel)
        anzahl += liste.size();
    return anzahl;
}

QList<PelmoraArtikelGrafik> PelmoraArtikelListe::getAlleGrafiken() const
{
    QList<PelmoraArtikelGrafik> alle;
    // The article map decides which indices count. With pictures under 1 and 4 and articles under
    // 1 and 2, only the pictures of 1 are returned; value() gives an empty list for 2.
    for (auto it = m_artikel.cbegin(); it != m_artikel.cend(); ++it)
        alle += m_grafiken.value(it.key());
    return alle;
}

void PelmoraArtikelListe::addGrafik(int index, const PelmoraArtikelGrafik &grafik)
{
    m_grafiken[index].append(grafik);
}

void PelmoraArtikelListe::addArtikel(int index, const PelmoraArtikelWrapper &artikel)
{
    // The test comes before operator[], which would create an empty entry and make the index look
    // as if it had articles to getIndizes and getAlleGrafiken.
    if (hatArtikel(artikel))
        m_artikel[index].append(artikel);
}

QDomElement PelmoraArtikelListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement root = createXmlElement(document, XmlElement::Artikelliste);
    // Pictures without articles under their index stay out.
    const QList<PelmoraArtikelGrafik> grafiken = getAlleGrafiken();
    for (const PelmoraArtikelGrafik &grafik : grafiken) {
        // A picture writes nothing for peers that do not show it.
        const QDomElement element = grafik.toXml(document, client, version);
        if (!element.isNull())
            root.appendChild(element);
    }
    for (const QList<PelmoraArtikelWrapper> &liste : m_artikel) {
        for (const PelmoraArtikelWrapper &artikel : liste)
            root.appendChild(artikel->toXml(document, client, version));
    }
    return root;
}

bool PelmoraArtikelListe::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    Q_UNUSED(zeitDifferenz)
    Q_UNUSED(version)
    if (!isXmlElement(element, XmlElement::Artikelliste))
        return false;
    // The search covers the whole subtree, so articles nested in articles are found too, each
    // behind the one that holds it.
    const QDomNodeList liste = element.elementsByTagName(elementName(XmlElement::Artikel));
    for (int i = 0; i < liste.size(); ++i) {
        const QDomElement artikel = liste.at(i).toElement();
        if (!isHotSpot(artikel, element))
            legeAb(new PelmoraArtikel(artikel));
    }
    return true;
}

bool PelmoraArtikelListe::fromXml(QXmlStreamReader &reader)
{
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return false;
    if (reader.qualifiedName() != elementName(XmlElement::Artikelliste)) {
        // Skips the foreign element whole, so that the caller goes on behind its end tag.
        reader.skipCurrentElement();
        return false;
    }
    const QString artikelName = elementName(XmlElement::Artikel);
    const QString grafikName = elementName(XmlElement::Artikelgrafik);
    XmlStromBaum baum;
    // tiefe counts the open elements, starting with the list itself. A picture or an article is
    // consumed together with its end tag and leaves the count alone; other elements add one until
    // they close. For a wrapper around one article it runs 1, 2, 1, 0. atEnd() also ends the loop
    // on a malformed or cut-off stream, with the articles filed so far.
    for (int tiefe = 1; tiefe > 0 && !reader.atEnd();) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --tiefe;
        } else if (token == QXmlStreamReader::StartElement) {
            if (reader.qualifiedName() == grafikName) {
                reader.skipCurrentElement();
            } else if (reader.qualifiedName() == artikelName) {
                // The article with what it holds, read without a document;
                // the next article reuses the storage.
                baum.lese(reader);
                leseArtikel(baum);
            } else {
                ++tiefe;
            }
        }
    }
    return true;
}

void PelmoraArtikelListe::legeAb(PelmoraArtikel *neu)
{
    // The list takes the new article over; the handle deletes it with the last copy.
    PelmoraArtikelWrapper artikel(neu);
    // The error text, not the article number, tells whether an error is already held, so later
    // faulty articles do not replace the first.
    if (m_zahlenFehler.isEmpty() && !artikel->getZahlenFehler().isEmpty()) {
        m_zahlenFehlerArtikel = artikel->getArtikelnummer();
        m_zahlenFehler = artikel->getZahlenFehler();
    }
    artikel->setArtikelListe(this);
    m_artikel[artikel->getAnfrageId()].append(artikel);
}

void PelmoraArtikelListe::leseArtikel(const XmlStromBaum &baum)
{
    // Element 0 is the article itself, so the loop starts at 1. A picture is jumped over with its
    // content, but a nested article is only stepped past, so that articles inside it are found as
    // well. With a picture at 1, its hot spot at 2 and an article at 3, elements 0 and 3 are
    // filed.
    legeAb(new PelmoraArtikel(baum.wurzel()));
    for (int i = 1; i < baum.anzahl();) {
        const XmlStromElement element = baum.element(i);
        if (isXmlElement(element, XmlElement::Artikelgrafik)) {
            i = baum.hinter(i);
            continue;
        }
        if (isXmlElement(element, XmlElement::Artikel))
            legeAb(new PelmoraArtikel(element));
        ++i;
    }
}
