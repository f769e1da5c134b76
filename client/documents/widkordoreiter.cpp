#include "client/documents/widkordoreiter.h"

#include <QLineEdit>

WidKordoReiter::WidKordoReiter(QWidget *parent) : QWidget(parent)
{
}

WidKordoReiter::~WidKordoReiter() = default;

void WidKordoReiter::setSuchfeld(QLineEdit *feld)
{
    m_suchfeld = feld;
}

void WidKordoReiter::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!m_suchfeld)
        return;
    m_suchfeld->setFocus(Qt::OtherFocusReason);
    m_suchfeld->selectAll();
}
