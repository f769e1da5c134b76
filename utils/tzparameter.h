#pragma once

#include <QMap>
#include <QString>

// The codec of the web shop's start parameters: a map of texts in PHP's
// serialisation format (an array of string keys and string values), optionally
// as Base64 of its Latin-1 bytes, as the shop reads it from one query item.
namespace Tz {

// a:<count>:{s:<len>:"key";s:<len>:"value";...}; with base64 the Base64 of the
// Latin-1 bytes of that text (characters outside Latin-1 become "?").
QString serializeMap(const QMap<QString, QString> &map, bool base64 = false);

// Reads such a text back; the Base64 form is decoded and read as UTF-8.
// Integers, booleans and decimals come back as their texts, null as the empty
// text. A text that is no array gives an empty map; a string element whose
// length is negative or runs past the end makes the whole read fail with an
// empty map and *ok false.
QMap<QString, QString> unserializeMap(const QString &text, bool base64 = false, bool *ok = nullptr);

} // namespace Tz
