#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class QWidget;

// Keys the clerk typed before he could see a window that came up: they go
// where he aimed them, as typed, to the widget that has the keyboard in the
// window he typed for. A box that comes up by itself as a window opens (the
// window's hint) takes none of the keys typed for that window. A window he
// asked for (a dialog or the parts catalogue shown while his key or click is
// being handled: F12, Alt+K, a menu entry, a button; or marked with
// markiereGefragt) takes the keys he typed on before it had the keyboard,
// which the window system still sent to the window it blocks (and Qt drops
// there) or, where it blocks none, to the window that had the keyboard: a
// password manager's password after "Verhalten…", a code after Alt+K; what
// he types once it showed reaches it, its Enter too, though the window
// manager has yet to give it the keyboard. One watch over every window that
// shows sets this up (installiere). Such keys are the ones pressed before
// the window showed and those that go on from them at a typing pace; the
// first key after a pause of that run is the window's own, and so is, at a
// window that came by itself, the first key after a scanner's keys stopped
// (a Return that answers the box 300 ms after a code scanned without its
// line end, TzVorauseingabe::isScanVorbei). Enter and Escape
// among them are dropped: typed before the clerk saw the window, they
// neither answer it nor act in the window below (a scan's Enter would send
// the order dialog; where it is told so, the Enter goes with the keys before
// it to the window below a box). Every modal window that comes by itself is
// such a window, whichever road showed it (installiere watches for them).
// Keys that reach the window they were typed for are its own. A window that
// blocks no other (the parts catalogue) takes the same keys from the window
// that still had the keyboard as it came; that window keeps every other. Of several open at once the one made last
// decides. Keys without the X server's time (another platform) are left as
// they come. Test through an X server: tst_pelmorakordoxtasten
// (keysTypedRightAfterF12, keysTypedAsAnAskedForWindowOpens),
// tst_tzvorauseingabextasten (boxComingByItselfTakesOnlyKeysTypedAfter).
class TzUngesehen : public QObject, public QAbstractNativeEventFilter
{
public:
    // ziel: the window the keys were typed for; fenster: the window that
    // comes up, or null for the next modal window that shows while this
    // lives (the box).
    // mitEnter: an Enter typed before goes where it was aimed too (a number
    // typed on into the window below a box that came after a wait is looked
    // up there); else Enter and Escape typed before act nowhere.
    explicit TzUngesehen(QWidget *ziel, QWidget *fenster = nullptr, bool mitEnter = false);
    ~TzUngesehen() override;
    TzUngesehen(const TzUngesehen &) = delete;
    TzUngesehen &operator=(const TzUngesehen &) = delete;

    // The longest gap between two keys of one run, in ms: a person typing on
    // comes sooner, one who reads a window that came up takes longer before
    // he answers it.
    static constexpr int kLaufLuecke = 500;

    bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *ergebnis) override;

    // Watches, from the start of the program, whether the clerk's own input
    // (a key, a click) is being handled at this moment: a window that shows
    // meanwhile is one he asked for (F12, a menu entry, a button); a modal
    // one that shows otherwise (after a wait for a server, from a timer)
    // comes by itself, and gets one of these while it stands, with Enter
    // (the one place for every road that shows such a window). Once its
    // handling has returned to an event loop, an input is done with.
    // Called again, it reads the X server's keys before every filter
    // installed meanwhile.
    static void installiere();
    static bool isEingabeImGange();
    // The window that came up, once it has (null before).
    const QWidget *getFenster() const { return m_fenster; }
    // The window shows only when the clerk asks for it, also after his
    // key's handling has waited for it (a window that builds itself first,
    // which lets the program's events run meanwhile).
    static void markiereGefragt(QWidget *fenster);
    // Brings a window the clerk asked for before him (Tz::zeigeVorn): shown
    // anew, or, standing already behind another window (Alt+K on the
    // catalogue under the main window), raised and active with the keyboard
    // in its first field, and the keys he typed on as it came are its own as
    // at a showing. Before, they went to the window he had left, unseen.
    static void zeigeVorn(QWidget *fenster);
    // The window the program shows or hides with this event (not the window
    // system's restoring or minimising); null for any other event.
    static QWidget *getGezeigtesFenster(QObject *objekt, const QEvent *event);
    // While it lives, a window the clerk asked for is being built and shown
    // (the parts catalogue at its first opening, which shows the busy popup
    // meanwhile and lets the program's events run: the keys typed then
    // reached the window below, blocked by the popup, and were lost). That
    // popup is no wait of a look-up, and the keys typed meanwhile are held
    // for the window, which gets them in their order as it shows; should it
    // not show, they go where they were typed.
    class Aufbau : public QAbstractNativeEventFilter
    {
    public:
        // menue: the menu whose entry the clerk chose, which lights the
        // entry up before it closes and the entry acts: the keys it would
        // get meanwhile are held too.
        explicit Aufbau(QWidget *menue = nullptr);
        ~Aufbau() override;
        Aufbau(const Aufbau &) = delete;
        Aufbau &operator=(const Aufbau &) = delete;
        bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *ergebnis) override;
        // The window the clerk asked for has shown: it gets the keys held.
        void gibAn(QWidget *fenster);
        // The hold of a menu whose entry was chosen, which builds no window.
        bool isMenueHalt() const { return m_ausMenue; }

    private:
        // The keys Qt had read and not yet given to a window as it began.
        struct Wartende;
        std::unique_ptr<Wartende> m_wartende;
        // The X server's key events as read since, and whether a press of
        // that key code was held (its release goes with it).
        QList<QByteArray> m_tasten;
        QSet<quint32> m_gehalten;
        bool m_xZeiten = false;
        QPointer<QWidget> m_menue;
        bool m_ausMenue = false;
    };
    // The innermost of those that live for a window being built (not a
    // menu's); null for none.
    static Aufbau *getAufbau();
    // The key pressed at that X server time was an Enter, which ends a run
    // of keys (false where the program did not see it).
    static bool isZeilenende(unsigned long zeit);

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    // The window has come up: the X server's time now, and the run the
    // clerk was typing as it came.
    void merkeFenster(QWidget *fenster);
    // The keys Qt has read from the window system and not yet given to a
    // window, as the window comes up: given later, to a window it blocks,
    // they would be dropped. They go where they were typed for.
    void nimmWartende();
    // Whether the key pressed at that X time was typed before the clerk could
    // see the window: before it showed, or going on from such a key; after a
    // window that came by itself showed, never from a scanner's keys that
    // had stopped before it (TzVorauseingabe::isScanVorbei).
    bool isUngesehen(unsigned long zeit);
    // The X server's times of the presses of the run typed before the clerk
    // saw the window, up to its last (m_laufZeit), as far as the watch of
    // every key knows them.
    QList<unsigned long> getLauf() const;
    // Gives a key to the widget with the keyboard in the window the keys
    // were typed for, a press and its release; to a window the clerk asked
    // for that blocks the one below through the window system, after what
    // was held for it. Escape goes nowhere, nor Enter where isScanEnter. It
    // carries the X server's key
    // code, modifiers and time of its press, as the server's keys do: where
    // it lands, it is judged with the keys that came before and after it (a
    // scan whose last keys reached the window that showed meanwhile).
    void gibWeiter(int key, Qt::KeyboardModifiers modifiers, const QString &text, quint32 code,
                   quint32 nativeModifiers, unsigned long zeit);
    // The Enter pressed at that X time, typed before the clerk saw the
    // window, acts nowhere: in a box unless told so (mitEnter); in a window
    // he asked for where it ends a scan (a code scanned as the order dialog
    // came, whose Enter would send it), not a person's or a password
    // manager's run (the customer password typed on after "Verhalten…").
    bool isScanEnter(unsigned long zeit) const;
    // This one decides: the last made of those open.
    bool isInnerste() const;

    QPointer<QWidget> m_ziel;
    QPointer<QWidget> m_fenster;
    bool m_mitEnter = false;
    bool m_xZeiten = false;
    // The X server's time as the window showed, and of the last key of the
    // run typed before the clerk saw it (0: none goes on).
    unsigned long m_zeigeZeit = 0;
    unsigned long m_laufZeit = 0;
    // The X times of that run's key presses, the first kLaufTasten.
    static constexpr int kLaufTasten = 64;
    QList<unsigned long> m_laufZeiten;
    // The judgement of the key whose shortcut offer came, for its press.
    unsigned long m_angebotZeit = 0;
    quint32 m_angebotCode = 0;
    bool m_angebotUngesehen = false;
    // The keys whose press went to the window they were typed for: their
    // release is not the window's either.
    QSet<quint32> m_weitergegeben;
    // The last key press that the window system sent to the window below
    // was typed before the clerk saw the window: its release goes with it.
    bool m_nativUngesehen = false;
};
