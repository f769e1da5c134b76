/*
 * Checks the money side of a basket: goods value, weight, VAT totals, which delivery charges it
 * may use and at what price, and how a KordoSummenBuch keeps the totals right while lines change.
 * Builders at the top turn short attribute strings into articles, charges and whole baskets; the
 * data slots supply rows of input and expected result, and the slot of the same name builds a
 * basket from them and compares. The configuration is shared global state that the price and VAT
 * rules read, so init() sets it again before each run and a test that needs other rules replaces
 * it before it builds its basket. For changing baskets, summenBits() turns totals into exact text
 * and frischeSummenBits() supplies the reference from a new count of the same lines.
 */
#include "client/basket/kordowarenkorb.h"
#include "client/kordoanfragebuch.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "utils/tzclock.h"

#include <QtTest>

using namespace WarenkorbTest;

// Article attributes and the quantity of each line of a basket.
using Zeilen = QList<QPair<QString, double>>;
// Makes the type usable as a test data column. The alias is needed here because the comma inside
// QPair<QString, double> would split the macro's argument in two.
Q_DECLARE_METATYPE(Zeilen)

namespace {

// The messages are written out in full, so a change of wording in the checks makes these tests
// fail. %1 takes an amount or weight already formatted for display, such as "50,00 €" or "30 kg".
const QString Mindest = QStringLiteral("Die Versandart kann erst ab einem Warenwert von %1 verwendet werden.");
const QString Maximal = QStringLiteral("Die Versandart kann nur bis maximal %1 verwendet werden.");
const QString Paket = QStringLiteral("Die Versandart kann nur für paketfähige Artikel verwendet werden.");
const QString Gefahr = QStringLiteral("Die Versandart kann nicht für Gefahrgut verwendet werden.");
const QString Sperr = QStringLiteral("Die Versandart kann nicht für Sperrgut verwendet werden.");

// An article of one unit price without VAT (net = gross), so that a line's
// amount is that price times the quantity in cents, with extra attributes.
PelmoraArtikelWrapper ware(int id, const QString &preis, const QString &extra = QString())
{
    // The attribute paketfaehig is already set to "T" here, so extra must not carry it again: XML
    // does not allow an attribute twice in one tag. An article that is not parcel-capable has to
    // be built with artikel() directly.
    return artikel(QStringLiteral(R"(id="%1" mwst="0" paketfaehig="T" %2)").arg(id).arg(extra),
                   QStringLiteral(R"(<staffel menge="1" nettopreis="%1" bruttopreis="%1"/>)").arg(preis));
}

// A charge that allows everything unless told otherwise.
WebZustellGebuehr gebuehr(int id, const QString &name)
{
    WebZustellGebuehr zustellGebuehr;
    zustellGebuehr.setId(id);
    zustellGebuehr.setName(name);
    // False means that the charge does not ask for parcel-capable goods, so it is the permissive
    // value, while the two flags below are permissive when true.
    zustellGebuehr.setPaketfaehig(false);
    zustellGebuehr.setGefahrgut(true);
    zustellGebuehr.setSperrgut(true);
    return zustellGebuehr;
}

QStringList namenUndPreise(const QList<WebZustellGebuehr> &liste)
{
    QStringList texte;
    // Gives the id, not the name, followed by the price with a decimal point, for example "3:4.9"
    // or "4:0". The order of the list is kept, so a comparison checks the sorting as well.
    for (const WebZustellGebuehr &zustellGebuehr : liste)
        texte << QStringLiteral("%1:%2").arg(zustellGebuehr.getId()).arg(zustellGebuehr.getPreis().toString("."));
    return texte;
}

// Charges of the configuration: 3 a parcel service up to 30 kg for the own
// branch and supplier 12, free from 150 (counted without dangerous goods)
// and from a minimum of 20; 4 a collection for supplier 12 only; 5 a van
// without limits named so that it sorts first.
const char *KonfigGebuehren = R"(
    <zustellgebuehr id="3" name="Paketdienst" preis="4,90" aufpreis_gefahrgut="5,00" aufpreis_sperrgut="10,00"
        verpackungsgewicht="500" maximalgewicht="30000" paketfaehig="T" gefahrgut="F" sperrgut="T"
        kostenlos_ab_warenwert="150,00" mindestwarenwert="20,00" warenwert_ohne_gefahrgut="T">
      <staffel gewicht="10000" preis="8,90" aufpreis_gefahrgut="6,00" aufpreis_sperrgut="12,00"/>
      <lieferant id="12" name="Bremsen AG"/>
    </zustellgebuehr>
    <zustellgebuehr id="4" name="Abholung" preis="0,00" paketfaehig="F" gefahrgut="T" sperrgut="T">
      <lieferant id="12" name="Bremsen AG"/>
    </zustellgebuehr>
    <zustellgebuehr id="5" name=" Bus" preis="12,00" paketfaehig="F" gefahrgut="T" sperrgut="T"/>)";


// The articles of the changing basket, by kind: a tiered one whose prices
// round, one at 7 % with a deposit, one with levy, procurement costs, an
// old part and weight, one without VAT, and one that a supplier sells too.
PelmoraArtikelWrapper summenArtikel(int art, const QString &preis = QStringLiteral("0,335"))
{
    // The remainder lets callers pass a running number and cycle through the five kinds. Only kind
    // 0 uses preis; its gross prices stay as they are whatever net price is passed.
    switch (art % 5) {
    case 0:
        return artikel(QStringLiteral(R"(id="101" mwst="19" listenpreis="0,45" einzelgewicht="35")"),
                       QStringLiteral(R"(<staffel menge="1" nettopreis="%1" bruttopreis="0,40"/>)"
                                      R"(<staffel menge="10" nettopreis="0,305" bruttopreis="0,36"/>)")
                           .arg(preis));
    case 1:
        return artikel(QStringLiteral(R"(id="102" mwst="7" listenpreis="15,00" pfand="2,50")"),
                       QStringLiteral(R"(<staffel menge="1" nettopreis="12,345" bruttopreis="13,21"/>)"));
    case 2:
        return artikel(QStringLiteral(R"(id="103" mwst="19" listenpreis="99,99" umweltbeitrag="0,75" )"
                                      R"(beschaffungskosten="3,00" altteiltausch="T" einzelgewicht="1250")"),
                       QStringLiteral(R"(<staffel menge="1" nettopreis="77,77" bruttopreis="92,55"/>)"));
    case 3:
        return artikel(QStringLiteral(R"(id="104" mwst="0" gefahrgut="T" einzelgewicht="3333")"),
                       QStringLiteral(R"(<staffel menge="1" nettopreis="7,77" bruttopreis="7,77"/>)"));
    default:
        return artikel(QStringLiteral(R"(id="105" mwst="19" paketfaehig="T")"),
                       QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"
                                      R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                      R"(<multiplexerlieferant id="7" name="Teilehandel Nord" nettopreis="9,83"/>)"));
    }
}

