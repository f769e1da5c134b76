/*
 * Runs the web tabs of the main window on a real web engine against two local servers: one answers
 * the program's own requests, the other plays the shop. The setup builds one configuration with an
 * advertising text and a shop link, and a shop start page with one link for each kind of target.
 * The first test clicks through a whole window and reads the results from the servers' request
 * logs, the basket and the recorded addresses. The second drives the tab builder alone and reads
 * its signal. Both share the servers, whose logs keep growing, so the order of the tests matters.
 */
#include "client/pelmorakordo.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testhttpserver.h"
#include "tests/support/webseitenskript.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/urloeffner.h"
#include "utils/tzparameter.h"
#include "utils/tzprogram.h"

#include <QTabWidget>
#include <QToolButton>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

// The web tabs of the main window on a real web engine: advertising texts
// whose article links fill the basket, and a shop tab that logs in by POST
// and decides for each clicked link where it goes.
namespace {

using Antwort = TestPelmoraServer::Antwort;

// The content goes in as raw markup, so callers escape attribute values themselves.
QByteArray html(const QByteArray &inhalt)
{
    return "<!DOCTYPE html><html><head><title>Shop</title></head><body>" + inhalt + "</body></html>";
}


// Clicks by script, which is no user gesture, so it suits ordinary web links only. The id is
// pasted into the script unescaped and must hold no quote. The closing "true" gives the script a
// plain result, as click() itself returns nothing.
void klicke(QWebEnginePage *seite, const QString &id)
{
    webSeitenSkript(seite, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
}

// A left click on the first link of the page, as the user makes it: links to
// the article schemes are followed only on a real gesture.
void klickeErstenLink(QWebEngineView *view)
{
    // The middle of the link is measured relative to the visible page, in CSS pixels. These are
    // used as widget coordinates, which fits as long as the page is not zoomed.
    const QVariantList r = webSeitenSkript(view->page(), QStringLiteral("(function(){var r=document.links[0]"
                                                             ".getBoundingClientRect();return [r.left+r.width/2,"
                                                             "r.top+r.height/2];})()"))
                               .toList();
    // A failure here leaves only this helper: the test is marked as failed, but the caller carries
    // on to its next check.
    QVERIFY(r.size() == 2);
    const QPoint punkt(r.at(0).toInt(), r.at(1).toInt());
    // The view's focus proxy is the inner widget that takes the page's input; mouse events sent to
    // the view itself would not reach the link.
    QWidget *flaeche = view->focusProxy();
    QTest::mouseMove(flaeche, punkt);
    QTest::mouseClick(flaeche, Qt::LeftButton, Qt::NoModifier, punkt);
}

// Undoes the two layers of a login body: first the form encoding around the field pelmoraparams,
// then the serialized map inside it. The flag passed to unserializeMap is the one initTestCase
// gives to serializeMap.
QMap<QString, QString> parameterAusFormular(const QByteArray &body)
{
    const QUrlQuery formular(QString::fromLatin1(body));
    const QString wert = formular.queryItemValue(QStringLiteral("pelmoraparams"), QUrl::FullyDecoded);
    return Tz::unserializeMap(wert, true);
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and the servers live as long as the
// object. webReiter must stay first: it expects exactly one request for the start page and takes
// the first logged request as the login. webReiterAllein counts from the number it finds.
class TestPelmoraKordoWebEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WarenkorbTest::initProgramm();
        m_vorgaben.anmeldungVerzoegerung = -1;
        // An empty function, so that a call from the window has no effect on the test process.
        m_vorgaben.beenden = [](int) {};
        QVERIFY(m_pelmora.start());
        QVERIFY(m_shop.start());
        QVERIFY(WarenkorbTest::setProfilFuer(m_pelmora));
        // The tests count requests at the shop server, so a page load must not be answered from
        // the cache instead.
        QWebEngineProfile::defaultProfile()->setHttpCacheType(QWebEngineProfile::NoCache);

        const QString shop = m_shop.url(QStringLiteral("/kordo/start.php")).toString();
        // The advertising text is markup escaped inside XML. Once parsed it reads as a paragraph
        // with [[4711|...]], which the tests expect to become the page's single link, for article
        // 4711. The shop address is escaped too before it replaces %1.
        const QString konfiguration =
            QStringLiteral("<config><kordo><kontakt show=\"T\"/>"
                           "<werbetext name=\"aktion\" titel=\"Aktion\">&lt;p&gt;[[4711|&lt;b&gt;Ölfilter&lt;/b&gt;]]"
                           "&lt;/p&gt;</werbetext>"
                           "<werbeurl1 titel=\"Shop\" shoplogin=\"T\">%1?seite=start</werbeurl1>"
                           "</kordo></config>")
                .arg(shop.toHtmlEscaped());
        m_konfiguration = konfiguration;
        // The configuration is captured by value, as the handler outlives this function. Requests
        // other than the configuration and the article lookup get an empty list.
        m_pelmora.setAntwortHandler([konfiguration](const TestPelmoraServer::Empfang &empfang) {
            if (empfang.requestKey == QLatin1String("config")) {
                Antwort antwort = Antwort::mitInhalt(konfiguration);
                antwort.rootAttribute = { { QStringLiteral("version"), QStringLiteral("59") } };
                return antwort;
            }
            if (empfang.requestKey == QLatin1String("artikelanfrage"))
                return Antwort::mitInhalt(WarenkorbTest::artikelAntwort(WarenkorbTest::artikelAnfrage(empfang.inhalt)));
            return Antwort::mitInhalt(QStringLiteral("<belegliste/>"));
        });

        // The map is percent-encoded before it goes in, because QUrlQuery reads percent sequences
        // in a value as already encoded. The finished query then has its "&" escaped for the href
        // attribute.
        QUrlQuery legen;
        legen.addQueryItem(QStringLiteral("pelmoraparams"),
                           QString::fromLatin1(QUrl::toPercentEncoding(Tz::serializeMap(
                               { { QStringLiteral("wa"), QStringLiteral("aa") }, { QStringLiteral("a"), QStringLiteral("123") } },
                               true))));
        // The ids are what klicke() looks for. Only the start and list pages and the download get
        // replies below; the other links are expected to be caught before the tab loads them.
        const QByteArray seite =
            html("<a id=\"liste\" href=\"/kordo/liste.php\">Liste</a>"
                 "<a id=\"pdf\" href=\"/kordo/Rechnung.pdf\">PDF</a>"
                 "<a id=\"blog\" href=\"/blog/a.php\">Blog</a>"
                 "<a id=\"fremd\" href=\"http://fremd.example/x?pelmoraparams=geheim&amp;y=2\">Fremd</a>"
                 "<a id=\"legen\" href=\"/kordo/legen.php?"
                 + legen.toString(QUrl::FullyEncoded).toLatin1().replace("&", "&amp;")
                 + "\">In den Warenkorb</a>"
                   "<a id=\"kesvan\" href=\"/kordo/x.php?kesvanitemid=77&amp;kesvansupplierid=5\">Kesvan</a>");
        m_shop.setReply(QStringLiteral("/kordo/start.php"), TestHttpServer::Reply::ok(seite, "text/html; charset=utf-8"));
        m_shop.setReply(QStringLiteral("/kordo/liste.php"), TestHttpServer::Reply::ok(html("Liste"), "text/html"));
        // The header proposes a name with path parts and its own suffix. webReiter checks that
        // neither shows up in the saved file.
        m_shop.setReply(QStringLiteral("/kordo/datei.bin"),
                        TestHttpServer::Reply::ok("Inhalt", "application/octet-stream")
                            .withHeader("Content-Disposition", "attachment; filename=\"../../boese.sh\""));
    }

    void webReiter()
    {
        // These record the addresses handed out for their scheme, so the test can compare them in
        // urls. Both are set up before the window exists.
        UrlOeffner web(QStringLiteral("http"));
        UrlOeffner dateien(QStringLiteral("file"));
        PelmoraKordo fenster(m_vorgaben);
        fenster.resize(1000, 700);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        fenster.slotAnmelden();

        auto *oben = fenster.findChild<QTabWidget *>(QStringLiteral("TabWid_oben"));
        QCOMPARE(oben->count(), 2); // the empty dealer panel goes
        QCOMPARE(oben->tabText(0), QStringLiteral("Aktion"));
        QCOMPARE(oben->tabText(1), QStringLiteral("Shop"));
        // The advertising text has to be the visible tab, as klickeErstenLink() sends real mouse
        // events to it.
        QCOMPARE(oben->currentIndex(), 0);
        auto *text = qobject_cast<QWebEngineView *>(oben->widget(0));
        auto *shop = qobject_cast<QWebEngineView *>(oben->widget(1));
        QVERIFY(text && shop);

        // The shop logs in by POST; its address carries no login.
        QTRY_COMPARE_WITH_TIMEOUT(m_shop.requestCount(QStringLiteral("/kordo/start.php")), 1, 20000);
        const TestHttpServer::Request anmeldung = m_shop.requests().first();
        QCOMPARE(anmeldung.method, QByteArray("POST"));
        QCOMPARE(anmeldung.query, QStringLiteral("seite=start"));
        const QMap<QString, QString> parameter = parameterAusFormular(anmeldung.body);
        QCOMPARE(parameter.value(QStringLiteral("pelmorapermalogin")), QStringLiteral("4711"));
        QCOMPARE(parameter.value(QStringLiteral("pelmorapermapasswort")), m_pelmora.profil().passwort);
        // A logged request does not mean that the page is ready. Without this wait klicke() could
        // run before the links exist.
        QTRY_VERIFY_WITH_TIMEOUT(webSeitenSkript(shop->page(), QStringLiteral("!!document.getElementById('liste')")).toBool(),
                                 20000);

        // An article link of the advertising text.
        QTRY_VERIFY_WITH_TIMEOUT(webSeitenSkript(text->page(), QStringLiteral("document.links.length")).toInt() == 1, 20000);
        // Every article link is looked up in the current basket tab.
        const auto artikelAnfragen = [this]() { return WarenkorbTest::artikelAnfragen(m_pelmora.empfangen()); };
        klickeErstenLink(text);
        // The list is rebuilt from the whole log on each call, so the expected size grows by one
        // per click: 1, 2, 3.
        QTRY_COMPARE_WITH_TIMEOUT(artikelAnfragen().size(), 1, 10000);
        QCOMPARE(artikelAnfragen().last().suchmuster, QStringLiteral("4711"));
        QCOMPARE(artikelAnfragen().last().suchtyp, int(PelmoraArtikelAnfrage::Exaktsuche));

        // The shop's own article links name the article by its id.
        klicke(shop->page(), QStringLiteral("legen"));
        QTRY_COMPARE_WITH_TIMEOUT(artikelAnfragen().size(), 2, 10000);
        // The link's serialized map held "a" = "123", which arrives here as article id 123. The
        // next link names its article in plain parameters instead, kesvanitemid=77.
        QCOMPARE(artikelAnfragen().last().suchtyp, int(PelmoraArtikelAnfrage::ArtikelId));
        QCOMPARE(artikelAnfragen().last().artikelid, 123);
        klicke(shop->page(), QStringLiteral("kesvan"));
        QTRY_COMPARE_WITH_TIMEOUT(artikelAnfragen().size(), 3, 10000);
        QCOMPARE(artikelAnfragen().last().artikelid, 77);
        // One position for each of the three clicks. Positions count from 0, so position 2 is the
        // last one, whose link carried kesvansupplierid=5.
        QCOMPARE(fenster.getAktuellerWarenkorbReiter()->getWarenkorb().getAnzahl(), 3);
        // The supplier the shop named goes with the position.
        QCOMPARE(fenster.getAktuellerWarenkorbReiter()->getWarenkorb().getPosition(2)->getLieferantId(), 5);

        // Leaving the shop: system browser, without the shop's parameters.
        klicke(shop->page(), QStringLiteral("fremd"));
        QTRY_COMPARE_WITH_TIMEOUT(web.urls.size(), 1, 10000);
        // Only pelmoraparams is dropped from the address; the foreign site's own y=2 stays.
        QCOMPARE(web.urls.last(), QUrl(QStringLiteral("http://fremd.example/x?y=2")));
        klicke(shop->page(), QStringLiteral("pdf"));
        QTRY_COMPARE_WITH_TIMEOUT(web.urls.size(), 2, 10000);
        // The PDF lies under /kordo/ like the list page, yet it is expected in the system browser.
        // The blog page is on the same server but outside /kordo/, and is expected there too.
        QCOMPARE(web.urls.last(), m_shop.url(QStringLiteral("/kordo/Rechnung.pdf")));
        klicke(shop->page(), QStringLiteral("blog"));
        QTRY_COMPARE_WITH_TIMEOUT(web.urls.size(), 3, 10000);
        QCOMPARE(web.urls.last(), m_shop.url(QStringLiteral("/blog/a.php")));

        // Staying in the shop: loaded in the tab, logged in again by POST.
        klicke(shop->page(), QStringLiteral("liste"));
        QTRY_COMPARE_WITH_TIMEOUT(m_shop.requestCount(QStringLiteral("/kordo/liste.php")), 1, 20000);
        TestHttpServer::Request liste;
        for (const TestHttpServer::Request &r : m_shop.requests()) {
            if (r.path == QLatin1String("/kordo/liste.php"))
                liste = r;
        }
        QCOMPARE(liste.method, QByteArray("POST"));
        QCOMPARE(parameterAusFormular(liste.body).value(QStringLiteral("pelmorapermalogin")), QStringLiteral("4711"));
        // Checked only after the list page was requested, so a load of the PDF in the tab would
        // have had time to show. The count of 3 shows that the list link opened nothing outside.
        QCOMPARE(m_shop.requestCount(QStringLiteral("/kordo/Rechnung.pdf")), 0);
        QCOMPARE(web.urls.size(), 3);

        // A download is saved under a new name in the temporary folder and
        // not opened: only its folder is shown.
        shop->page()->download(m_shop.url(QStringLiteral("/kordo/datei.bin")));
        // The file is read right after this wait, so the window must not report the path before
        // the content is complete.
        QTRY_VERIFY_WITH_TIMEOUT(!fenster.getLetzterDownload().isEmpty(), 20000);
        const QFileInfo datei(fenster.getLetzterDownload());
        QCOMPARE(datei.absolutePath(), Tz::getTempDir().absolutePath());
        // The name is 36 hex digits and dashes, the length of a UUID without braces. The suffix is
        // the subtype of application/octet-stream, neither "bin" from the address nor "sh" from
        // the header.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f-]{36}\\.octet-stream$")).match(datei.fileName()).hasMatch(),
                 qPrintable(datei.fileName()));
        QFile inhalt(datei.absoluteFilePath());
        QVERIFY(inhalt.open(QIODevice::ReadOnly));
        QCOMPARE(inhalt.readAll(), QByteArray("Inhalt"));
        QTRY_COMPARE_WITH_TIMEOUT(dateien.urls.size(), 1, 10000);
        QCOMPARE(dateien.urls.first(), QUrl::fromLocalFile(Tz::getTempDir().absolutePath()));
    }

