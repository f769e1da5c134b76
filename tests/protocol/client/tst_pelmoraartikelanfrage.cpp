/*
 * Checks how an article query turns its numbered entries into an artikelanfragen element and how
 * it reads such an element back. The writing tests fill a query through its setters, serialise it
 * for a given peer and protocol version and compare the resulting attributes. The reading tests
 * parse XML text or a fixture, pass the root to fromXml and look at the getters or at the plain
 * entry structs. Two tests go full circle, one by rereading its own output, one by sending the
 * query through a message as bytes. No state is shared between the tests, since each builds its
 * own query objects.
 */
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/model/messagedocument.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// Sends the hand-written XML through the same parsing and flattening as the real output, so both
// sides of a comparison have the same form. The document can be local because only plain strings
// leave the function.
QStringList erwartet(const QString &xml)
{
    QDomDocument dokument;
    return TestXml::attributBaum(TestXml::parse(dokument, xml));
}

// The caller supplies the document because the returned element is a handle into its tree; with a
// local document the element would lose the tree it belongs to.
QDomElement element(QDomDocument &dokument, const QString &xml)
{
    return TestXml::parse(dokument, xml);
}

} // namespace

// The numbered article queries the client sends: written as the server
// expects them, and read back tolerantly.
class TestPelmoraArtikelAnfrage : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls the private slots in the order of their declaration, but none of them relies on
    // what an earlier one did.
    void writesEntriesInIndexOrder();
    void writesDefaultsOfANewEntry();
    // QtTest pairs a slot ending in _data with the test of the same name and runs that test once
    // per row. Renaming one of the two without the other breaks the pair.
    void writesSearchTypeKeys_data();
    void writesSearchTypeKeys();
    void readsSearchTypeKeys_data();
    void readsSearchTypeKeys();
    void readsFixture();
    void readKeepsEntriesHeldBefore();
    void refusesOtherRoot();
    void readsMaxHersteller_data();
    void readsMaxHersteller();
    void quantityTravelsWithoutUnit();
    void settersAndGetters();
    void travelsInAMessage();
    void takesOverTheEntriesOfAnother();
};

// Entry 7 is filled before entry 2, yet 2 must come first in the output: the index decides the
// order, not the time of insertion. The two entries use different search types, so the comparison
// also shows which attributes are left out when unset, such as suchmuster and hersteller on entry
// 2.
void TestPelmoraArtikelAnfrage::writesEntriesInIndexOrder()
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(7, PelmoraArtikelAnfrage::Exaktsuche);
    // The blanks at both ends are part of the test: the expected output below has "OC 90", with
    // the inner blank kept.
    anfrage.setSuchmuster(7, QStringLiteral("  OC 90 "));
    anfrage.setHersteller(7, QStringLiteral("Knecht"));
    anfrage.setEanCode(7, QStringLiteral("4011558000000"));
    anfrage.setLieferantNummer(7, QStringLiteral("L-77"));
    anfrage.setEinspeiserID(7, 21);
    anfrage.setMenge(7, Menge(4.0));
    anfrage.addAnfrage(2, PelmoraArtikelAnfrage::ArtikelId);
    anfrage.setArtikelID(2, 4711);
    anfrage.setMenge(2, Menge(2.0));
    anfrage.setForceOnlineCheck(2, true);
    anfrage.setErsatzartikelSuche(2, true);
    anfrage.setFahrzeugdaten(2, true);

    QDomDocument dokument;
    const QDomElement root = schreibe(anfrage, dokument, ClientKordo, version(59));
    // The whole tree is compared, so an extra attribute fails just as a lacking one does. Whole
    // quantities lose their decimals (4.0 becomes "4"), and the three flags are written even when
    // they are false.
    QCOMPARE(TestXml::attributBaum(root),
             erwartet(QStringLiteral(
                 "<artikelanfragen>"
                 "<artikelanfrage id=\"2\" suchtyp=\"artikelid\" menge=\"2\" artikelid=\"4711\""
                 " forceonlinecheck=\"T\" ersatzartikelsuche=\"T\" fahrzeugdaten=\"T\"/>"
                 "<artikelanfrage id=\"7\" suchmuster=\"OC 90\" suchtyp=\"exaktsuche\" eancode=\"4011558000000\""
                 " lieferantnummer=\"L-77\" hersteller=\"Knecht\" einspeiserid=\"21\" menge=\"4\""
                 " forceonlinecheck=\"F\" ersatzartikelsuche=\"F\" fahrzeugdaten=\"F\"/>"
                 "</artikelanfragen>")));
    // attributBaum is depth first, so the first child line is the entry with index 2.
    QCOMPARE(root.firstChildElement().attribute(QStringLiteral("id")), QStringLiteral("2"));
    QCOMPARE(root.lastChildElement().attribute(QStringLiteral("id")), QStringLiteral("7"));
    // Thirteen calls on two indices must leave two elements; a setter that added an entry instead
    // of finding the existing one would show up here.
    QCOMPARE(root.childNodes().size(), 2);
}

