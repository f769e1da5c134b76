/*
 * Checks a single basket line: its type, prices, VAT kind, quantity rules and shared handles. The
 * cases build an article from a snippet of XML, put it into a line and compare what the line
 * answers; the _data slots supply rows of input and expected values. Messages are compared as
 * whole German sentences, which the constants and helpers at the top spell out. Configuration,
 * clock and the quantities ordered today are reached through global calls, so init() resets the
 * configuration and the quantities before each row, while the clock is set once and reset at the
 * end.
 */
#include "client/basket/kordotagesbestellmengen.h"
#include "client/basket/kordoverkaufsposition.h"
#include "client/basket/kordowarenkorb.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/logmitschnitt.h"
#include "utils/tzclock.h"

#include <QtTest>

using namespace WarenkorbTest;

namespace {

// The texts are compared as complete sentences, so a changed word, quote or full stop in what
// checkMenge() reports has to be changed here as well.
const QString Rueckgaben = QStringLiteral("Für Rückgaben steht der Reiter \"Rückgaben\" zur Verfügung.");
const QString KeineNegativen = QStringLiteral("Es können keine negativen Mengen bestellt werden.");
const QString GanzeStueck = QStringLiteral("Dieser Artikel kann nur in ganzen Stückzahlen bestellt werden.");

// The unit comes in as finished text with number and name, such as "5 Stück" or "1 Meter", because
// the message prints both.
QString vielfaches(const QString &einheit)
{
    return QStringLiteral("Bei diesem Artikel kann nur ein Vielfaches von %1 bestellt werden.").arg(einheit);
}

// As with vielfaches(), the limit is passed as text: "20 Stück" for a maximum of 20 pieces.
QString maximal(const QString &menge)
{
    return QStringLiteral("Bei diesem Artikel kann derzeit maximal eine Menge von %1 bestellt werden.").arg(menge);
}

// An article with two price tiers and one multiplexer supplier (id 7).
PelmoraArtikelWrapper staffelArtikel()
{
    // The tiers carry net and gross prices, but the supplier has just a net price of 9,80, so its
    // gross price must be worked out from the article's 19 % VAT. Quantities below 10 get the
    // first tier, from 10 on the second.
    return artikel(QStringLiteral(R"(id="4711" mwst="19" paketfaehig="T")"),
                   QStringLiteral(R"(<staffel menge="1" nettopreis="10,00" bruttopreis="11,90"/>)"
                                  R"(<staffel menge="10" nettopreis="8,00" bruttopreis="9,52"/>)"
                                  R"(<multiplexerlieferant id="7" name="Teilehandel Nord" nettopreis="9,80"/>)"));
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, feeds a test from the _data
// slot of the same name and calls init() before each data row, not just once per function.
class TestKordoVerkaufsPosition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void textLine();
    void articleLine();
    void lineWithoutArticle();
    void prices_data();
    void prices();
    void lineGrossIsNetPlusVat_data();
    void lineGrossIsNetPlusVat();
    void vatKindFollowsDeliveryCountry_data();
    void vatKindFollowsDeliveryCountry();
    void checkMenge_data();
    void checkMenge();
    void setMengeKeepsRefusedQuantity();
    void sameLine();
    void orderedToday();
};

void TestKordoVerkaufsPosition::initTestCase()
{
    initProgramm();
    // The time set here holds until cleanupTestCase() calls reset(), so the results do not depend
    // on the day the test runs.
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
}

void TestKordoVerkaufsPosition::init()
{
    // A customer configured by one row, or the orders counted by orderedToday(), would otherwise
    // still be there in the next row.
    setConfig(QString());
    KordoTagesBestellmengen::clear();
}

void TestKordoVerkaufsPosition::cleanupTestCase()
{
    TzClock::reset();
}

void TestKordoVerkaufsPosition::textLine()
{
    // The flag chooses between a remark (type 4) and a sales text (type 5); the last argument is
    // the id of the line the text belongs to, with 0 for none.
    const KordoVerkaufsPosition bemerkung(QStringLiteral("Bitte bis Mittag"), false, 17);
    QCOMPARE(bemerkung.getTyp(), 4);
    QCOMPARE(bemerkung.getText(), QStringLiteral("Bitte bis Mittag"));
    QCOMPARE(bemerkung.getBezugsId(), 17);
    QVERIFY(bemerkung.isText());
    QVERIFY(!bemerkung.isVerkaufstext());
    QVERIFY(!bemerkung.isArtikel());
    QVERIFY(!bemerkung.isManuellerArtikel());
    QVERIFY(bemerkung.getArtikel().isNull());
    // A text line answers quantity, prices and VAT with valid zeros rather than invalid values, so
    // a caller can add up lines without asking for their type first.
    QVERIFY(bemerkung.getMenge().isValid());
    QCOMPARE(bemerkung.getMenge().toDouble(), 0.0);
    QCOMPARE(bemerkung.getMenge().getEinheit(), Menge::Stueck);
    QCOMPARE(bemerkung.getLieferantId(), -1);
    QVERIFY(!bemerkung.hasLieferant());
    QVERIFY(bemerkung.getTexte().isEmpty());
    QCOMPARE(bemerkung.getEinzelpreis(true).toDouble(), 0.0);
    QVERIFY(bemerkung.getGesamtpreis(false).isValid());
    QCOMPARE(bemerkung.getGesamtpreis(false).toDouble(), 0.0);
    QCOMPARE(bemerkung.getMwst().toDouble(), 0.0);
    QVERIFY(bemerkung.getMwst().isValid());
    QCOMPARE(bemerkung.getLieferantName(), QString());
    QCOMPARE(bemerkung.getHeuteBestellteMenge().toDouble(), 0.0);
    // A text line refuses every quantity and leaves the caller's text alone.
    QString meldung = QStringLiteral("unverändert");
    QVERIFY(!bemerkung.checkMenge(Menge(1.0), &meldung));
    QCOMPARE(meldung, QStringLiteral("unverändert"));

    const KordoVerkaufsPosition verkaufstext(QStringLiteral("Top-Seller"), true, 0);
    QCOMPARE(verkaufstext.getTyp(), 5);
    QVERIFY(verkaufstext.isText());
    QVERIFY(verkaufstext.isVerkaufstext());
    // Every line draws a new id.
    QVERIFY(verkaufstext.getId() > bemerkung.getId());
}

void TestKordoVerkaufsPosition::articleLine()
{
    const PelmoraArtikelWrapper artikel = einfacherArtikel(4711);
    // One handle exists so far. The counts below are measured against this 1, which shows when a
    // line takes hold of the article and when it lets go.
    QCOMPARE(artikel.getReferenceCounter(), 1);
    {
        // The quantity of construction is not checked: -3 is kept.
        KordoVerkaufsPositionsWrapper position(new KordoVerkaufsPosition(artikel, Menge(-3.0)));
        QCOMPARE(position.className(), QStringLiteral("KordoVerkaufsPositionsWrapper"));
        QCOMPARE(artikel.getReferenceCounter(), 2);
        QCOMPARE(position->getTyp(), 3);
        QVERIFY(position->isArtikel());
        QVERIFY(!position->isText());
        QCOMPARE(position->getBezugsId(), 0);
        QCOMPARE(position->getLieferantId(), -1);
        QCOMPARE(position->getMenge().toDouble(), -3.0);
        QVERIFY(!position->isManuellerArtikel());
        QCOMPARE(position->getArtikel()->getId(), 4711);
        QCOMPARE(position->getMwst().toDouble(), 19.0);

        // A copy of the handle is the same line; the article is shared, not copied.
        const KordoVerkaufsPositionsWrapper kopie = position;
        QCOMPARE(position.getReferenceCounter(), 2);
        QCOMPARE(kopie.data(), position.data());
        QCOMPARE(kopie->getArtikel().data(), artikel.data());

        // Replacing the article releases the old one at once, so its count falls from 2 to 1. The
        // new article has the id 0, which is what makes it one entered by hand.
        position->setArtikel(einfacherArtikel(0));
        QCOMPARE(artikel.getReferenceCounter(), 1);
        QVERIFY(position->isManuellerArtikel());

        // The type of a line is not fixed at construction: setText() turns an article line into a
        // text line, and setArtikel() turns it back to type 3.
        position->setText(QStringLiteral("Hinweis"), KordoVerkaufsPosition::Text);
        QVERIFY(!position->isArtikel());
        position->setArtikel(artikel);
        QCOMPARE(position->getTyp(), 3);
        QVERIFY(position->isArtikel());
        position->setTexte({QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(position->getTexte(), (QStringList{"a", "b"}));
    }
    // The last handle of the line released its article.
    QCOMPARE(artikel.getReferenceCounter(), 1);
}

void TestKordoVerkaufsPosition::lineWithoutArticle()
{
    // An article line whose article handle holds nothing answers like a
    // text line instead of reaching into the missing article.
    KordoVerkaufsPosition position{PelmoraArtikelWrapper(), Menge(2.0)};
    // The type stays 3 although isArtikel() says no. Code that is about to use the article must
    // ask isArtikel(); the type alone does not promise that there is one.
    QCOMPARE(position.getTyp(), 3);
    QVERIFY(!position.isArtikel());
    QVERIFY(!position.isManuellerArtikel());
    // With a supplier chosen, price and name would have to be looked up in the article's supplier
    // list, so this covers that path with no article behind it.
    position.setLieferantId(7);
    QCOMPARE(position.getEinzelpreis(false).toDouble(), 0.0);
    QCOMPARE(position.getGesamtpreis(true).toDouble(), 0.0);
    QCOMPARE(position.getLieferantName(), QString());
    // Without an article there are no rules to test a quantity against, so the change is refused
    // and the 2 from the construction stays.
    QVERIFY(!position.setMenge(Menge(1.0)));
    QCOMPARE(position.getMenge().toDouble(), 2.0);
}

void TestKordoVerkaufsPosition::prices_data()
{
    // The column einzel is the unit price and gesamt the amount of the line, both net or gross as
    // brutto says. An empty name is expected wherever no supplier entry is found.
    QTest::addColumn<int>("lieferant");
    QTest::addColumn<double>("menge");
    QTest::addColumn<bool>("brutto");
    QTest::addColumn<double>("einzel");
    QTest::addColumn<double>("gesamt");
    QTest::addColumn<QString>("lieferantName");

    QTest::newRow("first tier, net") << -1 << 1.0 << false << 10.0 << 10.0 << "";
    // The quantity picks the tier: 12 reaches the one from 10, so 12 × 8,00 = 96,00 and not 12 ×
    // 10,00.
    QTest::newRow("second tier, net") << -1 << 12.0 << false << 8.0 << 96.0 << "";
    // The net 96,00 plus 19 % (18,24) makes 114,24. Here 12 × 9,52 gives the same, so this row
    // does not tell the two ways of reckoning apart.
    QTest::newRow("second tier, gross") << -1 << 12.0 << true << 9.52 << 114.24 << "";
    // Like -1, the id 0 means that no supplier was chosen, so the article's own tier applies: 3 ×
    // 10,00.
    QTest::newRow("supplier 0 is no supplier") << 0 << 3.0 << false << 10.0 << 30.0 << "";
    // The chosen supplier's price replaces the tier price: 3 × 9,80 = 29,40.
    QTest::newRow("supplier, net") << 7 << 3.0 << false << 9.8 << 29.4 << "Teilehandel Nord";
    // The unit price is not rounded (9,80 * 1,19 = 11,662); the line is the
    // net 29,40 plus VAT, in cents.
    QTest::newRow("supplier, gross") << 7 << 3.0 << true << 11.662 << 34.99 << "Teilehandel Nord";
    // The article has no entry for supplier 8. The price becomes 0 and does not fall back to the
    // tier price, although hasLieferant() is still true for the id.
    QTest::newRow("supplier without entry") << 8 << 3.0 << true << 0.0 << 0.0 << "";
}

void TestKordoVerkaufsPosition::prices()
{
    QFETCH(int, lieferant);
    QFETCH(double, menge);
    QFETCH(bool, brutto);
    QFETCH(double, einzel);
    QFETCH(double, gesamt);
    QFETCH(QString, lieferantName);

    KordoVerkaufsPosition position(staffelArtikel(), Menge(menge));
    position.setLieferantId(lieferant);
    QCOMPARE(position.hasLieferant(), lieferant > 0);
    // QCOMPARE compares doubles with a relative tolerance, so an unrounded price like 11,662 can
    // be written as a plain decimal.
    QCOMPARE(position.getEinzelpreis(brutto).toDouble(), einzel);
    QCOMPARE(position.getGesamtpreis(brutto).toDouble(), gesamt);
    QVERIFY(position.getGesamtpreis(brutto).isValid());
    QCOMPARE(position.getLieferantName(), lieferantName);
}

// The line's gross amount is its net amount plus VAT, each in cents, as the
// totals and the server work it out, not the rounded gross unit price times
// the quantity; the totals of a basket of that one line agree with it.
void TestKordoVerkaufsPosition::lineGrossIsNetPlusVat_data()
{
    // Prices are strings because they go into the XML with a decimal comma; the expected amounts
    // are whole cents. First row: 5 × 14,62 = 73,10 net, 20 % of it is 14,62, together 87,72.
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("brutto");
    QTest::addColumn<QString>("mwst");
    QTest::addColumn<double>("menge");
    QTest::addColumn<qint64>("zeileNetto");
    QTest::addColumn<qint64>("zeileBrutto");
    QTest::addColumn<QString>("preiseinheit");

    // 5 × 17,54 would be 87,70.
    QTest::newRow("cabin filter, 5 pieces") << "14,62" << "17,54" << "20" << 5.0 << qint64(7310) << qint64(8772)
                                            << "1";
    // 5 × 114,73 would be 573,65.
    QTest::newRow("battery, 5 pieces") << "95,61" << "114,73" << "20" << 5.0 << qint64(47805) << qint64(57366)
                                       << "1";
    // With one piece both ways meet: 14,62 + 2,92 = 17,54, which is also the gross unit price.
    QTest::newRow("one piece") << "14,62" << "17,54" << "20" << 1.0 << qint64(1462) << qint64(1754) << "1";
    // A net unit price of more than two decimals: 12,50 per 100 pieces.
    QTest::newRow("price per 100") << "12,50" << "14,88" << "19" << 7.0 << qint64(88) << qint64(105) << "100";
}

void TestKordoVerkaufsPosition::lineGrossIsNetPlusVat()
{
    QFETCH(QString, netto);
    QFETCH(QString, brutto);
    QFETCH(QString, mwst);
    QFETCH(double, menge);
    QFETCH(qint64, zeileNetto);
    QFETCH(qint64, zeileBrutto);

    // The price applies to this many pieces. For 12,50 per 100, 7 pieces cost 0,875, rounded to
    // 0,88; 19 % of that is 0,17, together 1,05. Adding VAT to the unrounded net would give 1,04,
    // so the net amount has to be rounded first.
    QFETCH(QString, preiseinheit);
    const PelmoraArtikelWrapper a = artikel(
        QStringLiteral(R"(id="4712" mwst="%1" paketfaehig="T" preiseinheit="%2")").arg(mwst, preiseinheit),
        QStringLiteral(R"(<staffel menge="1" nettopreis="%1" bruttopreis="%2"/>)").arg(netto, brutto));
    const KordoVerkaufsPositionsWrapper position(new KordoVerkaufsPosition(a, Menge(menge)));
    QCOMPARE(position->getGesamtpreis(false).toCent(), zeileNetto);
    QCOMPARE(position->getGesamtpreis(true).toCent(), zeileBrutto);
    // Exactly cents: a sum of lines is the sum of what they show.
    QCOMPARE(position->getGesamtpreis(true).toDouble(), double(zeileBrutto) / 100.0);

    // The empty configuration from init() gives the basket a discount of 0, so its totals must
    // match the line to the cent.
    KordoWarenkorb warenkorb;
    warenkorb.addPosition(position);
    const SteuerSummen summen = warenkorb.getSteuerSummen();
    QCOMPARE(summen.getSumme().toCent(), zeileNetto);
    QCOMPARE(summen.getSummeBrutto().toCent(), zeileBrutto);
    QCOMPARE(warenkorb.getWarenwert(false, false).toCent(), zeileBrutto);
}

void TestKordoVerkaufsPosition::vatKindFollowsDeliveryCountry_data()
{
    QTest::addColumn<QString>("kunde");
    QTest::addColumn<QString>("mwst");
    QTest::addColumn<int>("steuerSatz");

    // Austria comes first and Germany second. The row with 19 % expects an unknown kind, which
    // shows that the first address alone decides and that a rate valid at the second one does not
    // help.
    const QString oesterreich = QStringLiteral(R"(<kunde knr="1"><lieferadresse name="Wien" land="AUT"/>)"
                                               R"(<lieferadresse name="Berlin" land="DEU"/></kunde>)");
    QTest::newRow("no address: standard country, normal") << QString() << "19" << int(MehrwertSteuer::Normal);
    QTest::newRow("no address: standard country, reduced") << QString() << "7" << int(MehrwertSteuer::Ermaessigt);
    QTest::newRow("no address: tax free") << QString() << "0" << int(MehrwertSteuer::Steuerfrei);
    QTest::newRow("first address abroad, its normal rate") << oesterreich << "20" << int(MehrwertSteuer::Normal);
    QTest::newRow("first address abroad, German rate unknown there")
        << oesterreich << "19" << int(MehrwertSteuer::Unbekannt);
}

void TestKordoVerkaufsPosition::vatKindFollowsDeliveryCountry()
{
    QFETCH(QString, kunde);
    QFETCH(QString, mwst);
    QFETCH(int, steuerSatz);
    // The configuration replaces the empty one from init() before the line is built and asked;
    // without a customer the standard country applies.
    setConfig(kunde);
    const KordoVerkaufsPosition position(artikel(QStringLiteral(R"(id="1" mwst="%1")").arg(mwst)), Menge(1.0));
    QCOMPARE(position.getSteuerSatz(), steuerSatz);
    // A text line has the rate 0 %, tax free at home.
    setConfig(QString());
    QCOMPARE(KordoVerkaufsPosition(QStringLiteral("t"), false, 0).getSteuerSatz(), int(MehrwertSteuer::Steuerfrei));
}

void TestKordoVerkaufsPosition::checkMenge_data()
{
    // Units travel as int and are cast back to Menge::Einheit in the test. The rows also fix the
    // order of the rules, since a quantity that breaks two of them reports the one tested first.
    QTest::addColumn<double>("verkaufseinheit");
    QTest::addColumn<int>("verkaufsEinheitArt");
    QTest::addColumn<double>("maximal");
    QTest::addColumn<double>("menge");
    QTest::addColumn<int>("mengenEinheit");
    QTest::addColumn<bool>("rueckgaben");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("meldung");

    const int stueck = Menge::Stueck;
    const int meter = Menge::Meter;
    // The empty message matters on success too: the test passes in "alt", and checkMenge() has to
    // clear it.
    QTest::newRow("zero passes") << 1.0 << stueck << 0.0 << 0.0 << stueck << false << true << "";
    // Allowing returns does not make a negative quantity orderable. It changes just the message,
    // which then points to the tab for returns.
    QTest::newRow("negative, returns allowed") << 1.0 << stueck << 0.0 << -1.0 << stueck << true << false
                                               << Rueckgaben;
    QTest::newRow("negative, no returns") << 1.0 << stueck << 0.0 << -1.0 << stueck << false << false
                                          << KeineNegativen;
    QTest::newRow("a cent below zero is negative") << 1.0 << stueck << 0.0 << -0.01 << stueck << false << false
                                                   << KeineNegativen;
    QTest::newRow("multiple of the sales unit") << 5.0 << stueck << 0.0 << 10.0 << stueck << false << true << "";
    // 12 lies between the multiples 10 and 15, and the message names the sales unit.
    QTest::newRow("not a multiple") << 5.0 << stueck << 0.0 << 12.0 << stueck << false << false
                                    << vielfaches(QStringLiteral("5 Stück"));
    QTest::newRow("at the maximum") << 1.0 << stueck << 20.0 << 20.0 << stueck << false << true << "";
    QTest::newRow("above the maximum") << 1.0 << stueck << 20.0 << 25.0 << stueck << false << false
                                       << maximal(QStringLiteral("20 Stück"));
    QTest::newRow("maximum 0 is no limit") << 1.0 << stueck << 0.0 << 5000.0 << stueck << false << true << "";
    // 25 breaks both rules: it is no multiple of 10 and exceeds 20. The message about the multiple
    // wins.
    QTest::newRow("multiple is tested before the maximum") << 10.0 << stueck << 20.0 << 25.0 << stueck << false
                                                           << false << vielfaches(QStringLiteral("10 Stück"));
    // 1,5 is three times the sales unit of 0,5, so the multiple rule would accept it; pieces must
    // be whole as well.
    QTest::newRow("half pieces") << 0.5 << stueck << 0.0 << 1.5 << stueck << false << false << GanzeStueck;
    // The same numbers pass in metres, since the whole-number rule applies to pieces.
    QTest::newRow("half metres") << 0.5 << meter << 0.0 << 1.5 << meter << false << true << "";
    QTest::newRow("metres by the metre") << 1.0 << meter << 0.0 << 1.5 << meter << false << false
                                         << vielfaches(QStringLiteral("1 Meter"));
}

void TestKordoVerkaufsPosition::checkMenge()
{
    QFETCH(double, verkaufseinheit);
    QFETCH(int, verkaufsEinheitArt);
    QFETCH(double, maximal);
    QFETCH(double, menge);
    QFETCH(int, mengenEinheit);
    QFETCH(bool, rueckgaben);
    QFETCH(bool, ok);
    QFETCH(QString, meldung);

    setConfig(QStringLiteral(R"(<verhalten artikelrueckgaben="%1"/>)").arg(rueckgaben ? "T" : "F"));
    // The attribute is written with a decimal comma like the other numbers in the XML, hence the
    // replacement of the point that QString::number() produces.
    PelmoraArtikelWrapper art = artikel(
        QStringLiteral(R"(id="5" maximalverkaufsmenge="%1")").arg(QString::number(maximal).replace('.', ',')));
    // The sales unit is set on the object as a Menge, so that it carries its kind of unit along
    // with the number.
    art->setVerkaufseinheit(Menge(verkaufseinheit, Menge::Einheit(verkaufsEinheitArt)));
    const KordoVerkaufsPosition position(art, Menge(1.0));

    QString text = QStringLiteral("alt");
    QCOMPARE(position.checkMenge(Menge(menge, Menge::Einheit(mengenEinheit)), &text), ok);
    QCOMPARE(text, meldung);
    // Without a message pointer the answer is the same.
    QCOMPARE(position.checkMenge(Menge(menge, Menge::Einheit(mengenEinheit)), nullptr), ok);
}

void TestKordoVerkaufsPosition::setMengeKeepsRefusedQuantity()
{
    const PelmoraArtikelWrapper art = artikel(QStringLiteral(R"(id="5" verkaufseinheit="5" maximalverkaufsmenge="20")"));
    KordoVerkaufsPosition position(art, Menge(5.0));
    // 12 is no multiple of 5 and 25 is above 20, so both are refused for different reasons and the
    // 5 stays. 15 meets both rules and is taken.
    QVERIFY(!position.setMenge(Menge(12.0)));
    QCOMPARE(position.getMenge().toDouble(), 5.0);
    QVERIFY(!position.setMenge(Menge(25.0)));
    QCOMPARE(position.getMenge().toDouble(), 5.0);
    QVERIFY(position.setMenge(Menge(15.0)));
    QCOMPARE(position.getMenge().toDouble(), 15.0);
}

void TestKordoVerkaufsPosition::sameLine()
{
    const KordoVerkaufsPositionsWrapper leer;
    const KordoVerkaufsPositionsWrapper auchLeer;
    const KordoVerkaufsPositionsWrapper eins = position(einfacherArtikel(1), 1.0);
    const KordoVerkaufsPositionsWrapper zwei = position(einfacherArtikel(1), 1.0);
    const KordoVerkaufsPositionsWrapper einsKopie = eins;
    // isSame() asks whether two handles mean the same line. Two empty handles count as the same,
    // while an empty and a filled one differ in either order.
    QVERIFY(isSame(leer, auchLeer));
    QVERIFY(!isSame(leer, eins));
    QVERIFY(!isSame(eins, leer));
    QVERIFY(isSame(eins, einsKopie));
    // Two lines of the same article are still two lines.
    QVERIFY(!isSame(eins, zwei));
}

void TestKordoVerkaufsPosition::orderedToday()
{
    // The order lines cover what must be left out next to what counts: a line nested in another, a
    // text line that carries an article id, and an article with the id 0. The quantity 1,5 uses
    // the decimal comma.
    const QList<PelmoraBelegWrapper> heute = belege(QStringLiteral(
        R"(<beleg typ="auftrag" id="1"><position id="11" typ="artikel" artikelid="55" menge="2">)"
        R"(<position id="12" typ="artikel" artikelid="55" menge="7"/></position>)"
        R"(<position id="13" typ="text" artikelid="55" menge="9"/>)"
        R"(<position id="14" typ="artikel" artikelid="0" menge="3"/></beleg>)"
        R"(<beleg typ="auftrag" id="2"><position id="21" typ="artikel" artikelid="55" menge="2"/>)"
        R"(<position id="22" typ="artikel" artikelid="66" menge="1,5"/></beleg>)"));
    QCOMPARE(heute.size(), 2);
    for (const PelmoraBelegWrapper &beleg : heute)
        KordoTagesBestellmengen::addBeleg(beleg);
    // An empty handle must pass without effect on the sums below.
    KordoTagesBestellmengen::addBeleg(PelmoraBelegWrapper());

    // Only top-level article lines count: 2 + 2, not the nested 7 or the text's 9.
    QCOMPARE(KordoTagesBestellmengen::getMenge(55).toDouble(), 4.0);
    QCOMPARE(KordoTagesBestellmengen::getMenge(66).toDouble(), 1.5);
    // Three pieces were ordered with the id 0, but articles entered by hand share that id, so a
    // sum for it would mix unrelated articles.
    QCOMPARE(KordoTagesBestellmengen::getMenge(0).toDouble(), 0.0);
    QCOMPARE(KordoTagesBestellmengen::getMenge(77).toDouble(), 0.0);
    QCOMPARE(KordoTagesBestellmengen::getMenge(77).getEinheit(), Menge::Stueck);
    // Just the articles 55 and 66 have entries: asking for 77 above returned zero pieces without
    // creating one.
    QCOMPARE(KordoTagesBestellmengen::instance().size(), 2);

    // The line looks the sum up when asked and keeps no copy, which is why the same line answers 4
    // here and 0 after clear().
    const KordoVerkaufsPosition zeile(einfacherArtikel(55), Menge(1.0));
    QCOMPARE(zeile.getHeuteBestellteMenge().toDouble(), 4.0);

    KordoTagesBestellmengen::clear();
    QCOMPARE(zeile.getHeuteBestellteMenge().toDouble(), 0.0);
}

// The macro supplies a main() without a GUI. The moc file is included because the Q_OBJECT class
// is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestKordoVerkaufsPosition)
#include "tst_kordoverkaufsposition.moc"
