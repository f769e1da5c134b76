/*
 * Drives a TzTreeView by keys, mouse events and direct calls, and checks copying to the clipboard,
 * the header menu, filtering, sorting, navigation, column widths and signals. Each test builds its
 * own Baum, a view holding a seven-record German sample tree whose records are looked up by name.
 * Questions raised while copying go to Antworten, which installs a box hook with a fixed answer
 * and puts the earlier hook back when it goes out of scope. The clipboard and the box hook outlive
 * a single test, so init and cleanup reset them around each run.
 */
#include "utils/tzmeldung.h"
#include "utils/tznumbers.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreeview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// QtTest runs the private slots in the order they are declared here. initTestCase runs once before
// the rest, init and cleanup run around each test and each data row, and a slot ending in _data
// fills the table for the test of the same name.
class TestTzTreeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copy_data();
    void copy();
    void copyLeavesOutHiddenAndKeepsModelOrder();
    void copyKeys();
    void headerMenuTexts_data();
    void headerMenuTexts();
    void headerMenuByMouse();
    void returnKeepsCurrentIndex();
    void currentRecord();
    void currentRecordChangedOnlyForRows();
    void filter_data();
    void filter();
    void filterMarksAndClearsMarks();
    void filterClearsHiddenCurrentIndex();
    void nextAndPreviousVisibleRecord();
    void expandedStateKeptOverReload();
    void sortThroughView();
    void columnWidths();
    void activationAndSignals();
    void contextMenuByKey();
};

namespace {

// Name, number and amount; the amount sums up the tree.
//   Bremsen              100   3,75
//     Bremsscheibe       101   1,50
//       Scheibe vorne    102   1,50
//     Bremsbelag         103   2,25
//   Filter               200  10,00
//     Ölfilter           201  10,00
//   Zündkerze            300   4,00
struct Baum
{
    TzTreeView view;
    // Keyed by the name given when the record was made. The pointers come from the view and
    // nothing here deletes them or updates them, so after clearRecords() or a renaming the entries
    // no longer match the tree.
    QHash<QString, TzTreeRecord *> records;

    Baum()
    {
        view.setColumnCount(3);
        view.setColumnType(2, TzItem::TypPreis);
        // Amounts are set on leaves alone; the sums of the parents come from this column setting.
        // Bremsen shows 3,75 from 1,50 below Bremsscheibe plus 2,25 of Bremsbelag.
        view.addSummenSpalte(2);
        view.setColumnName(0, QStringLiteral("Name"));
        view.setColumnName(1, QStringLiteral("Nummer"));
        view.setColumnName(2, QStringLiteral("Betrag"));
        // Several rows at once are needed by the copy tests, and Ctrl+click has to add a row
        // instead of replacing the selection.
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(500, 300);

        TzTreeRecord *bremsen = oben(QStringLiteral("Bremsen"), QStringLiteral("100"));
        TzTreeRecord *scheibe = kind(bremsen, QStringLiteral("Bremsscheibe"), QStringLiteral("101"));
        kind(scheibe, QStringLiteral("Scheibe vorne"), QStringLiteral("102"))->setSumme(2, Preis(1.5));
        kind(bremsen, QStringLiteral("Bremsbelag"), QStringLiteral("103"))->setSumme(2, Preis(2.25));
        TzTreeRecord *filter = oben(QStringLiteral("Filter"), QStringLiteral("200"));
        kind(filter, QStringLiteral("Ölfilter"), QStringLiteral("201"))->setSumme(2, Preis(10.0));
        oben(QStringLiteral("Zündkerze"), QStringLiteral("300"))->setSumme(2, Preis(4.0));
        view.refreshAll();
    }

    // Shared end of oben() and kind(): it fills the two text columns and enters the record under
    // its name. Names must be unique, because a second insert with the same name would replace the
    // first entry.
    TzTreeRecord *fuellen(TzTreeRecord *record, const QString &name, const QString &nummer)
    {
        record->setString(0, name);
        record->setString(1, nummer);
        records.insert(name, record);
        return record;
    }
    TzTreeRecord *oben(const QString &name, const QString &nummer)
    {
        return fuellen(view.addRecord(), name, nummer);
    }
    TzTreeRecord *kind(TzTreeRecord *parent, const QString &name, const QString &nummer)
    {
        return fuellen(parent->addChild(), name, nummer);
    }
    // Gives a null pointer for an unknown name, and the callers use the result without a check, so
    // a misspelt name crashes the test instead of failing it.
    TzTreeRecord *operator[](const QString &name) const { return records.value(name); }

