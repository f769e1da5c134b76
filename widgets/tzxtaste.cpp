#include "widgets/tzxtaste.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qplatformnativeinterface.h>

// Qt's names of a key's press and release, before Xlib's macros hide them.
namespace {
constexpr QEvent::Type kQtGedrueckt = QEvent::KeyPress;
constexpr QEvent::Type kQtLosgelassen = QEvent::KeyRelease;
} // namespace

// Xlib's macros (KeyPress, None, Bool) clash with Qt's names: this file
// builds on its own, not in a group with others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

// The program's Xlib connection; null on another platform.
Display *xAnzeige()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QPlatformNativeInterface *schnittstelle = QGuiApplication::platformNativeInterface();
    return schnittstelle ? static_cast<Display *>(schnittstelle->nativeResourceForIntegration("display")) : nullptr;
}

// The text of a key as Xlib gives it, in Latin-1: empty for a key without
// one or one with Control or Alt held.
QString xText(XKeyEvent *xTaste, KeySym *symbol)
{
    char puffer[32] = {};
    const int laenge = XLookupString(xTaste, puffer, int(sizeof(puffer)), symbol, nullptr);
    if (xTaste->state & (ControlMask | Mod1Mask))
        return QString();
    const QString text = QString::fromLatin1(puffer, laenge);
    return !text.isEmpty() && text.at(0).isPrint() ? text : QString();
}

} // namespace

namespace {

// A time the xcb platform keeps for the primary screen ("gettimestamp",
// "appusertime"); 0 on another platform.
unsigned long xZeit(const QByteArray &art)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return 0;
    QPlatformNativeInterface *schnittstelle = QGuiApplication::platformNativeInterface();
    QScreen *bildschirm = QGuiApplication::primaryScreen();
    if (!schnittstelle || !bildschirm)
        return 0;
    return static_cast<unsigned long>(reinterpret_cast<quintptr>(schnittstelle->nativeResourceForScreen(art, bildschirm)));
}

} // namespace

unsigned long TzXTaste::serverZeit()
{
    return xZeit(QByteArrayLiteral("gettimestamp"));
}

unsigned long TzXTaste::letzteEingabe()
{
    return xZeit(QByteArrayLiteral("appusertime"));
}

qint32 TzXTaste::abstand(unsigned long zeit, unsigned long vorher)
{
    return static_cast<qint32>(static_cast<quint32>(zeit) - static_cast<quint32>(vorher));
}

bool TzXTaste::textMit(quint32 keyCode, quint32 modifiers, QString *text)
{
    Display *anzeige = xAnzeige();
    if (!anzeige || keyCode == 0)
        return false;
    XKeyEvent xTaste{};
    xTaste.type = KeyPress;
    xTaste.display = anzeige;
    xTaste.state = modifiers;
    xTaste.keycode = keyCode;
    xTaste.same_screen = True;
    KeySym symbol = NoSymbol;
    *text = xText(&xTaste, &symbol);
    return true;
}

void TzXTaste::lenkeUm(void *nachricht, quintptr fenster)
{
    // Press and release share their layout.
    auto *x = static_cast<xcb_key_press_event_t *>(nachricht);
    x->event = static_cast<xcb_window_t>(fenster);
    x->child = XCB_NONE;
}

Qt::KeyboardModifiers TzXTaste::getModifiers(void *nachricht)
{
    // Press and release share their layout.
    const auto *x = static_cast<const xcb_key_press_event_t *>(nachricht);
    Qt::KeyboardModifiers modifiers;
    if (x->state & ShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (x->state & ControlMask)
        modifiers |= Qt::ControlModifier;
    if (x->state & Mod1Mask)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

int TzXTaste::getFunktionsTaste() const
{
    if (symbol < XK_F1 || symbol > XK_F35)
        return 0;
    return Qt::Key_F1 + int(symbol - XK_F1);
}

bool TzXTaste::gibAn(void *nachricht, const TzXTaste &taste, QWindow *fenster)
{
    if (!fenster || (taste.key == 0 && taste.text.isEmpty()))
        return false;
    // Press and release share their layout.
    const auto *x = static_cast<const xcb_key_press_event_t *>(nachricht);
    const Qt::KeyboardModifiers modifiers = getModifiers(nachricht);
    const int key = taste.key != 0 ? taste.key : int(taste.text.at(0).toUpper().unicode());
    QWindowSystemInterface::handleExtendedKeyEvent(fenster, static_cast<ulong>(x->time),
                                                   taste.gedrueckt ? kQtGedrueckt : kQtLosgelassen, key,
                                                   modifiers, x->detail, 0, x->state, taste.text);
    return true;
}

bool TzXTaste::lies(const QByteArray &typ, void *nachricht, TzXTaste *taste)
{
    if (typ != "xcb_generic_event_t" || !nachricht)
        return false;
    const auto *ereignis = static_cast<const xcb_generic_event_t *>(nachricht);
    const int art = ereignis->response_type & ~0x80;
    if (art != XCB_KEY_PRESS && art != XCB_KEY_RELEASE)
        return false;
    Display *anzeige = xAnzeige();
    if (!anzeige)
        return false;
    // Press and release share their layout.
    const auto *x = reinterpret_cast<const xcb_key_press_event_t *>(ereignis);
    XKeyEvent xTaste{};
    xTaste.type = art == XCB_KEY_PRESS ? KeyPress : KeyRelease;
    xTaste.display = anzeige;
    xTaste.window = x->event;
    xTaste.root = x->root;
    xTaste.subwindow = x->child;
    xTaste.time = x->time;
    xTaste.state = x->state;
    xTaste.keycode = x->detail;
    xTaste.same_screen = x->same_screen;
    KeySym symbol = NoSymbol;
    const QString text = xText(&xTaste, &symbol);
    taste->gedrueckt = art == XCB_KEY_PRESS;
    taste->fenster = x->event;
    taste->zeit = x->time;
    taste->key = 0;
    taste->text.clear();
    taste->symbol = symbol;
    switch (symbol) {
    case XK_Return:
        taste->key = Qt::Key_Return;
        return true;
    case XK_KP_Enter:
        taste->key = Qt::Key_Enter;
        return true;
    case XK_BackSpace:
        taste->key = Qt::Key_Backspace;
        return true;
    default:
        break;
    }
    taste->text = text;
    return true;
}