// Lines of every kind with quantities that make the amounts round (with
// halves, list amounts of a fraction of a cent among them), and a remark
// behind every seventh.
void fuelleSummenKorb(KordoWarenkorb &korb, int anzahl, int versatz, bool halbe = true)
{
    // versatz shifts both the kind and the whole part of the quantity, so a refilled basket
    // differs from the one before. For i = 3 and versatz 0 the line is kind 3 with 1 + 3 + 0,5 =
    // 4,5 pieces. Quantities stay between 1 and 4,5, below the price tier at 10. The first line
    // shows why halves matter: 1,5 pieces at a list price of 0,45 are 0,675, which is not a whole
    // cent.
    for (int i = 0; i < anzahl; ++i) {
        korb.appendPosition(
            position(summenArtikel(i + versatz), 1.0 + (i + versatz) % 4 + ((halbe && i % 3 == 0) ? 0.5 : 0.0)));
        // The line just appended is the last row, so its index is the count less one. With 42
        // lines this gives six remarks and 48 rows, and line i stands at row i + i / 7.
        if (i % 7 == 6)
            korb.insertTextZeile(korb.getAnzahl() - 1);
    }
}

// Every total the tab shows, and each VAT group's, to the last bit.
QStringList summenBits(const SteuerSummen &summen, const Gewicht &gewicht)
{
    // Seventeen significant digits tell any two different doubles apart. Comparing the doubles
    // with QCOMPARE would accept a tiny relative difference and so hide totals that were added up
    // in another way.
    const auto bits = [](const Preis &preis) { return QString::number(preis.toDouble(), 'g', 17); };
    QStringList texte{bits(summen.getSumme()), bits(summen.getSummeBrutto()), bits(summen.getSummeBrutto(false)),
                      bits(summen.getListenpreis()), bits(summen.getListenpreisBrutto()),
                      bits(summen.getAltteilsteuer()), QString::number(gewicht.getGramm())};
    for (const SteuerSummen::Schluessel &schluessel : summen.getSchluessel()) {
        // Both modes are read whatever the configuration says, so a group that is right in the
        // displayed mode but wrong in the other is still noticed.
        for (const int modus : {int(SteuerSummen::Netto), int(SteuerSummen::Brutto)}) {
            texte << QStringLiteral("%1/%2/%3: %4 %5")
                         .arg(schluessel.steuerSatz)
                         .arg(schluessel.satz.toDouble())
                         .arg(modus)
                         .arg(bits(summen.getNetto(schluessel, modus, true)), bits(summen.getMwst(schluessel, modus, true)));
        }
        // The group's lines as counted, in their order.
        for (const SteuerSummen::Eintrag &eintrag : summen.getEintraege(schluessel)) {
            texte << QStringLiteral("%1/%2: %3 %4 %5 %6 %7")
                         .arg(schluessel.steuerSatz)
                         .arg(schluessel.satz.toDouble())
                         .arg(bits(eintrag.nettoBetrag), bits(eintrag.zeilenBetrag), bits(eintrag.listenBetrag),
                              eintrag.rabattAnteil.toCentString(), eintrag.menge.toString(QStringLiteral(".")));
        }
    }
    return texte;
}

// The totals of a basket built afresh from the same lines.
QStringList frischeSummenBits(const KordoWarenkorb &korb)
{
    // The new basket takes over the discount and the lines in their order; the price rules come
    // from the configuration valid at this moment. The reference therefore follows a changed
    // discount or tax mode without further arguments.
    KordoWarenkorb frisch;
    frisch.setRabatt(korb.getRabatt());
    for (const KordoVerkaufsPositionsWrapper &zeile : korb.getPositionen())
        frisch.appendPosition(zeile);
    const QStringList ganz = summenBits(frisch.getSteuerSummen(), frisch.getGewicht());
    KordoSummenBuch buch;
    const QStringList gebucht = summenBits(buch.getSummen(frisch), buch.getGewicht());
    // Counts the new basket in two ways, by itself and through an unused book. If they disagree,
    // the single string returned cannot equal a result of summenBits(), which has at least seven
    // entries, so the caller's comparison fails and shows the text.
    return ganz == gebucht ? ganz : QStringList{QStringLiteral("a fresh count differs from the basket's own")};
}

} // namespace

// QtTest runs the private slots by name: a slot ending in _data fills the table for the slot
// without that ending, which then runs once for each row. A new test must be declared here to be
// run, and its QFETCH names and types must match the columns added.
class TestKordoWarenkorbSummen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void emptyBasket();
    void goodsValue_data();
    void goodsValue();
    void weightAndKindsOfGoods();
    void weightBeyondTheLargest();
    void checkVersandart_data();
    void checkVersandart();
    void basketCheckUsesItsGoods();
    void versandHindernisse_data();
    void versandHindernisse();
    void orderTotalsWithTheCharge_data();
    void orderTotalsWithTheCharge();
    void pricing_data();
    void pricing();
    void chargesSortByTrimmedNameThenId();
    void chargesOfTheConfiguration();
    void chargesOfADocument();
    void vatTotals_data();
    void vatTotals();
    void totalsAfterChanges_data();
    void totalsAfterChanges();
};

void TestKordoWarenkorbSummen::initTestCase()
{
    initProgramm();
    // Fixes the clock for the whole run, so that nothing that asks for the current time depends on
    // the day of the test. cleanupTestCase() gives the real clock back.
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
}

void TestKordoWarenkorbSummen::init()
{
    // Runs before each test function and each of its data rows. Tests that replace the
    // configuration, such as vatTotals(), rely on this to leave nothing behind for the next one.
    setConfig(QString::fromUtf8(KonfigGebuehren));
}

void TestKordoWarenkorbSummen::cleanupTestCase()
{
    TzClock::reset();
}

void TestKordoWarenkorbSummen::emptyBasket()
{
    const KordoWarenkorb korb;
    // An empty basket has a valid price of zero rather than an invalid one, hence the separate
    // check before the value is compared.
    QVERIFY(korb.getWarenwert(false, false).isValid());
    QCOMPARE(korb.getWarenwert(false, false).toDouble(), 0.0);
    QCOMPARE(korb.getGewicht().getGramm(), 0);
    QVERIFY(!korb.hasGefahrgut());
    QVERIFY(!korb.hasSperrgut());
    QVERIFY(!korb.hasNichtPaketfaehig());
    QVERIFY(korb.checkVersandart(gebuehr(1, QStringLiteral("frei"))).first);
    // A goods value of 0 counts as reaching any minimum.
    WebZustellGebuehr mindest = gebuehr(2, QStringLiteral("mindest"));
    mindest.setMindestwarenwert(Preis(50.0));
    QCOMPARE(korb.checkVersandart(mindest), KordoWarenkorb::VersandPruefung(true, QString()));
    // All three configured charges pass, even the parcel service with its minimum of 20,00, by the
    // same rule for a goods value of 0.
    QCOMPARE(korb.getMoeglicheZustellGebuehren().size(), 3);
    QVERIFY(korb.getSteuerSummen().getSchluessel().isEmpty());
    QCOMPARE(korb.getSteuerSummen().getSummeBrutto().toDouble(), 0.0);
}

