/*
 * Checks MehrwertSteuer, a VAT rate: which values are valid, which rate a country, kind and day
 * give, and which kind a given rate belongs to. The table and reverse slots take their cases as
 * rows from the slot of the same name ending in _data. Expected kinds are plain numbers: 0
 * tax-free, 1 reduced, 2 standard, 3 unknown, 4 intermediate. Slots whose result depends on today
 * set TzClock first, and cleanup resets it. The last slot runs lookup and reverse search from
 * several threads at once.
 */
#include "utils/datum.h"
#include "utils/mehrwertsteuer.h"
#include "utils/tzclock.h"
#include "utils/tzlogfile.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"

#include <QtTest>

#include <thread>
#include <vector>

class TestMehrwertSteuer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void gueltigkeit_data();
    void gueltigkeit();
    void konstruktion();
    void tabelle_data();
    void tabelle();
    void steuerfrei();
    void heuteUndOhneDatum();
    void umkehrung_data();
    void umkehrung();
    void umkehrungOhneDatumIstHeute();
    void warnungEinmal();
    void vergleiche();
    void zwischensatz();
    void gleichzeitig();

private:
    // Declared outside the slots section, because Qt Test would run a private slot as a test of
    // its own.
    static QString logInhalt();
};

void TestMehrwertSteuer::initTestCase()
{
    // With the C locale as default, the expected texts do not depend on the settings of the
    // machine that runs the test.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
}

// Qt Test calls this after each slot and after each data row, also when a QCOMPARE has failed and
// left the slot early. A day set in one case therefore does not reach the next.
void TestMehrwertSteuer::cleanup()
{
    TzClock::reset();
}

// An empty result can mean an empty log or one that could not be opened. The count of 1 in
// warnungEinmal is what shows that the log was really read.
QString TestMehrwertSteuer::logInhalt()
{
    QFile datei(TzLogFile::instance()->getDateiPfad());
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    // The messages searched for contain umlauts, so the bytes have to be decoded as UTF-8 to
    // match.
    return QString::fromUtf8(datei.readAll());
}

// Both limits, 0 and 80, belong to the valid range; one hundredth beyond either of them is
// refused.
void TestMehrwertSteuer::gueltigkeit_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");
    QTest::newRow("0") << 0.0 << true;
    QTest::newRow("19") << 19.0 << true;
    QTest::newRow("80") << 80.0 << true;
    QTest::newRow("80.01") << 80.01 << false;
    QTest::newRow("-0.01") << -0.01 << false;
    // Rounded to hundredths this value would be 0 and pass, so the row ties the range test to the
    // unrounded double.
    QTest::newRow("-0.001 is below 0 as a double") << -0.001 << false;
}

void TestMehrwertSteuer::gueltigkeit()
{
    QFETCH(double, wert);
    QFETCH(bool, gueltig);
    const MehrwertSteuer satz(wert);
    QCOMPARE(satz.isValid(), gueltig);
    QCOMPARE(satz.isInRange(), gueltig);
    // Through the base class, as validators see it.
    const TzZahl &zahl = satz;
    // These calls reach the VAT limits only if both methods are virtual; otherwise the 80.01 row
    // would be judged by TzZahl alone.
    QCOMPARE(zahl.isValid(), gueltig);
    QCOMPARE(zahl.isInRange(), gueltig);
}

