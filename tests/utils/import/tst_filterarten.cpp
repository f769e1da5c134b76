/*
 * Checks what the filter kinds do to the values of a record. Most tests add a container to a
 * DatenFilter, set it up through JSON or setters and send records through filterDatensatz(), which
 * fills a map of filtered values and returns true when the record is to be ignored. Others look at
 * rounding, formula checks, defaults, attribute names and cloning directly. TestQuelle stands in
 * for the article master data and notes the requests it gets. Locale and clock apply to the whole
 * process, so the tests that change them put them back at their end.
 */
#include "tests/support/importattributtestliste.h"
#include "utils/import/datenfilter.h"
#include "utils/import/filter.h"
#include "utils/import/filterartikelstammdaten.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/formel.h"
#include "utils/import/filtereinfuegen.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterkopieren.h"
#include "utils/import/filterloeschen.h"
#include "utils/import/filtervergleichsliste.h"
#include "utils/import/filtervorherigerdatensatz.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ImportAttributTestListe;

// The slots run in the order of their declaration, and those ending in _data provide the rows for
// the slot of the same name. Apart from locale and clock they share no state, since each builds
// its own filter.
class TestFilterArten : public QObject
{
    Q_OBJECT

private slots:
    void anwenden_data();
    void anwenden();
    void neueFilterHabenIhreVorgaben();
    void rundung_data();
    void rundung();
    void berechnenLiestRohUndGefiltert();
    void berechnenSchreibtPreiseFuerPreisspalten();
    void berechnenPruefung();
    void berechnenUeberVieleDatensaetze_data();
    void berechnenUeberVieleDatensaetze();
    void kopierenPruefung_data();
    void kopierenPruefung();
    void vorherigerDatensatz();
    void artikelStammDaten();
    void stammDatenAttribute();
    void klonBehaeltEinstellungen();
};

namespace {

// A source that knows one article, found by its number in key 1.
class TestQuelle : public StammDatenQuelleBase
{
public:
    // The base source answers false here, which artikelStammDaten() checks before it installs this
    // one.
    bool istVerfuegbar() const override { return true; }
    // Answers with fixed data for key1 4711. The values are chosen so that their formatted texts
    // differ clearly, because artikelStammDaten() recognises an attribute by its text: 12,50 for
    // the list price, 3,5 kg for the stock, 1.500 g for the weight and 70 for the supplier number.
    StammDatenArtikel getArtikel(const QString &key1, const QString &key2, const QString &, const QString &,
                                 int parameter, const QString &) override
    {
        // Noted before the key is checked, so unsuccessful requests are listed too. The three
        // parts are joined by a bar, for example 4711|alt|0.
        anfragen.append(key1 + QLatin1Char('|') + key2 + QLatin1Char('|') + QString::number(parameter));
        StammDatenArtikel artikel;
        // For other numbers the article goes back as constructed, without gefunden being set here.
        if (key1 != QLatin1String("4711"))
            return artikel;
        artikel.gefunden = true;
        artikel.artikelnummer = QStringLiteral("4711-A");
        artikel.listenpreis = Preis(12.5);
        artikel.bestand = Menge(3.5, Menge::Kilogramm);
        artikel.gewicht = Gewicht(1500);
        artikel.hauptlieferantNummer = 70;
        return artikel;
    }
    // The test reads this through the plain pointer it keeps after handing the source to the
    // filter.
    QStringList anfragen;
};

} // namespace

