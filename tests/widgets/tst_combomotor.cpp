/*
 * Checks the entries of the engine and gearbox combos and the connection by which an engine choice
 * can change the gearbox. Keyboard steps stand for the user's choice, because the activation
 * signals are expected from those and not from setCurrentIndex(). The data-driven test connects
 * the two combos itself, puts the gearbox on a known value, walks to an engine row and reads both
 * results.
 */
#include "widgets/combogetriebe.h"
#include "widgets/combomotor.h"

#include <QtTest>

namespace {

// Joins each entry's stored value and its text, so that one comparison covers values, texts and
// order.
QStringList eintraege(const QComboBox &combo)
{
    QStringList t;
    for (int i = 0; i < combo.count(); ++i)
        t << QStringLiteral("%1 %2").arg(combo.itemData(i).toInt()).arg(combo.itemText(i));
    return t;
}

// Chooses an entry with the keyboard, as the user does: the combo has the
// focus and the arrow keys move through its entries.
void waehle(QComboBox &combo, int zeile)
{
    combo.setFocus();
    // Home makes the steps count from row 0, whatever was selected before. Each Down can activate
    // an entry on the way, so callers look at the last signal.
    QTest::keyClick(&combo, Qt::Key_Home);
    for (int i = 0; i < zeile; ++i)
        QTest::keyClick(&combo, Qt::Key_Down);
}

} // namespace

class TestComboMotor : public QObject
{
    Q_OBJECT

private slots:
    void eintraege();
    void motorSteuertGetriebe_data();
    void motorSteuertGetriebe();
    void getriebeMeldetWahl();
};

void TestComboMotor::eintraege()
{
    ComboMotor motor;
    // The leading :: is needed because the test method of the same name hides the helper. The
    // electric engine has value 3 but stands last, in row 5, so row and value must not be
    // confused.
    QCOMPARE(::eintraege(motor),
             (QStringList{QStringLiteral("0 Verbrennungsmotor"), QStringLiteral("1 Ottomotor"),
                          QStringLiteral("2 Dieselmotor"), QStringLiteral("4 Hybridmotor (Otto/Elektro)"),
                          QStringLiteral("5 Hybridmotor (Diesel/Elektro)"), QStringLiteral("3 Elektromotor")}));
    QVERIFY(motor.itemIcon(0).isNull());
    ComboGetriebe getriebe;
    QCOMPARE(::eintraege(getriebe), (QStringList{QStringLiteral("0 Unbekannt"), QStringLiteral("1 Schaltung"),
                                                 QStringLiteral("2 Automatik")}));
    QCOMPARE(getriebe.currentIndex(), 0);
}

void TestComboMotor::motorSteuertGetriebe_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<int>("motor");
    QTest::addColumn<int>("getriebe");
    // The first number is the row to walk to, not the engine's value: row 5 carries value 3.
    QTest::newRow("electric: automatic") << 5 << int(Fahrzeug::Elektromotor) << int(Fahrzeug::Automatik);
    QTest::newRow("diesel: unchanged") << 2 << int(Fahrzeug::Dieselmotor) << int(Fahrzeug::Schaltung);
    QTest::newRow("hybrid: unchanged") << 3 << int(Fahrzeug::HybridOttoElektro) << int(Fahrzeug::Schaltung);
}

void TestComboMotor::motorSteuertGetriebe()
{
    QFETCH(int, zeile);
    QFETCH(int, motor);
    QFETCH(int, getriebe);
    ComboMotor comboMotor;
    ComboGetriebe comboGetriebe;
    // Manual gearbox is neither the default nor the automatic one, so both a switch to automatic
    // and an unwanted reset would show.
    comboGetriebe.setCurrentIndex(comboGetriebe.findData(int(Fahrzeug::Schaltung)));
    QObject::connect(&comboMotor, &ComboMotor::motorActivated, &comboGetriebe, &ComboGetriebe::slotMotorActivated);
    QSignalSpy motorSpy(&comboMotor, &ComboMotor::motorActivated);
    QSignalSpy getriebeSpy(&comboGetriebe, &ComboGetriebe::getriebeActivated);

    waehle(comboMotor, zeile);
    // The walk to row 5 also passes the diesel and hybrid rows; only the last signal belongs to
    // the row under test.
    QVERIFY(!motorSpy.isEmpty());
    QCOMPARE(int(motorSpy.last().at(0).value<Fahrzeug::MotorArt>()), motor);
    QCOMPARE(comboGetriebe.currentData().toInt(), getriebe);
    // The engine's choice is no choice of the user's in the gearbox combo.
    QCOMPARE(getriebeSpy.count(), 0);
}

void TestComboMotor::getriebeMeldetWahl()
{
    ComboGetriebe combo;
    QSignalSpy spy(&combo, &ComboGetriebe::getriebeActivated);
    waehle(combo, 2);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(int(spy.last().at(0).value<Fahrzeug::GetriebeArt>()), int(Fahrzeug::Automatik));
    // Setting it in code is no activation.
    spy.clear();
    // The index really changes here, from 2 to 1, so a signal tied to mere index changes would be
    // caught.
    combo.setCurrentIndex(1);
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(TestComboMotor)

#include "tst_combomotor.moc"
