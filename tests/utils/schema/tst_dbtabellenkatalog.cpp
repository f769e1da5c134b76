/*
 * Pins down the static table catalogue behind DBSchema: 156 tables with their names, primary keys,
 * sequence columns and indexes. Slots that walk the whole list hold totals and invariants, while
 * the _data slots feed rows with exact values to the slot of the same name. Totals and rows
 * support each other, so a change to the catalogue often has to be followed in both. The slots
 * share no state and read the catalogue afresh through DBSchema, so they can run alone or in any
 * order.
 */
#include "utils/db/dbschema.h"

#include <QtTest>

#include <QMap>
#include <QSet>

// The table catalogue: its invariants, its counts and a sample of its entries,
// keys and indexes, with every partial-index condition.
class TestDBTabellenKatalog : public QObject
{
    Q_OBJECT

private slots:
    void listIsBuiltOnceWithEveryId();
    void names_data();
    void names();
    void namesFollowTheirOrder();
    void primaryKeys();
    void keyColumns_data();
    void keyColumns();
    void sequenceColumns_data();
    void sequenceColumns();
    void indexCounts();
    void indexColumnsBelongToTheirTable();
    void uniqueAndPatternOps();
    void indexColumns_data();
    void indexColumns();
    void conditions_data();
    void conditions();
};

namespace {

// Passes on the reference from DBSchema, so the loops below walk the catalogue's own list without
// copying it. Position and table id are the same number; listIsBuiltOnceWithEveryId checks that,
// and namesFollowTheirOrder depends on it when it uses at(id).
const QVector<const DBTabelle *> &tabellen()
{
    return DBSchema::getTabellen();
}

// Writes a table id and a 1-based index number as a two-element list, so that a whole result can
// be compared in one QCOMPARE. paar(88, 3) is the third index of table 88.
QList<int> paar(int tabelle, int nummer)
{
    return QList<int>{tabelle, nummer};
}

} // namespace

// Asks for the list twice, so a list rebuilt on every call would fail. The number 156 is checked
// against the list, the constant and the set of names; a new table changes all three checks.
void TestDBTabellenKatalog::listIsBuiltOnceWithEveryId()
{
    const QVector<const DBTabelle *> &erste = DBSchema::getTabellen();
    QCOMPARE(erste.size(), 156);
    QCOMPARE(DBSchema::anzahlTabellen, 156);
    const QVector<const DBTabelle *> &zweite = DBSchema::getTabellen();
    // Compares addresses, not contents: both references have to name the same container object.
    QCOMPARE(&zweite, &erste);
    QSet<QString> namen;
    for (int i = 0; i < erste.size(); ++i) {
        // A null entry ends the test here, before the next lines dereference it.
        QVERIFY(erste.at(i));
        QCOMPARE(erste.at(i)->getId(), i);
        QCOMPARE(erste.at(i), zweite.at(i));
        QVERIFY(!erste.at(i)->getName().isEmpty());
        namen.insert(erste.at(i)->getName());
    }
    // The set drops duplicates, so two tables with the same name would leave 155 here.
    QCOMPARE(namen.size(), 156);
}

// The expected name doubles as the row label, which keeps the labels distinct as long as the names
// are. The sample takes in the first id, 0, the last, 155, and the four ids that
// namesFollowTheirOrder lists as exceptions.
void TestDBTabellenKatalog::names_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    const QList<QPair<int, const char *>> beispiele{
        {0, "adressen"},          {1, "ansprechpartner"},
        {3, "artikel"},           {26, "betriebsbedarf"},
        {27, "bilder"},           {37, "einkaufspositionen"},
        {43, "etikettenablage"},  {44, "etikettenartikel"},
        {49, "finanzbuch"},       {56, "herstellerhauptlieferantenfallback"},
        {59, "info"},             {65, "konditionsschluessel"},
        {67, "kunden"},           {68, "kundenangebote"},
        {72, "kundenauftraege"},  {74, "kundendaten"},
        {82, "kundenproformarechnungen"}, {83, "kundenrechnungen"},
        {86, "kundenpelmorahersteller"},  {102, "logbuch"},
        {103, "logins"},          {111, "opfexporte"},
        {112, "opfexportartikel"}, {117, "proformarechnungsnummern"},
        {119, "rechnungsnummern"}, {132, "tecdoccache"},
        {135, "tourenkunden"},    {136, "tourenzeiten"},
        {138, "trackingnummern"}, {139, "verkaufspositionen"},
        {140, "umbuchungspositionen"}, {143, "ustidnrchecks"},
        {144, "waehrungskurse"},  {145, "pelmoraadmins"},
        {148, "pelmoraweiterleitungen"}, {155, "zustellgebuehrsuchnamen"},
    };
    for (const auto &b : beispiele)
        QTest::newRow(b.second) << b.first << QString::fromLatin1(b.second);
}

