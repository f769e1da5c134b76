#include "utils/tzfensterbezug.h"

#include "utils/tzlog.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

namespace Tz {

namespace {

const char *const kOhneBezug = "_tzOhneBezug";
// Set while the place of a dialog is chosen automatically: until the user
// moves it or it is hidden.
const char *const kZentriert = "_tzZentriert";
// Where the centring put the dialog.
const char *const kZiel = "_tzZiel";

bool zaehlt(const QWidget *fenster, const QWidget *ausser)
{
    if (!fenster || fenster == ausser || !fenster->isVisible() || fenster->isMinimized())
        return false;
    if (fenster->property(kOhneBezug).toBool())
        return false;
    const Qt::WindowType typ = fenster->windowType();
    return typ == Qt::Window || typ == Qt::Dialog;
}

} // namespace

// Centres the dialog on the window, inside the available area of the
// window's screen.
void zentriere(QWidget *dialog, const QWidget *fenster)
{
    const QRect bezug = fenster->frameGeometry();
    // The frame is not known before the first showing; the window's own
    // margins are the best guess then.
    const QMargins rahmen(fenster->geometry().left() - bezug.left(), fenster->geometry().top() - bezug.top(),
                          bezug.right() - fenster->geometry().right(),
                          bezug.bottom() - fenster->geometry().bottom());
    QRect rechteck(QPoint(0, 0), dialog->size().grownBy(rahmen));
    rechteck.moveCenter(bezug.center());
    if (const QScreen *screen = fenster->screen()) {
        const QRect verfuegbar = screen->availableGeometry();
        rechteck.moveLeft(qMax(verfuegbar.left(), qMin(rechteck.left(), verfuegbar.right() + 1 - rechteck.width())));
        rechteck.moveTop(qMax(verfuegbar.top(), qMin(rechteck.top(), verfuegbar.bottom() + 1 - rechteck.height())));
    }
    dialog->move(rechteck.topLeft());
}

namespace {

// The window a dialog is centred on: its parent's window, else the window
// it belongs to.
const QWidget *bezugVon(const QWidget *dialog)
{
    if (const QWidget *eltern = dialog->parentWidget())
        return eltern->window();
    return getBezugsfenster(dialog);
}

// Places dialogs that the program does not place itself. Qt centres a dialog
// with a parent on its parent when it is shown, off by the frame of whichever
// window it looks at, and one without a parent on the screen; and a dialog
// may settle its size only while it is shown (a message box's text). So
// every automatically placed dialog is centred on the window it belongs to
// when it is shown and again whenever its size changes, until the user moves
// it.
class DialogZentrierung : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        const QEvent::Type typ = event->type();
        if (typ != QEvent::Show && typ != QEvent::Hide && typ != QEvent::Resize && typ != QEvent::Move)
            return false;
        if (!objekt->isWidgetType())
            return false;
        auto *dialog = qobject_cast<QDialog *>(objekt);
        if (!dialog || !dialog->isWindow())
            return false;
        const bool automatisch = dialog->property(kZentriert).toBool();
        switch (typ) {
        case QEvent::Show:
            // Shown at a place the program chose (a stored geometry): it stays.
            if (event->spontaneous() || dialog->testAttribute(Qt::WA_Moved))
                return false;
            // Placed here, Qt leaves the dialog where it is (its own guess
            // counts the frames of unrelated windows in, and one without a
            // parent it puts in the screen's centre).
            dialog->setProperty(kZentriert, true);
            zentriere(dialog);
            return false;
        case QEvent::Resize:
            // Only sizes the program sets: one the user drags keeps its place.
            if (automatisch && dialog->isVisible() && !event->spontaneous())
                zentriere(dialog);
            return false;
        case QEvent::Move:
            // The window system reports the place asked for; any other one
            // is the user's.
            if (automatisch && event->spontaneous()
                && dialog->pos() != dialog->property(kZiel).toPoint())
                dialog->setProperty(kZentriert, false);
            return false;
        default:
            // Hidden: like Qt's own placement, this one is no place the
            // program chose, and the next showing centres again.
            if (automatisch) {
                dialog->setProperty(kZentriert, false);
                dialog->setAttribute(Qt::WA_Moved, false);
            }
            return false;
        }
    }

private:
    static void zentriere(QWidget *dialog)
    {
        // A maximised dialog fills its screen where it is.
        if (dialog->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        if (const QWidget *fenster = bezugVon(dialog)) {
            Tz::zentriere(dialog, fenster);
            dialog->setProperty(kZiel, dialog->pos());
        }
    }
};

// The program's X connection; null on another platform.
xcb_connection_t *xVerbindung()
{
    QPlatformNativeInterface *schnittstelle = QGuiApplication::platformNativeInterface();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !schnittstelle)
        return nullptr;
    return static_cast<xcb_connection_t *>(schnittstelle->nativeResourceForIntegration("connection"));
}