// Each row gives a kind, its settings as JSON, the value of the article number, the value of
// menge, the expected article number and whether the record is ignored. The filter under test sits
// on the article number, and menge matters only to rows that name it as their source.
void TestFilterArten::anwenden_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("einstellungen");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<bool>("ignoriert");

    const int loeschen = DatenFilter::TypLoeschen;
    // Positions count from 0 and both ends are included: 1 to 2 removes b and c from abcdef and
    // leaves adef. The placeholder takes further keys, which therefore have to begin with a comma.
    const QString bereich = QStringLiteral(R"({"Loeschart":"zeichenbereich","Von":1,"Bis":2%1})");
    QTest::newRow("loeschen bereich") << loeschen << bereich.arg("") << "abcdef" << "" << "adef" << false;
    // Counted from the right, f is position 0, so 1 to 2 covers e and d and abcf remains.
    QTest::newRow("loeschen bereich von rechts")
        << loeschen << bereich.arg(R"(,"VonRechts":"T")") << "abcdef" << "" << "abcf" << false;
    // BisEnde overrides Bis: everything from position 1 goes, leaving a, or f in the next row,
    // where counting starts at the right.
    QTest::newRow("loeschen bis ende") << loeschen << bereich.arg(R"(,"BisEnde":"T")") << "abcdef" << "" << "a" << false;
    QTest::newRow("loeschen bis ende von rechts")
        << loeschen << bereich.arg(R"(,"BisEnde":"T","VonRechts":"T")") << "abcdef" << "" << "f" << false;
    // A start behind the last character leaves the value alone, and so does an end before the
    // start in the next row. An end beyond the text is allowed, though: 4 to 20 removes e and f.
    QTest::newRow("loeschen von hinter dem ende")
        << loeschen << R"({"Loeschart":"zeichenbereich","Von":9,"Bis":12})" << "abc" << "" << "abc" << false;
    QTest::newRow("loeschen bis vor von")
        << loeschen << R"({"Loeschart":"zeichenbereich","Von":3,"Bis":1})" << "abcdef" << "" << "abcdef" << false;
    QTest::newRow("loeschen bis ueber das ende")
        << loeschen << R"({"Loeschart":"zeichenbereich","Von":4,"Bis":20})" << "abcdef" << "" << "abcd" << false;
    // The text before the first match goes and the pattern itself stays. From the right it is the
    // text behind the last match that goes, so ab-cd- remains.
    QTest::newRow("loeschen bis suchmuster")
        << loeschen << R"({"Loeschart":"bis_suchmuster","BisSuchmuster":"-"})" << "ab-cd-ef" << "" << "-cd-ef" << false;
    QTest::newRow("loeschen bis suchmuster von rechts")
        << loeschen << R"({"Loeschart":"bis_suchmuster","BisSuchmuster":"-","VonRechtsBisSuchmuster":"T"})"
        << "ab-cd-ef" << "" << "ab-cd-" << false;
    // In contrast to the mode before, the pattern is removed too: the first hyphen and everything
    // behind it. From the right, everything up to and including the last hyphen goes, leaving ef.
    QTest::newRow("loeschen ab suchmuster")
        << loeschen << R"({"Loeschart":"ab_suchmuster","AbSuchmuster":"-"})" << "ab-cd-ef" << "" << "ab" << false;
    QTest::newRow("loeschen ab suchmuster von rechts")
        << loeschen << R"({"Loeschart":"ab_suchmuster","AbSuchmuster":"-","VonRechtsAbSuchmuster":"T"})"
        << "ab-cd-ef" << "" << "ef" << false;
    // A match at position 0 changes nothing in this direction, so the value keeps both the hyphen
    // and the x.
    QTest::newRow("loeschen ab suchmuster von rechts an stelle 0")
        << loeschen << R"({"Loeschart":"ab_suchmuster","AbSuchmuster":"-","VonRechtsAbSuchmuster":"T"})" << "-x"
        << "" << "-x" << false;
    // The search ignores case without a setting for it: the pattern X finds the small x.
    QTest::newRow("loeschen ab suchmuster ohne gross klein")
        << loeschen << R"({"Loeschart":"ab_suchmuster","AbSuchmuster":"X"})" << "abxcd" << "" << "ab" << false;
    QTest::newRow("loeschen ab leerem suchmuster")
        << loeschen << R"({"Loeschart":"ab_suchmuster","AbSuchmuster":""})" << "abc" << "" << "abc" << false;
    // The character classes and the single characters add up: 1 and 2 go as digits, x goes because
    // it is listed, and ab remains.
    QTest::newRow("loeschen ziffern und zeichen")
        << loeschen << R"({"Loeschart":"zeichentyp","AlleZiffern":"T","EinzelZeichen":"x"})" << "a1x2b" << ""
        << "ab" << false;
    // Letters are meant in the Unicode sense, so Ä and ß go along with b. A test for a to z would
    // leave them in place.
    QTest::newRow("loeschen buchstaben")
        << loeschen << R"({"Loeschart":"zeichentyp","AlleBuchstaben":"T"})" << "Äß1-b" << "" << "1-" << false;
    // Blanks count as special characters just like the hyphen and the exclamation mark, while ü is
    // a letter and stays.
    QTest::newRow("loeschen sonderzeichen")
        << loeschen << R"({"Loeschart":"zeichentyp","AlleSonderzeichen":"T"})" << "a-ü c!" << "" << "aüc" << false;
    // Single characters are matched with their case, unlike the search patterns: from AaBb the
    // list aB removes the small a and the capital B.
    QTest::newRow("loeschen einzelzeichen mit gross klein")
        << loeschen << R"({"Loeschart":"zeichentyp","EinzelZeichen":"aB"})" << "AaBb" << "" << "Ab" << false;

    const int einfuegen = DatenFilter::TypEinfuegen;
    QTest::newRow("einfuegen position")
        << einfuegen << R"({"Ort":"Position","Inhalt":"-","Position":2})" << "abcd" << "" << "ab-cd" << false;
    // Two characters from either end of abcd is the same gap, so this row alone does not show the
    // direction. The rows with position 9 do.
    QTest::newRow("einfuegen position von rechts")
        << einfuegen << R"({"Ort":"Position","Inhalt":"-","Position":2,"VonRechts":"T"})" << "abcd" << "" << "ab-cd"
        << false;
    // A position beyond the text is moved to its far end: behind ab when counting from the left,
    // in front of it when counting from the right.
    QTest::newRow("einfuegen position hinter ende")
        << einfuegen << R"({"Ort":"Position","Inhalt":"-","Position":9})" << "ab" << "" << "ab-" << false;
    QTest::newRow("einfuegen position hinter ende von rechts")
        << einfuegen << R"({"Ort":"Position","Inhalt":"-","Position":9,"VonRechts":"T"})" << "ab" << "" << "-ab"
        << false;
    QTest::newRow("einfuegen anfang") << einfuegen << R"({"Ort":"Anfang","Inhalt":"X"})" << "ab" << "" << "Xab" << false;
    QTest::newRow("einfuegen ende") << einfuegen << R"({"Ort":"Ende","Inhalt":"X"})" << "ab" << "" << "abX" << false;
    // Without Ort the whole value is replaced, which is the default for a missing key.
    QTest::newRow("einfuegen ersetzen") << einfuegen << R"({"Inhalt":"X"})" << "ab" << "" << "X" << false;

    const int ersetzen = DatenFilter::TypErsetzen;
    // The search text is in capitals and the inputs are mostly small, so the second placeholder,
    // the flag for ignoring case, decides whether there is a match.
    const QString muster = QStringLiteral(R"({"SuchArt":"%1","SuchMuster":"AB","ZielWert":"x","GrossKleinIgnorieren":"%2"})");
    QTest::newRow("ersetzen anfang") << ersetzen << muster.arg("Anfang", "T") << "abcab" << "" << "xcab" << false;
    // Mitte replaces every occurrence, not just the first: abcab becomes xcx. Anfang and Ende
    // touch a single place.
    QTest::newRow("ersetzen mitte") << ersetzen << muster.arg("Mitte", "T") << "abcab" << "" << "xcx" << false;
    QTest::newRow("ersetzen ende") << ersetzen << muster.arg("Ende", "T") << "abcab" << "" << "abcx" << false;
    QTest::newRow("ersetzen exakt") << ersetzen << muster.arg("Exakt", "T") << "ab" << "" << "x" << false;
    // Exakt compares the whole value, so abc is left alone although it begins with the pattern.
    QTest::newRow("ersetzen exakt nur ganz") << ersetzen << muster.arg("Exakt", "T") << "abc" << "" << "abc" << false;
    QTest::newRow("ersetzen anfang mit gross klein")
        << ersetzen << muster.arg("Anfang", "F") << "abcab" << "" << "abcab" << false;
    QTest::newRow("ersetzen mitte mit gross klein") << ersetzen << muster.arg("Mitte", "F") << "ABab" << "" << "xab" << false;

    QTest::newRow("fester inhalt")
        << int(DatenFilter::TypFesterInhalt) << R"({"FesterInhalt":"fest"})" << "ab" << "" << "fest" << false;
    // This kind has no settings of its own and takes the whole record out, not just the column.
    QTest::newRow("ignorieren") << int(DatenFilter::TypIgnorieren) << "{}" << "ab" << "" << "" << true;

    const int kopieren = DatenFilter::TypKopieren;
    // FilterAbarbeiten is left out and therefore off, so the copied quantity is the raw one.
    const QString kopie = QStringLiteral(R"({"QuellSpalte":"menge","Platzierung":"%1"})");
    QTest::newRow("kopieren anfang") << kopieren << kopie.arg("Anfang") << "ab" << "5" << "5ab" << false;
    QTest::newRow("kopieren ende") << kopieren << kopie.arg("Ende") << "ab" << "5" << "ab5" << false;
    QTest::newRow("kopieren ersetzen") << kopieren << kopie.arg("KomplettErsetzen") << "ab" << "5" << "5" << false;

    const int liste = DatenFilter::TypVergleichsListe;
    // The source is the filter's own column, so the input is looked up in the list A to 1, B to 2.
    // The placeholders are the case in which the action runs, the action, and further keys
    // beginning with a comma.
    const QString ab = QStringLiteral(R"({"QuellSpalte":"artikelnummer","FilterAbarbeiten":"T","SuchTyp":"Exakt",)"
                                      R"("Liste":[{"Suchmuster":"A","Zielwert":"1"},{"Suchmuster":"B","Zielwert":"2"}],)"
                                      R"("Treffer":"%1","Aktion":"%2"%3})");
    // The action runs when nothing matches: C is in neither entry, so the record is ignored. The
    // next row has a match and the value stays as it is.
    QTest::newRow("liste kein treffer ignoriert")
        << liste << ab.arg("KeinTreffer", "Ignorieren", "") << "C" << "" << "" << true;
    QTest::newRow("liste treffer behaelt")
        << liste << ab.arg("KeinTreffer", "Ignorieren", "") << "A" << "" << "A" << false;
    // With a default target switched on, the case in which the action does not run is no longer
    // without effect: A is found and the value becomes D.
    QTest::newRow("liste treffer mit vorgabe")
        << liste << ab.arg("KeinTreffer", "Ignorieren", R"(,"IsDefaultZielwert":"T","DefaultZielwert":"D")") << "A"
        << "" << "D" << false;
    // With KeinTreffer the target comes from the first entry that does not match. B fails against
    // the entry A, whose target is 1, although B itself is in the list.
    QTest::newRow("liste erstes ohne treffer ersetzt")
        << liste << ab.arg("KeinTreffer", "KomplettErsetzen", "") << "B" << "" << "1" << false;
    // Case is ignored when the key is missing, so the small b finds the entry B and takes its
    // target 2.
    QTest::newRow("liste treffer ersetzt")
        << liste << ab.arg("TrefferGefunden", "KomplettErsetzen", "") << "b" << "" << "2" << false;
    QTest::newRow("liste treffer ignoriert")
        << liste << ab.arg("TrefferGefunden", "Ignorieren", "") << "B" << "" << "" << true;
    // The mirror image of the earlier row with a default: the action waits for a match, C has
    // none, and D is written.
    QTest::newRow("liste ohne treffer mit vorgabe")
        << liste << ab.arg("TrefferGefunden", "KomplettErsetzen", R"(,"IsDefaultZielwert":"T","DefaultZielwert":"D")")
        << "C" << "" << "D" << false;
    // An empty list cannot match, so with KeinTreffer and Ignorieren each record is dropped.
    QTest::newRow("liste leer ignoriert alles")
        << liste << R"({"QuellSpalte":"artikelnummer","FilterAbarbeiten":"T","Liste":[],"Treffer":"KeinTreffer","Aktion":"Ignorieren"})"
        << "A" << "" << "" << true;
    // Surrounding blanks are left out of the comparison, so the value equals A, but the action
    // works on the original text. That is why the result is x followed by the input with both of
    // its blanks.
    QTest::newRow("liste vergleicht vereinfacht aendert wert")
        << liste
        << R"({"QuellSpalte":"artikelnummer","FilterAbarbeiten":"T","SuchTyp":"Exakt","Liste":[{"Suchmuster":"A","Zielwert":"x"}],"Treffer":"TrefferGefunden","Aktion":"AnfangSetzen"})"
        << " A " << "" << "x A " << false;
    // The question mark stands for one character and the star for any rest, and case is ignored.
    // ABCDE matches a?c* and gets the target appended.
    QTest::newRow("liste wildcards")
        << liste
        << R"({"QuellSpalte":"artikelnummer","FilterAbarbeiten":"T","SuchTyp":"Wildcards","Liste":[{"Suchmuster":"a?c*","Zielwert":"W"}],"Treffer":"TrefferGefunden","Aktion":"EndeSetzen"})"
        << "ABCDE" << "" << "ABCDEW" << false;
    // A wildcard pattern has to cover the whole value. The part bc would match b?, but the a in
    // front of it prevents a match.
    QTest::newRow("liste wildcards ganzer text")
        << liste
        << R"({"QuellSpalte":"artikelnummer","FilterAbarbeiten":"T","SuchTyp":"Wildcards","Liste":[{"Suchmuster":"b?","Zielwert":"W"}],"Treffer":"TrefferGefunden","Aktion":"EndeSetzen"})"
        << "abc" << "" << "abc" << false;
    // TrefferErsetzen exchanges the matched parts instead of the whole value. Both the capital and
    // the small b are replaced, and the c between them stays.
    QTest::newRow("liste treffer im text ersetzen")
        << liste
        << R"({"QuellSpalte":"artikelnummer","FilterAbarbeiten":"T","SuchTyp":"Mitte","Liste":[{"Suchmuster":"b","Zielwert":"X"}],"Treffer":"TrefferGefunden","Aktion":"TrefferErsetzen"})"
        << "aBcb" << "" << "aXcX" << false;
    QTest::newRow("liste mit gross klein")
        << liste
        << R"({"QuellSpalte":"artikelnummer","FilterAbarbeiten":"T","SuchTyp":"Anfang","GrossKleinIgnorieren":"F","Liste":[{"Suchmuster":"a","Zielwert":"X"}],"Treffer":"TrefferGefunden","Aktion":"KomplettErsetzen"})"
        << "Abc" << "" << "Abc" << false;
    // Compares one column and changes another: menge ends in KG, which matches kg without regard
    // to case, and the article number receives the target.
    QTest::newRow("liste andere spalte roh")
        << liste
        << R"({"QuellSpalte":"menge","SuchTyp":"Ende","Liste":[{"Suchmuster":"kg","Zielwert":"Gewicht"}],"Treffer":"TrefferGefunden","Aktion":"KomplettErsetzen"})"
        << "ab" << "5 KG" << "Gewicht" << false;
}

