/*
 * Runs the installation of the setup wizard, from hiding the buttons to the closing text of the
 * last page. install() hands one InstallResult through the product methods, which add to its lists
 * what was installed, failed, kept or renamed, and then builds the last page and the log from it.
 * For a product's folder the order is: ask about files that are no installation, copy, store the
 * path, make shortcuts, write the uninstall entry. While laufAktiv is set, between
 * hideRunButtons() and finishRun(), the wizard can neither be closed nor cancelled. Slow file work
 * goes through imHintergrund(), and messages go through zeigeFehler() and zeigeWarnung(), which
 * also log them.
 */
#include "setup/setup.h"

#include "setup/dlgcodeeingabe.h"
#include "setup/setupdateinamen.h"
#include "setup/setupdienst.h"
#include "setup/setuplauf.h"
#include "setup/setupplattform.h"
#include "setup/setuppostgresql.h"
#include "setup/setupprodukte.h"
#include "setup/setupverzeichnisse.h"
#include "setup/widwizdirectory.h"
#include "setup/widwizfortschritt.h"
#include "setup/widwizinstall.h"
#include "setup/widwizlizenz.h"
#include "setup/widwizuninstall.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"
#include "widgets/infobox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

// The services of Kesvan in the order in which they are stopped and started.
struct KesvanDienst
{
    // The name under which SetupDienst looks up, stops, registers and starts the service.
    QString name;
    // Base name of the program; getExeName() makes the file name from it that is looked for in the
    // bin folder of the target.
    QString programm;
    // Shown when the service ran before the installation but the account has no administrator
    // rights to start it again.
    QString meldung;
};

// installKesvan() fetches this list once and remembers by index which services were running, so
// both of its loops must work on the same list in the same order.
QList<KesvanDienst> getKesvanDienste()
{
    return {{QStringLiteral("PelmoraDaemon"), QStringLiteral("pelmorad"),
             QStringLiteral("Der Pelmora-Dienst konnte wegen fehlender Administratorrechte nicht gestartet werden.")},
            {QStringLiteral("CronJobDaemon"), QStringLiteral("kesvancronjobd"),
             QStringLiteral("Der Cronjob-Dienst konnte wegen fehlender Administratorrechte nicht gestartet werden.")},
            {QStringLiteral("KesvanSpoolDaemon"), QStringLiteral("spoolservice"),
             QStringLiteral("Der Spool-Dienst konnte wegen fehlender Administratorrechte nicht gestartet werden.")}};
}

using SetupVerzeichnisse::lesbar;
using SetupVerzeichnisse::nativ;

// How the last page begins to say that files a cut-off run had moved out
// of the folder were put back.
QString getZurueckgelegtAnfang(const QDir &ziel)
{
    // The context is given by hand because a free function has no tr() of its own. legeZurueck()
    // begins its sentence with this text and ersetzeVerzeichnis() finds that sentence again by the
    // same beginning, so both must build it here and for the same folder.
    return QCoreApplication::translate("Setup", "Ein abgebrochener Lauf des Setups hatte Dateien aus %1 in einen Ordner "
                                                "daneben verschoben;")
        .arg(nativ(ziel));
}

} // namespace

// The block is built at the first call and lives until the program ends, so references and
// pointers to it stay valid. getNichtGespeicherteEinstellungen() keeps such pointers in its list.
const Setup::ProductBlock &Setup::ProductBlock::pelmoraKordo()
{
    // The values are matched to the members of ProductBlock by position alone, so a new member
    // needs its value at the same place in all three blocks. QT_TRANSLATE_NOOP only marks a text
    // for translation; installProduct() translates it with tr() when it is used. The %1 in the
    // longer texts takes the name of the file that stood in the way.
    static const ProductBlock block{
        QStringLiteral("PelmoraKordo"), QStringLiteral("Pelmora kordo"), QStringLiteral("PelmoraKordoDirectory"),
        QStringLiteral("pelmorakordo"), QStringLiteral("pklink"), QStringLiteral("pkunlink"),
        QT_TRANSLATE_NOOP("Setup", "Dateien für Pelmora kordo werden kopiert"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien von Pelmora kordo konnten nicht kopiert werden."),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien von Pelmora kordo konnten nicht kopiert werden. Anscheinend wird die "
                                   "Datei %1 im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen Sie sicher, dass keine ältere Version von Pelmora "
                                   "kordo ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien von Pelmora kordo konnten nicht kopiert werden. Eventuell werden die "
                                   "Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen Sie sicher, dass keine ältere Version von Pelmora "
                                   "kordo ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Dateien von Pelmora kordo werden gelöscht"),
        QT_TRANSLATE_NOOP("Setup", "Die Pelmora-kordo-Dateien konnten nicht gelöscht werden. Anscheinend wird die "
                                   "Datei %1 noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen Sie "
                                   "sicher, dass Pelmora kordo beendet ist!")};
    return block;
}

// Has its own name, settings key and program, but installProduct() puts it into the folder chosen
// on the page of Pelmora kordo.
const Setup::ProductBlock &Setup::ProductBlock::pelmoraKordoApp()
{
    // The two empty strings stand where Pelmora kordo names its scripts. An empty linkScript makes
    // installProduct() leave out the shortcut step.
    static const ProductBlock block{
        QStringLiteral("PelmoraKordoApp"), QStringLiteral("Pelmora kordo App"),
        QStringLiteral("PelmoraKordoAppDirectory"), QStringLiteral("pelmorakordoapp"), QString(), QString(),
        QT_TRANSLATE_NOOP("Setup", "Dateien für die Pelmora kordo App werden kopiert"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Pelmora kordo App konnten nicht kopiert werden."),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Pelmora kordo App konnten nicht kopiert werden. Anscheinend wird "
                                   "die Datei %1 im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen Sie sicher, dass keine ältere Version der Pelmora "
                                   "kordo App ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Pelmora kordo App konnten nicht kopiert werden. Eventuell werden "
                                   "die Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen Sie sicher, dass keine ältere Version der Pelmora "
                                   "kordo App ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Dateien der Pelmora-kordo-App werden gelöscht"),
        QT_TRANSLATE_NOOP("Setup", "Die Pelmora-kordo-App-Dateien konnten nicht gelöscht werden. Anscheinend wird die "
                                   "Datei %1 noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen Sie "
                                   "sicher, dass die Pelmora-kordo-App beendet ist!")};
    return block;
}

// installProduct() compares a block's name with the name of this one to pick the directory page: a
// match goes to the folder of Kesvan, the other blocks to that of Pelmora kordo.
const Setup::ProductBlock &Setup::ProductBlock::kesvanApp()
{
    static const ProductBlock block{
        QStringLiteral("KesvanApp"), QStringLiteral("Kesvan App"), QStringLiteral("KesvanAppDirectory"),
        QStringLiteral("kesvanapp"), QString(), QString(),
        QT_TRANSLATE_NOOP("Setup", "Dateien für die Kesvan App werden kopiert"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Kesvan App konnten nicht kopiert werden."),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Kesvan App konnten nicht kopiert werden. Anscheinend wird die Datei "
                                   "%1 im angegebenen Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. "
                                   "Stellen Sie sicher, dass keine ältere Version der Kesvan App ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Die Dateien der Kesvan App konnten nicht kopiert werden. Eventuell werden die "
                                   "Dateien im angegebenen Verzeichnis noch verwendet oder es fehlen "
                                   "Schreibberechtigungen. Stellen Sie sicher, dass keine ältere Version der Kesvan App "
                                   "ausgeführt wird!"),
        QT_TRANSLATE_NOOP("Setup", "Dateien der Kesvan App werden gelöscht"),
        QT_TRANSLATE_NOOP("Setup", "Die Kesvan-App-Dateien konnten nicht gelöscht werden. Anscheinend wird die Datei "
                                   "%1 noch verwendet oder es fehlen entsprechende Berechtigungen. Stellen Sie sicher, "
                                   "dass die Kesvan App beendet ist!")};
    return block;
}

// The order is fixed here and does not depend on the order of installation. With kesvan and
// kordoApp set, the list is "Kesvan", "Pelmora kordo App"; with nothing set it is empty, which
// install() logs as "nichts installiert".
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

// Called by install() before anything else. finishRun() is the counterpart, but it takes back only
// laufAktiv and the disabled Finish button.
void Setup::hideRunButtons()
{
    // From here on the run leads: no way back, no cancelling halfway. The
    // wizard lays its buttons out anew whenever a page changes (a folder
    // chosen or given back during the run): the filter keeps them out of
    // reach until the run ends.
    laufAktiv = true;
    // Not reset when the run ends, so the event filter goes on hiding Cancel and Back on the last
    // page while Finish works again.
    laufKnoepfeVerborgen = true;
    // The filter is in place before the buttons are hidden, so a later showing by the wizard is
    // noticed. Qt does not call a filter twice when it is installed again on the same object, so a
    // second run does no harm here.
    for (QWizard::WizardButton welcher : {QWizard::CancelButton, QWizard::BackButton, QWizard::FinishButton})
        button(welcher)->installEventFilter(this);
    button(QWizard::CancelButton)->hide();
    button(QWizard::BackButton)->hide();
    button(QWizard::FinishButton)->setEnabled(false);
}

