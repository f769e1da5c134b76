#include "utils/tzwarten.h"

#include "utils/tzclock.h"
#include "utils/tznumbers.h"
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

// What the waits begun on this thread wait for (Anliegen), outermost first.
// A wait that handles events puts the open ones aside (beiseite) for that
// time and takes them back afterwards; one that ends meanwhile is found
// there too.
struct AnliegenEintrag
{
    quint64 id = 0;
    QString text;
};
using AnliegenListe = QList<AnliegenEintrag>;

AnliegenListe &anliegen()
{
    static thread_local AnliegenListe liste;
    return liste;
}

QList<AnliegenListe> &anliegenBeiseite()
{
    static thread_local QList<AnliegenListe> listen;
    return listen;
}

AnliegenEintrag *findeAnliegen(quint64 id)
{
    for (AnliegenEintrag &eintrag : anliegen()) {
        if (eintrag.id == id)
            return &eintrag;
    }
    for (AnliegenListe &liste : anliegenBeiseite()) {
        for (AnliegenEintrag &eintrag : liste) {
            if (eintrag.id == id)
                return &eintrag;
        }
    }
    return nullptr;
}

void entferneAnliegen(AnliegenListe &liste, quint64 id)
{
    for (int i = 0; i < liste.size(); ++i) {
        if (liste.at(i).id == id) {
            liste.removeAt(i);
            return;
        }
    }
}

// The outcome of a wait that did not end with its answer, while the status
// line may show it: whom it names, once a caller reported the outcome there
// (gemeldet), or the wait that just ended so (offen) until the next begins.
struct StatusAusfall
{
    QString offen;
    QString gemeldet;
};

StatusAusfall &statusAusfall()
{
    static StatusAusfall ausfall;
    return ausfall;
}

} // namespace

TzWarten::Anliegen::Anliegen(const QString &text)
{
    static thread_local quint64 naechste = 0;
    m_id = ++naechste;
    anliegen().append(AnliegenEintrag{ m_id, text.simplified() });
}

TzWarten::Anliegen::~Anliegen()
{
    entferneAnliegen(anliegen(), m_id);
    for (AnliegenListe &liste : anliegenBeiseite())
        entferneAnliegen(liste, m_id);
}

void TzWarten::Anliegen::setText(const QString &text)
{
    if (AnliegenEintrag *eintrag = findeAnliegen(m_id))
        eintrag->text = text.simplified();
}

QString TzWarten::getAktuellesAnliegen()
{
    for (const AnliegenEintrag &eintrag : qAsConst(anliegen())) {
        if (!eintrag.text.isEmpty())
            return eintrag.text;
    }
    return QString();
}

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
    : m_fuer(benennung())
    , m_anliegen(getAktuellesAnliegen())
    , m_grenze(qMax(0, grenzeMillisekunden))
{
    m_gegenstelle = benenne(gegenstelle);
}

QString TzWarten::benenne(const QString &gegenstelle) const
{
    const QString wer = gegenstelle.simplified();
    if (m_fuer.isEmpty())
        return wer;
    return wer.isEmpty() ? m_fuer : m_fuer + QStringLiteral(" (") + wer + QLatin1Char(')');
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
    return getZeitText(getVergangen(), m_grenze);
}

QString TzWarten::getZeitText(qint64 vergangenMillisekunden, int grenzeMillisekunden)
{
    const qint64 sekunden = qMax<qint64>(0, vergangenMillisekunden) / 1000;
    if (grenzeMillisekunden <= 0)
        return tr("Seit %1 s").arg(sekunden);
    return tr("Seit %1 s, Zeitüberschreitung nach %2 s").arg(sekunden).arg((grenzeMillisekunden + 999) / 1000);
}

void TzWarten::setGegenstelle(const QString &gegenstelle)
{
    const QString neu = benenne(gegenstelle);
    if (neu == m_gegenstelle)
        return;
    m_gegenstelle = neu;
    if (!m_laeuft || !Tz::isMainThread())
        return;
    if (wartenStatusAnzeige())
        wartenStatusAnzeige()(Tz::appendEllipsis(getText()));
    // The window reads the wait's texts when it is told to.
    if (m_fenster)
        QMetaObject::invokeMethod(m_fenster.data(), "aktualisiere", Qt::DirectConnection);
}

void TzWarten::abbrechen()
{
    if (m_laeuft)
        m_abgebrochen = true;
}

bool TzWarten::isAbgelaufen() const
{
    return m_grenze > 0 && getVergangen() >= m_grenze;
}

