#include "utils/tzfensterbezug.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QtTest>

// Which window a box or dialog belongs to, and dialogs that open centred on
// it whatever window system there is.
class TestTzFensterBezug : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bezugsfenster_data();
    void bezugsfenster();
    void dialogZentriert_data();
    void dialogZentriert();
    void tastaturZurueck_data();
    void tastaturZurueck();
};

void TestTzFensterBezug::initTestCase()
{
    Tz::installDialogZentrierung();
    Tz::installTastaturRueckgabe();
}

void TestTzFensterBezug::bezugsfenster_data()
{
    QTest::addColumn<QString>("lage");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("only the main window") << "haupt" << "haupt";
    QTest::newRow("a modal dialog is open") << "haupt,modal" << "modal";
    QTest::newRow("another window is active") << "haupt,anderes,aktiv" << "anderes";
    QTest::newRow("no active window: the main window") << "anderes,haupt" << "haupt";
    QTest::newRow("the busy popup never") << "haupt,beschaeftigt" << "haupt";
    QTest::newRow("the asking dialog itself never") << "haupt,modal,ausser" << "haupt";
    QTest::newRow("a hidden main window does not count") << "anderes,haupt versteckt" << "anderes";
    QTest::newRow("nothing shown") << "haupt versteckt" << "";
}

void TestTzFensterBezug::bezugsfenster()
{
    QFETCH(QString, lage);
    QFETCH(QString, erwartet);
    const QStringList teile = lage.split(QLatin1Char(','));
    QMainWindow haupt;
    haupt.setObjectName(QStringLiteral("haupt"));
    QWidget anderes;
    anderes.setObjectName(QStringLiteral("anderes"));
    QDialog modal(&haupt);
    modal.setObjectName(QStringLiteral("modal"));
    modal.setModal(true);
    QDialog beschaeftigt;
    beschaeftigt.setObjectName(QStringLiteral("beschaeftigt"));
    Tz::markiereOhneBezug(&beschaeftigt);
    for (const QString &teil : teile) {
        if (teil == QLatin1String("haupt"))
            haupt.show();
        else if (teil == QLatin1String("anderes"))
            anderes.show();
        else if (teil == QLatin1String("modal") || teil == QLatin1String("ausser"))
            modal.show();
        else if (teil == QLatin1String("beschaeftigt"))
            beschaeftigt.show();
    }
    // What a window system would have said, or not.
    QApplication::setActiveWindow(teile.contains(QStringLiteral("aktiv")) ? &anderes : nullptr);
    if (teile.contains(QStringLiteral("beschaeftigt")))
        QApplication::setActiveWindow(&beschaeftigt);
    const QWidget *ausser = teile.contains(QStringLiteral("ausser")) ? &modal : nullptr;
    QWidget *bezug = Tz::getBezugsfenster(ausser);
    QCOMPARE(bezug ? bezug->objectName() : QString(), erwartet);
}

void TestTzFensterBezug::dialogZentriert_data()
{
    QTest::addColumn<bool>("mitEltern");
    QTest::newRow("with the window as parent") << true;
    QTest::newRow("without parent") << false;
}

// With the window off the screen's centre, a dialog opens centred on it,
// and again after its size changed while shown; one the program placed
// stays where it was put.
void TestTzFensterBezug::dialogZentriert()
{
    QFETCH(bool, mitEltern);
    QMainWindow haupt;
    haupt.setGeometry(40, 50, 360, 260);
    haupt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&haupt));
    QApplication::setActiveWindow(nullptr);
    QDialog dialog(mitEltern ? &haupt : nullptr);
    dialog.resize(200, 120);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(dialog.frameGeometry().center(), haupt.frameGeometry().center());
    dialog.resize(240, 80);
    QTRY_COMPARE(dialog.frameGeometry().center(), haupt.frameGeometry().center());
    dialog.hide();

    dialog.move(5, 6);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pos(), QPoint(5, 6));
}

void TestTzFensterBezug::tastaturZurueck_data()
{
    // Steps: a window's name shows it (haupt: the main window; dialog: a
    // dialog of it; box: a dialog without parent; modal: an application-modal
    // dialog of the main window; anderes: a window of its own), "-name"
    // hides it, "!name" gives it the keyboard as a window system would.
    QTest::addColumn<QString>("schritte");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("a dialog: the main window") << "haupt,dialog,-dialog" << "haupt";
    QTest::newRow("a box without parent: the window it came from") << "haupt,anderes,box,-box" << "anderes";
    QTest::newRow("a box over a dialog: the dialog") << "haupt,dialog,box,-box" << "dialog";
    QTest::newRow("shown while no window had the keyboard: its parent's window")
        << "haupt,!,dialog,-dialog" << "haupt";
    QTest::newRow("the window it came from has gone: its parent's window")
        << "haupt,anderes,dialog,-anderes,!dialog,-dialog" << "haupt";
    QTest::newRow("without the keyboard it hands on nothing") << "haupt,dialog,anderes,-dialog" << "anderes";
    QTest::newRow("a window a modal dialog blocks: the modal dialog")
        << "haupt,anderes,modal,!anderes,-anderes" << "modal";
    QTest::newRow("a box over a modal dialog: the modal dialog") << "haupt,modal,box,-box" << "modal";
    QTest::newRow("the modal dialog: the main window") << "haupt,modal,-modal" << "haupt";
}

// A window that closes while it has the keyboard gives it back to the window
// it came from, as a window manager would: on the offscreen platform, as on
// an X server without one, no window had it afterwards.
void TestTzFensterBezug::tastaturZurueck()
{
    QFETCH(QString, schritte);
    QFETCH(QString, erwartet);
    QMainWindow haupt;
    QWidget anderes;
    QDialog dialog(&haupt);
    QDialog box;
    QDialog modal(&haupt);
    modal.setWindowModality(Qt::ApplicationModal);
    const QList<QWidget *> fenster{ &haupt, &anderes, &dialog, &box, &modal };
    const QStringList namen{ "haupt", "anderes", "dialog", "box", "modal" };
    for (int i = 0; i < fenster.size(); ++i) {
        fenster.at(i)->setObjectName(namen.at(i));
        fenster.at(i)->resize(200, 100);
    }
    for (const QString &schritt : schritte.split(QLatin1Char(','))) {
        if (schritt.startsWith(QLatin1Char('!'))) {
            QWidget *aktiv = fenster.value(namen.indexOf(schritt.mid(1)));
            if (aktiv) {
                aktiv->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(aktiv));
            } else {
                QApplication::setActiveWindow(nullptr);
            }
        } else if (schritt.startsWith(QLatin1Char('-'))) {
            fenster.at(namen.indexOf(schritt.mid(1)))->hide();
        } else {
            QWidget *w = fenster.at(namen.indexOf(schritt));
            w->show();
            QVERIFY(QTest::qWaitForWindowActive(w));
        }
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString(), erwartet);
}

QTEST_MAIN(TestTzFensterBezug)
#include "tst_tzfensterbezug.moc"
