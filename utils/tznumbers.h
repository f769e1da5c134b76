#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Number texts of the whole system. Every number is written and read in one
// application locale (German, Germany); no other code formats or parses a
// number on its own, so a price, a quantity and a table cell always agree on
// separators and on rounding.
namespace Tz {

// Rounds half away from zero to n decimals and returns the value in units of
// the last kept decimal (12.5, 2 -> 1250). The bias is 0.5001 rather than 0.5
// so that binary representation errors (2.675 is stored as 2.67499...) still
// round up. With abschneiden the value is cut toward zero. Values whose scaled
// magnitude does not fit into 64 bits are clamped; NaN gives 0.
qint64 round(double wert, int nachkommastellen, bool abschneiden = false);

// Tz::round as a double: the rounded units divided by 10^n.
double roundToDouble(double wert, int nachkommastellen, bool abschneiden = false);

// The application locale; a given locale replaces it first.
QLocale getLocale();
QLocale getLocale(const QLocale &neueLocale);

// Separators of the application locale as one-character texts.
QString getDezimalTrenner();
QString getTausenderTrenner();
// Decimal point and group separator (when different), escaped for a
// regular-expression character class.
QString getZahlTrennerEscaped();

// Reads a number in the application locale, then German, then C. The empty
// text and a lone "-" read as 0 and count as numbers.
double stringToDouble(const QString &text, bool *ok = nullptr);

// Kind 0: whole number, kind 1: decimal number, in the application locale only.
bool isZahl(const QString &text, int art);

// Digits with the separator every three places; a null separator gives the
// plain number, an empty one inserts nothing.
QString insertTausenderTrenner(qint64 wert, const QString &trenner);

// Fixed-point text with n decimals; a null decimal mark lets the decimals run
// on. A value that rounds to 0 never gets a minus sign.
QString formatZahl(double wert, int nachkommastellen, const QString &tausenderTrenner,
                   const QString &dezimalTrenner);

// formatZahl with the application locale's separators where asked for.
QString numberToString(double wert, int nachkommastellen, bool mitTausenderTrenner = true,
                       bool mitDezimalTrenner = true);

// Cleans a typed number in place: only digits and separators, at most two
// decimals, group separators put right. Mode 1 keeps a leading minus.
void fixupZahlEingabe(QString &text, int modus);

// Removes the number (digits, separators, a leading minus) from a text such as
// "1.250,5 kg", leaving the unit.
void removeZahl(QString &text);

// Count of decimals that are not 0 when the value is written with at most the
// given count of decimals.
int getNachkommastellen(double wert, int maxNachkommastellen);

// Equal within 1e-08.
bool isGleich(double a, double b);

// "1.023 B", "1,5 KiB" ...; enlarge gives the size after Base64 encoding.
QString getDateiGroesseText(qint64 bytes, bool vergroessern = false);

// Narrow spaces by which price texts are aligned (hair spaces where the
// platform's fonts have them).
QString getSchmaleLeerzeichen(int anzahl);

// Flags stored as text: "T" and "F".
QString boolToString(bool wert);
// True for a yes word ("ja", "yes", "j", "y", "true", "t", "1"), any case.
bool stringToBool(const QString &text);
// True for a no word ("nein", "no", "n", "false", "f", "0", empty), any case.
bool stringIsFalse(const QString &text);

// German words of a number in one lower-case word (21 -> einundzwanzig).
QString zahlInWorten(int zahl);

// Ids for objects that live only while the program runs (1, 2, 3 ...) and for
// records not yet in a database (-1, -2, -3 ...). Safe from every thread; each
// counter starts again after an overflow.
int getNextId();
int getNextNegativeId();

} // namespace Tz
