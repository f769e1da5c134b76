/*
 * Checks the Tz helpers that build and read XML, turn text into HTML and back, pack string lists
 * and JSON into one string, read files and take URLs apart. Most tests run over a table whose rows
 * hold an input and the exact result written out, so a changed blank or quote in the output fails
 * a row. readXmlElement() is different: its expected tree comes from Tz::loadXml() on the same
 * bytes, and knotenBaum() turns both trees into lines that can be compared. Helpers with a
 * counterpart, such as the length-prefixed lists and the Base64 JSON, are checked in both
 * directions. The tests share no state and can run alone or in any order.
 */
#include "utils/tzhtml.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <QtTest>

// Qt Test calls the private slots itself. A slot with a partner of the same name plus "_data" runs
// once for each row of that partner's table, so the two names have to change together, and the
// column names and types have to match the QFETCH lines.
class TestTzHtml : public QObject
{
    Q_OBJECT

private slots:
    void xmlDocumentStyle();
    void loadXml();
    void readXmlElement_data();
    void readXmlElement();
    void readXmlElementStopsAtAnError();
    void htmlLink_data();
    void htmlLink();
    void mailLink_data();
    void mailLink();
    void phoneLink_data();
    void phoneLink();
    void listToHtml_data();
    void listToHtml();
    void htmlToPlainText_data();
    void htmlToPlainText();
    void textToHtmlParagraphs_data();
    void textToHtmlParagraphs();
    void lengthPrefixed_data();
    void lengthPrefixed();
    void lengthPrefixedReadsForeignText_data();
    void lengthPrefixedReadsForeignText();
    void jsonInOneText();
    void files();
    void urlParts_data();
    void urlParts();
};

