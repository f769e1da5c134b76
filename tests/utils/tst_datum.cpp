/*
 * Tests Datum, a date and time value that keeps its source text and parses it when a getter, a
 * comparison or a change first needs the result. The slots follow a value from parsing through
 * arithmetic and rounding to its texts, with much weight on the two days a year when the clocks
 * change. The current time comes from TzClock, which is state shared by the whole process: tests
 * set it with setJetzt, hold it with an Augenblick, and cleanup resets it. Many expected values
 * presume that the local zone is Europe/Berlin.
 */
#include "utils/datum.h"
#include "utils/tzclock.h"

#include <QtTest>

#include <limits>

class TestDatum : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void parse_data();
    void parse();
    void zoneGivenAtConstruction();
    void clockChangeDays_data();
    void clockChangeDays();
    void lazyParseAndCopies();
    void emptyValues();
    void comparisons();
    void differences_data();
    void differences();
    void minutenUeberIntHinaus();
    void derivedValues();
    void runden_data();
    void runden();
    void rundenUnterAugenblick();
    void jetztPlusMinuten();
    void texts();
    void relativText_data();
    void relativText();
    void relativeTexteUnterAugenblick();
};

// QtTest calls this after each test function and after each data row, also when one has failed.
// Without it a time set by jetztPlusMinuten or relativText would carry over into whatever runs
// next.
void TestDatum::cleanup()
{
    TzClock::reset();
}

// Rows pair a spelling with the date, time and offset it has to give. Offsets are in seconds east
// of UTC, so +01:00 is 3600 and -05:00 is -18000; -1 can serve as a mark because no row has an
// offset of one second.
void TestDatum::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QTime>("zeit");
    QTest::addColumn<int>("offset"); // -1: no offset given, local time

    QTest::newRow("iso date") << "2024-03-05" << QDate(2024, 3, 5) << QTime(0, 0) << -1;
    QTest::newRow("german date") << "05.03.2024" << QDate(2024, 3, 5) << QTime(0, 0) << -1;
    // Two-digit years fall into two centuries: 24 becomes 2024, while 95 in the next row becomes
    // 1995.
    QTest::newRow("short german 24") << "05.03.24" << QDate(2024, 3, 5) << QTime(0, 0) << -1;
    QTest::newRow("short german 95") << "05.03.95" << QDate(1995, 3, 5) << QTime(0, 0) << -1;
    QTest::newRow("compact") << "20240305" << QDate(2024, 3, 5) << QTime(0, 0) << -1;
    QTest::newRow("iso with blank") << "2024-03-05 14:07:09" << QDate(2024, 3, 5) << QTime(14, 7, 9) << -1;
    QTest::newRow("iso with T and ms") << "2024-03-05T14:07:09.250" << QDate(2024, 3, 5) << QTime(14, 7, 9, 250) << -1;
    QTest::newRow("positive offset") << "2024-03-05T14:07:09+01:00" << QDate(2024, 3, 5) << QTime(14, 7, 9) << 3600;
    QTest::newRow("negative offset") << "2024-03-05 14:07:09-05:00" << QDate(2024, 3, 5) << QTime(14, 7, 9) << -18000;
    QTest::newRow("offset keeps ms")
        << "2024-03-05T14:07:09.250+01:00" << QDate(2024, 3, 5) << QTime(14, 7, 9, 250) << 3600;
    QTest::newRow("german with time") << "05.03.2024 14:07" << QDate(2024, 3, 5) << QTime(14, 7) << -1;
    QTest::newRow("trailing Z reads as 0") << "2024-03-05T14:07:09Z" << QDate(2024, 3, 5) << QTime(14, 7, 0) << -1;
    QTest::newRow("surrounding blanks trimmed") << "  2024-03-05  " << QDate(2024, 3, 5) << QTime(0, 0) << -1;
}

void TestDatum::parse()
{
    QFETCH(QString, text);
    QFETCH(QDate, datum);
    QFETCH(QTime, zeit);
    QFETCH(int, offset);

    // The value is const, so the getters have to be able to parse the text on a const object.
    const Datum wert(text);
    QVERIFY(wert.isValid());
    QCOMPARE(wert.getDate(), datum);
    QCOMPARE(wert.getTime().toQTime(), zeit);
    // Local values are checked by their time spec. The offset would prove nothing: Berlin is at
    // 3600 on 5 March too, the same as a text with +01:00.
    if (offset == -1) {
        QCOMPARE(wert.toQDateTime().timeSpec(), Qt::LocalTime);
    } else {
        QCOMPARE(wert.getOffsetFromUtc(), offset);
    }
}

