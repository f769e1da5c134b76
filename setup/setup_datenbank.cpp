#include "setup/setup.h"

#include "setup/dlgcodeeingabe.h"
#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setupplattform.h"
#include "setup/setuppostgresql.h"
#include "setup/setupdateinamen.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizfortschritt.h"
#include "setup/widwizinstall.h"
#include "utils/tzlog.h"
#include "utils/tzsettings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>
#include <utility>

// The install run's database block: the server's folder copied and set up
// as a cluster, registered as the service and started; a database that was
// there before is replaced only as a whole, and is kept beside the new one
// until that one runs with the Kesvan database in it.

namespace {

using SetupVerzeichnisse::lesbar;
using SetupVerzeichnisse::nativ;

const QString produktDatenbank = QStringLiteral("PostgreSQL");

// Takes back what a run made for a database: a folder that was there before
// stays, emptied (it was empty before); the folders the run made go
// (angelegt, deepest first). False, with the first entry that stayed, when
// something could not be deleted.
bool entferneAngelegtes(const QDir &ziel, bool warDa, const QStringList &angelegt, QString *nichtGeloescht = nullptr)
{
    bool ok = true;
    if (warDa) {
        ok = SetupVerzeichnisse::leereOrdner(ziel.absolutePath(), nichtGeloescht);
    } else {
        ok = SetupVerzeichnisse::loescheGanz(ziel.absolutePath(), nichtGeloescht);
    }
    for (const QString &ordner : angelegt)
        QDir().rmdir(ordner);
    return ok;
}


// Every folder that the assistant sets beside a database folder carries a
// file written by the run that set it there, before it moved: for which
// database folder, what it holds ("bisher": the database that was in place;
// "neu": an unfinished new one moved out of the way of the old one) and in
// which state ("ganz": whole, kept until its replacement is complete;
// "loeschen": being deleted, its deletion confirmed or it never held data),
// and which run set it there. A folder is known by this file alone, never
// by its name or the order of names; a folder being deleted keeps the file
// until last.
const QString beiseiteDatei = QStringLiteral("setup-beiseite.marker");

struct DatenbankBeiseite {
    QString pfad;
    // The file is there and names the database folder's data folder.
    bool bekannt = false;
    QString stand;
    QString inhalt;
    QString lauf;
    // The run stopped the database's server, which ran, before it set the
    // database aside (as its note "PostgreSQLGestoppt" said): only then does
    // the database put back run again; one stopped before stays stopped.
    bool serverLief = false;
    // Without the file: the folder holds a PostgreSQL cluster, made with
    // this version of the server (empty when unreadable).
    bool datenbank = false;
    QString version;
    // The assistant's marker in it names the folder itself: the assistant
    // set the database up there (another installation, not the registered one).
    bool eingerichtet = false;
};

using SetupLauf::getLaufKennung;

DatenbankBeiseite leseBeiseite(const QString &pfad, const QString &datenOrdner)
{
    DatenbankBeiseite beiseite;
    beiseite.pfad = pfad;
    QFile datei(pfad + QLatin1Char('/') + beiseiteDatei);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text))
        return beiseite;
    QHash<QString, QString> werte;
    for (const QString &zeile : QString::fromUtf8(datei.read(64 * 1024)).split(QLatin1Char('\n'))) {
        const int gleich = zeile.indexOf(QLatin1Char('='));
        if (gleich > 0)
            werte.insert(zeile.left(gleich), zeile.mid(gleich + 1));
    }
    beiseite.bekannt = werte.value(QStringLiteral("data")) == datenOrdner;
    beiseite.stand = werte.value(QStringLiteral("stand"));
    beiseite.inhalt = werte.value(QStringLiteral("inhalt"));
    beiseite.lauf = werte.value(QStringLiteral("lauf"));
    // A folder set aside by an earlier version of the assistant says nothing
    // of its server: its database runs again when put back, as it did then.
    beiseite.serverLief = werte.value(QStringLiteral("server")) != QLatin1String("gestoppt");
    return beiseite;
}

// Written whole or not at all into the folder (which has not moved yet, or
// lies beside already).
bool schreibeBeiseite(const QString &ordner, const QString &datenOrdner, const QString &stand, const QString &inhalt,
                      const QString &lauf, QString *fehler = nullptr, std::optional<bool> serverLief = std::nullopt)
{
    QSaveFile datei(ordner + QLatin1Char('/') + beiseiteDatei);
    const QByteArray text = QStringLiteral("data=%1\nstand=%2\ninhalt=%3\nlauf=%4\n")
                                .arg(datenOrdner, stand, inhalt, lauf)
                                .toUtf8()
        + (!serverLief ? "" : *serverLief ? "server=lief\n" : "server=gestoppt\n");
    if (datei.open(QIODevice::WriteOnly | QIODevice::Text) && datei.write(text) == text.size() && datei.commit())
        return true;
    if (fehler)
        *fehler = datei.errorString();
    return false;
}

// Deletes a folder that was set aside, the file that says what it is last:
// a deletion cut off is still known as one at the next start.
bool loescheBeiseite(const QString &pfad, QString *nichtGeloescht)
{
    bool ok = true;
    for (const SetupDateinamen::Eintrag &eintrag : SetupDateinamen::getEintraege(pfad)) {
        if (eintrag.name != beiseiteDatei)
            ok = SetupVerzeichnisse::loescheGanz(pfad + QLatin1Char('/') + eintrag.name, nichtGeloescht) && ok;
    }
    return ok && SetupVerzeichnisse::loescheGanz(pfad, nichtGeloescht);
}

// The folders beside the database folder ziel that hold a database it may
// concern: those that a run of the assistant set there for it (their file
// names ziel's data folder: bekannt), and every other folder that holds a
// PostgreSQL database, whatever its name, when no run of the assistant
// accounts for it (a copy made by hand, one an earlier version of the
// assistant left): those are named, never touched. Left out are folders of a
// run that still works, folders another database's runs set aside (their
// file names another data folder), and the database registered as the
// service. With auchLaufende the folders of runs that still work are
// among them too (to be named, never touched).
QList<DatenbankBeiseite> findeBeiseite(const QDir &ziel, bool auchLaufende = false)
{
    QList<DatenbankBeiseite> liste;
    QDir eltern(QDir::cleanPath(ziel.absolutePath()));
    const QString name = eltern.dirName();
    if (name.isEmpty() || !eltern.cdUp() || !eltern.exists())
        return liste;
    const SetupPostgreSQL neu(QDir::cleanPath(ziel.absolutePath()));
    const QString datenOrdner = neu.getDatenOrdner();
    const QString registriert = SetupPostgreSQL::getRegistrierterOrdner();
    const QFileInfoList daneben =
        eltern.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &eintrag : daneben) {
        const QString pfad = eintrag.absoluteFilePath();
        if (eintrag.fileName() == name || QDir::cleanPath(pfad) == registriert)
            continue;
        DatenbankBeiseite beiseite = leseBeiseite(pfad, datenOrdner);
        if (!beiseite.bekannt) {
            if (QFileInfo::exists(pfad + QLatin1Char('/') + beiseiteDatei))
                continue;
            // What is known of it: the version its cluster was made with.
            // The data folder of the assistant's layout, or the folder itself.
            QString version;
            for (const QString &daten : {pfad + QStringLiteral("/data"), pfad}) {
                QFile datei(daten + QStringLiteral("/PG_VERSION"));
                const QFileInfo info(datei.fileName());
                if (!info.isFile() || info.isSymLink() || QFileInfo(daten).isSymLink())
                    continue;
                beiseite.datenbank = true;
                if (datei.open(QIODevice::ReadOnly))
                    version = QString::fromUtf8(datei.read(32)).trimmed();
                break;
            }
            if (!beiseite.datenbank)
                continue;
            beiseite.eingerichtet = SetupPostgreSQL(pfad).isEigenerCluster();
            static const QRegularExpression versionsForm(QStringLiteral("^\\d+(\\.\\d+)?$"));
            beiseite.version = versionsForm.match(version).hasMatch() ? version : QString();
            liste << beiseite;
            continue;
        }
        if (!auchLaufende && SetupLauf::isAndererLaufAktiv(beiseite.lauf))
            continue;
        liste << beiseite;
    }
    return liste;
}

enum class Beiseitegelegt { Ja, OhneVermerk, NichtUmbenannt };

// Sets the whole database in ziel aside as beiseite, written down as such
// (with serverLief: this run stopped its server, which ran) before it
// moves; nothing stays written when it cannot move. fehler: the system's
// words when the note could not be written.
Beiseitegelegt legeBeiseite(const QDir &ziel, const QString &beiseite, QString &fehler, bool serverLief)
{
    const QString pfad = ziel.absolutePath();
    if (!schreibeBeiseite(pfad, SetupPostgreSQL(pfad).getDatenOrdner(), QStringLiteral("ganz"), QStringLiteral("bisher"),
                          getLaufKennung(), &fehler, serverLief))
        return Beiseitegelegt::OhneVermerk;
    if (QDir().rename(pfad, beiseite))
        return Beiseitegelegt::Ja;
    QFile::remove(pfad + QLatin1Char('/') + beiseiteDatei);
    return Beiseitegelegt::NichtUmbenannt;
}

