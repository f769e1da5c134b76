/*
 * Gives tests their paths, the server's connection data, a minimal environment for child processes
 * and a block on temporary folders. The paths are fixed at build time, while the connection data
 * and the child's environment are read from the running process at each call.
 */
#include "tests/support/testenv.h"

#include "utils/tzprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace TestEnv {

QString dataFile(const QString &relativePath)
{
    return QDir(QStringLiteral(KORDO_TESTDATA_DIR)).filePath(relativePath);
}

QString sourceDir()
{
    return QStringLiteral(KORDO_SOURCE_DIR);
}

QString binaryDir()
{
    return QStringLiteral(KORDO_BINARY_DIR);
}

PostgresServer postgres()
{
    PostgresServer server;
    server.host = qEnvironmentVariable("KORDO_PG_HOST");
    // An unset or non-numeric port gives 0, which makes available() false.
    server.port = qEnvironmentVariableIntValue("KORDO_PG_PORT");
    server.user = qEnvironmentVariable("KORDO_PG_USER");
    server.database = qEnvironmentVariable("KORDO_PG_DATABASE");
    return server;
}

QProcessEnvironment kindUmgebung()
{
    // ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS, TSAN_OPTIONS, MSAN_OPTIONS
    // and where they find their symbolizer.
    // And the mark of the test's run (runtest): a child that outlives the
    // test ends with it all the same.
    static const QRegularExpression weiter(
        QStringLiteral("^([A-Z]*SAN_(OPTIONS|SYMBOLIZER_PATH)|KORDO_TEST_LAUF_[A-Za-z0-9]+)$"));
    const QProcessEnvironment lauf = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment kind;
    for (const QString &name : lauf.keys()) {
        if (weiter.match(name).hasMatch())
            kind.insert(name, lauf.value(name));
    }
    return kind;
}

TempOrdnerSperre::TempOrdnerSperre()
{
    for (const QString &name : Tz::getTempDirKandidaten()) {
        // A folder under the name is deleted with its contents, and opening the file empties one
        // that exists. A name that cannot be taken clears m_aktiv, but the loop goes on; the
        // destructor removes just the files noted in m_dateien.
        if (QFileInfo(name).isDir() && !QDir(name).removeRecursively())
            m_aktiv = false;
        QFile datei(name);
        if (!datei.open(QIODevice::WriteOnly)) {
            m_aktiv = false;
            continue;
        }
        m_dateien << name;
    }
}

TempOrdnerSperre::~TempOrdnerSperre()
{
    for (const QString &datei : qAsConst(m_dateien))
        QFile::remove(datei);
}

} // namespace TestEnv
