/*
 * These tests pin down how an order request is built, written as an auftrag element, read back and
 * refused when its content is bad. Most cases take one of two routes: a request is filled through
 * its setters and written with schreibe, or a short piece of XML goes through lese and the getters
 * are compared. The two order tests go further and pass the content through a MessageDocument as
 * bytes, once as the client's request and once as the server's answer. bestellung() supplies the
 * rich request for the client's case, so a change there shifts the child list, the line counts and
 * the values expected in theOrderTheClientSends.
 */
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// Parses the text into a local document and hands its root to the reader with a time difference of
// 0, so times come back as written. The element belongs to that document, which therefore has to
// live until fromXml returns. The result is the reader's own verdict, and the request keeps
// whatever the read left in it.
bool lese(PelmoraAuftragsAnfrage &anfrage, const QString &xml, const TzVersion &v = version(59))
{
    QDomDocument dokument;
    return anfrage.fromXml(TestXml::parse(dokument, xml), 0, v);
}

// Every field but the name and the kind is fixed, so a test tells two addresses apart by name. The
// country is a three-letter code; the reader refuses an unknown one, as the "bad country" row
// shows.
WebAdresse adresse(const QString &name, int typ)
{
    WebAdresse ergebnis(typ);
    ergebnis.setAnrede(1);
    ergebnis.setName(name);
    ergebnis.setStrasse(QStringLiteral("Hafenstraße 12"));
    ergebnis.setPlz(QStringLiteral("20457"));
    ergebnis.setOrt(QStringLiteral("Hamburg"));
    ergebnis.setLand(QStringLiteral("DEU"));
    return ergebnis;
}

// The order as the dialog builds it for one supplier.
PelmoraAuftragsAnfrage bestellung()
{
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.setBemerkung(QStringLiteral("Bitte vormittags liefern"));
    anfrage.setBestellername(QStringLiteral("Jens Brandt"));
    anfrage.setBestellnummer(QStringLiteral("WS-0815"));
    // The runs of blanks, the line break and the outer blanks are deliberate: after writing, the
    // text must be "Golf VII Meier", with single blanks and none at the ends.
    anfrage.setKommission(QStringLiteral("  Golf   VII \n Meier "));
    anfrage.setErsatzartikel(true);
    anfrage.setWunschlieferdatum(QDate(2026, 10, 21));
    // Setting false is not the same as leaving it unset. Here the attribute is written as "F",
    // while an untouched request leaves teillieferung out altogether.
    anfrage.setTeillieferung(false);
    // The customer's own address arrives as a delivery address; as invoice
    // address it must still be written as one.
    anfrage.setRechnungsadresse(adresse(QStringLiteral("Autohaus Brandt GmbH"), WebAdresse::Lieferadresse));
    anfrage.setLieferadresse(adresse(QStringLiteral("Werkstatt Halle 2"), WebAdresse::Lieferadresse));
    WebZahlungsArt zahlungsart(1);
    zahlungsart.setVerwendungszweck(QStringLiteral("Auftrag WS-0815"));
    anfrage.setZahlungsart(zahlungsart);
    anfrage.setTourFahrt(88, Datum(QStringLiteral("2026-10-21 11:00:00")));
    // The two notes become text lines below the article. This call therefore adds one top-level
    // line but three lines in the full count.
    anfrage.addArtikelPosition(1, 55120, Menge(2.0), QStringLiteral("0 986 479 R64"), QStringLiteral("Bremsscheibe"),
                               QStringLiteral("Bosch"), {QStringLiteral("Nur paarweise"), QStringLiteral("Eilig")});
    // The counterpart without extras: article id 0, a fractional quantity in metres, no
    // manufacturer and no notes. Together with the first article it gives 2 top-level lines and 1
    // + 2 + 1 = 4 in all.
    anfrage.addArtikelPosition(2, 0, Menge(1.5, Menge::Meter), QStringLiteral("SCHL-8"),
                               QStringLiteral("Kühlerschlauch"), QString(), {});
    // Charge 3 carries a price, with true marking it as gross. Charge 4 is added without one and
    // gets a name and a VAT rate instead, so both ways of describing a charge are covered.
    anfrage.addZustellGebuehr(3, true, Preis(5.95));
    anfrage.addZustellGebuehr(4);
    anfrage.setZustellGebuehrName(4, QStringLiteral("Express"));
    anfrage.setZustellGebuehrMwst(4, MehrwertSteuer(Prozent(19.0)));
    anfrage.addBild(testBild(2000, 1000));
    // A null image must leave no trace: one bild element is expected in the XML and one picture
    // after reading, although two were added.
    anfrage.addBild(TzImage());
    return anfrage;
}

