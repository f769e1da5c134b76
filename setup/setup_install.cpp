#include "setup/setup.h"

#include "setup/dlgcodeeingabe.h"
#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setupplattform.h"
#include "setup/setuppostgresql.h"
#include "setup/setupprodukte.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizinstall.h"
#include "setup/widwizlizenz.h"
#include "setup/widwizuninstall.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "widgets/infobox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTimer>

namespace {

// The services of Kesvan in the order in which they are stopped and started.
struct KesvanDienst
{
    QString name;
    QString programm;
    QString meldung;
};

QList<KesvanDienst> getKesvanDienste()
{
    return {{QStringLiteral("PelmoraDaemon"), QStringLiteral("pelmorad"),
             QStringLiteral("Der Pelmora-Dienst konnte wegen fehlender Adminstratorrechte nicht gestartet werden.")},
            {QStringLiteral("CronJobDaemon"), QStringLiteral("kesvancronjobd"),
             QStringLiteral("Der Cronjob-Dienst konnte wegen fehlender Adminstratorrechte nicht gestartet werden.")},
            {QStringLiteral("KesvanSpoolDaemon"), QStringLiteral("spoolservice"),
             QStringLiteral("Der Spool-Dienst konnte wegen fehlender Adminstratorrechte nicht gestartet werden.")}};
}

QString nativ(const QDir &verzeichnis)
{
    return QDir::toNativeSeparators(verzeichnis.absolutePath());
}

} // namespace

const Setup::ProductBlock &Setup::ProductBlock::pelmoraKordo()
{
    static const ProductBlock block{
        QStringLiteral("PelmoraKordo"), QStringLiteral("Pelmora kordo"), QStringLiteral("PelmoraKordoDirectory"),
        QStringLiteral("pelmorakordo"), QStringLiteral("pklink"), QStringLiteral("pkunlink"),
        QT_TRANSLATE_NOOP("Setup", "Dateien für Pelmora kordo werden kopiert"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien von Pelmora kordo konnten nicht kopiert werden."),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien von Pelmora kordo konnten nicht kopiert werden. Anscheinend wird die "
                                   "Datei %1 im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen sie sicher, dass keine ältere Version von Pelmora "
                                   "kordo ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien von Pelmora kordo konnten nicht kopiert werden. Eventuell werden die "
                                   "Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen sie sicher, dass keine ältere Version von Pelmora "
                                   "kordo ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Dateien von Pelmora kordo werden gelöscht"),
        QT_TRANSLATE_NOOP("Setup", "Die Pelmora-kordo-Dateien konnten nicht gelöscht werden. Anscheinend wird die "
                                   "Datei %1 noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie "
                                   "sicher, dass Pelmora kordo beendet ist!")};
    return block;
}

const Setup::ProductBlock &Setup::ProductBlock::pelmoraKordoApp()
{
    static const ProductBlock block{
        QStringLiteral("PelmoraKordoApp"), QStringLiteral("Pelmora kordo App"),
        QStringLiteral("PelmoraKordoAppDirectory"), QStringLiteral("pelmorakordoapp"), QString(), QString(),
        QT_TRANSLATE_NOOP("Setup", "Dateien für die Pelmora kordo App werden kopiert"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Pelmora kordo App konnten nicht kopiert werden."),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Pelmora kordo App konnten nicht kopiert werden. Anscheinend wird "
                                   "die Datei %1 im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen sie sicher, dass keine ältere Version der Pelmora "
                                   "kordo App ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Pelmora kordo App konnten nicht kopiert werden. Eventuell werden "
                                   "die Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen sie sicher, dass keine ältere Version der Pelmora "
                                   "kordo App ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Dateien der Pelmora-kordo-App werden gelöscht"),
        QT_TRANSLATE_NOOP("Setup", "Die Pelmora-kordo-App-Dateien konnten nicht gelöscht werden. Anscheinend wird die "
                                   "Datei %1 noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie "
                                   "sicher, dass die Pelmora-kordo-App beendet ist!")};
    return block;
}

const Setup::ProductBlock &Setup::ProductBlock::kesvanApp()
{
    static const ProductBlock block{
        QStringLiteral("KesvanApp"), QStringLiteral("Kesvan App"), QStringLiteral("KesvanAppDirectory"),
        QStringLiteral("kesvanapp"), QString(), QString(),
        QT_TRANSLATE_NOOP("Setup", "Dateien für die Kesvan App werden kopiert"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Kesvan App konnten nicht kopiert werden."),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Kesvan App konnten nicht kopiert werden. Anscheinend wird die Datei "
                                   "%1 im angegebenen Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. "
                                   "Stellen sie sicher, dass keine ältere Version der Kesvan App ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Kesvan App konnten nicht kopiert werden. Eventuell werden die "
                                   "Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen sie sicher, dass keine ältere Version der Kesvan App "
                                   "ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Dateien der Kesvan App werden gelöscht"),
        QT_TRANSLATE_NOOP("Setup", "Die Kesvan-App-Dateien konnten nicht gelöscht werden. Anscheinend wird die Datei "
                                   "%1 noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen sie sicher, "
                                   "dass die Kesvan App beendet ist!")};
    return block;
}

