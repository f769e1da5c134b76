/*
 * Runs the assembly group tree against a local test server and checks what the user would see and
 * what the widget reports. Each test gets a new connector and widget from the shared m_katalog
 * fixture, loads the groups with loadBaugruppen() and then compares bild(), a text picture of the
 * tree, the selected id or the recorded signals. Later tests type into the search field, open the
 * context menu and answer modal dialogs. Because such a dialog blocks its caller, a timer started
 * beforehand has to answer it.
 */
#include "tecdoc/widgets/widtecdocbaugruppen.h"

#include "baugruppentesthilfe.h"
#include "tecdoc/widgets/dlgtecdocbaugruppeneinspeiser.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreerecord.h"
#include "widgets/views/tztreeview.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using ID = TecDocFahrzeug::FahrzeugID;
using Vorgaben = QMap<int, QList<int>>;

class TestWidTecDocBaugruppen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aufbau();
    void ringeUndWaisen();
    void ohneConnector();
    void sucheOhneBaugruppe();
    void ausgeblendet();
    void filter_data();
    void filter();
    void auswahlBehalten();
    void tasten();
    void blaetter();
    void verwaltungUndMenue();
    void verwaltungUebernehmen();
    void relevanteHersteller_data();
    void relevanteHersteller();
    void relevanteHerstellerNameAlsText();

private:
    // The tree's names, depth-first, with children indented and hidden rows
    // in brackets.
    QStringList bild() const;

    // Shared by all tests. It is declared before the connector and the widget, so it is destroyed
    // after them.
    BaugruppenTestHilfe::Katalog m_katalog;
    // The widget receives only the raw pointer, so this has to outlive m_widget.
    std::unique_ptr<TecDocConnector> m_connector;
    std::unique_ptr<WidTecDocBaugruppen> m_widget;
    // Belongs to m_widget, like m_suche. init() looks both up again, and they dangle once
    // cleanup() has run.
    TzTreeView *m_tree = nullptr;
    QLineEdit *m_suche = nullptr;
};

void TestWidTecDocBaugruppen::initTestCase()
{
    // If this fails in initTestCase(), QtTest skips all the tests of the class.
    QVERIFY(m_katalog.start());
    // QSignalSpy can record an argument only if its type is known to the meta-type system;
    // verwaltungUebernehmen() reads this one back.
    qRegisterMetaType<Vorgaben>();
}

void TestWidTecDocBaugruppen::init()
{
    m_katalog.beginne();
    m_connector = m_katalog.connector();
    m_widget = std::make_unique<WidTecDocBaugruppen>();
    m_tree = m_widget->findChild<TzTreeView *>(QStringLiteral("Tree_baugruppen"));
    m_suche = m_widget->findChild<QLineEdit *>(QStringLiteral("Lineed_volltextsuche"));
    m_widget->resize(300, 400);
    m_widget->setConnector(m_connector.get(), QSet<int>());
}

void TestWidTecDocBaugruppen::cleanup()
{
    // The widget goes first because it was given a bare pointer to the connector.
    m_widget.reset();
    m_connector.reset();
    m_katalog.beende();
}

QStringList TestWidTecDocBaugruppen::bild() const
{
    QStringList zeilen;
    for (int row = 0; row < m_tree->rowCount(); ++row) {
        // The subtree starts with the top-level record itself, so roots and descendants come out
        // of the same loop.
        for (TzTreeRecord *record : m_tree->getTopLevelRecord(row)->getSubtree()) {
            // Two blanks per level: a group at depth 2 such as "Bremsbelag" gets four.
            QString text = QString(record->getDepth() * 2, QLatin1Char(' '))
                           + record->getItemString(WidTecDocBaugruppen::SpalteName)->getString();
            // Looks at the record's own flag only. A child of a hidden group gets no brackets,
            // although the view does not show it either.
            if (m_tree->isRecordHidden(record))
                text = QLatin1Char('[') + text + QLatin1Char(']');
            // Added after the brackets, so a bold visible row reads "Filter *".
            if (record->getItem(0)->isBold())
                text += QStringLiteral(" *");
            zeilen << text;
        }
    }
    return zeilen;
}

