#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;
class QWindow;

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
// Which keys were typed ahead is told by their order, never by a clock:
// from the start of a look-up every key of the field's window is typed
// ahead, until the window shows what follows the look-up (the new line's
// quantity cell, or the field again) and the window system has handed on
// all that was typed before that showed; what comes after is the clerk's
// answer to what he sees. A question of the look-up is such a moment too
// (merkeFrage): what was typed before it shows is taken in here first, so
// it takes only the keys typed once it is there, and the numbers typed
// before wait for its answer. Where keys carry the X server's time of their
// press (on X11), that time tells which keys of the question's window were
// pressed before it showed: those, and the keys that follow them at a
// scanner's pace, wait with the numbers typed before (a scanner's Enter
// never answers the question); a key pressed apart is the clerk's answer,
// save that text waits when the question's focus takes none (a list, a
// button) and is no letter of a message box's button. The window of the look-up's wait for the server takes none of
// the field's keys; what was typed before it shows is taken in as it comes
// up, since the window it blocks would drop it, and what reaches it as it
// goes, which no window would get. Clicks made while the window was busy
// are dropped at those moments, as a blocked window drops them.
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

    // Keys typed ahead wait to be given to the number field.
    bool hatEingabe() const { return !m_tasten.isEmpty(); }
    // Keys of the field's window are typed ahead now.
    bool isOffen() const { return m_offen; }

    // For tests: runs when a look-up has ended, before the window shows what
    // follows it and takes in what was typed meanwhile; a test types there
    // what a loaded machine hands on only then.
    void setNachSucheHalt(std::function<void()> halt) { m_nachSucheHalt = std::move(halt); }

    // On X11: the keys the server sends to the field's window while a
    // question or the window of a wait blocks it, which Qt would drop (the
    // question has not got the keyboard yet): typed ahead.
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
    struct Taste
    {
        int key = 0;
        QString text;
    };
    // Gives the keys typed ahead to the number field in order: text is
    // typed, Backspace deletes, Enter starts the look-up of what the field
    // holds (through the signal suche). Nothing while a look-up runs; it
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
    // On X11, while a question of the look-up is up: whether the key that
    // reaches it from the X server was typed ahead (pressed before it
    // showed, or at a scanner's pace after such a key), and so waits for the
    // number field. A key made by the program or a test tool, which carries
    // no server time, is the question's.
    bool isVorFrage(const QObject *objekt, const QKeyEvent &taste) const;
    // The widget stands in the window of a question (a modal dialog other
    // than the window of a wait for the server).
    static bool isInFrage(const QObject *objekt);
    // Keeps the key as typed ahead; zeit: the X server's time of its press
    // (0 for a key without one).
    void behalte(int key, const QString &text, unsigned long zeit);
    // The key of that X server time was typed ahead into the number field,
    // or was the clerk's (nothing for a key without that time).
    void merkeTastenZeit(unsigned long zeit, bool vorausgetippt);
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
    std::function<void()> m_nachSucheHalt;
};