// Does three things: hides Cancel and Back again after they were shown, disables Finish again when
// the wizard enables it, and swallows input on the watched buttons. The last two apply only while
// laufAktiv is set. Returning true stops an event; the rest goes on to QWizard, which uses event
// filters itself.
bool Setup::eventFilter(QObject *watched, QEvent *event)
{
    const bool laufKnopf = watched == button(QWizard::CancelButton) || watched == button(QWizard::BackButton);
    // No way back after a run either: hidden once the showing is done, never in its middle.
    if (laufKnoepfeVerborgen && laufKnopf && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Runs from the event loop, after the Show event has been dealt with. The wizard
                // is the context object, so the call is dropped if the wizard is destroyed before.
                button(QWizard::CancelButton)->hide();
                button(QWizard::BackButton)->hide();
            },
            Qt::QueuedConnection);
    // The hiding above comes before this check because it also applies after a run; what follows
    // is for a running installation only.
    if (!laufAktiv)
        return QWizard::eventFilter(watched, event);
    QAbstractButton *beenden = button(QWizard::FinishButton);
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Disabling the button sends another EnabledChange. By then isEnabled() is false, so the
        // filter does not call itself without end.
        if (watched == beenden && beenden->isEnabled())
            beenden->setEnabled(false);
        break;
    // Press and release are both stopped, as are keys and shortcuts, because each of these ways
    // can trigger a button. Events such as painting still get through.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        // Not even a button shown for a moment acts while the run goes.
        return true;
    default:
        break;
    }
    return QWizard::eventFilter(watched, event);
}

// Accepting and rejecting a dialog both end in done(), so this one check holds the wizard open for
// either. finishRun() must have cleared laufAktiv before Finish can close the wizard.
void Setup::done(int result)
{
    // Whatever asks the wizard to close while a run goes: the run ends first
    // and shows its summary.
    if (laufAktiv)
        return;
    QWizard::done(result);
}

// Adds the note about the log to the text, logs it, shows it and returns the index of the chosen
// button. The answer goes to the log only when the box offers more than one button.
int Setup::zeigeFehler(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                       int defaultButton, int escapeButton)
{
    // Every failure has its sentence and says where the log lies.
    const QString meldung = mitProtokollHinweis(text);
    // Logged before the box opens, since the box waits for the user: the log then has the sentence
    // even if the program ends while the box is still open.
    Tz::logError(QStringLiteral("Fehlermeldung"), meldung);
    return protokolliereAntwort(InfoBox::showFehler(meldung, button0, button1, button2, defaultButton, escapeButton),
                                {button0, button1, button2});
}

// The form for rich text. It offers no choice of buttons, so no answer is logged.
int Setup::zeigeFehler(const TzMeldung::Reich &text)
{
    const TzMeldung::Reich meldung = mitProtokollHinweis(text);
    Tz::logError(QStringLiteral("Fehlermeldung"), meldung.text);
    return InfoBox::showFehler(meldung);
}

// Works like zeigeFehler(), but with a second button the text stays as it is. The question in
// isClientBeendet(), with "Wiederholen" and "Abbrechen", therefore carries no note about the log,
// while the warning from meldeRest() does.
int Setup::zeigeWarnung(const QString &text, const QString &button0, const QString &button1, const QString &button2,
                        int defaultButton, int escapeButton)
{
    // A warning that only tells (no choice) tells where the log lies as well.
    const QString meldung = button1.isEmpty() ? mitProtokollHinweis(text) : text;
    Tz::logWarning(QStringLiteral("Warnung"), meldung);
    return protokolliereAntwort(InfoBox::showWarnung(meldung, button0, button1, button2, defaultButton, escapeButton),
                                {button0, button1, button2});
}

// Hands the answer back unchanged, so it can wrap the call that shows the box. value() gives an
// empty string for an index outside the list, so a list with fewer than two buttons counts as no
// choice.
int Setup::protokolliereAntwort(int antwort, const QStringList &buttons)
{
    // A box with a choice: which one the user took, in the button's words.
    if (buttons.value(1).isEmpty())
        return antwort;
    // An answer that is no index of the list, such as -1, gives an empty text and is logged as a
    // closed window. Answer 0 with "&Wiederholen" is logged as "Wiederholen", because the shortcut
    // mark is taken out.
    QString knopf = buttons.value(antwort);
    knopf.remove(QLatin1Char('&'));
    Tz::logInfo(QStringLiteral("Antwort"), knopf.isEmpty() ? QStringLiteral("keine (Fenster geschlossen)") : knopf);
    return antwort;
}

// Ends what hideRunButtons() began. With schliessen the wizard closes by itself after a delay;
// without it the page stays until the user clicks Finish.
void Setup::finishRun(bool schliessen)
{
    // Has to come before the button is enabled: with the flag still set, the event filter would
    // disable Finish again at once.
    laufAktiv = false;
    QAbstractButton *beenden = button(QWizard::FinishButton);
    beenden->setEnabled(true);
    if (!schliessen)
        return;
    // The timer is made and connected once and then reused, so that Finish is not clicked twice
    // after a second call.
    if (!endeTimer) {
        endeTimer = new QTimer(this);
        endeTimer->setSingleShot(true);
        // Clicks the button instead of closing the wizard directly, so the automatic end takes the
        // same path as a click by the user. The button is the context object, so the connection
        // goes with it.
        connect(endeTimer, &QTimer::timeout, beenden, [beenden] { beenden->animateClick(); });
    }
    // Starting a timer that is already running begins the delay anew.
    endeTimer->start(SetupLauf::getEndVerzoegerung());
}

// True from finishRun(true) until the delay has passed. Without an earlier automatic end there is
// no timer yet, and the answer is false.
bool Setup::isEndeGeplant() const
{
    return endeTimer && endeTimer->isActive();
}

// Also reached with the Escape key, which does not go through the Cancel button and so would get
// past the event filter on the buttons.
void Setup::reject()
{
    if (laufAktiv)
        return;
    // Cancelled before a run began: the log says so (after a run the wizard
    // only closes, and its page said how the run ended).
    if (currentPage() != installPage && currentPage() != uninstallPage)
        Tz::logInfo(QStringLiteral("Das Setup wurde abgebrochen"),
                    QStringLiteral("vor dem Start der Installation; es wurde nichts installiert"));
    QWizard::reject();
}

void Setup::closeEvent(QCloseEvent *event)
{
    if (laufAktiv) {
        // A close event is accepted unless it is ignored, so returning alone would still let the
        // window close during the run.
        event->ignore();
        return;
    }
    QWizard::closeEvent(event);
}

// Runs arbeit and returns when it is done. Callers rely on this: legeZurueck() reads its results
// right after the call, and its work writes to local variables through references. What the user
// sees meanwhile depends on the page that is open.
void Setup::imHintergrund(const std::function<void()> &arbeit)
{
    // Both page pointers are tested first, because currentPage() can be null as well, and a null
    // page would then be taken for the open one.
    if (installPage && currentPage() == installPage) {
        installPage->setBusy();
    } else if (uninstallPage && currentPage() == uninstallPage) {
        uninstallPage->setBusy();
    } else if (!isVisible()) {
        // Before the wizard shows (what the start finishes of a cut-off run
        // may take seconds): a window of its own says that the assistant works.
        QProgressDialog fenster(tr("Das Setup bringt zu Ende, was ein abgebrochener Lauf hinterlassen hat. Bitte "
                                   "warten Sie einen Moment."),
                                QString(), 0, 0);
        fenster.setObjectName(QStringLiteral("Dlg_start_arbeit"));
        fenster.setWindowTitle(tr("Setup"));
        // No cancel button: the work that runs behind this window cannot be stopped halfway.
        fenster.setCancelButton(nullptr);
        // Without this the dialog would wait some seconds before it appears. The range from 0 to 0
        // given above makes it show a busy bar without a percentage.
        fenster.setMinimumDuration(0);
        fenster.setWindowModality(Qt::ApplicationModal);
        fenster.show();
        // The work is started inside this branch because the window is a local object: it has to
        // live until the work ends, and it disappears when the branch is left.
        SetupLauf::arbeiteImHintergrund(arbeit);
        return;
    }
    // Also reached when the wizard is visible on another page; the work then runs without a busy
    // display.
    SetupLauf::arbeiteImHintergrund(arbeit);
}

