/*
 * Builds the article entries one by one and keeps them in step with dealer answers that arrive
 * while it is still building. setArtikel creates the entries, sends requests by signal in batches
 * and counts the requested articles; slotShowKesvanArtikelInformation counts the answers. Once
 * loading has ended and both counts agree, nachLetzterAntwort builds outstanding filters, sorts
 * and makes the list usable. The build loop runs the event loop, so answers, a resize or an abort
 * can come in between two entries; m_laedt, m_abgebrochen and the two counters hold the state for
 * that. The remaining code swaps between article page and hint page and keeps column widths and
 * entry heights aligned.
 */
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "ui_widtecdocartikelliste.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/tzcombobox.h"

#include <QCoreApplication>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>

#include <optional>

namespace {

// The hint font never leaves these pixel sizes, so that fitting it ends
// after a bounded number of steps whatever the text and width.
constexpr int MinHinweisPixel = 1;
constexpr int MaxHinweisPixel = 400;

// Shared by all lists, so that a new list starts near the last fitted size.
int s_hinweisPixelGroesse = 0;

} // namespace

// The order matters: the members are set before anything asks for the settings, and the sort bar
// gets its stored values before its signal is connected.
WidTecDocArtikelListe::WidTecDocArtikelListe(TecDocConnector *connector, int baugruppenID, int kundennummer,
                                             const TecDocFahrzeug &fahrzeug, QWidget *parent)
    : QWidget(parent), ui(new Ui::WidTecDocArtikelListe)
{
    ui->setupUi(this);
    ui->Stack->setCurrentWidget(ui->page_artikel);
    ui->But_filter_ausblenden->setIcon(Tz::getIcon(Tz::IconPfeilOben));
    ui->But_filter_einblenden->setIcon(Tz::getIcon(Tz::IconPfeilUnten));
    ui->But_alle_einspeiser_suchen->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    ui->Lblv_hinweis->setAlignment(Qt::AlignCenter);
    QPalette palette = ui->Lblv_hinweis->palette();
    // Qt picks the colour by the widget's state, so the grey goes into all three groups; otherwise
    // the hint would change colour when the window loses focus or is disabled.
    for (QPalette::ColorGroup gruppe : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(gruppe, QPalette::WindowText, Tz::getFarbeGrau());
    ui->Lblv_hinweis->setPalette(palette);
    ui->Layout_combos->setAlignment(ui->Wid_filter_combos, Qt::AlignLeft);
    ui->Scroll_artikel->setAlignment(Qt::AlignTop);
    ui->Layout_artikel->setAlignment(Qt::AlignTop);
    // Mouse tracking is set per widget and not inherited, so stack, scroll area and viewport each
    // need it to get move events with no button pressed.
    ui->Stack->setMouseTracking(true);
    ui->Scroll_artikel->setMouseTracking(true);
    ui->Scroll_artikel->viewport()->setMouseTracking(true);
    // The cards take the viewport's width, which also changes when the
    // vertical scroll bar comes or goes.
    ui->Scroll_artikel->viewport()->installEventFilter(this);
    // A long hint wraps instead of widening the window.
    ui->Lblv_hinweis->setWordWrap(true);
    // Hidden explicitly, so that showing the list does not bring them up too; setArtikel,
    // nachLetzterAntwort and filterButton show them when they are needed.
    ui->But_filter_ausblenden->hide();
    ui->ProgressBar->hide();
    ui->Wid_sortierung->hide();

    m_connector = connector;
    m_baugruppenID = baugruppenID;
    m_kundennummer = kundennummer;
    m_fahrzeug = fahrzeug;

    // Called directly, so there is no sender: filterButton changes no fold state, finds no combos
    // yet and hides the filter area.
    slotFilterButton();

    TecDocSettings *settings = getSettings();
    const int modus = getModus();
    // The sales price can be sorted by only with a customer and outside mode 1: mode 0 with
    // customer 0 gives false, mode 0 with customer 1 gives true.
    ui->Wid_sortierung->setVerkaufspreisErlaubt(modus != 1 && m_kundennummer >= 1);
    ui->Wid_sortierung->setModus(modus);
    if (settings)
        ui->Wid_sortierung->setSortierung(settings->getSortierung(), settings->getSortierungPreisTyp());

    ui->But_alle_einspeiser_suchen->hide();
    connect(ui->But_alle_einspeiser_suchen, &QPushButton::clicked, this,
            &WidTecDocArtikelListe::slotAlleEinspeiserSuchen);
    ui->But_erneut_laden->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    ui->But_erneut_laden->hide();
    // Signal to signal: the host reloads, the list itself changes nothing on this click.
    connect(ui->But_erneut_laden, &QToolButton::clicked, this, &WidTecDocArtikelListe::wantNeuLaden);
    connect(ui->But_filter_einblenden, &QPushButton::clicked, this, &WidTecDocArtikelListe::slotFilterButton);
    connect(ui->But_filter_ausblenden, &QToolButton::clicked, this, &WidTecDocArtikelListe::slotFilterButton);
    // Connected last, so that restoring the stored sorting above does not start a sort.
    // m_sortierung keeps its default until slotSort runs after the last answer.
    connect(ui->Wid_sortierung, &WidTecDocArtikelSortierung::changed, this, &WidTecDocArtikelListe::slotSort);
}

// The body runs while ui still exists, so the viewport can be reached here; the child widgets are
// deleted afterwards by the QWidget base class.
WidTecDocArtikelListe::~WidTecDocArtikelListe()
{
    ui->Scroll_artikel->viewport()->removeEventFilter(this);
}

// Null without a connector; callers test the result or fall back to a default.
TecDocSettings *WidTecDocArtikelListe::getSettings() const
{
    return m_connector ? m_connector->getSettings() : nullptr;
}

// Counts as mode 0 when there are no settings.
int WidTecDocArtikelListe::getModus() const
{
    TecDocSettings *settings = getSettings();
    return settings ? settings->getModus() : 0;
}

// Without settings the online check is on.
bool WidTecDocArtikelListe::isOnlineCheck() const
{
    TecDocSettings *settings = getSettings();
    return settings ? settings->isOnlineCheck() : true;
}

int WidTecDocArtikelListe::getHinweisPixelGroesse()
{
    return s_hinweisPixelGroesse;
}

// Passes the list itself as origin together with the current customer number. The counters are
// left to the caller, because setKundennummer sends requests that must not count.
void WidTecDocArtikelListe::sendeAnfrage(const QList<TecDocArtikelWrapper> &artikel)
{
    emit wantKesvanArtikelListenInformation(artikel, this, m_kundennummer, isOnlineCheck());
}

// Entries with a part-list graphic are left out of the column alignment. A null article counts as
// having none.
bool WidTecDocArtikelListe::isGrafik(const WidTecDocArtikelInfo *eintrag)
{
    const TecDocArtikelWrapper artikel = eintrag->getArtikel();
    return artikel.isNotNull() && artikel->hasStuecklistenGrafik();
}

// Appends to what the list already holds and resets neither entries nor counters, so the totals
// rely on a list being filled once. Control returns only after all entries are built or the list
// was aborted; the answers may come during the loop or long after it.
void WidTecDocArtikelListe::setArtikel(const QList<TecDocArtikelWrapper> &artikel, int suchArt, int ansicht,
                                       int aktionen, TecDocConnector *connector)
{
    // Keeps isBusy true across the event processing below, so that the host does not delete the
    // list in the middle of the loop.
    m_laedt = true;
    TecDocSettings *settings = connector ? connector->getSettings() : getSettings();
    // As stored: the searches read a 2 as 1, the list keeps it.
    m_artikelModus = settings ? settings->getArtikelWert() : 1;
    m_suchArt = suchArt;
    ui->But_alle_einspeiser_suchen->hide();

    if (artikel.isEmpty()) {
        zeigeKeineArtikel();
    } else {
        // A status text the host showed while it searched gives way to the articles.
        ui->Stack->setCurrentWidget(ui->page_artikel);
        ui->ProgressBar->setRange(0, artikel.size());
        ui->ProgressBar->setValue(0);
        ui->ProgressBar->show();
        ui->Wid_sortierung->hide();
        // A stored sorting will reorder the entries after the last answer, so the area stays
        // disabled until nachLetzterAntwort enables it. With sorting 0 the entries can be used
        // while the answers come in.
        if (settings && settings->getSortierung() != 0)
            ui->Scroll_artikel->setEnabled(false);

        QList<TecDocArtikelWrapper> offen;
        // The entries' pictures are one wait for the user: once he stopped
        // waiting for one, the rest of the list shows its pictures as not
        // loaded instead of waiting for each.
        std::optional<TecDocConnector::Bilderlauf> bilderlauf;
        bilderlauf.emplace(connector);
        // The abort flag is read in each round because abbrechen can be called from the events
        // processed at the end of the round before.
        for (int i = 0; i < artikel.size() && !m_abgebrochen; ++i) {
            ui->ProgressBar->setValue(i);
            // Painting is off while the entry is created, placed and aligned, so no half-built
            // state shows; it is on again before the events run, which is when the entry gets
            // painted.
            ui->Scroll_artikel->setUpdatesEnabled(false);
            const TecDocArtikelWrapper &a = artikel.at(i);
            auto *eintrag =
                new WidTecDocArtikelInfo(a, ansicht, aktionen, connector, m_kundennummer, m_fahrzeug, ui->Wid_scrollarea);
            eintrag->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            connect(eintrag, &WidTecDocArtikelInfo::wantKesvanArtikelInformation, this,
                    &WidTecDocArtikelListe::wantKesvanArtikelInformation);
            connect(eintrag, &WidTecDocArtikelInfo::wantKesvanArtikelListenInformation, this,
                    &WidTecDocArtikelListe::wantKesvanArtikelListenInformation);
            connect(eintrag, &WidTecDocArtikelInfo::wantVerkauf, this, &WidTecDocArtikelListe::wantVerkauf);
            connect(eintrag, &WidTecDocArtikelInfo::wantWarenkorb, this, &WidTecDocArtikelListe::wantWarenkorb);
            connect(eintrag, &WidTecDocArtikelInfo::wantOENummer, this, &WidTecDocArtikelListe::wantOENummer);
            connect(eintrag, &WidTecDocArtikelInfo::wantFahrzeug, this, &WidTecDocArtikelListe::wantFahrzeug);
            connect(eintrag, &WidTecDocArtikelInfo::minimumSizeChanged, this,
                    &WidTecDocArtikelListe::slotWidgetSizeChanged);
            // Stock and prices may change the entry's rows after the signal;
            // its height follows each new layout of its content.
            eintrag->installEventFilter(this);
            // Puts the entry into m_eintraege before its article is requested; an answer finds its
            // entry there and would otherwise be dropped uncounted.
            checkArtikelWidget(eintrag, true);
            if (!isGrafik(eintrag)) {
                alignArtikeldatenBreite(eintrag);
                alignAktuelleDatenBreite(eintrag);
            }
            offen << a;
            // With 60 articles this sends 25 after the 25th and 25 after the 50th entry; the last
            // 10 are sent after the loop.
            if (offen.size() == AnfrageGroesse && !m_abgebrochen) {
                // Counted before sending, since a directly connected receiver may answer before
                // the signal returns.
                m_angefragt += offen.size();
                const QList<TecDocArtikelWrapper> anfrage = offen;
                offen.clear();
                sendeAnfrage(anfrage);
            }
            ui->Scroll_artikel->setUpdatesEnabled(true);
            // Lets the window repaint, takes in dealer answers and gives the user a chance to
            // abort between two entries.
            if (!m_abgebrochen)
                QCoreApplication::processEvents();
        }
        bilderlauf.reset();
        ui->ProgressBar->hide();
        if (!m_abgebrochen) {
            // The rest is counted before m_alleGeladen is set. With 60 articles and 50 answers in,
            // the total must already read 60, or the next comparison of the counts could finish
            // the list ten answers early.
            m_angefragt += offen.size();
            // In mode 2 answers can still take entries out, so the filters wait for
            // nachLetzterAntwort and offer no values of removed articles.
            if (m_artikelModus != 2)
                updateFilter(false);
            // Set before the last batch goes out, because its answers need it to recognise the
            // final one.
            m_alleGeladen = true;
            if (!offen.isEmpty()) {
                sendeAnfrage(offen);
            } else if (m_beantwortet == m_angefragt) {
                // Every batch was answered while the entries were still
                // being built; no answer is left to finish the list.
                nachLetzterAntwort();
            }
        }
        // All entries may be hidden by the filter even though articles were found. If a later
        // answer makes one visible, checkArtikelWidget turns back to the article page.
        if (getAnzahl() == 0)
            zeigeKeineArtikel();
    }

    const int modus = getModus();
    // Offered in mode 0 only: for search type 1 with a group, or for type 3 when the article
    // setting is 1. Type 3 with setting 2 does not show it, nor does type 1 with group 0.
    ui->But_alle_einspeiser_suchen->setVisible(
        modus == 0 && ((m_suchArt == 1 && m_baugruppenID > 0) || (m_suchArt == 3 && m_artikelModus == 1)));
    m_laedt = false;
}

// Used for an empty result and for one whose entries are all hidden.
void WidTecDocArtikelListe::zeigeKeineArtikel()
{
    setHinweis(tr("Es konnte kein passender Artikel gefunden werden."));
}

// The button is shown after setHinweis, which hides it for every plain hint.
void WidTecDocArtikelListe::setOhneAntwort(const QString &text)
{
    setHinweis(text);
    ui->But_erneut_laden->show();
}

// Asks isHidden rather than isVisible, so the result also holds while the list or its window is
// not on screen.
bool WidTecDocArtikelListe::isOhneAntwort() const
{
    return ui->Stack->currentWidget() == ui->page_hinweis && !ui->But_erneut_laden->isHidden();
}

void WidTecDocArtikelListe::setHinweis(const QString &text)
{
    ui->But_erneut_laden->hide();
    ui->Lblv_hinweis->setText(text);
    ui->Stack->setCurrentWidget(ui->page_hinweis);
    if (!isHidden()) {
        // A new text needs fitting even at the size handled last.
        m_letzteGroesse = QSize();
        passeHinweisSchriftAn(size());
    }
}

// Starts from the last fitted size, shrinks until the text is no wider than the target and then
// grows until it reaches it. The result is the first size at or above the target, whichever side
// it started from: with target 520 and widths 512 at 41 and 525 at 42 pixels, both 30 and 50 end
// at 42.
void WidTecDocArtikelListe::passeHinweisSchriftAn(const QSize &groesse)
{
    if (groesse == m_letzteGroesse)
        return;
    QLabel *label = ui->Lblv_hinweis;
    const QString text = label->text();
    if (!text.isEmpty()) {
        // The very first fit has no earlier size and starts at half the label's height; the bounds
        // below catch a label that has no height yet.
        int pixel = s_hinweisPixelGroesse > 0 ? s_hinweisPixelGroesse : label->height() / 2;
        pixel = qBound(MinHinweisPixel, pixel, MaxHinweisPixel);
        // A width of 900 gives 900 * 2 / 3 - 80 = 520. At 120 or less the target is 0 or negative,
        // and the font ends at the minimum size.
        const int ziel = groesse.width() * 2 / 3 - 80;
        QFont font = label->font();
        const auto breite = [&](int px) {
            font.setPixelSize(px);
            return Tz::getTextWidth(font, text);
        };
        while (pixel > MinHinweisPixel && breite(pixel) > ziel)
            --pixel;
        while (pixel < MaxHinweisPixel && breite(pixel) < ziel)
            ++pixel;
        s_hinweisPixelGroesse = pixel;
        // The lambda has left the font at the last size it measured, which need not be the one
        // chosen, so the size is set again.
        font.setPixelSize(pixel);
        label->setFont(font);
    }
    // Remembered for an empty text too; setHinweis clears it when a new text has to be fitted at
    // the same size.
    m_letzteGroesse = groesse;
}

// Hidden entries get the new number as well, so their data fits when a filter shows them again.
// The requests are cut into the same batches: 60 entries give 25, 25 and 10.
void WidTecDocArtikelListe::setKundennummer(int kundennummer)
{
    if (kundennummer == m_kundennummer)
        return;
    m_kundennummer = kundennummer;
    QList<TecDocArtikelWrapper> artikel;
    for (WidTecDocArtikelInfo *eintrag : m_eintraege) {
        eintrag->setKundennummer(kundennummer);
        artikel << eintrag->getArtikel();
    }
    // The counts stay: these answers must not finish the list a second time.
    for (int i = 0; i < artikel.size(); i += AnfrageGroesse)
        sendeAnfrage(artikel.mid(i, AnfrageGroesse));
}

// Nothing sets the flag back. A running setArtikel leaves its loop at the next test, and answers
// arriving later are ignored. The entries stay in the list and are only made inactive.
void WidTecDocArtikelListe::abbrechen()
{
    m_abgebrochen = true;
    for (WidTecDocArtikelInfo *eintrag : m_eintraege)
        eintrag->disableAktionen();
    ui->Wid_filter->hide();
    hide();
}

// True while the list's own code may be on the call stack with events running, or while an entry
// has an action going; deleting the list then would pull the object away under that code.
bool WidTecDocArtikelListe::isBusy() const
{
    if (m_laedt || m_arbeitLaeuft)
        return true;
    for (const WidTecDocArtikelInfo *eintrag : m_eintraege) {
        if (eintrag->isAktionAktiv())
            return true;
    }
    return false;
}

// Uses the hidden flag instead of real visibility, so the count is right even when the whole list
// is off screen.
int WidTecDocArtikelListe::getAnzahl() const
{
    int anzahl = 0;
    for (const WidTecDocArtikelInfo *eintrag : m_eintraege) {
        if (!eintrag->isHidden())
            ++anzahl;
    }
    return anzahl;
}

// Compares by object identity, so two entries with equal data stay apart. Null when the article
// has no entry, for instance after entferneEintrag.
WidTecDocArtikelInfo *WidTecDocArtikelListe::findEintrag(const TecDocArtikelWrapper &artikel) const
{
    for (WidTecDocArtikelInfo *eintrag : m_eintraege) {
        if (eintrag->getArtikel().isSameObject(artikel))
            return eintrag;
    }
    return nullptr;
}

// Manufacturer and description are read straight from their combos, the criteria from
// m_aktiveFilter as wendeFilterAn last collected them. A missing combo, or one on its heading,
// sets no condition.
TecDocArtikelFilter WidTecDocArtikelListe::getFilter() const
{
    TecDocArtikelFilter filter;
    filter.artikelModus = m_artikelModus;
    filter.mitHersteller = isWertGewaehlt(m_herstellerCombo);
    filter.hersteller = getWertText(m_herstellerCombo);
    filter.mitBeschreibung = isWertGewaehlt(m_beschreibungenCombo);
    filter.beschreibung = getWertText(m_beschreibungenCombo);
    filter.kriterien = m_aktiveFilter;
    return filter;
}

// A new entry is registered and placed first, then judged like an existing one. The result tells
// whether it passes the filter, also when it was visible before.
bool WidTecDocArtikelListe::checkArtikelWidget(WidTecDocArtikelInfo *eintrag, bool neu)
{
    if (neu) {
        m_eintraege.append(eintrag);
        ui->Layout_artikel->addWidget(eintrag, 0, Qt::AlignTop);
    }
    const bool zeigen = getFilter().passt(eintrag->getArtikel());
    if (!zeigen) {
        // The explicit hide matters for a new entry too: without it the layout would show the
        // widget once control is back in the event loop.
        eintrag->hide();
    } else if (eintrag->isHidden()) {
        if (ui->Stack->currentWidget() == ui->page_hinweis)
            ui->Stack->setCurrentWidget(ui->page_artikel);
        // The first call sets the content width before the entry appears. The second is needed
        // because adjustBreiten passes over hidden entries and can align this one only after show.
        adjustBreiten();
        eintrag->show();
        adjustBreiten();
    }
    // Sent after each check, even when the number has not changed.
    emit anzahlChanged(getAnzahl());
    return zeigen;
}

// Leaving m_eintraege first keeps findEintrag and the loops from meeting the entry again. Taking a
// widget out of a layout does not hide it, hence the explicit hide until it is deleted.
void WidTecDocArtikelListe::entferneEintrag(WidTecDocArtikelInfo *eintrag)
{
    m_eintraege.removeOne(eintrag);
    ui->Layout_artikel->removeWidget(eintrag);
    eintrag->hide();
    eintrag->deleteLater();
}

void WidTecDocArtikelListe::slotShowKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel)
{
    if (m_abgebrochen)
        return;
    WidTecDocArtikelInfo *eintrag = findEintrag(tecdocartikel);
    if (!eintrag)
        return;
    // Answers for articles without an entry have returned above and do not count.
    ++m_beantwortet;
    // Tests for equality, not for at least: if 60 of 60 finished the list, the answers to a later
    // change of customer take the count to 61 and beyond and do not finish it again. The result is
    // taken before the entry is updated or removed.
    const bool letzte = m_alleGeladen && m_beantwortet == m_angefragt;
    // The new data must be in the entry before its filter check and its column width are worked
    // out.
    eintrag->updateKesvanInformation(false);
    if (m_artikelModus != 2) {
        alignAktuelleDatenBreite(eintrag);
    } else if (checkArtikelWidget(eintrag, false)) {
        // In mode 2 the answer decides: an entry that passes is shown and aligned, one that fails
        // leaves the list for good, not just until the filter changes.
        alignAktuelleDatenBreite(eintrag);
    } else {
        entferneEintrag(eintrag);
    }
    if (letzte)
        nachLetzterAntwort();
}

