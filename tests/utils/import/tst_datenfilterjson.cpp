/*
 * Checks how a DatenFilter is written to JSON and read back, and pins what the reader makes of
 * missing, unknown and malformed entries. The tests feed documents built with dokument() and
 * parse() through fromJson() and look at the result through getters or a second toJson(). For the
 * full round trip fuelle() supplies a filter with many settings. The vorgaben tests cover absent
 * keys and the aufzaehlungen tests mostly odd values, because the two often lead to different
 * results. Positions in the written column array follow the attribute list of
 * ImportAttributTestListe, so the fixed indexes 1, 2 and 7 depend on its order.
 */
#include "tests/support/importattributtestliste.h"
#include "utils/import/datenfilter.h"
#include "utils/import/filter.h"
#include "utils/import/filterartikelstammdaten.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filtereinfuegen.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterfesterinhalt.h"
#include "utils/import/filterkopieren.h"
#include "utils/import/filterloeschen.h"
#include "utils/import/filtervergleichsliste.h"
#include "utils/import/filtervorherigerdatensatz.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace ImportAttributTestListe;

// Qt Test calls the private slots one after the other, and a slot ending in _data fills the table
// for the slot of the same name without that ending. A new test has to be declared in this section
// or it does not run. The tests build their own DatenFilter objects and hand nothing on to each
// other.
class TestDatenFilterJson : public QObject
{
    Q_OBJECT

private slots:
    void leererFilter();
    void alleArtenHinUndZurueck();
    void gelesenesWirdUnveraendertGeschrieben();
    void undefinierteContainerFallenWeg();
    void spaltenZuordnung();
    void containerOhneArt();
    void artReihenfolge();
    void vorgaben_data();
    void vorgaben();
    void bedingungVorgaben();
    void aufzaehlungen_data();
    void aufzaehlungen();
};

namespace {

// Wraps a container array in the smallest document that fromJson() reads: one element in
// SpaltenListe. The column is passed as text, so a test can name it by key, by number or by
// something unknown.
QJsonDocument dokument(const QString &spalte, const QJsonArray &container)
{
    return QJsonDocument(QJsonObject{
        {QStringLiteral("SpaltenListe"),
         QJsonArray{QJsonObject{{QStringLiteral("Spalte"), spalte}, {QStringLiteral("FilterBedingungsContainerListe"), container}}}}});
}

// Turns the raw strings of the tests into objects. A text whose top level is an array would come
// back as an empty object without an error, so callers pass objects.
QJsonObject parse(const QString &text)
{
    // A syntax error is reported here while fromJson returns a null document, which the tests
    // could not tell from an empty settings object.
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(text.toUtf8(), &fehler);
    // qFatal ends the whole test program, because a typing mistake in a test's own text would
    // otherwise look like a wrong default in the filter.
    if (fehler.error != QJsonParseError::NoError)
        qFatal("JSON im Test kaputt: %s", qPrintable(text));
    return dokument.object();
}

// A filter with every kind, conditions of both comparison kinds, inactive and
// conditional containers, set away from the defaults wherever possible.
void fuelle(DatenFilter &filter)
{
    // The container hands out its filter as the general type, so the cast must name the class that
    // belongs to the type code in the same statement. It is unchecked: changing one without the
    // other gives undefined behaviour. The same pairing holds for the casts below.
    auto *loeschen = static_cast<DatenFilter::FilterLoeschen *>(filter.addContainer(Artikelnummer, DatenFilter::TypLoeschen)->getFilter());
    // One deletion mode is chosen, but the settings of the other modes are filled as well, since a
    // round trip must also keep values that the chosen mode does not use.
    loeschen->setLoeschart(DatenFilter::FilterLoeschen::LoeschartAbSuchmuster);
    loeschen->setVon(2);
    loeschen->setBis(5);
    loeschen->setBisEnde(true);
    loeschen->setVonRechts(true);
    loeschen->setAlleBuchstaben(true);
    loeschen->setAlleZiffern(true);
    loeschen->setAlleSonderzeichen(true);
    loeschen->setEinzelZeichen(QStringLiteral("xy"));
    loeschen->setBisSuchmuster(QStringLiteral("bis"));
    loeschen->setVonRechtsBisSuchmuster(true);
    loeschen->setAbSuchmuster(QStringLiteral("ab"));
    loeschen->setVonRechtsAbSuchmuster(true);

    // Second container of this column, so alleArtenHinUndZurueck() finds it at index 1. Both flags
    // are set against what a missing key would give, which is active with its conditions switched
    // off.
    DatenFilter::FilterBedingungContainer *ignorieren = filter.addContainer(Artikelnummer, DatenFilter::TypIgnorieren);
    ignorieren->setBedingungenAktiv(true);
    ignorieren->setAktiv(false);
    // The text condition is added first and gets index 0, the formula condition index 1. The
    // round-trip test fetches them by these numbers, so the order must stay.
    DatenFilter::FilterBedingung *zeichen = ignorieren->addBedingung();
    zeichen->setSuchTyp(DatenFilter::SuchWildcards);
    zeichen->setSuchMuster(QStringLiteral("A*"));
    zeichen->setVergleichsSpalte(Bezeichnung);
    zeichen->setVergleichsSpalteGefiltert(true);
    zeichen->setGrossKleinIgnorieren(false);
    zeichen->setNurWennBedingungErfuellt(false);
    DatenFilter::FilterBedingung *formel = ignorieren->addBedingung();
    formel->setVergleichsArt(DatenFilter::FilterBedingung::VergleichFormel);
    // A name with # refers to the raw column value, a name without it to the filtered one. Using
    // one form in each formula lets the test check that both kinds of reference survive.
    formel->setFormeln(QStringLiteral("EK*2"), QStringLiteral("#VK"));
    formel->setFormelVergleichsArt(DatenFilter::FilterBedingung::KleinerGleich);

    auto *einfuegen = static_cast<DatenFilter::FilterEinfuegen *>(filter.addContainer(Anzahl, DatenFilter::TypEinfuegen)->getFilter());
    einfuegen->setOrt(DatenFilter::FilterEinfuegen::OrtPosition);
    einfuegen->setInhalt(QStringLiteral("-"));
    einfuegen->setVonRechts(true);
    einfuegen->setPosition(3);

    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(Verkaufspreis, DatenFilter::TypBerechnen)->getFilter());
    berechnen->setAusdruck(QStringLiteral("EK*1,19"));
    berechnen->setRundung(DatenFilter::FilterBerechnen::WegVonNull);
    // The basis is written as a JSON number, unlike the flags, which are written as the texts T
    // and F.
    berechnen->setRundungsBasis(0.05);
    berechnen->setPlatzierung(DatenFilter::FilterBerechnen::AnDenAnfang);

