/*
 * Checks how an article with tier prices, units, texts, vehicles and stock behaves, and how a
 * storage place is written to and read from XML. Articles come either from a small XML element,
 * which exercises parsing, or from setters, which exercise the recalculation that one change
 * triggers in stored prices. The results are then read back through getters, many of which take a
 * mode argument that picks between per-piece and per-unit prices or between raw and display text.
 * Locale and clock are set once for the whole run, while each test builds its own articles, so the
 * tests do not pass data on to each other.
 */
#include "protocol/model/pelmoraartikel.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"

#include <QtTest>

namespace {

// An article read from an element of the given attributes and children.
PelmoraArtikel artikelAus(const QString &attribute, const QString &kinder = QString())
{
    // Both strings go in through one arg() call, so a "%1" inside the attributes would not be
    // replaced again. The parse result is not checked: malformed attributes or children give a
    // null element, and the test would then fail on the article's values rather than here.
    QDomDocument doc;
    doc.setContent(QStringLiteral("<artikel %1>%2</artikel>").arg(attribute, kinder));
    return PelmoraArtikel(doc.documentElement());
}

// Puts all tiers into one string such as "1:10.00000/11.90000 5:9.00000/10.71000", quantity first,
// then net and gross. A single comparison thus covers number, order and prices of the tiers, and
// five decimals make a price visible that was not rounded to cents.
QString staffeln(const PelmoraArtikel &artikel)
{
    QStringList texte;
    for (const PelmoraArtikel::Staffel &staffel : artikel.getStaffeln()) {
        texte.append(QStringLiteral("%1:%2/%3").arg(staffel.menge.toString(QStringLiteral(".")),
                                                    staffel.netto.toString(QStringLiteral("."), 5),
                                                    staffel.brutto.toString(QStringLiteral("."), 5)));
    }
    return texte.join(QLatin1Char(' '));
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order of declaration. A
// slot ending in _data runs before the slot of the same name and supplies its rows; the test is
// then called once per row. A new test must be declared here or it is not run.
class TestPelmoraArtikel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void konstruiert();
    void staffelPreis_data();
    void staffelPreis();
    void staffelNachkommastellen_data();
    void staffelNachkommastellen();
    void addStaffelErsetztUndSortiert();
    void setPreiseinheit();
    void preiseinheitNull();
    void verkaufseinheit();
    void staffelMengen_data();
    void staffelMengen();
    void altteilsteuer_data();
    void altteilsteuer();
    void texte();
    void fahrzeuge();
    void needsOnlineCheck_data();
    void needsOnlineCheck();
    void andereFilialenBestand();
    void kopienTeilenDenLagerSatz();
    void grundpreis();
    void lagerOrt();
};

void TestPelmoraArtikel::initTestCase()
{
    // Qt's default locale is put on C, so that the tests do not depend on the machine's settings,
    // while Tz is handed de_DE. The data below uses decimal commas, as in "9,52" on reading and
    // "5,5" on writing.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    // The clock is set through a static call and stays fixed for all tests until cleanupTestCase()
    // resets it, so nothing that asks it for the time can vary between runs.
    TzClock::setJetzt(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

void TestPelmoraArtikel::cleanupTestCase()
{
    TzClock::reset();
}

void TestPelmoraArtikel::konstruiert()
{
    const PelmoraArtikel artikel;
    QVERIFY(!artikel.hasId());
    QCOMPARE(artikel.getVerkaufseinheit().toDouble(), 1.0);
    // A new article has a price unit of 0, not 1, although its sales unit is 1. Code that divides
    // by the price unit has to allow for this; setPreiseinheit() and preiseinheitNull() below
    // cover the consequences.
    QCOMPARE(artikel.getPreiseinheit().toDouble(), 0.0);
    QCOMPARE(artikel.getGarantiejahre(), 2);
    QVERIFY(artikel.isPaketfaehig());
    QVERIFY(!artikel.isEndverbraucher());
    QVERIFY(!artikel.isKalkuliert());
    // The stock record exists from construction on, with no branches in it, so the other tests can
    // dereference it without a check.
    QVERIFY(artikel.getLagerInfo().isNotNull());
    QCOMPARE(artikel.getLagerInfo()->getFilialAnzahl(true), 0);
    // With no tiers at all the answer is a valid price of 0, not an invalid one. A caller cannot
    // use isValid() to find out whether tiers exist.
    QVERIFY(artikel.getStaffelPreis(false, Menge(1.0), 0).isValid());
    QCOMPARE(artikel.getStaffelPreis(false, Menge(1.0), 0).toDouble(), 0.0);

    PelmoraArtikelWrapper wrapper(new PelmoraArtikel);
    QCOMPARE(wrapper.className(), QStringLiteral("PelmoraArtikelWrapper"));
}

void TestPelmoraArtikel::staffelPreis_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<bool>("brutto");
    QTest::addColumn<double>("preis");
    // The tier with the largest quantity not above the requested one applies: 7 lies between 5 and
    // 10 and gets the price of 5. A quantity below the first tier still gets the first tier's
    // price, so 0.5 costs 10.
    QTest::newRow("exactly a tier") << 5.0 << false << 9.0;
    QTest::newRow("between tiers") << 7.0 << false << 9.0;
    QTest::newRow("above the last") << 12.0 << false << 8.0;
    QTest::newRow("below the first") << 0.5 << false << 10.0;
    QTest::newRow("first tier") << 1.0 << false << 10.0;
    QTest::newRow("gross") << 10.0 << true << 9.52;
    // Quantities are compared after rounding to two decimals. 4.994 becomes 4.99 and stays below
    // the tier of 5, while 4.996 becomes 5.00 and reaches it.
    QTest::newRow("just below a tier on cents") << 4.994 << false << 10.0;
    QTest::newRow("a tier on cents") << 4.996 << false << 9.0;
}

void TestPelmoraArtikel::staffelPreis()
{
    QFETCH(double, menge);
    QFETCH(bool, brutto);
    QFETCH(double, preis);

    // The tiers are given in the order 10, 1, 5 on purpose: the lookup has to work whatever order
    // the XML has.
    const PelmoraArtikel artikel =
        artikelAus(QStringLiteral("preiseinheit=\"1\""),
                   QStringLiteral("<staffel menge=\"10\" nettopreis=\"8\" bruttopreis=\"9,52\"/>"
                                  "<staffel menge=\"1\" nettopreis=\"10\" bruttopreis=\"11,9\"/>"
                                  "<staffel menge=\"5\" nettopreis=\"9\" bruttopreis=\"10,71\"/>"));
    // The last argument picks the price per piece (0) or per price unit (1). With a price unit of
    // 1 both must be equal.
    QCOMPARE(artikel.getStaffelPreis(brutto, Menge(menge), 0).toDouble(), preis);
    QCOMPARE(artikel.getStaffelPreis(brutto, Menge(menge), 1).toDouble(), preis);
}

// The larger the price unit, the more decimals a tier price keeps: two, plus one for each power of
// ten. At a unit of 10, 1.23456 is stored as 1.235, and at 1000, 12.345678 is stored as 12.34568.
// The price per piece is the stored, already rounded price divided by the unit, so 1.235 gives
// 0.1235.
void TestPelmoraArtikel::staffelNachkommastellen_data()
{
    QTest::addColumn<double>("preiseinheit");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("gespeichert");
    QTest::addColumn<double>("proStueck");
    QTest::newRow("one piece") << 1.0 << 1.23456 << 1.23 << 1.23;
    QTest::newRow("ten pieces") << 10.0 << 1.23456 << 1.235 << 0.1235;
    QTest::newRow("hundred pieces") << 100.0 << 12.34567 << 12.3457 << 0.123457;
    QTest::newRow("thousand pieces") << 1000.0 << 12.345678 << 12.34568 << 0.01234568;
    // Units below one piece keep two decimals rather than fewer.
    QTest::newRow("a hundredth") << 0.01 << 1.23456 << 1.23 << 123.0;
}

void TestPelmoraArtikel::staffelNachkommastellen()
{
    QFETCH(double, preiseinheit);
    QFETCH(double, netto);
    QFETCH(double, gespeichert);
    QFETCH(double, proStueck);

    PelmoraArtikel artikel;
    // The unit passed with the tier becomes the article's price unit, and it also determines the
    // rounding of the two prices.
    artikel.addStaffel(Preis(netto), Preis(netto), Menge(1.0), Menge(preiseinheit), false);
    QCOMPARE(artikel.getPreiseinheit().toDouble(), preiseinheit);
    QCOMPARE(artikel.getStaffelPreis(false, Menge(1.0), 1).toDouble(), gespeichert);
    // The price per piece comes from a division and may not match the literal bit for bit, hence
    // the small tolerance.
    QVERIFY(qAbs(artikel.getStaffelPreis(false, Menge(1.0), 0).toDouble() - proStueck) < 1e-9);
    // Adding a tier is enough to mark the article as calculated; a newly constructed one is not.
    QVERIFY(artikel.isKalkuliert());
}

void TestPelmoraArtikel::addStaffelErsetztUndSortiert()
{
    PelmoraArtikel artikel;
    const Menge eins = Menge::getEins();
    artikel.addStaffel(Preis(8.0), Preis(9.52), Menge(10.0), eins, false);
    artikel.addStaffel(Preis(10.0), Preis(11.9), Menge(1.0), eins, false);
    artikel.addStaffel(Preis(9.5), Preis(11.31), Menge(5.0), eins, false);
    // 5.001 equals 5 on cents, so this call replaces the tier added just before instead of
    // creating a fourth one. Its prices 9.00 and 10.71 take the place of 9.50 and 11.31.
    artikel.addStaffel(Preis(9.0), Preis(10.71), Menge(5.001), eins, false);
    QCOMPARE(staffeln(artikel), QStringLiteral("1:10.00000/11.90000 5:9.00000/10.71000 10:8.00000/9.52000"));
}

void TestPelmoraArtikel::setPreiseinheit()
{
    PelmoraArtikel artikel;
    artikel.addStaffel(Preis(5.0), Preis(5.95), Menge(1.0), Menge::getEins(), false);
    artikel.setListenpreis(Preis(10.0));
    // Going from a unit of 1 to 10 multiplies list price and tier prices by ten, so that the price
    // per piece stays the same: 10 becomes 100 and 5.95 becomes 59.50. The tier's quantity is not
    // scaled and remains 1.
    artikel.setPreiseinheit(Menge(10.0));
    QCOMPARE(artikel.getListenpreis(1).toDouble(), 100.0);
    QCOMPARE(artikel.getListenpreis(0).toDouble(), 10.0);
    QCOMPARE(staffeln(artikel), QStringLiteral("1:50.00000/59.50000"));

    // The same unit on cents changes nothing.
    artikel.setPreiseinheit(Menge(10.001));
    QCOMPARE(artikel.getListenpreis(1).toDouble(), 100.0);

    // From a unit of 0 the prices are taken as they are.
    PelmoraArtikel ohne;
    ohne.setListenpreis(Preis(10.0));
    ohne.setPreiseinheit(Menge(10.0));
    // The 10 now stands for ten pieces, so the price per piece drops to 10 / 10 = 1. This differs
    // from the change between two positive units above, which keeps the price per piece.
    QCOMPARE(ohne.getListenpreis(1).toDouble(), 10.0);
    QCOMPARE(ohne.getListenpreis(0).toDouble(), 1.0);
}

// A price unit of 0 counts as one piece: no division by zero, no logarithm of
// zero, and prices per piece stay finite.
void TestPelmoraArtikel::verkaufseinheit()
{
    PelmoraArtikel artikel;
    artikel.setVerkaufseinheit(Menge(0.5, Menge::Meter));
    QCOMPARE(artikel.getVerkaufseinheit().toDouble(), 0.5);
    QCOMPARE(artikel.getVerkaufseinheit().getEinheit(), Menge::Meter);
    // A unit that is not positive sells by the piece.
    artikel.setVerkaufseinheit(Menge(0.0, Menge::Meter));
    QCOMPARE(artikel.getVerkaufseinheit().toDouble(), 1.0);
    // The measure is dropped together with the number: 0 metres turns into 1 piece, not 1 metre.
    QCOMPARE(artikel.getVerkaufseinheit().getEinheit(), Menge::Stueck);
}

void TestPelmoraArtikel::preiseinheitNull()
{
    PelmoraArtikel artikel;
    artikel.setListenpreis(Preis(12.0));
    artikel.setAltteiltausch(true);
    artikel.setMwst(MehrwertSteuer(19.0));
    QVERIFY(artikel.getListenpreis(0).isValid());
    QCOMPARE(artikel.getListenpreis(0).toDouble(), 12.0);
    // A tenth of the list price per piece is taxed: 12.00 * 10% * 19% = 0.228, rounded to 0.23.
    // The price unit is still 0 here and is treated as 1.
    QCOMPARE(artikel.getAltteilsteuer().toDouble(), 0.23);

    artikel.addStaffel(Preis(1.23456), Preis(1.46913), Menge(1.0), Menge(0.0), false);
    // The 0 is kept as the stored unit and replaced by one just for calculating. The prices are
    // therefore rounded to two decimals, 1.23456 to 1.23 and 1.46913 to 1.47.
    QCOMPARE(artikel.getPreiseinheit().toDouble(), 0.0);
    QCOMPARE(artikel.getStaffelPreis(false, Menge(1.0), 0).toDouble(), 1.23);
    QCOMPARE(artikel.getStaffelPreis(true, Menge(1.0), 1).toDouble(), 1.47);

    // Setting the unit to 0 keeps the prices per piece.
    PelmoraArtikel zehn;
    zehn.addStaffel(Preis(50.0), Preis(59.5), Menge(1.0), Menge(10.0), false);
    zehn.setPreiseinheit(Menge(0.0));
    // Changing from 10 to 0 divides by ten as a change to 1 would: 50 for ten pieces becomes 5 for
    // one.
    QCOMPARE(zehn.getStaffelPreis(false, Menge(1.0), 0).toDouble(), 5.0);

    const PelmoraArtikel gelesen =
        artikelAus(QStringLiteral("preiseinheit=\"0\" listenpreis=\"7,50\""),
                   QStringLiteral("<staffel menge=\"1\" nettopreis=\"7,5\" bruttopreis=\"8,93\"/>"));
    QCOMPARE(gelesen.getPreiseinheit().toDouble(), 0.0);
    QCOMPARE(gelesen.getListenpreis(0).toDouble(), 7.5);
    QCOMPARE(gelesen.getStaffelPreis(true, Menge(3.0), 0).toDouble(), 8.93);
}

// Mode 0 gives the article's own tiers, mode 1 the steps of the suppliers, mode 2 both together;
// another mode gives an empty list. The expected lists are in ascending order, and the 5 that
// occurs in both sources appears once in mode 2.
void TestPelmoraArtikel::staffelMengen_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QList<double>>("mengen");
    QTest::newRow("tiers") << 0 << QList<double>{1, 5};
    QTest::newRow("supplier steps") << 1 << QList<double>{2, 5, 20};
    QTest::newRow("both") << 2 << QList<double>{1, 2, 5, 20};
    QTest::newRow("other mode") << 3 << QList<double>{};
}

void TestPelmoraArtikel::staffelMengen()
{
    QFETCH(int, modus);
    QFETCH(QList<double>, mengen);

    PelmoraArtikel artikel = artikelAus(QStringLiteral("preiseinheit=\"1\""),
                                        QStringLiteral("<staffel menge=\"5\" nettopreis=\"1\" bruttopreis=\"1\"/>"
                                                       "<staffel menge=\"1\" nettopreis=\"2\" bruttopreis=\"2\"/>"));
    // The steps of two suppliers are merged into one list: 5 and 20 from the one, 2 from the
    // other. The suppliers are added with the higher id and larger steps first, so the sorted
    // result does not come from the order of the calls. The step in metres is listed like the
    // others.
    artikel.getLagerInfo()->setMultiplexerLieferant(4, QString(), QString(), Preis(1.0), {Menge(5.0), Menge(20.0)});
    artikel.getLagerInfo()->setMultiplexerLieferant(2, QString(), QString(), Preis(1.0), {Menge(2.0, Menge::Meter)});

    QList<double> werte;
    for (const Menge &menge : artikel.getStaffelMengen(modus))
        werte.append(menge.toDouble());
    QCOMPARE(werte, mengen);
}

// The tax is the VAT on a tenth of the list price per piece, rounded to cents. 100 gives 10 * 19%
// = 1.90; 1000 for ten pieces is the same 100 per piece and gives 1.90 too; 12.34 gives 0.234 and
// thus 0.23.
void TestPelmoraArtikel::altteilsteuer_data()
{
    QTest::addColumn<bool>("altteiltausch");
    QTest::addColumn<double>("listenpreis");
    QTest::addColumn<double>("preiseinheit");
    QTest::addColumn<double>("steuer");
    QTest::newRow("one piece") << true << 100.0 << 1.0 << 1.9;
    QTest::newRow("per ten") << true << 1000.0 << 10.0 << 1.9;
    QTest::newRow("rounded") << true << 12.34 << 1.0 << 0.23;
    QTest::newRow("no old part") << false << 100.0 << 1.0 << 0.0;
}

void TestPelmoraArtikel::altteilsteuer()
{
    QFETCH(bool, altteiltausch);
    QFETCH(double, listenpreis);
    QFETCH(double, preiseinheit);
    QFETCH(double, steuer);

    PelmoraArtikel artikel;
    artikel.setPreiseinheit(Menge(preiseinheit));
    artikel.setListenpreis(Preis(listenpreis));
    artikel.setMwst(MehrwertSteuer(19.0));
    artikel.setAltteiltausch(altteiltausch);
    QCOMPARE(artikel.isAltteiltausch(), altteiltausch);
    // Without an old part the tax is a valid 0, not an invalid price.
    QVERIFY(artikel.getAltteilsteuer().isValid());
    QCOMPARE(artikel.getAltteilsteuer().toDouble(), steuer);
}

void TestPelmoraArtikel::texte()
{
    // The attributes hold the edge cases of reading: surplus spaces, a number made of blanks, a
    // sales unit of 0 and a maximum quantity that rounds to 0.00. The XML parser itself resolves
    // one level of escaping in the note, so the article receives "<br>" and "&amp;".
    PelmoraArtikel artikel = artikelAus(
        QStringLiteral("artikelnummer=\" OC   90 \" herstellernummer=\"  \" verkaufseinheit=\"0\""
                       " hinweis=\" Achtung&lt;br&gt;Ring &amp;amp; Dichtung \" maximalverkaufsmenge=\"0,004\""));
    QCOMPARE(artikel.getArtikelnummer(), QStringLiteral("OC 90"));
    QCOMPARE(artikel.getHerstellernummer(false), QString());
    // A manufacturer number of blanks is read as empty. With true, the getter falls back on the
    // article number instead.
    QCOMPARE(artikel.getHerstellernummer(true), QStringLiteral("OC 90"));
    QCOMPARE(artikel.getVerkaufseinheit().toDouble(), 1.0);
    QCOMPARE(artikel.getHinweis(false), QStringLiteral("Achtung<br>Ring &amp; Dichtung"));
    // With true the note is turned into plain text: the line break tag becomes a newline and the
    // remaining entity a plain ampersand. With false it comes back as received, apart from the
    // outer spaces.
    QCOMPARE(artikel.getHinweis(true), QStringLiteral("Achtung\nRing & Dichtung"));
    // 0.004 is 0 on cents, and a maximum of 0 means that there is no maximum.
    QVERIFY(!artikel.hasMaximalverkaufsmenge());

    // The setters tidy spaces as reading does: outer ones are removed and inner runs shortened to
    // one.
    artikel.setArtikelnummer(QStringLiteral(" A  1 "));
    artikel.setHersteller(5, QStringLiteral(" Bosch  GmbH "));
    artikel.setId(12, PelmoraArtikel::Set);
    QCOMPARE(artikel.getArtikelnummer(), QStringLiteral("A 1"));
    QCOMPARE(artikel.getHersteller(), QStringLiteral("Bosch GmbH"));
    QCOMPARE(artikel.getHerstellerId(), 5);
    QCOMPARE(artikel.getTyp(), PelmoraArtikel::Set);
    QVERIFY(artikel.hasId());
}

// One method takes both vehicle names and vehicle numbers and sorts them into separate lists.
// Numbers lose spaces and dots and are put in capitals, so "0603 ahx" is kept as "0603AHX" and
// "12.34.56" as "123456". Blank entries are dropped, for vehicles and engine codes alike.
void TestPelmoraArtikel::fahrzeuge()
{
    PelmoraArtikel artikel;
    artikel.addFahrzeug(QStringLiteral(" VW  Golf "));
    artikel.addFahrzeug(QStringLiteral("0603 ahx"));
    artikel.addFahrzeug(QStringLiteral("12.34.56"));
    artikel.addFahrzeug(QStringLiteral("Audi A3"));
    artikel.addFahrzeug(QStringLiteral("   "));
    artikel.addMotorCode(QStringLiteral(" cbza "));
    artikel.addMotorCode(QString());

    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    QCOMPARE(artikel.getFahrzeugNummern(), (QStringList{"0603AHX", "123456"}));
    QCOMPARE(artikel.getFahrzeugNamen(false), (QStringList{"Audi A3", "VW Golf"}));
    // With true the numbers follow the names, in display form: "0603AHX" gets a space after the
    // fourth character, while "123456" is left as it is. The names are sorted, so Audi comes first
    // although it was added last.
    QCOMPARE(artikel.getFahrzeugNamen(true), (QStringList{"Audi A3", "VW Golf", "0603 AHX", "123456"}));
    QCOMPARE(artikel.getMotorCodes(), QStringList{"CBZA"});
}

// An online check is needed when three things hold together: the article has an online supplier,
// the standard branch does not have it fully in stock, and no external stock answer has been read
// yet. Each row with false breaks one of them.
void TestPelmoraArtikel::needsOnlineCheck_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("extern_");
    QTest::addColumn<bool>("erwartet");
    QTest::newRow("not in stock") << "nein" << true << false << true;
    QTest::newRow("partly in stock") << "teilweise" << true << false << true;
    QTest::newRow("in stock") << "ja" << true << false << false;
    QTest::newRow("already asked") << "nein" << true << true << false;
    QTest::newRow("no online supplier") << "nein" << false << false << false;
}

