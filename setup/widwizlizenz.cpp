/*
 * Couples the check box for installing a product with its licence agreement. User input and the
 * setters end in slotCheckWidgets, which enables the agreement and makes the wizard ask isComplete
 * again.
 */
#include "setup/widwizlizenz.h"
#include "ui_widwizlizenz.h"

WidWizLizenz::WidWizLizenz(const QString &applicationName, QWidget *parent)
    : QWizardPage(parent)
    , ui(new Ui::WidWizLizenz)
{
    ui->setupUi(this);
    QString text = tr("%1 jetzt &installieren");
    text.replace(QStringLiteral("%1"), applicationName);
    ui->Check_install->setText(text);
    // The clicked signal comes from the user's action and not from setChecked, which is why
    // setInstallOption calls the slot itself.
    connect(ui->Check_install, &QCheckBox::clicked, this, &WidWizLizenz::slotCheckWidgets);
    connect(ui->Eula, &WidEula::changed, this, &WidWizLizenz::slotCheckWidgets);
    slotCheckWidgets();
}

WidWizLizenz::~WidWizLizenz() = default;

void WidWizLizenz::setInstallOption(bool ticked, bool visible)
{
    ui->Check_install->setChecked(visible ? ticked : true);
    ui->Check_install->setVisible(visible);
    slotCheckWidgets();
}

void WidWizLizenz::setEulaText(const QString &text)
{
    ui->Eula->setText(text);
}

void WidWizLizenz::setEulaAccepted(bool accepted)
{
    ui->Eula->setAccepted(accepted);
    slotCheckWidgets();
}

bool WidWizLizenz::isInstallSelected() const
{
    return ui->Check_install->isChecked() && ui->Eula->isAccepted();
}

bool WidWizLizenz::isComplete() const
{
    // An unticked box completes the page although isInstallSelected then answers false: leaving
    // the product out needs no agreement.
    return !ui->Check_install->isChecked() || ui->Eula->isAccepted();
}

void WidWizLizenz::slotCheckWidgets()
{
    ui->Eula->setEnabled(ui->Check_install->isChecked());
    emit completeChanged();
}
