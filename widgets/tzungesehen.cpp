#include "widgets/tzungesehen.h"

#include "utils/tzfensterbezug.h"
#include "widgets/tzblockdialog.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"
#include "widgets/tzxtaste.h"

#include <QApplication>
#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <utility>

#include <xcb/xcb.h>

namespace {

// The holds of keys for a window being asked for that live, the last made
// last.
QList<TzUngesehen::Aufbau *> &aufbauten()
{
    static QList<TzUngesehen::Aufbau *> liste;
    return liste;
}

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

// Whether a spontaneous key or click is being handled: set as it comes;
// a note posted then is delivered once its handling has returned to an
// event loop (the one of the program, or a wait's), which is done with it
// then. A window shown before that was asked for by it; a modal window that
// shows otherwise came by itself, and from here, whichever road showed it
// (a box, a question or a list that a look-up's answer raises, a dialog
// from a timer), it takes only the keys typed once it showed.
// A menu entry chosen with its letter, Enter or a click is the one road
// where the note comes before the input is done with: the menu lights the
// entry up in a loop of its own before it closes, and a keeper takes in what
// was typed as the menu closes, which delivers it too; the entry acts only
// then. For an input whose menu closes, the note counts only once the menu
// has closed, and it is done with as an event loop next waits for events
// (that of the window the entry opens, once shown, or the program's, or a
// wait's). The keys typed meanwhile (a password manager's, started right
// after the click) would reach the closing menu or the window below: they
// are held for the window the entry opens (menueHalt).
class EingabeWache : public QObject, public QAbstractNativeEventFilter
{
public:
    using QObject::QObject;
    bool imGange = false;
    // The depth of the event loops as the input came, the menu it reached,
    // and whether that menu has closed while the input was handled.
    int ebene = 0;
    QPointer<QMenu> menue;
    bool menueZu = false;
    // The keys typed on while the menu whose entry was chosen closes, until
    // the window the entry opens shows, or the entry opened none.
    std::unique_ptr<TzUngesehen::Aufbau> menueHalt;
    // The windows that came by themselves, as long as they stand, each with
    // what keeps from it the keys typed before it showed.
    QHash<const QWidget *, QPointer<TzUngesehen>> vonSelbst;
    // The X server's times of the last presses of Enter, which ends a run
    // of keys: a key after it begins a new one.
    QList<unsigned long> enden;
    // The X server's times of the last presses of keys that type, in turn.
    QList<unsigned long> getippt;
    // The X server's time of the last key pressed, the X window it was sent
    // to, the program's window there (null for another program's, and once
    // it has been deleted), and whether it typed (a letter, a digit,
    // Backspace; not F2, F12 or Alt+K, with which the clerk asks for a
    // window).
    unsigned long letzte = 0;
    quintptr letztesFenster = 0;
    QPointer<QWidget> letztesWidget;
    bool letzteTippt = false;

    bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *) override
    {
        TzXTaste taste;
        if (!TzXTaste::lies(typ, nachricht, &taste) || !taste.gedrueckt)
            return false;
        letzte = taste.zeit;
        letztesFenster = taste.fenster;
        letztesWidget = QWidget::find(static_cast<WId>(taste.fenster));
        letzteTippt = taste.key != 0 || !taste.text.isEmpty();
        if (letzteTippt) {
            getippt << taste.zeit;
            if (getippt.size() > 32)
                getippt.removeFirst();
        }
        if (taste.key == Qt::Key_Return || taste.key == Qt::Key_Enter) {
            enden << taste.zeit;
            if (enden.size() > 16)
                enden.removeFirst();
        }
        return false;
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // The menu closes: the input is done with once a loop waits.
        if (menueZu)
            return true;
        if (menue && menue->isVisible() && QThread::currentThread()->loopLevel() > ebene) {
            // The menu's own loop as it lights up the entry chosen.
            halteFuerMenue();
            return true;
        }
        fertig();
        return true;
    }
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent:
            // Sent once the window has shown and taken its show event: a
            // window that keeps the keys typed for it itself (the order
            // dialog after F12) has made its own by then.
            if (!imGange && objekt->isWidgetType())
                kommtVonSelbst(static_cast<QWidget *>(objekt));
            break;
        case QEvent::Hide:
            if (imGange && menue && objekt == menue && !menueZu) {
                // Closed by the clerk's input: the entry he chose acts now,
                // and what it opens first is what he asked for.
                menueZu = true;
                halteFuerMenue();
                if (QAbstractEventDispatcher *verteiler = QAbstractEventDispatcher::instance())
                    connect(verteiler, &QAbstractEventDispatcher::aboutToBlock, this, &EingabeWache::fertig,
                            Qt::UniqueConnection);
            }
            if (!vonSelbst.isEmpty() && !event->spontaneous() && objekt->isWidgetType())
                delete vonSelbst.take(static_cast<QWidget *>(objekt)).data();
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (!isEingabe(event))
                break;
            if (!imGange) {
                imGange = true;
                ebene = QThread::currentThread()->loopLevel();
                menue = nullptr;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User));
            }
            if (!menueZu && qobject_cast<QMenu *>(objekt))
                menue = static_cast<QMenu *>(objekt);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The input is done with.
    void fertig()
    {
        if (menueZu) {
            if (QAbstractEventDispatcher *verteiler = QAbstractEventDispatcher::instance())
                disconnect(verteiler, &QAbstractEventDispatcher::aboutToBlock, this, &EingabeWache::fertig);
        }
        imGange = false;
        menue = nullptr;
        menueZu = false;
        // The entry opened no window the clerk types into: each key held
        // goes where it was sent.
        menueHalt.reset();
    }
    void halteFuerMenue()
    {
        if (!menueHalt)
            menueHalt = std::make_unique<TzUngesehen::Aufbau>(menue);
    }
    // The clerk's own key or click: as the window system delivers it, or a
    // key of his that a keeper held a moment and gives on now (it carries
    // the X server's key code; a menu's letter waits a scanner's gap).
    static bool isEingabe(const QEvent *event)
    {
        if (event->spontaneous())
            return true;
        const QEvent::Type typ = event->type();
        return (typ == QEvent::KeyPress || typ == QEvent::ShortcutOverride)
            && static_cast<const QKeyEvent *>(event)->nativeScanCode() != 0;
    }
    void kommtVonSelbst(QWidget *fenster)
    {
        if (!fenster->isWindow() || !fenster->isModal() || vonSelbst.contains(fenster))
            return;
        // The busy popup and the window of a wait take no keys: those typed
        // meanwhile wait for the field they were aimed at.
        if (qobject_cast<const TzBlockDialog *>(fenster) || qobject_cast<const TzWarteDialog *>(fenster))
            return;
        // One made for it already (a box that says it comes by itself as a
        // window opens) keeps to its own.
        for (const TzUngesehen *ungesehen : qAsConst(offene())) {
            if (ungesehen->getFenster() == fenster)
                return;
        }
        // A look-up's question: the keeper of its number field keeps the
        // keys typed before it showed for that field by the look-up's own
        // rule (TzVorauseingabe::merkeFrage).
        if (TzVorauseingabe::isSucheImGange())
            return;
        QWidget *ziel = Tz::getBezugsfenster(fenster);
        if (!ziel || ziel == fenster)
            return;
        auto *ungesehen = new TzUngesehen(ziel, fenster, true);
        // Goes with the window at the latest.
        ungesehen->setParent(fenster);
        vonSelbst.insert(fenster, ungesehen);
    }
};

QPointer<EingabeWache> &eingabeWache()
{
    static QPointer<EingabeWache> wache;
    return wache;
}

// A window that the program shows only when the clerk asks for it (the
// parts catalogue, the order dialog), also where it shows after its
// handling of his key has waited (it builds itself first).
const char *const kGefragt = "_tzGefragt";

