// Frozen rows and columns of TzTable: overlay tables of the same class that
// keep the first rows or columns in view.

#include "widgets/views/tztable.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace {

// Repeats a size change of the main table's section in an overlay. Hiding a
// section arrives as a resize to 0 and showing it again as a resize from 0,
// so hidden columns and rows (the full-text filter) follow in the overlay too.
void folgeSektion(QHeaderView *overlay, const QHeaderView *haupt, int logical, int newSize)
{
    if (logical < 0 || logical >= overlay->count())
        return;
    if (newSize == 0 || haupt->isSectionHidden(logical)) {
        overlay->hideSection(logical);
        return;
    }
    if (overlay->isSectionHidden(logical))
        overlay->showSection(logical);
    overlay->resizeSection(logical, newSize);
}

// Hidden states of the main table's sections below `bis` (all when
// negative). A header that stretches sections hides a section without
// resizing it to 0, so the states are compared whenever any section changed.
void gleicheVersteckte(QHeaderView *overlay, const QHeaderView *haupt, int bis)
{
    const int anzahl = bis < 0 ? haupt->count() : qMin(bis, haupt->count());
    for (int logical = 0; logical < anzahl && logical < overlay->count(); ++logical) {
        const bool versteckt = haupt->isSectionHidden(logical);
        if (overlay->isSectionHidden(logical) != versteckt)
            folgeSektion(overlay, haupt, logical, versteckt ? 0 : haupt->sectionSize(logical));
    }
}

// Section sizes and hidden states of the main table's header for the
// sections below `bis` (all when negative).
void uebernimmSektionen(QHeaderView *overlay, const QHeaderView *haupt, int bis)
{
    const int anzahl = bis < 0 ? haupt->count() : qMin(bis, haupt->count());
    for (int logical = 0; logical < anzahl && logical < overlay->count(); ++logical)
        folgeSektion(overlay, haupt, logical, haupt->isSectionHidden(logical) ? 0 : haupt->sectionSize(logical));
}

// The overlay's sections take whatever size the main table's sections have,
// also below the least size the overlay's own headers would allow, so that
// both show every cell at one place.
void erlaubeJedeGroesse(TzTable *overlay)
{
    overlay->horizontalHeader()->setMinimumSectionSize(0);
    overlay->verticalHeader()->setMinimumSectionSize(0);
}

// Clicks into a frozen strip are clicks into the table: screens listen to
// the main table only.
void leiteKlicksWeiter(TzTable *overlay, TzTable *haupt)
{
    QObject::connect(overlay, &TzTable::clickedCell, haupt, &TzTable::clickedCell);
    QObject::connect(overlay, &TzTable::doubleClickedCell, haupt, &TzTable::doubleClickedCell);
    QObject::connect(overlay, &TzTable::buttonClicked, haupt, &TzTable::buttonClicked);
}

// Places the overlays again when the main table's viewport changes size
// without the table itself changing size, as when a scroll bar appears.
class ViewportBeobachter : public QObject
{
public:
    explicit ViewportBeobachter(TzTable *table)
        : QObject(table)
        , m_table(table)
    {
        table->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == m_table->viewport())
            m_table->updateFrozenGeometry();
        return false;
    }

private:
    TzTable *m_table;
};

// Keeps the overlays placed while rows come and go, sorts move frozen rows
// of other heights to the top and scroll bars appear; set up once per table.
void folgeGeometrie(TzTable *table)
{
    const QString name = QStringLiteral("tzFrozenGeometrie");
    if (table->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *beobachter = new ViewportBeobachter(table);
    beobachter->setObjectName(name);
    const TzTableModel *model = table->getModel();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, table, &TzTable::updateFrozenGeometry);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, table, &TzTable::updateFrozenGeometry);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, table, &TzTable::updateFrozenGeometry);
    QObject::connect(model, &QAbstractItemModel::columnsRemoved, table, &TzTable::updateFrozenGeometry);
    // After a sort both views have moved their row heights with the rows.
    QObject::connect(table, &TzTable::hasSorted, table, &TzTable::updateFrozenGeometry);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, table, &TzTable::updateFrozenGeometry,
                     Qt::QueuedConnection);
    QObject::connect(model, &QAbstractItemModel::modelReset, table, &TzTable::updateFrozenGeometry);
}

} // namespace

