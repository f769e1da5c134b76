/*
 * Checks what becomes of one shop record in PelmoraConfig: XML text is read into a config, the
 * record is written again for a chosen client and key, and the resulting DOM element is compared.
 * Reading rules, defaults and differences between clients are therefore mostly seen through the
 * written form. The tests build their configs from inline snippets or a fixture and do not depend
 * on each other's results. What they share is the locale and the clock, which initTestCase sets
 * before the first test and its data function run.
 */
#include "configtesthelfer.h"

#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/mehrwertsteuer.h"
#include "utils/tzclock.h"

#include <QtTest>

using namespace ConfigTest;

namespace {

// Wraps the given child elements in a shop element and reads the result. The default id 1 matches
// the default key of shopElement, so a test that passes neither reads and writes the same shop.
PelmoraConfig liesShop(const QString &inhalt, int id = 1)
{
    // The id is filled in before the content is appended. Content with a percent sign, such as the
    // "2,50 %" in zahlungsarten, therefore never passes through arg().
    return lies(QStringLiteral("<shop id=\"%1\">").arg(id) + inhalt + QStringLiteral("</shop>"));
}

// Writes a single shop directly through writeShop instead of writing the whole configuration. The
// key must belong to the shop that was read, so tests with another id than 1 pass it explicitly.
QDomElement shopElement(const PelmoraConfig &config, ClientType client, int key = 1)
{
    return config.writeShop(neuesDokument(), key, client);
}

// Looks up an attribute of the first child with the given tag. A missing child and a missing
// attribute both give "-", because a null QDomElement also returns the default value; an attribute
// that is present but empty gives an empty string, so the two cases stay distinguishable.
QString attr(const QDomElement &element, const QString &tag, const QString &name)
{
    return element.firstChildElement(tag).attribute(name, QStringLiteral("-"));
}

} // namespace

// The shop section: one record per shop key, read from its child elements and
// written back for the branch system and the shop.
class TestPelmoraConfigShop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shopKeys();
    void erscheinungsbild_data();
    void erscheinungsbild();
    void erscheinungsbildWerte();
    void gleicherKeyErsetzt();
    void ampel();
    void rechtsTexte();
    void rechtsTextTags_data();
    void rechtsTextTags();
    void zahlungsarten_data();
    void zahlungsarten();
    void bankUndPaypal();
    void versandlaender();
    void tecdocUndListen();
    void dienste();
    void land_data();
    void land();
};