QStringList Setup::InstallResult::getInstalliert() const
{
    QStringList namen;
    if (kesvan)
        namen << QStringLiteral("Kesvan");
    if (datenbank)
        namen << QStringLiteral("PostgreSQL");
    if (kordo)
        namen << QStringLiteral("Pelmora kordo");
    if (kordoApp)
        namen << QStringLiteral("Pelmora kordo App");
    if (kesvanApp)
        namen << QStringLiteral("Kesvan App");
    return namen;
}

void Setup::hideRunButtons()
{
    // From here on the run leads: no way back, no cancelling halfway.
    laufAktiv = true;
    button(QWizard::CancelButton)->hide();
    button(QWizard::BackButton)->hide();
    button(QWizard::FinishButton)->setEnabled(false);
}

int Setup::zeigeFehler(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                       int defaultButton, int escapeButton)
{
    Tz::logError(QStringLiteral("Fehlermeldung"), text);
    return protokolliereAntwort(InfoBox::showFehler(text, button0, button1, button2, defaultButton, escapeButton),
                                button1);
}

int Setup::zeigeWarnung(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                        int defaultButton, int escapeButton)
{
    Tz::logWarning(QStringLiteral("Warnung"), text);
    return protokolliereAntwort(InfoBox::showWarnung(text, button0, button1, button2, defaultButton, escapeButton),
                                button1);
}

int Setup::protokolliereAntwort(int antwort, const QString &button1)
{
    // A box with a choice: which one the user took.
    if (!button1.isEmpty())
        Tz::logInfo(QStringLiteral("Antwort"), QString::number(antwort));
    return antwort;
}

void Setup::finishRun(bool schliessen)
{
    laufAktiv = false;
    QAbstractButton *beenden = button(QWizard::FinishButton);
    beenden->setEnabled(true);
    if (!schliessen)
        return;
    if (!endeTimer) {
        endeTimer = new QTimer(this);
        endeTimer->setSingleShot(true);
        connect(endeTimer, &QTimer::timeout, beenden, [beenden] { beenden->animateClick(); });
    }
    endeTimer->start(SetupLauf::getEndVerzoegerung());
}

bool Setup::isEndeGeplant() const
{
    return endeTimer && endeTimer->isActive();
}

void Setup::reject()
{
    if (laufAktiv)
        return;
    QWizard::reject();
}

void Setup::closeEvent(QCloseEvent *event)
{
    if (laufAktiv) {
        event->ignore();
        return;
    }
    QWizard::closeEvent(event);
}

void Setup::imHintergrund(const std::function<void()> &arbeit)
{
    if (installPage && currentPage() == installPage)
        installPage->setBusy();
    else if (uninstallPage && currentPage() == uninstallPage)
        uninstallPage->setBusy();
    SetupLauf::arbeiteImHintergrund(arbeit);
}

void Setup::install()
{
    hideRunButtons();
    // The page shows before the first file is touched.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Tz::logInfo(QStringLiteral("Installation aus dem Paket"), nativ(sourceDir), silent ? QStringLiteral("Aktualisierung")
                                                                                        : QString());
    for (WidWizDirectory *seite : {kesvanDirectoryPage, postgreSQLDirectoryPage, pelmoraKordoDirectoryPage}) {
        if (seite)
            Tz::logInfo(QStringLiteral("Zielverzeichnis"), seite->objectName(), nativ(seite->getDirectory()));
    }
    InstallResult result;
    installKesvan(result);
    installPostgreSQL(result);
    installPelmoraKordo(result);
    installPelmoraKordoApp(result);
    installKesvanApp(result);
    if (result.datenbank && !configureDatabase()) {
        result.datenbank = false;
        result.fehlgeschlagen << QStringLiteral("PostgreSQL");
    }
    const bool gelungen = result.fehlgeschlagen.isEmpty();
    Tz::logInfo(QStringLiteral("Installation beendet"),
                QStringLiteral("installiert: ") + result.getInstalliert().join(QStringLiteral(", ")),
                QStringLiteral("nicht installiert: ") + result.fehlgeschlagen.join(QStringLiteral(", ")));
    if (gelungen) {
        // The page has no words of its own for the app of Kesvan: it is the
        // merchandise-management system to the user.
        installPage->showFinishText(result.kesvan || result.kesvanApp, result.datenbank, result.kordo,
                                    result.kordoApp);
    } else {
        installPage->showFinishText(result.getInstalliert(), result.fehlgeschlagen, result.erhalten);
    }
    // A program is started only after a run without failure; the page stays
    // readable until the user closes the wizard or the delay has passed.
    if (gelungen)
        startInstalledProgram(result);
    syncSettings();
    meldeNichtGespeicherteEinstellungen(result);
    finishRun(gelungen);
}

