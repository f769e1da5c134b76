#include "client/pelmorakordo.h"
#include "ui_pelmorakordo.h"

#include "client/basket/kordoconnector.h"
#include "client/basket/kordotagesbestellmengen.h"
#include "client/dlgkordoabout.h"
#include "client/kordositzung.h"
#include "client/kordotecdocartikelinfofetcher.h"
#include "client/documents/combokordodrucker.h"
#include "client/documents/widkordopfandteile.h"
#include "client/documents/widkordorechnungen.h"
#include "client/documents/widkordoreklamationen.h"
#include "client/documents/widkordorueckgaben.h"
#include "client/documents/widkordowartezustand.h"
#include "client/settings/dlgkordomultiplexereinstellungen.h"
#include "client/settings/dlgkordoverhalten.h"
#include "client/widkordoartikelanfrage.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmorabelegliste.h"
#include "utils/tzfiles.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzinputdialog.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzsplash.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/tzstatuslabel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMutex>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QUrl>


#include <algorithm>
#include <cstdlib>

namespace {

// The first geometry of the window: this share of the screen's available
// area, centred; and the smallest size the user can make it.
constexpr double kStartAnteil = 0.95;
const QSize kMindestGroesse(640, 480);

// Rows of their tables that the basket and document tabs get room for when
// the upper area has web pages.
constexpr int kMindestZeilen = 8;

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

} // namespace

PelmoraKordo *PelmoraKordo::instance(const QString &artikelnummer, int einspeiserId, const Menge &menge,
                                     QWidget *parent)
{
    QMutexLocker locker(&instanzMutex());
    if (!instanzZeiger())
        instanzZeiger() = new PelmoraKordo(artikelnummer, einspeiserId, menge, parent);
    return instanzZeiger();
}

PelmoraKordo *PelmoraKordo::instance(const KordoSitzung::Vorgaben &vorgaben)
{
    QMutexLocker locker(&instanzMutex());
    if (!instanzZeiger())
        instanzZeiger() = new PelmoraKordo(vorgaben);
    return instanzZeiger();
}

PelmoraKordo::PelmoraKordo(const QString &artikelnummer, int einspeiserId, const Menge &menge, QWidget *parent)
    : PelmoraKordo(KordoSitzung::Vorgaben(), artikelnummer, einspeiserId, menge, parent)
{
}

