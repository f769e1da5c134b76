#pragma once

#include <QDir>
#include <QPair>
#include <QStringList>
#include <QList>
#include <QString>

#include <functional>

#include "setup/setupdateinamen.h"
#include "utils/tzversion.h"

class QSettings;
class WidWizInstall;
class WidWizUninstall;

// Where the products of the installation assistant go and how their files
// get there and away again: the default and proposed target directories, the
// products' folder names, counting, copying and removing directory trees with
// progress on the install or uninstall page, and the products' entries in the
// list of installed programs. Symbolic links inside a tree are never
// followed: the copy copies them as links and the removal removes the links.
// Every walk sees every entry, whatever bytes its name holds
// (SetupDateinamen); names and paths handed out for the user and the log
// show such bytes as "\xNN".
namespace SetupVerzeichnisse {

// The maker folder under the program folder, with the product's folder name.
QString getDefaultDirectory(const QString &name);
// The product's own folder name; on the maker's own machines with the
// version and the Qt major version, so that versions can stand side by side.
QString getFolderName(const QString &name, const TzVersion &version, const QString &trenner);
// The directory proposed for a product: the stored one while it exists, else
// the default; on the maker's own machines a versioned folder beside it.
QString getTargetDirectory(const QString &name, const QString &gespeichert, const TzVersion &version);

// The entries that the copy and the count walk: files, directories and
// links (also those whose target is gone), without hidden ones, sorted by
// name in any letter case; lesbar is false when the folder cannot be read.
QList<SetupDateinamen::Eintrag> getEintraege(const QString &verzeichnis, bool *lesbar = nullptr);
// One for the directory, one per entry that is no directory, and the count
// of each sub-directory; 0 for a missing directory.
int countDirectoryEntries(const QDir &verzeichnis);

// A folder that the assistant left behind and could not delete, and the
// entry in it (as a path relative to the folder) that stays. A folder that
// still holds entries of the user's (eigene, relative paths) is kept whole
// for the next run, which gives them back.
struct Rest
{
    QString ordner;
    QString eintrag;
    QStringList eigene;
    // A folder named as the assistant names its folders beside the product
    // folder, without the mark it gives them: the user's, left as it is.
    bool fremd = false;
};

// What keeps an entry from going (or, when it is the user's, from moving):
// eintrag, the entry's absolute path; ordner, the folder that takes no
// changes (no write permission), or empty when the entry itself is fixed
// (immutable, or another file system is mounted on it).
struct Hindernis
{
    QString eintrag;
    QString ordner;
    bool fremd = false;

    bool isLeer() const { return eintrag.isEmpty(); }
};

// Why new files could not be put in place, in the terms the user is told:
// what ran out or refused, and where.
struct KopierFehler
{
    enum Art {
        Keiner,
        // The disk holding ordner has less room than benoetigt (frei is left).
        Platz,
        // The system's limit on the size of one file (ulimit) refused datei.
        Dateigroesse,
        // The disk reported an error while datei was written.
        EinAusgabe,
        // No new file can be made in ordner.
        Rechte,
        // datei of the previous installation cannot be deleted: it is
        // immutable or a mount point.
        AlteDatei,
        // datei is the user's and is carried over into the new installation,
        // but the folder ordner takes no changes (no write permission).
        UebernahmeRechte,
        // datei is the user's and is carried over, but it cannot be moved
        // (immutable, or a mount point).
        UebernahmeFestgelegt,
        // Something other than a folder (a file) lies where the product's
        // folder datei is to be.
        KeinOrdner,
        // The package lacks its files, or the system gave another reason (in the log).
        Sonstiges
    };
    Art art = Keiner;
    QString datei;
    QString ordner;
    qint64 benoetigt = 0;
    // The room on the disk before the copy; -1 when unknown. A disk that
    // became full during the copy (vollGelaufen) had that much room at the
    // start, which is no longer true.
    qint64 frei = -1;
    bool vollGelaufen = false;
    // Folders left beside the product folder (by this replacement, or by an
    // earlier run that was cut off) that could not be deleted; the new
    // installation is complete all the same.
    QList<Rest> reste;
    // Entries of the user's that stood where the new installation brings one
    // of the same name, by their paths in the product folder: the old name
    // and the name they have now.
    QList<QPair<QString, QString>> umbenannt;
    // Entries that came into the folder after the user agreed to give up
    // what was there ("Löschen und installieren"): they were not deleted
    // but carried over, by their paths in the product folder.
    QStringList behalten;

