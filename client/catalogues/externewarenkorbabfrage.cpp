#include "client/catalogues/externewarenkorbabfrage.h"

#include "client/catalogues/externerwarenkorb.h"
#include "client/catalogues/webbasket.h"
#include "utils/tzwarten.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <mutex>
#include <utility>

struct ExterneWarenkorbAbfrage::Lauf
{
    ExternerWarenkorbParameter parameter;
    QString name;
    QPointer<QThread> thread;
    std::atomic<bool> fertig{ false };
    // Set by the caller's thread only.
    bool gestoppt = false;
    bool genommen = false;
    // Guards the hand-over of the reader between the two threads.
    std::mutex uebergabe;
    ExternerWarenkorb *ergebnis = nullptr;
    bool verlassen = false;
};

ExterneWarenkorbAbfrage::ExterneWarenkorbAbfrage(const QList<ExternerWarenkorbParameter> &parameter)
{
    for (const ExternerWarenkorbParameter &p : parameter) {
        auto lauf = std::make_shared<Lauf>();
        lauf->parameter = p;
        const QString name = p.name.simplified();
        lauf->name = name.isEmpty() ? ExternerWarenkorb::getName(p.typ) : name;
        // The thread holds the run, not this object: a catalogue that hangs
        // past the window that asked it finds its run still there.
        QThread *thread = QThread::create([lauf]() {
            ExternerWarenkorb *korb = KatalogSystemSettings::createExternenWarenkorb(lauf->parameter);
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

bool ExterneWarenkorbAbfrage::isFertig(int i) const
{
    const Lauf &lauf = *m_laeufe.at(i);
    return lauf.gestoppt || lauf.fertig;
}

bool ExterneWarenkorbAbfrage::isAlleFertig() const
{
    for (int i = 0; i < m_laeufe.size(); ++i) {
        if (!isFertig(i))
            return false;
    }
    return true;
}

bool ExterneWarenkorbAbfrage::warte()
{
    if (isAlleFertig())
        return true;
    QStringList namen;
    for (const auto &lauf : qAsConst(m_laeufe))
        namen << QStringLiteral("„%1“").arg(lauf->name);
    TzWarten warten(namen.size() == 1 ? tr("Katalogsystem %1").arg(namen.first())
                                      : tr("Katalogsysteme %1").arg(namen.join(QStringLiteral(", "))),
                    WebBasket::getZeitLimit() * 1000);
    warten.setHinweis(tr("Die Artikel der Katalogsysteme, die dann noch nicht geantwortet haben, werden nicht "
                         "berücksichtigt."));
    if (warten.warte([this]() { return isAlleFertig(); }, 20))
        return true;
    stoppe();
    return false;
}

void ExterneWarenkorbAbfrage::stoppe()
{
    for (const auto &lauf : qAsConst(m_laeufe)) {
        if (lauf->fertig || lauf->gestoppt)
            continue;
        lauf->gestoppt = true;
        if (lauf->thread)
            lauf->thread->requestInterruption();
    }
}

ExternerWarenkorb *ExterneWarenkorbAbfrage::nimm(int i)
{
    Lauf &lauf = *m_laeufe.at(i);
    if (lauf.genommen || !isFertig(i))
        return nullptr;
    lauf.genommen = true;
    {
        std::lock_guard<std::mutex> sperre(lauf.uebergabe);
        if (!lauf.gestoppt)
            return std::exchange(lauf.ergebnis, nullptr);
        // Stopped before it answered: what came after the stop may be cut
        // short, and whatever comes later goes with the thread.
        delete std::exchange(lauf.ergebnis, nullptr);
        lauf.verlassen = true;
    }
    return ExternerWarenkorb::createNichtGewartet(lauf.parameter.typ, lauf.name);
}
