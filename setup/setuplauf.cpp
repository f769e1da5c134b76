/*
 * Provides the steps that setup runs share: running shortcut scripts and reading their reports,
 * telling a live run from one that is over, clearing leftover uninstaller copies, waiting without
 * freezing the event loop, and recognising a product's folder. A run's mark ties several of these
 * together: getLaufKennung creates it together with a file lock, and raeumeAlteKopienAuf spares a
 * copy whose maker still holds its lock. Folder contents are listed through SetupDateinamen, so
 * entries whose names are not valid text count as well. The wait times and the list of started
 * programs are state shared by the whole process.
 */
#include "setup/setuplauf.h"

#include "setup/setup.h"
#include "setup/setupdateinamen.h"
#include "setup/setupplattform.h"
#include "setup/setupprogramm.h"
#include "setup/setupverzeichnisse.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "widgets/infobox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QEventLoop>
#include <QThread>

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Milliseconds for each step, changeable through the setters below. With 8 steps of 1000 the wait
// for services takes 8 seconds.
int dienstWarteSchritt = 1000;
int endVerzoegerung = 5000;
const int dienstWarteSchritte = 8;
// A shortcut script that takes longer than this hangs.
const int skriptZeitLimit = 60000;

QStringList &gestartet()
{
    static QStringList programme;
    return programme;
}

} // namespace

