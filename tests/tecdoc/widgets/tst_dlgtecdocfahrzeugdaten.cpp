/*
 * Drives the vehicle data dialog against a local catalogue test server and checks its table,
 * hints, failure states, context menu and stored size. Before each test init() resets the
 * catalogue, installs the "getArticles" answer and makes a new connector, which the dialog then
 * uses. The dialog asks the server while it is being constructed, so a test has to set a failing
 * answer before it creates the dialog and can read the rows straight after. The hints come from a
 * second request that names the article together with a vehicle, and the helpers read the table
 * back as plain strings.
 */
#include "tecdoc/widgets/dlgtecdocfahrzeugdaten.h"

#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/fahrzeugtesthilfe.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace FahrzeugTestHilfe;

// The vehicles a fixture article fits, loaded from the catalogue test server
// with the criteria the article carries on each of them.
class TestDlgTecDocFahrzeugDaten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void form();
    void zeilen();
    void ohneHinweiseVersteckt();
    void fahrzeugeNichtLadbar();
    void kriterienNichtLadbar();
    void kontextmenue();
    void kontextmenueUnterDerLetztenZeile();
    void geometrie();

private:
    // The fixture article answers "getArticles"; asked together with a
    // vehicle it carries that vehicle's linkage criteria.
    void artikelAntworten();
    // Right-clicks the row and, when a menu opens, records its actions and
    // chooses the first one.
    QStringList rechtsklick(TzTable *tab, const QPoint &punkt);

    Katalog m_katalog;
    // Declared after the catalogue that makes it, so it is destroyed first.
    std::unique_ptr<TecDocConnector> m_connector;
};

namespace {

constexpr int ArtikelId = 7634219;

QJsonObject kriterium(int id, const QString &beschreibung, const QString &wert)
{
    return QJsonObject{ { "criteriaId", id }, { "criteriaDescription", beschreibung }, { "formattedValue", wert } };
}

// Reads hidden columns too, so the id in column 0 and an empty hint in column 9 can be compared
// like visible text.
QStringList zeile(const TzTable *tab, int row)
{
    QStringList texte;
    for (int c = 0; c < tab->columnCount(); ++c)
        texte << tab->getItem(row, c)->getText();
    return texte;
}

TzTable *tabelle(QDialog &dialog)
{
    return dialog.findChild<TzTable *>(QStringLiteral("Tab"));
}

} // namespace