// Puts the whole database set aside in beiseite back into ziel. What lies in
// ziel (a new database that never became complete, its server stopped)
// first moves beside, marked for deletion, and is deleted after the old one
// is back; rest names it when it could not be deleted. False, with the
// entry that stayed, when the old one could not be put back.
bool legeDatenbankZurueck(const QString &ziel, const QString &beiseite, QString &rest, QString *nichtGeloescht)
{
    rest.clear();
    const QString datenOrdner = SetupPostgreSQL(ziel).getDatenOrdner();
    QString weg;
    if (SetupDateinamen::existiert(ziel)) {
        weg = SetupVerzeichnisse::getNameDaneben(QDir(ziel), QStringLiteral("rest"));
        if (!schreibeBeiseite(ziel, datenOrdner, QStringLiteral("loeschen"), QStringLiteral("neu"), getLaufKennung())
            || !QDir().rename(ziel, weg)) {
            QFile::remove(ziel + QLatin1Char('/') + beiseiteDatei);
            weg.clear();
            if (!SetupVerzeichnisse::loescheGanz(ziel, nichtGeloescht))
                return false;
        }
    }
    if (!QDir().rename(beiseite, ziel)) {
        if (nichtGeloescht)
            *nichtGeloescht = ziel;
        if (!weg.isEmpty())
            rest = weg;
        return false;
    }
    QFile::remove(ziel + QLatin1Char('/') + beiseiteDatei);
    if (!weg.isEmpty() && !loescheBeiseite(weg, nichtGeloescht))
        rest = weg;
    return true;
}

// Stops the server of a database that is to move or go: through the
// service when it is the registered one, then (auchOhneDienst) whatever of
// it still works in its folder. False, with the reason, when it does not
// stop within the time limit: its folder then stays where it is.
bool stoppeVorDemVerschieben(SetupPostgreSQL &server, bool auchOhneDienst, QString &fehler)
{
    fehler.clear();
    if (SetupPostgreSQL::getRegistrierterOrdner() == server.getDatenbankOrdner()) {
        SetupDienst dienst(SetupPostgreSQL::getDienstName());
        dienst.stop();
        fehler = dienst.getFehler();
        if (!fehler.isEmpty())
            return false;
    }
    if (!auchOhneDienst || server.stoppe())
        return true;
    fehler = server.getFehler();
    return false;
}

} // namespace

bool Setup::confirmPostgreSQL(const QString &notice)
{
    // A dialog of its own for every question: what was typed for one folder
    // never confirms the next one, which a second try in the same run asks
    // about after the first was refused.
    DlgCodeEingabe dialog(QStringLiteral("UGZNTQCUOH FSWHVY-EQVUDCCYH WPLFQTPFBR"), notice, Qt::CaseSensitive, 0, nullptr);
    const bool bestaetigt = dialog.exec() == QDialog::Accepted;
    // What the user said to giving up a database belongs in the log.
    Tz::logInfo(bestaetigt ? QStringLiteral("Das Löschen der Datenbank wurde bestätigt")
                           : QStringLiteral("Das Löschen der Datenbank wurde abgelehnt"),
                notice);
    return bestaetigt;
}