// Creates the container with the type code of the row, loads the settings and filters a single
// record.
void TestFilterArten::anwenden()
{
    QFETCH(int, typ);
    QFETCH(QString, einstellungen);
    QFETCH(QString, eingabe);
    QFETCH(QString, menge);
    QFETCH(QString, erwartet);
    QFETCH(bool, ignoriert);

    DatenFilter filter(attribute());
    DatenFilter::FilterBedingungContainer *container = filter.addContainer(Artikelnummer, typ);
    QCOMPARE(container->getFilterTyp(), typ);
    QJsonParseError fehler;
    const QJsonDocument json = QJsonDocument::fromJson(einstellungen.toUtf8(), &fehler);
    QVERIFY2(fehler.error == QJsonParseError::NoError, qPrintable(fehler.errorString()));
    // The kind comes from addContainer(), so the settings are read without the level named after
    // it. Keys missing in a row get the defaults of the reader, not those of a newly added filter.
    container->getFilter()->fromJson(json.object());

    DatenFilter::WertMap gefiltert;
    // The return value tells whether the record is to be ignored, not whether filtering succeeded.
    QCOMPARE(filter.filterDatensatz({{Artikelnummer, eingabe}, {Anzahl, menge}}, gefiltert), ignoriert);
    if (ignoriert) {
        // An ignored record must leave nothing in the map, so a caller cannot take over
        // half-filtered values.
        QVERIFY(gefiltert.isEmpty());
    } else {
        QCOMPARE(gefiltert.value(Artikelnummer), erwartet);
        // A column without a chain still has to appear in the result with its value unchanged.
        QCOMPARE(gefiltert.value(Anzahl), menge);
    }
}

