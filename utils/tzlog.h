#pragma once

#include <QString>

// The process's log file. Every subsystem writes through these functions; the
// Intern variants write only on the maker's in-house machines. An empty message
// writes nothing; non-empty details follow the message after ": ".
namespace Tz {

void logError(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logWarning(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logInfo(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());

void logInternError(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logInternWarning(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());
void logInternInfo(const QString &text, const QString &detail = QString(), const QString &detail2 = QString());

// Sets the log file up now instead of at the first line.
void initLog();

} // namespace Tz