// With a zone given, the value is parsed as soon as it is built, unlike a text on its own, which
// lazyParseAndCopies finds unparsed. Tokyo has no summer time, so 9 * 3600 holds on any day of the
// year.
void TestDatum::zoneGivenAtConstruction()
{
    const QTimeZone tokio(QByteArrayLiteral("Asia/Tokyo"));
    const Datum wert(QStringLiteral("2024-03-05 14:07:09"), tokio);
    QVERIFY(wert.isGeparst());
    QCOMPARE(wert.getOffsetFromUtc(), 9 * 3600);
    QCOMPARE(wert.getTime().toQTime(), QTime(14, 7, 9));
    // An offset in the text replaces the given zone.
    const Datum mitOffset(QStringLiteral("2024-03-05T14:07:09+01:00"), tokio);
    QCOMPARE(mitOffset.getOffsetFromUtc(), 3600);
}

// Crosses four ways of building a value with six clock readings, 24 rows in all, so that the ways
// cannot differ in how they treat a missing or a doubled hour.
void TestDatum::clockChangeDays_data()
{
    QTest::addColumn<int>("weg");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QTime>("zeit");
    QTest::addColumn<QTime>("uhr");
    QTest::addColumn<int>("offset");

    // The tests run in Europe/Berlin: on 29 March 2026 the clocks go from
    // 02:00 to 03:00, on 25 October 2026 from 03:00 back to 02:00.
    const QDate vor(2026, 3, 29);
    const QDate zurueck(2026, 10, 25);
    for (int weg = 0; weg < 4; ++weg) {
        // The position of a name is the number that clockChangeDays switches on; the two orders
        // have to be changed together.
        const QByteArray name = QByteArrayList{"date and time", "text", "set time", "zone"}.at(weg);
        QTest::newRow((name + ", before the gap").constData()) << weg << vor << QTime(1, 59) << QTime(1, 59) << 3600;
        // 02:30 does not exist on this day. It is read with the offset before the change, +01:00,
        // which makes it 01:30 UTC, and that is 03:30 on the clock at +02:00.
        QTest::newRow((name + ", in the gap").constData()) << weg << vor << QTime(2, 30) << QTime(3, 30) << 7200;
        QTest::newRow((name + ", start of the gap").constData()) << weg << vor << QTime(2, 0) << QTime(3, 0) << 7200;
        QTest::newRow((name + ", after the gap").constData()) << weg << vor << QTime(3, 0) << QTime(3, 0) << 7200;
        // 02:30 occurs at +02:00 and again at +01:00. The -1 leaves open which of the two is meant
        // and checks the clock reading alone.
        QTest::newRow((name + ", hour that comes twice").constData()) << weg << zurueck << QTime(2, 30) << QTime(2, 30) << -1;
        QTest::newRow((name + ", after the hour twice").constData()) << weg << zurueck << QTime(3, 30) << QTime(3, 30) << 3600;
    }
}

void TestDatum::clockChangeDays()
{
    QFETCH(int, weg);
    QFETCH(QDate, datum);
    QFETCH(QTime, zeit);
    QFETCH(QTime, uhr);
    QFETCH(int, offset);

    Datum wert;
    switch (weg) {
    case 0:
        wert = Datum(datum, zeit);
        break;
    case 1:
        wert = Datum(datum.toString(Qt::ISODate) + QLatin1Char(' ') + zeit.toString(QStringLiteral("hh:mm:ss")));
        break;
    case 2:
        // Starts from noon, which exists once on both days, so that setTime alone has to deal with
        // the gap or the doubled hour.
        wert = Datum(datum, QTime(12, 0));
        wert.setTime(zeit);
        break;
    case 3:
        // Names the local zone explicitly, so the results have to equal those of the text without
        // a zone.
        wert = Datum(datum.toString(Qt::ISODate) + QLatin1Char(' ') + zeit.toString(QStringLiteral("hh:mm:ss")),
                     QTimeZone(QByteArrayLiteral("Europe/Berlin")));
        break;
    }
    QVERIFY(wert.isValid());
    QCOMPARE(wert.getDate(), datum);
    QCOMPARE(wert.getTime().toQTime(), uhr);
    // Skips the rows of the doubled hour, whose offset is given as -1.
    if (offset >= 0)
        QCOMPARE(wert.getOffsetFromUtc(), offset);
    // A time in the gap is the moment an hour after the last one before it.
    if (zeit != uhr)
        QCOMPARE(Datum(datum, QTime(1, 30)).getSekundenBis(wert), qint64(QTime(1, 30).secsTo(zeit)));
}

