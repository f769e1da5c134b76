// The vehicle finder: maker/model list with its per-type store and full-text
// filter, the vehicles list with the code filter, keyboard and selection.
// The code entry lives in widtecdocfahrzeugauswahlcode.cpp.

#include "tecdoc/widgets/widtecdocfahrzeugauswahl.h"
#include "ui_widtecdocfahrzeugauswahl.h"

#include "protocol/model/fahrzeug.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzprogressdialog.h"
#include "widgets/views/tzitem.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>

#include <memory>
#include <optional>

namespace {

// Both lists allow just one selected row, so "the chosen maker/model" and "the chosen vehicle" are
// each a single row number for the rest of this class.
void setupListe(TzTable *tab)
{
    tab->setListStyle(0);
    tab->setSelectionMode(QAbstractItemView::SingleSelection);
    tab->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab->setSortingEnabled(true);
    tab->verticalHeader()->hide();
}

// The engine text of the vehicles list: commercial vehicles name their engine
// type, the others how the fuel is mixed and which wheels are driven.
QString getMotorText(const TecDocFahrzeug &fahrzeug)
{
    // The parts depend on the vehicle type, and each part may be missing in the data.
    QStringList teile;
    if (fahrzeug.getFahrzeugID().typ == TecDocFahrzeug::NKW)
        teile << fahrzeug.getMotorart();
    else
        teile << fahrzeug.getGemischaufbereitung() << fahrzeug.getAntrieb();
    // In Qt a null string equals an empty one, so this drops both kinds. A vehicle with a drive
    // but no fuel mixing text then gets just the drive, without a stray separator.
    teile.removeAll(QString());
    return Tz::joinStringList(teile, true);
}

} // namespace

// The model's name is not compared: two entries with the same maker ID and name and the same model
// IDs are equal even if their model names differ.
bool WidTecDocFahrzeugAuswahl::HerstellerModell::operator==(const HerstellerModell &other) const
{
    return herstellerID == other.herstellerID && herstellerName == other.herstellerName
           && modell.getHerstellerId() == other.modell.getHerstellerId() && modell.getId() == other.modell.getId();
}

WidTecDocFahrzeugAuswahl::WidTecDocFahrzeugAuswahl(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidTecDocFahrzeugAuswahl)
{
    ui->setupUi(this);
    ui->But_code_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    setupTabellen();

    connect(ui->But_code, &QPushButton::clicked, this, &WidTecDocFahrzeugAuswahl::slotCodeEingabe);
    connect(ui->But_code_loeschen, &QToolButton::clicked, this, &WidTecDocFahrzeugAuswahl::slotCodeLoeschen);
    connect(ui->Lineed_suche, &QLineEdit::textChanged, this, &WidTecDocFahrzeugAuswahl::slotVolltextSucheChanged);
    connect(ui->Tab_hersteller_modelle, &TzTable::hasSorted, this,
            &WidTecDocFahrzeugAuswahl::slotHerstellerModelleSorted);
    connect(ui->Tab_hersteller_modelle, &TzTable::selectionHasChanged, this,
            &WidTecDocFahrzeugAuswahl::slotHerstellerModellSelected);
    connect(ui->Tab_fahrzeuge, &TzTable::doubleClickedCell, this, &WidTecDocFahrzeugAuswahl::slotFahrzeugSelected);
    connect(ui->Tab_hersteller_modelle, &TzTable::doubleClickedCell, this,
            &WidTecDocFahrzeugAuswahl::slotHerstellerModellDoppelklick);
    connect(ui->Combo_fahrzeugtyp, &ComboTecDocFahrzeugTyp::typActivated, this,
            &WidTecDocFahrzeugAuswahl::slotFahrzeugTypSelected);

    // Makers and models are short; the vehicles table with its many columns
    // takes the room a wider window gives.
    ui->Splitter->setStretchFactor(0, 0);
    ui->Splitter->setStretchFactor(1, 1);

    // Hints, the vehicles group and the reload button start hidden; the load and show methods
    // reveal them when there is something to say or to list.
    ui->Group_identifikationshinweise->hide();
    ui->Group_typen->hide();
    ui->Lblv_typen_hinweis->hide();
    ui->Lblv_code_hinweis->hide();
    ui->But_hersteller_laden->hide();
    ui->But_hersteller_laden->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    // A failed load leaves nothing in the per-type store, so calling the loader again really asks
    // the catalogue again instead of repeating the partial list.
    connect(ui->But_hersteller_laden, &QToolButton::clicked, this, [this]() {
        loadHerstellerModelle();
        focusSuche();
    });
    ui->But_code_loeschen->setEnabled(false);
}

