/*
 * Checks how a TzTable loads, applies and stores its column layout: order, visibility, fixed
 * widths and sort keys. Most tests fill or read the group TzTable/<table name> through
 * Gespeichert, call initColumnSettings on a newly built table, act on it, and compare both the
 * live header and the stored values. A restart is played by building a second table under the same
 * name. The settings instance is shared by the whole run, so tests that enable column settings use
 * table names of their own. The profile document tests need no settings and only convert between
 * SpaltenProfil and JSON.
 */
#include "tabellentesthilfe.h"

#include "utils/tzsettings.h"
#include "widgets/views/tzheaderview.h"

#include <QJsonObject>
#include <QSettings>

using namespace TabellenTest;

namespace {

// A table of n text columns "S0", "S1", ... with three rows whose column 0
// holds C, A, B.
void baueTabelle(TzTable *table, int spalten)
{
    table->setColumnCount(spalten);
    for (int column = 0; column < spalten; ++column) {
        table->setColumnType(column, TzItem::TypString);
        table->setColumnName(column, QStringLiteral("S%1").arg(column));
    }
    table->setRowCount(3);
    // Deliberately unsorted, so that any sort shows. Each cell is the row's letter plus the column
    // number: row 1, column 2 holds "A2".
    const QStringList werte{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < spalten; ++column)
            table->setString(row, column, werte.at(row) + QString::number(column));
    }
}

// Gives logical column numbers in ascending order wherever the columns stand on screen, so
// expected lists are sorted by number even after a move.
QList<int> sichtbareSpalten(const TzTable *table)
{
    QList<int> spalten;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (!table->isColumnHidden(column))
            spalten.append(column);
    }
    return spalten;
}

// Walks the screen positions and gives the logical column at each. Hidden columns are included,
// because the header counts them too.
QList<int> reihenfolge(const TzTable *table)
{
    QList<int> spalten;
    for (int position = 0; position < table->horizontalHeader()->count(); ++position)
        spalten.append(table->horizontalHeader()->logicalIndex(position));
    return spalten;
}

// The data rows hold lists, while initColumnSettings takes sets; duplicates collapse here.
QSet<int> menge(const QList<int> &liste)
{
    return QSet<int>(liste.cbegin(), liste.cend());
}

// Reads and writes the group of one table in the settings store.
struct Gespeichert {
    // Group below TzTable; it must equal the name passed to initColumnSettings, or the helper
    // looks at another table's values.
    QString name;

    // Returns an invalid QVariant for a missing key and a valid one for a stored empty list. hat()
    // relies on that difference, which liste() cannot show.
    QVariant wert(const QString &key) const
    {
        TzSettings *settings = TzSettings::instance();
        settings->beginGroup(QStringLiteral("TzTable"));
        settings->beginGroup(name);
        const bool da = settings->contains(key);
        const QStringList liste = settings->getStringList(key);
        // Closes both groups opened above. The settings object is shared, so a group left open
        // would shift the path of every later access.
        settings->endGroup();
        settings->endGroup();
        return da ? QVariant(liste) : QVariant();
    }
    QStringList liste(const QString &key) const { return wert(key).toStringList(); }
    bool hat(const QString &key) const { return wert(key).isValid(); }
    // A key may contain a slash to reach a subgroup, as in "festespaltenbreiten/2".
    void setze(const QString &key, const QVariant &value) const
    {
        TzSettings *settings = TzSettings::instance();
        settings->beginGroup(QStringLiteral("TzTable"));
        settings->beginGroup(name);
        // Anything but a string list is stored as plain text, which lets a test put a value of the
        // wrong kind under a key that should hold a list.
        if (value.type() == QVariant::StringList)
            settings->setStringList(key, value.toStringList());
        else
            settings->setString(key, value.toString());
        settings->endGroup();
        settings->endGroup();
    }
    QStringList alleKeys() const
    {
        TzSettings *settings = TzSettings::instance();
        settings->beginGroup(QStringLiteral("TzTable"));
        settings->beginGroup(name);
        const QStringList keys = settings->allKeys();
        settings->endGroup();
        settings->endGroup();
        return keys;
    }
};

