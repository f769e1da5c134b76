/*
 * Sends keys, clicks and focus changes through the X server, so that they reach the program as
 * they would from real devices. Text and steps are queued as jobs under m_sperre, and a thread
 * with its own connection types them, leaving the pace to delays the server keeps. The direct
 * calls druecke and klicke wait for that queue before they send anything themselves. An observer
 * notes the last keys the program saw, and a wait that gives up puts them into its message with
 * the state of the focus. Small holder objects keep the server, a click or the news of the focus
 * back until they are released.
 */
#include "tests/support/xtastatur.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <algorithm>
#include <chrono>

#include <xcb/xcb.h>

// Qt's names that Xlib's macros hide once its headers are in.
namespace {
constexpr QEvent::Type kXtGedrueckt = QEvent::KeyPress;
constexpr QEvent::Type kXtKuerzel = QEvent::Shortcut;
} // namespace

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// The key of the character and whether it needs Shift, on the server's
// keyboard map; a capital as its key without Shift unless told otherwise.
bool xTasteFuer(Display *anzeige, QChar zeichen, bool grossMitUmschalt, KeyCode *taste, bool *umschalt)
{
    // Keysyms of printable ASCII have the value of their character ('a' is 0x61), so they need no
    // table. Anything not covered here, an umlaut for example, leaves NoSymbol and is refused.
    KeySym symbol = NoSymbol;
    if (zeichen == QLatin1Char('\r') || zeichen == QLatin1Char('\n'))
        symbol = XK_Return;
    else if (zeichen == QLatin1Char('\t'))
        symbol = XK_Tab;
    else if (zeichen == QLatin1Char('\b'))
        symbol = XK_BackSpace;
    else if (zeichen.unicode() >= 0x20 && zeichen.unicode() < 0x7f)
        symbol = KeySym(grossMitUmschalt ? zeichen.unicode() : zeichen.toLower().unicode());
    if (symbol == NoSymbol)
        return false;
    *taste = XKeysymToKeycode(anzeige, symbol);
    // Xlib answers 0 where no key carries the symbol. Otherwise the key's unshifted symbol
    // decides: on a US map the key of '!' gives '1' without Shift, which differs, so Shift is
    // needed.
    if (*taste == 0)
        return false;
    *umschalt = XkbKeycodeToKeysym(anzeige, *taste, 0, 0) != symbol;
    return true;
}

// Sends one step of a hand to the server, paced there after the one before.
void schicke(Display *anzeige, const XTastatur::Schritt &schritt)
{
    // The step names its key by Xlib's keysym name, such as Return or F5. A name without a key is
    // warned about and left out; the steps after it still go.
    const KeySym symbol = XStringToKeysym(schritt.taste.toLatin1().constData());
    const KeyCode taste = symbol == NoSymbol ? 0 : XKeysymToKeycode(anzeige, symbol);
    if (taste == 0) {
        qWarning("XTastatur: no key '%s'", qPrintable(schritt.taste));
        return;
    }
    // The server waits the pause before it handles this request, and later requests of the same
    // connection queue behind it. A negative pause counts as 0.
    XTestFakeKeyEvent(anzeige, taste, schritt.gedrueckt ? True : False,
                      static_cast<unsigned long>(qMax(0, schritt.pauseMs)));
}

// Presses and releases the character's key (with Shift where it needs it),
// the press warte ms after the key before on the server's clock; false
// where the keyboard has no key for it.
bool drueckeZeichen(Display *anzeige, QChar zeichen, bool grossMitUmschalt, unsigned long warte)
{
    KeyCode taste = 0;
    bool umschalt = false;
    // A null connection ends here as well, so callers may pass the result of a failed
    // XOpenDisplay.
    if (!anzeige || !xTasteFuer(anzeige, zeichen, grossMitUmschalt, &taste, &umschalt)) {
        qWarning("XTastatur: no key for '%s'", qPrintable(QString(zeichen)));
        return false;
    }
    const KeyCode umschalttaste = XKeysymToKeycode(anzeige, XK_Shift_L);
    if (umschalt) {
        XTestFakeKeyEvent(anzeige, umschalttaste, True, warte);
        // Only the first event of a character carries the delay. With 20 ms, Shift goes down after
        // 20 ms and the key at once; delaying both would put the capital 40 ms after the key
        // before.
        warte = 0;
    }
    // Shift has to be down before the key and up after it: released earlier it would give the
    // plain character, and left down it would change every key that follows.
    XTestFakeKeyEvent(anzeige, taste, True, warte);
    XTestFakeKeyEvent(anzeige, taste, False, 0);
    if (umschalt)
        XTestFakeKeyEvent(anzeige, umschalttaste, False, 0);
    return true;
}

} // namespace