WidTecDocFahrzeugAuswahl::~WidTecDocFahrzeugAuswahl() = default;

// Sets the columns of both tables once. The ID and search text columns are hidden but carry data:
// loadFahrzeuge, getFahrzeugID and the filter read them back from the row, so they must stay
// filled even though the user never sees them.
void WidTecDocFahrzeugAuswahl::setupTabellen()
{
    TzTable *hm = ui->Tab_hersteller_modelle;
    setupListe(hm);
    hm->setColumnCount(AnzahlSpaltenHerstellerModell);
    hm->setColumnType(SpalteHerstellerID, TzItem::TypInteger);
    hm->setColumnType(SpalteModellID, TzItem::TypInteger);
    hm->setColumnType(SpalteHersteller, TzItem::TypString);
    hm->setColumnType(SpalteModell, TzItem::TypString);
    hm->setColumnType(SpalteSuchtext, TzItem::TypString);
    hm->setColumnName(SpalteHerstellerID, QStringLiteral("Hersteller-ID"));
    hm->setColumnName(SpalteModellID, QStringLiteral("Modell-ID"));
    hm->setColumnName(SpalteHersteller, tr("Hersteller"));
    hm->setColumnName(SpalteModell, tr("Modell"));
    hm->setColumnName(SpalteSuchtext, QStringLiteral("Suchtext (intern)"));
    hm->setColumnVisible(SpalteHerstellerID, false);
    hm->setColumnVisible(SpalteModellID, false);
    hm->setColumnVisible(SpalteSuchtext, false);

    TzTable *fz = ui->Tab_fahrzeuge;
    setupListe(fz);
    fz->setColumnCount(AnzahlSpaltenFahrzeug);
    // The vehicle ID is kept as text because showFahrzeuge writes it with toString and
    // getFahrzeugID turns it back with fromString.
    const QList<QPair<int, int>> typen{ { SpalteFahrzeugID, TzItem::TypString },
                                        { SpalteTyp, TzItem::TypString },
                                        { SpalteBaujahrVon, TzItem::TypDatum },
                                        { SpalteBaujahrBis, TzItem::TypDatum },
                                        { SpalteKW, TzItem::TypInteger },
                                        { SpaltePS, TzItem::TypInteger },
                                        { SpalteHubraum, TzItem::TypInteger },
                                        { SpalteZylinder, TzItem::TypInteger },
                                        { SpalteVentile, TzItem::TypInteger },
                                        { SpalteKraftstoff, TzItem::TypString },
                                        { SpalteMotor, TzItem::TypString },
                                        { SpalteMotorcodes, TzItem::TypString },
                                        { SpalteAchsen, TzItem::TypString },
                                        { SpalteTragfaehigkeit, TzItem::TypMenge },
                                        { SpalteKonstruktionstyp, TzItem::TypString } };
    for (const auto &typ : typen)
        fz->setColumnType(typ.first, typ.second);
    fz->setColumnName(SpalteFahrzeugID, QStringLiteral("Fahrzeug-ID"));
    fz->setColumnName(SpalteTyp, tr("Typ"));
    fz->setColumnName(SpalteBaujahrVon, tr("Ab Baujahr"));
    fz->setColumnName(SpalteBaujahrBis, tr("Bis Baujahr"));
    // Both power columns carry the same heading; they differ by the cell texts from getLeistungKW
    // and getLeistungPS.
    fz->setColumnName(SpalteKW, tr("Leistung"));
    fz->setColumnName(SpaltePS, tr("Leistung"));
    fz->setColumnName(SpalteHubraum, tr("Hubraum"));
    fz->setColumnName(SpalteZylinder, tr("Zylinder"));
    fz->setColumnName(SpalteVentile, tr("Ventile"));
    fz->setColumnName(SpalteKraftstoff, tr("Kraftstoff"));
    fz->setColumnName(SpalteMotor, tr("Motor"));
    fz->setColumnName(SpalteMotorcodes, tr("Motorcodes"));
    fz->setColumnName(SpalteAchsen, tr("Achsen"));
    fz->setColumnName(SpalteTragfaehigkeit, tr("Tragfähigkeit"));
    fz->setColumnName(SpalteKonstruktionstyp, tr("Konstruktionstyp"));
    fz->setColumnVisible(SpalteFahrzeugID, false);
}