    // Replaces the selection by the rows of the named records, at whatever level they lie. An
    // empty list leaves nothing selected. Every name has to be in the records hash.
    void auswaehlen(const QStringList &namen)
    {
        view.selectionModel()->clearSelection();
        for (const QString &name : namen) {
            view.showIndex(records.value(name)->getModelIndex());
            // Select adds to what is there, so the selection grows name by name, and Rows widens
            // the one index to all columns of its row.
            view.selectionModel()->select(records.value(name)->getModelIndex(),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Finds a menu entry by the number in its data, not by its text, since the text changes with
    // the selection. The action belongs to the menu and must not be used after the menu is gone.
    QAction *aktion(QMenu *menu, int code) const
    {
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == code)
                return action;
        }
        return nullptr;
    }

    // Goes by the hidden flag of each record and ignores whether its parents are expanded. A
    // record below a collapsed parent still counts as visible here, which lets the filter tests
    // check hiding and expanding separately.
    QStringList sichtbar() const
    {
        QStringList namen;
        for (TzTreeRecord *record : view.getAllRecords()) {
            if (!view.isRecordHidden(record))
                namen << record->getItem(0)->getText();
        }
        return namen;
    }
    // Leaves are skipped, so the list holds just parents that are open. A hidden parent that is
    // still open is listed too.
    QStringList aufgeklappt() const
    {
        QStringList namen;
        for (TzTreeRecord *record : view.getAllRecords()) {
            if (record->hasChildren() && view.isExpanded(record->getModelIndex()))
                namen << record->getItem(0)->getText();
        }
        return namen;
    }
    // Bold text in column 0 is how the filter marks its matches, so this lists the marked records
    // in tree order.
    QStringList fett() const
    {
        QStringList namen;
        for (TzTreeRecord *record : view.getAllRecords()) {
            if (record->getItem(0)->isBold())
                namen << record->getItem(0)->getText();
        }
        return namen;
    }
};

// Each cell is followed by a tab, the last one included, so an expected line ends with a tab and a
// line feed.
const QString kopf = QStringLiteral("Name\tNummer\tBetrag\t\n");

// Answers the question boxes with a fixed button and remembers what they asked.
struct Antworten
{
    // Index of the button to press: 0 is "&Ja", 1 is "&Nein", and -1 stands for a box closed
    // without a button.
    int antwort = 0;
    QList<TzMeldung::Box> boxen;
    // The hook that was in place before, kept so that the destructor can restore it.
    TzMeldung::BoxHook vorher;

    explicit Antworten(int a) : antwort(a)
    {
        // The lambda holds this, so the object must stay where it is while the hook is set. A copy
        // would leave the hook pointing at the first object.
        vorher = TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            boxen << box;
            return antwort;
        });
    }
    // Also runs when a failed QCOMPARE or QVERIFY leaves the test early, so the hook does not
    // outlive the object it points to.
    ~Antworten() { TzMeldung::setBoxHook(vorher); }
};

} // namespace

void TestTzTreeView::initTestCase()
{
    // Text cells sort by the default locale's collation.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    // QSignalSpy keeps signal arguments as QVariant, which needs the enum types to be known to the
    // meta-type system.
    qRegisterMetaType<Qt::SortOrder>();
    qRegisterMetaType<Qt::Orientation>();
}

void TestTzTreeView::init()
{
    // A known text before each row: a copy that does nothing leaves "vorher" behind and cannot
    // pass on the result of the row before.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
}