namespace {

// What a window of the program is, for a message: its class, its name, and
// whether it is hidden.
QString fensterText(const QWidget *w)
{
    if (!w)
        return QStringLiteral("none");
    // A hidden dialog with the object name frage reads "QDialog(frage) hidden".
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char('(') + w->objectName() + QLatin1Char(')');
    if (!w->isVisible())
        text += QStringLiteral(" hidden");
    return text;
}

// Names a widget together with its window, as in "QLineEdit(menge) in QDialog(frage)"; a window
// stands alone, since it would only be named twice.
QString widgetText(const QWidget *w)
{
    if (!w)
        return QStringLiteral("none");
    return w->isWindow() ? fensterText(w) : fensterText(w) + QStringLiteral(" in ") + fensterText(w->window());
}

// The last keys the program saw, for the message of a wait that gives up:
// as the X server sent them (to which X window) and as they reached the
// program's widgets or shortcuts.
class TastenBeobachter : public QObject, public QAbstractNativeEventFilter
{
public:
    // Made at the first call that finds a QApplication and owned by it. The QPointer turns null
    // when that application is deleted, so a later one in the same process gets a new observer.
    // Without a QApplication the result is null.
    static TastenBeobachter *instanz()
    {
        static QPointer<TastenBeobachter> beobachter;
        if (!beobachter && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            beobachter = new TastenBeobachter(QCoreApplication::instance());
            qApp->installEventFilter(beobachter);
            qApp->installNativeEventFilter(beobachter);
        }
        return beobachter;
    }
    ~TastenBeobachter() override
    {
        // When the application deletes this child in its own destructor, qApp is already null and
        // there is nothing left to withdraw from.
        if (qApp)
            qApp->removeNativeEventFilter(this);
    }

    // Both lists run from the oldest key to the newest and are kept short by merke.
    QStringList xTasten;
    QStringList qtTasten;

    // The X window that has the keyboard, as the server says now.
    QString xTastatur()
    {
        Display *anzeige = this->anzeige();
        if (!anzeige)
            return QStringLiteral("unknown");
        Window fokus = 0;
        int zurueck = 0;
        XGetInputFocus(anzeige, &fokus, &zurueck);
        // None and PointerRoot are special values, not windows; asking for their class, as
        // xFensterText does, would raise an X error.
        if (fokus == None)
            return QStringLiteral("none");
        if (fokus == PointerRoot)
            return QStringLiteral("pointer root");
        return xFensterText(fokus);
    }

    // Sees the key presses as they come from the connection, before Qt makes its own events of
    // them. It returns false on every path, so Qt handles them as usual.
    bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *) override
    {
        if (typ != "xcb_generic_event_t" || !nachricht)
            return false;
        const auto *ereignis = static_cast<const xcb_generic_event_t *>(nachricht);
        // The top bit marks an event another client sent with XSendEvent. Masked away, 0x82 counts
        // as a key press just like 0x02.
        if ((ereignis->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        const auto *taste = static_cast<const xcb_key_press_event_t *>(nachricht);
        // The keycode serves as the name until the keyboard map gives a better one. The map is
        // asked for the unshifted symbol, so Shift with the a key is noted as "a".
        QString name = QStringLiteral("key %1").arg(taste->detail);
        if (Display *anzeige = this->anzeige()) {
            const KeySym symbol = XkbKeycodeToKeysym(anzeige, taste->detail, 0, 0);
            if (const char *text = symbol == NoSymbol ? nullptr : XKeysymToString(symbol))
                name = QString::fromLatin1(text);
        }
        merke(xTasten, QStringLiteral("%1 at %2 to %3").arg(name).arg(taste->time).arg(xFensterText(taste->event)));
        return false;
    }

protected:
    // Installed on the application, it sees an event before its receiver does. It only takes
    // notes: every path returns false, so nothing is kept from the program.
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        const QEvent::Type typ = event->type();
        if (typ != kXtGedrueckt && typ != kXtKuerzel)
            return false;
        // A shortcut made for a widget (a button's function key) goes to the
        // shortcut itself, no widget: named by the widget it belongs to.
        if (typ == kXtKuerzel && !objekt->isWidgetType()) {
            const auto *kuerzel = static_cast<const QShortcutEvent *>(event);
            // An action receives its shortcut events itself too, but is no QShortcut; it is named
            // by its class.
            const auto *eigenes = qobject_cast<const QShortcut *>(objekt);
            merke(qtTasten, QStringLiteral("%1 as a shortcut of %2")
                                .arg(kuerzel->key().toString(),
                                     eigenes ? widgetText(eigenes->parentWidget())
                                             : QString::fromLatin1(objekt->metaObject()->className())));
            return false;
        }
        // The QWindow behind a widget receives the key first. Only the widget's turn is noted, or
        // one key would appear twice.
        if (!objekt->isWidgetType())
            return false;
        // A key goes on to the parents of a widget that leaves it: noted once.
        if (event == m_letztes && typ == m_letzterTyp)
            return false;
        m_letztes = event;
        m_letzterTyp = typ;
        const auto *widget = static_cast<const QWidget *>(objekt);
        if (typ == kXtKuerzel) {
            const auto *kuerzel = static_cast<const QShortcutEvent *>(event);
            merke(qtTasten, QStringLiteral("%1 as a shortcut in %2")
                                .arg(kuerzel->key().toString(), fensterText(widget->window())));
            return false;
        }
        const auto *taste = static_cast<const QKeyEvent *>(event);
        // Readable text is shown as typed, anything else by the key's name: Return carries "\r",
        // which is not printable, and appears as "Return".
        const QString name = taste->text().isEmpty() || !taste->text().at(0).isPrint()
                                 ? QKeySequence(taste->key()).toString()
                                 : taste->text();
        // The time is the one the platform gave the key, so an entry can be matched with its
        // counterpart in xTasten.
        merke(qtTasten, QStringLiteral("%1 at %2 to %3%4")
                            .arg(name)
                            .arg(taste->timestamp())
                            .arg(widgetText(widget), widget->window()->isActiveWindow()
                                                         ? QString()
                                                         : QStringLiteral(" (not active)")));
        return false;
    }

private:
    using QObject::QObject;

    static void merke(QStringList &liste, const QString &text)
    {
        liste << text;
        // The thirteenth entry pushes out the first.
        while (liste.size() > 12)
            liste.removeFirst();
    }

    // The program's own connection, for the names of keys and the server's
    // focus: it is answered also while the program holds the server
    // (XTastatur::Sperre), where another would wait.
    static Display *anzeige()
    {
        QPlatformNativeInterface *schnittstelle = QGuiApplication::platformNativeInterface();
        // Elsewhere than on xcb the resource need not be an Xlib connection, so the callers get
        // null and do without the server's answer.
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !schnittstelle)
            return nullptr;
        return static_cast<Display *>(schnittstelle->nativeResourceForIntegration("display"));
    }

