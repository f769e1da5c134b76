/*
 * Pins the numeric values of the protocol enums to the texts and numbers that the lookup functions
 * return for them. Table-driven tests feed raw integers, cast to the enum type where the lookup
 * takes one, so a value inserted or moved inside an enum shows up as a wrong name. Rows just
 * outside a range fix what a lookup gives when it has no entry. One further test walks both name
 * tables from end to end, which the sampled rows cannot do. The tests share no state and may run
 * in any order or singly.
 */
#include "protocol/model/clienttype.h"
#include "protocol/model/requesttype.h"
#include "protocol/model/xmlattribute.h"
#include "protocol/model/xmlelement.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The closed vocabulary of the protocol and the two envelope vocabularies.
class TestXmlNames : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data, runs that first and then
    // calls the test once per row. Renaming only one of the two leaves QFETCH without its columns.
    void elementNames_data();
    void elementNames();
    void attributeNames_data();
    void attributeNames();
    void namesAreWellFormed();
    void requestKeys_data();
    void requestKeys();
    void clientTypes_data();
    void clientTypes();
    void clientTypeFromKey_data();
    void clientTypeFromKey();
    void clientTypeForProdukt_data();
    void clientTypeForProdukt();
};

void TestXmlNames::elementNames_data()
{
    QTest::addColumn<int>("wert");
    QTest::addColumn<QString>("name");

    QTest::newRow("first") << 0 << QStringLiteral("gutschein");
    QTest::newRow("config") << 8 << QStringLiteral("config");
    QTest::newRow("zahlungsart") << 32 << QStringLiteral("zahlungsart");
    QTest::newRow("zahlungsart of the shop") << 103 << QStringLiteral("zahlungsart");
    QTest::newRow("position") << 41 << QStringLiteral("position");
    QTest::newRow("lieferant") << 90 << QStringLiteral("lieferant");
    QTest::newRow("lieferant of third parties") << 114 << QStringLiteral("lieferant");
    QTest::newRow("tecdoc_katalog") << 88 << QStringLiteral("tecdoc_katalog");
    QTest::newRow("last") << 134 << QStringLiteral("item");
    // The lookup has to check both ends of its range, as 134 is the last value with a name.
    // QString() compares equal to an empty string as well, so these rows ask for no text, not for
    // a null string.
    QTest::newRow("negative") << -1 << QString();
    QTest::newRow("past the end") << 135 << QString();
}

void TestXmlNames::elementNames()
{
    QFETCH(int, wert);
    QFETCH(QString, name);
    QCOMPARE(elementName(static_cast<XmlElement>(wert)), name);
}

void TestXmlNames::attributeNames_data()
{
    QTest::addColumn<int>("wert");
    QTest::addColumn<QString>("name");

    QTest::newRow("first") << 0 << QStringLiteral("data");
    QTest::newRow("prozent") << 6 << QStringLiteral("prozent");
    QTest::newRow("prozent again") << 353 << QStringLiteral("prozent");
    QTest::newRow("ersatzartikel") << 187 << QStringLiteral("ersatzartikel");
    QTest::newRow("ersatzartikel again") << 283 << QStringLiteral("ersatzartikel");
    // The name stays without the t in "deakivierte": correcting it on one side breaks this
    // comparison, and correcting it on both gives a name the server does not use.
    QTest::newRow("misspelt as the server spells it")
        << 66 << QStringLiteral("bestellungen_deakivierte_lieferanten_als_auftragsbemerkung");
    QTest::newRow("einzelpreis_netto") << 202 << QStringLiteral("einzelpreis_netto");
    QTest::newRow("last") << 393 << QStringLiteral("garantiezusatztext");
    QTest::newRow("negative") << -7 << QString();
    QTest::newRow("past the end") << 394 << QString();
}

void TestXmlNames::attributeNames()
{
    QFETCH(int, wert);
    QFETCH(QString, name);
    QCOMPARE(attributeName(static_cast<XmlAttribute>(wert)), name);
}

void TestXmlNames::namesAreWellFormed()
{
    // The plus sign demands at least one character, so a value below the count whose name is empty
    // fails here too, as do capitals, blanks and umlauts.
    const QRegularExpression form(QStringLiteral("^[a-z0-9_]+$"));
    QSet<QString> elemente;
    for (int i = 0; i < XmlElementAnzahl; ++i) {
        const QString name = elementName(static_cast<XmlElement>(i));
        QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
        elemente.insert(name);
    }
    // Two names stand twice, all others once.
    QCOMPARE(elemente.size(), XmlElementAnzahl - 2);

    QSet<QString> attribute;
    for (int i = 0; i < XmlAttributeAnzahl; ++i) {
        const QString name = attributeName(static_cast<XmlAttribute>(i));
        QVERIFY2(form.match(name).hasMatch(), qPrintable(name));
        attribute.insert(name);
    }
    // Here prozent (6 and 353) and ersatzartikel (187 and 283) are the doubles: 394 values from 0
    // to 393 leave 392 different names in the set. A new attribute that repeats an existing name
    // makes this fail until the 2 is raised.
    QCOMPARE(attribute.size(), XmlAttributeAnzahl - 2);

    // The identifiers are the names the content classes use.
    QCOMPARE(elementName(XmlElement::Rechnungsadresse), QStringLiteral("rechnungsadresse"));
    // Values 32 and 103 both read zahlungsart, so the enumerators need different identifiers
    // although the text is the same.
    QCOMPARE(elementName(XmlElement::ShopZahlungsart), QStringLiteral("zahlungsart"));
    QCOMPARE(attributeName(XmlAttribute::KostenlosAbWarenwert), QStringLiteral("kostenlos_ab_warenwert"));
    QCOMPARE(attributeName(XmlAttribute::OffeneGutschriftsmenge), QStringLiteral("offene_gutschriftsmenge"));
}

