#include "utils/tzwarten.h"

#include "utils/tzclock.h"
#include "utils/tzprocess.h"
#include "utils/tztexts.h"

#include <QTimer>
#include <QWidget>

#include <atomic>

namespace {

// The waits and their window live on the GUI thread only, so these need no
// lock; the delay is read by waits of every thread.
QList<TzWarten *> laufendeWarten;
std::atomic<int> anzeigeVerzoegerung{ 1000 };

TzWarten::Anzeige &wartenAnzeige()
{
    static TzWarten::Anzeige anzeige;
    return anzeige;
}

TzWarten::StatusAnzeige &wartenStatusAnzeige()
{
    static TzWarten::StatusAnzeige anzeige;
    return anzeige;
}

// Whom the waits begun on this thread serve (Benennung).
QString &benennung()
{
    static thread_local QString name;
    return name;
}

} // namespace

TzWarten::Benennung::Benennung(const QString &name)
    : m_vorher(benennung())
{
    benennung() = name.simplified();
}

TzWarten::Benennung::~Benennung()
{
    benennung() = m_vorher;
}

TzWarten::TzWarten(const QString &gegenstelle, int grenzeMillisekunden)
    : m_gegenstelle(gegenstelle.simplified())
    , m_grenze(qMax(0, grenzeMillisekunden))
{
    const QString &fuer = benennung();
    if (!fuer.isEmpty())
        m_gegenstelle = m_gegenstelle.isEmpty() ? fuer : fuer + QStringLiteral(" (") + m_gegenstelle + QLatin1Char(')');
}

TzWarten::~TzWarten()
{
    delete m_fenster.data();
}

qint64 TzWarten::getVergangen() const
{
    return m_laeuft || m_beginn > 0 ? qMax<qint64>(0, TzClock::getMonotonMillisekunden() - m_beginn) : 0;
}

QString TzWarten::getText() const
{
    return tr("Warten auf Antwort von %1").arg(m_gegenstelle);
}

QString TzWarten::getZeitText() const
{
    const qint64 sekunden = getVergangen() / 1000;
    if (m_grenze <= 0)
        return tr("Seit %1 s").arg(sekunden);
    return tr("Seit %1 s, Zeitüberschreitung nach %2 s").arg(sekunden).arg((m_grenze + 999) / 1000);
}

void TzWarten::abbrechen()
{
    if (m_laeuft)
        m_abgebrochen = true;
}

bool TzWarten::warte(const std::function<bool()> &fertig, int pruefIntervall)
{
    m_abgebrochen = false;
    m_beginn = TzClock::getMonotonMillisekunden();
    if (!Tz::isMainThread()) {
        // A worker shows nothing. A stop request to its thread is the user's
        // stop there: it ends the wait as "Nicht mehr warten" would, also
        // for a condition that does not ask for it itself.
        Tz::waitUntil([&fertig]() { return fertig() || Tz::isInterrupted(); }, QEventLoop::ExcludeUserInputEvents,
                      pruefIntervall > 0 ? pruefIntervall : 50);
        if (fertig())
            return true;
        m_abgebrochen = true;
        return false;
    }
    if (fertig())
        return true;

    m_laeuft = true;
    laufendeWarten.append(this);
    if (wartenStatusAnzeige())
        wartenStatusAnzeige()(Tz::appendEllipsis(getText()));

    QTimer anzeige;
    anzeige.setSingleShot(true);
    QObject::connect(&anzeige, &QTimer::timeout, [this]() { zeigeFenster(); });
    if (wartenAnzeige())
        anzeige.start(qMax(0, anzeigeVerzoegerung.load()));
    QTimer wecker;
    if (pruefIntervall > 0) {
        wecker.setTimerType(Qt::PreciseTimer);
        wecker.start(pruefIntervall);
    }

    // Until the window shows, user input waits in the queue; once it shows,
    // it is the one window that is not blocked, and input goes to it. No
    // nested event loop runs: objects handed to deleteLater further up stay.
    while (!fertig() && !m_abgebrochen) {
        const bool fensterDa = m_fenster && m_fenster->isVisible();
        QCoreApplication::processEvents((fensterDa ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents)
                                        | QEventLoop::WaitForMoreEvents);
    }
    anzeige.stop();
    // The window's own events are handled: it may go.
    delete m_fenster.data();
    m_laeuft = false;
    laufendeWarten.removeOne(this);
    if (wartenStatusAnzeige())
        wartenStatusAnzeige()(QString());
    // An answer that came with the click counts.
    if (fertig())
        m_abgebrochen = false;
    return !m_abgebrochen;
}

void TzWarten::zeigeFenster()
{
    if (!m_laeuft || m_fenster || !wartenAnzeige())
        return;
    m_fenster = wartenAnzeige()(*this);
}

int TzWarten::getAktiveAnzahl()
{
    return laufendeWarten.size();
}

TzWarten *TzWarten::getInnerste()
{
    return laufendeWarten.isEmpty() ? nullptr : laufendeWarten.last();
}

TzWarten::Anzeige TzWarten::setAnzeige(Anzeige anzeige)
{
    Anzeige alt = wartenAnzeige();
    wartenAnzeige() = std::move(anzeige);
    return alt;
}

int TzWarten::setAnzeigeVerzoegerung(int millisekunden)
{
    return anzeigeVerzoegerung.exchange(millisekunden);
}

int TzWarten::getAnzeigeVerzoegerung()
{
    return anzeigeVerzoegerung.load();
}

TzWarten::StatusAnzeige TzWarten::setStatusAnzeige(StatusAnzeige anzeige)
{
    StatusAnzeige alt = wartenStatusAnzeige();
    wartenStatusAnzeige() = std::move(anzeige);
    return alt;
}

void TzWarten::zeigeStatus(const QString &text)
{
    if (text.isEmpty() || !Tz::isMainThread() || !wartenStatusAnzeige())
        return;
    wartenStatusAnzeige()(text);
}