// Follows the parsed state through construction, copy, assignment and comparison. isGeparst tells
// whether the text has been read yet, and the order of the checks matters, since a getter such as
// getDate changes the answer.
void TestDatum::lazyParseAndCopies()
{
    const Datum quelle(QStringLiteral("2024-03-05 14:07:09"));
    QVERIFY(!quelle.isGeparst());

    Datum kopie(quelle);
    QCOMPARE(kopie.getDate(), QDate(2024, 3, 5));
    QVERIFY(kopie.isGeparst());
    // The copy has its own state: parsing it does not reach back to the source.
    QVERIFY(!quelle.isGeparst());

    // A change on the parsed value leaves the text as it was.
    kopie.setTime(QTime(8, 0));
    QCOMPARE(kopie.getText(), QStringLiteral("2024-03-05 14:07:09"));
    QCOMPARE(kopie.getTime().toQTime(), QTime(8, 0));

    Datum zugewiesen;
    zugewiesen = kopie;
    // Assignment takes over the parsed value, not just the text. Parsing the text again would give
    // 14:07:09 here and lose the 08:00 set before.
    QVERIFY(zugewiesen.isGeparst());
    QCOMPARE(zugewiesen.getTime().toQTime(), QTime(8, 0));
    const auto &selbst = zugewiesen;
    zugewiesen = selbst; // assignment to itself, through a reference
    QCOMPARE(zugewiesen.getTime().toQTime(), QTime(8, 0));

    // Assigning a text discards the old parsed value and trims the blanks at once, while the
    // parsing itself waits for getDate.
    zugewiesen = QStringLiteral(" 06.03.2024 ");
    QVERIFY(!zugewiesen.isGeparst());
    QCOMPARE(zugewiesen.getText(), QStringLiteral("06.03.2024"));
    QCOMPARE(zugewiesen.getDate(), QDate(2024, 3, 6));

    Datum verschoben(std::move(zugewiesen));
    QCOMPARE(verschoben.getDate(), QDate(2024, 3, 6));

    // Comparing fills the other operand too.
    const Datum links(QStringLiteral("2024-03-05"));
    // Another spelling of the same day, so equality has to come from the parsed values; the texts
    // differ.
    const Datum rechts(QStringLiteral("05.03.2024"));
    QVERIFY(links == rechts);
    QVERIFY(rechts.isGeparst());
}

// Missing and unreadable values do not fail loudly. They give an invalid date, placeholder texts
// made of zeros, and zero as a difference.
void TestDatum::emptyValues()
{
    const Datum leer;
    const Datum auchLeer(QStringLiteral(""));
    const Datum unlesbar(QStringLiteral("irgendwann"));
    QVERIFY(!leer.isValid());
    QVERIFY(leer.isNull());
    QVERIFY(!auchLeer.isValid());
    // Empty values are answered without a parsed value.
    QVERIFY(!leer.isGeparst());
    QVERIFY(!auchLeer.isGeparst());
    QVERIFY(leer == auchLeer);
    QVERIFY(!unlesbar.isValid());
    // The blank between date and time stays although no time follows, so callers that compare this
    // text have to include it.
    QCOMPARE(leer.toIsoString(), QStringLiteral("0000-00-00 "));
    QCOMPARE(unlesbar.toDisplayString(), QStringLiteral("00.00.0000 "));
    QCOMPARE(leer.getDate(), QDate());
    QVERIFY(leer.getTime().isNull());
    // A difference with an invalid value is 0, so a result of 0 alone does not show that two
    // values are equal.
    QCOMPARE(leer.getSekundenBis(Datum(QDate(2024, 3, 5))), qint64(0));
}

