/*
 * Joins a cell model, an item delegate and two headers into one table widget, with typed cells,
 * buttons and check boxes, sorting, an overlay text and frozen overlays that share the model of
 * the table they cover. Row and column work is handed to the model, while this class keeps the
 * current cell, the selection and the spans in step with it. A change of the current cell stores
 * its value and makes it the target cell, and restoreEditValue() later puts that value back. A
 * sort asked for by the view travels through the model's wantSort signal to slotSort(). Mouse
 * presses on buttons and check boxes are only remembered, and the release acts on them.
 */
#include "widgets/views/tztable.h"
#include "widgets/views/tzkontextmenue.h"

#include "utils/tzfarben.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tzheaderview.h"
#include "widgets/views/tztableitemdelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>

namespace {

// The row under the mouse last reported by any table; one value for all
// tables, as only one table can be under the mouse at a time.
int s_mouseOverRow = -1;

// Smallest pixel size of the overlay text; below it a text is rather cut
// than made unreadable.
constexpr int OverlayMinPixelSize = 8;

} // namespace

TzTable::TzTable(QWidget *parent)
    : QTableView(parent)
{
    // Both headers have to be in place before setTableModel() below, which already works on
    // horizontalHeader() to hide the sort indicator.
    auto *horizontal = new TzHeaderView(Qt::Horizontal, this);
    auto *vertical = new TzHeaderView(Qt::Vertical, this);
    setHorizontalHeader(horizontal);
    setVerticalHeader(vertical);
    horizontal->setFont(font());
    vertical->setFont(font());

    vertical->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    vertical->setMinimumSectionSize(15);
    vertical->setStyleSheet(Tz::getStyleSheet(QStringLiteral("QHeaderView::section"),
                                              {{QStringLiteral("padding-left"), QStringLiteral("3px")},
                                               {QStringLiteral("padding-right"), QStringLiteral("0px")},
                                               {QStringLiteral("padding-bottom"), QStringLiteral("0px")},
                                               {QStringLiteral("padding-top"), QStringLiteral("0px")},
                                               {QStringLiteral("margin"), QStringLiteral("0px")}}));

    // On a dark palette the default grid would vanish in the background.
    if (palette().color(QPalette::Base).lightness() < 50) {
        setStyleSheet(Tz::getStyleSheet(QStringLiteral("QTableView"),
                                        {{QStringLiteral("gridline-color"), QColor(Qt::lightGray).name()}}));
    }

    setWordWrap(false);
    // Sets m_model and m_delegate and makes the model's connections. rowCount(), columnCount() and
    // many other methods use m_model without a check, so nothing above this line may call them.
    setTableModel(new TzTableModel(this));
    setHorizontalScrollMode(ScrollPerPixel);
    // A font 21 pixels high gives 2 + int(25.2) = 27; one of 14 pixels gives 2 + int(16.8) = 18
    // and is raised to 20.
    setDefaultRowHeight(qMax(20, 2 + int(1.2 * QFontMetrics(font()).height())));
    // Only under this policy does the header emit customContextMenuRequested, which the header
    // menu starts from.
    horizontal->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(horizontal, &QHeaderView::sectionClicked, this, &TzTable::slotHorizontalHeaderClicked);
    connect(horizontal, &QWidget::customContextMenuRequested, this, &TzTable::slotContextMenuHeaderRequested);
    connect(horizontal, &TzHeaderView::mouseReleased, this, &TzTable::slotHorizontalHeaderMouseReleased);
    // The table listens to its own signal: slotContextMenuHeaderRequested() turns the point into a
    // section and emits it, so outside listeners and the table's own menu get the same section
    // number.
    connect(this, &TzTable::contextMenuHeaderRequested, this, &TzTable::slotHeaderContextMenu);
    connect(this, &QAbstractItemView::doubleClicked, this, &TzTable::slotDoubleClicked);
    connect(this, &QAbstractItemView::clicked, this, &TzTable::slotClicked);
}

TzTable::~TzTable()
{
    // Each member is set to null before its object is deleted, so neither points to a deleted
    // object while the rest is taken down.
    TzTableItemDelegate *delegate = m_delegate;
    m_delegate = nullptr;
    // An overlay only borrows the model of the table it belongs to.
    if (!m_isFrozenRowsTable && !m_isFrozenColumnsTable) {
        TzTableModel *model = m_model;
        m_model = nullptr;
        delete model;
    }
    // Runs for overlays too: setTableModel() makes a delegate of its own for each table, even
    // where the model is borrowed.
    delete delegate;
}