void TestTzTreeView::cleanup()
{
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

// auswahl names the rows to select, and an empty list means copying the whole tree by key. antwort
// is the button given to the question, frage tells whether the question is expected at all, and
// text is the clipboard afterwards.
void TestTzTreeView::copy_data()
{
    QTest::addColumn<QStringList>("auswahl");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<bool>("frage");
    QTest::addColumn<QString>("text");

    // Answering yes puts a depth column in front, so each line begins with 0 for a top-level
    // record, 1 for its child and so on.
    const QString hierarchieKopf = QStringLiteral("Hierarchie\t") + kopf;
    QTest::newRow("whole tree, with depths")
        << QStringList() << 0 << true
        << hierarchieKopf + "0\tBremsen\t100\t3,75\t\n"
                            "1\tBremsscheibe\t101\t1,50\t\n"
                            "2\tScheibe vorne\t102\t1,50\t\n"
                            "1\tBremsbelag\t103\t2,25\t\n"
                            "0\tFilter\t200\t10,00\t\n"
                            "1\tÖlfilter\t201\t10,00\t\n"
                            "0\tZündkerze\t300\t4,00\t\n";
    // Without the subordinate entries only the three top-level records remain, and the depth
    // column goes as well. Closing the box has to give the same text as "&Nein".
    const QString flach = kopf + "Bremsen\t100\t3,75\t\nFilter\t200\t10,00\t\nZündkerze\t300\t4,00\t\n";
    QTest::newRow("whole tree, answer no") << QStringList() << 1 << true << flach;
    QTest::newRow("whole tree, box closed") << QStringList() << -1 << true << flach;
    // Depths count from the top of the tree, not from the selection: the selected siblings keep 1,
    // and Scheibe vorne, which was not selected, comes along with 2.
    QTest::newRow("siblings, one with children, with depths")
        << QStringList{"Bremsscheibe", "Bremsbelag"} << 0 << true
        << hierarchieKopf + "1\tBremsscheibe\t101\t1,50\t\n2\tScheibe vorne\t102\t1,50\t\n1\tBremsbelag\t103\t2,25\t\n";
    QTest::newRow("siblings, one with children, flat")
        << QStringList{"Bremsscheibe", "Bremsbelag"} << 1 << true
        << kopf + "Bremsscheibe\t101\t1,50\t\nBremsbelag\t103\t2,25\t\n";
    // The selected record has no children, so there is nothing to ask. The answer 0 is unused
    // here; if a question came, the depth column would show up in the text.
    QTest::newRow("leaves of one parent ask nothing")
        << QStringList{"Ölfilter"} << 0 << false << kopf + "Ölfilter\t201\t10,00\t\n";
    // Ölfilter is selected itself and also reached through Filter, yet it may appear in one line
    // only.
    QTest::newRow("parent and its child selected, each record once")
        << QStringList{"Filter", "Ölfilter"} << 0 << true
        << hierarchieKopf + "0\tFilter\t200\t10,00\t\n1\tÖlfilter\t201\t10,00\t\n";
}

void TestTzTreeView::copy()
{
    QFETCH(QStringList, auswahl);
    QFETCH(int, antwort);
    QFETCH(bool, frage);
    QFETCH(QString, text);

    Baum baum;
    Antworten antworten(antwort);
    // Two ways lead to a copy: Ctrl+Shift+C with nothing selected takes the whole tree, while
    // selected rows go through the entry of the header menu, called without opening the menu.
    if (auswahl.isEmpty()) {
        QTest::keyClick(&baum.view, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        baum.auswaehlen(auswahl);
        // The menu is handed to the caller, so the scoped pointer deletes it, and its actions with
        // it, at the end of the block.
        QScopedPointer<QMenu> menu(baum.view.createHeaderMenu(0));
        QAction *kopieren = baum.aktion(menu.data(), TzTreeView::AktionZeilenKopieren);
        QVERIFY(kopieren && kopieren->isEnabled());
        QVERIFY(baum.view.handleHeaderMenuAction(kopieren, 0));
    }
    QCOMPARE(QApplication::clipboard()->text(), text);
    // Counts both ways: a missing question fails, and so does one that comes twice or without
    // need.
    QCOMPARE(antworten.boxen.size(), frage ? 1 : 0);
    if (frage) {
        const TzMeldung::Box &box = antworten.boxen.first();
        QCOMPARE(box.titel, QStringLiteral("Hinweis"));
        QCOMPARE(box.icon, QMessageBox::Question);
        QCOMPARE(box.text,
                 QStringLiteral("Sollen auch hierarchisch untergeordnete Einträge in die Zwischenablage gelegt werden?"));
        QCOMPARE(box.buttons.mid(0, 2), (QStringList{"&Ja", "&Nein"}));
        // A third button text may be present but has to be empty, so that the box offers two
        // choices.
        QVERIFY(box.buttons.size() < 3 || box.buttons.at(2).isEmpty());
        // Index 1 is "&Nein": both Return and Escape lead to the flat copy, and the larger one
        // with all levels needs a deliberate choice.
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(box.escapeButton, 1);
    }
}

void TestTzTreeView::copyLeavesOutHiddenAndKeepsModelOrder()
{
    Baum baum;
    // Bremsen and Filter have children, so the copy asks; the fixed answer "&Nein" selects the
    // flat form compared below.
    Antworten antworten(1);
    baum.view.setColumnVisible(1, false);
    // Betrag now stands first on the screen, but the expected text still has Name before Betrag:
    // the copy follows the model's columns, not the order of the header.
    baum.view.header()->moveSection(2, 0);
    baum.view.copyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Name\tBetrag\t\nBremsen\t3,75\t\nFilter\t10,00\t\nZündkerze\t4,00\t\n"));
}

void TestTzTreeView::copyKeys()
{
    Baum baum;
    // Ctrl+C without Shift takes the text of the current cell alone, here the number in column 1,
    // with no header line and no trailing tab.
    baum.view.setCurrentIndex(baum["Filter"]->getModelIndex(1));
    QTest::keyClick(&baum.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("200"));

    // A tree on one level is copied flat without a question.
    TzTreeView flach;
    flach.setColumnCount(1);
    flach.setColumnName(0, QStringLiteral("Name"));
    flach.addRecord()->setString(0, QStringLiteral("eins"));
    flach.addRecord()->setString(0, QStringLiteral("zwei"));
    // The answer 0 would ask for depths, so an unwanted question would show in the text as well as
    // in the list of boxes.
    Antworten antworten(0);
    QTest::keyClick(&flach, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Name\t\neins\t\nzwei\t\n"));
    QVERIFY(antworten.boxen.isEmpty());
    // Ctrl+Alt+Shift+C is no copy key.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClick(&flach, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));
}

void TestTzTreeView::headerMenuTexts_data()
{
    QTest::addColumn<QStringList>("auswahl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("aktiv");

    // The entry stays in the menu with nothing selected, counting 0 but disabled. One row has its
    // own wording, and from there on the number is shown.
    QTest::newRow("none") << QStringList() << "0 Zeilen in Zwischenablage kopieren" << false;
    QTest::newRow("one") << QStringList{"Filter"} << "Aktuelle Zeile in Zwischenablage kopieren" << true;
    // The count takes rows from different levels, two top-level records and one child.
    QTest::newRow("three") << QStringList{"Filter", "Ölfilter", "Bremsen"} << "3 Zeilen in Zwischenablage kopieren"
                           << true;
}

void TestTzTreeView::headerMenuTexts()
{
    QFETCH(QStringList, auswahl);
    QFETCH(QString, text);
    QFETCH(bool, aktiv);

    Baum baum;
    baum.auswaehlen(auswahl);
    QScopedPointer<QMenu> menu(baum.view.createHeaderMenu(0));
    QCOMPARE(menu->actions().size(), 2);
    QAction *kopieren = menu->actions().at(0);
    QCOMPARE(kopieren->text(), text);
    QCOMPARE(kopieren->isEnabled(), aktiv);
    // Fixed numbers instead of the enum names, so that a changed value of an action code is
    // noticed here.
    QCOMPARE(kopieren->data().toInt(), 10004);
    QCOMPARE(kopieren->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QAction *alles = menu->actions().at(1);
    QCOMPARE(alles->text(), QStringLiteral("Alle Zeilen der obersten Hierarchie in Zwischenablage kopieren"));
    QCOMPARE(alles->data().toInt(), 10006);
    QVERIFY(alles->isEnabled());

    // Without selection there is no copy entry for selected rows.
    baum.view.setSelectionMode(QAbstractItemView::NoSelection);
    QScopedPointer<QMenu> ohne(baum.view.createHeaderMenu(0));
    QCOMPARE(ohne->actions().size(), 1);
    QCOMPARE(ohne->actions().first()->data().toInt(), 10006);
    baum.view.clearRecords();
    QScopedPointer<QMenu> leer(baum.view.createHeaderMenu(0));
    // NoSelection still holds, so the first action is the 10006 one, and with no records left it
    // has to be disabled.
    QVERIFY(!leer->actions().first()->isEnabled());
}

void TestTzTreeView::headerMenuByMouse()
{
    Baum baum;
    // The rows need a real layout before visualRect() can give places to click on.
    baum.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&baum.view));
    Antworten antworten(1);
    // Select two top-level rows with the mouse.
    const QRect a = baum.view.visualRect(baum["Bremsen"]->getModelIndex());
    const QRect c = baum.view.visualRect(baum["Zündkerze"]->getModelIndex());
    QTest::mouseClick(baum.view.viewport(), Qt::LeftButton, Qt::NoModifier, a.center());
    QTest::mouseClick(baum.view.viewport(), Qt::LeftButton, Qt::ControlModifier, c.center());
    QCOMPARE(baum.view.getSelectedRows().size(), 2);

    QSignalSpy abschnitt(&baum.view, &TzTreeView::contextMenuHeaderRequested);
    QString gezeigt;
    // The menu runs its own event loop inside the sendEvent() below, so the timer has to be set
    // first; it fires once that loop runs and works the menu from within. Without a popup gezeigt
    // stays empty and the comparison after the event fails.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        gezeigt = menu->actions().first()->text();
        // Return triggers the active action, so the wanted entry is made active before the key is
        // sent.
        menu->setActiveAction(baum.aktion(menu, TzTreeView::AktionZeilenKopieren));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QHeaderView *kopfzeile = baum.view.header();
    // Five pixels into section 1, at half the height of the header; the signal has to report that
    // section number.
    const QPoint punkt(kopfzeile->sectionViewportPosition(1) + 5, kopfzeile->height() / 2);
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, punkt, kopfzeile->viewport()->mapToGlobal(punkt));
    QApplication::sendEvent(kopfzeile->viewport(), &ereignis);
    QCOMPARE(abschnitt.count(), 1);
    QCOMPARE(abschnitt.first().at(0).toInt(), 1);
    QCOMPARE(gezeigt, QStringLiteral("2 Zeilen in Zwischenablage kopieren"));
    // Bremsen has children: the question comes, "&Nein" gives the flat copy.
    QCOMPARE(antworten.boxen.size(), 1);
    QCOMPARE(QApplication::clipboard()->text(), kopf + "Bremsen\t100\t3,75\t\nZündkerze\t300\t4,00\t\n");

    // A closed menu changes nothing.
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTimer::singleShot(0, this, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    // sendEvent() does not take over the event, so the same object on the stack can be sent again.
    QApplication::sendEvent(kopfzeile->viewport(), &ereignis);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("vorher"));
}

void TestTzTreeView::returnKeepsCurrentIndex()
{
    Baum baum;
    baum.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&baum.view));
    // Column 1 is chosen so that a jump to the first column would be noticed as well as a jump to
    // another row.
    const QModelIndex index = baum["Filter"]->getModelIndex(1);
    baum.view.setCurrentIndex(index);
    QSignalSpy zurueck(&baum.view, &TzTreeView::returnPressed);
    QSignalSpy aktiviert(&baum.view, &TzTreeView::recordActivated);
    QTest::keyClick(&baum.view, Qt::Key_Return);
    QCOMPARE(zurueck.count(), 1);
    QCOMPARE(baum.view.currentIndex(), index);
    QCOMPARE(aktiviert.count(), 1);
    QCOMPARE(aktiviert.first().at(0).value<TzTreeRecord *>(), baum["Filter"]);
    QTest::keyClick(&baum.view, Qt::Key_Enter);
    // The spy adds up: one signal from Return and one from Enter on the keypad.
    QCOMPARE(zurueck.count(), 2);
    QCOMPARE(baum.view.currentIndex(), index);
    // Tab stays on the current cell as well.
    QTest::keyClick(&baum.view, Qt::Key_Tab);
    QCOMPARE(baum.view.currentIndex(), index);
    QCOMPARE(baum.view.getLastCurrentIndex(), index);
}

