#include "client/documents/widkordoreloadreiter.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "tests/support/connectorzustaende.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzclock.h"
#include "utils/tzprogram.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace ConnectorZustaende;

namespace {

// A tab as the document tabs are made: updateConfig forgets the last load,
// slotReload loads and notes the time. Its slotReload has no guard of its
// own, so that the guard of checkReload shows.
class ProbeReiter : public WidKordoReloadReiter
{
    Q_OBJECT

public:
    int ladungen = 0;
    std::function<void()> waehrendLaden;

    void updateConfig() override { letzteAktualisierung = Datum(); }

    void setGeladenUm(const Datum &zeitpunkt) { letzteAktualisierung = zeitpunkt; }
    Datum getLetzteAktualisierung() const { return letzteAktualisierung; }

    // One complaint list request, its reports passed on as the tabs do.
    void frageServer()
    {
        PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
        leiteStatusWeiter(&request);
        request.getReklamationsListe();
    }

protected slots:
    void slotReload() override
    {
        ++ladungen;
        if (waehrendLaden)
            waehrendLaden();
        letzteAktualisierung = Datum::getJetzt();
    }
};

const QDateTime kStart(QDate(2026, 3, 5), QTime(10, 0, 0));
constexpr qint64 kMonotonStart = 5000000;

} // namespace

class TestWidKordoReloadReiter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void neverLoadedLoadsAtFirstActivation();
    void reloadRule_data();
    void reloadRule();
    void updateConfigLoadsAgainAtOnce();
    void timeFromThePastCountsItsAge();
    void activationDuringAReloadDoesNothing();
    void requestReportsLeaveThroughTheTab_data();
    void requestReportsLeaveThroughTheTab();

private:
    TestPelmoraServer m_server;
};

void TestWidKordoReloadReiter::initTestCase()
{
    qRegisterMetaType<PelmoraClientConnector::State>();
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    QVERIFY(m_server.start());
    KordoSettings *settings = KordoSettings::instance();
    QVERIFY(settings->setProfil(QStringLiteral("Test"), 4711, QStringLiteral("geheim"), m_server.serverText(), false));
    settings->setAktuellesProfil(QStringLiteral("Test"));
}

void TestWidKordoReloadReiter::init()
{
    TzClock::setJetzt(kStart);
    TzClock::setMonotonMillisekunden(kMonotonStart);
    m_server.clearAntworten();
    m_server.clearEmpfangen();
}

void TestWidKordoReloadReiter::cleanup()
{
    TzClock::reset();
}

void TestWidKordoReloadReiter::neverLoadedLoadsAtFirstActivation()
{
    ProbeReiter reiter;
    QVERIFY(reiter.isVeraltet());
    QVERIFY(!reiter.getLetzteAktualisierung().isValid());

    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 1);
    QCOMPARE(reiter.getLetzteAktualisierung().toQDateTime(), kStart);
    QVERIFY(!reiter.isVeraltet());

    // At once again: nothing.
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 1);
}

void TestWidKordoReloadReiter::reloadRule_data()
{
    QTest::addColumn<qint64>("vergangenMs");
    QTest::addColumn<qint64>("uhrVerstelltSek");
    QTest::addColumn<bool>("laedt");

    QTest::newRow("10 s later") << qint64(10000) << qint64(10) << false;
    QTest::newRow("exactly 60 s later") << qint64(60000) << qint64(60) << false;
    QTest::newRow("60.999 s later") << qint64(60999) << qint64(60) << false;
    QTest::newRow("61 s later") << qint64(61000) << qint64(61) << true;
    QTest::newRow("an hour later") << qint64(3600000) << qint64(3600) << true;
    // The wall clock went back an hour after the load: the real time that
    // passed decides, not the negative difference on the wall clock.
    QTest::newRow("clock set back, 10 s later") << qint64(10000) << qint64(-3600) << false;
    QTest::newRow("clock set back, 61 s later") << qint64(61000) << qint64(-3590) << true;
    QTest::newRow("clock set back a day, 2 min later") << qint64(120000) << qint64(-86400) << true;
    // A clock set forward does not make fresh content stale.
    QTest::newRow("clock set forward a day, 10 s later") << qint64(10000) << qint64(86400) << false;
}

