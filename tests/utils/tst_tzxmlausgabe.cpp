/*
 * Builds XML documents in memory or parses them, and compares the bytes of Tz::xmlToUtf8() with
 * those of QDomDocument::toByteArray(-1). Named rows carry a builder function and a flag; wieQt()
 * runs the builder on a fresh document and checks both the bytes and who wrote them. A seeded
 * random test covers mixtures that no row names, and a last test takes the protocol fixtures. The
 * bool passed by pointer tells the writer's own output from output left to Qt; without it, handing
 * everything to Qt would satisfy the byte comparison.
 */
#include "utils/tzxmlausgabe.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QDomDocument>
#include <QRandomGenerator>
#include <QtTest>

#include <functional>

// The writer must give exactly what QDomDocument::toByteArray(-1) gives; Qt's
// own writing of the same document in the same process is the reference,
// attribute order included.
class TestTzXmlAusgabe : public QObject
{
    Q_OBJECT

private slots:
    void wieQt_data();
    void wieQt();
    void zufaelligeDokumente();
    void fixturesWieQt();
};

namespace {

using Bauer = std::function<void(QDomDocument &)>;

// The parent comes in by value, yet the caller's tree changes, because QDom nodes are handles on
// shared data. The returned handle refers to the node now in the tree, so callers can still set
// attributes or add children.
QDomElement element(QDomDocument &dokument, QDomNode eltern, const QString &name)
{
    QDomElement e = dokument.createElement(name);
    eltern.appendChild(e);
    return e;
}

// QDom has no separate node type for the XML declaration and holds it as a processing instruction
// named xml. Children are written in the order they were appended, so this has to run before the
// root is added.
void deklaration(QDomDocument &dokument, const QString &daten = QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""))
{
    dokument.appendChild(dokument.createProcessingInstruction(QStringLiteral("xml"), daten));
}

// Every character that either writer treats apart from the others.
const QString besondere = QStringLiteral("<>&\"'\r\n\t]") + QChar(0x01) + QChar(0x7F) + QChar(0xE4) + QChar(0x20AC)
                          + QChar(0xD83D) + QChar(0xDE00) + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0x80) + QChar(0x7FF)
                          + QChar(0x800);

} // namespace

// Qt Test stores column values as meta types, so addColumn and QFETCH need this for the function
// type. The macro specialises a Qt template and therefore has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Bauer)

