// The filter combos and the sorting of the article result list.

#include "tecdoc/widgets/tecdocartikelsorteintrag.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "ui_widtecdocartikelliste.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzfarben.h"
#include "utils/tzprocess.h"
#include "utils/tzwidgetutils.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzcombobox.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

namespace {

// Side of the square icons in pixels; logos and their transparent placeholder share it, so the
// texts beside them line up.
constexpr int IconGroesse = 16;
// Leaves two pixels more than the icon's height.
constexpr int HerstellerZeilenHoehe = 18;
// Re-applying a filter lets the event loop run after this many shown entries.
constexpr int EintraegeProPause = 42;
// Criteria whose combos go into the first row by usage.
constexpr int TopFilterAnzahl = 4;
// Up to this many columns a combo may open a further one if the width allows; a wider grid is
// filled cell by cell.
constexpr int MaxSpaltenErsteZeile = 4;

// Stands in where a row has no logo, so its text starts at the same place as in rows with one.
QPixmap transparentesQuadrat()
{
    return QPixmap::fromImage(Tz::getFarbBild(Tz::getFarbeTransparent(), IconGroesse, IconGroesse));
}

// Translated at the first call and kept, so the returned reference stays valid for the rest of the
// run.
const QString &alleText()
{
    static const QString text = QCoreApplication::translate("WidTecDocArtikelListe", "alle");
    return text;
}

} // namespace

bool WidTecDocArtikelListe::hasFilterCombos() const
{
    return m_herstellerCombo || m_beschreibungenCombo || !m_kriterienCombos.isEmpty();
}

// Values are numbered from 0, while the heading (-100) and "alle" (-200) are negative, so the sign
// alone tells a real choice. A null combo counts as not chosen.
bool WidTecDocArtikelListe::isWertGewaehlt(const TzComboBox *combo)
{
    return combo && combo->hasCurrentItem() && combo->currentItemEnum() >= 0;
}

// The filter works with the text because a refill can give the same value another number. Empty
// when nothing is chosen.
QString WidTecDocArtikelListe::getWertText(const TzComboBox *combo)
{
    return isWertGewaehlt(combo) ? combo->getItemText(combo->currentItemEnum()) : QString();
}

// Without a connector or logo the transparent square is returned, so callers need not treat that
// case. A logo of 48 x 24 is scaled to 16 x 8 and drawn at (0, 4), centred in the square.
QPixmap WidTecDocArtikelListe::getHerstellerIcon(const QString &hersteller) const
{
    QImage logo;
    if (m_connector) {
        bool ok = false;
        logo = m_connector->getEinspeiserLogo(ok, hersteller, IconGroesse);
    }
    QPixmap icon = transparentesQuadrat();
    if (logo.isNull())
        return icon;
    // A wide logo is fitted into the square beside the other rows' icons.
    const QImage skaliert = logo.scaled(IconGroesse, IconGroesse, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&icon);
    painter.drawImage((IconGroesse - skaliert.width()) / 2, (IconGroesse - skaliert.height()) / 2, skaliert);
    return icon;
}

// Adds the item once and updates it on later calls, so it can be called after each choice. The
// icon matters only when the item is first added; the flag is 0 when "alle" is offered and 1 when
// not.
void WidTecDocArtikelListe::setAlleItem(TzComboBox *combo, bool angeboten, const QPixmap &icon)
{
    const int flag = angeboten ? 0 : 1;
    if (combo->containsItemEnum(FilterAlle)) {
        combo->updateItem(alleText(), FilterAlle, QString(), flag);
    } else if (!icon.isNull()) {
        combo->addPixmapItem(icon, QStringLiteral("tecdoc_filter_transparent"), alleText(), FilterAlle, QString(),
                             flag);
    } else {
        combo->addItem(alleText(), FilterAlle, QString(), flag);
    }
    combo->setItemBold(FilterAlle, true);
}

// The heading goes in first and "alle" second, not offered as long as no value is chosen. The
// signal is connected after that, so filling these items reaches no slot. The combo has no cell in
// the grid yet; platziereCombo gives it one.
TzComboBox *WidTecDocArtikelListe::createFilterCombo(const QString &name, const QPixmap &icon)
{
    auto *combo = new TzComboBox(ui->Wid_filter_combos);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    combo->addItem(name, FilterUeberschrift, QString(), 1);
    setAlleItem(combo, false, icon);
    connect(combo, &TzComboBox::itemEnumActivated, this, &WidTecDocArtikelListe::slotFilterComboActivated);
    return combo;
}