void TzTable::setFrozenRows(int anzahl_frozen_rows)
{
    const int neu = qMax(0, anzahl_frozen_rows);
    if (neu == m_numFrozenRows)
        return;
    const int alt = m_numFrozenRows;
    m_numFrozenRows = neu;
    folgeGeometrie(this);

    if (m_frozenRowsTable) {
        // The strip stays; with 0 rows it is 0 pixels high.
        updateFrozenGeometry();
    } else {
        auto *overlay = new TzTable(this);
        overlay->resize(0, 0);
        overlay->setTableModel(m_model);
        // The main table sorts the shared model; the overlay only shows it.
        disconnect(m_model, &TzTableModel::wantSort, overlay, qOverload<int, Qt::SortOrder>(&TzTable::slotSort));
        overlay->setFocusPolicy(Qt::NoFocus);

        overlay->horizontalHeader()->hide();
        if (verticalHeader()->isHidden())
            overlay->verticalHeader()->hide();
        overlay->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        erlaubeJedeGroesse(overlay);

        overlay->setFrameShape(QFrame::NoFrame);
        overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        overlay->setSelectionMode(NoSelection);

        overlay->m_isFrozenRowsTable = true;
        overlay->m_ownerTable = this;
        m_frozenRowsTable = overlay;
        overlay->show();
        overlay->raise();

        uebernimmSektionen(overlay->horizontalHeader(), horizontalHeader(), -1);
        updateFrozenGeometry();

        connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TzTable::slotUpdateFrozenRowsSectionWidth,
                Qt::UniqueConnection);
        connect(verticalHeader(), &QHeaderView::sectionResized, this, &TzTable::slotUpdateFrozenRowsSectionHeight,
                Qt::UniqueConnection);
        connect(overlay->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
                &QScrollBar::setValue);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, overlay->horizontalScrollBar(),
                &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TzTable::slotFrozenRowsSectionMoved,
                Qt::UniqueConnection);
        connect(horizontalHeader(), &QHeaderView::geometriesChanged, overlay, [this, overlay]() {
            gleicheVersteckte(overlay->horizontalHeader(), horizontalHeader(), -1);
        });
        overlay->horizontalScrollBar()->setValue(horizontalScrollBar()->value());

        overlay->setVerticalScrollMode(ScrollPerItem);
        setVerticalScrollMode(ScrollPerItem);
        leiteKlicksWeiter(overlay, this);

        if (m_numFrozenColumns > 0)
            overlay->setFrozenColumns(m_numFrozenColumns);
    }

    // The corner strip of the frozen-columns overlay shows the same rows.
    if (m_frozenColumnsTable && m_frozenColumnsTable->m_frozenRowsTable)
        m_frozenColumnsTable->setFrozenRows(neu);

    emit numFrozenRowsChanged(alt, neu);
}