void TestTzTreeView::currentRecord()
{
    Baum baum;
    QVERIFY(!baum.view.getCurrentRecord());
    TzTreeRecord *vorne = baum["Scheibe vorne"];
    QVERIFY(!baum.view.isExpanded(baum["Bremsen"]->getModelIndex()));
    baum.view.setCurrentRecord(vorne);
    // Scheibe vorne lies two levels down, so making it current has to open both records above it.
    QVERIFY(baum.view.isExpanded(baum["Bremsen"]->getModelIndex()));
    QVERIFY(baum.view.isExpanded(baum["Bremsscheibe"]->getModelIndex()));
    QCOMPARE(baum.view.currentIndex(), vorne->getModelIndex(0));
    QCOMPARE(baum.view.getCurrentRecord(), vorne);

    baum.view.setColumnVisible(0, false);
    baum.view.setCurrentRecord(baum["Zündkerze"]);
    // With column 0 hidden the first visible column takes its place, here column 1.
    QCOMPARE(baum.view.currentIndex(), baum["Zündkerze"]->getModelIndex(1));

    baum.view.setCurrentRecord(nullptr);
    QVERIFY(!baum.view.currentIndex().isValid());
    QVERIFY(!baum.view.getCurrentRecord());
    // The last current index stays.
    QCOMPARE(baum.view.getLastCurrentIndex(), baum["Zündkerze"]->getModelIndex(1));
}