void Setup::meldeNichtGespeicherteEinstellungen(const InstallResult &result)
{
    QStringList produkte;
    for (const auto &[installiert, block] : {std::pair<bool, const ProductBlock *>{result.kordo, &ProductBlock::pelmoraKordo()},
                                             {result.kordoApp, &ProductBlock::pelmoraKordoApp()},
                                             {result.kesvanApp, &ProductBlock::kesvanApp()}}) {
        if (installiert)
            produkte << block->displayName;
    }
    const bool einstellungen = setupSettings->status() == QSettings::NoError;
    const bool eintraege = !uninstallRegistry || uninstallRegistry->status() == QSettings::NoError;
    if (produkte.isEmpty() || (einstellungen && eintraege))
        return;
    const QString ordner = QFileInfo(einstellungen ? uninstallRegistry->fileName() : setupSettings->fileName()).absolutePath();
    zeigeWarnung(tr("Die Einstellungen für alle Benutzer dieses Computers in %1 konnten wegen fehlender Schreibrechte "
                    "nicht gespeichert werden. Das bedeutet: %2 erscheint nicht in der Liste der installierten "
                    "Programme, und das nächste Setup schlägt das gewählte Verzeichnis nicht von selbst vor. Die "
                    "Installation selbst ist vollständig und kann verwendet werden; entfernen lässt sie sich mit dem "
                    "Programm „%3“ in ihrem Ordner „bin“.")
                     .arg(QDir::toNativeSeparators(ordner), produkte.join(QStringLiteral(", ")), uninstallExeName));
}

