#include "client/pelmorakordo.h"
#include "ui_pelmorakordo.h"

#include "client/basket/kordoconnector.h"
#include "client/dlgkordoabout.h"
#include "client/kordositzung.h"
#include "client/kordotecdocartikelinfofetcher.h"
#include "client/documents/combokordodrucker.h"
#include "client/documents/widkordopfandteile.h"
#include "client/documents/widkordorechnungen.h"
#include "client/documents/widkordoreklamationen.h"
#include "client/documents/widkordorueckgaben.h"
#include "client/documents/widkordowartezustand.h"
#include "client/settings/dlgkordoeinstellungen.h"
#include "client/settings/dlgkordomultiplexereinstellungen.h"
#include "client/settings/dlgkordoverhalten.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmorabelegliste.h"
#include "utils/import/land.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzfavicon.h"
#include "utils/tzfiles.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzparameter.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzinputdialog.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzsplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDir>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMutex>
#include <QNetworkProxy>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTabBar>
#include <QThread>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

#ifdef QT_WEBENGINEWIDGETS_LIB
#include "widgets/tzwebenginepage.h"
#include "widgets/tzwebengineview.h"

#include <QWebEngineDownloadItem>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#endif

#include <cstdlib>

namespace {

// The connection profiles dialog, run modally; true when it was accepted.
bool echterProfilDialog(QWidget *parent)
{
    DlgKordoEinstellungen dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

PelmoraKordo::ProfilDialog &profilDialog()
{
    static PelmoraKordo::ProfilDialog dialog = echterProfilDialog;
    return dialog;
}

PelmoraKordo::Beenden &beendenFunktion()
{
    static PelmoraKordo::Beenden beenden;
    return beenden;
}

void beende(int code)
{
    if (beendenFunktion())
        beendenFunktion()(code);
    else
        QCoreApplication::exit(code);
}

// The first geometry of the window: this share of the screen's available
// area, centred; and the smallest size the user can make it.
constexpr double kStartAnteil = 0.95;
const QSize kMindestGroesse(640, 480);

// How long after a change of a basket its crash copy is written.
constexpr int SicherungVerzoegerung = 500;

int &anmeldungVerzoegerung()
{
    static int millisekunden = 200;
    return millisekunden;
}

const QString kShopParameter = QStringLiteral("pelmoraparams");

// The shop's start parameters travel Base64-encoded in one query item.
QMap<QString, QString> leseShopParameter(const QUrlQuery &query)
{
    const QString wert =
        QString::fromLatin1(QByteArray::fromPercentEncoding(query.queryItemValue(kShopParameter, QUrl::FullyEncoded).toLatin1()));
    return Tz::unserializeMap(wert, true);
}

QString verzeichnisPfad(const QUrl &url)
{
    const QString pfad = url.path(QUrl::FullyDecoded);
    return pfad.left(pfad.lastIndexOf(QLatin1Char('/')) + 1);
}

QString endung(const QUrl &url)
{
    const QString pfad = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).path(QUrl::FullyDecoded);
    const QString teil = pfad.mid(pfad.lastIndexOf(QLatin1Char('/')) + 1);
    return teil.mid(teil.lastIndexOf(QLatin1Char('.')) + 1);
}

QMutex &instanzMutex()
{
    static QMutex mutex;
    return mutex;
}

PelmoraKordo *&instanzZeiger()
{
    static PelmoraKordo *fenster = nullptr;
    return fenster;
}

// The number proposed for the next new basket; it only grows during a run.
int &warenkorbZaehler()
{
    static int zaehler = 1;
    return zaehler;
}

// A basket tab may be taken away while one of its own signals is still being
// delivered (its request failed and the session starts again, or it asked to
// be closed), so it is deleted only once control is back in the event loop.
void entferneReiter(QTabWidget *tabs, WidKordoArtikelAnfrage *reiter, QObject *fenster)
{
    tabs->removeTab(tabs->indexOf(reiter));
    QObject::disconnect(reiter, nullptr, fenster, nullptr);
    reiter->hide();
    reiter->deleteLater();
}

} // namespace

PelmoraKordo *PelmoraKordo::instance(const QString &artikelnummer, int einspeiserId, const Menge &menge,
                                     QWidget *parent)
{
    QMutexLocker locker(&instanzMutex());
    if (!instanzZeiger())
        instanzZeiger() = new PelmoraKordo(artikelnummer, einspeiserId, menge, parent);
    return instanzZeiger();
}

PelmoraKordo::PelmoraKordo(const QString &artikelnummer, int einspeiserId, const Menge &menge, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::PelmoraKordo>())
{
    m_artikelnummer = artikelnummer.trimmed();
    m_einspeiserId = einspeiserId;
    if (menge.isPositive())
        m_menge = menge;
    m_sitzung = new KordoSitzung(this);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(200);
    m_pollTimer->setSingleShot(true);
    m_sicherungTimer = new QTimer(this);
    m_sicherungTimer->setInterval(SicherungVerzoegerung);
    m_sicherungTimer->setSingleShot(true);
    connect(m_sicherungTimer, &QTimer::timeout, this, &PelmoraKordo::slotSichereWarenkoerbe);
    if (m_sperre.tryLock()) {
        connect(m_pollTimer, &QTimer::timeout, this, &PelmoraKordo::slotCheckSharedMemory);
        // A copy left behind belongs to a client that did not end as the
        // user wanted: its baskets are offered like stored ones at log-in.
        KordoSettings::instance()->uebernimmWarenkorbSicherung();
    } else if (!m_artikelnummer.isEmpty()) {
        // Another client of this user receives the article; nothing more to do.
        std::exit(m_sperre.handOverArtikel(m_artikelnummer, m_einspeiserId, m_menge));
    }

    if (qApp)
        connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);

    if (KordoSettings *settings = KordoSettings::instance()) {
        settings->setClientType(ClientKordo);
        settings->setPelmoraKordoUpdate(false);
    }

    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PelmoraKordo"));
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconPelmora));
    createMenus();
    ui->TabWid_oben->setTabIcon(ui->TabWid_oben->indexOf(ui->tab_firmendaten), Tz::getIcon(Tz::IconPelmora));
    paintFirmendatenHintergrund();
    const QList<QPair<QWidget *, int>> seiten = { { ui->tab_rueckgaben, Tz::IconGutschreiben },
                                                   { ui->tab_pfandteile, Tz::IconPfandteil },
                                                   { ui->tab_reklamationen, Tz::IconReklamation },
                                                   { ui->tab_wartezustand, Tz::IconRueckstand },
                                                   { ui->tab_rechnungen, Tz::IconLieferantenrechnung } };
    for (const auto &seite : seiten)
        ui->TabWid->setTabIcon(ui->TabWid->indexOf(seite.first), Tz::getIcon(seite.second));

    auto *neuButton = new QToolButton(ui->TabWid);
    neuButton->setDefaultAction(m_neuerWarenkorbAction);
    neuButton->setAutoRaise(true);
    ui->TabWid->setCornerWidget(neuButton, Qt::TopLeftCorner);
    m_warenkorbAction = new QAction(Tz::getIcon(Tz::IconPfeilNachUnten), tr("&Warenkorb verbergen"), this);
    m_warenkorbAction->setObjectName(QStringLiteral("action_warenkorb"));
    m_warenkorbAction->setCheckable(true);
    connect(ui->TabWid->tabBar(), &QTabBar::tabBarClicked, this, &PelmoraKordo::slotShowWarenkorb);
    connect(m_warenkorbAction, &QAction::triggered, this, &PelmoraKordo::slotToggleWarenkorb);
    auto *warenkorbButton = new QToolButton(ui->TabWid);
    warenkorbButton->setDefaultAction(m_warenkorbAction);
    warenkorbButton->setAutoRaise(true);
    ui->TabWid->setCornerWidget(warenkorbButton, Qt::TopRightCorner);

    const QString version = Tz::getProduktVersion(Tz::ProduktPelmoraKordo).toString(TzVersion::ZahlText);
    setWindowTitle(QStringLiteral("Pelmora kordo - ") + tr("Version") + QLatin1Char(' ') + version);
    // Shown until the log-in is through; it closes by itself should that hang.
    m_splash = new TzSplash(this, Tz::SplashPelmora);
    m_splash->drawFussText(QStringLiteral("Vellgrund"));
    m_splash->drawVersion(tr("Version") + QLatin1Char(' ') + version);
    m_splash->showSplash(10);

    resetWarenkorbReiter(1, false);
    for (QWidget *seite : { ui->tab_pfandteile, ui->tab_reklamationen, ui->tab_rechnungen })
        ui->TabWid->removeTab(ui->TabWid->indexOf(seite));

    m_statusMeldung = new QLabel(this);
    m_statusMeldung->setObjectName(QStringLiteral("label_statusmeldung"));
    m_profilLabel = new QLabel(this);
    m_profilLabel->setObjectName(QStringLiteral("label_profil"));
    statusBar()->addPermanentWidget(m_statusMeldung, 1);
    statusBar()->addPermanentWidget(m_profilLabel, 1);
    setProfilText(QString());

    m_zurueckButton = new QToolButton(ui->TabWid_oben);
    m_zurueckButton->setObjectName(QStringLiteral("button_zurueck"));
    m_zurueckButton->setIcon(Tz::getIcon(Tz::IconPfeilLinks));
    m_zurueckButton->setAutoRaise(true);
    m_zurueckButton->setEnabled(false);
    ui->TabWid_oben->setCornerWidget(m_zurueckButton, Qt::TopLeftCorner);
    connect(m_zurueckButton, &QToolButton::clicked, this, &PelmoraKordo::slotPageBack);
    ui->TabWid_oben->hide();

    connectReiter(ui->Wartezustand);
    connectReiter(ui->Rechnungen);
    connect(ui->Wartezustand, &WidKordoWartezustand::wantBelegInWarenkorb, this,
            &PelmoraKordo::slotBelegInWarenkorb);
    connect(ui->Rechnungen, &WidKordoRechnungen::offenerBetragChanged, this,
            &PelmoraKordo::slotOffenerBetragChanged);
    connect(ui->Wartezustand, &WidKordoBelege::wantGutschrift, this, &PelmoraKordo::slotGutschrift);
    connect(ui->Rechnungen, &WidKordoBelege::wantGutschrift, this, &PelmoraKordo::slotGutschrift);
    connect(ui->TabWid, &QTabWidget::currentChanged, this, &PelmoraKordo::slotTabChanged);
    connect(ui->TabWid_oben, &QTabWidget::currentChanged, this, &PelmoraKordo::slotTabChanged);

    ui->TabWid->setEnabled(false);

    if (!Tz::isTzOffice()) {
        const QList<int> bereiche = TzSettings::getKesvanBereiche();
        const bool kesvan = std::any_of(bereiche.begin(), bereiche.end(), [](int b) { return b != 23; });
        if (kesvan) {
            InfoBox::showInformation(
                tr("Kesvan ist auf dieser Arbeitsstation installiert und kann ebenso zur Abfrage und Bestellung bei "
                   "Ihrem Lieferanten verwendet werden. Kesvan hat zusätzlich die Möglichkeit, die Lieferscheine und "
                   "Rechnungen direkt online abzurufen und mit den Bestellungen abzugleichen."));
        }
    }

    connect(ui->Splitter, &QSplitter::splitterMoved, this, &PelmoraKordo::slotSplitterChanged);
    if (anmeldungVerzoegerung() >= 0)
        QTimer::singleShot(anmeldungVerzoegerung(), this, &PelmoraKordo::slotAnmelden);

    // The window keeps the size the user gave it: content that needs more
    // room is laid out in what there is, the window never grows by itself.
    // The explicit minimum takes the place of the one the layout would
    // derive from the content.
    setMinimumSize(kMindestGroesse);
    if (!Tz::restoreFensterGeometrie(PelmoraClientSettings::getTzSettings(), this, QString(), kStartAnteil))
        setWindowState(Qt::WindowMaximized);
}

