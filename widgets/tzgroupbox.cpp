#include "widgets/tzgroupbox.h"

TzGroupBox::TzGroupBox(QWidget *parent) : QGroupBox(parent)
{
}

void TzGroupBox::mouseMoveEvent(QMouseEvent *event)
{
    // QGroupBox accepts every move for its check box; a plain QWidget ignores
    // it, and Qt then hands it on to the parent.
    if (isCheckable())
        QGroupBox::mouseMoveEvent(event);
    else
        QWidget::mouseMoveEvent(event);
}