// Gives the tests the table's fixed widths, which only the table's own
// operations change.
using Breiten = QMap<int, int>;

class PruefTabelle : public TzTable
{
public:
    using TzTable::TzTable;
    // Returns a copy, so a result fetched earlier does not follow later changes; fetch it again
    // after each step.
    QMap<int, int> festeBreiten() const { return m_fixedColumnWidths; }
};

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data to
// supply the rows for the test of the same name.
class TestTzTableSpalten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void offTableStoresNothing();
    void firstStartShowsDefaults_data();
    void firstStartShowsDefaults();
    void storedOrderIsAppliedAndWrittenBack();
    void movingAndHidingColumns();
    void fixedWidths();
    void sortKeysAreStoredButNotRestored();
    void secondInitKeepsFirstDefaults();
    void damagedValuesFallBackPerColumn_data();
    void damagedValuesFallBackPerColumn();
    void profileSurvivesRestart();
    void liveProfileAndApplying();
    void profileDocument();
    void profileDocumentFromDamagedText();
    void resortKeepsSelection();
};

// Runs once before the first test. The later calls of instance() pass no argument and work with
// the settings chosen here.
void TestTzTableSpalten::initTestCase()
{
    TzSettings::instance(TzSettings::PelmoraKordo);
}

// Without initColumnSettings the mode stays 0, and neither a move, a sort nor an explicit save may
// reach the store.
void TestTzTableSpalten::offTableStoresNothing()
{
    TzTable table;
    baueTabelle(&table, 4);
    table.horizontalHeader()->moveSection(0, 3);
    table.slotSort(1, Qt::DescendingOrder);
    table.saveColumnSettings();
    QCOMPARE(table.getSpaltenEinstellungsModus(), 0);
    QCOMPARE(table.getSettingsName(), QStringLiteral("TzTable"));
    // The default settings name is itself "TzTable", so a stray write would land in the group
    // TzTable/TzTable.
    QVERIFY(Gespeichert{QStringLiteral("TzTable")}.alleKeys().isEmpty());
    QVERIFY(table.getColumnFestBreitenFromSettings().isEmpty());
    // Always-visible columns count only while the settings are on.
    QVERIFY(!table.isSpalteImmerSichtbar(0));
}

// The expected result is the defaults that are also selectable, plus the always-visible columns.
void TestTzTableSpalten::firstStartShowsDefaults_data()
{
    QTest::addColumn<QList<int>>("waehlbar");
    QTest::addColumn<QList<int>>("standard");
    QTest::addColumn<QList<int>>("immer");
    QTest::addColumn<QList<int>>("sichtbar");

    QTest::newRow("selectable defaults") << QList<int>{1, 2, 3} << QList<int>{1, 3} << QList<int>{} << QList<int>{1, 3};
    // Column 4 is a default but is missing from the selectable {1, 2}, so only 1 remains.
    QTest::newRow("default not selectable is hidden")
        << QList<int>{1, 2} << QList<int>{1, 4} << QList<int>{} << QList<int>{1};
    // Columns 0 and 5 are neither selectable nor defaults, yet they join 2 because they are always
    // visible.
    QTest::newRow("always visible without default")
        << QList<int>{1, 2, 3} << QList<int>{2} << QList<int>{0, 5} << QList<int>{0, 2, 5};
    // The only default, 1, is not selectable, and nothing is always visible; the table may then
    // start with all six columns hidden.
    QTest::newRow("nothing to show") << QList<int>{} << QList<int>{1} << QList<int>{} << QList<int>{};
}

