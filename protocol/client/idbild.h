#pragma once

#include "utils/tzimage.h"
#include "utils/tzversion.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QList>
#include <QPair>

// A picture with the id the server gave it (0: none yet). Remarks of
// documents carry their pictures in this form, and the picture cache keeps
// them by id; a null picture stands for one the cache may fill in.
using IDBild = QPair<int, TzImage>;

// Pictures travel as JPG scaled to at most this many pixels on the longer side.
constexpr int maxBildKantenlaenge()
{
    return 1280;
}

// The encoded picture in the form the peer's version understands: from 48 on
// Base64 text of the element, broken into lines (framed by line feeds when
// umrahmt); 47 Base64 in the attribute "data"; before 47 hex pairs offset by
// 128 in "data". A null picture writes nothing.
void bildToXml(QDomDocument &document, QDomElement &element, const TzImage &bild, const TzVersion &version,
               bool umrahmt);
// The reverse; a null picture when the data cannot be decoded.
TzImage bildFromXml(const QDomElement &element, const TzVersion &version);

// One "bild" element per picture, scaled, with "id" when it has one; also for
// a null picture, which then carries no data.
void bilderToXml(QDomDocument &document, QDomElement &parent, const QList<IDBild> &bilder, const TzVersion &version);
// Every "bild" element of the list, also those whose picture cannot be read.
QList<IDBild> bilderFromXml(const QDomNodeList &elemente, const TzVersion &version);
