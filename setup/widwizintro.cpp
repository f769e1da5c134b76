/*
 * Shows the opening text of the assistant for installing or for removing a product. The mode is
 * fixed in the constructor; the setters store name and folder and then let zeigeText build the
 * whole text anew, so they can be called in either order and repeatedly.
 */
#include "setup/widwizintro.h"
#include "ui_widwizintro.h"

#include "utils/tztexts.h"

#include <QDir>

WidWizIntro::WidWizIntro(bool installModus, QWidget *parent)
    : QWizardPage(parent)
    , ui(new Ui::WidWizIntro)
    , install(installModus)
{
    ui->setupUi(this);
    // The notice belongs to installing only, and the mode cannot change later, so hiding it once
    // is enough.
    if (!install)
        ui->Lblf_disclaimer->hide();
}

WidWizIntro::~WidWizIntro() = default;

void WidWizIntro::setApplicationName(const QString &name)
{
    applicationName = name;
    zeigeText();
}

void WidWizIntro::setOrdner(const QString &ordner, bool registriert)
{
    this->ordner = ordner;
    this->registriert = registriert;
    zeigeText();
}

void WidWizIntro::zeigeText()
{
    const QString &name = applicationName;
    // The plus signs bind tighter than the conditional operator, so the sentence about personal
    // settings belongs to the removal text alone.
    QString text = install ? tr("Herzlich willkommen zum Setup von %1. Dieses Programm installiert %1 auf diesem "
                                "Computer.")
                           : tr("Dieses Programm entfernt %1 von diesem Computer. Es werden alle Daten und auch "
                                "eventuell mit dem Programm installierte Datenbanken von der Festplatte "
                                "unwiderruflich gelöscht.")
                // The removal takes the program folders; what each user keeps
                // in their own folders stays, and the user should know that.
                + QLatin1Char(' ')
                + tr("Erhalten bleiben die persönlichen Einstellungen und Protokolldateien der Benutzer in ihren "
                     "eigenen Ordnern; sie können bei Bedarf von Hand gelöscht werden.");
    // Which installation goes, where several may stand side by side.
    if (!install && !ordner.isEmpty())
        text += QLatin1Char(' ')
            + tr("Entfernt wird die Installation im Verzeichnis %2; Dateien darin, die nicht mit der Installation "
                 "kamen, bleiben erhalten.")
                  .replace(QStringLiteral("%2"), QDir::toNativeSeparators(ordner));
    // registriert has an effect only when a folder is set; without one there is no directory for
    // this sentence to refer to.
    if (!install && !ordner.isEmpty() && !registriert)
        text += QLatin1Char(' ')
            + tr("Dieses Verzeichnis ist nicht die registrierte Installation von %1; es kann eine Kopie sein. Bevor "
                 "etwas gelöscht wird, fragt das Setup nach.");
    // The name is filled in last and in one go, because "%1" occurs several times and also in the
    // sentences appended above. The folder therefore uses "%2" and its own replace.
    text.replace(QStringLiteral("%1"), name);
    // A folder of any length breaks where it must.
    ui->Lblv_greeting->setText(Tz::umbrechbar(text));
}

void WidWizIntro::setPixmap(const QPixmap &pixmap)
{
    // Scales to exactly 120 by 260 pixels; without a mode argument Qt does not keep the aspect
    // ratio.
    ui->Lbl_pixmap->setPixmap(pixmap.scaled(120, 260));
}
