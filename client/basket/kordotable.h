#pragma once

#include "widgets/views/tztable.h"

// The client's own table: the article table of the request tab and every
// table of document lines build on it. Long texts wrap, the rows scroll by
// pixel so that tall text rows stay readable, and one column may be named as
// the stretch column: when the fitted columns are wider than the visible
// area, that column gives up the excess (down to a readable minimum) so that
// the other columns stay in view without a horizontal scroll bar.
class KordoTable : public TzTable
{
    Q_OBJECT

public:
    // The stretch column is never narrowed below this width.
    static constexpr int MinStretchBreite = 100;

    explicit KordoTable(QWidget *parent = nullptr);
    ~KordoTable() override;

    // -1: no stretch column.
    void setStretchSpalte(int spalte);
    int getStretchSpalte() const { return m_stretchSpalte; }

    // Fits the columns as the table library does, then narrows the stretch
    // column by the excess over the visible width. A narrower table is left
    // as it is; the stretch column is never widened.
    void adjustAllColumns(int mode = 0, int exceptColumn = -1) override;
    // Widens the shown columns to the contents of these rows, never narrows
    // them, then lets the stretch column give way as above. A table that
    // grows by a row fits that row alone instead of measuring every row
    // again; cells that span several columns are left out.
    void adjustColumnsToRows(const QList<int> &rows);

private:
    void applyStretchSpalte();

    int m_stretchSpalte = -1;
};