void Setup::installPostgreSQL(InstallResult &result)
{
    if (!hasPostgreSQL || !isChosen(postgreSQLEulaPage) || !postgreSQLDirectoryPage)
        return;
    if (!postgreSQLDirectoryPage->isInstallierbar()) {
        // Its page told why, and the user went on without it: nothing is
        // stopped, copied or set up for a database that no service could
        // run, and no box calls that a failure; the last page says it again.
        result.ausgelassen << produktDatenbank;
        result.ausgelassenGrund << tr("Nicht installiert, weil Sie ohne die Datenbank fortgefahren sind: %1. Die Datenbank "
                                      "muss als Dienst registriert werden, und das ist nur mit Administratorrechten "
                                      "möglich; Sie sind als Benutzer %2 ohne Administratorrechte angemeldet. Es wurde "
                                      "nichts für sie angelegt. Um die Datenbank zu installieren, starten Sie das Setup "
                                      "erneut mit Administratorrechten.")
                                       .arg(produktDatenbank, SetupPlattform::getUserName(false, false));
        // The log says why and what to do, as the page does.
        Tz::logInfo(QStringLiteral("Die Datenbank wird nicht installiert"), QStringLiteral("keine Administratorrechte"),
                    result.ausgelassenGrund.last());
        if (SetupPostgreSQL(postgreSQLDirectoryPage->getDirectory().absolutePath()).isEigenerCluster())
            result.erhalten << produktDatenbank;
        return;
    }
    const QString dienstName = SetupPostgreSQL::getDienstName();
    // The server registered so far; it comes back when the new one fails.
    result.vorherigesDatenbankProgramm = SetupDienst(dienstName).serviceFilePath();
    // The registered server runs on until the user has answered every
    // question and the first thing is about to change: a question left open,
    // declined or cut off leaves the user's database reachable. It is stopped
    // through the service, so that what the service records stays true.
    bool dienstGestoppt = false;
    // This run stopped the registered server, which ran: only then does a
    // database put back in its place run again.
    bool serverLief = false;
    const auto stoppeRegistriertenDienst = [&] {
        if (std::exchange(dienstGestoppt, true) || !SetupDienst(dienstName).isInstalled())
            return;
        installPage->setTask(QStringLiteral("PostgreSQL wird gestoppt"));
        // A server that runs is written down as this run's to start again
        // before it stops: a run cut off from here on leaves the note to the
        // next start, which starts it.
        const QString registriert = SetupPostgreSQL::getRegistrierterOrdner();
        serverLief = !registriert.isEmpty() && SetupPostgreSQL(registriert).isLaufend();
        if (serverLief)
            merkeGestopptenDienst(result.vorherigesDatenbankProgramm);
        bool gestoppt = false;
        QString fehler;
        imHintergrund([&] {
            SetupDienst dienst(dienstName);
            gestoppt = dienst.stop() || !dienst.isRunning();
            fehler = dienst.getFehler();
        });
        if (!gestoppt && !fehler.isEmpty())
            zeigeFehler(fehler);
        installPage->setTask(QStringLiteral("Dateien für PostgreSQL werden kopiert"));
    };

    const QDir quelle(sourceDir.absolutePath() + QStringLiteral("/PostgreSQL"));
    QDir ziel;
    bool eingerichtet = false;
    // After a failure: the database that was in the folder is still there.
    bool erhalten = false;
    // Whether the registered server is started at the end.
    bool starten = true;
    // After a failed try the user may pick another folder; the block then
    // runs again there, with every check of a first try.
    for (bool erneut = false, nochmal = true; nochmal && !eingerichtet; erneut = true) {
        nochmal = false;
        erhalten = false;
        // While the folder is looked at and its questions wait, nothing is copied yet.
        installPage->setTask(tr("Das Verzeichnis für %1 wird geprüft").arg(produktDatenbank));
        ziel = postgreSQLDirectoryPage->getDirectory();
        nimmUnterbrochenenErsatzZurueck(ziel);
        SetupPostgreSQL server(ziel.absolutePath());
        const QFileInfo zielInfo(ziel.absolutePath());
        bool ersetzen = true;
        // The folder holds a database of the assistant's, which the new one replaces.
        bool alteDatenbank = false;
        if (zielInfo.exists() && !zielInfo.isDir()) {
            nochmal = bieteAnderenOrdnerAn(tr("An der Stelle des Verzeichnisses %1 liegt eine Datei. Das Setup ersetzt "
                                              "sie nicht, die Datenbank wurde nicht installiert. Benennen Sie die "
                                              "Datei um oder wählen Sie ein anderes Verzeichnis.")
                                               .arg(nativ(ziel)));
            ersetzen = false;
        } else if (zielInfo.exists()) {
            if (server.isUnvollstaendig()) {
                // An earlier run was cut off here: what it left holds no data.
                bool geleert = false;
                nochmal = bieteHalbeDatenbankAn(ziel, geleert);
                ersetzen = geleert;
            } else if (!server.isEigenerCluster() && !SetupLauf::isLeer(ziel)) {
                // The folder is deleted as a whole: only a database that the
                // assistant made there, or an empty folder, is given up for the
                // new one, and never while its server runs.
                nochmal = bieteAnderenOrdnerAn(tr("Das Verzeichnis %1 ist nicht leer und enthält keine vom Setup "
                                                  "angelegte PostgreSQL-Datenbank. Es wird nicht überschrieben.")
                                                   .arg(nativ(ziel)));
                ersetzen = false;
            } else if (server.isLaufend() && !(SetupDienst(dienstName).isInstalled()
                                               && SetupPostgreSQL::getRegistrierterOrdner() == server.getDatenbankOrdner())) {
                // A server that the service does not run is none the assistant stops.
                zeigeFehler(tr("Die PostgreSQL-Datenbank in %1 läuft noch und wird nicht überschrieben.")
                                .arg(nativ(ziel)));
                ersetzen = false;
                erhalten = true;
            } else if (!server.isEigenerCluster()) {
                // An empty folder holds nothing to lose: no question, and
                // nothing is called deleted.
                Tz::logInfo(QStringLiteral("Das Verzeichnis für die Datenbank ist leer"), lesbar(ziel));
            } else {
                ersetzen = confirmPostgreSQL(QStringLiteral(
                    "Das angegebene Verzeichnis für PostgreSQL existiert bereits. Alle darin befindlichen Daten werden beim "
                    "Installieren unwiderruflich gelöscht und anschließend überschrieben. Stellen Sie sicher, dass vorher "
                    "eine Datensicherung erstellt wurde."));
                if (!ersetzen && !erneut) {
                    // Declined by the user: nothing chosen failed, the database
                    // is simply kept, and the summary says so.
                    Tz::logInfo(QStringLiteral("Die Datenbank wurde nicht ersetzt; die bisherige bleibt"), lesbar(ziel));
                    result.behalten << QStringLiteral("%1 (%2)").arg(produktDatenbank, nativ(ziel));
                    // Another folder is not the only way on: the same one, confirmed.
                    result.abgelehnt << tr("Die Datenbank in %1 wurde nicht ersetzt, weil Sie das Ersetzen nicht "
                                           "bestätigt haben. Sie können sie bei einem späteren Setup ersetzen lassen, "
                                           "indem Sie das Ersetzen dort bestätigen; alle Daten darin werden dabei "
                                           "gelöscht.")
                                            .arg(nativ(ziel));
                    if (server.isEigenerCluster() && !result.erhalten.contains(produktDatenbank))
                        result.erhalten << produktDatenbank;
                    startRegisteredPostgreSQL(result, server);
                    return;
                }
                alteDatenbank = server.isEigenerCluster();
                erhalten = !ersetzen && alteDatenbank;
            }
        }

        // A folder refused before anything is touched: the reason is logged
        // and told, with another folder offered; an old database stays as it is.
        const auto verweigere = [&](const QString &protokoll, const QString &detail, const QString &meldung) {
            Tz::logError(protokoll, lesbar(ziel), detail);
            nochmal = bieteAnderenOrdnerAn(meldung);
            ersetzen = false;
            erhalten = alteDatenbank;
        };
        // The server's account must reach the folder, or its programs fail
        // after the copy with the system's words.
        const QString unerreichbar = ersetzen ? SetupPostgreSQL::getUnerreichbarerOrdner(ziel.absolutePath()) : QString();
        if (!unerreichbar.isEmpty()) {
            verweigere(
                QStringLiteral("Der Datenbankordner ist für das Konto des Servers nicht erreichbar"), unerreichbar,
                tr("Die PostgreSQL-Datenbank wurde nicht installiert: Das Benutzerkonto %1, unter dem der "
                   "Datenbankserver läuft, darf den Ordner %2 nicht betreten, durch den der Weg zu %3 führt. Wählen "
                   "Sie mit „Anderes Verzeichnis“ ein Verzeichnis, das für dieses Konto erreichbar ist, oder erlauben "
                   "Sie dem Konto, den Ordner %2 zu betreten (Ausführungsrecht), und starten Sie das Setup erneut. Es "
                   "wurde nichts kopiert.")
                    .arg(SetupPostgreSQL::getServerKonto(), QDir::toNativeSeparators(unerreichbar), nativ(ziel)));
        }

        if (ersetzen) {
            // Everything is answered: from here on the folder changes.
            stoppeRegistriertenDienst();
            if (server.isLaufend()) {
                zeigeFehler(tr("Die PostgreSQL-Datenbank in %1 läuft noch und wird nicht überschrieben.")
                                .arg(nativ(ziel)));
                ersetzen = false;
                erhalten = alteDatenbank;
            }
        }
        if (ersetzen && alteDatenbank) {
            // Everything of the old database must be able to go before anything
            // goes; until the new one runs, the old one waits beside it whole.
            QString unloeschbar;
            imHintergrund([&] { unloeschbar = SetupVerzeichnisse::findeUnloeschbar(ziel); });
            const QString beiseite = SetupVerzeichnisse::getNameDaneben(ziel, QStringLiteral("bisher"));
            QString vermerkFehler;
            const Beiseitegelegt gelegt = unloeschbar.isEmpty() ? legeBeiseite(ziel, beiseite, vermerkFehler, serverLief)
                                                                : Beiseitegelegt::NichtUmbenannt;
            if (!unloeschbar.isEmpty()) {
                verweigere(
                    QStringLiteral("Die bisherige Datenbank lässt sich nicht ganz löschen"), unloeschbar,
                    tr("Die PostgreSQL-Datenbank in %1 wurde nicht ersetzt, weil sich %2 darin nicht löschen lässt "
                       "(schreibgeschützt, gesperrt oder ohne die nötigen Rechte). Es wurde nichts gelöscht; die "
                       "bisherige Datenbank ist unverändert erhalten. Heben Sie die Sperre auf und starten Sie das "
                       "Setup erneut, oder wählen Sie ein anderes Verzeichnis.")
                        .arg(nativ(ziel), QDir::toNativeSeparators(unloeschbar)));
            } else if (gelegt == Beiseitegelegt::OhneVermerk) {
                const QString vermerk = QDir::toNativeSeparators(ziel.absolutePath() + QLatin1Char('/') + beiseiteDatei);
                verweigere(
                    QStringLiteral("Der Vermerk zur bisherigen Datenbank konnte nicht geschrieben werden"),
                    vermerk + QStringLiteral(": ") + vermerkFehler,
                    tr("Die PostgreSQL-Datenbank in %1 wurde nicht ersetzt: Das Setup bewahrt die bisherige "
                       "Datenbank bis zum Ende der Installation neben der neuen auf und schreibt dafür vorher in "
                       "ihren Ordner den Vermerk %2, kann diese Datei aber nicht schreiben (es fehlen die "
                       "Schreibrechte, der Datenträger ist voll, oder an ihrer Stelle liegt ein Ordner). Es wurde "
                       "nichts gelöscht; die bisherige Datenbank ist unverändert erhalten.")
                        .arg(nativ(ziel), vermerk));
            } else if (gelegt == Beiseitegelegt::NichtUmbenannt) {
                verweigere(
                    QStringLiteral("Die bisherige Datenbank konnte nicht beiseitegelegt werden"), beiseite,
                    tr("Die PostgreSQL-Datenbank in %1 wurde nicht ersetzt: Das Setup bewahrt die bisherige Datenbank "
                       "bis zum Ende der Installation neben der neuen auf, kann den Ordner dafür aber nicht umbenennen "
                       "(im Ordner darüber fehlen die Schreibrechte, oder der Ordner ist ein Einhängepunkt). Es wurde "
                       "nichts gelöscht; die bisherige Datenbank ist unverändert erhalten.")
                        .arg(nativ(ziel)));
            } else {
                Tz::logInfo(QStringLiteral("Die bisherige Datenbank liegt bis zum Ende beiseite"), lesbar(ziel),
                            QDir::toNativeSeparators(beiseite));
                result.datenbankBeiseite = beiseite;
            }
        }
        if (!ersetzen)
            continue;

        // What this run makes, so that a failed try can take back exactly that.
        const bool warDa = ziel.exists();
        QStringList angelegt;
        for (QString pfad = ziel.absolutePath(); !QFileInfo::exists(pfad) && !QFileInfo(pfad).isRoot();
             pfad = QFileInfo(pfad).absolutePath())
            angelegt << pfad;
        installPage->setTask(QStringLiteral("Dateien für PostgreSQL werden kopiert"));
        Tz::logInfo(QStringLiteral("Die Datenbank wird installiert"), lesbar(ziel));
        QString grund;
        SetupVerzeichnisse::KopierFehler kopierFehler;
        const QString kopiertNicht = tr("Die PostgreSQL-Dateien konnten nicht kopiert werden.");
        // The folder is the assistant's before its first file: a run that is
        // cut off from here on leaves a folder that the next run knows.
        if (!server.markiereBegonnen(result.datenbankBeiseite.isEmpty() ? QString() : getLaufKennung())) {
            grund = kopiertNicht + QLatin1Char(' ') + server.getFehler();
        } else if (!SetupVerzeichnisse::copyDirectory(quelle, ziel, installPage, &kopierFehler)) {
            grund = getKopierGrund(
                kopierFehler, kopiertNicht,
                tr("Die PostgreSQL-Dateien konnten nicht kopiert werden. Anscheinend wird die Datei %1 im angegebenen "
                   "Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen Sie sicher, dass die "
                   "PostgreSQL-Datenbank beendet wurde!"),
                tr("Die PostgreSQL-Dateien konnten nicht kopiert werden. Eventuell werden die Dateien im angegebenen "
                   "Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen Sie sicher, dass die "
                   "PostgreSQL-Datenbank beendet wurde!"));
        } else {
            installPage->setTask(tr("Die Datenbank wird eingerichtet"));
            bool ok = false;
            imHintergrund([&] { ok = server.richteClusterEin(); });
            if (!ok) {
                grund = tr("Die PostgreSQL-Datenbank konnte nicht eingerichtet werden.") + QLatin1Char('\n')
                    + server.getFehler();
            } else {
                if (!windowsVistaOrNewer)
                    rewriteAuthenticationFile(ziel);
                installPage->setTask(QStringLiteral("PostgreSQL-Dienst wird registriert und gestartet"));
                if (server.registriere())
                    eingerichtet = true;
                else
                    grund = server.getFehler();
            }
        }
        if (eingerichtet) {
            result.datenbankWarDa = warDa;
            result.datenbankAngelegt = angelegt;
            break;
        }
        Tz::logError(QStringLiteral("Die Datenbank konnte nicht installiert werden"), lesbar(ziel), grund);
        if (!result.datenbankBeiseite.isEmpty()) {
            // The old database takes its place again; what this run made goes.
            // A new server that does not stop keeps both where they are, and
            // nothing is started.
            erhalten = stelleDatenbankWiederHer(result, server, grund);
            starten = erhalten;
        } else if (ziel.exists() && !SetupLauf::isLeer(ziel)) {
            nochmal = bieteAufraeumenAn(ziel, warDa, angelegt, grund);
        } else {
            zeigeFehler(grund);
        }
    }
    SetupPostgreSQL server(ziel.absolutePath());
    if (!eingerichtet) {
        result.fehlgeschlagen << produktDatenbank;
        if (erhalten && !result.erhalten.contains(produktDatenbank))
            result.erhalten << produktDatenbank;
    }
    result.datenbank = eingerichtet;
    if (starten)
        startRegisteredPostgreSQL(result, server);
    if (result.datenbank) {
        // Recorded only for a database that runs: the uninstall removes what this key names.
        setupSettings->setString(QStringLiteral("PostgreSQLDirectory"), nativ(ziel));
    }
}