// Reads the name in two ways, through the table object and through the lookup by id, and holds
// both against the same row, so that the two cannot drift apart.
void TestDBTabellenKatalog::names()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(DBSchema::getTabelle(id)->getName(), name);
    QCOMPARE(DBSchema::getTabellenName(id), name);
}

void TestDBTabellenKatalog::namesFollowTheirOrder()
{
    // Ids follow the names' byte order, except at four places.
    const QSet<int> ausnahmen{86, 112, 140, 145};
    // Counts the ids whose name is not greater than the one before. At id 112, "opfexporte" stands
    // before "opfexportartikel": the tenth letters are 'e' and 'a', so the order is broken and the
    // place is counted. An equal name would count as well.
    int abweichungen = 0;
    for (int id = 1; id < tabellen().size(); ++id) {
        if (tabellen().at(id - 1)->getName() < tabellen().at(id)->getName())
            continue;
        ++abweichungen;
        QVERIFY2(ausnahmen.contains(id), qPrintable(tabellen().at(id)->getName()));
    }
    // The check in the loop reports a place that is not listed. This one reports the opposite
    // case, a listed exception that has come into order, which the loop passes over without a
    // word.
    QCOMPARE(abweichungen, ausnahmen.size());
}

// Holds the rules that primary keys share: kind 0, no condition, pattern ops set, unique, and
// columns taken from their own table. These hold for tables without key columns too, since the
// checks come before the columns are counted.
void TestDBTabellenKatalog::primaryKeys()
{
    QMap<int, int> jeLaenge;
    QList<int> ohneSpalten;
    for (const DBTabelle *t : tabellen()) {
        const DBIndex key = t->getPrimaerSchluessel();
        QCOMPARE(key.getTabellenId(), t->getId());
        QCOMPARE(key.getArt(), 0);
        QVERIFY(key.getBedingung().isEmpty());
        QVERIFY(key.getPatternOps());
        QVERIFY(key.isUnique());
        const int n = key.getSpaltenIds().size();
        // Tables without key columns are collected by id instead of being counted under length 0,
        // so a failure shows which table has gained or lost its key.
        if (n == 0)
            ohneSpalten.append(t->getId());
        else
            ++jeLaenge[n];
        for (int spaltenId : key.getSpaltenIds()) {
            // Column ids run from 1 to 2391. That leaves 0 free, which the sequence checks below
            // read as "no column".
            QVERIFY(spaltenId >= 1 && spaltenId <= 2391);
            QCOMPARE(DBSchema::getTabellenIdOfSpalte(spaltenId), t->getId());
        }
    }
    // Lists compare in order. The ids come out ascending because the loop follows the catalogue,
    // so a new entry has to be put in at its place by id.
    QCOMPARE(ohneSpalten, (QList<int>{4, 5, 15, 23, 32, 73, 148}));
    // The tables by number of key columns: 59 + 33 + 35 + 14 + 5 + 3 = 149, and with the 7 tables
    // without key columns that makes the 156 of the catalogue.
    QCOMPARE(jeLaenge, (QMap<int, int>{{1, 59}, {2, 33}, {3, 35}, {4, 14}, {5, 5}, {6, 3}}));
}

