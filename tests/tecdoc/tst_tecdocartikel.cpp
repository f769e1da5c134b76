/*
 * Builds articles from JSON objects and checks what TecDocArtikel reads out of them: criteria and
 * their groups, quantities, prices, references, images and status, and at the end how the wrapper
 * compares and counts its handles. The JSON comes from a shared fixture or is put together in the
 * test, and the connector handed over is null, so the values come from the record alone. Criteria
 * are turned into short strings by beschreibe(), which lets a whole group structure be compared in
 * one step. The table-driven tests take their rows from the slot with the suffix _data. The locale
 * set in initTestCase() must be in place before any number is formatted.
 */
#include "tecdoc/tecdocartikel.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tznumbers.h"

#include <QJsonArray>
#include <QLocale>

#include <QtTest>

using Kriterium = TecDocArtikel::Kriterium;
using Verweis = TecDocArtikel::ArtikelVerweis;

// Qt Test runs the private slots in the order of declaration, and a slot named x_data fills the
// table for slot x, which then runs once per row. kriterium() is an ordinary static function, not
// a slot, so it is not taken for a test.
class TestTecDocArtikel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lesen();
    void leeresObjekt();
    void kriterien_data();
    void kriterien();
    void kriterienGruppen_data();
    void kriterienGruppen();
    void werteTextUndZusammenfassen();
    void menge_data();
    void menge();
    void preis_data();
    void preis();
    void verweiseSortiert_data();
    void verweiseSortiert();
    void bilder();
    void verpackungsMenge_data();
    void verpackungsMenge();
    void status();
    void handles();

private:
    static QJsonObject kriterium(int id, const QString &beschreibung, const QString &wert,
                                 const QString &einheit = QString());
};

namespace {

// "description|short|value, value" per record, for compact comparisons.
QStringList beschreibe(const QList<Kriterium> &kriterien)
{
    // The values are held in a set without a fixed order, so they are sorted before joining.
    // Without that the same criterion could give "a, b" in one run and "b, a" in the next.
    QStringList texte;
    for (const Kriterium &k : kriterien) {
        QStringList werte = k.werte.values();
        std::sort(werte.begin(), werte.end());
        texte << k.beschreibung + QLatin1Char('|') + k.kurzBeschreibung + QLatin1Char('|') + werte.join(", ");
    }
    return texte;
}

// Each group stands in its own brackets, so an empty group shows as "[]" and can be told from a
// missing one. The inner call picks the overload for a single group and joins its records with ";
// ".
QStringList beschreibe(const QList<QList<Kriterium>> &gruppen)
{
    QStringList texte;
    for (const QList<Kriterium> &gruppe : gruppen)
        texte << QStringLiteral("[") + beschreibe(gruppe).join(QStringLiteral("; ")) + QStringLiteral("]");
    return texte;
}

// The wrapper receives a fresh heap object and shares it with its copies, so two calls with the
// same JSON give two separate objects. handles() relies on this.
TecDocArtikelWrapper artikel(const QJsonObject &json)
{
    return TecDocArtikelWrapper(new TecDocArtikel(0, json, nullptr));
}

// Gives a record an article id, without which getMenge() stays 0 whatever its criteria say. The
// object is taken by value, so the caller's JSON is unchanged; genericArticles already in it would
// be replaced.
QJsonObject mitLegacyId(QJsonObject json, int id = 4711)
{
    json.insert("genericArticles", QJsonArray{ QJsonObject{ { "legacyArticleId", id } } });
    return json;
}

} // namespace

// Builds one entry as it stands in articleCriteria or linkageCriteria. The abbreviation is left
// out; kriterien() adds it afterwards.
QJsonObject TestTecDocArtikel::kriterium(int id, const QString &beschreibung, const QString &wert,
                                         const QString &einheit)
{
    QJsonObject k{ { "criteriaId", id }, { "criteriaDescription", beschreibung }, { "formattedValue", wert } };
    // Only a null string leaves the unit out. An empty string that is not null is still written,
    // as an empty unit.
    if (!einheit.isNull())
        k.insert("criteriaUnitDescription", einheit);
    return k;
}