    // The program's window of that X id, else the other program's name.
    QString xFensterText(unsigned long id)
    {
        const QWidgetList fenster = QApplication::topLevelWidgets();
        for (const QWidget *w : fenster) {
            // internalWinId, unlike winId, does not create a native window, so looking for the id
            // changes nothing in the program.
            if (w->internalWinId() == id)
                return fensterText(w);
        }
        if (Display *anzeige = this->anzeige()) {
            XClassHint klasse{};
            if (XGetClassHint(anzeige, id, &klasse)) {
                const QString name = QString::fromLatin1(klasse.res_name ? klasse.res_name : "");
                // Xlib leaves both strings to the caller; name already holds its own copy.
                XFree(klasse.res_name);
                XFree(klasse.res_class);
                if (!name.isEmpty())
                    return QStringLiteral("the window of \"%1\"").arg(name);
            }
        }
        return QStringLiteral("X window 0x%1").arg(id, 0, 16);
    }

    // The key noted last, by address and type. The address is only compared and never read, since
    // the event may be gone by then.
    const QEvent *m_letztes = nullptr;
    QEvent::Type m_letzterTyp{};
};

} // namespace

QString XTastatur::stand()
{
    // Null without a QApplication; the message then says "unknown" for the server's focus and
    // "none" for the keys.
    TastenBeobachter *beobachter = TastenBeobachter::instanz();
    const QWindow *fokusFenster = QGuiApplication::focusWindow();
    QString fokus = QStringLiteral("none");
    if (fokusFenster) {
        // Stays when no top-level widget owns the focus window, as with a bare QWindow; the loop
        // below replaces it otherwise.
        fokus = QStringLiteral("a window without a widget");
        const QWidgetList fenster = QApplication::topLevelWidgets();
        for (const QWidget *w : fenster) {
            if (w->windowHandle() == fokusFenster)
                fokus = fensterText(w);
        }
    }
    // All seven texts go in with a single arg call, so a percent sign in a typed key or a window's
    // name is not taken for a place marker.
    return QStringLiteral("active window %1; keyboard (Qt) %2; keyboard (X server) %3; focus widget %4; modal %5; "
                          "keys the X server sent: %6; keys the widgets got: %7")
        .arg(fensterText(QApplication::activeWindow()), fokus,
             beobachter ? beobachter->xTastatur() : QStringLiteral("unknown"),
             widgetText(QApplication::focusWidget()), fensterText(QApplication::activeModalWidget()),
             beobachter && !beobachter->xTasten.isEmpty() ? beobachter->xTasten.join(QStringLiteral(", "))
                                                          : QStringLiteral("none"),
             beobachter && !beobachter->qtTasten.isEmpty() ? beobachter->qtTasten.join(QStringLiteral(", "))
                                                           : QStringLiteral("none"));
}

QString XTastatur::gewartet(const QString &was, int millisekunden)
{
    // The number is filled in first, then both texts together, so that a percent sign in was
    // cannot draw in a part of the state.
    return QStringLiteral("waited %1 ms for %2; instead: %3").arg(millisekunden).arg(was, stand());
}

bool XTastatur::warte(const QString &was, const std::function<bool()> &bedingung, int millisekunden,
                      QString *meldung)
{
    // The observer has to be there before the wait, so that keys arriving during it are noted.
    TastenBeobachter::instanz();
    // qWaitFor handles the program's events between its looks at the condition. Slots and timers
    // run in here, and anything the caller points to may be changed or deleted meanwhile.
    if (QTest::qWaitFor(bedingung, millisekunden))
        return true;
    const QString text = gewartet(was, millisekunden);
    if (meldung)
        *meldung = text;
    else
        qWarning("%s", qPrintable(text));
    return false;
}