void TestPelmoraArtikelAnfrage::writesDefaultsOfANewEntry()
{
    // An entry made by a setter: 0 pieces, exact search, only the always-written attributes.
    PelmoraArtikelAnfrage anfrage;
    // No addAnfrage comes first, so the setter itself has to create entry 0. It does so even for
    // false, the value the flag would have anyway, which leaves the other fields at their
    // defaults.
    anfrage.setForceOnlineCheck(0, false);
    QCOMPARE(anfrage.getAnzahl(), 1);
    QCOMPARE(anfrage.getMenge(0).toDouble(), 0.0);
    // Zero pieces is a real quantity and not an unset one, so validity and unit are checked apart
    // from the number.
    QVERIFY(anfrage.getMenge(0).isValid());
    QCOMPARE(int(anfrage.getMenge(0).getEinheit()), int(Menge::Stueck));
    QCOMPARE(kanonisch(anfrage, ClientKordo, version(59)),
             erwartet(QStringLiteral("<artikelanfragen><artikelanfrage id=\"0\" suchtyp=\"exaktsuche\" menge=\"0\""
                                     " forceonlinecheck=\"F\" ersatzartikelsuche=\"F\" fahrzeugdaten=\"F\"/>"
                                     "</artikelanfragen>")));

    // An empty query is a bare root, whatever the peer.
    const PelmoraArtikelAnfrage leer;
    // The root carries no attributes either: a maker limit of 0 and an empty language are not
    // written.
    QCOMPARE(kanonisch(leer, ClientShop, version(46)), erwartet(QStringLiteral("<artikelanfragen/>")));
}

// The rows use bare numbers instead of enumerators, which ties each key to its number. The last
// two rows lie outside 0 to 3 and must be written as exact search.
void TestPelmoraArtikelAnfrage::writesSearchTypeKeys_data()
{
    QTest::addColumn<int>("suchtyp");
    QTest::addColumn<QString>("key");
    QTest::newRow("anfangssuche") << 0 << QStringLiteral("anfangssuche");
    QTest::newRow("exaktsuche") << 1 << QStringLiteral("exaktsuche");
    QTest::newRow("artikelid") << 2 << QStringLiteral("artikelid");
    QTest::newRow("tecdoc") << 3 << QStringLiteral("tecdoc");
    QTest::newRow("unknown 9") << 9 << QStringLiteral("exaktsuche");
    QTest::newRow("negative") << -1 << QStringLiteral("exaktsuche");
}

void TestPelmoraArtikelAnfrage::writesSearchTypeKeys()
{
    QFETCH(int, suchtyp);
    QFETCH(QString, key);
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(1, suchtyp);
    // The fallback happens on writing, not on storing: 9 stays 9 in the query and becomes
    // "exaktsuche" in the XML. Read back, such an entry would therefore have type 1.
    QCOMPARE(anfrage.getSuchTyp(1), suchtyp);
    QDomDocument dokument;
    const QDomElement root = schreibe(anfrage, dokument, ClientKordo, version(59));
    QCOMPARE(root.firstChildElement(QStringLiteral("artikelanfrage")).attribute(QStringLiteral("suchtyp")), key);
}

