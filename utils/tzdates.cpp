/*
 * Reads date texts into QDate values, writes them back in fixed layouts, and derives day lists,
 * quarters and relative phrases from them. An invalid QDate stands for "no date" throughout: the
 * parser returns it for text it cannot read, and the formatters turn it into a zero placeholder or
 * empty text instead of failing. Whatever depends on the current day takes it from getHeute, which
 * asks TzClock. The functions keep no state of their own.
 */
#include "utils/tzdates.h"

#include "utils/tzclock.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace Tz {

namespace {

// First months of the calendar quarters; getQuartalsBeginn steps month by month until this holds.
bool isQuartalsMonat(int monat)
{
    return monat == 1 || monat == 4 || monat == 7 || monat == 10;
}

// "einem Jahr" for one, "5 Jahren" for more.
QString getZeitraumText(const QString &praefix, int anzahl, const QString &einzahl, const QString &mehrzahl)
{
    // The singular brings its own article, so only the plural gets the number placeholder.
    return praefix + Tz::getAnzahlText(anzahl, einzahl, QStringLiteral("%d ") + mehrzahl);
}

} // namespace

QDate getValidDate(const QDate &datum)
{
    return datum.isValid() ? datum : QDate();
}

// isVergangen and getAlterText both take today from here, so they agree on the day that TzClock
// reports.
QDate getHeute()
{
    return getValidDate(TzClock::heute());
}

// Strictly before today: daysTo is 0 for today itself, which therefore does not count as past.
bool isVergangen(const QDate &datum)
{
    return datum.isValid() && datum.daysTo(getHeute()) > 0;
}

// Nothing rolls over: 31 April gives an invalid date, not 1 May.
QDate getDatum(int jahr, int monat, int tag)
{
    return QDate(jahr, monat, tag);
}

QDate getGueltigesDatum(int jahr, int monat, int tag)
{
    const QDate datum(jahr, monat, tag);
    if (datum.isValid())
        return datum;
    // The first of the month exists whenever the month does, so its daysInMonth is the last day:
    // 2023, 2, 31 becomes 28 February 2023. For month 13 the result stays invalid.
    return QDate(jahr, monat, QDate(jahr, monat, 1).daysInMonth());
}

// 1 is Monday and 7 is Sunday, the numbering getWochentagsName expects; an invalid date gives 0.
int getWochentag(const QDate &datum)
{
    return datum.dayOfWeek();
}

// Both ends are included; an invalid end or a first day after the last gives an empty list.
QList<QDate> getTageListe(const QDate &erster, const QDate &letzter)
{
    QList<QDate> tage;
    if (!erster.isValid() || !letzter.isValid())
        return tage;
    // The validity test ends the loop should addDays leave the range QDate can hold.
    for (QDate tag = erster; tag.isValid() && tag <= letzter; tag = tag.addDays(1))
        tage.append(tag);
    return tage;
}

// Tries three layouts in turn: yyyy-MM-dd at the start of the text, then parts separated by dots,
// then eight bare digits. toInt gives 0 for anything unreadable, so zero serves as the mark of
// failure until the check at the end.
QDate stringToDate(const QString &text)
{
    int jahr = 0;
    int monat = 0;
    int tag = 0;
    const int laenge = text.length();

    // Characters after the tenth are ignored, so "2024-03-05 12:30" reads as 5 March 2024.
    if (laenge >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        jahr = text.midRef(0, 4).toInt();
        monat = text.midRef(5, 2).toInt();
        tag = text.midRef(8, 2).toInt();
    } else {
        // "1.1.24" with its six characters is the shortest dotted date.
        if (laenge < 6)
            return QDate();
        const QStringList teile = text.split(QLatin1Char('.'));
        if (teile.size() >= 3) {
            tag = teile.at(0).toInt();
            monat = teile.at(1).toInt();
            // Cuts off a time behind the year: "2024 10:15" leaves "2024", while "24 10:15" first
            // becomes "24 1" and is then cut at the blank to "24".
            QString jahrText = teile.at(2).simplified().left(4);
            const int blank = jahrText.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                jahrText.truncate(blank);
            jahr = jahrText.toInt();
            // Two-digit years from 90 belong to the 1900s, lower ones to the 2000s: 95 becomes
            // 1995, 24 becomes 2024.
            if (jahr < 100)
                jahr += jahr >= 90 ? 1900 : 2000;
        }
        // Without two dots the year is still 0 here, so eight characters are read as yyyyMMdd:
        // "20240305" is 5 March 2024.
        if (laenge == 8 && jahr == 0) {
            if (tag != 0 || monat != 0)
                return QDate();
            jahr = text.midRef(0, 4).toInt();
            monat = text.midRef(4, 2).toInt();
            tag = text.midRef(6, 2).toInt();
        }
    }

    // Also catches the placeholders "0000-00-00" and "00.00.0000", so what the formatters write
    // for an invalid date comes back as one.
    if (jahr == 0 || monat == 0 || tag == 0)
        return QDate();
    QDate datum;
    // Day and month have not been checked against the calendar; setDate leaves the date invalid
    // for something like 31 February.
    datum.setDate(jahr, monat, tag);
    return datum;
}

QString dateToIsoString(const QDate &datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000-00-00");
}

QString dateToDotString(const QDate &datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("00.00.0000");
}

// Only the value 1 puts the weekday in front, as in "Montag, 01.01.2024".
QString dateToString(const QDate &datum, int mitWochentag)
{
    if (mitWochentag == 1)
        return getWochentagsName(datum) + QStringLiteral(", ") + dateToDotString(datum);
    return dateToDotString(datum);
}

