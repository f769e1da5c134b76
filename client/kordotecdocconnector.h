#pragma once

#include "tecdoc/tecdocconnectorcache.h"

class DBTecDocCache;

// The ordering client's TecDoc connector: the histories of used assembly
// groups and data suppliers live in the client settings (groups
// "TecDocBaugruppen" and "TecDocEinspeiser", one int list per list kind,
// newest first, one entry per use), and answers of the service are kept in
// the process-wide answer file of the web-cache folder. Errors are never
// kept; the version query goes through the same path but is never stored.
class KordoTecDocConnector : public TecDocConnectorCache
{
    Q_OBJECT

public:
    KordoTecDocConnector(const TecDocZugangsdaten &zugangsdaten, TzSettings *settings, QObject *parent = nullptr);
    ~KordoTecDocConnector() override;

    // Records one use of the assembly group under the list kind; the history
    // keeps at most maxLaenge entries. Ids of 0 or less are ignored.
    void addZuletztBaugruppe(int key, int knotenId, int maxLaenge) override;
    // Records one use of the data supplier; the history's length is the
    // client's own (500 for a list kind below 1, else 30), whatever the
    // caller passes.
    void addZuletztEinspeiser(int key, int einspeiserId, int maxLaenge) override;

    QList<int> loadZuletztBaugruppen(int key) override;
    QList<int> loadZuletztEinspeiser(int key) override;

    // The version query runs through the answer cache, which never stores it.
    bool isVersionDirekt() override;

    // The answer table of the process on "tecdoccache.db", built on the first
    // call that can set its table up and kept until the process ends; null
    // while the table cannot be made (the next call tries again). For the
    // settings pages that show and clear the stored answers. GUI thread only.
    static DBTecDocCache *getCacheDB();
};
