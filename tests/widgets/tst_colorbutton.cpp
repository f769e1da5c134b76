/*
 * Tests a button that holds a colour, shows it as its icon and changes it through a colour dialog.
 * Setting the colour in code is silent, picking one in the dialog sends colorChanged, and
 * cancelling changes nothing. beantworte() must be called before the click, since the dialog
 * blocks until it is answered.
 */
#include "widgets/colorbutton.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>
#include <QtTest>

namespace {

// The defaults are the failing values: if no dialog appears, gesehen stays false and nativ stays
// true.
struct DialogBlick
{
    bool gesehen = false;
    QString titel;
    QColor anfang;
    bool nativ = true;
    QWidget *parent = nullptr;
};

// Answers the colour dialog of the next click: notes what it shows, then
// picks the colour, or cancels when the colour is invalid.
void beantworte(DialogBlick *blick, const QColor &farbe)
{
    // The timer fires in the dialog's own event loop, which the click starts. The blick behind the
    // pointer must live until then.
    QTimer::singleShot(0, [blick, farbe]() {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        blick->gesehen = true;
        blick->titel = dialog->windowTitle();
        blick->anfang = dialog->currentColor();
        blick->nativ = !dialog->testOption(QColorDialog::DontUseNativeDialog);
        blick->parent = dialog->parentWidget();
        if (!farbe.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(farbe);
        dialog->accept();
    });
}

} // namespace

class TestColorButton : public QObject
{
    Q_OBJECT

private slots:
    void setFarbeMeldetNichts();
    void dialogWaehlt();
    void dialogAbgebrochen();
};

void TestColorButton::setFarbeMeldetNichts()
{
    ColorButton knopf;
    QCOMPARE(knopf.toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!knopf.getFarbe().isValid());
    QSignalSpy spy(&knopf, &ColorButton::colorChanged);
    knopf.setFarbe(QColor(200, 30, 30));
    QCOMPARE(knopf.getFarbe(), QColor(200, 30, 30));
    QCOMPARE(spy.count(), 0);
    const QImage bild = knopf.icon().pixmap(16, 16).toImage();
    QCOMPARE(bild.size(), QSize(16, 16));
    // Checks the middle pixel, away from any border of the icon.
    QCOMPARE(QColor(bild.pixel(8, 8)), QColor(200, 30, 30));
}

void TestColorButton::dialogWaehlt()
{
    ColorButton knopf;
    knopf.setFarbe(QColor(10, 20, 30));
    QSignalSpy spy(&knopf, &ColorButton::colorChanged);
    DialogBlick blick;
    beantworte(&blick, QColor(0, 128, 255));
    QTest::mouseClick(&knopf, Qt::LeftButton);
    QVERIFY(blick.gesehen);
    QCOMPARE(blick.titel, QStringLiteral("Farbe wählen"));
    // The dialog has to start with the button's current colour.
    QCOMPARE(blick.anfang, QColor(10, 20, 30));
    QVERIFY(!blick.nativ);
    QCOMPARE(blick.parent, &knopf);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(knopf.getFarbe(), QColor(0, 128, 255));
    QCOMPARE(QColor(knopf.icon().pixmap(16, 16).toImage().pixel(8, 8)), QColor(0, 128, 255));
}

void TestColorButton::dialogAbgebrochen()
{
    ColorButton knopf;
    knopf.setFarbe(QColor(10, 20, 30));
    QSignalSpy spy(&knopf, &ColorButton::colorChanged);
    DialogBlick blick;
    // An invalid colour makes the helper reject the dialog.
    beantworte(&blick, QColor());
    QTest::mouseClick(&knopf, Qt::LeftButton);
    QVERIFY(blick.gesehen);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(knopf.getFarbe(), QColor(10, 20, 30));
}

QTEST_MAIN(TestColorButton)

#include "tst_colorbutton.moc"