// The whole run in a fixed order: products, database, settings, last page, start of a program,
// release of the buttons. The later steps only read what the earlier ones noted in result, so a
// new step that can fail must note its outcome before the summary is built.
void Setup::install()
{
    // Must come first, because the next step handles events: until then Cancel and Back could
    // still be used.
    hideRunButtons();
    // The page shows before the first file is touched.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Tz::logInfo(QStringLiteral("Installation aus dem Paket"), lesbar(sourceDir), silent ? QStringLiteral("Aktualisierung")
                                                                                        : QString());
    // Only the folders of the products chosen for this run.
    for (const auto &[lizenz, seite] : {std::pair<WidWizLizenz *, WidWizDirectory *>{kesvanEulaPage, kesvanDirectoryPage},
                                        {postgreSQLEulaPage, postgreSQLDirectoryPage},
                                        {pelmoraKordoEulaPage, pelmoraKordoDirectoryPage}}) {
        // A page can be null, so it is tested before it is asked for its folder. These are the
        // folders at the start; the user may still choose another one when asked about the
        // contents.
        if (seite && isChosen(lizenz))
            Tz::logInfo(QStringLiteral("Zielverzeichnis"), seite->getApplicationName(), lesbar(seite->getDirectory()));
    }
    // Each product method checks for itself whether its product was chosen, and notes its outcome
    // here. A failed product does not end the run: the next one is still tried.
    InstallResult result;
    installKesvan(result);
    installPostgreSQL(result);
    installPelmoraKordo(result);
    installPelmoraKordoApp(result);
    installKesvanApp(result);
    // Configured only when this run put a database in place. When configuring fails, the reason in
    // fehler goes on to verwerfeNeueDatenbank(), together with the server in the chosen folder.
    if (result.datenbank) {
        QString fehler;
        if (configureDatabase(fehler)) {
            schliesseDatenbankErsatzAb(result);
        } else {
            // A database without the Kesvan database does not replace the one
            // that had it, nor does a server run on it: what this run made goes.
            SetupPostgreSQL server(postgreSQLDirectoryPage->getDirectory().absolutePath());
            verwerfeNeueDatenbank(result, server, fehler);
        }
    }
    // The database work is over: the registered server runs, or the user was told why not.
    vergissGestopptenDienst();
    // A folder kept at the user's word, or a product the user went on
    // without, is no failure, but the run did not do all that was chosen
    // either: the page says which and why.
    const bool gelungen = result.fehlgeschlagen.isEmpty() && result.behalten.isEmpty() && result.ausgelassen.isEmpty();
    // For the log only. A failed Kesvan and a kept folder of Pelmora kordo give "nicht
    // installiert: Kesvan; Verzeichnis auf Wunsch behalten: Pelmora kordo (folder)".
    QStringList nichtInstalliert;
    if (!result.fehlgeschlagen.isEmpty())
        nichtInstalliert << QStringLiteral("nicht installiert: ") + result.fehlgeschlagen.join(QStringLiteral(", "));
    if (!result.behalten.isEmpty())
        nichtInstalliert << QStringLiteral("Verzeichnis auf Wunsch behalten: ")
                + result.behalten.join(QStringLiteral(", "));
    if (!result.ausgelassen.isEmpty())
        nichtInstalliert << QStringLiteral("ausgelassen, weil nicht installierbar: ")
                + result.ausgelassen.join(QStringLiteral(", "));
    Tz::logInfo(QStringLiteral("Installation beendet"),
                result.getInstalliert().isEmpty()
                    ? QStringLiteral("nichts installiert")
                    : QStringLiteral("installiert: ") + result.getInstalliert().join(QStringLiteral(", ")),
                nichtInstalliert.join(QStringLiteral("; ")));
    // What the repairs of cut-off database runs did, and every folder that
    // stays beside a database folder, end the page and the log.
    QStringList ordner;
    // Without this page the list stays empty, and getDatenbankNachsatz() is asked with no folder.
    if (postgreSQLDirectoryPage)
        ordner << postgreSQLDirectoryPage->getDirectory().absolutePath();
    // A program the user asked to start after the installation is started
    // only after a run without failure (a folder kept at the user's word or
    // a product the account cannot install is none): the page says when it
    // was not.
    const bool ohneFehler = result.fehlgeschlagen.isEmpty();
    // Weaker than gelungen on purpose of the rule above: getNichtGestartet() is asked only after a
    // real failure, since otherwise the chosen program is started further down.
    const QString nichtGestartet = ohneFehler ? QString() : getNichtGestartet(result);
    if (!nichtGestartet.isEmpty())
        Tz::logInfo(QStringLiteral("Nicht gestartet"), nichtGestartet);
    // Settings for all users that could not be written are said on the page
    // itself, with their reason.
    syncSettings();
    // Asked only after the settings were synced, because QSettings can hold changes in memory and
    // report a write error only when it writes them.
    const QString einstellungen = getNichtGespeicherteEinstellungen(result);
    if (!einstellungen.isEmpty())
        Tz::logWarning(QStringLiteral("Einstellungen nicht gespeichert"), einstellungen);
    // Each entry becomes a paragraph of the last page, in this order: program not started, the
    // user's own files, folders beside, refused folders, database, settings. The list also decides
    // at the end whether the wizard may close by itself: one entry is enough to keep it open.
    const QStringList nachsatz = (nichtGestartet.isEmpty() ? QStringList() : QStringList{nichtGestartet})
        + result.eigeneDateien + result.daneben + result.abgelehnt + getDatenbankNachsatz(ordner)
        + (einstellungen.isEmpty() ? QStringList() : QStringList{einstellungen});
    installPage->setNachsatz(nachsatz.join(QStringLiteral("\n\n")));
    // With a folder kept at the user's word, gelungen is false while ohneFehler is true. The page
    // then takes the second form, with lists of what was and was not done, and stays open, but the
    // chosen program is still started.
    if (gelungen) {
        // Every product that was installed, and a start symbol only where
        // the shortcut script made one.
        const auto mit = [](WidWizInstall::Produkt produkt, const SetupLauf::Verknuepfungen &gemacht) {
            // The product is passed by value, so only this copy gets the marks for the shortcuts
            // that were really made.
            produkt.desktop = gemacht.desktop;
            produkt.menue = gemacht.menue;
            return produkt;
        };
        // Only Kesvan and Pelmora kordo pass through mit(), because for the others no shortcut
        // result is kept.
        QList<WidWizInstall::Produkt> produkte;
        if (result.kesvan)
            produkte << mit(WidWizInstall::getKesvan(), result.kesvanVerknuepfungen);
        if (result.kesvanApp)
            produkte << WidWizInstall::getKesvanApp();
        if (result.datenbank)
            produkte << WidWizInstall::getDatenbank();
        if (result.kordo)
            produkte << mit(WidWizInstall::getPelmoraKordo(), result.kordoVerknuepfungen);
        if (result.kordoApp)
            produkte << WidWizInstall::getPelmoraKordoApp();
        installPage->showFinishText(produkte, result.umbenannt);
    } else {
        installPage->showFinishText(result.getInstalliert(), result.fehlgeschlagen, result.erhalten, result.behalten,
                                    result.umbenannt, result.ausgelassenGrund);
    }
    // The page stays readable until the user closes the wizard or the delay has passed.
    if (ohneFehler)
        startInstalledProgram(result);
    // A page that names the user's renamed or deleted files, a database kept
    // beside or a server left stopped is the only place that says so: it
    // stays until the user closes it.
    finishRun(gelungen && result.umbenannt.isEmpty() && nachsatz.isEmpty());
}

// Gives the paragraph about settings that were not written, or an empty string when they were, or
// when none of the three products below was installed. Kesvan is not among them: installKesvan()
// reports settings that are not writable itself.
QString Setup::getNichtGespeicherteEinstellungen(const InstallResult &result) const
{
    QStringList produkte;
    for (const auto &[installiert, block] : {std::pair<bool, const ProductBlock *>{result.kordo, &ProductBlock::pelmoraKordo()},
                                             {result.kordoApp, &ProductBlock::pelmoraKordoApp()},
                                             {result.kesvanApp, &ProductBlock::kesvanApp()}}) {
        if (installiert)
            produkte << block->displayName;
    }
    const bool einstellungen = setupSettings->status() == QSettings::NoError;
    // No uninstallRegistry means there was nothing to write there, so it counts as written.
    const bool eintraege = !uninstallRegistry || uninstallRegistry->status() == QSettings::NoError;
    if (produkte.isEmpty() || (einstellungen && eintraege))
        return QString();
    // At least one of the two failed when this line is reached. If setupSettings is in order, it
    // was uninstallRegistry, which then cannot be null, because null counts as written above. If
    // both failed, the folder of setupSettings is named.
    const QString ordner = QFileInfo(einstellungen ? uninstallRegistry->fileName() : setupSettings->fileName()).absolutePath();
    // The settings say only that they could not be written; the folder tells why.
    QString grund;
    // Asked of the folder, not of the settings. The result may be replaced by missing rights
    // below, but a full disk is kept as the reason even for an account without administrator
    // rights.
    SetupVerzeichnisse::KopierFehler::Art art = SetupVerzeichnisse::getSchreibGrund(ordner);
    // A folder that is missing or that the account may not even look into
    // tells nothing of itself: an account without administrator rights is why.
    if (art != SetupVerzeichnisse::KopierFehler::Platz && !SetupPlattform::instance()->isAdministrator())
        art = SetupVerzeichnisse::KopierFehler::Rechte;
    switch (art) {
    case SetupVerzeichnisse::KopierFehler::Rechte:
        grund = tr("Die Einstellungen für alle Benutzer dieses Computers in %1 konnten wegen fehlender Schreibrechte "
                   "nicht gespeichert werden.");
        break;
    case SetupVerzeichnisse::KopierFehler::Platz:
        grund = tr("Die Einstellungen für alle Benutzer dieses Computers in %1 konnten nicht gespeichert werden, weil "
                   "der Datenträger voll ist.");
        break;
    default:
        grund = tr("Die Einstellungen für alle Benutzer dieses Computers in %1 konnten nicht gespeichert werden.");
        break;
    }
    // Each sentence fills its own markers before the two are joined: %1 is the folder in the
    // first, but the list of products in the second, where %2 is the uninstall program.
    return grund.arg(QDir::toNativeSeparators(ordner)) + QLatin1Char(' ')
        + tr("Das bedeutet: %1 erscheint nicht in der Liste der installierten Programme, und das nächste Setup "
             "schlägt das gewählte Verzeichnis nicht von selbst vor. Die Installation selbst ist vollständig "
             "und kann verwendet werden; entfernen lässt sie sich mit dem Programm „%2“ in ihrem Ordner "
             "„bin“.")
              .arg(produkte.join(QStringLiteral(", ")), uninstallExeName);
}

