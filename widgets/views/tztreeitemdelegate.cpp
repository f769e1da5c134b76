#include "widgets/views/tztreeitemdelegate.h"

#include "utils/tzfarben.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreemodel.h"
#include "widgets/views/tztreeview.h"
#include "widgets/views/tzvalidator.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleValidator>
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
    const auto *model = qobject_cast<const TzTreeModel *>(index.model());
    const TzItem *item = model ? model->getItem(index) : nullptr;
    if (!item)
        return nullptr;
    const int typ = item->getTyp();
    QWidget *editor = nullptr;
    QLineEdit *zeile = nullptr;
    switch (typ) {
    case TzItem::TypString:
        editor = zeile = new QLineEdit(parent);
        break;
    case TzItem::TypInteger:
        editor = zeile = new QLineEdit(parent);
        zeile->setValidator(new QIntValidator(zeile));
        break;
    case TzItem::TypDouble:
        editor = zeile = new QLineEdit(parent);
        zeile->setValidator(new QDoubleValidator(zeile));
        break;
    case TzItem::TypMenge:
        editor = zeile = new QLineEdit(parent);
        zeile->setValidator(new MengenValidator(zeile, 1, 1));
        break;
    case TzItem::TypProzent:
        editor = zeile = new QLineEdit(parent);
        zeile->setValidator(new ProzentValidator(zeile, 1, 1));
        break;
    case TzItem::TypPreis: {
        editor = zeile = new QLineEdit(parent);
        auto *validator = new PreisValidator(zeile, 1);
        validator->setFormelErlaubt(true);
        zeile->setValidator(validator);
        break;
    }
    case TzItem::TypDatum: {
        // An invalid date stays as Qt's date edit starts, not today.
        auto *datum = new QDateEdit(parent);
        datum->setDate(static_cast<const TzItemDatum *>(item)->getDatum());
        datum->setCalendarPopup(true);
        editor = datum;
        break;
    }
    case TzItem::TypDatumZeit:
    case TzItem::TypDatumZeitSekunden: {
        auto *datumZeit = new QDateTimeEdit(parent);
        datumZeit->setDateTime(model->getDatumZeit(index).toQDateTime());
        datumZeit->setCalendarPopup(false);
        datumZeit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        editor = datumZeit;
        break;
    }
    case TzItem::TypZeit:
    case TzItem::TypZeitSekunden: {
        auto *zeit = new QTimeEdit(parent);
        zeit->setTime(model->getZeit(index).toQTime());
        zeit->setDisplayFormat(QStringLiteral("hh:mm"));
        zeit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        editor = zeit;
        break;
    }
    case TzItem::TypGewicht:
        editor = zeile = new QLineEdit(parent);
        zeile->setValidator(new GewichtsValidator(zeile, 1, false));
        break;
    default:
        return nullptr;
    }
    if (zeile)
        zeile->setAlignment(Qt::Alignment(TzItem::getDefaultAlignment(typ)));
    if (item->hasBackgroundColor()) {
        const QColor hintergrund = item->getBackgroundColor();
        QPalette palette = editor->palette();
        palette.setBrush(QPalette::Base, hintergrund);
        palette.setBrush(QPalette::Text, Tz::getReadableTextColor(hintergrund, palette.color(QPalette::Text)));
        editor->setPalette(palette);
        editor->setAutoFillBackground(true);
    }
    return editor;
}

void TzTreeItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QItemDelegate::setEditorData(editor, index);
}

void TzTreeItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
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

void TzTreeItemDelegate::commitDataAndCloseEditor(QWidget *editor)
{
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_view->confirmCurrentIndex();
}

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
            QMetaObject::invokeMethod(this, "commitDataAndCloseEditor", Qt::QueuedConnection,
                                      Q_ARG(QWidget *, editor));
            return true;
        }
    } else if (event->type() == QEvent::Show) {
        // Typing into a text cell that does not ask for replacement goes on
        // after its text instead of replacing it.
        const QModelIndex current = m_view->currentIndex();
        auto *zeile = qobject_cast<QLineEdit *>(editor);
        const TzItem *item = current.isValid() && current.column() < m_view->columnCount()
            ? m_model->getItem(current)
            : nullptr;
        if (zeile && item && item->getTyp() == TzItem::TypString && !item->isReplaceOnTyping()) {
            const QString anzeige = item->getText();
            const QString text = zeile->text();
            zeile->setText(text.size() == 1 && text != anzeige ? anzeige + text : anzeige);
            zeile->deselect();
            zeile->end(false);
        }
    }
    return QItemDelegate::eventFilter(object, event);
}

bool TzTreeItemDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseTrackingChange)
        return QItemDelegate::editorEvent(event, model, option, index);
    if (m_model->getColumnType(index.column()) == TzItem::TypDatum) {
        // Room for a whole date before the user reads or edits one.
        if (m_view->columnWidth(index.column()) <= 90)
            m_view->setColumnWidth(index.column(), 90);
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
    opt.state |= QStyle::State_Enabled | QStyle::State_Active;

    QBrush hintergrund = qvariant_cast<QBrush>(index.data(Qt::BackgroundRole));
    if ((opt.state & QStyle::State_Selected) && !Tz::isFarbeWeiss(hintergrund.color())) {
        hintergrund.setColor(
            Tz::mixFarben(hintergrund.color(), opt.palette.color(QPalette::Active, QPalette::Highlight)));
        opt.palette.setBrush(QPalette::Highlight, hintergrund);
    }

    opt.font.setWeight(record->isBold() || item->isBold() ? QFont::Bold : QFont::Normal);
    opt.font.setItalic(item->isItalic());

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
        decorationRect = QRect(0, 0, parent->getMaxChildPixmapWidth(index.column()), 16);
    }

    QRect textRect(opt.rect.x() + decorationRect.width(), opt.rect.y(),
                   opt.rect.width() - checkRect.width() - decorationRect.width(), opt.rect.height());
    doLayout(opt, &checkRect, &decorationRect, &textRect, false);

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
    if (!groesse.isValid())
        return groesse;
    const TzItem *item = m_model->getItem(index);
    if (item && item->hasPixmap())
        groesse.rwidth() += item->getPixmap().width();
    return groesse;
}
