/*
 * Checks which tour departures a KordoWarenkorb offers for a date and a delivery charge, with the
 * departures coming either from a test server or from the configured tours. The tests run against
 * a clock fixed through TzClock, fill m_monate or the configuration, call getTourFahrten() and
 * compare short texts made from the result. init() puts the shared state back before each test and
 * data row: clock, configuration, time-out, prepared replies and recorded requests. Those recorded
 * requests show when the basket asked the server for a month and when it answered from an earlier
 * lookup.
 */
#include "client/basket/kordowarenkorb.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/zustandsmelder.h"
#include "utils/tzclock.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

using namespace WarenkorbTest;

namespace {

// The zone is named explicitly, so the moment handed to TzClock does not depend on the time zone
// of the machine.
QDateTime berlin(const QDate &datum, const QTime &zeit)
{
    return QDateTime(datum, zeit, QTimeZone("Europe/Berlin"));
}

// The planned time also fills departure and arrival, which is why the expected texts for server
// departures end with the same time they start with. Without a deadline the attribute is still
// written, but empty.
QString fahrt(int id, const QString &geplant, const QString &schluss = QString())
{
    return QStringLiteral(R"(<tourfahrt id="%1" name="Tour %1" geplant="%2" abfahrt="%2" ankunft="%2" )"
                          R"(bestellannahmeschluss="%3"/>)")
        .arg(id)
        .arg(geplant, schluss);
}

// The departures as "id name planned deadline arrival" in local time.
QStringList fahrten(const PelmoraTourFahrtListe &liste)
{
    QStringList texte;
    for (const PelmoraTourFahrt &f : liste.getTourFahrten()) {
        // An invalid time becomes "-", so a missing deadline is visible in the comparison. Valid
        // times go through toLocalTime(), so the expected texts hold only while the process runs
        // on Berlin time, which initTestCase() checks.
        const auto zeit = [](const Datum &d) {
            return d.isValid() ? d.toQDateTime().toLocalTime().toString(QStringLiteral("dd.MM. hh:mm"))
                               : QStringLiteral("-");
        };
        // The id is filled in first, the four texts together in one arg() call, so a percent sign
        // in a tour name could not be taken for a later placeholder.
        texte << QStringLiteral("%1 %2 %3 bis %4 an %5")
                     .arg(f.getId())
                     .arg(f.getName(), zeit(f.getGeplant()), zeit(f.getBestellannahmeschluss()),
                          zeit(f.getAnkunft()));
    }
    return texte;
}

// Keeps the order of the list, so comparisons with this text check the order of the departures
// too.
QStringList ids(const PelmoraTourFahrtListe &liste)
{
    QStringList texte;
    for (const PelmoraTourFahrt &f : liste.getTourFahrten())
        texte << QString::number(f.getId());
    return texte;
}

// Tours of the configuration: two of charge 3 leaving on Mondays (1) and
// Sundays (7), one of charge 4 on Mondays.
const char *Touren = R"(
    <tour id="8" name=" Tour Nord " zgid="3">
      <tourfahrt wochentag="1" abfahrt="07:30:00" ankunft="09:00:00" bestellannahmeschluss="07:00:00"/>
      <tourfahrt wochentag="1" abfahrt="09:40:00" ankunft="10:10:00"/>
      <tourfahrt wochentag="1" abfahrt="11:00:00" ankunft="12:15:00" bestellannahmeschluss="10:30:00"/>
      <tourfahrt wochentag="3" abfahrt="13:00:00" ankunft="14:15:00" bestellannahmeschluss="12:30:00"/>
      <tourfahrt wochentag="7" abfahrt="01:30:00" ankunft="01:50:00" bestellannahmeschluss="01:00:00"/>
      <tourfahrt wochentag="7" abfahrt="02:30:00" ankunft="02:50:00" bestellannahmeschluss="02:15:00"/>
      <tourfahrt wochentag="7" abfahrt="03:30:00" ankunft="03:50:00" bestellannahmeschluss="03:20:00"/>
    </tour>
    <tour id="9" name="Tour Ost" zgid="3">
      <tourfahrt wochentag="1" abfahrt="12:00:00" ankunft="13:30:00"/>
      <tourfahrt wochentag="7" abfahrt="10:00:00" ankunft="11:00:00" bestellannahmeschluss="09:00:00"/>
    </tour>
    <tour id="10" name="Tour Süd" zgid="4">
      <tourfahrt wochentag="1" abfahrt="10:00:00" ankunft="11:30:00" bestellannahmeschluss="08:00:00"/>
    </tour>)";

} // namespace

