#pragma once

// Keys typed through the X server, as a keyboard or a barcode scanner types
// them: the XTest extension makes the server produce real key events, which
// reach the program over its X connection at the pace they are typed, while
// it works on what came before (held back while it waits for a server,
// handed to whichever window has the X input focus when they arrive). For
// the tests whose name contains "xtasten", which run on a private Xvfb.

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class QWidget;

class XTastatur
{
public:
    XTastatur();
    ~XTastatur();
    XTastatur(const XTastatur &) = delete;
    XTastatur &operator=(const XTastatur &) = delete;

    // Whether the program runs on an X server that takes XTest keys.
    static bool verfuegbar();

    // Types the text from a thread of its own, after what was given before,
    // and returns at once: each character as a key press and release, the
    // next one after the delay (a scanner's 1 to 5 ms). Line breaks go as
    // Return, tabs as Tab, backspaces ('\b') as BackSpace, capitals as
    // their key without Shift (number fields take letters as capitals; Qt
    // learns the state of Shift from events of their own, which can lag
    // behind keys typed this fast). After each Return,
    // the pauses given come in turn before the next key (a scanner started
    // again for the next number, while the program still works on the one
    // before). The first key comes after vorherMs (a person who reads what
    // the window shows before answering). With a delay of 0 the keys go to
    // the server in one batch, which it handles in one go: they share a
    // millisecond, as a loaded server stamps a scanner's burst.
    void tippe(const QString &text, int verzoegerungMs, const QList<int> &pausenMs = {}, int vorherMs = 0);
    // Scans the codes as tippe types them, each ended by Return, the next
    // after the pause. With enterNachMs, each code's Return comes that long
    // after its last key, as a key of its own (a scanner that sends its line
    // end apart, or a machine too busy to pass it on sooner).
    void scanne(const QStringList &codes, int verzoegerungMs, int pauseMs, int enterNachMs = 0);
    // One step of a hand on the keyboard: the key by its X name ("Alt_L",
    // "j") goes down or up, that many ms after the step before (the X server
    // paces it).
    struct Schritt
    {
        QString taste;
        bool gedrueckt = true;
        int pauseMs = 0;
    };
    // Presses and releases keys in the order given, as a hand holds Alt
    // and presses a letter, after what was typed before; returns once the
    // X server has handled them all.
    void druecke(const QList<Schritt> &schritte);
    // The same from the thread that types, after what was given before, and
    // returns at once: a person's hand while the program runs on (answers a
    // box, presses the next key), each step paced by the X server.
    void drueckeNebenher(const QList<Schritt> &schritte);
    // Moves the mouse to the point of the screen and clicks its left button
    // there, through the X server, after what was typed before (a click gets
    // the X server's time as a key does, which a window manager asks of a
    // window that wants the keyboard); returns once the X server has handled
    // it.
    void klicke(const QPoint &bildschirmPunkt);

    // The X window of another program that shows on the server, by the
    // resource name of its class (WM_CLASS); 0 when there is none.
    static unsigned long findeFenster(const QString &name);
    // The X server gives the keyboard to that window, as a window manager
    // does when the user goes to it.
    static void gibTastatur(unsigned long fenster);
    // The message a program's request to activate the window
    // (_NET_ACTIVE_WINDOW) becomes, sent to that window alone: no window
    // manager sees it, the program that owns the window takes it as its
    // word that the window is active; the X server's keyboard stays where
    // it is.
    static void meldeAktivierung(unsigned long fenster);
    // The window is on the screen (mapped, by the window manager where one
    // runs), as the X server has it now, whatever the program has read.
    static bool isZuSehen(unsigned long fenster);
    // The window the clerk has before him as the active one, as the X server
    // has it now: the window manager's active window where one runs
    // (_NET_ACTIVE_WINDOW), else the window with the X server's keyboard;
    // 0 for none.
    static unsigned long aktivesFenster();
    // The window stands on the screen above the other one, as the X server
    // stacks them now (each with the frame a window manager put round it).
    static bool liegtUeber(unsigned long fenster, unsigned long anderes);
    // Waits until the window has the keyboard, as the clerk sees it there:
    // it is the program's focus window. Qt calls a dialog active already
    // while the window it stands over has the keyboard (a window manager on
    // a busy machine gives it to the dialog only a while after it shows),
    // and keys typed then go to that window. False after the time given.
    static bool warteAufTastatur(const QWidget *fenster, int millisekunden);

    // What stands in the program as a wait gives up: its active window,
    // the window that has its keyboard (as Qt and as the X server have it),
    // the widget with the keyboard, the modal window, and the last keys the
    // program saw, as the X server sent them and as they reached its widgets.
    static QString stand();
    // Waits at most that long for the condition while the program runs.
    // When it gives up, what it waited for and stand() go to meldung, or
    // without one to the test's log.
    static bool warte(const QString &was, const std::function<bool()> &bedingung, int millisekunden,
                      QString *meldung = nullptr);
    // The text of a wait that gave up.
    static QString gewartet(const QString &was, int millisekunden);

    // Types capitals with Shift held, as a keyboard or a scanner that sends
    // Shift does (for the text given from now on).
    void setMitUmschalt(bool an);
    // Whether every key given has reached the X server.
    bool isFertig();
    // Waits until every key given has reached the X server and the program
    // has read them; false when the keys did not get through in time.
    bool warteBisAngekommen(int millisekunden = 10000);
    // Waits until every key given has reached the X server without handling
    // any event of the program meanwhile: the program is busy while they
    // are typed and takes them in one go afterwards, as a loaded machine
    // hands on the keys typed while it worked. False when they did not get
    // through in time.
    bool warteBeschaeftigt(int millisekunden = 10000);

