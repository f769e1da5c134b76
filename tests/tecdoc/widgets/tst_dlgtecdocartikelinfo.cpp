/*
 * Tests the article information dialog against two loopback services, the catalogue and the
 * ordering server. The dialog does not load dealer data itself: it emits a request, and here a
 * worker thread plays the owner that answers it through the dialog's slots. Further tests cover
 * which answers the dialog accepts, how it passes on the wishes of its article widget, and what
 * closing does to answers and loads still under way. Both servers live for the whole program,
 * while the connector is made anew for each test and has to outlive the dialog using it.
 */
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"

#include "tecdoc/widgets/tecdocdatentable.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tests/tecdoc/widgets/artikelinfotesthilfe.h"

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>
#include "tests/support/widgeteingabe.h"

#include <QtTest>

using namespace ArtikelInfoTest;

namespace {

// Stands in for the client's information fetcher: on a thread of its own it
// asks the ordering server for the article's dealer data, fills the record
// and calls the asking object's slots through blocking queued connections,
// so that they run on the GUI thread. The asking object is held by a guard:
// it may be gone before the answer arrives.
class Informant : public QThread
{
public:
    // The guard on the asking object is set up here, on the creating thread, before the worker
    // starts. The server is held by reference and has to outlive the thread.
    Informant(Bestellserver &server, const TecDocArtikelWrapper &artikel, QObject *origin)
        : m_server(server), m_artikel(artikel), m_origin(origin)
    {
    }

    // Both flags are written by the worker and read by the tests only once isFinished() is true,
    // so they need no lock.
    bool geladen = false;
    bool zielWeg = false;

protected:
    void run() override
    {
        // The record is filled before any slot runs, so the dialog finds the data in place when it
        // is told to show it. The slots are called even if loading failed; the test checks the
        // flag itself.
        geladen = m_server.lade(m_artikel);
        for (const char *slot : { "slotShowKesvanArtikelInformation", "slotKesvanExternInformationStarted",
                                  "slotKesvanExternInformationFinished" }) {
            // The guard is read again before each slot, since the object can disappear between two
            // calls. With no object left, the thread notes that and ends without calling anything.
            QObject *ziel = m_origin.data();
            if (!ziel) {
                zielWeg = true;
                return;
            }
            // The worker sleeps until the slot has returned on the GUI thread, so that thread has
            // to keep its event loop running. Slot and argument type are matched by name at run
            // time: renaming a slot in the dialog breaks this call without a compile error.
            QMetaObject::invokeMethod(ziel, slot, Qt::BlockingQueuedConnection,
                                      Q_ARG(TecDocArtikelWrapper, m_artikel));
        }
    }

private:
    Bestellserver &m_server;
    TecDocArtikelWrapper m_artikel;
    QPointer<QObject> m_origin;
};

} // namespace

// The article information dialog: one article in the detail view, its ERP
// data asked for through its owner and answered from a worker thread, and the
// article widget's requests passed on.
class TestDlgTecDocArtikelInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void erpAntwortAusDemThread();
    void fremdeArtikelIgnoriert();
    void geladenFragtNicht();
    void wuenscheWeitergereicht();
    void formUndUebergabeNachSchliessen();
    void schliessen();
    void schliessenBeendetFahrzeugsuche();

private:
    std::unique_ptr<DlgTecDocArtikelInfo> dialog(int erpId = ErpScheibe);

    Katalog m_katalog;
    Bestellserver m_bestellserver;
    std::unique_ptr<TecDocConnector> m_connector;
};

