#pragma once

#include "utils/db/dbdealerbase.h"

// A dealer without a table of its own, through which code that is not itself
// a dealer class runs administrative statements on a database (checking,
// dropping and recreating the table of a cache file, for instance).
class DBAdmin : public DBDealerBase
{
public:
    DBAdmin(int verbindungsArt, const QString &datei);
    ~DBAdmin() override;

    bool exec(const QString &sql);
};
