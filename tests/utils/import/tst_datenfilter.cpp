/*
 * Checks how a DatenFilter turns the raw values of a record into filtered ones. Each column has a
 * chain of containers, each holding one filter and optional conditions; filterDatensatz runs the
 * chains, fetches other columns when a filter asks for them and returns true if the record is to
 * be ignored. Filters and conditions may read raw or filtered values, and filtered reads can close
 * rings between columns. check() reports such rings beforehand, while filtering has to end in
 * spite of them. The object also remembers the last record it kept, which is why the order of the
 * calls matters.
 */
#include "tests/support/importattributtestliste.h"
#include "utils/import/datenfilter.h"
#include "utils/import/filter.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filtereinfuegen.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterkopieren.h"
#include "utils/import/filterloeschen.h"
#include "utils/import/filtervergleichsliste.h"

#include <QtTest>

using namespace ImportAttributTestListe;

// Every test builds its own DatenFilter, so previous values and counters do not carry over from
// one test to the next.
class TestDatenFilter : public QObject
{
    Q_OBJECT

private slots:
    void attribute();
    void referenzierteSpalten();
    void ketteOhneWirksameFilterLaesstWert();
    void bedingungenInKraft();
    void zweiterFilterSiehtErgebnisDesErsten();
    void ignorierenBehaeltVorherigenDatensatz();
    void spalteOhneRohwertWirdAufAnfrageGefiltert();
    void zeichenfolgenBedingung_data();
    void zeichenfolgenBedingung();
    void formelBedingung_data();
    void formelBedingung();
    void formelBedingungMitIgnorierterSpalte();
    void kettenBearbeiten();
    void tiefeKopie();
    void pruefung();
    void referenzenFuerDieSeite();
    void rueckbezuege();
    void ringImDatensatzBrichtAb();
    void langeKetteOhneRing();
    void datensaetzeNacheinander();
};

namespace {

// Adds a copy filter to the end of the column's chain. With gefiltert it reads the source column's
// filtered value, which can start that column's chain; otherwise it reads the raw value. The
// pointer returned is meant for further settings, not for deleting.
DatenFilter::FilterKopieren *kopiere(DatenFilter &filter, int spalte, int quelle, bool gefiltert = true)
{
    // The static cast is right only because the container was just created with TypKopieren.
    // Another kind here would make the cast undefined behaviour.
    auto *kopieren = static_cast<DatenFilter::FilterKopieren *>(
        filter.addContainer(spalte, DatenFilter::TypKopieren)->getFilter());
    kopieren->setQuellSpalte(quelle);
    kopieren->setFilterAbarbeiten(gefiltert);
    return kopieren;
}

// Adds a filter that appends text to the running value. The place has to be set, since an insert
// filter left at its default replaces the whole value, as bedingungenInKraft shows.
DatenFilter::FilterEinfuegen *haengeAn(DatenFilter &filter, int spalte, const QString &text)
{
    auto *einfuegen = static_cast<DatenFilter::FilterEinfuegen *>(
        filter.addContainer(spalte, DatenFilter::TypEinfuegen)->getFilter());
    einfuegen->setOrt(DatenFilter::FilterEinfuegen::OrtEnde);
    einfuegen->setInhalt(text);
    return einfuegen;
}

} // namespace

void TestDatenFilter::attribute()
{
    // Written with its namespace because the test method of the same name hides the function here,
    // in spite of the using directive.
    QList<ImportAttribut> liste = ImportAttributTestListe::attribute();
    // Two awkward entries: one attribute without a key and one whose key menge is already taken by
    // Anzahl.
    liste.append(ImportAttribut(42, QStringLiteral("Ohne Key"), QString()));
    liste.append(ImportAttribut(43, QStringLiteral("Doppelt"), QStringLiteral("menge")));
    DatenFilter filter(liste);

    QCOMPARE(filter.getAttributName(Einkaufspreis), QStringLiteral("Einkaufspreis"));
    QCOMPARE(filter.getAttributKey(Einkaufspreis), QStringLiteral("ek"));
    QCOMPARE(filter.getAttributId(QStringLiteral("ek")), int(Einkaufspreis));
    // With a key used twice the first attribute in the list wins, so 43 is not found by its key.
    QCOMPARE(filter.getAttributId(QStringLiteral("menge")), int(Anzahl));
    // An empty key finds nothing, although attribute 42 has an empty one.
    QCOMPARE(filter.getAttributId(QString()), -1);
    QCOMPARE(filter.getAttributId(QStringLiteral("gibtsnicht")), -1);
    QCOMPARE(filter.getAttributName(99), QString());
    QCOMPARE(filter.getAttribut(Bezeichnung).werteListe, (QStringList{"Filter", "Lampe"}));
    QVERIFY(filter.getAttribut(Bezeichnung).nurWerteAusListe);
    // An unknown id gives a default attribute with id -1 instead of an error, so callers can tell
    // it by the id.
    const ImportAttribut leer = filter.getAttribut(99);
    QCOMPARE(leer.id, -1);
    QCOMPARE(leer.typ, 1);
    QVERIFY(leer.key.isEmpty() && leer.werteListe.isEmpty() && !leer.nurWerteAusListe);
    QVERIFY(filter.getAttributIds().contains(Ignorieren));
    // Ids are collected independently of keys, so the entries without key and with a doubled key
    // are both counted.
    QCOMPARE(filter.getAttributIds().size(), liste.size());
    // A placeholder is the key in capitals; for the raw value # is put in front. The flag true
    // asks for the filtered form.
    QCOMPARE(filter.getPlatzhalter(Einkaufspreis, true), QStringLiteral("EK"));
    QCOMPARE(filter.getPlatzhalter(Einkaufspreis, false), QStringLiteral("#EK"));
    QCOMPARE(filter.getPlatzhalter(99, false), QString());
    QCOMPARE(DatenFilter::getRohwertZeichen(), QLatin1Char('#'));
}

