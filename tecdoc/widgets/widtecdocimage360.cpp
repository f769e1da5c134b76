/*
 * Plays a list of frames on a timer, one every 100 ms, and lets the mouse take over. The timer
 * doubles as the state: while it is stopped, mouse moves pick the frame, and starting it again
 * ends the dragging. Timer and mouse both go through showBild, so the turning resumes from the
 * frame last dragged to.
 */
#include "tecdoc/widgets/widtecdocimage360.h"

#include "utils/tznumbers.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

WidTecDocImage360::WidTecDocImage360(const QList<QImage> &bilder, QWidget *parent)
    : QWidget(parent), m_bilder(bilder), m_label(new QLabel(this)), m_timer(new QTimer(this))
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 0, 0);
    showBild(0);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &WidTecDocImage360::slotChangeImage);
    m_timer->start();
}

WidTecDocImage360::~WidTecDocImage360()
{
    m_timer->stop();
}

bool WidTecDocImage360::isAktiv() const
{
    return m_timer->isActive();
}

void WidTecDocImage360::showBild(int index)
{
    // An empty list fails this check for each index, so the constructor's showBild(0) then does
    // nothing.
    if (index < 0 || index >= m_bilder.size())
        return;
    m_label->setPixmap(QPixmap::fromImage(m_bilder.at(index)));
    m_index = index;
}

void WidTecDocImage360::slotChangeImage()
{
    // Also keeps the modulo below from dividing by zero.
    if (m_bilder.isEmpty())
        return;
    // After the last frame comes the first: with 36 frames, (35 + 1) % 36 is 0.
    showBild((m_index + 1) % m_bilder.size());
}

void WidTecDocImage360::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_timer->stop();
}

void WidTecDocImage360::mouseReleaseEvent(QMouseEvent *)
{
    m_timer->start();
}

void WidTecDocImage360::mouseMoveEvent(QMouseEvent *event)
{
    if (m_timer->isActive())
        return;
    const int x = event->pos().x();
    const int y = event->pos().y();
    // A widget squeezed to no width or height has no position inside it; the
    // frame would otherwise come from a division by zero.
    const bool innen = width() > 0 && height() > 0 && x >= 0 && x <= width() && y > 0 && y <= height();
    if (!innen) {
        // Dragging out of the picture lets it turn on its own again.
        m_timer->start();
        return;
    }
    // With 36 frames and a width of 400, x = 100 gives frame 9. At x = 400 the result is 36, which
    // showBild ignores, so the current frame stays.
    const int index = int(Tz::round(double(x) / double(width()) * double(m_bilder.size()), 0));
    showBild(index);
}
