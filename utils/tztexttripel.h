#pragma once

#include <QString>

// Three texts that belong together: a caption, a key and a description. The
// data-filter dialogs list the placeholders they offer with it.
struct TzTextTripel
{
    // Caption and key are stored simplified; an empty description takes the
    // caption as given.
    TzTextTripel(const QString &erster = QString(), const QString &zweiter = QString(),
                 const QString &dritter = QString());

    // Orders by the third text, code unit by code unit (case-sensitive and
    // the same on every machine): the order of placeholder lists.
    bool operator<(const TzTextTripel &other) const;

    QString first;
    QString second;
    QString third;
};
