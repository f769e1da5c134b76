#include "utils/import/land.h"
#include "widgets/comboland.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/tztable.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The full-text search in the popup of the keyed combo boxes, typed into the
// search line key by key: which rows stay, which marker rows go with them,
// which row Enter then picks.
class TestTzComboBoxSuche : public QObject
{
    Q_OBJECT

private slots:
    void search_data();
    void search();
    void searchNothingFound();
    void searchByCodeOrName_data();
    void searchByCodeOrName();
};

namespace {

void fuelle(TzComboBox &combo, int anzahl)
{
    for (int i = 0; i < anzahl; ++i)
        combo.addItem(QStringLiteral("Eintrag %1").arg(i + 1), (i + 1) * 10);
}

QList<int> sichtbar(TzComboBox &combo)
{
    return combo.getPopupTable()->getVisibleRows(false, false);
}

// Types the text key by key; letters beyond ASCII go as key events with
// their text, line breaks as Return.
void tippe(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// With KORDO_BILDER set, the widget as the user sees it goes there as a PNG.
void bild(QWidget *widget, const QString &name)
{
    const QString ordner = qEnvironmentVariable("KORDO_BILDER");
    if (!ordner.isEmpty())
        widget->grab().save(ordner + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Three groups under headings, separators, an item with a search text of
// its own, and a flagged item.
void gruppen(TzComboBox &combo)
{
    combo.addItem(QStringLiteral("Bremsen"), TzComboBox::ItemEnumUeberschrift);
    combo.addItem(QStringLiteral("Bremsscheibe"), 1, QStringLiteral("vorne und hinten"));
    combo.addItem(QStringLiteral("Bremsbelag"), 2);
    combo.insertSeparator(3);
    combo.addItem(QStringLiteral("Bremssattel"), 3);
    combo.addItem(QStringLiteral("Zündung"), TzComboBox::ItemEnumUeberschrift);
    combo.addItem(QStringLiteral("Zündkerze"), 4);
    combo.addItem(QStringLiteral("Zündspule"), 5);
    combo.addItem(QStringLiteral("Glühkerze"), 6);
    combo.setItemSuchText(6, QStringLiteral("Diesel"));
    combo.insertSeparator(9);
    combo.addItem(QStringLiteral("Zündverteiler"), 7);
    combo.addItem(QStringLiteral("Zündkabel"), 8);
    combo.addItem(QStringLiteral("Zündschloss"), 9, QString(), 1);
    combo.addItem(QStringLiteral("Filter"), TzComboBox::ItemEnumUeberschrift);
    combo.addItem(QStringLiteral("Ölfilter"), 20);
    combo.addItem(QStringLiteral("Luftfilter"), 21);
}

} // namespace

void TestTzComboBoxSuche::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("zeilen");
    QTest::addColumn<int>("aktuell");

    // Rows: 0 heading, 1-2 items, 3 separator, 4 item, 5 heading, 6-8 items,
    // 9 separator, 10-11 items, 12 flagged item, 13 heading, 14-15 items.
    QTest::newRow("all") << QString() << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15} << 1;
    QTest::newRow("heading of a group without hits goes") << QStringLiteral("zünd")
                                                           << QList<int>{5, 6, 7, 9, 10, 11} << -1;
    QTest::newRow("separator at the ends goes") << QStringLiteral("brems") << QList<int>{0, 1, 2, 3, 4} << 1;
    QTest::newRow("separator between hits of one side goes") << QStringLiteral("sattel") << QList<int>{0, 4} << 4;
    QTest::newRow("one hit by hidden search text") << QStringLiteral("diesel") << QList<int>{5, 8} << 8;
    QTest::newRow("umlauts normalised") << QStringLiteral("zuendkerze") << QList<int>{5, 6} << 6;
    QTest::newRow("flagged item stays out") << QStringLiteral("schloss") << QList<int>{} << -1;
}

void TestTzComboBoxSuche::search()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, zeilen);
    QFETCH(int, aktuell);

    TzComboBox combo;
    gruppen(combo);
    QVERIFY(combo.setCurrentItemEnum(1));
    combo.show();
    QSignalSpy activated(&combo, &TzComboBox::itemEnumActivated);

    combo.showPopup();
    QVERIFY(combo.getSuchZeile()->isVisible());
    tippe(combo.getSuchZeile(), text);
    QCOMPARE(sichtbar(combo), zeilen);
    QCOMPARE(combo.getPopupTable()->currentRow(), aktuell);
    if (!text.isEmpty())
        bild(combo.getPopup(), QStringLiteral("combo_suche_") + text);
    else
        bild(combo.getPopup(), QStringLiteral("combo_popup"));

    // Enter picks the current row when there is one.
    QTest::keyClick(combo.getSuchZeile(), Qt::Key_Return);
    if (aktuell >= 0) {
        QVERIFY(!combo.getPopup()->isVisible());
        QCOMPARE(activated.count(), 1);
        QCOMPARE(combo.currentIndex(), aktuell);
    } else {
        QVERIFY(combo.getPopup()->isVisible());
        QCOMPARE(activated.count(), 0);
        combo.hidePopup();
    }
    // Closed, every row is back, the flagged one too.
    QCOMPARE(sichtbar(combo).size(), combo.count());
    QVERIFY(combo.getSuchZeile()->text().isEmpty());
}

