/*
 * Feeds small XML texts or a complete fixture to PelmoraConfig and checks three things: what the
 * reader stores, what the accessors return, and what the writer sends back for a client type and
 * protocol version. Most tests wrap a fragment in a kordo element, read it, query the Kordo
 * section and then write it out again through kordoElement(). The table-driven tests get their
 * rows from the slot of the same name ending in _data. No state is shared between tests, since
 * each one builds its own configuration. The expected values record where reading and writing
 * differ, for example where texts are trimmed, duplicates dropped, lists sorted or pictures
 * scaled.
 */
#include "configtesthelfer.h"

#include "protocol/client/pelmoraconfig.h"
#include "utils/tzcodecs.h"
#include "utils/tzfarben.h"

#include <QJsonObject>
#include <QtTest>

using namespace ConfigTest;

namespace {

// Supplies the surrounding kordo element, so callers pass its children only. A test that needs a
// sibling of kordo, as tourAuswahlShow() does with verhalten, has to call lies() with the whole
// text instead.
PelmoraConfig liesKordo(const QString &inhalt)
{
    return lies(QStringLiteral("<kordo>") + inhalt + QStringLiteral("</kordo>"));
}

// Returns a null element when the client gets no kordo section; gating() relies on that. Without a
// peer argument the configuration is written for version 59, so such tests see the forms used for
// new peers.
QDomElement kordoElement(const PelmoraConfig &config, ClientType client, const TzVersion &peer = version(59))
{
    return schreibe(config, client, peer).firstChildElement(QStringLiteral("kordo"));
}

// logos() expects this picture to load as 8 by 4 pixels. The sizes in logos_data() follow from
// that, so another picture here needs new sizes there.
const QString rotesBild = QStringLiteral(
    "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAECAIAAAA8r+mnAAAAEUlEQVR4nGM4IaeBFTFQTwIArD4hweoZT74AAAAASUVORK5CYII");

} // namespace

// The client section of the server configuration and its multiplexer
// suppliers: reading every element, the accessors the windows use, and
// writing it for the peers and protocol versions it is meant for.
class TestPelmoraConfigKordo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before all the others, so setupLocale() has run before the
    // first configuration is read.
    void initTestCase();

    // Qt Test pairs a slot with the one named the same plus _data and runs it once per row.
    // Renaming just one of the two leaves QFETCH without its columns.
    void schalter_data();
    void schalter();
    void texte();
    void werbeTexte();
    void werbeUrls();
    void werbeUrlAccessors_data();
    void werbeUrlAccessors();
    void einspeiserIds_data();
    void einspeiserIds();
    void fahrzeugSuchen();
    void fahrzeugSuche_data();
    void fahrzeugSuche();
    void kontakt_data();
    void kontakt();
    void farben_data();
    void farben();
    void logos_data();
    void logos();
    void logosOhneBild();
    void writerOrder();
    void tourAuswahlShow_data();
    void tourAuswahlShow();
    void gating_data();
    void gating();

    void multiplexerLesen();
    void multiplexerFaelle_data();
    void multiplexerFaelle();
    void multiplexerSchreiben();
};

void TestPelmoraConfigKordo::initTestCase()
{
    setupLocale();
}

// Each expected text holds ten fields in the order listed below, separated by single blanks: T or
// F for switches and a number for the invoice display in fourth place.
void TestPelmoraConfigKordo::schalter_data()
{
    QTest::addColumn<QString>("xml");
    // verkaufspreis rabatt bestellung rechnungen showRechnungen reklamationen
    // zustellgebuehrauswahl tourauswahl kontakt tecdoc
    QTest::addColumn<QString>("erwartet");

    // These are the defaults: prices, discount and contact on, everything else off, invoice
    // display 0. An empty kordo element must give the same result as none at all.
    QTest::newRow("no kordo element") << QString() << "T T F 0 F F F F T F";
    QTest::newRow("empty kordo element") << "<kordo/>"
                                         << "T T F 0 F F F F T F";
    // A missing attribute is not the same as a missing element. Prices and discount turn off when
    // their element stands there without show, while contact stays on.
    QTest::newRow("show missing") << "<kordo><verkaufspreis/><rabatt/><kontakt/></kordo>"
                                  << "F F F 0 F F F F T F";
    // The display mode 2 is kept, yet showRechnungen() is false because ordering is off; it takes
    // both. The invoice element comes before the ordering element here and after it in the next
    // rows but one, so the result must not depend on their order.
    QTest::newRow("all invoices, no ordering")
        << "<kordo><rechnungen show=\"alle_rechnungen_anzeigen\"/><bestellung enable=\"F\"/></kordo>"
        << "T T F 2 F F F F T F";
    QTest::newRow("all invoices, ordering")
        << "<kordo><rechnungen show=\"alle_rechnungen_anzeigen\"/><bestellung enable=\"T\"/></kordo>"
        << "T T T 2 T F F F T F";
    // Besides T, the word ja counts as true; the forced choices row adds 1 and yes.
    QTest::newRow("open invoices") << "<kordo><bestellung enable=\"ja\"/><rechnungen show=\"nur_offene_rechnungen\"/></kordo>"
                                   << "T T T 1 T F F F T F";
    QTest::newRow("no invoices") << "<kordo><bestellung enable=\"T\"/><rechnungen show=\"nicht_anzeigen\"/></kordo>"
                                 << "T T T 0 F F F F T F";
    // An unknown key gives mode 0, the same as nicht_anzeigen, so invoices stay hidden even though
    // ordering is on.
    QTest::newRow("unknown invoice key") << "<kordo><bestellung enable=\"T\"/><rechnungen show=\"Alle\"/></kordo>"
                                         << "T T T 0 F F F F T F";
    // Sets the switches the other rows leave at their defaults, among them contact, which is
    // turned off here. The show attribute of tourauswahl has no effect on the force flag beside
    // it.
    QTest::newRow("forced choices")
        << "<kordo><reklamationen enable=\"1\"/><zustellgebuehrauswahl force=\"T\"/>"
           "<tourauswahl force=\"yes\" show=\"alle\"/><kontakt show=\"F\"/><tecdoc_katalog show=\"T\"/></kordo>"
        << "T T F 0 F T T T F T";
    // Checked in both directions: discount goes from F to T and ordering from T to F. A reader
    // that kept the first value, or kept any T once seen, would fail one of the two.
    QTest::newRow("last occurrence wins") << "<kordo><rabatt show=\"F\"/><rabatt show=\"T\"/><bestellung enable=\"T\"/>"
                                             "<bestellung enable=\"F\"/></kordo>"
                                          << "T T F 0 F F F F T F";
    // The wrongly cased tags are ignored and not reported, so both switches keep their defaults:
    // prices T and ordering F.
    QTest::newRow("tags are case-sensitive") << "<kordo><Verkaufspreis show=\"F\"/><BESTELLUNG enable=\"T\"/></kordo>"
                                             << "T T F 0 F F F F T F";
    // A kordo element counts only directly below the root. Were the nested one read, the third
    // field would be T.
    QTest::newRow("nested kordo is not read") << "<x><kordo><bestellung enable=\"T\"/></kordo></x>"
                                              << "T T F 0 F F F F T F";
}

