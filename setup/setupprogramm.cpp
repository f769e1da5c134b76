/*
 * Runs one outside program to its end under a time limit and turns the outcome into flags, output
 * text and an error sentence. fuehreAus checks the path, puts runuser in front when an account is
 * named, starts the process and gathers its raw output until it ends or time runs out. getText
 * then decodes those bytes in one go, and getMeldung joins the error with the output's last lines.
 * An early return leaves the remaining flags at their defaults, so isOk is false.
 */
#include "setup/setupprogramm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTextCodec>

namespace {

// The program that starts another under a user account; searched only in
// the system's own folders.
QString getRunuser()
{
    // The first path that is an executable file wins; an empty result makes fuehreAus give up
    // rather than run the program under the setup's own account.
    for (const char *pfad : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser", "/bin/runuser"}) {
        const QFileInfo info(QString::fromLatin1(pfad));
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

QString getName(const QString &programm)
{
    return QDir::toNativeSeparators(programm);
}

// The last lines of a program's output: enough to say why it failed without
// burying the message box.
QString getSchluss(const QString &ausgabe)
{
    QStringList zeilen = ausgabe.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Blank lines are already dropped and do not count: of ten lines left, mid(4) keeps the last
    // six.
    const int anzahl = 6;
    if (zeilen.size() > anzahl)
        zeilen = zeilen.mid(zeilen.size() - anzahl);
    return zeilen.join(QLatin1Char('\n'));
}

} // namespace

QString SetupProgramm::getText(const QByteArray &bytes)
{
    // The database server's programs write UTF-8 in their own language
    // whatever locale the setup runs in: read in the locale's encoding, their
    // "Gerät" came out as "Ger?t".
    QTextCodec::ConverterState zustand;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &zustand);
    // One invalid sequence sends the whole output to the locale's encoding, not just the broken
    // part.
    return zustand.invalidChars == 0 ? text : QString::fromLocal8Bit(bytes);
}

SetupProgramm::Ergebnis SetupProgramm::fuehreAus(const QString &programm, const QStringList &argumente,
                                                 const QString &arbeitsOrdner, int zeitLimit, bool ereignisse,
                                                 const QString &alsBenutzer, const QString &eingabe)
{
    Ergebnis ergebnis;
    const QFileInfo info(programm);
    if (programm.isEmpty() || !info.isAbsolute()) {
        ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 ist nicht mit seinem vollständigen Pfad angegeben.")
                              .arg(getName(programm));
        return ergebnis;
    }
    if (!info.isFile() || !info.isExecutable()) {
        ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 wurde nicht gefunden.").arg(getName(programm));
        return ergebnis;
    }

    QString start = info.absoluteFilePath();
    QStringList startArgumente = argumente;
    if (!alsBenutzer.isEmpty()) {
        const QString runuser = getRunuser();
        if (runuser.isEmpty()) {
            ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 kann nicht unter dem Konto %2 gestartet werden.")
                                  .arg(getName(programm), alsBenutzer);
            return ergebnis;
        }
        // The "--" ends runuser's own options, so none of the program's arguments is taken for
        // one. The process watched from here on is runuser: if it cannot switch to the account,
        // that shows as an exit code, not as a failed start.
        startArgumente = QStringList{QStringLiteral("-u"), alsBenutzer, QStringLiteral("--"), start} + argumente;
        start = runuser;
    }

    QProcess prozess;
    prozess.setProgram(start);
    prozess.setArguments(startArgumente);
    if (!arbeitsOrdner.isEmpty())
        prozess.setWorkingDirectory(arbeitsOrdner);
    prozess.setProcessChannelMode(QProcess::MergedChannels);
    // The null device gives end of file at once, so a program that asks for input does not wait
    // for it until the time limit.
    prozess.setStandardInputFile(eingabe.isEmpty() ? QProcess::nullDevice() : eingabe);
    prozess.start(QIODevice::ReadOnly);
    // The wait is clamped: a limit of 500 ms gives 1000, one of 60000 gives 30000. The clock below
    // starts afterwards, so this time is not taken off zeitLimit.
    if (!prozess.waitForStarted(qMax(1000, qMin(zeitLimit, 30000)))) {
        ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 konnte nicht gestartet werden: %2")
                              .arg(getName(programm), prozess.errorString());
        prozess.kill();
        prozess.waitForFinished(5000);
        return ergebnis;
    }
    ergebnis.gestartet = true;

    QElapsedTimer uhr;
    uhr.start();
    // Collected as bytes, because a slice can end in the middle of a multi-byte character.
    QByteArray ausgabe;
    for (;;) {
        const qint64 rest = zeitLimit - uhr.elapsed();
        if (rest <= 0)
            break;
        const int scheibe = ereignisse ? int(qMin<qint64>(rest, 100)) : int(rest);
        if (prozess.waitForFinished(scheibe))
            break;
        ausgabe += prozess.readAll();
        // waitForFinished also returns false for a process that has already ended, for instance
        // during processEvents; without this check the loop would run on to the limit.
        if (prozess.state() == QProcess::NotRunning)
            break;
        if (ereignisse)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (prozess.state() != QProcess::NotRunning) {
        prozess.kill();
        prozess.waitForFinished(5000);
        ausgabe += prozess.readAll();
        ergebnis.ausgabe = getText(ausgabe);
        // The limit is rounded up to whole seconds: 1500 ms is reported as 2.
        ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 hat nach %2 Sekunden nicht geendet und wurde abgebrochen.")
                              .arg(getName(programm))
                              .arg((zeitLimit + 999) / 1000);
        return ergebnis;
    }
    ausgabe += prozess.readAll();
    ergebnis.ausgabe = getText(ausgabe);
    ergebnis.beendet = true;
    ergebnis.abgestuerzt = prozess.exitStatus() != QProcess::NormalExit;
    ergebnis.exitCode = ergebnis.abgestuerzt ? -1 : prozess.exitCode();
    if (ergebnis.abgestuerzt)
        ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 ist abgestürzt.").arg(getName(programm));
    else if (ergebnis.exitCode != 0)
        ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 endete mit dem Fehlercode %2.")
                              .arg(getName(programm))
                              .arg(ergebnis.exitCode);
    return ergebnis;
}

QString SetupProgramm::Ergebnis::getMeldung() const
{
    if (isOk())
        return QString();
    const QString schluss = getSchluss(ausgabe);
    if (schluss.isEmpty())
        return fehler;
    return fehler + QLatin1Char('\n') + schluss;
}
