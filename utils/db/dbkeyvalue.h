#pragma once

#include "utils/db/dbdealerbase.h"

#include <QStringList>

// The dealer of a table that stores text values under text keys. A subclass
// names the table and its key and value columns by catalogue id.
class DBKeyValue : public DBDealerBase
{
public:
    DBKeyValue(int verbindungsArt, const QString &datei);
    ~DBKeyValue() override;

    virtual int getTabellenId() const = 0;
    virtual int getSchluesselSpalte() const = 0;
    virtual int getWertSpalte() const = 0;
    // Conditions that exclude keys which are not ordinary entries of the table.
    virtual QStringList getAusschlussBedingungen() const;

    // Stores wert under an existing key; with sqlAusdruck the value is an SQL
    // expression (NOW()) instead of a text. A key that is not in the table
    // changes nothing and still counts as success.
    bool setValue(const QString &schluessel, const QString &wert, bool sqlAusdruck = false);
    // The condition that selects the key.
    QStringList getSchluesselBedingung(const QString &schluessel) const;
};
