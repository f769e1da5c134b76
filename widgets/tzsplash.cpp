/*
 * Paints texts onto a start-up picture and shows it in a splash window. One painter stays open on
 * m_pixmap between calls, so texts drawn before showSplash are in the window's copy, while later
 * ones reach only m_pixmap until showSplash runs again.
 */
#include "widgets/tzsplash.h"

#include "utils/tzfarben.h"
#include "utils/tzicons.h"

#include <QFont>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>

TzSplash::TzSplash(QObject *parent, int art) : QObject(parent)
{
    if (art == Tz::SplashKesvan || art == Tz::SplashPelmora)
        m_pixmap = Tz::getSplashPixmap(art);
    m_painter = new QPainter;
    if (!m_pixmap.isNull())
        m_painter->begin(&m_pixmap);
}

TzSplash::~TzSplash()
{
    delete m_splash;
    // Ends painting while m_pixmap still exists: members are destroyed only after this body, and a
    // painter must not outlive its device.
    delete m_painter;
}

void TzSplash::drawFussText(const QString &text)
{
    drawText(text, 12, 10, m_pixmap.height() - 10);
}

void TzSplash::drawVersion(const QString &text)
{
    drawText(text, 10, m_pixmap.width() - 78, m_pixmap.height() - 8);
}

void TzSplash::drawText(const QString &text, int pixelGroesse, int x, int y)
{
    if (!m_painter->isActive())
        return;
    QFont font = m_painter->font();
    font.setPixelSize(pixelGroesse);
    m_painter->setFont(font);
    m_painter->setPen(Tz::getFarbeWeiss());
    m_painter->drawText(x, y, text);
}

void TzSplash::showSplash(int sekunden)
{
    // The screen shows a copy of the picture, so what was painted so far has
    // to be finished first; later texts go onto a fresh painter.
    if (m_painter->isActive())
        m_painter->end();
    delete m_splash;
    m_splash = new QSplashScreen(m_pixmap, Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    m_splash->show();
    // The splash window is the timer's context, so deleting it in a repeated call also drops its
    // pending close.
    QTimer::singleShot(sekunden * 1000, m_splash, &QWidget::close);
    if (!m_pixmap.isNull())
        m_painter->begin(&m_pixmap);
}

void TzSplash::finish(QWidget *widget)
{
    if (!m_splash)
        return;
    if (widget)
        m_splash->finish(widget);
    else
        m_splash->close();
}
