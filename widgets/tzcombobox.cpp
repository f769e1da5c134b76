/*
 * A combo box whose list is a table in a popup of its own, with a full-text search, hints beside
 * the rows, headings and separators. The table's model is also the combo's, so a row number means
 * the same in both, while callers name an item by the integer kept in a hidden column. Opening
 * hides the rows flagged for it, sizes the table and places the popup; typing filters the rows,
 * tidies the marker rows and lays the popup out again. A click or Return closes the popup, makes
 * the row current and emits activated, which a slot turns into the item's integer. Closing has to
 * pass through hidePopup, which undoes what opening and searching hid.
 */
#include "widgets/tzcombobox.h"

#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"
#include "widgets/views/tztablemodel.h"
#include "utils/tzhtml.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// More rows than this make the list scroll: the constructor hands it to setMaxVisibleItems, and
// adjustPopupSize caps the height by it.
constexpr int MaxSichtbareZeilen = 30;
// The search line shows from this many rows on: a list of 9 opens without it, one of 10 with it.
constexpr int ZeilenFuerSuche = 10;
// A hint closes by itself after this time, unless another one replaces it sooner.
constexpr int HinweisDauerMs = 12000;

} // namespace

// ---------------------------------------------------------------- event filter

TzComboBoxPopUpEventFilter::TzComboBoxPopUpEventFilter(TzComboBox *combo)
    : QObject(combo)
    , m_combo(combo)
{
}

TzComboBoxPopUpEventFilter::~TzComboBoxPopUpEventFilter() = default;

// The keys typed into the search line also steer the table, which has no focus then. A popup that
// Qt closes itself, as on a click outside, skips hidePopup; its Hide event brings the clean-up
// about.
bool TzComboBoxPopUpEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_combo->m_suchZeile && event->type() == QEvent::KeyPress)
        m_combo->handleSuchTaste(static_cast<QKeyEvent *>(event)->key());
    else if (watched == m_combo->m_popup && event->type() == QEvent::Hide)
        m_combo->hidePopup();
    // The line edit still gets every key, so typing goes on as usual.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- construction

TzComboBox::TzComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // A child of the combo, so it is deleted with it, yet a window of its own: Qt closes a
    // Qt::Popup on a click outside it.
    m_popup = new QWidget(this, Qt::Popup);
    m_popup->hide();
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_suchZeile = new QLineEdit(m_popup);
    m_suchZeile->setPlaceholderText(tr("Volltextsuche"));
    layout->addWidget(m_suchZeile);

    m_keinTrefferFrame = new QFrame(m_popup);
    m_keinTrefferFrame->setFrameShape(QFrame::StyledPanel);
    m_keinTrefferFrame->setFrameShadow(QFrame::Raised);
    m_keinTrefferFrame->hide();
    auto *frameLayout = new QHBoxLayout(m_keinTrefferFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    auto *keinTreffer = new QLabel(tr("Kein Treffer"), m_keinTrefferFrame);
    Tz::setTextColor(keinTreffer, Tz::getFarbeRot(), 255);
    frameLayout->addWidget(keinTreffer);
    layout->addWidget(m_keinTrefferFrame);

    m_table = new TzTable(m_popup);
    layout->addWidget(m_table);

    m_eventFilter = new TzComboBoxPopUpEventFilter(this);
    m_popup->installEventFilter(m_eventFilter);
    m_suchZeile->installEventFilter(m_eventFilter);

    m_table->setColumnCount(SpaltenAnzahl);
    m_table->setColumnType(SpalteItemEnum, TzItem::TypInteger);
    // The columns from the item's integer on carry data for the code (integer, hint, search text)
    // and are not shown.
    for (int column = SpalteItemEnum; column < SpaltenAnzahl; ++column)
        m_table->setColumnVisible(column, false);
    Tz::setBackgroundColor(m_table, palette().color(QPalette::Window), 255);
    // Separator rows are one pixel high.
    m_table->verticalHeader()->setMinimumSectionSize(1);
    // adjustPopupSize alone decides the table's height; with a fixed policy the layout does not
    // stretch it.
    QSizePolicy policy = m_table->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Fixed);
    m_table->setSizePolicy(policy);
    m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setMouseOverSignal(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setListStyle(4);
    m_table->setSucheStrgFEnabled(false);
    m_table->setSuchModus(2);

    // From here on the combo reads the table's rows directly: adding or removing a table row
    // changes count() and may move currentIndex(). The row numbers of both can be used for each
    // other only because of this.
    setModel(m_table->getModel());
    setModelColumn(SpalteText);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(MaxSichtbareZeilen);

    connect(m_table, &TzTable::mouseOverIndex, this, &TzComboBox::slotMouseOverIndex);
    connect(m_suchZeile, &QLineEdit::textChanged, this, &TzComboBox::slotVolltextSuche);
    connect(m_table, &QAbstractItemView::clicked, this, &TzComboBox::slotPoupUpItemActivated);
    // Choosing in the popup and choosing on the closed box by keyboard both end in this signal, so
    // the placeholder's removal and itemEnumActivated sit in one slot.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &TzComboBox::slotComboItemActivated);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TzComboBox::slotCurrentIndexChanged);
}

