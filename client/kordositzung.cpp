#include "client/kordositzung.h"

#include "client/basket/kordoconnector.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/messagedocument.h"
#include "utils/tzlog.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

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

int KordoSitzung::connectToServer(QObject *melder, bool versionsPruefung)
{
    KordoSettings *settings = KordoSettings::instance();
    const MessageDocument anfrage(ClientKordo, 0);
    KordoConnector connector(settings->getAktuellesProfil(), anfrage);
    if (melder) {
        connect(&connector, SIGNAL(stateChanged(PelmoraClientConnector::State, QString)), melder,
                SLOT(slotStateChanged(PelmoraClientConnector::State, QString)), Qt::UniqueConnection);
    }
    if (!versionsPruefung)
        connector.disableUpdateCheck();

    Tz::setBusyStatus(true);
    const bool gesendet = connector.send(RequestConfig);
    Tz::setBusyStatus(false);

    if (gesendet) {
        if (connector.isUpdateGestartet())
            return UpdateGestartet;
        const PelmoraConfig config(connector.getResponse().getContentDocument());
        settings->setConfiguration(config, connector.getResponseVersion());
        return KonfigurationErhalten;
    }
    if (connector.hasFehler())
        return VerbindungsFehler;
    if (connector.hasServerMeldung()) {
        InfoBox::showFehler(connector.getServerMeldung());
        return ServerMeldung;
    }
    return VerbindungFehlgeschlagen;
}