// The table takes over the model: it deletes it when another one replaces it or when the table
// itself goes. An overlay does neither. Null is ignored and the old model stays.
void TzTable::setTableModel(TzTableModel *model)
{
    if (!model)
        return;
    TzTableModel *previous = m_model;
    QItemSelectionModel *previousSelection = selectionModel();

    // Sort requests of the view come back as wantSort and are carried out by
    // slotSort, which brackets them with the table's signals.
    model->setExternalSort(true);
    QTableView::setModel(model);
    // setModel leaves the old selection model behind.
    if (previousSelection && previousSelection != selectionModel() && previousSelection->parent() == this)
        previousSelection->deleteLater();
    // Comes after the view has switched to the new model. Setting the model already in use deletes
    // nothing, as previous and model are then the same.
    if (previous && previous != model && !m_isFrozenRowsTable && !m_isFrozenColumnsTable)
        delete previous;

    // The overlays borrowed the model just replaced. Their pointers stay empty until their own
    // setTableModel(), called further down, gives them the new one.
    if (m_frozenRowsTable)
        m_frozenRowsTable->m_model = nullptr;
    if (m_frozenColumnsTable)
        m_frozenColumnsTable->m_model = nullptr;
    m_model = model;

    // Unique connections keep a model that is set twice from delivering each signal twice.
    connect(model, &TzTableModel::contentChanged, this, &TzTable::slotContentChanged, Qt::UniqueConnection);
    connect(model, &TzTableModel::itemChecked, this, &TzTable::itemChecked, Qt::UniqueConnection);
    connect(model, &TzTableModel::wantSort, this, qOverload<int, Qt::SortOrder>(&TzTable::slotSort),
            Qt::UniqueConnection);

    // The new delegate is installed before the old one is deleted, as a view does not own its
    // delegate and would otherwise be left holding a deleted one.
    TzTableItemDelegate *previousDelegate = m_delegate;
    m_delegate = new TzTableItemDelegate(this);
    setItemDelegate(m_delegate);
    delete previousDelegate;

    if (m_frozenRowsTable)
        m_frozenRowsTable->setTableModel(model);
    if (m_frozenColumnsTable)
        m_frozenColumnsTable->setTableModel(model);

    // Whatever was sorted or hidden before, a newly set model starts without a sort arrow and with
    // every column shown.
    setSortIndicatorHidden();
    for (int column = 0; column < model->columnCount(); ++column)
        setColumnHidden(column, false);
}

// ---------------------------------------------------------------- rows

void TzTable::setRowCount(int rows)
{
    // New rows are not in the sorted order the arrow would claim. addRow() comes through here and
    // so hides it as well; insertRows() leaves it alone.
    setSortIndicatorHidden();
    m_model->setRowCount(rows);
}

int TzTable::addRow()
{
    // With 5 rows the count becomes 6 and the new row's number, 5, is returned.
    setRowCount(rowCount() + 1);
    return rowCount() - 1;
}

void TzTable::removeRow(int row)
{
    // Read before the removal, which renumbers the current cell. If the current row itself goes,
    // the row that takes its place becomes current, or the last one: removing row 4 of 5 leads to
    // min(4, 3) = 3.
    const int oldRow = currentRow();
    const int oldColumn = currentColumn();
    m_model->removeRows(row, 1);
    if (oldRow == row && rowCount() > 0)
        setCurrentCell(qMin(oldRow, rowCount() - 1), oldColumn);
    syncCurrentCell();
}

void TzTable::removeRows(QList<int> rows)
{
    // Each row once and only rows of the table, so that no row is removed
    // that the caller did not list.
    std::sort(rows.begin(), rows.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first. In a table of
    // 5 rows the list 3, 1, 3, -1, 9 ends up as 1, 3, and the loop below relies on that ascending
    // order.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int row) { return row < 0 || row >= rowCount(); }),
               rows.end());
    if (rows.isEmpty())
        return;
    // Emptying the table takes one step instead of one per row, and through setRowCount() it also
    // hides the sort indicator.
    if (rows.size() == rowCount()) {
        setRowCount(0);
        return;
    }

    const int firstRow = currentRow();
    const int firstColumn = currentColumn();
    bool firstRowRemoved = false;
    // From the bottom up, so that the numbers still to come stay valid: of the rows 1 and 3, row 3
    // goes first and row 1 is still the row the caller meant. For the same reason row can be
    // compared with firstRow, a number from before the first removal.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        const int oldRow = currentRow();
        const int oldColumn = currentColumn();
        m_model->removeRows(row, 1);
        if (row == firstRow)
            firstRowRemoved = true;
        if (oldRow == row && rowCount() > 0)
            setCurrentCell(qMin(row, rowCount() - 1), oldColumn);
    }
    // Puts the current cell back at its old row number, as the steps above may have carried it
    // upwards. With 5 rows, row 1 current and rows 0 and 1 removed, the loop ends on row 0 and
    // this sets min(1, 2) = 1.
    if (firstRowRemoved && rowCount() > 0)
        setCurrentCell(qMin(firstRow, rowCount() - 1), firstColumn);
    syncCurrentCell();
}

void TzTable::insertRows(int row, int count)
{
    m_model->insertRows(row, count);
}

