/*
 * Checks which navigations of a web page are followed, which are reported through linkClicked
 * instead, and which are refused without a signal. The decision is tested as a table on a bare
 * page, by calling acceptNavigationRequest() directly, and then end to end with mouse clicks into
 * pages from a local HTTP server. The server gets its replies once; init() then builds a new
 * window, view and page and empties the request log, so counts start at zero. The end-to-end tests
 * load with lade(), locate elements with mitte(), click with klicke(), and compare signals, title,
 * address and request counts.
 */
#include "widgets/tzwebenginepage.h"
#include "widgets/tzwebengineview.h"

#include "tests/support/testhttpserver.h"
#include "tests/support/webseitenskript.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtTest>

namespace {

// Exposes the navigation decision.
class OffeneSeite : public TzWebEnginePage
{
public:
    using TzWebEnginePage::TzWebEnginePage;
    using TzWebEnginePage::acceptNavigationRequest;
};

// Builds a page whose title tells the tests which document is showing. Both arguments are inserted
// as they are, so the callers pass finished markup.
QByteArray html(const QByteArray &titel, const QByteArray &inhalt)
{
    // Without a body margin and with links as 40 pixel blocks, positions can be worked out: the
    // three links of the start page lie at y 0..39, 40..79 and 80..119, with middles at 20, 60 and
    // 100.
    return "<!DOCTYPE html><html><head><title>" + titel
           + "</title><style>body{margin:0;font:16px sans-serif}a{display:block;height:40px}</style></head><body>"
           + inhalt + "</body></html>";
}


// The middle of an element of the page, in the view's coordinates.
QPoint mitte(QWebEnginePage *seite, const QString &id)
{
    // The rectangle is relative to the page's viewport, which matches view coordinates as long as
    // the page is not zoomed. An unknown id makes the script fail on null, so no pair of numbers
    // comes back.
    const QVariantList r = webSeitenSkript(seite, QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                      ".getBoundingClientRect();return [r.left+r.width/2,"
                                                      "r.top+r.height/2];})()")
                                             .arg(id))
                               .toList();
    // The point (-1, -1) stands for an element that was not found; a caller can tell it from a hit
    // by its negative y.
    return r.size() == 2 ? QPoint(r.at(0).toInt(), r.at(1).toInt()) : QPoint(-1, -1);
}

// A left click into the page, as the user makes it.
void klicke(TzWebEngineView &view, const QPoint &punkt)
{
    // Qt WebEngine takes its input in an inner widget, which the view names as its focus proxy.
    // Events sent to the view itself would not reach the page.
    QWidget *flaeche = view.focusProxy();
    QTest::mouseMove(flaeche, punkt);
    QTest::mouseClick(flaeche, Qt::LeftButton, Qt::NoModifier, punkt);
}

} // namespace

// Qt Test calls initTestCase() once and init() before each test function and each data row, so the
// rows of entscheidung() get a new window too, although they work on a page of their own.
class TestTzWebEngineView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void entscheidung_data();
    void entscheidung();
    void laedtUndLaedtNeu();
    void linkKlickWirdGemeldet();
    void umleitungWirdGefolgt();
    void rahmenNavigiertSelbst();
    void neuesFensterWirdGemeldetUndGeloescht();

private:
    // Loads a path of the test server and waits for the end. True means that loadFinished came
    // within 20 seconds and reported success.
    bool lade(const QString &pfad);

    TestHttpServer m_server;
    // View and page belong to the widget tree under m_fenster. Both pointers become stale when
    // init() replaces the window and are set again right after.
    TzWebEngineView *m_view = nullptr;
    TzWebEnginePage *m_seite = nullptr;
    QScopedPointer<QWidget> m_fenster;
};

