/*
 * Writes pictures with ids to XML for a given protocol version, reads them back and compares
 * sizes, ids and colours. bilderToXml() produces the elements and liesBilder() feeds them to
 * bilderFromXml() with the same version, since the form of the picture data depends on it. One
 * further test parses hand-written elements that hold no usable picture.
 */
#include "protocol/client/idbild.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QRegularExpression>
#include <QtTest>

using namespace BelegTest;

namespace {

// elementsByTagName() searches all depths, so a picture nested in another element is found too, in
// document order.
QList<IDBild> liesBilder(const QDomElement &parent, int peer)
{
    return bilderFromXml(parent.elementsByTagName(QStringLiteral("bild")), version(peer));
}

} // namespace

class TestIDBild : public QObject
{
    Q_OBJECT

private slots:
    void formsPerVersion_data();
    void formsPerVersion();
    void scaledToTheProtocolSize_data();
    void scaledToTheProtocolSize();
    void nullAndUnreadablePictures();
};

void TestIDBild::formsPerVersion_data()
{
    QTest::addColumn<int>("peer");
    // The rows sit on both sides of the two changes of form: text from 48 on, a Base64 attribute
    // at 47, a hex attribute at 46.
    QTest::newRow("59") << 59;
    QTest::newRow("48") << 48;
    QTest::newRow("47") << 47;
    QTest::newRow("46") << 46;
}

void TestIDBild::formsPerVersion()
{
    QFETCH(int, peer);
    QDomDocument dokument;
    QDomElement parent = dokument.createElement(QStringLiteral("bemerkung"));
    bilderToXml(dokument, parent, {IDBild(12, testBild(400, 300)), IDBild(0, testBild(30, 60))}, version(peer));

    const QDomElement erstes = parent.firstChildElement(QStringLiteral("bild"));
    QCOMPARE(erstes.attribute(QStringLiteral("id")), QStringLiteral("12"));
    // An id of 0 is written as no attribute at all and reads back as 0 further down.
    QVERIFY(!erstes.nextSiblingElement().hasAttribute(QStringLiteral("id")));
    if (peer >= 48) {
        const QString text = erstes.text();
        QVERIFY(!erstes.hasAttribute(QStringLiteral("data")));
        QVERIFY(text.startsWith(QLatin1Char('\n')));
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        const QStringList zeilen = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(zeilen.size() > 1);
        for (const QString &zeile : zeilen)
            QVERIFY(zeile.size() <= 200);
        // The Base64 padding is left out in the text as well as in the attribute; decoding works
        // without it.
        QVERIFY(!text.contains(QLatin1Char('=')));
    } else if (peer == 47) {
        QVERIFY(erstes.text().isEmpty());
        const QString data = erstes.attribute(QStringLiteral("data"));
        QVERIFY(!data.contains(QLatin1Char('\n')));
        QVERIFY(!data.contains(QLatin1Char('=')));
        QVERIFY(QByteArray::fromBase64(data.toLatin1()).startsWith("\xFF\xD8"));
    } else {
        // The JPG start 0xFF 0xD8 as signed bytes plus 128: "7f58".
        QVERIFY(erstes.attribute(QStringLiteral("data")).startsWith(QStringLiteral("7f58")));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$"))
                    .match(erstes.attribute(QStringLiteral("data")))
                    .hasMatch());
    }

    const QList<IDBild> gelesen = liesBilder(parent, peer);
    QCOMPARE(gelesen.size(), 2);
    QCOMPARE(gelesen.at(0).first, 12);
    // The size is unchanged because both pictures lie below the 1280 limit checked in the scaling
    // test.
    QCOMPARE(gelesen.at(0).second.size(), QSize(400, 300));
    QCOMPARE(gelesen.at(1).first, 0);
    QCOMPARE(gelesen.at(1).second.size(), QSize(30, 60));
    // The red third survives the JPG encoding.
    QVERIFY(qRed(gelesen.at(0).second.pixel(10, 10)) > 200);
    // JPG is lossy, so the colour is checked against bounds and not for equality.
    QVERIFY(qGreen(gelesen.at(0).second.pixel(10, 10)) < 60);
}

void TestIDBild::scaledToTheProtocolSize_data()
{
    QTest::addColumn<QSize>("original");
    QTest::addColumn<QSize>("gesendet");
    // The longer side becomes 1280 and the other follows: 3000 * 1280 / 4000 = 960. In the
    // portrait row 1500 * 1280 / 3000 = 640.
    QTest::newRow("landscape") << QSize(4000, 3000) << QSize(1280, 960);
    QTest::newRow("portrait") << QSize(1500, 3000) << QSize(640, 1280);
    QTest::newRow("small unchanged") << QSize(800, 600) << QSize(800, 600);
    QTest::newRow("exactly the limit") << QSize(1280, 720) << QSize(1280, 720);
}

void TestIDBild::scaledToTheProtocolSize()
{
    QFETCH(QSize, original);
    QFETCH(QSize, gesendet);
    QDomDocument dokument;
    QDomElement parent = dokument.createElement(QStringLiteral("bemerkung"));
    bilderToXml(dokument, parent, {IDBild(3, testBild(original.width(), original.height()))}, version(59));
    QCOMPARE(liesBilder(parent, 59).first().second.size(), gesendet);
}

void TestIDBild::nullAndUnreadablePictures()
{
    QDomDocument dokument;
    QDomElement parent = dokument.createElement(QStringLiteral("bemerkung"));
    // A null picture still gets its element, so the id 77 reaches the peer without any data.
    bilderToXml(dokument, parent, {IDBild(77, TzImage())}, version(59));
    const QDomElement leer = parent.firstChildElement();
    QCOMPARE(leer.tagName(), QStringLiteral("bild"));
    QCOMPARE(leer.attribute(QStringLiteral("id")), QStringLiteral("77"));
    QVERIFY(leer.text().isEmpty());
    QVERIFY(!leer.hasAttribute(QStringLiteral("data")));

    const QDomElement kaputt = TestXml::parse(dokument, QStringLiteral("<b><bild id=\"5\">kein Bild</bild>"
                                                                "<bild data=\"zz\"/><x><bild id=\"6\"/></x></b>"));
    const QList<IDBild> neu = liesBilder(kaputt, 59);
    // Unreadable pictures stay in the list as null pictures, so ids and positions are kept; the
    // third one is nested in another element.
    QCOMPARE(neu.size(), 3);
    QCOMPARE(neu.at(0).first, 5);
    QVERIFY(neu.at(0).second.isNull());
    QCOMPARE(neu.at(2).first, 6);
    // Read as version 46, the data attribute counts, and "zz" is no hex text.
    const QList<IDBild> alt = liesBilder(kaputt, 46);
    QCOMPARE(alt.size(), 3);
    QVERIFY(alt.at(1).second.isNull());
}

QTEST_GUILESS_MAIN(TestIDBild)
#include "tst_idbild.moc"
