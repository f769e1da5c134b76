#include "client/basket/kordotable.h"

KordoTable::KordoTable(QWidget *parent)
    : TzTable(parent)
{
    setWordWrap(true);
    setVerticalScrollMode(ScrollPerPixel);
}

KordoTable::~KordoTable() = default;

void KordoTable::setStretchSpalte(int spalte)
{
    m_stretchSpalte = spalte;
}

void KordoTable::adjustAllColumns(int mode, int exceptColumn)
{
    TzTable::adjustAllColumns(mode, exceptColumn);
    if (m_stretchSpalte < 0 || m_stretchSpalte >= columnCount() || isColumnHidden(m_stretchSpalte))
        return;
    const int ueberhang = getColumnWidthSum() - viewport()->width();
    if (ueberhang <= 0)
        return;
    const int breite = columnWidth(m_stretchSpalte);
    // A column already below the minimum keeps its width rather than grow.
    setColumnWidth(m_stretchSpalte, qMin(breite, qMax(MinStretchBreite, breite - ueberhang)));
}