void TestPelmoraArtikel::needsOnlineCheck()
{
    QFETCH(QString, status);
    QFETCH(bool, online);
    QFETCH(bool, extern_);
    QFETCH(bool, erwartet);

    QString kinder = QStringLiteral("<lagerinfo filialid=\"1\" standard=\"T\" status=\"%1\"/>").arg(status);
    // The mere presence of the external element counts as an answer; even its "nein" stops a
    // further check.
    if (extern_)
        kinder += QStringLiteral("<externlagerinfo status=\"nein\"/>");
    const PelmoraArtikel artikel =
        artikelAus(QStringLiteral("hasonlinelieferant=\"%1\"").arg(online ? "T" : "F"), kinder);
    QCOMPARE(artikel.needsOnlineCheck(), erwartet);
}

void TestPelmoraArtikel::andereFilialenBestand()
{
    const PelmoraArtikel artikel = artikelAus(
        QString(), QStringLiteral("<lagerinfo filialid=\"2\" bestand=\"3\" status=\"ja\"/>"
                                  "<lagerinfo filialid=\"1\" bestand=\"5\" status=\"ja\" standard=\"T\"/>"
                                  "<lagerinfo filialid=\"3\" bestand=\"0\" status=\"nein\"/>"));
    // Without a third argument the standard branch 1 is left out, so its 5 pieces do not count and
    // 3 + 0 = 3 remain. Mode 2 lists the quantities as text, including the 0 of branch 3.
    const auto ohneStandard = artikel.getAndereFilialenBestand(2, Menge(2.0));
    QCOMPARE(ohneStandard.first.toDouble(), 3.0);
    QCOMPARE(ohneStandard.second, (QStringList{"3", "0"}));

    // A branch given as third argument is left out instead of the standard one: branches 1 and 3
    // remain, with 5 + 0 = 5. Mode 1 gives words for the quantity asked for; the 5 pieces of
    // branch 1 cover the wanted 4.
    const auto ohneZwei = artikel.getAndereFilialenBestand(1, Menge(4.0), 2);
    QCOMPARE(ohneZwei.first.toDouble(), 5.0);
    QCOMPARE(ohneZwei.second, (QStringList{"verfügbar", "auf Nachfrage"}));
}