// Collects the tags of the direct child elements in document order. Comparing the result checks
// the order and the number of the children too, while deeper descendants stay out of it.
QStringList kindNamen(const QDomElement &element)
{
    QStringList namen;
    for (QDomElement kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement())
        namen << kind.tagName();
    return namen;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name without the ending, which then runs once per
// row.
class TestPelmoraAuftragsAnfrage : public QObject
{
    Q_OBJECT

private slots:
    void keys();
    void newRequestWritesDefaults();
    void theOrderTheClientSends();
    void theOrderTheServerReturns();
    void articleLines();
    void lineIdsOnlyWhenAsked();
    void supplierIdNeverNegative();
    void readsKindsAndTag_data();
    void readsKindsAndTag();
    void singleElements_data();
    void singleElements();
    void deliveryCharges();
    void picturesPerVersion_data();
    void picturesPerVersion();
    void readOnlyMembers();
};

void TestPelmoraAuftragsAnfrage::keys()
{
    QCOMPARE(PelmoraAuftragsAnfrage::typToKey(PelmoraAuftragsAnfrage::Gutschrift), QStringLiteral("gutschrift"));
    // Numbers outside the known kinds fall back to the key of an inquiry, above the range as well
    // as below it.
    QCOMPARE(PelmoraAuftragsAnfrage::typToKey(7), QStringLiteral("anfrage"));
    QCOMPARE(PelmoraAuftragsAnfrage::typToKey(-1), QStringLiteral("anfrage"));
    QCOMPARE(PelmoraAuftragsAnfrage::versandadressdatenFromKey(QStringLiteral("komplett")),
             PelmoraAuftragsAnfrage::Komplett);
    QCOMPARE(PelmoraAuftragsAnfrage::versandadressdatenFromKey(QStringLiteral("reduziert")),
             PelmoraAuftragsAnfrage::Reduziert);
    // Keys are compared with their case. "Komplett" is not "komplett" and counts as not given,
    // rather than as an error.
    QCOMPARE(PelmoraAuftragsAnfrage::versandadressdatenFromKey(QStringLiteral("Komplett")),
             PelmoraAuftragsAnfrage::VersandadressdatenNichtAngegeben);
}

// The kind 7 has no key of its own, so the request must go out as "anfrage". Nothing is set on it,
// which makes the result the list of what is written even for an empty request.
void TestPelmoraAuftragsAnfrage::newRequestWritesDefaults()
{
    const PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Typ(7));
    QDomDocument dokument;
    const QDomElement element = schreibe(anfrage, dokument, ClientKordo, version(59));
    QCOMPARE(element.tagName(), QStringLiteral("auftrag"));
    QCOMPARE(element.attribute(QStringLiteral("typ")), QStringLiteral("anfrage"));
    QCOMPARE(element.attribute(QStringLiteral("belegrabatt")), QStringLiteral("0"));
    // attribute() also returns an empty string for a missing attribute, so the comparison below
    // could not tell the two cases apart without this check.
    QVERIFY(element.hasAttribute(QStringLiteral("belegrabattname")));
    QCOMPARE(element.attribute(QStringLiteral("belegrabattname")), QString());
    QCOMPARE(element.attribute(QStringLiteral("ersatzartikel")), QStringLiteral("F"));
    QCOMPARE(element.attribute(QStringLiteral("referer")), QString());
    // These attributes must be absent until a value is set. Writing them with a default would tell
    // the peer something the client never chose, such as "F" for a partial delivery.
    for (const char *name : {"teillieferung", "positionsids", "druckausgabe", "multiplexerlieferantid",
                             "wunschlieferdatum", "wunschfilialid"})
        QVERIFY2(!element.hasAttribute(QLatin1String(name)), name);
    // Only the payment method, always written.
    QCOMPARE(kindNamen(element), QStringList{"zahlungsart"});
    // With no payment method chosen, the element still appears and carries the id 0.
    QCOMPARE(element.firstChildElement().attribute(QStringLiteral("id")), QStringLiteral("0"));
}