PelmoraKordo::PelmoraKordo(const KordoSitzung::Vorgaben &vorgaben, const QString &artikelnummer, int einspeiserId,
                           const Menge &menge, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::PelmoraKordo>())
{
    m_artikelnummer = artikelnummer.trimmed();
    m_einspeiserId = einspeiserId;
    if (menge.isPositive())
        m_menge = menge;
    m_sitzung = new KordoSitzung(this, vorgaben, this);
    connect(m_sitzung, &KordoSitzung::sitzungEndet, this, &PelmoraKordo::beendeSitzung);
    connect(m_sitzung, &KordoSitzung::anmeldungUnterbrochen, this, &PelmoraKordo::zeigeAnmeldungUnterbrochen);
    connect(m_sitzung, &KordoSitzung::angemeldet, this, &PelmoraKordo::baueSitzung);
    connect(m_sitzung, &KordoSitzung::statusMeldung, this,
            [this](const QString &text) { m_statusMeldung->setVollText(text); });
    m_sitzung->setNeustartFreigabe([this]() { return canClose(); });
    // A write of the settings or the log that fails is told at once, from
    // whichever thread wrote, in the window's thread.
    const auto melde = [this](const QString &text) {
        QMetaObject::invokeMethod(this, [text]() { InfoBox::showWarnungVonSelbst(text); }, Qt::QueuedConnection);
    };
    PelmoraClientSettings::getTzSettings()->setSchreibFehlerMelder(melde);
    Tz::setLogFehlerMelder(melde);
    m_sitzung->setWarenkorbAblage(
        [this]() { return m_warenkoerbe->speichereWarenkoerbe(); },
        [this](const KordoWarenkorbAblage::Ruecknahme &gespeichert) { m_warenkoerbe->nimmZurueck(gespeichert); });
    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(200);
    m_pollTimer->setSingleShot(true);
    if (m_sperre.tryLock()) {
        connect(m_pollTimer, &QTimer::timeout, this, &PelmoraKordo::slotCheckSharedMemory);
        // A copy left behind belongs to a client that did not end as the
        // user wanted: its baskets are offered like stored ones at log-in,
        // and a send it left under way is one of unknown outcome.
        m_ausSicherung = KordoSettings::instance()->uebernimmWarenkorbSicherung();
        KordoVersandVermerk::uebernimmUnterbrochene();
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
    m_warenkoerbe = new KordoWarenkoerbe(ui->TabWid, [this]() { return m_sperre.isLocked(); }, this);
    m_warenkoerbe->setAusSicherung(m_ausSicherung);
    connect(m_warenkoerbe, &KordoWarenkoerbe::reiterAngelegt, this, &PelmoraKordo::connectWarenkorbReiter);
    connect(m_warenkoerbe, &KordoWarenkoerbe::reiterChanged, this, &PelmoraKordo::refreshWarenkorbNamen);
    connect(m_warenkoerbe, &KordoWarenkoerbe::dokumentReiterLeeren, this, &PelmoraKordo::leereDokumentReiter);
    connect(m_warenkoerbe, &KordoWarenkoerbe::wantAuftragAnzeigen, this,
            [this](int auftragsId) { slotAuftraegeErzeugt({ auftragsId }); });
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
    // Clicked, never walked to: Space on it would hide the pane being worked in.
    warenkorbButton->setFocusPolicy(Qt::NoFocus);
    ui->TabWid->setCornerWidget(warenkorbButton, Qt::TopRightCorner);

    const QString version = Tz::getProduktVersion(Tz::ProduktPelmoraKordo).toString(TzVersion::ZahlText);
    setWindowTitle(QStringLiteral("Pelmora kordo - ") + tr("Version") + QLatin1Char(' ') + version);
    // Shown until the log-in is through; it closes by itself should that hang.
    m_splash = new TzSplash(this, Tz::SplashPelmora);
    m_splash->drawFussText(QStringLiteral("Vellgrund"));
    m_splash->drawVersion(tr("Version") + QLatin1Char(' ') + version);
    m_splash->showSplash(10);

    m_warenkoerbe->resetWarenkorbReiter(1, false);
    for (QWidget *seite : { ui->tab_pfandteile, ui->tab_reklamationen, ui->tab_rechnungen })
        ui->TabWid->removeTab(ui->TabWid->indexOf(seite));

    m_statusMeldung = new TzStatusLabel(this);
    m_statusMeldung->setObjectName(QStringLiteral("label_statusmeldung"));
    m_profilLabel = new QLabel(this);
    m_profilLabel->setObjectName(QStringLiteral("label_profil"));
    statusBar()->addPermanentWidget(m_statusMeldung, 1);
    statusBar()->addPermanentWidget(m_profilLabel, 1);
    // Every wait for a server says here whom it waits for. When it ends, the
    // connector tells the outcome; where nothing does (the catalogue, an
    // outside catalogue), the line says again what it said before.
    TzWarten::setStatusAnzeige([this](const QString &text) {
        if (!text.isEmpty() && TzWarten::getAktiveAnzahl() > m_wartenStatus.size()) {
            m_wartenStatus.append(qMakePair(m_statusMeldung->getVollText(), text));
            m_statusMeldung->setVollText(text);
        } else if (text.isEmpty() && !m_wartenStatus.isEmpty()) {
            const QPair<QString, QString> ende = m_wartenStatus.takeLast();
            if (m_statusMeldung->getVollText() == ende.second)
                m_statusMeldung->setVollText(ende.first);
        } else if (!m_wartenStatus.isEmpty() && TzWarten::getAktiveAnzahl() == m_wartenStatus.size()
                   && TzWarten::getInnerste() && text == Tz::appendEllipsis(TzWarten::getInnerste()->getText())) {
            // The running wait names anew whom it still waits for (outside
            // catalogues that answered drop out): its end takes this text
            // back as it would have taken the first.
            m_wartenStatus.last().second = text;
            m_statusMeldung->setVollText(text);
        } else {
            m_statusMeldung->setVollText(text);
        }
    });
    setProfilText(QString());

    m_zurueckButton = new QToolButton(ui->TabWid_oben);
    m_zurueckButton->setObjectName(QStringLiteral("button_zurueck"));
    m_zurueckButton->setIcon(Tz::getIcon(Tz::IconPfeilLinks));
    m_zurueckButton->setAutoRaise(true);
    m_zurueckButton->setEnabled(false);
    ui->TabWid_oben->setCornerWidget(m_zurueckButton, Qt::TopLeftCorner);
    m_webReiter = new KordoWebReiter(ui->TabWid_oben, ui->tab_firmendaten, m_zurueckButton, this);
    connect(m_webReiter, &KordoWebReiter::artikelGewaehlt, this, &PelmoraKordo::nimmArtikel);
    ui->TabWid_oben->hide();

    // Every document tab's exchanges report to the session: a connection
    // failure in returns or complaints is told as in the invoices.
    for (WidKordoReiter *reiter : { static_cast<WidKordoReiter *>(ui->Rueckgaben),
                                    static_cast<WidKordoReiter *>(ui->Pfandteile),
                                    static_cast<WidKordoReiter *>(ui->Reklamationen),
                                    static_cast<WidKordoReiter *>(ui->Wartezustand),
                                    static_cast<WidKordoReiter *>(ui->Rechnungen) })
        connectReiter(reiter);
    connect(ui->Wartezustand, &WidKordoWartezustand::wantBelegInWarenkorb, this,
            &PelmoraKordo::slotBelegInWarenkorb);
    // A scan where the keyboard stands on no field that takes text (the
    // list of pending documents after a send, a button) is looked up in the
    // basket the clerk means, as its own line.
    TzVorauseingabe::setFensterFeld(this, [this]() -> TzVorauseingabe * {
        WidKordoArtikelAnfrage *reiter = m_warenkoerbe ? getGemeinterReiter() : nullptr;
        return reiter ? reiter->getVorauseingabe() : nullptr;
    });
    connect(ui->Rechnungen, &WidKordoRechnungen::offenerBetragChanged, this,
            &PelmoraKordo::slotOffenerBetragChanged);
    connect(ui->Wartezustand, &WidKordoBelege::wantGutschrift, this, &PelmoraKordo::slotGutschrift);
    connect(ui->Rechnungen, &WidKordoBelege::wantGutschrift, this, &PelmoraKordo::slotGutschrift);
    // A credit note filed is a document of its own and changes what is open.
    for (WidKordoReiter *reiter : { static_cast<WidKordoReiter *>(ui->Rueckgaben),
                                    static_cast<WidKordoReiter *>(ui->Pfandteile) })
        connect(reiter, &WidKordoReiter::belegeChanged, this, &PelmoraKordo::slotBelegeChanged);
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
    if (vorgaben.anmeldungVerzoegerung >= 0)
        QTimer::singleShot(vorgaben.anmeldungVerzoegerung, this, &PelmoraKordo::slotAnmelden);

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
    PelmoraClientSettings::getTzSettings()->setSchreibFehlerMelder(nullptr);
    Tz::setLogFehlerMelder(nullptr);
    {
        QMutexLocker locker(&instanzMutex());
        if (instanzZeiger() == this)
            instanzZeiger() = nullptr;
    }
    delete m_pollTimer;
    m_pollTimer = nullptr;
    TzWarten::setStatusAnzeige(TzWarten::StatusAnzeige());
    // The tabs go with the window's children, after this object is gone.
    m_warenkoerbe->trenneAlle();
    m_warenkoerbe->beendeSicherung();
    // Ended without closing (an update, a new language): the size stays too.
    speichereGeometrie();
    m_sperre.unlock();
    if (TzSettings *store = PelmoraClientSettings::getTzSettings())
        store->sync();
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
    KordoTecDocArtikelInfoFetcher::starte(artikel, origin, this);
}


// Menus -----------------------------------------------------------------------

void PelmoraKordo::createMenus()
{
    const auto eintrag = [](QMenu *menu, const QString &text, int icon, const QString &name) {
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

void PelmoraKordo::connectWarenkorbReiter(WidKordoArtikelAnfrage *reiter)
{
    connectReiter(reiter);
    connect(reiter, &WidKordoArtikelAnfrage::neueAuftraegeErzeugt, this, &PelmoraKordo::slotAuftraegeErzeugt);
    connect(reiter, &WidKordoArtikelAnfrage::wantAuftragAnzeigen, this,
            [this](int auftragsId) { slotAuftraegeErzeugt({ auftragsId }); });
    reiter->setBekannteBelege([this]() { return ui->Wartezustand->getGeladeneBelege(); });
}

void PelmoraKordo::leereDokumentReiter()
{
    ui->Pfandteile->clear();
    ui->Rueckgaben->clear();
    ui->Wartezustand->clear();
    ui->Reklamationen->clear();
    ui->Rechnungen->clear();
}

void PelmoraKordo::slotNeuesBestellformular()
{
    // A basket restored from the last run may carry a higher number already.
    for (const WidKordoArtikelAnfrage *reiter : getWarenkorbReiter()) {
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

WidKordoArtikelAnfrage *PelmoraKordo::getGemeinterReiter() const
{
    WidKordoArtikelAnfrage *reiter = m_warenkoerbe->getWarenkorbReiter(ui->TabWid->currentWidget());
    if (!reiter && m_letzterWarenkorbReiter && getWarenkorbReiter().contains(m_letzterWarenkorbReiter.data()))
        reiter = m_letzterWarenkorbReiter.data();
    if (!reiter)
        reiter = getWarenkorbReiter().value(0, nullptr);
    return reiter;
}

WidKordoArtikelAnfrage *PelmoraKordo::getImportReiter()
{
    WidKordoArtikelAnfrage *reiter = getGemeinterReiter();
    if (!reiter) {
        InfoBox::showHinweis(tr("Es ist kein Warenkorb geöffnet, in den importiert werden kann. Bitte legen Sie "
                                "zuerst unter \"Warenkorb\" mit \"Neuer Warenkorb...\" einen an."));
        return nullptr;
    }
    // The import fills the basket the clerk then sees.
    ui->TabWid->setCurrentWidget(reiter);
    return reiter;
}

void PelmoraKordo::slotWarenkorbImport()
{
    if (WidKordoArtikelAnfrage *reiter = getImportReiter())
        reiter->slotStartExternerWarenkorbImport();
}

void PelmoraKordo::slotCSVImport()
{
    if (WidKordoArtikelAnfrage *reiter = getImportReiter())
        reiter->slotStartCSVImport();
}

void PelmoraKordo::slotBelegInWarenkorb(const PelmoraBelegWrapper &beleg, int warenkorbindex)
{
    if (warenkorbindex < 0 || warenkorbindex >= getWarenkorbReiter().size())
        warenkorbindex = 0;
    WidKordoArtikelAnfrage *reiter = getWarenkorbReiter().value(warenkorbindex, nullptr);
    if (!reiter)
        return;
    ui->TabWid->setCurrentWidget(reiter);
    reiter->addBelegPositionen(beleg);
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
    // Each tab at its smallest holds its table with a few rows; the pane
    // takes what eight rows more need, which on a laptop's screen leaves the
    // web pages little more than their minimum.
    int zeile = fontMetrics().height() + 8;
    const WidKordoArtikelAnfrage *reiter = getWarenkorbReiter().value(0, nullptr);
    if (const auto *tabelle = reiter ? reiter->findChild<QTableView *>(QStringLiteral("Tab_artikel")) : nullptr)
        zeile = tabelle->verticalHeader()->defaultSectionSize();
    const int unten = qMax(gesamt / 2, ui->TabWid->minimumSizeHint().height() + kMindestZeilen * zeile);
    const int oben = qMin(gesamt, qMax(ui->TabWid_oben->minimumHeight(), gesamt - unten));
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
        m_webReiter->slotCheckBackButton();
        return;
    }
    QWidget *seite = ui->TabWid->currentWidget();
    if (WidKordoArtikelAnfrage *reiter = m_warenkoerbe->getWarenkorbReiter(seite)) {
        m_letzterWarenkorbReiter = reiter;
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
    QString text = tr("Rechnungen");
    if (offen.isPositive() && WidKordoRechnungen::isBetragImTitel())
        text = tr("Rechnungen (Noch offen: %1 insgesamt)").arg(offen.toString(true, Menge::getEins(), 2));
    const int index = ui->TabWid->indexOf(ui->tab_rechnungen);
    if (index >= 0)
        ui->TabWid->setTabText(index, text);
}

void PelmoraKordo::slotGutschrift(const PelmoraPosition &position, const QDateTime &gelesenUm)
{
    setRueckgabenVisible(true);
    ui->TabWid->setCurrentWidget(ui->tab_rueckgaben);
    ui->Rueckgaben->addPosition(position, gelesenUm);
    ui->Rueckgaben->setFocus();
}

void PelmoraKordo::slotBelegeChanged()
{
    // The invoices and their open amount in the tab's title are loaded
    // again at once, not only when the tab is shown a minute later.
    if (ui->TabWid->indexOf(ui->tab_rechnungen) >= 0)
        QMetaObject::invokeMethod(ui->Rechnungen, "slotReload");
}

void PelmoraKordo::slotAuftraegeErzeugt(const QList<int> &auftragsids)
{
    if (auftragsids.isEmpty())
        return;
    // Keys the clerk typed for a basket wait to be handed on there (his next
    // number typed on as the box of the send stood, a code scanned at it):
    // they act in the basket during the read below, where he goes on (a
    // look-up of theirs may ask him there: the tiers of the code). The tab
    // of the new orders then leaves the keyboard where he types; shown after
    // the read, it took the keyboard from under his answer.
    const QList<WidKordoArtikelAnfrage *> koerbe = getWarenkorbReiter();
    const bool getippt = std::any_of(koerbe.cbegin(), koerbe.cend(), [](const WidKordoArtikelAnfrage *reiter) {
        const TzVorauseingabe *vorauseingabe = reiter->getVorauseingabe();
        return vorauseingabe && (vorauseingabe->isOffen() || vorauseingabe->hatEingabe());
    });
    // The new orders shown beside what the list holds, without reading every
    // line of the list again (a large open order took seconds).
    ui->Wartezustand->zeigeNeueAuftraege(auftragsids);
    // The load learnt today's orders anew: the lines still in the baskets
    // show what is ordered of their articles now.
    for (WidKordoArtikelAnfrage *reiter : koerbe)
        reiter->refreshBestellt();
    ui->Wartezustand->showBeleg(PelmoraBeleg::Auftrag, auftragsids.first());
    if (getippt)
        return;
    ui->TabWid->setCurrentWidget(ui->tab_wartezustand);
    // The keyboard follows: it stayed in the basket tab no longer shown.
    ui->Wartezustand->setFokusAufBeleg(PelmoraBeleg::Auftrag, auftragsids.first());
}

bool PelmoraKordo::checkKundenpasswort()
{
    for (;;) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(tr("Kundenpasswort"));
        dialog.setLabelText(tr("Bitte geben Sie das &Kundenpasswort ein:"));
        dialog.setTextEchoMode(QLineEdit::Password);
        dialog.setOkButtonText(tr("&OK"));
        dialog.setCancelButtonText(tr("&Abbrechen"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const QString eingabe = dialog.textValue();
        if (Tz::isTzOffice() || eingabe == KordoSettings::instance()->getAktuellesProfil().passwort)
            return true;
        InfoBox::showWarnung(tr("Falsche Eingabe des Kundenpassworts."));
    }
}

bool PelmoraKordo::canClose()
{
    m_ohneEinstellungenWeiter = false;
    bool speichern = false;
    QStringList erklaert;
    QList<const WidKordoArtikelAnfrage *> gefuellt;
    for (const WidKordoArtikelAnfrage *reiter : getWarenkorbReiter()) {
        if (reiter->hasPositionen())
            gefuellt.append(reiter);
    }
    if (!gefuellt.isEmpty()) {
        // Lines whose send is of unknown outcome may stand in an order
        // already: the question says so before they can be thrown away.
        const QString hinweis = KordoWarenkoerbe::getVerwerfenHinweis(gefuellt, erklaert);
        const int antwort = InfoBox::showWarnung(
            TzMeldung::Reich(
                tr("Es befinden sich noch Positionen im Warenkorb. Wie soll mit diesen Positionen verfahren werden?")
                    + (hinweis.isEmpty() ? QString() : QStringLiteral("<br><br>") + hinweis)),
            tr("&Speichern für die nächste Sitzung"), tr("Positionen &verwerfen"), tr("&Abbrechen"), 0, 2);
        // "Abbrechen" ends every question: the close or restart is off.
        if (antwort != 0 && antwort != 1)
            return false;
        speichern = antwort == 0;
    }
    // Lines only looked up in "Rückgaben" are no returns the clerk meant.
    if (ui->Rueckgaben->getAnzahlVorgemerkt() > 0) {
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
    if (speichern) {
        const KordoWarenkorbAblage::Ruecknahme gespeichert = m_warenkoerbe->speichereWarenkoerbe();
        // Not on disk, the lines would be gone with the tabs: they stay
        // unless the clerk lets them go.
        if (!pruefeEinstellungenGeschrieben(tr("Die Warenkörbe konnten nicht für die nächste Sitzung gespeichert "
                                               "werden. Ihre Positionen stehen weiter im Warenkorb."),
                                            tr("&Ohne Speichern fortfahren"))) {
            m_warenkoerbe->nimmZurueck(gespeichert);
            return false;
        }
    } else {
        m_warenkoerbe->verwirf(erklaert);
    }
    return true;
}

bool PelmoraKordo::pruefeEinstellungenGeschrieben(const QString &was, const QString &weiterText)
{
    TzSettings *settings = PelmoraClientSettings::getTzSettings();
    for (;;) {
        if (settings->sync())
            return true;
        // Asked once per close: the same failure is not asked about twice.
        if (m_ohneEinstellungenWeiter)
            return true;
        const int antwort = InfoBox::showWarnung(
            TzMeldung::Reich(was.toHtmlEscaped() + QStringLiteral("<br><br>")
                             + settings->getSchreibFehler().toHtmlEscaped().replace(QLatin1Char('\n'),
                                                                                    QStringLiteral("<br>"))),
            tr("&Erneut versuchen"), weiterText, tr("&Abbrechen"), 0, 2);
        if (antwort == 1) {
            Tz::logWarning(QStringLiteral("Ohne geschriebene Einstellungen fortgefahren"), settings->fileName());
            m_ohneEinstellungenWeiter = true;
            return true;
        }
        if (antwort != 0)
            return false;
    }
}

void PelmoraKordo::beendeSicherungGeprueft(const QString &weiterText)
{
    TzSettings *settings = PelmoraClientSettings::getTzSettings();
    while (!m_warenkoerbe->beendeSicherung()) {
        const int antwort = InfoBox::showWarnung(
            TzMeldung::Reich(
                tr("Die Sicherungskopie der offenen Warenkörbe konnte nicht aus den Einstellungen entfernt werden. Beim "
                   "nächsten Start werden ihre Positionen deshalb wie nach einem Absturz zum Laden angeboten, auch "
                   "solche, die inzwischen gespeichert, gesendet oder verworfen wurden.")
                        .toHtmlEscaped()
                    + QStringLiteral("<br><br>")
                    + settings->getSchreibFehler().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))),
            tr("&Erneut versuchen"), weiterText, QString(), 0, 1);
        if (antwort != 0) {
            Tz::logWarning(QStringLiteral("Sicherungskopie der Warenkörbe nicht entfernt"), settings->fileName(),
                           settings->getSchreibFehler());
            return;
        }
    }
}

void PelmoraKordo::speichereGeometrie()
{
    // Only a window the user saw has a geometry worth keeping.
    if (isVisible())
        Tz::saveFensterGeometrie(PelmoraClientSettings::getTzSettings(), this);
}

void PelmoraKordo::closeEvent(QCloseEvent *event)
{
    if (m_sitzung->freigabe()) {
        // What the settings hold and the file does not would end with the
        // program: the clerk decides first.
        if (!pruefeEinstellungenGeschrieben(tr("Die Einstellungen konnten nicht gespeichert werden."),
                                            tr("&Trotzdem beenden"))) {
            event->ignore();
            return;
        }
        beendeSicherungGeprueft(tr("&Trotzdem beenden"));
        speichereGeometrie();
        event->accept();
    } else {
        event->ignore();
    }
}

void PelmoraKordo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The program's window takes the keyboard as it first shows, as a window
    // manager gives it to a new window: without one (an X session of a
    // kiosk) it stayed with no window, and F12, the Alt letters and the
    // scanner's codes reached nothing until the clerk clicked into it.
    if (!event->spontaneous() && !m_tastaturVerlangt) {
        m_tastaturVerlangt = true;
        activateWindow();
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
    if (artikel.artikelId > 0 || artikel.artikelnummer.isEmpty()) {
        reiter->anfrageArtikelId(artikel.artikelId, artikel.menge, 1, artikel.lieferantId);
        return;
    }
    // A hand-over without a data supplier carries "0": that is no maker,
    // and the line and the manual entry must not show it as one.
    bool zahl = false;
    const int einspeiser = artikel.einspeiser.trimmed().toInt(&zahl);
    reiter->anfrageArtikel(artikel.artikelnummer, 1, zahl && einspeiser < 1 ? QString() : artikel.einspeiser,
                           artikel.menge);
}

bool PelmoraKordo::kannArtikelNehmen() const
{
    // The poll runs inside every wait, dialog and message box loop: a
    // look-up started from there would step into a send or an import under
    // way, or raise the window over the dialog the user works in. The
    // articles wait in the segment until nothing runs any more.
    if (!m_sitzung->kannNeustarten())
        return false;
    for (const WidKordoArtikelAnfrage *reiter : getWarenkorbReiter()) {
        if (reiter->isBeschaeftigt())
            return false;
    }
    return true;
}

void PelmoraKordo::slotCheckSharedMemory()
{
    if (!kannArtikelNehmen()) {
        m_pollTimer->start();
        return;
    }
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
    m_sitzung->anmelden();
}

void PelmoraKordo::startSitzung(bool wiederholung, bool profilDialog, bool versionsPruefung)
{
    m_sitzung->starte(wiederholung, profilDialog, versionsPruefung);
}

void PelmoraKordo::beendeSitzung()
{
    m_pollTimer->stop();
    ui->TabWid->setEnabled(false);
    ui->TabWid_oben->hide();
    // The catalogue window sells into a basket tab that is about to go and
    // holds the old session's customer: the next one is built anew.
    getTecDocKatalog(this, 2);
    // The tabs' lines were stored or thrown away as the user said; the copy
    // follows the emptied tabs at once.
    m_warenkoerbe->clearEigene();
    m_warenkoerbe->resetWarenkorbReiter(1, false);
    m_warenkoerbe->beginneNeu();
    setProfilText(QString());
    m_webReiter->entferneWebTabs();
}

void PelmoraKordo::zeigeAnmeldungUnterbrochen(int ergebnis)
{
    if (ergebnis == KordoSitzung::ServerMeldung)
        ui->FirmenDaten->hide();
    if (m_splash)
        m_splash->finish(nullptr);
}

void PelmoraKordo::baueSitzung()
{
    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    const PelmoraConfigKordo &kordo = config.getKordo();

    setProfilText(settings->getAktuellesProfilName());
    m_warenkoerbe->setBesitzer(settings->getAktuellerBesitzer());
    // An installation may send the usage ping to a server of its own.
    const QString pingServer =
        PelmoraClientSettings::getTzSettings()->getString(QStringLiteral("Nutzungsmeldung/Server"));
    if (!pingServer.isEmpty())
        PelmoraClientConnector::setNutzungsmeldungServer(QUrl(pingServer));
    PelmoraClientConnector::sendNutzungsmeldung(ClientKordo, this);
    paintFirmendatenHintergrund();
    m_warenkoerbe->resetWarenkorbReiter(1, false);
    ui->Wartezustand->updateConfig();
    for (WidKordoArtikelAnfrage *reiter : getWarenkorbReiter())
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
    if (WidKordoArtikelAnfrage *erster = getWarenkorbReiter().value(0, nullptr))
        erster->setFocus();

    {
        const QSignalBlocker sperre(ui->TabWid_oben);
        ui->FirmenDaten->setConfig(kordo);
        ui->TabWid_oben->addTab(ui->tab_firmendaten, Tz::getIcon(Tz::IconPelmora), tr("Händler"));
        int gespeicherterIndex = settings->getWerbeTabIndex();

        if (m_webReiter->baueWebTabs(kordo))
            gespeicherterIndex = -1;
        if (!kordo.showKontakt() || (ui->FirmenDaten->isLeer() && ui->TabWid_oben->count() > 1))
            ui->TabWid_oben->removeTab(ui->TabWid_oben->indexOf(ui->tab_firmendaten));
        if (gespeicherterIndex >= 0 && gespeicherterIndex < ui->TabWid_oben->count())
            ui->TabWid_oben->setCurrentIndex(gespeicherterIndex);
        m_webReiter->slotCheckBackButton();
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

    // The wholesaler's own announcement, which he may set in bold or break
    // into lines as Qt's rich text; a picture or background in it loads
    // nothing (TzMeldung::fuehreAus).
    const QString motd = kordo.getMotd();
    if (Qt::mightBeRichText(motd))
        InfoBox::showInformation(TzMeldung::Reich(motd));
    else if (!motd.isEmpty())
        InfoBox::showInformation(motd);

    // What the customer ordered today shows beside the basket lines from the
    // start, the restored ones among them, and not only once the tab of the
    // pending documents was opened: that tab keeps the register of it, and
    // another customer's figures must not stay.
    KordoTagesBestellmengen::clear();
    if (kordo.isBestellungEnabled())
        QMetaObject::invokeMethod(ui->Wartezustand, "slotReload");

    // The stored baskets replace every basket tab, so they come before any
    // article from outside: an article looked up first would be thrown away
    // with its tab, and one handed over while the question is open too.
    m_warenkoerbe->bieteGespeicherteWarenkoerbeAn();
    // An order that a send of unknown outcome made is shown among the
    // pending documents while its account stands; the keys then come back to
    // the basket the log-in put them in.
    if (WidKordoArtikelAnfrage *erster = getWarenkorbReiter().value(0, nullptr))
        erster->holeTastaturZurueck();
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
    m_sitzung->slotStateChanged(state, meldung);
}

void PelmoraKordo::slotEinstellungen()
{
    m_sitzung->bearbeiteVerbindungen();
}

void PelmoraKordo::slotVerhalten()
{
    if (!checkKundenpasswort())
        return;
    DlgKordoVerhalten dialog(this);
    // A new session (or a new process for a new language) empties the
    // basket and returns tabs: the user decides what becomes of their
    // contents before anything is stored.
    dialog.setFreigabe([this]() { return m_sitzung->freigabe(); });
    dialog.setNeustartVorbereitung([this]() {
        // The baskets are stored or thrown away as the user said; the new
        // process must not take the crash copy for one, and it is to become
        // the receiver of articles from outside.
        beendeSicherungGeprueft(tr("&Trotzdem neu starten"));
        m_sperre.unlock();
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Once the restart was asked for, this process ends (or, where a test
    // stands in for it, runs on as the user left it).
    if (dialog.isNeustartGewuenscht())
        return;
    m_sitzung->neustartNachEinstellungen(QStringLiteral("Verhalten geändert"), false, true);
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
    // The server is asked first, in the wait window that the user may leave;
    // the question comes only once an update is offered.
    KordoConnector::startManuellesUpdate();
}

QString PelmoraKordo::getStatusMeldung() const
{
    return m_statusMeldung->getVollText();
}
