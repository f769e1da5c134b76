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
    void keyPressedAsTheWaitEndsIsTypedAhead();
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
// after the look-up, with its Enter starting the next one.
void TestTzVorauseingabeXTasten::keyPressedAsTheWaitEndsIsTypedAhead()
{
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
    bool getippt = false;
    vorauseingabe.beginneSuche();
    {
        TzWarten warten(QStringLiteral("Pelmora-Server 10.0.0.1"), 10000);
        const auto fertig = [&]() {
            auto *dialog = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            if (!getippt && dialog && dialog->isActiveWindow()) {
                // The keys are at the X server, sent to the window of the
                // wait, when the answer ends it.
                getippt = true;
                tastatur.tippe(QStringLiteral("7\r"), 1);
                const QDeadlineTimer frist(5000);
                while (!tastatur.isFertig() && !frist.hasExpired()) {
                }
            }
            return getippt;
        };
        QCOMPARE(warten.warte(fertig, 5), TzWarten::Ergebnis::Fertig);
    }
    vorauseingabe.beendeSuche();
    QVERIFY(getippt);
    QTRY_COMPARE(gesucht, QStringList{"7"});
    QTRY_VERIFY(!vorauseingabe.isOffen());
    QCOMPARE(QApplication::activeWindow(), &fenster);
}

QTEST_MAIN(TestTzVorauseingabeXTasten)
#include "tst_tzvorauseingabextasten.moc"
