#include "utils/tzsicheredatei.h"

#include "utils/tzlog.h"
#include "utils/tzschreibgrund.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The user's words for why the system refused a write, from the error
// number it gave; the system's own (English) text goes to the log only.
QString sichereDateiGrund(int fehlerNummer, QFileDevice::FileError art)
{
    const auto text = [](const char *quelle) { return QCoreApplication::translate("TzSichereDatei", quelle); };
    switch (fehlerNummer) {
#ifdef Q_OS_UNIX
    case EACCES:
    case EPERM:
        return text("Es fehlt die Berechtigung, in diesen Ordner zu schreiben. Bitte wählen Sie einen anderen "
                    "Ordner.");
    case EROFS:
        return text("Der Datenträger ist schreibgeschützt. Bitte wählen Sie einen anderen Ordner.");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
        // Said of every file alike, the program's own too.
        return Tz::getSchreibGrund(fehlerNummer);
    case ENOENT:
    case ENOTDIR:
        return text("Der Ordner existiert nicht.");
    case EISDIR:
        return text("Unter diesem Namen besteht bereits ein Ordner.");
    case ENAMETOOLONG:
        return text("Der Dateiname ist zu lang.");
#endif
    default:
        break;
    }
    switch (art) {
    case QFileDevice::OpenError:
        return text("Die Datei konnte nicht angelegt werden.");
    case QFileDevice::RenameError:
        return text("Die fertige Datei konnte nicht an ihren Platz gebracht werden.");
    case QFileDevice::PermissionsError:
        return text("Es fehlt die Berechtigung, diese Datei zu schreiben.");
    default:
        return text("Die Datei konnte nicht vollständig geschrieben werden.");
    }
}

} // namespace

TzSichereDatei::TzSichereDatei(const QString &pfad, QObject *parent)
    : QIODevice(parent)
    , pfad(pfad)
    , datei(pfad)
{
}

TzSichereDatei::~TzSichereDatei()
{
    close();
}

bool TzSichereDatei::isSonderDatei(const QString &pfad)
{
#ifdef Q_OS_UNIX
    struct stat info;
    if (::stat(QFile::encodeName(pfad).constData(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode);
#else
    const QFileInfo info(pfad);
    return info.exists() && !info.isFile();
#endif
}

bool TzSichereDatei::scheitern(const QString &grund)
{
    if (!gescheitert) {
        gescheitert = true;
        fehlerGrund = grund;
        fehlerText = tr("Die Datei \"%1\" konnte nicht geschrieben werden: %2")
                         .arg(QDir::toNativeSeparators(pfad), grund);
    }
    return false;
}

bool TzSichereDatei::open(OpenMode mode)
{
    gescheitert = false;
    fehlerText.clear();
    fehlerGrund.clear();
    if (isOpen() || (mode & ~(QIODevice::WriteOnly | QIODevice::Text)) || !(mode & QIODevice::WriteOnly))
        return scheitern(tr("Die Datei kann nur neu geschrieben werden."));
    // A rename over a device or a pipe would put a plain file in its place.
    if (isSonderDatei(pfad))
        return scheitern(tr("Das Ziel ist keine gewöhnliche Datei."));
    if (!datei.open(QIODevice::WriteOnly))
        return scheitern(systemGrund());
    return QIODevice::open(mode);
}

void TzSichereDatei::close()
{
    if (!isOpen())
        return;
    // A cancelled save file is removed by its commit, and the target stays.
    datei.cancelWriting();
    datei.commit();
    QIODevice::close();
}

qint64 TzSichereDatei::readData(char *, qint64)
{
    return -1;
}

qint64 TzSichereDatei::writeData(const char *data, qint64 len)
{
    if (gescheitert)
        return -1;
    qint64 geschrieben = 0;
    // A short write is retried once for the rest, so that a full disk or a
    // size limit shows with the system's own reason.
    while (geschrieben < len) {
        const qint64 teil = datei.write(data + geschrieben, len - geschrieben);
        if (teil <= 0) {
            scheitern(datei.error() != QFileDevice::NoError
                          ? systemGrund()
                          : tr("Es wurden nur %1 von %2 Bytes geschrieben.").arg(geschrieben).arg(len));
            return -1;
        }
        geschrieben += teil;
    }
    return geschrieben;
}

bool TzSichereDatei::commit()
{
    if (!isOpen())
        return gescheitert ? false : scheitern(tr("Die Datei ist nicht geöffnet."));
    bool ok = !gescheitert;
    // QSaveFile::commit() puts the file in place even when its last buffered
    // write failed, so the flush is checked here first.
    if (ok && (!datei.flush() || datei.error() != QFileDevice::NoError))
        ok = scheitern(systemGrund());
#ifdef Q_OS_UNIX
    if (ok && ::fsync(datei.handle()) != 0 && errno != EINVAL) {
        const int fehlerNummer = errno;
        Tz::logWarning(QStringLiteral("Datei schreiben"), pfad, QString::fromLocal8Bit(std::strerror(fehlerNummer)));
        ok = scheitern(sichereDateiGrund(fehlerNummer, QFileDevice::WriteError));
    }
#endif
    // Looked at again: something else may have been put there meanwhile.
    if (ok && isSonderDatei(pfad))
        ok = scheitern(tr("Das Ziel ist keine gewöhnliche Datei."));
    if (!ok) {
        close();
        return false;
    }
    const bool uebernommen = datei.commit();
    QIODevice::close();
    if (!uebernommen)
        return scheitern(systemGrund());
    return true;
}

QString TzSichereDatei::systemGrund()
{
#ifdef Q_OS_UNIX
    const int fehlerNummer = errno;
#else
    const int fehlerNummer = 0;
#endif
    Tz::logWarning(QStringLiteral("Datei schreiben"), pfad, datei.errorString());
    return sichereDateiGrund(fehlerNummer, datei.error());
}

namespace Tz {

bool writeDateiSicher(const QString &pfad, const QByteArray &bytes, QString *fehlerText)
{
    TzSichereDatei datei(pfad);
    const bool ok = datei.open(QIODevice::WriteOnly) && datei.write(bytes) == bytes.size() && datei.commit();
    if (fehlerText)
        *fehlerText = datei.getFehlerText();
    return ok;
}

} // namespace Tz
