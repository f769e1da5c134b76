/*
 * Checks the date helpers in namespace Tz: parsing, formatting, names, month-end trimming, day
 * lists, quarter starts and relative age texts. A slot ending in _data fills a table, and Qt Test
 * then runs the slot of the same name without the suffix once per row, fetching the columns by
 * name and type. All cases share one clock: initTestCase pins TzClock to heute before the first
 * case and cleanupTestCase resets it after the last. A case that moves the clock has to put it
 * back.
 */
#include "utils/tzclock.h"
#include "utils/tzdates.h"

#include <QtTest>

// Date helpers; the rules that depend on today run at a fixed date.
class TestTzDates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stringToDate_data();
    void stringToDate();
    void dateTexts_data();
    void dateTexts();
    void names();
    void gueltigesDatum_data();
    void gueltigesDatum();
    void tageListe();
    void quartalsBeginn_data();
    void quartalsBeginn();
    void alterText_data();
    void alterText();
    void heuteAndVergangenFollowTheClock();
};

namespace {
// Stands in for the current day. The age rows count their offsets from here, so their results
// don't change with the day of the run.
const QDate heute(2026, 10, 21);
}

void TestTzDates::initTestCase()
{
    TzClock::setJetzt(QDateTime(heute, QTime(9, 30)));
}

void TestTzDates::cleanupTestCase()
{
    TzClock::reset();
}

void TestTzDates::stringToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("erwartet");

    const QDate maerz5(2024, 3, 5);
    QTest::newRow("iso") << "2024-03-05" << maerz5;
    QTest::newRow("iso with time") << "2024-03-05 14:07:09" << maerz5;
    QTest::newRow("german") << "05.03.2024" << maerz5;
    QTest::newRow("german short") << "5.3.24" << maerz5;
    // The rows for 89 and 90 hold both sides of the century switch: 89 still becomes 2089, while
    // 90 becomes 1990.
    QTest::newRow("two-digit year 89 is 2089") << "1.1.89" << QDate(2089, 1, 1);
    QTest::newRow("two-digit year 90 is 1990") << "1.1.90" << QDate(1990, 1, 1);
    QTest::newRow("05.03.95 with time") << "05.03.95 14:07" << QDate(1995, 3, 5);
    QTest::newRow("eight digits") << "20240305" << maerz5;
    // Parsing refuses a day the month doesn't have and gives a null date; it doesn't trim to the
    // month end as getGueltigesDatum does.
    QTest::newRow("impossible day") << "31.02.2024" << QDate();
    QTest::newRow("month zero") << "2024-00-05" << QDate();
    // An empty year piece counts as year 0 and so lands in 2000, but the shorter "5.3.4" in the
    // next row is refused despite its three complete pieces.
    QTest::newRow("year missing gives 2000") << "05.03." << QDate(2000, 3, 5);
    QTest::newRow("too short") << "5.3.4" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "gestern" << QDate();
    // Eight characters alone don't make the compact form: the dot splits this text into two
    // pieces, too few for a date.
    QTest::newRow("eight characters, two pieces") << "2024.035" << QDate();
    QTest::newRow("eight digits, bad month") << "20241305" << QDate();
    // Just the first four digits of the last piece count as the year, so "20245" is read as 2024.
    QTest::newRow("four-digit year cut from longer text") << "05.03.20245" << maerz5;
}

void TestTzDates::stringToDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, erwartet);
    const QDate datum = Tz::stringToDate(text);
    QCOMPARE(datum, erwartet);
    QCOMPARE(datum.isNull(), erwartet.isNull());
}

void TestTzDates::dateTexts_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("punkt");
    QTest::addColumn<QString>("mitWochentag");
    QTest::addColumn<QString>("monatJahrName");
    QTest::addColumn<QString>("monatJahr");

    QTest::newRow("tuesday in March")
        << QDate(2024, 3, 5) << "2024-03-05" << "05.03.2024" << "Dienstag, 05.03.2024" << "März 2024" << "03/2024";
    // An invalid date still gives zeros in the numeric forms. The weekday form keeps its comma
    // after an empty name, while both month forms come out empty.
    QTest::newRow("invalid") << QDate() << "0000-00-00" << "00.00.0000" << ", 00.00.0000" << "" << "";
    QTest::newRow("sunday in December")
        << QDate(2026, 12, 13) << "2026-12-13" << "13.12.2026" << "Sonntag, 13.12.2026" << "Dezember 2026" << "12/2026";
}