void TestPelmoraConfigKordo::schalter()
{
    QFETCH(QString, xml);
    QFETCH(QString, erwartet);

    const PelmoraConfig config = lies(xml);
    const PelmoraConfig::Kordo &k = config.getKordo();
    // The order must match the field list in schalter_data(). Joining the values into one text
    // lets a failure show all ten switches at once instead of stopping at the first wrong one.
    const QStringList werte = {
        Tz::boolToString(k.showVerkaufspreis()),
        Tz::boolToString(k.showRabatt()),
        Tz::boolToString(k.isBestellungEnabled()),
        QString::number(k.getRechnungenAnzeige()),
        Tz::boolToString(k.showRechnungen()),
        Tz::boolToString(k.isReklamationenEnabled()),
        Tz::boolToString(k.forceZustellgebuehrAuswahl()),
        Tz::boolToString(k.forceTourAuswahl()),
        Tz::boolToString(k.showKontakt()),
        Tz::boolToString(k.showTecDocKatalog()),
    };
    QCOMPARE(werte.join(QLatin1Char(' ')), erwartet);
}

// Checks the free texts on both ways. Nested markup in motd is flattened to its text, and the
// order notice comes through as it is.
void TestPelmoraConfigKordo::texte()
{
    const PelmoraConfig config = liesKordo(QStringLiteral(
        "<motd>Hallo <b>Welt</b></motd><bestellhinweis>Bis 16 Uhr</bestellhinweis>"
        "<reklamationen enable=\"T\" hinweis=\"  Bitte beachten  \"/>"
        "<kommission name=\"Lager\"/><kommission/><kommission name=\"Lager\"/>"));
    const PelmoraConfig::Kordo &k = config.getKordo();
    QCOMPARE(k.getMotd(), QStringLiteral("Hallo Welt"));
    QCOMPARE(k.getBestellHinweis(), QStringLiteral("Bis 16 Uhr"));
    // The accessor trims the notice, but the stored value keeps its blanks: the written attribute
    // further down still has two on each side.
    QCOMPARE(k.getReklamationenHinweis(), QStringLiteral("Bitte beachten"));
    // Read as the server sends them, empty and repeated names included.
    QCOMPARE(k.getKommissionen(), (QStringList{"Lager", "", "Lager"}));

    const QDomElement kordo = kordoElement(config, ClientKordo);
    QCOMPARE(kordo.firstChildElement(QStringLiteral("motd")).text(), QStringLiteral("Hallo Welt"));
    QCOMPARE(kordo.firstChildElement(QStringLiteral("reklamationen")).attribute(QStringLiteral("hinweis")),
             QStringLiteral("  Bitte beachten  "));
    // Unlike advertising texts, the empty and the repeated name are written back as well, so three
    // elements go in and three come out.
    QCOMPARE(kordo.elementsByTagName(QStringLiteral("kommission")).size(), 3);

    // A configuration without the element keeps the complaint notice.
    QVERIFY(liesKordo(QString()).getKordo().getReklamationenHinweis().startsWith(QStringLiteral("Eine Kopie")));
    // A reklamationen element without hinweis empties it.
    QVERIFY(liesKordo(QStringLiteral("<reklamationen enable=\"T\"/>")).getKordo().getReklamationenHinweis().isEmpty());
}

// Texts with an empty name are read but never written; of texts with the
// same name only the first counts.
void TestPelmoraConfigKordo::werbeTexte()
{
    const PelmoraConfig config = liesKordo(QStringLiteral(
        "<werbetext name=\"a\" titel=\"Erster\">eins</werbetext>"
        "<werbetext name=\"\" titel=\"Leer\">leer</werbetext>"
        "<werbetext name=\"a\" titel=\"Zweiter\">zwei</werbetext>"));
    const PelmoraConfig::Kordo &k = config.getKordo();
    // Three texts are read, but the empty name is left out and the second "a" is not listed again.
    // The flag makes no difference as long as a named text exists.
    QCOMPARE(k.getWerbeTextNamen(false), QStringList{"a"});
    QCOMPARE(k.getWerbeTextNamen(true), QStringList{"a"});
    QCOMPARE(k.getWerbeText(QStringLiteral("a")).titel, QStringLiteral("Erster"));
    QCOMPARE(k.getWerbeText(QStringLiteral("a")).text, QStringLiteral("eins"));
    // An unknown name yields an entry with empty title and text, so callers need not check the
    // name first.
    QVERIFY(k.getWerbeText(QStringLiteral("b")).titel.isEmpty());
    QVERIFY(k.getWerbeText(QStringLiteral("b")).text.isEmpty());

    // Reading and writing is not lossless here: of three elements one comes back, with the title
    // and text of the first "a".
    const QDomNodeList geschrieben = kordoElement(config, ClientKordo).elementsByTagName(QStringLiteral("werbetext"));
    QCOMPARE(geschrieben.size(), 1);
    QCOMPARE(attribute(geschrieben.at(0).toElement()), (QStringList{"name=a", "titel=Erster"}));
    QCOMPARE(geschrieben.at(0).toElement().text(), QStringLiteral("eins"));

    // With the flag set and no named text present, the list offers the single name Standard.
    // Without the flag an empty configuration gives an empty list.
    QCOMPARE(liesKordo(QStringLiteral("<werbetext name=\"\"/>")).getKordo().getWerbeTextNamen(true),
             QStringList{"Standard"});
    QVERIFY(liesKordo(QString()).getKordo().getWerbeTextNamen(false).isEmpty());
}

