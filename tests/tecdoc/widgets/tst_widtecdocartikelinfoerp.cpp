/*
 * Qt Test cases that build a WidTecDocArtikelInfo, give its article data and then read the child
 * labels, buttons and stacked pages by object name. The data come either from the loopback
 * ordering server through m_bestellserver.lade() or from setters on the article's ArtikelInfo,
 * closed by setGeladen(). In most tests updateKesvanInformation(false) then brings the data into
 * the widget, and the checks follow. Settings are changed before the widget is built. Both test
 * servers serve the whole run, while connector and window are new for each data row.
 */
#include "tecdoc/widgets/widtecdocartikelinfo.h"

#include "tests/support/widgeteingabe.h"
#include "tests/tecdoc/widgets/artikelinfotesthilfe.h"
#include "utils/tzenums.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/widspaltenlabels.h"

#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace ArtikelInfoTest;

// The current-data block of the article widget: the dealer's data of catalogue
// articles of the catalogue test server, fetched from the ordering test server
// as the client's information fetcher does, and the edge cases of the block.
class TestWidTecDocArtikelInfoErp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots by name: initTestCase runs once, init and cleanup run around each
    // data row and not just around each test function.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending, so
    // the two must be renamed together.
    void datenVomBestellserver_data();
    void datenVomBestellserver();
    void keineDaten_data();
    void keineDaten();
    void randfaelle_data();
    void randfaelle();
    void filialbestand_data();
    void filialbestand();
    void kundenModus();
    void verfuegbarkeitLaeuft();
    void einkaufspreisSichtbar();
    void versteckteEinkaufspreiseBleibenVersteckt_data();
    void versteckteEinkaufspreiseBleibenVersteckt();
    void bruttoHervorgehoben_data();
    void bruttoHervorgehoben();
    void geladenBeimAufbau();

private:
    // The returned widget is a child of m_fenster and is deleted with it in cleanup(), so a test
    // must not delete it. A test may build several in one window.
    WidTecDocArtikelInfo *widget(int ansicht, int erpId = ErpScheibe, int aktionen = 3,
                                 const QString &fixture = QStringLiteral("artikel-bremsscheibe.json"));
    TecDocSettings *settings() const { return m_connector->getSettings(); }
    // Searches all descendants for an object matching both name and type, so a label asked for as
    // a QToolButton counts as missing. QLabel is the default because most lookups are for labels.
    // A failed lookup returns null after a warning that names the child.
    template <typename T = QLabel>
    T *kind(WidTecDocArtikelInfo *w, const QString &name)
    {
        T *k = w->findChild<T *>(name);
        if (!k)
            qWarning("missing child %s", qPrintable(name));
        return k;
    }
    // Compares with the rendered icon; an icon that is missing compares false.
    static bool gleichesBild(const QLabel *label, int icon, int groesse)
    {
        const QImage erwartet = Tz::getPixmap(icon, groesse).toImage();
        // Two null images compare equal in Qt, so without the first condition a missing icon would
        // match a label that has no pixmap.
        return !erwartet.isNull() && label->pixmap(Qt::ReturnByValue).toImage() == erwartet;
    }

    Katalog m_katalog;
    Bestellserver m_bestellserver;
    // Declared before the window, and so destroyed after it, because the widgets in the window are
    // given this raw pointer.
    std::unique_ptr<TecDocConnector> m_connector;
    std::unique_ptr<QWidget> m_fenster;
};

void TestWidTecDocArtikelInfoErp::initTestCase()
{
    // A failed check in initTestCase makes Qt Test skip the test functions, so a server that does
    // not start shows up as one error with its reason.
    QVERIFY2(m_katalog.start(), qPrintable(m_katalog.server.zertifikat().getFehler()));
    QVERIFY2(m_bestellserver.start(), "the loopback ordering server could not start");
}

void TestWidTecDocArtikelInfoErp::init()
{
    m_katalog.zuruecksetzen();
    // Tests expect exactly one received request after a load, which only holds if the requests of
    // the previous row are dropped here.
    m_bestellserver.server.clearEmpfangen();
    m_connector = m_katalog.connector();
    m_fenster = std::make_unique<QWidget>();
    m_fenster->resize(1000, 800);
}

