#include "setup/setup.h"

#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setuppostgresql.h"
#include "setup/setupprodukte.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizuninstall.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "widgets/infobox.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// A folder as the assistant compares it: absolute, cleaned, links resolved
// where the folder exists.
QString getVergleichsPfad(const QDir &verzeichnis)
{
    const QString kanonisch = verzeichnis.canonicalPath();
    return QDir::cleanPath(kanonisch.isEmpty() ? verzeichnis.absolutePath() : kanonisch);
}

// Whether the program lies inside the folder (links resolved on both sides).
bool liegtImOrdner(const QString &programm, const QDir &ordner)
{
    if (programm.isEmpty())
        return false;
    const QFileInfo info(QDir::fromNativeSeparators(programm));
    const QString kanonisch = info.canonicalFilePath();
    const QString pfad = QDir::cleanPath(kanonisch.isEmpty() ? info.absoluteFilePath() : kanonisch);
    return pfad.startsWith(getVergleichsPfad(ordner) + QLatin1Char('/'));
}

} // namespace

void Setup::uninstall()
{
    hideRunButtons();
    Tz::logInfo(QStringLiteral("Deinstallation"), QDir::toNativeSeparators(programDir.absolutePath()));
    UninstallResult result;
    // The database goes with Kesvan; the apps and the client bring only themselves.
    if (hasKesvan) {
        uninstallKesvan(result);
        uninstallPostgreSQL(result);
    }
    if (hasPelmoraKordo)
        uninstallPelmoraKordo(result);
    if (hasKesvanApp)
        uninstallKesvanApp(result);
    if (hasPelmoraKordoApp)
        uninstallPelmoraKordoApp(result);
    removeTemporaryCopy();
    Tz::logInfo(QStringLiteral("Deinstallation beendet"),
                QStringLiteral("Kesvan %1, Datenbank %2, Pelmora kordo %3")
                    .arg(result.kesvan ? QStringLiteral("entfernt") : QStringLiteral("nicht entfernt"),
                         result.datenbank ? QStringLiteral("entfernt") : QStringLiteral("nicht entfernt"),
                         result.kordo ? QStringLiteral("entfernt") : QStringLiteral("nicht entfernt")));
    uninstallPage->showFinishText(result.kesvan, result.datenbank, result.kordo);
    finishRun();
}

void Setup::uninstallKesvan(UninstallResult &result)
{
    const QDir ordner(getTargetDirectory(QStringLiteral("Kesvan"),
                                         setupSettings->getString(QStringLiteral("KesvanDirectory"), QString()),
                                         getReleaseVersion()));
    if (!ordner.exists())
        return;
    if (!SetupLauf::isProduktOrdner(ordner, QStringLiteral("Kesvan"))) {
        zeigeFehler(tr("Das Verzeichnis %1 ist nicht das Programmverzeichnis von %2 und wird nicht gelöscht.")
                                .arg(QDir::toNativeSeparators(ordner.absolutePath()), QStringLiteral("Kesvan")));
        return;
    }
    uninstallPage->setTask(QStringLiteral("Kesvan-Dienste werden gestoppt.") + QLatin1Char('\n')
                           + QStringLiteral("Dies kann einige Sekunden dauern."));
    bool einerLief = false;
    for (const QString &name :
         {QStringLiteral("PelmoraDaemon"), QStringLiteral("CronJobDaemon"), QStringLiteral("KesvanSpoolDaemon")}) {
        SetupDienst controller(name);
        // A service of another installation of Kesvan stays registered.
        if (!controller.isInstalled() || !liegtImOrdner(controller.serviceFilePath(), ordner))
            continue;
        if (controller.isRunning()) {
            controller.stop();
            einerLief = true;
        }
        controller.uninstall();
    }
    if (einerLief)
        imHintergrund(&SetupLauf::warteAufDienste);

    uninstallPage->setTask(QStringLiteral("Dateien von Kesvan werden gelöscht"));
    QString failedName;
    if (!removeDirectory(ordner, false, failedName)) {
        zeigeFehler(QStringLiteral("Die Kesvan-Dateien konnten nicht gelöscht werden. Anscheinend wird die "
                                           "Datei %1 im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                           "entsprechende Berechtigungen.")
                                .arg(failedName));
        return;
    }
    if (uninstallRegistry)
        uninstallRegistry->remove(getFolderName(QStringLiteral("Kesvan"), getReleaseVersion(), QStringLiteral("-")));
    uninstallPage->setTask(QStringLiteral("Verknüpfungen werden entfernt"));
    SetupLauf::fuehreSkriptAus(programDir, QStringLiteral("unlink"), {});
    result.kesvan = true;
}

void Setup::uninstallPostgreSQL(UninstallResult &result)
{
    const QString schluessel = QStringLiteral("PostgreSQLDirectory");
    if (!setupSettings->contains(schluessel))
        return;
    // An empty value names no folder (and never the current one).
    const QString gespeichert = setupSettings->getString(schluessel, QString());
    if (gespeichert.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(gespeichert)).isDir())
        return;
    const QDir ordner(QDir::fromNativeSeparators(gespeichert));
    SetupPostgreSQL server(ordner.absolutePath());
    // Whatever the key names: only the cluster that the assistant made is deleted.
    if (!server.isEigenerCluster()) {
        zeigeFehler(tr("Das Verzeichnis %1 enthält keine vom Setup angelegte PostgreSQL-Datenbank und wird "
                               "nicht gelöscht.")
                                .arg(QDir::toNativeSeparators(ordner.absolutePath())));
        return;
    }
    if (!confirmPostgreSQL(QStringLiteral("Die Datenbank PostgreSQL wird nun entfernt. Alle darin befindlichen Daten "
                                          "werden dabei unwiderruflich gelöscht.")))
        return;

    uninstallPage->setTask(QStringLiteral("PostgreSQL wird gestoppt"));
    bool gestoppt = false;
    QString fehler;
    imHintergrund([&] {
        // The registered server is stopped through its service, so that the
        // service's record stays true; any other only by itself.
        if (SetupPostgreSQL::getRegistrierterOrdner() == server.getDatenbankOrdner()) {
            SetupDienst dienst(SetupPostgreSQL::getDienstName());
            dienst.stop();
            fehler = dienst.getFehler();
        }
        gestoppt = fehler.isEmpty() && server.stoppe();
        if (fehler.isEmpty())
            fehler = server.getFehler();
    });
    if (!gestoppt) {
        // The files of a running server are not pulled from under it.
        zeigeFehler(fehler);
        return;
    }
    uninstallPage->setTask(QStringLiteral("PostgreSQL-Dienst wird entfernt"));
    server.entferneRegistrierung();
    uninstallPage->setTask(QStringLiteral("Dateien von PostgreSQL werden gelöscht"));
    QString failedName;
    if (removeDirectory(ordner, false, failedName)) {
        result.datenbank = true;
        return;
    }
    zeigeFehler(tr("Die PostgreSQL-Dateien konnten nicht gelöscht werden. Anscheinend wird die Datei %1 noch "
                           "verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie sicher, dass der "
                           "PostgreSQL-Dienst gestoppt ist!")
                            .arg(failedName));
}