// Checks the settings a filter has right after addContainer(). Several differ from what fromJson()
// sets for missing keys: a new Ersetzen filter searches at the beginning and ignores case, while
// one read from an empty object compares exactly and with case.
void TestFilterArten::neueFilterHabenIhreVorgaben()
{
    DatenFilter filter(attribute());
    auto *einfuegen = static_cast<DatenFilter::FilterEinfuegen *>(filter.addContainer(Anzahl, DatenFilter::TypEinfuegen)->getFilter());
    QCOMPARE(einfuegen->getOrt(), int(DatenFilter::FilterEinfuegen::OrtKomplettErsetzen));

    auto *ersetzen = static_cast<DatenFilter::FilterErsetzen *>(filter.addContainer(Anzahl, DatenFilter::TypErsetzen)->getFilter());
    QCOMPARE(ersetzen->getSuchArt(), int(DatenFilter::SuchAnfang));
    QVERIFY(ersetzen->isGrossKleinIgnorieren());

    auto *kopieren = static_cast<DatenFilter::FilterKopieren *>(filter.addContainer(Anzahl, DatenFilter::TypKopieren)->getFilter());
    // The source starts as the column the container was added to, so a new copy filter already
    // refers to an existing column.
    QCOMPARE(kopieren->getQuellSpalte(), int(Anzahl));
    QVERIFY(kopieren->isFilterAbarbeiten());
    QCOMPARE(kopieren->getPlatzierung(), int(DatenFilter::PlatzierungKomplettErsetzen));

    auto *vorher = static_cast<DatenFilter::FilterVorherigerDatensatz *>(
        filter.addContainer(Anzahl, DatenFilter::TypVorherigerDatensatz)->getFilter());
    // For this kind a negative source falls back to its own column, so -5 comes back as the id of
    // Anzahl.
    vorher->setQuellSpalte(-5);
    QCOMPARE(vorher->getQuellSpalte(), int(Anzahl));

    auto *liste = static_cast<DatenFilter::FilterVergleichsListe *>(
        filter.addContainer(Anzahl, DatenFilter::TypVergleichsListe)->getFilter());
    QCOMPARE(liste->getAktion(), int(DatenFilter::FilterVergleichsListe::AktionKomplettErsetzen));
    QCOMPARE(liste->getSuchTyp(), int(DatenFilter::SuchExakt));
    QCOMPARE(liste->getTreffer(), int(DatenFilter::FilterVergleichsListe::TrefferGefunden));
    QCOMPARE(liste->getQuellSpalte(), int(Anzahl));
    QVERIFY(liste->isGrossKleinIgnorieren());

    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(Anzahl, DatenFilter::TypBerechnen)->getFilter());
    QCOMPARE(berechnen->getRundungsBasis(), 1.0);
    QCOMPARE(berechnen->getPlatzierung(), int(DatenFilter::FilterBerechnen::KomplettErsetzen));
    // The setter raises the basis to 0.01, so a basis of 0, by which a value could not be divided
    // into steps, is not stored.
    berechnen->setRundungsBasis(0.0);
    QCOMPARE(berechnen->getRundungsBasis(), 0.01);

    auto *stamm = static_cast<DatenFilter::FilterArtikelStammDaten *>(
        filter.addContainer(Anzahl, DatenFilter::TypArtikelStammDaten)->getFilter());
    // Index 4 is the article number of the master data, as artikelStammDaten() shows by getting
    // 4711-A without choosing an attribute.
    QCOMPARE(stamm->getAttribut(), 4);
    QCOMPARE(stamm->getAktion(), int(DatenFilter::FilterArtikelStammDaten::AktionKomplettErsetzen));

    // Codes outside 0 to 10 give an undefined container.
    QCOMPARE(filter.addContainer(Anzahl, 11)->getFilterTyp(), int(DatenFilter::TypUndefiniert));
}

