#pragma once

#include "widgets/faviconworker.h"

// The client's favicon worker: favicons come from the client settings'
// favicon store (memory, settings, then the web site).
class FaviconWorkerKordo : public FaviconWorker
{
    Q_OBJECT

public:
    explicit FaviconWorkerKordo(int size, QObject *parent = nullptr);

    bool hasFavicon(const QUrl &url, int size) override;
    TzImage loadFavicon(const QUrl &url, int size) override;
};