// Replaces the values and keeps the choice by its text. If "C" was number 2 of A, B, C and the new
// values are A, C, it is selected again as number 1. The signals are blocked throughout, so a
// refill is not taken for a choice by the user.
void WidTecDocArtikelListe::fuelleCombo(TzComboBox *combo, const QStringList &werte)
{
    const QSignalBlocker blocker(combo);
    // Choice and text are read before the old values go, since both come from the current item.
    const bool gewaehlt = isWertGewaehlt(combo);
    const QString text = getWertText(combo);
    combo->retainItemEnums({ FilterUeberschrift, FilterAlle });
    // The combo is recognised by comparing it with the members, so a new one has to be stored
    // there before it is filled.
    if (combo == m_herstellerCombo) {
        for (int i = 0; i < werte.size(); ++i)
            combo->addPixmapItem(getHerstellerIcon(werte.at(i)), QStringLiteral("tecdoc_hersteller_") + werte.at(i),
                                 werte.at(i), i);
        setAlleItem(combo, gewaehlt, QPixmap());
    } else if (combo == m_beschreibungenCombo) {
        combo->addItems(werte);
        setAlleItem(combo, gewaehlt, QPixmap());
    } else {
        combo->addItems(werte);
    }
    if (gewaehlt) {
        for (int i = 0; i < werte.size(); ++i) {
            if (werte.at(i) == text) {
                combo->setCurrentItemEnum(i);
                break;
            }
        }
    }
}

// Fills the combo, sets it to its heading and looks for a cell: first a gap in its starting row,
// then a new column if the width allows, otherwise the next free cell further down.
void WidTecDocArtikelListe::platziereCombo(TzComboBox *combo, const QStringList &werte, bool ersteZeile)
{
    fuelleCombo(combo, werte);
    {
        const QSignalBlocker blocker(combo);
        combo->setCurrentItemEnum(FilterUeberschrift);
    }
    // Shown at once, not only when the layout gets round to it, so that the
    // filter area has its height before the next paint.
    combo->show();
    QGridLayout *grid = ui->Layout_filter_combos;
    // A cell is free when it holds no item or an item without a widget; cells left by
    // entferneCombo are used again this way.
    const auto frei = [grid](int row, int column) {
        QLayoutItem *item = grid->itemAtPosition(row, column);
        return !item || !item->widget();
    };
    // Combos not meant for the first row start at row 1, which leaves gaps in row 0 to the
    // preferred ones.
    const int start = ersteZeile ? 0 : 1;
    // An empty grid layout still reports one row and one column, so it is taken as 0 here; the
    // first combo then lands in column 0.
    const int spalten = grid->count() == 0 ? 0 : grid->columnCount();
    const int zeilen = grid->count() == 0 ? 0 : grid->rowCount();

    if (spalten <= MaxSpaltenErsteZeile) {
        int breite = 0;
        for (const QString &wert : werte)
            breite = qMax(breite, Tz::getTextWidth(combo->font(), wert));
        // The widest value, two spacings and a reserve of 100 must fit beside the present combos.
        // With value width 90, spacing 6 and combos 400 wide that is 602: a list 600 wide opens no
        // new column.
        if (ui->Scroll_artikel->width()
            >= breite + 2 * grid->spacing() + 100 + ui->Wid_filter_combos->width()) {
            for (int column = 0; column < spalten; ++column) {
                if (frei(start, column)) {
                    grid->addWidget(combo, start, column);
                    return;
                }
            }
            grid->addWidget(combo, start, spalten);
            return;
        }
    }
    // Row by row, left to right, so that the grid stays compact when it may not grow sideways.
    for (int row = start; row < zeilen; ++row) {
        for (int column = 0; column < spalten; ++column) {
            if (frei(row, column)) {
                grid->addWidget(combo, row, column);
                return;
            }
        }
    }
    // All cells are taken, so a new row begins. The larger of the two keeps a combo meant for row
    // 1 out of row 0 even when the grid is still empty.
    grid->addWidget(combo, qMax(zeilen, start), 0);
}