void TestTzWebEngineView::initTestCase()
{
    QVERIFY(m_server.start());
    // Links are relative to the server, so the markup needs no port. The start page offers one
    // link per case: an ordinary one, one with a scheme that is not web, and one that asks for a
    // new window.
    m_server.setReply(QStringLiteral("/"),
                      TestHttpServer::Reply::ok(html("Start", "<a id=\"link\" href=\"/ziel\">Zum Ziel</a>"
                                                              "<a id=\"ftp\" href=\"ftp://127.0.0.1/x\">FTP</a>"
                                                              "<a id=\"neu\" href=\"/fenster\" target=\"_blank\">"
                                                              "Neues Fenster</a>"),
                                                "text/html; charset=utf-8"));
    m_server.setReply(QStringLiteral("/ziel"), TestHttpServer::Reply::ok(html("Ziel", "Ziel"), "text/html"));
    m_server.setReply(QStringLiteral("/fenster"), TestHttpServer::Reply::ok(html("Fenster", "Fenster"), "text/html"));
    m_server.setReply(QStringLiteral("/alt"), TestHttpServer::Reply::redirect("/neu"));
    m_server.setReply(QStringLiteral("/neu"), TestHttpServer::Reply::ok(html("Neu", "umgezogen"), "text/html"));
    // The frame has no border and starts at (0, 100), so a point in the frame is the same point in
    // the view with 100 added to y. rahmenNavigiertSelbst() counts on these numbers.
    m_server.setReply(QStringLiteral("/mitrahmen"),
                      TestHttpServer::Reply::ok(html("Rahmen", "<iframe id=\"rahmen\" src=\"/innen\" "
                                                               "style=\"position:absolute;left:0;top:100px;"
                                                               "width:300px;height:200px;border:0\"></iframe>"),
                                                "text/html"));
    m_server.setReply(QStringLiteral("/innen"),
                      TestHttpServer::Reply::ok(html("Innen", "<a id=\"weiter\" href=\"/innen2\">Weiter</a>"),
                                                "text/html"));
    m_server.setReply(QStringLiteral("/innen2"), TestHttpServer::Reply::ok(html("Innen2", "zwei"), "text/html"));
    // The tests count requests at the server. With a cache, a reload or a second visit to "/"
    // could be answered without one.
    QWebEngineProfile::defaultProfile()->setHttpCacheType(QWebEngineProfile::NoCache);
}

void TestTzWebEngineView::init()
{
    // A fresh window per test, so no history or open window carries over.
    m_fenster.reset(new QWidget);
    // Window and view have the same size and no layout lies between them, so the page is 640
    // pixels wide.
    m_fenster->resize(640, 480);
    m_view = new TzWebEngineView(m_fenster.data());
    m_view->resize(640, 480);
    // The view is the parent of the page, so replacing the window destroys both.
    m_seite = new TzWebEnginePage(m_view);
    m_view->setPage(m_seite);
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.data()));
    // Only the log of requests is emptied; the replies set in initTestCase() are still needed by
    // the tests.
    m_server.clearRequests();
}

bool TestTzWebEngineView::lade(const QString &pfad)
{
    // The spy has to exist before load() is called, or an early loadFinished could be missed.
    QSignalSpy fertig(m_seite, &QWebEnginePage::loadFinished);
    m_view->load(m_server.url(pfad));
    // The order of the operands matters: after a timeout the spy may be empty, and last() must not
    // be called on an empty list.
    return fertig.wait(20000) && fertig.last().at(0).toBool();
}

