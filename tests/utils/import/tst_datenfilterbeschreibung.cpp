/*
 * Checks the German texts that describe import filters, their conditions and their selectable
 * options. Two tests are data driven: filter descriptions are built from JSON settings, condition
 * descriptions through setters. A further test follows how the summary of one column changes as
 * containers are added and activated, and the last one compares code-to-label functions with
 * ordered lists. Each test function builds its own local objects, so the tests share no state and
 * can run in any order.
 */
#include "tests/support/importattributtestliste.h"
#include "utils/import/datenfilter.h"
#include "utils/import/filter.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ImportAttributTestListe;

class TestDatenFilterBeschreibung : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the tests through these private slots and pairs them by name: filter_data()
    // fills the table, then filter() runs once per row. Renaming only one of the two breaks the
    // pairing.
    void filter_data();
    void filter();
    void containerUndSpalte();
    void bedingung_data();
    void bedingung();
    void beschriftungen();
};

void TestDatenFilterBeschreibung::filter_data()
{
    // Column types must match both the streamed values and the QFETCH types exactly, which is why
    // the enum values are cast to int in the rows.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("einstellungen");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("ersetzen") << int(DatenFilter::TypErsetzen) << R"({"SuchMuster":"a","ZielWert":"b"})"
                              << "Ersetzen 'a' durch 'b'";
    // Stored positions count from 0 while the text counts from 1, so Von 0 and Bis 2 read as
    // characters 1 to 3.
    QTest::newRow("loeschen bereich") << int(DatenFilter::TypLoeschen) << R"({"Von":0,"Bis":2})"
                                      << "Löschen: Bereich von Zeichen 1 bis 3";
    // With BisEnde set no Bis value is needed: Von 4 becomes character 5 and the end is given in
    // words. The next row differs only in VonRechts, which switches the named end from left to
    // right.
    QTest::newRow("loeschen bis linkes ende") << int(DatenFilter::TypLoeschen) << R"({"Von":4,"BisEnde":"T"})"
                                              << "Löschen: Bereich von Zeichen 5 bis zum linken Ende";
    QTest::newRow("loeschen bis rechtes ende")
        << int(DatenFilter::TypLoeschen) << R"({"Von":4,"BisEnde":"T","VonRechts":"T"})"
        << "Löschen: Bereich von Zeichen 5 bis zum rechten Ende";
    QTest::newRow("loeschen einzelzeichen") << int(DatenFilter::TypLoeschen)
                                            << R"({"Loeschart":"zeichentyp","EinzelZeichen":"x"})" << "Löschen: 'x'";
    // The expected order is letters, special characters, digits and then the single character,
    // whatever the order of the JSON keys.
    QTest::newRow("loeschen zeichentypen")
        << int(DatenFilter::TypLoeschen)
        << R"({"Loeschart":"zeichentyp","AlleZiffern":"T","AlleBuchstaben":"T","AlleSonderzeichen":"T","EinzelZeichen":"-"})"
        << "Löschen: Buchstaben, Sonderzeichen, Ziffern, '-'";
    // Both patterns are filled in here and in the next row, so the text proves that Loeschart
    // alone picks which one is shown.
    QTest::newRow("loeschen ab suchmuster")
        << int(DatenFilter::TypLoeschen) << R"({"Loeschart":"ab_suchmuster","AbSuchmuster":"ab","BisSuchmuster":"bis"})"
        << "Löschen: Ab Suchmuster 'ab'";
    QTest::newRow("loeschen bis suchmuster")
        << int(DatenFilter::TypLoeschen) << R"({"Loeschart":"bis_suchmuster","AbSuchmuster":"ab","BisSuchmuster":"bis"})"
        << "Löschen: Bis Suchmuster 'bis'";
    QTest::newRow("berechnen") << int(DatenFilter::TypBerechnen) << R"({"Ausdruck":"EK*2"})" << "Berechnen: EK*2";
    QTest::newRow("einfuegen") << int(DatenFilter::TypEinfuegen) << R"({"Inhalt":"x"})" << "Einfügen: 'x'";
    QTest::newRow("fester inhalt") << int(DatenFilter::TypFesterInhalt) << R"({"FesterInhalt":"x"})"
                                   << "Fester Inhalt 'x'";
    // The source column is stored as a short key but shown under its display name; the key x in
    // the next row yields IGNORIEREN instead.
    QTest::newRow("kopieren") << int(DatenFilter::TypKopieren) << R"({"QuellSpalte":"ek"})"
                              << "Kopieren Lese Inhalt aus Einkaufspreis";
    QTest::newRow("kopieren ohne quelle") << int(DatenFilter::TypKopieren) << R"({"QuellSpalte":"x"})"
                                          << "Kopieren Lese Inhalt aus IGNORIEREN";
    QTest::newRow("ignorieren") << int(DatenFilter::TypIgnorieren) << "{}" << "Ignorieren";
    QTest::newRow("vorheriger datensatz") << int(DatenFilter::TypVorherigerDatensatz) << "{}" << "Vorheriger Datensatz";
    QTest::newRow("vergleichsliste") << int(DatenFilter::TypVergleichsListe) << "{}" << "Vergleichsliste";
    QTest::newRow("stammdaten") << int(DatenFilter::TypArtikelStammDaten) << "{}" << "Artikel-Stammdaten";
    QTest::newRow("undefiniert") << int(DatenFilter::TypUndefiniert) << "{}" << "";
}

