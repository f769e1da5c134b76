/*
 * Checks how complaints and the vehicles inside them are normalised, written to XML and read back.
 * Each test builds its own objects and documents, so the tests share only the constant version and
 * the locale set up at the start. Most follow one path: fill an object through setters or from a
 * literal XML string, call toXml or fromXml, then compare attributes and getters with normalised
 * values. Two rules recur: an attribute may be present but empty, which differs from absent, and
 * reading starts from a clean state.
 */
#include "protocol/model/pelmorareklamation.h"
#include "tests/support/testxml.h"
#include "utils/tzenums.h"
#include "utils/tznumbers.h"

#include <QtTest>

namespace {

const TzVersion version59(59, 0, 0, 0);

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. Two
// names are special: initTestCase runs once before the others, and fehlertyp_data supplies the
// rows for fehlertyp, so the pair must keep the same stem.
class TestPelmoraReklamation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void schreibenNeu();
    void schreibenVomServer();
    void fehlertyp_data();
    void fehlertyp();
    void lesenUndSchreiben();
    void fahrzeugTeilweise();
    void fahrzeugSchreiben();
    void falschesElement();
    void setter();
    void ausPosition();
};

void TestPelmoraReklamation::initTestCase()
{
    // The C default locale keeps the machine's settings out of the results. The decimal commas
    // expected further down, as in "1,5", therefore cannot come from the default locale.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestPelmoraReklamation::schreibenNeu()
{
    PelmoraReklamation reklamation;
    reklamation.setPositionsId(17);
    reklamation.setMenge(Menge(1.5));
    reklamation.setGrund(QStringLiteral("  undicht "));
    // This fault type keeps the caller's own text. Runs of blanks inside it shrink to one as well,
    // so " tropft   stark " becomes "tropft stark".
    reklamation.setFehler(Tz::ReklamationsFehlerSonstiges, QStringLiteral(" tropft   stark "));
    reklamation.setEinbaudatum(QDate(2024, 2, 1));
    reklamation.setEinbaukm(120500);
    reklamation.setEinbaukosten(Preis(89.9));

    QDomDocument doc;
    const QDomElement element = reklamation.toXml(doc, ClientKordo, version59);
    QCOMPARE(element.tagName(), QStringLiteral("reklamation"));
    // Comparing the full list means an additional attribute fails the test as surely as a missing
    // one. The removal date and mileage were not set, yet their attributes are expected; no
    // complaint id is among them, since a new complaint has none.
    QCOMPARE(TestXml::attributNamen(element),
             (QStringList{"ausbaudatum", "ausbaukm", "bemerkung", "einbaudatum", "einbaukm", "einbaukosten",
                          "fehlertext", "fehlertyp", "grund", "menge", "positionsid", "vorgangsnummer"}));
    QCOMPARE(element.attribute("positionsid"), QStringLiteral("17"));
    QCOMPARE(element.attribute("menge"), QStringLiteral("1,5"));
    QCOMPARE(element.attribute("grund"), QStringLiteral("undicht"));
    QCOMPARE(element.attribute("fehlertext"), QStringLiteral("tropft stark"));
    QCOMPARE(element.attribute("einbaudatum"), QStringLiteral("2024-02-01"));
    // QDomElement::attribute returns an empty string for a missing attribute too, so this line
    // shows only that the value is empty. That the attribute exists follows from the name list
    // above.
    QCOMPARE(element.attribute("ausbaudatum"), QString());
    QCOMPARE(element.attribute("einbaukm"), QStringLiteral("120500"));
    // Prices are padded to two decimals, 89.9 giving "89,90", while the quantity 1.5 above stays
    // "1,5".
    QCOMPARE(element.attribute("einbaukosten"), QStringLiteral("89,90"));
    QVERIFY(element.firstChildElement().isNull());
}

void TestPelmoraReklamation::schreibenVomServer()
{
    QDomDocument doc;
    PelmoraReklamation reklamation;
    QVERIFY(reklamation.fromXml(TestXml::parse(doc, QStringLiteral(
        "<reklamation reklamationsid=\"44\" belegnummer=\"RE-1\" datum=\"2024-03-01\" auftragsnummer=\"A-7\""
        " artikelnummer=\"OC 90\" hersteller=\"Knecht\" beschreibung=\"Ölfilter\" positionsid=\"3\" menge=\"2\""
        " ablehnungsgrund=\"zu spät\"><kundenstatus id=\"2\" text=\"in Prüfung\"/></reklamation>")),
        0, version59));
    QCOMPARE(reklamation.getReklamationsId(), 44);
    QCOMPARE(reklamation.getKundenstatusId(), 2);
    QCOMPARE(reklamation.getKundenstatusText(), QStringLiteral("in Prüfung"));

    QDomDocument aus;
    const QDomElement element = reklamation.toXml(aus, ClientKordo, version59);
    QCOMPARE(element.attribute("reklamationsid"), QStringLiteral("44"));
    QCOMPARE(element.attribute("belegnummer"), QStringLiteral("RE-1"));
    QCOMPARE(element.attribute("datum"), QStringLiteral("2024-03-01"));
    // An invalid date is left out rather than written empty.
    QVERIFY(!element.hasAttribute("lieferdatum"));
    QCOMPARE(element.attribute("herstellernummer"), QString());
    // The input had no such attribute, yet it is written empty. The comparison before this would
    // also pass for a missing attribute, so presence needs its own check.
    QVERIFY(element.hasAttribute("herstellernummer"));
    QCOMPARE(element.attribute("ablehnungsgrund"), QStringLiteral("zu spät"));
    const QDomElement status = element.firstChildElement(QStringLiteral("kundenstatus"));
    QCOMPARE(status.attribute("id"), QStringLiteral("2"));
    QCOMPARE(status.attribute("text"), QStringLiteral("in Prüfung"));
}

void TestPelmoraReklamation::fehlertyp_data()
{
    // Column names and types must match the QFETCH calls in fehlertyp. Type 0 carries the caller's
    // words; the other rows expect a fixed text that belongs to the number.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("text");
    QTest::newRow("own words") << 0 << "tropft";
    QTest::newRow("warm") << 1 << "Im warmen Zustand";
    QTest::newRow("cold") << 2 << "Im kalten Zustand";
    QTest::newRow("moisture") << 3 << "Bei Feuchtigkeit";
    QTest::newRow("other") << 9 << "Sonstiges";
}

void TestPelmoraReklamation::fehlertyp()
{
    QFETCH(int, typ);
    QFETCH(QString, text);

    PelmoraReklamation reklamation;
    // Every row passes the same words. Type 0 gives back "tropft", whereas type 1 ignores them and
    // gives "Im warmen Zustand".
    reklamation.setFehler(typ, QStringLiteral("tropft"));
    QCOMPARE(reklamation.getFehlertyp(), typ);
    QCOMPARE(reklamation.getFehlerText(), text);

    QDomDocument doc;
    // Not const, because a free text is put into the element below before it is read back.
    QDomElement element = reklamation.toXml(doc, ClientKordo, version59);
    QCOMPARE(element.hasAttribute("fehlertext"), typ == 0);
    // A free text that comes with another type is not taken.
    element.setAttribute(QStringLiteral("fehlertext"), QStringLiteral("tropft"));
    PelmoraReklamation gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version59));
    QCOMPARE(gelesen.getFehlertyp(), typ);
    QCOMPARE(gelesen.getFehlerText(), text);
}