    auto *ersetzen = static_cast<DatenFilter::FilterErsetzen *>(filter.addContainer(Bezeichnung, DatenFilter::TypErsetzen)->getFilter());
    ersetzen->setSuchArt(DatenFilter::SuchEnde);
    ersetzen->setSuchMuster(QStringLiteral("alt"));
    ersetzen->setZielWert(QStringLiteral("neu"));
    ersetzen->setGrossKleinIgnorieren(false);

    auto *kopieren = static_cast<DatenFilter::FilterKopieren *>(filter.addContainer(Bezeichnung, DatenFilter::TypKopieren)->getFilter());
    kopieren->setQuellSpalte(Artikelnummer);
    kopieren->setFilterAbarbeiten(false);
    kopieren->setPlatzierung(DatenFilter::PlatzierungEnde);

    // Sieben receives two containers, the fixed text before the previous record, so the round trip
    // also has to keep the order inside a column.
    static_cast<DatenFilter::FilterFesterInhalt *>(filter.addContainer(Sieben, DatenFilter::TypFesterInhalt)->getFilter())
        ->setFesterInhalt(QStringLiteral("fest"));

    auto *vorher = static_cast<DatenFilter::FilterVorherigerDatensatz *>(
        filter.addContainer(Sieben, DatenFilter::TypVorherigerDatensatz)->getFilter());
    vorher->setQuellSpalte(Anzahl);
    vorher->setFilterAbarbeiten(false);
    vorher->setPlatzierung(DatenFilter::PlatzierungAnfang);

    auto *liste = static_cast<DatenFilter::FilterVergleichsListe *>(
        filter.addContainer(Hilfsspalte, DatenFilter::TypVergleichsListe)->getFilter());
    // Each pair is a search pattern followed by its target value, written as Suchmuster and
    // Zielwert.
    liste->setListe({{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}});
    liste->setAktion(DatenFilter::FilterVergleichsListe::AktionTrefferErsetzen);
    liste->setSuchTyp(DatenFilter::SuchMitte);
    liste->setTreffer(DatenFilter::FilterVergleichsListe::KeinTreffer);
    liste->setQuellSpalte(Bezeichnung);
    liste->setFilterAbarbeiten(false);
    liste->setGrossKleinIgnorieren(false);
    liste->setDefaultZielwert(true, QStringLiteral("D"));

