#pragma once

#include <QCalendarWidget>

// The month calendar of the tour choice. The chosen day keeps its highlight
// when the calendar loses the focus and is framed, so it stays visible next
// to the days that the owner colours.
class WidCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit WidCalendar(QWidget *parent = nullptr);

protected:
    void paintCell(QPainter *painter, const QRect &rect, const QDate &date) const override;
};