// Takes the pointer by reference, so the caller's member is null afterwards and hasFilterCombos no
// longer counts the combo. It must not be null on entry.
void WidTecDocArtikelListe::entferneCombo(TzComboBox *&combo)
{
    ui->Layout_filter_combos->removeWidget(combo);
    combo->hide();
    // It may be the combo whose popup has just closed.
    combo->deleteLater();
    combo = nullptr;
}

// With false it offers the values of all entries; with true only those of the shown ones, so a
// choice in one combo narrows the others. Both ways end in filterButton, which fits the filter
// area to the combos that are left.
void WidTecDocArtikelListe::updateFilter(bool nurGezeigte)
{
    if (nurGezeigte && !hasFilterCombos())
        return;

    QList<TecDocArtikelWrapper> artikel;
    for (WidTecDocArtikelInfo *eintrag : m_eintraege) {
        if (!nurGezeigte || !eintrag->isHidden())
            artikel << eintrag->getArtikel();
    }
    const QList<QString> namenVorhanden = m_kriterienCombos.keys();
    const QSet<QString> vorhanden(namenVorhanden.cbegin(), namenVorhanden.cend());
    const TecDocArtikelFilter::Werte werte = TecDocArtikelFilter::sammle(artikel, nurGezeigte, vorhanden);
    // Null except during wendeFilterAn, where it is the combo whose choice is being applied.
    TzComboBox *sender = m_sendendeCombo;
    // The combo just used keeps its full list while a value is chosen; narrowed to the shown
    // entries it would hold little but that value, and the user could not switch to another. Back
    // on its heading it is refilled like the rest.
    const auto nachfuellen = [&](TzComboBox *combo) {
        return !nurGezeigte || combo != sender || !isWertGewaehlt(combo);
    };

    // A combo that would offer a single value goes, unless its choice is the
    // one being handled; an existing one is refilled, a missing one made.
    const auto pflege = [&](TzComboBox *&combo, bool entbehrlich, const QStringList &liste, const QString &name,
                            const QPixmap &icon) {
        if (entbehrlich) {
            if (combo && combo != sender)
                entferneCombo(combo);
        } else if (combo) {
            if (nachfuellen(combo))
                fuelleCombo(combo, liste);
        } else {
            // The reference is set before platziereCombo, because fuelleCombo compares the combo
            // with the members to choose how to fill it.
            combo = createFilterCombo(name, icon);
            platziereCombo(combo, liste, true);
        }
    };
    // Once a criterion combo exists, the manufacturers are offered even when
    // there is only one.
    pflege(m_herstellerCombo, werte.hersteller.size() <= 1 && werte.kriterien.isEmpty(), werte.hersteller,
           tr("Hersteller"), transparentesQuadrat());
    if (m_herstellerCombo)
        m_herstellerCombo->setRowHeight(HerstellerZeilenHoehe);
    pflege(m_beschreibungenCombo, werte.beschreibungen.size() <= 1, werte.beschreibungen, tr("Beschreibungen"),
           QPixmap());

    QStringList namen = werte.kriterien.keys();
    // Sets the order in which new combos take their cells.
    TecDocArtikelFilter::sortiere(namen);
    TecDocSettings *settings = getSettings();
    const QSet<QString> namenMenge(namen.cbegin(), namen.cend());
    const QStringList top = settings ? settings->getTopFilter(TopFilterAnzahl, namenMenge) : QStringList();
    for (const QString &name : namen) {
        // With fewer than five criteria all new combos start in the first row. With seven, only
        // the names returned as most used do; the others start one row below.
        const QStringList kriteriumWerte = werte.kriterien.value(name);
        TzComboBox *combo = m_kriterienCombos.value(name);
        if (combo) {
            if (!nachfuellen(combo))
                continue;
            fuelleCombo(combo, kriteriumWerte);
        } else {
            combo = createFilterCombo(name, QPixmap());
            m_kriterienCombos.insert(name, combo);
            platziereCombo(combo, kriteriumWerte, top.contains(name) || werte.kriterien.size() < 5);
        }
        // While narrowing, a combo with a chosen value stays usable only if it offers more than
        // its two fixed items, heading and "alle", or is the one being handled. Without a choice,
        // or when building anew, it is enabled.
        combo->setEnabled(!nurGezeigte || !isWertGewaehlt(combo) || combo->count() > 2 || combo == sender);
    }
    // A criterion the collected articles no longer offer keeps its combo, only disabled, so its
    // cell does not move and a later choice can bring it back.
    for (auto it = m_kriterienCombos.cbegin(); it != m_kriterienCombos.cend(); ++it) {
        if (!werte.kriterien.contains(it.key()))
            it.value()->setEnabled(false);
    }

    // No button was pressed, so the fold state stays and only visibility and height are brought up
    // to date.
    filterButton(nullptr);
}

