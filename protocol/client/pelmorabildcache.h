#pragma once

#include "utils/tzimage.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>

// The pictures that came with the remarks of business documents, kept for the
// whole run by picture id. Documents received later may carry only the ids of
// their pictures; the document views complete them from here. Emptied only
// when the client settings are reset.
class PelmoraBildCache
{
public:
    // A picture id with its image; a null image carries only the id.
    using Bild = QPair<int, TzImage>;

    static PelmoraBildCache *instance();

    // Keeps every entry that has an image (a later one replaces an earlier one
    // of the same id); entries without an image are skipped.
    void store(const QList<Bild> &bilder);
    // The entries with the images of the cache filled in where they had none;
    // entries with an image and unknown ids come back as they were.
    QList<Bild> getBilder(const QList<Bild> &bilder) const;
    // Whether the cache holds every id of the list (true for an empty list).
    bool hasBilder(const QList<Bild> &bilder) const;
    void clear();

private:
    PelmoraBildCache() = default;

    mutable QMutex m_mutex;
    QMap<int, TzImage> m_bilder;
};
