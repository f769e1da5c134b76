/*
 * Pins down the delivery charge: which weight tier applies, how surcharges add up, when a weight
 * or a value of goods is accepted, and how the charge is stored as XML. gestaffelt() supplies a
 * three-tier charge for the price and round trip tests, and lade() reads the XML fixture for the
 * reading tests. The tier at 0 g is special throughout, since the XML keeps it in the attributes
 * of the main element instead of in a child. Amounts are mostly compared in cents, so binary
 * fractions do not disturb the results.
 */
#include "protocol/model/webzustellgebuehr.h"
#include "utils/tznumbers.h"

#include "tests/support/testenv.h"

#include <QtTest>

#include <limits>

namespace {

// The arguments are the lower bound of the tier, its price, the surcharge for dangerous goods and
// the surcharge for bulky goods. The figures differ in each tier, so a value taken from the wrong
// tier or the wrong surcharge shows up in the total.
WebZustellGebuehr gestaffelt()
{
    WebZustellGebuehr gebuehr;
    gebuehr.setStaffel(Gewicht(0), Preis(4.9), Preis(10.0), Preis(20.0));
    gebuehr.setStaffel(Gewicht(5000), Preis(6.9), Preis(11.0), Preis(21.0));
    gebuehr.setStaffel(Gewicht(10000), Preis(9.9), Preis(12.0), Preis(22.0));
    return gebuehr;
}

// Parses a test data file into the caller's document and returns its root. A file that cannot be
// opened or parsed gives a null element instead of a test failure, so the caller has to notice it.
QDomElement lade(QDomDocument &document, const QString &datei)
{
    QFile file(TestEnv::dataFile(datei));
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QDomElement();
    return document.documentElement();
}

} // namespace

// Delivery charges: weight tiers with surcharges, limits and free-from values,
// and the charge as the server configuration carries it.
class TestWebZustellGebuehr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void gewichtsstufen_data();
    void gewichtsstufen();
    void ohneNullStufe();
    void zuschlaege_data();
    void zuschlaege();
    void gewichtZulaessig_data();
    void gewichtZulaessig();
    void mindestwarenwert_data();
    void mindestwarenwert();
    void neueGebuehr();
    void sortierung();
    void fromFixture();
    void zweimalLesen();
    void roundTrip();
    void ohneStufenGeschrieben();
};

// QtTest calls this once before the other tests. Both locales are set explicitly, so the settings
// of the machine do not decide how numbers are read and written.
void TestWebZustellGebuehr::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

// The tier with the highest lower bound not above the weight applies: 4999 g still costs 4.90,
// 5000 g already 6.90, and the last tier is open upwards. A negative weight falls back to the tier
// at 0 g.
void TestWebZustellGebuehr::gewichtsstufen_data()
{
    QTest::addColumn<int>("gramm");
    QTest::addColumn<double>("preis");

    QTest::newRow("nothing") << 0 << 4.9;
    QTest::newRow("just below the second tier") << 4999 << 4.9;
    QTest::newRow("second tier") << 5000 << 6.9;
    QTest::newRow("between") << 7500 << 6.9;
    QTest::newRow("third tier") << 10000 << 9.9;
    QTest::newRow("above the last tier") << 12000 << 9.9;
    QTest::newRow("negative weight") << -5 << 4.9;
}

// The price without surcharges and the price in the tier row must agree. The list of tiers
// contains the lower bounds in ascending order.
void TestWebZustellGebuehr::gewichtsstufen()
{
    QFETCH(int, gramm);
    QFETCH(double, preis);

    const WebZustellGebuehr gebuehr = gestaffelt();
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(gramm), false, false).toCent(), Preis(preis).toCent());
    QCOMPARE(gebuehr.getStaffel(Gewicht(gramm)).preis.toCent(), Preis(preis).toCent());
    QCOMPARE(gebuehr.getGewichtsstufen(), (QList<Gewicht>{Gewicht(0), Gewicht(5000), Gewicht(10000)}));
}

