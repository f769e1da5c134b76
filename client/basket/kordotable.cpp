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
    applyStretchSpalte();
}

void KordoTable::adjustColumnsToRows(const QList<int> &rows)
{
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        int breite = columnWidth(column);
        for (int row : rows) {
            if (row < 0 || row >= rowCount() || isRowHidden(row) || columnSpan(row, column) > 1)
                continue;
            breite = qMax(breite, sizeHintForIndex(model()->index(row, column)).width());
        }
        if (breite > columnWidth(column))
            setColumnWidth(column, breite);
    }
    applyStretchSpalte();
}

void KordoTable::applyStretchSpalte()
{
    if (m_stretchSpalte < 0 || m_stretchSpalte >= columnCount() || isColumnHidden(m_stretchSpalte))
        return;
    const int ueberhang = getColumnWidthSum() - viewport()->width();
    if (ueberhang <= 0)
        return;
    const int breite = columnWidth(m_stretchSpalte);
    // A column already below the minimum keeps its width rather than grow.
    setColumnWidth(m_stretchSpalte, qMin(breite, qMax(MinStretchBreite, breite - ueberhang)));
}