// Qt Test calls this once before the first test.
void TestTecDocArtikel::initTestCase()
{
    // Takes the machine's own settings out of the results. With the C locale as default, German
    // texts expected below, such as "1.500 mm" or "12,5 kg", cannot come from the default locale.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTecDocArtikel::lesen()
{
    const QJsonObject json = TestTecDocServer::fixture(QStringLiteral("artikel-bremsscheibe.json"));
    // An empty object would still build an article full of zeros and empty texts, as
    // leeresObjekt() shows. Stopping here makes a fixture that did not load visible as such,
    // instead of as a wrong supplier id.
    QVERIFY(!json.isEmpty());
    const TecDocArtikel a(0, json, nullptr);

    QCOMPARE(a.getEinspeiserId(), 30);
    QCOMPARE(a.getArtikelNummer(), QStringLiteral("0 986 479 098"));
    QCOMPARE(a.getHerstellerName(), QStringLiteral("BOSCH"));
    // Only the first generic article counts.
    QCOMPARE(a.getLegacyArtikelId(), 7634219);
    QCOMPARE(a.getGenerischerArtikelId(), 82);
    QCOMPARE(a.getGenerischerArtikelName(), QStringLiteral("Bremsscheibe"));
    QCOMPARE(a.getStatusId(), 1);
    QVERIFY(a.getStatusBeschreibung().isEmpty());
    QVERIFY(!a.hasStatusHinweis());

    // The first argument limits the view to criteria marked for immediate display, the second
    // merges those of one name. With both off, Einbauseite stays as three records in the order in
    // which they were read.
    QCOMPARE(beschreibe(a.getKriterienGruppen(false, false)),
             QStringList({ "[Bremsscheibenart||belüftet; Durchmesser|Durchm.|280 mm; Abmessung||280 x 22]",
                           "[Menge||2; Einbauseite||VORNE; Einbauseite||LINKS; Einbauseite||RECHTS; "
                           "Baujahr ab||05/2003]",
                           "[Bremssystem||Lucas]" }));
    // The empty group of the second linkage is kept in the record, but the
    // views drop it; the flat list holds every criterion.
    QCOMPARE(a.getKriterien(false).size(), 9);
    // Compared as a set, so the order of the ids has no meaning.
    QCOMPARE(a.getSofortKriterien(), QSet<int>({ 130, 200, 100 }));
    // The second group holds none of the three marked ids and therefore disappears as a whole,
    // rather than staying as an empty group.
    QCOMPARE(beschreibe(a.getKriterienGruppen(true, false)),
             QStringList({ "[Bremsscheibenart||belüftet; Durchmesser|Durchm.|280 mm]", "[Bremssystem||Lucas]" }));
    // The text for an id joins the merged values in sorted order, so VORNE comes last here
    // although it was read first. The first letter is upper-cased too, which turns "belüftet" into
    // "Belüftet" below. An unknown id gives an empty text.
    QCOMPARE(a.getKriteriumText(33), QStringLiteral("LINKS, RECHTS, VORNE"));
    QCOMPARE(a.getKriteriumText(130), QStringLiteral("Belüftet"));
    QVERIFY(a.getKriteriumText(77).isEmpty());
    QVERIFY(a.hasKriterium(289));
    QVERIFY(!a.hasKriterium(77));
    // The value is matched without regard to case. Where a criterion has a short description, that
    // is the name to ask for: the long one finds nothing even with the exact value.
    QVERIFY(a.hasKriterium(QStringLiteral("Durchm."), QStringLiteral("280 MM")));
    QVERIFY(!a.hasKriterium(QStringLiteral("Durchmesser"), QStringLiteral("280 mm")));

    // Criterion 227 gives the quantity, and the basket starts with it.
    QCOMPARE(a.getMenge(), Menge(2.0));
    QCOMPARE(a.getWarenkorbMenge(), Menge(2.0));
    QCOMPARE(a.getMengeProPackung(), Menge(2.0));
    QCOMPARE(a.getMengeProTeilProPackung(), Menge(1.0));

    // The last price of kind 1 counts, with its unit.
    QCOMPARE(a.getPreis(1).toCentString(), QStringLiteral("1250"));
    QCOMPARE(a.getPreisEinheit(), Menge(1000.0));
    // Kind 0 is the price for one piece, worked out from kind 1: 1250 cents per 1000 pieces are
    // 1.25 cents, rounded to 1.
    QCOMPARE(a.getPreis(0).toCentString(), QStringLiteral("1"));

    QCOMPARE(a.getEanNummern(), QStringList({ "4047025287616", "4047025287623" }));
    QCOMPARE(a.getHandelsNummern(), QStringList({ "BD1198", "E 23" }));
    QCOMPARE(a.getStuecklistenNummern(), QStringList({ "1 987 474 111" }));
    // Numbers without a manufacturer are filed under the empty name, which sorts first. A null
    // string finds them as well, since it equals the empty one. The numbers of one manufacturer
    // are not sorted: 8E0 stands before 4B0.
    QCOMPARE(a.getOeHersteller(), QStringList({ "", "AUDI", "VW" }));
    QCOMPARE(a.getOeNummern(QStringLiteral("AUDI")), QStringList({ "8E0 615 301 Q", "4B0 615 301" }));
    QCOMPARE(a.getOeNummern(QString()), QStringList({ "X1" }));
    QVERIFY(a.getOeNummern(QStringLiteral("BMW")).isEmpty());

    QCOMPARE(a.getErsetzteArtikel(),
             QList<Verweis>({ { 10, "A1" }, { 10, "Z9" }, { 30, "0 986 478 546" } }));
    QCOMPARE(a.getErsetztDurchArtikel(), QList<Verweis>({ { 10, "A" }, { 10, "Z" }, { 30, "B" } }));
    QVERIFY(a.hasErsetzteArtikel());
    QVERIFY(a.hasErsetztDurchArtikel());

    using Text = QPair<QString, QString>;
    // The lines of one text are joined by a line break, and a text without content keeps its entry
    // with an empty second part.
    QCOMPARE(a.getArtikelTexte(), QList<Text>({ { "Hinweis", "Nur in Verbindung mit\npassenden Belägen" },
                                                { "Einbauhinweis", "Paarweise tauschen" },
                                                { "Leer", "" } }));

    const QList<TecDocArtikel::Dokument> dokumente = a.getDokumentEintraege();
    QCOMPARE(dokumente.size(), 2);
    QCOMPARE(dokumente.at(0).name, QStringLiteral("montage.pdf"));
    QCOMPARE(dokumente.at(0).beschreibung, QStringLiteral("Montageanleitung"));
    QCOMPARE(dokumente.at(0).url, QUrl("https://digital-assets.example.com/montage.pdf"));
    QCOMPARE(dokumente.at(1).url.scheme(), QStringLiteral("http"));

    // Status 1 asks for no part list; the record holds an empty one.
    QVERIFY(a.getStuecklistenGrafik().isNotNull());
    QVERIFY(!a.getStuecklistenGrafik()->hasTeile());
    QVERIFY(!a.isStuecklistenStatus());
}

// Fixes the defaults for a record without any keys. Ids and quantities fall to 0 and texts to
// empty, but the package quantities and the price unit fall to 1. The price unit is a divisor for
// the price per piece, so 0 would not do there. A price that is not given is a valid price of 0
// cents, not an invalid one.
void TestTecDocArtikel::leeresObjekt()
{
    const TecDocArtikel a(0, QJsonObject(), nullptr);
    QCOMPARE(a.getEinspeiserId(), 0);
    QVERIFY(a.getArtikelNummer().isEmpty());
    QCOMPARE(a.getLegacyArtikelId(), 0);
    // Without an article id the quantities stay 0.
    QCOMPARE(a.getMenge(), Menge(0.0));
    QCOMPARE(a.getWarenkorbMenge(), Menge(0.0));
    QCOMPARE(a.getMengeProPackung(), Menge(1.0));
    QCOMPARE(a.getMengeProTeilProPackung(), Menge(1.0));
    QVERIFY(a.getPreis(1).isValid());
    QCOMPARE(a.getPreis(1).toCentString(), QStringLiteral("0"));
    QCOMPARE(a.getPreisEinheit(), Menge(1.0));
    QVERIFY(a.getKriterienGruppen(false, false).isEmpty());
    QVERIFY(a.getBildEintraege().isEmpty());
    QVERIFY(a.getBild360Eintraege().isEmpty());
    QVERIFY(a.getDokumentEintraege().isEmpty());
    QVERIFY(!a.hasErsetzteArtikel());
    QVERIFY(!a.hasErsetztDurchArtikel());
    QVERIFY(a.getConnector() == nullptr);
}

// Each row holds the raw fields of one criterion and the records expected from it, written as
// beschreibe() prints them. The numeric ids select special rules; id 0 in the first rows has none,
// so these show the general handling.
void TestTecDocArtikel::kriterien_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<QString>("kurz");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<QStringList>("erwartet");

    // The bracketed unit leaves the description because the value carries it from then on. Only
    // the exact spelling of the unit is taken out, hence the row with [MM].
    QTest::newRow("unit taken out of the description") << 0 << "Breite [mm]" << "" << "100" << "mm"
                                                       << QStringList{ "Breite||100 mm" };
    QTest::newRow("every bracketed unit goes") << 0 << "[mm] Breite [mm]" << "" << "100" << "mm"
                                               << QStringList{ "Breite||100 mm" };
    QTest::newRow("bracket of another case stays") << 0 << "Breite [MM]" << "" << "100" << "mm"
                                                   << QStringList{ "Breite [MM]||100 mm" };
    // The description decides whether there is a record at all; a short description and a value do
    // not save it.
    QTest::newRow("empty description gives nothing") << 0 << "" << "Br." << "100" << "mm" << QStringList();
    // Blanks at the ends go and runs of blanks inside shrink to one, in both descriptions and in
    // the value.
    QTest::newRow("texts simplified, first letter upper")
        << 0 << "  lange   beschreibung [V] " << "  abk.  " << " 12 " << "V"
        << QStringList{ "Lange beschreibung|Abk.|12 V" };
    // With a unit, a readable number is parsed and written again, so the trailing zero of 12,50 is
    // lost and 1500 becomes 1.500. Text that cannot be parsed, such as M12x1,5, is kept and only
    // gets the unit appended.
    QTest::newRow("number in German notation") << 0 << "Gewicht" << "" << "12,50" << "kg"
                                               << QStringList{ "Gewicht||12,5 kg" };
    QTest::newRow("thousands get the group mark") << 0 << "Länge" << "" << "1500" << "mm"
                                                  << QStringList{ "Länge||1.500 mm" };
    // Unlike the descriptions, the value keeps its small first letter here. Upper-casing is left
    // to getWerteText(true) and getKriteriumText().
    QTest::newRow("no unit: value as it is") << 0 << "Farbe" << "" << "  rot   metallic " << ""
                                             << QStringList{ "Farbe||rot metallic" };
    QTest::newRow("value that is no number keeps its text") << 0 << "Gewinde" << "" << "M12x1,5" << "mm"
                                                             << QStringList{ "Gewinde||M12x1,5 mm" };
    QTest::newRow("491 is measured in mm") << 491 << "Länge [mm]" << "" << "10" << ""
                                           << QStringList{ "Länge||10 mm" };
    // The unit must be replaced before the description is cleaned. Otherwise [cm] would be looked
    // for and [mm] would remain in the text.
    QTest::newRow("491 replaces another unit") << 491 << "Länge [mm]" << "" << "10,0" << "cm"
                                               << QStringList{ "Länge||10 mm" };
    QTest::newRow("1634 is not converted") << 1634 << "Nummer" << "" << "1.000" << "mm"
                                           << QStringList{ "Nummer||1.000 mm" };
    // Ids 20 and 21 hold a month, shown as MM/yyyy. Year and month may come in either order, with
    // or without a separator: 200305 and 05.2003 both give 05/2003. Unreadable input empties the
    // value but keeps the record.
    QTest::newRow("20 year-month run together") << 20 << "Baujahr ab" << "" << "200305" << ""
                                                << QStringList{ "Baujahr ab||05/2003" };
    QTest::newRow("21 year first with dash") << 21 << "Baujahr bis" << "" << "2010-12" << ""
                                             << QStringList{ "Baujahr bis||12/2010" };
    QTest::newRow("21 month first with point") << 21 << "Baujahr bis" << "" << "05.2003" << ""
                                               << QStringList{ "Baujahr bis||05/2003" };
    QTest::newRow("20 unreadable gives empty") << 20 << "Baujahr ab" << "" << "neu" << ""
                                               << QStringList{ "Baujahr ab||" };
    // For the dimension ids the value loses a trailing mm, is split at x or X, and the parts that
    // are not empty are joined with " x ". So x12.5XX30mm gives the parts "", 12.5, "" and 30, and
    // ends as "12,5 x 30". A unit from the unit field is still appended at the end, as the row for
    // 992 shows.
    QTest::newRow("289 dimensions") << 289 << "Abmessung" << "" << "200x50 mm" << ""
                                    << QStringList{ "Abmessung||200 x 50" };
    QTest::newRow("432 decimal point and empty parts") << 432 << "Maße" << "" << "x12.5XX30mm" << ""
                                                       << QStringList{ "Maße||12,5 x 30" };
    QTest::newRow("991 three parts") << 991 << "Maße" << "" << "10 x 20 x 30" << ""
                                     << QStringList{ "Maße||10 x 20 x 30" };
    QTest::newRow("992 with unit") << 992 << "Maße [cm]" << "" << "10x20" << "cm"
                                   << QStringList{ "Maße||10 x 20 cm" };
    QTest::newRow("919 blanks out, upper case") << 919 << "Code" << "" << "ab c" << ""
                                                << QStringList{ "Code||ABC" };
    QTest::newRow("122 upper case only") << 122 << "Code" << "" << "ab c" << "" << QStringList{ "Code||AB C" };
    QTest::newRow("649 upper case only") << 649 << "Code" << "" << "x y" << "" << QStringList{ "Code||X Y" };
    // One record per part, with the parts trimmed. Id 33 also upper-cases them, while 232 below
    // leaves the case alone.
    QTest::newRow("33 split at five separators") << 33 << "Einbauseite" << "" << "a, b; c+d/e|f" << ""
                                                 << QStringList{ "Einbauseite||A", "Einbauseite||B",
                                                                 "Einbauseite||C", "Einbauseite||D",
                                                                 "Einbauseite||E", "Einbauseite||F" };
    QTest::newRow("232 split, case kept") << 232 << "Ausstattung" << "Ausst." << "Klima / Navi" << ""
                                          << QStringList{ "Ausstattung|Ausst.|Klima", "Ausstattung|Ausst.|Navi" };
    QTest::newRow("3 splits only at comma") << 3 << "Liste" << "" << "x, y;z" << ""
                                            << QStringList{ "Liste||x", "Liste||y;z" };
    // 1,2 with its unit first becomes "1,2 mm" and is then split at the comma into "1" and "2 mm".
    // Only the last part carries the unit, so the order of the two steps shows in the result.
    QTest::newRow("unit is added before the split") << 410 << "Größe" << "" << "1,2" << "mm"
                                                    << QStringList{ "Größe||1", "Größe||2 mm" };
    // An id that is split yields no record when no part has content. An id that is not split keeps
    // one record with an empty value, as in the row below.
    QTest::newRow("split of nothing gives nothing") << 494 << "Liste" << "" << " ; " << "" << QStringList();
    QTest::newRow("empty value, one record") << 5 << "Frei" << "" << "" << "" << QStringList{ "Frei||" };
}