    auto *stamm = static_cast<DatenFilter::FilterArtikelStammDaten *>(
        filter.addContainer(OhnePlatzhalter, DatenFilter::TypArtikelStammDaten)->getFilter());
    stamm->setAktion(DatenFilter::FilterArtikelStammDaten::AktionEndeSetzen);
    // The filter holds the attribute as an index, while the document holds its key.
    // alleArtenHinUndZurueck() checks both forms of index 10.
    stamm->setAttribut(10);
    stamm->setFesterInhalt(true, QStringLiteral("?"));
}

} // namespace

// A filter without containers still writes one element per attribute, each with an empty container
// list. Reading such a document must leave no chain behind.
void TestDatenFilterJson::leererFilter()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    const QJsonArray spalten = filter.toJson().object().value(QStringLiteral("SpaltenListe")).toArray();
    QCOMPARE(spalten.size(), ImportAttributTestListe::attribute().size());
    // Position 1 has to be the article number, because other tests pick their column out of the
    // written array by position.
    QCOMPARE(spalten.at(1).toObject().value(QStringLiteral("Spalte")).toString(), QStringLiteral("artikelnummer"));
    for (const QJsonValue &spalte : spalten)
        QVERIFY(spalte.toObject().value(QStringLiteral("FilterBedingungsContainerListe")).toArray().isEmpty());

    DatenFilter gelesen(ImportAttributTestListe::attribute());
    // This container is put in beforehand so that the empty result below proves that reading
    // removes old chains. With a fresh filter the check would hold even if fromJson() did nothing.
    gelesen.addContainer(Anzahl, DatenFilter::TypLoeschen);
    gelesen.fromJson(filter.toJson());
    QVERIFY(gelesen.getSpaltenMitKette().isEmpty());
}

