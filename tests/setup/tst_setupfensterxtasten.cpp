#include "setup/setup.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/xtastatur.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The assistant's window as it opens beside the client that the setup has
// just started, on an X server that gives a new window the keyboard only when
// it asks for it: the window takes the keyboard, and the Enter a user then
// presses goes on in the assistant, not in the client behind it.
class TestSetupFensterXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void vorDemClient_data();
    void vorDemClient();

private:
    QString pfad(const QString &relativ) const { return m_root.path() + QLatin1Char('/') + relativ; }

    QTemporaryDir m_root;
    std::unique_ptr<MitTestPlattform> m_plattform;
};

void TestSetupFensterXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    QVERIFY(m_root.isValid());
    richteUmgebungEin(m_root.path(), m_plattform);
    QVERIFY(m_plattform);
    (*m_plattform)->administrator = true;
}

void TestSetupFensterXTasten::vorDemClient_data()
{
    QTest::addColumn<QString>("programm"); // where the assistant was started from
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("naechsteSeite");

    // The copy that the uninstaller started in the temporary folder.
    QTest::newRow("the uninstaller") << "tmp/Vellgrund/0815-kopie/PelmoraKordo/uninstall" << false
                                     << int(Setup::UninstallPageId);
    QTest::newRow("the installation") << "quelle/Setup/bin/setup" << true << int(Setup::PelmoraKordoEulaPageId);
}

void TestSetupFensterXTasten::vorDemClient()
{
    QFETCH(QString, programm);
    QFETCH(bool, complete);
    QFETCH(int, naechsteSeite);

    // The client, with the keyboard in a field of its own.
    QLineEdit client;
    client.setWindowTitle(QStringLiteral("Pelmora kordo"));
    client.show();
    client.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&client));
    QSignalSpy clientEnter(&client, &QLineEdit::returnPressed);

    legeDateien(m_root.path(), {programm, QStringLiteral("quelle/PelmoraKordo/")});
    Setup::setProgramPathForTesting(pfad(programm));
    auto setup = std::make_unique<Setup>(complete);
    // The runs themselves do not start.
    QObject::disconnect(setup.get(), &QWizard::currentIdChanged, setup.get(), nullptr);
    setup->show();
    QVERIFY(QTest::qWaitForWindowExposed(setup.get()));
    QCOMPARE(setup->currentId(), int(Setup::IntroPageId));
    QTRY_VERIFY_WITH_TIMEOUT(setup->isActiveWindow(), 5000);

    XTastatur tastatur;
    tastatur.tippe(QStringLiteral("\n"), 0);
    QVERIFY(tastatur.warteBisAngekommen());
    QTRY_COMPARE(setup->currentId(), naechsteSeite);
    QCOMPARE(clientEnter.count(), 0);
}

QTEST_MAIN(TestSetupFensterXTasten)
#include "tst_setupfensterxtasten.moc"
