/*
 * Walks the column list that DBSchema hands out and compares it with literal expectations, column
 * by column, table by table and for selected rows. The tests keep no state of their own and read
 * the same list, so they can run in any order. Entry 0 is a placeholder outside every table, so
 * the loops over the list start at 1 and the totals add up to 2391 rather than 2392. A change to
 * the catalogue usually touches several expectations at once: a new column shifts later ids, the
 * size, the type and default totals, and possibly the role or reference totals.
 */
#include "utils/db/dbschema.h"

#include <QtTest>

#include <QMap>
#include <QSet>

// The column catalogue: its invariants, its counts and a sample of its rows, so
// that a lost, doubled or invented row shows.
class TestDBSpaltenKatalog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as test functions in the order declared here. A slot ending
    // in _data is not a test of its own: it fills the table for the slot of the same name, which
    // then runs once per row.
    void listIsBuiltOnceWithEveryId();
    void pseudoColumn();
    void tablesAreContiguousInCatalogueOrder();
    void columnCountsPerTable_data();
    void columnCountsPerTable();
    void typeCounts();
    void idColumnsComeFirst();
    void lengthOnlyOnCharAndVarchar();
    void defaults();
    void percentDefaultsOfHundred();
    void flagDefaultsAreTOrF();
    void roleCounts();
    void tenantColumns();
    void references();
    void rows_data();
    void rows();
};

namespace {

// Passes on the reference without copying, so a loop that calls this on each pass still reads the
// one list.
const QVector<const DBSpalte *> &spalten()
{
    return DBSchema::getSpalten();
}

// The three shapes a default can take in these tests: no default at all, an integer, or anything
// else.
enum class Vorgabe { Keine, Zahl, Text };

// Sorts a default by its QVariant state. An invalid variant means the column has no default, which
// differs from an empty text or a 0. Whatever is valid but not an Int lands in Text, so a default
// stored as a double would be reported as Text; defaults() therefore checks separately that such
// values really are strings.
Vorgabe vorgabeArt(const QVariant &v)
{
    if (!v.isValid())
        return Vorgabe::Keine;
    if (v.type() == QVariant::Int)
        return Vorgabe::Zahl;
    return Vorgabe::Text;
}

} // namespace

// Pins the size and the rule that a column's id is its index in the list, which the other tests
// use when they treat the loop index as the id.
void TestDBSpaltenKatalog::listIsBuiltOnceWithEveryId()
{
    const QVector<const DBSpalte *> &erste = DBSchema::getSpalten();
    QCOMPARE(erste.size(), 2392);
    QCOMPARE(DBSchema::anzahlSpalten, 2392);
    const QVector<const DBSpalte *> &zweite = DBSchema::getSpalten();
    // Compares addresses, not contents: both calls must return a reference to the same vector
    // object, so a getter that rebuilt the list into a new object would fail here even with equal
    // columns.
    QCOMPARE(&zweite, &erste);
    QCOMPARE(zweite.size(), 2392);
    QSet<const DBSpalte *> verschieden;
    for (int i = 0; i < erste.size(); ++i) {
        QVERIFY(erste.at(i));
        QCOMPARE(erste.at(i)->getSpaltenId(), i);
        QCOMPARE(erste.at(i), zweite.at(i));
        verschieden.insert(erste.at(i));
    }
    QCOMPARE(verschieden.size(), 2392);
}

// Entry 0 carries table id -1, and the closing loop makes sure no other column has a negative
// table id. Its id 0 is also what the reference fields use for "no target", so no real column may
// take that place.
void TestDBSpaltenKatalog::pseudoColumn()
{
    const DBSpalte *leer = spalten().first();
    QCOMPARE(leer->getTabellenId(), -1);
    QCOMPARE(leer->getName(), QStringLiteral("''"));
    // Type 7 with length 0 is a combination that lengthOnlyOnCharAndVarchar() forbids for real
    // columns, one reason why that loop has to skip this entry.
    QCOMPARE(leer->getTyp(), 7);
    QCOMPARE(leer->getLaenge(), 0);
    QVERIFY(!leer->getVorgabe().isValid());
    QVERIFY(!leer->isNullable());
    QCOMPARE(leer->getRolle(), 0);
    QCOMPARE(leer->getReferenzSpalte(), 0);
    for (int i = 1; i < spalten().size(); ++i)
        QVERIFY2(spalten().at(i)->getTabellenId() >= 0, qPrintable(QString::number(i)));
}

