#include "setup/setup.h"

#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setuppostgresql.h"
#include "setup/setupprodukte.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizfortschritt.h"
#include "setup/widwizuninstall.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "widgets/infobox.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

using SetupLauf::getVergleichsPfad;
using SetupVerzeichnisse::lesbar;
using SetupVerzeichnisse::nativ;

// Whether the program lies inside the folder (links resolved on both sides).
bool liegtImOrdner(const QString &programm, const QDir &ordner)
{
    if (programm.isEmpty())
        return false;
    const QFileInfo info(QDir::fromNativeSeparators(programm));
    const QString kanonisch = info.canonicalFilePath();
    const QString pfad = QDir::cleanPath(kanonisch.isEmpty() ? info.absoluteFilePath() : kanonisch);
    return pfad.startsWith(getVergleichsPfad(ordner) + QLatin1Char('/'));
}

} // namespace

void Setup::uninstall()
{
    hideRunButtons();
    Tz::logInfo(QStringLiteral("Deinstallation"),
                deinstallationsOrdner.isEmpty() ? QStringLiteral("Installation unbekannt")
                                                : QDir::toNativeSeparators(deinstallationsOrdner));
    UninstallResult result;
    // The database folder as it was before the run: what stays beside it is
    // named at the end, whether the database went or not.
    const QString datenbankOrdner =
        QDir::fromNativeSeparators(setupSettings->getString(QStringLiteral("PostgreSQLDirectory"), QString()));
    // The database goes with Kesvan; the apps and the client bring only themselves.
    if (hasKesvan) {
        uninstallKesvan(result);
        // A copy of Kesvan the user kept takes nothing with it.
        if (result.behalten.isEmpty())
            uninstallPostgreSQL(result);
    }
    if (hasPelmoraKordo)
        uninstallPelmoraKordo(result);
    if (hasKesvanApp)
        uninstallKesvanApp(result);
    if (hasPelmoraKordoApp)
        uninstallPelmoraKordoApp(result);
    removeTemporaryCopy();
    Tz::logInfo(QStringLiteral("Deinstallation beendet"),
                QStringLiteral("Kesvan %1, Datenbank %2, Pelmora kordo %3")
                    .arg(result.kesvan ? QStringLiteral("entfernt") : QStringLiteral("nicht entfernt"),
                         result.datenbank ? QStringLiteral("entfernt") : QStringLiteral("nicht entfernt"),
                         result.kordo ? QStringLiteral("entfernt") : QStringLiteral("nicht entfernt")),
                result.entfernt.isEmpty() ? QString()
                                          : QStringLiteral("entfernte Verzeichnisse: ") + result.entfernt.join(QStringLiteral(", ")));
    result.geblieben << getDatenbankNachsatz(datenbankOrdner.isEmpty() ? QStringList() : QStringList{datenbankOrdner});
    uninstallPage->showFinishText(result.kesvan, result.datenbank, result.kordo, result.entfernt,
                                  result.fehlgeschlagen, result.geblieben, result.behalten);
    // A run that failed in part, or that kept the user's files in their
    // folder, waits for the user to read what stays and where.
    finishRun(result.fehlgeschlagen.isEmpty() && result.geblieben.isEmpty() && result.behalten.isEmpty());
}

