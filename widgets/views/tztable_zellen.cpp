// Cell access of TzTable: screens read and write cells, rows and columns by
// row and logical column; each operation finds its record or cell and hands
// on to one operation of the model or the item. Arguments are not checked:
// callers pass cells inside the table, of the type they ask for.

#include "widgets/views/tztable.h"

#include "protocol/client/tzidlisten.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QSet>

namespace {

// Gives screens access to the table by row and logical column, and works out selection, visible
// rows and window size from the state of the view. Values and flags of a cell go to its item,
// which getItem fetches from the model; typed access goes through this helper. Colours, row
// captions and column properties go straight to the model. The measuring functions build on each
// other: fitWindowToColumns needs the column sum and the row height.
template<class Item>
Item *typedItem(const TzTable *table, int row, int column)
{
    // A static_cast makes no test at run time: asking for a TzItemInteger in a cell that holds a
    // TzItemString is undefined behaviour, not a null pointer.
    return static_cast<Item *>(table->getItem(row, column));
}

} // namespace

// ---------------------------------------------------------------- reading the table

TzItem *TzTable::getItem(int row, int column) const
{
    return m_model->getItem(row, column);
}

int TzTable::getColumnType(int column) const
{
    return m_model->getColumnType(column);
}

Qt::Alignment TzTable::getColumnAlignment(int column) const
{
    // The model keeps the alignment as a plain int; setColumnAlignment converts the other way.
    return Qt::Alignment(m_model->getColumnAlignment(column));
}

int TzTable::getRowHeight() const
{
    // This is the default height for rows; a row with a height of its own is not reflected.
    return verticalHeader()->defaultSectionSize();
}

int TzTable::getColumnWidthSum() const
{
    int sum = 0;
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column))
            sum += columnWidth(column);
    }
    return sum;
}

// Enlarges the window until the visible columns and at most maxRows rows fit, within nine tenths
// of the free screen. It never makes the window smaller.
void TzTable::fitWindowToColumns(int maxRows)
{
    QWidget *fenster = window();
    // A pending layout is carried out first, as the width and height of the table are measured
    // below and would otherwise be out of date.
    if (fenster->layout())
        fenster->layout()->activate();
    const int zeilen = qMin(rowCount(), maxRows);
    const int rahmen = 2 * frameWidth();
    // isHidden is asked rather than isVisible, because a header in a window not yet shown is not
    // visible but will still take up room.
    int breite = getColumnWidthSum() + rahmen + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
    // With more rows than maxRows a vertical scroll bar is to be expected; its size hint is used
    // because it may not have been laid out yet.
    if (rowCount() > maxRows)
        breite += verticalScrollBar()->sizeHint().width();
    const int hoehe = rahmen + (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height())
                      + zeilen * getRowHeight();
    QScreen *schirm = fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    const QRect frei = schirm->availableGeometry();
    // Only what the table lacks is added to the window, so its other contents keep their room. A
    // table 400 wide that needs 550, in a window of 600, gives 750; on a screen with 800 free
    // pixels the limit makes it 720.
    const QSize ziel(qMin(fenster->width() + qMax(0, breite - width()), frei.width() * 9 / 10),
                     qMin(fenster->height() + qMax(0, hoehe - height()), frei.height() * 9 / 10));
    // The limit must not shrink a window that is already larger: at 780 wide with a limit of 720
    // it stays at 780.
    fenster->resize(ziel.expandedTo(fenster->size()));
}

QList<int> TzTable::getSelectedRows() const
{
    // Cell selection yields one index per cell, so a row with five selected cells would appear
    // five times without the set.
    QSet<int> rows;
    const QModelIndexList indexes = selectionBehavior() == SelectRows ? selectionModel()->selectedRows()
                                                                       : selectionModel()->selectedIndexes();
    for (const QModelIndex &index : indexes) {
        // A row can be hidden while it is still part of the selection; it must not reach copying
        // or counting.
        if (!isRowHidden(index.row()))
            rows.insert(index.row());
    }
    return Tz::sortiert(rows.values(), 0);
}

