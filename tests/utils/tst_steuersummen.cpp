/*
 * Checks how document lines are added up into net, VAT and gross totals, with a document discount,
 * list prices and the tax on old parts. Lines go in through addPosition, are grouped by rate kind
 * and rate, and are kept apart by net or gross price mode within a group. VAT is rounded per
 * group, not per line, so the grouping decides the cents. Discount, lines and queries may come in
 * mixed order, and the totals must follow the current state. The expected amounts are worked out
 * by hand, so a change in rounding order shows up as a cent.
 */
#include "utils/rabatt.h"
#include "utils/steuersummen.h"
#include "utils/tznumbers.h"

#include <QtTest>

namespace {

// Constructed before main and so before initTestCase sets the locale; being built from a number,
// it needs no text to be parsed.
const Prozent hundert(100.0);

// A line as the basket adds it: shares 100 % and 2 decimals.
void addNetto(SteuerSummen &summen, double einzelpreis, double menge, double satz, int art = 2,
              double listenpreis = -1, const Prozent &rabattAnteil = hundert)
{
    // The line amount is derived from unit price times quantity, so both figures agree. A negative
    // listenpreis means "same as the unit price", hence a credit line gets its negative list price
    // through the default and not by passing one.
    const Preis preis(einzelpreis);
    summen.addPosition(3, SteuerSummen::Netto, preis, preis * Menge(menge), Menge(menge), MehrwertSteuer(satz), art,
                       Preis(listenpreis < 0 ? einzelpreis : listenpreis), hundert, rabattAnteil, 2);
}

void addBrutto(SteuerSummen &summen, double nettoEinzelpreis, double bruttoZeile, double menge, double satz,
               double listenpreis, const Prozent &rabattAnteil = hundert)
{
    // Net unit price and gross line amount are passed on independently and nothing here ties them
    // together; a test has to supply a matching pair, such as 10.0 and 11.90 at 19 %. The rate
    // kind is fixed at 2.
    summen.addPosition(3, SteuerSummen::Brutto, Preis(nettoEinzelpreis), Preis(bruttoZeile), Menge(menge),
                       MehrwertSteuer(satz), 2, Preis(listenpreis), hundert, rabattAnteil, 2);
}

SteuerSummen::Schluessel schluessel(int art, double satz)
{
    // Kind and rate together select a group, so both must match what the line was added with; the
    // helpers above use kind 2 unless told otherwise.
    SteuerSummen::Schluessel s;
    s.steuerSatz = art;
    s.satz = MehrwertSteuer(satz);
    return s;
}

} // namespace

// Lets Prozent serve as a column type in rabatt_data. The macro specialises a Qt template and
// therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Prozent)

class TestSteuerSummen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void rabatt_data();
    void rabatt();
    void altteilPreis_data();
    void altteilPreis();
    void leer();
    void nettoZeile_data();
    void nettoZeile();
    void bruttoZeile();
    void gruppenRundenEinzeln();
    void zweiSaetze();
    void anteilNullBehaeltBetrag();
    void anteilSummenReihenfolge();
    void ungueltigeAnteile();
    void gemischteModi();
    void listenpreisBrutto();
    void listenpreisBruttoMengeNull();
    void altteilsteuer();
    void eintraege();
    void clear();
    void rabattNachDenZeilen();
    void listenpreisBruttoGleichInJederFolge();
};

void TestSteuerSummen::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestSteuerSummen::rabatt_data()
{
    QTest::addColumn<Prozent>("prozent");
    QTest::addColumn<bool>("gesetzt");
    QTest::addColumn<bool>("positiv");
    QTest::newRow("3 %") << Prozent(3.0) << true << true;
    QTest::newRow("0 %") << Prozent(0.0) << false << false;
    // 0.004 % is 0 in hundredths, so it counts as no discount, just like a plain 0.
    QTest::newRow("below a cent") << Prozent(0.004) << false << false;
    // A negative discount is set but not positive, so callers cannot use isPositiv() to ask
    // whether there is one at all.
    QTest::newRow("surcharge") << Prozent(-2.0) << true << false;
    // Negative hundredths read without permission: -5 %, invalid.
    QTest::newRow("invalid") << Prozent::fromCentString(QStringLiteral("-500")) << false << false;
}

