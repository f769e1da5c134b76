/*
 * Checks the DDL that DBDealerBase generates for tables, columns and indexes, and what it reads
 * back from a live schema, on SQLite and PostgreSQL. The usual path is to build a text, compare it
 * word for word, run it, read the schema back and drop the table. Most SQLite tests share one
 * database file, so a test has to drop its tables before a later one reuses a name.
 * DB_POSTGRES_ERFORDERLICH must stand ahead of each PostgreSQL connection. Column types are
 * integer codes from 1 to 12, spelled out for each database in the rows of sqlTyp_data.
 */
#include "tests/utils/db/dbtesthilfe.h"

#include "utils/db/dbdealerbase.h"
#include "utils/db/dbpool.h"
#include "utils/db/dbschema.h"

#include <QtTest>

#include <memory>

using DBTestHilfe::LogMitschnitt;

// Makes the list known to Qt's meta-type system, so that addColumn and QFETCH can carry it in a
// QVariant. The macro has to stand at namespace scope, outside the class.
Q_DECLARE_METATYPE(QList<DBSpaltenDefinition>)

class TestDBTabellen : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so database files survive from one test to the next, and
    // is deleted with its contents at the end.
    QTemporaryDir m_ordner;

    // Calls without a name all lead to the same tabellen.db; a test that needs a database of its
    // own passes another name.
    QString datei(const QString &name = QStringLiteral("tabellen.db")) const { return m_ordner.filePath(name); }

    // Fills a column record in one expression. An invalid vorgabe means that no default is given;
    // what becomes of it depends on nullable: a nullable column gets DEFAULT NULL, a mandatory one
    // gets no DEFAULT clause.
    static DBSpaltenDefinition definition(const QString &name, int typ, int laenge, const QVariant &vorgabe, bool nullable)
    {
        DBSpaltenDefinition d;
        d.name = name;
        d.typ = typ;
        d.laenge = laenge;
        d.vorgabe = vorgabe;
        d.nullable = nullable;
        return d;
    }

    // Names of the indexes the database holds for a table, without the ones
    // it makes for key constraints itself.
    static QStringList indexNamen(DBDealerBase &dealer, const QString &tabelle)
    {
        const bool postgres = dealer.getDriver() == DBPool::DriverPostgreSQL;
        // An underscore is a wildcard in LIKE, so it is escaped to match literally. PostgreSQL
        // takes the backslash as escape character by default, whereas SQLite has none until the
        // ESCAPE clause names one.
        const QString sql = postgres ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = 'public' "
                                                      "AND tablename = ") + dealer.quoteText(tabelle)
                                           + QStringLiteral(" AND indexname NOT LIKE '%\\_pkey'")
                                     : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                      "AND tbl_name = ") + dealer.quoteText(tabelle)
                                           + QStringLiteral(" AND name NOT LIKE 'sqlite\\_autoindex%' ESCAPE '\\'");
        // Stays empty when the query fails, so callers see a failure as missing index names.
        QStringList namen;
        if (dealer.exec(sql)) {
            while (dealer.next())
                namen << dealer.value(0).toString();
        }
        // Neither query has an ORDER BY, so the names are sorted here and callers must sort a list
        // of several expected names too.
        namen.sort();
        return namen;
    }