// Reduces the list to the order in which table ids first appear, then compares it with the
// expected order. Each table must form one unbroken run of columns.
void TestDBSpaltenKatalog::tablesAreContiguousInCatalogueOrder()
{
    QList<int> reihenfolge;
    for (int i = 1; i < spalten().size(); ++i) {
        const int tabellenId = spalten().at(i)->getTabellenId();
        // A new run starts when the table id differs from the last one recorded. If that id was
        // recorded earlier, the table's columns are interrupted by another table: ids 0, 0, 1, 0
        // would fail at the fourth column.
        if (reihenfolge.isEmpty() || reihenfolge.last() != tabellenId) {
            QVERIFY2(!reihenfolge.contains(tabellenId), "columns of one table are split");
            reihenfolge.append(tabellenId);
        }
    }
    // The expected order is 0 to 155 ascending, except that 139 comes after 143. The sequence
    // therefore runs 138, 140, 141, 142, 143, 139, 144, which matches the ranges below: 143 ends
    // at 2220, 139 covers 2221 to 2301 and 144 starts at 2302.
    QList<int> erwartet;
    for (int id = 0; id <= 155; ++id) {
        if (id != 139)
            erwartet.append(id);
        if (id == 143)
            erwartet.append(139);
    }
    QCOMPARE(reihenfolge, erwartet);
}

// Each row gives a table id with its first and last column id, both inclusive. A column added to
// one table moves both bounds of every table after it in catalogue order, so those rows have to be
// adjusted together.
void TestDBSpaltenKatalog::columnCountsPerTable_data()
{
    QTest::addColumn<int>("tabellenId");
    QTest::addColumn<int>("erste");
    QTest::addColumn<int>("letzte");
    QTest::newRow("0 adressen") << 0 << 1 << 24;
    QTest::newRow("1 ansprechpartner") << 1 << 25 << 31;
    QTest::newRow("28 bonusgruppen") << 28 << 396 << 399;
    QTest::newRow("29 bonusliste") << 29 << 400 << 408;
    QTest::newRow("59 info") << 59 << 747 << 748;
    QTest::newRow("64 kommissionen") << 64 << 810 << 826;
    QTest::newRow("65 konditionsschluessel") << 65 << 827 << 1016;
    QTest::newRow("73 kundenbelegverlauf") << 73 << 1160 << 1164;
    QTest::newRow("74 kundendaten") << 74 << 1165 << 1370;
    QTest::newRow("91 lieferanten") << 91 << 1581 << 1596;
    QTest::newRow("92 lieferantenartikel") << 92 << 1597 << 1621;
    QTest::newRow("111 opfexporte") << 111 << 1888 << 1901;
    QTest::newRow("112 opfexportartikel") << 112 << 1902 << 1903;
    QTest::newRow("117 proformarechnungsnummern") << 117 << 1929 << 1930;
    QTest::newRow("119 rechnungsnummern") << 119 << 1934 << 1935;
    QTest::newRow("120 reifeneinlagerung") << 120 << 1936 << 1992;
    QTest::newRow("132 tecdoccache") << 132 << 2133 << 2136;
    QTest::newRow("138 trackingnummern") << 138 << 2170 << 2176;
    QTest::newRow("139 verkaufspositionen") << 139 << 2221 << 2301;
    QTest::newRow("140 umbuchungspositionen") << 140 << 2177 << 2192;
    QTest::newRow("143 ustidnrchecks") << 143 << 2216 << 2220;
    QTest::newRow("144 waehrungskurse") << 144 << 2302 << 2304;
    QTest::newRow("155 zustellgebuehrsuchnamen") << 155 << 2390 << 2391;
}

void TestDBSpaltenKatalog::columnCountsPerTable()
{
    QFETCH(int, tabellenId);
    QFETCH(int, erste);
    QFETCH(int, letzte);
    const QList<const DBSpalte *> liste = DBSchema::getSpaltenOfTabelle(tabellenId);
    // Both ends count, hence the + 1: kundendaten gives 1370 - 1165 + 1 = 206. The size is
    // compared first because a failed QCOMPARE leaves the function, so first() and last() are not
    // reached on an empty list.
    QCOMPARE(liste.size(), letzte - erste + 1);
    QCOMPARE(liste.first()->getSpaltenId(), erste);
    QCOMPARE(liste.last()->getSpaltenId(), letzte);
}

