/*
 * Builds a table with one row per sales position and hands back the positions of the rows the user
 * selects. The constructor does the work in a fixed order: set up the columns, fill the rows, hide
 * columns, sort, select a start row, size the columns, then connect the signals and restore the
 * window. While filling, the rows raise flags in a shared Inhalt record, from which the
 * constructor decides which optional columns to hide. A row is tied to its position by the article
 * id in a hidden column, which is also the key of m_positionen, so the tie holds however the table
 * is sorted.
 */
#include "client/basket/dlgkordoartikelauswahl.h"
#include "ui_dlgkordoartikelauswahl.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/lagerinfo.h"
#include "utils/tzenums.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QHeaderView>
#include <QSet>

#include <algorithm>

namespace {

// Long hints would push the prices out of view.
constexpr int MaxHinweisBreite = 300;

// The library's colours for partly and fully available.
void setStatusFarbe(TzTable *tab, int row, int column, int status)
{
    // Any other status, LagerInfo::Nein among them, leaves the cell's colours as they are.
    if (status == LagerInfo::Teilweise)
        tab->setBackgroundColors(row, column, Tz::getFarbeGelb());
    else if (status == LagerInfo::Ja)
        tab->setBackgroundColors(row, column, Tz::getFarbeGruen());
}

} // namespace

