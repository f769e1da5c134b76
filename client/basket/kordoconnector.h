#pragma once

#include "protocol/client/pelmoraclientconnector.h"
#include "utils/tzversion.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;
class TzProgressDialog;

// The ordering client's own connector to the Pelmora server. On top of the
// exchange it names the client's version in every request, compares the
// versions the server states after the configuration request with its own,
// offers to install the client version that fits the server, and downloads
// and starts that installer with a progress dialog.
//
// The installer comes over verified TLS from the maker's download server. Its
// address is set per installation in the client settings under
// "UpdateDienst/Server" (host, optionally with ":port"); the built-in name is a
// placeholder that resolves nowhere. "UpdateDienst/Zertifikat" may name the
// SHA-256 fingerprint of the one certificate of that server that is trusted
// although no known authority vouches for it.
class KordoConnector : public PelmoraClientConnector
{
    Q_OBJECT

public:
    enum UpdateModus {
        UpdateAnbieten = 0, // after the configuration request: compare and ask
        KeinUpdate = 1,
        UpdateOhneFrage = 2 // after any request, without asking
    };

    // A smaller download is an error page of the server, not an installer.
    static constexpr qint64 MindestGroesseInstaller = 5000;

    // Starts a downloaded installer with elevation; true when it was started.
    using StartFunktion = std::function<bool(const QString &installer)>;

    KordoConnector(const PelmoraClientSettings::Profil &profil, const MessageDocument &anfrage,
                   QObject *parent = nullptr);
    ~KordoConnector() override;

    // The exchange, then the version check: after the configuration request
    // (or after any request when updating without question) the result of the
    // update replaces the exchange's result when an update runs.
    bool send(RequestType typ) override;

    // No versions are compared after this connector's request.
    void disableUpdateCheck();
    bool isUpdateGestartet() const { return m_updateGestartet; }

    // Downloads the installer of that version and starts it elevated; true
    // only when it was started. Failures are shown in error boxes; a cancel
    // by the user shows nothing. Nothing is started and no file is left
    // behind unless the whole installer arrived.
    bool downloadUpdate(const TzVersion &version);

    // The update from the client's menu: asks the server of the current
    // profile which client it wants (in the wait window, which the user may
    // leave) and, when it is newer than this one, asks the user whether to
    // install it now ("Soll das Update jetzt durchgeführt werden?") and does
    // so; otherwise the user is told that there is no newer version, or why
    // the server could not be asked. True when the installer was started.
    static bool startManuellesUpdate();

    // The client's own version and the protocol version it speaks.
    static TzVersion getClientVersion();
    static TzVersion getProtokollVersion();

    static QString getInstallerName(const TzVersion &version);
    // Where the installer of that version is downloaded from.
    static QUrl getUpdateUrl(const TzVersion &version);
    static QString getUpdateServerKey();
    static QString getUpdateZertifikatKey();
    static QString getStandardUpdateServer();
    // The German message of a failed download (empty without failure): the
    // library's text of the network error and the HTTP status.
    static QString getDownloadFehler(QNetworkReply *reply);

    // Test hook: how a downloaded installer is started (empty: the elevated
    // start of the library). Returns the function it replaces.
    static StartFunktion setStartFunktion(StartFunktion funktion);

protected:
    void waitForReply() override;

protected slots:
    void slotTimeOut() override;
    void slotDataReadProgress(qlonglong done, qlonglong total) override;

private:
    // The client version the reply offers when an update is to run; invalid
    // when none runs.
    TzVersion getGewuenschtesUpdate(RequestType typ);
    bool starteInstaller(const QString &pfad);

    QPointer<TzProgressDialog> m_downloadDialog;
    int m_updateModus = UpdateAnbieten;
    bool m_updateGestartet = false;
    // The reply offered a newer client to an update without question.
    bool m_neuereVersion = false;
    // The update without question asks once before a newer client is
    // installed (the manual update).
    bool m_updateFrage = false;
};
