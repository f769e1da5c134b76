/*
 * Drives the setup wizard's install and uninstall progress pages through the calls a run makes,
 * then checks what their labels and bar show. The tests that need a visible page put it into a
 * wizard, wait until the window is exposed, call the page's methods and read the child widgets
 * back by object name. Each slot ending in _data supplies rows, and Qt Test runs the slot of the
 * same name once per row, so the column names and types there must match the QFETCH lines. The
 * finish texts are compared word for word, so a changed wording on a page needs the same change in
 * the rows.
 */
#include "setup/setupressourcen.h"
#include "setup/widwizinstall.h"
#include "setup/widwizuninstall.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/widgeteingabe.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWizard>
#include <QtTest>

// The install and uninstall progress pages as the runs drive them: the task
// line, the bar filling or emptying within its range, and the one finish text.
class TestWidWizInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void neueSeite_data();
    void neueSeite();
    void aufgabe_data();
    void aufgabe();
    void installFortschritt();
    void uninstallFortschritt();
    void installAbschluss_data();
    void installAbschluss();
    void installAbschlussMitVerknuepfungen_data();
    void installAbschlussMitVerknuepfungen();
    void uninstallAbschluss_data();
    void uninstallAbschluss();
    void langerAbschluss();
};

namespace {

// Finds a child at any depth by object name and type. The result is null when either does not
// match, and most callers use it unchecked, so renaming a widget on a page crashes these tests
// rather than failing a comparison.
template <typename T>
T *teil(QWidget *page, const char *name)
{
    return page->findChild<T *>(QLatin1String(name));
}

// The page as the last page of a wizard, with its title and picture.
template <typename Page>
struct Seite : WizardSeite<Page> {
    // Shows the wizard at once, because isVisible() is false for a child as long as one of its
    // parent widgets is hidden. The base class depends on the template parameter, so its members
    // are reachable only through this->.
    Seite()
        : WizardSeite<Page>(new Page, 7, false)
    {
        this->page->setTitle(QStringLiteral("Installation von Kesvan"));
        this->page->setPixmap(QPixmap(QStringLiteral(":/setup/images/panel_kesvan.png")));
        this->wizard.show();
    }
    bool sichtbar(const char *name) const { return teil<QWidget>(this->page, name)->isVisible(); }
    QProgressBar *balken() const { return teil<QProgressBar>(this->page, "Progress"); }
};

} // namespace

// Qt Test calls this once before the first test, ahead of the pages that load pictures from
// :/setup/images.
void TestWidWizInstall::initTestCase()
{
    initSetupRessourcen();
}

void TestWidWizInstall::neueSeite_data()
{
    QTest::addColumn<bool>("install");
    QTest::newRow("Installation") << true;
    QTest::newRow("Deinstallation") << false;
}

void TestWidWizInstall::neueSeite()
{
    QFETCH(bool, install);

    QWizard wizard;
    // The two branches have different pointer types, and the casts give the conditional operator a
    // common one. The wizard is the parent and deletes the page.
    QWizardPage *page = install ? static_cast<QWizardPage *>(new WidWizInstall(&wizard))
                                : static_cast<QWizardPage *>(new WidWizUninstall(&wizard));
    QCOMPARE(page->objectName(), install ? QStringLiteral("WidWizInstall") : QStringLiteral("WidWizUninstall"));
    // The size is read before the page enters the wizard, whose layout may resize it once shown.
    QCOMPARE(page->size(), QSize(361, 278));
    QCOMPARE(teil<QLabel>(page, "Lbl_pixmap")->minimumSize(), QSize(120, 260));
    wizard.setPage(7, page);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    // With the picture visible the page itself is on screen, so a false answer for the task, bar
    // and finish text means that those widgets are hidden themselves.
    QVERIFY(teil<QLabel>(page, "Lbl_pixmap")->isVisible());
    QVERIFY(!teil<QLabel>(page, "Lblv_task")->isVisible());
    QVERIFY(!teil<QProgressBar>(page, "Progress")->isVisible());
    QVERIFY(!teil<QLabel>(page, "Lblv_finish")->isVisible());
    // The last page of the wizard: it offers "Beenden" and is complete.
    QVERIFY(wizard.button(QWizard::FinishButton)->isVisible());
    QVERIFY(page->isComplete());
}