void TestDatenFilterBeschreibung::filter()
{
    QFETCH(int, typ);
    QFETCH(QString, einstellungen);
    QFETCH(QString, erwartet);

    DatenFilter datenFilter(ImportAttributTestListe::attribute());
    DatenFilter::Filter *filter = datenFilter.addContainer(Anzahl, typ)->getFilter();
    // Malformed JSON would give an empty object rather than an error here, so a typo in a row
    // shows up as a wrong description.
    filter->fromJson(QJsonDocument::fromJson(einstellungen.toUtf8()).object());
    QCOMPARE(filter->getBeschreibung(), erwartet);
    // A container is expected to pass on the text of its filter. The undefined type is left out,
    // since only the filter's own empty text is checked for it.
    if (typ != DatenFilter::TypUndefiniert)
        QCOMPARE(datenFilter.getContainer(Anzahl, 0)->getBeschreibung(), erwartet);
}

void TestDatenFilterBeschreibung::containerUndSpalte()
{
    DatenFilter filter(ImportAttributTestListe::attribute());
    QCOMPARE(filter.getFilterBeschreibung(Anzahl), QStringLiteral("Ohne Filter"));
    // An inactive container must not count, so the column still reads as having no filter further
    // down.
    filter.addContainer(Anzahl, DatenFilter::TypFesterInhalt)->setAktiv(false);
    filter.ensureNeuerFilter(Anzahl);
    // The new entry sits at index 1, behind the inactive one, and has its own label although the
    // column summary ignores it.
    QCOMPARE(filter.getContainer(Anzahl, 1)->getBeschreibung(), QStringLiteral("Neuer Filter"));
    QCOMPARE(filter.getFilterBeschreibung(Anzahl), QStringLiteral("Ohne Filter"));
    filter.getContainer(Anzahl, 0)->setAktiv(true);
    filter.addContainer(Anzahl, DatenFilter::TypIgnorieren);
    // The two counted are the fixed content filter, now active, and the added Ignorieren filter;
    // the new entry does not raise the number.
    QCOMPARE(filter.getFilterBeschreibung(Anzahl), QStringLiteral("2 Filter"));
}

void TestDatenFilterBeschreibung::bedingung_data()
{
    QTest::addColumn<int>("vergleichsArt");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("nurWennErfuellt");
    QTest::addColumn<QString>("erwartet");

    using B = DatenFilter::FilterBedingung;
    const int z = B::VergleichZeichenFolgen;
    QTest::newRow("anfang") << z << int(DatenFilter::SuchAnfang) << true << "\"12\" am Anfang";
    QTest::newRow("anfang nicht") << z << int(DatenFilter::SuchAnfang) << false << "\"12\" nicht am Anfang";
    QTest::newRow("mitte") << z << int(DatenFilter::SuchMitte) << true << "\"12\" in der Mitte";
    QTest::newRow("ende nicht") << z << int(DatenFilter::SuchEnde) << false << "\"12\" nicht am Ende";
    QTest::newRow("exakt") << z << int(DatenFilter::SuchExakt) << true << "Gleich \"12\"";
    QTest::newRow("exakt nicht") << z << int(DatenFilter::SuchExakt) << false << "Nicht gleich \"12\"";
    QTest::newRow("wildcards nicht") << z << int(DatenFilter::SuchWildcards) << false << "Entspricht nicht \"12\"";
    // 7 stands for a search type without a text, and the whole description is then empty.
    QTest::newRow("unbekannte suchart") << z << 7 << true << "";
    const int f = B::VergleichFormel;
    QTest::newRow("groesser") << f << int(B::Groesser) << true << "EK*2 > VK";
    QTest::newRow("groesser gleich") << f << int(B::GroesserGleich) << true << "EK*2 >= VK";
    QTest::newRow("kleiner") << f << int(B::Kleiner) << true << "EK*2 < VK";
    QTest::newRow("kleiner gleich") << f << int(B::KleinerGleich) << true << "EK*2 <= VK";
    // The flag is false here, yet the operator stays "=": negation only changes the wording of
    // string comparisons.
    QTest::newRow("gleich") << f << int(B::Gleich) << false << "EK*2 = VK";
    QTest::newRow("ungleich") << f << int(B::Ungleich) << true << "EK*2 <> VK";
    // An unknown operator contributes nothing, not even the spaces around it, so EK*2 and VK run
    // together.
    QTest::newRow("unbekannter vergleich") << f << 6 << true << "EK*2VK";
    QTest::newRow("unbekannte vergleichsart") << 2 << 0 << true << "";
}