void TzTable::setFrozenColumns(int anzahl_frozen_columns)
{
    const int neu = qMax(0, anzahl_frozen_columns);
    if (neu == m_numFrozenColumns)
        return;
    const int alt = m_numFrozenColumns;
    m_numFrozenColumns = neu;
    folgeGeometrie(this);

    if (m_frozenColumnsTable && neu > 0) {
        uebernimmSektionen(m_frozenColumnsTable->horizontalHeader(), horizontalHeader(), neu);
        updateFrozenGeometry();
    } else if (m_frozenColumnsTable) {
        delete m_frozenColumnsTable;
        m_frozenColumnsTable = nullptr;
    } else {
        auto *overlay = new TzTable(this);
        overlay->resize(0, 0);
        overlay->setTableModel(m_model);
        disconnect(m_model, &TzTableModel::wantSort, overlay, qOverload<int, Qt::SortOrder>(&TzTable::slotSort));
        overlay->setFocusPolicy(Qt::NoFocus);

        overlay->verticalHeader()->hide();
        if (horizontalHeader()->isHidden())
            overlay->horizontalHeader()->hide();
        overlay->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        erlaubeJedeGroesse(overlay);

        overlay->setFrameShape(QFrame::NoFrame);
        if (isSortingEnabled()) {
            // Switching sorting on sorts by the header's indicator at once;
            // with no indicator the sort request is an empty one.
            QHeaderView *header = overlay->horizontalHeader();
            const bool blockiert = header->blockSignals(true);
            header->setSortIndicator(-1, Qt::AscendingOrder);
            header->blockSignals(blockiert);
            overlay->setSortingEnabled(true);
        }
        overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        overlay->setSelectionMode(NoSelection);

        overlay->m_isFrozenColumnsTable = true;
        overlay->m_ownerTable = this;
        m_frozenColumnsTable = overlay;
        overlay->show();
        overlay->raise();

        uebernimmSektionen(overlay->verticalHeader(), verticalHeader(), -1);
        uebernimmSektionen(overlay->horizontalHeader(), horizontalHeader(), neu);
        updateFrozenGeometry();

        connect(horizontalHeader(), &QHeaderView::sectionResized, this,
                &TzTable::slotUpdateFrozenColumnsSectionWidth, Qt::UniqueConnection);
        connect(verticalHeader(), &QHeaderView::sectionResized, this, &TzTable::slotUpdateFrozenColumnsSectionHeight,
                Qt::UniqueConnection);
        connect(overlay->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, overlay->verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalHeader(), &QHeaderView::sectionMoved, this, &TzTable::slotFrozenColumnsSectionMoved,
                Qt::UniqueConnection);
        connect(horizontalHeader(), &QHeaderView::geometriesChanged, overlay, [this, overlay]() {
            gleicheVersteckte(overlay->horizontalHeader(), horizontalHeader(), m_numFrozenColumns);
            updateFrozenGeometry();
        });

        overlay->setVerticalScrollMode(ScrollPerItem);
        setVerticalScrollMode(ScrollPerItem);
        overlay->setSelectionBehavior(selectionBehavior());
        overlay->setSelectionMode(selectionMode());
        overlay->verticalScrollBar()->setValue(verticalScrollBar()->value());

        connect(this, &TzTable::selectionHasChanged, this, &TzTable::slotSelectionChanged, Qt::UniqueConnection);
        connect(overlay, &TzTable::selectionHasChanged, this, &TzTable::slotFrozenColumnsSelectionChanged);

        disconnect(overlay, &TzTable::contextMenuHeaderRequested, overlay, &TzTable::slotHeaderContextMenu);
        connect(overlay, &TzTable::contextMenuHeaderRequested, this, &TzTable::slotHeaderContextMenu);
        connect(overlay, &TzTable::contextMenuRequested, this, &TzTable::contextMenuRequested);

        disconnect(overlay->horizontalHeader(), &QHeaderView::sectionClicked, overlay,
                   &TzTable::slotHorizontalHeaderClicked);
        connect(overlay->horizontalHeader(), &QHeaderView::sectionClicked, this,
                &TzTable::slotHorizontalHeaderClicked);
        // The strip's captions carry the main table's sort indicator.
        auto folgeSortierung = [this, overlay]() {
            QHeaderView *header = overlay->horizontalHeader();
            const bool blockiert = header->blockSignals(true);
            header->setSortIndicatorShown(horizontalHeader()->isSortIndicatorShown());
            header->setSortIndicator(horizontalHeader()->sortIndicatorSection(),
                                     horizontalHeader()->sortIndicatorOrder());
            header->blockSignals(blockiert);
        };
        folgeSortierung();
        connect(this, &TzTable::hasSorted, overlay, folgeSortierung);
        leiteKlicksWeiter(overlay, this);

        if (m_numFrozenRows > 0)
            overlay->setFrozenRows(m_numFrozenRows);
        slotSelectionChanged();
    }

    // The corner strip of the frozen-rows overlay shows the same columns.
    if (m_frozenRowsTable && m_frozenRowsTable->m_frozenColumnsTable)
        m_frozenRowsTable->setFrozenColumns(neu);

    emit numFrozenColsChanged(alt, neu);
}

