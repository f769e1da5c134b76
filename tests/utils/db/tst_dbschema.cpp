/*
 * Checks the fixed catalogue of tables and columns that DBSchema hands out, and the small record
 * types it is made of. Expected ids, counts and names are written out as literals, so a change to
 * the catalogue has to be followed here. Lookups take plain integer ids, and the data rows probe
 * both ends of the valid range plus the places where the numbering is irregular. Qt Test runs the
 * slots in the order they are declared; only the thread test depends on that, because an earlier
 * call could already have built the catalogue.
 */
#include "utils/db/dbschema.h"

#include <QtTest>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

class TestDBSchema : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, so that these threads are the catalogue's first users.
    void concurrentFirstUseBuildsOneCatalogue();

    void newRecordsHoldTheirInitialValues();
    void indexConstructorsFillTheFields();
    // Qt Test does not run a slot ending in _data as a test of its own; it calls it to fill the
    // rows for the slot of the same name without the suffix.
    void indexUniqueness_data();
    void indexUniqueness();
    void setDefinitionMakesThePrimaryKey();
    void getSpalteAndGetTabelleCheckBothBounds_data();
    void getSpalteAndGetTabelleCheckBothBounds();
    void getTabellenIdsListsEveryTable();
    void spaltenName_data();
    void spaltenName();
    void nameListsKeepTheOrderOfTheIds();
    void indexColumnNames();
    void spaltenOfTabelleInIdOrder_data();
    void spaltenOfTabelleInIdOrder();
    void spaltenDefinitionenCopyTheColumns();
    void mandantenSpalte_data();
    void mandantenSpalte();
    void tabellenIdOfSpalte();
};

// Eight threads wait for each other and then call the getters together. Each keeps the addresses
// it was given, so a second catalogue built in a race would show as a different pointer. The
// comparisons stay on the main thread, because a failing QCOMPARE only returns from the function
// it stands in, which inside the threads would be the lambda.
void TestDBSchema::concurrentFirstUseBuildsOneCatalogue()
{
    constexpr int anzahl = 8;
    std::atomic<int> bereit{0};
    std::vector<const QVector<const DBSpalte *> *> spaltenListen(anzahl);
    std::vector<const QVector<const DBTabelle *> *> tabellenListen(anzahl);
    std::vector<QPair<int, int>> mandanten(anzahl);
    std::vector<std::thread> threads;
    for (int i = 0; i < anzahl; ++i) {
        // i is captured by value because the loop changes it while threads are already running.
        // The rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            ++bereit;
            // No thread passes before the count reaches 8, so an early one cannot finish building
            // the catalogue before the last one has started.
            while (bereit.load() < anzahl)
                std::this_thread::yield();
            // Each thread writes only its own element i, and the vectors got their full size
            // beforehand, so no lock is needed.
            tabellenListen[size_t(i)] = &DBSchema::getTabellen();
            spaltenListen[size_t(i)] = &DBSchema::getSpalten();
            mandanten[size_t(i)] = DBSchema::getMandantenSpalte(3);
        });
    }
    // Joining makes the threads' writes visible here, and a std::thread destroyed while still
    // joinable would end the program.
    for (std::thread &t : threads)
        t.join();

    for (int i = 0; i < anzahl; ++i) {
        QCOMPARE(spaltenListen[size_t(i)], &DBSchema::getSpalten());
        QCOMPARE(tabellenListen[size_t(i)], &DBSchema::getTabellen());
        QCOMPARE(mandanten[size_t(i)], qMakePair(145, 18));
    }
    // Ids run from 0, so 2392 columns end at id 2391 and 156 tables at id 155. The column count
    // includes pseudo column 0.
    QCOMPARE(DBSchema::getSpalten().size(), 2392);
    QCOMPARE(DBSchema::getTabellen().size(), 156);
}

