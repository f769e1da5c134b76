#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

// What the install and uninstall runs share beyond the wizard: the shortcut
// scripts that lie beside the assistant, the wait for stopping services, the
// delay before the wizard closes itself, and the check that a folder about to
// be deleted is really the product's own.
namespace SetupLauf {

// The file name of a shortcut script ("link", "pklink", "unlink",
// "pkunlink"): a script of the system's script host on Windows, a shell
// script elsewhere.
QString getSkriptName(const QString &basis);
// Runs the shortcut script of that name from the assistant's own folder with
// the arguments and waits for its end (with a time limit). A script that is
// missing, fails or does not end is reported in an error box.
bool fuehreSkriptAus(const QDir &programmOrdner, const QString &basis, const QStringList &argumente,
                     QString *ausgabe = nullptr);

// What a shortcut script made for an installation.
struct Verknuepfungen
{
    bool menue = false;
    bool desktop = false;
};
// Runs a script that makes shortcuts (as fuehreSkriptAus does) and reads
// from its output what it really made: it writes a line "Menüeintrag: " and
// one "Desktop-Symbol: " with the file for each. Nothing for a script that
// failed or says nothing.
Verknuepfungen legeVerknuepfungenAn(const QDir &programmOrdner, const QString &basis, const QStringList &argumente);

// Runs a script that removes shortcuts (as fuehreSkriptAus does), logs each
// menu entry and desktop symbol it says it removed, and returns the desktop
// symbols.
QStringList entferneVerknuepfungen(const QDir &programmOrdner, const QString &basis, const QStringList &argumente);

// Removes the folders below the maker's temporary folder that an
// uninstaller made for its copy (they hold its mark) and that nothing uses
// any more: no process runs from them and the one that made them is gone.
// The folder ausser (the caller's own) stays.
void raeumeAlteKopienAuf(const QString &ausser = QString());
// The name of the mark an uninstaller writes into the folder it makes for its copy.
QString getKopieMarke();
// Deletes such a folder and says so in the log; false when something stays.
bool entferneKopie(const QString &ordner);

// The name of this run, written into what it sets aside beside a product or
// database folder and into the new database's marker: the process and the
// moment it asked first.
QString getLaufKennung();
// The run of that name (as a mark it left names it) is another run of the
// assistant that still works, as its lock tells: what it left is its own,
// not a rest. A run whose lock is gone is over, whatever process now has
// its number.
bool isAndererLaufAktiv(const QString &kennung);

// Gives stopped services their time to end: eight steps. It blocks its
// thread, so the runs call it off the GUI thread (arbeiteImHintergrund).
void warteAufDienste();
// Runs the work on a thread of its own and returns when it is done; in the
// meantime the calling (GUI) thread keeps handling its events, so the window
// repaints, its busy bar moves and it answers the user. The work must not
// touch widgets.
void arbeiteImHintergrund(const std::function<void()> &arbeit);
// The length of one of the eight steps (1000 ms) and the delay before the
// wizard closes itself at the end of a run (5000 ms); tests shorten them.
int getDienstWarteSchritt();
void setDienstWarteSchritt(int millisekunden);
int getEndVerzoegerung();
void setEndVerzoegerung(int millisekunden);

// Whether the folder is the product's own folder: named exactly as the
// assistant names the product's folder, and no link. A folder that only
// contains the name, or some other folder that a stored key points to, is
// not.
bool isProduktOrdner(const QDir &ordner, const QString &produkt);
// Whether the folder holds nothing (hidden entries included); a missing folder is empty.
bool isLeer(const QDir &ordner);

// The processes that run a program from the product folder (the client, an
// app): found by their program's path, so a client counts whatever its
// temporary folder, its user's runtime folder or its single-instance lock
// are; processes of other users count where this process may see them.
QList<qint64> findeLaufendeClients(const QDir &produktOrdner);
// Whether the folder holds an installation of the product (its key name):
// the assistant's record in it names the product, or, for an installation
// made before the record, an uninstall entry of the product names the
// folder. A folder that merely holds the product's program is none.
bool isInstallation(const QDir &ordner, const QString &produkt, QSettings *uninstallRegistry);
// The groups of the product's uninstall entries: one per installation folder.
QStringList getEintragsGruppen(QSettings *uninstallRegistry, const QString &produkt);
// A folder as the assistant compares it: absolute, cleaned, links resolved
// where the folder exists.
QString getVergleichsPfad(const QDir &verzeichnis);
// Whether a recorded path (native separators) names that very folder.
bool isDerOrdner(const QString &aufgezeichnet, const QDir &ordner);
// Every entry of the folder, hidden ones included, folders marked by a
// trailing "/", in name order, as a person reads the names: all that goes
// when the folder's content is deleted.
QStringList getEintragsNamen(const QDir &ordner);
// The same for the whole tree below the folder: every entry by its path
// relative to the folder, a folder before what it holds; links are not
// followed.
QStringList getAlleEintragsNamen(const QDir &ordner);

// Starts the product's program from its folder "bin" as a process of its own,
// without arguments and with "bin" as working folder. False when the folder
// "bin" is missing (nothing is started then); whether the start itself
// succeeds is not asked, as the user sees the program or not.
bool starteProgramm(const QDir &produktOrdner, const QString &programm);
// The programs that starteProgramm started in this process, oldest first.
QStringList getGestarteteProgramme();

} // namespace SetupLauf
