/*
 * Exercises the dialog that puts branches into an order, from its fixed layout to the ways of
 * leaving it. Branches go in through setFilialen() with the id of the default branch, and the
 * order comes back as a list of ids from getReihenfolge(). A default branch that is in the list is
 * pinned to the top row, and the up and down buttons move the selected row among the others. The
 * child widgets are found by object name, so renaming them in the dialog breaks these tests.
 */
#include "widgets/dlglagerreihenfolge.h"
#include "widgets/views/tztable.h"

#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>


class TestDlgLagerReihenfolge : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void standardFilialeObenUndMarkiert();
    void ohneStandardFiliale_data();
    void ohneStandardFiliale();
    void verschieben_data();
    void verschieben();
    void beenden_data();
    void beenden();
};

namespace {

using Filialen = QList<QPair<int, QString>>;

// The ids 2, 7, 5, 1 and their names are sorted neither by number nor by alphabet, so a dialog
// that sorted the branches would fail the order checks.
Filialen beispielFilialen()
{
    return Filialen{{2, QStringLiteral("Nord")}, {7, QStringLiteral("Ost")}, {5, QStringLiteral("Süd")},
                    {1, QStringLiteral("Mitte")}};
}

} // namespace

void TestDlgLagerReihenfolge::construction()
{
    DlgLagerReihenfolge dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Lagerreihenfolge"));
    QCOMPARE(dialog.size(), QSize(246, 206));
    TzTable *tab = dialog.getTable();
    QCOMPARE(tab->objectName(), QStringLiteral("Tab"));
    QCOMPARE(tab->columnCount(), 2);
    QCOMPARE(tab->getColumnType(0), int(TzItem::TypInteger));
    QCOMPARE(tab->getColumnType(1), int(TzItem::TypString));
    QVERIFY(tab->isColumnHidden(0));
    QVERIFY(tab->verticalHeader()->isHidden());
    QVERIFY(tab->horizontalHeader()->isHidden());
    QVERIFY(tab->horizontalHeader()->stretchLastSection());
    QVERIFY(!tab->showGrid());
    QCOMPARE(tab->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(tab->selectionBehavior(), QAbstractItemView::SelectRows);

    auto *speichern = dialog.findChild<QPushButton *>(QStringLiteral("But_speichern"));
    auto *abbrechen = dialog.findChild<QPushButton *>(QStringLiteral("But_abbrechen"));
    QCOMPARE(speichern->text(), QStringLiteral("&Speichern"));
    // The default button takes the Return key, which the "return" row of beenden() relies on.
    QVERIFY(speichern->isDefault());
    QCOMPARE(abbrechen->text(), QStringLiteral("&Abbrechen"));
    QVERIFY(!abbrechen->isDefault());
    // In a QDialog a focused auto-default button becomes the default, so without this Return could
    // cancel.
    QVERIFY(!abbrechen->autoDefault());
    QVERIFY(!dialog.findChild<QToolButton *>(QStringLiteral("But_up"))->icon().isNull());
    QVERIFY(!dialog.findChild<QToolButton *>(QStringLiteral("But_down"))->icon().isNull());
}

void TestDlgLagerReihenfolge::standardFilialeObenUndMarkiert()
{
    DlgLagerReihenfolge dialog;
    dialog.setFilialen(beispielFilialen(), 5);

    // The default branch leads, the others keep their order.
    QCOMPARE(dialog.getReihenfolge(), (QList<int>{5, 2, 7, 1}));
    TzTable *tab = dialog.getTable();
    // The suffix is part of the displayed text only for the default branch; row 1 shows the bare
    // name.
    QCOMPARE(tab->getString(0, 1), QStringLiteral("Süd (Standardfiliale)"));
    QCOMPARE(tab->getString(1, 1), QStringLiteral("Nord"));
    // Its row is darkened, and the mark moves with the row.
    QCOMPARE(tab->getModel()->getRecord(0)->getDarkerFactor(), 120);
    for (int row = 1; row < 4; ++row)
        QCOMPARE(tab->getModel()->getRecord(row)->getDarkerFactor(), 100);
}

// In these cases the input order comes back unchanged: an id that is not in the list, id 0, an
// empty list, and a default that already leads.
void TestDlgLagerReihenfolge::ohneStandardFiliale_data()
{
    QTest::addColumn<Filialen>("filialen");
    QTest::addColumn<int>("standard");
    QTest::addColumn<QList<int>>("erwartet");

    QTest::newRow("standard fehlt") << beispielFilialen() << 9 << QList<int>{2, 7, 5, 1};
    QTest::newRow("standard 0") << beispielFilialen() << 0 << QList<int>{2, 7, 5, 1};
    QTest::newRow("leer") << Filialen() << 5 << QList<int>();
    QTest::newRow("standard schon oben") << beispielFilialen() << 2 << QList<int>{2, 7, 5, 1};
}

void TestDlgLagerReihenfolge::ohneStandardFiliale()
{
    QFETCH(Filialen, filialen);
    QFETCH(int, standard);
    QFETCH(QList<int>, erwartet);

    DlgLagerReihenfolge dialog;
    dialog.setFilialen(filialen, standard);
    QCOMPARE(dialog.getReihenfolge(), erwartet);
    // Moving with nothing to pin keeps working.
    dialog.getTable()->selectSingleRow(0);
    // The slot is called directly, so the dialog need not be shown. With the empty list there is
    // no row 0, and both calls must simply do nothing harmful.
    dialog.slotDown();
    // With default 9 the list 2, 7, 5, 1 becomes 7, 2, 5, 1, so the former first id is now at
    // index 1. With default 2 that row is pinned and stays, so the check is skipped.
    if (erwartet.size() > 1 && standard != erwartet.first())
        QCOMPARE(dialog.getReihenfolge().at(1), erwartet.first());
}

void TestDlgLagerReihenfolge::verschieben_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("erwartet");
    QTest::addColumn<int>("markiert");

    // Start: 5 (default), 2, 7, 1.
    QTest::newRow("unter standard hoch") << 1 << "But_up" << QList<int>{5, 2, 7, 1} << 1;
    // Row 2 holds id 7. Moving it up swaps it with id 2 in row 1, and the selection follows it to
    // row 1.
    QTest::newRow("mitte hoch") << 2 << "But_up" << QList<int>{5, 7, 2, 1} << 1;
    QTest::newRow("mitte runter") << 1 << "But_down" << QList<int>{5, 7, 2, 1} << 2;
    // The pinned row can't leave the top, just as row 1 can't climb above it; order and selection
    // stay as they were.
    QTest::newRow("standard runter") << 0 << "But_down" << QList<int>{5, 2, 7, 1} << 0;
    QTest::newRow("letzte runter") << 3 << "But_down" << QList<int>{5, 2, 7, 1} << 3;
    QTest::newRow("letzte hoch") << 3 << "But_up" << QList<int>{5, 2, 1, 7} << 2;
}

