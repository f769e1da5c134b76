/*
 * Checks a widget that plays a series of images on a timer and lets a drag with the left button
 * pick the frame. Each test builds a series of numbered grey images, drives the widget by direct
 * calls or mouse events, and checks the index it reports, mostly together with the frame its label
 * really shows. Pressing the left button pauses the rotation; releasing it, or moving outside the
 * widget, starts it again.
 */
#include "tecdoc/widgets/widtecdocimage360.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A series whose frame i is filled with the grey value i, so the shown frame
// can be read back from the label's pixmap.
QList<QImage> serie(int anzahl)
{
    QList<QImage> bilder;
    for (int i = 0; i < anzahl; ++i) {
        QImage bild(20, 10, QImage::Format_RGB32);
        bild.fill(QColor(i, i, i));
        bilder << bild;
    }
    return bilder;
}

int gezeigt(const WidTecDocImage360 &widget)
{
    const QLabel *label = widget.findChild<QLabel *>();
    return label->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0).red();
}

// Sends the move straight to the widget, so it has been handled when this returns. The left button
// is passed as held, while the event's own button is none, as a move has no button that changed.
void ziehe(WidTecDocImage360 &widget, const QPoint &pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

} // namespace

class TestWidTecDocImage360 : public QObject
{
    Q_OBJECT

private slots:
    void start();
    void showBild_data();
    void showBild();
    void drehtSichUndBeginntVorn();
    void ziehen_data();
    void ziehen();
    void rechteTasteHaeltNichtAn();
    void ohneBreiteKeineDivision();
};

void TestWidTecDocImage360::start()
{
    WidTecDocImage360 widget(serie(5));
    QCOMPARE(widget.getIndex(), 0);
    QCOMPARE(gezeigt(widget), 0);
    QVERIFY(widget.isAktiv());
    const QTimer *timer = widget.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 100);
}

void TestWidTecDocImage360::showBild_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("erwartet");
    QTest::newRow("inside") << 3 << 3;
    QTest::newRow("last") << 4 << 4;
    // Frames 0 to 4 exist here; an index outside that range falls back to frame 0.
    QTest::newRow("one past the end") << 5 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestWidTecDocImage360::showBild()
{
    QFETCH(int, index);
    QFETCH(int, erwartet);
    WidTecDocImage360 widget(serie(5));
    widget.showBild(index);
    QCOMPARE(widget.getIndex(), erwartet);
    QCOMPARE(gezeigt(widget), erwartet);
}

void TestWidTecDocImage360::drehtSichUndBeginntVorn()
{
    WidTecDocImage360 widget(serie(3));
    widget.showBild(1);
    widget.slotChangeImage();
    QCOMPARE(gezeigt(widget), 2);
    // Frame 2 is the last of three, so this step wraps to 0. No event loop has run yet, so the
    // timer cannot have stepped in between.
    widget.slotChangeImage();
    QCOMPARE(widget.getIndex(), 0);
    QCOMPARE(gezeigt(widget), 0);
    // The timer itself turns it on.
    QTRY_COMPARE(widget.getIndex(), 1);
}

void TestWidTecDocImage360::ziehen_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("erwartet");
    QTest::addColumn<bool>("aktiv");
    QTest::newRow("middle") << QPoint(180, 50) << 18 << false;
    QTest::newRow("left edge") << QPoint(0, 50) << 0 << false;
    // With 36 frames on 360 pixels, one frame covers 10 pixels: x = 176 gives 17.6, which rounds
    // to 18.
    QTest::newRow("rounds up") << QPoint(176, 50) << 18 << false;
    // There is no frame 36, so frame 7 from before the drag stays. This differs from showBild,
    // which goes to 0 for such an index.
    QTest::newRow("35.5 rounds to one past the last") << QPoint(355, 50) << 7 << false;
    QTest::newRow("right edge") << QPoint(360, 50) << 7 << false;
    // Leaving the widget during a drag keeps the frame but starts the rotation again, even with
    // the button still held.
    QTest::newRow("top edge is outside") << QPoint(180, 0) << 7 << true;
    QTest::newRow("left of it") << QPoint(-1, 50) << 7 << true;
    QTest::newRow("below it") << QPoint(180, 101) << 7 << true;
}

void TestWidTecDocImage360::ziehen()
{
    QFETCH(QPoint, pos);
    QFETCH(int, erwartet);
    QFETCH(bool, aktiv);
    WidTecDocImage360 widget(serie(36));
    widget.resize(360, 100);
    widget.showBild(7);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(!widget.isAktiv());
    ziehe(widget, pos);
    QCOMPARE(widget.getIndex(), erwartet);
    QCOMPARE(gezeigt(widget), erwartet);
    QCOMPARE(widget.isAktiv(), aktiv);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(widget.isAktiv());
}

void TestWidTecDocImage360::rechteTasteHaeltNichtAn()
{
    WidTecDocImage360 widget(serie(36));
    widget.resize(360, 100);
    widget.showBild(7);
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(widget.isAktiv());
    // While it turns on its own, moves do not pick frames.
    widget.findChild<QTimer *>()->stop();
    // The restart gives the timer a full interval, so that no tick moves the index off 7 before
    // the check.
    widget.findChild<QTimer *>()->start();
    ziehe(widget, QPoint(180, 50));
    QCOMPARE(widget.getIndex(), 7);
    QTest::mouseRelease(&widget, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(widget.isAktiv());
}

void TestWidTecDocImage360::ohneBreiteKeineDivision()
{
    WidTecDocImage360 widget(serie(36));
    // The minimum size has to go first, because resize cannot go below it.
    widget.setMinimumSize(0, 0);
    widget.resize(0, 0);
    QCOMPARE(widget.width(), 0);
    widget.showBild(7);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
    ziehe(widget, QPoint(0, 0));
    QCOMPARE(widget.getIndex(), 7);
    QVERIFY(widget.isAktiv());
}

QTEST_MAIN(TestWidTecDocImage360)
#include "tst_widtecdocimage360.moc"