void TestDBSchema::newRecordsHoldTheirInitialValues()
{
    const DBSpalte spalte;
    QCOMPARE(spalte.getTabellenId(), -1);
    QCOMPARE(spalte.getSpaltenId(), 0);
    QCOMPARE(spalte.getName(), QString());
    QCOMPARE(spalte.getReferenzSpalte(), 0);
    QCOMPARE(spalte.getReferenzArt(), 0);
    QCOMPARE(spalte.getRolle(), 0);
    QCOMPARE(spalte.getTyp(), 2);
    // An invalid variant stands for no default at all, which is different from a default whose
    // value is empty.
    QVERIFY(!spalte.getVorgabe().isValid());
    QCOMPARE(spalte.isNullable(), false);
    QCOMPARE(spalte.getLaenge(), 0);

    const DBTabelle tabelle;
    QCOMPARE(tabelle.getId(), -1);
    QCOMPARE(tabelle.getName(), QString());
    QVERIFY(tabelle.getIndexe().isEmpty());
    QCOMPARE(tabelle.getSequenzSpalte(), 0);
    // A fresh table's key still has kind 1, an ordinary index; setDefinition turns it into kind 0.
    QCOMPARE(tabelle.getPrimaerSchluessel().getArt(), 1);
    QCOMPARE(tabelle.getPrimaerSchluessel().getTabellenId(), -1);
}

void TestDBSchema::indexConstructorsFillTheFields()
{
    const DBIndex leer;
    QCOMPARE(leer.getTabellenId(), -1);
    QVERIFY(leer.getSpaltenIds().isEmpty());
    QCOMPARE(leer.getArt(), 1);
    QCOMPARE(leer.getBedingung(), QString());
    QCOMPARE(leer.getPatternOps(), true);
    QVERIFY(!leer.isUnique());

    const DBIndex liste(3, QList<int>{145, 75}, 2, QStringLiteral("history='F'"), false);
    QCOMPARE(liste.getTabellenId(), 3);
    // The outer parentheses keep the preprocessor from splitting the macro arguments at the comma
    // inside the braces.
    QCOMPARE(liste.getSpaltenIds(), (QList<int>{145, 75}));
    QCOMPARE(liste.getArt(), 2);
    QCOMPARE(liste.getBedingung(), QStringLiteral("history='F'"));
    QCOMPARE(liste.getPatternOps(), false);

    const DBIndex einzeln(132, 2135, 1, QString(), true);
    QCOMPARE(einzeln.getTabellenId(), 132);
    QCOMPARE(einzeln.getSpaltenIds(), QList<int>{2135});
    QCOMPARE(einzeln.getArt(), 1);
    QVERIFY(einzeln.getBedingung().isEmpty());
    QCOMPARE(einzeln.getPatternOps(), true);

    // Copies are independent values.
    DBIndex kopie = liste;
    // QList shares its data until a write, so this append detaches kopie and liste keeps its two
    // ids.
    kopie.spaltenIds.append(1);
    QCOMPARE(liste.getSpaltenIds().size(), 2);
}

void TestDBSchema::indexUniqueness_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("unique");
    // Of the three kinds only 1 allows duplicates; a primary key counts as unique without a
    // separate mark.
    QTest::newRow("primary key") << 0 << true;
    QTest::newRow("index") << 1 << false;
    QTest::newRow("unique index") << 2 << true;
}

void TestDBSchema::indexUniqueness()
{
    QFETCH(int, art);
    QFETCH(bool, unique);
    QCOMPARE(DBIndex(0, 1, art).isUnique(), unique);
}