void TestDlgTecDocArtikelInfo::initTestCase()
{
    // The record wrapper has to be known to the meta-object system, as it travels through a queued
    // call to another thread and is read back from signal spies.
    qRegisterMetaType<TecDocArtikelWrapper>();
    QVERIFY2(m_katalog.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
    QVERIFY2(m_bestellserver.start(), "the loopback ordering server could not start");
}

void TestDlgTecDocArtikelInfo::init()
{
    m_katalog.zuruecksetzen();
    // Clears the count of received requests, so that a test expecting exactly one does not see
    // those of earlier tests.
    m_bestellserver.server.clearEmpfangen();
    m_connector = m_katalog.connector();
}

void TestDlgTecDocArtikelInfo::cleanup()
{
    // Runs after the test function has returned and its local dialog is destroyed, so no dialog is
    // left holding the raw connector pointer.
    m_connector.reset();
}

// Builds a new record from the brake disc fixture on every call, so dealer data loaded in one test
// never shows up in another. The 4711 is the customer number that later comes back in the request
// and in the sale.
std::unique_ptr<DlgTecDocArtikelInfo> TestDlgTecDocArtikelInfo::dialog(int erpId)
{
    TecDocArtikelWrapper artikel(
        new TecDocArtikel(erpId, m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), m_connector.get()));
    return std::make_unique<DlgTecDocArtikelInfo>(artikel, 3, m_connector.get(), 4711, TecDocFahrzeug());
}

