/*
 * Edits one supplier's link to an outside ordering system: access data, the fee used for each
 * delivery charge, and a bonus per data supplier. Fill it with setOnlineSystemDaten first and
 * setEinstellungen second, because choosing a system rebuilds the link rows and would wipe links
 * set earlier. The fees in m_zustellGebuehren and the type in the combo together decide which
 * choices the rows offer, and m_zeilen keeps those rows for the later check. Before reading the
 * values back, checkEingaben tells whether the page may be saved. Bonuses can also come from a CSV
 * file, under the same range as typed ones.
 */
#include "client/settings/widonlinesystemdatenkordomultiplexer.h"
#include "ui_widonlinesystemdatenkordomultiplexer.h"

#include "client/faviconworkerkordo.h"
#include "protocol/client/kordosettings.h"
#include "utils/import/dateibase.h"
#include "utils/import/dateicsv.h"
#include "utils/tztexts.h"
#include "widgets/import/dlgcsvimport.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"

#include <QHeaderView>
#include <QSet>

#include <algorithm>

namespace {

// Column positions of the bonus table. A row is identified by the id in its SpEinspeiserId cell
// and not by its position, since the table is sorted by maker name after filling.
enum HerstellerSpalte { SpHersteller = 0, SpEinspeiserId = 1, SpBonus = 2 };

// Context under which the set-up of the last bonus import is kept.
const QString ImportKontext = QStringLiteral("Zielbonus");

} // namespace