// Qt Test runs the private slots in the order of declaration. init() runs again before each row
// that a _data slot supplies, so rows cannot influence one another through the server or the
// settings.
class TestKordoWarenkorbTouren : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void serverMonthAskedOnce();
    void monthEnds_data();
    void monthEnds();
    void failedMonthStaysEmptyUntilCacheEmptied_data();
    void failedMonthStaysEmptyUntilCacheEmptied();
    void closedDeparturesLeaveTheResultOnly();
    void departuresOfTheConfiguration();
    void configuredDeparturesOfToday();
    void configuredDepartureWithoutDeadlineLeaves_data();
    void configuredDepartureWithoutDeadlineLeaves();
    void clockChangeDays_data();
    void clockChangeDays();
    void serverMonthWithClockChange();

private:
    void setMonat(const QString &datumvon, const QStringList &fahrten);
    QStringList monateGefragt() const;

    TestPelmoraServer m_server;
    // Maps the first day of a month, as yyyy-MM-dd, to the departures the server returns for it.
    // The reply handler reads it when a request arrives, so a test may fill it after init().
    QMap<QString, QString> m_monate;
};

void TestKordoWarenkorbTouren::initTestCase()
{
    // QSignalSpy can record only argument types known to the meta-type system, so the type is
    // registered before the first spy is created.
    qRegisterMetaType<PelmoraClientConnector::State>();
    initProgramm();
    // Noon on 29 March 2026 is already summer time in Berlin, two hours or 7200 seconds ahead of
    // UTC. If the local zone differed, the texts built with toLocalTime() would be wrong in many
    // tests; this stops the run at the start.
    QCOMPARE(QDateTime(QDate(2026, 3, 29), QTime(12, 0)).offsetFromUtc(), 7200);
    QVERIFY(m_server.start());
    QVERIFY(setProfilFuer(m_server));
}

void TestKordoWarenkorbTouren::init()
{
    // A Tuesday morning, before the March dates most tests ask for. Tests that depend on the
    // moment set their own clock afterwards.
    TzClock::setJetzt(berlin(QDate(2026, 3, 10), QTime(9, 30)));
    // With 59 the lookups reach the test server. The tests that expect departures from these same
    // tours call setConfig() again with 51 and then see no request.
    setConfig(QString::fromUtf8(Touren), 59);
    // failedMonthStaysEmptyUntilCacheEmptied() shortens this shared setting; restoring it here
    // also covers a run of that test which ends early on a failed check.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_monate.clear();
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    // The departures of the month asked for, by its first day.
    m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &empfang) {
        const QString von = empfang.inhalt.documentElement().attribute(QStringLiteral("datumvon"));
        // A month without an entry yields a well-formed empty list, so the basket sees a
        // successful answer with no departures rather than an error.
        return TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<tourfahrtliste>%1</tourfahrtliste>")
                                                         .arg(m_monate.value(von)));
    });
}

void TestKordoWarenkorbTouren::cleanupTestCase()
{
    TzClock::reset();
}

// The key must be the first day of the month exactly as the request writes it in datumvon,
// otherwise the handler finds nothing. A second call for the same month replaces the first.
void TestKordoWarenkorbTouren::setMonat(const QString &datumvon, const QStringList &liste)
{
    m_monate.insert(datumvon, liste.join(QString()));
}

// The requests as "from..to zgid".
QStringList TestKordoWarenkorbTouren::monateGefragt() const
{
    QStringList texte;
    for (const TestPelmoraServer::Empfang &empfang : m_server.empfangen()) {
        const QDomElement inhalt = empfang.inhalt.documentElement();
        // A missing attribute reads as an empty text, so a request without zgid ends in a blank
        // after the date range.
        texte << QStringLiteral("%1 %2..%3 %4")
                     .arg(empfang.requestKey, inhalt.attribute(QStringLiteral("datumvon")),
                          inhalt.attribute(QStringLiteral("datumbis")), inhalt.attribute(QStringLiteral("zgid")));
    }
    return texte;
}

