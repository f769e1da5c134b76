/*
 * Hands out database connections and counts their users: one server connection per thread, SQLite
 * connections per thread and file, and a single temporary connection. A request raises the user
 * count, a return lowers it, and server connections without users are closed after a short idle
 * time. A Qt connection may only be used in the thread that created it, so one retired by another
 * thread waits in m_zuSchliessen for its owner to close it. m_verbindungenLock guards the lists,
 * counts and settings and is released before a connection is opened or closed; where poolLock is
 * needed too, it is taken first.
 */
#include "utils/db/dbpool.h"

#include "utils/threadcontroller.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadStorage>
#include <QVariant>

#include <cstdlib>

namespace {

using Tz::signatur;

DBPool::DBConnection *roh(const DBPool::Verbindung &verbindung)
{
    return verbindung.isNull() ? nullptr : verbindung.data();
}

// The pool's own creation and destruction.
QMutex poolLock;
DBPool *pool = nullptr;

// Ends the process after a fault that leaves the pool in a state nobody may
// continue from. The log line has been written before.
[[noreturn]] void beenden(int code)
{
    // std::exit destroys no local objects, so a caller that holds a QMutexLocker unlocks it before
    // coming here; otherwise the lock would stay held while static objects are destroyed.
    std::exit(code);
}

// How the server lists the connection: program, version and version tag.
QString anwendungsKennung()
{
    // The text contains spaces, so it needs the single quotes inside the connect options; without
    // them PostgreSQL's client library would end the value at the first space.
    return QLatin1Char('\'') + Tz::getProduktName() + QLatin1Char(' ') + Tz::getProduktVersion().toString(TzVersion::ZahlText)
           + QLatin1Char(' ') + Tz::getProduktVersionKennung() + QLatin1Char('\'');
}

} // namespace

// Lives in each thread that holds connections of the pool. Its destruction at
// the end of the thread closes them there; while the thread runs, the pool
// asks it through queued calls to close connections the pool has retired.
struct DBPool::ThreadEnde : public QObject
{
    explicit ThreadEnde(QThread *t) : thread(t) {}
    ~ThreadEnde() override
    {
        // poolLock stays held during threadEndet, so instance(2) cannot take the pool away in the
        // middle of it. Once the pointer is null there is nothing left to report to.
        QMutexLocker locker(&poolLock);
        if (pool)
            pool->threadEndet(thread);
    }
    QThread *thread;
};

// ---------------------------------------------------------------------------
// DBConnection

DBPool::DBConnection::DBConnection(int verbindungsArt, QThread *besitzer)
    : m_verbindungsArt(verbindungsArt), m_letzteNutzung(QDateTime::currentSecsSinceEpoch()), m_besitzer(besitzer)
{
}

DBPool::DBConnection::~DBConnection()
{
    schliessen();
}

