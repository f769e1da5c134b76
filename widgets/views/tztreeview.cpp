/*
 * Shows a tree of records and translates between Qt's indexes and the record pointers that callers
 * hold. The model does the work on rows, columns and sorting, and its signals are passed on as the
 * view's own. The view adds navigation, column widths, copying as tab-separated text, a header
 * menu and a text filter. The filter hides rows in the view and changes nothing in the records but
 * the bold mark in column 0, so the model still counts what is hidden.
 */
#include "widgets/views/tztreeview.h"
#include "widgets/views/tzkontextmenue.h"

#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreeitemdelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

TzTreeViewBase::TzTreeViewBase(QWidget *parent) : QTreeView(parent)
{
}

void TzTreeViewBase::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit selectionHasChanged();
}

void TzTreeViewBase::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    emit currentIndexChanged(current);
}

TzTreeView::TzTreeView(QWidget *parent) : TzTreeViewBase(parent), m_model(new TzTreeModel(this))
{
    // Makes the pointer type known by name, which queued connections need to carry it as an
    // argument.
    qRegisterMetaType<TzTreeRecord *>("TzTreeRecord*");
    setModel(m_model);
    m_delegate = new TzTreeItemDelegate(m_model, this);
    setItemDelegate(m_delegate);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);

    connect(m_model, &TzTreeModel::contentChanged, this, &TzTreeView::contentChanged);
    connect(m_model, &TzTreeModel::itemChecked, this, &TzTreeView::itemChecked);
    connect(m_model, &TzTreeModel::sorted, this, &TzTreeView::sorted);
    connect(this, &QAbstractItemView::activated, this, &TzTreeView::slotActivated);
    // A right click on the header takes two steps: this slot turns the position into a section and
    // emits contextMenuHeaderRequested, which opens the menu. Without the CustomContextMenu policy
    // the header would not send the first signal.
    connect(header(), &QWidget::customContextMenuRequested, this, &TzTreeView::slotContextMenuHeaderRequested);
    connect(this, &TzTreeView::contextMenuHeaderRequested, this, &TzTreeView::slotHeaderContextMenu);
}

TzTreeView::~TzTreeView()
{
    // The delegate has no parent; the view goes first so that no editor is
    // left to it.
    setItemDelegate(nullptr);
    // The model is a child of the view and lives until the base destructor, so the delegate, which
    // was given the model, goes while it still exists.
    delete m_delegate;
}

void TzTreeView::setRowCount(int count)
{
    m_model->getRootRecord()->setChildCount(count);
}

bool TzTreeView::clearRecords()
{
    return m_model->removeRows(0, m_model->rowCount());
}

// Returns the most recent sort column. Without a sort the result is -1 and order keeps the value
// the caller put in.
int TzTreeView::getSortierung(Qt::SortOrder &order) const
{
    const auto &historie = m_model->getSortHistory();
    if (historie.isEmpty())
        return -1;
    order = historie.first().second;
    return historie.first().first;
}

void TzTreeView::sortRecords(int column, Qt::SortOrder order)
{
    if (column >= 0 && m_model->rowCount() > 0)
        m_model->sort(column, order);
}

QModelIndex TzTreeView::getLastCurrentIndex() const
{
    return m_lastCurrentIndex.isValid() ? QModelIndex(m_lastCurrentIndex) : QModelIndex();
}

TzTreeRecord *TzTreeView::addRecord()
{
    const int row = m_model->rowCount();
    m_model->insertRows(row, 1);
    return m_model->getTopLevelRecord(row);
}

void TzTreeView::removeTopLevelRecord(int row)
{
    m_model->removeRows(row, 1);
}

int TzTreeView::rowCount() const
{
    return m_model->rowCount();
}

int TzTreeView::columnCount() const
{
    return m_model->columnCount();
}

void TzTreeView::setColumnCount(int count)
{
    m_model->setColumnCount(count);
}

void TzTreeView::setColumnType(int column, int typ)
{
    m_model->setColumnType(column, typ);
}

void TzTreeView::setColumnName(int column, const QString &text)
{
    m_model->setHeaderText(column, text);
}

int TzTreeView::getColumnType(int column) const
{
    return m_model->getColumnType(column);
}

void TzTreeView::setColumnVisible(int column, bool visible)
{
    setColumnHidden(column, !visible);
}

