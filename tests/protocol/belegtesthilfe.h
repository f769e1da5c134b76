#pragma once

// Small helpers shared by the document tests: fixtures and XML texts read
// into elements, contents written for a peer version, and the log lines a
// piece of code writes.

#include "tests/support/logmitschnitt.h"
#include "protocol/model/pelmoracontent.h"
#include "tests/support/testenv.h"
#include "tests/support/testxml.h"
#include "utils/tzimage.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace BelegTest {

inline TzVersion version(int major)
{
    return TzVersion(major, 0, 0, 0);
}

// The root element of a fixture under tests/data; null when it cannot be read.
inline QDomElement fixture(QDomDocument &dokument, const QString &datei)
{
    QFile file(TestEnv::dataFile(datei));
    if (!file.open(QIODevice::ReadOnly) || !dokument.setContent(&file))
        return QDomElement();
    return dokument.documentElement();
}

// A white picture whose left third is red, so that a decoded copy can be
// told from another picture.
inline TzImage testBild(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.fillRect(0, 0, breite / 3, hoehe, Qt::red);
    return TzImage(bild);
}

// Writes the content for the peer, as a message would, and returns the element
// appended to a document of its own.
inline QDomElement schreibe(const PelmoraContent &inhalt, QDomDocument &dokument, ClientType client,
                            const TzVersion &version)
{
    const QDomElement element = inhalt.toXml(dokument, client, version);
    dokument.appendChild(element);
    return element;
}

// Tags and attributes of the written element, independent of attribute order.
inline QStringList kanonisch(const PelmoraContent &inhalt, ClientType client, const TzVersion &version)
{
    QDomDocument dokument;
    return TestXml::attributBaum(schreibe(inhalt, dokument, client, version));
}

// Tags and attributes of the element with the encoded picture data left out.
inline QStringList ohneBildDaten(const QDomElement &element)
{
    QDomElement kopie = element.cloneNode(true).toElement();
    const QDomNodeList bilder = kopie.elementsByTagName(QStringLiteral("bild"));
    for (int i = 0; i < bilder.size(); ++i) {
        QDomElement bild = bilder.at(i).toElement();
        if (bild.hasAttribute(QStringLiteral("data")))
            bild.setAttribute(QStringLiteral("data"), QStringLiteral("..."));
    }
    return TestXml::attributBaum(kopie);
}

} // namespace BelegTest
