/*
 * Checks the SQL texts that the database layer generates, and runs many of them on SQLite and on
 * PostgreSQL. Some tests name tables and columns by their schema ids, where the tenant condition
 * and insert defaults are added; others pass plain names, where the text holds just what was
 * given. Most tests compare the text literally, blanks included; the later ones execute it and
 * read the rows back. Tests that need the server ask for it first and are skipped or fail without
 * it.
 */
#include "tests/utils/db/dbtesthilfe.h"

#include "utils/db/dbdealerbase.h"
#include "utils/db/dbpool.h"
#include "utils/db/dbschema.h"

#include <QtTest>

#include <memory>

using DBTestHilfe::LogMitschnitt;

// Lets the options struct travel in a test data column, which stores its values as QVariant.
Q_DECLARE_METATYPE(DBAbfrageOptionen)

namespace {

// Finds a table's id by a case-sensitive search through the schema. An unknown name gives -1,
// which the callers pass on unchecked, so a new test has to spell the name as the schema does.
int tabelle(const char *name)
{
    for (const DBTabelle *t : DBSchema::getTabellen()) {
        if (t->name == QLatin1String(name))
            return t->id;
    }
    return -1;
}

// Resolves the table first and then looks for the column among that table's columns, so equal
// column names in different tables stay apart. An unknown column gives -1.
int spalte(const char *tabellenName, const char *spaltenName)
{
    for (const DBSpalte *s : DBSchema::getSpaltenOfTabelle(tabelle(tabellenName))) {
        if (s->name == QLatin1String(spaltenName))
            return s->spaltenId;
    }
    return -1;
}

// The direction is a plain int so that tests can also pass a value outside the two directions: 0
// sorts ascending, 1 descending, and select_data uses 2 to show that such an entry is left out.
DBSortierung sortierung(const char *spalte, int richtung)
{
    return DBSortierung{QString::fromLatin1(spalte), richtung};
}

} // namespace

// The test functions share the pool's tenant, one SQLite file and the thread's server connection.
// A function that creates a table therefore drops it at its end, and one that changes a setting of
// the connection puts it back, or the next function would start from a different state.
class TestDBAbfragen : public QObject
{
    Q_OBJECT

private:
    // Holds the SQLite file; the folder and its contents are removed when the test object is
    // destroyed.
    QTemporaryDir m_ordner;

    QString datei() const { return m_ordner.filePath(QStringLiteral("abfragen.db")); }