void TestSteuerSummen::rabatt()
{
    QFETCH(Prozent, prozent);
    QFETCH(bool, gesetzt);
    QFETCH(bool, positiv);
    const Rabatt rabatt(prozent, QStringLiteral("Treuerabatt"));
    QCOMPARE(rabatt.isGesetzt(), gesetzt);
    // The name is handed out only while the discount is set; the percentage itself comes through
    // even when it is not, as the -5 of the invalid row shows.
    QCOMPARE(rabatt.getName(), gesetzt ? QStringLiteral("Treuerabatt") : QString());
    QCOMPARE(rabatt.isPositiv(), positiv);
    QCOMPARE(rabatt.toDouble(), prozent.toDouble());
    QCOMPARE(Rabatt().getName(), QString());
}

void TestSteuerSummen::altteilPreis_data()
{
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("satz");
    QTest::addColumn<double>("steuer");
    // The tax is charged on a tenth of the price: 100 -> 10 at 19 % = 1.90. In the same way 12.34
    // -> 1.234 -> 0.23446, rounded to 0.23.
    QTest::newRow("100 at 19 %") << 100.0 << 19.0 << 1.9;
    QTest::newRow("50 at 7 %") << 50.0 << 7.0 << 0.35;
    QTest::newRow("rounded to cents") << 12.34 << 19.0 << 0.23;
    QTest::newRow("0 %") << 100.0 << 0.0 << 0.0;
    QTest::newRow("negative") << -100.0 << 19.0 << -1.9;
}

void TestSteuerSummen::altteilPreis()
{
    QFETCH(double, preis);
    QFETCH(double, satz);
    QFETCH(double, steuer);
    // A price built from a price and a rate holds the tax on the old part, not the price that went
    // in.
    const Preis ergebnis { Preis(preis), MehrwertSteuer(satz) };
    QVERIFY(ergebnis.isValid());
    QCOMPARE(ergebnis.toDouble(), steuer);
}

void TestSteuerSummen::leer()
{
    const SteuerSummen summen;
    // With nothing added the results must be valid zeros, so that a caller can print or add them
    // without a special case.
    QVERIFY(summen.getRabatt().isValid());
    QVERIFY(summen.getRabatt().isNull());
    QCOMPARE(summen.getSumme().toCent(), qint64(0));
    QVERIFY(summen.getSumme().isValid());
    QCOMPARE(summen.getSummeBrutto().toCent(), qint64(0));
    QCOMPARE(summen.getListenpreis().toCent(), qint64(0));
    QCOMPARE(summen.getListenpreisBrutto().toCent(), qint64(0));
    QCOMPARE(summen.getAltteilsteuer().toCent(), qint64(0));
    QVERIFY(summen.getSchluessel().isEmpty());
}

void TestSteuerSummen::nettoZeile_data()
{
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<double>("summe");
    QTest::addColumn<double>("mwst");
    QTest::addColumn<double>("brutto");

    // 1.99 x 10 = 19.90, and 19 % of that is 3.781, rounded to 3.78, which makes 23.68.
    QTest::newRow("no discount") << 0.0 << 19.90 << 3.78 << 23.68;
    // The discount comes off first: 19.90 x 0.97 = 19.303 -> 19.30. VAT on it is 3.67, and the
    // gross total is the sum of the two rounded figures.
    QTest::newRow("3 % discount") << 3.0 << 19.30 << 3.67 << 22.97;
    QTest::newRow("100 % discount") << 100.0 << 0.0 << 0.0 << 0.0;
}

