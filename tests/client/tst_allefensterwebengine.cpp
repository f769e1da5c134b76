/*
 * Opens the ordering client's windows and dialogs against a demo order server and a demo TecDoc
 * catalogue, then measures clipped texts, window size, focus and keyboard access and saves
 * screenshots. The test functions share one logged-in main window, which also serves as parent for
 * the dialogs; initTestCase starts both servers before it builds that window. Findings about
 * layout are gathered in a shared list, so that one run reports several cut texts; a test that
 * uses the list empties it first and fails at its end if anything is in it. The declaration order
 * of the test functions matters: the first one fills the basket that a later dialog reads. The
 * multiplexer tests come last because they destroy the shared window and log in as another
 * customer.
 */
#include "client/basket/dlgkordoartikelauswahl.h"
#include "client/basket/dlgkordomanuellerartikel.h"
#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "client/basket/dlgkordostaffelinfo.h"
#include "client/catalogues/dlgkordowarenkorb.h"
#include "client/dlgkordoabout.h"
#include "client/dlgkordoimportbericht.h"
#include "client/kordoimportbericht.h"
#include "client/documents/dlgkordoauftragskundenwechsel.h"
#include "client/documents/dlgkordobemerkung.h"
#include "client/documents/dlgkordobestellen.h"
#include "client/documents/dlgkordogutschrift.h"
#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "client/documents/dlgkordotourauswahl.h"
#include "client/pelmorakordo.h"
#include "client/settings/dlgkordoeinstellungen.h"
#include "client/settings/dlgkordomultiplexereinstellungen.h"
#include "client/settings/dlgkordoverhalten.h"
#include "client/widkordoartikelanfrage.h"
#include "demo/demobestellserver.h"
#include "demo/demotransport.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "tecdoc/tecdocconnector.h"
#include "client/kordotecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdoceinspeiser.h"
#include "tecdoc/widgets/dlgtecdoceinstellungen.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugauswahl.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugsuchenauswahl.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tecdoc/widgets/widtecdocbaugruppen.h"
#include "widgets/views/dlgspalteneinstellungen.h"
#include "widgets/views/tztable.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/client/documents/bestellentesthilfe.h"
#include "tests/client/documents/reitertesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtecdockatalog.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzimage.h"
#include "utils/tzmeldung.h"
#include "client/basket/dlgkordolagerinfo.h"
#include "tecdoc/widgets/dlgtecdocartikelliste.h"
#include "tecdoc/widgets/dlgtecdocbaugruppeneinspeiser.h"
#include "tecdoc/widgets/dlgtecdocfahrzeugdaten.h"
#include "tests/widgets/import/dlgfiltertesthilfe.h"
#include "widgets/dlgbilderansicht.h"
#include "widgets/dlglagerinfo.h"
#include "widgets/widmultiplexerlagerinfo.h"
#include "widgets/tzblockdialog.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/tzwidgetdialog.h"
#include "widgets/views/widspaltenlabels.h"
#include "widgets/dlglagerreihenfolge.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/import/widcsvimport.h"
#include "widgets/import/dlgnummernamenauswahl.h"
#include "widgets/tzinputdialog.h"
#include "widgets/tzcombobox.h"
#include "widgets/views/dlgtztablesuche.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QGroupBox>
#include <QDateEdit>
#include <QTableView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QStyle>
#include <QtMath>
#include <QDir>
#include <QPainter>
#include <QtTest>

#include <functional>
#include <memory>

// Every window and dialog of the ordering client at the size it opens with
// on a laptop's screen (1366×768), with the demo's German data: the main
// window with each of its tabs, the catalogue window, the dialogs of the
// basket, the documents, the settings and the shared widgets, and a message
// box. Texts must be readable whole, windows must fit the screen and must not
// grow by themselves; a screenshot of each goes to the build folder
// (tests/fenster).
namespace {

using Bauer = std::function<QWidget *(QWidget *fenster)>;

// Two baskets' worth of realistic articles.
KordoWarenkorb korb()
{
    using WarenkorbTest::artikel;
    // A new basket is built on every call, so a dialog that changes its basket cannot influence
    // the next data row.
    KordoWarenkorb warenkorb;
    // Position 0, which the quantity tier dialog uses and the stock dialog falls back to. The
    // gross price is the net price plus the 19 percent in mwst: 48,90 × 1,19 = 58,191, rounded to
    // 58,19. A changed net price needs its gross price changed with it.
    warenkorb.addPosition(WarenkorbTest::position(
        artikel(QStringLiteral(R"(id="11" artikelnummer="0 986 494 027" hersteller="Bosch" )"
                               R"(beschreibung="Bremsbelagsatz, Scheibenbremse Vorderachse" mwst="19" paketfaehig="T")"),
                QStringLiteral(R"(<staffel menge="1" nettopreis="48,90" bruttopreis="58,19"/>)")),
        2.0));
    // A second line, so that the article choice has more than one hit to offer. Here too the gross
    // price follows from the net one: 12,40 × 1,19 = 14,756, rounded to 14,76.
    warenkorb.addPosition(WarenkorbTest::position(
        artikel(QStringLiteral(R"(id="12" artikelnummer="C30005" hersteller="Mann-Filter" )"
                               R"(beschreibung="Luftfilter" mwst="19" paketfaehig="T")"),
                QStringLiteral(R"(<staffel menge="1" nettopreis="12,40" bruttopreis="14,76"/>)")),
        1.0));
    return warenkorb;
}

// Two delivered lines with different articles, quantities and document numbers, so that the
// dialogs built from them have to show lines of more than one invoice. Callers that need a single
// line take first() or mid(0, 1), both of which rely on the list not being empty.
QList<PelmoraPosition> gelieferteZeilen()
{
    return ReiterTest::zeilen(
        {ReiterTest::zeileXml(1, QStringLiteral("0 986 494 027"), QStringLiteral("2"),
                              QStringLiteral(R"(belegnummer="RE-2026-004711")")),
         ReiterTest::zeileXml(2, QStringLiteral("BP-100-S"), QStringLiteral("4"),
                              QStringLiteral(R"(belegnummer="RE-2026-004712")"))});
}

} // namespace

// Lets Qt Test keep a Bauer in a data column and QFETCH read it back. It has to stand outside the
// anonymous namespace, because the macro specialises a template of Qt in the global one.
Q_DECLARE_METATYPE(Bauer)

class TestClientAlleFenster : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase before and cleanupTestCase after the test functions and runs the
    // others in the order they are declared here. Slots ending in _data only supply the rows of
    // the function of the same name.
    void initTestCase();
    void cleanupTestCase();
    // Runs first on purpose: the article it looks up stays in the basket of the shared window, and
    // the lagerinfo row of dialoge shows that article with the demo's stock.
    void hauptfenster();
    void katalog();
    void reklamation();
    void dialoge_data();
    void dialoge();
    void csvSpaltenliste();
    void kalender();
    void meldung();
    void tastatur_data();
    void tastatur();
    void auswahl_data();
    void auswahl();
    // This test and the next stay at the end. Both go through oeffneMultiplexer, which destroys
    // m_fenster, so a test declared after them would find a null window.
    void multiplexer();
    void multiplexerNichtLieferbar();

private:
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    // Appends what it finds to m_funde and does not fail because of it; the calling test has to
    // check the list at its end.
    void pruefe(QWidget *fenster, const QString &name);
    std::unique_ptr<PelmoraKordo> oeffneMultiplexer(QString *fehler);
    void pruefeBelege(QWidget *fenster, QWidget *tab, QTreeView *baum, const QString &name);
    void pruefeDruckMenue(QWidget *tab, const QString &name);

    // Holds the demo's database file. Members are destroyed in reverse order, so the folder,
    // declared before m_demo and m_server, is removed only after both are gone.
    QTemporaryDir m_ordner;
    std::unique_ptr<DemoBestellServer> m_demo;
    TestPelmoraServer m_server;
    TestTecDocServer m_katalog;
    // The main window shared by the tests, shown and logged in by initTestCase. It is null once
    // oeffneMultiplexer has switched the customer.
    std::unique_ptr<PelmoraKordo> m_fenster;
    // The catalogue connection for the dialogs that are built directly and not through the main
    // window. They get a plain pointer to it, so it has to outlive them; dialoge deletes its
    // dialog at the end of each row.
    std::unique_ptr<KordoTecDocConnector> m_connector;
    // Handed to the message box hook in initTestCase. The hook stays set until cleanupTestCase,
    // apart from the moment in which meldung needs a real box.
    QList<TzMeldung::Box> m_boxen;
    // Findings of the running test, each with the name of the window in front. Tests that use it
    // clear it at their start, since an earlier test may have stopped with entries left in it.
    QStringList m_funde;
};