// The windows the clerk asked for, while they stand: each takes the keys
// typed on as it came, whichever road opened it (a key, a menu entry, a
// click).
class GefragteFenster : public QObject
{
public:
    using QObject::QObject;
    ~GefragteFenster() override { qDeleteAll(m_offen); }

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        QWidget *fenster = TzUngesehen::getGezeigtesFenster(objekt, event);
        if (!fenster)
            return false;
        if (event->type() == QEvent::Hide) {
            delete m_offen.take(fenster);
            return false;
        }
        if (m_offen.contains(fenster))
            return false;
        if (!isGefragt(fenster)) {
            // What the chosen menu entry opened first is no window the
            // clerk types into (a wait, a box), nor the busy popup of a
            // window being built: the keys held go where they were sent.
            if (eingabeWache() && eingabeWache()->menueHalt && !TzUngesehen::getAufbau()
                && !qobject_cast<const QMenu *>(fenster))
                eingabeWache()->menueHalt.reset();
            return false;
        }
        m_offen.insert(fenster, new TzUngesehen(fenster, fenster));
        // Each hold of keys for a window being asked for gives them to it,
        // the earliest typed first.
        for (TzUngesehen::Aufbau *aufbau : aufbauten())
            aufbau->gibAn(fenster);
        if (eingabeWache())
            eingabeWache()->menueHalt.reset();
        connect(fenster, &QObject::destroyed, this, [this, fenster]() { delete m_offen.take(fenster); },
                Qt::UniqueConnection);
        return false;
    }

public:
    // The window stands already and comes before the clerk again at his
    // asking: the keys typed on as it comes are its own from now, as at its
    // showing.
    void kommtWieder(QWidget *fenster)
    {
        if (!m_offen.contains(fenster) || !isGefragt(fenster))
            return;
        delete m_offen.take(fenster);
        m_offen.insert(fenster, new TzUngesehen(fenster, fenster));
        // What was held for it as the menu entry closed its menu (it shows
        // no more, it comes forward) is its own too.
        for (TzUngesehen::Aufbau *aufbau : aufbauten())
            aufbau->gibAn(fenster);
        if (eingabeWache())
            eingabeWache()->menueHalt.reset();
    }

private:
    // A window of its own (a dialog, the catalogue) shown while a key or a
    // click of the clerk's is being handled, or marked as one he asks for.
    // A box follows the rule of windows that come by themselves; a list or
    // menu that opens, the window of a wait and the busy popup are none he
    // types into.
    static bool isGefragt(const QWidget *fenster)
    {
        const Qt::WindowType art = fenster->windowType();
        if ((art != Qt::Window && art != Qt::Dialog) || qobject_cast<const QMessageBox *>(fenster)
            || qobject_cast<const TzWarteDialog *>(fenster) || qobject_cast<const TzBlockDialog *>(fenster))
            return false;
        return fenster->property(kGefragt).toBool() || TzUngesehen::isEingabeImGange();
    }

    QHash<const QObject *, TzUngesehen *> m_offen;
};

// The one watch over the windows the clerk asked for.
QPointer<GefragteFenster> &gefragteFenster()
{
    static QPointer<GefragteFenster> wache;
    return wache;
}

} // namespace

void TzUngesehen::installiere()
{
    // A program without windows (a core application) has nothing to watch.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (!eingabeWache()) {
        eingabeWache() = new EingabeWache(app);
        gefragteFenster() = new GefragteFenster(eingabeWache());
        app->installEventFilter(gefragteFenster());
    }
    // Sees the clerk's input, and a menu closed by it, before any filter
    // installed meanwhile (a keeper that takes in what was typed as a menu
    // closes, which lets the program's events run).
    app->installEventFilter(eingabeWache());
    // Reads the X server's keys (elsewhere it reads nothing), each before
    // any filter that takes it for a window (the keeper of keys typed
    // ahead, one of these): the last installed reads first. An Enter it
    // missed would let a run go on past its end.
    app->installNativeEventFilter(eingabeWache());
}

bool TzUngesehen::isZeilenende(unsigned long zeit)
{
    return zeit != 0 && eingabeWache() && eingabeWache()->enden.contains(zeit);
}

bool TzUngesehen::isEingabeImGange()
{
    return eingabeWache() && eingabeWache()->imGange;
}

QWidget *TzUngesehen::getGezeigtesFenster(QObject *objekt, const QEvent *event)
{
    const QEvent::Type typ = event->type();
    if ((typ != QEvent::Show && typ != QEvent::Hide) || event->spontaneous() || !objekt->isWidgetType())
        return nullptr;
    auto *fenster = static_cast<QWidget *>(objekt);
    return fenster->isWindow() ? fenster : nullptr;
}

void TzUngesehen::markiereGefragt(QWidget *fenster)
{
    if (fenster)
        fenster->setProperty(kGefragt, true);
}

void TzUngesehen::zeigeVorn(QWidget *fenster)
{
    if (!fenster)
        return;
    if (gefragteFenster() && fenster->isVisible())
        gefragteFenster()->kommtWieder(fenster);
    Tz::zeigeVorn(fenster);
}

