#pragma once

#include "utils/tzsmartpointer.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class QThread;

// The one place where the database layer opens, shares and closes database
// connections. Every table accessor (DBDealerBase) takes its connection here
// when it is built and gives it back when it is destroyed. Three kinds exist:
// one PostgreSQL connection per thread, shared by that thread's accessors;
// SQLite connections per file, shared by the accessors of one thread on that
// file; and one temporary PostgreSQL connection to a second database.
//
// A Qt SQL connection may only be used and closed in the thread that opened
// it. The pool therefore never closes a connection from another thread: an
// idle connection of another thread is handed to that thread, which closes it
// from its event loop, at its next request, or when it ends.
class DBPool : public QObject
{
    Q_OBJECT

public:
    enum Driver { DriverUnbekannt = 0, DriverPostgreSQL = 1, DriverSQLite = 2 };
    enum VorgangsTyp { Holen = 1, Zurueckgeben = 2 };
    enum VerbindungsArt { ThreadVerbindung = 0, SQLiteVerbindung = 1, TempVerbindung = 2 };

    // One pooled connection, always held through TzSmartPointer. The last
    // handle that goes closes the database and removes it from Qt's registry.
    class DBConnection
    {
    public:
        DBConnection(int verbindungsArt, QThread *besitzer);
        ~DBConnection();

        QSqlDatabase getDatenbank() const { return m_datenbank; }
        int getVerbindungsArt() const { return m_verbindungsArt; }
        int getDealerAnzahl() const { return m_dealerAnzahl; }
        int getTransaktionsTiefe() const { return m_transaktionsTiefe; }
        int getRollbackAnforderungen() const { return m_rollbackAnforderungen; }
        qint64 getLetzteNutzung() const { return m_letzteNutzung; }
        QThread *getBesitzer() const { return m_besitzer; }
        QString getDatei() const { return m_datei; }

        // Version of the server (PostgreSQL) or of the SQLite library, as
        // digits and dots; asked once and cached. Empty when it can't be read.
        QString getServerVersion();
        // Replaces the cached version, for a server whose version is known
        // without asking it.
        void setServerVersion(const QString &version) { m_serverVersion = version; }

        // Nested transactions: only the outermost begin and end reach the
        // database; a rollback at any inner level turns the outermost commit
        // into a rollback.
        bool beginTransaction();
        bool commitTransaction();
        bool rollbackTransaction();

    private:
        friend class DBPool;
        Q_DISABLE_COPY(DBConnection)

        void schliessen();

        QSqlDatabase m_datenbank;
        int m_verbindungsArt;
        int m_dealerAnzahl = 0;
        int m_transaktionsTiefe = 0;
        int m_rollbackAnforderungen = 0;
        qint64 m_letzteNutzung = 0;
        QString m_serverVersion;
        QThread *m_besitzer;
        QString m_datei;
    };
    using Verbindung = TzSmartPointer<DBConnection>;

    // Mode 0: the pool, created on first use; 1: the current pool, possibly
    // null; 2: destroys the pool and returns null.
    static DBPool *instance(int modus = 0);

    // Acquires (Holen) or releases (Zurueckgeben) the PostgreSQL connection of
    // a thread. timeout is the connect time-out in seconds of a new connection.
    Verbindung getConnectionFromThread(QThread *thread, VorgangsTyp typ, int timeout);
    Verbindung getConnectionFromThread(VorgangsTyp typ, int timeout);
    // Opens the SQLite file for the calling thread, shared with the thread's
    // other users of that file and counted. Zurueckgeben with the file name
    // gives one use back and closes the file after its last user; with "" it
    // closes every SQLite connection of the thread that nobody uses (code that
    // replaces a database file calls it first).
    Verbindung getConnectionSQLite(VorgangsTyp typ, const QString &dateiName);
    // The temporary connection to a second database, for one user at a time.
    Verbindung getTempConnection(VorgangsTyp typ, const QString &datenbankName, const QString &benutzerName,
                                 const QString &passwort, const QString &hostName, int port, Driver driver);
    Verbindung getTempConnection(VorgangsTyp typ, const QString &datenbankName);
    // Gives back exactly the connection an accessor took, whatever became of
    // the pool's entries in the meantime.
    void gibZurueck(const Verbindung &verbindung);

    QSqlDatabase createConnectionInCurrentThread(int timeout);
    void deleteConnection(QThread *thread);
    void removeIdleConnections(int modus);

    int getNumConnections();
    bool hasTooManyConnections();
    void printNumConnections();
    // Largest number of thread connections that passes without a warning.
    static int getMaxConnections();

    // Checks that nothing is open any more and restores the default parameters.
    void reset();

    // Where thread and temporary connections go. Without a host name no
    // PostgreSQL connection is opened.
    void setVerbindungsDaten(const QString &datenbankName, const QString &benutzerName, const QString &passwort,
                             const QString &hostName, int port = 5432, Driver driver = DriverPostgreSQL);
    QString getDatenbankName();

    // The tenant number of the installation, 0 when none is configured.
    void setMandant(int mandant);
    int getMandant();

    // Source of the current time in seconds since the epoch; replaced by tests
    // to age idle connections without waiting.
    void setUhr(std::function<qint64()> uhr);

public slots:
    void slotThreadFinished(QThread *thread);

private:
    DBPool();
    ~DBPool() override;
    Q_DISABLE_COPY(DBPool)

    struct ThreadEnde;
    friend struct ThreadEnde;

    void beobachteThread(QThread *thread);
    void threadEndet(QThread *thread);
    void schliesseAusstehende(QThread *thread);
    void verschiebeZumSchliessen(QThread *thread, const Verbindung &verbindung);
    void aendereDealerAnzahl(DBConnection *verbindung, int schritt);

    // Connection parameters of thread and temporary connections.
    QString m_datenbankName;
    QString m_benutzerName;
    QString m_passwort;
    QString m_hostName;
    int m_port = 5432;
    Driver m_driver = DriverPostgreSQL;
    int m_mandant = 0;

    // Guards every member below, the parameters above and the dealer counts.
    QMutex m_verbindungenLock;
    QHash<QThread *, Verbindung> m_threadVerbindungen;
    Verbindung m_tempVerbindung;
    QList<Verbindung> m_sqliteVerbindungen;
    // Connections taken out of service that their own thread still has to close.
    QHash<QThread *, QList<Verbindung>> m_zuSchliessen;
    // The object in each thread through which that thread is asked to close.
    QHash<QThread *, QObject *> m_threadEnden;
    qint64 m_letzteBereinigung = 0;
    std::function<qint64()> m_uhr;
};
