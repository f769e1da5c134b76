/*
 * Keeps bonus percentages in one SQLite table, each row holding a lieferantid, an einspeiserid and
 * the bonus for that pair. Constructing an object opens the connection and runs checkTabelle, so
 * the reading and writing methods come after the table has been created or completed. Both getters
 * go through leseBoni and differ only in which key column filters and which one keys the result,
 * while setZielBonus swaps a supplier's rows inside a transaction. The file path is process-wide
 * state behind a mutex. A foreign file is examined by isGueltigeDatei on a separate, uniquely
 * named connection that is gone again when it returns.
 */
#include "protocol/client/dbkordobonus.h"

#include "utils/db/dbtransaktion.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"

#include <QAtomicInt>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace {

const QString Tabelle = QStringLiteral("bonus");
const QString LieferantId = QStringLiteral("lieferantid");
const QString EinspeiserId = QStringLiteral("einspeiserid");
const QString ZielBonus = QStringLiteral("zielbonus");

// Guards s_pfad, which getDateiPfad fills on first use and setDateiPfad may replace from another
// thread.
QMutex s_pfadMutex;
QString s_pfad;

} // namespace

DBKordoBonus::DBKordoBonus(const QString &datei)
    : DBKordoBonus(DBPool::SQLiteVerbindung, datei)
{
}

DBKordoBonus::DBKordoBonus(int verbindungsArt, const QString &datei)
    : DBDealerBase(verbindungsArt, datei)
{
    checkTabelle();
}

DBKordoBonus::~DBKordoBonus() = default;

QString DBKordoBonus::getDateiPfad()
{
    QMutexLocker locker(&s_pfadMutex);
    // Empty means "not worked out yet", so setDateiPfad with an empty text makes the next call
    // work the path out again. The lock stays held while an old file is copied, which keeps two
    // threads from copying at once.
    if (s_pfad.isEmpty())
        s_pfad = getDateiPfad(Tz::getAppDataDir(), Tz::getDataDir());
    return s_pfad;
}

QString DBKordoBonus::getDateiPfad(const QDir &datenOrdner, const QDir &alterOrdner)
{
    const QString name = QStringLiteral("multiplexer.db");
    const QString pfad = datenOrdner.absoluteFilePath(name);
    const QString alt = alterOrdner.absoluteFilePath(name);
    // An existing target is left alone; only a missing one is filled from the old folder. If the
    // copy fails, the new path is returned all the same and the old file stays where it was.
    if (!QFile::exists(pfad) && QFile::exists(alt) && !QFile::copy(alt, pfad))
        Tz::logWarning(QStringLiteral("Die Zielboni konnten nicht übernommen werden"), alt);
    return pfad;
}

void DBKordoBonus::setDateiPfad(const QString &pfad)
{
    QMutexLocker locker(&s_pfadMutex);
    s_pfad = pfad;
}

QList<DBSpaltenDefinition> DBKordoBonus::getSpaltenDefinitionen()
{
    // checkTabelle uses this one list both to create the table and to complete an existing one.
    // The columns are not nullable, which is why a column added later needs a default for the rows
    // already there.
    QList<DBSpaltenDefinition> spalten;
    for (const QString &name : {LieferantId, EinspeiserId, ZielBonus}) {
        DBSpaltenDefinition spalte;
        spalte.name = name;
        spalte.typ = DBSpaltenTyp::Integer;
        spalte.laenge = 0;
        spalte.nullable = false;
        spalten << spalte;
    }
    return spalten;
}

bool DBKordoBonus::isGueltigeDatei(const QString &pfad, QMap<int, int> *boniJeLieferant)
{
    // Emptied before the first check, and filled only once the file has passed them all, so a
    // rejected file leaves no counts behind.
    if (boniJeLieferant)
        boniJeLieferant->clear();
    QFile datei(pfad);
    // The header is 15 characters plus a zero byte, which the explicit length 16 includes. An
    // empty or shorter file fails here, whereas SQLite itself would open an empty file as a new
    // database.
    if (!datei.open(QIODevice::ReadOnly) || datei.read(16) != QByteArray("SQLite format 3", 16))
        return false;
    datei.close();

    // The counter gives each check its own connection name. Adding a connection under a name
    // already in use would replace the other one.
    static QAtomicInt zaehler;
    const QString name = QStringLiteral("kordobonuspruefung%1").arg(zaehler.fetchAndAddOrdered(1));
    bool gueltig = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(pfad);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery abfrage(db);
            // An intact database answers with the single row "ok"; a damaged one answers with
            // descriptions of its problems.
            const bool intakt = abfrage.exec(QStringLiteral("PRAGMA integrity_check")) && abfrage.next()
                && abfrage.value(0).toString() == QLatin1String("ok");
            QStringList spalten;
            if (intakt && abfrage.exec(QStringLiteral("PRAGMA table_info(") + Tabelle + QLatin1Char(')'))) {
                // Column 1 of table_info is the column's name. A missing table yields no rows, so
                // the list stays empty and the test below fails.
                while (abfrage.next())
                    spalten << abfrage.value(1).toString();
            }
            // Only the key columns are required, since checkTabelle can add a missing zielbonus
            // later. The SELECT must run as well, and its rows feed the count.
            gueltig = intakt && spalten.contains(LieferantId) && spalten.contains(EinspeiserId)
                && abfrage.exec(QStringLiteral("SELECT ") + LieferantId + QLatin1Char(',') + EinspeiserId
                                + QStringLiteral(" FROM ") + Tabelle);
            // The operator [] starts a new supplier at 0, so rows with the suppliers 5, 5 and 7
            // give {5: 2, 7: 1}.
            while (gueltig && boniJeLieferant && abfrage.next())
                ++(*boniJeLieferant)[abfrage.value(0).toInt()];
            db.close();
        }
    }
    // Must stay outside the block above: the connection and query objects have to be destroyed
    // first, or Qt reports the connection as still in use.
    QSqlDatabase::removeDatabase(name);
    return gueltig;
}

