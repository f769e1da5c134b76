/*
 * Checks that an address survives being written to an XML element and read back, and pins down
 * what the reader refuses, corrects or leaves alone. beispiel() supplies an address with every
 * text filled for the round trip, the failure case and the empty check; the other tests start from
 * a default address and small elements. The kind of address travels as the tag name, the rest as
 * attributes. When fromXml returns false, getFehler() holds the German text for the user, and the
 * tests compare it word for word.
 */
#include "protocol/model/webadresse.h"

#include "tests/support/testxml.h"

#include <QtTest>

namespace {

// The values are chosen so that losses show: salutation 3 and country AUT differ from what the
// reader falls back to (1 and DEU), and the postcode 01067 would lose its leading zero if it were
// handled as a number.
WebAdresse beispiel()
{
    WebAdresse adresse(WebAdresse::Rechnungsadresse);
    adresse.setAnrede(3);
    adresse.setVorname(QStringLiteral("Erika"));
    adresse.setName(QStringLiteral("Mustermann"));
    adresse.setZusatz(QStringLiteral("c/o Werkstatt <Süd> & Co"));
    adresse.setStrasse(QStringLiteral("Hauptstraße 5"));
    adresse.setPlz(QStringLiteral("01067"));
    adresse.setOrt(QStringLiteral("Dresden"));
    adresse.setLand(QStringLiteral("AUT"));
    adresse.setTelefon(QStringLiteral("0351 123"));
    adresse.setHandy(QStringLiteral("0170 99"));
    adresse.setTelefax(QStringLiteral("0351 124"));
    adresse.setEmail(QStringLiteral("erika@example.org"));
    adresse.setUstIdNr(QStringLiteral("DE123456789"));
    adresse.setSteuernummer(QStringLiteral("201/123/45678"));
    return adresse;
}

} // namespace

// Delivery and invoice addresses: the country check, salutations and the
// texts as they travel.
class TestWebAdresse : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void land_data();
    void land();
    void failureKeepsMembers();
    void wrongElement();
    void anrede_data();
    void anrede();
    void anredeWritten();
    void texts();
    void isLeer();
};

// Kind 7 stands for any value other than Rechnungsadresse. It is written as lieferadresse and
// therefore reads back as 0, so an unknown kind does not survive the trip. QtTest stores the plain
// literals as QString, which fits the tag column.
void TestWebAdresse::roundTrip_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("tag");

    QTest::newRow("invoice address") << int(WebAdresse::Rechnungsadresse) << "rechnungsadresse";
    QTest::newRow("delivery address") << int(WebAdresse::Lieferadresse) << "lieferadresse";
    QTest::newRow("any other kind is a delivery address") << 7 << "lieferadresse";
}

void TestWebAdresse::roundTrip()
{
    QFETCH(int, typ);
    QFETCH(QString, tag);

    WebAdresse adresse = beispiel();
    adresse.setTyp(typ);
    QDomDocument document;
    const QDomElement element = adresse.toXml(document, ClientKordo, PelmoraContent::getProtokollVersion());
    QCOMPARE(element.tagName(), tag);
    // toXml creates the element in the document but does not attach it; placing it in the tree is
    // up to the caller.
    QVERIFY(element.parentNode().isNull());
    // One attribute for each of the 14 values set in beispiel(). The kind is not among them, as
    // the tag name carries it. A new field changes this number.
    QCOMPARE(element.attributes().count(), 14);

    WebAdresse gelesen;
    QVERIFY(gelesen.fromXml(element, 0, PelmoraContent::getProtokollVersion()));
    QCOMPARE(gelesen.getTyp(), typ == WebAdresse::Rechnungsadresse ? 1 : 0);
    QCOMPARE(gelesen.getAnrede(), 3);
    QCOMPARE(gelesen.getVorname(), adresse.getVorname());
    QCOMPARE(gelesen.getName(), adresse.getName());
    QCOMPARE(gelesen.getZusatz(), adresse.getZusatz());
    QCOMPARE(gelesen.getStrasse(), adresse.getStrasse());
    QCOMPARE(gelesen.getPlz(), adresse.getPlz());
    QCOMPARE(gelesen.getOrt(), adresse.getOrt());
    QCOMPARE(gelesen.getLand(), QStringLiteral("AUT"));
    QCOMPARE(gelesen.getTelefon(), adresse.getTelefon());
    QCOMPARE(gelesen.getHandy(), adresse.getHandy());
    QCOMPARE(gelesen.getTelefax(), adresse.getTelefax());
    QCOMPARE(gelesen.getEmail(), adresse.getEmail());
    QCOMPARE(gelesen.getUstIdNr(), adresse.getUstIdNr());
    QCOMPARE(gelesen.getSteuernummer(), adresse.getSteuernummer());
    QVERIFY(gelesen.getFehler().isEmpty());
}