// Returns the rows that are not hidden, optionally narrowed to those in sight and to those whose
// cells are all enabled.
QList<int> TzTable::getVisibleRows(bool inViewport, bool onlyEnabled) const
{
    const QRect area = viewport()->rect();
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowHidden(row))
            continue;
        // Without inViewport a row counts as visible from the start; with it, one shown cell that
        // touches the viewport is enough.
        bool visible = !inViewport;
        bool enabled = true;
        for (int column = 0; column < columnCount(); ++column) {
            if (inViewport && !visible && !isColumnHidden(column)
                && visualRect(m_model->index(row, column)).intersects(area))
                visible = true;
            // Disabled cells in hidden columns rule the row out as well. The loop therefore goes
            // on after a visible cell is found.
            if (onlyEnabled && !getItem(row, column)->isEnabled()) {
                enabled = false;
                break;
            }
        }
        if (visible && enabled)
            rows.append(row);
    }
    return Tz::sortiert(rows, 0);
}

// Looks at the text of the items, hidden rows included. A table without rows counts as empty.
bool TzTable::isColumnEmpty(int column) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (!getItem(row, column)->getText().isEmpty())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- typed cell values

QString TzTable::getString(int row, int column) const
{
    return typedItem<TzItemString>(this, row, column)->getString();
}

void TzTable::setString(int row, int column, const QString &text)
{
    typedItem<TzItemString>(this, row, column)->setString(text);
}

// Stores the key and shows a text for it. An empty text is looked up among the entries of this
// cell: with 1 "Offen" and 2 "Bezahlt", key 2 shows "Bezahlt". A key that is not in the list is
// stored all the same, and the cell shows an empty text.
void TzTable::setComboKey(int row, int column, int key, const QString &text)
{
    TzItemString *item = typedItem<TzItemString>(this, row, column);
    item->setItemEnum(key);
    QString shown = text;
    if (shown.isEmpty()) {
        const QList<ComboEintrag> entries = getComboEintraege(row, column);
        for (const ComboEintrag &entry : entries) {
            if (entry.key == key) {
                shown = entry.text;
                break;
            }
        }
    }
    item->setString(shown);
}

int TzTable::getInteger(int row, int column) const
{
    return typedItem<TzItemInteger>(this, row, column)->getInteger();
}

void TzTable::setInteger(int row, int column, int value)
{
    typedItem<TzItemInteger>(this, row, column)->setInteger(value);
}

Menge TzTable::getMenge(int row, int column) const
{
    return typedItem<TzItemMenge>(this, row, column)->getMenge();
}

void TzTable::setMenge(int row, int column, const Menge &menge)
{
    typedItem<TzItemMenge>(this, row, column)->setMenge(menge);
}

Prozent TzTable::getProzent(int row, int column) const
{
    return typedItem<TzItemProzent>(this, row, column)->getProzent();
}

void TzTable::setProzent(int row, int column, const Prozent &prozent)
{
    typedItem<TzItemProzent>(this, row, column)->setProzent(prozent);
}

void TzTable::setProzentWert(int row, int column, double wert)
{
    setProzent(row, column, Prozent(wert));
}

Preis TzTable::getPreis(int row, int column) const
{
    return typedItem<TzItemPreis>(this, row, column)->getPreis();
}

// Whether the currency symbol is shown is decided by the model, not by the caller. A priceUnit of
// one in its own unit leaves the display to the item; another quantity, such as 100 pieces, sets a
// display text of its own.
void TzTable::setPreis(int row, int column, const Preis &preis, const Menge &priceUnit)
{
    TzItemPreis *item = typedItem<TzItemPreis>(this, row, column);
    item->setPreis(preis, m_model->isWaehrungsSymbol());
    // A price per 100 pieces shows its reference; the editor still gets the
    // plain price.
    if (priceUnit != Menge::getEins(priceUnit.getEinheit()))
        item->setText(preis.toString(false, priceUnit, 2), QString());
}

QDate TzTable::getDatum(int row, int column) const
{
    return typedItem<TzItemDatum>(this, row, column)->getDatum();
}

