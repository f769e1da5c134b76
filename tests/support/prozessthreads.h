#pragma once

#include <QDir>
#include <QString>

// The threads of the test's own process, as the system lists them: a test
// counts them before and after a road to see that no thread was left behind
// (a reader stuck in a file, a request nobody ends).
namespace ProzessThreads {

inline int anzahl()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace ProzessThreads