// Loads the makers only while no vehicles are listed, so setting a connector again does not throw
// away what the user has already found. A null connector is just stored.
void WidTecDocFahrzeugAuswahl::setConnector(TecDocConnector *connector)
{
    m_connector = connector;
    if (m_connector && ui->Tab_fahrzeuge->rowCount() == 0) {
        // The type must be set before the load, because loadHerstellerModelle reads it from the
        // combo box.
        if (TecDocSettings *settings = m_connector->getSettings())
            ui->Combo_fahrzeugtyp->setTyp(settings->getFahrzeugTyp());
        loadHerstellerModelle();
    }
}

int WidTecDocFahrzeugAuswahl::getFahrzeugTyp() const
{
    return ui->Combo_fahrzeugtyp->getTyp();
}

// Shows all makers and models of the chosen vehicle type, from the per-type store if it has them,
// otherwise by one request for the makers and one per maker for its models. Returns false only if
// that load was incomplete; without a connector it does nothing and returns true.
bool WidTecDocFahrzeugAuswahl::loadHerstellerModelle()
{
    if (!m_connector)
        return true;
    // The list of all makers is no code's list.
    zeigeCodeHinweis(QString());
    ui->But_hersteller_laden->hide();
    m_herstellerNichtGeladen.clear();
    const int typ = getFahrzeugTyp();
    bool ok = true;

    // An empty list counts as not loaded, so a type for which the catalogue returned no models is
    // asked for again next time.
    if (m_herstellerModelle.value(typ).isEmpty()) {
        Tz::setBusyStatus(true, tr("Fahrzeughersteller werden geladen"));
        // The load counts as failed until the connector reports otherwise through this variable.
        ok = false;
        // The makers and their models are one load: once the user stopped
        // waiting for one of them, no further maker is asked for.
        const QPointer<TecDocConnector> verbindung = m_connector;
        // Held in an optional so that the run can be ended at a chosen point, before any message
        // is shown, rather than at the end of the block.
        std::optional<TecDocConnector::Suchlauf> suchlauf;
        suchlauf.emplace(verbindung);
        const QList<QPair<int, QString>> hersteller = m_connector->getHersteller(ok, typ);

        auto fortschritt = std::make_unique<TzProgressDialog>(tr("Initialisierung der Fahrzeuge"), this);
        fortschritt->slotSetLabelText(tr("Fahrzeugmodelle werden geladen"));
        // One step per maker: with 40 makers the range is 0 to 40, and the bar moves after each
        // maker's models have arrived.
        fortschritt->setRange(0, hersteller.size());
        fortschritt->removeCancelButton();
        fortschritt->show();
        // Ends the status with the makers' text and starts one without text, as the progress
        // dialog now tells what is being loaded. Each start needs its own end; this second one
        // ends after the loop.
        Tz::setBusyStatus(false);
        Tz::setBusyStatus(true, QString());

        QList<HerstellerModell> geladen;
        // Testing ok first means that after a failed makers request no models are asked for at
        // all.
        for (int i = 0; ok && i < hersteller.size(); ++i) {
            const QPair<int, QString> &h = hersteller.at(i);
            fortschritt->slotSetLabelText(tr("Fahrzeugmodelle von %1 werden geladen").arg(h.second));
            // The connector may have gone away while the last answer was awaited.
            if (!m_connector) {
                ok = false;
                break;
            }
            // A maker whose request fails adds nothing. If the third of five makers fails, the
            // list holds the models of the first two, and the last two are not asked for.
            const QList<TecDocModellreihe> modelle = m_connector->getModellreihen(ok, typ, h.first);
            if (!ok)
                break;
            for (const TecDocModellreihe &modell : modelle)
                geladen << HerstellerModell{ h.first, h.second, modell };
            fortschritt->incProgress();
        }
        // Must be read before the reset below, which destroys the object that knows whether the
        // user stopped waiting.
        const bool verlassen = suchlauf->isVerlassen();
        suchlauf.reset();
        Tz::setBusyStatus(false);
        // The dialog is closed before a message or the list appears, so it does not stay open over
        // them.
        fortschritt.reset();
        if (!ok) {
            // What came is shown this once; kept, the list would pass for
            // all makers for the rest of the run. The list says that it is
            // not whole, and why, as long as it shows, with "Erneut laden"
            // beside; a failure's box the catalogue shows itself.
            Tz::setBusyStatus(true, QString());
            showHerstellerModelle(geladen, QList<TecDocFahrzeug::FahrzeugID>());
            Tz::setBusyStatus(false);
            const QString text = TecDocConnector::getOhneAntwortText(
                verbindung, verlassen, tr("Die Fahrzeughersteller und -modelle wurden nicht vollständig geladen. %1"),
                tr("Die Fahrzeughersteller und -modelle konnten nicht vollständig geladen werden. %1"));
            zeigeCodeHinweis(text);
            ui->But_hersteller_laden->show();
            // Kept together with its vehicle type, so that the message can be told apart from the
            // state of another type. The next load clears it.
            m_herstellerNichtGeladen = text;
            m_herstellerNichtGeladenTyp = typ;
            if (verlassen)
                InfoBox::showInformation(text);
            return false;
        }
        // Reached only after a complete load, since the failure branch has returned. The stored
        // list was empty, so appending sets it.
        m_herstellerModelle[typ] << geladen;
    }

    Tz::setBusyStatus(true, QString());
    showHerstellerModelle(m_herstellerModelle.value(typ), QList<TecDocFahrzeug::FahrzeugID>());
    Tz::setBusyStatus(false);
    return ok;
}