// Comparison goes by the moment, whatever the spelling or zone. In the last check 10:00 at +01:00
// and 11:00 at +02:00 are both 09:00 UTC and therefore equal.
void TestDatum::comparisons()
{
    const Datum frueh(QStringLiteral("2024-03-05 10:00:00"));
    const Datum spaet(QStringLiteral("2024-03-05T10:00:01"));
    QVERIFY(frueh < spaet);
    QVERIFY(spaet > frueh);
    QVERIFY(!(frueh > spaet));
    QVERIFY(spaet >= frueh);
    QVERIFY(frueh >= Datum(QDate(2024, 3, 5), QTime(10, 0)));
    QVERIFY(!(frueh >= spaet));
    QVERIFY(frueh != spaet);
    // The same moment in two zones is equal.
    QVERIFY(Datum(QStringLiteral("2024-03-05T10:00:00+01:00")) == Datum(QStringLiteral("2024-03-05T11:00:00+02:00")));
}

void TestDatum::differences_data()
{
    QTest::addColumn<int>("sekunden");
    QTest::addColumn<int>("minuten");

    QTest::newRow("89 seconds") << 89 << 1;
    QTest::newRow("90 seconds") << 90 << 2;
    QTest::newRow("-90 seconds") << -90 << -2;
    QTest::newRow("-89 seconds") << -89 << -1;
    QTest::newRow("29 seconds") << 29 << 0;
}

void TestDatum::minutenUeberIntHinaus()
{
    // More than 4000 years apart: the minutes stop at the ends of int.
    const Datum heute(QDate(2024, 3, 5), QTime(12, 0));
    // The distance is about 2.39 thousand million minutes, above the int limit of 2147483647. Cut
    // down to 32 bits it would turn negative, so a far future date would look past.
    const Datum weit(QDate(6573, 3, 6), QTime(8, 0));
    QCOMPARE(heute.getMinutenBis(weit), std::numeric_limits<int>::max());
    QCOMPARE(weit.getMinutenBis(heute), std::numeric_limits<int>::min());
}

// Goes there and back: the end is made with addSekunden and the distance measured again. Seconds
// and milliseconds have to come out exact and as 64-bit numbers, while minutes are rounded.
void TestDatum::differences()
{
    QFETCH(int, sekunden);
    QFETCH(int, minuten);
    const Datum start(QDate(2024, 3, 5), QTime(12, 0));
    const Datum ende = start.addSekunden(sekunden);
    QCOMPARE(start.getMinutenBis(ende), minuten);
    QCOMPARE(start.getSekundenBis(ende), qint64(sekunden));
    QCOMPARE(start.getMillisekundenBis(ende), qint64(sekunden) * 1000);
}

// The add and to methods return new values and leave start as it was, which is why start can be
// const and be used for all the sums.
void TestDatum::derivedValues()
{
    const Datum start(QStringLiteral("2024-03-05 23:30:00"));
    QCOMPARE(start.addTage(1).getDate(), QDate(2024, 3, 6));
    QCOMPARE(start.addMinuten(45).getTime().toQTime(), QTime(0, 15));
    QCOMPARE(start.addMinuten(45).getDate(), QDate(2024, 3, 6));
    // Days are counted by the calendar, not in blocks of 24 hours: from 23:30 to 00:15 is 45
    // minutes, but the date moves on by one.
    QCOMPARE(start.getTageBis(start.addMinuten(45)), 1);
    // A derived value carries no text, because the text of its source would no longer fit it.
    QCOMPARE(start.addTage(1).getText(), QString());

    // Keeps the moment and changes the clock reading: 14:00 at +01:00 becomes 13:00 UTC.
    const Datum utc = Datum(QStringLiteral("2024-03-05T14:00:00+01:00")).toUtc();
    QCOMPARE(utc.getTime().toQTime(), QTime(13, 0));
    QCOMPARE(utc.getOffsetFromUtc(), 0);
    // TZ is Europe/Berlin in the tests.
    QCOMPARE(utc.toLocalTime().getTime().toQTime(), QTime(14, 0));

    Datum utcWert(QDate(2024, 3, 5), QTime(14, 0));
    // Works the other way round from toUtc: the reading stays at 14:00 and is now taken as UTC, so
    // the moment changes.
    utcWert.setTimeSpec(Qt::UTC);
    QCOMPARE(utcWert.getOffsetFromUtc(), 0);
    QCOMPARE(utcWert.getTime().toQTime(), QTime(14, 0));
}

