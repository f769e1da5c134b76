#pragma once

// The user at the modal windows that come up one after the other while a
// test types through the X server, for the tests whose name contains
// "xtasten".

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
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
    // A modal window still open that long after the last step (or, before
    // the first, after this call) is closed, and the next after as long
    // again: a window no step answers (a key lost, a step that never came)
    // would keep the test in its loop until the test's time ran out. Their
    // classes are in liegengeblieben.
    void setSpaetestens(int millisekunden)
    {
        m_spaetestensMs = millisekunden;
        m_seit.start();
    }
    QStringList liegengeblieben;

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
        if (modal && m_spaetestensMs > 0 && m_seit.hasExpired(m_spaetestensMs)) {
            if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                liegengeblieben << QString::fromLatin1(dialog->metaObject()->className());
                m_seit.start();
                dialog->reject();
                return;
            }
        }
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
        // The time runs from each step on, while it acts too (it may wait).
        m_seit.start();
        hand();
        m_seit.start();
    }

    QList<QPair<const char *, std::function<void()>>> m_schritte;
    QPointer<QWidget> m_letztes;
    bool m_letztesSichtbar = false;
    QTimer m_wache;
    int m_spaetestensMs = 0;
    QElapsedTimer m_seit;
};
