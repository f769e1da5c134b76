/*
 * Presents a tree of TzTreeRecord objects to Qt views, with one list of column types and captions
 * shared by all levels. An index carries its record as internal pointer, and an invalid index
 * stands for the hidden root, so most methods turn the index into a record and let that do the
 * work. Changes to rows are announced through the announce methods, which keep quiet while clear
 * has a reset open. Edits come in through setData, which stores them, passes price differences on
 * to the sums above and emits the signals; sorting rearranges the records and then moves the
 * persistent indexes after them.
 */
#include "widgets/views/tztreemodel.h"

#include "utils/datum.h"
#include "utils/tzfarben.h"
#include "utils/zeit.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztablemodel.h"

#include <QFont>

TzTreeModel::TzTreeModel(QObject *parent) : QAbstractItemModel(parent)
{
    // The root reads the column types, which exist only from here on.
    m_root = new TzTreeRecord(this);
}

TzTreeModel::~TzTreeModel()
{
    delete m_root;
}

// Null and the root, the one record without a parent, both give the invalid index, which is how Qt
// names the top of a tree. The row is read from m_row, so that number must match the record's
// place among its siblings whenever an index is made.
QModelIndex TzTreeModel::indexOf(const TzTreeRecord *record, int column) const
{
    if (!record || !record->m_parent)
        return QModelIndex();
    return createIndex(record->m_row, column, const_cast<TzTreeRecord *>(record));
}

// The child list may change only between this call and announceInsertDone, as Qt demands. Within a
// reset both stay silent, because the reset already tells the views to drop all they know;
// m_inReset must therefore not change between the two calls.
void TzTreeModel::announceInsert(TzTreeRecord *record, int first, int last)
{
    if (!m_inReset)
        beginInsertRows(indexOf(record, 0), first, last);
}

void TzTreeModel::announceInsertDone()
{
    if (!m_inReset)
        endInsertRows();
}

void TzTreeModel::announceRemove(TzTreeRecord *record, int first, int last)
{
    if (!m_inReset)
        beginRemoveRows(indexOf(record, 0), first, last);
}

void TzTreeModel::announceRemoveDone()
{
    if (!m_inReset)
        endRemoveRows();
}

QModelIndex TzTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0)
        return QModelIndex();
    // Only a missing child is caught here; the column is not compared with the column count.
    TzTreeRecord *child = getRecord(parent)->getChild(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex TzTreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    const auto *record = static_cast<const TzTreeRecord *>(index.internalPointer());
    // Parents are always given in column 0, Qt's convention for trees, so that children hang below
    // the first cell of a row.
    return indexOf(record->m_parent, 0);
}

int TzTreeModel::rowCount(const QModelIndex &parent) const
{
    return getRecord(parent)->getChildCount();
}

int TzTreeModel::columnCount(const QModelIndex &) const
{
    // Every level has the same columns. The count comes from the types and not from the captions,
    // which may be longer.
    return m_columnTypes.size();
}

// The pointer in an index is used as it is, so an index kept past the removal of its record must
// not be passed in.
TzTreeRecord *TzTreeModel::getRecord(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TzTreeRecord *>(index.internalPointer()) : m_root;
}

// Finds the record by row below the parent, with negative numbers raised to 0. An invalid index
// therefore gives the first cell of the first top-level row, or null if there is none; callers
// that need to tell the difference must test isValid first.
TzItem *TzTreeModel::getItem(const QModelIndex &index) const
{
    const TzTreeRecord *record = getRecord(index.parent())->getChild(qMax(0, index.row()));
    return record ? record->getItem(qMax(0, index.column())) : nullptr;
}

TzTreeRecord *TzTreeModel::getTopLevelRecord(int row) const
{
    return m_root->getChild(row);
}

QList<TzTreeRecord *> TzTreeModel::getAllRecords() const
{
    return TzTreeRecord::collectSubtrees(m_root->getChildren());
}

QDate TzTreeModel::getDatum(const QModelIndex &index) const
{
    const TzItem *item = getItem(index);
    // The type code is what makes the static_cast valid, so it has to be tested first. Any other
    // cell gives a null date.
    if (item && item->getTyp() == TzItem::TypDatum)
        return static_cast<const TzItemDatum *>(item)->getDatum();
    return QDate();
}