namespace {

// The window of the program with that X window; null for none.
QWindow *getXFenster(quintptr xFenster)
{
    const QWindowList fenster = QGuiApplication::allWindows();
    for (QWindow *w : fenster) {
        if (w->handle() && w->winId() == xFenster)
            return w;
    }
    return nullptr;
}

} // namespace

struct TzUngesehen::Aufbau::Wartende
{
    QList<QWindowSystemInterfacePrivate::KeyEvent *> tasten;
    ~Wartende() { qDeleteAll(tasten); }
};

TzUngesehen::Aufbau::Aufbau(QWidget *menue)
    : m_wartende(std::make_unique<Wartende>()), m_menue(menue), m_ausMenue(menue != nullptr)
{
    aufbauten().append(this);
    m_xZeiten = qApp && QGuiApplication::platformName() == QLatin1String("xcb");
    if (!m_xZeiten)
        return;
    qApp->installNativeEventFilter(this);
    // Read with the key that asked for the window, or right after it.
    using Schlange = QWindowSystemInterfacePrivate;
    for (int n = Schlange::windowSystemEventQueue.count(); n > 0; --n) {
        Schlange::WindowSystemEvent *ereignis = Schlange::windowSystemEventQueue.takeFirstOrReturnNull();
        if (!ereignis)
            break;
        if (ereignis->type == Schlange::Key)
            m_wartende->tasten.append(static_cast<Schlange::KeyEvent *>(ereignis));
        else
            Schlange::windowSystemEventQueue.append(ereignis);
    }
}

TzUngesehen::Aufbau::~Aufbau()
{
    aufbauten().removeAll(this);
    if (!m_xZeiten || !qApp)
        return;
    qApp->removeNativeEventFilter(this);
    // No window came: each key goes to the window the server sent it to.
    gibAn(nullptr);
}

bool TzUngesehen::Aufbau::nativeEventFilter(const QByteArray &typ, void *nachricht, long *)
{
    TzXTaste taste;
    if (aufbauten().isEmpty() || aufbauten().last() != this || !TzXTaste::lies(typ, nachricht, &taste))
        return false;
    const quint32 code = static_cast<const xcb_key_press_event_t *>(nachricht)->detail;
    if (!taste.gedrueckt) {
        if (!m_gehalten.remove(code))
            return false;
    } else {
        // A question that came up meanwhile takes the keys typed into it;
        // a key that types nothing (Shift, Alt) acts as it comes.
        const QWidget *modal = QApplication::activeModalWidget();
        const QWidget *liste = QApplication::activePopupWidget();
        if ((modal && !qobject_cast<const TzWarteDialog *>(modal) && !qobject_cast<const TzBlockDialog *>(modal))
            || (liste && liste != m_menue) || (taste.key == 0 && taste.text.isEmpty()))
            return false;
        m_gehalten.insert(code);
    }
    m_tasten.append(QByteArray(static_cast<const char *>(nachricht), int(sizeof(xcb_key_press_event_t))));
    return true;
}

void TzUngesehen::Aufbau::gibAn(QWidget *fenster)
{
    QWindow *ziel = fenster ? fenster->windowHandle() : nullptr;
    using Schlange = QWindowSystemInterfacePrivate;
    for (Schlange::KeyEvent *taste : std::exchange(m_wartende->tasten, {})) {
        if (ziel)
            taste->window = ziel;
        Schlange::windowSystemEventQueue.append(taste);
    }
    const QList<QByteArray> tasten = std::exchange(m_tasten, {});
    m_gehalten.clear();
    for (QByteArray roh : tasten) {
        TzXTaste taste;
        if (!TzXTaste::lies(QByteArrayLiteral("xcb_generic_event_t"), roh.data(), &taste))
            continue;
        TzXTaste::gibAn(roh.data(), taste, ziel ? ziel : getXFenster(taste.fenster));
    }
}

TzUngesehen::Aufbau *TzUngesehen::getAufbau()
{
    // A menu's hold builds no window.
    for (auto aufbau = aufbauten().crbegin(); aufbau != aufbauten().crend(); ++aufbau) {
        if (!(*aufbau)->isMenueHalt())
            return *aufbau;
    }
    return nullptr;
}