// Mode 1 rounds to the quarter hour and mode 2 to the full hour; 0 and the unknown 7 leave the
// value alone, seconds included.
void TestDatum::runden_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QDateTime>("wert");
    QTest::addColumn<QDateTime>("erwartet");

    const QDate tag(2024, 3, 5);
    auto um = [&tag](int h, int m, int s = 0, int ms = 0) { return QDateTime(tag, QTime(h, m, s, ms)); };
    QTest::newRow("none") << 0 << um(10, 7, 59) << um(10, 7, 59);
    // Whole minutes decide and seconds are dropped first. 10:07:59.999 is nearer to 10:15, yet it
    // goes down to 10:00, while minute 8 goes up. The same holds at 22 and 23, 37 and 38, 52 and
    // 53.
    QTest::newRow("quarter 10:07:59") << 1 << um(10, 7, 59, 999) << um(10, 0);
    QTest::newRow("quarter 10:08") << 1 << um(10, 8) << um(10, 15);
    QTest::newRow("quarter 10:22") << 1 << um(10, 22, 30) << um(10, 15);
    QTest::newRow("quarter 10:23") << 1 << um(10, 23) << um(10, 30);
    QTest::newRow("quarter 10:38") << 1 << um(10, 38) << um(10, 45);
    QTest::newRow("quarter 10:52") << 1 << um(10, 52) << um(10, 45);
    QTest::newRow("quarter 10:53") << 1 << um(10, 53) << um(11, 0);
    // Rounding up carries through hour, day, month and year.
    QTest::newRow("quarter new year")
        << 1 << QDateTime(QDate(2024, 12, 31), QTime(23, 59)) << QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    QTest::newRow("hour 10:29") << 2 << um(10, 29, 59) << um(10, 0);
    // Half past goes up, and any second before it goes down.
    QTest::newRow("hour 10:30") << 2 << um(10, 30) << um(11, 0);
    QTest::newRow("hour 23:45")
        << 2 << QDateTime(tag, QTime(23, 45)) << QDateTime(QDate(2024, 3, 6), QTime(0, 0));
    QTest::newRow("unknown mode keeps value") << 7 << um(10, 29, 1) << um(10, 29, 1);
}

// Rounds each row twice, once built from a QDateTime and once from text, since runden has to parse
// a text before it can change it.
void TestDatum::runden()
{
    QFETCH(int, modus);
    QFETCH(QDateTime, wert);
    QFETCH(QDateTime, erwartet);
    Datum datum(wert);
    datum.runden(modus);
    QCOMPARE(datum.toQDateTime(), erwartet);

    // An unparsed value is parsed first; the text stays.
    Datum text(wert.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    text.runden(modus);
    QCOMPARE(text.toQDateTime(), erwartet);
    QVERIFY(!text.getText().isEmpty());
}

void TestDatum::rundenUnterAugenblick()
{
    // While the clock is held, a table's lines round the same few values
    // again and again; each must come out as it does unheld, also where
    // values share a wall clock (the hour that comes twice, 25 October 2026
    // in Europe/Berlin) or are rounded by both modes, and on the day the
    // clock skips an hour (29 March 2026).
    const QDateTime sommerzeit = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toLocalTime();
    // 00:30 UTC is 02:30 summer time and an hour later it is 02:30 winter time. Starting from UTC
    // picks one of the two moments, which the local reading could not do.
    const QDateTime winterzeit = sommerzeit.addSecs(3600);
    // Guards the test data: if the local zone had no doubled hour here, the readings would differ
    // and the cases below would lose their point.
    QCOMPARE(sommerzeit.time(), winterzeit.time());
    // The last three values read 23:59:30 on the same day, but as local time, UTC and +02:00. A
    // result remembered by its clock reading alone would be handed to the wrong one.
    const QList<QDateTime> werte{sommerzeit,
                                 winterzeit,
                                 sommerzeit.addSecs(-20 * 60),
                                 winterzeit.addSecs(25 * 60),
                                 QDateTime(QDate(2026, 3, 29), QTime(1, 40)),
                                 QDateTime(QDate(2026, 3, 29), QTime(1, 54)),
                                 QDateTime(QDate(2026, 3, 29), QTime(3, 10)),
                                 QDateTime(QDate(2026, 3, 28), QTime(23, 59, 30)),
                                 QDateTime(QDate(2026, 3, 28), QTime(23, 59, 30), Qt::UTC),
                                 QDateTime(QDate(2026, 3, 28), QTime(23, 59, 30), Qt::OffsetFromUTC, 7200)};
    // Collected before any Augenblick exists, first the ten quarter-hour results and then the ten
    // for the hour. The loops further down have to keep this order, because n walks through the
    // same list.
    QList<QDateTime> erwartet;
    for (int rundung : {int(Datum::Viertelstunde), int(Datum::Stunde)}) {
        for (const QDateTime &wert : werte) {
            Datum datum(wert);
            datum.runden(rundung);
            erwartet << datum.toQDateTime();
        }
    }
    // Makes sure that the two 02:30 values stay apart in at least one mode. If both modes merged
    // them, a mix-up under the held clock could not show. at(werte.size()) is the first of the
    // hour results.
    QVERIFY(erwartet.at(0).toMSecsSinceEpoch() != erwartet.at(1).toMSecsSinceEpoch()
            || erwartet.at(werte.size()).toMSecsSinceEpoch() != erwartet.at(werte.size() + 1).toMSecsSinceEpoch());

    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        // Declared inside the loop, so each pass begins and ends its own hold. The second pass
        // therefore shows whether anything from the first one disturbs it.
        const TzClock::Augenblick augenblick;
        int n = 0;
        for (int rundung : {int(Datum::Viertelstunde), int(Datum::Stunde)}) {
            for (const QDateTime &wert : werte) {
                Datum datum(wert);
                datum.runden(rundung);
                const QDateTime gerundet = datum.toQDateTime();
                QCOMPARE(gerundet, erwartet.at(n));
                // QDateTime compares equal when the moments agree, whatever the zone. Spec and
                // offset are therefore checked on their own, or a UTC value that came back as
                // local time would pass.
                QCOMPARE(gerundet.timeSpec(), erwartet.at(n).timeSpec());
                QCOMPARE(gerundet.offsetFromUtc(), erwartet.at(n).offsetFromUtc());
                ++n;
            }
        }
    }
}

