#include "tests/support/xtastatur.h"
#include "utils/tzwarten.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// Keys typed ahead into a number field around the window of its look-up's
// wait, as the X server delivers them.
class TestTzVorauseingabeXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyPressedAsTheWaitEndsIsTypedAhead_data();
    void keyPressedAsTheWaitEndsIsTypedAhead();
    void capitalsTypedWhileTheWaitShowsKeepTheirCase_data();
    void capitalsTypedWhileTheWaitShowsKeepTheirCase();
};

void TestTzVorauseingabeXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    TzWarteDialog::install();
}

// The answer comes while the window of the wait has the keyboard, and the
// scanner's next key reaches the X server at that moment, before the
// window goes: the key was sent to a window that is gone once the program
// reads it. It is typed ahead all the same, and given to the number field
// after the look-up, with its Enter starting the next one; capitals typed
// with Shift keep their case.
void TestTzVorauseingabeXTasten::keyPressedAsTheWaitEndsIsTypedAhead_data()
{
    QTest::addColumn<QString>("getippt");
    QTest::addColumn<QString>("nummer");
    QTest::newRow("a digit") << "7\r"
                             << "7";
    QTest::newRow("capitals with Shift") << "AHK-3100\r"
                                         << "AHK-3100";
}

void TestTzVorauseingabeXTasten::keyPressedAsTheWaitEndsIsTypedAhead()
{
    QFETCH(QString, getippt);
    QFETCH(QString, nummer);
    QWidget fenster;
    auto *feld = new QLineEdit(&fenster);
    auto *layout = new QVBoxLayout(&fenster);
    layout->addWidget(feld);
    fenster.resize(300, 80);
    TzVorauseingabe vorauseingabe(feld, &fenster);
    QStringList gesucht;
    connect(&vorauseingabe, &TzVorauseingabe::suche, this, [&]() {
        gesucht << feld->text();
        feld->clear();
    });
    fenster.show();
    fenster.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    feld->setFocus(Qt::OtherFocusReason);
    QVERIFY(feld->hasFocus());

    const int anzeigeVorher = TzWarten::setAnzeigeVerzoegerung(0);
    const auto zurueck = qScopeGuard([anzeigeVorher]() { TzWarten::setAnzeigeVerzoegerung(anzeigeVorher); });
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    bool gesendet = false;
    vorauseingabe.beginneSuche();
    {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 10000);
        const auto fertig = [&]() {
            auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            if (!gesendet && dialog && dialog->isActiveWindow()) {
                // The keys are at the X server, sent to the window of the
                // wait, when the answer ends it.
                gesendet = true;
                tastatur.tippe(getippt, 1);
                const QDeadlineTimer frist(5000);
                while (!tastatur.isFertig() && !frist.hasExpired()) {
                }
            }
            return gesendet;
        };
        QCOMPARE(warten.warte(fertig, 5), TzWarten::Ergebnis::Fertig);
    }
    vorauseingabe.beendeSuche();
    QVERIFY(gesendet);
    QTRY_COMPARE(gesucht, QStringList{nummer});
    QTRY_VERIFY(!vorauseingabe.isOffen());
    QCOMPARE(QApplication::activeWindow(), &fenster);
}

void TestTzVorauseingabeXTasten::capitalsTypedWhileTheWaitShowsKeepTheirCase_data()
{
    QTest::addColumn<int>("verzoegerung");
    QTest::newRow("1 ms") << 1;
    QTest::newRow("5 ms") << 5;
}

// Numbers typed with Shift for their capitals while the window of the
// look-up's wait shows, read from the X connection since the wait blocks
// the number field: each key once, in order, with its case.
void TestTzVorauseingabeXTasten::capitalsTypedWhileTheWaitShowsKeepTheirCase()
{
    QFETCH(int, verzoegerung);
    QWidget fenster;
    auto *feld = new QLineEdit(&fenster);
    auto *layout = new QVBoxLayout(&fenster);
    layout->addWidget(feld);
    fenster.resize(300, 80);
    TzVorauseingabe vorauseingabe(feld, &fenster);
    QStringList gesucht;
    connect(&vorauseingabe, &TzVorauseingabe::suche, this, [&]() {
        gesucht << feld->text();
        feld->clear();
    });
    fenster.show();
    fenster.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fenster));
    feld->setFocus(Qt::OtherFocusReason);
    QVERIFY(feld->hasFocus());

    const int anzeigeVorher = TzWarten::setAnzeigeVerzoegerung(0);
    const auto zurueck = qScopeGuard([anzeigeVorher]() { TzWarten::setAnzeigeVerzoegerung(anzeigeVorher); });
    XTastatur tastatur;
    tastatur.setMitUmschalt(true);
    bool getippt = false;
    vorauseingabe.beginneSuche();
    {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 10000);
        const auto fertig = [&]() {
            auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            if (!getippt && dialog && dialog->isVisible()) {
                getippt = true;
                tastatur.tippe(QStringLiteral("AHK-3100\rW712/75\r"), verzoegerung);
            }
            return getippt && tastatur.isFertig();
        };
        QCOMPARE(warten.warte(fertig, 5), TzWarten::Ergebnis::Fertig);
        // What the server sent is read while the wait still shows.
        QGuiApplication::sync();
        QCoreApplication::processEvents();
    }
    vorauseingabe.beendeSuche();
    QTRY_COMPARE(gesucht, (QStringList{"AHK-3100", "W712/75"}));
    QTRY_VERIFY(!vorauseingabe.isOffen());
}

QTEST_MAIN(TestTzVorauseingabeXTasten)
#include "tst_tzvorauseingabextasten.moc"
