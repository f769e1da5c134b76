/*
 * Runs one shared vehicle finder dialog for its callers. The static operations fetch it with
 * getInstance(), let the finder look for a vehicle by code, and show the dialog when that gives no
 * valid id or a direct hit is not wanted. The choice travels from accept() to them through
 * m_fahrzeugId, and they store the window geometry before they return. An invalid id means that no
 * vehicle was chosen.
 */
#include "tecdoc/widgets/dlgtecdocfahrzeugauswahl.h"
#include "ui_dlgtecdocfahrzeugauswahl.h"

#include "tecdoc/tecdocconnector.h"
#include "utils/tzfensterbezug.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"

namespace {

// Set by the first getInstance() and cleared by the destructor of that same object, so a later
// call builds a new dialog instead of using a dangling pointer.
DlgTecDocFahrzeugAuswahl *s_instanz = nullptr;

} // namespace

DlgTecDocFahrzeugAuswahl::DlgTecDocFahrzeugAuswahl(TecDocConnector *connector, QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgTecDocFahrzeugAuswahl)
{
    ui->setupUi(this);
    setWindowFlags(Tz::getDialogWindowFlags());
    setWindowIcon(Tz::getIcon(Tz::IconFahrzeug));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    ui->WidAuswahl->setConnector(connector);

    connect(ui->WidAuswahl, &WidTecDocFahrzeugAuswahl::fahrzeugSelected, this,
            &DlgTecDocFahrzeugAuswahl::slotFahrzeugSelected);
    connect(ui->But_ok, &QPushButton::clicked, this, &DlgTecDocFahrzeugAuswahl::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgTecDocFahrzeugAuswahl::reject);
}

DlgTecDocFahrzeugAuswahl::~DlgTecDocFahrzeugAuswahl()
{
    if (s_instanz == this)
        s_instanz = nullptr;
}

WidTecDocFahrzeugAuswahl *DlgTecDocFahrzeugAuswahl::getAuswahl() const
{
    return ui->WidAuswahl;
}

void DlgTecDocFahrzeugAuswahl::slotFahrzeugSelected(TecDocFahrzeug::FahrzeugID fahrzeugid)
{
    m_fahrzeugId = fahrzeugid;
    accept();
}

void DlgTecDocFahrzeugAuswahl::accept()
{
    // What counts is the row the finder shows as chosen, whatever a signal carried.
    m_fahrzeugId = ui->WidAuswahl->getSelectedFahrzeugID();
    // Without a valid vehicle the dialog stays open, although m_fahrzeugId has been overwritten by
    // then. The static operations therefore read the member only after ausfuehren() returned true.
    if (m_fahrzeugId.isValid())
        QDialog::accept();
    else
        InfoBox::showInformation(tr("Es muss ein Fahrzeug ausgewählt werden."));
}

DlgTecDocFahrzeugAuswahl *DlgTecDocFahrzeugAuswahl::getInstance(TecDocConnector *connector)
{
    // A new finder has loaded its makers, or said why not: once for the
    // user's one click, and not again here.
    if (!s_instanz)
        s_instanz = new DlgTecDocFahrzeugAuswahl(connector, nullptr);
    else
        s_instanz->ui->WidAuswahl->setConnector(connector);
    TzSettings *store = TecDocConnector::getSettingsStore(connector);
    // The first size applies when there is no store or when nothing could be restored from it.
    if (!store || !Tz::restoreWindowGeometry(store, s_instanz))
        Tz::setErsteGroesse(s_instanz, ErsteGroesse);
    s_instanz->setModal(true);
    return s_instanz;
}

bool DlgTecDocFahrzeugAuswahl::ausfuehren()
{
    Tz::zeigeVorn(this);
    return exec() == QDialog::Accepted;
}

void DlgTecDocFahrzeugAuswahl::saveGeometrie(TecDocConnector *connector)
{
    // The callers went through getInstance() before, which is what sets s_instanz.
    if (TzSettings *store = TecDocConnector::getSettingsStore(connector))
        Tz::saveWindowGeometry(store, s_instanz);
}

TecDocFahrzeug::FahrzeugID DlgTecDocFahrzeugAuswahl::codeAuswahl(TecDocConnector *connector, bool ohneEingabe,
                                                                 QString *code)
{
    DlgTecDocFahrzeugAuswahl *dialog = getInstance(connector);
    WidTecDocFahrzeugAuswahl *finder = dialog->ui->WidAuswahl;
    TecDocFahrzeug::FahrzeugID id = finder->codeEingabe(ohneEingabe);
    // The incoming code counts only when no input is asked for; otherwise the parameter serves
    // purely as output. The result of setCode() is not used here, so a hit for this code still
    // leaves the choice to the dialog unless codeEingabe() gave a valid id.
    if (ohneEingabe && code && !code->isEmpty())
        finder->setCode(*code, Hinweise());

    // A valid id from codeEingabe() skips the dialog. After a cancel, id keeps its invalid value.
    if (!id.isValid() && dialog->ausfuehren())
        id = dialog->m_fahrzeugId;
    // The finder's code goes back after a cancel too.
    if (code)
        *code = finder->getCode();
    saveGeometrie(connector);
    return id;
}

TecDocFahrzeug::FahrzeugID DlgTecDocFahrzeugAuswahl::auswahl(TecDocConnector *connector, const QString &code,
                                                             bool direkt, const Hinweise &hinweise)
{
    DlgTecDocFahrzeugAuswahl *dialog = getInstance(connector);
    TecDocFahrzeug::FahrzeugID id = dialog->ui->WidAuswahl->setCode(code, hinweise);
    // With direkt false the dialog runs even when the code gave a valid vehicle. Cancelling then
    // discards that hit: the result is the invalid id and not the one from setCode().
    if (!id.isValid() || !direkt)
        id = dialog->ausfuehren() ? dialog->m_fahrzeugId : TecDocFahrzeug::FahrzeugID();
    saveGeometrie(connector);
    return id;
}

TecDocFahrzeug::FahrzeugID DlgTecDocFahrzeugAuswahl::getFahrzeugID(TecDocConnector *connector)
{
    return codeAuswahl(connector, false, nullptr);
}

TecDocFahrzeug::FahrzeugID DlgTecDocFahrzeugAuswahl::getFahrzeugIDByCode(TecDocConnector *connector,
                                                                         const QString &code, bool direkt,
                                                                         const Hinweise &hinweise)
{
    return auswahl(connector, code, direkt, hinweise);
}
