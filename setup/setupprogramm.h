#pragma once

#include <QString>
#include <QStringList>

// An outside program that the install and uninstall runs start (the shortcut
// scripts, the database server's tools) and wait for. The program is named by
// its absolute path, never looked up by a bare name in the current folder or
// the search path, and its arguments travel as a list, never as one command
// line that a blank or a quote in a path could split. Every wait has a time
// limit: a program that does not end in time is killed and reported.
class SetupProgramm
{
public:
    struct Ergebnis
    {
        // The program was found and its process came up.
        bool gestartet = false;
        // It ended within the time limit (and was not killed).
        bool beendet = false;
        bool abgestuerzt = false;
        int exitCode = -1;
        // What it wrote on its standard output and error, in that order.
        QString ausgabe;
        // Why it did not run or end normally, as the user reads it; empty when it did.
        QString fehler;

        bool isOk() const { return gestartet && beendet && !abgestuerzt && exitCode == 0; }
        // One sentence on what went wrong, with the last lines of the
        // program's output when it wrote any; empty for a program that ran well.
        QString getMeldung() const;
    };

    // Runs the program to its end in the working folder and waits at most
    // zeitLimit milliseconds. With ereignisse set the wait lets the pending
    // events through (no user input), so the wizard keeps repainting. With a
    // user account named, the program runs under that account (the process
    // must be root for that). With an input file the program reads it as its
    // standard input (else it reads nothing).
    // A program's output as text: UTF-8 when it is valid UTF-8, else in the locale's encoding.
    static QString getText(const QByteArray &bytes);

    static Ergebnis fuehreAus(const QString &programm, const QStringList &argumente, const QString &arbeitsOrdner,
                              int zeitLimit, bool ereignisse = false, const QString &alsBenutzer = QString(),
                              const QString &eingabe = QString());
};