// Gives key columns in key order, which is part of what is tested: a row with the right names in
// another order fails. The sample covers keys of one, two, three, five and six columns, and table
// 148, which has none.
void TestDBTabellenKatalog::keyColumns_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("spalten");
    QTest::newRow("0 one column") << 0 << QStringList{"id"};
    QTest::newRow("3 artikel") << 3 << QStringList{"artikel_id"};
    QTest::newRow("11 not in id order") << 11 << QStringList{"artikel_id", "mandant", "filial_id"};
    QTest::newRow("20 five columns") << 20 << QStringList{"mandant", "artikel_id", "artikelnummer", "typ", "typreferenz"};
    QTest::newRow("46 six columns")
        << 46 << QStringList{"mandant", "filial_id", "kontentyp", "steuersatz", "aufteilungstyp", "land"};
    QTest::newRow("59 info") << 59 << QStringList{"id"};
    QTest::newRow("62") << 62 << QStringList{"mandant", "filial_id", "stichtag"};
    QTest::newRow("126 six columns") << 126
                                     << QStringList{"mandant", "lieferantid", "filial_id", "onlinesystemnummer",
                                                    "adressid", "kundennummer"};
    QTest::newRow("132 tecdoccache") << 132 << QStringList{"requestidentifier"};
    QTest::newRow("136") << 136 << QStringList{"tourid", "uhrzeit", "wochentag"};
    QTest::newRow("138 six columns") << 138
                                     << QStringList{"mandant", "prozesstyp", "belegtyp", "belegid",
                                                    "versanddienstleister", "trackingnummer"};
    QTest::newRow("144") << 144 << QStringList{"code", "datum"};
    QTest::newRow("148 none") << 148 << QStringList{};
    QTest::newRow("155") << 155 << QStringList{"id", "name"};
}

void TestDBTabellenKatalog::keyColumns()
{
    QFETCH(int, id);
    QFETCH(QStringList, spalten);
    QCOMPARE(DBSchema::getTabelle(id)->getPrimaerSchluessel().getSpaltenNamen(false), spalten);
}

// Lists the complete set, not a sample. The 13 rows meet the count of 13 in sequenceColumns, so a
// table that gains a sequence needs a row here and a higher count there.
void TestDBTabellenKatalog::sequenceColumns_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<int>("mandantenRolle");
    QTest::newRow("artikelgruppen") << "artikelgruppen" << "id" << 18;
    QTest::newRow("konditionsschluessel") << "konditionsschluessel" << "id" << 18;
    QTest::newRow("kundenangebote") << "kundenangebote" << "angebotsid" << 17;
    QTest::newRow("kundenauftraege") << "kundenauftraege" << "auftragsid" << 17;
    QTest::newRow("kundenlieferscheine") << "kundenlieferscheine" << "lieferscheinid" << 17;
    QTest::newRow("kundenpackscheine") << "kundenpackscheine" << "packscheinid" << 17;
    QTest::newRow("kundenproformarechnungen") << "kundenproformarechnungen" << "rechnungsid" << 17;
    QTest::newRow("kundenrechnungen") << "kundenrechnungen" << "rechnungsid" << 17;
    QTest::newRow("lieferantenbestellungen") << "lieferantenbestellungen" << "bestellungsid" << 17;
    QTest::newRow("lieferantenlieferscheine") << "lieferantenlieferscheine" << "lieferscheinid" << 17;
    QTest::newRow("lieferantenrechnungen") << "lieferantenrechnungen" << "rechnungsid" << 17;
    QTest::newRow("proformarechnungsnummern") << "proformarechnungsnummern" << "nummer" << 17;
    QTest::newRow("rechnungsnummern") << "rechnungsnummern" << "nummer" << 17;
}

void TestDBTabellenKatalog::sequenceColumns()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    QFETCH(int, mandantenRolle);

    // Gathers the tables with a sequence anew for each row. The fixed size and the lookup of the
    // row's name together prove that the rows and the catalogue name the same tables.
    QStringList mitSequenz;
    for (const DBTabelle *t : tabellen()) {
        if (t->getSequenzSpalte() != 0)
            mitSequenz.append(t->getName());
    }
    QCOMPARE(mitSequenz.size(), 13);
    QVERIFY(mitSequenz.contains(tabelle));

    // The rows carry names, not ids, so the table is searched for. The check above has made sure
    // that it exists; without it a misspelt name would match nothing and the row would pass with
    // no comparison made.
    for (const DBTabelle *t : tabellen()) {
        if (t->getName() != tabelle)
            continue;
        const DBSpalte *s = DBSchema::getSpalte(t->getSequenzSpalte());
        QVERIFY(s);
        QCOMPARE(s->getTabellenId(), t->getId());
        QCOMPARE(s->getName(), spalte);
        QCOMPARE(s->getTyp(), 2);
        // The numbered column is the second key column, after the tenant.
        const QList<int> key = t->getPrimaerSchluessel().getSpaltenIds();
        QCOMPARE(key.size(), 2);
        QCOMPARE(key.at(1), s->getSpaltenId());
        // The first key column has to be the one that DBSchema reports as the tenant column,
        // together with the role given in the row.
        QCOMPARE(DBSchema::getMandantenSpalte(t->getId()), qMakePair(key.at(0), mandantenRolle));
    }
}

