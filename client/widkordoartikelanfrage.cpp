#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "client/basket/dlgkordostaffelinfo.h"
#include "client/kordomengenzelle.h"
#include "client/kordotecdocartikelsuche.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "protocol/model/lagerinfo.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "utils/tzclock.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "utils/tzwidgetutils.h"
#include "widgets/dlgbilderansicht.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzcompleter.h"
#include "widgets/tzvorauseingabe.h"
#include "widgets/views/tztableitemdelegate.h"
#include "widgets/views/tzvalidator.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QJsonObject>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QVector>

#include <utility>

namespace {

const char *const HistorieKey = "ArtikelnummerHistorie";

// The rows a refresh that shows its progress fills between two looks at the
// event loop: a few dozen milliseconds of work on a quiet machine.
constexpr int ZeilenJeSchritt = 1000;
// How often at most the progress of a restore is shown.
constexpr qint64 FortschrittAbstandMs = 200;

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
    Tz::setFunktionstaste(ui->But_senden, QKeySequence(Qt::Key_F12));
    Tz::setFunktionstaste(ui->But_loeschen, QKeySequence(Qt::Key_Delete));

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
    // Where a caption of one word breaks when the table needs the room.
    const QList<QPair<int, const char *>> umbrueche{
        {SpalteArtikelnummer, QT_TR_NOOP("Artikel-\nnummer")},
        {SpalteKurznummer, QT_TR_NOOP("Kurz-\nnummer")},
        {SpalteHerstellernummer, QT_TR_NOOP("Hersteller-\nnummer")},
        {SpalteLieferzeit, QT_TR_NOOP("Liefer-\nzeit")},
        {SpalteErsatzbestand, QT_TR_NOOP("Ersatz-\nbestand")},
        {SpalteErsatzartikel, QT_TR_NOOP("Ersatz-\nartikel")},
        {SpalteListenpreis, QT_TR_NOOP("Listen-\npreis")},
        {SpalteEinzelpreis, QT_TR_NOOP("Einzel-\npreis")},
        {SpalteUmweltbeitrag, QT_TR_NOOP("Umwelt-\nbeitrag")},
        {SpalteBeschaffungskosten, QT_TR_NOOP("Beschaffungs-\nkosten")},
        {SpalteAltteilsteuer, QT_TR_NOOP("Altteil-\nsteuer")},
    };
    for (const auto &umbruch : umbrueche)
        tab->setKopfUmbruch(umbruch.first, tr(umbruch.second));
    // What a clerk does not check a line by gives way, in this order, when a
    // laptop's screen is too narrow for every column (the supplier, deposit
    // and substitutes columns of a multiplexer basket, a large desktop font):
    // the line's price and amounts and its supplier stay whole in the view,
    // what gave way is whole in its tooltip. First what still says enough
    // when shortened (the substitutes button its count, the maker its logo),
    // then the stock figures, then the delivery time the clerk promises the
    // customer, last the discount and list price.
    tab->setNebenSpalten({SpalteErsatzartikel, SpalteHersteller, SpalteFilialBestand, SpalteExternBestand,
                          SpalteErsatzbestand, SpalteBestellt, SpalteLieferzeit, SpalteRabatt, SpalteListenpreis});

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
    m_vorauseingabe = new TzVorauseingabe(ui->Lineed_artikelnummer, this, this);
    connect(m_vorauseingabe, &TzVorauseingabe::suche, this, &WidKordoArtikelAnfrage::slotArtikelSuche);
    connect(m_vorauseingabe, &TzVorauseingabe::eingabeZurueck, this, [this]() {
        // The quantity cell of the line before waits no longer: what is
        // typed goes to the number field.
        mengeEingabeOffen = false;
        ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
    });
    m_mengenZelle = new KordoMengenZelle(ui->Tab_artikel, SpalteMenge, m_vorauseingabe,
                                         [this]() { return mengeEingabeOffen; }, this);
    m_vorauseingabe->setVorausNehmer(
        [this](const QString &text, bool mitEnter) { return nimmVorausgetippt(text, mitEnter); });
    connect(m_mengenZelle, &KordoMengenZelle::nummerBegonnen, this, [this](const QString &text) {
        // The key goes to the number field as the first of the next number;
        // the keys after it follow the keyboard there.
        mengeEingabeOffen = false;
        ui->Lineed_artikelnummer->clear();
        ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
        ui->Lineed_artikelnummer->insert(text);
    });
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

    // What the table shows changed. (The crash copy follows the lines and
    // the basket themselves, KordoWarenkorbAenderung: a row drawn anew over
    // its cells tells the model nothing.)
    QAbstractItemModel *modell = tab->model();
    const auto geaendert = [this]() { emit warenkorbChanged(); };
    connect(modell, &QAbstractItemModel::dataChanged, this, geaendert);
    connect(modell, &QAbstractItemModel::rowsInserted, this, geaendert);
    connect(modell, &QAbstractItemModel::rowsRemoved, this, geaendert);
    connect(modell, &QAbstractItemModel::modelReset, this, geaendert);
    tab->setRowHeaderQuelle([this](int row) { return zeilenTitel(row); });
}

WidKordoArtikelAnfrage::~WidKordoArtikelAnfrage()
{
    // The table and its model go with the children, after this object.
    disconnect(ui->Tab_artikel->model(), nullptr, this, nullptr);
    ui->Tab_artikel->setRowHeaderQuelle(nullptr);
}

QString WidKordoArtikelAnfrage::zeilenTitel(int row) const
{
    // "12. Artikel", "13. Text": asked for by the header for the rows it
    // draws, so that a row's number is never written down to go stale.
    const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
    const bool text = !position.isNull() && position->isText();
    return QString::number(row + 1) + QStringLiteral(". ") + (text ? tr("Text") : tr("Artikel"));
}