void TestTzTableSpalten::firstStartShowsDefaults()
{
    QFETCH(QList<int>, waehlbar);
    QFETCH(QList<int>, standard);
    QFETCH(QList<int>, immer);
    QFETCH(QList<int>, sichtbar);

    TzTable table;
    baueTabelle(&table, 6);
    // The row's tag becomes part of the name, as in "Start_nothing_to_show". Each row thus has a
    // group of its own, which the check for an empty group at the end depends on.
    const QString name = QStringLiteral("Start_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    table.initColumnSettings(name, menge(waehlbar), menge(standard), menge(immer));
    QCOMPARE(sichtbareSpalten(&table), sichtbar);
    // The extra parentheses keep the preprocessor from splitting the list at its commas into
    // further macro arguments.
    QCOMPARE(reihenfolge(&table), (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(table.getSpaltenEinstellungsModus(), 1);
    // Loading writes nothing.
    QVERIFY(Gespeichert{name}.alleKeys().isEmpty());
}

void TestTzTableSpalten::storedOrderIsAppliedAndWrittenBack()
{
    const Gespeichert gespeichert{QStringLiteral("Reihenfolge")};
    gespeichert.setze(QStringLiteral("order"), QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1")});
    // The defaults passed below would show all three columns, so a visible list of 0 and 2 can
    // only come from the store.
    gespeichert.setze(QStringLiteral("visible"), QStringList{QStringLiteral("0"), QStringLiteral("2")});

    TzTable table;
    baueTabelle(&table, 3);
    // Attached before the set-up, so that moves made while loading would be counted as well.
    QSignalSpy moved(table.horizontalHeader(), &QHeaderView::sectionMoved);
    table.initColumnSettings(gespeichert.name, {0, 1, 2}, {0, 1, 2}, {});
    QCOMPARE(reihenfolge(&table), (QList<int>{2, 0, 1}));
    QCOMPARE(sichtbareSpalten(&table), (QList<int>{0, 2}));
    // Restoring the order must not look like a user's move, since a move triggers a save.
    QCOMPARE(moved.count(), 0);
    // Loading did not write.
    QVERIFY(!gespeichert.hat(QStringLiteral("sortierung")));

    table.saveColumnSettings();
    QCOMPARE(gespeichert.liste(QStringLiteral("order")),
             (QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1")}));
    QCOMPARE(gespeichert.liste(QStringLiteral("visible")), (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    // This key was not filled in beforehand, so its absence before the save and its presence now
    // show when writing happened. It exists with an empty list because nothing was sorted.
    QVERIFY(gespeichert.hat(QStringLiteral("sortierung")));
    QVERIFY(gespeichert.liste(QStringLiteral("sortierung")).isEmpty());
}

void TestTzTableSpalten::movingAndHidingColumns()
{
    const Gespeichert gespeichert{QStringLiteral("Verschieben")};
    TzTable table;
    baueTabelle(&table, 4);
    table.initColumnSettings(gespeichert.name, {0, 1, 2, 3}, {0, 1, 2, 3}, {});
    // A second set-up connects the move once only.
    table.initColumnSettings(gespeichert.name, {0, 1, 2, 3}, {0, 1, 2, 3}, {});

    // Takes the column at position 3 to position 0, turning 0, 1, 2, 3 into 3, 0, 1, 2. The new
    // order must be stored without a call to saveColumnSettings.
    table.horizontalHeader()->moveSection(3, 0);
    QCOMPARE(gespeichert.liste(QStringLiteral("order")),
             (QStringList{QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));

    // The stored visible list goes by column number, not by position: column 3 stands first on
    // screen but last in the list.
    table.setColumnHidden(1, true);
    table.saveColumnSettings();
    QCOMPARE(gespeichert.liste(QStringLiteral("visible")),
             (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));

    // With every column hidden, a save must leave the previous visible list alone; otherwise the
    // user's last choice would be lost.
    for (int column = 0; column < 4; ++column)
        table.setColumnHidden(column, true);
    table.saveColumnSettings();
    QCOMPARE(gespeichert.liste(QStringLiteral("visible")),
             (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));

    // The next start shows the last usable list again.
    TzTable neu;
    baueTabelle(&neu, 4);
    neu.initColumnSettings(gespeichert.name, {0, 1, 2, 3}, {0, 1, 2, 3}, {});
    QCOMPARE(sichtbareSpalten(&neu), (QList<int>{0, 2, 3}));
    QCOMPARE(reihenfolge(&neu), (QList<int>{3, 0, 1, 2}));
}

void TestTzTableSpalten::fixedWidths()
{
    const Gespeichert gespeichert{QStringLiteral("Breiten")};
    TzSettings *settings = TzSettings::instance();
    // Slashes in the group name open nested groups, so this is the subgroup festespaltenbreiten of
    // the table "Breiten". Its keys are column numbers.
    settings->beginGroup(QStringLiteral("TzTable/Breiten/festespaltenbreiten"));
    // Three cases: 6 lies below the table's smallest width of 10, 120 is an ordinary width, and 0
    // means the column has no fixed width.
    settings->setInt(QStringLiteral("1"), 6);
    settings->setInt(QStringLiteral("2"), 120);
    settings->setInt(QStringLiteral("3"), 0);
    settings->endGroup();

    PruefTabelle table;
    baueTabelle(&table, 4);
    // The style's smallest section would hide the table's own limit.
    table.horizontalHeader()->setMinimumSectionSize(1);
    table.initColumnSettings(gespeichert.name, {0, 1, 2, 3}, {0, 1, 2, 3}, {});
    // Loading keeps the 6 as stored and drops the 0. The limit takes effect only when the columns
    // are laid out, where column 1 becomes 10 wide.
    QCOMPARE(table.festeBreiten(), (QMap<int, int>{{1, 6}, {2, 120}}));
    QVERIFY(!table.isSpaltenBreiteAutomatisch(1));
    QVERIFY(table.isSpaltenBreiteAutomatisch(3));
    table.adjustAllColumns(0, -1);
    QCOMPARE(table.columnWidth(1), 10);
    QCOMPARE(table.columnWidth(2), 120);

    // Letting go of the header after a fixed column changed its width stores
    // that width; the smallest width counts as a change of a smaller one.
    table.resize(600, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // In a Qt scroll area mouse events arrive at the viewport, so the release has to be sent there
    // and not to the header itself.
    QWidget *header = table.horizontalHeader()->viewport();
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(table.getColumnFestBreitenFromSettings(), (QMap<int, int>{{1, 10}, {2, 120}}));

    // A release without a change writes nothing.
    settings->beginGroup(QStringLiteral("TzTable/Breiten/festespaltenbreiten"));
    // Removing the stored 120 serves as a probe: the table still holds that width, so the key
    // would reappear if the next release wrote although nothing had changed.
    settings->remove(QStringLiteral("2"));
    settings->endGroup();
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(table.getColumnFestBreitenFromSettings(), (QMap<int, int>{{1, 10}}));

    // 87 differs from the held 120, so the release now updates both the table's own map and the
    // store, which brings back the removed key.
    table.setColumnWidth(2, 87);
    QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(table.festeBreiten(), (QMap<int, int>{{1, 10}, {2, 87}}));
    QCOMPARE(table.getColumnFestBreitenFromSettings(), (QMap<int, int>{{1, 10}, {2, 87}}));
}

// Sort keys are stored with the latest first, each as column and direction joined by "|". Sorting
// by 0 and then by 3 gives "3|Absteigend", "0|Aufsteigend".
void TestTzTableSpalten::sortKeysAreStoredButNotRestored()
{
    const Gespeichert gespeichert{QStringLiteral("Sortierung")};
    {
        TzTable table;
        baueTabelle(&table, 4);
        table.initColumnSettings(gespeichert.name, {0, 1, 2, 3}, {0, 1, 2, 3}, {});
        table.slotSort(0, Qt::AscendingOrder);
        table.slotSort(3, Qt::DescendingOrder);
        QCOMPARE(gespeichert.liste(QStringLiteral("sortierung")),
                 (QStringList{QStringLiteral("3|Absteigend"), QStringLiteral("0|Aufsteigend")}));
        // The third argument is the sort column. Sorting through sortRows is recorded just like
        // slotSort: column 1 goes to the front and the older keys move back.
        table.sortRows(0, 2, 1, Qt::AscendingOrder);
        QCOMPARE(gespeichert.liste(QStringLiteral("sortierung")),
                 (QStringList{QStringLiteral("1|Aufsteigend"), QStringLiteral("3|Absteigend"),
                              QStringLiteral("0|Aufsteigend")}));
    }
    TzTable neu;
    baueTabelle(&neu, 4);
    neu.initColumnSettings(gespeichert.name, {0, 1, 2, 3}, {0, 1, 2, 3}, {});
    // The rows keep the order in which they were built although three sort keys are stored, and -1
    // reports that no column is sorted.
    QCOMPARE(spalte(&neu, 0), (QStringList{QStringLiteral("C0"), QStringLiteral("A0"), QStringLiteral("B0")}));
    QCOMPARE(neu.getSortierung().first, -1);
}

// The second call's defaults {2, 3} are ignored, but its always-visible set {0} takes effect.
// Visible are therefore 0 and the first default 1, not 0, 2 and 3.
void TestTzTableSpalten::secondInitKeepsFirstDefaults()
{
    TzTable table;
    baueTabelle(&table, 4);
    table.initColumnSettings(QStringLiteral("Zweimal"), {0, 1, 2, 3}, {1}, {});
    table.initColumnSettings(QStringLiteral("Zweimal"), {0, 1, 2, 3}, {2, 3}, {0});
    QCOMPARE(table.getStandardSichtbareSpalten(), (QSet<int>{1}));
    QCOMPARE(table.getImmerSichtbareSpalten(), (QSet<int>{0}));
    QCOMPARE(sichtbareSpalten(&table), (QList<int>{0, 1}));
}

// Each row names one key to damage and the layout expected afterwards. The undamaged layout is
// order 2, 0, 1, 3, visible 1 and 3, and width 50 for column 2; only the part belonging to the
// damaged key may differ from it.
void TestTzTableSpalten::damagedValuesFallBackPerColumn_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QList<int>>("reihenfolge");
    QTest::addColumn<QList<int>>("sichtbar");
    QTest::addColumn<Breiten>("breiten");

    const QList<int> natuerlich{0, 1, 2, 3};
    const QList<int> standard{0, 1, 2};
    const QMap<int, int> breiten{{2, 50}};
    QTest::newRow("order of unknown names")
        << QStringLiteral("order") << QVariant(QStringList{QStringLiteral("x"), QStringLiteral("")}) << natuerlich
        << QList<int>{1, 3} << breiten;
    // Column 9 does not exist and the second 3 is a repeat, which leaves 3, 1. The unlisted
    // columns follow as 2, 0 rather than ascending: that is the natural order with 0 and 3
    // exchanged.
    QTest::newRow("order with a removed column")
        << QStringLiteral("order")
        << QVariant(QStringList{QStringLiteral("3"), QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("3")})
        << QList<int>{3, 1, 2, 0} << QList<int>{1, 3} << breiten;
    QTest::newRow("order not a list") << QStringLiteral("order") << QVariant(QStringLiteral("kaputt")) << natuerlich
                                      << QList<int>{1, 3} << breiten;
    // "a" is no number and "-1" no column, so nothing usable remains and the defaults are shown.
    QTest::newRow("visible of unknown names")
        << QStringLiteral("visible") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("-1")})
        << QList<int>{2, 0, 1, 3} << standard << breiten;
    // One usable entry is enough: column 2 alone is shown, and the defaults are not mixed in.
    QTest::newRow("visible with one unknown name")
        << QStringLiteral("visible") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("2")})
        << QList<int>{2, 0, 1, 3} << QList<int>{2} << breiten;
    // A bad width leaves column 1 without a fixed width and must not disturb the 50 of column 2.
    QTest::newRow("width not a number") << QStringLiteral("festespaltenbreiten/1") << QVariant(QStringLiteral("breit"))
                                        << QList<int>{2, 0, 1, 3} << QList<int>{1, 3} << breiten;
    QTest::newRow("negative width") << QStringLiteral("festespaltenbreiten/1") << QVariant(QStringLiteral("-40"))
                                    << QList<int>{2, 0, 1, 3} << QList<int>{1, 3} << breiten;
}

void TestTzTableSpalten::damagedValuesFallBackPerColumn()
{
    QFETCH(QString, key);
    QFETCH(QVariant, wert);
    QFETCH(QList<int>, reihenfolge);
    QFETCH(QList<int>, sichtbar);
    // The alias is needed here because the comma in QMap<int, int> would split the macro's
    // arguments.
    QFETCH(Breiten, breiten);

    // A good layout, then one of its values damaged.
    const Gespeichert gespeichert{QStringLiteral("Kaputt_%1").arg(QString::fromLatin1(QTest::currentDataTag())).replace(' ', '_')};
    gespeichert.setze(QStringLiteral("order"),
                      QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")});
    gespeichert.setze(QStringLiteral("visible"), QStringList{QStringLiteral("1"), QStringLiteral("3")});
    gespeichert.setze(QStringLiteral("festespaltenbreiten/2"), QStringLiteral("50"));
    // Has to come last, since for "order" and "visible" it replaces the good value just written.
    gespeichert.setze(key, wert);

    PruefTabelle table;
    baueTabelle(&table, 4);
    table.initColumnSettings(gespeichert.name, {0, 1, 2, 3}, {0, 1, 2}, {});
    // QFETCH declared a local variable of the same name; the leading :: reaches the helper
    // function.
    QCOMPARE(::reihenfolge(&table), reihenfolge);
    QCOMPARE(sichtbareSpalten(&table), sichtbar);
    QCOMPARE(table.festeBreiten(), breiten);
}

void TestTzTableSpalten::profileSurvivesRestart()
{
    const QString name = QStringLiteral("Neustart");
    TzTable::SpaltenProfil profil;
    profil.reihenfolge = {4, 2, 0, 1, 3};
    profil.sichtbar = {0, 2, 4};
    profil.spaltenbreiten = {{2, 75}, {4, 140}};
    {
        PruefTabelle table;
        baueTabelle(&table, 5);
        table.initColumnSettings(name, {1, 2, 3, 4}, {1, 2}, {0});
        // Applying a profile stores it at once; the test never calls saveColumnSettings before the
        // table is destroyed.
        table.applySpaltenProfil(profil);
        QCOMPARE(::reihenfolge(&table), profil.reihenfolge);
        QCOMPARE(sichtbareSpalten(&table), (QList<int>{0, 2, 4}));
        QCOMPARE(table.festeBreiten(), profil.spaltenbreiten);
        QCOMPARE(table.columnWidth(4), 140);
    }

    // What another process finds in the file.
    QSettings datei(TzSettings::instance()->fileName(), QSettings::IniFormat);
    datei.beginGroup(QStringLiteral("TzTable/Neustart"));
    QCOMPARE(datei.value(QStringLiteral("order")).toStringList(),
             (QStringList{QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"),
                          QStringLiteral("3")}));
    QCOMPARE(datei.value(QStringLiteral("visible")).toStringList(),
             (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4")}));
    QCOMPARE(datei.value(QStringLiteral("festespaltenbreiten/2")).toInt(), 75);
    QCOMPARE(datei.value(QStringLiteral("festespaltenbreiten/4")).toInt(), 140);
    // Only columns with a fixed width get a key; column 1 has none in the profile.
    QVERIFY(!datei.contains(QStringLiteral("festespaltenbreiten/1")));

    // A new table of the same kind comes back exactly as it was left.
    PruefTabelle neu;
    baueTabelle(&neu, 5);
    neu.initColumnSettings(name, {1, 2, 3, 4}, {1, 2}, {0});
    const TzTable::SpaltenProfil geladen = neu.getAktuellesSpaltenProfil();
    QCOMPARE(geladen.reihenfolge, profil.reihenfolge);
    QCOMPARE(geladen.sichtbar, profil.sichtbar);
    QCOMPARE(geladen.spaltenbreiten, profil.spaltenbreiten);
    QCOMPARE(neu.festeBreiten(), profil.spaltenbreiten);
    // Laying out the columns again must keep the restored fixed width instead of fitting column 2
    // to its content.
    neu.adjustAllColumns(0, -1);
    QCOMPARE(neu.columnWidth(2), 75);
}

void TestTzTableSpalten::liveProfileAndApplying()
{
    PruefTabelle table;
    baueTabelle(&table, 4);
    table.initColumnSettings(QStringLiteral("Live"), {1, 2, 3}, {1, 2, 3}, {0});
    // Moves column 0 from position 0 to position 2, so the order becomes 1, 2, 0, 3.
    table.horizontalHeader()->moveSection(0, 2);

    TzTable::SpaltenProfil live = table.getAktuellesSpaltenProfil();
    QVERIFY(live.name.isEmpty());
    QCOMPARE(live.reihenfolge, (QList<int>{1, 2, 0, 3}));
    QCOMPARE(live.sichtbar, (QSet<int>{0, 1, 2, 3}));
    QCOMPARE(live.anzeigenamen.value(3), QStringLiteral("S3"));
    QVERIFY(live.spaltenbreiten.isEmpty());

    // Hiding the always-visible column is refused; captions and order change;
    // out-of-range and repeated columns in the order are left out.
    TzTable::SpaltenProfil profil;
    // Column 7 does not exist and is ignored. Column 0 is missing here but stays because it is
    // always visible, and 2 is hidden, which leaves 0, 1 and 3.
    profil.sichtbar = {1, 3, 7};
    profil.reihenfolge = {3, 9, 3, 1};
    // Columns without an entry keep their caption, so column 2 remains "S2".
    profil.anzeigenamen = {{1, QStringLiteral("Artikel")}};
    QSignalSpy moved(table.horizontalHeader(), &QHeaderView::sectionMoved);
    table.applySpaltenProfil(profil);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(sichtbareSpalten(&table), (QList<int>{0, 1, 3}));
    // Only the first two positions are compared, because the profile says nothing about where the
    // unlisted columns 0 and 2 go.
    QCOMPARE(reihenfolge(&table).mid(0, 2), (QList<int>{3, 1}));
    QCOMPARE(table.getModel()->getColumnName(1), QStringLiteral("Artikel"));
    QCOMPARE(table.getModel()->getColumnName(2), QStringLiteral("S2"));
    const Gespeichert gespeichert{QStringLiteral("Live")};
    QCOMPARE(gespeichert.liste(QStringLiteral("visible")),
             (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")}));

    // Applying a profile neither creates a standard profile nor adds to the saved ones.
    QCOMPARE(table.getStandardSpaltenProfil().reihenfolge, QList<int>());
    QVERIFY(table.getGespeicherteSpaltenProfile().isEmpty());
}

void TestTzTableSpalten::profileDocument()
{
    TzTable table;
    baueTabelle(&table, 4);
    TzTable::SpaltenProfil profil;
    profil.name = QStringLiteral("Einkauf");
    profil.reihenfolge = {3, 0, 2, 1};
    // A set has no order of its own, so the document lists these columns ascending as "0|2|3",
    // while reihenfolge keeps its given sequence.
    profil.sichtbar = {3, 0, 2};
    profil.spaltenbreiten = {{2, 80}};
    // The empty caption of column 3 must survive. Maps are written as alternating column and
    // value, so the text ends in a bare "|", and reading it back has to keep that empty last part.
    profil.anzeigenamen = {{0, QStringLiteral("Artikel")}, {3, QStringLiteral("")}};

    const QJsonObject objekt = table.getSpaltenProfilJson(profil).object();
    QCOMPARE(objekt.value(QStringLiteral("name")).toString(), QStringLiteral("Einkauf"));
    QCOMPARE(objekt.value(QStringLiteral("reihenfolge")).toString(), QStringLiteral("3|0|2|1"));
    QCOMPARE(objekt.value(QStringLiteral("sichtbar")).toString(), QStringLiteral("0|2|3"));
    QCOMPARE(objekt.value(QStringLiteral("spaltenbreiten")).toString(), QStringLiteral("2|80"));
    QCOMPARE(objekt.value(QStringLiteral("anzeigenamen")).toString(), QStringLiteral("0|Artikel|3|"));

    const TzTable::SpaltenProfil zurueck = table.getSpaltenProfilFromJson(table.getSpaltenProfilJson(profil));
    QCOMPARE(zurueck.name, profil.name);
    QCOMPARE(zurueck.reihenfolge, profil.reihenfolge);
    QCOMPARE(zurueck.sichtbar, profil.sichtbar);
    QCOMPARE(zurueck.spaltenbreiten, profil.spaltenbreiten);
    QCOMPARE(zurueck.anzeigenamen, profil.anzeigenamen);
}

void TestTzTableSpalten::profileDocumentFromDamagedText()
{
    TzTable table;
    baueTabelle(&table, 3);
    QJsonObject objekt;
    // Splits into "2", "x", an empty part and "0"; only the two valid column numbers remain, in
    // their order.
    objekt.insert(QStringLiteral("reihenfolge"), QStringLiteral("2|x||0"));
    // Read in pairs, only 0|40 holds: "breit" is no number, 0 is no usable width, column 7 is
    // beyond the three columns, and the final 1 has no value.
    objekt.insert(QStringLiteral("spaltenbreiten"), QStringLiteral("0|40|1|breit|2|0|7|30|1"));
    // Column 9 does not exist, and the final 2 has no caption part at all, unlike "3|", which
    // carries an empty one.
    objekt.insert(QStringLiteral("anzeigenamen"), QStringLiteral("1|Menge|9|Weg|2"));
    const TzTable::SpaltenProfil profil = table.getSpaltenProfilFromJson(QJsonDocument(objekt));
    QVERIFY(profil.name.isEmpty());
    QCOMPARE(profil.reihenfolge, (QList<int>{2, 0}));
    // The key sichtbar is missing from the document, which gives an empty set and not an error.
    QVERIFY(profil.sichtbar.isEmpty());
    QCOMPARE(profil.spaltenbreiten, (QMap<int, int>{{0, 40}}));
    QCOMPARE(profil.anzeigenamen, (QMap<int, QString>{{1, QStringLiteral("Menge")}}));
}

void TestTzTableSpalten::resortKeepsSelection()
{
    TzTable table;
    baueTabelle(&table, 2);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.slotSort(0, Qt::AscendingOrder);
    // The rows are already sorted, so this selects A0 and C0.
    table.selectRows({0, 2});
    QCOMPARE(spalte(&table, 0), (QStringList{QStringLiteral("A0"), QStringLiteral("B0"), QStringLiteral("C0")}));
    const int neu = table.addRow();
    // The new row holds "AA0", which belongs between A0 and B0, so the resort has to shift the
    // rows below it.
    table.setString(neu, 0, QStringLiteral("AA0"));
    table.resortKeepSelection();
    QCOMPARE(spalte(&table, 0),
             (QStringList{QStringLiteral("A0"), QStringLiteral("AA0"), QStringLiteral("B0"), QStringLiteral("C0")}));
    // C0 moved from row 2 to row 3 and the selection went with it. Had the row numbers been kept,
    // row 2 would now select B0.
    QCOMPARE(table.getSelectedRows(), (QList<int>{0, 3}));
}

// Supplies main() with an application object. The class with Q_OBJECT is defined in this source
// file and not in a header, so its moc output has to be included after it.
QTEST_MAIN(TestTzTableSpalten)
#include "tst_tztablespalten.moc"