// Follows one request through the whole way: setters, envelope, bytes, envelope, XML checks,
// reader, getters, and a second write. The first half looks at what goes over the wire, the second
// at what the receiver understands.
void TestPelmoraAuftragsAnfrage::theOrderTheClientSends()
{
    const PelmoraAuftragsAnfrage anfrage = bestellung();
    MessageDocument nachricht(ClientKordo, 0);
    nachricht.setContent(&anfrage, PelmoraContent::getProtokollVersion());
    // A second envelope is built from the bytes alone, so what is checked below has been through
    // serialising and parsing and does not come from the sender's objects.
    const MessageDocument empfangen(nachricht.toByteArray());
    const QDomDocument inhalt = empfangen.getContentDocument();
    const QDomElement element = inhalt.documentElement();

    QCOMPARE(element.attribute(QStringLiteral("typ")), QStringLiteral("bestellung"));
    QCOMPARE(element.attribute(QStringLiteral("kommission")), QStringLiteral("Golf VII Meier"));
    QCOMPARE(element.attribute(QStringLiteral("teillieferung")), QStringLiteral("F"));
    QCOMPARE(element.attribute(QStringLiteral("ersatzartikel")), QStringLiteral("T"));
    QCOMPARE(element.attribute(QStringLiteral("wunschlieferdatum")), QStringLiteral("2026-10-21"));
    // The order of the children is fixed by the writer and does not follow the setter calls:
    // bestellung() sets the payment method before the lines, yet the lines come first here.
    QCOMPARE(kindNamen(element), (QStringList{"rechnungsadresse", "lieferadresse", "position", "position",
                                              "zahlungsart", "tourfahrt", "zustellgebuehr", "zustellgebuehr",
                                              "bild"}));

    // Lines go without prices, VAT, weights, flags and status.
    const QDomElement zeile = element.firstChildElement(QStringLiteral("position"));
    QCOMPARE(zeile.attribute(QStringLiteral("menge")), QStringLiteral("2"));
    for (const char *name : {"einzelpreis_netto", "positionspreis_brutto", "mwst", "listenpreis", "status",
                             "einzelgewicht", "paketfaehig"})
        QVERIFY2(!zeile.hasAttribute(QLatin1String(name)), name);
    // Both notes sit inside the article's element as lines of their own. They differ from it by
    // typ="text" and carry the note as their description.
    QCOMPARE(kindNamen(zeile), (QStringList{"position", "position"}));
    QCOMPARE(zeile.firstChildElement().attribute(QStringLiteral("typ")), QStringLiteral("text"));
    QCOMPARE(zeile.firstChildElement().attribute(QStringLiteral("beschreibung")), QStringLiteral("Nur paarweise"));

    const QDomElement fahrt = element.firstChildElement(QStringLiteral("tourfahrt"));
    QCOMPARE(fahrt.attribute(QStringLiteral("id")), QStringLiteral("88"));
    QCOMPARE(fahrt.attribute(QStringLiteral("abfahrt")), QStringLiteral("2026-10-21 11:00:00"));
    const QDomElement gebuehr = element.firstChildElement(QStringLiteral("zustellgebuehr"));
    // Amounts are written with a decimal comma, and the gross flag given with 5.95 decides that
    // the gross attribute is the one used.
    QCOMPARE(gebuehr.attribute(QStringLiteral("einzelpreis_brutto")), QStringLiteral("5,95"));
    const QDomElement express = gebuehr.nextSiblingElement(QStringLiteral("zustellgebuehr"));
    QCOMPARE(express.attribute(QStringLiteral("name")), QStringLiteral("Express"));
    QCOMPARE(express.attribute(QStringLiteral("mwst")), QStringLiteral("19"));
    // A charge without a price must not be written with a zero one; a reader would take that for a
    // real price.
    QVERIFY(!express.hasAttribute(QStringLiteral("einzelpreis_netto")));
    // Pictures of the request go unscaled, as one block of lines without an id.
    const QDomElement bildElement = element.firstChildElement(QStringLiteral("bild"));
    QVERIFY(!bildElement.hasAttribute(QStringLiteral("id")));
    QVERIFY(!bildElement.text().startsWith(QLatin1Char('\n')));
    QVERIFY(bildElement.text().contains(QLatin1Char('\n')));

    // The server reads back what the client meant.
    PelmoraAuftragsAnfrage gelesen;
    // The time difference comes from the received envelope, as it would on the receiving side.
    // Passing another value could move the departure time compared below.
    QVERIFY(gelesen.fromXml(element, empfangen.getZeitDifferenz(), PelmoraContent::getProtokollVersion()));
    QCOMPARE(gelesen.getTyp(), PelmoraAuftragsAnfrage::Bestellung);
    QCOMPARE(gelesen.getBemerkung(), anfrage.getBemerkung());
    QCOMPARE(gelesen.getKommission(), QStringLiteral("Golf VII Meier"));
    // Two questions are needed here: the first tells that the sender made a choice at all, the
    // second what it was. In this request the choice is an explicit no.
    QVERIFY(gelesen.isTeillieferungGesetzt());
    QVERIFY(!gelesen.isTeillieferung());
    QVERIFY(gelesen.isErsatzartikel());
    // No discount was set by the client, but belegrabatt="0" is written even then. Seeing the
    // attribute is enough for the reader to count the discount as set.
    QVERIFY(gelesen.isBelegrabattGesetzt());
    // The address was built as a delivery address. Its role in the request decides its kind, so it
    // comes back as an invoice address.
    QCOMPARE(gelesen.getRechnungsadresse().getTyp(), int(WebAdresse::Rechnungsadresse));
    QCOMPARE(gelesen.getRechnungsadresse().getName(), QStringLiteral("Autohaus Brandt GmbH"));
    QCOMPARE(gelesen.getLieferadresse().getName(), QStringLiteral("Werkstatt Halle 2"));
    QCOMPARE(gelesen.getZahlungsart().getId(), 1);
    QCOMPARE(gelesen.getZahlungsart().getVerwendungszweck(), QStringLiteral("Auftrag WS-0815"));
    QCOMPARE(gelesen.getTourFahrtId(), 88);
    QCOMPARE(gelesen.getTourFahrtAbfahrt().toIsoString(), QStringLiteral("2026-10-21 11:00:00"));
    // With 0 the count covers the top-level lines, here the two articles. With 1 the two notes
    // below the first article are added, which gives 4.
    QCOMPARE(gelesen.getPositionAnzahl(0), 2);
    QCOMPARE(gelesen.getPositionAnzahl(1), 4);
    QCOMPARE(gelesen.getPositionen(0).at(1).getMenge().toDouble(), 1.5);
    QCOMPARE(gelesen.getZustellGebuehren(), (QList<int>{3, 4}));
    // Each price entry is a pair: first tells whether the amount is gross, second is the amount.
    // 5.95 gross therefore reads back as true and 595 cents.
    QCOMPARE(gelesen.getZustellGebuehrPreise().value(3).first, true);
    QCOMPARE(gelesen.getZustellGebuehrPreise().value(3).second.toCent(), qint64(595));
    QCOMPARE(gelesen.getZustellGebuehrNamen().value(4), QStringLiteral("Express"));
    QCOMPARE(gelesen.getZustellGebuehrMwst().value(4).toDouble(), 19.0);
    QCOMPARE(gelesen.getBilder().size(), 1);
    // The size equals that of the image added in bestellung(), which shows that the request did
    // not scale it down.
    QCOMPARE(gelesen.getBilder().first().size(), QSize(2000, 1000));
    // Apart from the lossy picture bytes the server could send the same request on.
    QDomDocument erneut;
    QCOMPARE(ohneBildDaten(schreibe(gelesen, erneut, ClientKordo, version(59))), ohneBildDaten(element));
}

