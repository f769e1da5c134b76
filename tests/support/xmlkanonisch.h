#pragma once

#include <QDomElement>
#include <QString>

// An element and its children as text with every element's attributes in
// name order, so that two writes of one content compare equal whatever order
// the DOM keeps attributes in.
QString kanonischesXml(const QDomElement &element);
