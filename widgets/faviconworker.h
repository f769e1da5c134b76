#pragma once

#include "utils/tzimage.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QUrl>

class QSemaphore;

// Loads the favicons of a combo box's items in a worker thread and hands each
// picture back by a queued signal. Subclasses decide where a favicon comes
// from (a store of their program, or the web site itself). However many combo
// boxes load at once, only five workers fetch at the same time, so that
// opening a page full of such combos does not flood the network.
class FaviconWorker : public QObject
{
    Q_OBJECT

public:
    // size: edge length of the wanted favicons in pixels.
    explicit FaviconWorker(int size, QObject *parent = nullptr);
    ~FaviconWorker() override;

    // True when the favicon can be had without a network request.
    virtual bool hasFavicon(const QUrl &url, int size) = 0;
    // The favicon at that size; a null image when there is none.
    virtual TzImage loadFavicon(const QUrl &url, int size) = 0;

    // Item enum -> address of the site whose favicon the item shows. Only to
    // be changed before the worker is handed to its thread.
    void setUrls(const QMap<int, QUrl> &urls);
    void setUrl(int itemEnum, const QUrl &url);
    QMap<int, QUrl> getUrls() const { return m_items; }
    QSet<int> getItemEnums() const;
    void removeItemEnums(const QSet<int> &itemEnums);
    int getSize() const { return m_size; }

    // Shared by every worker of the process; five permits, never destroyed.
    static QSemaphore *getSemaphore();

    // How often a worker waiting for a permit looks whether it should stop.
    static constexpr int permitPruefIntervallMs = 20;

signals:
    void imageReceived(int itemenum, TzImage image);

public slots:
    // Runs in the worker thread and ends it when done or interrupted.
    void slotStart();

private:
    void ladeFavicons();

    QMap<int, QUrl> m_items;
    int m_size;
};

// Asks each web site itself, through the library's favicon lookup (with the
// network disk cache allowed to answer); for programs without a favicon
// store of their own.
class FaviconWorkerWeb : public FaviconWorker
{
    Q_OBJECT

public:
    explicit FaviconWorkerWeb(int size, QObject *parent = nullptr);

    bool hasFavicon(const QUrl &url, int size) override;
    TzImage loadFavicon(const QUrl &url, int size) override;
};
