#include "client/kordowebsandbox.h"

#include <QtTest>

// Chromium's sandbox for the web tabs: the client switches it off only for a
// process of root, which Chromium refuses to sandbox, and then says so.
class TestKordoWebSandbox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyRootRunsWithoutSandbox_data();
    void onlyRootRunsWithoutSandbox();

private:
    QByteArray m_vorher;
    bool m_warGesetzt = false;
};

void TestKordoWebSandbox::init()
{
    m_warGesetzt = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    m_vorher = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

void TestKordoWebSandbox::cleanup()
{
    if (m_warGesetzt)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", m_vorher);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

void TestKordoWebSandbox::onlyRootRunsWithoutSandbox_data()
{
    QTest::addColumn<uint>("benutzer");
    QTest::addColumn<QByteArray>("umgebung"); // null: not set by the caller
    QTest::addColumn<bool>("ohneSandbox");
    QTest::addColumn<QByteArray>("danach");
    QTest::newRow("user") << 1000u << QByteArray() << false << QByteArray();
    QTest::newRow("another user") << 65534u << QByteArray() << false << QByteArray();
    QTest::newRow("root") << 0u << QByteArray() << true << QByteArray("1");
    // Whoever starts the client may still switch the sandbox off: that is
    // reported, not hidden.
    QTest::newRow("user, switched off by the caller") << 1000u << QByteArray("1") << true << QByteArray("1");
    QTest::newRow("user, caller's 0") << 1000u << QByteArray("0") << false << QByteArray("0");
}

void TestKordoWebSandbox::onlyRootRunsWithoutSandbox()
{
    QFETCH(uint, benutzer);
    QFETCH(QByteArray, umgebung);
    QFETCH(bool, ohneSandbox);
    QFETCH(QByteArray, danach);
    if (!umgebung.isNull())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", umgebung);

    QCOMPARE(KordoWebSandbox::richteEin(benutzer), ohneSandbox);
    QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), danach);
    QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), !danach.isNull());
    if (ohneSandbox)
        QVERIFY(KordoWebSandbox::getWarnung(benutzer).contains(QStringLiteral("ohne die Sandbox")));
}

QTEST_GUILESS_MAIN(TestKordoWebSandbox)
#include "tst_kordowebsandbox.moc"
