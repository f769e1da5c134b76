#include "protocol/client/pelmoraartikelliste.h"

#include "protocol/model/xmlcodecs.h"

namespace {

bool hatArtikel(const PelmoraArtikelWrapper &artikel)
{
    return artikel.getReferenceCounter() > 0 && artikel.isNotNull();
}

// The hot spots of a picture are "artikel" elements too; they name articles
// of the picture, not answers.
bool isHotSpot(const QDomElement &element, const QDomElement &root)
{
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
    if (this != &other) {
        loeseArtikel();
        PelmoraContent::operator=(other);
        m_artikel = other.m_artikel;
        m_grafiken = other.m_grafiken;
    }
    return *this;
}

void PelmoraArtikelListe::loeseArtikel()
{
    for (const QList<PelmoraArtikelWrapper> &liste : qAsConst(m_artikel)) {
        for (const PelmoraArtikelWrapper &artikel : liste) {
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
    int anzahl = 0;
    for (const QList<PelmoraArtikelWrapper> &liste : m_artikel)
        anzahl += liste.size();
    return anzahl;
}

QList<PelmoraArtikelGrafik> PelmoraArtikelListe::getAlleGrafiken() const
{
    QList<PelmoraArtikelGrafik> alle;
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
    const QDomNodeList liste = element.elementsByTagName(elementName(XmlElement::Artikel));
    for (int i = 0; i < liste.size(); ++i) {
        if (isHotSpot(liste.at(i).toElement(), element))
            continue;
        // The list takes the new article over; the handle deletes it with the last copy.
        PelmoraArtikelWrapper artikel(new PelmoraArtikel(liste.at(i).toElement()));
        artikel->setArtikelListe(this);
        m_artikel[artikel->getAnfrageId()].append(artikel);
    }
    return true;
}