void TestKordoWarenkorbSummen::goodsValue_data()
{
    QTest::addColumn<bool>("ohneGefahrgut");
    QTest::addColumn<bool>("ohneSperrgut");
    QTest::addColumn<double>("warenwert");

    // 0,335 twice, each line rounded to 0,34, then 40 dangerous, 25 bulky
    // and 7 of both kinds.
    QTest::newRow("everything") << false << false << 72.68;
    // The line of both kinds drops out with either filter: 72,68 - 40 - 7 = 25,68 here and 72,68 -
    // 25 - 7 = 40,68 in the next row. With both filters it is taken off only once, which leaves
    // the 0,68 of the ordinary lines.
    QTest::newRow("without dangerous goods") << true << false << 25.68;
    QTest::newRow("without bulky goods") << false << true << 40.68;
    QTest::newRow("without both") << true << true << 0.68;
}

void TestKordoWarenkorbSummen::goodsValue()
{
    QFETCH(bool, ohneGefahrgut);
    QFETCH(bool, ohneSperrgut);
    QFETCH(double, warenwert);

    KordoWarenkorb korb;
    korb.addPosition(position(ware(1, QStringLiteral("0,335")), 1.0), QStringLiteral("Text zählt nicht"));
    // Two separate lines at 0,335 are needed to show where rounding happens: line by line they
    // give 0,34 + 0,34 = 0,68, whereas rounding only the sum would give 0,67.
    korb.addPosition(position(ware(2, QStringLiteral("0,335")), 1.0));
    korb.addPosition(position(ware(3, QStringLiteral("20,00"), QStringLiteral(R"(gefahrgut="T")")), 2.0));
    korb.addPosition(position(ware(4, QStringLiteral("12,50"), QStringLiteral(R"(sperrgut="T")")), 2.0));
    korb.addPosition(position(ware(5, QStringLiteral("7,00"), QStringLiteral(R"(gefahrgut="T" sperrgut="T")")), 1.0));
    // A line whose article is missing adds nothing.
    korb.appendPosition(position(PelmoraArtikelWrapper(), 3.0));
    QCOMPARE(korb.getWarenwert(ohneGefahrgut, ohneSperrgut).toDouble(), warenwert);
}

void TestKordoWarenkorbSummen::weightAndKindsOfGoods()
{
    KordoWarenkorb korb;
    korb.addPosition(position(ware(1, QStringLiteral("1"), QStringLiteral(R"(einzelgewicht="500")")), 3.0,
                              Menge::Meter),
                     QStringLiteral("Text"));
    // Three metres weigh 500 g, not 1500 g: for a quantity in metres the unit weight counts once.
    QCOMPARE(korb.getGewicht().getGramm(), 500);
    korb.addPosition(position(ware(2, QStringLiteral("1"), QStringLiteral(R"(einzelgewicht="250")")), -2.0));
    // A negative quantity adds its weight as if it were positive: 2 x 250 g on top of 500 g make
    // 1000 g. Subtracting it would give 0.
    QCOMPARE(korb.getGewicht().getGramm(), 1000);
    QVERIFY(!korb.hasNichtPaketfaehig());
    QVERIFY(!korb.hasGefahrgut());
    QVERIFY(!korb.hasSperrgut());
    // Built with artikel() because ware() would already set paketfaehig="T". This one line
    // switches on two of the three flags and leaves the bulky one alone, which shows that they are
    // independent.
    korb.addPosition(position(artikel(QStringLiteral(R"(id="3" paketfaehig="F" gefahrgut="T")")), 1.0));
    QVERIFY(korb.hasNichtPaketfaehig());
    QVERIFY(korb.hasGefahrgut());
    QVERIFY(!korb.hasSperrgut());
    korb.addPosition(position(ware(4, QStringLiteral("1"), QStringLiteral(R"(sperrgut="T")")), 1.0));
    QVERIFY(korb.hasSperrgut());
}

void TestKordoWarenkorbSummen::weightBeyondTheLargest()
{
    KordoWarenkorb korb;
    korb.addPosition(position(ware(1, QStringLiteral("1"), QStringLiteral(R"(einzelgewicht="520")")), 1.0));
    korb.addPosition(position(ware(2, QStringLiteral("1"), QStringLiteral(R"(einzelgewicht="17500")")), 999999.0));
    // The largest weight, not a sum run over into a negative one.
    QCOMPARE(korb.getGewicht().getGramm(), Gewicht::getMax().getGramm());
}

void TestKordoWarenkorbSummen::checkVersandart_data()
{
    // The first five columns describe the charge, the next five the goods, and meldung is the
    // message expected. An empty message stands for a charge that may be used.
    QTest::addColumn<double>("mindestwarenwert");
    QTest::addColumn<int>("maximalgewicht");
    QTest::addColumn<bool>("paketdienst");
    QTest::addColumn<bool>("gefahrgutErlaubt");
    QTest::addColumn<bool>("sperrgutErlaubt");
    QTest::addColumn<int>("gewicht");
    QTest::addColumn<double>("warenwert");
    QTest::addColumn<bool>("nichtPaketfaehig");
    QTest::addColumn<bool>("gefahrgut");
    QTest::addColumn<bool>("sperrgut");
    QTest::addColumn<QString>("meldung");

    // A minimum of 0 and a maximum weight of 0 mean that there is no limit: 90 kg pass here, and
    // so do goods with all three flags set.
    QTest::newRow("no restriction") << 0.0 << 0 << false << true << true << 90000 << 10.0 << true << true << true
                                    << "";
    QTest::newRow("minimum reached") << 50.0 << 0 << false << true << true << 0 << 50.0 << false << false << false
                                     << "";
    QTest::newRow("minimum missed by a cent") << 50.0 << 0 << false << true << true << 0 << 49.99 << false << false
                                              << false << Mindest.arg(QStringLiteral("50,00 €"));
    // The packing of 500 g, set in the test itself, counts towards the limit. 29500 + 500 = 30000
    // g just pass, and one gram more in the next row fails, so the limit itself is still allowed.
    QTest::newRow("weight with packing at the limit") << 0.0 << 30000 << false << true << true << 29500 << 10.0
                                                      << false << false << false << "";
    QTest::newRow("weight with packing above the limit") << 0.0 << 30000 << false << true << true << 29501 << 10.0
                                                         << false << false << false << Maximal.arg("30 kg");
    // Goods of 400 g would fit under 800 g, but with 500 g of packing they weigh 900 g. The limit
    // appears in grams because it is below one kilogram.
    QTest::newRow("light limit in grams") << 0.0 << 800 << false << true << true << 400 << 10.0 << false << false
                                          << false << Maximal.arg("800 g");
    // What fails here is the flag for goods that are not parcel-capable; the bulky flag is false
    // in this row, so the message is the one about parcels.
    QTest::newRow("bulky parcel") << 0.0 << 0 << true << true << true << 0 << 10.0 << true << false << false << Paket;
    QTest::newRow("parcel-capable goods by parcel") << 0.0 << 0 << true << true << true << 0 << 10.0 << false << false
                                                    << false << "";
    QTest::newRow("dangerous goods") << 0.0 << 0 << false << false << true << 0 << 10.0 << false << true << false
                                     << Gefahr;
    QTest::newRow("bulky goods") << 0.0 << 0 << false << true << false << 0 << 10.0 << false << false << true
                                 << Sperr;
    // Three rules fail at once: the minimum, dangerous goods and bulky goods. Only the message for
    // the minimum is reported.
    QTest::newRow("first failure wins") << 50.0 << 0 << false << false << false << 0 << 10.0 << false << true << true
                                        << Mindest.arg(QStringLiteral("50,00 €"));
}