void TestWidTecDocArtikelInfoErp::cleanup()
{
    // The window goes first: it deletes the article widgets while the connector they were built
    // with still exists.
    m_fenster.reset();
    m_connector.reset();
}

WidTecDocArtikelInfo *TestWidTecDocArtikelInfoErp::widget(int ansicht, int erpId, int aktionen, const QString &fixture)
{
    // The wrapper takes over the new article. Tests do not keep it but get at the same data later
    // through getArtikel() on the widget.
    TecDocArtikelWrapper artikel(new TecDocArtikel(erpId, m_katalog.fixture(fixture), m_connector.get()));
    return new WidTecDocArtikelInfo(artikel, ansicht, aktionen, m_connector.get(), 4711, TecDocFahrzeug(),
                                    m_fenster.get());
}

void TestWidTecDocArtikelInfoErp::datenVomBestellserver_data()
{
    // The mini view has price labels with object names of its own, while kurz and detail share
    // theirs, so the names are part of the table.
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<QString>("listenpreis");
    QTest::addColumn<QString>("einkaufspreis");

    QTest::newRow("mini") << 0 << "Lblv_listenpreis_mini" << "Lblv_ekpreis_mini";
    QTest::newRow("kurz") << 1 << "Lblv_listenpreis" << "Lblv_ekpreis";
    QTest::newRow("detail") << 2 << "Lblv_listenpreis" << "Lblv_ekpreis";
}

// Takes the full path for each view: empty page, request to the ordering server, update, filled
// page. The window is never shown here, so visibility is read with isHidden(), which reports a
// child's own state even when its parent is not visible.
void TestWidTecDocArtikelInfoErp::datenVomBestellserver()
{
    QFETCH(int, ansicht);
    QFETCH(QString, listenpreis);
    QFETCH(QString, einkaufspreis);

    WidTecDocArtikelInfo *w = widget(ansicht);
    QSignalSpy groesse(w, &WidTecDocArtikelInfo::minimumSizeChanged);
    const QString stackName = ansicht == 0 ? QStringLiteral("Stack_kesvan_infos_mini") : QStringLiteral("Stack_kesvan_infos");
    auto *stack = kind<QStackedWidget>(w, stackName);
    // Only the start of the page name is compared, so that one check serves both the mini stack
    // and the normal one.
    QVERIFY(stack->currentWidget()->objectName().startsWith(QLatin1String("page_keine_daten")));

    // Loading fills the article and the explicit update afterwards passes it to the widget. The
    // signal spy was attached before both, so it catches the size change that the new page causes.
    QVERIFY(m_bestellserver.lade(w->getArtikel()));
    w->updateKesvanInformation(false);

    // The request went to the ordering server with the article's id.
    QCOMPARE(m_bestellserver.server.anzahlEmpfangen(), 1);
    // The request proper is the first element below the XML root. The widget was built with the
    // default ErpScheibe, which has to arrive as the text 501.
    const QDomElement anfrage =
        m_bestellserver.server.letzterEmpfang().inhalt.documentElement().firstChildElement();
    QCOMPARE(anfrage.attribute(QStringLiteral("artikelid")), QStringLiteral("501"));

    QVERIFY(stack->currentWidget()->objectName().startsWith(QLatin1String("page_kesvan_daten")));
    QVERIFY(groesse.count() > 0);
    QVERIFY(gleichesBild(kind(w, "Lblv_bestand_icon"), Tz::IconAmpelGruen, 24));
    QCOMPARE(kind(w, "Lblv_bestand")->text(), Menge(7.0).toString(1));
    // Prices are compared as literal German text with decimal comma and euro sign, so a change in
    // number formatting fails here too.
    QCOMPARE(kind(w, listenpreis)->text(), QStringLiteral("89,90 €"));
    QCOMPARE(kind(w, einkaufspreis)->text(), QStringLiteral("61,50 €"));
    // The ordering client has no sales prices of its own: their rows hide.
    QVERIFY(kind(w, ansicht == 0 ? "Lblv_vkpreis_netto_mini" : "Lblv_vkpreis_netto")->isHidden());

    // Availability at the branch and outside.
    QCOMPARE(kind(w, "Lblv_online_status")->text(), LagerInfo::getStatusText(LagerInfo::Ja));
    QVERIFY(gleichesBild(kind(w, "Lblv_online_icon"), Tz::IconAmpelGruen, Tz::getIconSize(w)));
    QCOMPARE(kind<QStackedWidget>(w, "Stack_online_bestand")->currentWidget()->objectName(),
             QStringLiteral("page_online_bestand_finished"));
    QCOMPARE(kind(w, "Lblv_online_status_extern")->text(), LagerInfo::getStatusText(LagerInfo::Teilweise));
    QVERIFY(gleichesBild(kind(w, "Lblv_online_icon_extern"), Tz::IconAmpelGelb, Tz::getIconSize(w)));
    QVERIFY(!kind<QWidget>(w, "Wid_online_bestand_extern")->isHidden());
    // The mini view groups its availability in two container widgets, whereas the other views have
    // captions, a supplier label and buttons to check.
    if (ansicht == 0) {
        QVERIFY(!kind<QWidget>(w, "Wid_online_bestand_mini")->isHidden());
        QVERIFY(!kind<QWidget>(w, "Wid_externer_bestand_mini")->isHidden());
    } else {
        QVERIFY(!kind(w, "Lblf_online_status")->isHidden());
        QVERIFY(!kind(w, "Lblf_online_status_extern")->isHidden());
        QCOMPARE(kind(w, "Lblv_lieferant")->text(), QStringLiteral("keiner"));
        QVERIFY(!kind<QToolButton>(w, "But_verkaufen")->isHidden());
        QVERIFY(!kind<QToolButton>(w, "But_warenkorb")->isHidden());
    }
    // The catalogue side came from the other server at the same time.
    QVERIFY(m_katalog.server.requestCount() > 0);
}

