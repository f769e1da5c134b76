#include "tests/support/xtastatur.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

// The waits of the tests that type through the X server: one that gives up
// says what it waited for and what stood in the program instead, so that a
// test that runs out of time can be told from the log.
class TestXTastaturXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void warteSagtWasStattDessenStand_data();
    void warteSagtWasStattDessenStand();
};

void TestXTastaturXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
}

void TestXTastaturXTasten::warteSagtWasStattDessenStand_data()
{
    // What the message must name, beside the wait itself.
    QTest::addColumn<QString>("teil");
    QTest::newRow("the active window") << "active window QWidget(fenster)";
    QTest::newRow("the window with Qt's keyboard") << "keyboard (Qt) QWidget(fenster)";
    QTest::newRow("the window with the X server's keyboard") << "keyboard (X server) QWidget(fenster)";
    QTest::newRow("the focus widget") << "focus widget QLineEdit(feld) in QWidget(fenster)";
    QTest::newRow("the keys the X server sent") << "q at ";
    QTest::newRow("where they reached") << "to QLineEdit(feld) in QWidget(fenster)";
    QTest::newRow("the shortcut of a button that took a key")
        << "F12 as a shortcut of QPushButton(knopf) in QWidget(fenster)";
}

// A window has the keyboard in its field and the clerk typed "q", then F12,
// the function key of its button: a wait for something that does not come
// gives up after its time, and its message names what it waited for and what
// stood instead.
void TestXTastaturXTasten::warteSagtWasStattDessenStand()
{
    QFETCH(QString, teil);
    QWidget fenster;
    fenster.setObjectName(QStringLiteral("fenster"));
    auto *feld = new QLineEdit(&fenster);
    feld->setObjectName(QStringLiteral("feld"));
    auto *knopf = new QPushButton(QStringLiteral("Senden (F12)"), &fenster);
    knopf->setObjectName(QStringLiteral("knopf"));
    int gedrueckt = 0;
    // A shortcut of the button's own, as a function key is made for one.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F12), knopf), &QShortcut::activated, knopf,
                     [&gedrueckt]() { ++gedrueckt; });
    auto *layout = new QVBoxLayout(&fenster);
    layout->addWidget(feld);
    layout->addWidget(knopf);
    fenster.resize(300, 110);
    fenster.show();
    XTASTEN_TRY_VERIFY(XTastatur::isZuSehen(fenster.winId()), 10000);
    XTastatur::gibTastatur(fenster.winId());
    QVERIFY(XTastatur::warteAufTastatur(&fenster, 10000));
    feld->setFocus();
    XTastatur tastatur;
    tastatur.tippe(QStringLiteral("q"), 5);
    QVERIFY(tastatur.warteBisAngekommen());
    XTASTEN_TRY_COMPARE(feld->text(), QStringLiteral("q"), 10000);
    tastatur.druecke({{QStringLiteral("F12"), true}, {QStringLiteral("F12"), false, 30}});
    XTASTEN_TRY_COMPARE(gedrueckt, 1, 10000);

    QString meldung;
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(!XTastatur::warte(QStringLiteral("a second q"), [feld]() { return feld->text() == QLatin1String("qq"); },
                              300, &meldung));
    QVERIFY(uhr.elapsed() >= 300);
    QVERIFY2(meldung.startsWith(QStringLiteral("waited 300 ms for a second q; instead: ")), qPrintable(meldung));
    QVERIFY2(meldung.contains(teil), qPrintable(meldung));
}

QTEST_MAIN(TestXTastaturXTasten)
#include "tst_xtastaturxtasten.moc"
