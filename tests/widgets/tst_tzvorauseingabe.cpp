#include "widgets/tzvorauseingabe.h"

#include <QtTest>

// What tells a scanner's run of keys from a person's typing: a pure function
// of the gaps of its keys on the X server's clock and of its end, tested
// without an X server.
class TestTzVorauseingabe : public QObject
{
    Q_OBJECT

private slots:
    void scanIsToldByItsGapsAndItsEnd_data();
    void scanIsToldByItsGapsAndItsEnd();
    void scanAtAFocusWithoutTextIsToldByABusyScannersPace_data();
    void scanAtAFocusWithoutTextIsToldByABusyScannersPace();
    void scanIsToldByTheTimesOfItsKeys_data();
    void scanIsToldByTheTimesOfItsKeys();
    void scanBeginsAfterAPersonsKeys_data();
    void scanBeginsAfterAPersonsKeys();
    void scanAtAWindowBeginsAfterAPersonsKeys_data();
    void scanAtAWindowBeginsAfterAPersonsKeys();
};

void TestTzVorauseingabe::scanIsToldByItsGapsAndItsEnd_data()
{
    QTest::addColumn<QList<qint32>>("luecken");
    QTest::addColumn<qint32>("enterNach");
    QTest::addColumn<bool>("scan");
    // A code of ten keys at an even pace: a scanner's 1, 5 and 8 ms, a
    // password manager's or a fast typist's 10 to 25 ms, a hurried person's
    // 40 ms and an ordinary one's 100 ms; with its Enter at the same pace,
    // without any, and as a key of its own half a second later.
    for (const qint32 luecke : {1, 5, 8, 10, 12, 20, 25, 40, 100}) {
        const QList<qint32> lauf = QVector<qint32>(9, luecke).toList();
        const bool scanner = luecke <= 8;
        QTest::newRow(qPrintable(QStringLiteral("%1 ms, Enter").arg(luecke))) << lauf << luecke << scanner;
        QTest::newRow(qPrintable(QStringLiteral("%1 ms, no Enter").arg(luecke))) << lauf << -1 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 ms, Enter 500 ms late").arg(luecke))) << lauf << 500 << scanner;
    }
    // A busy moment stretches a gap or two of a scan; a person's keys now
    // and then overlap.
    QTest::newRow("scan with two gaps of a busy moment")
        << QList<qint32>{1, 1, 90, 1, 1, 120, 1, 1, 1} << 1 << true;
    QTest::newRow("password manager at 12 to 21 ms, one gap at 3 ms")
        << QList<qint32>{12, 3, 21, 14, 12} << 13 << false;
    QTest::newRow("person's keys overlapping now and then")
        << QList<qint32>{40, 8, 45, 38, 12, 41, 39} << 60 << false;
    // A few keys are a person's, however fast: a digit and Enter, a short
    // word and Enter rolled over the keys into an answer. A code has at
    // least four.
    QTest::newRow("one key and Enter at once") << QList<qint32>{} << 2 << false;
    QTest::newRow("one key and Enter rolled at 12 ms") << QList<qint32>{} << 12 << false;
    QTest::newRow("three keys and Enter rolled at 12 to 18 ms") << QList<qint32>{12, 18} << 15 << false;
    QTest::newRow("one key and Enter 150 ms later") << QList<qint32>{} << 150 << false;
    QTest::newRow("four keys at 1 ms and Enter at once") << QList<qint32>{1, 1, 1} << 1 << true;
    QTest::newRow("four keys in one ms and Enter in it") << QList<qint32>{0, 0, 0} << 0 << true;
    // An Enter of its own, late on a busy machine, up to 3 s.
    QTest::newRow("three keys at 1 ms, Enter 500 ms late") << QList<qint32>{1, 1} << 500 << false;
    QTest::newRow("four keys at 1 ms, Enter 1500 ms late") << QList<qint32>{1, 1, 1} << 1500 << true;
    QTest::newRow("five keys at 1 ms, Enter 2600 ms late") << QList<qint32>{1, 1, 1, 1} << 2600 << true;
    QTest::newRow("four keys at 1 ms, Enter 3000 ms late") << QList<qint32>{1, 1, 1} << 3000 << true;
    QTest::newRow("four keys at 1 ms, Enter 3100 ms late") << QList<qint32>{1, 1, 1} << 3100 << false;
    QTest::newRow("four keys at 40 ms, Enter 2000 ms late") << QList<qint32>{40, 40, 40} << 2000 << false;
}