TzUngesehen::TzUngesehen(QWidget *ziel, QWidget *fenster, bool mitEnter) : m_ziel(ziel), m_mitEnter(mitEnter)
{
    m_xZeiten = QGuiApplication::platformName() == QLatin1String("xcb");
    offene().append(this);
    qApp->installEventFilter(this);
    if (m_xZeiten)
        qApp->installNativeEventFilter(this);
    installiere();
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
    // The watch over every key the X server sent knows the last one; the
    // connection's last time of input counts other events too.
    unsigned long letzte = eingabeWache() && eingabeWache()->letzte != 0 ? eingabeWache()->letzte
                                                                          : TzXTaste::letzteEingabe();
    if (letzteTaste() != 0 && (letzte == 0 || TzXTaste::abstand(letzteTaste(), letzte) > 0))
        letzte = letzteTaste();
    // A run that its Enter ended before the window came is over: the
    // clerk's next key is a new one, made for what he sees. Keys typed on
    // before a window that came by itself were aimed at the window below it
    // only where the last of them typed there (a click, the keyboard given
    // to a window, or a key that asks for a window, F2 for one that shows
    // after a wait, is no key typed on).
    // A dialog over the window below that the clerk has just ended (the
    // order dialog's "Senden") gave that window the keyboard back: his keys
    // typed on in the dialog were for it.
    const QWindow *unten = m_ziel ? m_ziel->window()->windowHandle() : nullptr;
    const EingabeWache *wache = eingabeWache();
    const QWidget *dort = wache ? wache->letztesWidget.data() : nullptr;
    const bool beendet = dort && m_ziel && qobject_cast<const QDialog *>(dort) && !dort->isVisible()
                         && (!dort->parentWidget() || dort->parentWidget()->window() == m_ziel->window());
    // Keys typed as the busy popup stood over the window went to its number
    // field, whose keeper took them.
    const bool dorthin = !m_mitEnter
                         || (wache && wache->letzte == letzte && wache->letzteTippt
                             && ((unten && unten->handle() && wache->letztesFenster == unten->winId()) || beendet
                                 || TzVorauseingabe::isLetzteFeldTaste(letzte, m_ziel->window())));
    if (letzte != 0 && m_zeigeZeit != 0 && TzXTaste::abstand(m_zeigeZeit, letzte) <= kLaufLuecke
        && !isZeilenende(letzte) && dorthin)
        m_laufZeit = letzte;
}

void TzUngesehen::nimmWartende()
{
    QWindow *eigenes = m_fenster ? m_fenster->windowHandle() : nullptr;
    if (!m_xZeiten || !eigenes)
        return;
    using Schlange = QWindowSystemInterfacePrivate;
    const auto handelt = [this](const Schlange::KeyEvent *taste) {
        const bool enter = taste->key == Qt::Key_Return || taste->key == Qt::Key_Enter;
        return taste->key == Qt::Key_Escape || (enter && isScanEnter(taste->timestamp));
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
            gibWeiter(taste->key, taste->modifiers, text, taste->nativeScanCode, taste->nativeModifiers,
                      taste->timestamp);
        }
    }
    qDeleteAll(tasten);
}

bool TzUngesehen::isUngesehen(unsigned long zeit)
{
    const bool vorher = m_zeigeZeit != 0 && TzXTaste::abstand(zeit, m_zeigeZeit) <= 0;
    // A run of a scanner's keys is over once the scanner stopped: a key
    // pressed after a window that came by itself showed is its own then (a
    // Return that answers a box right after a code scanned without its line
    // end).
    const bool weiter = m_laufZeit != 0 && TzXTaste::abstand(zeit, m_laufZeit) <= kLaufLuecke
                        && (m_fenster == m_ziel || vorher || !TzVorauseingabe::isScanVorbei(getLauf(), zeit));
    if (!vorher && !weiter) {
        m_laufZeit = 0;
        return false;
    }
    if (m_laufZeit == 0)
        m_laufZeiten.clear();
    if (m_laufZeiten.size() < kLaufTasten)
        m_laufZeiten << zeit;
    if (m_laufZeit == 0 || TzXTaste::abstand(zeit, m_laufZeit) > 0)
        m_laufZeit = zeit;
    // The Enter that ends the run typed on is its last key.
    if (isZeilenende(zeit))
        m_laufZeit = 0;
    return true;
}