QString TzWarten::getErgebnisText(Ergebnis ergebnis, const QString &gegenstelle, int grenzeMillisekunden)
{
    const QString wer = gegenstelle.simplified();
    switch (ergebnis) {
    case Ergebnis::Verlassen:
        return wer.isEmpty() ? tr("Nicht mehr auf die Antwort gewartet.")
                             : tr("Nicht mehr auf die Antwort von %1 gewartet.").arg(wer);
    case Ergebnis::Zeitueberschreitung: {
        // The limit as it was set, a part of a second included.
        const QString sekunden = Tz::getLocale().toString(qMax(0, grenzeMillisekunden) / 1000.0, 'g', 6);
        return wer.isEmpty() ? tr("Keine Antwort innerhalb von %1 s.").arg(sekunden)
                             : tr("Keine Antwort von %1 innerhalb von %2 s.").arg(wer, sekunden);
    }
    case Ergebnis::Fertig:
        break;
    }
    return QString();
}

TzWarten::Ergebnis TzWarten::warte(const std::function<bool()> &fertig, int pruefIntervall)
{
    m_abgebrochen = false;
    m_ergebnis = Ergebnis::Fertig;
    m_beginn = TzClock::getMonotonMillisekunden();
    if (!Tz::isMainThread()) {
        // A worker shows nothing. A stop request to its thread is the user's
        // stop there: it ends the wait as "Nicht mehr warten" would, also
        // for a condition that does not ask for it itself.
        m_laeuft = true;
        Tz::waitUntil([this, &fertig]() { return fertig() || Tz::isInterrupted() || isAbgelaufen(); },
                      QEventLoop::ExcludeUserInputEvents, pruefIntervall > 0 ? pruefIntervall : 50);
        m_laeuft = false;
        if (!fertig())
            m_ergebnis = Tz::isInterrupted() ? Ergebnis::Verlassen : Ergebnis::Zeitueberschreitung;
        m_abgebrochen = m_ergebnis == Ergebnis::Verlassen;
        return m_ergebnis;
    }
    if (fertig())
        return m_ergebnis;

    m_laeuft = true;
    laufendeWarten.append(this);
    statusAusfall().offen.clear();
    if (wartenStatusAnzeige())
        wartenStatusAnzeige()(Tz::appendEllipsis(getText()));
    // What is handled meanwhile belongs to no step of this wait.
    anliegenBeiseite().append(anliegen());
    anliegen().clear();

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
    // Wakes the wait when the limit is due; the clock decides, and a clock
    // that a test holds still lets it sleep on.
    QTimer frist;
    frist.setSingleShot(true);
    frist.setTimerType(Qt::PreciseTimer);
    const auto stelleFrist = [this, &frist]() {
        if (m_grenze > 0)
            frist.start(int(qBound<qint64>(1, m_grenze - getVergangen(), m_grenze)));
    };
    QObject::connect(&frist, &QTimer::timeout, stelleFrist);
    stelleFrist();

    // Until the window shows, user input waits in the queue; once it shows,
    // it is the one window that is not blocked, and input goes to it. No
    // nested event loop runs: objects handed to deleteLater further up stay.
    while (!fertig() && !m_abgebrochen && !isAbgelaufen()) {
        const bool fensterDa = m_fenster && m_fenster->isVisible();
        QCoreApplication::processEvents((fensterDa ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents)
                                        | QEventLoop::WaitForMoreEvents);
    }
    anzeige.stop();
    frist.stop();
    anliegen() = anliegenBeiseite().takeLast();
    // The window's own events are handled: it may go.
    delete m_fenster.data();
    m_laeuft = false;
    laufendeWarten.removeOne(this);
    if (wartenStatusAnzeige())
        wartenStatusAnzeige()(QString());
    // An answer that came with the click or with the limit counts.
    if (fertig())
        m_abgebrochen = false;
    else
        m_ergebnis = m_abgebrochen ? Ergebnis::Verlassen : Ergebnis::Zeitueberschreitung;
    StatusAusfall &ausfall = statusAusfall();
    if (m_ergebnis != Ergebnis::Fertig) {
        ausfall.offen = m_gegenstelle;
    } else if (!ausfall.gemeldet.isEmpty() && ausfall.gemeldet == m_gegenstelle && laufendeWarten.isEmpty()) {
        // The peer answers again: what the line said of its silence is over.
        ausfall.gemeldet.clear();
        zeigeStatus(tr("Kommunikation mit %1 beendet").arg(m_gegenstelle));
    }
    return m_ergebnis;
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
    // Reported right after a wait that did not end with its answer, it is
    // that wait's outcome; anything else said there replaces it.
    StatusAusfall &ausfall = statusAusfall();
    ausfall.gemeldet = ausfall.offen;
    ausfall.offen.clear();
    wartenStatusAnzeige()(text);
}