DlgKordoArtikelAuswahl::DlgKordoArtikelAuswahl(const QList<KordoVerkaufsPositionsWrapper> &positionen,
                                               const QString &suchText, int modus, QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoArtikelAuswahl)
{
    ui->setupUi(this);
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    setupTabelle();

    TzTable *tab = ui->Tab;
    // One row per list entry, including entries that fillZeile leaves empty, so that the row
    // equals the list index until the table is sorted.
    tab->setRowCount(positionen.size());

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    // Level 0 switches stock off: the outside stock goes here, the two other stock columns near
    // the end. The calls in between only ever hide columns, so none of them brings one back.
    const int bestandsAnzeige = config.getVerhalten().getBestandAnzeige();
    if (bestandsAnzeige == 0 || !settings->isBestaendeAnzeigen())
        tab->setColumnVisible(SpalteExtern, false);

    // The flags start as false and fillZeile only ever raises them, so a single row with content
    // keeps its column for the whole table.
    Inhalt inhalt;
    for (int row = 0; row < positionen.size(); ++row)
        fillZeile(row, positionen.at(row), bestandsAnzeige, inhalt);

    // A price alone is no reason to show the column: only calculated prices
    // and supplier prices mean something to the customer here.
    if (!inhalt.preis) {
        tab->setColumnVisible(SpaltePreis, false);
        tab->setColumnVisible(SpalteErsatzbestand, false);
    }
    if (!inhalt.hinweis)
        tab->setColumnVisible(SpalteHinweis, false);
    if (!inhalt.extern_)
        tab->setColumnVisible(SpalteExtern, false);
    if (!inhalt.verkaufstext)
        tab->setColumnVisible(SpalteVerkaufstext, false);
    if (!inhalt.kurznummer)
        tab->setColumnVisible(SpalteKurznummer, false);

    // The table keeps earlier sort columns as further keys: stock descending,
    // equal stock by article number.
    tab->slotSort(SpalteArtikelnummer, Qt::AscendingOrder);
    // The later call gives the main key, so these two must keep their order: with stocks A 5, B 5
    // and C 9 the list reads C, A, B.
    tab->slotSort(SpalteBestand, Qt::DescendingOrder);

    // Has to follow the sorting: without a match it takes row 0, which should be the top of the
    // list as the user sees it.
    selectStartZeile(suchText);

    // The cap below reads the width set here, so it must come second: a hint column of 450 pixels
    // is cut to 300, one of 200 stays as it is.
    tab->adjustAllColumns(0, -1);
    if (tab->columnWidth(SpalteHinweis) > MaxHinweisBreite)
        tab->setColumnWidth(SpalteHinweis, MaxHinweisBreite);

    // Each mode presets the check box, which slotMehrfachAuswahl then turns into a selection mode.
    // An unknown mode keeps the texts and the check box as the form has them.
    switch (modus) {
    case ModusArtikelnummer:
        ui->Lblv_info->setText(tr("Es wurden mehrere Artikelnummern gefunden, die mit \"%1\" beginnen.").arg(suchText));
        ui->Check_mehrfachauswahl->setChecked(false);
        break;
    case ModusErsatzartikel:
        ui->Lblv_info->setText(tr("Es wurden Ersatzartikel zu \"%1\" gefunden:").arg(suchText));
        setWindowTitle(tr("Ersatzartikelauswahl"));
        tab->setColumnVisible(SpalteErsatzbestand, false);
        ui->Check_mehrfachauswahl->setChecked(false);
        break;
    case ModusZusatzartikel:
        ui->Lblv_info->setText(tr("Es wurden Zusatzartikel für \"%1\" gefunden:").arg(suchText));
        setWindowTitle(tr("Zusatzartikelauswahl"));
        ui->Check_mehrfachauswahl->setChecked(true);
        break;
    default:
        break;
    }
    // Called by hand because setChecked does not emit clicked, the signal connected below. It also
    // needs the start row chosen before it, as it selects the current row again in single mode.
    slotMehrfachAuswahl();

    if (bestandsAnzeige == 0) {
        tab->setColumnVisible(SpalteBestand, false);
        tab->setColumnVisible(SpalteErsatzbestand, false);
    }
    // The user's choice counts as well as the server's permission: a screen
    // that faces a customer at the counter shows no price.
    if (!settings->isVerkaufspreiseAnzeigen())
        tab->setColumnVisible(SpaltePreis, false);

    connect(ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(tab, &TzTable::returnPressed, this, &QDialog::accept);
    connect(ui->Check_mehrfachauswahl, &QCheckBox::clicked, this, &DlgKordoArtikelAuswahl::slotMehrfachAuswahl);
    connect(tab, &TzTable::doubleClickedCell, this, &QDialog::accept);

    const bool gespeichert = Tz::restoreWindowGeometry(KordoSettings::getTzSettings(), this);
    // Every column readable and a good screenful of rows, as far as the
    // screen allows, also where a smaller window of an earlier, narrower
    // list was stored.
    tab->fitWindowToColumns(12);
    // A stored place stays on the screen at the new size. Without one the
    // dialog comes up over its window like any other: a place set here
    // would be the screen's corner, away from where the user typed.
    if (gespeichert) {
        // pos() and move() count the window frame, so the size to compare with is that of the
        // frame too. Only the corrected place is applied; the size stays as fitted above.
        QPoint ort = pos();
        QSize rahmen = frameGeometry().size();
        Tz::clampToScreen(ort, rahmen);
        move(ort);
    }
}

DlgKordoArtikelAuswahl::~DlgKordoArtikelAuswahl()
{
    // Runs however the dialog was closed, so a cancelled one keeps its place and size as well. The
    // destructor stands here because the header only declares the Ui class, which unique_ptr must
    // know in full to delete it.
    Tz::saveWindowGeometry(KordoSettings::getTzSettings(), this);
}

void DlgKordoArtikelAuswahl::setupTabelle()
{
    TzTable *tab = ui->Tab;
    tab->verticalHeader()->hide();
    tab->setListStyle(0);
    tab->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab->setSelectionMode(QAbstractItemView::SingleSelection);
    tab->setSortingEnabled(true);

    tab->setColumnCount(SpaltenAnzahl);
    // Each entry names its own column, so the order here is free, but a new value in Spalte needs
    // an entry here and a higher SpaltenAnzahl.
    const struct {
        int spalte;
        int typ;
        QString name;
    } spalten[] = {
        {SpalteArtikelId, TzItem::TypInteger, QStringLiteral("ArtikelID")},
        {SpalteArtikelnummer, TzItem::TypString, tr("Artikelnummer")},
        {SpalteKurznummer, TzItem::TypString, tr("Kurznummer")},
        {SpalteBeschreibung, TzItem::TypString, tr("Beschreibung")},
        {SpalteHersteller, TzItem::TypString, tr("Hersteller")},
        {SpalteExtern, TzItem::TypString, tr("Extern")},
        {SpalteBestand, TzItem::TypMenge, tr("Bestand")},
        {SpalteErsatzbestand, TzItem::TypMenge, tr("Ersatzbestand")},
        {SpaltePreis, TzItem::TypPreis, tr("Preis")},
        {SpalteHinweis, TzItem::TypString, tr("Hinweis")},
        {SpalteVerkaufstext, TzItem::TypString, tr("Zusätzliche Beschreibung")},
    };
    for (const auto &s : spalten) {
        tab->setColumnType(s.spalte, s.typ);
        tab->setColumnName(s.spalte, s.name);
    }
    tab->setColumnAlignment(SpalteExtern, Qt::AlignCenter);
    tab->setColumnVisible(SpalteArtikelId, false);
    // Stock and price right after the maker: the secondary columns (outside
    // stock, replacement stock, hints) follow, so that a window narrower
    // than its list cuts them rather than the price.
    QHeaderView *kopf = tab->horizontalHeader();
    // Only the visual order changes; the Spalte values still address the same columns. From extern
    // 5, stock 6, replacement 7, price 8, this move gives price 5, extern 6, stock 7, replacement
    // 8, and the next one stock 5, price 6, extern 7, replacement 8.
    kopf->moveSection(kopf->visualIndex(SpaltePreis), kopf->visualIndex(SpalteExtern));
    kopf->moveSection(kopf->visualIndex(SpalteBestand), kopf->visualIndex(SpaltePreis));
}

// Asks the settings once per id and answers from m_zielBoni afterwards. The test is for the key,
// not the content, so an empty map is remembered too.
QMap<int, Prozent> DlgKordoArtikelAuswahl::getZielBoni(int einspeiserId)
{
    auto it = m_zielBoni.constFind(einspeiserId);
    if (it == m_zielBoni.constEnd())
        it = m_zielBoni.insert(einspeiserId, KordoSettings::instance()->getZielBoniByEinspeiser(einspeiserId));
    return it.value();
}

void DlgKordoArtikelAuswahl::fillZeile(int row, const KordoVerkaufsPositionsWrapper &position, int bestandsAnzeige,
                                       Inhalt &inhalt)
{
    // A missing position or article is logged by the handles; its row stays
    // empty and yields no position.
    const KordoVerkaufsPosition *pos = position.data();
    if (!pos)
        return;
    const PelmoraArtikelWrapper artikelHandle = pos->getArtikel();
    const PelmoraArtikel *artikel = artikelHandle.data();
    if (!artikel)
        return;
    // The last of three checks, all made before the first cell is written: a row is either filled
    // or left entirely empty, and an empty one has no entry in m_positionen.
    const LagerInfoWrapper lagerHandle = artikel->getLagerInfo();
    const LagerInfo *lager = lagerHandle.data();
    if (!lager)
        return;

    TzTable *tab = ui->Tab;
    tab->setInteger(row, SpalteArtikelId, artikel->getId());
    // Keyed by article id because row numbers change with sorting. The hash holds one value per
    // id, so for two positions of the same article both rows yield the later one.
    m_positionen.insert(artikel->getId(), position);

    tab->setString(row, SpalteArtikelnummer, artikel->getArtikelnummer());
    tab->setString(row, SpalteKurznummer, artikel->getKurznummer());
    tab->setString(row, SpalteBeschreibung, artikel->getBeschreibung());
    tab->setString(row, SpalteHersteller, artikel->getHersteller());
    inhalt.kurznummer = inhalt.kurznummer || !artikel->getKurznummer().isEmpty();

    const int filiale = lager->getStandardFiliale();
    const bool kurzfristig = artikel->isKurzfristigBeschaffbar();

    // Also goes into both stock texts below, so it is needed even when the outside stock column is
    // hidden.
    const QString externMeldungen = lager->getExternMeldungen(kurzfristig).join(LagerInfo::getMeldungTrenner());
    tab->setString(row, SpalteExtern, externMeldungen);
    setStatusFarbe(tab, row, SpalteExtern, lager->getExternStatus(kurzfristig));
    inhalt.extern_ = inhalt.extern_ || !lager->getExternMeldung(kurzfristig).isEmpty();

    const QString verkaufstext = artikel->getVerkaufstext();
    tab->setString(row, SpalteVerkaufstext, verkaufstext);
    inhalt.verkaufstext = inhalt.verkaufstext || !verkaufstext.isEmpty();

    // The stock the branch entry names is what the customer gets at once; the
    // entry's further quantity can be had as replacement stock.
    Menge bestand = lager->getBestand(filiale);
    const Menge gesamt = lager->getErsatzbestand(filiale, false);

    QString hinweis = artikel->getHinweis(true);
    const QString lagermeldung = artikel->getLagermeldung();
    if (!bestand.isPositive() && !lagermeldung.isEmpty())
        hinweis = lagermeldung + QStringLiteral("; ") + hinweis;
    // Line breaks and runs of spaces become single spaces, and a hint of nothing but blanks
    // becomes empty and so does not keep the column visible.
    hinweis = hinweis.simplified();
    tab->setString(row, SpalteHinweis, hinweis);
    inhalt.hinweis = inhalt.hinweis || !hinweis.isEmpty();

    // Splits the total so that neither part is below zero. Stock 3 of total 10 leaves 7 as
    // replacement; stock -2 of total 10 shows 0 and 10; stock 5 of total 4 would leave -1 and
    // shows 0. The unit is kept each time.
    Menge ersatzbestand;
    if (!bestand.isNegative()) {
        ersatzbestand = gesamt - bestand;
    } else {
        bestand = Menge(0.0, bestand.getEinheit());
        ersatzbestand = gesamt;
    }
    if (ersatzbestand.isNegative())
        ersatzbestand = Menge(0.0, ersatzbestand.getEinheit());

    const Menge benoetigt = artikel->getVerkaufseinheit();
    tab->setMenge(row, SpalteBestand, bestand);
    tab->setDisplayText(row, SpalteBestand,
                        Tz::getVerfuegbarkeitsText(benoetigt, bestand, false, externMeldungen, bestandsAnzeige));
    tab->setMenge(row, SpalteErsatzbestand, ersatzbestand);
    tab->setDisplayText(row, SpalteErsatzbestand,
                        Tz::getVerfuegbarkeitsText(benoetigt, ersatzbestand, true, externMeldungen, bestandsAnzeige));
    // More than one sales unit at hand makes the replacement stock pointless, so the cell just
    // written is emptied. The comparison is strict: with a sales unit of 1, stock 5 clears it,
    // while stock 1 still shows it.
    if (bestand > benoetigt) {
        tab->setMenge(row, SpalteErsatzbestand, Menge(0.0, ersatzbestand.getEinheit()));
        tab->setDisplayText(row, SpalteErsatzbestand, QString());
    }
    const int status = lager->getStatus(filiale);
    setStatusFarbe(tab, row, SpalteBestand, status);

    Preis preis = artikel->getStaffelPreis(false, benoetigt, 0);
    QString preisText;
    if (status == LagerInfo::Nein) {
        // The own wholesaler cannot deliver: what the suppliers that can would
        // charge, the cheapest first.
        QList<Preis> preise;
        // Amounts already taken, in cents, so that suppliers with equal prices count once. Prices
        // of 12.50, 12.50 and 13.10 give two entries and the "ab" text with 12.50; 12.50 twice
        // gives one entry and the plain price.
        QSet<qint64> cents;
        for (int id : lager->getMultiplexerLieferantIds(2, getZielBoni(artikel->getEinspeiserId()))) {
            const int lieferantStatus = lager->getMultiplexerStatus(id);
            if (lieferantStatus != LagerInfo::Teilweise && lieferantStatus != LagerInfo::Ja)
                continue;
            // A price of zero or less counts as none given; otherwise it would sort to the front
            // as the cheapest.
            const Preis lieferantPreis = lager->getMultiplexerPreis(id);
            if (!lieferantPreis.isPositive() || cents.contains(lieferantPreis.toCent()))
                continue;
            cents.insert(lieferantPreis.toCent());
            preise.append(lieferantPreis);
        }
        // When no supplier passes the checks, the article's own price from above stays and this
        // branch gives no reason to show the column.
        if (!preise.isEmpty()) {
            std::sort(preise.begin(), preise.end());
            preis = preise.first();
            inhalt.preis = true;
            if (preise.size() >= 2)
                preisText = tr("ab %1").arg(preis.toString(2));
        }
    }
    if (artikel->isKalkuliert())
        inhalt.preis = true;

    // Hidden prices are not written at all, so that no column chooser or
    // copy of the table can bring them back.
    if (KordoSettings::instance()->isVerkaufspreiseAnzeigen()) {
        // The cell's price is the cheapest one even where its text reads "ab"; a null price is
        // shown as blank.
        tab->setPreis(row, SpaltePreis, preis);
        if (!preisText.isEmpty())
            tab->setDisplayText(row, SpaltePreis, preisText);
        else if (preis.isNull())
            tab->setDisplayText(row, SpaltePreis, QString());
    } else {
        tab->setDisplayText(row, SpaltePreis, QString());
    }

    tab->resizeRowToContents(row);
}

// Puts both numbers through getSuchString and compares the results, not the texts as typed. The
// first match from the top wins.
void DlgKordoArtikelAuswahl::selectStartZeile(const QString &suchText)
{
    TzTable *tab = ui->Tab;
    const QString suchKey = Tz::getSuchString(0, suchText);
    int start = 0;
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (Tz::getSuchString(0, tab->getString(row, SpalteArtikelnummer)) == suchKey) {
            start = row;
            break;
        }
    }
    tab->setCurrentCell(start, SpalteArtikelnummer);
}

