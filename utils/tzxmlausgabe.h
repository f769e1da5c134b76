#pragma once

#include <QByteArray>

class QDomDocument;

namespace Tz {

// The UTF-8 text of a DOM document without indentation, byte for byte what
// QDomDocument::toByteArray(-1) gives, written straight into one buffer. Qt
// builds a QString through a text stream, escapes every value into a copy of
// its own and converts the whole text afterwards; for a reply of tens of
// megabytes that took longer than building the document.
//
// Covered: the XML declaration and other processing instructions, elements
// and attributes without namespaces, text. Attributes come in the document's
// own order, the one Qt writes. For anything else (comments, CDATA, entity
// references, a document type, namespaces, a declaration naming another
// encoding) the whole document goes through QDomDocument::toByteArray(-1);
// selbst, when given, tells whether the writer wrote it itself.
QByteArray xmlToUtf8(const QDomDocument &dokument, bool *selbst = nullptr);

} // namespace Tz