void TestWidTecDocBaugruppen::aufbau()
{
    QCOMPARE(m_widget->objectName(), QStringLiteral("WidTecDocBaugruppen"));
    QVERIFY(m_tree->header()->isHidden());
    QVERIFY(m_tree->isColumnHidden(WidTecDocBaugruppen::SpalteID));
    QVERIFY(m_tree->isColumnHidden(WidTecDocBaugruppen::SpalteSichtbar));
    QVERIFY(!m_widget->findChild<QToolButton *>(QStringLiteral("But_hersteller"))->isVisibleTo(m_widget.get()));

    // Created before the load, because loading itself reports a selection: one signal with id 0.
    QSignalSpy gewaehlt(m_widget.get(), &WidTecDocBaugruppen::baugruppeSelected);
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 4711), false, QSet<int>()));
    // Children listed before their parent are placed in a later pass, behind
    // the siblings placed earlier.
    QCOMPARE(bild(), QStringList({ "Bremsanlage", "  Scheibenbremse", "    Bremsscheibe", "    Bremsbelag",
                                   "Filter", "  Luftfilter", "  Ölfilter", "Kupplung" }));
    QCOMPARE(gewaehlt.count(), 1);
    QCOMPARE(gewaehlt.at(0).at(0).toInt(), 0);
    QCOMPARE(m_widget->getFahrzeugID(), ID(TecDocFahrzeug::PKW, 4711));
    QVERIFY(m_widget->hasBaugruppen());
    QCOMPARE(m_widget->getBaugruppe(2).getName(), QStringLiteral("Scheibenbremse"));
    QCOMPARE(m_widget->getBaugruppe(2).getVaterId(), 1);
    // An unknown number yields a group with id 0, which is how callers recognise that nothing was
    // found.
    QCOMPARE(m_widget->getBaugruppe(99).getId(), 0);
    // Counts direct children only. For 0 these are the three roots, not all eight groups, and an
    // unknown id gives 0.
    QCOMPARE(m_widget->getAnzahlUnterBaugruppen(0), 3);
    QCOMPARE(m_widget->getAnzahlUnterBaugruppen(2), 2);
    QCOMPARE(m_widget->getAnzahlUnterBaugruppen(3), 0);
    QCOMPARE(m_widget->getAnzahlUnterBaugruppen(99), 0);

    m_widget->selectBaugruppe(6);
    QCOMPARE(gewaehlt.count(), 2);
    QCOMPARE(gewaehlt.at(1).at(0).toInt(), 6);
    // Clearing the selection is silent: the count stays at 2 while the selected id becomes 0.
    m_widget->deselectBaugruppe();
    QCOMPARE(gewaehlt.count(), 2);
    QCOMPARE(m_widget->getBaugruppenID(false), 0);

    m_widget->clear();
    QVERIFY(!m_widget->hasBaugruppen());
    // Only the vehicle number is reset, from 4711 to 0; the type stays PKW.
    QCOMPARE(m_widget->getFahrzeugID(), ID(TecDocFahrzeug::PKW, 0));
}

void TestWidTecDocBaugruppen::ringeUndWaisen()
{
    m_katalog.server.setAntwort(QStringLiteral("getArticles"),
                                TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("baugruppen-pkw.json"))));
    // The load still succeeds: groups that cannot be placed are left out and the rest of the tree
    // is usable.
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>()));
    // Groups on a ring, below a missing parent or without number end the load
    // instead of being deferred for ever.
    QCOMPARE(bild(), QStringList({ "Bremsanlage", "  Scheibenbremse", "    Bremsscheibe", "    Bremsbelag", "Filter",
                                   "  Luftfilter", "  Ölfilter" }));
    // The groups left out are missing from the lookup by number as well, not just from the tree.
    QCOMPARE(m_widget->getBaugruppe(200001).getId(), 0);
    QCOMPARE(m_widget->getBaugruppe(200020).getId(), 0);
}

void TestWidTecDocBaugruppen::ohneConnector()
{
    // A widget of its own, since the one from init() already has a connector.
    WidTecDocBaugruppen widget;
    QSignalSpy gewaehlt(&widget, &WidTecDocBaugruppen::baugruppeSelected);
    QVERIFY(!widget.loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 1), false, QSet<int>()));
    QVERIFY(!widget.hasBaugruppen());
    QCOMPARE(gewaehlt.count(), 0);

    // Now there is a connector, but the server answers with an error. The load fails, and the
    // entry for searching without a group remains as the only row.
    m_katalog.server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(500));
    QVERIFY(!m_widget->loadBaugruppen(false, ID(TecDocFahrzeug::PKW, 1), false, QSet<int>()));
    QCOMPARE(bild(), QStringList{ "Suche ohne Baugruppe" });
}