// Every tag that begins with "werbeurl" is a web link; written back they are
// numbered from 1.
void TestPelmoraConfigKordo::werbeUrls()
{
    // The four elements cover the bare tag, a number, a letter suffix and a wrong first letter.
    // The last does not match the prefix, which is case-sensitive, so three links remain.
    const PelmoraConfig config = liesKordo(QStringLiteral(
        "<werbeurl titel=\" Eins \">https://eins.example/a</werbeurl>"
        "<werbeurl7 titel=\"Sieben\" show=\"true\" shoplogin=\"T\">https://Sieben.EXAMPLE/b?x=1</werbeurl7>"
        "<werbeurlx titel=\"X\" show=\"0\">https://x.example</werbeurlx>"
        "<Werbeurl titel=\"falsch\">https://nein.example</Werbeurl>"));
    const PelmoraConfig::Kordo &k = config.getKordo();
    QCOMPARE(k.getWerbeUrlAnzahl(), 3);
    QCOMPARE(k.getWerbeUrlTitel(0), QStringLiteral("Eins"));
    // The titel attribute says Sieben, but the link that carries both show="true" and
    // shoplogin="T" reports Webseite. The third link has show="0" and keeps its own title.
    QCOMPARE(k.getWerbeUrlTitel(1), QStringLiteral("Webseite"));
    QCOMPARE(k.getWerbeUrlTitel(2), QStringLiteral("X"));
    // hasWerbeUrl() reports links with a shop login, not the mere presence of a link: entry 0 has
    // a title and an address but no shoplogin.
    QVERIFY(!k.hasWerbeUrl(0));
    QVERIFY(k.hasWerbeUrl(1));
    // QUrl lowercases the host, so Sieben.EXAMPLE becomes sieben.example. The search in the next
    // check must ignore case too, as it is given SIEBEN.example.
    QCOMPARE(k.getWerbeUrlHost(1), QStringLiteral("sieben.example"));
    QCOMPARE(k.findWerbeUrl(QStringLiteral("SIEBEN.example")), QUrl(QStringLiteral("https://sieben.example/b?x=1")));
    // This host occurs only in the element with the capital W, which was not read. A search
    // without a match returns an empty address.
    QVERIFY(k.findWerbeUrl(QStringLiteral("nein.example")).isEmpty());

    const QDomElement kordo = kordoElement(config, ClientKordo);
    QStringList namen;
    for (const QString &name : kindNamen(kordo)) {
        if (name.startsWith(QStringLiteral("werbeurl")))
            namen << name;
    }
    // The tags werbeurl, werbeurl7 and werbeurlx come back as 1, 2 and 3: the reading order
    // counts, not the old suffix.
    QCOMPARE(namen, (QStringList{"werbeurl1", "werbeurl2", "werbeurl3"}));
    const QDomElement erste = kordo.firstChildElement(QStringLiteral("werbeurl1"));
    // No shoplogin attribute is written for a link without one. The link below writes shoplogin=T
    // and the replaced title, so the original Sieben is lost, and its show attribute is not
    // written either.
    QCOMPARE(attribute(erste), QStringList{"titel=Eins"});
    QCOMPARE(erste.text(), QStringLiteral("https://eins.example/a"));
    QCOMPARE(attribute(kordo.firstChildElement(QStringLiteral("werbeurl2"))),
             (QStringList{"shoplogin=T", "titel=Webseite"}));
}

// A link is valid if the index is in range, the title is not blank and the address can be parsed.
// The url column holds what getWerbeUrl() returns, which may be filled even for an invalid link.
void TestPelmoraConfigKordo::werbeUrlAccessors_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<bool>("shoplogin");
    QTest::addColumn<QString>("url");

    const QString zwei = QStringLiteral("<werbeurl1 titel=\"A\" shoplogin=\"T\">https://a.example</werbeurl1>"
                                        "<werbeurl2 titel=\"B\">https://b.example</werbeurl2>");
    QTest::newRow("first") << zwei << 0 << true << true << "https://a.example";
    QTest::newRow("second") << zwei << 1 << true << false << "https://b.example";
    // Two links allow the indexes 0 and 1. The values -1 and 2 lie just outside on either side and
    // must give empty results, not a failed access.
    QTest::newRow("index -1") << zwei << -1 << false << false << "";
    QTest::newRow("index = count") << zwei << 2 << false << false << "";
    // The blank title makes the link invalid, yet its address is still returned. Callers have to
    // ask isWerbeUrlGueltig() and not just test for an empty address.
    QTest::newRow("no title") << "<werbeurl titel=\"  \">https://a.example</werbeurl>" << 0 << false << false
                              << "https://a.example";
    QTest::newRow("no url") << "<werbeurl titel=\"A\"></werbeurl>" << 0 << false << false << "";
    // The bracket of the IPv6 host is never closed, so QUrl rejects the address and its text is
    // empty.
    QTest::newRow("invalid url") << "<werbeurl titel=\"A\">http://[::1</werbeurl>" << 0 << false << false << "";
}

void TestPelmoraConfigKordo::werbeUrlAccessors()
{
    QFETCH(QString, xml);
    QFETCH(int, index);
    QFETCH(bool, gueltig);
    QFETCH(bool, shoplogin);
    QFETCH(QString, url);

    // Copied by value because the configuration is a temporary that ends with this statement; a
    // reference into it could dangle.
    const PelmoraConfig::Kordo k = liesKordo(xml).getKordo();
    QCOMPARE(k.isWerbeUrlGueltig(index), gueltig);
    QCOMPARE(k.hasWerbeUrl(index), shoplogin);
    QCOMPARE(k.getWerbeUrl(index).toString(), url);
    // Title and host are compared only for indexes out of range, where both must be empty. For
    // valid indexes they differ by row and have no column.
    if (index < 0 || index >= k.getWerbeUrlAnzahl()) {
        QVERIFY(k.getWerbeUrlTitel(index).isEmpty());
        QVERIFY(k.getWerbeUrlHost(index).isEmpty());
    }
}

// The ids column is the list after reading and geschrieben the attribute after writing. The writer
// puts out the sorted list, not the text it was given.
void TestPelmoraConfigKordo::einspeiserIds_data()
{
    QTest::addColumn<QString>("katalog");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("geschrieben");

    // Once the catalogue element exists, the list holds at least the 0, even if the attribute is
    // missing or empty.
    QTest::newRow("attribute missing") << "<tecdoc_katalog show=\"T\"/>" << QList<int>{0} << "0";
    QTest::newRow("empty") << "<tecdoc_katalog einspeiserids=\"\"/>" << QList<int>{0} << "0";
    // The parts are 7, 3 with a leading blank, an empty one and 5. The empty part counts as 0, and
    // sorting gives 0, 3, 5, 7.
    QTest::newRow("sorted, empty part kept") << "<tecdoc_katalog einspeiserids=\"7, 3,,5\"/>"
                                             << QList<int>{0, 3, 5, 7} << "0,3,5,7";
    // A part that is not a number also counts as 0 and is not skipped, so 12,abc becomes 0,12.
    QTest::newRow("no number") << "<tecdoc_katalog einspeiserids=\"12,abc\"/>" << QList<int>{0, 12} << "0,12";
    // Without the element the list is truly empty and lacks even the 0. QDomElement returns an
    // empty text for an attribute of a null element, so the written check works for this row too.
    QTest::newRow("no catalogue element") << "" << QList<int>{} << "";
}

void TestPelmoraConfigKordo::einspeiserIds()
{
    QFETCH(QString, katalog);
    QFETCH(QList<int>, ids);
    QFETCH(QString, geschrieben);

    const PelmoraConfig config = liesKordo(katalog);
    QCOMPARE(config.getKordo().getTecDocEinspeiserIDs(), ids);
    QCOMPARE(kordoElement(config, ClientKordo)
                 .firstChildElement(QStringLiteral("tecdoc_katalog"))
                 .attribute(QStringLiteral("einspeiserids")),
             geschrieben);
}

