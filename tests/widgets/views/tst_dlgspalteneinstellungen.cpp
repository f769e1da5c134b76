/*
 * Drives the column settings dialog of a TzTable with simulated clicks and checks what reaches the
 * table and its stored settings. A Tabelle sets up five columns as selectable, default or always
 * visible; a Dialog opens on that table, entries move between its two lists, and OK or the close
 * button ends it. The outcome is then read back from the table's column visibility, its header
 * order and the lists kept in the shared TzSettings. Where a test provokes message boxes, a Boxen
 * object answers them and records their texts.
 */
#include "tabellentesthilfe.h"

#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"
#include "widgets/views/dlgspalteneinstellungen.h"
#include "widgets/views/widauswahllinksrechts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace TabellenTest;

namespace {

// A table of five columns "Artikel", "Menge", "Preis", "Lager", "Hinweis"
// with column settings under its own name.
struct Tabelle {
    // Parent of the dialog opened on it, so it has to outlive that dialog. The tests declare the
    // Tabelle before the Dialog, and reverse destruction order does the rest.
    TzTable table;

    // The three sets hold logical column indexes. Columns in standard or immer start out visible:
    // {1, 2} and {0} show 0, 1 and 2. A column in waehlbar alone starts hidden but is offered by
    // the dialog, and one in no set starts hidden and is not offered.
    Tabelle(const QString &name, const QSet<int> &waehlbar, const QSet<int> &standard, const QSet<int> &immer)
    {
        const QStringList namen{QStringLiteral("Artikel"), QStringLiteral("Menge"), QStringLiteral("Preis"),
                                QStringLiteral("Lager"), QStringLiteral("Hinweis")};
        table.setColumnCount(namen.size());
        for (int column = 0; column < namen.size(); ++column) {
            table.setColumnType(column, TzItem::TypString);
            table.setColumnName(column, namen.at(column));
        }
        // Comes after the columns exist, since the sets refer to them by index. The name separates
        // the stored settings, so a test that reused another's name could read back what that one
        // saved.
        table.initColumnSettings(name, waehlbar, standard, immer);
    }

    // Lists logical indexes in ascending order, so moving a header section does not alter the
    // result.
    QList<int> sichtbar() const
    {
        QList<int> spalten;
        for (int column = 0; column < table.columnCount(); ++column) {
            if (!table.isColumnHidden(column))
                spalten.append(column);
        }
        return spalten;
    }
    // Walks the visual positions from left to right and gives the logical column at each one.
    // Hidden columns are included, so the list has as many entries as the table has columns.
    QList<int> reihenfolge() const
    {
        QList<int> spalten;
        for (int position = 0; position < table.columnCount(); ++position)
            spalten.append(table.horizontalHeader()->logicalIndex(position));
        return spalten;
    }
    // Reads what was really stored, not what the table currently shows. A key without an entry
    // yields an empty list, which the refusal test relies on.
    QStringList gespeichert(const QString &key) const
    {
        TzSettings *settings = TzSettings::instance();
        settings->beginGroup(QStringLiteral("TzTable"));
        settings->beginGroup(table.getSettingsName());
        const QStringList liste = settings->getStringList(key);
        // Both groups are closed again because the settings object is shared: a group left open
        // would become a prefix to the keys of later accesses.
        settings->endGroup();
        settings->endGroup();
        return liste;
    }
};

// The dialog shown on a table, with the parts of its form.
struct Dialog {
    DlgSpaltenEinstellungen dialog;
    WidAuswahlLinksRechts *auswahl;
    TzTable *rechts;
    TzTable *links;

    // The object names must match those in the form. findChild returns null for an unknown name,
    // and auswahl is used at once to look up the two lists.
    explicit Dialog(TzTable *table)
        : dialog(table)
    {
        auswahl = dialog.findChild<WidAuswahlLinksRechts *>(QStringLiteral("Widauswahllinksrechts"));
        rechts = auswahl->findChild<TzTable *>(QStringLiteral("Tab_positiv"));
        links = auswahl->findChild<TzTable *>(QStringLiteral("Tab_negativ"));
    }
    // Has to succeed before clicks or visibility checks, as cell rectangles and isVisible() depend
    // on a shown window.
    bool zeige()
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        return QTest::qWaitForWindowActive(&dialog);
    }
    QPushButton *button(const char *name) const { return dialog.findChild<QPushButton *>(QLatin1String(name)); }
    QToolButton *pfeil(const char *name) const { return auswahl->findChild<QToolButton *>(QLatin1String(name)); }

