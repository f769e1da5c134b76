#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "widgets/tzcompleter.h"

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QTabWidget>

namespace {

const char *const HistorieKey = "ArtikelnummerHistorie";

// One completer of article numbers for every basket tab of the program, so
// that a number typed in one tab is offered in all of them.
TzCompleter *getArtikelnummerCompleter()
{
    static QMutex sperre;
    static TzCompleter *completer = nullptr;
    QMutexLocker locker(&sperre);
    if (!completer) {
        completer = new TzCompleter();
        completer->addEintraege(PelmoraClientSettings::getTzSettings()->getStringList(QLatin1String(HistorieKey)));
    }
    return completer;
}

struct SpaltenVorgabe
{
    int typ;
    const char *name;
    Qt::Alignment ausrichtung;
};

} // namespace

WidKordoArtikelAnfrage::WidKordoArtikelAnfrage(const QString &name, QTabWidget *parent)
    : WidKordoReiter(parent), ui(new Ui::WidKordoArtikelAnfrage), warenkorbName(name)
{
    ui->setupUi(this);

    ui->But_suche->setIcon(Tz::getIcon(Tz::IconSuchen));
    ui->But_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    ui->But_warenkorb->setIcon(Tz::getIcon(Tz::IconWarenkorbImportieren));
    ui->But_senden->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_tecdoc->setIcon(Tz::getIcon(Tz::IconTecdoc));
    ui->But_multiplexer_lieferantvorgabe->setIcon(Tz::getIcon(Tz::IconLieferant));

    ui->But_senden->setText(ui->But_senden->text() + QStringLiteral(" (F12)"));
    ui->But_senden->setShortcut(QKeySequence(Qt::Key_F12));
    ui->But_loeschen->setShortcut(QKeySequence(Qt::Key_Delete));

    ui->Wid_multiplexer_lieferantenvorgabe->hide();
    ui->But_tecdoc->hide();
    setFocusPolicy(Qt::StrongFocus);

    static const SpaltenVorgabe spalten[SpaltenAnzahl] = {
        {TzItem::TypInteger, "EinspeiserID", Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Artikelnummer"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypInteger, QT_TR_NOOP("Artikel-ID"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Kurznummer"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Herstellernummer"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Hersteller"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Beschreibung"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypMenge, QT_TR_NOOP("Menge"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypMenge, QT_TR_NOOP("Bestellt"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Extern-Bestand"), Qt::AlignCenter},
        {TzItem::TypMenge, QT_TR_NOOP("Bestand"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypMenge, QT_TR_NOOP("Filialen-Bestand"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Lieferzeit"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypMenge, QT_TR_NOOP("Ersatzbestand"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Ersatzartikel"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Listenpreis"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypProzent, QT_TR_NOOP("Rabatt"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("Lieferant"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Einzelpreis"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Pfand"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Umweltbeitrag"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Beschaffungskosten"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Gesamt-Netto"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Gesamt-Brutto"), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypProzent, QT_TR_NOOP("MwSt."), Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypPreis, "-", Qt::AlignRight | Qt::AlignVCenter},
        {TzItem::TypString, QT_TR_NOOP("EAN-Code"), Qt::AlignLeft | Qt::AlignVCenter},
        {TzItem::TypPreis, QT_TR_NOOP("Altteilsteuer"), Qt::AlignRight | Qt::AlignVCenter},
    };
    KordoTable *tab = ui->Tab_artikel;
    tab->setColumnCount(SpaltenAnzahl);
    for (int spalte = 0; spalte < SpaltenAnzahl; ++spalte) {
        tab->setColumnType(spalte, spalten[spalte].typ);
        // The data-supplier and currency columns keep their technical captions.
        const bool uebersetzt = spalte != SpalteEinspeiserId && spalte != SpalteZusatzWaehrung;
        tab->setColumnName(spalte, uebersetzt ? tr(spalten[spalte].name) : QString::fromLatin1(spalten[spalte].name));
        tab->setColumnAlignment(spalte, spalten[spalte].ausrichtung);
    }
    for (int spalte : {SpalteEinspeiserId, SpalteLieferant, SpaltePfand, SpalteUmweltbeitrag, SpalteBeschaffungskosten,
                       SpalteZusatzWaehrung, SpalteAltteilsteuer, SpalteLieferzeit, SpalteListenpreis, SpalteRabatt,
                       SpalteErsatzartikel})
        tab->setColumnVisible(spalte, false);
    tab->adjustAllColumns();
    tab->verticalHeader()->hide();
    tab->setColumnsMovable(true);
    tab->setStretchSpalte(SpalteBeschreibung);

    ui->Lineed_artikelnummer->setCompleter(getArtikelnummerCompleter());
    ui->Check_exakt->setChecked(KordoSettings::instance()->getArtikelSuchTyp() == 1);

    auto *sendenMenu = new QMenu(ui->But_senden);
    QAction *markierte =
        sendenMenu->addAction(Tz::getIcon(Tz::IconPlay), Tz::appendEllipsis(tr("Nur markierte Positionen")));
    markierte->setShortcut(QKeySequence(Qt::SHIFT + Qt::Key_F12));
    ui->But_senden->setMenu(sendenMenu);
    // The shortcut must work while the menu is closed.
    addAction(markierte);
    connect(markierte, &QAction::triggered, this, &WidKordoArtikelAnfrage::slotMarkiertePositionenSenden);

    refreshSummen();

    connect(ui->Lineed_artikelnummer, &QLineEdit::returnPressed, this, &WidKordoArtikelAnfrage::slotArtikelSuche);
    connect(ui->But_suche, &QPushButton::clicked, this, &WidKordoArtikelAnfrage::slotArtikelSuche);
    connect(ui->But_loeschen, &QPushButton::clicked, this, &WidKordoArtikelAnfrage::slotArtikelLoeschen);
    connect(tab, &TzTable::contentChanged, this, &WidKordoArtikelAnfrage::slotValueChanged);
    connect(tab, &TzTable::returnPressed, this, &WidKordoArtikelAnfrage::slotReturnPressed);
    connect(ui->But_senden, &QToolButton::clicked, this, &WidKordoArtikelAnfrage::slotSenden);
    connect(tab, &TzTable::contextMenuRequested, this, &WidKordoArtikelAnfrage::slotContextMenu);
    connect(ui->But_schliessen, &QPushButton::clicked, this, &WidKordoArtikelAnfrage::slotSchliessen);
    connect(tab->verticalHeader(), &QHeaderView::sectionClicked, this,
            &WidKordoArtikelAnfrage::slotVerticalHeaderClicked);
    connect(tab, &TzTable::buttonClicked, this, &WidKordoArtikelAnfrage::slotTableButtonClicked);
    connect(ui->But_multiplexer_lieferantvorgabe, &QPushButton::clicked, this,
            &WidKordoArtikelAnfrage::slotMultiplexerLieferantenVorgabe);
    connect(ui->But_tecdoc, &QPushButton::clicked, this, &WidKordoArtikelAnfrage::slotTecDocKatalog);
}

WidKordoArtikelAnfrage::~WidKordoArtikelAnfrage() = default;

void WidKordoArtikelAnfrage::loadWarenkorb(const QString &) {}
void WidKordoArtikelAnfrage::saveWarenkorb() {}
void WidKordoArtikelAnfrage::clearWarenkorb() {}
bool WidKordoArtikelAnfrage::hasPositionen() const { return !warenkorb.isEmpty(); }
void WidKordoArtikelAnfrage::setSchliessenHidden(bool hidden) { ui->Wid_schliessen->setHidden(hidden); }
void WidKordoArtikelAnfrage::updateConfig() {}
void WidKordoArtikelAnfrage::refreshPositionen() {}
void WidKordoArtikelAnfrage::refreshPosition(int, bool) {}
void WidKordoArtikelAnfrage::refreshZeilenTitel() {}
void WidKordoArtikelAnfrage::refreshSummen() {}
void WidKordoArtikelAnfrage::refreshSpalten() {}
void WidKordoArtikelAnfrage::refreshLieferantenVorgabe() {}
void WidKordoArtikelAnfrage::focusMengeNachEingabe(int) {}
void WidKordoArtikelAnfrage::focusInEvent(QFocusEvent *event) { WidKordoReiter::focusInEvent(event); }
void WidKordoArtikelAnfrage::slotArtikelSuche() {}
void WidKordoArtikelAnfrage::slotArtikelLoeschen() {}
void WidKordoArtikelAnfrage::slotValueChanged(int, int, QVariant) {}
void WidKordoArtikelAnfrage::slotReturnPressed() {}
void WidKordoArtikelAnfrage::slotContextMenu(int, int) {}
void WidKordoArtikelAnfrage::slotVerticalHeaderClicked(int) {}
void WidKordoArtikelAnfrage::slotTableButtonClicked(int, int) {}
void WidKordoArtikelAnfrage::slotMultiplexerLieferantenVorgabe() {}
void WidKordoArtikelAnfrage::slotArtikelVerkaufen(TecDocArtikelWrapper, TecDocFahrzeug, int) {}
void WidKordoArtikelAnfrage::showTecDocInfo(const KordoVerkaufsPositionsWrapper &) {}
void WidKordoArtikelAnfrage::showStaffelInfo(const KordoVerkaufsPositionsWrapper &, int) {}
int WidKordoArtikelAnfrage::getTextZeilenHoehe(int) const { return 0; }
void WidKordoArtikelAnfrage::anfrageArtikel(const QString &, int, const QString &, const Menge &) {}
void WidKordoArtikelAnfrage::anfrageArtikelId(int, const Menge &, int, int) {}
void WidKordoArtikelAnfrage::addBelegPositionen(const PelmoraBelegWrapper &) {}
bool WidKordoArtikelAnfrage::addAnfrageErgebnis(const PelmoraArtikelAnfrage &, const PelmoraArtikelListe &, int, bool, int) { return false; }
int WidKordoArtikelAnfrage::addUnbekannterArtikel(const QString &, const QString &, const QString &, const QString &) { return -1; }
int WidKordoArtikelAnfrage::getVorgabeLieferant(const KordoVerkaufsPositionsWrapper &) const { return 0; }
int WidKordoArtikelAnfrage::getPreisArt(const PelmoraArtikelWrapper &) const { return 0; }
void WidKordoArtikelAnfrage::showLagerInfo(const KordoVerkaufsPositionsWrapper &, int, bool) {}
QList<KordoVerkaufsPositionsWrapper> WidKordoArtikelAnfrage::getZusatzartikel(const KordoVerkaufsPositionsWrapper &) { return {}; }
void WidKordoArtikelAnfrage::updateArtikelDaten(const QList<KordoVerkaufsPositionsWrapper> &, bool) {}
void WidKordoArtikelAnfrage::updateArtikelDaten(const KordoVerkaufsPositionsWrapper &, bool) {}
QList<KordoVerkaufsPositionsWrapper> WidKordoArtikelAnfrage::getErsatzartikel(const KordoVerkaufsPositionsWrapper &, bool) { return {}; }
void WidKordoArtikelAnfrage::addErsatzartikel(const KordoVerkaufsPositionsWrapper &, bool) {}
void WidKordoArtikelAnfrage::setPositionZeile(const KordoVerkaufsPositionsWrapper &, int) {}
void WidKordoArtikelAnfrage::setBestandsZellen(int) {}