// The column holds the complete attribute and not just its value, so that a row can leave the
// attribute out altogether. Keys match in any letter case, and whatever is not recognised means
// exact search.
void TestPelmoraArtikelAnfrage::readsSearchTypeKeys_data()
{
    QTest::addColumn<QString>("attribut");
    QTest::addColumn<int>("suchtyp");
    QTest::newRow("lower case") << QStringLiteral("suchtyp=\"anfangssuche\"") << 0;
    QTest::newRow("capitals") << QStringLiteral("suchtyp=\"ARTIKELID\"") << 2;
    QTest::newRow("mixed case") << QStringLiteral("suchtyp=\"TecDoc\"") << 3;
    QTest::newRow("exact") << QStringLiteral("suchtyp=\"exaktsuche\"") << 1;
    QTest::newRow("unknown") << QStringLiteral("suchtyp=\"volltext\"") << 1;
    QTest::newRow("empty") << QStringLiteral("suchtyp=\"\"") << 1;
    // The empty string replaces %1 with nothing, so the element has just its id. The row before
    // differs in that the attribute is there with an empty value.
    QTest::newRow("missing") << QString() << 1;
}

void TestPelmoraArtikelAnfrage::readsSearchTypeKeys()
{
    QFETCH(QString, attribut);
    QFETCH(int, suchtyp);
    QDomDocument dokument;
    PelmoraArtikelAnfrage anfrage;
    QVERIFY(anfrage.fromXml(element(dokument, QStringLiteral("<artikelanfragen><artikelanfrage id=\"4\" %1/>"
                                                             "</artikelanfragen>")
                                                  .arg(attribut)),
                            0, version(59)));
    // An unknown search type must not cost the entry: it is still filed under its id 4.
    QCOMPARE(anfrage.getIndizes(), QList<int>{4});
    QCOMPARE(anfrage.getSuchTyp(4), suchtyp);
}