void TestSteuerSummen::nettoZeile()
{
    QFETCH(double, rabatt);
    QFETCH(double, summe);
    QFETCH(double, mwst);
    QFETCH(double, brutto);

    SteuerSummen summen;
    summen.setRabatt(Rabatt(Prozent(rabatt), QStringLiteral("Rabatt")));
    addNetto(summen, 1.99, 10, 19.0, 2, 2.50);
    QCOMPARE(summen.getRabatt().toDouble(), rabatt);
    QCOMPARE(summen.getSumme().toDouble(), summe);
    QCOMPARE(summen.getMwst(schluessel(2, 19.0), SteuerSummen::Netto, true).toDouble(), mwst);
    QCOMPARE(summen.getSummeBrutto(true).toDouble(), brutto);
    // Without the discount flag the gross total ignores it.
    QCOMPARE(summen.getSummeBrutto(false).toDouble(), 23.68);
    QCOMPARE(summen.getNetto(schluessel(2, 19.0), SteuerSummen::Netto, false).toDouble(), 19.90);
    // List prices take no discount.
    QCOMPARE(summen.getListenpreis().toDouble(), 25.0);
    // The list price of 2.50 x 10 = 25.00 takes VAT but no discount: 25.00 x 1.19 = 29.75, in the
    // discounted rows too.
    QCOMPARE(summen.getListenpreisBrutto().toDouble(), 29.75);
    // Nothing of the line is in gross mode.
    QCOMPARE(summen.getNetto(schluessel(2, 19.0), SteuerSummen::Brutto, true).toCent(), qint64(0));
}

void TestSteuerSummen::bruttoZeile()
{
    SteuerSummen summen;
    addBrutto(summen, 10.0, 11.90, 1, 19.0, 10.0);
    const auto k = schluessel(2, 19.0);
    // In gross mode the net amount is derived backwards, 11.90 / 1.19 = 10.00, and the VAT is what
    // remains.
    QCOMPARE(summen.getNetto(k, SteuerSummen::Brutto, true).toDouble(), 10.0);
    QCOMPARE(summen.getMwst(k, SteuerSummen::Brutto, true).toDouble(), 1.90);
    QCOMPARE(summen.getSumme().toDouble(), 10.0);
    QCOMPARE(summen.getSummeBrutto().toDouble(), 11.90);

    // With a discount the gross amount is reduced before VAT is taken out.
    summen.setRabatt(Prozent(10.0));
    // 11.90 less 10 % is 10.71; taking out 19 % leaves 9.00 net and 1.71 VAT, which add up to the
    // reduced gross again.
    QCOMPARE(summen.getNetto(k, SteuerSummen::Brutto, true).toDouble(), 9.0);
    QCOMPARE(summen.getMwst(k, SteuerSummen::Brutto, true).toDouble(), 1.71);
    QCOMPARE(summen.getSummeBrutto(true).toDouble(), 10.71);
    QCOMPARE(summen.getSummeBrutto(false).toDouble(), 11.90);
}

void TestSteuerSummen::gruppenRundenEinzeln()
{
    // Two lines of 0.03 at 19 %: in one group the VAT is 0.0114 -> 0.01,
    // in two groups (another rate kind) each is 0.0057 -> 0.01.
    SteuerSummen eineGruppe;
    addNetto(eineGruppe, 0.03, 1, 19.0, 2);
    addNetto(eineGruppe, 0.03, 1, 19.0, 2);
    QCOMPARE(eineGruppe.getSchluessel().size(), 1);
    // Net 0.06 plus a single rounded cent of VAT.
    QCOMPARE(eineGruppe.getSummeBrutto().toDouble(), 0.07);

    SteuerSummen zweiGruppen;
    addNetto(zweiGruppen, 0.03, 1, 19.0, 2);
    addNetto(zweiGruppen, 0.03, 1, 19.0, 1);
    QCOMPARE(zweiGruppen.getSchluessel().size(), 2);
    // The same net 0.06, but each group rounds up to its own cent. Merging groups of equal rate
    // but different kind would therefore change the total.
    QCOMPARE(zweiGruppen.getSummeBrutto().toDouble(), 0.08);
}

void TestSteuerSummen::zweiSaetze()
{
    SteuerSummen summen;
    addNetto(summen, 10.0, 1, 19.0, 2);
    addNetto(summen, 0.05, 1, 7.0, 1);
    addNetto(summen, 0.05, 1, 7.0, 1);
    const QList<SteuerSummen::Schluessel> keys = summen.getSchluessel();
    QCOMPARE(keys.size(), 2);
    // Ordered by kind, then rate.
    QCOMPARE(keys.at(0).steuerSatz, 1);
    QCOMPARE(keys.at(1).steuerSatz, 2);
    // The two lines are summed before tax: 0.10 x 7 % = 0.007 -> 0.01. Taxed line by line, 0.0035
    // would round to nothing twice.
    QCOMPARE(summen.getMwst(keys.at(0), SteuerSummen::Netto, true).toDouble(), 0.01);
    QCOMPARE(summen.getMwst(keys.at(1), SteuerSummen::Netto, true).toDouble(), 1.90);
    QCOMPARE(summen.getSumme().toDouble(), 10.10);
    QCOMPARE(summen.getSummeBrutto().toDouble(), 12.01);
}

