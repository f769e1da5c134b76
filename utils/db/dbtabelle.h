#pragma once

#include "utils/db/dbindex.h"

#include <QList>
#include <QString>

// One table of the schema catalogue: its name, primary key, further indexes and
// the column that a database sequence numbers.
class DBTabelle
{
public:
    // Sets id and name and takes the key over as this table's primary key,
    // whatever table and kind the given record carried.
    void setDefinition(int id, const QString &name, const DBIndex &primaerSchluessel);

    int getId() const { return id; }
    DBIndex getPrimaerSchluessel() const { return primaerSchluessel; }
    QList<DBIndex> getIndexe() const { return indexe; }
    QString getName() const { return name; }
    int getSequenzSpalte() const { return sequenzSpalte; }

    int id = -1;
    DBIndex primaerSchluessel;
    QList<DBIndex> indexe;   // in the order of creation
    QString name;
    int sequenzSpalte = 0;   // 0: no column is numbered by a sequence
};