// setDefinition copies the key it is given and overwrites two fields of the copy: table id -1
// becomes 7 and kind 1 becomes 0. Column order, condition and pattern flag are carried over.
void TestDBSchema::setDefinitionMakesThePrimaryKey()
{
    DBTabelle tabelle;
    tabelle.sequenzSpalte = 181;
    tabelle.indexe.append(DBIndex(7, 184));
    DBIndex schluessel(-1, QList<int>{196, 181}, 1, QStringLiteral("x > 0"), false);

    tabelle.setDefinition(7, QStringLiteral("artikelgruppen"), schluessel);

    QCOMPARE(tabelle.getId(), 7);
    QCOMPARE(tabelle.getName(), QStringLiteral("artikelgruppen"));
    const DBIndex key = tabelle.getPrimaerSchluessel();
    QCOMPARE(key.getTabellenId(), 7);
    QCOMPARE(key.getArt(), 0);
    QCOMPARE(key.getSpaltenIds(), (QList<int>{196, 181}));
    QCOMPARE(key.getBedingung(), QStringLiteral("x > 0"));
    QCOMPARE(key.getPatternOps(), false);
    // The given record is copied, not changed.
    QCOMPARE(schluessel.getTabellenId(), -1);
    QCOMPARE(schluessel.getArt(), 1);
    // Further indexes and the sequence column stay as they were.
    QCOMPARE(tabelle.getIndexe().size(), 1);
    QCOMPARE(tabelle.getSequenzSpalte(), 181);

    // A copy handed out does not reach back into the table.
    QList<DBIndex> indexe = tabelle.getIndexe();
    indexe.clear();
    QCOMPARE(tabelle.getIndexe().size(), 1);
}

// The column catalogue is longer than the table catalogue, so ids 156 to 2391 are valid for one
// lookup and yield null from the other.
void TestDBSchema::getSpalteAndGetTabelleCheckBothBounds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("spalteDa");
    QTest::addColumn<bool>("tabelleDa");
    QTest::newRow("minimum int") << std::numeric_limits<int>::min() << false << false;
    QTest::newRow("-1") << -1 << false << false;
    QTest::newRow("0") << 0 << true << true;
    QTest::newRow("last table") << 155 << true << true;
    QTest::newRow("one past the tables") << 156 << true << false;
    QTest::newRow("last column") << 2391 << true << false;
    QTest::newRow("one past the columns") << 2392 << false << false;
    QTest::newRow("maximum int") << std::numeric_limits<int>::max() << false << false;
}

void TestDBSchema::getSpalteAndGetTabelleCheckBothBounds()
{
    QFETCH(int, id);
    QFETCH(bool, spalteDa);
    QFETCH(bool, tabelleDa);
    const DBSpalte *spalte = DBSchema::getSpalte(id);
    QCOMPARE(spalte != nullptr, spalteDa);
    if (spalte)
        QCOMPARE(spalte->getSpaltenId(), id);
    const DBTabelle *tabelle = DBSchema::getTabelle(id);
    QCOMPARE(tabelle != nullptr, tabelleDa);
    if (tabelle)
        QCOMPARE(tabelle->getId(), id);
}

void TestDBSchema::getTabellenIdsListsEveryTable()
{
    const QList<int> ids = DBSchema::getTabellenIds();
    QCOMPARE(ids.size(), 156);
    QCOMPARE(ids.first(), 0);
    QCOMPARE(ids.last(), 155);
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(ids.at(i), i);
}

void TestDBSchema::spaltenName_data()
{
    QTest::addColumn<int>("spaltenId");
    QTest::addColumn<bool>("mitTabelle");
    QTest::addColumn<QString>("name");
    QTest::newRow("pseudo column bare") << 0 << false << QStringLiteral("''");
    // Column 0 is named by two quote characters, an SQL literal and not an identifier, so no table
    // name may be put before it even when mitTabelle is true.
    QTest::newRow("pseudo column never qualified") << 0 << true << QStringLiteral("''");
    QTest::newRow("first column bare") << 1 << false << QStringLiteral("id");
    QTest::newRow("first column qualified") << 1 << true << QStringLiteral("adressen.id");
    QTest::newRow("column of table 139") << 2226 << true << QStringLiteral("verkaufspositionen.history");
    QTest::newRow("last column") << 2391 << true << QStringLiteral("zustellgebuehrsuchnamen.name");
    QTest::newRow("unknown id") << 2392 << true << QString();
    QTest::newRow("negative id") << -5 << false << QString();
}

void TestDBSchema::spaltenName()
{
    QFETCH(int, spaltenId);
    QFETCH(bool, mitTabelle);
    QFETCH(QString, name);
    QCOMPARE(DBSchema::getSpaltenName(spaltenId, mitTabelle), name);
}