void TestMehrwertSteuer::konstruktion()
{
    const MehrwertSteuer null;
    QVERIFY(null.isValid());
    QCOMPARE(null.toDouble(), 0.0);

    // Text without a number gives an invalid percentage, and the conversion has to carry that
    // state along instead of turning it into a valid 0 %.
    Prozent ungueltig(QStringLiteral("abc"));
    QVERIFY(!ungueltig.isValid());
    const MehrwertSteuer kopie(ungueltig);
    QVERIFY(!kopie.isValid());
    const MehrwertSteuer sieben(Prozent(7.0));
    QVERIFY(sieben.isValid());
    QCOMPARE(sieben.toDouble(), 7.0);
    QCOMPARE(MehrwertSteuer(TzZahl(12.5)).toDouble(), 12.5);

    // The text counts hundredths of a percent: 1900 / 100 = 19.0.
    const MehrwertSteuer cent = MehrwertSteuer::fromCentString(QStringLiteral("1900"));
    QVERIFY(cent.isValid());
    QCOMPARE(cent.toDouble(), 19.0);
    // Negative hundredths are read, then refused by the range test.
    const MehrwertSteuer negativ = MehrwertSteuer::fromCentString(QStringLiteral("-100"));
    QCOMPARE(negativ.toDouble(), -1.0);
    QVERIFY(!negativ.isValid());
    QVERIFY(!Prozent::fromCentString(QStringLiteral("-100")).isValid());

    QCOMPARE(cent.toCentString(), QStringLiteral("1900"));
    QCOMPARE(cent.toString(true), QStringLiteral("19 %"));
    QCOMPARE(MehrwertSteuer(7.7).toString(QStringLiteral(",")), QStringLiteral("7,7"));
    // 90 lies above the VAT limit of 80 but is a proper percentage, so the result is judged by the
    // rules of Prozent and the invalid state is not taken over.
    const Prozent alsProzent = MehrwertSteuer(90.0).toProzent();
    QVERIFY(alsProzent.isValid());
    QCOMPARE(alsProzent.toDouble(), 90.0);
}

// Several changes are tested on both sides: DEU standard is 16 on 2020-12-31 and 19 on 2021-01-01,
// so the first day of a new rate already has it. A null QDate asks for the newest row. A country
// or kind without rows gives a valid 0 %, not an invalid rate.
void TestMehrwertSteuer::tabelle_data()
{
    QTest::addColumn<QString>("land");
    QTest::addColumn<int>("art");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<double>("satz");

    QTest::newRow("DEU standard before the cut") << "DEU" << 2 << QDate(2020, 12, 31) << 16.0;
    QTest::newRow("DEU standard from 2021") << "DEU" << 2 << QDate(2021, 1, 1) << 19.0;
    QTest::newRow("DEU standard in 2020 before July") << "DEU" << 2 << QDate(2020, 6, 30) << 19.0;
    QTest::newRow("DEU standard undated row") << "DEU" << 2 << QDate(2006, 5, 1) << 16.0;
    QTest::newRow("DEU standard newest") << "DEU" << 2 << QDate() << 19.0;
    QTest::newRow("DEU reduced 2020") << "DEU" << 1 << QDate(2020, 8, 1) << 5.0;
    QTest::newRow("DEU lower-case code") << "deu" << 1 << QDate(2024, 3, 1) << 7.0;
    QTest::newRow("DEU has no intermediate") << "DEU" << 4 << QDate(2024, 3, 1) << 0.0;
    QTest::newRow("DNK reduced") << "DNK" << 1 << QDate(2024, 3, 1) << 0.0;
    QTest::newRow("DNK standard") << "DNK" << 2 << QDate() << 25.0;
    QTest::newRow("unlisted country") << "USA" << 2 << QDate(2024, 3, 1) << 0.0;
    QTest::newRow("AUT intermediate") << "AUT" << 4 << QDate() << 13.0;
    QTest::newRow("FIN intermediate 2025") << "FIN" << 4 << QDate(2025, 12, 31) << 14.0;
    QTest::newRow("FIN intermediate 2026") << "FIN" << 4 << QDate(2026, 1, 1) << 13.5;
    QTest::newRow("FIN standard 2024-09") << "FIN" << 2 << QDate(2024, 9, 1) << 25.5;
    // The Spanish rate goes 10, 5, 10, so the three rows pass only if the day picks the rate;
    // taking the newest rate would fail here.
    QTest::newRow("ESP intermediate mid 2023") << "ESP" << 4 << QDate(2023, 6, 1) << 5.0;
    QTest::newRow("ESP intermediate Oct 2023") << "ESP" << 4 << QDate(2023, 10, 1) << 10.0;
    QTest::newRow("ESP intermediate 2022") << "ESP" << 4 << QDate(2022, 12, 31) << 10.0;
    QTest::newRow("CHE standard 2023") << "CHE" << 2 << QDate(2023, 12, 31) << 7.7;
    QTest::newRow("CHE standard 2024") << "CHE" << 2 << QDate(2024, 1, 1) << 8.1;
    QTest::newRow("EST standard mid 2025") << "EST" << 2 << QDate(2025, 7, 1) << 24.0;
    QTest::newRow("EST standard 2024") << "EST" << 2 << QDate(2024, 12, 31) << 22.0;
    // A rate of 0 that holds from a given day must not be mistaken for a missing row: falling back
    // to the earlier one would give 9 %.
    QTest::newRow("ROU intermediate 0 % from Aug 2025") << "ROU" << 4 << QDate(2025, 9, 1) << 0.0;
    QTest::newRow("ROU intermediate before") << "ROU" << 4 << QDate(2025, 7, 31) << 9.0;
    QTest::newRow("CZE reduced 2024") << "CZE" << 1 << QDate(2024, 6, 1) << 12.0;
    QTest::newRow("CZE intermediate 2024") << "CZE" << 4 << QDate(2024, 6, 1) << 12.0;
    QTest::newRow("SVK newest") << "SVK" << 2 << QDate() << 23.0;
    QTest::newRow("LTU intermediate 2026") << "LTU" << 4 << QDate(2026, 1, 1) << 12.0;
    QTest::newRow("unknown kind") << "DEU" << 7 << QDate() << 0.0;
}