void TestWidTecDocArtikelInfoErp::keineDaten_data()
{
    // The column antwort says whether the ordering server is asked at all. The text stays empty
    // before any answer and for the pseudo article even after one. In the other rows it depends on
    // the mode: 0 speaks of Kesvan, 1 of the supplier.
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("antwort");
    QTest::addColumn<QString>("text");

    QTest::newRow("at construction") << 0 << "artikel-bremsscheibe.json" << false << "";
    QTest::newRow("answer without data") << 0 << "artikel-bremsscheibe.json" << true
                                         << "Artikel in Kesvan\nnicht vorhanden";
    QTest::newRow("answer without data, client mode")
        << 1 << "artikel-bremsscheibe.json" << true << "Artikel beim Lieferanten\nnicht vorhanden";
    QTest::newRow("pseudo article") << 0 << "artikel-stuecklistensatz.json" << true << "";
}

// Checks that the widget stays on its empty page, and which text that page shows.
void TestWidTecDocArtikelInfoErp::keineDaten()
{
    QFETCH(int, modus);
    QFETCH(QString, fixture);
    QFETCH(bool, antwort);
    QFETCH(QString, text);

    settings()->setModus(modus);
    // The ordering server does not know article 599.
    WidTecDocArtikelInfo *w = widget(1, 599, 3, fixture);
    if (antwort) {
        // The load reports false although the server counted one request, which tells an answer
        // without data from a request that was never sent.
        QVERIFY(!m_bestellserver.lade(w->getArtikel()));
        QCOMPARE(m_bestellserver.server.anzahlEmpfangen(), 1);
        w->updateKesvanInformation(false);
    }
    QCOMPARE(kind<QStackedWidget>(w, "Stack_kesvan_infos")->currentWidget()->objectName(),
             QStringLiteral("page_keine_daten"));
    QCOMPARE(kind(w, "Lblv_keine_daten")->text(), text);
}