QList<unsigned long> TzUngesehen::getLauf() const
{
    QList<unsigned long> lauf;
    if (!eingabeWache() || m_laufZeit == 0)
        return lauf;
    const QList<unsigned long> &getippt = eingabeWache()->getippt;
    for (int i = getippt.lastIndexOf(m_laufZeit); i >= 0; --i) {
        const unsigned long zeit = getippt.at(i);
        if (!lauf.isEmpty() && (TzXTaste::abstand(lauf.first(), zeit) > kLaufLuecke || isZeilenende(zeit)))
            break;
        lauf.prepend(zeit);
    }
    return lauf;
}

bool TzUngesehen::isScanEnter(unsigned long zeit) const
{
    // Where the boxes's rule gives the window below its Enter, or where the
    // run is a scan by its whole signature, not the window's; else the
    // window the clerk asked for takes a person's or a password manager's
    // Enter as what it is, typed for it. One whose keyboard stands in a
    // field that asks for a code (the catalogue's number field) takes a
    // scan's Enter too: the code is searched there.
    if (m_fenster != m_ziel)
        return !m_mitEnter;
    if (TzVorauseingabe::isEnterFeld(m_fenster->focusWidget()))
        return false;
    QList<unsigned long> zeiten = m_laufZeiten;
    if (!zeiten.isEmpty() && zeiten.constLast() == zeit)
        zeiten.removeLast();
    return zeiten.isEmpty() || TzVorauseingabe::isScanDerZeiten(zeiten, zeit);
}

void TzUngesehen::gibWeiter(int key, Qt::KeyboardModifiers modifiers, const QString &text, quint32 code,
                            quint32 nativeModifiers, unsigned long zeit)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape || (enter && isScanEnter(zeit)))
        return;
    if (key == 0 && !text.isEmpty())
        key = text.at(0).toUpper().unicode();
    // A window the clerk asked for that blocks the one below (the customer
    // password) gets them through the window system, after the keys held
    // for it as it opened, in the order typed.
    if (m_fenster && m_fenster == m_ziel && m_fenster->isModal() && m_fenster->windowHandle() && key != 0) {
        QWindow *fenster = m_fenster->windowHandle();
        QWindowSystemInterface::handleExtendedKeyEvent(fenster, zeit, QEvent::KeyPress, key, modifiers, code, 0,
                                                       nativeModifiers, text);
        QWindowSystemInterface::handleExtendedKeyEvent(fenster, zeit, QEvent::KeyRelease, key, modifiers, code, 0,
                                                       nativeModifiers, text);
        return;
    }
    const auto ziel = [this]() -> QWidget * {
        if (!m_ziel)
            return nullptr;
        QWidget *fokus = m_ziel->focusWidget();
        return fokus ? fokus : m_ziel.data();
    };
    if (!ziel() || key == 0)
        return;
    QKeyEvent druck(QEvent::KeyPress, key, modifiers, code, 0, nativeModifiers, text);
    druck.setTimestamp(zeit);
    QCoreApplication::sendEvent(ziel(), &druck);
    QKeyEvent los(QEvent::KeyRelease, key, modifiers, code, 0, nativeModifiers, text);
    los.setTimestamp(zeit);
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
    gibWeiter(taste->key(), taste->modifiers(), text, code, taste->nativeModifiers(), zeit);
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
    const auto *ereignis = static_cast<const xcb_key_press_event_t *>(nachricht);
    if (!blockiert) {
        const quint32 code = ereignis->detail;
        if (!taste.gedrueckt)
            return m_weitergegeben.remove(code);
        if (!isUngesehen(taste.zeit))
            return false;
        gibWeiter(taste.key, Qt::NoModifier, taste.text, code, ereignis->state, taste.zeit);
        m_weitergegeben.insert(code);
        return true;
    }
    if (taste.gedrueckt) {
        m_nativUngesehen = isUngesehen(taste.zeit);
        if (m_nativUngesehen) {
            gibWeiter(taste.key, Qt::NoModifier, taste.text, ereignis->detail, ereignis->state, taste.zeit);
            return true;
        }
    } else if (m_nativUngesehen) {
        return true;
    }
    // Typed once the window showed, for it: it gets the key, though the
    // window manager has yet to give it the keyboard.
    TzXTaste::gibAn(nachricht, taste, fenster);
    return true;
}