// The result is a multiple of the basis, written with a decimal comma and without trailing zeros.
// The rounding mode decides what happens to a value that lies between two multiples.
void TestFilterArten::rundung_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<double>("basis");
    QTest::addColumn<int>("rundung");
    QTest::addColumn<QString>("erwartet");

    using B = DatenFilter::FilterBerechnen;
    // 7.25 is 14.5 steps of 0.5. The halfway case goes up to 15 steps, which gives 7,5, while
    // rounding towards zero takes 14 steps and gives 7.
    QTest::newRow("7,25 mathematisch") << 7.25 << 0.5 << int(B::MathematischKorrekt) << "7,5";
    QTest::newRow("7,25 richtung null") << 7.25 << 0.5 << int(B::RichtungNull) << "7";
    QTest::newRow("7,25 weg von null") << 7.25 << 0.5 << int(B::WegVonNull) << "7,5";
    // An exact multiple must come out unchanged in all three modes. WegVonNull in particular must
    // not go on to the next step.
    QTest::newRow("7 mathematisch") << 7.0 << 0.5 << int(B::MathematischKorrekt) << "7";
    QTest::newRow("7 richtung null") << 7.0 << 0.5 << int(B::RichtungNull) << "7";
    QTest::newRow("7 weg von null") << 7.0 << 0.5 << int(B::WegVonNull) << "7";
    // Negative values mirror the positive ones: -14.5 steps become -15, not -14, so halves move
    // away from zero. The same holds for -2.5, which becomes -3.
    QTest::newRow("-7,25 mathematisch") << -7.25 << 0.5 << int(B::MathematischKorrekt) << "-7,5";
    QTest::newRow("-7,25 richtung null") << -7.25 << 0.5 << int(B::RichtungNull) << "-7";
    QTest::newRow("-7,25 weg von null") << -7.25 << 0.5 << int(B::WegVonNull) << "-7,5";
    QTest::newRow("2,5 auf eins") << 2.5 << 1.0 << int(B::MathematischKorrekt) << "3";
    QTest::newRow("-2,5 auf eins") << -2.5 << 1.0 << int(B::MathematischKorrekt) << "-3";
    QTest::newRow("cent") << 1.234 << 0.01 << int(B::MathematischKorrekt) << "1,23";
    // 1.231 is 123.1 steps of 0.01. This mode takes the next full step however small the rest is,
    // so 124 steps give 1,24.
    QTest::newRow("cent weg von null") << 1.231 << 0.01 << int(B::WegVonNull) << "1,24";
    // The result is zero steps from a negative value and must be written without a minus sign.
    QTest::newRow("kleiner als null") << -0.2 << 1.0 << int(B::RichtungNull) << "0";
    // A mode outside the enumeration gives 0 and not the unrounded value. The JSON reader does not
    // pass such a mode on, since it turns unknown names into WegVonNull.
    QTest::newRow("unbekannte rundung") << 5.0 << 1.0 << 7 << "0";
}

// The function is static and needs no filter, so rounding is tested apart from formulas and
// columns.
void TestFilterArten::rundung()
{
    QFETCH(double, wert);
    QFETCH(double, basis);
    QFETCH(int, rundung);
    QFETCH(QString, erwartet);
    QCOMPARE(DatenFilter::FilterBerechnen::formatiereErgebnis(wert, rundung, basis), erwartet);
}

// A name without # stands for the filtered value of a column, a name with # for the raw one. Both
// are used for the purchase price in one formula, and its own chain changes the value, so mixing
// them up would alter the result.
void TestFilterArten::berechnenLiestRohUndGefiltert()
{
    DatenFilter filter(attribute());
    // The purchase price column adds 1 to its raw value.
    auto *plus = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(Einkaufspreis, DatenFilter::TypBerechnen)->getFilter());
    plus->setAusdruck(QStringLiteral("#EK+1"));
    plus->setRundungsBasis(0.01);

    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(Anzahl, DatenFilter::TypBerechnen)->getFilter());
    // EK needs the result of the other column, so the purchase price must be filtered before this
    // formula is evaluated.
    berechnen->setAusdruck(QStringLiteral("EK*100+#EK+MENGE"));
    berechnen->setRundungsBasis(0.01);
    berechnen->setPlatzierung(DatenFilter::FilterBerechnen::AnDasEnde);
    // MENGE appears in the formula but is left out here, as it is the container's own column and
    // its running value is used. Listing it would make the column wait for itself.
    QCOMPARE(filter.getGefilterteReferenzen(Anzahl, {}), (QSet<int>{Einkaufspreis}));
    QCOMPARE(filter.getUngefilterteReferenzen(Anzahl, {}), (QSet<int>{Einkaufspreis}));

    DatenFilter::WertMap gefiltert;
    QVERIFY(!filter.filterDatensatz({{Anzahl, QStringLiteral("2")}, {Einkaufspreis, QStringLiteral("1,50 €")}}, gefiltert));
    // 2,5 * 100 + 1,5 + 2 (the running value of the own column), placed behind it.
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("2253,5"));
    QCOMPARE(gefiltert.value(Einkaufspreis), QStringLiteral("2,5"));
}

