#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Reading and writing the settings of data filters as JSON. Flags are the
// strings "T" and "F", enumerations are words, and every key may be missing
// or of the wrong type: then its default applies.
class DatenFilter;

namespace DatenFilterJson {

// The key under which a column reference is stored; empty for -1 (none), so
// that an empty or unknown key read from a file is written back as it was.
QString spaltenKey(const DatenFilter &datenFilter, int spalte);

QString flagText(bool wert);
// The flag under key; the default when it is missing or not a string.
bool leseFlag(const QJsonObject &objekt, const QString &key, bool vorgabe);
QString leseText(const QJsonObject &objekt, const QString &key, const QString &vorgabe = QString());
int leseInt(const QJsonObject &objekt, const QString &key, int vorgabe);
double leseDouble(const QJsonObject &objekt, const QString &key, double vorgabe);

// The word of a code; empty outside the list.
QString wort(int code, const QStringList &woerter);
// The code of the word under key (vorgabeWort when missing or not a string):
// its position in woerter, sonst for any other text.
int leseCode(const QJsonObject &objekt, const QString &key, const QString &vorgabeWort,
             const QStringList &woerter, int sonst);

// "Anfang", "Ende", "KomplettErsetzen": the placements of Kopieren and
// Vorheriger Datensatz.
const QStringList &platzierungen();
// "Anfang", "Mitte", "Ende", "Exakt", "Wildcards": search kinds of
// conditions, Ersetzen and Vergleichsliste.
const QStringList &suchTypen();

} // namespace DatenFilterJson