// The one rule that tells a scanner's run from a person's typing, by the
// gaps of its keys on the X server's clock and by its end.
void TestTzVorauseingabe::scanIsToldByItsGapsAndItsEnd()
{
    QFETCH(QList<qint32>, luecken);
    QFETCH(qint32, enterNach);
    QFETCH(bool, scan);
    QCOMPARE(TzVorauseingabe::isScan(luecken, enterNach), scan);
}

void TestTzVorauseingabe::scanAtAFocusWithoutTextIsToldByABusyScannersPace_data()
{
    QTest::addColumn<QList<qint32>>("luecken");
    QTest::addColumn<qint32>("enterNach");
    QTest::addColumn<bool>("beiText");
    QTest::addColumn<bool>("ohneText");
    // A scanner at 5 ms that a busy machine stretches to 12 to 20 ms is a
    // scan at a list or a box, not in a text field, where a password
    // manager types at that pace; a person at 40 ms is none anywhere.
    QTest::newRow("busy scanner, 12 to 20 ms") << QList<qint32>{12, 14, 20, 12, 13, 15} << 14 << false << true;
    QTest::newRow("scanner at 5 ms") << QList<qint32>{5, 5, 6, 5, 5} << 5 << true << true;
    QTest::newRow("password manager at 25 ms") << QList<qint32>{25, 25, 25} << 25 << false << true;
    QTest::newRow("typist at 30 ms") << QList<qint32>{30, 31, 30, 29} << 30 << false << false;
    QTest::newRow("person at 40 ms") << QList<qint32>{40, 45, 38, 41} << 60 << false << false;
    QTest::newRow("busy scanner without Enter") << QList<qint32>{12, 14, 20, 12} << -1 << false << false;
}

// What a run is at a focus that takes no text, and in a text field.
void TestTzVorauseingabe::scanAtAFocusWithoutTextIsToldByABusyScannersPace()
{
    QFETCH(QList<qint32>, luecken);
    QFETCH(qint32, enterNach);
    QFETCH(bool, beiText);
    QFETCH(bool, ohneText);
    QCOMPARE(TzVorauseingabe::isScan(luecken, enterNach, false), beiText);
    QCOMPARE(TzVorauseingabe::isScan(luecken, enterNach, true), ohneText);
}

void TestTzVorauseingabe::scanIsToldByTheTimesOfItsKeys_data()
{
    QTest::addColumn<QList<unsigned long>>("zeiten");
    QTest::addColumn<unsigned long>("enterZeit");
    QTest::addColumn<bool>("scan");
    QTest::newRow("a code at 1 ms") << QList<unsigned long>{1000, 1001, 1002, 1003} << 1004ul << true;
    QTest::newRow("a code in one ms") << QList<unsigned long>{1000, 1000, 1000, 1000} << 1000ul << true;
    QTest::newRow("a code at 1 ms, Enter 2 s late") << QList<unsigned long>{1000, 1001, 1002, 1003} << 3003ul << true;
    QTest::newRow("a person at 100 ms") << QList<unsigned long>{1000, 1100, 1200, 1300} << 1400ul << false;
    QTest::newRow("across the wrap of the server's clock")
        << QList<unsigned long>{0xfffffffeul, 0xfffffffful, 1, 2} << 3ul << true;
    // Keys without the server's time (made by the program, or by a tool)
    // are no scan.
    QTest::newRow("a key without a time") << QList<unsigned long>{1000, 0, 1002, 1003} << 1004ul << false;
    QTest::newRow("an Enter without a time") << QList<unsigned long>{1000, 1001, 1002, 1003} << 0ul << false;
    QTest::newRow("no keys") << QList<unsigned long>{} << 1004ul << false;
}

