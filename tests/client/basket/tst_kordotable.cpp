#include "client/basket/kordotable.h"

#include "tests/widgets/views/tabellentesthilfe.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <QtTest>

using namespace TabellenTest;

namespace {

// Three text columns; the middle one holds the long description.
void fuelle(KordoTable *table, const QString &links, const QString &mitte, const QString &rechts)
{
    table->setColumnCount(3);
    for (int column = 0; column < 3; ++column)
        table->setColumnType(column, TzItem::TypString);
    table->setRowCount(1);
    table->setString(0, 0, links);
    table->setString(0, 1, mitte);
    table->setString(0, 2, rechts);
}

QList<int> breiten(const TzTable *table)
{
    QList<int> werte;
    for (int column = 0; column < table->columnCount(); ++column)
        werte.append(table->columnWidth(column));
    return werte;
}

} // namespace

class TestKordoTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void stretchColumn_data();
    void stretchColumn();
    void overrideRunsForLibraryCalls();
};

void TestKordoTable::initTestCase()
{
    setzeDeutscheZahlen();
}

void TestKordoTable::construction()
{
    KordoTable table;
    QVERIFY(table.wordWrap());
    QCOMPARE(table.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(table.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(table.getStretchSpalte(), -1);
}

void TestKordoTable::stretchColumn_data()
{
    QTest::addColumn<int>("stretch");
    QTest::addColumn<int>("mitteZeichen");
    QTest::addColumn<int>("randZeichen");
    QTest::addColumn<QString>("erwartung");

    // erwartung: "fit" the columns fill the viewport exactly; "min" the
    // stretch column stops at 100 px; "natural" every column keeps its fitted
    // width.
    QTest::newRow("too wide: the description gives up the excess") << 1 << 120 << 5 << "fit";
    QTest::newRow("far too wide: the description stops at 100 px") << 1 << 30 << 60 << "min";
    QTest::newRow("narrower than the view: nothing changes") << 1 << 10 << 3 << "natural";
    QTest::newRow("no stretch column: nothing changes") << -1 << 120 << 5 << "natural";
    QTest::newRow("stretch column below 100 px is not widened") << 1 << 1 << 60 << "natural";
    QTest::newRow("hidden stretch column: nothing changes") << -2 << 120 << 5 << "natural";
}

void TestKordoTable::stretchColumn()
{
    QFETCH(int, stretch);
    QFETCH(int, mitteZeichen);
    QFETCH(int, randZeichen);
    QFETCH(QString, erwartung);

    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *table = new KordoTable(&fenster);
    layout->addWidget(table);
    fuelle(table, QString(randZeichen, QLatin1Char('L')), QString(mitteZeichen, QLatin1Char('M')),
           QString(randZeichen, QLatin1Char('R')));
    if (stretch == -2) {
        table->setColumnHidden(1, true);
        stretch = 1;
    }
    table->setStretchSpalte(stretch);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    // What the library's own fitting makes of the columns.
    table->TzTable::adjustAllColumns(0, -1);
    const QList<int> natuerlich = breiten(table);

    table->adjustAllColumns(0, -1);
    const QList<int> danach = breiten(table);
    const int sicht = table->viewport()->width();

    if (erwartung == QLatin1String("fit")) {
        QVERIFY(natuerlich.at(0) + natuerlich.at(1) + natuerlich.at(2) > sicht);
        QCOMPARE(danach.at(0), natuerlich.at(0));
        QCOMPARE(danach.at(2), natuerlich.at(2));
        QCOMPARE(table->getColumnWidthSum(), sicht);
        QVERIFY(danach.at(1) > KordoTable::MinStretchBreite);
    } else if (erwartung == QLatin1String("min")) {
        QCOMPARE(danach.at(1), KordoTable::MinStretchBreite);
        QCOMPARE(danach.at(0), natuerlich.at(0));
        QVERIFY(table->getColumnWidthSum() > sicht);
    } else {
        QCOMPARE(danach, natuerlich);
    }
}

void TestKordoTable::overrideRunsForLibraryCalls()
{
    // The library fits columns through its own entry points (the header
    // menu's slot, a plain TzTable pointer); the stretch rule must apply there
    // too.
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *table = new KordoTable(&fenster);
    layout->addWidget(table);
    fuelle(table, QStringLiteral("Links"), QString(150, QLatin1Char('M')), QStringLiteral("Rechts"));
    table->setStretchSpalte(1);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    table->setColumnWidth(1, 2000);
    table->slotAdjustAllColumns();
    QCOMPARE(table->getColumnWidthSum(), table->viewport()->width());

    table->setColumnWidth(1, 2000);
    TzTable *basis = table;
    basis->adjustAllColumns();
    QCOMPARE(table->getColumnWidthSum(), table->viewport()->width());
}

QTEST_MAIN(TestKordoTable)

#include "tst_kordotable.moc"