void TzTable::swapRows(int rowA, int rowB)
{
    // Column spans belong to the row's look (a multi-line text over several
    // columns), so they travel with the record.
    auto spansOf = [this](int row) {
        // Holds the first column and width of each span in the row. The walk jumps over covered
        // columns: with 5 columns and a span of 3 from column 1 it visits 0, 1 and 4 and notes (1,
        // 3). The qMax keeps it advancing by at least one column.
        QList<QPair<int, int>> spans;
        for (int column = 0; column < columnCount();) {
            const int span = columnSpan(row, column);
            if (span > 1)
                spans.append(qMakePair(column, span));
            column += qMax(1, span);
        }
        return spans;
    };
    // Both lists are read before anything changes, since the steps below overwrite the spans they
    // come from.
    const QList<QPair<int, int>> spansA = spansOf(rowA);
    const QList<QPair<int, int>> spansB = spansOf(rowB);

    m_model->swapRows(rowA, rowB);

    // A span of 1 by 1 removes the old one. Both rows are cleared before any span is set again,
    // because a new span could otherwise overlap one still standing in the same row.
    for (const auto &span : spansA)
        setSpan(rowA, span.first, 1, 1);
    for (const auto &span : spansB)
        setSpan(rowB, span.first, 1, 1);
    for (const auto &span : spansA)
        setSpan(rowB, span.first, 1, span.second);
    for (const auto &span : spansB)
        setSpan(rowA, span.first, 1, span.second);

    refreshRow(rowA);
    refreshRow(rowB);
}

void TzTable::moveSelectedRowsDown()
{
    // The walk needs the rows in ascending order and takes them from the bottom, so that a row
    // moves into a place its selected neighbour has already left. With 5 rows and 1, 2 and 4
    // selected, row 4 stays and limit becomes 3, row 2 moves to 3 and row 1 to 2.
    const QList<int> rows = getSelectedRows();
    QList<int> moved;
    // A block of selected rows at the bottom stays where it is.
    int limit = rowCount() - 1;
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        if (row < limit) {
            swapRows(row, row + 1);
            moved.append(row + 1);
        } else {
            moved.append(row);
            // The row stays, so the lowest place open to the next selected row is the one above
            // it.
            limit = row - 1;
        }
    }
    // The selection is set anew at the places where the records now are, so that repeated calls
    // move the same records.
    selectRows(moved);
}

void TzTable::moveSelectedRowsUp()
{
    const QList<int> rows = getSelectedRows();
    QList<int> moved;
    // Mirror image of moving down: limit is the highest place still open. With rows 0 and 2
    // selected, row 0 stays and limit becomes 1, then row 2 moves to 1.
    int limit = 0;
    for (int row : rows) {
        if (row > limit) {
            swapRows(row, row - 1);
            moved.append(row - 1);
        } else {
            moved.append(row);
            limit = row + 1;
        }
    }
    selectRows(moved);
}

void TzTable::sortRows(int firstRow, int lastRow, int column, Qt::SortOrder order)
{
    // Sorts the range the caller names. Unlike slotSort() it leaves the selection and the sort
    // indicator as they are.
    emit aboutToSort(column);
    m_model->sortRows(column, order, firstRow, lastRow);
    // Sent by hand: the current position can stay the same while another record has moved into it.
    emit currentCellChanged(currentRow(), currentColumn());
    emit hasSorted(column);
    saveColumnSettings();
}

void TzTable::setDefaultRowHeight(int pixels)
{
    verticalHeader()->setDefaultSectionSize(pixels);
}

int TzTable::rowCount() const
{
    return m_model->rowCount();
}

int TzTable::columnCount() const
{
    return m_model->columnCount();
}

bool TzTable::isEmpty() const
{
    return m_model->rowCount() == 0;
}

// ---------------------------------------------------------------- columns

void TzTable::setColumnCount(int columns)
{
    m_model->setColumnCount(columns);
    // Announces every caption again, so that headers of a reused table
    // forget the captions of its previous columns.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_model->setColumnName(column, m_model->getColumnName(column));
    updateFrozenGeometry();
}

void TzTable::setSpalten(const QList<SpaltenDefinition> &spalten)
{
    // The count comes first, so that each column exists before its type and name are set.
    setColumnCount(spalten.size());
    for (int column = 0; column < spalten.size(); ++column) {
        setColumnType(column, spalten.at(column).typ);
        setColumnName(column, spalten.at(column).name);
    }
}

void TzTable::adjustColumn(int column, int mode)
{
    if (isColumnHidden(column))
        return;
    // A fixed width wins over both modes but is never set below 10 pixels.
    const auto fixed = m_fixedColumnWidths.constFind(column);
    if (fixed != m_fixedColumnWidths.constEnd()) {
        setColumnWidth(column, qMax(10, fixed.value()));
        return;
    }
    if (mode == 0) {
        resizeColumnToContents(column);
    } else if (mode == 1) {
        // Measured once, at the first call with mode 1, and from then on shared by all tables.
        static const int cap = Tz::getTextWidth(QFontMetrics(font()), QString(20, QLatin1Char('W')));
        // The wider of caption and contents counts, up to the cap: 80 and 400 pixels with a cap of
        // 300 give 300. A mode other than 0 and 1 leaves the width alone.
        const int width = qMax(horizontalHeader()->sectionSizeHint(column), sizeHintForColumn(column));
        horizontalHeader()->resizeSection(column, qMin(width, cap));
    }
}