void WidTecDocArtikelListe::slotFilterComboActivated(int itemenum)
{
    Q_UNUSED(itemenum)
    auto *combo = qobject_cast<TzComboBox *>(sender());
    if (!combo)
        return;
    if (m_arbeitLaeuft) {
        // The choice is already in the combo; it is applied once the running
        // pass has ended, and a later choice replaces it.
        m_wartenderFilter = combo;
        return;
    }
    // Choices arriving during this call are put aside by the test above and taken up by the next
    // line.
    wendeFilterAn(combo);
    arbeiteWartendeAb();
}

// Must not be entered while m_arbeitLaeuft is set; both callers see to that and afterwards let
// waiting requests run. It records the choice, checks the entries against the new filter and then
// narrows the combos to what is still shown.
void WidTecDocArtikelListe::wendeFilterAn(TzComboBox *combo)
{
    m_arbeitLaeuft = true;
    Tz::setBusyStatus(true, QString());

    QFont font = combo->font();
    // Heading and "alle" both mean no filter. The combo goes back to its heading with signals
    // blocked, so this does not count as a new choice, and "alle" is withdrawn since nothing is
    // left to undo.
    if (!isWertGewaehlt(combo)) {
        font.setWeight(50);
        {
            const QSignalBlocker blocker(combo);
            combo->setCurrentItemEnum(FilterUeberschrift);
        }
        setAlleItem(combo, false, QPixmap());
    } else {
        // The heavier weight marks a combo that is filtering, 75 against 50 without a value.
        font.setWeight(75);
        setAlleItem(combo, true, QPixmap());
        const QString name = m_kriterienCombos.key(combo);
        // The manufacturer and description combos are not in the map, so their name is null and
        // their use is not recorded.
        if (!name.isNull()) {
            if (TecDocSettings *settings = getSettings()) {
                const QList<QString> alle = m_kriterienCombos.keys();
                settings->addFilterNutzung(name, QSet<QString>(alle.cbegin(), alle.cend()));
            }
        }
    }
    combo->setFont(font);

    // Collected before the entries are checked, because getFilter reads the criteria from here.
    m_aktiveFilter.clear();
    for (auto it = m_kriterienCombos.cbegin(); it != m_kriterienCombos.cend(); ++it) {
        if (isWertGewaehlt(it.value()))
            m_aktiveFilter.append({ it.key(), getWertText(it.value()) });
    }

    // Answers handled while events run may take entries out of the list.
    QList<QPointer<WidTecDocArtikelInfo>> eintraege;
    for (WidTecDocArtikelInfo *eintrag : m_eintraege)
        eintraege << eintrag;
    int gezeigt = 0;
    for (const QPointer<WidTecDocArtikelInfo> &eintrag : eintraege) {
        // The guarded pointer turns null once an entry is deleted; the membership test also
        // catches one already taken out but still waiting for deletion.
        if (!eintrag || !m_eintraege.contains(eintrag.data()))
            continue;
        // Hidden entries do not raise the counter: with 100 shown entries the event loop runs
        // after the 42nd and the 84th, however many were hidden between them.
        if (checkArtikelWidget(eintrag, false) && ++gezeigt % EintraegeProPause == 0)
            QCoreApplication::processEvents();
    }
    // The content height is fixed too, so it has to follow the entries just shown or hidden, or
    // the scroll range would keep its old length.
    ui->Wid_scrollarea->setFixedHeight(ui->Wid_scrollarea->minimumSizeHint().height());

    // Set around this one call, so that updateFilter neither removes nor refills the combo while
    // its choice is being handled; later updates treat it like any other.
    m_sendendeCombo = combo;
    updateFilter(true);
    m_sendendeCombo = nullptr;
    emit anzahlChanged(getAnzahl());
    Tz::setBusyStatus(false);
    // Cleared only after entries and combos agree again; until then new choices and sortings are
    // put aside.
    m_arbeitLaeuft = false;
}