TzComboBox::~TzComboBox()
{
    // A popup still open when the combo goes would otherwise report its
    // hiding to a combo that is half destroyed.
    delete m_eventFilter;
    deleteHinweisLabel();
    m_popupVersteckt.clear();
    m_fuerPopupVersteckteZeilen.clear();
}

// ---------------------------------------------------------------- filling

int TzComboBox::appendRow(const QString &text, int itemEnum, const QString &hinweis, int flag)
{
    // Compared below to learn whether the insertion itself chose a row: in an empty combo the
    // index goes from -1 to 0, and the blocked signal has to be made up for.
    const int vorher = currentIndex();
    int row;
    {
        // Qt makes the first row of an empty model current as soon as it is
        // inserted, while its cells are still empty; the combo announces it
        // below, once the row is filled.
        const QSignalBlocker blocker(this);
        row = m_table->addRow();
        m_table->setString(row, SpalteText, text);
        m_table->setInteger(row, SpalteItemEnum, itemEnum);
        m_table->setString(row, SpalteHinweis, hinweis);
        m_table->setString(row, SpalteTextKopie, text);
    }
    // The flag is kept by the item's integer, not by row, so it survives rows moving. It hides the
    // item in the open popup only; the closed box can still show it.
    if (flag == 1)
        m_popupVersteckt.insert(itemEnum);
    if (currentIndex() != vorher)
        emit currentIndexChanged(currentIndex());
    return row;
}

// Appends at the end, which addIconItem and addPixmapItem rely on when they reach the new row as
// count() - 1.
void TzComboBox::addItem(const QString &text, int itemEnum, const QString &hinweis, int flag)
{
    const int row = appendRow(text, itemEnum, hinweis, flag);
    if (itemEnum == ItemEnumUeberschrift) {
        // A heading names a group; it cannot be chosen.
        m_table->getItem(row, SpalteText)->setEnabled(false);
        m_table->getItem(row, SpalteText)->setBold(true);
    }
}

void TzComboBox::addIconItem(int icon, const QString &text, int itemEnum, const QString &hinweis, int flag)
{
    addItem(text, itemEnum, hinweis, flag);
    m_table->setIcon(count() - 1, SpalteText, icon, 16);
    // The row may have become current while it was added, before it had its icon, so the shown
    // item is refreshed.
    refreshCurrent(count() - 1);
}

void TzComboBox::addPixmapItem(const QPixmap &pixmap, const QString &cacheKey, const QString &text, int itemEnum,
                               const QString &hinweis, int flag)
{
    addItem(text, itemEnum, hinweis, flag);
    if (!pixmap.isNull()) {
        m_table->setPixmap(count() - 1, SpalteText, pixmap, cacheKey);
        refreshCurrent(count() - 1);
    }
}

// Each text gets its position in the list as its integer: the third text has 2. Called on a combo
// that already uses these integers, it makes duplicates, of which lookups find the first.
void TzComboBox::addItems(const QStringList &texte)
{
    for (int i = 0; i < texte.size(); ++i)
        addItem(texte.at(i), i);
}

// The row carries the separator's integer, by which isMarker, updateMarkerRows and adjustPopupSize
// know it, and is disabled so that it cannot be chosen. Rows from this position on move down by
// one.
void TzComboBox::insertSeparator(int row)
{
    m_table->insertRows(row, 1);
    m_table->setInteger(row, SpalteItemEnum, ItemEnumTrenner);
    m_table->setRowHeight(row, 1);
    m_table->getItem(row, SpalteText)->setEnabled(false);
    m_table->setRowDarkerFactor(row, 150);
}