// Covers reading in three steps: the fixture's values are checked, the query is written again, and
// that output is read into a second query. The structs from getAnfrage show the stored fields,
// which can differ from what the getters answer.
void TestPelmoraArtikelAnfrage::readsFixture()
{
    QDomDocument dokument;
    const QDomElement root = fixture(dokument, QStringLiteral("protocol/artikelanfragen.xml"));
    // fromXml refuses a null element as well, so without this check a fixture that could not be
    // loaded would look like a reading fault.
    QVERIFY(!root.isNull());
    PelmoraArtikelAnfrage anfrage;
    // The second argument is the time difference, which travelsInAMessage takes from the received
    // message. None of the values checked below is a time, so 30 must leave no trace in them.
    QVERIFY(anfrage.fromXml(root, 30, version(59)));
    QVERIFY(anfrage.getFehler().isEmpty());

    QCOMPARE(anfrage.getMaxHersteller(), 5);
    QCOMPARE(anfrage.getSprache(), QStringLiteral("deu"));
    // The nested entry is read too; the second element with id 2 is not.
    QCOMPARE(anfrage.getIndizes(), (QList<int>{2, 3, 4, 7}));

    const PelmoraArtikelAnfrage::Anfrage sieben = anfrage.getAnfrage(7);
    QCOMPARE(sieben.suchtyp, int(PelmoraArtikelAnfrage::Exaktsuche));
    QCOMPARE(sieben.suchmuster, QStringLiteral("OC 90"));
    // Reading stores the maker with its blanks, and the getter trims on the way out. Code that
    // uses the struct field directly has to expect " Knecht ".
    QCOMPARE(sieben.hersteller, QStringLiteral(" Knecht "));
    QCOMPARE(anfrage.getHersteller(7), QStringLiteral("Knecht"));
    QCOMPARE(sieben.eancode, QStringLiteral("4011558000000"));
    QCOMPARE(sieben.lieferantnummer, QStringLiteral("L-77"));
    QCOMPARE(sieben.einspeiserid, 21);
    QCOMPARE(sieben.herstellerid, 77);
    QCOMPARE(sieben.menge.toDouble(), 2.5);
    QVERIFY(sieben.forceonlinecheck);
    QVERIFY(!sieben.ersatzartikelsuche);
    QVERIFY(!sieben.fahrzeugdaten);
    QVERIFY(!sieben.tecdocfahrzeugid.isValid());

    const PelmoraArtikelAnfrage::Anfrage zwei = anfrage.getAnfrage(2);
    QCOMPARE(zwei.suchtyp, int(PelmoraArtikelAnfrage::ArtikelId));
    QCOMPARE(zwei.artikelid, 4711);
    QVERIFY(zwei.suchmuster.isEmpty());
    QCOMPARE(zwei.menge.toDouble(), 3.0);
    QVERIFY(zwei.forceonlinecheck);
    QVERIFY(zwei.fahrzeugdaten);

    const PelmoraArtikelAnfrage::Anfrage drei = anfrage.getAnfrage(3);
    QCOMPARE(drei.suchtyp, int(PelmoraArtikelAnfrage::TecDoc));
    QCOMPARE(drei.tecdocbaugruppenid, 100);
    QCOMPARE(drei.tecdocmotorid, 12);
    // The vehicle id pairs a kind with a number. PKW and 4711 are the same id that is written as
    // "P:4711" further down.
    QVERIFY(drei.tecdocfahrzeugid == TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 4711));
    // Without "menge" the query asks for one piece.
    QCOMPARE(drei.menge.toDouble(), 1.0);
    // Reading and creating have different defaults: an entry read without a quantity gets 1 piece,
    // while one created by a setter starts with 0.
    QVERIFY(drei.menge.isValid());
    QCOMPARE(int(drei.menge.getEinheit()), int(Menge::Stueck));

    const PelmoraArtikelAnfrage::Anfrage vier = anfrage.getAnfrage(4);
    QCOMPARE(vier.suchtyp, int(PelmoraArtikelAnfrage::Exaktsuche));
    QCOMPARE(vier.suchmuster, QStringLiteral("tief"));
    // An id of 0 means unset; the written form of this entry is checked below for having no
    // herstellerid at all.
    QCOMPARE(vier.herstellerid, 0);
    QVERIFY(!vier.tecdocfahrzeugid.isValid());

    // Written again, the vehicle id keeps its text form and unset ids stay out.
    QDomDocument geschrieben;
    const QDomElement wieder = schreibe(anfrage, geschrieben, ClientKordo, version(59));
    QCOMPARE(wieder.attribute(QStringLiteral("maxhersteller")), QStringLiteral("5"));
    QCOMPARE(wieder.attribute(QStringLiteral("sprache")), QStringLiteral("deu"));
    // Navigating by position relies on the ascending order 2, 3, 4, 7: the second child is entry
    // 3, the one after it entry 4, and the last child entry 7.
    const QDomElement dreiElement = wieder.firstChildElement().nextSiblingElement();
    QCOMPARE(dreiElement.attribute(QStringLiteral("id")), QStringLiteral("3"));
    QCOMPARE(dreiElement.attribute(QStringLiteral("tecdocfahrzeugid")), QStringLiteral("P:4711"));
    QCOMPARE(dreiElement.attribute(QStringLiteral("tecdocbaugruppenid")), QStringLiteral("100"));
    QCOMPARE(dreiElement.attribute(QStringLiteral("tecdocmotorid")), QStringLiteral("12"));
    const QDomElement vierElement = dreiElement.nextSiblingElement();
    QCOMPARE(vierElement.attribute(QStringLiteral("id")), QStringLiteral("4"));
    QVERIFY(!vierElement.hasAttribute(QStringLiteral("herstellerid")));
    QVERIFY(!vierElement.hasAttribute(QStringLiteral("tecdocfahrzeugid")));
    QCOMPARE(wieder.lastChildElement().attribute(QStringLiteral("herstellerid")), QStringLiteral("77"));

    // A second read of what was written changes nothing.
    PelmoraArtikelAnfrage zweite;
    QVERIFY(zweite.fromXml(wieder, 0, version(59)));
    // Both queries are compared in their written form, so what counts is that everything put on
    // the wire survives the trip.
    QCOMPARE(kanonisch(zweite, ClientKordo, version(59)), kanonisch(anfrage, ClientKordo, version(59)));
}