// Asks about the folder, stops the services, copies, stores the path, makes shortcuts and starts
// the services again that ran before. With inPlace the files are already where they belong: the
// question, the services, the copying and the uninstall entry are left out, but the path is stored
// and the shortcuts are made.
void Setup::installKesvan(InstallResult &result)
{
    if (!(hasKesvan || inPlace) || !isChosen(kesvanEulaPage) || !kesvanDirectoryPage)
        return;
    // A folder that holds something else stays as the user decides, before
    // any service is touched.
    SetupVerzeichnisse::Fremde fremde = SetupVerzeichnisse::Fremde::Uebernehmen;
    // Filled by pruefeFremdenInhalt() with what the user was shown and agreed to delete, and
    // passed on unchanged to ersetzeVerzeichnis(). It stays empty for the other answers.
    QStringList zuLoeschen;
    if (!inPlace)
        installPage->setTask(tr("Das Verzeichnis für %1 wird geprüft").arg(QStringLiteral("Kesvan")));
    if (!inPlace && !pruefeFremdenInhalt(QStringLiteral("Kesvan"), QStringLiteral("Kesvan"), kesvanDirectoryPage,
                                         fremde, zuLoeschen, result)) {
        // A folder the user wants to keep is noted as kept, not as failed, so it does not prevent
        // the start of another program after the run.
        merkeBehalten(QStringLiteral("Kesvan"), kesvanDirectoryPage->getDirectory(), result);
        return;
    }
    installPage->setTask(QStringLiteral("Kesvan-Dienste werden gestoppt. Dies kann einige Sekunden dauern."));
    const QList<KesvanDienst> dienste = getKesvanDienste();
    // Gets one entry for each service, also for one that was not running, so that an index is
    // valid in both lists when the services are started again.
    QList<bool> liefen;
    bool einerLief = false;
    for (const KesvanDienst &dienst : dienste) {
        SetupDienst controller(dienst.name);
        // With inPlace this is false for each service, so none is stopped here and none is started
        // later.
        const bool laeuft = !inPlace && controller.isInstalled() && controller.isRunning();
        if (laeuft)
            controller.stop();
        liefen.append(laeuft);
        einerLief = einerLief || laeuft;
    }
    // All stops are requested first and waited for together. The wait has to end before the
    // copying, because a service that is still shutting down may use files in the folder that is
    // about to be replaced.
    if (einerLief)
        imHintergrund(&SetupLauf::warteAufDienste);

    installPage->setTask(QStringLiteral("Dateien für Kesvan werden kopiert"));
    const QDir quelle(sourceDir.absolutePath() + QStringLiteral("/Kesvan"));
    // Read only after pruefeFremdenInhalt(), which may have let the user choose another folder on
    // the page.
    const QDir ziel = kesvanDirectoryPage->getDirectory();
    // Has to be taken before the copying: after it, the folder no longer tells whether something
    // was there before. On failure it decides whether the message speaks of a preserved
    // installation or of nothing installed.
    const bool vorhanden = ziel.exists();
    SetupVerzeichnisse::KopierFehler fehler;
    // With inPlace the second part is not evaluated, so nothing is copied and fehler keeps its
    // initial state.
    const bool ok = inPlace
        || ersetzeVerzeichnis(QStringLiteral("Kesvan"), QStringLiteral("Kesvan"), quelle, ziel, fehler, fremde,
                              zuLoeschen, result.eigeneDateien);
    if (!ok) {
        result.fehlgeschlagen << QStringLiteral("Kesvan");
        if (vorhanden)
            result.erhalten << QStringLiteral("Kesvan");
        result.daneben << getFremdeDaneben(fehler.reste);
        // A known reason gets its own sentence from getKopierFehlerText(). For Sonstiges no cause
        // is known, so the message lists the programs that may be using the files.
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
            // This message is rich text, so the path is escaped: a folder named "A&B" would
            // otherwise be read as markup.
            zeigeFehler(TzMeldung::Reich(
                tr("Die Dateien für Kesvan konnten nicht kopiert werden. Eventuell werden die Dateien im angegebenen "
                   "Verzeichnis noch verwendet oder es fehlen Schreibberechtigungen. Stellen Sie sicher, dass keines "
                   "der folgenden Programme derzeit gestartet ist:")
                + Tz::listToHtml(programme, Tz::HtmlListePunkte) + QStringLiteral("<br><br>")
                + tr("Wenn die oben erwähnten Prüfungen nicht weiter helfen und die bestehenden Dateien durch das "
                     "Betriebssystem gesperrt sind, sollte die Installation nach einem <b>Neustart des Rechners</b> "
                     "(auf dem sich die vorige Installation befindet) nochmals durchgeführt werden.")
                + QStringLiteral("<br><br>")
                + (vorhanden ? tr("Die bisherige Installation in %1 ist unverändert erhalten und kann weiter verwendet "
                                  "werden.")
                             : tr("In %1 wurde nichts installiert."))
                      .arg(nativ(ziel).toHtmlEscaped())));
        }
        return;
    }
    // Remains of earlier runs can lie beside the folder even after a successful copy, so they are
    // reported here too. They do not change the outcome for the product.
    meldeRest(fehler.reste, &result.daneben);
    merkeUmbenannte(fehler, ziel, result);

    const QString pfad = nativ(ziel);
    // Not a reason to stop: the files are in place, so the run goes on after the message and the
    // product counts as installed.
    if (!setupSettings->isWritable())
        zeigeFehler(tr("Der Installationspfad konnte wegen fehlender Schreibbrechte nicht in der globalen "
                               "Registry geschrieben werden."));
    setupSettings->setString(QStringLiteral("KesvanDirectory"), pfad);
    installPage->setTask(QStringLiteral("Verknüpfungen werden erzeugt"));
    // The script gets the folder as its first argument; the version follows as a second one only
    // when isTzOffice() holds.
    QStringList argumente{pfad};
    if (Tz::isTzOffice())
        argumente.append(getReleaseVersion().toString(0));
    result.kesvanVerknuepfungen = SetupLauf::legeVerknuepfungenAn(programDir, QStringLiteral("link"), argumente);

    if (!inPlace) {
        QDir bin(ziel);
        // cd() changes bin only when it succeeds, and it is called only when a service was
        // running. In the branch below, bin is therefore the bin folder of the new installation.
        // When no service was running, neither branch is taken.
        if (einerLief && !bin.cd(QStringLiteral("bin"))) {
            zeigeFehler(QStringLiteral(
                "Der Pelmora- und Cronjob-Dienst konnte wegen fehlender Verzeichnisrechte nicht gestartet werden."));
        } else if (einerLief) {
            for (int i = 0; i < dienste.size(); ++i) {
                // A service that was stopped or not installed before the run stays that way.
                if (!liefen.at(i))
                    continue;
                const KesvanDienst &dienst = dienste.at(i);
                // Checked for each service, so that each one that cannot be started gets its own
                // message.
                if (!SetupPlattform::instance()->isAdministrator()) {
                    zeigeFehler(dienst.meldung);
                    continue;
                }
                // Brought to native separators like the path of the registered service, so that
                // the comparison below does not fail merely because one side has / and the other
                // \.
                const QString programm = QDir::toNativeSeparators(bin.absoluteFilePath(getExeName(dienst.programm)));
                SetupDienst controller(dienst.name);
                // The files may have moved: the service is registered anew
                // from the program that was just installed.
                if (QDir::toNativeSeparators(controller.serviceFilePath()) != programm) {
                    controller.uninstall();
                    SetupDienst::install(dienst.name, programm, QString(), QString());
                }
                // A service that does not start is reported, but the others are still tried and
                // Kesvan counts as installed.
                if (!controller.start())
                    zeigeFehler(tr("Der Dienst %1 konnte nicht gestartet werden.").arg(dienst.name));
            }
        }
        writeUninstallEntry(QStringLiteral("Kesvan"), ziel, getExeName(QStringLiteral("kesvan")),
                            QStringLiteral("Kesvan"), getReleaseVersion());
    }
    result.kesvan = true;
}