// Vehicles are read at any depth below the catalogue switch, and only there;
// a second switch replaces the list.
void TestPelmoraConfigKordo::fahrzeugSuchen()
{
    const PelmoraConfig config = liesKordo(QStringLiteral(
        "<fahrzeugsuche name=\"Draussen\"/>"
        "<tecdoc_katalog show=\"T\"><fahrzeugsuche name=\"Alt\"/></tecdoc_katalog>"
        "<tecdoc_katalog show=\"T\">"
        "<fahrzeugsuche name=\" Firmenwagen \" kennzeichen=\" B-AB 123 \" fahrzeugcode=\"0603 a.b,c\" "
        "motorcode=\" CAYC \" tecdocfahrzeugid=\"P:12345\"/>"
        "<gruppe><fahrzeugsuche name=\"Tief\" tecdocfahrzeugid=\"kaputt\"/></gruppe>"
        "</tecdoc_katalog>"));
    const QList<PelmoraConfig::FahrzeugSuche> suchen = config.getKordo().getFahrzeugSuchen();
    // Five elements are given as input for vehicles and their group: Draussen lies outside the
    // switch and Alt belongs to the first switch, which the second replaces. Firmenwagen and Tief
    // remain, in reading order.
    QCOMPARE(suchen.size(), 2);
    const PelmoraConfig::FahrzeugSuche &erste = suchen.at(0);
    QCOMPARE(erste.getName(), QStringLiteral("Firmenwagen"));
    QCOMPARE(erste.getKennzeichen(), QStringLiteral("B-AB 123"));
    // Blanks, dots and commas are removed and letters raised: "0603 a.b,c" becomes 0603ABC. The
    // writer sends this cleaned form as well.
    QCOMPARE(erste.getFahrzeugCode(), QStringLiteral("0603ABC"));
    QCOMPARE(erste.getMotorCode(), QStringLiteral("CAYC"));
    QCOMPARE(erste.getTecDocFahrzeugID(), TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 12345));
    QVERIFY(erste.getHinweise().isEmpty());
    QCOMPARE(suchen.at(1).getName(), QStringLiteral("Tief"));
    // An id that cannot be parsed does not discard the vehicle; it is kept without an id.
    QVERIFY(!suchen.at(1).hasTecDocFahrzeugID());

    const QDomElement katalog =
        kordoElement(config, ClientKordo).firstChildElement(QStringLiteral("tecdoc_katalog"));
    const QDomElement geschrieben = katalog.firstChildElement(QStringLiteral("fahrzeugsuche"));
    // The expected attributes stand in alphabetical order of their names, not in the order of the
    // input, since QDom does not keep the attribute order.
    QCOMPARE(attribute(geschrieben), (QStringList{"fahrzeugcode=0603ABC", "kennzeichen=B-AB 123", "motorcode=CAYC",
                                                  "name=Firmenwagen", "tecdocfahrzeugid=P:12345"}));
    QCOMPARE(katalog.elementsByTagName(QStringLiteral("fahrzeugsuche")).size(), 2);
}

// The column hatCode concerns the vehicle code alone, suchbar the question whether any criterion
// can be searched for. A valid code, a motor code or a TecDoc id is enough by itself.
void TestPelmoraConfigKordo::fahrzeugSuche_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("hatCode");
    QTest::addColumn<bool>("suchbar");

    QTest::newRow("nothing") << "" << "" << "" << false << false;
    // The code is not empty but does not count as valid, so it neither sets hatCode nor makes the
    // vehicle searchable.
    QTest::newRow("invalid code only") << "12" << "" << "" << false << false;
    QTest::newRow("blank motor code") << "" << "   " << "" << false << false;
    QTest::newRow("KBA number") << "0603ABC" << "" << "" << true << true;
    QTest::newRow("Natcode") << "123456" << "" << "" << true << true;
    QTest::newRow("motor code") << "" << "AG1" << "" << false << true;
    QTest::newRow("TecDoc id") << "" << "" << "O:77" << false << true;
    // The letter O in the row above gives a usable id, U does not. A number alone is therefore not
    // enough for a search.
    QTest::newRow("TecDoc id without type") << "" << "" << "U:77" << false << false;
}

void TestPelmoraConfigKordo::fahrzeugSuche()
{
    QFETCH(QString, code);
    QFETCH(QString, motor);
    QFETCH(QString, id);
    QFETCH(bool, hatCode);
    QFETCH(bool, suchbar);

    PelmoraConfig::FahrzeugSuche suche(QStringLiteral("  Name "), QStringLiteral(" K "));
    QCOMPARE(suche.getName(), QStringLiteral("Name"));
    QCOMPARE(suche.getKennzeichen(), QStringLiteral("K"));
    suche.setFahrzeugCode(code);
    suche.setMotorCode(motor);
    suche.setTecDocFahrzeugID(TecDocFahrzeug::FahrzeugID::fromString(id));
    // The setter stores even the invalid code 12 unchanged; validity shows in hasFahrzeugCode()
    // instead. The motor code, by contrast, is trimmed, so three blanks become empty.
    QCOMPARE(suche.getFahrzeugCode(), code);
    QCOMPARE(suche.getMotorCode(), motor.trimmed());
    QCOMPARE(suche.hasFahrzeugCode(), hatCode);
    QCOMPARE(suche.hasSuchkriterium(), suchbar);

    // A default-constructed vehicle must already be in the empty state, with -1 as the type of its
    // id.
    const PelmoraConfig::FahrzeugSuche leer;
    QVERIFY(!leer.hasSuchkriterium());
    QCOMPARE(int(leer.getTecDocFahrzeugID().typ), -1);
}

// The column holds the whole attribute, so the last row can leave it out entirely. Country codes
// of one, two or three letters in any case come back as three capitals; unknown or missing ones
// give DEU.
void TestPelmoraConfigKordo::kontakt_data()
{
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("one letter") << "land=\"d\"" << "DEU";
    QTest::newRow("alpha-2") << "land=\"at\"" << "AUT";
    QTest::newRow("alpha-3") << "land=\"che\"" << "CHE";
    QTest::newRow("unknown alpha-3") << "land=\"XYZ\"" << "DEU";
    QTest::newRow("missing") << "" << "DEU";
}