// Follows one basket through several days, months and charges and counts the requests after each
// step. One answer has to serve its whole month, separately for each charge.
void TestKordoWarenkorbTouren::serverMonthAskedOnce()
{
    setMonat(QStringLiteral("2026-03-01"),
             {fahrt(1, "2026-03-14 07:30:00", "2026-03-14 07:00:00"),
              // Planned on the 2nd, ordered until the evening before.
              fahrt(2, "2026-03-02 06:00:00", "2026-03-01 18:00:00"),
              fahrt(3, "2026-03-20 11:00:00"), fahrt(4, "2026-03-14 12:00:00", "2026-03-14 11:00:00"),
              // A departure of another month leaves April for its own request.
              fahrt(5, "2026-04-01 00:30:00")});
    setMonat(QStringLiteral("2026-04-01"), {fahrt(6, "2026-04-01 08:00:00")});
    // Lies before the earliest deadline, 1 March 18:00, so no departure is missing merely because
    // it is closed.
    TzClock::setJetzt(berlin(QDate(2026, 2, 27), QTime(17, 0)));

    KordoWarenkorb korb;
    ZustandsMelder melder;
    QSignalSpy spy(&melder, &ZustandsMelder::stateChanged);
    QCOMPARE(fahrten(korb.getTourFahrten(QDate(2026, 3, 14), 3, &melder)),
             (QStringList{"1 Tour 1 14.03. 07:30 bis 14.03. 07:00 an 14.03. 07:30",
                          "4 Tour 4 14.03. 12:00 bis 14.03. 11:00 an 14.03. 12:00"}));
    // The object passed to the lookup receives the state changes of the request.
    QVERIFY(!spy.isEmpty());
    QCOMPARE(monateGefragt(), QStringList{"tourfahrtanfrage 2026-03-01..2026-03-31 3"});
    QCOMPARE(m_server.letzterEmpfang().attribut(QStringLiteral("client")), QStringLiteral("kordo"));

    // These days come from the March answer already held. Departure 2 appears on the 2nd, its
    // planned day, and not on the 1st, where its deadline lies. Days without departures, the 1st
    // and the 31st, count as known too and cause no request.
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 20), 3)), QStringList{"3"});
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 2), 3)), QStringList{"2"});
    QVERIFY(korb.getTourFahrten(QDate(2026, 3, 1), 3).getTourFahrten().isEmpty());
    QVERIFY(korb.getTourFahrten(QDate(2026, 3, 31), 3).getTourFahrten().isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 1);

    // Departure 5 arrived with the March answer but is planned for 1 April. Had it been filed
    // there, April would look known and the result would be 5 instead of 6.
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 4, 1), 3)), QStringList{"6"});
    // Another delivery charge is a lookup of its own; no charge sends no id.
    korb.getTourFahrten(QDate(2026, 3, 14), 4);
    korb.getTourFahrten(QDate(2026, 3, 14), 0);
    // An invalid date gives an empty list and no request: the comparison below still finds just
    // the four earlier ones.
    QVERIFY(korb.getTourFahrten(QDate(), 3).getTourFahrten().isEmpty());
    QCOMPARE(monateGefragt(), (QStringList{"tourfahrtanfrage 2026-03-01..2026-03-31 3",
                                           "tourfahrtanfrage 2026-04-01..2026-04-30 3",
                                           "tourfahrtanfrage 2026-03-01..2026-03-31 4",
                                           "tourfahrtanfrage 2026-03-01..2026-03-31 "}));

    // A copy of the basket shares what was looked up; a new basket asks again.
    KordoWarenkorb kopie = korb;
    QCOMPARE(ids(kopie.getTourFahrten(QDate(2026, 3, 14), 3)), (QStringList{"1", "4"}));
    QCOMPARE(m_server.anzahlEmpfangen(), 4);
    KordoWarenkorb neu;
    neu.getTourFahrten(QDate(2026, 3, 14), 3);
    QCOMPARE(m_server.anzahlEmpfangen(), 5);
}