Datum TzTreeModel::getDatumZeit(const QModelIndex &index) const
{
    const TzItem *item = getItem(index);
    // Both codes, with and without seconds, share one cell class, hence the single cast.
    if (item && (item->getTyp() == TzItem::TypDatumZeit || item->getTyp() == TzItem::TypDatumZeitSekunden))
        return static_cast<const TzItemDatumZeit *>(item)->getDatumZeit();
    return Datum();
}

Zeit TzTreeModel::getZeit(const QModelIndex &index) const
{
    const TzItem *item = getItem(index);
    if (item && (item->getTyp() == TzItem::TypZeit || item->getTyp() == TzItem::TypZeitSekunden))
        return static_cast<const TzItemZeit *>(item)->getZeit();
    return Zeit();
}

QVariant TzTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const TzItem *item = getRecord(index)->getItem(index.column());
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return item->getDisplayValue();
    case Qt::DecorationRole:
        return item->hasPixmap() ? QVariant(item->getPixmap()) : QVariant();
    case Qt::EditRole:
        return item->getEditValue();
    case Qt::FontRole:
        // A font is returned only for a bold or italic cell, so the others keep the view's font. A
        // bold record does not count here; the delegate adds that when painting.
        if (item->isBold() || item->isItalic()) {
            QFont font;
            font.setWeight(item->isBold() ? QFont::Bold : QFont::Normal);
            font.setItalic(item->isItalic());
            return font;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        // Alignment follows the column's type code, not the single cell's.
        return TzItem::getDefaultAlignment(getColumnType(index.column()));
    case Qt::BackgroundRole:
        return item->hasBackgroundColor() ? item->getBackgroundColor() : Tz::getFarbeWeiss();
    case Qt::CheckStateRole:
        return int(item->isChecked() ? Qt::Checked : Qt::Unchecked);
    default:
        return QVariant();
    }
}

bool TzTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    TzTreeRecord *record = getRecord(index);
    TzItem *item = record->getItem(index.column());
    if (!item)
        return false;
    if (role == Qt::CheckStateRole) {
        // Only Qt::Checked, which is 2, sets the mark; a partial state of 1 clears it.
        const bool checked = value.toInt() == Qt::Checked;
        item->setChecked(checked);
        emit dataChanged(index, index);
        emit itemChecked(index, checked);
        return true;
    }
    // Every role other than CheckStateRole is taken as an edit from here on. Columns that hold no
    // prices store the value as it comes.
    if (getColumnType(index.column()) != TzItem::TypPreis) {
        item->setValue(value);
        emit dataChanged(index, index);
        emit contentChanged(index, value);
        return true;
    }
    // The cast relies on the column type alone, so a price column may hold nothing but TzItemPreis
    // cells. The old price must be read before setValue replaces it.
    auto *preisItem = static_cast<TzItemPreis *>(item);
    const Preis alt = preisItem->getPreis();
    bool gueltig = true;
    const QString text = TzTableModel::preisEingabe(item, value.toString().simplified(), &gueltig);
    if (!gueltig) {
        // Input that no formula can read would store 0; the cell keeps its price.
        return false;
    }
    item->setValue(text);
    // A leaf price typed into a sum column reaches the sums above it as a
    // price set by the program would.
    if (isSummenSpalte(index.column()) && !record->hasChildren() && !record->m_leaving) {
        // The sums already contain the old price, so only the difference is added: a change from
        // 10.00 to 12.50 adds 2.50. The loop then announces each ancestor's cell below the root,
        // which has no index of its own; for a top-level row it does not run at all.
        record->m_parent->addToSumme(index.column(), preisItem->getPreis() - alt);
        for (const TzTreeRecord *p = record->m_parent; p != m_root; p = p->m_parent) {
            const QModelIndex oben = indexOf(p, index.column());
            emit dataChanged(oben, oben);
        }
    }
    emit dataChanged(index, index);
    emit contentChanged(index, text);
    return true;
}

QVariant TzTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0)
        return QVariant();
    if (role == Qt::DisplayRole && section < m_captions.size())
        return m_captions.at(section);
    if (role == Qt::TextAlignmentRole && section < m_columnTypes.size())
        return TzItem::getDefaultAlignment(m_columnTypes.at(section));
    return QVariant();
}

bool TzTreeModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // No row signals are sent from here; a second begin and end pair around those of the announce
    // methods would confuse the views.
    getRecord(parent)->insertChildren(row, count);
    return true;
}