void TestTzDates::dateTexts()
{
    QFETCH(QDate, datum);
    QFETCH(QString, iso);
    QFETCH(QString, punkt);
    QFETCH(QString, mitWochentag);
    QFETCH(QString, monatJahrName);
    QFETCH(QString, monatJahr);

    QCOMPARE(Tz::dateToIsoString(datum), iso);
    QCOMPARE(Tz::dateToDotString(datum), punkt);
    QCOMPARE(Tz::dateToString(datum), punkt);
    QCOMPARE(Tz::dateToString(datum, 1), mitWochentag);
    QCOMPARE(Tz::monthYearToString(datum, 1), monatJahrName);
    QCOMPARE(Tz::monthYearToString(datum, 0), monatJahr);
}

void TestTzDates::names()
{
    QCOMPARE(Tz::getMonatsName(1), QStringLiteral("Januar"));
    QCOMPARE(Tz::getMonatsName(12), QStringLiteral("Dezember"));
    // Numbers just outside 1 to 12 give an empty name. QCOMPARE can't tell a null QString from an
    // empty one, so callers may rely on emptiness only.
    QCOMPARE(Tz::getMonatsName(0), QString());
    QCOMPARE(Tz::getMonatsName(13), QString());
    QCOMPARE(Tz::getWochentagsName(1), QStringLiteral("Montag"));
    QCOMPARE(Tz::getWochentagsName(7), QStringLiteral("Sonntag"));
    QCOMPARE(Tz::getWochentagsName(8), QString());
    QCOMPARE(Tz::getWochentagsName(QDate(2026, 10, 21)), QStringLiteral("Mittwoch"));
    // Days count from Monday as 1, so this Wednesday is 3; 0 is left for an invalid date.
    QCOMPARE(Tz::getWochentag(QDate(2026, 10, 21)), 3);
    QCOMPARE(Tz::getWochentag(QDate()), 0);
}

void TestTzDates::gueltigesDatum_data()
{
    QTest::addColumn<int>("jahr");
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QDate>("erwartet");

    QTest::newRow("valid") << 2024 << 3 << 5 << QDate(2024, 3, 5);
    // A day past the month end is pulled back to the last day, which depends on the year: 30
    // February becomes the 28th in 2021 and the 29th in 2024. A bad month isn't corrected.
    QTest::newRow("30 February") << 2021 << 2 << 30 << QDate(2021, 2, 28);
    QTest::newRow("30 February in a leap year") << 2024 << 2 << 30 << QDate(2024, 2, 29);
    QTest::newRow("31 April") << 2024 << 4 << 31 << QDate(2024, 4, 30);
    QTest::newRow("month 13 stays invalid") << 2024 << 13 << 1 << QDate();
}

void TestTzDates::gueltigesDatum()
{
    QFETCH(int, jahr);
    QFETCH(int, monat);
    QFETCH(int, tag);
    QFETCH(QDate, erwartet);
    QCOMPARE(Tz::getGueltigesDatum(jahr, monat, tag), erwartet);
    QCOMPARE(Tz::getGueltigesDatum(jahr, monat, tag).isValid(), erwartet.isValid());
}

void TestTzDates::tageListe()
{
    const QList<QDate> tage = Tz::getTageListe(QDate(2024, 2, 28), QDate(2024, 3, 1));
    // Both ends belong to the list, and the leap day between them makes it three dates.
    QCOMPARE(tage, QList<QDate>({ QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1) }));
    QCOMPARE(Tz::getTageListe(QDate(2024, 3, 1), QDate(2024, 3, 1)).size(), 1);
    // A reversed range or a null date at either end gives an empty list.
    QVERIFY(Tz::getTageListe(QDate(2024, 3, 2), QDate(2024, 3, 1)).isEmpty());
    QVERIFY(Tz::getTageListe(QDate(), QDate(2024, 3, 1)).isEmpty());
    QVERIFY(Tz::getTageListe(QDate(2024, 3, 1), QDate()).isEmpty());
}

