/*
 * Keeps answers in a database table under a text key, each with a start and an end of validity.
 * Both constructors go through oeffnen, which checks the table once per process for each
 * connection kind and file and remembers that in a set shared by all objects under a mutex. After
 * that setResponse stores an answer as Base64 text, getResponse reads it while it is valid, and
 * clear removes entries.
 */
#include "tecdoc/dbtecdoccache.h"

#include "utils/db/dbschema.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {

// Numbers of the columns in DBSchema; spalte turns them into the names used in queries.
const int SpalteSchluessel = 2133;
const int SpalteVon = 2134;
const int SpalteBis = 2135;
const int SpalteAntwort = 2136;

QString spalte(int id)
{
    return DBSchema::getSpaltenName(id, false);
}

// Files (by connection kind and path) whose table was checked in this process.
QMutex &einrichtungsMutex()
{
    static QMutex mutex;
    return mutex;
}

QSet<QString> &eingerichtet()
{
    // Shared by all threads, so it may be used only while einrichtungsMutex is held. As a static
    // inside a function it is created at the first call.
    static QSet<QString> dateien;
    return dateien;
}

} // namespace

DBTecDocCache::DBTecDocCache(const QString &datei) : DBDealerBase(DBPool::SQLiteVerbindung, datei, 60)
{
    oeffnen(datei);
}

DBTecDocCache::DBTecDocCache(int verbindungsArt, const QString &datei) : DBDealerBase(verbindungsArt, datei, 60)
{
    oeffnen(datei);
}

DBTecDocCache::~DBTecDocCache() = default;

QString DBTecDocCache::getTabellenName()
{
    return DBSchema::getTabellenName(TabellenId);
}

void DBTecDocCache::oeffnen(const QString &datei)
{
    // Without a connection nothing is noted, so a later object for the same file tries again.
    if (!isOpen())
        return;
    // Stored answers can always be asked again.
    setSQLiteSchnellModus();
    // Relative and absolute spellings of a path give the same key. An empty name leaves just the
    // kind and the colon, because an absolute path made from it would be misleading.
    const QString schluessel = QString::number(getVerbindungsArt()) + QLatin1Char(':')
                               + (datei.isEmpty() ? QString() : QFileInfo(datei).absoluteFilePath());
    // Held until the end of the function and so during the set-up too; otherwise two threads could
    // both find the table unsuitable, and one could drop what the other had just created.
    QMutexLocker locker(&einrichtungsMutex());
    // The key is stored only after success, so a failed set-up is repeated by the next object.
    if (!eingerichtet().contains(schluessel) && tabelleEinrichten())
        eingerichtet().insert(schluessel);
}

bool DBTecDocCache::tabelleEinrichten()
{
    const QString tabelle = getTabellenName();
    if (getTabellen().contains(tabelle)) {
        QSet<QString> vorhanden;
        for (const DBTabellenSpalte &spalte : getTabellenSpalten(tabelle))
            vorhanden.insert(spalte.name.toLower());
        QSet<QString> erwartet;
        for (const DBSpaltenDefinition &spalte : DBSchema::getSpaltenDefinitionen(TabellenId))
            erwartet.insert(spalte.name.toLower());
        // Only the column names are compared, without regard to case or order; a changed type goes
        // unnoticed. If a name is missing or extra, the table is dropped with its contents and
        // created anew, which costs no more than asking again.
        if (vorhanden == erwartet)
            return true;
        if (!exec(generateDropTableQuery(tabelle)))
            return false;
    }
    return createTabelle(TabellenId);
}

QByteArray DBTecDocCache::getResponse(const QString &schluessel)
{
    const QStringList bedingungen{spalte(SpalteSchluessel) + QLatin1Char('=') + quoteText(schluessel),
                                  spalte(SpalteBis) + QStringLiteral(">=") + getSqlJetzt()};
    // A failed query, an unknown key and an expired entry all give an empty array, so callers
    // cannot tell them apart, nor from a stored empty answer.
    if (!exec(generateSelectQuery(QStringList{spalte(SpalteAntwort)}, getTabellenName(), bedingungen)) || !next())
        return QByteArray();
    return QByteArray::fromBase64(value(0).toString().toLatin1());
}

bool DBTecDocCache::setResponse(const QString &schluessel, const QByteArray &antwort, int tage)
{
    QString bis;
    // The end is an SQL expression that the database works out: 30 days give DATE('NOW', '+30
    // DAY') in SQLite, which has no time of day, while PostgreSQL keeps the time. Other drivers
    // store nothing and answer false.
    switch (getDriver()) {
    case DBPool::DriverSQLite:
        bis = QStringLiteral("DATE('NOW', '+%1 DAY')").arg(tage);
        break;
    case DBPool::DriverPostgreSQL:
        bis = QStringLiteral("CURRENT_TIMESTAMP + INTERVAL '%1 DAY'").arg(tage);
        break;
    default:
        return false;
    }
    QByteArray base64 = antwort.toBase64();
    // The padding is left out to save space: the single byte "A" is stored as "QQ" instead of
    // "QQ==". fromBase64 in getResponse does not need it.
    while (base64.endsWith('='))
        base64.chop(1);

    // bis must go in through addSqlWert: as an ordinary value the expression would be stored as
    // text instead of being evaluated.
    DBValuePairs werte(this);
    werte.addWert(SpalteSchluessel, schluessel);
    werte.addSqlWert(SpalteVon, getSqlJetzt());
    werte.addSqlWert(SpalteBis, bis);
    werte.addWert(SpalteAntwort, QString::fromLatin1(base64));
    return exec(generateReplaceQueryFromStrings(getTabellenName(), werte));
}

bool DBTecDocCache::clear(bool nurAbgelaufene)
{
    // The strict comparison is the counterpart of the ">=" in getResponse, so an entry that can
    // still be read is not removed as expired.
    const QString bedingung = nurAbgelaufene ? spalte(SpalteBis) + QLatin1Char('<') + getSqlJetzt() : QString();
    if (!exec(generateDeleteQuery(getTabellenName(), bedingung)))
        return false;
    // SQLite compacts a whole database (named by its schema), not a table.
    const bool sqlite = getDriver() == DBPool::DriverSQLite;
    return vacuum(sqlite ? QStringLiteral("main") : getTabellenName(), false);
}

int DBTecDocCache::getAnzahl()
{
    DBAbfrageOptionen optionen;
    optionen.aggregat = DBAggregat::Count;
    // No condition is given, so expired entries that clear has not yet removed are counted too.
    return execInt(generateSelectQuery(QStringList{spalte(SpalteSchluessel)}, getTabellenName(), QStringList(), optionen),
                   0);
}