int TzTable::sizeHintForColumn(int column) const
{
    // Has to be a named object: it lives until the method returns and so spans the base class's
    // measuring of the cells. An unnamed one would end with its own statement.
    const TzTableItemDelegate::Messlauf messlauf(m_delegate);
    return QTableView::sizeHintForColumn(column);
}

void TzTable::adjustAllColumns(int mode, int exceptColumn)
{
    // An exceptColumn of -1, as slotAdjustAllColumns() passes, matches no column, so all are
    // adjusted.
    for (int column = 0; column < columnCount(); ++column) {
        if (column != exceptColumn)
            adjustColumn(column, mode);
    }
}

void TzTable::setColumnVisible(int column, bool visible)
{
    setColumnHidden(column, !visible);
}

void TzTable::setColumnsMovable(bool movable)
{
    horizontalHeader()->setSectionsMovable(movable);
}

// ---------------------------------------------------------------- current cell and editing

bool TzTable::isCellInside(int row, int column) const
{
    return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
}

void TzTable::setCurrentCell(int row, int column)
{
    // Only two negative numbers clear the current cell. A position such as (-1, 2), or one beyond
    // the table, changes nothing.
    if (row < 0 && column < 0) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    if (!isCellInside(row, column))
        return;
    setCurrentIndex(m_model->index(row, column));
}

void TzTable::setTargetCell(int row, int column, bool noFocus)
{
    // Only stored here; getTargetCellIndex() checks the range on use. currentChanged() overwrites
    // row and column with the new current cell, so a target set before such a change is lost.
    m_targetRow = row;
    m_targetColumn = column;
    m_targetNoFocus = noFocus;
}

void TzTable::moveToTargetCell()
{
    // MoveNext yields the target cell here, not the next one. Without a target of its own the
    // table gets the current cell back and stays where it is.
    const QModelIndex target = moveCursor(MoveNext, Qt::NoModifier);
    if (!target.isValid() || target == currentIndex())
        return;
    setCurrentCell(target.row(), target.column());
    if (!m_targetNoFocus)
        setFocus(Qt::OtherFocusReason);
}

void TzTable::editCell(int row, int column, bool persistent, QWidget *editor)
{
    // The caller's editor is on offer only during this call. It is withdrawn at the end so that a
    // later edit of another cell does not get it.
    m_delegate->setEditorWidget(editor);
    const QModelIndex index = m_model->index(row, column);
    if (persistent)
        openPersistentEditor(index);
    else
        edit(index, AllEditTriggers, nullptr);
    m_delegate->setEditorWidget(nullptr);
}

void TzTable::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
}

bool TzTable::isReadOnly() const
{
    return m_model->isReadOnly();
}

// Keeps a copy of the cell for restoreEditValue(). Only the member for the cell's type is written
// and the others keep older values, so the copy has to be read back by the same type. An invalid
// index leaves the previous copy standing.
void TzTable::saveEditValue(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    TzItem *item = m_model->getItem(index);
    if (!item)
        return;
    m_editRow = index.row();
    m_editColumn = index.column();
    m_editDisplayText = item->getText();
    switch (item->getTyp()) {
    case TzItem::TypString:
        m_editText = static_cast<TzItemString *>(item)->getString();
        m_editKey = static_cast<TzItemString *>(item)->getItemEnum();
        break;
    case TzItem::TypInteger:
        m_editInt = static_cast<TzItemInteger *>(item)->getInteger();
        break;
    case TzItem::TypDouble:
        m_editDouble = static_cast<TzItemDouble *>(item)->getDouble();
        break;
    case TzItem::TypMenge:
        m_editMenge = static_cast<TzItemMenge *>(item)->getMenge();
        break;
    case TzItem::TypProzent:
        m_editProzent = static_cast<TzItemProzent *>(item)->getProzent();
        break;
    case TzItem::TypPreis:
        m_editPreis = static_cast<TzItemPreis *>(item)->getPreis();
        break;
    case TzItem::TypDatum:
        m_editDate = static_cast<TzItemDatum *>(item)->getDatum();
        break;
    case TzItem::TypDatumZeit:
    case TzItem::TypDatumZeitSekunden:
        m_editDatum = static_cast<TzItemDatumZeit *>(item)->getDatumZeit();
        break;
    case TzItem::TypZeit:
    case TzItem::TypZeitSekunden:
        m_editZeit = static_cast<TzItemZeit *>(item)->getZeit();
        break;
    case TzItem::TypGewicht:
        m_editGewicht = static_cast<TzItemGewicht *>(item)->getGewicht().getGramm();
        break;
    default:
        break;
    }
}