// The window the X server gives the keyboard now (XCB_NONE for none,
// XCB_INPUT_FOCUS_POINTER_ROOT for the one under the pointer); nothing
// when it could not be asked.
std::optional<xcb_window_t> xTastaturFenster(xcb_connection_t *verbindung)
{
    if (!verbindung)
        return std::nullopt;
    xcb_get_input_focus_reply_t *fokus =
        xcb_get_input_focus_reply(verbindung, xcb_get_input_focus(verbindung), nullptr);
    if (!fokus)
        return std::nullopt;
    const xcb_window_t fenster = fokus->focus;
    std::free(fokus);
    return fenster;
}

// A key as the window system gave it, kept to be given again through its
// queue: as if it came from the window system once more, with its own time
// (the keepers of keys typed ahead judge a scan by it).
struct WiederTaste
{
    QEvent::Type typ = QEvent::KeyPress;
    ulong zeit = 0;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode = 0;
    quint32 virtualKey = 0;
    quint32 nativeModifiers = 0;
    QString text;
    bool autoRepeat = false;
    ushort count = 1;

    static WiederTaste von(const QKeyEvent &taste)
    {
        return WiederTaste{taste.type(), taste.timestamp(), taste.key(), taste.modifiers(), taste.nativeScanCode(),
                           taste.nativeVirtualKey(), taste.nativeModifiers(), taste.text(), taste.isAutoRepeat(),
                           ushort(taste.count())};
    }
    // For the window's queue; without a window it goes to the window that
    // has the keyboard when its turn comes.
    QWindowSystemInterfacePrivate::KeyEvent *ereignis(QWindow *fenster) const
    {
        return new QWindowSystemInterfacePrivate::KeyEvent(fenster, zeit, typ, key, modifiers, scanCode, virtualKey,
                                                           nativeModifiers, text, autoRepeat, count);
    }
};

// The window the keyboard goes back to when a window closes (see
// installTastaturRueckgabe). Which window had the keyboard is noted as a
// window shows. Qt takes the keyboard from a window it hides before the
// window system hides it: that is the moment to hand the keyboard on, while
// the window system still gives keys to the closing window; once that is
// hidden, keys typed before the next window has the keyboard reach none.
class TastaturRueckgabe : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit TastaturRueckgabe(QObject *eltern) : QObject(eltern)
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *fenster) {
                if (!fenster)
                    behalteXTastatur();
            });
        }
    }
    ~TastaturRueckgabe() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    // Notes which X window the X server sent each key to: the window it
    // gave the keyboard.
    bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *) override
    {
        if (typ != "xcb_generic_event_t" || !nachricht)
            return false;
        const int art = static_cast<const xcb_generic_event_t *>(nachricht)->response_type & ~0x80;
        if (art != XCB_KEY_PRESS && art != XCB_KEY_RELEASE)
            return false;
        // Press and release share their layout.
        const auto *x = static_cast<const xcb_key_press_event_t *>(nachricht);
        m_xTasten.append(XTaste{x->time, x->detail, art == XCB_KEY_PRESS, x->event});
        if (m_xTasten.size() > 64)
            m_xTasten.removeFirst();
        return false;
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        const QEvent::Type typ = event->type();
        if (typ == QEvent::KeyPress || typ == QEvent::KeyRelease)
            return behalteTaste(objekt, static_cast<QKeyEvent *>(event));
        if (typ != QEvent::Show && typ != QEvent::Hide && typ != QEvent::WindowActivate
            && typ != QEvent::WindowDeactivate)
            return false;
        if (!objekt->isWidgetType())
            return false;
        auto *fenster = static_cast<QWidget *>(objekt);
        const Qt::WindowType art = fenster->windowType();
        if (!fenster->isWindow() || (art != Qt::Window && art != Qt::Dialog))
            return false;
        switch (typ) {
        case QEvent::Show:
            // Shown again by the window system (restored): nothing new.
            if (!event->spontaneous()) {
                // Shown while the keyboard is on its way back to a window
                // (no window has it until the window system says so): that
                // window is the one the user works in.
                QWidget *aktiv = QApplication::activeWindow();
                if (!aktiv && m_unterwegs && zaehlt(m_unterwegs, fenster))
                    aktiv = m_unterwegs;
                // Then the window that one came from, and so on: one that
                // closes first (the busy popup, the window of a wait) leaves
                // the keyboard to the window before it.
                Herkunft herkunft;
                if (aktiv && aktiv != fenster) {
                    herkunft << aktiv;
                    for (const QPointer<QWidget> &frueher : m_herkunft.value(aktiv)) {
                        if (frueher && frueher != fenster && !herkunft.contains(frueher))
                            herkunft << frueher;
                    }
                }
                m_herkunft.insert(fenster, herkunft);
                connect(fenster, &QObject::destroyed, this, &TastaturRueckgabe::vergiss, Qt::UniqueConnection);
            }
            return false;
        case QEvent::WindowActivate:
            m_unterwegs = nullptr;
            gibTastenWeiter();
            return false;
        case QEvent::WindowDeactivate:
            // Losing the keyboard while it stays (the user went to another
            // window) is the window system's business.
            if (fenster->isHidden())
                gibZurueck(fenster);
            return false;
        default:
            // Hidden, the window keeps where it came from until it goes: a
            // window manager may activate it only after it was hidden (the
            // busy popup, deleted as a search ends), and it hands the
            // keyboard back as it loses it again, or the keyboard went to a
            // window it did not come from (the main window behind the
            // catalogue).
            return false;
        }
    }