void TestDatenFilter::referenzierteSpalten()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    // Covers small letters, a raw reference, a function name and EKX. EKX begins with a known key
    // but must not count as EK, and max is no column.
    const QString formel = QStringLiteral("ek*#vk+max(h1;2)+EKX");
    // The flag true lists the columns read filtered, false those marked with #. Here ek and h1 are
    // filtered and #vk is raw.
    QCOMPARE(filter.getReferenzierteSpalten(formel, true), (QList<int>{Einkaufspreis, Hilfsspalte}));
    QCOMPARE(filter.getReferenzierteSpalten(formel, false), QList<int>{Verkaufspreis});
    QVERIFY(filter.isFormelGueltig(QStringLiteral("EK*#VK+H1")));
    // XY is no known key, which makes the whole formula invalid, and a blank formula is invalid
    // too.
    QVERIFY(!filter.isFormelGueltig(QStringLiteral("EK*XY")));
    QVERIFY(!filter.isFormelGueltig(QStringLiteral("  ")));
}

void TestDatenFilter::ketteOhneWirksameFilterLaesstWert()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    // Puts a container without a chosen kind into the chain. Together with the inactive container
    // below this gives two chains that exist but must not change a value.
    filter.ensureNeuerFilter(Anzahl);
    // Left active, this filter would replace the value by its empty content.
    filter.addContainer(Bezeichnung, DatenFilter::TypFesterInhalt)->setAktiv(false);
    DatenFilter::WertMap gefiltert;
    // false means that the record is kept. Columns whose filters have no effect still appear in
    // the result with their raw values.
    QVERIFY(!filter.filterDatensatz({{Anzahl, QStringLiteral("5")}, {Bezeichnung, QStringLiteral("b")}}, gefiltert));
    QCOMPARE(gefiltert, (DatenFilter::WertMap{{Anzahl, "5"}, {Bezeichnung, "b"}}));
}

