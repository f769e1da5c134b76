#pragma once

#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/pelmoracontent.h"
#include "tests/support/testenv.h"
#include "utils/tzcodecs.h"
#include "utils/tznumbers.h"

#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <list>

// Reading and writing server configurations in the tests of its sections.
namespace ConfigTest {

inline void setupLocale()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

inline TzVersion version(int major)
{
    return TzVersion(major, 0, 0, 0);
}

inline QDomDocument dokument(const QString &xml)
{
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

// A configuration read from the children given inside a "config" element.
inline PelmoraConfig lies(const QString &inhalt)
{
    return PelmoraConfig(dokument(QStringLiteral("<config>") + inhalt + QStringLiteral("</config>")));
}

inline QDomDocument fixture(const QString &name)
{
    QFile datei(TestEnv::dataFile(QStringLiteral("protocol/") + name));
    datei.open(QIODevice::ReadOnly);
    QDomDocument doc;
    doc.setContent(&datei);
    return doc;
}

// A document that lives as long as the test program, so that elements taken
// from it stay in their tree.
inline QDomDocument &neuesDokument()
{
    static std::list<QDomDocument> dokumente;
    dokumente.emplace_back();
    return dokumente.back();
}

// The configuration written for a peer, as the document element of its own
// document.
inline QDomElement schreibe(const PelmoraConfig &config, ClientType client, const TzVersion &peer = version(59))
{
    QDomDocument &doc = neuesDokument();
    doc.appendChild(config.toXml(doc, client, peer));
    return doc.documentElement();
}

inline QStringList kindNamen(const QDomElement &element)
{
    QStringList namen;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        namen << e.tagName();
    return namen;
}

// Attributes of an element as "name=value" in name order.
inline QStringList attribute(const QDomElement &element)
{
    QStringList liste;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attr = map.item(i).toAttr();
        liste << attr.name() + QLatin1Char('=') + attr.value();
    }
    liste.sort();
    return liste;
}

// A text form of the element that does not depend on the order in which
// QDom keeps attributes. Scrambled secrets ("apikey", "password") appear as
// their plain text: the scrambler writes a new form every time.
inline QString kanonisch(const QDomNode &knoten, int tiefe = 0)
{
    const QString einzug(tiefe * 2, QLatin1Char(' '));
    if (knoten.isText())
        return einzug + QStringLiteral("\"") + knoten.nodeValue() + QStringLiteral("\"\n");
    const QDomElement element = knoten.toElement();
    if (element.isNull())
        return QString();
    QStringList attr;
    for (const QString &eintrag : attribute(element)) {
        const QString name = eintrag.section(QLatin1Char('='), 0, 0);
        if (name == QLatin1String("apikey") || name == QLatin1String("password"))
            attr << name + QStringLiteral("=plain:") + Tz::unscrambleText(eintrag.section(QLatin1Char('='), 1));
        else
            attr << eintrag;
    }
    QString text = einzug + element.tagName() + QLatin1Char(' ') + attr.join(QLatin1Char(' ')) + QLatin1Char('\n');
    for (QDomNode kind = element.firstChild(); !kind.isNull(); kind = kind.nextSibling())
        text += kanonisch(kind, tiefe + 1);
    return text;
}

} // namespace ConfigTest