bool Setup::bieteHalbeDatenbankAn(const QDir &ziel, bool &geleert)
{
    geleert = false;
    int antwort = 0;
    // A database set aside beside the folder (the user's, while a run that
    // still works replaces it) is named with the question, which then keeps
    // everything unless the user chooses otherwise.
    QStringList beiseite;
    for (const DatenbankBeiseite &ordner : findeBeiseite(ziel, true))
        beiseite << QDir::toNativeSeparators(ordner.pfad);
    QString text = tr("Im Ordner %1 liegt eine unvollständige PostgreSQL-Datenbank: Ein früherer Lauf des Setups hat "
                      "sie angelegt und wurde abgebrochen, bevor sie eingerichtet war. Sie enthält keine Daten. Soll "
                      "das Setup sie entfernen und die Datenbank dort neu einrichten?")
                       .arg(nativ(ziel));
    if (!beiseite.isEmpty())
        text += QStringLiteral("\n\n")
            + tr("Neben diesem Ordner liegt, was ein Lauf des Setups beiseitegelegt hat; es bleibt unverändert und "
                 "kann eine Datenbank mit Ihren Daten sein:")
            + WidWizFortschritt::getListe(beiseite);
    const int vorgabe = beiseite.isEmpty() ? 0 : 2;
    for (;;) {
        antwort = zeigeWarnung(text, tr("&Entfernen und neu einrichten"), tr("Anderes &Verzeichnis …"), tr("&Behalten"),
                               vorgabe, 2);
        if (antwort != 1)
            break;
        if (waehleAnderenOrdner(postgreSQLDirectoryPage))
            return true;
    }
    // A program of the cut-off run (its "initdb") may still work in the folder.
    for (QList<qint64> prozesse; antwort == 0;) {
        prozesse = SetupPlattform::findeProzesseIn(ziel.absolutePath(), true);
        if (prozesse.isEmpty())
            break;
        QStringList namen;
        for (qint64 pid : prozesse)
            namen << QStringLiteral("%1 (%2)").arg(pid).arg(QFileInfo(SetupPlattform::getProgrammDatei(pid)).fileName());
        antwort = zeigeWarnung(tr("Im Ordner %1 arbeitet noch ein Programm des abgebrochenen Laufs: Prozess %2. Warten "
                                  "Sie, bis es beendet ist, und klicken Sie dann auf „Wiederholen“.")
                                   .arg(nativ(ziel), namen.join(QStringLiteral(", "))),
                               tr("&Wiederholen"), tr("&Abbrechen"), QString(), 0, 1);
    }
    if (antwort != 0) {
        Tz::logInfo(QStringLiteral("Die unvollständige Datenbank eines früheren Laufs bleibt"), lesbar(ziel));
        return false;
    }
    QString unloeschbar;
    bool ok = true;
    imHintergrund([&] {
        unloeschbar = SetupVerzeichnisse::findeUnloeschbar(ziel);
        if (!unloeschbar.isEmpty())
            return;
        // The folder stays (it may have been made by the user); all in it is the assistant's.
        ok = SetupVerzeichnisse::leereOrdner(ziel.absolutePath(), &unloeschbar);
    });
    geleert = unloeschbar.isEmpty() && ok;
    Tz::logInfo(QStringLiteral("Die unvollständige Datenbank eines früheren Laufs wurde entfernt"), lesbar(ziel),
                geleert ? QStringLiteral("vollständig") : unloeschbar);
    if (!geleert)
        zeigeFehler(tr("Die unvollständige Datenbank in %1 wurde nicht entfernt, weil sich %2 darin nicht löschen "
                       "lässt (schreibgeschützt, gesperrt oder ohne die nötigen Rechte). Heben Sie die Sperre auf oder "
                       "wählen Sie beim nächsten Versuch ein anderes Verzeichnis.")
                        .arg(nativ(ziel), QDir::toNativeSeparators(unloeschbar)));
    return false;
}

void Setup::stelleAbgebrocheneDatenbankWiederHer()
{
    // Whatever this run will do, or if it does nothing at all: a database
    // that a cut-off run had put aside comes back and runs again as soon as
    // the assistant starts. It may lie where the settings say, or where the
    // database page proposes to install.
    QStringList ordner;
    const QString gespeichert = setupSettings->getString(QStringLiteral("PostgreSQLDirectory"), QString());
    if (!gespeichert.isEmpty())
        ordner << QDir::cleanPath(QDir(QDir::fromNativeSeparators(gespeichert)).absolutePath());
    if (postgreSQLDirectoryPage) {
        const QString vorgeschlagen = QDir::cleanPath(postgreSQLDirectoryPage->getDirectory().absolutePath());
        if (!ordner.contains(vorgeschlagen))
            ordner << vorgeschlagen;
    }
    // The service's record says what runs: a run cut off between a server's
    // start or stop and its record left it saying otherwise.
    SetupDienst(SetupPostgreSQL::getDienstName()).isRunning();
    for (const QString &pfad : ordner)
        nimmUnterbrochenenErsatzZurueck(QDir(pfad), true);
    starteGestopptenDienstWieder();
}

namespace {

const QString gestopptLauf = QStringLiteral("PostgreSQLGestoppt/Lauf");
const QString gestopptProgramm = QStringLiteral("PostgreSQLGestoppt/Programm");

// A database put back in place of an unfinished replacement is written
// down before it moves (for which folder, by which start, undoing which
// run) and the note taken back once the user has read that it is back: a
// start cut off in between, its box never read, leaves the note to the
// next start, which says it.
const QString zurueckOrdner = QStringLiteral("PostgreSQLZurueckgelegt/Ordner");
const QString zurueckStart = QStringLiteral("PostgreSQLZurueckgelegt/Start");
const QString zurueckLauf = QStringLiteral("PostgreSQLZurueckgelegt/Lauf");

bool isLaufVorbei(const QString &lauf)
{
    return !SetupLauf::isAndererLaufAktiv(lauf);
}

void vergissZurueckgelegt(TzSettings &einstellungen)
{
    einstellungen.remove(zurueckOrdner);
    einstellungen.remove(zurueckStart);
    einstellungen.remove(zurueckLauf);
    einstellungen.sync();
}

void loescheGestopptVermerk(TzSettings &einstellungen)
{
    einstellungen.remove(gestopptLauf);
    einstellungen.remove(gestopptProgramm);
    einstellungen.sync();
}

} // namespace

bool Setup::merkeGestopptenDienst(const QString &programm)
{
    setupSettings->setString(gestopptLauf, getLaufKennung());
    setupSettings->setString(gestopptProgramm, programm);
    setupSettings->sync();
    const bool ok = setupSettings->status() == QSettings::NoError;
    if (!ok)
        Tz::logWarning(QStringLiteral("Dass der Datenbankserver gestoppt wird, ließ sich nicht vermerken"),
                       programm, setupSettings->fileName());
    return ok;
}

void Setup::vergissGestopptenDienst()
{
    if (setupSettings->getString(gestopptLauf, QString()) == getLaufKennung())
        loescheGestopptVermerk(*setupSettings);
}

bool Setup::isVonAbgebrochenemLaufGestoppt() const
{
    const QString lauf = setupSettings->getString(gestopptLauf, QString());
    const SetupDienst dienst(SetupPostgreSQL::getDienstName());
    return !lauf.isEmpty() && isLaufVorbei(lauf) && dienst.isInstalled()
        && QDir::toNativeSeparators(dienst.serviceFilePath())
        == QDir::toNativeSeparators(setupSettings->getString(gestopptProgramm, QString()));
}