    // Selects every row of a list by clicking the first and shift-clicking
    // the last, then clicks the arrow button.
    void alleVerschieben(TzTable *von, const char *pfeilName)
    {
        // Column 1 carries the caption. The list needs at least one row; with exactly one, both
        // clicks hit the same cell and that row stays selected.
        const QRect erste = zellRect(von, 0, 1);
        const QRect letzte = zellRect(von, von->rowCount() - 1, 1);
        QTest::mouseClick(von->viewport(), Qt::LeftButton, Qt::NoModifier, erste.center());
        QTest::mouseClick(von->viewport(), Qt::LeftButton, Qt::ShiftModifier, letzte.center());
        QTest::mouseClick(pfeil(pfeilName), Qt::LeftButton);
    }
};

// The row of a chooser list that shows the caption; -1 when none does.
int zeileMit(const TzTable *liste, const QString &name)
{
    // Rows of a chooser list do not correspond to column indexes of the table, so tests look up
    // the row by its caption instead of counting.
    for (int row = 0; row < liste->rowCount(); ++row) {
        if (liste->getString(row, 1) == name)
            return row;
    }
    return -1;
}

} // namespace

// The slots share no table or dialog: each test builds its own, under its own settings name. Qt
// Test runs initTestCase before them.
class TestDlgSpaltenEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void construction();
    void hidingEveryMovableColumn();
    void emptyRightListIsRefused();
    void reorderingKeepsColumnOrder();
    void closingChangesNothing();
    void showingAColumnAgain();
    void columnsNotOfferedKeepTheirState();
};

void TestDlgSpaltenEinstellungen::initTestCase()
{
    // Selects the settings for the whole run. The later calls of instance() without an argument,
    // as in gespeichert(), use what is set here.
    TzSettings::instance(TzSettings::PelmoraKordo);
}

void TestDlgSpaltenEinstellungen::construction()
{
    // Covers all the cases at once: 0 is always visible, 1 and 2 are on by default, 4 is
    // selectable but off, and 3 is in no set.
    Tabelle tabelle(QStringLiteral("Aufbau"), {1, 2, 4}, {1, 2}, {0});
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0, 1, 2}));
    Dialog d(&tabelle.table);
    QVERIFY(d.zeige());
    QCOMPARE(d.dialog.objectName(), QStringLiteral("DlgSpaltenEinstellungen"));
    QCOMPARE(d.dialog.windowTitle(), QStringLiteral("Verfügbare Spaltenprofile"));
    QCOMPARE(d.dialog.parentWidget(), &tabelle.table);
    // Means something only after zeige(), because isVisible() is false for any child of a window
    // that is not shown.
    QVERIFY(!d.dialog.findChild<QWidget *>(QStringLiteral("wid_profilverwaltung"))->isVisible());
    QCOMPARE(d.button("But_laden")->text(), QStringLiteral("&OK"));
    QCOMPARE(d.button("But_schliessen")->text(), QStringLiteral("&Schließen"));
    QVERIFY(!d.button("But_laden")->icon().isNull());
    QCOMPARE(d.auswahl->findChild<QLabel *>(QStringLiteral("Lblf_negativ"))->text(),
             QStringLiteral("Verfügbare Spalten:"));
    QCOMPARE(d.auswahl->findChild<QLabel *>(QStringLiteral("Lblf_positiv"))->text(),
             QStringLiteral("Angezeigte Spalten:"));
    QVERIFY(d.auswahl->findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche_positiv"))->isVisible());
    auto *sucheLinks = d.auswahl->findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche_negativ"));
    QVERIFY(sucheLinks->isVisible());
    // Focus arrives through the event loop, so this check retries instead of comparing once.
    QTRY_VERIFY(sucheLinks->hasFocus());

    // Shown columns on the right, sorted by caption; the hidden selectable
    // column 4 on the left; column 3 is not offered at all.
    QCOMPARE(d.auswahl->getPositivIds(), (QList<int>{0, 1, 2}));
    QCOMPARE(d.auswahl->getNegativIds(), (QList<int>{4}));
    QCOMPARE(d.links->getString(0, 1), QStringLiteral("Hinweis"));
    // The always-visible column is locked.
    QVERIFY(d.rechts->hasRowColor(0));
    QVERIFY(!d.rechts->hasRowColor(1));
}

