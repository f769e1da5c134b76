/*
 * Puts a WidWizFortschritt on a wizard page and words the result of an uninstallation. The run
 * calls setProgressRange first, which fills the bar, and then decProgress for each step down. At
 * the end showFinishText picks one of three forms: a report of failures, a note that nothing was
 * removed because the user kept it, or the normal closing text.
 */
#include "setup/widwizuninstall.h"

#include "setup/setup.h"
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
    // The range comes first so that the value lies within it when it is set. With a count of 40
    // the bar starts at 40 and decProgress takes it to 39.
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
    showFinishText(kesvan, datenbank, kordo, QStringList(), QStringList());
}

void WidWizUninstall::showFinishText(bool kesvan, bool datenbank, bool kordo, const QStringList &entfernt,
                                     const QStringList &fehlgeschlagen, const QStringList &geblieben,
                                     const QStringList &behalten)
{
    // Built ahead for both places that use it. For an empty list the sentence would name no
    // folder, so each use first tests entfernt.
    const QString ordner = entfernt.size() == 1
        ? tr("Entfernt wurde das Verzeichnis %1.").arg(entfernt.first())
        : tr("Entfernt wurden die Verzeichnisse %1.").arg(entfernt.join(QStringLiteral(", ")));
    // Failures come before everything else: the three product flags are not looked at here, and
    // what was removed is told only by folder.
    if (!fehlgeschlagen.isEmpty()) {
        QStringList zeilen{tr("Nicht entfernt werden konnte: %1").arg(fehlgeschlagen.join(QStringLiteral(", ")))};
        if (!entfernt.isEmpty())
            zeilen << ordner;
        // The kept folders stand before those that merely stayed, as in the other two forms.
        zeilen << behalten << geblieben;
        fortschritt->showFinishText(tr("Die Deinstallation konnte nicht vollständig durchgeführt werden."),
                                    zeilen.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                                        + tr("Die Gründe wurden in den Fehlermeldungen genannt. Beheben Sie die "
                                             "Ursache und starten Sie die Deinstallation danach erneut.")
                                        + QLatin1Char(' ') + Setup::getProtokollHinweis());
        return;
    }
    // Kept at the user's word: no failure, and nothing removed but what the page names.
    if (!behalten.isEmpty() && !kesvan && !datenbank && !kordo) {
        // Reached only when a folder was kept and no product flag is set. Without this branch the
        // text below would say that no components had been chosen, although the user did choose
        // and then kept the folder.
        fortschritt->showFinishText(tr("Es wurde nichts deinstalliert."), (behalten + geblieben).join(QStringLiteral("\n\n")));
        return;
    }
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
    if (!entfernt.isEmpty())
        text += QStringLiteral("\n\n") + ordner;
    // Each sentence becomes a paragraph of its own here, while the failure report puts them on
    // single lines.
    for (const QString &satz : behalten + geblieben)
        text += QStringLiteral("\n\n") + satz;
    fortschritt->showFinishText(QString(), text);
}