// Writes the filled filter, reads it into a second one and compares the two in three ways: as
// JSON, container by container, and by single getters. The JSON comparison alone is not enough,
// because a setting that toJson() left out would be absent on both sides and the documents would
// still be equal.
void TestDatenFilterJson::alleArtenHinUndZurueck()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    fuelle(filter);
    const QJsonDocument json = filter.toJson();

    DatenFilter gelesen(ImportAttributTestListe::attribute());
    gelesen.fromJson(json);
    QCOMPARE(gelesen.toJson(), json);
    // Checked before the loop, which walks the columns of the original and would not notice a
    // chain that exists only in the copy.
    QCOMPARE(gelesen.getSpaltenMitKette(), filter.getSpaltenMitKette());
    for (const int spalte : filter.getSpaltenMitKette()) {
        // The counts must agree before the inner loop runs, since it uses the original's count to
        // index into the copy as well.
        QCOMPARE(gelesen.getContainerAnzahl(spalte), filter.getContainerAnzahl(spalte));
        for (int i = 0; i < filter.getContainerAnzahl(spalte); ++i) {
            DatenFilter::FilterBedingungContainer *a = filter.getContainer(spalte, i);
            DatenFilter::FilterBedingungContainer *b = gelesen.getContainer(spalte, i);
            QCOMPARE(b->getBeschreibung(), a->getBeschreibung());
            QCOMPARE(b->isAktiv(), a->isAktiv());
            QCOMPARE(b->getBedingungenAktiv(), a->getBedingungenAktiv());
            QCOMPARE(b->getBedingungAnzahl(), a->getBedingungAnzahl());
            // The column is not among the settings of a kind. The reader has to take it from the
            // enclosing element of SpaltenListe and pass it on to the filter.
            QCOMPARE(b->getFilter()->getSpalte(), spalte);
        }
    }

    // Spot checks of settings that the descriptions do not show.
    auto *liste = static_cast<DatenFilter::FilterVergleichsListe *>(gelesen.getContainer(Hilfsspalte, 0)->getFilter());
    QCOMPARE(liste->getListe(), (DatenFilter::FilterVergleichsListe::Liste{{"a", "1"}, {"b", "2"}}));
    QCOMPARE(liste->getTreffer(), int(DatenFilter::FilterVergleichsListe::KeinTreffer));
    QCOMPARE(liste->getAktion(), int(DatenFilter::FilterVergleichsListe::AktionTrefferErsetzen));
    QCOMPARE(liste->getQuellSpalte(), int(Bezeichnung));
    QCOMPARE(liste->getDefaultZielwert(), QStringLiteral("D"));
    DatenFilter::FilterBedingung *formel = gelesen.getContainer(Artikelnummer, 1)->getBedingung(1);
    // The first argument picks formula 1 or 2, the second picks filtered (true) or raw (false)
    // references. EK*2 therefore yields Einkaufspreis with true, and #VK yields Verkaufspreis with
    // false.
    QCOMPARE(formel->getFormelSpalten(1, true), QList<int>{Einkaufspreis});
    QCOMPARE(formel->getFormelSpalten(2, false), QList<int>{Verkaufspreis});
    QCOMPARE(formel->getFormelVergleichsArt(), int(DatenFilter::FilterBedingung::KleinerGleich));
    DatenFilter::FilterBedingung *zeichen = gelesen.getContainer(Artikelnummer, 1)->getBedingung(0);
    QCOMPARE(zeichen->getVergleichsSpalte(), int(Bezeichnung));
    QCOMPARE(zeichen->getSuchTyp(), int(DatenFilter::SuchWildcards));
    auto *stamm = static_cast<DatenFilter::FilterArtikelStammDaten *>(gelesen.getContainer(OhnePlatzhalter, 0)->getFilter());
    QCOMPARE(stamm->getAttribut(), 10);
    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(gelesen.getContainer(Verkaufspreis, 0)->getFilter());
    QCOMPARE(berechnen->getRundungsBasis(), 0.05);
    // Naming the purchase price as a reference shows that the formula text was not only stored but
    // can also be evaluated for its placeholders after reading.
    QCOMPARE(berechnen->getGefilterteReferenzen({}), QList<int>{Einkaufspreis});

    // Position 7 of the written array belongs to OhnePlatzhalter, the column that fuelle() gives
    // the master data container. Inserting an attribute before it in the test list would shift
    // this index.
    const QJsonObject stammJson = json.object()
                                      .value(QStringLiteral("SpaltenListe")).toArray().at(7).toObject()
                                      .value(QStringLiteral("FilterBedingungsContainerListe")).toArray().at(0).toObject()
                                      .value(QStringLiteral("FilterArtikelStammDaten")).toObject();
    // The key for index 10 ends in x, whereas the one for index 12 ends in s. The spelling is part
    // of the stored format: a key the reader does not know falls back to artikelnummer, so
    // renaming it would change the meaning of saved filters.
    QCOMPARE(stammJson.value(QStringLiteral("Attribut")).toString(), QStringLiteral("hauptlieferant_einkaufspreis_inkl_zielbonux"));
}

// Starts from a hand-written container instead of one made by toJson(), so the key names and value
// texts themselves are pinned. A round trip through the program's own writer would not notice a
// key renamed on both the reading and the writing side.
void TestDatenFilterJson::gelesenesWirdUnveraendertGeschrieben()
{
    // The text has to contain each key the writer puts out, since whole objects are compared below
    // and an extra or absent key makes them differ. The order of keys does not matter, because
    // QJsonObject comparison ignores it.
    const QJsonObject container = parse(QStringLiteral(
        R"({"Aktiv":"F","BedingungenAktiv":"T","FilterVergleichsListe":{"QuellSpalte":"bezeichnung",)"
        R"("FilterAbarbeiten":"T","SuchTyp":"Wildcards","Liste":[{"Suchmuster":"A*","Zielwert":"x"}],"Gefiltert":"T",)"
        R"("GrossKleinIgnorieren":"F","IsDefaultZielwert":"F","DefaultZielwert":"","Treffer":"KeinTreffer",)"
        R"("Aktion":"AnfangSetzen"},"BedingungsListe":[{"SuchTyp":"Ende","VergleichsSpalte":"menge",)"
        R"("VergleichsSpalteGefiltert":"F","SuchMuster":"kg","GrossKleinIgnorieren":"T","NurWennBedingungErfuellt":"F",)"
        R"("VergleichsArt":"ZeichenFolgen","Formel1":"","Formel2":"","FormelVergleichsArt":"Ungleich"}]})"));
    const QJsonDocument json = dokument(QStringLiteral("artikelnummer"), {container});
    DatenFilter filter(ImportAttributTestListe::attribute());
    filter.fromJson(json);
    const QJsonArray spalten = filter.toJson().object().value(QStringLiteral("SpaltenListe")).toArray();
    // The document named one column, but the writer lists the whole attribute set, so the
    // container is looked up at position 1, the article number.
    QCOMPARE(spalten.at(1).toObject().value(QStringLiteral("FilterBedingungsContainerListe")).toArray().at(0).toObject(),
             container);
}