// Counts the real columns per type number and then looks at the table widths. The map comparison
// also fails on a type number that is not listed, not just on a wrong count.
void TestDBSpaltenKatalog::typeCounts()
{
    QMap<int, int> anzahl;
    for (int i = 1; i < spalten().size(); ++i)
        ++anzahl[spalten().at(i)->getTyp()];
    // The counts add up to 2391, all columns but entry 0. Changing a column's type means moving
    // one from one entry to another, so the sum stays the same.
    const QMap<int, int> erwartet{{1, 53}, {2, 957}, {3, 336}, {4, 1},  {5, 184},  {6, 9},
                                  {7, 376}, {8, 58}, {9, 157}, {10, 258}, {11, 1}, {12, 1}};
    QCOMPARE(anzahl, erwartet);

    // Every table has at least two columns, and the widest is kundendaten.
    int breitesteTabelle = -1;
    int breite = 0;
    QList<int> schmal;
    for (int tabellenId : DBSchema::getTabellenIds()) {
        const int n = DBSchema::getSpaltenOfTabelle(tabellenId).size();
        QVERIFY2(n >= 2, qPrintable(QString::number(tabellenId)));
        if (n == 2)
            schmal.append(tabellenId);
        // The strict comparison keeps the first table if two have the same width.
        if (n > breite) {
            breite = n;
            breitesteTabelle = tabellenId;
        }
    }
    // The additional parentheses keep the preprocessor from splitting the braced list at its
    // commas into several macro arguments. The order of the ids follows getTabellenIds().
    QCOMPARE(schmal, (QList<int>{59, 112, 117, 119, 155}));
    QCOMPARE(breitesteTabelle, 74);
    QCOMPARE(breite, 206);
}

// Goes by the column type, not by the name. Column 827 is named id but has type 2 and is not
// counted, while vkposid (2221) has type 1 and is.
void TestDBSpaltenKatalog::idColumnsComeFirst()
{
    int tabellenMitId = 0;
    for (int tabellenId : DBSchema::getTabellenIds()) {
        const QList<const DBSpalte *> liste = DBSchema::getSpaltenOfTabelle(tabellenId);
        int ids = 0;
        for (int i = 0; i < liste.size(); ++i) {
            if (liste.at(i)->getTyp() != DBSpaltenTyp::Id)
                continue;
            ++ids;
            // A column of this type must be the first of its table, must not be nullable and must
            // have no default.
            QVERIFY2(i == 0, qPrintable(liste.at(i)->getName()));
            QVERIFY(!liste.at(i)->isNullable());
            QVERIFY(!liste.at(i)->getVorgabe().isValid());
        }
        QVERIFY(ids <= 1);
        tabellenMitId += ids;
    }
    // Equals the 53 columns of type 1 in typeCounts(). As a table has at most one such column,
    // this is also the number of tables that have one; the others have no column of this type.
    QCOMPARE(tabellenMitId, 53);
}

void TestDBSpaltenKatalog::lengthOnlyOnCharAndVarchar()
{
    for (int i = 1; i < spalten().size(); ++i) {
        const DBSpalte *s = spalten().at(i);
        const bool mitLaenge = s->getTyp() == DBSpaltenTyp::Char || s->getTyp() == DBSpaltenTyp::VarChar;
        // Checks both directions: a Char or VarChar column needs a length above 0, and a column of
        // another type must not have one.
        QVERIFY2(mitLaenge == (s->getLaenge() > 0), qPrintable(QString::number(i)));
    }
    QCOMPARE(DBSchema::getSpalte(1371)->getLaenge(), 1);
    QCOMPARE(DBSchema::getSpalte(2133)->getLaenge(), 255);
}