// Three moves of the current index cover two records. The step from column 0 to column 2 stays in
// the row of Filter, so it counts for the index signal but not for the record signal.
void TestTzTreeView::currentRecordChangedOnlyForRows()
{
    Baum baum;
    QSignalSpy record(&baum.view, &TzTreeView::currentRecordChanged);
    QSignalSpy index(&baum.view, &TzTreeViewBase::currentIndexChanged);
    baum.view.setCurrentIndex(baum["Filter"]->getModelIndex(0));
    baum.view.setCurrentIndex(baum["Filter"]->getModelIndex(2));
    baum.view.setCurrentIndex(baum["Ölfilter"]->getModelIndex(2));
    QCOMPARE(record.count(), 2);
    QCOMPARE(record.at(0).at(0).value<TzTreeRecord *>(), baum["Filter"]);
    QCOMPARE(record.at(1).at(0).value<TzTreeRecord *>(), baum["Ölfilter"]);
    QCOMPARE(index.count(), 3);
}

// spalten are the columns searched, zuklappen collapses the tree first, and mindestens is the text
// length from which paths are expanded. The last two columns list what is visible and what is open
// afterwards. Filter is opened before each row, so it stays in the last list unless zuklappen is
// set.
void TestTzTreeView::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("spalten");
    QTest::addColumn<bool>("zuklappen");
    QTest::addColumn<int>("mindestens");
    QTest::addColumn<QStringList>("sichtbar");
    QTest::addColumn<QStringList>("aufgeklappt");

    const QStringList alle{"Bremsen", "Bremsscheibe", "Scheibe vorne", "Bremsbelag", "Filter", "Ölfilter",
                           "Zündkerze"};
    QTest::newRow("empty text shows everything")
        << "" << QList<int>{0} << false << 1 << alle << QStringList{"Filter"};
    // Upper and lower case do not matter. The match in the third level keeps both records above it
    // visible and opens them.
    QTest::newRow("a grandchild shows its path")
        << "VORNE" << QList<int>{0} << false << 0 << QStringList{"Bremsen", "Bremsscheibe", "Scheibe vorne"}
        << QStringList{"Bremsen", "Bremsscheibe", "Filter"};
    QTest::newRow("a parent shows its leaves")
        << "filter" << QList<int>{0} << false << 0 << QStringList{"Filter", "Ölfilter"} << QStringList{"Filter"};
    // Matching works on parts of the text: "30" is found in 300 but not in 103 or 201.
    QTest::newRow("other columns")
        << "30" << QList<int>{1} << false << 0 << QStringList{"Zündkerze"} << QStringList{"Filter"};
    // "vorne" has five characters, which reaches the minimum of 4, so the path to the match is
    // opened again after collapsing.
    QTest::newRow("collapsed first, then the paths expanded")
        << "vorne" << QList<int>{0} << true << 4 << QStringList{"Bremsen", "Bremsscheibe", "Scheibe vorne"}
        << QStringList{"Bremsen", "Bremsscheibe"};
    // Five characters are below the minimum of 6: the records are still filtered, but the tree
    // stays collapsed.
    QTest::newRow("collapsed, text shorter than the minimum")
        << "vorne" << QList<int>{0} << true << 6 << QStringList{"Bremsen", "Bremsscheibe", "Scheibe vorne"}
        << QStringList();
    // No cell contains "trommel"; Bremsbelag is found through the extra text "Trommelbremse" that
    // the test passes along for it.
    QTest::newRow("extra texts") << "trommel" << QList<int>{0} << false << 0
                                 << QStringList{"Bremsen", "Bremsbelag"} << QStringList{"Bremsen", "Filter"};
    // 3,75 + 10,00 + 4,00 gives 17,75, a sum that no visible record shows.
    QTest::newRow("the grand total of the hidden root matches nothing")
        << "17,75" << QList<int>{2} << false << 0 << QStringList() << QStringList{"Filter"};
    // Only Bremsen itself shows 3,75, and its whole subtree comes with it. Bremsen is opened,
    // while Bremsscheibe, visible merely as part of that subtree, stays closed.
    QTest::newRow("a shown sum matches")
        << "3,75" << QList<int>{2} << false << 0 << QStringList{"Bremsen", "Bremsscheibe", "Scheibe vorne", "Bremsbelag"}
        << QStringList{"Bremsen", "Filter"};
}

