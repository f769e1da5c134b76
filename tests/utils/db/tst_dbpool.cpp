/*
 * Checks how the connection pool shares, counts, keeps and closes database connections. Dealers
 * take a connection when they are built and give it back when they are destroyed; SQLite
 * connections are shared per thread and file, PostgreSQL ones per thread, and the temporary one
 * exists once. The pool is a single instance that outlives each slot, so init() gives it a clock
 * the tests move by hand, and cleanup() empties it again. Worker threads show that a connection
 * stays with its thread. Cases in which the pool ends the process run in a child process, and the
 * parent compares the exit code.
 */
#include "tests/utils/db/dbtesthilfe.h"

#include "utils/db/dbdealerbase.h"
#include "utils/db/dbpool.h"
#include "utils/threadcontroller.h"
#include "utils/tzthread.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

using DBTestHilfe::LogMitschnitt;

class TestDBPool : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_ordner;
    // Atomic because the pool reads it through the lambda set in init(), and the pool is also used
    // from worker threads. The tests only ever move it forward.
    std::atomic<qint64> m_jetzt{1000000};

    QString datei(const QString &name) const { return m_ordner.filePath(name); }

    static DBPool *pool() { return DBPool::instance(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ordner.isValid());
        DBTestHilfe::postgresVorbereiten();
    }

    void init()
    {
        // The lambda holds this, so cleanup() has to take it out of the pool, which lives longer
        // than the test object.
        pool()->setUhr([this] { return m_jetzt.load(); });
    }

    void cleanup()
    {
        // Nothing a test left behind may reach the next one.
        m_jetzt += 100;
        // The clock moves first, because a sweep sooner than 20 seconds after the previous one
        // does nothing. The test clock is removed afterwards, since the sweep still measures idle
        // time with it.
        pool()->removeIdleConnections(0);
        pool()->setUhr(nullptr);
    }

    void cleanupTestCase() { DBTestHilfe::postgresAufraeumen(); }

    // --- SQLite --------------------------------------------------------

    void sqliteDealerTeilenIhreDatei()
    {
        {
            DBDealerBase erster(DBPool::SQLiteVerbindung, datei(QStringLiteral("a.db")));
            QVERIFY(erster.isOpen());
            QVERIFY(erster.exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
            {
                DBDealerBase zweiter(DBPool::SQLiteVerbindung, datei(QStringLiteral("a.db")));
                // The same file in the same thread gives the same connection object, and its
                // counter holds the number of dealers using it, here 2.
                QCOMPARE(zweiter.getConnection().data(), erster.getConnection().data());
                QCOMPARE(erster.getConnection()->getDealerAnzahl(), 2);
                QVERIFY(zweiter.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
            }
            // The second dealer's end must not close the connection the first still uses.
            QCOMPARE(erster.getConnection()->getDealerAnzahl(), 1);
            QCOMPARE(erster.execInt(QStringLiteral("SELECT COUNT(*) FROM t"), -1), 1);
        }
        // With the last dealer gone the file is closed at once; a thread connection would stay in
        // the pool as idle.
        QVERIFY(DBTestHilfe::offeneVerbindungen(QStringLiteral("sqlite")).isEmpty());
    }

    void sqliteZweiteDateiLaesstDieErsteOffen()
    {
        {
            DBDealerBase erster(DBPool::SQLiteVerbindung, datei(QStringLiteral("b.db")));
            QVERIFY(erster.exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
            {
                DBDealerBase anderer(DBPool::SQLiteVerbindung, datei(QStringLiteral("c.db")));
                QVERIFY(anderer.isOpen());
                // Two files in one thread mean two connections open side by side, not one that
                // switches between them.
                QVERIFY(anderer.getConnection().data() != erster.getConnection().data());
                QVERIFY(anderer.exec(QStringLiteral("CREATE TABLE u (y INTEGER)")));
                // The older dealer keeps working on its own file meanwhile.
                QVERIFY(erster.exec(QStringLiteral("INSERT INTO t VALUES (7)")));
            }
            QVERIFY(erster.isOpen());
            QCOMPARE(erster.execInt(QStringLiteral("SELECT x FROM t"), -1), 7);
            // Table u went to c.db, so listing just t shows that the older dealer never moved to
            // the other file.
            QCOMPARE(erster.getTabellen(), QStringList{QStringLiteral("t")});
        }
        QVERIFY(DBTestHilfe::offeneVerbindungen(QStringLiteral("sqlite")).isEmpty());
    }

    void sqliteSchliessenWartetAufDieBenutzer()
    {
        DBDealerBase dealer(DBPool::SQLiteVerbindung, datei(QStringLiteral("d.db")));
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
        // Code that replaces a file closes the connection first; a dealer that
        // is still at work keeps it.
        QVERIFY(pool()->getConnectionSQLite(DBPool::Zurueckgeben, QString()).isNull());
        // The return request came back null, yet the dealer's connection is still open and takes
        // the insert below.
        QVERIFY(dealer.isOpen());
        QVERIFY(dealer.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    }

    void sqliteZurueckgebenMitDateiName()
    {
        const QString name = datei(QStringLiteral("f.db"));
        // Taking a connection by hand counts just like a dealer, so each Holen needs its own
        // Zurueckgeben: the counter goes to 2, the first return leaves the file open, the second
        // closes it.
        DBPool::Verbindung erste = pool()->getConnectionSQLite(DBPool::Holen, name);
        DBPool::Verbindung zweite = pool()->getConnectionSQLite(DBPool::Holen, name);
        QCOMPARE(erste.data(), zweite.data());
        QCOMPARE(erste->getDealerAnzahl(), 2);
        pool()->getConnectionSQLite(DBPool::Zurueckgeben, name);
        QVERIFY(erste->getDatenbank().isOpen());
        pool()->getConnectionSQLite(DBPool::Zurueckgeben, name);
        // The handle still points to the connection object after the close, but the database
        // inside it is no longer valid.
        QVERIFY(!erste->getDatenbank().isValid());
        QVERIFY(DBTestHilfe::offeneVerbindungen(QStringLiteral("sqlite")).isEmpty());
    }

    void sqliteJederThreadHatSeineVerbindung()
    {
        DBDealerBase hier(DBPool::SQLiteVerbindung, datei(QStringLiteral("e.db")));
        QVERIFY(hier.exec(QStringLiteral("CREATE TABLE t (x INTEGER)")));
        QString nameDort;
        bool okDort = false;
        QThread *thread = QThread::create([&] {
            // Built inside the lambda so that the dealer also ends there: Qt allows a QSqlDatabase
            // to be used only in the thread that created it.
            DBDealerBase dort(DBPool::SQLiteVerbindung, datei(QStringLiteral("e.db")));
            okDort = dort.exec(QStringLiteral("INSERT INTO t VALUES (3)"));
            nameDort = dort.getConnection()->getDatenbank().connectionName();
        });
        thread->start();
        // The lambda writes okDort and nameDort by reference, so they may be read only once the
        // thread has ended.
        QVERIFY(thread->wait(60000));
        delete thread;
        QVERIFY(okDort);
        QVERIFY(nameDort != hier.getConnection()->getDatenbank().connectionName());
        // The other thread's connection was removed together with its dealer, while the row it
        // wrote is visible here through the shared file.
        QVERIFY(!QSqlDatabase::contains(nameDort));
        QCOMPARE(hier.execInt(QStringLiteral("SELECT x FROM t"), -1), 3);
    }

    void sqliteDateiNichtZuOeffnen()
    {
        // Set up before the dealer, because the connection message is logged while the dealer is
        // being constructed.
        LogMitschnitt log;
        DBDealerBase dealer(DBPool::SQLiteVerbindung, datei(QStringLiteral("fehlt/x.db")));
        QVERIFY(!dealer.isOpen());
        QVERIFY(!dealer.exec(QStringLiteral("SELECT 1")));
        QVERIFY(!dealer.next());
        QVERIFY(!dealer.value(0).isValid());
        QVERIFY(log.enthaelt(QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden: ")));
        // A dealer without a connection refuses the statement quietly: the log holds the failed
        // connection but no SQL error for the SELECT.
        QVERIFY(!log.enthaelt(QStringLiteral("SQL-Fehler")));
    }

    // --- Nested transactions --------------------------------------------

    void transaktionenZaehlen_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung);
        QTest::newRow("postgres") << int(DBPool::ThreadVerbindung);
    }

    void transaktionenZaehlen()
    {
        QFETCH(int, art);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei(QStringLiteral("transaktion.db")));
        QVERIFY(dealer.exec(QStringLiteral("CREATE TABLE tz (x INTEGER)")));
        DBPool::Verbindung verbindung = dealer.getConnection();

        // Only the outermost begin and end reach the database; the calls in between move the
        // depth. Here it goes 1, 2, then 1 after the inner rollback, and 0 after the commit.
        QVERIFY(verbindung->beginTransaction());
        QVERIFY(verbindung->beginTransaction());
        QCOMPARE(verbindung->getTransaktionsTiefe(), 2);
        QVERIFY(dealer.exec(QStringLiteral("INSERT INTO tz VALUES (1)")));
        // The inner rollback only counts ...
        QVERIFY(verbindung->rollbackTransaction());
        QCOMPARE(verbindung->getTransaktionsTiefe(), 1);
        QCOMPARE(verbindung->getRollbackAnforderungen(), 1);
        // ... and turns the outer commit into a rollback.
        QVERIFY(!verbindung->commitTransaction());
        QCOMPARE(verbindung->getTransaktionsTiefe(), 0);
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT COUNT(*) FROM tz"), -1), 0);

        // A second round shows that the earlier rollback request was cleared with the outer end.
        // Had it been kept, this commit would fail too and the count would be 0 instead of 1.
        QVERIFY(verbindung->beginTransaction());
        QVERIFY(dealer.exec(QStringLiteral("INSERT INTO tz VALUES (2)")));
        QVERIFY(verbindung->commitTransaction());
        QCOMPARE(dealer.execInt(QStringLiteral("SELECT COUNT(*) FROM tz"), -1), 1);

        // An end without a begin neither succeeds nor spoils the next begin.
        QVERIFY(!verbindung->commitTransaction());
        QVERIFY(!verbindung->rollbackTransaction());
        // The depth stays at 0 instead of falling to -1, so a later begin would again count as the
        // outermost.
        QCOMPARE(verbindung->getTransaktionsTiefe(), 0);
        QVERIFY(dealer.exec(QStringLiteral("DROP TABLE tz")));
    }

    void transaktionBeginnFehlgeschlagen()
    {
        LogMitschnitt log;
        // Built directly, outside the pool and without an opened database, so the begin has
        // nothing it could start a transaction on.
        DBPool::DBConnection verbindung(DBPool::ThreadVerbindung, QThread::currentThread());
        QVERIFY(!verbindung.beginTransaction());
        // A failed begin still counts, which keeps begin and end calls paired for callers that
        // always send the matching end.
        QCOMPARE(verbindung.getTransaktionsTiefe(), 1);
        // The matching commit is the outermost one: it tries the real commit,
        // which fails, and rolls back.
        QVERIFY(!verbindung.commitTransaction());
        QCOMPARE(verbindung.getTransaktionsTiefe(), 0);
        QVERIFY(log.enthaelt(QStringLiteral("Datenbank-Rollback ist fehlgeschlagen.")));
    }

    // --- Server version --------------------------------------------------

    void serverVersion_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("frage");
        QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung) << QStringLiteral("SELECT sqlite_version()");
        // split_part keeps the text before the first space, so a setting such as "14.5 (extra)"
        // becomes "14.5".
        QTest::newRow("postgres") << int(DBPool::ThreadVerbindung)
                                  << QStringLiteral("SELECT split_part(current_setting('server_version'), ' ', 1)");
    }

    void serverVersion()
    {
        QFETCH(int, art);
        QFETCH(QString, frage);
        if (art == DBPool::ThreadVerbindung)
            DB_POSTGRES_ERFORDERLICH();
        DBDealerBase dealer(art, datei(QStringLiteral("version.db")));
        QVERIFY(dealer.exec(frage));
        QVERIFY(dealer.next());
        const QString erwartet = dealer.value(0).toString();
        const QString version = dealer.getConnection()->getServerVersion();
        // At least one dot is required: "3.40" matches, a bare "16" does not.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]+(\\.[0-9]+)+$")).match(version).hasMatch());
        // The connection may report fewer parts than the server does: "3.40" is accepted for
        // "3.40.1", but "3.41" is not.
        QVERIFY2(erwartet.startsWith(version), qPrintable(erwartet + QStringLiteral(" / ") + version));
        // Asked once, then cached.
        dealer.getConnection()->setServerVersion(QStringLiteral("9.4"));
        // The value set by hand comes back unchanged, so the getter did not ask the server again.
        QCOMPARE(dealer.getConnection()->getServerVersion(), QStringLiteral("9.4"));
    }

    // --- Thread connections ----------------------------------------------

    void threadVerbindungGeteiltUndImLeerlaufGeschlossen()
    {
        DB_POSTGRES_ERFORDERLICH();
        QString name;
        {
            DBDealerBase a(DBPool::ThreadVerbindung, QString());
            DBDealerBase b(DBPool::ThreadVerbindung, QString());
            QVERIFY(a.isOpen());
            QCOMPARE(a.getConnection().data(), b.getConnection().data());
            QCOMPARE(a.getConnection()->getDealerAnzahl(), 2);
            // Two dealers but one entry: the pool counts connections, not their users.
            QCOMPARE(pool()->getNumConnections(), 1);
            name = a.getConnection()->getDatenbank().connectionName();
            QVERIFY(name.startsWith(QStringLiteral("postgresql-")));
            // The name ends with the thread's name. The tests below rely on this to tell which
            // thread opened a connection.
            QVERIFY(name.endsWith(QStringLiteral("-main")));
        }
        // Idle, but kept for the thread's next dealer.
        QCOMPARE(pool()->getNumConnections(), 1);
        QVERIFY(QSqlDatabase::contains(name));

        // No cleanup sooner than 20 seconds after the previous one ...
        m_jetzt += 15;
        // Now 15 seconds after the sweep in the last cleanup(). The connection has been idle
        // longer than 10 seconds, so it is the 20 second gap between sweeps that keeps it.
        pool()->removeIdleConnections(1);
        QCOMPARE(pool()->getNumConnections(), 1);
        // ... and then only of connections idle for more than 10 seconds.
        m_jetzt += 10;
        // At 25 seconds both limits are passed, the 20 between sweeps and the 10 of idle time, and
        // the connection goes.
        pool()->removeIdleConnections(1);
        QCOMPARE(pool()->getNumConnections(), 0);
        QVERIFY(!QSqlDatabase::contains(name));
    }

    void leerlaufVerbindungEinesAnderenThreadsSchliesstDieserSelbst()
    {
        DB_POSTGRES_ERFORDERLICH();
        QThread arbeiter;
        // Named before the start, because the name becomes part of the connection name checked
        // below.
        arbeiter.setObjectName(QStringLiteral("Arbeiter"));
        QObject kontext;
        // An object living in the worker makes invokeMethod() run the lambda there, in the
        // worker's event loop.
        kontext.moveToThread(&arbeiter);
        arbeiter.start();

        QString name;
        bool ok = false;
        // The blocking call returns after the lambda has finished, so ok and name can be read
        // right away. It would deadlock if kontext lived in the calling thread.
        QMetaObject::invokeMethod(
            &kontext,
            [&] {
                DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
                ok = dealer.exec(QStringLiteral("SELECT 1"));
                name = dealer.getConnection()->getDatenbank().connectionName();
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(ok);
        QVERIFY(name.endsWith(QStringLiteral("-Arbeiter")));
        QCOMPARE(pool()->getNumConnections(), 1);

        // The cleanup runs here, the connection belongs to the worker: it
        // leaves the pool at once and is closed in the worker's own thread.
        m_jetzt += 30;
        pool()->removeIdleConnections(1);
        QCOMPARE(pool()->getNumConnections(), 0);
        // The closing is handed to the worker and happens a little later, hence the retry. The
        // worker's event loop has to keep running until then, so quit() comes after this check.
        QTRY_VERIFY(!QSqlDatabase::contains(name));

        arbeiter.quit();
        // A QThread must not be destroyed while it is still running, and arbeiter is a local
        // object.
        QVERIFY(arbeiter.wait(60000));
    }

    void threadEndeGibtVerbindungFrei()
    {
        DB_POSTGRES_ERFORDERLICH();
        QString name;
        bool ok = false;
        QThread *thread = QThread::create([&] {
            DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
            ok = dealer.exec(QStringLiteral("SELECT 1"));
            name = dealer.getConnection()->getDatenbank().connectionName();
        });
        thread->setObjectName(QStringLiteral("Kurz"));
        thread->start();
        QVERIFY(thread->wait(60000));
        QVERIFY(ok);
        // No sweep ran and the clock did not move: the end of the thread alone released the idle
        // connection.
        QCOMPARE(pool()->getNumConnections(), 0);
        QVERIFY(!QSqlDatabase::contains(name));
        // The report of the thread controller finds nothing left to do.
        pool()->slotThreadFinished(thread);
        // Deleted after the pool has been given the pointer, so that the report still refers to an
        // existing thread.
        delete thread;
        QCOMPARE(pool()->getNumConnections(), 0);
    }

    void threadDesControllersGibtVerbindungFrei()
    {
        DB_POSTGRES_ERFORDERLICH();
        TzThread *thread = ThreadController::createThread(ThreadController::PelmoraWorker);
        QVERIFY(thread);
        QObject arbeiter;
        arbeiter.moveToThread(thread);
        // Connected before the start, so the end of the thread cannot be reported unseen.
        QSignalSpy gemeldet(ThreadController::instance(), &ThreadController::threadFinished);
        thread->start();

        QString name;
        QMetaObject::invokeMethod(
            &arbeiter,
            [&] {
                DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
                dealer.exec(QStringLiteral("SELECT 1"));
                name = dealer.getConnection()->getDatenbank().connectionName();
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(name.endsWith(QStringLiteral("-ThreadPelmoraWorker")));
        QCOMPARE(pool()->getNumConnections(), 1);

        arbeiter.moveToThread(QThread::currentThread());
        thread->quit();
        // The retry keeps this thread's event loop turning until the controller's signal arrives;
        // by then the pool must have let go of the connection.
        QTRY_COMPARE(gemeldet.count(), 1);
        QCOMPARE(pool()->getNumConnections(), 0);
        QVERIFY(!QSqlDatabase::contains(name));
    }

    void gemeldetesThreadEndeWartetAufDenDealer()
    {
        DB_POSTGRES_ERFORDERLICH();
        QString name;
        {
            LogMitschnitt log;
            DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
            name = dealer.getConnection()->getDatenbank().connectionName();
            // Reports the end of the current thread while its dealer is still alive. The pool
            // drops its entry at once, but the connection itself may not be closed under the
            // dealer.
            pool()->slotThreadFinished(QThread::currentThread());
            QCOMPARE(pool()->getNumConnections(), 0);
            // The dealer keeps its connection until it is destroyed.
            QVERIFY(dealer.exec(QStringLiteral("SELECT 1")));
            QVERIFY(QSqlDatabase::contains(name));
            QVERIFY(!log.enthaelt(QStringLiteral("negativen Dealer-Counter")));
        }
        // The pool no longer knew this connection, so it was closed when the dealer ended instead
        // of being kept as idle.
        QVERIFY(!QSqlDatabase::contains(name));
        QCOMPARE(pool()->getNumConnections(), 0);
    }

    void negativerZaehlerWirdGemeldet()
    {
        DB_POSTGRES_ERFORDERLICH();
        LogMitschnitt log;
        // Takes and returns by hand, without a dealer, so that the counter can be driven below
        // zero: 1, 0, -1, and back to 0.
        DBPool::Verbindung verbindung = pool()->getConnectionFromThread(DBPool::Holen, 60);
        QCOMPARE(verbindung->getDealerAnzahl(), 1);
        pool()->getConnectionFromThread(DBPool::Zurueckgeben, 60);
        QVERIFY(!log.enthaelt(QStringLiteral("negativen Dealer-Counter")));
        pool()->getConnectionFromThread(DBPool::Zurueckgeben, 60);
        // The surplus return is counted and logged rather than ignored; the connection is still
        // there and can be taken again.
        QCOMPARE(verbindung->getDealerAnzahl(), -1);
        QVERIFY(log.enthaelt(QStringLiteral(" hat negativen Dealer-Counter: -1")));
        // Evens out the surplus return, so the connection is not left behind with a negative
        // counter.
        pool()->getConnectionFromThread(DBPool::Holen, 60);
        QCOMPARE(verbindung->getDealerAnzahl(), 0);
    }

    void ohneHostKeineVerbindung()
    {
        DB_POSTGRES_ERFORDERLICH();
        pool()->setVerbindungsDaten(DBTestHilfe::postgresZustand().datenbank, QStringLiteral("x"), QString(), QString());
        LogMitschnitt log;
        {
            DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
            QVERIFY(!dealer.isOpen());
            QVERIFY(!dealer.exec(QStringLiteral("SELECT 1")));
            // Checked while the dealer still exists: a connection that could not be opened takes
            // no place in the pool.
            QCOMPARE(pool()->getNumConnections(), 0);
        }
        // The pattern wants the line to end right after the colon and space, so the message
        // carries no error text.
        QVERIFY(log.text().contains(QRegularExpression(
            QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden: (\\r?\\n|$)"))));
        QVERIFY(DBTestHilfe::offeneVerbindungen(QStringLiteral("postgresql")).isEmpty());
    }

    void zuVieleVerbindungen_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("warnung");
        // The two sides of the limit: 30 connections pass without a warning, one more sets it off.
        QTest::newRow("30") << 30 << false;
        QTest::newRow("31") << 31 << true;
    }

    void zuVieleVerbindungen()
    {
        QFETCH(int, threads);
        QFETCH(bool, warnung);
        DB_POSTGRES_ERFORDERLICH();
        LogMitschnitt log;
        // bereit tells this thread that a worker has built its dealer, weiter keeps the workers
        // waiting. Together they hold the connections open at the same moment; otherwise early
        // workers could finish before the last one starts.
        QSemaphore bereit;
        QSemaphore weiter;
        std::atomic<int> offen{0};
        QList<QThread *> liste;
        for (int i = 0; i < threads; ++i) {
            liste.append(QThread::create([&] {
                DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
                if (dealer.isOpen())
                    ++offen;
                // Released even when opening failed, or the acquire below would wait forever; the
                // failure shows in offen instead.
                bereit.release();
                weiter.acquire();
            }));
            liste.last()->start();
        }
        // Returns once every worker has reported, so offen and the pool's count are final when
        // they are compared.
        bereit.acquire(threads);
        QCOMPARE(offen.load(), threads);
        QCOMPARE(pool()->getNumConnections(), threads);
        QCOMPARE(pool()->hasTooManyConnections(), warnung);
        QCOMPARE(log.enthaelt(QStringLiteral("ACHTUNG: ")), warnung);
        if (warnung)
            QVERIFY(log.enthaelt(QStringLiteral("ACHTUNG: 31 DB-Connections")));
        // Has to come before the wait() calls, since each worker is blocked until it gets its
        // permit.
        weiter.release(threads);
        for (QThread *thread : qAsConst(liste)) {
            QVERIFY(thread->wait(60000));
            delete thread;
        }
        // The connections went with their threads, as in threadEndeGibtVerbindungFrei(), without
        // any sweep.
        QCOMPARE(pool()->getNumConnections(), 0);
    }

    // --- Temporary connection --------------------------------------------

    void tempVerbindung()
    {
        DB_POSTGRES_ERFORDERLICH();
        {
            DBDealerBase dealer(DBPool::TempVerbindung, DBTestHilfe::postgresZustand().datenbank);
            QVERIFY(dealer.isOpen());
            // The name is fixed, with no thread in it, so there can be just one such connection in
            // the process.
            QCOMPARE(dealer.getConnection()->getDatenbank().connectionName(), QStringLiteral("sql_tmp"));
            QCOMPARE(dealer.execInt(QStringLiteral("SELECT 41 + 1"), 0), 42);
        }
        // Removed as soon as its dealer ends; the temporary connection is not kept idle for later
        // use.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("sql_tmp")));
    }

    void tempVerbindungNachFehlschlagWiederFrei()
    {
        DB_POSTGRES_ERFORDERLICH();
        {
            LogMitschnitt log;
            DBDealerBase dealer(DBPool::TempVerbindung, QStringLiteral("gibtesnicht"));
            QVERIFY(!dealer.isOpen());
            QVERIFY(log.enthaelt(QStringLiteral("Die Verbindung zur temporären Datenbank konnte nicht hergestellt werden: ")));
        }
        // The failed dealer gave its reservation back, so this is no second request.
        DBDealerBase dealer(DBPool::TempVerbindung, DBTestHilfe::postgresZustand().datenbank);
        // Had the failed dealer kept the reservation, this request would have ended the process,
        // as the next test shows.
        QVERIFY(dealer.isOpen());
    }

    void zweiteTempVerbindungBeendetDenProzess()
    {
        DB_POSTGRES_ERFORDERLICH();
        // The slot plays two parts. In the child process kind() is "temp" and the second dealer
        // should end it; QFAIL is reached only if the process survives that.
        if (DBTestHilfe::kind() == QLatin1String("temp")) {
            DBDealerBase erster(DBPool::TempVerbindung, DBTestHilfe::postgresZustand().datenbank);
            DBDealerBase zweiter(DBPool::TempVerbindung, DBTestHilfe::postgresZustand().datenbank);
            QFAIL("the second temporary connection was handed out");
        }
        // The parent starts this same slot in a child and expects exit code 9, which differs from
        // the 7 of a refused reset.
        QCOMPARE(DBTestHilfe::imKindProzess("zweiteTempVerbindungBeendetDenProzess", QStringLiteral("temp")), 9);
    }

    // --- Reset -------------------------------------------------------------

    void resetMitLeerlaufVerbindungen()
    {
        DB_POSTGRES_ERFORDERLICH();
        QString name;
        {
            DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
            name = dealer.getConnection()->getDatenbank().connectionName();
        }
        QCOMPARE(pool()->getNumConnections(), 1);
        // A reset closes idle connections immediately, with no regard to the limits that
        // removeIdleConnections() keeps. It also clears the database name.
        pool()->reset();
        QCOMPARE(pool()->getNumConnections(), 0);
        QVERIFY(!QSqlDatabase::contains(name));
        QVERIFY(pool()->getDatenbankName().isEmpty());
    }

    void resetMitBeschaeftigterVerbindungBeendetDenProzess()
    {
        DB_POSTGRES_ERFORDERLICH();
        // Same pattern as for the second temporary connection: the child holds a dealer and calls
        // reset(), the parent checks the exit code.
        if (DBTestHilfe::kind() == QLatin1String("reset")) {
            DBDealerBase dealer(DBPool::ThreadVerbindung, QString());
            QVERIFY(dealer.isOpen());
            pool()->reset();
            QFAIL("reset went on with a connection in use");
        }
        QCOMPARE(DBTestHilfe::imKindProzess("resetMitBeschaeftigterVerbindungBeendetDenProzess", QStringLiteral("reset")), 7);
    }

    void resetMitOffenerSQLiteDateiBeendetDenProzess()
    {
        // Needs no PostgreSQL, because one open SQLite file is enough to make reset() end the
        // process, with the same code 7 as a busy thread connection.
        if (DBTestHilfe::kind() == QLatin1String("sqlite")) {
            DBDealerBase dealer(DBPool::SQLiteVerbindung, datei(QStringLiteral("reset.db")));
            QVERIFY(dealer.isOpen());
            pool()->reset();
            QFAIL("reset went on with an open SQLite file");
        }
        QCOMPARE(DBTestHilfe::imKindProzess("resetMitOffenerSQLiteDateiBeendetDenProzess", QStringLiteral("sqlite")), 7);
    }
};

QTEST_GUILESS_MAIN(TestDBPool)
#include "tst_dbpool.moc"