void TzTable::restoreEditValue()
{
    // Nothing has been saved yet, or the saved position has since dropped out of a table that
    // became smaller.
    if (m_editRow < 0 || !isCellInside(m_editRow, m_editColumn))
        return;
    TzItem *item = getItem(m_editRow, m_editColumn);
    switch (item->getTyp()) {
    case TzItem::TypString:
        static_cast<TzItemString *>(item)->setString(m_editText);
        static_cast<TzItemString *>(item)->setItemEnum(m_editKey);
        break;
    case TzItem::TypInteger:
        static_cast<TzItemInteger *>(item)->setInteger(m_editInt);
        break;
    case TzItem::TypDouble:
        static_cast<TzItemDouble *>(item)->setDouble(m_editDouble);
        break;
    case TzItem::TypMenge:
        static_cast<TzItemMenge *>(item)->setMenge(m_editMenge);
        break;
    case TzItem::TypProzent:
        static_cast<TzItemProzent *>(item)->setProzent(m_editProzent);
        break;
    case TzItem::TypPreis:
        // The currency symbol follows the model's present setting; only the amount comes from the
        // copy.
        static_cast<TzItemPreis *>(item)->setPreis(m_editPreis, m_model->isWaehrungsSymbol());
        break;
    case TzItem::TypDatum:
        static_cast<TzItemDatum *>(item)->setDatum(m_editDate);
        break;
    case TzItem::TypDatumZeit:
    case TzItem::TypDatumZeitSekunden:
        static_cast<TzItemDatumZeit *>(item)->setDatumZeit(m_editDatum);
        break;
    case TzItem::TypZeit:
    case TzItem::TypZeitSekunden:
        static_cast<TzItemZeit *>(item)->setZeit(m_editZeit);
        break;
    case TzItem::TypGewicht:
        static_cast<TzItemGewicht *>(item)->setGewicht(Gewicht(m_editGewicht));
        break;
    default:
        break;
    }
    // Has to follow the value setters, as these drop the display text. A cell that already shows
    // the saved text gets no display text of its own, since setText() then changes nothing.
    item->setText(m_editDisplayText, QString());
    refreshCell(m_editRow, m_editColumn);
}

void TzTable::setHideCurrentCellSelection(bool hide)
{
    m_delegate->setHideCurrentCellSelection(hide);
}

int TzTable::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

int TzTable::currentColumn() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : -1;
}

void TzTable::syncCurrentCell()
{
    // Removing rows renumbers the current cell without a change of the
    // current index; the target cell and the saved value follow it.
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return;
    m_targetRow = index.row();
    m_targetColumn = index.column();
    saveEditValue(index);
}

// ---------------------------------------------------------------- selection

int TzTable::getSelectedRowCount() const
{
    // Counts rows in which every column is selected; a single selected cell does not make its row
    // count.
    return selectionModel()->selectedRows().size();
}

void TzTable::selectSingleRow(int row)
{
    selectRows(QList<int>{row});
}

