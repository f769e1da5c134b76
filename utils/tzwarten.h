#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// A wait for a server that the user sees and may leave.
//
// How callers use it: code that has sent something to a server and must wait
// for the answer on its thread makes one on the stack, naming whom it waits
// for and its time limit, and waits for a condition that an event makes true
// (the reply's finished signal):
//
//     TzWarten warten(tr("Pelmora-Server %1").arg(server), zeitLimitMs);
//     warten.setHinweis(tr("Ob der Auftrag angelegt wurde, bleibt dann unbekannt."));
//     switch (warten.warte([&] { return fertig; })) {
//     case TzWarten::Ergebnis::Fertig: ...             // the answer is there
//     case TzWarten::Ergebnis::Verlassen: ...          // the user stopped waiting
//     case TzWarten::Ergebnis::Zeitueberschreitung: ... // the limit passed first
//     }
//
// Every wait ends one of these three ways, and every caller reads the same
// result: none keeps a clock of its own beside the wait, and what the user
// reads about a wait that did not end with its answer comes from here
// (getErgebnisText). The limit is kept on the monotonic clock (TzClock), so
// that a test moves it on instead of sleeping. While it runs no click or key
// reaches the program's windows, so nothing can start a second action on
// them. On the GUI thread, after a moment (getAnzeigeVerzoegerung), a small
// window shows whom the program waits for, since when and up to which limit,
// with the button "Nicht mehr warten" (Escape does the same); it is then the
// only window that takes input. The window is deleted when the wait ends,
// after the last event of its own has been handled. On other threads the
// wait only waits, and a stop request to the thread
// (QThread::requestInterruption) stops it as the user's button would.
//
// The main window's status line (setStatusAnzeige) reads whom the program
// waits for while a wait runs; when it ends, the caller tells the outcome
// there through zeigeStatus, or the line goes back to what it said before.
// An outcome of a wait that did not end with its answer stays only until
// the same peer answers again: then the line says that the exchange with
// it ended.
// A session restart, which deletes windows, waits while getAktiveAnzahl is
// above 0.
class TzWarten
{
    Q_DECLARE_TR_FUNCTIONS(TzWarten)

public:
    // How a wait ended.
    enum class Ergebnis {
        Fertig,             // the condition holds: the answer is there
        Verlassen,          // the user stopped waiting (on a worker: a stop request to its thread)
        Zeitueberschreitung // the limit passed before the answer came
    };

    // gegenstelle: whom the program waits for, as the user knows it
    // ("Pelmora-Server 192.168.1.5"); grenze: the time limit in
    // milliseconds, after which the wait ends by itself (0 or less: none).
    TzWarten(const QString &gegenstelle, int grenzeMillisekunden);
    ~TzWarten();
    TzWarten(const TzWarten &) = delete;
    TzWarten &operator=(const TzWarten &) = delete;

    // While one lives, the waits begun on its thread name whom they serve
    // before the peer they name themselves: "Katalogsystem „Teilewelt“
    // (teilewelt.example)". A wait deep inside a library call then names
    // what the user set up, not only a host. They nest; the innermost names.
    class Benennung
    {
    public:
        explicit Benennung(const QString &name);
        ~Benennung();
        Benennung(const Benennung &) = delete;
        Benennung &operator=(const Benennung &) = delete;

    private:
        QString m_vorher;
    };

    // While one lives, the waits begun on its thread say in their window
    // what they wait for: "Artikel „OC 90“ wird gesucht", "Rechnung 4711 wird
    // gedruckt". They nest, and the outermost names: the step the user took
    // knows what it is for, a request below it only what it asks for (the
    // document read for a print). The busy indicator's text of a step is one
    // too. Events handled while a wait runs (a timer's request) start
    // without them: they belong to no step of the waiting one.
    class Anliegen
    {
    public:
        explicit Anliegen(const QString &text);
        ~Anliegen();
        Anliegen(const Anliegen &) = delete;
        Anliegen &operator=(const Anliegen &) = delete;
        // The step says anew how far it has come.
        void setText(const QString &text);