void Setup::starteGestopptenDienstWieder()
{
    const QString lauf = setupSettings->getString(gestopptLauf, QString());
    if (lauf.isEmpty())
        return;
    // The note of a run that still works is that run's.
    if (!isLaufVorbei(lauf))
        return;
    const QString programm = setupSettings->getString(gestopptProgramm, QString());
    // The folder of the database whose server the cut-off run stopped.
    const QString gestoppt = SetupPostgreSQL::getOrdnerZuProgramm(programm);
    const QString gestopptNativ = QDir::toNativeSeparators(gestoppt.isEmpty() ? programm : gestoppt);
    const QString abgebrochen = tr("Ein früherer Lauf des Setups wurde abgebrochen, nachdem er den Datenbankserver "
                                   "der Datenbank in %1 gestoppt hatte.")
                                    .arg(gestopptNativ);
    const auto sage = [this, &abgebrochen](const QString &folge) {
        const QString text = abgebrochen + QLatin1Char(' ') + folge;
        datenbankHinweise << text;
        zeigeWarnung(text);
    };
    // Only an administrator starts a service: the note waits for one.
    if (!SetupPlattform::instance()->isAdministrator()) {
        Tz::logWarning(QStringLiteral("Der Datenbankserver, den ein abgebrochener Lauf gestoppt hat, bleibt gestoppt"),
                       QDir::toNativeSeparators(programm), QStringLiteral("keine Administratorrechte"));
        if (gestoppt.isEmpty() || !SetupPostgreSQL(gestoppt).isLaufend())
            sage(tr("Das Setup hat ihn nicht wieder gestartet, weil es ohne Administratorrechte läuft; die Datenbank "
                    "bleibt so lange unerreichbar. Starten Sie das Setup erneut mit Administratorrechten: Dann startet "
                    "es den Datenbankserver wieder."));
        return;
    }
    const QString dienstName = SetupPostgreSQL::getDienstName();
    const QString ordner = SetupPostgreSQL::getRegistrierterOrdner();
    const SetupPostgreSQL server(ordner);
    // The server registered now is the one that was stopped, and its folder
    // is no database that the cut-off run began and never completed (one
    // whose put-back failed): anything else is not started on its behalf,
    // and nothing of it is deleted.
    const SetupDienst dienst(dienstName);
    const QString registriert = dienst.isInstalled() ? dienst.serviceFilePath() : QString();
    const bool andererDienst = QDir::toNativeSeparators(registriert) != QDir::toNativeSeparators(programm);
    const bool halbeDatenbank = server.getLauf() == lauf && !server.isVollstaendig();
    if (andererDienst || !server.isEigenerCluster() || halbeDatenbank) {
        Tz::logWarning(QStringLiteral("Der Datenbankserver, den ein abgebrochener Lauf gestoppt hat, wird nicht gestartet"),
                       QDir::toNativeSeparators(programm),
                       andererDienst ? QStringLiteral("registriert ist: ") + QDir::toNativeSeparators(registriert)
                                     : QStringLiteral("die Datenbank im Ordner ist nicht die gestoppte"));
        sage(getNichtGestartetText(gestoppt, lauf, registriert, andererDienst, halbeDatenbank));
    } else if (!server.isLaufend()) {
        const QString fehler = starteDatenbankDienst();
        Tz::logWarning(QStringLiteral("Der Datenbankserver, den ein abgebrochener Lauf gestoppt hat, wird gestartet"),
                       QDir::toNativeSeparators(ordner), fehler.isEmpty() ? QStringLiteral("läuft") : fehler);
        if (fehler.isEmpty()) {
            sage(tr("Das Setup hat ihn wieder gestartet; die Datenbank ist wieder erreichbar."));
        } else {
            const QString text = abgebrochen + QLatin1Char(' ') + tr("Das Setup konnte ihn nicht wieder starten:")
                + QLatin1Char('\n') + fehler;
            datenbankHinweise << text;
            zeigeFehler(text);
        }
    }
    loescheGestopptVermerk(*setupSettings);
}

QString Setup::getNichtGestartetText(const QString &gestoppt, const QString &lauf, const QString &registriert,
                                     bool andererDienst, bool halbeDatenbank)
{
    const QString gestopptNativ = QDir::toNativeSeparators(gestoppt);
    if (andererDienst) {
        const QString jetzt = SetupPostgreSQL::getOrdnerZuProgramm(registriert);
        QString text = registriert.isEmpty()
            ? tr("Das Setup hat ihn nicht wieder gestartet, weil jetzt kein Datenbankserver als Dienst registriert "
                 "ist; es startet nur den registrierten.")
            : tr("Das Setup hat ihn nicht wieder gestartet, weil jetzt ein anderer Datenbankserver als Dienst "
                 "registriert ist: der in %1. Es startet nur den registrierten.")
                  .arg(QDir::toNativeSeparators(jetzt.isEmpty() ? registriert : jetzt));
        text += QLatin1Char(' ');
        if (!gestoppt.isEmpty() && SetupPostgreSQL(gestoppt).isEigenerCluster())
            text += tr("Die Daten der gestoppten Datenbank liegen unverändert in %1; das Setup hat nichts davon "
                       "gelöscht.")
                        .arg(gestopptNativ);
        else
            text += tr("Das Setup hat im Ordner %1 nichts gelöscht.").arg(gestopptNativ);
        return text + QLatin1Char(' ')
            + tr("Wenn Sie weiter mit dieser Datenbank arbeiten wollen, muss ihr Server wieder als Dienst registriert "
                 "werden; wenden Sie sich dafür an Ihren Systembetreuer.");
    }
    QString text = halbeDatenbank
        ? tr("Das Setup hat ihn nicht wieder gestartet, weil im Ordner %1 jetzt nicht mehr diese Datenbank liegt, "
             "sondern eine unvollständige, die der abgebrochene Lauf angelegt hat.")
              .arg(gestopptNativ)
        : tr("Das Setup hat ihn nicht wieder gestartet, weil im Ordner %1 keine vom Setup eingerichtete Datenbank "
             "mehr liegt.")
              .arg(gestopptNativ);
    QStringList beiseite;
    for (const DatenbankBeiseite &ordner : gestoppt.isEmpty() ? QList<DatenbankBeiseite>() : findeBeiseite(QDir(gestoppt))) {
        if (ordner.bekannt && ordner.stand == QLatin1String("ganz") && ordner.lauf == lauf)
            beiseite << QDir::toNativeSeparators(ordner.pfad);
    }
    text += QLatin1Char(' ');
    if (!beiseite.isEmpty())
        text += tr("Die gestoppte Datenbank liegt unverändert in %1; das Setup hat nichts davon gelöscht. Sobald es "
                   "sie bei einem späteren Start an ihren Platz zurücklegen kann, startet es ihren Server wieder.")
                    .arg(beiseite.join(QStringLiteral(", ")));
    else
        text += tr("Das Setup hat nichts gelöscht; wo die Daten der gestoppten Datenbank jetzt liegen, kann es nicht "
                   "feststellen.");
    return text;
}