QString Setup::getZuEntfernendenOrdner(const QString &name, const QString &displayName, UninstallResult &result)
{
    const QString ordner = deinstallationsOrdner;
    QString grund;
    if (ordner.isEmpty())
        grund = tr("Das Setup weiß nicht, aus welcher Installation es gestartet wurde. Starten Sie die Deinstallation "
                   "mit dem Programm „%1“ im Ordner „bin“ der Installation, die entfernt werden soll.")
                    .arg(uninstallExeName);
    else if (!QFileInfo(ordner).isDir())
        grund = tr("Das Verzeichnis %1, aus dem die Deinstallation gestartet wurde, gibt es nicht mehr.")
                    .arg(QDir::toNativeSeparators(ordner));
    else if (!SetupLauf::isProduktOrdner(QDir(ordner), name))
        grund = tr("Das Verzeichnis %1 ist nicht das Programmverzeichnis von %2 und wird nicht gelöscht.")
                    .arg(QDir::toNativeSeparators(ordner), displayName);
    else if (!isRegistriert(name, QDir(ordner)) && !SetupVerzeichnisse::leseInstallationsListe(QDir(ordner), nullptr, nullptr))
        // Neither an entry nor the assistant's record says that it is an installation.
        grund = tr("Das Verzeichnis %1 ist nicht die registrierte Installation von %2 und enthält keine Liste der "
                   "Dateien, die das Setup dort installiert hat; es wird nicht gelöscht.")
                    .arg(QDir::toNativeSeparators(ordner), displayName);
    if (!grund.isEmpty()) {
        zeigeFehler(tr("%1 wurde nicht deinstalliert.").arg(displayName) + QLatin1Char(' ') + grund);
        result.fehlgeschlagen << displayName;
        return QString();
    }
    if (isRegistriert(name, QDir(ordner)))
        return ordner;
    // A copy of an installation (a backup the user made) has the same files
    // and the same record: no entry names it, and nothing goes before the
    // user has said that it is to go.
    const QString pfad = QDir::toNativeSeparators(ordner);
    const QStringList andere = getRegistrierteOrte(name, QDir(ordner));
    const QString ort = SetupVerzeichnisse::leseInstallationsOrt(QDir(ordner));
    QString text = tr("Das Verzeichnis %1 ist nicht die registrierte Installation von %2: Kein Eintrag in der Liste der "
                      "installierten Programme nennt es.")
                       .arg(pfad, displayName);
    if (!andere.isEmpty())
        text += QLatin1Char(' ') + tr("Registriert ist %1 in %2.").arg(displayName, andere.join(QStringLiteral(", ")));
    if (!ort.isEmpty() && !SetupLauf::isDerOrdner(ort, QDir(ordner)))
        text += QLatin1Char(' ')
            + tr("Das Setup hat diese Installation in %1 angelegt; %2 ist eine Kopie davon, etwa eine Sicherung.")
                  .arg(ort, pfad);
    else
        text += QLatin1Char(' ') + tr("Es kann eine Kopie der Installation sein, etwa eine Sicherung.");
    text += QStringLiteral("\n\n")
        + tr("Sollen die Dateien von %1 in %2 trotzdem gelöscht werden? Dateien darin, die nicht mit der Installation "
             "kamen, bleiben erhalten.")
              .arg(displayName, pfad);
    Tz::logWarning(QStringLiteral("Das Verzeichnis ist nicht die registrierte Installation"), pfad,
                   andere.isEmpty() ? QStringLiteral("keine registriert") : andere.join(QStringLiteral(", ")));
    if (zeigeWarnung(text, tr("&Nicht deinstallieren"), tr("&Trotzdem deinstallieren"), QString(), 0, 0) == 1)
        return ordner;
    Tz::logInfo(QStringLiteral("Das Verzeichnis bleibt auf Wunsch unverändert"), pfad);
    result.behalten << tr("%1 wurde nicht deinstalliert: Das Verzeichnis %2 ist nicht die registrierte Installation, "
                          "und Sie wollten es behalten. Es wurde nichts gelöscht.")
                           .arg(displayName, pfad);
    return QString();
}

bool Setup::isEintragVon(const QString &name, const QString &gruppe, const QDir &ordner) const
{
    // An entry written before entries named their folder belongs to the
    // installation the uninstaller came from.
    const QString ort = uninstallRegistry->value(gruppe + QStringLiteral("/InstallLocation")).toString();
    return (ort.isEmpty() && gruppe == getFolderName(name, getReleaseVersion(), QStringLiteral("-")))
        || SetupLauf::isDerOrdner(ort, ordner);
}