namespace SetupLauf {

QString getSkriptName(const QString &basis)
{
#ifdef Q_OS_WIN
    return basis + QStringLiteral(".vbs");
#else
    return basis + QStringLiteral(".sh");
#endif
}

// Runs the script with the assistant's folder as working directory and waits for it within the
// time limit. A failure is logged and shown to the user here, so callers need not report it again.
bool fuehreSkriptAus(const QDir &programmOrdner, const QString &basis, const QStringList &argumente, QString *ausgabe)
{
    // The script of the assistant's own folder by its full path, never one
    // that the current folder or the search path happens to offer.
    const QString skript = programmOrdner.absoluteFilePath(getSkriptName(basis));
#ifdef Q_OS_WIN
    const QString host = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"))
        + QStringLiteral("\\System32\\wscript.exe");
    SetupProgramm::Ergebnis ergebnis;
    // The program started on Windows is the script host, so a missing script is checked for here
    // to get a message that names the script and not the host.
    if (!QFileInfo(skript).isFile())
        ergebnis.fehler = QCoreApplication::translate("Setup", "Das Programm %1 wurde nicht gefunden.")
                              .arg(QDir::toNativeSeparators(skript));
    else
        ergebnis = SetupProgramm::fuehreAus(host, QStringList{skript} + argumente, programmOrdner.absolutePath(),
                                            skriptZeitLimit);
#else
    // The script names its interpreter itself.
    const SetupProgramm::Ergebnis ergebnis
        = SetupProgramm::fuehreAus(skript, argumente, programmOrdner.absolutePath(), skriptZeitLimit);
#endif
    // Handed over before the result is judged, so the caller gets the output of a failed script
    // too.
    if (ausgabe)
        *ausgabe = ergebnis.ausgabe;
    if (ergebnis.isOk())
        return true;
    Tz::logError(QStringLiteral("Fehlermeldung"), ergebnis.getMeldung());
    InfoBox::showFehler(Setup::mitProtokollHinweis(ergebnis.getMeldung()));
    return false;
}

namespace {

// Runs a shortcut script and logs what it says it did ("Menüeintrag",
// "Desktop-Symbol", each followed by zusatz, then ": " and the file) as
// "… <tat>"; the files of each kind, menu entries first.
std::pair<QStringList, QStringList> fuehreVerknuepfungsSkriptAus(const QDir &programmOrdner, const QString &basis,
                                                                 const QStringList &argumente, const QString &zusatz,
                                                                 const QString &tat)
{
    QStringList menue;
    QStringList desktop;
    QString ausgabe;
    // After a failure both lists stay empty, whatever the script had already printed.
    if (!fuehreSkriptAus(programmOrdner, basis, argumente, &ausgabe))
        return {menue, desktop};
    for (const QString &zeile : ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The list is held by pointer, so one loop can fill both results.
        for (auto &[art, liste] : {std::pair<QString, QStringList *>{QStringLiteral("Menüeintrag"), &menue},
                                   {QStringLiteral("Desktop-Symbol"), &desktop}}) {
            // With zusatz " entfernt", the line "Desktop-Symbol entfernt: /a/b.desktop" matches
            // the second kind and leaves "/a/b.desktop". The same line does not match when zusatz
            // is empty, because ": " must follow the kind directly.
            const QString anfang = art + zusatz + QStringLiteral(": ");
            if (!zeile.startsWith(anfang))
                continue;
            *liste << zeile.mid(anfang.size());
            Tz::logInfo(art + QLatin1Char(' ') + tat, liste->last());
        }
    }
    // value(0) gives an empty string when there are no arguments, where at(0) would be out of
    // range.
    if (desktop.isEmpty())
        Tz::logInfo(QStringLiteral("Kein Desktop-Symbol ") + tat, argumente.value(0));
    return {menue, desktop};
}

} // namespace

Verknuepfungen legeVerknuepfungenAn(const QDir &programmOrdner, const QString &basis, const QStringList &argumente)
{
    const auto [menue, desktop] =
        fuehreVerknuepfungsSkriptAus(programmOrdner, basis, argumente, QString(), QStringLiteral("angelegt"));
    Verknuepfungen gemacht;
    gemacht.menue = !menue.isEmpty();
    gemacht.desktop = !desktop.isEmpty();
    return gemacht;
}

// Returns only the desktop files that the script reports as removed; the menu entries are just
// logged.
QStringList entferneVerknuepfungen(const QDir &programmOrdner, const QString &basis, const QStringList &argumente)
{
    return fuehreVerknuepfungsSkriptAus(programmOrdner, basis, argumente, QStringLiteral(" entfernt"),
                                        QStringLiteral("entfernt"))
        .second;
}

namespace {

// Each run holds a lock on a file of its own, named by its run's mark, in
// this account's temporary folder: the system drops it when the run ends,
// however it ends, so a mark whose lock is gone belongs to a run that is
// over, whichever process has its number now.
QString getLaufSperre(const QString &kennung)
{
    return Tz::getTempDir().absoluteFilePath(QStringLiteral("setup-lauf-") + kennung);
}

#ifdef Q_OS_UNIX
// Open until the process ends; a run that ends by itself takes its file along.
struct LaufSperre
{
    QByteArray pfad;
    int fd = -1;

