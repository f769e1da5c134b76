#pragma once

// What every benchmark of the client's roads sets up before its application
// object: settings, log and temporary files in a throw-away folder, no
// session bus (a profile's password must not reach the desktop's secret
// store) and the offscreen platform unless another is asked for. A
// benchmark's processes (its servers, clients, busy processes, the tools it
// drives) end with it, however it ends: Ctrl+C, a kill, or its own end.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchUmgebung {

namespace detail {

// What a signal that ends the benchmark cleans up first, in plain memory a
// signal handler may read: the processes it started that still run, and its
// throw-away folder.
constexpr int MaxProzesse = 256;
inline std::atomic<pid_t> prozesse[MaxProzesse];
inline char ordner[4096];

// Only what may be called in a signal handler: the processes killed and
// waited for, the folder removed by a child of its own, then the signal's
// own end.
inline void beiAbbruch(int signal)
{
    for (std::atomic<pid_t> &platz : prozesse) {
        const pid_t pid = platz.exchange(0);
        if (pid > 0 && ::kill(pid, SIGKILL) == 0)
            ::waitpid(pid, nullptr, __WALL);
    }
    if (ordner[0] == '/') {
        const pid_t kind = ::_Fork();
        if (kind == 0) {
            char rm[] = "rm";
            char rf[] = "-rf";
            char *const argumente[] = {rm, rf, ordner, nullptr};
            ::execv("/bin/rm", argumente);
            ::_exit(127);
        }
        if (kind > 0)
            ::waitpid(kind, nullptr, 0);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace detail

// A process the benchmark starts. It is killed when the benchmark ends by a
// signal (Ctrl+C, kill), and by the kernel when the benchmark is gone
// without a word (kill -9): a benchmark's server or busy process never
// outlives it.
class Prozess : public QProcess
{
public:
    Prozess() { m_benchmark = ::getpid(); }
    ~Prozess() override { vergiss(); }

    void start(const QString &programm, const QStringList &argumente, OpenMode modus = ReadWrite)
    {
        QProcess::start(programm, argumente, modus);
        const pid_t pid = pid_t(processId());
        for (std::atomic<pid_t> &platz : detail::prozesse) {
            pid_t frei = 0;
            if (pid > 0 && platz.compare_exchange_strong(frei, pid)) {
                m_platz = &platz;
                break;
            }
        }
    }

protected:
    void setupChildProcess() override
    {
        // Between the fork and the program it runs: the kernel ends it once
        // the benchmark's thread that started it is gone; a benchmark gone
        // already ends it here.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != m_benchmark)
            ::_exit(1);
    }

private:
    void vergiss()
    {
        if (m_platz)
            m_platz->store(0);
        m_platz = nullptr;
    }

    pid_t m_benchmark = 0;
    std::atomic<pid_t> *m_platz = nullptr;
};

// Ctrl+C, a kill or a closed terminal end the benchmark's processes and
// remove its throw-away folder before the benchmark ends.
inline void endeMitSignal(const QString &ordner)
{
    const QByteArray pfad = QFile::encodeName(QDir(ordner).absolutePath());
    if (pfad.size() < int(sizeof(detail::ordner)))
        std::memcpy(detail::ordner, pfad.constData(), size_t(pfad.size()) + 1);
    struct sigaction aktion {};
    aktion.sa_handler = detail::beiAbbruch;
    sigemptyset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESETHAND;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &aktion, nullptr);
}

// "--help" or "-h" among the arguments: the usage printed. True when the
// benchmark is to end there, without starting anything.
inline bool hilfe(int argc, char **argv, const char *aufruf)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(aufruf, stdout);
            return true;
        }
    }
    return false;
}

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
    endeMitSignal(home.path());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

} // namespace BenchUmgebung