bool Setup::isRegistriert(const QString &name, const QDir &ordner) const
{
    // The entry, or the folder the assistant stored for the product's last installation.
    const QStringList gruppen = SetupLauf::getEintragsGruppen(uninstallRegistry, name);
    return isGemerkterOrdner(name + QStringLiteral("Directory"), ordner)
        || std::any_of(gruppen.cbegin(), gruppen.cend(),
                       [&](const QString &gruppe) { return isEintragVon(name, gruppe, ordner); });
}

QStringList Setup::getRegistrierteOrte(const QString &name, const QDir &ausser) const
{
    QStringList orte;
    for (const QString &gruppe : SetupLauf::getEintragsGruppen(uninstallRegistry, name)) {
        const QString ort = uninstallRegistry->value(gruppe + QStringLiteral("/InstallLocation")).toString();
        if (!ort.isEmpty() && !SetupLauf::isDerOrdner(ort, ausser) && QFileInfo(QDir::fromNativeSeparators(ort)).isDir())
            orte << ort;
    }
    return orte;
}

QList<Setup::Eintrag> Setup::entferneEintraege(const QString &name, const QString &unlinkScript, const QDir &ordner)
{
    // Both were written for the installation last made: the entry and the
    // shortcuts of another installation of the product stay.
    QList<Eintrag> entfernt;
    if (uninstallRegistry) {
        for (const QString &gruppe : SetupLauf::getEintragsGruppen(uninstallRegistry, name)) {
            const QString ort = uninstallRegistry->value(gruppe + QStringLiteral("/InstallLocation")).toString();
            if (isEintragVon(name, gruppe, ordner)) {
                QVariantMap werte;
                uninstallRegistry->beginGroup(gruppe);
                for (const QString &schluessel : uninstallRegistry->childKeys())
                    werte.insert(schluessel, uninstallRegistry->value(schluessel));
                uninstallRegistry->endGroup();
                entfernt.append({gruppe, werte});
                uninstallRegistry->remove(gruppe);
                Tz::logInfo(QStringLiteral("Der Eintrag in der Liste der installierten Programme wurde entfernt"), gruppe);
            } else {
                Tz::logInfo(QStringLiteral("Der Eintrag in der Liste der installierten Programme gehört zu einer "
                                           "anderen Installation und bleibt"),
                            gruppe, ort);
            }
        }
        // On disk before the first file goes.
        uninstallRegistry->sync();
    }
    if (!unlinkScript.isEmpty()) {
        uninstallPage->setTask(tr("Verknüpfungen werden entfernt"));
        SetupLauf::entferneVerknuepfungen(programDir, unlinkScript, {nativ(ordner)});
    }
    return entfernt;
}

void Setup::stelleEintraegeWiederHer(const QList<Eintrag> &eintraege, const QString &linkScript, const QDir &ordner)
{
    if (uninstallRegistry) {
        for (const Eintrag &eintrag : eintraege) {
            uninstallRegistry->beginGroup(eintrag.first);
            for (auto it = eintrag.second.cbegin(); it != eintrag.second.cend(); ++it)
                uninstallRegistry->setValue(it.key(), it.value());
            uninstallRegistry->endGroup();
            Tz::logInfo(QStringLiteral("Der Eintrag in der Liste der installierten Programme wurde wiederhergestellt"),
                        eintrag.first);
        }
        uninstallRegistry->sync();
    }
    if (!linkScript.isEmpty())
        SetupLauf::legeVerknuepfungenAn(programDir, linkScript, {nativ(ordner)});
}