void TzTreeView::setSortMode(int mode)
{
    m_model->setSortMode(mode);
}

void TzTreeView::addSummenSpalte(int column)
{
    m_model->addSummenSpalte(column);
}

TzTreeRecord *TzTreeView::getRecord(const QModelIndex &index) const
{
    return m_model->getRecord(index);
}

TzTreeRecord *TzTreeView::getCurrentRecord() const
{
    const QModelIndex index = currentIndex();
    // getRecord answers an invalid index with the root, so the check keeps callers from taking the
    // invisible root for the current record.
    return index.isValid() ? m_model->getRecord(index) : nullptr;
}

TzTreeRecord *TzTreeView::getTopLevelRecord(int row) const
{
    return m_model->getTopLevelRecord(row);
}

QList<TzTreeRecord *> TzTreeView::getAllRecords() const
{
    return m_model->getAllRecords();
}

TzItem *TzTreeView::getItem(const QModelIndex &index) const
{
    return m_model->getItem(index);
}

// Row numbers count within the parent: a selected top-level row 2 and a selected child row 2 both
// give 2.
QList<int> TzTreeView::getSelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    const QModelIndexList indexes = selectionModel()->selectedRows(0);
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    return rows;
}

// Opens from the top down, as getAncestors lists the root last. The root is skipped because it has
// no index, and the record itself is not expanded.
void TzTreeView::expandAncestors(const TzTreeRecord *record)
{
    const QList<TzTreeRecord *> vorfahren = record->getAncestors();
    for (auto it = vorfahren.crbegin(); it != vorfahren.crend(); ++it) {
        if ((*it)->getParent())
            expand((*it)->getModelIndex(0));
    }
}

