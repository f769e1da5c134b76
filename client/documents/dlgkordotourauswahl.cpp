/*
 * Lets the clerk pick a day in the calendar and one of that day's departures in a table, and
 * returns the pair as a Wunschtour. The constructor checks that the delivery charge has a tour,
 * prepares the table and steps the calendar forward in search of a day with departures. A change
 * of day runs slotDateChanged, which refills the table from the dialog's own basket. setWunschtour
 * relies on that refill to find an earlier choice again; getWunschtour combines the calendar's day
 * with hidden columns of the current row.
 */
#include "client/documents/dlgkordotourauswahl.h"
#include "ui_dlgkordotourauswahl.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/pelmoratourfahrtliste.h"
#include "utils/tzdates.h"
#include "utils/tzicons.h"
#include "widgets/infobox.h"
#include "widgets/views/tzitem.h"

#include <QPushButton>

namespace {

// How many days, today included, are searched for the first departure.
constexpr int SuchTage = 7;

// The time as the table shows it; a time that stands for "not set" shows
// nothing.
QString uhrzeitText(const Zeit &zeit)
{
    // Midnight counts as not set: 00:00 gives an empty text, 14:30 gives "14:30 Uhr".
    if (!zeit.isValid() || zeit.isMitternacht())
        return QString();
    return DlgKordoTourAuswahl::tr("%1 Uhr").arg(zeit.toQTime().toString(QStringLiteral("hh:mm")));
}

Zeit ortszeit(const Datum &datum)
{
    return datum.isValid() ? datum.toLocalTime().getTime() : Zeit();
}

} // namespace

DlgKordoTourAuswahl::DlgKordoTourAuswahl(const KordoWarenkorb &warenkorb, int zustellGebuehrId, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgKordoTourAuswahl)
{
    ui->setupUi(this);
    if (KordoSettings::instance()->getTouren(zustellGebuehrId, false).isEmpty()) {
        InfoBox::showInformation(tr("Es konnte keine gültige Tour mit der ausgewählten Zustellgebühr gefunden werden."));
        rejectLater();
        return;
    }

    // Both members must be set before the search for a day further down, because slotDateChanged
    // reads them.
    m_warenkorb = warenkorb;
    m_zustellGebuehrId = zustellGebuehrId;
    rememberGeometry(QString(), size());
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    TzTable *tabelle = ui->Tab_zeiten;
    tabelle->setColumnCount(4);
    tabelle->setColumnType(SpalteId, TzItem::TypInteger);
    tabelle->setColumnType(SpalteBestellschluss, TzItem::TypZeit);
    tabelle->setColumnType(SpalteAbfahrt, TzItem::TypZeit);
    tabelle->setColumnType(SpalteAnkunft, TzItem::TypZeit);
    tabelle->setColumnName(SpalteId, QStringLiteral("TourID"));
    tabelle->setColumnName(SpalteBestellschluss, tr("Bestellung bis"));
    tabelle->setColumnName(SpalteAbfahrt, tr("Abfahrt"));
    tabelle->setColumnName(SpalteAnkunft, tr("Geplante Ankunft"));
    // The id and the departure are hidden but still needed: getWunschtour reads both, and the rows
    // are sorted by departure.
    tabelle->setColumnVisible(SpalteId, false);
    tabelle->setColumnVisible(SpalteAbfahrt, false);
    tabelle->setListStyle(0);
    tabelle->verticalHeader()->hide();
    tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);

    connect(ui->But_ok, &QPushButton::clicked, this, &DlgKordoTourAuswahl::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgKordoTourAuswahl::reject);
    connect(ui->Check_keine_tour, &QCheckBox::clicked, this, &DlgKordoTourAuswahl::slotCheckWidgets);
    connect(ui->Calendar, &QCalendarWidget::selectionChanged, this, &DlgKordoTourAuswahl::slotDateChanged);
    // Clicking the button instead of calling accept directly sends a double click down the same
    // path as OK.
    connect(tabelle, &TzTable::doubleClickedCell, ui->But_ok, [this]() { ui->But_ok->animateClick(); });
    // Enter on a departure or a day takes it, as OK does; the table and the
    // calendar keep the key for themselves.
    connect(tabelle, &TzTable::returnPressed, ui->But_ok, [this]() { ui->But_ok->animateClick(); });
    connect(ui->Calendar, &QCalendarWidget::activated, ui->But_ok, [this]() { ui->But_ok->animateClick(); });

    // The first day with a departure; earlier days cannot be chosen.
    const QDate heute = Tz::getHeute();
    // If the first departure is the day after tomorrow, the loop ends at tag 2 and that day
    // becomes the minimum. If no day has one, the calendar stays on the last day tried, today plus
    // 6, with an empty table.
    for (int tag = 0; tag < SuchTage; ++tag) {
        const QDate datum = heute.addDays(tag);
        {
            // Both setters can emit selectionChanged. Blocked, they leave the single direct call
            // below to look the day up once.
            const QSignalBlocker sperre(ui->Calendar);
            ui->Calendar->setMinimumDate(datum);
            ui->Calendar->setSelectedDate(datum);
        }
        slotDateChanged();
        if (!tabelle->isEmpty())
            break;
    }

    if (KordoSettings::instance()->getConfig().getKordo().forceTourAuswahl())
        ui->Check_keine_tour->hide();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete Ui class to