// Covers charges without a tier at 0 g. Weights below the first tier cost nothing, and surcharges
// do not apply there either.
void TestWebZustellGebuehr::ohneNullStufe()
{
    WebZustellGebuehr gebuehr;
    // Without any row the list still names 0 g. This implied entry disappears once a real row
    // exists, as the list with 1000 g alone shows further down.
    QCOMPARE(gebuehr.getGewichtsstufen(), QList<Gewicht>{Gewicht(0)});
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(500), true, true).toCent(), 0);

    gebuehr.setStaffel(Gewicht(1000), Preis(5.0), Preis(1.0), Preis(2.0));
    const WebZustellGebuehr::Staffel staffel = gebuehr.getStaffel(Gewicht(500));
    // Valid and null together mean a real amount of zero, as opposed to a missing or unreadable
    // one.
    QVERIFY(staffel.preis.isValid() && staffel.preis.isNull());
    QVERIFY(staffel.aufpreisSperrgut.isValid() && staffel.aufpreisSperrgut.isNull());
    QVERIFY(staffel.aufpreisGefahrgut.isValid() && staffel.aufpreisGefahrgut.isNull());
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(500), true, true).toCent(), 0);
    // From 1000 g on the row applies with both surcharges: 5.00 + 1.00 + 2.00 = 8.00.
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(1000), true, true).toCent(), 800);

    // A row of the same weight is replaced.
    gebuehr.setStaffel(Gewicht(1000), Preis(7.0), Preis(0.0), Preis(0.0));
    QCOMPARE(gebuehr.getGewichtsstufen(), QList<Gewicht>{Gewicht(1000)});
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(1000), true, true).toCent(), 700);
}

// 6000 g lies in the tier from 5000 g, and the surcharges come from that same row: 6.90 + 11.00 =
// 17.90 for dangerous goods, 6.90 + 21.00 = 27.90 for bulky goods, and 6.90 + 11.00 + 21.00 =
// 38.90 for both.
void TestWebZustellGebuehr::zuschlaege_data()
{
    QTest::addColumn<bool>("gefahrgut");
    QTest::addColumn<bool>("sperrgut");
    QTest::addColumn<double>("preis");

    QTest::newRow("neither") << false << false << 6.9;
    QTest::newRow("dangerous goods") << true << false << 17.9;
    QTest::newRow("bulky goods") << false << true << 27.9;
    QTest::newRow("both") << true << true << 38.9;
}

// The two flags have the same type, so swapping them would compile. The order is dangerous goods
// first, then bulky goods.
void TestWebZustellGebuehr::zuschlaege()
{
    QFETCH(bool, gefahrgut);
    QFETCH(bool, sperrgut);
    QFETCH(double, preis);

    QCOMPARE(gestaffelt().getPreisFuerGewicht(Gewicht(6000), gefahrgut, sperrgut).toCent(), Preis(preis).toCent());
}

// The packaging counts towards the limit, and the limit itself is still allowed: 29500 + 500 =
// 30000 passes, 29501 + 500 = 30001 does not. A limit of zero or less means that there is none.
void TestWebZustellGebuehr::gewichtZulaessig_data()
{
    QTest::addColumn<int>("maximal");
    QTest::addColumn<int>("verpackung");
    QTest::addColumn<int>("gramm");
    QTest::addColumn<bool>("zulaessig");

    QTest::newRow("no limit") << 0 << 500 << 900000 << true;
    QTest::newRow("negative limit is none") << -1 << 0 << 900000 << true;
    QTest::newRow("at the limit with packaging") << 30000 << 500 << 29500 << true;
    QTest::newRow("one gram over") << 30000 << 500 << 29501 << false;
    QTest::newRow("no packaging") << 30000 << 0 << 30000 << true;
    // A basket whose sum stays at the largest weight is too heavy for every
    // limit: with its packing it must not run over into a negative weight.
    QTest::newRow("the largest weight with packing")
        << 30000 << 500 << std::numeric_limits<qint32>::max() << false;
    // Here the limit equals the weight, and one gram of packaging exceeds it. The sum no longer
    // fits into 32 bits, so the comparison must not be done on a wrapped value.
    QTest::newRow("the largest weight at the largest limit")
        << std::numeric_limits<qint32>::max() << 1 << std::numeric_limits<qint32>::max() << false;
}