void TestWidKordoReloadReiter::reloadRule()
{
    QFETCH(qint64, vergangenMs);
    QFETCH(qint64, uhrVerstelltSek);
    QFETCH(bool, laedt);

    ProbeReiter reiter;
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 1);

    TzClock::setMonotonMillisekunden(kMonotonStart + vergangenMs);
    TzClock::setJetzt(kStart.addSecs(uhrVerstelltSek));
    QCOMPARE(reiter.isVeraltet(), laedt);
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, laedt ? 2 : 1);

    // After a reload the age counts from the new load.
    if (laedt) {
        TzClock::setMonotonMillisekunden(kMonotonStart + vergangenMs + 60000);
        reiter.checkReload();
        QCOMPARE(reiter.ladungen, 2);
        TzClock::setMonotonMillisekunden(kMonotonStart + vergangenMs + 61000);
        reiter.checkReload();
        QCOMPARE(reiter.ladungen, 3);
    }
}

void TestWidKordoReloadReiter::updateConfigLoadsAgainAtOnce()
{
    ProbeReiter reiter;
    reiter.checkReload();
    TzClock::setMonotonMillisekunden(kMonotonStart + 1000);
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 1);

    reiter.updateConfig();
    QVERIFY(!reiter.getLetzteAktualisierung().isValid());
    QVERIFY(reiter.isVeraltet());
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 2);
}

void TestWidKordoReloadReiter::timeFromThePastCountsItsAge()
{
    // A tab that notes a load time 30 s back is 30 s old at once.
    ProbeReiter reiter;
    reiter.setGeladenUm(Datum(kStart.addSecs(-30)));
    QVERIFY(!reiter.isVeraltet());
    TzClock::setMonotonMillisekunden(kMonotonStart + 30000);
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 0);
    TzClock::setMonotonMillisekunden(kMonotonStart + 31000);
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 1);

    // A time ahead of the clock counts as now.
    ProbeReiter vorraus;
    vorraus.setGeladenUm(Datum(kStart.addSecs(3600)));
    QVERIFY(!vorraus.isVeraltet());
    TzClock::setMonotonMillisekunden(kMonotonStart + 31000 + 61000);
    QVERIFY(vorraus.isVeraltet());
}

void TestWidKordoReloadReiter::activationDuringAReloadDoesNothing()
{
    // While the tab waits for the server, its event loop runs and the main
    // window may call checkReload again (the user switched tabs back and
    // forth); that call must not start a second load.
    ProbeReiter reiter;
    int innen = 0;
    reiter.waehrendLaden = [&]() {
        ++innen;
        reiter.checkReload();
        reiter.checkReload();
    };
    reiter.checkReload();
    QCOMPARE(innen, 1);
    QCOMPARE(reiter.ladungen, 1);

    // The guard is released afterwards.
    reiter.updateConfig();
    reiter.waehrendLaden = nullptr;
    reiter.checkReload();
    QCOMPARE(reiter.ladungen, 2);
}

void TestWidKordoReloadReiter::requestReportsLeaveThroughTheTab_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("antwort");
    QTest::addColumn<int>("letzterZustand");
    QTest::addColumn<QString>("letzterText");

    QTest::newRow("answered") << TestPelmoraServer::Antwort::mitInhalt(QStringLiteral("<reklamationsliste/>"))
                              << int(PelmoraClientConnector::Info) << kEnde;
    QTest::newRow("server error") << TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("Kunde gesperrt"))
                                  << int(PelmoraClientConnector::ServerFehler) << "Kunde gesperrt";
}

void TestWidKordoReloadReiter::requestReportsLeaveThroughTheTab()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(int, letzterZustand);
    QFETCH(QString, letzterText);

    // The clock check compares the server's time stamp with the client's.
    TzClock::setJetzt(QDateTime::currentDateTime());
    m_server.setAntwort(RequestReklamationsAnfrage, antwort);
    ProbeReiter reiter;
    QSignalSpy spy(&reiter, &WidKordoReiter::stateChanged);

    reiter.frageServer();

    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const Zustaende berichte = zustaende(spy);
    QVERIFY(berichte.size() >= 2);
    QCOMPARE(berichte.first(), qMakePair(int(PelmoraClientConnector::Info), kWarten));
    QCOMPARE(berichte.last().first, letzterZustand);
    QVERIFY2(berichte.last().second.contains(letzterText), qPrintable(berichte.last().second));
}

QTEST_MAIN(TestWidKordoReloadReiter)
#include "tst_widkordoreloadreiter.moc"
