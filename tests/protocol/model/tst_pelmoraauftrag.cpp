/*
 * Checks what PelmoraAuftrag adds to a beleg: its own attributes, the addresses by kind, and the
 * state derived from the status of its lines. Orders are read from a fixture or from short XML
 * through lese, or filled with setters and then written. Reading reports through its return value
 * whether the element was an order at all, and the tests look at the object afterwards, also after
 * a refusal. The processing state has no setter here; it follows from the positions that were
 * read.
 */
#include "protocol/model/pelmoraauftrag.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// Passes on the result of fromXml, so callers can expect a refusal as well as a success. The
// parsed document ends with this call, and the tests use only what the order has taken from it.
bool lese(PelmoraAuftrag &auftrag, const QString &xml)
{
    QDomDocument dokument;
    return auftrag.fromXml(TestXml::parse(dokument, xml), 0, version(59));
}

// Numbers the lines from 1 and gives each the quantity 1, so only the status differs between them.
// An empty list yields an order without lines.
QString mitZeilen(const QStringList &status)
{
    QString zeilen;
    int id = 1;
    for (const QString &s : status)
        zeilen += QStringLiteral("<position id=\"%1\" menge=\"1\" status=\"%2\"/>").arg(id++).arg(s);
    return QStringLiteral("<beleg typ=\"auftrag\" id=\"1\">%1</beleg>").arg(zeilen);
}

// Takes the kind as a plain int so that a test can also build an address of a kind the order does
// not know, such as 7.
WebAdresse adresse(int typ, const QString &name)
{
    WebAdresse ergebnis(typ);
    ergebnis.setName(name);
    ergebnis.setLand(QStringLiteral("DEU"));
    return ergebnis;
}

} // namespace

// The rows of processingState_data belong to processingState by name, so the two have to be
// renamed together.
class TestPelmoraAuftrag : public QObject
{
    Q_OBJECT

private slots:
    void readsOwnMembers();
    void refusesOtherKinds();
    void writesOwnMembers();
    void addressesByKind();
    void deliveryAddressStandIn();
    void processingState_data();
    void processingState();
};

void TestPelmoraAuftrag::readsOwnMembers()
{
    QDomDocument dokument;
    // The fixture is a list of documents; the first beleg in it is the order whose values are
    // expected below.
    const QDomElement beleg = fixture(dokument, QStringLiteral("protocol/belegliste_auftrag.xml"))
                                  .firstChildElement(QStringLiteral("beleg"));
    PelmoraAuftrag auftrag;
    QVERIFY(auftrag.fromXml(beleg, 0, version(59)));
    QCOMPARE(auftrag.getKostenstelle(), QStringLiteral("Werkstatt 2"));
    QCOMPARE(auftrag.getMultiplexerLieferantId(), 7);
    QCOMPARE(auftrag.getMultiplexerLieferantName(), QStringLiteral("Teilegross Nord"));
    QCOMPARE(auftrag.getMultiplexerLieferantBestellnummer(), QStringLiteral("TN-55812"));
    QVERIFY(auftrag.isMultiplexerAuftrag());
    QVERIFY(auftrag.hasLieferadresse());
    // Asks with false so that the invoice address cannot stand in for a missing delivery address.
    // The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(auftrag.getLieferadresse(false).getTyp(), int(WebAdresse::Lieferadresse));
    QCOMPARE(auftrag.getRechnungsadresse().getUstIdNr(), QStringLiteral("DE123456789"));

    // Unlike the request, the order keeps a negative supplier id as sent.
    PelmoraAuftrag negativ;
    QVERIFY(lese(negativ, QStringLiteral("<beleg typ=\"auftrag\" id=\"2\" multiplexerlieferantid=\"-1\"/>")));
    QCOMPARE(negativ.getMultiplexerLieferantId(), -1);
    // The id is kept, but a negative one does not make the order a multiplexer order.
    QVERIFY(!negativ.isMultiplexerAuftrag());
}

