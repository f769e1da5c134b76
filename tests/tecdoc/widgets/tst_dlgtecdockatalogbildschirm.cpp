/*
 * Opens the parts catalogue window against the test server and collects complaints about cut,
 * oversized or overhanging texts, where an empty list is a pass. The demo catalogue, extended by
 * two vehicles, is installed once for the whole run, and fenster() then resets settings and cache
 * so that each window starts alike. A message hook gathers the text of message boxes in a list
 * shared by the tests, which one test expects to stay empty and the other to hold exactly one
 * entry. The menu test also swaps the server's answer for a while and puts it back.
 */
#include "tecdoc/widgets/dlgtecdockatalog.h"

#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/testtecdockatalog.h"
#include "tests/support/testtecdocserver.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using ID = TecDocFahrzeug::FahrzeugID;

namespace {

// Vehicles whose values are as long as the catalogue's get: a long model
// name, a capacity with its cylinders and valves, power given as a range.
QJsonObject langesFahrzeug(int id, const QString &hersteller, const QString &reihe, const QString &typ,
                           int kwVon, int kwBis, int ccm, int zylinder, int ventile)
{
    // The other ids are offsets from the vehicle's own, so 9801 gets model series 9901 and engines
    // 10301 and 10302. Horsepower is the rounded kW value times 1.36: 250 to 251 kW becomes 340 to
    // 341, and 75 to 150 kW becomes 102 to 204.
    return QJsonObject{ { "linkageTargetId", id },
                        { "linkageTargetType", "P" },
                        { "mfrId", 184 },
                        { "mfrName", hersteller },
                        { "vehicleModelSeriesId", id + 100 },
                        { "vehicleModelSeriesName", reihe },
                        { "description", typ },
                        { "beginYearMonth", "201606" },
                        { "endYearMonth", "202312" },
                        { "kiloWattsFrom", kwVon },
                        { "kiloWattsTo", kwBis },
                        { "horsePowerFrom", qRound(kwVon * 1.36) },
                        { "horsePowerTo", qRound(kwBis * 1.36) },
                        { "capacityCC", ccm },
                        { "cylinders", zylinder },
                        { "valves", ventile },
                        { "fuelType", "Diesel" },
                        { "engines", QJsonArray{ QJsonObject{ { "id", id + 500 }, { "code", "OM 654.920" } },
                                                 QJsonObject{ { "id", id + 501 }, { "code", "OM 656.929" } } } },
                        { "kbaNumbers", QJsonArray{ "0710 BJH", "0710 BKA", "0710 BKB" } } };
}

} // namespace

// The parts catalogue on a laptop's screen (1366 x 768), at the size it
// opens with there, with the demo catalogue and vehicles whose values are
// long: every text of the window can be read whole.
class TestDlgTecDocKatalogBildschirm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fahrzeugGanz_data();
    void fahrzeugGanz();
    void fahrzeugMenuNichtGeladen();

private:
    std::unique_ptr<DlgTecDocKatalog> fenster();

    TzSettings *m_store = nullptr;
    TecDocSettings *m_settings = nullptr;
    TestTecDocServer m_server;
    // Texts of the message boxes caught by the hook, in the order they came.
    QStringList m_meldungen;
};

void TestDlgTecDocKatalogBildschirm::initTestCase()
{
    // The check hands back a reason as text, and an empty text means the screen fits. It comes
    // first because the results below only mean something at that screen size.
    const QString schirm = FensterPruefung::keinLaptopBildschirm();
    QVERIFY2(schirm.isEmpty(), qPrintable(schirm));
    FensterPruefung::richteAnzeigeEin();
    m_store = TzSettings::instance(TzSettings::PelmoraKordo);
    QString fehler;
    QVERIFY2(TestTecDocKatalog::starteDemo(m_server, m_store, &fehler), qPrintable(fehler));
    // The server already runs with the demo by now. The two long vehicles are appended to a copy
    // of its vehicle list, and the enlarged catalogue is then installed in its place.
    QJsonObject katalog = TestTecDocKatalog::demo();
    QJsonArray fahrzeuge = katalog.value(QStringLiteral("linkageTargets")).toArray();
    fahrzeuge.append(langesFahrzeug(9801, QStringLiteral("MERCEDES-BENZ"),
                                    QStringLiteral("E-KLASSE T-Model All-Terrain (S213)"),
                                    QStringLiteral("E 400 d 4-matic All-Terrain (213.229)"), 250, 251, 2925, 6, 24));
    fahrzeuge.append(langesFahrzeug(9802, QStringLiteral("VW"), QStringLiteral("TRANSPORTER T6 Kasten (SGA, SGH)"),
                                    QStringLiteral("2.0 TDI 4motion"), 75, 150, 1968, 4, 16));
    katalog.insert(QStringLiteral("linkageTargets"), fahrzeuge);
    TestTecDocKatalog::installieren(m_server, katalog);
    m_settings = TecDocSettings::instance(m_store, TecDocSettings::Anfordern);
    QVERIFY(m_settings);
    // The hook notes the text and answers 0, so a test can check afterwards which messages came.
    // It captures this object and has to be taken out again before the object goes.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_meldungen << box.text;
        return 0;
    });
}

void TestDlgTecDocKatalogBildschirm::cleanupTestCase()
{
    // An empty hook replaces the lambda that refers to this object.
    TzMeldung::setBoxHook(TzMeldung::BoxHook());
    // Gives back the settings that initTestCase() requested for the same store.
    TecDocSettings::instance(m_store, TecDocSettings::Freigeben);
}