// ---------------------------------------------------------------- basket state

void WidKordoArtikelAnfrage::loadWarenkorb(const QString &name, const Ladefolge &folge)
{
    Tz::setBusyStatus(true, Tz::appendEllipsis(tr("Gespeicherter Warenkorb wird geladen")));
    warenkorbName = name;
    m_versandVermerke = KordoSettings::instance()->getWarenkorbVersand(name);
    // A basket of many lines takes seconds, more on a busy machine: the
    // popup says how far it is, basket by basket, and each step lets the
    // window draw itself. The user's input still waits, and so does a
    // restart of the session, which would take this tab away: it runs only
    // once no modal window is open and no log-in runs (KordoSitzung).
    // Each step shown lets the window draw itself, which costs: a few times
    // a second is enough to see it move, and the start and end of each part
    // always show.
    const QString titel = folge.titel.isEmpty() ? name : folge.titel;
    qint64 gezeigt = -1;
    const auto zeige = [&titel, &folge, &gezeigt](const QString &schritt, int anzahl, int gesamt) {
        const qint64 jetzt = TzClock::getMonotonMillisekunden();
        if (anzahl > 0 && anzahl < gesamt && gezeigt >= 0 && jetzt - gezeigt < FortschrittAbstandMs)
            return;
        gezeigt = jetzt;
        const QString wie = schritt.arg(Tz::insertTausenderTrenner(anzahl, Tz::getTausenderTrenner()),
                                        Tz::insertTausenderTrenner(gesamt, Tz::getTausenderTrenner()));
        Tz::setBusyText(folge.anzahl > 1 ? tr("Gespeicherter Warenkorb wird geladen: \"%1\" (%2 von %3), %4")
                                               .arg(titel)
                                               .arg(folge.nummer)
                                               .arg(folge.anzahl)
                                               .arg(wie)
                                         : tr("Gespeicherter Warenkorb wird geladen: \"%1\", %2").arg(titel, wie));
    };
    warenkorb.load(name, this, [&zeige](int gelesen, int gesamt) {
        zeige(tr("%1 von %2 Positionen gelesen"), gelesen, gesamt);
    });
    // Fits every column over all rows; measuring them once more here cost
    // as much again as the fitting itself in a basket of many lines.
    const int gesamt = warenkorb.getAnzahl();
    refreshPositionen([&zeige, gesamt](int gefuellt) {
        zeige(tr("%1 von %2 Positionen angezeigt"), gefuellt, gesamt);
    });
    Tz::setBusyStatus(false);
    // Reading a basket of many lines takes the settings' text, the server's
    // answers and its articles twice over; the pages they held go back once
    // the basket stands in the tab, or a client that restored 25,000 lines
    // keeps their peak.
    Tz::gibSpeicherZurueckSpaeter();
}

void WidKordoArtikelAnfrage::saveWarenkorb()
{
    warenkorb.save(warenkorbName);
}

void WidKordoArtikelAnfrage::clearWarenkorb()
{
    // The basket was stored with its send records, or thrown away with them.
    m_versandVermerke.clear();
    m_eingaben.clear();
    warenkorb.clear();
    refreshPositionen();
    versteckeLeereTabelle();
}

void WidKordoArtikelAnfrage::versteckeLeereTabelle()
{
    if (ui->Tab_artikel->rowCount() > 0)
        return;
    ui->Tab_artikel->verticalHeader()->hide();
    ui->Tab_artikel->setColumnVisible(SpalteFilialBestand, false);
}

bool WidKordoArtikelAnfrage::hasPositionen() const
{
    return !warenkorb.isEmpty();
}

void WidKordoArtikelAnfrage::setSchliessenHidden(bool hidden)
{
    ui->Wid_schliessen->setHidden(hidden);
}

WidKordoArtikelAnfrage::Sammellauf::Sammellauf(WidKordoArtikelAnfrage *tab) : m_tab(tab)
{
    if (m_tab->sammelEbenen++ == 0)
        m_tab->zeichneTabelle(false);
}

WidKordoArtikelAnfrage::Sammellauf::~Sammellauf()
{
    if (--m_tab->sammelEbenen > 0)
        return;
    m_tab->zeichneTabelle(true);
    if (m_tab->sammelTitel)
        m_tab->refreshZeilenTitel();
    if (m_tab->sammelSpalten)
        m_tab->refreshSpalten();
    else if (m_tab->sammelBreiten)
        m_tab->passeSpaltenAn();
    if (m_tab->sammelSummen)
        m_tab->refreshSummen();
    m_tab->sammelSpalten = m_tab->sammelBreiten = m_tab->sammelSummen = m_tab->sammelTitel = false;
    const int row = m_tab->sammelFokus;
    m_tab->sammelFokus = -1;
    m_tab->focusMengeNachEingabe(row);
}

void WidKordoArtikelAnfrage::zeichneTabelle(bool an)
{
    ui->Tab_artikel->setUpdatesEnabled(an);
}

