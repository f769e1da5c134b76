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
// for and the limit after which its own time-out strikes, and waits for a
// condition that an event makes true (the reply's finished signal, the
// caller's time-out timer):
//
//     TzWarten warten(tr("Pelmora-Server %1").arg(server), zeitLimitMs);
//     warten.setHinweis(tr("Ob der Auftrag angelegt wurde, bleibt dann unbekannt."));
//     if (!warten.warte([&] { return fertig; })) {
//         // The user stopped waiting: abort the request. Whether the server
//         // carried it out is unknown, which the caller says as such.
//     }
//
// The time-out stays the caller's: the wait ends when the condition holds or
// when the user stops it, never by itself. While it runs no click or key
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
// A session restart, which deletes windows, waits while getAktiveAnzahl is
// above 0.
class TzWarten
{
    Q_DECLARE_TR_FUNCTIONS(TzWarten)

public:
    // gegenstelle: whom the program waits for, as the user knows it
    // ("Pelmora-Server 192.168.1.5"); grenze: the caller's time-out in
    // milliseconds, only shown (0 or less: none).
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

    // What stopping the wait means for this request; shown in the window.
    void setHinweis(const QString &hinweis) { m_hinweis = hinweis; }

    // Waits until fertig() holds (true) or the user stops waiting (false).
    // With a check interval above 0 a timer wakes the wait that often, for
    // conditions no event announces (a stop request to the thread, a time
    // limit of the caller's own).
    bool warte(const std::function<bool()> &fertig, int pruefIntervall = 0);

    // Stops the running wait (the window's button): warte returns false.
    void abbrechen();
    bool isAbgebrochen() const { return m_abgebrochen; }

    QString getGegenstelle() const { return m_gegenstelle; }
    int getGrenze() const { return m_grenze; }
    QString getHinweis() const { return m_hinweis; }
    // Milliseconds since warte began (monotonic clock).
    qint64 getVergangen() const;

    // "Warten auf Antwort von <gegenstelle>" and "Seit 12 s, Zeitüberschreitung
    // nach 120 s".
    QString getText() const;
    QString getZeitText() const;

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

    QString m_gegenstelle;
    int m_grenze = 0;
    QString m_hinweis;
    bool m_abgebrochen = false;
    bool m_laeuft = false;
    qint64 m_beginn = 0;
    QPointer<QWidget> m_fenster;
};
