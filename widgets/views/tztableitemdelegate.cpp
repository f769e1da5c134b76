/*
 * Opens, fills and reads back the cell editors of a table, and paints and measures its cells. Each
 * step starts from the cell's item, which itemAt fetches from the table's model. createEditor
 * makes the widget, setEditorData fills it, and on commit setModelData writes it back through
 * m_wache, which guards the editor while its value is stored. Enter takes its own way through
 * eventFilter and commitDataAndCloseEditor. paint hands the model a gradient width and a mix
 * colour before the background is read, so their order matters. paint and gemesseneGroesse must
 * keep the same fonts and the same check box and button places.
 */
#include "widgets/views/tztableitemdelegate.h"

#include "utils/tzdates.h"
#include "utils/tzfarben.h"
#include "utils/tznumbers.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tztable.h"
#include "widgets/views/tzzelleneditor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimeEdit>

#include <optional>

namespace {

// The first entry with the key wins. The result -1 for an unknown key is handled differently by
// the callers: createOwnEditor falls back to entry 0, setEditorData goes on to compare texts.
int comboIndexOfKey(const QList<TzTable::ComboEintrag> &entries, int key)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).key == key)
            return i;
    }
    return -1;
}

} // namespace

TzTableItemDelegate::TzTableItemDelegate(TzTable *table)
    : QItemDelegate(table)
    , m_table(table)
{
}

// Defined here and not in the header, because the unique_ptr to QTextDocument needs the complete
// type to destroy it and the header only declares it.
TzTableItemDelegate::~TzTableItemDelegate() = default;

void TzTableItemDelegate::setEditorWidget(QWidget *editor)
{
    // Held in a QPointer: once the widget is deleted, the pointer is null and createEditor goes
    // back to making its own editors.
    m_editorWidget = editor;
}

// Null for an invalid index or while the table has no model, so callers check the result before
// using the item.
TzItem *TzTableItemDelegate::itemAt(const QModelIndex &index) const
{
    if (!index.isValid() || !m_table->getModel())
        return nullptr;
    return m_table->getModel()->getItem(index.row(), index.column());
}

bool TzTableItemDelegate::isMehrzeiligCurrent() const
{
    const int row = m_table->currentRow();
    const int column = m_table->currentColumn();
    return row >= 0 && column >= 0 && m_table->isMehrzeilig(row, column);
}

// One document is made on first use and shared by painting and measuring. Each use must set its
// own HTML first, because the content of the previous cell is still in it.
QTextDocument *TzTableItemDelegate::textDocument() const
{
    if (!m_textDocument)
        m_textDocument = std::make_unique<QTextDocument>();
    return m_textDocument.get();
}

// ---------------------------------------------------------------- rectangles

QRect TzTableItemDelegate::getCheckBoxRect(const QModelIndex &index, const QStyleOptionViewItem &option) const
{
    const QRect cell = m_table->visualRect(index);
    QStyle *style = m_table->style();
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, m_table);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, m_table);
    // Centred with integer division: a cell 30 high with an indicator 13 high puts the box (30 -
    // 13) / 2 = 8 pixels below the cell's top.
    const int top = cell.y() + (cell.height() - height) / 2;
    // With text, the box moves to the left edge with half its width as margin, leaving room for
    // the text; alone, it sits in the middle. For a cell at x 100, 80 wide, and a box 13 wide,
    // that is x 106 with text and 133 without.
    const bool hasText = !index.data(Qt::DisplayRole).toString().isEmpty();
    const int left = hasText ? cell.x() + width / 2 : cell.x() + (cell.width() - width) / 2;
    return QRect(left, top, width, height);
}

QRect TzTableItemDelegate::getButtonRect(const QModelIndex &index) const
{
    const QRect cell = m_table->visualRect(index);
    // Nine tenths of the row height, at most 40. A height of 30 gives a side of 27, a left margin
    // of 5 and a top margin of 1; a height of 60 would give 54 and is capped to 40, with margins
    // of 8 and 10.
    const int side = int(qMin(cell.height() * 0.9, 40.0));
    return QRect(cell.x() + int(side * 0.2), cell.y() + (cell.height() - side) / 2, side, side);
}