// Builds a small document step by step and looks at it twice: first as nodes, then as the text it
// is written out as.
void TestTzHtml::xmlDocumentStyle()
{
    // The name passed in ends up as the doctype's name, not as a root element: the test has to
    // create and append the root "message" itself.
    QDomDocument doc = Tz::createXmlDocument(QStringLiteral("pelmora"));
    QCOMPARE(doc.doctype().name(), QStringLiteral("pelmora"));
    QVERIFY(doc.firstChild().isProcessingInstruction());
    QCOMPARE(doc.firstChild().toProcessingInstruction().target(), QStringLiteral("xml"));
    QCOMPARE(doc.firstChild().toProcessingInstruction().data(),
             QStringLiteral("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\""));

    QDomElement wurzel = doc.createElement(QStringLiteral("message"));
    doc.appendChild(wurzel);
    const QDomElement e = Tz::appendTextElement(doc, wurzel, QStringLiteral("kunde"), QStringLiteral("Müller & <Söhne>"));
    QCOMPARE(e.parentNode(), QDomNode(wurzel));
    QCOMPARE(e.text(), QStringLiteral("Müller & <Söhne>"));
    // A null parent is allowed: the element is then made by the document but hangs nowhere, and
    // the caller has to insert it.
    const QDomElement frei = Tz::appendTextElement(doc, QDomNode(), QStringLiteral("frei"), QStringLiteral("x"));
    QVERIFY(frei.parentNode().isNull());
    QCOMPARE(frei.tagName(), QStringLiteral("frei"));

    // An indent of -1 makes Qt add no whitespace at all, so the root and its child can be looked
    // for as one unbroken string. In the text, & and < are escaped while > stays as it is.
    const QString xml = doc.toString(-1);
    QVERIFY2(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")), qPrintable(xml));
    QVERIFY2(xml.contains(QStringLiteral("<message><kunde>Müller &amp; &lt;Söhne></kunde></message>")), qPrintable(xml));
}

// The last argument switches namespace handling. With 1 the element p:b has the local name "b" and
// the namespace "urn:x"; with 0 its tag name stays "p:b" as written.
void TestTzHtml::loadXml()
{
    QDomDocument doc;
    // Filled beforehand, so that the check below shows a successful load empties the error text
    // rather than leaving an old message in it.
    QString fehler = QStringLiteral("old");
    QVERIFY(Tz::loadXml(doc, QByteArray("<a xmlns:p=\"urn:x\"><p:b>1</p:b></a>"), fehler, 1));
    QVERIFY(fehler.isEmpty());
    QCOMPARE(doc.documentElement().firstChildElement().localName(), QStringLiteral("b"));
    QCOMPARE(doc.documentElement().firstChildElement().namespaceURI(), QStringLiteral("urn:x"));

    QVERIFY(Tz::loadXml(doc, QByteArray("<a xmlns:p=\"urn:x\"><p:b>1</p:b></a>"), fehler, 0));
    QCOMPARE(doc.documentElement().firstChildElement().tagName(), QStringLiteral("p:b"));

    QVERIFY(!Tz::loadXml(doc, QByteArray("<a><b></a>"), fehler, 0));
    QVERIFY(!fehler.isEmpty());
}

namespace {

// Every node below and with the element, depth first, one line each: its
// kind, name or text, and sorted attributes.
QStringList knotenBaum(const QDomNode &knoten)
{
    QStringList zeilen;
    if (knoten.isElement()) {
        QStringList attribute;
        const QDomNamedNodeMap map = knoten.attributes();
        for (int i = 0; i < map.count(); ++i)
            attribute << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
        // Qt keeps the attributes of an element in no particular order. Without sorting, two equal
        // elements could give different lines.
        attribute.sort();
        zeilen << QStringLiteral("E %1 %2").arg(knoten.nodeName(), attribute.join(QLatin1Char(' ')));
    } else if (knoten.isCDATASection()) {
        zeilen << QStringLiteral("C ") + knoten.nodeValue();
    } else if (knoten.isText()) {
        zeilen << QStringLiteral("T ") + knoten.nodeValue();
    } else if (knoten.isComment()) {
        zeilen << QStringLiteral("! ") + knoten.nodeValue();
    } else if (knoten.isProcessingInstruction()) {
        zeilen << QStringLiteral("? %1 %2").arg(knoten.nodeName(), knoten.nodeValue());
    } else {
        zeilen << QStringLiteral("%1 %2").arg(int(knoten.nodeType())).arg(knoten.nodeName());
    }
    for (QDomNode kind = knoten.firstChild(); !kind.isNull(); kind = kind.nextSibling())
        zeilen << knotenBaum(kind);
    // Marks the end of the node, which is what makes the nesting visible. Two siblings b and c in
    // a give "E a, E b, /, E c, /, /", while c inside b gives "E a, E b, E c, /, /, /"; without
    // the marks both lists would be the same.
    zeilen << QStringLiteral("/");
    return zeilen;
}

} // namespace

// The rows hold only input. What the tree should look like is whatever Tz::loadXml() makes of the
// same bytes, so a new row needs no expected value but has to be well-formed XML with one root
// element.
void TestTzHtml::readXmlElement_data()
{
    QTest::addColumn<QByteArray>("xml");

    QTest::newRow("empty element") << QByteArray("<a/>");
    QTest::newRow("attributes") << QByteArray("<a x=\"1\" y=\"\" z=\"zwei w\xc3\xb6rter\"/>");
    QTest::newRow("entities and references")
        << QByteArray("<a t=\"&lt;&amp;&gt;&quot;&apos;\" u=\"&#x263A;&#10;\">A &amp; B &lt;c&gt; &#252;</a>");
    // Text made of whitespace alone is dropped between the elements, but the blanks around the x
    // in c belong to a text with content and are compared as they are.
    QTest::newRow("blank text is left out") << QByteArray("<a>\n  <b/>\n\t<c> x </c>  </a>");
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[<b>fett</b> & mehr]]><c/><![CDATA[ ]]></a>");
    QTest::newRow("comments and instructions") << QByteArray("<a><!-- eins --><b><?ziel daten zwei?></b></a>");
    QTest::newRow("prefixes as written")
        << QByteArray("<p:a xmlns:p=\"urn:x\" p:x=\"1\"><p:b/><q:c xmlns:q=\"urn:y\"/></p:a>");
    QTest::newRow("deep and mixed") << QByteArray("<a>eins<b>zwei<c><d e=\"f\">drei</d></c>vier</b>f\xc3\xbcnf</a>");
}