// The query already holds index 0 when it reads an element without an id. The held entry must come
// through whole: its type and article id stay, and not even its empty suchmuster is filled from
// the element. fromXml still reports success, and the free index 1 is added.
void TestPelmoraArtikelAnfrage::readKeepsEntriesHeldBefore()
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraArtikelAnfrage::ArtikelId);
    anfrage.setArtikelID(0, 99);
    QDomDocument dokument;
    QVERIFY(anfrage.fromXml(element(dokument, QStringLiteral("<artikelanfragen>"
                                                             "<artikelanfrage suchmuster=\"neu\"/>"
                                                             "<artikelanfrage id=\"1\" suchmuster=\"eins\"/>"
                                                             "</artikelanfragen>")),
                            0, version(59)));
    QCOMPARE(anfrage.getIndizes(), (QList<int>{0, 1}));
    QCOMPARE(anfrage.getSuchTyp(0), int(PelmoraArtikelAnfrage::ArtikelId));
    QCOMPARE(anfrage.getArtikelID(0), 99);
    QVERIFY(anfrage.getSuchmuster(0).isEmpty());
    QCOMPARE(anfrage.getSuchmuster(1), QStringLiteral("eins"));

    // addAnfrage leaves an existing entry alone too.
    anfrage.addAnfrage(0, PelmoraArtikelAnfrage::Anfangssuche);
    // The call asks for a different search type on purpose of the check: a taken index is neither
    // retyped nor reset, so the article id 99 stays as well.
    QCOMPARE(anfrage.getSuchTyp(0), int(PelmoraArtikelAnfrage::ArtikelId));
    QCOMPARE(anfrage.getArtikelID(0), 99);
}

void TestPelmoraArtikelAnfrage::refusesOtherRoot()
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.setSuchmuster(3, QStringLiteral("alt"));
    // A snapshot of the written form covers the entries and the root attributes in one comparison
    // after each refusal.
    const QStringList vorher = kanonisch(anfrage, ClientKordo, version(59));
    // The root name must match exactly, including case, unlike the search type keys. Two of the
    // roots carry maxhersteller or sprache, which shows that no attribute is taken over before the
    // name has been accepted.
    for (const QString &xml : {QStringLiteral("<artikelanfrage id=\"1\" suchmuster=\"x\"/>"),
                               QStringLiteral("<ArtikelAnfragen maxhersteller=\"3\"><artikelanfrage id=\"1\"/>"
                                              "</ArtikelAnfragen>"),
                               QStringLiteral("<beleganfragen sprache=\"en\"/>")}) {
        QDomDocument dokument;
        QVERIFY2(!anfrage.fromXml(element(dokument, xml), 0, version(59)), qPrintable(xml));
        QCOMPARE(kanonisch(anfrage, ClientKordo, version(59)), vorher);
        QCOMPARE(anfrage.getMaxHersteller(), 0);
        QVERIFY(anfrage.getSprache().isEmpty());
    }
    QVERIFY(!anfrage.fromXml(QDomElement(), 0, version(59)));
    QCOMPARE(anfrage.getIndizes(), QList<int>{3});
}

