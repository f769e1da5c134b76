/*
 * Shows the dealer's contact data in labels, with web site and e-mail as links that open in the
 * desktop's own programs. No copy of the data is kept: setConfig overwrites the labels, and isLeer
 * judges by their text, so its answer reflects the latest setConfig.
 */
#include "client/widfirmendaten.h"
#include "ui_widfirmendaten.h"

#include "protocol/client/pelmoraconfigkordo.h"
#include "protocol/model/clienttype.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"

#include <QDesktopServices>
#include <QUrl>

WidFirmenDaten::WidFirmenDaten(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::WidFirmenDaten>())
{
    ui->setupUi(this);
    connect(ui->Lblv_website, &QLabel::linkActivated, this, &WidFirmenDaten::slotOpenLink);
    connect(ui->Lblv_email, &QLabel::linkActivated, this, &WidFirmenDaten::slotOpenLink);
}

WidFirmenDaten::~WidFirmenDaten() = default;

// Can be called again with another configuration, as texts, links, focus and picture are all set
// anew.
void WidFirmenDaten::setConfig(const PelmoraConfigKordo &kordo)
{
    ui->Lblv_firma->setText(kordo.getKontaktFirma());
    ui->Lblv_strasse->setText(kordo.getKontaktStrasse());
    // Trimming removes the joining space when postcode or town is missing. With both missing the
    // text is empty, which isLeer depends on.
    ui->Lblv_ort->setText((kordo.getKontaktPlz() + QLatin1Char(' ') + kordo.getKontaktOrt()).trimmed());
    ui->Lblv_telefon->setText(kordo.getKontaktTelefon());
    ui->Lblv_telefax->setText(kordo.getKontaktTelefax());
    ui->Lblv_mobil->setText(kordo.getKontaktHandy());

    const QString website = kordo.getKontaktWebsite();
    if (website.isEmpty()) {
        ui->Lblv_website->clear();
    } else {
        QString ziel = website;
        // Without a scheme QUrl would read the entry as a relative path. Only the target gets the
        // prefix; the label shows the entry unchanged.
        if (!ziel.startsWith(QLatin1String("http://")) && !ziel.startsWith(QLatin1String("https://")))
            ziel.prepend(QLatin1String("http://"));
        ui->Lblv_website->setText(Tz::getHtmlLink(website, QUrl(ziel)));
    }
    ui->Lblv_email->setText(Tz::getHtmlMailLink(kordo.getKontaktEmail()));
    // Tab walks only to the links there are; an empty line or a plain
    // address would be a stop where Return does nothing.
    for (QLabel *link : {ui->Lblv_website, ui->Lblv_email})
        link->setFocusPolicy(link->text().startsWith(QLatin1String("<a ")) ? Qt::StrongFocus : Qt::NoFocus);

    QImage bild = kordo.getLogo(ClientKordo);
    if (bild.isNull())
        bild = Tz::getImage(Tz::IconPelmora, 256);
    // Keeps the proportions: a logo of 400 by 200 becomes 200 by 100.
    if (!bild.isNull())
        bild = bild.scaledToHeight(100, Qt::SmoothTransformation);
    // Hides the frame when neither logo nor substitute picture could be had.
    ui->Frame_image->setVisible(!bild.isNull());
    if (!bild.isNull())
        ui->Lblv_image->setPixmap(QPixmap::fromImage(bild));
}

bool WidFirmenDaten::isLeer() const
{
    for (const QLabel *label : { ui->Lblv_firma, ui->Lblv_strasse, ui->Lblv_ort, ui->Lblv_telefon,
                                 ui->Lblv_telefax, ui->Lblv_mobil }) {
        if (!label->text().isEmpty())
            return false;
    }
    return true;
}

void WidFirmenDaten::slotOpenLink(const QString &link)
{
    QDesktopServices::openUrl(QUrl(link));
}