WidOnlineSystemDatenKordoMultiplexer::WidOnlineSystemDatenKordoMultiplexer(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidOnlineSystemDatenKordoMultiplexer)
{
    // Creates the child widgets, so it has to run before any access through ui.
    ui->setupUi(this);
    ui->TabWid->setTabIcon(ui->TabWid->indexOf(ui->tab_zugangsdaten), Tz::getIcon(Tz::IconUrkunde255));
    ui->TabWid->setTabIcon(ui->TabWid->indexOf(ui->tab_zustellgebuehren), Tz::getIcon(Tz::IconZustellung));
    ui->TabWid->setTabIcon(ui->TabWid->indexOf(ui->tab_lieferanteneinstellungen), Tz::getIcon(Tz::IconLieferant));

    ui->But_zielbonus_import->setIcon(Tz::getIcon(Tz::IconImport));

    // The kinds the multiplexer server offers; the combo runs the worker,
    // which brings the favicons of the kinds without a logo of their own.
    ui->Combo_onlinesystem->setOnlineSysteme(KordoSettings::instance()->getOnlineSystemTypen(),
                                             new FaviconWorkerKordo(16));

    TzTable *tabelle = ui->Tab_zielbonus;
    tabelle->verticalHeader()->hide();
    tabelle->setColumnCount(3);
    tabelle->setColumnName(SpHersteller, tr("Hersteller"));
    tabelle->setColumnType(SpHersteller, TzItem::TypString);
    tabelle->setColumnName(SpEinspeiserId, tr("Einspeiser-ID"));
    tabelle->setColumnType(SpEinspeiserId, TzItem::TypInteger);
    tabelle->setColumnAlignment(SpEinspeiserId, Qt::AlignHCenter | Qt::AlignVCenter);
    tabelle->setColumnName(SpBonus, tr("Bonus"));
    tabelle->setColumnType(SpBonus, TzItem::TypProzent);

    // Connected after the combo is filled, so a type change signalled during the filling does not
    // reach the slot.
    connect(ui->Combo_onlinesystem, &ComboOnlineSystem::currentTypChanged, this,
            &WidOnlineSystemDatenKordoMultiplexer::slotOnlineSystemChanged);
    connect(tabelle, &TzTable::contentChanged, this, &WidOnlineSystemDatenKordoMultiplexer::slotZielBonusChanged);
    connect(ui->But_zielbonus_import, &QPushButton::clicked, this,
            &WidOnlineSystemDatenKordoMultiplexer::slotZielBonusImportieren);
    // The access data may be on a tab the user left: a failed check brings
    // them to the front before it names the missing field.
    connect(ui->ZugangsDaten, &WidOnlineSystemDaten::wantFocus, this,
            [this] { ui->TabWid->setCurrentWidget(ui->tab_zugangsdaten); });
    // The table has no rows yet, so this hides the bonus group until setEinstellungen brings some.
    slotCheckWidgets();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
WidOnlineSystemDatenKordoMultiplexer::~WidOnlineSystemDatenKordoMultiplexer() = default;

// Builds one list of choices and gives it to every charge with a positive id. With an optional fee
// and the supplier fees (3, A), (3, B), (7, C), the choices have the values -5, 0, 3 and 7: the
// second fee with id 3 is dropped because a value must name one choice only.
QList<WidStringComboZuordnung::Zeile>
WidOnlineSystemDatenKordoMultiplexer::getZustellGebuehrZeilen(OnlineSystemDaten::Typ typ,
                                                              const QList<QPair<int, QString>> &gebuehren,
                                                              const PelmoraConfig &config)
{
    const bool mitGebuehren = OnlineSystemDaten::hatZustellGebuehr(typ);
    // This choice is there for every kind of system. checkEingaben relies on that: a row with more
    // than one choice has something real to link.
    QList<WidStringComboZuordnung::Auswahl> wahl{{NichtVerwenden, Tz::IconLeer, tr("Nicht verwenden")}};
    if (mitGebuehren) {
        if (OnlineSystemDaten::isZustellGebuehrOptional(typ))
            wahl.append({0, Tz::IconAmpelGruen, tr("Ohne Zustellgebühr bestellen")});
        const QSet<QString> bekannt = config.getKordo().getOnlineSystemZustellGebuehren(typ);
        QSet<int> werte;
        // Starting with the values already offered keeps a supplier fee with id 0 or -5 from
        // appearing beside the fixed choice of the same value.
        for (const WidStringComboZuordnung::Auswahl &w : qAsConst(wahl))
            werte.insert(w.wert);
        for (const auto &gebuehr : gebuehren) {
            if (werte.contains(gebuehr.first))
                continue;
            werte.insert(gebuehr.first);
            wahl.append({gebuehr.first, OnlineSystemDaten::getZustellGebuehrIcon(typ, gebuehr.second, bekannt),
                         gebuehr.second});
        }
    } else {
        // A system without fees turns the row into a plain yes or no, with 0 as the yes. The
        // supplier's fees are ignored here even if some were passed.
        wahl.append({0, Tz::IconLeer, tr("Verwenden")});
    }

    QList<WidStringComboZuordnung::Zeile> zeilen;
    for (int i = 0; i < config.getZustellGebuehrAnzahl(); ++i) {
        const WebZustellGebuehr charge = config.getZustellGebuehrAt(i);
        // Charges without a positive id get no row and so can never be linked.
        if (charge.getId() <= 0)
            continue;
        WidStringComboZuordnung::Zeile zeile;
        zeile.id = charge.getId();
        zeile.text = mitGebuehren ? tr("%1 bestellen als:").arg(charge.getName())
                                   : charge.getName() + QLatin1Char(':');
        zeile.auswahl = wahl;
        zeilen << zeile;
    }
    return zeilen;
}

// Takes the entries from the full legend and keeps those whose icon occurs in some row. The order
// is therefore that of the full legend, not of the rows, and without rows the legend is empty.
QList<QPair<Tz::Icon, QString>>
WidOnlineSystemDatenKordoMultiplexer::getZustellGebuehrLegende(const QList<WidStringComboZuordnung::Zeile> &zeilen)
{
    QSet<int> icons;
    for (const WidStringComboZuordnung::Zeile &zeile : zeilen)
        for (const WidStringComboZuordnung::Auswahl &wahl : zeile.auswahl)
            icons.insert(wahl.icon);
    QList<QPair<Tz::Icon, QString>> legende;
    for (const auto &eintrag : OnlineSystemDaten::getZustellGebuehrLegende())
        if (icons.contains(eintrag.first))
            legende << eintrag;
    return legende;
}

// Rebuilds rows and legend from the combo's type, the stored fees and the current configuration.
// All choices made so far are lost, so a caller that wants links shown has to set them afterwards.
void WidOnlineSystemDatenKordoMultiplexer::refreshZustellGebuehrLinks()
{
    m_zeilen = getZustellGebuehrZeilen(ui->Combo_onlinesystem->getTyp(), m_zustellGebuehren,
                                       KordoSettings::instance()->getConfig());
    // Kept in step with m_zeilen, as setEinstellungen goes through these ids to find rows without
    // a link.
    m_zeilenIds.clear();
    for (const WidStringComboZuordnung::Zeile &zeile : qAsConst(m_zeilen))
        m_zeilenIds << zeile.id;
    // Every row starts without a choice.
    ui->ZustellGebuehren->setZeilen(m_zeilen, -1);
    ui->ZustellGebuehren->clearLegende();
    for (const auto &eintrag : getZustellGebuehrLegende(m_zeilen))
        ui->ZustellGebuehren->addLegende(eintrag.first, eintrag.second);
}

void WidOnlineSystemDatenKordoMultiplexer::setOnlineSystemDaten(const OnlineSystemDaten &daten)
{
    ui->ZugangsDaten->setEnabled(false);
    ui->Combo_onlinesystem->setTyp(daten.getTyp());
    // Called directly so that fields, links and the front tab are reset even if the combo signals
    // nothing, for instance because the type was already selected.
    slotOnlineSystemChanged(daten.getTyp());
    // Has to follow the slot, which empties the access data.
    ui->ZugangsDaten->setOnlineSystemDaten(daten);
    ui->ZugangsDaten->setEnabled(true);
}

// Runs for a choice by the user and for a record being loaded. The fees in m_zustellGebuehren stay
// as they are; only the rows built from them change.
void WidOnlineSystemDatenKordoMultiplexer::slotOnlineSystemChanged(OnlineSystemDaten::Typ typ)
{
    ui->ZugangsDaten->setOptionen(KordoSettings::instance()->getOnlineSystemFelder(typ));
    // Another system starts from empty access data and unchosen links. The
    // description is the supplier's name, not an access datum: it stays, so
    // that the messages of the check still name the supplier.
    OnlineSystemDaten leer;
    leer.setTyp(ui->Combo_onlinesystem->getTyp());
    // Read before the next line overwrites the fields it comes from.
    leer.setBeschreibung(ui->ZugangsDaten->getOnlineSystemDaten().getBeschreibung());
    ui->ZugangsDaten->setOnlineSystemDaten(leer);
    refreshZustellGebuehrLinks();
    // Type 0 means no system is chosen: there is nothing to enter, and checkEingaben then asks for
    // no link either.
    ui->TabWid->setEnabled(typ != 0);
    ui->TabWid->setCurrentWidget(ui->tab_zugangsdaten);
}

void WidOnlineSystemDatenKordoMultiplexer::setEinstellungen(const MultiplexerLieferantEinstellungen &einstellungen,
                                                            const QMap<int, Prozent> &zielBoni)
{
    // Must be stored before the refresh, which builds the choices from it; otherwise the links
    // below would meet the fees of the previous supplier.
    m_zustellGebuehren = einstellungen.getZustellGebuehren();
    QList<QPair<int, int>> links = einstellungen.getZustellGebuehrLinks();
    refreshZustellGebuehrLinks();
    // Gives each row without a stored link the explicit choice to link nothing. With rows 4 and 9
    // and the stored link (4, 12), the pair (9, -5) is added.
    for (int id : qAsConst(m_zeilenIds)) {
        bool verlinkt = false;
        for (const auto &link : qAsConst(links))
            verlinkt = verlinkt || link.first == id;
        if (!verlinkt)
            links.append({id, NichtVerwenden});
    }
    // Links of charges the configuration no longer has find no row and are
    // dropped with the next save.
    ui->ZustellGebuehren->setZuordnungen(links);
    ui->MultiplexerLieferantenEinstellungen->loadEinstellungen(einstellungen);

    TzTable *tabelle = ui->Tab_zielbonus;
    const QList<int> ids = einstellungen.getEinspeiserIDs();
    tabelle->setRowCount(ids.size());
    for (int row = 0; row < ids.size(); ++row) {
        tabelle->setString(row, SpHersteller, einstellungen.getEinspeiserName(ids.at(row)));
        tabelle->setInteger(row, SpEinspeiserId, ids.at(row));
        // Only a start value: setZielBoni at the end writes the real bonus.
        tabelle->setProzent(row, SpBonus, Prozent(0.0));
        tabelle->setEditable(row, SpBonus, true);
    }
    // Sorted once all cells are filled, since the loop above addresses rows by their index in ids.
    // The bonuses may follow later because they are looked up by id.
    tabelle->sortByColumn(SpHersteller, Qt::AscendingOrder);
    setZielBoni(zielBoni);
}

// Replaces all bonuses instead of merging: a row whose id is missing from the map goes back to 0
// %, and map entries without a row are ignored.
void WidOnlineSystemDatenKordoMultiplexer::setZielBoni(const QMap<int, Prozent> &zielBoni)
{
    TzTable *tabelle = ui->Tab_zielbonus;
    for (int row = 0; row < tabelle->rowCount(); ++row)
        tabelle->setProzent(row, SpBonus, zielBoni.value(tabelle->getInteger(row, SpEinspeiserId), Prozent(0.0)));
    slotCheckWidgets();
}

void WidOnlineSystemDatenKordoMultiplexer::slotCheckWidgets()
{
    // A supplier without data suppliers has no bonuses to edit, so the whole group disappears.
    ui->Group_zielbonus->setVisible(ui->Tab_zielbonus->rowCount() > 0);
    ui->Tab_zielbonus->adjustAllColumns(0, -1);
}

OnlineSystemDaten WidOnlineSystemDatenKordoMultiplexer::getOnlineSystemDaten() const
{
    return ui->ZugangsDaten->getOnlineSystemDaten();
}

// Returns the links worth storing. From (4, 12), (9, -5) and (11, 0) the first and last remain: 0
// is a real choice, ordering without a fee or simply using the charge.
QList<QPair<int, int>> WidOnlineSystemDatenKordoMultiplexer::leseLinks() const
{
    QList<QPair<int, int>> links = ui->ZustellGebuehren->getZuordnungen();
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const QPair<int, int> &link) { return link.second == NichtVerwenden; }),
                links.end());
    return links;
}

