// Frozen rows and columns of TzTable: overlay tables of the same class that
// keep the first rows or columns in view.

#include "widgets/views/tztable.h"

void TzTable::setFrozenRows(int)
{
    // Not built yet: no rows are frozen.
}

void TzTable::setFrozenColumns(int)
{
    // Not built yet: no columns are frozen.
}

void TzTable::updateFrozenGeometry()
{
}

void TzTable::slotUpdateFrozenRowsSectionWidth(int, int, int)
{
}

void TzTable::slotUpdateFrozenRowsSectionHeight(int, int, int)
{
}

void TzTable::slotUpdateFrozenColumnsSectionWidth(int, int, int)
{
}

void TzTable::slotUpdateFrozenColumnsSectionHeight(int, int, int)
{
}

void TzTable::slotFrozenRowsSectionMoved(int, int, int)
{
}

void TzTable::slotFrozenColumnsSectionMoved(int, int, int)
{
}

void TzTable::slotSelectionChanged()
{
}

void TzTable::slotFrozenColumnsSelectionChanged()
{
}

void TzTable::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
}