// The element read from the passing reader is the element the document
// reader reads, and the reader then stands on its end.
void TestTzHtml::readXmlElement()
{
    QFETCH(QByteArray, xml);
    QDomDocument erwartet;
    QString fehler;
    QVERIFY2(Tz::loadXml(erwartet, xml, fehler, 0), qPrintable(fehler));

    // The element inside another one, with a sibling after it.
    QXmlStreamReader reader(QByteArray("<huelle>") + xml + QByteArray("<danach/></huelle>"));
    // Has to be off before the first token is read, to match the expected tree, which is loaded
    // with 0: names keep their prefixes, such as "p:a", on both sides.
    reader.setNamespaceProcessing(false);
    // The first call goes to the enclosing huelle, the second to the element under test.
    // Tz::readXmlElement() expects the reader to stand on that start element already.
    QVERIFY(reader.readNextStartElement());
    QVERIFY(reader.readNextStartElement());
    QDomDocument dokument;
    const QDomElement element = Tz::readXmlElement(reader, dokument);
    QVERIFY(!element.isNull());
    // The element belongs to the document but is not inserted into it; that is left to the caller.
    QVERIFY(element.parentNode().isNull());
    QCOMPARE(knotenBaum(element), knotenBaum(erwartet.documentElement()));
    QCOMPARE(reader.tokenType(), QXmlStreamReader::EndElement);
    QCOMPARE(reader.qualifiedName().toString(), erwartet.documentElement().tagName());
    // Proves that exactly one element was consumed. Had the reader stopped too early, this would
    // find a child or fail at the element's own end; had it gone too far, the sibling would be
    // missed.
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QStringLiteral("danach"));
    QVERIFY(!reader.hasError());
}

// The closing c arrives while d is still open, which is an error in the middle of the element.
// What was read up to there is still returned, here the attribute x and the child b, so a non-null
// element does not mean success: a caller has to ask reader.hasError().
void TestTzHtml::readXmlElementStopsAtAnError()
{
    QXmlStreamReader reader(QByteArray("<a x=\"1\"><b>eins</b><c><d></c></a>"));
    QVERIFY(reader.readNextStartElement());
    QDomDocument dokument;
    const QDomElement element = Tz::readXmlElement(reader, dokument);
    QVERIFY(reader.hasError());
    QCOMPARE(element.attribute(QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(element.firstChildElement(QStringLiteral("b")).text(), QStringLiteral("eins"));

    // Not on a start element: nothing is read.
    QXmlStreamReader anfang(QByteArray("<a/>"));
    QVERIFY(Tz::readXmlElement(anfang, dokument).isNull());
    // The refused call did not move the reader either: it has still read no token.
    QCOMPARE(anfang.tokenType(), QXmlStreamReader::NoToken);
}

void TestTzHtml::htmlLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QUrl>("ziel");
    QTest::addColumn<QString>("html");
    QTest::newRow("plain") << QStringLiteral("Shop") << QUrl(QStringLiteral("https://shop.example/a?b=1&c=2"))
                           << QStringLiteral("<a href=\"https://shop.example/a?b=1&amp;c=2\">Shop</a>");
    QTest::newRow("text escaped") << QStringLiteral("<Müller & \"Söhne\">") << QUrl(QStringLiteral("https://m.example"))
                                  << QStringLiteral("<a href=\"https://m.example\">&lt;Müller &amp; &quot;Söhne&quot;&gt;</a>");
    // A valid target alone makes no link: without a text to show, the result is a null string.
    QTest::newRow("empty text, valid target") << QString() << QUrl(QStringLiteral("https://m.example")) << QString();
}

void TestTzHtml::htmlLink()
{
    QFETCH(QString, text);
    QFETCH(QUrl, ziel);
    QFETCH(QString, html);
    const QString link = Tz::getHtmlLink(text, ziel);
    QCOMPARE(link, html);
    // QCOMPARE takes a null and an empty QString as equal, so whether the result is null has to be
    // compared separately.
    QCOMPARE(link.isNull(), html.isNull());
}

// An @ in the text decides whether it becomes a link. Blanks around it are cut off in either case,
// both from the address and from the text shown.
void TestTzHtml::mailLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("address") << QStringLiteral("  info@teile.example ")
                             << QStringLiteral("<a href=\"mailto:info@teile.example\">info@teile.example</a>");
    QTest::newRow("no @") << QStringLiteral(" keine Adresse ") << QStringLiteral("keine Adresse");
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
}

void TestTzHtml::mailLink()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(Tz::getHtmlMailLink(text), html);
}