MultiplexerLieferantEinstellungen WidOnlineSystemDatenKordoMultiplexer::getEinstellungen() const
{
    MultiplexerLieferantEinstellungen einstellungen;
    einstellungen.setZustellGebuehrLinks(leseLinks());
    ui->MultiplexerLieferantenEinstellungen->saveEinstellungen(einstellungen);
    return einstellungen;
}

// Should an id occur in two rows, the lower row wins, as insert replaces the earlier value.
QMap<int, Prozent> WidOnlineSystemDatenKordoMultiplexer::getZielBoni() const
{
    QMap<int, Prozent> boni;
    const TzTable *tabelle = ui->Tab_zielbonus;
    for (int row = 0; row < tabelle->rowCount(); ++row)
        boni.insert(tabelle->getInteger(row, SpEinspeiserId), tabelle->getProzent(row, SpBonus));
    return boni;
}

// Checks the access data first, then the links. The name passed in is used in the link message
// only.
bool WidOnlineSystemDatenKordoMultiplexer::checkEingaben(const QString &lieferantName)
{
    if (!ui->ZugangsDaten->checkZugangsdaten())
        return false;
    if (ui->Combo_onlinesystem->getTyp() == 0)
        return true;
    // One link is enough; the other charges may stay unused.
    if (!leseLinks().isEmpty())
        return true;
    // When no row offers anything to link (the configuration has no delivery
    // charges, or the system takes fees the supplier does not have), asking
    // for a link would keep the whole dialog from ever being saved.
    bool verlinkbar = false;
    for (const WidStringComboZuordnung::Zeile &zeile : qAsConst(m_zeilen))
        verlinkbar = verlinkbar || zeile.auswahl.size() > 1;
    if (!verlinkbar)
        return true;
    // Brings the tab forward before the message opens, so the user sees the rows it speaks of.
    ui->TabWid->setCurrentWidget(ui->tab_zustellgebuehren);
    InfoBox::showFehler(tr("Beim Lieferanten %1 muss mindestens eine Zustellgebühr zugewiesen werden.")
                            .arg(lieferantName));
    return false;
}