// The bounds are handed to the item on each call along with the date, so a caller that changes
// just the date has to pass them again.
void TzTable::setDatum(int row, int column, const QDate &date, const QDate &minimum, const QDate &maximum)
{
    TzItemDatum *item = typedItem<TzItemDatum>(this, row, column);
    item->setDatum(date);
    item->setMinimum(minimum);
    item->setMaximum(maximum);
}

Zeit TzTable::getZeit(int row, int column) const
{
    return typedItem<TzItemZeit>(this, row, column)->getZeit();
}

void TzTable::setZeit(int row, int column, const QTime &zeit)
{
    typedItem<TzItemZeit>(this, row, column)->setZeit(Zeit(zeit));
}

// ---------------------------------------------------------------- look and flags of a cell

void TzTable::setDisplayText(int row, int column, const QString &text, const QString &editText)
{
    getItem(row, column)->setText(text, editText);
}

void TzTable::setBold(int row, int column, bool bold)
{
    getItem(row, column)->setBold(bold);
}

void TzTable::setRowBold(int row, bool bold)
{
    // Hidden columns are included, so a column shown later matches the rest of the row.
    for (int column = 0; column < columnCount(); ++column)
        getItem(row, column)->setBold(bold);
}

void TzTable::setCheckable(int row, int column, bool checkable)
{
    getItem(row, column)->setCheckable(checkable);
}

void TzTable::setChecked(int row, int column, bool checked)
{
    getItem(row, column)->setChecked(checked);
}

bool TzTable::isChecked(int row, int column) const
{
    return getItem(row, column)->isChecked();
}

// The last parameter has no name and no effect here.
void TzTable::setEditable(int row, int column, bool editable, bool replaceOnType, bool)
{
    getItem(row, column)->setEditable(editable, replaceOnType);
}

bool TzTable::isEditable(int row, int column) const
{
    return getItem(row, column)->isEditable();
}

void TzTable::setButton(int row, int column, bool small, int icon, int height)
{
    TzItem *item = getItem(row, column);
    item->setIcon(icon, height);
    item->setButton(true, small);
}

// Takes away the button; without deletePixmap the picture stays in the cell as a plain one.
void TzTable::removeButton(int row, int column, bool deletePixmap)
{
    TzItem *item = getItem(row, column);
    if (deletePixmap)
        item->clearPixmap();
    item->setButton(false, false);
}

bool TzTable::isButton(int row, int column) const
{
    return getItem(row, column)->isButton();
}

void TzTable::setIcon(int row, int column, int icon, int height)
{
    getItem(row, column)->setIcon(icon, height);
}

void TzTable::setPixmap(int row, int column, const QPixmap &pixmap, const QString &cacheKey)
{
    getItem(row, column)->setPixmap(pixmap, cacheKey);
}

void TzTable::clearPixmap(int row, int column)
{
    getItem(row, column)->clearPixmap();
}

bool TzTable::hasPixmap(int row, int column) const
{
    return getItem(row, column)->hasPixmap();
}

void TzTable::setBackgroundColors(int row, int column, const QColor &background, const QColor &second)
{
    // Unlike bold type or icons, colours are kept by the model and not set on the item here.
    m_model->setBackgroundColors(row, column, background, second);
}

void TzTable::resetColors(int row, int column)
{
    m_model->resetColors(row, column);
}

// ---------------------------------------------------------------- rows

void TzTable::setRowTextColor(int row, const QColor &color)
{
    m_model->setRowTextColor(row, color);
}

void TzTable::resetRowTextColor(int row)
{
    m_model->resetRowTextColor(row);
}

// Despite the general name this is the text colour of the row, the counterpart of setRowTextColor,
// not its background.
QColor TzTable::getRowColor(int row) const
{
    return m_model->getRowTextColor(row);
}

bool TzTable::hasRowColor(int row) const
{
    return m_model->hasRowTextColor(row);
}

void TzTable::setRowDarkerFactor(int row, int factor)
{
    m_model->setRowDarkerFactor(row, factor);
}

void TzTable::setRowHeaderText(int row, const QString &text)
{
    m_model->setRowHeaderText(row, text);
}