void TestClientAlleFenster::initTestCase()
{
    // An empty text means that the screen suits the test; any other text is the reason and becomes
    // the failure message. A failure in initTestCase keeps Qt Test from running the test functions
    // at all, so no sizes are measured on a wrong screen.
    const QString schirm = FensterPruefung::keinLaptopBildschirm();
    QVERIFY2(schirm.isEmpty(), qPrintable(schirm));
    ReiterTest::initProgramm();
    FensterPruefung::richteAnzeigeEin({QStringLiteral("qt"), QStringLiteral("qtbase"), QStringLiteral("qtwebengine")});
    QVERIFY(m_ordner.isValid());
    m_vorgaben.anmeldungVerzoegerung = -1;
    // This and the next replacement return at once: beenden ignores its exit code, so the test
    // process goes on, and profilDialog answers false without opening a window that would wait for
    // input.
    m_vorgaben.beenden = [](int) {};
    m_vorgaben.profilDialog = [](QWidget *) { return false; };
    BestellTest::setBoxHook(m_boxen);
    BestellTest::vergissEingaben();

    QString fehler;
    // The server has to run before anything below asks for the current profile or logs in. On
    // failure fehler carries the reason into the test log.
    QVERIFY2(starteDemoServer(m_server, m_demo, m_ordner.filePath(QStringLiteral("demo.db")), &fehler),
             qPrintable(fehler));
    // Started before m_connector is built and before the main window exists, both of which are
    // given the addresses and access data through the settings.
    QVERIFY2(TestTecDocKatalog::starteDemo(m_katalog, PelmoraClientSettings::getTzSettings(), &fehler),
             qPrintable(fehler));
    KordoSettings *settings = KordoSettings::instance();

    // A remark with a picture on a pending order, as the documents tab shows
    // it with its date.
    {
        PelmoraClientRequest anfrage(settings->getAktuellesProfil(), ClientKordo);
        // value(0) gives a default-constructed wrapper when the demo has no waiting order, instead
        // of reading past the end of the list; the isNull check that follows turns this case into
        // a clear failure.
        const PelmoraBelegWrapper auftrag = anfrage.getWartezustandBelege(1, Datum()).getBelege().value(0);
        QVERIFY(!auftrag.isNull());
        // Stored on the server before the main window is built, so that the remark and its picture
        // are already part of what the window loads after its login.
        QVERIFY2(!anfrage
                      .setBelegBemerkung(auftrag,
                                         QStringLiteral("Bitte bis 10 Uhr liefern, der Hof ist ab Mittag gesperrt."),
                                         {TzImage(TestTecDocKatalog::bild(7001, 0, 0, 1, 200))})
                      .isNull(),
                 qPrintable(anfrage.getServerMeldung()));
    }
    // m_vorgaben must be complete at this point, because the window takes its session's
    // replacements through the constructor.
    m_fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    m_fenster->slotAnmelden();
    // setFocus and typed keys reach a field only in the active window, and the tests that follow
    // type into this one.
    QApplication::setActiveWindow(m_fenster.get());
    // The other demo customers as profiles of the same server, as the demo
    // writes them: a document can move to one of them ("Kunde wechseln...").
    const QList<DemoBestellServer::Kunde> kunden = DemoBestellServer::getKunden();
    // Counts from 1 because the customer at index 0 is not one of the others. With a list of one
    // customer the loop adds nothing.
    for (int i = 1; i < kunden.size(); ++i)
        settings->setProfil(QStringLiteral("Demo %1").arg(kunden.at(i).name), kunden.at(i).nummer, kunden.at(i).passwort,
                            m_server.serverText(), false, nullptr);
    // Built after the login, since the access data come from the current configuration. They are
    // read once; the later change to the multiplexer customer does not renew this connector.
    m_connector = std::make_unique<KordoTecDocConnector>(settings->getConfig().getTecDocZugangsdaten(),
                                                         PelmoraClientSettings::getTzSettings());
}

// Takes the window down while the servers, which are members, are still alive. After the
// multiplexer tests m_fenster is already null, and resetting it again does no harm.
void TestClientAlleFenster::cleanupTestCase()
{
    m_fenster.reset();
    m_connector.reset();
    // An empty hook ends the redirection of message boxes, so that nothing refers to the test's
    // hook once the test object is gone.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
}

// Waits until the window is on the screen, measures it, saves its picture under the given name and
// then adds the findings with that name in front, for example "kalender: ...". A QVERIFY that
// fails in here leaves only this helper: the test counts as failed, but its caller runs on unless
// it asks QTest::currentTestFailed().
void TestClientAlleFenster::pruefe(QWidget *fenster, const QString &name)
{
    QVERIFY(QTest::qWaitForWindowExposed(fenster));
    const QStringList funde = FensterPruefung::pruefe(fenster);
    QVERIFY(!FensterPruefung::speichereBild(fenster, name).isEmpty());
    for (const QString &fund : funde) {
        m_funde << name + QStringLiteral(": ") + fund;
        // The failure message is cut after a screenful; the log keeps them all.
        qInfo("%s", qPrintable(m_funde.last()));
    }
}

