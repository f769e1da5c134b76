/*
 * Connects a tree view's cells with their editors and paints the cells itself. An edit runs from
 * createEditor through setEditorData to the key handling in eventFilter, which leads to
 * commitData; the view answers that signal by calling setModelData, and closeEditor by calling
 * destroyEditor. Both of those calls go through m_wache, which is shared by the const methods and
 * decides when an editor may really go. Painting takes its values partly from the model's roles
 * and partly from the item and its record, so a change to one side may need the other.
 */
#include "widgets/views/tztreeitemdelegate.h"

#include "utils/tzfarben.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreemodel.h"
#include "widgets/views/tztreeview.h"
#include "widgets/views/tzzelleneditor.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTimeEdit>

TzTreeItemDelegate::TzTreeItemDelegate(TzTreeModel *model, TzTreeView *view, QObject *parent)
    : QItemDelegate(parent), m_model(model), m_view(view)
{
}

QWidget *TzTreeItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &index) const
{
    // The item comes from the index's own model, not from m_model. An index of another model class
    // gives no item and so no editor, and the view then does not start editing.
    const auto *model = qobject_cast<const TzTreeModel *>(index.model());
    const TzItem *item = model ? model->getItem(index) : nullptr;
    if (!item)
        return nullptr;
    TzZellenEditor::Optionen optionen;
    optionen.negativePreise = true;
    optionen.negativeGewichte = true;
    // An invalid date stays as Qt's date edit starts, not today.
    optionen.ungueltigesDatumHeute = false;
    optionen.ausrichtung = TzItem::getDefaultAlignment(item->getTyp());
    QWidget *editor = TzZellenEditor::create(parent, item, optionen);
    if (editor)
        TzZellenEditor::setHintergrund(editor, item);
    return editor;
}

// Number cells shown in a line edit get their text from getZahlEditText instead of the raw
// EditRole value. Every other pairing falls back to Qt, which puts the EditRole value into the
// editor's user property.
void TzTreeItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const TzItem *item = m_model->getItem(index);
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (item && lineEdit && TzZellenEditor::isZahlTyp(item->getTyp())) {
        lineEdit->setText(TzZellenEditor::getZahlEditText(item, index.data(Qt::EditRole).toString()));
        return;
    }
    QItemDelegate::setEditorData(editor, index);
}

// The write runs as a callback inside m_wache, because setData emits signals whose receivers can
// cause the view to close this editor while it is still being read.
void TzTreeItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    m_wache.schreibe(editor, [&]() { schreibeInsModell(editor, model, index); });
}

void TzTreeItemDelegate::destroyEditor(QWidget *editor, const QModelIndex &) const
{
    // The editor may be inside its own event handling (the Return key); it
    // goes once control is back in the event loop, or after the commit that
    // holds it.
    m_wache.gibFrei(editor);
}

// A time edit over a TypZeit column hands over a QTime directly. Other editors, and a time edit
// over a column of another type, are read by Qt through their user property.
void TzTreeItemDelegate::schreibeInsModell(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *zeit = qobject_cast<QTimeEdit *>(editor);
    if (zeit && m_model->getColumnType(index.column()) == TzItem::TypZeit) {
        // What the user typed counts even when the editor has not taken it yet.
        zeit->interpretText();
        model->setData(index, zeit->time(), Qt::EditRole);
        return;
    }
    QItemDelegate::setModelData(editor, model, index);
}

void TzTreeItemDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// The commit comes first because the view reads the value out of the editor, which closeEditor
// then gives up. NoHint keeps the view from opening a neighbouring cell, and confirmCurrentIndex
// runs last, when the value has been offered to the model.
void TzTreeItemDelegate::commitDataAndCloseEditor(QWidget *editor)
{
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_view->confirmCurrentIndex();
}

// Works only as a slot reached by a signal: sender() is null on a direct call, and then nothing
// happens. The value is committed and the editor stays open.
void TzTreeItemDelegate::slotSpinBoxValueChanged(int)
{
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

bool TzTreeItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (!editor)
        return QItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            // The key is swallowed here, so neither the editor nor Qt's own filter handles it and
            // commits a second time.
            m_wache.enter(this, editor, [this](QWidget *e) { commitDataAndCloseEditor(e); });
            return true;
        }
    } else if (m_wache.isFokusWegNachEnter(editor, event)) {
        // Enter was typed, and the keyboard went elsewhere (a click) before
        // its commit came: the text goes to the check as with Enter, and the
        // keyboard stays where it went.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Returning here skips Qt's filter, which would commit and close again on a lost focus;
        // false still lets the editor see the event.
        return false;
    } else if (event->type() == QEvent::Show) {
        const QModelIndex current = m_view->currentIndex();
        // The validity test matters because getItem clamps negative positions to 0: without it, a
        // view with no current index would pass on the first cell of the first row.
        const bool drin = current.isValid() && current.column() < m_view->columnCount();
        TzZellenEditor::weiterTippen(editor, drin ? m_model->getItem(current) : nullptr);
    }
    return QItemDelegate::eventFilter(object, event);
}