bool Setup::entferneInstallation(const QDir &ordner, QString &failedName, UninstallResult &result, bool *unberuehrt)
{
    Tz::logInfo(QStringLiteral("Das Verzeichnis wird gelöscht"), lesbar(ordner));
    QStringList bleibt;
    QStringList geloescht;
    QList<QPair<QString, QString>> zurueckbenannt;
    QList<QPair<QString, QString>> bleibtUmbenannt;
    const bool ok = SetupVerzeichnisse::entferneInstallation(ordner, bleibt, failedName, uninstallPage, &geloescht,
                                                             &zurueckbenannt, &bleibtUmbenannt);
    if (!geloescht.isEmpty())
        Tz::logInfo(QStringLiteral("Gelöscht"), lesbar(ordner), geloescht.join(QStringLiteral(", ")));
    if (unberuehrt)
        *unberuehrt = geloescht.isEmpty() && QFileInfo::exists(ordner.absolutePath());
    if (!ok)
        return false;
    // What the installation had renamed of the user's is named with its name
    // now and the other one.
    const auto nenne = [&](const QList<QPair<QString, QString>> &paare, const QString &satz, const QString &eintrag) {
        if (paare.isEmpty())
            return;
        QStringList liste;
        for (const auto &[name, anderer] : paare)
            liste << eintrag.arg(QDir::toNativeSeparators(name), QFileInfo(anderer).fileName());
        result.geblieben << satz.arg(nativ(ordner)) + WidWizFortschritt::getListe(getKurzliste(liste));
    };
    nenne(zurueckbenannt,
          tr("Ihre Dateien, die die Installation umbenannt hatte, weil sie Dateien der Installation im Weg standen, "
             "heißen in %1 wieder wie vorher:"),
          tr("%1 (hieß %2)"));
    nenne(bleibtUmbenannt,
          tr("Ihre Dateien, die die Installation umbenannt hatte, behalten in %1 ihren neuen Namen, weil ihr früherer "
             "Name inzwischen vergeben ist:"),
          tr("%1 (vorher %2)"));
    if (bleibt.isEmpty()) {
        Tz::logInfo(QStringLiteral("Das Verzeichnis ist entfernt"), lesbar(ordner));
        result.entfernt << nativ(ordner);
        return true;
    }
    // What the installation did not bring stays, and the folder with it.
    Tz::logInfo(QStringLiteral("Die Dateien der Installation wurden gelöscht; es bleiben"), lesbar(ordner),
                bleibt.join(QStringLiteral(", ")));
    QStringList liste;
    for (const QString &eintrag : bleibt)
        liste << QDir::toNativeSeparators(eintrag);
    liste = getKurzliste(liste);
    result.geblieben << tr("Das Verzeichnis %1 bleibt mit den Dateien, die nicht von der Installation stammen:")
                                .arg(nativ(ordner))
            + WidWizFortschritt::getListe(liste);
    return true;
}