void TzComboBox::updateItem(const QString &text, int itemEnum, const QString &hinweis, int flag)
{
    const int row = getRowOfItemEnum(itemEnum);
    if (row >= 0) {
        m_table->setString(row, SpalteText, text);
        m_table->setString(row, SpalteTextKopie, text);
        m_table->setString(row, SpalteHinweis, hinweis);
        refreshCurrent(row);
    }
    // The flag is applied even if no row has the integer yet. A value other than 0 or 1 leaves the
    // hiding as it was.
    if (flag == 0)
        m_popupVersteckt.remove(itemEnum);
    else if (flag == 1)
        m_popupVersteckt.insert(itemEnum);
}

void TzComboBox::removeItemEnum(int itemEnum)
{
    // Runs from the end, as a removal moves up the rows below it, which are already checked.
    // Duplicates go too, so separators or headings can be removed all at once by their integer.
    for (int row = count() - 1; row >= 0; --row) {
        if (itemEnumOfRow(row) == itemEnum)
            m_table->removeRow(row);
    }
}

// Headings and separators are judged by their integers like items: they go as well unless the set
// contains them. An empty set empties the combo.
void TzComboBox::retainItemEnums(const QSet<int> &itemEnums)
{
    if (itemEnums.isEmpty()) {
        m_table->setRowCount(0);
        return;
    }
    for (int row = count() - 1; row >= 0; --row) {
        if (!itemEnums.contains(itemEnumOfRow(row)))
            m_table->removeRow(row);
    }
}

// ---------------------------------------------------------------- queries

int TzComboBox::itemEnumOfRow(int row) const
{
    return m_table->getInteger(row, SpalteItemEnum);
}

// Marker rows structure the list and are no items. The placeholder is not one of them, so the
// lists of integers below include it.
bool TzComboBox::isMarker(int row) const
{
    const int itemEnum = itemEnumOfRow(row);
    return itemEnum == ItemEnumUeberschrift || itemEnum == ItemEnumTrenner;
}

int TzComboBox::currentItemEnum(int standard) const
{
    // Without a current row the caller's default comes back, so a caller can tell "nothing chosen"
    // from an item by passing an integer no item has.
    const int row = currentIndex();
    if (row < 0 || row >= count())
        return standard;
    return itemEnumOfRow(row);
}

bool TzComboBox::hasCurrentItem() const
{
    return currentIndex() >= 0;
}

bool TzComboBox::containsItemEnum(int itemEnum) const
{
    return getRowOfItemEnum(itemEnum) >= 0;
}

int TzComboBox::getRowOfItemEnum(int itemEnum) const
{
    for (int row = 0; row < count(); ++row) {
        if (itemEnumOfRow(row) == itemEnum)
            return row;
    }
    return -1;
}

QString TzComboBox::getItemText(int itemEnum) const
{
    const int row = getRowOfItemEnum(itemEnum);
    return row < 0 ? QString() : m_table->getString(row, SpalteText);
}

bool TzComboBox::hasItemPixmap(int itemEnum) const
{
    const int row = getRowOfItemEnum(itemEnum);
    return row >= 0 && m_table->hasPixmap(row, SpalteText);
}

QList<int> TzComboBox::getItemEnums() const
{
    QList<int> enums;
    for (int row = 0; row < count(); ++row) {
        if (!isMarker(row))
            enums.append(itemEnumOfRow(row));
    }
    return enums;
}

// Unlike getItemEnums this leaves out hidden rows. Items flagged for the popup are hidden only
// while it is open, so they count here as long as it is closed.
QList<int> TzComboBox::getSelectableItemEnums() const
{
    QList<int> enums;
    for (int row = 0; row < count(); ++row) {
        if (!m_table->isRowHidden(row) && !isMarker(row))
            enums.append(itemEnumOfRow(row));
    }
    return enums;
}

int TzComboBox::getRowHeight() const
{
    return m_table->getRowHeight();
}

// ---------------------------------------------------------------- selection and look

void TzComboBox::makeRowCurrent(int row)
{
    if (row != currentIndex())
        QComboBox::setCurrentIndex(row);
    // Listeners hear the change once more, also for the row that was current.
    emit currentIndexChanged(row);
}