    // Waits until the program is at rest after a burst, for as long as it
    // goes on: a loaded machine takes its time over a burst of many look-ups
    // and windows, but each step (a look-up sent, a window seen, a line
    // added: what fortschritt counts) comes within schrittMs of the one
    // before. False when the program stood still that long.
    static bool warteAufRuhe(const std::function<bool()> &ruhig, const std::function<int()> &fortschritt,
                             int schrittMs = 10000);

    // The columns and rows of a test of a question that comes up while a
    // scanner types on: the key delay (1 and 5 ms), whether every core is
    // busy, and whether the clerk answers with a click or with Enter pressed
    // apart from the burst.
    static void legeFragenZeilenAn();

    // Holds the X server for the program alone while it lives: every other
    // client, a window manager among them, waits, as the manager of a busy
    // machine comes late, while what the program asks of the server is done
    // at once. Keys typed through it reach the server before the manager
    // has done what the program's last step asked of it (the keyboard given
    // back as a window of the program goes).
    class Sperre
    {
    public:
        Sperre();
        ~Sperre();
        Sperre(const Sperre &) = delete;
        Sperre &operator=(const Sperre &) = delete;
        // Types the text as tippe does, each key delay ms after the one
        // before; returns once the server has handled them.
        void tippe(const QString &text, int verzoegerungMs);
        // The server gives the keyboard to that window of the program, as a
        // window manager does, in turn with the keys typed.
        void gibTastatur(unsigned long fenster);

    private:
        void *m_anzeige = nullptr;
    };

    // Holds every click on the window while it lives, as a window manager
    // that raises a window on a click does: the X server hands the click to
    // the program only once gibFrei() replays it, with its own time, while
    // the keys typed meanwhile reach the program at once. From a connection
    // of its own; isGehalten() says whether the X server took the hold.
    class GehaltenerKlick
    {
    public:
        explicit GehaltenerKlick(unsigned long fenster);
        ~GehaltenerKlick();
        GehaltenerKlick(const GehaltenerKlick &) = delete;
        GehaltenerKlick &operator=(const GehaltenerKlick &) = delete;
        bool isGehalten() const { return m_gehalten; }
        // The held click goes on to the program, and the hold ends.
        void gibFrei();

    private:
        void *m_anzeige = nullptr;
        unsigned long m_fenster = 0;
        bool m_gehalten = false;
    };

    // The window system tells the program only that much later that one of
    // its windows got the keyboard, as the window manager of a busy machine
    // comes late: each word of it waits while this lives, at most that
    // long; then the program hears that the window that has the keyboard
    // then has it. The X server gives the keyboard at once: a key typed
    // meanwhile reaches that window and tells the program as much, so a
    // test types none then.
    class SpaeteTastatur : public QAbstractNativeEventFilter
    {
    public:
        explicit SpaeteTastatur(int millisekunden);
        ~SpaeteTastatur() override;
        SpaeteTastatur(const SpaeteTastatur &) = delete;
        SpaeteTastatur &operator=(const SpaeteTastatur &) = delete;
        // The program has heard it.
        bool isVorbei() const { return m_vorbei; }
        bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *ergebnis) override;

    private:
        void gibBescheid();

        QTimer m_uhr;
        bool m_vorbei = false;
        bool m_zurueckgehalten = false;
    };

private:
    void laufe();

    std::mutex m_sperre;
    std::condition_variable m_wecker;
    // Told whenever the thread has typed what it was given.
    std::condition_variable m_getippt;
    struct Auftrag
    {
        QString text;
        int verzoegerung = 0;
        QList<int> pausen;
        int vorher = 0;
        bool umschalt = false;
        // Keys by name instead of text (drueckeNebenher).
        QList<Schritt> schritte;
    };
    std::deque<Auftrag> m_auftraege;
    bool m_tippt = false;
    bool m_ende = false;
    // The thread has its connection to the server.
    bool m_verbunden = false;
    bool m_mitUmschalt = false;
    std::thread m_faden;
};

// QTRY_VERIFY and QTRY_COMPARE for the tests that type through the X server:
// a wait that gives up says what it waited for and what stood instead
// (XTastatur::stand), well before the test's own time runs out.
#define XTASTEN_TRY_VERIFY(ausdruck, millisekunden)                                                            \
    do {                                                                                                       \
        QString xtastenMeldung;                                                                                \
        if (!XTastatur::warte(QStringLiteral(#ausdruck), [&]() { return bool(ausdruck); }, millisekunden,       \
                              &xtastenMeldung))                                                               \
            QFAIL(qPrintable(xtastenMeldung));                                                                 \
    } while (false)

#define XTASTEN_TRY_COMPARE(ist, soll, millisekunden)                                                          \
    do {                                                                                                       \
        QString xtastenMeldung;                                                                                \
        if (!XTastatur::warte(QStringLiteral(#ist " == " #soll), [&]() { return (ist) == (soll); },           \
                              millisekunden, &xtastenMeldung))                                                 \
            qWarning("%s", qPrintable(xtastenMeldung));                                                        \
        QCOMPARE(ist, soll);                                                                                   \
    } while (false)
