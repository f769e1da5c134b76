/*
 * Makes file writes fail on demand while an object lives, then puts the former state back.
 * grenzeFuer() turns the name in a test row into a Grenze, which holds either a file-size limit or
 * a write-protected folder. Both change state outside the object: the process's limit and signal
 * action, folder modes, and the user a thread or the process acts as. Objects that overlap must
 * therefore end in the reverse order of their making.
 */
#include "tests/support/schreibgrenzen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace SchreibGrenzen {

struct DateiGroesse::Alt {
    struct rlimit grenze;
    struct sigaction signal;
};

DateiGroesse::DateiGroesse(qint64 bytes)
    : alt(new Alt)
{
    // The signal is ignored before the limit drops and restored after the limit is back, so no
    // write meets the limit with the old action in force.
    struct sigaction ignorieren = {};
    ignorieren.sa_handler = SIG_IGN;
    sigemptyset(&ignorieren.sa_mask);
    ::sigaction(SIGXFSZ, &ignorieren, &alt->signal);
    ::getrlimit(RLIMIT_FSIZE, &alt->grenze);
    // The copy keeps the hard limit and only the soft one drops: without privileges a lowered hard
    // limit could not be raised again.
    struct rlimit neu = alt->grenze;
    neu.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &neu);
}

DateiGroesse::~DateiGroesse()
{
    ::setrlimit(RLIMIT_FSIZE, &alt->grenze);
    ::sigaction(SIGXFSZ, &alt->signal, nullptr);
    delete alt;
}

namespace {

bool rechteSetzen(const QString &pfad, mode_t rechte)
{
    return ::chmod(QFile::encodeName(pfad).constData(), rechte) == 0;
}

unsigned int rechteVon(const QString &pfad)
{
    struct stat info;
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Whether a new file can be made in the folder by this thread.
bool kannAnlegen(const QString &ordner)
{
    // A real attempt also reflects the file-system user, which access() would not. O_EXCL refuses
    // an existing file, so the unlink removes only what was made here.
    const QByteArray probe = QFile::encodeName(QDir(ordner).filePath(QStringLiteral(".schreibprobe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

} // namespace

SchreibgeschuetzterOrdner::SchreibgeschuetzterOrdner(const QString &ordner, Reichweite reichweite)
    : ordner(QFileInfo(ordner).absoluteFilePath())
{
    const unsigned int vorher = rechteVon(this->ordner);
    alteRechte.append({this->ordner, vorher});
    // Without root 0755 becomes 0555 and 0700 becomes 0500; root sets 0555 so that the other user
    // can enter and read.
    rechteSetzen(this->ordner, ::geteuid() == 0 ? 0555 : (vorher & ~0222u));
    if (::geteuid() == 0) {
        // Root passes any mode; a thread whose file-system user is someone
        // else does not. That user must still find the folder and read the
        // files in it.
        for (QDir oben = QFileInfo(this->ordner).dir(); !oben.isRoot(); oben = QFileInfo(oben.absolutePath()).dir()) {
            // Done while still root. A parent with 0700 becomes 0701 and is noted for aufheben();
            // one that already lets others through stays untouched.
            const unsigned int rechte = rechteVon(oben.absolutePath());
            if ((rechte & S_IXOTH) == 0) {
                alteRechte.append({oben.absolutePath(), rechte});
                rechteSetzen(oben.absolutePath(), rechte | S_IXOTH);
            }
        }
        if (reichweite == Reichweite::JederThread) {
            const uid_t bleibt = static_cast<uid_t>(-1);
            euidGewechselt = ::setresuid(bleibt, 65534, bleibt) == 0 && ::geteuid() == 65534;
        } else {
            ::setfsuid(65534);
            // setfsuid() reports no error, it returns the previous user; the invalid id -1 changes
            // nothing and so reads back the current one.
            fsuidGewechselt = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == 65534;
        }
    }
    if (kannAnlegen(this->ordner)) {
        grundText = QStringLiteral("the folder stays writable for this process (no write protection available)");
        aufheben();
    }
}

SchreibgeschuetzterOrdner::~SchreibgeschuetzterOrdner()
{
    aufheben();
}

void SchreibgeschuetzterOrdner::aufheben()
{
    // The user comes back first, since restoring the modes may need root. Cleared flags and list
    // make a second call do nothing. setfsuid() acts on the calling thread, so the object must end
    // on the thread that made it.
    if (fsuidGewechselt) {
        ::setfsuid(0);
        fsuidGewechselt = false;
    }
    if (euidGewechselt) {
        const uid_t bleibt = static_cast<uid_t>(-1);
        if (::setresuid(bleibt, 0, bleibt) != 0)
            qFatal("The effective user could not become root again");
        euidGewechselt = false;
    }
    for (const auto &alt : qAsConst(alteRechte))
        rechteSetzen(alt.first, alt.second);
    alteRechte.clear();
}

bool DevFullWache::ersetzt() const
{
    // lstat() does not follow links, so a symbolic link counts as a replacement; a missing
    // /dev/full does not.
    struct stat info;
    return ::lstat("/dev/full", &info) == 0 && !S_ISCHR(info.st_mode);
}

DevFullWache::~DevFullWache()
{
    // Making a device node needs root. The umask cuts the mode given to mknod (022 turns 0666 into
    // 0644), hence the chmod after it.
    if (!ersetzt() || ::geteuid() != 0)
        return;
    ::unlink("/dev/full");
    ::mknod("/dev/full", S_IFCHR | 0666, makedev(1, 7));
    ::chmod("/dev/full", 0666);
}

Grenze::Grenze(Art art, const QString &ordner, qint64 bytes)
{
    if (art == Art::VollePlatte)
        m_groesse = std::make_unique<DateiGroesse>(bytes);
    else
        m_ordner = std::make_unique<SchreibgeschuetzterOrdner>(
            ordner, art == Art::SchreibgeschuetzterOrdnerJederThread ? SchreibgeschuetzterOrdner::Reichweite::JederThread
                                                                    : SchreibgeschuetzterOrdner::Reichweite::Thread);
}

Grenze::~Grenze() = default;

std::unique_ptr<Grenze> grenzeFuer(const QString &fall, const QString &ordner, qint64 bytes)
{
    if (fall == QLatin1String("voll"))
        return std::make_unique<Grenze>(Art::VollePlatte, ordner, bytes);
    if (fall == QLatin1String("schreibgeschuetzt"))
        return std::make_unique<Grenze>(Art::SchreibgeschuetzterOrdner, ordner, bytes);
    if (fall == QLatin1String("schreibgeschuetzt, jeder Thread"))
        return std::make_unique<Grenze>(Art::SchreibgeschuetzterOrdnerJederThread, ordner, bytes);
    return nullptr;
}

} // namespace SchreibGrenzen