// Sorts every real column into one of three groups, and the totals must cover the catalogue: 802
// without default, 901 integers and 688 texts make 2391.
void TestDBSpaltenKatalog::defaults()
{
    int keine = 0;
    int zahlen = 0;
    QMap<QString, int> texte;
    int nullableMitVorgabe = 0;
    for (int i = 1; i < spalten().size(); ++i) {
        const DBSpalte *s = spalten().at(i);
        const QVariant v = s->getVorgabe();
        switch (vorgabeArt(v)) {
        case Vorgabe::Keine:
            ++keine;
            break;
        case Vorgabe::Zahl:
            ++zahlen;
            break;
        case Vorgabe::Text:
            QCOMPARE(v.type(), QVariant::String);
            // An empty default is a value, never a null text.
            QVERIFY(!v.isNull());
            ++texte[v.toString()];
            break;
        }
        // Column 1169, kundengruppe with the default "-", is the single nullable column that has a
        // default. The id is checked here and the count after the loop, so neither a second one
        // nor its loss goes unnoticed.
        if (s->isNullable() && v.isValid()) {
            ++nullableMitVorgabe;
            QCOMPARE(i, 1169);
        }
    }
    QCOMPARE(keine, 802);
    QCOMPARE(zahlen, 901);
    // The keys are case-sensitive, so "DEU" and "deu" are counted apart. The 77 "T" and 181 "F"
    // together make 258, the number of type 10 columns in typeCounts(). QString treats a null and
    // an empty text as equal, so the count of 420 alone could not tell them apart.
    const QMap<QString, int> erwartet{{QString(""), 420},
                                      {QStringLiteral("DEU"), 2},
                                      {QStringLiteral("deu"), 4},
                                      {QStringLiteral("Standardgruppe"), 2},
                                      {QStringLiteral("-"), 1},
                                      {QStringLiteral("00:00:00"), 1},
                                      {QStringLiteral("T"), 77},
                                      {QStringLiteral("F"), 181}};
    QCOMPARE(texte, erwartet);
    QCOMPARE(nullableMitVorgabe, 1);

    // The country and language defaults.
    for (int i = 1; i < spalten().size(); ++i) {
        const DBSpalte *s = spalten().at(i);
        // A column without a default yields an empty string here and an integer yields its digits,
        // so no check of the kind is needed before comparing.
        const QString text = s->getVorgabe().toString();
        if (text == QLatin1String(DBSchema::vorgabeLand))
            QCOMPARE(s->getName(), QStringLiteral("land"));
        // Type and length are fixed for the language columns but not for the country columns,
        // because those differ: column 7 has type 6 and column 600 has type 7.
        if (text == QLatin1String(DBSchema::vorgabeSprache)) {
            QCOMPARE(s->getName(), QStringLiteral("sprache"));
            QCOMPARE(s->getTyp(), 6);
            QCOMPARE(s->getLaenge(), 3);
        }
    }
}

// Collects each integer default of exactly 10000 as "table id, name" in list order, so a column
// that gains or loses this default shows up by name. Other powers of ten do not count: column 135
// has 10000000 and stays out.
void TestDBSpaltenKatalog::percentDefaultsOfHundred()
{
    QStringList gefunden;
    for (int i = 1; i < spalten().size(); ++i) {
        const DBSpalte *s = spalten().at(i);
        if (vorgabeArt(s->getVorgabe()) == Vorgabe::Zahl && s->getVorgabe().toInt() == 10000)
            gefunden.append(QStringLiteral("%1 %2").arg(s->getTabellenId()).arg(s->getName()));
    }
    QCOMPARE(gefunden, (QStringList{QStringLiteral("2 skontierbarkeit"),
                                    QStringLiteral("3 skontierbarkeit"),
                                    QStringLiteral("3 pelmora_maximalbestandprozent"),
                                    QStringLiteral("37 belegrabattierbarkeit"),
                                    QStringLiteral("54 skontierbarkeit"),
                                    QStringLiteral("74 zustellpauschalenskontierbarkeit"),
                                    QStringLiteral("139 belegrabattierbarkeit"),
                                    QStringLiteral("153 skontierbarkeit")}));
}

void TestDBSpaltenKatalog::flagDefaultsAreTOrF()
{
    for (int i = 1; i < spalten().size(); ++i) {
        const DBSpalte *s = spalten().at(i);
        const QVariant v = s->getVorgabe();
        const bool flagText = vorgabeArt(v) == Vorgabe::Text
                              && (v.toString() == QLatin1String("T") || v.toString() == QLatin1String("F"));
        // An equivalence, so it fails both for a TzBool column without a "T" or "F" default and
        // for a column of another type that has one.
        QVERIFY2(flagText == (s->getTyp() == DBSpaltenTyp::TzBool), qPrintable(QString::number(i)));
    }
}

