/*
 * Checks the weekly timetable of a tour: reading it from XML, asking which departures can still be
 * reached, finding the arrival of one departure and writing the tour back. ladeTour() reads the
 * shared fixture, and abfahrtTexte() turns departures into short texts so that whole lists can be
 * compared at once. Weekdays are numbered as in Qt, from 1 for Monday to 7 for Sunday. Tests that
 * depend on the current time pin TzClock first, and cleanup() resets it. Reading keeps arrivals to
 * the second while writing rounds them to quarter hours, so a written tour is not an exact copy.
 */
#include "protocol/model/webtour.h"
#include "tests/protocol/belegtesthilfe.h"
#include "utils/tzclock.h"

#include <QtTest>

using BelegTest::fixture;

namespace {

// A read failure gives a warning and the tour is returned as it stands; the warning then explains
// why the compares after it fail.
WebTour ladeTour()
{
    QDomDocument dokument;
    WebTour tour;
    if (!tour.fromXml(fixture(dokument, QStringLiteral("protocol/tour.xml")), 0, TzVersion(59, 0, 0, 0)))
        qWarning("tour.xml not readable");
    return tour;
}

// Gives departure and deadline as in 07:30/07:00, where 00:00 after the slash means that no
// deadline was set. Arrivals are not part of the text, so a test that cares about them has to
// check them separately.
QStringList abfahrtTexte(const QList<WebTour::Abfahrt> &abfahrten)
{
    QStringList texte;
    for (const WebTour::Abfahrt &abfahrt : abfahrten)
        texte << abfahrt.abfahrt.toString(0) + QLatin1Char('/') + abfahrt.bestellannahmeschluss.toString(0);
    return texte;
}

} // namespace

class TestWebTour : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void readsTheTimetable();
    void refusesOtherElements();
    void readingAddsToTheTimetable();
    void reachableDepartures_data();
    void reachableDepartures();
    void reachableAtTheClock_data();
    void reachableAtTheClock();
    void arrivalOfADeparture_data();
    void arrivalOfADeparture();
    void writesArrivalOnQuarterHours_data();
    void writesArrivalOnQuarterHours();
    void roundTrip();
};

// Runs after each test function and data row, so a pinned time cannot leak into the next one.
void TestWebTour::cleanup()
{
    TzClock::reset();
}

void TestWebTour::readsTheTimetable()
{
    const WebTour tour = ladeTour();
    QCOMPARE(tour.getId(), 12);
    QCOMPARE(tour.getName(), QStringLiteral("Nord-Tour Hamburg"));
    QCOMPARE(tour.getZgId(), 3);
    QVERIFY(tour.hasAbfahrten());
    // The Friday departure sits in a nested element and is read all the same.
    QCOMPARE(tour.getWochentage(), (QList<int>{1, 3, 5}));
    // A default Zeit sets no lower limit and returns the whole day. The two departures at 11:00
    // both stay, the one with the later deadline first, so entries are neither merged nor sorted
    // by deadline.
    QCOMPARE(abfahrtTexte(tour.getAbfahrten(1, Zeit())),
             (QStringList{"07:30/07:00", "09:30/00:00", "10:00/00:00", "11:00/10:30", "11:00/09:45"}));
    // Arriving before leaving is dropped, arriving as it leaves is kept.
    QCOMPARE(abfahrtTexte(tour.getAbfahrten(3, Zeit())), QStringList{"14:00/13:00"});
    QCOMPARE(tour.getAbfahrten(3, Zeit()).first().ankunft.toQTime(), QTime(14, 0));
    QVERIFY(tour.getAbfahrten(2, Zeit()).isEmpty());
}

// The reader looks at the given element alone: it does not search the children of tourfahrt for a
// tour, and Tour with a capital T is refused too. The id staying 0 shows that neither 4 nor 5 was
// taken over.
void TestWebTour::refusesOtherElements()
{
    QDomDocument dokument;
    QVERIFY(dokument.setContent(QStringLiteral("<tourfahrt id=\"4\"><Tour id=\"5\"/></tourfahrt>")));
    WebTour tour;
    QVERIFY(!tour.fromXml(dokument.documentElement(), 0, TzVersion(59, 0, 0, 0)));
    QVERIFY(!tour.fromXml(dokument.documentElement().firstChildElement(), 0, TzVersion(59, 0, 0, 0)));
    QVERIFY(!tour.fromXml(QDomElement(), 0, TzVersion(59, 0, 0, 0)));
    QCOMPARE(tour.getId(), 0);
    QVERIFY(!tour.hasAbfahrten());
    QVERIFY(tour.getWochentage().isEmpty());
}

// A second read into the same object doubles the entries: Monday goes from 5 to 10, Friday from 1
// to 2. Use a fresh WebTour to replace a timetable.
void TestWebTour::readingAddsToTheTimetable()
{
    QDomDocument dokument;
    const QDomElement element = fixture(dokument, QStringLiteral("protocol/tour.xml"));
    WebTour tour;
    QVERIFY(tour.fromXml(element, 0, TzVersion(59, 0, 0, 0)));
    QVERIFY(tour.fromXml(element, 0, TzVersion(59, 0, 0, 0)));
    QCOMPARE(tour.getAbfahrten(1, Zeit()).size(), 10);
    QCOMPARE(tour.getAbfahrten(5, Zeit()).size(), 2);
}