void WidKordoArtikelAnfrage::zeigeSuchEnde(SuchEnde ende, int row)
{
    QLineEdit *feld = ui->Lineed_artikelnummer;
    switch (ende) {
    case SuchEnde::NeueZeile:
    case SuchEnde::MengeErhoeht:
        if (row < 0)
            return;
        ++m_suchEnden;
        m_letztesSuchEnde = ende;
        m_vorausMengenZeile = row;
        if (sammelEbenen > 0) {
            sammelFokus = row;
            return;
        }
        feld->clear();
        // The next number was typed already: the number field keeps the cursor.
        if (m_vorauseingabe->hatEingabe()) {
            mengeEingabeOffen = false;
            feld->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The quantity the clerk types next is that of the line that came
        // or grew, wherever it stands in the basket.
        mengeEingabeOffen = true;
        m_mengenZelle->beginne(row, SpalteMenge);
        ui->Tab_artikel->setCurrentCell(row, SpalteMenge);
        ui->Tab_artikel->setFocus(Qt::OtherFocusReason);
        return;
    case SuchEnde::Verlassen:
    case SuchEnde::Abgelehnt:
        ++m_suchEnden;
        m_letztesSuchEnde = ende;
        m_vorausMengenZeile = -1;
        if (m_importLaeuft || sammelEbenen > 0)
            return;
        // No quantity cell awaits any longer. The code stays in the field,
        // marked, to be looked up again with Enter, and goes at the next key
        // (typed or handed over by the keeper), never glued to it.
        mengeEingabeOffen = false;
        feld->setFocus(Qt::OtherFocusReason);
        feld->selectAll();
        return;
    }
}

bool WidKordoArtikelAnfrage::nimmVorausgetippt(const QString &text, bool mitEnter)
{
    const std::optional<int> zeile = std::exchange(m_vorausMengenZeile, std::nullopt);
    if (!zeile)
        return false;
    const KordoVerkaufsPositionsWrapper position =
        *zeile >= 0 ? warenkorb.getPosition(*zeile) : KordoVerkaufsPositionsWrapper();
    const bool artikel = !position.isNull() && position->isArtikel();
    if (KordoMengenZelle::isArtikelnummer(text, artikel ? position->getMenge().getEinheit() : Menge::Stueck))
        return false;
    if (!artikel)
        return true;
    // Typed into the line's quantity cell as he typed it: the cell takes or
    // refuses it as it does any quantity, and his Enter leaves it.
    KordoTable *tab = ui->Tab_artikel;
    mengeEingabeOffen = true;
    m_mengenZelle->beginne(*zeile, SpalteMenge);
    tab->setCurrentCell(*zeile, SpalteMenge);
    tab->setFocus(Qt::OtherFocusReason);
    QString tasten = text;
    if (mitEnter)
        tasten += QLatin1Char('\r');
    for (const QChar zeichen : qAsConst(tasten)) {
        const int key = zeichen == QLatin1Char('\r') ? int(Qt::Key_Return) : int(zeichen.toUpper().unicode());
        for (const QEvent::Type typ : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWidget *ziel = tab->window()->focusWidget();
            QKeyEvent taste(typ, key, Qt::NoModifier, QString(zeichen));
            QApplication::sendEvent(ziel ? ziel : tab, &taste);
        }
    }
    return true;
}

void WidKordoArtikelAnfrage::holeTastaturZurueck()
{
    if (isVisible())
        return;
    emit wantFocus(this);
    zeigeSuchEnde(SuchEnde::Verlassen);
}

WidKordoArtikelAnfrage::SuchAbschluss::~SuchAbschluss()
{
    if (m_tab->m_suchEnden == m_vorher)
        m_tab->zeigeSuchEnde(SuchEnde::Verlassen);
}

void WidKordoArtikelAnfrage::focusInEvent(QFocusEvent *event)
{
    WidKordoReiter::focusInEvent(event);
    // Shift+Tab out of the number field reaches the tab itself first: it
    // passes on to what lies before it instead of handing the field back.
    if (event->reason() == Qt::BacktabFocusReason) {
        focusPreviousChild();
        return;
    }
    ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
    ui->Lineed_artikelnummer->selectAll();
}

// ---------------------------------------------------------------- refresh

void WidKordoArtikelAnfrage::refreshPositionen(const std::function<void(int gefuellt)> &zwischendurch)
{
    KordoTable *tab = ui->Tab_artikel;
    const int anzahl = warenkorb.getAnzahl();
    tab->setRowCount(anzahl);
    zeilenBuch.setAnzahl(anzahl);
    summenBuch.verwerfe();
    // Each refresh shows the settings as they are now.
    m_bestandsAnzeige.augenblick = 0;
    // The clock stands still over the rows of one step only: what runs
    // between two steps reads the time as it is.
    const int stapel = zwischendurch ? ZeilenJeSchritt : qMax(1, anzahl);
    for (int ab = 0; ab < anzahl; ab += stapel) {
        if (ab > 0)
            zwischendurch(ab);
        const TzClock::Augenblick augenblick;
        for (int row = ab; row < anzahl && row < ab + stapel; ++row)
            setPositionZeile(warenkorb.getPosition(row), row);
    }
    // The columns are fitted and the totals summed with all rows there.
    if (zwischendurch && anzahl > 0)
        zwischendurch(anzahl);
    breitenOffen.clear();
    breitenAlle = true;
    refreshZeilenTitel();
    refreshSummen();
    refreshSpalten();
}

void WidKordoArtikelAnfrage::refreshNachEntfernen(const QList<KordoVerkaufsPositionsWrapper> &vorher)
{
    // Which of the rows before hold lines that are gone; the rest must be
    // the basket's lines in their order, row by row as the table has them.
    const QList<KordoVerkaufsPositionsWrapper> &jetzt = warenkorb.getPositionen();
    QList<int> weg;
    int bleibt = 0;
    for (int row = 0; row < vorher.size(); ++row) {
        if (bleibt < jetzt.size() && jetzt.at(bleibt).data() == vorher.at(row).data())
            ++bleibt;
        else
            weg << row;
    }
    KordoTable *tab = ui->Tab_artikel;
    if (bleibt != jetzt.size() || tab->rowCount() != vorher.size() || zeilenBuch.getAnzahl() != vorher.size()) {
        refreshPositionen();
        return;
    }
    // Every other row shows its own line alone: taking rows out leaves them
    // as a new drawing of all would.
    // No text grew: the columns keep their widths, and rows still to be
    // fitted keep their place among the rows that stay.
    tab->entferneZeilen(weg);
    zeilenBuch.entferneZeilen(weg);
    summenBuch.entferneZeilen(weg);
    QList<int> offen;
    for (const int row : qAsConst(breitenOffen)) {
        const int davor = int(std::lower_bound(weg.cbegin(), weg.cend(), row) - weg.cbegin());
        if (davor == weg.size() || weg.at(davor) != row)
            offen << row - davor;
    }
    breitenOffen = offen;
    refreshZeilenTitel();
    refreshSummen();
    refreshSpalten();
}

void WidKordoArtikelAnfrage::refreshPosition(int row, bool mitSummen)
{
    KordoTable *tab = ui->Tab_artikel;
    if (row < 0)
        return;
    if (tab->rowCount() <= row) {
        tab->setRowCount(row + 1);
        zeilenBuch.setAnzahl(row + 1);
    }
    setPositionZeile(warenkorb.getPosition(row), row);
    if (mitSummen) {
        refreshZeilenTitel();
        refreshSummen();
        refreshSpalten();
    }
}

void WidKordoArtikelAnfrage::refreshZeilenTitel()
{
    if (sammelEbenen > 0) {
        sammelTitel = true;
        return;
    }
    KordoTable *tab = ui->Tab_artikel;
    // Rows in front of the first changed one keep their caption. Those from
    // it on take theirs from their place as the header draws them
    // (zeilenTitel): a line deleted near the top of a long basket has the
    // captions in sight drawn anew, not every row behind it numbered.
    tab->setRowHeaderQuelleAb(zeilenBuch.getTitelGueltig());
    zeilenBuch.setTitelGueltig(tab->rowCount());
    tab->verticalHeader()->show();
}

void WidKordoArtikelAnfrage::refreshSummen()
{
    if (sammelEbenen > 0) {
        sammelSummen = true;
        return;
    }
    zeigeSummen();
}

void WidKordoArtikelAnfrage::zeigeSummen()
{
    // The VAT rate of each position counted depends on today's date.
    const TzClock::Augenblick augenblick;
    const SteuerSummen &summen = summenBuch.getSummen(warenkorb);
    ui->Summe->setSummeNetto(summen.getSumme(), warenkorb.getRabatt());
    ui->Summe->setSummeBrutto(summen.getSummeBrutto(), warenkorb.getRabatt());
    ui->Summe->setListenpreisNetto(summen.getListenpreis());
    ui->Summe->setListenpreisBrutto(summen.getListenpreisBrutto());
    ui->Summe->setGewicht(summenBuch.getGewicht());
    ui->Summe->updateFarben();
}

void WidKordoArtikelAnfrage::refreshSpalten()
{
    if (sammelEbenen > 0) {
        sammelSpalten = true;
        return;
    }
    KordoTable *tab = ui->Tab_artikel;
    KordoSettings *settings = KordoSettings::instance();
    QVector<bool> versteckt(SpaltenAnzahl);
    for (int column = 0; column < SpaltenAnzahl; ++column)
        versteckt[column] = tab->isColumnHidden(column);
    tab->setColumnVisible(SpalteLieferant, zeilenBuch.hat(KordoZeilenBuch::Lieferant));
    tab->setColumnVisible(SpaltePfand, zeilenBuch.hat(KordoZeilenBuch::Pfand));
    tab->setColumnVisible(SpalteUmweltbeitrag, zeilenBuch.hat(KordoZeilenBuch::Umweltbeitrag));
    tab->setColumnVisible(SpalteBeschaffungskosten, zeilenBuch.hat(KordoZeilenBuch::Beschaffungskosten));
    tab->setColumnVisible(SpalteAltteilsteuer, zeilenBuch.hat(KordoZeilenBuch::Altteilsteuer));
    tab->setColumnVisible(SpalteRabatt, zeilenBuch.hat(KordoZeilenBuch::Listenpreis) && settings->isRabatteAnzeigen());
    tab->setColumnVisible(SpalteLieferzeit, zeilenBuch.hat(KordoZeilenBuch::Lieferzeit));
    tab->setColumnVisible(SpalteErsatzartikel,
                          zeilenBuch.hat(KordoZeilenBuch::ErsatzOhneBestand)
                              || (zeilenBuch.hat(KordoZeilenBuch::Ersatzartikel) && settings->isErsatzartikelAnzeigen()));
    // A column that comes into view is measured over all rows once.
    for (int column = 0; column < SpaltenAnzahl; ++column) {
        if (!versteckt.at(column) || tab->isColumnHidden(column))
            continue;
        tab->adjustColumn(column, 0);
    }
    passeSpaltenAn();
}

void WidKordoArtikelAnfrage::passeSpaltenAn()
{
    if (sammelEbenen > 0) {
        sammelBreiten = true;
        return;
    }
    KordoTable *tab = ui->Tab_artikel;
    if (breitenAlle)
        tab->adjustAllColumns();
    else
        tab->adjustColumnsToRows(breitenOffen);
    breitenOffen.clear();
    breitenAlle = false;
}

void WidKordoArtikelAnfrage::refreshLieferantenVorgabe()
{
    const QList<MultiplexerLieferant> lieferanten = KordoSettings::instance()->getKonfigMultiplexerLieferanten();
    QString text;
    if (!lieferanten.isEmpty()) {
        switch (lieferantenVorgabe.modus) {
        case KordoLieferantenVorgabe::Interaktiv:
            text = tr("Interaktiv");
            break;
        case KordoLieferantenVorgabe::Guenstigster:
            text = tr("Günstigster mit Bestand");
            break;
        case KordoLieferantenVorgabe::FesterLieferant:
            text = tr("Unbekannt");
            for (const MultiplexerLieferant &lieferant : lieferanten) {
                if (lieferant.id == lieferantenVorgabe.lieferantId) {
                    text = lieferant.name.left(23);
                    break;
                }
            }
            break;
        default:
            break;
        }
    }
    ui->But_multiplexer_lieferantvorgabe->setText(text);
}

// ---------------------------------------------------------------- configuration

void WidKordoArtikelAnfrage::updateConfig()
{
    KordoTable *tab = ui->Tab_artikel;
    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();

    QSet<int> optional{SpalteArtikelId, SpalteKurznummer, SpalteHerstellernummer, SpalteHersteller,
                       SpalteBeschreibung, SpalteBestellt, SpalteListenpreis, SpalteMwSt, SpalteEanCode};
    QSet<int> standard{SpalteArtikelnummer, SpalteHersteller, SpalteBeschreibung, SpalteMenge,
                       SpalteBestellt, SpalteBestand, SpalteErsatzbestand, SpalteListenpreis};
    const QSet<int> pflicht{SpalteArtikelnummer, SpalteHersteller, SpalteMenge};
    const auto anbieten = [&](int spalte) {
        tab->setColumnVisible(spalte, true);
        optional.insert(spalte);
        standard.insert(spalte);
    };

    tab->setColumnColor(SpalteGesamtNetto, Tz::getFarbe(Tz::FarbeNettoPreis));
    tab->setColumnColor(SpalteGesamtBrutto, Tz::getFarbe(Tz::FarbeBruttoPreis));

    if (settings->isVerkaufspreiseAnzeigen()) {
        for (int spalte : {SpalteEinzelpreis, SpalteGesamtNetto, SpalteGesamtBrutto})
            anbieten(spalte);
        if (settings->isRabatteAnzeigen())
            anbieten(SpalteRabatt);
        ui->Summe->setEinkaufspreisSichtbar(true);
        if (settings->isZusatzWaehrungAnzeigen()) {
            anbieten(SpalteZusatzWaehrung);
            tab->setColumnName(SpalteZusatzWaehrung, settings->getZusatzWaehrung());
            tab->adjustAllColumns();
        } else {
            tab->setColumnVisible(SpalteZusatzWaehrung, false);
        }
    } else {
        for (int spalte : {SpalteEinzelpreis, SpalteRabatt, SpalteGesamtNetto, SpalteMwSt, SpalteGesamtBrutto,
                           SpalteZusatzWaehrung})
            tab->setColumnVisible(spalte, false);
        ui->Summe->setEinkaufspreisSichtbar(false);
    }

    if (config.getVerhalten().getBestandAnzeige() != 0 && settings->isBestaendeAnzeigen()) {
        anbieten(SpalteBestand);
        anbieten(SpalteErsatzbestand);
    } else {
        for (int spalte : {SpalteBestand, SpalteFilialBestand, SpalteErsatzbestand})
            tab->setColumnVisible(spalte, false);
    }

    refreshSummen();
    tab->initColumnSettings(QStringLiteral("KordoArtikelAnfrage"), optional, standard, pflicht);

    auto *menu = new QMenu(ui->But_warenkorb);
    const auto eintrag = [menu](int icon, const QString &text, int daten) {
        QAction *action = menu->addAction(Tz::getIcon(icon), Tz::appendEllipsis(text));
        action->setData(daten);
        return action;
    };
    eintrag(Tz::IconWarenkorbImportieren, tr("Warenkorb-I&mport"), 0)->setShortcut(QKeySequence(Qt::Key_F11));
    eintrag(Tz::IconImport, tr("&CSV-Import"), 1);
    menu->addSeparator();
    eintrag(Tz::IconExport, tr("C&SV-Export"), 3);
    eintrag(Tz::IconExport, tr("TecDoc-E&xport"), 2);
    connect(menu, &QMenu::triggered, this, &WidKordoArtikelAnfrage::slotWarenkorb);
    ui->But_warenkorb->setMenu(menu);

    ui->But_tecdoc->setVisible(config.getKordo().showTecDocKatalog());
    ui->Wid_multiplexer_lieferantenvorgabe->setVisible(!settings->getKonfigMultiplexerLieferanten().isEmpty());
    refreshLieferantenVorgabe();
}

// ---------------------------------------------------------------- user actions

void WidKordoArtikelAnfrage::slotArtikelSuche()
{
    const QString suchmuster = ui->Lineed_artikelnummer->text().simplified().toUpper();
    if (suchmuster.isEmpty()) {
        InfoBox::showWarnung(tr("Es wurde kein Suchmuster für eine Artikelnummer angegeben."), QString(), QString(),
                             QString(), 0, -1);
        zeigeSuchEnde(SuchEnde::Abgelehnt);
        return;
    }
    const int suchTyp = ui->Check_exakt->isChecked() ? 1 : 0;
    TzCompleter *completer = getArtikelnummerCompleter();
    completer->addEintrag(suchmuster);
    // Stored once the line is drawn: a change of the settings sets off a
    // write of the whole file, which holds the settings while it runs.
    m_vorauseingabe->beginneSuche();
    anfrageArtikel(suchmuster, suchTyp, QString(), Menge::getEins(Menge::Stueck));
    KordoSettings::instance()->setArtikelSuchTyp(suchTyp);
    PelmoraClientSettings::getTzSettings()->setStringList(QLatin1String(HistorieKey), completer->getEintraege());
    m_vorauseingabe->beendeSuche();
}

void WidKordoArtikelAnfrage::slotArtikelLoeschen()
{
    KordoTable *tab = ui->Tab_artikel;
    const int row = tab->currentRow();
    if (row < 0 || row >= warenkorb.getAnzahl()) {
        InfoBox::showInformation(tr("Es ist keine Zeile zum Löschen markiert."));
    } else {
        const QList<KordoVerkaufsPositionsWrapper> vorher = warenkorb.getPositionen();
        warenkorb.removePosition(row);
        // Rows, captions, totals and columns, each once.
        refreshNachEntfernen(vorher);
        tab->setFocus(Qt::OtherFocusReason);
    }
    ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
    ui->Lineed_artikelnummer->selectAll();
}

void WidKordoArtikelAnfrage::slotReturnPressed()
{
    if (!mengeEingabeOffen)
        return;
    mengeEingabeOffen = false;
    zurueckZurNummer(ui->Tab_artikel->currentRow(), ui->Tab_artikel->currentColumn());
}

void WidKordoArtikelAnfrage::sucheNummerAusMengenZelle(const QString &nummer)
{
    mengeEingabeOffen = false;
    ui->Lineed_artikelnummer->setText(nummer);
    ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
    // The look-up runs once the cell's editor has closed; what is typed
    // meanwhile is the next number, typed ahead.
    m_vorauseingabe->beginneSuche();
    QMetaObject::invokeMethod(
        this,
        [this]() {
            slotArtikelSuche();
            m_vorauseingabe->beendeSuche();
        },
        Qt::QueuedConnection);
}

void WidKordoArtikelAnfrage::zurueckZurNummer(int row, int column)
{
    ui->Lineed_artikelnummer->selectAll();
    ui->Tab_artikel->setTargetCell(row, column, true);
    ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
    // A quantity editor that is closing hands the focus back to the table
    // afterwards; the number field takes it once that is over. Unless the
    // clerk went on meanwhile (keys typed ahead or a click opened a cell
    // again, or took the keyboard elsewhere in the window): taking the
    // focus from an open editor would close it, dropping a text its check
    // has yet to see, and commit what it holds from inside the focus change.
    QTimer::singleShot(0, ui->Lineed_artikelnummer, [tabelle = ui->Tab_artikel, feld = ui->Lineed_artikelnummer]() {
        const QWidget *fokus = QApplication::focusWidget();
        const bool weiter = fokus && fokus->window() == feld->window() && fokus != feld && fokus != tabelle;
        const auto *delegate = qobject_cast<const TzTableItemDelegate *>(tabelle->itemDelegate());
        if ((delegate && delegate->getOpenEditor()) || weiter)
            return;
        feld->setFocus(Qt::OtherFocusReason);
        feld->selectAll();
    });
}

void WidKordoArtikelAnfrage::setTextZelle(int row, const QString &text)
{
    KordoTable *tab = ui->Tab_artikel;
    tab->setString(row, SpalteArtikelnummer, text);
    tab->setDisplayText(row, SpalteArtikelnummer, QString(text).replace(QLatin1Char('\n'), QChar(0x2028)));
    tab->setRowHeight(row, getTextZeilenHoehe(text.count(QLatin1Char('\n'))));
}

int WidKordoArtikelAnfrage::getTextZeilenHoehe(int zeilenumbrueche) const
{
    const QHeaderView *header = ui->Tab_artikel->verticalHeader();
    if (zeilenumbrueche < 1)
        return header->defaultSectionSize();
    return (zeilenumbrueche + 1) * (QFontMetrics(header->font()).height() + 2);
}

void WidKordoArtikelAnfrage::slotValueChanged(int row, int column, QVariant value)
{
    bool eingabeOffen = mengeEingabeOffen;
    KordoTable *tab = ui->Tab_artikel;
    // A quantity left with Enter is done with: the clerk's next keys are
    // the next code, for the number field, not that cell's quantity again.
    const auto *delegate = qobject_cast<const TzTableItemDelegate *>(tab->itemDelegate());
    bool zurNummer = eingabeOffen || (column == SpalteMenge && delegate && delegate->isEnterCommit());
    const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
    if (position.isNull())
        return;

    if (column == SpalteArtikelnummer) {
        if (!position->isText())
            return;
        const QString text = value.toString();
        KordoSettings::instance()->addTextbaustein(text);
        position->setText(text, position->getTyp());
        setTextZelle(row, text);
        return;
    }

    // A code scanned into the quantity cell is the next number. A quantity
    // the clerk typed there before it is the line's, taken as his Enter
    // would have taken it, before the code is looked up.
    const Tz::MengenRegel regel = Tz::MengenRegel::fuer(position->getMenge(), true);
    QVariant wert = value;
    QString nummer;
    if (column == SpalteMenge && position->isArtikel()) {
        nummer = m_mengenZelle->getNummer(eingabeOffen, position->getMenge().getEinheit());
        if (!nummer.isEmpty()) {
            tab->restoreEditValue();
            const QString vorher = m_mengenZelle->getMengeVorScan().trimmed();
            const bool unveraendert = Tz::pruefeMengenFeld(vorher, regel).isEmpty()
                && Menge(vorher, position->getMenge().getEinheit()) == position->getMenge();
            if (vorher.isEmpty() || unveraendert) {
                sucheNummerAusMengenZelle(nummer);
                return;
            }
            wert = vorher;
            // What is typed while the quantity is taken (a message that
            // refuses it) follows the code.
            m_vorauseingabe->beginneSuche();
        }
    }

    if (column == SpalteMenge && position->isArtikel()) {
        const Menge menge(wert.toString(), position->getMenge().getEinheit());
        // A typed text that is no quantity ("2,5,") is refused before it is
        // read, as the reader would make 25 of it.
        QString meldung = wert.userType() == QMetaType::QString
            ? Tz::pruefeMengenFeld(wert.toString(), regel)
            : QString();
        if (meldung.isEmpty() && warenkorb.checkMenge(*position, menge, &meldung)) {
            position->setMenge(menge);
            const LagerInfoWrapper lager = position->getArtikel()->getLagerInfo();
            const bool mitLieferanten = !lager.isNull() && !lager->getMultiplexerLieferantIds(0, {}).isEmpty();
            // The branch's own stock, as the line shows it under "Bestand".
            const Menge verfuegbar = lager.isNull() ? Menge(Menge::Stueck)
                                                    : lager->getBestand(lager->getStandardFiliale());
            if (menge > verfuegbar || mitLieferanten)
                updateArtikelDaten(position, false);
            // Drawing the row again counts its line anew in the totals.
            setPositionZeile(position, row);
            tab->refreshRow(row);
            showLagerInfo(position, 1, false);
        } else {
            // The message waits for the clerk: a code scanned before he has
            // read it is looked up afterwards.
            const TzVorauseingabe::Frage frage(m_vorauseingabe);
            TzMengenFeld::weiseAb(tab, row, column, meldung);
            eingabeOffen = false;
            zurNummer = false;
        }
    }

    setBestandsZellen(row);
    refreshSummen();
    passeSpaltenAn();
    if (eingabeOffen)
        mengeEingabeOffen = false;
    if (!nummer.isEmpty()) {
        sucheNummerAusMengenZelle(nummer);
        m_vorauseingabe->beendeSuche();
        return;
    }
    if (zurNummer) {
        zurueckZurNummer(row, column);
    } else {
        tab->setFocus(Qt::OtherFocusReason);
    }
}

void WidKordoArtikelAnfrage::slotContextMenu(int row, int)
{
    KordoTable *tab = ui->Tab_artikel;
    const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
    if (row < 0 || row >= tab->rowCount() || position.isNull())
        return;
    KordoSettings *settings = KordoSettings::instance();
    const bool verkaufspreisShow = settings->getConfig().getKordo().showVerkaufspreis();

    QMenu menu(this);
    const auto eintrag = [&menu](int icon, const QString &text, int daten) {
        QAction *action = menu.addAction(Tz::getIcon(icon), text);
        action->setData(daten);
        return action;
    };
    if (tab->getInteger(row, SpalteArtikelId) > 0) {
        eintrag(Tz::IconErsatzartikel, Tz::appendEllipsis(tr("Ersatzartikel")), MenuErsatzartikel);
        const PelmoraArtikelWrapper artikel = position->getArtikel();
        if (verkaufspreisShow && !artikel.isNull()) {
            const bool staffeln = artikel->getStaffelMengen(getPreisArt(artikel)).size() > 1;
            eintrag(staffeln ? Tz::IconStaffel : Tz::IconStaffelLeer, Tz::appendEllipsis(tr("Staffelinformation")),
                    MenuStaffel)
                ->setEnabled(settings->getVerkaufspreiseFlag());
        }
        eintrag(Tz::IconInformationBlau, Tz::appendEllipsis(tr("Lagerinformation und Hinweise")), MenuLager);
    }
    eintrag(Tz::IconTextBearbeiten, tr("Textzeile einfügen"), MenuTextzeile);
    eintrag(Tz::IconLoeschen186, tr("Zeile entfernen"), MenuEntfernen);
    const QStringList bausteine = settings->getTextbausteine();
    if (position->getTyp() == KordoVerkaufsPosition::Text && !bausteine.isEmpty()) {
        menu.addSeparator();
        for (int i = 0; i < bausteine.size(); ++i) {
            QAction *action = menu.addAction(QString(bausteine.at(i)).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            action->setData(MenuTextbaustein + i);
        }
    }

    const QAction *gewaehlt = menu.exec(tab->getContextMenuPosition());
    if (!gewaehlt)
        return;
    const int daten = gewaehlt->data().toInt();
    switch (daten) {
    case MenuErsatzartikel:
        addErsatzartikel(position, true);
        break;
    case MenuTextzeile:
        slotVerticalHeaderClicked(row);
        break;
    case MenuEntfernen:
        slotArtikelLoeschen();
        break;
    case MenuStaffel:
        if (settings->isVerkaufspreiseAnzeigen())
            showStaffelInfo(position, row);
        break;
    case MenuLager:
        showLagerInfo(position, 0, true);
        break;
    default:
        if (daten >= MenuTextbaustein && daten - MenuTextbaustein < bausteine.size()) {
            position->setText(bausteine.at(daten - MenuTextbaustein), KordoVerkaufsPosition::Text);
            refreshPosition(row, false);
        }
        break;
    }
}

void WidKordoArtikelAnfrage::showStaffelInfo(const KordoVerkaufsPositionsWrapper &position, int row)
{
    DlgKordoStaffelInfo dialog(position->getArtikel(), position, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The article's maximum holds for the whole basket, as for a quantity
    // typed into the cell.
    QString meldung;
    if (!warenkorb.checkMenge(*position, dialog.getMenge(), &meldung)) {
        InfoBox::showWarnung(meldung);
        return;
    }
    position->setMenge(dialog.getMenge());
    summenBuch.verwerfe();
    setPositionZeile(position, row);
    // The totals below the table count the new quantity.
    refreshSummen();
}

void WidKordoArtikelAnfrage::slotVerticalHeaderClicked(int row_index)
{
    if (row_index < 0 || row_index >= warenkorb.getAnzahl())
        return;
    const int neu = warenkorb.insertTextZeile(row_index);
    refreshPositionen();
    ui->Tab_artikel->setCurrentCell(neu, SpalteArtikelnummer);
    ui->Tab_artikel->refreshHeaders();
}

void WidKordoArtikelAnfrage::slotTableButtonClicked(int row, int col)
{
    const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
    if (position.isNull())
        return;
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    KordoTable *tab = ui->Tab_artikel;
    switch (col) {
    case SpalteArtikelnummer:
        if (!artikel.isNull() && artikel->hasBilder()) {
            QStringList adressen;
            for (const QUrl &url : artikel->getBildUrls())
                adressen.append(url.toString());
            DlgBilderAnsicht dialog(adressen, 0, this);
            dialog.exec();
        }
        break;
    case SpalteHersteller:
        showTecDocInfo(position);
        break;
    case SpalteMenge:
        if (KordoSettings::instance()->getConfig().getKordo().showVerkaufspreis())
            showStaffelInfo(position, row);
        break;
    case SpalteExternBestand:
        updateArtikelDaten(position, true);
        if (!position->getArtikel().isNull() && !position->getArtikel()->getLagerInfo().isNull()
            && position->getArtikel()->getLagerInfo()->getExternAnzahl() > 0) {
            setBestandsZellen(row);
        } else {
            tab->setDisplayText(row, SpalteExternBestand, tr("unbekannt"));
            tab->removeButton(row, SpalteExternBestand, true);
            tab->refreshAllCells();
        }
        passeSpaltenAn();
        break;
    case SpalteErsatzartikel:
        addErsatzartikel(position, true);
        break;
    case SpalteLieferant:
        showLagerInfo(position, 0, true);
        break;
    default:
        break;
    }
}

void WidKordoArtikelAnfrage::slotMultiplexerLieferantenVorgabe()
{
    DlgKordoMultiplexerLieferantenVorgabe dialog(lieferantenVorgabe, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    lieferantenVorgabe = dialog.getVorgabe();
    refreshLieferantenVorgabe();
}

void WidKordoArtikelAnfrage::slotArtikelVerkaufen(TecDocArtikelWrapper artikel, TecDocFahrzeug, int)
{
    if (artikel.isNull())
        return;
    // A sale without a quantity of its own takes one piece.
    Menge menge = artikel->getWarenkorbMenge();
    if (!menge.isPositive())
        menge = Menge::getEins();
    // A message names the article should the server not deliver it.
    const QString nummer = artikel->getArtikelNummer().simplified();
    const QString hersteller = artikel->getHerstellerName().simplified();
    const QString bezeichnung = hersteller.isEmpty() ? nummer : tr("%1 von %2").arg(nummer, hersteller);
    const int endenVorher = m_suchEnden;
    // The sale is a look-up of this basket: a code scanned into a window it
    // opens waits for the number field until the sale has ended.
    m_vorauseingabe->beginneSuche();
    const AnfrageAusgang ausgang =
        artikel->hasArtikelInfo(false)
            ? anfrageArtikelId(artikel->getArtikelInfo()->getPelmoraArtikelId(), menge, 1, 0, bezeichnung)
            : anfrageKatalogArtikel(artikel, menge, bezeichnung);
    m_vorauseingabe->beendeSuche();
    // In the basket only where a line came or grew: the clerk may have left
    // a window of the sale (the choice of substitutes, with Escape) or the
    // server refused the article, and the answer added nothing.
    const bool genommen = m_suchEnden != endenVorher
        && (m_letztesSuchEnde == SuchEnde::NeueZeile || m_letztesSuchEnde == SuchEnde::MengeErhoeht);
    if (ausgang == AnfrageAusgang::Beantwortet && genommen)
        return;
    // Not in the basket: the catalogue keeps the article and stays open, so
    // that it can be put into the basket again. A server out of reach is
    // told by the session; a wait the user left is told here, never nothing.
    artikel->setVerkaufAbgelehnt(true);
    if (ausgang == AnfrageAusgang::Verlassen) {
        InfoBox::showInformation(
            tr("Der Artikel %1 wurde nicht in den Warenkorb gelegt: %2")
                .arg(bezeichnung,
                     TzWarten::getErgebnisText(TzWarten::Ergebnis::Verlassen,
                                               PelmoraClientConnector::getGegenstelle(
                                                   KordoSettings::instance()->getAktuellesProfil()),
                                               0))
            + QStringLiteral("\n\n") + tr("Legen Sie ihn erneut in den Warenkorb, sobald der Server wieder antwortet."));
    }
}

void WidKordoArtikelAnfrage::showTecDocInfo(const KordoVerkaufsPositionsWrapper &position)
{
    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    if (artikel.isNull() || artikel->getEinspeiserId() < 1 || !config.getKordo().showTecDocKatalog())
        return;
    // The dealer's data, OE numbers and vehicles are the business of the
    // window the tab lives in; sales come back into this tab.
    const auto fenster = [this]() -> QObject * { return window() != this ? window() : nullptr; };
    KordoTecDocArtikelSuche::zeigeArtikelInfo(this, fenster, artikel->getId(),
                                              artikel->getHerstellernummer(false), artikel->getEinspeiserId(),
                                              position->getMenge(), this);
}