void TestWidWizInstall::aufgabe_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("anzeige");

    // Whatever the caller passes, the label ends in exactly three dots: none gains three, one
    // becomes three, and three stay three instead of growing to six. Outer blanks go too, and an
    // empty task leaves the dots alone.
    QTest::newRow("ohne Punkte") << "PostgreSQL wird gestoppt" << "PostgreSQL wird gestoppt...";
    QTest::newRow("ein Punkt") << "Dateien werden kopiert." << "Dateien werden kopiert...";
    QTest::newRow("drei Punkte") << "Dienste werden gestartet..." << "Dienste werden gestartet...";
    QTest::newRow("Leerzeichen") << "  Kesvan wird entfernt  " << "Kesvan wird entfernt...";
    QTest::newRow("leer") << "" << "...";
}

void TestWidWizInstall::aufgabe()
{
    QFETCH(QString, task);
    QFETCH(QString, anzeige);

    Seite<WidWizInstall> install;
    Seite<WidWizUninstall> uninstall;
    QVERIFY(QTest::qWaitForWindowExposed(&uninstall.wizard));
    // Setting a range brings the bar up. Without this step the later check that setTask hides it
    // would also pass on a bar that was never shown.
    install.page->setProgressRange(5);
    uninstall.page->setProgressRange(5);
    QVERIFY(install.sichtbar("Progress"));
    install.page->setTask(task);
    uninstall.page->setTask(task);
    QCOMPARE(teil<QLabel>(install.page, "Lblv_task")->text(), anzeige);
    QCOMPARE(teil<QLabel>(uninstall.page, "Lblv_task")->text(), anzeige);
    QVERIFY(install.sichtbar("Lblv_task"));
    // A new task hides the bar until the next progress step.
    QVERIFY(!install.sichtbar("Progress"));
    QVERIFY(!uninstall.sichtbar("Progress"));
    // One step in either direction is enough to show the bar again; no new range is needed.
    install.page->incProgress();
    uninstall.page->decProgress();
    QVERIFY(install.sichtbar("Progress"));
    QVERIFY(uninstall.sichtbar("Progress"));
}

void TestWidWizInstall::installFortschritt()
{
    Seite<WidWizInstall> seite;
    QVERIFY(QTest::qWaitForWindowExposed(&seite.wizard));
    seite.page->setTask(QStringLiteral("Dateien werden kopiert"));
    // The range comes after the task, since setTask hides the bar and setProgressRange shows it.
    seite.page->setProgressRange(3);
    QVERIFY(seite.sichtbar("Progress"));
    QCOMPARE(seite.balken()->maximum(), 3);
    // Five steps on a range of three: the value runs 1, 2, 3 and then stays at 3 for the last two.
    for (int i = 1; i <= 5; ++i)
        seite.page->incProgress();
    // Never beyond the maximum.
    QCOMPARE(seite.balken()->value(), 3);

    // A busy step in between moves the bar without an end, and leaves the
    // value where the earlier copy left it for the next range.
    seite.page->setTask(QStringLiteral("Die Datenbank wird eingerichtet"));
    seite.page->setBusy();
    QVERIFY(seite.sichtbar("Progress"));
    // A maximum of 0, equal to the minimum, is how QProgressBar shows a busy indicator. The page's
    // getters still answer 3 and 3, so the count must not be read from the bar in this state.
    QCOMPARE(seite.balken()->maximum(), 0);
    QCOMPARE(seite.page->getProgressValue(), 3);
    QCOMPARE(seite.page->getProgressMaximum(), 3);
    // A later range leaves the value where the earlier copy left it.
    seite.page->setProgressRange(100);
    QCOMPARE(seite.balken()->value(), 3);
    // The count goes on from the old range: 3 becomes 4 of 100, not 1 of 100.
    seite.page->incProgress();
    QCOMPARE(seite.balken()->value(), 4);
    // Jumps from 4 straight to the maximum of 100, so a run that counted too few steps still ends
    // with a full bar.
    seite.page->completeProgress();
    QCOMPARE(seite.balken()->value(), 100);
    WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizinstall_fortschritt"));
}