// ---------------------------------------------------------------- editors

QWidget *TzTableItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                           const QModelIndex &index) const
{
    TzItem *item = itemAt(index);
    // A null editor tells the view that nothing can be opened for this cell.
    if (!item)
        return nullptr;

    QWidget *editor = nullptr;
    // A widget handed over by the table takes precedence over the choice combo box, the multi-line
    // editor and the editors by type. It must become a child of the given parent to be placed in
    // the cell.
    if (m_editorWidget) {
        editor = m_editorWidget;
        editor->setParent(parent);
        if (editor->inherits("QComboBox")) {
            // The activated signal comes from a user's choice and not from setCurrentIndex, so
            // filling the box in setEditorData commits nothing.
            connect(static_cast<QComboBox *>(editor), QOverload<int>::of(&QComboBox::activated), this,
                    &TzTableItemDelegate::slotComboChanged);
        }
    } else {
        editor = createOwnEditor(parent, index, item);
        if (!editor)
            return nullptr;
    }

    TzZellenEditor::setHintergrund(editor, item);
    // Remembered for getOpenEditor until destroyEditor releases this same widget.
    m_openEditor = editor;
    return editor;
}

// The order of the checks decides: choices for the cell win over the multi-line flag, and only a
// cell with neither gets an editor chosen by TzZellenEditor from its item.
QWidget *TzTableItemDelegate::createOwnEditor(QWidget *parent, const QModelIndex &index, TzItem *item) const
{
    const int row = index.row();
    const int column = index.column();

    const QList<TzTable::ComboEintrag> entries = m_table->getComboEintraege(row, column);
    if (!entries.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setMaxVisibleItems(30);
        for (const TzTable::ComboEintrag &entry : entries)
            combo->addItem(entry.icon, entry.text);
        // Only a text item carries a choice key. Cells of other types start at the first entry
        // here, and setEditorData then looks for a better match.
        auto *stringItem = item->getTyp() == TzItem::TypString ? static_cast<TzItemString *>(item) : nullptr;
        // With keys 10, 20 and 30, a stored 20 selects index 1. A stored 99 is not found, and qMax
        // turns the -1 into index 0.
        const int current = stringItem ? qMax(0, comboIndexOfKey(entries, stringItem->getItemEnum())) : 0;
        combo->setCurrentIndex(current);
        // The selected key is stored as soon as the editor opens, not first at the commit. An
        // unknown key is thereby replaced by that of the first entry, which setEditorData then
        // finds by key.
        if (stringItem)
            stringItem->setItemEnum(entries.at(current).key);
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, &TzTableItemDelegate::slotComboChanged);
        return combo;
    }

    if (m_table->isMehrzeilig(row, column)) {
        auto *edit = new QPlainTextEdit(parent);
        // Gives the text one more default row height to grow into while it is edited. Escape fits
        // the row to its contents again.
        m_table->setRowHeight(row, m_table->rowHeight(row) + m_table->verticalHeader()->defaultSectionSize());
        return edit;
    }

    TzZellenEditor::Optionen optionen;
    // The editor gets the column's alignment, the one the cell is painted with.
    optionen.ausrichtung = int(m_table->getColumnAlignment(column));
    return TzZellenEditor::create(parent, item, optionen);
}

// Replaces the base class's release of the editor and leaves it to m_wache. The open editor is
// forgotten only if it is this one, so that releasing an older widget doesn't hide a newer one
// from getOpenEditor.
void TzTableItemDelegate::destroyEditor(QWidget *editor, const QModelIndex &) const
{
    // The editor may be inside its own event handling (the Return key, a
    // combo box's activated signal); it goes once control is back in the
    // event loop. Every released editor goes, so none pile up in the view.
    if (m_openEditor == editor)
        m_openEditor = nullptr;
    m_wache.gibFrei(editor);
}