void TzTable::selectRows(const QList<int> &rows)
{
    QItemSelectionModel *selection = selectionModel();
    // With an empty list the loop never runs and could not lift the block again, so nothing is
    // blocked and listeners hear of the clearing directly.
    const bool block = !rows.isEmpty();
    const bool wasBlocked = block ? selection->blockSignals(true) : selection->signalsBlocked();
    selection->clearSelection();
    for (int i = 0; i < rows.size(); ++i) {
        // Listeners hear of the new selection once, with the last row.
        if (i == rows.size() - 1)
            selection->blockSignals(wasBlocked);
        selection->select(m_model->index(rows.at(i), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The view is itself a listener of the selection model and missed the blocked steps, so the
    // cells that lost or gained their selection have to be drawn from here.
    m_model->refreshAllCells();
}

// ---------------------------------------------------------------- sorting

void TzTable::setSortIndicatorShown(bool shown)
{
    QHeaderView *header = horizontalHeader();
    // With sorting enabled the view sorts when the header reports a changed indicator. Unblocked,
    // showing the arrow at the end of slotSort() would start the next sort.
    const bool wasBlocked = header->blockSignals(true);
    header->setSortIndicatorShown(shown);
    if (shown) {
        const TzTableModel::SortKey key = getSortierung();
        header->setSortIndicator(key.first, key.second);
    }
    header->blockSignals(wasBlocked);
}

void TzTable::setSortIndicatorHidden()
{
    setSortIndicatorShown(false);
}

TzTableModel::SortKey TzTable::getSortierung() const
{
    return m_model->getSortierung();
}

void TzTable::slotSort(int column, Qt::SortOrder order)
{
    // A column outside the table ends the request before any signal is sent, so aboutToSort is
    // followed by hasSorted whenever it is emitted here.
    if (column < 0 || column >= columnCount())
        return;
    emit aboutToSort(column);
    // The selection goes by position, and after sorting the same rows would hold other records.
    clearSelection();
    // sortRows sorts in the model itself; the model's sort would only ask
    // the table again through wantSort.
    m_model->sortRows(column, order, -1, -1);
    setSortIndicatorShown(true);
    emit currentCellChanged(currentRow(), currentColumn());
    emit hasSorted(column);
    saveColumnSettings();
}

void TzTable::slotSort(int column)
{
    slotSort(column, Qt::AscendingOrder);
}

void TzTable::slotHorizontalHeaderClicked(int section)
{
    if (!isSortingEnabled() || section < 0 || section >= columnCount())
        return;
    // Room for the sort indicator next to the caption.
    const int width = Tz::getTextWidth(QFontMetrics(font()), m_model->getColumnName(section)) + 30;
    if (columnWidth(section) < width)
        setColumnWidth(section, width);
}

// ---------------------------------------------------------------- options and display

void TzTable::setMouseOverSignal(bool on)
{
    m_mouseOverSignal = on;
    // Without tracking, move events arrive only while a button is held down. The viewport needs it
    // as well, being the widget the mouse is actually over.
    setAttribute(Qt::WA_MouseTracking, on);
    viewport()->setAttribute(Qt::WA_MouseTracking, on);
}

void TzTable::setOverlayText(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The label is made anew for each text, and a blank text leaves the table without one.
    delete m_overlayLabel;
    m_overlayLabel = nullptr;
    if (trimmed.isEmpty())
        return;
    m_overlayLabel = new QLabel(this);
    m_overlayLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The text lies over the cells; clicks belong to them.
    m_overlayLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    Tz::setTextColor(m_overlayLabel, Tz::getTextColorForBrush(palette().brush(QPalette::Base)), 50);
    m_overlayLabel->setText(trimmed);
    m_overlayLabel->show();
    // A table not yet on screen may still change its size; showEvent() places the label then.
    if (isVisible())
        placeOverlayText();
}

void TzTable::placeOverlayText()
{
    if (!m_overlayLabel || !isVisible())
        return;
    // A table of 600 by 400 gets a label of 400 by 200 at (100, 100). Its text starts at 100
    // pixels and shrinks in steps of 2 until it is narrower than 320 or has reached the minimum.
    const int labelWidth = width() * 2 / 3;
    const int labelHeight = height() / 2;
    m_overlayLabel->setGeometry((width() - labelWidth) / 2, (height() - labelHeight) / 2, labelWidth, labelHeight);

    QFont font = m_overlayLabel->font();
    // A pixel size has to be greater than zero, and a very low table would give 0.
    int pixelSize = qMax(1, labelHeight / 2);
    font.setPixelSize(pixelSize);
    while (pixelSize > OverlayMinPixelSize
           && Tz::getTextWidth(QFontMetrics(font), m_overlayLabel->text()) >= labelWidth - 80) {
        // The lower bound matters for odd sizes: 9 goes to 8, not 7.
        pixelSize = qMax(OverlayMinPixelSize, pixelSize - 2);
        font.setPixelSize(pixelSize);
    }
    m_overlayLabel->setFont(font);
}

void TzTable::refreshCell(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    // Calls the view's own slot, not the model's signal: this view draws the cell again and
    // listeners of the model are told nothing.
    dataChanged(index, index);
}

void TzTable::refreshRow(int row)
{
    // Cell by cell: the view draws a changed range of several cells by
    // drawing every cell in sight again, a screenful for one row.
    for (int column = 0; column < columnCount(); ++column)
        refreshCell(row, column);
}

void TzTable::refreshAllCells()
{
    m_model->refreshAllCells();
}

// ---------------------------------------------------------------- events

void TzTable::keyPressEvent(QKeyEvent *event)
{
    if (TzKontextMenue::openByKey(this, event))
        return;
    // The view's own copy would put an empty text on the clipboard for an
    // empty cell; the table leaves the clipboard alone then.
    const bool copy = event->matches(QKeySequence::Copy);
    if (!copy)
        QTableView::keyPressEvent(event);

    // Read after the base class has handled the key, so after an arrow key these name the cell
    // moved to.
    const int row = currentRow();
    const int column = currentColumn();

    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_C) {
        if (selectionMode() != NoSelection)
            exportSelectedRows(Zwischenablage);
        else
            exportAllRows(Zwischenablage);
        return;
    }
    if (copy) {
        event->accept();
        if (row >= 0 && column >= 0) {
            // Takes the text the cell shows, which may be a display text in place of the value.
            const QString text = m_model->index(row, column).data(Qt::DisplayRole).toString();
            if (!text.isEmpty())
                QApplication::clipboard()->setText(text);
        }
        return;
    }
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        TzItem *item = isCellInside(row, column) ? getItem(row, column) : nullptr;
        if (item && item->isEditable()) {
            // Line breaks and runs of blanks become single blanks, so several copied lines fit one
            // cell. The text then goes in through the model as edited input. On a cell that is not
            // editable the key does nothing more.
            const QString text = QApplication::clipboard()->text().simplified();
            m_model->setData(m_model->index(row, column), text, Qt::EditRole);
        }
        return;
    }
    if (m_ctrlFSearchEnabled && event->modifiers() == Qt::ControlModifier) {
        if (event->key() == Qt::Key_F) {
            slotSucheStrgF(false);
            return;
        }
        if (event->key() == Qt::Key_G) {
            slotSucheStrgF(true);
            return;
        }
    }
    if (event->key() == Qt::Key_Backspace && !isReadOnly()) {
        TzItem *item = isCellInside(row, column) ? getItem(row, column) : nullptr;
        if (item && item->isEditable()) {
            // An editor already open is kept and only emptied. The cell's value is not touched
            // here; it changes when the editor hands its text over.
            if (state() != EditingState)
                edit(currentIndex(), AllEditTriggers, nullptr);
            QWidget *editor = m_delegate->getOpenEditor();
            if (editor) {
                const QByteArray className = editor->metaObject()->className();
                // Compares the exact class name, so an editor of a derived class keeps its text.
                if (className == "QLineEdit")
                    static_cast<QLineEdit *>(editor)->setText(QString());
                else if (className == "QPlainTextEdit")
                    static_cast<QPlainTextEdit *>(editor)->setPlainText(QString());
            }
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The signal goes first, which lets a listener choose the next cell through
        // setTargetCell() before the move below reads it.
        emit returnPressed();
        if (m_delegate->getHideCurrentCellSelection())
            moveToTargetCell();
    }
}

QModelIndex TzTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Tab leads to the target cell. As currentChanged() makes each new current cell the target,
    // this is the current cell itself unless setTargetCell() has named another since.
    if (cursorAction == MoveNext && rowCount() > 0 && columnCount() > 0 && currentIndex().isValid()) {
        const QModelIndex target = getTargetCellIndex();
        if (!target.isValid())
            return target;
        int column = target.column();
        // A hidden target gives way to the next shown column on its right: 2 becomes 4 when 2 and
        // 3 are hidden.
        while (column < columnCount() && isColumnHidden(column))
            ++column;
        return m_model->index(target.row(), column);
    }

    const QModelIndex result = QTableView::moveCursor(cursorAction, modifiers);
    // Shift+Tab on the first cell leaves the table for the control before
    // it; wrapping round to the last cell would keep the keyboard inside.
    const QModelIndex jetzt = currentIndex();
    if (cursorAction == MovePrevious && result.isValid() && jetzt.isValid()) {
        // Compares places on screen, as logical numbers no longer run from left to right once
        // columns have been moved. A result that does not lie before the current cell means the
        // base class has wrapped round.
        const QHeaderView *kopf = horizontalHeader();
        if (verticalHeader()->visualIndex(result.row()) > verticalHeader()->visualIndex(jetzt.row())
            || (result.row() == jetzt.row() && kopf->visualIndex(result.column()) >= kopf->visualIndex(jetzt.column())))
            return QModelIndex();
    }
    if (!result.isValid() || result.row() < m_numFrozenRows)
        return result;
    // Keys move onto the first column of a spanned cell, not into its middle.
    int column = result.column();
    // columnSpan() reports the full width for covered cells too. With a span over columns 1 to 3,
    // arriving on 3 steps back to 2 and 1 and stops there, as column 0 has a span of 1.
    while (column > 0 && columnSpan(result.row(), column - 1) > 1 && columnSpan(result.row(), column) > 1)
        --column;
    return m_model->index(result.row(), column);
}

QModelIndex TzTable::getTargetCellIndex() const
{
    if (m_targetRow < 0 || m_targetColumn < 0 || !isCellInside(m_targetRow, m_targetColumn))
        return QModelIndex();
    return m_model->index(m_targetRow, m_targetColumn);
}

void TzTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // While models are being exchanged the view can report a cell of a model other than m_model;
    // such a cell is neither saved nor announced.
    if (!current.isValid() || current.model() != m_model || !isCellInside(current.row(), current.column()))
        return;
    saveEditValue(current);
    m_targetRow = current.row();
    m_targetColumn = current.column();
    // Comes last, so that a listener may call setTargetCell() without the lines above overwriting
    // its choice.
    emit currentCellChanged(current.row(), current.column());
}