// Each row is read into a query that already holds 8 makers and the language "deu", so the
// expected values show what is replaced and what stays.
void TestPelmoraArtikelAnfrage::readsMaxHersteller_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("maxHersteller");
    QTest::addColumn<QString>("sprache");
    QTest::newRow("value") << QStringLiteral("<artikelanfragen maxhersteller=\"12\"/>") << 12 << QString();
    // A negative limit is ignored and leaves the 8, whereas an absent or non-numeric one counts as
    // 0 and overwrites it.
    QTest::newRow("negative keeps previous") << QStringLiteral("<artikelanfragen maxhersteller=\"-3\"/>") << 8
                                             << QString();
    QTest::newRow("missing sets 0") << QStringLiteral("<artikelanfragen/>") << 0 << QString();
    QTest::newRow("not a number sets 0") << QStringLiteral("<artikelanfragen maxhersteller=\"viele\"/>") << 0
                                         << QString();
    // Languages end up as lower-case three-letter codes: "en" becomes "eng" and "FRA" becomes
    // "fra". An unknown or absent language clears the earlier one.
    QTest::newRow("two-letter language") << QStringLiteral("<artikelanfragen maxhersteller=\"0\" sprache=\"en\"/>")
                                         << 0 << QStringLiteral("eng");
    QTest::newRow("three-letter language") << QStringLiteral("<artikelanfragen sprache=\"FRA\"/>") << 0
                                           << QStringLiteral("fra");
    QTest::newRow("unknown language") << QStringLiteral("<artikelanfragen sprache=\"xx\"/>") << 0 << QString();
}

void TestPelmoraArtikelAnfrage::readsMaxHersteller()
{
    QFETCH(QString, root);
    QFETCH(int, maxHersteller);
    QFETCH(QString, sprache);

    // Start from a query that read 8 makers and a language.
    PelmoraArtikelAnfrage anfrage;
    QDomDocument vorher;
    QVERIFY(anfrage.fromXml(element(vorher, QStringLiteral("<artikelanfragen maxhersteller=\"8\" sprache=\"de\"/>")),
                            0, version(59)));
    QCOMPARE(anfrage.getMaxHersteller(), 8);
    QCOMPARE(anfrage.getSprache(), QStringLiteral("deu"));

    QDomDocument dokument;
    // The same object reads twice. Values on the root follow the latest read, in contrast to
    // entries, where the one held first wins.
    QVERIFY(anfrage.fromXml(element(dokument, root), 0, version(59)));
    QCOMPARE(anfrage.getMaxHersteller(), maxHersteller);
    QCOMPARE(anfrage.getSprache(), sprache);
    QCOMPARE(anfrage.getAnzahl(), 0);
}

void TestPelmoraArtikelAnfrage::quantityTravelsWithoutUnit()
{
    PelmoraArtikelAnfrage anfrage;
    // An entry in litres is the telling case, because pieces are also what the reader assumes and
    // would hide the loss of the unit.
    anfrage.setMenge(5, Menge(1.5, Menge::Liter));
    QCOMPARE(int(anfrage.getMenge(5).getEinheit()), int(Menge::Liter));
    QDomDocument dokument;
    const QDomElement root = schreibe(anfrage, dokument, ClientKordo, version(59));
    // The decimal separator on the wire is a comma, and no unit goes with the number.
    QCOMPARE(root.firstChildElement().attribute(QStringLiteral("menge")), QStringLiteral("1,5"));

    PelmoraArtikelAnfrage gelesen;
    QVERIFY(gelesen.fromXml(root, 0, version(59)));
    QCOMPARE(gelesen.getMenge(5).toDouble(), 1.5);
    // 1.5 litres come back as 1.5 pieces: the number survives, and the unit falls back to pieces.
    QCOMPARE(int(gelesen.getMenge(5).getEinheit()), int(Menge::Stueck));
}