void TestPelmoraReklamation::lesenUndSchreiben()
{
    // The values are deliberately entered unnormalised, such as "b-ab123", which must come back as
    // "B-AB 123". The checks look only at the end of the round trip and do not show which step
    // normalises.
    Fahrzeug fahrzeug;
    fahrzeug.setHersteller(QStringLiteral("vw"));
    fahrzeug.setModell(QStringLiteral("golf"));
    fahrzeug.setFahrzeugCode(QStringLiteral("0603ahx"));
    fahrzeug.setKennzeichen(QStringLiteral("b-ab123"));
    fahrzeug.setFin(QStringLiteral("wvw zzz"));
    fahrzeug.setMotorArt(Fahrzeug::Dieselmotor);
    fahrzeug.setHubraum(1968);
    fahrzeug.setLeistung(110);
    fahrzeug.setErstzulassung(QDate(2018, 4, 1));
    PelmoraFahrzeug pelmoraFahrzeug;
    pelmoraFahrzeug.setFahrzeug(fahrzeug);

    PelmoraReklamation reklamation;
    reklamation.setPositionsId(5);
    reklamation.setFahrzeug(pelmoraFahrzeug);
    reklamation.setVorgangsnummer(QStringLiteral(" V 12 "));
    reklamation.setFehler(2, QString());
    reklamation.setAusbaudatum(QDate(2024, 3, 1));
    reklamation.setAusbaukm(130000);
    reklamation.setBemerkung(QStringLiteral("  bitte prüfen \n"));

    QDomDocument doc;
    const QDomElement element = reklamation.toXml(doc, ClientKordo, version59);
    PelmoraReklamation gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version59));
    QVERIFY(gelesen.hatFahrzeug());
    QCOMPARE(gelesen.getPositionsId(), 5);
    QCOMPARE(gelesen.getVorgangsnummer(), QStringLiteral("V 12"));
    QCOMPARE(gelesen.getFehlertyp(), 2);
    QCOMPARE(gelesen.getAusbaudatum(), QDate(2024, 3, 1));
    QCOMPARE(gelesen.getAusbaukm(), 130000);
    QCOMPARE(gelesen.getBemerkung(), QStringLiteral("bitte prüfen"));
    // No cost was set before writing, yet the price read back is valid, just as it is in a fresh
    // object.
    QVERIFY(gelesen.getEinbaukosten().isValid());
    const Fahrzeug zurueck = gelesen.getFahrzeug();
    QCOMPARE(zurueck.getHersteller(), QStringLiteral("Vw"));
    QCOMPARE(zurueck.getModell(), QStringLiteral("Golf"));
    QCOMPARE(zurueck.getFahrzeugCode(), QStringLiteral("0603AHX"));
    QCOMPARE(zurueck.getKennzeichen(), QStringLiteral("B-AB 123"));
    QCOMPARE(zurueck.getFin(), QStringLiteral("WVWZZZ"));
    QCOMPARE(zurueck.getMotorArt(), int(Fahrzeug::Dieselmotor));
    QCOMPARE(zurueck.getHubraum(), 1968);
    QCOMPARE(zurueck.getLeistung(), 110);
    QCOMPARE(zurueck.getErstzulassung(), QDate(2018, 4, 1));
    // Reading real values marks the vehicle as changed; fahrzeugTeilweise covers the opposite
    // case.
    QVERIFY(zurueck.isGeaendert());

    // Writing what was read gives the same element.
    QDomDocument doc2;
    // Normalising must be stable: values already normalised, such as "B-AB 123", pass through a
    // second time and may not shift again.
    QCOMPARE(TestXml::attributBaum(gelesen.toXml(doc2, ClientKordo, version59)), TestXml::attributBaum(element));
}