void TestTzComboBoxSuche::searchNothingFound()
{
    TzComboBox combo;
    fuelle(combo, 12);
    combo.show();
    combo.showPopup();
    const int hoehe = combo.getPopup()->height();

    QTest::keyClicks(combo.getSuchZeile(), QStringLiteral("xyz"));
    QVERIFY(combo.getKeinTrefferFrame()->isVisible());
    QVERIFY(!combo.getPopupTable()->isVisible());
    QCOMPARE(combo.getKeinTrefferFrame()->findChild<QLabel *>()->text(), QStringLiteral("Kein Treffer"));
    QVERIFY(combo.getPopup()->height() < hoehe);
    bild(combo.getPopup(), QStringLiteral("combo_kein_treffer"));

    QTest::keyClick(combo.getSuchZeile(), Qt::Key_Backspace);
    QTest::keyClick(combo.getSuchZeile(), Qt::Key_Backspace);
    QTest::keyClick(combo.getSuchZeile(), Qt::Key_Backspace);
    QVERIFY(!combo.getKeinTrefferFrame()->isVisible());
    QVERIFY(combo.getPopupTable()->isVisible());
    QCOMPARE(sichtbar(combo).size(), 12);
    QCOMPARE(combo.getPopup()->height(), hoehe);

    // A number finds the text that holds it; the hidden enum column is not searched.
    QTest::keyClicks(combo.getSuchZeile(), QStringLiteral("10"));
    QCOMPARE(sichtbar(combo), QList<int>{9});
    combo.hidePopup();
}

void TestTzComboBoxSuche::searchByCodeOrName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    QTest::newRow("code") << QStringLiteral("CHE") << QStringLiteral("CHE");
    QTest::newRow("code lower case") << QStringLiteral("aut") << QStringLiteral("AUT");
    QTest::newRow("name") << Land::getName(QStringLiteral("LIE")) << QStringLiteral("LIE");
}

void TestTzComboBoxSuche::searchByCodeOrName()
{
    QFETCH(QString, text);
    QFETCH(QString, code);

    ComboLand combo;
    combo.show();
    combo.showPopup();
    QVERIFY(combo.getSuchZeile()->isVisible());
    QTest::keyClicks(combo.getSuchZeile(), text);
    TzTable *table = combo.getPopupTable();
    const int row = combo.getRowOfItemEnum(Land::toLandId(code));
    QVERIFY(!table->isRowHidden(row));
    QVERIFY(table->getVisibleRows(false, false).size() < combo.count() / 4);
    bild(combo.getPopup(), QStringLiteral("land_") + code);
    combo.hidePopup();
}

QTEST_MAIN(TestTzComboBoxSuche)
#include "tst_tzcomboboxsuche.moc"
