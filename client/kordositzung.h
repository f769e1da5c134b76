#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Keeps a session restart from pulling widgets away under a running loop.
// A restart (after a connection error, a new customer, changed behaviour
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
        UpdateGestartet = 4           // the connector started the client's self-update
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

    explicit KordoSitzung(QObject *parent = nullptr);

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

private:
    void pruefeWartenden();

    QTimer m_warten;
    Neustart m_neustart;
    QString m_anlass;
    int m_startTiefe = 0;
    int m_hauptebene = 0;
};