void Setup::uninstallKesvan(UninstallResult &result)
{
    const QString pfad = getZuEntfernendenOrdner(QStringLiteral("Kesvan"), QStringLiteral("Kesvan"), result);
    if (pfad.isEmpty())
        return;
    const QDir ordner(pfad);
    const QString fehlerText = QStringLiteral("Die Kesvan-Dateien konnten nicht gelöscht werden. Anscheinend wird die "
                                              "Datei %1 im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                              "entsprechende Berechtigungen.");
    // What a run cut off moved goes back first: the user's files are then
    // where the removal leaves them.
    const QList<SetupVerzeichnisse::Rest> reste = legeZurueck(ordner, result.geblieben);
    // Nothing goes, not even a service, unless every file can go.
    uninstallPage->setTask(tr("Es wird geprüft, ob sich %1 ganz entfernen lässt").arg(QStringLiteral("Kesvan")));
    QString unloeschbar;
    imHintergrund([&] { unloeschbar = SetupVerzeichnisse::findeUnloeschbareInstallation(ordner); });
    if (!unloeschbar.isEmpty()) {
        zeigeFehler(fehlerText.arg(QDir::toNativeSeparators(unloeschbar)) + QStringLiteral("\n\n")
                    + tr("Es wurde nichts gelöscht; die Installation in %1 ist unverändert erhalten.")
                          .arg(nativ(ordner)));
        result.fehlgeschlagen << QStringLiteral("Kesvan");
        return;
    }
    uninstallPage->setTask(QStringLiteral("Kesvan-Dienste werden gestoppt.") + QLatin1Char('\n')
                           + QStringLiteral("Dies kann einige Sekunden dauern."));
    bool einerLief = false;
    for (const QString &name :
         {QStringLiteral("PelmoraDaemon"), QStringLiteral("CronJobDaemon"), QStringLiteral("KesvanSpoolDaemon")}) {
        SetupDienst controller(name);
        // A service of another installation of Kesvan stays registered.
        if (!controller.isInstalled() || !liegtImOrdner(controller.serviceFilePath(), ordner))
            continue;
        if (controller.isRunning()) {
            controller.stop();
            einerLief = true;
        }
        controller.uninstall();
    }
    if (einerLief)
        imHintergrund(&SetupLauf::warteAufDienste);

    const QList<Eintrag> eintraege = entferneEintraege(QStringLiteral("Kesvan"), QStringLiteral("unlink"), ordner);
    const bool gemerkt = isGemerkterOrdner(QStringLiteral("KesvanDirectory"), ordner);
    uninstallPage->setTask(QStringLiteral("Dateien von Kesvan werden gelöscht"));
    QString failedName;
    bool unberuehrt = false;
    if (!entferneInstallation(ordner, failedName, result, &unberuehrt)) {
        zeigeFehler(fehlerText.arg(failedName));
        if (unberuehrt)
            stelleEintraegeWiederHer(eintraege, QStringLiteral("link"), ordner);
        result.fehlgeschlagen << QStringLiteral("Kesvan");
        return;
    }
    meldeRest(reste, &result.geblieben);
    if (gemerkt)
        vergissOrdner(QStringLiteral("KesvanDirectory"));
    result.kesvan = true;
}

void Setup::uninstallPostgreSQL(UninstallResult &result)
{
    const QString schluessel = QStringLiteral("PostgreSQLDirectory");
    if (!setupSettings->contains(schluessel))
        return;
    // An empty value names no folder (and never the current one).
    const QString gespeichert = setupSettings->getString(schluessel, QString());
    if (gespeichert.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(gespeichert)).isDir())
        return;
    const QDir ordner(QDir::fromNativeSeparators(gespeichert));
    SetupPostgreSQL server(ordner.absolutePath());
    // Whatever the key names: only the cluster that the assistant made is deleted.
    if (!server.isEigenerCluster()) {
        zeigeFehler(tr("Das Verzeichnis %1 enthält keine vom Setup angelegte PostgreSQL-Datenbank und wird "
                               "nicht gelöscht.")
                                .arg(nativ(ordner)));
        return;
    }
    if (!confirmPostgreSQL(QStringLiteral("Die Datenbank PostgreSQL wird nun entfernt. Alle darin befindlichen Daten "
                                          "werden dabei unwiderruflich gelöscht.")))
        return;

    // Everything must be able to go before anything goes: a database without
    // its programs or its password file could neither run nor be removed.
    uninstallPage->setTask(tr("Es wird geprüft, ob sich %1 ganz entfernen lässt").arg(tr("die Datenbank")));
    QString unloeschbar;
    imHintergrund([&] { unloeschbar = SetupVerzeichnisse::findeUnloeschbar(ordner); });
    if (!unloeschbar.isEmpty()) {
        zeigeFehler(tr("Die PostgreSQL-Datenbank in %1 wurde nicht entfernt, weil sich %2 darin nicht löschen lässt "
                       "(schreibgeschützt, gesperrt oder ohne die nötigen Rechte). Es wurde nichts gelöscht; die "
                       "Datenbank ist unverändert erhalten.")
                        .arg(nativ(ordner), QDir::toNativeSeparators(unloeschbar)));
        result.fehlgeschlagen << QStringLiteral("PostgreSQL");
        return;
    }

    uninstallPage->setTask(QStringLiteral("PostgreSQL wird gestoppt"));
    // Until its registration is gone, a server stopped here is started again
    // by the next start of the assistant should this run be cut off.
    const bool registriert = SetupPostgreSQL::getRegistrierterOrdner() == server.getDatenbankOrdner();
    if (registriert && server.isLaufend())
        merkeGestopptenDienst(SetupDienst(SetupPostgreSQL::getDienstName()).serviceFilePath());
    bool gestoppt = false;
    QString fehler;
    imHintergrund([&] {
        // The registered server is stopped through its service, so that the
        // service's record stays true; any other only by itself.
        if (registriert) {
            SetupDienst dienst(SetupPostgreSQL::getDienstName());
            dienst.stop();
            fehler = dienst.getFehler();
        }
        gestoppt = fehler.isEmpty() && server.stoppe();
        if (fehler.isEmpty())
            fehler = server.getFehler();
    });
    if (!gestoppt) {
        // The files of a running server are not pulled from under it.
        vergissGestopptenDienst();
        zeigeFehler(fehler);
        result.fehlgeschlagen << QStringLiteral("PostgreSQL");
        return;
    }
    uninstallPage->setTask(QStringLiteral("PostgreSQL-Dienst wird entfernt"));
    server.entferneRegistrierung();
    vergissGestopptenDienst();
    uninstallPage->setTask(QStringLiteral("Dateien von PostgreSQL werden gelöscht"));
    Tz::logInfo(QStringLiteral("Das Verzeichnis wird gelöscht"), lesbar(ordner));
    QString failedName;
    if (removeDirectory(ordner, false, failedName)) {
        result.entfernt << nativ(ordner);
        result.datenbank = true;
        vergissOrdner(schluessel);
        return;
    }
    zeigeFehler(tr("Die PostgreSQL-Dateien konnten nicht gelöscht werden. Anscheinend wird die Datei %1 noch "
                           "verwendet oder es fehlen entsprechende Berechtigungen. Stellen Sie sicher, dass der "
                           "PostgreSQL-Dienst gestoppt ist!")
                            .arg(failedName));
    result.fehlgeschlagen << QStringLiteral("PostgreSQL");
}

