/*
 * Builds the editors for table and tree cells and times their commits. create picks a widget by
 * the cell's type code, setHintergrund colours it, getZahlEditText supplies the text of number
 * cells, and weiterTippen adjusts a text cell's editor at its first show. A Wache holds two marks:
 * the editor being written, whose deletion gibFrei leaves to schreibe, and the editor whose Enter
 * still awaits its commit. Either the queued call from enter or the delegate after
 * isFokusWegNachEnter does that commit; whichever comes first clears the mark.
 */
#include "widgets/views/tzzelleneditor.h"

#include "utils/tzdates.h"
#include "utils/tzfarben.h"
#include "utils/tznumbers.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tzvalidator.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QTimeEdit>

namespace TzZellenEditor {

namespace {

// Marks an editor whose first show has been handled, so that showing it
// again (after scrolling it out of view and back) keeps what was typed.
const char *const ErsteAnzeigeProperty = "tzErsteAnzeigeErledigt";

} // namespace

// The line edit types leave the switch with break and get their alignment at the end; the date and
// time types return their finished editor directly. item must not be null, and its type code must
// match its class, since the static casts below rely on it.
QWidget *create(QWidget *parent, const TzItem *item, const Optionen &optionen)
{
    QLineEdit *lineEdit = nullptr;
    switch (item->getTyp()) {
    case TzItem::TypString:
        lineEdit = new QLineEdit(parent);
        break;
    case TzItem::TypInteger: {
        lineEdit = new QLineEdit(parent);
        auto *validator = new QIntValidator(lineEdit);
        validator->setLocale(Tz::getLocale());
        lineEdit->setValidator(validator);
        break;
    }
    case TzItem::TypDouble: {
        lineEdit = new QLineEdit(parent);
        auto *validator = new QDoubleValidator(lineEdit);
        // Input is checked in the same locale getZahlEditText writes in, so the decimal sign it
        // puts into the editor is one the validator accepts.
        validator->setLocale(Tz::getLocale());
        lineEdit->setValidator(validator);
        break;
    }
    case TzItem::TypMenge:
        lineEdit = new QLineEdit(parent);
        lineEdit->setValidator(new MengenValidator(lineEdit, 1, 1));
        break;
    case TzItem::TypProzent:
        lineEdit = new QLineEdit(parent);
        lineEdit->setValidator(new ProzentValidator(lineEdit, 1, 1));
        break;
    case TzItem::TypPreis: {
        lineEdit = new QLineEdit(parent);
        auto *validator = new PreisValidator(lineEdit, optionen.negativePreise ? 1 : 0);
        validator->setFormelErlaubt(true);
        lineEdit->setValidator(validator);
        break;
    }
    case TzItem::TypDatum: {
        auto *dateEdit = new QDateEdit(parent);
        const QDate date = static_cast<const TzItemDatum *>(item)->getDatum();
        if (date.isValid())
            dateEdit->setDate(date);
        else if (optionen.ungueltigesDatumHeute)
            dateEdit->setDate(Tz::getHeute());
        dateEdit->setCalendarPopup(true);
        Tz::initDatumsFeld(dateEdit);
        return dateEdit;
    }
    case TzItem::TypDatumZeit:
    case TzItem::TypDatumZeitSekunden: {
        auto *dateTimeEdit = new QDateTimeEdit(parent);
        dateTimeEdit->setDateTime(static_cast<const TzItemDatumZeit *>(item)->getDatumZeit().toQDateTime());
        dateTimeEdit->setCalendarPopup(false);
        Tz::initDatumsFeld(dateTimeEdit);
        dateTimeEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return dateTimeEdit;
    }
    case TzItem::TypZeit:
    case TzItem::TypZeitSekunden: {
        auto *timeEdit = new QTimeEdit(parent);
        timeEdit->setTime(static_cast<const TzItemZeit *>(item)->getZeit().toQTime());
        timeEdit->setDisplayFormat(QStringLiteral("hh:mm"));
        timeEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return timeEdit;
    }
    case TzItem::TypGewicht:
        lineEdit = new QLineEdit(parent);
        lineEdit->setValidator(new GewichtsValidator(lineEdit, optionen.negativeGewichte ? 1 : 0, false));
        break;
    default:
        return nullptr;
    }
    lineEdit->setAlignment(Qt::Alignment(optionen.ausrichtung));
    return lineEdit;
}

void setHintergrund(QWidget *editor, const TzItem *item)
{
    if (!item->hasBackgroundColor())
        return;
    const QColor background = item->getBackgroundColor();
    QPalette palette = editor->palette();
    palette.setBrush(QPalette::Base, background);
    palette.setBrush(QPalette::Text, Tz::getReadableTextColor(background, palette.color(QPalette::Text)));
    editor->setPalette(palette);
    editor->setAutoFillBackground(true);
}

bool isZahlTyp(int typ)
{
    return typ == TzItem::TypInteger || typ == TzItem::TypDouble;
}

QString getZahlEditText(const TzItem *item, const QString &editWert)
{
    if (editWert != item->toString())
        return editWert;
    // Anything that is not an Integer is cast to TzItemDouble below, so isZahlTyp must hold for
    // the item.
    if (item->getTyp() == TzItem::TypInteger)
        return QString::number(static_cast<const TzItemInteger *>(item)->getInteger());
    QLocale locale = Tz::getLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<const TzItemDouble *>(item)->getDouble(), 'g',
                           QLocale::FloatingPointShortest);
}