void TestPelmoraArtikel::kopienTeilenDenLagerSatz()
{
    PelmoraArtikelWrapper erster(new PelmoraArtikel);
    const PelmoraArtikel kopie = *erster;
    LagerInfoWrapper lager = kopie.getLagerInfo();
    // The three holders are the first article, its copy and the local wrapper. Copying an article
    // adds a reference to the stock record and does not duplicate it, so a change through one copy
    // shows in the others, as the next lines prove. This holds even though the copy is const.
    QCOMPARE(lager.getReferenceCounter(), 3);
    lager->setFiliale(4, QStringLiteral("Mitte"), LagerInfo::Ja, Menge(2.0), LagerInfo::Standardfiliale);
    QCOMPARE(erster->getLagerInfo()->getStandardFiliale(), 4);
    QCOMPARE(erster->getLagerInfo()->getBestand(4).toDouble(), 2.0);
}

void TestPelmoraArtikel::grundpreis()
{
    PelmoraArtikel artikel;
    artikel.addStaffel(Preis(8.4), Preis(10.0), Menge(1.0), Menge::getEins(), false);
    artikel.setGrundpreisausweisung(true, Menge(500.0, Menge::Milliliter));
    // The base price is worked out from the gross price and converted to the litre: 10.00 for 500
    // ml gives 10 / 0.5 = 20.
    QCOMPARE(artikel.getGrundpreis().toDouble(), 20.0);
    QCOMPARE(artikel.getGrundeinheit(), QStringLiteral("l"));

    // Without a content the description is searched, on every change of it.
    PelmoraArtikel oel;
    oel.addStaffel(Preis(8.4), Preis(10.0), Menge(1.0), Menge::getEins(), false);
    oel.setGrundpreisausweisung(true, Menge(0.0));
    QCOMPARE(oel.getGrundeinheit(), QString());
    oel.setBeschreibung(QStringLiteral("Motoröl 5W-30 (5 Liter)"));
    // The description yields a content of 5 litres, so 10.00 / 5 = 2.00 per litre.
    QCOMPARE(oel.getGrundpreis().toDouble(), 2.0);
    QCOMPARE(oel.getGrundeinheit(), QStringLiteral("l"));

    // A new tier recomputes it only when asked to.
    oel.addStaffel(Preis(16.8), Preis(20.0), Menge(1.0), Menge::getEins(), false);
    // The tier of quantity 1 now costs 20.00, yet the base price is still the one from 10.00. The
    // next call adds the same tier with true as last argument, and 20.00 / 5 = 4.00 follows.
    // Whoever adds several tiers must ask for this at the end or the base price stays behind.
    QCOMPARE(oel.getGrundpreis().toDouble(), 2.0);
    oel.addStaffel(Preis(16.8), Preis(20.0), Menge(1.0), Menge::getEins(), true);
    QCOMPARE(oel.getGrundpreis().toDouble(), 4.0);

    // Without the flag nothing is computed.
    PelmoraArtikel ohne;
    ohne.addStaffel(Preis(8.4), Preis(10.0), Menge(1.0), Menge::getEins(), true);
    ohne.setBeschreibung(QStringLiteral("Öl 5 Liter"));
    QCOMPARE(ohne.getGrundeinheit(), QString());
}