// An undefined container is one whose kind has not been chosen. It is written along with the
// others and dropped on reading, so it is lost in a round trip without disturbing its neighbours.
void TestDatenFilterJson::undefinierteContainerFallenWeg()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    filter.addContainer(Anzahl, DatenFilter::TypFesterInhalt);
    // Anzahl already has a container and gets an undefined one behind it, while Bezeichnung gets
    // nothing but an undefined one. This covers both a chain that shrinks and a chain that
    // disappears.
    filter.ensureNeuerFilter(Anzahl);
    filter.ensureNeuerFilter(Bezeichnung);
    const QJsonDocument json = filter.toJson();
    // Position 2 is the column with the key menge, which the code calls Anzahl.
    const QJsonArray menge = json.object().value(QStringLiteral("SpaltenListe")).toArray().at(2).toObject()
                                 .value(QStringLiteral("FilterBedingungsContainerListe")).toArray();
    // Two containers here against one after reading show that the dropping happens in fromJson()
    // and not in toJson().
    QCOMPARE(menge.size(), 2);
    QVERIFY(menge.at(1).toObject().contains(QString()));
    QCOMPARE(menge.at(1).toObject().value(QString()).toObject(), QJsonObject());

    DatenFilter gelesen(ImportAttributTestListe::attribute());
    gelesen.fromJson(json);
    QCOMPARE(gelesen.getContainerAnzahl(Anzahl), 1);
    QCOMPARE(gelesen.getContainerAnzahl(Bezeichnung), 0);
    // Bezeichnung must not be reported as a column with a chain once its single container has been
    // dropped.
    QCOMPARE(gelesen.getSpaltenMitKette(), QList<int>{Anzahl});
}

// Reading looks for the column by key first and by number second. An element that fits neither way
// is skipped. The same filter object is used throughout, so every step also shows that the
// previous chains were removed.
void TestDatenFilterJson::spaltenZuordnung()
{
    const QJsonArray fest = {parse(R"({"FilterFesterInhalt":{"FesterInhalt":"x"}})")};
    DatenFilter filter(ImportAttributTestListe::attribute());

    // A number names the id when no key matches.
    filter.fromJson(dokument(QStringLiteral("7"), fest));
    QCOMPARE(filter.getContainerAnzahl(Sieben), 1);

    // Neither a key nor a number. The container read for Sieben just before has to be gone as
    // well.
    filter.fromJson(dokument(QStringLiteral("gibtsnicht"), fest));
    QVERIFY(filter.getSpaltenMitKette().isEmpty());
    // This is a number, but no attribute has the id 99, so a number is not accepted unchecked.
    filter.fromJson(dokument(QStringLiteral("99"), fest));
    QVERIFY(filter.getSpaltenMitKette().isEmpty());

    // A column named twice gets the containers of both elements.
    QJsonArray spalten;
    // The key menge and the number 2 both lead to Anzahl. Each element brings one container, hence
    // the count of two: the second element must add to the chain and not replace it.
    spalten.append(QJsonObject{{QStringLiteral("Spalte"), QStringLiteral("menge")}, {QStringLiteral("FilterBedingungsContainerListe"), fest}});
    spalten.append(QJsonObject{{QStringLiteral("Spalte"), QStringLiteral("2")}, {QStringLiteral("FilterBedingungsContainerListe"), fest}});
    filter.fromJson(QJsonDocument(QJsonObject{{QStringLiteral("SpaltenListe"), spalten}}));
    QCOMPARE(filter.getContainerAnzahl(Anzahl), 2);

    // Reading replaces what was there; broken documents leave nothing.
    filter.fromJson(QJsonDocument(QJsonObject{{QStringLiteral("SpaltenListe"), QStringLiteral("kaputt")}}));
    // Two containers were present before this call, so the empty result shows that the old chains
    // go even when SpaltenListe is a text and not an array.
    QVERIFY(filter.getSpaltenMitKette().isEmpty());
}