// Installs one of the three smaller products. True means that the files are in place and the
// product is registered; before false is returned, the reason is noted in result as kept or
// failed. The caller stores the return value in the flag of the product.
bool Setup::installProduct(const ProductBlock &block, InstallResult &result)
{
    // While the folder is looked at and its questions wait, nothing is copied yet.
    installPage->setTask(tr("Das Verzeichnis für %1 wird geprüft").arg(block.displayName));
    // The name of the block is also the name of its folder in the package: for KesvanApp the
    // source is the subfolder "KesvanApp" of sourceDir.
    const QDir quelle(sourceDir.absolutePath() + QLatin1Char('/') + block.name);
    WidWizDirectory *seite =
        block.name == ProductBlock::kesvanApp().name ? kesvanDirectoryPage : pelmoraKordoDirectoryPage;
    SetupVerzeichnisse::Fremde fremde = SetupVerzeichnisse::Fremde::Uebernehmen;
    QStringList zuLoeschen;
    if (!pruefeFremdenInhalt(block.displayName, block.name, seite, fremde, zuLoeschen, result)) {
        merkeBehalten(block.displayName, seite->getDirectory(), result);
        return false;
    }
    // Taken from the page only now, because the check before may have ended with a different
    // folder chosen by the user.
    const QDir ziel = seite->getDirectory();
    const bool vorhanden = ziel.exists();
    // Asked only for an existing folder, since no client can run from one that is missing. It has
    // to come before the copying, which replaces the program files.
    if (vorhanden && !isClientBeendet(block, ziel)) {
        zeigeFehler(tr("%1 wurde nicht aktualisiert, weil das Programm noch läuft.").arg(block.displayName)
                            + QStringLiteral("\n\n")
                            + tr("Die bisherige Installation in %1 ist unverändert erhalten und kann weiter verwendet "
                                 "werden.")
                                  .arg(nativ(ziel)));
        // A client that is still running counts as a failure. That keeps the last page open and
        // prevents the start of a chosen program after the run.
        result.fehlgeschlagen << block.displayName;
        result.erhalten << block.displayName;
        return false;
    }
    installPage->setTask(tr(block.copyTask));
    Tz::logInfo(QStringLiteral("Installation wird kopiert"), block.name, lesbar(ziel));
    SetupVerzeichnisse::KopierFehler fehler;
    if (!ersetzeVerzeichnis(block.name, block.displayName, quelle, ziel, fehler, fremde, zuLoeschen,
                            result.eigeneDateien)) {
        // The three texts of the block are alternatives: the plain one goes before a known reason,
        // the one with %1 names an old file in the way, and the last is for an unknown reason.
        zeigeFehler(getKopierFehlerText(fehler, vorhanden, ziel, tr(block.copyFailed), tr(block.copyErrorNamed),
                                                tr(block.copyError)));
        result.daneben << getFremdeDaneben(fehler.reste);
        result.fehlgeschlagen << block.displayName;
        if (vorhanden)
            result.erhalten << block.displayName;
        return false;
    }
    // Only reached after success. On failure the message above already describes the remains, so a
    // second box is not needed.
    meldeRest(fehler.reste, &result.daneben);
    merkeUmbenannte(fehler, ziel, result);
    const QString pfad = nativ(ziel);
    setupSettings->setString(block.directoryKey, pfad);
    if (!block.linkScript.isEmpty()) {
        installPage->setTask(tr("Verknüpfungen werden erzeugt"));
        const SetupLauf::Verknuepfungen gemacht = SetupLauf::legeVerknuepfungenAn(programDir, block.linkScript, {pfad});
        // Kept for the last page and for getNichtGestartet(), which tell the user about a symbol
        // only if one was made.
        if (block.name == ProductBlock::pelmoraKordo().name)
            result.kordoVerknuepfungen = gemacht;
    }
    writeUninstallEntry(block.name, ziel, getExeName(block.program), block.displayName, getReleaseVersion());
    return true;
}

// Notes a kept folder twice: a short entry with name and path for the summary and the log, and a
// full paragraph for the last page, which lists up to ten of the entries that lie in the folder.
void Setup::merkeBehalten(const QString &anzeigeName, const QDir &ziel, InstallResult &result)
{
    result.behalten << QStringLiteral("%1 (%2)").arg(anzeigeName, nativ(ziel));
    result.abgelehnt << tr("Das Verzeichnis %1 ist auf Ihren Wunsch unverändert geblieben, mit Ihren Dateien darin:")
                                .arg(nativ(ziel))
            + WidWizFortschritt::getListe(getKurzliste(SetupLauf::getEintragsNamen(ziel))) + QLatin1Char('\n')
            + tr("Wählen Sie beim nächsten Setup ein anderes Verzeichnis, wenn Sie %1 installieren möchten.")
                  .arg(anzeigeName);
}

// The old name is relative to ziel and is shown as a full path, while of the new one only the file
// name is shown. The pair "bin/a.txt" and "bin/b.txt" gives the full path of a.txt, followed by
// "heißt jetzt b.txt". One entry is enough to keep the last page open.
void Setup::merkeUmbenannte(const SetupVerzeichnisse::KopierFehler &ersetzt, const QDir &ziel, InstallResult &result)
{
    for (const auto &[vorher, nachher] : ersetzt.umbenannt)
        result.umbenannt << tr("%1 heißt jetzt %2")
                                .arg(QDir::toNativeSeparators(ziel.absolutePath() + QLatin1Char('/') + vorher),
                                     QFileInfo(nachher).fileName());
}

// Waits until no client runs from the folder, or until the user gives up. False means that a
// client is still running and the folder must not be touched.
bool Setup::isClientBeendet(const ProductBlock &block, const QDir &ordner)
{
    // The files of a program that runs from the folder (the client, an app)
    // are not replaced or deleted under it.
    for (;;) {
        // Searched anew in each round, so a click on "Wiederholen" is not simply believed, and a
        // client started in the meantime is found as well.
        const QList<qint64> prozesse = SetupLauf::findeLaufendeClients(ordner);
        if (prozesse.isEmpty())
            return true;
        QStringList nummern;
        for (qint64 pid : prozesse)
            nummern << QString::number(pid);
        Tz::logWarning(QStringLiteral("Der Client läuft noch"), lesbar(ordner), nummern.join(QLatin1Char(' ')));
        // The last two numbers make "Wiederholen" the default button and "Abbrechen" the answer
        // for Escape.
        const int antwort = zeigeWarnung(
            tr("%1 läuft noch aus dem Verzeichnis %2 (Prozess %3). Bitte beenden Sie %1 und klicken Sie dann auf "
               "„Wiederholen“. Solange das Programm läuft, werden seine Dateien nicht angetastet.")
                .arg(block.displayName, nativ(ordner), nummern.join(QStringLiteral(", "))),
            tr("&Wiederholen"), tr("&Abbrechen"), QString(), 0, 1);
        // Whatever is not "Wiederholen" counts as giving up, a closed window included.
        if (antwort != 0)
            return false;
    }
}