// Builds and shows a window from a fixed starting state; the caller owns it. Everything stored is
// reset before the constructor runs, so that nothing left by an earlier row or test shapes the new
// window.
std::unique_ptr<DlgTecDocKatalog> TestDlgTecDocKatalogBildschirm::fenster()
{
    // Without a stored geometry: the size the window opens with on the screen.
    m_store->remove(TecDocSettings::getSettingsKey());
    m_store->remove(QStringLiteral("DlgTecDocKatalog"));
    m_settings->setJson(QJsonDocument());
    m_settings->setModus(1);
    m_settings->setBilder(0);
    // Without this, a vehicle loaded for an earlier window could still be in the cache, and the
    // new window would not depend on the server's answer.
    TecDocFahrzeugCache::instance()->clear();
    auto *connector = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_store);
    auto dlg = std::make_unique<DlgTecDocKatalog>(connector, nullptr, false);
    dlg->setEinspeiserIDs({ 7, 21, 30, 44 });
    dlg->show();
    return dlg;
}

void TestDlgTecDocKatalogBildschirm::fahrzeugGanz_data()
{
    QTest::addColumn<int>("fahrzeug");

    QTest::newRow("long model name, capacity with cylinders and valves") << 9801;
    QTest::newRow("power as a range") << 9802;
    // This vehicle is not added in initTestCase(); it comes with the demo catalogue.
    QTest::newRow("demo vehicle") << 9002;
}

// The vehicle box beside the groups shows the chosen vehicle's model,
// power and capacity whole.
void TestDlgTecDocKatalogBildschirm::fahrzeugGanz()
{
    QFETCH(int, fahrzeug);

    auto dlg = fenster();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // A valid id in return means the vehicle was taken over; otherwise the checks below would
    // measure a window without it.
    QVERIFY(dlg->slotWantFahrzeug(ID(TecDocFahrzeug::PKW, fahrzeug)).isValid());
    // Lets pending layout and paint events run, so that the picture and the measurements see the
    // box with its new texts.
    QCoreApplication::processEvents();
    FensterPruefung::speichereBild(dlg.get(), QStringLiteral("dlgtecdockatalog-fahrzeug-%1").arg(fahrzeug));
    // The three checks are joined into one list, so that a failing row reports all of its findings
    // at once.
    const QStringList funde = FensterPruefung::abgeschnitteneTexte(dlg.get()) + FensterPruefung::zuGross(dlg.get())
                              + FensterPruefung::ueberDenRand(dlg.get());
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    QVERIFY2(m_meldungen.isEmpty(), qPrintable(m_meldungen.join(QLatin1Char('\n'))));
}

// The recent vehicles could not be loaded as the catalogue opened: the
// menu that says so, with why and "Erneut laden", is whole on the screen.
void TestDlgTecDocKatalogBildschirm::fahrzeugMenuNichtGeladen()
{
    auto dlg = fenster();
    // The first window only serves to set the stage: two vehicles go into the stored recent ones,
    // for the next window to find.
    for (int fahrzeug : { 9002, 9801 })
        m_settings->addFahrzeugID(ID(TecDocFahrzeug::PKW, fahrzeug), 0);
    m_settings->save();
    // The first window is gone before the server starts to fail, so the error can only meet the
    // second one.
    dlg.reset();
    const TestTecDocServer::Beantworter katalog = m_server.getBeantworter(QStringLiteral("getLinkageTargets"));
    // Only requests that name vehicle ids fail with a 500; any other request for vehicles still
    // gets the catalogue's answer through the captured original.
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), [katalog](const QJsonObject &p) {
        if (p.contains(QStringLiteral("linkageTargetIds")))
            return TestTecDocServer::fehler(500, QStringLiteral("Wartungsarbeiten am Katalog, bitte später erneut"));
        return katalog(p);
    });
    // From here on the list counts only what the second window reports.
    m_meldungen.clear();
    // The recent vehicles must be asked of the server again; from the cache they would load
    // without an error.
    TecDocFahrzeugCache::instance()->clear();
    auto *connector = new TecDocConnector(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") }, m_store);
    dlg = std::make_unique<DlgTecDocKatalog>(connector, nullptr, false);
    dlg->show();
    // The failure lasts just for construction and show. The normal answer is back before the first
    // check that could leave the test early, so later requests are not affected.
    m_server.setBeantworter(QStringLiteral("getLinkageTargets"), katalog);
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    // Two vehicles failed to load, yet the user gets a single message.
    QCOMPARE(m_meldungen.size(), 1);

    auto *button = dlg->findChild<QToolButton *>(QStringLiteral("But_fahrzeug_auswahl"));
    QVERIFY(button->menu());
    QStringList funde;
    QStringList texte;
    // The click below opens the menu in an event loop of its own and returns only once the menu is
    // closed. The inspection is therefore queued beforehand and runs inside that loop; its
    // captured references stay valid because the click is still in progress.
    QTimer::singleShot(0, [&]() {
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !QTest::qWaitForWindowExposed(menu)) {
            funde << QStringLiteral("the menu did not open");
        } else {
            for (const QAction *a : menu->actions())
                texte << a->text();
            FensterPruefung::speichereBild(menu, QStringLiteral("dlgtecdockatalog-fahrzeugmenu-nicht-geladen"));
            funde << FensterPruefung::ueberDenRand(dlg.get());
        }
        // Closing the menu ends its event loop and lets the click return.
        if (menu)
            menu->close();
    });
    // The arrow beside the button opens the menu.
    const QPoint pfeil(button->width() - 4, button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, pfeil);
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    // The count in the text, "Zwei", matches the two vehicles stored above.
    QVERIFY2(texte.contains(QStringLiteral("Zwei zuletzt gewählte Fahrzeuge konnten nicht geladen werden.")),
             qPrintable(texte.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDlgTecDocKatalogBildschirm)
#include "tst_dlgtecdockatalogbildschirm.moc"
