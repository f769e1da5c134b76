#include "tests/support/xtastatur.h"
#include "utils/tzwarten.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with a number field and its keeper of keys typed ahead, shown
// with the keyboard in the field; what each look-up would search is kept
// in gesucht.
struct Nummernfenster
{
    QWidget fenster;
    QLineEdit *feld = new QLineEdit(&fenster);
    TzVorauseingabe vorauseingabe{feld, &fenster};
    QStringList gesucht;

    Nummernfenster()
    {
        auto *layout = new QVBoxLayout(&fenster);
        layout->addWidget(feld);
        fenster.resize(300, 80);
        QObject::connect(&vorauseingabe, &TzVorauseingabe::suche, &fenster, [this]() {
            gesucht << feld->text();
            feld->clear();
        });
    }
    bool zeige()
    {
        fenster.show();
        fenster.activateWindow();
        if (!QTest::qWaitForWindowActive(&fenster))
            return false;
        feld->setFocus(Qt::OtherFocusReason);
        return feld->hasFocus();
    }
};

} // namespace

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
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    QWidget &fenster = nf.fenster;
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    const QStringList &gesucht = nf.gesucht;
    // The window of the wait shows at once.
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
    Nummernfenster nf;
    QVERIFY(nf.zeige());
    TzVorauseingabe &vorauseingabe = nf.vorauseingabe;
    const QStringList &gesucht = nf.gesucht;
    // The window of the wait shows at once.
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
