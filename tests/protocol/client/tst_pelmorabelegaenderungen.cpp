/*
 * Checks three small contents against their XML: the update list, the customer change and the
 * remark. Most tests fill a content, write it through schreibe for a given peer version and read
 * the element back with fromXml; others parse handwritten XML to pin down what reading accepts and
 * what a failed read leaves behind. That last point differs by type: an update list keeps the
 * entries read before the failure, a customer change takes over its fields despite an unknown
 * kind, and a remark stays as it was. The test methods share no state, each builds its own
 * contents and documents.
 */
#include "protocol/client/pelmorabelegbemerkung.h"
#include "protocol/client/pelmorabelegkundenwechsel.h"
#include "protocol/client/pelmorabelegupdate.h"
#include "protocol/model/messagedocument.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// Flattens the held entries to "update/typ/id" groups joined by blanks, so that a single
// comparison covers their number, order and values: the entries (7, 2, 3) and (1, 1, 5) give
// "7/2/3 1/1/5".
QString eintraege(const PelmoraBelegUpdate &update)
{
    QStringList texte;
    // The const local keeps the range-for from detaching the list.
    const QList<PelmoraBelegUpdate::Eintrag> liste = update.getEintraege();
    for (const PelmoraBelegUpdate::Eintrag &eintrag : liste)
        texte << QStringLiteral("%1/%2/%3").arg(eintrag.update).arg(eintrag.typ).arg(eintrag.id);
    return texte.join(QLatin1Char(' '));
}

} // namespace

// The small contents that change a document after the server made it:
// deleting, moving to another customer, adding a remark with pictures.
class TestPelmoraBelegAenderungen : public QObject
{
    Q_OBJECT

private slots:
    void updateWritesOneOrMany();
    void updateReads_data();
    void updateReads();
    void updateTravelsInAMessage();
    void customerChange();
    void customerChangeWithUnknownKind();
    void remarkWritesAndReads_data();
    void remarkWritesAndReads();
    void remarkReadsKindAsNumber();
    void remarkEmail();
    void remarkScalesPictures();
};

void TestPelmoraBelegAenderungen::updateWritesOneOrMany()
{
    // The constructor takes update, typ and id in this order and already holds one entry.
    PelmoraBelegUpdate loeschen(1, 1, 4711);
    QDomDocument eins;
    const QDomElement beleg = schreibe(loeschen, eins, ClientKordo, version(59));
    QDomDocument erwartet;
    QCOMPARE(TestXml::attributBaum(beleg), TestXml::attributBaum(TestXml::parse(erwartet, QStringLiteral(
                                                                     "<beleg id=\"4711\" typ=\"1\" update=\"1\"/>"))));

    QDomDocument quelle;
    // An auftrag element becomes the entry 1/1/4712 and joins 4711. With two entries the root
    // changes from a bare beleg to belegupdates.
    QVERIFY(loeschen.fromXml(TestXml::parse(quelle, QStringLiteral("<auftrag id=\"4712\"/>")), 0, version(59)));
    QDomDocument zwei;
    const QDomElement updates = schreibe(loeschen, zwei, ClientKordo, version(59));
    QCOMPARE(updates.tagName(), QStringLiteral("belegupdates"));
    // One child for each entry directly below the root, in the order they were added.
    QCOMPARE(updates.childNodes().size(), 2);
    QCOMPARE(updates.lastChildElement().attribute(QStringLiteral("id")), QStringLiteral("4712"));

    // Reading a list back appends to what is held.
    PelmoraBelegUpdate wieder(2, 5, 1);
    // The held entry has three different numbers, so a mix-up of the fields would show. It stays
    // in front of the two that are read.
    QVERIFY(wieder.fromXml(updates, 0, version(59)));
    QCOMPARE(eintraege(wieder), QStringLiteral("2/5/1 1/1/4711 1/1/4712"));
}