// Replaces the maker/model list and resets everything that depends on it: vehicles, search text,
// arrow key start and the loaded model. The vehicle IDs matter only when exactly one row results;
// they then limit the vehicles to these instead of the whole model.
void WidTecDocFahrzeugAuswahl::showHerstellerModelle(const QList<HerstellerModell> &eintraege,
                                                     const QList<TecDocFahrzeug::FahrzeugID> &fahrzeugIds)
{
    ui->Tab_fahrzeuge->setRowCount(0);
    // The pair -1/-1 stands for "no model's vehicles are shown".
    m_geladenesModell = qMakePair(-1, -1);

    TzTable *tab = ui->Tab_hersteller_modelle;
    {
        // Unblocked, filling and clearing the table could report selections or sorting, and each
        // report would start a vehicle load or a filter run on a half-filled list.
        const QSignalBlocker blocker(tab);
        tab->setRowCount(0);
        tab->setRowCount(eintraege.size());
        for (int row = 0; row < eintraege.size(); ++row) {
            const HerstellerModell &eintrag = eintraege.at(row);
            tab->setInteger(row, SpalteHerstellerID, eintrag.herstellerID);
            tab->setInteger(row, SpalteModellID, eintrag.modell.getId());
            tab->setString(row, SpalteHersteller, eintrag.herstellerName);
            tab->setString(row, SpalteModell, eintrag.modell.getName());
            // Maker and model run together without spaces, since the filter looks for words that
            // contain none. Maker "AB" with model "C 20" gives "ABC20", which is found by "ab
            // c20", by "c 20" and also by "bc2".
            tab->setString(row, SpalteSuchtext,
                           QString(eintrag.herstellerName + eintrag.modell.getName()).remove(QLatin1Char(' ')));
            tab->setRowHidden(row, false);
        }
        tab->adjustAllColumns(0, -1);
        tab->clearSelection();
        // With no current cell, currentRow is -1, which loadFahrzeuge takes as "no model chosen".
        tab->setCurrentCell(-1, -1);
    }

    // The filter of an empty text shows every row, as the loop above did.
    {
        // Blocked because the text change would run the filter, which for a single row would load
        // its vehicles without the IDs given here, and then they would be loaded again below.
        const QSignalBlocker blocker(ui->Lineed_suche);
        ui->Lineed_suche->clear();
    }
    m_pfeilNeustart = true;
    ui->Group_typen->hide();

    // A single entry leaves nothing to choose, so its vehicles are loaded at once. The row is made
    // current silently; the selection slot would otherwise start a second load without the IDs.
    if (tab->rowCount() == 1) {
        {
            const QSignalBlocker blocker(tab);
            tab->setCurrentCell(0, SpalteHersteller);
        }
        loadFahrzeuge(true, fahrzeugIds);
    }

    // A quarter for the makers and models, the rest for the vehicles: a width of 1000 gives 250
    // and 750.
    const int breite = width();
    ui->Splitter->setSizes({ breite / 4, breite * 3 / 4 });
}

