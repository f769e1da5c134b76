// Search of TzTable: Ctrl+F / Ctrl+G through the search dialog and the
// full-text row filter.

#include "widgets/views/tztable.h"

void TzTable::setSucheStrgFEnabled(bool enabled)
{
    m_ctrlFSearchEnabled = enabled;
}

void TzTable::setSuchModus(int modus)
{
    m_searchNormalisation = modus;
}

void TzTable::slotSucheStrgF(bool)
{
    // Not built yet: Ctrl+F and Ctrl+G leave the table as it is.
}

void TzTable::slotVolltextSuche(QString suchmuster)
{
    filterRows(suchmuster, QSet<int>(), QSet<int>());
}

void TzTable::filterRows(const QString &, const QSet<int> &, const QSet<int> &)
{
    // Not built yet: every row keeps its shown or hidden state.
}