void TestDlgSpaltenEinstellungen::hidingEveryMovableColumn()
{
    Tabelle tabelle(QStringLiteral("AllesLinks"), {1, 2, 3, 4}, {1, 2, 3, 4}, {0});
    Dialog d(&tabelle.table);
    QVERIFY(d.zeige());
    Boxen boxen;
    // Selects all five rows, the locked one included. The four others still move; one refusal does
    // not stop the rest.
    d.alleVerschieben(d.rechts, "But_negativ");
    // The locked column refused to move and said so.
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(boxen.gezeigt.first().text, QStringLiteral("Der Eintrag \"Artikel\" kann nicht verschoben werden."));
    QCOMPARE(d.auswahl->getPositivIds(), (QList<int>{0}));

    // A single remaining column is enough for OK to be accepted.
    QTest::mouseClick(d.button("But_laden"), Qt::LeftButton);
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0}));
    // Visible columns are stored as their logical indexes in text form.
    QCOMPARE(tabelle.gespeichert(QStringLiteral("visible")), (QStringList{QStringLiteral("0")}));
    // Still the one box from the move: accepting raised no further message.
    QCOMPARE(boxen.gezeigt.size(), 1);
}

void TestDlgSpaltenEinstellungen::emptyRightListIsRefused()
{
    // With no always-visible column nothing is locked, so the right list can be emptied without a
    // message. Only then can OK run into the minimum of one column.
    Tabelle tabelle(QStringLiteral("Leer"), {0, 1, 2}, {0, 1}, {});
    Dialog d(&tabelle.table);
    QVERIFY(d.zeige());
    Boxen boxen;
    d.alleVerschieben(d.rechts, "But_negativ");
    QVERIFY(boxen.gezeigt.isEmpty());
    QVERIFY(d.auswahl->getPositivIds().isEmpty());

    QTest::mouseClick(d.button("But_laden"), Qt::LeftButton);
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(boxen.gezeigt.first().art, TzMeldung::BoxArt::Warnung);
    QCOMPARE(boxen.gezeigt.first().text,
             QStringLiteral("Es muss mindestens eine Spalte der rechten Seite zugeordnet werden."));
    // Joining the captions lets the check hold both for an empty list and for a list of empty
    // captions.
    QVERIFY(boxen.gezeigt.first().buttons.join(QString()).isEmpty());
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0, 1}));
    // The refused OK stored nothing; the default columns 0 and 1 are shown without a saved list.
    QVERIFY(tabelle.gespeichert(QStringLiteral("visible")).isEmpty());
}

void TestDlgSpaltenEinstellungen::reorderingKeepsColumnOrder()
{
    Tabelle tabelle(QStringLiteral("Umordnen"), {1, 2, 3}, {1, 2, 3}, {0});
    // Takes visual positions, not column indexes: the section at position 3 goes to position 1,
    // turning 0 1 2 3 4 into 0 3 1 2 4.
    tabelle.table.horizontalHeader()->moveSection(3, 1);
    QCOMPARE(tabelle.reihenfolge(), (QList<int>{0, 3, 1, 2, 4}));
    Dialog d(&tabelle.table);
    QVERIFY(d.zeige());
    const QList<int> vorher = d.auswahl->getPositivIds();
    QTest::mouseClick(d.rechts->viewport(), Qt::LeftButton, Qt::NoModifier, zellRect(d.rechts, 2, 1).center());
    // Acts on the row made current by the click before. The list order has to differ afterwards,
    // or the comparison of the header order would prove nothing.
    d.auswahl->slotSwapCurrentPositivUp();
    QVERIFY(d.auswahl->getPositivIds() != vorher);

    // Created after moveSection() above, so that move is not counted. A count of 0 also rules out
    // sections that were moved and then moved back.
    QSignalSpy moved(tabelle.table.horizontalHeader(), &QHeaderView::sectionMoved);
    QTest::mouseClick(d.button("But_laden"), Qt::LeftButton);
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tabelle.reihenfolge(), (QList<int>{0, 3, 1, 2, 4}));
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(moved.count(), 0);
    // The stored order names all five columns, the hidden column 4 as well.
    QCOMPARE(tabelle.gespeichert(QStringLiteral("order")),
             (QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2"),
                          QStringLiteral("4")}));
}