// Covers the lengths of month that matter: 28 and 29 days in February, 30 in April, and December,
// whose end must not run into the next year. Apart from the first row, the date asked for is
// itself the last day of its month.
void TestKordoWarenkorbTouren::monthEnds_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("monat");

    QTest::newRow("February") << QDate(2026, 2, 10) << "2026-02-01..2026-02-28";
    QTest::newRow("February of a leap year") << QDate(2028, 2, 29) << "2028-02-01..2028-02-29";
    QTest::newRow("April") << QDate(2026, 4, 30) << "2026-04-01..2026-04-30";
    QTest::newRow("December") << QDate(2026, 12, 31) << "2026-12-01..2026-12-31";
}

void TestKordoWarenkorbTouren::monthEnds()
{
    QFETCH(QDate, datum);
    QFETCH(QString, monat);
    KordoWarenkorb korb;
    // Charge 7 has no tour in the configuration, yet the request is sent with it. The February
    // 2026 row also shows that a month before the current clock is asked for.
    korb.getTourFahrten(datum, 7);
    QCOMPARE(monateGefragt(), QStringList{QStringLiteral("tourfahrtanfrage %1 7").arg(monat)});
}

// Each row pairs one kind of failure with one way of emptying the basket, so both failures and
// both ways are covered, though not every combination.
void TestKordoWarenkorbTouren::failedMonthStaysEmptyUntilCacheEmptied_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("antwort");
    QTest::addColumn<int>("zustand");
    QTest::addColumn<bool>("perClear");

    QTest::newRow("server message, then cleared")
        << TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Wartung")) << 3 << true;
    QTest::newRow("time-out, then lines sent") << TestPelmoraServer::Antwort::stille() << 2 << false;
}

void TestKordoWarenkorbTouren::failedMonthStaysEmptyUntilCacheEmptied()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(int, zustand);
    QFETCH(bool, perClear);

    // The server does have departures for this month. An empty result at first can therefore come
    // only from the failed request, and the later success shows that the month was really asked
    // again.
    setMonat(QStringLiteral("2026-10-01"), {fahrt(1, "2026-10-25 10:00:00"), fahrt(2, "2026-10-26 10:00:00")});
    // This reply for the one request type takes the place of the general handler set in init().
    m_server.setAntwort(RequestTourFahrtAnfrage, antwort);
    // Short against the default, yet long enough for the request to reach
    // the silent server on a loaded machine.
    if (antwort.stumm)
        KordoSettings::instance()->setServerTimeOut(2000);

    KordoWarenkorb korb;
    // Gives the basket one line, so that removeGesendete() has something to remove and isEmpty()
    // below means something.
    korb.addArtikel(einfacherArtikel(1), false);
    ZustandsMelder melder;
    QSignalSpy spy(&melder, &ZustandsMelder::stateChanged);
    QVERIFY(korb.getTourFahrten(QDate(2026, 10, 25), 3, &melder).getTourFahrten().isEmpty());
    // Only the last reported state counts, as earlier ones may be steps on the way to the failure.
    QCOMPARE(spy.last().at(0).toInt(), zustand);
    // Every day of the month, the day the clocks go back included, is known
    // to have nothing now.
    for (QDate tag(2026, 10, 1); tag.month() == 10; tag = tag.addDays(1))
        QVERIFY(korb.getTourFahrten(tag, 3).getTourFahrten().isEmpty());
    // The first call and the 31 days of the loop together made one request. A failed month is
    // remembered as empty instead of costing another wait for each day.
    QCOMPARE(m_server.anzahlEmpfangen(), 1);

    // Once the cache is emptied the month is asked again.
    KordoSettings::instance()->setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    // The failing reply has to go before the second attempt, or the month would fail again.
    m_server.clearAntworten();
    m_server.setAntwortHandler([this](const TestPelmoraServer::Empfang &) {
        return TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<tourfahrtliste>%1</tourfahrtliste>")
                                                         .arg(m_monate.value(QStringLiteral("2026-10-01"))));
    });
    // Both branches leave the basket without lines, and either must also drop the remembered
    // months.
    if (perClear)
        korb.clear();
    else
        korb.removeGesendete(korb.getPositionen(), QSet<int>{0});
    QVERIFY(korb.isEmpty());
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 10, 25), 3)), QStringList{"1"});
    QCOMPARE(m_server.anzahlEmpfangen(), 2);
}

