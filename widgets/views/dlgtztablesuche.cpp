/*
 * Asks for a search word and a scope, starting from the values handed in, and gives both back
 * through getSuchwort() and getScope(). Each change of the text runs slotCheckButton, so a word of
 * nothing but spaces can't be confirmed with the search button.
 */
#include "widgets/views/dlgtztablesuche.h"
#include "ui_dlgtztablesuche.h"

#include "utils/tzicons.h"

DlgTzTableSuche::DlgTzTableSuche(const QString &columnCaption, const QString &searchText, int scope,
                                 QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DlgTzTableSuche)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconSuchen));
    ui->But_suchen->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->Radio_spalte->setText(ui->Radio_spalte->text().arg(columnCaption));

    ui->Lineed_suche->setText(searchText.trimmed());
    // Typing replaces the last word; Return repeats it.
    ui->Lineed_suche->selectAll();
    // Any value other than 1 means the whole table.
    if (scope == 1)
        ui->Radio_spalte->setChecked(true);
    else
        ui->Radio_tabelle->setChecked(true);

    connect(ui->Lineed_suche, &QLineEdit::textChanged, this, &DlgTzTableSuche::slotCheckButton);
    connect(ui->But_suchen, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // The text was set before the connection existed, so the button's first state needs this call.
    slotCheckButton();
}

DlgTzTableSuche::~DlgTzTableSuche() = default;

QString DlgTzTableSuche::getSuchwort() const
{
    return ui->Lineed_suche->text().trimmed();
}

int DlgTzTableSuche::getScope() const
{
    return ui->Radio_tabelle->isChecked() ? 0 : 1;
}

void DlgTzTableSuche::slotCheckButton()
{
    ui->But_suchen->setEnabled(!ui->Lineed_suche->text().trimmed().isEmpty());
}