    // The reason in words, for the log.
    static QString getArtName(Art art);
};

// Copies the tree into the target, which is created when missing; a file
// that exists at the target is not overwritten and stops the copy. With an
// install page the copy shows its progress there; the bar is full only
// after a copy that succeeded. Every write is checked,
// so a full disk, a file-size limit or an I/O error ends the copy with
// false (and, with fehler, the reason), never the process.
bool copyDirectory(const QDir &quelle, const QDir &ziel, WidWizInstall *installPage = nullptr,
                   KopierFehler *fehler = nullptr);
// The record of an installation: a file at the top of the product folder,
// written with the installation, that names the product and lists every
// entry the installation brought (relative paths, folders ending with "/").
// What it does not list is not the installation's: an update carries it
// over and the uninstaller leaves it. It also names the folder it was
// written for (ort): a copy of the folder (a backup) names the one it was
// copied from.
QString getListenName();
// The tree below the folder as the copy walks it, in the record's form.
QStringList getBaum(const QDir &verzeichnis);
bool schreibeInstallationsListe(const QDir &ordner, const QString &produkt, const QStringList &eintraege,
                                const QString &ort = QString());
// The folder the record in ordner was written for, with the platform's
// separators as the user reads it; empty without a record or a folder named.
QString leseInstallationsOrt(const QDir &ordner);
// False when the folder holds no record of the assistant's; entries that
// would lead out of the folder are left out.
bool leseInstallationsListe(const QDir &ordner, QString *produkt, QStringList *eintraege);

// What becomes of what the old folder holds besides the installation.
enum class Fremde {
    // An update: what the old folder's record lists goes (without a record
    // of its own, an installation older than the record: what the new files
    // replace); everything else is carried over.
    Uebernehmen,
    // Nothing of the old folder is taken for the installation's (the user's
    // files in a folder that holds no installation): all of it is carried
    // over, renamed where the new installation brings an entry of that name.
    AlleBehalten,
    // What the user was shown of the old folder goes, at the user's word;
    // anything that came since is carried over as with AlleBehalten.
    Loeschen
};

// Puts a copy of the tree quelle in the place of the folder ziel so that a
// failure at any point leaves a previous installation in ziel exactly as it
// was: first what earlier runs left beside ziel is cleared (raeumeResteAuf),
// then every old file must be deletable and the disk must have room,
// then the new files go into a folder beside ziel, and only a complete copy
// is swapped in for the old folder, which is deleted afterwards. The new
// folder gets its record (named after quelle's folder), and what the old
// folder holds besides the installation is carried over into it as fremde
// says; with Fremde::Loeschen only the entries zuLoeschen names (as
// getInhalt listed them when the user was asked) go. False with the reason
// in fehler; nothing in ziel has changed then. The checks before and the
// removal of the old folder after the copy are handed to imHintergrund,
// which runs them off the window's thread.
bool ersetzeVerzeichnis(const QDir &quelle, const QDir &ziel, KopierFehler &fehler,
                        WidWizInstall *installPage = nullptr,
                        const std::function<void(const std::function<void()> &)> &imHintergrund = {},
                        Fremde fremde = Fremde::Uebernehmen, const QStringList &zuLoeschen = {});
// The room that a copy of the tree takes on disk (each file rounded up to
// whole blocks, each folder one block).
qint64 getBenoetigterPlatz(const QDir &quelle);
// Test seam: told the path of each entry of an installation (or of a tree
// that removeDirectory empties) right before it is deleted, the moment at
// which a kill would leave the installation half removed.
void setLoeschSeam(std::function<void(const QString &pfad)> seam);
// Test seam: told each move of a replacement right after it is done, the
// moments at which a kill leaves the folders as a run cut off there: an
// entry moved from one folder into the other ("übernommen: " and its path
// relative to the folders), the new folder complete with every entry of
// the user's ("übernommen"), the new folder swapped in for the old one
// ("getauscht"), and the old one marked for its deletion ("zum Löschen
// markiert").
void setZugSeam(std::function<void(const QString &zug)> seam);
// Test seam: asked before each block written to a file with the file's
// path; an errno value other than 0 makes that write fail as if the system
// had refused it with that error.
void setSchreibSeam(std::function<int(const QString &datei)> seam);
// The first entry of the tree, hidden ones included, that could not be
// deleted, as a path relative to the tree; empty when everything can go. An
// entry counts as undeletable when its folder refuses new entries (the same
// rights decide about deleting), when it is immutable, or when it is the
// mount point of another file system.
QString findeUnloeschbar(const QDir &verzeichnis);
// The same with the reason.
Hindernis findeHindernis(const QString &verzeichnis);
// Deletes the tree with everything in it (hidden entries too; links as
// links). False when something stays; nichtGeloescht then names the first
// entry that stayed, relative to the tree.
bool loescheGanz(const QString &pfad, QString *nichtGeloescht = nullptr);
// Every entry below the folder, hidden ones included, relative to it, a
// folder with "/" after its name: what a deletion of it may take.
QStringList getInhalt(const QString &ordner);
// Names in the log, one line each under titel, every entry of inhalt (as
// getInhalt listed the folder ordner before a deletion) that is gone from
// where it lies now (jetzt, where the folder was moved to; ordner when
// empty), by its path below ordner as the user reads it. Returns how many.
int protokolliereGeloeschte(const QString &titel, const QString &ordner, const QStringList &inhalt,
                            const QString &jetzt = QString());
// Deletes everything in the folder (as loescheGanz does) and keeps the folder.
bool leereOrdner(const QString &ordner, QString *nichtGeloescht = nullptr);
// A new name beside the folder, for the new files ("neu"), the old folder
// while it is taken away ("alt") and the like: ".<name>.<zweck>-<pid>-<n>".
QString getNameDaneben(const QDir &ziel, const QString &zweck);
// Clears what runs of the assistant that were cut off (or could not delete
// an old file) left beside the product folder: the folders that carry the
// mark of a run whose process is gone, the new files of a run
// (".<name>.neu-<pid>-<n>") or the previous installation it took away
// (".<name>.alt-<pid>-<n>", or the new files' name after the swap). An old
// installation that such a run had taken away while the product folder is
// missing is put back in its place first, and entries of the user's that
// such a run had moved into its folder go back into the product folder
// (made again when it is gone); zurueckgelegt receives them as the user
// reads them. What cannot be deleted is returned, and so is every folder
// that has such a name without the mark (fremd): it is the user's and stays
// untouched.
QList<Rest> raeumeResteAuf(const QDir &ziel, QStringList *zurueckgelegt = nullptr);
// Writes the mark of a folder beside the product folder ziel into ordner,
// as a run does before the folder's first file or move: zweck "neu" (the
// new files) or "alt" (the previous installation), whole, set there by the
// run lauf ("<pid>-<ms>"). For the tests of runs cut off.
bool markiereDaneben(const QString &ordner, const QDir &ziel, const QString &zweck, const QString &lauf);

// Empties the directory, hidden entries included, and, unless it is to be
// kept, removes it. All or nothing: when an entry anywhere in the tree (or
// the directory itself) cannot go, nothing is deleted, the result is false
// and failedName names that entry. True only when everything asked for is
// gone. With an uninstall page the removal shows its progress there.
bool removeDirectory(const QDir &verzeichnis, bool keepDirectory, QString &failedName,
                     WidWizUninstall *uninstallPage = nullptr);

// The first entry of the installation in the folder that could not be
// deleted, as a path relative to the folder; empty when all can go. With
// the record only its entries count, without one the whole folder
// (findeUnloeschbar).
QString findeUnloeschbareInstallation(const QDir &ordner);
// The same with the reason.
Hindernis findeInstallationsHindernis(const QDir &ordner);
// Removes what the installation in the folder brought. With its record: the
// entries it lists and the record, then the listed folders left empty, then
// the folder itself when nothing else is in it; bleibt names what stays
// (relative paths, folders with "/"). Without a record: the whole folder
// (removeDirectory). False, with the entry in failedName, when something of
// the installation could not go; nothing is deleted when that is known
// beforehand. geloescht receives what the record listed and is gone. The
// user's entries that the installation had renamed because it brought an
// entry of their name get it back once that is gone: umbenannt receives
// each as the user reads it (its path now, the name it had meanwhile), and
// those whose name is taken (the name they keep).
bool entferneInstallation(const QDir &ordner, QStringList &bleibt, QString &failedName,
                          WidWizUninstall *uninstallPage = nullptr, QStringList *geloescht = nullptr,
                          QList<QPair<QString, QString>> *zurueckbenannt = nullptr,
                          QList<QPair<QString, QString>> *bleibtUmbenannt = nullptr);

// The group of the product's uninstall entry for the installation in the
// folder: the one that names the folder, else the product's first group
// while it names no installation, else a new one ("<name>-2", …).
QString getEintragsGruppe(QSettings *uninstallRegistry, const QString &keyName, const QDir &directory);

// Writes the product's entry (a group named by its folder name) into the
// store of the uninstall entries; nothing without a store or when the
// directory has no folder "bin".
void writeUninstallEntry(QSettings *uninstallRegistry, const QString &keyName, const QDir &directory,
                         const QString &exeName, const QString &displayName, const TzVersion &version,
                         const QString &uninstallExeName);

// Why something cannot be written in the folder now: no rights (Rechte), a
// full disk (Platz), another reason (Sonstiges); Keiner when a file of some
// size can be written there. Nothing of it stays.
KopierFehler::Art getSchreibGrund(const QString &ordner);
// Whether a new file can be created in the directory or, when it does not
// exist yet, in its deepest existing parent; nothing there is touched.
bool isBeschreibbar(const QDir &verzeichnis);
// The folder's absolute path with the platform's separators, as the user reads it.
QString nativ(const QDir &verzeichnis);
// The folder as the user reads it in pages, boxes, lists and the log, the
// same way everywhere (SetupDateinamen::getLesbar: a backslash of a name
// doubled, a byte that is no text as "\xNN"); nativ() is for what a program
// or a setting takes.
QString lesbar(const QDir &verzeichnis);
// Whether the path equals the other or lies below it (whole components, case-sensitive).
bool liegtIn(const QString &pfad, const QString &anderer);

} // namespace SetupVerzeichnisse