// Moves the clock forwards and then back over one cached month, to show that closed departures are
// filtered on each call and not deleted from the cache.
void TestKordoWarenkorbTouren::closedDeparturesLeaveTheResultOnly()
{
    setMonat(QStringLiteral("2026-03-01"),
             {fahrt(1, "2026-03-14 07:30:00", "2026-03-14 07:00:00"), fahrt(2, "2026-03-14 08:30:00", "2026-03-14 08:00:00"),
              fahrt(3, "2026-03-14 11:00:00", "2026-03-14 10:00:00"), fahrt(4, "2026-03-14 12:00:00")});
    // One second after the 08:00:00 deadline of departure 2. That one and departure 1, closed
    // since 07:00, are left out, while departure 3 stays open until 10:00.
    TzClock::setJetzt(berlin(QDate(2026, 3, 14), QTime(8, 0, 1)));
    KordoWarenkorb korb;
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 14), 3)), (QStringList{"3", "4"}));
    TzClock::setJetzt(berlin(QDate(2026, 3, 14), QTime(10, 30)));
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 14), 3)), QStringList{"4"});
    // The cache kept the closed departures: at an earlier moment they are
    // offered again without a new request.
    TzClock::setJetzt(berlin(QDate(2026, 3, 14), QTime(6, 0)));
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 14), 3)), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(m_server.anzahlEmpfangen(), 1);
}

// The texts start with the id of the tour, not of a single departure, so Tour Nord shows up three
// times as 8. Its configured name has blanks around it, which are gone in the result.
void TestKordoWarenkorbTouren::departuresOfTheConfiguration()
{
    setConfig(QString::fromUtf8(Touren), 51);
    KordoWarenkorb korb;
    // Monday 16 March, looked up on a Tuesday before: every departure of the
    // tours of charge 3, tour by tour; a departure without order deadline
    // has none.
    QCOMPARE(fahrten(korb.getTourFahrten(QDate(2026, 3, 16), 3)),
             (QStringList{"8 Tour Nord 16.03. 07:30 bis 16.03. 07:00 an 16.03. 09:00",
                          "8 Tour Nord 16.03. 09:40 bis - an 16.03. 10:10",
                          "8 Tour Nord 16.03. 11:00 bis 16.03. 10:30 an 16.03. 12:15",
                          "9 Tour Ost 16.03. 12:00 bis - an 16.03. 13:30"}));
    // The configured abfahrt attribute ends up as the planned time; the departure time proper
    // stays unset.
    const PelmoraTourFahrt erste = korb.getTourFahrten(QDate(2026, 3, 16), 3).getTourFahrten().first();
    QVERIFY(!erste.getAbfahrt().isValid());
    QVERIFY(erste.getBemerkung().isEmpty());
    // Charge 4 finds only tour 10. 18 March is a Wednesday, weekday 3, with the single 13:00
    // departure of tour 8; Tuesday the 17th has none, and charge 5 has no tours.
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 16), 4)), QStringList{"10"});
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 18), 3)), QStringList{"8"});
    QVERIFY(korb.getTourFahrten(QDate(2026, 3, 17), 3).getTourFahrten().isEmpty());
    QVERIFY(korb.getTourFahrten(QDate(2026, 3, 16), 5).getTourFahrten().isEmpty());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);

    // Looked up once: a changed configuration does not reach this basket.
    setConfig(QString(), 51);
    QCOMPARE(korb.getTourFahrten(QDate(2026, 3, 16), 3).getTourFahrten().size(), 4);
    QVERIFY(KordoWarenkorb().getTourFahrten(QDate(2026, 3, 16), 3).getTourFahrten().isEmpty());
}

// Here the first lookup already happens on the day of departure. 07:30 is missing because its
// deadline was 07:00, while 09:40, which has no deadline, is missing because it has left.
void TestKordoWarenkorbTouren::configuredDeparturesOfToday()
{
    setConfig(QString::fromUtf8(Touren), 51);
    // Monday 16 March at 09:50: 07:30 and 09:40 are gone, 11:00 can still be
    // ordered until 10:30, and 12:00 has no deadline.
    TzClock::setJetzt(berlin(QDate(2026, 3, 16), QTime(9, 50)));
    KordoWarenkorb korb;
    QCOMPARE(fahrten(korb.getTourFahrten(QDate(2026, 3, 16), 3)),
             (QStringList{"8 Tour Nord 16.03. 11:00 bis 16.03. 10:30 an 16.03. 12:15",
                          "9 Tour Ost 16.03. 12:00 bis - an 16.03. 13:30"}));
    // After the deadline the departure leaves the result, and stays out.
    TzClock::setJetzt(berlin(QDate(2026, 3, 16), QTime(10, 31)));
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 16), 3)), QStringList{"9"});
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 3, 16), 3)), QStringList{"9"});
    // The next Monday is not today: all of them.
    QCOMPARE(korb.getTourFahrten(QDate(2026, 3, 23), 3).getTourFahrten().size(), 4);
}