void DBPool::DBConnection::schliessen()
{
    // The name is read first because it is lost with the handle. Qt expects no QSqlDatabase copy
    // to be in use when removeDatabase runs, so the member is emptied before that. A second call
    // finds an empty name and does nothing.
    const QString name = m_datenbank.connectionName();
    if (m_datenbank.isOpen())
        m_datenbank.close();
    m_datenbank = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

// Asks the server once and keeps the answer. A failed query is not remembered, so the next call
// asks again.
QString DBPool::DBConnection::getServerVersion()
{
    if (!m_serverVersion.isEmpty())
        return m_serverVersion;

    const bool sqlite = m_verbindungsArt == SQLiteVerbindung;
    QSqlQuery abfrage(m_datenbank);
    if (!abfrage.exec(sqlite ? QStringLiteral("SELECT sqlite_version()") : QStringLiteral("SELECT version()"))) {
        QString grund = abfrage.lastError().databaseText().trimmed();
        if (grund.isEmpty())
            grund = m_datenbank.lastError().databaseText().trimmed();
        Tz::logError(signatur(Q_FUNC_INFO), QStringLiteral("Die Version des Servers konnte nicht ermittelt werden: ") + grund);
        return QString();
    }
    if (!abfrage.next())
        return QString();

    QString text = abfrage.value(0).toString();
    // PostgreSQL answers with a sentence whose second word is the version: "PostgreSQL 15.4 on
    // x86_64" gives "15.4". SQLite answers with the number alone.
    if (!sqlite) {
        const QStringList teile = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (teile.size() >= 2)
            text = teile.at(1);
    }
    text = text.trimmed();
    // Keeps only the leading digits and dots, so "16beta1" becomes "16"; a text that starts
    // otherwise gives an empty version.
    int ende = 0;
    while (ende < text.size() && (text.at(ende).isDigit() || text.at(ende) == QLatin1Char('.')))
        ++ende;
    m_serverVersion = text.left(ende);
    return m_serverVersion;
}

// Nested transactions are counted, and only the outermost begin reaches the database. The depth
// rises even when that begin fails, so each call needs its own commit or rollback.
bool DBPool::DBConnection::beginTransaction()
{
    bool ergebnis = true;
    if (m_transaktionsTiefe == 0) {
        ergebnis = m_datenbank.transaction();
        // Requests left over from the previous transaction would turn this one's commit into a
        // rollback.
        m_rollbackAnforderungen = 0;
    }
    ++m_transaktionsTiefe;
    return ergebnis;
}

bool DBPool::DBConnection::commitTransaction()
{
    if (m_transaktionsTiefe < 1) {
        // An end without a begin must not push the depth below zero: the next
        // begin would then never reach the database.
        Tz::logInternWarning(signatur(Q_FUNC_INFO), QStringLiteral("Commit ohne offene Transaktion"));
        return false;
    }
    // An inner commit only lowers the depth. Its true does not mean that data was written; that
    // depends on the outermost commit.
    if (m_transaktionsTiefe != 1) {
        --m_transaktionsTiefe;
        return true;
    }
    // Example: begin, begin, rollback, commit. The inner rollback lowers the depth from 2 to 1 and
    // notes one request; the commit finds it, rolls the whole transaction back, which brings the
    // depth to 0, and returns false.
    if (m_rollbackAnforderungen == 0 && m_datenbank.commit()) {
        m_transaktionsTiefe = 0;
        return true;
    }
    rollbackTransaction();
    return false;
}

bool DBPool::DBConnection::rollbackTransaction()
{
    if (m_transaktionsTiefe < 1) {
        Tz::logInternWarning(signatur(Q_FUNC_INFO), QStringLiteral("Rollback ohne offene Transaktion"));
        return false;
    }
    // An inner rollback cannot undo its part alone. It leaves a request that makes the outermost
    // commit fail, and until then further statements still run in the open transaction.
    if (m_transaktionsTiefe != 1) {
        ++m_rollbackAnforderungen;
        --m_transaktionsTiefe;
        return true;
    }
    const bool ergebnis = m_datenbank.rollback();
    if (!ergebnis)
        Tz::logError(QStringLiteral("Datenbank-Rollback ist fehlgeschlagen."));
    --m_transaktionsTiefe;
    return ergebnis;
}

// ---------------------------------------------------------------------------
// DBPool

DBPool *DBPool::instance(int modus)
{
    // Mode 1 only looks: it returns null when there is no pool and creates none.
    if (modus == 1)
        return pool;
    if (modus == 2) {
        QMutexLocker locker(&poolLock);
        // The pointer is cleared under the lock and the pool deleted after it, so watchers and
        // queued calls that arrive meanwhile find null and leave the dying pool alone. Its
        // destructor runs reset, which ends the process when connections are still in use.
        DBPool *alt = pool;
        pool = nullptr;
        locker.unlock();
        delete alt;
        return nullptr;
    }
    if (!pool) {
        QMutexLocker locker(&poolLock);
        if (!pool)
            pool = new DBPool;
    }
    return pool;
}

DBPool::DBPool()
    : m_uhr([] { return QDateTime::currentSecsSinceEpoch(); })
{
    connect(ThreadController::instance(), &ThreadController::threadFinished, this, &DBPool::slotThreadFinished,
            Qt::AutoConnection);
}

DBPool::~DBPool()
{
    reset();
    // Connections that other threads did not close in time go with the pool;
    // their threads are expected to have ended by now.
    QMutexLocker locker(&m_verbindungenLock);
    // The moved handles live until the end of the destructor, past the unlock, so dropping them
    // closes connections without the lock held.
    const QHash<QThread *, QList<Verbindung>> zuSchliessen = std::move(m_zuSchliessen);
    locker.unlock();
}

void DBPool::setUhr(std::function<qint64()> uhr)
{
    QMutexLocker locker(&m_verbindungenLock);
    m_uhr = uhr ? std::move(uhr) : [] { return QDateTime::currentSecsSinceEpoch(); };
}

void DBPool::setVerbindungsDaten(const QString &datenbankName, const QString &benutzerName, const QString &passwort,
                                 const QString &hostName, int port, Driver driver)
{
    QMutexLocker locker(&m_verbindungenLock);
    m_datenbankName = datenbankName;
    m_benutzerName = benutzerName;
    m_passwort = passwort;
    m_hostName = hostName;
    m_port = port;
    m_driver = driver;
}

QString DBPool::getDatenbankName()
{
    QMutexLocker locker(&m_verbindungenLock);
    return m_datenbankName;
}

void DBPool::setMandant(int mandant)
{
    QMutexLocker locker(&m_verbindungenLock);
    m_mandant = mandant;
}

int DBPool::getMandant()
{
    QMutexLocker locker(&m_verbindungenLock);
    return m_mandant;
}

void DBPool::beobachteThread(QThread *thread)
{
    // Only the thread itself can set up its watcher.
    if (thread != QThread::currentThread())
        return;
    // QThreadStorage deletes the watcher when its thread ends, and that triggers threadEndet. The
    // watcher is made in the thread itself, so queued calls to it run there.
    static QThreadStorage<ThreadEnde *> speicher;
    if (!speicher.hasLocalData())
        speicher.setLocalData(new ThreadEnde(thread));
    QMutexLocker locker(&m_verbindungenLock);
    // Entered on each call, because the watcher can outlive a pool and a later pool does not know
    // it yet.
    m_threadEnden.insert(thread, speicher.localData());
}

void DBPool::verschiebeZumSchliessen(QThread *thread, const Verbindung &verbindung)
{
    // Caller holds m_verbindungenLock.
    m_zuSchliessen[thread].append(verbindung);
    if (QObject *ende = m_threadEnden.value(thread)) {
        // Queued, so that the close runs in the owner's thread; a direct call would run in this
        // one with m_verbindungenLock held. It needs an event loop there. A thread without one
        // closes the connection at its next request or return, or when it ends.
        QMetaObject::invokeMethod(
            ende,
            [] {
                QMutexLocker locker(&poolLock);
                if (pool)
                    pool->schliesseAusstehende(QThread::currentThread());
            },
            Qt::QueuedConnection);
    }
}

// Must run in the thread that owns the connections. The list is taken out under the lock and
// closed after it, so other threads need not wait for the closing.
void DBPool::schliesseAusstehende(QThread *thread)
{
    QMutexLocker locker(&m_verbindungenLock);
    if (!m_zuSchliessen.contains(thread))
        return;
    const QList<Verbindung> verbindungen = m_zuSchliessen.take(thread);
    locker.unlock();
    for (const Verbindung &v : verbindungen) {
        if (DBConnection *c = roh(v))
            c->schliessen();
    }
}

void DBPool::threadEndet(QThread *thread)
{
    QList<Verbindung> zuSchliessen;
    QMutexLocker locker(&m_verbindungenLock);
    m_threadEnden.remove(thread);
    zuSchliessen = m_zuSchliessen.take(thread);
    if (m_threadVerbindungen.contains(thread)) {
        const Verbindung v = m_threadVerbindungen.take(thread);
        if (DBConnection *c = roh(v)) {
            // A connection with users leaves the map all the same but is not closed here;
            // gibZurueck closes it when its last user returns it in this thread.
            if (c->m_dealerAnzahl < 1)
                zuSchliessen.append(v);
            else
                Tz::logInternWarning(signatur(Q_FUNC_INFO),
                                     QStringLiteral("Connection soll gelöscht werden, ist aber noch nocht fertig"));
        }
    }
    // Counts down because takeAt(i) shifts only the entries behind i, which have already been
    // checked.
    for (int i = m_sqliteVerbindungen.size() - 1; i >= 0; --i) {
        DBConnection *c = roh(m_sqliteVerbindungen.at(i));
        if (c && c->m_besitzer == thread && c->m_dealerAnzahl < 1)
            zuSchliessen.append(m_sqliteVerbindungen.takeAt(i));
    }
    locker.unlock();
    for (const Verbindung &v : qAsConst(zuSchliessen)) {
        if (DBConnection *c = roh(v))
            c->schliessen();
    }
    printNumConnections();
}

void DBPool::aendereDealerAnzahl(DBConnection *verbindung, int schritt)
{
    // Caller holds m_verbindungenLock.
    verbindung->m_dealerAnzahl += schritt;
    // Idle time starts when the last user leaves: going from 2 to 1 leaves the time alone, going
    // from 1 to 0 sets it.
    if (schritt < 0 && verbindung->m_dealerAnzahl == 0)
        verbindung->m_letzteNutzung = m_uhr();
}

DBPool::Verbindung DBPool::getConnectionFromThread(VorgangsTyp typ, int timeout)
{
    return getConnectionFromThread(QThread::currentThread(), typ, timeout);
}

// Holen finds or makes the thread's connection and adds a user; Zurueckgeben removes one and
// returns null when the thread has no connection. A result that is not null can still be closed if
// connecting failed, so callers have to check that it is open.
DBPool::Verbindung DBPool::getConnectionFromThread(QThread *thread, VorgangsTyp typ, int timeout)
{
    const bool eigenerThread = thread == QThread::currentThread();
    Verbindung verbindung;
    int negativ = 0;
    QString negativName;

    for (;;) {
        if (eigenerThread)
            schliesseAusstehende(thread);

        QMutexLocker locker(&m_verbindungenLock);
        const bool gefunden = m_threadVerbindungen.contains(thread);
        if (gefunden)
            verbindung = m_threadVerbindungen.value(thread);
        locker.unlock();

        // Only the owner may touch the Qt handle, so nothing is tested for another thread. A
        // closed connection gets one attempt to reopen. If that fails, or the last error is a
        // connection error, it is retired, and Holen makes a new one below.
        if (gefunden && eigenerThread && !verbindung.isNull()) {
            QSqlDatabase db = verbindung->m_datenbank;
            bool kaputt = !db.isOpen() && !db.open();
            if (!kaputt && db.lastError().type() == QSqlError::ConnectionError)
                kaputt = true;
            if (kaputt) {
                Tz::logError(signatur(Q_FUNC_INFO),
                             QStringLiteral("Datenbankverbindung mit Verbindungsfehler deaktiviert: ")
                                 + db.lastError().databaseText() + QStringLiteral("  ") + db.lastError().driverText());
                deleteConnection(thread);
                verbindung = Verbindung();
            }
        }

        bool neu = false;
        if (verbindung.isNull() && typ == Holen) {
            verbindung = Verbindung(new DBConnection(ThreadVerbindung, QThread::currentThread()));
            verbindung->m_datenbank = createConnectionInCurrentThread(timeout);
            neu = true;
            if (verbindung->m_datenbank.isOpen()) {
                deleteConnection(thread);
                locker.relock();
                // The user count stays 0 until the lock is taken again below. Connecting can take
                // as long as the time-out, so with the time set at construction the idle cleanup
                // of another thread could take the new connection for a long unused one and retire
                // it.
                verbindung->m_letzteNutzung = m_uhr();
                m_threadVerbindungen.insert(thread, verbindung);
                locker.unlock();
                beobachteThread(thread);
                printNumConnections();
            } else {
                // Without a configured server there is no database and no reason.
                const QSqlDatabase &db = verbindung->m_datenbank;
                // A connection that failed to open is not entered in the map: the caller gets the
                // closed one, and the next request tries again.
                Tz::logError(signatur(Q_FUNC_INFO),
                             QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden: ")
                                 + (db.isValid() ? db.lastError().databaseText().trimmed() : QString()));
            }
        }

        if (verbindung.isNull())
            break;

        locker.relock();
        // The count changes under the lock together with the check that the
        // connection is still the thread's: the idle cleanup of another thread
        // may have retired it since it was looked up.
        if (!neu && gefunden && roh(m_threadVerbindungen.value(thread)) != roh(verbindung)) {
            locker.unlock();
            verbindung = Verbindung();
            continue;
        }
        aendereDealerAnzahl(verbindung.data(), typ == Holen ? 1 : -1);
        if (verbindung->m_dealerAnzahl < 0) {
            negativ = verbindung->m_dealerAnzahl;
            negativName = verbindung->m_datenbank.connectionName();
        }
        // Leaving the loop destroys the locker, so the warning and the idle cleanup, which takes
        // the same lock, run without it. The count and the name were copied for that reason.
        break;
    }

    if (negativ < 0)
        Tz::logWarning(QStringLiteral("Datenbankconnection ") + negativName
                       + QStringLiteral(" hat negativen Dealer-Counter: ") + QString::number(negativ));

    removeIdleConnections(1);
    return verbindung;
}

// Gives back one use of exactly this connection; a null handle is ignored. A server connection
// normally stays open for the thread's next request, an SQLite connection closes with its last
// user, and the temporary one closes at once.
void DBPool::gibZurueck(const Verbindung &verbindung)
{
    DBConnection *c = roh(verbindung);
    if (!c)
        return;

    switch (c->m_verbindungsArt) {
    case ThreadVerbindung: {
        const bool eigenerThread = c->m_besitzer == QThread::currentThread();
        if (eigenerThread)
            schliesseAusstehende(c->m_besitzer);
        QMutexLocker locker(&m_verbindungenLock);
        aendereDealerAnzahl(c, -1);
        const int anzahl = c->m_dealerAnzahl;
        const bool registriert = roh(m_threadVerbindungen.value(c->m_besitzer)) == c;
        const QString name = c->m_datenbank.connectionName();
        locker.unlock();
        if (anzahl < 0)
            Tz::logWarning(QStringLiteral("Datenbankconnection ") + name
                           + QStringLiteral(" hat negativen Dealer-Counter: ") + QString::number(anzahl));
        // A connection that has left the pool meanwhile (its thread was
        // reported finished, or it broke) is closed by its last user.
        if (!registriert && anzahl < 1 && eigenerThread)
            c->schliessen();
        removeIdleConnections(1);
        break;
    }
    case SQLiteVerbindung: {
        QMutexLocker locker(&m_verbindungenLock);
        aendereDealerAnzahl(c, -1);
        // Holds the list's handle until this case ends, so that taking the entry out cannot
        // destroy the connection while the lock is held.
        Verbindung zuSchliessen;
        if (c->m_dealerAnzahl < 1) {
            for (int i = 0; i < m_sqliteVerbindungen.size(); ++i) {
                if (roh(m_sqliteVerbindungen.at(i)) == c) {
                    zuSchliessen = m_sqliteVerbindungen.takeAt(i);
                    break;
                }
            }
        }
        locker.unlock();
        if (c->m_dealerAnzahl < 1)
            c->schliessen();
        break;
    }
    case TempVerbindung: {
        QMutexLocker locker(&m_verbindungenLock);
        // A connection that is no longer the reserved one has been given back before. Stopping
        // here keeps a repeated return from freeing the slot of its successor.
        if (roh(m_tempVerbindung) != c)
            return;
        const Verbindung v = m_tempVerbindung;
        m_tempVerbindung = Verbindung();
        locker.unlock();
        c->schliessen();
        break;
    }
    default:
        break;
    }
}

QSqlDatabase DBPool::createConnectionInCurrentThread(int timeout)
{
    QSqlDatabase datenbank;
    QMutexLocker locker(&m_verbindungenLock);
    // The settings are copied so that the lock is free during the connect, which may last until
    // the time-out.
    const QString datenbankName = m_datenbankName;
    const QString benutzerName = m_benutzerName;
    const QString passwort = m_passwort;
    const QString hostName = m_hostName;
    const int port = m_port;
    const Driver driver = m_driver;
    locker.unlock();

    // Without a host name nothing is tried, and the caller gets an invalid database that carries
    // no driver error.
    if (hostName.isEmpty())
        return datenbank;
    if (timeout < 1)
        timeout = 60;

    if (driver == DriverPostgreSQL) {
        // addDatabase replaces a connection of the same name, so each name carries a new UUID; the
        // last part tells the thread, "main" for the main thread.
        const QString name = QStringList{QStringLiteral("postgresql"), Tz::createUuid(false),
                                         Tz::isMainThread() ? QStringLiteral("main")
                                                            : QThread::currentThread()->objectName()}
                                 .join(QLatin1Char('-'));
        datenbank = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        datenbank.setConnectOptions(QStringLiteral("application_name=") + anwendungsKennung()
                                    + QStringLiteral(";connect_timeout=") + QString::number(timeout));
    }

    if (!datenbank.isValid()) {
        Tz::logError(signatur(Q_FUNC_INFO), QStringLiteral("Das Datenbankmodul konnte nicht geladen werden."),
                     datenbank.lastError().text());
    } else if (!datenbank.isOpen()) {
        datenbank.setDatabaseName(datenbankName);
        datenbank.setUserName(benutzerName);
        datenbank.setPassword(passwort);
        datenbank.setHostName(hostName);
        datenbank.setPort(port);
        if (!datenbank.open())
            Tz::logError(signatur(Q_FUNC_INFO),
                         QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden: ")
                             + datenbank.lastError().text());
    }

    printNumConnections();
    return datenbank;
}

// Takes the connection out of the map, so the thread's next request makes a new one. What follows
// depends on its state: without users it is closed at once in its own thread or handed to its
// owner from another; with users it is only reported and left to the last of them.
void DBPool::deleteConnection(QThread *thread)
{
    Verbindung zuSchliessen;
    QMutexLocker locker(&m_verbindungenLock);
    if (!m_threadVerbindungen.contains(thread))
        return;
    const Verbindung verbindung = m_threadVerbindungen.take(thread);
    if (DBConnection *c = roh(verbindung)) {
        if (c->m_dealerAnzahl < 1) {
            if (c->m_besitzer == QThread::currentThread())
                zuSchliessen = verbindung;
            else
                verschiebeZumSchliessen(c->m_besitzer, verbindung);
        } else {
            Tz::logInternWarning(signatur(Q_FUNC_INFO),
                                 QStringLiteral("Connection soll gelöscht werden, ist aber noch nocht fertig"));
        }
    } else {
        Tz::logInternWarning(signatur(Q_FUNC_INFO), QStringLiteral("Connection soll gelöscht werden, ist aber NULL"));
    }
    locker.unlock();

    if (DBConnection *c = roh(zuSchliessen))
        c->schliessen();
    printNumConnections();
}

void DBPool::slotThreadFinished(QThread *thread)
{
    if (thread)
        deleteConnection(thread);
}

void DBPool::removeIdleConnections(int modus)
{
    QMutexLocker locker(&m_verbindungenLock);
    const qint64 jetzt = m_uhr();
    // Limits how often mode 1 looks: after a cleanup at second 100, calls up to 120 return here
    // and one at 121 goes on. It then retires connections unused for more than 10 seconds, while
    // mode 0 ignores both limits and takes each one without users.
    if (modus != 0 && m_letzteBereinigung + 20 >= jetzt)
        return;
    // The loop works on a copy of the keys without the lock, because deleteConnection takes it
    // itself. Each entry is looked up anew, as it may have gone or changed meanwhile.
    const QList<QThread *> threads = m_threadVerbindungen.keys();
    locker.unlock();

    for (QThread *thread : threads) {
        locker.relock();
        const Verbindung v = m_threadVerbindungen.value(thread);
        DBConnection *c = roh(v);
        bool loeschen = false;
        if (c && c->m_dealerAnzahl < 1)
            loeschen = modus != 1 || (c->m_letzteNutzung > 0 && jetzt - c->m_letzteNutzung > 10);
        locker.unlock();
        if (loeschen)
            deleteConnection(thread);
    }

    locker.relock();
    m_letzteBereinigung = jetzt;
}

int DBPool::getNumConnections()
{
    QMutexLocker locker(&m_verbindungenLock);
    return m_threadVerbindungen.size();
}

// A limit for warnings and for hasTooManyConnections; the pool itself still hands out connections
// above it. Both compare with >, so 25 connections under a limit of 25 are not too many.
int DBPool::getMaxConnections()
{
    if (Tz::isPelmoraDienst() || Tz::isKesvanJobDienst())
        return 50;
    return Tz::isTzOffice() ? 25 : 30;
}

bool DBPool::hasTooManyConnections()
{
    return getNumConnections() > getMaxConnections();
}

void DBPool::printNumConnections()
{
    const int anzahl = getNumConnections();
    if (anzahl > getMaxConnections())
        Tz::logWarning(signatur(Q_FUNC_INFO),
                       QStringLiteral("ACHTUNG: ") + QString::number(anzahl) + QStringLiteral(" DB-Connections"));
}

// SQLite connections are shared within a thread by file name, compared as text. Example: two
// requests for one file return the same connection with count 2; the first return leaves 1, the
// second reaches 0 and closes it.
DBPool::Verbindung DBPool::getConnectionSQLite(VorgangsTyp typ, const QString &dateiName)
{
    QThread *aktuell = QThread::currentThread();

    if (typ == Zurueckgeben) {
        QList<Verbindung> zuSchliessen;
        QMutexLocker locker(&m_verbindungenLock);
        for (int i = m_sqliteVerbindungen.size() - 1; i >= 0; --i) {
            DBConnection *c = roh(m_sqliteVerbindungen.at(i));
            if (!c || c->m_besitzer != aktuell || (!dateiName.isEmpty() && c->m_datei != dateiName))
                continue;
            // A named file gives back one use; "" only closes what nobody uses.
            if (!dateiName.isEmpty())
                aendereDealerAnzahl(c, -1);
            if (c->m_dealerAnzahl < 1)
                zuSchliessen.append(m_sqliteVerbindungen.takeAt(i));
            else if (dateiName.isEmpty())
                Tz::logInternWarning(signatur(Q_FUNC_INFO),
                                     QStringLiteral("SQLite-Datenbank wird noch benutzt: ") + c->m_datei);
            if (!dateiName.isEmpty())
                break;
        }
        locker.unlock();
        for (const Verbindung &v : qAsConst(zuSchliessen))
            v->schliessen();
        return Verbindung();
    }

    QMutexLocker locker(&m_verbindungenLock);
    for (const Verbindung &v : qAsConst(m_sqliteVerbindungen)) {
        DBConnection *c = roh(v);
        if (c && c->m_besitzer == aktuell && c->m_datei == dateiName && c->m_datenbank.isOpen()) {
            aendereDealerAnzahl(c, 1);
            return v;
        }
    }
    // The first SQLite connection is registered as "sqlite"; connections that
    // are open beside it get names of their own.
    const QString name = QSqlDatabase::contains(QStringLiteral("sqlite"))
                             ? QStringLiteral("sqlite-") + Tz::createUuid(false)
                             : QStringLiteral("sqlite");
    Verbindung verbindung(new DBConnection(SQLiteVerbindung, aktuell));
    verbindung->m_datei = dateiName;
    verbindung->m_datenbank = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    locker.unlock();

    QSqlDatabase &db = verbindung->m_datenbank;
    if (!db.isValid()) {
        Tz::logError(signatur(Q_FUNC_INFO), QStringLiteral("Das SQLite-Datenbankmodul konnte nicht geladen werden."));
        // This also takes the name out of Qt's registry, so that it is free for the next attempt.
        // Unlike a server connection, an SQLite connection that fails to open is returned as null.
        verbindung->schliessen();
        return Verbindung();
    }
    db.setDatabaseName(dateiName);
    if (!db.open()) {
        Tz::logError(signatur(Q_FUNC_INFO),
                     QStringLiteral("Die Verbindung zur Datenbank konnte nicht hergestellt werden: ") + db.lastError().text());
        verbindung->schliessen();
        return Verbindung();
    }

    locker.relock();
    verbindung->m_dealerAnzahl = 1;
    m_sqliteVerbindungen.append(verbindung);
    locker.unlock();
    beobachteThread(aktuell);
    return verbindung;
}

DBPool::Verbindung DBPool::getTempConnection(VorgangsTyp typ, const QString &datenbankName)
{
    // Uses the pool's login data with another database name. The lock is released before the call
    // because the overload takes it itself.
    QMutexLocker locker(&m_verbindungenLock);
    const QString benutzerName = m_benutzerName;
    const QString passwort = m_passwort;
    const QString hostName = m_hostName;
    const int port = m_port;
    const Driver driver = m_driver;
    locker.unlock();
    return getTempConnection(typ, datenbankName, benutzerName, passwort, hostName, port, driver);
}

// There is one temporary connection for the whole process, under the fixed name "sql_tmp". It has
// to be given back before the next request; a second request in between ends the process with code
// 9.
DBPool::Verbindung DBPool::getTempConnection(VorgangsTyp typ, const QString &datenbankName, const QString &benutzerName,
                                             const QString &passwort, const QString &hostName, int port, Driver driver)
{
    QMutexLocker locker(&m_verbindungenLock);
    if (typ == Zurueckgeben) {
        const Verbindung alt = m_tempVerbindung;
        m_tempVerbindung = Verbindung();
        locker.unlock();
        if (DBConnection *c = roh(alt))
            c->schliessen();
        return Verbindung();
    }

    if (!m_tempVerbindung.isNull()) {
        Tz::logError(signatur(Q_FUNC_INFO), QStringLiteral("Ein zweiter Dealer hat eine temporäre Connection angefordert."));
        locker.unlock();
        beenden(9);
    }
    // Reserved before it is opened, so that a second request meanwhile sees it.
    Verbindung verbindung(new DBConnection(TempVerbindung, QThread::currentThread()));
    m_tempVerbindung = verbindung;
    if (driver == DriverPostgreSQL)
        verbindung->m_datenbank = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("sql_tmp"));
    locker.unlock();

    QSqlDatabase &db = verbindung->m_datenbank;
    if (!db.isValid()) {
        Tz::logError(signatur(Q_FUNC_INFO),
                     QStringLiteral("Das Datenbankmodul für die temporäre Datenbank konnte nicht geladen werden."));
        locker.relock();
        if (roh(m_tempVerbindung) == verbindung.data())
            m_tempVerbindung = Verbindung();
        locker.unlock();
        verbindung->schliessen();
        return Verbindung();
    }
    if (!db.isOpen()) {
        db.setDatabaseName(datenbankName);
        db.setUserName(benutzerName);
        db.setPassword(passwort);
        db.setHostName(hostName);
        db.setPort(port);
        // A failed connect still returns the closed connection and keeps the slot reserved, so the
        // caller has to give it back like an open one.
        if (!db.open())
            Tz::logError(signatur(Q_FUNC_INFO),
                         QStringLiteral("Die Verbindung zur temporären Datenbank konnte nicht hergestellt werden: ")
                             + db.lastError().text());
    }
    return verbindung;
}

