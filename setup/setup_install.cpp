#include "setup/setup.h"

void Setup::install()
{
    // filled by the install/uninstall run work
}

void Setup::installKesvan(InstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::installPostgreSQL(InstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::rewriteAuthenticationFile(const QDir & /*databaseDir*/)
{
    // filled by the install/uninstall run work
}

void Setup::installPelmoraKordo(InstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::installPelmoraKordoApp(InstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::installKesvanApp(InstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::configureDatabase()
{
    // filled by the install/uninstall run work
}

bool Setup::startInstalledProgram(const InstallResult & /*result*/)
{
    // filled by the install/uninstall run work
    return false;
}