void TestWidTecDocBaugruppen::sucheOhneBaugruppe()
{
    QSignalSpy gewaehlt(m_widget.get(), &WidTecDocBaugruppen::baugruppeSelected);
    // Passing false as the first argument adds the row "Suche ohne Baugruppe" above the groups;
    // with true, as in aufbau(), it is absent.
    QVERIFY(m_widget->loadBaugruppen(false, ID(-1, 0), false, QSet<int>()));
    QCOMPARE(bild().first(), QStringLiteral("Suche ohne Baugruppe"));
    TzTreeRecord *ohne = m_tree->getTopLevelRecord(0);
    QVERIFY(ohne->isBold());
    QCOMPARE(ohne->getItemString(WidTecDocBaugruppen::SpalteSichtbar)->getString(), QStringLiteral("T"));
    // The row is already current after loading, and the signal with id 0 matches it.
    QCOMPARE(m_tree->getCurrentRecord(), ohne);
    QCOMPARE(gewaehlt.count(), 1);
    QCOMPARE(gewaehlt.at(0).at(0).toInt(), 0);
    // Without a vehicle the vehicle id keeps the searched type.
    QCOMPARE(m_widget->getFahrzeugID(), ID(TecDocFahrzeug::PKW, 0));
}

void TestWidTecDocBaugruppen::ausgeblendet()
{
    // The last argument holds the ids to hide: 2 is "Scheibenbremse" and 8 is "Kupplung".
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>{ 2, 8 }));
    // Hidden groups stay in the tree as records and are only concealed. The children of group 2
    // carry no brackets because only their parent is marked.
    QCOMPARE(bild(), QStringList({ "Bremsanlage", "[  Scheibenbremse]", "    Bremsscheibe", "    Bremsbelag",
                                   "Filter", "  Luftfilter", "  Ölfilter", "[Kupplung]" }));
    QCOMPARE(m_tree->getTopLevelRecord(2)->getItemString(WidTecDocBaugruppen::SpalteSichtbar)->getString(),
             QStringLiteral("F"));
    // A match does not bring them back.
    QTest::keyClicks(m_suche, QStringLiteral("Kupplung"));
    QVERIFY(m_tree->isRecordHidden(m_tree->getTopLevelRecord(2)));
    // Asking for a hidden group selects nothing, so the id stays 0.
    m_widget->selectVisibleBaugruppe(8);
    QCOMPARE(m_widget->getBaugruppenID(false), 0);
}

void TestWidTecDocBaugruppen::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<QStringList>("aufgeklappt");
    // Case is ignored, so "FILTE" matches "Filter", "Luftfilter" and "Ölfilter". The matches turn
    // bold and are expanded, and every other row is hidden.
    QTest::newRow("five letters, any case") << QStringLiteral("FILTE")
                                            << QStringList({ "[Bremsanlage]", "[  Scheibenbremse]",
                                                             "[    Bremsscheibe]", "[    Bremsbelag]", "Filter *",
                                                             "  Luftfilter *", "  Ölfilter *", "[Kupplung]" })
                                            << QStringList({ "Filter", "Luftfilter", "Ölfilter" });
    // "be" occurs in the three brake parts but not in "Bremsanlage", which stays visible as their
    // ancestor. With two letters nothing turns bold and nothing is expanded.
    QTest::newRow("two letters") << QStringLiteral("be")
                                 << QStringList({ "Bremsanlage", "  Scheibenbremse", "    Bremsscheibe",
                                                  "    Bremsbelag", "[Filter]", "[  Luftfilter]", "[  Ölfilter]",
                                                  "[Kupplung]" })
                                 << QStringList();
    QTest::newRow("empty") << QString()
                           << QStringList({ "Bremsanlage", "  Scheibenbremse", "    Bremsscheibe", "    Bremsbelag",
                                            "Filter", "  Luftfilter", "  Ölfilter", "Kupplung" })
                           << QStringList();
}

void TestWidTecDocBaugruppen::filter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, erwartet);
    QFETCH(QStringList, aufgeklappt);
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>()));
    // Filters by a text that matches no group and clears it again, so each row also proves that an
    // earlier filter leaves nothing hidden, bold or expanded.
    QTest::keyClicks(m_suche, QStringLiteral("xyzxyz"));
    m_suche->clear();
    // For the empty row this types nothing, and the picture shows the tree as clear() left it.
    QTest::keyClicks(m_suche, text);
    QCOMPARE(bild(), erwartet);
    QStringList offen;
    for (TzTreeRecord *record : m_tree->getAllRecords()) {
        // The view keeps the expanded state per row on the index of column 0. Here it is also set
        // for groups without children, such as "Luftfilter".
        if (m_tree->isExpanded(record->getModelIndex(0)))
            offen << record->getItemString(0)->getString();
    }
    QCOMPARE(offen, aufgeklappt);
}