// Hides each row that lacks one of the typed words; order and case of the words do not matter. An
// empty text has no words, so every row matches. The choice made before is dropped, and only a
// single remaining row is chosen and loaded by itself.
void WidTecDocFahrzeugAuswahl::slotVolltextSucheChanged(QString text)
{
    const QStringList woerter = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TzTable *tab = ui->Tab_hersteller_modelle;
    int sichtbar = 0;
    int letzte = -1;
    for (int row = 0; row < tab->rowCount(); ++row) {
        const QString suchtext = tab->getString(row, SpalteSuchtext);
        bool passt = true;
        for (const QString &wort : woerter) {
            if (!suchtext.contains(wort, Qt::CaseInsensitive)) {
                passt = false;
                break;
            }
        }
        tab->setRowHidden(row, !passt);
        // The last match is remembered because, when the count ends at one, it is the only match.
        if (passt) {
            ++sichtbar;
            letzte = row;
        }
    }
    // The visible rows have changed, so the next arrow key starts from the end of the list again,
    // not from the old row.
    m_pfeilNeustart = true;

    if (sichtbar == 1) {
        // Blocked: the row's vehicles are loaded once, right below.
        {
            const QSignalBlocker blocker(tab);
            tab->setCurrentCell(letzte, SpalteHersteller);
        }
        loadFahrzeuge(true, QList<TecDocFahrzeug::FahrzeugID>());
    } else {
        {
            const QSignalBlocker blocker(tab);
            tab->clearSelection();
            tab->setCurrentCell(-1, -1);
        }
        // With no row chosen, vehicles of the earlier model must not stay. Hiding the group also
        // makes getSelectedFahrzeugID return an empty ID.
        ui->Tab_fahrzeuge->setRowCount(0);
        m_geladenesModell = qMakePair(-1, -1);
        ui->Group_typen->hide();
    }
}

// Rows are hidden by row number, so after a sort the filter has to be worked out again for the new
// order. As after typing, the chosen model is lost unless one row remains.
void WidTecDocFahrzeugAuswahl::slotHerstellerModelleSorted()
{
    slotVolltextSucheChanged(ui->Lineed_suche->text());
}

// Passes false so that the keyboard focus stays where it is while the user moves through the
// models.
void WidTecDocFahrzeugAuswahl::slotHerstellerModellSelected()
{
    loadFahrzeuge(false, QList<TecDocFahrzeug::FahrzeugID>());
}

void WidTecDocFahrzeugAuswahl::slotHerstellerModellDoppelklick(int row, int column)
{
    Q_UNUSED(column)
    TzTable *hm = ui->Tab_hersteller_modelle;
    if (row < 0 || row >= hm->rowCount())
        return;
    // The click before has chosen the row and loaded its vehicles, unless
    // the row was chosen already: its vehicles are loaded again when the
    // list does not show them (the last load failed or was left).
    const QPair<int, int> modell(hm->getInteger(row, SpalteHerstellerID), hm->getInteger(row, SpalteModellID));
    // After a failed load, or one by vehicle IDs, the stored pair is -1/-1 and matches no row, so
    // the double click goes on to load.
    if (hm->currentRow() == row && modell == m_geladenesModell)
        return;
    {
        const QSignalBlocker blocker(hm);
        // The current column is -1 when no cell was current; qMax then falls back to the maker
        // column.
        hm->setCurrentCell(row, qMax(hm->currentColumn(), int(SpalteHersteller)));
    }
    loadFahrzeuge(true, QList<TecDocFahrzeug::FahrzeugID>());
}