// The thread enters laufe while this object is still being built, so the members laufe uses have
// to be declared before m_faden.
XTastatur::XTastatur() : m_faden([this]() { laufe(); })
{
    TastenBeobachter::instanz();
    // Xlib opens a connection under a lock of all its connections: one
    // opened while the program holds the server (Sperre) would wait for it
    // with that lock, and every other call of Xlib with it.
    std::unique_lock<std::mutex> sperre(m_sperre);
    m_getippt.wait(sperre, [this]() { return m_verbunden; });
}

// A job being typed is finished first, because laufe looks at m_ende only between jobs; jobs still
// waiting in the queue are dropped.
XTastatur::~XTastatur()
{
    {
        std::lock_guard<std::mutex> sperre(m_sperre);
        // Set under the lock, so that the thread cannot miss it between testing its condition and
        // falling asleep.
        m_ende = true;
    }
    m_wecker.notify_all();
    m_faden.join();
}

bool XTastatur::verfuegbar()
{
    // Keys sent through the X server reach the program only when it is a client of one itself; on
    // the offscreen platform the answer is false.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return false;
    int ereignis = 0, fehler = 0, haupt = 0, neben = 0;
    const bool da = XTestQueryExtension(anzeige, &ereignis, &fehler, &haupt, &neben);
    XCloseDisplay(anzeige);
    // From the first test on, a wait that gives up can name the keys seen.
    TastenBeobachter::instanz();
    return da;
}

void XTastatur::tippe(const QString &text, int verzoegerungMs, const QList<int> &pausenMs, int vorherMs)
{
    {
        std::lock_guard<std::mutex> sperre(m_sperre);
        // The job takes the Shift setting of this moment with it, so a later setMitUmschalt does
        // not change text already queued.
        m_auftraege.push_back(Auftrag{text, verzoegerungMs, pausenMs, vorherMs, m_mitUmschalt, {}});
    }
    m_wecker.notify_all();
}

void XTastatur::scanne(const QStringList &codes, int verzoegerungMs, int pauseMs, int enterNachMs)
{
    if (enterNachMs == 0) {
        // One job holds all codes: A1 and B2 become "A1\rB2\r". The pause adds to the typing
        // delay, so with 2 ms and a pause of 50 ms the B comes 52 ms after the Return before it.
        tippe(codes.join(QLatin1Char('\r')) + QLatin1Char('\r'), verzoegerungMs, {pauseMs});
        return;
    }
    // A job's first key waits its own vorherMs instead of the typing delay, hence separate jobs
    // for code and Return. With enterNachMs 30 and pauseMs 50, Return comes 30 ms after the code's
    // last character and the next code 50 ms after that Return.
    for (int i = 0; i < codes.size(); ++i) {
        tippe(codes.at(i), verzoegerungMs, {}, i == 0 ? 0 : pauseMs);
        tippe(QStringLiteral("\r"), verzoegerungMs, {}, enterNachMs);
    }
}

// Gives the steps to the typing thread and returns at once, so that they arrive while the caller
// goes on. The job's text stays empty, and laufe then runs only the steps.
void XTastatur::drueckeNebenher(const QList<Schritt> &schritte)
{
    {
        std::lock_guard<std::mutex> sperre(m_sperre);
        Auftrag auftrag;
        auftrag.schritte = schritte;
        m_auftraege.push_back(auftrag);
    }
    m_wecker.notify_all();
}

void XTastatur::druecke(const QList<Schritt> &schritte)
{
    // After what was given to type before.
    (void)warte(QStringLiteral("the keys typed before to reach the X server"), [this]() { return isFertig(); },
                10000);
    // If the queue was not done after its ten seconds, the wait has left a warning and the steps
    // go out all the same.
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return;
    for (const Schritt &schritt : schritte)
        schicke(anzeige, schritt);
    // Returns once the server has handled every step, pauses included: three steps of 100 ms each
    // hold the caller for about 300 ms, in which the program handles no events.
    XSync(anzeige, False);
    XCloseDisplay(anzeige);
}

void XTastatur::klicke(const QPoint &bildschirmPunkt)
{
    (void)warte(QStringLiteral("the keys typed before to reach the X server"), [this]() { return isFertig(); },
                10000);
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return;
    // A button event carries no position, so the pointer has to be moved first. Screen -1 means
    // the one the pointer is on, and CurrentTime is 0, which XTest takes as no delay.
    XTestFakeMotionEvent(anzeige, -1, bildschirmPunkt.x(), bildschirmPunkt.y(), CurrentTime);
    XTestFakeButtonEvent(anzeige, 1, True, CurrentTime);
    XTestFakeButtonEvent(anzeige, 1, False, CurrentTime);
    XSync(anzeige, False);
    XCloseDisplay(anzeige);
}

