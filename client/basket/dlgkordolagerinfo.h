#pragma once

#include "client/basket/kordoverkaufsposition.h"
#include "widgets/dlglagerinfo.h"

#include <QList>

// The stock and delivery information of one basket position: the library's
// stock dialog, fed from the position's article. In multiplexer mode it offers
// only the suppliers that a delivery charge of the wholesaler links, and it
// keeps the user's supplier choices in the client settings, so that the
// supplier chosen last is preselected the next time the choice is open.
class DlgKordoLagerInfo : public DlgLagerInfo
{
    Q_OBJECT

public:
    // With nurMitLieferanten the stock block is filled only when a supplier
    // is left to choose from.
    DlgKordoLagerInfo(const KordoVerkaufsPositionsWrapper &position, bool nurMitLieferanten,
                      QWidget *parent = nullptr);
    ~DlgKordoLagerInfo() override;

protected:
    // The recently chosen suppliers, newest first.
    QList<int> getLieferantenReihenfolge() override;
    void rememberLieferant(int lieferantId) override;

private:
    void fillArtikel(const KordoVerkaufsPositionsWrapper &position, bool nurMitLieferanten);
};