void TestPelmoraArtikel::lagerOrt()
{
    PelmoraLagerOrt ort;
    ort.setFiliale(1, QStringLiteral("Berlin"));
    ort.setLagerOrt(12, QStringLiteral("Regal 4"), QStringLiteral("B"));
    ort.setBestand(Menge(5.5));

    QDomDocument doc;
    // For this client the storage place is not written at all and a null element comes back, which
    // a caller has to expect before using the result.
    QVERIFY(ort.toXml(doc, ClientKordo, TzVersion(59, 0, 0, 0)).isNull());
    for (ClientType client : {ClientFiliale, ClientKesvanApp}) {
        // The element is created by the document but not inserted into it; its attributes can be
        // read and parsed all the same.
        const QDomElement element = ort.toXml(doc, client, TzVersion(59, 0, 0, 0));
        QCOMPARE(element.tagName(), QStringLiteral("lagerort"));
        QCOMPARE(element.attribute("filialid"), QStringLiteral("1"));
        QCOMPARE(element.attribute("filialname"), QStringLiteral("Berlin"));
        QCOMPARE(element.attribute("bestand"), QStringLiteral("5,5"));
        QCOMPARE(element.attribute("name"), QStringLiteral("Regal 4"));
        QCOMPARE(element.attribute("id"), QStringLiteral("12"));
        QCOMPARE(element.attribute("sektor"), QStringLiteral("B"));

        PelmoraLagerOrt gelesen;
        QVERIFY(gelesen.fromXml(element, 0, TzVersion(59, 0, 0, 0)));
        QCOMPARE(gelesen.getFilialId(), 1);
        QCOMPARE(gelesen.getName(), QStringLiteral("Regal 4"));
        QCOMPARE(gelesen.getBestand().toDouble(), 5.5);
    }

    // Another element resets every field and gives false without a reason.
    QDomElement falsch = doc.createElement(QStringLiteral("lagerinfo"));
    falsch.setAttribute(QStringLiteral("filialid"), 3);
    // The place still holds the Berlin values from above, which makes the reset visible. The 3 in
    // the wrong element must not be taken over either: the branch id ends up as 0.
    QVERIFY(!ort.fromXml(falsch, 0, TzVersion(59, 0, 0, 0)));
    QCOMPARE(ort.getFilialId(), 0);
    QCOMPARE(ort.getName(), QString());
    QCOMPARE(ort.getBestand().toDouble(), 0.0);
    QCOMPARE(ort.getFehler(), QString());
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestPelmoraArtikel)
#include "tst_pelmoraartikel.moc"