void TzTable::updateFrozenGeometry()
{
    const int f = frameWidth();
    if (m_frozenRowsTable && rowCount() > 0) {
        int hoehe = 0;
        for (int row = 0; row < m_numFrozenRows && row < rowCount(); ++row) {
            // A frozen row whose height was set before the strip existed.
            if (m_frozenRowsTable->rowHeight(row) != rowHeight(row))
                folgeSektion(m_frozenRowsTable->verticalHeader(), verticalHeader(), row, rowHeight(row));
            hoehe += rowHeight(row);
        }
        m_frozenRowsTable->setGeometry(f, horizontalHeader()->height() + f,
                                       viewport()->width() + verticalHeader()->width() - f, hoehe);
    }
    if (m_frozenColumnsTable && columnCount() > 0) {
        int breite = 0;
        for (int column = 0; column < m_numFrozenColumns && column < columnCount(); ++column)
            breite += columnWidth(column);
        // The strip starts right of the row numbers, where the main table's
        // first column starts, so that both show the column at one place.
        m_frozenColumnsTable->setGeometry(f + verticalHeader()->width(), f, breite,
                                          horizontalHeader()->height() + viewport()->height());
    }
}

void TzTable::slotUpdateFrozenRowsSectionWidth(int logicalIndex, int, int newSize)
{
    if (!m_frozenRowsTable)
        return;
    folgeSektion(m_frozenRowsTable->horizontalHeader(), horizontalHeader(), logicalIndex, newSize);
    gleicheVersteckte(m_frozenRowsTable->horizontalHeader(), horizontalHeader(), -1);
}

void TzTable::slotUpdateFrozenRowsSectionHeight(int logicalIndex, int, int newSize)
{
    if (!m_frozenRowsTable || logicalIndex >= m_numFrozenRows)
        return;
    folgeSektion(m_frozenRowsTable->verticalHeader(), verticalHeader(), logicalIndex, newSize);
    updateFrozenGeometry();
}

void TzTable::slotUpdateFrozenColumnsSectionWidth(int logicalIndex, int, int newSize)
{
    if (!m_frozenColumnsTable)
        return;
    if (logicalIndex < m_numFrozenColumns)
        folgeSektion(m_frozenColumnsTable->horizontalHeader(), horizontalHeader(), logicalIndex, newSize);
    gleicheVersteckte(m_frozenColumnsTable->horizontalHeader(), horizontalHeader(), m_numFrozenColumns);
    updateFrozenGeometry();
}

void TzTable::slotUpdateFrozenColumnsSectionHeight(int logicalIndex, int, int newSize)
{
    if (!m_frozenColumnsTable)
        return;
    folgeSektion(m_frozenColumnsTable->verticalHeader(), verticalHeader(), logicalIndex, newSize);
}

void TzTable::slotFrozenRowsSectionMoved(int, int oldvisual, int newvisual)
{
    if (m_frozenRowsTable)
        m_frozenRowsTable->horizontalHeader()->moveSection(oldvisual, newvisual);
}

void TzTable::slotFrozenColumnsSectionMoved(int, int oldvisual, int newvisual)
{
    if (m_frozenColumnsTable)
        m_frozenColumnsTable->verticalHeader()->moveSection(oldvisual, newvisual);
}

void TzTable::slotSelectionChanged()
{
    if (!m_frozenColumnsTable)
        return;
    disconnect(m_frozenColumnsTable, &TzTable::selectionHasChanged, this, &TzTable::slotFrozenColumnsSelectionChanged);
    m_frozenColumnsTable->selectRows(getSelectedRows());
    connect(m_frozenColumnsTable, &TzTable::selectionHasChanged, this, &TzTable::slotFrozenColumnsSelectionChanged);
}

void TzTable::slotFrozenColumnsSelectionChanged()
{
    if (!m_frozenColumnsTable)
        return;
    disconnect(this, &TzTable::selectionHasChanged, this, &TzTable::slotSelectionChanged);
    selectRows(m_frozenColumnsTable->getSelectedRows());
    connect(this, &TzTable::selectionHasChanged, this, &TzTable::slotSelectionChanged, Qt::UniqueConnection);
}

void TzTable::scrollContentsBy(int dx, int dy)
{
    if (!m_isFrozenRowsTable) {
        QTableView::scrollContentsBy(dx, dy);
        return;
    }
    // The strip always shows the top rows; only the sideways scrolling of the
    // main table reaches it.
    QTableView::scrollContentsBy(dx, 0);
    if (verticalScrollBar()->value() != 0)
        verticalScrollBar()->setValue(0);
}