// The main window with an article looked up, each tab of it in turn; the
// window keeps its size while the basket fills.
void TestClientAlleFenster::hauptfenster()
{
    // Drops findings that an earlier test left behind when it stopped early; they would otherwise
    // be reported as faults of the main window.
    m_funde.clear();
    PelmoraKordo *fenster = m_fenster.get();
    // value(0) gives a null pointer if the window has no basket tab, which the next check reports
    // instead of crashing.
    WidKordoArtikelAnfrage *reiter = fenster->getWarenkorbReiter().value(0);
    QVERIFY(reiter);
    auto *feld = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    QVERIFY(feld);
    // waechst runs the action and returns findings about the window's size. The action itself
    // calls pruefe, which writes to m_funde directly; the result of waechst is appended after
    // that, once the action has returned.
    m_funde << FensterPruefung::waechst(fenster, [this, feld, reiter]() {
        feld->setFocus();
        WidgetEingabe::tippe(feld, QStringLiteral("C30005"));
        QTest::keyClick(feld, Qt::Key_Return);
        // The basket is filled only after the server has answered, so its count is polled and not
        // read once.
        QTRY_VERIFY(reiter->getWarenkorb().getAnzahl() > 0);
        // The brake disc with the demo's longest prices and texts; its
        // quantity tiers are taken as offered.
        bool staffel = false;
        // Armed before the number is typed. The dialog comes up as a consequence of the Return
        // below, and by then the handler must already be waiting for it.
        WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(
            reiter,
            [](DlgKordoStaffelInfo *dlg) {
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &staffel);
        // Its add-on articles are offered, and left.
        bool zusatz = false;
        // A second handler waits for another dialog class at the same time; the class tells the
        // two apart, so the order in which the dialogs appear does not matter here.
        WidgetEingabe::imNaechstenDialog<DlgKordoArtikelAuswahl>(
            reiter,
            [this](DlgKordoArtikelAuswahl *dlg) {
                pruefe(dlg, QStringLiteral("zusatzartikel"));
                // All offered rows are selected and the dialog is confirmed with OK, whereas
                // multiplexer() closes the same dialog by rejecting it.
                dlg->findChild<QTableView *>(QStringLiteral("Tab"))->selectAll();
                QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
            },
            &zusatz);
        WidgetEingabe::tippe(feld, QStringLiteral("0986479R58"));
        QTest::keyClick(feld, Qt::Key_Return);
        // The first article already gave one line, so a count above 1 shows that the brake disc
        // has arrived too. Waiting for it also keeps the local flags alive until the handlers have
        // written to them.
        QTRY_VERIFY(reiter->getWarenkorb().getAnzahl() > 1);
        QVERIFY(zusatz);
    });
    // A second basket, as a workshop's order is collected beside the own.
    m_funde << FensterPruefung::waechst(
        fenster, [fenster]() { QVERIFY(fenster->addWarenkorbReiter(QStringLiteral("Werkstatt Müller"))); });
    // Basket tabs and document tabs are pages of the same tab widget. The loop below tells them
    // apart by whether a page contains a TreeView.
    auto *unten = fenster->findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QVERIFY(unten);
    for (int i = 0; i < unten->count(); ++i) {
        // The tab's position is part of the name of its screenshot and findings: the first tab is
        // "hauptfenster-0". A tab inserted before others therefore shifts their names.
        const QString name = QStringLiteral("hauptfenster-%1").arg(i);
        // Switching tabs is measured by itself, so that a page whose minimum size pushes the
        // window larger is reported even when its texts fit.
        m_funde << FensterPruefung::waechst(fenster, [unten, i]() { unten->setCurrentIndex(i); });
        // In a documents tab the first document of the first group is shown.
        if (auto *baum = unten->widget(i)->findChild<QTreeView *>(QStringLiteral("TreeView"))) {
            // A documents tab fetches its list after it is shown. Without the wait the model could
            // still be missing or empty, and index(0, 0) would be invalid.
            QTRY_VERIFY(baum->model() && baum->model()->rowCount() > 0);
            const QModelIndex gruppe = baum->model()->index(0, 0);
            // The tree has two levels, groups with documents below them. For a first group without
            // documents the group's own row is chosen, so that beleg stays a valid index in this
            // case as well.
            const QModelIndex beleg = baum->model()->rowCount(gruppe) > 0 ? baum->model()->index(0, 0, gruppe) : gruppe;
            QWidget *tab = unten->widget(i);
            m_funde << FensterPruefung::waechst(fenster, [baum, beleg, tab]() {
                baum->setCurrentIndex(beleg);
                // Until the document's lines have come from the server.
                const auto zeilen = [baum, tab]() {
                    // A visible view with at least one row counts as the document's lines having
                    // arrived. The tree itself is left out, because it already has rows and would
                    // make the wait end at once.
                    for (QAbstractItemView *ansicht : tab->findChildren<QAbstractItemView *>()) {
                        if (ansicht != baum && ansicht->isVisible() && ansicht->model()
                            && ansicht->model()->rowCount() > 0)
                            return true;
                    }
                    return false;
                };
                QTRY_VERIFY(zeilen());
            });
        }
        // Comes after a document is selected, so that a documents tab is measured with its detail
        // panel filled.
        pruefe(fenster, name);
        // The whole tab is judged first, then document after document. The print menu comes last,
        // as its check moves the window about on the screen.
        if (auto *baum = unten->widget(i)->findChild<QTreeView *>(QStringLiteral("TreeView"))) {
            pruefeBelege(fenster, unten->widget(i), baum, name);
            pruefeDruckMenue(unten->widget(i), name);
        }
    }
    // Returns to the first tab, so that later tests meet the window as a user finds it after the
    // start.
    unten->setCurrentIndex(0);
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// Every document of a documents tab in its detail panel, as the user goes
// through the list: captions, numbers, amounts and remarks whole.
void TestClientAlleFenster::pruefeBelege(QWidget *fenster, QWidget *tab, QTreeView *baum, const QString &name)
{
    // Walks the two-level model directly instead of sending keys, so that documents in collapsed
    // groups are visited too. It expects a model to be set, which hauptfenster has waited for.
    QAbstractItemModel *modell = baum->model();
    // Counts on across the groups, so no picture overwrites another: a group of three and a group
    // of two documents give beleg-1 to beleg-5.
    int nummer = 0;
    for (int g = 0; g < modell->rowCount(); ++g) {
        const QModelIndex gruppe = modell->index(g, 0);
        for (int b = 0; b < modell->rowCount(gruppe); ++b) {
            // Making a row current is what loads its document into the detail panel; the wait
            // below is for the lines that come with it.
            baum->setCurrentIndex(modell->index(b, 0, gruppe));
            const auto zeilen = [baum, tab]() {
                for (QAbstractItemView *ansicht : tab->findChildren<QAbstractItemView *>()) {
                    if (ansicht != baum && ansicht->isVisible() && ansicht->model() && ansicht->model()->rowCount() > 0)
                        return true;
                }
                return false;
            };
            QTRY_VERIFY(zeilen());
            // With name "hauptfenster-2" the first document is called "hauptfenster-2-beleg-1",
            // both in the findings and as a picture.
            const QString bild = QStringLiteral("%1-beleg-%2").arg(name).arg(++nummer);
            // New texts only post layout requests. They are delivered here, and what follows from
            // them is processed next, so that the widths measured below belong to this document
            // and not to the one before.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            // Looks only for cut texts and cut table cells. The window as a whole has been through
            // pruefe before, and repeating that for each document would report the same finding
            // again and again.
            const QStringList funde = FensterPruefung::abgeschnitteneTexte(fenster)
                                      + FensterPruefung::abgeschnitteneZellen(fenster);
            QVERIFY(!FensterPruefung::speichereBild(fenster, bild).isEmpty());
            for (const QString &fund : funde) {
                m_funde << bild + QStringLiteral(": ") + fund;
                qInfo("%s", qPrintable(m_funde.last()));
            }
        }
    }
}

// The print menu of a documents tab drops down within the screen.
void TestClientAlleFenster::pruefeDruckMenue(QWidget *tab, const QString &name)
{
    // Not every documents tab offers printing, and the button may be disabled for the chosen
    // document. Such a tab is passed over without a finding.
    auto *drucken = tab->findChild<QToolButton *>(QStringLiteral("But_drucken"));
    if (!drucken || !drucken->isVisible() || !drucken->isEnabled() || !drucken->menu())
        return;
    // The window at the right edge of the screen, where a maximised one
    // has its button too.
    QWidget *fenster = tab->window();
    // Kept to put the window back afterwards, because later checks of the same window depend on
    // its place and size.
    const QRect vorher = fenster->geometry();
    const QRect schirm = drucken->screen()->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. With a screen from 0 to 1365 and a
    // frame 1000 px wide, the window moves to x = 1365 - 1000 + 1 = 366 and its frame ends exactly
    // at 1365.
    fenster->move(schirm.right() - fenster->frameGeometry().width() + 1, fenster->y());
    // The window system may carry out the move later than the call returns, so the position is
    // polled. A menu opened earlier would be placed for the old position.
    QTRY_COMPARE(fenster->frameGeometry().right(), schirm.right());
    QRect lage;
    // Queued before the click, because the click does not return while the menu is open: the menu
    // runs its own event loop, in which this timer fires. For the same reason lage may be captured
    // by reference.
    QTimer::singleShot(0, drucken, [drucken, &lage]() {
        QTRY_VERIFY(drucken->menu()->isVisible());
        lage = drucken->menu()->geometry();
        QVERIFY(!FensterPruefung::speichereBild(drucken->menu(), QStringLiteral("druckmenue")).isEmpty());
        // Ends the menu's event loop and so lets the mouseClick below return. Without it the test
        // would hang with the menu open.
        drucken->menu()->close();
    });
    QTest::mouseClick(drucken, Qt::LeftButton);
    // geometry() and setGeometry() both leave out the frame, so the window returns to the same
    // place. With frameGeometry() it would drift by the height of its title bar.
    fenster->setGeometry(vorher);
    const QRect frei = drucken->screen()->availableGeometry();
    // If the timer never recorded a place, lage is still a null rectangle. contains() answers
    // false for that, so a menu that did not open is reported as well.
    if (!frei.contains(lage))
        m_funde << QStringLiteral("%1: the menu of \"Drucken\" lies at %2,%3 %4×%5, beyond the screen's %6×%7")
                       .arg(name)
                       .arg(lage.x())
                       .arg(lage.y())
                       .arg(lage.width())
                       .arg(lage.height())
                       .arg(frei.width())
                       .arg(frei.height());
}

// The catalogue window as the main window opens it.
void TestClientAlleFenster::katalog()
{
    // Starts with an empty list, so that the verdict at the end covers the catalogue window alone.
    m_funde.clear();
    // Obtained through the main window's own function, so the catalogue is set up as in the
    // program. This test only closes the window and never deletes it.
    DlgTecDocKatalog *katalog = PelmoraKordo::getTecDocKatalog(m_fenster.get(), 0, nullptr);
    QVERIFY(katalog);
    katalog->show();
    pruefe(katalog, QStringLiteral("katalog"));
    // A vehicle of the demo's catalogue, then its brake parts by number.
    m_funde << FensterPruefung::waechst(katalog, [katalog]() {
        // Vehicle 9001 is one of the demo catalogue's; the same one serves the assembly group and
        // vehicle data dialogs in dialoge_data. An invalid result means that the catalogue does
        // not know it.
        QVERIFY(katalog->slotWantFahrzeug(TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 9001)).isValid());
    });
    pruefe(katalog, QStringLiteral("katalog-fahrzeug"));
    m_funde << FensterPruefung::waechst(katalog, [katalog]() {
        // A maker's number typed as the user types it, not exactly.
        auto *exakt = katalog->findChild<QCheckBox *>(QStringLiteral("Check_exaktsuche"));
        QVERIFY(exakt);
        // "0 986" is only the beginning of a number, so the exact search has to be off. The box is
        // clicked only when it is checked, since a click on an unchecked one would switch the
        // exact search on.
        if (exakt->isChecked())
            WidgetEingabe::klicke(exakt);
        auto *nummer = katalog->findChild<QComboBox *>(QStringLiteral("Combo_artikelnummer"));
        QVERIFY(nummer && nummer->lineEdit());
        // The line break at the end of the text acts as the Enter key and starts the search. The
        // typing goes to the line edit inside the combo box, which is the part that takes keys.
        WidgetEingabe::tippe(nummer->lineEdit(), QStringLiteral("0 986\n"));
        const auto karten = [katalog]() {
            int sichtbar = 0;
            for (const QWidget *w : katalog->findChildren<QWidget *>()) {
                // Compares the exact class name, so an object of a derived class would not count
                // as a card. Hidden cards are left out too, since only cards on show are of
                // interest.
                if (qstrcmp(w->metaObject()->className(), "WidTecDocArtikelInfo") == 0 && w->isVisible())
                    ++sichtbar;
            }
            return sichtbar;
        };
        // Has to come before the wait for the stock labels: with no card on show that check finds
        // no visible empty label and would be satisfied at once.
        QTRY_VERIFY(karten() > 0);
        // The dealer's stock and prices come after the cards; the cards are
        // looked at once every one shows them.
        QTRY_VERIFY([katalog]() {
            // One visible label without text is enough to go on waiting; labels that are hidden
            // are ignored.
            for (const QLabel *bestand : katalog->findChildren<QLabel *>(QStringLiteral("Lblv_bestand"))) {
                if (bestand->isVisible() && bestand->text().isEmpty())
                    return false;
            }
            return true;
        }());
    });
    // The online stock of each card may still be on its way and lay the card
    // out again; what is cut once that has settled is a finding.
    const bool gesetzt = QTest::qWaitFor([katalog]() { return FensterPruefung::pruefe(katalog).isEmpty(); });
    Q_UNUSED(gesetzt) // pruefe() below names whatever stays cut
    pruefe(katalog, QStringLiteral("katalog-artikel"));
    // A clerk compares the hits: at least two cards lie wholly in the list's
    // view at the window's first size.
    const auto ganzeKarten = [this, katalog](const QString &name) {
        // The list scrolls, so what a clerk sees at once is the viewport and not the whole content
        // behind it.
        auto *liste = katalog->findChild<QScrollArea *>(QStringLiteral("Scroll_artikel"));
        QVERIFY(liste);
        QWidget *sicht = liste->viewport();
        int ganz = 0;
        QStringList karten;
        for (QWidget *karte : katalog->findChildren<QWidget *>()) {
            if (qstrcmp(karte->metaObject()->className(), "WidTecDocArtikelInfo") != 0 || !karte->isVisible())
                continue;
            // Turns the card's place into viewport coordinates, in which a card scrolled off the
            // top has a negative y. The viewport must be an ancestor of the card for mapTo to
            // work.
            const QRect lage(karte->mapTo(sicht, QPoint(0, 0)), karte->size());
            karten << QStringLiteral("%1,%2 %3×%4").arg(lage.x()).arg(lage.y()).arg(lage.width()).arg(lage.height());
            // Counts a card only if all of it is inside. In a view 400 px high, cards of 190 px at
            // y = 0 and y = 195 count, since they end at 189 and 384; a third one at 390 is cut
            // off and does not.
            if (sicht->rect().contains(lage))
                ++ganz;
        }
        // The message lists the place and size of each visible card, so that the log alone shows
        // by how much the second one misses the view.
        if (ganz < 2)
            m_funde << QStringLiteral("%1: %2 of the cards (%3) lie wholly in the list's view of %4×%5 px")
                           .arg(name)
                           .arg(ganz)
                           .arg(karten.join(QStringLiteral("; ")))
                           .arg(sicht->width())
                           .arg(sicht->height());
    };
    ganzeKarten(QStringLiteral("katalog-artikel"));
    // The brake discs of the vehicle by their assembly group: the rows of
    // favourite groups come above the cards.
    auto *baugruppen = katalog->findChild<WidTecDocBaugruppen *>(QStringLiteral("Baugruppen"));
    QVERIFY(baugruppen);
    m_funde << FensterPruefung::waechst(katalog, [katalog, baugruppen]() {
        // Assembly group 102 holds the brake discs; the article list dialog in dialoge_data is
        // opened for the same group.
        baugruppen->selectBaugruppe(102);
        QTRY_VERIFY(katalog->findChild<QGroupBox *>(QStringLiteral("Group_hauptfavoriten"))->isVisible());
        QTRY_VERIFY([katalog]() {
            int karten = 0;
            for (const QLabel *bestand : katalog->findChildren<QLabel *>(QStringLiteral("Lblv_bestand"))) {
                // Labels of hidden cards, such as those left from the search before, must not hold
                // up the wait and must not be counted.
                if (!bestand->isVisible())
                    continue;
                if (bestand->text().isEmpty())
                    return false;
                ++karten;
            }
            // Asks for at least two filled cards, as ganzeKarten below needs two to compare. Three
            // visible labels with one still empty give false; once all three have a text, karten
            // is 3 and the wait ends.
            return karten > 1;
        }());
    });
    (void)QTest::qWaitFor([katalog]() { return FensterPruefung::pruefe(katalog).isEmpty(); });
    pruefe(katalog, QStringLiteral("katalog-baugruppe"));
    ganzeKarten(QStringLiteral("katalog-baugruppe"));
    // Closed before the verdict, because a failing QVERIFY2 returns at once and would leave the
    // catalogue open over the windows of the following tests.
    katalog->close();
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// A complaint about a line of one of the demo's invoices, as the user files
// it page by page with a vehicle, then the recorded complaint as the
// complaints tab shows it: every page readable whole, the recorded one in the
// normal text colour although nothing can be changed.
void TestClientAlleFenster::reklamation()
{
    m_funde.clear();
    PelmoraClientRequest anfrage(KordoSettings::instance()->getAktuellesProfil(), ClientKordo);
    const QList<PelmoraPosition> zeilen = anfrage.getPositionsListe(QString()).getPositionen();
    QVERIFY2(!zeilen.isEmpty(), "the demo's invoices hold no line to complain about");
    // One invoice line is enough for the whole test: the same line is complained about and then
    // viewed again as the recorded complaint.
    const PelmoraPosition zeile = zeilen.first();
    QVERIFY(zeile.getLieferdatum().isValid());

    // Each page in turn, reached as the user reaches it.
    const auto seiten = [this](DlgKordoReklamationsAntrag *dialog, const QString &name,
                               const std::function<void(QWidget *seite)> &fuelle) {
        // This walk is used twice, for the form being filled in and for the recorded complaint,
        // where fuelle does nothing. A failed check in here returns only from the lambda, which is
        // why both callers ask QTest::currentTestFailed() afterwards.
        auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("TabWid"));
        QVERIFY(tabs);
        auto *weiter = dialog->findChild<QPushButton *>(QStringLiteral("But_weiter"));
        QWidget *schliessen = dialog->findChild<QWidget *>(QStringLiteral("Wid_button_ansicht"));
        // The recorded complaint is recognised by its own button bar being visible. Only in that
        // case is a text that is too long required to show its beginning.
        const bool ansicht = schliessen && schliessen->isVisible();
        for (int i = 0; i < tabs->count(); ++i) {
            // The first page is already open when the dialog appears, so page 0 needs no step to
            // reach it.
            if (i > 0) {
                // While a visible next button exists it is used, as a user filling in the form
                // would do. Otherwise the page is reached by a click in the middle of its tab.
                if (weiter && weiter->isVisible())
                    WidgetEingabe::klicke(weiter);
                else
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                      tabs->tabBar()->tabRect(i).center());
            }
            // Makes sure that the step led to exactly the next page. A next button that refuses to
            // go on, say for want of an entry, is noticed here and not as an odd finding about the
            // wrong page.
            QCOMPARE(tabs->currentIndex(), i);
            // Filling comes before measuring, so that the typed texts are part of what is checked
            // for being cut.
            fuelle(tabs->currentWidget());
            pruefe(dialog, QStringLiteral("%1-%2").arg(name).arg(i));
            m_funde << FensterPruefung::grauerInhalt(dialog);
            // The vehicle's short fields (plate, codes, numbers) show their
            // text whole; a longer text is read from its beginning.
            for (QLineEdit *feld : tabs->currentWidget()->findChildren<QLineEdit *>()) {
                // Line edits inside combo boxes are left out, as the box has its arrow and margins
                // of its own; hidden or empty fields have nothing that could be cut.
                if (!feld->isVisible() || feld->text().isEmpty() || qobject_cast<QComboBox *>(feld->parentWidget()))
                    continue;
                const int noetig = feld->fontMetrics().horizontalAdvance(feld->text());
                // Keeps 4 px of the inner width free at the sides of the text: a field with 100 px
                // inside has room for 96, so a text of 98 px counts as cut.
                const int raum = feld->contentsRect().width() - 4;
                // Only fields limited to 30 characters or fewer have to show everything. A
                // QLineEdit without a limit of its own allows 32767 characters and is therefore
                // never reported here.
                if (feld->maxLength() <= 30 && noetig > raum)
                    m_funde << QStringLiteral("%1: field %2 shows \"%3\" cut, it needs %4 px, has %5 px")
                                   .arg(name, feld->objectName(), feld->text())
                                   .arg(noetig)
                                   .arg(raum);
                // A line edit scrolls so that its cursor stays visible. With a text wider than the
                // field, a cursor anywhere but at 0 can leave the beginning out of sight.
                if (ansicht && noetig > raum && feld->cursorPosition() != 0)
                    m_funde << QStringLiteral("%1: field %2 shows the end of \"%3\", not its beginning")
                                   .arg(name, feld->objectName(), feld->text());
            }
        }
    };

    // Declared outside the block because the dialog that files the complaint ends with the block,
    // while the recorded complaint is needed for the second dialog.
    PelmoraReklamation gesendet;
    {
        DlgKordoReklamationsAntrag dialog(zeile, m_fenster.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        seiten(&dialog, QStringLiteral("reklamation-neu"), [&dialog](QWidget *seite) {
            // Searches the whole dialog and not just the page, and gives a null pointer for an
            // unknown name. The callers use the result without a check, so a renamed field has to
            // be renamed here as well.
            const auto feld = [&dialog](const char *name) {
                return dialog.findChild<QWidget *>(QLatin1String(name));
            };
            // Pages are told apart by object name and not by position, so their order may change.
            // A page with none of the names below is only looked at and not filled in.
            if (seite->objectName() == QLatin1String("tab_fahrzeug")) {
                // Ticked before the vehicle's fields are filled in; hatFahrzeug() further down
                // confirms that the vehicle was really sent along.
                WidgetEingabe::klicke(feld("Check_fahrzeug"));
                WidgetEingabe::tippe(static_cast<QComboBox *>(feld("Combo_fahrzeug_hersteller"))->lineEdit(),
                                     QStringLiteral("VW"));
                WidgetEingabe::tippe(feld("Lineed_fahrzeug_modell"), QStringLiteral("GOLF VII 1.4 TSI"));
                WidgetEingabe::tippe(static_cast<QComboBox *>(feld("Combo_fahrzeug_typ"))->lineEdit(),
                                     QStringLiteral("Kombi"));
                WidgetEingabe::tippe(feld("Lineed_fahrzeugcode"), QStringLiteral("0603BFV"));
                WidgetEingabe::tippe(feld("Lineed_fahrzeug_fin"), QStringLiteral("WVWZZZAUZEW123456"));
                WidgetEingabe::tippe(feld("Lineed_fahrzeug_kennzeichen"), QStringLiteral("DO-KM 4711"));
                WidgetEingabe::tippe(feld("Lineed_fahrzeug_motorcode"), QStringLiteral("CZCA"));
                WidgetEingabe::tippe(feld("Lineed_fahrzeug_leistung"), QStringLiteral("92"));
                WidgetEingabe::tippe(feld("Lineed_fahrzeug_hubraum"), QStringLiteral("1395"));
                // The longest engine and gearbox kinds, chosen by the keyboard.
                for (const char *name : {"Combo_fahrzeug_motor", "Combo_fahrzeug_getriebe"}) {
                    auto *auswahl = static_cast<QComboBox *>(feld(name));
                    // Starts from entry 0 and changes only for a strictly wider one, so the first
                    // of several equally wide entries wins: widths of 40, 90, 70 and 90 px give
                    // entry 1.
                    int laengste = 0;
                    for (int i = 1; i < auswahl->count(); ++i) {
                        if (auswahl->fontMetrics().horizontalAdvance(auswahl->itemText(i))
                            > auswahl->fontMetrics().horizontalAdvance(auswahl->itemText(laengste)))
                            laengste = i;
                    }
                    auswahl->setFocus();
                    // Walks entry by entry towards the target, as the arrow keys do. From entry 0
                    // to entry 3 that takes three presses of the Down key.
                    while (auswahl->currentIndex() != laengste) {
                        const int vorher = auswahl->currentIndex();
                        QTest::keyClick(auswahl, vorher < laengste ? Qt::Key_Down : Qt::Key_Up);
                        // Without this check a key press that changes nothing, for instance in a
                        // disabled box, would keep the loop running for ever.
                        QVERIFY(auswahl->currentIndex() != vorher);
                    }
                }
            } else if (seite->objectName() == QLatin1String("tab_reklamation")) {
                WidgetEingabe::tippe(feld("Lineed_reklamationsgrund"),
                                     QStringLiteral("Bremsscheibe nach 3.000 km verzogen, Lenkrad flattert beim Bremsen"));
                WidgetEingabe::tippe(feld("Lineed_internevorgangsnummer"), QStringLiteral("WS-2026-0815"));
                WidgetEingabe::tippe(feld("Lineed_einbau_kmstand"), QStringLiteral("84200"));
                WidgetEingabe::tippe(feld("Lineed_ausbau_kmstand"), QStringLiteral("87250"));
                WidgetEingabe::tippe(feld("Lineed_einbaukosten"), QStringLiteral("95,00"));
            } else if (seite->objectName() == QLatin1String("tab_bemerkungen")) {
                WidgetEingabe::tippe(feld("PlainTextEdit_bemerkung"),
                                     QStringLiteral("Einbau durch Meisterbetrieb, Einbaubeleg liegt bei."));
            }
        });
        // A check that failed during the walk has only left its lambda. Going on would send a
        // half-filled complaint and bury the real cause under later failures.
        if (QTest::currentTestFailed())
            return;
        auto *senden = dialog.findChild<QPushButton *>(QStringLiteral("But_senden"));
        QVERIFY(senden && senden->isVisible());
        WidgetEingabe::klicke(senden);
        // The dialog was opened with show() and lives on the stack, so its result and the
        // complaint can still be read after it has been accepted and closed.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        gesendet = dialog.getReklamation();
    }
    // gesendet starts out as an empty complaint; the two checks make sure that the view below is
    // given one with a number and a vehicle and so has something to show.
    QVERIFY(gesendet.getReklamationsId() > 0);
    QVERIFY(gesendet.hatFahrzeug());

    DlgKordoReklamationsAntrag ansicht(gesendet, m_fenster.get());
    ansicht.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ansicht));
    // The same walk with nothing to fill in: the recorded complaint is only opened page by page
    // and measured.
    seiten(&ansicht, QStringLiteral("reklamation-ansicht"), [](QWidget *) {});
    if (QTest::currentTestFailed())
        return;
    ansicht.close();
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// Each row holds a function that builds the dialog, not the dialog itself. Qt Test collects all
// the rows before the first one runs, so ready-made dialogs would exist all at once and would miss
// what the tests before them changed.
void TestClientAlleFenster::dialoge_data()
{
    QTest::addColumn<Bauer>("bauer");
    // A list whose first column the user chooses by: it shows its texts whole.
    QTest::addColumn<QString>("liste");
    // With liste left empty, dialoge skips its check of the column width; only rows that name a
    // tree ask for it.
    const auto neu = [](const char *name, const Bauer &bauer, const QString &liste = QString()) {
        QTest::newRow(name) << bauer << liste;
    };

    neu("info", [](QWidget *f) { return new DlgKordoAbout(f); });
    neu("einstellungen", [](QWidget *f) { return new DlgKordoEinstellungen(f); });
    neu("verhalten", [](QWidget *f) { return new DlgKordoVerhalten(f); });
    neu("about", [](QWidget *f) { return new DlgKordoAbout(f); });
    neu("multiplexereinstellungen", [](QWidget *f) { return new DlgKordoMultiplexerEinstellungen(f); });
    neu("manuellerartikel", [](QWidget *f) {
        auto *dialog = new DlgKordoManuellerArtikel(f);
        dialog->setInfoText(
            QStringLiteral("Es konnte kein Artikel mit der Artikelnummer \"0 986 494 027-AT\" gefunden werden."));
        dialog->setArtikelnummer(QStringLiteral("0 986 494 027-AT"));
        dialog->setHersteller(QStringLiteral("Bosch"));
        return dialog;
    });
    neu("katalogwarenkorb", [](QWidget *f) { return new DlgKordoWarenkorb(f); });
    neu("artikelauswahl", [](QWidget *f) {
        QList<KordoVerkaufsPositionsWrapper> positionen;
        // Kept in a variable, because each call of korb() builds another basket and the loop
        // should read count and positions from the same one.
        const KordoWarenkorb k = korb();
        for (int i = 0; i < k.getAnzahl(); ++i)
            positionen << k.getPosition(i);
        return new DlgKordoArtikelAuswahl(positionen, QStringLiteral("0 986"), 0, f);
    });
    neu("staffelinfo", [](QWidget *f) {
        // The position is copied out of a basket that ends with this statement. Article and
        // position handed to the dialog then come from the same copy.
        const KordoVerkaufsPositionsWrapper position = korb().getPosition(0);
        return new DlgKordoStaffelInfo(position->getArtikel(), position, f);
    });
    neu("lieferantenvorgabe", [](QWidget *f) {
        KordoLieferantenVorgabe vorgabe;
        return new DlgKordoMultiplexerLieferantenVorgabe(vorgabe, f);
    });
    neu("bestellen", [](QWidget *f) { return new DlgKordoBestellen(korb(), QStringLiteral("Warenkorb 1"), f); });
    neu("tourauswahl", [](QWidget *f) { return new DlgKordoTourAuswahl(korb(), 5, f); });
    neu("gutschrift", [](QWidget *f) { return new DlgKordoGutschrift(gelieferteZeilen(), f); });
    neu("gutschrift-eine-zeile",
        [](QWidget *f) { return new DlgKordoGutschrift(gelieferteZeilen().mid(0, 1), f); });
    neu("reklamationsantrag", [](QWidget *f) { return new DlgKordoReklamationsAntrag(gelieferteZeilen().first(), f); });
    neu("positionsauswahl",
        [](QWidget *f) { return new DlgKordoPositionsAuswahl(gelieferteZeilen(), QStringLiteral("0 986 494 027"), f); });
    // Captures this for the server's address, which is asked for when the row runs. The row also
    // names its tree, so dialoge demands at least one entry in it and a first column wide enough
    // for its texts.
    neu("auftragskundenwechsel", [this](QWidget *f) {
        // The other demo customers, as the demo gives them profiles, so
        // that a document can move to one of them.
        const QList<DemoBestellServer::Kunde> kunden = DemoBestellServer::getKunden();
        // Sets the same profiles under the same names as initTestCase, so that the row has entries
        // to show whatever has happened to the settings in between. Index 0 is left out here as
        // well.
        for (int i = 1; i < kunden.size(); ++i)
            KordoSettings::instance()->setProfil(QStringLiteral("Demo %1").arg(kunden.at(i).name), kunden.at(i).nummer,
                                                 kunden.at(i).passwort, m_server.serverText(), false, nullptr);
        return new DlgKordoAuftragsKundenWechsel(f);
    }, QStringLiteral("TreeWidget"));
    neu("bemerkung", [](QWidget *f) { return new DlgKordoBemerkung(f); });
    neu("lagerinfo", [](QWidget *f) {
        // The article the main window looked up at the demo, with its stock.
        const QList<WidKordoArtikelAnfrage *> reiter = static_cast<PelmoraKordo *>(f)->getWarenkorbReiter();
        // After hauptfenster the basket holds the demo's article. When this row is run alone the
        // basket may be empty, and the first line of korb() is shown instead.
        const KordoWarenkorb &warenkorb = reiter.first()->getWarenkorb();
        return new DlgKordoLagerInfo(warenkorb.getAnzahl() > 0 ? warenkorb.getPosition(0) : korb().getPosition(0),
                                     false, f);
    });
    neu("lagerreihenfolge", [](QWidget *f) {
        auto *dialog = new DlgLagerReihenfolge(f);
        dialog->setFilialen({{1, QStringLiteral("Hauptlager Dortmund")},
                             {2, QStringLiteral("Filiale Bochum-Wattenscheid")},
                             {3, QStringLiteral("Filiale Gelsenkirchen-Buer")}},
                            1);
        return dialog;
    });
    neu("blockdialog", [](QWidget *f) {
        auto *dialog = new TzBlockDialog(f);
        dialog->setText(QStringLiteral("Die Belege der letzten drei Monate werden geladen"));
        return dialog;
    });
    neu("fortschritt", [](QWidget *f) {
        auto *dialog = new TzProgressDialog(QStringLiteral("Download"), f);
        dialog->slotSetLabelText(QStringLiteral("Die neue Version von Pelmora kordo wird heruntergeladen"));
        // 18 of 64 MiB, a little over 28 percent, so that the bar and its text stand somewhere
        // between start and end. The larger number, 67108864, still fits into an int.
        dialog->setFortschritt(18 * 1024 * 1024, 64 * 1024 * 1024);
        return dialog;
    });
    neu("relevantehersteller", [](QWidget *f) {
        auto *labels = new WidSpaltenLabels();
        labels->addRow(QStringLiteral("BOSCH"), QStringLiteral("148"));
        labels->addRow(QStringLiteral("MANN-FILTER"), QStringLiteral("96"));
        labels->addRow(QStringLiteral("KNECHT"), QStringLiteral("12"));
        auto *dialog = new TzWidgetDialog(QStringLiteral("Relevante Hersteller"), Tz::IconMarke, labels, f);
        dialog->hideAbbrechen();
        dialog->setHinweis(QStringLiteral("In der Baugruppe \"Bremsscheiben und Bremsbeläge\" wurden folgende "
                                          "Hersteller so oft in der Vergangenheit für einen Geschäftsvorfall "
                                          "ausgewählt:<br>"),
                           true);
        return dialog;
    });
    neu("bilderansicht", [](QWidget *f) {
        return new DlgBilderAnsicht(
            {DlgBilderAnsicht::Bild(TestTecDocKatalog::bild(7001, 0, 0, 1, 600), QStringLiteral("Bremsscheibe, vorne")),
             DlgBilderAnsicht::Bild(TestTecDocKatalog::bild(7001, 1, 0, 1, 600), QStringLiteral("Einbaulage"))},
            0, f);
    });
    neu("filter", [](QWidget *f) {
        return new DlgFilter(ImportAttributTestListe::Einkaufspreis, DlgFilterTestHilfe::neuerFilter(), nullptr, f);
    });
    neu("eingabe", [](QWidget *f) {
        return new TzInputDialog(QStringLiteral("Warenkorb umbenennen"), QStringLiteral("Neuer Name des Warenkorbs:"), f);
    });
    neu("tabellensuche", [](QWidget *f) {
        return new DlgTzTableSuche(QStringLiteral("Artikelbezeichnung"), QStringLiteral("Bremsscheibe"), 1, f);
    });
    neu("nummernamenauswahl", [](QWidget *f) {
        auto *dialog = new DlgNummerNamenAuswahl(
            QStringLiteral("Zur Verfügung stehende Werte"),
            {QStringLiteral("Nummer"), QStringLiteral("Beschreibung"), QStringLiteral("Platzhalter")},
            {{0, {QStringLiteral("Artikelnummer des Lieferanten"), QStringLiteral("%ARTIKELNUMMER%")}},
             {1, {QStringLiteral("Einkaufspreis netto in Euro"), QStringLiteral("%EINKAUFSPREIS%")}},
             {2, {QStringLiteral("Bezeichnung aus der Quelldatei"), QStringLiteral("%BEZEICHNUNG%")}}},
            f);
        dialog->setNummerAusblenden(true);
        return dialog;
    });
    neu("spalteneinstellungen", [](QWidget *f) {
        // Built on the article table of the main window, so the dialog lists that table's real
        // columns. If the table were renamed, findChild would hand over a null pointer.
        return new DlgSpaltenEinstellungen(f->findChild<TzTable *>(QStringLiteral("Tab_artikel")));
    });
    neu("tecdoceinstellungen", [](QWidget *f) {
        return new DlgTecDocEinstellungen(
            1, false, TecDocSettings::instance(PelmoraClientSettings::getTzSettings(), TecDocSettings::Abfragen),
            KordoTecDocConnector::getCacheDB(), f);
    });
    // Reads m_connector through this when the row runs. Copying the plain pointer while the rows
    // are collected would tie them to the connector of that moment.
    neu("fahrzeugauswahl", [this](QWidget *f) { return new DlgTecDocFahrzeugAuswahl(m_connector.get(), f); });
    neu("baugruppeneinspeiser", [this](QWidget *f) {
        return new DlgTecDocBaugruppenEinspeiser(m_connector.get(), TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 9001),
                                                 {}, true, f);
    });
    neu("fahrzeugdaten", [this](QWidget *f) {
        return new DlgTecDocFahrzeugDaten(7001,
                                          {TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 9001),
                                           TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 9002),
                                           TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 9003)},
                                          m_connector.get(), f);
    });
    neu("artikelliste", [this](QWidget *f) {
        auto *dialog = new DlgTecDocArtikelListe(QStringLiteral("Bremsscheibe"), m_connector.get(), 102, 4711,
                                                 TecDocFahrzeug(), f);
        bool ok = false;
        // Articles 7001 and 7002 are fetched from the catalogue server while the row is being
        // built, so the server must be running at that time.
        dialog->setArtikel(m_connector->getArtikelByIDs(ok, {7001, 7002}, -1, 0), 0);
        return dialog;
    });
    neu("einspeiser", [this](QWidget *f) { return new DlgTecDocEinspeiser(m_connector.get(), f); });
    neu("fahrzeugsuchenauswahl", [](QWidget *f) {
        return new DlgTecDocFahrzeugSuchenAuswahl(KordoSettings::instance()->getConfig().getKordo().getFahrzeugSuchen(),
                                                  QStringLiteral("Für welches Fahrzeug des Kunden wird gesucht?"), f);
    });
    neu("importbericht", [](QWidget *f) {
        // Everything taken over: the summary alone.
        KordoImportBericht bericht;
        // The number given to addAnfrage is used again in setImportiert and ties the result to its
        // line. Each of the three lines is marked as imported, which leaves the dialog with
        // nothing but its summary.
        for (int i = 0; i < 3; ++i) {
            KordoImportBericht::Zeile zeile;
            zeile.zeile = i + 2;
            zeile.nummer = QStringLiteral("C30005");
            zeile.hersteller = QStringLiteral("Mann-Filter");
            zeile.menge = QStringLiteral("1");
            bericht.addAnfrage(i, zeile);
            bericht.setImportiert(i);
        }
        return new DlgKordoImportBericht(bericht, f);
    });
    neu("importbericht-zeilen", [](QWidget *f) {
        KordoImportBericht bericht;
        KordoImportBericht::Zeile scheibe;
        scheibe.zeile = 2;
        scheibe.nummer = QStringLiteral("0986479R58");
        scheibe.hersteller = QStringLiteral("Bosch");
        scheibe.menge = QStringLiteral("2");
        bericht.addAnfrage(0, scheibe);
        // Imported, but with a remark, so this line has something to tell although it was taken
        // over.
        bericht.setImportiert(0, QStringLiteral("Menge auf die Verkaufseinheit 4 gerundet"));
        KordoImportBericht::Zeile unlesbar;
        unlesbar.zeile = 3;
        unlesbar.nummer = QStringLiteral("XY-0815");
        unlesbar.menge = QStringLiteral("zwei");
        // This line gets its result and reason directly and goes in through addZeile, with no
        // request number, since a quantity that is not a number never leads to an article request.
        unlesbar.ergebnis = KordoImportBericht::NichtImportiert;
        unlesbar.grund = QStringLiteral("Die Menge ist keine Zahl.");
        bericht.addZeile(unlesbar);
        return new DlgKordoImportBericht(bericht, f);
    });
    neu("csvimport", [](QWidget *f) {
        return new DlgCSVImport(QList<QPair<int, QString>>{{1, QStringLiteral("Artikelnummer")},
                                                           {2, QStringLiteral("Menge")},
                                                           {3, QStringLiteral("Bezeichnung")},
                                                           {4, QStringLiteral("Kommission")}},
                                {1, 2}, f);
    });
}

