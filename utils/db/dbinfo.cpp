/*
 * Builds the condition that leaves out the key 'dbversion', naming the key column without its
 * table.
 */
#include "utils/db/dbinfo.h"

#include "utils/db/dbschema.h"

DBInfo::DBInfo(int verbindungsArt, const QString &datei) : DBKeyValue(verbindungsArt, datei) {}

DBInfo::~DBInfo() = default;

QStringList DBInfo::getAusschlussBedingungen() const
{
    return QStringList{DBSchema::getSpaltenName(getSchluesselSpalte(), false) + QStringLiteral("!='dbversion'")};
}