// The sales price is a price column, so the result is written with a group separator and two
// decimals: 2 times 1000 gives 2.000,00. A calculation in Anzahl writes just the digits it needs.
// No basis is set, so the 1 of a new filter applies.
void TestFilterArten::berechnenSchreibtPreiseFuerPreisspalten()
{
    DatenFilter filter(attribute());
    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(Verkaufspreis, DatenFilter::TypBerechnen)->getFilter());
    berechnen->setAusdruck(QStringLiteral("EK*1000"));
    DatenFilter::WertMap gefiltert;
    QVERIFY(!filter.filterDatensatz({{Verkaufspreis, QString()}, {Einkaufspreis, QStringLiteral("2")}}, gefiltert));
    QCOMPARE(gefiltert.value(Verkaufspreis), QStringLiteral("2.000,00"));
}

// A computed column reads its formula once for the whole import: record
// after record, and after the locale changed in between, every value is the
// one the formula prepared with that record's values gives.
void TestFilterArten::berechnenUeberVieleDatensaetze_data()
{
    QTest::addColumn<QString>("formel");
    QTest::addColumn<int>("rundung");
    QTest::addColumn<double>("basis");

    using B = DatenFilter::FilterBerechnen;
    // The formulas cover different ways a prepared formula can go wrong when it is reused: mixed
    // raw and filtered names, brackets, a product without an operator sign, MAX with two
    // arguments, and a percent sign directly behind a placeholder.
    QTest::newRow("import") << "#EK*1,19+MENGE*2%" << int(B::MathematischKorrekt) << 0.01;
    QTest::newRow("gruppen") << "(EK-#MENGE)*(MENGE-EK)/2" << int(B::RichtungNull) << 0.02;
    QTest::newRow("implizit und leerzeichen") << "MENGE (EK) - 3" << int(B::WegVonNull) << 0.05;
    QTest::newRow("max") << "MAX(EK;MENGE)*2" << int(B::MathematischKorrekt) << 1.0;
    QTest::newRow("prozent am platzhalter") << "100*EK%" << int(B::MathematischKorrekt) << 0.01;
}

// Sends 150 records per formula through one filter, from 10 prices, 5 quantities and 3 locale
// passes. Each result is compared with a Formel object built anew for that record. No expected
// numbers are written down: the two ways just have to agree.
void TestFilterArten::berechnenUeberVieleDatensaetze()
{
    QFETCH(QString, formel);
    QFETCH(int, rundung);
    QFETCH(double, basis);

    DatenFilter filter(attribute());
    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(Hilfsspalte, DatenFilter::TypBerechnen)->getFilter());
    berechnen->setAusdruck(formel);
    berechnen->setRundung(rundung);
    berechnen->setRundungsBasis(basis);

    // Apart from plain numbers there are currency signs, a group separator, a percentage, text
    // that is no number and an empty value, since an import can deliver such fields.
    const QStringList preise = {QStringLiteral("12,50 €"), QStringLiteral("0"), QStringLiteral("-3,25"),
                                QStringLiteral("1.234,5"), QStringLiteral("19%"), QStringLiteral("abc"), QString(),
                                QStringLiteral("0,000001"), QStringLiteral("99999999,99"), QStringLiteral("7 EUR")};
    const QStringList mengen = {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("12345"),
                                QStringLiteral("-1"), QStringLiteral("0,5")};
    // Kept so that the locale can be put back at the end. Despite its name, Tz::getLocale() also
    // sets the locale when it is given one.
    const QLocale vorher = Tz::getLocale();
    int nummer = 0;
    // The first locale comes a second time, so something kept from the pass in between would show
    // up in the last pass.
    for (const QString &sprache : {QStringLiteral("de_DE"), QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        Tz::getLocale(QLocale(sprache));
        for (const QString &ek : preise) {
            for (const QString &menge : mengen) {
                DatenFilter::WertMap gefiltert;
                QVERIFY(!filter.filterDatensatz({{Anzahl, menge}, {Einkaufspreis, ek}, {Hilfsspalte, QString()}},
                                                gefiltert));
                // The raw and the filtered name get the same text because neither Anzahl nor
                // Einkaufspreis has a chain in this test. Adding one would require different
                // values here.
                const Formel::PlatzhalterListe platzhalter = {
                    {QStringLiteral("#EK"), ek}, {QStringLiteral("EK"), ek},
                    {QStringLiteral("#MENGE"), menge}, {QStringLiteral("MENGE"), menge}};
                // Takes the basis from the filter and not from the row, so a lower limit applied
                // by the setter affects both sides alike.
                const QString erwartet = DatenFilter::FilterBerechnen::formatiereErgebnis(
                    Formel(formel, platzhalter).getWert(), rundung, berechnen->getRundungsBasis());
                // Hundreds of comparisons share these lines, so the message names the record
                // number, the inputs and the locale. The texts go into one arg() call, which fills
                // the places together, so the percent sign in a value such as 19% is not mistaken
                // for a place to fill.
                QVERIFY2(gefiltert.value(Hilfsspalte) == erwartet,
                         qPrintable(QStringLiteral("%1: EK %2, Menge %3, %4: %5 statt %6")
                                        .arg(nummer)
                                        .arg(ek, menge, sprache, gefiltert.value(Hilfsspalte), erwartet)));
                ++nummer;
            }
        }
    }
    // The locale belongs to the whole process, and the tests that follow expect numbers in the
    // locale that was set before.
    Tz::getLocale(vorher);
}