// Wraps the replacement in SetupVerzeichnisse with what the user has to be told: it looks at the
// folder before, and afterwards adds to eigeneDateien which files were deleted, kept beside the
// installation or left because they came later. The reason for a failure is in fehler, for the
// caller to report.
bool Setup::ersetzeVerzeichnis(const QString &produkt, const QString &anzeigeName, const QDir &quelle, const QDir &ziel,
                               SetupVerzeichnisse::KopierFehler &fehler, SetupVerzeichnisse::Fremde fremde,
                               const QStringList &zuLoeschen, QStringList &eigeneDateien)
{
    // Files beside which the installation goes ("Daneben installieren")
    // are no installation that it replaces.
    const bool vorhanden = QFileInfo(ziel.absolutePath()).isDir() && SetupLauf::isInstallation(ziel, produkt, uninstallRegistry);
    // Together with vorhanden this gives three cases: an installation that is replaced, a folder
    // with other files, and a missing or empty folder, where both are false. It has to be found
    // out before the copying, because afterwards the new installation lies there.
    const bool fremdeDateien = !vorhanden && QFileInfo(ziel.absolutePath()).isDir() && !SetupLauf::isLeer(ziel);
    // What the user gave up for the installation (what the question
    // listed), or kept beside it, is named on the last page.
    QStringList fremdeNamen;
    if (fremdeDateien && fremde == SetupVerzeichnisse::Fremde::Loeschen) {
        // zuLoeschen holds entries at each depth, but the page names only the top ones. "docs/"
        // loses its slash and is named as "docs"; "docs/a.txt" still contains a slash and is
        // skipped, since its folder already stands for it.
        for (const QString &eintrag : zuLoeschen) {
            if (!eintrag.chopped(eintrag.endsWith(QLatin1Char('/')) ? 1 : 0).contains(QLatin1Char('/')))
                fremdeNamen << SetupDateinamen::getLesbar(eintrag);
        }
    } else if (fremdeDateien) {
        // Read before the copying, so that the list names the user's files and not those of the
        // installation.
        fremdeNamen = SetupLauf::getEintragsNamen(ziel);
    }
    const bool ok = SetupVerzeichnisse::ersetzeVerzeichnis(
        quelle, ziel, fehler, installPage, [this](const std::function<void()> &arbeit) { imHintergrund(arbeit); },
        fremde, zuLoeschen);
    if (ok && fremdeDateien && fremde == SetupVerzeichnisse::Fremde::Loeschen) {
        // Files put back at the start and then deleted with the rest are
        // named once, as deleted: the page does not also call them back in place.
        const QString anfang = getZurueckgelegtAnfang(ziel);
        // Has to be found out before the next step removes these sentences, because it decides
        // which of the two texts is used.
        const bool warenZurueckgelegt = std::any_of(eigeneDateien.cbegin(), eigeneDateien.cend(),
                                                    [&anfang](const QString &satz) { return satz.startsWith(anfang); });
        eigeneDateien.erase(std::remove_if(eigeneDateien.begin(), eigeneDateien.end(),
                                           [&anfang](const QString &satz) { return satz.startsWith(anfang); }),
                            eigeneDateien.end());
        // The list is cut to ten names, so the paragraph refers to the log for the rest.
        eigeneDateien << (warenZurueckgelegt ? tr("In %1 wurde auf Ihren Wunsch gelöscht, was dort lag, auch die "
                                                  "Dateien, die ein abgebrochener Lauf des Setups daneben verschoben "
                                                  "hatte:")
                                               : tr("In %1 wurde auf Ihren Wunsch gelöscht, was dort lag:"))
                                 .arg(nativ(ziel))
                + WidWizFortschritt::getListe(getKurzliste(fremdeNamen)) + QLatin1Char('\n')
                + tr("Jeder gelöschte Eintrag steht einzeln im Protokoll.") + QLatin1Char(' ') + getProtokollHinweis();
    } else if (ok && fremdeDateien)
        eigeneDateien << tr("%1 wurde in %2 neben Ihren Dateien installiert, die dort schon lagen; sie sind erhalten:")
                                 .arg(anzeigeName, nativ(ziel))
                + WidWizFortschritt::getListe(getKurzliste(fremdeNamen));
    // What came into the folder only after the question stays the user's.
    if (ok && !fehler.behalten.isEmpty())
        eigeneDateien << tr("Nicht gelöscht wurde, was erst nach der Frage in das Verzeichnis kam; es liegt weiter "
                            "in %1:")
                             .arg(nativ(ziel))
                + WidWizFortschritt::getListe(getKurzliste(fehler.behalten));
    // The folder counts as replaced only if it held an installation before. For a folder with
    // other files, the log says whether they were deleted or kept.
    if (ok)
        Tz::logInfo(vorhanden ? QStringLiteral("Installation ersetzt") : QStringLiteral("Installation angelegt"),
                    nativ(ziel),
                    !fremdeDateien                                 ? QString()
                        : fremde == SetupVerzeichnisse::Fremde::Loeschen ? QStringLiteral("an Stelle der Dateien, die im Verzeichnis lagen und auf Wunsch gelöscht wurden")
                                                                         : QStringLiteral("neben den Dateien, die schon im Verzeichnis lagen"));
    else
        Tz::logError(QStringLiteral("Installation nicht ersetzt"), lesbar(ziel),
                     QStringLiteral("Grund: ") + SetupVerzeichnisse::KopierFehler::getArtName(fehler.art)
                         + (fehler.datei.isEmpty() ? QString() : QStringLiteral(", bei ") + fehler.datei));
    return ok;
}

// Puts the message together from paragraphs: the reason, what became of the folder, and the
// remains beside it if there are any. vorhanden has to be the state from before the copying.
QString Setup::getKopierFehlerText(const SetupVerzeichnisse::KopierFehler &fehler, bool vorhanden, const QDir &ziel,
                                   const QString &gescheitert, const QString &meldungMitName, const QString &meldung)
{
    QString text = getKopierGrund(fehler, gescheitert, meldungMitName, meldung) + QStringLiteral("\n\n");
    if (vorhanden)
        text += tr("Die bisherige Installation in %1 ist unverändert erhalten und kann weiter verwendet werden.")
                    .arg(nativ(ziel));
    else
        text += tr("In %1 wurde nichts installiert.").arg(nativ(ziel));
    if (!fehler.reste.isEmpty())
        text += QStringLiteral("\n\n") + getRestText(fehler.reste);
    return text;
}

// Chooses the sentence by the kind of failure. Most kinds begin with gescheitert and then say what
// is wrong and what the user can do; a kind without a known cause falls through to the end.
QString Setup::getKopierGrund(const SetupVerzeichnisse::KopierFehler &fehler, const QString &gescheitert,
                              const QString &meldungMitName, const QString &meldung)
{
    using SetupVerzeichnisse::KopierFehler;
    // Sizes are written the German way whatever the system language is, like the texts around
    // them. With one decimal and units of 1024, 1572864 bytes become "1,5 MB".
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    const auto groesse = [&deutsch](qint64 bytes) {
        return deutsch.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
    };
    const QString schaffePlatz =
        tr("Schaffen Sie dort Platz oder wählen Sie ein anderes Verzeichnis und starten Sie das Setup erneut.");
    switch (fehler.art) {
    // The only kind without gescheitert in front, because meldungMitName already says that the
    // copying failed.
    case KopierFehler::AlteDatei:
        return meldungMitName.arg(QDir::toNativeSeparators(fehler.datei));
    case KopierFehler::UebernahmeRechte:
        // The user's folder itself must move, or something of the user's in a folder that takes no changes.
        if (fehler.datei == fehler.ordner)
            return gescheitert + QLatin1Char(' ')
                + tr("Der Ordner %1 stammt nicht von der Installation und wird deshalb in die neue Installation "
                     "übernommen. Dazu muss das Setup ihn verschieben, doch für ihn fehlt die Schreibberechtigung. "
                     "Geben Sie Ihrem Benutzerkonto Schreibrechte für %1 und starten Sie das Setup erneut.")
                      .arg(QDir::toNativeSeparators(fehler.ordner));
        return gescheitert + QLatin1Char(' ')
            + tr("Für das Verzeichnis %1 fehlt die Schreibberechtigung. Darin liegt %2, das nicht von der Installation "
                 "stammt und deshalb in die neue Installation übernommen wird; dazu muss das Setup es verschieben "
                 "dürfen. Geben Sie Ihrem Benutzerkonto Schreibrechte für %1 und starten Sie das Setup erneut.")
                  .arg(QDir::toNativeSeparators(fehler.ordner), QFileInfo(fehler.datei).fileName());
    // Here fehler.datei is the item that cannot be moved, not the folder around it: rights would
    // not help, so the advice is a different one than above.
    case KopierFehler::UebernahmeFestgelegt:
        return gescheitert + QLatin1Char(' ')
            + tr("%1 stammt nicht von der Installation und wird deshalb in die neue Installation übernommen, lässt "
                 "sich aber nicht verschieben: Es ist als unveränderlich markiert, oder ein anderes Dateisystem ist "
                 "dort eingehängt. Heben Sie das auf und starten Sie das Setup erneut.")
                  .arg(QDir::toNativeSeparators(fehler.datei));
    case KopierFehler::Platz:
        // A disk that filled during the copy had the room measured before it;
        // that figure is no longer true.
        if (fehler.vollGelaufen)
            return gescheitert + QLatin1Char(' ')
                + tr("Der Datenträger von %1 ist während des Kopierens voll geworden; die neuen Dateien brauchen "
                     "dort %2.")
                      .arg(QDir::toNativeSeparators(fehler.ordner), groesse(fehler.benoetigt))
                + QLatin1Char(' ') + schaffePlatz;
        // A negative frei means that there is no figure for the free space, and the sentence
        // leaves it out. A value of 0 is a figure and is shown.
        return gescheitert + QLatin1Char(' ')
            + (fehler.frei >= 0
                   ? tr("Auf dem Datenträger von %1 ist nicht genug Platz frei: Für die neuen Dateien werden %2 "
                        "benötigt, frei sind nur %3.")
                         .arg(QDir::toNativeSeparators(fehler.ordner), groesse(fehler.benoetigt), groesse(fehler.frei))
                   : tr("Auf dem Datenträger von %1 ist nicht genug Platz frei: Für die neuen Dateien werden %2 "
                        "benötigt.")
                         .arg(QDir::toNativeSeparators(fehler.ordner), groesse(fehler.benoetigt)))
            + QLatin1Char(' ') + schaffePlatz;
    case KopierFehler::Dateigroesse:
        return gescheitert + QLatin1Char(' ')
            + tr("Das System hat das Schreiben der Datei %1 abgelehnt, weil die Datei größer ist, als die "
                 "Dateigrößenbegrenzung dieses Benutzerkontos erlaubt (ulimit -f). Heben Sie die Begrenzung auf und "
                 "starten Sie das Setup erneut.")
                  .arg(QDir::toNativeSeparators(fehler.datei));
    case KopierFehler::EinAusgabe:
        return gescheitert + QLatin1Char(' ')
            + tr("Beim Schreiben der Datei %1 hat der Datenträger einen Ein-/Ausgabefehler gemeldet. Prüfen Sie den "
                 "Datenträger und starten Sie das Setup erneut.")
                  .arg(QDir::toNativeSeparators(fehler.datei));
    case KopierFehler::Rechte:
        return gescheitert + QLatin1Char(' ')
            + tr("Im Verzeichnis %1 fehlen die Schreibberechtigungen. Wählen Sie ein Verzeichnis, in dem Sie "
                 "schreiben dürfen, oder starten Sie das Setup als Administrator.")
                  .arg(QDir::toNativeSeparators(fehler.ordner));
    case KopierFehler::KeinOrdner:
        return gescheitert + QLatin1Char(' ')
            + tr("An der Stelle des Verzeichnisses %1 liegt eine Datei, kein Verzeichnis. Das Setup ersetzt sie nicht; "
                 "benennen Sie die Datei um oder wählen Sie ein anderes Verzeichnis, und starten Sie das Setup "
                 "erneut.")
                  .arg(QDir::toNativeSeparators(fehler.datei));
    // Listed by name instead of a default, so that the compiler can warn when a new kind is added
    // without a text.
    case KopierFehler::Keiner:
    case KopierFehler::Sonstiges:
        break;
    }
    // installKesvan() passes an empty meldung because it handles unknown reasons itself;
    // gescheitert alone is then the answer.
    return meldung.isEmpty() ? gescheitert : meldung;
}