// Both the tag name and the type must match exactly, upper and lower case included: Auftrag is
// refused just like angebot. One object takes all three attempts, so anything stored by one of
// them would show in the checks at the end.
void TestPelmoraAuftrag::refusesOtherKinds()
{
    PelmoraAuftrag auftrag;
    QVERIFY(!lese(auftrag, QStringLiteral("<beleg typ=\"Auftrag\" id=\"3\" kostenstelle=\"K\"/>")));
    QVERIFY(!lese(auftrag, QStringLiteral("<beleg typ=\"angebot\" id=\"3\" kostenstelle=\"K\"/>")));
    QVERIFY(!lese(auftrag, QStringLiteral("<auftrag typ=\"auftrag\" id=\"3\"/>")));
    // A refusal leaves the object untouched, without id 3 or the cost centre K, and sets no error
    // text. Callers have to look at the return value to notice it.
    QCOMPARE(auftrag.getId(), 0);
    QCOMPARE(auftrag.getKostenstelle(), QString());
    QCOMPARE(auftrag.getFehler(), QString());
}

void TestPelmoraAuftrag::writesOwnMembers()
{
    PelmoraAuftrag auftrag;
    auftrag.setId(12);
    QDomDocument ohne;
    const QDomElement schlicht = schreibe(auftrag, ohne, ClientKordo, version(59));
    QCOMPARE(schlicht.attribute(QStringLiteral("typ")), QStringLiteral("auftrag"));
    // Members that were not set leave no attribute behind, not even an empty one.
    for (const char *name : {"kostenstelle", "multiplexerlieferantid", "multiplexerlieferantname",
                             "multiplexerlieferantbestellnummer"})
        QVERIFY2(!schlicht.hasAttribute(QLatin1String(name)), name);

    auftrag.setKostenstelle(QStringLiteral("Lager"));
    auftrag.setMultiplexerLieferant(4, QStringLiteral("Nord"), QString());
    QDomDocument mit;
    const QDomElement voll = schreibe(auftrag, mit, ClientKordo, version(59));
    QCOMPARE(voll.attribute(QStringLiteral("kostenstelle")), QStringLiteral("Lager"));
    QCOMPARE(voll.attribute(QStringLiteral("multiplexerlieferantid")), QStringLiteral("4"));
    QCOMPARE(voll.attribute(QStringLiteral("multiplexerlieferantname")), QStringLiteral("Nord"));
    // The order number was set to an empty text, yet its attribute is written: once a supplier is
    // set, its three attributes go out together.
    QVERIFY(voll.hasAttribute(QStringLiteral("multiplexerlieferantbestellnummer")));

    PelmoraAuftrag gelesen;
    QVERIFY(gelesen.fromXml(voll, 0, version(59)));
    QCOMPARE(gelesen.getKostenstelle(), QStringLiteral("Lager"));
    QCOMPARE(gelesen.getMultiplexerLieferantId(), 4);
}

// setAdresse sorts an address in by its own kind, so the order of the calls does not matter for
// the getters. The address of kind 7 is ignored and replaces neither of the others.
void TestPelmoraAuftrag::addressesByKind()
{
    PelmoraAuftrag auftrag;
    auftrag.setAdresse(adresse(WebAdresse::Rechnungsadresse, QStringLiteral("Rechnung")));
    auftrag.setAdresse(adresse(WebAdresse::Lieferadresse, QStringLiteral("Lieferung")));
    auftrag.setAdresse(adresse(7, QStringLiteral("unbekannt")));
    QCOMPARE(auftrag.getRechnungsadresse().getName(), QStringLiteral("Rechnung"));
    QCOMPARE(auftrag.getLieferadresse(false).getName(), QStringLiteral("Lieferung"));

    QDomDocument dokument;
    // The document is only needed to create the elements. The invoice address comes first, and an
    // address that is not set yields no element, as the two smaller orders below show.
    const QList<QDomElement> elemente = auftrag.getAdressElemente(dokument, ClientKordo, version(59));
    QCOMPARE(elemente.size(), 2);
    QCOMPARE(elemente.at(0).tagName(), QStringLiteral("rechnungsadresse"));
    QCOMPARE(elemente.at(1).tagName(), QStringLiteral("lieferadresse"));

    PelmoraAuftrag nurLieferung;
    nurLieferung.setAdresse(adresse(WebAdresse::Lieferadresse, QStringLiteral("Lieferung")));
    const QList<QDomElement> eines = nurLieferung.getAdressElemente(dokument, ClientKordo, version(59));
    QCOMPARE(eines.size(), 1);
    QCOMPARE(eines.first().tagName(), QStringLiteral("lieferadresse"));
    QVERIFY(PelmoraAuftrag().getAdressElemente(dokument, ClientKordo, version(59)).isEmpty());
}

