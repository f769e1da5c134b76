/*
 * Reads one element of an XML stream with all its descendants into flat arrays and offers them
 * through light handles that are used much like QDom elements. XmlStromBaum holds the nodes in
 * document order, their known attributes and one string with all values; an XmlStromElement is
 * just a pointer to the tree and a node index, so it must not be used after the tree is gone or
 * has read again. Names are stored as vocabulary numbers, which makes comparisons integer tests.
 * Attribute look-ups go through a table filled for one node at a time, and even const calls
 * rewrite it, so a tree belongs to one thread at a time.
 */
#include "protocol/model/xmlstromelement.h"

#include "protocol/model/xmlcodecs.h"

#include <QHash>
#include <QXmlStreamReader>

#include <array>
#include <vector>

namespace {

// The protocol's names and their vocabulary entries; a name listed twice
// stands for its first entry.
struct StromVokabular
{
    // Owns the names. The views used as keys in the two hashes point into these strings, so they
    // must not change once the hashes are filled.
    std::vector<QString> namen;
    QHash<QStringView, int> attribute;
    QHash<QStringView, int> elemente;
    // For each enum value, the number under which its name is stored. If entries 3 and 9 shared a
    // name, both would map to 3, and asking for either would find it.
    std::vector<int> attributEintrag;
    std::vector<int> elementEintrag;
};

const StromVokabular &stromVokabular()
{
    // Built once on first use, which the language guards against concurrent threads, and only read
    // afterwards.
    static const StromVokabular vokabular = [] {
        StromVokabular v;
        v.namen.reserve(size_t(XmlAttributeAnzahl + XmlElementAnzahl));
        for (int i = 0; i < XmlAttributeAnzahl; ++i)
            v.namen.push_back(attributeName(XmlAttribute(i)));
        for (int i = 0; i < XmlElementAnzahl; ++i)
            v.namen.push_back(elementName(XmlElement(i)));
        for (int i = 0; i < XmlAttributeAnzahl; ++i) {
            const QStringView name(v.namen.at(size_t(i)));
            // A name not seen before falls back to its own number i; a repeated one gets the
            // number of its first entry.
            v.attributEintrag.push_back(v.attribute.value(name, i));
            if (!v.attribute.contains(name))
                v.attribute.insert(name, i);
        }
        for (int i = 0; i < XmlElementAnzahl; ++i) {
            // The element names follow the attribute names in namen, hence the offset.
            const QStringView name(v.namen.at(size_t(XmlAttributeAnzahl + i)));
            v.elementEintrag.push_back(v.elemente.value(name, i));
            if (!v.elemente.contains(name))
                v.elemente.insert(name, i);
        }
        return v;
    }();
    return vokabular;
}

int attributEintrag(XmlAttribute attribut)
{
    const int index = int(attribut);
    if (index < 0 || index >= XmlAttributeAnzahl)
        return -2;
    return stromVokabular().attributEintrag[size_t(index)];
}

int elementEintrag(XmlElement element)
{
    const int index = int(element);
    // -2 rather than -1, because nodes with an unknown tag carry -1 and would otherwise match an
    // entry out of range.
    if (index < 0 || index >= XmlElementAnzahl)
        return -2;
    return stromVokabular().elementEintrag[size_t(index)];
}

} // namespace