// Runs each row through two paths, the static createKriterien() and a whole article, and expects
// the same records from both.
void TestTecDocArtikel::kriterien()
{
    QFETCH(int, id);
    QFETCH(QString, beschreibung);
    QFETCH(QString, kurz);
    QFETCH(QString, wert);
    QFETCH(QString, einheit);
    QFETCH(QStringList, erwartet);

    const QList<Kriterium> kriterien = TecDocArtikel::createKriterien(id, beschreibung, kurz, wert, einheit);
    QCOMPARE(beschreibe(kriterien), erwartet);
    for (const Kriterium &k : kriterien) {
        QCOMPARE(k.id, id);
        // Splitting gives several records with one value each. Several values in one record come
        // only from merging in the views.
        QCOMPARE(k.werte.size(), 1);
    }

    // The same criterion read from an article: first letters are upper-cased
    // when read, the unit comes as a JSON string.
    QJsonObject json = kriterium(id, beschreibung, wert, einheit);
    json.insert("criteriaAbbrDescription", kurz);
    const TecDocArtikel a(0, QJsonObject{ { "articleCriteria", QJsonArray{ json } } }, nullptr);
    QCOMPARE(beschreibe(a.getKriterien(false)), erwartet);
}

// The column roh holds the groups as stored, gruppen what the views return once empty groups are
// dropped. A criterion with id 8 in articleCriteria separates two groups and is not itself listed.
void TestTecDocArtikel::kriterienGruppen_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("roh");
    QTest::addColumn<QStringList>("gruppen");

    const QJsonObject a = kriterium(1, "A", "1");
    const QJsonObject b = kriterium(2, "B", "2");
    const QJsonObject trenner{ { "criteriaId", 8 }, { "criteriaDescription", "Trenner" } };

    QTest::newRow("separator first: empty first group")
        << QJsonObject{ { "articleCriteria", QJsonArray{ trenner, a } } } << QStringList{ "[]", "[A||1]" }
        << QStringList{ "[A||1]" };
    // A separator only moves on to the next group; a group comes into being when a criterion
    // follows. Then the ones skipped are created too, which is why a leading separator gives "[]"
    // before "[A||1]" while a lone one leaves nothing.
    QTest::newRow("only a separator: no group") << QJsonObject{ { "articleCriteria", QJsonArray{ trenner } } }
                                                << QStringList() << QStringList();
    QTest::newRow("two separators in a row")
        << QJsonObject{ { "articleCriteria", QJsonArray{ a, trenner, trenner, b } } }
        << QStringList{ "[A||1]", "[]", "[B||2]" } << QStringList{ "[A||1]", "[B||2]" };
    // The criterion itself is dropped for its empty description, but it has already created its
    // group. The stored list therefore holds two empty groups: the one before the separator and
    // its own.
    QTest::newRow("criterion without description still opens its group")
        << QJsonObject{ { "articleCriteria", QJsonArray{ trenner, kriterium(3, "", "x") } } }
        << QStringList{ "[]", "[]" } << QStringList();
    // Inside a linkage id 8 has no special meaning and is listed like any other criterion, here
    // with an empty value. A linkage without criteria still takes a place in the stored list.
    QTest::newRow("linkages: one group each, empty ones too, no separators")
        << QJsonObject{ { "articleCriteria", QJsonArray{ a } },
                        { "linkages", QJsonArray{ QJsonObject{},
                                                  QJsonObject{ { "linkageCriteria", QJsonArray{ trenner, b } } } } } }
        << QStringList{ "[A||1]", "[]", "[Trenner||; B||2]" } << QStringList{ "[A||1]", "[Trenner||; B||2]" };
}