// Each row is one call of the decision. folgt is the expected return value, gemeldet says whether
// linkClicked is expected; both false means refused without a word. The type travels as int and is
// cast back in entscheidung().
void TestTzWebEngineView::entscheidung_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("hauptRahmen");
    QTest::addColumn<bool>("fenster");
    QTest::addColumn<bool>("folgt");
    QTest::addColumn<bool>("gemeldet");
    const QUrl web(QStringLiteral("https://shop.kordo.test/artikel?id=4"));
    QTest::newRow("clicked link") << web << int(QWebEnginePage::NavigationTypeLinkClicked) << true << false
                                  << false << true;
    QTest::newRow("typed") << web << int(QWebEnginePage::NavigationTypeTyped) << true << false << true << false;
    QTest::newRow("form") << web << int(QWebEnginePage::NavigationTypeFormSubmitted) << true << false << true
                          << false;
    QTest::newRow("back/forward") << web << int(QWebEnginePage::NavigationTypeBackForward) << true << false << true
                                  << false;
    QTest::newRow("reload") << web << int(QWebEnginePage::NavigationTypeReload) << true << false << true << false;
    QTest::newRow("redirect") << web << int(QWebEnginePage::NavigationTypeRedirect) << true << false << true
                              << false;
    // A main-frame navigation of type Other is treated like a clicked link: reported and not
    // followed.
    QTest::newRow("other") << web << int(QWebEnginePage::NavigationTypeOther) << true << false << false << true;
    // Address and type are those of the first row. Only the frame differs, and that turns both
    // results around: a sub-frame navigates by itself and reports nothing.
    QTest::newRow("sub-frame link") << web << int(QWebEnginePage::NavigationTypeLinkClicked) << false << false
                                    << true << false;
    QTest::newRow("sub-frame redirect") << web << int(QWebEnginePage::NavigationTypeRedirect) << false << false
                                        << true << false;
    QTest::newRow("http link") << QUrl(QStringLiteral("http://127.0.0.1/x"))
                               << int(QWebEnginePage::NavigationTypeLinkClicked) << true << false << false << true;
    QTest::newRow("file link: refused, not reported")
        << QUrl(QStringLiteral("file:///etc/passwd")) << int(QWebEnginePage::NavigationTypeLinkClicked) << true
        << false << false << false;
    QTest::newRow("javascript link: refused, not reported")
        << QUrl(QStringLiteral("javascript:alert(1)")) << int(QWebEnginePage::NavigationTypeLinkClicked) << true
        << false << false << false;
    QTest::newRow("custom scheme: refused, not reported")
        << QUrl(QStringLiteral("kesvan://start")) << int(QWebEnginePage::NavigationTypeOther) << true << false
        << false << false;
    // QUrl stores a scheme in lower case, so the capitals here also show that the spelling of the
    // link does not matter.
    QTest::newRow("article number link: reported, not followed")
        << QUrl(QStringLiteral("ARTIKELNUMMER:4711")) << int(QWebEnginePage::NavigationTypeLinkClicked) << true
        << false << false << true;
    QTest::newRow("article id link: reported, not followed")
        << QUrl(QStringLiteral("artikelid:55120")) << int(QWebEnginePage::NavigationTypeLinkClicked) << true << false
        << false << true;
    // The same address and type are followed in the "typed" row. With fenster set, the page only
    // reports where it was sent.
    QTest::newRow("window page: typed address reported") << web << int(QWebEnginePage::NavigationTypeTyped) << true
                                                         << true << false << true;
    QTest::newRow("window page: file refused silently")
        << QUrl(QStringLiteral("file:///tmp/x")) << int(QWebEnginePage::NavigationTypeTyped) << true << true << false
        << false;
}

void TestTzWebEngineView::entscheidung()
{
    QFETCH(QUrl, url);
    QFETCH(int, typ);
    QFETCH(bool, hauptRahmen);
    QFETCH(bool, fenster);
    QFETCH(bool, folgt);
    QFETCH(bool, gemeldet);
    OffeneSeite seite;
    // The mode has to be set before the decision is asked for, since it changes the answer.
    seite.setFensterSeite(fenster);
    QSignalSpy spy(&seite, &TzWebEnginePage::linkClicked);
    QCOMPARE(seite.acceptNavigationRequest(url, QWebEnginePage::NavigationType(typ), hauptRahmen), folgt);
    // The exact count also catches an address that is reported twice.
    QCOMPARE(spy.count(), gemeldet ? 1 : 0);
    if (gemeldet)
        QCOMPARE(spy.first().at(0).toUrl(), url);
}

void TestTzWebEngineView::laedtUndLaedtNeu()
{
    QSignalSpy links(m_seite, &TzWebEnginePage::linkClicked);
    QVERIFY(lade(QStringLiteral("/")));
    QCOMPARE(m_seite->title(), QStringLiteral("Start"));
    QCOMPARE(m_server.requestCount(QStringLiteral("/")), 1);

    // This spy starts after the first load has finished, so the signal it waits for belongs to the
    // reload.
    QSignalSpy fertig(m_seite, &QWebEnginePage::loadFinished);
    m_seite->triggerAction(QWebEnginePage::Reload);
    QVERIFY(fertig.wait(20000));
    // One request from lade() and one from the reload make two.
    QCOMPARE(m_server.requestCount(QStringLiteral("/")), 2);
    QCOMPARE(links.count(), 0);
}