void TestDatenFilterBeschreibung::bedingung()
{
    QFETCH(int, vergleichsArt);
    QFETCH(int, art);
    QFETCH(bool, nurWennErfuellt);
    QFETCH(QString, erwartet);

    DatenFilter filter(ImportAttributTestListe::attribute());
    DatenFilter::FilterBedingung bedingung(Anzahl, &filter);
    bedingung.setVergleichsArt(vergleichsArt);
    // The same number goes into both settings, and vergleichsArt decides which one shapes the
    // text. Patterns and formulas are likewise always both set, so a mix-up of the two modes would
    // show.
    bedingung.setSuchTyp(art);
    bedingung.setFormelVergleichsArt(art);
    bedingung.setSuchMuster(QStringLiteral("12"));
    bedingung.setFormeln(QStringLiteral("EK*2"), QStringLiteral("VK"));
    bedingung.setNurWennBedingungErfuellt(nurWennErfuellt);
    QCOMPARE(bedingung.getBeschreibung(), erwartet);
}

void TestDatenFilterBeschreibung::beschriftungen()
{
    // The position in each list is the code passed to the function, so the order of the entries
    // matters. The plain function pointer type requires these to be static members.
    const QList<QPair<QString (*)(int), QStringList>> tabelle = {
        {&DatenFilter::getFilterTypName,
         {"", "Löschen", "Ignorieren", "Einfügen", "Berechnen", "Ersetzen", "Kopieren", "Fester Inhalt",
          "Vorheriger Datensatz", "Vergleichsliste", "Artikel-Stammdaten"}},
        {&DatenFilter::getLoeschArtText,
         {"Zeichenbereich löschen", "Bestimmte Zeichen löschen", "Bis Suchmuster löschen", "Ab Suchmuster löschen"}},
        {&DatenFilter::getEinfuegenOrtText, {"Am Anfang", "Am Ende", "Komplett ersetzen", "An bestimmter Position"}},
        {&DatenFilter::getErsetzenSuchArtText, {"am Anfang", "in der Mitte", "am Ende", "exakt gleich"}},
        {&DatenFilter::getVergleichsListeSuchTypText,
         {"am Anfang", "in der Mitte", "am Ende", "exakt gleich", "Wildcards (? und *)"}},
        {&DatenFilter::getVergleichsListeAktionText,
         {"Zielwert am Anfang einfügen", "Zielwert ans Ende setzen", "Alles ersetzen durch Zielwert",
          "Suchmuster ersetzen durch Zielwert", "Datensatz ignorieren"}},
        {&DatenFilter::getVergleichsListeTrefferText, {"Wenn ein Suchmuster gefunden wurde", "Wenn es keinen Treffer gab"}},
        {&DatenFilter::getBerechnenPlatzierungText, {"An den Anfang", "An das Ende", "Komplett ersetzen"}},
        {&DatenFilter::getKopierenPlatzierungText,
         {"setze den Inhalt an den Anfang", "setze den Inhalt an das Ende", "ersetze alles"}},
        {&DatenFilter::getVorherigerDatensatzPlatzierungText,
         {"setze ihn an den Anfang", "setze ihn an das Ende", "ersetze den bisherigen Inhalt"}},
        {&DatenFilter::getRundungText, {"Mathematisch runden", "Abrunden", "Aufrunden"}},
    };
    for (const auto &zeile : tabelle) {
        for (int code = 0; code < zeile.second.size(); ++code)
            QCOMPARE(zeile.first(code), zeile.second.at(code));
        // The list size is the first code past the end: with three rounding texts, codes 0 to 2
        // have a label while 3 and -1 must give an empty string. A label added to a function
        // therefore needs an entry here too.
        QCOMPARE(zeile.first(zeile.second.size()), QString());
        QCOMPARE(zeile.first(-1), QString());
    }
}

// Runs without a GUI application object. The moc file has to be included afterwards because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDatenFilterBeschreibung)
#include "tst_datenfilterbeschreibung.moc"