bool DBKordoBonus::checkTabelle()
{
    // The file is small and can be written again from the dialog.
    setSQLiteSchnellModus();

    const QList<DBSpaltenDefinition> definitionen = getSpaltenDefinitionen();
    if (!getTabellen().contains(Tabelle)) {
        exec(generateCreateTableQuery(Tabelle, definitionen, {LieferantId, EinspeiserId}));
        return true;
    }
    const QList<DBTabellenSpalte> vorhanden = getTabellenSpalten(Tabelle);
    for (const DBSpaltenDefinition &definition : definitionen) {
        const DBTabellenSpalte *gefunden = nullptr;
        for (const DBTabellenSpalte &spalte : vorhanden) {
            // The pointer refers into vorhanden, which must therefore stay unchanged while it is
            // used.
            if (spalte.name == definition.name) {
                gefunden = &spalte;
                break;
            }
        }
        if (!gefunden) {
            // Existing rows get 0. (A default text such as "false" would
            // also read as 0 from SQLite, but PostgreSQL refuses it for an
            // integer column.)
            if (!exec(generateAddColumnQuery(Tabelle, definition.name, definition.typ, QStringLiteral("0"),
                                             definition.laenge, definition.nullable)))
                return false;
        } else if (gefunden->typ != definition.typ) {
            // The builder logs that SQLite cannot change a column.
            generateAlterColumnQueries(Tabelle, definition.name, definition.name, definition.typ, definition.vorgabe,
                                       definition.laenge, definition.nullable);
            return false;
        }
    }
    return true;
}

// The column names go into the SQL as they are, so callers pass this file's constants only; the id
// is a number. An empty result can mean no rows or a failed query.
QMap<int, Prozent> DBKordoBonus::leseBoni(const QString &schluesselSpalte, const QString &filterSpalte, int id)
{
    QMap<int, Prozent> boni;
    const QString sql = generateSelectQuery(QStringList{schluesselSpalte, ZielBonus}, Tabelle,
                                            filterSpalte + QStringLiteral(" = ") + QString::number(id));
    if (!exec(sql))
        return boni;
    while (next())
        boni.insert(value(0).toInt(), Prozent::fromCentString(value(1).toString(), true));
    return boni;
}

QMap<int, Prozent> DBKordoBonus::getZielBoniByEinspeiser(int einspeiserId)
{
    return leseBoni(LieferantId, EinspeiserId, einspeiserId);
}

QMap<int, Prozent> DBKordoBonus::getZielBoniByLieferant(int lieferantId)
{
    return leseBoni(EinspeiserId, LieferantId, lieferantId);
}

// Deletes before inserting, so an empty map removes all bonuses of the supplier. The transaction
// ends with its scope, and each failing exit marks the rollback before it returns.
void DBKordoBonus::setZielBonus(int lieferantId, const QMap<int, Prozent> &boni)
{
    DBTransaktion transaktion(getConnection(), QString::fromLatin1(Q_FUNC_INFO));
    if (!exec(generateDeleteQuery(Tabelle, LieferantId + QLatin1Char('=') + QString::number(lieferantId)))) {
        transaktion.setRollback();
        return;
    }
    for (auto it = boni.cbegin(); it != boni.cend(); ++it) {
        DBValuePairs werte(this);
        werte.addWert(EinspeiserId, it.key());
        werte.addWert(LieferantId, lieferantId);
        werte.addWert(ZielBonus, it.value().toCentString());
        if (!exec(generateInsertQueryFromStrings(Tabelle, werte))) {
            transaktion.setRollback();
            return;
        }
    }
}
