/*
 * Converts between filter settings in memory and their JSON text form. Each reader checks the type
 * of the stored value first and falls back to the caller's default, so a missing or mistyped key
 * does not stop the loading. Codes are stored as words: wort() and leseCode() map them by their
 * position in a word list.
 */
#include "utils/import/datenfilterjson.h"

#include "utils/import/datenfilter.h"
#include "utils/tznumbers.h"

#include <QJsonValue>

namespace DatenFilterJson {

QString spaltenKey(const DatenFilter &datenFilter, int spalte)
{
    return spalte < 0 ? QString() : datenFilter.getAttributKey(spalte);
}

QString flagText(bool wert)
{
    return Tz::boolToString(wert);
}

bool leseFlag(const QJsonObject &objekt, const QString &key, bool vorgabe)
{
    const QJsonValue wert = objekt.value(key);
    // A missing key gives an undefined value, so this test covers absence as well as a wrong type;
    // a JSON true also yields the default.
    if (!wert.isString())
        return vorgabe;
    return Tz::stringToBool(wert.toString());
}

QString leseText(const QJsonObject &objekt, const QString &key, const QString &vorgabe)
{
    const QJsonValue wert = objekt.value(key);
    return wert.isString() ? wert.toString() : vorgabe;
}

int leseInt(const QJsonObject &objekt, const QString &key, int vorgabe)
{
    const QJsonValue wert = objekt.value(key);
    // toInt() itself returns the default for a number with a fraction, so 2.5 gives vorgabe and
    // not 2.
    return wert.isDouble() ? wert.toInt(vorgabe) : vorgabe;
}

double leseDouble(const QJsonObject &objekt, const QString &key, double vorgabe)
{
    const QJsonValue wert = objekt.value(key);
    return wert.isDouble() ? wert.toDouble(vorgabe) : vorgabe;
}

QString wort(int code, const QStringList &woerter)
{
    return code >= 0 && code < woerter.size() ? woerter.at(code) : QString();
}

int leseCode(const QJsonObject &objekt, const QString &key, const QString &vorgabeWort,
             const QStringList &woerter, int sonst)
{
    // The default word passes through the same lookup, so one that is not in the list ends as
    // sonst. The comparison is case-sensitive: with suchTypen(), "Ende" gives 2 and "ende" gives
    // sonst.
    const int index = woerter.indexOf(leseText(objekt, key, vorgabeWort));
    return index >= 0 ? index : sonst;
}

const QStringList &platzierungen()
{
    // Positions must equal the Platzierung codes; "Ende" is 1 here but 2 in suchTypen().
    static const QStringList woerter = {QStringLiteral("Anfang"), QStringLiteral("Ende"),
                                        QStringLiteral("KomplettErsetzen")};
    return woerter;
}

const QStringList &suchTypen()
{
    static const QStringList woerter = {QStringLiteral("Anfang"), QStringLiteral("Mitte"), QStringLiteral("Ende"),
                                        QStringLiteral("Exakt"), QStringLiteral("Wildcards")};
    return woerter;
}

} // namespace DatenFilterJson