PelmoraKordo::~PelmoraKordo()
{
    {
        QMutexLocker locker(&instanzMutex());
        if (instanzZeiger() == this)
            instanzZeiger() = nullptr;
    }
    delete m_pollTimer;
    m_pollTimer = nullptr;
    // The tabs go with the window's children, after this object is gone.
    for (WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter))
        disconnect(reiter, nullptr, this, nullptr);
    beendeSicherung();
    // Ended without closing (an update, a new language): the size stays too.
    speichereGeometrie();
    m_sperre.unlock();
    if (TzSettings *store = PelmoraClientSettings::getTzSettings())
        store->sync();
}

PelmoraKordo::ProfilDialog PelmoraKordo::setProfilDialog(ProfilDialog dialog)
{
    ProfilDialog alt = profilDialog();
    profilDialog() = dialog ? std::move(dialog) : ProfilDialog(echterProfilDialog);
    return alt;
}

PelmoraKordo::Beenden PelmoraKordo::setBeenden(Beenden beenden)
{
    Beenden alt = beendenFunktion();
    beendenFunktion() = std::move(beenden);
    return alt;
}

void PelmoraKordo::setAnmeldungVerzoegerung(int millisekunden)
{
    anmeldungVerzoegerung() = millisekunden;
}

// Dealer's data of catalogue articles -----------------------------------------

void PelmoraKordo::slotFetchKesvanArtikelInformation(TecDocArtikelWrapper artikel, QObject *origin,
                                                     int kundennummer, bool onlinecheck)
{
    slotFetchKesvanArtikelListenInformation(QList<TecDocArtikelWrapper>{ artikel }, origin, kundennummer,
                                            onlinecheck);
}

void PelmoraKordo::slotFetchKesvanArtikelListenInformation(QList<TecDocArtikelWrapper> artikel, QObject *origin,
                                                           int, bool)
{
    KordoTecDocArtikelInfoFetcher::starte(artikel, origin);
}


// Menus -----------------------------------------------------------------------

void PelmoraKordo::createMenus()
{
    const auto eintrag = [this](QMenu *menu, const QString &text, int icon, const QString &name) {
        auto *action = menu->addAction(Tz::appendEllipsis(text));
        if (icon)
            action->setIcon(Tz::getIcon(icon));
        action->setObjectName(name);
        return action;
    };

    QMenu *pelmora = menuBar()->addMenu(QStringLiteral("&Pelmora"));
    pelmora->setObjectName(QStringLiteral("menu_pelmora"));
    QAction *verbindungen = eintrag(pelmora, tr("&Verbindungen"), Tz::IconPelmora, QStringLiteral("action_verbindungen"));
    connect(verbindungen, &QAction::triggered, this, &PelmoraKordo::slotEinstellungen);
    QAction *verhalten = eintrag(pelmora, tr("Ve&rhalten"), Tz::IconBearbeiten, QStringLiteral("action_verhalten"));
    connect(verhalten, &QAction::triggered, this, &PelmoraKordo::slotVerhalten);
    QAction *update = eintrag(pelmora, tr("&Update"), Tz::IconAktualisieren, QStringLiteral("action_update"));
    connect(update, &QAction::triggered, this, &PelmoraKordo::slotUpdate);
    pelmora->addSeparator();
    QAction *about = eintrag(pelmora, tr("Über &Pelmora kordo"), 0, QStringLiteral("action_about"));
    connect(about, &QAction::triggered, this, &PelmoraKordo::slotAbout);
    pelmora->addSeparator();
    QAction *beenden = pelmora->addAction(Tz::getIcon(Tz::IconSchliessen), tr("&Beenden"));
    beenden->setObjectName(QStringLiteral("action_beenden"));
    beenden->setStatusTip(tr("Pelmora kordo beenden"));
    connect(beenden, &QAction::triggered, this, &QWidget::close);

    QMenu *warenkorb = menuBar()->addMenu(tr("&Warenkorb"));
    warenkorb->setObjectName(QStringLiteral("menu_warenkorb"));
    m_neuerWarenkorbAction =
        eintrag(warenkorb, tr("&Neuer Warenkorb"), Tz::IconWarenkorbNeu, QStringLiteral("action_neuer_warenkorb"));
    QAction *extern_ = eintrag(warenkorb, tr("&Import aus externem Katalog"), Tz::IconWarenkorbImportieren,
                               QStringLiteral("action_import_extern"));
    QAction *csv = eintrag(warenkorb, tr("Import aus &CSV-Datei"), Tz::IconImport, QStringLiteral("action_import_csv"));
    m_teilekatalogAction = eintrag(warenkorb, tr("&Teilekatalog"), Tz::IconTecdoc, QStringLiteral("action_teilekatalog"));
    connect(m_teilekatalogAction, &QAction::triggered, this, &PelmoraKordo::slotTecDocKatalog);
    connect(m_neuerWarenkorbAction, &QAction::triggered, this, &PelmoraKordo::slotNeuesBestellformular);
    connect(extern_, &QAction::triggered, this, &PelmoraKordo::slotWarenkorbImport);
    connect(csv, &QAction::triggered, this, &PelmoraKordo::slotCSVImport);
}