void TestTecDocArtikel::kriterienGruppen()
{
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, roh);
    QFETCH(QStringList, gruppen);

    const TecDocArtikel artikel(0, json, nullptr);
    QCOMPARE(beschreibe(artikel.getAlleKriterienGruppen()), roh);
    QCOMPARE(beschreibe(artikel.getKriterienGruppen(false, false)), gruppen);
    // Nothing is marked for immediate display: no groups at all, not empty ones.
    QVERIFY(artikel.getKriterienGruppen(true, false).isEmpty());
}

// Covers how a single criterion presents its values and name, then the merging of equal names in
// the views.
void TestTecDocArtikel::werteTextUndZusammenfassen()
{
    Kriterium k;
    k.werte = { "Z", "a", "" };
    // Capital letters sort before small ones; empty values are left out.
    QCOMPARE(k.getWerteText(false), QStringLiteral("Z, a"));
    // The argument upper-cases the first letter of the joined text, not of each value, so the
    // small "a" stays.
    QCOMPARE(k.getWerteText(true), QStringLiteral("Z, a"));
    k.werte = { "rot" };
    QCOMPARE(k.getWerteText(true), QStringLiteral("Rot"));

    // The long description serves as the name only as long as there is no short one.
    k.beschreibung = QStringLiteral("Beschreibung");
    QCOMPARE(k.getName(), QStringLiteral("Beschreibung"));
    k.kurzBeschreibung = QStringLiteral("Kurz");
    QCOMPARE(k.getName(), QStringLiteral("Kurz"));

    // Criteria of one name merge within a group, never across groups.
    const QJsonObject json{ { "articleCriteria",
                              QJsonArray{ kriterium(1, "Farbe", "rot"), kriterium(2, "Größe", "L"),
                                          kriterium(3, "Farbe", "blau"), kriterium(4, "Farbe", ""),
                                          QJsonObject{ { "criteriaId", 8 } }, kriterium(5, "Farbe", "grün") } } };
    const TecDocArtikel a(0, json, nullptr);
    // The merged criterion stands where its name first appeared, so Farbe stays ahead of Größe.
    // The empty value of id 4 is not taken into the set, or the text would begin with a stray
    // comma.
    QCOMPARE(beschreibe(a.getKriterienGruppen(false, true)),
             QStringList({ "[Farbe||blau, rot; Größe||L]", "[Farbe||grün]" }));
    const QList<Kriterium> zusammen = a.getKriterien(true);
    // Farbe and Größe from the first group, and Farbe again from the second.
    QCOMPARE(zusammen.size(), 3);
    // The kept criterion keeps its id.
    QCOMPARE(zusammen.first().id, 1);
    // The lookup works on merged criteria: id 1 also answers for the value of id 3, and id 3
    // itself no longer exists.
    QCOMPARE(a.getKriteriumText(1), QStringLiteral("Blau, rot"));
    QCOMPARE(a.getKriteriumText(3), QString());
    // Takes the same two arguments as getKriterienGruppen() and returns the groups joined into one
    // list.
    QCOMPARE(beschreibe(a.getKriterienListe(false, true)),
             QStringList({ "Farbe||blau, rot", "Größe||L", "Farbe||grün" }));
}

