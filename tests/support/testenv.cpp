#include "tests/support/testenv.h"

#include <QDir>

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
    server.port = qEnvironmentVariableIntValue("KORDO_PG_PORT");
    server.user = qEnvironmentVariable("KORDO_PG_USER");
    server.database = qEnvironmentVariable("KORDO_PG_DATABASE");
    return server;
}

} // namespace TestEnv