// The result counts writes, not distinct rows. If the file holds 17 with 5 %, 17 with 8 % and 99
// with 3 %, and only 17 is in the table, row 17 ends at 8 % and the result is 2.
int WidOnlineSystemDatenKordoMultiplexer::importiereZielBoni(DateiBase &datei)
{
    if (!datei.hasAttribut(ImportEinspeiserId) || !datei.hasAttribut(ImportBonus)) {
        InfoBox::showInformation(
            tr("Um einen Import aus einer CSV-Datei zu starten, müssen beide Spalten zugewiesen werden."));
        return -1;
    }
    TzTable *tabelle = ui->Tab_zielbonus;
    int anzahl = 0;
    datei.open(true);
    // Any result other than 0 ends the loop; bonuses written up to then stay in the table.
    while (datei.readNextRecord() == 0) {
        bool ok = false;
        // An id that is not a whole number counts as 0 and is then compared with the rows like any
        // other.
        int id = datei.getAttributWert(ImportEinspeiserId).trimmed().toInt(&ok);
        if (!ok)
            id = 0;
        for (int row = 0; row < tabelle->rowCount(); ++row) {
            if (tabelle->getInteger(row, SpEinspeiserId) != id)
                continue;
            // The range a typed bonus must keep holds for imported ones too.
            const Prozent bonus(datei.getAttributWert(ImportBonus));
            // Both limits are allowed, so 0 % and 100 % are taken. A refused value leaves the
            // row's present bonus alone.
            if (!bonus.isValid() || bonus < Prozent(0.0) || Prozent::getHundert() < bonus)
                continue;
            tabelle->setProzent(row, SpBonus, bonus);
            ++anzahl;
        }
    }
    datei.closeDatei();
    InfoBox::showInformation(Tz::getAnzahlText(anzahl, tr("Es wurde ein Zielbonus erfolgreich importiert."),
                                               tr("Es wurden %1 Zielboni importiert.").arg(anzahl),
                                               tr("Es wurde kein Zielbonus importiert.")));
    return anzahl;
}