// Adds up the indexes over all tables. The sums cross-check the other slots: the 10 indexes of
// kind 2 match in number the 10 unique ones in uniqueAndPatternOps, and 204 + 10 gives the 214 in
// total.
void TestDBTabellenKatalog::indexCounts()
{
    int gesamt = 0;
    int ohneIndex = 0;
    QMap<int, int> jeArt;
    QMap<int, int> partiellJeTabelle;
    int meisteIndexe = 0;
    QString tabelleMitMeisten;
    for (const DBTabelle *t : tabellen()) {
        const QList<DBIndex> indexe = t->getIndexe();
        gesamt += indexe.size();
        if (indexe.isEmpty())
            ++ohneIndex;
        // The strict comparison keeps the first table when two share the highest count. Here there
        // is no tie to settle: table 49 has 17 indexes, ahead of table 37 with 16.
        if (indexe.size() > meisteIndexe) {
            meisteIndexe = indexe.size();
            tabelleMitMeisten = t->getName();
        }
        for (const DBIndex &index : indexe) {
            QCOMPARE(index.getTabellenId(), t->getId());
            ++jeArt[index.getArt()];
            // The upper bound of 7 is reached by index 1 of table 111, whose columns
            // indexColumns_data spells out.
            QVERIFY(index.getSpaltenIds().size() >= 1 && index.getSpaltenIds().size() <= 7);
            if (!index.getBedingung().isEmpty())
                ++partiellJeTabelle[t->getId()];
        }
    }
    QCOMPARE(gesamt, 214);
    QCOMPARE(ohneIndex, 75);
    QCOMPARE(jeArt, (QMap<int, int>{{1, 204}, {2, 10}}));
    QCOMPARE(tabelleMitMeisten, QStringLiteral("finanzbuch"));
    QCOMPARE(meisteIndexe, 17);
    // 14 + 1 + 2 + 13 = 30 partial indexes, one for each row of conditions_data. A condition added
    // to the catalogue fails here even if nobody has written a row for it.
    QCOMPARE(partiellJeTabelle, (QMap<int, int>{{37, 14}, {49, 1}, {72, 2}, {139, 13}}));

    const QMap<int, int> beispiele{{0, 0}, {1, 3}, {3, 12}, {7, 2}, {23, 4}, {37, 16}, {72, 12},
                                   {88, 3}, {111, 1}, {112, 0}, {139, 15}, {151, 3}, {155, 0}};
    for (auto it = beispiele.cbegin(); it != beispiele.cend(); ++it)
        QCOMPARE(DBSchema::getTabelle(it.key())->getIndexe().size(), it.value());
}

// An index or a sequence may use columns of its own table and no others. A mistyped column id that
// lies within the range is still caught when it leads to another table.
void TestDBTabellenKatalog::indexColumnsBelongToTheirTable()
{
    for (const DBTabelle *t : tabellen()) {
        for (const DBIndex &index : t->getIndexe()) {
            for (int spaltenId : index.getSpaltenIds()) {
                QVERIFY(spaltenId >= 1 && spaltenId <= 2391);
                QCOMPARE(DBSchema::getTabellenIdOfSpalte(spaltenId), t->getId());
            }
        }
        if (t->getSequenzSpalte() != 0)
            QCOMPARE(DBSchema::getTabellenIdOfSpalte(t->getSequenzSpalte()), t->getId());
    }
}

