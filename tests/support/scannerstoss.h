#pragma once

// A scanner's burst of numbers, typed into the window system's queue in
// pieces as a loaded machine hands keys on, and a load on every core: for
// the tests of number fields that must take each scanned number in turn.

#include "tests/support/widgeteingabe.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <sched.h>

// A scanner on a machine that hands its keys on late: it types a burst of
// numbers, each with its Enter, and the keys reach the window system's queue
// in pieces, at the moments the test gives it: while a look-up waits for the
// server, once a look-up has ended and before the window has shown what
// follows it, or while a question of the look-up is being built, before it
// shows. How much each piece holds is drawn from the round's seed.
class ScannerStoss
{
public:
    enum Moment { ImWarten = 1, NachSuche = 2, VorFrage = 4 };
    // nummernJeStueck: whole numbers per piece (0: all that are left);
    // zerstueckelt: pieces of any length, cut anywhere in a number.
    ScannerStoss(const QStringList &nummern, int momente, int nummernJeStueck, bool zerstueckelt, quint32 saat)
        : m_momente(momente), m_jeStueck(nummernJeStueck), m_zerstueckelt(zerstueckelt), m_zufall(saat)
    {
        for (const QString &nummer : nummern)
            m_rest += nummer + QLatin1Char('\r');
    }

    // The columns of a test's table of bursts, which the constructor takes,
    // with the rounds to type each and whether the machine is loaded.
    static void legeSpaltenAn()
    {
        QTest::addColumn<int>("momente");
        QTest::addColumn<int>("nummernJeStueck");
        QTest::addColumn<bool>("zerstueckelt");
        QTest::addColumn<int>("runden");
        QTest::addColumn<bool>("ausgelastet");
    }

    // The first number and its Enter, typed into the field that has the focus.
    void beginne()
    {
        tippe(m_rest.indexOf(QLatin1Char('\r')) + 1);
    }
    void moment(Moment moment)
    {
        if (!(m_momente & moment) || m_rest.isEmpty())
            return;
        if (!m_zerstueckelt) {
            int ende = 0;
            for (int n = 0; ende < m_rest.size() && (m_jeStueck == 0 || n < m_jeStueck); ++n)
                ende = m_rest.indexOf(QLatin1Char('\r'), ende) + 1;
            tippe(ende);
            return;
        }
        // Up to two numbers and a beginning of the next: a number begun may
        // wait for its end until the machine is idle again.
        int ende = 0;
        const int ganze = int(m_zufall.bounded(3));
        for (int n = 0; n < ganze && ende < m_rest.size(); ++n)
            ende = m_rest.indexOf(QLatin1Char('\r'), ende) + 1;
        const int naechstes = m_rest.indexOf(QLatin1Char('\r'), ende);
        if (naechstes > ende)
            ende += int(m_zufall.bounded(naechstes - ende + 1));
        tippe(qMax(1, ende));
    }
    // What is left of the number begun, once the machine is idle.
    void tippeRestDerNummer() { tippe(m_rest.indexOf(QLatin1Char('\r')) + 1); }
    bool isFertig() const { return m_rest.isEmpty(); }

    // Types the whole burst into the field, which holds the keyboard: the
    // first number, the pieces at the moments given, and whenever the
    // program has come to rest (ruhig) with a number begun, the rest of it,
    // which the field must still hold the keyboard for. Returns what went
    // wrong, or an empty text once the program rests after the last key.
    QString tippeInsFeld(QWidget *feld, const std::function<bool()> &ruhig)
    {
        // The field itself or the box it is the editor of.
        const auto imFeld = [feld]() {
            const QWidget *fokus = QApplication::focusWidget();
            return fokus && (fokus == feld || fokus->isAncestorOf(feld));
        };
        if (!QTest::qWaitFor(imFeld))
            return QStringLiteral("the field did not get the keyboard");
        beginne();
        for (;;) {
            if (!QTest::qWaitFor([&ruhig]() { return !WidgetEingabe::hatWartendeTasten() && ruhig(); }, 10000))
                return QStringLiteral("the program did not come to rest with %1 to type").arg(m_rest.size());
            if (isFertig())
                return QString();
            if (!imFeld())
                return QStringLiteral("the field lost the keyboard with a number begun, %1 to type").arg(m_rest.size());
            const auto *zeile = qobject_cast<const QLineEdit *>(feld);
            if (zeile && zeile->text().isEmpty())
                return QStringLiteral("the field lost the beginning of a number, %1 to type").arg(m_rest.size());
            tippeRestDerNummer();
        }
    }

private:
    void tippe(int anzahl)
    {
        WidgetEingabe::tippeInsFenstersystem(m_rest.left(anzahl));
        m_rest.remove(0, anzahl);
    }