// Criterion 227 supplies the quantity, with 1 as the lower limit: both 0 and 0,5 end as 1. The
// rows use mitLegacyId() because an article without an id reports 0, as the last row shows in
// spite of its 227 of 4.
void TestTecDocArtikel::menge_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<double>("menge");

    const QJsonObject mit227 = mitLegacyId(QJsonObject{ { "articleCriteria", QJsonArray{ kriterium(227, "Menge", "4") } } });
    QTest::newRow("from criterion 227") << mit227 << 4.0;
    QTest::newRow("227 of 0 becomes 1")
        << mitLegacyId(QJsonObject{ { "articleCriteria", QJsonArray{ kriterium(227, "Menge", "0") } } }) << 1.0;
    QTest::newRow("227 of 0,5 becomes 1")
        << mitLegacyId(QJsonObject{ { "articleCriteria", QJsonArray{ kriterium(227, "Menge", "0,5") } } }) << 1.0;
    QTest::newRow("227 in a later group")
        << mitLegacyId(QJsonObject{ { "articleCriteria",
                                      QJsonArray{ QJsonObject{ { "criteriaId", 8 } }, kriterium(227, "Menge", "6") } } })
        << 6.0;
    QTest::newRow("without 227: 1") << mitLegacyId(QJsonObject()) << 1.0;
    QTest::newRow("without article id: 0") << QJsonObject{ { "articleCriteria", QJsonArray{ kriterium(227, "Menge", "4") } } }
                                            << 0.0;
}