void TestKordoWarenkorbSummen::checkVersandart()
{
    QFETCH(double, mindestwarenwert);
    QFETCH(int, maximalgewicht);
    QFETCH(bool, paketdienst);
    QFETCH(bool, gefahrgutErlaubt);
    QFETCH(bool, sperrgutErlaubt);
    QFETCH(int, gewicht);
    QFETCH(double, warenwert);
    QFETCH(bool, nichtPaketfaehig);
    QFETCH(bool, gefahrgut);
    QFETCH(bool, sperrgut);
    QFETCH(QString, meldung);

    WebZustellGebuehr zustellGebuehr = gebuehr(1, QStringLiteral("Test"));
    zustellGebuehr.setMindestwarenwert(Preis(mindestwarenwert));
    zustellGebuehr.setMaximalgewicht(Gewicht(maximalgewicht));
    zustellGebuehr.setVerpackungsgewicht(Gewicht(500));
    zustellGebuehr.setPaketfaehig(paketdienst);
    zustellGebuehr.setGefahrgut(gefahrgutErlaubt);
    zustellGebuehr.setSperrgut(sperrgutErlaubt);
    // The leading :: is needed: inside this class the plain name finds the test slot, which takes
    // no arguments, and hides the free function being tested.
    const KordoWarenkorb::VersandPruefung pruefung = ::checkVersandart(
        zustellGebuehr, Gewicht(gewicht), Preis(warenwert), nichtPaketfaehig, gefahrgut, sperrgut);
    // The message is compared first, so that a failure shows which rule answered instead of just
    // true or false.
    QCOMPARE(pruefung.second, meldung);
    QCOMPARE(pruefung.first, meldung.isEmpty());
}

void TestKordoWarenkorbSummen::basketCheckUsesItsGoods()
{
    KordoWarenkorb korb;
    korb.addPosition(position(ware(1, QStringLiteral("49,99")), 1.0));
    // The dangerous article costs nothing, so the basket becomes dangerous while its goods value
    // stays at 49,99, one cent short of the minimum used below.
    korb.addPosition(position(
        ware(2, QStringLiteral("0,00"), QStringLiteral(R"(gefahrgut="T" artikelnummer="GG-2" beschreibung="Bremsflüssigkeit")")),
        1.0));
    WebZustellGebuehr zustellGebuehr = gebuehr(1, QStringLiteral("Test"));
    zustellGebuehr.setGefahrgut(false);
    // The basket's check names the dangerous lines.
    QCOMPARE(korb.checkVersandart(zustellGebuehr),
             KordoWarenkorb::VersandPruefung(false, Gefahr + QStringLiteral(" Gefahrgut ist: GG-2 Bremsflüssigkeit.")));
    // 49,99 of goods: the minimum of 50 comes first.
    zustellGebuehr.setMindestwarenwert(Preis(50.0));
    QCOMPARE(korb.checkVersandart(zustellGebuehr),
             KordoWarenkorb::VersandPruefung(false, Mindest.arg(QStringLiteral("50,00 €"))));
    zustellGebuehr.setGefahrgut(true);
    // With dangerous goods allowed again, one more cent lifts the value to exactly 50,00 and the
    // same charge passes, so both earlier refusals came from the goods and not from the charge
    // alone.
    korb.addPosition(position(ware(3, QStringLiteral("0,01")), 1.0));
    QCOMPARE(korb.checkVersandart(zustellGebuehr), KordoWarenkorb::VersandPruefung(true, QString()));
}

void TestKordoWarenkorbSummen::versandHindernisse_data()
{
    QTest::addColumn<Zeilen>("zeilen");  // article attributes and quantity
    QTest::addColumn<QStringList>("hindernisse");

    const QString ahk = QStringLiteral(R"(artikelnummer="AHK-3100" beschreibung="Anhängerkupplung" einzelgewicht="32500")");
    const QString filter = QStringLiteral(R"(artikelnummer="OC90" beschreibung="Ölfilter" einzelgewicht="380")");
    const QString batterie =
        QStringLiteral(R"(artikelnummer="BT-76" beschreibung="Starterbatterie" einzelgewicht="17500" gefahrgut="T")");
    const QString daempfer = QStringLiteral(R"(artikelnummer="SD-310" beschreibung="Stoßdämpfer" sperrgut="T")");
    const QString gewicht = QStringLiteral("Die Sendung wiegt mit Verpackung %1; am schwersten: %2.");

    // 3 x 380 g and 500 g of packing are 1640 g, well under the 30 kg that the test sets, so there
    // is no obstacle.
    QTest::newRow("light goods") << Zeilen{{filter, 3.0}} << QStringList();
    // The weight against the limit, and the lines that weigh most.
    QTest::newRow("over the limit") << Zeilen{{filter, 2.0}, {ahk, 1.0}}
                                    << QStringList{Maximal.arg(QStringLiteral("30 kg")) + QLatin1Char(' ')
                                                   + gewicht.arg(QStringLiteral("33,76 kg"),
                                                                 QStringLiteral("AHK-3100 Anhängerkupplung (32,5 kg); "
                                                                                "OC90 Ölfilter (760 g)"))};
    // An article on several lines is named once, with the weight of them all.
    const QString starter =
        QStringLiteral(R"(artikelnummer="BT-72" beschreibung="Starterbatterie" einzelgewicht="56180")");
    // 3 x 56180 g are 168540 g for the one article; with 760 g of filters and 500 g of packing the
    // consignment weighs 169800 g, shown as 169,8 kg.
    QTest::newRow("one article on several lines")
        << Zeilen{{starter, 1.0}, {filter, 2.0}, {starter, 1.0}, {starter, 1.0}}
        << QStringList{Maximal.arg(QStringLiteral("30 kg")) + QLatin1Char(' ')
                       + gewicht.arg(QStringLiteral("169,8 kg"),
                                     QStringLiteral("BT-72 Starterbatterie (168,54 kg); OC90 Ölfilter (760 g)"))};
    // A sum that reached the largest weight is too heavy, not light.
    QTest::newRow("beyond the largest weight")
        << Zeilen{{batterie, 21474836.0}}
        << QStringList{Maximal.arg(QStringLiteral("30 kg")) + QLatin1Char(' ')
                           + gewicht.arg(QStringLiteral("mehr als 2.147.483,65 kg"),
                                         QStringLiteral("BT-76 Starterbatterie (mehr als 2.147.483,65 kg)")),
                       Gefahr + QStringLiteral(" Gefahrgut ist: BT-76 Starterbatterie.")};
    // Each article once, and of many the first five.
    Zeilen viele;
    // Seven articles, each on three lines, make 21 lines. Five are named and the remark speaks of
    // 2 more, because articles are counted and not the 16 remaining lines. No weight is given, so
    // dangerous goods are the only obstacle.
    for (int runde = 0; runde < 3; ++runde) {
        for (int i = 1; i <= 7; ++i) {
            viele << qMakePair(QStringLiteral(R"(artikelnummer="BF-%1" beschreibung="Bremsflüssigkeit" gefahrgut="T")")
                                   .arg(i),
                               1.0);
        }
    }
    QTest::newRow("many dangerous lines")
        << viele
        << QStringList{Gefahr
                       + QStringLiteral(" Gefahrgut ist: BF-1 Bremsflüssigkeit; BF-2 Bremsflüssigkeit; BF-3 "
                                        "Bremsflüssigkeit; BF-4 Bremsflüssigkeit; BF-5 Bremsflüssigkeit und 2 weitere.")};
    // 17500 + 380 + 500 g stay below 30 kg, so the weight gives no message. The two obstacles that
    // are left come in a fixed order, dangerous goods before bulky ones.
    QTest::newRow("dangerous and bulky goods")
        << Zeilen{{batterie, 1.0}, {daempfer, 1.0}, {filter, 1.0}}
        << QStringList{Gefahr + QStringLiteral(" Gefahrgut ist: BT-76 Starterbatterie."),
                       Sperr + QStringLiteral(" Sperrgut ist: SD-310 Stoßdämpfer.")};
}