void Setup::installKesvan(InstallResult &result)
{
    if (!(hasKesvan || inPlace) || !isChosen(kesvanEulaPage) || !kesvanDirectoryPage)
        return;
    installPage->setTask(QStringLiteral("Kesvan-Dienste werden gestoppt. Dies kann einige Sekunden dauern."));
    const QList<KesvanDienst> dienste = getKesvanDienste();
    QList<bool> liefen;
    bool einerLief = false;
    for (const KesvanDienst &dienst : dienste) {
        SetupDienst controller(dienst.name);
        const bool laeuft = !inPlace && controller.isInstalled() && controller.isRunning();
        if (laeuft)
            controller.stop();
        liefen.append(laeuft);
        einerLief = einerLief || laeuft;
    }
    if (einerLief)
        imHintergrund(&SetupLauf::warteAufDienste);

    installPage->setTask(QStringLiteral("Dateien für Kesvan werden kopiert"));
    const QDir quelle(sourceDir.absolutePath() + QStringLiteral("/Kesvan"));
    const QDir ziel = kesvanDirectoryPage->getDirectory();
    const bool vorhanden = ziel.exists();
    SetupVerzeichnisse::KopierFehler fehler;
    const bool ok = inPlace || ersetzeVerzeichnis(quelle, ziel, fehler);
    if (!ok) {
        result.fehlgeschlagen << QStringLiteral("Kesvan");
        if (vorhanden)
            result.erhalten << QStringLiteral("Kesvan");
        if (fehler.art != SetupVerzeichnisse::KopierFehler::Sonstiges) {
            zeigeFehler(getKopierFehlerText(
                fehler, vorhanden, ziel, tr("Die Dateien für Kesvan konnten nicht kopiert werden."),
                tr("Die Dateien für Kesvan konnten nicht kopiert werden, weil die Datei %1 der vorigen "
                   "Installation nicht gelöscht werden konnte oder Schreibberechtigungen fehlen."),
                QString()));
        } else {
            const QStringList programme{QStringLiteral("Kesvan"),         QStringLiteral("Kesvan-Spooldienst"),
                                        QStringLiteral("Archiv-Konsole"), QStringLiteral("Tabelwart-Konsole"),
                                        QStringLiteral("Pelmora-Dienst"), QStringLiteral("Cronjob-Dienst"),
                                        QStringLiteral("Pelmora kordo"),  QStringLiteral("Tarvel")};
            zeigeFehler(
                tr("Die Dateien für Kesvan konnten nicht kopiert werden. Eventuell werden die Dateien im angegebenen "
                   "Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen sie sicher, dass keines "
                   "der folgenden Programme derzeit gestartet ist:")
                + Tz::listToHtml(programme, Tz::HtmlListePunkte) + QStringLiteral("<br><br>")
                + tr("Wenn die oben erwähnten Prüfungen nicht weiter helfen und die bestehenden Dateien durch das "
                     "Betriebssystem gesperrt sind, sollte die Installation nach einem <b>Neustart des Rechners</b> "
                     "(auf dem sich die vorige Installation befindet) nochmals durchgeführt werden.")
                + QStringLiteral("<br><br>")
                + (vorhanden ? tr("Die bisherige Installation in %1 ist unverändert erhalten und kann weiter verwendet "
                                  "werden.")
                             : tr("In %1 wurde nichts installiert."))
                      .arg(nativ(ziel)));
        }
        return;
    }
    meldeRest(fehler);

    const QString pfad = nativ(ziel);
    if (!setupSettings->isWritable())
        zeigeFehler(tr("Der Installationspfad konnte wegen fehlender Schreibbrechte nicht in der globalen "
                               "Registry geschrieben werden."));
    setupSettings->setString(QStringLiteral("KesvanDirectory"), pfad);
    installPage->setTask(QStringLiteral("Verknüpfungen werden erzeugt"));
    QStringList argumente{pfad};
    if (Tz::isTzOffice())
        argumente.append(getReleaseVersion().toString(0));
    SetupLauf::fuehreSkriptAus(programDir, QStringLiteral("link"), argumente);

    if (!inPlace) {
        QDir bin(ziel);
        if (einerLief && !bin.cd(QStringLiteral("bin"))) {
            zeigeFehler(QStringLiteral(
                "Der Pelmora- und Cronjob-Dienst konnte wegen fehlender Verzeichnisrechte nicht gestartet werden."));
        } else if (einerLief) {
            for (int i = 0; i < dienste.size(); ++i) {
                if (!liefen.at(i))
                    continue;
                const KesvanDienst &dienst = dienste.at(i);
                if (!SetupPlattform::instance()->isAdministrator()) {
                    zeigeFehler(dienst.meldung);
                    continue;
                }
                const QString programm = QDir::toNativeSeparators(bin.absoluteFilePath(getExeName(dienst.programm)));
                SetupDienst controller(dienst.name);
                // The files may have moved: the service is registered anew
                // from the program that was just installed.
                if (QDir::toNativeSeparators(controller.serviceFilePath()) != programm) {
                    controller.uninstall();
                    SetupDienst::install(dienst.name, programm, QString(), QString());
                }
                if (!controller.start())
                    zeigeFehler(tr("Der Dienst %1 konnte nicht gestartet werden.").arg(dienst.name));
            }
        }
        writeUninstallEntry(QStringLiteral("Kesvan"), ziel, getExeName(QStringLiteral("kesvan")),
                            QStringLiteral("Kesvan"), getReleaseVersion());
    }
    result.kesvan = true;
}

