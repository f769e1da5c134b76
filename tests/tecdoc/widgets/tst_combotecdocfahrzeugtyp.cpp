/*
 * Checks the drop-down for the vehicle type: its fixed entries, how a type set by code maps to an
 * entry and back, and what it reports when the user chooses. Each test builds its own combo, so no
 * selection carries over. Setting a type must stay silent, while a choice by key must emit
 * typActivated.
 */
#include "tecdoc/widgets/combotecdocfahrzeugtyp.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QtTest>

class TestComboTecDocFahrzeugTyp : public QObject
{
    Q_OBJECT

private slots:
    void eintraege();
    void setTyp_data();
    void setTyp();
    void benutzerWahl();
};

void TestComboTecDocFahrzeugTyp::eintraege()
{
    ComboTecDocFahrzeugTyp combo;
    QVERIFY(!combo.isEditable());
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QStringLiteral("Personenkraftwagen"));
    QCOMPARE(combo.itemData(0).toInt(), 0);
    QCOMPARE(combo.itemText(1), QStringLiteral("Nutzfahrzeuge"));
    QCOMPARE(combo.itemData(1).toInt(), 1);
    QVERIFY(combo.itemIcon(0).isNull());
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.getTyp(), TecDocFahrzeug::PKW);
}

void TestComboTecDocFahrzeugTyp::setTyp_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("gelesen");

    QTest::newRow("commercial") << 1 << 1 << 1;
    QTest::newRow("passenger cars") << 0 << 0 << 0;
    // A type without an entry clears the selection (index -1), yet reading it back gives 0, the
    // passenger cars.
    QTest::newRow("no entry has 2") << 2 << -1 << 0;
    QTest::newRow("no type") << -1 << -1 << 0;
}

void TestComboTecDocFahrzeugTyp::setTyp()
{
    QFETCH(int, typ);
    QFETCH(int, index);
    QFETCH(int, gelesen);

    ComboTecDocFahrzeugTyp combo;
    // Starts on the entry that is not expected, so setTyp has to move the selection: expected 1
    // starts at 0, expected 0 or -1 starts at 1.
    combo.setCurrentIndex(1 - qMax(0, index));
    QSignalSpy spy(&combo, &ComboTecDocFahrzeugTyp::typActivated);
    combo.setTyp(typ);
    QCOMPARE(combo.currentIndex(), index);
    QCOMPARE(int(combo.getTyp()), gelesen);
    // Setting is not choosing: no signal.
    QCOMPARE(spy.count(), 0);
}

void TestComboTecDocFahrzeugTyp::benutzerWahl()
{
    ComboTecDocFahrzeugTyp combo;
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy spy(&combo, &ComboTecDocFahrzeugTyp::typActivated);
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(spy.count(), 1);
    // takeFirst also empties the spy, so the next count of 1 belongs to the popup choice alone.
    QCOMPARE(spy.takeFirst().first().value<TecDocFahrzeug::VehicleType>(), TecDocFahrzeug::NKW);

    // Choosing the entry that is already current reports it again.
    combo.showPopup();
    QTRY_VERIFY(combo.view()->isVisible());
    QTest::keyClick(combo.view(), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().first().value<TecDocFahrzeug::VehicleType>(), TecDocFahrzeug::NKW);
}

QTEST_MAIN(TestComboTecDocFahrzeugTyp)
#include "tst_combotecdocfahrzeugtyp.moc"
