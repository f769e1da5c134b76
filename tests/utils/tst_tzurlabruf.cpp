#include "utils/tzurlabruf.h"

#include "tests/support/testhttpserver.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

using Reply = TestHttpServer::Reply;

class TestTzUrlAbruf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outcomes_data();
    void outcomes();
    void notWebAddressesAreNotFetched_data();
    void notWebAddressesAreNotFetched();
    void eventLoopGoesOnWhileFetching();
    void destroyedWhileRunningReportsNothing();

private:
    TestHttpServer m_server;
};

void TestTzUrlAbruf::initTestCase()
{
    QVERIFY(m_server.start());
    m_server.setReply(QStringLiteral("/bild"), Reply::ok(QByteArray(500, 'x'), "image/png"));
    m_server.setReply(QStringLiteral("/weiter"), Reply::redirect("/bild"));
    m_server.setReply(QStringLiteral("/zur-datei"), Reply::redirect("file:///etc/passwd"));
    m_server.setReply(QStringLiteral("/fehlt"), Reply::withStatus(404, "nicht da"));
    m_server.setReply(QStringLiteral("/gross"), Reply::ok(QByteArray(5000, 'g')));
    m_server.setReply(QStringLiteral("/still"), Reply::silent());
    m_server.setReply(QStringLiteral("/zu"), Reply::close());
}

void TestTzUrlAbruf::outcomes_data()
{
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<int>("zeitLimit");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<bool>("erfolg");
    QTest::addColumn<bool>("zuGross");

    QTest::newRow("ok") << "/bild" << 5000 << 1000 << 500 << true << false;
    QTest::newRow("ok, no limits") << "/gross" << 0 << 0 << 5000 << true << false;
    QTest::newRow("exactly at the limit") << "/bild" << 5000 << 500 << 500 << true << false;
    QTest::newRow("redirect followed") << "/weiter" << 5000 << 1000 << 500 << true << false;
    QTest::newRow("redirect to a file refused") << "/zur-datei" << 5000 << 1000 << 0 << false << false;
    QTest::newRow("http error") << "/fehlt" << 5000 << 1000 << 0 << false << false;
    QTest::newRow("too large") << "/gross" << 5000 << 1000 << 0 << false << true;
    QTest::newRow("silent server") << "/still" << 300 << 1000 << 0 << false << false;
    QTest::newRow("connection closed") << "/zu" << 5000 << 1000 << 0 << false << false;
}

void TestTzUrlAbruf::outcomes()
{
    QFETCH(QString, pfad);
    QFETCH(int, zeitLimit);
    QFETCH(int, maxBytes);
    QFETCH(int, laenge);
    QFETCH(bool, erfolg);
    QFETCH(bool, zuGross);

    TzUrlAbruf abruf(m_server.url(pfad), zeitLimit, maxBytes);
    QSignalSpy fertig(&abruf, &TzUrlAbruf::fertig);
    QVERIFY(!abruf.isFertig());
    QVERIFY(fertig.wait(10000));
    QVERIFY(abruf.isFertig());
    QCOMPARE(abruf.getData().size(), laenge);
    QCOMPARE(abruf.getError() == 0, erfolg);
    QCOMPARE(abruf.isZuGross(), zuGross);
    if (pfad == QLatin1String("/still"))
        QCOMPARE(abruf.getError(), int(TzUrlAbruf::FehlerZeitLimit));
    QCOMPARE(fertig.count(), 1);
}

void TestTzUrlAbruf::notWebAddressesAreNotFetched_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd"));
    QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://127.0.0.1/bild.png"));
    QTest::newRow("empty") << QUrl();
}

void TestTzUrlAbruf::notWebAddressesAreNotFetched()
{
    QFETCH(QUrl, url);
    TzUrlAbruf abruf(url, 1000, 1000);
    QSignalSpy fertig(&abruf, &TzUrlAbruf::fertig);
    QVERIFY(fertig.wait(2000));
    QCOMPARE(abruf.getError(), int(TzUrlAbruf::FehlerKeineWebAdresse));
    QVERIFY(abruf.getData().isEmpty());
}

void TestTzUrlAbruf::eventLoopGoesOnWhileFetching()
{
    // The caller gets control back at once; the answer comes later.
    TzUrlAbruf abruf(m_server.url(QStringLiteral("/still")), 400, 0);
    QVERIFY(!abruf.isFertig());
    bool zeitgeber = false;
    QTimer::singleShot(10, this, [&zeitgeber]() { zeitgeber = true; });
    QTRY_VERIFY(zeitgeber);
    QVERIFY(!abruf.isFertig());
    QTRY_VERIFY_WITH_TIMEOUT(abruf.isFertig(), 5000);
}

void TestTzUrlAbruf::destroyedWhileRunningReportsNothing()
{
    m_server.clearRequests();
    bool gemeldet = false;
    {
        auto *abruf = new TzUrlAbruf(m_server.url(QStringLiteral("/still")), 200, 0);
        connect(abruf, &TzUrlAbruf::fertig, this, [&gemeldet]() { gemeldet = true; });
        QVERIFY(m_server.waitForRequests(1));
        delete abruf;
    }
    // The fetch was stopped: the server sees its connection go.
    QTRY_COMPARE(m_server.openConnections(), 0);
    QVERIFY(!gemeldet);
}

QTEST_MAIN(TestTzUrlAbruf)
#include "tst_tzurlabruf.moc"
