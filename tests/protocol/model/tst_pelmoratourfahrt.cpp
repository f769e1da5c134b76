/*
 * Checks how tour departures and their list are read from XML, written back for different kinds of
 * client and cleared of departures that are over. Apart from the refusal case, the tests start
 * from ladeListe(), which reads the same fixture with the departures 501 to 504, and then compare
 * getters, written attributes or the ids taken out by ids(). The removal case pins the shared
 * TzClock, so cleanup() has to put it back afterwards. QtTest runs the private slots and feeds a
 * slot with the rows of the slot that has the same name plus _data.
 */
#include "protocol/model/pelmoratourfahrtliste.h"
#include "tests/protocol/belegtesthilfe.h"
#include "utils/tzclock.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// The document is created here because the element from fixture() refers to nodes it owns, so it
// has to live until fromXml is done. A failed read leaves the list empty, which the tests notice
// by the missing ids.
PelmoraTourFahrtListe ladeListe()
{
    QDomDocument dokument;
    PelmoraTourFahrtListe liste;
    liste.fromXml(fixture(dokument, QStringLiteral("protocol/tourfahrtliste.xml")), 0, version(59));
    return liste;
}

// Keeps the order of the list, so a compare with 501, 502, 503, 504 fails on a swapped entry as
// well as on a missing one.
QList<int> ids(const QList<PelmoraTourFahrt> &fahrten)
{
    QList<int> ergebnis;
    for (const PelmoraTourFahrt &fahrt : fahrten)
        ergebnis << fahrt.getId();
    return ergebnis;
}

} // namespace

class TestPelmoraTourFahrt : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void readsDepartures();
    void departureWithoutDocuments();
    void refusesOtherElements();
    void writesPerClientKind_data();
    void writesPerClientKind();
    void listRoundTrip();
    void listReadEmptiesFirst();
    void removesPastDepartures_data();
    void removesPastDepartures();
};

// QtTest calls this after each test function and after each data row, also when a check has
// failed. Without it the time set in removesPastDepartures would carry over into whatever runs
// next.
void TestPelmoraTourFahrt::cleanup()
{
    TzClock::reset();
}

void TestPelmoraTourFahrt::readsDepartures()
{
    // The list is kept in a local because ladeListe() returns a temporary, and frueh and
    // ohneZeiten refer to entries inside the list.
    const QList<PelmoraTourFahrt> fahrten = ladeListe().getTourFahrten();
    QCOMPARE(ids(fahrten), (QList<int>{501, 502, 503, 504}));
    const PelmoraTourFahrt &frueh = fahrten.first();
    QCOMPARE(frueh.getName(), QStringLiteral("Nord-Tour Montag früh"));
    QCOMPARE(frueh.getBemerkung(), QStringLiteral("Fahrer: K. Oltmann"));
    // The four times of this departure all differ (07:30, 07:35, 09:10, 07:00), so two attributes
    // mixed up by the reader would show.
    QCOMPARE(frueh.getGeplant().toIsoString(), QStringLiteral("2026-10-19 07:30:00"));
    QCOMPARE(frueh.getGeplantDatum(), QDate(2026, 10, 19));
    QCOMPARE(frueh.getAbfahrt().toIsoString(), QStringLiteral("2026-10-19 07:35:00"));
    QCOMPARE(frueh.getAnkunft().toIsoString(), QStringLiteral("2026-10-19 09:10:00"));
    QCOMPARE(frueh.getBestellannahmeschluss().toIsoString(), QStringLiteral("2026-10-19 07:00:00"));
    const PelmoraBelegListe belege = frueh.getBelege();
    QCOMPARE(belege.getAnzahl(), 1);
    QCOMPARE(belege.getLieferscheine().first().getBelegnummer(), QStringLiteral("L-7001"));
    QCOMPARE(belege.getLieferscheine().first().getZustellung(), PelmoraBeleg::Unterwegs);

    // Departure 503 has a planned date but no other times. Missing times must come back as
    // invalid, not as midnight or the planned time.
    const PelmoraTourFahrt &ohneZeiten = fahrten.at(2);
    QCOMPARE(ohneZeiten.getGeplantDatum(), QDate(2026, 10, 19));
    QVERIFY(!ohneZeiten.getAbfahrt().isValid());
    QVERIFY(!ohneZeiten.getBestellannahmeschluss().isValid());
    QVERIFY(!ohneZeiten.getAnkunft().isValid());
}