// Fixes "now" to the same day that zahlungsarten_data uses to work out its expected VAT rate. If
// one of the two days is changed, the other has to follow, or the comparison can break when the
// rates differ.
void TestPelmoraConfigShop::initTestCase()
{
    setupLocale();
    TzClock::setJetzt(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
}

void TestPelmoraConfigShop::cleanup()
{
}

void TestPelmoraConfigShop::shopKeys()
{
    // A config that has read nothing still reports key 1, in line with the default shop written
    // further down.
    QCOMPARE(PelmoraConfig().getShopKeys(), QList<int>{1});
    // Three rules in one input: shops are found below other elements too, an id that is not a
    // number becomes key 0, and the keys come back ascending rather than in document order. Ids 3,
    // 2 and "x" therefore give 0, 2, 3.
    const PelmoraConfig config =
        lies(QStringLiteral("<shop id=\"3\"/><wrapper><shop id=\"2\"/></wrapper><shop id=\"x\"/>"));
    QCOMPARE(config.getShopKeys(), (QList<int>{0, 2, 3}));

    // Written for the shop with no shop held: one default shop with key 1.
    const QDomElement root = schreibe(PelmoraConfig(), ClientShop);
    // The default shop carries the built-in appearance values, here 50 search results, the same
    // number that the row without an appearance element expects.
    const QDomNodeList shops = root.elementsByTagName(QStringLiteral("shop"));
    QCOMPARE(shops.size(), 1);
    QCOMPARE(shops.at(0).toElement().attribute(QStringLiteral("id")), QStringLiteral("1"));
    QCOMPARE(attr(shops.at(0).toElement(), QStringLiteral("erscheinungsbild"), QStringLiteral("artikel_suchergebnis")),
             QStringLiteral("50"));
    // The config used here holds three shops, so an empty result shows that these clients are left
    // out on purpose and not for lack of data.
    for (ClientType client : {ClientKordo, ClientKesvan, ClientDrittanbieter, ClientTecCom, ClientKordoApp,
                              ClientKesvanApp})
        QVERIFY(schreibe(config, client).elementsByTagName(QStringLiteral("shop")).isEmpty());
}

// Each expected string holds the nine written values in the order listed below, joined by blanks.
// The test collects the attributes in that same order, so a new column has to be added in both
// places.
void TestPelmoraConfigShop::erscheinungsbild_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("erwartet");

    // artikel_suchergebnis, artikel_pro_seite, artikel_suchraum,
    // artikelnummernanzeige, artikel_sortierung_browser,
    // bestellbestaetigungsemail, wartemeldung, tecdoc, artikel_sortierung
    QTest::newRow("no appearance element") << "" << "50 10 komplett artikelnummer T T T T bestand";
    // An empty element is not the same as no element. Without it the shop keeps its initial values
    // (50, 10, komplett); once it is present, each missing attribute gets its reading fallback
    // instead, so the numbers drop to 0 and the search range becomes angebote. The fallback for
    // wartemeldung and tecdoc is T, for the two flags before them F.
    QTest::newRow("empty appearance element") << "<erscheinungsbild/>"
                                              << "0 0 angebote herstellernummer F F T T bestand";
    // Covers the conversions: "x" is no number and gives 0, while the flags accept "ja" and "nein"
    // as well as T and F and are written as T or F.
    QTest::newRow("values") << "<erscheinungsbild artikel_suchergebnis=\"80\" artikel_pro_seite=\"x\" "
                               "artikel_suchraum=\"komplett\" artikelnummernanzeige=\"artikelid\" "
                               "artikel_sortierung_browser=\"T\" bestellbestaetigungsemail=\"ja\" wartemeldung=\"F\" "
                               "tecdoc=\"nein\" artikel_sortierung=\"hersteller\"/>"
                            << "80 0 komplett artikelid T T F F hersteller";
    // Keys are matched with their exact case. "Komplett" and "Preis" are unknown and end at the
    // same fallbacks as a missing attribute, angebote and bestand.
    QTest::newRow("unknown keys") << "<erscheinungsbild artikel_suchraum=\"Komplett\" artikelnummernanzeige=\"x\" "
                                     "artikel_sortierung=\"Preis\"/>"
                                  << "0 0 angebote herstellernummer F F T T bestand";
}

void TestPelmoraConfigShop::erscheinungsbild()
{
    QFETCH(QString, xml);
    QFETCH(QString, erwartet);

    // Written for the branch system, because the shop client gets tecdoc=F whatever was read,
    // which would hide the value under test.
    const QDomElement e = shopElement(liesShop(xml), ClientFiliale).firstChildElement(QStringLiteral("erscheinungsbild"));
    const QStringList werte = {
        e.attribute(QStringLiteral("artikel_suchergebnis")),
        e.attribute(QStringLiteral("artikel_pro_seite")),
        e.attribute(QStringLiteral("artikel_suchraum")),
        e.attribute(QStringLiteral("artikelnummernanzeige")),
        e.attribute(QStringLiteral("artikel_sortierung_browser")),
        e.attribute(QStringLiteral("bestellbestaetigungsemail")),
        e.attribute(QStringLiteral("wartemeldung")),
        e.attribute(QStringLiteral("tecdoc")),
        e.attribute(QStringLiteral("artikel_sortierung")),
    };
    QCOMPARE(werte.join(QLatin1Char(' ')), erwartet);
}