// Filters first, then sorting, then use. The abort flag is tested again before each later step, in
// case an abort came in during the one before.
void WidTecDocArtikelListe::nachLetzterAntwort()
{
    if (m_artikelModus == 2)
        updateFilter(false);
    if (!m_abgebrochen)
        slotSort();
    if (!m_abgebrochen) {
        ui->Scroll_artikel->setEnabled(true);
        // The bar appears from two entries on; hidden ones count too, since a filter change can
        // bring them back.
        ui->Wid_sortierung->setVisible(m_eintraege.size() > 1);
    }
}

void WidTecDocArtikelListe::slotKesvanExternInformationStarted(TecDocArtikelWrapper tecdocartikel)
{
    if (WidTecDocArtikelInfo *eintrag = findEintrag(tecdocartikel))
        eintrag->showOnlineBestandLaeuft();
}

// Updates the online stock alone and leaves the answer counters as they are, so it has no part in
// finishing the list. The new content may be wider, hence the alignment.
void WidTecDocArtikelListe::slotKesvanExternInformationFinished(TecDocArtikelWrapper tecdocartikel)
{
    if (m_abgebrochen)
        return;
    if (WidTecDocArtikelInfo *eintrag = findEintrag(tecdocartikel)) {
        eintrag->updateOnlineBestand();
        alignAktuelleDatenBreite(eintrag);
    }
}