void TzTable::setRowHeaderTexts(int ersteZeile, const QStringList &texte)
{
    m_model->setRowHeaderTexts(ersteZeile, texte);
}

// Whatever the function captures has to stay valid for as long as the model may call it.
void TzTable::setRowHeaderQuelle(std::function<QString(int row)> quelle)
{
    m_model->setRowHeaderQuelle(std::move(quelle));
}

void TzTable::setRowHeaderQuelleAb(int row)
{
    // The old captions are dropped before the change is reported below; in the other order the
    // view could fetch the outdated ones again.
    m_model->vergissRowHeaderTexteAb(row);
    // The rows in sight, and a screenful either side for a scroll the view
    // has still to make: numbering every row behind a deletion near the top
    // of a long table would cost a caption per row.
    const QHeaderView *kopf = verticalHeader();
    const int hoehe = kopf->viewport()->height();
    const int oben = kopf->visualIndexAt(0);
    // No row at the top edge or a header without height means there is nothing in sight to report.
    if (oben < 0 || hoehe <= 0)
        return;
    // When the rows end above the lower edge, no row lies there and the result is -1; the last row
    // is taken instead.
    int unten = kopf->visualIndexAt(hoehe - 1);
    if (unten < 0)
        unten = kopf->count() - 1;
    // With rows 100 to 119 in sight the span is 20, and the loop runs from 80 to 139, cut off at
    // the ends of the table.
    const int spanne = unten - oben + 1;
    int erste = -1;
    int letzte = -1;
    for (int visuell = qMax(0, oben - spanne); visuell <= qMin(kopf->count() - 1, unten + spanne); ++visuell) {
        // The loop counts visual positions, but the model works with logical rows, which differ
        // once rows have been moved.
        const int logisch = kopf->logicalIndex(visuell);
        if (logisch < row)
            continue;
        // -1 stands for nothing found yet, so it must not take part in the minimum. For row 130 in
        // the example above the range becomes 130 to 139.
        erste = erste < 0 ? logisch : qMin(erste, logisch);
        letzte = qMax(letzte, logisch);
    }
    // If the rows in and around the view all lie before the given row, nothing is reported.
    if (erste >= 0)
        m_model->meldeRowHeaderTexte(erste, letzte);
}

// ---------------------------------------------------------------- columns

void TzTable::setColumnType(int column, int typ)
{
    m_model->setColumnType(column, typ);
}

void TzTable::setColumnName(int column, const QString &caption)
{
    m_model->setColumnName(column, caption);
}

void TzTable::setColumnAlignment(int column, Qt::Alignment alignment)
{
    m_model->setColumnAlignment(column, int(alignment));
}

void TzTable::setColumnColor(int column, const QColor &color)
{
    m_model->setColumnColor(column, color);
}

void TzTable::resetColumnColor(int column)
{
    m_model->resetColumnColor(column);
}

void TzTable::setColumnDarkerFactor(int column, int factor)
{
    m_model->setColumnDarkerFactor(column, factor);
}

void TzTable::refreshHeaders()
{
    m_model->refreshHeaders();
}

// ---------------------------------------------------------------- view

void TzTable::setListStyle(int extra)
{
    setShowGrid(false);
    // The height follows the font set at this moment, so a font changed later needs another call.
    // A font height of 16 with 4 extra gives 20; 12 with nothing extra is raised to 15.
    setDefaultRowHeight(qMax(15, QFontMetrics(font()).height() + extra));
    horizontalHeader()->setStretchLastSection(true);
    // From here on getSelectedRows takes its path for whole rows.
    setSelectionBehavior(SelectRows);
    setHideCurrentCellSelection(false);
}

void TzTable::scrollToCell(int row, int column)
{
    // Rows added just before have no scroll range yet.
    executeDelayedItemsLayout();
    // EnsureVisible scrolls no further than needed and leaves the view alone if the cell is
    // already in sight.
    scrollTo(m_model->index(row, column), EnsureVisible);
}

void TzTable::resort()
{
    // The selection is gone after this call; a caller that still needs the selected rows has to
    // fetch them before, and their numbers may no longer fit after sorting.
    clearSelection();
    m_model->resort();
}