void TestWebZustellGebuehr::gewichtZulaessig()
{
    QFETCH(int, maximal);
    QFETCH(int, verpackung);
    QFETCH(int, gramm);
    QFETCH(bool, zulaessig);

    WebZustellGebuehr gebuehr;
    gebuehr.setMaximalgewicht(Gewicht(maximal));
    gebuehr.setVerpackungsgewicht(Gewicht(verpackung));
    QCOMPARE(gebuehr.isGewichtZulaessig(Gewicht(gramm)), zulaessig);
}

// The minimum applies to a positive value of goods; zero or less always counts as reached. A
// minimum of zero switches the check off.
void TestWebZustellGebuehr::mindestwarenwert_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("warenwert");
    QTest::addColumn<bool>("erreicht");

    QTest::newRow("exactly the minimum") << 50.0 << 50.0 << true;
    QTest::newRow("one cent below") << 50.0 << 49.99 << false;
    QTest::newRow("nothing is never refused") << 50.0 << 0.0 << true;
    QTest::newRow("negative is never refused") << 50.0 << -10.0 << true;
    QTest::newRow("no minimum") << 0.0 << 1.0 << true;
    // The comparison works on whole cents: 49.996 rounds to 50.00 and is enough, while 49.99 stays
    // one cent short.
    QTest::newRow("below a cent is the minimum") << 50.0 << 49.996 << true;
}

void TestWebZustellGebuehr::mindestwarenwert()
{
    QFETCH(double, minimum);
    QFETCH(double, warenwert);
    QFETCH(bool, erreicht);

    WebZustellGebuehr gebuehr;
    gebuehr.setMindestwarenwert(Preis(minimum));
    // The minimum exists only when it is greater than zero, which is also what turns the check on.
    QCOMPARE(gebuehr.hasMindestwarenwert(), minimum > 0.0);
    QCOMPARE(gebuehr.isMindestwarenwertErreicht(Preis(warenwert)), erreicht);
}

// A new charge permits everything: parcels, dangerous goods and bulky goods are on, and there is
// neither a minimum nor a free-from value. VAT rate and price start as valid zeros, so they can be
// used without being set.
void TestWebZustellGebuehr::neueGebuehr()
{
    const WebZustellGebuehr gebuehr;
    QCOMPARE(gebuehr.getId(), 0);
    QVERIFY(gebuehr.getMwst().isValid());
    QVERIFY(gebuehr.getMwst().isNull());
    QVERIFY(gebuehr.isPaketfaehig());
    QVERIFY(gebuehr.isGefahrgut());
    QVERIFY(gebuehr.isSperrgut());
    QVERIFY(!gebuehr.isWarenwertOhneGefahrgut());
    QVERIFY(!gebuehr.isWarenwertOhneSperrgut());
    QVERIFY(!gebuehr.hasKostenlosAbWarenwert());
    QVERIFY(!gebuehr.hasMindestwarenwert());
    QVERIFY(gebuehr.getPreis().isValid() && gebuehr.getPreis().isNull());
    QVERIFY(gebuehr.getLieferanten().isEmpty());

    WebZustellGebuehr gesetzt;
    // The setter keeps an invalid price as it is and does not turn it into a valid zero.
    gesetzt.setPreis(Preis(QStringLiteral("x")));
    QVERIFY(!gesetzt.getPreis().isValid());
}

// Tests the order given by operator<. The names " Paket " and "Paket" are equal once trimmed, so
// the ids decide and 3 comes before 9. "Abholung" comes first despite its id 20, because the name
// is compared before the id.
void TestWebZustellGebuehr::sortierung()
{
    WebZustellGebuehr a;
    a.setName(QStringLiteral(" Paket "));
    a.setId(9);
    WebZustellGebuehr b;
    b.setName(QStringLiteral("Paket"));
    b.setId(3);
    WebZustellGebuehr c;
    c.setName(QStringLiteral("Abholung"));
    c.setId(20);

    // Blanks around the name do not count; equal names go by id.
    QVERIFY(b < a);
    QVERIFY(!(a < b));
    QVERIFY(c < b);
    // An object must not be less than itself; sorting and ordered containers rely on that.
    QVERIFY(!(a < a));
}