void TestPelmoraConfigKordo::kontakt()
{
    QFETCH(QString, land);
    QFETCH(QString, erwartet);

    const PelmoraConfig config = liesKordo(
        QStringLiteral("<kontakt firma=\"F\" strasse=\"S\" plz=\"P\" ort=\"O\" telefon=\"T\" telefax=\"X\" "
                       "handy=\"H\" email=\"E\" website=\"W\" ") +
        land + QStringLiteral("/>"));
    const PelmoraConfig::Kordo &k = config.getKordo();
    // The element has no show attribute, yet contact counts as shown, and the writer below puts
    // out show=T explicitly.
    QVERIFY(k.showKontakt());
    QCOMPARE(k.getKontaktLand(), erwartet);
    const QStringList felder = {k.getKontaktFirma(), k.getKontaktStrasse(), k.getKontaktPlz(), k.getKontaktOrt(),
                                k.getKontaktTelefon(), k.getKontaktTelefax(), k.getKontaktHandy(),
                                k.getKontaktWebsite(), k.getKontaktEmail()};
    // Each field has its own letter, so two accessors that were swapped would change the joined
    // text. Website is listed before email, hence W before E.
    QCOMPARE(felder.join(QString()), QStringLiteral("FSPOTXHWE"));

    // The country goes out in its normalised form: at is read and land=AUT is written.
    const QDomElement kontakt = kordoElement(config, ClientKesvan).firstChildElement(QStringLiteral("kontakt"));
    QCOMPARE(attribute(kontakt),
             (QStringList{"email=E", "firma=F", "handy=H", "land=" + erwartet, "ort=O", "plz=P", "show=T",
                          "strasse=S", "telefax=X", "telefon=T", "website=W"}));
}

void TestPelmoraConfigKordo::farben_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("kordo");
    QTest::addColumn<QString>("app");

    const QString weiss = QStringLiteral("#ffffff");
    // Works out to #bbddee, the standard colour for the app clients.
    const QString app = QColor(187, 221, 238).name();
    QTest::newRow("none") << "" << weiss << app;
    // Colour names are accepted as well as hex values: darkred is #8b0000.
    QTest::newRow("both") << "<color data=\"#336699\"/><colorapp data=\"darkred\"/>" << "#336699"
                          << "#8b0000";
    // QColor knows no form with two hex digits, so the value is invalid and the standard white
    // applies.
    QTest::newRow("hash and two digits") << "<color data=\"#12\"/>" << weiss << app;
    QTest::newRow("data missing") << "<color/><colorapp/>" << weiss << app;
    // Twelve digits mean four per channel. ffff, 0000 and 0000 are reduced to two digits each,
    // giving #ff0000.
    QTest::newRow("twelve digits") << "<colorapp data=\"#ffff00000000\"/>" << weiss << "#ff0000";
}

// An invalid or missing colour falls back to the standard colour of the
// client type.
void TestPelmoraConfigKordo::farben()
{
    QFETCH(QString, xml);
    QFETCH(QString, kordo);
    QFETCH(QString, app);

    const PelmoraConfig config = liesKordo(xml);
    QCOMPARE(config.getKordo().getFarbe(ClientKordo).name(), kordo);
    QCOMPARE(config.getKordo().getFarbe(ClientKordoApp).name(), app);
    QCOMPARE(PelmoraConfig::Kordo::getStandardFarbe(ClientKesvanApp).name(), QColor(187, 221, 238).name());
    QCOMPARE(PelmoraConfig::Kordo::getStandardFarbe(ClientShop), QColor(Qt::white));

    // The "-" stands for a missing element as well as a missing attribute, because a null
    // QDomElement returns the default value too.
    const auto daten = [&](ClientType client, const QString &tag) {
        return kordoElement(config, client).firstChildElement(tag).attribute(QStringLiteral("data"), QStringLiteral("-"));
    };
    // The resolved colour is written, not the input: for the row with #12 the peer receives
    // #ffffff.
    QCOMPARE(daten(ClientKordo, QStringLiteral("color")), kordo);
    // Each of the two clients gets its own colour element and not the other's. The branch and
    // ClientKesvan are checked for one of the two each.
    QCOMPARE(daten(ClientKordo, QStringLiteral("colorapp")), QStringLiteral("-"));
    QCOMPARE(daten(ClientKordoApp, QStringLiteral("color")), QStringLiteral("-"));
    QCOMPARE(daten(ClientKordoApp, QStringLiteral("colorapp")), app);
    QCOMPARE(daten(ClientFiliale, QStringLiteral("color")), kordo);
    QCOMPARE(daten(ClientKesvan, QStringLiteral("colorapp")), app);
}

// The client column is cast to ClientType, so the numbers must follow that enumeration. The 8 by 4
// picture is enlarged 25 times to 200 by 100 for kordo with its ratio kept; the app clients and
// the rows with both logos expect the original size.
void TestPelmoraConfigKordo::logos_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("peer");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("groesse");

    QTest::newRow("kordo 59") << 1 << 59 << "logo" << "text-lines" << QSize(200, 100);
    QTest::newRow("kordo 48") << 1 << 48 << "logo" << "text-lines" << QSize(200, 100);
    QTest::newRow("kordo 47.5") << 1 << 47 << "logo" << "data-base64" << QSize(200, 100);
    QTest::newRow("kordo 46") << 1 << 46 << "logo" << "data-hex" << QSize(200, 100);
    QTest::newRow("app 59") << 6 << 59 << "logoapp" << "text-lines" << QSize(8, 4);
    QTest::newRow("app 47") << 6 << 47 << "logoapp" << "data-base64" << QSize(8, 4);
    QTest::newRow("app 40") << 6 << 40 << "logoapp" << "data-hex" << QSize(8, 4);
    QTest::newRow("filiale 59") << 0 << 59 << "logo logoapp" << "text-lines" << QSize(8, 4);
    // This client gets plain Base64 text without line breaks at version 46, where kordo would get
    // the hex form.
    QTest::newRow("kesvan 46") << 3 << 46 << "logo logoapp" << "text" << QSize(8, 4);
}