// The same rule for a run as the keys' times give it.
void TestTzVorauseingabe::scanIsToldByTheTimesOfItsKeys()
{
    QFETCH(QList<unsigned long>, zeiten);
    QFETCH(unsigned long, enterZeit);
    QFETCH(bool, scan);
    QCOMPARE(TzVorauseingabe::isScanDerZeiten(zeiten, enterZeit), scan);
}

// The times of keys at an even gap from a moment on.
static QList<unsigned long> tasten(unsigned long ab, int anzahl, unsigned long luecke = 1)
{
    QList<unsigned long> zeiten;
    for (int i = 0; i < anzahl; ++i)
        zeiten << ab + static_cast<unsigned long>(i) * luecke;
    return zeiten;
}

void TestTzVorauseingabe::scanBeginsAfterAPersonsKeys_data()
{
    QTest::addColumn<QList<unsigned long>>("zeiten");
    QTest::addColumn<unsigned long>("enterZeit");
    QTest::addColumn<int>("beginn");
    QTest::newRow("a code alone") << tasten(1000, 7) << 1007ul << 0;
    // A quantity typed, and a code scanned a moment later: the quantity is
    // the person's, however soon the scanner follows at a person's gap.
    QTest::newRow("a digit, a code 1 s later") << QList<unsigned long>{1000} + tasten(2000, 7) << 2007ul << 1;
    QTest::newRow("a digit, a code 100 ms later") << QList<unsigned long>{1000} + tasten(1100, 7) << 1107ul << 1;
    QTest::newRow("a digit, a code 90 ms later") << QList<unsigned long>{1000} + tasten(1090, 7) << 1097ul << 1;
    QTest::newRow("two digits at 250 ms, a code 300 ms later")
        << tasten(1000, 2, 250) + tasten(1550, 7) << 1557ul << 2;
    QTest::newRow("two digits at 40 ms, a code 150 ms later")
        << tasten(1000, 2, 40) + tasten(1190, 7) << 1197ul << 2;
    // The scan begins where the keys reach its own pace, however soon after
    // the person's last key it comes.
    QTest::newRow("two digits at 100 ms, a code 72 ms later")
        << tasten(1000, 2, 100) + tasten(1172, 13) << 1185ul << 2;
    QTest::newRow("a name at 100 ms, a code 72 ms later") << tasten(1000, 5, 100) + tasten(1472, 5) << 1477ul << 5;
    QTest::newRow("a name at 60 ms, a code 72 ms later") << tasten(1000, 5, 60) + tasten(1312, 5) << 1317ul << 5;
    // A busy moment stretches a gap or two of a code: keys at a scanner's
    // pace before it are the code's.
    QTest::newRow("a code with two gaps of a busy moment")
        << QList<unsigned long>{1000, 1001, 1002, 1092, 1093, 1094, 1214, 1215, 1216, 1217} << 1218ul << 0;
    QTest::newRow("a code whose first keys a busy moment stretched")
        << QList<unsigned long>{1000, 1012, 1032} + tasten(1062, 7) << 1069ul << 0;
    QTest::newRow("a code whose first key a busy moment kept 60 ms apart")
        << QList<unsigned long>{1000} + tasten(1060, 7) << 1067ul << 0;
    QTest::newRow("a digit, a code with a gap of a busy moment")
        << QList<unsigned long>{1000} + tasten(1500, 3) + tasten(1622, 4) << 1626ul << 1;
    // Too few keys after the person's are no code, whatever they were
    // before: nothing is a scan.
    QTest::newRow("a digit, three keys 100 ms later") << QList<unsigned long>{1000} + tasten(1100, 3) << 1103ul << -1;
    QTest::newRow("a person's typing") << tasten(1000, 5, 100) << 1500ul << -1;
    QTest::newRow("a code after a key without a time") << QList<unsigned long>{1000, 0} + tasten(2000, 5) << 2005ul
                                                        << 2;
    QTest::newRow("a code without its Enter") << tasten(1000, 7) << 0ul << -1;
    // A password manager's or a fast typist's keys and Enter are no scan.
    QTest::newRow("a password at 12 ms and Enter") << tasten(1000, 4, 12) << 1048ul << -1;
    QTest::newRow("a word at 21 ms and Enter") << tasten(1000, 9, 21) << 1189ul << -1;
    QTest::newRow("no keys") << QList<unsigned long>{} << 1004ul << -1;
}

