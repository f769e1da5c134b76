/*
 * Checks which texts a completer of recent inputs keeps, through its public calls and once through
 * real typing in a line edit. Texts go in one at a time or as a list, come back sorted, and are
 * capped at 20; beyond that the oldest leaves. Sort order and age are separate, so the eviction
 * tests look at which texts survive rather than at positions alone.
 */
#include "widgets/tzcompleter.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QtTest>

// The completer of recent inputs: what it keeps, in which order, and what it
// lets go first.
class TestTzCompleter : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void oldestGoesFirst();
    void listCountsFirstAsNewest();
    void completesInALineEdit();
};

void TestTzCompleter::entries_data()
{
    QTest::addColumn<QStringList>("eingaben");
    QTest::addColumn<QStringList>("eintraege");

    // The order compares character codes, so the capital Z of "Zulu" comes before the small a of
    // "alpha".
    QTest::newRow("sorted") << QStringList{"mitte", "Zulu", "alpha"} << QStringList{"Zulu", "alpha", "mitte"};
    QTest::newRow("trimmed, blanks dropped") << QStringList{"  a  ", "   ", ""} << QStringList{"a"};
    QTest::newRow("case-sensitive duplicates") << QStringList{"abc", "abc", "ABC"} << QStringList{"ABC", "abc"};
}

void TestTzCompleter::entries()
{
    QFETCH(QStringList, eingaben);
    QFETCH(QStringList, eintraege);

    TzCompleter completer;
    // There is no model until an entry has been added.
    QVERIFY(!completer.model());
    for (const QString &text : eingaben)
        completer.addEintrag(text);
    QCOMPARE(completer.getEintraege(), eintraege);
    QVERIFY(completer.model());
    QCOMPARE(completer.model()->rowCount(), eintraege.size());
}

void TestTzCompleter::oldestGoesFirst()
{
    TzCompleter completer;
    // Padding to two digits makes text order equal age order: t01 to t20 sort as they were added,
    // so first() and last() below name the oldest and newest.
    for (int i = 1; i <= 20; ++i)
        completer.addEintrag(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    // Adding one that is there changes nothing, not even its age.
    completer.addEintrag(QStringLiteral("t01"));
    QCOMPARE(completer.getEintraege().size(), 20);

    completer.addEintrag(QStringLiteral("t21"));
    QCOMPARE(completer.getEintraege().size(), 20);
    QVERIFY(!completer.getEintraege().contains(QStringLiteral("t01")));
    QCOMPARE(completer.getEintraege().first(), QStringLiteral("t02"));
    QCOMPARE(completer.getEintraege().last(), QStringLiteral("t21"));
}

void TestTzCompleter::listCountsFirstAsNewest()
{
    TzCompleter completer;
    completer.addEintraege({"A", "B", "C"});
    // Three listed entries plus 17 make exactly 20, so nothing has been dropped yet and neu1 is
    // the first to push one out: C, the last in the list.
    for (int i = 1; i <= 17; ++i)
        completer.addEintrag(QStringLiteral("x%1").arg(i));
    QCOMPARE(completer.getEintraege().size(), 20);

    completer.addEintrag(QStringLiteral("neu1"));
    QVERIFY(!completer.getEintraege().contains(QStringLiteral("C")));
    QVERIFY(completer.getEintraege().contains(QStringLiteral("B")));
    completer.addEintrag(QStringLiteral("neu2"));
    QVERIFY(!completer.getEintraege().contains(QStringLiteral("B")));
    QVERIFY(completer.getEintraege().contains(QStringLiteral("A")));
}

void TestTzCompleter::completesInALineEdit()
{
    QLineEdit edit;
    auto *completer = new TzCompleter(&edit);
    completer->addEintraege({"Bremsscheibe", "Bremsbelag", "Zündkerze"});
    edit.setCompleter(completer);
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("Brems"));
    QCOMPARE(completer->completionCount(), 2);
    // Bremsbelag was added second but sorts before Bremsscheibe, so it is the first match.
    QCOMPARE(completer->currentCompletion(), QStringLiteral("Bremsbelag"));
}

QTEST_MAIN(TestTzCompleter)
#include "tst_tzcompleter.moc"
