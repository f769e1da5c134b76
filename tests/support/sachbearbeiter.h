#pragma once

// The clerk at the windows that the look-ups of a scanned burst open, for
// the tests that type through the X server.

#include "tests/support/xtastatur.h"
#include "widgets/tzblockdialog.h"
#include "widgets/tzwartedialog.h"
#include "widgets/views/tztable.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// The clerk at each window a look-up opens: he finds it as it came up,
// looks at it again once every key of the scanner has arrived, and answers
// it as the test tells; the numbers searched by then are noted.
class Sachbearbeiter : public QObject
{
public:
    using Antwort = std::function<void(QDialog *)>;

    // gesucht: what the server was asked so far, as one text.
    Sachbearbeiter(XTastatur &tastatur, std::function<QString()> gesucht, Antwort antwort)
        : m_tastatur(tastatur), m_gesucht(std::move(gesucht)), m_antwort(std::move(antwort))
    {
        m_wache.setInterval(5);
        connect(&m_wache, &QTimer::timeout, this, [this]() { pruefe(); });
        m_wache.start();
        m_darueber.setInterval(20);
        connect(&m_darueber, &QTimer::timeout, this, [this]() { schliesseDarueber(); });
    }

    // What each window showed as it came up and once the keys had arrived,
    // where its keyboard was then, and the numbers searched by then.
    QStringList gekommen;
    QStringList gesehen;
    QStringList fokusse;
    QStringList gesuchtBeiFenster;

    // One step of the clerk's own hand in a window: a text typed into the
    // field of that name, or, without a text, a click on the button (a check
    // box). A text with a pace of its own (ms a key) is a scanner's, typed
    // by it into the field the clerk gave the keyboard to.
    struct Schritt
    {
        QString widget;
        QString text;
        int taktMs = -1;
    };
    // The clerk fills a window by hand, through the X server, at his pace
    // (ms a key), once he has read it: each field gets the keyboard with a
    // click on it (or, with mitTab, with the Tab typed right after the field
    // before), its text is typed, and the next step follows the moment the
    // last key is in, as a hurried hand goes on. His last step leaves the
    // window; one that stays, or a step that cannot be done, is said in what
    // is returned (nothing when all went well), and the window is closed so
    // that the test goes on.
    static QString tippeVonHand(XTastatur &tastatur, QDialog *fenster, const QList<Schritt> &schritte, int taktMs,
                                bool mitTab)
    {
        QString fehler = tippeSchritte(tastatur, fenster, schritte, taktMs, mitTab);
        QString meldung;
        if (fehler.isEmpty()
            && !XTastatur::warte(QStringLiteral("the window to close"), [fenster]() { return !fenster->isVisible(); },
                                 5000, &meldung))
            fehler = QStringLiteral("the window stayed: ") + zustand(fenster) + QStringLiteral("; ") + meldung;
        // Closed without a question of its own, which would keep the test
        // waiting too.
        if (!fehler.isEmpty() && fenster->isVisible())
            fenster->done(QDialog::Rejected);
        return fehler;
    }

    // The columns and rows of a test of the clerk's own hand in a window:
    // his pace (a hurried 40 ms, 100 and 250 ms a key), whether he goes on
    // with Tab or with a click, and whether every core is busy.
    static void legeHandZeilenAn()
    {
        QTest::addColumn<int>("takt");
        QTest::addColumn<bool>("mitTab");
        QTest::addColumn<bool>("ausgelastet");
        QTest::newRow("40 ms, click, idle") << 40 << false << false;
        QTest::newRow("40 ms, Tab, busy") << 40 << true << true;
        QTest::newRow("100 ms, click, busy") << 100 << false << true;
        QTest::newRow("100 ms, Tab, idle") << 100 << true << false;
        QTest::newRow("250 ms, click, idle") << 250 << false << false;
        QTest::newRow("250 ms, Tab, idle") << 250 << true << false;
    }