bool Setup::confirmPostgreSQL(const QString &notice)
{
    if (!postgreSQLConfirmation)
        postgreSQLConfirmation.reset(new DlgCodeEingabe(QStringLiteral("UGZNTQCUOH FSWHVY-EQVUDCCYH WPLFQTPFBR"), notice,
                                                        Qt::CaseSensitive, 0, nullptr));
    return postgreSQLConfirmation->exec() == QDialog::Accepted;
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
    const QString vorherigesProgramm = SetupDienst(dienstName).serviceFilePath();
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
    // After a failed try the user may pick another folder; the block then
    // runs again there, with every check of a first try.
    for (bool erneut = false, nochmal = true; nochmal; erneut = true) {
        nochmal = false;
        installPage->setTask(QStringLiteral("Dateien für PostgreSQL werden kopiert"));
        ziel = postgreSQLDirectoryPage->getDirectory();
        SetupPostgreSQL server(ziel.absolutePath());
        bool ersetzen = true;
        if (ziel.exists()) {
            // The folder is deleted as a whole: only a database that the
            // assistant made there, or an empty folder, is given up for the new
            // one, and never while its server runs.
            if (!server.isEigenerCluster() && !SetupLauf::isLeer(ziel)) {
                nochmal = bieteAnderenOrdnerAn(tr("Das Verzeichnis %1 ist nicht leer und enthält keine vom Setup "
                                                  "angelegte PostgreSQL-Datenbank. Es wird nicht überschrieben.")
                                                   .arg(nativ(ziel)));
                ersetzen = false;
            } else if (server.isLaufend()) {
                zeigeFehler(tr("Die PostgreSQL-Datenbank in %1 läuft noch und wird nicht überschrieben.")
                                        .arg(nativ(ziel)));
                ersetzen = false;
            } else {
                ersetzen = confirmPostgreSQL(QStringLiteral(
                    "Das angegebene Verzeichnis für PostgreSQL existiert bereits. Alle darin befindlichen Daten werden beim "
                    "Installieren unwiderruflich gelöscht und anschließend überschrieben. Stellen Sie sicher, dass vorher "
                    "eine Datensicherung erstellt wurde."));
                if (!ersetzen && !erneut) {
                    // Declined by the user: nothing chosen failed, the database is simply kept.
                    startRegisteredPostgreSQL(result, server, vorherigesProgramm);
                    return;
                }
            }
        }

        // The server's account must reach the folder, or its programs fail
        // after the copy with the system's words.
        const QString unerreichbar = ersetzen ? SetupPostgreSQL::getUnerreichbarerOrdner(ziel.absolutePath()) : QString();
        if (!unerreichbar.isEmpty()) {
            Tz::logError(QStringLiteral("Der Datenbankordner ist für das Konto des Servers nicht erreichbar"), nativ(ziel),
                         unerreichbar);
            nochmal = bieteAnderenOrdnerAn(
                tr("Die PostgreSQL-Datenbank wurde nicht installiert: Das Benutzerkonto %1, unter dem der "
                   "Datenbankserver läuft, darf den Ordner %2 nicht betreten, durch den der Weg zu %3 führt. Wählen "
                   "Sie mit „Anderes Verzeichnis“ ein Verzeichnis, das für dieses Konto erreichbar ist, oder erlauben "
                   "Sie dem Konto, den Ordner %2 zu betreten (Ausführungsrecht), und starten Sie das Setup erneut. Es "
                   "wurde nichts kopiert.")
                    .arg(SetupPostgreSQL::getServerKonto(), QDir::toNativeSeparators(unerreichbar), nativ(ziel)));
            ersetzen = false;
        }

        if (ersetzen) {
            // What this run makes, so that a failed try can take back exactly that.
            const bool warDa = ziel.exists();
            QStringList angelegt;
            for (QString pfad = ziel.absolutePath(); !QFileInfo::exists(pfad) && !QFileInfo(pfad).isRoot();
                 pfad = QFileInfo(pfad).absolutePath())
                angelegt << pfad;
            Tz::logInfo(QStringLiteral("Die Datenbank wird installiert"), nativ(ziel));
            QString failedName;
            if (removeDirectory(ziel, false, failedName) && copyDirectory(quelle, ziel)) {
                installPage->setTask(tr("Die Datenbank wird eingerichtet"));
                bool ok = false;
                imHintergrund([&] { ok = server.richteClusterEin(); });
                if (!ok) {
                    Tz::logError(QStringLiteral("Die Datenbank konnte nicht eingerichtet werden"), server.getFehler());
                    nochmal = bieteAufraeumenAn(ziel, warDa, angelegt,
                                                tr("Die PostgreSQL-Datenbank konnte nicht eingerichtet werden.")
                                                    + QLatin1Char('\n') + server.getFehler());
                } else {
                    if (!windowsVistaOrNewer)
                        rewriteAuthenticationFile(ziel);
                    installPage->setTask(QStringLiteral("PostgreSQL-Dienst wird registriert und gestartet"));
                    if (server.registriere())
                        eingerichtet = true;
                    else
                        zeigeFehler(server.getFehler());
                }
            } else {
                const QString grund = !failedName.isEmpty()
                    ? tr("Die PostgreSQL-Dateien konnten nicht kopiert werden. Anscheinend wird die Datei %1 im angegebenen "
                         "Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen sie sicher, dass die "
                         "PostgreSQL-Datenbank beendet wurde!")
                          .arg(failedName)
                    : tr("Die PostgreSQL-Dateien konnten nicht kopiert werden. Eventuell werden die Dateien im angegebenen "
                         "Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen sie sicher, dass die "
                         "PostgreSQL-Datenbank beendet wurde!");
                Tz::logError(QStringLiteral("Die Dateien der Datenbank konnten nicht kopiert werden"), nativ(ziel), failedName);
                if (ziel.exists() && !SetupLauf::isLeer(ziel))
                    nochmal = bieteAufraeumenAn(ziel, warDa, angelegt, grund);
                else
                    zeigeFehler(grund);
            }
        }
    }
    SetupPostgreSQL server(ziel.absolutePath());
    if (!eingerichtet)
        result.fehlgeschlagen << QStringLiteral("PostgreSQL");
    result.datenbank = eingerichtet;
    startRegisteredPostgreSQL(result, server, vorherigesProgramm);
    if (result.datenbank) {
        // Recorded only for a database that runs: the uninstall removes what this key names.
        setupSettings->setString(QStringLiteral("PostgreSQLDirectory"), nativ(ziel));
    }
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
        if (antwort != 1 || waehleAnderenDatenbankOrdner())
            break;
        // Chooser cancelled or folder refused: the question stands again,
        // about the folder of the failed try.
        postgreSQLDirectoryPage->setDirectory(ziel, true);
    }
    if (antwort != 0 && antwort != 1) {
        Tz::logInfo(QStringLiteral("Der unvollständige Datenbankordner bleibt"), nativ(ziel));
        return false;
    }
    // A folder that was there before stays, emptied of what this run put
    // into it (it was empty, or held the database the user gave up); folders
    // made by this run go.
    bool ok = true;
    if (warDa) {
        const QFileInfoList eintraege =
            QDir(ziel.absolutePath()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &eintrag : eintraege)
            ok = (eintrag.isDir() && !eintrag.isSymLink() ? QDir(eintrag.absoluteFilePath()).removeRecursively()
                                                          : QFile::remove(eintrag.absoluteFilePath()))
                && ok;
    } else {
        ok = QDir(ziel.absolutePath()).removeRecursively();
    }
    for (const QString &ordner : angelegt)
        QDir().rmdir(ordner);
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