void TestWidWizInstall::uninstallFortschritt()
{
    Seite<WidWizUninstall> seite;
    QVERIFY(QTest::qWaitForWindowExposed(&seite.wizard));
    // Replaces the title and picture that the Seite constructor set.
    seite.page->setTitle(QStringLiteral("Deinstallation von Pelmora kordo"));
    seite.page->setPixmap(QPixmap(QStringLiteral(":/setup/images/panel_pelmora.png")));
    seite.page->setTask(QStringLiteral("Pelmora kordo wird entfernt"));
    // On this page a new range starts full, at 12, and the steps count down: three of them leave
    // 9.
    seite.page->setProgressRange(12);
    QVERIFY(seite.sichtbar("Progress"));
    seite.page->decProgress();
    seite.page->decProgress();
    seite.page->decProgress();
    QCOMPARE(seite.balken()->value(), 9);
    WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizuninstall_fortschritt"));
    // A second range fills the bar again, from 9 back to 12, whereas the install page keeps its
    // value across ranges.
    seite.page->setProgressRange(12);
    QCOMPARE(seite.balken()->value(), 12);
    QCOMPARE(seite.balken()->maximum(), 12);
    for (int i = 0; i < 12; ++i)
        seite.page->decProgress();
    QCOMPARE(seite.balken()->value(), 0);
    // One step more than the range holds: the value stays at 0.
    seite.page->decProgress();
    QCOMPARE(seite.balken()->value(), 0);
}

void TestWidWizInstall::installAbschluss_data()
{
    QTest::addColumn<bool>("kesvan");
    QTest::addColumn<bool>("datenbank");
    QTest::addColumn<bool>("kordo");
    QTest::addColumn<bool>("kordoApp");
    QTest::addColumn<QString>("text");

    // The database is named as installed but never as something to start or as having a symbol, so
    // the second and third sentences speak of Kesvan alone.
    const QString beide = QStringLiteral("Kesvan und die Datenbank wurden erfolgreich installiert. Kesvan kann nun "
                                         "gestartet werden. Auf dem Desktop wurde ein Symbol zum Starten von Kesvan "
                                         "angelegt.");
    // A single product that can be started gets one joined sentence, "wurde ... installiert und
    // kann nun gestartet werden", in place of the two separate ones used for several products.
    const QString kesvan = QStringLiteral("Kesvan wurde erfolgreich installiert und kann nun gestartet werden. Auf dem "
                                          "Desktop wurde ein Symbol zum Starten von Kesvan angelegt.");
    const QString datenbank = QStringLiteral("Die Datenbank wurde erfolgreich installiert.");
    const QString kordo = QStringLiteral("Pelmora kordo wurde erfolgreich installiert und kann nun gestartet werden. "
                                         "Auf dem Desktop wurde ein Symbol zum Starten von Pelmora kordo angelegt.");
    // The app takes an article and with it another case: "zum Starten der Pelmora kordo App",
    // where the other products have "von".
    const QString app = QStringLiteral("Die Pelmora kordo App wurde erfolgreich installiert und kann nun gestartet "
                                       "werden. Auf dem Desktop wurde ein Symbol zum Starten der Pelmora kordo App "
                                       "angelegt.");
    // Every product installed is named, not only the first of them.
    QTest::newRow("Kesvan und Datenbank") << true << true << false << false << beide;
    // Four names are joined by commas with "und" before the last. Three of them can be started, so
    // the verb is "können" and the symbols are plural.
    QTest::newRow("alles") << true << true << true << true
                           << "Kesvan, die Datenbank, Pelmora kordo und die Pelmora kordo App wurden erfolgreich "
                              "installiert. Kesvan, Pelmora kordo und die Pelmora kordo App können nun gestartet "
                              "werden. Auf dem Desktop wurden Symbole zum Starten von Kesvan, von Pelmora kordo und der "
                              "Pelmora kordo App angelegt.";
    QTest::newRow("Kesvan und Kordo") << true << false << true << false
                                      << "Kesvan und Pelmora kordo wurden erfolgreich installiert. Kesvan und Pelmora "
                                         "kordo können nun gestartet werden. Auf dem Desktop wurden Symbole zum Starten "
                                         "von Kesvan und von Pelmora kordo angelegt.";
    // Singular and plural are chosen per sentence: two products "wurden" installed, but only one
    // of them "kann" be started and has "ein Symbol".
    QTest::newRow("Datenbank und Kordo") << false << true << true << false
                                         << "Die Datenbank und Pelmora kordo wurden erfolgreich installiert. Pelmora "
                                            "kordo kann nun gestartet werden. Auf dem Desktop wurde ein Symbol zum "
                                            "Starten von Pelmora kordo angelegt.";
    QTest::newRow("Kordo und App") << false << false << true << true
                                   << "Pelmora kordo und die Pelmora kordo App wurden erfolgreich installiert. Pelmora "
                                      "kordo und die Pelmora kordo App können nun gestartet werden. Auf dem Desktop "
                                      "wurden Symbole zum Starten von Pelmora kordo und der Pelmora kordo App angelegt.";
    QTest::newRow("Kesvan") << true << false << false << false << kesvan;
    QTest::newRow("Datenbank") << false << true << false << false << datenbank;
    QTest::newRow("Kordo") << false << false << true << false << kordo;
    QTest::newRow("App") << false << false << false << true << app;
    // With no product chosen the page still shows a text, a notice instead of a success message.
    QTest::newRow("nichts") << false << false << false << false
                            << "Es wurden keine Komponenten zum Installieren ausgewählt.";
}