// Every reason why the basket cannot go by a charge, each with what stands
// in the way; the check of a charge is the first of them.
void TestKordoWarenkorbSummen::versandHindernisse()
{
    QFETCH(Zeilen, zeilen);
    QFETCH(QStringList, hindernisse);

    KordoWarenkorb korb;
    int id = 1;
    // Every line gets an id of its own, even where the same article appears again. Naming an
    // article once therefore cannot rest on its id. The returned row is checked so that a refused
    // line does not pass unnoticed as a lighter basket.
    for (const auto &zeile : zeilen)
        QVERIFY(korb.addPosition(position(ware(id++, QStringLiteral("10,00"), zeile.first), zeile.second)) >= 0);
    WebZustellGebuehr paket = gebuehr(3, QStringLiteral("Paketdienst"));
    paket.setMaximalgewicht(Gewicht(30000));
    paket.setVerpackungsgewicht(Gewicht(500));
    paket.setPaketfaehig(true);
    paket.setGefahrgut(false);
    paket.setSperrgut(false);
    QCOMPARE(korb.getVersandHindernisse(paket), hindernisse);
    // The short check must agree with the full list: it passes exactly when the list is empty and
    // otherwise gives its first entry. value(0) yields an empty string for an empty list, where
    // at(0) would not be allowed.
    QCOMPARE(korb.checkVersandart(paket),
             KordoWarenkorb::VersandPruefung(hindernisse.isEmpty(), hindernisse.value(0)));
}

void TestKordoWarenkorbSummen::orderTotalsWithTheCharge_data()
{
    QTest::addColumn<QString>("verhalten");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<double>("zustellPreis");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("brutto");

    // Two batteries of 100,00 at 20 % with a deposit of 15,00 each, a levy
    // of 0,75 each and procurement costs of 3,00 once: 234,50 net.
    QTest::newRow("net, no charge") << QString() << 0.0 << 0.0 << 234.50 << 281.40;
    QTest::newRow("net with a charge of 4,90 at 20 %") << QString() << 0.0 << 4.90 << 239.40 << 287.28;
    // The discount takes the goods (and here the deposit and levy), never the
    // procurement costs or the charge: 231,50 less 10 %, and 7,90.
    QTest::newRow("net with 10 % discount and a charge")
        << R"(pfandteileumweltbeitragrabattierbar="T")" << 10.0 << 4.90 << 216.25 << 259.50;
    // 200,00 less 10 %, and 39,40.
    QTest::newRow("net with 10 % discount, deposit not discountable")
        << QString() << 10.0 << 4.90 << 219.40 << 263.28;
    // Calculating from gross prices must end at the same totals: 277,80 less 10 % are 250,02, and
    // 3,60 + 5,88 make it 259,50.
    QTest::newRow("gross with 10 % discount and a charge")
        << R"(steuerberechnung="brutto" pfandteileumweltbeitragrabattierbar="T")" << 10.0 << 4.90 << 216.25 << 259.50;
}

// What an order of the basket carries: its totals as the basket shows them
// and the delivery charge as a line of its own without discount.
void TestKordoWarenkorbSummen::orderTotalsWithTheCharge()
{
    QFETCH(QString, verhalten);
    QFETCH(double, rabatt);
    QFETCH(double, zustellPreis);
    QFETCH(double, netto);
    QFETCH(double, brutto);

    // Set before the basket is built, so that the rules for this row hold from the first line on.
    setConfig(QStringLiteral("<verhalten %1/>").arg(verhalten));
    KordoWarenkorb korb;
    korb.setRabatt(Prozent(rabatt));
    korb.addPosition(position(artikel(QStringLiteral(R"(id="1" mwst="20" pfand="15,00" umweltbeitrag="0,75" )"
                                                     R"(beschaffungskosten="3,00")"),
                                      QStringLiteral(R"(<staffel menge="1" nettopreis="100,00" bruttopreis="120,00"/>)")),
                              2.0));
    const SteuerSummen summen = korb.getSteuerSummen(Preis(zustellPreis), MehrwertSteuer(Prozent(20.0)));
    // Totals are compared in whole cents, so a binary fraction left over from adding does not
    // matter.
    QCOMPARE(summen.getSumme().toCent(), Preis(netto).toCent());
    QCOMPARE(summen.getSummeBrutto().toCent(), Preis(brutto).toCent());
    // Without a charge they are the basket's own totals.
    if (zustellPreis == 0.0) {
        QCOMPARE(korb.getSteuerSummen().getSumme().toCent(), summen.getSumme().toCent());
        QCOMPARE(korb.getSteuerSummen().getSummeBrutto().toCent(), summen.getSummeBrutto().toCent());
    }
}

void TestKordoWarenkorbSummen::pricing_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("gefaehrlich");
    QTest::addColumn<double>("preis");

    // Charge: free from 100 counted without dangerous goods; 5,90 per
    // consignment with a surcharge of 3,00 for dangerous goods.
    QTest::newRow("free from exactly 100") << "100,00" << "" << 0.0;
    QTest::newRow("a cent short") << "99,99" << "" << 5.9;
    // Only 80,00 count towards free delivery, so the charge applies with its surcharge: 5,90 +
    // 3,00 = 8,90. In the next row 100,00 count, and free delivery drops the surcharge as well.
    QTest::newRow("dangerous goods do not count towards free delivery") << "80,00" << "40,00" << 8.9;
    QTest::newRow("dangerous goods beside enough other goods") << "100,00" << "40,00" << 0.0;
}

