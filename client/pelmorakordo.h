#pragma once

#include "client/kordoinstanzsperre.h"
#include "client/kordositzung.h"
#include "client/kordowarenkoerbe.h"
#include "client/kordowebreiter.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/pelmorabelegwrapper.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"
#include "utils/menge.h"
#include "utils/preis.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <memory>

namespace Ui {
class PelmoraKordo;
}
class QAction;
class QLabel;
class TzStatusLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QToolButton;
class DlgTecDocKatalog;
class TzSplash;
class WidKordoArtikelAnfrage;
class WidKordoReiter;
class PelmoraPosition;

// The client's main window and the one receiver of article requests of its
// user. Above, the dealer's data and web pages (KordoWebReiter); below, the
// basket tabs (KordoWarenkoerbe) and the document tabs. It takes the
// single-instance lock, logs in with the current connection profile through
// its KordoSitzung and rebuilds itself for the server's configuration.
class PelmoraKordo : public QMainWindow
{
    Q_OBJECT

public:
    // The window of the process, made on the first call with the article
    // request of the command line (later calls ignore the values).
    static PelmoraKordo *instance(const QString &artikelnummer = QString(), int einspeiserId = 0,
                                  const Menge &menge = Menge::getEins(), QWidget *parent = nullptr);
    // The same, made with what a test replaces of its session.
    static PelmoraKordo *instance(const KordoSitzung::Vorgaben &vorgaben);

    // A client that finds another one running and was given an article hands
    // it over and ends the process here, without a window.
    explicit PelmoraKordo(const QString &artikelnummer = QString(), int einspeiserId = 0,
                          const Menge &menge = Menge::getEins(), QWidget *parent = nullptr);
    // vorgaben: what a test replaces of the session (profiles dialog, the
    // end of the program, the pause before the first log-in).
    explicit PelmoraKordo(const KordoSitzung::Vorgaben &vorgaben, const QString &artikelnummer = QString(),
                          int einspeiserId = 0, const Menge &menge = Menge::getEins(), QWidget *parent = nullptr);
    ~PelmoraKordo() override;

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

    // The dealer's web pages of the upper tab widget.
    KordoWebReiter *getWebReiter() const { return m_webReiter; }

    // The one catalogue window of the process. modus 0 creates it on first
    // use, shows it and, with a basket tab, hands the articles sold there to
    // that tab's slotArtikelVerkaufen; 1 only returns it (or null); 2 deletes
    // it. parent is the window's parent when it is created.
    static DlgTecDocKatalog *getTecDocKatalog(QObject *parent, int modus, QObject *warenkorbReiter = nullptr);

    // Basket tabs: one per basket, always first in the lower tab bar, the
    // newest at index 0, so list index and tab index agree.
    KordoWarenkoerbe *getWarenkoerbe() const { return m_warenkoerbe; }
    WidKordoArtikelAnfrage *addWarenkorbReiter(const QString &name) { return m_warenkoerbe->addWarenkorbReiter(name); }
    // The current lower tab when it is a basket tab, else the first basket tab.
    WidKordoArtikelAnfrage *getAktuellerWarenkorbReiter() const { return m_warenkoerbe->getAktuellerWarenkorbReiter(); }
    QList<WidKordoArtikelAnfrage *> getWarenkorbReiter() const { return m_warenkoerbe->getWarenkorbReiter(); }

    // The file of the last finished download of a web page.
    QString getLetzterDownload() const { return m_webReiter->getLetzterDownload(); }

    QString getStatusMeldung() const;
    QString getProfilText() const;
    bool isAnfrageEmpfaenger() const { return m_sperre.isLocked(); }
    bool isPollAktiv() const;
    // Whether an article handed over from outside may be looked up now.
    bool kannArtikelNehmen() const;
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
    void slotNeuesBestellformular();
    void slotWarenkorbImport();
    void slotCSVImport();
    void slotTabChanged(int index);
    void slotOffenerBetragChanged(const Preis &offen);
    void slotGutschrift(const PelmoraPosition &position, const QDateTime &gelesenUm = QDateTime());
    // A tab filed something that changes the documents on the server.
    void slotBelegeChanged();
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
    void slotToggleWarenkorb();
    void slotShowWarenkorb();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Whether everything the program holds of the settings (the stored
    // baskets, the crash copy, the profiles) is in the file now. When a
    // write fails the clerk is told why and decides: try again, go on
    // without it (weiterText names that step), or stay (false).
    bool pruefeEinstellungenGeschrieben(const QString &was, const QString &weiterText);
    // The clerk chose to go on although the settings were not written, in
    // this close or restart.
    bool m_ohneEinstellungenWeiter = false;
    // The program ends as the clerk wanted: the crash copy goes. A copy the
    // file keeps would offer its lines at the next start as those of a
    // crash, also lines stored, sent or thrown away since: the clerk reads
    // so, with the file and why, and tries again or goes on (weiterText).
    void beendeSicherungGeprueft(const QString &weiterText);
    void createMenus();
    void createMultiplexerMenu();
    void paintFirmendatenHintergrund();
    void setSeiteVisible(QWidget *seite, bool visible, int index);
    // Looks an article from outside (command line, another client, a web
    // link) up in the current basket tab.
    void nimmArtikel(const KordoArtikelUebergabe &artikel);
    // The old session's tabs and pages go before a log-in.
    void beendeSitzung();
    // The log-in went through: the window is built for the configuration.
    void baueSitzung();
    void zeigeAnmeldungUnterbrochen(int ergebnis);
    // What the window serves of a new basket tab.
    void connectWarenkorbReiter(WidKordoArtikelAnfrage *reiter);
    void leereDokumentReiter();
    // The basket tab the clerk means where he is in no basket: the current
    // tab when it is a basket, else the basket last shown, else the first;
    // null for none.
    WidKordoArtikelAnfrage *getGemeinterReiter() const;
    // The basket tab an import from the menu goes into, made current
    // (getGemeinterReiter); null, after a hint that says so, when there is
    // none.
    WidKordoArtikelAnfrage *getImportReiter();
    // Keeps position, size and maximised state for the next start.
    void speichereGeometrie();
    // The splitter's sizes when none are stored: the upper area gets half,
    // or less where the basket pane needs more to show its rows.
    QList<int> getStandardSplitterGroessen() const;

    std::unique_ptr<Ui::PelmoraKordo> ui;
    QMenu *m_multiplexerMenu = nullptr;
    QToolButton *m_zurueckButton = nullptr;
    TzStatusLabel *m_statusMeldung = nullptr;
    // The waits for a server running now: the status text each one found and
    // the text it put there, innermost last.
    QList<QPair<QString, QString>> m_wartenStatus;
    QLabel *m_profilLabel = nullptr;
    QAction *m_neuerWarenkorbAction = nullptr;
    QAction *m_warenkorbAction = nullptr;
    QAction *m_teilekatalogAction = nullptr;

    QString m_artikelnummer;
    int m_einspeiserId = 0;
    Menge m_menge = Menge::getEins();
    KordoInstanzSperre m_sperre;
    // The stored baskets the start made of a crash copy left behind.
    QStringList m_ausSicherung;
    QTimer *m_pollTimer = nullptr;
    KordoSitzung *m_sitzung = nullptr;
    KordoWarenkoerbe *m_warenkoerbe = nullptr;
    // The basket tab that was current last.
    QPointer<WidKordoArtikelAnfrage> m_letzterWarenkorbReiter;

    KordoWebReiter *m_webReiter = nullptr;
    TzSplash *m_splash = nullptr;
    // The window has asked for the keyboard as it first showed.
    bool m_tastaturVerlangt = false;
};
