#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

// Small helpers of the protocol tests: an element from XML text, and the
// attributes of an element in a form that does not depend on the order in
// which Qt writes them.
namespace TestXml {

// The document element of the text parsed into the document.
QDomElement parse(QDomDocument &document, const QString &xml);
// The attribute names, sorted.
QStringList attributNamen(const QDomElement &element);
// One line per element, depth first: the tag and its sorted "name=value" pairs.
QStringList attributBaum(const QDomElement &element);

} // namespace TestXml