// An art of 1 gives "März 2024", other values "03/2024". Unlike the full date texts, an invalid
// date gives empty text here.
QString monthYearToString(const QDate &datum, int art)
{
    if (!datum.isValid())
        return QString();
    if (art == 1)
        return getMonatsName(datum.month()) + QLatin1Char(' ') + datum.toString(QStringLiteral("yyyy"));
    return datum.toString(QStringLiteral("MM/yyyy"));
}

// The names go through translate, so they follow an installed translator and not the system
// locale. Numbers outside 1 to 12 give a null text.
QString getMonatsName(int monat)
{
    switch (monat) {
    case 1: return QCoreApplication::translate("Tz", "Januar");
    case 2: return QCoreApplication::translate("Tz", "Februar");
    case 3: return QCoreApplication::translate("Tz", "März");
    case 4: return QCoreApplication::translate("Tz", "April");
    case 5: return QCoreApplication::translate("Tz", "Mai");
    case 6: return QCoreApplication::translate("Tz", "Juni");
    case 7: return QCoreApplication::translate("Tz", "Juli");
    case 8: return QCoreApplication::translate("Tz", "August");
    case 9: return QCoreApplication::translate("Tz", "September");
    case 10: return QCoreApplication::translate("Tz", "Oktober");
    case 11: return QCoreApplication::translate("Tz", "November");
    case 12: return QCoreApplication::translate("Tz", "Dezember");
    default: return QString();
    }
}

QString getWochentagsName(int wochentag)
{
    switch (wochentag) {
    case 1: return QCoreApplication::translate("Tz", "Montag");
    case 2: return QCoreApplication::translate("Tz", "Dienstag");
    case 3: return QCoreApplication::translate("Tz", "Mittwoch");
    case 4: return QCoreApplication::translate("Tz", "Donnerstag");
    case 5: return QCoreApplication::translate("Tz", "Freitag");
    case 6: return QCoreApplication::translate("Tz", "Samstag");
    case 7: return QCoreApplication::translate("Tz", "Sonntag");
    default: return QString();
    }
}

QString getWochentagsName(const QDate &datum)
{
    return getWochentagsName(datum.dayOfWeek());
}

// First day of the quarter that contains datum, moved by n quarters; 0 stays in that quarter and
// negative values go back.
QDate getQuartalsBeginn(const QDate &datum, int n)
{
    if (!datum.isValid())
        return datum;
    QDate beginn = datum;
    // A date already in a first month must leave it, or the loop would stop at once and the step
    // back would land a quarter too early: 10 April would give 1 January.
    if (isQuartalsMonat(beginn.month()))
        beginn = beginn.addMonths(1);
    while (!isQuartalsMonat(beginn.month()))
        beginn = beginn.addMonths(1);
    // The loop stopped in the first month of the following quarter, so three months back is the
    // start of the date's own: 15 May runs on to July, and 1 July less three months is 1 April.
    beginn = QDate(beginn.year(), beginn.month(), 1).addMonths(-3);
    return beginn.addMonths(n * 3);
}

// 20 November 2024 gives 1 January 2025.
QDate getNaechstesQuartal(const QDate &datum)
{
    return getQuartalsBeginn(datum, 1);
}

QString getAlterText(const QDate &datum, bool grossErsterBuchstabe)
{
    QString text;
    if (!datum.isValid()) {
        text = QCoreApplication::translate("Tz", "noch nie");
    } else {
        // Positive for days in the past, negative for days to come; the sign picks the prefix and
        // the size picks the unit.
        const qint64 tage = datum.daysTo(getHeute());
        const QString praefix = tage >= 0 ? QStringLiteral("vor ") : QStringLiteral("in ");
        const qint64 betrag = qAbs(tage);
        // Adding 0.2 before truncating lets a unit count once about four fifths of it are reached:
        // 300 days are already a year, 25 days a month and 6 days a week.
        const int jahre = static_cast<int>(betrag / 365.0 + 0.2);
        const int monate = static_cast<int>(betrag / 31.0 + 0.2);
        const int wochen = static_cast<int>(betrag / 7.0 + 0.2);
        // The largest unit that reaches one wins, so 40 days read "vor einem Monat" and not as
        // weeks. Past the week test at most five days remain: up to two have words of their own,
        // three to five are written as a number.
        if (jahre >= 1)
            text = getZeitraumText(praefix, jahre, QStringLiteral("einem Jahr"), QStringLiteral("Jahren"));
        else if (monate >= 1)
            text = getZeitraumText(praefix, monate, QStringLiteral("einem Monat"), QStringLiteral("Monaten"));
        else if (wochen >= 1)
            text = getZeitraumText(praefix, wochen, QStringLiteral("einer Woche"), QStringLiteral("Wochen"));
        else if (tage == 0)
            text = QCoreApplication::translate("Tz", "heute");
        else if (tage == 1)
            text = QCoreApplication::translate("Tz", "gestern");
        else if (tage == 2)
            text = QCoreApplication::translate("Tz", "vorgestern");
        else if (tage == -1)
            text = QCoreApplication::translate("Tz", "morgen");
        else if (tage == -2)
            text = QCoreApplication::translate("Tz", "übermorgen");
        else
            text = praefix + QString::number(betrag) + QStringLiteral(" Tagen");
    }
    return grossErsterBuchstabe ? firstLetterUpper(text) : text;
}

} // namespace Tz