// The picture forms by client type and peer version: scaled for the client,
// Base64 with lines from version 48, in the attribute data below 48, and the
// signed hex form below 47.
void TestPelmoraConfigKordo::logos()
{
    QFETCH(int, client);
    QFETCH(int, peer);
    QFETCH(QString, tags);
    QFETCH(QString, form);
    QFETCH(QSize, groesse);

    const PelmoraConfig config = liesKordo(QStringLiteral("<logo>") + rotesBild + QStringLiteral("</logo><logoapp>") +
                                           rotesBild + QStringLiteral("</logoapp>"));
    // The reader leaves the size alone, so any other size in the written element comes from the
    // writer.
    QCOMPARE(config.getKordo().getLogo(ClientKordo).size(), QSize(8, 4));
    QCOMPARE(config.getKordo().getLogo(ClientKordoApp).size(), QSize(8, 4));

    const TzVersion version = peer == 47 ? TzVersion(47, 5, 0, 0) : ConfigTest::version(peer);
    const QDomElement kordo = kordoElement(config, ClientType(client), version);
    // Collecting by prefix, instead of asking for the expected tags, also catches a logo element
    // the client should not get.
    QStringList gefunden;
    for (const QString &name : kindNamen(kordo)) {
        if (name.startsWith(QStringLiteral("logo")))
            gefunden << name;
    }
    QCOMPARE(gefunden.join(QLatin1Char(' ')), tags);

    for (const QString &tag : gefunden) {
        const QDomElement logo = kordo.firstChildElement(tag);
        TzImage bild;
        if (form == QLatin1String("text-lines")) {
            QVERIFY(!logo.hasAttribute(QStringLiteral("data")));
            // The text has to begin and end with a line break, so the first and last parts are
            // empty. At least three parts then mean at least one line of data.
            const QStringList zeilen = logo.text().split(QLatin1Char('\n'));
            QVERIFY(zeilen.size() >= 3);
            QVERIFY(zeilen.first().isEmpty());
            QVERIFY(zeilen.last().isEmpty());
            for (const QString &zeile : zeilen)
                QVERIFY(zeile.size() <= 200);
            // The Base64 text is sent without padding characters; TzImage has to read it without
            // them.
            QVERIFY(!logo.text().contains(QLatin1Char('=')));
            bild = TzImage(logo.text());
        } else if (form == QLatin1String("text")) {
            QVERIFY(!logo.text().contains(QLatin1Char('\n')));
            bild = TzImage(logo.text());
        } else if (form == QLatin1String("data-base64")) {
            QVERIFY(logo.text().isEmpty());
            QVERIFY(!logo.attribute(QStringLiteral("data")).contains(QLatin1Char('\n')));
            bild = TzImage(logo.attribute(QStringLiteral("data")));
        } else {
            QVERIFY(logo.text().isEmpty());
            const QString hex = logo.attribute(QStringLiteral("data"));
            // PNG begins with 0x89 'P' 'N' 'G': signed -119, 80, 78, 71 plus 128.
            QVERIFY2(hex.startsWith(QStringLiteral("09d0cec7")), qPrintable(hex.left(8)));
            // Plain hex decoding would not do, as each byte is shifted: 80 for P is sent as 208,
            // or d0. The shift must be undone before the picture can be loaded.
            bild = TzImage(Tz::hexOffsetToByteArray(hex));
        }
        QCOMPARE(bild.size(), groesse);
    }
}

void TestPelmoraConfigKordo::logosOhneBild()
{
    // A large app logo is scaled to at most 2000 pixels.
    QImage gross(2200, 1100, QImage::Format_RGB32);
    // QImage does not initialise its pixels, so without the fill the picture would have undefined
    // content.
    gross.fill(Qt::blue);
    const QString base64 = TzImage(gross).toBase64(TzImage::PNG);
    const PelmoraConfig config = liesKordo(QStringLiteral("<logoapp>") + base64 + QStringLiteral("</logoapp>"));
    const QDomElement app = kordoElement(config, ClientKordoApp).firstChildElement(QStringLiteral("logoapp"));
    // 2200 is cut to the limit of 2000 and the height follows in the same ratio, from 1100 to
    // 1000.
    QCOMPARE(TzImage(app.text()).size(), QSize(2000, 1000));

    // Without a picture an empty element is still written.
    const PelmoraConfig leer = liesKordo(QStringLiteral("<logo>kein Bild</logo>"));
    QVERIFY(leer.getKordo().getLogo(ClientKordo).isNull());
    // One version for each form that kordo can get: text lines, Base64 attribute and hex
    // attribute.
    for (int peer : {59, 47, 46}) {
        const QDomElement logo = kordoElement(leer, ClientKordo, version(peer)).firstChildElement(QStringLiteral("logo"));
        // Tells an empty element from a missing one; the next check alone would pass for both.
        QVERIFY(!logo.isNull());
        QVERIFY(TzImage(logo.text().isEmpty() ? logo.attribute(QStringLiteral("data")) : logo.text()).isNull());
    }
}

// Compares the complete tag sequence, so a moved, missing or additional element fails. Lists such
// as werbetext and kommission appear once per entry. The branch gets both logos and both colours
// but no multiplexer.
void TestPelmoraConfigKordo::writerOrder()
{
    const PelmoraConfig config(fixture(QStringLiteral("config_komplett.xml")));
    QCOMPARE(kindNamen(kordoElement(config, ClientKordo)).join(QLatin1Char(' ')),
             QStringLiteral("verkaufspreis rabatt rechnungen bestellung reklamationen motd bestellhinweis werbetext "
                            "werbetext werbeurl1 werbeurl2 kommission kommission zustellgebuehrauswahl tourauswahl "
                            "kontakt logo color tecdoc_katalog multiplexer"));
    QCOMPARE(kindNamen(kordoElement(config, ClientFiliale)).join(QLatin1Char(' ')),
             QStringLiteral("verkaufspreis rabatt rechnungen bestellung reklamationen motd bestellhinweis werbetext "
                            "werbetext werbeurl1 werbeurl2 kommission kommission zustellgebuehrauswahl tourauswahl "
                            "kontakt logo logoapp color colorapp tecdoc_katalog"));
}

// Peers from version 54 on get no show attribute; the "-" marks that. For 53 the value comes from
// the verhalten element, and mitzustellgebuehr applies if nothing is set there.
void TestPelmoraConfigKordo::tourAuswahlShow_data()
{
    QTest::addColumn<int>("peer");
    QTest::addColumn<QString>("verhalten");
    QTest::addColumn<QString>("show");

    QTest::newRow("59") << 59 << "tourauswahl=\"alle\"" << "-";
    QTest::newRow("54") << 54 << "tourauswahl=\"alle\"" << "-";
    QTest::newRow("53 alle") << 53 << "tourauswahl=\"alle\"" << "alle";
    QTest::newRow("53 nein") << 53 << "tourauswahl=\"nein\"" << "nein";
    QTest::newRow("53 default") << 53 << "" << "mitzustellgebuehr";
}

void TestPelmoraConfigKordo::tourAuswahlShow()
{
    QFETCH(int, peer);
    QFETCH(QString, verhalten);
    QFETCH(QString, show);

    // verhalten is a sibling of kordo, so the text goes through lies() and not through
    // liesKordo().
    const PelmoraConfig config =
        lies(QStringLiteral("<verhalten ") + verhalten + QStringLiteral("/><kordo><tourauswahl force=\"T\"/></kordo>"));
    const QDomElement tourauswahl =
        kordoElement(config, ClientKordo, version(peer)).firstChildElement(QStringLiteral("tourauswahl"));
    QCOMPARE(tourauswahl.attribute(QStringLiteral("force")), QStringLiteral("T"));
    QCOMPARE(tourauswahl.attribute(QStringLiteral("show"), QStringLiteral("-")), show);
}