private:
    // A key the window system gave the window that has just closed (pressed
    // right behind the Return that answered a box: F12, the next code) was
    // typed for the window the keyboard is on its way back to. Qt would hand
    // it to the closed window, which does nothing with it, and a shortcut
    // of the window it was meant for does not count before that window is
    // active: it waits for that, however long the window system takes. So
    // does a shortcut's key that reaches that window itself before the
    // window system has said that it has the keyboard (a keeper of keys
    // typed ahead hands F12 on there); a field there takes any other key as
    // it comes. The keys that reach the program while some wait wait behind
    // them, in order. Should another program take the keyboard meanwhile,
    // they wait until the clerk comes back: a window that is not active acts
    // on no key as he meant it (F12 would do nothing, a letter behind it
    // would come before it).
    bool behalteTaste(QObject *objekt, QKeyEvent *taste)
    {
        if (!taste->spontaneous() || !objekt->isWidgetType())
            return false;
        QWidget *fenster = static_cast<QWidget *>(objekt)->window();
        if (!m_tasten.isEmpty() && (!m_tastenZiel || !m_tastenZiel->isVisible()))
            verwirfTasten();
        if (m_tasten.isEmpty()) {
            // A key let go acts nowhere: what its press did stands.
            if (taste->type() != QEvent::KeyPress)
                return false;
            if (isOhneWort(fenster, *taste)) {
                m_tastenZiel = fenster;
            } else {
                if (!m_unterwegs || !m_unterwegs->isVisible())
                    return false;
                const bool geschlossen = !fenster->isVisible() && fenster != m_unterwegs;
                const bool zuFrueh = fenster == m_unterwegs && !QApplication::activeWindow() && isKuerzel(*taste);
                if (!geschlossen && !zuFrueh)
                    return false;
                m_tastenZiel = m_unterwegs;
            }
        }
        m_tasten.append(WiederTaste::von(*taste));
        // A window that took the keyboard without a word to this filter (a
        // tool window): the keys go there now, this one last.
        if (QApplication::activeWindow()) {
            gibTastenWeiter();
        } else if (fenster->isVisible() && fenster->windowHandle() && fenster->internalWinId() != 0
                   && xFensterVon(*taste) == fenster->internalWinId()) {
            // The X server sent the key to that window: it has the keyboard,
            // and Qt has not heard of it (a window a modal one blocked as it
            // got it stays without). Qt hears it now, after what it has
            // already, and the keys go there then.
            QWindowSystemInterface::handleWindowActivated(fenster->windowHandle(), Qt::ActiveWindowFocusReason);
        }
        return true;
    }

    // Qt names no window active while the X server gives one of the
    // program's windows the keyboard: Qt's word is wrong, and Qt would hear
    // no other, as the X server's focus does not move. Qt's X layer takes
    // the keyboard from a window it destroys and gives it back only on the
    // X server's word that a window got it, a tenth of a second later at
    // most; a window it took as active on the word of its own request to the
    // window manager alone (the busy popup, shown and gone within that time)
    // never had the X server's keyboard, so no such word comes, and the
    // window the keyboard stayed in showed no cursor and took no shortcut
    // until the clerk clicked it. Where the X server has put the keyboard is
    // the truth: Qt hears it now. Not while a modal window other than that
    // one or a menu is up: those have the keys anyway.
    void behalteXTastatur()
    {
        if (QApplication::activeWindow() || QApplication::activePopupWidget())
            return;
        const std::optional<xcb_window_t> xFenster = xTastaturFenster(xVerbindung());
        if (!xFenster || *xFenster == XCB_NONE || *xFenster == XCB_INPUT_FOCUS_POINTER_ROOT)
            return;
        const QWidgetList fensterListe = QApplication::topLevelWidgets();
        for (QWidget *fenster : fensterListe) {
            if (fenster->internalWinId() != *xFenster || !fenster->isVisible() || !fenster->windowHandle())
                continue;
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->window() == fenster)
                QWindowSystemInterface::handleWindowActivated(fenster->windowHandle(), Qt::ActiveWindowFocusReason);
            return;
        }
    }

    // The X window the X server sent the key to, as the native filter noted
    // it; 0 for a key the program made itself.
    quintptr xFensterVon(const QKeyEvent &taste) const
    {
        const bool gedrueckt = taste.type() == QEvent::KeyPress;
        for (auto x = m_xTasten.crbegin(); x != m_xTasten.crend(); ++x) {
            if (x->zeit == taste.timestamp() && x->code == taste.nativeScanCode() && x->gedrueckt == gedrueckt)
                return x->fenster;
        }
        return 0;
    }

    // A shortcut's key the X server sent to a window of the program that it
    // gave the keyboard, while Qt names no window active: Qt missed the
    // window system's word (a window manager's focus going back to the main
    // window as a dialog closes, read in the wrong order on a busy machine),
    // and no shortcut would count (F12 did nothing after the order dialog's
    // "Abbrechen"). It waits until Qt has heard that the window has the
    // keyboard, which the key itself shows.
    bool isOhneWort(const QWidget *fenster, const QKeyEvent &taste) const
    {
        return !QApplication::activeWindow() && !QApplication::activeModalWidget()
            && !QApplication::activePopupWidget() && isKuerzel(taste) && fenster->isVisible()
            && fenster->internalWinId() != 0 && xFensterVon(taste) == fenster->internalWinId();
    }

    // A key that acts only as a shortcut: a function key, or one pressed
    // with Control, Alt or Meta.
    static bool isKuerzel(const QKeyEvent &taste)
    {
        return (taste.key() >= Qt::Key_F1 && taste.key() <= Qt::Key_F35)
            || (taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }

    // The keys waiting go to the window that has the keyboard now, ahead of
    // whatever the window system has sent since: the program handles them
    // next, as if they had reached that window as they were typed, shortcuts
    // and the keepers of keys typed ahead included.
    void gibTastenWeiter()
    {
        QWidget *ziel = QApplication::activeWindow();
        QWindow *fenster = ziel ? ziel->windowHandle() : nullptr;
        if (m_tasten.isEmpty() || !fenster)
            return;
        if (!m_tastenZiel || !m_tastenZiel->isVisible()) {
            verwirfTasten();
            return;
        }
        const QList<WiederTaste> tasten = m_tasten;
        m_tasten.clear();
        m_tastenZiel = nullptr;
        using Schlange = QWindowSystemInterfacePrivate;
        for (auto t = tasten.crbegin(); t != tasten.crend(); ++t)
            Schlange::windowSystemEventQueue.prepend(t->ereignis(fenster));
        if (QAbstractEventDispatcher *verteiler = QAbstractEventDispatcher::instance())
            verteiler->wakeUp();
    }

    // The window the keys waiting were typed for has closed before it had
    // the keyboard (the program closed that part of it): nothing they were
    // meant for is left, and no other window takes them. The log names them;
    // of characters (they may have been a password) only how many.
    void verwirfTasten()
    {
        QStringList namen;
        int zeichen = 0;
        for (const WiederTaste &t : qAsConst(m_tasten)) {
            if (t.typ != QEvent::KeyPress)
                continue;
            const bool kuerzel = t.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            if (!kuerzel && !t.text.isEmpty() && t.text.at(0).isPrint())
                ++zeichen;
            else
                namen << QKeySequence(t.key | int(t.modifiers)).toString();
        }
        if (zeichen > 0)
            namen << QStringLiteral("%1 Zeichen").arg(zeichen);
        m_tasten.clear();
        m_tastenZiel = nullptr;
        Tz::logWarning(QStringLiteral("Tasten für ein geschlossenes Fenster verworfen"), namen.join(u' '));
    }

    void gibZurueck(QWidget *fenster)
    {
        QWidget *ziel = nullptr;
        for (const QPointer<QWidget> &herkunft : getHerkunft(fenster)) {
            if (herkunft && zaehlt(herkunft->window(), fenster)) {
                ziel = herkunft->window();
                break;
            }
        }
        if (!ziel && fenster->parentWidget() && zaehlt(fenster->parentWidget()->window(), fenster))
            ziel = fenster->parentWidget()->window();
        if (!ziel)
            ziel = getBezugsfenster(fenster);
        // A window that a modal one still open blocks (a question, the busy
        // popup, the window of a wait) would drop the keys the window system
        // gives it: the modal one takes them.
        QWidget *modal = andererModaler(fenster);
        if (ziel && modal && !stammtVon(ziel, modal))
            ziel = modal;
        if (ziel) {
            m_unterwegs = ziel;
            gibXTastatur(fenster, ziel);
            ziel->activateWindow();
        }
    }

    // On X11 the closing window that has the server's keyboard hands it to
    // the window now, in the order of the program's requests, before it
    // leaves the screen. Under a window manager the activation asked for is
    // the manager's to do, later: the X server meanwhile sends the keys
    // typed to the window its focus falls back to as the closing one goes
    // (none, or the manager's own), and they reach no window of the program.
    static void gibXTastatur(QWidget *fenster, QWidget *ziel)
    {
        QWindow *von = fenster->windowHandle();
        QWindow *nach = ziel->windowHandle();
        xcb_connection_t *verbindung = xVerbindung();
        // A window not on the screen (not mapped yet, minimised) cannot take it.
        if (!verbindung || !von || !von->handle() || !nach || !nach->handle() || !nach->isExposed())
            return;
        // Only the keyboard the closing window has, or that fell to no window
        // as it went: the clerk may have gone to another program meanwhile.
        const std::optional<xcb_window_t> fokus = xTastaturFenster(verbindung);
        if (!fokus
            || (*fokus != static_cast<xcb_window_t>(von->winId()) && *fokus != XCB_INPUT_FOCUS_NONE
                && *fokus != XCB_INPUT_FOCUS_POINTER_ROOT))
            return;
        const xcb_void_cookie_t anfrage = xcb_set_input_focus_checked(
            verbindung, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(nach->winId()), XCB_CURRENT_TIME);
        xcb_discard_reply(verbindung, anfrage.sequence);
        xcb_flush(verbindung);
    }

    // A modal window shown besides the closing one (which may still count as
    // the modal one as it goes) that takes the keyboard: the one Qt names,
    // else any. The busy popup takes none: the keys typed while it stands
    // go to the window it blocks, whose keeper holds them for its field.
    static QWidget *andererModaler(const QWidget *fenster)
    {
        const auto nimmt = [fenster](const QWidget *w) {
            return w != fenster && w->isVisible() && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        };
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && nimmt(modal->window()))
            return modal->window();
        const QWidgetList fensterListe = QApplication::topLevelWidgets();
        for (QWidget *w : fensterListe) {
            if (w->isModal() && nimmt(w))
                return w;
        }
        return nullptr;
    }

    // The window is the modal one or was opened from it.
    static bool stammtVon(const QWidget *fenster, const QWidget *modal)
    {
        for (const QWidget *w = fenster; w; w = w->parentWidget()) {
            if (w == modal)
                return true;
        }
        return false;
    }

    // The window that had the keyboard as each window now shown showed, and
    // the windows that one came from in turn.
    using Herkunft = QList<QPointer<QWidget>>;
    QHash<const QObject *, Herkunft> m_herkunft;
    const QObject *m_gegangen = nullptr;
    Herkunft m_gegangenHerkunft;

    // A window that goes is forgotten; where the last one came from is kept
    // for its loss of the keyboard, which Qt may report while it is being
    // destroyed.
    void vergiss(QObject *fenster)
    {
        m_gegangen = fenster;
        m_gegangenHerkunft = m_herkunft.take(fenster);
    }
    Herkunft getHerkunft(const QObject *fenster) const
    {
        if (m_herkunft.contains(fenster))
            return m_herkunft.value(fenster);
        return fenster == m_gegangen ? m_gegangenHerkunft : Herkunft();
    }
    // The window the keyboard was given back to, until the window system
    // activates a window.
    QPointer<QWidget> m_unterwegs;
    // Keys that reached a closed window while the keyboard was on its way,
    // for the window it goes to.
    QList<WiederTaste> m_tasten;
    // The window they were typed for.
    QPointer<QWidget> m_tastenZiel;
    // The last keys the X server sent, and where to.
    struct XTaste
    {
        ulong zeit;
        quint32 code;
        bool gedrueckt;
        quintptr fenster;
    };
    QList<XTaste> m_xTasten;
};

} // namespace

