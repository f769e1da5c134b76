#include "utils/tzlog.h"

#include "utils/tzclock.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

namespace Tz {

namespace {

// Locks are taken in the order entry, write, set-up; nothing logs while holding one.
QBasicMutex entryMutex; // one whole line, banner included
QBasicMutex writeMutex; // one append to the file
bool ersteZeile = true; // guarded by entryMutex

// Error texts of other libraries (the secret store's, the system's) often
// end with a line break, which would leave an empty line after the entry.
// Only such an ending goes, with the blanks before it; a text that ends in a
// blank on purpose ("installiert: " with nothing after it) keeps it.
QString ohneZeilenende(const QString &text)
{
    if (!text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        return text;
    int ende = text.size();
    while (ende > 0 && text.at(ende - 1).isSpace())
        --ende;
    return text.left(ende);
}

QString getLogText(const QString &text, const QString &detail, const QString &detail2)
{
    QString zeile = ohneZeilenende(text);
    if (!ohneZeilenende(detail).isEmpty())
        zeile += QStringLiteral(": ") + ohneZeilenende(detail);
    if (!ohneZeilenende(detail2).isEmpty())
        zeile += QStringLiteral(": ") + ohneZeilenende(detail2);
    return zeile;
}

void writeGesperrt(int level, const QString &text, const QString &detail, const QString &detail2)
{
    QMutexLocker locker(&entryMutex);
    if (ersteZeile) {
        QString pfad;
        {
            QMutexLocker schreibLocker(&writeMutex);
            pfad = TzLogFile::instance()->getDateiPfad();
        }
        const QFileInfo datei(pfad);
        if (!pfad.isEmpty() && datei.exists() && datei.size() > 0)
            writeLogLine(getLogPrefix(LogNone), getLogBanner());
        ersteZeile = false;
    }
    writeLogLine(getLogPrefix(level), getLogText(text, detail, detail2));
}

} // namespace

void logError(const QString &t, const QString &d, const QString &d2) { writeLog(LogError, t, d, d2); }
void logWarning(const QString &t, const QString &d, const QString &d2) { writeLog(LogWarning, t, d, d2); }
void logInfo(const QString &t, const QString &d, const QString &d2) { writeLog(LogInfo, t, d, d2); }
void logInternError(const QString &t, const QString &d, const QString &d2) { writeInternLog(LogError, t, d, d2); }
void logInternWarning(const QString &t, const QString &d, const QString &d2) { writeInternLog(LogWarning, t, d, d2); }
void logInternInfo(const QString &t, const QString &d, const QString &d2) { writeInternLog(LogInfo, t, d, d2); }

void initLog()
{
    QMutexLocker locker(&writeMutex);
    TzLogFile *datei = TzLogFile::instance();
    if (!datei->isInitialisiert())
        datei->init();
}

void writeLog(int level, const QString &text, const QString &detail, const QString &detail2)
{
    if (text.isEmpty())
        return;
    writeGesperrt(level, text, detail, detail2);
}

void writeInternLog(int level, const QString &text, const QString &detail, const QString &detail2)
{
    if (!isTzOffice() || text.isEmpty())
        return;
    writeGesperrt(level, text, detail, detail2);
}

QString getLogPrefix(int level)
{
    QString prefix = TzClock::jetzt().toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss zzz]"));
    switch (level) {
    case LogInfo:
        prefix += QStringLiteral(" {info}");
        break;
    case LogWarning:
        prefix += QStringLiteral(" {warning}");
        break;
    case LogError:
        prefix += QStringLiteral(" {error}");
        break;
    default:
        break;
    }
    return prefix;
}

void writeLogLine(const QString &prefix, const QString &text)
{
    QMutexLocker locker(&writeMutex);
    TzLogFile *datei = TzLogFile::instance();
    if (!datei->isInitialisiert())
        datei->init();
    QString fehler;
    appendLogLine(datei->getDatei(), prefix + QLatin1Char(' ') + text, &fehler);
    datei->setSchreibFehler(fehler);
}

bool appendLogLine(QFile &file, const QString &line, QString *fehler)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (fehler)
            *fehler = file.errorString();
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    if (file.size() > 0)
        stream << QLatin1Char('\n');
    stream << line;
    stream.flush();
    // A full or read-only disk shows only when the bytes go out.
    const bool ok = file.flush() && file.error() == QFileDevice::NoError;
    if (!ok && fehler)
        *fehler = file.errorString();
    file.close();
    return ok;
}

QString getLogBanner()
{
    return QStringLiteral("---------------------------- START ----------------------------");
}

} // namespace Tz
