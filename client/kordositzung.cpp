#include "client/kordositzung.h"

#include "utils/tzlog.h"

#include <QApplication>
#include <QThread>

namespace {

// How often a waiting restart looks whether the loops in its way have ended.
constexpr int kWartePruefung = 50;

} // namespace

KordoSitzung::KordoSitzung(QObject *parent)
    : QObject(parent)
{
    m_warten.setInterval(kWartePruefung);
    connect(&m_warten, &QTimer::timeout, this, &KordoSitzung::pruefeWartenden);
}

bool KordoSitzung::kannNeustarten() const
{
    if (m_startTiefe > 0)
        return false;
    if (QThread::currentThread()->loopLevel() > m_hauptebene)
        return false;
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

bool KordoSitzung::fordereNeustart(const QString &anlass, Neustart neustart, Zeitpunkt zeitpunkt)
{
    if (m_neustart) {
        Tz::logInfo(QStringLiteral("Neustart der Sitzung wartet bereits"), m_anlass, anlass);
        return false;
    }
    if (zeitpunkt == Sofort && kannNeustarten()) {
        Tz::logInfo(QStringLiteral("Sitzung wird neu gestartet"), anlass);
        neustart();
        return true;
    }
    if (zeitpunkt == Sofort)
        Tz::logInfo(QStringLiteral("Neustart der Sitzung wartet auf offene Dialoge"), anlass);
    m_neustart = std::move(neustart);
    m_anlass = anlass;
    m_warten.start();
    return false;
}

void KordoSitzung::pruefeWartenden()
{
    if (!m_neustart) {
        m_warten.stop();
        return;
    }
    if (!kannNeustarten())
        return;
    m_warten.stop();
    const Neustart neustart = std::move(m_neustart);
    m_neustart = nullptr;
    Tz::logInfo(QStringLiteral("Sitzung wird neu gestartet"), m_anlass);
    neustart();
}
