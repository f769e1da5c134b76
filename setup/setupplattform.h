#pragma once

#include <QList>
#include <QString>

#include <memory>

class QFileInfo;
class QObject;
class QSettings;

// The services of the operating system that the installation assistant needs
// beyond Qt: administrator rights, the user's name, the system's version, the
// root of the program folders, the stores of the uninstall entries and of the
// services, and links in the file system. The assistant was made for a system
// with a registry, a service manager and administrator groups; here these are
// small stand-ins of our own: the uninstall entries and the services live in
// INI files beside the machine-wide settings, an administrator is the
// effective user root, and the system version is a value that a test may set.
// Tests put a fake in place with setInstance.
class SetupPlattform
{
public:
    // The system versions the assistant tells apart, oldest first.
    enum SystemVersion {
        Win32s = 1,
        Windows95,
        Windows98,
        WindowsMe,
        WindowsNT,
        Windows2000,
        WindowsXP,
        Windows2003,
        WindowsVista,
        // Every later system, this one included.
        SystemNeuer
    };

    SetupPlattform() = default;
    virtual ~SetupPlattform();
    SetupPlattform(const SetupPlattform &) = delete;
    SetupPlattform &operator=(const SetupPlattform &) = delete;

    // The platform in use: the real one unless a test put another in place.
    static SetupPlattform *instance();
    // Puts a platform in place and hands back the one it replaces; null
    // brings the real one back.
    static std::unique_ptr<SetupPlattform> setInstance(std::unique_ptr<SetupPlattform> plattform);

    // Whether the process may change the machine's program folders and
    // machine-wide settings: here, whether its effective user is root.
    virtual bool isAdministrator() const;
    // The login name of the process's effective user; empty when unknown.
    virtual QString getLoginName() const;
    virtual SystemVersion getSystemVersion() const;
    // The folder under which programs are installed: the environment's
    // "ProgramFiles" when it is set, else /opt.
    virtual QString getProgrammOrdner() const;
    // The INI file that holds the uninstall entries, one group per product.
    virtual QString getUninstallRegistryPfad() const;
    // The INI file that stands for the system's service manager (SetupDienst).
    virtual QString getDienstePfad() const;

    // The user's name, with "@" and the host name, and "." and the local
    // domain name when asked for and known. The name is asked for once and
    // kept, unless it came back empty.
    static QString getUserName(bool mitHost, bool mitDomain);
    // The store of the uninstall entries, opened on the platform's file, with
    // the parent as owner.
    static QSettings *openUninstallRegistry(QObject *parent);

    // Whether a process of that id is alive (also one of another user).
    static bool isProzessAktiv(qint64 pid);
    // The program file of a running process (a program replaced while it runs
    // is still named by its path); empty when it is gone or not ours to see.
    static QString getProgrammDatei(qint64 pid);
    // The processes whose program file lies in the folder (links resolved),
    // with mitArbeitsordner also those that work in it (their current folder
    // lies there), as far as this process may see them; the own process does
    // not count.
    static QList<qint64> findeProzesseIn(const QString &ordner, bool mitArbeitsordner = false);

    // A symbolic link is never followed by the copy and the removal of
    // directories: it is copied as a link and removed as a link.
    static bool isLink(const QFileInfo &info);
    // Whether the folder's entries can be read; an empty listing of a folder
    // that cannot be read would otherwise pass for an empty folder.
    static bool kannAuflisten(const QString &ordner);
    // Creates a link at the target path that says exactly what the link at
    // the source path says, so a relative link stays relative.
    static bool kopiereLink(const QString &quelle, const QString &ziel);
};