void TestFilterArten::berechnenPruefung()
{
    DatenFilter filter(attribute());
    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(Anzahl, DatenFilter::TypBerechnen)->getFilter());
    QString meldung;
    // The multiplication has no right-hand side, so check() has to refuse the formula and put the
    // reason into meldung.
    berechnen->setAusdruck(QStringLiteral("EK*"));
    QVERIFY(!berechnen->check(meldung));
    QCOMPARE(meldung, QStringLiteral("Die Formel des Berechnenfilters ist nicht korrekt."));
    // A function with two arguments and a mixture of raw and filtered names must be accepted.
    berechnen->setAusdruck(QStringLiteral("MAX(EK;#VK)*H1"));
    QVERIFY(berechnen->check(meldung));
}

void TestFilterArten::kopierenPruefung_data()
{
    QTest::addColumn<int>("quelle");
    QTest::addColumn<bool>("ok");
    QTest::newRow("vorhanden") << int(Bezeichnung) << true;
    QTest::newRow("unbekannt") << 99 << false;
    // Ignorieren is a constant of the attribute list and not an invented number like 99, yet it is
    // refused as a source too.
    QTest::newRow("ignorieren") << int(Ignorieren) << false;
}

void TestFilterArten::kopierenPruefung()
{
    QFETCH(int, quelle);
    QFETCH(bool, ok);
    DatenFilter filter(attribute());
    auto *kopieren = static_cast<DatenFilter::FilterKopieren *>(filter.addContainer(Anzahl, DatenFilter::TypKopieren)->getFilter());
    kopieren->setQuellSpalte(quelle);
    QString meldung;
    // The message is compared only in the rows that fail, as it is meaningful only then.
    QCOMPARE(kopieren->check(meldung), ok);
    if (!ok) {
        QCOMPARE(meldung, QStringLiteral("Für den Kopieren-Filter muss eine Spalte zugewiesen werden, "
                                         "deren Inhalt kopiert werden soll."));
    }
}

// The value carried over is the filtered result of the record before, so it already contains what
// later containers of the chain added. The test makes this visible with a mark that grows with
// each repetition.
void TestFilterArten::vorherigerDatensatz()
{
    DatenFilter filter(attribute());
    // An empty quantity repeats the previous record's filtered quantity.
    auto *container = filter.addContainer(Anzahl, DatenFilter::TypVorherigerDatensatz);
    container->setBedingungenAktiv(true);
    // No pattern is set, so the exact comparison holds for an empty quantity. For other quantities
    // the container is skipped and the value of the record is kept.
    DatenFilter::FilterBedingung *leer = container->addBedingung();
    leer->setSuchTyp(DatenFilter::SuchExakt);
    // Runs after the repetition and for each record, whether or not a value was carried over.
    auto *einfuegen = static_cast<DatenFilter::FilterEinfuegen *>(filter.addContainer(Anzahl, DatenFilter::TypEinfuegen)->getFilter());
    einfuegen->setOrt(DatenFilter::FilterEinfuegen::OrtEnde);
    einfuegen->setInhalt(QStringLiteral("!"));

    DatenFilter::WertMap gefiltert;
    // The first record has no predecessor, so nothing is carried over and the mark stands alone.
    // The second keeps its 5 and becomes 5!, and the third takes over 5! and gets another mark,
    // hence 5!!.
    QVERIFY(!filter.filterDatensatz({{Anzahl, QString()}}, gefiltert));
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("!"));
    QVERIFY(!filter.filterDatensatz({{Anzahl, QStringLiteral("5")}}, gefiltert));
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("5!"));
    QVERIFY(!filter.filterDatensatz({{Anzahl, QString()}}, gefiltert));
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("5!!"));
    QCOMPARE(filter.getDatensatzZaehler(), 3);
    // With false the raw value of the last record is returned, which was empty, and not the
    // filtered 5!!.
    QCOMPARE(filter.getVorherigenWert(Anzahl, false), QString());

    // Needed between two imports: it clears the counter and the remembered values. Without it the
    // next empty quantity would become 5!!! instead of a single mark.
    filter.resetVorherigerDatensatz();
    QCOMPARE(filter.getDatensatzZaehler(), 0);
    QVERIFY(!filter.filterDatensatz({{Anzahl, QString()}}, gefiltert));
    QCOMPARE(gefiltert.value(Anzahl), QStringLiteral("!"));
}

