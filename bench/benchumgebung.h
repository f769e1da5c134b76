#pragma once

// What every benchmark of the client's roads sets up before its application
// object: settings, log and temporary files in a throw-away folder, no
// session bus (a profile's password must not reach the desktop's secret
// store) and the offscreen platform unless another is asked for.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace BenchUmgebung {

// The folders of a throw-away home in home, made, for their owner only:
// each environment variable that names one, with its folder.
inline QList<QPair<QByteArray, QString>> homeOrdner(const QString &home)
{
    QList<QPair<QByteArray, QString>> ordner;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString pfad = home + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(pfad);
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ordner.append(qMakePair(QByteArray(name), pfad));
    }
    return ordner;
}

// False when the folder could not be made.
inline bool richteEin(const QTemporaryDir &home)
{
    if (!home.isValid())
        return false;
    for (const auto &ordner : homeOrdner(home.path()))
        qputenv(ordner.first.constData(), QFile::encodeName(ordner.second));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

} // namespace BenchUmgebung
