/*
 * Runs the SQL dealer against a real SQLite file and a PostgreSQL server, checking execution,
 * result reading, text escaping, column collecting, vacuuming and nested transactions. The
 * driver-dependent tests run once per data row: they fetch the connection kind, pass the
 * PostgreSQL rows through a requirement check, and only then build a dealer. Dealers opened on the
 * common file see the same tables, so a test drops what it created before the next row creates it
 * again. Failures are judged by the return value together with the captured log.
 */
#include "tests/utils/db/dbtesthilfe.h"

#include "utils/db/dbdealerbase.h"
#include "utils/db/dbpool.h"
#include "utils/db/dbtransaktion.h"
#include "utils/tzprogram.h"

#include <QtTest>

using DBTestHilfe::LogMitschnitt;

class TestDBDealerBase : public QObject
{
    Q_OBJECT

private:
    // Owns the directory and removes it, database file included, when the test object is
    // destroyed.
    QTemporaryDir m_ordner;

    QString datei() const { return m_ordner.filePath(QStringLiteral("dealer.db")); }


private slots:
    // Qt Test runs this once before the tests and skips them all if it fails, so an unusable
    // directory stops the run here.
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        DBTestHilfe::postgresVorbereiten();
    }

    void cleanupTestCase() { DBTestHilfe::postgresAufraeumen(); }

    // Qt Test pairs a test with the slot of the same name plus _data. The rows built there must
    // supply an int column called art, because the test fetches it by that name and type.
    void execFehlerWirdProtokolliert_data() { DBTestHilfe::treiberSpalten(); }
    void execFehlerWirdProtokolliert()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        QVERIFY(dealer.isOpen());
        // Capturing starts after the dealer is open, so the count below covers only the failing
        // statement.
        LogMitschnitt log;
        // The line break, the tab and the runs of spaces are deliberate: the log is expected to
        // show this as SELECT * FROM nirgends WHERE x = 1.
        QVERIFY(!dealer.exec(QStringLiteral("SELECT *\n  FROM   nirgends\tWHERE x = 1")));
        QCOMPARE(log.anzahl(QStringLiteral("SQL-Fehler")), 1);
        // The statement on one line, the server's reason (which may span lines) in brackets.
        const QRegularExpression zeile(QStringLiteral("SQL-Fehler: SELECT \\* FROM nirgends WHERE x = 1 \\[.*nirgends.*\\]"),
                                       QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(zeile.match(log.text()).hasMatch(), qPrintable(log.text()));
        // The dealer stays usable.
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT 5"), 0), 5);
    }

    void ergebnisseLesen_data() { DBTestHilfe::treiberSpalten(); }
    void ergebnisseLesen()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE zahlen (n INTEGER, t VARCHAR(10))")));
        QVERIFY(dealer.exec(QStringLiteral("INSERT INTO zahlen VALUES (3, 'drei'), (1, 'eins'), (2, 'zwei')")));
        // The rows went in as 3, 1, 2; ORDER BY makes the expected list independent of storage
        // order.
        QVERIFY(dealer.exec(QStringLiteral("SELECT n, t FROM zahlen ORDER BY n")));
        QStringList gelesen;
        // next() has to be called before the first value() too, since the result starts in front
        // of row one.
        while (dealer.next())
            gelesen << dealer.value(0).toString() + dealer.value(1).toString();
        QCOMPARE(gelesen, (QStringList{QStringLiteral("1eins"), QStringLiteral("2zwei"), QStringLiteral("3drei")}));

        QCOMPARE(dealer.execInt(QStringLiteral("SELECT MAX(n) FROM zahlen"), -1), 3);
        // No row matches n > 5, so execInt() hands back the caller's default, here -1.
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT n FROM zahlen WHERE n > 5"), -1), -1);
        LogMitschnitt log;
        // A failed query also yields the default, so the result alone does not separate an error
        // from an empty result. Only the log entry does.
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT n FROM fehlt"), -7), -7);
        QVERIFY(log.enthaelt(QStringLiteral("SQL-Fehler")));
        QVERIFY(dealer.exec(QStringLiteral("DROP TABLE zahlen")));
    }

    void mehrereStatementsInEinerTransaktion_data() { DBTestHilfe::treiberSpalten(); }
    void mehrereStatementsInEinerTransaktion()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE mehr (n INTEGER PRIMARY KEY, t VARCHAR(20))")));
        // A semicolon inside a text or a comment does not end the statement.
        QVERIFY(dealer.exec(QStringLiteral("INSERT INTO mehr VALUES (1, 'a;b'); -- erst; dann\n"
                                           "INSERT INTO mehr VALUES (2, 'c'';d');")));
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT COUNT(*) FROM mehr"), -1), 2);
        // The doubled apostrophe is SQL escaping: the stored text is c';d. Finding row 2 proves
        // the statement was not cut at the semicolon inside the quotes.
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT n FROM mehr WHERE t = 'c'';d'"), -1), 2);

        // The second statement fails: the first is undone and the failure reported.
        LogMitschnitt log;
        // DELETE removes row 1, then the INSERT violates the primary key with 2. The count of 2
        // further down shows that row 1 came back.
        QVERIFY(!dealer.exec(QStringLiteral("DELETE FROM mehr WHERE n = 1; INSERT INTO mehr VALUES (2, 'doppelt')")));
        QCOMPARE(log.anzahl(QStringLiteral("SQL-Fehler")), 1);
        // Only the failing statement is logged, not the whole string that was passed in.
        QVERIFY(log.enthaelt(QStringLiteral("SQL-Fehler: INSERT INTO mehr VALUES (2, 'doppelt') [")));
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT COUNT(*) FROM mehr"), -1), 2);
        // Depth 0 shows that exec() closed the transaction it used for the batch, even on the
        // failure path.
        QCOMPARE(dealer.getConnection()->getTransaktionsTiefe(), 0);
        QVERIFY(dealer.exec(QStringLiteral("DROP TABLE mehr")));
    }

    void textWirdFuerDenTreiberMaskiert_data() { DBTestHilfe::treiberSpalten(); }
    void textWirdFuerDenTreiberMaskiert()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        // The NUL character is appended as a QChar. Escaping is expected to drop it and double
        // both apostrophes; quoteText() additionally puts the enclosing quotes around the result.
        const QString text = QStringLiteral("O'Neil") + QChar(0) + QStringLiteral("'); DROP TABLE texte; --");
        QCOMPARE(dealer.escapeText(text), QStringLiteral("O''Neil''); DROP TABLE texte; --"));
        QCOMPARE(dealer.quoteText(QStringLiteral("a'b")), QStringLiteral("'a''b'"));

        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE texte (t VARCHAR(100))")));
        QVERIFY(dealer.exec(QStringLiteral("INSERT INTO texte VALUES (") + dealer.quoteText(text) + QLatin1Char(')')));
        QVERIFY(dealer.exec(QStringLiteral("SELECT t FROM texte")));
        QVERIFY(dealer.next());
        // The text comes back with single apostrophes and without the NUL. That the table can
        // still be read shows the embedded DROP was stored as data.
        QCOMPARE(dealer.value(0).toString(), QStringLiteral("O'Neil'); DROP TABLE texte; --"));
        QVERIFY(dealer.exec(QStringLiteral("DROP TABLE texte")));
    }

    void dealerOhneVerbindung()
    {
        LogMitschnitt log;
        // The folder fehlt is never created, and SQLite does not create missing directories, so
        // opening fails. The capture is set up first in order to catch messages from the
        // constructor as well.
        DBDealerBase dealer(DBPool::SQLiteVerbindung, m_ordner.filePath(QStringLiteral("fehlt/x.db")));
        QVERIFY(!dealer.isOpen());
        QCOMPARE(dealer.getDriver(), DBPool::DriverUnbekannt);
        QVERIFY(log.enthaelt(QStringLiteral("Unbekannter Datenbank-Treiber")));
        // With no known driver the text comes back unchanged, unlike in the connected case, where
        // the apostrophe is doubled.
        QCOMPARE(dealer.escapeText(QStringLiteral("a'b")), QStringLiteral("a'b"));
        QVERIFY(!dealer.vacuum(QStringLiteral("t"), true));
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT 1"), 9), 9);
        // execInt() returned its default and vacuum() returned false without any SQL error being
        // logged.
        QVERIFY(!log.enthaelt(QStringLiteral("SQL-Fehler")));
    }

    void zeilenSammler()
    {
        DBDealerBase dealer(DBPool::SQLiteVerbindung, datei());
        DBDealerBase::DBValuePairs werte(&dealer);
        // Number 747 becomes column id and 748 becomes value. The trailing 3 limits the length, so
        // abcdef is kept as 'abc', with the quotes not counted.
        werte.addWert(747, QStringLiteral("abcdef"), 3);
        werte.addWert(QStringLiteral("menge"), 42);
        werte.addWert(QStringLiteral("name"), QStringLiteral("d'Arc"));
        // An SQL expression is stored verbatim; quoting it would turn the function call into plain
        // text.
        werte.addSqlWert(748, QStringLiteral("NOW()"));
        // A repeated column name is appended, not replaced, so both 42 and 43 stay in the lists,
        // in insertion order.
        werte.addWert(QStringLiteral("menge"), 43);

        QCOMPARE(werte.getSpaltenNamen(), (QStringList{QStringLiteral("id"), QStringLiteral("menge"), QStringLiteral("name"),
                                                      QStringLiteral("value"), QStringLiteral("menge")}));
        QCOMPARE(werte.getWerte(), (QStringList{QStringLiteral("'abc'"), QStringLiteral("42"), QStringLiteral("'d''Arc'"),
                                               QStringLiteral("NOW()"), QStringLiteral("43")}));
        QCOMPARE(werte.getWert(0), QStringLiteral("'abc'"));
        // Five entries give valid indexes 0 to 4. An index past the end or below zero yields an
        // empty string.
        QCOMPARE(werte.getWert(5), QStringLiteral(""));
        QCOMPARE(werte.getWert(-1), QStringLiteral(""));
        // No entry was added under number 0, yet this holds while the collector is filled and no
        // longer after clear().
        QVERIFY(werte.contains(0));
        QVERIFY(werte.contains(747));
        QVERIFY(werte.contains(748));
        QVERIFY(!werte.contains(746));
        // An empty list counts as contained, and names are compared case-sensitively, so ID does
        // not match id.
        QVERIFY(werte.containsSpalten(QStringList()));
        QVERIFY(werte.containsSpalten({QStringLiteral("id"), QStringLiteral("menge")}));
        QVERIFY(!werte.containsSpalten({QStringLiteral("ID")}));
        werte.clear();
        QVERIFY(werte.getEintraege().isEmpty());
        QVERIFY(!werte.contains(0));

        // Without a dealer the collector still doubles apostrophes and drops the NUL.
        DBDealerBase::DBValuePairs ohneDealer(nullptr);
        ohneDealer.addWert(QStringLiteral("t"), QStringLiteral("a'b") + QChar(0));
        QCOMPARE(ohneDealer.getWert(0), QStringLiteral("'a''b'"));
    }

    void vacuum_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("voll");
        QTest::addColumn<QString>("statement");
        // The full flag is set here too, but the expected statement has no FULL, which SQLite's
        // VACUUM does not know.
        QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung) << true << QStringLiteral("VACUUM nichtda");
        QTest::newRow("postgres voll") << int(DBPool::ThreadVerbindung) << true << QStringLiteral("VACUUM FULL nichtda");
        QTest::newRow("postgres") << int(DBPool::ThreadVerbindung) << false << QStringLiteral("VACUUM nichtda");
    }

    void vacuum()
    {
        QFETCH(int, art);
        QFETCH(bool, voll);
        QFETCH(QString, statement);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        // SQLite vacuums a schema, PostgreSQL a table.
        const QString vorhanden = art == DBPool::SQLiteVerbindung ? QStringLiteral("main") : QStringLiteral("da");
        if (art == DBPool::ThreadVerbindung)
            QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE da (x INTEGER)")));
        // Both databases refuse VACUUM inside a transaction, so no DBTransaktion may be open on
        // this connection here.
        QVERIFY(dealer.vacuum(vorhanden, voll));
        LogMitschnitt log;
        // The missing name forces an error, and the logged error reveals which statement vacuum()
        // built.
        QVERIFY(!dealer.vacuum(QStringLiteral("nichtda"), voll));
        QVERIFY2(log.enthaelt(QStringLiteral("SQL-Fehler: ") + statement + QStringLiteral(" [")), qPrintable(log.text()));
        if (art == DBPool::ThreadVerbindung)
            QVERIFY(dealer.exec(QStringLiteral("DROP TABLE da")));
    }

    void verschachtelteTransaktionen_data() { DBTestHilfe::treiberSpalten(); }
    void verschachtelteTransaktionen()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase schreiber(art, datei());
        QVERIFY(schreiber.exec(QStringLiteral("CREATE TABLE tx (n INTEGER)")));
        Tz::setTzOfficeForTesting(true);
        {
            LogMitschnitt log;
            {
                // The guard ends its transaction when it leaves scope, so the braces in this test
                // decide when commit and rollback happen.
                DBTransaktion aussen(schreiber.getConnection(), QStringLiteral("aussen"));
                QVERIFY(schreiber.exec(QStringLiteral("INSERT INTO tx VALUES (1)")));
                {
                    // A second dealer of the same thread shares the connection
                    // and with it the transaction.
                    DBDealerBase zweiter(art, datei());
                    DBTransaktion innen(zweiter.getConnection(), QStringLiteral("innen"));
                    QCOMPARE(zweiter.getConnection()->getTransaktionsTiefe(), 2);
                    QVERIFY(zweiter.exec(QStringLiteral("INSERT INTO tx VALUES (2)")));
                    // The inner rollback only lowers the depth from 2 to 1, but it condemns the
                    // whole transaction: the outer commit then fails and the rows 1 and 2 are both
                    // gone.
                    innen.setRollback();
                }
                QCOMPARE(schreiber.getConnection()->getTransaktionsTiefe(), 1);
            }
            QCOMPARE(schreiber.getConnection()->getTransaktionsTiefe(), 0);
            QVERIFY2(log.enthaelt(QStringLiteral("##### COMMIT DB-TRANSACTION FEHLGESCHLAGEN: aussen, Transaktionsstack: 0")),
                     qPrintable(log.text()));
        }
        Tz::setTzOfficeForTesting(false);
        QCOMPARE(schreiber.execInt(QStringLiteral("SELECT COUNT(*) FROM tx"), -1), 0);

        {
            // The earlier failure must not stick to the connection: this new transaction commits,
            // leaving row 3 as the only one.
            DBTransaktion ok(schreiber.getConnection(), QStringLiteral("ok"));
            QVERIFY(schreiber.exec(QStringLiteral("INSERT INTO tx VALUES (3)")));
        }
        QCOMPARE(schreiber.execInt(QStringLiteral("SELECT COUNT(*) FROM tx"), -1), 1);
        QVERIFY(schreiber.exec(QStringLiteral("DROP TABLE tx")));
    }

    void ohneTransaktionGeschiehtNichts_data() { DBTestHilfe::treiberSpalten(); }
    void ohneTransaktionGeschiehtNichts()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei());
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE ty (n INTEGER)")));
        {
            // With true as third argument the guard opens nothing, so the depth stays 0. The later
            // setRollback() has no effect and the inserted row remains.
            DBTransaktion keine(dealer.getConnection(), QStringLiteral("keine"), true);
            QCOMPARE(dealer.getConnection()->getTransaktionsTiefe(), 0);
            QVERIFY(dealer.exec(QStringLiteral("INSERT INTO ty VALUES (1)")));
            keine.setRollback();
        }
        QCOMPARE(dealer.getConnection()->getTransaktionsTiefe(), 0);
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT COUNT(*) FROM ty"), -1), 1);
        QVERIFY(dealer.exec(QStringLiteral("DROP TABLE ty")));
    }
};

// Supplies a main() with QCoreApplication, so no display is needed. The include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDBDealerBase)
#include "tst_dbdealerbase.moc"
