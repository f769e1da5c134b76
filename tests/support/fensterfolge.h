#pragma once

// The user at the modal windows that come up one after the other while a
// test types through the X server, for the tests whose name contains
// "xtasten".

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

// Each step is the user's hand in the modal window of that class once it has
// the keyboard of the window system (a dialog counts as active in Qt while
// its parent still has it); the steps come in turn, and a step types through
// the X server while the window runs its own loop.
class Fensterfolge : public QObject
{
public:
    Fensterfolge()
    {
        m_wache.setInterval(5);
        connect(&m_wache, &QTimer::timeout, this, [this]() { pruefe(); });
        m_wache.start();
    }
    void schritt(const char *klasse, std::function<void()> hand) { m_schritte.append({ klasse, std::move(hand) }); }
    // Every step has been taken.
    bool isFertig() const { return m_schritte.isEmpty(); }

protected:
    // The window of the last step has gone: shown again, it is a new one.
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (objekt == m_letztes && event->type() == QEvent::Hide)
            m_letztesSichtbar = false;
        return false;
    }

private:
    void pruefe()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_schritte.isEmpty() || !modal || !modal->inherits(m_schritte.first().first)
            || !modal->windowHandle() || QGuiApplication::focusWindow() != modal->windowHandle()
            || (modal == m_letztes && m_letztesSichtbar))
            return;
        if (m_letztes)
            m_letztes->removeEventFilter(this);
        m_letztes = modal;
        m_letztesSichtbar = true;
        modal->installEventFilter(this);
        const std::function<void()> hand = m_schritte.takeFirst().second;
        hand();
    }

    QList<QPair<const char *, std::function<void()>>> m_schritte;
    QPointer<QWidget> m_letztes;
    bool m_letztesSichtbar = false;
    QTimer m_wache;
};