    // The name is removed while the lock is still held, so nobody can find the file unlocked under
    // its name in between. A negative fd means that this run created no file, and then nothing may
    // be deleted.
    ~LaufSperre()
    {
        if (fd < 0)
            return;
        ::unlink(pfad.constData());
        ::close(fd);
    }
};
#endif

// Creates and locks the file for the mark. A failure is only logged and the run goes on with its
// mark.
void sperreLauf(const QString &kennung)
{
    const QString pfad = getLaufSperre(kennung);
    bool ok = Tz::machePrivatesVerzeichnis(QFileInfo(pfad).absolutePath());
#ifdef Q_OS_UNIX
    // Static, so the descriptor and with it the lock last until the process ends and not just
    // until this function returns.
    static LaufSperre sperre;
    if (ok) {
        // A program the run starts does not inherit it.
        sperre.pfad = QFile::encodeName(pfad);
        // O_EXCL makes the call fail if the name is already there, so a run never adopts a file it
        // did not create, and the destructor deletes only its own.
        sperre.fd = ::open(sperre.pfad.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ok = sperre.fd >= 0 && ::flock(sperre.fd, LOCK_EX | LOCK_NB) == 0;
    }
#endif
    if (!ok)
        Tz::logWarning(QStringLiteral("Die Sperre dieses Laufs ließ sich nicht anlegen; ein anderer Lauf hält ihn "
                                      "für beendet"),
                       pfad, QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

// The first call makes the mark and takes its lock; later calls return the same one, such as
// "4711-1700000000000" from process number and milliseconds. The time keeps a reused process
// number from giving an old mark again. Nothing that sperreLauf calls may call this function, as
// the static is still being initialised then.
QString getLaufKennung()
{
    static const QString kennung = [] {
        const QString neu = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(
            QDateTime::currentMSecsSinceEpoch());
        sperreLauf(neu);
        return neu;
    }();
    return kennung;
}

bool isAndererLaufAktiv(const QString &kennung)
{
    // A mark of no form a run writes has no lock to find.
    static const QRegularExpression form(QStringLiteral("^\\d{1,10}-\\d{1,16}$"));
    // The form also keeps path separators out of the file name built from the mark. The run's own
    // mark answers false, since the question is about another run.
    if (!form.match(kennung).hasMatch() || kennung == getLaufKennung())
        return false;
#ifdef Q_OS_UNIX
    const QByteArray pfad = QFile::encodeName(getLaufSperre(kennung));
    const int fd = ::open(pfad.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // Only a regular file of this account can stand for a run; a lock on anything else says
    // nothing about one.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    // The run holds an exclusive lock, so a shared one is refused with EWOULDBLOCK while it lives.
    // Any other error does not count as active. LOCK_NB keeps the call from waiting for that run
    // to end.
    const bool aktiv = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    // The file of a run that is over goes; its lock is held while it goes.
    if (!aktiv)
        ::unlink(pfad.constData());
    ::close(fd);
    return aktiv;
#else
    // Without these locks every other run counts as over, so raeumeAlteKopienAuf then relies on
    // the search for processes alone.
    return false;
#endif
}

// The file of this name in a copy's folder holds the mark of the run that made it.
// raeumeAlteKopienAuf leaves a folder alone when it cannot open this file there.
QString getKopieMarke()
{
    return QStringLiteral(".kordo-setup-kopie");
}

// Deletes the copies that earlier uninstallers left in the temporary folder, except the folder
// ausser; an empty ausser spares none.
void raeumeAlteKopienAuf(const QString &ausser)
{
    // Only in a folder of this account's alone: one another account made or
    // can write is never walked, let alone deleted from.
    const QString temp = QDir::cleanPath(Tz::getTempDir().absolutePath());
    if (!Tz::machePrivatesVerzeichnis(temp))
        return;
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(temp)) {
        const QString ordner = temp + QLatin1Char('/') + eintrag.name;
        // Compared by canonical path, so another spelling or a link on the way still matches
        // ausser. The test for empty comes first because QDir takes an empty path as the current
        // folder.
        if (!eintrag.isOrdner() || (!ausser.isEmpty() && getVergleichsPfad(QDir(ordner)) == getVergleichsPfad(QDir(ausser))))
            continue;
        // Only what an uninstaller made for its copy; the client's lock
        // files and whatever else lies there stay.
        QFile marke(ordner + QLatin1Char('/') + getKopieMarke());
        if (!marke.open(QIODevice::ReadOnly))
            continue;
        // The longest mark of valid form has 10 + 1 + 16 = 27 characters, so 64 bytes hold it with
        // its line break, and a large file is not read in.
        const QString macher = QString::fromUtf8(marke.read(64)).trimmed();
        marke.close();
        // Both must be ruled out: the maker may still be running, or a program may have been
        // started from the copy. An empty or malformed mark passes the first test, leaving the
        // second to decide.
        if (isAndererLaufAktiv(macher) || !SetupPlattform::findeProzesseIn(ordner).isEmpty())
            continue;
        entferneKopie(ordner);
    }
}

// Deletes the folder without looking for the mark itself, so the caller must know that it is an
// uninstaller's copy.
bool entferneKopie(const QString &ordner)
{
    // Its mark let the assistant delete it: the log names what it held.
    const QStringList inhalt = SetupVerzeichnisse::getInhalt(ordner);
    QString nichtGeloescht;
    const bool geloescht = SetupVerzeichnisse::loescheGanz(ordner, &nichtGeloescht);
    SetupVerzeichnisse::protokolliereGeloeschte(QStringLiteral("Aus der Kopie eines Uninstallers gelöscht"), ordner,
                                                inhalt);
    if (geloescht) {
        Tz::logInfo(QStringLiteral("Die Kopie eines Uninstallers wurde gelöscht"), ordner);
        return true;
    }
    Tz::logWarning(QStringLiteral("Die Kopie eines Uninstallers bleibt"), ordner, nichtGeloescht);
    return false;
}

// Blocks the calling thread for the whole time. A caller whose window must stay alive can run it
// through arbeiteImHintergrund.
void warteAufDienste()
{
    for (int i = 0; i < dienstWarteSchritte; ++i)
        QThread::msleep(static_cast<unsigned long>(dienstWarteSchritt));
}

// Runs arbeit in a thread of its own and returns when it is done, while a local event loop keeps
// serving the calling thread. Events are handled meanwhile, so the caller may be entered again,
// and arbeit must not touch widgets.
void arbeiteImHintergrund(const std::function<void()> &arbeit)
{
    QEventLoop schleife;
    std::unique_ptr<QThread> thread(QThread::create(arbeit));
    thread->setObjectName(QStringLiteral("ThreadSetupLauf"));
    // Queued, so that the quit arrives as an event inside exec. A direct quit from a thread that
    // finishes before exec starts would have no effect, and the loop would then never end.
    QObject::connect(thread.get(), &QThread::finished, &schleife, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    schleife.exec();
    // finished is emitted shortly before the thread has really ended, and a QThread must not be
    // destroyed while it still runs.
    thread->wait();
}

int getDienstWarteSchritt()
{
    return dienstWarteSchritt;
}

// Sets the length of one step, not of the whole wait: 250 gives 8 × 250 ms = 2 seconds, and 0
// gives no wait. The value must not be negative, as it is cast to an unsigned type.
void setDienstWarteSchritt(int millisekunden)
{
    dienstWarteSchritt = millisekunden;
}

int getEndVerzoegerung()
{
    return endVerzoegerung;
}

void setEndVerzoegerung(int millisekunden)
{
    endVerzoegerung = millisekunden;
}

bool isProduktOrdner(const QDir &ordner, const QString &produkt)
{
    // Cleaned first, because a path ending in a slash has an empty fileName and would never match.
    const QFileInfo info(QDir::cleanPath(ordner.absolutePath()));
    // A link is refused even if its name fits, since the name then says nothing about the folder
    // behind it.
    if (info.isSymLink() || info.isRoot())
        return false;
    const QString name = SetupVerzeichnisse::getFolderName(produkt, Setup::getReleaseVersion(), QStringLiteral("-"));
    return info.fileName() == name;
}

// A missing folder counts as empty. Hidden entries and names that are not valid text count as
// content.
bool isLeer(const QDir &ordner)
{
    if (!ordner.exists())
        return true;
    return SetupDateinamen::getEintraege(ordner.absolutePath()).isEmpty();
}

QList<qint64> findeLaufendeClients(const QDir &produktOrdner)
{
    return SetupPlattform::findeProzesseIn(produktOrdner.absolutePath());
}

bool isInstallation(const QDir &ordner, const QString &produkt, QSettings *uninstallRegistry)
{
    // An entry may outlive its folder.
    if (!QFileInfo(ordner.absolutePath()).isDir())
        return false;
    QString aufgezeichnet;
    // A list that can be read settles the question: if it names another product the answer is
    // false, and the registry is not asked.
    if (SetupVerzeichnisse::leseInstallationsListe(ordner, &aufgezeichnet, nullptr))
        return aufgezeichnet == produkt;
    if (!uninstallRegistry)
        return false;
    // A product may have several entries, so each one's recorded location is compared with the
    // folder.
    for (const QString &gruppe : getEintragsGruppen(uninstallRegistry, produkt)) {
        if (isDerOrdner(uninstallRegistry->value(gruppe + QStringLiteral("/InstallLocation")).toString(), ordner))
            return true;
    }
    return false;
}

QStringList getEintragsGruppen(QSettings *uninstallRegistry, const QString &produkt)
{
    QStringList gruppen;
    if (!uninstallRegistry)
        return gruppen;
    const QString name = SetupVerzeichnisse::getFolderName(produkt, Setup::getReleaseVersion(), QStringLiteral("-"));
    for (const QString &gruppe : uninstallRegistry->childGroups()) {
        // The hyphen marks where the name ends: for the name "N", the groups "N" and "N-2" belong
        // to it, but "N2" does not.
        if (gruppe == name || gruppe.startsWith(name + QLatin1Char('-')))
            gruppen << gruppe;
    }
    return gruppen;
}

QString getVergleichsPfad(const QDir &verzeichnis)
{
    // canonicalPath resolves links but is empty for a path that does not exist. The absolute path
    // then stands in, so missing folders can be compared too.
    const QString kanonisch = verzeichnis.canonicalPath();
    return QDir::cleanPath(kanonisch.isEmpty() ? verzeichnis.absolutePath() : kanonisch);
}

bool isDerOrdner(const QString &aufgezeichnet, const QDir &ordner)
{
    // An empty record matches no folder; without this test QDir would read it as the current one.
    return !aufgezeichnet.isEmpty()
        && getVergleichsPfad(QDir(QDir::fromNativeSeparators(aufgezeichnet))) == getVergleichsPfad(ordner);
}

QStringList getEintragsNamen(const QDir &ordner)
{
    QStringList namen;
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(ordner.absolutePath()))
        namen << SetupDateinamen::getLesbar(eintrag.name) + (eintrag.isOrdner() ? QStringLiteral("/") : QString());
    return namen;
}

// Lists the whole tree with paths relative to ordner, each folder followed directly by its
// contents: "bin/", then "bin/a". A link to a folder is listed but not entered, because its kind
// is Link and not Ordner, so links cannot lead the walk in circles.
QStringList getAlleEintragsNamen(const QDir &ordner)
{
    QStringList namen;
    const std::function<void(const QString &, const QString &)> gehe = [&](const QString &pfad, const QString &praefix) {
        for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(pfad)) {
            // The walk goes on with the name as it is carried; the readable form is for the result
            // only and may not lead back to the entry.
            const QString relativ = praefix + eintrag.name;
            namen << SetupDateinamen::getLesbar(relativ) + (eintrag.isOrdner() ? QStringLiteral("/") : QString());
            if (eintrag.isOrdner())
                gehe(pfad + QLatin1Char('/') + eintrag.name, relativ + QLatin1Char('/'));
        }
    };
    gehe(ordner.absolutePath(), QString());
    return namen;
}

bool starteProgramm(const QDir &produktOrdner, const QString &programm)
{
    // A copy, because cd changes the object it is called on. It fails when there is no bin folder,
    // and then nothing is started or noted.
    QDir bin(produktOrdner);
    if (!bin.cd(QStringLiteral("bin")))
        return false;
    // Detached, so the program outlives this process, and bin is its working directory.
    QProcess::startDetached(bin.absoluteFilePath(programm), QStringList(), bin.absolutePath());
    gestartet().append(bin.absoluteFilePath(programm));
    return true;
}

QStringList getGestarteteProgramme()
{
    return gestartet();
}

} // namespace SetupLauf