bool Setup::bieteAnderenOrdnerAn(const QString &text)
{
    const QDir ziel = postgreSQLDirectoryPage->getDirectory();
    for (;;) {
        if (zeigeFehler(text, tr("&OK"), tr("Anderes &Verzeichnis …"), QString(), 0, 0) != 1)
            return false;
        if (waehleAnderenDatenbankOrdner())
            return true;
        postgreSQLDirectoryPage->setDirectory(ziel, true);
    }
}

bool Setup::waehleAnderenDatenbankOrdner()
{
    // The page's own chooser and checks: the folder must be writable and may
    // not lie in the folder of Kesvan, as on the way forward.
    const bool gewaehlt = postgreSQLDirectoryPage->waehleVerzeichnis() && postgreSQLDirectoryPage->validatePage();
    // A page that changes makes the wizard lay its buttons out anew, which
    // shows "Zurück" and "Abbrechen" again in the middle of the run.
    hideRunButtons();
    if (gewaehlt)
        Tz::logInfo(QStringLiteral("Die Datenbank wird in einem anderen Verzeichnis versucht"),
                    nativ(postgreSQLDirectoryPage->getDirectory()));
    return gewaehlt;
}

void Setup::startRegisteredPostgreSQL(InstallResult &result, SetupPostgreSQL &server,
                                      const QString &vorherigesProgramm)
{
    // The registered server runs again: the new one, or after a failure the
    // one that was stopped above.
    if (!SetupPlattform::instance()->isAdministrator()) {
        zeigeFehler(tr("Die Datenbank konnte wegen fehlender Adminstratorrechte nicht als Dienst registriert "
                               "und gestartet werden."));
        if (result.datenbank) {
            // A service that nobody can start is no installed database.
            server.entferneRegistrierung();
            result.datenbank = false;
            result.fehlgeschlagen << QStringLiteral("PostgreSQL");
        }
        return;
    }
    const QString dienstName = SetupPostgreSQL::getDienstName();
    if (!SetupDienst(dienstName).isInstalled())
        return;
    installPage->setTask(QStringLiteral("PostgreSQL wird gestartet"));
    bool gestartet = false;
    QString fehler;
    imHintergrund([&] {
        SetupDienst dienst(dienstName);
        gestartet = dienst.start() || dienst.isRunning();
        fehler = dienst.getFehler();
    });
    if (gestartet)
        return;
    zeigeFehler(fehler);
    // A database whose server does not start is not installed, and nothing
    // stays registered for it; the server registered before takes its place again.
    if (!result.datenbank)
        return;
    server.entferneRegistrierung();
    result.datenbank = false;
    result.fehlgeschlagen << QStringLiteral("PostgreSQL");
    if (vorherigesProgramm.isEmpty()
        || SetupPostgreSQL::getOrdnerZuProgramm(vorherigesProgramm) == server.getDatenbankOrdner()
        || !SetupDienst::install(dienstName, vorherigesProgramm, QString(), QString()))
        return;
    installPage->setTask(QStringLiteral("PostgreSQL wird gestartet"));
    imHintergrund([&] {
        SetupDienst dienst(dienstName);
        gestartet = dienst.start() || dienst.isRunning();
        fehler = dienst.getFehler();
    });
    if (!gestartet)
        zeigeFehler(fehler);
}

void Setup::rewriteAuthenticationFile(const QDir &databaseDir)
{
    SetupPostgreSQL::entferneAlleAdressenZugang(QDir(databaseDir.absoluteFilePath(QStringLiteral("data"))));
}