bool Setup::uninstallProduct(const ProductBlock &block)
{
    const QDir ordner(getTargetDirectory(block.name, setupSettings->getString(block.directoryKey, QString()),
                                         getReleaseVersion()));
    if (!ordner.exists())
        return false;
    if (!SetupLauf::isProduktOrdner(ordner, block.name)) {
        zeigeFehler(tr("Das Verzeichnis %1 ist nicht das Programmverzeichnis von %2 und wird nicht gelöscht.")
                                .arg(QDir::toNativeSeparators(ordner.absolutePath()), block.displayName));
        return false;
    }
    if (!isClientBeendet(block, ordner)) {
        zeigeFehler(tr("%1 wurde nicht deinstalliert, weil das Programm noch läuft. Die Installation in %2 "
                               "ist unverändert erhalten.")
                                .arg(block.displayName, QDir::toNativeSeparators(ordner.absolutePath())));
        return false;
    }
    uninstallPage->setTask(tr(block.deleteTask));
    QString failedName;
    if (!removeDirectory(ordner, false, failedName)) {
        zeigeFehler(tr(block.deleteError).arg(failedName));
        return false;
    }
    if (uninstallRegistry)
        uninstallRegistry->remove(getFolderName(block.name, getReleaseVersion(), QStringLiteral("-")));
    if (!block.unlinkScript.isEmpty()) {
        uninstallPage->setTask(tr("Verknüpfungen werden entfernt"));
        SetupLauf::fuehreSkriptAus(programDir, block.unlinkScript, {});
    }
    return true;
}

void Setup::uninstallPelmoraKordo(UninstallResult &result)
{
    if (uninstallProduct(ProductBlock::pelmoraKordo()))
        result.kordo = true;
}

void Setup::uninstallKesvanApp(UninstallResult &result)
{
    if (uninstallProduct(ProductBlock::kesvanApp()))
        result.kesvan = true;
}

void Setup::uninstallPelmoraKordoApp(UninstallResult &result)
{
    if (uninstallProduct(ProductBlock::pelmoraKordoApp()))
        result.kordo = true;
}

void Setup::removeTemporaryCopy()
{
    // Up from the own folder to the maker's temporary folder; the folder
    // directly inside it holds the copy and goes as a whole.
    const QString herstellerTemp = getVergleichsPfad(Tz::getTempDir());
    QDir stufe(programDir);
    QString verlassen;
    while (getVergleichsPfad(stufe) != herstellerTemp) {
        verlassen = stufe.absolutePath();
        if (!stufe.cdUp())
            return;
        if (stufe.isRoot() && getVergleichsPfad(stufe) != herstellerTemp)
            return;
    }
    if (verlassen.isEmpty())
        return;
    uninstallPage->setTask(tr("Temporäre Dateien werden entfernt"));
    QString failedName;
    removeDirectory(QDir(verlassen), false, failedName);
}