void TestTzDates::quartalsBeginn_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<int>("n");
    QTest::addColumn<QDate>("erwartet");

    QTest::newRow("5 February") << QDate(2024, 2, 5) << 0 << QDate(2024, 1, 1);
    QTest::newRow("1 April") << QDate(2024, 4, 1) << 0 << QDate(2024, 4, 1);
    QTest::newRow("31 January") << QDate(2024, 1, 31) << 0 << QDate(2024, 1, 1);
    QTest::newRow("31 December next") << QDate(2024, 12, 31) << 1 << QDate(2025, 1, 1);
    // 20 May 2024 lies in the quarter starting 1 April; two quarters back from there crosses the
    // year to 1 October 2023.
    QTest::newRow("two back") << QDate(2024, 5, 20) << -2 << QDate(2023, 10, 1);
    QTest::newRow("invalid unchanged") << QDate() << 1 << QDate();
}

void TestTzDates::quartalsBeginn()
{
    QFETCH(QDate, datum);
    QFETCH(int, n);
    QFETCH(QDate, erwartet);
    QCOMPARE(Tz::getQuartalsBeginn(datum, n), erwartet);
    // Rows with a step of one, the invalid date included, also hold getNaechstesQuartal to the
    // same result.
    if (n == 1)
        QCOMPARE(Tz::getNaechstesQuartal(datum), erwartet);
}

void TestTzDates::alterText_data()
{
    QTest::addColumn<int>("tageZurueck");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("today") << 0 << false << "heute";
    QTest::newRow("yesterday") << 1 << false << "gestern";
    QTest::newRow("two days ago") << 2 << false << "vorgestern";
    QTest::newRow("5 days") << 5 << false << "vor 5 Tagen";
    // Weeks begin at 6 days, months at 25 and years at 292. Weeks aren't simply cut off, as 13
    // days already read as 2 weeks, but years are: 1000 days, about 2.7 years, read as 2.
    QTest::newRow("6 days") << 6 << false << "vor einer Woche";
    QTest::newRow("13 days") << 13 << false << "vor 2 Wochen";
    QTest::newRow("24 days") << 24 << false << "vor 3 Wochen";
    QTest::newRow("25 days") << 25 << false << "vor einem Monat";
    QTest::newRow("291 days") << 291 << false << "vor 9 Monaten";
    QTest::newRow("292 days") << 292 << false << "vor einem Jahr";
    QTest::newRow("1000 days") << 1000 << false << "vor 2 Jahren";
    QTest::newRow("1100 days") << 1100 << false << "vor 3 Jahren";
    QTest::newRow("tomorrow") << -1 << false << "morgen";
    // The capital form must also raise an umlaut, so the first letter can't be handled as plain
    // ASCII.
    QTest::newRow("day after tomorrow, capital") << -2 << true << "Übermorgen";
    QTest::newRow("3 days ahead") << -3 << false << "in 3 Tagen";
    QTest::newRow("3 weeks ahead, capital") << -21 << true << "In 3 Wochen";
}

void TestTzDates::alterText()
{
    QFETCH(int, tageZurueck);
    QFETCH(bool, gross);
    QFETCH(QString, erwartet);
    // The sign turns days back into a date: 5 gives 16 October 2026, and -21 gives 11 November, in
    // the future.
    QCOMPARE(Tz::getAlterText(heute.addDays(-tageZurueck), gross), erwartet);
}

void TestTzDates::heuteAndVergangenFollowTheClock()
{
    QCOMPARE(Tz::getHeute(), heute);
    QCOMPARE(Tz::getAlterText(QDate(), false), QStringLiteral("noch nie"));
    QCOMPARE(Tz::getAlterText(QDate(), true), QStringLiteral("Noch nie"));
    QVERIFY(Tz::isVergangen(heute.addDays(-1)));
    QVERIFY(!Tz::isVergangen(heute));
    QVERIFY(!Tz::isVergangen(QDate()));

    // Moving the clock shows that getHeute and isVergangen ask it on each call and keep no earlier
    // day.
    TzClock::setJetzt(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    QCOMPARE(Tz::getHeute(), QDate(2030, 1, 1));
    QVERIFY(Tz::isVergangen(heute));
    TzClock::setJetzt(QDateTime(heute, QTime(9, 30)));
}

// Needs no display, as it creates a QCoreApplication. The moc output is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestTzDates)
#include "tst_tzdates.moc"