// What counts is the deadline, or the departure itself where the deadline is 00:00. At 10:00 the
// departure 10:00/00:00 is still reachable and 11:00/10:30 as well, but 11:00/09:45 is not,
// although it leaves at the same time. A limit of midnight works like no limit.
void TestWebTour::reachableDepartures_data()
{
    QTest::addColumn<int>("wochentag");
    QTest::addColumn<QTime>("ab");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("midnight gives all") << 1 << QTime(0, 0)
                                        << QStringList{"07:30/07:00", "09:30/00:00", "10:00/00:00", "11:00/10:30",
                                                       "11:00/09:45"};
    QTest::newRow("at 10:00") << 1 << QTime(10, 0) << QStringList{"10:00/00:00", "11:00/10:30"};
    QTest::newRow("deadline itself is reachable") << 1 << QTime(7, 0)
                                                  << QStringList{"07:30/07:00", "09:30/00:00", "10:00/00:00",
                                                                 "11:00/10:30", "11:00/09:45"};
    QTest::newRow("one minute late") << 1 << QTime(7, 1)
                                     << QStringList{"09:30/00:00", "10:00/00:00", "11:00/10:30", "11:00/09:45"};
    QTest::newRow("after the last deadline") << 1 << QTime(10, 31) << QStringList{};
    QTest::newRow("weekday without tour") << 2 << QTime(8, 0) << QStringList{};
    QTest::newRow("one millisecond after midnight") << 3 << QTime(0, 0, 0, 1) << QStringList{"14:00/13:00"};
}

void TestWebTour::reachableDepartures()
{
    QFETCH(int, wochentag);
    QFETCH(QTime, ab);
    QFETCH(QStringList, erwartet);
    QCOMPARE(abfahrtTexte(ladeTour().getAbfahrten(wochentag, Zeit(ab))), erwartet);
}

// The rows around 13:00 differ by two seconds, so the deadline is compared to the second and not
// just to the minute.
void TestWebTour::reachableAtTheClock_data()
{
    QTest::addColumn<QDateTime>("jetzt");
    QTest::addColumn<QStringList>("erwartet");

    // 2026-10-19 is a Monday, 2026-10-21 a Wednesday.
    QTest::newRow("Monday morning") << QDateTime(QDate(2026, 10, 19), QTime(9, 40))
                                    << QStringList{"10:00/00:00", "11:00/10:30", "11:00/09:45"};
    QTest::newRow("Monday noon") << QDateTime(QDate(2026, 10, 19), QTime(12, 0)) << QStringList{};
    QTest::newRow("Wednesday before the deadline") << QDateTime(QDate(2026, 10, 21), QTime(12, 59, 59))
                                                   << QStringList{"14:00/13:00"};
    QTest::newRow("Wednesday after the deadline") << QDateTime(QDate(2026, 10, 21), QTime(13, 0, 1)) << QStringList{};
}

void TestWebTour::reachableAtTheClock()
{
    QFETCH(QDateTime, jetzt);
    QFETCH(QStringList, erwartet);
    TzClock::setJetzt(jetzt);
    // Weekday and time of day both come from the pinned clock. Taking one of them from the system
    // would make the rows depend on the day of the run.
    const Datum heute = Datum::getJetzt();
    QCOMPARE(abfahrtTexte(ladeTour().getAbfahrten(heute.getDate().dayOfWeek(), Zeit::getJetzt())), erwartet);
}

// getAbfahrtAm answers with the given date and the arrival time. The departure must match in
// weekday and to the second; without a match the time is 00:00:00, which callers have to tell
// apart from a real arrival. Friday gives 23:55:00, so the arrival is not rounded here.
void TestWebTour::arrivalOfADeparture_data()
{
    QTest::addColumn<QString>("zeitpunkt");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("Monday 07:30 arrives 09:10") << "2026-10-19 07:30:00" << "2026-10-19 09:10:00";
    QTest::newRow("first of two at 11:00 counts") << "2026-10-19 11:00:00" << "2026-10-19 12:40:00";
    QTest::newRow("no departure at 07:31") << "2026-10-19 07:31:00" << "2026-10-19 00:00:00";
    QTest::newRow("one second off") << "2026-10-19 07:30:01" << "2026-10-19 00:00:00";
    QTest::newRow("other weekday") << "2026-10-20 07:30:00" << "2026-10-20 00:00:00";
    QTest::newRow("Friday arrives late") << "2026-10-23 16:00:00" << "2026-10-23 23:55:00";
}

void TestWebTour::arrivalOfADeparture()
{
    QFETCH(QString, zeitpunkt);
    QFETCH(QString, erwartet);
    QCOMPARE(ladeTour().getAbfahrtAm(Datum(zeitpunkt)).toIsoString(), erwartet);
}

