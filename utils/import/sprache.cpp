/*
 * Answers language lookups from the shared SprachenTabelle, lowering each argument because the
 * table's keys are lower case.
 */
#include "utils/import/sprache.h"

#include "utils/import/sprachentabelle.h"

bool Sprache::isBekannt(const QString &alpha3)
{
    return SprachenTabelle::instance().namen.contains(alpha3.toLower());
}

QString Sprache::getName(const QString &alpha3)
{
    return SprachenTabelle::instance().namen.value(alpha3.toLower());
}

QString Sprache::getAlpha2FromAlpha3(const QString &alpha3)
{
    return SprachenTabelle::instance().alpha2.value(alpha3.toLower());
}

QString Sprache::getAlpha3(const QString &alpha2)
{
    return SprachenTabelle::instance().alpha3.value(alpha2.toLower());
}

QString Sprache::toAlpha3(const QString &code)
{
    // The length picks the lookup: "DE" goes through the alpha-2 map to "deu", while three letters
    // are only checked against the known names.
    switch (code.size()) {
    case 2:
        return getAlpha3(code).toLower();
    case 3:
        return isBekannt(code) ? code.toLower() : QString();
    default:
        return QString();
    }
}