namespace {

// The watch of setErstesFeld, a child of the window it watches.
class ErstesFeld : public QObject
{
public:
    ErstesFeld(QWidget *fenster, QWidget *feld) : QObject(fenster), m_feld(feld)
    {
        fenster->installEventFilter(this);
    }

    // The keyboard to the first field, its text marked.
    void setze() const
    {
        if (!m_feld)
            return;
        m_feld->setFocus(Qt::OtherFocusReason);
        if (auto *zeile = qobject_cast<QLineEdit *>(m_feld.data()))
            zeile->selectAll();
        else if (auto *combo = qobject_cast<QComboBox *>(m_feld.data()); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        // Shown again by the window system (restored) it keeps its focus.
        if (event->type() == QEvent::Show && !event->spontaneous() && objekt == parent())
            setze();
        return false;
    }

private:
    QPointer<QWidget> m_feld;
};

// The window's watch; null for none.
ErstesFeld *getErstesFeld(const QWidget *fenster)
{
    for (QObject *kind : fenster->children()) {
        if (auto *erstes = dynamic_cast<ErstesFeld *>(kind))
            return erstes;
    }
    return nullptr;
}

} // namespace

void setErstesFeld(QWidget *fenster, QWidget *feld)
{
    if (fenster && feld)
        new ErstesFeld(fenster, feld);
}

void zeigeVorn(QWidget *fenster)
{
    if (!fenster)
        return;
    if (!fenster->isVisible()) {
        fenster->show();
    } else if (const ErstesFeld *erstes = getErstesFeld(fenster)) {
        erstes->setze();
    }
    fenster->raise();
    fenster->activateWindow();
}

QWidget *getBezugsfenster(const QWidget *ausser)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *kandidat : { QApplication::activeModalWidget(), QApplication::activeWindow() }) {
        if (kandidat && zaehlt(kandidat->window(), ausser))
            return kandidat->window();
    }
    QWidget *anderes = nullptr;
    const QWidgetList fenster = QApplication::topLevelWidgets();
    for (QWidget *w : fenster) {
        if (!zaehlt(w, ausser))
            continue;
        if (qobject_cast<QMainWindow *>(w))
            return w;
        if (!anderes)
            anderes = w;
    }
    return anderes;
}