// The fixture is first read as the server's own list, then written into a response and read again
// from its bytes. The values at the end have thus passed the reader twice and the writer once.
void TestPelmoraAuftragsAnfrage::theOrderTheServerReturns()
{
    // The server answers with a document list that holds the new order.
    QDomDocument quelle;
    PelmoraBelegListe serverListe;
    QVERIFY(serverListe.fromXml(fixture(quelle, QStringLiteral("protocol/belegliste_auftrag.xml")), 0, version(59)));
    // The Response argument sets this envelope apart from the one in the client's test, which is
    // built without it.
    MessageDocument antwort(MessageDocument::Response, ClientKordo, 0);
    antwort.setContent(&serverListe, PelmoraContent::getProtokollVersion());

    const MessageDocument empfangen(antwort.toByteArray());
    QVERIFY(empfangen.hasContent());
    PelmoraBelegListe liste;
    QVERIFY(liste.fromXml(empfangen.getContentDocument().documentElement(), empfangen.getZeitDifferenz(),
                          PelmoraContent::getProtokollVersion()));
    const QList<PelmoraAuftrag> auftraege = liste.getAuftraege();
    QCOMPARE(auftraege.size(), 1);
    const PelmoraAuftrag &auftrag = auftraege.first();
    QCOMPARE(auftrag.getId(), 4711);
    QCOMPARE(auftrag.getBelegnummer(), QStringLiteral("A-2026-004711"));
    // Counts sub-lines too, so a writer that lost the nesting or the inner lines would show up
    // here.
    QCOMPARE(auftrag.getPositionAnzahl(1), 5);
    QCOMPARE(auftrag.getLieferadresse(false).getName(), QStringLiteral("Brandt"));
    QCOMPARE(auftrag.getMultiplexerLieferantBestellnummer(), QStringLiteral("TN-55812"));
    QCOMPARE(auftrag.getBemerkungBilder().first().second.size(), QSize(48, 32));
}

