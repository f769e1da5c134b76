#pragma once

#include "client/basket/kordoverkaufsposition.h"
#include "widgets/dlglagerinfo.h"

#include <QList>
#include <QString>

// The stock and delivery information of one basket position: the library's
// stock dialog, fed from the position's article. In multiplexer mode it offers
// only the suppliers that a delivery charge of the wholesaler links, marks
// the one the line is ordered from, and keeps the user's supplier choices in
// the client settings.
class DlgKordoLagerInfo : public DlgLagerInfo
{
    Q_OBJECT

public:
    // With nurMitLieferanten the stock block is filled only when a supplier
    // is left to choose from. A hint that the figures could not be fetched
    // anew (veraltet) comes above the article's delivery lines.
    DlgKordoLagerInfo(const KordoVerkaufsPositionsWrapper &position, bool nurMitLieferanten,
                      QWidget *parent = nullptr, const QString &veraltet = QString());
    ~DlgKordoLagerInfo() override;

    // Whether the stock record leaves a supplier to order from: those that
    // no delivery charge of the wholesaler links are taken out of it first.
    static bool behalteBestellbareLieferanten(LagerInfo &lager);

protected:
    // Moves the chosen supplier to the front of the recently chosen ones.
    void rememberLieferant(int lieferantId) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillArtikel(const KordoVerkaufsPositionsWrapper &position, bool nurMitLieferanten,
                     const QString &veraltet);
};