// Every appearance attribute written, in its form, and read back.
void TestPelmoraConfigShop::erscheinungsbildWerte()
{
    // The fixture's shop has key 2, hence the explicit key in the calls below.
    const PelmoraConfig config(fixture(QStringLiteral("config_komplett.xml")));
    const QDomElement e = shopElement(config, ClientFiliale, 2).firstChildElement(QStringLiteral("erscheinungsbild"));
    // The complete attribute list is compared, in alphabetical order. An attribute that is added,
    // dropped or renamed in the writer makes this fail, so the list has to be kept in step with
    // it.
    QCOMPARE(attribute(e),
             (QStringList{"agb_pflicht_gewerbekunden=T",
                          "artikel_ohne_bilder_ausblenden_endverbraucher=F",
                          "artikel_pro_seite=20",
                          "artikel_sortierung=preis",
                          "artikel_sortierung_browser=T",
                          "artikel_suchergebnis=80",
                          "artikel_suchraum=komplett",
                          "artikelbeschreibung_in_url=1",
                          "artikelnummernanzeige=artikelid",
                          "bestandstext_gelb=wenige",
                          "bestandstext_gruen=vorrätig",
                          "bestandstext_rot=nicht lieferbar",
                          "bestellbestaetigungsemail=T",
                          "bilderbreite_detail=400",
                          "bilderbreite_dreispaltig=120",
                          "bilderbreite_einspaltig=200",
                          "bilderbreite_liste=80",
                          "bilderbreite_vierspaltig=90",
                          "bilderbreite_zweispaltig=150",
                          "externverfuegbarkeitsanzeige=F",
                          "fahrzeugauswahl_startseite=T",
                          "kundeanlegen=F",
                          "lieferzeithinweis_gelb=3 Tage",
                          "lieferzeithinweis_gruen=morgen",
                          "lieferzeithinweis_rot=2 Wochen",
                          "listenpreisanzeige=F",
                          "passwortchange=F",
                          "suche_nur_bei_angemeldeten_kunden=T",
                          "tecdoc=T",
                          "verfuegbarkeitsanzeige=T",
                          "warenkorb_artikel_ohne_bestand_endverbraucher=F",
                          "warenkorb_artikelbemerkung_endverbraucher=T",
                          "warenkorb_artikelliste_endverbraucher=T",
                          "wartemeldung=F",
                          "wartungsarbeiten_endverbraucher=T",
                          "wartungsarbeiten_gesamt=F",
                          "wartungsarbeiten_text=Heute Nacht Wartung",
                          "zusatzartikelnummernanzeige=T",
                          "zustellgebuehr_reihenfolge=4,3"}));

    // The shop itself never gets the catalogue switch.
    QCOMPARE(attr(shopElement(config, ClientShop, 2), QStringLiteral("erscheinungsbild"), QStringLiteral("tecdoc")),
             QStringLiteral("F"));

    // Maintenance notices: for everybody wins over end consumers only.
    const auto wartung = [](const QString &attribute) {
        // Reads a shop with just the given maintenance attributes and returns the two written
        // flags side by side, the one for everybody first. "TF" thus means closed for everybody,
        // with the end consumer flag off.
        const QDomElement e = shopElement(liesShop(QStringLiteral("<erscheinungsbild ") + attribute +
                                                   QStringLiteral("/>")),
                                          ClientFiliale)
                                  .firstChildElement(QStringLiteral("erscheinungsbild"));
        return e.attribute(QStringLiteral("wartungsarbeiten_gesamt")) +
               e.attribute(QStringLiteral("wartungsarbeiten_endverbraucher"));
    };
    // Both flags are set in the input, yet only the wider one is written. The pair "TT" does not
    // come out.
    QCOMPARE(wartung(QStringLiteral("wartungsarbeiten_gesamt=\"T\" wartungsarbeiten_endverbraucher=\"T\"")),
             QStringLiteral("TF"));
    QCOMPARE(wartung(QStringLiteral("wartungsarbeiten_endverbraucher=\"T\"")), QStringLiteral("FT"));
    QCOMPARE(wartung(QString()), QStringLiteral("FF"));
}

// A later shop of the same key replaces the earlier one completely.
void TestPelmoraConfigShop::gleicherKeyErsetzt()
{
    // The second record names neither knr nor willkommenstext. Merging would leave 77 and "Hallo"
    // in place; replacing brings both back to their defaults, 0 and an empty text, and only the
    // url of the second record remains.
    const PelmoraConfig config = lies(QStringLiteral(
        "<shop id=\"4\"><knr>77</knr><willkommenstext>Hallo</willkommenstext></shop>"
        "<shop id=\"4\"><url>https://neu.example/</url></shop>"));
    const QDomElement shop = shopElement(config, ClientFiliale, 4);
    QCOMPARE(shop.firstChildElement(QStringLiteral("knr")).text(), QStringLiteral("0"));
    QCOMPARE(shop.firstChildElement(QStringLiteral("willkommenstext")).text(), QString());
    QCOMPARE(shop.firstChildElement(QStringLiteral("url")).text(), QStringLiteral("https://neu.example/"));
    // The repeated key is listed once.
    QCOMPARE(config.getShopKeys(), QList<int>{4});
}