void TestPelmoraArtikelAnfrage::settersAndGetters()
{
    PelmoraArtikelAnfrage anfrage;
    // Getters of an index without entry answer the defaults and create nothing.
    QCOMPARE(anfrage.getSuchTyp(3), int(PelmoraArtikelAnfrage::Exaktsuche));
    // A getter must not insert an entry while looking one up; otherwise the count checked below
    // would be 1 instead of 0.
    QCOMPARE(anfrage.getMenge(3).toDouble(), 0.0);
    QVERIFY(!anfrage.getTecDocFahrzeugID(3).isValid());
    QCOMPARE(anfrage.getAnzahl(), 0);

    anfrage.setSuchmuster(3, QStringLiteral(" \tOC 90\n"));
    anfrage.setHersteller(3, QStringLiteral(" Knecht "));
    anfrage.setEanCode(3, QStringLiteral(" 40115 "));
    anfrage.setLieferantNummer(3, QStringLiteral(" L-1 "));
    QCOMPARE(anfrage.getSuchmuster(3), QStringLiteral("OC 90"));
    // Trimming happens at different points. The search pattern is already trimmed in the struct,
    // so its setter does the work.
    QCOMPARE(anfrage.getAnfrage(3).suchmuster, QStringLiteral("OC 90"));
    QCOMPARE(anfrage.getHersteller(3), QStringLiteral("Knecht"));
    // The maker is stored as given and trimmed by its getter.
    QCOMPARE(anfrage.getAnfrage(3).hersteller, QStringLiteral(" Knecht "));
    // EAN and supplier number are not trimmed at all, neither in the setter nor in the getter.
    QCOMPARE(anfrage.getEanCode(3), QStringLiteral(" 40115 "));
    QCOMPARE(anfrage.getLieferantNummer(3), QStringLiteral(" L-1 "));

    // Each setter works on its own index and leaves the others alone.
    anfrage.setArtikelID(8, 4711);
    anfrage.setEinspeiserID(8, 30);
    anfrage.setMenge(8, Menge(2.0, Menge::Meter));
    anfrage.setForceOnlineCheck(8, true);
    anfrage.setErsatzartikelSuche(8, true);
    anfrage.setFahrzeugdaten(8, true);
    QCOMPARE(anfrage.getIndizes(), (QList<int>{3, 8}));
    QCOMPARE(anfrage.getArtikelID(8), 4711);
    QCOMPARE(anfrage.getEinspeiserID(8), 30);
    QCOMPARE(anfrage.getMenge(8).toDouble(), 2.0);
    QCOMPARE(int(anfrage.getMenge(8).getEinheit()), int(Menge::Meter));
    QVERIFY(anfrage.getForceOnlineCheck(8));
    QVERIFY(anfrage.getErsatzartikelSuche(8));
    QVERIFY(anfrage.getFahrzeugdaten(8));
    // Entry 3 existed before index 8 was filled and must still show defaults in the fields that
    // were set on 8.
    QCOMPARE(anfrage.getArtikelID(3), 0);
    QVERIFY(!anfrage.getForceOnlineCheck(3));

    // Ids of 0 and below stay off the wire.
    anfrage.setArtikelID(3, -5);
    anfrage.setEinspeiserID(3, 0);
    QDomDocument dokument;
    // The first child is entry 3, because 3 sorts before 8.
    const QDomElement drei = schreibe(anfrage, dokument, ClientKordo, version(59)).firstChildElement();
    QVERIFY(!drei.hasAttribute(QStringLiteral("artikelid")));
    QVERIFY(!drei.hasAttribute(QStringLiteral("einspeiserid")));
    QVERIFY(!drei.hasAttribute(QStringLiteral("herstellerid")));
    // The blanks also reach the XML, so whoever sets an EAN has to trim it beforehand.
    QCOMPARE(drei.attribute(QStringLiteral("eancode")), QStringLiteral(" 40115 "));
}

