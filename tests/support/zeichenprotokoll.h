#pragma once

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// What a window draws while a step runs, widget by widget, and whether the
// screen then shows what the widgets look like now: a step that draws less
// than all must still leave nothing stale on the screen.
class ZeichenProtokoll : public QObject
{
public:
    explicit ZeichenProtokoll(QWidget *fenster) : m_fenster(fenster->window()) { qApp->installEventFilter(this); }
    ~ZeichenProtokoll() override { qApp->removeEventFilter(this); }

    void vergiss() { m_gemalt.clear(); }
    // The part of the widget drawn since the last vergiss(), in its own
    // coordinates.
    QRegion gemalt(const QWidget *widget) const { return m_gemalt.value(widget); }
    bool istLeer() const { return m_gemalt.isEmpty(); }

    // Draws what the window still has to draw, as the event loop would.
    void zeichneAusstehendes() const
    {
        if (m_fenster)
            QCoreApplication::sendPostedEvents(m_fenster, QEvent::UpdateRequest);
    }

    // Whether the screen shows the widget as it draws itself now, pixel by
    // pixel (what the window system holds against a fresh drawing).
    static bool zeigtAktuell(QWidget *widget)
    {
        QScreen *schirm = widget->window()->windowHandle() ? widget->window()->windowHandle()->screen() : nullptr;
        if (!schirm)
            return false;
        const QPoint oben = widget->mapTo(widget->window(), QPoint(0, 0));
        const QImage gezeigt = schirm->grabWindow(widget->window()->winId(), oben.x(), oben.y(), widget->width(),
                                                  widget->height())
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        const QImage frisch = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return !gezeigt.isNull() && gezeigt.size() == frisch.size() && gezeigt == frisch;
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && objekt->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(objekt);
            if (widget->window() == m_fenster)
                m_gemalt[widget] += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }

private:
    QPointer<QWidget> m_fenster;
    QHash<const QWidget *, QRegion> m_gemalt;
};
