/*
 * Drives a ComboAnrede with key presses and with setAnrede(), then checks what it lists, returns
 * and signals. The activation test runs once per row of its data function, which pairs a number of
 * Down presses with the expected value and person flag. Its lambdas write into shared local lists,
 * so the order among three different signals can be compared. Each test builds its own combo and
 * depends on no earlier selection.
 */
#include "widgets/comboanrede.h"

#include <QSignalSpy>
#include <QtTest>

// The salutation combo as a user picks from it with the keyboard.
class TestComboAnrede : public QObject
{
    Q_OBJECT

private slots:
    void startsAtKeine();
    void activation_data();
    void activation();
    void unbekanntOnlyOnDemand();
};

namespace {

QStringList texte(const QComboBox &combo)
{
    QStringList liste;
    for (int i = 0; i < combo.count(); ++i)
        liste << combo.itemText(i);
    return liste;
}

} // namespace

void TestComboAnrede::startsAtKeine()
{
    ComboAnrede combo;
    QCOMPARE(texte(combo), (QStringList{"keine", "Firma", "Herr", "Frau"}));
    QCOMPARE(combo.currentText(), QStringLiteral("keine"));
    QCOMPARE(combo.getAnrede(), Tz::AnredeKeine);
    QVERIFY(!combo.isEditable());
    QCOMPARE(combo.insertPolicy(), QComboBox::NoInsert);
    QVERIFY(!combo.isPersonenAnrede());
}

void TestComboAnrede::activation_data()
{
    QTest::addColumn<int>("schritte");
    QTest::addColumn<int>("anrede");
    QTest::addColumn<bool>("person");

    QTest::newRow("Firma") << 1 << int(Tz::AnredeFirma) << false;
    QTest::newRow("Herr") << 2 << int(Tz::AnredeHerr) << true;
    QTest::newRow("Frau") << 3 << int(Tz::AnredeFrau) << true;
    QTest::newRow("keine") << 0 << int(Tz::AnredeKeine) << false;
}

void TestComboAnrede::activation()
{
    QFETCH(int, schritte);
    QFETCH(int, anrede);
    QFETCH(bool, person);

    ComboAnrede combo;
    combo.show();
    // Starting on "Frau" makes the following Home a real move to the first entry.
    combo.setCurrentIndex(3);
    QList<QString> reihenfolge;
    QList<int> werte;
    connect(&combo, &ComboAnrede::anredeActivated, [&](Tz::Anrede a) {
        reihenfolge << QStringLiteral("anrede");
        werte << a;
    });
    connect(&combo, &ComboAnrede::personenAnredeActivated, [&]() { reihenfolge << QStringLiteral("person"); });
    connect(&combo, &ComboAnrede::firmenAnredeActivated, [&]() { reihenfolge << QStringLiteral("firma"); });

    // Home goes to "keine"; each Down one further.
    QTest::keyClick(&combo, Qt::Key_Home);
    // Drops what Home itself signalled, so that only the steps below are judged.
    reihenfolge.clear();
    werte.clear();
    for (int i = 0; i < schritte; ++i)
        QTest::keyClick(&combo, Qt::Key_Down);
    // Without a Down nothing would be recorded after the clearing, so the combo is moved to "Herr"
    // in code and Home activates "keine" afresh.
    if (schritte == 0) {
        combo.setCurrentIndex(2);
        QTest::keyClick(&combo, Qt::Key_Home);
    }
    QVERIFY(!reihenfolge.isEmpty());
    QCOMPARE(reihenfolge.first(), QStringLiteral("anrede"));
    // Walking to "Frau" passes "Firma" and "Herr", whose signals are recorded too; hence the last
    // entry counts. "keine" is expected to report as "firma".
    QCOMPARE(reihenfolge.last(), person ? QStringLiteral("person") : QStringLiteral("firma"));
    QCOMPARE(werte.last(), anrede);
    QCOMPARE(combo.isPersonenAnrede(), person);
}

void TestComboAnrede::unbekanntOnlyOnDemand()
{
    ComboAnrede combo;
    combo.setAnrede(Tz::AnredeFrau);
    QCOMPARE(combo.currentText(), QStringLiteral("Frau"));
    // A value without an entry must leave both the selection and the list untouched.
    combo.setAnrede(Tz::Anrede(9));
    QCOMPARE(combo.currentText(), QStringLiteral("Frau"));
    QCOMPARE(combo.count(), 4);

    // The extra entry goes in front and shifts the others: "Frau" moves from index 3 to 4.
    combo.setAnrede(Tz::AnredeUnbekannt);
    QCOMPARE(texte(combo), (QStringList{"unbekannt", "keine", "Firma", "Herr", "Frau"}));
    QCOMPARE(combo.currentIndex(), 0);
    combo.setAnrede(Tz::AnredeHerr);
    // The second request has to find the entry already inserted; another insertion would make the
    // count 6.
    combo.setAnrede(Tz::AnredeUnbekannt);
    QCOMPARE(combo.count(), 5);
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.getAnrede(), Tz::AnredeUnbekannt);
}

QTEST_MAIN(TestComboAnrede)
#include "tst_comboanrede.moc"
