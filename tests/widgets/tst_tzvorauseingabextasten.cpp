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
    void scanIsToldByItsGapsAndItsEnd_data();
    void scanIsToldByItsGapsAndItsEnd();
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

void TestTzVorauseingabeXTasten::scanIsToldByItsGapsAndItsEnd_data()
{
    QTest::addColumn<QList<qint32>>("luecken");
    QTest::addColumn<qint32>("enterNach");
    QTest::addColumn<bool>("scan");
    // A code of ten keys at an even pace: a scanner's 1 and 5 ms, 20 ms on
    // a busy machine, a hurried person's 40 ms and an ordinary one's 100 ms;
    // with its Enter at the same pace, without any, and as a key of its own
    // half a second later.
    for (const qint32 luecke : {1, 5, 20, 40, 100}) {
        const QList<qint32> lauf = QVector<qint32>(9, luecke).toList();
        const bool scanner = luecke <= 20;
        QTest::newRow(qPrintable(QStringLiteral("%1 ms, Enter").arg(luecke))) << lauf << luecke << scanner;
        QTest::newRow(qPrintable(QStringLiteral("%1 ms, no Enter").arg(luecke))) << lauf << -1 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 ms, Enter 500 ms late").arg(luecke))) << lauf << 500 << scanner;
    }
    // A busy moment stretches a gap or two of a scan; a person's keys now
    // and then overlap.
    QTest::newRow("scan with two gaps of a busy moment")
        << QList<qint32>{1, 1, 90, 1, 1, 120, 1, 1, 1} << 1 << true;
    QTest::newRow("person's keys overlapping now and then")
        << QList<qint32>{40, 8, 45, 38, 12, 41, 39} << 60 << false;
    // A short text and its Enter a moment later is a person's answer; too
    // few keys for a late Enter to make them a scan.
    QTest::newRow("one key and Enter at once") << QList<qint32>{} << 2 << true;
    QTest::newRow("one key and Enter 150 ms later") << QList<qint32>{} << 150 << false;
    QTest::newRow("three keys at 1 ms, Enter 500 ms late") << QList<qint32>{1, 1} << 500 << false;
    QTest::newRow("four keys at 1 ms, Enter 1500 ms late") << QList<qint32>{1, 1, 1} << 1500 << true;
    QTest::newRow("four keys at 1 ms, Enter 1600 ms late") << QList<qint32>{1, 1, 1} << 1600 << false;
}

// The one rule that tells a scanner's run from a person's typing, by the
// gaps of its keys on the X server's clock and by its end.
void TestTzVorauseingabeXTasten::scanIsToldByItsGapsAndItsEnd()
{
    QFETCH(QList<qint32>, luecken);
    QFETCH(qint32, enterNach);
    QFETCH(bool, scan);
    QCOMPARE(TzVorauseingabe::isScan(luecken, enterNach), scan);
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
