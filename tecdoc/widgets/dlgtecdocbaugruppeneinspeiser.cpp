/*
 * Puts the editor for supplier presets into a dialog. The constructor hands the editor its
 * connector, vehicle and supplier ids, then the presets from the settings. The edited presets live
 * in the editor widget, and accept() stores nothing, so the caller has to fetch them with
 * getEinspeiserVorgaben() while the dialog still exists.
 */
#include "tecdoc/widgets/dlgtecdocbaugruppeneinspeiser.h"

#include "ui_dlgtecdocbaugruppeneinspeiser.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"

DlgTecDocBaugruppenEinspeiser::DlgTecDocBaugruppenEinspeiser(TecDocConnector *connector,
                                                             const TecDocFahrzeug::FahrzeugID &fahrzeug,
                                                             const QSet<int> &einspeiserIds, bool aktionen,
                                                             QWidget *parent)
    : TzDialog(parent), ui(std::make_unique<Ui::DlgTecDocBaugruppenEinspeiser>())
{
    ui->setupUi(this);
    setWindowFlags(Tz::getDialogWindowFlags());
    setWindowIcon(Tz::getIcon(Tz::IconMarke));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    WidTecDocBaugruppenEinspeiser *editor = ui->Wid_baugruppen_einspeiser;
    editor->setConnector(connector, fahrzeug, einspeiserIds);
    if (connector && connector->getSettings())
        editor->setEinspeiserVorgaben(connector->getSettings()->getBaugruppenVorgaben());
    editor->setAktionVisible(aktionen);
    connect(ui->But_ok, &QPushButton::clicked, this, &DlgTecDocBaugruppenEinspeiser::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    editor->setSortierungVisible(false);

    // Calling reject() directly would not help here: a later exec() resets the result and shows
    // the window all the same. That is why the end is left to rejectLater().
    if (!editor->hasBaugruppen()) {
        InfoBox::showFehler(tr("Die Baugruppen konnten nicht geladen werden."));
        rejectLater();
    }
}

DlgTecDocBaugruppenEinspeiser::~DlgTecDocBaugruppenEinspeiser() = default;

QMap<int, QList<int>> DlgTecDocBaugruppenEinspeiser::getEinspeiserVorgaben() const
{
    return ui->Wid_baugruppen_einspeiser->getEinspeiserVorgaben();
}

void DlgTecDocBaugruppenEinspeiser::selectBaugruppe(int baugruppenId)
{
    // Ids of 0 or below are ignored and leave the editor's selection as it is.
    if (baugruppenId > 0)
        ui->Wid_baugruppen_einspeiser->selectBaugruppe(baugruppenId);
}

void DlgTecDocBaugruppenEinspeiser::accept()
{
    QDialog::accept();
}