// Checks what a single call of addArtikelPosition fills in by itself, apart from its arguments,
// and how its notes are attached.
void TestPelmoraAuftragsAnfrage::articleLines()
{
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Anfrage);
    anfrage.addArtikelPosition(3, 0, Menge(4.0), QStringLiteral("A1"), QStringLiteral("Teil"),
                               QStringLiteral("Hersteller"), {QStringLiteral("erste"), QStringLiteral("zweite")});
    // The flag 1 asks for the flattened list: the article first and then its notes in the order
    // given, so 1 + 2 = 3 entries.
    const QList<PelmoraPosition> alle = anfrage.getPositionen(1);
    QCOMPARE(alle.size(), 3);
    const PelmoraPosition &artikel = alle.first();
    QCOMPARE(artikel.getId(), 3);
    QCOMPARE(artikel.getTyp(), int(PelmoraPosition::Artikel));
    QCOMPARE(artikel.getStatus(), int(PelmoraPosition::Angefragt));
    QCOMPARE(artikel.getArtikelId(), 0);
    QCOMPARE(artikel.getHersteller(), QStringLiteral("Hersteller"));
    // The name given goes into the manufacturer field; the manufacturer's number is a separate
    // field and stays empty.
    QCOMPARE(artikel.getHerstellernummer(), QString());
    // A new article line is fully open to cash discount and document discount. A default of 0
    // would silently exclude it from both.
    QCOMPARE(artikel.getSkontierbarkeit().toDouble(), 100.0);
    QCOMPARE(artikel.getBelegrabattierbarkeit().toDouble(), 100.0);
    QVERIFY(artikel.isPaketfaehig());
    QVERIFY(!artikel.isGefahrgut());
    QCOMPARE(artikel.getOffeneGutschriftsmenge().getEinheit(), Menge::Stueck);
    // The notes share the id 3 of their article and are told apart from it by kind and level. An
    // id alone does not identify one line in this list.
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(alle.at(i).getTyp(), int(PelmoraPosition::Text));
        QCOMPARE(alle.at(i).getId(), 3);
        QCOMPARE(alle.at(i).getEbene(), 1);
    }
    QCOMPARE(alle.at(2).getBeschreibung(), QStringLiteral("zweite"));
}

// Adding lines by id works only after setPositionsIds(true). The flag has to come first.
void TestPelmoraAuftragsAnfrage::lineIdsOnlyWhenAsked()
{
    PelmoraAuftragsAnfrage gutschrift(PelmoraAuftragsAnfrage::Gutschrift);
    gutschrift.addPositionsId(17);
    gutschrift.addPositionsId(18, Menge(2.0));
    // The two calls above are dropped, not kept for later. That is why the same calls, repeated
    // after the flag is set, lead to 2 lines and not to 4.
    QCOMPARE(gutschrift.getPositionAnzahl(0), 0);

    gutschrift.setPositionsIds(true);
    gutschrift.addPositionsId(17);
    gutschrift.addPositionsId(18, Menge(2.0));
    QCOMPARE(gutschrift.getPositionAnzahl(0), 2);
    QCOMPARE(gutschrift.getPositionen(0).at(1).getId(), 18);
    QCOMPARE(gutschrift.getPositionen(0).at(1).getMenge().toDouble(), 2.0);

    // The number 2 stands for the key "pdfbase64" on the wire and must come back as 2 from the
    // reader.
    gutschrift.setDruckausgabe(2);
    QDomDocument dokument;
    const QDomElement element = schreibe(gutschrift, dokument, ClientKordo, version(59));
    QCOMPARE(element.attribute(QStringLiteral("typ")), QStringLiteral("gutschrift"));
    QCOMPARE(element.attribute(QStringLiteral("positionsids")), QStringLiteral("server"));
    QCOMPARE(element.attribute(QStringLiteral("druckausgabe")), QStringLiteral("pdfbase64"));
    QCOMPARE(element.firstChildElement(QStringLiteral("position")).attribute(QStringLiteral("id")),
             QStringLiteral("17"));

    PelmoraAuftragsAnfrage gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(59)));
    QVERIFY(gelesen.isPositionsIds());
    QCOMPARE(gelesen.getDruckausgabe(), 2);
    // The same object is read a second time on purpose. "Server" with a capital does not match the
    // key "server", so the flag left over from the first read has to be cleared, while the print
    // kind changes from 2 to 3.
    QVERIFY(lese(gelesen, QStringLiteral("<auftrag positionsids=\"Server\" druckausgabe=\"QT\"/>")));
    QVERIFY(!gelesen.isPositionsIds());
    QCOMPARE(gelesen.getDruckausgabe(), 3);
}

// A negative id is ignored and leaves the former one in place. The rule has to hold in the setter
// and in the reader alike.
void TestPelmoraAuftragsAnfrage::supplierIdNeverNegative()
{
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Multiplexer);
    anfrage.setMultiplexerLieferantId(12);
    anfrage.setMultiplexerLieferantId(-1);
    QCOMPARE(anfrage.getMultiplexerLieferantId(), 12);
    // The object still holds 12 from the setter. Reading -1 succeeds, yet it must not overwrite
    // that value.
    QVERIFY(lese(anfrage, QStringLiteral("<auftrag typ=\"multiplexer\" multiplexerlieferantid=\"-1\"/>")));
    QCOMPARE(anfrage.getMultiplexerLieferantId(), 12);
    // The counter-check: a valid id in the XML does replace the 12, so the reader is not simply
    // skipping the attribute.
    QVERIFY(lese(anfrage, QStringLiteral("<auftrag typ=\"multiplexer\" multiplexerlieferantid=\"5\"/>")));
    QCOMPARE(anfrage.getMultiplexerLieferantId(), 5);
}

