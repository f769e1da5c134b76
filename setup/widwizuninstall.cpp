#include "setup/widwizuninstall.h"

#include "setup/widwizfortschritt.h"

WidWizUninstall::WidWizUninstall(QWidget *parent)
    : QWizardPage(parent)
    , fortschritt(new WidWizFortschritt(this, "WidWizUninstall"))
{
}

WidWizUninstall::~WidWizUninstall() = default;

void WidWizUninstall::setPixmap(const QPixmap &pixmap)
{
    fortschritt->setPixmap(pixmap);
}

void WidWizUninstall::setTask(const QString &task)
{
    fortschritt->setTask(task);
}

void WidWizUninstall::setProgressRange(int count)
{
    fortschritt->setRange(count);
    fortschritt->setValue(count);
}

void WidWizUninstall::setBusy()
{
    fortschritt->setBusy();
}

void WidWizUninstall::decProgress()
{
    fortschritt->setValue(fortschritt->getValue() - 1);
}

int WidWizUninstall::getProgressValue() const
{
    return fortschritt->getValue();
}

int WidWizUninstall::getProgressMaximum() const
{
    return fortschritt->getMaximum();
}

void WidWizUninstall::showFinishText(bool kesvan, bool datenbank, bool kordo)
{
    QString text;
    if (kesvan && datenbank)
        text = tr("Kesvan und die Datenbank wurden erfolgreich deinstalliert.");
    else if (kesvan)
        text = tr("Kesvan wurde erfolgreich deinstalliert.");
    else if (datenbank)
        text = tr("Die Datenbank wurde erfolgreich deinstalliert.");
    else if (kordo)
        text = tr("Pelmora kordo wurde erfolgreich deinstalliert.");
    else
        text = tr("Es wurden keine Komponenten zur Deinstallation ausgewählt.");
    fortschritt->showFinishText(text);
}