// The cases mirror those of schreibeInsModell: what is shown here as key, index, date or number
// text has to be understood there when it is written back.
void TzTableItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    TzItem *item = itemAt(index);
    if (!item)
        return;
    const int row = index.row();
    const int column = index.column();
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);

    const QList<TzTable::ComboEintrag> entries = m_table->getComboEintraege(row, column);
    if (!entries.isEmpty()) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const int key = m_table->getModel()->getItemEnum(row, column);
            int found = comboIndexOfKey(entries, key);
            // Runs only when the key was not found and then takes the first entry whose text
            // equals the cell's text. If that fails too, the box keeps the selection it has.
            for (int i = 0; found < 0 && i < entries.size(); ++i) {
                if (entries.at(i).text == item->getText())
                    found = i;
            }
            if (found >= 0)
                combo->setCurrentIndex(found);
        }
    } else if (editor->inherits("QComboBox")) {
        // A combo box without entries from the table has no key list, so the stored number is
        // itself the index. schreibeInsModell stores currentIndex to match.
        static_cast<QComboBox *>(editor)->setCurrentIndex(m_table->getModel()->getItemEnum(row, column));
    } else if (m_table->getModel()->getColumnType(column) == TzItem::TypDatum && qobject_cast<QDateEdit *>(editor)) {
        static_cast<QDateEdit *>(editor)->setDate(m_table->getDatum(row, column));
    } else if (lineEdit && TzZellenEditor::isZahlTyp(item->getTyp())) {
        // Number cells get an edit text of their own made from the item and the model's edit
        // value, instead of the value the base class would put in.
        lineEdit->setText(TzZellenEditor::getZahlEditText(item, index.data(Qt::EditRole).toString()));
    } else {
        QItemDelegate::setEditorData(editor, index);
    }

    // The cursor goes to the end after the text has been set, because setting the text leaves it
    // at the start.
    if (m_table->isMehrzeilig(row, column)) {
        if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
            plain->moveCursor(QTextCursor::End);
    }
}

void TzTableItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The lambda holds references to this call's arguments, so it may run only while the call
    // lasts and must not be stored for later.
    m_wache.schreibe(editor, [&]() { schreibeInsModell(editor, model, index); });
}

// Returns after the first case that fits, so setData is called at most once for each commit.
void TzTableItemDelegate::schreibeInsModell(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    TzItem *item = itemAt(index);
    if (!item)
        return;
    const int row = index.row();
    const int column = index.column();

    const QList<TzTable::ComboEintrag> entries = m_table->getComboEintraege(row, column);
    if (!entries.isEmpty()) {
        auto *combo = qobject_cast<QComboBox *>(editor);
        const int current = combo ? combo->currentIndex() : -1;
        // Without a valid selection, or when the editor is no combo box, the key becomes 0.
        const int key = current >= 0 && current < entries.size() ? entries.at(current).key : 0;
        // The key is stored before setData, because the table model sends contentChanged and
        // dataChanged from there, and their receivers should find key and text in step.
        if (item->getTyp() == TzItem::TypString)
            static_cast<TzItemString *>(item)->setItemEnum(key);
        model->setData(index, combo ? combo->currentText() : QString(), Qt::EditRole);
        return;
    }
    if (editor->inherits("QComboBox")) {
        auto *combo = static_cast<QComboBox *>(editor);
        if (item->getTyp() == TzItem::TypString)
            static_cast<TzItemString *>(item)->setItemEnum(combo->currentIndex());
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (item->getTyp() == TzItem::TypDatum) {
        // QDateEdit derives from QDateTimeEdit, so this cast covers both kinds of editor.
        if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(editor)) {
            auto *dateItem = static_cast<TzItemDatum *>(item);
            QDate date = Tz::getValidDate(dateEdit->date());
            // A limit counts only if it is a valid date. A date before the minimum becomes the
            // minimum, one after the maximum becomes the maximum; the maximum is checked last and
            // so has the final word.
            if (dateItem->getMinimum().isValid() && date < dateItem->getMinimum())
                date = dateItem->getMinimum();
            if (dateItem->getMaximum().isValid() && date > dateItem->getMaximum())
                date = dateItem->getMaximum();
            model->setData(index, date, Qt::EditRole);
            return;
        }
    }
    if (item->getTyp() == TzItem::TypZeit) {
        if (auto *timeEdit = qobject_cast<QTimeEdit *>(editor)) {
            // Typed text that the widget has not yet turned into a value is read now; otherwise
            // time() could return the value from before the typing.
            timeEdit->interpretText();
            model->setData(index, timeEdit->time(), Qt::EditRole);
            return;
        }
    }
    // The remaining editors are read through their Qt user property, such as the text of a line
    // edit.
    QItemDelegate::setModelData(editor, model, index);
}

void TzTableItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &) const
{
    // The editor covers the whole cell, whereas the base class would place it beside the picture
    // and check box.
    editor->setGeometry(option.rect);
}

// The order is fixed: the value is read while the editor is still open, then the view closes it,
// and only then does the table move on. NoHint keeps the view from choosing a next cell itself,
// since moveToTargetCell does that.
void TzTableItemDelegate::commitDataAndCloseEditor(QWidget *editor)
{
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_table->moveToTargetCell();
}

void TzTableItemDelegate::slotComboChanged()
{
    // sender() is null when the slot is called directly and not through a signal; then nothing
    // happens.
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        commitDataAndCloseEditor(editor);
}

// Commits the value but leaves the editor open, unlike slotComboChanged.
void TzTableItemDelegate::slotSpinBoxValueChanged(int)
{
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

// ---------------------------------------------------------------- events

bool TzTableItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return QItemDelegate::eventFilter(object, event);

    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            // Shift+Return is passed on to the editor, which inserts the line break itself; only
            // the row height is set here. The break is not yet counted, hence lines + 1. At a font
            // height of 16, one line gives 16 * 4 + 10 = 74 pixels and five lines give 16 * 6 + 10
            // = 106.
            if (isMehrzeiligCurrent() && (keyEvent->modifiers() & Qt::ShiftModifier)) {
                auto *plain = qobject_cast<QPlainTextEdit *>(editor);
                const int lines = plain ? plain->document()->lineCount() : 1;
                const int fontHeight = QFontMetrics(m_table->verticalHeader()->font()).height();
                m_table->setRowHeight(m_table->currentRow(), fontHeight * qMax(lines + 1, 4) + 10);
                return false;
            }
            // Sent before the commit is handed to m_wache, so that listeners know of the Enter
            // before its value can reach the model.
            emit enterBegonnen();
            m_wache.enter(
                this, editor,
                [this](QWidget *e) {
                    // The previous value is put back instead of false, so a commit nested in
                    // another one doesn't clear the flag for the outer one.
                    const bool vorher = m_enterCommit;
                    m_enterCommit = true;
                    commitDataAndCloseEditor(e);
                    m_enterCommit = vorher;
                },
                [this]() { emit enterErledigt(); });
            // The key is consumed. Otherwise the base class would handle Return as well and commit
            // a second time.
            return true;
        }
        // The row loses the extra height it got for editing. The event then goes on to the base
        // class, which closes the editor without committing.
        if (keyEvent->key() == Qt::Key_Escape && isMehrzeiligCurrent())
            m_table->resizeRowToContents(m_table->currentRow());
    } else if (m_wache.isFokusWegNachEnter(editor, event)) {
        // Enter was typed, and the keyboard went elsewhere (a click) before
        // its commit came: the text goes to the check as with Enter.
        emit commitData(editor);
        // The target cell is left alone here, since the user has already chosen where to go.
        // Returning false lets the focus event reach the editor as usual.
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return false;
    } else if (event->type() == QEvent::Show) {
        const int row = m_table->currentRow();
        const int column = m_table->currentColumn();
        // The current cell may be missing or lie outside the table when the editor appears;
        // weiterTippen then gets null instead of an item.
        const bool drin = row >= 0 && column >= 0 && row < m_table->rowCount() && column < m_table->columnCount();
        TzZellenEditor::weiterTippen(editor, drin ? m_table->getItem(row, column) : nullptr);
    }
    return QItemDelegate::eventFilter(object, event);
}