// delete it.
DlgKordoTourAuswahl::~DlgKordoTourAuswahl() = default;

void DlgKordoTourAuswahl::setWunschtour(const Wunschtour &wunschtour)
{
    // A change of day refills the table through selectionChanged before the rows are searched. If
    // the day is already selected, the rows present are the right ones.
    ui->Calendar->setSelectedDate(wunschtour.abfahrtAm.getDate());
    const Zeit zeit = wunschtour.abfahrtAm.getTime();
    TzTable *tabelle = ui->Tab_zeiten;
    for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile) {
        // Id and departure time must both match, so a departure that has been moved to another
        // time is not taken for the earlier choice. Without a match the current selection stays.
        if (tabelle->getInteger(zeile, SpalteId) == wunschtour.tourFahrtId
            && tabelle->getZeit(zeile, SpalteAbfahrt) == zeit) {
            tabelle->setCurrentCell(zeile, SpalteAnkunft);
            tabelle->selectSingleRow(zeile);
            return;
        }
    }
}

Wunschtour DlgKordoTourAuswahl::getWunschtour() const
{
    Wunschtour wunschtour;
    const int zeile = ui->Tab_zeiten->currentRow();
    if (ui->Check_keine_tour->isChecked() || zeile < 0)
        return wunschtour;
    wunschtour.tourFahrtId = ui->Tab_zeiten->getInteger(zeile, SpalteId);
    // The day comes from the calendar and the time from the hidden departure column, not from the
    // arrival the clerk sees. setWunschtour compares with this same time.
    wunschtour.abfahrtAm =
        Datum(ui->Calendar->selectedDate(), ui->Tab_zeiten->getZeit(zeile, SpalteAbfahrt).toQTime());
    return wunschtour;
}

// Only locks the calendar and the table; their selection stays, so unticking the box brings the
// earlier choice back.
void DlgKordoTourAuswahl::slotCheckWidgets()
{
    const bool waehlbar = !ui->Check_keine_tour->isChecked();
    ui->Calendar->setEnabled(waehlbar);
    ui->Tab_zeiten->setEnabled(waehlbar);
}

void DlgKordoTourAuswahl::slotDateChanged()
{
    // Only the mode that ties tours to delivery charges asks for the charge's
    // departures; the others list every tour's.
    const int modus = KordoSettings::instance()->getConfig().getVerhalten().getTourAuswahl();
    // With mode 1 and charge 5 the lookup gets 5, with another mode 0. The check at the start of
    // the constructor uses the charge in either case.
    const int zgid = modus == 1 ? m_zustellGebuehrId : 0;
    const PelmoraTourFahrtListe liste = m_warenkorb.getTourFahrten(ui->Calendar->selectedDate(), zgid, this);

    TzTable *tabelle = ui->Tab_zeiten;
    tabelle->setRowCount(0);
    bool mitSchluss = false;
    for (const PelmoraTourFahrt &fahrt : liste.getTourFahrten()) {
        const int zeile = tabelle->addRow();
        tabelle->setInteger(zeile, SpalteId, fahrt.getId());
        const Zeit schluss = ortszeit(fahrt.getBestellannahmeschluss());
        if (!schluss.isNull() && !schluss.isMitternacht()) {
            tabelle->setZeit(zeile, SpalteBestellschluss, schluss.toQTime());
            mitSchluss = true;
        }
        tabelle->setDisplayText(zeile, SpalteBestellschluss, uhrzeitText(schluss));
        const Zeit geplant = ortszeit(fahrt.getGeplant());
        tabelle->setZeit(zeile, SpalteAbfahrt, geplant.toQTime());
        tabelle->setDisplayText(zeile, SpalteAbfahrt, uhrzeitText(geplant));
        const Zeit ankunft = ortszeit(fahrt.getAnkunft());
        tabelle->setZeit(zeile, SpalteAnkunft, ankunft.toQTime());
        tabelle->setDisplayText(zeile, SpalteAnkunft, uhrzeitText(ankunft));
    }
    // One departure with a deadline is enough to show the column; on a day without deadlines it is
    // hidden.
    tabelle->setColumnVisible(SpalteBestellschluss, mitSchluss);
    tabelle->adjustAllColumns(0);
    if (tabelle->isEmpty())
        return;
    // Sorting has to come before the selection: only then is row 0 the earliest departure, which
    // is offered as the default.
    tabelle->slotSort(SpalteAbfahrt, Qt::AscendingOrder);
    tabelle->setCurrentCell(0, SpalteAnkunft);
    tabelle->selectSingleRow(0);
}

// The checks sit in accept itself, so the OK button, a double click and Enter all pass them.
// Returning early keeps the dialog open.
void DlgKordoTourAuswahl::accept()
{
    if (!ui->Check_keine_tour->isChecked()) {
        if (ui->Tab_zeiten->isEmpty()) {
            InfoBox::showInformation(tr("An diesem Tag wird keine Tour ausgefahren."));
            return;
        }
        if (ui->Tab_zeiten->currentRow() < 0) {
            InfoBox::showInformation(tr("Es muss eine Zeit der Tour ausgewählt werden."));
            return;
        }
    }
    TzDialog::accept();
}