// Goes from the built-in source, which finds nothing, to TestQuelle, which knows one article. This
// covers the fallback text, the choice of the keys and the formatting of several attributes.
void TestFilterArten::artikelStammDaten()
{
    DatenFilter filter(attribute());
    auto *stamm = static_cast<DatenFilter::FilterArtikelStammDaten *>(
        filter.addContainer(Bezeichnung, DatenFilter::TypArtikelStammDaten)->getFilter());

    // The base source finds nothing: the value stays, or the fixed text.
    DatenFilter::WertMap gefiltert;
    QVERIFY(!filter.filterDatensatz({{Bezeichnung, QStringLiteral("alt")}, {Artikelnummer, QStringLiteral("4711")}}, gefiltert));
    QCOMPARE(gefiltert.value(Bezeichnung), QStringLiteral("alt"));
    QVERIFY(!filter.getStammDatenQuelle().isNull());
    QVERIFY(!filter.getStammDatenQuelle()->istVerfuegbar());
    // The fixed text applies when no article is found, and it then replaces the old value.
    stamm->setFesterInhalt(true, QStringLiteral("unbekannt"));
    QVERIFY(!filter.filterDatensatz({{Bezeichnung, QStringLiteral("alt")}, {Artikelnummer, QStringLiteral("4711")}}, gefiltert));
    QCOMPARE(gefiltert.value(Bezeichnung), QStringLiteral("unbekannt"));

    // A source of the import delegate, with the article number as key 1 and
    // the own column as key 2; the article number column is trimmed first.
    auto *quelle = new TestQuelle;
    // The smart pointer takes over the object, and quelle remains valid as long as the filter
    // holds it. The column ids follow the order of the keys, and -1 marks a key that is not used.
    filter.setStammDatenQuelle(TzSmartPointer<StammDatenQuelleBase>(quelle), Artikelnummer, Bezeichnung, -1, -1, -1);
    auto *loeschen = static_cast<DatenFilter::FilterLoeschen *>(filter.addContainer(Artikelnummer, DatenFilter::TypLoeschen)->getFilter());
    loeschen->setLoeschart(DatenFilter::FilterLoeschen::LoeschartZeichentyp);
    // The article number arrives with blanks around it, and TestQuelle compares exactly. A match
    // thus shows that the key was taken from the filtered column.
    loeschen->setEinzelZeichen(QStringLiteral(" "));

    QVERIFY(!filter.filterDatensatz({{Bezeichnung, QStringLiteral("alt")}, {Artikelnummer, QStringLiteral(" 4711 ")}}, gefiltert));
    QCOMPARE(gefiltert.value(Bezeichnung), QStringLiteral("4711-A"));
    // Key 1 is the filtered number without its blanks, key 2 the current value of the own column,
    // and the parameter is 0.
    QCOMPARE(quelle->anfragen.last(), QStringLiteral("4711|alt|0"));
    // A key column is reported as a reference only if the given map contains it. With an empty map
    // the list is empty although the key is still set.
    QCOMPARE(stamm->getGefilterteReferenzen({{Artikelnummer, 0}}), QList<int>{Artikelnummer});
    QCOMPARE(stamm->getGefilterteReferenzen({}), QList<int>());

    // Pairs of attribute index and expected text. Index 99 does not exist and adds nothing: the
    // fixed text is still switched on, but it is not used because the article itself was found.
    const QList<QPair<int, QString>> faelle = {
        {0, QStringLiteral("12,50")}, {23, QStringLiteral("3,5 kg")}, {30, QStringLiteral("1.500 g")},
        {34, QStringLiteral("70")},   {99, QString()}};
    for (const auto &fall : faelle) {
        stamm->setAttribut(fall.first);
        // Appending keeps the x in front, so an attribute without a text can be told from a value
        // that was cleared.
        stamm->setAktion(DatenFilter::FilterArtikelStammDaten::AktionEndeSetzen);
        QVERIFY(!filter.filterDatensatz({{Bezeichnung, QStringLiteral("x")}, {Artikelnummer, QStringLiteral("4711")}}, gefiltert));
        QCOMPARE(gefiltert.value(Bezeichnung), QStringLiteral("x") + fall.second);
    }

    // Copies share the source.
    DatenFilter kopie(filter);
    QCOMPARE(kopie.getStammDatenQuelle().data(), static_cast<StammDatenQuelleBase *>(quelle));
}

// Some attribute names contain the current and the previous year, so the clock is set to a fixed
// day in 2026 before the list is built. Otherwise the expected names would change every year.
void TestFilterArten::stammDatenAttribute()
{
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    const auto attribute = DatenFilter::getStammDatenAttribute();
    // The indexes run from 0 to 34, so 35 is the first one without a name and gives a null string
    // below.
    QCOMPARE(attribute.size(), 35);
    QCOMPARE(attribute.at(28).second, QStringLiteral("Verkauft 2026"));
    QCOMPARE(attribute.at(29).second, QStringLiteral("Verkauft 2025"));
    QCOMPARE(DatenFilter::getStammDatenAttributName(18), QStringLiteral("Hauptlieferant: Konditionsschlüssel"));
    QCOMPARE(DatenFilter::getStammDatenAttributName(35), QString());
    // The two similar keys end differently, one in x and the other in s. They are used in stored
    // filters, so both spellings are pinned here letter by letter.
    QCOMPARE(DatenFilter::getStammDatenAttributKeys().value(10),
             QStringLiteral("hauptlieferant_einkaufspreis_inkl_zielbonux"));
    QCOMPARE(DatenFilter::getStammDatenAttributKeys().value(12),
             QStringLiteral("kalkulationslieferant_einkaufspreis_inkl_zielbonus"));
    // Tests that run later in this process would otherwise keep seeing the fixed day.
    TzClock::reset();
}

// A clone belongs to another DatenFilter but keeps its settings and its column.
void TestFilterArten::klonBehaeltEinstellungen()
{
    DatenFilter quelle(attribute());
    auto *liste = static_cast<DatenFilter::FilterVergleichsListe *>(
        quelle.addContainer(Artikelnummer, DatenFilter::TypVergleichsListe)->getFilter());
    liste->setListe({{QStringLiteral("A"), QStringLiteral("1")}});
    liste->setDefaultZielwert(true, QStringLiteral("D"));
    liste->setSuchTyp(DatenFilter::SuchMitte);

    DatenFilter ziel(attribute());
    // The caller owns the clone, which is not added to a chain of the target, so a unique_ptr
    // releases it. It is declared after ziel and is therefore destroyed first, while the filter it
    // points to still exists.
    std::unique_ptr<DatenFilter::Filter> klon(liste->clone(&ziel));
    auto *kopie = static_cast<DatenFilter::FilterVergleichsListe *>(klon.get());
    // The clone has to point to the new filter. Still pointing to quelle, it would read the
    // columns of the wrong filter and could outlive it.
    QCOMPARE(kopie->getDatenFilter(), &ziel);
    QCOMPARE(kopie->getListe(), liste->getListe());
    QCOMPARE(kopie->getDefaultZielwert(), QStringLiteral("D"));
    QCOMPARE(kopie->getSuchTyp(), int(DatenFilter::SuchMitte));
    QCOMPARE(kopie->getSpalte(), int(Artikelnummer));
}

// Runs the tests without a graphical interface. The include of the moc output must stay, as the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestFilterArten)
#include "tst_filterarten.moc"