void markiereOhneBezug(QWidget *fenster)
{
    if (fenster)
        fenster->setProperty(kOhneBezug, true);
}

namespace {

// A click the window system hands on after keys typed after it (see
// installSpaeterKlick). The X server's times tell the order the clerk made:
// a window manager that holds a click on a window until it has raised it
// and then hands it on keeps the click's own time, and the keys it let
// through meanwhile carry their later ones.
class SpaeterKlick : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit SpaeterKlick(QObject *eltern) : QObject(eltern)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        QCoreApplication::instance()->installNativeEventFilter(this);
        // Qt takes the mouse through the X input extension where the
        // server has it.
        xcb_connection_t *verbindung = xVerbindung();
        static const char kXInput[] = "XInputExtension";
        if (xcb_query_extension_reply_t *antwort = verbindung ? xcb_query_extension_reply(
                                                       verbindung,
                                                       xcb_query_extension(verbindung, sizeof kXInput - 1, kXInput),
                                                       nullptr)
                                                              : nullptr) {
            m_xInput = antwort->present ? antwort->major_opcode : 0;
            std::free(antwort);
        }
        m_notbremse.setSingleShot(true);
        m_notbremse.setInterval(kSpanneMs);
        connect(&m_notbremse, &QTimer::timeout, this, &SpaeterKlick::gibFrei);
    }
    ~SpaeterKlick() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        qDeleteAll(m_gehalten);
    }

    // Notes what the X server sent: only its keys and clicks count, not
    // those a program or a test makes up with times of its own.
    bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *) override
    {
        if (typ != "xcb_generic_event_t" || !nachricht)
            return false;
        const int art = static_cast<const xcb_generic_event_t *>(nachricht)->response_type & ~0x80;
        const auto *erweitert = static_cast<const xcb_ge_generic_event_t *>(nachricht);
        if (art == XCB_GE_GENERIC && m_xInput != 0 && erweitert->extension == m_xInput
            && erweitert->event_type == kXiButtonPress) {
            // Its time stands right behind the event's type and device.
            quint32 zeit = 0;
            std::memcpy(&zeit, static_cast<const char *>(nachricht) + 12, sizeof zeit);
            notiereKlick(zeit);
        } else if (art == XCB_BUTTON_PRESS) {
            notiereKlick(static_cast<const xcb_button_press_event_t *>(nachricht)->time);
        } else if (art == XCB_KEY_PRESS || art == XCB_KEY_RELEASE) {
            const auto *x = static_cast<const xcb_key_press_event_t *>(nachricht);
            m_xTasten.append(XTaste{x->time, x->detail, art == XCB_KEY_PRESS});
            if (m_xTasten.size() > kHoechstens)
                m_xTasten.removeFirst();
        }
        return false;
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (!event->spontaneous())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (objekt->isWidgetType())
                return notiere(static_cast<QWidget *>(objekt), *static_cast<QKeyEvent *>(event));
            return false;
        case QEvent::MouseButtonPress:
        // The press of a second click within the double-click time reaches
        // the widget as this.
        case QEvent::MouseButtonDblClick:
            if (objekt->isWidgetType())
                pruefeKlick(static_cast<QWidget *>(objekt), *static_cast<QMouseEvent *>(event));
            return false;
        case QEvent::MouseButtonRelease:
            // The click has acted (its button's handler has run, or runs a
            // loop of its own): the keys come now, as they came after it.
            if (!m_gehalten.isEmpty() && static_cast<QMouseEvent *>(event)->button() == m_knopf)
                gibFrei();
            return false;
        default:
            return false;
        }
    }