void TestSteuerSummen::anteilNullBehaeltBetrag()
{
    SteuerSummen summen;
    summen.setRabatt(Prozent(10.0));
    addNetto(summen, 100.0, 1, 19.0, 2, -1, hundert);
    addNetto(summen, 50.0, 1, 19.0, 2, -1, Prozent(0.0));
    // The share states how much of the discount a line takes: 100 x 0.9 = 90, while the line with
    // share 0 keeps its 50.
    QCOMPARE(summen.getSumme().toDouble(), 140.0);
    QCOMPARE(summen.getMwst(schluessel(2, 19.0), SteuerSummen::Netto, true).toDouble(), 26.60);
    QCOMPARE(summen.getSummeBrutto().toDouble(), 166.60);

    // A half share takes half the discount.
    SteuerSummen halb;
    halb.setRabatt(Prozent(10.0));
    addNetto(halb, 100.0, 1, 19.0, 2, -1, Prozent(50.0));
    // 10 % at a share of 50 % is an effective 5 %.
    QCOMPARE(halb.getSumme().toDouble(), 95.0);
}

void TestSteuerSummen::anteilSummenReihenfolge()
{
    SteuerSummen summen;
    summen.setRabatt(Prozent(10.0));
    addNetto(summen, 1.0, 1, 19.0, 2, -1, Prozent(50.0));
    addNetto(summen, 2.0, 1, 19.0, 2, -1, hundert);
    addNetto(summen, 4.0, 1, 19.0, 2, -1, Prozent(0.0));
    addNetto(summen, 8.0, 1, 19.0, 2, -1, hundert);
    const auto anteile = summen.getAnteilSummen(schluessel(2, 19.0), SteuerSummen::Netto);
    // Four lines but three different shares; the 2.0 and the 8.0 both carry the full share and end
    // up in one sum of 10.0.
    QCOMPARE(anteile.size(), 3);
    // Text order of "0", "10000", "5000".
    QCOMPARE(anteile.at(0).first.toDouble(), 0.0);
    QCOMPARE(anteile.at(0).second.toDouble(), 4.0);
    QCOMPARE(anteile.at(1).first.toDouble(), 100.0);
    QCOMPARE(anteile.at(1).second.toDouble(), 10.0);
    QCOMPARE(anteile.at(2).first.toDouble(), 50.0);
    QCOMPARE(anteile.at(2).second.toDouble(), 1.0);

    // Without a discount every line falls into one sum.
    summen.setRabatt(Prozent(0.0));
    const auto ohne = summen.getAnteilSummen(schluessel(2, 19.0), SteuerSummen::Netto);
    QCOMPARE(ohne.size(), 1);
    QCOMPARE(ohne.at(0).first.toDouble(), 0.0);
    QCOMPARE(ohne.at(0).second.toDouble(), 15.0);
}

void TestSteuerSummen::ungueltigeAnteile()
{
    SteuerSummen summen;
    summen.setRabatt(Prozent(10.0));
    Prozent ungueltig;
    ungueltig.setFromString(QStringLiteral("x"));
    addNetto(summen, 100.0, 1, 19.0, 2, -1, ungueltig);
    addNetto(summen, 100.0, 1, 19.0, 2, -1, Prozent(-5.0));
    // An unreadable or a negative share is replaced by the full one, so both lines lose 10 %: 200
    // x 0.9 = 180. Taken as 0, the unreadable share would have kept its 100.
    QCOMPARE(summen.getSumme().toDouble(), 180.0);
    const auto eintraege = summen.getEintraege(schluessel(2, 19.0));
    QCOMPARE(eintraege.size(), 2);
    // The replacement already shows in the stored entry, so readers of the entries see 100 and not
    // the value passed in.
    QCOMPARE(eintraege.at(0).rabattAnteil.toDouble(), 100.0);
    QCOMPARE(eintraege.at(1).rabattAnteil.toDouble(), 100.0);
}