// Fetches the vehicles with the given IDs or, if there are none, those of the current maker/model
// row, keeps the ones that fit the entered code and shows them. With neither IDs nor a row it asks
// for nothing and shows an empty list. Loading by ID takes precedence over the row.
void WidTecDocFahrzeugAuswahl::loadFahrzeuge(bool selectFirst, const QList<TecDocFahrzeug::FahrzeugID> &fahrzeugIds)
{
    TzTable *hm = ui->Tab_hersteller_modelle;
    const int row = hm->currentRow();
    if (row >= 0) {
        // This method also runs from the selection slot; a further report from here would load the
        // same vehicles twice.
        const QSignalBlocker blocker(hm);
        hm->setCurrentCell(row, SpalteHersteller);
    }

    // This status is ended in showFahrzeuge, not here. Every path must therefore reach that call;
    // an early return in between would leave the program shown as busy.
    Tz::setBusyStatus(true, tr("Fahrzeugtypen werden geladen"));
    QList<TecDocFahrzeug> behalten;
    // Which model's vehicles the list shows; none while a load failed, so
    // that asking for the model again loads it again.
    m_geladenesModell = qMakePair(-1, -1);
    QString hinweis;
    if (m_connector) {
        // Starts as true, so that having nothing to ask for is not reported as a failure.
        bool ok = true;
        QList<TecDocFahrzeug> fahrzeuge;
        // Becomes null if the connector is deleted while an answer is awaited; the error text
        // below is read only if it still exists.
        const QPointer<TecDocConnector> connector = m_connector;
        if (!fahrzeugIds.isEmpty()) {
            fahrzeuge = m_connector->getFahrzeuge(ok, fahrzeugIds);
        } else if (row >= 0) {
            fahrzeuge = m_connector->getFahrzeugeByModellreihe(ok, getFahrzeugTyp(),
                                                               hm->getInteger(row, SpalteHerstellerID),
                                                               hm->getInteger(row, SpalteModellID));
        }
        // Without a chosen maker/model row there is no vehicle to ask for.
        if (ok) {
            for (const TecDocFahrzeug &fahrzeug : fahrzeuge) {
                if (passtZumCode(fahrzeug))
                    behalten << fahrzeug;
            }
            // Noted only for a whole model's load. Vehicles fetched by ID may be just some of the
            // model's, so a double click must still be able to load them all.
            if (fahrzeugIds.isEmpty() && row >= 0)
                m_geladenesModell = qMakePair(hm->getInteger(row, SpalteHerstellerID),
                                              hm->getInteger(row, SpalteModellID));
        } else if (row >= 0 || !fahrzeugIds.isEmpty()) {
            // An empty list must not read as a model without vehicles.
            const QString grund = connector ? connector->getFehlerText() : QString();
            // A wait the user gave up reads "were not loaded", any other failure "could not be
            // loaded". If the connector is gone, the second wording is used with an empty reason.
            hinweis = connector && connector->getStatusCode() == TecDocConnector::NichtGewartet
                          ? tr("Die Typen wurden nicht geladen: %1").arg(grund)
                          : tr("Die Typen konnten nicht geladen werden: %1").arg(grund);
            // With an empty reason the text ends in ": "; trimming first keeps two spaces from
            // standing before the next sentence.
            hinweis = hinweis.trimmed() + QLatin1Char(' ')
                      + tr("Ein Doppelklick auf das Modell lädt sie erneut.");
        }
    }
    // Called after a failure too, with an empty list, so that no vehicles of another model stay
    // beside the hint.
    showFahrzeuge(behalten);
    ui->Lblv_typen_hinweis->setText(hinweis);
    ui->Lblv_typen_hinweis->setVisible(!hinweis.isEmpty());

    TzTable *fz = ui->Tab_fahrzeuge;
    if (selectFirst && fz->rowCount() > 0) {
        fz->setCurrentCell(0, SpalteTyp);
        // While the user types in the search line, the keys stay there:
        // Return takes the chosen vehicle on from it.
        if (window()->focusWidget() != ui->Lineed_suche)
            fz->setFocus();
    }
}