// The reader must stand on a start tag; on true it stands on the matching end tag, so the caller
// can go on from there. Text between tags is not kept. After false the tree is empty or holds what
// was read up to the break.
bool XmlStromBaum::lese(QXmlStreamReader &reader)
{
    // Has to come before the clearing, as it looks up the old node's attributes to reset their
    // places in the table.
    verzeichne(-1);
    m_knoten.clear();
    m_attribute.clear();
    m_texte.resize(0);
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return false;
    const StromVokabular &vokabular = stromVokabular();
    int offen = -1;
    for (QXmlStreamReader::TokenType token = reader.tokenType();; token = reader.readNext()) {
        if (token == QXmlStreamReader::StartElement) {
            Knoten knoten;
            // An unknown element is kept as -1 so that its children stay reachable, whereas
            // unknown attributes are dropped below.
            knoten.name = vokabular.elemente.value(reader.qualifiedName(), -1);
            knoten.eltern = offen;
            knoten.ersterAttribut = int(m_attribute.size());
            const QXmlStreamAttributes attribute = reader.attributes();
            for (const QXmlStreamAttribute &attribut : attribute) {
                const int name = vokabular.attribute.value(attribut.qualifiedName(), -1);
                if (name < 0)
                    continue;
                const QStringRef wert = attribut.value();
                // The value's start is the length of m_texte before the append. Offsets are
                // stored, not pointers, since the string may move as it grows.
                m_attribute.push_back({name, m_texte.size(), wert.size()});
                m_texte.append(wert);
            }
            knoten.attributAnzahl = int(m_attribute.size()) - knoten.ersterAttribut;
            offen = int(m_knoten.size());
            m_knoten.push_back(knoten);
        } else if (token == QXmlStreamReader::EndElement) {
            Knoten &knoten = m_knoten[size_t(offen)];
            // One past the last descendant. For <a><b/><c/></a> the nodes are a=0, b=1, c=2, and
            // ende becomes 2 for b, 3 for c and 3 for a.
            knoten.ende = int(m_knoten.size());
            offen = knoten.eltern;
            if (offen < 0)
                return true;
        } else if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument) {
            // Broken off: what was read stays, closed where it stopped.
            for (; offen >= 0; offen = m_knoten[size_t(offen)].eltern)
                m_knoten[size_t(offen)].ende = int(m_knoten.size());
            return false;
        }
    }
}

XmlStromElement XmlStromBaum::wurzel() const
{
    return m_knoten.empty() ? XmlStromElement() : XmlStromElement(this, 0);
}

XmlStromElement XmlStromBaum::element(int position) const
{
    if (position < 0 || position >= anzahl())
        return XmlStromElement();
    return XmlStromElement(this, position);
}

// Makes the table describe the given node, or none for -1. A place holds the attribute's index
// plus 1, so that 0 can mean absent. Repeated look-ups on the same node return at once.
void XmlStromBaum::verzeichne(int position) const
{
    if (position == m_verzeichnet)
        return;
    if (m_verzeichnis.empty())
        m_verzeichnis.assign(size_t(XmlAttributeAnzahl), 0);
    // Only the places the previous node used are reset, which costs less than clearing the whole
    // table for each node.
    if (m_verzeichnet >= 0) {
        const Knoten &alt = m_knoten[size_t(m_verzeichnet)];
        for (int i = alt.ersterAttribut; i < alt.ersterAttribut + alt.attributAnzahl; ++i)
            m_verzeichnis[size_t(m_attribute[size_t(i)].name)] = 0;
    }
    m_verzeichnet = position;
    if (position < 0)
        return;
    const Knoten &knoten = m_knoten[size_t(position)];
    // Backwards, so that of a name given twice the first counts, as in a walk.
    for (int i = knoten.ersterAttribut + knoten.attributAnzahl - 1; i >= knoten.ersterAttribut; --i)
        m_verzeichnis[size_t(m_attribute[size_t(i)].name)] = i + 1;
}

// The pointer leads into m_attribute and is valid until the tree reads again.
const XmlStromBaum::Attribut *XmlStromBaum::finde(int position, XmlAttribute attribut) const
{
    const int name = attributEintrag(attribut);
    if (name < 0)
        return nullptr;
    verzeichne(position);
    const int index = m_verzeichnis[size_t(name)];
    return index > 0 ? &m_attribute[size_t(index - 1)] : nullptr;
}

XmlStromElement XmlStromElement::firstChildElement() const
{
    if (!m_baum)
        return XmlStromElement();
    // In document order a first child directly follows its parent. A node without children has
    // ende equal to its own index plus 1, so the test fails.
    const int kind = m_index + 1;
    return kind < m_baum->m_knoten[size_t(m_index)].ende ? XmlStromElement(m_baum, kind) : XmlStromElement();
}

XmlStromElement XmlStromElement::nextSiblingElement() const
{
    if (!m_baum)
        return XmlStromElement();
    const XmlStromBaum::Knoten &knoten = m_baum->m_knoten[size_t(m_index)];
    if (knoten.eltern < 0)
        return XmlStromElement();
    // The node after this subtree is the next sibling as long as it lies within the parent. In the
    // example in lese, b ends at 2, which is c; c ends at 3, which is also the end of a, so none
    // follows.
    const int naechstes = knoten.ende;
    return naechstes < m_baum->m_knoten[size_t(knoten.eltern)].ende ? XmlStromElement(m_baum, naechstes)
                                                                    : XmlStromElement();
}