// Seconds are dropped before rounding: 09:07:59 counts as minute 7 and goes down to 09:00,
// although 09:15 is closer. Minute 8 goes up to 15, 22 down to 15, 23 up to 30. Rounding up from
// 23:55 wraps to 00:00 and does not carry a date.
void TestWebTour::writesArrivalOnQuarterHours_data()
{
    QTest::addColumn<QString>("ankunft");
    QTest::addColumn<QString>("geschrieben");

    QTest::newRow("09:07 down") << "09:07:59" << "09:00:00";
    QTest::newRow("09:08 up") << "09:08:00" << "09:15:00";
    QTest::newRow("09:22") << "09:22:30" << "09:15:00";
    QTest::newRow("09:23") << "09:23:00" << "09:30:00";
    QTest::newRow("09:38") << "09:38:00" << "09:45:00";
    QTest::newRow("09:53 next hour") << "09:53:00" << "10:00:00";
    QTest::newRow("23:55 past midnight") << "23:55:00" << "00:00:00";
}

void TestWebTour::writesArrivalOnQuarterHours()
{
    QFETCH(QString, ankunft);
    QFETCH(QString, geschrieben);
    // A day on which the clocks change must not move the arrival.
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 29), QTime(12, 0)));

    QDomDocument quelle;
    // 2026-03-29 is a Sunday, hence weekday 7, and 02:00 falls into the hour that Central European
    // clocks skip that day. The arrivals in the rows are later than 02:00, otherwise the reader
    // would drop the entry.
    QVERIFY(quelle.setContent(QStringLiteral("<tour id=\"1\" name=\"T\" zgid=\"2\"><tourfahrt wochentag=\"7\" "
                                             "abfahrt=\"02:00:00\" ankunft=\"%1\"/></tour>")
                                  .arg(ankunft)));
    WebTour tour;
    QVERIFY(tour.fromXml(quelle.documentElement(), 0, TzVersion(59, 0, 0, 0)));

    QDomDocument ziel;
    const QDomElement element = tour.toXml(ziel, ClientKordo, TzVersion(59, 0, 0, 0));
    const QDomElement fahrt = element.firstChildElement(QStringLiteral("tourfahrt"));
    QCOMPARE(fahrt.attribute(QStringLiteral("ankunft")), geschrieben);
    QCOMPARE(fahrt.attribute(QStringLiteral("abfahrt")), QStringLiteral("02:00:00"));
    // The source has no deadline; the writer still puts the attribute out, as midnight.
    QCOMPARE(fahrt.attribute(QStringLiteral("bestellannahmeschluss")), QStringLiteral("00:00:00"));
}

void TestWebTour::roundTrip()
{
    // Monday 08:00 is past the 07:30 departure, yet five Monday entries are expected below:
    // writing does not filter by the clock.
    TzClock::setJetzt(QDateTime(QDate(2026, 10, 19), QTime(8, 0)));
    const WebTour tour = ladeTour();
    QDomDocument dokument;
    const QDomElement element = tour.toXml(dokument, ClientShop, TzVersion(59, 0, 0, 0));
    QVERIFY(element.parentNode().isNull());
    QCOMPARE(element.tagName(), QStringLiteral("tour"));
    QCOMPARE(element.attribute(QStringLiteral("id")), QStringLiteral("12"));
    QCOMPARE(element.attribute(QStringLiteral("name")), QStringLiteral("Nord-Tour Hamburg"));
    QCOMPARE(element.attribute(QStringLiteral("zgid")), QStringLiteral("3"));
    // Weekday by weekday, each in the order read; the nested one comes out flat.
    const QDomNodeList fahrten = element.childNodes();
    // Five for Monday and one each for Wednesday and Friday. The Wednesday entry that arrives
    // before it leaves was dropped on reading and is not written.
    QCOMPARE(fahrten.size(), 7);
    QStringList tage;
    for (int i = 0; i < fahrten.size(); ++i)
        tage << fahrten.at(i).toElement().attribute(QStringLiteral("wochentag"));
    QCOMPARE(tage, (QStringList{"1", "1", "1", "1", "1", "3", "5"}));
    QCOMPARE(fahrten.at(4).toElement().attribute(QStringLiteral("ankunft")), QStringLiteral("12:45:00"));

    WebTour wieder;
    QVERIFY(wieder.fromXml(element, 0, TzVersion(59, 0, 0, 0)));
    QCOMPARE(wieder.getId(), 12);
    QCOMPARE(wieder.getZgId(), 3);
    // Friday is left out because it is lost on rereading. The rounded arrivals do not disturb this
    // compare, as abfahrtTexte() leaves them out.
    for (int tag : {1, 3})
        QCOMPARE(abfahrtTexte(wieder.getAbfahrten(tag, Zeit())), abfahrtTexte(tour.getAbfahrten(tag, Zeit())));
    // The Friday arrival was rounded into the next day: 00:00 now reads as
    // earlier than the departure, so that entry does not survive a second trip.
    QCOMPARE(wieder.getWochentage(), (QList<int>{1, 3}));
}

QTEST_GUILESS_MAIN(TestWebTour)
#include "tst_webtour.moc"
