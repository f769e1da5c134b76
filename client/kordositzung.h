#pragma once

#include "client/kordowarenkorbablage.h"
#include "protocol/client/pelmoraclientconnector.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// The session of the main window: logs in with the current connection
// profile (asking for another one where the server or the user wants it),
// tells the window when the old session's widgets are to go and when the new
// configuration is there, and restarts after a connection error or changed
// settings. The window shows; what is decided about the log-in is here.
//
// It also keeps a session restart from pulling widgets away under a running
// loop. A restart (after a connection error, a new customer, changed behaviour
// settings, a new language or catalogue setting) deletes the basket tabs,
// the web tabs and the catalogue window. Should a dialog, menu or message box
// of one of them still run its own event loop, its widget would be destroyed
// under it. So a restart runs only when the program is back in its main loop
// with no modal window or popup open and no session start running; until
// then it waits, and further requests merge into the waiting one.
class KordoSitzung : public QObject
{
    Q_OBJECT

public:
    // Results of connectToServer.
    enum Verbindung {
        VerbindungFehlgeschlagen = 0, // failed without a message of the server
        VerbindungsFehler = 1,        // network, time-out or clock
        ServerMeldung = 2,            // failed with a message of the server, shown
        KonfigurationErhalten = 3,    // configuration received and stored
        UpdateGestartet = 4,          // the connector started the client's self-update
        Verlassen = 5                 // the user stopped waiting for the server
    };

    // Logs in with the current connection profile and stores the server's
    // configuration. The connector's state messages go to the melder's slot
    // slotStateChanged(PelmoraClientConnector::State, QString) when one is
    // given.
    static int connectToServer(QObject *melder, bool versionsPruefung);

    using Neustart = std::function<void()>;
    // Sofort: may run inside the caller when nothing stands in the way (a
    // menu slot of the window). Spaeter: the caller may be a widget the
    // restart takes away, so it runs from the event loop at the earliest.
    enum Zeitpunkt { Sofort, Spaeter };

    // Shows the connection profiles dialog; true when the user accepted it.
    using ProfilDialog = std::function<bool(QWidget *parent)>;
    // Ends the event loop with an exit code.
    using Beenden = std::function<void(int code)>;
    // What a test replaces of the session; left empty, the program's own.
    struct Vorgaben
    {
        ProfilDialog profilDialog; // the connection profiles dialog
        Beenden beenden;           // QCoreApplication::exit
        int anmeldungVerzoegerung = 200; // ms before the first log-in; negative: none by itself
        int neustartPruefung = 50;       // ms between the looks of a waiting restart at what is in its way
    };

    // Only the restart rule, for pieces that need no log-in.
    explicit KordoSitzung(QObject *parent = nullptr);
    // The session of a window: its dialogs open over fenster, which is hidden
    // when the program ends from the log-in.
    KordoSitzung(QWidget *fenster, const Vorgaben &vorgaben, QObject *parent);

    // The window's answer to "may the open baskets go?" (it asks about the
    // open baskets and returns). Without one they always may.
    void setNeustartFreigabe(std::function<bool()> freigabe) { m_freigabe = std::move(freigabe); }
    // The one gate every road that takes the open baskets away goes through:
    // closing the window, a restart after changed profiles or behaviour, a
    // new process for a new language. A dialog whose edits end in a restart
    // asks it before it stores them, so that "Abbrechen" there changes
    // nothing.
    bool freigabe();
    // Before the question after a connection error the open baskets are
    // stored for the next log-in; should the user work on, the store is
    // put back as it was, or they would come twice.
    using WarenkoerbeSpeichern = std::function<KordoWarenkorbAblage::Ruecknahme()>;
    using WarenkoerbeZuruecknehmen = std::function<void(const KordoWarenkorbAblage::Ruecknahme &)>;
    void setWarenkorbAblage(WarenkoerbeSpeichern speichern, WarenkoerbeZuruecknehmen zuruecknehmen);

