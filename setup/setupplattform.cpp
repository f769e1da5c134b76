#include "setup/setupplattform.h"

#include "utils/tzsettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSysInfo>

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
    return plattform.get();
}

std::unique_ptr<SetupPlattform> SetupPlattform::setInstance(std::unique_ptr<SetupPlattform> neu)
{
    QMutexLocker locker(&plattformSperre);
    std::unique_ptr<SetupPlattform> alt = std::move(plattform);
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
    const long groesse = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> puffer(static_cast<size_t>(groesse > 0 ? groesse : 16384));
    struct passwd eintrag;
    struct passwd *gefunden = nullptr;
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

bool SetupPlattform::isLink(const QFileInfo &info)
{
    return info.isSymLink();
}

bool SetupPlattform::kannAuflisten(const QString &ordner)
{
    DIR *verzeichnis = ::opendir(QFile::encodeName(ordner).constData());
    if (!verzeichnis)
        return false;
    ::closedir(verzeichnis);
    return true;
}

bool SetupPlattform::kopiereLink(const QString &quelle, const QString &ziel)
{
    const QByteArray quellPfad = QFile::encodeName(quelle);
    std::vector<char> puffer(4096);
    for (;;) {
        const ssize_t laenge = ::readlink(quellPfad.constData(), puffer.data(), puffer.size());
        if (laenge < 0)
            return false;
        if (static_cast<size_t>(laenge) < puffer.size()) {
            const std::string inhalt(puffer.data(), static_cast<size_t>(laenge));
            return ::symlink(inhalt.c_str(), QFile::encodeName(ziel).constData()) == 0;
        }
        puffer.resize(puffer.size() * 2);
    }
}
