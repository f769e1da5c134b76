#pragma once

#include <QString>

#include <functional>

class QFile;

// The process's log file. Every subsystem writes through these functions; the
// Intern variants write only on the maker's in-house machines. An empty message
// writes nothing; non-empty details follow the message after ": ".
namespace Tz {

enum LogLevel {
    LogNone = 0,
    LogInfo = 1,
    LogWarning = 2,
    LogError = 3
};

void logError(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logWarning(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logInfo(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());

void logInternError(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logInternWarning(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logInternInfo(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());

// A function's name (Q_FUNC_INFO) as the text of a log line.
inline QString signatur(const char *funktion)
{
    return QString::fromLatin1(funktion);
}

// Sets the log file up now instead of at the first line.
void initLog();

// The pieces of a line, for the writers above.
void writeLog(int level, const QString &text, const QString &detail, const QString &detail2);
void writeInternLog(int level, const QString &text, const QString &detail, const QString &detail2);
// "[yyyy-MM-dd hh:mm:ss zzz]" of now, then " {info}", " {warning}" or " {error}".
QString getLogPrefix(int level);
void writeLogLine(const QString &prefix, const QString &text);
// Appends one line; a file that already holds data gets a line break first.
// False when the line did not reach the file whole (the disk full, the file
// or folder write-protected), with the system's error number in *fehlerNummer.
bool appendLogLine(QFile &file, const QString &line, int *fehlerNummer = nullptr);

// Who hears that the log cannot be written: called once, at the first line
// that does not reach the file (again only after a line reached it), with
// the user's words (the file, why, what to do), on the thread that wrote and
// under the log's lock: the receiver takes it to its window's thread itself
// and logs nothing meanwhile. A log folder removed while the program runs
// is made anew instead. Null: nobody is told.
void setLogFehlerMelder(std::function<void(const QString &)> melder);

// The banner a run writes before its first line into a file that already holds data.
QString getLogBanner();

} // namespace Tz
