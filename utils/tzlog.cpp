#include "utils/tzlog.h"

#include "utils/tzclock.h"
#include "utils/tzlogfile.h"
#include "utils/tzprogram.h"
#include "utils/tzschreibgrund.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>

#include <cerrno>

namespace Tz {

namespace {

// Locks are taken in the order entry, write, set-up; nothing logs while holding one.
QBasicMutex entryMutex; // one whole line, banner included
QBasicMutex writeMutex; // one append to the file
bool ersteZeile = true; // guarded by entryMutex
// Guarded by writeMutex: who hears that the log cannot be written, and
// whether he has heard it.
std::function<void(const QString &)> logFehlerMelder;
bool logFehlerGemeldet = false;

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

void setLogFehlerMelder(std::function<void(const QString &)> melder)
{
    QMutexLocker locker(&writeMutex);
    logFehlerMelder = std::move(melder);
}

void writeLogLine(const QString &prefix, const QString &text)
{
    QString melden;
    std::function<void(const QString &)> melder;
    {
        QMutexLocker locker(&writeMutex);
        TzLogFile *datei = TzLogFile::instance();
        if (!datei->isInitialisiert())
            datei->init();
        // A log folder removed while the program runs is made anew.
        const QString ordner = QFileInfo(datei->getDateiPfad()).absolutePath();
        if (!QFileInfo::exists(ordner))
            QDir().mkpath(ordner);
        int fehlerNummer = 0;
        const bool geschrieben = appendLogLine(datei->getDatei(), prefix + QLatin1Char(' ') + text, &fehlerNummer);
        datei->setSchreibFehler(geschrieben ? QString() : getSchreibGrund(fehlerNummer));
        if (geschrieben) {
            // Told again when the log fails anew after it worked.
            logFehlerGemeldet = false;
        } else if (!logFehlerGemeldet) {
            logFehlerGemeldet = true;
            melder = logFehlerMelder;
            melden = QCoreApplication::translate(
                         "Tz", "Das Protokoll kann nicht in die Datei \"%1\" geschrieben werden. %2\n\n"
                               "Das Programm arbeitet weiter, hält aber nicht fest, was geschieht. Bitte schaffen Sie "
                               "Platz auf dem Datenträger oder geben Sie den Ordner \"%3\" zum Schreiben frei.")
                         .arg(QDir::toNativeSeparators(datei->getDateiPfad()), getSchreibGrund(fehlerNummer),
                              QDir::toNativeSeparators(ordner));
        }
    }
    if (melder)
        melder(melden);
}

bool appendLogLine(QFile &file, const QString &line, int *fehlerNummer)
{
    const auto scheitern = [&file, fehlerNummer]() {
        if (fehlerNummer)
            *fehlerNummer = errno;
        if (file.isOpen())
            file.close();
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return scheitern();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    if (file.size() > 0)
        stream << QLatin1Char('\n');
    stream << line;
    stream.flush();
    // Only what the file took counts: a full disk takes nothing, and the
    // stream alone would not say so.
    if (stream.status() != QTextStream::Ok || !file.flush() || file.error() != QFileDevice::NoError)
        return scheitern();
    file.close();
    return file.error() == QFileDevice::NoError || scheitern();
}

QString getLogBanner()
{
    return QStringLiteral("---------------------------- START ----------------------------");
}

} // namespace Tz