// Counts columns per role number. Role 0 stands for no role and is left out of the map, but still
// passes the range check.
void TestDBSpaltenKatalog::roleCounts()
{
    QMap<int, int> anzahl;
    for (int i = 1; i < spalten().size(); ++i) {
        const int rolle = spalten().at(i)->getRolle();
        QVERIFY(rolle >= 0 && rolle <= 19);
        if (rolle != 0)
            ++anzahl[rolle];
    }
    const QMap<int, int> erwartet{{1, 44},  {2, 32},  {3, 24},  {4, 18},  {5, 32},  {6, 16},  {7, 6},
                                  {8, 2},   {9, 71},  {10, 32}, {11, 31}, {12, 26}, {13, 6}, {14, 20},
                                  {15, 33}, {16, 5},  {17, 84}, {18, 43}, {19, 4}};
    QCOMPARE(anzahl, erwartet);
}

// Ties three things together for each table: the role on the column, the shape of that column and
// the answer of getMandantenSpalte(). A table may have at most one column with a tenant role.
void TestDBSpaltenKatalog::tenantColumns()
{
    QMap<int, int> tabellenJeRolle;
    QStringList rolle19;
    for (int tabellenId : DBSchema::getTabellenIds()) {
        int mandanten = 0;
        for (const DBSpalte *s : DBSchema::getSpaltenOfTabelle(tabellenId)) {
            // The name alone does not make a tenant column. One named mandant with role 0 is
            // passed over, and a table with nothing else gets the answer for "none" below.
            if (s->getName() == QLatin1String("mandant") && s->getRolle() == 0)
                continue;
            if (!DBSpaltenRolle::isMandant(s->getRolle()))
                continue;
            ++mandanten;
            QCOMPARE(s->getName(), QStringLiteral("mandant"));
            QCOMPARE(s->getTyp(), 2);
            QVERIFY(!s->isNullable());
            QVERIFY(!s->getVorgabe().isValid());
            ++tabellenJeRolle[s->getRolle()];
            if (s->getRolle() == DBSpaltenRolle::MandantMitGemeinsam)
                rolle19.append(DBSchema::getTabellenName(tabellenId));
            // The lookup returns the column id and its role as a pair. For table 3 that is (145,
            // 18), as the row for column 145 shows.
            QCOMPARE(DBSchema::getMandantenSpalte(tabellenId), qMakePair(s->getSpaltenId(), s->getRolle()));
        }
        QVERIFY2(mandanten <= 1, qPrintable(DBSchema::getTabellenName(tabellenId)));
        // (0, 0) is the answer for a table without a tenant column; it cannot be mistaken for a
        // hit, as id 0 belongs to the placeholder.
        if (mandanten == 0)
            QCOMPARE(DBSchema::getMandantenSpalte(tabellenId), qMakePair(0, 0));
    }
    // These are the figures for roles 17 to 19 in roleCounts(), counted there per column and here
    // by table. With at most one per table, 84 + 43 + 4 = 131 tables have a tenant column.
    QCOMPARE(tabellenJeRolle, (QMap<int, int>{{17, 84}, {18, 43}, {19, 4}}));
    QCOMPARE(rolle19, (QStringList{QStringLiteral("dokumentreferenzen"), QStringLiteral("eigenewarengruppen"),
                                   QStringLiteral("kunden"), QStringLiteral("lieferanten")}));
    QCOMPARE(DBSchema::getMandantenSpalte(7).second, 18);  // artikelgruppen
    QCOMPARE(DBSchema::getMandantenSpalte(65).second, 18); // konditionsschluessel
}

// Checks that a reference points to a real column id and that its kind fits. A target of 0 means
// no reference, and then the kind must be 0 too.
void TestDBSpaltenKatalog::references()
{
    QMap<int, int> jeArt;
    for (int i = 1; i < spalten().size(); ++i) {
        const DBSpalte *s = spalten().at(i);
        if (s->getReferenzSpalte() == 0) {
            QCOMPARE(s->getReferenzArt(), 0);
            continue;
        }
        QVERIFY(s->getReferenzSpalte() >= 1 && s->getReferenzSpalte() <= 2391);
        ++jeArt[s->getReferenzArt()];
    }
    // Kind 0 is also valid with a target: column 272 refers to 1020 with kind 0. The 67 counts
    // just those, since columns without a target were skipped above. In total 334 columns have a
    // reference.
    QCOMPARE(jeArt, (QMap<int, int>{{0, 67}, {1, 166}, {2, 97}, {3, 4}}));

    // The 26 margin-calculation columns of konditionsschluessel.
    for (int id = 988; id <= 1013; ++id) {
        QCOMPARE(DBSchema::getSpalte(id)->getReferenzSpalte(), 1852);
        QCOMPARE(DBSchema::getSpalte(id)->getReferenzArt(), 1);
        QVERIFY(DBSchema::getSpalte(id)->getName().endsWith(QLatin1String("margenkalkulationsid")));
    }
}