// The rows sit close around the two departures without a deadline. At exactly 09:40:00 the
// departure is still offered and at 09:41 it is gone, so the moment of leaving still counts as
// open. The 11:00 departure drops out earlier, at its own deadline of 10:30, and is therefore
// missing at 11:59.
void TestKordoWarenkorbTouren::configuredDepartureWithoutDeadlineLeaves_data()
{
    QTest::addColumn<QTime>("spaeter");
    QTest::addColumn<QStringList>("offen");
    const QString nordOhneSchluss = QStringLiteral("8 Tour Nord 16.03. 09:40 bis - an 16.03. 10:10");
    const QString nordMittag = QStringLiteral("8 Tour Nord 16.03. 11:00 bis 16.03. 10:30 an 16.03. 12:15");
    const QString ost = QStringLiteral("9 Tour Ost 16.03. 12:00 bis - an 16.03. 13:30");
    QTest::newRow("before 09:40") << QTime(9, 39) << QStringList{nordOhneSchluss, nordMittag, ost};
    QTest::newRow("at 09:40") << QTime(9, 40) << QStringList{nordOhneSchluss, nordMittag, ost};
    QTest::newRow("09:40 has left") << QTime(9, 41) << QStringList{nordMittag, ost};
    QTest::newRow("before 12:00") << QTime(11, 59) << QStringList{ost};
    QTest::newRow("12:00 has left") << QTime(12, 0, 1) << QStringList{};
}

void TestKordoWarenkorbTouren::configuredDepartureWithoutDeadlineLeaves()
{
    QFETCH(QTime, spaeter);
    QFETCH(QStringList, offen);
    setConfig(QString::fromUtf8(Touren), 51);
    // Looked up at 09:00 on Monday 16 March; the basket keeps what it found.
    TzClock::setJetzt(berlin(QDate(2026, 3, 16), QTime(9, 0)));
    KordoWarenkorb korb;
    // Three of the four Monday departures: the deadline of the 07:30 one passed at 07:00.
    QCOMPARE(korb.getTourFahrten(QDate(2026, 3, 16), 3).getTourFahrten().size(), 3);
    // A departure without an order deadline can be ordered for until it
    // leaves, not for the rest of the day.
    TzClock::setJetzt(berlin(QDate(2026, 3, 16), spaeter));
    QCOMPARE(fahrten(korb.getTourFahrten(QDate(2026, 3, 16), 3)), offen);
    // The second call must give the same result, so filtering the first time may not disturb what
    // the basket keeps.
    QCOMPARE(fahrten(korb.getTourFahrten(QDate(2026, 3, 16), 3)), offen);
    // Another day's departures stay as they are.
    QCOMPARE(korb.getTourFahrten(QDate(2026, 3, 23), 3).getTourFahrten().size(), 4);
}