void TestPelmoraReklamation::fahrzeugTeilweise()
{
    QDomDocument doc;
    PelmoraReklamation reklamation;
    QVERIFY(reklamation.fromXml(TestXml::parse(doc, QStringLiteral(
        "<Reklamation positionsid=\"1\"><fahrzeug modell=\"Polo\"/></Reklamation>")), 0, version59));
    // One attribute is enough for the complaint to have a vehicle. The attributes left out read as
    // empty text, zero or no date. The capitalised tag is accepted as well.
    QVERIFY(reklamation.hatFahrzeug());
    const Fahrzeug fahrzeug = reklamation.getFahrzeug();
    QCOMPARE(fahrzeug.getModell(), QStringLiteral("Polo"));
    QCOMPARE(fahrzeug.getHersteller(), QString());
    QCOMPARE(fahrzeug.getLeistung(), 0);
    QVERIFY(!fahrzeug.hasErstzulassung());

    // Reading again without a vehicle drops the vehicle of the first read.
    QVERIFY(reklamation.fromXml(TestXml::parse(doc, QStringLiteral("<reklamation/>")), 0, version59));
    QVERIFY(!reklamation.hatFahrzeug());
    // getFahrzeug may be called without a vehicle and then yields one with an empty model.
    QCOMPARE(reklamation.getFahrzeug().getModell(), QString());

    // A vehicle element without any value is read, but nothing was changed.
    PelmoraFahrzeug leer;
    QVERIFY(leer.fromXml(TestXml::parse(doc, QStringLiteral("<FAHRZEUG hersteller=\"\" leistung=\"0\"/>")), 0, version59));
    QVERIFY(!leer.getFahrzeug().isGeaendert());
}