bool Setup::installProduct(const ProductBlock &block, InstallResult &result)
{
    installPage->setTask(tr(block.copyTask));
    const QDir quelle(sourceDir.absolutePath() + QLatin1Char('/') + block.name);
    const QDir ziel = (block.name == ProductBlock::kesvanApp().name ? kesvanDirectoryPage : pelmoraKordoDirectoryPage)
                          ->getDirectory();
    const bool vorhanden = ziel.exists();
    if (vorhanden && !isClientBeendet(block, ziel)) {
        zeigeFehler(tr("%1 wurde nicht aktualisiert, weil das Programm noch läuft.").arg(block.displayName)
                            + QStringLiteral("\n\n")
                            + tr("Die bisherige Installation in %1 ist unverändert erhalten und kann weiter verwendet "
                                 "werden.")
                                  .arg(nativ(ziel)));
        result.fehlgeschlagen << block.displayName;
        result.erhalten << block.displayName;
        return false;
    }
    Tz::logInfo(QStringLiteral("Installation wird kopiert"), block.name, nativ(ziel));
    SetupVerzeichnisse::KopierFehler fehler;
    if (!ersetzeVerzeichnis(quelle, ziel, fehler)) {
        zeigeFehler(getKopierFehlerText(fehler, vorhanden, ziel, tr(block.copyFailed), tr(block.copyErrorNamed),
                                                tr(block.copyError)));
        result.fehlgeschlagen << block.displayName;
        if (vorhanden)
            result.erhalten << block.displayName;
        return false;
    }
    meldeRest(fehler);
    const QString pfad = nativ(ziel);
    setupSettings->setString(block.directoryKey, pfad);
    if (!block.linkScript.isEmpty()) {
        installPage->setTask(tr("Verknüpfungen werden erzeugt"));
        SetupLauf::fuehreSkriptAus(programDir, block.linkScript, {pfad});
    }
    writeUninstallEntry(block.name, ziel, getExeName(block.program), block.displayName, getReleaseVersion());
    return true;
}

bool Setup::isClientBeendet(const ProductBlock &block, const QDir &ordner)
{
    // Only the client keeps a single-instance lock; its files are not
    // replaced or deleted under it.
    if (block.name != ProductBlock::pelmoraKordo().name)
        return true;
    for (;;) {
        const QList<qint64> prozesse = SetupLauf::findeLaufendeClients(ordner);
        if (prozesse.isEmpty())
            return true;
        QStringList nummern;
        for (qint64 pid : prozesse)
            nummern << QString::number(pid);
        Tz::logWarning(QStringLiteral("Der Client läuft noch"), nativ(ordner), nummern.join(QLatin1Char(' ')));
        const int antwort = zeigeWarnung(
            tr("%1 läuft noch aus dem Verzeichnis %2 (Prozess %3). Bitte beenden Sie %1 und klicken Sie dann auf "
               "„Wiederholen“. Solange das Programm läuft, werden seine Dateien nicht angetastet.")
                .arg(block.displayName, nativ(ordner), nummern.join(QStringLiteral(", "))),
            tr("&Wiederholen"), tr("&Abbrechen"), QString(), 0, 1);
        if (antwort != 0)
            return false;
    }
}

bool Setup::ersetzeVerzeichnis(const QDir &quelle, const QDir &ziel, SetupVerzeichnisse::KopierFehler &fehler)
{
    const bool ok = SetupVerzeichnisse::ersetzeVerzeichnis(quelle, ziel, fehler, installPage,
                                                           [this](const std::function<void()> &arbeit) {
                                                               imHintergrund(arbeit);
                                                           });
    if (ok)
        Tz::logInfo(QStringLiteral("Installation ersetzt"), nativ(ziel));
    else
        Tz::logError(QStringLiteral("Installation nicht ersetzt"), nativ(ziel),
                     QStringLiteral("Grund %1: %2").arg(int(fehler.art)).arg(fehler.datei));
    return ok;
}