    QString m_rest;
    int m_momente;
    int m_jeStueck;
    bool m_zerstueckelt;
    QRandomGenerator m_zufall;
};

// Keeps the program's cores busy twice over while it lives, as a loaded
// machine: the program's threads (and those it starts meanwhile) are kept to
// two cores, the one it runs on and the next, as on the smallest machine the
// tests run on, beside two busy threads per core. Each thread of the program
// then gets the share of a core it gets on a machine whose every core is
// busy twice over, on any machine and at a fraction of the CPU that would
// cost on a large one (each busy core is a core the rest of the suite has
// not). Once it goes, every thread may use every core it could before.
class RechnerLast
{
public:
    explicit RechnerLast(bool an)
    {
        if (!an)
            return;
        int kerne = 0;
        cpu_set_t wenige;
        CPU_ZERO(&wenige);
        if (::sched_getaffinity(0, sizeof m_vorher, &m_vorher) == 0) {
            m_gesetzt = true;
            const int start = qMax(0, ::sched_getcpu());
            for (int i = 0; i < CPU_SETSIZE && kerne < 2; ++i) {
                const int kern = (start + i) % CPU_SETSIZE;
                if (CPU_ISSET(kern, &m_vorher)) {
                    CPU_SET(kern, &wenige);
                    ++kerne;
                }
            }
            setzeFuerAlleFaeden(wenige);
        } else {
            kerne = QThread::idealThreadCount();
        }
        for (int i = 0; i < 2 * kerne; ++i) {
            m_faeden.emplace_back([this]() {
                quint64 x = 1;
                while (!m_ende.load(std::memory_order_relaxed))
                    x = x * 6364136223846793005ULL + 1;
                m_summe += x;
            });
        }
    }
    ~RechnerLast()
    {
        m_ende = true;
        for (std::thread &faden : m_faeden)
            faden.join();
        if (m_gesetzt)
            setzeFuerAlleFaeden(m_vorher);
    }
    RechnerLast(const RechnerLast &) = delete;
    RechnerLast &operator=(const RechnerLast &) = delete;

private:
    // Every thread of the process: a thread inherits its cores from the one
    // that starts it, so threads begun before or during the load are set one by one.
    static void setzeFuerAlleFaeden(const cpu_set_t &kerne)
    {
        for (const QString &faden : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ::sched_setaffinity(pid_t(faden.toInt()), sizeof kerne, &kerne);
    }

    cpu_set_t m_vorher;
    bool m_gesetzt = false;
    std::atomic<bool> m_ende{false};
    std::atomic<quint64> m_summe{0};
    std::vector<std::thread> m_faeden;
};

// Runs its action once for each dialog of the class while it is being built,
// before it shows, as long as it lives: the moment a program turns a
// look-up's answer into a question.
template <typename Dlg>
class BeimBauen : public QObject
{
public:
    explicit BeimBauen(std::function<void()> aktion) : m_aktion(std::move(aktion)) { qApp->installEventFilter(this); }
    ~BeimBauen() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && objekt != m_letzter && qobject_cast<Dlg *>(objekt)) {
            m_letzter = objekt;
            m_aktion();
        }
        return false;
    }

private:
    std::function<void()> m_aktion;
    QPointer<QObject> m_letzter;
};