// The target keeps only digits and a plus sign, while the text shown is merely trimmed. Letters
// are first turned into the digits of a phone keypad: "0800-flowers" becomes 0800-3569377, and
// without the hyphen 08003569377.
void TestTzHtml::phoneLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("schema");
    QTest::addColumn<QString>("html");
    QTest::newRow("with scheme") << QStringLiteral(" +1 (2) 3-4 ") << true
                                 << QStringLiteral("<a href=\"phone:+1234\">+1 (2) 3-4</a>");
    QTest::newRow("without scheme") << QStringLiteral("030 / 12 34") << false
                                    << QStringLiteral("<a href=\"0301234\">030 / 12 34</a>");
    QTest::newRow("keypad letters") << QStringLiteral("0800-flowers") << true
                                    << QStringLiteral("<a href=\"phone:08003569377\">0800-flowers</a>");
    QTest::newRow("spaces only") << QStringLiteral("   ") << true << QString();
    // Nothing to dial is left once the hyphens are gone, so the text comes back without a link.
    QTest::newRow("no digits") << QStringLiteral("--") << true << QStringLiteral("--");
}

void TestTzHtml::phoneLink()
{
    QFETCH(QString, text);
    QFETCH(bool, schema);
    QFETCH(QString, html);
    QCOMPARE(Tz::getHtmlPhoneLink(text, schema), html);
    // Replaces letters only; the hyphen stays, as taking out separators is a matter of the link.
    // The whole alphabet follows because the keys are uneven: 7 and 9 carry four letters, the
    // others three.
    QCOMPARE(Tz::replacePhoneLetters(QStringLiteral("0800-flowers")), QStringLiteral("0800-3569377"));
    QCOMPARE(Tz::replacePhoneLetters(QStringLiteral("abcdefghijklmnopqrstuvwxyz")),
             QStringLiteral("22233344455566677778889999"));
}

// The form chooses the markup: 0 a bulleted list, 1 a numbered list, 2 and 3 the same as plain
// lines joined by <br>, with none after the last. Any other form, tried here with 7, gives an
// empty string.
void TestTzHtml::listToHtml_data()
{
    // Continues the opening tag "<ul" or "<ol", hence the leading blanks and the closing > at its
    // end. The two blanks are part of the expected output.
    const QString stil = QStringLiteral("  style=\"list-style-position: inside; padding: 0px; margin: 0px\">");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("html");
    const QStringList ab{QStringLiteral("a"), QStringLiteral("<b>")};
    QTest::newRow("bullets") << ab << 0 << true
                             << QStringLiteral("<ul") + stil + QStringLiteral("<li>a</li><li>&lt;b&gt;</li></ul>");
    // Without escaping, items are taken as markup, so the caller has to escape whatever is plain
    // text.
    QTest::newRow("numbered, not escaped") << ab << 1 << false
                                           << QStringLiteral("<ol") + stil + QStringLiteral("<li>a</li><li><b></li></ol>");
    QTest::newRow("bullet lines") << ab << 2 << true << QStringLiteral("&bull;&nbsp;a<br>&bull;&nbsp;&lt;b&gt;");
    QTest::newRow("numbered lines") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 3 << true
                                    << QStringLiteral("1.&nbsp;a<br>2.&nbsp;b");
    QTest::newRow("one line") << QStringList{QStringLiteral("a")} << 3 << true << QStringLiteral("1.&nbsp;a");
    QTest::newRow("form 7") << ab << 7 << true << QString();
    QTest::newRow("empty list") << QStringList() << 0 << true << QString();
}

void TestTzHtml::listToHtml()
{
    QFETCH(QStringList, items);
    QFETCH(int, form);
    QFETCH(bool, escape);
    QFETCH(QString, html);
    QCOMPARE(Tz::listToHtml(items, form, escape), html);
}

void TestTzHtml::textToHtmlParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one line") << QStringLiteral("eins") << QStringLiteral("<p>eins</p>");
    QTest::newRow("lines and markup escaped")
        << QStringLiteral("A <b> & \"B\"\nzwei") << QStringLiteral("<p>A &lt;b&gt; &amp; &quot;B&quot;</p><p>zwei</p>");
}

void TestTzHtml::textToHtmlParagraphs()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    const QString ergebnis = Tz::textToHtmlParagraphs(text);
    QCOMPARE(ergebnis, html);
    // Qt's own guess, which widgets with automatic text format go by, has to recognise the result
    // as rich text. An empty text gives an empty result and is left out.
    QVERIFY(text.isEmpty() || Qt::mightBeRichText(ergebnis));
    // Read back as rich text, it is the text again, line for line.
    QCOMPARE(QTextDocumentFragment::fromHtml(ergebnis).toPlainText(), text);
}