// Filters go before sorting. Both callers come here after their own pass; if another one is
// running, nothing is done and the request keeps waiting. A waiting combo deleted meanwhile turns
// null by itself and is dropped.
void WidTecDocArtikelListe::arbeiteWartendeAb()
{
    while (!m_arbeitLaeuft && (m_wartenderFilter || m_sortierungWartet)) {
        if (m_wartenderFilter) {
            TzComboBox *combo = m_wartenderFilter;
            // Cleared before the pass runs, so that a choice made during it is kept and not wiped
            // out afterwards.
            m_wartenderFilter = nullptr;
            wendeFilterAn(combo);
        } else {
            // Cleared first, because sortArtikel itself calls this method again and would
            // otherwise find the same request.
            m_sortierungWartet = false;
            sortArtikel(m_wartendeSortierung);
        }
    }
}

void WidTecDocArtikelListe::slotFilterButton()
{
    filterButton(sender());
}

// The two buttons change the fold state; any other caller, null included, only refreshes the
// display. The button for unfolding appears from five criteria on: with four it stays hidden, with
// five it shows while the area is folded.
void WidTecDocArtikelListe::filterButton(QObject *button)
{
    if (button && button == ui->But_filter_einblenden) {
        m_filterAusgeklappt = true;
        ui->But_filter_ausblenden->show();
    } else if (button && button == ui->But_filter_ausblenden) {
        m_filterAusgeklappt = false;
        ui->But_filter_ausblenden->hide();
    }
    if (hasFilterCombos()) {
        ui->Wid_filter->show();
        ui->But_filter_einblenden->setVisible(!m_filterAusgeklappt && m_kriterienCombos.size() >= 5);
        // Comes after the button's visibility is set, since the height includes the button when it
        // is shown.
        adjustFilterHoehe();
    } else {
        ui->Wid_filter->hide();
        ui->But_filter_einblenden->hide();
    }
}

// The filter area gets at most half the height: in a list 600 high a wish for 400 gives 300 and
// 300, a wish for 80 gives 80 and 520.
void WidTecDocArtikelListe::setSplitterGroessen(int filterHoehe)
{
    const int filter = qMin(height() / 2, filterHoehe);
    ui->Splitter->setSizes({ filter, qMax(0, height() - filter) });
}

// Folded, the area has the fixed height of one combo row plus the unfold button; unfolded, it may
// take all rows and be resized with the splitter. Spacing 6, combo 24 and button 20 give 50 when
// folded. Without combos the height needed is 0.
void WidTecDocArtikelListe::adjustFilterHoehe()
{
    const int s = ui->Wid_filter->layout()->spacing();
    const bool combos = hasFilterCombos();
    int benoetigt = 0;
    int comboHoehe = 0;
    if (combos) {
        if (m_filterAusgeklappt) {
            comboHoehe = ui->Wid_filter_combos->minimumSizeHint().height();
        } else {
            TzComboBox *erste = m_herstellerCombo ? m_herstellerCombo : m_beschreibungenCombo;
            // There are combos but neither of these two, so the map has at least one and first()
            // is valid.
            if (!erste)
                erste = m_kriterienCombos.first();
            comboHoehe = erste->minimumSizeHint().height();
        }
        benoetigt = s + comboHoehe;
        // The hidden flag is already right before the list is on screen, when isVisible would
        // still be false.
        if (!m_filterAusgeklappt && !ui->But_filter_einblenden->isHidden())
            benoetigt += ui->But_filter_einblenden->minimumSizeHint().height();
    }

    QScrollArea *scroll = ui->Scroll_filter_combos;
    if (m_filterAusgeklappt) {
        setSplitterGroessen(benoetigt);
        ui->Splitter->setChildrenCollapsible(true);
        // The folded state fixed minimum and maximum alike, so both are set anew. The maximum
        // keeps the splitter from opening the area further than its rows need.
        ui->Wid_filter->setMinimumHeight(0);
        ui->Wid_filter->setMaximumHeight(benoetigt);
        scroll->setMinimumHeight(0);
        scroll->setMaximumHeight(comboHoehe);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->horizontalScrollBar()->setEnabled(true);
        scroll->verticalScrollBar()->setEnabled(true);
    } else {
        // Folded, the area cannot be dragged shut or scrolled; its one row has a fixed place.
        ui->Splitter->setChildrenCollapsible(false);
        ui->Wid_filter->setFixedHeight(benoetigt);
        scroll->setFixedHeight(comboHoehe);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->horizontalScrollBar()->setEnabled(false);
        scroll->verticalScrollBar()->setEnabled(false);
    }

    // Asked after the scroll bar policies are set, as they decide whether the bar may appear. A
    // visible bar would cover part of the combos, so its height and one spacing are added: 16 and
    // 6 make the area 22 higher.
    if (combos && scroll->horizontalScrollBar()->isVisible()) {
        const int zusatz = scroll->horizontalScrollBar()->height() + ui->Layout_filter_combos->spacing();
        benoetigt += zusatz;
        if (m_filterAusgeklappt) {
            setSplitterGroessen(benoetigt);
            ui->Wid_filter->setMaximumHeight(benoetigt);
            scroll->setMaximumHeight(comboHoehe + zusatz);
        } else {
            ui->Wid_filter->setFixedHeight(benoetigt);
        }
    }
}