void TestWidTecDocBaugruppen::auswahlBehalten()
{
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 1), false, QSet<int>()));
    m_widget->selectBaugruppe(3);
    QCOMPARE(m_widget->getBaugruppenID(false), 3);
    QSignalSpy gewaehlt(m_widget.get(), &WidTecDocBaugruppen::baugruppeSelected);
    // The third argument set to true keeps the branch of the chosen group open across the load.
    // The selection itself is dropped: no record is current and the signal carries 0.
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 2), true, QSet<int>()));
    QCOMPARE(gewaehlt.count(), 1);
    QCOMPARE(gewaehlt.at(0).at(0).toInt(), 0);
    QVERIFY(!m_tree->getCurrentRecord());
    // Child 0 of the first root is "Scheibenbremse", one level below the root, so the open state
    // is restored deeper than the top level.
    QVERIFY(m_tree->isExpanded(m_tree->getTopLevelRecord(0)->getChild(0)->getModelIndex(0)));

    // Without keeping, the tree starts collapsed.
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 2), false, QSet<int>()));
    QVERIFY(!m_tree->isExpanded(m_tree->getTopLevelRecord(0)->getModelIndex(0)));
}

void TestWidTecDocBaugruppen::tasten()
{
    m_widget->show();
    // A widget gets the keyboard focus only in an active window, so being exposed is not enough
    // here.
    QVERIFY(QTest::qWaitForWindowActive(m_widget.get()));
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>{ 8 }));
    m_widget->setFocusVolltextSuche();
    QTRY_VERIFY(m_suche->hasFocus());
    // Created after the load, so only the signals caused by the keys are counted.
    QSignalSpy gewaehlt(m_widget.get(), &WidTecDocBaugruppen::baugruppeSelected);
    // With nothing selected, Up takes the last visible root. Group 8 is hidden, so that is 5,
    // "Filter".
    QTest::keyClick(m_suche, Qt::Key_Up);
    QCOMPARE(m_widget->getBaugruppenID(false), 5);
    m_widget->deselectBaugruppe();
    // Again from no selection, Down takes the first root, which is 1.
    QTest::keyClick(m_suche, Qt::Key_Down);
    QCOMPARE(m_widget->getBaugruppenID(false), 1);
    // Groups open as they are chosen, so the next Down goes into them.
    QTest::keyClick(m_suche, Qt::Key_Down);
    QCOMPARE(m_widget->getBaugruppenID(false), 2);
    // The keys move the selection in the tree while the focus stays in the search field, so the
    // user can go on typing.
    QVERIFY(m_suche->hasFocus());
    // One signal each for Up, Down and Down; the deselection in between adds none.
    QCOMPARE(gewaehlt.count(), 3);
    QCOMPARE(gewaehlt.last().at(0).toInt(), 2);
}

void TestWidTecDocBaugruppen::blaetter()
{
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>()));
    m_widget->selectBaugruppe(2);
    // With true, only a group without children counts. Group 2 has two, so the answer is 0, while
    // false gives 2; group 4 is a leaf and is reported both ways.
    QCOMPARE(m_widget->getBaugruppenID(true), 0);
    QCOMPARE(m_widget->getBaugruppenID(false), 2);
    m_widget->selectBaugruppe(4);
    QCOMPARE(m_widget->getBaugruppenID(true), 4);
}

