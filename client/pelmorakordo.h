#pragma once

#include "client/kordoinstanzsperre.h"
#include "client/kordowarenkorbablage.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "utils/menge.h"
#include "utils/preis.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace Ui {
class PelmoraKordo;
}
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class QWebEngineDownloadItem;
class QWebEngineHttpRequest;
class QWebEngineView;
class DlgTecDocKatalog;
class KordoSitzung;
class TzSplash;
class WidKordoArtikelAnfrage;
class WidKordoReiter;
class PelmoraPosition;

// The client's main window and the one receiver of article requests of its
// user. Above, the dealer's data and web pages; below, the basket pane with
// the document tabs. It takes the single-instance lock, logs in with the
// current connection profile, rebuilds itself for the server's
// configuration, and hands restarts of the session to KordoSitzung.
class PelmoraKordo : public QMainWindow
{
    Q_OBJECT

public:
    // Shows the connection profiles dialog; true when the user accepted it.
    using ProfilDialog = std::function<bool(QWidget *parent)>;

    // The window of the process, made on the first call with the article
    // request of the command line (later calls ignore the values).
    static PelmoraKordo *instance(const QString &artikelnummer = QString(), int einspeiserId = 0,
                                  const Menge &menge = Menge::getEins(), QWidget *parent = nullptr);

    // A client that finds another one running and was given an article hands
    // it over and ends the process here, without a window.
    explicit PelmoraKordo(const QString &artikelnummer = QString(), int einspeiserId = 0,
                          const Menge &menge = Menge::getEins(), QWidget *parent = nullptr);
    ~PelmoraKordo() override;

    // Test hook: replaces the connection profiles dialog that the session
    // start and "Verbindungen" run (empty: the real one); returns the one it
    // replaces.
    static ProfilDialog setProfilDialog(ProfilDialog dialog);
    // Ends the event loop with an exit code (QCoreApplication::exit); returns
    // the function it replaces. Test hook: a test records the code instead.
    using Beenden = std::function<void(int code)>;
    static Beenden setBeenden(Beenden beenden);
    // Test hook: the pause before the first log-in (200 ms; negative: none).
    static void setAnmeldungVerzoegerung(int millisekunden);

    // The shop's start parameters for a link: those the link carries in
    // "pelmoraparams" and the current profile's login.
    static QMap<QString, QString> buildShopParameter(const QUrl &url);
    // The link without "pelmoraparams": the login never travels in an address,
    // where histories, logs and referrers would keep it.
    static QUrl buildShopUrl(const QUrl &url);
    // Loads a shop page with the login: a POST of "pelmoraparams" to buildShopUrl.
    static QWebEngineHttpRequest buildShopAnfrage(const QUrl &url);
    // Turns the [[target|label]] markup of an advertising text into links.
    static QString expandWerbeLinks(const QString &text);
    // Whether a link clicked in a web tab stays there (see the home URL).
    static bool isLinkImTab(const QUrl &link, const QUrl &heimUrl);
    // Hosts of the outside catalogue service that stay in their tab on any path.
    static QStringList getKatalogHosts();

    void startSitzung(bool wiederholung, bool profilDialog, bool versionsPruefung);

    void setRueckgabenVisible(bool visible);
    void setPfandteileVisible(bool visible);
    void setReklamationenVisible(bool visible);
    void setRechnungenVisible(bool visible);
    void connectReiter(WidKordoReiter *reiter);
    void setProfilText(const QString &name);
    void refreshWarenkorbNamen();
    bool checkKundenpasswort();
    bool canClose();

    QWebEngineView *addWebTab(const QString &caption, const QIcon &icon);

    // The one catalogue window of the process. modus 0 creates it on first
    // use, shows it and, with a basket tab, hands the articles sold there to
    // that tab's slotArtikelVerkaufen; 1 only returns it (or null); 2 deletes
    // it. parent is the window's parent when it is created.
    static DlgTecDocKatalog *getTecDocKatalog(QObject *parent, int modus, QObject *warenkorbReiter = nullptr);

    // Basket tabs: one per basket, always first in the lower tab bar, the
    // newest at index 0, so list index and tab index agree.
    WidKordoArtikelAnfrage *addWarenkorbReiter(const QString &name);
    // Closes the newest basket tabs down to anzahl (at least one is made when
    // anzahl is not 0) and empties the first; the document tabs keep their
    // contents only with reiterBehalten.
    void resetWarenkorbReiter(int anzahl, bool reiterBehalten);
    // The current lower tab when it is a basket tab, else the first basket tab.
    WidKordoArtikelAnfrage *getAktuellerWarenkorbReiter() const;
    QList<WidKordoArtikelAnfrage *> getWarenkorbReiter() const { return m_warenkorbReiter; }
    void refreshSchliessenButtons();

    // The file of the last finished download of a web page.
    QString getLetzterDownload() const { return m_letzterDownload; }