bool Setup::nimmUnterbrochenenErsatzZurueck(const QDir &ziel, bool starten)
{
    const QString zielPfad = QDir::cleanPath(ziel.absolutePath());
    const QString zielNativ = QDir::toNativeSeparators(zielPfad);
    SetupPostgreSQL neu(zielPfad);
    const QList<DatenbankBeiseite> daneben = findeBeiseite(ziel);
    // The folders of unfinished new databases deleted here.
    QStringList neuGeloescht;
    // A deletion that was cut off is finished first: such a folder holds no
    // whole database, and the user confirmed its deletion (or it held a new
    // database that never got any data).
    const auto loescheZuEnde = [&](const DatenbankBeiseite &beiseite, bool bestaetigt) {
        QString nichtGeloescht;
        bool geloescht = false;
        imHintergrund([&] { geloescht = loescheBeiseite(beiseite.pfad, &nichtGeloescht); });
        const QString ordnerNativ = QDir::toNativeSeparators(beiseite.pfad);
        Tz::logInfo(QStringLiteral("Das Löschen eines beiseitegelegten Datenbankordners wird zu Ende geführt"),
                    ordnerNativ, geloescht ? QStringLiteral("gelöscht") : QStringLiteral("bleibt: ") + nichtGeloescht);
        if (!bestaetigt && geloescht) {
            // An unfinished new database that a put-back had moved out of
            // the way: the replacement was undone, which the user reads below.
            neuGeloescht << ordnerNativ;
            return;
        }
        QString text;
        if (geloescht)
            text = tr("Ein früherer Lauf des Setups hat die Datenbank in %1 ersetzt und wurde abgebrochen, bevor die "
                      "bisherige Datenbank gelöscht war. Das Setup hat das Löschen, das Sie bestätigt hatten, jetzt zu "
                      "Ende geführt: Der Ordner %2 ist entfernt.")
                       .arg(zielNativ, ordnerNativ);
        else
            text = tr("Ein früherer Lauf des Setups wurde abgebrochen, während er den Ordner %1 neben der Datenbank "
                      "in %2 löschte. Das Setup konnte das Löschen nicht zu Ende führen, weil sich %3 nicht löschen "
                      "lässt. Der Ordner enthält keine vollständige Datenbank mehr; das nächste Setup versucht erneut, "
                      "ihn zu löschen.")
                       .arg(ordnerNativ, zielNativ, QDir::toNativeSeparators(nichtGeloescht));
        datenbankHinweise << text;
        zeigeWarnung(text);
    };
    // The database back in place runs again before the user reads that it
    // is back: through its service, when it is the registered one, the
    // assistant may start services and the cut-off run had stopped it (one
    // stopped before that run stays stopped). The sentence says how it stands.
    const auto serverSatz = [&](bool vomLaufGestoppt) -> QString {
        if (!starten)
            return QString();
        if (neu.isLaufend())
            return QLatin1Char(' ') + tr("Ihr Datenbankserver läuft.");
        const bool registriert = SetupPostgreSQL::getRegistrierterOrdner() == neu.getDatenbankOrdner();
        if (registriert && !vomLaufGestoppt)
            return QLatin1Char(' ')
                + tr("Ihr Datenbankserver war schon vor dem abgebrochenen Lauf gestoppt; das Setup hat ihn nicht "
                     "gestartet.");
        QString fehler;
        if (registriert && SetupPlattform::instance()->isAdministrator())
            fehler = starteDatenbankDienst();
        if (fehler.isEmpty() && neu.isLaufend())
            return QLatin1Char(' ') + tr("Ihr Datenbankserver läuft wieder.");
        if (!fehler.isEmpty())
            return QLatin1Char(' ') + tr("Ihr Datenbankserver konnte nicht gestartet werden:") + QLatin1Char('\n') + fehler;
        return QLatin1Char(' ') + tr("Ihr Datenbankserver ist noch gestoppt.");
    };
    QList<DatenbankBeiseite> ganze;
    for (const DatenbankBeiseite &beiseite : daneben) {
        if (beiseite.bekannt && beiseite.stand == QLatin1String("loeschen"))
            loescheZuEnde(beiseite, beiseite.inhalt != QLatin1String("neu"));
        else if (beiseite.bekannt && beiseite.stand == QLatin1String("ganz"))
            ganze << beiseite;
    }
    const bool zielLeer = !SetupDateinamen::existiert(zielPfad) || (QFileInfo(zielPfad).isDir() && SetupLauf::isLeer(QDir(zielPfad)));
    bool zurueckGelegt = false;
    for (const DatenbankBeiseite &beiseite : qAsConst(ganze)) {
        const QString alt = beiseite.pfad;
        const bool vonDiesemLauf = !beiseite.lauf.isEmpty() && neu.getLauf() == beiseite.lauf;
        if (neu.isVollstaendig() && vonDiesemLauf) {
            // The run that set it aside made its replacement complete and was
            // cut off before the deletion the user confirmed: it goes now.
            schreibeBeiseite(alt, neu.getDatenOrdner(), QStringLiteral("loeschen"), QStringLiteral("bisher"),
                             beiseite.lauf);
            loescheZuEnde(beiseite, true);
            continue;
        }
        const bool anSeinemPlatz = !neu.isVollstaendig() && !zurueckGelegt
            && ((vonDiesemLauf && neu.isMarkerVon(zielPfad)) || (zielLeer && ganze.size() == 1));
        if (!anSeinemPlatz)
            continue;
        // The new database of the run that set it aside was never complete
        // (cut off while it was copied, set up, registered, started or
        // configured): it goes, its server first, and the old database comes back.
        // A server that does not stop keeps its folder where it is: nothing
        // moves or goes while a program works in it.
        QString nichtGeloescht;
        QString rest;
        QString stoppFehler;
        bool zurueck = false;
        bool gestoppt = true;
        setupSettings->setString(zurueckOrdner, zielPfad);
        setupSettings->setString(zurueckStart, getLaufKennung());
        setupSettings->setString(zurueckLauf, beiseite.lauf);
        setupSettings->sync();
        imHintergrund([&] {
            gestoppt = stoppeVorDemVerschieben(neu, neu.isMarkerVon(zielPfad), stoppFehler);
            if (gestoppt)
                zurueck = legeDatenbankZurueck(zielPfad, alt, rest, &nichtGeloescht);
        });
        if (!gestoppt) {
            Tz::logWarning(QStringLiteral("Die Datenbank eines abgebrochenen Laufs bleibt beiseite, weil der Server der "
                                          "unvollständigen nicht stoppt"),
                           QDir::toNativeSeparators(alt), stoppFehler);
            const QString text =
                tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte. Die "
                   "bisherige Datenbank liegt unverändert in %2. Das Setup hat sie nicht an ihren Platz "
                   "zurückgelegt, weil sich der Datenbankserver der unvollständigen neuen Datenbank in %1 nicht "
                   "stoppen ließ; einen Ordner, in dem noch ein Programm arbeitet, verschiebt es nicht. Beenden Sie "
                   "diesen Server (was das Setup dazu fand, steht unten) und starten Sie das Setup danach erneut: Dann "
                   "legt es die bisherige Datenbank zurück.")
                    .arg(zielNativ, QDir::toNativeSeparators(alt))
                + QStringLiteral("\n\n") + stoppFehler;
            datenbankHinweise << text;
            zeigeFehler(text);
            vergissZurueckgelegt(*setupSettings);
            continue;
        }
        Tz::logWarning(QStringLiteral("Die Datenbank eines abgebrochenen Laufs wird zurückgelegt"),
                       QDir::toNativeSeparators(alt), zurueck ? QStringLiteral("zurückgelegt") : nichtGeloescht);
        if (zurueck) {
            zurueckGelegt = true;
            QString text = tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 "
                              "ersetzte. Die bisherige Datenbank, die er bis zum Ende aufbewahrt hatte, liegt "
                              "wieder an ihrem Platz; sie ist unverändert.")
                               .arg(zielNativ);
            if (!neuGeloescht.isEmpty())
                text += QLatin1Char(' ')
                    + tr("Die unvollständige neue Datenbank, die keine Daten enthielt, hat das Setup gelöscht (%1).")
                          .arg(std::exchange(neuGeloescht, QStringList()).join(QStringLiteral(", ")));
            text += serverSatz(beiseite.serverLief);
            datenbankHinweise << text;
            zeigeWarnung(text);
            vergissZurueckgelegt(*setupSettings);
            if (!rest.isEmpty())
                Tz::logWarning(QStringLiteral("Von der unvollständigen neuen Datenbank bleibt ein Rest"),
                               QDir::toNativeSeparators(rest), nichtGeloescht);
        } else {
            vergissZurueckgelegt(*setupSettings);
            zeigeFehler(tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte. "
                           "Die bisherige Datenbank liegt unverändert in %2, konnte aber nicht an ihren Platz "
                           "zurückgelegt werden, weil sich %3 nicht löschen lässt. Das nächste Setup versucht es erneut.")
                            .arg(zielNativ, QDir::toNativeSeparators(alt), QDir::toNativeSeparators(nichtGeloescht)));
        }
    }
    // A start that put the database back and was cut off before the user
    // read it (its box open, or just before): said now. What the start
    // found beside already says it when the new database was left there.
    const QString zurueckVermerk = setupSettings->getString(zurueckStart, QString());
    const bool zurueckUngesagt = !zurueckVermerk.isEmpty() && isLaufVorbei(zurueckVermerk)
        && zurueckVermerk != getLaufKennung()
        && QDir::cleanPath(setupSettings->getString(zurueckOrdner, QString())) == zielPfad;
    if (!neuGeloescht.isEmpty() && !zurueckGelegt && neu.isVollstaendig()) {
        // A start that put the old database back was cut off before the new
        // one was deleted: the old one is in place, the replacement undone.
        zurueckGelegt = true;
        const QString text =
            tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte, und ein "
               "späterer Start des Setups, während er das rückgängig machte. Die bisherige Datenbank liegt wieder an "
               "ihrem Platz; sie ist unverändert, die Datenbank wurde nicht ersetzt. Die unvollständige neue "
               "Datenbank, die keine Daten enthielt, hat das Setup jetzt gelöscht (%2).")
                .arg(zielNativ, neuGeloescht.join(QStringLiteral(", ")))
            + serverSatz(isVonAbgebrochenemLaufGestoppt());
        datenbankHinweise << text;
        zeigeWarnung(text);
    } else if (!neuGeloescht.isEmpty()) {
        Tz::logWarning(QStringLiteral("Eine unvollständige neue Datenbank wurde gelöscht"), zielNativ,
                       neuGeloescht.join(QStringLiteral(", ")));
    } else if (zurueckUngesagt && !zurueckGelegt && neu.isVollstaendig()
               && neu.getLauf() != setupSettings->getString(zurueckLauf, QString())) {
        zurueckGelegt = true;
        Tz::logWarning(QStringLiteral("Ein Start, der die Datenbank zurückgelegt hatte, wurde abgebrochen"), zielNativ,
                       setupSettings->getString(zurueckStart, QString()));
        const QString text =
            tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte. Ein späterer "
               "Start des Setups hat das rückgängig gemacht und wurde danach selbst abgebrochen: Die bisherige "
               "Datenbank liegt wieder an ihrem Platz; sie ist unverändert, die Datenbank wurde nicht ersetzt.")
                .arg(zielNativ)
            + serverSatz(isVonAbgebrochenemLaufGestoppt());
        datenbankHinweise << text;
        zeigeWarnung(text);
    }
    if (zurueckUngesagt)
        vergissZurueckgelegt(*setupSettings);
    // What stays beside is named, never deleted: a whole database that no
    // run can tell as replaced, or one of an earlier version of the assistant.
    const QStringList bleibt = getDatenbankReste(ziel);
    const QString restText = bleibt.isEmpty() ? QString() : getDatenbankRestText(ziel, bleibt);
    if (!bleibt.isEmpty() && !gemeldeteDatenbankReste.contains(restText)) {
        Tz::logWarning(QStringLiteral("Neben der Datenbank bleiben weitere Datenbankordner"), zielNativ,
                       bleibt.join(QStringLiteral("; ")));
        gemeldeteDatenbankReste << restText;
        zeigeWarnung(restText);
    }
    return zurueckGelegt;
}

