#include "protocol/model/xmlcodecs.h"
#include "protocol/model/xmlstromelement.h"
#include "utils/tzhtml.h"

#include <QDomDocument>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// What the readers of the content classes can ask of an element, in
// document order: per element the protocol tags it answers to, and every
// protocol attribute it has with its text, a number and a flag; then the
// same of its children, and the tags of everything below it.
template <class Element>
QStringList antworten(const Element &element)
{
    QStringList zeilen;
    QStringList tags;
    for (int i = 0; i < XmlElementAnzahl; ++i) {
        if (isXmlElement(element, XmlElement(i)))
            tags << QString::number(i);
    }
    zeilen << QStringLiteral("<%1>").arg(tags.join(QLatin1Char(',')));
    for (int i = 0; i < XmlAttributeAnzahl; ++i) {
        const XmlAttribute attribut = XmlAttribute(i);
        if (!hasXmlAttribut(element, attribut)) {
            if (!xmlAttribut(element, attribut).isNull() || !xmlAttributGeteilt(element, attribut).isNull()
                || xmlInt(element, attribut) != 0
                || xmlBool(element, attribut) || xmlAttributOder(element, attribut, QStringLiteral("?")) != QLatin1String("?"))
                zeilen << QStringLiteral("missing %1 reads as given").arg(i);
            continue;
        }
        if (xmlAttributGeteilt(element, attribut) != xmlAttribut(element, attribut))
            zeilen << QStringLiteral("shared %1 reads otherwise").arg(i);
        zeilen << QStringLiteral("%1=[%2] %3 %4 %5")
                      .arg(i)
                      .arg(xmlAttribut(element, attribut))
                      .arg(xmlInt(element, attribut))
                      .arg(xmlBool(element, attribut) ? QStringLiteral("T") : QStringLiteral("F"))
                      .arg(xmlAttributOder(element, attribut, QStringLiteral("?")));
    }
    for (const XmlElement name : {XmlElement::Artikel, XmlElement::Staffel, XmlElement::Lagerinfo}) {
        QStringList unter;
        for (const Element &kind : xmlElementeUnter(element, name))
            unter << xmlAttribut(kind, XmlAttribute::Id);
        zeilen << QStringLiteral("below %1: %2").arg(int(name)).arg(unter.join(QLatin1Char(',')));
    }
    for (Element kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement()) {
        zeilen << QStringLiteral("{");
        zeilen += antworten(kind);
        zeilen << QStringLiteral("}");
    }
    return zeilen;
}

// The element and every element below it, in document order.
QList<QDomElement> mitAllenDarunter(const QDomElement &element)
{
    QList<QDomElement> elemente{element};
    for (QDomElement kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement())
        elemente += mitAllenDarunter(kind);
    return elemente;
}

} // namespace

// Elements read from a stream answer the readers of the content classes as
// the same elements of a document do.
class TestXmlStromElement : public QObject
{
    Q_OBJECT

private slots:
    void answersAsTheDocument_data();
    void answersAsTheDocument();
    void brokenText();
    void reusedForTheNextElement();
    void sharedTexts();
};

