#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QEvent>
#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QTimer;
class QWidget;
class QWindow;

// One rule for every key typed during a look-up, with one owner, here: a
// key belongs where the clerk saw the focus as he typed it. Keys typed into
// the number field's window while its look-up runs are the field's and wait
// for it, in order. A key that reaches a window the look-up opened goes to
// its focused widget at once, as typed (where that widget takes no text,
// after a scanner's gap at most), and is taken back from there only once
// its run is a scan by its whole signature (isScan: the gaps of its keys on
// the X server's clock, and its Enter); the scan then waits with the
// field's keys, and what it changed in the window is undone. Whether a run
// is a scan is told by isScan alone, wherever the run lands (the basket's
// quantity cells ask it too, KordoMengenZelle): a code of digits is a code.
// Tests: isScan's table without an X server, tst_tzvorauseingabe; keys as an
// X server delivers them, tst_tzvorauseingabextasten and the windows of a
// look-up, tst_widkordoartikelanfragextasten, tst_belegsuchenxtasten,
// tst_widkordorueckgabenxtasten, tst_dlgtecdockatalogxtasten (each also
// under a window manager, <name>_fenstermanager).
//
// What is typed ahead into a number field while its window still works on
// the number typed before: a scanner types a number and Enter and the next
// number at once, faster than any server answers. The window system holds
// those keys back while the program waits and hands them on afterwards to
// whatever then takes keys: the quantity cell of the new line, a question
// of the look-up, or the field itself in the middle of the look-up. They
// belong to the number field, which had the focus when they were typed:
// they are kept here in the order typed and given to the field once the
// look-up is over, each Enter starting the next look-up, so each scanned
// number becomes its own look-up and nothing typed ahead lands in a
// quantity.
//
// A person's keys typed ahead during a look-up, before he saw how it ended
// (a quantity for the line he had just scanned, typed while the server was
// still asked or before a question of the look-up showed), are offered to
// the window first as they are handed over (setVorausNehmer): the basket
// takes a quantity as that of the line the look-up brought, and a quantity
// whose look-up brought no line goes nowhere. A line is never made from
// keys that were a quantity. A scan is never offered: it is the next
// number, whatever its characters.
//
// Which keys were typed ahead is told by their order, never by a clock:
// from the start of a look-up every key of the field's window is typed
// ahead, until the window shows what follows the look-up (the new line's
// quantity cell, or the field again) and the window system has handed on
// all that was typed before that showed; what comes after is the clerk's
// answer to what he sees. A question of the look-up is such a moment too
// (merkeFrage): what was typed before it shows is taken in here first, so
// it takes only the keys typed once it is there, and the numbers typed
// before wait for its answer. The window of the look-up's wait for the
// server takes none of the field's keys; what was typed before it shows is
// taken in as it comes up, since the window it blocks would drop it, and
// what reaches it as it goes, which no window would get. Clicks made while
// the window was busy are dropped at those moments, as a blocked window
// drops them.
//
// Keys that reach a question once it shows follow one rule, owned here: a
// person's key is never held from where he sees the focus. It goes to the
// question's focused widget at once, as typed, and a click, Tab or another
// page never moves it. Where keys carry the X server's time of their press
// (on X11), a scan is told only by its whole signature, a pure function of
// the gaps of its run and of its end (isScan): a code of at least four
// keys a few ms apart on the server's clock (by the middle of their gaps,
// which a busy machine stretches now and then; a password manager's or a
// fast typist's 10 to 25 ms a key is a person's, and so are a few keys
// however fast, his digit and Enter rolled over the keys), ended by Enter
// at once, or by an Enter of its own up to 3 s later. A run that a field
// took as text and that no Enter ends stays there, whatever its pace; a
// password field's keys, and those of a field meant for a code (kCodeFeld),
// never leave it. Only a scan is taken back from the question: what it
// changed there (a field's text, cursor and mark, a list's current row and
// marks) is undone to what the window held, which is what the window put
// there itself while the run went on, and its Enter never reaches the
// question; the code waits with the numbers typed before, to be looked up
// after the question, in order. Where the question's focus takes no text
// (a list, a button, a message box, whose buttons answer to letters) a key
// waits at most a scanner's gap before it goes there, and longer only while
// keys follow at a scanner's pace; a code so held whose Enter does not come
// within those 3 s never goes to the question, it waits whole for the
// field, without an Enter. Keys that go on at a scanner's pace from keys
// typed ahead into the field's own window, and keys pressed before the
// question showed, were typed into that window and stay the field's.
//
// The keeper stands between the keyboard and every window the program
// shows, on one road for all of them: whatever road opened a modal window (a
// box that only informs, warns or reports an error, a question, a list of
// choices, a window the catalogue opens, the order dialog, the window of a
// wait, the busy popup), one application-wide watch hands it, while it
// stands, to the keeper where the clerk scans: the keeper of the window it
// was opened from (its parent's window, else the window that had the
// keyboard), whose number field's area is on screen (the current basket
// tab of the main window, the catalogue's own field). A run proven a scan
// that reaches the window is taken back as from a question of a look-up and
// waits whole, with its Enter, for that field, which takes it once the last
// of those windows has been answered; keys that reach the window of a wait
// or the busy popup wait there too. A person's keys go to the window as
// typed. A look-up's own questions stay the look-up's.
//
// Where no question stands and the keyboard stands on a widget that takes
// no text (the list of pending documents after a send, a button, a page
// without a field), a scan would be lost: the keys there are judged as at
// a question whose focus takes no text, and a scan goes whole, with its
// Enter or Tab, to the number field whose area holds the widget, else to
// the one its window names (setFensterFeld), whose page is shown; without
// its line end it waits in that field. A person's keys go where he typed
// them, after a scanner's gap at most. A table whose cell a typed key
// opens for editing takes text. A function key typed for the number
// field's window while a look-up of the field runs (F12 right behind the
// Return that closed a box, whose held code raised a question that blocks
// the window) acts there in its turn, once the look-up is over. Tests:
// tst_tzvorauseingabextasten (scanWhereNoFieldTakesTextIsLookedUp),
// tst_pelmorakordoversandxtasten (scanNachDemVersandWirdGesucht),
// tst_widkordoartikelanfragextasten (shortcutBehindTheReturnOfABoxActs).
//
// Each key is matched to what was seen of it before by order, never by
// time: its press follows its offer of a shortcut, and passes on from a
// widget to its parent as the same event. A loaded X server stamps several
// keys of a burst with one millisecond, so two presses of one key can share
// a time.
class TzVorauseingabe : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // feld: the number field; bereich: the part of its window whose widgets
    // give their keys to the field while a look-up runs.
    TzVorauseingabe(QLineEdit *feld, QWidget *bereich, QObject *parent = nullptr);
    ~TzVorauseingabe() override;

    // A look-up of the number field begins and ends; they may nest (keys
    // typed ahead start the next look-up from within the hand-over). The
    // outermost end shows the window as the look-up left it and takes in
    // what was typed before it showed.
    void beginneSuche();
    void beendeSuche();

    // A question of the look-up is about to come up: what was typed before
    // is taken in now, so that it takes only the keys typed once it shows
    // (a window it blocks would drop the others). On X11, the server's time
    // at the moment it shows divides the keys of its window.
    void merkeFrage();

    // In a window whose look-up runs on the click of a search button, the
    // field's Enter presses that button as an animated click, and so does an
    // Enter typed ahead: from the Enter on, keys are typed ahead, and the
    // look-up takes the number the field held at the Enter (the keys typed
    // during the animation belong to the next number).
    void setSuchknopf(QAbstractButton *knopf);
    // Presses the search button for what the field holds now (the field's
    // Enter, the choice of an earlier number from a list).
    void drueckeSuchknopf();

    // The look-up of a search button's click, while it lives: begins the
    // look-up (taking over the one the Enter began) and ends it.
    class KnopfSuche
    {
    public:
        explicit KnopfSuche(TzVorauseingabe *vorauseingabe);
        ~KnopfSuche();
        KnopfSuche(const KnopfSuche &) = delete;
        KnopfSuche &operator=(const KnopfSuche &) = delete;
        // The number to look up: what the field held at the Enter that
        // pressed the button, or what it holds now after a click.
        QString getText() const { return m_text; }

    private:
        QPointer<TzVorauseingabe> m_vorauseingabe;
        QString m_text;
    };

    // A question the field's window asks outside a look-up (a message that
    // refuses what the clerk typed), while it lives: the keys that reach it
    // follow the rule of a look-up's question, so that a code scanned
    // before the clerk has read it neither closes it with its Enter nor is
    // lost; it waits for the number field and is looked up afterwards.
    class Frage
    {
    public:
        explicit Frage(TzVorauseingabe *vorauseingabe);
        ~Frage();
        Frage(const Frage &) = delete;
        Frage &operator=(const Frage &) = delete;

    private:
        QPointer<TzVorauseingabe> m_vorauseingabe;
    };

    // Whether a run of keys is a scanner's, on the X server's clock: luecken
    // are the gaps between the presses of its keys in turn, enterNach the
    // gap between its last key and its Enter (negative: no Enter came). A
    // scan is a code of at least four keys: fewer are a person's, however
    // fast they came (a digit and Enter rolled into an answer, a short
    // word). An Enter up to 300 ms after the last key ends the run at once
    // and counts among its gaps; a later one, up to 3 s, ends it too (a
    // scanner that sends its line end as a key of its own, a busy machine).
    // The one place that says where a scan ends and a person begins.
    // ohneText: the run reached a focus that takes no text (a list, a
    // button, a box), where no person types a run of letters and Enter: a
    // busy scanner's pace tells a scan there; where a field takes text, only
    // a scanner's own pace does (a password manager's and a fast typist's
    // keys stay there).
    static bool isScan(const QList<qint32> &luecken, qint32 enterNach, bool ohneText = false);
    // The same for a run of keys by the X server's times of their presses
    // and of its Enter (false where one has none).
    static bool isScanDerZeiten(const QList<unsigned long> &zeiten, unsigned long enterZeit, bool ohneText = false);
    // Where the scan that a run of keys ends in begins, by the X server's
    // times of its keys and of its Enter: the index of its first key, or -1
    // when the run ends in no scan. A person's keys before it are none of
    // it (a quantity typed, and a code scanned a moment later): the scan
    // reaches back over a scanner's gaps, and over a longer one of a busy
    // moment only to keys that came at a scanner's pace themselves; one key
    // alone before such a gap, keys at a person's pace, a gap longer than a
    // run's and a key without a time end it. (Two keys a person rolled over
    // at a scanner's pace just before it cannot be told from the start of a
    // code whose gap a busy moment stretched: they count as the code's.)
    static int getScanBeginn(const QList<unsigned long> &zeiten, unsigned long enterZeit, bool ohneText = false);
    // The same for a run of keys that reached a window: a person's keys
    // before the scan stay the window's, and only the scan is taken back.
    // A run that is a scan only with its first keys (a scanner's first key
    // that a busy moment kept apart from the rest) is one whole: 0.
    static int getLaufScanBeginn(const QList<unsigned long> &zeiten, unsigned long enterZeit, bool ohneText = false);
    // Whether the keys of a run (by the X server's times of their presses)
    // were a scanner's that had stopped before the key pressed at naechste:
    // a code of at least four keys at a scanner's pace, and a gap after its
    // last key longer than a scanner leaves. Such a key is none of the
    // scan's, however soon a person follows it (his Return that answers a
    // box that came up after the code).
    static bool isScanVorbei(const QList<unsigned long> &zeiten, unsigned long naechste);
    // The X server's time of the key's press; 0 for a key that did not come
    // from the X server, which carries no such time.
    static unsigned long getXZeit(const QKeyEvent &taste);
    // The dynamic property (a bool, set in the form) of a text field meant
    // for a code, such as a vehicle's VIN: a scan typed there is its own.
    static constexpr const char *kCodeFeld = "nimmtCode";
    // A field whose keys never leave it, at any pace, with or without an
    // Enter: a password field (its text shown as dots, or not at all), and a
    // field meant for a code.
    static bool isEigenesFeld(const QWidget *widget);
    // A field whose Enter acts there, whatever typed it: the number field of
    // a keeper (an editable combo box's too), where a scan is looked up,
    // and a field whose keys never leave it (isEigenesFeld).
    static bool isEnterFeld(const QWidget *widget);
    // Shift, Control and the like, which type nothing: a scanner may press
    // them between the keys of a number, and the Alt of a window manager's
    // Alt+Tab reaches the window before the manager takes the keyboard.
    static bool isModifierTaste(int key);

    // The number field that takes the scans that reach the window where
    // the keyboard stands on no widget that takes text (a list of
    // documents, a button, a page without a field) outside the area of a
    // number field shown around it: the keeper the function names at that
    // moment (the main window's basket shown last), null for none. A scan
    // there is looked up in that field as its own line, its page shown; a
    // person's keys go where they were typed. For as long as the window
    // lives.
    static void setFensterFeld(QWidget *fenster, std::function<TzVorauseingabe *()> feld);

    // What the window makes of keys a person typed ahead during a look-up
    // of the field, before he saw how it ended (a quantity for the line it
    // would bring): called as they are handed over after that look-up, with
    // the text of a run up to its Enter (or up to the last key typed, for
    // mitEnter false) that is no scan (isScan); true when the window took
    // them (they never reach the field then). A scan is the next number
    // whatever its characters, and is never offered.
    void setVorausNehmer(std::function<bool(const QString &text, bool mitEnter)> nehmer)
    {
        m_vorausNehmer = std::move(nehmer);
    }

    // Keys typed ahead wait to be given to the number field.
    bool hatEingabe() const { return !m_tasten.isEmpty(); }
    // Keys of the field's window are typed ahead now.
    bool isOffen() const { return m_offen; }
    // A look-up of a number field runs (beginneSuche): a window that shows
    // now is its question, and the keys typed before it showed are that
    // field's by the look-up's own rule (merkeFrage), not a window's below.
    static bool isSucheImGange();
    // The key pressed at that X server time was the last the number field
    // of a keeper in that window took, typed into it or kept for it (typed
    // as the busy popup stood over the window, which took it for the field):
    // a run of keys the clerk goes on typing was aimed at that field.
    static bool isLetzteFeldTaste(unsigned long zeit, const QWidget *fenster);
    // Keys that reached a question form a run not yet judged (a scan whose
    // Enter may still come).
    bool hatLauf() const { return !m_lauf.isEmpty(); }

    // For tests: runs when a look-up has ended, before the window shows what
    // follows it and takes in what was typed meanwhile; a test types there
    // what a loaded machine hands on only then.
    void setNachSucheHalt(std::function<void()> halt) { m_nachSucheHalt = std::move(halt); }

    // On X11: the keys the server sends to the field's window (or to its
    // list of earlier numbers, which had the keyboard) while a question or
    // the window of a wait blocks it, which Qt would drop (the question has
    // not got the keyboard yet): typed ahead.
    bool nativeEventFilter(const QByteArray &typ, void *nachricht, long *ergebnis) override;