void TestSteuerSummen::gemischteModi()
{
    SteuerSummen summen;
    addNetto(summen, 10.0, 2, 19.0);
    addBrutto(summen, 10.0, 11.90, 1, 19.0, 10.0);
    const auto k = schluessel(2, 19.0);
    QCOMPARE(summen.getNetto(k, SteuerSummen::Netto, true).toDouble(), 20.0);
    QCOMPARE(summen.getNetto(k, SteuerSummen::Brutto, true).toDouble(), 10.0);
    QCOMPARE(summen.getSumme().toDouble(), 30.0);
    // One group holds both modes, each taxed in its own way: 20.00 + 3.80 from the net line and
    // 11.90 as it stands from the gross line.
    QCOMPARE(summen.getSummeBrutto().toDouble(), 35.70);
}

void TestSteuerSummen::listenpreisBrutto()
{
    SteuerSummen summen;
    // Gross mode: the unit list price is rounded, taxed and rounded again,
    // then multiplied: 3.015 / 3 = 1.005 -> 1.01 -> 1.2019 -> 1.20 -> 3.60.
    addBrutto(summen, 1.0, 3.57, 3, 19.0, 1.005);
    // Net mode: the line's list amount with VAT, rounded only in the total:
    // 3 x 0.99 = 2.97 -> 3.5343.
    addNetto(summen, 0.99, 3, 19.0, 2, 0.99);
    // The net list total rounds as it grows: 3.015 -> 3.02, + 2.97.
    QCOMPARE(summen.getListenpreis().toDouble(), 5.99);
    // 3.60 from the gross line plus the unrounded 3.5343 makes 7.1343, rounded to 7.13.
    QCOMPARE(summen.getListenpreisBrutto().toDouble(), 7.13);
    const auto eintraege = summen.getEintraege(schluessel(2, 19.0));
    // Gross lines keep their amounts unrounded.
    QCOMPARE(eintraege.at(0).listenBetrag.toDouble(), 3.0 * 1.005);
    QCOMPARE(eintraege.at(1).listenBetrag.toDouble(), 2.97);
}

void TestSteuerSummen::listenpreisBruttoMengeNull()
{
    SteuerSummen summen;
    // The gross path gets the unit list price by dividing the amount by the quantity. A quantity
    // of 0 has to give a valid 0 there, not the result of a division by zero.
    addBrutto(summen, 5.0, 0.0, 0, 19.0, 5.0);
    QCOMPARE(summen.getListenpreisBrutto().toCent(), qint64(0));
    QVERIFY(summen.getListenpreisBrutto().isValid());
}

void TestSteuerSummen::altteilsteuer()
{
    SteuerSummen summen;
    summen.addAltteil(Preis(25.0), MehrwertSteuer(7.0), Menge(2.0));
    summen.addAltteil(Preis(100.0), MehrwertSteuer(19.0), Menge(1.0));
    // 2 x 25 at 7 % gives 5.00 -> 0.35, and 100 at 19 % gives 10.00 -> 1.90.
    QCOMPARE(summen.getAltteilsteuer().toDouble(), 2.25);
    // The old-part tax is part of the gross list total even when no line has been added.
    QCOMPARE(summen.getListenpreisBrutto().toDouble(), 2.25);
    addNetto(summen, 10.0, 1, 19.0);
    // 10.00 with VAT is 11.90, plus the 2.25 from above.
    QCOMPARE(summen.getListenpreisBrutto().toDouble(), 14.15);
    // The old-part base is not rounded as it grows: 3 x 0.333 = 0.999 at 19 %.
    SteuerSummen klein;
    klein.addAltteil(Preis(0.333), MehrwertSteuer(19.0), Menge(3.0));
    klein.addAltteil(Preis(50.0), MehrwertSteuer(19.0), Menge(1.0));
    // The base is 50.999, a tenth of it 5.0999, and 19 % of that 0.968981.
    QCOMPARE(klein.getAltteilsteuer().toDouble(), 0.97);
}