// One routine for both columns; the member pointers say which width is read and set. With 120
// stored, an entry measuring 150 raises the stored width to 150 and passes it to all entries; one
// measuring 100 after that is itself set to 150. While nothing above 0 has been measured, no width
// is set.
void WidTecDocArtikelListe::alignBreite(WidTecDocArtikelInfo *eintrag, int &gespeichert,
                                        int (WidTecDocArtikelInfo::*lesen)() const,
                                        void (WidTecDocArtikelInfo::*setzen)(int))
{
    if (isGrafik(eintrag))
        return;
    const int breite = (eintrag->*lesen)();
    if (breite > gespeichert) {
        gespeichert = breite;
        for (WidTecDocArtikelInfo *e : m_eintraege) {
            if (!isGrafik(e))
                (e->*setzen)(breite);
        }
    } else if (gespeichert > 0) {
        (eintrag->*setzen)(gespeichert);
    }
}

void WidTecDocArtikelListe::alignAktuelleDatenBreite(WidTecDocArtikelInfo *eintrag)
{
    alignBreite(eintrag, m_aktuelleDatenBreite, &WidTecDocArtikelInfo::getAktuelleDatenBreite,
                &WidTecDocArtikelInfo::setAktuelleDatenBreite);
}

void WidTecDocArtikelListe::alignArtikeldatenBreite(WidTecDocArtikelInfo *eintrag)
{
    alignBreite(eintrag, m_artikeldatenBreite, &WidTecDocArtikelInfo::getArtikeldatenBreite,
                &WidTecDocArtikelInfo::setArtikeldatenBreite);
}