// Each dialog as its window opens it, with the demo's data where it asks
// the server.
void TestClientAlleFenster::dialoge()
{
    // Runs once per row of dialoge_data; the row's name serves as the name of the screenshot and
    // of the findings.
    QFETCH(Bauer, bauer);
    QFETCH(QString, liste);
    m_funde.clear();
    // The dialog has a parent and is also owned by this pointer. That works because a QObject
    // deleted first takes itself out of its parent's list, and it clears the dialog away even when
    // a check returns early.
    std::unique_ptr<QWidget> dialog(bauer(m_fenster.get()));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // What the user types at once goes into the first field.
    dialog->activateWindow();
    // The focus check that follows means something only once the window is active, as Qt gives no
    // widget the keyboard focus in an inactive one.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    m_funde << FensterPruefung::fokusAusserhalbDerFelder(dialog.get());
    if (!liste.isEmpty()) {
        auto *baum = dialog->findChild<QTreeView *>(liste);
        // An empty list would pass the width check without showing anything, so at least one entry
        // is required.
        QVERIFY(baum && baum->model()->rowCount() > 0);
        // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so it is
        // called through a pointer to the base class.
        const QAbstractItemView *ansicht = baum;
        QVERIFY2(baum->columnWidth(0) >= ansicht->sizeHintForColumn(0),
                 qPrintable(QStringLiteral("%1: column 0 is %2 px wide, its texts need %3 px")
                                .arg(liste)
                                .arg(baum->columnWidth(0))
                                .arg(ansicht->sizeHintForColumn(0))));
    }
    // The action does nothing but let pending events run. Whatever the size does here, the window
    // does by itself after opening.
    m_funde << FensterPruefung::waechst(dialog.get(), []() { QCoreApplication::processEvents(); });
    pruefe(dialog.get(), QString::fromLatin1(QTest::currentDataTag()));
    // The import's summary alone needs a window of a sentence, not of a table.
    if (qstrcmp(QTest::currentDataTag(), "importbericht") == 0 && (dialog->width() > 640 || dialog->height() > 200))
        m_funde << QStringLiteral("importbericht: %1×%2 px for one sentence").arg(dialog->width()).arg(dialog->height());
    // Closed before the verdict, so that a row with findings does not leave its window behind.
    dialog->close();
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// The calendar that drops down from the date fields of the documents tabs:
// German day and month names, whole, and four-digit years in the fields.
// The CSV import with the demo's example file, as a basket tab opens it: the
// list of a column's choices (every attribute and the twenty helper
// columns) opens on the screen, scrolling, and nothing of the dialog runs
// beyond the screen's edge.
void TestClientAlleFenster::csvSpaltenliste()
{
    // Clears the list for this test; the findings come from the open list, the loaded dialog and
    // nothing else.
    m_funde.clear();
    DlgCSVImport dlg(QList<QPair<int, QString>>{{1, QStringLiteral("Artikelnummer")},
                                                {2, QStringLiteral("EAN-Code")},
                                                {3, QStringLiteral("Hersteller")},
                                                {4, QStringLiteral("Menge")}},
                     {}, m_fenster.get());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto *datei = dlg.findChild<QWidget *>(QStringLiteral("DateiSystemAuswahl_quelldatei"));
    QVERIFY(datei);
    // The path goes straight into the line edit of the file chooser, which avoids opening a file
    // dialog. The example file lies in the source tree, not in the build folder.
    datei->findChild<QLineEdit *>()->setText(TestEnv::sourceDir() + QStringLiteral("/demo/data/import-beispiel.csv"));
    TzTable *tabelle = dlg.findChild<TzTable *>(QStringLiteral("Tab_links"));
    QVERIFY(tabelle);
    // The table gets its columns from the file only once it has been read. Asking for a column's
    // combo box earlier would find none.
    QTRY_VERIFY(tabelle->columnCount() >= 4);
    TzComboBox *spalte = dlg.getSeite()->getSpaltenCombo(tabelle, 1);
    QVERIFY(spalte);
    spalte->showPopup();
    QTRY_VERIFY(spalte->getPopupTable()->isVisible());
    // Measured while the list is open, because the question is whether the dialog or anything in
    // it runs past the screen's edge.
    m_funde << FensterPruefung::ueberDenRand(&dlg);
    // The screen as the user sees it: the dialog and the open list over it.
    QImage schirm(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
    // A new QImage has undefined content, so it is filled first; otherwise the area around the
    // dialog would show leftover memory.
    schirm.fill(Qt::black);
    {
        // The block ends the painter before the image is saved. QImage should not be written out
        // while a painter is still active on it.
        QPainter maler(&schirm);
        maler.drawPixmap(dlg.mapToGlobal(QPoint(0, 0)), dlg.grab());
        // The open list is a window of its own and is missing from the picture of the dialog. It
        // is drawn second, at its own place on the screen, so that it lies on top as the user sees
        // it.
        QWidget *liste = spalte->getPopupTable()->window();
        maler.drawPixmap(liste->mapToGlobal(QPoint(0, 0)), liste->grab());
    }
    // The folder may not exist yet when this test runs alone, and save() does not create one.
    // mkpath does nothing if it is already there.
    QDir().mkpath(TestEnv::binaryDir() + QStringLiteral("/tests/fenster"));
    QVERIFY(schirm.save(TestEnv::binaryDir() + QStringLiteral("/tests/fenster/csvimport-spaltenliste.png")));
    // The list is closed first, so that pruefe measures the dialog with the file loaded and
    // without a popup over it.
    spalte->hidePopup();
    pruefe(&dlg, QStringLiteral("csvimport-datei"));
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// Takes the first documents tab with a start date, opens the calendar of that field with the mouse
// and measures the popup, then compares the width of each day name with its column.
void TestClientAlleFenster::kalender()
{
    m_funde.clear();
    auto *unten = m_fenster->findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QVERIFY(unten);
    QDateEdit *feld = nullptr;
    for (int i = 0; i < unten->count() && !feld; ++i) {
        // The tab on which the search ends stays current. The click below needs that, because the
        // field must be visible to take it.
        unten->setCurrentIndex(i);
        feld = unten->widget(i)->findChild<QDateEdit *>(QStringLiteral("DateEdit_von"));
    }
    QVERIFY(feld);
    // Two digits, two digits and a four-digit year: 01.02.2026 passes, 01.02.26 does not.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$")).match(feld->text()).hasMatch(),
             qPrintable(feld->text()));
    // A click on the field's arrow drops the calendar down.
    QTest::mouseClick(feld, Qt::LeftButton, Qt::NoModifier, QPoint(feld->width() - 6, feld->height() / 2));
    QCalendarWidget *kalender = feld->calendarWidget();
    QVERIFY(kalender);
    // The calendar sits inside a popup window, so visibility, picture and closing all go through
    // window() and not through the calendar itself.
    QTRY_VERIFY(kalender->window()->isVisible());
    pruefe(kalender->window(), QStringLiteral("kalender"));
    // QLocale counts the days from Monday as 1. The expected text with its full stop is the German
    // short form, so a calendar left in English fails here.
    const QString montag = kalender->locale().dayName(1, QLocale::ShortFormat);
    QCOMPARE(montag, QStringLiteral("Mo."));
    // The day names are painted into the header row of the calendar's table.
    auto *tabelle = kalender->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(tabelle);
    const QAbstractItemView *ansicht = tabelle;
    // Row 0 of the calendar's model holds the day names. Cells without a text in that row are
    // passed over.
    for (int spalte = 0; spalte < tabelle->model()->columnCount(); ++spalte) {
        const QString text = tabelle->model()->index(0, spalte).data().toString();
        if (text.isEmpty())
            continue;
        // Adds 4 px to the width of the text: a name of 22 px needs a column of at least 26 px.
        const int noetig = tabelle->fontMetrics().horizontalAdvance(text) + 4;
        if (noetig > tabelle->columnWidth(spalte))
            m_funde << QStringLiteral("kalender: day \"%1\" needs %2 px, its column has %3 px (size hint %4)")
                           .arg(text)
                           .arg(noetig)
                           .arg(tabelle->columnWidth(spalte))
                           .arg(ansicht->sizeHintForColumn(spalte));
    }
    // The popup is closed and the first tab chosen again before the verdict, so that a finding
    // here does not change the start of the next test.
    kalender->window()->close();
    unten->setCurrentIndex(0);
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// A message box of the client with a long German text.
void TestClientAlleFenster::meldung()
{
    m_funde.clear();
    // With the hook of initTestCase in place the message would go to the hook and no box would
    // appear. The old hook is kept and put back below.
    const TzMeldung::BoxHook vorher = TzMeldung::setBoxHook(TzMeldung::BoxHook());
    bool gesehen = false;
    QStringList knoepfe;
    // Armed before the message is shown, since zeige returns only when the box has been answered.
    WidgetEingabe::imNaechstenDialog<QMessageBox>(
        m_fenster.get(),
        [this, &knoepfe](QMessageBox *box) {
            pruefe(box, QStringLiteral("meldung"));
            for (QAbstractButton *knopf : box->buttons())
                knoepfe << knopf->text();
        },
        &gesehen);
    TzMeldung::zeige(TzMeldung::beschreibe(
        TzMeldung::BoxArt::Warnung,
        QStringLiteral("Der Warenkorb „Werkstatt Müller“ enthält noch 12 Positionen, die nicht bestellt wurden. Sollen "
                       "sie beim nächsten Start wieder geladen werden?"),
        QStringLiteral("&Ja"), QStringLiteral("&Nein")));
    // Restored before the checks, because a failing one returns at once and the tests after this
    // one would then meet real message boxes that nobody answers.
    TzMeldung::setBoxHook(vorher);
    QVERIFY(gesehen);
    // Exactly the two buttons passed to beschreibe are expected; a third one added by the box
    // itself would fail here.
    QCOMPARE(knoepfe.size(), 2);
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

void TestClientAlleFenster::tastatur_data()
{
    // As in dialoge_data the rows hold functions, but here a function may return null, which
    // stands for the main window.
    QTest::addColumn<Bauer>("bauer");
    const auto neu = [](const char *name, const Bauer &bauer) { QTest::newRow(name) << bauer; };
    // The basket tab of the main window; null: the main window itself.
    neu("warenkorb", [](QWidget *) { return nullptr; });
    neu("bestellen", [](QWidget *f) { return new DlgKordoBestellen(korb(), QStringLiteral("Warenkorb 1"), f); });
    neu("gutschrift", [](QWidget *f) { return new DlgKordoGutschrift(gelieferteZeilen(), f); });
    neu("gutschrift-eine-zeile",
        [](QWidget *f) { return new DlgKordoGutschrift(gelieferteZeilen().mid(0, 1), f); });
    neu("tourauswahl", [](QWidget *f) { return new DlgKordoTourAuswahl(korb(), 5, f); });
    neu("verhalten", [](QWidget *f) { return new DlgKordoVerhalten(f); });
    neu("about", [](QWidget *f) { return new DlgKordoAbout(f); });
    // With the export and the additional currency switched on, as the user
    // switches them on, their fields take part.
    neu("verhalten-export-waehrung", [](QWidget *f) {
        auto *dialog = new DlgKordoVerhalten(f);
        // Checking a checkable QGroupBox enables the widgets inside it. Only enabled fields can be
        // reached by Tab, so the groups are switched on before the dialog is measured.
        for (const char *gruppe : {"Group_automatischer_export", "Group_waehrung"})
            dialog->findChild<QGroupBox *>(QLatin1String(gruppe))->setChecked(true);
        return dialog;
    });
}

// The counter's keyboard road: every control of the basket tab and of the
// dialogs that send it is reached by Tab, by Shift+Tab and by its mnemonic,
// no key is taken twice, and Enter on a button presses that button.
void TestClientAlleFenster::tastatur()
{
    QFETCH(Bauer, bauer);
    std::unique_ptr<QWidget> dialog(bauer(m_fenster.get()));
    // For the null row the shared window is tested; dialog then stays empty and nothing is deleted
    // or closed at the end.
    QWidget *fenster = dialog ? dialog.get() : m_fenster.get();
    QWidget *bereich = fenster;
    // For the main window two extents differ: mnemonics are compared across the whole window,
    // where they can clash, while gaps in the Tab order are looked for only within the basket tab.
    if (!dialog) {
        WidKordoArtikelAnfrage *reiter = m_fenster->getWarenkorbReiter().value(0);
        QVERIFY(reiter);
        auto *unten = m_fenster->findChild<QTabWidget *>(QStringLiteral("TabWid"));
        QVERIFY(unten);
        unten->setCurrentWidget(reiter);
        bereich = reiter;
    }
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    // Focus moves only in an active window, so all the checks below depend on this one.
    QApplication::setActiveWindow(fenster);
    QVERIFY(QTest::qWaitForWindowActive(fenster));
    // Collects in a list of its own and not in m_funde, because no call of pruefe adds to it here.
    QStringList funde = FensterPruefung::doppelteKuerzel(fenster);
    funde << FensterPruefung::wirkungsloseKuerzel(fenster);
    funde << FensterPruefung::enterDruecktAnderenKnopf(fenster);
    funde << FensterPruefung::tastaturLuecken(fenster, bereich);
    // Where the keyboard is shows in the windows only read (what a default
    // button shows is the style's).
    if (qstrcmp(QTest::currentDataTag(), "about") == 0)
        funde << FensterPruefung::unsichtbarerFokus(fenster, bereich);
    if (qstrcmp(QTest::currentDataTag(), "bestellen") == 0) {
        // Tab in reading order: the fields top to bottom, the desired date
        // beside "Zustellung" right after it, then the buttons, then the tabs.
        QStringList erwartet;
        // The list gives the wanted order, not the controls that must exist. Names that are not
        // found, not visible or disabled are dropped below, so a disabled desired date is simply
        // not expected as a stop.
        for (const char *name : {"Radio_bestellung", "Combo_besteller", "Combo_kommission", "Lineed_bestellnummer",
                                 "Combo_bemerkung", "Combo_zustellung", "Check_wunschlieferdatum",
                                 "DateEdit_wunschlieferdatum", "But_wunschtour", "Combo_drucker",
                                 "Check_ersatzartikel_erlaubt", "But_senden", "But_abbrechen", "TabWid"}) {
            auto *w = fenster->findChild<QWidget *>(QLatin1String(name));
            if (w && w->isVisible() && w->isEnabled())
                erwartet << QLatin1String(name);
        }
        // Walks from the first field of the expected list, so that both lists begin at the same
        // control and can be compared as a whole.
        const QStringList folge =
            FensterPruefung::tabFolge(fenster, fenster->findChild<QWidget *>(QStringLiteral("Radio_bestellung")));
        if (folge != erwartet)
            funde << QStringLiteral("Tab walks %1, not %2").arg(folge.join(QLatin1Char(' ')), erwartet.join(QLatin1Char(' ')));
        // Each tab of the dialog: its keys, the address captions' among them.
        auto *reiter = fenster->findChild<QTabWidget *>(QStringLiteral("TabWid"));
        // Starts at 1 because the first page was already open during the checks above. The test
        // for null keeps the loop from running if the dialog has no tab widget.
        for (int i = 1; reiter && i < reiter->count(); ++i) {
            reiter->setCurrentIndex(i);
            // Repeated for each page, as a page that opens brings its own mnemonics, which can
            // clash with those of the fields outside the tabs.
            funde << FensterPruefung::doppelteKuerzel(fenster) << FensterPruefung::wirkungsloseKuerzel(fenster);
            funde << FensterPruefung::tastaturLuecken(fenster, reiter->currentWidget());
        }
    }
    for (const QString &fund : funde)
        qInfo("%s", qPrintable(fund));
    // Only a dialog made for this row is closed; the main window has to stay open for the rows and
    // tests that follow.
    if (dialog)
        dialog->close();
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
}

void TestClientAlleFenster::auswahl_data()
{
    QTest::addColumn<QString>("nummer");
    // The batteries with the demo's highest prices, the brake pads with its
    // longest texts, each found by the beginning of the number.
    QTest::newRow("auswahl-bt-7") << QStringLiteral("BT-7");
    QTest::newRow("auswahl-0986494") << QStringLiteral("0986494");
}

// The article choice as the basket tab opens it for a number that several
// of the demo's articles begin with.
void TestClientAlleFenster::auswahl()
{
    // The beginning of an article number, typed as it is; the row's name becomes the name of the
    // picture.
    QFETCH(QString, nummer);
    m_funde.clear();
    WidKordoArtikelAnfrage *reiter = m_fenster->getWarenkorbReiter().value(0);
    QVERIFY(reiter);
    auto *unten = m_fenster->findChild<QTabWidget *>(QStringLiteral("TabWid"));
    unten->setCurrentWidget(reiter);
    auto *feld = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    auto *exakt = reiter->findChild<QCheckBox *>(QStringLiteral("Check_exakt"));
    QVERIFY(feld && exakt);
    // The numbers are only beginnings, so the exact search must be off. Like any checkbox it
    // toggles, so it is clicked only if it is on.
    if (exakt->isChecked())
        WidgetEingabe::klicke(exakt);
    bool gesehen = false;
    // Armed before the Return below, so that the handler is already waiting when the choice opens.
    WidgetEingabe::imNaechstenDialog<DlgKordoArtikelAuswahl>(
        m_fenster.get(), [this](DlgKordoArtikelAuswahl *dlg) { pruefe(dlg, QString::fromLatin1(QTest::currentDataTag())); },
        &gesehen);
    feld->setFocus();
    // The field may still hold a number from an earlier test or row. It is emptied with keys, as
    // at the counter, so that the new number is not added to the old one.
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_Backspace);
    WidgetEingabe::tippe(feld, nummer);
    QTest::keyClick(feld, Qt::Key_Return);
    // gesehen becomes true only if the choice really opened. Without this check a number with a
    // single hit would pass with nothing measured.
    QTRY_VERIFY(gesehen);
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// A window logged in as the demo's multiplexer customer; none, with the
// reason in fehler, when that fails.
std::unique_ptr<PelmoraKordo> TestClientAlleFenster::oeffneMultiplexer(QString *fehler)
{
    // Changes the customer in the settings before a window is built, so that the new window logs
    // in as that customer. fehler is written to on failure and must not be null.
    if (!WarenkorbTest::setDemoMultiplexerKunde(m_server.serverText(), fehler))
        return nullptr;
    // Ends the other customer's window, so that two sessions do not run side by side. From here on
    // m_fenster is null; a second call finds it so and goes on.
    m_fenster.reset();
    auto fenster = std::make_unique<PelmoraKordo>(m_vorgaben);
    fenster->show();
    if (!QTest::qWaitForWindowExposed(fenster.get())) {
        *fehler = QStringLiteral("the window was not shown");
        // Returning here destroys the window that was just built, and the caller receives null
        // together with the reason.
        return nullptr;
    }
    fenster->slotAnmelden();
    QApplication::setActiveWindow(fenster.get());
    // Asked after the login, because only then does the configuration belong to the new customer.
    // Without this check a missing supplier row would look like a fault of the stock dialog.
    if (!KordoSettings::instance()->getConfig().getKordo().isMultiplexer()) {
        *fehler = QStringLiteral("the customer's profile is no multiplexer profile");
        return nullptr;
    }
    // Ownership passes to the caller; the window lives until the end of the test that asked for
    // it.
    return fenster;
}

// The multiplexer customer of the demo: the stock dialog with the outside
// suppliers' rows, and the basket with a line from one of them.
void TestClientAlleFenster::multiplexer()
{
    m_funde.clear();
    QString fehler;
    // A window of this test's own, logged in anew, and not the shared one.
    const std::unique_ptr<PelmoraKordo> fenster = oeffneMultiplexer(&fehler);
    QVERIFY2(fenster, qPrintable(fehler));

    // The brake disc, whose stock dialog lists both suppliers.
    WidKordoArtikelAnfrage *reiter = fenster->getWarenkorbReiter().value(0);
    auto *feld = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    bool gesehen = false;
    // This handler and the two after it are armed before the number is entered, since the dialogs
    // follow from that one Return.
    WidgetEingabe::imNaechstenDialog<DlgKordoLagerInfo>(
        fenster.get(),
        [this](DlgKordoLagerInfo *dlg) {
            pruefe(dlg, QStringLiteral("lagerinfo-lieferanten"));
            // Ordered from the first supplier, whose name the basket then shows.
            QVERIFY(!dlg->getLieferantenBloecke().isEmpty());
            // Ordering from a supplier's block is what puts a line with that supplier into the
            // basket, which the last picture of this test needs.
            QTest::mouseClick(dlg->getLieferantenBloecke().first()->getBestellenButton(), Qt::LeftButton);
        },
        &gesehen);
    // Then its quantity tiers, as offered, and its add-on articles, left.
    WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(fenster.get(), [](DlgKordoStaffelInfo *dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
    });
    WidgetEingabe::imNaechstenDialog<DlgKordoArtikelAuswahl>(fenster.get(), [](DlgKordoArtikelAuswahl *dlg) { dlg->reject(); });
    feld->setFocus();
    WidgetEingabe::tippe(feld, QStringLiteral("0986479R58"));
    QTest::keyClick(feld, Qt::Key_Return);
    // First the dialog must have been seen, then the line must have arrived; a failure thus tells
    // whether the stock dialog or the ordering did not work.
    QTRY_VERIFY(gesehen);
    QTRY_VERIFY(reiter->getWarenkorb().getAnzahl() > 0);

    // The basket with the supplier's line.
    pruefe(fenster.get(), QStringLiteral("multiplexer-warenkorb"));
    fenster->close();
    QVERIFY2(m_funde.isEmpty(), qPrintable(m_funde.join(QLatin1Char('\n'))));
}

// A line ordered from a supplier that cannot deliver it: the basket's stock
// cell says so whole, in the window's first size.
void TestClientAlleFenster::multiplexerNichtLieferbar()
{
    using W = WidKordoArtikelAnfrage;
    QString fehler;
    // Builds a second window for the multiplexer customer, independent of the one in
    // multiplexer(), so the basket count below refers to this test's article.
    const std::unique_ptr<PelmoraKordo> fenster = oeffneMultiplexer(&fehler);
    QVERIFY2(fenster, qPrintable(fehler));

    W *reiter = fenster->getWarenkorbReiter().value(0);
    auto *feld = reiter->findChild<QLineEdit *>(QStringLiteral("Lineed_artikelnummer"));
    auto *tabelle = reiter->findChild<TzTable *>(QStringLiteral("Tab_artikel"));
    QVERIFY(feld && tabelle);
    bool gesehen = false;
    WidgetEingabe::imNaechstenDialog<DlgKordoLagerInfo>(
        fenster.get(),
        [](DlgKordoLagerInfo *dlg) {
            // Goes through all the blocks and picks the supplier by the title of its group, so the
            // order of the suppliers in the dialog does not matter. If no block bears the name,
            // nothing is clicked.
            for (WidMultiplexerLagerInfo *block : dlg->getLieferantenBloecke()) {
                if (block->findChild<QGroupBox *>(QStringLiteral("Group"))->title() == QLatin1String("Autoteile Nord"))
                    QTest::mouseClick(block->getBestellenButton(), Qt::LeftButton);
            }
        },
        &gesehen);
    // Its quantity tiers, as offered.
    WidgetEingabe::imNaechstenDialog<DlgKordoStaffelInfo>(fenster.get(), [](DlgKordoStaffelInfo *dlg) {
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_ok")), Qt::LeftButton);
    });
    feld->setFocus();
    WidgetEingabe::tippe(feld, QStringLiteral("C30006"));
    QTest::keyClick(feld, Qt::Key_Return);
    QTRY_VERIFY(gesehen);
    // Exactly one line is expected, since row 0 is read below and has to be the article ordered
    // here.
    QTRY_COMPARE(reiter->getWarenkorb().getAnzahl(), 1);
    // Lets the table take in the new line, so that the column widths measured below are the ones
    // on show.
    QCoreApplication::processEvents();
    FensterPruefung::speichereBild(fenster.get(), QStringLiteral("multiplexer-nicht-lieferbar"));

    // A hidden column has no visible rectangle, and the width check would then report a misleading
    // number.
    QVERIFY(!tabelle->isColumnHidden(W::SpalteBestand));
    const QModelIndex index = tabelle->getModel()->index(0, W::SpalteBestand);
    const QString text = index.data().toString();
    QCOMPARE(text, QStringLiteral("nicht lieferbar"));
    // In viewport coordinates, which is why the last check can compare it with the viewport's
    // width.
    const QRect zelle = tabelle->visualRect(index);
    // On one line, as the cell paints it (inside the grid line already):
    // its text, measured to the fraction of a pixel and rounded up, within
    // the text's margins and a pixel the laid-out line takes beyond that.
    const int rand = tabelle->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabelle) + 1;
    // A text 78.3 px wide is rounded up to 79; with a style margin of 2 px rand is 3, so the cell
    // needs 79 + 2 × 3 + 1 = 86 px.
    const int noetig = qCeil(QFontMetricsF(tabelle->font()).horizontalAdvance(text)) + 2 * rand + 1;
    QVERIFY2(zelle.width() >= noetig,
             qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(noetig).arg(zelle.width())));
    // A wide enough cell can still lie partly outside the view. right() is the last pixel inside
    // the cell, so in a viewport of 800 px it may be 799 but not 800.
    QVERIFY2(zelle.left() >= 0 && zelle.right() < tabelle->viewport()->width(),
             qPrintable(QStringLiteral("\"%1\" at %2..%3 of %4 px").arg(text).arg(zelle.left()).arg(zelle.right()).arg(tabelle->viewport()->width())));
    fenster->close();
}

// Creates the QApplication and runs the slots of the class. The .moc file has to be included below
// because the class with its Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestClientAlleFenster)
#include "tst_allefensterwebengine.moc"