void TestTzXmlAusgabe::wieQt_data()
{
    QTest::addColumn<Bauer>("bauer");
    // Written by the writer itself, not handed back to Qt.
    QTest::addColumn<bool>("eigen");

    QTest::newRow("empty document") << Bauer([](QDomDocument &) {}) << true;
    QTest::newRow("declaration and empty root") << Bauer([](QDomDocument &d) {
        deklaration(d);
        element(d, d, QStringLiteral("message"));
    }) << true;
    QTest::newRow("root without declaration") << Bauer([](QDomDocument &d) {
        element(d, d, QStringLiteral("r")).setAttribute(QStringLiteral("a"), 1);
    }) << true;
    QTest::newRow("escapes in attributes") << Bauer([](QDomDocument &d) {
        QDomElement r = element(d, d, QStringLiteral("r"));
        r.setAttribute(QStringLiteral("a"), QStringLiteral("1 < 2 & \"3\" > 'x' ]]> ]> ]]]>"));
        r.setAttribute(QStringLiteral("z"), QStringLiteral("zeile\r\nzwei\tdrei"));
        r.setAttribute(QStringLiteral("u"), QStringLiteral("Zündkerze €") + QChar(0xD83D) + QChar(0xDE00));
    }) << true;
    QTest::newRow("escapes in text") << Bauer([](QDomDocument &d) {
        QDomElement r = element(d, d, QStringLiteral("r"));
        r.appendChild(d.createTextNode(QStringLiteral("a \"b\" <c> & ]]> ]] > x\r\n\ty")));
    }) << true;
    // The two nodes stay separate in the tree, but their output joins to ]]>. The row fixes
    // whether the ">" is judged by its own node alone or together with what came before.
    QTest::newRow("]] split over two text nodes") << Bauer([](QDomDocument &d) {
        QDomElement r = element(d, d, QStringLiteral("r"));
        r.appendChild(d.createTextNode(QStringLiteral("]]")));
        r.appendChild(d.createTextNode(QStringLiteral(">")));
    }) << true;
    // Half pairs meet each kind of neighbour: a low half after an empty node, another high half,
    // the markup of an element, and the end tag. An encoder that keeps a pending half between
    // nodes must treat it as Qt does in each of these places.
    QTest::newRow("surrogate pair split over text nodes") << Bauer([](QDomDocument &d) {
        QDomElement r = element(d, d, QStringLiteral("r"));
        r.appendChild(d.createTextNode(QStringLiteral("a") + QChar(0xD83D)));
        r.appendChild(d.createTextNode(QString()));
        r.appendChild(d.createTextNode(QChar(0xDE00) + QStringLiteral("b") + QChar(0xD83D)));
        r.appendChild(d.createTextNode(QChar(0xD83D)));
        element(d, r, QStringLiteral("e"));
        r.appendChild(d.createTextNode(QChar(0xDE00)));
        r.appendChild(d.createTextNode(QChar(0xD83D)));
    }) << true;
    // The halves stand in an order that forms no pair, and the last one ends the string, so
    // looking ahead for a partner must stop at the end.
    QTest::newRow("lone surrogates") << Bauer([](QDomDocument &d) {
        QDomElement r = element(d, d, QStringLiteral("r"));
        const QString s = QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00) + QChar(0xD800);
        r.setAttribute(QStringLiteral("a"), s);
        r.appendChild(d.createTextNode(s));
    }) << true;
    QTest::newRow("nested, mixed and instructions") << Bauer([](QDomDocument &d) {
        deklaration(d, QStringLiteral("version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\""));
        QDomElement r = element(d, d, QStringLiteral("nachricht"));
        QDomElement c = element(d, r, QStringLiteral("content"));
        c.appendChild(d.createTextNode(QStringLiteral("vor")));
        element(d, c, QStringLiteral("leer"));
        c.appendChild(d.createProcessingInstruction(QStringLiteral("pi"), QStringLiteral("daten <roh> & \"so\"")));
        element(d, element(d, c, QStringLiteral("a")), QStringLiteral("b")).appendChild(d.createTextNode(QStringLiteral("t")));
        c.appendChild(d.createTextNode(QStringLiteral("nach")));
        element(d, r, QStringLiteral("größe")).setAttribute(QStringLiteral("maß"), QStringLiteral("ä"));
    }) << true;
    // Indices 0, 7, 14 up to 56 are set a second time, which replaces nine values and adds no
    // attribute. Removing number 3 leaves 59, so the order is compared on a set that was changed
    // after it was filled.
    QTest::newRow("many attributes, some set again") << Bauer([](QDomDocument &d) {
        QDomElement r = element(d, d, QStringLiteral("position"));
        for (int i = 0; i < 60; ++i)
            r.setAttribute(QStringLiteral("attribut%1").arg(i), i);
        for (int i = 0; i < 60; i += 7)
            r.setAttribute(QStringLiteral("attribut%1").arg(i), QStringLiteral("neu"));
        r.removeAttribute(QStringLiteral("attribut3"));
    }) << true;
    // The chain starts at the document itself, so the first element becomes the root and each
    // further one the only child of the last. A traversal that calls itself per level needs 5000
    // nested calls here.
    QTest::newRow("deep nesting") << Bauer([](QDomDocument &d) {
        QDomNode e = d;
        for (int i = 0; i < 5000; ++i)
            e = element(d, e, QStringLiteral("e"));
    }) << true;
    QTest::newRow("long text over many blocks") << Bauer([](QDomDocument &d) {
        QString s;
        // besondere holds 20 UTF-16 units, so the text has 100,000. Its characters take one to
        // four bytes in UTF-8 and some become escapes, so the output size cannot be derived from
        // the unit count alone.
        for (int i = 0; i < 5000; ++i)
            s += besondere;
        element(d, d, QStringLiteral("r")).appendChild(d.createTextNode(s));
        element(d, d.documentElement(), QStringLiteral("a")).setAttribute(QStringLiteral("x"), s);
    }) << true;

    // Left to Qt.
    QTest::newRow("comment") << Bauer([](QDomDocument &d) {
        QDomElement r = element(d, d, QStringLiteral("r"));
        r.appendChild(d.createComment(QStringLiteral("hinweis-")));
        element(d, r, QStringLiteral("e"));
    }) << false;
    // The content holds ]]>, the sequence that ends a CDATA section, so it cannot be written
    // unchanged inside a single one.
    QTest::newRow("CDATA") << Bauer([](QDomDocument &d) {
        element(d, d, QStringLiteral("r")).appendChild(d.createCDATASection(QStringLiteral("<a>]]>")));
    }) << false;
    QTest::newRow("element namespace") << Bauer([](QDomDocument &d) {
        d.appendChild(d.createElementNS(QStringLiteral("urn:x"), QStringLiteral("p:r")));
    }) << false;
    QTest::newRow("attribute namespace") << Bauer([](QDomDocument &d) {
        element(d, d, QStringLiteral("r")).setAttributeNS(QStringLiteral("urn:x"), QStringLiteral("p:a"), QStringLiteral("v"));
    }) << false;
    // UTF-8 output does not fit this declaration: ä is the single byte E4 in ISO-8859-1 but C3 A4
    // in UTF-8, and the euro sign has no code there at all.
    QTest::newRow("Latin-1 declaration") << Bauer([](QDomDocument &d) {
        deklaration(d, QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\""));
        element(d, d, QStringLiteral("r")).setAttribute(QStringLiteral("a"), QStringLiteral("ä€"));
    }) << false;
    // A plain search for encoding= first hits the tail of xencoding and finds UTF-8, while the
    // attribute really called encoding names another charset, in single quotes. The row expects
    // such a declaration to be left to Qt.
    QTest::newRow("declaration with two encodings") << Bauer([](QDomDocument &d) {
        deklaration(d, QStringLiteral("version=\"1.0\" xencoding=\"UTF-8\" encoding='ISO-8859-1'"));
        element(d, d, QStringLiteral("r")).setAttribute(QStringLiteral("a"), QStringLiteral("€"));
    }) << false;
    QTest::newRow("document type") << Bauer([](QDomDocument &d) {
        d.setContent(QStringLiteral("<!DOCTYPE r><r a=\"1\"/>"));
    }) << false;
    QTest::newRow("entity reference") << Bauer([](QDomDocument &d) {
        element(d, d, QStringLiteral("r")).appendChild(d.createEntityReference(QStringLiteral("amp")));
    }) << false;
}