QString Setup::getKopierFehlerText(const SetupVerzeichnisse::KopierFehler &fehler, bool vorhanden, const QDir &ziel,
                                   const QString &gescheitert, const QString &meldungMitName, const QString &meldung)
{
    using SetupVerzeichnisse::KopierFehler;
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    const auto groesse = [&deutsch](qint64 bytes) {
        return deutsch.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    QString text;
    switch (fehler.art) {
    case KopierFehler::AlteDatei:
        text = meldungMitName.arg(fehler.datei);
        break;
    case KopierFehler::Platz:
        text = gescheitert + QLatin1Char(' ')
            + (fehler.frei >= 0
                   ? tr("Auf dem Datenträger von %1 ist nicht genug Platz frei: Für die neuen Dateien werden %2 "
                        "benötigt, frei sind nur %3.")
                         .arg(QDir::toNativeSeparators(fehler.ordner), groesse(fehler.benoetigt), groesse(fehler.frei))
                   : tr("Auf dem Datenträger von %1 ist nicht genug Platz frei: Für die neuen Dateien werden %2 "
                        "benötigt.")
                         .arg(QDir::toNativeSeparators(fehler.ordner), groesse(fehler.benoetigt)))
            + QLatin1Char(' ')
            + tr("Schaffen Sie dort Platz oder wählen Sie ein anderes Verzeichnis und starten Sie das Setup erneut.");
        break;
    case KopierFehler::Dateigroesse:
        text = gescheitert + QLatin1Char(' ')
            + tr("Das System hat das Schreiben der Datei %1 abgelehnt, weil die Datei größer ist, als die "
                 "Dateigrößenbegrenzung dieses Benutzerkontos erlaubt (ulimit -f). Heben Sie die Begrenzung auf und "
                 "starten Sie das Setup erneut.")
                  .arg(QDir::toNativeSeparators(fehler.datei));
        break;
    case KopierFehler::EinAusgabe:
        text = gescheitert + QLatin1Char(' ')
            + tr("Beim Schreiben der Datei %1 hat der Datenträger einen Ein-/Ausgabefehler gemeldet. Prüfen Sie den "
                 "Datenträger und starten Sie das Setup erneut.")
                  .arg(QDir::toNativeSeparators(fehler.datei));
        break;
    case KopierFehler::Rechte:
        text = gescheitert + QLatin1Char(' ')
            + tr("Im Verzeichnis %1 fehlen die Schreibberechtigungen. Wählen Sie ein Verzeichnis, in dem Sie "
                 "schreiben dürfen, oder starten Sie das Setup als Administrator.")
                  .arg(QDir::toNativeSeparators(fehler.ordner));
        break;
    case KopierFehler::Keiner:
    case KopierFehler::Sonstiges:
        text = meldung;
        break;
    }
    text += QStringLiteral("\n\n");
    if (vorhanden)
        text += tr("Die bisherige Installation in %1 ist unverändert erhalten und kann weiter verwendet werden.")
                    .arg(nativ(ziel));
    else
        text += tr("In %1 wurde nichts installiert.").arg(nativ(ziel));
    return text;
}

void Setup::meldeRest(const SetupVerzeichnisse::KopierFehler &fehler)
{
    if (fehler.rest.isEmpty())
        return;
    zeigeWarnung(tr("Die neue Version wurde vollständig installiert. Einige Dateien der vorigen Installation "
                            "konnten jedoch nicht gelöscht werden; sie liegen in %1 und können später gelöscht werden.")
                             .arg(QDir::toNativeSeparators(fehler.rest)));
}

void Setup::installPelmoraKordo(InstallResult &result)
{
    if (hasPelmoraKordo && isChosen(pelmoraKordoEulaPage) && pelmoraKordoDirectoryPage)
        result.kordo = installProduct(ProductBlock::pelmoraKordo(), result);
}

void Setup::installPelmoraKordoApp(InstallResult &result)
{
    if (hasPelmoraKordoApp && isChosen(pelmoraKordoEulaPage) && pelmoraKordoDirectoryPage)
        result.kordoApp = installProduct(ProductBlock::pelmoraKordoApp(), result);
}

void Setup::installKesvanApp(InstallResult &result)
{
    if (hasKesvanApp && isChosen(kesvanEulaPage) && kesvanDirectoryPage)
        result.kesvanApp = installProduct(ProductBlock::kesvanApp(), result);
}

bool Setup::configureDatabase()
{
    installPage->setTask(tr("Die Datenbank wird konfiguriert"));
    SetupPostgreSQL server(postgreSQLDirectoryPage->getDirectory().absolutePath());
    bool ok = false;
    imHintergrund([&] { ok = server.legeDatenbankAn(); });
    if (!ok)
        zeigeFehler(tr("Die Konfiguration der Datenbank konnte nicht durchgeführt werden.") + QLatin1Char('\n')
                            + server.getFehler());
    return ok;
}

bool Setup::startInstalledProgram(const InstallResult &result)
{
    struct Start
    {
        bool bedingung;
        WidWizDirectory *seite;
        QString programm;
    };
    const QList<Start> starts{
        {result.kesvan, kesvanDirectoryPage, QStringLiteral("kesvan")},
        {result.kordo, pelmoraKordoDirectoryPage, QStringLiteral("pelmorakordo")},
        {result.kordoApp, pelmoraKordoDirectoryPage, QStringLiteral("pelmorakordoapp")},
        {result.kesvanApp, kesvanDirectoryPage, QStringLiteral("kesvanapp")},
    };
    for (const Start &start : starts) {
        if (!start.bedingung || !start.seite || !start.seite->isExecApplicationChecked())
            continue;
        return SetupLauf::starteProgramm(start.seite->getDirectory(), getExeName(start.programm));
    }
    return false;
}
