#include "client/catalogues/externewarenkorbabfrage.h"

#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/webbasket.h"
#include "utils/tzclock.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

struct ExterneWarenkorbAbfrage::Lauf
{
    QString name;
    int typ = 0;
    // Runs on the thread; hands the reader over.
    std::function<ExternerWarenkorb *(Lauf &lauf)> arbeit;
    QPointer<QThread> thread;
    qint64 beginn = 0;
    std::atomic<bool> fertig{ false };
    // Set by the caller's thread only.
    bool gestoppt = false;
    TzWarten::Ergebnis grund = TzWarten::Ergebnis::Fertig;
    bool genommen = false;
    // Guards what the two threads share: the hand-over of the reader, the
    // stop and whether a fetch that empties its source has begun.
    std::mutex uebergabe;
    ExternerWarenkorb *ergebnis = nullptr;
    bool verlassen = false;
    bool stoppAngefordert = false;
    bool imAbholen = false;
};

namespace {

// Fetches the basket of a source that empties itself when read, unless the
// question was stopped before: once the fetch has begun it is not cut
// short, since the source may have given its articles up already.
void holeAb(ExternerWarenkorb *korb, bool &stoppAngefordert, bool &imAbholen, std::mutex &sperre)
{
    if (!korb->isAbholungOffen() || !korb->isOk())
        return;
    {
        std::lock_guard<std::mutex> gesperrt(sperre);
        if (stoppAngefordert)
            return;
        imAbholen = true;
    }
    korb->abholen();
}

} // namespace

ExterneWarenkorbAbfrage::ExterneWarenkorbAbfrage(const QList<ExternerWarenkorbParameter> &parameter, bool abholen)
{
    for (const ExternerWarenkorbParameter &p : parameter) {
        auto lauf = std::make_shared<Lauf>();
        const QString name = p.name.simplified();
        lauf->name = name.isEmpty() ? ExternerWarenkorb::getName(p.typ) : name;
        lauf->typ = p.typ;
        lauf->arbeit = [p, abholen](Lauf &l) {
            ExternerWarenkorb *korb = KatalogSystemSettings::createExternenWarenkorb(p);
            if (abholen && korb)
                holeAb(korb, l.stoppAngefordert, l.imAbholen, l.uebergabe);
            return korb;
        };
        starte(lauf);
    }
}

ExterneWarenkorbAbfrage::ExterneWarenkorbAbfrage(const QList<ExternerWarenkorb *> &abzuholen)
{
    for (ExternerWarenkorb *korb : abzuholen) {
        auto lauf = std::make_shared<Lauf>();
        lauf->name = korb->getBezeichnung();
        lauf->typ = korb->getTyp();
        // The reader belongs to the thread until it hands it back.
        lauf->arbeit = [korb](Lauf &l) {
            holeAb(korb, l.stoppAngefordert, l.imAbholen, l.uebergabe);
            return korb;
        };
        starte(lauf);
    }
}