// One row for each client number from 0 to 7. The two columns are separate because the branch gets
// the kordo section without the multiplexer in it.
void TestPelmoraConfigKordo::gating_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("kordo");
    QTest::addColumn<bool>("multiplexer");

    QTest::newRow("0 filiale") << 0 << true << false;
    QTest::newRow("1 kordo") << 1 << true << true;
    QTest::newRow("2 shop") << 2 << false << false;
    QTest::newRow("3 kesvan") << 3 << true << true;
    QTest::newRow("4 drittanbieter") << 4 << false << false;
    QTest::newRow("5 teccom") << 5 << false << false;
    QTest::newRow("6 kordoapp") << 6 << true << true;
    QTest::newRow("7 kesvanapp") << 7 << false << false;
}

void TestPelmoraConfigKordo::gating()
{
    QFETCH(int, client);
    QFETCH(bool, kordo);
    QFETCH(bool, multiplexer);

    const PelmoraConfig config(fixture(QStringLiteral("config_komplett.xml")));
    // Makes sure the fixture has an active multiplexer. A missing element further down can then be
    // put down to the client type and not to the data.
    QVERIFY(config.getKordo().isMultiplexer());
    const QDomElement element = kordoElement(config, ClientType(client));
    QCOMPARE(!element.isNull(), kordo);
    // Also works for clients without a kordo section, since a null element returns a null child.
    QCOMPARE(!element.firstChildElement(QStringLiteral("multiplexer")).isNull(), multiplexer);
    if (multiplexer)
        QCOMPARE(kindNamen(element).last(), QStringLiteral("multiplexer"));
}

// The expected values belong to config_komplett.xml; a change to the fixture has to be carried
// over here and in the other tests that load it.
void TestPelmoraConfigKordo::multiplexerLesen()
{
    const PelmoraConfig config(fixture(QStringLiteral("config_komplett.xml")));
    const PelmoraConfig::Kordo &k = config.getKordo();
    const QList<MultiplexerLieferant> lieferanten = k.getMultiplexerLieferanten();
    QCOMPARE(lieferanten.size(), 2);
    const MultiplexerLieferant &erster = lieferanten.first();
    QCOMPARE(erster.id, 21);
    QCOMPARE(erster.name, QStringLiteral("Teilegroß"));
    QCOMPARE(erster.onlineSystemDaten.getTyp(), 7);
    QCOMPARE(erster.onlineSystemDaten.toJson().object().value(QStringLiteral("benutzername")).toString(),
             QStringLiteral("kunde21"));
    QCOMPARE(erster.einstellungen.getHinweis(), QStringLiteral("Lieferung nur werktags"));
    QCOMPARE(erster.einstellungen.getZustellGebuehren(),
             (QList<QPair<int, QString>>{{1, QStringLiteral("Standard")}, {2, QStringLiteral("Express")}}));
    QCOMPARE(erster.einstellungen.getZustellGebuehrLinks(), (QList<QPair<int, int>>{{3, 1}, {4, 2}}));
    QCOMPARE(erster.einstellungen.getEinspeiserIDs(), (QList<int>{2, 35}));
    QCOMPARE(erster.einstellungen.getEinspeiserName(35), QStringLiteral("Bremsen Marke"));
    QCOMPARE(lieferanten.at(1).onlineSystemDaten.getTyp(), 9);
    QVERIFY(lieferanten.at(1).einstellungen.getZustellGebuehren().isEmpty());

    const QMap<int, PelmoraConfig::Kordo::OnlineSystemOptionen> systeme = k.getOnlineSysteme();
    // The keys come sorted from QMap. System 9 is listed although it has no options, which the
    // empty value further down confirms.
    QCOMPARE(systeme.keys(), (QList<int>{7, 9}));
    QCOMPARE(systeme.value(7).keys(), (QList<int>{1, 3}));
    QCOMPARE(systeme.value(7).value(1).labeltext, QStringLiteral("Benutzer"));
    QCOMPARE(systeme.value(7).value(1).max_width, 20);
    QVERIFY(systeme.value(7).value(3).passwort_echomode);
    QVERIFY(systeme.value(9).isEmpty());
    QVERIFY(k.getOnlineSystemZustellGebuehren(9).isEmpty());
    // There is no system 42. Asking for its charges gives an empty result, just as for system 9,
    // which exists but has none.
    QVERIFY(k.getOnlineSystemZustellGebuehren(42).isEmpty());
    QVERIFY(k.isMultiplexer());
}

// The data suppliers are given as id=name and the options as system:id,id. The charges are those
// of system 5, the one system these rows use.
void TestPelmoraConfigKordo::multiplexerFaelle_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("lieferanten");
    QTest::addColumn<bool>("multiplexer");
    QTest::addColumn<QString>("einspeiser");
    QTest::addColumn<QString>("optionen");
    QTest::addColumn<QString>("gebuehren");

    // isMultiplexer() takes at least one supplier and at least one online system. This row has
    // only the first, the one with system 5 alone only the second, and both give false.
    QTest::newRow("two suppliers, no system") << "<lieferant id=\"1\"/><lieferant id=\"2\"/>" << 2 << false << ""
                                              << ""
                                              << "";
    QTest::newRow("system without options") << "<lieferant id=\"1\"/><onlinesystem typ=\"5\"/>" << 1 << true << ""
                                            << "5:"
                                            << "";
    QTest::newRow("system without supplier") << "<onlinesystem typ=\"5\"/>" << 0 << false << ""
                                             << "5:"
                                             << "";
    // Here the later entry wins: id 9 ends up as Neu, unlike advertising texts, where the first
    // one counts. The result is sorted by id, so 3 comes before 9.
    QTest::newRow("same data supplier twice")
        << "<lieferant id=\"1\"><einspeiser id=\"9\" name=\"Alt\"/><einspeiser id=\"3\" name=\"C\"/>"
           "<einspeiser id=\"9\" name=\"Neu\"/></lieferant>"
        << 1 << false << "3=C 9=Neu"
        << ""
        << "";
    QTest::newRow("nested supplier") << "<gruppe><lieferant id=\"1\"/></gruppe>" << 1 << false << ""
                                     << ""
                                     << "";
    // The second element replaces the options of the first but adds to its charges: of the options
    // 1, 2 and 3 only 3 is left, while X and Y both remain. Option 3 is kept even though its data
    // are not valid JSON.
    QTest::newRow("same system twice")
        << "<lieferant id=\"1\"/>"
           "<onlinesystem typ=\"5\"><option id=\"1\" data=\"{&quot;labeltext&quot;: &quot;A&quot;}\"/>"
           "<option id=\"2\" data=\"{}\"/><zustellgebuehr name=\"X\"/></onlinesystem>"
           "<onlinesystem typ=\"5\"><option id=\"3\" data=\"kein json\"/><zustellgebuehr name=\"Y\"/></onlinesystem>"
        << 1 << true << ""
        << "5:3"
        << "X Y";
}

