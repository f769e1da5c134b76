/*
 * Converts JSON values to int and text without ever failing: what does not fit the wanted type
 * becomes a default. getInt and getString look up a key, toText accepts several types, and getPfad
 * walks nested objects.
 */
#include "tecdoc/tecdocjson.h"

#include <cmath>
#include <limits>

namespace TecDocJson {

int toInt(const QJsonValue &value, int defaultValue)
{
    if (!value.isDouble())
        return defaultValue;
    const double d = std::trunc(value.toDouble());
    // Checked before the cast, because converting a double outside the int range is undefined;
    // 2147483648 gives the default.
    if (!std::isfinite(d) || d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min())
        return defaultValue;
    return static_cast<int>(d);
}

int getInt(const QJsonObject &object, const QString &key, int defaultValue)
{
    return toInt(object.value(key), defaultValue);
}

QString getString(const QJsonObject &object, const QString &key)
{
    return object.value(key).toString();
}

QString toText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Below this limit a double holds whole numbers exactly, so the qint64 prints the true
        // digits.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        // 15 digits hide binary rounding, so 1.9 stays "1.9".
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString ohneLeerzeichen(const QString &text)
{
    QString ergebnis;
    ergebnis.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            ergebnis.append(c);
    }
    return ergebnis;
}

QJsonValue getPfad(const QJsonObject &object, const QStringList &pfad)
{
    if (pfad.isEmpty())
        return QJsonValue(object);
    QJsonObject aktuell = object;
    for (int i = 0; i < pfad.size() - 1; ++i)
        aktuell = aktuell.value(pfad.at(i)).toObject();
    return aktuell.value(pfad.last());
}

} // namespace TecDocJson
