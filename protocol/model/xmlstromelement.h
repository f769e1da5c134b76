#pragma once

#include "protocol/model/xmlattribute.h"
#include "protocol/model/xmlelement.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

class QXmlStreamReader;
class XmlStromBaum;

// An element of a protocol message as a stream reader passed it, read
// without a document: a long answer of thousands of articles is read one
// article at a time, and building a document for each (a node and a hash
// entry per attribute) cost more than the reading itself. It answers what
// the content classes ask of an element, through the same calls as a
// QDomElement (xmlAttribut(), isXmlElement() ...), so that one reader serves
// both. A handle into its XmlStromBaum, valid while that holds the element.
class XmlStromElement
{
public:
    XmlStromElement() = default;

    bool isNull() const { return m_baum == nullptr; }
    // The first child element and the next element of the same parent, in
    // document order; null when there is none.
    XmlStromElement firstChildElement() const;
    XmlStromElement nextSiblingElement() const;
    // Every element of that tag below this one, in document order.
    QList<XmlStromElement> elementsByTagName(XmlElement name) const;

    bool hasAttribute(XmlAttribute attribut) const;
    // The attribute's text; fehlend when the element lacks it.
    QString attribute(XmlAttribute attribut, const QString &fehlend = QString()) const;
    // The same text without a copy, valid while the tree holds the element;
    // null when the element lacks it.
    QStringView attributeView(XmlAttribute attribut) const;
    bool isElement(XmlElement name) const;

private:
    friend class XmlStromBaum;
    XmlStromElement(const XmlStromBaum *baum, int index) : m_baum(baum), m_index(index) {}

    const XmlStromBaum *m_baum = nullptr;
    int m_index = -1;
};

// The storage of one element read from a stream with all it contains. The
// tags and attribute names of the protocol's vocabulary are kept as their
// entries, attribute texts in one buffer; elements of other names are kept
// (what they contain may be protocol elements), attributes of other names,
// texts, comments and instructions are not: no content class reads them.
// Reading the next element reuses the storage.
class XmlStromBaum
{
public:
    // Reads the element the reader stands on up to and including its end
    // element, replacing what the tree held, and leaves the reader on that
    // end. When the text breaks off first, the tree holds what was read up
    // to there and the answer is false; false too when the reader stood on
    // no start element (the tree is then empty).
    bool lese(QXmlStreamReader &reader);
    // The element read; null when there is none.
    XmlStromElement wurzel() const;
    // The element at that position in document order (0 is the root), for
    // walks over all elements that skip whole branches: hinter(position) is
    // the position after the element and everything inside it.
    int anzahl() const { return int(m_knoten.size()); }
    XmlStromElement element(int position) const;
    int hinter(int position) const { return m_knoten.at(size_t(position)).ende; }

private:
    friend class XmlStromElement;
    struct Knoten
    {
        // The vocabulary entry of the tag (its first, for names listed
        // twice); -1 for another name.
        int name = -1;
        int eltern = -1;
        // The position after the last element inside this one.
        int ende = 0;
        int ersterAttribut = 0;
        int attributAnzahl = 0;
    };
    struct Attribut
    {
        int name = -1;
        int anfang = 0;
        int laenge = 0;
    };
    // Makes m_verzeichnis that of the element at position (-1: of none).
    void verzeichne(int position) const;
    // The attribute of that vocabulary entry of the element; null without.
    const Attribut *finde(int position, XmlAttribute attribut) const;

    std::vector<Knoten> m_knoten;
    std::vector<Attribut> m_attribute;
    QString m_texte;
    // Where the attributes of one element are found by vocabulary entry:
    // an article is asked for some fifty names, most of which it lacks, and
    // each used to cost a walk over all its attributes. Made for the element
    // last asked (position m_verzeichnet), so a tree, though read through
    // const calls, serves one thread at a time; an entry is the attribute's
    // index plus one, 0 for none.
    mutable std::vector<int> m_verzeichnis;
    mutable int m_verzeichnet = -1;
};

// The calls of xmlcodecs.h for elements read from a stream.
bool isXmlElement(const XmlStromElement &element, XmlElement name);
bool hasXmlAttribut(const XmlStromElement &element, XmlAttribute attribut);
QString xmlAttribut(const XmlStromElement &element, XmlAttribute attribut);
QString xmlAttributGeteilt(const XmlStromElement &element, XmlAttribute attribut);
int xmlInt(const XmlStromElement &element, XmlAttribute attribut);
bool xmlBool(const XmlStromElement &element, XmlAttribute attribut);
QString xmlAttributOder(const XmlStromElement &element, XmlAttribute attribut, const QString &fehlend);
QList<XmlStromElement> xmlElementeUnter(const XmlStromElement &element, XmlElement name);