    // The web tabs on their own, beside a page of the window: one tab per
    // advertising text and web link, the shop logged in by POST, the
    // articles of links handed on, a link of the shop's own site kept in its
    // tab with the back button on, and every tab but the window's page taken
    // away again.
    void webReiterAllein()
    {
        // Cuts off the outer element: "<config>" has 8 characters and "</config>" has 9, together
        // 17. What remains is the kordo element. Any change to the outer tags in initTestCase has
        // to be followed here.
        WarenkorbTest::setConfig(m_konfiguration.mid(8, m_konfiguration.size() - 17));
        QTabWidget tabs;
        tabs.resize(1000, 700);
        // A guarded pointer, so the end of the test can tell whether the page survived the removal
        // of its tab.
        QPointer<QWidget> eigene = new QWidget;
        tabs.addTab(eigene, QStringLiteral("Händler"));
        auto *zurueck = new QToolButton(&tabs);
        zurueck->setEnabled(false);
        // Declared after the tab widget, so it is destroyed before the tabs and the button it was
        // given.
        KordoWebReiter web(&tabs, eigene, zurueck);
        QList<KordoArtikelUebergabe> artikel;
        connect(&web, &KordoWebReiter::artikelGewaehlt, this,
                [&artikel](const KordoArtikelUebergabe &a) { artikel << a; });
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        // webReiter has already logged in to the same server, so only the increase counts.
        const int anmeldungen = m_shop.requestCount(QStringLiteral("/kordo/start.php"));

        QVERIFY(web.baueWebTabs(KordoSettings::instance()->getConfig().getKordo()));
        // The page given as the window's own keeps index 0, the web tabs follow it, and the first
        // of them becomes current.
        QCOMPARE(tabs.count(), 3);
        QCOMPARE(tabs.tabText(1), QStringLiteral("Aktion"));
        QCOMPARE(tabs.tabText(2), QStringLiteral("Shop"));
        QCOMPARE(tabs.currentIndex(), 1);
        auto *text = qobject_cast<QWebEngineView *>(tabs.widget(1));
        QPointer<QWebEngineView> shop = qobject_cast<QWebEngineView *>(tabs.widget(2));
        QVERIFY(text && shop);
        QTRY_COMPARE_WITH_TIMEOUT(m_shop.requestCount(QStringLiteral("/kordo/start.php")), anmeldungen + 1, 20000);
        QCOMPARE(m_shop.requests().last().method, QByteArray("POST"));

        QTRY_VERIFY_WITH_TIMEOUT(
            webSeitenSkript(text->page(), QStringLiteral("document.links.length")).toInt() == 1, 20000);
        klickeErstenLink(text);
        QTRY_COMPARE_WITH_TIMEOUT(artikel.size(), 1, 10000);
        QCOMPARE(artikel.last().artikelnummer, QStringLiteral("4711"));

        tabs.setCurrentWidget(shop);
        QTRY_VERIFY_WITH_TIMEOUT(
            webSeitenSkript(shop->page(), QStringLiteral("!!document.getElementById('liste')")).toBool(), 20000);
        klicke(shop->page(), QStringLiteral("legen"));
        QTRY_COMPARE_WITH_TIMEOUT(artikel.size(), 2, 10000);
        QCOMPARE(artikel.last().artikelId, 123);
        klicke(shop->page(), QStringLiteral("kesvan"));
        QTRY_COMPARE_WITH_TIMEOUT(artikel.size(), 3, 10000);
        QCOMPARE(artikel.last().artikelId, 77);
        QCOMPARE(artikel.last().lieferantId, 5);

        // The two article clicks must not have moved the shop tab to another page, so there is
        // nothing to go back to yet. The list link does load in the tab and turns the button on,
        // without reporting a fourth article.
        QVERIFY(!zurueck->isEnabled());
        klicke(shop->page(), QStringLiteral("liste"));
        QTRY_VERIFY_WITH_TIMEOUT(zurueck->isEnabled(), 20000);
        QCOMPARE(artikel.size(), 3);

        web.entferneWebTabs();
        // No tab is left, not even the window's own, but the two kinds of page fare differently:
        // the shop view is deleted, possibly only once the event loop runs, while the own page
        // stays alive and is deleted by the test.
        QCOMPARE(tabs.count(), 0);
        QTRY_VERIFY(shop.isNull());
        QVERIFY(!eigene.isNull());
        delete eigene;
    }

private:
    // The whole configuration as m_pelmora serves it; webReiterAllein takes its inner part from
    // here.
    QString m_konfiguration;
    // What the windows of these tests replace of their session.
    KordoSitzung::Vorgaben m_vorgaben;
    TestPelmoraServer m_pelmora;
    TestHttpServer m_shop;
};

// Supplies the application object that widgets need. The moc file is included below because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestPelmoraKordoWebEngine)
#include "tst_pelmorakordowebengine.moc"
