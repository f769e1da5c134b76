#include "client/basket/kordoconnector.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoracontent.h"
#include "utils/tzfiles.h"
#include "utils/tzgrenzen.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "utils/tzweb.h"
#include "widgets/infobox.h"
#include "widgets/tzprogressdialog.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

KordoConnector::StartFunktion &startFunktion()
{
    static KordoConnector::StartFunktion funktion;
    return funktion;
}

TzSettings *store()
{
    return KordoSettings::instance()->getTzSettings();
}

void setUpdateMarke(bool update)
{
    KordoSettings::instance()->setPelmoraKordoUpdate(update);
    // The installation assistant reads the mark while this program may still run.
    store()->sync();
}

} // namespace

KordoConnector::KordoConnector(const PelmoraClientSettings::Profil &profil, const MessageDocument &anfrage,
                               QObject *parent)
    : PelmoraClientConnector(profil, anfrage, parent)
{
    m_anfrage->setKordoVersion();
}

KordoConnector::~KordoConnector()
{
    delete m_downloadDialog.data();
}

TzVersion KordoConnector::getClientVersion()
{
    return Tz::getSystemVersion();
}

TzVersion KordoConnector::getProtokollVersion()
{
    return PelmoraContent::getProtokollVersion();
}

QString KordoConnector::getUpdateServerKey()
{
    return QStringLiteral("UpdateDienst/Server");
}

QString KordoConnector::getUpdateZertifikatKey()
{
    return QStringLiteral("UpdateDienst/Zertifikat");
}

// The download server is not built in: the installation sets it under
// "UpdateDienst/Server"; this placeholder resolves nowhere.
QString KordoConnector::getStandardUpdateServer()
{
    return QStringLiteral("download.vellgrund.example");
}

QString KordoConnector::getInstallerName(const TzVersion &version)
{
    return QStringLiteral("pelmora_kordo_") + version.toString(TzVersion::ZahlText) + QStringLiteral(".exe");
}

QUrl KordoConnector::getUpdateUrl(const TzVersion &version)
{
    QString server = store()->getString(getUpdateServerKey(), getStandardUpdateServer()).trimmed();
    if (server.isEmpty())
        server = getStandardUpdateServer();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(server);
    url.setPath(QStringLiteral("/download/") + getInstallerName(version));
    return url;
}

KordoConnector::StartFunktion KordoConnector::setStartFunktion(StartFunktion funktion)
{
    StartFunktion alt = startFunktion();
    startFunktion() = std::move(funktion);
    return alt;
}

void KordoConnector::disableUpdateCheck()
{
    m_updateModus = KeinUpdate;
}

bool KordoConnector::send(RequestType typ)
{
    const bool ergebnis = PelmoraClientConnector::send(typ);
    const TzVersion update = getGewuenschtesUpdate(typ);
    if (!update.isValid())
        return ergebnis;
    return downloadUpdate(update);
}

