#include "setup/setupverzeichnisse.h"

#include "setup/setupplattform.h"
#include "setup/widwizinstall.h"
#include "setup/widwizuninstall.h"
#include "utils/tzclock.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

namespace {

const QString herstellerOrdner = QStringLiteral("Vellgrund");

// Only the outermost call of a copy or removal sets up and completes the
// progress; the two walks may not run at the same time, each on its own.
int kopierTiefe = -1;
int loeschTiefe = -1;

// Counts the depth of a recursive walk for as long as the call runs.
class Tiefe
{
public:
    explicit Tiefe(int &zaehler)
        : m_zaehler(zaehler)
    {
        ++m_zaehler;
    }
    ~Tiefe() { --m_zaehler; }
    Tiefe(const Tiefe &) = delete;
    Tiefe &operator=(const Tiefe &) = delete;

    bool isAussen() const { return m_zaehler == 0; }

private:
    int &m_zaehler;
};

bool kopiere(const QDir &quelle, const QDir &ziel, WidWizInstall *installPage)
{
    const Tiefe tiefe(kopierTiefe);
    if (!quelle.exists())
        return false;
    if (installPage) {
        if (tiefe.isAussen())
            installPage->setProgressRange(SetupVerzeichnisse::countDirectoryEntries(quelle));
        else
            installPage->incProgress();
    }
    if (!ziel.exists() && !ziel.isRoot())
        QDir().mkpath(ziel.absolutePath());
    if (!ziel.exists())
        return false;
    if (!SetupPlattform::kannAuflisten(quelle.absolutePath()))
        return false;

    const QFileInfoList eintraege = SetupVerzeichnisse::getEintraege(quelle);
    for (const QFileInfo &eintrag : eintraege) {
        const QString zielPfad = ziel.absolutePath() + QLatin1Char('/') + eintrag.fileName();
        bool ok = false;
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag)) {
            ok = kopiere(QDir(eintrag.absoluteFilePath()), QDir(zielPfad), installPage);
        } else {
            if (installPage)
                installPage->incProgress();
            if (SetupPlattform::isLink(eintrag))
                ok = SetupPlattform::kopiereLink(eintrag.absoluteFilePath(), zielPfad);
            else
                ok = QFile::copy(eintrag.absoluteFilePath(), zielPfad);
        }
        if (!ok)
            return false;
    }
    return true;
}

bool entferne(const QDir &verzeichnis, bool keepDirectory, QString &failedName, WidWizUninstall *uninstallPage)
{
    const Tiefe tiefe(loeschTiefe);
    bool ergebnis = true;
    if (!verzeichnis.exists())
        return ergebnis;

    // The picture cache of the file browser, also when it is hidden.
    QFile::remove(verzeichnis.absoluteFilePath(QStringLiteral("Thumbs.db")));
    const QFileInfoList eintraege = SetupVerzeichnisse::getEintraege(verzeichnis);
    if (uninstallPage) {
        if (tiefe.isAussen())
            uninstallPage->setProgressRange(SetupVerzeichnisse::countDirectoryEntries(verzeichnis));
        else
            uninstallPage->decProgress();
    }

    for (const QFileInfo &eintrag : eintraege) {
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag)) {
            if (entferne(QDir(eintrag.absoluteFilePath()), true, failedName, uninstallPage)) {
                if (!verzeichnis.rmdir(eintrag.fileName())) {
                    failedName = eintrag.fileName();
                    ergebnis = false;
                }
            } else {
                // The nested call named what stayed; the sub-directory stays with it.
                ergebnis = false;
            }
        } else {
            if (uninstallPage)
                uninstallPage->decProgress();
            // A link goes as a link: what it points to is not part of the tree.
            if (!QFile::remove(eintrag.absoluteFilePath())) {
                failedName = eintrag.fileName();
                ergebnis = false;
            }
        }
    }

    if (!keepDirectory) {
        QDir eltern(verzeichnis.absolutePath());
        const QString name = eltern.dirName();
        if (eltern.cdUp())
            eltern.rmdir(name);
    }
    return ergebnis;
}

} // namespace

namespace SetupVerzeichnisse {

QString getDefaultDirectory(const QString &name)
{
    return QDir::fromNativeSeparators(SetupPlattform::instance()->getProgrammOrdner()) + QLatin1Char('/')
        + herstellerOrdner + QLatin1Char('/') + name;
}

QString getFolderName(const QString &name, const TzVersion &version, const QString &trenner)
{
    if (!Tz::isTzOffice())
        return name;
    return name + trenner + version.toString(0) + trenner + QStringLiteral("Qt")
        + QString::number(Tz::getQtVersion().major);
}

QString getTargetDirectory(const QString &name, const QString &gespeichert, const TzVersion &version)
{
    if (Tz::isTzOffice()) {
        const QString basis = gespeichert.isEmpty() ? getDefaultDirectory(name) : gespeichert;
        return QDir(QFileInfo(basis).absolutePath()).absoluteFilePath(getFolderName(name, version, QStringLiteral("-")));
    }
    if (!gespeichert.isEmpty() && QFileInfo::exists(gespeichert))
        return gespeichert;
    return getDefaultDirectory(name);
}

QFileInfoList getEintraege(const QDir &verzeichnis)
{
    // System entries are asked for only to see links whose target is gone;
    // devices, pipes and sockets stay out like the hidden entries.
    const QFileInfoList alle = verzeichnis.entryInfoList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Name | QDir::IgnoreCase);
    QFileInfoList eintraege;
    for (const QFileInfo &eintrag : alle) {
        if (eintrag.isDir() || eintrag.isFile() || SetupPlattform::isLink(eintrag))
            eintraege.append(eintrag);
    }
    return eintraege;
}

