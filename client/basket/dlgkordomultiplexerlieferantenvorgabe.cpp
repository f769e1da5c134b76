/*
 * Translates a supplier rule into the state of radio buttons, a check box and combo boxes, and
 * back again. The constructor fills the combo boxes first, because showVorgabe then picks their
 * entries by the data stored with them. slotCheckWidgets greys out what the chosen mode does not
 * use, once at the end of construction and again after clicks. getVorgabe reads the widgets afresh
 * on each call and builds a new rule, so the one passed in is never changed.
 */
#include "client/basket/dlgkordomultiplexerlieferantenvorgabe.h"
#include "ui_dlgkordomultiplexerlieferantenvorgabe.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"

#include <QList>
#include <QPair>

DlgKordoMultiplexerLieferantenVorgabe::DlgKordoMultiplexerLieferantenVorgabe(const KordoLieferantenVorgabe &vorgabe,
                                                                             QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgKordoMultiplexerLieferantenVorgabe)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconLieferant));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    // Collected as pairs first so that they can be sorted before they enter the combo box. The id
    // travels as item data, which makes the lookup independent of the position in the list.
    QList<QPair<int, QString>> lieferanten;
    for (const MultiplexerLieferant &lieferant : KordoSettings::instance()->getKonfigMultiplexerLieferanten())
        lieferanten.append({lieferant.id, lieferant.name});
    Tz::sortNummerNamen(lieferanten, false);
    for (const auto &lieferant : lieferanten)
        ui->Combo_fester_lieferant->addItem(lieferant.second, lieferant.first);

    // Keeping the supplier despite missing stock (AusweichenBeibehalten) is no entry here; the
    // cleared check box stands for it.
    for (QComboBox *combo : {ui->Combo_fester_lieferant_fehlender_bestand, ui->Combo_fester_lieferant_unbekannt}) {
        combo->addItem(tr("Interaktiv"), int(KordoLieferantenVorgabe::AusweichenInteraktiv));
        combo->addItem(tr("Günstigster mit Verfügbarkeit"), int(KordoLieferantenVorgabe::AusweichenGuenstigster));
    }

    showVorgabe(vorgabe);

    // Both buttons merely close the dialog with a result code; the caller fetches the rule through
    // getVorgabe.
    connect(ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user's action and not from setChecked, so what showVorgabe set has
    // triggered no slot.
    connect(ui->Radio_manuell, &QRadioButton::clicked, this, &DlgKordoMultiplexerLieferantenVorgabe::slotCheckWidgets);
    connect(ui->Radio_billigster_mit_bestand, &QRadioButton::clicked, this,
            &DlgKordoMultiplexerLieferantenVorgabe::slotCheckWidgets);
    connect(ui->Radio_fester_lieferant, &QRadioButton::clicked, this,
            &DlgKordoMultiplexerLieferantenVorgabe::slotCheckWidgets);
    connect(ui->Check_fester_lieferant_fehlender_bestand, &QCheckBox::clicked, this,
            &DlgKordoMultiplexerLieferantenVorgabe::slotCheckWidgets);

    // Brings the enabled states in line with the rule just shown.
    slotCheckWidgets();
}

// Defined here, where the Ui class is complete, as unique_ptr needs that to delete it.
DlgKordoMultiplexerLieferantenVorgabe::~DlgKordoMultiplexerLieferantenVorgabe() = default;

void DlgKordoMultiplexerLieferantenVorgabe::showVorgabe(const KordoLieferantenVorgabe &vorgabe)
{
    switch (vorgabe.modus) {
    case KordoLieferantenVorgabe::Interaktiv:
        ui->Radio_manuell->setChecked(true);
        break;
    case KordoLieferantenVorgabe::Guenstigster:
        ui->Radio_billigster_mit_bestand->setChecked(true);
        break;
    case KordoLieferantenVorgabe::FesterLieferant: {
        ui->Radio_fester_lieferant->setChecked(true);
        // A supplier that is no longer configured leaves the first one shown.
        const int lieferant = ui->Combo_fester_lieferant->findData(vorgabe.lieferantId);
        if (lieferant >= 0)
            ui->Combo_fester_lieferant->setCurrentIndex(lieferant);
        // findData would return -1 for this value and leave the combo box blank, so the first
        // entry is preselected for a user who ticks the box later.
        if (vorgabe.beiFehlenderVerfuegbarkeit == KordoLieferantenVorgabe::AusweichenBeibehalten) {
            ui->Check_fester_lieferant_fehlender_bestand->setChecked(false);
            ui->Combo_fester_lieferant_fehlender_bestand->setCurrentIndex(0);
        } else {
            ui->Check_fester_lieferant_fehlender_bestand->setChecked(true);
            ui->Combo_fester_lieferant_fehlender_bestand->setCurrentIndex(
                ui->Combo_fester_lieferant_fehlender_bestand->findData(vorgabe.beiFehlenderVerfuegbarkeit));
        }
        ui->Combo_fester_lieferant_unbekannt->setCurrentIndex(
            ui->Combo_fester_lieferant_unbekannt->findData(vorgabe.beiUnbekannt));
        break;
    }
    default:
        break;
    }
}

KordoLieferantenVorgabe DlgKordoMultiplexerLieferantenVorgabe::getVorgabe() const
{
    // Outside the fixed-supplier mode the supplier and both fall-backs keep the values of a
    // default-constructed rule, even if the disabled combo boxes still show a choice.
    KordoLieferantenVorgabe vorgabe;
    if (ui->Radio_manuell->isChecked()) {
        vorgabe.modus = KordoLieferantenVorgabe::Interaktiv;
    } else if (ui->Radio_billigster_mit_bestand->isChecked()) {
        vorgabe.modus = KordoLieferantenVorgabe::Guenstigster;
    } else {
        vorgabe.modus = KordoLieferantenVorgabe::FesterLieferant;
        vorgabe.lieferantId = Tz::getComboDataInt(ui->Combo_fester_lieferant);
        // The tick decides before the combo box: with it cleared, a selected "Interaktiv" is
        // ignored and AusweichenBeibehalten is returned.
        vorgabe.beiFehlenderVerfuegbarkeit = ui->Check_fester_lieferant_fehlender_bestand->isChecked()
                                                 ? Tz::getComboDataInt(ui->Combo_fester_lieferant_fehlender_bestand)
                                                 : int(KordoLieferantenVorgabe::AusweichenBeibehalten);
        vorgabe.beiUnbekannt = Tz::getComboDataInt(ui->Combo_fester_lieferant_unbekannt);
    }
    return vorgabe;
}

// Derives everything from the current widget state, so it may run at any time and repeatedly.
void DlgKordoMultiplexerLieferantenVorgabe::slotCheckWidgets()
{
    const bool fest = ui->Radio_fester_lieferant->isChecked();
    ui->wid_fester_lieferant_fallback->setEnabled(fest);
    ui->Combo_fester_lieferant->setEnabled(fest);
    // Depends on the tick alone, not on the mode.
    ui->Combo_fester_lieferant_fehlender_bestand->setEnabled(ui->Check_fester_lieferant_fehlender_bestand->isChecked());
}