// The expected figures mirror the data file protocol/zustellgebuehr.xml, so a change there has to
// be repeated here.
void TestWebZustellGebuehr::fromFixture()
{
    QDomDocument document;
    const QDomElement element = lade(document, QStringLiteral("protocol/zustellgebuehr.xml"));
    QVERIFY(!element.isNull());

    WebZustellGebuehr gebuehr;
    // This read uses the version that PelmoraContent reports, while the other tests pass a fixed
    // 59.0.0.
    QVERIFY(gebuehr.fromXml(element, 0, PelmoraContent::getProtokollVersion()));
    QCOMPARE(gebuehr.getId(), 12);
    QCOMPARE(gebuehr.getName(), QStringLiteral("Paketversand"));
    QCOMPARE(gebuehr.getHinweis(), QStringLiteral("Zustellung in 1-2 Werktagen"));
    QCOMPARE(gebuehr.getMwst().toDouble(), 19.0);
    QCOMPARE(gebuehr.getVerpackungsgewicht().getGramm(), 500);
    QCOMPARE(gebuehr.getMaximalgewicht().getGramm(), 31500);
    QVERIFY(gebuehr.isPaketfaehig());
    QVERIFY(!gebuehr.isGefahrgut());
    QVERIFY(!gebuehr.isSperrgut());
    QVERIFY(gebuehr.hasKostenlosAbWarenwert());
    QCOMPARE(gebuehr.getKostenlosAbWarenwert().toCent(), 15000);
    // A negative minimum is "none".
    QVERIFY(!gebuehr.hasMindestwarenwert());
    // The amount is valid even though it does not count as a minimum, so callers should ask
    // hasMindestwarenwert() and not the validity.
    QVERIFY(gebuehr.getMindestwarenwert().isValid());
    QVERIFY(gebuehr.isWarenwertOhneGefahrgut());
    QVERIFY(!gebuehr.isWarenwertOhneSperrgut());

    // The "staffel" below a wrapper counts, and the later of two equal weights wins.
    QCOMPARE(gebuehr.getGewichtsstufen(), (QList<Gewicht>{Gewicht(0), Gewicht(5000), Gewicht(10000)}));
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(4999), false, false).toCent(), 490);
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(5000), false, false).toCent(), 690);
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(12000), false, false).toCent(), 990);
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(12000), true, true).toCent(), 990 + 1500 + 2500);
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(100), true, false).toCent(), 490 + 1000);

    QMap<int, QString> lieferanten;
    lieferanten.insert(3, QStringLiteral("Teile Nord GmbH"));
    lieferanten.insert(7, QStringLiteral("Süd AG"));
    QCOMPARE(gebuehr.getLieferanten(), lieferanten);
}