void TestTzWebEngineView::linkKlickWirdGemeldet()
{
    QVERIFY(lade(QStringLiteral("/")));
    QSignalSpy links(m_seite, &TzWebEnginePage::linkClicked);
    const QPoint punkt = mitte(m_seite, QStringLiteral("link"));
    // Catches the (-1, -1) of mitte(). The link fills the first 40 pixels at full width, so the
    // expected point is (320, 20).
    QVERIFY(punkt.y() > 0);
    klicke(*m_view, punkt);
    // The click is handled in the page's own process, so the signal arrives only later through the
    // event loop.
    QVERIFY(links.wait(10000));
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.first().at(0).toUrl(), m_server.url(QStringLiteral("/ziel")));

    // Only web links are reported; none of them is followed.
    klicke(*m_view, mitte(m_seite, QStringLiteral("ftp")));
    // That nothing is reported cannot be waited for, so this second click marks the end. Had the
    // ftp link been reported, the count would reach 2 with the wrong address last, or go beyond 2.
    klicke(*m_view, mitte(m_seite, QStringLiteral("link")));
    QTRY_COMPARE_WITH_TIMEOUT(links.count(), 2, 10000);
    QCOMPARE(links.last().at(0).toUrl(), m_server.url(QStringLiteral("/ziel")));
    QCOMPARE(m_seite->title(), QStringLiteral("Start"));
    QCOMPARE(m_seite->url(), m_server.url(QStringLiteral("/")));
    QCOMPARE(m_server.requestCount(QStringLiteral("/ziel")), 0);
}

// The first request comes from load() and the server answers it with a redirect. The page has to
// arrive at the target, with one request there and no report.
void TestTzWebEngineView::umleitungWirdGefolgt()
{
    QSignalSpy links(m_seite, &TzWebEnginePage::linkClicked);
    QVERIFY(lade(QStringLiteral("/alt")));
    QCOMPARE(m_seite->title(), QStringLiteral("Neu"));
    QCOMPARE(m_seite->url(), m_server.url(QStringLiteral("/neu")));
    QCOMPARE(m_server.requestCount(QStringLiteral("/neu")), 1);
    QCOMPARE(links.count(), 0);
}

void TestTzWebEngineView::rahmenNavigiertSelbst()
{
    QSignalSpy links(m_seite, &TzWebEnginePage::linkClicked);
    QVERIFY(lade(QStringLiteral("/mitrahmen")));
    // A request for the inner page only shows that the frame began to load. The click also needs
    // the finished document, hence the second wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/innen")), 1, 10000);
    // The link inside the frame: at the frame's offset plus the link's middle.
    QTRY_VERIFY_WITH_TIMEOUT(webSeitenSkript(m_seite, QStringLiteral("document.getElementById('rahmen').contentDocument"
                                                           ".readyState"))
                                     .toString()
                                 == QStringLiteral("complete"),
                             10000);
    // In the frame this is (40, 20): 120 less the frame's offset of 100 gives the middle of the 40
    // pixel high link.
    klicke(*m_view, QPoint(40, 120));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/innen2")), 1, 10000);
    QCOMPARE(links.count(), 0);
    // The address of the outer page stays, because only the frame has moved on.
    QCOMPARE(m_seite->url(), m_server.url(QStringLiteral("/mitrahmen")));
}

void TestTzWebEngineView::neuesFensterWirdGemeldetUndGeloescht()
{
    QVERIFY(lade(QStringLiteral("/")));
    // The spy sits on the page that holds the link, so the address wanted for the new window has
    // to be reported there.
    QSignalSpy links(m_seite, &TzWebEnginePage::linkClicked);
    klicke(*m_view, mitte(m_seite, QStringLiteral("neu")));
    QVERIFY(links.wait(10000));
    QCOMPARE(links.first().at(0).toUrl(), m_server.url(QStringLiteral("/fenster")));
    // The window's view was only the messenger: it is gone again, nothing
    // was loaded, and the page stays where it was.
    QTRY_COMPARE_WITH_TIMEOUT(m_view->findChildren<TzWebEngineView *>().size(), 0, 10000);
    QCOMPARE(m_server.requestCount(QStringLiteral("/fenster")), 0);
    QCOMPARE(m_seite->title(), QStringLiteral("Start"));
}

int main(int argc, char *argv[])
{
    // Qt WebEngine needs this attribute before the application object exists, which is why main()
    // is written out here.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application, so the test and the window it owns are destroyed first.
    TestTzWebEngineView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tzwebengineview.moc"
