#include "protocol/client/pelmoraartikelliste.h"

#include "protocol/model/xmlcodecs.h"

namespace {

bool hatArtikel(const PelmoraArtikelWrapper &artikel)
{
    return artikel.getReferenceCounter() > 0 && artikel.isNotNull();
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

void PelmoraArtikelListe::addArtikel(int index, const PelmoraArtikelWrapper &artikel)
{
    if (hatArtikel(artikel))
        m_artikel[index].append(artikel);
}

QDomElement PelmoraArtikelListe::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    QDomElement root = createXmlElement(document, XmlElement::Artikelliste);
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
        // The list takes the new article over; the handle deletes it with the last copy.
        PelmoraArtikelWrapper artikel(new PelmoraArtikel(liste.at(i).toElement()));
        artikel->setArtikelListe(this);
        m_artikel[artikel->getAnfrageId()].append(artikel);
    }
    return true;
}
