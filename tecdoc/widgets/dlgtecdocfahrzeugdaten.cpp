/*
 * Loads the vehicles of an article together with their hints and shows them in a sortable table.
 * All requests run inside the constructor, so the caller has to look at isAbgebrochen() and
 * isFehlgeschlagen() before showing the dialog. If either is set, the loaded vehicles are dropped
 * and the table has no rows. Picking a vehicle from the context menu accepts the dialog and then
 * emits its id, which is read back from the hidden ID column.
 */
#include "tecdoc/widgets/dlgtecdocfahrzeugdaten.h"
#include "ui_dlgtecdocfahrzeugdaten.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/views/tzitem.h"

#include <QHeaderView>
#include <QMenu>
#include <QPointer>

DlgTecDocFahrzeugDaten::DlgTecDocFahrzeugDaten(int tecdocArtikelID,
                                               const QList<TecDocFahrzeug::FahrzeugID> &fahrzeugIds,
                                               TecDocConnector *connector, QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgTecDocFahrzeugDaten)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconFahrzeug));
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    // Kept in a member of its own, so that the destructor can save the geometry without asking the
    // connector, which may be gone by then.
    if (TecDocSettings *settings = connector ? connector->getSettings() : nullptr)
        m_store = settings->getTzSettings();

    TzTable *tab = ui->Tab;
    tab->setSelectionMode(QAbstractItemView::SingleSelection);
    tab->setSelectionBehavior(QAbstractItemView::SelectRows);
    tab->setSortingEnabled(true);
    tab->setHideCurrentCellSelection(false);
    tab->verticalHeader()->hide();
    tab->setColumnCount(AnzahlSpalten);
    for (int column = 0; column < AnzahlSpalten; ++column)
        tab->setColumnType(column, column == SpaltePS || column == SpalteKW ? TzItem::TypInteger
                                                                             : TzItem::TypString);
    tab->setColumnName(SpalteID, QStringLiteral("ID"));
    tab->setColumnName(SpalteModell, tr("Modell"));
    tab->setColumnName(SpalteTyp, tr("Typ"));
    tab->setColumnName(SpalteKraftstoff, tr("Kraftstoff"));
    tab->setColumnName(SpaltePS, tr("Leistung"));
    tab->setColumnName(SpalteKW, tr("Leistung"));
    tab->setColumnName(SpalteBaujahr, tr("Baujahr"));
    tab->setColumnName(SpalteKBA, tr("KBA-Nummern"));
    tab->setColumnName(SpalteMotorcodes, tr("Motorcodes"));
    tab->setColumnName(SpalteHinweise, tr("Hinweise"));

    // The vehicles and the hints of each are one search: once the user
    // stopped waiting for one of its answers, or one of them failed, nothing
    // further is asked for, and the list stays empty for the caller to say
    // why: a part of it would read as all vehicles, an empty hint as none.
    QList<TecDocFahrzeug> fahrzeuge;
    QStringList hinweise;
    QPointer<TecDocConnector> verbindung(connector);
    {
        // Covers the vehicle request and the hint requests as one run. The object ends with this
        // block, so both flags have to be worked out from it before the closing brace.
        const TecDocConnector::Suchlauf suchlauf(verbindung);
        // Without a connector this stays false, and the load counts as failed unless it counts as
        // abandoned.
        bool ok = false;
        if (verbindung)
            fahrzeuge = verbindung->getFahrzeuge(ok, fahrzeugIds);
        // The connector may go away while the criteria are awaited.
        for (int row = 0; row < fahrzeuge.size() && ok && verbindung && !suchlauf.isVerlassen(); ++row)
            hinweise << getHinweise(ok, verbindung, tecdocArtikelID, fahrzeuge.at(row).getFahrzeugID());
        // Leaving the wait takes precedence over failing, so the two flags are never both true. If
        // the user leaves and ok is false as well, m_abgebrochen is true and m_fehlgeschlagen
        // false, and the caller need not report an error.
        m_abgebrochen = suchlauf.isVerlassen();
        m_fehlgeschlagen = !m_abgebrochen && !ok;
    }
    if (m_abgebrochen || m_fehlgeschlagen)
        fahrzeuge.clear();
    tab->setRowCount(fahrzeuge.size());
    for (int row = 0; row < fahrzeuge.size(); ++row) {
        const TecDocFahrzeug &f = fahrzeuge.at(row);
        // slotContextMenuRequested() turns this text back into an id with fromString(), so the
        // cell must keep exactly the form that toString() gives.
        tab->setString(row, SpalteID, f.getFahrzeugID().toString());
        tab->setString(row, SpalteModell, f.getBezeichnung());
        tab->setString(row, SpalteTyp, Tz::joinStringList(f.getModellCodes(), true));
        tab->setString(row, SpalteKraftstoff, f.getKraftstoff());
        // The cell's value is the number and the readable text is only its display, so that 90 and
        // 110 can be ordered as numbers. Compared as strings, "110" would come before "90".
        tab->setInteger(row, SpaltePS, f.getPsVon());
        tab->setDisplayText(row, SpaltePS, f.getLeistungPS());
        tab->setInteger(row, SpalteKW, f.getKiloWattVon());
        tab->setDisplayText(row, SpalteKW, f.getLeistungKW());
        tab->setString(row, SpalteBaujahr, f.getBaujahre());
        tab->setString(row, SpalteKBA, Tz::joinStringList(f.getKbaNummern(), true));
        tab->setString(row, SpalteMotorcodes, Tz::joinStringList(f.getMotorCodes(), true));
        if (row < hinweise.size())
            tab->setString(row, SpalteHinweise, hinweise.at(row));
    }
    // The title takes maker and model series from the first vehicle in load order, whichever row
    // the table sorts to the top. With no vehicles the title from the form remains.
    if (!fahrzeuge.isEmpty()) {
        const TecDocFahrzeug &erstes = fahrzeuge.first();
        setWindowTitle(tr("Fahrzeugdaten für %1")
                           .arg(erstes.getHerstellerName() + QLatin1Char(' ') + erstes.getModellreiheName()));
    }

    tab->sortByColumn(SpalteModell, Qt::AscendingOrder);
    tab->adjustAllColumns(0, -1);
    // Columns without any content are hidden to leave room for the others. This has to follow the
    // filling, as it looks at the cells.
    for (int column = SpalteModell; column < AnzahlSpalten; ++column)
        tab->setColumnVisible(column, !tab->isColumnEmpty(column));
    // Hidden but still needed: once the rows are sorted, this cell is the link from a row to its
    // vehicle.
    tab->setColumnVisible(SpalteID, false);

    connect(tab, &TzTable::contextMenuRequested, this, &DlgTecDocFahrzeugDaten::slotContextMenuRequested);
    connect(ui->But_schliessen, &QPushButton::clicked, this, &QDialog::accept);

    if (m_store)
        Tz::restoreWindowGeometry(m_store, this);
}