// The typ column holds the numeric kind, which ties the numbers to their keys: 0 for an inquiry, 1
// for an order, 2 for a drop shipment and 4 for a credit note.
void TestPelmoraAuftragsAnfrage::readsKindsAndTag_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("gelesen");
    QTest::addColumn<int>("typ");

    QTest::newRow("order") << "<auftrag typ=\"bestellung\"/>" << true << 1;
    // The kind is compared with its case and falls back to an inquiry. The tag is treated
    // differently: the row in capitals below is still accepted.
    QTest::newRow("capital B is no order") << "<auftrag typ=\"Bestellung\"/>" << true << 0;
    QTest::newRow("no kind is an inquiry") << "<auftrag/>" << true << 0;
    QTest::newRow("drop shipment") << "<auftrag typ=\"streckenbestellung\"/>" << true << 2;
    QTest::newRow("tag in capitals") << "<AUFTRAG typ=\"gutschrift\"/>" << true << 4;
    // The element is refused because of its tag before its kind is taken over; the kind stays 0
    // although the attribute says "bestellung".
    QTest::newRow("other tag") << "<beleg typ=\"bestellung\"/>" << false << 0;
}

void TestPelmoraAuftragsAnfrage::readsKindsAndTag()
{
    QFETCH(QString, xml);
    QFETCH(bool, gelesen);
    QFETCH(int, typ);
    PelmoraAuftragsAnfrage anfrage;
    QCOMPARE(lese(anfrage, xml), gelesen);
    QCOMPARE(int(anfrage.getTyp()), typ);
    // No message is expected in any of the rows, not even for the foreign tag, where the false
    // result is the sole signal.
    QCOMPARE(anfrage.getFehler(), QString());
}

// A row with an empty error text is one that must be read. In the others, the text has to match
// the reader's message word for word.
void TestPelmoraAuftragsAnfrage::singleElements_data()
{
    QTest::addColumn<QString>("kinder");
    QTest::addColumn<QString>("fehler");

    const QString adresse = QStringLiteral("<%1 name=\"N\" land=\"DEU\"/>");
    QTest::newRow("two invoice addresses")
        << adresse.arg(QLatin1String("rechnungsadresse")) + adresse.arg(QLatin1String("rechnungsadresse"))
        << "Es kann nur maximal eine Rechnungsadresse angegeben werden.";
    // The second address is hidden inside an unrelated element and must still be counted. A reader
    // that looked at direct children alone would miss it.
    QTest::newRow("delivery address nested deeper")
        << adresse.arg(QLatin1String("lieferadresse")) + "<extra>" + adresse.arg(QLatin1String("lieferadresse")) +
               "</extra>"
        << "Es kann nur maximal eine Lieferadresse angegeben werden.";
    QTest::newRow("two payment methods") << "<zahlungsart id=\"1\"/><zahlungsart id=\"2\"/>"
                                         << "Es kann nur maximal eine Zahlungsart angegeben werden.";
    QTest::newRow("two tour departures") << "<tourfahrt id=\"1\"/><tourfahrt id=\"2\"/>"
                                         << "Es kann nur maximal eine Tourfahrt angegeben werden.";
    // The code has the right length, so this row fails on the country being unknown and not on the
    // form of the code.
    QTest::newRow("bad country") << "<lieferadresse name=\"N\" land=\"ZZZ\"/>"
                                 << "Das angegebene Land in der Adresse ist ungültig.";
    QTest::newRow("bad line") << "<position artikelid=\"x1\" menge=\"1\"/>"
                              << "Eine Artikel-ID in einer Position muss immer eine Ganzzahl sein.";
    // A figure of no sense is named; the order is not read.
    const QString zahl = QStringLiteral("Der Auftrag enthält die Angabe %1, die kein gültiger Betrag oder Satz ist.");
    QTest::newRow("charge price infinite") << "<zustellgebuehr id=\"1\" einzelpreis_netto=\"inf\"/>"
                                           << zahl.arg("einzelpreis_netto=\"inf\"");
    QTest::newRow("charge price not a number") << "<zustellgebuehr id=\"1\" einzelpreis_brutto=\"NaN\"/>"
                                               << zahl.arg("einzelpreis_brutto=\"NaN\"");
    QTest::newRow("charge price negative") << "<zustellgebuehr id=\"1\" einzelpreis_brutto=\"-5\"/>"
                                           << zahl.arg("einzelpreis_brutto=\"-5\"");
    QTest::newRow("charge price no figure") << "<zustellgebuehr id=\"1\" einzelpreis_netto=\"abc\"/>"
                                            << zahl.arg("einzelpreis_netto=\"abc\"");
    // 1e308 is still a finite double, so testing for infinity and not-a-number would let it pass.
    // This row needs a limit on the size of the rate.
    QTest::newRow("charge VAT beyond any rate") << "<zustellgebuehr id=\"1\" mwst=\"1e308\"/>"
                                                << zahl.arg("mwst=\"1e308\"");
    QTest::newRow("voucher infinite") << "<gutschein code=\"X\" bruttobetrag=\"inf\"/>"
                                      << zahl.arg("bruttobetrag=\"inf\"");
    // The single good row. Its ids 2 and 9 and the departure time are the values that
    // singleElements compares after a successful read.
    QTest::newRow("one of each") << adresse.arg(QLatin1String("rechnungsadresse")) +
                                        adresse.arg(QLatin1String("lieferadresse")) +
                                        "<zahlungsart id=\"2\"/><tourfahrt id=\"9\" abfahrt=\"2026-10-21 07:30:00\"/>"
                                 << QString();
}