void TestWidTecDocArtikelInfoErp::randfaelle_data()
{
    // The first seven columns are input, the last five the expected display. A statusText of "-"
    // means that no status is set at all, which differs from an empty one: the first shows a
    // blank, the second "unbekannt".
    QTest::addColumn<double>("bestand");
    QTest::addColumn<double>("netto");
    QTest::addColumn<double>("brutto");
    QTest::addColumn<double>("einkauf");
    QTest::addColumn<double>("online");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<bool>("gesperrt");
    // Expected: green light, sales rows, purchase row, online purchase text, status text.
    QTest::addColumn<bool>("gruen");
    QTest::addColumn<bool>("verkaufspreise");
    QTest::addColumn<bool>("ekZeile");
    QTest::addColumn<QString>("onlineText");
    QTest::addColumn<QString>("statusAnzeige");

    QTest::newRow("plain") << 3.0 << 12.0 << 14.28 << 8.0 << 0.0 << "ja" << false << true << true << true << ""
                           << "ja";
    // A stock that is not exactly zero can still count as none: 0.004 gives the red light, 3.0 in
    // the other rows the green one.
    QTest::newRow("0.004 is no stock") << 0.004 << 12.0 << 14.28 << 8.0 << 0.0 << "ja" << false << false << true
                                       << true << "" << "ja";
    QTest::newRow("net price 0 hides both sales rows")
        << 3.0 << 0.0 << 14.28 << 8.0 << 0.0 << "ja" << false << true << false << true << "" << "ja";
    // Without an availability answer the purchase row follows the price; with
    // one, the prices-visible flag applied afterwards decides.
    QTest::newRow("no purchase price") << 3.0 << 12.0 << 14.28 << 0.0 << 0.0 << "-" << false << true << true
                                       << false << "" << " ";
    QTest::newRow("no purchase price, availability known")
        << 3.0 << 12.0 << 14.28 << 0.0 << 0.0 << "ja" << false << true << true << true << "" << "ja";
    // An online price counts as equal to the purchase price when it differs by a fraction of a
    // cent: 8.001 against 8.00 shows no online text, while 7.50 against 8.00 gets its own row.
    QTest::newRow("online price as purchase price")
        << 3.0 << 12.0 << 14.28 << 8.0 << 8.001 << "ja" << false << true << true << true << "" << "ja";
    QTest::newRow("online price of its own")
        << 3.0 << 12.0 << 14.28 << 8.0 << 7.5 << "ja" << false << true << true << true << "7,50 €" << "ja";
    QTest::newRow("empty status text") << 3.0 << 12.0 << 14.28 << 8.0 << 0.0 << "" << false << true << true << true
                                       << "" << "unbekannt";
    QTest::newRow("blocked") << 3.0 << 12.0 << 14.28 << 8.0 << 0.0 << "ja" << true << true << true << true << ""
                             << "ja";
}