// Both quantities start out equal, in pieces. Setting the basket quantity replaces its number and
// its unit but must leave the article's own quantity alone.
void TestTecDocArtikel::menge()
{
    QFETCH(QJsonObject, json);
    QFETCH(double, menge);
    TecDocArtikel a(0, json, nullptr);
    QCOMPARE(a.getMenge().toDouble(), menge);
    QCOMPARE(a.getWarenkorbMenge().toDouble(), menge);
    QCOMPARE(a.getMenge().getEinheit(), Menge::Stueck);

    a.setWarenkorbMenge(Menge(7.5, Menge::Meter));
    QCOMPARE(a.getWarenkorbMenge().toDouble(), 7.5);
    QCOMPARE(a.getWarenkorbMenge().getEinheit(), Menge::Meter);
    QCOMPARE(a.getMenge().toDouble(), menge);
}

void TestTecDocArtikel::preis_data()
{
    QTest::addColumn<QJsonArray>("preise");
    QTest::addColumn<QString>("cent");
    QTest::addColumn<double>("einheit");
    QTest::addColumn<QString>("stueckCent");

    // Cents and unit key are passed as JSON values so that the rows can also give text in place of
    // a number.
    const auto p = [](int art, const QJsonValue &cent, const QJsonValue &schluessel) {
        return QJsonObject{ { "kindOfPriceKey", art }, { "priceCents", cent }, { "priceUnitKey", schluessel } };
    };
    // The last column is the price divided by its unit and rounded to whole cents: 1250 / 1000 =
    // 1.25 gives 1.
    QTest::newRow("1250 per 1000") << QJsonArray{ p(1, 1250, 3) } << "1250" << 1000.0 << "1";
    QTest::newRow("other kinds ignored") << QJsonArray{ p(2, 999, 1), p(1, 500, 5), p(3, 1, 1) } << "500" << 10.0
                                         << "50";
    // Price and unit must come from the same entry: 2000 cents with key 4 is a price for 2 pieces,
    // so one costs 1000. The unit 100 of the earlier entry plays no part.
    QTest::newRow("later kind 1 wins") << QJsonArray{ p(1, 100, 2), p(1, 2000, 4) } << "2000" << 2.0 << "1000";
    QTest::newRow("unknown unit key") << QJsonArray{ p(1, 300, 99) } << "300" << 1.0 << "300";
    QTest::newRow("cents as text") << QJsonArray{ p(1, "4590", 1) } << "4590" << 1.0 << "4590";
    QTest::newRow("cents unreadable") << QJsonArray{ p(1, "abc", 1) } << "0" << 1.0 << "0";
    QTest::newRow("no price") << QJsonArray() << "0" << 1.0 << "0";
    // Pairs of unit key and the number of pieces it stands for. Keys 0 and 14 lie just outside the
    // known range of 1 to 13 and fall back to 1.
    const QList<QPair<int, double>> tabelle{ { 1, 1 },   { 2, 100 }, { 3, 1000 }, { 4, 2 },   { 5, 10 },
                                             { 6, 20 },  { 7, 25 },  { 8, 75 },   { 9, 5 },   { 10, 50 },
                                             { 11, 4 },  { 12, 16 }, { 13, 200 }, { 0, 1 },   { 14, 1 } };
    // 100000 cents are large enough to tell the units apart after rounding; for unit 75 the price
    // per piece is 1333.33, expected as 1333.
    for (const auto &zeile : tabelle)
        QTest::addRow("unit key %d", zeile.first) << QJsonArray{ p(1, 100000, zeile.first) } << "100000" << zeile.second
                                                  << QString::number(qRound(100000 / zeile.second));
}

void TestTecDocArtikel::preis()
{
    QFETCH(QJsonArray, preise);
    QFETCH(QString, cent);
    QFETCH(double, einheit);
    QFETCH(QString, stueckCent);

    const TecDocArtikel a(0, QJsonObject{ { "prices", preise } }, nullptr);
    QCOMPARE(a.getPreis(1).toCentString(), cent);
    // Holds for the rows without a readable price as well: these give a valid price of 0 cents.
    QVERIFY(a.getPreis(1).isValid());
    QCOMPARE(a.getPreisEinheit().toDouble(), einheit);
    QCOMPARE(a.getPreisEinheit().getEinheit(), Menge::Stueck);
    QCOMPARE(a.getPreis(0).toCentString(), stueckCent);
}