void TestTzHtml::htmlToPlainText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("zeilen");
    QTest::addColumn<QString>("text");
    QTest::newRow("br dropped") << QStringLiteral("eins<br>zwei") << false << QStringLiteral("einszwei");
    QTest::newRow("br kept") << QStringLiteral("eins<BR>zwei<br/>drei") << true << QStringLiteral("eins\nzwei\ndrei");
    // A p tag with attributes gives a line break, a bare one and the closing tag give none: hence
    // the break before "eins" but nothing between "eins" and "zwei".
    QTest::newRow("p with attributes") << QStringLiteral("<p align=\"left\">eins</p><p>zwei</p>") << true
                                       << QStringLiteral("\neinszwei");
    QTest::newRow("empty p with attributes") << QStringLiteral("a<p class=\"x\"/>b") << true << QStringLiteral("a\nb");
    QTest::newRow("entities") << QStringLiteral("&lt;b&gt; &quot;x&quot; &apos;y&apos; 5&nbsp;&euro; &bull;Gr&ouml;&szlig;e "
                                                "&Auml;&auml;&Ouml;&Uuml;&uuml; A&amp;B")
                              << false << QStringLiteral("<b> \"x\" 'y' 5 €  Größe ÄäÖÜü A&B");
    // Tags have to be removed before entities are decoded. In the other order the decoded <b>
    // would be taken for a tag and only "fett" would be left.
    QTest::newRow("escaped tag survives") << QStringLiteral("<i>&lt;b&gt;fett&lt;/b&gt;</i>") << false
                                          << QStringLiteral("<b>fett</b>");
    // If &amp; were decoded earlier, "&amp;lt;" would become "&lt;" and then "<", which is one
    // decoding too many.
    QTest::newRow("amp decoded last") << QStringLiteral("&amp;lt;") << false << QStringLiteral("&lt;");
    QTest::newRow("entities case-sensitive") << QStringLiteral("&NBSP;") << false << QStringLiteral("&NBSP;");
}

void TestTzHtml::htmlToPlainText()
{
    QFETCH(QString, html);
    QFETCH(bool, zeilen);
    QFETCH(QString, text);
    QCOMPARE(Tz::htmlToPlainText(html, zeilen), text);
}

// Each item is written as its length, a bar and its characters, with nothing between items.
// "3|a|b0|" reads as 3, so take "a|b", then 0, so take nothing. As the length says where an item
// ends, bars and digits inside it need no escaping.
void TestTzHtml::lengthPrefixed_data()
{
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<QString>("text");
    QTest::newRow("item with bar and empty item") << QStringList{QStringLiteral("a|b"), QString()} << QStringLiteral("3|a|b0|");
    QTest::newRow("empty list") << QStringList() << QString();
    QTest::newRow("umlauts and digits") << QStringList{QStringLiteral("Größe"), QStringLiteral("12|3")}
                                        << QStringLiteral("5|Größe4|12|3");
    // Lengths count UTF-16 units, as QString does, not visible characters: the emoji is one sign
    // but counts as 2.
    QTest::newRow("code units") << QStringList{QStringLiteral("😀")} << QStringLiteral("2|😀");
}

void TestTzHtml::lengthPrefixed()
{
    QFETCH(QStringList, liste);
    QFETCH(QString, text);
    QCOMPARE(Tz::stringListToLengthPrefixed(liste), text);
    QCOMPARE(Tz::stringListFromLengthPrefixed(text), liste);
}

// Text that does not follow the format ends the reading but keeps the items found so far. In
// "1|ax|b" the "a" is taken, then "x" is no number. A length beyond the end is cut to what is
// there: "9|bc" gives "bc".
void TestTzHtml::lengthPrefixedReadsForeignText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("liste");
    QTest::newRow("no number") << QStringLiteral("x|abc") << QStringList();
    QTest::newRow("stops at a bad length") << QStringLiteral("1|ax|b") << QStringList{QStringLiteral("a")};
    QTest::newRow("negative length") << QStringLiteral("-3|abc") << QStringList();
    QTest::newRow("length beyond the end") << QStringLiteral("1|a9|bc") << QStringList{QStringLiteral("a"), QStringLiteral("bc")};
    QTest::newRow("no bar") << QStringLiteral("5") << QStringList();
}