private slots:
    // Qt Test calls this once before the first test. If it fails, none of the tests run, so they
    // can rely on the directory.
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        DBTestHilfe::postgresVorbereiten();
    }

    // Called once after the last test, also when tests have failed, as the counterpart to
    // postgresVorbereiten.
    void cleanupTestCase() { DBTestHilfe::postgresAufraeumen(); }

    // --- Type names and DDL texts -----------------------------------------

    void sqlTyp_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("laenge");
        QTest::addColumn<bool>("erzeugen");
        QTest::addColumn<QString>("postgres");
        QTest::addColumn<QString>("sqlite");
        // The names expected from a dealer whose database could not be opened: types 3, 4, 6, 7, 8
        // and 11 still get one, the others an empty text.
        QTest::addColumn<QString>("andere");
        // SERIAL is only a shorthand for creating a column with its sequence and cannot be the
        // target of ALTER TYPE. With erzeugen false, type 1 therefore becomes plain INTEGER on
        // PostgreSQL, while SQLite ignores the flag.
        QTest::newRow("id neu") << 1 << 0 << true << "SERIAL" << "INTEGER PRIMARY KEY" << "";
        QTest::newRow("id umtypen") << 1 << 0 << false << "INTEGER" << "INTEGER PRIMARY KEY" << "";
        QTest::newRow("integer") << 2 << 0 << true << "INTEGER" << "INTEGER" << "";
        QTest::newRow("smallint") << 3 << 0 << true << "SMALLINT" << "SMALLINT" << "SMALLINT";
        QTest::newRow("bigint") << 4 << 0 << true << "BIGINT" << "BIGINT" << "BIGINT";
        QTest::newRow("text") << 5 << 0 << true << "CITEXT" << "TEXT" << "";
        // The length goes into the type name for CHAR and VARCHAR.
        QTest::newRow("char") << 6 << 3 << true << "CHAR(3)" << "CHAR(3)" << "CHAR(3)";
        QTest::newRow("varchar") << 7 << 255 << true << "VARCHAR(255)" << "VARCHAR(255)" << "VARCHAR(255)";
        QTest::newRow("date") << 8 << 0 << true << "DATE" << "DATE" << "DATE";
        QTest::newRow("timestamp") << 9 << 0 << true << "TIMESTAMP(0)" << "DATETIME" << "";
        QTest::newRow("flag") << 10 << 0 << true << "tzbool" << "TEXT" << "";
        QTest::newRow("time") << 11 << 0 << true << "TIME" << "TIME" << "TIME";
        QTest::newRow("double") << 12 << 0 << true << "DOUBLE PRECISION" << "REAL" << "";
        // Codes outside 1 to 12 give an empty text, not a substitute type.
        QTest::newRow("13") << 13 << 0 << true << "" << "" << "";
        QTest::newRow("0") << 0 << 0 << true << "" << "" << "";
    }

    void sqlTyp()
    {
        QFETCH(int, typ);
        QFETCH(int, laenge);
        QFETCH(bool, erzeugen);
        QFETCH(QString, postgres);
        QFETCH(QString, sqlite);
        QFETCH(QString, andere);
        // Needed for each row, even those about common types, because one row compares all three
        // dealers.
        DB_POSTGRES_ERFORDERLICH();
        DBDealerBase pg(DBPool::ThreadVerbindung, QString());
        DBDealerBase lite(DBPool::SQLiteVerbindung, datei());
        // SQLite creates a missing file but not a missing directory, so this connection cannot be
        // opened and getSqlTyp has to answer without a known database.
        DBDealerBase ohne(DBPool::SQLiteVerbindung, m_ordner.filePath(QStringLiteral("fehlt/x.db")));
        QCOMPARE(pg.getSqlTyp(typ, laenge, erzeugen), postgres);
        QCOMPARE(lite.getSqlTyp(typ, laenge, erzeugen), sqlite);
        QCOMPARE(ohne.getSqlTyp(typ, laenge, erzeugen), andere);
    }

    void createTableText_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QList<DBSpaltenDefinition>>("spalten");
        QTest::addColumn<QStringList>("schluessel");
        QTest::addColumn<bool>("temporaer");
        QTest::addColumn<QString>("sql");

        // One column for each way a default is treated: the 5 on the id is dropped, x is quoted,
        // bemerkung is nullable and gets DEFAULT NULL, menge is mandatory without a default and
        // gets no clause, and the apostrophe in it's is doubled.
        const QList<DBSpaltenDefinition> mitId{
            definition(QStringLiteral("id"), 1, 0, QVariant(5), false),
            definition(QStringLiteral("name"), 7, 20, QStringLiteral("x"), false),
            definition(QStringLiteral("bemerkung"), 5, 0, QVariant(), true),
            definition(QStringLiteral("menge"), 2, 0, QVariant(), false),
            definition(QStringLiteral("aktiv"), 10, 0, QStringLiteral("true"), false),
            definition(QStringLiteral("zitat"), 7, 30, QStringLiteral("it's"), false)};
        const QStringList id{QStringLiteral("id")};
        // In SQLite the key is part of the column's type text, INTEGER PRIMARY KEY. A second
        // PRIMARY KEY(id) at the end would make the statement fail, so it is left out although the
        // key list names id.
        QTest::newRow("sqlite id") << int(DBPool::SQLiteVerbindung) << mitId << id << false
                                   << "CREATE TABLE ct (id INTEGER PRIMARY KEY NOT NULL, name VARCHAR(20) NOT NULL DEFAULT 'x', "
                                      "bemerkung TEXT DEFAULT NULL, menge INTEGER NOT NULL, aktiv TEXT NOT NULL DEFAULT 'true', "
                                      "zitat VARCHAR(30) NOT NULL DEFAULT 'it''s')";
        // SERIAL does not make a column the key, so here the key clause follows at the end. It
        // also brings its own default from a sequence, which leaves no room for the 5.
        QTest::newRow("postgres id") << int(DBPool::ThreadVerbindung) << mitId << id << false
                                     << "CREATE TABLE ct (id SERIAL NOT NULL, name VARCHAR(20) NOT NULL DEFAULT 'x', "
                                        "bemerkung CITEXT DEFAULT NULL, menge INTEGER NOT NULL, aktiv tzbool NOT NULL DEFAULT 'true', "
                                        "zitat VARCHAR(30) NOT NULL DEFAULT 'it''s', PRIMARY KEY(id))";

        // Without a type 1 column. The number 0 is written as '0': defaults are quoted whatever
        // their type, and the database converts them to the column type.
        const QList<DBSpaltenDefinition> zwei{definition(QStringLiteral("a"), 2, 0, QVariant(0), false),
                                             definition(QStringLiteral("b"), 6, 3, QStringLiteral("DEU"), false),
                                             definition(QStringLiteral("c"), 8, 0, QVariant(), true)};
        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        // With two key columns and no type 1, SQLite gets the key clause at the end just as
        // PostgreSQL does.
        QTest::newRow("sqlite zwei") << int(DBPool::SQLiteVerbindung) << zwei << ab << true
                                     << "CREATE TEMPORARY TABLE ct (a INTEGER NOT NULL DEFAULT '0', b CHAR(3) NOT NULL DEFAULT 'DEU', "
                                        "c DATE DEFAULT NULL, PRIMARY KEY(a,b))";
        // An empty key list leaves the clause out completely instead of writing empty parentheses,
        // which would be a syntax error.
        QTest::newRow("postgres ohne schluessel") << int(DBPool::ThreadVerbindung) << zwei << QStringList() << false
                                                  << "CREATE TABLE ct (a INTEGER NOT NULL DEFAULT '0', b CHAR(3) NOT NULL DEFAULT 'DEU', "
                                                     "c DATE DEFAULT NULL)";
    }

    void createTableText()
    {
        QFETCH(int, art);
        QFETCH(QList<DBSpaltenDefinition>, spalten);
        QFETCH(QStringList, schluessel);
        QFETCH(bool, temporaer);
        QFETCH(QString, sql);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        QCOMPARE(dealer.generateCreateTableQuery(QStringLiteral("ct"), spalten, schluessel, temporaer), sql);
        // The statement runs, and the key reads back.
        QVERIFY(dealer.exec(sql));
        QStringList namen;
        // Read back through the same dealer, because a temporary table is visible only on the
        // connection that created it.
        for (const DBTabellenSpalte &spalte : dealer.getTabellenSpalten(QStringLiteral("ct")))
            namen << spalte.name;
        QCOMPARE(namen.size(), spalten.size());
        QCOMPARE(dealer.getPrimaerSchluessel(QStringLiteral("ct")).spalten, schluessel);
        // Frees the name ct: the rows for one database run one after another and would otherwise
        // fail on an existing table.
        QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("ct"))));
    }

    void addColumnText_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QVariant>("vorgabe");
        QTest::addColumn<int>("laenge");
        QTest::addColumn<bool>("nullable");
        QTest::addColumn<QString>("sql");
        // Flags are translated into the letters T and F: true becomes 'T' and nein becomes 'F',
        // and the next test shows that ja counts as true as well. The CREATE TABLE text, by
        // contrast, takes over 'true' unchanged.
        QTest::newRow("flag wahr") << 10 << QVariant(QStringLiteral("true")) << 0 << false
                                   << "ALTER TABLE ac ADD neu tzbool NOT NULL DEFAULT 'T'";
        QTest::newRow("flag sonst") << 10 << QVariant(QStringLiteral("nein")) << 0 << false
                                    << "ALTER TABLE ac ADD neu tzbool NOT NULL DEFAULT 'F'";
        // An invalid default on a nullable column is written out as DEFAULT NULL, the same rule as
        // in CREATE TABLE.
        QTest::newRow("nullable") << 7 << QVariant() << 40 << true << "ALTER TABLE ac ADD neu VARCHAR(40) DEFAULT NULL";
        QTest::newRow("pflicht mit vorgabe") << 2 << QVariant(3) << 0 << false
                                             << "ALTER TABLE ac ADD neu INTEGER NOT NULL DEFAULT '3'";
        QTest::newRow("id mit vorgabe") << 1 << QVariant(1) << 0 << false << "ALTER TABLE ac ADD neu SERIAL NOT NULL DEFAULT '1'";
    }

    void addColumnText()
    {
        QFETCH(int, typ);
        QFETCH(QVariant, vorgabe);
        QFETCH(int, laenge);
        QFETCH(bool, nullable);
        QFETCH(QString, sql);
        DB_POSTGRES_ERFORDERLICH();
        // The connection is needed only because the type names depend on the database. No table ac
        // exists and the text is not run; the following test executes such statements.
        DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
        QCOMPARE(dealer.generateAddColumnQuery(QStringLiteral("ac"), QStringLiteral("neu"), typ, vorgabe, laenge, nullable), sql);
    }

    void addUndAlterColumnLaufen()
    {
        DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
        // Starts with the key alone, so that both later columns come from generated ADD
        // statements.
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE al (id INTEGER PRIMARY KEY)")));
        QVERIFY(dealer.exec(dealer.generateAddColumnQuery(QStringLiteral("al"), QStringLiteral("aktiv"), 10,
                                                          QStringLiteral("ja"), 0, false)));
        QVERIFY(dealer.exec(dealer.generateAddColumnQuery(QStringLiteral("al"), QStringLiteral("alt"), 7,
                                                          QVariant(), 10, true)));

        // The rename has to come first, because the statements after it address the column as neu.
        // The new default follows the type change, so it is checked against CITEXT and not the old
        // VARCHAR(10). SET NOT NULL succeeds as the table has no rows.
        const QStringList umbenennen = dealer.generateAlterColumnQueries(
            QStringLiteral("al"), QStringLiteral("alt"), QStringLiteral("neu"), 5, QStringLiteral("x'y"), 0, false);
        QCOMPARE(umbenennen,
                 (QStringList{QStringLiteral("ALTER TABLE al RENAME alt TO neu"), QStringLiteral("ALTER TABLE al ALTER neu TYPE CITEXT"),
                              QStringLiteral("ALTER TABLE al ALTER neu SET NOT NULL"),
                              QStringLiteral("ALTER TABLE al ALTER neu SET DEFAULT 'x''y'")}));
        // With equal names the rename is left out, so three statements remain instead of four.
        // Type 1 appears as INTEGER because an existing column is changed, not created. These
        // texts are compared but not run.
        const QStringList gleich = dealer.generateAlterColumnQueries(QStringLiteral("al"), QStringLiteral("id"),
                                                                     QStringLiteral("id"), 1, QVariant(), 0, true);
        QCOMPARE(gleich, (QStringList{QStringLiteral("ALTER TABLE al ALTER id TYPE INTEGER"),
                                      QStringLiteral("ALTER TABLE al ALTER id DROP NOT NULL"),
                                      QStringLiteral("ALTER TABLE al ALTER id SET DEFAULT NULL")}));
        // A mandatory column without a default gets DROP DEFAULT, where the nullable id above got
        // SET DEFAULT NULL. This is not run either, so aktiv keeps its default for the check
        // below.
        QCOMPARE(dealer.generateAlterColumnQueries(QStringLiteral("al"), QStringLiteral("aktiv"), QStringLiteral("aktiv"), 10,
                                                   QVariant(), 0, false)
                     .last(),
                 QStringLiteral("ALTER TABLE al ALTER aktiv DROP DEFAULT"));

        for (const QString &sql : umbenennen)
            QVERIFY(dealer.exec(sql));
        const QList<DBTabellenSpalte> spalten = dealer.getTabellenSpalten(QStringLiteral("al"));
        QCOMPARE(spalten.size(), 3);
        // PostgreSQL appends added columns and a rename keeps the position, so the order is id,
        // aktiv, neu.
        QCOMPARE(spalten.at(1).name, QStringLiteral("aktiv"));
        QCOMPARE(spalten.at(1).typ, 10);
        // The default was given as ja, stored as a tzbool literal and comes back as the bare
        // letter, without quotes or cast.
        QCOMPARE(spalten.at(1).vorgabe.toString(), QStringLiteral("T"));
        QCOMPARE(spalten.at(2).name, QStringLiteral("neu"));
        QCOMPARE(spalten.at(2).typ, 5);
        QCOMPARE(spalten.at(2).nullable, false);
        // A default with an apostrophe reads back as it was given.
        QCOMPARE(spalten.at(2).vorgabe.toString(), QStringLiteral("x'y"));
        QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("al"))));
    }

    void alterColumnAufSQLite()
    {
        // SQLite has no statement for changing the type of an existing column, so the result is an
        // empty list, even for a plain rename from a to b.
        DBDealerBase dealer(DBPool::SQLiteVerbindung, datei());
        QVERIFY(dealer.generateAlterColumnQueries(QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("b"), 2, QVariant(),
                                                  0, true)
                    .isEmpty());
    }

    void dropTable()
    {
        // The function is static and needs no connection. IF EXISTS lets the statement succeed
        // when the table is already gone.
        QCOMPARE(DBDealerBase::generateDropTableQuery(QStringLiteral("weg")), QStringLiteral("DROP TABLE IF EXISTS weg"));
    }

    void indexName_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QStringList>("spalten");
        QTest::addColumn<QString>("name");
        // Vowels are removed, except for a lower-case vowel at the start of a name:
        // kundenauftraege becomes kndnftrg, mandant becomes mndnt and auftragsnummer becomes
        // aftrgsnmmr. The parts are joined by _idx_ and underscores.
        QTest::newRow("beispiel") << "kundenauftraege" << QStringList{"mandant", "auftragsnummer"}
                                  << "kndnftrg_idx_mndnt_aftrgsnmmr";
        // A capital vowel is not spared at the start: Umsatz loses its U and Artikel its A.
        QTest::newRow("grosser vokal") << "Umsatz" << QStringList{"Artikel"} << "mstz_idx_rtkl";
        QTest::newRow("kleine vokale") << "info" << QStringList{"id", "eins"} << "inf_idx_id_ens";
        // PostgreSQL cuts identifiers at 63 bytes by default, so the name is cut beforehand and
        // stays the same as the one stored. tbll_idx_ takes 9 characters, which leaves 54 of the
        // 80.
        QTest::newRow("63 zeichen") << "tabelle" << QStringList{QString(80, QLatin1Char('x'))}
                                    << QStringLiteral("tbll_idx_") + QString(54, QLatin1Char('x'));
    }

    void indexName()
    {
        QFETCH(QString, tabelle);
        QFETCH(QStringList, spalten);
        QFETCH(QString, name);
        QCOMPARE(DBDealerBase::getIndexName(tabelle, spalten), name);
        QVERIFY(name.size() <= 63);
    }

    void createIndexText_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QStringList>("spalten");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<QString>("bedingung");
        QTest::addColumn<bool>("patternOps");
        QTest::addColumn<QString>("sql");
        const QStringList drei{QStringLiteral("name"), QStringLiteral("text"), QStringLiteral("nummer")};
        // The operator class follows the column's type: varchar_pattern_ops for VARCHAR,
        // text_pattern_ops for CITEXT and none for INTEGER. It lets a LIKE with a fixed beginning
        // use the index whatever the collation.
        QTest::newRow("postgres muster") << int(DBPool::ThreadVerbindung) << drei << false << QString() << true
                                         << "CREATE INDEX ndx_idx_nm_txt_nmmr ON ndx (name varchar_pattern_ops,"
                                            "text text_pattern_ops,nummer)";
        // The condition is trimmed and gets a WHERE in front. With patternOps false the columns
        // stand bare.
        QTest::newRow("postgres teilindex") << int(DBPool::ThreadVerbindung) << drei << true << QStringLiteral(" geloescht='F' ")
                                            << false
                                            << "CREATE UNIQUE INDEX ndx_idx_nm_txt_nmmr ON ndx (name,text,nummer) "
                                               "WHERE geloescht='F'";
        // A condition that already begins with where, in lower case too, is taken as it is and
        // gets no second WHERE.
        QTest::newRow("postgres where") << int(DBPool::ThreadVerbindung) << QStringList{QStringLiteral("nummer")} << false
                                        << QStringLiteral("where nummer > 0") << true
                                        << "CREATE INDEX ndx_idx_nmmr ON ndx (nummer) where nummer > 0";
        // On SQLite neither the operator classes nor the condition appear in the text, although
        // both are passed in; UNIQUE stays.
        QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung) << drei << true << QStringLiteral("geloescht='F'") << true
                                << "CREATE UNIQUE INDEX ndx_idx_nm_txt_nmmr ON ndx (name,text,nummer)";
    }

    void createIndexText()
    {
        QFETCH(int, art);
        QFETCH(QStringList, spalten);
        QFETCH(bool, unique);
        QFETCH(QString, bedingung);
        QFETCH(bool, patternOps);
        QFETCH(QString, sql);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        const bool postgres = art == DBPool::ThreadVerbindung;
        // The table must exist before the index text is built. The generator is given column names
        // only, so the types that decide the operator class have to come from the live table.
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE ndx (name VARCHAR(20), text ") + (postgres ? "CITEXT" : "TEXT")
                            + QStringLiteral(", nummer INTEGER, geloescht CHAR(1))")));
        QCOMPARE(dealer.generateCreateIndexQuery(QStringLiteral("ndx"), spalten, unique, bedingung, patternOps), sql);
        QVERIFY(dealer.exec(sql));
        // Compares against the generated name, so an index stored under a shortened or altered
        // name would be noticed.
        QCOMPARE(indexNamen(dealer, QStringLiteral("ndx")), QStringList{DBDealerBase::getIndexName(QStringLiteral("ndx"), spalten)});
        QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("ndx"))));
    }

    // --- Catalogue tables ---------------------------------------------------

    void katalogTabellenAnlegen_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung);
        QTest::newRow("postgres") << int(DBPool::ThreadVerbindung);
    }

    // Every table of the catalogue is created with its indexes, and the live
    // schema reads back what the catalogue defines.
    void katalogTabellenAnlegen()
    {
        QFETCH(int, art);
        const bool postgres = art == DBPool::ThreadVerbindung;
        if (postgres)
            DB_POSTGRES_ERFORDERLICH();
        // A file of its own, because the list of tables is compared as a whole further down and a
        // table left by another test would break it.
        DBDealerBase dealer(art, datei(QStringLiteral("katalog.db")));
        QVERIFY(dealer.isOpen());
        const QList<int> ids = DBSchema::getTabellenIds();
        QCOMPARE(ids.size(), DBSchema::anzahlTabellen);

        // The message names the table, since the loop would otherwise not show which of them
        // failed.
        for (int id : ids)
            QVERIFY2(dealer.createTabelle(id), qPrintable(DBSchema::getTabellenName(id)));

        QStringList erwartet = DBSchema::getTabellenNamen(ids);
        // The comparison depends on order, and getTabellen returns its names in this
        // case-sensitive sorting.
        erwartet.sort(Qt::CaseSensitive);
        QCOMPARE(dealer.getTabellen(), erwartet);

        for (int id : ids) {
            const DBTabelle *tabelle = DBSchema::getTabelle(id);
            const QString name = tabelle->name;

            QStringList indexe;
            // The expected names come from the same getIndexName that createTabelle's indexes are
            // named by, so this checks that each index exists, not how its name is formed.
            for (const DBIndex &index : tabelle->indexe)
                indexe << DBDealerBase::getIndexName(name, index.getSpaltenNamen(false));
            indexe.sort();
            QCOMPARE(indexNamen(dealer, name), indexe);

            const QStringList schluessel = tabelle->primaerSchluessel.getSpaltenNamen(false);
            const DBPrimaerSchluessel gelesen = dealer.getPrimaerSchluessel(name);
            // Not sorted, unlike the index names: the order of the columns is part of a key.
            QCOMPARE(gelesen.spalten, schluessel);
            // A table without a key has no constraint name to compare. PostgreSQL derives the name
            // from the table, as in info_pkey, while for SQLite a fixed text is returned.
            if (!schluessel.isEmpty())
                QCOMPARE(gelesen.name, postgres ? name + QStringLiteral("_pkey") : QStringLiteral("PRIMARY KEY"));

            const QList<const DBSpalte *> katalog = DBSchema::getSpaltenOfTabelle(id);
            const QList<DBTabellenSpalte> live = dealer.getTabellenSpalten(name);
            QCOMPARE(live.size(), katalog.size());
            const QString serial = dealer.getSerialSpalte(name);
            for (int i = 0; i < katalog.size(); ++i) {
                const DBSpalte *soll = katalog.at(i);
                const DBTabellenSpalte &ist = live.at(i);
                const QString wo = name + QLatin1Char('.') + soll->name;
                QCOMPARE(ist.name, soll->name);
                if (!postgres) {
                    // On SQLite only two types are recognised again: INTEGER reads as 2, which
                    // covers types 1 and 2, and TEXT as 5, which covers 5 and 10, since flags are
                    // stored as TEXT. The rest read as 0, and length, nullability and default are
                    // not compared.
                    const int typ = (soll->typ == 1 || soll->typ == 2) ? 2 : (soll->typ == 5 || soll->typ == 10) ? 5 : 0;
                    QVERIFY2(ist.typ == typ, qPrintable(wo));
                    continue;
                }
                int typ = soll->typ;
                // A type 1 column reads back as 1 only if it is the table's serial column.
                // Otherwise, for instance within a key of several columns, the live schema shows a
                // plain integer.
                if (typ == 1 && serial != soll->name)
                    typ = 2;
                QVERIFY2(ist.typ == typ, qPrintable(wo + QStringLiteral(" typ ") + QString::number(ist.typ)));
                // Only CHAR and VARCHAR carry a length; for the others 0 is expected, whatever the
                // catalogue says.
                QVERIFY2(ist.laenge == ((typ == 6 || typ == 7) ? soll->laenge : 0), qPrintable(wo));
                QVERIFY2(ist.nullable == soll->nullable, qPrintable(wo));
                // Type 1 is left out because its live default comes from the sequence and not from
                // the catalogue.
                if (soll->vorgabe.isValid() && typ != 1)
                    QVERIFY2(ist.vorgabe.toString() == soll->vorgabe.toString(),
                             qPrintable(wo + QStringLiteral(": ") + ist.vorgabe.toString()));
            }
        }

        // An existing table is found and left alone; a dropped one is made anew.
        QVERIFY(dealer.checkTabelle(59));
        // Dropped by plain SQL behind the back of checkTabelle, which has to notice the gap in the
        // live schema and create the table again. 59 is the id of info.
        QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("info"))));
        QVERIFY(!dealer.getTabellen().contains(QStringLiteral("info")));
        QVERIFY(dealer.checkTabelle(59));
        QVERIFY(dealer.getTabellen().contains(QStringLiteral("info")));
        // The number of tables is the first id past the end, since ids start at 0.
        QVERIFY(!dealer.createTabelle(DBSchema::anzahlTabellen));
        QVERIFY(!dealer.createTabelle(-1));
        // Creating it twice fails in CREATE TABLE.
        LogMitschnitt log;
        // The log capture starts after the successful calls, so the error sought below can only
        // stem from this attempt.
        QVERIFY(!dealer.createTabelle(59));
        QVERIFY(log.enthaelt(QStringLiteral("SQL-Fehler: CREATE TABLE info")));

        // Leaves the database empty again, so later tests can create tables under their own names.
        for (int id : ids)
            QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(DBSchema::getTabellenName(id))));
    }

    // --- Live schema on PostgreSQL -------------------------------------------

    void liveSpaltenPostgres()
    {
        DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
        // One column for each recognised type, plus TEXT, NUMERIC and BOOLEAN, which have no code.
        // The defaults cover a function call, a cast literal and a nested cast, as the server
        // returns defaults as expressions.
        QVERIFY(dealer.exec(QStringLiteral(
            "CREATE TABLE live (id SERIAL PRIMARY KEY, v VARCHAR(255) DEFAULT 'abc', c CHAR(3) NOT NULL, "
            "ts TIMESTAMP(0) WITHOUT TIME ZONE DEFAULT now(), tm TIME WITHOUT TIME ZONE, t TEXT, n NUMERIC(10,2), b BOOLEAN, "
            "s SMALLINT DEFAULT ('0'::integer)::smallint, f tzbool DEFAULT 'F'::tzbool, d DATE, big BIGINT, "
            "dp DOUBLE PRECISION, ci CITEXT, i INTEGER DEFAULT 7)")));

        struct Soll
        {
            const char *name;
            int typ;
            int laenge;
            bool nullable;
            QVariant vorgabe;
        };
        // In the order of the CREATE TABLE above, since the comparison goes by position. Plain
        // TEXT is 0 here because type 5 is CITEXT on PostgreSQL. The nested cast around '0' is
        // reduced to 0, while now() stays as it is. The serial id shows no default, although a
        // sequence feeds it.
        const QList<Soll> soll{{"id", 1, 0, false, QVariant()},
                               {"v", 7, 255, true, QStringLiteral("abc")},
                               {"c", 6, 3, false, QVariant()},
                               {"ts", 9, 0, true, QStringLiteral("now()")},
                               {"tm", 11, 0, true, QVariant()},
                               {"t", 0, 0, true, QVariant()},
                               {"n", 0, 0, true, QVariant()},
                               {"b", 0, 0, true, QVariant()},
                               {"s", 3, 0, true, QStringLiteral("0")},
                               {"f", 10, 0, true, QStringLiteral("F")},
                               {"d", 8, 0, true, QStringLiteral("NULL")},
                               {"big", 4, 0, true, QVariant()},
                               {"dp", 12, 0, true, QVariant()},
                               {"ci", 5, 0, true, QVariant()},
                               {"i", 2, 0, true, QStringLiteral("7")}};
        const QList<DBTabellenSpalte> ist = dealer.getTabellenSpalten(QStringLiteral("live"));
        QCOMPARE(ist.size(), soll.size());
        for (int i = 0; i < soll.size(); ++i) {
            const QString wo = QString::fromLatin1(soll.at(i).name);
            QCOMPARE(ist.at(i).name, wo);
            QVERIFY2(ist.at(i).typ == soll.at(i).typ, qPrintable(wo));
            QVERIFY2(ist.at(i).laenge == soll.at(i).laenge, qPrintable(wo));
            QVERIFY2(ist.at(i).nullable == soll.at(i).nullable, qPrintable(wo));
            // Null is compared separately, because toString gives an empty text for a null value
            // as well as for an empty one.
            QVERIFY2(ist.at(i).vorgabe.isNull() == soll.at(i).vorgabe.isNull(), qPrintable(wo + ist.at(i).vorgabe.toString()));
            QVERIFY2(ist.at(i).vorgabe.toString() == soll.at(i).vorgabe.toString(), qPrintable(wo + ist.at(i).vorgabe.toString()));
        }
        // PostgreSQL names the sequence of a SERIAL column after table, column and seq.
        QCOMPARE(dealer.getSpaltenSequenz(QStringLiteral("live")), QStringLiteral("live_id_seq"));
        QCOMPARE(dealer.getSerialSpalte(QStringLiteral("live")), QStringLiteral("id"));
        QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("live"))));
    }

    void primaerSchluesselPostgres()
    {
        DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
        // The key is declared as b, a while the table has a first, so reading the key in table
        // order would show. The UNIQUE on c adds a second constraint that must not get mixed into
        // the key.
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE zwei (a SERIAL, b INTEGER, c INTEGER UNIQUE, PRIMARY KEY(b, a))")));
        const DBPrimaerSchluessel schluessel = dealer.getPrimaerSchluessel(QStringLiteral("zwei"));
        QCOMPARE(schluessel.name, QStringLiteral("zwei_pkey"));
        QCOMPARE(schluessel.spalten, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        // Although a is SERIAL, a key of two columns yields neither a serial column nor a
        // sequence.
        QCOMPARE(dealer.getSerialSpalte(QStringLiteral("zwei")), QString());
        QCOMPARE(dealer.getSpaltenSequenz(QStringLiteral("zwei")), QString());
        QVERIFY(dealer.getPrimaerSchluessel(QStringLiteral("gibtsnicht")).spalten.isEmpty());
        QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("zwei"))));
    }

    void liveSchemaSQLite()
    {
        DBDealerBase dealer(DBPool::SQLiteVerbindung, datei());
        // The id stands second on purpose of the check below: the key has to be found by its mark
        // and not by being the first column.
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE sl (x TEXT, id INTEGER PRIMARY KEY, b INTEGER, d DATE)")));
        const QList<DBTabellenSpalte> spalten = dealer.getTabellenSpalten(QStringLiteral("sl"));
        QCOMPARE(spalten.size(), 4);
        QCOMPARE(spalten.at(0).typ, 5);
        QCOMPARE(spalten.at(1).typ, 2);
        QCOMPARE(spalten.at(3).typ, 0);
        for (const DBTabellenSpalte &spalte : spalten) {
            // x is declared without NOT NULL and still reports false, so on SQLite this flag does
            // not tell whether a column accepts null.
            QVERIFY(!spalte.nullable);
            QVERIFY(spalte.vorgabe.isNull());
        }
        const DBPrimaerSchluessel schluessel = dealer.getPrimaerSchluessel(QStringLiteral("sl"));
        QCOMPARE(schluessel.name, QStringLiteral("PRIMARY KEY"));
        QCOMPARE(schluessel.spalten, QStringList{QStringLiteral("id")});
        // Even an INTEGER PRIMARY KEY, which SQLite numbers by itself, is not reported as serial,
        // and there is no sequence to name.
        QCOMPARE(dealer.getSerialSpalte(QStringLiteral("sl")), QString());
        QCOMPARE(dealer.getSpaltenSequenz(QStringLiteral("sl")), QString());
        QVERIFY(dealer.getPrimaerSchluessel(QStringLiteral("gibtsnicht")).name.isEmpty());
        QVERIFY(dealer.exec(DBDealerBase::generateDropTableQuery(QStringLiteral("sl"))));
    }

    void tabellennamenSindWerte_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung);
        QTest::newRow("postgres") << int(DBPool::ThreadVerbindung);
    }

    // A table name asked about reaches the server as a value, not as SQL.
    void tabellennamenSindWerte()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        LogMitschnitt log;
        // Pasted into a query between quotes, this name would end the literal at its apostrophe,
        // add a condition that holds for each row and comment out the rest. Passed as a value it
        // is merely the name of a table that does not exist.
        const QString name = QStringLiteral("x') OR 1=1; --");
        QVERIFY(dealer.getTabellenSpalten(name).isEmpty());
        QVERIFY(dealer.getPrimaerSchluessel(name).spalten.isEmpty());
        QVERIFY(dealer.getSpaltenSequenz(name).isEmpty());
        // The empty results above would also come from a query that failed, so only the log shows
        // that the statements really ran.
        QVERIFY2(!log.enthaelt(QStringLiteral("SQL-Fehler")), qPrintable(log.text()));
    }
};

// A console application object is enough here, as the database drivers need no window system.
QTEST_GUILESS_MAIN(TestDBTabellen)
#include "tst_dbtabellen.moc"