bool TzTableItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    // Mouse moves are passed on first, so that the measuring of all choices below doesn't run for
    // each of them.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseTrackingChange)
        return QItemDelegate::editorEvent(event, model, option, index);
    TzItem *item = itemAt(index);
    if (!item)
        return QItemDelegate::editorEvent(event, model, option, index);
    const int row = index.row();
    const int column = index.column();

    const QList<TzTable::ComboEintrag> entries = m_table->getComboEintraege(row, column);
    if (!entries.isEmpty()) {
        // The choices' texts fit when the editor opens.
        const QFontMetrics metrics(m_table->font());
        int width = 0;
        for (const TzTable::ComboEintrag &entry : entries)
            width = qMax(width, Tz::getTextWidth(metrics, entry.text));
        // The column only ever grows here: with a widest text of 100 pixels, a column of 80
        // becomes 130 and one of 150 stays.
        if (m_table->columnWidth(column) < width + 30)
            m_table->setColumnWidth(column, width + 30);
        // False means the event is not used up, so the view goes on to its own handling, such as
        // opening the editor.
        return false;
    }
    if (m_table->getModel()->getColumnType(column) == TzItem::TypDatum && item->isEditable()) {
        if (m_table->columnWidth(column) <= 90)
            m_table->setColumnWidth(column, 90);
        return false;
    }
    // The table toggles its check boxes itself on the release.
    if (item->isCheckable() && event->type() == QEvent::MouseButtonRelease)
        return false;
    return QItemDelegate::editorEvent(event, model, option, index);
}

// ---------------------------------------------------------------- painting

void TzTableItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    TzItem *item = itemAt(index);
    if (!item) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    TzTableModel *model = m_table->getModel();
    // In a read-only model a button cell is painted as text instead of as a button.
    const bool readOnly = model->isReadOnly();

    QStyleOptionViewItem opt = setOptions(index, option);
    // The model's BackgroundRole reads both values, so they must be set before the first
    // background is fetched. The width is taken before the indentation, and the mix colour is
    // cleared because the cell painted before may have left one.
    model->setGradientWidth(opt.rect.width());
    model->setMixColor(QColor());

    if (item->isIndented())
        opt.rect.adjust(15, 0, -15, 0);

    painter->save();
    painter->setClipRect(opt.rect);
    // Cells take their colours from the active palette group even when the window is inactive or
    // the item is disabled.
    opt.state |= QStyle::State_Enabled | QStyle::State_Active;

    // A selected cell shows its own background mixed with the highlight
    // colour; the current cell stands out by its frame instead.
    bool selectionMark = opt.state & QStyle::State_Selected;
    if (index == m_table->currentIndex() && m_hideCurrentCellSelection) {
        opt.state &= ~QStyle::State_Selected;
        selectionMark = false;
    } else if (opt.showDecorationSelected && m_table->selectionModel()
               && m_table->selectionModel()->isSelected(index)) {
        // With the mix colour set and the selected state removed, drawBackground asks the model
        // for the background and gets the blended colour instead of filling with the plain
        // highlight.
        model->setMixColor(opt.palette.color(QPalette::Normal, QPalette::Highlight));
        opt.state &= ~QStyle::State_Selected;
    }

    QRect checkRect;
    Qt::CheckState checkState = Qt::Unchecked;
    bool hasCheck = false;
    const bool isButton = item->isButton() && !readOnly;
    const bool isSmallButton = isButton && item->isSmallButton();
    QStyleOptionButton buttonOption;
    const QPixmap pixmap = item->getPixmap();

    const QVariant checkValue = index.data(Qt::CheckStateRole);
    // A check box wins over a button when an item is both; gemesseneGroesse follows the same
    // order.
    if (item->isCheckable() && checkValue.isValid()) {
        hasCheck = true;
        checkState = Qt::CheckState(checkValue.toInt());
        checkRect = getCheckBoxRect(index, opt);
    } else if (isButton) {
        buttonOption.initFrom(m_table);
        buttonOption.features = QStyleOptionButton::None;
        buttonOption.state = index == m_table->getPressedButtonIndex() ? QStyle::State_Sunken : QStyle::State_Raised;
        if (item->isEnabled())
            buttonOption.state |= QStyle::State_Enabled | QStyle::State_Active;
        if (!pixmap.isNull()) {
            buttonOption.icon = QIcon(pixmap);
            buttonOption.iconSize = pixmap.size();
        }
        if (isSmallButton) {
            buttonOption.rect = getButtonRect(index);
            // The small button takes the place of a check box in the layout below, so the text
            // starts to the right of it.
            checkRect = buttonOption.rect;
        } else {
            buttonOption.rect = opt.rect.adjusted(1, 1, -1, -1);
            buttonOption.text = item->getText();
            // A column narrower than its button (one that gave way) shows
            // the text shortened with "…", without the icon first, never cut
            // off in the middle of a letter.
            const QFontMetrics metrik(buttonOption.fontMetrics);
            // The style's button margin counts on both sides.
            const int rand = 2 * m_table->style()->pixelMetric(QStyle::PM_ButtonMargin, &buttonOption, m_table);
            // Worked out anew at each call, so it grows once the icon is gone. With a button 100
            // wide, 12 of margin and an icon of 16, a text has 100 - 12 - 20 = 68 pixels; without
            // the icon it has 88, and a text of 80 is then shown in full.
            const auto platz = [&]() {
                return buttonOption.rect.width() - rand
                       - (buttonOption.icon.isNull() ? 0 : buttonOption.iconSize.width() + 4);
            };
            if (metrik.horizontalAdvance(buttonOption.text) > platz()) {
                buttonOption.icon = QIcon();
                buttonOption.text = metrik.elidedText(buttonOption.text, Qt::ElideRight, qMax(0, platz()));
            }
        }
    }

    // Drawn after the mix colour is settled and before any content, which it would otherwise
    // cover.
    drawBackground(painter, opt, index);

    QColor textColor;
    QRect decorationRect;
    if (!item->isButton() || isSmallButton) {
        // 75 and 50 are Qt 5's bold and normal weights. gemesseneGroesse sets the same font
        // properties; a change here has to be made there too.
        opt.font.setWeight(item->isBold() ? 75 : 50);
        opt.font.setItalic(item->isItalic());
        opt.font.setStrikeOut(item->isStrikeOut());
        // This background already contains the selection's mix colour, so white text is chosen by
        // the colour that is really painted.
        const QBrush background = qvariant_cast<QBrush>(index.data(Qt::BackgroundRole));
        if (item->hasTextColor())
            textColor = item->getTextColor();
        else if (m_table->hasRowColor(index.row()))
            textColor = m_table->getRowColor(index.row());
        else if (Tz::needsWhiteText(background))
            textColor = Tz::getFarbeWeiss();
        // On a selected cell readability comes first: a dark mixed background turns the text white
        // even if the cell or row has a colour of its own.
        if (selectionMark && Tz::needsWhiteText(background))
            textColor = Tz::getFarbeWeiss();
        if (textColor.isValid())
            opt.palette.setBrush(QPalette::Text, textColor);
        opt.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        if (!pixmap.isNull() && !isSmallButton) {
            opt.decorationSize = pixmap.size();
            decorationRect = QRect(QPoint(0, 0), pixmap.size());
        }
    }

    if (isButton && !isSmallButton) {
        m_table->style()->drawControl(QStyle::CE_PushButton, &buttonOption, painter, m_table);
    } else {
        const QString text = index.data(Qt::DisplayRole).toString();
        // Only the size goes into the layout, which keeps that much room free. The box or button
        // itself is drawn at checkRect, where getCheckBoxRect or getButtonRect puts it.
        QRect layoutCheckRect = checkRect.isValid() ? QRect(QPoint(0, 0), checkRect.size()) : QRect();
        QRect displayRect = textRectangle(painter, opt.rect, opt.font, text);
        doLayout(opt, &layoutCheckRect, &decorationRect, &displayRect, false);

        if (hasCheck) {
            // A copy, so that the black or grey of the check mark doesn't become the text's
            // colour.
            QStyleOptionViewItem checkOption(opt);
            if (item->isActive()) {
                checkOption.palette.setBrush(QPalette::Text, Tz::getFarbeSchwarz());
            } else {
                checkOption.palette.setBrush(QPalette::Text, Tz::getFarbeGrau());
                checkOption.state &= ~QStyle::State_Active;
            }
            drawCheck(painter, checkOption, checkRect, checkState);
        } else if (isSmallButton) {
            m_table->style()->drawControl(QStyle::CE_PushButton, &buttonOption, painter, m_table);
        }
        if (!decorationRect.isNull() && !pixmap.isNull() && !isSmallButton)
            drawDecoration(painter, opt, decorationRect, pixmap);

        if (item->isRichText()) {
            QTextDocument *document = textDocument();
            painter->setFont(opt.font);
            document->setDefaultFont(painter->font());
            QString html = text;
            // The document draws in black unless told otherwise, so only another colour needs the
            // paragraph around it. Both places are filled in one pass, so a percent sign with a
            // digit in the cell's text is not replaced.
            if (textColor.isValid() && !Tz::isFarbeSchwarz(textColor))
                html = QStringLiteral("<p style=\"color:%1\">%2</p>").arg(textColor.name(), text);
            document->setHtml(html);
            opt.text.clear();
            painter->save();
            // Shifted past the check box or small button. The inner save and restore keep this
            // shift away from the frame drawn below.
            painter->translate(opt.rect.left() + layoutCheckRect.width(), opt.rect.top() - 3);
            document->drawContents(painter, QRectF(0, 0, opt.rect.width(), opt.rect.height()));
            painter->restore();
        } else {
            drawDisplay(painter, opt, displayRect, text);
        }
    }

    // The frame comes last, so that no content covers it. drawFocus itself checks whether the cell
    // has the focus.
    if (item->isSelectable() && m_hideCurrentCellSelection)
        drawFocus(painter, opt, opt.rect);
    painter->restore();
}