bool TzTreeModel::removeRows(int row, int count, const QModelIndex &parent)
{
    getRecord(parent)->removeChildren(row, count);
    return true;
}

bool TzTreeModel::removeColumns(int column, int count, const QModelIndex &)
{
    const int anzahl = m_columnTypes.size();
    // With 5 columns, removing 2 from column 3 on is accepted because 3 + 2 is 5, while removing 3
    // is refused and nothing changes.
    if (column < 0 || count < 1 || column + count > anzahl)
        return false;
    if (anzahl > 1)
        beginRemoveColumns(QModelIndex(), column, column + count - 1);
    // The position stays the same in each round because the later entries move up: removing two
    // from column 1 on takes out the former columns 1 and 2. Captions are checked separately, as
    // their list can differ in length from the types.
    for (int i = 0; i < count; ++i) {
        if (column < m_columnTypes.size())
            m_columnTypes.removeAt(column);
        if (column < m_captions.size())
            m_captions.removeAt(column);
    }
    m_root->removeColumns(column, count);
    // The history stores column numbers, which would point at the wrong columns after the shift.
    m_sortHistory.clear();
    if (anzahl > 1) {
        endRemoveColumns();
    } else {
        beginResetModel();
        endResetModel();
    }
    return true;
}

Qt::ItemFlags TzTreeModel::flags(const QModelIndex &index) const
{
    const TzItem *item = index.isValid() ? getRecord(index)->getItem(index.column()) : nullptr;
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags;
    if (item->isSelectable())
        flags |= Qt::ItemIsSelectable;
    if (item->isEnabled())
        flags |= Qt::ItemIsEnabled;
    if (item->isEditable())
        flags |= Qt::ItemIsEditable;
    if (item->isCheckable())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// The sort mode picks the levels. SortGanzerBaum sorts from the root downwards, SortUnterEbenen
// leaves the top-level rows in place and sorts below each of them, and otherwise only the top
// level is sorted. A negative column, Qt's sign for no sorting, changes nothing.
void TzTreeModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || !m_root->hasChildren())
        return;
    const QList<QPair<int, Qt::SortOrder>> keys{qMakePair(column, order)};
    switch (m_sortMode) {
    case SortGanzerBaum:
        sortRecords(keys, true, m_root);
        break;
    case SortUnterEbenen:
        for (TzTreeRecord *record : m_root->getChildren())
            sortRecords(keys, true, record);
        break;
    default:
        sortRecords(keys, false, m_root);
        break;
    }
}

void TzTreeModel::sortRecords(const QList<QPair<int, Qt::SortOrder>> &keys, bool recursive, TzTreeRecord *start,
                              int startRow, int endRow)
{
    if (keys.isEmpty())
        return;
    if (!start)
        start = m_root;
    const int column = keys.first().first;
    const Qt::SortOrder order = keys.first().second;

    // Keeps the last three sort columns, newest first and without duplicates. Running through the
    // keys backwards leaves the first key in front: a history of 2, 0 with keys 1, 2 becomes 1, 2,
    // 0, and a later sort by 3 makes it 3, 1, 2. Sorting below another record leaves the history
    // alone.
    if (start == m_root) {
        for (int i = keys.size() - 1; i >= 0; --i) {
            const int spalte = keys.at(i).first;
            for (int k = m_sortHistory.size() - 1; k >= 0; --k) {
                if (m_sortHistory.at(k).first == spalte)
                    m_sortHistory.removeAt(k);
            }
            m_sortHistory.prepend(keys.at(i));
            while (m_sortHistory.size() > 3)
                m_sortHistory.removeLast();
        }
    }

    // Persistent indexes (selection, current index, expanded rows) follow
    // their records, not their row numbers.
    const QModelIndexList vorher = persistentIndexList();
    QList<QPair<TzTreeRecord *, int>> records;
    records.reserve(vorher.size());
    for (const QModelIndex &index : vorher)
        records.append(qMakePair(index.isValid() ? getRecord(index) : nullptr, index.column()));

    emit layoutAboutToBeChanged(QList<QPersistentModelIndex>(), QAbstractItemModel::VerticalSortHint);
    // Both limits at -1 mean all children of the start record; a startRow of -1 beside a given
    // endRow counts as 0.
    if (startRow == -1 && endRow == -1) {
        start->sortChildren(column, order, recursive);
    } else {
        if (endRow < 0)
            endRow = m_root->getChildCount();
        start->sortChildRange(qMax(0, startRow), endRow, column, order, recursive);
    }
    // The new list must match the old one entry by entry, since Qt pairs them by position; an
    // invalid index therefore keeps its slot. indexOf reads m_row, so this can only run once the
    // sort has renumbered the records. A selected record that moved from row 4 to row 0 stays
    // selected there.
    QModelIndexList nachher;
    nachher.reserve(records.size());
    for (const auto &eintrag : qAsConst(records))
        nachher.append(eintrag.first ? indexOf(eintrag.first, eintrag.second) : QModelIndex());
    changePersistentIndexList(vorher, nachher);
    emit layoutChanged(QList<QPersistentModelIndex>(), QAbstractItemModel::NoLayoutChangeHint);

    // Sorting below a single record sends no sorted signal, so the SortUnterEbenen mode ends
    // without one.
    if (start == m_root && m_root->hasChildren())
        emit sorted(column, order);
}