void TzTreeView::setCurrentRecord(TzTreeRecord *record)
{
    if (!record) {
        // NoUpdate leaves the selection alone. currentChanged ignores the invalid index, so its
        // signals are not sent and m_lastCurrentIndex is not overwritten.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    expandAncestors(record);
    int column = 0;
    // Takes the first visible column: with columns 0 and 1 hidden out of 4 that is 2. The bound
    // stops at the last column, so with all four hidden the result is 3.
    while (column < columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex index = record->getModelIndex(column);
    scrollTo(index);
    setCurrentIndex(index);
}

void TzTreeView::showIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    expandAncestors(m_model->getRecord(index));
    scrollTo(index);
}

void TzTreeView::showRecordColumn(TzTreeRecord *record, int column)
{
    if (record)
        showIndex(record->getModelIndex(column));
}

// Looks at the record's own row only: a record below a hidden parent is not reported as hidden.
bool TzTreeView::isRecordHidden(const TzTreeRecord *record) const
{
    if (!record || !record->getParent())
        return false;
    return isRowHidden(record->getRow(), record->getParentIndex());
}

// A hidden current record counts as none, and the search then begins at the first visible
// top-level record. Otherwise indexBelow picks the next row on display, which may lie on another
// level; after the last one nothing changes.
void TzTreeView::selectNextRecord()
{
    QModelIndex index = currentIndex();
    if (index.isValid() && isRecordHidden(m_model->getRecord(index)))
        index = QModelIndex();
    if (!index.isValid()) {
        for (int row = 0; row < rowCount(); ++row) {
            TzTreeRecord *record = getTopLevelRecord(row);
            if (!isRecordHidden(record)) {
                setCurrentRecord(record);
                return;
            }
        }
        return;
    }
    const QModelIndex unten = indexBelow(index);
    if (unten.isValid())
        setCurrentRecord(m_model->getRecord(unten));
}

// Without a usable current record this starts at the last visible top-level record itself, not at
// an expanded child below it.
void TzTreeView::selectPreviousRecord()
{
    QModelIndex index = currentIndex();
    if (index.isValid() && isRecordHidden(m_model->getRecord(index)))
        index = QModelIndex();
    if (!index.isValid()) {
        for (int row = rowCount() - 1; row >= 0; --row) {
            TzTreeRecord *record = getTopLevelRecord(row);
            if (!isRecordHidden(record)) {
                setCurrentRecord(record);
                return;
            }
        }
        return;
    }
    const QModelIndex oben = indexAbove(index);
    if (oben.isValid())
        setCurrentRecord(m_model->getRecord(oben));
}

void TzTreeView::confirmCurrentIndex()
{
    const QModelIndex index = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
    if (index.isValid()) {
        setCurrentIndex(index);
        setFocus();
    }
}

void TzTreeView::refreshRecord(TzTreeRecord *record)
{
    if (record && record->getParent())
        m_model->emitDataChanged(record->getModelIndex(0), record->getModelIndex(qMax(0, columnCount() - 1)));
}

void TzTreeView::refreshAll()
{
    m_model->refreshAll();
}

void TzTreeView::setPixmap(const QModelIndex &index, const QPixmap &pixmap, const QString &cacheKey)
{
    if (TzItem *item = m_model->getItem(index))
        item->setPixmap(pixmap, cacheKey);
}

void TzTreeView::clearPixmap(const QModelIndex &index)
{
    if (TzItem *item = m_model->getItem(index))
        item->clearPixmap();
}

int TzTreeView::getBreitenGrenze() const
{
    // One cap for every tree of the process, taken from the first that asks.
    static const int grenze = Tz::getTextWidth(font(), QString(20, QLatin1Char('W')));
    return grenze;
}

void TzTreeView::adjustColumnWidths(int mode, int exceptedColumn)
{
    for (int column = 0; column < columnCount(); ++column) {
        if (column != exceptedColumn)
            adjustColumnWidth(column, mode);
    }
}

// Mode 0 fits the contents with no cap from here, mode 1 takes the larger of contents and caption
// up to the cap, and other modes do nothing. With a cap of 300, a wish of 500 becomes 300 and one
// of 120 stays.
void TzTreeView::adjustColumnWidth(int column, int mode)
{
    if (isColumnHidden(column))
        return;
    if (mode == 0) {
        resizeColumnToContents(column);
    } else if (mode == 1) {
        const int breite = qMax(sizeHintForColumn(column), header()->sectionSizeHint(column));
        header()->resizeSection(column, qMin(breite, getBreitenGrenze()));
    }
}

void TzTreeView::slotAdjustAllColumns()
{
    adjustColumnWidths(0);
}

// A tab follows each field, the last one included: a record at depth 1 with the cells A and B
// gives 1, tab, A, tab, B, tab, line end. Visible columns come in logical order, even if the user
// has moved them.
QString TzTreeView::getCopyText(const QList<TzTreeRecord *> &records, bool hierarchisch) const
{
    QList<int> spalten;
    for (int column = 0; column < columnCount(); ++column) {
        if (!isColumnHidden(column))
            spalten.append(column);
    }
    const QChar tab(QLatin1Char('\t'));
    const QChar zeilenEnde(QLatin1Char('\n'));
    QString text;
    if (hierarchisch)
        text += tr("Hierarchie") + tab;
    for (int column : qAsConst(spalten))
        text += m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + tab;
    text += zeilenEnde;
    for (const TzTreeRecord *record : records) {
        if (hierarchisch)
            text += QString::number(record->getDepth()) + tab;
        for (int column : qAsConst(spalten)) {
            const TzItem *item = record->getItem(column);
            // A missing cell still writes its tab, which keeps the following columns under their
            // captions.
            text += (item ? item->getText() : QString()) + tab;
        }
        text += zeilenEnde;
    }
    return text;
}

// The given records with their descendants are the candidates, and the depths among them decide
// whether to ask. A single leaf has one depth and brings no question; a record with children
// brings at least two. A yes copies the candidates with a depth column, otherwise the given
// records go alone, or the top level when none are given.
void TzTreeView::copyToClipboard(const QList<TzTreeRecord *> &records)
{
    QList<TzTreeRecord *> kandidaten;
    {
        // A selected record below another selected one would otherwise come
        // twice.
        QSet<TzTreeRecord *> gesehen;
        const QList<TzTreeRecord *> alle =
            records.isEmpty() ? m_model->getAllRecords() : TzTreeRecord::collectSubtrees(records);
        for (TzTreeRecord *record : alle) {
            if (!gesehen.contains(record)) {
                gesehen.insert(record);
                kandidaten.append(record);
            }
        }
    }
    QSet<int> tiefen;
    for (const TzTreeRecord *record : qAsConst(kandidaten)) {
        tiefen.insert(record->getDepth());
        if (tiefen.size() > 1)
            break;
    }
    bool hierarchisch = false;
    if (tiefen.size() > 1) {
        // The result is the number of the button, and 0, the first one, means yes; another result
        // copies the flat list.
        hierarchisch = InfoBox::showHinweis(
                           tr("Sollen auch hierarchisch untergeordnete Einträge in die Zwischenablage gelegt werden?"),
                           tr("&Ja"), tr("&Nein"), QString(), 1, 1)
                       == 0;
    }
    QString text;
    if (hierarchisch) {
        text = getCopyText(kandidaten, true);
    } else {
        QList<TzTreeRecord *> zeilen = records;
        if (records.isEmpty())
            zeilen = m_model->getRootRecord()->getChildren();
        text = getCopyText(zeilen, false);
    }
    QApplication::clipboard()->setText(text);
}

QMenu *TzTreeView::createHeaderMenu(int)
{
    auto *menu = new QMenu(this);
    if (selectionMode() != QAbstractItemView::NoSelection) {
        const int anzahl = getSelectedRows().size();
        QAction *kopieren = menu->addAction(Tz::getIcon(Tz::IconKopieren),
                                            Tz::getAnzahlText(anzahl, tr("Aktuelle Zeile in Zwischenablage kopieren"),
                                                              tr("%d Zeilen in Zwischenablage kopieren")));
        kopieren->setData(int(AktionZeilenKopieren));
        kopieren->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        kopieren->setEnabled(anzahl > 0);
    }
    QAction *alles = menu->addAction(tr("Alle Zeilen der obersten Hierarchie in Zwischenablage kopieren"));
    alles->setData(int(AktionAllesKopieren));
    alles->setEnabled(rowCount() > 0);
    return menu;
}

bool TzTreeView::handleHeaderMenuAction(QAction *action, int)
{
    if (!action)
        return true;
    switch (action->data().toInt()) {
    case AktionZeilenKopieren: {
        QList<TzTreeRecord *> records;
        const QModelIndexList zeilen = selectionModel()->selectedRows(0);
        for (const QModelIndex &index : zeilen)
            records.append(m_model->getRecord(index));
        // An empty list would make copyToClipboard take the whole top level, so it must not be
        // passed on here.
        if (!records.isEmpty())
            copyToClipboard(records);
        break;
    }
    case AktionAllesKopieren:
        copyToClipboard();
        break;
    default:
        break;
    }
    return true;
}

void TzTreeView::slotHeaderContextMenu(int section)
{
    QMenu *menu = createHeaderMenu(section);
    if (!menu)
        return;
    QAction *action = menu->exec(QCursor::pos());
    handleHeaderMenuAction(action, section);
    // The chosen action belongs to the menu, so the menu may go only after the action has been
    // handled.
    delete menu;
}

void TzTreeView::slotContextMenuHeaderRequested(const QPoint &point)
{
    // The logical section remains the model's column when the user moves sections; a click beyond
    // the last one gives -1.
    emit contextMenuHeaderRequested(header()->logicalIndexAt(point));
}

void TzTreeView::slotActivated(const QModelIndex &index)
{
    emit recordActivated(m_model->getRecord(index));
}

// Each leaf decides for its path: a match on the leaf or on an ancestor shows the whole path, and
// what lies on no such path is hidden. For a parent Tisch with the leaves Bein and Platte, the
// text bein shows Tisch and Bein, while tisch shows all three. An empty text matches wherever one
// of the columns has a cell and so brings those rows back.
void TzTreeView::filterRecords(const QString &text, const QSet<int> &columns, bool collapse, bool mark,
                               int minimumLength, const QHash<TzTreeRecord *, QStringList> &extraTexts)
{
    const QList<TzTreeRecord *> alle = m_model->getAllRecords();
    // Bold needs three characters: with ab the old marks are cleared below but none are set, with
    // abc the matches turn bold.
    const bool markieren = mark && text.size() > 2;
    QSet<const TzTreeRecord *> zeigen;
    QSet<const TzTreeRecord *> treffer;
    // Each record is tested once, however many leaves lie below it.
    QHash<const TzTreeRecord *, bool> geprueft;
    auto passt = [&](TzTreeRecord *record) {
        auto it = geprueft.constFind(record);
        if (it != geprueft.constEnd())
            return it.value();
        bool ja = record->containsText(text, columns, false);
        if (!ja) {
            const QStringList zusatz = extraTexts.value(record);
            for (const QString &eintrag : zusatz) {
                if (eintrag.contains(text, Qt::CaseInsensitive)) {
                    ja = true;
                    break;
                }
            }
        }
        geprueft.insert(record, ja);
        if (ja) {
            treffer.insert(record);
            if (markieren) {
                if (TzItem *item = record->getItem(0))
                    item->setBold(true);
            }
        }
        return ja;
    };

    for (TzTreeRecord *record : alle) {
        // This needs parents to come before their children in the list: testing a leaf marks its
        // ancestors, and a later reset would wipe that mark.
        if (mark) {
            if (TzItem *item = record->getItem(0))
                item->setBold(false);
        }
        if (record->hasChildren() || zeigen.contains(record))
            continue;
        // The invisible root is no part of what the user sees; its cells hold
        // the grand totals, which must not make every record a match.
        QList<TzTreeRecord *> pfad = record->getAncestors();
        pfad.removeLast();
        pfad.prepend(record);
        bool gefunden = false;
        // passt stands on the left so that it runs for the whole path. The other way round, the
        // first match would end the tests, and matching ancestors could miss their mark and their
        // place in treffer.
        for (TzTreeRecord *p : qAsConst(pfad))
            gefunden = passt(p) || gefunden;
        if (gefunden) {
            for (const TzTreeRecord *p : qAsConst(pfad))
                zeigen.insert(p);
        }
    }

    // Has to come before the loop below, which opens the paths to the matches again.
    if (collapse)
        collapseAll();

    // With a minimumLength of 3, ab filters without expanding and abc opens the matches.
    const bool aufklappen = text.size() >= minimumLength;
    for (TzTreeRecord *record : alle) {
        const QModelIndex parentIndex = record->getParentIndex();
        if (!zeigen.contains(record)) {
            setRowHidden(record->getRow(), parentIndex, true);
            if (currentIndex() == record->getModelIndex(0))
                selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        } else {
            setRowHidden(record->getRow(), parentIndex, false);
        }
        if (aufklappen && treffer.contains(record)) {
            expandAncestors(record);
            expand(record->getModelIndex(0));
        }
    }
    viewport()->update();
}

void TzTreeView::keyPressEvent(QKeyEvent *event)
{
    if (TzKontextMenue::openByKey(this, event))
        return;
    TzTreeViewBase::keyPressEvent(event);
    if (event == QKeySequence::Copy) {
        const QModelIndex index = currentIndex();
        if (index.isValid() && index.column() >= 0) {
            const TzItem *item = m_model->getItem(index);
            if (item && !item->getText().isEmpty())
                QApplication::clipboard()->setText(item->getText());
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The index is read after the signal, so a slot that moves to another cell has its choice
        // confirmed rather than undone.
        emit returnPressed();
        const QModelIndex index = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
        if (index.isValid()) {
            setCurrentIndex(index);
            setFocus();
        }
        return;
    }
    if (event->key() == Qt::Key_C && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        copyToClipboard();
}

void TzTreeView::focusInEvent(QFocusEvent *event)
{
    TzTreeViewBase::focusInEvent(event);
    emit focusBekommen();
}

void TzTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    m_kontextMenuePosition = TzKontextMenue::getPosition(this, event);
    emit contextMenuRequested(TzKontextMenue::getIndex(this, event));
}

QPoint TzTreeView::getContextMenuPosition() const
{
    return m_kontextMenuePosition;
}

void TzTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // An emptied current index is passed over, which keeps the last real one for
    // getLastCurrentIndex.
    if (!current.isValid())
        return;
    // Moving between columns of one row does not count as a new record. The signal goes out before
    // m_lastCurrentIndex is updated, so its slots still read the former index there.
    if (!previous.isValid() || previous.row() != current.row() || previous.parent() != current.parent())
        emit currentRecordChanged(m_model->getRecord(current));
    // Calls QTreeView directly, because TzTreeViewBase emits currentIndexChanged itself and slots
    // would hear it twice.
    QTreeView::currentChanged(current, previous);
    m_lastCurrentIndex = current;
    emit currentIndexChanged(current);
}

// MoveNext, which Qt uses for the Tab key, stays on the current cell. confirmCurrentIndex and the
// Enter key ask for the same move, so they set the current cell again and take the focus.
QModelIndex TzTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == QAbstractItemView::MoveNext)
        return currentIndex();
    return TzTreeViewBase::moveCursor(cursorAction, modifiers);
}