void TestWidWizInstall::installAbschluss()
{
    QFETCH(bool, kesvan);
    QFETCH(bool, datenbank);
    QFETCH(bool, kordo);
    QFETCH(bool, kordoApp);
    QFETCH(QString, text);

    Seite<WidWizInstall> seite;
    QVERIFY(QTest::qWaitForWindowExposed(&seite.wizard));
    // Task and bar are both brought up first, so the checks below prove that showFinishText hides
    // them.
    seite.page->setTask(QStringLiteral("Kesvan wird eingerichtet"));
    seite.page->setProgressRange(4);
    seite.page->showFinishText(kesvan, datenbank, kordo, kordoApp);
    QCOMPARE(teil<QLabel>(seite.page, "Lblv_finish")->text(), text);
    QVERIFY(seite.sichtbar("Lblv_finish"));
    QVERIFY(!seite.sichtbar("Lblv_task"));
    QVERIFY(!seite.sichtbar("Progress"));
    if (kesvan && datenbank)
        WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizinstall_fertig"));
}

void TestWidWizInstall::installAbschlussMitVerknuepfungen_data()
{
    QTest::addColumn<bool>("desktop"); // the client's shortcut script made a desktop symbol
    QTest::addColumn<bool>("menue");   // and a menu entry
    // Each entry is a finished line that the page shows as it stands, not a pair of old and new
    // names.
    QTest::addColumn<QStringList>("umbenannt");
    QTest::addColumn<QString>("text");

    // The common beginning of all rows. Only what follows it depends on the shortcuts and the
    // renamed files.
    const QString beide = QStringLiteral("Die Datenbank und Pelmora kordo wurden erfolgreich installiert. Pelmora kordo "
                                         "kann nun gestartet werden.");
    QTest::newRow("desktop symbol made")
        << true << true << QStringList()
        << beide + QStringLiteral(" Auf dem Desktop wurde ein Symbol zum Starten von Pelmora kordo angelegt.");
    // A menu entry without a desktop symbol: the text points to the menu and gives the reason why
    // the symbol is missing.
    QTest::newRow("no desktop folder")
        << false << true << QStringList()
        << beide + QStringLiteral(" Pelmora kordo lässt sich über das Anwendungsmenü starten; ein Symbol auf dem "
                                  "Desktop wurde nicht angelegt, weil es keinen Desktop-Ordner gibt.");
    // With neither shortcut the page promises nothing beyond the common text.
    QTest::newRow("no shortcut at all") << false << false << QStringList() << beide;
    // The renamed files follow the symbol sentence after a blank line, one per line and indented
    // by a tab, in the order of the list.
    QTest::newRow("files renamed")
        << true << true << QStringList{QStringLiteral("/a/bin/neu.dll heißt jetzt neu.dll.bisher"),
                                       QStringLiteral("/a/x.ini heißt jetzt x.ini.bisher2")}
        << beide + QStringLiteral(" Auf dem Desktop wurde ein Symbol zum Starten von Pelmora kordo angelegt.\n\nEigene "
                                  "Dateien, die Dateien der neuen Installation im Weg standen, wurden umbenannt; ihr "
                                  "Inhalt ist unverändert:\n\t/a/bin/neu.dll heißt jetzt neu.dll.bisher\n\t/a/x.ini "
                                  "heißt jetzt x.ini.bisher2");
}

void TestWidWizInstall::installAbschlussMitVerknuepfungen()
{
    QFETCH(bool, desktop);
    QFETCH(bool, menue);
    QFETCH(QStringList, umbenannt);
    QFETCH(QString, text);

    Seite<WidWizInstall> seite;
    QVERIFY(QTest::qWaitForWindowExposed(&seite.wizard));
    // A local copy, so the two flags can be set for this row without touching what other rows get.
    WidWizInstall::Produkt kordo = WidWizInstall::getPelmoraKordo();
    kordo.desktop = desktop;
    kordo.menue = menue;
    seite.page->showFinishText({WidWizInstall::getDatenbank(), kordo}, umbenannt);
    QCOMPARE(gelesenerText(teil<QLabel>(seite.page, "Lblv_finish")), text);
    QVERIFY(seite.sichtbar("Lblv_finish"));
}