void TestXmlNames::requestKeys_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("pfad");

    QTest::newRow("config") << 0 << QStringLiteral("config") << QStringLiteral("/config");
    QTest::newRow("order") << 3 << QStringLiteral("createauftrag") << QStringLiteral("/createauftrag");
    QTest::newRow("complaint request") << 21 << QStringLiteral("reklamationsanfrage")
                                       << QStringLiteral("/reklamationsanfrage");
    QTest::newRow("last") << 22 << QStringLiteral("lagerorte") << QStringLiteral("/lagerorte");
    QTest::newRow("past the end") << 23 << QString() << QStringLiteral("/");
    // Without a key the path is still the slash alone, the same answer as for 23, which lies past
    // the last request.
    QTest::newRow("no resource") << int(RequestOhneRessource) << QString() << QStringLiteral("/");
}

void TestXmlNames::requestKeys()
{
    QFETCH(int, typ);
    QFETCH(QString, key);
    QFETCH(QString, pfad);
    QCOMPARE(getRequestKey(static_cast<RequestType>(typ)), key);
    // The second argument set to true puts a slash before the key: 3 gives createauftrag without
    // it and /createauftrag with it.
    QCOMPARE(getRequestKey(static_cast<RequestType>(typ), true), pfad);
}

void TestXmlNames::clientTypes_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kordoOderKesvan");

    QTest::newRow("branch") << 0 << QStringLiteral("filiale") << QStringLiteral("Filiale") << false;
    QTest::newRow("desktop client") << 1 << QStringLiteral("kordo") << QStringLiteral("Pelmora kordo") << true;
    QTest::newRow("shop") << 2 << QStringLiteral("shop") << QStringLiteral("Pelmora Shop") << false;
    QTest::newRow("erp") << 3 << QStringLiteral("kesvan") << QStringLiteral("Kesvan") << true;
    // Type 4 has a name but no key, unlike 8 and -1, which lack a key and share the fallback name.
    QTest::newRow("other maker") << 4 << QString() << QStringLiteral("Drittanbieter") << false;
    QTest::newRow("teccom") << 5 << QStringLiteral("teccom") << QStringLiteral("TecCom") << false;
    QTest::newRow("client app") << 6 << QStringLiteral("kordoapp") << QStringLiteral("Pelmora kordo App") << true;
    // The two apps differ in the flag: 6 counts, 7 does not, although its key begins with that of
    // type 3, which does.
    QTest::newRow("erp app") << 7 << QStringLiteral("kesvanapp") << QStringLiteral("Kesvan App") << false;
    QTest::newRow("unknown") << 8 << QString() << QStringLiteral("unbekannt") << false;
    QTest::newRow("negative") << -1 << QString() << QStringLiteral("unbekannt") << false;
}

void TestXmlNames::clientTypes()
{
    QFETCH(int, typ);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, kordoOderKesvan);

    const ClientType client = static_cast<ClientType>(typ);
    QCOMPARE(getClientTypeKey(client), key);
    QCOMPARE(getClientTypeName(client), name);
    QCOMPARE(isKordoOderKesvanClient(client), kordoOderKesvan);
    // Only types with a key survive the way back. An empty key always gives 4, so -1 and 8 would
    // fail the comparison.
    if (!key.isEmpty())
        QCOMPARE(int(getClientTypeFromKey(key)), typ);
}

void TestXmlNames::clientTypeFromKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("typ");

    QTest::newRow("lower case") << QStringLiteral("kesvanapp") << 7;
    QTest::newRow("any case") << QStringLiteral("KordoApp") << 6;
    QTest::newRow("empty") << QString() << 4;
    QTest::newRow("unknown") << QStringLiteral("browser") << 4;
    // Case is ignored but blanks are not trimmed: " kordo" matches no key and falls back to 4,
    // like an empty or unknown one.
    QTest::newRow("blank around") << QStringLiteral(" kordo") << 4;
}

void TestXmlNames::clientTypeFromKey()
{
    QFETCH(QString, key);
    QFETCH(int, typ);
    QCOMPARE(int(getClientTypeFromKey(key)), typ);
}

void TestXmlNames::clientTypeForProdukt_data()
{
    QTest::addColumn<int>("produkt");
    QTest::addColumn<int>("typ");

    QTest::newRow("ordering client") << 3 << 1;
    QTest::newRow("client app") << 4 << 6;
    QTest::newRow("erp app") << 8 << 7;
    // Several products share a client type: 1, 2 and 14 all give 3, so the product cannot be found
    // again from the type.
    QTest::newRow("erp") << 1 << 3;
    QTest::newRow("service") << 2 << 3;
    QTest::newRow("monitor") << 14 << 3;
    QTest::newRow("none") << 0 << -1;
    QTest::newRow("past the table") << 15 << -1;
}

void TestXmlNames::clientTypeForProdukt()
{
    QFETCH(int, produkt);
    QFETCH(int, typ);
    // The result is compared as a plain number because -1 stands for a product without a client
    // type, here 0 and 15. Callers must check for it before casting to ClientType.
    QCOMPARE(getClientTypeForProdukt(produkt), typ);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestXmlNames)
#include "tst_xmlnames.moc"