void TestDBSchema::nameListsKeepTheOrderOfTheIds()
{
    // 2303 comes before 2302 in the result because the request says so; sorting would lose the
    // pairing of ids and names by position.
    QCOMPARE(DBSchema::getSpaltenNamen({2303, 0, 2302}, true),
             (QStringList{QStringLiteral("waehrungskurse.code"), QStringLiteral("''"),
                          QStringLiteral("waehrungskurse.datum")}));
    QCOMPARE(DBSchema::getSpaltenNamen({2303, 2302}, false),
             (QStringList{QStringLiteral("code"), QStringLiteral("datum")}));
    QVERIFY(DBSchema::getSpaltenNamen({}, true).isEmpty());

    QCOMPARE(DBSchema::getTabellenName(0), QStringLiteral("adressen"));
    QCOMPARE(DBSchema::getTabellenName(155), QStringLiteral("zustellgebuehrsuchnamen"));
    QCOMPARE(DBSchema::getTabellenName(156), QString());
    QCOMPARE(DBSchema::getTabellenNamen({139, 111, 112}),
             (QStringList{QStringLiteral("verkaufspositionen"), QStringLiteral("opfexporte"),
                          QStringLiteral("opfexportartikel")}));
}

void TestDBSchema::indexColumnNames()
{
    // 228, 249, 229 is not ascending: the column order is part of an index and has to survive.
    const DBIndex index(11, QList<int>{228, 249, 229});
    QCOMPARE(index.getSpaltenNamen(false),
             (QStringList{QStringLiteral("artikel_id"), QStringLiteral("mandant"), QStringLiteral("filial_id")}));
    QCOMPARE(index.getSpaltenNamen(true),
             (QStringList{QStringLiteral("artikellager.artikel_id"), QStringLiteral("artikellager.mandant"),
                          QStringLiteral("artikellager.filial_id")}));
    QVERIFY(DBIndex().getSpaltenNamen(true).isEmpty());
}

// erste and letzte are the inclusive column id range of a table, such as 2302 to 2304 for table
// 144, which makes 2304 - 2302 + 1 = 3 columns. The columns of table 139 lie between those of 143
// and 144, so column ids do not rise with table ids throughout.
void TestDBSchema::spaltenOfTabelleInIdOrder_data()
{
    QTest::addColumn<int>("tabellenId");
    QTest::addColumn<int>("erste");
    QTest::addColumn<int>("letzte");
    QTest::newRow("first table") << 0 << 1 << 24;
    QTest::newRow("widest table") << 74 << 1165 << 1370;
    QTest::newRow("table out of place") << 139 << 2221 << 2301;
    QTest::newRow("table after it") << 144 << 2302 << 2304;
    QTest::newRow("last table") << 155 << 2390 << 2391;
}

void TestDBSchema::spaltenOfTabelleInIdOrder()
{
    QFETCH(int, tabellenId);
    QFETCH(int, erste);
    QFETCH(int, letzte);
    const QList<const DBSpalte *> spalten = DBSchema::getSpaltenOfTabelle(tabellenId);
    QCOMPARE(spalten.size(), letzte - erste + 1);
    for (int i = 0; i < spalten.size(); ++i) {
        QCOMPARE(spalten.at(i)->getSpaltenId(), erste + i);
        QCOMPARE(spalten.at(i)->getTabellenId(), tabellenId);
        // Pointers into the catalogue, not copies.
        QCOMPARE(spalten.at(i), DBSchema::getSpalte(erste + i));
    }
}

