#pragma once

#include <QString>
#include <QStringList>

// Control of one system service, named as the service manager knows it: the
// install and uninstall runs ask whether it is installed and running, stop
// it, read the program registered for it, delete its registration, register
// it anew and start it. The assistant was made for a system with a service
// manager; here the registered services are groups of an INI file of the
// platform (SetupPlattform::getDienstePfad) with their program and whether
// they run, and every call that changes them is recorded, in order, in a log
// file beside it. The database server's service is real: its program is the
// server's "pg_ctl", and starting or stopping the service starts or stops that
// server, so that what the file records is what runs. The other services'
// programs are not run: the stand-in keeps the state that the runs rely on.
class SetupDienst
{
public:
    explicit SetupDienst(const QString &name);

    QString getName() const { return m_name; }
    bool isInstalled() const;
    // For the database server's service: whether the server runs, and the
    // record mended when it says otherwise.
    bool isRunning() const;
    // The program registered for the service, with native separators; empty when none is.
    QString serviceFilePath() const;
    // False when the service was not running, or its server could not be stopped.
    bool stop();
    // False when the service is not installed, already runs, its program is
    // gone, or its server could not be started.
    bool start();
    // Why the last start or stop failed, as the user reads it; empty only for
    // a service that already ran (start) or did not run (stop).
    QString getFehler() const { return m_fehler; }
    // Deletes the registration; false when there was none.
    bool uninstall();

    // Registers the service with its program, stopped. False when the program
    // does not exist. The password is neither stored nor recorded.
    static bool install(const QString &name, const QString &programm, const QString &account,
                        const QString &password);

    // The recorded calls, oldest first: "install <name> <program>", "start <name>", ...
    static QStringList getProtokoll();

private:
    static void protokolliere(const QString &zeile);

    void setLaeuft(bool laeuft) const;

    QString m_name;
    QString m_fehler;
};
