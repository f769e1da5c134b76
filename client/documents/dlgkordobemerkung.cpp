#include "client/documents/dlgkordobemerkung.h"
#include "ui_dlgkordobemerkung.h"

#include "utils/tzicons.h"
#include "widgets/infobox.h"

DlgKordoBemerkung::DlgKordoBemerkung(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoBemerkung)
{
    ui->setupUi(this);
    ui->But_senden->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    // Photos only; what is already stored on the server stays as it is.
    ui->Dokumente->setHinzufuegenEnabled(true);
    ui->Dokumente->setUmbenennenModus(WidIDDokumente::NurNeue);
    ui->Dokumente->setLoeschenModus(WidIDDokumente::NurNeue);
    ui->Dokumente->setDokumenteErlaubt(false);

    connect(ui->But_senden, &QPushButton::clicked, this, &DlgKordoBemerkung::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    ui->TextEdit_bemerkung->setFocus();
}

DlgKordoBemerkung::~DlgKordoBemerkung() = default;

QString DlgKordoBemerkung::getBemerkung() const
{
    return ui->TextEdit_bemerkung->toPlainText().trimmed();
}

QList<TzImage> DlgKordoBemerkung::getBilder() const
{
    return ui->Dokumente->getBilder();
}

void DlgKordoBemerkung::accept()
{
    if (!ui->Dokumente->getDokumente().isEmpty() || !getBemerkung().isEmpty()) {
        QDialog::accept();
        return;
    }
    InfoBox::showInformation(tr("Es muss mindestens ein Dokument oder eine Bemerkung angegeben werden."));
}
