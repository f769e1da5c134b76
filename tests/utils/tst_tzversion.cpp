#include "utils/tzversion.h"

#include <QtTest>

class TestTzVersion : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void constructorsSetStatus_data();
    void constructorsSetStatus();
    void toString_data();
    void toString();
    void ordering();
};

void TestTzVersion::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");

    QTest::newRow("three numbers") << "5.15.19" << 1 << 5 << 15 << 19;
    QTest::newRow("two numbers") << "26.10" << 1 << 26 << 10 << 0;
    QTest::newRow("one number") << "7" << 1 << 7 << 0 << 0;
    QTest::newRow("major zero is invalid") << "0.9" << 0 << 0 << 9 << 0;
    QTest::newRow("update step") << "update_to_5.16" << 2 << 5 << 16 << 0;
    QTest::newRow("failed update step") << "error_update_to_5.16.2" << 3 << 5 << 16 << 2;
    QTest::newRow("update of major zero keeps its status") << "update_to_0.1" << 2 << 0 << 1 << 0;
    QTest::newRow("empty pieces dropped") << "5..2" << 1 << 5 << 2 << 0;
    QTest::newRow("further pieces ignored") << "1.2.3.4" << 1 << 1 << 2 << 3;
    QTest::newRow("unreadable piece counts 0") << "x.3" << 0 << 0 << 3 << 0;
    QTest::newRow("negative minor") << "4.-1" << 0 << 4 << -1 << 0;
    QTest::newRow("key not at start") << "v update_to_5" << 0 << 0 << 0 << 0;
}

void TestTzVersion::parse()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);

    const TzVersion version(text, 0);
    QCOMPARE(version.status, status);
    QCOMPARE(version.major, major);
    QCOMPARE(version.minor, minor);
    QCOMPARE(version.patch, patch);
    QCOMPARE(version.isValid(), status == 1);
}

void TestTzVersion::constructorsSetStatus_data()
{
    QTest::addColumn<TzVersion>("version");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("kind only") << TzVersion(1) << false;
    QTest::newRow("26.10.0") << TzVersion(26, 10, 0, 1) << true;
    QTest::newRow("major 0") << TzVersion(0, 10, 0, 1) << false;
    QTest::newRow("negative patch") << TzVersion(5, 1, -1, 0) << false;
    QTest::newRow("two numbers") << TzVersion(5, 0, 0) << true;
    QTest::newRow("from char text") << TzVersion("5.2", 0) << true;
    QTest::newRow("empty text") << TzVersion(QString(), 0) << false;
}

void TestTzVersion::constructorsSetStatus()
{
    QFETCH(TzVersion, version);
    QFETCH(bool, gueltig);
    QCOMPARE(version.isValid(), gueltig);
}

void TestTzVersion::toString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("art");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("stil");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("all three") << "5.15.19" << 0 << 0 << 0 << "5.15.19";
    QTest::newRow("zeros dropped") << "5.0.0" << 0 << 0 << 0 << "5";
    QTest::newRow("patch zero dropped") << "5.1.0" << 0 << 0 << 0 << "5.1";
    QTest::newRow("minor zero kept before patch") << "5.0.3" << 0 << 0 << 0 << "5.0.3";
    QTest::newRow("year numbering pads minor") << "26.1.0" << 1 << 0 << 0 << "26.01";
    QTest::newRow("year numbering 26.10") << "26.10" << 1 << 0 << 0 << "26.10";
    QTest::newRow("year numbering before 26 plain") << "25.1" << 1 << 0 << 0 << "25.1";
    QTest::newRow("style 2 forced") << "5.3" << 0 << 0 << 2 << "5.03";
    QTest::newRow("style 1 forced on year numbering") << "26.1" << 1 << 0 << 1 << "26.1";
    QTest::newRow("invalid gives 0") << "" << 0 << 0 << 0 << "0";
    QTest::newRow("key of update step") << "update_to_5.16" << 0 << 1 << 0 << "update_to_5.16";
    QTest::newRow("key of failed step") << "error_update_to_5.16" << 0 << 1 << 0 << "error_update_to_5.16";
    QTest::newRow("key of plain version") << "5.16" << 0 << 1 << 0 << "5.16";
    QTest::newRow("display unknown") << "0.3" << 0 << 2 << 0 << "unbekannt";
    QTest::newRow("display valid") << "26.10" << 1 << 2 << 0 << "Version 26.10";
    QTest::newRow("display update") << "update_to_5.16" << 0 << 2 << 0 << "Update auf Version 5.16";
    QTest::newRow("display failed update")
        << "error_update_to_5.16" << 0 << 2 << 0 << "Fehler beim Update auf Version 5.16";
}

void TestTzVersion::toString()
{
    QFETCH(QString, text);
    QFETCH(int, art);
    QFETCH(int, form);
    QFETCH(int, stil);
    QFETCH(QString, erwartet);
    QCOMPARE(TzVersion(text, art).toString(form, stil), erwartet);
}

void TestTzVersion::ordering()
{
    QVERIFY(TzVersion("5.2.0", 0) < TzVersion("5.10.0", 0));
    QVERIFY(TzVersion("5.10.0", 0) > TzVersion("5.2.0", 0));
    QVERIFY(TzVersion("5.2.1", 0) > TzVersion("5.2", 0));
    QVERIFY(TzVersion("6", 0) > TzVersion("5.99.99", 0));
    // Status and numbering kind take no part.
    QVERIFY(TzVersion("update_to_5.16", 0) >= TzVersion("5.16", 1));
    QVERIFY(TzVersion("5.16", 1) >= TzVersion("update_to_5.16", 0));
    QVERIFY(!(TzVersion("5.16", 0) < TzVersion("5.16", 1)));
}

QTEST_GUILESS_MAIN(TestTzVersion)
#include "tst_tzversion.moc"