// Collects the exceptions to the two usual settings, not unique and with pattern ops. The lists
// are in order of table id and then index number, and new entries have to keep to that order.
void TestDBTabellenKatalog::uniqueAndPatternOps()
{
    QList<QList<int>> unique;
    QList<QList<int>> ohnePatternOps;
    for (const DBTabelle *t : tabellen()) {
        const QList<DBIndex> indexe = t->getIndexe();
        for (int i = 0; i < indexe.size(); ++i) {
            // The position i counts from 0 and the index numbers in the tests from 1, hence i + 1.
            if (indexe.at(i).isUnique())
                unique.append(paar(t->getId(), i + 1));
            if (!indexe.at(i).getPatternOps())
                ohnePatternOps.append(paar(t->getId(), i + 1));
        }
    }
    QCOMPARE(unique, (QList<QList<int>>{paar(3, 1), paar(7, 1), paar(33, 1), paar(36, 1), paar(38, 1),
                                        paar(65, 1), paar(97, 1), paar(133, 1), paar(147, 1), paar(148, 1)}));
    QCOMPARE(ohnePatternOps, (QList<QList<int>>{paar(1, 1), paar(1, 2), paar(1, 3), paar(3, 1), paar(88, 3)}));
}

// Column ids stand in index order, which is not ascending: index 1 of table 3 is 145, then 93.
// Sorting these lists would change what they test.
void TestDBTabellenKatalog::indexColumns_data()
{
    QTest::addColumn<int>("tabelle");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QList<int>>("spalten");
    QTest::newRow("1 no 1") << 1 << 1 << QList<int>{28, 30, 31};
    QTest::newRow("3 no 1") << 3 << 1 << QList<int>{145, 93};
    QTest::newRow("3 no 5") << 3 << 5 << QList<int>{145, 72, 73};
    QTest::newRow("3 no 12") << 3 << 12 << QList<int>{145, 100};
    QTest::newRow("7 no 1") << 7 << 1 << QList<int>{196, 183, 182};
    QTest::newRow("22 no 1") << 22 << 1 << QList<int>{338, 327, 328, 329, 332};
    QTest::newRow("37 no 15") << 37 << 15 << QList<int>{467, 523, 464};
    QTest::newRow("37 no 16") << 37 << 16 << QList<int>{523, 463};
    QTest::newRow("49 no 14") << 49 << 14 << QList<int>{671, 630, 667};
    QTest::newRow("63 no 2") << 63 << 2 << QList<int>{806};
    QTest::newRow("66 no 1") << 66 << 1 << QList<int>{1019};
    QTest::newRow("72 no 11") << 72 << 11 << QList<int>{1148, 1131, 1129};
    QTest::newRow("88 no 3") << 88 << 3 << QList<int>{1567, 1568, 1561};
    QTest::newRow("97 no 1") << 97 << 1 << QList<int>{1734};
    QTest::newRow("102 no 2") << 102 << 2 << QList<int>{1827, 1816, 1818, 1812};
    QTest::newRow("111 no 1") << 111 << 1 << QList<int>{1899, 1890, 1901, 1889, 1893, 1891, 1896};
    QTest::newRow("132 no 1") << 132 << 1 << QList<int>{2135};
    QTest::newRow("133 no 1") << 133 << 1 << QList<int>{2141, 2139, 2138};
    QTest::newRow("139 no 13") << 139 << 13 << QList<int>{2226, 2297, 2223};
    QTest::newRow("139 no 15") << 139 << 15 << QList<int>{2297, 2222};
    QTest::newRow("151 no 3") << 151 << 3 << QList<int>{2355, 2350, 2349, 2348};
    QTest::newRow("153 no 1") << 153 << 1 << QList<int>{2377, 2360};
}

void TestDBTabellenKatalog::indexColumns()
{
    QFETCH(int, tabelle);
    QFETCH(int, nummer);
    QFETCH(QList<int>, spalten);
    const QList<DBIndex> indexe = DBSchema::getTabelle(tabelle)->getIndexe();
    // Ends the row when the table has fewer indexes than the number asks for; at() in the next
    // line must not be called with a position past the end.
    QVERIFY(nummer <= indexe.size());
    QCOMPARE(indexe.at(nummer - 1).getSpaltenIds(), spalten);
}