void PelmoraKordo::createMultiplexerMenu()
{
    delete m_multiplexerMenu;
    m_multiplexerMenu = nullptr;
    if (!KordoSettings::instance()->getConfig().getKordo().isMultiplexer())
        return;
    m_multiplexerMenu = menuBar()->addMenu(tr("&Multiplexer"));
    m_multiplexerMenu->setObjectName(QStringLiteral("menu_multiplexer"));
    QAction *einstellungen = m_multiplexerMenu->addAction(Tz::getIcon(Tz::IconBearbeiten),
                                                          Tz::appendEllipsis(tr("&Einstellungen")));
    einstellungen->setObjectName(QStringLiteral("action_multiplexer_einstellungen"));
    connect(einstellungen, &QAction::triggered, this, &PelmoraKordo::slotMultiplexerEinstellungen);
}

// Tabs ------------------------------------------------------------------------

void PelmoraKordo::setSeiteVisible(QWidget *seite, bool visible, int index)
{
    const int vorhanden = ui->TabWid->indexOf(seite);
    if (visible && vorhanden < 0) {
        struct Seite {
            QWidget *seite;
            const char *text;
            int icon;
        };
        const QList<Seite> seiten = { { ui->tab_rueckgaben, "Rückgaben", Tz::IconGutschreiben },
                                      { ui->tab_pfandteile, "Pfandteile", Tz::IconPfandteil },
                                      { ui->tab_reklamationen, "Reklamationen", Tz::IconReklamation },
                                      { ui->tab_rechnungen, "Rechnungen", Tz::IconLieferantenrechnung } };
        for (const Seite &s : seiten) {
            if (s.seite == seite)
                ui->TabWid->insertTab(index, seite, Tz::getIcon(s.icon), tr(s.text));
        }
    } else if (!visible && vorhanden >= 0) {
        ui->TabWid->removeTab(vorhanden);
    }
}

void PelmoraKordo::setRueckgabenVisible(bool visible)
{
    setSeiteVisible(ui->tab_rueckgaben, visible, ui->TabWid->indexOf(ui->tab_wartezustand));
}

void PelmoraKordo::setPfandteileVisible(bool visible)
{
    setSeiteVisible(ui->tab_pfandteile, visible, ui->TabWid->indexOf(ui->tab_wartezustand));
}

void PelmoraKordo::setReklamationenVisible(bool visible)
{
    setSeiteVisible(ui->tab_reklamationen, visible, ui->TabWid->indexOf(ui->tab_wartezustand));
}

void PelmoraKordo::setRechnungenVisible(bool visible)
{
    setSeiteVisible(ui->tab_rechnungen, visible, ui->TabWid->count());
}

void PelmoraKordo::connectReiter(WidKordoReiter *reiter)
{
    connect(reiter, &WidKordoReiter::stateChanged, this, &PelmoraKordo::slotStateChanged, Qt::UniqueConnection);
}

void PelmoraKordo::setProfilText(const QString &name)
{
    m_profilLabel->setText(name.isEmpty() ? tr("Kein Profil angemeldet")
                                          : tr("Aktuelles Profil:") + QLatin1Char(' ') + name);
}

QString PelmoraKordo::getProfilText() const
{
    return m_profilLabel->text();
}

// Basket tabs -------------------------------------------------------------------

WidKordoArtikelAnfrage *PelmoraKordo::addWarenkorbReiter(const QString &name)
{
    const QString caption =
        name == KordoWarenkorb::getAutosaveName() ? tr("Automatisch gespeicherter Warenkorb") : name;
    auto *reiter = new WidKordoArtikelAnfrage(caption, ui->TabWid);
    reiter->updateConfig();
    ui->TabWid->insertTab(0, reiter, Tz::getIcon(Tz::IconWarenkorb), caption);
    m_warenkorbReiter.prepend(reiter);
    connectReiter(reiter);
    connect(reiter, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt, this, &PelmoraKordo::slotAuftraegeErzeugt);
    connect(reiter, &WidKordoArtikelAnfrage::schliessen, this, &PelmoraKordo::slotCloseTab);
    connect(reiter, &WidKordoArtikelAnfrage::wantFocus, this, &PelmoraKordo::slotWantFocus);
    connect(reiter, &WidKordoArtikelAnfrage::warenkorbChanged, this, &PelmoraKordo::slotWarenkorbChanged);
    ui->TabWid->setCurrentIndex(0);
    refreshSchliessenButtons();
    return reiter;
}

void PelmoraKordo::resetWarenkorbReiter(int anzahl, bool reiterBehalten)
{
    while (m_warenkorbReiter.size() > anzahl)
        entferneReiter(ui->TabWid, m_warenkorbReiter.takeFirst(), this);
    if (m_warenkorbReiter.isEmpty() && anzahl != 0)
        addWarenkorbReiter(tr("Warenkorb"));
    if (!m_warenkorbReiter.isEmpty())
        m_warenkorbReiter.first()->clearWarenkorb();
    if (!reiterBehalten) {
        ui->Pfandteile->clear();
        ui->Rueckgaben->clear();
        ui->Wartezustand->clear();
        ui->Reklamationen->clear();
        ui->Rechnungen->clear();
    }
    refreshSchliessenButtons();
}

WidKordoArtikelAnfrage *PelmoraKordo::getAktuellerWarenkorbReiter() const
{
    auto *aktuell = qobject_cast<WidKordoArtikelAnfrage *>(ui->TabWid->currentWidget());
    if (aktuell && m_warenkorbReiter.contains(aktuell))
        return aktuell;
    return m_warenkorbReiter.value(0, nullptr);
}

void PelmoraKordo::refreshSchliessenButtons()
{
    for (WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter))
        reiter->setSchliessenHidden(m_warenkorbReiter.size() < 2);
    refreshWarenkorbNamen();
    // Tabs came or went.
    slotWarenkorbChanged();
}

void PelmoraKordo::slotWarenkorbChanged()
{
    // Not restarted by further changes: the copy is at most this late, also
    // while a long import changes the basket all the time.
    if (m_sicherungTimer && !m_sicherungBeendet && m_sperre.isLocked() && !m_sicherungTimer->isActive())
        m_sicherungTimer->start();
}

void PelmoraKordo::slotSichereWarenkoerbe()
{
    if (m_sicherungBeendet || !m_sperre.isLocked())
        return;
    QList<QPair<QString, QList<KordoSettings::Warenkorbeintrag>>> koerbe;
    for (const WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter)) {
        const QList<KordoSettings::Warenkorbeintrag> eintraege = reiter->getWarenkorb().getEintraege();
        if (!eintraege.isEmpty())
            koerbe.append(qMakePair(reiter->getWarenkorbName(), eintraege));
    }
    KordoSettings::instance()->setWarenkorbSicherung(koerbe);
}

void PelmoraKordo::beendeSicherung()
{
    if (m_sicherungBeendet)
        return;
    m_sicherungBeendet = true;
    if (m_sicherungTimer)
        m_sicherungTimer->stop();
    if (m_sperre.isLocked())
        KordoSettings::instance()->removeWarenkorbSicherung();
}

void PelmoraKordo::slotCloseTab(WidKordoArtikelAnfrage *anfrage)
{
    // The last basket tab stays: articles from outside always need a basket.
    if (m_warenkorbReiter.size() < 2 || !m_warenkorbReiter.removeOne(anfrage))
        return;
    entferneReiter(ui->TabWid, anfrage, this);
    refreshSchliessenButtons();
}

void PelmoraKordo::slotWantFocus(WidKordoArtikelAnfrage *anfrage)
{
    if (m_warenkorbReiter.contains(anfrage))
        ui->TabWid->setCurrentWidget(anfrage);
}