// The length is judged after trimming: deu with blanks around it becomes DEU and passes. Values of
// another length get the first message, three characters that are no known code the second, which
// is why 276 fails as invalid and not as too short. A missing attribute means DEU, but an
// attribute that is present and empty is an error.
void TestWebAdresse::land_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("fehler");

    const QString dreistellig =
        QStringLiteral("Das angegebene Land in der Adresse ist kein dreistelliger Code nach ISO-3166-1-Kodierung.");
    const QString ungueltig = QStringLiteral("Das angegebene Land in der Adresse ist ungültig.");

    QTest::newRow("missing is the standard country") << "<lieferadresse/>" << true << "DEU" << QString();
    QTest::newRow("lower case with blanks") << "<lieferadresse land=\" deu \"/>" << true << "DEU" << QString();
    QTest::newRow("austria") << "<lieferadresse land=\"aut\"/>" << true << "AUT" << QString();
    QTest::newRow("two letters") << "<lieferadresse land=\"DE\"/>" << false << QString() << dreistellig;
    QTest::newRow("empty attribute") << "<lieferadresse land=\"\"/>" << false << QString() << dreistellig;
    QTest::newRow("four letters") << "<lieferadresse land=\"DEUT\"/>" << false << QString() << dreistellig;
    QTest::newRow("unknown code") << "<lieferadresse land=\"XYZ\"/>" << false << QString() << ungueltig;
    QTest::newRow("digits") << "<lieferadresse land=\"276\"/>" << false << QString() << ungueltig;
}

void TestWebAdresse::land()
{
    QFETCH(QString, xml);
    QFETCH(bool, ok);
    QFETCH(QString, land);
    QFETCH(QString, fehler);

    QDomDocument document;
    WebAdresse adresse;
    QCOMPARE(adresse.fromXml(TestXml::parse(document, xml), 0, PelmoraContent::getProtokollVersion()), ok);
    // After a failure the country is not compared here; failureKeepsMembers covers what the
    // address then holds.
    if (ok)
        QCOMPARE(adresse.getLand(), land);
    // Compared for good rows too, so a successful read must leave the error text empty.
    QCOMPARE(adresse.getFehler(), fehler);
}

void TestWebAdresse::failureKeepsMembers()
{
    WebAdresse adresse = beispiel();
    // beispiel() is an invoice address already, so the kind is switched first; otherwise the
    // change made by the failing read could not be seen.
    adresse.setTyp(WebAdresse::Lieferadresse);
    QDomDocument document;
    QVERIFY(!adresse.fromXml(TestXml::parse(document, QStringLiteral("<rechnungsadresse land=\"XX\" name=\"Neu\"/>")), 0,
                             PelmoraContent::getProtokollVersion()));
    // The kind was read before the country failed; nothing else changed.
    QCOMPARE(adresse.getTyp(), int(WebAdresse::Rechnungsadresse));
    // The element carries name="Neu", but the country is checked before the name is taken over.
    QCOMPARE(adresse.getName(), QStringLiteral("Mustermann"));
    QCOMPARE(adresse.getLand(), QStringLiteral("AUT"));

    // Copies carry the error text along.
    const WebAdresse kopie = adresse;
    QCOMPARE(kopie.getFehler(), adresse.getFehler());
    QVERIFY(!kopie.getFehler().isEmpty());
}

// Tag names are compared with their case. A null element ends in the same message as a wrong one,
// so callers need not test for it first.
void TestWebAdresse::wrongElement()
{
    QDomDocument document;
    WebAdresse adresse;
    QVERIFY(!adresse.fromXml(TestXml::parse(document, QStringLiteral("<Lieferadresse/>")), 0, TzVersion(59, 0, 0)));
    QCOMPARE(adresse.getFehler(), QStringLiteral("Kein gültiges Adresselement."));
    WebAdresse leer;
    QVERIFY(!leer.fromXml(QDomElement(), 0, TzVersion(59, 0, 0)));
    QCOMPARE(leer.getFehler(), QStringLiteral("Kein gültiges Adresselement."));
}