void TestPelmoraConfigShop::ampel()
{
    // Unlike repeated shops, repeated elements of one audience add up: kein_bestand=2 from the
    // first and mindestbestand_vorhanden=1 from the second both survive. A negative number (-3),
    // text that is no number ("x") and a missing attribute all end as 0.
    const PelmoraConfig config = liesShop(QStringLiteral(
        "<ampelverhalten_endverbraucher angebote=\"0\" kein_bestand=\"2\" extern_verfuegbar=\"-3\"/>"
        "<ampelverhalten_endverbraucher mindestbestand_vorhanden=\"1\"/>"
        "<ampelverhalten_geschaeftskunden andere_filiale_verfuegbar=\"3\" kurzfristig_beschaffbar=\"x\"/>"));
    const QDomElement shop = shopElement(config, ClientShop);
    QCOMPARE(attribute(shop.firstChildElement(QStringLiteral("ampelverhalten_endverbraucher"))),
             (QStringList{"andere_filiale_verfuegbar=0", "angebote=0", "extern_verfuegbar=0", "kein_bestand=2",
                          "kurzfristig_beschaffbar=0", "mindestbestand_vorhanden=1"}));
    // The business customer values are held apart from those of end consumers. Nothing set above
    // for the other audience shows up here, and the 3 is kept as read.
    QCOMPARE(attribute(shop.firstChildElement(QStringLiteral("ampelverhalten_geschaeftskunden"))),
             (QStringList{"andere_filiale_verfuegbar=3", "angebote=0", "extern_verfuegbar=0", "kein_bestand=0",
                          "kurzfristig_beschaffbar=0", "mindestbestand_vorhanden=0"}));
}

// All 22 legal-text elements are written, empty ones included; a tag without
// its audience suffix is not read.
void TestPelmoraConfigShop::rechtsTexte()
{
    // Two of the four inputs must have no effect: the tag without a suffix, and the one in
    // capitals, since tags are matched with their exact case. That is why agb_geschaeftskunden is
    // expected to be empty below.
    const PelmoraConfig config = liesShop(QStringLiteral(
        "<agb>ohne Zielgruppe</agb><agb_endverbraucher>AGB privat</agb_endverbraucher>"
        "<altteilpfand_geschaeftskunden>Pfand</altteilpfand_geschaeftskunden>"
        "<AGB_geschaeftskunden>gross</AGB_geschaeftskunden>"));
    const QDomElement shop = shopElement(config, ClientFiliale);
    QStringList tags;
    // Collects the legal-text tags in document order by their audience suffix. The traffic light
    // elements end in the same suffixes and have to be skipped, or two more names would be
    // counted.
    for (const QString &name : kindNamen(shop)) {
        if (name.endsWith(QStringLiteral("_endverbraucher")) || name.endsWith(QStringLiteral("_geschaeftskunden"))) {
            if (!name.startsWith(QStringLiteral("ampelverhalten")))
                tags << name;
        }
    }
    // 11 text types times two audiences. They are written by type, the end consumer text before
    // the business one, which the checks on the first, second and last name pin down.
    QCOMPARE(tags.size(), 22);
    QCOMPARE(tags.first(), QStringLiteral("barrierefreiheit_endverbraucher"));
    QCOMPARE(tags.at(1), QStringLiteral("barrierefreiheit_geschaeftskunden"));
    QCOMPARE(tags.last(), QStringLiteral("altteilpfand_geschaeftskunden"));
    QCOMPARE(shop.firstChildElement(QStringLiteral("agb_endverbraucher")).text(), QStringLiteral("AGB privat"));
    QCOMPARE(shop.firstChildElement(QStringLiteral("agb_geschaeftskunden")).text(), QString());
    QCOMPARE(shop.firstChildElement(QStringLiteral("altteilpfand_geschaeftskunden")).text(), QStringLiteral("Pfand"));
    // An absent element would also give an empty text here. That the empty ones are really written
    // follows from the count of 22 above.
    QCOMPARE(shop.firstChildElement(QStringLiteral("impressum_endverbraucher")).text(), QString());
    QVERIFY(shop.firstChildElement(QStringLiteral("agb")).isNull());
}