void PelmoraKordo::slotNeuesBestellformular()
{
    // A basket restored from the last run may carry a higher number already.
    for (const WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter)) {
        for (const QString &teil : reiter->getWarenkorbName().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int nummer = teil.toInt();
            if (nummer >= warenkorbZaehler())
                warenkorbZaehler() = nummer + 1;
        }
    }
    bool ok = false;
    const QString name =
        TzInputDialog::getText(this, tr("Neuer Warenkorb"), tr("Name des Warenkorbs") + QLatin1Char(':'),
                               tr("Warenkorb") + QLatin1Char(' ') + QString::number(warenkorbZaehler()), &ok);
    if (!ok)
        return;
    // The basket is stored under its name; a name the store cannot take
    // would lose the basket silently when the window closes.
    QString fehler;
    if (!KordoSettings::isGruppenNameGueltig(name, &fehler)) {
        InfoBox::showWarnung(fehler);
        return;
    }
    if (m_warenkorbAction->isChecked()) {
        m_warenkorbAction->setChecked(false);
        slotToggleWarenkorb();
    }
    addWarenkorbReiter(name)->updateConfig();
    ++warenkorbZaehler();
}

void PelmoraKordo::slotWarenkorbImport()
{
    auto *reiter = qobject_cast<WidKordoArtikelAnfrage *>(ui->TabWid->currentWidget());
    if (reiter && m_warenkorbReiter.contains(reiter))
        reiter->slotStartExternerWarenkorbImport();
}

void PelmoraKordo::slotCSVImport()
{
    auto *reiter = qobject_cast<WidKordoArtikelAnfrage *>(ui->TabWid->currentWidget());
    if (reiter && m_warenkorbReiter.contains(reiter))
        reiter->slotStartCSVImport();
}

void PelmoraKordo::slotBelegInWarenkorb(const PelmoraBelegWrapper &beleg, int warenkorbindex)
{
    if (warenkorbindex < 0 || warenkorbindex >= m_warenkorbReiter.size())
        warenkorbindex = 0;
    WidKordoArtikelAnfrage *reiter = m_warenkorbReiter.value(warenkorbindex, nullptr);
    if (!reiter)
        return;
    ui->TabWid->setCurrentWidget(reiter);
    reiter->addBelegPositionen(beleg);
}

KordoWarenkorbAblage::Ruecknahme PelmoraKordo::speichereWarenkoerbe()
{
    QList<KordoWarenkorbAblage::Korb> koerbe;
    for (const WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter)) {
        if (reiter->hasPositionen())
            koerbe.append({ reiter->getWarenkorbName(), reiter->getWarenkorb().getEintraege() });
    }
    return m_ablage.speichere(koerbe);
}

void PelmoraKordo::bieteGespeicherteWarenkoerbeAn()
{
    KordoSettings *settings = KordoSettings::instance();
    const KordoSettings::WarenkorbBesitzer aktuell = settings->getAktuellerBesitzer();
    // Each basket is offered to its own customer; one stored by an older
    // client, which kept no owner, to whoever logs in.
    QStringList eigene;
    QStringList fremde;
    QStringList eigeneTexte;
    QStringList fremdeTexte;
    int anzahl = 0;
    for (const QString &name : settings->getWarenkorbNamen()) {
        const int positionen = settings->getWarenkorb(name).size();
        if (positionen < 1)
            continue;
        const KordoSettings::WarenkorbBesitzer besitzer = settings->getWarenkorbBesitzer(name);
        const bool eigen =
            !besitzer.isBekannt() || (besitzer.kunde == aktuell.kunde && besitzer.profil == aktuell.profil);
        const QString caption = name == KordoWarenkorb::getAutosaveName() ? tr("Automatisch gespeicherter Warenkorb")
                                                                          : name;
        const QString menge = positionen == 1 ? tr("1 Position") : tr("%1 Positionen").arg(positionen);
        const QString text = besitzer.isBekannt()
                                 ? tr("\"%1\" (Profil \"%2\", Kunde %3): %4")
                                       .arg(caption, besitzer.profil, QString::number(besitzer.kunde), menge)
                                 : tr("\"%1\" (ohne Angabe von Profil und Kunde): %2").arg(caption, menge);
        if (eigen) {
            eigene << name;
            eigeneTexte << text;
            anzahl += positionen;
        } else {
            fremde << name;
            fremdeTexte << text;
        }
    }
    QStringList namen;
    if (anzahl > 0) {
        const QString text =
            (anzahl == 1 ? tr("In der letzten Sitzung wurde eine Position des Warenkorbs gespeichert. Soll diese nun "
                              "geladen werden?")
                         : tr("In der letzten Sitzung wurden %1 Positionen des Warenkorbs gespeichert. Sollen diese "
                              "nun geladen werden?")
                               .arg(anzahl))
            + Tz::listToHtml(eigeneTexte, Tz::HtmlListePunkte);
        const QString laden = eigene.size() == 1 ? tr("Ja, Warenkorb laden") : tr("Ja, Warenkörbe laden");
        if (InfoBox::showInformation(text, laden, tr("Nein"), QString(), 0, 1) == 0)
            namen = eigene;
    }
    // Baskets of other customers stay theirs unless the user takes them over
    // on purpose: an order for the wrong customer is easily sent.
    if (!fremde.isEmpty()) {
        const QString text =
            tr("Für andere Kunden sind Warenkörbe gespeichert:") + Tz::listToHtml(fremdeTexte, Tz::HtmlListePunkte)
            + tr("Sie bleiben für diese Kunden gespeichert und werden bei deren Anmeldung angeboten. Sollen sie "
                 "stattdessen für den Kunden %1 (Profil \"%2\") geladen werden?")
                  .arg(QString::number(aktuell.kunde), aktuell.profil.toHtmlEscaped());
        if (InfoBox::showInformation(text, tr("&Gespeichert lassen"),
                                     tr("Für Kunden %1 &übernehmen").arg(aktuell.kunde), QString(), 0, 0)
            == 1)
            namen += fremde;
    }
    if (namen.isEmpty())
        return;
    resetWarenkorbReiter(0, true);
    QList<QPair<QString, WidKordoArtikelAnfrage *>> geladen;
    for (const QString &name : namen) {
        WidKordoArtikelAnfrage *reiter = addWarenkorbReiter(name);
        reiter->loadWarenkorb(name);
        geladen.append(qMakePair(name, reiter));
    }
    // Only now that every line stands in a tab, and the crash copy holds
    // them, may the stored baskets go: a crash at any moment before loses
    // nothing, one after finds the copy.
    slotSichereWarenkoerbe();
    for (const auto &paar : qAsConst(geladen)) {
        const QString &name = paar.first;
        WidKordoArtikelAnfrage *reiter = paar.second;
        m_ablage.addEigenen(name);
        const KordoWarenkorb &korb = reiter->getWarenkorb();
        if (!korb.hasUngeladeneEintraege()) {
            settings->removeWarenkorb(name);
            continue;
        }
        // What did not come back stays stored, so that the next session can
        // offer it again; the rest is in the tab now and would come twice.
        settings->setWarenkorb(name, korb.getUngeladeneEintraege());
        const QString caption = ui->TabWid->tabText(ui->TabWid->indexOf(reiter));
        const QStringList artikel = korb.getUngeladeneArtikel();
        QString text;
        if (!korb.getFehler().isEmpty())
            text = korb.getFehler().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                   + QStringLiteral("<br><br>");
        if (!artikel.isEmpty())
            text += tr("Aus dem gespeicherten Warenkorb \"%1\" konnten folgende Artikel nicht geladen werden:")
                        .arg(caption.toHtmlEscaped())
                    + Tz::listToHtml(artikel, Tz::HtmlListePunkte);
        text += korb.getFehler().isEmpty()
                    ? tr("Sie stehen als Textzeilen im Warenkorb und bleiben für die nächste Sitzung gespeichert.")
                    : tr("Der Warenkorb bleibt für die nächste Sitzung gespeichert.");
        InfoBox::showWarnung(text);
    }
}

void PelmoraKordo::refreshWarenkorbNamen()
{
    const QList<QWidget *> fest = { ui->tab_rueckgaben, ui->tab_pfandteile, ui->tab_reklamationen,
                                    ui->tab_wartezustand, ui->tab_rechnungen };
    QStringList namen;
    for (int i = 0; i < ui->TabWid->count(); ++i) {
        if (!fest.contains(ui->TabWid->widget(i)))
            namen << ui->TabWid->tabText(i);
    }
    ui->Wartezustand->setWarenkorbNamen(namen);
}

void PelmoraKordo::paintFirmendatenHintergrund()
{
    Tz::setBackgroundGradient(ui->tab_firmendaten, Qt::white,
                              KordoSettings::instance()->getConfig().getKordo().getFarbe(ClientKordo),
                              ui->tab_firmendaten->height(), true);
}

