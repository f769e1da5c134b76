#include "setup/widwizinstall.h"

#include "setup/setup.h"
#include "setup/widwizfortschritt.h"

WidWizInstall::WidWizInstall(QWidget *parent)
    : QWizardPage(parent)
    , fortschritt(new WidWizFortschritt(this, "WidWizInstall"))
{
}

WidWizInstall::~WidWizInstall() = default;

void WidWizInstall::setPixmap(const QPixmap &pixmap)
{
    fortschritt->setPixmap(pixmap);
}

void WidWizInstall::setTask(const QString &task)
{
    fortschritt->setTask(task);
}

void WidWizInstall::setProgressRange(int count)
{
    fortschritt->setRange(count);
}

void WidWizInstall::incProgress()
{
    fortschritt->setValue(fortschritt->getValue() + 1);
}

void WidWizInstall::setBusy()
{
    fortschritt->setBusy();
}

void WidWizInstall::completeProgress()
{
    fortschritt->complete();
}

int WidWizInstall::getProgressValue() const
{
    return fortschritt->getValue();
}

int WidWizInstall::getProgressMaximum() const
{
    return fortschritt->getMaximum();
}

void WidWizInstall::showFinishText(bool kesvan, bool datenbank, bool kordo, bool kordoApp)
{
    QString text;
    if (kesvan && datenbank)
        text = tr("Kesvan und die Datenbank wurden erfolgreich installiert. Kesvan kann nun gestartet werden. Auf dem "
                  "Desktop wurde ein Symbol zum Starten von Kesvan angelegt.");
    else if (kesvan)
        text = tr("Kesvan wurde erfolgreich installiert und kann nun gestartet werden. Auf dem Desktop wurde ein "
                  "Symbol zum Starten von Kesvan angelegt.");
    else if (datenbank)
        text = tr("Die Datenbank wurde erfolgreich installiert.");
    else if (kordo)
        text = tr("Pelmora kordo wurde erfolgreich installiert und kann nun gestartet werden. Auf dem Desktop wurde "
                  "ein Symbol zum Starten von Pelmora kordo angelegt.");
    else if (kordoApp)
        text = tr("Die Pelmora kordo App wurde erfolgreich installiert und kann nun gestartet werden. Auf dem Desktop "
                  "wurde ein Symbol zum Starten der Pelmora kordo App angelegt.");
    else
        text = tr("Es wurden keine Komponenten zum Installieren ausgewählt.");
    fortschritt->showFinishText(text);
}

void WidWizInstall::showFinishText(const QStringList &installiert, const QStringList &fehlgeschlagen,
                                   const QStringList &erhalten, const QStringList &behalten)
{
    const auto liste = [](const QStringList &namen) {
        QStringList escaped;
        for (const QString &name : namen)
            escaped << name.toHtmlEscaped();
        return escaped.join(QStringLiteral(", "));
    };
    QString text = QStringLiteral("<b>")
        + (fehlgeschlagen.isEmpty() ? tr("Nicht alle ausgewählten Komponenten wurden installiert.")
                                    : tr("Die Installation konnte nicht vollständig durchgeführt werden."))
        + QStringLiteral("</b><br><br>");
    text += installiert.isEmpty() ? tr("Es wurde keine Komponente installiert.")
                                  : tr("Installiert wurde: %1").arg(liste(installiert));
    if (!fehlgeschlagen.isEmpty())
        text += QStringLiteral("<br>") + tr("Nicht installiert werden konnte: %1").arg(liste(fehlgeschlagen));
    // The user's own choice is no failure with a reason to mend.
    if (!behalten.isEmpty())
        text += QStringLiteral("<br>")
            + tr("Nicht installiert, weil Sie das Verzeichnis mit seinen Dateien behalten wollten: %1")
                  .arg(liste(behalten));
    if (!erhalten.isEmpty())
        text += QStringLiteral("<br>")
            + tr("Die bisherige Installation ist unverändert erhalten und kann weiter verwendet werden: %1")
                  .arg(liste(erhalten));
    if (!fehlgeschlagen.isEmpty())
        text += QStringLiteral("<br><br>")
            + tr("Die Gründe wurden in den Fehlermeldungen genannt. Beheben Sie die Ursache und starten Sie das Setup "
                 "danach erneut.")
            + QLatin1Char(' ') + Setup::getProtokollHinweis().toHtmlEscaped();
    else
        text += QStringLiteral("<br><br>")
            + tr("Wählen Sie beim nächsten Setup ein anderes Verzeichnis, wenn Sie die Komponente installieren möchten.");
    fortschritt->showFinishText(text);
}