// Documents are optional: 504 yields an empty list, and the element built by hand has no child at
// all and is still accepted. dienstag is a copy because at(3) refers into a list that is gone
// after the statement.
void TestPelmoraTourFahrt::departureWithoutDocuments()
{
    // The first child is read as the document list whatever it is; when that
    // fails the departure still counts.
    const PelmoraTourFahrt dienstag = ladeListe().getTourFahrten().at(3);
    QCOMPARE(dienstag.getId(), 504);
    QCOMPARE(dienstag.getBelege().getAnzahl(), 0);

    // Server times are taken as written: no clock correction.
    QDomDocument dokument;
    PelmoraTourFahrt fahrt;
    // The other reads here pass 0 as second argument; with 3600 a correction would show as a time
    // other than 07:35:00.
    QVERIFY(fahrt.fromXml(TestXml::parse(dokument, QStringLiteral("<tourfahrt id=\"1\" abfahrt=\"2026-10-19 07:35:00\"/>")),
                          3600, version(59)));
    QCOMPARE(fahrt.getAbfahrt().toIsoString(), QStringLiteral("2026-10-19 07:35:00"));
}

// The tag name is compared with its case, so a capital T is enough to be refused. The id still
// being 0 shows that the refusal comes before id="1" is taken over.
void TestPelmoraTourFahrt::refusesOtherElements()
{
    QDomDocument dokument;
    PelmoraTourFahrt fahrt;
    QVERIFY(!fahrt.fromXml(TestXml::parse(dokument, QStringLiteral("<Tourfahrt id=\"1\"/>")), 0, version(59)));
    QVERIFY(!fahrt.fromXml(QDomElement(), 0, version(59)));
    QCOMPARE(fahrt.getId(), 0);
}

// Arrival and remark exclude each other: true means ankunft without bemerkung, false the reverse.
// The kind cannot be derived from its relatives, since ClientKordoApp goes with ClientKordo but
// ClientKesvanApp does not go with ClientKesvan. A new kind of client needs its own row.
void TestPelmoraTourFahrt::writesPerClientKind_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("mitAnkunft");

    QTest::newRow("kordo") << int(ClientKordo) << true;
    QTest::newRow("kesvan") << int(ClientKesvan) << true;
    QTest::newRow("kordo app") << int(ClientKordoApp) << true;
    QTest::newRow("other maker") << int(ClientDrittanbieter) << true;
    QTest::newRow("shop") << int(ClientShop) << false;
    QTest::newRow("branch") << int(ClientFiliale) << false;
    QTest::newRow("kesvan app") << int(ClientKesvanApp) << false;
}

void TestPelmoraTourFahrt::writesPerClientKind()
{
    QFETCH(int, client);
    QFETCH(bool, mitAnkunft);
    const QList<PelmoraTourFahrt> fahrten = ladeListe().getTourFahrten();

    QDomDocument dokument;
    const QDomElement element = schreibe(fahrten.first(), dokument, ClientType(client), version(59));
    QCOMPARE(element.attribute(QStringLiteral("id")), QStringLiteral("501"));
    QCOMPARE(element.attribute(QStringLiteral("geplant")), QStringLiteral("2026-10-19 07:30:00"));
    QCOMPARE(element.attribute(QStringLiteral("bestellannahmeschluss")), QStringLiteral("2026-10-19 07:00:00"));
    QCOMPARE(element.hasAttribute(QStringLiteral("ankunft")), mitAnkunft);
    QCOMPARE(element.hasAttribute(QStringLiteral("bemerkung")), !mitAnkunft);
    QCOMPARE(element.firstChildElement().tagName(), QStringLiteral("belegliste"));

    // Invalid times are left out; the remark is written even when empty.
    QDomDocument zweites;
    // Departure 503 has no valid arrival, so a client that would get ankunft receives neither that
    // nor a remark.
    const QDomElement ohne = schreibe(fahrten.at(2), zweites, ClientType(client), version(59));
    QVERIFY(!ohne.hasAttribute(QStringLiteral("abfahrt")));
    QVERIFY(!ohne.hasAttribute(QStringLiteral("bestellannahmeschluss")));
    QVERIFY(!ohne.hasAttribute(QStringLiteral("ankunft")));
    QCOMPARE(ohne.hasAttribute(QStringLiteral("bemerkung")), !mitAnkunft);
    // No belegliste element is written for this departure, not even an empty one. The reader
    // accepts a departure without children, so the gap survives the way back.
    QVERIFY(ohne.firstChildElement().isNull());
}

