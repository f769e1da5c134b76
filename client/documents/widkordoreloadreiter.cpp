#include "client/documents/widkordoreloadreiter.h"

#include "protocol/client/pelmoraclientconnector.h"

#include "utils/tzclock.h"
#include "utils/tzrekursionssperre.h"

LadeZeitpunkt &LadeZeitpunkt::operator=(const Datum &datum)
{
    Datum::operator=(datum);
    m_geladen = isValid();
    if (!m_geladen)
        return *this;
    const qint64 alter = getMillisekundenBis(Datum::getJetzt());
    m_monoton = TzClock::getMonotonMillisekunden() - qMax<qint64>(0, alter);
    return *this;
}

qint64 LadeZeitpunkt::getAlterMillisekunden() const
{
    if (!m_geladen)
        return -1;
    return TzClock::getMonotonMillisekunden() - m_monoton;
}

WidKordoReloadReiter::WidKordoReloadReiter(QWidget *parent) : WidKordoReiter(parent)
{
}

WidKordoReloadReiter::~WidKordoReloadReiter() = default;

bool WidKordoReloadReiter::isVeraltet() const
{
    const qint64 alter = letzteAktualisierung.getAlterMillisekunden();
    if (alter < 0)
        return true;
    return alter / 1000 > ReloadNachSekunden;
}

void WidKordoReloadReiter::checkReload()
{
    TzRekursionsSperre sperre(m_checkReloadSperre);
    if (sperre.getTiefe() > 1)
        return;
    if (isVeraltet())
        slotReload();
}

QString WidKordoReloadReiter::getLadefehlerText(const QString &ausfall, const QString &dieListe,
                                                const QString &fehler)
{
    const QString nochmal = QLatin1Char('\n') + tr("Mit \"Aktualisieren\" werden sie erneut abgefragt.");
    // A wait the user left is said once, by the wait's own words, which
    // name the server.
    if (ausfall == PelmoraClientConnector::getAusfallText(PelmoraClientConnector::Ausfall::NichtGewartet)) {
        QString verlassen = fehler.trimmed();
        if (verlassen.endsWith(QLatin1Char('.')))
            verlassen.chop(1);
        return tr("%1; %2 wurden nicht geladen.").arg(verlassen, dieListe) + nochmal;
    }
    // A server that took the request and did not answer in time is no
    // server out of reach.
    return tr("%1, %2 konnten nicht geladen werden: %3")
               .arg(ausfall.isEmpty() ? PelmoraClientConnector::getAusfallText(false) : ausfall, dieListe, fehler)
           + nochmal;
}
