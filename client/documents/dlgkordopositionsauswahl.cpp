/*
 * Shows the found lines in a table and hands back the rows the user selects, one or several
 * depending on a checkbox. The constructor fills the table, starts it in single selection and
 * restores the window geometry that the destructor saves. Return or a double click in the table
 * accepts just like the OK button, so the selection is read afterwards, while the dialog object
 * still exists.
 */
#include "client/documents/dlgkordopositionsauswahl.h"
#include "ui_dlgkordopositionsauswahl.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"

DlgKordoPositionsAuswahl::DlgKordoPositionsAuswahl(const QList<PelmoraPosition> &positionen,
                                                   const QString &artikelnummer, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgKordoPositionsAuswahl)
{
    ui->setupUi(this);
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    ui->Tab->setTabellenTyp(KordoPositionsTable::TypPositionsAuswahl);
    ui->Tab->setPositionen(positionen);

    // The label shows the searched number as plain text, whatever it holds.
    ui->Lblv_info->setText(tr("Es wurden mehrere Positionen mit der Artikelnummer \"%1\" gefunden.").arg(artikelnummer));

    // setChecked() does not emit clicked(), the signal the slot listens to, so the slot is called
    // by hand to put the table into single selection.
    ui->Check_mehrfachauswahl->setChecked(false);
    slotMehrfachAuswahl();

    connect(ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Tab, &TzTable::returnPressed, this, &QDialog::accept);
    connect(ui->Tab, &TzTable::doubleClickedCell, this, &QDialog::accept);
    connect(ui->Check_mehrfachauswahl, &QCheckBox::clicked, this, &DlgKordoPositionsAuswahl::slotMehrfachAuswahl);

    Tz::restoreWindowGeometry(KordoSettings::instance()->getTzSettings(), this);
}

DlgKordoPositionsAuswahl::~DlgKordoPositionsAuswahl()
{
    Tz::saveWindowGeometry(KordoSettings::instance()->getTzSettings(), this);
    delete ui;
}

QList<PelmoraPosition> DlgKordoPositionsAuswahl::getMarkiertePositionen() const
{
    return ui->Tab->getMarkiertePositionen();
}

void DlgKordoPositionsAuswahl::setMehrfachAuswahlVisible(bool visible)
{
    ui->Check_mehrfachauswahl->setVisible(visible);
    if (!visible)
        ui->Check_mehrfachauswahl->setChecked(false);
}

void DlgKordoPositionsAuswahl::slotMehrfachAuswahl()
{
    if (ui->Check_mehrfachauswahl->isChecked()) {
        ui->Tab->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return;
    }
    // Rows selected together do not fit the single mode, so the selection is emptied before the
    // switch; the row that was current is then made current again.
    ui->Tab->clearSelection();
    ui->Tab->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->Tab->setCurrentRow(ui->Tab->currentRow());
}