void TestTecDocArtikel::verweiseSortiert_data()
{
    QTest::addColumn<QJsonArray>("verweise");
    QTest::addColumn<QList<Verweis>>("erwartet");

    const auto v = [](const QJsonValue &id, const QJsonValue &nummer) {
        return QJsonObject{ { "dataSupplierId", id }, { "articleNumber", nummer } };
    };
    QTest::newRow("by supplier, then number") << QJsonArray{ v(30, "B"), v(10, "Z"), v(10, "A") }
                                              << QList<Verweis>{ { 10, "A" }, { 10, "Z" }, { 30, "B" } };
    // Numbers are compared character by character, not by numeric value, so "10" comes before "9".
    QTest::newRow("plain string order: capitals first") << QJsonArray{ v(1, "a"), v(1, "B"), v(1, "10"), v(1, "9") }
                                                         << QList<Verweis>{ { 1, "10" }, { 1, "9" }, { 1, "B" }, { 1, "a" } };
    QTest::newRow("equal pairs stay both") << QJsonArray{ v(2, "X"), v(2, "X") }
                                           << QList<Verweis>{ { 2, "X" }, { 2, "X" } };
    // An empty entry is not skipped. It becomes supplier 0 with an empty number and so sorts to
    // the front.
    QTest::newRow("missing values") << QJsonArray{ v(5, "A"), QJsonObject() } << QList<Verweis>{ { 0, "" }, { 5, "A" } };
    QTest::newRow("number given as JSON number") << QJsonArray{ v(3, 4711) } << QList<Verweis>{ { 3, "4711" } };
}

// The same array is fed in under both keys, since replaced and replacing articles follow the same
// rules.
void TestTecDocArtikel::verweiseSortiert()
{
    QFETCH(QJsonArray, verweise);
    QFETCH(QList<Verweis>, erwartet);

    const TecDocArtikel a(0, QJsonObject{ { "replacesArticles", verweise }, { "replacedByArticles", verweise } },
                          nullptr);
    QCOMPARE(a.getErsetzteArtikel(), erwartet);
    QCOMPARE(a.getErsetztDurchArtikel(), erwartet);
}

void TestTecDocArtikel::bilder()
{
    const TecDocArtikel a(0, TestTecDocServer::fixture(QStringLiteral("artikel-bremsscheibe.json")), nullptr);

    // Ordinary images are not merged by name; one without any address is dropped.
    const QList<TecDocArtikel::Bild> bilder = a.getBildEintraege();
    QCOMPARE(bilder.size(), 2);
    QCOMPARE(bilder.at(0).name, QStringLiteral("0986479098.jpg"));
    QCOMPARE(bilder.at(0).beschreibung, QStringLiteral("Foto"));
    // The addresses are keyed by image size in ascending order. A size without an address has no
    // key, so the second image offers only 200.
    QCOMPARE(bilder.at(0).urls.keys(), QList<int>({ 50, 100, 200, 400 }));
    QCOMPARE(bilder.at(0).urls.value(200), QUrl("https://digital-assets.example.com/img/200/0986479098.jpg"));
    QCOMPARE(bilder.at(1).name, QStringLiteral("0986479098.jpg"));
    QCOMPARE(bilder.at(1).urls.keys(), QList<int>({ 200 }));

    // The frames of one 360-degree set come together under its name.
    const QList<TecDocArtikel::Bild360> saetze = a.getBild360Eintraege();
    QCOMPARE(saetze.size(), 1);
    QCOMPARE(saetze.at(0).name, QStringLiteral("dreh.zip"));
    QCOMPARE(saetze.at(0).beschreibung, QStringLiteral("360 Grad zwei"));
    // The frame count is a value of its own and not the number of frames held: the set has
    // addresses for frames 1 and 2 only.
    QCOMPARE(saetze.at(0).anzahlFrames, 24);
    QCOMPARE(saetze.at(0).urls.keys(), QList<int>({ 100, 400 }));
    // The addresses are nested by size and then by frame number, and the sizes need not hold the
    // same frames: size 400 has only the first.
    QCOMPARE(saetze.at(0).urls.value(100).keys(), QList<int>({ 1, 2 }));
    QCOMPARE(saetze.at(0).urls.value(400).keys(), QList<int>({ 1 }));
    QCOMPARE(saetze.at(0).urls.value(100).value(2), QUrl("https://digital-assets.example.com/360/100/f2.jpg"));

    // A frame given again replaces the address; a continued set moves to the end.
    const auto frame = [](const QString &name, int nummer, const QString &url) {
        return QJsonObject{ { "fileName", name }, { "headerKey", 16 }, { "frame", nummer }, { "imageURL50", url } };
    };
    // The second "a" replaces the address of frame 1 and moves its set behind "b", so the order
    // ends as b, a. "c" has no address and leaves no set, hence two in all.
    const TecDocArtikel b(0, QJsonObject{ { "images", QJsonArray{ frame("a", 1, "https://x/a1"), frame("b", 1, "https://x/b1"),
                                                                   frame("a", 1, "https://x/a1neu"),
                                                                   frame("c", 1, "") } } },
                          nullptr);
    const QList<TecDocArtikel::Bild360> neu = b.getBild360Eintraege();
    QCOMPARE(neu.size(), 2);
    QCOMPARE(neu.at(0).name, QStringLiteral("b"));
    QCOMPARE(neu.at(1).name, QStringLiteral("a"));
    QCOMPARE(neu.at(1).urls.value(50).value(1), QUrl("https://x/a1neu"));
}