bool Setup::uninstallProduct(const ProductBlock &block, UninstallResult &result)
{
    const QString pfad = getZuEntfernendenOrdner(block.name, block.displayName, result);
    if (pfad.isEmpty())
        return false;
    const QDir ordner(pfad);
    // What a run cut off moved goes back first: the user's files are then
    // where the removal leaves them.
    const QList<SetupVerzeichnisse::Rest> reste = legeZurueck(ordner, result.geblieben);
    if (!isClientBeendet(block, ordner)) {
        zeigeFehler(tr("%1 wurde nicht deinstalliert, weil das Programm noch läuft. Die Installation in %2 "
                               "ist unverändert erhalten.")
                                .arg(block.displayName, nativ(ordner)));
        result.fehlgeschlagen << block.displayName;
        return false;
    }
    // Nothing goes unless everything can: a half-removed installation could
    // neither run nor be removed again by its own uninstaller.
    uninstallPage->setTask(tr("Es wird geprüft, ob sich %1 ganz entfernen lässt").arg(block.displayName));
    QString unloeschbar;
    imHintergrund([&] { unloeschbar = SetupVerzeichnisse::findeUnloeschbareInstallation(ordner); });
    if (!unloeschbar.isEmpty()) {
        zeigeFehler(tr(block.deleteError).arg(QDir::toNativeSeparators(unloeschbar)) + QStringLiteral("\n\n")
                    + tr("Es wurde nichts gelöscht; die Installation in %1 ist unverändert erhalten.")
                          .arg(nativ(ordner)));
        result.fehlgeschlagen << block.displayName;
        return false;
    }
    // The entry and the shortcuts go first: whenever the run is cut off,
    // none of them starts a program that is already deleted.
    const QList<Eintrag> eintraege = entferneEintraege(block.name, block.unlinkScript, ordner);
    const bool gemerkt = isGemerkterOrdner(block.directoryKey, ordner);
    uninstallPage->setTask(tr(block.deleteTask));
    QString failedName;
    bool unberuehrt = false;
    if (!entferneInstallation(ordner, failedName, result, &unberuehrt)) {
        zeigeFehler(tr(block.deleteError).arg(failedName));
        // An installation that stayed whole keeps what starts it.
        if (unberuehrt)
            stelleEintraegeWiederHer(eintraege, block.linkScript, ordner);
        result.fehlgeschlagen << block.displayName;
        return false;
    }
    meldeRest(reste, &result.geblieben);
    if (gemerkt)
        vergissOrdner(block.directoryKey);
    return true;
}

