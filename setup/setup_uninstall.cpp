#include "setup/setup.h"

void Setup::uninstall()
{
    // filled by the install/uninstall run work
}

void Setup::uninstallKesvan(UninstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::uninstallPostgreSQL(UninstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::uninstallPelmoraKordo(UninstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::uninstallKesvanApp(UninstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::uninstallPelmoraKordoApp(UninstallResult & /*result*/)
{
    // filled by the install/uninstall run work
}

void Setup::removeTemporaryCopy()
{
    // filled by the install/uninstall run work
}
