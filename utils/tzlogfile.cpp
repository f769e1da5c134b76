#include "utils/tzlogfile.h"

#include "utils/tzclock.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

// Set-up mutex: guards the creation of the one log file object.
QBasicMutex setupMutex;
std::atomic<TzLogFile *> logFile { nullptr };

} // namespace

TzLogFile *TzLogFile::instance()
{
    TzLogFile *datei = logFile.load(std::memory_order_acquire);
    if (datei)
        return datei;
    QMutexLocker locker(&setupMutex);
    datei = logFile.load(std::memory_order_relaxed);
    if (!datei) {
        // Kept until the process ends, so lines written while it shuts down still arrive.
        datei = new TzLogFile;
        logFile.store(datei, std::memory_order_release);
    }
    return datei;
}

void TzLogFile::init()
{
    if (m_datei.isOpen())
        m_datei.close();
    m_initialisiert = true;

    const QDir ordner = Tz::getLogDir();
    removeAlteLogDateien(ordner);
    m_datei.setFileName(ordner.filePath(getDateiName(TzClock::jetzt(), QCoreApplication::applicationPid())));
}

QString TzLogFile::getDateiName(const QDateTime &zeitpunkt, qint64 prozessId)
{
    QStringList stamm;
    stamm << Tz::getProgrammName();
    const TzVersion version = Tz::getProduktVersion();
    if (version.isValid())
        stamm << version.toString(TzVersion::ZahlText);
    stamm << zeitpunkt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).replace(QLatin1Char(':'), QLatin1Char('-'));

    QStringList name = { stamm.join(QLatin1Char('_')), QStringLiteral("PID-") + QString::number(prozessId),
                         QStringLiteral("log") };
    for (QString &teil : name)
        teil.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.join(QLatin1Char('.'));
}

QString TzLogFile::getProgrammStamm()
{
    return Tz::getProgrammName().replace(QLatin1Char(' '), QLatin1Char('_'));
}

void TzLogFile::removeAlteLogDateien(const QDir &ordner, int tage)
{
    // Programs that share a data folder share its log folder: each removes
    // only the files that carry its own name.
    QDir eigene(ordner.absolutePath());
    eigene.setNameFilters({ getProgrammStamm() + QStringLiteral("_*") });
    Tz::deleteAlteDateien(eigene, tage, QStringLiteral(".log"));
}
