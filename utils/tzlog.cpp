#include "utils/tzlog.h"

#include <QtGlobal>

// Interim writer until the log file proper is in place: lines go to stderr.
namespace Tz {

namespace {
void write(const char *level, const QString &text, const QString &detail, const QString &detail2)
{
    if (text.isEmpty())
        return;
    QString line = text;
    if (!detail.isEmpty())
        line += QStringLiteral(": ") + detail;
    if (!detail2.isEmpty())
        line += QStringLiteral(": ") + detail2;
    fprintf(stderr, "{%s} %s\n", level, qPrintable(line));
}
} // namespace

void logError(const QString &t, const QString &d, const QString &d2) { write("error", t, d, d2); }
void logWarning(const QString &t, const QString &d, const QString &d2) { write("warning", t, d, d2); }
void logInfo(const QString &t, const QString &d, const QString &d2) { write("info", t, d, d2); }
void logInternError(const QString &, const QString &, const QString &) {}
void logInternWarning(const QString &, const QString &, const QString &) {}
void logInternInfo(const QString &, const QString &, const QString &) {}
void initLog() {}

} // namespace Tz