// Columns are the XML, the expected result of fromXml and the entries held afterwards. The reading
// content starts with 7/2/3, so that text alone means nothing was added.
void TestPelmoraBelegAenderungen::updateReads_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("gelesen");
    QTest::addColumn<QString>("danach");

    // The auftrag element carries neither kind nor change; reading supplies 1 for both.
    QTest::newRow("order element deletes") << "<auftrag id=\"5\"/>" << true << "7/2/3 1/1/5";
    QTest::newRow("document with change") << "<beleg id=\"6\" typ=\"4\" update=\"2\"/>" << true << "7/2/3 2/4/6";
    QTest::newRow("document without change") << "<beleg id=\"6\" typ=\"4\"/>" << false << "7/2/3";
    // A missing id is no error, it reads as 0.
    QTest::newRow("order without id") << "<auftrag/>" << true << "7/2/3 1/1/0";
    QTest::newRow("other tag") << "<angebot id=\"6\" update=\"1\"/>" << false << "7/2/3";
    // Entry 1 is taken, entry 2 is found although it sits inside an unknown x element, and entry 3
    // lacks its update and ends the reading. Entry 4 is never reached, while 1 and 2 stay in the
    // content although the result is false.
    QTest::newRow("list stops at the first bad entry")
        << "<belegupdates><beleg id=\"1\" typ=\"1\" update=\"1\"/><x><beleg id=\"2\" typ=\"1\" update=\"1\"/></x>"
           "<beleg id=\"3\" typ=\"1\"/><beleg id=\"4\" typ=\"1\" update=\"1\"/></belegupdates>"
        << false << "7/2/3 1/1/1 1/1/2";
    // Success here means that no entry was bad, not that one was found.
    QTest::newRow("empty list") << "<belegupdates/>" << true << "7/2/3";
    QTest::newRow("tag is case-sensitive") << "<Auftrag id=\"5\"/>" << false << "7/2/3";
}

void TestPelmoraBelegAenderungen::updateReads()
{
    QFETCH(QString, xml);
    QFETCH(bool, gelesen);
    QFETCH(QString, danach);
    PelmoraBelegUpdate update(7, 2, 3);
    QDomDocument dokument;
    QCOMPARE(update.fromXml(TestXml::parse(dokument, xml), 0, version(59)), gelesen);
    QCOMPARE(eintraege(update), danach);
    // A null element fails in every row, whatever was read before.
    QVERIFY(!update.fromXml(QDomElement(), 0, version(59)));
}

// Sends the content through the bytes of a whole message instead of handing over the DOM element,
// so the wrapping and unwrapping by MessageDocument is covered too.
void TestPelmoraBelegAenderungen::updateTravelsInAMessage()
{
    const PelmoraBelegUpdate loeschen(1, 1, 99);
    MessageDocument nachricht(ClientKordo, 0);
    nachricht.setContent(&loeschen, PelmoraContent::getProtokollVersion());
    const MessageDocument empfangen(nachricht.toByteArray());
    PelmoraBelegUpdate gelesen(3, 3, 3);
    // The root of the unpacked content document is the element that fromXml expects; no envelope
    // has to be stripped first.
    QVERIFY(gelesen.fromXml(empfangen.getContentDocument().documentElement(), 0, version(59)));
    QCOMPARE(eintraege(gelesen), QStringLiteral("3/3/3 1/1/99"));

    // No entry at all still makes a list element.
    PelmoraBelegUpdate leer(1, 1, 1);
    QDomDocument quelle;
    QVERIFY(!leer.fromXml(TestXml::parse(quelle, QStringLiteral("<beleg/>")), 0, version(59)));
}

void TestPelmoraBelegAenderungen::customerChange()
{
    PelmoraBelegKundenWechsel wechsel;
    wechsel.setBeleg(4, 7001);
    // Outer blanks and XML special characters show that the password is neither trimmed nor
    // damaged on the way, unlike the text of a remark, which setText trims.
    wechsel.setZielkunde(20455, QStringLiteral(" geheim&<\"> "));
    QDomDocument dokument;
    const QDomElement element = schreibe(wechsel, dokument, ClientKordo, version(59));
    QCOMPARE(element.tagName(), QStringLiteral("belegkundenwechsel"));
    // Kind 4 travels as a word and has to come back as the number 4 below.
    QCOMPARE(element.attribute(QStringLiteral("typ")), QStringLiteral("lieferschein"));
    QCOMPARE(element.attribute(QStringLiteral("id")), QStringLiteral("7001"));
    QCOMPARE(element.attribute(QStringLiteral("zielkundennummer")), QStringLiteral("20455"));

    PelmoraBelegKundenWechsel gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(59)));
    QCOMPARE(gelesen.getTyp(), 4);
    QCOMPARE(gelesen.getId(), 7001);
    QCOMPARE(gelesen.getZielkundennummer(), 20455);
    QCOMPARE(gelesen.getZielkundenpasswort(), QStringLiteral(" geheim&<\"> "));
}