void TestTzHtml::lengthPrefixedReadsForeignText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, liste);
    QCOMPARE(Tz::stringListFromLengthPrefixed(text), liste);
}

void TestTzHtml::jsonInOneText()
{
    QCOMPARE(Tz::jsonToBase64(QJsonDocument()), QString());
    // Asked separately because the comparison above would also accept an empty string that is not
    // null.
    QVERIFY(Tz::jsonToBase64(QJsonDocument()).isNull());
    QVERIFY(Tz::jsonFromBase64(QString()).isNull());
    QVERIFY(Tz::jsonFromBase64(QStringLiteral("!!")).isNull());

    const QJsonDocument doc(QJsonObject{{QStringLiteral("a"), 1}});
    const QString text = Tz::jsonToBase64(doc);
    // The 7 bytes make two groups of three and one byte over, so 4 + 4 + 2 = 10 characters, and
    // the padding is left off.
    QCOMPARE(text, QStringLiteral("eyJhIjoxfQ")); // {"a":1} without "=="
    QCOMPARE(Tz::jsonFromBase64(text), doc);
    // Reading is more lenient than writing: padding, surrounding blanks and a line break in the
    // middle are accepted.
    QCOMPARE(Tz::jsonFromBase64(QStringLiteral(" eyJh\nIjoxfQ== ")), doc);

    const QJsonDocument liste(QJsonArray{QStringLiteral("Größe"), 2.5, true});
    QCOMPARE(Tz::jsonFromBase64(Tz::jsonToBase64(liste)), liste);
}

void TestTzHtml::files()
{
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("beleg.pdf"));
    QFile f(pfad);
    // Opened without the Text flag, so that no platform changes the line ends and the bytes can be
    // compared exactly. The bytes above 0x7F would show if the content were run through a text
    // decoding.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // Writes out what QFile still buffers; before that, a second reader might find the file short
    // or empty.
    f.close();
    const QByteArray inhalt = Tz::readFile(pfad);
    QCOMPARE(inhalt, QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
    QVERIFY(Tz::isPdf(inhalt));
    // The bare four characters are not enough to count as a PDF.
    QVERIFY(!Tz::isPdf(QByteArray("%PDF")));
    QVERIFY(!Tz::isPdf(QByteArray("\x89PNG")));
    // A file that is not there is reported by nothing but an empty array.
    QCOMPARE(Tz::readFile(dir.filePath(QStringLiteral("fehlt"))), QByteArray());
    QCOMPARE(Tz::getZeilenende(), QByteArray("\r\n"));
}

// Query and fragment are dropped from all three results. Slashes at the end are removed from the
// path, however many there are, so the root alone leaves an empty path, and a path ending in a
// slash has no file name.
void TestTzHtml::urlParts_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("ganz");
    QTest::newRow("file with query") << QUrl(QStringLiteral("https://h.example/a/b/preise.csv?x=1#f"))
                                     << QStringLiteral("preise.csv") << QStringLiteral("/a/b/preise.csv")
                                     << QStringLiteral("https://h.example/a/b/preise.csv");
    QTest::newRow("trailing slashes") << QUrl(QStringLiteral("https://h.example/shop//")) << QString()
                                      << QStringLiteral("/shop") << QStringLiteral("https://h.example/shop");
    QTest::newRow("root only") << QUrl(QStringLiteral("https://h.example/")) << QString() << QString()
                               << QStringLiteral("https://h.example");
    // Percent codes are decoded, %C3%A4 as the UTF-8 bytes of "ä". The full form is decoded as
    // well and may hold blanks, so it is not the encoded URL again.
    QTest::newRow("encoded path") << QUrl(QStringLiteral("https://h.example/a%20b/c%C3%A4.txt"))
                                  << QStringLiteral("cä.txt") << QStringLiteral("/a b/cä.txt")
                                  << QStringLiteral("https://h.example/a b/cä.txt");
}

void TestTzHtml::urlParts()
{
    QFETCH(QUrl, url);
    QFETCH(QString, datei);
    QFETCH(QString, pfad);
    QFETCH(QString, ganz);
    QCOMPARE(Tz::getUrlDateiName(url), datei);
    QCOMPARE(Tz::getUrlPfad(url), pfad);
    QCOMPARE(Tz::getUrlPfad(url, true), ganz);
}

// Runs with a QCoreApplication only, so no display is needed; a test that creates widgets would
// need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestTzHtml)

#include "tst_tzhtml.moc"