void TestTzXmlAusgabe::wieQt()
{
    QFETCH(Bauer, bauer);
    QFETCH(bool, eigen);

    // The constructor with a name gives a real node at once. A default-constructed document is
    // null until its first create call, and element() would then append the root to a null copy.
    // Braces are needed because parentheses around QString() would declare a function.
    QDomDocument dokument{QString()};
    bauer(dokument);
    const QByteArray erwartet = dokument.toByteArray(-1);
    // Starts at the opposite of the expected value, so the later check also fails if the call
    // leaves the flag untouched.
    bool selbst = !eigen;
    QCOMPARE(Tz::xmlToUtf8(dokument, &selbst), erwartet);
    // The rows meant for the writer pass only if it wrote them itself.
    QCOMPARE(selbst, eigen);
}

// Random documents: names, values and text drawn from the characters that
// matter, elements with up to 40 attributes, text and instructions between.
void TestTzXmlAusgabe::zufaelligeDokumente()
{
    // KORDO_ZUFALL_SAAT repeats a run that failed.
    bool gesetzt = false;
    const quint32 vorgabe = qEnvironmentVariable("KORDO_ZUFALL_SAAT").toUInt(&gesetzt);
    // The flag from toUInt() decides, not the number, so 0 is a usable seed; an unset or
    // non-numeric variable leads to a fresh one. Adding or moving a draw below changes which
    // documents a known seed produces.
    const quint32 saat = gesetzt ? vorgabe : QRandomGenerator::global()->generate();
    QRandomGenerator zufall(saat);
    const QStringList namen = {QStringLiteral("a"), QStringLiteral("beleg"), QStringLiteral("position"),
                               QStringLiteral("größe"), QStringLiteral("x-y.z"), QStringLiteral("n1")};
    // Gives 0 to 11 units, about a third of them from besondere and the others printable ASCII.
    // Surrogate halves are drawn singly, so they mostly stand alone. The result need not be
    // well-formed XML, as it is only compared and not parsed again.
    auto text = [&] {
        QString s;
        const int laenge = int(zufall.bounded(12));
        for (int i = 0; i < laenge; ++i) {
            if (zufall.bounded(3) == 0)
                s += besondere.at(int(zufall.bounded(besondere.size())));
            else
                s += QChar(ushort(zufall.bounded(0x20, 0x7F)));
        }
        return s;
    };
    for (int runde = 0; runde < 300; ++runde) {
        QDomDocument dokument{QString()};
        if (zufall.bounded(2))
            deklaration(dokument);
        QDomElement wurzel = element(dokument, dokument, namen.at(int(zufall.bounded(namen.size()))));
        QList<QDomElement> elemente{wurzel};
        const int knoten = int(zufall.bounded(1, 60));
        for (int k = 0; k < knoten; ++k) {
            // Any element made so far can be the parent, so depth and mixture of children arise by
            // chance. Values 2 and 3 of the following draw both fall to the default branch, which
            // makes half of the nodes elements.
            QDomElement eltern = elemente.at(int(zufall.bounded(elemente.size())));
            switch (zufall.bounded(4)) {
            case 0:
                eltern.appendChild(dokument.createTextNode(text()));
                break;
            case 1:
                eltern.appendChild(dokument.createProcessingInstruction(QStringLiteral("pi"), text()));
                break;
            default: {
                QDomElement e = element(dokument, eltern, namen.at(int(zufall.bounded(namen.size()))));
                // The bound is exclusive, so 40 is the highest number of calls. Names come from 50
                // choices and repeat, so some calls overwrite an earlier value and the element
                // ends up with fewer attributes.
                const int attribute = int(zufall.bounded(41));
                for (int a = 0; a < attribute; ++a)
                    e.setAttribute(QStringLiteral("at%1").arg(zufall.bounded(50)), text());
                elemente.append(e);
            }
            }
        }
        const QByteArray erwartet = dokument.toByteArray(-1);
        bool selbst = false;
        const QByteArray geschrieben = Tz::xmlToUtf8(dokument, &selbst);
        QVERIFY(selbst);
        if (geschrieben != erwartet) {
            // Ends at the first differing byte, or at the length of the shorter array if one is
            // the beginning of the other. The message then shows up to 80 expected bytes from 40
            // before that place, in hex because they may be unprintable.
            int stelle = 0;
            while (stelle < geschrieben.size() && stelle < erwartet.size() && geschrieben[stelle] == erwartet[stelle])
                ++stelle;
            qWarning("seed %u, round %d, first difference at byte %d: ...%s", saat, runde, stelle,
                     erwartet.mid(qMax(0, stelle - 40), 80).toHex(' ').constData());
            QCOMPARE(geschrieben, erwartet);
        }
    }
}

// Every protocol fixture as Qt reads it from its file.
void TestTzXmlAusgabe::fixturesWieQt()
{
    const QDir ordner(TestEnv::dataFile(QStringLiteral("protocol")));
    const QStringList dateien = ordner.entryList({QStringLiteral("*.xml")}, QDir::Files);
    // A missing or empty directory gives an empty list, and the loop would then pass without
    // comparing anything.
    QVERIFY(dateien.size() >= 10);
    for (const QString &name : dateien) {
        QFile datei(ordner.filePath(name));
        QVERIFY2(datei.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray inhalt = datei.readAll();
        QDomDocument dokument;
        QVERIFY2(dokument.setContent(inhalt), qPrintable(name));
        bool selbst = false;
        QVERIFY2(Tz::xmlToUtf8(dokument, &selbst) == dokument.toByteArray(-1), qPrintable(name));
        // Comments are left to Qt.
        QVERIFY2(selbst == !inhalt.contains("<!--"), qPrintable(name));
    }
}

// Runs the slots under a QCoreApplication, so no display is needed. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestTzXmlAusgabe)
#include "tst_tzxmlausgabe.moc"