// Returning false leaves the event to the view. Date columns stop here for all events but mouse
// moves and tracking changes, so Qt's check box toggling is not reached in them; elsewhere a mouse
// release gets through only for a checkable item.
bool TzTreeItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseTrackingChange)
        return QItemDelegate::editorEvent(event, model, option, index);
    if (m_model->getColumnType(index.column()) == TzItem::TypDatum) {
        // Room for a whole date before the user reads or edits one.
        if (m_view->columnWidth(index.column()) <= DatumsBreite)
            m_view->setColumnWidth(index.column(), DatumsBreite);
        return false;
    }
    const TzItem *item = m_model->getItem(index);
    if (event->type() == QEvent::MouseButtonRelease && (!item || !item->isCheckable()))
        return false;
    return QItemDelegate::editorEvent(event, model, option, index);
}

void TzTreeItemDelegate::drawFocus(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const
{
    if ((option.state & QStyle::State_HasFocus) && rect.isValid())
        QItemDelegate::drawFocus(painter, option, rect);
}

void TzTreeItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TzItem *item = m_model->getItem(index);
    if (!item) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    TzTreeRecord *record = m_model->getRecord(index);

    QStyleOptionViewItem opt(option);
    painter->save();
    // Forces the active colour group, so cells keep their colours when the window loses focus. A
    // disabled item is shown by grey text further down instead.
    opt.state |= QStyle::State_Enabled | QStyle::State_Active;

    QBrush hintergrund = qvariant_cast<QBrush>(index.data(Qt::BackgroundRole));
    // A selected cell with a colour of its own gets a blend of that colour and the highlight, so
    // it stays recognisable; on white the plain highlight is kept.
    if ((opt.state & QStyle::State_Selected) && !Tz::isFarbeWeiss(hintergrund.color())) {
        hintergrund.setColor(
            Tz::mixFarben(hintergrund.color(), opt.palette.color(QPalette::Active, QPalette::Highlight)));
        opt.palette.setBrush(QPalette::Highlight, hintergrund);
    }

    opt.font.setWeight(record->isBold() || item->isBold() ? QFont::Bold : QFont::Normal);
    opt.font.setItalic(item->isItalic());

    // The first match wins: the item's own text colour, then grey for a disabled item, then white
    // where the background needs it.
    if (item->hasTextColor())
        opt.palette.setBrush(QPalette::Text, item->getTextColor());
    else if (!item->isEnabled())
        opt.palette.setBrush(QPalette::Text, Tz::getFarbeGrau());
    else if (Tz::needsWhiteText(hintergrund))
        opt.palette.setBrush(QPalette::Text, Tz::getFarbeWeiss());

    opt.displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());

    QRect checkRect;
    Qt::CheckState checkState = Qt::Unchecked;
    bool mitCheck = false;
    // The model returns a valid check state for every existing cell, so isCheckable has to decide
    // whether an indicator is drawn. Without one checkRect stays empty and takes no width from the
    // text.
    if (item->isCheckable()) {
        const QVariant wert = index.data(Qt::CheckStateRole);
        if (wert.isValid()) {
            mitCheck = true;
            checkState = Qt::CheckState(wert.toInt());
            checkRect = doCheck(opt, opt.rect, wert);
        }
    }

    QPixmap pixmap;
    QRect decorationRect;
    if (item->hasPixmap()) {
        pixmap = item->getPixmap();
        decorationRect = QRect(QPoint(0, 0), pixmap.size());
    } else if (TzTreeRecord *parent = record->getParent()) {
        // A cell without a picture reserves the width its parent reports for this column; the null
        // pixmap drawn there later leaves the space blank.
        decorationRect = QRect(0, 0, parent->getMaxChildPixmapWidth(index.column()), 16);
    }

    // With a cell at x 10 and 100 wide, a 13 wide check and a 16 wide pixmap, the text starts at
    // 26 and is 71 wide. These are starting values that doLayout turns into final positions.
    QRect textRect(opt.rect.x() + decorationRect.width(), opt.rect.y(),
                   opt.rect.width() - checkRect.width() - decorationRect.width(), opt.rect.height());
    doLayout(opt, &checkRect, &decorationRect, &textRect, false);

    // The background goes first, since it would cover whatever was drawn before it.
    drawBackground(painter, opt, index);
    if (mitCheck) {
        if (item->isRadioLook()) {
            if (opt.widget) {
                QStyleOption radio;
                radio.rect = checkRect;
                radio.state = (checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off)
                    | QStyle::State_Enabled;
                opt.widget->style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, opt.widget);
            }
        } else {
            drawCheck(painter, opt, checkRect, checkState);
        }
    }
    drawDecoration(painter, opt, decorationRect, pixmap);
    drawDisplay(painter, opt, textRect, index.data(Qt::DisplayRole).toString());
    if (item->isSelectable())
        drawFocus(painter, opt, opt.rect);
    painter->restore();
}

QSize TzTreeItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize groesse = QItemDelegate::sizeHint(option, index);
    // An invalid size is passed on untouched, as adding a pixmap width to its -1 would make the
    // width look real.
    if (!groesse.isValid())
        return groesse;
    const TzItem *item = m_model->getItem(index);
    if (item && item->hasPixmap())
        groesse.rwidth() += item->getPixmap().width();
    return groesse;
}
