#include "setup/widwizdirectory.h"

#include "setup/setupdateinamen.h"
#include "ui_widwizdirectory.h"

#include "setup/pfadlabel.h"

#include "setup/setupplattform.h"
#include "setup/setupverzeichnisse.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzlog.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>

WidWizDirectory::WidWizDirectory(const QString &name, QWidget *parent)
    : QWizardPage(parent)
    , ui(new Ui::WidWizDirectory)
    , applicationName(name)
{
    ui->setupUi(this);
    setzeText(text(tr("%1 wird in das unten angegebene Verzeichnis installiert.")));
    ui->Check_exec_application->setText(text(tr("%1 nach der Installation aus&führen")));
    connect(ui->But_suchen, &QPushButton::clicked, this, &WidWizDirectory::slotSearchDir);
    // The wizard takes its minimum size from its page only when the page's
    // texts change: so it makes room for every line of a long path, once
    // the page's layouts have taken the label's new height.
    connect(
        ui->Lblv_directory, &PfadLabel::zeilenGeaendert, this,
        [this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            setSubTitle(subTitle());
        },
        Qt::QueuedConnection);
    ui->But_suchen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
}

WidWizDirectory::~WidWizDirectory() = default;

int WidWizDirectory::melde(bool frage, const QString &text, const QStringList &knoepfe, int standard, int escape)
{
    if (frage)
        Tz::logInfo(QStringLiteral("Frage"), text);
    else
        Tz::logError(QStringLiteral("Fehlermeldung"), text);
    // Every box of the page is the library's error box, the advice to a
    // normal account too (its title "Fehler"); the log tells a question.
    const int antwort = InfoBox::showFehler(text, knoepfe.value(0), knoepfe.value(1), knoepfe.value(2), standard,
                                            knoepfe.isEmpty() ? -1 : escape);
    if (knoepfe.size() > 1) {
        QString knopf = knoepfe.value(antwort);
        Tz::logInfo(QStringLiteral("Antwort"), knopf.isEmpty() ? QStringLiteral("keine (Fenster geschlossen)")
                                                               : knopf.remove(QLatin1Char('&')));
    }
    return antwort;
}

void WidWizDirectory::setzeText(const QString &text)
{
    // A folder of any length breaks where it must.
    ui->Lblv_application->setText(Tz::umbrechbar(text));
}

QString WidWizDirectory::text(const QString &muster) const
{
    QString ergebnis = muster;
    return ergebnis.replace(QStringLiteral("%1"), applicationName);
}

void WidWizDirectory::setPixmap(const QPixmap &pixmap)
{
    ui->Lbl_pixmap->setPixmap(pixmap);
}

QString WidWizDirectory::getOrdnerName(const QString &name)
{
    QString bereinigt = name;
    if (!Tz::isTzOffice())
        bereinigt.remove(Tz::getRegularExpression(Tz::MusterKeinBuchstabeZiffer, false));
    return bereinigt.trimmed();
}

void WidWizDirectory::setApplicationDirName(const QString &name)
{
    const QString bereinigt = getOrdnerName(name);
    if (!bereinigt.isEmpty())
        applicationDirName = bereinigt;
}

void WidWizDirectory::setDirectory(const QDir &neu, bool changeable)
{
    directory = neu;
    // The folder name is recognised in any letter case: a user who chose a
    // folder of that name meant it, and gets no second level of the same name.
    if (applicationDirName.isEmpty())
        directory = QDir(directory.absolutePath());
    else if (directory.dirName().toLower() != applicationDirName.toLower())
        directory = QDir(directory.absoluteFilePath(applicationDirName));

    const QString pfad = directory.absolutePath();
    ui->Lblv_directory->setPfad(SetupDateinamen::getLesbarNativ(pfad));
    ui->But_suchen->setEnabled(changeable);
    if (changeable) {
        // Where the product is installed already: updated there, or left
        // standing beside a new installation.
        const QString &installiert = vorhandeneInstallation;
        if (installiert.isEmpty())
            setzeText(text(tr("%1 wird in das unten angegebene Verzeichnis installiert.")));
        else if (installiert == QDir::cleanPath(pfad))
            setzeText(
                text(tr("%1 ist bereits im unten angegebenen Verzeichnis installiert; diese Installation wird "
                        "aktualisiert.")));
        else
            setzeText(
                text(tr("%1 wird in das unten angegebene Verzeichnis installiert. Die Installation von %1 in %2 "
                        "bleibt daneben bestehen."))
                    .replace(QStringLiteral("%2"), QDir::toNativeSeparators(installiert)));
        ui->Group_verzeichnis->setTitle(tr("Zielverzeichnis"));
    } else {
        setzeText(
            text(tr("%1 wird aus dem unten angegebenen Verzeichnis mit dem lokalen Computer verknüpft.")));
        ui->Group_verzeichnis->setTitle(tr("Quellverzeichnis"));
    }
    zeigeNichtInstallierbar();
    emit directoryPathChanged(pfad);
    emit completeChanged();
}

void WidWizDirectory::setNichtInstallierbar(const QString &grund)
{
    nichtInstallierbar = grund;
    zeigeNichtInstallierbar();
}

void WidWizDirectory::zeigeNichtInstallierbar()
{
    if (nichtInstallierbar.isEmpty())
        return;
    setzeText(nichtInstallierbar);
    ui->Lblf_hint->setText(text(tr("Klicken Sie auf \"Weiter\", um ohne %1 fortzufahren.")));
    ui->Group_verzeichnis->hide();
    ui->But_suchen->setEnabled(false);
}