void TestDBSchema::spaltenDefinitionenCopyTheColumns()
{
    for (int tabellenId : DBSchema::getTabellenIds()) {
        const QList<const DBSpalte *> spalten = DBSchema::getSpaltenOfTabelle(tabellenId);
        const QList<DBSpaltenDefinition> definitionen = DBSchema::getSpaltenDefinitionen(tabellenId);
        QCOMPARE(definitionen.size(), spalten.size());
        for (int i = 0; i < spalten.size(); ++i) {
            const DBSpalte *spalte = spalten.at(i);
            const DBSpaltenDefinition &definition = definitionen.at(i);
            QCOMPARE(definition.name, spalte->getName());
            QCOMPARE(definition.typ, spalte->getTyp());
            QCOMPARE(definition.laenge, spalte->getLaenge());
            QCOMPARE(definition.vorgabe, spalte->getVorgabe());
            QCOMPARE(definition.vorgabe.isValid(), spalte->getVorgabe().isValid());
            QCOMPARE(definition.nullable, spalte->isNullable());
        }
    }

    const QList<DBSpaltenDefinition> adressen = DBSchema::getSpaltenDefinitionen(0);
    // Position 4 in table 0 is column id 5, as the table starts at id 1. Type 7 is a VARCHAR, so
    // 10 is its maximum length.
    QCOMPARE(adressen.at(4).name, QStringLiteral("plz"));
    QCOMPARE(adressen.at(4).typ, 7);
    QCOMPARE(adressen.at(4).laenge, 10);
    QVERIFY(adressen.at(4).vorgabe.isValid());
    QVERIFY(!adressen.at(4).vorgabe.isNull());
    QCOMPARE(adressen.at(4).vorgabe.toString(), QString(""));
    QCOMPARE(adressen.at(19).name, QStringLiteral("updatetime"));
    QVERIFY(adressen.at(19).nullable);
    QVERIFY(!adressen.at(19).vorgabe.isValid());

    // -1 is the pseudo column's table.
    QCOMPARE(DBSchema::getSpaltenDefinitionen(-1).size(), 1);
    QVERIFY(DBSchema::getSpaltenDefinitionen(156).isEmpty());
}

void TestDBSchema::mandantenSpalte_data()
{
    QTest::addColumn<int>("tabellenId");
    QTest::addColumn<int>("spaltenId");
    QTest::addColumn<int>("rolle");
    // A table without a tenant column yields the pair 0, 0, and so does an unknown id. Column id 0
    // can mean "none" because it is the pseudo column, which belongs to no real table.
    QTest::newRow("no tenant column") << 0 << 0 << 0;
    QTest::newRow("role 18") << 1 << 28 << 18;
    QTest::newRow("role 19 first column") << 32 << 424 << 19;
    QTest::newRow("role 19 last column") << 36 << 461 << 19;
    QTest::newRow("role 17") << 72 << 1148 << 17;
    QTest::newRow("table 139") << 139 << 2297 << 17;
    QTest::newRow("last table has none") << 155 << 0 << 0;
    QTest::newRow("unknown table") << 156 << 0 << 0;
    QTest::newRow("negative table") << -1 << 0 << 0;
}

void TestDBSchema::mandantenSpalte()
{
    QFETCH(int, tabellenId);
    QFETCH(int, spaltenId);
    QFETCH(int, rolle);
    // Asked twice: the answer stays the same.
    QCOMPARE(DBSchema::getMandantenSpalte(tabellenId), qMakePair(spaltenId, rolle));
    QCOMPARE(DBSchema::getMandantenSpalte(tabellenId), qMakePair(spaltenId, rolle));
}

void TestDBSchema::tabellenIdOfSpalte()
{
    // -1 is returned both for the pseudo column and for an unknown id, so the result alone does
    // not tell them apart.
    QCOMPARE(DBSchema::getTabellenIdOfSpalte(0), -1);
    QCOMPARE(DBSchema::getTabellenIdOfSpalte(1), 0);
    // Table ids jump from 143 back to 139 between columns 2220 and 2221 and on to 144 at 2302, so
    // a search that relied on rising table ids would fail here.
    QCOMPARE(DBSchema::getTabellenIdOfSpalte(2220), 143);
    QCOMPARE(DBSchema::getTabellenIdOfSpalte(2221), 139);
    QCOMPARE(DBSchema::getTabellenIdOfSpalte(2302), 144);
    QCOMPARE(DBSchema::getTabellenIdOfSpalte(2392), -1);
}

// Runs with a QCoreApplication only, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDBSchema)
#include "tst_dbschema.moc"
