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
};

void TestTzFensterBezug::initTestCase()
{
    Tz::installDialogZentrierung();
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

QTEST_MAIN(TestTzFensterBezug)
#include "tst_tzfensterbezug.moc"
