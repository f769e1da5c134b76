/*
 * Fills the table from a map of column titles to values and checks what the user gets: sorted
 * columns and cells, buttons, the text for an empty table, and the signal a click sends. Values
 * come either with sets of vehicle IDs (setFahrzeugDaten) or as plain strings (setDaten), and only
 * a value with a non-empty set has a button. Rows and columns in the checks are positions after
 * sorting, not the order in which the data was entered.
 */
#include "tecdoc/widgets/tecdocdatentable.h"

#include "widgets/views/tzitem.h"
#include "widgets/views/tztableitemdelegate.h"
#include "widgets/views/tztablemodel.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using ID = TecDocFahrzeug::FahrzeugID;
using IDs = QSet<ID>;

class TestTecDocDatenTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fahrzeugDaten();
    void spaltenOhneGrossKlein();
    void daten();
    void leer();
    void knopfKlick();

private:
    static QStringList spalte(const TzTable &tab, int col);
    static QString overlay(const TzTable &tab);
};

QStringList TestTecDocDatenTable::spalte(const TzTable &tab, int col)
{
    QStringList werte;
    for (int row = 0; row < tab.rowCount(); ++row)
        werte << tab.getString(row, col);
    return werte;
}

// findChildren searches the whole widget tree, so the parent check skips labels that sit deeper,
// inside other child widgets. The result is empty both when there is no such label and when it has
// no text.
QString TestTecDocDatenTable::overlay(const TzTable &tab)
{
    for (const QLabel *label : tab.findChildren<QLabel *>()) {
        if (label->parentWidget() == &tab)
            return label->text();
    }
    return QString();
}

void TestTecDocDatenTable::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the set type has to be known to the
    // meta-type system before knopfKlick creates its spy.
    qRegisterMetaType<IDs>();
}

