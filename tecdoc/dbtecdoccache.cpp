#include "tecdoc/dbtecdoccache.h"

#include "utils/db/dbschema.h"

namespace {

const int SpalteSchluessel = 2133;
const int SpalteVon = 2134;
const int SpalteBis = 2135;
const int SpalteAntwort = 2136;

QString tabelle()
{
    return QStringLiteral("tecdoccache");
}

QString spalte(int id)
{
    return DBSchema::getSpaltenName(id, false);
}

} // namespace

DBTecDocCache::DBTecDocCache(const QString &datei) : DBDealerBase(DBPool::SQLiteVerbindung, datei, 60)
{
    oeffnen();
}

DBTecDocCache::DBTecDocCache(int verbindungsArt, const QString &datei) : DBDealerBase(verbindungsArt, datei, 60)
{
    oeffnen();
}

DBTecDocCache::~DBTecDocCache() = default;

void DBTecDocCache::oeffnen()
{
    if (getDriver() == DBPool::DriverSQLite) {
        // Stored answers can always be asked again: speed over durability.
        exec(QStringLiteral("PRAGMA synchronous=OFF"));
        exec(QStringLiteral("PRAGMA count_changes=OFF"));
        exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
        exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    }
    if (isOpen())
        checkTabelle(TabellenId);
}

QByteArray DBTecDocCache::getResponse(const QString &schluessel)
{
    const QStringList bedingungen{spalte(SpalteSchluessel) + QLatin1Char('=') + quoteText(schluessel),
                                  spalte(SpalteBis) + QStringLiteral(">=") + getSqlJetzt()};
    if (!exec(generateSelectQuery(spalte(SpalteAntwort), tabelle(), bedingungen.join(QStringLiteral(" AND "))))
        || !next())
        return QByteArray();
    return QByteArray::fromBase64(value(0).toString().toLatin1());
}

bool DBTecDocCache::setResponse(const QString &schluessel, const QByteArray &antwort, int tage)
{
    QString bis;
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
    while (base64.endsWith('='))
        base64.chop(1);

    DBValuePairs werte(this);
    werte.addWert(SpalteSchluessel, schluessel);
    werte.addSqlWert(SpalteVon, getSqlJetzt());
    werte.addSqlWert(SpalteBis, bis);
    werte.addWert(SpalteAntwort, QString::fromLatin1(base64));
    return exec(generateReplaceQueryFromStrings(tabelle(), werte));
}

bool DBTecDocCache::clear(bool nurAbgelaufene)
{
    const QString bedingung = nurAbgelaufene ? spalte(SpalteBis) + QLatin1Char('<') + getSqlJetzt() : QString();
    if (!exec(generateDeleteQuery(tabelle(), bedingung)))
        return false;
    return vacuum(tabelle(), false);
}

int DBTecDocCache::getAnzahl()
{
    return execInt(QStringLiteral("SELECT COUNT(") + spalte(SpalteSchluessel) + QStringLiteral(") FROM ") + tabelle(), 0);
}