void TestSteuerSummen::eintraege()
{
    SteuerSummen summen;
    // The line amount of 99.0 deliberately does not match 3 x 1.234, so the checks below can tell
    // which figures are calculated and which are stored as given.
    summen.addPosition(6, SteuerSummen::Netto, Preis(1.234), Preis(99.0), Menge(3.0), MehrwertSteuer(19.0), 2,
                       Preis(2.345), Prozent(40.0), Prozent(0.0), 3);
    const auto eintraege = summen.getEintraege(schluessel(2, 19.0));
    QCOMPARE(eintraege.size(), 1);
    const SteuerSummen::Eintrag &e = eintraege.first();
    QCOMPARE(e.positionsTyp, 6);
    QCOMPARE(e.preisModus, 0);
    QCOMPARE(e.menge.toDouble(), 3.0);
    // Unit price times quantity is 3.702, kept as 3.70. It is rounded to cents although the line
    // asks for 3 decimals, a figure that is only stored.
    QCOMPARE(e.nettoBetrag.toDouble(), 3.70);
    QCOMPARE(e.zeilenBetrag.toDouble(), 99.0);
    // 3 x 2.345 = 7.035 -> 7.04; a net line is rounded here, whereas a gross line keeps its list
    // amount as it is.
    QCOMPARE(e.listenBetrag.toDouble(), 7.04);
    QCOMPARE(e.zweiterAnteil.toDouble(), 40.0);
    QCOMPARE(e.rabattAnteil.toDouble(), 0.0);
    QCOMPARE(e.nachkommastellen, 3);
    // The list total is rounded after each addition.
    QCOMPARE(summen.getListenpreis().toDouble(), 7.04);
}

void TestSteuerSummen::clear()
{
    SteuerSummen summen;
    summen.setRabatt(Prozent(5.0));
    addNetto(summen, 10.0, 1, 19.0);
    summen.addAltteil(Preis(10.0), MehrwertSteuer(19.0), Menge(1.0));
    summen.clear();
    QVERIFY(summen.getSchluessel().isEmpty());
    QCOMPARE(summen.getListenpreis().toCent(), qint64(0));
    QCOMPARE(summen.getAltteilsteuer().toCent(), qint64(0));
    // A plain clear() drops lines and old parts but keeps the discount; passing true resets that
    // as well, to a valid 0.
    QCOMPARE(summen.getRabatt().toDouble(), 5.0);
    summen.clear(true);
    QCOMPARE(summen.getRabatt().toDouble(), 0.0);
    QVERIFY(summen.getRabatt().isValid());
    // Lines added after clearing count alone.
    addNetto(summen, 3.0, 1, 19.0);
    // A leftover line would make this 13.00 and a leftover discount 2.85, so the amount shows that
    // both are gone.
    QCOMPARE(summen.getSumme().toCent(), qint64(300));
    QCOMPARE(summen.getSummeBrutto().toCent(), qint64(357));
}

void TestSteuerSummen::rabattNachDenZeilen()
{
    // A discount given after the lines takes each line's share, as one given
    // before them does.
    SteuerSummen nachher;
    SteuerSummen vorher;
    vorher.setRabatt(Prozent(10.0));
    // Both objects get identical lines; they differ only in whether the discount is already set at
    // this point.
    for (SteuerSummen *summen : {&nachher, &vorher}) {
        addNetto(*summen, 1.0, 1, 19.0, 2, -1, Prozent(50.0));
        addNetto(*summen, 2.0, 1, 19.0, 2, -1, hundert);
        addNetto(*summen, 4.0, 1, 19.0, 2, -1, Prozent(0.0));
        addNetto(*summen, 8.0, 1, 19.0, 2, -1, hundert);
    }
    // Asking for the sum before the discount is set matters: a total already worked out at 1 + 2 +
    // 4 + 8 = 15.00 must not be reused afterwards.
    QCOMPARE(nachher.getSumme().toCent(), qint64(1500));
    nachher.setRabatt(Prozent(10.0));
    // 10 % of the full-share 10,00 and 5 % of the half-share 1,00.
    QCOMPARE(nachher.getSumme().toCent(), qint64(1395));
    QCOMPARE(vorher.getSumme().toCent(), qint64(1395));
    QCOMPARE(nachher.getSummeBrutto().toCent(), vorher.getSummeBrutto().toCent());
    QCOMPARE(nachher.getAnteilSummen(schluessel(2, 19.0), SteuerSummen::Netto).size(), 3);
    // Gross lines of the same group are summed apart from the net ones.
    addBrutto(nachher, 10.0, 11.9, 1, 19.0, 10.0);
    QCOMPARE(nachher.getAnteilSummen(schluessel(2, 19.0), SteuerSummen::Brutto).size(), 1);
    QCOMPARE(nachher.getAnteilSummen(schluessel(2, 19.0), SteuerSummen::Brutto).at(0).second.toCent(), qint64(1190));
}