// Sets a fixed time, so the results can be written down. The minutes are added first and the sum
// is then rounded: 14:03 plus 10 is 14:13, which goes to 14:15.
void TestDatum::jetztPlusMinuten()
{
    TzClock::setJetzt(QDateTime(QDate(2026, 10, 21), QTime(14, 3, 5, 123)));
    QCOMPARE(Datum::getJetzt().toQDateTime(), QDateTime(QDate(2026, 10, 21), QTime(14, 3, 5, 123)));
    QCOMPARE(Datum::getJetztPlusMinuten(10, Datum::Viertelstunde).toQDateTime(),
             QDateTime(QDate(2026, 10, 21), QTime(14, 15)));
    // Without rounding, seconds and milliseconds survive the sum, also when the minutes are
    // negative.
    QCOMPARE(Datum::getJetztPlusMinuten(-4, Datum::Keine).toQDateTime(),
             QDateTime(QDate(2026, 10, 21), QTime(13, 59, 5, 123)));
    // Full seconds are cut off, not rounded; the 123 milliseconds show up in the next check, which
    // takes the remainder by 1000.
    QCOMPARE(Datum::getSekundenSeitEpoche(), QDateTime(QDate(2026, 10, 21), QTime(14, 3, 5)).toSecsSinceEpoch());
    QCOMPARE(Datum::getMillisekundenSeitEpoche() % 1000, qint64(123));
}

// One value with milliseconds goes through the formats, so each line shows how much is kept: the
// ISO text drops the milliseconds, the display text the seconds as well unless it is called with
// 1.
void TestDatum::texts()
{
    const Datum wert(QDate(2024, 3, 5), QTime(14, 7, 9, 250));
    QCOMPARE(wert.toIsoString(), QStringLiteral("2024-03-05 14:07:09"));
    QCOMPARE(wert.toDisplayString(), QStringLiteral("05.03.2024 14:07"));
    QCOMPARE(wert.toDisplayString(1), QStringLiteral("05.03.2024 14:07:09"));
    QCOMPARE(wert.toString(QStringLiteral("dd.MM.yy")), QStringLiteral("05.03.24"));
    // The first argument picks what joins date and time, 0 an underscore and 1 a blank; the second
    // adds the milliseconds.
    QCOMPARE(wert.toDateinamenString(0, true), QStringLiteral("2024-03-05_14-07-09-250"));
    QCOMPARE(wert.toDateinamenString(0, false), QStringLiteral("2024-03-05_14-07-09"));
    const QString mitBlank = wert.toDateinamenString(1, false);
    QCOMPARE(mitBlank, QStringLiteral("2024-03-05 14-07-09"));
    // Windows does not allow a colon in file names, so the time is written with hyphens.
    QVERIFY(!mitBlank.contains(QLatin1Char(':')));
}