void TzTableItemDelegate::drawFocus(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const
{
    if (!(option.state & QStyle::State_HasFocus) || !rect.isValid())
        return;
    painter->save();
    painter->setPen(QPen(Tz::getFarbeSchwarz(), 1));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the given width and height. For a cell 100 wide, 99
    // keeps the right edge inside the clip.
    painter->drawRect(rect.x(), rect.y(), rect.width() - 1, rect.height() - 1);
    painter->restore();
}

TzTableItemDelegate::Messlauf::Messlauf(const TzTableItemDelegate *delegate) : m_delegate(delegate)
{
    // A counter and not a flag, so runs can be nested. A null delegate is allowed and makes the
    // object do nothing.
    if (m_delegate)
        ++m_delegate->m_messlaeufe;
}

TzTableItemDelegate::Messlauf::~Messlauf()
{
    // Sizes are dropped when the outermost run ends, because texts and flags may change
    // afterwards. The delegate must outlive the run.
    if (m_delegate && --m_delegate->m_messlaeufe == 0)
        m_delegate->m_masse.clear();
}

QSize TzTableItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // What sets a cell's size apart from another's: its text and flags
    // (the check state and the font among them), its picture and, for a
    // button, its row's height. A check box placed by the cell's width and
    // rich text are measured each time.
    TzItem *vorab = m_messlaeufe > 0 ? itemAt(index) : nullptr;
    // Stays empty outside a run and for cells that are measured each time; such a size is neither
    // looked up nor stored.
    std::optional<Zellenart> art;
    if (vorab && !vorab->isCheckable() && !vorab->isRichText()
        && m_table->columnSpan(index.row(), index.column()) < 2) {
        const qint64 bild = vorab->hasPixmap() ? vorab->getPixmap().cacheKey() : 0;
        // The view's font is not part of the key, so one run must not span a change of it.
        art = Zellenart{vorab->getFlags(), m_table->rowHeight(index.row()), bild,
                        index.data(Qt::DisplayRole).toString()};
        const auto bekannt = m_masse.constFind(*art);
        if (bekannt != m_masse.constEnd())
            return *bekannt;
    }
    const QSize size = gemesseneGroesse(option, index);
    if (art)
        m_masse.insert(*art, size);
    return size;
}

