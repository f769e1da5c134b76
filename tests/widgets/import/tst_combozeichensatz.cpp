/*
 * Checks the combo box for the character set of an import file. Each item pairs a numeric code,
 * kept as item data, with a caption, while import formats store a name such as "UTF-8". The tests
 * pin down the list, the way from a name to an item and back, and the round trip of each item
 * through the XML of a CSVImportFormat.
 */
#include "utils/import/csvimportformat.h"
#include "utils/tzzeichensatz.h"
#include "widgets/import/combozeichensatz.h"

#include <QtTest>

class TestComboZeichensatz : public QObject
{
    Q_OBJECT

private slots:
    void eintraegeUndReihenfolge();
    void setZeichensatzName_data();
    void setZeichensatzName();
    void jederGespeicherteNameKommtZurueck();
};

void TestComboZeichensatz::eintraegeUndReihenfolge()
{
    ComboZeichensatz box;
    // The order follows the captions, not the codes: 3 (Kyrillisch) stands before 2
    // (Osteuropäisch), and 9 comes between 4 and 5.
    const QList<QPair<int, QString>> erwartet = {
        {0, QStringLiteral("DOS Westeuropäisch (IBM 850)")},
        {1, QStringLiteral("Latin1 (ISO-8859-1)")},
        {3, QStringLiteral("Latin1 Kyrillisch (ISO-8859-5)")},
        {2, QStringLiteral("Latin1 Osteuropäisch (ISO-8859-2)")},
        {4, QStringLiteral("Latin1 Westeuropäisch (ISO-8859-15)")},
        {9, QStringLiteral("Standardzeichensatz des Betriebssystems")},
        {5, QStringLiteral("Unicode (UTF-8)")},
        {6, QStringLiteral("Windows Kyrillisch (windows-1251)")},
        {7, QStringLiteral("Windows Osteuropäisch (windows-1250)")},
        {8, QStringLiteral("Windows Westeuropäisch (windows-1252)")},
    };
    QCOMPARE(box.count(), erwartet.size());
    QSet<int> codes;
    for (int i = 0; i < erwartet.size(); ++i) {
        QCOMPARE(box.itemData(i).toInt(), erwartet.at(i).first);
        QCOMPARE(box.itemText(i), erwartet.at(i).second);
        QVERIFY(box.itemIcon(i).isNull());
        codes.insert(box.itemData(i).toInt());
    }
    // Exactly the character sets the file reader can read.
    QCOMPARE(codes, Tz::getZeichensaetze());
    // A new box stands on the system's default, code 9, whose stored name is empty.
    QCOMPARE(box.currentData().toInt(), 9);
    QCOMPARE(box.getZeichensatzName(), QString());
}

void TestComboZeichensatz::setZeichensatzName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("gespeichert");

    QTest::newRow("utf-8") << QStringLiteral("UTF-8") << 5 << QStringLiteral("UTF-8");
    // The lookup ignores case, but getZeichensatzName() gives back the fixed spelling: "utf-8"
    // selects code 5 and returns "UTF-8".
    QTest::newRow("utf-8 klein") << QStringLiteral("utf-8") << 5 << QStringLiteral("UTF-8");
    QTest::newRow("ibm 850 gemischt") << QStringLiteral("ibm 850") << 0 << QStringLiteral("IBM 850");
    QTest::newRow("windows-1252 gross") << QStringLiteral("WINDOWS-1252") << 8 << QStringLiteral("windows-1252");
    QTest::newRow("leer") << QString() << 9 << QString();
    // An unknown name falls back to code 9 like an empty one, so the name itself is not kept.
    QTest::newRow("unbekannt") << QStringLiteral("KOI8-R") << 9 << QString();
}

void TestComboZeichensatz::setZeichensatzName()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, gespeichert);

    ComboZeichensatz box;
    // Moves off the default first; otherwise the rows that expect 9 would pass even if the name
    // had no effect.
    box.setCurrentIndex(0);
    box.setZeichensatzName(name);
    QCOMPARE(box.currentData().toInt(), code);
    QCOMPARE(box.getZeichensatzName(), gespeichert);
}

void TestComboZeichensatz::jederGespeicherteNameKommtZurueck()
{
    // What an import format stores is read back into the same item.
    ComboZeichensatz box;
    ComboZeichensatz zweite;
    for (int i = 0; i < box.count(); ++i) {
        box.setCurrentIndex(i);
        CSVImportFormat format;
        format.zeichensatzName = box.getZeichensatzName();
        const CSVImportFormat gelesen(format.toXml(), QList<ImportAttribut>());
        // Back to the first item in each pass, so that from i = 1 on a match can only come from
        // the name read back.
        zweite.setCurrentIndex(0);
        zweite.setZeichensatzName(gelesen.zeichensatzName);
        QCOMPARE(zweite.currentData().toInt(), box.currentData().toInt());
    }
}

QTEST_MAIN(TestComboZeichensatz)
#include "tst_combozeichensatz.moc"