// Holds a row for each partial index. Gaps in the numbers are indexes without a condition: 15 and
// 16 of table 37, and 13 and 15 of table 139.
void TestDBTabellenKatalog::conditions_data()
{
    QTest::addColumn<int>("tabelle");
    QTest::addColumn<int>("nummer");
    QTest::addColumn<QString>("bedingung");
    QTest::newRow("37 no 1") << 37 << 1 << QStringLiteral("history='F' AND status IN (4,5)");
    QTest::newRow("37 no 2") << 37 << 2 << QStringLiteral("history='F' AND status IN (4,5)");
    QTest::newRow("37 no 3") << 37 << 3 << QStringLiteral("history='F' AND status IN (4,5)");
    QTest::newRow("37 no 4") << 37 << 4 << QStringLiteral("history='F' AND status IN (4,5)");
    QTest::newRow("37 no 5") << 37 << 5 << QStringLiteral("history='F' AND bestellungsid > 0");
    QTest::newRow("37 no 6") << 37 << 6 << QStringLiteral("history='F' AND gutschriftsquellposid > 0");
    QTest::newRow("37 no 7") << 37 << 7 << QStringLiteral("history='F'");
    QTest::newRow("37 no 8") << 37 << 8 << QStringLiteral("history='F'");
    QTest::newRow("37 no 9") << 37 << 9 << QStringLiteral("history='F'");
    QTest::newRow("37 no 10") << 37 << 10 << QStringLiteral("history='F' AND reklamationsgruppe > 0");
    QTest::newRow("37 no 11") << 37 << 11 << QStringLiteral("history='F' AND reklamationsprozessid > 0");
    QTest::newRow("37 no 12") << 37 << 12 << QStringLiteral("history='F'");
    QTest::newRow("37 no 13") << 37 << 13 << QStringLiteral("history='F' AND status IN (2,3)");
    QTest::newRow("37 no 14") << 37 << 14 << QStringLiteral("history='F'");
    QTest::newRow("49 no 17") << 49 << 17 << QStringLiteral("anzahlungsid > 0");
    QTest::newRow("72 no 10") << 72 << 10 << QStringLiteral("lieferdatum IS NOT NULL");
    // In SQL a comparison with NULL is not true, so the first half leaves out rows whose client is
    // NULL as well as those with -1.
    QTest::newRow("72 no 11") << 72 << 11 << QStringLiteral("pelmora_client != -1 AND pelmora_bearbeitet IS NULL");
    QTest::newRow("139 no 1") << 139 << 1 << QStringLiteral("history='F' AND angebotsid > 0");
    // The one condition joined with OR: a row with status 8 is in this index whatever its history
    // says.
    QTest::newRow("139 no 2") << 139 << 2 << QStringLiteral("history='F' OR status = 8");
    QTest::newRow("139 no 3") << 139 << 3 << QStringLiteral("history='F' AND gutschriftsquellposid > 0");
    QTest::newRow("139 no 4") << 139 << 4 << QStringLiteral("history='F'");
    QTest::newRow("139 no 5") << 139 << 5 << QStringLiteral("history='F'");
    QTest::newRow("139 no 6") << 139 << 6 << QStringLiteral("history='F' AND proformarechnungsid > 0");
    QTest::newRow("139 no 7") << 139 << 7 << QStringLiteral("history='F'");
    QTest::newRow("139 no 8") << 139 << 8 << QStringLiteral("history='F' AND reklamationsgruppe > 0");
    QTest::newRow("139 no 9") << 139 << 9 << QStringLiteral("history='F' AND reklamationsprozessid > 0");
    QTest::newRow("139 no 10") << 139 << 10 << QStringLiteral("history='F'");
    QTest::newRow("139 no 11") << 139 << 11 << QStringLiteral("history='F'");
    QTest::newRow("139 no 12") << 139 << 12 << QStringLiteral("history='F'");
    QTest::newRow("139 no 14") << 139 << 14 << QStringLiteral("history='F'");
}

void TestDBTabellenKatalog::conditions()
{
    QFETCH(int, tabelle);
    QFETCH(int, nummer);
    QFETCH(QString, bedingung);
    const QList<DBIndex> indexe = DBSchema::getTabelle(tabelle)->getIndexe();
    QVERIFY(nummer <= indexe.size());
    // Compares the text character by character, so a blank after the comma in "IN (4,5)" would
    // fail although the SQL means the same.
    QCOMPARE(indexe.at(nummer - 1).getBedingung(), bedingung);
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDBTabellenKatalog)
#include "tst_dbtabellenkatalog.moc"