// Each row is looked up twice, directly and through the constructor. The clock is moved to
// 2030-01-01 in between because no row uses that day, so none of them counts as today.
void TestMehrwertSteuer::tabelle()
{
    QFETCH(QString, land);
    QFETCH(int, art);
    QFETCH(QDate, datum);
    QFETCH(double, satz);

    const MehrwertSteuer ausTabelle = MehrwertSteuer::fromTabelle(art, Land(land), datum);
    QVERIFY(ausTabelle.isValid());
    QCOMPARE(ausTabelle.toDouble(), satz);
    // The constructor gives the same for any day that is not today.
    TzClock::setJetzt(QDateTime(QDate(2030, 1, 1), QTime(12, 0)));
    const MehrwertSteuer konstruiert(art, Land(land), datum);
    QVERIFY(konstruiert.isValid());
    QCOMPARE(konstruiert.toDouble(), satz);
}

// The tax-free kind does not depend on the table: an unlisted or empty country and a missing date
// still give a valid 0.
void TestMehrwertSteuer::steuerfrei()
{
    for (const QString &land : { QStringLiteral("DEU"), QStringLiteral("AUT"), QStringLiteral("ROU"),
                                 QStringLiteral("XYZ"), QString() }) {
        for (const QDate &datum : { QDate(), QDate(2020, 8, 1), QDate(2026, 1, 1) }) {
            const MehrwertSteuer satz(MehrwertSteuer::Steuerfrei, Land(land), datum);
            QVERIFY(satz.isValid());
            QCOMPARE(satz.toCent(), qint64(0));
        }
    }
}

void TestMehrwertSteuer::heuteUndOhneDatum()
{
    // Today reads the table for today; no date reads the newest row.
    TzClock::setJetzt(QDateTime(QDate(2020, 8, 1), QTime(9, 0)));
    QCOMPARE(MehrwertSteuer(MehrwertSteuer::Normal, Land(QStringLiteral("DEU")), QDate(2020, 8, 1)).toDouble(),
             16.0);
    // The clock stands in August 2020, when 16 % applied, yet leaving out the date gives 19. No
    // date means the newest rate, not the rate of today.
    QCOMPARE(MehrwertSteuer(MehrwertSteuer::Normal, Land(QStringLiteral("DEU"))).toDouble(), 19.0);
    QCOMPARE(MehrwertSteuer(MehrwertSteuer::Zwischensatz, Land(QStringLiteral("FIN"))).toDouble(), 13.5);
    // Not even the lookup for today above may leave an entry in this part of the cache.
    QVERIFY(MehrwertSteuer::getCache().heute.isEmpty());
}