void TestTzTreeView::filter()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, spalten);
    QFETCH(bool, zuklappen);
    QFETCH(int, mindestens);
    QFETCH(QStringList, sichtbar);
    QFETCH(QStringList, aufgeklappt);

    Baum baum;
    baum.view.expand(baum["Filter"]->getModelIndex());
    QHash<TzTreeRecord *, QStringList> zusatz;
    zusatz.insert(baum["Bremsbelag"], {QStringLiteral("Trommelbremse")});
    // A first run that hides everything, so that the run under test has to
    // show again what matches.
    baum.view.filterRecords(QStringLiteral("nichts"), {0});
    QVERIFY(baum.sichtbar().isEmpty());
    baum.view.filterRecords(text, QSet<int>(spalten.begin(), spalten.end()), zuklappen, false, mindestens, zusatz);
    QCOMPARE(baum.sichtbar(), sichtbar);
    QCOMPARE(baum.aufgeklappt(), aufgeklappt);
}

void TestTzTreeView::filterMarksAndClearsMarks()
{
    Baum baum;
    baum.view.filterRecords(QStringLiteral("scheibe"), {0}, false, true);
    // Bremsen is visible as the parent of a match but does not contain the text, so it gets no
    // mark.
    QCOMPARE(baum.fett(), (QStringList{"Bremsscheibe", "Scheibe vorne"}));
    // The second run has to take back the marks of the first before setting its own.
    baum.view.filterRecords(QStringLiteral("belag"), {0}, false, true);
    QCOMPARE(baum.fett(), QStringList{"Bremsbelag"});
    // Two characters mark nothing, but the earlier marks go.
    baum.view.filterRecords(QStringLiteral("fi"), {0}, false, true);
    QVERIFY(baum.fett().isEmpty());
    // The text is too short for marks, yet it still filters.
    QCOMPARE(baum.sichtbar(), (QStringList{"Filter", "Ölfilter"}));
}

void TestTzTreeView::filterClearsHiddenCurrentIndex()
{
    Baum baum;
    baum.view.setCurrentIndex(baum["Filter"]->getModelIndex(1));
    baum.view.filterRecords(QStringLiteral("vorne"), {0});
    // Only a current index in column 0 is cleared.
    QCOMPARE(baum.view.currentIndex(), baum["Filter"]->getModelIndex(1));
    // Same text and same record as before; only the column differs, and this time the current
    // index has to go.
    baum.view.setCurrentIndex(baum["Filter"]->getModelIndex(0));
    baum.view.filterRecords(QStringLiteral("vorne"), {0});
    QVERIFY(!baum.view.currentIndex().isValid());
}