namespace {

// Runs the view's own handling of the keyboard coming or going, which draws
// the whole viewport again, and draws only the current cell instead: the
// only cell whose look depends on the keyboard (its frame). A long table
// shows a screenful of cells, and the keyboard goes back and forth between
// it and the number field at every quantity typed. Without a current cell
// the view may choose one, which draws what it needs; it is left alone.
template<typename Handlung>
void zeichneNurAktuelleZelle(QAbstractItemView *view, Handlung handlung)
{
    QWidget *viewport = view->viewport();
    const QModelIndex vorher = view->currentIndex();
    if (!vorher.isValid() || !viewport->updatesEnabled()) {
        handlung();
        return;
    }
    {
        // The inner block ends the guard's life before the update() calls below, which would have
        // no effect while the viewport's updates are off.
        const Tz::ZeichnenZurueck zurueck({viewport});
        handlung();
    }
    const QModelIndex jetzt = view->currentIndex();
    viewport->update(view->visualRect(vorher));
    // The handling itself may have moved the current cell, in which case the old and the new one
    // are drawn. If none is left, the whole viewport is.
    if (jetzt != vorher) {
        if (jetzt.isValid())
            viewport->update(view->visualRect(jetzt));
        else
            viewport->update();
    }
}

} // namespace

void TzTable::focusInEvent(QFocusEvent *event)
{
    zeichneNurAktuelleZelle(this, [this, event]() { QTableView::focusInEvent(event); });
}

void TzTable::focusOutEvent(QFocusEvent *event)
{
    zeichneNurAktuelleZelle(this, [this, event]() { QTableView::focusOutEvent(event); });
}

void TzTable::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    emit selectionHasChanged();
    emit selectedRowsChanged(getSelectedRows().size());
}

