#include "client/documents/kordosendeausgang.h"

#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"

KordoSendeAusgang::KordoSendeAusgang(PelmoraClientRequest &request) : m_request(request)
{
    m_verbindung = QObject::connect(&request, &PelmoraClientRequest::stateChanged, &request,
                     [this](PelmoraClientConnector::State state, const QString &) {
                         if (state == PelmoraClientConnector::TimeOut)
                             m_timeOut = true;
                         else if (state == PelmoraClientConnector::Info)
                             m_timeOut = false;
                     });
}

KordoSendeAusgang::~KordoSendeAusgang()
{
    QObject::disconnect(m_verbindung);
}

KordoSendeAusgang::Ausgang KordoSendeAusgang::getAusgang() const
{
    if (!m_request.hasFehler())
        return m_request.hasServerMeldung() ? Abgewiesen : Erfasst;
    // The connector does not yet tell a connection that was refused before
    // anything went out from one that broke after the request had gone:
    // every failure of the connection counts as one whose outcome is
    // unknown, and the next send looks on the server first.
    return Unbekannt;
}

QString KordoSendeAusgang::getGrund() const
{
    if (!m_request.hasFehler())
        return m_request.getServerMeldung();
    return getGrund(m_timeOut, m_request.getFehler());
}

QString KordoSendeAusgang::getGrund(bool timeOut, const QString &fehler)
{
    const QString server = KordoSettings::instance()->getAktuellesProfil().server;
    // A text that names the server already says whom it concerns.
    if (!server.isEmpty() && fehler.contains(server))
        return fehler;
    return timeOut ? tr("Der Pelmora-Server %1 antwortet nicht: %2").arg(server, fehler)
                   : tr("Der Pelmora-Server %1 ist nicht erreichbar: %2").arg(server, fehler);
}

QString KordoSendeAusgang::getMeldung(Art art) const
{
    const bool gutschrift = art == Gutschrift;
    QString folge;
    switch (getAusgang()) {
    case Erfasst:
        return QString();
    case Abgewiesen:
        folge = gutschrift ? tr("Die Gutschrift wurde nicht erfasst.") : tr("Die Reklamation wurde nicht erfasst.");
        folge += QLatin1Char(' ') + tr("Ihre Angaben bleiben erhalten.");
        break;
    case NichtGesendet:
        folge = gutschrift ? tr("Die Gutschrift wurde nicht gesendet.") : tr("Die Reklamation wurde nicht gesendet.");
        folge += QLatin1Char(' ') + tr("Ihre Angaben bleiben erhalten; senden Sie erneut, sobald der Server "
                                       "erreichbar ist.");
        break;
    case Unbekannt:
        folge = gutschrift
                    ? tr("Gutschrift nicht gesendet oder Ergebnis unbekannt – bitte die Liste aktualisieren.")
                          + QStringLiteral("\n\n")
                          + tr("Ihre Angaben bleiben erhalten. Vor einem erneuten Senden wird beim Lieferanten "
                               "nachgesehen, ob die Gutschrift schon erfasst ist, damit sie nicht doppelt erfasst "
                               "wird.")
                    : tr("Reklamation nicht gesendet oder Ergebnis unbekannt – bitte die Liste aktualisieren.")
                          + QStringLiteral("\n\n")
                          + tr("Ihre Angaben bleiben erhalten. Vor einem erneuten Senden wird beim Lieferanten "
                               "nachgesehen, ob die Reklamation schon eingegangen ist, damit sie nicht doppelt "
                               "erfasst wird.");
        break;
    }
    const QString grund = getGrund();
    return grund.isEmpty() ? folge : grund + QStringLiteral("\n\n") + folge;
}

QString KordoSendeAusgang::getPruefFehler(Art art, const QString &grund)
{
    const QString text = art == Gutschrift
                             ? tr("Es konnte nicht nachgesehen werden, ob die zuvor gesendete Gutschrift schon "
                                  "erfasst ist. Sie wird daher jetzt nicht gesendet; Ihre Angaben bleiben "
                                  "erhalten.")
                             : tr("Es konnte nicht nachgesehen werden, ob die zuvor gesendete Reklamation schon "
                                  "eingegangen ist. Sie wird daher jetzt nicht gesendet; Ihre Angaben bleiben "
                                  "erhalten.");
    return grund.isEmpty() ? text : grund + QStringLiteral("\n\n") + text;
}