void TestPelmoraReklamation::fahrzeugSchreiben()
{
    Fahrzeug fahrzeug;
    // Thirteen characters are upper-cased and split into groups of four, three and six. The
    // seven-character code in lesenUndSchreiben stays in one piece.
    fahrzeug.setFahrzeugCode(QStringLiteral("1234abc12345x"));
    fahrzeug.setMotorArt(Fahrzeug::Elektromotor);
    fahrzeug.setHubraum(1000);
    PelmoraFahrzeug pelmoraFahrzeug;
    pelmoraFahrzeug.setFahrzeug(fahrzeug);

    QDomDocument doc;
    const QDomElement element = pelmoraFahrzeug.toXml(doc, ClientKordo, version59);
    QCOMPARE(element.tagName(), QStringLiteral("fahrzeug"));
    QCOMPARE(TestXml::attributNamen(element),
             (QStringList{"fahrzeugcode", "fin", "getriebeart", "hersteller", "hubraum", "kennzeichen", "leistung",
                          "modell", "motorart", "motorcode", "motornummer", "typ"}));
    QCOMPARE(element.attribute("fahrzeugcode"), QStringLiteral("1234 ABC 12345X"));
    // The displacement was set to 1000, but an electric vehicle is written with 0.
    QCOMPARE(element.attribute("hubraum"), QStringLiteral("0"));
    QCOMPARE(element.attribute("motorart"), QStringLiteral("3"));
}

void TestPelmoraReklamation::falschesElement()
{
    QDomDocument doc;
    PelmoraReklamation reklamation;
    QVERIFY(!reklamation.fromXml(TestXml::parse(doc, QStringLiteral("<beleg reklamationsid=\"3\"/>")), 0, version59));
    // A rejected element leaves the object untouched: the id stays 0 although the foreign element
    // carries reklamationsid 3. A null element is refused in the same way.
    QCOMPARE(reklamation.getReklamationsId(), 0);
    QVERIFY(!reklamation.fromXml(QDomElement(), 0, version59));

    PelmoraFahrzeug fahrzeug;
    QVERIFY(!fahrzeug.fromXml(TestXml::parse(doc, QStringLiteral("<kba nummer=\"1\"/>")), 0, version59));
}

void TestPelmoraReklamation::setter()
{
    PelmoraReklamation reklamation;
    QVERIFY(reklamation.getEinbaukosten().isValid());
    QCOMPARE(reklamation.getMenge().toDouble(), 0.0);
    QCOMPARE(reklamation.getMenge().getEinheit(), Menge::Stueck);
    reklamation.setFehler(0, QStringLiteral(" a   b "));
    QCOMPARE(reklamation.getFehlerText(), QStringLiteral("a b"));
    reklamation.setFehler(1, QStringLiteral("x"));
    // The second call repeats the type with an empty text. Neither call may leave a free text
    // behind, since type 1 has a fixed one.
    reklamation.setFehler(1, QString());
    QDomDocument doc;
    QVERIFY(!reklamation.toXml(doc, ClientKordo, version59).hasAttribute("fehlertext"));
    QVERIFY(PelmoraReklamation::getHinweis().contains(QLatin1Char('\n')));
    QVERIFY(PelmoraReklamation::getHinweis().startsWith(QStringLiteral("Eine Kopie des Fahrzeugscheins")));
}

void TestPelmoraReklamation::ausPosition()
{
    PelmoraPosition position;
    position.setIdMenge(31, Menge(2.0));
    const PelmoraReklamation reklamation(position);
    QCOMPARE(reklamation.getPositionsId(), 31);
    // The quantity is the customer's to state, not the line's.
    QCOMPARE(reklamation.getMenge().toDouble(), 0.0);

    // The braces matter: with round brackets this line would declare a function instead of an
    // object. A position without an id gives the complaint id 0.
    const PelmoraReklamation ohneId{PelmoraPosition()};
    QCOMPARE(ohneId.getPositionsId(), 0);
}

// Supplies main with a QCoreApplication, so no display is needed. The moc output is included after
// it because the Q_OBJECT class is defined in a source file, and the generated code needs the full
// class definition.
QTEST_GUILESS_MAIN(TestPelmoraReklamation)
#include "tst_pelmorareklamation.moc"