namespace {

// The viewable window below the one given (itself included) whose class has
// that resource name; 0 when there is none.
Window fensterMitNamen(Display *anzeige, Window fenster, const QByteArray &name)
{
    XClassHint klasse{};
    if (XGetClassHint(anzeige, fenster, &klasse)) {
        const bool gefunden = klasse.res_name && name == klasse.res_name;
        XFree(klasse.res_name);
        XFree(klasse.res_class);
        XWindowAttributes attribute{};
        // A window of that name that is not viewable does not end the search: its children are
        // looked at next, then its siblings.
        if (gefunden && XGetWindowAttributes(anzeige, fenster, &attribute) && attribute.map_state == IsViewable)
            return fenster;
    }
    Window wurzel = 0;
    Window eltern = 0;
    Window *kinder = nullptr;
    unsigned int anzahl = 0;
    if (!XQueryTree(anzeige, fenster, &wurzel, &eltern, &kinder, &anzahl))
        return 0;
    Window treffer = 0;
    // Goes depth first and stops at the first match, so of several windows with the name the one
    // found earliest in the tree is returned.
    for (unsigned int i = 0; i < anzahl && treffer == 0; ++i)
        treffer = fensterMitNamen(anzeige, kinder[i], name);
    if (kinder)
        XFree(kinder);
    return treffer;
}

} // namespace

unsigned long XTastatur::findeFenster(const QString &name)
{
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return 0;
    // Starting at the root finds windows of other programs too, and those a window manager has put
    // inside a frame.
    const Window fenster = fensterMitNamen(anzeige, DefaultRootWindow(anzeige), name.toLatin1());
    XCloseDisplay(anzeige);
    return fenster;
}

void XTastatur::gibTastatur(unsigned long fenster)
{
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return;
    // The window has to be viewable, or the server answers with an error. Should it disappear
    // later, the focus falls to its parent.
    XSetInputFocus(anzeige, fenster, RevertToParent, CurrentTime);
    XSync(anzeige, False);
    XCloseDisplay(anzeige);
}

void XTastatur::meldeAktivierung(unsigned long fenster)
{
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return;
    XEvent nachricht = {};
    nachricht.xclient.type = ClientMessage;
    nachricht.xclient.window = fenster;
    nachricht.xclient.message_type = XInternAtom(anzeige, "_NET_ACTIVE_WINDOW", False);
    // Format 32 makes the server take the values from data.l; the entries not set here stay 0 from
    // the initialisation.
    nachricht.xclient.format = 32;
    nachricht.xclient.data.l[0] = 1; // from an application
    nachricht.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window. The
    // message therefore goes to that program and not to the window manager.
    XSendEvent(anzeige, fenster, False, NoEventMask, &nachricht);
    XSync(anzeige, False);
    XCloseDisplay(anzeige);
}

XTastatur::Sperre::Sperre()
{
    // The program's own connection: its requests go on while the server is
    // held.
    QPlatformNativeInterface *schnittstelle = QGuiApplication::platformNativeInterface();
    m_anzeige = schnittstelle ? schnittstelle->nativeResourceForIntegration("display") : nullptr;
    if (!m_anzeige)
        return;
    // From here on the server serves this connection alone, and the sync makes sure of it before
    // the constructor returns. The typing thread's keys wait until the release, and calls that
    // open a connection, such as druecke or klicke, must not be made by the holding thread
    // meanwhile: they would not come back.
    XGrabServer(static_cast<Display *>(m_anzeige));
    XSync(static_cast<Display *>(m_anzeige), False);
}

XTastatur::Sperre::~Sperre()
{
    if (!m_anzeige)
        return;
    XUngrabServer(static_cast<Display *>(m_anzeige));
    // Sends the release out now; left in Xlib's buffer it would keep all other clients waiting.
    XSync(static_cast<Display *>(m_anzeige), False);
}

void XTastatur::Sperre::tippe(const QString &text, int verzoegerungMs)
{
    auto *anzeige = static_cast<Display *>(m_anzeige);
    if (!anzeige)
        return;
    // Goes over the holding connection, as the typing thread's would have to wait. Capitals are
    // typed without Shift, so "A" arrives as "a", while "!" still gets the Shift it needs.
    for (const QChar zeichen : text)
        drueckeZeichen(anzeige, zeichen, false, static_cast<unsigned long>(verzoegerungMs));
    XSync(anzeige, False);
}

void XTastatur::Sperre::gibTastatur(unsigned long fenster)
{
    // The request may stay in Xlib's buffer; it goes out at the latest with the sync in tippe or
    // in the destructor, and in order with the keys typed after it.
    if (m_anzeige)
        XSetInputFocus(static_cast<Display *>(m_anzeige), fenster, RevertToParent, CurrentTime);
}

namespace {

// Set by the error handler while a hold is asked for.
bool griffAbgelehnt = false;

// Only leaves a mark; Xlib's default handler would end the program.
int merkeFehler(Display *, XErrorEvent *)
{
    griffAbgelehnt = true;
    return 0;
}

} // namespace