// An unknown kind makes fromXml return false, yet the other fields are taken over. A caller that
// ignores the result holds kind 0 together with the new id.
void TestPelmoraBelegAenderungen::customerChangeWithUnknownKind()
{
    PelmoraBelegKundenWechsel wechsel;
    // Values to be overwritten: kind 1 and id 5 must become 0 and 8, which shows that the old kind
    // does not survive.
    wechsel.setBeleg(1, 5);
    QDomDocument dokument;
    QVERIFY(!wechsel.fromXml(TestXml::parse(dokument, QStringLiteral("<belegkundenwechsel id=\"8\" typ=\"gutschrift\" "
                                                              "zielkundennummer=\"3\" zielkundenpasswort=\"pw\"/>")),
                             0, version(59)));
    QCOMPARE(wechsel.getTyp(), 0);
    QCOMPARE(wechsel.getId(), 8);
    QCOMPARE(wechsel.getZielkundennummer(), 3);
    QCOMPARE(wechsel.getZielkundenpasswort(), QStringLiteral("pw"));

    // A foreign element changes nothing.
    QVERIFY(!wechsel.fromXml(TestXml::parse(dokument, QStringLiteral("<belegbemerkung id=\"9\" typ=\"auftrag\"/>")), 0,
                             version(59)));
    QCOMPARE(wechsel.getId(), 8);
    // Kind 6 has no word. attribute() returns an empty string for a missing attribute as well as
    // for an empty one, so the comparison accepts both.
    wechsel.setBeleg(6, 1);
    QDomDocument ziel;
    QCOMPARE(schreibe(wechsel, ziel, ClientKordo, version(59)).attribute(QStringLiteral("typ")), QString());
}

// The peer versions lie on both sides of the format changes: from 48 on the picture is element
// text, below that it is in the "data" attribute, with a different encoding for 47 and 46.
void TestPelmoraBelegAenderungen::remarkWritesAndReads_data()
{
    QTest::addColumn<int>("peer");
    QTest::newRow("59: element text") << 59;
    QTest::newRow("47: Base64 attribute") << 47;
    QTest::newRow("46: hex attribute") << 46;
}

// Writes and reads with the same peer version, because the version decides where the picture data
// is placed.
void TestPelmoraBelegAenderungen::remarkWritesAndReads()
{
    QFETCH(int, peer);
    PelmoraBelegBemerkung bemerkung;
    bemerkung.setBeleg(1, 4711);
    bemerkung.setText(QStringLiteral("  Kratzer an der Scheibe, siehe Foto  "));
    // The list type is spelled out because setBilder also takes a list of IDBild. Pictures given
    // without an id get 0, as checked for the first one below.
    bemerkung.setBilder(QList<TzImage>{testBild(64, 48), testBild(20, 20)});
    QCOMPARE(bemerkung.getText(), QStringLiteral("Kratzer an der Scheibe, siehe Foto"));
    QCOMPARE(bemerkung.getBilder().first().first, 0);

    QDomDocument dokument;
    const QDomElement element = schreibe(bemerkung, dokument, ClientKordo, version(peer));
    QCOMPARE(element.tagName(), QStringLiteral("belegbemerkung"));
    QCOMPARE(element.attribute(QStringLiteral("typ")), QStringLiteral("auftrag"));
    QCOMPARE(element.attribute(QStringLiteral("id")), QStringLiteral("4711"));
    // Without an address the attribute is left out, not written empty.
    QVERIFY(!element.hasAttribute(QStringLiteral("email")));
    const QDomElement bildElement = element.firstChildElement(QStringLiteral("bild"));
    // The two checks complement each other: a line break opens the text from version 48 on, and
    // only older peers get the "data" attribute.
    QCOMPARE(bildElement.text().startsWith(QLatin1Char('\n')), peer >= 48);
    QCOMPARE(bildElement.hasAttribute(QStringLiteral("data")), peer < 48);

    PelmoraBelegBemerkung gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(peer)));
    QCOMPARE(gelesen.getTyp(), 1);
    QCOMPARE(gelesen.getId(), 4711);
    QCOMPARE(gelesen.getText(), bemerkung.getText());
    QCOMPARE(gelesen.getBilder().size(), 2);
    // Both pictures are below the size limit, so they come back in their order with unchanged
    // sizes.
    QCOMPARE(gelesen.getBilder().at(0).second.size(), QSize(64, 48));
    QCOMPARE(gelesen.getBilder().at(1).second.size(), QSize(20, 20));
}