void TestTecDocDatenTable::fahrzeugDaten()
{
    TecDocDatenTable tab;
    const ID golf(TecDocFahrzeug::PKW, 1001);
    const ID passat(TecDocFahrzeug::PKW, 1002);
    TecDocDatenTable::FahrzeugDaten daten;
    daten[QStringLiteral("VW")] = { { QStringLiteral("Passat"), IDs{ passat } },
                                    { QStringLiteral("Golf"), IDs{ golf, passat } },
                                    { QStringLiteral("caddy"), IDs() } };
    daten[QStringLiteral("Audi")] = { { QStringLiteral("A4"), IDs{ ID(TecDocFahrzeug::PKW, 7) } },
                                      { QStringLiteral("A1"), IDs() }, { QStringLiteral("Q7"), IDs() },
                                      { QStringLiteral("A3"), IDs() }, { QStringLiteral("A6"), IDs() },
                                      { QStringLiteral("A8"), IDs() }, { QStringLiteral("TT"), IDs() } };
    tab.setFahrzeugDaten(daten);

    QCOMPARE(tab.columnCount(), 2);
    QCOMPARE(tab.getModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Audi"));
    QCOMPARE(tab.getModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("VW"));
    QCOMPARE(tab.getColumnType(1), int(TzItem::TypString));
    // The longer key decides the row count; the shorter column ends in empty cells.
    QCOMPARE(tab.rowCount(), 7);
    QCOMPARE(spalte(tab, 0), QStringList({ "A1", "A3", "A4", "A6", "A8", "Q7", "TT" }));
    // Sorting ignores case: a case-sensitive comparison would put "caddy" behind "Passat". The
    // empty strings fill the rows that only the Audi column needs.
    QCOMPARE(spalte(tab, 1), QStringList({ "caddy", "Golf", "Passat", "", "", "", "" }));

    // Row 2 of column 0 is A4, the only Audi value with a vehicle. In column 1 "caddy" has an
    // empty set and so no button, while Golf and Passat have one.
    QVERIFY(tab.isButton(2, 0));
    QVERIFY(!tab.isButton(0, 0));
    QVERIFY(!tab.isButton(0, 1));
    QVERIFY(tab.isButton(1, 1));
    QVERIFY(tab.isButton(2, 1));
    QVERIFY(tab.getItem(1, 1)->isSmallButton());
    // The IDs must move along with their value: Golf was entered second and Passat first, and
    // after sorting they are in rows 1 and 2.
    QCOMPARE(tab.getFahrzeugIDs(1, 1), (IDs{ golf, passat }));
    QCOMPARE(tab.getFahrzeugIDs(2, 1), IDs{ passat });

    QVERIFY(tab.verticalHeader()->isHidden());
    QVERIFY(!tab.isSortingEnabled());
    QCOMPARE(tab.selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(!tab.showGrid());
    QCOMPARE(overlay(tab), QString());
}

void TestTecDocDatenTable::spaltenOhneGrossKlein()
{
    TecDocDatenTable tab;
    QMap<QString, QStringList> daten;
    daten[QStringLiteral("Opel")] = QStringList{ QStringLiteral("1") };
    daten[QStringLiteral("bmw")] = QStringList{ QStringLiteral("2") };
    daten[QStringLiteral("Audi")] = QStringList{ QStringLiteral("3") };
    daten[QStringLiteral("citroen")] = QStringList{ QStringLiteral("4") };
    // QMap itself orders these keys by case as Audi, Opel, bmw, citroen, so the table has to sort
    // the columns again to get the order expected below.
    tab.setDaten(daten);
    QStringList kopf;
    for (int col = 0; col < tab.columnCount(); ++col)
        kopf << tab.getModel()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(kopf, QStringList({ "Audi", "bmw", "citroen", "Opel" }));
}

void TestTecDocDatenTable::daten()
{
    TecDocDatenTable tab;
    QMap<QString, QStringList> daten;
    daten[QStringLiteral("VW")] = QStringList{ QStringLiteral("1K0 615 301"), QStringLiteral("1j0 615 301"),
                                    QStringLiteral("1K0 615 301") };
    tab.setDaten(daten);
    // Three values give two rows because the repeated number is shown once. "1j0" comes before
    // "1K0" only when case is ignored, since an upper-case K sorts before a lower-case j.
    QCOMPARE(tab.rowCount(), 2);
    QCOMPARE(spalte(tab, 0), QStringList({ "1j0 615 301", "1K0 615 301" }));
    QVERIFY(!tab.isButton(0, 0));
    QVERIFY(!tab.isButton(1, 0));
}

void TestTecDocDatenTable::leer()
{
    TecDocDatenTable tab;
    tab.setDaten(QMap<QString, QStringList>());
    QCOMPARE(tab.rowCount(), 0);
    QCOMPARE(tab.columnCount(), 0);
    QCOMPARE(overlay(tab), QStringLiteral("Keine Daten vorhanden"));
}

void TestTecDocDatenTable::knopfKlick()
{
    TecDocDatenTable tab;
    const ID golf(TecDocFahrzeug::PKW, 1001);
    TecDocDatenTable::FahrzeugDaten daten;
    daten[QStringLiteral("VW")] = { { QStringLiteral("Golf"), IDs{ golf } }, { QStringLiteral("Polo"), IDs() } };
    tab.setFahrzeugDaten(daten);
    tab.resize(400, 200);
    tab.setColumnWidth(0, 150);
    tab.show();
    // The click positions below come from the table's layout, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&tab));

    QSignalSpy wunsch(&tab, &TecDocDatenTable::wantFahrzeuge);
    // The button is no widget of its own; its rectangle comes from the delegate. The cast is
    // unchecked and relies on the table using a TzTableItemDelegate.
    const QRect knopf = static_cast<TzTableItemDelegate *>(tab.itemDelegate())->getButtonRect(tab.getModel()->index(0, 0));
    QVERIFY(knopf.isValid());
    // Item views receive mouse events on their viewport, so the click goes there and not to the
    // table itself.
    QTest::mouseClick(tab.viewport(), Qt::LeftButton, {}, knopf.center());
    QCOMPARE(wunsch.count(), 1);
    QCOMPARE(wunsch.at(0).at(0).value<IDs>(), IDs{ golf });

    // A value without vehicles has no button, and its cell asks for nothing.
    const QRect zelle = tab.visualRect(tab.getModel()->index(1, 0));
    QTest::mouseClick(tab.viewport(), Qt::LeftButton, {}, zelle.center());
    // Calling the slot directly skips the hit test of the mouse. Cell (1, 0) is Polo with an empty
    // set, and (5, 5) lies outside this table of two rows and one column; neither may emit the
    // signal, so the count stays at 1.
    tab.slotButtonClicked(1, 0);
    tab.slotButtonClicked(5, 5);
    QCOMPARE(wunsch.count(), 1);
}

QTEST_MAIN(TestTecDocDatenTable)
#include "tst_tecdocdatentable.moc"