// Changing a cell of the current row does not change the index, so slotCurrentIndexChanged does
// not run; the view and the tooltip are renewed here instead. Other rows need nothing.
void TzComboBox::refreshCurrent(int row)
{
    if (row != currentIndex())
        return;
    m_table->refreshAllCells();
    // The hint comes from the server's data: shown as text.
    setToolTip(Tz::alsText(m_table->getString(row, SpalteHinweis)));
}

// Refuses an unknown integer, a hidden row or a marker row, and then leaves the current row as it
// is.
bool TzComboBox::setCurrentItemEnum(int itemEnum)
{
    if (!getSelectableItemEnums().contains(itemEnum))
        return false;
    makeRowCurrent(getRowOfItemEnum(itemEnum));
    return true;
}

// Takes the first row with exactly this text and does not look at whether it is hidden or a
// marker.
bool TzComboBox::setCurrentItemText(const QString &text)
{
    for (int row = 0; row < count(); ++row) {
        if (m_table->getString(row, SpalteText) == text) {
            makeRowCurrent(row);
            return true;
        }
    }
    return false;
}

void TzComboBox::setItemBold(int itemEnum, bool bold)
{
    const int row = getRowOfItemEnum(itemEnum);
    if (row < 0)
        return;
    m_table->setBold(row, SpalteText, bold);
    refreshCurrent(row);
}

void TzComboBox::setItemPixmap(int itemEnum, const QPixmap &pixmap, const QString &cacheKey)
{
    const int row = getRowOfItemEnum(itemEnum);
    if (row < 0)
        return;
    m_table->setPixmap(row, SpalteText, pixmap, cacheKey);
    refreshCurrent(row);
}

void TzComboBox::setItemSuchText(int itemEnum, const QString &text)
{
    const int row = getRowOfItemEnum(itemEnum);
    if (row >= 0)
        m_table->setString(row, SpalteSuchText, text);
}

void TzComboBox::setRowHeight(int height)
{
    m_table->setDefaultRowHeight(height);
}

void TzComboBox::setWheelEnabled(bool enabled)
{
    m_wheelEnabled = enabled;
}

// ---------------------------------------------------------------- popup

void TzComboBox::showPopup()
{
    // Only rows hidden by this call are noted, so that hidePopup does not show rows that were
    // hidden for another reason.
    m_fuerPopupVersteckteZeilen.clear();
    for (int row = 0; row < count(); ++row) {
        if (!m_table->isRowHidden(row) && m_popupVersteckt.contains(itemEnumOfRow(row))) {
            m_table->setRowHidden(row, true);
            m_fuerPopupVersteckteZeilen.insert(row);
        }
    }

    // As wide as the widest row, hidden ones included, but no narrower than the box. With a box of
    // 120 pixels and a widest text of 180 with its dots, the result is 195 plus the scroll bar.
    int breite = width();
    const QFontMetrics metrics(m_table->font());
    for (int row = 0; row < count(); ++row) {
        const TzItem *item = m_table->getItem(row, SpalteText);
        int zeile = Tz::getTextWidth(metrics, item->getText() + QStringLiteral(" ..."));
        if (item->hasPixmap())
            zeile += item->getPixmap().width();
        breite = qMax(breite, zeile + 15);
    }
    breite += m_table->verticalScrollBar()->sizeHint().width();
    m_table->setFixedWidth(breite);
    m_table->setColumnWidth(SpalteText, breite);

    m_suchZeile->clear();
    m_suchZeile->setVisible(m_table->getVisibleRows(false, true).size() >= ZeilenFuerSuche);

    // Shown before it is sized, as adjustPopupSize returns at once for a hidden popup; the search
    // line's isVisible below also holds only from here on.
    m_popup->show();
    adjustPopupSize();

    const int row = currentIndex();
    if (row >= 0) {
        m_table->setCurrentCell(row, SpalteText);
        m_table->scrollToCell(row, SpalteText);
    }
    if (m_suchZeile->isVisible())
        m_suchZeile->setFocus();
    else
        m_table->setFocus();
}

