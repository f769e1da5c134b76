/*
 * Checks that the calendar keeps its active selection colours while the window is inactive, and
 * that a selected day gets a frame in the palette's Text colour. The frame test needs no window: a
 * subclass opens paintCell, and the cells are drawn into small images whose pixels are read.
 */
#include "widgets/widcalendar.h"

#include <QPainter>
#include <QtTest>

namespace {

// Exposes the cell painting of the calendar.
class OffenerKalender : public WidCalendar
{
public:
    using WidCalendar::paintCell;
};

} // namespace

class TestWidCalendar : public QObject
{
    Q_OBJECT

private slots:
    void behaeltMarkierung();
    void rahmtGewaehltenTag();
};

void TestWidCalendar::behaeltMarkierung()
{
    WidCalendar kalender;
    const QPalette pal = kalender.palette();
    QCOMPARE(pal.color(QPalette::Inactive, QPalette::Highlight), pal.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(pal.color(QPalette::Inactive, QPalette::HighlightedText),
             pal.color(QPalette::Active, QPalette::HighlightedText));
    QVERIFY(kalender.isGridVisible());
}

void TestWidCalendar::rahmtGewaehltenTag()
{
    OffenerKalender kalender;
    kalender.setSelectedDate(QDate(2026, 12, 16));
    QPalette pal = kalender.palette();
    // Pure blue differs from the white fill, so a frame drawn in the Text colour shows up in the
    // pixels.
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    kalender.setPalette(pal);

    const QRect zelle(0, 0, 30, 20);
    auto male = [&kalender, &zelle](const QDate &tag) {
        QImage bild(zelle.size(), QImage::Format_ARGB32);
        bild.fill(Qt::white);
        QPainter painter(&bild);
        kalender.paintCell(&painter, zelle, tag);
        return bild;
    };
    const QImage gewaehlt = male(QDate(2026, 12, 16));
    const QImage anderer = male(QDate(2026, 12, 17));
    // The frame lies one pixel inside the cell, two pixels wide.
    for (const QPoint &p : {QPoint(1, 10), QPoint(28, 10), QPoint(15, 1), QPoint(15, 18)}) {
        // In the 30x20 cell these points are the edge centres moved in by one: x is 1 or 28, y is
        // 1 or 18.
        QCOMPARE(QColor(gewaehlt.pixel(p)), QColor(0, 0, 255));
        QVERIFY(QColor(anderer.pixel(p)) != QColor(0, 0, 255));
    }
}

QTEST_MAIN(TestWidCalendar)

#include "tst_widcalendar.moc"
