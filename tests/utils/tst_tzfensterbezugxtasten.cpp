#include "tests/support/xtastatur.h"
#include "utils/tzfensterbezug.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QShortcut>
#include <QtTest>

// Keys typed through the X server right behind the key that closes a box.
class TestTzFensterBezugXTasten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tasteHinterDerAntwort_data();
    void tasteHinterDerAntwort();
};

void TestTzFensterBezugXTasten::initTestCase()
{
    if (!XTastatur::verfuegbar())
        QFAIL("no X server with XTest: this test types through the X server");
    Tz::installTastaturRueckgabe();
}

void TestTzFensterBezugXTasten::tasteHinterDerAntwort_data()
{
    QTest::addColumn<QString>("taste");
    QTest::addColumn<int>("kuerzel");
    QTest::addColumn<QString>("feld");
    QTest::newRow("F12, the main window's shortcut") << "F12" << 1 << QString();
    QTest::newRow("a letter, the main window's field") << "a" << 0 << "a";
}

// The clerk answers a box with Return and presses his next key right
// behind it, while the program is busy: the X server gives both to the box,
// which has closed by the time the program reads the second. That key acts
// in the main window, where the keyboard goes back: its shortcut fires (F12
// opens the credit note), its field gets the letter. It was lost.
void TestTzFensterBezugXTasten::tasteHinterDerAntwort()
{
    QFETCH(QString, taste);
    QFETCH(int, kuerzel);
    QFETCH(QString, feld);
    QMainWindow haupt;
    auto *eingabe = new QLineEdit(&haupt);
    haupt.setCentralWidget(eingabe);
    int ausgeloest = 0;
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), &haupt);
    connect(f12, &QShortcut::activated, this, [&ausgeloest]() { ++ausgeloest; });
    haupt.resize(400, 120);
    haupt.show();
    QTRY_VERIFY(XTastatur::isZuSehen(haupt.winId()));
    XTastatur::gibTastatur(haupt.winId());
    QVERIFY(QTest::qWaitForWindowActive(&haupt));
    eingabe->setFocus();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Hinweis"), QStringLiteral("Nicht gefunden."),
                    QMessageBox::Ok, &haupt);
    box.show();
    QTRY_VERIFY(XTastatur::isZuSehen(box.winId()));
    XTastatur::gibTastatur(box.winId());
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // The program reads nothing until the X server has handled all four.
    XTastatur tastatur;
    tastatur.druecke({{QStringLiteral("Return"), true, 0},
                      {QStringLiteral("Return"), false, 30},
                      {taste, true, 2},
                      {taste, false, 30}});
    QTRY_VERIFY(!box.isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &haupt);
    QTRY_COMPARE(ausgeloest, kuerzel);
    QTRY_COMPARE(eingabe->text(), feld);
    QVERIFY(eingabe->hasFocus());
}

QTEST_MAIN(TestTzFensterBezugXTasten)
#include "tst_tzfensterbezugxtasten.moc"