// Each row lists the expected values of one column. The values must be streamed in the order and
// with the types of the addColumn() calls, because Qt Test checks each against its declared type.
void TestDBSpaltenKatalog::rows_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("tabelle");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<bool>("nullable");
    QTest::addColumn<QVariant>("vorgabe");
    QTest::addColumn<int>("rolle");
    QTest::addColumn<int>("referenz");
    QTest::addColumn<int>("referenzArt");

    // A default-constructed QVariant is invalid and marks "no default". The helpers below make
    // sure the others are stored as a QString or an int, the two types that rows() compares
    // against.
    const QVariant keine;
    auto text = [](const char *t) { return QVariant(QString::fromLatin1(t)); };
    auto zahl = [](int z) { return QVariant(z); };

    // clang-format off
    QTest::newRow("1") << 1 << 0 << "id" << 1 << 0 << false << keine << 0 << 0 << 0;
    QTest::newRow("2") << 2 << 0 << "name" << 5 << 0 << false << text("") << 0 << 0 << 0;
    QTest::newRow("7") << 7 << 0 << "land" << 6 << 3 << false << text("DEU") << 0 << 0 << 0;
    QTest::newRow("19") << 19 << 0 << "createtime" << 9 << 0 << false << keine << 1 << 0 << 0;
    QTest::newRow("20") << 20 << 0 << "updatetime" << 9 << 0 << true << keine << 2 << 0 << 0;
    QTest::newRow("27") << 27 << 1 << "adressid" << 2 << 0 << false << keine << 0 << 1 << 2;
    QTest::newRow("37") << 37 << 2 << "skontierbarkeit" << 2 << 0 << false << zahl(10000) << 16 << 0 << 0;
    QTest::newRow("90") << 90 << 3 << "altteilsteuer" << 10 << 0 << false << text("F") << 0 << 0 << 0;
    QTest::newRow("96") << 96 << 3 << "gewinnmarge" << 2 << 0 << false << zahl(-100) << 0 << 0 << 0;
    QTest::newRow("97") << 97 << 3 << "replikation" << 10 << 0 << false << text("T") << 0 << 0 << 0;
    QTest::newRow("135") << 135 << 3 << "pelmora_maximalbestandmenge" << 2 << 0 << false << zahl(10000000) << 0 << 0 << 0;
    QTest::newRow("145") << 145 << 3 << "mandant" << 2 << 0 << false << keine << 18 << 0 << 0;
    QTest::newRow("228") << 228 << 11 << "artikel_id" << 2 << 0 << false << zahl(0) << 0 << 71 << 3;
    QTest::newRow("251") << 251 << 11 << "kalkulationslieferantid" << 2 << 0 << false << zahl(-10) << 0 << 1581 << 1;
    QTest::newRow("272") << 272 << 16 << "kunden_id" << 2 << 0 << false << zahl(0) << 0 << 1020 << 0;
    QTest::newRow("309") << 309 << 19 << "sprache" << 6 << 3 << false << text("deu") << 0 << 0 << 0;
    QTest::newRow("352") << 352 << 23 << "vkposid" << 2 << 0 << false << zahl(0) << 0 << 2221 << 1;
    QTest::newRow("424") << 424 << 32 << "mandant" << 2 << 0 << false << keine << 19 << 0 << 0;
    QTest::newRow("427") << 427 << 32 << "dokumentid" << 2 << 0 << false << keine << 0 << 420 << 3;
    QTest::newRow("517") << 517 << 37 << "belegrabattierbarkeit" << 2 << 0 << false << zahl(10000) << 0 << 0 << 0;
    QTest::newRow("600") << 600 << 46 << "land" << 7 << 3 << false << text("DEU") << 0 << 0 << 0;
    QTest::newRow("645") << 645 << 49 << "webzahlungsart" << 3 << 0 << false << zahl(-1) << 0 << 0 << 0;
    QTest::newRow("664") << 664 << 49 << "anzahlungsid" << 2 << 0 << false << zahl(0) << 0 << 623 << 0;
    QTest::newRow("737") << 737 << 56 << "lieferant_enum" << 3 << 0 << false << zahl(-2) << 0 << 0 << 0;
    QTest::newRow("747") << 747 << 59 << "id" << 7 << 255 << false << keine << 0 << 0 << 0;
    QTest::newRow("748") << 748 << 59 << "value" << 5 << 0 << false << keine << 0 << 0 << 0;
    QTest::newRow("826") << 826 << 64 << "fahrzeugid" << 2 << 0 << false << zahl(0) << 0 << 573 << 0;
    QTest::newRow("827") << 827 << 65 << "id" << 2 << 0 << false << keine << 0 << 0 << 0;
    QTest::newRow("988") << 988 << 65 << "amargenkalkulationsid" << 3 << 0 << false << zahl(0) << 0 << 1852 << 1;
    QTest::newRow("1016") << 1016 << 65 << "mandant" << 2 << 0 << false << keine << 18 << 0 << 0;
    QTest::newRow("1020") << 1020 << 67 << "kundennummer" << 2 << 0 << false << zahl(0) << 0 << 0 << 0;
    QTest::newRow("1030") << 1030 << 67 << "sprache" << 6 << 3 << false << text("deu") << 0 << 0 << 0;
    QTest::newRow("1121") << 1121 << 72 << "pelmora_shopid" << 3 << 0 << false << zahl(1) << 0 << 0 << 0;
    QTest::newRow("1131") << 1131 << 72 << "pelmora_client" << 3 << 0 << false << zahl(-1) << 0 << 0 << 0;
    QTest::newRow("1148") << 1148 << 72 << "mandant" << 2 << 0 << false << keine << 17 << 0 << 0;
    QTest::newRow("1165") << 1165 << 74 << "kundennummer" << 2 << 0 << false << keine << 0 << 1020 << 3;
    QTest::newRow("1169") << 1169 << 74 << "kundengruppe" << 6 << 1 << true << text("-") << 0 << 1371 << 0;
    QTest::newRow("1188") << 1188 << 74 << "zustellpauschalenskontierbarkeit" << 2 << 0 << false << zahl(10000) << 0 << 0 << 0;
    QTest::newRow("1208") << 1208 << 74 << "auftragsanfrage_kopien" << 3 << 0 << false << zahl(-1) << 0 << 0 << 0;
    QTest::newRow("1314") << 1314 << 74 << "pelmora_routergruppe" << 7 << 100 << false << text("Standardgruppe") << 0 << 0 << 0;
    QTest::newRow("1315") << 1315 << 74 << "pelmora_lieferdauer" << 2 << 0 << false << zahl(60) << 0 << 0 << 0;
    QTest::newRow("1339") << 1339 << 74 << "pelmoraartikelgutschriftstage" << 2 << 0 << false << zahl(365) << 0 << 0 << 0;
    QTest::newRow("1343") << 1343 << 74 << "aufschlagskalkulationsbasis" << 3 << 0 << false << zahl(-1) << 0 << 0 << 0;
    QTest::newRow("1371") << 1371 << 75 << "id" << 7 << 1 << false << keine << 0 << 0 << 0;
    QTest::newRow("1554") << 1554 << 87 << "preis" << 2 << 0 << false << zahl(-100) << 0 << 0 << 0;
    QTest::newRow("1593") << 1593 << 91 << "mandant" << 2 << 0 << false << keine << 19 << 0 << 0;
    QTest::newRow("1597") << 1597 << 92 << "artikel_id" << 2 << 0 << false << keine << 0 << 71 << 2;
    QTest::newRow("1601") << 1601 << 92 << "einkaufspreiseinheit" << 2 << 0 << false << zahl(100) << 0 << 0 << 0;
    QTest::newRow("1696") << 1696 << 96 << "sprache" << 6 << 3 << false << text("deu") << 0 << 0 << 0;
    QTest::newRow("1852") << 1852 << 106 << "id" << 2 << 0 << false << keine << 0 << 0 << 0;
    QTest::newRow("1873") << 1873 << 109 << "id" << 4 << 0 << false << keine << 0 << 0 << 0;
    QTest::newRow("1902") << 1902 << 112 << "opfexportid" << 2 << 0 << false << keine << 0 << 1888 << 2;
    QTest::newRow("1929") << 1929 << 117 << "nummer" << 2 << 0 << false << keine << 0 << 0 << 0;
    QTest::newRow("2133") << 2133 << 132 << "requestidentifier" << 7 << 255 << false << keine << 0 << 0 << 0;
    QTest::newRow("2164") << 2164 << 136 << "wochentag" << 3 << 0 << false << zahl(1) << 0 << 0 << 0;
    QTest::newRow("2165") << 2165 << 136 << "uhrzeit" << 11 << 0 << false << text("00:00:00") << 0 << 0 << 0;
    QTest::newRow("2221") << 2221 << 139 << "vkposid" << 1 << 0 << false << keine << 0 << 0 << 0;
    QTest::newRow("2222") << 2222 << 139 << "historyposid" << 2 << 0 << false << zahl(0) << 0 << 2221 << 1;
    QTest::newRow("2226") << 2226 << 139 << "history" << 10 << 0 << false << text("F") << 0 << 0 << 0;
    QTest::newRow("2234") << 2234 << 139 << "status" << 3 << 0 << false << zahl(0) << 0 << 0 << 0;
    QTest::newRow("2289") << 2289 << 139 << "belegrabattierbarkeit" << 2 << 0 << false << zahl(10000) << 0 << 0 << 0;
    QTest::newRow("2297") << 2297 << 139 << "mandant" << 2 << 0 << false << keine << 17 << 0 << 0;
    QTest::newRow("2304") << 2304 << 144 << "kurs" << 12 << 0 << false << zahl(0) << 0 << 0 << 0;
    QTest::newRow("2311") << 2311 << 146 << "client" << 3 << 0 << false << zahl(-1) << 0 << 0 << 0;
    QTest::newRow("2363") << 2363 << 153 << "skontierbarkeit" << 2 << 0 << false << zahl(10000) << 0 << 0 << 0;
    QTest::newRow("2376") << 2376 << 153 << "maximalgewicht" << 2 << 0 << false << zahl(100000) << 6 << 0 << 0;
    QTest::newRow("2390") << 2390 << 155 << "id" << 2 << 0 << false << keine << 0 << 2360 << 2;
    QTest::newRow("2391") << 2391 << 155 << "name" << 5 << 0 << false << keine << 0 << 0 << 0;
    // clang-format on
}