void ExterneWarenkorbAbfrage::starte(const std::shared_ptr<Lauf> &lauf)
{
    lauf->beginn = TzClock::getMonotonMillisekunden();
    // The thread holds the run, not this object: a catalogue that answers
    // after the window that asked it has gone finds its run still there.
    QThread *thread = QThread::create([lauf]() {
        ExternerWarenkorb *korb = lauf->arbeit(*lauf);
        std::lock_guard<std::mutex> sperre(lauf->uebergabe);
        if (lauf->verlassen)
            delete korb;
        else
            lauf->ergebnis = korb;
        lauf->fertig = true;
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    lauf->thread = thread;
    m_laeufe.append(lauf);
    thread->start();
}

ExterneWarenkorbAbfrage::~ExterneWarenkorbAbfrage()
{
    stoppe();
    for (int i = 0; i < m_laeufe.size(); ++i)
        delete nimm(i);
}

QString ExterneWarenkorbAbfrage::getName(int i) const
{
    return m_laeufe.at(i)->name;
}

bool ExterneWarenkorbAbfrage::isAbgelaufen(const Lauf &lauf) const
{
    return TzClock::getMonotonMillisekunden() - lauf.beginn >= qint64(WebBasket::getZeitLimit()) * 1000;
}

qint64 ExterneWarenkorbAbfrage::getVergangen(int i) const
{
    return TzClock::getMonotonMillisekunden() - m_laeufe.at(i)->beginn;
}

QString ExterneWarenkorbAbfrage::getWartenName() const
{
    QStringList namen;
    for (int i = 0; i < m_laeufe.size(); ++i) {
        if (!isFertig(i))
            namen << QStringLiteral("„%1“").arg(m_laeufe.at(i)->name);
    }
    if (namen.isEmpty())
        return QString();
    return namen.size() == 1 ? tr("Katalogsystem %1").arg(namen.first())
                             : tr("Katalogsystemen %1").arg(namen.join(QStringLiteral(", ")));
}

bool ExterneWarenkorbAbfrage::isFertig(int i) const
{
    const Lauf &lauf = *m_laeufe.at(i);
    return lauf.gestoppt || lauf.fertig || isAbgelaufen(lauf);
}

bool ExterneWarenkorbAbfrage::isAlleFertig() const
{
    for (int i = 0; i < m_laeufe.size(); ++i) {
        if (!isFertig(i))
            return false;
    }
    return true;
}

TzWarten::Ergebnis ExterneWarenkorbAbfrage::warte()
{
    TzWarten::Ergebnis ergebnis = TzWarten::Ergebnis::Fertig;
    if (!isAlleFertig()) {
        TzWarten warten(getWartenName(), WebBasket::getZeitLimit() * 1000);
        warten.setHinweis(tr("Die Artikel der Katalogsysteme, die dann noch nicht geantwortet haben, werden nicht "
                             "berücksichtigt."));
        // A catalogue that has answered is no longer named.
        ergebnis = warten.warte(
            [this, &warten]() {
                if (isAlleFertig())
                    return true;
                warten.setGegenstelle(getWartenName());
                return false;
            },
            20);
    }
    if (ergebnis == TzWarten::Ergebnis::Verlassen) {
        stoppe();
        return ergebnis;
    }
    // What has not answered now is past its limit.
    bool abgelaufen = false;
    for (const auto &lauf : qAsConst(m_laeufe))
        abgelaufen = abgelaufen || (!lauf->fertig && !lauf->gestoppt);
    stoppe(TzWarten::Ergebnis::Zeitueberschreitung);
    return abgelaufen ? TzWarten::Ergebnis::Zeitueberschreitung : ergebnis;
}

void ExterneWarenkorbAbfrage::stoppe()
{
    stoppe(TzWarten::Ergebnis::Verlassen);
}

void ExterneWarenkorbAbfrage::stoppe(TzWarten::Ergebnis grund)
{
    for (const auto &lauf : qAsConst(m_laeufe)) {
        if (lauf->fertig || lauf->gestoppt)
            continue;
        lauf->gestoppt = true;
        lauf->grund = grund;
        unterbreche(*lauf);
    }
}

void ExterneWarenkorbAbfrage::unterbreche(Lauf &lauf)
{
    // Its waits end at once and its basket file is let go; a fetch that
    // empties its source and has begun goes on to its own limit, so that an
    // answer that still comes is kept, not lost on the way.
    std::lock_guard<std::mutex> sperre(lauf.uebergabe);
    lauf.stoppAngefordert = true;
    if (lauf.thread && !lauf.imAbholen)
        lauf.thread->requestInterruption();
}

ExternerWarenkorb *ExterneWarenkorbAbfrage::nimm(int i)
{
    Lauf &lauf = *m_laeufe.at(i);
    if (lauf.genommen || !isFertig(i))
        return nullptr;
    if (!lauf.fertig && !lauf.gestoppt) {
        // Past its limit while the window looked elsewhere.
        lauf.gestoppt = true;
        lauf.grund = TzWarten::Ergebnis::Zeitueberschreitung;
        unterbreche(lauf);
    }
    lauf.genommen = true;
    bool imAbholen = false;
    {
        std::lock_guard<std::mutex> sperre(lauf.uebergabe);
        if (!lauf.gestoppt)
            return std::exchange(lauf.ergebnis, nullptr);
        // Stopped before it answered: what came after the stop may be cut
        // short, and whatever comes later goes with the thread.
        delete std::exchange(lauf.ergebnis, nullptr);
        lauf.verlassen = true;
        imAbholen = lauf.imAbholen;
    }
    // A fetch that empties its source and was under way may have cost the
    // basket there: the user is told so and where to look.
    const QString folge = imAbholen ? tr("Der Abruf war schon unterwegs; das Katalogsystem hat seinen Warenkorb "
                                         "dabei möglicherweise schon geleert. Kommt die Antwort noch, wird der "
                                         "Warenkorb bei der nächsten Übernahme angeboten; sonst sehen Sie bitte im "
                                         "Katalogsystem nach, ob er dort noch Artikel enthält.")
                                    : tr("Der Warenkorb wurde nicht gelesen.");
    return ExternerWarenkorb::createNichtGewartet(
        lauf.typ, lauf.name,
        TzWarten::getErgebnisText(lauf.grund, QString(), WebBasket::getZeitLimit() * 1000) + QLatin1Char(' ')
            + folge,
        lauf.grund == TzWarten::Ergebnis::Zeitueberschreitung, imAbholen);
}