void PelmoraKordo::slotToggleWarenkorb()
{
    if (m_warenkorbAction->isChecked()) {
        m_warenkorbAction->setIcon(Tz::getIcon(Tz::IconPfeilNachOben));
        m_warenkorbAction->setText(tr("&Warenkorb anzeigen"));
        ui->TabWid->setFixedHeight(ui->TabWid->tabBar()->height());
    } else {
        m_warenkorbAction->setIcon(Tz::getIcon(Tz::IconPfeilNachUnten));
        m_warenkorbAction->setText(tr("&Warenkorb verbergen"));
        ui->TabWid->setMinimumHeight(0);
        ui->TabWid->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void PelmoraKordo::slotShowWarenkorb()
{
    if (m_warenkorbAction->isChecked()) {
        m_warenkorbAction->setChecked(false);
        slotToggleWarenkorb();
    }
}

QList<int> PelmoraKordo::getStandardSplitterGroessen() const
{
    const int gesamt = qMax(0, ui->Splitter->height() - ui->Splitter->handleWidth());
    // The basket is where the counter works: the pages above start at their
    // least height, and whoever wants more drags the splitter, which is kept.
    const int oben = qMin(gesamt, ui->TabWid_oben->minimumHeight());
    return { oben, gesamt - oben };
}

void PelmoraKordo::slotSplitterChanged()
{
    // A hidden basket is no split the user chose: kept, it would bring the
    // basket back squeezed to its least height at the next start.
    if (!m_warenkorbAction->isChecked())
        KordoSettings::instance()->setSplitterHeight(ui->Splitter->sizes());
    paintFirmendatenHintergrund();
}

void PelmoraKordo::slotTabChanged(int index)
{
    if (sender() == ui->TabWid_oben) {
        KordoSettings::instance()->setWerbeTabIndex(index);
        slotCheckBackButton();
        return;
    }
    QWidget *seite = ui->TabWid->currentWidget();
    if (auto *reiter = qobject_cast<WidKordoArtikelAnfrage *>(seite); reiter && m_warenkorbReiter.contains(reiter)) {
        reiter->setFocus();
        return;
    }
    if (seite == ui->tab_rueckgaben) {
        ui->Rueckgaben->setFocus();
        return;
    }
    const QList<QPair<QWidget *, WidKordoReloadReiter *>> reiter = {
        { ui->tab_pfandteile, ui->Pfandteile },
        { ui->tab_reklamationen, ui->Reklamationen },
        { ui->tab_rechnungen, ui->Rechnungen },
        { ui->tab_wartezustand, ui->Wartezustand }
    };
    for (const auto &r : reiter) {
        if (r.first == seite) {
            r.second->checkReload();
            r.second->setFocus();
        }
    }
}

void PelmoraKordo::slotOffenerBetragChanged(const Preis &offen)
{
    KordoSettings *settings = KordoSettings::instance();
    QString text = tr("Rechnungen");
    if (offen.isPositive() && settings->isOffenePostenAnzeigen() && settings->isVerkaufspreiseAnzeigen())
        text = tr("Rechnungen (Noch offen: %1)").arg(offen.toString(true));
    const int index = ui->TabWid->indexOf(ui->tab_rechnungen);
    if (index >= 0)
        ui->TabWid->setTabText(index, text);
}

void PelmoraKordo::slotGutschrift(const PelmoraPosition &position)
{
    setRueckgabenVisible(true);
    ui->TabWid->setCurrentWidget(ui->tab_rueckgaben);
    ui->Rueckgaben->addPosition(position);
    ui->Rueckgaben->setFocus();
}

void PelmoraKordo::slotAuftraegeErzeugt(const QList<int> &auftragsids)
{
    if (auftragsids.isEmpty())
        return;
    QMetaObject::invokeMethod(ui->Wartezustand, "slotReload");
    ui->Wartezustand->showBeleg(PelmoraBeleg::Auftrag, auftragsids.first());
    ui->TabWid->setCurrentWidget(ui->tab_wartezustand);
}

bool PelmoraKordo::checkKundenpasswort()
{
    for (;;) {
        bool ok = false;
        const QString eingabe = QInputDialog::getText(this, tr("Kundenpasswort"),
                                                      tr("Bitte geben Sie das Kundenpasswort ein:"),
                                                      QLineEdit::Password, QString(), &ok);
        if (!ok)
            return false;
        if (Tz::isTzOffice() || eingabe == KordoSettings::instance()->getAktuellesProfil().passwort)
            return true;
        InfoBox::showWarnung(tr("Falsche Eingabe des Kundenpassworts."));
    }
}

bool PelmoraKordo::canClose()
{
    bool ergebnis = true;
    bool speichern = false;
    for (const WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter)) {
        if (!reiter->hasPositionen())
            continue;
        const int antwort = InfoBox::showWarnung(
            tr("Es befinden sich noch Positionen im Warenkorb. Wie soll mit diesen Positionen verfahren werden?"),
            tr("&Speichern für die nächste Sitzung"), tr("Positionen &verwerfen"), tr("&Abbrechen"), 0, 2);
        speichern = antwort == 0;
        if (antwort != 0 && antwort != 1)
            ergebnis = false;
        break;
    }
    if (ui->Rueckgaben->getAnzahlPositionen() > 0) {
        const int antwort = InfoBox::showWarnung(
            tr("Es sind noch Rückgaben vorgemerkt. Wie soll mit diesen Positionen verfahren werden?"),
            tr("&Artikel jetzt zurückgeben"), tr("Rückgaben &verwerfen"), tr("&Abbrechen"), 0, 2);
        if (antwort == 0) {
            ui->TabWid->setCurrentWidget(ui->tab_rueckgaben);
            ui->Rueckgaben->slotGutschrift();
            return false;
        }
        if (antwort != 1)
            return false;
    }
    // Stored only once nothing can cancel any more: a basket saved for a
    // close or restart that then does not happen would be offered again
    // after it was sent.
    if (ergebnis && speichern)
        speichereWarenkoerbe();
    return ergebnis;
}

void PelmoraKordo::speichereGeometrie()
{
    // Only a window the user saw has a geometry worth keeping.
    if (isVisible())
        Tz::saveFensterGeometrie(PelmoraClientSettings::getTzSettings(), this);
}

void PelmoraKordo::closeEvent(QCloseEvent *event)
{
    if (canClose()) {
        beendeSicherung();
        speichereGeometrie();
        event->accept();
    } else {
        event->ignore();
    }
}

// Article requests from outside -------------------------------------------------

bool PelmoraKordo::isPollAktiv() const
{
    return m_pollTimer && m_pollTimer->isActive();
}

void PelmoraKordo::nimmArtikel(const KordoArtikelUebergabe &artikel)
{
    WidKordoArtikelAnfrage *reiter = getAktuellerWarenkorbReiter();
    if (!reiter || artikel.isAufruf())
        return;
    // Web-shop links name the article by its id; everything else by number.
    if (artikel.artikelId > 0 || artikel.artikelnummer.isEmpty())
        reiter->anfrageArtikelId(artikel.artikelId, artikel.menge, 1, artikel.lieferantId);
    else
        reiter->anfrageArtikel(artikel.artikelnummer, 1, artikel.einspeiser, artikel.menge);
}

void PelmoraKordo::slotCheckSharedMemory()
{
    QList<KordoArtikelUebergabe> artikel;
    // A segment that cannot be locked now is tried again at the next poll;
    // ending here would lose the baskets of this window.
    m_sperre.leseArtikel(&artikel);
    if (!artikel.isEmpty()) {
        raise();
        activateWindow();
        for (const KordoArtikelUebergabe &a : artikel)
            nimmArtikel(a);
    }
    m_pollTimer->start();
}

// Session ---------------------------------------------------------------------

void PelmoraKordo::slotAnmelden()
{
    // The first log-in runs from the main loop: any deeper loop belongs to a
    // dialog, a box or a waiting request.
    m_sitzung->setHauptebene(QThread::currentThread()->loopLevel());
    startSitzung(false, false, true);
}

void PelmoraKordo::entferneWebTabs()
{
    const QSignalBlocker sperre(ui->TabWid_oben);
    for (int i = ui->TabWid_oben->count() - 1; i >= 0; --i) {
        QWidget *seite = ui->TabWid_oben->widget(i);
        ui->TabWid_oben->removeTab(i);
        if (seite != ui->tab_firmendaten)
            seite->deleteLater();
    }
    m_webViews.clear();
    m_shopViews.clear();
}

void PelmoraKordo::startSitzung(bool wiederholung, bool zeigeProfilDialog, bool versionsPruefung)
{
    if (!Land::isGeladen()) {
        InfoBox::showFehler(
            tr("Auf die Ressource iso-3166-1.csv für die Länderliste konnte nicht zugegriffen werden. Dies kann dann "
               "der Fall sein, wenn die Installation im Pelmora-Kordo-Verzeichnis nicht vollständig ist weil "
               "beispielsweise ein Virenscanner im Installationsverzeichnis Dateien gelöscht hat oder aus anderen "
               "Gründen entfernt wurden.")
            + QStringLiteral("\n\n") + tr("Pelmora kordo muss zwingend neu installiert werden, um das Problem zu beheben."));
        beende(30);
        return;
    }

    const KordoSitzung::StartLaeuft laeuft(m_sitzung);
    m_pollTimer->stop();
    ui->TabWid->setEnabled(false);
    ui->TabWid_oben->hide();
    // The catalogue window sells into a basket tab that is about to go and
    // holds the old session's customer: the next one is built anew.
    getTecDocKatalog(this, 2);
    // Whatever the tabs hold is in the crash copy before they are emptied.
    slotSichereWarenkoerbe();
    m_ablage.clearEigene();
    resetWarenkorbReiter(1, false);
    setProfilText(QString());

    KordoSettings *settings = KordoSettings::instance();
    settings->reset();
    entferneWebTabs();

    const auto zeigeProfile = [this]() {
        if (!profilDialog()) {
            InfoBox::showFehler(tr("Es ist kein Verbindungsprofil eingerichtet."));
            return false;
        }
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool angenommen = profilDialog()(this);
        QApplication::restoreOverrideCursor();
        return angenommen;
    };

    for (int versuch = 0;; ++versuch) {
        if (zeigeProfilDialog || (versuch == 0 && !wiederholung && settings->getProfilAnzahl() != 1)) {
            if (!zeigeProfile()) {
                beende(0);
                return;
            }
        }
        zeigeProfilDialog = false;
        if (!DlgKordoEinstellungen::erfrageUnlesbarePasswoerter(this))
            return;
        QNetworkProxy::setApplicationProxy(settings->isProxy() ? settings->getProxy()
                                                               : QNetworkProxy(QNetworkProxy::DefaultProxy));
        m_letzterVerbindungsfehler.clear();
        const int ergebnis = KordoSitzung::connectToServer(this, versionsPruefung);
        if (ergebnis == KordoSitzung::VerbindungFehlgeschlagen)
            return;
        if (ergebnis == KordoSitzung::VerbindungsFehler) {
            // Asked once per failure: never a loop of dialogs the user did
            // not ask for.
            if (m_splash)
                m_splash->finish(nullptr);
            QString text = getVerbindungsText(m_letzterVerbindungsfehler);
            if (settings->getWarenkorbEintraegeAnzahl() > 0)
                text += QStringLiteral("\n\n")
                        + tr("Ihre Warenkörbe sind gespeichert und werden nach der Anmeldung wieder angeboten.");
            const int antwort = InfoBox::showWarnung(text, tr("&Erneut versuchen"), tr("&Verbindungen bearbeiten"),
                                                     tr("&Abbrechen"), 0, 2);
            if (antwort == 0 || (antwort == 1 && zeigeProfile()))
                continue;
            m_statusMeldung->setText(tr("Nicht angemeldet. Die Anmeldung ist über \"Pelmora\" → \"Verbindungen\" "
                                        "möglich."));
            return;
        }
        if (ergebnis == KordoSitzung::UpdateGestartet) {
            hide();
            beende(0);
            Tz::logInfo(QStringLiteral("Pelmora-Kordo-Update wurde gestartet"));
            return;
        }
        if (ergebnis == KordoSitzung::ServerMeldung) {
            ui->FirmenDaten->hide();
            if (m_splash)
                m_splash->finish(nullptr);
            if (!zeigeProfile()) {
                hide();
                beende(0);
                return;
            }
            continue;
        }
        break;
    }

    const PelmoraConfig &config = settings->getConfig();
    const PelmoraConfigKordo &kordo = config.getKordo();

    setProfilText(settings->getAktuellesProfilName());
    // An installation may send the usage ping to a server of its own.
    const QString pingServer =
        PelmoraClientSettings::getTzSettings()->getString(QStringLiteral("Nutzungsmeldung/Server"));
    if (!pingServer.isEmpty())
        PelmoraClientConnector::setNutzungsmeldungServer(QUrl(pingServer));
    PelmoraClientConnector::sendNutzungsmeldung(ClientKordo, this);
    paintFirmendatenHintergrund();
    resetWarenkorbReiter(1, false);
    ui->Wartezustand->updateConfig();
    for (WidKordoArtikelAnfrage *reiter : qAsConst(m_warenkorbReiter))
        reiter->updateConfig();
    ui->TabWid->setEnabled(true);
    ui->FirmenDaten->show();
    m_teilekatalogAction->setVisible(kordo.showTecDocKatalog());

    for (QWidget *seite : { ui->tab_rueckgaben, ui->tab_pfandteile, ui->tab_reklamationen })
        ui->TabWid->removeTab(ui->TabWid->indexOf(seite));
    setRueckgabenVisible(settings->isArtikelRueckgabenMoeglich());
    setPfandteileVisible(settings->isPfandteilRueckgabenMoeglich());
    setReklamationenVisible(settings->isReklamationenMoeglich());
    ui->TabWid->setTabEnabled(ui->TabWid->indexOf(ui->tab_wartezustand), kordo.isBestellungEnabled());
    if (m_splash)
        m_splash->finish(nullptr);
    if (kordo.isBestellungEnabled() && kordo.showRechnungen()) {
        setRechnungenVisible(true);
        QMetaObject::invokeMethod(ui->Rechnungen, "slotReload");
    } else {
        setRechnungenVisible(false);
    }
    ui->TabWid->setCurrentIndex(0);
    if (WidKordoArtikelAnfrage *erster = m_warenkorbReiter.value(0, nullptr))
        erster->setFocus();

    {
        const QSignalBlocker sperre(ui->TabWid_oben);
        ui->FirmenDaten->setConfig(kordo);
        ui->TabWid_oben->addTab(ui->tab_firmendaten, Tz::getIcon(Tz::IconPelmora), tr("Händler"));
        int gespeicherterIndex = settings->getWerbeTabIndex();

#ifdef QT_WEBENGINEWIDGETS_LIB
        bool erster = true;
        for (const QString &name : kordo.getWerbeTextNamen(false)) {
            const PelmoraConfigKordo::WerbeText werbetext = kordo.getWerbeText(name);
            const QString caption = werbetext.titel.trimmed().isEmpty() ? tr("Werbetext") : werbetext.titel;
            QWebEngineView *view = addWebTab(caption, Tz::getIcon(Tz::IconText));
            view->setHtml(expandWerbeLinks(werbetext.text), QUrl());
            view->history()->clear();
            m_webViews.insert(QUrl(caption), view);
            if (erster) {
                ui->TabWid_oben->setCurrentWidget(view);
                gespeicherterIndex = -1;
                erster = false;
            }
        }
        for (int i = 0; i < kordo.getWerbeUrlAnzahl(); ++i) {
            if (!kordo.isWerbeUrlGueltig(i))
                continue;
            const QImage favicon = Tz::getWebsiteIcon(kordo.getWerbeUrlHost(i), 16, 0);
            QWebEngineView *view = addWebTab(kordo.getWerbeUrlTitel(i), QIcon(QPixmap::fromImage(favicon)));
            const QUrl url = kordo.getWerbeUrl(i);
            if (Tz::isTzOffice())
                Tz::logInternInfo(QStringLiteral("Kordo-URL-") + QString::number(i + 1), buildShopUrl(url).toString());
            if (kordo.hasWerbeUrl(i)) {
                m_shopViews << qMakePair(QPointer<QWebEngineView>(view), i);
                view->load(buildShopAnfrage(url));
            } else {
                m_webViews.insert(url, view);
                view->load(url);
            }
        }
#endif
        if (!kordo.showKontakt() || (ui->FirmenDaten->isLeer() && ui->TabWid_oben->count() > 1))
            ui->TabWid_oben->removeTab(ui->TabWid_oben->indexOf(ui->tab_firmendaten));
        if (gespeicherterIndex >= 0 && gespeicherterIndex < ui->TabWid_oben->count())
            ui->TabWid_oben->setCurrentIndex(gespeicherterIndex);
        slotCheckBackButton();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ui->TabWid_oben->setVisible(ui->TabWid_oben->count() > 0);

    if (ui->TabWid_oben->count() == 1 && ui->TabWid_oben->widget(0) == ui->tab_firmendaten) {
        const int oben = ui->FirmenDaten->minimumSizeHint().height() + ui->TabWid_oben->tabBar()->sizeHint().height();
        ui->Splitter->setSizes({ oben, height() - oben });
    } else {
        ui->TabWid_oben->setMinimumHeight(200);
        QList<int> groessen = settings->getSplitterHeight();
        if (groessen.size() != 2)
            groessen = getStandardSplitterGroessen();
        ui->Splitter->setSizes(groessen);
    }
    refreshWarenkorbNamen();

    if (!kordo.getMotd().isEmpty())
        InfoBox::showInformation(kordo.getMotd());

    // The stored baskets replace every basket tab, so they come before any
    // article from outside: an article looked up first would be thrown away
    // with its tab, and one handed over while the question is open too.
    bieteGespeicherteWarenkoerbeAn();
    if (!m_artikelnummer.isEmpty()) {
        KordoArtikelUebergabe artikel;
        artikel.artikelnummer = m_artikelnummer;
        artikel.einspeiser = m_einspeiserId > 0 ? QString::number(m_einspeiserId) : QString();
        artikel.menge = m_menge;
        // Taken before the lookup: a session started again from inside it
        // must not look the article up a second time.
        m_artikelnummer.clear();
        m_einspeiserId = 0;
        m_menge = Menge::getEins();
        nimmArtikel(artikel);
    }
    if (m_sperre.isLocked())
        m_pollTimer->start();

    createMultiplexerMenu();
}

// Menu slots ------------------------------------------------------------------

void PelmoraKordo::slotStateChanged(PelmoraClientConnector::State state, const QString &meldung)
{
    switch (state) {
    case PelmoraClientConnector::Info:
    case PelmoraClientConnector::ServerFehler:
        m_statusMeldung->setText(meldung);
        break;
    case PelmoraClientConnector::Fehler:
    case PelmoraClientConnector::TimeOut:
        m_letzterVerbindungsfehler = meldung;
        Tz::logWarning(state == PelmoraClientConnector::TimeOut ? QStringLiteral("Zeitüberschreitung")
                                                                : QStringLiteral("Verbindungsfehler"),
                       KordoSettings::instance()->getAktuellesProfil().server, meldung);
        // A session start tells its own failure.
        if (m_sitzung->isStartAktiv())
            break;
        // The sender may be a basket tab in the middle of its work, or a
        // dialog of it: the restart, which takes the tabs away, comes later.
        m_sitzung->fordereNeustart(QStringLiteral("Verbindungsfehler: ") + meldung,
                                   [this, meldung]() { neustartNachVerbindungsfehler(meldung); },
                                   KordoSitzung::Spaeter);
        break;
    default:
        break;
    }
}

QString PelmoraKordo::getVerbindungsText(const QString &meldung) const
{
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    QString text = tr("Der Pelmora-Server %1 (Verbindungsprofil \"%2\") ist nicht erreichbar.").arg(profil.server, profil.name);
    if (!meldung.isEmpty())
        text += QLatin1Char('\n') + meldung;
    return text + QStringLiteral("\n\n")
           + tr("Bitte prüfen Sie die Netzwerkverbindung und die Serveradresse unter \"Pelmora\" → \"Verbindungen\". "
                "Ist der Server nur kurz nicht erreichbar, versuchen Sie es später erneut.");
}

void PelmoraKordo::neustartNachVerbindungsfehler(const QString &meldung)
{
    // The crash copy first, then the store: at no moment are the lines only
    // in the tabs.
    slotSichereWarenkoerbe();
    const KordoWarenkorbAblage::Ruecknahme gespeichert = speichereWarenkoerbe();
    QString text = getVerbindungsText(meldung);
    if (!gespeichert.isEmpty()) {
        text += QStringLiteral("\n\n")
                + tr("Ihre Warenkörbe sind gespeichert und werden nach der Anmeldung wieder angeboten. Mit "
                     "\"Weiterarbeiten\" bleiben sie hier geöffnet.");
    }
    const int antwort =
        InfoBox::showWarnung(text, tr("&Erneut anmelden"), tr("&Weiterarbeiten"), QString(), 0, 1);
    if (antwort != 0) {
        // The baskets stay open here; stored as well, they would come twice.
        m_ablage.nimmZurueck(gespeichert);
        m_statusMeldung->setText(tr("Keine Verbindung zum Server. Die Anmeldung ist über \"Pelmora\" → "
                                    "\"Verbindungen\" möglich."));
        return;
    }
    startSitzung(false, false, true);
}

void PelmoraKordo::slotEinstellungen()
{
    if (!profilDialog()(nullptr))
        return;
    m_sitzung->fordereNeustart(QStringLiteral("Verbindungsprofile geändert"), [this]() {
        if (canClose())
            startSitzung(true, false, true);
    });
}

void PelmoraKordo::slotVerhalten()
{
    if (!checkKundenpasswort())
        return;
    DlgKordoVerhalten dialog(this);
    // A new language needs a new process, and a new session empties the
    // basket and returns tabs: the user decides first what becomes of their
    // contents, as when closing the window.
    bool neustartGefragt = false;
    dialog.setNeustartFreigabe([this, &neustartGefragt]() {
        neustartGefragt = true;
        if (!canClose())
            return false;
        // The baskets are stored or thrown away as the user said; the new
        // process must not take the crash copy for one.
        beendeSicherung();
        // The new process is to become the receiver of articles from outside.
        m_sperre.unlock();
        return true;
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Once the restart was asked for, this process either ends or runs on as
    // the user left it: the new settings apply at the next start.
    if (neustartGefragt)
        return;
    m_sitzung->fordereNeustart(QStringLiteral("Verhalten geändert"), [this]() {
        if (canClose())
            startSitzung(true, false, false);
    });
}

void PelmoraKordo::slotMultiplexerEinstellungen()
{
    if (!checkKundenpasswort())
        return;
    DlgKordoMultiplexerEinstellungen dialog(this);
    dialog.exec();
}

void PelmoraKordo::slotAbout()
{
    DlgKordoAbout dialog;
    dialog.exec();
}

void PelmoraKordo::slotUpdate()
{
    const int antwort = InfoBox::showInformation(tr("Soll das Update jetzt durchgeführt werden?"), tr("&Ja"),
                                                 tr("&Nein"), QString(), 1, 1);
    if (antwort != 0)
        return;
    setEnabled(false);
    KordoConnector::startManuellesUpdate();
    setEnabled(true);
}

// Web pages -------------------------------------------------------------------

QMap<QString, QString> PelmoraKordo::buildShopParameter(const QUrl &url)
{
    const QUrlQuery query(url);
    QMap<QString, QString> parameter;
    if (query.hasQueryItem(kShopParameter))
        parameter = leseShopParameter(query);
    KordoSettings *settings = KordoSettings::instance();
    const PelmoraClientSettings::Profil profil = settings->getAktuellesProfil();
    parameter.insert(QStringLiteral("pelmorapermalogin"), QString::number(profil.kundennummer));
    parameter.insert(QStringLiteral("pelmorapermapasswort"), profil.passwort);
    parameter.insert(QStringLiteral("pelmorapermashoweks"), Tz::boolToString(settings->isVerkaufspreiseAnzeigen()));
    return parameter;
}

QUrl PelmoraKordo::buildShopUrl(const QUrl &url)
{
    QUrlQuery query(url);
    query.removeAllQueryItems(kShopParameter);
    QUrl ergebnis(url);
    ergebnis.setQuery(query);
    return ergebnis;
}

#ifdef QT_WEBENGINEWIDGETS_LIB
QWebEngineHttpRequest PelmoraKordo::buildShopAnfrage(const QUrl &url)
{
    return QWebEngineHttpRequest::postRequest(
        buildShopUrl(url), { { kShopParameter, Tz::serializeMap(buildShopParameter(url), true) } });
}
#endif

QString PelmoraKordo::expandWerbeLinks(const QString &text)
{
    QString ergebnis = text;
    const QRegularExpression muster = Tz::getRegularExpression(Tz::MusterPlatzhalter);
    for (;;) {
        const QRegularExpressionMatch treffer = muster.match(ergebnis);
        if (!treffer.hasMatch())
            break;
        const int start = treffer.capturedStart();
        const int ende = ergebnis.indexOf(QStringLiteral("]]"), start + 2);
        if (ende < 0)
            break;
        const QString innen = Tz::htmlToPlainText(ergebnis.mid(start + 2, ende - start - 2));
        const int strich = innen.indexOf(QLatin1Char('|'));
        const QString ziel = strich < 0 ? innen : innen.left(strich);
        const QString label = strich < 0 ? innen : innen.mid(strich + 1);
        QString href = ziel;
        if (!ziel.contains(QStringLiteral("://")) || ziel.startsWith(QStringLiteral("mailto:")))
            href = QStringLiteral("artikelnummer:") + ziel;
        const QString link = QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">")
                             + label.toHtmlEscaped() + QStringLiteral("</a>");
        ergebnis.replace(start, ende + 2 - start, link);
    }
    return ergebnis;
}

QStringList PelmoraKordo::getKatalogHosts()
{
    return { QStringLiteral("katalog.teiledienst.de"), QStringLiteral("shop.teiledienst.de"),
             QStringLiteral("web.teiledienst.de") };
}

bool PelmoraKordo::isLinkImTab(const QUrl &link, const QUrl &heimUrl)
{
    if (heimUrl.isEmpty() || link.host() != heimUrl.host())
        return false;
    const bool katalog = getKatalogHosts().contains(link.host(), Qt::CaseInsensitive);
    if (!verzeichnisPfad(link).startsWith(verzeichnisPfad(heimUrl)) && !katalog)
        return false;
    static const QStringList dateiEndungen = { QStringLiteral("pdf"), QStringLiteral("png"), QStringLiteral("gif"),
                                               QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("zip") };
    return !dateiEndungen.contains(endung(link), Qt::CaseInsensitive);
}

#ifdef QT_WEBENGINEWIDGETS_LIB

QWebEngineView *PelmoraKordo::addWebTab(const QString &caption, const QIcon &icon)
{
    // The web engine starts with the first web tab, not with the window:
    // a client without web pages never needs it.
    connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, this,
            &PelmoraKordo::slotDownloadRequested, Qt::UniqueConnection);
    auto *view = new TzWebEngineView(ui->TabWid_oben);
    view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    auto *seite = new TzWebEnginePage(view);
    view->setPage(seite);
    connect(seite, &TzWebEnginePage::linkClicked, this, &PelmoraKordo::slotAnchorClicked);
    connect(view, &QWebEngineView::loadStarted, this, &PelmoraKordo::slotPageLoadStarted);
    connect(view, &QWebEngineView::loadFinished, this, &PelmoraKordo::slotPageLoadFinished);
    ui->TabWid_oben->addTab(view, icon, caption);
    return view;
}

QWebEngineView *PelmoraKordo::findWebView(QObject *seite, int *linkIndex, QString *heimHost) const
{
    for (const auto &eintrag : m_shopViews) {
        if (eintrag.first && eintrag.first->page() == seite) {
            *linkIndex = eintrag.second;
            return eintrag.first;
        }
    }
    for (auto it = m_webViews.cbegin(); it != m_webViews.cend(); ++it) {
        if (it.value() && it.value()->page() == seite) {
            *heimHost = it.key().host().toLower();
            return it.value();
        }
    }
    return nullptr;
}

void PelmoraKordo::slotAnchorClicked(const QUrl &url)
{
    int linkIndex = -1;
    QString heimHost;
    QWebEngineView *view = findWebView(sender(), &linkIndex, &heimHost);
    if (!view)
        return;
    m_letzterLink = url;
    const PelmoraConfigKordo &kordo = KordoSettings::instance()->getConfig().getKordo();

    const QUrl ziel = url;
    const QUrlQuery query(url);
    const QString text = url.toString();
    if (linkIndex >= 0 && query.hasQueryItem(kShopParameter)) {
        const QMap<QString, QString> parameter = leseShopParameter(query);
        if (parameter.value(QStringLiteral("wa")) == QLatin1String("aa")) {
            KordoArtikelUebergabe artikel;
            artikel.artikelId = parameter.value(QStringLiteral("a")).toInt();
            nimmArtikel(artikel);
            return;
        }
    } else if (text.startsWith(QStringLiteral("artikelnummer:"), Qt::CaseInsensitive)) {
        KordoArtikelUebergabe artikel;
        artikel.artikelnummer = text.mid(14);
        nimmArtikel(artikel);
        return;
    } else if (text.startsWith(QStringLiteral("artikelid:"), Qt::CaseInsensitive)
               || query.hasQueryItem(QStringLiteral("kesvanitemid"))) {
        KordoArtikelUebergabe artikel;
        if (text.startsWith(QStringLiteral("artikelid:"), Qt::CaseInsensitive)) {
            artikel.artikelId = text.mid(10).toInt();
        } else {
            artikel.artikelId = query.queryItemValue(QStringLiteral("kesvanitemid")).toInt();
            artikel.lieferantId = query.queryItemValue(QStringLiteral("kesvansupplierid")).toInt();
        }
        nimmArtikel(artikel);
        return;
    }

    const QUrl heimUrl = linkIndex >= 0 ? kordo.getWerbeUrl(linkIndex) : kordo.findWerbeUrl(heimHost);
    if (!isLinkImTab(ziel, heimUrl)) {
        // Leaving the tab: whatever shop parameters the link carries stay behind.
        QDesktopServices::openUrl(buildShopUrl(ziel));
    } else if (linkIndex >= 0) {
        view->load(buildShopAnfrage(ziel));
    } else {
        view->load(ziel);
    }
}

void PelmoraKordo::slotPageLoadStarted()
{
    Tz::setBusyStatus(true);
}

void PelmoraKordo::slotPageLoadFinished(bool)
{
    Tz::setBusyStatus(false);
    slotCheckBackButton();
}

void PelmoraKordo::slotCheckBackButton()
{
    auto *view = qobject_cast<QWebEngineView *>(ui->TabWid_oben->currentWidget());
    if (view)
        m_zurueckButton->setEnabled(view->history()->canGoBack());
}

void PelmoraKordo::slotPageBack()
{
    auto *view = qobject_cast<QWebEngineView *>(ui->TabWid_oben->currentWidget());
    if (view && view->history()->canGoBack())
        view->back();
}

void PelmoraKordo::slotDownloadRequested(QWebEngineDownloadItem *download)
{
    const QString mime = download->mimeType();
    const QString dateiEndung = QLatin1Char('.') + mime.mid(mime.lastIndexOf(QLatin1Char('/')) + 1);
    download->setDownloadDirectory(Tz::getTempDir().absolutePath());
    download->setDownloadFileName(Tz::getSichererDateiName(Tz::createUuid(false) + dateiEndung));
    connect(download, &QWebEngineDownloadItem::finished, this, &PelmoraKordo::slotDownloadFinished);
    download->accept();
}

void PelmoraKordo::slotDownloadFinished()
{
    auto *download = qobject_cast<QWebEngineDownloadItem *>(sender());
    if (!download || download->state() != QWebEngineDownloadItem::DownloadCompleted)
        return;
    // Saved, never opened by itself: what a page sends may be a program. The
    // folder with the file is shown instead.
    m_letzterDownload = QDir(download->downloadDirectory()).absoluteFilePath(download->downloadFileName());
    QDesktopServices::openUrl(QUrl::fromLocalFile(download->downloadDirectory()));
}

#else

QWebEngineView *PelmoraKordo::addWebTab(const QString &, const QIcon &)
{
    return nullptr;
}

QWebEngineView *PelmoraKordo::findWebView(QObject *, int *, QString *) const
{
    return nullptr;
}

void PelmoraKordo::slotAnchorClicked(const QUrl &) {}
void PelmoraKordo::slotPageLoadStarted() {}
void PelmoraKordo::slotPageLoadFinished(bool) {}
void PelmoraKordo::slotCheckBackButton() {}
void PelmoraKordo::slotPageBack() {}
void PelmoraKordo::slotDownloadRequested(QWebEngineDownloadItem *) {}
void PelmoraKordo::slotDownloadFinished() {}

#endif

QString PelmoraKordo::getStatusMeldung() const
{
    return m_statusMeldung->text();
}