// The type numbers run from 1 to 11, and -1 stands for a tag that is not recognised. For those
// rows the audience column is a filler that the test does not compare.
void TestPelmoraConfigShop::rechtsTextTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("endverbraucher");

    QTest::newRow("agb end") << "agb_endverbraucher" << 4 << true;
    QTest::newRow("agb business") << "agb_geschaeftskunden" << 4 << false;
    QTest::newRow("first") << "barrierefreiheit_endverbraucher" << 1 << true;
    QTest::newRow("last") << "altteilpfand_geschaeftskunden" << 11 << false;
    QTest::newRow("no suffix") << "agb" << -1 << false;
    QTest::newRow("upper case") << "Agb_endverbraucher" << -1 << false;
    QTest::newRow("empty") << "" << -1 << false;
}

void TestPelmoraConfigShop::rechtsTextTags()
{
    QFETCH(QString, tag);
    QFETCH(int, typ);
    QFETCH(bool, endverbraucher);

    // rechtsTextFromTag reports the type as its result and the audience through this second
    // argument. The audience is checked only after a hit.
    bool ende = false;
    QCOMPARE(PelmoraConfig::Shop::rechtsTextFromTag(tag, ende), typ);
    // An unknown tag has no type that could be turned back into a tag, so the reverse direction is
    // skipped.
    if (typ < 0)
        return;
    QCOMPARE(ende, endverbraucher);
    QCOMPARE(PelmoraConfig::Shop::rechtsTextTag(typ, endverbraucher), tag);
    // The numbers just outside the valid range, 0 and 12, give an empty tag for either audience
    // tried here.
    QCOMPARE(PelmoraConfig::Shop::rechtsTextTag(0, true), QString());
    QCOMPARE(PelmoraConfig::Shop::rechtsTextTag(12, false), QString());
}

void TestPelmoraConfigShop::zahlungsarten_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("zahlungsart");

    // The expected rate is worked out with the same classes instead of being written down as a
    // number. It is the rate of DEU although the shop in the test is in AUT, because the standard
    // country decides.
    const QString mwst = prozentToXml(MehrwertSteuer(MehrwertSteuer::Normal, Land(QStringLiteral("DEU")),
                                                     QDate(2026, 5, 4)));
    // The attributes appear in alphabetical order. Prices are written with two decimals ("0,8"
    // becomes 0,80), while the percentage loses its sign and trailing zero ("2,50 %" becomes 2,5).
    QTest::newRow("branch system") << 0 << "alpha3=AUT"
                                   << "ekpreis=0,80;ekprozent=2,5;id=6;vkpreis=1,50";
    // For the shop, ekpreis and ekprozent disappear, and mwst is added to the country as well as
    // to the payment method.
    QTest::newRow("shop") << 2 << "alpha3=AUT;mwst=" + mwst << "id=6;mwst=" + mwst + ";vkpreis=1,50";
}

// The purchase side goes to the branch system only, the VAT rate of the
// standard country to the shop only.
void TestPelmoraConfigShop::zahlungsarten()
{
    QFETCH(int, client);
    QFETCH(QString, land);
    QFETCH(QString, zahlungsart);

    // Covers more than the two sides: the two-letter country code "AT" is written as AUT, and
    // payment method 2 occurs twice with different prices.
    const PelmoraConfig config = liesShop(QStringLiteral(
        "<land alpha3=\"AT\"/><zahlungsart id=\"6\" vkpreis=\"1,5\" ekpreis=\"0,8\" ekprozent=\"2,50 %\"/>"
        "<zahlungsart id=\"2\" vkpreis=\"3\"/><zahlungsart id=\"2\" vkpreis=\"4\"/>"));
    const QDomElement shop = shopElement(config, ClientType(client));
    QCOMPARE(attribute(shop.firstChildElement(QStringLiteral("land"))).join(QLatin1Char(';')), land);
    const QDomNodeList arten = shop.elementsByTagName(QStringLiteral("zahlungsart"));
    // Three elements are read and two written, since the later record for id 2 replaces the
    // earlier one and leaves 4,00. The output ascends by id, so method 2 precedes method 6
    // although 6 was read first.
    QCOMPARE(arten.size(), 2);
    QCOMPARE(arten.at(0).toElement().attribute(QStringLiteral("vkpreis")), QStringLiteral("4,00"));
    QCOMPARE(attribute(arten.at(1).toElement()).join(QLatin1Char(';')), zahlungsart);
}