// Where a scan begins in a run of keys that ends in one: a person's keys
// before the code are not a part of it.
void TestTzVorauseingabe::scanBeginsAfterAPersonsKeys()
{
    QFETCH(QList<unsigned long>, zeiten);
    QFETCH(unsigned long, enterZeit);
    QFETCH(int, beginn);
    QCOMPARE(TzVorauseingabe::getScanBeginn(zeiten, enterZeit), beginn);
}

void TestTzVorauseingabe::scanAtAWindowBeginsAfterAPersonsKeys_data()
{
    QTest::addColumn<QList<unsigned long>>("zeiten");
    QTest::addColumn<unsigned long>("enterZeit");
    QTest::addColumn<int>("beginn");
    QTest::newRow("a code alone") << tasten(1000, 7) << 1007ul << 0;
    // A name typed into a window's field, and the next box scanned a moment
    // later: the name stays his, however long it is (the middle of all the
    // run's gaps is a person's then).
    QTest::newRow("a name at 40 ms, a code 100 ms later") << tasten(1000, 5, 40) + tasten(1260, 6) << 1266ul << 5;
    QTest::newRow("a long name at 40 ms, a code 100 ms later")
        << tasten(1000, 12, 40) + tasten(1540, 6) << 1546ul << 12;
    QTest::newRow("a name at 250 ms, a code 250 ms later") << tasten(1000, 5, 250) + tasten(2250, 6) << 2256ul << 5;
    QTest::newRow("a name at 100 ms, a code 72 ms later") << tasten(1000, 5, 100) + tasten(1472, 5) << 1477ul << 5;
    QTest::newRow("a name at 60 ms, a code 72 ms later") << tasten(1000, 5, 60) + tasten(1312, 5) << 1317ul << 5;
    // A scanner's first key that a busy moment kept apart from the rest:
    // the run is a scan whole.
    QTest::newRow("a key, three keys 150 ms later") << QList<unsigned long>{1000} + tasten(1150, 3) << 1153ul << 0;
    // No scan at all.
    QTest::newRow("a person's typing and Enter") << tasten(1000, 5, 100) << 1500ul << -1;
    QTest::newRow("a name, three keys 150 ms later") << tasten(1000, 5, 100) + tasten(1550, 3) << 1553ul << -1;
    QTest::newRow("a code without its Enter") << tasten(1000, 7) << 0ul << -1;
    QTest::newRow("a password at 12 ms and Enter") << tasten(1000, 4, 12) << 1048ul << -1;
}

// Where the scan begins in a run of keys that reached a window: only the
// scan is taken back from it.
void TestTzVorauseingabe::scanAtAWindowBeginsAfterAPersonsKeys()
{
    QFETCH(QList<unsigned long>, zeiten);
    QFETCH(unsigned long, enterZeit);
    QFETCH(int, beginn);
    QCOMPARE(TzVorauseingabe::getLaufScanBeginn(zeiten, enterZeit), beginn);
}

QTEST_MAIN(TestTzVorauseingabe)
#include "tst_tzvorauseingabe.moc"
