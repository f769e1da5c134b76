/*
 * Fills the about box once, in its constructor, with values from the Tz helpers; after that the
 * close button is the only control wired here.
 */
#include "client/dlgkordoabout.h"
#include "ui_dlgkordoabout.h"

#include "utils/tzdates.h"
#include "utils/tzicons.h"
#include "utils/tzprogram.h"

DlgKordoAbout::DlgKordoAbout(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DlgKordoAbout>())
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconPelmora));
    ui->PixmapLabel->setPixmap(Tz::getPixmap(Tz::IconPelmora, 185));

    const TzVersion version = Tz::getProduktVersion(Tz::ProduktPelmoraKordo);
    ui->Lblf_kordo->setText(Tz::getProduktName(Tz::ProduktPelmoraKordo) + QLatin1Char('\n') + tr("Version")
                            + QLatin1Char(' ') + version.toString(TzVersion::ZahlText));
    // QT_VERSION_STR is fixed when the client is compiled; a different Qt library loaded at run
    // time does not show here.
    ui->Spalten->setRows({ { tr("Versionsdatum"), Tz::dateToString(Tz::getBuildDatum()) },
                           { tr("Revision"), Tz::getRevision() },
                           { tr("Qt-Version"), QStringLiteral(QT_VERSION_STR) } });

    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    connect(ui->But_schliessen, &QPushButton::clicked, this, &QDialog::accept);
}

// Defaulted here because the header only forward-declares the Ui class, which unique_ptr must know
// in full to delete.
DlgKordoAbout::~DlgKordoAbout() = default;