// Sets the data directly on the article instead of asking the server, so each row can hold values
// that the test server does not deliver. The detail view is used because it has the online price
// row and both action buttons.
void TestWidTecDocArtikelInfoErp::randfaelle()
{
    QFETCH(double, bestand);
    QFETCH(double, netto);
    QFETCH(double, brutto);
    QFETCH(double, einkauf);
    QFETCH(double, online);
    QFETCH(QString, statusText);
    QFETCH(bool, gesperrt);
    QFETCH(bool, gruen);
    QFETCH(bool, verkaufspreise);
    QFETCH(bool, ekZeile);
    QFETCH(QString, onlineText);
    QFETCH(QString, statusAnzeige);

    WidTecDocArtikelInfo *w = widget(2);
    TecDocArtikel::ArtikelInfo *info = w->getArtikel()->getArtikelInfo();
    info->setBestand(Menge(bestand));
    info->setVerkaufspreise(Preis(netto), Preis(brutto), false);
    info->setPreis(Preis(einkauf), Menge(1.0));
    info->setOnlinePreis(Preis(online), Menge(1.0));
    // Skipping the call leaves the article without an availability answer, the case in which the
    // purchase row follows the price alone.
    if (statusText != QLatin1String("-"))
        info->setStatus(3, statusText, 0, QString());
    info->setUebernahmeGesperrt(gesperrt);
    // Marks the hand-made data as loaded. It comes after the setters and before the update, in the
    // place that a real load has in the other tests.
    info->setGeladen();
    w->updateKesvanInformation(false);

    QVERIFY(gleichesBild(kind(w, "Lblv_bestand_icon"), gruen ? Tz::IconAmpelGruen : Tz::IconAmpelRot, 24));
    for (const char *name : { "Lblf_vkpreis_netto", "Lblv_vkpreis_netto", "Lblf_vkpreis_brutto", "Lblv_vkpreis_brutto" })
        QCOMPARE(!kind(w, name)->isHidden(), verkaufspreise);
    QCOMPARE(!kind(w, "Lblv_ekpreis")->isHidden(), ekZeile);
    QCOMPARE(kind(w, "Lblv_ekpreis_online")->text(), onlineText);
    // Text and visibility hang on the same expected value: an empty online text must also mean
    // that caption and value are hidden.
    QCOMPARE(!kind(w, "Lblv_ekpreis_online")->isHidden(), !onlineText.isEmpty());
    QCOMPARE(!kind(w, "Lblf_ekpreis_online")->isHidden(), !onlineText.isEmpty());
    QCOMPARE(kind(w, "Lblv_online_status")->text(), statusAnzeige);
    // No extern status: its row stays hidden with a blank.
    QVERIFY(kind<QWidget>(w, "Wid_online_bestand_extern")->isHidden());
    QCOMPARE(kind(w, "Lblv_online_status_extern")->text(), QStringLiteral(" "));

    for (const char *name : { "But_verkaufen", "But_warenkorb" }) {
        auto *button = kind<QToolButton>(w, name);
        // A blocked article keeps both buttons in place but disables them and swaps their icons
        // for the lock.
        QCOMPARE(button->isEnabled(), !gesperrt);
        const int icon = gesperrt ? Tz::IconSchloss
                                  : (QByteArray(name) == "But_verkaufen" ? Tz::IconArtikelVerkaufen : Tz::IconWarenkorb);
        // Rendering a null icon gives a null image, and two of those are equal, so the comparison
        // below would pass without any icon.
        QVERIFY(!Tz::getIcon(icon).isNull());
        // QIcon has no comparison operator, so both icons are rendered at the same size and
        // compared as images.
        QCOMPARE(button->icon().pixmap(16).toImage(), Tz::getIcon(icon).pixmap(16).toImage());
    }
}

void TestWidTecDocArtikelInfoErp::filialbestand_data()
{
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<bool>("einstellung");
    QTest::addColumn<QStringList>("zeilen");

    // The expected captions keep the order of the input. Only the detail view with the setting on
    // lists branches; the kurz view has none even when the setting is on.
    QTest::newRow("detail") << 2 << true << QStringList{ "Linz:", "Steyr:" };
    QTest::newRow("detail, setting off") << 2 << false << QStringList();
    QTest::newRow("kurz") << 1 << true << QStringList();
}

void TestWidTecDocArtikelInfoErp::filialbestand()
{
    QFETCH(int, ansicht);
    QFETCH(bool, einstellung);
    QFETCH(QStringList, zeilen);

    // The setting is in place before the widget is built, so it holds for construction as well as
    // for the update.
    settings()->setFilialbestand(einstellung);
    WidTecDocArtikelInfo *w = widget(ansicht);
    TecDocArtikel::ArtikelInfo *info = w->getArtikel()->getArtikelInfo();
    info->setBestand(Menge(4.0));
    // Wels has nothing and gets no row.
    info->setFilialBestaende({ { "Linz", Menge(3.0) }, { "Wels", Menge(0.0) }, { "Steyr", Menge(1.5) } });
    info->setGeladen();
    w->updateKesvanInformation(false);

    auto *spalten = kind<WidSpaltenLabels>(w, "Spalten_filialbestand");
    QStringList captions;
    // Collects the captions of all rows, so an extra row, such as one for Wels, fails the
    // comparison just like a missing one.
    for (int row = 0; row < spalten->rowCount(); ++row)
        captions << spalten->getCaptionLabel(row)->text();
    QCOMPARE(captions, zeilen);
    QCOMPARE(!spalten->isHidden(), !zeilen.isEmpty());
    // Without rows there is no label at index 0. With them, row 0 is Linz with a stock of 3.0, and
    // its text must match what the shared availability helper makes for the ordered quantity.
    if (!zeilen.isEmpty())
        QCOMPARE(spalten->getValueLabel(0)->text(),
                 Tz::getVerfuegbarkeitsText(w->getArtikel()->getMenge(), Menge(3.0), false, QString(),
                                            settings()->getBestandAnzeige()));
}