void TzComboBox::hidePopup()
{
    for (int row : qAsConst(m_fuerPopupVersteckteZeilen)) {
        // Rows may have been removed while the popup was open, so a noted row can lie beyond the
        // end.
        if (row < count())
            m_table->setRowHidden(row, false);
    }
    // Clearing a search runs it once more with no text, which shows the
    // filtered rows again.
    m_suchZeile->clear();
    m_fuerPopupVersteckteZeilen.clear();
    deleteHinweisLabel();
    // Hiding calls this once more through the event filter, with nothing left to do.
    m_popup->hide();
}

void TzComboBox::adjustPopupSize()
{
    if (!m_popup->isVisible())
        return;
    const QList<int> rows = m_table->getVisibleRows(false, false);
    int hoehe = 0;
    // Above the limit each row counts in full: with 20 pixels a row and a limit of 30, 45 rows
    // give 600. Below it separators count one pixel: three items and a separator give 61.
    if (rows.size() > maxVisibleItems()) {
        hoehe = maxVisibleItems() * getRowHeight();
    } else {
        for (int row : rows)
            hoehe += itemEnumOfRow(row) == ItemEnumTrenner ? 1 : getRowHeight();
    }
    // The frame around the viewport; the headers are hidden and the list never
    // scrolls sideways. Read from the frame itself, as a table that was hidden
    // during a search has a viewport of a stale size.
    if (!rows.isEmpty())
        hoehe += 2 * m_table->frameWidth();
    m_table->setFixedHeight(hoehe);

    QSize groesse = m_popup->minimumSizeHint();
    groesse.setWidth(qMax(groesse.width(), width()));

    // The list opens below the box, or above it where there is more room,
    // and never beyond the screen's edge: a long list shows fewer rows and
    // scrolls.
    const QRect frei = screen() ? screen()->availableGeometry() : QRect();
    const QPoint unten = mapToGlobal(rect().bottomLeft());
    const QPoint oben = mapToGlobal(rect().topLeft());
    // bottom() is the last pixel inside the screen, hence the 1 added here and below. Without a
    // screen the popup is taken to fit below the box.
    const int platzUnten = frei.isValid() ? frei.bottom() + 1 - unten.y() : groesse.height();
    const int platzOben = frei.isValid() ? oben.y() - frei.top() : 0;
    const int platz = qMax(platzUnten, platzOben);
    if (groesse.height() > platz && getRowHeight() > 0) {
        const int zuviel = groesse.height() - platz;
        // Rounded up to whole rows: 50 pixels too many at 20 a row take away (50 + 19) / 20 = 3
        // rows. At least one row and the frame stay.
        const int weniger = (zuviel + getRowHeight() - 1) / getRowHeight();
        m_table->setFixedHeight(qMax(getRowHeight() + 2 * m_table->frameWidth(), hoehe - weniger * getRowHeight()));
        groesse = m_popup->minimumSizeHint();
        groesse.setWidth(qMax(groesse.width(), width()));
    }
    m_popup->setFixedSize(groesse);
    QPoint ort = groesse.height() <= platzUnten || platzUnten >= platzOben
        ? unten
        : QPoint(oben.x(), oben.y() - groesse.height());
    if (frei.isValid()) {
        // The inner bound keeps the right edge on the screen, the outer one the left edge. A popup
        // wider than the screen thus starts at the left edge.
        ort.setX(qMax(frei.left(), qMin(ort.x(), frei.right() + 1 - groesse.width())));
        ort.setY(qMax(frei.top(), qMin(ort.y(), frei.bottom() + 1 - groesse.height())));
    }
    m_popup->move(ort);
}

// Shows a heading only if a visible item follows before the next heading, and a separator only
// between two visible items. For separator, A, separator, separator, B only the one right before B
// stays. It reads which items are hidden, so it must run after the filter.
void TzComboBox::updateMarkerRows()
{
    m_table->setUpdatesEnabled(false);
    int ueberschrift = -1;
    bool ueberschriftHatZeilen = false;
    int trenner = -1;
    bool zeileDavor = false;
    for (int row = 0; row < count(); ++row) {
        const int itemEnum = itemEnumOfRow(row);
        if (itemEnum == ItemEnumUeberschrift) {
            if (ueberschrift >= 0)
                m_table->setRowHidden(ueberschrift, !ueberschriftHatZeilen);
            ueberschrift = row;
            ueberschriftHatZeilen = false;
        } else if (itemEnum == ItemEnumTrenner) {
            // Of several separators between the same two rows the last one stays.
            if (trenner >= 0)
                m_table->setRowHidden(trenner, true);
            trenner = -1;
            // Held back until a visible item follows, which shows it; another separator or the end
            // of the list hides it.
            if (zeileDavor)
                trenner = row;
            else
                m_table->setRowHidden(row, true);
        } else if (!m_table->isRowHidden(row)) {
            ueberschriftHatZeilen = true;
            zeileDavor = true;
            if (trenner >= 0)
                m_table->setRowHidden(trenner, false);
            trenner = -1;
        }
    }
    if (ueberschrift >= 0)
        m_table->setRowHidden(ueberschrift, !ueberschriftHatZeilen);
    if (trenner >= 0)
        m_table->setRowHidden(trenner, true);
    m_table->setUpdatesEnabled(true);
}

