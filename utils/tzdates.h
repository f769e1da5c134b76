#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Date helpers of the library: reading dates typed or received in German, ISO
// or compact form, the fixed date texts, German month and weekday names,
// quarter arithmetic and "how long ago" texts. Today comes from the clock seam.
namespace Tz {

QDate getValidDate(const QDate &datum);
QDate getHeute();
bool isVergangen(const QDate &datum);
QDate getDatum(int jahr, int monat, int tag);
// As getDatum, but a day past the month's end becomes the month's last day.
QDate getGueltigesDatum(int jahr, int monat, int tag);
int getWochentag(const QDate &datum);
QList<QDate> getTageListe(const QDate &erster, const QDate &letzter);

QDate stringToDate(const QString &text);
QString dateToIsoString(const QDate &datum);
QString dateToDotString(const QDate &datum);
QString dateToString(const QDate &datum, int mitWochentag = 0);
QString monthYearToString(const QDate &datum, int art);

QString getMonatsName(int monat);
QString getWochentagsName(int wochentag);
QString getWochentagsName(const QDate &datum);

QDate getQuartalsBeginn(const QDate &datum, int n);
QDate getNaechstesQuartal(const QDate &datum);

QString getAlterText(const QDate &datum, bool grossErsterBuchstabe);

} // namespace Tz