QList<XmlStromElement> XmlStromElement::elementsByTagName(XmlElement name) const
{
    QList<XmlStromElement> elemente;
    if (!m_baum)
        return elemente;
    const int eintrag = elementEintrag(name);
    const int ende = m_baum->m_knoten[size_t(m_index)].ende;
    // The descendants of every depth lie in one unbroken range, so a plain scan finds them in
    // document order without recursion. The element itself is left out.
    for (int i = m_index + 1; i < ende; ++i) {
        if (m_baum->m_knoten[size_t(i)].name == eintrag)
            elemente.append(XmlStromElement(m_baum, i));
    }
    return elemente;
}

bool XmlStromElement::hasAttribute(XmlAttribute attribut) const
{
    return m_baum && m_baum->finde(m_index, attribut);
}

QString XmlStromElement::attribute(XmlAttribute attribut, const QString &fehlend) const
{
    const XmlStromBaum::Attribut *a = m_baum ? m_baum->finde(m_index, attribut) : nullptr;
    if (!a)
        return fehlend;
    // A copy that outlives the tree. An attribute that is present but empty gives the empty text,
    // not fehlend.
    return QString(m_baum->m_texte.constData() + a->anfang, a->laenge);
}

QStringView XmlStromElement::attributeView(XmlAttribute attribut) const
{
    const XmlStromBaum::Attribut *a = m_baum ? m_baum->finde(m_index, attribut) : nullptr;
    if (!a)
        return QStringView();
    // Points into the tree's own text, so it is valid only until the tree reads again or is
    // destroyed.
    return QStringView(m_baum->m_texte.constData() + a->anfang, a->laenge);
}

bool XmlStromElement::isElement(XmlElement name) const
{
    return m_baum && m_baum->m_knoten[size_t(m_index)].name == elementEintrag(name);
}

bool isXmlElement(const XmlStromElement &element, XmlElement name)
{
    return element.isElement(name);
}

bool hasXmlAttribut(const XmlStromElement &element, XmlAttribute attribut)
{
    return element.hasAttribute(attribut);
}

QString xmlAttribut(const XmlStromElement &element, XmlAttribute attribut)
{
    return element.attribute(attribut);
}

QString xmlAttributGeteilt(const XmlStromElement &element, XmlAttribute attribut)
{
    // Per attribute the last few distinct texts, replaced in turn; per
    // thread, as answers are read on workers too. An empty or missing
    // attribute is answered as by xmlAttribut.
    struct Bekannte
    {
        std::array<QString, 8> texte;
        size_t naechster = 0;
    };
    thread_local std::vector<Bekannte> jeAttribut = std::vector<Bekannte>(size_t(XmlAttributeAnzahl));

    const QStringView text = element.attributeView(attribut);
    // Must come before the search, since unused places hold empty strings and would match. An
    // attribute outside the vocabulary also gives an empty view and leaves here, which keeps the
    // index into jeAttribut in range.
    if (text.isEmpty())
        return element.attribute(attribut);
    Bekannte &bekannte = jeAttribut[size_t(attribut)];
    for (const QString &bekannt : bekannte.texte) {
        // The returned QString shares its buffer with the stored one, so no characters are copied.
        if (QStringView(bekannt) == text)
            return bekannt;
    }
    QString &neu = bekannte.texte[bekannte.naechster];
    // Runs from 0 to 7 and round again: a ninth distinct text replaces the first, however often
    // that one was found.
    bekannte.naechster = (bekannte.naechster + 1) % bekannte.texte.size();
    neu = text.toString();
    return neu;
}

int xmlInt(const XmlStromElement &element, XmlAttribute attribut)
{
    // Parsed straight from the view without building a string; a missing attribute gives an empty
    // view and thus 0.
    return intFromXml(element.attributeView(attribut));
}

bool xmlBool(const XmlStromElement &element, XmlAttribute attribut)
{
    return boolFromXml(element.attributeView(attribut));
}

QString xmlAttributOder(const XmlStromElement &element, XmlAttribute attribut, const QString &fehlend)
{
    return element.attribute(attribut, fehlend);
}

QList<XmlStromElement> xmlElementeUnter(const XmlStromElement &element, XmlElement name)
{
    return element.elementsByTagName(name);
}
