/*
 * Hands finished SQL from outside callers to the base class's protected machinery.
 */
#include "utils/db/dbadmin.h"

DBAdmin::DBAdmin(int verbindungsArt, const QString &datei) : DBDealerBase(verbindungsArt, datei, 60) {}

DBAdmin::~DBAdmin() = default;

bool DBAdmin::exec(const QString &sql)
{
    return DBDealerBase::exec(sql);
}
