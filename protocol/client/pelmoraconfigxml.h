#pragma once

#include "protocol/model/xmlattribute.h"
#include "protocol/model/xmlelement.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>

// Element walking shared by the section readers of the server configuration:
// sections are found as direct children, their entries at any depth below.
namespace PelmoraConfigXml {

// The first direct child element of that name; null when there is none.
QDomElement child(const QDomElement &parent, XmlElement name);

// Every element of that name below parent at any depth, in document order.
// Elements that lie inside an element named ausser (below parent) are left
// out: another section uses the tag there for something else.
QList<QDomElement> descendants(const QDomElement &parent, XmlElement name);
QList<QDomElement> descendants(const QDomElement &parent, XmlElement name, XmlElement ausser);

// A new element of that name, appended to parent.
QDomElement anhaengen(QDomDocument &document, QDomElement &parent, XmlElement name);

// A flag read with a default text: a missing attribute gives fehlt.
bool flag(const QDomElement &element, XmlAttribute attribut, bool fehlt);

// A whole number; a missing attribute gives fehlt, text that is no number 0.
int zahl(const QDomElement &element, XmlAttribute attribut, int fehlt);

// Flags that the peer expects as the numbers 1 and 0.
void setZahlFlag(QDomElement &element, XmlAttribute attribut, bool flag);

} // namespace PelmoraConfigXml
