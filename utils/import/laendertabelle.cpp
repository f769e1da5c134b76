#include "utils/import/laendertabelle.h"

#include "utils/import/dateicsv.h"
#include "utils/import/land.h"
#include "utils/tzprogram.h"

#include <QPair>
#include <QSet>
#include <QVector>

#include <algorithm>

LaenderTabelle::LaenderTabelle(const QString &dateiName)
{
    DateiCSV::leseListe(dateiName, [this](const DateiBase &datei) {
        const QString code3 = datei.getWert(1).trimmed().toUpper();
        if (code3.isEmpty())
            return;
        const QString code2 = datei.getWert(2).trimmed().toUpper();
        namen.insert(code3, datei.getWert(0).trimmed());
        alpha2.insert(code3, code2);
        // A country without alpha-2 code must not make the empty text a code.
        if (!code2.isEmpty())
            alpha3.insert(code2, code3);
    });
    deuGeladen = namen.contains(QStringLiteral("DEU"));

    // Names compare as plain UTF-16 texts, without a locale's collation.
    QVector<QPair<QString, QString>> nachName;
    nachName.reserve(namen.size());
    for (auto it = namen.cbegin(); it != namen.cend(); ++it)
        nachName.append(qMakePair(it.value(), it.key()));
    std::sort(nachName.begin(), nachName.end());
    const QStringList &eu = Land::getEULaender();
    const QSet<QString> euCodes(eu.cbegin(), eu.cend());
    for (const auto &paar : qAsConst(nachName)) {
        codesNachName.append(paar.second);
        if (!euCodes.contains(paar.second))
            nichtEUCodes.append(paar.second);
    }
}

QString LaenderTabelle::getDateiName()
{
    return Tz::getCodecsDir().filePath(QStringLiteral("iso-3166-1.csv"));
}

const LaenderTabelle &LaenderTabelle::instance()
{
    // Built under the lock of the function-local static, exactly once.
    static const LaenderTabelle tabelle(getDateiName());
    return tabelle;
}
