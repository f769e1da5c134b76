#pragma once

#include "utils/onlinesystemdaten.h"
#include "widgets/combofavicons.h"

#include <QList>

class FaviconWorker;

// Picks the outside online ordering system through which a multiplexer
// supplier is reached: "Nicht verwenden" first, then the kinds the server
// allows, alphabetically, each with its logo or its web site's favicon.
class ComboOnlineSystem : public ComboFavicons
{
    Q_OBJECT

public:
    explicit ComboOnlineSystem(QWidget *parent = nullptr);

    // Rebuilds the rows and keeps the chosen kind when it is still listed.
    // Takes ownership of the worker, which fetches the missing favicons.
    void setOnlineSysteme(const QList<OnlineSystemDaten::Typ> &typen, FaviconWorker *worker);

    OnlineSystemDaten::Typ getTyp() const;
    // A kind that is not listed selects "Nicht verwenden"; emits nothing.
    void setTyp(OnlineSystemDaten::Typ typ);

    QString getCacheKeyPrefix() const override;

signals:
    void currentTypChanged(OnlineSystemDaten::Typ typ);

private slots:
    void slotCurrentChanged();
};