// The presence of a kind's key decides whether a container is read, not what the key holds. The
// first object has conditions but no kind and is dropped; the second has a text where the settings
// belong and still becomes an Ignorieren container.
void TestDatenFilterJson::containerOhneArt()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    filter.fromJson(dokument(QStringLiteral("menge"),
                             {parse(R"({"BedingungsListe":[{"SuchMuster":"x"}]})"),
                              parse(R"({"FilterIgnorieren":"kein Objekt","BedingungsListe":[{"SuchMuster":"x"}]})")}));
    QCOMPARE(filter.getContainerAnzahl(Anzahl), 1);
    DatenFilter::FilterBedingungContainer *container = filter.getContainer(Anzahl, 0);
    QCOMPARE(container->getFilterTyp(), int(DatenFilter::TypIgnorieren));
    // The condition list is read although the settings beside it were unusable.
    QCOMPARE(container->getBedingungAnzahl(), 1);
    // Neither flag is in the text, so these are the values for missing keys: the container is
    // active, its conditions are not.
    QVERIFY(container->isAktiv());
    QVERIFY(!container->getBedingungenAktiv());
    // A condition does not name its own column in the document, so it must receive the one of its
    // container.
    QCOMPARE(container->getBedingung(0)->getSpalte(), int(Anzahl));
}

// When one object holds the keys of two kinds, a fixed ranking decides. It is not the order in the
// text, since Berechnen wins although Einfuegen is written first. It is not the alphabet either,
// since VergleichsListe wins over ArtikelStammDaten. Changing the order in which the reader asks
// for the kinds breaks this test.
void TestDatenFilterJson::artReihenfolge()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    filter.fromJson(dokument(QStringLiteral("menge"),
                             {parse(R"({"FilterEinfuegen":{},"FilterBerechnen":{}})"),
                              parse(R"({"FilterIgnorieren":{},"FilterEinfuegen":{}})"),
                              parse(R"({"FilterArtikelStammDaten":{},"FilterVergleichsListe":{}})")}));
    QCOMPARE(filter.getContainer(Anzahl, 0)->getFilterTyp(), int(DatenFilter::TypBerechnen));
    QCOMPARE(filter.getContainer(Anzahl, 1)->getFilterTyp(), int(DatenFilter::TypEinfuegen));
    QCOMPARE(filter.getContainer(Anzahl, 2)->getFilterTyp(), int(DatenFilter::TypVergleichsListe));
}

void TestDatenFilterJson::vorgaben_data()
{
    // An empty settings object of each kind, written back: the defaults of
    // missing keys.
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("erwartet");

    // The expected objects are complete, as vorgaben() compares the whole settings object. They
    // differ in places from the settings of a newly added filter, which
    // neueFilterHabenIhreVorgaben() checks in the other test program: a new Berechnen filter has
    // the basis 1, one read without the key has 0.01.
    QTest::newRow("loeschen") << "FilterLoeschen"
                              << R"({"Loeschart":"zeichenbereich","Von":0,"Bis":0,"BisEnde":"F","VonRechts":"F",)"
                                 R"("AlleBuchstaben":"F","AlleZiffern":"F","AlleSonderzeichen":"F","EinzelZeichen":"",)"
                                 R"("BisSuchmuster":"","AbSuchmuster":"","VonRechtsBisSuchmuster":"F","VonRechtsAbSuchmuster":"F"})";
    QTest::newRow("berechnen") << "FilterBerechnen"
                               << R"({"Ausdruck":"","Rundungsbasis":0.01,"Rundung":"MathematischKorrekt","Platzierung":"KomplettErsetzen"})";
    QTest::newRow("einfuegen") << "FilterEinfuegen"
                               << R"({"Ort":"KomplettErsetzen","Inhalt":"","VonRechts":"F","Position":0})";
    QTest::newRow("ersetzen") << "FilterErsetzen"
                              << R"({"SuchMuster":"","ZielWert":"","GrossKleinIgnorieren":"F","SuchArt":"Exakt"})";
    QTest::newRow("fester inhalt") << "FilterFesterInhalt" << R"({"FesterInhalt":""})";
    QTest::newRow("kopieren") << "FilterKopieren"
                              << R"({"QuellSpalte":"","FilterAbarbeiten":"F","Platzierung":"Anfang"})";
    // The source column is menge because the test puts the container on that column: without the
    // key this kind falls back to its own column. Kopieren and VergleichsListe write an empty
    // source instead.
    QTest::newRow("vorheriger datensatz")
        << "FilterVorherigerDatensatz" << R"({"Platzierung":"KomplettErsetzen","QuellSpalte":"menge","FilterAbarbeiten":"F"})";
    QTest::newRow("vergleichsliste")
        << "FilterVergleichsListe"
        << R"({"QuellSpalte":"","FilterAbarbeiten":"F","SuchTyp":"Exakt","Liste":[],"Gefiltert":"F",)"
           R"("GrossKleinIgnorieren":"T","IsDefaultZielwert":"F","DefaultZielwert":"","Treffer":"KeinTreffer","Aktion":"Ignorieren"})";
    QTest::newRow("stammdaten") << "FilterArtikelStammDaten"
                                << R"({"Aktion":"KomplettErsetzen","Attribut":"artikelnummer","FesterInhaltWennKeinArtikel":"F","FesterInhalt":""})";
    QTest::newRow("ignorieren") << "FilterIgnorieren" << "{}";
}