    // What a window shows: its kind and text, its fields, the rows marked and
    // current in its lists.
    static QString zustand(const QDialog *dlg)
    {
        QStringList teile{QString::fromLatin1(dlg->metaObject()->className())};
        if (const auto *box = qobject_cast<const QMessageBox *>(dlg))
            teile << box->text();
        for (const QLineEdit *feld : dlg->findChildren<QLineEdit *>())
            teile << feld->objectName() + QLatin1Char('=') + feld->text();
        for (const TzTable *liste : dlg->findChildren<TzTable *>()) {
            QStringList markiert;
            for (const int row : liste->getSelectedRows())
                markiert << QString::number(row);
            teile << QStringLiteral("%1 row %2 marked %3")
                         .arg(liste->objectName())
                         .arg(liste->currentRow())
                         .arg(markiert.join(QLatin1Char(',')));
        }
        return teile.join(QLatin1Char('|'));
    }

private:
    static QString tippeSchritte(XTastatur &tastatur, QWidget *fenster, const QList<Schritt> &schritte, int taktMs,
                                 bool mitTab)
    {
        bool getabbt = false;
        for (int i = 0; i < schritte.size(); ++i) {
            const Schritt &schritt = schritte.at(i);
            auto *widget = fenster->findChild<QWidget *>(schritt.widget);
            if (!widget || !widget->isVisible())
                return QStringLiteral("no %1 to be seen").arg(schritt.widget);
            if (schritt.text.isEmpty()) {
                // A check box takes a click on its box (its middle may lie
                // beyond its text, where a click only gives it the keyboard).
                const auto *kasten = qobject_cast<QCheckBox *>(widget);
                QTest::mouseClick(widget, Qt::LeftButton, {},
                                  kasten ? QPoint(kasten->height() / 2, kasten->height() / 2) : QPoint());
                getabbt = false;
                continue;
            }
            // He reads the window first: the field it opens with has the
            // keyboard by then, and no click of his takes its text's mark
            // (a quantity offered, marked to be typed over).
            if (i == 0)
                (void)XTastatur::warte(
                    QStringLiteral("the keyboard in the window"),
                    [fenster]() {
                        const QWidget *fokus = QApplication::focusWidget();
                        return fokus && fokus->window() == fenster;
                    },
                    5000);
            if (!getabbt && !widget->hasFocus()) {
                auto *flaeche = qobject_cast<QAbstractScrollArea *>(widget);
                QTest::mouseClick(flaeche ? flaeche->viewport() : widget, Qt::LeftButton);
            }
            QString meldung;
            if (!XTastatur::warte(QStringLiteral("the keyboard in ") + schritt.widget,
                                  [widget]() { return widget->hasFocus(); }, 5000, &meldung))
                return QStringLiteral("%1 did not get the keyboard: %2").arg(schritt.widget, meldung);
            getabbt = mitTab && i + 1 < schritte.size() && !schritte.at(i + 1).text.isEmpty();
            // He reads the window before his first key.
            tastatur.tippe(getabbt ? schritt.text + QLatin1Char('\t') : schritt.text,
                           schritt.taktMs >= 0 ? schritt.taktMs : taktMs, {}, i == 0 ? 300 : 0);
            if (!tastatur.warteBisAngekommen(20000))
                return QStringLiteral("the keys for %1 did not get through").arg(schritt.widget);
        }
        return QString();
    }

    void pruefe()
    {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible() || dlg == m_letztes || qobject_cast<TzWarteDialog *>(dlg))
            return;
        m_letztes = dlg;
        m_wache.stop();
        m_darueber.start();
        gekommen << zustand(dlg);
        gesehen << (m_tastatur.warteBisAngekommen(20000) ? zustand(dlg) : QStringLiteral("keys still typed"));
        // Where its keyboard is, once it has it (a loaded machine under the
        // sanitizers takes its time to activate a window, as for the keys).
        const bool aktiv = XTastatur::warteAufTastatur(dlg, 20000)
                           && XTastatur::warte(QStringLiteral("a widget with the keyboard in the window"),
                                               [dlg]() { return dlg->focusWidget() != nullptr; }, 5000);
        const QWidget *fokus = aktiv ? dlg->focusWidget() : nullptr;
        fokusse << QStringLiteral("%1 %2").arg(QString::fromLatin1(dlg->metaObject()->className()),
                                              fokus ? fokus->objectName() : QString());
        gesuchtBeiFenster << m_gesucht();
        const QPointer<QDialog> bewacht(dlg);
        m_darueber.stop();
        m_antwort(dlg);
        QString meldung;
        if (!XTastatur::warte(QStringLiteral("the clerk's answer to close the window"),
                              [bewacht]() { return !bewacht || !bewacht->isVisible(); }, 10000, &meldung))
            gesehen << QStringLiteral("the clerk's answer did not close the window: ") + meldung;
        m_wache.start();
    }

    // A window that came over the one the clerk is reading before he
    // answered it: keys reached that window and acted there (a scan's Enter
    // that went on to the next page and the box refusing its quantity).
    // Noted with what it showed and closed, so that the test tells it
    // instead of waiting on it until its time is up: the clerk is still
    // at the window below, which waits for that window's end.
    void schliesseDarueber()
    {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible() || dlg == m_letztes || qobject_cast<TzWarteDialog *>(dlg)
            || qobject_cast<TzBlockDialog *>(dlg))
            return;
        gesehen << QStringLiteral("came over the window before the clerk answered it: ") + zustand(dlg);
        dlg->done(QDialog::Rejected);
    }

    XTastatur &m_tastatur;
    std::function<QString()> m_gesucht;
    Antwort m_antwort;
    QPointer<QDialog> m_letztes;
    QTimer m_wache;
    QTimer m_darueber;
};