// Shows what a second read into the same object keeps. Weight tiers are merged by their lower
// bound, whereas the suppliers are replaced as a whole, so a caller who wants just the new tiers
// needs a new object.
void TestWebZustellGebuehr::zweimalLesen()
{
    QDomDocument document;
    WebZustellGebuehr gebuehr;
    QVERIFY(gebuehr.fromXml(lade(document, QStringLiteral("protocol/zustellgebuehr.xml")), 0, TzVersion(59, 0, 0)));

    QDomDocument zweites;
    zweites.setContent(QStringLiteral("<zustellgebuehr id=\"13\" preis=\"3,5\">"
                                      "<staffel gewicht=\"5000\" preis=\"5,5\"/>"
                                      "<lieferant id=\"9\" name=\"Neu\"/></zustellgebuehr>"));
    QVERIFY(gebuehr.fromXml(zweites.documentElement(), 0, TzVersion(59, 0, 0)));
    QCOMPARE(gebuehr.getId(), 13);
    // The rows of the first read that the second does not replace stay.
    QCOMPARE(gebuehr.getGewichtsstufen(), (QList<Gewicht>{Gewicht(0), Gewicht(5000), Gewicht(10000)}));
    // The preis attribute of the main element becomes the tier at 0 g, hence 3.50. The tier at
    // 5000 g is replaced by the new row, and the one at 10000 g still comes from the first read.
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(0), false, false).toCent(), 350);
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(5000), false, false).toCent(), 550);
    QCOMPARE(gebuehr.getPreisFuerGewicht(Gewicht(10000), false, false).toCent(), 990);
    // The suppliers are only those of the second read.
    QCOMPARE(gebuehr.getLieferanten().keys(), QList<int>{9});

    // A wrong element fails after the id and the suppliers were reset.
    QDomDocument falsch;
    // The capital letter alone makes this the wrong element, since the name is compared exactly
    // here.
    falsch.setContent(QStringLiteral("<Zustellgebuehr id=\"14\"/>"));
    QVERIFY(!gebuehr.fromXml(falsch.documentElement(), 0, TzVersion(59, 0, 0)));
    QCOMPARE(gebuehr.getId(), 0);
    QVERIFY(gebuehr.getLieferanten().isEmpty());
    // No error text is left behind, so the return value has to be checked before the object is
    // used again.
    QVERIFY(gebuehr.getFehler().isEmpty());
}

// Checks the written attributes first and then reads the same element into a new object, which
// must give the same prices.
void TestWebZustellGebuehr::roundTrip()
{
    WebZustellGebuehr gebuehr = gestaffelt();
    gebuehr.setId(4);
    gebuehr.setName(QStringLiteral(" Spedition "));
    gebuehr.setHinweis(QStringLiteral(" ab 30 kg "));
    gebuehr.setMwst(MehrwertSteuer(7.0));
    gebuehr.setVerpackungsgewicht(Gewicht(1200));
    gebuehr.setMaximalgewicht(Gewicht(1000000));
    gebuehr.setPaketfaehig(false);
    gebuehr.setSperrgut(true);
    gebuehr.setGefahrgut(false);
    gebuehr.setKostenlosAbWarenwert(Preis(500.0));
    gebuehr.setMindestwarenwert(Preis(25.5));
    gebuehr.setWarenwertOhneSperrgut(true);
    gebuehr.setLieferant(8, QStringLiteral("B"));
    gebuehr.setLieferant(2, QStringLiteral("A"));
    // This price differs from each tier, so it would be noticed if it reached the XML.
    gebuehr.setPreis(Preis(99.0));

    QDomDocument document;
    const QDomElement element = gebuehr.toXml(document, ClientKordo, TzVersion(59, 0, 0));
    QCOMPARE(element.attribute(QStringLiteral("name")), QStringLiteral("Spedition"));
    // The tier at 0 g is spread over the element's own attributes. The three tiers of gestaffelt()
    // therefore leave just two child rows, starting with 5000 g.
    QCOMPARE(element.attribute(QStringLiteral("preis")), QStringLiteral("4,90"));
    QCOMPARE(element.attribute(QStringLiteral("aufpreis_gefahrgut")), QStringLiteral("10,00"));
    QCOMPARE(element.attribute(QStringLiteral("aufpreis_sperrgut")), QStringLiteral("20,00"));
    // The forms differ by type: the rate drops empty decimals, amounts have two decimals with a
    // comma, weights are plain grams without grouping, and flags are T or F.
    QCOMPARE(element.attribute(QStringLiteral("mwst")), QStringLiteral("7"));
    QCOMPARE(element.attribute(QStringLiteral("maximalgewicht")), QStringLiteral("1000000"));
    QCOMPARE(element.attribute(QStringLiteral("kostenlos_ab_warenwert")), QStringLiteral("500,00"));
    QCOMPARE(element.attribute(QStringLiteral("mindestwarenwert")), QStringLiteral("25,50"));
    QCOMPARE(element.attribute(QStringLiteral("paketfaehig")), QStringLiteral("F"));
    QCOMPARE(element.attribute(QStringLiteral("warenwert_ohne_sperrgut")), QStringLiteral("T"));
    const QDomNodeList staffeln = element.elementsByTagName(QStringLiteral("staffel"));
    QCOMPARE(staffeln.count(), 2);
    QCOMPARE(staffeln.at(0).toElement().attribute(QStringLiteral("gewicht")), QStringLiteral("5000"));
    QCOMPARE(staffeln.at(1).toElement().attribute(QStringLiteral("preis")), QStringLiteral("9,90"));
    const QDomNodeList lieferanten = element.elementsByTagName(QStringLiteral("lieferant"));
    // The suppliers were set as 8 and then 2, but are written in ascending order of id.
    QCOMPARE(lieferanten.at(0).toElement().attribute(QStringLiteral("id")), QStringLiteral("2"));
    // The computed price never travels.
    QVERIFY(!element.toElement().attribute(QStringLiteral("preis")).startsWith(QStringLiteral("99")));

    WebZustellGebuehr gelesen;
    QVERIFY(gelesen.fromXml(element, 0, TzVersion(59, 0, 0)));
    QCOMPARE(gelesen.getId(), 4);
    QCOMPARE(gelesen.getHinweis(), QStringLiteral("ab 30 kg"));
    QCOMPARE(gelesen.getMwst().toDouble(), 7.0);
    QCOMPARE(gelesen.getVerpackungsgewicht(), Gewicht(1200));
    QVERIFY(!gelesen.isPaketfaehig());
    QVERIFY(gelesen.isSperrgut());
    QVERIFY(!gelesen.isGefahrgut());
    QCOMPARE(gelesen.getKostenlosAbWarenwert().toCent(), 50000);
    QCOMPARE(gelesen.getMindestwarenwert().toCent(), 2550);
    QVERIFY(gelesen.isWarenwertOhneSperrgut());
    QVERIFY(!gelesen.isWarenwertOhneGefahrgut());
    QCOMPARE(gelesen.getLieferanten(), gebuehr.getLieferanten());
    QCOMPARE(gelesen.getGewichtsstufen(), gebuehr.getGewichtsstufen());
    // The weights lie on both sides of the tier bounds. The counter serves as two bits, 1 for
    // dangerous and 2 for bulky goods, so 0 to 3 cover the four combinations.
    for (int gramm : {0, 4999, 5000, 9999, 10000, 50000}) {
        for (int zuschlag = 0; zuschlag < 4; ++zuschlag) {
            QCOMPARE(gelesen.getPreisFuerGewicht(Gewicht(gramm), zuschlag & 1, zuschlag & 2).toCent(),
                     gebuehr.getPreisFuerGewicht(Gewicht(gramm), zuschlag & 1, zuschlag & 2).toCent());
        }
    }
    // The price set to 99.00 on the first object did not travel, so the object read back has its
    // initial zero.
    QVERIFY(gelesen.getPreis().isNull());
}

