/*
 * Wraps the settings page in a dialog: the constructor loads the values into the page, and OK has
 * the page check them before it saves them.
 */
#include "tecdoc/widgets/dlgtecdoceinstellungen.h"
#include "ui_dlgtecdoceinstellungen.h"

#include "utils/tzicons.h"

DlgTecDocEinstellungen::DlgTecDocEinstellungen(int ansicht, bool flag, TecDocSettings *settings,
                                               DBTecDocCache *cache, QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgTecDocEinstellungen)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconTecdoc));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->Widget->loadSettings(ansicht, flag, settings, cache);
    connect(ui->But_ok, &QPushButton::clicked, this, &DlgTecDocEinstellungen::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgTecDocEinstellungen::reject);
}

DlgTecDocEinstellungen::~DlgTecDocEinstellungen() = default;

void DlgTecDocEinstellungen::accept()
{
    // When the check fails, nothing is saved and the dialog stays open with the entries, so that
    // the user can correct them.
    if (!ui->Widget->checkEingaben(true))
        return;
    ui->Widget->saveSettings();
    QDialog::accept();
}