DlgTecDocFahrzeugDaten::~DlgTecDocFahrzeugDaten()
{
    if (m_store)
        Tz::saveWindowGeometry(m_store, this);
}

// Turns each criterion into "description: values" and joins the texts; a description "Achse" with
// the value text "Vorne" becomes "Achse: Vorne". An empty result with ok true means there are no
// hints, while ok false means the request failed. The constructor passes its own ok, so one
// failure also stops its loop over the remaining vehicles.
QString DlgTecDocFahrzeugDaten::getHinweise(bool &ok, TecDocConnector *connector, int tecdocArtikelID,
                                            const TecDocFahrzeug::FahrzeugID &fahrzeugId)
{
    ok = false;
    const QList<TecDocArtikel::Kriterium> kriterien = connector->getFahrzeugKriterien(ok, tecdocArtikelID, fahrzeugId);
    QStringList texte;
    for (const TecDocArtikel::Kriterium &kriterium : kriterien)
        texte << kriterium.beschreibung + QStringLiteral(": ") + kriterium.getWerteText(true);
    return Tz::joinStringList(texte, true);
}

void DlgTecDocFahrzeugDaten::slotContextMenuRequested(int row, int col)
{
    Q_UNUSED(col)
    TzTable *tab = ui->Tab;
    // A request from outside the rows has no vehicle to offer, so no menu appears.
    if (row < 0 || row >= tab->rowCount())
        return;
    // Read before the menu runs: the rows may not stay where they are meanwhile.
    const TecDocFahrzeug::FahrzeugID id = TecDocFahrzeug::FahrzeugID::fromString(tab->getString(row, SpalteID));

    QMenu menu(this);
    QAction *auswaehlen = menu.addAction(Tz::getIcon(Tz::IconFahrzeug), tr("Fahrzeug im Katalog auswählen"));
    // exec() returns null when the menu is closed without a choice, which does not equal the
    // action, so the dialog then stays open.
    if (menu.exec(tab->getContextMenuPosition()) == auswaehlen) {
        // The dialog is ended before the signal, so a receiver that turns to the catalogue finds
        // it already accepted.
        accept();
        emit wantFahrzeug(id);
    }
}