void TzComboBox::slotVolltextSuche(QString text)
{
    // Read before filtering, so that the chosen row can stay current if the filter leaves it
    // visible.
    const int gemerkt = m_table->currentRow();
    QSet<int> unberuehrt;
    for (int row = 0; row < count(); ++row) {
        if (m_popupVersteckt.contains(itemEnumOfRow(row)))
            unberuehrt.insert(row);
    }
    m_table->filterRows(text, {SpalteSuchText}, unberuehrt);
    updateMarkerRows();

    // Counted after the marker rows are settled: a heading left without items is hidden by then
    // and does not pass for a hit.
    const bool leer = m_table->getVisibleRows(false, false).isEmpty();
    m_keinTrefferFrame->setVisible(leer);
    m_table->setVisible(!leer);
    adjustPopupSize();

    const QList<int> waehlbar = m_table->getVisibleRows(false, true);
    int row = -1;
    // A single hit becomes current at once, so Return takes it without an arrow key.
    if (waehlbar.size() == 1)
        row = waehlbar.first();
    else if (gemerkt >= 0 && !m_table->isRowHidden(gemerkt) && itemEnumOfRow(gemerkt) != ItemEnumTrenner)
        row = gemerkt;
    // With no row to keep, the current cell is cleared, so Return does nothing and Down starts at
    // the top.
    if (row >= 0)
        m_table->setCurrentCell(row, SpalteText);
    else
        m_table->setCurrentCell(-1, -1);
}

void TzComboBox::moveToRow(int row)
{
    m_table->setCurrentCell(row, SpalteText);
    m_table->scrollToCell(row, SpalteText);
    const QRect zelle = m_table->visualRect(m_table->getModel()->index(row, SpalteText));
    // Only the height of this point is used; showItemHinweis puts the hint at the table's right
    // edge.
    showItemHinweis(row, m_table->viewport()->mapToGlobal(zelle.topRight()));
}

void TzComboBox::handleSuchTaste(int key)
{
    const int aktuell = m_table->currentRow();
    // Up and Down pass over hidden rows and over disabled ones such as headings and separators; if
    // none is left in that direction, the current row stays.
    auto waehlbar = [this](int row) {
        return !m_table->isRowHidden(row) && m_table->getItem(row, SpalteText)->isEnabled();
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (aktuell >= 0 && !m_table->isRowHidden(aktuell))
            slotPoupUpItemActivated(m_table->currentIndex());
        break;
    case Qt::Key_Up:
        for (int row = aktuell - 1; row >= 0; --row) {
            if (waehlbar(row)) {
                moveToRow(row);
                break;
            }
        }
        break;
    case Qt::Key_Down:
        for (int row = aktuell < 0 ? 0 : aktuell + 1; row < count(); ++row) {
            if (waehlbar(row)) {
                moveToRow(row);
                break;
            }
        }
        break;
    case Qt::Key_PageUp: {
        // The list scrolls first, and the row to move to is then picked from those in view.
        m_table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        const QList<int> imBild = m_table->getVisibleRows(true, true);
        if (imBild.isEmpty())
            break;
        const int ziel = imBild.first();
        const QList<int> sichtbar = m_table->getVisibleRows(false, false);
        const int pos = sichtbar.indexOf(ziel);
        // A heading right above the target cannot become current, so it is scrolled into view to
        // show which group the row belongs to.
        if (pos > 0 && itemEnumOfRow(sichtbar.at(pos - 1)) == ItemEnumUeberschrift)
            m_table->scrollToCell(sichtbar.at(pos - 1), SpalteText);
        moveToRow(ziel);
        break;
    }
    case Qt::Key_PageDown: {
        m_table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const QList<int> imBild = m_table->getVisibleRows(true, true);
        if (!imBild.isEmpty())
            moveToRow(imBild.last());
        break;
    }
    default:
        break;
    }
}

