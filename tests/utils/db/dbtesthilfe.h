#pragma once

// Shared set-up of the database layer's tests: the PostgreSQL server that
// scripts/test starts, SQLite files in the test's temporary folder, a capture
// of the log lines and the re-run of a test in a child process for the paths
// that end the process.

#include "tests/support/testenv.h"
#include "utils/db/dbdealerbase.h"
#include "utils/db/dbpool.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>


namespace DBTestHilfe {

// The data column "art" with one row per driver, so that every case runs on a
// SQLite file and on the test server alike.
inline void treiberSpalten()
{
    QTest::addColumn<int>("art");
    QTest::newRow("sqlite") << int(DBPool::SQLiteVerbindung);
    QTest::newRow("postgres") << int(DBPool::ThreadVerbindung);
}

// Test programs run side by side, so each one works in a database of its own
// on the test server, made like the server's test database (with the
// case-insensitive text type and the flag type "tzbool") and dropped at the end.
struct PostgresZustand
{
    bool bereit = false;
    QString datenbank;
    QString fehler;
};

inline PostgresZustand &postgresZustand()
{
    static PostgresZustand zustand;
    return zustand;
}

inline bool postgresPflicht()
{
    return qEnvironmentVariable("KORDO_REQUIRE_POSTGRES") == QLatin1String("1");
}

inline bool aufServerAusfuehren(const QString &datenbank, const QStringList &statements, QString *fehler)
{
    const TestEnv::PostgresServer server = TestEnv::postgres();
    const QString name = QStringLiteral("testeinrichtung");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setDatabaseName(datenbank);
        db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (!db.open()) {
            *fehler = db.lastError().text();
            ok = false;
        }
        for (const QString &sql : statements) {
            if (!ok)
                break;
            QSqlQuery abfrage(db);
            if (!abfrage.exec(sql)) {
                *fehler = sql + QStringLiteral(": ") + abfrage.lastError().text();
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Called once from initTestCase.
inline void postgresVorbereiten()
{
    PostgresZustand &zustand = postgresZustand();
    const TestEnv::PostgresServer server = TestEnv::postgres();
    if (!server.available()) {
        zustand.fehler = QStringLiteral("KORDO_PG_HOST/KORDO_PG_PORT name no server");
        return;
    }
    zustand.datenbank = QStringLiteral("%1_%2_%3")
                            .arg(server.database, QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower())
                            .arg(QCoreApplication::applicationPid());
    zustand.bereit = aufServerAusfuehren(server.database,
                                        {QStringLiteral("CREATE DATABASE ") + zustand.datenbank},
                                        &zustand.fehler)
                     && aufServerAusfuehren(zustand.datenbank,
                                            {QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"),
                                             QStringLiteral("CREATE DOMAIN tzbool AS character(1) "
                                                            "CHECK (VALUE IN ('T', 'F'))")},
                                            &zustand.fehler);
}

// Called once from cleanupTestCase.
inline void postgresAufraeumen()
{
    PostgresZustand &zustand = postgresZustand();
    if (!zustand.bereit)
        return;
    QString fehler;
    aufServerAusfuehren(TestEnv::postgres().database,
                        {QStringLiteral("DROP DATABASE IF EXISTS ") + zustand.datenbank + QStringLiteral(" WITH (FORCE)")},
                        &fehler);
    zustand.bereit = false;
}

// Points the pool at the test database.
inline bool postgresEinrichten()
{
    const PostgresZustand &zustand = postgresZustand();
    if (!zustand.bereit)
        return false;
    const TestEnv::PostgresServer server = TestEnv::postgres();
    DBPool::instance()->setVerbindungsDaten(zustand.datenbank, server.user, QString(), server.host, server.port);
    return true;
}

// Makes sure the server is reachable; a test without it fails when the server
// is required and is skipped otherwise.
#define DB_POSTGRES_ERFORDERLICH()                                                                               \
    do {                                                                                                         \
        if (!DBTestHilfe::postgresEinrichten()) {                                                                \
            if (DBTestHilfe::postgresPflicht())                                                                  \
                QFAIL(qPrintable(QStringLiteral("PostgreSQL required but not usable: ")                          \
                                 + DBTestHilfe::postgresZustand().fehler));                                      \
            QSKIP("no PostgreSQL server for this test run");                                                     \
        }                                                                                                        \
    } while (false)

// Collects what the log writes while it lives: the lines appended to the
// process's log file from its construction on.
class LogMitschnitt
{
public:
    LogMitschnitt()
    {
        Tz::initLog();
        m_pfad = TzLogFile::instance()->getDateiPfad();
        m_anfang = QFileInfo(m_pfad).size();
    }

    QString text() const
    {
        QFile datei(m_pfad);
        if (!datei.open(QIODevice::ReadOnly))
            return QString();
        datei.seek(qMin(m_anfang, datei.size()));
        return QString::fromUtf8(datei.readAll());
    }
    int anzahl(const QString &teil) const { return text().count(teil); }
    bool enthaelt(const QString &teil) const { return text().contains(teil); }

private:
    QString m_pfad;
    qint64 m_anfang = 0;
};

// Runs one test function of this program again in a child process with the
// variable KORDO_DBTEST_KIND set to kind, and returns the child's exit code.
inline int imKindProzess(const char *testFunktion, const QString &kind)
{
    QProcess prozess;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("KORDO_DBTEST_KIND"), kind);
    prozess.setProcessEnvironment(umgebung);
    prozess.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(testFunktion)});
    const qint64 pid = prozess.processId();
    const bool fertig = prozess.waitForFinished(120000);
    // A child that ended the process left its test database behind.
    const PostgresZustand &zustand = postgresZustand();
    if (zustand.bereit) {
        QString datenbank = zustand.datenbank;
        datenbank.replace(QRegularExpression(QStringLiteral("_[0-9]+$")), QLatin1Char('_') + QString::number(pid));
        QString fehler;
        aufServerAusfuehren(TestEnv::postgres().database,
                            {QStringLiteral("DROP DATABASE IF EXISTS ") + datenbank + QStringLiteral(" WITH (FORCE)")},
                            &fehler);
    }
    if (!fertig)
        return -1;
    return prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode() : -1;
}

inline QString kind()
{
    return qEnvironmentVariable("KORDO_DBTEST_KIND");
}

// Names of the Qt SQL connections of the pool that are still registered.
inline QStringList offeneVerbindungen(const QString &praefix)
{
    QStringList namen;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(praefix))
            namen.append(name);
    }
    return namen;
}

} // namespace DBTestHilfe