void TestKordoWarenkorbSummen::pricing()
{
    QFETCH(QString, normal);
    QFETCH(QString, gefaehrlich);
    QFETCH(double, preis);

    KordoWarenkorb korb;
    korb.addPosition(position(ware(1, normal), 1.0));
    if (!gefaehrlich.isEmpty())
        korb.addPosition(position(ware(2, gefaehrlich, QStringLiteral(R"(gefahrgut="T")")), 1.0));
    WebZustellGebuehr zustellGebuehr = gebuehr(7, QStringLiteral("Spedition"));
    // One tier from weight 0, so it applies to these articles, which have no weight. The last
    // price, 4,00, belongs to goods that no row contains, so it must not show up in a result.
    zustellGebuehr.setStaffel(Gewicht(0), Preis(5.9), Preis(3.0), Preis(4.0));
    zustellGebuehr.setKostenlosAbWarenwert(Preis(100.0));
    zustellGebuehr.setWarenwertOhneGefahrgut(true);
    // The minimum test counts every good: 120 reach a minimum of 110.
    zustellGebuehr.setMindestwarenwert(Preis(gefaehrlich.isEmpty() ? 0.0 : 110.0));
    // A price that no rule here can produce: it shows that pricing puts its own result in the
    // returned charge, and that the charge passed in is left untouched.
    zustellGebuehr.setPreis(Preis(77.0));

    const QList<WebZustellGebuehr> bepreist = korb.berechneZustellGebuehren({zustellGebuehr});
    QCOMPARE(bepreist.size(), 1);
    QVERIFY(bepreist.first().getPreis().isValid());
    QCOMPARE(bepreist.first().getPreis().toDouble(), preis);
    QCOMPARE(bepreist.first().getId(), 7);
    QVERIFY(korb.checkVersandart(zustellGebuehr).first);
    // The charge given stays as it was.
    QCOMPARE(zustellGebuehr.getPreis().toDouble(), 77.0);
}

void TestKordoWarenkorbSummen::chargesSortByTrimmedNameThenId()
{
    const KordoWarenkorb korb;
    // " Paket" and "Paket" count as the same name once trimmed, so the id decides and 1 comes
    // before 2. Sorted untrimmed, the leading space would put charge 2 first of all.
    const QList<WebZustellGebuehr> sortiert = korb.berechneZustellGebuehren(
        {gebuehr(2, QStringLiteral(" Paket")), gebuehr(3, QStringLiteral("Abholung")), gebuehr(1, QStringLiteral("Paket"))});
    QCOMPARE(namenUndPreise(sortiert), (QStringList{"3:0", "1:0", "2:0"}));
}

void TestKordoWarenkorbSummen::chargesOfTheConfiguration()
{
    // 1 kg of goods worth 30,00: all three charges pass; the parcel costs its
    // first tier, the van and the collection their price.
    KordoWarenkorb korb;
    // 2 x 15,00 reach the minimum of 20,00 but not the 150,00 for free delivery. 2 x 500 g and 500
    // g of packing are 1500 g, below the tier at 10 kg, so the parcel costs 4,90.
    korb.addPosition(position(ware(1, QStringLiteral("15,00"), QStringLiteral(R"(einzelgewicht="500")")), 2.0));
    // Sorted by trimmed name: " Bus" after "Abholung".
    QCOMPARE(namenUndPreise(korb.getZustellGebuehren()), (QStringList{"4:0", "5:12", "3:4.9"}));
    QCOMPARE(namenUndPreise(korb.getMoeglicheZustellGebuehren()), (QStringList{"4:0", "5:12", "3:4.9"}));

    // Supplier 12 is offered the parcel service and the collection.
    korb.getPosition(0)->setLieferantId(12);
    const QList<KordoWarenkorb> teile = korb.splitNachLieferant();
    QCOMPARE(teile.size(), 1);
    QCOMPARE(teile.first().getLieferantId(), 12);
    QCOMPARE(namenUndPreise(teile.first().getZustellGebuehren()), (QStringList{"4:0", "3:4.9"}));

    // 29 kg with the packing is too heavy for the parcel; bulky goods go only
    // by parcel or van; dangerous goods not by parcel.
    KordoWarenkorb schwer;
    // 29501 g and 500 g of packing are one gram over the 30 kg.
    schwer.addPosition(position(ware(2, QStringLiteral("200,00"), QStringLiteral(R"(einzelgewicht="29501")")), 1.0));
    // This list is not filtered: the parcel service stays in it although it cannot carry the
    // goods, priced 0 because 200,00 are over its limit for free delivery. Only the list of
    // possible charges leaves it out.
    QCOMPARE(namenUndPreise(schwer.getZustellGebuehren()), (QStringList{"4:0", "5:12", "3:0"}));
    QCOMPARE(namenUndPreise(schwer.getMoeglicheZustellGebuehren()), (QStringList{"4:0", "5:12"}));
    KordoWarenkorb klein;
    klein.addPosition(position(ware(3, QStringLiteral("10,00")), 1.0));
    // Here the value keeps the parcel service out: 10,00 are below its minimum of 20,00.
    QCOMPARE(namenUndPreise(klein.getMoeglicheZustellGebuehren()), (QStringList{"4:0", "5:12"}));
}

void TestKordoWarenkorbSummen::chargesOfADocument()
{
    // A default-constructed document gives empty lists from both functions, even when a charge is
    // passed in to be priced.
    QVERIFY(getMoeglicheZustellGebuehren(PelmoraBelegWrapper()).isEmpty());
    QVERIFY(berechneZustellGebuehren({gebuehr(1, QStringLiteral("x"))}, PelmoraBelegWrapper()).isEmpty());

    // 12 kg (two levels) worth 160 gross; dangerous goods of 30 do not count
    // towards the parcel's free delivery, and the parcel does not take them.
    const QList<PelmoraBelegWrapper> belege = WarenkorbTest::belege(QStringLiteral(
        R"(<beleg typ="auftrag" id="1" endpreis_brutto="160,00">)"
        R"(<position id="1" typ="artikel" menge="2" einzelgewicht="5000" positionspreis_brutto="130,00" paketfaehig="T">)"
        R"(<position id="2" typ="artikel" menge="1" einzelgewicht="2000" paketfaehig="T"/></position>)"
        R"(<position id="3" typ="artikel" menge="1" positionspreis_brutto="30,00" paketfaehig="T" gefahrgut="T"/>)"
        R"(</beleg>)"));
    QCOMPARE(belege.size(), 1);
    const PelmoraBelegWrapper &beleg = belege.first();
    // 2 x 5000 g and the nested position's 1 x 2000 g: a position inside another counts towards
    // the weight too. Packing is not part of this figure.
    QCOMPARE(beleg->getGesamtgewicht().getGramm(), 12000);
    // Configuration order, not sorted; the parcel refuses dangerous goods.
    QCOMPARE(namenUndPreise(getMoeglicheZustellGebuehren(beleg)), (QStringList{"4:0", "5:12"}));

    // Pricing does not filter, so the parcel service is in the result although it was refused
    // above. Its amount comes from the tier at 10 kg, 8,90 + 6,00 = 14,90, and not from the first
    // price of 4,90.
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    // Priced as given: the parcel's 10-kg tier with the dangerous-goods
    // surcharge, because 130 of counted goods stay below 150.
    QCOMPARE(namenUndPreise(berechneZustellGebuehren(config.getZustellGebuehrListe(), beleg)),
             (QStringList{"3:14.9", "4:0", "5:12"}));
}