// Runs when the sort bar changes and once more after the last answer, when the sorting chosen
// until then is first applied.
void WidTecDocArtikelListe::slotSort()
{
    sortArtikel(ui->Wid_sortierung->getSortierung());
}

// A sorting already in force is not applied again. While another pass runs the request is stored,
// and a later one overwrites it.
void WidTecDocArtikelListe::sortArtikel(const WidTecDocArtikelSortierung::Sortierung &sortierung)
{
    if (sortierung == m_sortierung)
        return;
    if (m_arbeitLaeuft) {
        m_wartendeSortierung = sortierung;
        m_sortierungWartet = true;
        return;
    }
    sortiere(sortierung);
    arbeiteWartendeAb();
}

// Must not be entered while m_arbeitLaeuft is set. It takes the sort data of all entries into
// records, has their order worked out and then rebuilds both m_eintraege and the layout in that
// order.
void WidTecDocArtikelListe::sortiere(const WidTecDocArtikelSortierung::Sortierung &sortierung)
{
    m_arbeitLaeuft = true;
    Tz::setBusyStatus(true);
    // Stored before the sort bar is set: should the bar report a change, slotSort finds this
    // sorting already in force and returns.
    m_sortierung = sortierung;
    ui->Wid_sortierung->setSortierung(sortierung);
    // No sorting means the entries stay as they stand now; an earlier order is not restored.
    if (sortierung.art != WidTecDocArtikelSortierung::KeineSortierung) {
        const QList<int> einspeiser = m_connector ? m_connector->getZuletztEinspeiser(m_baugruppenID) : QList<int>();
        const int modus = getModus();
        QVector<TecDocArtikelSortEintrag> records;
        records.reserve(m_eintraege.size());
        for (WidTecDocArtikelInfo *eintrag : m_eintraege)
            records.append(TecDocArtikelSortEintrag(eintrag, sortierung, einspeiser, modus));
        QList<WidTecDocArtikelInfo *> sortiert;
        sortiert.reserve(records.size());
        // The order is a list of indexes into records: for entries A, B, C the indexes 2, 0, 1
        // give C, A, B.
        for (int index : TecDocArtikelSortEintrag::reihenfolge(records))
            sortiert.append(records.at(index).getEintrag());
        m_eintraege = sortiert;
        // takeAt hands the layout item over to the caller, so it is deleted here; the entry widget
        // in it is not owned by the item and lives on.
        while (QLayoutItem *item = ui->Layout_artikel->takeAt(0))
            delete item;
        // Hidden entries are placed again as well, so they appear at their sorted place when a
        // filter shows them.
        for (WidTecDocArtikelInfo *eintrag : m_eintraege)
            ui->Layout_artikel->addWidget(eintrag, 0, Qt::AlignTop);
    }
    Tz::setBusyStatus(false);
    m_arbeitLaeuft = false;
}
