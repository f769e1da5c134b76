#include "widgets/views/tzheaderview.h"

#include <QMouseEvent>

TzHeaderView::TzHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
}

void TzHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    emit mouseReleased(logicalIndexAt(event->pos()));
}