// Describes what lies beside the program folder, in up to two paragraphs: remains that may be
// deleted, and folders that hold files of the user. Folders that are not from the setup are left
// out here; getFremdeDaneben() speaks of them. With nothing to say the result is empty.
QString Setup::getRestText(const QList<SetupVerzeichnisse::Rest> &reste)
{
    QStringList zeilen;
    for (const SetupVerzeichnisse::Rest &rest : reste) {
        // A remnant with files of the user in it must not get into this list, because the sentence
        // below says that the folders can be deleted.
        if (!rest.fremd && rest.eigene.isEmpty())
            zeilen << tr("%1 (darin lässt sich %2 nicht löschen)")
                          .arg(SetupDateinamen::getLesbarNativ(rest.ordner), QDir::toNativeSeparators(rest.eintrag));
    }
    QStringList absaetze;
    if (!zeilen.isEmpty())
        absaetze << tr("Neben dem Programmverzeichnis liegen Reste früherer Installationen, die sich nicht löschen "
                       "lassen: %1. Sie stören die Installation nicht und können gelöscht werden, sobald die genannten "
                       "Dateien nicht mehr gesperrt oder schreibgeschützt sind.")
                        .arg(zeilen.join(QStringLiteral("; ")));
    const QString eigene = getEigeneRestText(reste);
    if (!eigene.isEmpty())
        absaetze << eigene;
    return absaetze.join(QStringLiteral("\n\n"));
}

// Used for messages and the last page, and also for the question in pruefeFremdenInhalt(). For
// each folder up to ten of the user's files are named; the result is empty if no folder holds any.
QString Setup::getEigeneRestText(const QList<SetupVerzeichnisse::Rest> &reste)
{
    QStringList mitEigenen;
    for (const SetupVerzeichnisse::Rest &rest : reste) {
        if (!rest.fremd && !rest.eigene.isEmpty())
            mitEigenen << tr("%1 (darin: %2)")
                              .arg(SetupDateinamen::getLesbarNativ(rest.ordner),
                                   getKurzliste(rest.eigene).join(QStringLiteral(", ")));
    }
    // A folder that holds the user's files is never called deletable.
    if (mitEigenen.isEmpty())
        return QString();
    return tr("Neben dem Programmverzeichnis liegen Ordner früherer Läufe mit Ihren eigenen Dateien, die sich nicht in "
              "das Programmverzeichnis zurücklegen ließen: %1. Löschen Sie diese Ordner nicht: Das nächste Setup legt "
              "die Dateien zurück, sobald das Programmverzeichnis sie aufnehmen kann.")
        .arg(mitEigenen.join(QStringLiteral("; ")));
}

// Reports remains in two places: sentences for the last page go to seite, and a warning box shows
// what getRestText() gives. With a null seite only the box is left.
void Setup::meldeRest(const QList<SetupVerzeichnisse::Rest> &reste, QStringList *seite)
{
    // A folder of the user's beside is no rest to warn about, and where
    // files of the user's stay beside is no passing word: the last page
    // names them.
    if (seite) {
        // getEigeneRestText() may give an empty string, which is skipped below. A sentence already
        // on the page is not added again: Pelmora kordo and its app share a folder, so both can
        // find the same remains.
        for (const QString &satz : getFremdeDaneben(reste) + QStringList{getEigeneRestText(reste)}) {
            if (!satz.isEmpty() && !seite->contains(satz))
                *seite << satz;
        }
    }
    // Empty when the only folders beside are the user's own, so no box appears for them.
    const QString text = getRestText(reste);
    if (!text.isEmpty())
        zeigeWarnung(text);
}

// The counterpart to getRestText(): takes only the folders marked as fremd and gives one sentence
// for each, or an empty list.
QStringList Setup::getFremdeDaneben(const QList<SetupVerzeichnisse::Rest> &reste)
{
    QStringList saetze;
    for (const SetupVerzeichnisse::Rest &rest : reste) {
        if (rest.fremd)
            saetze << tr("Der Ordner %1 neben dem Programmverzeichnis hat einen Namen, wie ihn das Setup für seine "
                         "Zwischenordner verwendet, trägt aber nicht dessen Kennzeichnung. Das Setup behandelt ihn "
                         "deshalb als Ihren Ordner und hat ihn nicht verändert.")
                          .arg(SetupDateinamen::getLesbarNativ(rest.ordner));
    }
    return saetze;
}

// Shows at most ten entries and counts the rest: 12 entries give ten names and "… und 2 weitere",
// while exactly ten are shown without a last line.
QStringList Setup::getKurzliste(const QStringList &eintraege)
{
    const int gezeigt = 10;
    QStringList liste = eintraege.mid(0, gezeigt);
    if (eintraege.size() > gezeigt)
        liste << tr("… und %1 weitere").arg(eintraege.size() - gezeigt);
    return liste;
}

// Clears what a cut-off run left beside ziel and returns what could not be cleared. If files were
// put back, seite gets a sentence for the last page and kurz, if given, a shorter one for the
// question. Otherwise both stay as they were.
QList<SetupVerzeichnisse::Rest> Setup::legeZurueck(const QDir &ziel, QStringList &seite, QString *kurz)
{
    QList<SetupVerzeichnisse::Rest> reste;
    QStringList zurueckgelegt;
    // The work writes to the local lists through references, which is possible only because
    // imHintergrund() returns after the work is done.
    imHintergrund([&] { reste = SetupVerzeichnisse::raeumeResteAuf(ziel, &zurueckgelegt); });
    if (zurueckgelegt.isEmpty())
        return reste;
    // The beginning comes from getZurueckgelegtAnfang(), so that ersetzeVerzeichnis() can find
    // this sentence and take it out if the user has the files deleted after all.
    const QString satz = getZurueckgelegtAnfang(ziel) + QLatin1Char(' ')
        + tr("das Setup hat sie an ihren Platz in %1 zurückgelegt:").arg(nativ(ziel))
        + WidWizFortschritt::getListe(getKurzliste(zurueckgelegt));
    // The same folder can be looked at more than once in a run, by another product or after
    // another choice, and the page should say this once.
    if (!seite.contains(satz))
        seite << satz;
    if (kurz)
        *kurz = tr("Ein abgebrochener Lauf des Setups hatte Dateien daraus in einen Ordner daneben verschoben; sie "
                   "liegen wieder in diesem Verzeichnis und stehen in der Liste.");
    return reste;
}