void TestPelmoraAuftragsAnfrage::singleElements()
{
    QFETCH(QString, kinder);
    QFETCH(QString, fehler);
    PelmoraAuftragsAnfrage anfrage;
    // One line covers both directions: the read must succeed exactly when no message is expected.
    QCOMPARE(lese(anfrage, QStringLiteral("<auftrag typ=\"bestellung\">%1</auftrag>").arg(kinder)), fehler.isEmpty());
    QCOMPARE(anfrage.getFehler(), fehler);
    // These figures belong to the "one of each" row. Another row without an error text would be
    // held against them as well.
    if (fehler.isEmpty()) {
        QCOMPARE(anfrage.getZahlungsart().getId(), 2);
        QCOMPARE(anfrage.getTourFahrtId(), 9);
        QCOMPARE(anfrage.getTourFahrtAbfahrt().toIsoString(), QStringLiteral("2026-10-21 07:30:00"));
    }
}

// Four charges cover the combinations: 1 has net and gross, 2 has gross and a name, 3 has a name
// and an empty VAT rate, 4 has a VAT rate alone.
void TestPelmoraAuftragsAnfrage::deliveryCharges()
{
    PelmoraAuftragsAnfrage anfrage;
    QVERIFY(lese(anfrage, QStringLiteral("<auftrag>"
                                         "<zustellgebuehr id=\"1\" einzelpreis_netto=\"4,00\" "
                                         "einzelpreis_brutto=\"4,76\"/>"
                                         "<zustellgebuehr id=\"2\" einzelpreis_brutto=\"7\" name=\"Express\"/>"
                                         "<zustellgebuehr id=\"3\" name=\"Abholung\" mwst=\"\"/>"
                                         "<zustellgebuehr id=\"4\" mwst=\"7\"/></auftrag>")));
    QCOMPARE(anfrage.getZustellGebuehren(), (QList<int>{1, 2, 3, 4}));
    const auto preise = anfrage.getZustellGebuehrPreise();
    // When both prices are given, the net one wins: charge 1 comes back as 4.00 with the gross
    // flag off, and the 4.76 is not used.
    QCOMPARE(preise.value(1).first, false);
    QCOMPARE(preise.value(1).second.toDouble(), 4.0);
    QCOMPARE(preise.value(2).first, true);
    // A charge without a price is listed among the ids but has no entry here. Callers have to ask
    // with contains, since value() would hand them a default.
    QVERIFY(!preise.contains(3));
    // A name beside a price is not kept.
    QCOMPARE(anfrage.getZustellGebuehrNamen().keys(), QList<int>{3});
    // The empty rate of charge 3 counts as not given. It must not turn into an entry of 0 percent.
    QCOMPARE(anfrage.getZustellGebuehrMwst().keys(), QList<int>{4});
    QCOMPARE(anfrage.getZustellGebuehrMwst().value(4).toDouble(), 7.0);

    // A later price of the same charge replaces the earlier one.
    anfrage.addZustellGebuehr(1, true, Preis(9.99));
    // Net 4.00 gives way to gross 9.99, so the id maps to one price, here 999 cents.
    QCOMPARE(anfrage.getZustellGebuehrPreise().value(1).second.toCent(), qint64(999));
}

// The three versions stand at the borders between the formats. 48 puts the picture into the
// element's text, 47 and 46 into the data attribute, each encoded differently.
void TestPelmoraAuftragsAnfrage::picturesPerVersion_data()
{
    QTest::addColumn<int>("peer");
    QTest::addColumn<bool>("imText");
    QTest::newRow("48 as element text") << 48 << true;
    QTest::newRow("47 Base64 in data") << 47 << false;
    QTest::newRow("46 hex in data") << 46 << false;
}