// Where several kinds share a rate, the rows fix which one wins: standard, then reduced, then
// tax-free, then intermediate. For ROU on 2025-09-01 the intermediate rate is 0 too, but the
// answer is 0 for tax-free. A rate that fits no kind on that day gives 3.
void TestMehrwertSteuer::umkehrung_data()
{
    QTest::addColumn<double>("satz");
    QTest::addColumn<QString>("land");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<int>("art");

    const QDate maerz(2024, 3, 1);
    QTest::newRow("19 DEU") << 19.0 << "DEU" << maerz << 2;
    QTest::newRow("7 DEU") << 7.0 << "DEU" << maerz << 1;
    QTest::newRow("0 DEU") << 0.0 << "DEU" << maerz << 0;
    QTest::newRow("16 DEU 2024 unknown") << 16.0 << "DEU" << maerz << 3;
    QTest::newRow("16 DEU 2020") << 16.0 << "DEU" << QDate(2020, 8, 1) << 2;
    QTest::newRow("5 DEU 2020") << 5.0 << "DEU" << QDate(2020, 8, 1) << 1;
    QTest::newRow("12 CZE reduced before intermediate") << 12.0 << "CZE" << QDate(2024, 6, 1) << 1;
    QTest::newRow("0 ROU tax-free before intermediate") << 0.0 << "ROU" << QDate(2025, 9, 1) << 0;
    QTest::newRow("13 AUT intermediate") << 13.0 << "AUT" << maerz << 4;
    QTest::newRow("7.7 CHE 2023") << 7.7 << "CHE" << QDate(2023, 5, 1) << 2;
    QTest::newRow("7.7 CHE 2024") << 7.7 << "CHE" << maerz << 3;
    // 19.001 is 1900 whole hundredths, the same as 19.00, so it still matches the standard rate.
    QTest::newRow("hundredths decide") << 19.001 << "DEU" << maerz << 2;
    // Kinds without rows read as 0 %, and the standard kind is tried first.
    QTest::newRow("unlisted country 0") << 0.0 << "USA" << maerz << 2;
    QTest::newRow("0 DNK: reduced kind has no rows") << 0.0 << "DNK" << maerz << 1;
    QTest::newRow("unlisted country 10") << 10.0 << "USA" << maerz << 3;
}

void TestMehrwertSteuer::umkehrung()
{
    QFETCH(double, satz);
    QFETCH(QString, land);
    QFETCH(QDate, datum);
    QFETCH(int, art);
    QCOMPARE(MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(MehrwertSteuer(satz), Land(land), Datum(datum)),
             art);
    // The cached answer is the same.
    QCOMPARE(MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(MehrwertSteuer(satz), Land(land), Datum(datum)),
             art);
}

// A Datum that holds no date means today here, unlike in the constructor, where a missing date
// means the newest row. So 16 % is the standard rate (2) with the clock in September 2020 and
// unknown (3) in September 2022.
void TestMehrwertSteuer::umkehrungOhneDatumIstHeute()
{
    TzClock::setJetzt(QDateTime(QDate(2020, 9, 15), QTime(10, 0)));
    QCOMPARE(MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(MehrwertSteuer(16.0), Land(QStringLiteral("DEU")),
                                                                Datum(QString())),
             2);
    TzClock::setJetzt(QDateTime(QDate(2022, 9, 15), QTime(10, 0)));
    QCOMPARE(MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(MehrwertSteuer(16.0), Land(QStringLiteral("DEU")),
                                                                Datum(QStringLiteral("kein Datum"))),
             3);
}

