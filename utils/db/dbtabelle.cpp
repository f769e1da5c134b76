/*
 * Stamps the table's id and the primary key kind onto the key after copying it, because the copy
 * would overwrite them.
 */
#include "utils/db/dbtabelle.h"

void DBTabelle::setDefinition(int id, const QString &name, const DBIndex &primaerSchluessel)
{
    this->id = id;
    this->name = name;
    this->primaerSchluessel = primaerSchluessel;
    this->primaerSchluessel.tabellenId = id;
    this->primaerSchluessel.art = DBIndex::PrimaerSchluessel;
}