void TestDlgTecDocFahrzeugDaten::initTestCase()
{
    // When this fails QtTest runs none of the test functions, so the certificate error given here
    // is the message to look at.
    QVERIFY2(m_katalog.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
}

void TestDlgTecDocFahrzeugDaten::init()
{
    m_katalog.zuruecksetzen();
    // Set anew for each test, because kriterienNichtLadbar puts an error in place of this answer.
    artikelAntworten();
    m_connector = m_katalog.connector();
}

void TestDlgTecDocFahrzeugDaten::artikelAntworten()
{
    m_katalog.server.setBeantworter(QStringLiteral("getArticles"), [](const QJsonObject &p) {
        QJsonObject artikel = TestTecDocServer::fixture(QStringLiteral("artikel-bremsscheibe.json"));
        QJsonArray verknuepft;
        // A request without a vehicle has no such key; toInt() of the missing value is 0, which
        // takes the default branch just as 6001 and 19034 do.
        switch (p.value(QStringLiteral("linkageTargetId")).toInt()) {
        case 5001:
            // The values are lower case here, while the dialog is expected to show "Vorderachse"
            // and "Ate": zeilen() checks the raised first letter through them.
            verknuepft = { kriterium(900, "Einbauseite", "vorderachse"), kriterium(901, "Bremssystem", "ate") };
            break;
        case 5003:
            verknuepft = { kriterium(902, "Dicke", "22") };
            break;
        default:
            break;
        }
        // Without criteria no linkage is inserted, not even an empty one. ohneHinweiseVersteckt
        // depends on this for its two vehicles.
        if (!verknuepft.isEmpty())
            artikel.insert("linkages", QJsonArray{ QJsonObject{ { "linkageCriteria", verknuepft } } });
        return TestTecDocServer::json(QJsonObject{
            { "status", 200 }, { "totalMatchingArticles", 1 }, { "articles", QJsonArray{ artikel } } });
    });
}

QStringList TestDlgTecDocFahrzeugDaten::rechtsklick(TzTable *tab, const QPoint &punkt)
{
    QStringList aktionen;
    QTimer antwort;
    antwort.setSingleShot(true);
    connect(&antwort, &QTimer::timeout, tab, [&aktionen]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The icon is noted as a suffix of the text, so one comparison of strings covers both.
        for (QAction *aktion : menu->actions())
            aktionen << aktion->text() + (aktion->icon().isNull() ? QString() : QStringLiteral(" [Icon]"));
        // Return triggers the active action, so the first one must be made active before the key
        // is sent. Choosing it also closes the menu and lets its loop end.
        menu->setActiveAction(menu->actions().first());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Started before the event is sent, because sendEvent() returns only after the handler has
    // finished, and with it the menu. Started later, the timer would find no menu and nothing
    // would close it.
    antwort.start(0);
    // The point is in viewport coordinates, as visualRect() gives them; the event needs the screen
    // position beside it.
    QContextMenuEvent ereignis(QContextMenuEvent::Mouse, punkt, tab->viewport()->mapToGlobal(punkt));
    QApplication::sendEvent(tab->viewport(), &ereignis);
    // A menu runs its own loop, in which the answer came; without a menu
    // there is nothing to answer.
    antwort.stop();
    return aktionen;
}

void TestDlgTecDocFahrzeugDaten::form()
{
    DlgTecDocFahrzeugDaten dialog(ArtikelId, {}, m_connector.get());
    QCOMPARE(dialog.size(), QSize(1021, 393));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Fahrzeugdaten"));
    QVERIFY(!dialog.windowIcon().isNull());
    auto *schliessen = dialog.findChild<QPushButton *>(QStringLiteral("But_schliessen"));
    QCOMPARE(schliessen->text(), QStringLiteral("&Schließen"));
    QVERIFY(!schliessen->icon().isNull());
    TzTable *tab = tabelle(dialog);
    const QStringList namen{ "ID",       "Modell",  "Typ",         "Kraftstoff", "Leistung",
                             "Leistung", "Baujahr", "KBA-Nummern", "Motorcodes", "Hinweise" };
    QCOMPARE(tab->columnCount(), namen.size());
    for (int c = 0; c < namen.size(); ++c) {
        QCOMPARE(tab->getModel()->getColumnName(c), namen.at(c));
        // The two columns named "Leistung" are 4 for PS and 5 for kW. They hold integers although
        // the cells read as text: the cell "101 PS" gives 101 through getInteger().
        QCOMPARE(tab->getColumnType(c), c == 4 || c == 5 ? int(TzItem::TypInteger) : int(TzItem::TypString));
    }
    QVERIFY(tab->verticalHeader()->isHidden());
    QVERIFY(tab->isSortingEnabled());
    QCOMPARE(tab->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(tab->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(tab->rowCount(), 0);
    // Nothing to load, nothing asked.
    QCOMPARE(m_katalog.server.anzahlAufrufe(), 0);
}

void TestDlgTecDocFahrzeugDaten::zeilen()
{
    // The ids are handed over in an order that differs from the one by "Modell": the rows become
    // 6001, 5001, 5003, 19034.
    DlgTecDocFahrzeugDaten dialog(ArtikelId, { pkw(19034), pkw(5003), pkw(6001), pkw(5001) }, m_connector.get());
    TzTable *tab = tabelle(dialog);
    // Sorted by "Modell", whatever order they were loaded in.
    QCOMPARE(tab->rowCount(), 4);
    QCOMPARE(zeile(tab, 0), (QStringList{ "P:6001", "AUDI A4 B5 1.8", "8D2", "Benzin", "125 PS", "92 kW",
                                          "11/1994 bis 09/2000", "0588403", "ADR", "" }));
    // Several key numbers share one cell, joined by a comma. The criteria are joined the same way,
    // each as description, colon and value.
    QCOMPARE(zeile(tab, 1), (QStringList{ "P:5001", "VW GOLF IV 1.6", "1J1", "Benzin", "101 PS", "74 kW",
                                          "08/1997 bis 06/2003", "0603385, 0603386", "AKL",
                                          "Einbauseite: Vorderachse, Bremssystem: Ate" }));
    // Row 2 is vehicle 5003, the one that gets the single criterion "Dicke".
    QCOMPARE(zeile(tab, 2).at(9), QStringLiteral("Dicke: 22"));
    QCOMPARE(zeile(tab, 3).at(1), QStringLiteral("VW PASSAT B5 1.9 TDI"));
    QCOMPARE(tab->getInteger(1, 4), 101);
    QCOMPARE(tab->getInteger(1, 5), 74);
    // The title names the first vehicle the catalogue returned.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Fahrzeugdaten für VW GOLF IV"));
    QVERIFY(!dialog.isFehlgeschlagen());
    // The id is the one hidden column. The hints stay visible because two of the four vehicles
    // have some, though rows 0 and 3 have none.
    for (int c = 0; c < tab->columnCount(); ++c)
        QCOMPARE(tab->isColumnHidden(c), c == 0);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    WidgetEingabe::bild(&dialog, QStringLiteral("dlgtecdocfahrzeugdaten"));
}

void TestDlgTecDocFahrzeugDaten::ohneHinweiseVersteckt()
{
    // Neither vehicle has criteria in artikelAntworten(), so the hint column would be blank in
    // each row and is hidden.
    DlgTecDocFahrzeugDaten dialog(ArtikelId, { pkw(6001), pkw(19034) }, m_connector.get());
    TzTable *tab = tabelle(dialog);
    QCOMPARE(tab->rowCount(), 2);
    QVERIFY(tab->isColumnHidden(9));
    QVERIFY(!tab->isColumnHidden(1));
}

void TestDlgTecDocFahrzeugDaten::fahrzeugeNichtLadbar()
{
    // Replaces the vehicle answer before the dialog exists, since the request goes out from its
    // constructor.
    m_katalog.server.setAntwort(QStringLiteral("getLinkageTargets"), TestTecDocServer::fehler(500));
    DlgTecDocFahrzeugDaten dialog(ArtikelId, { pkw(5001) }, m_connector.get());
    QCOMPARE(tabelle(dialog)->rowCount(), 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Fahrzeugdaten"));
    QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getArticles")), 0);
    // Empty for want of an answer, which the caller says.
    QVERIFY(dialog.isFehlgeschlagen());
    // A server error counts as failed but not as stopped; the two states are asked for separately.
    QVERIFY(!dialog.isAbgebrochen());
}

// The hints of the vehicles fail to come: an empty hint would read as a
// vehicle the article fits without restriction, so no vehicle is listed,
// no further hint is asked for, and the caller says that the search failed.
void TestDlgTecDocFahrzeugDaten::kriterienNichtLadbar()
{
    m_katalog.server.setAntwort(QStringLiteral("getArticles"), TestTecDocServer::fehler(500));
    // Two vehicles are needed here: with one, a single "getArticles" call would not show that the
    // loading ends at the first error.
    DlgTecDocFahrzeugDaten dialog(ArtikelId, { pkw(5001), pkw(5003) }, m_connector.get());
    TzTable *tab = tabelle(dialog);
    QCOMPARE(tab->rowCount(), 0);
    QVERIFY(dialog.isFehlgeschlagen());
    QVERIFY(!dialog.isAbgebrochen());
    QCOMPARE(m_katalog.server.anzahlAufrufe(QStringLiteral("getArticles")), 1);
}

void TestDlgTecDocFahrzeugDaten::kontextmenue()
{
    DlgTecDocFahrzeugDaten dialog(ArtikelId, { pkw(5001), pkw(6001), pkw(19034) }, m_connector.get());
    QSignalSpy spy(&dialog, &DlgTecDocFahrzeugDaten::wantFahrzeug);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    TzTable *tab = tabelle(dialog);
    // The user sorts by "Modell" the other way round: PASSAT, GOLF, AUDI.
    QHeaderView *header = tab->horizontalHeader();
    // The rows already stand in ascending order by "Modell", so one click on that header turns
    // them round.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(tab->getString(0, 1), QStringLiteral("VW PASSAT B5 1.9 TDI"));

    // Row 1 of the sorted table is the GOLF, 5001, which stands first in the list handed over;
    // 6001 stands second there. A choice taken by position in that list would therefore send the
    // wrong id.
    const QPoint golf = tab->visualRect(tab->getModel()->index(1, 1)).center();
    // Choosing the action emits the signal and accepts the dialog, so the checks below look at a
    // dialog that is already closed.
    QCOMPARE(rechtsklick(tab, golf), QStringList{ "Fahrzeug im Katalog auswählen [Icon]" });
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().value<ID>(), pkw(5001));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.isHidden());
}

void TestDlgTecDocFahrzeugDaten::kontextmenueUnterDerLetztenZeile()
{
    DlgTecDocFahrzeugDaten dialog(ArtikelId, { pkw(5001) }, m_connector.get());
    QSignalSpy spy(&dialog, &DlgTecDocFahrzeugDaten::wantFahrzeug);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TzTable *tab = tabelle(dialog);
    const QRect letzte = tab->visualRect(tab->getModel()->index(0, 1));
    // The point keeps the column of the only row and lies 30 pixels below its lower edge, so it
    // hits the viewport but no row. The empty list means that no menu opened.
    QCOMPARE(rechtsklick(tab, QPoint(letzte.center().x(), letzte.bottom() + 30)), QStringList());
    QCOMPARE(spy.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestDlgTecDocFahrzeugDaten::geometrie()
{
    m_katalog.store->remove(QStringLiteral("Anpassen"));
    {
        // The inner block destroys the dialog before the store is read. It is never shown or
        // closed, so its size has to be stored by the end of its destruction.
        DlgTecDocFahrzeugDaten dialog(ArtikelId, {}, m_connector.get());
        dialog.resize(700, 300);
    }
    QCOMPARE(m_katalog.store->getWindowSize(QStringLiteral("DlgTecDocFahrzeugDaten")), QSize(700, 300));
    // A second dialog takes the stored 700 by 300 instead of the 1021 by 393 that form() finds.
    DlgTecDocFahrzeugDaten wieder(ArtikelId, {}, m_connector.get());
    QCOMPARE(wieder.size(), QSize(700, 300));
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestDlgTecDocFahrzeugDaten)
#include "tst_dlgtecdocfahrzeugdaten.moc"