// Decides whether a vehicle stays in the list for the entered code. No code, or a national code,
// keeps every vehicle; otherwise one KBA number must equal the code, or one engine code must fit
// it. Case is ignored throughout.
bool WidTecDocFahrzeugAuswahl::passtZumCode(const TecDocFahrzeug &fahrzeug) const
{
    if (m_suchCode.isEmpty())
        return true;
    // A national code names one registration, not vehicle data: it does not narrow.
    if (Fahrzeug::getNummerTyp(Fahrzeug::normalizedNummer(m_suchCode)) == Fahrzeug::Natcode)
        return true;
    const QStringList kbaNummern = fahrzeug.getKbaNummern();
    for (const QString &nummer : kbaNummern) {
        if (nummer.compare(m_suchCode, Qt::CaseInsensitive) == 0)
            return true;
    }
    // Without settings the strict comparison applies. With the code "AB1", an engine code "AB12"
    // fits only if the settings allow partial matches.
    const TecDocSettings *settings = m_connector ? m_connector->getSettings() : nullptr;
    const bool exakt = settings ? settings->isMotorcodesExakt() : true;
    const QStringList motorCodes = fahrzeug.getMotorCodes();
    for (const QString &motorCode : motorCodes) {
        if (exakt ? motorCode.compare(m_suchCode, Qt::CaseInsensitive) == 0
                  : motorCode.contains(m_suchCode, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Fills the vehicles table and ends the busy status that loadFahrzeuge began. Many cells get a
// typed value and a separate display text, so that a column can hold plain dates or numbers while
// the user reads the formatted form.
void WidTecDocFahrzeugAuswahl::showFahrzeuge(const QList<TecDocFahrzeug> &fahrzeuge)
{
    TzTable *tab = ui->Tab_fahrzeuge;
    // Fresh cells: display texts of the rows shown before must not stay.
    tab->setRowCount(0);
    tab->setRowCount(fahrzeuge.size());
    for (int row = 0; row < fahrzeuge.size(); ++row) {
        const TecDocFahrzeug &f = fahrzeuge.at(row);
        tab->setString(row, SpalteFahrzeugID, f.getFahrzeugID().toString());
        tab->setString(row, SpalteTyp, f.getTypBezeichnung());
        tab->setDatum(row, SpalteBaujahrVon, f.getBaujahrVon());
        tab->setDisplayText(row, SpalteBaujahrVon, f.getBaujahrVonText());
        tab->setDatum(row, SpalteBaujahrBis, f.getBaujahrBis());
        tab->setDisplayText(row, SpalteBaujahrBis, f.getBaujahrBisText());
        tab->setInteger(row, SpalteKW, f.getKiloWattVon());
        tab->setDisplayText(row, SpalteKW, f.getLeistungKW());
        tab->setInteger(row, SpaltePS, f.getPsVon());
        tab->setDisplayText(row, SpaltePS, f.getLeistungPS());
        tab->setInteger(row, SpalteHubraum, f.getHubraumCcm());
        tab->setDisplayText(row, SpalteHubraum, QString::number(f.getHubraumCcm()) + QStringLiteral(" ccm"));
        tab->setInteger(row, SpalteZylinder, f.getZylinder());
        // Zero means no figure here: the cell keeps the value 0 but shows nothing. Valves are
        // treated the same way.
        tab->setDisplayText(row, SpalteZylinder, f.getZylinder() > 0 ? QString::number(f.getZylinder()) : QString());
        tab->setInteger(row, SpalteVentile, f.getVentile());
        tab->setDisplayText(row, SpalteVentile, f.getVentile() > 0 ? QString::number(f.getVentile()) : QString());
        tab->setString(row, SpalteKraftstoff, f.getKraftstoff());
        tab->setString(row, SpalteMotor, getMotorText(f));
        tab->setString(row, SpalteMotorcodes, Tz::joinStringList(f.getMotorCodes(), true));
        tab->setString(row, SpalteAchsen, f.getAchskonfiguration());
        tab->setMenge(row, SpalteTragfaehigkeit, f.getTonnage());
        if (f.getTonnage().isNull())
            tab->setDisplayText(row, SpalteTragfaehigkeit, QString());
        tab->setString(row, SpalteKonstruktionstyp, f.getAufbauArt());
    }
    // Worked out anew for each list, so a column hidden for one model comes back when the next has
    // content for it. The loop starts after the ID column's concern and leaves that one to the
    // line below.
    for (int column = SpalteTyp; column < AnzahlSpaltenFahrzeug; ++column)
        tab->setColumnVisible(column, !tab->isColumnEmpty(column));
    tab->setColumnVisible(SpalteFahrzeugID, false);

    ui->Group_typen->show();
    Tz::setBusyStatus(false);
    tab->adjustAllColumns(0, -1);
    // A lone vehicle is made current even when the caller did not ask for the first row to be
    // chosen. The focus does not move.
    if (fahrzeuge.size() == 1)
        tab->setCurrentCell(0, SpalteBaujahrVon);
}

// Reads the ID from the row's hidden cell rather than from a list kept beside the table, so it
// stays right after the user sorts. A row outside the table, such as -1, gives an empty ID.
TecDocFahrzeug::FahrzeugID WidTecDocFahrzeugAuswahl::getFahrzeugID(int row) const
{
    const TzTable *tab = ui->Tab_fahrzeuge;
    if (row < 0 || row >= tab->rowCount())
        return TecDocFahrzeug::FahrzeugID();
    return TecDocFahrzeug::FahrzeugID::fromString(tab->getString(row, SpalteFahrzeugID));
}

void WidTecDocFahrzeugAuswahl::slotFahrzeugSelected(int row, int col)
{
    Q_UNUSED(col)
    emit fahrzeugSelected(getFahrzeugID(row));
}

TecDocFahrzeug::FahrzeugID WidTecDocFahrzeugAuswahl::getSelectedFahrzeugID() const
{
    // isHidden tells whether the group itself was hidden, not whether it can be seen right now.
    // The choice therefore still counts while the whole page is covered or not yet shown.
    if (ui->Group_typen->isHidden())
        return TecDocFahrzeug::FahrzeugID();
    return getFahrzeugID(ui->Tab_fahrzeuge->currentRow());
}

// Chooses a row for the arrow keys. The current cell has to be set before the selection is
// reported, because loadFahrzeuge, run by that report, reads the current row to know which model
// to load.
void WidTecDocFahrzeugAuswahl::selectHerstellerModellZeile(int row)
{
    TzTable *tab = ui->Tab_hersteller_modelle;
    const int column = qMax(tab->currentColumn(), int(SpalteHersteller));
    // The selection below reports the new row once.
    {
        const QSignalBlocker blocker(tab);
        tab->setCurrentCell(row, column);
    }
    tab->selectSingleRow(row);
}

// Handles the keys that the focused child has not used. Return works in two steps: from elsewhere
// it goes to the vehicles table, and pressed there it reports the chosen vehicle. Up and Down in
// the search line walk through the visible models without leaving the line.
void WidTecDocFahrzeugAuswahl::keyPressEvent(QKeyEvent *event)
{
    TzTable *fz = ui->Tab_fahrzeuge;
    TzTable *hm = ui->Tab_hersteller_modelle;
    const int key = event->key();

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!fz->hasFocus()) {
            fz->setFocus();
            // The row may be current without being selected; this marks it, so the user sees what
            // a second Return will take.
            if (fz->rowCount() > 0 && fz->currentRow() >= 0)
                fz->selectSingleRow(fz->currentRow());
        } else {
            // With no vehicle chosen this sends an empty ID, so receivers must be ready for one.
            emit fahrzeugSelected(getSelectedFahrzeugID());
        }
        event->accept();
        return;
    }

    if ((key == Qt::Key_Up || key == Qt::Key_Down) && ui->Lineed_suche->hasFocus()) {
        int row = -1;
        if (key == Qt::Key_Up) {
            // A restart begins just past the last row. With five rows of which 3 and 4 are hidden,
            // Up tries 4, then 3, and stops at 2. Running off the top gives a negative row and
            // leaves the choice as it is.
            const int start = m_pfeilNeustart ? hm->rowCount() : hm->currentRow();
            row = start - 1;
            while (row >= 0 && hm->isRowHidden(row))
                --row;
        } else {
            // A restart begins at row 0, otherwise at the row after the current one. Past the last
            // visible row the result is -1, so the choice stays and does not wrap around.
            row = m_pfeilNeustart ? 0 : hm->currentRow() + 1;
            while (row < hm->rowCount() && hm->isRowHidden(row))
                ++row;
            if (row >= hm->rowCount())
                row = -1;
        }
        if (row >= 0)
            selectHerstellerModellZeile(row);
        // From now on the arrows go on from the current row, until a new filter or list sets the
        // flag again.
        m_pfeilNeustart = false;
        event->accept();
        return;
    }

    QWidget::keyPressEvent(event);
}

// The type passed in is not needed, because the load reads it from the combo box through
// getFahrzeugTyp.
void WidTecDocFahrzeugAuswahl::slotFahrzeugTypSelected(TecDocFahrzeug::VehicleType typ)
{
    Q_UNUSED(typ)
    // A code of one vehicle type means nothing for the other. Clearing it
    // loads the makers of the new type (with a connector; without one there
    // is nothing to load): a second load after it would ask again at once
    // for what the user may just have stopped waiting for.
    slotCodeLoeschen();
}