int countDirectoryEntries(const QDir &verzeichnis)
{
    if (!verzeichnis.exists())
        return 0;
    int anzahl = 1;
    const QFileInfoList eintraege = getEintraege(verzeichnis);
    for (const QFileInfo &eintrag : eintraege) {
        if (eintrag.isDir() && !SetupPlattform::isLink(eintrag))
            anzahl += countDirectoryEntries(QDir(eintrag.absoluteFilePath()));
        else
            ++anzahl;
    }
    return anzahl;
}

bool copyDirectory(const QDir &quelle, const QDir &ziel, WidWizInstall *installPage)
{
    // A target inside the source would be copied into itself without end.
    const bool inSichSelbst = kopierTiefe < 0 && quelle.exists()
        && (liegtIn(ziel.absolutePath(), quelle.absolutePath())
            || (ziel.exists() && liegtIn(ziel.canonicalPath(), quelle.canonicalPath())));
    if (inSichSelbst)
        return false;
    const bool ergebnis = kopiere(quelle, ziel, installPage);
    if (kopierTiefe < 0 && installPage) {
        installPage->completeProgress();
        Tz::sleep(200);
    }
    return ergebnis;
}

bool removeDirectory(const QDir &verzeichnis, bool keepDirectory, QString &failedName, WidWizUninstall *uninstallPage)
{
    return entferne(verzeichnis, keepDirectory, failedName, uninstallPage);
}

void writeUninstallEntry(QSettings *uninstallRegistry, const QString &keyName, const QDir &directory,
                         const QString &exeName, const QString &displayName, const TzVersion &version,
                         const QString &uninstallExeName)
{
    if (!uninstallRegistry)
        return;
    const QString bin = directory.absoluteFilePath(QStringLiteral("bin"));
    if (!QFileInfo(bin).isDir())
        return;

    uninstallRegistry->beginGroup(getFolderName(keyName, version, QStringLiteral("-")));
    uninstallRegistry->setValue(QStringLiteral("InstallLocation"), QDir::toNativeSeparators(directory.absolutePath()));
    uninstallRegistry->setValue(QStringLiteral("DisplayIcon"), QDir::toNativeSeparators(bin + QLatin1Char('/') + exeName));
    uninstallRegistry->setValue(QStringLiteral("DisplayName"), getFolderName(displayName, version, QStringLiteral(" ")));
    uninstallRegistry->setValue(QStringLiteral("InstallDate"), TzClock::heute().toString(QStringLiteral("yyyyMMdd")));
    uninstallRegistry->setValue(QStringLiteral("DisplayVersion"), version.toString(0));
    uninstallRegistry->setValue(QStringLiteral("Publisher"), herstellerOrdner);
    uninstallRegistry->setValue(QStringLiteral("UninstallString"),
                                QDir::toNativeSeparators(bin + QLatin1Char('/') + uninstallExeName));
    uninstallRegistry->setValue(QStringLiteral("URLInfoAbout"), QStringLiteral("https://www.vellgrund.de"));
    uninstallRegistry->setValue(QStringLiteral("NoModify"), 1);
    uninstallRegistry->setValue(QStringLiteral("NoRepair"), 1);
    uninstallRegistry->endGroup();
}

bool isBeschreibbar(const QDir &verzeichnis)
{
    const QStringList teile = verzeichnis.absolutePath().split(QLatin1Char('/'));
    // The first piece is the drive, empty for the root of this file system.
    QDir probe(teile.first() + QLatin1Char('/'));
    for (int i = 1; i < teile.size(); ++i) {
        if (teile.at(i).isEmpty())
            continue;
        if (!probe.cd(teile.at(i)))
            break;
    }
    // A file of a new name: whatever lies there already stays untouched.
    QTemporaryFile probeDatei(probe.absoluteFilePath(QStringLiteral("testfile.XXXXXX")));
    return probeDatei.open();
}

bool liegtIn(const QString &pfad, const QString &anderer)
{
    const QString a = QDir::cleanPath(pfad);
    const QString b = QDir::cleanPath(anderer);
    if (a == b)
        return true;
    return a.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
}

} // namespace SetupVerzeichnisse
