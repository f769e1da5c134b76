#pragma once

#include <QDir>
#include <QFileInfoList>
#include <QString>

#include "utils/tzversion.h"

class QSettings;
class WidWizInstall;
class WidWizUninstall;

// Where the products of the installation assistant go and how their files
// get there and away again: the default and proposed target directories, the
// products' folder names, counting, copying and removing directory trees with
// progress on the install or uninstall page, and the products' entries in the
// list of installed programs. Symbolic links inside a tree are never
// followed: the copy copies them as links and the removal removes the links.
namespace SetupVerzeichnisse {

// The maker folder under the program folder, with the product's folder name.
QString getDefaultDirectory(const QString &name);
// The product's own folder name; on the maker's own machines with the
// version and the Qt major version, so that versions can stand side by side.
QString getFolderName(const QString &name, const TzVersion &version, const QString &trenner);
// The directory proposed for a product: the stored one while it exists, else
// the default; on the maker's own machines a versioned folder beside it.
QString getTargetDirectory(const QString &name, const QString &gespeichert, const TzVersion &version);

// The entries that the copy, the count and the removal walk: files,
// directories and links (also those whose target is gone), without hidden
// ones, sorted by name in any letter case.
QFileInfoList getEintraege(const QDir &verzeichnis);
// One for the directory, one per entry that is no directory, and the count
// of each sub-directory; 0 for a missing directory.
int countDirectoryEntries(const QDir &verzeichnis);

// Copies the tree into the target, which is created when missing; a file
// that exists at the target is not overwritten and stops the copy. With an
// install page the copy shows its progress there.
bool copyDirectory(const QDir &quelle, const QDir &ziel, WidWizInstall *installPage = nullptr);
// Empties the directory and, unless it is to be kept, removes it. False when
// an entry anywhere in the tree cannot be removed; failedName then names the
// last such entry. With an uninstall page the removal shows its progress there.
bool removeDirectory(const QDir &verzeichnis, bool keepDirectory, QString &failedName,
                     WidWizUninstall *uninstallPage = nullptr);

// Writes the product's entry (a group named by its folder name) into the
// store of the uninstall entries; nothing without a store or when the
// directory has no folder "bin".
void writeUninstallEntry(QSettings *uninstallRegistry, const QString &keyName, const QDir &directory,
                         const QString &exeName, const QString &displayName, const TzVersion &version,
                         const QString &uninstallExeName);

// Whether a new file can be created in the directory or, when it does not
// exist yet, in its deepest existing parent; nothing there is touched.
bool isBeschreibbar(const QDir &verzeichnis);
// Whether the path equals the other or lies below it (whole components, case-sensitive).
bool liegtIn(const QString &pfad, const QString &anderer);

} // namespace SetupVerzeichnisse