void WidWizDirectory::setVorhandeneInstallation(const QDir &ordner)
{
    vorhandeneInstallation = QDir::cleanPath(ordner.absolutePath());
    setDirectory(directory, ui->But_suchen->isEnabled());
}

void WidWizDirectory::setExecApplicationVisible(bool visible)
{
    ui->Check_exec_application->setVisible(visible);
    if (!visible)
        ui->Check_exec_application->setChecked(false);
}

bool WidWizDirectory::isExecApplicationChecked() const
{
    return ui->Check_exec_application->isChecked();
}

bool WidWizDirectory::isDirectoryWritable() const
{
    return SetupVerzeichnisse::isBeschreibbar(directory);
}

void WidWizDirectory::slotSetInvalidDirectoryPath(QString invalid_path)
{
    invalidDirectoryPath = invalid_path;
}

void WidWizDirectory::slotSearchDir()
{
    waehleVerzeichnis();
}

bool WidWizDirectory::waehleVerzeichnis()
{
    // The proposed target usually does not exist yet: the chooser opens at
    // the deepest folder of its path that does, never at the current folder
    // that a chooser falls back to.
    QDir start(directory.absolutePath());
    while (!start.exists() && !start.isRoot()) {
        const QString oben = QFileInfo(start.absolutePath()).absolutePath();
        if (oben == start.absolutePath())
            break;
        start.setPath(oben);
    }
    const QString gewaehlt = TzMeldung::getExistingDirectory(tr("Verzeichnis wählen"), start.absolutePath(), this,
                                                             QFileDialog::ShowDirsOnly);
    if (gewaehlt.isEmpty())
        return false;
    setDirectory(QDir(gewaehlt), ui->But_suchen->isEnabled());
    return true;
}

bool WidWizDirectory::validatePage()
{
    // Nothing is made for the product, so no folder needs to be right.
    if (!nichtInstallierbar.isEmpty())
        return true;
    const QString pfad = directory.absolutePath();
    if (!invalidDirectoryPath.isEmpty()
        && SetupVerzeichnisse::liegtIn(pfad, QDir::fromNativeSeparators(invalidDirectoryPath))) {
        melde(false, text(tr("Das ausgewählte Verzeichnis für %1 ist ungültig, da es ein Unterverzeichnis von %2 ist"))
                         .replace(QStringLiteral("%2"), QDir::toNativeSeparators(invalidDirectoryPath)));
        return false;
    }
    const bool ohneAdmin =
        !SetupPlattform::instance()->isAdministrator() && !SetupVerzeichnisse::liegtIn(pfad, QDir::home().absolutePath());
    // A folder of the product's own, also for a page that adds no folder
    // level (the database): the products' folders never lie in each other.
    const QString benutzerVerzeichnis = QDir::homePath() + QStringLiteral("/Vellgrund/")
        + (applicationDirName.isEmpty() ? getOrdnerName(applicationName) : applicationDirName);
    // A folder the product would refuse is never proposed.
    const bool benutzerVerzeichnisGeht = !ohneAdmin || !ordnerPruefung || ordnerPruefung(benutzerVerzeichnis);
    if (!isDirectoryWritable()) {
        const QString keineRechte = text(tr("Für das angegebene Verzeichnis für %1 bestehen keine Schreibrechte."));
        if (!ohneAdmin || !benutzerVerzeichnisGeht) {
            melde(false, keineRechte);
            return false;
        }
        // Without administrator rights the folders for all users are closed;
        // the user's own folder is where the installation can go.
        const int antwort = melde(
            false,
            keineRechte + QLatin1Char(' ')
                + text(tr("Soll %1 stattdessen in Ihr eigenes Benutzerverzeichnis (%2) installiert werden?"))
                      .replace(QStringLiteral("%2"), QDir::toNativeSeparators(benutzerVerzeichnis)),
            {tr("&Benutzerverzeichnis verwenden"), tr("&Anderes Verzeichnis wählen")}, 0, 1);
        if (antwort == 0)
            setDirectory(QDir(benutzerVerzeichnis), ui->But_suchen->isEnabled());
        return false;
    }
    // Advice to an account without administrator rights is a question, no
    // error; the log keeps it with the answer, as the run's own boxes.
    if (ohneAdmin && !benutzerVerzeichnisGeht) {
        if (melde(true,
                  text(tr("Sie sind nicht als Administrator am System angemeldet. Soll trotzdem versucht werden, %1 "
                          "ins angegebene Verzeichnis zu installieren?")),
                  {tr("&Ja"), tr("&Nein")}, 1, 1)
            != 0)
            return false;
    } else if (ohneAdmin) {
        const int antwort = melde(
            true,
            text(tr("Sie sind nicht als Administrator am System angemeldet. Aus diesem Grund wird empfohlen, %1 in das "
                    "eigene Benutzerverzeichnis zu installieren. Soll trotzdem versucht werden, %1 ins angegebene "
                    "Verzeichnis zu installieren?")),
            {tr("&Ja"), tr("&Benutzerverzeichnis verwenden"), tr("&Nein")}, 1, 1);
        if (antwort != 0) {
            if (antwort != 2)
                setDirectory(QDir(benutzerVerzeichnis), ui->But_suchen->isEnabled());
            return false;
        }
    }
    emit directoryPathChanged(pfad);
    return true;
}