void TestKordoWarenkorbSummen::vatTotals_data()
{
    QTest::addColumn<QString>("verhalten");
    QTest::addColumn<int>("preisModus");
    QTest::addColumn<double>("nebenkostenAnteil");
    QTest::addColumn<double>("summeNetto");
    QTest::addColumn<double>("summeBrutto");
    QTest::addColumn<double>("listenpreisBrutto");

    // Net: 20 + 10 + 1 + 3 = 34, and 19 % on top gives 40,46, without the old-part tax. The gross
    // list total does contain it: 35 x 1,19 = 41,65 and 0,46 make 42,11. A discount leaves the
    // list totals alone, so 42,11 returns in the next two rows.
    QTest::newRow("net, deposits not discountable")
        << R"(<verhalten steuerberechnung="netto" pfandteileumweltbeitragrabattierbar="F"/>)" << 0 << 0.0 << 34.0
        << 40.46 << 42.11;
    // 10 % off the article line only: 34 - 2 = 32 net.
    QTest::newRow("net with discount, deposits not discountable")
        << R"(<verhalten zusatzrabatt="10" pfandteileumweltbeitragrabattierbar="F"/>)" << 0 << 0.0 << 32.0 << 38.08 << 42.11;
    // 10 % off article, deposit and levy: 34 - 3,10 = 30,90 net.
    QTest::newRow("net with discount, deposits discountable")
        << R"(<verhalten zusatzrabatt="10" pfandteileumweltbeitragrabattierbar="T"/>)" << 0 << 100.0 << 30.9
        << 36.77 << 42.11;
    // Gross list prices are rounded per unit: 0,595 becomes 0,60.
    QTest::newRow("gross") << R"(<verhalten steuerberechnung="brutto"/>)" << 1 << 0.0 << 34.0 << 40.46 << 42.12;
}

void TestKordoWarenkorbSummen::vatTotals()
{
    QFETCH(QString, verhalten);
    QFETCH(int, preisModus);
    QFETCH(double, nebenkostenAnteil);
    QFETCH(double, summeNetto);
    QFETCH(double, summeBrutto);
    QFETCH(double, listenpreisBrutto);
    setConfig(verhalten);

    // Two pieces at 10,00 net (list price 12,00) with a deposit of 5,00, a
    // levy of 0,50, procurement costs of 3,00 and an old part to return.
    KordoWarenkorb korb;
    korb.addPosition(position(artikel(QStringLiteral(R"(id="1" mwst="19" listenpreis="12,00" pfand="5,00" )"
                                                     R"(umweltbeitrag="0,50" beschaffungskosten="3,00" altteiltausch="T")"),
                                      QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)")),
                              2.0),
                     QStringLiteral("Bemerkung"));
    const SteuerSummen summen = korb.getSteuerSummen();
    QCOMPARE(summen.getRabatt().toDouble(), korb.getRabatt().toDouble());
    // Article, deposit, levy and procurement costs share the article's rate and so form a single
    // group. The remark on the line adds no entry to it.
    QCOMPARE(summen.getSchluessel().size(), 1);
    const SteuerSummen::Schluessel schluessel = summen.getSchluessel().first();
    QCOMPARE(schluessel.steuerSatz, int(MehrwertSteuer::Normal));
    QCOMPARE(schluessel.satz.toDouble(), 19.0);

    const QVector<SteuerSummen::Eintrag> eintraege = summen.getEintraege(schluessel);
    QStringList zeilen;
    for (const SteuerSummen::Eintrag &e : eintraege) {
        QCOMPARE(e.preisModus, preisModus);
        QCOMPARE(e.nachkommastellen, 2);
        zeilen << QStringLiteral("%1 %2x net %3 line %4 list %5 share %6/%7")
                      .arg(e.positionsTyp)
                      .arg(e.menge.toString("."))
                      .arg(e.nettoBetrag.toString("."))
                      .arg(e.zeilenBetrag.toString("."))
                      .arg(e.listenBetrag.toString("."))
                      .arg(e.rabattAnteil.toString("."))
                      .arg(e.zweiterAnteil.toString("."));
    }
    const QString anteil = QString::number(nebenkostenAnteil);
    // In order: article, deposit, levy and procurement costs, with net amount, amount at 19 % and
    // list amount. Procurement costs count once instead of per piece, have no list amount and are
    // never discounted; the share of deposit and levy depends on the configuration.
    QCOMPARE(zeilen, (QStringList{
                         "3 2x net 20 line 23.8 list 24 share 100/100",
                         QStringLiteral("6 2x net 10 line 11.9 list 10 share %1/%1").arg(anteil),
                         QStringLiteral("21 2x net 1 line 1.19 list 1 share %1/%1").arg(anteil),
                         "18 1x net 3 line 3.57 list 0 share 0/0",
                     }));
    QCOMPARE(summen.getSumme().toDouble(), summeNetto);
    QCOMPARE(summen.getSummeBrutto().toDouble(), summeBrutto);
    // List prices: 24 + 10 + 1 net, and the old-part tax of 19 % on a tenth of 24.
    QCOMPARE(summen.getListenpreis().toDouble(), 35.0);
    // A tenth of 24,00 is 2,40, and 19 % of that is 0,456, rounded to 0,46.
    QCOMPARE(summen.getAltteilsteuer().toDouble(), 0.46);
    QCOMPARE(summen.getListenpreisBrutto().toDouble(), listenpreisBrutto);
}

void TestKordoWarenkorbSummen::totalsAfterChanges_data()
{
    QTest::addColumn<QString>("aenderung");
    // The numbers mean different things: mostly the row to change, but the number of new lines for
    // "ersetzen", the percentage for "rabatt", 1 for gross or 0 for net for "brutto", and the
    // number before the kind of the new article for "hinzu".
    QTest::addColumn<QList<int>>("zeilen");
    // Set where the change should cost the book exactly one known line, so that the test can check
    // this before the totals are asked for.
    QTest::addColumn<bool>("nurDiese");
    QTest::addColumn<bool>("halbe");
    // Lines added to the totals after each change; -1 all of them.
    QTest::addColumn<int>("gezaehlt");

    // Rows 0, 5 and 24 hold the tiered articles, 3 and 27 the old part.
    // With halves some list amounts are a fraction of a cent: the list
    // total, rounded as it grows, is counted anew over all lines.
    QTest::newRow("quantity changed") << "menge" << QList<int>{0, 3, 17, 27, 40} << true << true << -1;
    QTest::newRow("price tier reached and left") << "staffel" << QList<int>{0, 5, 24, 0} << true << true << -1;
    QTest::newRow("supplier chosen and taken back") << "lieferant" << QList<int>{5, 24, 5} << true << true << -1;
    QTest::newRow("article data renewed") << "artikel" << QList<int>{0, 13, 40} << true << true << -1;
    QTest::newRow("line deleted") << "loeschen" << QList<int>{0, 6, 20, 33, 12} << false << true << -1;
    QTest::newRow("line added") << "hinzu" << QList<int>{0, 1, 2} << false << true << 1;
    QTest::newRow("all lines replaced") << "ersetzen" << QList<int>{30, 3, 41} << false << true << -1;
    // The basket starts with 3 %, so each step really changes the discount. Repeating the current
    // value would not call for a new count.
    QTest::newRow("discount changed") << "rabatt" << QList<int>{10, 3, 0} << false << true << -1;
    QTest::newRow("price display set to gross and back") << "brutto" << QList<int>{1, 0, 1} << false << true << -1;
    // Whole cents: a change gives the totals the line's new share in place
    // of its old, and only an appended line is added.
    QTest::newRow("whole cents, quantity changed")
        << "menge" << QList<int>{0, 3, 17, 27, 40, 0} << true << false << 0;
    QTest::newRow("whole cents, price tier reached and left")
        << "staffel" << QList<int>{0, 5, 24, 0} << true << false << 0;
    QTest::newRow("whole cents, supplier chosen and taken back")
        << "lieferant" << QList<int>{5, 24, 5} << true << false << 0;
    // Line i stands at row i + i / 7 and has kind i % 5, so rows 0, 5, 40 and 22 already hold the
    // article at 19 %. Only its price changes and the VAT group stays the same, which is why
    // nothing is counted anew over the whole basket.
    QTest::newRow("whole cents, article data renewed") << "artikel" << QList<int>{0, 5, 40, 22} << true << false << 0;
    QTest::newRow("whole cents, line deleted")
        << "loeschen" << QList<int>{0, 6, 20, 33, 12, 0, 30} << false << false << 0;
    QTest::newRow("whole cents, line added") << "hinzu" << QList<int>{3, 1, 0} << false << false << 1;
    // Whole cents alone are not enough: when a line moves to another VAT rate, all lines are
    // expected to be counted again.
    QTest::newRow("whole cents, VAT rate of a line changed") << "steuer" << QList<int>{0} << true << false << -1;
    QTest::newRow("whole cents, gross display") << "brutto" << QList<int>{1} << false << false << -1;
}