void TestDlgTecDocArtikelInfo::erpAntwortAusDemThread()
{
    auto dlg = dialog();
    WidTecDocArtikelInfo *w = dlg->getArtikelWidget();
    QCOMPARE(w->getAnsicht(), int(WidTecDocArtikelInfo::AnsichtDetail));
    QCOMPARE(w->parentWidget()->window(), dlg.get());

    QSignalSpy fragen(dlg.get(), &DlgTecDocArtikelInfo::wantKesvanArtikelInformation);
    dlg->fetchKesvanArtikelInformation();
    QCOMPARE(fragen.count(), 1);
    QVERIFY(fragen.first().at(0).value<TecDocArtikelWrapper>().isSameObject(dlg->getArtikel()));
    // The dialog names itself as the asking object; this is the target on which the answering side
    // calls the slots.
    QCOMPARE(fragen.first().at(1).value<QObject *>(), static_cast<QObject *>(dlg.get()));
    QCOMPARE(fragen.first().at(2).toInt(), 4711);
    QCOMPARE(fragen.first().at(3).toBool(), true);

    Informant informant(m_bestellserver, dlg->getArtikel(), dlg.get());
    informant.start();
    // QTRY_VERIFY processes events while it waits, which lets the worker's blocking calls through.
    // A plain wait() on the thread would block both sides for ever.
    QTRY_VERIFY(informant.isFinished());
    QVERIFY(informant.geladen);
    QVERIFY(!informant.zielWeg);

    QCOMPARE(w->findChild<QStackedWidget *>(QStringLiteral("Stack_kesvan_infos"))->currentWidget()->objectName(),
             QStringLiteral("page_kesvan_daten"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Lblv_ekpreis"))->text(), QStringLiteral("61,50 €"));
    QCOMPARE(w->findChild<QStackedWidget *>(QStringLiteral("Stack_online_bestand"))->currentWidget()->objectName(),
             QStringLiteral("page_online_bestand_finished"));
    // The request signal alone sends nothing; the single request is the one the worker made.
    QCOMPARE(m_bestellserver.server.anzahlEmpfangen(), 1);
}

void TestDlgTecDocArtikelInfo::fremdeArtikelIgnoriert()
{
    auto dlg = dialog();
    // The same article number in another record: not this dialog's article.
    TecDocArtikelWrapper fremd(
        new TecDocArtikel(ErpScheibe, m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), m_connector.get()));
    // The foreign record is loaded successfully, so missing data cannot be the reason the dialog
    // ignores it. Only its identity differs.
    QVERIFY(m_bestellserver.lade(fremd));
    dlg->slotShowKesvanArtikelInformation(fremd);
    dlg->slotKesvanExternInformationStarted(fremd);
    auto *stack = dlg->findChild<QStackedWidget *>(QStringLiteral("Stack_kesvan_infos"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_keine_daten"));
    QVERIFY(dlg->findChild<QWidget *>(QStringLiteral("Stack_online_bestand"))->isHidden());
}

void TestDlgTecDocArtikelInfo::geladenFragtNicht()
{
    auto dlg = dialog();
    // The record is marked as loaded before the dialog asks, so fetching has to end without
    // emitting a request.
    QVERIFY(m_bestellserver.lade(dlg->getArtikel()));
    QSignalSpy fragen(dlg.get(), &DlgTecDocArtikelInfo::wantKesvanArtikelInformation);
    dlg->fetchKesvanArtikelInformation();
    QCOMPARE(fragen.count(), 0);
}

void TestDlgTecDocArtikelInfo::wuenscheWeitergereicht()
{
    auto dlg = dialog();
    QSignalSpy verkaeufe(dlg.get(), &DlgTecDocArtikelInfo::wantVerkauf);
    QSignalSpy koerbe(dlg.get(), &DlgTecDocArtikelInfo::wantWarenkorb);
    QSignalSpy nummern(dlg.get(), &DlgTecDocArtikelInfo::wantOENummer);
    QSignalSpy fahrzeuge(dlg.get(), &DlgTecDocArtikelInfo::wantFahrzeug);
    WidTecDocArtikelInfo *w = dlg->getArtikelWidget();
    w->slotVerkaufen();
    w->slotWarenkorb();
    emit w->wantOENummer(QStringLiteral("8E0 615 301 Q"));
    emit w->wantFahrzeug(TecDocFahrzeug::FahrzeugID(TecDocFahrzeug::PKW, 19034));
    QCOMPARE(verkaeufe.count(), 1);
    QCOMPARE(koerbe.count(), 1);
    QCOMPARE(nummern.first().at(0).toString(), QStringLiteral("8E0 615 301 Q"));
    QCOMPARE(fahrzeuge.count(), 1);
    // The sale carries the dialog's customer number.
    QCOMPARE(verkaeufe.first().at(2).toInt(), 4711);
}

void TestDlgTecDocArtikelInfo::formUndUebergabeNachSchliessen()
{
    auto dlg = dialog();
    const TecDocArtikelWrapper artikel = dlg->getArtikel();
    QCOMPARE(dlg->windowTitle(), artikel->getGenerischerArtikelName() + QLatin1Char(' ') + artikel->getArtikelNummer());
    QVERIFY(!dlg->windowIcon().isNull());
    QCOMPARE(dlg->getArtikelWidget()->objectName(), QStringLiteral("widtecdocartikelinfo"));
    QCOMPARE(dlg->getArtikelWidget()->parentWidget()->objectName(), QStringLiteral("widget"));

    // A sale finds the dialog open: it closes once the basket took the
    // article and stays when the basket could not (the user reads why
    // there). Every other hand-over finds it already closed as accepted.
    dlg->show();
    WidgetEingabe::bild(dlg.get(), QStringLiteral("dlgtecdocartikelinfo"));
    QStringList gesehen;
    // Notes what the receiver would see at this moment: the step's name, whether the dialog is
    // open or closed, and whether its result is already Accepted.
    const auto zustand = [&](const QString &was) {
        gesehen << was + (dlg->isVisible() ? QStringLiteral(" offen") : QStringLiteral(" zu"))
                + (dlg->result() == QDialog::Accepted ? QStringLiteral(" angenommen") : QString());
    };
    // Captured by reference, so changing it later makes the same handler accept the second sale.
    bool ablehnen = true;
    // Sender and receiver share a thread, so the handler runs inside the emit. The refusal is
    // therefore on the record before the emit returns, and the state noted afterwards shows the
    // dialog's reaction to it.
    connect(dlg.get(), &DlgTecDocArtikelInfo::wantVerkauf, this, [&](TecDocArtikelWrapper a) {
        zustand(QStringLiteral("Verkauf"));
        a->setVerkaufAbgelehnt(ablehnen);
    });
    connect(dlg.get(), &DlgTecDocArtikelInfo::wantOENummer, this, [&] { zustand(QStringLiteral("OE")); });
    emit dlg->getArtikelWidget()->wantVerkauf(artikel, TecDocFahrzeug());
    zustand(QStringLiteral("nicht genommen"));
    ablehnen = false;
    emit dlg->getArtikelWidget()->wantVerkauf(artikel, TecDocFahrzeug());
    zustand(QStringLiteral("genommen"));
    dlg->show();
    // The accepted sale left the result at Accepted and show() does not reset it. Without this
    // line the last entry would read as accepted even if the hand-over had not set it.
    dlg->setResult(QDialog::Rejected);
    emit dlg->getArtikelWidget()->wantOENummer(QStringLiteral("1K0 615 301"));
    QCOMPARE(gesehen, (QStringList{ "Verkauf offen", "nicht genommen offen", "Verkauf offen",
                                    "genommen zu angenommen", "OE zu angenommen" }));
}

void TestDlgTecDocArtikelInfo::schliessen()
{
    auto dlg = dialog();
    dlg->show();
    QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("But_schliessen")), Qt::LeftButton);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));

    // An answer for a dialog that is gone reaches nobody.
    QPointer<DlgTecDocArtikelInfo> weg(dlg.get());
    // Keeps the record alive beyond the dialog, as the worker still needs it after the reset.
    TecDocArtikelWrapper artikel = dlg->getArtikel();
    dlg.reset();
    QVERIFY(!weg);
    // The guard is already null here, so the worker loads the data, finds no target at the first
    // slot and stops.
    Informant informant(m_bestellserver, artikel, weg.data());
    informant.start();
    QTRY_VERIFY(informant.isFinished());
    QVERIFY(informant.zielWeg);
}