    // The caller owns the dealer. The value pairs in these tests are built with a raw pointer to
    // it, so the dealer is declared before them and outlives them. The file path is passed for
    // both kinds of connection.
    std::unique_ptr<DBDealerBase> dealer(int art) const
    {
        return std::unique_ptr<DBDealerBase>(new DBDealerBase(art, datei()));
    }


private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        // A missing server does not fail here. The preparation only records that it is not ready,
        // and the tests that need the server decide between skipping and failing.
        DBTestHilfe::postgresVorbereiten();
    }

    // Runs before each test function and each data row, so a test may change the tenant without
    // putting it back: sequenzName ends with tenant 0, and mandantenBedingungen leaves whatever
    // its row configured.
    void init() { DBPool::instance()->setMandant(3); }

    void cleanupTestCase() { DBTestHilfe::postgresAufraeumen(); }

    // --- Tenant rule and insert defaults ---------------------------------

    void mandantenBedingungen_data()
    {
        QTest::addColumn<QList<int>>("tabellen");
        QTest::addColumn<int>("konfiguriert");
        QTest::addColumn<int>("mandant");
        QTest::addColumn<QStringList>("bedingungen");
        QTest::addColumn<QStringList>("ergebnis");
        // One table for each tenant rule: the first belongs to tenant 0 and is shared, the second
        // to the configured tenant, the third mixes rows of both, and the last has no tenant
        // column at all.
        const int gemeinsam = tabelle("artikelgruppen");
        const int eigen = tabelle("kundenauftraege");
        const int beide = tabelle("kunden");
        const int ohne = tabelle("adressen");
        // A mandant of 0 in the call means that none was given, so the configured tenant 3 counts.
        // The shared table still asks for tenant 0.
        QTest::newRow("rolle 18") << QList<int>{gemeinsam} << 3 << 0 << QStringList()
                                  << QStringList{"artikelgruppen.mandant = 0"};
        QTest::newRow("rolle 17") << QList<int>{eigen} << 3 << 0 << QStringList() << QStringList{"kundenauftraege.mandant = 3"};
        QTest::newRow("rolle 19") << QList<int>{beide} << 3 << 0 << QStringList() << QStringList{"kunden.mandant IN (0,3)"};
        // An explicit tenant of 5 beats both the configured 3 and the 0 of the shared table.
        QTest::newRow("rolle 18 explizit") << QList<int>{gemeinsam} << 3 << 5 << QStringList()
                                           << QStringList{"artikelgruppen.mandant = 5"};
        QTest::newRow("rolle 17 explizit") << QList<int>{eigen} << 3 << 5 << QStringList()
                                           << QStringList{"kundenauftraege.mandant = 5"};
        // The order in the list differs from the default case: an explicit tenant stands before
        // the 0, the configured one after it. The texts are compared literally, so this order
        // matters.
        QTest::newRow("rolle 19 explizit") << QList<int>{beide} << 3 << 5 << QStringList()
                                           << QStringList{"kunden.mandant IN (5,0)"};
        // With no tenant configured the list holds 0 twice; the duplicate is not folded.
        QTest::newRow("rolle 19 ohne mandant") << QList<int>{beide} << 0 << 0 << QStringList()
                                               << QStringList{"kunden.mandant IN (0,0)"};
        QTest::newRow("rolle 17 ohne mandant") << QList<int>{eigen} << 0 << 0 << QStringList()
                                               << QStringList{"kundenauftraege.mandant = 0"};
        // The caller's conditions are joined with AND and put in one pair of brackets. The
        // brackets keep an OR inside them from undoing a tenant condition that stands before them.
        QTest::newRow("ohne mandantenspalte") << QList<int>{ohne} << 3 << 0 << QStringList{"a=1", "b=2"}
                                              << QStringList{"(a=1 AND b=2)"};
        // With neither a tenant column nor a condition the list is empty, and a statement built
        // from it has no WHERE.
        QTest::newRow("nichts") << QList<int>{ohne} << 3 << 0 << QStringList() << QStringList();
        // Tenant conditions come in the order of the tables, the table without tenant column adds
        // nothing, and the caller's own bracket comes last.
        QTest::newRow("mehrere") << QList<int>{eigen, ohne, beide} << 3 << 0 << QStringList{"x=y"}
                                 << QStringList{"kundenauftraege.mandant = 3", "kunden.mandant IN (0,3)", "(x=y)"};
    }

    void mandantenBedingungen()
    {
        QFETCH(QList<int>, tabellen);
        QFETCH(int, konfiguriert);
        QFETCH(int, mandant);
        QFETCH(QStringList, bedingungen);
        QFETCH(QStringList, ergebnis);
        DBPool::instance()->setMandant(konfiguriert);
        auto d = dealer(DBPool::SQLiteVerbindung);
        QCOMPARE(d->getMandantenBedingungen(tabellen, bedingungen, mandant), ergebnis);
        // The overload for a single table has to give the same list as the one for several.
        if (tabellen.size() == 1)
            QCOMPARE(d->getMandantenBedingungen(tabellen.first(), bedingungen, mandant), ergebnis);
    }

    void idStatementsMitMandant()
    {
        auto d = dealer(DBPool::SQLiteVerbindung);
        const int kunden = tabelle("kunden");
        const int adressen = tabelle("adressen");
        QCOMPARE(d->generateDeleteQuery(kunden, QStringLiteral("kundennummer=4")),
                 QStringLiteral("DELETE FROM kunden WHERE kunden.mandant IN (0,3) AND (kundennummer=4)"));
        // The 7 is the explicit tenant. An empty condition leaves the tenant condition alone in
        // the WHERE, without an empty bracket.
        QCOMPARE(d->generateDeleteQuery(kunden, QString(), 7), QStringLiteral("DELETE FROM kunden WHERE kunden.mandant IN (7,0)"));
        // Without tenant column and condition the DELETE has no WHERE.
        QCOMPARE(d->generateDeleteQuery(adressen, QString()), QStringLiteral("DELETE FROM adressen "));

        DBDealerBase::DBValuePairs werte(d.get());
        // The column is given by id, and the SET list shows its bare name, without the table in
        // front.
        werte.addWert(spalte("kunden", "suchwort"), QStringLiteral("MÜLLER"));
        QCOMPARE(d->generateUpdateQuery(kunden, werte, QStringList{QStringLiteral("kundennummer=4")}),
                 QStringLiteral("UPDATE kunden SET suchwort='MÜLLER' WHERE kunden.mandant IN (0,3) AND (kundennummer=4)"));

        const int auftragsId = spalte("kundenauftraege", "auftragsid");
        DBAbfrageOptionen optionen;
        // The highest number is looked up among the rows of the configured tenant only, so each
        // tenant counts on from its own numbers.
        optionen.aggregat = DBAggregat::MaxPlusEins;
        QCOMPARE(d->generateSelectQuery(auftragsId, QString(), optionen),
                 QStringLiteral("SELECT MAX(kundenauftraege.auftragsid)+1 FROM kundenauftraege WHERE kundenauftraege.mandant = 3"));
        // A column id of 0 becomes an empty text literal. It keeps its place in the result, so
        // suchwort is still the third value. Each table in the list adds its own tenant condition
        // before the join condition.
        QCOMPARE(d->generateSelectQuery(QList<int>{auftragsId, 0, spalte("kunden", "suchwort")},
                                        QList<int>{tabelle("kundenauftraege"), kunden},
                                        QStringList{QStringLiteral("kunden.kundennummer=kundenauftraege.kundennummer")}),
                 QStringLiteral("SELECT kundenauftraege.auftragsid,'',kunden.suchwort FROM kundenauftraege,kunden WHERE "
                                "kundenauftraege.mandant = 3 AND kunden.mandant IN (0,3) AND "
                                "(kunden.kundennummer=kundenauftraege.kundennummer)"));
        // No table is passed here: it is derived from the column id.
        QCOMPARE(d->generateSelectQuery(spalte("adressen", "id"), QStringList{QStringLiteral("id > 4"), QStringLiteral("id < 9")}),
                 QStringLiteral("SELECT adressen.id FROM adressen WHERE (id > 4 AND id < 9)"));
    }

    void vorgabeWerte()
    {
        // The macro returns from the test function when there is no server, so it has to stand in
        // the test itself and before the first server dealer. It also points the pool at this
        // program's own database.
        DB_POSTGRES_ERFORDERLICH();
        auto pg = dealer(DBPool::ThreadVerbindung);
        auto lite = dealer(DBPool::SQLiteVerbindung);
        const int auftraege = tabelle("kundenauftraege");
        const int gruppen = tabelle("artikelgruppen");
        const int kunden = tabelle("kunden");

        DBDealerBase::DBValuePairs leer(pg.get());
        // The defaults come back in a new set of pairs and the one passed in stays empty, which is
        // why it can be used again for the calls below.
        DBDealerBase::DBValuePairs mit = pg->addVorgabeWerte(auftraege, leer);
        QCOMPARE(mit.getSpaltenNamen(), (QStringList{QStringLiteral("auftragsid"), QStringLiteral("mandant")}));
        // A table owned by a tenant takes its number from that tenant's sequence, hence the 3 in
        // the name.
        QCOMPARE(mit.getWerte(),
                 (QStringList{QStringLiteral("nextval('kundenauftraege_auftragsid_3_seq'::regclass)"), QStringLiteral("3")}));
        // The shared table has one sequence for all tenants and is filed under tenant 0, whatever
        // tenant is configured.
        QCOMPARE(pg->addVorgabeWerte(gruppen, leer).getWerte(),
                 (QStringList{QStringLiteral("nextval('artikelgruppen_id_seq'::regclass)"), QStringLiteral("0")}));
        // An explicit tenant wins for every role; the sequence stays the table's.
        QCOMPARE(pg->addVorgabeWerte(gruppen, leer, 5).getWerte(),
                 (QStringList{QStringLiteral("nextval('artikelgruppen_id_seq'::regclass)"), QStringLiteral("5")}));
        // For this table only the tenant is filled in, and it is 0 although tenant 3 is
        // configured.
        QCOMPARE(pg->addVorgabeWerte(kunden, leer).getWerte(), QStringList{QStringLiteral("0")});

        // Columns already given by id are kept; a column given by name is not recognised.
        DBDealerBase::DBValuePairs gegeben(pg.get());
        // The 9 is given by name, so the default tenant 3 is still added behind it. The 17 is
        // given by id and keeps nextval out.
        gegeben.addWert(QStringLiteral("mandant"), 9);
        gegeben.addSqlWert(spalte("kundenauftraege", "auftragsid"), QStringLiteral("17"));
        QCOMPARE(pg->addVorgabeWerte(auftraege, gegeben).getWerte(),
                 (QStringList{QStringLiteral("9"), QStringLiteral("17"), QStringLiteral("3")}));
        // Now the tenant is given by id as well, so the default 3 no longer appears and the values
        // end with 8.
        gegeben.addSqlWert(spalte("kundenauftraege", "mandant"), QStringLiteral("8"));
        QCOMPARE(pg->addVorgabeWerte(auftraege, gegeben).getWerte(),
                 (QStringList{QStringLiteral("9"), QStringLiteral("17"), QStringLiteral("8")}));

        // SQLite has no sequences: the column keeps its own default.
        DBDealerBase::DBValuePairs leerLite(lite.get());
        QCOMPARE(lite->addVorgabeWerte(auftraege, leerLite).getSpaltenNamen(), QStringList{QStringLiteral("mandant")});
    }

    void sequenzName()
    {
        DB_POSTGRES_ERFORDERLICH();
        auto pg = dealer(DBPool::ThreadVerbindung);
        const int auftraege = tabelle("kundenauftraege");
        // The name is made of table, key column and tenant. Without an explicit tenant the
        // configured 3 is used.
        QCOMPARE(pg->getSequenzName(auftraege), QStringLiteral("kundenauftraege_auftragsid_3_seq"));
        QCOMPARE(pg->getSequenzName(auftraege, 7), QStringLiteral("kundenauftraege_auftragsid_7_seq"));
        QCOMPARE(pg->getSequenzName(tabelle("artikelgruppen")), QStringLiteral("artikelgruppen_id_seq"));
        // Tenant 0 adds no number to the name, so the sequence is called like that of a shared
        // table.
        DBPool::instance()->setMandant(0);
        QCOMPARE(pg->getSequenzName(auftraege), QStringLiteral("kundenauftraege_auftragsid_seq"));
        QCOMPARE(dealer(DBPool::SQLiteVerbindung)->getSequenzName(auftraege), QString());

        // Without a catalogue sequence the live sequence of the key is named.
        const int adressen = tabelle("adressen");
        // The sequence only exists once the table does, so the table has to be created before its
        // name can be asked for.
        QVERIFY(pg->createTabelle(adressen));
        QCOMPARE(pg->getSequenzName(adressen), QStringLiteral("adressen_id_seq"));
        QVERIFY(pg->exec(DBDealerBase::generateDropTableQuery(QStringLiteral("adressen"))));
    }

    // --- Texts by name ------------------------------------------------------

    void select_data()
    {
        QTest::addColumn<QStringList>("spalten");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<DBAbfrageOptionen>("optionen");
        QTest::addColumn<QString>("sql");

        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        const QStringList a{QStringLiteral("a")};
        DBAbfrageOptionen o;
        // Without a condition the text ends in a blank after the table name, and the expected
        // texts here contain it.
        QTest::newRow("schlicht") << ab << QString() << o << "SELECT a,b FROM t ";
        // Blanks around the condition are cut off and WHERE is put in front.
        QTest::newRow("bedingung") << ab << QStringLiteral("  a = 1 ") << o << "SELECT a,b FROM t WHERE a = 1";
        // A condition that already begins with WHERE, ORDER BY or GROUP BY, in any case, is
        // appended as it stands; a second WHERE would break the statement.
        QTest::newRow("where klein") << ab << QStringLiteral("where a = 1") << o << "SELECT a,b FROM t where a = 1";
        QTest::newRow("order statt where") << ab << QStringLiteral("Order By b") << o << "SELECT a,b FROM t Order By b";
        QTest::newRow("group statt where") << ab << QStringLiteral("GROUP BY a") << o << "SELECT a,b FROM t GROUP BY a";

        o.distinct = true;
        QTest::newRow("distinct") << ab << QString() << o << "SELECT DISTINCT a,b FROM t ";
        // The plain distinct flag is still set here; the column list takes precedence over it.
        o.distinctOn = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("distinct on") << ab << QString() << o << "SELECT DISTINCT ON (a, b) a,b FROM t ";
        o = DBAbfrageOptionen();
        o.distinct = true;
        // DISTINCT goes inside the aggregate, and the + 1 is added outside it.
        o.aggregat = DBAggregat::MaxPlusEins;
        QTest::newRow("max plus eins distinct") << a << QString() << o << "SELECT MAX(DISTINCT a)+1 FROM t ";
        // The same options on two columns: the aggregate is dropped, as it applies to a single
        // column, and DISTINCT moves back to the front.
        QTest::newRow("aggregat bei zwei spalten nicht") << ab << QString() << o << "SELECT DISTINCT a,b FROM t ";
        // The index is the aggregate's number: 1 gives COUNT(a), 4 gives MAX(a)+1, and 6 leaves
        // the column plain. Entry 0 only fills the place, as the loop starts at 1.
        const char *namen[] = {"", "COUNT(a)", "MIN(a)", "MAX(a)", "MAX(a)+1", "SUM(a)", "a"};
        for (int aggregat = 1; aggregat <= 6; ++aggregat) {
            DBAbfrageOptionen einzeln;
            einzeln.aggregat = aggregat;
            QTest::addRow("aggregat %d", aggregat) << a << QString() << einzeln
                                                  << QStringLiteral("SELECT %1 FROM t ").arg(QLatin1String(namen[aggregat]));
        }

        o = DBAbfrageOptionen();
        o.gruppierung = ab;
        o.having = QStringLiteral("COUNT(*) > 1");
        // The middle entry has direction 2, which is neither ascending nor descending, so x is
        // missing from the expected ORDER BY.
        o.sortierung = {sortierung("a", 0), sortierung("x", 2), sortierung("b", 1)};
        o.limit = 10;
        o.offset = 5;
        QTest::newRow("alles") << ab << QStringLiteral("a > 0") << o
                               << "SELECT a,b FROM t WHERE a > 0 GROUP BY a,b HAVING COUNT(*) > 1 ORDER BY a ASC,b DESC "
                                  "LIMIT 10  OFFSET 5";
        o = DBAbfrageOptionen();
        // An offset works without a limit, while an offset of 0 or a negative limit adds nothing,
        // as the next row shows. The double blank before OFFSET is part of the expected text.
        o.offset = 5;
        QTest::newRow("nur offset") << a << QString() << o << "SELECT a FROM t  OFFSET 5";
        o.offset = 0;
        o.limit = -2;
        QTest::newRow("limit negativ") << a << QString() << o << "SELECT a FROM t ";
    }

    void select()
    {
        QFETCH(QStringList, spalten);
        QFETCH(QString, bedingung);
        QFETCH(DBAbfrageOptionen, optionen);
        QFETCH(QString, sql);
        auto d = dealer(DBPool::SQLiteVerbindung);
        QCOMPARE(d->generateSelectQuery(spalten, QStringList{QStringLiteral("t")}, bedingung, optionen), sql);
        // The overload with one table name has to give the same text as the one with a list of
        // one.
        QCOMPARE(d->generateSelectQuery(spalten, QStringLiteral("t"), bedingung, optionen), sql);
    }

    void selectKurzformen()
    {
        auto d = dealer(DBPool::SQLiteVerbindung);
        QCOMPARE(d->generateSelectQuery(QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("a=1")),
                 QStringLiteral("SELECT a FROM t WHERE a=1"));
        // Conditions passed with plain names are only joined with AND: unlike the statements by
        // id, they get neither brackets nor a tenant condition.
        QCOMPARE(d->generateSelectQuery(QStringList{QStringLiteral("a")}, QStringLiteral("t"),
                                        QStringList{QStringLiteral("a=1"), QStringLiteral("b=2")}),
                 QStringLiteral("SELECT a FROM t WHERE a=1 AND b=2"));
        QCOMPARE(d->generateSelectQuery(QStringList{QStringLiteral("t.a"), QStringLiteral("u.b")},
                                        QStringList{QStringLiteral("t"), QStringLiteral("u")}, QString()),
                 QStringLiteral("SELECT t.a,u.b FROM t,u "));
    }

    void schreibende_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("updateVon");
        QTest::addColumn<QString>("jetzt");
        // The drivers differ in where the further tables of an UPDATE go: SQLite's text lists them
        // behind the first one, PostgreSQL's moves them into a FROM after the SET list. The first
        // table is the one written in both.
        QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung) << "UPDATE t SET a=1, b='x''y' WHERE a=2"
                                << "UPDATE t,u,v SET a=1, b='x''y' where t.a=u.a" << "DATE('NOW')";
        QTest::newRow("postgres") << int(DBPool::ThreadVerbindung) << "UPDATE t SET a=1, b='x''y' WHERE a=2"
                                  << "UPDATE t SET a=1, b='x''y' FROM u,v where t.a=u.a" << "NOW()";
    }

    void schreibende()
    {
        QFETCH(int, art);
        QFETCH(QString, update);
        QFETCH(QString, updateVon);
        QFETCH(QString, jetzt);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        auto d = dealer(art);
        DBDealerBase::DBValuePairs werte(d.get());
        // Empty pairs still give a complete text with two empty brackets rather than an empty
        // string.
        QCOMPARE(d->generateInsertQueryFromStrings(QStringLiteral("t"), werte), QStringLiteral("INSERT INTO t () VALUES ()"));
        werte.addWert(QStringLiteral("a"), 1);
        // The quote inside the value has to come out doubled, or it would end the SQL text early.
        werte.addWert(QStringLiteral("b"), QStringLiteral("x'y"));
        QCOMPARE(d->generateInsertQueryFromStrings(QStringLiteral("t"), werte),
                 QStringLiteral("INSERT INTO t (a,b) VALUES (1,'x''y')"));
        QCOMPARE(d->generateUpdateQuery(QStringLiteral("t"), werte, QStringLiteral("a=2")), update);
        // The condition arrives with blanks around it and its own lower-case where: the blanks go,
        // the word stays as written.
        QCOMPARE(d->generateUpdateQuery(QStringLiteral("t"), werte, QStringList{QStringLiteral("u"), QStringLiteral("v")},
                                        QStringLiteral("  where t.a=u.a ")),
                 updateVon);
        // The expected text is the row's UPDATE cut off before WHERE, so it ends in the blank that
        // stands there.
        QCOMPARE(d->generateUpdateQuery(QStringLiteral("t"), werte, QString()), update.left(update.indexOf(QLatin1String("WHERE"))));
        QCOMPARE(d->generateDeleteQuery(QStringLiteral("t"), QString()), QStringLiteral("DELETE FROM t "));
        QCOMPARE(d->generateDeleteQuery(QStringLiteral("t"), QStringLiteral("a=1")), QStringLiteral("DELETE FROM t WHERE a=1"));
        QCOMPARE(d->generateDeleteQuery(QStringLiteral("t"), QStringLiteral("WhErE a=1")), QStringLiteral("DELETE FROM t WhErE a=1"));
        QCOMPARE(d->getSqlJetzt(), jetzt);
    }

    void ohneTreiber()
    {
        // SQLite creates a missing file but not a missing folder, so this dealer has no open
        // database. The checks record what comes back then: the UPDATE keeps only its condition,
        // and the other three results are empty strings.
        DBDealerBase d(DBPool::SQLiteVerbindung, m_ordner.filePath(QStringLiteral("fehlt/x.db")));
        DBDealerBase::DBValuePairs werte(&d);
        werte.addWert(QStringLiteral("a"), 1);
        QCOMPARE(d.generateUpdateQuery(QStringLiteral("t"), werte, QStringLiteral("a=2")), QStringLiteral(" WHERE a=2"));
        QCOMPARE(d.generateReplaceQueryFromStrings(QStringLiteral("t"), werte), QString());
        QCOMPARE(d.getSqlJetzt(), QString());
        QCOMPARE(d.getSequenzName(tabelle("kundenauftraege")), QString());
    }

    void geschriebeneTabellen_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("tabellen");
        QTest::newRow("insert") << "insert into artikel (a) values (1)" << QStringList{"artikel"};
        // The table name is found in spite of leading blanks and ends at the bracket, without a
        // blank between them.
        QTest::newRow("replace") << "  REPLACE INTO info(id) VALUES ('x')" << QStringList{"info"};
        QTest::newRow("update zwei") << "UPDATE kunden, adressen SET a=1" << QStringList{"kunden", "adressen"};
        // The name itself contains "set", so the search for the end of the table list must look
        // for the whole word.
        QTest::newRow("update setliste") << "UPDATE assets SET a=1" << QStringList{"assets"};
        // The alias i is dropped; only the table name is reported.
        QTest::newRow("delete alias") << "DELETE FROM info i WHERE i.id='x'" << QStringList{"info"};
        QTest::newRow("delete ohne where") << "delete from info " << QStringList{"info"};
        // An empty piece between two commas stays in the list as an empty name, so the result has
        // three entries.
        QTest::newRow("leeres stueck") << "UPDATE a,,b SET x=1" << QStringList{"a", "", "b"};
        // A statement that only reads reports no table.
        QTest::newRow("select") << "SELECT * FROM info" << QStringList();
    }

    void geschriebeneTabellen()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, tabellen);
        QCOMPARE(DBDealerBase::getGeschriebeneTabellen(sql), tabellen);
    }

    // --- REPLACE -------------------------------------------------------------

    void replaceSQLite()
    {
        auto d = dealer(DBPool::SQLiteVerbindung);
        QVERIFY(d->exec(QStringLiteral("CREATE TABLE rp (a INTEGER, b INTEGER, c VARCHAR(10), PRIMARY KEY(a, b))")));
        DBDealerBase::DBValuePairs werte(d.get());
        werte.addWert(QStringLiteral("a"), 1);
        werte.addWert(QStringLiteral("b"), 2);
        werte.addWert(QStringLiteral("c"), QStringLiteral("eins"));
        const QString sql = d->generateReplaceQueryFromStrings(QStringLiteral("rp"), werte);
        QCOMPARE(sql, QStringLiteral("REPLACE INTO rp (a,b,c) VALUES (1,2,'eins')"));
        QVERIFY(d->exec(sql));
        werte.clear();
        // The same key (1, 2) again with another text: the first row has to be replaced, so the
        // read below finds "zwei" and no second row.
        werte.addWert(QStringLiteral("a"), 1);
        werte.addWert(QStringLiteral("b"), 2);
        werte.addWert(QStringLiteral("c"), QStringLiteral("zwei"));
        QVERIFY(d->exec(d->generateReplaceQueryFromStrings(QStringLiteral("rp"), werte)));
        QVERIFY(d->exec(QStringLiteral("SELECT c FROM rp")));
        QVERIFY(d->next());
        QCOMPARE(d->value(0).toString(), QStringLiteral("zwei"));
        QVERIFY(!d->next());
        QVERIFY(d->exec(QStringLiteral("DROP TABLE rp")));
    }

    void replacePostgres_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("sql");
        // An empty version leaves the server's own version in place. The conflict target lists the
        // columns of the primary key, read from the table, and the update sets every given column.
        QTest::newRow("upsert") << QString()
                                << "INSERT INTO rp (a,b,c) VALUES (1,2,'zwei') ON CONFLICT(a,b) DO UPDATE  SET a=EXCLUDED.a, "
                                   "b=EXCLUDED.b, c=EXCLUDED.c ";
        // Version 9.4 knows no ON CONFLICT, so the old row is deleted by its key and the new one
        // inserted in the same text.
        QTest::newRow("9.4") << "9.4" << "DELETE FROM rp WHERE a=1 AND b=2; INSERT INTO rp (a,b,c) VALUES (1,2,'zwei')";
    }

    void replacePostgres()
    {
        QFETCH(QString, version);
        QFETCH(QString, sql);
        DB_POSTGRES_ERFORDERLICH();
        auto d = dealer(DBPool::ThreadVerbindung);
        // The thread's connection outlives the test: its version is restored.
        const auto zurueck = qScopeGuard([&d] { d->getConnection()->setServerVersion(QString()); });
        if (!version.isEmpty())
            d->getConnection()->setServerVersion(version);
        QVERIFY(d->exec(QStringLiteral("CREATE TABLE rp (a INTEGER, b INTEGER, c VARCHAR(10), PRIMARY KEY(a, b))")));
        // Three rows: the first is replaced, the second is read on from the open result and later
        // survives a failed replacement.
        QVERIFY(d->exec(QStringLiteral("INSERT INTO rp VALUES (1, 2, 'eins'), (5, 6, 'fuenf'), (7, 8, 'sieben')")));

        // The key is read beside the dealer's open result set, which goes on.
        QVERIFY(d->exec(QStringLiteral("SELECT a FROM rp ORDER BY a")));
        QVERIFY(d->next());
        QCOMPARE(d->value(0).toInt(), 1);

        DBDealerBase::DBValuePairs werte(d.get());
        werte.addWert(QStringLiteral("a"), 1);
        werte.addWert(QStringLiteral("b"), 2);
        werte.addWert(QStringLiteral("c"), QStringLiteral("zwei"));
        QCOMPARE(d->generateReplaceQueryFromStrings(QStringLiteral("rp"), werte), sql);
        // Generating the text asked the server for the key columns; that query must not have taken
        // the place of this result set, so the next row is still the one with 5.
        QVERIFY(d->next());
        QCOMPARE(d->value(0).toInt(), 5);

        QVERIFY(d->exec(sql));
        // A second run of the same statement must not add a row or hit the primary key, so the
        // count stays at 3.
        QVERIFY(d->exec(sql));
        QCOMPARE(d->execInt(QStringLiteral("SELECT COUNT(*) FROM rp"), -1), 3);
        QVERIFY(d->exec(QStringLiteral("SELECT c FROM rp WHERE a = 1")));
        QVERIFY(d->next());
        QCOMPARE(d->value(0).toString(), QStringLiteral("zwei"));

        // A replacement that fails leaves the old row: delete and insert are one transaction.
        werte.clear();
        werte.addWert(QStringLiteral("a"), 5);
        werte.addWert(QStringLiteral("b"), 6);
        // The text is longer than the VARCHAR(10) column, which PostgreSQL refuses. The key (5, 6)
        // exists, so the statement really tries to replace a row.
        werte.addWert(QStringLiteral("c"), QStringLiteral("viel zu lang fuer zehn"));
        // Created right before the failing statement, so that only log lines written from here on
        // are searched.
        LogMitschnitt log;
        QVERIFY(!d->exec(d->generateReplaceQueryFromStrings(QStringLiteral("rp"), werte)));
        QVERIFY(log.enthaelt(QStringLiteral("SQL-Fehler")));
        QVERIFY(d->exec(QStringLiteral("SELECT c FROM rp WHERE a = 5")));
        QVERIFY(d->next());
        QCOMPARE(d->value(0).toString(), QStringLiteral("fuenf"));

        // Without every key column the row is new: a plain INSERT.
        werte.clear();
        // Column b of the key is missing, so there is no old row to look for.
        werte.addWert(QStringLiteral("a"), 9);
        werte.addWert(QStringLiteral("c"), QStringLiteral("neun"));
        QCOMPARE(d->generateReplaceQueryFromStrings(QStringLiteral("rp"), werte),
                 QStringLiteral("INSERT INTO rp (a,c) VALUES (9,'neun')"));
        QVERIFY(d->exec(QStringLiteral("DROP TABLE rp")));
    }

    void replaceOhneSchluessel()
    {
        DB_POSTGRES_ERFORDERLICH();
        auto d = dealer(DBPool::ThreadVerbindung);
        // The table has no primary key, so there is nothing to tell which row to replace: the
        // result is an empty text and a log entry.
        QVERIFY(d->exec(QStringLiteral("CREATE TABLE ohneschluessel (a INTEGER)")));
        DBDealerBase::DBValuePairs werte(d.get());
        werte.addWert(QStringLiteral("a"), 1);
        LogMitschnitt log;
        QCOMPARE(d->generateReplaceQueryFromStrings(QStringLiteral("ohneschluessel"), werte), QString());
        QVERIFY(log.enthaelt(QStringLiteral("Keine Primärschlüssel für REPLACE vorhanden: ohneschluessel")));
        // The log entry also has to name the method it came from; the check stops at the bracket,
        // so the parameters do not matter.
        QVERIFY(log.enthaelt(QStringLiteral("DBDealerBase::generateReplaceQueryFromStrings(")));
        QVERIFY(d->exec(QStringLiteral("DROP TABLE ohneschluessel")));
    }

    // --- The texts run on both drivers ------------------------------------

    void textePassenZuBeidenTreibern_data() { DBTestHilfe::treiberSpalten(); }
    void textePassenZuBeidenTreibern()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        auto d = dealer(art);
        QVERIFY(d->exec(QStringLiteral("CREATE TABLE lauf (id INTEGER PRIMARY KEY, gruppe INTEGER, name VARCHAR(20))")));
        // The remainder of i by 3 runs 1, 2, 0, 1, 2, 0, so each of the three groups gets two
        // rows. The quote in each name tests the quoting all the way into the table and back.
        for (int i = 1; i <= 6; ++i) {
            DBDealerBase::DBValuePairs werte(d.get());
            werte.addWert(QStringLiteral("id"), i);
            werte.addWert(QStringLiteral("gruppe"), i % 3);
            werte.addWert(QStringLiteral("name"), QStringLiteral("n'%1").arg(i));
            QVERIFY(d->exec(d->generateInsertQueryFromStrings(QStringLiteral("lauf"), werte)));
        }

        DBAbfrageOptionen optionen;
        // Of the ids above 1 the descending order is 6, 5, 4, 3, 2. The offset skips 6 and the
        // limit takes 5 and 4.
        optionen.sortierung = {sortierung("id", DBSortierung::Absteigend)};
        optionen.limit = 2;
        optionen.offset = 1;
        QVERIFY(d->exec(d->generateSelectQuery(QStringList{QStringLiteral("id"), QStringLiteral("name")}, QStringLiteral("lauf"),
                                               QStringLiteral("id > 1"), optionen)));
        QStringList gelesen;
        while (d->next())
            gelesen << d->value(1).toString();
        QCOMPARE(gelesen, (QStringList{QStringLiteral("n'5"), QStringLiteral("n'4")}));

        optionen = DBAbfrageOptionen();
        optionen.gruppierung = QStringList{QStringLiteral("gruppe")};
        // Every group has two rows, so all three pass the condition.
        optionen.having = QStringLiteral("COUNT(*) = 2");
        optionen.sortierung = {sortierung("gruppe", DBSortierung::Aufsteigend)};
        QVERIFY(d->exec(d->generateSelectQuery(QStringList{QStringLiteral("gruppe")}, QStringLiteral("lauf"), QString(), optionen)));
        int gruppen = 0;
        while (d->next())
            ++gruppen;
        QCOMPARE(gruppen, 3);

        optionen = DBAbfrageOptionen();
        optionen.distinct = true;
        optionen.aggregat = DBAggregat::Count;
        // Six rows but three different groups: the count is 3 only if DISTINCT stands inside the
        // COUNT.
        QCOMPARE(d->execInt(d->generateSelectQuery(QStringLiteral("gruppe"), QStringLiteral("lauf"), QString(), optionen), -1), 3);
        optionen.aggregat = DBAggregat::MaxPlusEins;
        optionen.distinct = false;
        // The highest id is 6, so the next free one is 7.
        QCOMPARE(d->execInt(d->generateSelectQuery(QStringLiteral("id"), QStringLiteral("lauf"), QString(), optionen), -1), 7);

        DBDealerBase::DBValuePairs aenderung(d.get());
        aenderung.addWert(QStringLiteral("name"), QStringLiteral("neu"));
        // Only the row with id 2 gets group 9, a group no other row has, so the DELETE below takes
        // one row and leaves five.
        aenderung.addWert(QStringLiteral("gruppe"), 9);
        QVERIFY(d->exec(d->generateUpdateQuery(QStringLiteral("lauf"), aenderung, QStringLiteral("id = 2"))));
        QCOMPARE(d->execInt(QStringLiteral("SELECT gruppe FROM lauf WHERE name = 'neu'"), -1), 9);
        QVERIFY(d->exec(d->generateDeleteQuery(QStringLiteral("lauf"), QStringLiteral("gruppe = 9"))));
        QCOMPARE(d->execInt(QStringLiteral("SELECT COUNT(*) FROM lauf"), -1), 5);
        // An empty condition on a statement by plain names deletes every row.
        QVERIFY(d->exec(d->generateDeleteQuery(QStringLiteral("lauf"), QString())));
        QCOMPARE(d->execInt(QStringLiteral("SELECT COUNT(*) FROM lauf"), -1), 0);
        QVERIFY(d->exec(QStringLiteral("DROP TABLE lauf")));
    }

    void katalogStatementsLaufen_data() { DBTestHilfe::treiberSpalten(); }
    void katalogStatementsLaufen()
    {
        QFETCH(int, art);
        const bool postgres = art == DBPool::ThreadVerbindung;
        if (postgres)
            DB_POSTGRES_ERFORDERLICH();
        auto d = dealer(art);
        const int nummern = tabelle("rechnungsnummern");
        QVERIFY(d->createTabelle(nummern));
        if (postgres)
            QVERIFY(d->exec(QStringLiteral("CREATE SEQUENCE rechnungsnummern_nummer_3_seq")));

        // The key (mandant, nummer) is completed by the defaults: tenant 3
        // and, on PostgreSQL, the tenant's sequence.
        for (int i = 0; i < 3; ++i) {
            DBDealerBase::DBValuePairs werte(d.get());
            // SQLite has no sequence to fill in the number, so the test gives 1, 2 and 3 itself.
            // The new PostgreSQL sequence starts at 1 and yields the same numbers, so the checks
            // below hold for both.
            if (!postgres)
                werte.addWert(spalte("rechnungsnummern", "nummer"), QString::number(i + 1));
            // No key repeats here, so each of the three replacements adds a row.
            QVERIFY(d->exec(d->generateReplaceQuery(nummern, werte)));
        }
        const int nummer = spalte("rechnungsnummern", "nummer");
        DBAbfrageOptionen optionen;
        optionen.aggregat = DBAggregat::Count;
        QCOMPARE(d->execInt(d->generateSelectQuery(nummer, QString(), optionen), -1), 3);
        optionen.aggregat = DBAggregat::Max;
        QCOMPARE(d->execInt(d->generateSelectQuery(nummer, QString(), optionen), -1), 3);

        // Another tenant sees nothing of tenant 3 and deletes nothing of it.
        DBPool::instance()->setMandant(4);
        optionen.aggregat = DBAggregat::Count;
        QCOMPARE(d->execInt(d->generateSelectQuery(nummer, QString(), optionen), -1), 0);
        // The condition is empty, yet the tenant condition remains, so this DELETE only reaches
        // rows of tenant 4, of which there are none.
        QVERIFY(d->exec(d->generateDeleteQuery(nummern, QString())));
        // Back to tenant 3 before counting, as the count also sees only the configured tenant's
        // rows.
        DBPool::instance()->setMandant(3);
        QCOMPARE(d->execInt(d->generateSelectQuery(nummer, QString(), optionen), -1), 3);
        // Removes the numbers 2 and 3 and leaves 1.
        QVERIFY(d->exec(d->generateDeleteQuery(nummern, QStringLiteral("nummer > 1"))));
        QCOMPARE(d->execInt(d->generateSelectQuery(nummer, QString(), optionen), -1), 1);

        QVERIFY(d->exec(DBDealerBase::generateDropTableQuery(QStringLiteral("rechnungsnummern"))));
        // The sequence was created on its own and does not belong to the table, so dropping the
        // table leaves it behind.
        if (postgres)
            QVERIFY(d->exec(QStringLiteral("DROP SEQUENCE rechnungsnummern_nummer_3_seq")));
    }
};

// No test here uses a window, so an application object without GUI is enough.
QTEST_GUILESS_MAIN(TestDBAbfragen)
#include "tst_dbabfragen.moc"