// Looks up one column by id and compares every property with the row. The first mismatch ends that
// row, but the remaining rows still run.
void TestDBSpaltenKatalog::rows()
{
    QFETCH(int, id);
    QFETCH(int, tabelle);
    QFETCH(QString, name);
    QFETCH(int, typ);
    QFETCH(int, laenge);
    QFETCH(bool, nullable);
    QFETCH(QVariant, vorgabe);
    QFETCH(int, rolle);
    QFETCH(int, referenz);
    QFETCH(int, referenzArt);

    const DBSpalte *s = DBSchema::getSpalte(id);
    // Must come before the reads below, as they dereference the pointer.
    QVERIFY(s);
    QCOMPARE(s->getSpaltenId(), id);
    QCOMPARE(s->getTabellenId(), tabelle);
    QCOMPARE(s->getName(), name);
    QCOMPARE(s->getTyp(), typ);
    QCOMPARE(s->getLaenge(), laenge);
    QCOMPARE(s->isNullable(), nullable);
    // Validity is compared first, then type, then value. Comparing QVariants may convert between
    // types, so an integer 0 and a text "0" could pass as equal without the type check.
    QCOMPARE(s->getVorgabe().isValid(), vorgabe.isValid());
    if (vorgabe.isValid()) {
        QCOMPARE(s->getVorgabe().type(), vorgabe.type());
        QCOMPARE(s->getVorgabe(), vorgabe);
    }
    QCOMPARE(s->getRolle(), rolle);
    QCOMPARE(s->getReferenzSpalte(), referenz);
    QCOMPARE(s->getReferenzArt(), referenzArt);
}

// Generates a main() with a QCoreApplication, so the test needs no display. The moc output is
// included afterwards because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDBSpaltenKatalog)
#include "tst_dbspaltenkatalog.moc"
