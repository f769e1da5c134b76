#include "utils/tzmengeneingabe.h"

#include "utils/menge.h"
#include "utils/tznumbers.h"

#include <QtTest>

// What a user may type as a quantity, and what is refused before the lenient
// quantity reader could make another number of it.
class TestTzMengenEingabe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pruefeMengenEingabe_data();
    void pruefeMengenEingabe();
};

void TestTzMengenEingabe::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTzMengenEingabe::pruefeMengenEingabe_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // What the lenient reader makes of it, for the refused texts.
    QTest::addColumn<double>("gelesen");

    QTest::newRow("whole number") << "12" << true << 12.0;
    QTest::newRow("decimal comma") << "2,5" << true << 2.5;
    QTest::newRow("trailing decimal comma") << "12," << true << 12.0;
    QTest::newRow("leading decimal comma") << ",5" << true << 0.5;
    QTest::newRow("group separators") << "1.234,5" << true << 1234.5;
    QTest::newRow("unit word") << "2,5 kg" << true << 2.5;
    QTest::newRow("unit word without blank") << "3qm" << true << 3.0;
    QTest::newRow("unit with superscript") << "1,5 m²" << true << 1.5;
    QTest::newRow("unit of two words") << "2 Stück pro Satz" << true << 2.0;
    QTest::newRow("negative, left to the caller") << "-3" << true << -3.0;
    QTest::newRow("blanks around") << "  4  " << true << 4.0;
    QTest::newRow("empty, left to the caller") << "" << true << 0.0;
    QTest::newRow("second decimal comma at the end") << "2,5," << false << 25.0;
    QTest::newRow("unit followed by a comma") << "7,5 kg," << false << 75.0;
    QTest::newRow("two decimal commas") << "1,2,3" << false << 0.0;
    QTest::newRow("group separator after the decimals") << "1,5.000" << false << 0.0;
    QTest::newRow("letters inside the number") << "12a3" << false << 0.0;
    QTest::newRow("digit after the unit") << "2 kg 5" << false << 0.0;
    QTest::newRow("unit alone") << "kg" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("other marks") << "5%" << false << 5.0;
}

void TestTzMengenEingabe::pruefeMengenEingabe()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, gelesen);

    const QString meldung = Tz::pruefeMengenEingabe(text);
    QCOMPARE(meldung.isEmpty(), ok);
    if (ok)
        return;
    QCOMPARE(meldung, QStringLiteral("\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens einem "
                                     "Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.")
                          .arg(text.trimmed()));
    const Menge menge(text);
    if (menge.isValid() && gelesen != 0.0)
        QCOMPARE(menge.toDouble(), gelesen);
}

QTEST_GUILESS_MAIN(TestTzMengenEingabe)
#include "tst_tzmengeneingabe.moc"
