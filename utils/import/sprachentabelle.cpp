/*
 * Reads the language file into three maps, one row at a time, and hands out one shared table.
 */
#include "utils/import/sprachentabelle.h"

#include "utils/import/dateicsv.h"
#include "utils/tzprogram.h"

SprachenTabelle::SprachenTabelle(const QString &dateiName)
{
    DateiCSV::leseListe(dateiName, [this](const DateiBase &datei) {
        const QString code3 = datei.getWert(2).trimmed().toLower();
        if (code3.isEmpty())
            return;
        // The name is stored before the alpha-2 check, so a language without a two-letter code is
        // still known. A repeated code replaces the earlier entry.
        namen.insert(code3, datei.getWert(7).trimmed());
        const QString code2 = datei.getWert(0).trimmed().toLower();
        if (code2.isEmpty())
            return;
        alpha2.insert(code3, code2);
        alpha3.insert(code2, code3);
    });
}

QString SprachenTabelle::getDateiName()
{
    return Tz::getCodecsDir().filePath(QStringLiteral("iso-639.csv"));
}

const SprachenTabelle &SprachenTabelle::instance()
{
    // Built under the lock of the function-local static, exactly once.
    static const SprachenTabelle tabelle(getDateiName());
    return tabelle;
}