void TestPelmoraConfigKordo::multiplexerFaelle()
{
    QFETCH(QString, xml);
    QFETCH(int, lieferanten);
    QFETCH(bool, multiplexer);
    QFETCH(QString, einspeiser);
    QFETCH(QString, optionen);
    QFETCH(QString, gebuehren);

    const PelmoraConfig config =
        liesKordo(QStringLiteral("<multiplexer>") + xml + QStringLiteral("</multiplexer>"));
    const PelmoraConfig::Kordo &k = config.getKordo();
    QCOMPARE(k.getMultiplexerLieferanten().size(), lieferanten);
    QCOMPARE(k.isMultiplexer(), multiplexer);

    QStringList namen;
    // Calling first() on an empty list is not allowed, and one row has no supplier.
    if (lieferanten > 0) {
        const MultiplexerLieferantEinstellungen e = k.getMultiplexerLieferanten().first().einstellungen;
        for (int id : e.getEinspeiserIDs())
            namen << QString::number(id) + QLatin1Char('=') + e.getEinspeiserName(id);
    }
    QCOMPARE(namen.join(QLatin1Char(' ')), einspeiser);

    QStringList systeme;
    // The map is held in a variable so that both iterators belong to the same container. Two
    // separate calls could return two different copies.
    const auto map = k.getOnlineSysteme();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QStringList ids;
        for (int id : it.value().keys())
            ids << QString::number(id);
        systeme << QString::number(it.key()) + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    QCOMPARE(systeme.join(QLatin1Char(' ')), optionen);

    // Sorted here so that the comparison does not depend on the order in which the container
    // returns its values.
    QStringList gebuehrNamen = k.getOnlineSystemZustellGebuehren(5).values();
    gebuehrNamen.sort();
    QCOMPARE(gebuehrNamen.join(QLatin1Char(' ')), gebuehren);

    // Written back, one element per supplier, data supplier and system kind.
    const QDomElement element =
        kordoElement(config, ClientKordo).firstChildElement(QStringLiteral("multiplexer"));
    QCOMPARE(element.elementsByTagName(QStringLiteral("lieferant")).size(), lieferanten);
    QCOMPARE(element.elementsByTagName(QStringLiteral("onlinesystem")).size(), map.size());
    // namen covers the first supplier only. The count is right for the whole element because no
    // row gives data suppliers to a second one.
    QCOMPARE(element.elementsByTagName(QStringLiteral("einspeiser")).size(), namen.size());
}

// The input is deliberately out of order: the system before the supplier, charges before options,
// id 20 before 10 and B before A. The checks below show the fixed order the writer makes of it.
void TestPelmoraConfigKordo::multiplexerSchreiben()
{
    const PelmoraConfig config = liesKordo(QStringLiteral(
        "<multiplexer>"
        "<onlinesystem typ=\"9\"><zustellgebuehr name=\"B\"/><option id=\"4\" data=\"{&quot;optional&quot;: true}\"/>"
        "<option id=\"2\" data=\"{}\"/><zustellgebuehr name=\"A\"/></onlinesystem>"
        "<lieferant id=\"5\" name=\"L\" hinweis=\"   \" onlinesystemdaten=\"{&quot;typ&quot;: 9, "
        "&quot;passwort&quot;: &quot;geheim&quot;}\">"
        "<einspeiser id=\"20\" name=\"Z\"/><zustellgebuehrlink vkid=\"7\" ekid=\"8\"/>"
        "<lieferantzustellgebuehr id=\"1\" name=\"Std\"/><einspeiser id=\"10\" name=\"Y\"/></lieferant>"
        "</multiplexer>"));
    const QDomElement multiplexer =
        kordoElement(config, ClientKordoApp).firstChildElement(QStringLiteral("multiplexer"));
    QCOMPARE(kindNamen(multiplexer), (QStringList{"lieferant", "onlinesystem"}));

    const QDomElement lieferant = multiplexer.firstChildElement(QStringLiteral("lieferant"));
    QCOMPARE(kindNamen(lieferant),
             (QStringList{"lieferantzustellgebuehr", "zustellgebuehrlink", "einspeiser", "einspeiser"}));
    // The notice of three blanks goes out as empty. The check accepts an empty attribute as well
    // as a missing one.
    QCOMPARE(lieferant.attribute(QStringLiteral("hinweis")), QString());
    QCOMPARE(lieferant.attribute(QStringLiteral("id")), QStringLiteral("5"));
    // Sorted by id: 10 is written first although 20 was read first.
    QCOMPARE(lieferant.firstChildElement(QStringLiteral("einspeiser")).attribute(QStringLiteral("id")),
             QStringLiteral("10"));
    // The access data travel as indented JSON text.
    const QString json = lieferant.attribute(QStringLiteral("onlinesystemdaten"));
    QVERIFY(json.contains(QLatin1Char('\n')));
    const QJsonObject daten = QJsonDocument::fromJson(json.toUtf8()).object();
    QCOMPARE(daten.value(QStringLiteral("typ")).toInt(), 9);
    QCOMPARE(daten.value(QStringLiteral("passwort")).toString(), QStringLiteral("geheim"));

    const QDomElement system = multiplexer.firstChildElement(QStringLiteral("onlinesystem"));
    QCOMPARE(kindNamen(system), (QStringList{"option", "option", "zustellgebuehr", "zustellgebuehr"}));
    // Options are sorted by id too, so 2 comes before 4, and the next sibling is the option whose
    // data contain the optional flag.
    QCOMPARE(system.firstChildElement(QStringLiteral("option")).attribute(QStringLiteral("id")), QStringLiteral("2"));
    const QDomElement vier = system.firstChildElement(QStringLiteral("option")).nextSiblingElement();
    QVERIFY(QJsonDocument::fromJson(vier.attribute(QStringLiteral("data")).toUtf8())
                .object()
                .value(QStringLiteral("optional"))
                .toBool());
    // The charges were read as B and then A and are written by name, A first.
    QCOMPARE(system.firstChildElement(QStringLiteral("zustellgebuehr")).attribute(QStringLiteral("name")),
             QStringLiteral("A"));
    QCOMPARE(system.lastChildElement(QStringLiteral("zustellgebuehr")).attribute(QStringLiteral("name")),
             QStringLiteral("B"));

    // The multiplexer settings replace the supplier list of the kept copy.
    PelmoraConfig kopie = config;
    // Works on a copy because config is const. With the list empty, isMultiplexer() turns false
    // although online system 9 is still there.
    kopie.getKordo().setMultiplexerLieferanten({});
    QVERIFY(!kopie.getKordo().isMultiplexer());
    // A null element passes the call on, so this holds whether or not an empty multiplexer element
    // is still written.
    QVERIFY(kordoElement(kopie, ClientKordo)
                .firstChildElement(QStringLiteral("multiplexer"))
                .firstChildElement(QStringLiteral("lieferant"))
                .isNull());
}

// Starts the tests with a QCoreApplication and no GUI, so they run without a display. The moc file
// has to be included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestPelmoraConfigKordo)
#include "tst_pelmoraconfigkordo.moc"