// Bank details and PayPal are written only when the shop offers the matching
// payment methods (1 and 6).
void TestPelmoraConfigShop::bankUndPaypal()
{
    // The IBAN and BIC are untidy on purpose. Reading and writing them removes outer blanks and
    // the hyphen, turns letters into capitals and sets the IBAN in groups of four.
    const QString bank = QStringLiteral(
        "<bankverbindung kontoinhaber=\"K\" bank=\"B\" iban=\" de12 3456-7890 1234 5678 90 \" bic=\" mubade33 \"/>"
        "<paypal direktzahlen=\"T\"/>");
    // The details are present, but the only payment method is 2, so neither element may be
    // written.
    const PelmoraConfig ohne = liesShop(bank + QStringLiteral("<zahlungsart id=\"2\" vkpreis=\"0\"/>"));
    QCOMPARE(kindNamen(shopElement(ohne, ClientShop)).filter(QRegularExpression(QStringLiteral("^(bank|paypal)"))),
             QStringList());

    const PelmoraConfig mit = liesShop(bank + QStringLiteral("<zahlungsart id=\"1\"/><zahlungsart id=\"6\"/>"));
    const QDomElement shop = shopElement(mit, ClientShop);
    QCOMPARE(attribute(shop.firstChildElement(QStringLiteral("bankverbindung"))),
             (QStringList{"bank=B", "bic=MUBADE33", "iban=DE12 3456 7890 1234 5678 90", "kontoinhaber=K"}));
    // The PayPal client id is not part of the reply; it is written empty.
    QCOMPARE(attribute(shop.firstChildElement(QStringLiteral("paypal"))), (QStringList{"client_id=", "direktzahlen=1"}));

    // Method 6 alone is enough for the PayPal element. A missing direktzahlen counts as off and is
    // written as 0, and the branch system gets no client_id attribute at all, whereas the shop
    // gets an empty one.
    const PelmoraConfig ohnePaypal = liesShop(QStringLiteral("<paypal/><zahlungsart id=\"6\"/>"));
    QCOMPARE(attribute(shopElement(ohnePaypal, ClientFiliale).firstChildElement(QStringLiteral("paypal"))),
             QStringList{"direktzahlen=0"});
}

// Each shipping country keeps its own delivery charges, also when a country
// is named twice.
void TestPelmoraConfigShop::versandlaender()
{
    // The ids in zgids are a set: "4, 3,,3" loses its blanks, the empty part and the duplicate and
    // is written ascending as 3,4. The second DEU entry stays a separate record with its own 7.
    const PelmoraConfig config = liesShop(QStringLiteral(
        "<versandland alpha3=\"DEU\" zgids=\"4, 3,,3\"/><versandland alpha3=\"AUT\" zgids=\"5\"/>"
        "<versandland alpha3=\"DEU\" zgids=\"7\"/><versandland alpha3=\"che\"/>"));
    const QDomNodeList laender = shopElement(config, ClientShop).elementsByTagName(QStringLiteral("versandland"));
    QStringList text;
    for (int i = 0; i < laender.size(); ++i)
        text << attribute(laender.at(i).toElement()).join(QLatin1Char(';'));
    // The countries keep their document order. The code "che" is passed through as read, unlike
    // the code of the land element, which is converted, and a missing list is written as an empty
    // attribute.
    QCOMPARE(text, (QStringList{"alpha3=DEU;zgids=3,4", "alpha3=AUT;zgids=5", "alpha3=DEU;zgids=7",
                                "alpha3=che;zgids="}));
}