void TestXmlStromElement::answersAsTheDocument_data()
{
    QTest::addColumn<QByteArray>("xml");

    QTest::newRow("one element") << QByteArray("<artikel id=\"7\"/>");
    QTest::newRow("empty and blank texts")
        << QByteArray("<artikel id=\"\" artikelnummer=\" \" beschreibung=\"  zwei  Worte \" gesperrt=\"\"/>");
    QTest::newRow("numbers, flags and other texts")
        << QByteArray("<artikel id=\"-12\" anfrageid=\"12x\" einspeiserid=\" 4\" herstellerid=\"99999999999\" "
                      "gesperrt=\"ja\" gefahrgut=\" T \" sperrgut=\"yes\" paketfaehig=\"F\" kalkuliert=\"TRUE\" "
                      "altteiltausch=\"1\" textintabelle=\"nein\" listenpreis=\"12,50\"/>");
    QTest::newRow("names outside the vocabulary")
        << QByteArray("<fremd id=\"1\" unbekannt=\"2\"><artikel ID=\"3\" id=\"4\"/><Artikel id=\"5\"/></fremd>");
    QTest::newRow("names listed twice") << QByteArray("<artikel prozent=\"7\" ersatzartikel=\"T\"/>");
    QTest::newRow("entities, references and line breaks")
        << QByteArray("<artikel artikelnummer=\"A&amp;B &lt;7&gt;\" hersteller=\"&#x4F;sram &#246;\" "
                      "beschreibung=\"zwei&#10;Zeilen&#9;und\ttab\nneu\"/>");
    QTest::newRow("children, siblings and depth")
        << QByteArray("<artikel id=\"1\"><lagerinfo id=\"2\" filialid=\"1\"/><x><staffel id=\"3\"/>"
                      "<artikel id=\"4\"><staffel id=\"5\"/></artikel></x><staffel id=\"6\"/>"
                      "<lagerinfo id=\"7\"><lagerinfo id=\"8\"/></lagerinfo></artikel>");
    QTest::newRow("texts, CDATA, comments and instructions")
        << QByteArray("<artikel id=\"1\">text<!-- c --><?pi x?><![CDATA[<staffel id=\"9\"/>]]>"
                      "<staffel id=\"2\">innen</staffel>mehr</artikel>");
    QTest::newRow("many attributes")
        << QByteArray("<artikel anfrageid=\"2\" anfragemenge=\"3\" id=\"10\" typ=\"set\" einspeiserid=\"21\" "
                      "artikelnummer=\"OC90\" kurznummer=\"K\" herstellernummer=\"H\" hersteller=\"Knecht\" "
                      "herstellerhinweis=\"hh\" beschreibung=\"Ölfilter\" text=\"t\" hinweis=\"h\" "
                      "verkaufstext=\"v\" lagermeldung=\"l\" lieferzeithinweis=\"z\" mwst=\"19\" "
                      "preiseinheit=\"100\" verkaufseinheit=\"2\" maximalverkaufsmenge=\"50\" "
                      "verpackungseinheit=\"5\" mindestbestand=\"1\" datumvon=\"2024-01-02\" "
                      "einzelgewicht=\"250\" eancode=\"4000\" garantiejahre=\"3\" bildid=\"8\"/>");
}

void TestXmlStromElement::answersAsTheDocument()
{
    QFETCH(QByteArray, xml);

    // The document of the same stream, as messages read it (a stream reader
    // turns line breaks and tabs written as such in attributes into blanks;
    // a document parsed whole keeps them).
    QXmlStreamReader davor(xml);
    davor.readNextStartElement();
    QDomDocument dokument;
    const QDomElement wurzel = Tz::readXmlElement(davor, dokument);
    QVERIFY2(!davor.hasError(), qPrintable(davor.errorString()));

    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    XmlStromBaum baum;
    QVERIFY(baum.lese(reader));
    // The reader stands on the element's end.
    QCOMPARE(reader.tokenType(), QXmlStreamReader::EndElement);
    QCOMPARE(reader.qualifiedName().toString(), wurzel.tagName());
    QVERIFY(reader.readNext() == QXmlStreamReader::EndDocument);

    QCOMPARE(antworten(baum.wurzel()), antworten(wurzel));

    // Every element in document order, and hinter() passes over its branch.
    const QList<QDomElement> alle = mitAllenDarunter(wurzel);
    QCOMPARE(baum.anzahl(), alle.size());
    for (int i = 0; i < baum.anzahl(); ++i) {
        const QDomElement element = alle.at(i);
        QCOMPARE(xmlAttribut(baum.element(i), XmlAttribute::Id), xmlAttribut(element, XmlAttribute::Id));
        QCOMPARE(baum.hinter(i), i + mitAllenDarunter(element).size());
    }
    QVERIFY(baum.element(baum.anzahl()).isNull());
    QVERIFY(baum.element(-1).isNull());
}