void TestDlgTecDocArtikelInfo::schliessenBeendetFahrzeugsuche()
{
    // The user closes the dialog while the vehicle tab waits for the service.
    m_katalog.server.setAntwort(QStringLiteral("getArticleLinkedAllLinkingTarget4"),
                                TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("verknuepfungen.json"))));
    // Stays empty until the dialog is complete, so a vehicle request during construction could not
    // close it.
    QPointer<DlgTecDocArtikelInfo> offen;
    m_katalog.server.setBeantworter(QStringLiteral("getLinkageTargets"), [&offen](const QJsonObject &p) {
        if (offen)
            offen->reject();
        // Although the dialog has just been rejected, the answer still holds one vehicle per
        // requested id. An empty table therefore comes from the stopped load, not from an empty
        // answer.
        QJsonArray fahrzeuge;
        for (const QJsonValue &ziel : p.value("linkageTargetIds").toArray())
            fahrzeuge.append(QJsonObject{ { "linkageTargetType", "P" },
                                          { "linkageTargetId", ziel.toObject().value("id") },
                                          { "mfrName", "VW" } });
        return TestTecDocServer::json(
            QJsonObject{ { "status", 200 }, { "total", fahrzeuge.size() }, { "linkageTargets", fahrzeuge } });
    });
    auto dlg = dialog();
    auto *tabs = dlg->findChild<QTabWidget *>(QStringLiteral("TabWid"));
    QWidget *tab = dlg->findChild<QWidget *>(QStringLiteral("tab_fahrzeuge"));
    // findChild also finds a page that was taken out of the tab bar, and switching to such a page
    // would start no load.
    QVERIFY(tabs->indexOf(tab) >= 0);
    offen = dlg.get();
    // Switching the tab starts the load. The checks follow without waiting, so request, rejection
    // and answer all have to happen within this call.
    tabs->setCurrentWidget(tab);

    QCOMPARE(dlg->result(), int(QDialog::Rejected));
    // The load stopped: no vehicles, no verdict on the chosen one.
    QCOMPARE(dlg->findChild<TecDocDatenTable *>(QStringLiteral("Tab_fahrzeuge"))->rowCount(), 0);
    QVERIFY(dlg->findChild<QLabel *>(QStringLiteral("Lblv_passendes_fahrzeug"))->isHidden());
}

QTEST_MAIN(TestDlgTecDocArtikelInfo)
#include "tst_dlgtecdocartikelinfo.moc"