void TestPelmoraConfigShop::tecdocUndListen()
{
    // The three lists look alike but follow different rules, so each is given with an empty part
    // and, except for the supplier ids, an extra blank.
    const PelmoraConfig config = liesShop(QStringLiteral(
        "<tecdoc beschreibungstextzeile=\"T\" motorcodesuche_exakt=\"1\" fahrzeugherstellerids=\"5,,16, 121\">"
        "<endverbraucher><baugruppe id=\"3\" einspeiserids=\"1,2\"/></endverbraucher></tecdoc>"
        "<erscheinungsbild zustellgebuehr_reihenfolge=\"9, 2,,4\"/>"));
    const QDomElement shop = shopElement(config, ClientFiliale);
    const QDomElement tecdoc = shop.firstChildElement(QStringLiteral("tecdoc"));
    // Switches that were not given are written as F. The manufacturer ids are joined with a comma
    // and a blank, while the other lists use the comma alone.
    QCOMPARE(attribute(tecdoc), (QStringList{"auslaufartikel_ignorieren=F", "baugruppenabweichung=F",
                                             "beschreibungstextzeile=T", "fahrzeugherstellerids=5, 16, 121",
                                             "motorcodesuche_exakt=T"}));
    // Only the end consumer section was read, yet both sections are written.
    QCOMPARE(kindNamen(tecdoc), (QStringList{"endverbraucher", "geschaeftskunden"}));
    QCOMPARE(attribute(tecdoc.firstChildElement().firstChildElement()), (QStringList{"einspeiserids=1,2", "id=3"}));
    // Here the order carries meaning and is kept: 9,2,4 is not sorted, in contrast to the zgids of
    // a shipping country.
    QCOMPARE(attr(shop, QStringLiteral("erscheinungsbild"), QStringLiteral("zustellgebuehr_reihenfolge")),
             QStringLiteral("9,2,4"));

    // The order of the shop's children.
    QStringList namen = kindNamen(shop);
    // Takes out the legal texts and traffic light elements by the endings of their names, which
    // leaves the remaining children in document order. Payment, bank and shipping elements are
    // absent because this shop has none.
    namen.erase(std::remove_if(namen.begin(), namen.end(),
                               [](const QString &name) {
                                   return name.endsWith(QStringLiteral("kunden")) ||
                                          name.endsWith(QStringLiteral("verbraucher"));
                               }),
                namen.end());
    QCOMPARE(namen, (QStringList{"erscheinungsbild", "tecdoc", "willkommenstext", "url", "knr", "land"}));
}

// The identifiers of outside services are written only when set.
void TestPelmoraConfigShop::dienste()
{
    // An empty affiliation and an idealo element without a number both count as not set.
    const PelmoraConfig leer = liesShop(QStringLiteral("<googleanalytics affiliation=\"\"/><idealo/>"));
    const QStringList namenLeer = kindNamen(shopElement(leer, ClientShop));
    for (const char *tag : {"googleanalytics", "googleconversion", "trustedshops", "idealo"})
        QVERIFY2(!namenLeer.contains(QLatin1String(tag)), tag);

    const PelmoraConfig config(fixture(QStringLiteral("config_komplett.xml")));
    const QDomElement shop = shopElement(config, ClientShop, 2);
    QCOMPARE(attr(shop, QStringLiteral("googleanalytics"), QStringLiteral("affiliation")), QStringLiteral("teile-shop"));
    QCOMPARE(attribute(shop.firstChildElement(QStringLiteral("googleconversion"))),
             (QStringList{"id=AW-123", "label=kauf"}));
    QCOMPARE(attr(shop, QStringLiteral("trustedshops"), QStringLiteral("id")), QStringLiteral("X1234"));
    QCOMPARE(attr(shop, QStringLiteral("idealo"), QStringLiteral("knr")), QStringLiteral("55555"));
    // Compares the tail of the shop from land onwards, which completes the order checked in
    // tecdocUndListen with the elements that need data to appear.
    QCOMPARE(kindNamen(shop).mid(kindNamen(shop).indexOf(QStringLiteral("land"))),
             (QStringList{"land", "zahlungsart", "zahlungsart", "bankverbindung", "paypal", "versandland",
                          "versandland", "googleanalytics", "googleconversion", "trustedshops", "idealo"}));
}

// A missing or unknown country falls back to DEU. Shorter codes are completed to three letters:
// "ch" becomes CHE regardless of case, and the single letter "A" becomes AUT.
void TestPelmoraConfigShop::land_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("alpha3");

    QTest::newRow("none") << "" << "DEU";
    QTest::newRow("alpha-2") << "<land alpha3=\"ch\"/>" << "CHE";
    QTest::newRow("unknown") << "<land alpha3=\"QQQ\"/>" << "DEU";
    QTest::newRow("letter") << "<land alpha3=\"A\"/>" << "AUT";
}

void TestPelmoraConfigShop::land()
{
    QFETCH(QString, xml);
    QFETCH(QString, alpha3);

    QCOMPARE(attr(shopElement(liesShop(xml), ClientFiliale), QStringLiteral("land"), QStringLiteral("alpha3")), alpha3);
}

// Supplies main() with an application object that needs no GUI. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPelmoraConfigShop)
#include "tst_pelmoraconfigshop.moc"
