#pragma once

#include "utils/db/dbkeyvalue.h"

// The key/value dealer of the catalogue table "info", in which the database
// keeps its version ("dbversion") and the change marks "last_change_" plus a
// table name.
class DBInfo : public DBKeyValue
{
public:
    enum : int { InfoTabelle = 59, SchluesselSpalte = 747, WertSpalte = 748 };

    DBInfo(int verbindungsArt, const QString &datei);
    ~DBInfo() override;

    int getTabellenId() const override { return InfoTabelle; }
    int getSchluesselSpalte() const override { return SchluesselSpalte; }
    int getWertSpalte() const override { return WertSpalte; }
    // The version entry is no ordinary entry.
    QStringList getAusschlussBedingungen() const override;
};