// In these rows the result is the larger of the two quantities, after values that are missing,
// unreadable or below 1 have become 1. So 2 and 10 give 10, and "3" with "abc" gives 3. Text is
// read in German notation, and 1,004 is close enough to 1 to count as 1.
void TestTecDocArtikel::verpackungsMenge_data()
{
    QTest::addColumn<QJsonValue>("proTeil");
    QTest::addColumn<QJsonValue>("proPackung");
    QTest::addColumn<double>("erwartet");

    QTest::newRow("1 and 1") << QJsonValue(1) << QJsonValue(1) << 1.0;
    QTest::newRow("5 and 1") << QJsonValue(5) << QJsonValue(1) << 5.0;
    QTest::newRow("2 and 10") << QJsonValue(2) << QJsonValue(10) << 10.0;
    QTest::newRow("4 and 4") << QJsonValue(4) << QJsonValue(4) << 4.0;
    QTest::newRow("missing") << QJsonValue() << QJsonValue() << 1.0;
    QTest::newRow("0 and negative become 1") << QJsonValue(0) << QJsonValue(-3) << 1.0;
    QTest::newRow("text") << QJsonValue("3") << QJsonValue("abc") << 3.0;
    QTest::newRow("1.004 counts as 1") << QJsonValue("1,004") << QJsonValue(1) << 1.0;
}

void TestTecDocArtikel::verpackungsMenge()
{
    QFETCH(QJsonValue, proTeil);
    QFETCH(QJsonValue, proPackung);
    QFETCH(double, erwartet);

    QJsonObject misc;
    if (!proTeil.isUndefined())
        misc.insert("quantityPerPartPerPackage", proTeil);
    if (!proPackung.isUndefined())
        misc.insert("quantityPerPackage", proPackung);
    const TecDocArtikel a(0, QJsonObject{ { "misc", misc } }, nullptr);
    // Neither quantity may fall below 1, whatever the record says; the row with 0 and -3 is the
    // one that tests this.
    QVERIFY(!(a.getMengeProPackung() < Menge::getEins()));
    QVERIFY(!(a.getMengeProTeilProPackung() < Menge::getEins()));
    QCOMPARE(a.getVerpackungsMenge(), Menge(erwartet));
}

// Status 1 is the ordinary case: its description is suppressed even when the record has one, and
// there is no hint. Another status shows its description with the first letter upper-cased.
void TestTecDocArtikel::status()
{
    const TecDocArtikel normal(0, QJsonObject{ { "misc", QJsonObject{ { "articleStatusId", 1 }, { "articleStatusDescription", "normal" } } } },
                               nullptr);
    QVERIFY(normal.getStatusBeschreibung().isEmpty());
    QVERIFY(!normal.hasStatusHinweis());

    const TecDocArtikel auslauf(0, QJsonObject{ { "misc", QJsonObject{ { "articleStatusId", 3 }, { "articleStatusDescription", "auslauf" } } } },
                                nullptr);
    QCOMPARE(auslauf.getStatusBeschreibung(), QStringLiteral("Auslauf"));
    QVERIFY(auslauf.hasStatusHinweis());

    // Status 7 without a connector: no request, an empty part list.
    const TecDocArtikel satz(0, QJsonObject{ { "misc", QJsonObject{ { "articleStatusId", 7 } } } }, nullptr);
    QVERIFY(satz.isStuecklistenStatus());
    QVERIFY(satz.getStuecklistenGrafik().isNotNull());
    QVERIFY(!satz.getStuecklistenGrafik()->hasTeile());
}

// Separates two kinds of equality. isSameObject() asks whether two handles share one object;
// isSameArtikel() compares supplier and article number, with case, and so also accepts separately
// built objects.
void TestTecDocArtikel::handles()
{
    const TecDocArtikelWrapper a = artikel(QJsonObject{ { "dataSupplierId", 30 }, { "articleNumber", "ABC1" } });
    const TecDocArtikelWrapper kopie = a;
    const TecDocArtikelWrapper gleich = artikel(QJsonObject{ { "dataSupplierId", 30 }, { "articleNumber", "ABC1" } });
    const TecDocArtikelWrapper klein = artikel(QJsonObject{ { "dataSupplierId", 30 }, { "articleNumber", "abc1" } });
    const TecDocArtikelWrapper anderer = artikel(QJsonObject{ { "dataSupplierId", 31 }, { "articleNumber", "ABC1" } });
    const TecDocArtikelWrapper leer;

    QVERIFY(a.isSameObject(kopie));
    QVERIFY(!a.isSameObject(gleich));
    QVERIFY(a.isSameArtikel(gleich));
    QVERIFY(!a.isSameArtikel(klein));
    QVERIFY(!a.isSameArtikel(anderer));
    QVERIFY(!a.isSameArtikel(leer));
    // An empty handle equals nothing, not even itself, so isSameArtikel() cannot be used to test
    // for two empty handles.
    QVERIFY(!leer.isSameArtikel(leer));
    // Counts a and kopie. gleich has the same content but its own object with its own count.
    QCOMPARE(a.getReferenceCounter(), 2);
    QCOMPARE(a.className(), QStringLiteral("TecDocArtikelWrapper"));
}

// Supplies main() with a core application and no GUI. The moc file has to be included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTecDocArtikel)
#include "tst_tecdocartikel.moc"