signals:
    // Enter of keys typed ahead reached the number field: the look-up of
    // what it holds starts (at once or, in a window that animates its
    // button first, a little later).
    void suche();
    // Keys typed ahead are given to the number field now: a quantity input
    // that the look-up opened is no longer awaited.
    void eingabeZurueck();

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;

private:
    // The application-wide watch over the windows that show (one for every
    // keeper, set up with the first).
    class Wache;
    friend class Wache;
    // Every keeper that lives.
    static QList<TzVorauseingabe *> &alle();
    // The keeper where the clerk scans while the window stands: that of the
    // window it was opened from; null for none.
    static TzVorauseingabe *getZustaendig(const QWidget *fenster);
    // The keeper that takes a scan reaching that widget while no question
    // stands, where the widget takes no text: the one whose area holds it
    // where shown, else the one that takes its window's scans
    // (setFensterFeld); null for none.
    struct FensterFeld
    {
        QPointer<QWidget> fenster;
        std::function<TzVorauseingabe *()> feld;
    };
    static QList<FensterFeld> &fensterFelder();
    static TzVorauseingabe *getZustaendigOhneText(const QWidget *widget);
    // The key reaches a widget that takes no text, with no question or open
    // list standing, and this keeper takes the scans there (or the run
    // begun there goes on in its window).
    bool isOhneText(const QObject *objekt) const;
    // The widget stands in the window of the run begun outside a question.
    bool isImFensterLauf(const QObject *objekt) const;
    // The window whose focus the run's keys reach: that of a run begun
    // outside a question, else the question.
    QWidget *getLaufFenster() const;
    // The pages that hold the field are shown.
    void zeigeFeld();
    // The window is the window of a wait or the busy popup: no question,
    // its keys wait for the field.
    static bool isWarteFenster(const QObject *fenster);
    // A question stands from now on, whichever road brought it (a question
    // a look-up told of, a window the watch saw): on X11 the server's time
    // now divides the keys pressed before it from those typed into it
    // (kommt: its window has yet to show, which takes the time again), and
    // vorherZumFeld tells whether those pressed before were typed into the
    // number field's window.
    void stelleFrage(bool kommt, bool vorherZumFeld);
    // No key is typed ahead any more, and no question stands.
    void schliesseFragen();
    // A modal window shows, or goes, outside a look-up of this field: while
    // it stands, what reaches it follows the rule of a question.
    void oeffneFuer(QWidget *fenster);
    void schliesseFuer(const QObject *fenster);
    struct Taste
    {
        int key = 0;
        QString text;
        // A key the number field does not take (F12, Escape, Tab), read
        // while what was typed before is taken in: it acts in the field's
        // window in its turn, as the clerk pressed it there.
        bool fuerFenster = false;
        Qt::KeyboardModifiers modifiers;
        // The X server's time of its press (0: none known).
        unsigned long zeit = 0;
    };
    // Offers the run of keys typed ahead that the list begins with to the
    // window (setVorausNehmer), where it is no scan; true when the window
    // took it, which then no longer waits.
    bool bieteLaufAn();
    // Gives the keys typed ahead to the number field in order: text is
    // typed, Backspace deletes, Enter starts the look-up of what the field
    // holds (through the signal suche), any other key goes to the field's
    // window (a shortcut acts). Nothing while a look-up runs; it
    // goes on at the end of that look-up.
    void gibWeiter();
    // The moment the window shows something new: what the window system
    // holds of what was typed before is taken in now.
    void nimmGetipptes();
    // After a look-up: the window is drawn as the look-up left it, then
    // what was typed before is taken in.
    void zeigeUndNimm();
    // After the last look-up: the keys typed ahead go to the field, or, when
    // there are none, keys are the clerk's again where the focus is.
    void schliesseAb();
    // Whether the key is one the number field takes: text without a
    // control key, Backspace, Enter.
    static bool isFeldTaste(const QKeyEvent &taste);
    // A click or a turn of the wheel.
    static bool isMausEingabe(int typ);
    // What becomes of a key of the X server that reaches a question of the
    // look-up: typed ahead for the number field, held for a scanner's gap
    // (the question's focus takes no text), the question's at once, the
    // Enter that makes its run a scan, the key of a field whose keys never
    // leave it (isEigenesFeld), which starts no run, or a key that goes
    // back to the window system behind the held keys of a menu given free
    // before it (gibGehalteneFrei), to come again where they lead.
    enum class Urteil { Feld, Halten, Frage, Scan, Bleibt, Nachher };
    // Judges a key press (its offer of a shortcut comes first and decides
    // for both) that reaches the question from the X server, in the order
    // the keys come; the run before it ends by it, or goes on.
    Urteil beurteile(const QKeyEvent &taste);
    // A key of the run at the question: held where the focus takes no text,
    // else the question's at once.
    Urteil laufTaste() const;
    // The key is the Tab that ends a scan (a scanner set to end its codes
    // with Tab): of the run at the question, or of the code typed into the
    // number field or ahead for it.
    bool isScanTab(const QObject *objekt, const QKeyEvent &taste) const;
    // Takes a key of the X server that reaches the question (at that
    // widget); true when the question does not get it (typed ahead, held,
    // or a scan's Enter).
    bool nimmFragenTaste(QObject *objekt, QKeyEvent *taste);
    // The X server times of the presses of the run at the question, after
    // those of the code typed ahead that it goes on from.
    QList<unsigned long> getLaufZeiten() const;
    // Where the scan that the run at the question ends in begins, by the
    // time of its Enter: the number of the run's key press it begins with
    // (the first, where it goes on from the code typed ahead), or -1 when
    // the run is no scan.
    int getScanBeginnDesLaufs(unsigned long enterZeit) const;
    // How many key presses the run holds (before the entry given).
    int getLaufTasten(int bis = -1) const;
    // Where the keys at a scanner's pace that a run ends in begin: over a
    // scanner's gaps, and over a longer gap of a busy moment only to keys
    // that came at its pace themselves.
    static int getTaktBeginn(const QList<unsigned long> &zeiten);
    // The gaps between X server times in turn.
    static QList<qint32> getLuecken(const QList<unsigned long> &zeiten);
    // The middle of the gaps is a scanner's (false for none).
    static bool hatScannerTakt(QList<qint32> luecken);
    // A key went to the number field (typed ahead, or taken by it): its
    // X server time counts for the code it belongs to.
    void merkeFeldTaste(int key, unsigned long zeit);
    // What the widget shows before the key of the run with that number of
    // its presses reaches it, to be undone if the run turns out a scan that
    // begins there (returned) or before (noted once per widget and run).
    struct Stand;
    Stand merkeStand(QWidget *widget, int taste);
    // The run is a scan from its key press of that number on: what the scan
    // changed in the question is undone, and its keys and its Enter (none
    // for enterKey 0) are typed ahead for the number field; the person's
    // keys before it stay the question's.
    void nimmLaufZurueck(int enterKey, unsigned long enterZeit, int beginn);
    // The keys of the run still held go to the question's focus as typed.
    // At an open menu, whose letter acts and closes it (and opens what the
    // clerk chose), they go back to the window system instead, in front of
    // what it sends later, and come from the event loop in their turn,
    // never from inside another key's handling, which the window the entry
    // opens would leave unfinished: the keys after the letter reach that
    // window as keys typed while it opens. naechste: the key being judged,
    // which then goes back behind them, to be judged where it comes (true
    // when it went).
    bool gibGehalteneFrei(const QKeyEvent *naechste = nullptr);
    // The run is over without being a scan: what is held goes to the
    // question, and what the run changed there stays; naechste as at
    // gibGehalteneFrei.
    bool schliesseLauf(const QKeyEvent *naechste = nullptr);
    // The key given back to the window system while its offer of a shortcut
    // was judged: the press Qt sends after that offer is none of the
    // question's (its copy comes later, in its turn).
    void merkeNachher(const QKeyEvent &taste);
    // The run's clock: held keys go once the server's clock has passed the
    // last key by more than a scanner's gap, the run ends once no Enter can
    // make it a scan any more.
    void entscheideLauf();
    // Keeps a key the number field does not take, to act in the field's
    // window in its turn.
    void behalteFuerFenster(const QKeyEvent &taste);
    void behalteFuerFenster(int key, const QString &text, Qt::KeyboardModifiers modifiers);
    // The key reaches a window that has closed (a question answered).
    static bool isGeschlossen(const QObject *objekt);
    // The widget stands in the window of a question (a modal dialog other
    // than the window of a wait for the server, or an open list or menu).
    static bool isInFrage(const QObject *objekt);
    // The window that takes the keys the clerk types now, as a question: an
    // open list or menu, else a modal window other than the window of a
    // wait; null for none.
    static QWidget *getFrage();
    // The window is a list of choices that stands on its own while open (a
    // combo box's list, a menu): its keys choose, as a question's do.
    static bool isAuswahlFenster(const QWidget *fenster);
    // Keeps the key as typed ahead; zeit: the X server's time of its press
    // (0 for a key without one).
    void behalte(int key, const QString &text, unsigned long zeit);
    // The key of that X server time was typed ahead into the number field,
    // or was the clerk's (nothing for a key without that time).
    void merkeTastenZeit(unsigned long zeit, bool vorausgetippt);
    // The window of the number field, or of its list of earlier numbers:
    // keys the server sends there were typed into the field's window.
    bool isFeldFenster(const QWindow *fenster) const;
    // The program's window of that X window; null when it has gone.
    static QWindow *getFenster(quintptr xFenster);
    // The widget stands in a window that a question (a modal dialog)
    // blocks.
    static bool isBlockiert(const QObject *objekt);
    // The widget is the number field or the window of the look-up's wait,
    // or, where a key reaches first (the focus of its window), its
    // completion list or one of the widgets of the area in its window.
    bool gehoertZumFeld(const QObject *objekt) const;

    QPointer<QLineEdit> m_feld;
    QPointer<QWidget> m_bereich;
    QPointer<QAbstractButton> m_knopf;
    // The number in the field at the Enter that pressed the search button;
    // null when no Enter waits for its click.
    QString m_textBeiEnter;
    // The Enter pressed the button: its look-up counts as begun.
    bool m_enterWartet = false;
    QList<Taste> m_tasten;
    // Open look-ups, and whether the keys are being given to the field.
    int m_suchen = 0;
    bool m_gibtWeiter = false;
    // Keys of the field's window are typed ahead: from the start of a
    // look-up until what follows it has been shown and nothing typed before
    // waits any longer.
    bool m_offen = false;
    // Set while what the window system held back is taken in: every key is
    // typed ahead then, whichever window it would reach.
    bool m_nimmt = false;
    // The next text typed ahead begins a new number: what the field still
    // shows of the number before (selected, or left by a look-up that
    // found nothing) gives way to it; an Enter before it asks for nothing.
    bool m_neueNummer = false;
    // The key event the field has just been given, while it passes on.
    const QEvent *m_vomFeld = nullptr;
    // The keys carry the X server's time of their press.
    bool m_xZeiten = false;
    // A question of the look-up is about to show, and the server's time at
    // the moment it showed.
    bool m_frageKommt = false;
    bool m_frageDa = false;
    unsigned long m_frageZeit = 0;
    // The server's time of the last key typed ahead, while the keys that
    // follow it at a scanner's pace are typed ahead too.
    bool m_imStoss = false;
    unsigned long m_stossZeit = 0;
    // What the widgets the run reached showed before it.
    struct Stand
    {
        QPointer<QWidget> widget;
        QString text;
        int cursor = 0;
        // The text marked: where it begins (-1: none) and how long it is.
        int auswahl = -1;
        int auswahlLaenge = 0;
        QPersistentModelIndex aktuell;
        QItemSelection markiert;
        // The window set the field's text since the run's last key to it.
        bool vomFenster = false;
        // The number of the run's key press it was read before.
        int ab = 0;
        QMetaObject::Connection verbindung;
    };
    // The keys (presses and releases) of the run that reached a question,
    // until it is told: held, or gone to the question already.
    struct GehalteneTaste
    {
        QEvent::Type typ = QEvent::None;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode = 0;
        quint32 virtualKey = 0;
        quint32 nativeModifiers = 0;
        QString text;
        unsigned long zeit = 0;
        bool gehalten = false;
        // Of a press that reached the question: what its widget showed
        // before it.
        Stand vorher;
    };
    QList<GehalteneTaste> m_lauf;
    // Where the scan told by the Enter judged last begins in the run.
    int m_scanBeginn = -1;
    // The times of the code typed ahead that the run goes on from.
    QList<unsigned long> m_laufVorher;
    QList<Stand> m_staende;
    // What the field shows now, to be given back.
    static void liesStand(const QLineEdit *zeile, Stand *stand);
    // The text field a key reaches at the widget (a combo box's, a spin
    // box's); null for none.
    static QLineEdit *getZeile(QWidget *widget);
    // What the widget shows now, to be given back; false for a widget whose
    // state a key does not change as text or as a list's row.
    static bool liesWidgetStand(QWidget *widget, Stand *stand);
    // The widget shows again what was read of it.
    static void stelleHer(const Stand &stand);
    // The widgets' states noted for the run are forgotten (and handed back).
    QList<Stand> vergissStaende();
    // The X server times of the keys given to the number field since its
    // last Enter (none once a key without one came, or a Backspace).
    QList<unsigned long> m_codeZeiten;
    QTimer *m_laufUhr = nullptr;
    bool m_entscheidet = false;
    // Set while held keys of the clerk's go to the question.
    bool m_gibtFrei = false;
    // The judgement of the key whose offer of a shortcut came, for its press.
    struct Angebot
    {
        quint32 scanCode = 0;
        Urteil urteil = Urteil::Frage;
        bool gueltig = false;
        // Its press has come.
        bool getan = false;
    };
    Angebot m_angebot;
    // The key event seen last at the question, its kind and the widget it
    // reached: the same event at that widget's parent is that key passed on.
    const QEvent *m_letzteTaste = nullptr;
    QEvent::Type m_letzterTyp = QEvent::None;
    QPointer<QObject> m_letzterEmpfaenger;
    // The key whose offer to a window that a question blocked was kept.
    Angebot m_blockAngebot;
    // The key whose offer an open list had (its time and scan code): a
    // combo box's list closes on the offer of Escape or Enter, and the
    // press that follows reaches the closed list. That key has acted.
    unsigned long m_listenAngebotZeit = 0;
    quint32 m_listenAngebotCode = 0;
    // The keys whose press the question did not get: their release is not
    // its either.
    QSet<quint32> m_geschluckt;
    // Held keys of a menu given back to the window system: they pass to
    // where they come, unjudged, in their order (by kind, X key code and
    // time, each once).
    struct Freigegeben
    {
        bool druck = true;
        quint32 scanCode = 0;
        unsigned long zeit = 0;
    };
    QList<Freigegeben> m_freigegeben;
    // The press of the key given back while its offer was judged (its X key
    // code and time; none: 0).
    quint32 m_nachherCode = 0;
    unsigned long m_nachherZeit = 0;
    std::function<void()> m_nachSucheHalt;
    std::function<bool(const QString &, bool)> m_vorausNehmer;
    // A look-up of the field began since the keeper last had nothing to do:
    // what is typed ahead now was typed during it.
    bool m_nachSuche = false;
    // The windows the keeper stands before outside a look-up, while they
    // stand; each counts among the open look-ups.
    struct OffenesFenster
    {
        const QObject *fenster = nullptr;
        QMetaObject::Connection weg;
    };
    QList<OffenesFenster> m_fenster;
    // The window of a run begun where the keyboard stood on a widget that
    // takes no text while no question stood; null while none goes on.
    QPointer<QWidget> m_laufFenster;
    // A key pressed before the question showed was typed into the number
    // field's window (a question of a look-up), not into another window
    // below it.
    bool m_vorherZumFeld = true;
};