// Shows the smallest element a charge can produce. The price is written even when there are no
// tiers, while free-from value and minimum are left out when they are not set, and no child
// elements appear.
void TestWebZustellGebuehr::ohneStufenGeschrieben()
{
    WebZustellGebuehr gebuehr;
    QDomDocument document;
    const QDomElement element = gebuehr.toXml(document, ClientKordo, TzVersion(59, 0, 0));
    QCOMPARE(element.attribute(QStringLiteral("preis")), QStringLiteral("0,00"));
    QVERIFY(element.firstChildElement().isNull());
    QVERIFY(!element.hasAttribute(QStringLiteral("kostenlos_ab_warenwert")));
    QVERIFY(!element.hasAttribute(QStringLiteral("mindestwarenwert")));

    // A row at 0 g only shows in the element's own attributes.
    gebuehr.setStaffel(Gewicht(0), Preis(3.0), Preis(0.0), Preis(0.0));
    const QDomElement mitNull = gebuehr.toXml(document, ClientKordo, TzVersion(59, 0, 0));
    QCOMPARE(mitNull.attribute(QStringLiteral("preis")), QStringLiteral("3,00"));
    QVERIFY(mitNull.firstChildElement(QStringLiteral("staffel")).isNull());
}

QTEST_GUILESS_MAIN(TestWebZustellGebuehr)
#include "tst_webzustellgebuehr.moc"