void TestWidTecDocArtikelInfoErp::kundenModus()
{
    // Mode 1 is the client mode. It has to be set before both widgets below are built.
    settings()->setModus(1);
    WidTecDocArtikelInfo *w = widget(1);
    QVERIFY(m_bestellserver.lade(w->getArtikel()));
    w->updateKesvanInformation(false);

    for (const char *name : { "Lblf_vkpreis_netto", "Lblv_vkpreis_netto", "Lblf_vkpreis_brutto",
                              "Lblv_vkpreis_brutto", "Lblf_lieferant", "Lblv_lieferant" })
        QVERIFY2(kind(w, name)->isHidden(), name);
    QCOMPARE(kind(w, "Lblf_online_status")->text(), QStringLiteral("Extern-Bestand:"));
    // The stock reads as availability of the order unit, with the status as hint.
    TecDocArtikel::ArtikelInfo *info = w->getArtikel()->getArtikelInfo();
    QCOMPARE(kind(w, "Lblv_bestand")->text(),
             Tz::getVerfuegbarkeitsText(w->getArtikel()->getMenge(), info->getMenge(), false, info->getStatusText(),
                                        settings()->getBestandAnzeige()));
    // The client sells through its basket: no sale button.
    QVERIFY(kind<QToolButton>(w, "But_verkaufen")->isHidden());
    QVERIFY(!kind<QToolButton>(w, "But_warenkorb")->isHidden());

    // This second widget gets its own article and neither a load nor an update, so its labels are
    // read as construction left them.
    WidTecDocArtikelInfo *mini = widget(0);
    QVERIFY(kind(mini, "Lblv_vkpreis_netto_mini")->isHidden());
    QVERIFY(!kind(mini, "Lblv_ekpreis_mini")->isHidden());
}

// Follows the availability display from progress to finished. The article is loaded, but
// updateKesvanInformation() is not called, so the page changes come from the two availability
// calls alone.
void TestWidTecDocArtikelInfoErp::verfuegbarkeitLaeuft()
{
    WidTecDocArtikelInfo *w = widget(1);
    QVERIFY(m_bestellserver.lade(w->getArtikel()));
    QSignalSpy groesse(w, &WidTecDocArtikelInfo::minimumSizeChanged);
    w->showOnlineBestandLaeuft();
    auto *stack = kind<QStackedWidget>(w, "Stack_online_bestand");
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_online_bestand_progress"));
    QVERIFY(!stack->isHidden());
    QVERIFY(!kind(w, "Lblf_online_status")->isHidden());
    // Showing the progress page must announce the new size exactly once; for the finished page
    // below, one further signal is the minimum.
    QCOMPARE(groesse.count(), 1);

    w->updateOnlineBestand();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page_online_bestand_finished"));
    QVERIFY(groesse.count() >= 2);

    // A part-list graphic has no availability.
    m_katalog.server.setAntwort(QStringLiteral("getArticlePartList"),
                                TestTecDocServer::json(TestTecDocServer::fixture(QStringLiteral("stueckliste.json"))));
    WidTecDocArtikelInfo *satz = widget(1, ErpScheibe, 3, QStringLiteral("artikel-stuecklistensatz.json"));
    satz->showOnlineBestandLaeuft();
    QVERIFY(kind<QWidget>(satz, "Stack_online_bestand")->isHidden());
}