void TestWidTecDocBaugruppen::verwaltungUndMenue()
{
    auto *knopf = m_widget->findChild<QToolButton *>(QStringLiteral("But_hersteller"));
    QCOMPARE(knopf->toolTip(), QStringLiteral("Einspeiserverwaltung"));
    // Loaded with false so that the row with id 0 exists, for which the menu is tried below.
    QVERIFY(m_widget->loadBaugruppen(false, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>()));
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));

    QStringList menue;
    // Collects the texts of the context menu for one group and leaves the list empty if no menu
    // opens. The id has to be in the tree, because the record found is used directly.
    const auto oeffne = [&](int id) {
        menue.clear();
        // Queued before the signal is sent, because an open menu may hold the caller in its own
        // event loop. The timer then fires in there, reads the entries and closes the menu.
        QTimer::singleShot(0, [&]() {
            if (auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : popup->actions())
                    menue << action->text();
                popup->close();
            }
        });
        TzTreeRecord *record = nullptr;
        for (TzTreeRecord *r : m_tree->getAllRecords()) {
            if (r->getItemInteger(WidTecDocBaugruppen::SpalteID)->getInteger() == id)
                record = r;
        }
        emit m_tree->contextMenuRequested(record->getModelIndex(0));
        // If no menu opened, the timer is still pending. It runs here, so it cannot fire into the
        // next call.
        QCoreApplication::processEvents();
    };

    // Off: no menu at all.
    oeffne(1);
    QCOMPARE(menue, QStringList());
    m_widget->setEinspeiserVerwaltung(true, false);
    // isVisible() is true only if the window is shown as well, hence the show() above.
    QVERIFY(knopf->isVisible());
    oeffne(1);
    QCOMPARE(menue, QStringList({ "Einspeiser verwalten...", "Relevante Hersteller anzeigen..." }));
    // The row for searching without a group has no suppliers to manage, so it gets no menu even
    // while the management is on.
    oeffne(0);
    QCOMPARE(menue, QStringList());
    m_widget->setEinspeiserVerwaltung(false, false);
    QVERIFY(!knopf->isVisible());
    oeffne(1);
    QCOMPARE(menue, QStringList());
}

void TestWidTecDocBaugruppen::verwaltungUebernehmen()
{
    const QMap<int, int> sortierung{ { 5, 2 } };
    // Stored before the dialog opens, so the test can tell whether the entry for group 5 survives
    // an edit of group 8.
    m_katalog.settings->setBaugruppenVorgaben(QMap<int, QList<int>>{ { 5, { 21 } } }, sortierung);
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>()));
    m_widget->setEinspeiserVerwaltung(true, false);
    QSignalSpy geaendert(m_widget.get(), &WidTecDocBaugruppen::baugruppenEinspeiserChanged);

    // The user hides the clutch and accepts.
    // The dialog loads while it is built; the answer waits until it runs.
    int gezeigt = 0;
    QTimer warten;
    // Polls, because the dialog becomes the active modal widget only once it runs. Until then each
    // tick returns and the next one tries again.
    connect(&warten, &QTimer::timeout, [&]() {
        auto *dialog = qobject_cast<DlgTecDocBaugruppenEinspeiser *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the clicks, so that no further tick answers a second time.
        warten.stop();
        ++gezeigt;
        QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("Radio_ausblenden")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
    });
    warten.start(10);
    m_widget->execEinspeiserVerwaltung(8);
    QCOMPARE(gezeigt, 1);
    // A group hidden by the user is stored with an empty list: 8 gets {}, while 5 keeps its
    // supplier 21.
    const QMap<int, QList<int>> erwartet{ { 5, { 21 } }, { 8, {} } };
    QCOMPARE(geaendert.count(), 1);
    QCOMPARE(geaendert.at(0).at(0).value<Vorgaben>(), erwartet);
    QCOMPARE(m_katalog.settings->getBaugruppenVorgaben(), erwartet);
    // The dialog does not edit the sort modes; they stay.
    QCOMPARE(m_katalog.settings->getBaugruppenSortierung(), sortierung);
    // Top-level row 2 is group 8, "Kupplung": the tree follows the accepted settings without a new
    // load.
    QVERIFY(m_tree->isRecordHidden(m_tree->getTopLevelRecord(2)));

    // Cancelled: nothing changes.
    QTimer abbrechen;
    connect(&abbrechen, &QTimer::timeout, [&]() {
        if (auto *dialog = qobject_cast<DlgTecDocBaugruppenEinspeiser *>(QApplication::activeModalWidget())) {
            abbrechen.stop();
            dialog->reject();
        }
    });
    abbrechen.start(10);
    m_widget->execEinspeiserVerwaltung(0);
    // Still the one signal from the accepted dialog.
    QCOMPARE(geaendert.count(), 1);
}

// The two texts differ in one word: mode 0 speaks of articles sold ("verkauft"), mode 1 of
// articles bought ("gekauft").
void TestWidTecDocBaugruppen::relevanteHersteller_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("text");
    QTest::newRow("catalogue") << 0
                               << QStringLiteral("Information: In der Baugruppe \"Filter\" wurde bisher noch kein "
                                                 "Artikel verkauft. Daher können auch noch keine relevanten "
                                                 "Hersteller ermittelt werden.");
    QTest::newRow("ordering client") << 1
                                     << QStringLiteral("Information: In der Baugruppe \"Filter\" wurde bisher noch "
                                                       "kein Artikel gekauft. Daher können auch noch keine relevanten "
                                                       "Hersteller ermittelt werden.");
}

