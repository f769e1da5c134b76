#pragma once

#include "tests/support/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QString>

// Fixtures of the outside-basket tests: copies in a temporary folder (the
// readers empty and delete their files), and a port nobody listens on.
namespace KatalogTestHilfe {

// Copies tests/data/catalogues/<name> into the folder under zielName (the
// same name when empty) and dates it; returns the copy's path.
inline QString kopiere(const QString &ordner, const QString &name, const QString &zielName = QString(),
                       const QDateTime &zeit = QDateTime())
{
    const QString ziel = QDir(ordner).filePath(zielName.isEmpty() ? QFileInfo(name).fileName() : zielName);
    QFile::remove(ziel);
    if (!QFile::copy(TestEnv::dataFile(QStringLiteral("catalogues/") + name), ziel))
        return QString();
    QFile kopie(ziel);
    kopie.setPermissions(kopie.permissions() | QFileDevice::WriteOwner);
    if (zeit.isValid() && kopie.open(QIODevice::ReadWrite))
        kopie.setFileTime(zeit, QFileDevice::FileModificationTime);
    return ziel;
}

inline QByteArray inhalt(const QString &pfad)
{
    QFile datei(pfad);
    return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray();
}

// "127.0.0.1:<port>" of a port that was free a moment ago: connections are refused.
inline QString geschlossenerHost()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

} // namespace KatalogTestHilfe