void TestWidTecDocArtikelInfoErp::einkaufspreisSichtbar()
{
    WidTecDocArtikelInfo *w = widget(2);
    TecDocArtikel::ArtikelInfo *info = w->getArtikel()->getArtikelInfo();
    info->setPreis(Preis(8.0), Menge(1.0));
    info->setOnlinePreis(Preis(7.0), Menge(1.0));
    // The supplier has two texts, one with the price and one without. Hiding the prices must
    // switch to the second, or the price could still be read there.
    info->setLieferant(QStringLiteral("Grossteile 8,00"), QStringLiteral("Grossteile"));
    info->setStatus(3, QStringLiteral("ja"), 0, QString());
    info->setGeladen();
    w->updateKesvanInformation(false);
    QCOMPARE(kind(w, "Lblv_lieferant")->text(), QStringLiteral("Grossteile 8,00"));

    // Attached only after the first update, so the count of one below belongs to the switch alone.
    QSignalSpy groesse(w, &WidTecDocArtikelInfo::minimumSizeChanged);
    w->setEinkaufspreisSichtbar(false);
    for (const char *name : { "Lblf_ekpreis", "Lblv_ekpreis", "Lblf_ekpreis_online", "Lblv_ekpreis_online" })
        QVERIFY2(kind(w, name)->isHidden(), name);
    QCOMPARE(kind(w, "Lblv_lieferant")->text(), QStringLiteral("Grossteile"));
    QCOMPARE(groesse.count(), 1);

    w->setEinkaufspreisSichtbar(true);
    for (const char *name : { "Lblf_ekpreis", "Lblv_ekpreis", "Lblf_ekpreis_online", "Lblv_ekpreis_online" })
        QVERIFY2(!kind(w, name)->isHidden(), name);
    QCOMPARE(kind(w, "Lblv_ekpreis_online")->text(), QStringLiteral("7,00 €"));
}

void TestWidTecDocArtikelInfoErp::versteckteEinkaufspreiseBleibenVersteckt_data()
{
    QTest::addColumn<int>("ansicht");
    QTest::addColumn<int>("modus");
    QTest::addColumn<bool>("mitStatus");

    // Builds twelve rows from two modes, two availability states and three views. Mode 1 with a
    // status gives, for example, "kurz, client mode, with availability".
    for (int modus : {0, 1}) {
        for (bool mitStatus : {false, true}) {
            const QByteArray nachsatz = QByteArray(modus == 1 ? ", client mode" : ", catalogue mode")
                + (mitStatus ? ", with availability" : ", without availability");
            // The joined name is a temporary, which is enough because newRow() copies the text.
            QTest::newRow(("mini" + nachsatz).constData()) << 0 << modus << mitStatus;
            QTest::newRow(("kurz" + nachsatz).constData()) << 1 << modus << mitStatus;
            QTest::newRow(("detail" + nachsatz).constData()) << 2 << modus << mitStatus;
        }
    }
}

void TestWidTecDocArtikelInfoErp::versteckteEinkaufspreiseBleibenVersteckt()
{
    QFETCH(int, ansicht);
    QFETCH(int, modus);
    QFETCH(bool, mitStatus);

    // The counter screen: the customer in front of it must not read the
    // dealer's purchase prices, whatever the ordering server answers.
    settings()->setModus(modus);
    // Switched off before construction, so the prices have to stay hidden from the first layout
    // on, without a call to setEinkaufspreisSichtbar().
    settings()->setVerkaufspreiseAnzeigen(false);
    WidTecDocArtikelInfo *w = widget(ansicht);
    // The window must really be on screen: in a window that is not shown, isVisible() is false for
    // every child, and the checks below would pass whatever the widget does.
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    TecDocArtikel::ArtikelInfo *info = w->getArtikel()->getArtikelInfo();
    info->setMenge(Menge(3.0));
    info->setPreis(Preis(8.0), Menge(1.0));
    info->setOnlinePreis(Preis(7.0), Menge(1.0));
    info->setLieferant(QStringLiteral("Grossteile 8,00"), QStringLiteral("Grossteile"));
    if (mitStatus)
        info->setStatus(3, QStringLiteral("ja"), 2, QStringLiteral("teilweise"));
    info->setGeladen();
    w->updateKesvanInformation(false);

    // The mini view has a single purchase price row, the other views also one for the online
    // price.
    const QStringList preisLabels = ansicht == 0
        ? QStringList{QStringLiteral("Lblf_ekpreis_mini"), QStringLiteral("Lblv_ekpreis_mini")}
        : QStringList{QStringLiteral("Lblf_ekpreis"), QStringLiteral("Lblv_ekpreis"),
                      QStringLiteral("Lblf_ekpreis_online"), QStringLiteral("Lblv_ekpreis_online")};
    for (const QString &name : preisLabels)
        QVERIFY2(!kind(w, name)->isVisible(), qPrintable(name));
    WidgetEingabe::bild(m_fenster.get(), QStringLiteral("artikelinfo_ohne_ek_%1_%2").arg(ansicht).arg(modus));
    // The supplier text can carry the price as well, so hiding the price rows is not enough.
    if (ansicht != 0)
        QVERIFY(!kind(w, "Lblv_lieferant")->text().contains(QStringLiteral("8,00")));

    // A later answer, and the availability that follows it, change nothing.
    info->setPreis(Preis(9.5), Menge(1.0));
    // Runs the update and both availability steps once more with a changed price, because each of
    // them could make a hidden row visible again.
    w->updateKesvanInformation(false);
    w->showOnlineBestandLaeuft();
    w->updateOnlineBestand();
    for (const QString &name : preisLabels)
        QVERIFY2(!kind(w, name)->isVisible(), qPrintable(name));
}