    private:
        quint64 m_id = 0;
    };
    // What the waits begun now on this thread wait for (empty: nothing named).
    static QString getAktuellesAnliegen();

    // What stopping the wait means for this request; shown in the window.
    void setHinweis(const QString &hinweis) { m_hinweis = hinweis; }
    // What the wait waits for (Anliegen), as it was when the wait was made.
    QString getAnliegen() const { return m_anliegen; }

    // Waits until fertig() holds, the user stops waiting or the limit has
    // passed. A condition that holds at the moment the user leaves or the
    // limit passes counts: the answer is there. With a check interval above
    // 0 a timer wakes the wait that often, for conditions no event announces
    // (a stop request to the thread, work another thread does).
    Ergebnis warte(const std::function<bool()> &fertig, int pruefIntervall = 0);
    // How the last warte ended (Fertig before the first).
    Ergebnis getErgebnis() const { return m_ergebnis; }

    // Stops the running wait (the window's button): warte ends as Verlassen.
    void abbrechen();
    bool isAbgebrochen() const { return m_abgebrochen; }

    // What the user reads about a wait that did not end with its answer:
    // "Nicht mehr auf die Antwort von <gegenstelle> gewartet." or "Keine
    // Antwort von <gegenstelle> innerhalb von 30 s."; empty for Fertig.
    QString getErgebnisText() const { return getErgebnisText(m_ergebnis, m_gegenstelle, m_grenze); }
    // The same words for a wait that is over (an empty gegenstelle names none).
    static QString getErgebnisText(Ergebnis ergebnis, const QString &gegenstelle, int grenzeMillisekunden);

    QString getGegenstelle() const { return m_gegenstelle; }
    int getGrenze() const { return m_grenze; }
    QString getHinweis() const { return m_hinweis; }
    // Milliseconds since warte began (monotonic clock).
    qint64 getVergangen() const;

    // "Warten auf Antwort von <gegenstelle>" and "Seit 12 s, Zeitüberschreitung
    // nach 120 s".
    QString getText() const;
    QString getZeitText() const;
    // The same words for a wait that a window keeps itself (several
    // sources asked side by side), milliseconds since it began.
    static QString getZeitText(qint64 vergangenMillisekunden, int grenzeMillisekunden);

    // Whom the running wait still waits for, when that changes while it
    // runs (several sources asked at once, some of which have answered):
    // its window and the status line say so at once.
    void setGegenstelle(const QString &gegenstelle);

    // Waits running on the GUI thread now, and the one begun last of them
    // (null when none runs).
    static int getAktiveAnzahl();
    static TzWarten *getInnerste();

    // The window of a wait: the widget library installs a function that makes
    // and shows it for a running wait; the wait deletes it when it ends.
    using Anzeige = std::function<QWidget *(TzWarten &warten)>;
    static Anzeige setAnzeige(Anzeige anzeige);
    // How long a wait runs before its window shows (1000 ms); returns the
    // value it replaces. Tests set 0.
    static int setAnzeigeVerzoegerung(int millisekunden);
    static int getAnzeigeVerzoegerung();

    // The status line of the main window: called with the text of a wait
    // when it begins, with an empty text when it ends (the line goes back to
    // what it said before unless something else was written meanwhile), and
    // with the outcome a caller reports through zeigeStatus.
    using StatusAnzeige = std::function<void(const QString &text)>;
    static StatusAnzeige setStatusAnzeige(StatusAnzeige anzeige);
    // Tells the outcome of an exchange in the status line; nothing on other
    // threads than the GUI thread or without an installed status line.
    static void zeigeStatus(const QString &text);

private:
    void zeigeFenster();
    // The peer as the wait names it: after whom it serves (Benennung).
    QString benenne(const QString &gegenstelle) const;
    bool isAbgelaufen() const;

    QString m_fuer;
    QString m_anliegen;
    QString m_gegenstelle;
    int m_grenze = 0;
    QString m_hinweis;
    bool m_abgebrochen = false;
    Ergebnis m_ergebnis = Ergebnis::Fertig;
    bool m_laeuft = false;
    qint64 m_beginn = 0;
    QPointer<QWidget> m_fenster;
};
