#include "client/kordovorauseingabe.h"

#include "utils/tzclock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

KordoVorauseingabe::KordoVorauseingabe(QLineEdit *feld, QWidget *bereich, std::function<bool()> beschaeftigt,
                                       QObject *parent)
    : QObject(parent), m_feld(feld), m_bereich(bereich), m_beschaeftigt(std::move(beschaeftigt))
{
    // Keys typed ahead may reach any window: the field, the quantity cell,
    // or a question of the look-up that the window system gives them to.
    qApp->installEventFilter(this);
}

KordoVorauseingabe::~KordoVorauseingabe()
{
    qApp->removeEventFilter(this);
}

void KordoVorauseingabe::beginneSuche()
{
    ++m_suchen;
}

void KordoVorauseingabe::beendeSuche()
{
    if (m_suchen > 0)
        --m_suchen;
    if (m_suchen > 0)
        return;
    m_vorausBis = getFensterZeit();
    // Given to the field once the look-up has returned to the event loop:
    // each further look-up then starts from there, not inside this one.
    if (hatEingabe())
        QMetaObject::invokeMethod(this, &KordoVorauseingabe::gibWeiter, Qt::QueuedConnection);
}

void KordoVorauseingabe::merkePause()
{
    if (m_suchen == 0)
        return;
    m_vorausBis = getFensterZeit();
    if (!m_uhrBekannt)
        return;
    // The question blocks the window, and what the window system still
    // holds for it would be thrown away once it shows: the keys typed so far
    // are taken now. A click made while the look-up waited is dropped here,
    // as the blocked window would drop it.
    m_sammelt = true;
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    m_sammelt = false;
}

qint64 KordoVorauseingabe::getFensterZeit() const
{
    return m_uhrBekannt ? TzClock::getMonotonMillisekunden() + m_uhrAbstand : 0;
}

bool KordoVorauseingabe::isEingabe(int typ)
{
    switch (typ) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool KordoVorauseingabe::isBlockiert(const QObject *objekt)
{
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    const QWidget *frage = QApplication::activeModalWidget();
    return widget && frage && widget->window() != frage->window();
}

bool KordoVorauseingabe::isFeldTaste(const QKeyEvent &taste)
{
    switch (taste.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers steuerung = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = taste.text();
    return !(taste.modifiers() & steuerung) && !text.isEmpty() && text.at(0).isPrint();
}

bool KordoVorauseingabe::gehoertZumFeld(const QObject *objekt) const
{
    const auto *widget = qobject_cast<const QWidget *>(objekt);
    if (!widget || !m_feld || !m_bereich)
        return false;
    if (widget == m_feld)
        return true;
    if (m_bereich->isAncestorOf(widget) && widget->window() == m_bereich->window())
        return true;
    const QCompleter *completer = m_feld->completer();
    if (!completer || completer->widget() != m_feld)
        return false;
    const QWidget *liste = completer->popup();
    return widget == liste || liste->isAncestorOf(widget);
}

bool KordoVorauseingabe::eventFilter(QObject *objekt, QEvent *event)
{
    const QEvent::Type typ = event->type();
    if (typ != QEvent::KeyPress && typ != QEvent::KeyRelease && typ != QEvent::ShortcutOverride)
        return m_sammelt && isEingabe(typ);
    auto *taste = static_cast<QKeyEvent *>(event);
    const qint64 stempel = qint64(taste->timestamp());
    if (typ == QEvent::KeyPress && stempel != 0) {
        // A key reaches the program a little after it was typed, never
        // before: the largest difference is the closest to the clocks'.
        const qint64 abstand = stempel - TzClock::getMonotonMillisekunden();
        if (!m_uhrBekannt || abstand > m_uhrAbstand) {
            m_uhrAbstand = abstand;
            m_uhrBekannt = true;
        }
    }
    if (!isFeldTaste(*taste) || !m_feld)
        return m_sammelt;
    const bool vorausGetippt = stempel != 0 && m_vorausBis != 0 && stempel <= m_vorausBis;
    const bool waehrendSuche = m_suchen > 0 && m_beschaeftigt() && gehoertZumFeld(objekt);
    const bool hintenan = hatEingabe() && gehoertZumFeld(objekt);
    if (!vorausGetippt && !waehrendSuche && !hintenan)
        return m_sammelt;
    const bool nehmen = typ == QEvent::KeyPress || (typ == QEvent::ShortcutOverride && isBlockiert(objekt));
    if (typ == QEvent::ShortcutOverride) {
        // No shortcut takes it: it comes as a key, to be kept. A window that
        // a question blocks gets the offer alone, the key never: it is kept
        // now. (The window system hands the question's window the keys
        // typed before it came up.)
        event->accept();
    }
    if (nehmen) {
        m_tasten.append(Taste{taste->key(), taste->text()});
        // Typed ahead but come after the look-up: the field takes it now.
        if (m_suchen == 0)
            gibWeiter();
    }
    return true;
}

void KordoVorauseingabe::gibWeiter()
{
    if (m_gibtWeiter || m_suchen > 0 || m_tasten.isEmpty() || !m_feld)
        return;
    m_gibtWeiter = true;
    emit eingabeZurueck();
    while (!m_tasten.isEmpty() && m_feld && m_suchen == 0) {
        const Taste taste = m_tasten.takeFirst();
        if (taste.key == Qt::Key_Return || taste.key == Qt::Key_Enter) {
            // A second line end of a scanner asks for nothing.
            if (!m_feld->text().trimmed().isEmpty())
                emit suche();
        } else if (taste.key == Qt::Key_Backspace) {
            m_feld->backspace();
        } else {
            m_feld->insert(taste.text);
        }
    }
    m_gibtWeiter = false;
}
