#pragma once

// A code scanned while a window of the program stands before the clerk, for
// the tests that type through the X server: what the window showed before
// and after the scanner's keys, whether it still stood, what had been looked
// up by then; then the clerk leaves it himself with Escape. Where asked, the
// clerk types into the window's field first, at his pace, and the scanner
// follows a moment after his last key.

#include "tests/support/sachbearbeiter.h"
#include "tests/support/scannerstoss.h"
#include "tests/support/xtastatur.h"
#include "widgets/tzwartedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

class ScanVorFenster : public QObject
{
public:
    // gewartet: the code waits for the number field it belongs to (the
    // keeper has it); gesucht: what was looked up so far.
    ScanVorFenster(XTastatur &tastatur, QString code, bool ausgelastet, std::function<bool()> gewartet,
                   std::function<QStringList()> gesucht)
        : m_tastatur(tastatur), m_code(std::move(code)), m_ausgelastet(ausgelastet), m_gewartet(std::move(gewartet)),
          m_gesucht(std::move(gesucht))
    {
        m_wache.setInterval(5);
        connect(&m_wache, &QTimer::timeout, this, [this]() { pruefe(); });
        m_wache.start();
        m_danach.setInterval(200);
        connect(&m_danach, &QTimer::timeout, this, [this]() {
            auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dlg || dlg == m_fenster || !dlg->isVisible() || qobject_cast<TzWarteDialog *>(dlg)
                || m_davor.contains(dlg))
                return;
            danach << QString::fromLatin1(dlg->metaObject()->className());
            dlg->reject();
        });
    }

    // The clerk types the text into the field that has the window's keyboard
    // once he has read it, a key every taktMs, and the code is scanned
    // pauseMs after his last key.
    void setVonHand(const QString &text, int taktMs, int pauseMs)
    {
        m_vonHand = text;
        m_handTakt = taktMs;
        m_scanPause = pauseMs;
    }

    // Only a window of that class is the clerk's (the windows before it are
    // the test's own steps).
    void setFensterArt(const QString &klasse) { m_art = klasse; }

    // The clerk has been at a window and is done.
    bool isFertig() const { return m_fertig; }

    // The window's kind, what it showed as the scan began and once its keys
    // had been told, whether it stood then, what had been looked up then,
    // and whether his Escape left it.
    QString fenster;
    QString vorher;
    QString nachScan;
    bool standNachScan = false;
    QStringList gesuchtNachScan;
    // The text of the field with the window's keyboard once the scan's keys
    // had been told (empty where the keyboard is in no text field).
    QString feldNachScan;
    bool verlassen = false;
    // Windows that came up over or after that one (what the scan set off
    // where it answered the window): closed, so that the test goes on.
    QStringList danach;

private:
    void pruefe()
    {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible() || qobject_cast<TzWarteDialog *>(dlg)
            || (!m_art.isEmpty() && !dlg->inherits(qPrintable(m_art))))
            return;
        m_wache.stop();
        m_fenster = dlg;
        // The windows the road that opened it had made by then (the progress
        // of an import, which shows when it takes a while): the road's own,
        // not what the scan set off.
        for (QWidget *fenster : QApplication::topLevelWidgets()) {
            if (fenster != dlg)
                m_davor << fenster;
        }
        m_danach.start();
        const auto fertig = qScopeGuard([this]() { m_fertig = true; });
        const QPointer<QDialog> bewacht(dlg);
        fenster = QString::fromLatin1(dlg->metaObject()->className());
        // He scans once he sees the window with the keyboard.
        if (!XTastatur::warteAufTastatur(dlg, 10000) || !m_tastatur.warteBisAngekommen() || !bewacht)
            return;
        vorher = Sachbearbeiter::zustand(dlg);
        {
            RechnerLast last(m_ausgelastet);
            if (m_vonHand.isEmpty()) {
                m_tastatur.scanne({m_code}, m_ausgelastet ? 5 : 1, 0);
            } else {
                m_tastatur.tippe(m_vonHand, m_handTakt, {}, 300);
                m_tastatur.tippe(m_code + QLatin1Char('\r'), m_ausgelastet ? 5 : 1, {}, m_scanPause);
            }
            (void)m_tastatur.warteBisAngekommen();
            // Told a scan, the code waits for its field; taken as an answer,
            // the window has gone.
            (void)QTest::qWaitFor([&]() { return m_gewartet() || !bewacht || !bewacht->isVisible(); }, 5000);
        }
        standNachScan = bewacht && bewacht->isVisible();
        nachScan = bewacht ? Sachbearbeiter::zustand(bewacht) : QString();
        if (bewacht) {
            QWidget *fokus = bewacht->focusWidget();
            if (auto *box = qobject_cast<QComboBox *>(fokus))
                fokus = box->lineEdit();
            if (auto *feld = qobject_cast<QLineEdit *>(fokus))
                feldNachScan = feld->text();
        }
        gesuchtNachScan = m_gesucht();
        if (!standNachScan)
            return;
        // He reads the window, then leaves it with Escape.
        m_tastatur.druecke({{QStringLiteral("Escape"), true, 300}, {QStringLiteral("Escape"), false, 30}});
        verlassen = QTest::qWaitFor([&]() { return !bewacht || !bewacht->isVisible(); }, 5000);
        // Closed anyway, so that the test goes on.
        if (bewacht && bewacht->isVisible())
            bewacht->reject();
    }

    XTastatur &m_tastatur;
    QString m_code;
    bool m_ausgelastet = false;
    std::function<bool()> m_gewartet;
    std::function<QStringList()> m_gesucht;
    QString m_art;
    QString m_vonHand;
    int m_handTakt = 0;
    int m_scanPause = 0;
    QTimer m_wache;
    bool m_fertig = false;
    // The clerk's window, and the watch over the others.
    QPointer<QDialog> m_fenster;
    QList<QPointer<QWidget>> m_davor;
    QTimer m_danach;
};