TzVersion KordoConnector::getGewuenschtesUpdate(RequestType typ)
{
    const TzVersion keines(1);
    if (m_updateModus == KeinUpdate || m_antwort->getRoot().isNull() || hasFehler())
        return keines;
    if (m_updateModus != UpdateOhneFrage && typ != RequestConfig)
        return keines;
    // Only a genuine Pelmora server may decide which client is installed; a
    // reply with an error message is exempt from that test, as in the exchange.
    if (!m_antwort->hasErrorMessage() && !m_antwort->checkPeerId())
        return keines;

    TzVersion angeboten = m_antwort->getKordoVersion();
    if (!angeboten.isValid())
        angeboten = getClientVersion();
    if (m_updateModus == UpdateOhneFrage) {
        // Without a question only a newer client is installed: the running
        // one again, or an older one, would be no update.
        m_neuereVersion = getClientVersion() < angeboten;
        if (!m_neuereVersion)
            return keines;
        // The manual update asks once it knows that there is one.
        if (m_updateFrage) {
            const QString text =
                tr("Die Version %1 von Pelmora kordo ist verfügbar, installiert ist die Version %2.")
                    .arg(angeboten.toString(TzVersion::ZahlText), getClientVersion().toString(TzVersion::ZahlText))
                + QStringLiteral("\n\n") + tr("Soll das Update jetzt durchgeführt werden?");
            if (InfoBox::showMessageBox(QMessageBox::Question, tr("Update"), text, tr("&Ja"), tr("&Nein"), QString(),
                                        1, 1)
                != 0)
                return keines;
        }
        return angeboten;
    }

    const TzVersion server = getResponseVersion();
    int antwort = 1;
    if (getProtokollVersion() < server || getClientVersion() < angeboten) {
        // A server that refuses this client outright leaves nothing else to do.
        const int standard = m_antwort->hasErrorMessage() && !m_antwort->hasContent() ? 0 : 1;
        antwort = InfoBox::showInformation(tr("Eine neuere Version von Pelmora kordo ist verfügbar. Soll das Update "
                                              "jetzt ausgeführt werden?"),
                                           tr("&Ja"), tr("&Nein"), QString(), standard, 1);
    } else if (server.isValid() && server < getProtokollVersion()) {
        antwort = InfoBox::showInformation(tr("Eine ältere Version von Pelmora kordo wird zur Kommunikation mit dem "
                                              "angegebenen Server benötigt. Soll die passende Version jetzt "
                                              "installiert werden?"),
                                           tr("&Ja"), tr("&Nein"), QString(), 0, 1);
    } else {
        return keines;
    }
    return antwort == 0 ? angeboten : keines;
}

