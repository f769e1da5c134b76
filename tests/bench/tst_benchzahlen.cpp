#include "bench/benchzahlen.h"

#include <QtTest>

#include <clocale>
#include <cmath>

// The figures the benchmarks hand from their children to the parent and
// print: the same text in every locale, and a figure that cannot be read
// fails the run instead of counting as 0 and meeting its aim.
class TestBenchZahlen : public QObject
{
    Q_OBJECT

private slots:
    void gleichInJederSprache_data();
    void gleichInJederSprache();
    void liest_data();
    void liest();
    void imZiel_data();
    void imZiel();
    void cleanup();
};

void TestBenchZahlen::gleichInJederSprache_data()
{
    QTest::addColumn<QString>("sprache");
    QTest::newRow("German") << "de_DE.UTF-8";
    QTest::newRow("C") << "C.UTF-8";
    QTest::newRow("English") << "en_US.UTF-8";
}

// A child that set the German locale (as the client does) writes what the
// parent reads back, and the parent prints it the same under any locale.
void TestBenchZahlen::gleichInJederSprache()
{
    QFETCH(QString, sprache);
    if (!std::setlocale(LC_ALL, sprache.toLatin1().constData()))
        QSKIP("locale not installed");
    QLocale::setDefault(QLocale(sprache.section(QLatin1Char('.'), 0, 0)));
    QCOMPARE(BenchZahlen::text(3.3, 3), QByteArray("3.300"));
    QCOMPARE(BenchZahlen::text(1234.5, 1, 8), QByteArray("  1234.5"));
    QCOMPARE(BenchZahlen::qtext(0.25, 2), QStringLiteral("0.25"));
    const QByteArray zeile = BenchZahlen::zeile("fenster", {3.3, 20000, 0.0004, 1234567.25});
    QCOMPARE(zeile, QByteArray("fenster 3.300000 20000.000000 0.000400 1234567.250000"));
    BenchZahlen::Leser leser(zeile + '\n', "the test");
    QCOMPARE(leser.name(), QByteArray("fenster"));
    QCOMPARE(leser.zahl(0, "seconds"), 3.3);
    QCOMPARE(leser.ganz(1, "rows"), 20000);
    QCOMPARE(leser.zahl(2, "milliseconds"), 0.0004);
    QCOMPARE(leser.zahl(3, "bytes"), 1234567.25);
    QVERIFY(leser.ok());
    // A count with a fraction is no count.
    QCOMPARE(leser.ganz(0, "rows"), -1);
    QVERIFY(!leser.ok());
}

void TestBenchZahlen::liest_data()
{
    QTest::addColumn<QByteArray>("zahl");
    QTest::addColumn<double>("erwartet"); // NaN: not read
    const double nichts = std::nan("");
    QTest::newRow("point") << QByteArray("3.300") << 3.3;
    QTest::newRow("whole") << QByteArray("12") << 12.0;
    QTest::newRow("negative, as a step not measured") << QByteArray("-1.0") << -1.0;
    QTest::newRow("German comma") << QByteArray("3,300") << nichts;
    QTest::newRow("German comma of a whole figure") << QByteArray("0,0") << nichts;
    QTest::newRow("group separator") << QByteArray("1,234.5") << nichts;
    QTest::newRow("German group separator") << QByteArray("1.234,5") << nichts;
    QTest::newRow("missing") << QByteArray() << nichts;
    QTest::newRow("word") << QByteArray("FAILED") << nichts;
    QTest::newRow("not a number") << QByteArray("nan") << nichts;
    QTest::newRow("infinite") << QByteArray("inf") << nichts;
}

// A figure that is missing or in another form is refused, said on stderr,
// and fails the reader, also when the figures after it are read.
void TestBenchZahlen::liest()
{
    QFETCH(QByteArray, zahl);
    QFETCH(double, erwartet);
    BenchZahlen::Leser leser("import " + zahl + " 2.0", "the test");
    const bool lesbar = !std::isnan(erwartet);
    const double wert = leser.zahl(0, "seconds");
    if (lesbar)
        QCOMPARE(wert, erwartet);
    else
        QVERIFY(std::isnan(wert));
    QCOMPARE(leser.zahl(1, "CPU seconds"), 2.0);
    QCOMPARE(leser.ok(), lesbar);
    QCOMPARE(leser.fehler().contains("the figure \"seconds\" from the test could not be read"), !lesbar);
    // A figure that was not read meets no aim, however high.
    QCOMPARE(BenchZahlen::imZiel(wert, 1e9), lesbar && wert > 0);
    // A line that ends early lacks its next figure.
    BenchZahlen::Leser kurz("import " + zahl, "the test");
    QVERIFY(std::isnan(kurz.zahl(1, "CPU seconds")));
    QVERIFY(!kurz.ok());
}

void TestBenchZahlen::imZiel_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<double>("ziel");
    QTest::addColumn<bool>("erwartet");
    QTest::newRow("below") << 2.4 << 3.0 << true;
    QTest::newRow("at the aim") << 3.0 << 3.0 << true;
    QTest::newRow("above") << 3.1 << 3.0 << false;
    QTest::newRow("0 is no measurement") << 0.0 << 3.0 << false;
    QTest::newRow("-1, a step not measured") << -1.0 << 3.0 << false;
    QTest::newRow("not read") << std::nan("") << 3.0 << false;
}

void TestBenchZahlen::imZiel()
{
    QFETCH(double, wert);
    QFETCH(double, ziel);
    QFETCH(bool, erwartet);
    QCOMPARE(BenchZahlen::imZiel(wert, ziel), erwartet);
}

void TestBenchZahlen::cleanup()
{
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestBenchZahlen)
#include "tst_benchzahlen.moc"