void DBPool::reset()
{
    // Mode 0 disregards idle time and interval, so a connection that is still registered
    // afterwards has a user. The process then ends with code 7 instead of clearing the settings
    // under it.
    removeIdleConnections(0);

    const int anzahl = getNumConnections();
    if (anzahl > 0) {
        Tz::logError(signatur(Q_FUNC_INFO),
                     QStringLiteral("Es sind noch aktive Verbindungen beim Reset vorhanden. Anzahl: ")
                         + QString::number(anzahl));
        beenden(7);
    }

    QMutexLocker locker(&m_verbindungenLock);
    DBConnection *temp = roh(m_tempVerbindung);
    if (temp && temp->m_datenbank.isOpen()) {
        Tz::logError(signatur(Q_FUNC_INFO), QStringLiteral("Es ist noch eine aktive Verbindung (TempDB) beim Reset vorhanden."));
        locker.unlock();
        beenden(7);
    }
    for (const Verbindung &v : qAsConst(m_sqliteVerbindungen)) {
        DBConnection *c = roh(v);
        if (c && c->m_datenbank.isOpen()) {
            Tz::logError(signatur(Q_FUNC_INFO),
                         QStringLiteral("Es ist noch eine aktive Verbindung (SQLiteDB) beim Reset vorhanden."));
            locker.unlock();
            beenden(7);
        }
    }
    // Back to the start values. With an empty host name, requests for a server connection make no
    // attempt to connect until setVerbindungsDaten supplies new data.
    m_datenbankName.clear();
    m_benutzerName.clear();
    m_passwort.clear();
    m_hostName.clear();
    m_port = 5432;
    m_driver = DriverPostgreSQL;
    m_mandant = 0;
}