// An unknown rate is reported once for the same rate, country and day, though both calls return 3.
// The count covers the whole log file, so an equal message already in it would count as well.
void TestMehrwertSteuer::warnungEinmal()
{
    const QString detail = QStringLiteral("Ungültiger Steuersatz 17 % für das Land DEU zum Stichtag 01.03.2024");
    const Datum tag(QDate(2024, 3, 1));
    QCOMPARE(MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(MehrwertSteuer(17.0), Land(QStringLiteral("DEU")), tag),
             3);
    QCOMPARE(MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(MehrwertSteuer(17.0), Land(QStringLiteral("DEU")), tag),
             3);
    // The log is read right after the calls without a flush, so the message must have reached the
    // file by then.
    const QString log = logInhalt();
    QCOMPARE(log.count(detail), 1);
    QVERIFY(log.contains(QStringLiteral("MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(")));
    QVERIFY(log.contains(QStringLiteral("{warning}")));
    // A matching rate writes nothing.
    QCOMPARE(logInhalt().count(QStringLiteral("Ungültiger Steuersatz 19 %")), 0);
}

void TestMehrwertSteuer::vergleiche()
{
    const MehrwertSteuer a(19.0);
    // Comparison works on hundredths: 19.004 rounds to 19.00 and equals a.
    const MehrwertSteuer b(19.004);
    const MehrwertSteuer c(90.0);
    const MehrwertSteuer d(95.0);
    QVERIFY(!(a != b));
    QVERIFY(a == b);
    QVERIFY(a < c);
    QVERIFY(!(c < a));
    // Validity plays no part: two out-of-range rates still differ.
    QVERIFY(!c.isValid() && !d.isValid());
    QVERIFY(c != d);
    QVERIFY(c < d);
    // QMap treats two keys as one when neither is less than the other. 19.001 therefore finds the
    // entry of 19.0 and replaces its value, which leaves two entries after three assignments.
    QMap<MehrwertSteuer, int> gruppen;
    gruppen[MehrwertSteuer(19.0)] = 1;
    gruppen[MehrwertSteuer(7.0)] = 2;
    gruppen[MehrwertSteuer(19.001)] = 3;
    QCOMPARE(gruppen.size(), 2);
    QCOMPARE(gruppen.firstKey().toDouble(), 7.0);
}

void TestMehrwertSteuer::zwischensatz()
{
    QVERIFY(!MehrwertSteuer::hasZwischensatz(Land(QStringLiteral("AUT"))));
    QVERIFY(!MehrwertSteuer::hasZwischensatz(Land(QStringLiteral("DEU"))));
}

// Eight threads walk the same 200 weekly days, from 2020-01-01 to 2023-10-25, so they ask for the
// same answers at about the same time. The span includes the months at 16 %, so two different
// rates occur. The rate found for a day must lead back to the standard kind.
void TestMehrwertSteuer::gleichzeitig()
{
    std::vector<std::thread> threads;
    // One counter per thread: each thread writes only its own element, so no lock is needed as
    // long as the vector is not resized.
    std::vector<int> fehler(8, 0);
    for (size_t i = 0; i < fehler.size(); ++i) {
        // The index is captured by value because the loop goes on changing i while the thread
        // runs.
        threads.emplace_back([&fehler, i] {
            for (int k = 0; k < 200; ++k) {
                const QDate tag = QDate(2020, 1, 1).addDays(k * 7);
                const MehrwertSteuer satz(MehrwertSteuer::Normal, Land(QStringLiteral("DEU")), tag);
                if (MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(satz, Land(QStringLiteral("DEU")), Datum(tag))
                    != MehrwertSteuer::Normal)
                    ++fehler[i];
            }
        });
    }
    // Joining comes first: the counters may be read only when the threads have ended, and
    // destroying a thread that is still joinable would terminate the program. The checks stay in
    // this thread, because a failing QCOMPARE merely returns from the function it stands in.
    for (auto &t : threads)
        t.join();
    for (const int f : fehler)
        QCOMPARE(f, 0);
}

// Starts without a GUI application, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestMehrwertSteuer)
#include "tst_mehrwertsteuer.moc"
