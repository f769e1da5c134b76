#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

// The one log file of the process. Its name carries the program, its version,
// the start time and the process id, so every start writes a file of its own;
// setting it up also removes the program's log files older than 30 days.
class TzLogFile
{
public:
    static TzLogFile *instance();

    // Builds the file name and clears out old files; at most once per process.
    void init();
    bool isInitialisiert() const { return m_initialisiert; }
    QFile &getDatei() { return m_datei; }
    QString getDateiPfad() const { return m_datei.fileName(); }
    // Why the last line could not be written (the system's words); empty
    // when it was.
    QString getSchreibFehler() const { return m_schreibFehler; }
    void setSchreibFehler(const QString &fehler) { m_schreibFehler = fehler; }

    // The file name for a program start at this moment with this process id.
    static QString getDateiName(const QDateTime &zeitpunkt, qint64 prozessId);
    // The part of every log file name that names this program ("Pelmora_kordo").
    static QString getProgrammStamm();
    // Removes the program's own log files in the folder that are older than the given days.
    static void removeAlteLogDateien(const QDir &ordner, int tage = 30);

private:
    TzLogFile() = default;

    bool m_initialisiert = false;
    QFile m_datei;
    QString m_schreibFehler;
};