void TestKordoWarenkorbTouren::clockChangeDays_data()
{
    QTest::addColumn<QDateTime>("jetzt");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QStringList>("erwartet");

    // Both days are Sundays, weekday 7. In spring Berlin jumps from 02:00 to 03:00, so the
    // configured 02:30 with deadline 02:15 and arrival 02:50 becomes 03:30, 03:15 and 03:50. This
    // is why the first row expects two departures at 03:30.
    const QDate sommer(2026, 3, 29);
    const QDate winter(2026, 10, 25);
    // Sunday departures at 01:30, 02:30 (a time that does not exist on the
    // day the clocks go forward), 03:30 and 10:00.
    QTest::newRow("clocks forward, asked the day before")
        << berlin(sommer.addDays(-1), QTime(12, 0)) << sommer
        << QStringList{"8 Tour Nord 29.03. 01:30 bis 29.03. 01:00 an 29.03. 01:50",
                       "8 Tour Nord 29.03. 03:30 bis 29.03. 03:15 an 29.03. 03:50",
                       "8 Tour Nord 29.03. 03:30 bis 29.03. 03:20 an 29.03. 03:50",
                       "9 Tour Ost 29.03. 10:00 bis 29.03. 09:00 an 29.03. 11:00"};
    QTest::newRow("clocks forward, asked that morning")
        << berlin(sommer, QTime(3, 10)) << sommer
        << QStringList{"8 Tour Nord 29.03. 03:30 bis 29.03. 03:20 an 29.03. 03:50",
                       "9 Tour Ost 29.03. 10:00 bis 29.03. 09:00 an 29.03. 11:00"};
    // The hour from 02:00 to 03:00 happens twice on this day, but the 02:30 departure must be
    // listed once.
    QTest::newRow("clocks back, asked the day before")
        << berlin(winter.addDays(-1), QTime(23, 59)) << winter
        << QStringList{"8 Tour Nord 25.10. 01:30 bis 25.10. 01:00 an 25.10. 01:50",
                       "8 Tour Nord 25.10. 02:30 bis 25.10. 02:15 an 25.10. 02:50",
                       "8 Tour Nord 25.10. 03:30 bis 25.10. 03:20 an 25.10. 03:50",
                       "9 Tour Ost 25.10. 10:00 bis 25.10. 09:00 an 25.10. 11:00"};
    QTest::newRow("clocks back, asked that morning")
        << berlin(winter, QTime(3, 5)) << winter
        << QStringList{"8 Tour Nord 25.10. 03:30 bis 25.10. 03:20 an 25.10. 03:50",
                       "9 Tour Ost 25.10. 10:00 bis 25.10. 09:00 an 25.10. 11:00"};
    // 31 March is a Tuesday, and no configured tour runs on weekday 2.
    QTest::newRow("no departures two days later") << berlin(sommer.addDays(2), QTime(0, 30)) << sommer.addDays(2)
                                                  << QStringList{};
}

void TestKordoWarenkorbTouren::clockChangeDays()
{
    QFETCH(QDateTime, jetzt);
    QFETCH(QDate, datum);
    QFETCH(QStringList, erwartet);

    setConfig(QString::fromUtf8(Touren), 51);
    // The clock must be set before the lookup, because on the day itself the result depends on the
    // current moment.
    TzClock::setJetzt(jetzt);
    KordoWarenkorb korb;
    const PelmoraTourFahrtListe liste = korb.getTourFahrten(datum, 3);
    QCOMPARE(fahrten(liste), erwartet);
    // Every departure is filed under its own date.
    for (const PelmoraTourFahrt &f : liste.getTourFahrten())
        QCOMPARE(f.getGeplantDatum(), datum);
}

// The departures sit at the edges of their days. 25 October 00:15 in Berlin is still 24 October
// 22:15 in UTC, and 26 October 00:00 is 25 October 23:00, so filing by the UTC date would put both
// on the wrong day.
void TestKordoWarenkorbTouren::serverMonthWithClockChange()
{
    setMonat(QStringLiteral("2026-10-01"),
             {fahrt(1, "2026-10-24 23:30:00"), fahrt(2, "2026-10-25 00:15:00"),
              fahrt(3, "2026-10-25 03:30:00", "2026-10-25 03:00:00"), fahrt(4, "2026-10-26 00:00:00"),
              fahrt(5, "2026-10-31 23:59:00")});
    // One minute before the 03:00 deadline of departure 3.
    TzClock::setJetzt(berlin(QDate(2026, 10, 25), QTime(2, 59)));
    KordoWarenkorb korb;
    // Departure 2 was planned for 00:15 and has no deadline, yet it is still listed at 02:59.
    // Server departures without a deadline stay in the result, unlike the configured ones, which
    // drop out once they have left.
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 10, 25), 3)), (QStringList{"2", "3"}));
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 10, 24), 3)), QStringList{"1"});
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 10, 26), 3)), QStringList{"4"});
    QCOMPARE(ids(korb.getTourFahrten(QDate(2026, 10, 31), 3)), QStringList{"5"});
    QCOMPARE(monateGefragt(), QStringList{"tourfahrtanfrage 2026-10-01..2026-10-31 3"});
}

// Runs the tests with a QCoreApplication, enough for events and network without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestKordoWarenkorbTouren)
#include "tst_kordowarenkorbtouren.moc"