void TestDlgLagerReihenfolge::verschieben()
{
    QFETCH(int, zeile);
    QFETCH(QString, button);
    QFETCH(QList<int>, erwartet);
    QFETCH(int, markiert);

    DlgLagerReihenfolge dialog;
    dialog.setFilialen(beispielFilialen(), 5);
    dialog.show();
    // The click below aims at the cell's position on the viewport, so the window must be up first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TzTable *tab = dialog.getTable();
    // Column 1 is used because column 0 is hidden and has no area to click.
    const QRect zelle = tab->visualRect(tab->getModel()->index(zeile, 1));
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    // Makes sure that the click hit the intended row, so a later failure is down to the button.
    QCOMPARE(tab->getSelectedRows(), QList<int>{zeile});

    QTest::mouseClick(dialog.findChild<QToolButton *>(button), Qt::LeftButton);
    QCOMPARE(dialog.getReihenfolge(), erwartet);
    QCOMPARE(tab->getSelectedRows(), QList<int>{markiert});
}

void TestDlgLagerReihenfolge::beenden_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<int>("ergebnis");

    QTest::newRow("speichern") << "But_speichern" << int(QDialog::Accepted);
    QTest::newRow("abbrechen") << "But_abbrechen" << int(QDialog::Rejected);
    QTest::newRow("escape") << "Escape" << int(QDialog::Rejected);
    QTest::newRow("return") << "Return" << int(QDialog::Accepted);
}

void TestDlgLagerReihenfolge::beenden()
{
    QFETCH(QString, aktion);
    QFETCH(int, ergebnis);

    DlgLagerReihenfolge dialog;
    dialog.setFilialen(beispielFilialen(), 5);
    // exec() blocks, so the action is queued beforehand and runs once the dialog's own event loop
    // starts. The captured dialog outlives the timer, and aktion is copied.
    QTimer::singleShot(0, &dialog, [&dialog, aktion]() {
        if (aktion == QLatin1String("Escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (aktion == QLatin1String("Return"))
            QTest::keyClick(&dialog, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.findChild<QPushButton *>(aktion), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), ergebnis);
}

QTEST_MAIN(TestDlgLagerReihenfolge)
#include "tst_dlglagerreihenfolge.moc"