bool KordoConnector::downloadUpdate(const TzVersion &version)
{
    if (!version.isValid()) {
        Tz::logError(QStringLiteral("Fehler: Keine gültige Version für das Update"));
        return false;
    }

    QFile datei;
    if (!Tz::createTempDatei(getInstallerName(version), datei)) {
        const QString text = tr("Im temporären Verzeichnis kann nicht geschrieben werden.");
        Tz::logError(QStringLiteral("Fehler: ") + text, getInstallerName(version));
        InfoBox::showFehler(text);
        return false;
    }
    const QString pfad = QFileInfo(datei).absoluteFilePath();
    const QUrl url = getUpdateUrl(version);
    const QString vertraut = store()->getString(getUpdateZertifikatKey()).trimmed();

    m_finished = false;
    m_timeOut = false;
    m_zertifikatFingerprint.clear();
    m_zertifikatFehler.clear();

    auto *dialog = new TzProgressDialog(tr("Download"), QApplication::activeWindow());
    dialog->setMinimumDuration(0);
    // The label names the server the download comes from.
    dialog->setLabelText(
        Tz::appendEllipsis(tr("Das Update auf Version %1 wird heruntergeladen und installiert")
                               .arg(version.toString(TzVersion::ZahlText)))
        + QLatin1Char('\n') + tr("Server: %1").arg(url.authority()));
    dialog->show();
    m_downloadDialog = dialog;

    // The maker's download server lies outside the company network as well:
    // behind a proxy it is reached through the one of the connection
    // settings, with the same certificate checks as every exchange.
    setKonfiguriertenProxy(m_networkManager);
    QNetworkRequest request(url);
    request.setSslConfiguration(getTlsKonfiguration(request.sslConfiguration()));
    Tz::ohneSelbstEntpacken(request);
    QNetworkReply *reply = m_networkManager->get(request);
    Tz::begrenzeAntwort(reply, Tz::MaxDownloadBytes);
    m_reply = reply;
    connect(reply, &QNetworkReply::sslErrors, this, [this, reply, vertraut, url](const QList<QSslError> &fehler) {
        pruefeZertifikat(reply, fehler, vertraut, url.authority());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &KordoConnector::slotDataReadProgress);

    int timeOut = PelmoraClientSettings::StandardServerTimeOut;
    if (PelmoraClientSettings *settings = PelmoraClientSettings::instance())
        timeOut = settings->getServerTimeOut();
    m_timer.start(timeOut);

    emit stateChanged(Info, Tz::appendEllipsis(tr("Warten auf Antwort")));
    waitForReply();
    m_timer.stop();
    emit stateChanged(Info, tr("Kommunikation mit Server beendet"));

    const bool abgebrochen = m_downloadDialog && m_downloadDialog->wasCanceled();
    delete m_downloadDialog.data();

    QString fehler;
    QString fehlerDetail;
    bool geschrieben = false;
    bool installerErhalten = false;
    if (abgebrochen) {
        reply->abort();
    } else {
        fehler = m_zertifikatFehler.isEmpty() ? getDownloadFehler(reply) : m_zertifikatFehler;
        fehlerDetail = getReplyFehler(reply);
        // Redirects are not followed and arrive without an error; their page
        // is no installer, however large it is.
        const int status = Tz::getHttpStatusCode(reply);
        installerErhalten = status >= 200 && status < 300;
        if (fehler.isEmpty() && installerErhalten) {
            const QByteArray daten = reply->readAll();
            geschrieben = datei.write(daten) == daten.size();
        }
    }
    datei.close();
    geschrieben = geschrieben && datei.error() == QFileDevice::NoError;
    const qint64 groesse = QFileInfo(pfad).size();
    reply->close();
    reply->deleteLater();
    m_reply = nullptr;

    if (abgebrochen) {
        QFile::remove(pfad);
        Tz::logInfo(QStringLiteral("Download des Updates abgebrochen"), Tz::getLogUrl(url));
        return false;
    }

    QString meldung;
    if (!fehler.isEmpty())
        meldung = fehler;
    else if (installerErhalten && !geschrieben)
        meldung = tr("Im temporären Verzeichnis kann nicht geschrieben werden.");
    else if (!installerErhalten || groesse < MindestGroesseInstaller)
        meldung = tr("Das Update konnte auf dem Server nicht gefunden werden.");
    if (!meldung.isEmpty()) {
        // Whatever arrived is no installer; nothing of it may be started later.
        QFile::remove(pfad);
        Tz::logError(QStringLiteral("Fehler: ") + meldung, Tz::getLogUrl(url),
                     fehlerDetail.isEmpty() ? QString::number(groesse) : fehlerDetail);
        // The download's reason may carry the server's words.
        InfoBox::showFehler(meldung);
        return false;
    }

    setUpdateMarke(true);
    if (starteInstaller(pfad)) {
        m_updateGestartet = true;
        return true;
    }
    // Without the installer running, the installation assistant must not
    // start a silent update later.
    setUpdateMarke(false);
    const QString text = tr("Das Update kann nicht ausgeführt werden. Eventuell wurde Pelmora kordo nicht mit "
                            "Administrator-Rechten gestartet. Die benötigte Version von Pelmora kordo kann auch "
                            "direkt aus dem Internet heruntergeladen und manuell gestartet werden: %1");
    Tz::logError(QStringLiteral("Fehler: ") + text.arg(url.toString()), pfad);
    InfoBox::showFehler(TzMeldung::Reich(text.arg(Tz::plainTextToHtml(url.toString(), true))));
    return false;
}

bool KordoConnector::starteInstaller(const QString &pfad)
{
    if (startFunktion())
        return startFunktion()(pfad);
    return Tz::startAsAdmin(pfad, QString());
}

QString KordoConnector::getDownloadFehler(QNetworkReply *reply)
{
    if (!reply || reply->error() == QNetworkReply::NoError)
        return QString();
    if (Tz::isAntwortZuGross(reply))
        return tr("Das Update konnte nicht heruntergeladen werden: %1")
            .arg(Tz::getAntwortZuGrossText(reply->url().host(), Tz::MaxDownloadBytes));
    // Qt's own wording of the failure (English where its catalogue is
    // missing) only goes to the log; the user reads the library's German text.
    QString grund = Tz::getNetworkErrorText(int(reply->error()));
    const int status = Tz::getHttpStatusCode(reply);
    if (status > 0)
        grund += QStringLiteral(" (HTTP-Status-Code ") + QString::number(status) + QLatin1Char(')');
    return tr("Das Update konnte nicht heruntergeladen werden: %1").arg(grund);
}

bool KordoConnector::startManuellesUpdate()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->clearFavicons();
    const MessageDocument anfrage(ClientKordo, 0);
    KordoConnector connector(settings->getAktuellesProfil(), anfrage);
    const TzWarten::Anliegen anliegen(tr("Es wird geprüft, ob eine neuere Version von Pelmora kordo verfügbar ist"));
    connector.m_updateModus = UpdateOhneFrage;
    connector.m_updateFrage = true;
    const bool beantwortet = connector.send(RequestOhneRessource);
    // A download that ran has told its outcome itself, and a question the
    // user answered with "Nein" needs no further word.
    if (connector.isUpdateGestartet() || connector.m_neuereVersion)
        return connector.isUpdateGestartet();
    // The user stopped waiting for the server: he asked, so he reads what
    // became of it, and the words of the wait.
    if (connector.isAbgebrochen()) {
        InfoBox::showInformation(
            tr("Es wurde nicht geprüft, ob eine neuere Version von Pelmora kordo verfügbar ist.") + QLatin1Char('\n')
            + TzWarten::getErgebnisText(TzWarten::Ergebnis::Verlassen, connector.getGegenstelle(), 0));
        return false;
    }

    // The user asked for the update and learns what became of it.
    if (!beantwortet || connector.hasFehler() || connector.hasServerMeldung()) {
        // Qt's wording of a network error goes to the log only.
        QString grund;
        if (connector.hasNetzwerkFehler() && !connector.isTimeOut() && !connector.hasZertifikatFehler())
            grund = Tz::getNetworkErrorText(connector.getNetzwerkFehler());
        else if (connector.hasFehler())
            grund = connector.getFehler();
        else
            grund = connector.getServerMeldung();
        const QString text = tr("Es konnte nicht geprüft werden, ob eine neuere Version von Pelmora kordo "
                                "verfügbar ist.");
        Tz::logError(QStringLiteral("Fehler: Die Suche nach einer neueren Version ist fehlgeschlagen"),
                     connector.getFehler(), connector.getServerMeldung());
        InfoBox::showFehler(grund.isEmpty() ? text : text + QLatin1Char('\n') + grund);
        return false;
    }
    InfoBox::showInformation(tr("Es ist keine neuere Version von Pelmora kordo verfügbar. Die Version %1 ist "
                                "aktuell.")
                                 .arg(getClientVersion().toString(TzVersion::ZahlText)));
    return false;
}

void KordoConnector::waitForReply()
{
    // An exchange waits in the wait window of every request.
    if (!m_downloadDialog) {
        PelmoraClientConnector::waitForReply();
        return;
    }
    // While the download dialog is up the user may press its cancel button.
    Tz::waitUntil([this] { return m_finished || (m_downloadDialog && m_downloadDialog->wasCanceled()); },
                  QEventLoop::AllEvents);
}

void KordoConnector::slotTimeOut()
{
    // A large installer may take longer than an exchange; the user can cancel it.
    if (m_downloadDialog) {
        m_timeOut = true;
        return;
    }
    PelmoraClientConnector::slotTimeOut();
}

void KordoConnector::slotDataReadProgress(qlonglong done, qlonglong total)
{
    if (total < 1)
        return;
    if (m_downloadDialog) {
        m_downloadDialog->setFortschritt(done, total);
        return;
    }
    PelmoraClientConnector::slotDataReadProgress(done, total);
}