void TestKordoWarenkorbSummen::totalsAfterChanges()
{
    QFETCH(QString, aenderung);
    QFETCH(QList<int>, zeilen);
    QFETCH(bool, nurDiese);
    QFETCH(bool, halbe);
    QFETCH(int, gezaehlt);
    setConfig(QStringLiteral(R"(<verhalten steuerberechnung="netto" pfandteileumweltbeitragrabattierbar="T"/>)"));

    KordoWarenkorb korb;
    korb.setRabatt(Prozent(3.0));
    fuelleSummenKorb(korb, 42, 0, halbe);
    // As the tab counts: once before the changes, then after each.
    KordoSummenBuch buch;
    QCOMPARE(summenBits(buch.getSummen(korb), buch.getGewicht()), frischeSummenBits(korb));

    for (int schritt = 0; schritt < zeilen.size(); ++schritt) {
        const int row = zeilen.at(schritt);
        const KordoVerkaufsPositionsWrapper zeile = korb.getPosition(row);
        if (aenderung == QLatin1String("menge")) {
            // The two series, 7, 8, 9 and 3, 2, 3, change with every step, so a row visited twice,
            // like row 0 in the whole-cent case, gets a new quantity each time.
            zeile->setMenge(Menge(halbe ? 7.0 + schritt : 3.0 - schritt % 2));
            buch.zeileGeaendert(row);
        } else if (aenderung == QLatin1String("staffel")) {
            // Switches between 12 pieces, above the tier at 10, and 1 piece below it. Row 0
            // appears first and last in the list, so it enters the tier and leaves it again.
            zeile->setMenge(Menge(zeile->getMenge() < Menge(10.0) ? 12.0 : 1.0));
            buch.zeileGeaendert(row);
        } else if (aenderung == QLatin1String("lieferant")) {
            // Works as a switch: the first visit of a row chooses supplier 7, the second takes it
            // back with -1.
            zeile->setLieferantId(zeile->getLieferantId() == 7 ? -1 : 7);
            buch.zeileGeaendert(row);
        } else if (aenderung == QLatin1String("artikel")) {
            // Gives 0,31, 0,32 and so on, one price per step, while id, VAT rate and gross prices
            // stay those of kind 0.
            zeile->setArtikel(summenArtikel(0, QStringLiteral("0,3%1").arg(schritt + 1)));
            // Here the book is told the line itself and not its row number, as in the changes
            // above.
            buch.positionenGeaendert({zeile});
        } else if (aenderung == QLatin1String("steuer")) {
            // Row 0 held an article at 19 %, now one at 7 %.
            zeile->setArtikel(summenArtikel(1));
            buch.positionenGeaendert({zeile});
        } else if (aenderung == QLatin1String("loeschen")) {
            // The line and its remark go; the tab tells which rows held them.
            const QList<KordoVerkaufsPositionsWrapper> vorher = korb.getPositionen();
            korb.removePosition(row);
            QList<int> weg;
            // Walks the old and the new list side by side. Removing leaves the order alone, so an
            // old row whose object is not the next one in the basket must be gone. From A, B,
            // remark, C without B and its remark, A and C match and weg becomes 1, 2. The same
            // objects have to be compared, not equal contents, since articles repeat.
            for (int alt = 0, neu = 0; alt < vorher.size(); ++alt) {
                if (neu < korb.getAnzahl() && korb.getPosition(neu).data() == vorher.at(alt).data())
                    ++neu;
                else
                    weg << alt;
            }
            QVERIFY(!weg.isEmpty());
            // The rows are numbered as before the removal and in ascending order; the basket
            // itself has already closed the gaps.
            buch.entferneZeilen(weg);
        } else if (aenderung == QLatin1String("hinzu")) {
            korb.appendPosition(position(summenArtikel(row + 1), 2.5));
            // A new line is reported like a changed one, by the row it now holds, and must be the
            // only one counted.
            buch.zeileGeaendert(korb.getAnzahl() - 1);
        } else if (aenderung == QLatin1String("ersetzen")) {
            korb.clear();
            fuelleSummenKorb(korb, row, schritt + 1);
            // Nothing of the old lines can be used again, so the book is emptied before the totals
            // are asked for.
            buch.verwerfe();
        } else if (aenderung == QLatin1String("rabatt")) {
            // The book is not told about this change, nor about the new configuration in the next
            // branch. It has to notice both by itself when the totals are asked for, otherwise it
            // would return the old ones.
            korb.setRabatt(Prozent(double(row)));
        } else if (aenderung == QLatin1String("brutto")) {
            setConfig(row ? QStringLiteral(R"(<verhalten steuerberechnung="brutto"/>)")
                          : QStringLiteral(R"(<verhalten steuerberechnung="netto"/>)"));
        } else {
            // Ends the test at an unknown change name, so that a misspelt row cannot pass without
            // changing anything.
            QFAIL(qPrintable(aenderung));
        }
        // A change to lines already counted works out only those lines anew.
        if (nurDiese)
            QCOMPARE(buch.getBekannt(), korb.getAnzahl() - 1);
        QCOMPARE(summenBits(buch.getSummen(korb), buch.getGewicht()), frischeSummenBits(korb));
        QCOMPARE(buch.getBekannt(), korb.getAnzahl());
        // Remark rows count too, so a full count of the first basket is 48 and not 42. The value 0
        // means that the line's new share replaced the old one without any line being added.
        QCOMPARE(buch.getZuletztGezaehlt(), gezaehlt < 0 ? korb.getAnzahl() : gezaehlt);
    }
}

// Supplies main() with an application object that needs no display. The moc output has to be
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestKordoWarenkorbSummen)
#include "tst_kordowarenkorbsummen.moc"