void TestDatenFilter::bedingungenInKraft()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    DatenFilter::FilterBedingungContainer *container = filter.addContainer(Anzahl, DatenFilter::TypEinfuegen);
    auto *einfuegen = static_cast<DatenFilter::FilterEinfuegen *>(container->getFilter());
    einfuegen->setInhalt(QStringLiteral("X"));
    DatenFilter::FilterBedingung *bedingung = container->addBedingung();
    bedingung->setSuchMuster(QStringLiteral("1"));
    // A new condition compares with the column it belongs to until another one is set.
    QCOMPARE(bedingung->getVergleichsSpalte(), int(Anzahl));
    QCOMPARE(bedingung->getSpalte(), int(Anzahl));

    DatenFilter::WertMap gefiltert;
    // Present but switched off: the filter runs for every record.
    QVERIFY(!container->isBedingungenAktiv());
    filter.filterDatensatz({{Anzahl, QStringLiteral("2")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("X"));

    container->setBedingungenAktiv(true);
    // The pattern 1 does not occur in 2, so the filter is skipped. In 12 it does occur, which is
    // enough, as the default search is not an exact one.
    filter.filterDatensatz({{Anzahl, QStringLiteral("2")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("2"));
    filter.filterDatensatz({{Anzahl, QStringLiteral("12")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("X"));

    // Switched on without conditions: runs as well.
    container->removeBedingung(5);
    QCOMPARE(container->getBedingungAnzahl(), 1);
    container->removeBedingung(0);
    // Removing the last condition does not turn the switch off. An empty list of conditions then
    // holds for every record.
    QVERIFY(container->isBedingungenAktiv());
    filter.filterDatensatz({{Anzahl, QStringLiteral("2")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("X"));
}

void TestDatenFilter::zweiterFilterSiehtErgebnisDesErsten()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    haengeAn(filter, Anzahl, QStringLiteral("a"));
    DatenFilter::FilterBedingungContainer *zweiter = filter.addContainer(Anzahl, DatenFilter::TypEinfuegen);
    static_cast<DatenFilter::FilterEinfuegen *>(zweiter->getFilter())->setInhalt(QStringLiteral("gesehen"));
    zweiter->setBedingungenAktiv(true);
    DatenFilter::FilterBedingung *bedingung = zweiter->addBedingung();
    // Holds only for values ending in a. The raw 1 does not, but the running 1a, left by the first
    // filter, does.
    bedingung->setSuchTyp(DatenFilter::SuchEnde);
    bedingung->setSuchMuster(QStringLiteral("a"));

    DatenFilter::WertMap gefiltert;
    // Against the raw value the condition would not hold.
    filter.filterDatensatz({{Anzahl, QStringLiteral("1")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("1a"));
    // For the own column, filtered means the running value at this point of the chain. The second
    // filter now sees 1a and replaces it.
    bedingung->setVergleichsSpalteGefiltert(true);
    filter.filterDatensatz({{Anzahl, QStringLiteral("1")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("gesehen"));
}

void TestDatenFilter::ignorierenBehaeltVorherigenDatensatz()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    DatenFilter::FilterBedingungContainer *container = filter.addContainer(Artikelnummer, DatenFilter::TypIgnorieren);
    container->setBedingungenAktiv(true);
    DatenFilter::FilterBedingung *bedingung = container->addBedingung();
    // Upper and lower case are ignored by default, so the pattern Summe also catches SUMME below.
    bedingung->setSuchTyp(DatenFilter::SuchExakt);
    bedingung->setSuchMuster(QStringLiteral("Summe"));
    QVERIFY(filter.hatIgnorierenFilter());

    DatenFilter::WertMap gefiltert;
    QVERIFY(!filter.filterDatensatz({{Artikelnummer, QStringLiteral("A1")}, {Anzahl, QStringLiteral("3")}}, gefiltert));
    // An ignored record returns true and leaves an empty map, even for columns that have no
    // filter.
    QVERIFY(filter.filterDatensatz({{Artikelnummer, QStringLiteral("SUMME")}, {Anzahl, QStringLiteral("9")}}, gefiltert));
    QVERIFY(gefiltert.isEmpty());
    // The ignored record leaves no trace: the previous values still come from A1, true asking for
    // the filtered and false for the raw value, and the counter stays at 1.
    QCOMPARE(filter.getVorherigenWert(Anzahl, true), QStringLiteral("3"));
    QCOMPARE(filter.getVorherigenWert(Artikelnummer, false), QStringLiteral("A1"));
    QCOMPARE(filter.getDatensatzZaehler(), 1);

    // Switching the container off is enough; its conditions may stay. The record with SUMME is
    // then kept.
    container->setAktiv(false);
    QVERIFY(!filter.hatIgnorierenFilter());
    QVERIFY(!filter.filterDatensatz({{Artikelnummer, QStringLiteral("SUMME")}}, gefiltert));
}

void TestDatenFilter::spalteOhneRohwertWirdAufAnfrageGefiltert()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    // The record below has no raw value for this column, so the chain starts from an empty text
    // and gives h.
    haengeAn(filter, Hilfsspalte, QStringLiteral("h"));
    // The copy replaces the raw 1, since no place was set, and its request for the filtered value
    // makes the help column's chain run.
    kopiere(filter, Anzahl, Hilfsspalte);
    DatenFilter::WertMap gefiltert;
    filter.filterDatensatz({{Anzahl, QStringLiteral("1")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("h"));
    // Columns computed on demand belong to the record's filtered values.
    QCOMPARE(gefiltert.value(Hilfsspalte), QStringLiteral("h"));
    QCOMPARE(filter.getVorherigenWert(Hilfsspalte, true), QStringLiteral("h"));
}

void TestDatenFilter::zeichenfolgenBedingung_data()
{
    QTest::addColumn<int>("suchTyp");
    QTest::addColumn<QString>("muster");
    QTest::addColumn<bool>("grossKleinIgnorieren");
    QTest::addColumn<bool>("nurWennErfuellt");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("erfuellt");

    QTest::newRow("anfang") << int(DatenFilter::SuchAnfang) << "ab" << true << true << "ABC" << true;
    QTest::newRow("anfang mit gross klein") << int(DatenFilter::SuchAnfang) << "ab" << false << true << "ABC" << false;
    QTest::newRow("mitte") << int(DatenFilter::SuchMitte) << "b" << true << true << "abc" << true;
    QTest::newRow("ende") << int(DatenFilter::SuchEnde) << "bc" << true << true << "abc" << true;
    QTest::newRow("ende nicht") << int(DatenFilter::SuchEnde) << "ab" << true << true << "abc" << false;
    QTest::newRow("exakt") << int(DatenFilter::SuchExakt) << "ABC" << true << true << "abc" << true;
    // The texts match when case is ignored, and the negated condition therefore fails. In the next
    // row case counts, they differ, and the negation holds.
    QTest::newRow("exakt verneint") << int(DatenFilter::SuchExakt) << "ABC" << true << false << "abc" << false;
    QTest::newRow("exakt verneint mit gross klein")
        << int(DatenFilter::SuchExakt) << "ABC" << false << false << "abc" << true;
    // The ? stands for B and the * for D. A wildcard pattern has to cover the whole value, so b*
    // does not fit abc in the next row.
    QTest::newRow("wildcards") << int(DatenFilter::SuchWildcards) << "a?c*" << true << true << "ABCD" << true;
    QTest::newRow("wildcards ganz") << int(DatenFilter::SuchWildcards) << "b*" << true << true << "abc" << false;
    // An unknown kind of search matches nothing. That makes the plain condition false and the
    // negated one true.
    QTest::newRow("unbekannte suchart") << 9 << "a" << true << true << "a" << false;
    QTest::newRow("unbekannte suchart verneint") << 9 << "a" << true << false << "a" << true;
}

void TestDatenFilter::zeichenfolgenBedingung()
{
    QFETCH(int, suchTyp);
    QFETCH(QString, muster);
    QFETCH(bool, grossKleinIgnorieren);
    QFETCH(bool, nurWennErfuellt);
    QFETCH(QString, wert);
    QFETCH(bool, erfuellt);

    DatenFilter filter(ImportAttributTestListe::attribute());
    // The condition stands alone, outside any chain, but needs the filter for values of other
    // columns. The filter is declared first and so outlives it.
    DatenFilter::FilterBedingung bedingung(Anzahl, &filter);
    bedingung.setSuchTyp(suchTyp);
    bedingung.setSuchMuster(muster);
    bedingung.setGrossKleinIgnorieren(grossKleinIgnorieren);
    bedingung.setNurWennBedingungErfuellt(nurWennErfuellt);
    // Own column and filtered: the comparison uses the text passed to isErfuellt, with no record
    // needed.
    bedingung.setVergleichsSpalteGefiltert(true);
    QCOMPARE(bedingung.isErfuellt(wert), erfuellt);

    // The same against another column's raw value.
    DatenFilter::WertMap gefiltert;
    // Supplies the record from which the raw value of Bezeichnung is read below.
    filter.filterDatensatz({{Bezeichnung, wert}}, gefiltert);
    bedingung.setVergleichsSpalte(Bezeichnung);
    bedingung.setVergleichsSpalteGefiltert(false);
    // The text passed in must no longer matter once another column is compared, hence a word that
    // none of the rows expects.
    QCOMPARE(bedingung.isErfuellt(QStringLiteral("egal")), erfuellt);
}

void TestDatenFilter::formelBedingung_data()
{
    QTest::addColumn<QString>("formel1");
    QTest::addColumn<QString>("formel2");
    QTest::addColumn<int>("vergleich");
    QTest::addColumn<bool>("erfuellt");

    using B = DatenFilter::FilterBedingung;
    // With the values set in the test EK is 2.5 and VK is 4, so EK*2 gives 5 and 5 > 4 holds.
    QTest::newRow("groesser") << "EK*2" << "VK" << int(B::Groesser) << true;
    QTest::newRow("groesser gleich") << "EK*2" << "VK+1" << int(B::GroesserGleich) << true;
    QTest::newRow("kleiner") << "EK" << "VK" << int(B::Kleiner) << true;
    // 2.5 times 3 is 7.5, which is not at most 4.
    QTest::newRow("kleiner gleich nein") << "EK*3" << "VK" << int(B::KleinerGleich) << false;
    QTest::newRow("gleich") << "EK*2" << "VK+1" << int(B::Gleich) << true;
    // The comma is the decimal sign: 4 + 1,000000001 differs from 5 by a billionth and still
    // counts as equal.
    QTest::newRow("gleich fast") << "EK*2" << "VK+1,000000001" << int(B::Gleich) << true;
    QTest::newRow("ungleich") << "EK*2" << "VK" << int(B::Ungleich) << true;
    // The raw article number is 1; its filter appends 0, so the filtered one is 10, and 1 < 10
    // holds.
    QTest::newRow("rohwert") << "#ANR" << "ANR" << int(B::Kleiner) << true;
    // The own column takes the running value handed to isErfuellt, which is 4, since the record
    // has no value for Anzahl.
    QTest::newRow("eigene spalte laufender wert") << "MENGE" << "4" << int(B::Gleich) << true;
    QTest::newRow("unbekannter vergleich") << "1" << "0" << 9 << false;
}

void TestDatenFilter::formelBedingung()
{
    QFETCH(QString, formel1);
    QFETCH(QString, formel2);
    QFETCH(int, vergleich);
    QFETCH(bool, erfuellt);

    DatenFilter filter(ImportAttributTestListe::attribute());
    haengeAn(filter, Artikelnummer, QStringLiteral("0"));
    DatenFilter::WertMap gefiltert;
    // The prices carry a currency sign or code on purpose: formulas have to find the numbers 2.5
    // and 4 in these texts. The record also has to be filtered before the condition is asked.
    filter.filterDatensatz({{Einkaufspreis, QStringLiteral("2,50 €")}, {Verkaufspreis, QStringLiteral("EUR 4")},
                            {Artikelnummer, QStringLiteral("1")}},
                           gefiltert);

    DatenFilter::FilterBedingung bedingung(Anzahl, &filter);
    bedingung.setVergleichsArt(DatenFilter::FilterBedingung::VergleichFormel);
    bedingung.setFormeln(formel1, formel2);
    bedingung.setFormelVergleichsArt(vergleich);
    // The negation is for text comparisons; formula results must come out unchanged, so the row 5
    // > 4 still expects true.
    bedingung.setNurWennBedingungErfuellt(false);
    QCOMPARE(bedingung.isErfuellt(QStringLiteral("4")), erfuellt);
}

void TestDatenFilter::formelBedingungMitIgnorierterSpalte()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    // Without conditions this filter ignores every record in which its column has a raw value.
    filter.addContainer(Einkaufspreis, DatenFilter::TypIgnorieren);
    DatenFilter::FilterBedingungContainer *container = filter.addContainer(Anzahl, DatenFilter::TypFesterInhalt);
    container->setBedingungenAktiv(true);
    DatenFilter::FilterBedingung *bedingung = container->addBedingung();
    bedingung->setVergleichsArt(DatenFilter::FilterBedingung::VergleichFormel);
    bedingung->setFormeln(QStringLiteral("EK"), QStringLiteral("1000"));
    // No record has been filtered yet. The formula needs EK, whose chain asks to ignore, and this
    // alone makes the condition hold.
    QVERIFY(bedingung->isErfuellt(QString()));

    // The column that ignores the record is not among the raw values, so the
    // record is kept; the condition still counts as fulfilled.
    DatenFilter::WertMap gefiltert;
    QVERIFY(!filter.filterDatensatz({{Anzahl, QStringLiteral("1")}}, gefiltert));
    // The fixed content was left empty, so an empty value instead of 1 shows that the condition
    // let the filter run.
    QCOMPARE(gefiltert.value(Anzahl), QString());
    // Now the ignoring column is itself among the raw values, and its own chain drops the record.
    QVERIFY(filter.filterDatensatz({{Anzahl, QStringLiteral("1")}, {Einkaufspreis, QStringLiteral("1")}}, gefiltert));
}

void TestDatenFilter::kettenBearbeiten()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    QCOMPARE(filter.getContainerAnzahl(Anzahl), 0);
    filter.ensureNeuerFilter(Anzahl);
    // The second call adds nothing, because the chain already has its new filter.
    filter.ensureNeuerFilter(Anzahl);
    QCOMPARE(filter.getContainerAnzahl(Anzahl), 1);
    QCOMPARE(filter.getContainer(Anzahl, 0)->getBeschreibung(), QStringLiteral("Neuer Filter"));

    // Created for another column on purpose, so that the insertion has to correct the column. The
    // filter takes the container over, as the test does not delete it.
    auto *neu = new DatenFilter::FilterBedingungContainer(Bezeichnung, &filter);
    neu->setFilterTyp(DatenFilter::TypFesterInhalt);
    neu->addBedingung();
    // The new container goes in front of the one without a kind and gets index 0; the undefined
    // one moves to index 1.
    QCOMPARE(filter.insertContainer(Anzahl, neu), 0);
    // The new column has to reach the container, its filter and its conditions. Otherwise a
    // condition would go on comparing with Bezeichnung.
    QCOMPARE(neu->getSpalte(), int(Anzahl));
    QCOMPARE(neu->getFilter()->getSpalte(), int(Anzahl));
    QCOMPARE(neu->getBedingung(0)->getSpalte(), int(Anzahl));
    QCOMPARE(filter.getContainer(Anzahl, 1)->getFilterTyp(), int(DatenFilter::TypUndefiniert));

    filter.addContainer(Anzahl, DatenFilter::TypLoeschen)->setAktiv(false);
    // The flags include inactive and undefined containers, in this order. The chain has fixed
    // content, an undefined one and an inactive delete filter: 3 in all, 2 without the inactive, 2
    // without the undefined, 1 without both.
    QCOMPARE(filter.getContainerAnzahl(Anzahl, true, true), 3);
    QCOMPARE(filter.getContainerAnzahl(Anzahl, false, true), 2);
    QCOMPARE(filter.getContainerAnzahl(Anzahl, true, false), 2);
    QCOMPARE(filter.getContainerAnzahl(Anzahl, false, false), 1);
    // An index behind the last container gives null instead of failing.
    QVERIFY(!filter.getContainer(Anzahl, 3));

    // The order becomes delete, undefined, fixed content. After the delete filter is removed the
    // undefined container stands at index 0, where the next steps expect it.
    filter.swapContainer(Anzahl, 0, 2);
    QCOMPARE(filter.getContainer(Anzahl, 0)->getFilterTyp(), int(DatenFilter::TypLoeschen));
    filter.removeContainer(Anzahl, 0);
    QCOMPARE(filter.getContainerAnzahl(Anzahl), 2);

    // An undefined container with conditions switched on is a condition
    // without filter.
    QVERIFY(!filter.hatBedingungOhneFilter());
    DatenFilter::FilterBedingungContainer *leer = filter.getContainer(Anzahl, 0);
    QCOMPARE(leer->getFilterTyp(), int(DatenFilter::TypUndefiniert));
    leer->addBedingung();
    // A condition alone does not count until the conditions are switched on.
    QVERIFY(!filter.hatBedingungOhneFilter());
    leer->setBedingungenAktiv(true);
    QVERIFY(filter.hatBedingungOhneFilter());

    // Changing the kind keeps the container; an unknown kind changes nothing.
    leer->setFilterTyp(DatenFilter::TypErsetzen);
    QCOMPARE(leer->getFilterTyp(), int(DatenFilter::TypErsetzen));
    leer->setFilterTyp(42);
    QCOMPARE(leer->getFilterTyp(), int(DatenFilter::TypErsetzen));

    filter.clearFilter();
    QCOMPARE(filter.getContainerAnzahl(Anzahl), 0);
    QVERIFY(filter.getSpaltenMitKette().isEmpty());
}

void TestDatenFilter::tiefeKopie()
{
    DatenFilter quelle(ImportAttributTestListe::attribute());
    haengeAn(quelle, Anzahl, QStringLiteral("!"));
    quelle.setKopierterContainer(quelle.getContainer(Anzahl, 0));
    // Storing the container that is already stored must not destroy it before it is taken over.
    quelle.setKopierterContainer(quelle.getKopierterContainer());
    QVERIFY(quelle.getKopierterContainer());
    // The back pointers matter because conditions and filters look up other columns through them.
    QCOMPARE(quelle.getKopierterContainer()->getDatenFilter(), &quelle);
    DatenFilter::WertMap gefiltert;
    // Filtered before cloning, so that there is a previous record and a counter for the copy to
    // carry along.
    quelle.filterDatensatz({{Anzahl, QStringLiteral("1")}}, gefiltert);

    std::unique_ptr<DatenFilter> kopie(quelle.clone());
    QCOMPARE(kopie->getDatensatzZaehler(), 1);
    QCOMPARE(kopie->getVorherigenWert(Anzahl, true), QStringLiteral("1!"));
    // Container, filter and stored container must all point to the copy. A pointer left on the
    // source would read foreign values and dangle once the source is gone.
    QCOMPARE(kopie->getContainer(Anzahl, 0)->getDatenFilter(), kopie.get());
    QCOMPARE(kopie->getContainer(Anzahl, 0)->getFilter()->getDatenFilter(), kopie.get());
    QCOMPARE(kopie->getKopierterContainer()->getDatenFilter(), kopie.get());
    static_cast<DatenFilter::FilterEinfuegen *>(kopie->getContainer(Anzahl, 0)->getFilter())->setInhalt(QStringLiteral("?"));

    quelle.filterDatensatz({{Anzahl, QStringLiteral("1")}}, gefiltert);
    // The source still appends ! after the copy was changed to ?, so the two share no filter
    // objects.
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("1!"));
    kopie->filterDatensatz({{Anzahl, QStringLiteral("1")}}, gefiltert);
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("1?"));

    // Assigning replaces every chain of the target.
    DatenFilter ziel(ImportAttributTestListe::attribute());
    haengeAn(ziel, Bezeichnung, QStringLiteral("weg"));
    ziel = quelle;
    QCOMPARE(ziel.getContainerAnzahl(Bezeichnung), 0);
    QCOMPARE(ziel.getContainerAnzahl(Anzahl), 1);
    const auto &selbst = ziel;
    ziel = selbst; // assignment to itself, through a reference
    QCOMPARE(ziel.getContainerAnzahl(Anzahl), 1);
}

void TestDatenFilter::pruefung()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    QString meldung;
    DatenFilter::FilterBedingungContainer *ignorieren = filter.addContainer(Anzahl, DatenFilter::TypIgnorieren);
    // Ignoring without any condition is allowed. The complaint comes only when conditions exist
    // but are switched off, since the filter would then drop every record.
    QVERIFY(filter.check(Anzahl, meldung));

    ignorieren->addBedingung();
    QVERIFY(!filter.check(Anzahl, meldung));
    QCOMPARE(meldung, QStringLiteral("Für die sinnvolle Nutzung des Ignorieren-Filters muss mindestens eine "
                                     "Bedingung definiert werden."));
    ignorieren->setBedingungenAktiv(true);
    QVERIFY(filter.check(Anzahl, meldung));

    // A broken formula condition, even in an inactive container.
    ignorieren->setAktiv(false);
    DatenFilter::FilterBedingung *bedingung = ignorieren->addBedingung();
    bedingung->setVergleichsArt(DatenFilter::FilterBedingung::VergleichFormel);
    // The first formula is correct and the second breaks off after the operator, so the message
    // has to quote the second.
    bedingung->setFormeln(QStringLiteral("EK*2"), QStringLiteral("VK*"));
    QVERIFY(!filter.check(Anzahl, meldung));
    QCOMPARE(meldung, QStringLiteral("Die Formel \"VK*\" ist nicht korrekt."));
    // A missing formula is as wrong as a broken one, and the first formula is checked too.
    bedingung->setFormeln(QString(), QStringLiteral("VK"));
    QVERIFY(!filter.check(Anzahl, meldung));
    QCOMPARE(meldung, QStringLiteral("Die Formel \"\" ist nicht korrekt."));
    bedingung->setFormeln(QStringLiteral("EK"), QStringLiteral("VK"));
    QVERIFY(filter.check(Anzahl, meldung));

    // Attribute 99 does not exist, so the copy filter has no source it could read.
    kopiere(filter, Anzahl, 99);
    QVERIFY(!filter.check(Anzahl, meldung));
    QVERIFY(meldung.startsWith(QStringLiteral("Für den Kopieren-Filter")));
    // The check concerns the column asked for: errors in the chain of Anzahl do not count against
    // Bezeichnung.
    QVERIFY(filter.check(Bezeichnung, meldung));
}

void TestDatenFilter::referenzenFuerDieSeite()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    kopiere(filter, Anzahl, Artikelnummer, true);
    kopiere(filter, Anzahl, Bezeichnung, false);
    DatenFilter::FilterBedingungContainer *container = filter.addContainer(Anzahl, DatenFilter::TypBerechnen);
    // MENGE is the own column and drops out, EK is read filtered and #VK raw.
    static_cast<DatenFilter::FilterBerechnen *>(container->getFilter())->setAusdruck(QStringLiteral("MENGE*EK+#VK"));
    container->setBedingungenAktiv(true);
    DatenFilter::FilterBedingung *zeichen = container->addBedingung();
    zeichen->setVergleichsSpalte(Sieben);
    zeichen->setVergleichsSpalteGefiltert(true);
    DatenFilter::FilterBedingung *formel = container->addBedingung();
    formel->setVergleichsArt(DatenFilter::FilterBedingung::VergleichFormel);
    // H1 adds a filtered reference. #ANR adds a raw one to a column that the first copy filter
    // already reads filtered, so Artikelnummer ends up in both sets.
    formel->setFormeln(QStringLiteral("H1+MENGE"), QStringLiteral("#ANR"));

    // The string condition's column counts as raw, even though it reads the
    // filtered value; the own column is left out.
    QCOMPARE(filter.getGefilterteReferenzen(Anzahl, {}), (QSet<int>{Artikelnummer, Einkaufspreis, Hilfsspalte}));
    QCOMPARE(filter.getUngefilterteReferenzen(Anzahl, {}), (QSet<int>{Bezeichnung, Verkaufspreis, Sieben, Artikelnummer}));

    // References of an inactive container do not count, neither those of its filter nor those of
    // its conditions. Only the two copy filters remain.
    container->setAktiv(false);
    QCOMPARE(filter.getGefilterteReferenzen(Anzahl, {}), QSet<int>{Artikelnummer});
    QCOMPARE(filter.getUngefilterteReferenzen(Anzahl, {}), QSet<int>{Bezeichnung});
    // Being read by others does not matter: a column without a chain of its own has no references.
    QVERIFY(filter.getGefilterteReferenzen(Einkaufspreis, {}).isEmpty());
}

void TestDatenFilter::rueckbezuege()
{
    QString meldung;
    {
        DatenFilter filter(ImportAttributTestListe::attribute());
        // A reference in one direction is no ring; it becomes one only when Einkaufspreis reads
        // back.
        kopiere(filter, Anzahl, Einkaufspreis);
        QVERIFY(!filter.hatRueckbezuege());
        QVERIFY(filter.check(Anzahl, meldung));
        kopiere(filter, Einkaufspreis, Anzahl);
        QVERIFY(filter.hatRueckbezuege());
        QVERIFY(!filter.check(Anzahl, meldung));
        // The path starts and ends with the column that was checked and uses the attribute names,
        // which is why Anzahl appears as Menge.
        QCOMPARE(meldung, QStringLiteral("Die Filter lesen ihre gefilterten Werte gegenseitig im Kreis: "
                                         "Menge → Einkaufspreis → Menge. Bitte einen der Bezüge entfernen "
                                         "oder den ungefilterten Wert lesen."));
    }
    {
        // A ring of three columns.
        DatenFilter filter(ImportAttributTestListe::attribute());
        kopiere(filter, Anzahl, Einkaufspreis);
        kopiere(filter, Einkaufspreis, Verkaufspreis);
        QVERIFY(!filter.hatRueckbezuege());
        kopiere(filter, Verkaufspreis, Anzahl);
        QVERIFY(filter.hatRueckbezuege());
        // The same ring seen from another column, so the path in the message begins with
        // Einkaufspreis.
        QVERIFY(!filter.check(Einkaufspreis, meldung));
        QVERIFY(meldung.contains(QStringLiteral("Einkaufspreis → Verkaufspreis → Menge → Einkaufspreis")));
        // Reading the raw value breaks the ring.
        static_cast<DatenFilter::FilterKopieren *>(filter.getContainer(Verkaufspreis, 0)->getFilter())
            ->setFilterAbarbeiten(false);
        QVERIFY(!filter.hatRueckbezuege());
        QVERIFY(filter.check(Einkaufspreis, meldung));
    }
    {
        // A column that copies its own filtered value lists itself; at run
        // time that is the running value, so the check lets it pass.
        DatenFilter filter(ImportAttributTestListe::attribute());
        kopiere(filter, Anzahl, Anzahl);
        // The two answers differ here: hatRueckbezuege counts the reference of a column to itself,
        // check() does not.
        QVERIFY(filter.hatRueckbezuege());
        QVERIFY(filter.check(Anzahl, meldung));
    }
    {
        // Rings through conditions and comparison lists, which the page's
        // reference sets do not show.
        DatenFilter filter(ImportAttributTestListe::attribute());
        kopiere(filter, Anzahl, Einkaufspreis);
        DatenFilter::FilterBedingungContainer *container = filter.addContainer(Einkaufspreis, DatenFilter::TypFesterInhalt);
        container->setBedingungenAktiv(true);
        DatenFilter::FilterBedingung *bedingung = container->addBedingung();
        bedingung->setVergleichsSpalte(Anzahl);
        // The condition still reads the raw value of Anzahl, and raw reads cannot close a ring.
        QVERIFY(filter.check(Anzahl, meldung));
        bedingung->setVergleichsSpalteGefiltert(true);
        // hatRueckbezuege relies on the reference sets, where a text condition counts as raw.
        // check() follows what is really read and finds the ring from both of its columns.
        QVERIFY(!filter.hatRueckbezuege());
        QVERIFY(!filter.check(Anzahl, meldung));
        QVERIFY(!filter.check(Einkaufspreis, meldung));
        // Conditions that are switched off are not evaluated, so their reference no longer closes
        // the ring.
        container->setBedingungenAktiv(false);
        QVERIFY(filter.check(Anzahl, meldung));

        auto *liste = static_cast<DatenFilter::FilterVergleichsListe *>(
            filter.addContainer(Einkaufspreis, DatenFilter::TypVergleichsListe)->getFilter());
        // The comparison list reads the filtered value of its source column unless told otherwise,
        // which closes the ring again until the raw value is chosen.
        liste->setQuellSpalte(Anzahl);
        QVERIFY(!filter.check(Anzahl, meldung));
        liste->setFilterAbarbeiten(false);
        QVERIFY(filter.check(Anzahl, meldung));
    }
}

void TestDatenFilter::ringImDatensatzBrichtAb()
{
    // Rings that were never checked (a stored filter) still end: the column
    // that is already running gives its raw value.
    DatenFilter filter(ImportAttributTestListe::attribute());
    // Appending instead of replacing leaves a trace of every column visited, so the result shows
    // the path taken.
    kopiere(filter, Anzahl, Einkaufspreis)->setPlatzierung(DatenFilter::PlatzierungEnde);
    kopiere(filter, Einkaufspreis, Verkaufspreis)->setPlatzierung(DatenFilter::PlatzierungEnde);
    kopiere(filter, Verkaufspreis, Anzahl)->setPlatzierung(DatenFilter::PlatzierungEnde);
    DatenFilter::FilterBedingungContainer *container = filter.addContainer(Bezeichnung, DatenFilter::TypFesterInhalt);
    container->setBedingungenAktiv(true);
    DatenFilter::FilterBedingung *bedingung = container->addBedingung();
    bedingung->setVergleichsArt(DatenFilter::FilterBedingung::VergleichFormel);
    bedingung->setFormeln(QStringLiteral("BEZ+MENGE"), QStringLiteral("0"));
    // Comes after the copy filter in the chain of Anzahl. The mark must therefore stand at the
    // very end, and the other columns of the ring must not contain it.
    haengeAn(filter, Anzahl, QStringLiteral("!"));

    DatenFilter::WertMap gefiltert;
    QVERIFY(!filter.filterDatensatz({{Anzahl, QStringLiteral("1")}, {Einkaufspreis, QStringLiteral("2")},
                                     {Verkaufspreis, QStringLiteral("3")}, {Bezeichnung, QStringLiteral("4")}},
                                    gefiltert));
    // Anzahl starts with 1 and asks for Einkaufspreis, which starts with 2 and asks for
    // Verkaufspreis. That one appends the raw 1 of the running Anzahl to its 3, giving 31, then
    // 231, then 1231 and the mark.
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("1231!"));
    // Einkaufspreis and Verkaufspreis keep the values computed on request. If their chains ran
    // again later, Verkaufspreis would become 31231!.
    QCOMPARE(gefiltert.value(Einkaufspreis), QStringLiteral("231"));
    QCOMPARE(gefiltert.value(Verkaufspreis), QStringLiteral("31"));
    // The fixed content is empty, so the formula condition, which reads into the ring through
    // MENGE, was evaluated and held.
    QCOMPARE(gefiltert.value(Bezeichnung), QString());
}

void TestDatenFilter::langeKetteOhneRing()
{
    // Every column copies the next one's filtered value: deep, but no ring.
    const int anzahl = 2000;
    QList<ImportAttribut> liste;
    for (int id = 0; id < anzahl; ++id)
        liste.append(ImportAttribut(id, QString::number(id), QStringLiteral("k%1").arg(id)));
    DatenFilter filter(liste);
    // Stops one column early: the last one has no successor and keeps its raw value.
    for (int id = 0; id + 1 < anzahl; ++id)
        kopiere(filter, id, id + 1)->setPlatzierung(DatenFilter::PlatzierungEnde);
    QString meldung;
    QVERIFY(filter.check(0, meldung));
    QVERIFY(!filter.hatRueckbezuege());

    DatenFilter::WertMap roh;
    for (int id = 0; id < anzahl; ++id)
        roh.insert(id, QStringLiteral("x"));
    DatenFilter::WertMap gefiltert;
    QVERIFY(!filter.filterDatensatz(roh, gefiltert));
    // Each column adds its own x to the text of the next one. The last has length 1, the one
    // before it 2, and column 0 has 2000.
    QCOMPARE(gefiltert.value(0).size(), anzahl);
    QCOMPARE(gefiltert.value(anzahl - 1), QStringLiteral("x"));
}

// Record after record, with columns coming and going, ignored records and a
// filter reading the previous record: a caller that passes one map again and
// again gets what a caller that keeps every result gets, and kept results
// never change afterwards.
void TestDatenFilter::datensaetzeNacheinander()
{
    DatenFilter einer(ImportAttributTestListe::attribute());
    haengeAn(einer, Anzahl, QStringLiteral("!"));
    haengeAn(einer, Hilfsspalte, QStringLiteral("h"));
    // The help column is in none of the records, so it is computed on request whenever Bezeichnung
    // is present, and replaces its value by h.
    kopiere(einer, Bezeichnung, Hilfsspalte);
    DatenFilter::FilterBedingungContainer *ignorieren = einer.addContainer(Artikelnummer, DatenFilter::TypIgnorieren);
    ignorieren->setBedingungenAktiv(true);
    DatenFilter::FilterBedingung *summe = ignorieren->addBedingung();
    summe->setSuchTyp(DatenFilter::SuchExakt);
    summe->setSuchMuster(QStringLiteral("Summe"));
    // Takes the value from the previous kept record. The condition below has no pattern, so an
    // exact match means an empty price, and only gaps are filled.
    DatenFilter::FilterBedingungContainer *vorher = einer.addContainer(Einkaufspreis, DatenFilter::TypVorherigerDatensatz);
    vorher->setBedingungenAktiv(true);
    vorher->addBedingung()->setSuchTyp(DatenFilter::SuchExakt);
    // Copied after the chains are complete, so both filters follow the same rules but keep
    // separate previous records.
    DatenFilter anderer(einer);

    // Columns drop out and return, and the record with SUMME stands right before a gap: the price
    // missing in A4 has to come from A3, not from the ignored record.
    const QList<DatenFilter::WertMap> saetze = {
        {{Artikelnummer, QStringLiteral("A1")}, {Anzahl, QStringLiteral("1")}, {Einkaufspreis, QStringLiteral("2,50")}},
        {{Artikelnummer, QStringLiteral("A2")}, {Anzahl, QStringLiteral("2")}, {Einkaufspreis, QString()}},
        {{Artikelnummer, QStringLiteral("A3")}, {Anzahl, QStringLiteral("3")}, {Einkaufspreis, QStringLiteral("4")}},
        {{Artikelnummer, QStringLiteral("SUMME")}, {Anzahl, QStringLiteral("9")}, {Einkaufspreis, QString()}},
        {{Artikelnummer, QStringLiteral("A4")}, {Anzahl, QStringLiteral("4")}, {Einkaufspreis, QString()}},
        {{Artikelnummer, QStringLiteral("A5")}, {Bezeichnung, QStringLiteral("b")}},
        {{Artikelnummer, QStringLiteral("A6")}, {Bezeichnung, QStringLiteral("c")}},
        {{Artikelnummer, QStringLiteral("A7")}, {Anzahl, QStringLiteral("7")}, {Einkaufspreis, QString()}},
        {{Artikelnummer, QStringLiteral("A8")}, {Anzahl, QStringLiteral("8")}, {Einkaufspreis, QStringLiteral("1")}},
        {{Artikelnummer, QStringLiteral("A9")}, {Anzahl, QStringLiteral("9")}, {Einkaufspreis, QString()}},
    };
    // Lives through all rounds and is passed in again each time, so leftovers of the last record,
    // such as a column now missing, would show up against the fresh map.
    DatenFilter::WertMap wieder;
    QList<DatenFilter::WertMap> behalten;
    QList<DatenFilter::WertMap> kopien;
    for (int runde = 0; runde < 3; ++runde) {
        for (const DatenFilter::WertMap &satz : saetze) {
            DatenFilter::WertMap eigenes;
            const bool ignoriert = anderer.filterDatensatz(satz, eigenes);
            QCOMPARE(einer.filterDatensatz(satz, wieder), ignoriert);
            QCOMPARE(wieder, eigenes);
            // A copy that shares nothing with the filter's maps.
            DatenFilter::WertMap kopie;
            // Copying a QString shares its data until one side changes. Building it from pointer
            // and length forces new memory, so later writes into a shared buffer cannot reach this
            // copy.
            for (auto it = eigenes.cbegin(); it != eigenes.cend(); ++it)
                kopie.insert(it.key(), QString(it.value().constData(), it.value().size()));
            behalten.append(eigenes);
            kopien.append(kopie);
            // Compared after ignored records too, where both filters must still hold the price of
            // the last kept record.
            QCOMPARE(einer.getVorherigenWert(Einkaufspreis, true), anderer.getVorherigenWert(Einkaufspreis, true));
        }
    }
    // Only now, after all rounds, are the kept maps compared with the separate copies, so a change
    // made at any later record is noticed.
    QCOMPARE(behalten, kopien);
    // An ignored record adds an empty map, so in the first round the index equals the position in
    // saetze: 1 is A2 with the price of A1, and 4 is A4 with the price of A3.
    QCOMPARE(kopien.at(1).value(Einkaufspreis), QStringLiteral("2,50"));
    QCOMPARE(kopien.at(4).value(Einkaufspreis), QStringLiteral("4"));
    QCOMPARE(kopien.at(5).value(Bezeichnung), QStringLiteral("h"));
    QCOMPARE(kopien.at(7).value(Anzahl), QStringLiteral("7!"));
    // Ten records less the ignored one make 9 per round, and three rounds give 27.
    QCOMPARE(einer.getDatensatzZaehler(), 27);
}

QTEST_GUILESS_MAIN(TestDatenFilter)
#include "tst_datenfilter.moc"