XTastatur::GehaltenerKlick::GehaltenerKlick(unsigned long fenster) : m_fenster(fenster)
{
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return;
    m_anzeige = anzeige;
    griffAbgelehnt = false;
    XSync(anzeige, False);
    // Xlib has one error handler for the whole process, so this one is in place just for the
    // request below and the sync after it.
    const auto vorher = XSetErrorHandler(merkeFehler);
    // The pointer stands still until the click is replayed; the keyboard
    // goes on.
    XGrabButton(anzeige, Button1, AnyModifier, fenster, False, ButtonPressMask | ButtonReleaseMask, GrabModeSync,
                GrabModeAsync, None, None);
    // Xlib learns of an error only when it reads the server's answer. The sync brings a refusal,
    // as when another client holds the same button, while merkeFehler is still in place; without
    // it m_gehalten could be set for a grab that failed.
    XSync(anzeige, False);
    XSetErrorHandler(vorher);
    m_gehalten = !griffAbgelehnt;
}

XTastatur::GehaltenerKlick::~GehaltenerKlick()
{
    // The click is let go before the connection that holds it closes.
    gibFrei();
    if (m_anzeige)
        XCloseDisplay(static_cast<Display *>(m_anzeige));
}

void XTastatur::GehaltenerKlick::gibFrei()
{
    // Nothing to do when the grab was refused or is already released, so the destructor may call
    // this after the test has.
    if (!m_anzeige || !m_gehalten)
        return;
    auto *anzeige = static_cast<Display *>(m_anzeige);
    // The held press is handled anew as if the grab were not there, so it reaches the window it
    // was meant for and the pointer moves again. If no press is held, the request has no effect.
    XAllowEvents(anzeige, ReplayPointer, CurrentTime);
    XUngrabButton(anzeige, Button1, AnyModifier, m_fenster);
    XSync(anzeige, False);
    m_gehalten = false;
}