private:
    using Schlange = QWindowSystemInterfacePrivate;

    static constexpr int kHoechstens = 16;
    static constexpr qint32 kSpanneMs = 2000;
    // XI_ButtonPress of the X input extension.
    static constexpr quint16 kXiButtonPress = 4;

    struct XTaste
    {
        quint32 zeit;
        quint32 code;
        bool gedrueckt;
    };
    // A key as it reached a widget, with the text field it went into as it
    // stood before the key.
    struct Taste : WiederTaste
    {
        QPointer<QWidget> fenster;
        QPointer<QLineEdit> feld;
        QString feldText;
        int cursor = 0;
        int auswahlBeginn = -1;
        int auswahlLaenge = 0;
    };

    void notiereKlick(quint32 zeit)
    {
        m_xKlicks.append(zeit);
        if (m_xKlicks.size() > kHoechstens)
            m_xKlicks.removeFirst();
    }

    // Whether b came after a in the X server's time, which runs over.
    static bool nach(ulong a, ulong b) { return qint32(quint32(b) - quint32(a)) > 0; }

    bool isXTaste(const QKeyEvent &taste) const
    {
        const bool gedrueckt = taste.type() == QEvent::KeyPress;
        return std::any_of(m_xTasten.cbegin(), m_xTasten.cend(), [&](const XTaste &x) {
            return x.zeit == taste.timestamp() && x.code == taste.nativeScanCode() && x.gedrueckt == gedrueckt;
        });
    }

    // The text field a key to that widget types into: a line edit, or an
    // editable combo box's.
    static QLineEdit *feldVon(QWidget *widget)
    {
        if (auto *feld = qobject_cast<QLineEdit *>(widget))
            return feld;
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            return combo->isEditable() ? combo->lineEdit() : nullptr;
        return nullptr;
    }

    bool notiere(QWidget *widget, const QKeyEvent &event)
    {
        if (!isXTaste(event))
            return false;
        const bool gedrueckt = event.type() == QEvent::KeyPress;
        const quint32 zeit = quint32(event.timestamp());
        // Typed after a click still on its way through: behind it too.
        if (!m_gehalten.isEmpty() && nach(m_klickZeit, zeit)) {
            m_gehalten << WiederTaste::von(event).ereignis(widget->window()->windowHandle());
            return true;
        }
        QLineEdit *feld = feldVon(widget);
        auto gleich = std::find_if(m_tasten.begin(), m_tasten.end(), [&](const Taste &t) {
            return t.zeit == zeit && t.scanCode == event.nativeScanCode() && (t.typ == QEvent::KeyPress) == gedrueckt;
        });
        // The same key again: handed on to the widget's parent (only the
        // field counts), or given again by a keeper of keys (where it
        // arrives now counts).
        if (gleich != m_tasten.end() && !feld)
            return false;
        Taste taste;
        static_cast<WiederTaste &>(taste) = WiederTaste::von(event);
        taste.fenster = widget->window();
        taste.feld = feld;
        if (feld) {
            taste.feldText = feld->text();
            taste.cursor = feld->cursorPosition();
            taste.auswahlBeginn = feld->selectionStart();
            taste.auswahlLaenge = feld->selectedText().size();
        }
        if (gleich != m_tasten.end()) {
            *gleich = taste;
            return false;
        }
        m_tasten.append(taste);
        while (m_tasten.size() > kHoechstens || nach(m_tasten.first().zeit + quint32(kSpanneMs), zeit))
            m_tasten.removeFirst();
        return false;
    }

    // A click from the X server older than keys the clicked window has
    // already had: they were typed after it.
    void pruefeKlick(QWidget *widget, const QMouseEvent &klick)
    {
        const quint32 zeit = quint32(klick.timestamp());
        if (!m_gehalten.isEmpty() || !m_xKlicks.contains(zeit))
            return;
        QWidget *fenster = widget->window();
        QList<Taste> spaeter;
        for (const Taste &t : qAsConst(m_tasten)) {
            if (t.fenster == fenster && nach(zeit, t.zeit) && !nach(zeit + quint32(kSpanneMs), t.zeit))
                spaeter << t;
        }
        // Only what a field took can be taken back: a key that acted
        // elsewhere, or beyond its field (Enter, Tab, Escape), stands, and
        // so do the others, in the order they came.
        const auto nurImFeld = [](const Taste &t) {
            static const int ausserhalb[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab,
                                             Qt::Key_Escape};
            return t.typ != QEvent::KeyPress
                || (t.feld && std::find(std::begin(ausserhalb), std::end(ausserhalb), t.key) == std::end(ausserhalb));
        };
        const bool gedrueckt = std::any_of(spaeter.cbegin(), spaeter.cend(),
                                           [](const Taste &t) { return t.typ == QEvent::KeyPress; });
        if (!gedrueckt || !std::all_of(spaeter.cbegin(), spaeter.cend(), nurImFeld))
            return;
        // Each field as it stood before the first of them reached it; the
        // latest first, so that a field two of them went into ends as
        // before the first.
        for (auto t = spaeter.crbegin(); t != spaeter.crend(); ++t) {
            if (t->typ != QEvent::KeyPress || !t->feld)
                continue;
            t->feld->setText(t->feldText);
            if (t->auswahlBeginn >= 0)
                t->feld->setSelection(t->auswahlBeginn, t->auswahlLaenge);
            else
                t->feld->setCursorPosition(t->cursor);
        }
        for (const Taste &t : qAsConst(spaeter))
            m_gehalten << t.ereignis(t.fenster ? t.fenster->windowHandle() : nullptr);
        m_tasten.erase(std::remove_if(m_tasten.begin(), m_tasten.end(),
                                      [&](const Taste &t) { return t.fenster == fenster && nach(zeit, t.zeit); }),
                       m_tasten.end());
        m_klickZeit = zeit;
        m_knopf = klick.button();
        // Should its release not reach the program (a window the click
        // opened takes it), the keys come all the same.
        m_notbremse.start();
    }

    // Next in the window system's queue, ahead of what it has sent since:
    // they act where the X server would have sent them after the click.
    void gibFrei()
    {
        m_notbremse.stop();
        while (!m_gehalten.isEmpty())
            Schlange::windowSystemEventQueue.prepend(m_gehalten.takeLast());
        if (QAbstractEventDispatcher *verteiler = QAbstractEventDispatcher::instance())
            verteiler->wakeUp();
    }

    QList<XTaste> m_xTasten;
    QList<quint32> m_xKlicks;
    quint8 m_xInput = 0;
    QList<Taste> m_tasten;
    QList<Schlange::KeyEvent *> m_gehalten;
    quint32 m_klickZeit = 0;
    Qt::MouseButton m_knopf = Qt::NoButton;
    QTimer m_notbremse;
};


// Installs one filter of the kind on the application, once while it lives.
template <typename Filter>
void installiereEinmal()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app))
        return;
    static QPointer<QObject> filter;
    if (filter)
        return;
    filter = new Filter(app);
    app->installEventFilter(filter);
}

} // namespace

void installDialogZentrierung()
{
    installiereEinmal<DialogZentrierung>();
}

void installTastaturRueckgabe()
{
    installiereEinmal<TastaturRueckgabe>();
}

void installSpaeterKlick()
{
    installiereEinmal<SpaeterKlick>();
}

} // namespace Tz