void TzComboBox::showItemHinweis(int row, const QPoint &globalPos)
{
    // The old hint goes first, also when the new row has none, so at most one is shown.
    deleteHinweisLabel();
    if (row < 0 || row >= count())
        return;
    const QString hinweis = m_table->getString(row, SpalteHinweis);
    if (hinweis.isEmpty())
        return;
    auto *label = new QLabel(hinweis, this);
    label->setWordWrap(true);
    label->setWindowFlags(Qt::ToolTip);
    const QPalette palette = QApplication::palette();
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px solid %1; "
                                        "border-radius: 0px; padding: 4px; }")
                             .arg(palette.color(QPalette::ToolTipText).name(),
                                  palette.color(QPalette::ToolTipBase).name()));
    const int x = m_table->mapToGlobal(QPoint(m_table->width(), 0)).x() - 10;
    label->move(x, globalPos.y());
    label->show();
    // The timer is bound to this label: if the label is deleted earlier, the timer lapses and
    // cannot close a later hint. close() only hides it; deleteHinweisLabel frees it.
    QTimer::singleShot(HinweisDauerMs, label, &QLabel::close);
    m_hinweisLabel = label;
}

void TzComboBox::deleteHinweisLabel()
{
    delete m_hinweisLabel.data();
    m_hinweisLabel = nullptr;
}

// ---------------------------------------------------------------- slots

void TzComboBox::slotMouseOverIndex(QModelIndex index)
{
    if (!index.isValid())
        return;
    m_table->setCurrentCell(index.row(), SpalteText);
    showItemHinweis(index.row(), QCursor::pos());
}

void TzComboBox::slotPoupUpItemActivated(QModelIndex index)
{
    if (!index.isValid())
        return;
    // Disabled rows, headings and separators among them, are ignored and the popup stays open.
    const TzItem *item = m_table->getItem(index.row(), index.column());
    if (!item || !item->isEnabled())
        return;
    const int row = index.row();
    // Closed before the row is made current, so that listeners find the rows a search had filtered
    // out shown again.
    hidePopup();
    makeRowCurrent(row);
    // Listeners of the change just announced may have altered the list, so the index is read anew.
    if (currentIndex() >= 0)
        emit activated(currentIndex());
}

void TzComboBox::slotComboItemActivated(int index)
{
    hidePopup();
    // The placeholder goes as soon as a real item is chosen. That can move the chosen row, from 2
    // to 1 with the placeholder in row 0, so the integer below is read from the current row and
    // not from index.
    if (index >= 0 && index < count() && itemEnumOfRow(index) != ItemEnumPlatzhalter)
        removeItemEnum(ItemEnumPlatzhalter);
    emit itemEnumActivated(currentItemEnum(-1));
}

// makeRowCurrent announces a change once more, so listeners of currentItemEnumChanged must cope
// with hearing the same item twice. Without a current row they get -1.
void TzComboBox::slotCurrentIndexChanged(int index)
{
    setToolTip(index >= 0 && index < count() ? m_table->getString(index, SpalteHinweis) : QString());
    emit currentItemEnumChanged(currentItemEnum(-1));
}

void TzComboBox::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120 units; smaller movements give 0 and do nothing.
    const int schritte = event->angleDelta().y() / 120;
    if (m_wheelEnabled && schritte != 0) {
        const QList<int> rows = m_table->getVisibleRows(false, true);
        if (!rows.isEmpty()) {
            // Turning away from the user is positive and moves up the list, kept within its ends.
            // With no current row indexOf gives -1, so one notch down leads to -1 + 1 = 0, the
            // first row.
            int pos = rows.indexOf(currentIndex()) - schritte;
            pos = qBound(0, pos, rows.size() - 1);
            makeRowCurrent(rows.at(pos));
            emit activated(rows.at(pos));
        }
    }
    // Also for the parent, a scroll area say; without the wheel flag the item
    // never changes by the wheel.
    event->ignore();
}