void TzTable::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // In a read-only table no item is looked up, so buttons and check boxes do not respond.
    TzItem *item = index.isValid() && !isReadOnly() ? m_model->getItem(index) : nullptr;
    if (item && item->isEnabled() && item->isActive()) {
        if (item->isButton() && event->button() == Qt::LeftButton) {
            // A small button fills only part of its cell, and a press beside it is an ordinary
            // click on the cell. Other buttons respond over the whole cell.
            if (item->isSmallButton() && !m_delegate->getButtonRect(index).contains(event->pos())) {
                QTableView::mousePressEvent(event);
                return;
            }
            m_pressedButtonIndex = index;
            update(index);
        } else if (item->isCheckable() && event->button() == Qt::LeftButton
                   && m_delegate->getCheckBoxRect(index, viewOptions()).contains(event->pos())) {
            m_pressedCheckIndex = index;
        }
    }
    // Called for buttons and check boxes too, so that the press also makes their cell current.
    QTableView::mousePressEvent(event);
}

void TzTable::mouseReleaseEvent(QMouseEvent *event)
{
    // Copied and cleared before any signal goes out: a listener may open a dialog or change the
    // table, and a release arriving meanwhile must not trigger the same cell again.
    const QModelIndex button = m_pressedButtonIndex;
    const QModelIndex check = m_pressedCheckIndex;
    m_pressedButtonIndex = QModelIndex();
    m_pressedCheckIndex = QModelIndex();

    if (button.isValid() && !isReadOnly()) {
        update(button);
        emit buttonClicked(button.row(), button.column());
    } else if (check.isValid() && !isReadOnly()) {
        TzItem *item = m_model->getItem(check);
        if (item) {
            // Set on the item directly, past the model, which is why the table draws the cell and
            // emits itemChecked itself.
            item->setChecked(!item->isChecked());
            update(check);
            emit itemChecked(check.row(), check.column(), item->isChecked());
        }
    }
    QTableView::mouseReleaseEvent(event);
}

void TzTable::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mouseOverSignal) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    // Moving along one row sends a single signal. Off the cells the row is -1, so leaving them is
    // announced once as well, with an invalid index.
    if (index.row() != s_mouseOverRow) {
        s_mouseOverRow = index.row();
        emit mouseOverIndex(index);
    }
}

void TzTable::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = TzKontextMenue::getIndex(this, event);
    // A frozen overlay's menu is opened by the slots of the table it covers.
    TzTable *ziel = m_ownerTable ? m_ownerTable : this;
    // Stored before the signals below, whose listeners ask getContextMenuPosition() for the place
    // to open their menu.
    ziel->m_kontextMenuePosition = TzKontextMenue::getPosition(this, event);
    const int row = index.isValid() ? index.row() : -1;
    const int col = index.isValid() ? index.column() : -1;
    if (isReadOnly())
        emit contextMenuReadOnlyRequested(row, col);
    else
        emit contextMenuRequested(row, col);
}

QPoint TzTable::getContextMenuPosition() const
{
    return m_kontextMenuePosition;
}

void TzTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (event) {
        placeOverlayText();
        updateFrozenGeometry();
    }
}

void TzTable::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (event) {
        placeOverlayText();
        updateFrozenGeometry();
    }
}

// ---------------------------------------------------------------- slots

void TzTable::slotAdjustAllColumns()
{
    adjustAllColumns(0, -1);
}

void TzTable::slotHeaderContextMenu(int section)
{
    // An overlay passes the request on, so that the menu works on the table it covers and that
    // table's settings are saved.
    if (m_ownerTable) {
        m_ownerTable->slotHeaderContextMenu(section);
        return;
    }
    QMenu *menu = createHeaderMenu(section);
    if (!menu)
        return;
    // Blocks until the user chooses, and gives null when the menu is dismissed. The menu is
    // deleted only after the action has been handled, since the action may belong to it.
    QAction *action = menu->exec(QCursor::pos());
    if (handleHeaderMenuAction(action, section))
        saveColumnSettings();
    delete menu;
}

void TzTable::slotColumnMoved(int, int, int)
{
    saveColumnSettings();
}

void TzTable::slotDoubleClicked(QModelIndex index)
{
    emit doubleClickedCell(index.row(), index.column());
}

void TzTable::slotClicked(QModelIndex index)
{
    emit clickedCell(index.row(), index.column());
}

void TzTable::slotContextMenuHeaderRequested(QPoint point)
{
    // The logical number stays with a column when the user moves it; beside the last section it is
    // -1.
    emit contextMenuHeaderRequested(horizontalHeader()->logicalIndexAt(point));
}

void TzTable::slotContentChanged(int row, int col, QVariant variant)
{
    emit contentChanged(row, col, variant);
    // Makes the changed value the one restoreEditValue() returns to. It runs after the signal, so
    // a correction made by a listener is included.
    saveEditValue(currentIndex());
}

// ---------------------------------------------------------------- editing hooks of derived tables

QList<TzTable::ComboEintrag> TzTable::getComboEintraege(int, int) const
{
    return QList<ComboEintrag>();
}

bool TzTable::isMehrzeilig(int, int) const
{
    return false;
}