// Only marks the column, so that setData carries later edits of leaf prices upwards; prices
// already in it are not added up here.
void TzTreeModel::addSummenSpalte(int column)
{
    m_summenSpalten.insert(column);
}

void TzTreeModel::setColumnCount(int count)
{
    // A count below 1 empties the whole model, rows included.
    if (count < 1) {
        clear();
        return;
    }
    while (m_columnTypes.size() > count)
        removeColumns(m_columnTypes.size() - 1, 1);
    while (m_columnTypes.size() < count) {
        const int neu = m_columnTypes.size();
        beginInsertColumns(QModelIndex(), neu, neu);
        m_columnTypes.append(TzItem::TypString);
        // setHeaderText may already have stored a caption beyond the last column. It is
        // overwritten with an empty one here, so header texts have to be set after the column
        // count.
        while (m_captions.size() <= neu)
            m_captions.append(QString());
        m_captions[neu] = QString();
        m_root->addColumnString(QString());
        endInsertColumns();
    }
}

// Setting the type a column already has returns early, so its cells are not converted again.
void TzTreeModel::setColumnType(int column, int typ)
{
    // A code without a cell class would leave the column without cells.
    if (column < 0 || column >= m_columnTypes.size() || !TzItem::isGueltigerTyp(typ)
        || m_columnTypes.at(column) == typ)
        return;
    m_root->convertColumn(column, typ);
    m_columnTypes[column] = typ;
}

void TzTreeModel::setHeaderText(int column, const QString &text)
{
    if (column < 0)
        return;
    // A column that does not exist yet only makes the caption list longer; the column count stays
    // as it is.
    while (m_captions.size() <= column)
        m_captions.append(QString());
    m_captions[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// The flag is set only while the rows go, so that their removal sends no row signals inside the
// open reset. It must be cleared again before the end, or later inserts and removals would go
// unannounced.
void TzTreeModel::clear()
{
    beginResetModel();
    m_inReset = true;
    m_root->setChildCount(0);
    m_inReset = false;
    m_columnTypes.clear();
    m_sortHistory.clear();
    m_captions.clear();
    // The root keeps no cells of columns that are gone.
    m_root->removeColumns(0, m_root->getItemCount());
    endResetModel();
}

// Both corners of a dataChanged signal must have the same parent, so each group of children needs
// a signal of its own. A span over several rows first descends into the children of all siblings,
// also those outside the span, and then announces itself; a span within one row announces just
// that row.
void TzTreeModel::emitDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const TzTreeRecord *record = getRecord(topLeft);
    if (topLeft.row() != bottomRight.row() && record->m_parent) {
        const int letzteSpalte = columnCount() - 1;
        for (const TzTreeRecord *geschwister : record->m_parent->getChildren()) {
            if (geschwister->hasChildren()) {
                emitDataChanged(indexOf(geschwister->getChildren().first(), 0),
                                indexOf(geschwister->getChildren().last(), letzteSpalte));
            }
        }
    }
    emit dataChanged(topLeft, bottomRight);
}

void TzTreeModel::refreshAll()
{
    // Without rows or columns there are no corner cells to name, and first() must not be called on
    // an empty list, so the views are reset instead.
    if (!m_root->hasChildren() || m_columnTypes.isEmpty()) {
        beginResetModel();
        endResetModel();
        return;
    }
    emitDataChanged(indexOf(m_root->getChildren().first(), 0),
                    indexOf(m_root->getChildren().last(), m_columnTypes.size() - 1));
}
