/*
 * Adapts Qt's month calendar: the constructor gives the inactive state the active highlight
 * colours, and paintCell draws a frame over the finished cell of the selected day.
 */
#include "widgets/widcalendar.h"

#include "utils/tzwidgetutils.h"

#include <QPainter>
#include <QPen>

WidCalendar::WidCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    QPalette pal = palette();
    for (QPalette::ColorRole rolle : {QPalette::Highlight, QPalette::HighlightedText}) {
        const QColor aktiv = pal.color(QPalette::Active, rolle);
        pal.setColor(QPalette::Active, rolle, aktiv);
        pal.setColor(QPalette::Inactive, rolle, aktiv);
    }
    setPalette(pal);
    setGridVisible(true);
    Tz::initKalender(this);
}

void WidCalendar::paintCell(QPainter *painter, const QRect &rect, const QDate &date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    if (date != selectedDate())
        return;
    // The painter is handed in by the calendar, so its state must be put back.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(palette().color(QPalette::Text), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on the outline; moving in by 1 keeps the frame inside the
    // cell.
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
    painter->restore();
}
