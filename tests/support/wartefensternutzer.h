#pragma once

#include "utils/tzwarten.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QtTest>

#include <functional>

// Stands in for the user in front of the window of a wait (TzWarteDialog),
// for tests of windows: every wait shows its window at once, and while one
// shows, the test is handed what it says every 10 ms; when it answers true,
// the user clicks "Nicht mehr warten" on it.
class WarteFensterNutzer
{
public:
    explicit WarteFensterNutzer(const std::function<bool(const QString &text)> &sieht)
    {
        TzWarteDialog::install();
        m_verzoegerung = TzWarten::setAnzeigeVerzoegerung(0);
        m_takt.setInterval(10);
        QObject::connect(&m_takt, &QTimer::timeout, [sieht]() {
            auto *warte = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
            if (!warte || !warte->isVisible())
                return;
            if (sieht(warte->findChild<QLabel *>(QStringLiteral("Lblv_text"))->text()))
                QTest::mouseClick(warte->findChild<QPushButton *>(QStringLiteral("But_nicht_mehr_warten")),
                                  Qt::LeftButton);
        });
        m_takt.start();
        // A user who would not wait for ever: a test ends, it never hangs.
        m_notbremse.setSingleShot(true);
        QObject::connect(&m_notbremse, &QTimer::timeout, []() {
            if (TzWarten *warten = TzWarten::getInnerste())
                warten->abbrechen();
        });
        m_notbremse.start(20000);
    }
    ~WarteFensterNutzer()
    {
        m_takt.stop();
        m_notbremse.stop();
        TzWarten::setAnzeigeVerzoegerung(m_verzoegerung);
    }
    WarteFensterNutzer(const WarteFensterNutzer &) = delete;

    // What the window of the wait on screen says it waits for, its first
    // line; empty when it names nothing.
    static QString getAnliegen()
    {
        auto *warte = qobject_cast<TzWarteDialog *>(QApplication::activeModalWidget());
        auto *zeile = warte ? warte->findChild<QLabel *>(QStringLiteral("Lblv_anliegen")) : nullptr;
        return zeile && !zeile->isHidden() ? zeile->text() : QString();
    }
    WarteFensterNutzer &operator=(const WarteFensterNutzer &) = delete;

private:
    QTimer m_takt;
    QTimer m_notbremse;
    int m_verzoegerung = 0;
};
