#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where tests find their fixtures and the peers that scripts/test starts.
namespace TestEnv {

// Path of a file under tests/data.
QString dataFile(const QString &relativePath);

// Folder of the source tree and of the build tree.
QString sourceDir();
QString binaryDir();

// Connection data of the PostgreSQL server started by scripts/test, taken from
// KORDO_PG_HOST, KORDO_PG_PORT, KORDO_PG_USER and KORDO_PG_DATABASE. available()
// is false when the test runs without that server.
struct PostgresServer {
    QString host;
    int port = 0;
    QString user;
    QString database;
    bool available() const { return port > 0 && !host.isEmpty(); }
};
PostgresServer postgres();

// The start of an environment a test builds for a child from scratch: only
// what every program of the run must be handed, the sanitizers' settings
// (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS and their kin) as this run has
// them, and the mark by which runtest ends every process of the test with
// it (KORDO_TEST_LAUF_<x>). Without the sanitizers' settings a
// sanitizer-built child run by the sanitizer suite would report Qt's
// start-up allocations as leaks and end with another status than the test
// expects; without the mark a server it starts would outlive the test.
QProcessEnvironment kindUmgebung();

// While it lives, the programs have no temporary folder: a file lies under
// every name Tz::getTempDir may take, so that nothing can be written there.
class TempOrdnerSperre
{
public:
    TempOrdnerSperre();
    ~TempOrdnerSperre();
    TempOrdnerSperre(const TempOrdnerSperre &) = delete;
    TempOrdnerSperre &operator=(const TempOrdnerSperre &) = delete;
    // Every name is taken.
    bool isAktiv() const { return m_aktiv; }

private:
    QStringList m_dateien;
    bool m_aktiv = true;
};

} // namespace TestEnv