    // The first log-in, from the main loop.
    void anmelden();
    // A session start. wiederholung: not the first start, the profiles
    // dialog is not offered on its own; profilDialog: it is shown first;
    // versionsPruefung: the server may offer a newer client.
    void starte(bool wiederholung, bool profilDialog, bool versionsPruefung);
    // "Verbindungen": the profiles dialog, and when it was accepted a new
    // session as soon as nothing stands in its way. The dialog stores the
    // edited profiles only after the window agreed to the restart (the
    // question about its open baskets); without any profile left the session
    // ends.
    void bearbeiteVerbindungen();
    // Changed settings take effect in a new session, which starts as soon as
    // nothing stands in its way and the window agrees (freigegeben: the
    // settings dialog asked the gate already, before it stored).
    void neustartNachEinstellungen(const QString &anlass, bool versionsPruefung, bool freigegeben = false);
    // Ends the program (or what a test put in its place).
    void beende(int code);

    // The user reads which server could not be reached, or took the
    // request and did not answer in time (ohneAntwort), and what to do.
    static QString getVerbindungsText(const QString &meldung, bool ohneAntwort = false);
    // The question after a log-in whose wait the user left.
    static QString getVerlassenText();

    // The loop level of the main loop: the level at which the first log-in
    // runs (1 under QApplication::exec, 0 in a test that calls it directly).
    void setHauptebene(int ebene) { m_hauptebene = ebene; }
    int getHauptebene() const { return m_hauptebene; }

    // Runs the restart when nothing stands in its way, else as soon as that
    // is so. A request while another one waits is dropped: the waiting
    // restart does the same work. True when it ran at once.
    bool fordereNeustart(const QString &anlass, Neustart neustart, Zeitpunkt zeitpunkt = Sofort);
    bool isNeustartWartend() const { return static_cast<bool>(m_neustart); }
    // Nothing stands in the way of a restart now.
    bool kannNeustarten() const;

    // Marks a session start as running for its lifetime; errors reported
    // meanwhile belong to that start, not to a new restart.
    class StartLaeuft
    {
    public:
        explicit StartLaeuft(KordoSitzung *sitzung) : m_sitzung(sitzung) { ++m_sitzung->m_startTiefe; }
        ~StartLaeuft() { --m_sitzung->m_startTiefe; }
        StartLaeuft(const StartLaeuft &) = delete;
        StartLaeuft &operator=(const StartLaeuft &) = delete;

    private:
        KordoSitzung *m_sitzung;
    };
    bool isStartAktiv() const { return m_startTiefe > 0; }

public slots:
    // State messages of every connector of the session: progress and
    // server errors go to the status bar, a connection error or time-out
    // restarts the session once nothing stands in the way.
    void slotStateChanged(PelmoraClientConnector::State state, const QString &meldung);

signals:
    // A start begins: the old session's tabs and pages are to go.
    void sitzungEndet();
    // The log-in stopped at a message box or dialog (a connection error or
    // a message of the server): the window shows what it says.
    void anmeldungUnterbrochen(int ergebnis);
    // Logged in; the server's configuration is stored in the client
    // settings. The window builds itself for it.
    void angemeldet();
    // A text for the status bar.
    void statusMeldung(const QString &text);

private:
    void pruefeWartenden();
    bool zeigeProfile(QWidget *parent);
    // The profiles dialog was cancelled while there is no profile: says
    // that none is set up and what one needs; true when the user wants to
    // set one up now, false to end the program.
    bool frageOhneProfil();
    // The session of a deleted last profile ends: the window empties its
    // tabs and says how to log in again.
    void beendeOhneProfil();
    // After a connection error: the user chooses between a new log-in and
    // working on with the open baskets.
    void neustartNachVerbindungsfehler(const QString &meldung, bool ohneAntwort);

    QTimer m_warten;
    Neustart m_neustart;
    // The code that asked for the waiting restart has returned to the event
    // loop it was called from (as Qt delivers a deferred delete): a look
    // from an event loop run inside it (processEvents) never starts it.
    bool m_aufruferZurueck = false;
    QString m_anlass;
    int m_startTiefe = 0;
    int m_hauptebene = 0;
    QPointer<QWidget> m_fenster;
    Vorgaben m_vorgaben;
    std::function<bool()> m_freigabe;
    // While "Verbindungen" runs: asked by the profiles dialog before it stores.
    std::function<bool()> m_profilFreigabe;
    WarenkoerbeSpeichern m_warenkoerbeSpeichern;
    WarenkoerbeZuruecknehmen m_warenkoerbeZuruecknehmen;
    // The last connection error a connector reported, for the start that
    // runs into it.
    QString m_letzterVerbindungsfehler;
    // That error was a time-out: the server took the request and gave no
    // answer in time, which is no server out of reach.
    bool m_letzterOhneAntwort = false;
};