// The kind may be a number as well as a word. Words are case-sensitive, and a refused element
// leaves the remark as it was.
void TestPelmoraBelegAenderungen::remarkReadsKindAsNumber()
{
    PelmoraBelegBemerkung bemerkung;
    QDomDocument dokument;
    QVERIFY(bemerkung.fromXml(TestXml::parse(dokument, QStringLiteral("<belegbemerkung typ=\"3\" id=\"12\"/>")), 0,
                              version(59)));
    QCOMPARE(bemerkung.getTyp(), 3);
    QCOMPARE(bemerkung.getId(), 12);
    QVERIFY(!bemerkung.fromXml(TestXml::parse(dokument, QStringLiteral("<belegbemerkung typ=\"Auftrag\" id=\"13\"/>")), 0,
                               version(59)));
    // Still 12 and not 13: an unknown kind is refused before the id is taken over, other than in
    // the customer change.
    QCOMPARE(bemerkung.getId(), 12);
    QVERIFY(!bemerkung.fromXml(TestXml::parse(dokument, QStringLiteral("<belegbemerkungen typ=\"1\" id=\"14\"/>")), 0,
                               version(59)));
    QCOMPARE(bemerkung.getTyp(), 3);
}

// The address is stored in lower case. An unusable one does not make the reading fail, it is
// passed over and the address held before stays.
void TestPelmoraBelegAenderungen::remarkEmail()
{
    PelmoraBelegBemerkung bemerkung;
    QDomDocument dokument;
    QVERIFY(bemerkung.fromXml(TestXml::parse(dokument, QStringLiteral("<belegbemerkung typ=\"auftrag\" id=\"1\" "
                                                               "email=\"Werkstatt@Brandt.Example\"/>")),
                              0, version(59)));
    QCOMPARE(bemerkung.getEmail(), QStringLiteral("werkstatt@brandt.example"));
    QVERIFY(bemerkung.fromXml(TestXml::parse(dokument, QStringLiteral("<belegbemerkung typ=\"auftrag\" id=\"1\" "
                                                               "email=\"keine adresse\"/>")),
                              0, version(59)));
    QCOMPARE(bemerkung.getEmail(), QStringLiteral("werkstatt@brandt.example"));
}

// Pictures are shrunk so that the longer side is at most 1280, with the ratio kept: 4000 x 3000
// becomes 1280 x 960, while 800 x 600 is not enlarged.
void TestPelmoraBelegAenderungen::remarkScalesPictures()
{
    PelmoraBelegBemerkung bemerkung;
    bemerkung.setBilder(QList<IDBild>{IDBild(8, testBild(4000, 3000)), IDBild(9, testBild(800, 600))});
    QCOMPARE(bemerkung.getBilder().at(0).first, 8);
    QCOMPARE(bemerkung.getBilder().at(0).second.size(), QSize(1280, 960));
    QCOMPARE(bemerkung.getBilder().at(1).second.size(), QSize(800, 600));

    // Pictures read from a remark are scaled as well.
    QDomDocument dokument;
    QDomElement element = dokument.createElement(QStringLiteral("belegbemerkung"));
    element.setAttribute(QStringLiteral("typ"), QStringLiteral("rechnung"));
    QDomElement bildElement = dokument.createElement(QStringLiteral("bild"));
    // The picture is written directly with bildToXml, since setBilder would shrink it before it
    // reached the XML and the scaling on reading would go untested.
    bildToXml(dokument, bildElement, testBild(2600, 1300), version(59), true);
    element.appendChild(bildElement);
    PelmoraBelegBemerkung gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(59)));
    // 2600 x 1300 is halved in ratio, so a width of 1280 gives a height of 640.
    QCOMPARE(gelesen.getBilder().first().second.size(), QSize(1280, 640));
}

// Runs without a GUI application. The moc include below is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestPelmoraBelegAenderungen)
#include "tst_pelmorabelegaenderungen.moc"