// What the assistant leaves, moves and removes, as a whole:
//
// The assistant has small stand-ins for the Windows services it drives
// (`setup/setupplattform.h`, `setup/setupdienst.h`): uninstall entries and
// services are INI files beside the machine-wide settings
// (`Vellgrund/Uninstall.ini`, `Vellgrund/Dienste.ini`), an administrator is
// root, programs go to "ProgramFiles" or else `/opt`. It removes only
// folders it marked as its own (the uninstaller only the installation it
// was started from, of its copies below `$TMPDIR/Vellgrund` only those
// marked `.kordo-setup-kopie` that nothing runs from, and beside a product
// folder only the new files or the previous installation of a run that is
// gone, marked `.kordo-setup-daneben` before their first file or move; a
// folder named like those, `.PelmoraKordo.alt-<pid>-<n>`, without the mark
// is the user's, kept and named on the last page), keeps foreign files
// unless the user agrees (installing beside them, "Daneben installieren", or
// deleting them after a scrolling list of every entry that goes, each of
// which the log then names), walks product folders by the bytes of the names
// (a Latin-1 name is kept and moved like any other, and shown as `\xNN`; a
// backslash in a name as `\\`, so that no two names read alike),
// starts outside programs by full path with argument lists, and sends its
// confirmation mail over SMTP with libcurl (settings under "EMail/").
// A database it replaces waits beside the new one (`.PostgreSQL.bisher-…`)
// until the new one is complete (the marker `setup-cluster.marker` says so
// only after the Kesvan database is in it). Each folder set beside carries
// `setup-beiseite.marker`, written by the run before the folder moves: for
// which database folder, what it holds, whether it is whole or being
// deleted, and which run set it there (the new cluster's marker names that
// run too); folders are known by it, never by their names. At each start
// the assistant finishes a deletion that was cut off (the user confirmed it),
// and puts back a whole database only when the run that set it aside left
// an unfinished one in its place whose server has stopped (one that does not
// stop keeps both folders where they are, and the user is told; so does a
// run that fails and cannot stop its new server, and a new database whose
// server does not stop is not deleted); what it cannot place stays, named in a
// box, the log and the last page. A run (install or uninstall) that stops
// the registered database server while it runs notes that first in the
// assistant's machine-wide settings ("PostgreSQLGestoppt"), and takes the
// note back when its database work is over; a start after a run cut off
// in between (the uninstaller's too, and one the user cancels) starts that
// server again and says so, when the same program is still registered and
// its folder holds no unfinished database of that run; otherwise it says
// which server stays stopped, why, where its data are and what to do
// (without administrator rights the note waits for a run with them). A
// database put back is started only when the note of the folder set aside
// says the cut-off run stopped its server, or says nothing of it (a note
// an earlier version wrote); the put-back is noted too until the user has
// read of it, so a start cut off right after it is told by the next one. The
// service's record (`Laeuft=` in `Dienste.ini`) follows the real server:
// each look at it, and each start of the assistant, mends it.
// Before it asks anything about a product folder (and before the
// uninstaller removes anything), the assistant puts back what a killed run
// had moved into its folder beside it: the user's files, a renamed one
// under its own name, the product folder made again for them; the question
// and the last page say so, and "Löschen und installieren" deletes exactly
// what the question listed. The record of an installation
// (`Installation.lst`) names the folder it was made for (`/ort …`) and each
// file of the user's it renamed (`/umbenannt …`, noted before the rename);
// the uninstaller gives renamed files their names back. The uninstaller
// removes without asking only an installation that an uninstall entry or
// the stored folder names; from another folder (a copy, a backup) it says
// so on its welcome page and asks first, and a folder that neither those
// nor the record names is not deleted. The trial's `uninstall` runs the
// uninstallers of installations only and names a copy as left alone.
