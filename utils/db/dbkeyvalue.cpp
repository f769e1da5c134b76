/*
 * Changes entries of a key/value table: setValue collects key and value as SQL literals, picks the
 * row by the key condition and runs one UPDATE through exec.
 */
#include "utils/db/dbkeyvalue.h"

#include "utils/db/dbschema.h"

DBKeyValue::DBKeyValue(int verbindungsArt, const QString &datei) : DBDealerBase(verbindungsArt, datei, 60) {}

DBKeyValue::~DBKeyValue() = default;

QStringList DBKeyValue::getAusschlussBedingungen() const
{
    return QStringList();
}

QStringList DBKeyValue::getSchluesselBedingung(const QString &schluessel) const
{
    return QStringList{DBSchema::getSpaltenName(getSchluesselSpalte(), false) + QLatin1Char('=') + quoteText(schluessel)};
}

bool DBKeyValue::setValue(const QString &schluessel, const QString &wert, bool sqlAusdruck)
{
    DBValuePairs werte(this);
    werte.addWert(getSchluesselSpalte(), schluessel, 0);
    // An expression such as NOW() has to stay unquoted; addWert would store it as plain text.
    if (sqlAusdruck)
        werte.addSqlWert(getWertSpalte(), wert);
    else
        werte.addWert(getWertSpalte(), wert, 0);
    return exec(generateUpdateQuery(getTabellenId(), werte, getSchluesselBedingung(schluessel), 0));
}
