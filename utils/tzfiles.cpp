#include "utils/tzfiles.h"

#include "utils/tzcodecs.h"
#include "utils/tzprogram.h"
#include "utils/tzsicheredatei.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Tz {

QString getSichererDateiName(const QString &name)
{
    QString sicher = name;
    sicher.remove(QLatin1Char('/'));
    sicher.remove(QLatin1Char('\\'));
    sicher.remove(QChar(0));
    while (sicher.contains(QLatin1String("..")))
        sicher.replace(QLatin1String(".."), QLatin1String("."));
    if (sicher == QLatin1String("."))
        return QString();
    return sicher;
}

namespace {

// The temporary folder lies in a directory all users share; it is used only
// while it belongs to this user, and others may not look into it.
bool privatesVerzeichnis(const QDir &dir)
{
    // When the program's folder cannot be made, the system's temporary folder
    // comes back in its place; that one is shared and must not be written
    // into, let alone have its rights cut down.
    if (QFileInfo(dir.absolutePath()) == QFileInfo(QDir::temp().absolutePath()))
        return false;
    const QFileInfo info(dir.absolutePath());
    if (!info.isDir() || info.isSymLink())
        return false;
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        return false;
#endif
    const QFile::Permissions nurBesitzer = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    if ((info.permissions() & ~nurBesitzer) != 0)
        return QFile::setPermissions(info.absoluteFilePath(), nurBesitzer);
    return true;
}

} // namespace

bool copyFileToClipboard(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(info.absoluteFilePath())});
    clipboard->setMimeData(mime);
    return true;
}

QString writeTempFile(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.isEmpty())
        return QString();
    const QString name = getSichererDateiName(fileName);
    const QDir dir = getTempDir();
    if (name.isEmpty() || !privatesVerzeichnis(dir))
        return QString();
    const QString path = dir.absoluteFilePath(name);
    // A link left under the name is taken away, never written through; a
    // file there is replaced only once the new one is complete.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return QString();
    if (!writeDateiSicher(path, bytes))
        return QString();
    return path;
}

bool createTempDatei(const QString &fileName, QFile &datei)
{
    if (datei.isOpen())
        datei.close();
    const QString name = getSichererDateiName(fileName);
    const QDir dir = getTempDir();
    if (name.isEmpty() || !privatesVerzeichnis(dir))
        return false;
    const QString path = dir.absoluteFilePath(name);
    // The folder is this user's alone, so nobody can put anything under the
    // name again between the removal and the creation.
    const QFileInfo alt(path);
    if ((alt.exists() || alt.isSymLink()) && !QFile::remove(path))
        return false;
    datei.setFileName(path);
    return datei.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

bool openFile(const QByteArray &bytes, const QString &name, const QString &extension)
{
    const QString fileName = getMd5(name, true) + QLatin1Char('.') + extension;
    const QString path = writeTempFile(bytes, fileName);
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openPdf(const QByteArray &bytes, const QString &name)
{
    return openFile(bytes, name, QStringLiteral("pdf"));
}

} // namespace Tz
