#pragma once

#include "utils/tzimage.h"
#include "widgets/tzcombobox.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>

class FaviconWorker;
class QThread;

// A TzComboBox whose items show the favicon of a web site in front of their
// text. Subclasses fill it and hand it a FaviconWorker with the sites of
// their items; the pictures arrive from the worker's thread one by one and
// are kept for the life of the combo, so that rebuilding the items shows the
// known ones at once and never asks for them again.
class ComboFavicons : public TzComboBox
{
    Q_OBJECT

public:
    explicit ComboFavicons(QWidget *parent = nullptr);
    // Stops the combo's worker threads and waits for them: no worker outlives
    // the combo or reports to it after it is gone.
    ~ComboFavicons() override;

    // Prefix of every pixmap cache key of this combo's rows.
    virtual QString getCacheKeyPrefix() const = 0;

    static int getFaviconSize() { return 16; }
    QString getCacheKey(int itemEnum) const;

    // Takes ownership of the worker. Rows without a pixmap get their known
    // favicon or a transparent placeholder; the worker runs in a thread of
    // its own for whatever is neither loaded nor asked for yet.
    void startFaviconWorker(FaviconWorker *worker);

    // A favicon that arrived earlier; null when none did.
    TzImage getFavicon(int itemEnum) const { return m_pictures.value(itemEnum); }
    bool hasFavicon(int itemEnum) const { return m_pictures.contains(itemEnum); }
    // Worker threads started by this combo whose end has not been reported.
    int getThreadCount() const;

private slots:
    void slotImageReceived(int itemenum, TzImage image);
    void slotRemoveThread();

private:
    // Guarded: the thread controller deletes finished threads by itself.
    QList<QPointer<QThread>> m_threads;
    QSet<int> m_requested;
    QMap<int, TzImage> m_pictures;
};