void TestPelmoraArtikelAnfrage::travelsInAMessage()
{
    PelmoraArtikelAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraArtikelAnfrage::Exaktsuche);
    // The text combines a non-ASCII letter with characters that XML must escape, so a fault in
    // encoding or escaping would change it.
    anfrage.setSuchmuster(0, QStringLiteral("Öl & Filter <5>"));
    anfrage.setMenge(0, Menge(3.0));
    anfrage.addAnfrage(1, PelmoraArtikelAnfrage::ArtikelId);
    // This entry gets no quantity. It is written as menge="0", so the reader finds the attribute
    // and does not apply its default of one piece.
    anfrage.setArtikelID(1, 12);
    MessageDocument nachricht(ClientKordo, 0);
    nachricht.setContent(&anfrage, PelmoraContent::getProtokollVersion());
    // The receiver is built from bytes alone, so nothing can reach it except through the
    // serialised message.
    const MessageDocument empfangen(nachricht.toByteArray());

    PelmoraArtikelAnfrage gelesen;
    // Time difference and version come from the received message and not from constants, which is
    // the way a real receiver has to call fromXml.
    QVERIFY(gelesen.fromXml(empfangen.getContentDocument().documentElement(), empfangen.getZeitDifferenz(),
                            empfangen.getVersion()));
    QCOMPARE(gelesen.getSuchmuster(0), QStringLiteral("Öl & Filter <5>"));
    QCOMPARE(gelesen.getMenge(0).toDouble(), 3.0);
    QCOMPARE(gelesen.getArtikelID(1), 12);
    QCOMPARE(kanonisch(gelesen, ClientKordo, version(59)), kanonisch(anfrage, ClientKordo, version(59)));
}

// Both queries hold index 3 with different contents, and just the second holds index 1, so one
// call shows both outcomes of the merge.
void TestPelmoraArtikelAnfrage::takesOverTheEntriesOfAnother()
{
    PelmoraArtikelAnfrage erste;
    erste.addAnfrage(3, PelmoraArtikelAnfrage::Exaktsuche);
    erste.setSuchmuster(3, QStringLiteral("A-3"));
    PelmoraArtikelAnfrage zweite;
    zweite.addAnfrage(3, PelmoraArtikelAnfrage::ArtikelId);
    zweite.setArtikelID(3, 99);
    zweite.addAnfrage(1, PelmoraArtikelAnfrage::Anfangssuche);
    zweite.setSuchmuster(1, QStringLiteral("B"));
    zweite.setHersteller(1, QStringLiteral("Mahle"));
    zweite.setEanCode(1, QStringLiteral("4006"));
    zweite.setMenge(1, Menge(2.5));

    erste.addAnfragen(zweite);
    QCOMPARE(erste.getIndizes(), (QList<int>{1, 3}));
    // An index held already keeps its entry.
    QCOMPARE(erste.getSuchmuster(3), QStringLiteral("A-3"));
    QCOMPARE(erste.getSuchTyp(3), int(PelmoraArtikelAnfrage::Exaktsuche));
    // No field is merged into a held entry: the 99 of the other query does not arrive, although
    // this entry had no article id.
    QCOMPARE(erste.getArtikelID(3), 0);
    // A new one comes whole.
    QCOMPARE(erste.getSuchTyp(1), int(PelmoraArtikelAnfrage::Anfangssuche));
    QCOMPARE(erste.getSuchmuster(1), QStringLiteral("B"));
    QCOMPARE(erste.getHersteller(1), QStringLiteral("Mahle"));
    QCOMPARE(erste.getEanCode(1), QStringLiteral("4006"));
    QCOMPARE(erste.getMenge(1).toDouble(), 2.5);
    // The other query is left as it was.
    QCOMPARE(zweite.getArtikelID(3), 99);
    QCOMPARE(zweite.getAnzahl(), 2);
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The include
// after it is needed because the Q_OBJECT class is defined in a source file, and its generated
// code has to be compiled along with it.
QTEST_GUILESS_MAIN(TestPelmoraArtikelAnfrage)
#include "tst_pelmoraartikelanfrage.moc"