void TestTzTreeView::nextAndPreviousVisibleRecord()
{
    Baum baum;
    baum.view.filterRecords(QStringLiteral("brems"), {0});
    // Scheibe vorne does not contain "brems" and is visible because its parent matches, so the
    // steps below have to pass through it too.
    QCOMPARE(baum.sichtbar(), (QStringList{"Bremsen", "Bremsscheibe", "Scheibe vorne", "Bremsbelag"}));
    // With no current record the first step leads to the first visible one.
    baum.view.selectNextRecord();
    QCOMPARE(baum.view.getCurrentRecord(), baum["Bremsen"]);
    QStringList weg;
    for (int i = 0; i < 4; ++i) {
        baum.view.selectNextRecord();
        weg << baum.view.getCurrentRecord()->getItem(0)->getText();
    }
    // Four steps over three remaining records: at the end the current record stays on Bremsbelag
    // instead of wrapping around or being cleared.
    QCOMPARE(weg, (QStringList{"Bremsscheibe", "Scheibe vorne", "Bremsbelag", "Bremsbelag"}));
    baum.view.selectPreviousRecord();
    QCOMPARE(baum.view.getCurrentRecord(), baum["Scheibe vorne"]);

    // From a hidden current record the search starts afresh.
    baum.view.setCurrentIndex(baum["Filter"]->getModelIndex(1));
    baum.view.selectPreviousRecord();
    QCOMPARE(baum.view.getCurrentRecord(), baum["Bremsen"]);
}

void TestTzTreeView::expandedStateKeptOverReload()
{
    Baum baum;
    baum.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&baum.view));
    baum.view.expand(baum["Bremsen"]->getModelIndex());
    baum.view.expand(baum["Filter"]->getModelIndex());
    baum.view.setCurrentRecord(baum["Ölfilter"]);
    const QStringList vorher = baum.aufgeklappt();
    QCOMPARE(vorher, (QStringList{"Bremsen", "Filter"}));

    // New values and a new order: the state stays with the records.
    baum["Bremsen"]->setString(0, QStringLiteral("Zahnriemen"));
    // The renamed record is now found under both names, since the old key stays in the hash.
    baum.records.insert(QStringLiteral("Zahnriemen"), baum["Bremsen"]);
    // Descending by name gives Zündkerze, Zahnriemen, Filter, so the open records change their
    // rows and a state kept by row number would be lost.
    baum.view.sortRecords(0, Qt::DescendingOrder);
    QCOMPARE(baum.view.getTopLevelRecord(0)->getItem(0)->getText(), QStringLiteral("Zündkerze"));
    QCOMPARE(baum.aufgeklappt(), (QStringList{"Zahnriemen", "Filter"}));
    baum.view.refreshAll();
    baum.view.refreshRecord(baum["Filter"]);
    QCOMPARE(baum.aufgeklappt(), (QStringList{"Zahnriemen", "Filter"}));
    QCOMPARE(baum.view.getCurrentRecord(), baum["Ölfilter"]);
    // visualRect() is empty for a row below a collapsed parent. Filter is open, so Ölfilter has a
    // place; Bremsscheibe was not opened, so Scheibe vorne has none.
    QVERIFY(baum.view.visualRect(baum["Ölfilter"]->getModelIndex()).isValid());
    QVERIFY(!baum.view.visualRect(baum["Scheibe vorne"]->getModelIndex()).isValid());
}

void TestTzTreeView::sortThroughView()
{
    Baum baum;
    Qt::SortOrder order = Qt::AscendingOrder;
    // The return value is the sorted column, -1 before any sorting, and the direction is written
    // to the argument.
    QCOMPARE(baum.view.getSortierung(order), -1);
    QSignalSpy sortiert(&baum.view, &TzTreeView::sorted);
    baum.view.sortRecords(2, Qt::DescendingOrder);
    QCOMPARE(sortiert.count(), 1);
    QCOMPARE(baum.view.getSortierung(order), 2);
    QCOMPARE(order, Qt::DescendingOrder);
    QStringList oben;
    for (int row = 0; row < baum.view.rowCount(); ++row)
        oben << baum.view.getTopLevelRecord(row)->getItem(0)->getText();
    // Sorted by value, 10,00 before 4,00 before 3,75; compared as text from the highest down,
    // 10,00 would come last.
    QCOMPARE(oben, (QStringList{"Filter", "Zündkerze", "Bremsen"}));
    baum.view.sortRecords(-1, Qt::AscendingOrder);
    // A column of -1 sorts nothing, so the count stays at the one signal from before.
    QCOMPARE(sortiert.count(), 1);

    baum.view.setSortMode(TzTreeModel::SortUnterEbenen);
    baum.view.sortRecords(0, Qt::AscendingOrder);
    // In this mode the children are put in order without a sorted signal, and Bremsbelag comes
    // before Bremsscheibe.
    QCOMPARE(sortiert.count(), 1);
    QCOMPARE(baum["Bremsen"]->getChild(0), baum["Bremsbelag"]);

    baum.view.removeTopLevelRecord(0);
    QCOMPARE(baum.view.rowCount(), 2);
    QVERIFY(baum.view.clearRecords());
    QCOMPARE(baum.view.rowCount(), 0);
    baum.view.sortRecords(0, Qt::AscendingOrder);
    QCOMPARE(sortiert.count(), 1);
    baum.view.setRowCount(4);
    QCOMPARE(baum.view.rowCount(), 4);
}