void TestWidTecDocArtikelInfoErp::bruttoHervorgehoben_data()
{
    QTest::addColumn<bool>("brutto");
    QTest::newRow("net emphasised") << false;
    QTest::newRow("gross emphasised") << true;
}

// The third argument of setVerkaufspreise() selects the emphasised price. Both prices stay filled
// in either case and only the font changes.
void TestWidTecDocArtikelInfoErp::bruttoHervorgehoben()
{
    QFETCH(bool, brutto);

    WidTecDocArtikelInfo *w = widget(1);
    TecDocArtikel::ArtikelInfo *info = w->getArtikel()->getArtikelInfo();
    info->setVerkaufspreise(Preis(10.0), Preis(11.9), brutto);
    info->setGeladen();
    w->updateKesvanInformation(false);
    QCOMPARE(kind(w, "Lblv_vkpreis_netto")->text(), QStringLiteral("10,00 €"));
    QCOMPARE(kind(w, "Lblv_vkpreis_brutto")->text(), QStringLiteral("11,90 €"));
    // On the weight scale used here 50 is QFont::Normal and 75 is QFont::Bold, so exactly one of
    // the two labels is bold.
    QCOMPARE(kind(w, "Lblv_vkpreis_netto")->font().weight(), brutto ? 50 : 75);
    QCOMPARE(kind(w, "Lblv_vkpreis_brutto")->font().weight(), brutto ? 75 : 50);
}

// The only test that loads the article before the widget exists and calls no update, so the
// constructor itself has to pick up the data.
void TestWidTecDocArtikelInfoErp::geladenBeimAufbau()
{
    // Data that arrived before the widget was built show at once, with the
    // finished availability.
    TecDocArtikelWrapper artikel(
        new TecDocArtikel(ErpScheibe, m_katalog.fixture(QStringLiteral("artikel-bremsscheibe.json")), m_connector.get()));
    QVERIFY(m_bestellserver.lade(artikel));
    // Built on the stack without a parent, so it is destroyed at the end of the function, before
    // cleanup() releases the connector.
    WidTecDocArtikelInfo w(artikel, 1, 3, m_connector.get(), 4711, TecDocFahrzeug());
    QCOMPARE(kind<QStackedWidget>(&w, "Stack_kesvan_infos")->currentWidget()->objectName(),
             QStringLiteral("page_kesvan_daten"));
    QCOMPARE(kind<QStackedWidget>(&w, "Stack_online_bestand")->currentWidget()->objectName(),
             QStringLiteral("page_online_bestand_finished"));
    QVERIFY(!kind(&w, "Lblf_online_status")->isHidden());
    QCOMPARE(kind(&w, "Lblv_online_status")->text(), LagerInfo::getStatusText(LagerInfo::Ja));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestWidTecDocArtikelInfoErp)
#include "tst_widtecdocartikelinfoerp.moc"