void TestDlgSpaltenEinstellungen::closingChangesNothing()
{
    Tabelle tabelle(QStringLiteral("Schliessen"), {1, 2, 3}, {1, 2}, {0});
    // Stores the starting state first, so the comparison at the end is made against a list that
    // was really saved.
    tabelle.table.saveColumnSettings();
    const QStringList gespeichertVorher = tabelle.gespeichert(QStringLiteral("visible"));
    Dialog d(&tabelle.table);
    QVERIFY(d.zeige());
    // Just column 3 is on the left, so the right list grows from three entries to four.
    d.alleVerschieben(d.links, "But_positiv");
    QCOMPARE(d.auswahl->getPositivIds().size(), 4);

    QTest::mouseClick(d.button("But_schliessen"), Qt::LeftButton);
    QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
    QVERIFY(!d.dialog.isVisible());
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0, 1, 2}));
    QCOMPARE(tabelle.gespeichert(QStringLiteral("visible")), gespeichertVorher);
}

void TestDlgSpaltenEinstellungen::showingAColumnAgain()
{
    Tabelle tabelle(QStringLiteral("Einblenden"), {1, 2, 3, 4}, {1}, {0});
    // A caption and a fixed width pass through the dialog unchanged.
    TzTable::SpaltenProfil profil = tabelle.table.getAktuellesSpaltenProfil();
    // The map goes from logical column to width in pixels.
    profil.spaltenbreiten.insert(1, 90);
    tabelle.table.applySpaltenProfil(profil);
    // Renamed after initColumnSettings(), so accepting the dialog must not bring back the earlier
    // caption "Menge".
    tabelle.table.setColumnName(1, QStringLiteral("Stück"));

    Dialog d(&tabelle.table);
    QVERIFY(d.zeige());
    const int row = zeileMit(d.links, QStringLiteral("Lager"));
    QVERIFY(row >= 0);
    // A double click moves one entry without the arrow buttons. The check after it retries while
    // events are processed.
    doppelklick(d.links, zellRect(d.links, row, 1).center());
    QTRY_VERIFY(d.auswahl->getPositivIds().contains(3));
    QTest::mouseClick(d.button("But_laden"), Qt::LeftButton);
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0, 1, 3}));
    QCOMPARE(tabelle.table.getModel()->getColumnName(1), QStringLiteral("Stück"));
    QCOMPARE(tabelle.table.columnWidth(1), 90);
    // Exactly one entry: accepting the dialog gave no fixed width to the other columns, including
    // column 3, which has just been shown.
    QCOMPARE(tabelle.table.getColumnFestBreitenFromSettings(), (QMap<int, int>{{1, 90}}));
}

void TestDlgSpaltenEinstellungen::columnsNotOfferedKeepTheirState()
{
    // Column 3 is not offered: its owner shows it while the content needs it,
    // column 4 it keeps hidden.
    Tabelle tabelle(QStringLiteral("Automatisch"), {1, 2}, {1, 2}, {0});
    // Changes the visibility directly at the table, past the column settings.
    tabelle.table.setColumnHidden(3, false);
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0, 1, 2, 3}));

    Dialog d(&tabelle.table);
    QVERIFY(d.zeige());
    QVERIFY(!d.auswahl->getPositivIds().contains(3));
    QVERIFY(!d.auswahl->getNegativIds().contains(3));
    const int row = zeileMit(d.rechts, QStringLiteral("Preis"));
    QVERIFY(row >= 0);
    doppelklick(d.rechts, zellRect(d.rechts, row, 1).center());
    QTRY_VERIFY(!d.auswahl->getPositivIds().contains(2));
    QTest::mouseClick(d.button("But_laden"), Qt::LeftButton);
    QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(tabelle.sichtbar(), (QList<int>{0, 1, 3}));
    // Column 3 is visible in the table but missing from the stored list. The dialog neither hides
    // such a column nor saves its state.
    QCOMPARE(tabelle.gespeichert(QStringLiteral("visible")), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
}

// Supplies main() with the QApplication that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDlgSpaltenEinstellungen)
#include "tst_dlgspalteneinstellungen.moc"