// Fixing the content to the viewport's width makes the entries fit without scrolling sideways.
// Hidden entries are passed over and aligned when they are shown.
void WidTecDocArtikelListe::adjustBreiten()
{
    ui->Wid_scrollarea->setFixedWidth(ui->Scroll_artikel->viewport()->width());
    for (WidTecDocArtikelInfo *eintrag : m_eintraege) {
        if (!eintrag->isHidden()) {
            alignArtikeldatenBreite(eintrag);
            alignAktuelleDatenBreite(eintrag);
        }
    }
}

// The sender is the entry whose content changed. Entries have a fixed height, so it has to be set
// anew from the layout's minimum; without a sender only the widths are adjusted.
void WidTecDocArtikelListe::slotWidgetSizeChanged()
{
    if (auto *eintrag = qobject_cast<WidTecDocArtikelInfo *>(sender()))
        eintrag->setFixedHeight(eintrag->minimumSizeHint().height());
    adjustBreiten();
}

// Hidden at once, so that one list asks for the wider search once; setArtikel decides whether it
// returns.
void WidTecDocArtikelListe::slotAlleEinspeiserSuchen()
{
    ui->But_alle_einspeiser_suchen->hide();
    emit wantSucheMitAllenEinspeisern();
}

// The hint is fitted to the event's size; filter height and column widths follow the layout that
// has just changed.
void WidTecDocArtikelListe::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    passeHinweisSchriftAn(event->size());
    adjustFilterHoehe();
    adjustBreiten();
}

bool WidTecDocArtikelListe::eventFilter(QObject *objekt, QEvent *event)
{
    if (event->type() == QEvent::Resize && objekt == ui->Scroll_artikel->viewport())
        adjustBreiten();
    if (event->type() == QEvent::LayoutRequest) {
        auto *eintrag = qobject_cast<WidTecDocArtikelInfo *>(objekt);
        // The membership test leaves out an entry that was removed but still waits for its
        // deletion.
        if (eintrag && m_eintraege.contains(eintrag)) {
            const int hoehe = eintrag->minimumSizeHint().height();
            // A new fixed height causes another layout request; the comparison ends that chain
            // once the height matches. A hint of 0 or less means there is no usable layout yet.
            if (hoehe > 0 && hoehe != eintrag->height())
                eintrag->setFixedHeight(hoehe);
        }
    }
    return QWidget::eventFilter(objekt, event);
}

// Sizes taken before the first show can be provisional, so the same adjustments as after a resize
// run again here.
void WidTecDocArtikelListe::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    passeHinweisSchriftAn(size());
    adjustFilterHoehe();
    adjustBreiten();
}