// Reads a container that consists of nothing but its kind's key with an empty object, writes it
// again and compares the result with the row.
void TestDatenFilterJson::vorgaben()
{
    QFETCH(QString, art);
    QFETCH(QString, erwartet);

    DatenFilter filter(ImportAttributTestListe::attribute());
    filter.fromJson(dokument(QStringLiteral("menge"), {QJsonObject{{art, QJsonObject()}}}));
    QCOMPARE(filter.getContainerAnzahl(Anzahl), 1);
    QJsonObject geschrieben;
    // The container writes into the object it is given: its own flags at the top level and the
    // settings one level below, under the name of the kind.
    filter.getContainer(Anzahl, 0)->toJson(geschrieben);
    QCOMPARE(geschrieben.value(QStringLiteral("Aktiv")).toString(), QStringLiteral("T"));
    QCOMPARE(geschrieben.value(QStringLiteral("BedingungenAktiv")).toString(), QStringLiteral("F"));
    QCOMPARE(geschrieben.value(art).toObject(), parse(erwartet));
}

// Compares a condition without any keys with one whose values are unusable. The two cases part
// ways: a missing VergleichsArt means text comparison and an unknown one means formula, a missing
// SuchTyp means Anfang and an unknown one Wildcards.
void TestDatenFilterJson::bedingungVorgaben()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    filter.fromJson(dokument(QStringLiteral("menge"),
                             {parse(R"({"FilterFesterInhalt":{},"BedingungsListe":[{},)"
                                    R"({"GrossKleinIgnorieren":true,"VergleichsSpalteGefiltert":"nein",)"
                                    R"("VergleichsArt":"irgendwas","FormelVergleichsArt":"Gleich","SuchTyp":"???",)"
                                    R"("VergleichsSpalte":"ek"}]})"),
                              parse(R"({"FilterErsetzen":{"GrossKleinIgnorieren":true}})")}));
    DatenFilter::FilterBedingungContainer *container = filter.getContainer(Anzahl, 0);
    DatenFilter::FilterBedingung *leer = container->getBedingung(0);
    QCOMPARE(leer->getSuchTyp(), int(DatenFilter::SuchAnfang));
    // Without a comparison column the getter returns -1, so callers have to expect an id that
    // matches no column.
    QCOMPARE(leer->getVergleichsSpalte(), -1);
    QVERIFY(leer->isVergleichsSpalteGefiltert());
    QVERIFY(leer->isGrossKleinIgnorieren());
    QVERIFY(leer->isNurWennBedingungErfuellt());
    QCOMPARE(leer->getVergleichsArt(), int(DatenFilter::FilterBedingung::VergleichZeichenFolgen));
    QCOMPARE(leer->getFormelVergleichsArt(), int(DatenFilter::FilterBedingung::Groesser));

    DatenFilter::FilterBedingung *andere = container->getBedingung(1);
    // The JSON value true is not one of the flag texts. The result equals the default for a
    // missing key, which is true here, and the check on the Ersetzen filter below shows the
    // opposite outcome for the same input.
    QVERIFY(andere->isGrossKleinIgnorieren());
    // The text nein counts as false, although this flag is true when the key is missing.
    QVERIFY(!andere->isVergleichsSpalteGefiltert());
    QCOMPARE(andere->getVergleichsArt(), int(DatenFilter::FilterBedingung::VergleichFormel));
    QCOMPARE(andere->getFormelVergleichsArt(), int(DatenFilter::FilterBedingung::Gleich));
    QCOMPARE(andere->getSuchTyp(), int(DatenFilter::SuchWildcards));
    QCOMPARE(andere->getVergleichsSpalte(), int(Einkaufspreis));

    auto *ersetzen = static_cast<DatenFilter::FilterErsetzen *>(filter.getContainer(Anzahl, 1)->getFilter());
    // Here the same JSON true ends as false, because that is what this kind uses when the key is
    // missing.
    QVERIFY(!ersetzen->isGrossKleinIgnorieren());
}