void WidOnlineSystemDatenKordoMultiplexer::slotZielBonusImportieren()
{
    QList<QPair<int, QString>> attribute{{ImportEinspeiserId, tr("Einspeiser-ID")}, {ImportBonus, tr("Bonus")}};
    Tz::sortNummerNamen(attribute);
    DlgCSVImport dlg(attribute, {ImportEinspeiserId, ImportBonus}, this);
    // Offers the column assignment of the last import again, so a file of the same layout needs no
    // new set-up.
    dlg.setImportFormat(KordoSettings::instance()->getCSVImportFormat(ImportKontext));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // A set-up that imports nothing is not worth keeping.
    if (importiereZielBoni(*dlg.getDateiCSV()) < 0)
        return;
    // Also reached when no bonus matched: only the -1 for an unassigned column returns earlier.
    KordoSettings::instance()->setCSVImportFormat(ImportKontext, dlg.getImportFormat());
}

void WidOnlineSystemDatenKordoMultiplexer::slotZielBonusChanged(int row, int col, QVariant value)
{
    // Other columns carry no bonus, and a row outside the table has no cell to restore.
    if (col != SpBonus || row < 0 || row >= ui->Tab_zielbonus->rowCount())
        return;
    const Prozent bonus(value.toString());
    if (bonus.isValid() && Prozent(0.0) <= bonus && bonus <= Prozent::getHundert())
        return;
    InfoBox::showFehler(tr("Es muss ein gültiger Prozentwert zwischen 0% und 100% eingegeben werden."));
    // Puts back the value from before the edit, so a refused entry such as 101 never reaches
    // getZielBoni.
    ui->Tab_zielbonus->restoreEditValue();
}