// With true, getLieferadresse falls back on the invoice address; with false it returns an empty
// address. The fallback does not count as an own delivery address, so hasLieferadresse stays
// false.
void TestPelmoraAuftrag::deliveryAddressStandIn()
{
    PelmoraAuftrag auftrag;
    auftrag.setAdresse(adresse(WebAdresse::Rechnungsadresse, QStringLiteral("Rechnung")));
    QVERIFY(!auftrag.hasLieferadresse());
    QCOMPARE(auftrag.getLieferadresse(true).getName(), QStringLiteral("Rechnung"));
    QVERIFY(auftrag.getLieferadresse(false).isLeer());
    // Once a delivery address is set, it takes precedence even when the fallback is allowed.
    auftrag.setAdresse(adresse(WebAdresse::Lieferadresse, QStringLiteral("Lieferung")));
    QCOMPARE(auftrag.getLieferadresse(true).getName(), QStringLiteral("Lieferung"));
}

// State 0 means that nothing has been processed yet, 1 that no line is waiting any more, and 2
// that waiting and processed lines are mixed. A cancelled line does not count as processed, so it
// leaves a waiting order at 0.
void TestPelmoraAuftrag::processingState_data()
{
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<int>("bearbeitungsstatus");
    QTest::addColumn<bool>("loeschbar");

    QTest::newRow("no lines") << QStringList{} << 0 << true;
    QTest::newRow("one waiting") << QStringList{"angefragt"} << 0 << true;
    QTest::newRow("all delivered") << QStringList{"geliefert", "geliefert"} << 1 << false;
    QTest::newRow("waiting and ordered") << QStringList{"angefragt", "bestellt"} << 2 << false;
    QTest::newRow("waiting and reserved") << QStringList{"angefragt", "reserviert"} << 2 << false;
    QTest::newRow("waiting and backlog") << QStringList{"rueckstand", "angefragt"} << 2 << false;
    // State and deletability are separate results: with all lines ordered the state is 1 and the
    // order can still be deleted, while delivered lines give the same state but rule deletion out.
    QTest::newRow("all ordered") << QStringList{"bestellt", "bestellt"} << 1 << true;
    QTest::newRow("one delivered") << QStringList{"geliefert"} << 1 << false;
    QTest::newRow("waiting and cancelled") << QStringList{"angefragt", "storniert"} << 0 << true;
}

void TestPelmoraAuftrag::processingState()
{
    QFETCH(QStringList, status);
    QFETCH(int, bearbeitungsstatus);
    QFETCH(bool, loeschbar);
    PelmoraAuftrag auftrag;
    // A failed read would leave an order without lines, which has state 0 and can be deleted.
    // Checking the result first keeps the rows expecting just that from passing by accident.
    QVERIFY(lese(auftrag, mitZeilen(status)));
    QCOMPARE(auftrag.getBearbeitungsstatus(), bearbeitungsstatus);
    QCOMPARE(auftrag.isLoeschbar(), loeschbar);
}

// Runs without a display, like the article test, and needs the moc output included after it
// because the test class is defined in this source file.
QTEST_GUILESS_MAIN(TestPelmoraAuftrag)
#include "tst_pelmoraauftrag.moc"