// One setting per row, given by key, with the text expected after writing. Several unknown names
// do not lead to the default of a missing key: an unknown Loeschart becomes ab_suchmuster, a
// missing one zeichenbereich. The two sets of defaults must therefore be changed separately.
void TestDatenFilterJson::aufzaehlungen_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("einstellungen");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("unbekannte loeschart") << "FilterLoeschen" << R"({"Loeschart":"x"})" << "Loeschart" << "ab_suchmuster";
    // The basis has a lower limit of 0.01, so 0.001 is raised to it. In the next row the number is
    // given as text, is not converted, and ends at 0.01 as well.
    QTest::newRow("rundungsbasis zu klein") << "FilterBerechnen" << R"({"Rundungsbasis":0.001})" << "Rundungsbasis" << "0.01";
    QTest::newRow("rundungsbasis als text") << "FilterBerechnen" << R"({"Rundungsbasis":"5"})" << "Rundungsbasis" << "0.01";
    QTest::newRow("unbekannte rundung") << "FilterBerechnen" << R"({"Rundung":"x"})" << "Rundung" << "WegVonNull";
    QTest::newRow("unbekannter ort") << "FilterEinfuegen" << R"({"Ort":"x"})" << "Ort" << "Position";
    QTest::newRow("position als text") << "FilterEinfuegen" << R"({"Position":"3"})" << "Position" << "0";
    // Here the unknown name replaces the whole value, while a missing key means Anfang.
    QTest::newRow("kopieren unbekannte platzierung")
        << "FilterKopieren" << R"({"Platzierung":"x"})" << "Platzierung" << "KomplettErsetzen";
    QTest::newRow("vorheriger anfang") << "FilterVorherigerDatensatz" << R"({"Platzierung":"Anfang"})" << "Platzierung"
                                       << "Anfang";
    QTest::newRow("liste unbekannter suchtyp") << "FilterVergleichsListe" << R"({"SuchTyp":"x"})" << "SuchTyp" << "Wildcards";
    QTest::newRow("liste treffer") << "FilterVergleichsListe" << R"({"Treffer":"TrefferGefunden"})" << "Treffer"
                                   << "TrefferGefunden";
    // Besides T the reader accepts ja and 1 as true, but the writer puts out T. A word it does not
    // know counts as false.
    QTest::newRow("flag als wort") << "FilterVergleichsListe" << R"({"FilterAbarbeiten":"ja"})" << "FilterAbarbeiten" << "T";
    QTest::newRow("flag als eins") << "FilterLoeschen" << R"({"BisEnde":"1"})" << "BisEnde" << "T";
    QTest::newRow("flag unbekannt") << "FilterLoeschen" << R"({"BisEnde":"vielleicht"})" << "BisEnde" << "F";
    QTest::newRow("stammdaten unbekanntes attribut") << "FilterArtikelStammDaten" << R"({"Attribut":"x"})" << "Attribut"
                                                     << "artikelnummer";
    QTest::newRow("stammdaten unbekannte aktion") << "FilterArtikelStammDaten" << R"({"Aktion":"x"})" << "Aktion"
                                                  << "KomplettErsetzen";
}

void TestDatenFilterJson::aufzaehlungen()
{
    QFETCH(QString, art);
    QFETCH(QString, einstellungen);
    QFETCH(QString, key);
    QFETCH(QString, erwartet);

    DatenFilter filter(ImportAttributTestListe::attribute());
    filter.fromJson(dokument(QStringLiteral("menge"), {QJsonObject{{art, parse(einstellungen)}}}));
    QJsonObject geschrieben;
    // Called on the filter and not on the container, so the settings land directly in the object
    // without the level named after the kind.
    filter.getContainer(Anzahl, 0)->getFilter()->toJson(geschrieben);
    const QJsonValue wert = geschrieben.value(key);
    // The expected column is text, so numbers are converted first. QString::number uses a point
    // whatever the locale is, which is why the rows say 0.01 and not 0,01.
    QCOMPARE(wert.isDouble() ? QString::number(wert.toDouble()) : wert.toString(), erwartet);
}

// Creates a main function with a QCoreApplication, so the tests need no display. The moc include
// after it is required because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDatenFilterJson)
#include "tst_datenfilterjson.moc"