void TestTzTreeView::columnWidths()
{
    Baum baum;
    baum.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&baum.view));
    baum["Zündkerze"]->setString(1, QString(200, QLatin1Char('x')));
    // The cap is the width of 20 times "W" in the view's font, measured instead of fixed so that
    // the test holds with other fonts. The 200 characters in the cell go well beyond it.
    const int grenze = Tz::getTextWidth(baum.view.font(), QString(20, QLatin1Char('W')));
    baum.view.adjustColumnWidth(1, 1);
    QCOMPARE(baum.view.columnWidth(1), grenze);
    baum.view.adjustColumnWidth(1, 0);
    // Mode 0 has no cap, so the long text gets more than the limit of mode 1.
    QVERIFY(baum.view.columnWidth(1) > grenze);
    // Short contents in mode 1: the larger size hint, below the cap.
    baum.view.adjustColumnWidth(2, 1);
    QVERIFY(baum.view.columnWidth(2) < grenze);
    QVERIFY(baum.view.columnWidth(2) >= baum.view.header()->sectionSizeHint(2));
    // Hidden columns and unknown modes stay as they are.
    baum.view.header()->setStretchLastSection(false);
    baum.view.setColumnVisible(0, false);
    baum.view.setColumnWidth(2, 60);
    baum.view.adjustColumnWidths(1, 2);
    QCOMPARE(baum.view.columnWidth(2), 60);
    baum.view.adjustColumnWidth(2, 7);
    QCOMPARE(baum.view.columnWidth(2), 60);
    baum.view.slotAdjustAllColumns();
    QVERIFY(baum.view.columnWidth(1) > grenze);
}

void TestTzTreeView::contextMenuByKey()
{
    // Shift+F10 asks for the menu of the current record and places it below
    // its cell, wherever the pointer rests.
    Baum baum;
    baum.view.show();
    QApplication::setActiveWindow(&baum.view);
    QVERIFY(QTest::qWaitForWindowActive(&baum.view));
    QSignalSpy menu(&baum.view, &TzTreeView::contextMenuRequested);
    const QModelIndex ziel = baum["Filter"]->getModelIndex(1);
    baum.view.setCurrentIndex(ziel);
    // The pointer is moved outside the view so that a position taken from it could not match the
    // expected one by chance.
    QCursor::setPos(baum.view.mapToGlobal(QPoint(-300, -300)));
    QTest::keyClick(&baum.view, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.first().at(0).toModelIndex(), ziel);
    QCOMPARE(baum.view.getContextMenuPosition(),
             baum.view.viewport()->mapToGlobal(baum.view.visualRect(ziel).bottomLeft()));
}

void TestTzTreeView::activationAndSignals()
{
    Baum baum;
    baum.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&baum.view));
    QSignalSpy aktiviert(&baum.view, &TzTreeView::recordActivated);
    QSignalSpy menu(&baum.view, &TzTreeView::contextMenuRequested);
    QSignalSpy inhalt(&baum.view, &TzTreeView::contentChanged);
    QSignalSpy geprueft(&baum.view, &TzTreeView::itemChecked);
    // The spies are made after the window is shown, so signals sent while it opens are not
    // counted.
    QSignalSpy fokus(&baum.view, &TzTreeView::focusBekommen);

    const QRect zelle = baum.view.visualRect(baum["Filter"]->getModelIndex(1));
    // A double click follows a first click, as the view expects.
    QTest::mouseClick(baum.view.viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    QTest::mouseDClick(baum.view.viewport(), Qt::LeftButton, Qt::NoModifier, zelle.center());
    // The single click and the double click together may activate the record just once.
    QCOMPARE(aktiviert.count(), 1);
    QCOMPARE(aktiviert.first().at(0).value<TzTreeRecord *>(), baum["Filter"]);

    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, zelle.center(), baum.view.viewport()->mapToGlobal(zelle.center()));
    QApplication::sendEvent(baum.view.viewport(), &ereignis);
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.first().at(0).toModelIndex(), baum["Filter"]->getModelIndex(1));

    // No role is given, so this is an edit of the text and reports changed content; the call with
    // the check role below has its own signal.
    baum.view.getModel()->setData(baum["Filter"]->getModelIndex(1), QStringLiteral("201"));
    QCOMPARE(inhalt.count(), 1);
    baum.view.getModel()->setData(baum["Filter"]->getModelIndex(1), int(Qt::Checked), Qt::CheckStateRole);
    QCOMPARE(geprueft.count(), 1);

    // The event is sent straight to the view, so the result does not depend on the window system
    // giving it the focus.
    QFocusEvent fokusEreignis(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&baum.view, &fokusEreignis);
    QCOMPARE(fokus.count(), 1);

    QPixmap bild(16, 16);
    bild.fill(Qt::green);
    baum.view.setPixmap(baum["Filter"]->getModelIndex(0), bild);
    QVERIFY(baum.view.getItem(baum["Filter"]->getModelIndex(0))->hasPixmap());
    baum.view.clearPixmap(baum["Filter"]->getModelIndex(0));
    QVERIFY(!baum["Filter"]->getItem(0)->hasPixmap());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestTzTreeView)
#include "tst_tztreeview.moc"
