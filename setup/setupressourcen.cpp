/*
 * Registers the setup resources; Q_INIT_RESOURCE must be used outside any namespace.
 */
#include "setup/setupressourcen.h"

#include <QtGlobal>

void initSetupRessourcen()
{
    Q_INIT_RESOURCE(setup);
}