void TestWidWizInstall::uninstallAbschluss_data()
{
    QTest::addColumn<bool>("kesvan");
    QTest::addColumn<bool>("datenbank");
    QTest::addColumn<bool>("kordo");
    QTest::addColumn<QString>("text");

    // Pelmora kordo is named only when it is removed alone. As soon as Kesvan or the database is
    // removed too, the text leaves it out, so "alles" names two products although three flags are
    // set.
    QTest::newRow("alles") << true << true << true << "Kesvan und die Datenbank wurden erfolgreich deinstalliert.";
    QTest::newRow("Kesvan und Kordo") << true << false << true << "Kesvan wurde erfolgreich deinstalliert.";
    QTest::newRow("Datenbank und Kordo") << false << true << true << "Die Datenbank wurde erfolgreich deinstalliert.";
    QTest::newRow("Kordo") << false << false << true << "Pelmora kordo wurde erfolgreich deinstalliert.";
    QTest::newRow("nichts") << false << false << false << "Es wurden keine Komponenten zur Deinstallation ausgewählt.";
}

void TestWidWizInstall::uninstallAbschluss()
{
    QFETCH(bool, kesvan);
    QFETCH(bool, datenbank);
    QFETCH(bool, kordo);
    QFETCH(QString, text);

    Seite<WidWizUninstall> seite;
    QVERIFY(QTest::qWaitForWindowExposed(&seite.wizard));
    seite.page->setTask(QStringLiteral("Kesvan wird entfernt"));
    seite.page->showFinishText(kesvan, datenbank, kordo);
    QCOMPARE(teil<QLabel>(seite.page, "Lblv_finish")->text(), text);
    QVERIFY(seite.sichtbar("Lblv_finish"));
    QVERIFY(!seite.sichtbar("Lblv_task"));
    // No range was set in this test, so this check holds that the finish text does not bring up
    // the bar.
    QVERIFY(!seite.sichtbar("Progress"));
}

// A last page that names many folders is longer than the page: nothing of
// it is cut off, it scrolls; a short one fits without a scroll bar.
void TestWidWizInstall::langerAbschluss()
{
    Seite<WidWizInstall> seite;
    // A set size, so that how much text fits does not hang on the size the wizard would choose for
    // itself.
    seite.wizard.resize(760, 520);
    QVERIFY(QTest::qWaitForWindowExposed(&seite.wizard));
    seite.page->showFinishText(true, true, false, false);
    const auto *rollbereich = teil<QScrollArea>(seite.page, "Scroll_finish");
    QVERIFY(rollbereich);
    // Retried, because the layout may settle only after further events have been processed.
    QTRY_VERIFY(rollbereich->isVisible());
    // The scroll bar's maximum is the part of the content that does not fit, so 0 means the short
    // text fits whole.
    QCOMPARE(rollbereich->verticalScrollBar()->maximum(), 0);
    QStringList absaetze;
    // Twelve numbered paragraphs, 0 to 11. The number makes each one distinct, so the check for
    // the last really finds the end of the text.
    for (int i = 0; i < 12; ++i)
        absaetze << QStringLiteral("Neben der Datenbank in /srv/Vellgrund/PostgreSQL liegt der Ordner "
                                   "/srv/Vellgrund/PostgreSQL-Kopie-%1 mit einer Datenbank.")
                        .arg(i);
    seite.page->setNachsatz(absaetze.join(QStringLiteral("\n\n")));
    // The finish text is built again with the addition in place, which must stand at its very end.
    seite.page->showFinishText(true, true, false, false);
    const QLabel *text = teil<QLabel>(seite.page, "Lblv_finish");
    QVERIFY(text->text().endsWith(absaetze.last()));
    // The whole text lies in the scrolled area; the area itself stays inside the page.
    QTRY_VERIFY(rollbereich->verticalScrollBar()->maximum() > 0);
    // heightForWidth gives the height the wrapped text needs at its present width; a lower label
    // would cut off lines.
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    QVERIFY(rollbereich->geometry().bottom() <= seite.page->height());
    WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizinstall_langer_abschluss"));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestWidWizInstall)
#include "tst_widwizinstall.moc"