bool Setup::isGemerkterOrdner(const QString &schluessel, const QDir &ordner) const
{
    return SetupLauf::isDerOrdner(setupSettings->getString(schluessel, QString()), ordner);
}

void Setup::vergissOrdner(const QString &schluessel)
{
    // The next setup proposes no folder whose installation is gone.
    setupSettings->remove(schluessel);
    setupSettings->sync();
    Tz::logInfo(QStringLiteral("Der gespeicherte Ordner wurde entfernt"), schluessel);
}

void Setup::uninstallPelmoraKordo(UninstallResult &result)
{
    if (uninstallProduct(ProductBlock::pelmoraKordo(), result))
        result.kordo = true;
}

void Setup::uninstallKesvanApp(UninstallResult &result)
{
    if (uninstallProduct(ProductBlock::kesvanApp(), result))
        result.kesvan = true;
}

void Setup::uninstallPelmoraKordoApp(UninstallResult &result)
{
    if (uninstallProduct(ProductBlock::pelmoraKordoApp(), result))
        result.kordo = true;
}

QString Setup::getKopieOrdner() const
{
    // Up from the own folder to the maker's temporary folder; the folder
    // directly inside it holds the copy.
    const QString herstellerTemp = getVergleichsPfad(Tz::getTempDir());
    QDir stufe(programDir);
    QString verlassen;
    while (getVergleichsPfad(stufe) != herstellerTemp) {
        verlassen = stufe.absolutePath();
        if (!stufe.cdUp())
            return QString();
        if (stufe.isRoot() && getVergleichsPfad(stufe) != herstellerTemp)
            return QString();
    }
    return verlassen;
}

void Setup::removeTemporaryCopy()
{
    const QString kopie = getKopieOrdner();
    if (kopie.isEmpty())
        return;
    uninstallPage->setTask(tr("Temporäre Dateien werden entfernt"));
    QString failedName;
    removeDirectory(QDir(kopie), false, failedName);
    kopieEntfernt = true;
    entferneLeerenTempOrdner();
}

void Setup::entferneLeerenTempOrdner()
{
    // The maker's temporary folder was made for the copy (or a client's
    // lock); once nothing is left in it, it goes too. A folder that still
    // holds something stays: rmdir takes only an empty one.
    const QString ordner = getVergleichsPfad(Tz::getTempDir());
    // Never the system's temporary folder itself (where the maker's could not be made).
    if (ordner.isEmpty() || ordner == getVergleichsPfad(QDir::temp()))
        return;
    if (QDir(ordner).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        && QDir().rmdir(ordner))
        Tz::logInfo(QStringLiteral("Der leere temporäre Ordner wurde entfernt"), QDir::toNativeSeparators(ordner));
}

void Setup::entferneEigeneKopie()
{
    // A copy that ends without its run (cancelled, the window closed) takes
    // its folder with it, but only a folder that an uninstaller made for it.
    const QString kopie = getKopieOrdner();
    if (kopieEntfernt || kopie.isEmpty() || !QFileInfo::exists(kopie + QLatin1Char('/') + SetupLauf::getKopieMarke()))
        return;
    SetupLauf::entferneKopie(kopie);
    kopieEntfernt = true;
    entferneLeerenTempOrdner();
}