void TestXmlStromElement::brokenText()
{
    // Cut inside the second child: what was read stays, closed where it stopped.
    QXmlStreamReader reader(QByteArray("<artikel id=\"1\"><staffel id=\"2\"/><lagerinfo id=\"3\"><x"));
    reader.readNextStartElement();
    XmlStromBaum baum;
    QVERIFY(!baum.lese(reader));
    QVERIFY(reader.hasError());
    QCOMPARE(baum.anzahl(), 3);
    QCOMPARE(xmlInt(baum.wurzel(), XmlAttribute::Id), 1);
    QCOMPARE(xmlInt(baum.wurzel().firstChildElement().nextSiblingElement(), XmlAttribute::Id), 3);
    QCOMPARE(baum.hinter(0), 3);
    QCOMPARE(baum.hinter(2), 3);

    // A reader on no start element gives an empty tree.
    QXmlStreamReader davor(QByteArray("<artikel id=\"1\"/>"));
    QVERIFY(!baum.lese(davor));
    QCOMPARE(baum.anzahl(), 0);
    QVERIFY(baum.wurzel().isNull());
    QVERIFY(baum.wurzel().firstChildElement().isNull());
    QVERIFY(!hasXmlAttribut(baum.wurzel(), XmlAttribute::Id));
    QCOMPARE(xmlAttributOder(baum.wurzel(), XmlAttribute::Id, QStringLiteral("x")), QStringLiteral("x"));
    QVERIFY(xmlElementeUnter(baum.wurzel(), XmlElement::Artikel).isEmpty());
}

void TestXmlStromElement::reusedForTheNextElement()
{
    QXmlStreamReader reader(QByteArray("<artikelliste><artikel id=\"1\" artikelnummer=\"lang und l\xc3\xa4nger\">"
                                       "<staffel menge=\"5\"/></artikel><artikel id=\"2\"/></artikelliste>"));
    reader.readNextStartElement();
    reader.readNextStartElement();
    XmlStromBaum baum;
    QVERIFY(baum.lese(reader));
    QCOMPARE(xmlAttribut(baum.wurzel(), XmlAttribute::Artikelnummer), QStringLiteral("lang und länger"));
    QCOMPARE(baum.anzahl(), 2);
    QVERIFY(reader.readNextStartElement());
    QVERIFY(baum.lese(reader));
    QCOMPARE(baum.anzahl(), 1);
    QCOMPARE(xmlInt(baum.wurzel(), XmlAttribute::Id), 2);
    QVERIFY(!hasXmlAttribut(baum.wurzel(), XmlAttribute::Artikelnummer));
    QVERIFY(baum.wurzel().firstChildElement().isNull());
    QVERIFY(!reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("artikelliste"));
}

// Makers and branch names repeat in every article of an answer: read shared,
// an equal text of the same attribute is the same string, however many other
// texts other attributes had between; texts too many to keep, and the empty
// and missing ones, read as without sharing.
void TestXmlStromElement::sharedTexts()
{
    QByteArray xml("<artikelliste>");
    for (int i = 0; i < 100; ++i) {
        xml += QStringLiteral("<artikel hersteller=\"Hersteller %1\" beschreibung=\"Hersteller %2\"/>")
                   .arg(i % 5)
                   .arg(i)
                   .toUtf8();
    }
    xml += "<artikel hersteller=\"\"/><artikel/></artikelliste>";
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();

    XmlStromBaum baum;
    QList<QString> ersteHersteller;
    for (int i = 0; i < 100; ++i) {
        QVERIFY(reader.readNextStartElement());
        QVERIFY(baum.lese(reader));
        const QString hersteller = xmlAttributGeteilt(baum.wurzel(), XmlAttribute::Hersteller);
        QCOMPARE(hersteller, QStringLiteral("Hersteller %1").arg(i % 5));
        QCOMPARE(xmlAttributGeteilt(baum.wurzel(), XmlAttribute::Beschreibung), QStringLiteral("Hersteller %1").arg(i));
        if (i < 5)
            ersteHersteller.append(hersteller);
        else
            QCOMPARE(hersteller.constData(), ersteHersteller.at(i % 5).constData());
    }
    QVERIFY(reader.readNextStartElement());
    QVERIFY(baum.lese(reader));
    QVERIFY(!xmlAttributGeteilt(baum.wurzel(), XmlAttribute::Hersteller).isNull());
    QVERIFY(xmlAttributGeteilt(baum.wurzel(), XmlAttribute::Hersteller).isEmpty());
    QVERIFY(reader.readNextStartElement());
    QVERIFY(baum.lese(reader));
    QVERIFY(xmlAttributGeteilt(baum.wurzel(), XmlAttribute::Hersteller).isNull());
}

QTEST_GUILESS_MAIN(TestXmlStromElement)
#include "tst_xmlstromelement.moc"
