/*
 * Gives the tabs two shared services: handing the keyboard focus on to a registered search field,
 * and wording the lines that explain a failed load or date an older list. The public route to the
 * error line sorts a request's outcome into failure, refusal or unusable answer and passes the
 * parts to the private overload.
 */
#include "client/documents/widkordoreiter.h"

#include "protocol/client/pelmoraclientrequest.h"
#include "utils/tznumbers.h"

#include <QLineEdit>

WidKordoReiter::WidKordoReiter(QWidget *parent) : QWidget(parent)
{
}

WidKordoReiter::~WidKordoReiter() = default;

void WidKordoReiter::setSuchfeld(QLineEdit *feld)
{
    m_suchfeld = feld;
}

void WidKordoReiter::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Null while no field was registered, and again once the field is destroyed; the tab then
    // keeps the focus itself.
    if (!m_suchfeld)
        return;
    m_suchfeld->setFocus(Qt::OtherFocusReason);
    m_suchfeld->selectAll();
}

QString WidKordoReiter::getLadefehlerText(const QString &ausfall, const QString &dieListe, const QString &fehler)
{
    const QString nochmal = QLatin1Char('\n') + tr("Mit \"Aktualisieren\" werden sie erneut abgefragt.");
    // A wait the user left is said once, by the wait's own words, which
    // name the server.
    if (ausfall == PelmoraClientConnector::getAusfallText(PelmoraClientConnector::Ausfall::NichtGewartet)) {
        QString verlassen = fehler.trimmed();
        // The sentence goes on with a semicolon: "Abgebrochen." becomes "Abgebrochen; die Belege
        // wurden nicht geladen."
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

QString WidKordoReiter::getLadefehlerText(const PelmoraClientRequest &request, const QString &dieListe)
{
    // Precondition: the request has a failure or a server message. With neither, the text below
    // would call the answer unusable.
    if (request.hasFehler())
        return getLadefehlerText(request.getAusfallText(), dieListe, request.getFehler());
    return getLadefehlerText(request.isAbgelehnt() ? tr("Der Server hat die Anfrage abgelehnt")
                                                   : tr("Die Antwort des Servers ist unbrauchbar"),
                             dieListe, request.getServerMeldung());
}

QString WidKordoReiter::getStandZeit(const QDateTime &geladenUm)
{
    return Tz::getLocale().toString(geladenUm, QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString WidKordoReiter::getListenStandText(const QDateTime &geladenUm)
{
    return tr("Die Liste darunter ist der Stand vom %1 Uhr.").arg(getStandZeit(geladenUm));
}