QStringList Setup::getDatenbankReste(const QDir &ziel)
{
    QStringList namen;
    for (const DatenbankBeiseite &beiseite : findeBeiseite(ziel)) {
        const QString ordner = QDir::toNativeSeparators(beiseite.pfad);
        if (!beiseite.bekannt) {
            const QString datenbank = beiseite.version.isEmpty()
                ? tr("eine PostgreSQL-Datenbank")
                : tr("eine PostgreSQL-Datenbank der Version %1").arg(beiseite.version);
            if (beiseite.eingerichtet)
                namen << tr("%1 (%2, die das Setup in diesem Ordner eingerichtet hat; sie ist nicht die als Dienst "
                            "registrierte)")
                             .arg(ordner, datenbank);
            else
                namen << tr("%1 (%2, die kein Lauf des Setups beiseitegelegt hat; woher sie stammt und ob sie "
                            "vollständig ist, weiß das Setup nicht)")
                             .arg(ordner, datenbank);
        } else if (beiseite.stand == QLatin1String("ganz")) {
            namen << tr("%1 (eine vollständige Datenbank, die ein abgebrochener Lauf beiseitegelegt hat)").arg(ordner);
        } else {
            namen << tr("%1 (keine vollständige Datenbank mehr; ihr Löschen ließ sich nicht zu Ende führen)").arg(ordner);
        }
    }
    return namen;
}

QStringList Setup::getDatenbankNachsatz(const QStringList &datenbankOrdner)
{
    QStringList nachsatz = datenbankHinweise;
    QStringList ordner;
    const QString gespeichert = setupSettings->getString(QStringLiteral("PostgreSQLDirectory"), QString());
    for (const QString &pfad : datenbankOrdner + QStringList{QDir::fromNativeSeparators(gespeichert)}) {
        const QString sauber = pfad.isEmpty() ? QString() : QDir::cleanPath(QDir(pfad).absolutePath());
        if (!sauber.isEmpty() && !ordner.contains(sauber))
            ordner << sauber;
    }
    for (const QString &pfad : qAsConst(ordner)) {
        const QStringList reste = getDatenbankReste(QDir(pfad));
        if (reste.isEmpty())
            continue;
        Tz::logWarning(QStringLiteral("Neben der Datenbank bleiben weitere Datenbankordner"),
                       QDir::toNativeSeparators(pfad), reste.join(QStringLiteral("; ")));
        nachsatz << getDatenbankRestText(QDir(pfad), reste);
    }
    return nachsatz;
}