// The codes are 1 for a company, 2 for a man and 3 for a woman. Words that are not recognised do
// not fail the read but count as a company, as Doktor does.
void TestWebAdresse::anrede_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anrede");

    QTest::newRow("man") << "Herr" << 2;
    QTest::newRow("woman") << "Frau" << 3;
    QTest::newRow("company") << "Firma" << 1;
    QTest::newRow("nothing is a company") << "" << 1;
    QTest::newRow("abbreviation with dot") << "Hr." << 2;
    QTest::newRow("english") << "Mrs" << 3;
    QTest::newRow("unknown word") << "Doktor" << 1;
}

void TestWebAdresse::anrede()
{
    QFETCH(QString, text);
    QFETCH(int, anrede);

    QDomDocument document;
    QDomElement adressElement = document.createElement(QStringLiteral("lieferadresse"));
    // An empty text leaves the attribute out, so that row checks a missing salutation and not an
    // empty one.
    if (!text.isEmpty())
        adressElement.setAttribute(QStringLiteral("anrede"), text);
    WebAdresse adresse;
    QVERIFY(adresse.fromXml(adressElement, 0, TzVersion(59, 0, 0)));
    QCOMPARE(adresse.getAnrede(), anrede);
}

void TestWebAdresse::anredeWritten()
{
    QDomDocument document;
    WebAdresse adresse;
    // The position in the list is the code: 1 to 3 have a word, while 0 and 4 lie outside that
    // range and are written as empty text.
    const QStringList texte = {QString(), QStringLiteral("Firma"), QStringLiteral("Herr"), QStringLiteral("Frau"),
                               QString()};
    for (int code = 0; code < texte.size(); ++code) {
        adresse.setAnrede(code);
        const QDomElement element = adresse.toXml(document, ClientShop, TzVersion(59, 0, 0));
        // Needed besides the compare, because attribute() returns an empty string for a missing
        // attribute as well, and codes 0 and 4 would pass without it.
        QVERIFY(element.hasAttribute(QStringLiteral("anrede")));
        QCOMPARE(element.attribute(QStringLiteral("anrede")), texte.at(code));
    }
}

// The tax number is the one text tidied here: trimmed, inner blanks and tabs reduced to one space,
// and put in upper case. The VAT id and the name keep even their outer blanks, so code that
// compares them must trim for itself.
void TestWebAdresse::texts()
{
    QDomDocument document;
    WebAdresse adresse;
    QVERIFY(adresse.fromXml(TestXml::parse(document, QStringLiteral("<lieferadresse steuernummer=\" ab  12\t34 \" "
                                                             "ustidnr=\" de 1 \" name=\"  Meier \"/>")),
                            0, TzVersion(59, 0, 0)));
    QCOMPARE(adresse.getSteuernummer(), QStringLiteral("AB 12 34"));
    QCOMPARE(adresse.getUstIdNr(), QStringLiteral(" de 1 "));
    QCOMPARE(adresse.getName(), QStringLiteral("  Meier "));
    QCOMPARE(adresse.getPlz(), QString());

    // Setters store unchanged; the writer writes unchanged, empty texts too.
    adresse.setOrt(QStringLiteral(" Köln "));
    const QDomElement element = adresse.toXml(document, ClientKordo, TzVersion(59, 0, 0));
    QCOMPARE(element.attribute(QStringLiteral("ort")), QStringLiteral(" Köln "));
    QVERIFY(element.hasAttribute(QStringLiteral("plz")));
    // The element read above had no country, so DEU was filled in by the reader and is now written
    // out like a given value.
    QCOMPARE(element.attribute(QStringLiteral("land")), QStringLiteral("DEU"));
}

// Kind and salutation do not count as content, a country alone does. Since reading fills in DEU
// for a missing country, an address read from a bare element is not empty in this sense.
void TestWebAdresse::isLeer()
{
    WebAdresse adresse(WebAdresse::Rechnungsadresse);
    adresse.setAnrede(2);
    QVERIFY(adresse.isLeer());
    adresse.setLand(QStringLiteral("DEU"));
    QVERIFY(!adresse.isLeer());
    // The country is cleared again so that the tax number alone has to make the address count as
    // filled.
    adresse.setLand(QString());
    adresse.setSteuernummer(QStringLiteral("1"));
    QVERIFY(!adresse.isLeer());
    QVERIFY(!beispiel().isLeer());
    QVERIFY(WebAdresse().isLeer());
}

QTEST_GUILESS_MAIN(TestWebAdresse)
#include "tst_webadresse.moc"
