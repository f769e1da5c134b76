/*
 * Carries texts between a caller and the input fields of the form, which are the only place they
 * are kept: the setters write into the fields and the getters read them back. A caller presets
 * what it knows before showing the dialog, because the number is selected at that moment, and
 * reads the entries once the dialog is accepted.
 */
#include "client/basket/dlgkordomanuellerartikel.h"
#include "ui_dlgkordomanuellerartikel.h"

#include "utils/tzicons.h"

#include <QShowEvent>

DlgKordoManuellerArtikel::DlgKordoManuellerArtikel(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoManuellerArtikel)
{
    ui->setupUi(this);
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    connect(ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because unique_ptr needs the full Ui class to delete it, and the header only
// declares that class.
DlgKordoManuellerArtikel::~DlgKordoManuellerArtikel() = default;

void DlgKordoManuellerArtikel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Selected before any key can reach the window: a correction replaces
    // the number as it was looked up instead of being appended to it.
    if (!event->spontaneous()) {
        // Spontaneous show events come from the window system, as when a minimised window returns;
        // skipping them leaves the user's cursor and half-typed entries alone.
        ui->Lineed_artikelnummer->selectAll();
        ui->Lineed_artikelnummer->setFocus(Qt::OtherFocusReason);
    }
}

void DlgKordoManuellerArtikel::setInfoText(const QString &text)
{
    ui->Lblv_nicht_gefunden->setText(text);
}

void DlgKordoManuellerArtikel::setArtikelnummer(const QString &artikelnummer)
{
    ui->Lineed_artikelnummer->setText(artikelnummer);
}

void DlgKordoManuellerArtikel::setHersteller(const QString &hersteller)
{
    ui->Lineed_hersteller->setText(hersteller);
}

void DlgKordoManuellerArtikel::setBeschreibung(const QString &beschreibung)
{
    ui->Lineed_beschreibung->setText(beschreibung);
}

QString DlgKordoManuellerArtikel::getArtikelnummer() const
{
    return ui->Lineed_artikelnummer->text();
}

QString DlgKordoManuellerArtikel::getBeschreibung() const
{
    return ui->Lineed_beschreibung->text();
}

QString DlgKordoManuellerArtikel::getHersteller() const
{
    return ui->Lineed_hersteller->text();
}

QString DlgKordoManuellerArtikel::getHinweis() const
{
    return ui->Lineed_hinweis->text();
}
