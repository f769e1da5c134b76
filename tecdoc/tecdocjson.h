#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Tolerant reading of the catalogue service's JSON answers: every reader of a
// TecDoc record takes a missing key or a value of another JSON type as the
// default, so that a changed or incomplete answer never stops the catalogue.
namespace TecDocJson {

// A JSON number as an int (cut towards zero); the default for any other type.
int toInt(const QJsonValue &value, int defaultValue = 0);
int getInt(const QJsonObject &object, const QString &key, int defaultValue = 0);

// A JSON string; the empty text for any other type.
QString getString(const QJsonObject &object, const QString &key);

// The value in text form whatever its type: strings as they are, whole numbers
// in decimal without exponent, other numbers as the shortest text, booleans as
// "true"/"false"; empty for null, arrays and objects.
QString toText(const QJsonValue &value);

// The text with every white-space character taken out ("AB C" -> "ABC").
QString ohneLeerzeichen(const QString &text);

// The value at the end of a key path: every key but the last selects a nested
// object (a missing one counts as empty).
QJsonValue getPfad(const QJsonObject &object, const QStringList &pfad);

} // namespace TecDocJson
