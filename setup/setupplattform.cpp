/*
 * Answers the assistant's questions to the operating system with POSIX calls, the /proc folder and
 * INI files in the system scope of the settings. The virtual methods are reached through one
 * shared instance, made on first use and replaceable. The static getUserName and
 * openUninstallRegistry ask that instance too, so a substitute platform changes their answers,
 * while the functions for processes, folders and links go straight to the system.
 */
#include "setup/setupplattform.h"

#include "setup/setupdateinamen.h"
#include "utils/tzsettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

QMutex plattformSperre;
std::unique_ptr<SetupPlattform> plattform;

QMutex userNameSperre;
QString userName;

} // namespace

SetupPlattform::~SetupPlattform() = default;

SetupPlattform *SetupPlattform::instance()
{
    QMutexLocker locker(&plattformSperre);
    if (!plattform)
        plattform.reset(new SetupPlattform);
    // Ownership stays here: the pointer holds only until setInstance swaps the platform and its
    // caller lets go of the old one.
    return plattform.get();
}

std::unique_ptr<SetupPlattform> SetupPlattform::setInstance(std::unique_ptr<SetupPlattform> neu)
{
    QMutexLocker locker(&plattformSperre);
    std::unique_ptr<SetupPlattform> alt = std::move(plattform);
    // With null the slot stays empty, and the next instance() call makes a new real platform.
    plattform = std::move(neu);
    {
        // The kept name belongs to the platform that answered it.
        QMutexLocker nameLocker(&userNameSperre);
        userName.clear();
    }
    return alt;
}

bool SetupPlattform::isAdministrator() const
{
    return ::geteuid() == 0;
}

QString SetupPlattform::getLoginName() const
{
    // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
    const long groesse = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> puffer(static_cast<size_t>(groesse > 0 ? groesse : 16384));
    struct passwd eintrag;
    struct passwd *gefunden = nullptr;
    // An account without an entry is no error for getpwuid_r: it returns 0 and leaves the result
    // null, hence both checks. The name lies in puffer and must be copied out before that goes.
    if (::getpwuid_r(::geteuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 && gefunden)
        return QString::fromLocal8Bit(gefunden->pw_name);
    return QString();
}

SetupPlattform::SystemVersion SetupPlattform::getSystemVersion() const
{
    return SystemNeuer;
}

QString SetupPlattform::getProgrammOrdner() const
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("ProgramFiles"), QStringLiteral("/opt"));
}

QString SetupPlattform::getUninstallRegistryPfad() const
{
    // Beside the machine-wide settings of the assistant, which only an
    // administrator may write, as with the system's own list of programs.
    const QSettings systemSettings(QSettings::IniFormat, QSettings::SystemScope,
                                   TzSettings::getOrganisationName(), QStringLiteral("Uninstall"));
    // The settings object serves only to work out the path; nothing is read from or written to the
    // store here.
    return systemSettings.fileName();
}

QString SetupPlattform::getDienstePfad() const
{
    const QSettings systemSettings(QSettings::IniFormat, QSettings::SystemScope,
                                   TzSettings::getOrganisationName(), QStringLiteral("Dienste"));
    return systemSettings.fileName();
}

QString SetupPlattform::getUserName(bool mitHost, bool mitDomain)
{
    QString name;
    {
        QMutexLocker locker(&userNameSperre);
        if (userName.isEmpty())
            userName = instance()->getLoginName();
        // A copy, so that host and domain never get into the kept name.
        name = userName;
    }
    if (!mitHost)
        return name;
    name += QLatin1Char('@') + QSysInfo::machineHostName();
    if (mitDomain) {
        const QString domain = QHostInfo::localDomainName();
        if (!domain.isEmpty())
            name += QLatin1Char('.') + domain;
    }
    return name;
}

QSettings *SetupPlattform::openUninstallRegistry(QObject *parent)
{
    return new QSettings(instance()->getUninstallRegistryPfad(), QSettings::IniFormat, parent);
}

bool SetupPlattform::isProzessAktiv(qint64 pid)
{
    // To kill, zero and negative numbers mean process groups, so they would pass for a living
    // process.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and only checks. EPERM means that the process exists but belongs
    // to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

QString SetupPlattform::getProgrammDatei(qint64 pid)
{
    QString programm = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // Linux appends this to the link once the program file is unlinked: "/opt/a/bin/x (deleted)"
    // becomes "/opt/a/bin/x".
    const QString geloescht = QStringLiteral(" (deleted)");
    if (programm.endsWith(geloescht))
        programm.chop(geloescht.size());
    return programm;
}

QList<qint64> SetupPlattform::findeProzesseIn(const QString &ordner, bool mitArbeitsordner)
{
    QList<qint64> prozesse;
    // The links in /proc name resolved paths, so the folder must be resolved too. A missing folder
    // gives an empty path, whose prefix "/" would match every readable program.
    const QString kanonisch = QFileInfo(ordner).canonicalFilePath();
    if (kanonisch.isEmpty())
        return prozesse;
    // The closing slash keeps "/opt/a" from matching "/opt/ab/bin/x"; the root already ends in
    // one.
    const QString praefix = kanonisch.endsWith(QLatin1Char('/')) ? kanonisch : kanonisch + QLatin1Char('/');
    const qint64 selbst = QCoreApplication::applicationPid();
    // Every process of the system by its program, whatever folders its
    // single-instance lock or its temporary files use.
    const QStringList eintraege = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &eintrag : eintraege) {
        bool zahl = false;
        const qint64 pid = eintrag.toLongLong(&zahl);
        // Entries of /proc that are not numbers are no processes.
        if (!zahl || pid == selbst)
            continue;
        const QString programm = getProgrammDatei(pid);
        // The added slash lets a process match that works in the folder itself, not just below it.
        const QString arbeitsordner = mitArbeitsordner
            ? QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget() + QLatin1Char('/')
            : QString();
        if (programm.startsWith(praefix) || (mitArbeitsordner && arbeitsordner.startsWith(praefix)))
            prozesse.append(pid);
    }
    // The listing comes in name order, where "10" stands before "9".
    std::sort(prozesse.begin(), prozesse.end());
    return prozesse;
}

bool SetupPlattform::isLink(const QFileInfo &info)
{
    return info.isSymLink();
}

bool SetupPlattform::kannAuflisten(const QString &ordner)
{
    DIR *verzeichnis = ::opendir(SetupDateinamen::nachNativ(ordner).constData());
    if (!verzeichnis)
        return false;
    ::closedir(verzeichnis);
    return true;
}

bool SetupPlattform::kopiereLink(const QString &quelle, const QString &ziel)
{
    const QByteArray quellPfad = SetupDateinamen::nachNativ(quelle);
    std::vector<char> puffer(4096);
    for (;;) {
        const ssize_t laenge = ::readlink(quellPfad.constData(), puffer.data(), puffer.size());
        if (laenge < 0)
            return false;
        // readlink cuts a long target without saying so, so a completely filled buffer counts as
        // cut and is doubled, 4096 to 8192, for another try.
        if (static_cast<size_t>(laenge) < puffer.size()) {
            // readlink writes no terminating zero; the string supplies it for symlink.
            const std::string inhalt(puffer.data(), static_cast<size_t>(laenge));
            // symlink replaces nothing: an entry already at the target path makes this false.
            return ::symlink(inhalt.c_str(), SetupDateinamen::nachNativ(ziel).constData()) == 0;
        }
        puffer.resize(puffer.size() * 2);
    }
}