void TestPelmoraTourFahrt::listRoundTrip()
{
    const PelmoraTourFahrtListe liste = ladeListe();
    QDomDocument dokument;
    const QDomElement element = schreibe(liste, dokument, ClientKordo, version(59));
    QCOMPARE(element.tagName(), QStringLiteral("tourfahrtliste"));
    PelmoraTourFahrtListe wieder;
    QVERIFY(wieder.fromXml(element, 0, version(59)));
    QCOMPARE(ids(wieder.getTourFahrten()), ids(liste.getTourFahrten()));
    QCOMPARE(wieder.getTourFahrten().first().getBelege().getAnzahl(), 1);
    QCOMPARE(wieder.getTourFahrten().first().getAnkunft().toIsoString(), QStringLiteral("2026-10-19 09:10:00"));
    // Both sides must be in the form for the same client. Kordo is sent no remark, so wieder has
    // lost the remarks of the fixture, and the form for a client that gets them would not match
    // element.
    QCOMPARE(kanonisch(wieder, ClientKordo, version(59)), TestXml::attributBaum(element));
}

// Reading replaces the content and does not add to it, and the old entries are gone even when the
// read fails. A caller that wants to keep them on failure has to read into a second list.
void TestPelmoraTourFahrt::listReadEmptiesFirst()
{
    PelmoraTourFahrtListe liste = ladeListe();
    QDomDocument dokument;
    QVERIFY(liste.fromXml(TestXml::parse(dokument, QStringLiteral("<tourfahrtliste/>")), 0, version(59)));
    QVERIFY(liste.getTourFahrten().isEmpty());

    // Filled again so that the failing read has something to clear. The tourfahrt inside must not
    // be picked up, because the element around it has the wrong name.
    liste = ladeListe();
    QVERIFY(!liste.fromXml(TestXml::parse(dokument, QStringLiteral("<tourfahrten><tourfahrt id=\"1\"/></tourfahrten>")), 0,
                           version(59)));
    QVERIFY(liste.getTourFahrten().isEmpty());

    PelmoraTourFahrt zusaetzlich;
    zusaetzlich.setId(9);
    liste.append(zusaetzlich);
    QCOMPARE(ids(liste.getTourFahrten()), QList<int>{9});
}

// The deadline of 501 is 07:00: at 07:00:00 it still counts, at 07:00:01 the departure is dropped.
// Departure 503, which has neither deadline nor departure time, stays even two days after its
// planned date.
void TestPelmoraTourFahrt::removesPastDepartures_data()
{
    QTest::addColumn<QDateTime>("jetzt");
    QTest::addColumn<QList<int>>("bleiben");

    QTest::newRow("early Monday") << QDateTime(QDate(2026, 10, 19), QTime(6, 0)) << QList<int>{501, 502, 503, 504};
    QTest::newRow("at the first deadline") << QDateTime(QDate(2026, 10, 19), QTime(7, 0))
                                           << QList<int>{501, 502, 503, 504};
    QTest::newRow("one second later") << QDateTime(QDate(2026, 10, 19), QTime(7, 0, 1)) << QList<int>{502, 503, 504};
    QTest::newRow("Monday noon") << QDateTime(QDate(2026, 10, 19), QTime(12, 0)) << QList<int>{503, 504};
    QTest::newRow("Wednesday") << QDateTime(QDate(2026, 10, 21), QTime(8, 0)) << QList<int>{503};
}

void TestPelmoraTourFahrt::removesPastDepartures()
{
    QFETCH(QDateTime, jetzt);
    QFETCH(QList<int>, bleiben);
    // removeAbgelaufene takes no time as argument and goes by TzClock, so the clock has to be set
    // before the call; otherwise the result would depend on the day of the run.
    TzClock::setJetzt(jetzt);
    PelmoraTourFahrtListe liste = ladeListe();
    liste.removeAbgelaufene();
    QCOMPARE(ids(liste.getTourFahrten()), bleiben);
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPelmoraTourFahrt)
#include "tst_pelmoratourfahrt.moc"
