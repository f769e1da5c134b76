/*
 * Places byte content in the program's temporary folder and passes files to the desktop by
 * clipboard or viewer. Both ways of creating a file there first clean the name, then have the
 * folder made private, then clear away what stands in the way. openPdf and openFile go through
 * writeTempFile and launch the viewer only when it returned a path.
 */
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

namespace Tz {

QString getSichererDateiName(const QString &name)
{
    QString sicher = name;
    // Separators and NUL go before the dots are cut, because taking them out can join dots: "./."
    // becomes "..", which the loop then turns into ".".
    sicher.remove(QLatin1Char('/'));
    sicher.remove(QLatin1Char('\\'));
    sicher.remove(QChar(0));
    // One pass can leave a new pair, so it repeats: "...." becomes "..", then ".".
    while (sicher.contains(QLatin1String("..")))
        sicher.replace(QLatin1String(".."), QLatin1String("."));
    if (sicher == QLatin1String("."))
        return QString();
    return sicher;
}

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
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    clipboard->setMimeData(mime);
    return true;
}

QString writeTempFile(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.isEmpty())
        return QString();
    const QString name = getSichererDateiName(fileName);
    const QDir dir = getTempDir();
    if (name.isEmpty() || !machePrivatesVerzeichnis(dir.absolutePath()))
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
    // An empty name would make the path the folder itself.
    if (name.isEmpty() || !machePrivatesVerzeichnis(dir.absolutePath()))
        return false;
    const QString path = dir.absoluteFilePath(name);
    // The folder is this user's alone, so nobody can put anything under the
    // name again between the removal and the creation.
    const QFileInfo alt(path);
    // exists() follows links and is false for a dangling one, hence the separate isSymLink().
    if ((alt.exists() || alt.isSymLink()) && !QFile::remove(path))
        return false;
    datei.setFileName(path);
    // NewOnly makes the open fail if the name exists after all.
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
