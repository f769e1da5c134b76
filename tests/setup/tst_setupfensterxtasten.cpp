#include "setup/setup.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/fensterfolge.h"
#include "tests/support/widgeteingabe.h"
#include "tests/support/xtastatur.h"
#include "utils/tzmeldung.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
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
    void weiterNachDemVirenscannerHinweis_data();
    void weiterNachDemVirenscannerHinweis();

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

void TestSetupFensterXTasten::weiterNachDemVirenscannerHinweis_data()
{
    QTest::addColumn<bool>("administrator");
    // An administrator's folder page has its folder field; a normal
    // account's says that the database is not installed and has no field.
    QTest::newRow("administrator") << true;
    QTest::newRow("normal account") << false;
}

// The user goes through the assistant with Enter, accepts the database's
// licence and confirms the notice on virus scanners with "JA" and Enter (a
// normal account, whose database will not be installed, gets none):
// on the database's folder page the keyboard is in its first field, or on
// "Weiter" where it has none, never on "Zurück", and his next Enter goes on.
void TestSetupFensterXTasten::weiterNachDemVirenscannerHinweis()
{
    QFETCH(bool, administrator);
    (*m_plattform)->administrator = administrator;
    const auto zurueck = qScopeGuard([this]() { (*m_plattform)->administrator = true; });
    // "Sie sind als Benutzer ... Soll trotzdem fortgefahren werden?": yes.
    TzMeldung::setBoxHook([](const TzMeldung::Box &) { return 0; });
    const auto ohneHook = qScopeGuard([]() { TzMeldung::setBoxHook(TzMeldung::BoxHook()); });
    Setup::resetVirusNoticeConfirmedForTesting();
    const QString programm = QStringLiteral("quelle/Setup/bin/setup");
    // With the client after the database, the walk ends before the
    // install page starts a run.
    legeDateien(m_root.path(),
                {programm, QStringLiteral("quelle/PostgreSQL/data/"), QStringLiteral("quelle/PelmoraKordo/")});
    Setup::setProgramPathForTesting(pfad(programm));
    auto setup = std::make_unique<Setup>(true);
    setup->show();
    setup->activateWindow();
    QVERIFY(QTest::qWaitFor([&setup]() { return QGuiApplication::focusWindow() == setup->windowHandle(); }, 10000));
    XTastatur tastatur;
    const auto enter = [&tastatur]() { tastatur.druecke({{QStringLiteral("Return"), true}, {QStringLiteral("Return"), false}}); };
    enter();
    QTRY_COMPARE(setup->currentId(), int(Setup::PostgreSQLEulaPageId));
    auto *ja = setup->currentPage()->findChild<QRadioButton *>(QStringLiteral("Radio_ja"));
    QVERIFY(ja);
    ja->setFocus(Qt::TabFocusReason);
    tastatur.druecke({{QStringLiteral("space"), true}, {QStringLiteral("space"), false}});
    QTRY_VERIFY(ja->isChecked());
    Fensterfolge folge;
    tastatur.setMitUmschalt(true);
    folge.schritt("DlgCodeEingabe", [&tastatur]() { tastatur.tippe(QStringLiteral("JA\r"), 100, {}, 300); });
    // A notice the keys left open is closed, so that the test fails instead
    // of waiting.
    QTimer::singleShot(20000, setup.get(), []() {
        if (auto *offen = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            offen->reject();
    });
    enter();
    QTRY_COMPARE_WITH_TIMEOUT(setup->currentId(), int(Setup::PostgreSQLDirectoryPageId), 10000);
    // A normal account gets no notice for a database that will not be installed.
    QCOMPARE(folge.isFertig(), administrator);
    QVERIFY(QTest::qWaitFor([&setup]() { return QGuiApplication::focusWindow() == setup->windowHandle(); }, 10000));
    WidgetEingabe::bild(setup.get(), QStringLiteral("setup_nach_virenscannerhinweis_")
                                         + QString::fromLatin1(QTest::currentDataTag()));
    QWidget *fokus = QApplication::focusWidget();
    QVERIFY(fokus);
    QVERIFY2(fokus != setup->button(QWizard::BackButton), qPrintable(fokus->objectName()));
    QVERIFY2(fokus->isVisible() && fokus->isEnabled(), qPrintable(fokus->objectName()));
    QVERIFY2(setup->currentPage()->isAncestorOf(fokus) || fokus == setup->button(QWizard::NextButton),
             qPrintable(fokus->objectName()));
    QCOMPARE(setup->currentPage()->isAncestorOf(fokus), administrator);
    enter();
    QTRY_COMPARE(setup->currentId(), int(Setup::PelmoraKordoEulaPageId));
}

QTEST_MAIN(TestSetupFensterXTasten)
#include "tst_setupfensterxtasten.moc"