QString Setup::getDatenbankRestText(const QDir &ziel, const QStringList &reste)
{
    return tr("Neben der Datenbank in %1 liegen Ordner, die das Setup nicht gelöscht hat: %2. Das Setup löscht keinen "
              "Ordner, der eine vollständige Datenbank enthält; verwenden Sie ihn, falls darin Daten liegen, die Sie "
              "noch brauchen.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(ziel.absolutePath())), reste.join(QStringLiteral("; ")));
}

bool Setup::bieteAufraeumenAn(const QDir &ziel, bool warDa, const QStringList &angelegt, const QString &grund)
{
    int antwort = 0;
    for (;;) {
        antwort = zeigeFehler(
            grund + QStringLiteral("\n\n")
                + tr("Im Ordner %1 ist eine unvollständige Datenbank zurückgeblieben, die das Setup nicht "
                     "überschreibt. Soll das Setup entfernen, was es bei diesem Versuch dort angelegt hat? Danach kann "
                     "die Installation in diesem Ordner wiederholt werden. Mit „Anderes Verzeichnis“ wird es ebenso "
                     "entfernt, und die Datenbank wird gleich in dem Verzeichnis installiert, das Sie dann wählen.")
                      .arg(nativ(ziel)),
            tr("&Entfernen"), tr("Anderes &Verzeichnis …"), tr("&Behalten"), 0, 2);
        // Chooser cancelled or folder refused: the question stands again,
        // about the folder of the failed try.
        if (antwort != 1 || waehleAnderenOrdner(postgreSQLDirectoryPage))
            break;
    }
    if (antwort != 0 && antwort != 1) {
        Tz::logInfo(QStringLiteral("Der unvollständige Datenbankordner bleibt"), lesbar(ziel));
        return false;
    }
    const bool ok = entferneAngelegtes(ziel, warDa, angelegt);
    Tz::logInfo(QStringLiteral("Der unvollständige Datenbankordner wurde entfernt"), lesbar(ziel),
                ok ? QStringLiteral("vollständig") : QStringLiteral("mit Resten"));
    if (!ok && antwort == 1)
        zeigeFehler(tr("Einige Dateien in %1 konnten nicht entfernt werden. Bitte löschen Sie den Ordner später von "
                       "Hand.")
                        .arg(nativ(ziel)));
    else if (!ok)
        zeigeFehler(tr("Einige Dateien in %1 konnten nicht entfernt werden. Bitte löschen Sie den Ordner von "
                               "Hand oder wählen Sie beim nächsten Versuch ein anderes Verzeichnis.")
                                .arg(nativ(ziel)));
    return antwort == 1;
}

void Setup::startRegisteredPostgreSQL(InstallResult &result, SetupPostgreSQL &server)
{
    // The registered server runs again: the new one, or after a failure the
    // one that was stopped above.
    if (!SetupPlattform::instance()->isAdministrator()) {
        const QString text = tr("Die Datenbank konnte wegen fehlender Administratorrechte nicht als Dienst registriert "
                                "und gestartet werden.");
        // A service that nobody can start is no installed database. A
        // database that failed before its registration was told with its
        // own reason: no registration was tried.
        if (result.datenbank)
            verwerfeNeueDatenbank(result, server, text);
        else if (!result.fehlgeschlagen.contains(produktDatenbank))
            zeigeFehler(text);
        return;
    }
    if (!SetupDienst(SetupPostgreSQL::getDienstName()).isInstalled())
        return;
    const QString fehler = starteDatenbankDienst();
    if (fehler.isEmpty())
        return;
    if (result.datenbank)
        verwerfeNeueDatenbank(result, server, fehler);
    else
        zeigeFehler(fehler);
}

QString Setup::starteDatenbankDienst()
{
    const QString dienstName = SetupPostgreSQL::getDienstName();
    // Also at the start of the assistant, before any run (and in the uninstaller, which has no install page).
    if (installPage)
        installPage->setTask(QStringLiteral("PostgreSQL wird gestartet"));
    bool gestartet = false;
    QString fehler;
    imHintergrund([&] {
        SetupDienst dienst(dienstName);
        gestartet = dienst.start() || dienst.isRunning();
        fehler = dienst.getFehler();
    });
    if (gestartet)
        return QString();
    return fehler.isEmpty() ? tr("Der Dienst %1 konnte nicht gestartet werden.").arg(dienstName) : fehler;
}

void Setup::verwerfeNeueDatenbank(InstallResult &result, SetupPostgreSQL &server, const QString &grund)
{
    result.datenbank = false;
    if (!result.fehlgeschlagen.contains(produktDatenbank))
        result.fehlgeschlagen << produktDatenbank;
    const bool starten = SetupPlattform::instance()->isAdministrator();
    if (!result.datenbankBeiseite.isEmpty()) {
        const bool zurueck = stelleDatenbankWiederHer(result, server, grund);
        const QString fehler = starten && zurueck ? starteDatenbankDienst() : QString();
        if (!fehler.isEmpty())
            zeigeFehler(fehler);
        return;
    }
    // Nothing stays registered for a database that does not run, and nothing
    // of it stays on disk: no uninstaller would know of it. The server
    // registered before takes its place again.
    server.entferneRegistrierung();
    zeigeFehler(grund + QStringLiteral("\n\n") + entferneNeueDatenbank(result, server));
    const QString vorher = result.vorherigesDatenbankProgramm;
    if (!starten || vorher.isEmpty() || SetupPostgreSQL::getOrdnerZuProgramm(vorher) == server.getDatenbankOrdner()
        || !SetupDienst::install(SetupPostgreSQL::getDienstName(), vorher, QString(), QString()))
        return;
    const QString fehler = starteDatenbankDienst();
    if (!fehler.isEmpty())
        zeigeFehler(fehler);
}

QString Setup::entferneNeueDatenbank(const InstallResult &result, SetupPostgreSQL &server)
{
    const QDir ziel(server.getDatenbankOrdner());
    installPage->setTask(tr("Die neue Datenbank wird wieder entfernt"));
    bool ok = false;
    bool gestoppt = false;
    QString nichtGeloescht;
    imHintergrund([&] {
        gestoppt = server.stoppe();
        if (gestoppt)
            ok = entferneAngelegtes(ziel, result.datenbankWarDa, result.datenbankAngelegt, &nichtGeloescht);
    });
    if (!gestoppt) {
        // Nothing is deleted under a server that still works in its folder.
        Tz::logWarning(QStringLiteral("Die neue Datenbank bleibt, weil ihr Server nicht stoppt"), lesbar(ziel),
                       server.getFehler());
        return tr("Was das Setup dafür in %1 angelegt hatte, wurde nicht entfernt, weil sich der Datenbankserver dort "
                  "nicht stoppen ließ; einen Ordner, in dem noch ein Programm arbeitet, löscht es nicht. Beenden Sie "
                  "diesen Server (was das Setup dazu fand, steht unten) und löschen Sie den Ordner danach von Hand.")
                   .arg(nativ(ziel))
            + QStringLiteral("\n\n") + server.getFehler();
    }
    Tz::logInfo(QStringLiteral("Die neue Datenbank wurde wieder entfernt"), lesbar(ziel),
                ok ? QStringLiteral("vollständig") : nichtGeloescht);
    if (ok)
        return tr("Was das Setup dafür in %1 angelegt hatte, wurde wieder entfernt.").arg(nativ(ziel));
    return tr("Was das Setup dafür in %1 angelegt hatte, ließ sich nicht ganz entfernen (%2). Bitte löschen Sie den "
              "Ordner von Hand.")
        .arg(nativ(ziel), QDir::toNativeSeparators(nichtGeloescht));
}

bool Setup::stelleDatenbankWiederHer(InstallResult &result, SetupPostgreSQL &server, const QString &grund)
{
    installPage->setTask(tr("Die bisherige Datenbank wird wiederhergestellt"));
    const QString dienstName = SetupPostgreSQL::getDienstName();
    const QString ziel = server.getDatenbankOrdner();
    const QString beiseite = std::exchange(result.datenbankBeiseite, QString());
    QString nichtGeloescht;
    QString rest;
    QString stoppFehler;
    bool zurueck = false;
    bool gestoppt = false;
    imHintergrund([&] {
        // The new server stops first (it runs after a failed configuration).
        gestoppt = stoppeVorDemVerschieben(server, true, stoppFehler);
        if (gestoppt)
            zurueck = legeDatenbankZurueck(ziel, beiseite, rest, &nichtGeloescht);
    });
    // The service is registered as it was before the run.
    const QString vorher = result.vorherigesDatenbankProgramm;
    if (vorher.isEmpty()) {
        server.entferneRegistrierung();
    } else if (QDir::toNativeSeparators(SetupDienst(dienstName).serviceFilePath()) != QDir::toNativeSeparators(vorher)) {
        SetupDienst(dienstName).uninstall();
        SetupDienst::install(dienstName, vorher, QString(), QString());
    }
    Tz::logWarning(QStringLiteral("Die bisherige Datenbank wird wiederhergestellt"), QDir::toNativeSeparators(ziel),
                   zurueck        ? QStringLiteral("zurückgelegt")
                       : gestoppt ? QStringLiteral("nicht zurückgelegt: ") + nichtGeloescht
                                  : QStringLiteral("nicht zurückgelegt, der neue Server stoppt nicht: ") + stoppFehler);
    QString text = grund + QStringLiteral("\n\n");
    if (!gestoppt) {
        // Both stay where they are; the next start puts the old one back
        // once the new server has ended.
        text += tr("Die bisherige Datenbank liegt unverändert in %1. Das Setup hat sie nicht an ihren Platz %2 "
                   "zurückgelegt, weil sich der Datenbankserver der neuen Datenbank in %2 nicht stoppen ließ; einen "
                   "Ordner, in dem noch ein Programm arbeitet, verschiebt es nicht. Beenden Sie diesen Server (was das "
                   "Setup dazu fand, steht unten) und starten Sie das Setup danach erneut: Dann legt es die bisherige "
                   "Datenbank zurück.")
                    .arg(QDir::toNativeSeparators(beiseite), QDir::toNativeSeparators(ziel))
            + QStringLiteral("\n\n") + stoppFehler;
    } else if (zurueck) {
        text += tr("Die bisherige Datenbank in %1 ist unverändert erhalten.").arg(QDir::toNativeSeparators(ziel));
        if (!result.erhalten.contains(produktDatenbank))
            result.erhalten << produktDatenbank;
    } else {
        text += tr("Die bisherige Datenbank liegt unverändert in %1, konnte aber nicht an ihren Platz %2 zurückgelegt "
                   "werden. Benennen Sie den Ordner %1 in %2 um, bevor Sie die Datenbank wieder verwenden.")
                    .arg(QDir::toNativeSeparators(beiseite), QDir::toNativeSeparators(ziel));
    }
    if (!rest.isEmpty())
        text += QStringLiteral("\n\n")
            + tr("Von der neuen Datenbank ist %1 geblieben, weil sich %2 nicht löschen lässt; der Ordner kann später "
                 "von Hand gelöscht werden.")
                  .arg(QDir::toNativeSeparators(rest), QDir::toNativeSeparators(nichtGeloescht));
    zeigeFehler(text);
    return gestoppt;
}

void Setup::schliesseDatenbankErsatzAb(InstallResult &result)
{
    if (result.datenbankBeiseite.isEmpty())
        return;
    const QString beiseite = std::exchange(result.datenbankBeiseite, QString());
    installPage->setTask(tr("Die bisherige Datenbank wird gelöscht"));
    // From here on the folder is no whole database any more: a run cut off
    // while it deletes leaves it to the next start to finish, as the user
    // confirmed.
    const QString datenOrdner = SetupPostgreSQL(postgreSQLDirectoryPage->getDirectory().absolutePath()).getDatenOrdner();
    schreibeBeiseite(beiseite, datenOrdner, QStringLiteral("loeschen"), QStringLiteral("bisher"), getLaufKennung());
    QString nichtGeloescht;
    bool geloescht = false;
    imHintergrund([&] { geloescht = loescheBeiseite(beiseite, &nichtGeloescht); });
    Tz::logInfo(QStringLiteral("Die bisherige Datenbank wurde ersetzt"), QDir::toNativeSeparators(beiseite),
                geloescht ? QStringLiteral("gelöscht") : QStringLiteral("bleibt: ") + nichtGeloescht);
    if (!geloescht)
        meldeRest({{beiseite, nichtGeloescht, {}}});
}

bool Setup::bieteAnderenOrdnerAn(const QString &text, WidWizDirectory *seite)
{
    if (!seite)
        seite = postgreSQLDirectoryPage;
    for (;;) {
        if (zeigeFehler(text, tr("&OK"), tr("Anderes &Verzeichnis …"), QString(), 0, 0) != 1)
            return false;
        if (waehleAnderenOrdner(seite))
            return true;
    }
}

bool Setup::waehleAnderenOrdner(WidWizDirectory *seite)
{
    const QDir vorher = seite->getDirectory();
    // The page's own chooser and checks: the folder must be writable and may
    // not lie in the folder of Kesvan, as on the way forward.
    const bool gewaehlt = seite->waehleVerzeichnis() && seite->validatePage();
    if (gewaehlt)
        Tz::logInfo(QStringLiteral("Ein anderes Verzeichnis wird versucht"), lesbar(seite->getDirectory()));
    else
        seite->setDirectory(vorher, true);
    // A page that changes makes the wizard lay its buttons out anew, which
    // shows "Zurück" and "Abbrechen" again in the middle of the run: hidden
    // again after the last change.
    hideRunButtons();
    return gewaehlt;
}

void Setup::rewriteAuthenticationFile(const QDir &databaseDir)
{
    SetupPostgreSQL::entferneAlleAdressenZugang(QDir(databaseDir.absoluteFilePath(QStringLiteral("data"))));
}

bool Setup::configureDatabase(QString &fehler)
{
    installPage->setTask(tr("Die Datenbank wird konfiguriert"));
    SetupPostgreSQL server(postgreSQLDirectoryPage->getDirectory().absolutePath());
    bool ok = false;
    // The database is complete only now: a run cut off before this leaves
    // a database that the next start takes back.
    imHintergrund([&] { ok = server.legeDatenbankAn() && server.markiereVollstaendig(); });
    if (!ok)
        fehler = tr("Die Konfiguration der Datenbank konnte nicht durchgeführt werden.") + QLatin1Char('\n')
            + server.getFehler();
    return ok;
}