void TestPelmoraAuftragsAnfrage::picturesPerVersion()
{
    QFETCH(int, peer);
    QFETCH(bool, imText);
    PelmoraAuftragsAnfrage anfrage;
    anfrage.addBild(testBild(300, 200));
    QDomDocument dokument;
    const QDomElement element = schreibe(anfrage, dokument, ClientKordo, version(peer));
    const QDomElement bildElement = element.firstChildElement(QStringLiteral("bild"));
    // Together with the next check this demands that the picture is in exactly one of the two
    // places: in the attribute below version 48, in the text from 48 on.
    QCOMPARE(bildElement.hasAttribute(QStringLiteral("data")), !imText);
    QCOMPARE(bildElement.text().isEmpty(), !imText);
    // The pattern is anchored at both ends, so a single character outside 0-9 and a-f fails it.
    // Base64 would normally contain such characters.
    if (peer == 46)
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]+$")).match(bildElement.attribute("data")).hasMatch());

    PelmoraAuftragsAnfrage gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(peer)));
    QCOMPARE(gelesen.getBilder().size(), 1);
    QCOMPARE(gelesen.getBilder().first().size(), QSize(300, 200));

    // Base64 read as an older peer's hex text is no picture.
    if (peer == 47) {
        // Reading with the wrong version drops the picture but not the request: fromXml still
        // succeeds.
        PelmoraAuftragsAnfrage alt;
        QVERIFY(alt.fromXml(element, 0, version(46)));
        QVERIFY(alt.getBilder().isEmpty());
    }
}

// Feeds in members that no other test here sets, and mixes in malformed ones to show that they do
// not stop the read.
void TestPelmoraAuftragsAnfrage::readOnlyMembers()
{
    PelmoraAuftragsAnfrage anfrage;
    QVERIFY(lese(anfrage, QStringLiteral("<auftrag auslandsmwst=\"ja\" versandadressdaten=\"reduziert\" "
                                         "refererinfo=\"Katalog &lt;b&gt;Nord&lt;/b&gt;&lt;br&gt;  Seite 3\" "
                                         "referer=\"shop.example/katalog\" belegrabattname=\"  Aktion   Herbst \" "
                                         "wunschfilialid=\"4\" kostenstelle=\"K 7\">"
                                         "<gutschein code=\"HERBST26\" bruttobetrag=\"10,50\"/>"
                                         "<sonderkosten menge=\"1\" beschreibung=\"Verpackung\"/>"
                                         "<bild>kein bild</bild></auftrag>")));
    QVERIFY(anfrage.isAuslandsMwst());
    QCOMPARE(anfrage.getVersandadressdaten(), PelmoraAuftragsAnfrage::Reduziert);
    // The XML parser first turns the entities into real tags. These are then removed and the
    // blanks reduced to one, which makes "Katalog Nord Seite 3" out of the text.
    QCOMPARE(anfrage.getRefererInfo(), QStringLiteral("Katalog Nord Seite 3"));
    // The address has no scheme. QUrl alone would take it for a relative path with an empty host,
    // so the reader has to complete it.
    QCOMPARE(anfrage.getReferer().host(), QStringLiteral("shop.example"));
    // A discount name without a discount does not count as a discount. The rate attribute is what
    // decides.
    QVERIFY(!anfrage.isBelegrabattGesetzt());
    QCOMPARE(anfrage.getWunschfilialId(), 4);
    QCOMPARE(anfrage.getKostenstelle(), QStringLiteral("K 7"));
    QCOMPARE(anfrage.getGutscheinCode(), QStringLiteral("HERBST26"));
    QCOMPARE(anfrage.getGutscheinBetrag().toCent(), qint64(1050));
    // An element with a tag of its own also ends up among the lines and is recognised there by its
    // kind.
    QCOMPARE(anfrage.getPositionen(0).first().getTyp(), int(PelmoraPosition::Sonderkosten));
    // Text that cannot be decoded into a picture is left out without an error, as the successful
    // read above shows.
    QVERIFY(anfrage.getBilder().isEmpty());
    QVERIFY(!anfrage.isTeillieferungGesetzt());
    QCOMPARE(PelmoraAuftragsAnfrage().getVersandadressdaten(),
             PelmoraAuftragsAnfrage::VersandadressdatenNichtAngegeben);
}

// Starts the tests with a QCoreApplication, so code under test must get by without a GUI
// application. The moc file is included because the Q_OBJECT class is defined in this source file
// itself.
QTEST_GUILESS_MAIN(TestPelmoraAuftragsAnfrage)
#include "tst_pelmoraauftragsanfrage.moc"
