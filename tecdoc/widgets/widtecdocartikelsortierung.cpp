/*
 * Keeps the chosen sort kind and price type only in the checked states of two buttons and four
 * radio buttons, with no copy in a member. setSortierung writes a pair into these widgets, and
 * getSortierung works the pair out from them again. A click emits changed() first; the slots then
 * save the price type or bring the widgets into line with the new kind. Mode and permission
 * together decide whether the sales price is offered, so both have to be set before a pair that
 * uses it.
 */
#include "tecdoc/widgets/widtecdocartikelsortierung.h"
#include "ui_widtecdocartikelsortierung.h"

#include "tecdoc/tecdocsettings.h"

#include <QButtonGroup>

WidTecDocArtikelSortierung::WidTecDocArtikelSortierung(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidTecDocArtikelSortierung)
{
    ui->setupUi(this);
    m_verkaufspreisErlaubt = false;
    // m_buttons is still null at this point, which is why setSortierung tests it.
    setSortierung(KeineSortierung, Einkaufspreis);

    // changed() goes out before slotCheckWidgets runs, so the list reads the
    // pair while the radio buttons still show the previous kind; the mapping
    // of getSortierung gives the pair slotCheckWidgets then shows.
    for (QAbstractButton *button : { static_cast<QAbstractButton *>(ui->But_bestand),
                                     static_cast<QAbstractButton *>(ui->But_hersteller),
                                     static_cast<QAbstractButton *>(ui->Radio_bestand),
                                     static_cast<QAbstractButton *>(ui->Radio_hersteller),
                                     static_cast<QAbstractButton *>(ui->Radio_einkaufspreis),
                                     static_cast<QAbstractButton *>(ui->Radio_verkaufspreis) })
        connect(button, &QAbstractButton::clicked, this, &WidTecDocArtikelSortierung::changed);
    connect(ui->Radio_einkaufspreis, &QAbstractButton::clicked, this, &WidTecDocArtikelSortierung::slotSavePreisTyp);
    connect(ui->Radio_verkaufspreis, &QAbstractButton::clicked, this, &WidTecDocArtikelSortierung::slotSavePreisTyp);
    connect(ui->But_hersteller, &QAbstractButton::clicked, this, &WidTecDocArtikelSortierung::slotCheckWidgets);
    connect(ui->But_bestand, &QAbstractButton::clicked, this, &WidTecDocArtikelSortierung::slotCheckWidgets);

    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    m_buttons->addButton(ui->But_hersteller);
    m_buttons->addButton(ui->But_bestand);

    verkaufspreisAbwaehlen();
    ui->Radio_verkaufspreis->hide();
    m_verkaufspreisErlaubt = false;
}

// Defaulted here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
WidTecDocArtikelSortierung::~WidTecDocArtikelSortierung() = default;

// A radio button counts only as the second criterion of the button that is checked. If the bar
// shows HerstellerBestand and the user clicks But_bestand, Radio_bestand is still checked but
// Radio_hersteller is not, so the result is Bestand (2).
WidTecDocArtikelSortierung::Sortierung WidTecDocArtikelSortierung::getSortierung() const
{
    Sortierung sortierung;
    sortierung.preisTyp = ui->Radio_verkaufspreis->isChecked() ? Verkaufspreis : Einkaufspreis;
    if (ui->But_bestand->isChecked())
        sortierung.art = ui->Radio_hersteller->isChecked() ? BestandHersteller : Bestand;
    else if (ui->But_hersteller->isChecked())
        sortierung.art = ui->Radio_bestand->isChecked() ? HerstellerBestand : Hersteller;
    else
        sortierung.art = KeineSortierung;
    return sortierung;
}

void WidTecDocArtikelSortierung::setSortierung(const Sortierung &sortierung)
{
    setSortierung(sortierung.art, sortierung.preisTyp);
}

// setChecked emits no clicked, so a pair set here does not come back as changed(). For the kinds 3
// and 4 the second criterion takes the radio button and preisTyp is not looked at.
void WidTecDocArtikelSortierung::setSortierung(int art, int preisTyp)
{
    if (art < KeineSortierung || art > BestandHersteller)
        art = KeineSortierung;

    const bool hersteller = art == Hersteller || art == HerstellerBestand;
    const bool bestand = art == Bestand || art == BestandHersteller;
    // An exclusive group keeps its checked button; only a free group lets
    // both go off.
    if (m_buttons)
        m_buttons->setExclusive(false);
    ui->But_hersteller->setChecked(hersteller);
    ui->But_bestand->setChecked(bestand);
    if (m_buttons)
        m_buttons->setExclusive(true);

    ui->Wid_radios->setVisible(art != KeineSortierung);

    switch (art) {
    case Hersteller:
    case Bestand:
        // isHidden asks for the radio button's own state, so the test also works while the bar is
        // not on screen. Without the sales price on offer, the pair (1, 1) ends up as (1, 0).
        if (!ui->Radio_verkaufspreis->isHidden() && preisTyp == Verkaufspreis)
            ui->Radio_verkaufspreis->setChecked(true);
        else
            ui->Radio_einkaufspreis->setChecked(true);
        break;
    case HerstellerBestand:
        ui->Radio_bestand->setChecked(true);
        break;
    case BestandHersteller:
        ui->Radio_hersteller->setChecked(true);
        break;
    default:
        break;
    }

    // The criterion that already comes first is not offered as the second one.
    if (hersteller) {
        ui->Radio_hersteller->hide();
        ui->Radio_bestand->show();
    } else if (bestand) {
        ui->Radio_hersteller->show();
        ui->Radio_bestand->hide();
    }
}

bool WidTecDocArtikelSortierung::isVerkaufspreisAngeboten() const
{
    return m_verkaufspreisErlaubt && m_modus != 1;
}

void WidTecDocArtikelSortierung::verkaufspreisAbwaehlen()
{
    if (ui->Radio_verkaufspreis->isChecked())
        ui->Radio_einkaufspreis->setChecked(true);
}

void WidTecDocArtikelSortierung::setModus(int modus)
{
    // A mode outside 0 to 2 is ignored and the previous one stays in force.
    if (modus < 0 || modus > 2)
        return;
    m_modus = modus;
    if (!isVerkaufspreisAngeboten())
        verkaufspreisAbwaehlen();
    ui->Radio_verkaufspreis->setVisible(isVerkaufspreisAngeboten());
}

void WidTecDocArtikelSortierung::setVerkaufspreisErlaubt(bool erlaubt)
{
    // Deselects even when erlaubt is true, so a caller who wants the sales price sets the pair
    // again afterwards.
    verkaufspreisAbwaehlen();
    m_verkaufspreisErlaubt = erlaubt;
    ui->Radio_verkaufspreis->setVisible(isVerkaufspreisAngeboten());
}

void WidTecDocArtikelSortierung::slotCheckWidgets()
{
    setSortierung(getSortierung());
}

void WidTecDocArtikelSortierung::slotSavePreisTyp()
{
    if (TecDocSettings *settings = TecDocSettings::instance(nullptr, TecDocSettings::Abfragen))
        settings->setSortierungPreisTyp(ui->Radio_verkaufspreis->isChecked() ? Verkaufspreis : Einkaufspreis);
}