QSize TzTableItemDelegate::gemesseneGroesse(const QStyleOptionViewItem &ansicht, const QModelIndex &index) const
{
    TzItem *item = itemAt(index);
    // Measured in the font the cell is painted in: a bold or italic text
    // measured in the plain font was given too little room and cut.
    QStyleOptionViewItem option = ansicht;
    // The same condition as in paint. A full-size button keeps the view's font because it is
    // painted through its own style option.
    if (item && (!item->isButton() || item->isSmallButton())) {
        QFont schrift = option.font;
        schrift.setWeight(item->isBold() ? 75 : 50);
        schrift.setItalic(item->isItalic());
        schrift.setStrikeOut(item->isStrikeOut());
        if (schrift != option.font) {
            option.font = schrift;
            // The option keeps font and metrics separately, and the text widths below are taken
            // from the metrics.
            option.fontMetrics = QFontMetrics(schrift);
        }
    }
    QSize size = QItemDelegate::sizeHint(option, index);
    if (!size.isValid() || !item)
        return size;

    // A cell that spans columns asks for no width, so its text doesn't widen the first of them;
    // its height still counts.
    if (m_table->columnSpan(index.row(), index.column()) >= 2) {
        size.setWidth(0);
        return size;
    }
    const int x0 = m_table->visualRect(index).x();
    const int indent = item->isIndented() ? 15 : 0;
    int extra = 0;
    if (item->isButton() && item->isSmallButton()) {
        const QRect button = getButtonRect(index);
        // The rectangles are in viewport coordinates, so the cell's left edge is taken off. In a
        // row 30 high the button has an offset of 5 and a side of 27, which with 5 of distance
        // makes 37.
        extra = button.x() + button.width() - x0 + 5;
    }
    if (item->isCheckable()) {
        const QRect check = getCheckBoxRect(index, option);
        extra = check.x() + check.width() - x0;
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (item->isRichText()) {
        QTextDocument *document = textDocument();
        document->setHtml(text);
        // The width comes from the text without its markup; the tags would otherwise count as
        // letters.
        const int textWidth = Tz::getTextWidth(option.fontMetrics, document->toPlainText());
        // For a text of 80 pixels beside a check box with an extra of 19, this gives 80 + 19 + 15
        // = 114; without a box or button it gives 90.
        size.setWidth(textWidth + (extra > 0 ? extra + 15 : 10));
    } else if (extra <= 0) {
        size.setWidth(size.width() + indent);
    } else {
        // The larger of the base class's width and the sum here. With an extra of 19, no
        // indentation and a text of 80, the sum is 109.
        size.setWidth(qMax(size.width(), indent + extra + Tz::getTextWidth(option.fontMetrics, text) + 10));
    }
    return size;
}
