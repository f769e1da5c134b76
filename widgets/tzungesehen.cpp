#include "widgets/tzungesehen.h"

#include "widgets/tzxtaste.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

namespace {

// Those open, the last made last.
QList<TzUngesehen *> &offene()
{
    static QList<TzUngesehen *> liste;
    return liste;
}

// The X server's time of the last key pressed that any of them saw; Qt
// notes only the keys it takes.
unsigned long &letzteTaste()
{
    static unsigned long zeit = 0;
    return zeit;
}

} // namespace

TzUngesehen::TzUngesehen(QWidget *ziel, QWidget *fenster) : m_ziel(ziel)
{
    m_xZeiten = QGuiApplication::platformName() == QLatin1String("xcb");
    offene().append(this);
    qApp->installEventFilter(this);
    if (m_xZeiten)
        qApp->installNativeEventFilter(this);
    if (fenster)
        merkeFenster(fenster);
}

TzUngesehen::~TzUngesehen()
{
    offene().removeAll(this);
    if (m_xZeiten)
        qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

bool TzUngesehen::isInnerste() const
{
    return !offene().isEmpty() && offene().last() == this;
}

void TzUngesehen::merkeFenster(QWidget *fenster)
{
    m_fenster = fenster;
    m_zeigeZeit = TzXTaste::serverZeit();
    nimmWartende();
    // The clerk was typing (or pressed the key that opened it) as it came
    // up: his run goes on.
    unsigned long letzte = TzXTaste::letzteEingabe();
    if (letzteTaste() != 0 && (letzte == 0 || TzXTaste::abstand(letzteTaste(), letzte) > 0))
        letzte = letzteTaste();
    if (letzte != 0 && m_zeigeZeit != 0 && TzXTaste::abstand(m_zeigeZeit, letzte) <= kLaufLuecke)
        m_laufZeit = letzte;
}

void TzUngesehen::nimmWartende()
{
    QWindow *eigenes = m_fenster ? m_fenster->windowHandle() : nullptr;
    if (!m_xZeiten || !eigenes)
        return;
    using Schlange = QWindowSystemInterfacePrivate;
    const auto handelt = [](const Schlange::KeyEvent *taste) {
        return taste->key == Qt::Key_Return || taste->key == Qt::Key_Enter || taste->key == Qt::Key_Escape;
    };
    // Typed for the window that comes up: they reach it, in their place
    // among what the window system sent; typed for the window below a box:
    // they go there now, before the box blocks it.
    const bool fuerFenster = m_fenster == m_ziel;
    QList<Schlange::KeyEvent *> tasten;
    for (int n = Schlange::windowSystemEventQueue.count(); n > 0; --n) {
        Schlange::WindowSystemEvent *ereignis = Schlange::windowSystemEventQueue.takeFirstOrReturnNull();
        if (!ereignis)
            break;
        auto *taste = ereignis->type == Schlange::Key ? static_cast<Schlange::KeyEvent *>(ereignis) : nullptr;
        if (!taste || taste->window == eigenes) {
            Schlange::windowSystemEventQueue.append(ereignis);
        } else if (fuerFenster) {
            if (taste->keyType == QEvent::KeyPress)
                isUngesehen(taste->timestamp);
            if (handelt(taste)) {
                delete taste;
                continue;
            }
            taste->window = eigenes;
            Schlange::windowSystemEventQueue.append(taste);
        } else {
            tasten << taste;
        }
    }
    for (Schlange::KeyEvent *taste : qAsConst(tasten)) {
        if (taste->keyType == QEvent::KeyPress && isUngesehen(taste->timestamp)) {
            QString text;
            if (!TzXTaste::textMit(taste->nativeScanCode, taste->nativeModifiers, &text))
                text = taste->unicode;
            gibWeiter(taste->key, taste->modifiers, text);
        }
    }
    qDeleteAll(tasten);
}

bool TzUngesehen::isUngesehen(unsigned long zeit)
{
    const bool vorher = m_zeigeZeit != 0 && TzXTaste::abstand(zeit, m_zeigeZeit) <= 0;
    const bool weiter = m_laufZeit != 0 && TzXTaste::abstand(zeit, m_laufZeit) <= kLaufLuecke;
    if (!vorher && !weiter) {
        m_laufZeit = 0;
        return false;
    }
    if (m_laufZeit == 0 || TzXTaste::abstand(zeit, m_laufZeit) > 0)
        m_laufZeit = zeit;
    return true;
}

void TzUngesehen::gibWeiter(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        return;
    if (key == 0 && !text.isEmpty())
        key = text.at(0).toUpper().unicode();
    const auto ziel = [this]() -> QWidget * {
        if (!m_ziel)
            return nullptr;
        QWidget *fokus = m_ziel->focusWidget();
        return fokus ? fokus : m_ziel.data();
    };
    if (!ziel() || key == 0)
        return;
    QKeyEvent druck(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(ziel(), &druck);
    QKeyEvent los(QEvent::KeyRelease, key, modifiers, text);
    if (ziel())
        QCoreApplication::sendEvent(ziel(), &los);
}

bool TzUngesehen::eventFilter(QObject *objekt, QEvent *event)
{
    const QEvent::Type typ = event->type();
    if (typ == QEvent::Show) {
        // The box: the first modal window that shows over the window the
        // keys were typed for.
        auto *fenster = qobject_cast<QWidget *>(objekt);
        if (!m_fenster && fenster && fenster->isWindow() && fenster->isModal() && fenster != m_ziel
            && !event->spontaneous())
            merkeFenster(fenster);
        return false;
    }
    if (typ != QEvent::KeyPress && typ != QEvent::KeyRelease && typ != QEvent::ShortcutOverride)
        return false;
    // Keys that reach the window they were typed for are its own.
    if (!m_fenster || m_fenster == m_ziel || !m_xZeiten || !event->spontaneous() || !objekt->isWidgetType()
        || !isInnerste() || static_cast<QWidget *>(objekt)->window() != m_fenster)
        return false;
    auto *taste = static_cast<QKeyEvent *>(event);
    const quint32 code = taste->nativeScanCode();
    if (code == 0)
        return false;
    const unsigned long zeit = taste->timestamp();
    if (typ == QEvent::KeyRelease)
        return m_weitergegeben.remove(code);
    bool ungesehen = false;
    if (typ == QEvent::ShortcutOverride) {
        // Judged once, for the offer and the press that follows it: a key
        // typed before the clerk saw the window takes none of its shortcuts
        // (a button's letter).
        ungesehen = isUngesehen(zeit);
        m_angebotZeit = zeit;
        m_angebotCode = code;
        m_angebotUngesehen = ungesehen;
        if (ungesehen)
            event->accept();
        return ungesehen;
    }
    if (m_angebotZeit == zeit && m_angebotCode == code)
        ungesehen = m_angebotUngesehen;
    else
        ungesehen = isUngesehen(zeit);
    m_angebotZeit = 0;
    m_angebotCode = 0;
    if (!ungesehen)
        return false;
    m_weitergegeben.insert(code);
    QString text;
    if (!TzXTaste::textMit(code, taste->nativeModifiers(), &text))
        text = taste->text();
    gibWeiter(taste->key(), taste->modifiers(), text);
    return true;
}

bool TzUngesehen::nativeEventFilter(const QByteArray &typ, void *nachricht, long *)
{
    TzXTaste taste;
    if (!TzXTaste::lies(typ, nachricht, &taste))
        return false;
    if (taste.gedrueckt && (letzteTaste() == 0 || TzXTaste::abstand(taste.zeit, letzteTaste()) > 0))
        letzteTaste() = taste.zeit;
    if (!m_fenster || !m_fenster->isVisible() || !isInnerste())
        return false;
    // What the window has the keyboard for, Qt gives to it (and eventFilter
    // judges); the window system still sends the keys typed before to the
    // window that had the keyboard, which the new one blocks and Qt would
    // drop.
    QWindow *fenster = m_fenster->windowHandle();
    if (!fenster || QGuiApplication::focusWindow() == fenster || taste.fenster == fenster->winId())
        return false;
    // A window that blocks no other (the parts catalogue): the window that
    // had the keyboard is open to the keys, and keeps every key but those
    // typed for the window that comes.
    const bool blockiert = m_fenster->isModal();
    if (QGuiApplication::modalWindow() != (blockiert ? fenster : nullptr))
        return false;
    // An open list or menu of the window (a popup) has the keyboard: Qt gives
    // it every key, whichever window the server sent it to.
    if (QApplication::activePopupWidget())
        return false;
    const quint32 code = static_cast<const xcb_key_press_event_t *>(nachricht)->detail;
    if (!blockiert && !taste.gedrueckt)
        return m_weitergegeben.remove(code);
    const bool ungesehen = taste.gedrueckt && isUngesehen(taste.zeit);
    if (ungesehen)
        gibWeiter(taste.key, Qt::NoModifier, taste.text);
    if (blockiert)
        return true;
    if (ungesehen)
        m_weitergegeben.insert(code);
    return ungesehen;
}
