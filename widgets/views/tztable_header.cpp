// Header context menu and export of TzTable: the menu on the horizontal
// header, and the copy of rows to the clipboard or a CSV file.

#include "widgets/views/tztable.h"

#include <QMenu>

QMenu *TzTable::createHeaderMenu(int)
{
    // Not built yet: the header offers no menu.
    return nullptr;
}

bool TzTable::handleHeaderMenuAction(QAction *, int)
{
    return false;
}

void TzTable::exportAllRows(int)
{
    // Not built yet: nothing is exported.
}

void TzTable::exportSelectedRows(int)
{
}

void TzTable::exportRows(const QList<int> &, int)
{
}