// Each row gives the current time, the value, the rounding mode, whether to start with a capital,
// and the text. Rounding comes before the wording: 09:10 is shown as 09:15, and the day is chosen
// from the rounded value.
void TestDatum::relativText_data()
{
    QTest::addColumn<QDateTime>("jetzt");
    QTest::addColumn<QDateTime>("wert");
    QTest::addColumn<int>("rundung");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<QString>("erwartet");

    // Monday 19 October 2026, 10:02.
    const QDateTime montag(QDate(2026, 10, 19), QTime(10, 2));
    auto tag = [&montag](int tage, int h, int m) { return QDateTime(montag.date().addDays(tage), QTime(h, m)); };
    QTest::newRow("tomorrow, capital") << montag << tag(1, 9, 10) << 1 << true << "Morgen 09:15 Uhr";
    // 10:02 and 10:06 both round to 10:00, and equal results give "jetzt". The capital is asked
    // for here, but this word stays in lower case.
    QTest::newRow("same quarter is now") << montag << tag(0, 10, 6) << 1 << true << "jetzt";
    QTest::newRow("later today") << montag << tag(0, 16, 40) << 1 << false << "heute 16:45 Uhr";
    QTest::newRow("day after tomorrow, hour") << montag << tag(2, 9, 10) << 2 << false << "übermorgen 9 Uhr";
    QTest::newRow("3 days ahead: weekday") << montag << tag(3, 8, 0) << 1 << false << "Donnerstag 08:00 Uhr";
    QTest::newRow("6 days ahead: weekday") << montag << tag(6, 8, 0) << 1 << false << "Sonntag 08:00 Uhr";
    // Weekday names end at six days ahead. Seven days ahead it is Monday again, and the name alone
    // could be taken for today.
    QTest::newRow("7 days ahead: date") << montag << tag(7, 8, 0) << 1 << false << "26.10.2026 08:00 Uhr";
    QTest::newRow("earlier today") << montag << tag(0, 7, 0) << 2 << false << "heute 7 Uhr";
    QTest::newRow("yesterday") << montag << tag(-1, 18, 20) << 1 << true << "Gestern 18:15 Uhr";
    QTest::newRow("two days back") << montag << tag(-2, 18, 20) << 1 << false << "vorgestern 18:15 Uhr";
    // Looking back there are no weekday names: after "vorgestern" the text goes straight to the
    // date.
    QTest::newRow("3 days back: date") << montag << tag(-3, 18, 20) << 1 << false << "16.10.2026 18:15 Uhr";
    // 23:55 rounds to midnight, which belongs to the next day, so the text says "morgen" although
    // the value itself is today.
    QTest::newRow("rounded past midnight") << montag << tag(0, 23, 55) << 1 << false << "morgen 00:00 Uhr";
    // The current time is rounded too: 10:55 and 11:05 meet at 11:00.
    QTest::newRow("now rounded into the next hour")
        << QDateTime(montag.date(), QTime(10, 55)) << tag(0, 11, 5) << 1 << false << "jetzt";

    // Around the clock changes of Europe/Berlin (29 March and 25 October
    // 2026). In the hour that comes twice the same clock reading is two
    // moments, told apart by their UTC time.
    auto utc = [](int tag, int h, int m) {
        // Goes through seconds since the epoch, so the result is local time with the right one of
        // the two moments.
        return QDateTime::fromSecsSinceEpoch(
            QDateTime(QDate(2026, 10, tag), QTime(h, m), Qt::UTC).toSecsSinceEpoch(), Qt::LocalTime);
    };
    QTest::newRow("hour twice: its second time ahead") << utc(25, 0, 10) << utc(25, 1, 40) << 1 << false
                                                       << "heute 02:45 Uhr";
    // Now is 02:10 winter time and the value 02:40 summer time, half an hour earlier. By the clock
    // reading it seems to lie ahead, so the order has to come from the moments.
    QTest::newRow("hour twice: its first time behind") << utc(25, 1, 10) << utc(25, 0, 40) << 1 << false
                                                       << "heute 02:45 Uhr";
    QTest::newRow("over the autumn change by the calendar")
        << QDateTime(QDate(2026, 10, 24), QTime(23, 0)) << QDateTime(QDate(2026, 10, 26), QTime(0, 30)) << 1 << false
        << "übermorgen 00:30 Uhr";
    // 01:55 rounds up to 02:00, which is skipped on this day, and the clock shows 03:00 instead.
    QTest::newRow("rounded into the skipped hour")
        << QDateTime(QDate(2026, 3, 28), QTime(12, 0)) << QDateTime(QDate(2026, 3, 29), QTime(1, 55)) << 1 << true
        << "Morgen 03:00 Uhr";
    QTest::newRow("spring change, hour") << QDateTime(QDate(2026, 3, 28), QTime(23, 10))
                                         << QDateTime(QDate(2026, 3, 29), QTime(3, 10)) << 2 << false
                                         << "morgen 3 Uhr";
}

