#include "setup/setup.h"

#include "setup/dlgcodeeingabe.h"
#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setupplattform.h"
#include "setup/setuppostgresql.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizinstall.h"
#include "utils/tzlog.h"
#include "utils/tzsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

// The install run's database block: the server's folder copied and set up
// as a cluster, registered as the service and started; a database that was
// there before is replaced only as a whole, and is kept beside the new one
// until that one runs with the Kesvan database in it.

namespace {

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

} // namespace

bool Setup::confirmPostgreSQL(const QString &notice)
{
    if (!postgreSQLConfirmation)
        postgreSQLConfirmation.reset(new DlgCodeEingabe(QStringLiteral("UGZNTQCUOH FSWHVY-EQVUDCCYH WPLFQTPFBR"), notice,
                                                        Qt::CaseSensitive, 0, nullptr));
    const bool bestaetigt = postgreSQLConfirmation->exec() == QDialog::Accepted;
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
    installPage->setTask(QStringLiteral("PostgreSQL wird gestoppt"));
    // The server runs as the service; it is stopped through the service, so
    // that what the service records stays true.
    const QString dienstName = SetupPostgreSQL::getDienstName();
    // The server registered so far; it comes back when the new one fails.
    result.vorherigesDatenbankProgramm = SetupDienst(dienstName).serviceFilePath();
    if (SetupDienst(dienstName).isInstalled()) {
        bool gestoppt = false;
        QString fehler;
        imHintergrund([&] {
            SetupDienst dienst(dienstName);
            gestoppt = dienst.stop() || !dienst.isRunning();
            fehler = dienst.getFehler();
        });
        if (!gestoppt && !fehler.isEmpty())
            zeigeFehler(fehler);
    }

    const QDir quelle(sourceDir.absolutePath() + QStringLiteral("/PostgreSQL"));
    QDir ziel;
    bool eingerichtet = false;
    // After a failure: the database that was in the folder is still there.
    bool erhalten = false;
    // After a failed try the user may pick another folder; the block then
    // runs again there, with every check of a first try.
    for (bool erneut = false, nochmal = true; nochmal && !eingerichtet; erneut = true) {
        nochmal = false;
        erhalten = false;
        installPage->setTask(QStringLiteral("Dateien für PostgreSQL werden kopiert"));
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
            } else if (server.isLaufend()) {
                zeigeFehler(tr("Die PostgreSQL-Datenbank in %1 läuft noch und wird nicht überschrieben.")
                                .arg(nativ(ziel)));
                ersetzen = false;
                erhalten = true;
            } else {
                ersetzen = confirmPostgreSQL(QStringLiteral(
                    "Das angegebene Verzeichnis für PostgreSQL existiert bereits. Alle darin befindlichen Daten werden beim "
                    "Installieren unwiderruflich gelöscht und anschließend überschrieben. Stellen Sie sicher, dass vorher "
                    "eine Datensicherung erstellt wurde."));
                if (!ersetzen && !erneut) {
                    // Declined by the user: nothing chosen failed, the database
                    // is simply kept, and the summary says so.
                    Tz::logInfo(QStringLiteral("Die Datenbank wurde nicht ersetzt; die bisherige bleibt"), nativ(ziel));
                    result.behalten << QStringLiteral("%1 (%2)").arg(produktDatenbank, nativ(ziel));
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
            Tz::logError(protokoll, nativ(ziel), detail);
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

        if (ersetzen && alteDatenbank) {
            // Everything of the old database must be able to go before anything
            // goes; until the new one runs, the old one waits beside it whole.
            QString unloeschbar;
            imHintergrund([&] { unloeschbar = SetupVerzeichnisse::findeUnloeschbar(ziel); });
            const QString beiseite = SetupVerzeichnisse::getNameDaneben(ziel, QStringLiteral("bisher"));
            if (!unloeschbar.isEmpty()) {
                verweigere(
                    QStringLiteral("Die bisherige Datenbank lässt sich nicht ganz löschen"), unloeschbar,
                    tr("Die PostgreSQL-Datenbank in %1 wurde nicht ersetzt, weil sich %2 darin nicht löschen lässt "
                       "(schreibgeschützt, gesperrt oder ohne die nötigen Rechte). Es wurde nichts gelöscht; die "
                       "bisherige Datenbank ist unverändert erhalten. Heben Sie die Sperre auf und starten Sie das "
                       "Setup erneut, oder wählen Sie ein anderes Verzeichnis.")
                        .arg(nativ(ziel), QDir::toNativeSeparators(unloeschbar)));
            } else if (!QDir().rename(ziel.absolutePath(), beiseite)) {
                verweigere(
                    QStringLiteral("Die bisherige Datenbank konnte nicht beiseitegelegt werden"), beiseite,
                    tr("Die PostgreSQL-Datenbank in %1 wurde nicht ersetzt: Das Setup bewahrt die bisherige Datenbank "
                       "bis zum Ende der Installation neben der neuen auf, kann den Ordner dafür aber nicht umbenennen "
                       "(im Ordner darüber fehlen die Schreibrechte, oder der Ordner ist ein Einhängepunkt). Es wurde "
                       "nichts gelöscht; die bisherige Datenbank ist unverändert erhalten.")
                        .arg(nativ(ziel)));
            } else {
                Tz::logInfo(QStringLiteral("Die bisherige Datenbank liegt bis zum Ende beiseite"), nativ(ziel),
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
        Tz::logInfo(QStringLiteral("Die Datenbank wird installiert"), nativ(ziel));
        QString grund;
        SetupVerzeichnisse::KopierFehler kopierFehler;
        const QString kopiertNicht = tr("Die PostgreSQL-Dateien konnten nicht kopiert werden.");
        // The folder is the assistant's before its first file: a run that is
        // cut off from here on leaves a folder that the next run knows.
        if (!server.markiereBegonnen()) {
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
        Tz::logError(QStringLiteral("Die Datenbank konnte nicht installiert werden"), nativ(ziel), grund);
        if (!result.datenbankBeiseite.isEmpty()) {
            // The old database takes its place again; what this run made goes.
            stelleDatenbankWiederHer(result, server, grund);
            erhalten = true;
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
    for (;;) {
        antwort = zeigeWarnung(
            tr("Im Ordner %1 liegt eine unvollständige PostgreSQL-Datenbank: Ein früherer Lauf des Setups hat sie "
               "angelegt und wurde abgebrochen, bevor sie eingerichtet war. Sie enthält keine Daten. Soll das Setup "
               "sie entfernen und die Datenbank dort neu einrichten?")
                .arg(nativ(ziel)),
            tr("&Entfernen und neu einrichten"), tr("Anderes &Verzeichnis …"), tr("&Behalten"), 0, 2);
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
        Tz::logInfo(QStringLiteral("Die unvollständige Datenbank eines früheren Laufs bleibt"), nativ(ziel));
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
    Tz::logInfo(QStringLiteral("Die unvollständige Datenbank eines früheren Laufs wurde entfernt"), nativ(ziel),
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
    for (const QString &pfad : ordner) {
        const QDir ziel(pfad);
        if (!nimmUnterbrochenenErsatzZurueck(ziel))
            continue;
        if (SetupPostgreSQL::getRegistrierterOrdner() != SetupPostgreSQL(ziel.absolutePath()).getDatenbankOrdner()
            || !SetupPlattform::instance()->isAdministrator())
            continue;
        const QString fehler = starteDatenbankDienst();
        if (!fehler.isEmpty())
            zeigeFehler(fehler);
    }
}

bool Setup::nimmUnterbrochenenErsatzZurueck(const QDir &ziel)
{
    QDir eltern(QDir::cleanPath(ziel.absolutePath()));
    const QString name = eltern.dirName();
    if (name.isEmpty() || !eltern.cdUp() || !eltern.exists())
        return false;
    static const QRegularExpression muster(QStringLiteral("^\\.(.+)\\.bisher-(\\d+)-\\d+$"));
    SetupPostgreSQL neu(ziel.absolutePath());
    const QFileInfoList daneben =
        eltern.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &eintrag : daneben) {
        const QRegularExpressionMatch treffer = muster.match(eintrag.fileName());
        const qint64 pid = treffer.captured(2).toLongLong();
        // Only the old database of this very folder, and never one that a run still works with.
        if (!treffer.hasMatch() || treffer.captured(1) != name || !neu.isMarkerVon(eintrag.absoluteFilePath())
            || (pid != QCoreApplication::applicationPid() && SetupPlattform::isProzessAktiv(pid)))
            continue;
        const QString alt = eintrag.absoluteFilePath();
        if (neu.isVollstaendig()) {
            // The new database was made whole: the replacement was done, only
            // the old one's deletion was cut off. Whether it is still wanted is the user's to say.
            zeigeWarnung(tr("Neben der Datenbank in %1 liegt in %2 noch die Datenbank, die ein früherer, abgebrochener "
                            "Lauf des Setups durch sie ersetzt hat. Das Setup löscht sie nicht; löschen Sie den Ordner "
                            "von Hand, wenn Sie sie nicht mehr brauchen.")
                             .arg(nativ(ziel), QDir::toNativeSeparators(alt)));
            return false;
        }
        if (QFileInfo::exists(ziel.absolutePath()) && !neu.isMarkerVon(ziel.absolutePath())
            && !SetupLauf::isLeer(ziel)) {
            // Not what that run made: nothing of it is deleted.
            Tz::logWarning(QStringLiteral("Die Datenbank eines abgebrochenen Laufs bleibt beiseite"), alt,
                           QStringLiteral("an ihrem Platz liegt Fremdes"));
            zeigeFehler(tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte. "
                           "Die bisherige Datenbank liegt unverändert in %2; an ihrem Platz liegt aber ein Ordner, den "
                           "nicht das Setup angelegt hat. Das Setup löscht ihn nicht. Benennen Sie ihn um und danach "
                           "den Ordner %2 in %1, bevor Sie die Datenbank wieder verwenden.")
                           .arg(nativ(ziel), QDir::toNativeSeparators(alt)));
            return false;
        }
        // The new database was never complete (cut off while it was copied,
        // set up, registered, started or configured): what that run made in
        // the folder goes, its server first, and the old database comes back.
        const QString dienstName = SetupPostgreSQL::getDienstName();
        const QString datenbankOrdner = neu.getDatenbankOrdner();
        QString nichtGeloescht;
        bool zurueck = false;
        imHintergrund([&] {
            if (SetupPostgreSQL::getRegistrierterOrdner() == datenbankOrdner)
                SetupDienst(dienstName).stop();
            if (neu.isMarkerVon(datenbankOrdner))
                neu.stoppe();
            zurueck = SetupVerzeichnisse::loescheGanz(datenbankOrdner, &nichtGeloescht)
                && QDir().rename(alt, datenbankOrdner);
        });
        Tz::logWarning(QStringLiteral("Die Datenbank eines abgebrochenen Laufs wird zurückgelegt"), alt,
                       zurueck ? QStringLiteral("zurückgelegt") : nichtGeloescht);
        if (zurueck)
            zeigeWarnung(tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte. "
                            "Die bisherige Datenbank, die er bis zum Ende aufbewahrt hatte, liegt wieder an ihrem Platz; "
                            "sie ist unverändert.")
                             .arg(nativ(ziel)));
        else
            zeigeFehler(tr("Ein früherer Lauf des Setups wurde abgebrochen, während er die Datenbank in %1 ersetzte. "
                           "Die bisherige Datenbank liegt unverändert in %2, konnte aber nicht an ihren Platz "
                           "zurückgelegt werden, weil sich %3 nicht löschen lässt.")
                            .arg(nativ(ziel), QDir::toNativeSeparators(alt), QDir::toNativeSeparators(nichtGeloescht)));
        return zurueck;
    }
    return false;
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
        Tz::logInfo(QStringLiteral("Der unvollständige Datenbankordner bleibt"), nativ(ziel));
        return false;
    }
    const bool ok = entferneAngelegtes(ziel, warDa, angelegt);
    Tz::logInfo(QStringLiteral("Der unvollständige Datenbankordner wurde entfernt"), nativ(ziel),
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
        const QString text = tr("Die Datenbank konnte wegen fehlender Adminstratorrechte nicht als Dienst registriert "
                                "und gestartet werden.");
        // A service that nobody can start is no installed database.
        if (result.datenbank)
            verwerfeNeueDatenbank(result, server, text);
        else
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
        stelleDatenbankWiederHer(result, server, grund);
        const QString fehler = starten ? starteDatenbankDienst() : QString();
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
    QString nichtGeloescht;
    imHintergrund([&] {
        server.stoppe();
        ok = entferneAngelegtes(ziel, result.datenbankWarDa, result.datenbankAngelegt, &nichtGeloescht);
    });
    Tz::logInfo(QStringLiteral("Die neue Datenbank wurde wieder entfernt"), nativ(ziel),
                ok ? QStringLiteral("vollständig") : nichtGeloescht);
    if (ok)
        return tr("Was das Setup dafür in %1 angelegt hatte, wurde wieder entfernt.").arg(nativ(ziel));
    return tr("Was das Setup dafür in %1 angelegt hatte, ließ sich nicht ganz entfernen (%2). Bitte löschen Sie den "
              "Ordner von Hand.")
        .arg(nativ(ziel), QDir::toNativeSeparators(nichtGeloescht));
}

void Setup::stelleDatenbankWiederHer(InstallResult &result, SetupPostgreSQL &server, const QString &grund)
{
    installPage->setTask(tr("Die bisherige Datenbank wird wiederhergestellt"));
    const QString dienstName = SetupPostgreSQL::getDienstName();
    const QString ziel = server.getDatenbankOrdner();
    const QString beiseite = std::exchange(result.datenbankBeiseite, QString());
    QString nichtGeloescht;
    QString rest;
    bool zurueck = false;
    imHintergrund([&] {
        // The new server stops first (it runs after a failed configuration).
        if (SetupPostgreSQL::getRegistrierterOrdner() == ziel)
            SetupDienst(dienstName).stop();
        server.stoppe();
        if (!SetupVerzeichnisse::loescheGanz(ziel, &nichtGeloescht)) {
            // What stays of the new one moves out of the old one's way.
            rest = SetupVerzeichnisse::getNameDaneben(QDir(ziel), QStringLiteral("rest"));
            if (!QDir().rename(ziel, rest))
                rest.clear();
        }
        zurueck = !QFileInfo::exists(ziel) && QDir().rename(beiseite, ziel);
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
                   zurueck ? QStringLiteral("zurückgelegt") : QStringLiteral("nicht zurückgelegt: ") + nichtGeloescht);
    QString text = grund + QStringLiteral("\n\n");
    if (zurueck) {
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
}

void Setup::schliesseDatenbankErsatzAb(InstallResult &result)
{
    if (result.datenbankBeiseite.isEmpty())
        return;
    const QString beiseite = std::exchange(result.datenbankBeiseite, QString());
    installPage->setTask(tr("Die bisherige Datenbank wird gelöscht"));
    QString nichtGeloescht;
    bool geloescht = false;
    imHintergrund([&] { geloescht = SetupVerzeichnisse::loescheGanz(beiseite, &nichtGeloescht); });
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
        Tz::logInfo(QStringLiteral("Ein anderes Verzeichnis wird versucht"), nativ(seite->getDirectory()));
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