void TestWidTecDocBaugruppen::relevanteHersteller()
{
    QFETCH(int, modus);
    QFETCH(QString, text);
    m_katalog.settings->setModus(modus);
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>()));
    // Id 0 stands for no group, so the call ends without a message. Group 5 then produces exactly
    // one, naming "Filter".
    m_widget->showRelevanteHersteller(0);
    QCOMPARE(m_katalog.meldungen, QStringList());
    m_widget->showRelevanteHersteller(5);
    QCOMPARE(m_katalog.meldungen, QStringList{ text });
}

// The catalogue service names the groups; a name is shown as the text it is
// in the hint above the suppliers chosen before, never as markup that draws
// a picture from the clerk's disk.
void TestWidTecDocBaugruppen::relevanteHerstellerNameAlsText()
{
    class MitVerlauf : public TecDocConnector
    {
    public:
        using TecDocConnector::TecDocConnector;
        // Returns one supplier pair for whichever group is asked, so the hint about earlier
        // choices has something to appear above.
        QList<QPair<int, int>> getZuletztEinspeiserIDs(int) override { return { { 7, 3 } }; }
    };
    // If this were drawn as markup, the tags would vanish and only "Filter" would be left as text,
    // which the last check would notice.
    const QString name = QStringLiteral("<b>Filter</b><img src=\"file:///usr/share/pixmaps/debian-logo.png\">");
    QJsonObject antwort = BaugruppenTestHilfe::baum();
    QJsonObject facetten = antwort.value(QStringLiteral("assemblyGroupFacets")).toObject();
    QJsonArray knoten = facetten.value(QStringLiteral("counts")).toArray();
    // Qt's JSON getters return copies. The changed node therefore has to be put back at every
    // level: into the array, then the facets, then the answer.
    for (int i = 0; i < knoten.size(); ++i) {
        QJsonObject objekt = knoten.at(i).toObject();
        if (objekt.value(QStringLiteral("assemblyGroupNodeId")).toInt() == 5) {
            objekt.insert(QStringLiteral("assemblyGroupName"), name);
            knoten.replace(i, objekt);
        }
    }
    facetten.insert(QStringLiteral("counts"), knoten);
    antwort.insert(QStringLiteral("assemblyGroupFacets"), facetten);
    m_katalog.server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::json(antwort));
    MitVerlauf connector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_katalog.store);
    m_widget->setConnector(&connector, QSet<int>());
    QVERIFY(m_widget->loadBaugruppen(true, ID(TecDocFahrzeug::PKW, 0), false, QSet<int>()));
    QString gezeigt;
    bool gefunden = false;
    QTimer schliesser;
    // Runs while the dialog blocks the call below. It reads the hint if there is one and rejects
    // each visible dialog, so that the call can return.
    QObject::connect(&schliesser, &QTimer::timeout, [&]() {
        for (QWidget *fenster : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(fenster);
            if (!dialog || !dialog->isVisible())
                continue;
            if (auto *hinweis = dialog->findChild<QLabel *>(QStringLiteral("Lblf_hinweis"))) {
                gefunden = true;
                // Follows QLabel's own rule: a label set to AutoText shows markup if
                // mightBeRichText() says so.
                const bool reich = hinweis->textFormat() == Qt::RichText
                    || (hinweis->textFormat() == Qt::AutoText && Qt::mightBeRichText(hinweis->text()));
                if (reich) {
                    QTextDocument dokument;
                    // Turns the text into what the user reads. An escaped "&lt;b&gt;" comes back
                    // as "<b>", whereas real tags disappear.
                    dokument.setHtml(hinweis->text());
                    gezeigt = dokument.toPlainText();
                } else {
                    gezeigt = hinweis->text();
                }
            }
            dialog->reject();
        }
    });
    schliesser.start(10);
    m_widget->showRelevanteHersteller(5);
    schliesser.stop();
    // The local connector ends with this method, so the widget gets the fixture's one back before
    // the checks below, which return early on failure.
    m_widget->setConnector(m_connector.get(), QSet<int>());
    // Tells a hint that did not appear from one that showed the wrong text.
    QVERIFY(gefunden);
    QVERIFY2(gezeigt.contains(QStringLiteral("\"%1\"").arg(name)), qPrintable(gezeigt));
}

QTEST_MAIN(TestWidTecDocBaugruppen)
#include "tst_widtecdocbaugruppen.moc"