// Asks for each text twice, first with the clock free and then with it held, and expects no
// difference. The hold ends with the function, before cleanup resets the clock.
void TestDatum::relativText()
{
    QFETCH(QDateTime, jetzt);
    QFETCH(QDateTime, wert);
    QFETCH(int, rundung);
    QFETCH(bool, gross);
    QFETCH(QString, erwartet);
    TzClock::setJetzt(jetzt);
    QCOMPARE(Datum::getRelativText(Datum(wert), rundung, gross), erwartet);
    // Tables hold the moment over their lines; the text stays the same.
    const TzClock::Augenblick augenblick;
    QCOMPARE(Datum::getRelativText(Datum(wert), rundung, gross), erwartet);
}

void TestDatum::relativeTexteUnterAugenblick()
{
    // The lines of a table ask for the texts of a few values again and
    // again while the clock is held; each text must be the one the value
    // gets unheld, whatever was asked before it: values that share a wall
    // clock (the hour that comes twice on 25 October 2026), both modes,
    // both capitals, and another moment set during the hold.
    const QDateTime sommerzeit = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toLocalTime();
    // The first two values share the reading 02:30, and the third and the last share 09:05, once
    // local and once UTC. These are the pairs a text kept by reading alone would confuse.
    const QList<QDateTime> werte{sommerzeit,
                                 sommerzeit.addSecs(3600),
                                 QDateTime(QDate(2026, 10, 25), QTime(9, 5)),
                                 QDateTime(QDate(2026, 10, 27), QTime(16, 40)),
                                 QDateTime(QDate(2026, 10, 24), QTime(23, 55)),
                                 QDateTime(QDate(2026, 10, 25), QTime(9, 5), Qt::UTC)};
    const QList<QDateTime> momente{QDateTime(QDate(2026, 10, 24), QTime(22, 0)),
                                   QDateTime(QDate(2026, 10, 25), QTime(2, 40))};
    // Builds 3 modes times 2 capitals times 6 values, 36 texts in a fixed order, so two runs can
    // be compared as whole lists.
    const auto alleTexte = [&]() {
        QStringList texte;
        for (int rundung : {int(Datum::Keine), int(Datum::Viertelstunde), int(Datum::Stunde)}) {
            for (bool gross : {false, true}) {
                for (const QDateTime &wert : werte)
                    texte << Datum::getRelativText(Datum(wert), rundung, gross);
            }
        }
        return texte;
    };
    // Taken with the clock set but not held, one list for each moment, to serve as the measure for
    // the held runs.
    QList<QStringList> erwartet;
    for (const QDateTime &moment : momente) {
        TzClock::setJetzt(moment);
        erwartet << alleTexte();
    }
    // If both moments gave the same texts, a text left over from the first could not be noticed
    // under the second.
    QVERIFY(erwartet.at(0) != erwartet.at(1));

    // One hold spans both passes, and setJetzt is called within it. Texts made for the earlier
    // moment must not come back after the change, and the second pass returns to the first moment
    // to test that direction too.
    const TzClock::Augenblick augenblick;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        for (int i = 0; i < momente.size(); ++i) {
            TzClock::setJetzt(momente.at(i));
            QCOMPARE(alleTexte(), erwartet.at(i));
        }
    }
}

// Sets no time zone itself: the environment of the test run has to provide Europe/Berlin, or the
// rows about the clock changes fail.
QTEST_GUILESS_MAIN(TestDatum)
#include "tst_datum.moc"
