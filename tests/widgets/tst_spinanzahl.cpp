/*
 * Checks the unit text that a number box shows behind its value, once through the static lookup
 * for count and unit and once through a live widget. The data rows give unit, count and expected
 * text, and one test body runs for each row. The widget test then changes unit and value by code,
 * arrow keys and typing, and reads the result back, each step starting from the value the last one
 * left.
 */
#include "widgets/spinanzahl.h"

#include <QLineEdit>
#include <QtTest>

class TestSpinAnzahl : public QObject
{
    Q_OBJECT

private slots:
    void suffix_data();
    void suffix();
    void folgtDemWert();
};

void TestSpinAnzahl::suffix_data()
{
    QTest::addColumn<int>("einheit");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("1 day") << 4 << 1 << QStringLiteral(" Tag");
    QTest::newRow("-1 day") << 4 << -1 << QStringLiteral(" Tag");
    QTest::newRow("2 days") << 4 << 2 << QStringLiteral(" Tage");
    QTest::newRow("0 days") << 4 << 0 << QStringLiteral(" Tage");
    QTest::newRow("1 second") << 1 << 1 << QStringLiteral(" Sekunde");
    QTest::newRow("5 minutes") << 2 << 5 << QStringLiteral(" Minuten");
    QTest::newRow("1 hour") << 3 << 1 << QStringLiteral(" Stunde");
    QTest::newRow("3 weeks") << 6 << 3 << QStringLiteral(" Wochen");
    QTest::newRow("1 year") << 7 << 1 << QStringLiteral(" Jahr");
    QTest::newRow("0 quarters") << 8 << 0 << QStringLiteral(" Quartale");
    QTest::newRow("1 line") << 9 << 1 << QStringLiteral(" Zeile");
    // This word is the same in singular and plural, so both counts are listed.
    QTest::newRow("1 character") << 10 << 1 << QStringLiteral(" Zeichen");
    QTest::newRow("2 characters") << 10 << 2 << QStringLiteral(" Zeichen");
    QTest::newRow("1 copy") << 11 << 1 << QStringLiteral(" Kopie");
    QTest::newRow("4 wheels") << 12 << 4 << QStringLiteral(" Räder");
    QTest::newRow("1 wheel") << 12 << 1 << QStringLiteral(" Rad");
    QTest::newRow("ordinal day, whatever the count") << 5 << 3 << QStringLiteral(". Tag");
    QTest::newRow("ordinal day 1") << 5 << 1 << QStringLiteral(". Tag");
    QTest::newRow("mm") << 13 << 1 << QStringLiteral(" mm");
    QTest::newRow("km") << 14 << 250 << QStringLiteral(" km");
    QTest::newRow("no unit: a blank") << 0 << 7 << QStringLiteral(" ");
    // Unit 15 takes another plural than unit 4: a count of 2 gives " Tagen" here and " Tage"
    // there.
    QTest::newRow("1 day after \"ab\"") << 15 << 1 << QStringLiteral(" Tag");
    QTest::newRow("2 days after \"ab\"") << 15 << 2 << QStringLiteral(" Tagen");
    QTest::newRow("unknown unit: a blank") << 16 << 7 << QStringLiteral(" ");
}

void TestSpinAnzahl::suffix()
{
    QFETCH(int, einheit);
    QFETCH(int, anzahl);
    QFETCH(QString, suffix);
    // The call takes the count first, the data row the unit first.
    QCOMPARE(SpinAnzahl::getSuffix(anzahl, einheit), suffix);
}

void TestSpinAnzahl::folgtDemWert()
{
    SpinAnzahl spin;
    spin.setRange(0, 100);
    // The value is set before the unit, so setEinheit itself must pick the singular for a 1
    // already there.
    spin.setValue(1);
    QCOMPARE(spin.alignment(), Qt::AlignRight | Qt::AlignVCenter);
    spin.setEinheit(SpinAnzahl::Tage);
    QLineEdit *edit = spin.findChild<QLineEdit *>();
    QCOMPARE(edit->text(), QStringLiteral("1 Tag"));
    spin.setFocus();
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(edit->text(), QStringLiteral("2 Tage"));
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    QCOMPARE(edit->text(), QStringLiteral("0 Tage"));
    spin.setEinheit(SpinAnzahl::TagImMonat);
    spin.setValue(3);
    QCOMPARE(edit->text(), QStringLiteral("3. Tag"));
    // Typed in: the suffix follows as soon as the value changes.
    spin.setEinheit(SpinAnzahl::Kopien);
    // selectAll marks the number without its suffix, so the typed 1 replaces the 3 instead of
    // joining it.
    spin.selectAll();
    QTest::keyClicks(&spin, QStringLiteral("1"));
    QCOMPARE(spin.value(), 1);
    QCOMPARE(spin.suffix(), QStringLiteral(" Kopie"));
}

QTEST_MAIN(TestSpinAnzahl)

#include "tst_spinanzahl.moc"