// Decides what happens to files in the target folder that are no installation of the product. True
// means go on, with the answer in fremde and zuLoeschen; false means that the folder stays and the
// product is not installed. The user may change the folder on the page in between, so callers must
// read it again afterwards.
bool Setup::pruefeFremdenInhalt(const QString &displayName, const QString &produkt, WidWizDirectory *seite,
                                SetupVerzeichnisse::Fremde &fremde, QStringList &zuLoeschen, InstallResult &result)
{
    // These values hold for a folder that needs no question: an installation of the product, a
    // missing folder or an empty one. Nothing is listed for deletion then.
    fremde = SetupVerzeichnisse::Fremde::Uebernehmen;
    zuLoeschen.clear();
    for (;;) {
        const QDir ziel = seite->getDirectory();
        // What a run that was cut off moved is put back, and what it made
        // goes, before the user is asked anything about the folder: the
        // question names every file of the user's where it lies.
        QString zurueckgelegt;
        const QList<SetupVerzeichnisse::Rest> reste = legeZurueck(ziel, result.eigeneDateien, &zurueckgelegt);
        // An installation of the product (an older version) is replaced as
        // an update; an empty folder holds nothing to lose.
        if (!QFileInfo(ziel.absolutePath()).isDir() || SetupLauf::isInstallation(ziel, produkt, uninstallRegistry))
            return true;
        // Read after legeZurueck(), so files that were just put back are among the entries and the
        // user is asked about them as well.
        const QStringList eintraege = SetupLauf::getEintragsNamen(ziel);
        if (eintraege.isEmpty())
            return true;
        // The short list goes into the text of the question; the log gets all the entries.
        const QStringList liste = getKurzliste(eintraege);
        Tz::logWarning(QStringLiteral("Das Zielverzeichnis enthält keine Installation"), lesbar(ziel),
                       eintraege.join(QStringLiteral(", ")));
        // Files of the user's that a cut-off run left in a folder beside
        // and that could not go back: where they are.
        const QString eigeneReste = getEigeneRestText(reste);
        // Whatever "Löschen und installieren" would delete can be read in
        // full before the choice, every file below every folder; it deletes
        // no more than that.
        TzMeldung::Box box = TzMeldung::beschreibe(
            TzMeldung::BoxArt::Warnung,
            tr("Das Verzeichnis %1 enthält keine Installation von %2, sondern andere Dateien:").arg(nativ(ziel), displayName)
                + QStringLiteral("\n\n") + liste.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                + (zurueckgelegt.isEmpty() ? QString() : zurueckgelegt + QStringLiteral("\n\n"))
                + (eigeneReste.isEmpty() ? QString() : eigeneReste + QStringLiteral("\n\n"))
                + tr("Diese Dateien werden nur gelöscht, wenn Sie „Löschen und installieren“ wählen. Mit „Daneben "
                     "installieren“ bleiben sie erhalten, und %1 wird neben ihnen in dieses Verzeichnis installiert; "
                     "eine eigene Datei, die einer Datei von %1 im Weg steht, wird umbenannt. Mit „Behalten“ bleibt das "
                     "Verzeichnis unverändert, und %1 wird nicht installiert. Alle Dateien, die beim Löschen "
                     "entfernt würden, stehen in der Liste unten.")
                      .arg(displayName),
            tr("&Behalten"), tr("Anderes &Verzeichnis …"), tr("&Löschen und installieren"), 0, 0);
        // beschreibe() takes three buttons, so the fourth is added here and has the index 3. The
        // answers are: 0 keep, 1 other folder, 2 delete and install, 3 install beside. The default
        // and Escape are both 0, the answer that changes nothing.
        box.buttons << tr("&Daneben installieren");
        box.liste = SetupLauf::getAlleEintragsNamen(ziel);
        // Taken before the box opens. A file that gets into the folder while the question waits is
        // not in this list, so it is not deleted; ersetzeVerzeichnis() names it on the last page.
        const QStringList gezeigt = SetupVerzeichnisse::getInhalt(ziel.absolutePath());
        Tz::logWarning(QStringLiteral("Warnung"), box.text);
        const int antwort = protokolliereAntwort(TzMeldung::zeige(box), box.buttons);
        if (antwort == 2) {
            Tz::logWarning(QStringLiteral("Der Inhalt des Zielverzeichnisses wird auf Wunsch ersetzt"), lesbar(ziel));
            // The only answer that fills zuLoeschen, and with the list from before the question,
            // not with what lies in the folder by now.
            fremde = SetupVerzeichnisse::Fremde::Loeschen;
            zuLoeschen = gezeigt;
            return true;
        }
        if (antwort == 3) {
            Tz::logInfo(QStringLiteral("Die Installation kommt zu den Dateien im Zielverzeichnis"), lesbar(ziel));
            // zuLoeschen stays empty: the user's files are kept, and one that is in the way is
            // renamed, which merkeUmbenannte() reports later.
            fremde = SetupVerzeichnisse::Fremde::AlleBehalten;
            return true;
        }
        // Covers "Behalten" as well as a closed window, so without a clear answer nothing is
        // changed.
        if (antwort != 1) {
            Tz::logInfo(QStringLiteral("Das Zielverzeichnis bleibt unverändert"), lesbar(ziel));
            // No run for this folder follows: what stays beside it is said now.
            meldeRest(reste, &result.daneben);
            return false;
        }
        // Another folder is looked at in the same way; a cancelled chooser asks again.
        waehleAnderenOrdner(seite);
    }
}

// Needs the product in the package, its licence page chosen and a directory page. If one is
// missing, nothing is noted in result, so the product appears neither as installed nor as failed.
void Setup::installPelmoraKordo(InstallResult &result)
{
    if (hasPelmoraKordo && isChosen(pelmoraKordoEulaPage) && pelmoraKordoDirectoryPage)
        result.kordo = installProduct(ProductBlock::pelmoraKordo(), result);
}

// Has no pages of its own: licence and folder are those of Pelmora kordo, so the app comes along
// when it is in the package and Pelmora kordo was chosen.
void Setup::installPelmoraKordoApp(InstallResult &result)
{
    if (hasPelmoraKordoApp && isChosen(pelmoraKordoEulaPage) && pelmoraKordoDirectoryPage)
        result.kordoApp = installProduct(ProductBlock::pelmoraKordoApp(), result);
}

// Depends on the licence and the folder of Kesvan in the same way, and goes into the folder that
// installKesvan() used.
void Setup::installKesvanApp(InstallResult &result)
{
    if (hasKesvanApp && isChosen(kesvanEulaPage) && kesvanDirectoryPage)
        result.kesvanApp = installProduct(ProductBlock::kesvanApp(), result);
}

// The order matters: both methods below take the first entry that fits. As they share this list,
// the program named as not started is the one that would have been started.
QList<Setup::Start> Setup::getStarts(const InstallResult &result) const
{
    // The apps get an empty set of shortcuts, so getNichtGestartet() names their program file
    // instead of a symbol.
    return {{result.kesvan, kesvanDirectoryPage, QStringLiteral("kesvan"), QStringLiteral("Kesvan"),
             result.kesvanVerknuepfungen},
            {result.kordo, pelmoraKordoDirectoryPage, QStringLiteral("pelmorakordo"), QStringLiteral("Pelmora kordo"),
             result.kordoVerknuepfungen},
            {result.kordoApp, pelmoraKordoDirectoryPage, QStringLiteral("pelmorakordoapp"),
             QStringLiteral("Pelmora kordo App"), {}},
            {result.kesvanApp, kesvanDirectoryPage, QStringLiteral("kesvanapp"), QStringLiteral("Kesvan App"), {}}};
}

// Starts at most one program. Kesvan and its app share a page, so if both are installed and the
// box there is ticked, Kesvan is started and the app is not. False is also the answer when nothing
// was to be started.
bool Setup::startInstalledProgram(const InstallResult &result)
{
    for (const Start &start : getStarts(result)) {
        if (!start.installiert || !start.seite || !start.seite->isExecApplicationChecked())
            continue;
        // Returns at once, even if the start fails; the entries after it are not tried.
        return SetupLauf::starteProgramm(start.seite->getDirectory(), getExeName(start.programm));
    }
    return false;
}

// Uses the same conditions as startInstalledProgram() to find the program that the user wanted
// started. Empty when no box was ticked for an installed product, so the last page then says
// nothing about it.
QString Setup::getNichtGestartet(const InstallResult &result) const
{
    for (const Start &start : getStarts(result)) {
        if (!start.installiert || !start.seite || !start.seite->isExecApplicationChecked())
            continue;
        // Names the easiest way that really exists: the desktop symbol first, then the menu, and
        // without either the full path of the program in the bin folder.
        const QString wie = start.verknuepfungen.desktop ? tr("mit dem Symbol auf dem Desktop")
            : start.verknuepfungen.menue                 ? tr("über das Anwendungsmenü")
                                                          : tr("mit dem Programm %1")
                                               .arg(QDir::toNativeSeparators(start.seite->getDirectory().absoluteFilePath(
                                                   QStringLiteral("bin/") + getExeName(start.programm))));
        return tr("%1 wurde nicht gestartet, obwohl Sie „%1 nach der Installation ausführen“ gewählt haben, weil die "
                  "Installation nicht vollständig durchgeführt werden konnte. %1 ist installiert; starten Sie es %2, "
                  "wenn Sie es verwenden möchten.")
            .arg(start.name, wie);
    }
    return QString();
}