    QString getStatusMeldung() const;
    QString getProfilText() const;
    bool isAnfrageEmpfaenger() const { return m_sperre.isLocked(); }
    bool isPollAktiv() const;
    // Decides when a restart of the session may run.
    KordoSitzung *getSitzung() const { return m_sitzung; }

public slots:
    void slotStateChanged(PelmoraClientConnector::State state, const QString &meldung);
    void slotAnmelden();
    void slotBelegInWarenkorb(const PelmoraBelegWrapper &beleg, int warenkorbindex);
    void slotEinstellungen();
    void slotVerhalten();
    void slotMultiplexerEinstellungen();
    void slotAbout();
    void slotUpdate();
    void slotTecDocKatalog();
    void slotTecDocKatalogFahrzeug(TecDocFahrzeug::FahrzeugID fzid);
    void slotTecDocKatalogOENummer(QString nummer);
    void slotTecDocEinstellungen();
    void slotAnchorClicked(const QUrl &url);
    void slotPageLoadStarted();
    void slotPageLoadFinished(bool ok);
    void slotPageBack();
    void slotCheckBackButton();
    void slotNeuesBestellformular();
    void slotWarenkorbImport();
    void slotCSVImport();
    void slotCloseTab(WidKordoArtikelAnfrage *anfrage);
    void slotTabChanged(int index);
    void slotOffenerBetragChanged(const Preis &offen);
    void slotWantFocus(WidKordoArtikelAnfrage *anfrage);
    void slotGutschrift(const PelmoraPosition &position);
    // The dealer's data of catalogue articles for the window that asks
    // (origin): fetched in a worker thread and handed to origin's information
    // slots article by article. Customer number and online check are part of
    // the catalogue's signal; the server answers for the logged-in customer.
    void slotFetchKesvanArtikelInformation(TecDocArtikelWrapper artikel, QObject *origin, int kundennummer,
                                           bool onlinecheck);
    void slotFetchKesvanArtikelListenInformation(QList<TecDocArtikelWrapper> artikel, QObject *origin,
                                                 int kundennummer, bool onlinecheck);
    void slotAuftraegeErzeugt(const QList<int> &auftragsids);
    void slotSplitterChanged();
    void slotCheckSharedMemory();
    // A basket tab changed: its copy against a crash is written soon.
    void slotWarenkorbChanged();
    void slotSichereWarenkoerbe();
    void slotToggleWarenkorb();
    void slotShowWarenkorb();
    void slotDownloadRequested(QWebEngineDownloadItem *download);
    void slotDownloadFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createMultiplexerMenu();
    void paintFirmendatenHintergrund();
    void setSeiteVisible(QWidget *seite, bool visible, int index);
    void entferneWebTabs();
    // Looks an article from outside (command line, another client, a web
    // link) up in the current basket tab.
    void nimmArtikel(const KordoArtikelUebergabe &artikel);
    // Stores the baskets that hold positions for the next session; returns
    // what to put back should the reason for it be cancelled.
    KordoWarenkorbAblage::Ruecknahme speichereWarenkoerbe();
    // A restart after a connection error: the user chooses between a new
    // log-in and working on with the open baskets.
    void neustartNachVerbindungsfehler(const QString &meldung);
    // The user reads which server could not be reached and what to do.
    QString getVerbindungsText(const QString &meldung) const;
    // Keeps position, size and maximised state for the next start.
    void speichereGeometrie();
    // The splitter's sizes when none are stored: the upper area at its least
    // height, the basket pane the rest.
    QList<int> getStandardSplitterGroessen() const;
    // The program ends as the user wanted: the crash copy is not needed.
    void beendeSicherung();
    void bieteGespeicherteWarenkoerbeAn();
    QWebEngineView *findWebView(QObject *seite, int *linkIndex, QString *heimHost) const;

    std::unique_ptr<Ui::PelmoraKordo> ui;
    QMenu *m_multiplexerMenu = nullptr;
    QToolButton *m_zurueckButton = nullptr;
    QLabel *m_statusMeldung = nullptr;
    QLabel *m_profilLabel = nullptr;
    QAction *m_neuerWarenkorbAction = nullptr;
    QAction *m_warenkorbAction = nullptr;
    QAction *m_teilekatalogAction = nullptr;
    QList<WidKordoArtikelAnfrage *> m_warenkorbReiter;

    QString m_artikelnummer;
    int m_einspeiserId = 0;
    Menge m_menge = Menge::getEins();
    KordoInstanzSperre m_sperre;
    QTimer *m_pollTimer = nullptr;
    KordoSitzung *m_sitzung = nullptr;
    KordoWarenkorbAblage m_ablage;
    // The last connection error a connector reported, for the session start
    // that runs into it.
    QString m_letzterVerbindungsfehler;
    // The open baskets are copied against a crash a moment after a change,
    // by the one client that holds the instance lock, until it ends.
    QTimer *m_sicherungTimer = nullptr;
    bool m_sicherungBeendet = false;

    QMap<QUrl, QPointer<QWebEngineView>> m_webViews;
    QList<QPair<QPointer<QWebEngineView>, int>> m_shopViews;
    QUrl m_letzterLink;
    QString m_letzterDownload;
    TzSplash *m_splash = nullptr;
};