// Keeps the news that a window got the keyboard from Qt for the given time, while the server's
// focus has really moved. The timer or the destructor ends it, whichever comes first.
XTastatur::SpaeteTastatur::SpaeteTastatur(int millisekunden)
{
    m_uhr.setSingleShot(true);
    m_uhr.setTimerType(Qt::PreciseTimer);
    // No context object is needed: the timer is a member, so the connection ends together with
    // what the lambda points to.
    QObject::connect(&m_uhr, &QTimer::timeout, [this]() { gibBescheid(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_uhr.start(millisekunden);
}

XTastatur::SpaeteTastatur::~SpaeteTastatur()
{
    gibBescheid();
}

bool XTastatur::SpaeteTastatur::nativeEventFilter(const QByteArray &typ, void *nachricht, long *)
{
    if (m_vorbei || typ != "xcb_generic_event_t" || !nachricht)
        return false;
    const auto *ereignis = static_cast<const xcb_generic_event_t *>(nachricht);
    if ((ereignis->response_type & ~0x80) != XCB_FOCUS_IN)
        return false;
    // Returning true takes the event from Qt, which goes on believing that the keyboard is
    // elsewhere. The mark tells gibBescheid that there is something to make up for.
    m_zurueckgehalten = true;
    return true;
}

void XTastatur::SpaeteTastatur::gibBescheid()
{
    if (m_vorbei)
        return;
    // Set before anything else, so that timer and destructor do the work only once between them
    // and the filter lets the FocusIn sent below pass.
    m_vorbei = true;
    m_uhr.stop();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    QPlatformNativeInterface *schnittstelle = QGuiApplication::platformNativeInterface();
    auto *anzeige = schnittstelle
                        ? static_cast<Display *>(schnittstelle->nativeResourceForIntegration("display"))
                        : nullptr;
    if (!m_zurueckgehalten || !anzeige)
        return;
    // The server is asked anew, because the focus may have moved on since the event was held back.
    Window fokus = 0;
    int zurueck = 0;
    XGetInputFocus(anzeige, &fokus, &zurueck);
    const QWidgetList fenster = QApplication::topLevelWidgets();
    const bool eigenes = std::any_of(fenster.cbegin(), fenster.cend(),
                                     [fokus](const QWidget *w) { return w->internalWinId() == fokus; });
    if (!eigenes)
        return;
    // The word the server held back, as the server says it.
    XEvent bescheid{};
    bescheid.xfocus.type = FocusIn;
    bescheid.xfocus.display = anzeige;
    bescheid.xfocus.window = fokus;
    bescheid.xfocus.mode = NotifyNormal;
    bescheid.xfocus.detail = NotifyNonlinear;
    // The event comes back over the program's own connection and is read by Qt's event loop later,
    // so a flush is enough here.
    XSendEvent(anzeige, fokus, False, FocusChangeMask, &bescheid);
    XFlush(anzeige);
}

bool XTastatur::isZuSehen(unsigned long fenster)
{
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return false;
    XWindowAttributes attribute{};
    // Viewable means that the window and all its ancestors are mapped; one that lies fully behind
    // others still counts.
    const bool zuSehen = XGetWindowAttributes(anzeige, fenster, &attribute) && attribute.map_state == IsViewable;
    XCloseDisplay(anzeige);
    return zuSehen;
}

unsigned long XTastatur::aktivesFenster()
{
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return 0;
    unsigned long aktiv = 0;
    const Window wurzel = DefaultRootWindow(anzeige);
    // With True the atom is only looked up. If no client ever made it the answer is None, and
    // fensterWert then reports that there is no value.
    const Atom pruefung = XInternAtom(anzeige, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom aktivAtom = XInternAtom(anzeige, "_NET_ACTIVE_WINDOW", True);
    // Reads a property of the root window that holds exactly one window id; wert is left alone
    // when it is missing or has another form.
    const auto fensterWert = [anzeige, wurzel](Atom atom, unsigned long *wert) {
        Atom typ = 0;
        int format = 0;
        unsigned long anzahl = 0;
        unsigned long rest = 0;
        unsigned char *daten = nullptr;
        const bool da = atom != None
                        && XGetWindowProperty(anzeige, wurzel, atom, 0, 1, False, XA_WINDOW, &typ, &format, &anzahl,
                                              &rest, &daten)
                               == Success
                        && daten && anzahl == 1 && format == 32;
        // Xlib hands over 32-bit property values as an array of long, which takes eight bytes each
        // on 64-bit Linux, so the cast must not be to a 32-bit type.
        if (da)
            *wert = *reinterpret_cast<unsigned long *>(daten);
        if (daten)
            XFree(daten);
        return da;
    };
    unsigned long manager = 0;
    // A window manager following the EWMH standard announces itself with the first property, and
    // its own word on the active window then counts; aktiv stays 0 if it names none. Without such
    // a manager the window with the input focus is taken.
    if (fensterWert(pruefung, &manager) && manager != 0) {
        (void)fensterWert(aktivAtom, &aktiv);
    } else {
        Window fokus = 0;
        int zurueck = 0;
        XGetInputFocus(anzeige, &fokus, &zurueck);
        aktiv = fokus == PointerRoot || fokus == None ? 0 : fokus;
    }
    XCloseDisplay(anzeige);
    return aktiv;
}

namespace {

// The window's ancestor that is a child of the root window: the window
// itself, or the frame a window manager put round it.
Window obersteEbene(Display *anzeige, Window fenster)
{
    Window wurzel = 0;
    Window eltern = 0;
    Window *kinder = nullptr;
    unsigned int anzahl = 0;
    while (XQueryTree(anzeige, fenster, &wurzel, &eltern, &kinder, &anzahl)) {
        if (kinder)
            XFree(kinder);
        kinder = nullptr;
        // A dialog inside a manager's frame climbs once: its parent is the frame, not the root,
        // and in the next round the frame's parent is the root, so the frame is returned. The
        // parent is 0 only for the root itself.
        if (eltern == wurzel || eltern == 0)
            return fenster;
        fenster = eltern;
    }
    // The query failed, as it does for a window that no longer exists.
    return 0;
}

} // namespace

bool XTastatur::liegtUeber(unsigned long fenster, unsigned long anderes)
{
    Display *anzeige = XOpenDisplay(nullptr);
    if (!anzeige)
        return false;
    // Stacking order is known only among siblings, so both windows are first traced up to children
    // of the root.
    const Window oben = obersteEbene(anzeige, fenster);
    const Window unten = obersteEbene(anzeige, anderes);
    Window wurzel = 0;
    Window eltern = 0;
    Window *kinder = nullptr;
    unsigned int anzahl = 0;
    int obenAn = -1;
    int untenAn = -1;
    // The root's children come from the bottom of the stack to its top.
    if (oben != 0 && unten != 0 && XQueryTree(anzeige, DefaultRootWindow(anzeige), &wurzel, &eltern, &kinder, &anzahl)) {
        for (unsigned int i = 0; i < anzahl; ++i) {
            if (kinder[i] == oben)
                obenAn = static_cast<int>(i);
            if (kinder[i] == unten)
                untenAn = static_cast<int>(i);
        }
    }
    if (kinder)
        XFree(kinder);
    XCloseDisplay(anzeige);
    // With fenster at place 5 and anderes at 3 the answer is true. A window not found keeps -1 and
    // makes it false, as do two windows in the same frame, whose places are equal.
    return obenAn >= 0 && untenAn >= 0 && obenAn > untenAn;
}

bool XTastatur::warteAufTastatur(const QWidget *fenster, int millisekunden)
{
    // The window may be deleted while the wait handles events; the pointer then turns null and the
    // condition stays false until the time is up.
    const QPointer<const QWidget> bewacht(fenster);
    return warte(
        QStringLiteral("the keyboard in ") + fensterText(fenster),
        [bewacht]() {
            // This is Qt's view of the focus, which can lag behind the server's. A window not yet
            // created natively has no handle and does not count.
            return bewacht && bewacht->windowHandle() && QGuiApplication::focusWindow() == bewacht->windowHandle();
        },
        millisekunden);
}

void XTastatur::setMitUmschalt(bool an)
{
    std::lock_guard<std::mutex> sperre(m_sperre);
    m_mitUmschalt = an;
}

bool XTastatur::isFertig()
{
    std::lock_guard<std::mutex> sperre(m_sperre);
    // An empty queue is not enough: laufe takes a job out before typing it, and m_tippt stands for
    // the job until the server has handled its keys.
    return m_auftraege.empty() && !m_tippt;
}

bool XTastatur::warteBisAngekommen(int millisekunden)
{
    if (!warte(QStringLiteral("every key given to reach the X server"), [this]() { return isFertig(); },
               millisekunden))
        return false;
    // A round trip: what the server sent before is read.
    QGuiApplication::sync();
    // Lets the widgets handle the keys that were read, so that the caller can look at their
    // effect.
    QCoreApplication::processEvents();
    return true;
}

bool XTastatur::warteBeschaeftigt(int millisekunden)
{
    bool angekommen = false;
    {
        std::unique_lock<std::mutex> sperre(m_sperre);
        // Sleeps without an event loop, so the program reads no keys meanwhile and they pile up as
        // behind a long piece of work. The lock is free during the sleep; otherwise the typing
        // thread could not finish.
        angekommen = m_getippt.wait_for(sperre, std::chrono::milliseconds(millisekunden),
                                        [this]() { return m_auftraege.empty() && !m_tippt; });
    }
    if (!angekommen)
        qWarning("%s", qPrintable(gewartet(QStringLiteral("every key given to reach the X server, the program "
                                                          "held meanwhile"),
                                           millisekunden)));
    return angekommen;
}

bool XTastatur::warteAufRuhe(const std::function<bool()> &ruhig, const std::function<int()> &fortschritt,
                             int schrittMs)
{
    for (;;) {
        const int bisher = fortschritt();
        // The limit applies to a standstill, not to the whole wait: with 1000 ms, five steps of
        // 900 ms each go through. Any change of the number counts as progress.
        if (!warte(QStringLiteral("rest or a step of the program (stood still at step %1)").arg(bisher),
                   [&]() { return ruhig() || fortschritt() != bisher; }, schrittMs))
            return false;
        if (ruhig())
            return true;
    }
}

void XTastatur::legeFragenZeilenAn()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::addColumn<bool>("ausgelastet");
    QTest::addColumn<bool>("mitKlick");
    // Four rows stand for the eight combinations: every pair of values still occurs, such as 1 ms
    // with both idle and busy, and busy with both click and Enter. The values follow the order of
    // the columns above.
    QTest::newRow("1 ms, idle, Enter") << 1 << false << false;
    QTest::newRow("5 ms, idle, click") << 5 << false << true;
    QTest::newRow("1 ms, busy, click") << 1 << true << true;
    QTest::newRow("5 ms, busy, Enter") << 5 << true << false;
}

void XTastatur::laufe()
{
    // A connection of its own: the program's is read by its own threads.
    Display *anzeige = XOpenDisplay(nullptr);
    {
        std::lock_guard<std::mutex> sperre(m_sperre);
        // Set also when the connection could not be opened, or the constructor would wait forever.
        m_verbunden = true;
    }
    m_getippt.notify_all();
    for (;;) {
        Auftrag auftrag;
        {
            std::unique_lock<std::mutex> sperre(m_sperre);
            // The condition is tested before the first sleep too, so a job queued while the thread
            // was busy is not missed.
            m_wecker.wait(sperre, [this]() { return m_ende || !m_auftraege.empty(); });
            if (m_ende)
                break;
            auftrag = m_auftraege.front();
            m_auftraege.pop_front();
            // Set under the same lock that takes the job out, so that isFertig never sees an empty
            // queue with the job not yet begun.
            m_tippt = true;
        }
        // The X server paces the keys: each press waits there for its delay
        // after the one before, so that the gaps the program sees in the
        // keys' times are the scanner's, however late this thread runs on a
        // loaded machine.
        for (const Schritt &schritt : qAsConst(auftrag.schritte)) {
            if (!anzeige)
                break;
            schicke(anzeige, schritt);
            XFlush(anzeige);
        }
        int zeile = 0;
        unsigned long warte = static_cast<unsigned long>(auftrag.vorher);
        for (const QChar zeichen : auftrag.text) {
            // A character without a key is left out and warte stays as it was, so the delay due
            // passes to the next character that can be typed.
            if (!drueckeZeichen(anzeige, zeichen, auftrag.umschalt, warte))
                continue;
            // Keys without a delay go as one batch.
            if (auftrag.verzoegerung > 0)
                XFlush(anzeige);
            // The scanner's pace: the next key comes that much later.
            warte = static_cast<unsigned long>(auftrag.verzoegerung);
            // The pauses are used in turn and start over: with 100 and 300 the first Return is
            // followed by 100 ms more, the second by 300, the third by 100 again. A "\n" also
            // types Return but takes no pause.
            if (zeichen == QLatin1Char('\r') && !auftrag.pausen.isEmpty())
                warte += static_cast<unsigned long>(auftrag.pausen.at(zeile++ % auftrag.pausen.size()));
        }
        // Every key has been typed once the server has handled them all.
        if (anzeige)
            XSync(anzeige, False);
        std::lock_guard<std::mutex> sperre(m_sperre);
        m_tippt = false;
        // Wakes warteBeschaeftigt, which checks for itself whether more jobs are waiting.
        m_getippt.notify_all();
    }
    if (anzeige)
        XCloseDisplay(anzeige);
}