void TestSteuerSummen::listenpreisBruttoGleichInJederFolge()
{
    // The gross list total is rounded as it grows, group by group in the
    // order of the rates; asked for between the lines, and with lines that
    // come to an earlier rate later, it is what the lines give at once.
    SteuerSummen aufEinmal;
    // These lines are entered in the order in which the total walks the groups, 7 % before 19 %,
    // so this object gives the reference value.
    addNetto(aufEinmal, 0.99, 3, 7.0, 2, 0.99);
    addNetto(aufEinmal, 0.33, 1, 7.0, 2, 0.33);
    addNetto(aufEinmal, 0.99, 3, 19.0, 2, 0.99);
    addBrutto(aufEinmal, 1.0, 3.57, 3, 19.0, 1.005);
    addNetto(aufEinmal, 0.17, 7, 19.0, 2, 0.17);

    SteuerSummen nachUndNach;
    QList<qint64> zwischen;
    addNetto(nachUndNach, 0.99, 3, 19.0, 2, 0.99);
    // Each query between the lines would expose a running total that is kept and merely added to,
    // instead of being rebuilt when an earlier group grows.
    zwischen << nachUndNach.getListenpreisBrutto().toCent();
    addBrutto(nachUndNach, 1.0, 3.57, 3, 19.0, 1.005);
    zwischen << nachUndNach.getListenpreisBrutto().toCent();
    addNetto(nachUndNach, 0.99, 3, 7.0, 2, 0.99);
    zwischen << nachUndNach.getListenpreisBrutto().toCent();
    addNetto(nachUndNach, 0.17, 7, 19.0, 2, 0.17);
    addNetto(nachUndNach, 0.33, 1, 7.0, 2, 0.33);

    // 2.97 x 1.07 = 3.1779 -> 3.18; + 0.3531 -> 3.53; + 3.5343 -> 7.06;
    // + 3.60 -> 10.66; + 1.19 x 1.19 = 1.4161 -> 12.08.
    QCOMPARE(aufEinmal.getListenpreisBrutto().toCent(), qint64(1208));
    QCOMPARE(nachUndNach.getListenpreisBrutto().toCent(), qint64(1208));
    // In cents: 3.53, then + 3.60 = 7.13. With the 7 % line the sum starts at 3.18, goes to 6.71
    // and ends at 10.31. The outer parentheses keep the macro from splitting the list at its
    // commas.
    QCOMPARE(zwischen, (QList<qint64>{353, 713, 1031}));
    // Asking twice without a new line in between must not add anything.
    QCOMPARE(nachUndNach.getListenpreisBrutto().toCent(), qint64(1208));

    // A credit line at the lower rate comes first in the total, whenever it
    // was added: -0,02, then + 0,015 -> -0,005 -> -0,01 (not 0,02 - 0,02).
    SteuerSummen gutschrift;
    // The rate of 50 % is chosen to hit a half cent: 0.01 x 1.5 = 0.015, which alone rounds up to
    // 0.02.
    addNetto(gutschrift, 0.01, 1, 50.0);
    QCOMPARE(gutschrift.getListenpreisBrutto().toCent(), qint64(2));
    addNetto(gutschrift, -0.02, 1, 0.0);
    // A negative half cent rounds away from zero, hence -1 and not 0.
    QCOMPARE(gutschrift.getListenpreisBrutto().toCent(), qint64(-1));
}

// Defines main() for a run without a GUI, so this file has to be built as its own program, apart
// from the percentage tests.
QTEST_GUILESS_MAIN(TestSteuerSummen)
#include "tst_steuersummen.moc"