void weiterTippen(QWidget *editor, const TzItem *item)
{
    if (editor->property(ErsteAnzeigeProperty).toBool())
        return;
    editor->setProperty(ErsteAnzeigeProperty, true);
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit || !item || item->getTyp() != TzItem::TypString || item->isReplaceOnTyping())
        return;
    const QString display = item->getText();
    const QString text = lineEdit->text();
    // A single character that differs from the cell's text counts as typed: cell "Ab" and editor
    // "c" give "Abc". In any other case, such as an editor already holding "Ab", the cell's text
    // stands alone.
    lineEdit->setText(text.length() == 1 && text != display ? display + text : display);
    // Without a selection and with the cursor at the end, the next key is appended instead of
    // overwriting the text.
    lineEdit->deselect();
    lineEdit->end(false);
}

void Wache::schreibe(QWidget *editor, const std::function<void()> &schreiben)
{
    // The previous marks are kept on the stack, because a commit can start inside the event loop
    // of another one; the outer call then finds its own state again.
    QWidget *const vorher = m_schreibend;
    const bool vorherFreigegeben = m_freigegeben;
    m_schreibend = editor;
    m_freigegeben = false;
    schreiben();
    const bool freigegeben = m_freigegeben;
    m_schreibend = vorher;
    m_freigegeben = vorherFreigegeben;
    // Posted from here, the deletion waits until control is back in the
    // event loop the commit came from.
    if (freigegeben)
        editor->deleteLater();
}

void Wache::gibFrei(QWidget *editor)
{
    // schreibe still has this editor in use, so only the mark is set and schreibe posts the
    // deletion.
    if (editor == m_schreibend) {
        m_freigegeben = true;
        return;
    }
    editor->deleteLater();
}

void Wache::enter(QObject *kontext, QWidget *editor, const std::function<void(QWidget *)> &commit,
                  const std::function<void()> &danach)
{
    m_enterOffen = editor;
    // The editor is still inside its own key handling, and the view may
    // release it before the queued call comes; the commit may end kontext
    // (and this watch with it).
    QPointer<QWidget> bewacht(editor);
    QPointer<QObject> ort(kontext);
    QMetaObject::invokeMethod(
        kontext,
        [this, bewacht, ort, commit, danach]() {
            // The mark no longer fits when isFokusWegNachEnter has handed the commit over or a
            // later Enter came from a different editor; then only danach runs.
            if (bewacht && m_enterOffen == bewacht) {
                // Cleared before the commit, so that a focus loss during it is not taken for an
                // Enter still pending, which would commit the text twice.
                m_enterOffen = nullptr;
                commit(bewacht);
            }
            if (ort && danach)
                danach();
        },
        Qt::QueuedConnection);
}

bool Wache::isFokusWegNachEnter(QWidget *editor, const QEvent *event)
{
    if (event->type() != QEvent::FocusOut || !editor || editor != m_enterOffen)
        return false;
    const Qt::FocusReason grund = static_cast<const QFocusEvent *>(event)->reason();
    // In these cases the Enter stays pending and the queued call commits; focus on a child widget
    // still counts as the editor's own.
    if (grund == Qt::ActiveWindowFocusReason || grund == Qt::PopupFocusReason
        || editor->isAncestorOf(QApplication::focusWidget()))
        return false;
    // From here the caller owes the commit: the queued call no longer finds its editor marked and
    // runs only danach.
    m_enterOffen = nullptr;
    return true;
}

} // namespace TzZellenEditor