void DlgKordoArtikelAuswahl::selectArtikel(int artikelId)
{
    TzTable *tab = ui->Tab;
    for (int row = 0; row < tab->rowCount(); ++row) {
        if (tab->getInteger(row, SpalteArtikelId) == artikelId) {
            // The current cell is moved along with the selection, because slotMehrfachAuswahl goes
            // back to the current row when multiple selection is switched off.
            tab->setCurrentCell(row, SpalteArtikelnummer);
            tab->selectSingleRow(row);
            return;
        }
    }
}

QList<KordoVerkaufsPositionsWrapper> DlgKordoArtikelAuswahl::getMarkiertePositionen() const
{
    QList<KordoVerkaufsPositionsWrapper> markiert;
    // For an id that is not in m_positionen, value() gives a default-constructed handle and adds
    // nothing to the hash, so the result has one entry per selected row.
    for (int row : ui->Tab->getSelectedRows())
        markiert.append(m_positionen.value(ui->Tab->getInteger(row, SpalteArtikelId)));
    return markiert;
}

void DlgKordoArtikelAuswahl::slotMehrfachAuswahl()
{
    TzTable *tab = ui->Tab;
    if (ui->Check_mehrfachauswahl->isChecked()) {
        tab->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return;
    }
    // Changing the mode does not drop rows already selected, so they are cleared first;
    // setCurrentCell then selects the current row again. With rows 2, 4 and 6 selected and 6
    // current, only 6 remains.
    tab->clearSelection();
    tab->setSelectionMode(QAbstractItemView::SingleSelection);
    tab->setCurrentCell(tab->currentRow(), SpalteArtikelnummer);
}
