/*
 * Runs the target directory page of a setup wizard against real folders and compares its labels,
 * signals, message boxes and the wizard's current page id. Apart from the folder name case, the
 * cases put the page into a wizard, give it a directory and then click or press keys as a user
 * would. init() and cleanup() frame them, because HOME, the hooks for boxes and file dialogs and
 * the folder permissions outlive a single case. Questions of the page go to the box hook, which
 * records them in m_boxen and answers from m_antworten, so a case fills the answers before it
 * presses "Weiter".
 */
#include "setup/setupressourcen.h"
#include "setup/setupverzeichnisse.h"
#include "setup/setupdateinamen.h"
#include "setup/widwizdirectory.h"
#include "tests/setup/setuptesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/logmitschnitt.h"
#include "tests/support/widgeteingabe.h"
#include "utils/tzmeldung.h"
#include "utils/tzprogram.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWizard>
#include <QtTest>

// The target directory page inside a wizard: the folder name appended to a
// chosen directory, the chooser, the write test on real folders and the
// rules that decide whether "Weiter" leaves the page.
class TestWidWizDirectory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, then for each case its _data function, and init() and
    // cleanup() around every data row. The _data functions therefore run while m_ordner is empty:
    // their tables must hold relative paths or an '@' that the case fills in, not the result of
    // pfad().
    void initTestCase();
    void init();
    void cleanup();
    void form();
    void ordnerName_data();
    void ordnerName();
    void verzeichnis_data();
    void verzeichnis();
    void quellverzeichnis();
    void auswahl();
    void auswahlStart_data();
    void auswahlStart();
    void ausfuehrenAusgeblendet();
    void pfadAnzeige_data();
    void pfadAnzeige();
    void schreibtest_data();
    void schreibtest();
    void pruefung_data();
    void pruefung();
    void benutzerverzeichnisVorschlag();
    void benutzerverzeichnisOhneOrdnernamen();
    void tasten_data();
    void tasten();
    void nichtInstallierbar();

private:
    // Dereferences m_ordner, so it may be called only after init() has created the folder and
    // before cleanup() drops it.
    QString pfad(const QString &relativ) const { return m_ordner->path() + QLatin1Char('/') + relativ; }

    // Replaced for every data row, so that no row finds folders or permissions left by another.
    std::unique_ptr<QTemporaryDir> m_ordner;
    // HOME as it was before the first init() changed it; cleanup() puts it back.
    QByteArray m_home;
    // The boxes shown since init(), in order. A case with two wizards clears the list between
    // them.
    QList<TzMeldung::Box> m_boxen;
    // Button indexes handed out one per box, first to last. Once the list is used up, a box is
    // answered with its escape button.
    QList<int> m_antworten;
};

namespace {

// The 2 is the id under which the cases find this page: currentId() stays 2 while the page holds
// the user and becomes 3 once it lets him go on.
struct Seite : WizardSeite<WidWizDirectory> {
    explicit Seite(const QString &name = QStringLiteral("Kesvan"))
        : WizardSeite(new WidWizDirectory(name), 2)
    {
    }
    // The whole path, as its tooltip holds it; the label may show it shortened.
    QString anzeige() const { return teil<QLabel>("Lblv_directory")->toolTip(); }
};

} // namespace

// Work that is needed once for the whole run, ahead of the first page.
void TestWidWizDirectory::initTestCase()
{
    initSetupRessourcen();
    // Must be read here, since init() overwrites HOME before each case.
    m_home = qgetenv("HOME");
    // The log lies in the test's own home, which outlives each case's.
    Tz::initLog();
}

// Gives every data row an empty folder tree, a home of its own and empty box lists. A failed check
// here keeps the row from running on a missing folder.
void TestWidWizDirectory::init()
{
    m_ordner.reset(new QTemporaryDir);
    QVERIFY(m_ordner->isValid());
    // The user's home lies beside the other folders of the test, so that a
    // folder outside it is at hand.
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("home"))));
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("aussen"))));
    // The environment takes bytes, so the path is encoded as file names are. Set before the case
    // builds a page, so that a proposal for the user's folder lands below the temporary tree and
    // not in the real home.
    qputenv("HOME", QFile::encodeName(pfad(QStringLiteral("home"))));
    m_boxen.clear();
    m_antworten.clear();
    // Stands in for the user, so no box waits for a click. With m_antworten = {1} the first box
    // gets button 1 and a second one its escape button, which makes an unexpected question visible
    // in m_boxen instead of blocking the run.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen.append(box);
        return m_antworten.isEmpty() ? box.escapeButton : m_antworten.takeFirst();
    });
}

// Runs after a failed case as well, so everything a case may have changed is undone here and not
// at the end of the case.
void TestWidWizDirectory::cleanup()
{
    TzMeldung::setBoxHook(nullptr);
    // The dialog hooks capture locals of their case by reference, which are gone once the case has
    // returned; the hook must not stay behind.
    TzMeldung::setDateiHook(nullptr);
    // Only the folder name case turns this on, but a value left at true would change how later
    // cases treat folder names.
    Tz::setTzOfficeForTesting(false);
    qputenv("HOME", m_home);
    // Folders that a test closed are opened again, so that they can be removed.
    const QStringList verschlossen = {pfad(QStringLiteral("gesperrt")), pfad(QStringLiteral("aussen"))};
    // Most cases create no "gesperrt"; for a missing folder setPermissions() just returns false,
    // and the result is not looked at.
    for (const QString &ordner : verschlossen)
        QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Deletes the tree, hence last: the loop above still needs pfad() and must have given back the
    // rights first.
    m_ordner.reset();
}

// Checks what the page holds right after construction, where texts come from the product name
// alone, and then that a filled page lets the wizard go on. The name has a blank on purpose: it is
// shown as given, while the folder name is set separately without one.
void TestWidWizDirectory::form()
{
    Seite seite(QStringLiteral("Pelmora kordo"));
    QCOMPARE(seite.page->objectName(), QStringLiteral("WidWizDirectory"));
    QCOMPARE(seite.teil<QLabel>("Lblv_application")->text(),
             QStringLiteral("Pelmora kordo wird in das unten angegebene Verzeichnis installiert."));
    QCOMPARE(seite.teil<QLabel>("Lblf_hint")->text(),
             QStringLiteral("Klicken Sie auf \"Weiter\", um mit der Installation fortzufahren oder klicken Sie auf "
                            "\"Suchen\" um ein anderes Installationsverzeichnis zu wählen."));
    QCOMPARE(seite.teil<QGroupBox>("Group_verzeichnis")->title(), QStringLiteral("Zielverzeichnis"));
    QCOMPARE(seite.teil<QPushButton>("But_suchen")->text(), QStringLiteral("&Suchen..."));
    QVERIFY(!seite.teil<QPushButton>("But_suchen")->icon().isNull());
    QCOMPARE(seite.teil<QCheckBox>("Check_exec_application")->text(),
             QStringLiteral("Pelmora kordo nach der Installation aus&führen"));
    // The box starts out checked; the case for the hidden box builds on this.
    QVERIFY(seite.page->isExecApplicationChecked());
    QCOMPARE(seite.teil<QLabel>("Lbl_pixmap")->maximumSize(), QSize(120, 260));
    // Until a directory is given, the page holds the current one.
    QCOMPARE(seite.page->getDirectory().absolutePath(), QDir::currentPath());

    seite.page->setTitle(QStringLiteral("Verzeichnis für Pelmora kordo"));
    seite.page->setPixmap(QPixmap(QStringLiteral(":/setup/images/panel_pelmora.png")));
    seite.page->setApplicationDirName(QStringLiteral("PelmoraKordo"));
    // The folder name has to be set before the directory, because it is setDirectory() that
    // appends it.
    seite.page->setDirectory(QDir(QStringLiteral("/opt/Vellgrund")), true);
    QVERIFY(seite.zeige());
    QVERIFY(seite.weiterAn());
    WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizdirectory"));
}

// Without the flag only unaccented letters and digits remain: "Kesvan-26.10-Qt5" loses two hyphens
// and a dot and becomes "Kesvan2610Qt5", and "../Bücher" can no longer lead out of the chosen
// folder. With the flag the name is merely trimmed, so inner blanks and hyphens stay.
void TestWidWizDirectory::ordnerName_data()
{
    QTest::addColumn<bool>("hausrechner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("schlicht") << false << "Kesvan" << "Kesvan";
    QTest::newRow("Leerzeichen") << false << "Pelmora kordo" << "Pelmorakordo";
    QTest::newRow("Version") << false << "Kesvan-26.10-Qt5" << "Kesvan2610Qt5";
    QTest::newRow("Umlaute und Pfad") << false << "../Bücher" << "Bcher";
    // Nothing usable is left of this name, so it is ignored and the earlier one stays; a page
    // never ends up with an empty folder name in this way.
    QTest::newRow("nichts uebrig") << false << " -/ " << "Vorher";
    QTest::newRow("leer") << false << "" << "Vorher";
    QTest::newRow("Hausrechner Version") << true << "Kesvan-26.10-Qt5" << "Kesvan-26.10-Qt5";
    QTest::newRow("Hausrechner getrimmt") << true << "  Kesvan App " << "Kesvan App";
    QTest::newRow("Hausrechner leer") << true << "   " << "Vorher";
}

// Sets "Vorher" first, so that a refused name can be told from an accepted one: the getter then
// still returns "Vorher". The flag is set before the page is built and reset in cleanup().
void TestWidWizDirectory::ordnerName()
{
    QFETCH(bool, hausrechner);
    QFETCH(QString, name);
    QFETCH(QString, ergebnis);

    Tz::setTzOfficeForTesting(hausrechner);
    WidWizDirectory page(QStringLiteral("Kesvan"));
    page.setApplicationDirName(QStringLiteral("Vorher"));
    page.setApplicationDirName(name);
    QCOMPARE(page.getApplicationDirName(), ergebnis);
}

// The folder name is appended unless the last level of the chosen path already is that name. '@'
// stands for the current directory, which the case fills in.
void TestWidWizDirectory::verzeichnis_data()
{
    QTest::addColumn<QString>("ordnerName");
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("ergebnis");

    QTest::newRow("Ordner angehaengt") << "Kesvan" << "/srv/Programme" << "/srv/Programme/Kesvan";
    QTest::newRow("Ordner schon da") << "Kesvan" << "/srv/Programme/Kesvan" << "/srv/Programme/Kesvan";
    // The comparison ignores case, and the user's spelling is kept: no "/srv/KESVAN/Kesvan" comes
    // out.
    QTest::newRow("andere Schreibweise") << "Kesvan" << "/srv/KESVAN" << "/srv/KESVAN";
    QTest::newRow("Wurzel") << "Kesvan" << "/" << "/Kesvan";
    // The whole last level has to match; a folder that merely begins with the name gets the new
    // level.
    QTest::newRow("nur aehnlich") << "Kesvan" << "/srv/Kesvan2" << "/srv/Kesvan2/Kesvan";
    // An empty name is ignored, so the fresh page stays without a folder name and takes the chosen
    // path as it is. The product name given to the constructor is not used in its place.
    QTest::newRow("ohne Ordnername") << "" << "/srv/Datenbank" << "/srv/Datenbank";
    QTest::newRow("ohne Ordnername relativ") << "" << "daten" << "@/daten";
}

void TestWidWizDirectory::verzeichnis()
{
    QFETCH(QString, ordnerName);
    QFETCH(QString, gewaehlt);
    QFETCH(QString, ergebnis);
    ergebnis.replace(QLatin1Char('@'), QDir::currentPath());

    Seite seite;
    seite.page->setApplicationDirName(ordnerName);
    // Both spies start after the folder name is set, so they count only what setDirectory() sends.
    QSignalSpy pfadGeaendert(seite.page, &WidWizDirectory::directoryPathChanged);
    QSignalSpy vollstaendig(seite.page, &QWizardPage::completeChanged);
    seite.page->setDirectory(QDir(gewaehlt), true);
    QCOMPARE(seite.page->getDirectory().absolutePath(), ergebnis);
    QCOMPARE(seite.anzeige(), QDir::toNativeSeparators(ergebnis));
    // Exactly one signal per call, already carrying the path with the folder name appended, not
    // the one passed in.
    QCOMPARE(pfadGeaendert.count(), 1);
    QCOMPARE(pfadGeaendert.at(0).at(0).toString(), ergebnis);
    QCOMPARE(vollstaendig.count(), 1);

    // The same directory once more is announced again and gets no second level.
    seite.page->setDirectory(seite.page->getDirectory(), true);
    // Feeding the page its own result has to be harmless: "/srv/Programme/Kesvan" already ends in
    // the name, so it stays as it is.
    QCOMPARE(seite.page->getDirectory().absolutePath(), ergebnis);
    QCOMPARE(pfadGeaendert.count(), 2);
}

// With false as second argument the page only displays a folder that the user cannot change: the
// button is disabled and the texts speak of a source. The folder name is appended all the same.
// Passing true afterwards has to switch all of this back.
void TestWidWizDirectory::quellverzeichnis()
{
    Seite seite;
    seite.page->setApplicationDirName(QStringLiteral("Kesvan"));
    seite.page->setDirectory(QDir(QStringLiteral("/srv/paket")), false);
    QVERIFY(seite.zeige());
    QVERIFY(!seite.teil<QPushButton>("But_suchen")->isEnabled());
    QCOMPARE(seite.teil<QLabel>("Lblv_application")->text(),
             QStringLiteral("Kesvan wird aus dem unten angegebenen Verzeichnis mit dem lokalen Computer verknüpft."));
    QCOMPARE(seite.teil<QGroupBox>("Group_verzeichnis")->title(), QStringLiteral("Quellverzeichnis"));
    QCOMPARE(seite.anzeige(), QStringLiteral("/srv/paket/Kesvan"));
    WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizdirectory_quelle"));

    seite.page->setDirectory(QDir(QStringLiteral("/srv/ziel")), true);
    QVERIFY(seite.teil<QPushButton>("But_suchen")->isEnabled());
    QCOMPARE(seite.teil<QGroupBox>("Group_verzeichnis")->title(), QStringLiteral("Zielverzeichnis"));
}

// Clicks "Suchen" twice with the hook in place of the dialog, once with a folder as answer and
// once with none.
void TestWidWizDirectory::auswahl()
{
    Seite seite;
    seite.page->setApplicationDirName(QStringLiteral("Kesvan"));
    seite.page->setDirectory(QDir(pfad(QStringLiteral("home"))), true);
    QVERIFY(seite.zeige());

    QList<TzMeldung::DateiDialog> dialoge;
    // Captured by reference below, so clearing it later changes what the same hook returns for the
    // second click.
    QString antwort = pfad(QStringLiteral("aussen"));
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &dialog) {
        dialoge.append(dialog);
        return antwort;
    });
    QTest::mouseClick(seite.teil<QPushButton>("But_suchen"), Qt::LeftButton);
    QCOMPARE(dialoge.size(), 1);
    QCOMPARE(dialoge.at(0).art, TzMeldung::DateiDialogArt::Verzeichnis);
    QCOMPARE(dialoge.at(0).titel, QStringLiteral("Verzeichnis wählen"));
    // The page holds "home/Kesvan", which does not exist, so the chooser is given the parent.
    QCOMPARE(dialoge.at(0).verzeichnis, pfad(QStringLiteral("home")));
    QCOMPARE(dialoge.at(0).parent, seite.page);
    // A chosen folder goes through the same rule as one set by the program: the folder name is
    // appended.
    QCOMPARE(seite.page->getDirectory().absolutePath(), pfad(QStringLiteral("aussen/Kesvan")));

    // A cancelled chooser changes and announces nothing.
    QSignalSpy pfadGeaendert(seite.page, &WidWizDirectory::directoryPathChanged);
    // An empty answer is how the chooser reports that the user cancelled.
    antwort.clear();
    QTest::mouseClick(seite.teil<QPushButton>("But_suchen"), Qt::LeftButton);
    QCOMPARE(dialoge.size(), 2);
    QCOMPARE(pfadGeaendert.count(), 0);
    QCOMPARE(seite.page->getDirectory().absolutePath(), pfad(QStringLiteral("aussen/Kesvan")));
}

// The chooser opens at the deepest folder of the proposed path that exists.
void TestWidWizDirectory::auswahlStart_data()
{
    // A slash at the end marks a target that the case has to create beforehand. "Kesvan" is
    // appended to the path where it is not its last level.
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QString>("start");

    QTest::newRow("target exists") << "aussen/Kesvan/" << "aussen/Kesvan";
    QTest::newRow("product folder missing") << "aussen" << "aussen";
    // With "Kesvan" appended, "Vellgrund", "Büro Software" and "Kesvan" are all absent, so the
    // search climbs three levels up to "aussen".
    QTest::newRow("three levels missing") << "aussen/Vellgrund/Büro Software" << "aussen";
    // datei.txt exists but is no folder, so stopping at the first existing entry would not do; the
    // search has to go on to "aussen".
    QTest::newRow("a file on the way") << "aussen/datei.txt/unter" << "aussen";
}

void TestWidWizDirectory::auswahlStart()
{
    QFETCH(QString, ziel);
    QFETCH(QString, start);

    // In the first row this lays the target folder itself, in the others a file in "aussen", which
    // the last row has in its path.
    legeDateien(m_ordner->path(), {ziel.endsWith(QLatin1Char('/')) ? ziel : QStringLiteral("aussen/datei.txt")});
    Seite seite;
    seite.page->setApplicationDirName(QStringLiteral("Kesvan"));
    seite.page->setDirectory(QDir(pfad(ziel)), true);
    QVERIFY(seite.zeige());
    QStringList geoeffnet;
    // Notes the start folder and cancels, so the page keeps its directory.
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &dialog) {
        geoeffnet.append(dialog.verzeichnis);
        return QString();
    });
    QTest::mouseClick(seite.teil<QPushButton>("But_suchen"), Qt::LeftButton);
    // Comparing whole lists also proves that one click opens the chooser once.
    QCOMPARE(geoeffnet, QStringList{pfad(start)});
}

// A path is shown whole, wrapped over lines where it is too long (after a
// folder separator where the line has one), never shortened or cut, and
// without widening the window; a backslash stands as it is. Its tooltip
// holds all of it as well.
void TestWidWizDirectory::pfadAnzeige_data()
{
    // mindestZeilen is a lower limit only, since the real number of lines depends on the font.
    QTest::addColumn<QString>("verzeichnis");
    QTest::addColumn<int>("mindestZeilen");

    QTest::newRow("short") << "/srv/Kesvan" << 1;
    QTest::newRow("long with umlauts and blanks")
        << "/home/anna/Büro Software/Warenwirtschaft und Bestellwesen/Installationen für die Filiale Nord/Kesvan" << 2;
    QString lang = QStringLiteral("/srv/kordo-setup.y7Qm2/Programme/Ablage\\Filiale/");
    // Starts at 48 characters and adds the current length to each level ("Unterordner48/", then
    // "Unterordner62/"), so all levels differ. It ends at 194 characters, the first length that is
    // not below 193.
    while (lang.size() < 193)
        lang += QStringLiteral("Unterordner") + QString::number(lang.size()) + QLatin1Char('/');
    // The cut to 193 removes the last slash, and the 7 characters of "/Kesvan" bring the path to
    // exactly 200.
    lang = lang.left(193) + QStringLiteral("/Kesvan");
    QTest::newRow("200 characters with a backslash") << lang << 3;
}

void TestWidWizDirectory::pfadAnzeige()
{
    QFETCH(QString, verzeichnis);
    QFETCH(int, mindestZeilen);

    Seite seite;
    // The size the assistant opens with.
    seite.wizard.resize(760, 520);
    // No folder name is set on this page, so the path is shown as the table gives it.
    seite.page->setDirectory(QDir(verzeichnis), true);
    QVERIFY(seite.zeige());
    const int breiteVorher = seite.wizard.width();
    auto *label = seite.teil<QLabel>("Lblv_directory");
    // Shown as lists and the log show it: a backslash of a name doubled, so
    // that it reads the same in every place.
    const QString gezeigt = QString(verzeichnis).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Holds the expected text against the shared formatting function first, so that a difference
    // in the label below can be told from a change in that function.
    QCOMPARE(SetupDateinamen::getLesbarNativ(verzeichnis), gezeigt);
    QCOMPARE(label->toolTip(), gezeigt);
    const QStringList zeilen = label->text().split(QLatin1Char('\n'));
    // Joined without a separator the lines must give the whole path again: the wrapping adds line
    // breaks and neither drops nor inserts a character.
    QCOMPARE(zeilen.join(QString()), gezeigt);
    QVERIFY2(zeilen.size() >= mindestZeilen, qPrintable(label->text()));
    // Measured with the label's own font against the area inside its margins, as that is the space
    // the text is drawn in.
    for (const QString &zeile : zeilen)
        QVERIFY2(label->fontMetrics().horizontalAdvance(zeile) <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1: %2 > %3")
                                .arg(zeile)
                                .arg(label->fontMetrics().horizontalAdvance(zeile))
                                .arg(label->contentsRect().width())));
    // Every line in the label's height, each but the last ending at a separator.
    QTRY_VERIFY2(label->contentsRect().height() >= zeilen.size() * label->fontMetrics().lineSpacing(),
                 qPrintable(QStringLiteral("%1 lines in %2 px").arg(zeilen.size()).arg(label->contentsRect().height())));
    // Stops before the last line, which ends with the path itself; a path on one line is not
    // checked here at all.
    for (int i = 0; i + 1 < zeilen.size(); ++i)
        QVERIFY2(zeilen.at(i).endsWith(QLatin1Char('/')) || zeilen.at(i).endsWith(QLatin1Char('\\')),
                 qPrintable(zeilen.at(i)));
    // U+2026 is the ellipsis that Qt puts into elided text.
    QVERIFY(!label->text().contains(QChar(0x2026)));
    // The path does not widen the window.
    QCOMPARE(seite.wizard.width(), breiteVorher);
    // Only findings about the path label count here; those for other widgets of the wizard are
    // filtered out.
    const QStringList funde = FensterPruefung::abgeschnitteneTexte(&seite.wizard).filter(QStringLiteral("Lblv_directory"));
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
    // Makes the row's name usable in a picture name: "long with umlauts and blanks" gets
    // underscores for its blanks.
    WidgetEingabe::bild(&seite.wizard, QStringLiteral("widwizdirectory_") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
}

// Hiding the box must also take back the wish to run the product, or a box the user cannot see
// would still count. Showing it again does not restore the check mark: one click, which toggles,
// is expected to leave it checked.
void TestWidWizDirectory::ausfuehrenAusgeblendet()
{
    Seite seite(QStringLiteral("PostgreSQL"));
    QVERIFY(seite.zeige());
    seite.page->setExecApplicationVisible(false);
    QVERIFY(seite.teil<QCheckBox>("Check_exec_application")->isHidden());
    QVERIFY(!seite.page->isExecApplicationChecked());
    seite.page->setExecApplicationVisible(true);
    QVERIFY(seite.teil<QCheckBox>("Check_exec_application")->isVisible());
    // Clicks near the left edge, on the box itself. The default is the middle of the widget, which
    // can lie beyond the text, where a check box ignores clicks.
    QTest::mouseClick(seite.teil<QCheckBox>("Check_exec_application"), Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    QVERIFY(seite.page->isExecApplicationChecked());
}

// The nearest existing folder decides about a path that does not exist yet. probeOrdner names that
// folder, where traces of the write test would show up.
void TestWidWizDirectory::schreibtest_data()
{
    QTest::addColumn<QString>("verzeichnis");
    QTest::addColumn<bool>("gesperrt");
    QTest::addColumn<QString>("probeOrdner");
    QTest::addColumn<bool>("ergebnis");

    QTest::newRow("vorhanden") << "frei" << false << "frei" << true;
    QTest::newRow("fehlt, Eltern beschreibbar") << "frei/Vellgrund/Kesvan" << false << "frei" << true;
    QTest::newRow("gesperrt") << "gesperrt" << true << "gesperrt" << false;
    QTest::newRow("fehlt unter gesperrtem") << "gesperrt/Vellgrund/Kesvan" << true << "gesperrt" << false;
    // "datei" is a file, so the test falls back to "frei" and reports that folder as writable.
    QTest::newRow("Datei statt Ordner") << "frei/datei/Kesvan" << false << "frei" << true;
}

// Asks the page whether a folder can be written to and then checks that the question left the disk
// as it was.
void TestWidWizDirectory::schreibtest()
{
    QFETCH(QString, verzeichnis);
    QFETCH(bool, gesperrt);
    QFETCH(QString, probeOrdner);
    QFETCH(bool, ergebnis);

    QVERIFY(QDir().mkpath(pfad(QStringLiteral("frei"))));
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("gesperrt"))));
    QFile datei(pfad(QStringLiteral("frei/datei")));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    // A file of the probe's old name is left as it is.
    const QString alteProbe = pfad(probeOrdner + QStringLiteral("/testfile"));
    QFile alt(alteProbe);
    QVERIFY(alt.open(QIODevice::WriteOnly));
    alt.write("Inhalt");
    alt.close();
    // Only now, because the file above could not have been created in a folder without write
    // permission.
    QFile::setPermissions(pfad(QStringLiteral("gesperrt")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Hidden entries are included, so that a leftover probe with a leading dot would be noticed
    // too.
    const QStringList vorher = QDir(pfad(probeOrdner)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    Seite seite;
    seite.page->setDirectory(QDir(pfad(verzeichnis)), true);
    bool beschreibbar = false;
    {
        // Lives only for this block; the checks after it run with normal rights again.
        // beschreibbar is declared outside to outlast it.
        OhneDateiRechte ohneRechte;
        // A superuser is not bound by permission bits, and a closed folder would then count as
        // writable. Such rows stop with a clear message if the bits have no effect; the open rows
        // do not depend on them.
        if (gesperrt)
            QVERIFY2(OhneDateiRechte::wirkt(pfad(QStringLiteral("frei"))), "the permission bits cannot be tested here");
        beschreibbar = seite.page->isDirectoryWritable();
    }
    QCOMPARE(beschreibbar, ergebnis);
    QCOMPARE(QDir(pfad(probeOrdner)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), vorher);
    // Reopens the file of the name an existing probe could collide with: it must be neither
    // overwritten nor removed.
    QVERIFY(alt.open(QIODevice::ReadOnly));
    QCOMPARE(alt.readAll(), QByteArray("Inhalt"));
    // Testing "frei/Vellgrund/Kesvan" must not create the missing levels, as the user may still
    // choose another folder.
    QVERIFY(!QFileInfo::exists(pfad(QStringLiteral("frei/Vellgrund"))));
}

// Each row describes one press of "Weiter": who is logged in, the folder, the answers, and what
// has to follow. '@' in a message stands for the temporary folder. An empty "verboten" means that
// no folder is forbidden.
void TestWidWizDirectory::pruefung_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QString>("verzeichnis");
    QTest::addColumn<QString>("verboten");
    // Indexes into the buttons of the box. For the advice to users without administrator rights 0
    // is "Ja", 1 the user's folder and 2 "Nein"; for missing write permission 0 takes the user's
    // folder and 1 stays. An empty list answers with the escape button.
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<bool>("angenommen");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QString>("danach");
    QTest::addColumn<bool>("heimAbgelehnt");

    const QString unterverzeichnis = QStringLiteral(
        "Das ausgewählte Verzeichnis für Kesvan ist ungültig, da es ein Unterverzeichnis von @/aussen/db ist");
    const QString keineRechte = QStringLiteral("Für das angegebene Verzeichnis für Kesvan bestehen keine Schreibrechte.");
    const QString frage = QStringLiteral(
        "Sie sind nicht als Administrator am System angemeldet. Aus diesem Grund wird empfohlen, Kesvan in das eigene "
        "Benutzerverzeichnis zu installieren. Soll trotzdem versucht werden, Kesvan ins angegebene Verzeichnis zu "
        "installieren?");

    QTest::newRow("gleich dem verbotenen") << true << "aussen/db" << "aussen/db" << QList<int>() << false
                                           << QStringList{unterverzeichnis} << "aussen/db" << false;
    QTest::newRow("unter dem verbotenen") << true << "aussen/db/x" << "aussen/db" << QList<int>() << false
                                          << QStringList{unterverzeichnis} << "aussen/db/x" << false;
    // "aussen/db2" begins with the text "aussen/db" but lies beside it, so paths have to be
    // compared level by level and not as plain strings.
    QTest::newRow("neben dem verbotenen") << true << "aussen/db2" << "aussen/db" << QList<int>() << true
                                          << QStringList() << "aussen/db2" << false;
    QTest::newRow("keine Schreibrechte") << true << "gesperrt/neu" << "" << QList<int>() << false
                                         << QStringList{keineRechte} << "gesperrt/neu" << false;
    // A user without rights on the folder is offered the own home folder.
    const QString keineRechteFrage = keineRechte
        + QStringLiteral(" Soll Kesvan stattdessen in Ihr eigenes Benutzerverzeichnis (@/home/Vellgrund/Kesvan) "
                         "installiert werden?");
    // Missing write permission is dealt with before the advice about the home folder: a single box
    // appears although both would apply. Taking the proposal changes the directory but stays on
    // the page, so the user sees the new folder before going on.
    QTest::newRow("Benutzer ohne Schreibrechte: Benutzerverzeichnis")
        << false << "gesperrt/neu" << "" << QList<int>{0} << false << QStringList{keineRechteFrage}
        << "home/Vellgrund/Kesvan" << false;
    QTest::newRow("Benutzer ohne Schreibrechte: anderes Verzeichnis")
        << false << "gesperrt/neu" << "" << QList<int>{1} << false << QStringList{keineRechteFrage} << "gesperrt/neu" << false;
    QTest::newRow("Administrator aussen") << true << "aussen/x" << "" << QList<int>() << true << QStringList()
                                          << "aussen/x" << false;
    // A folder inside the user's own home raises no question, even without administrator rights.
    QTest::newRow("Benutzer im Home") << false << "home/x" << "" << QList<int>() << true << QStringList() << "home/x" << false;
    QTest::newRow("Benutzer aussen Ja") << false << "aussen/x" << "" << QList<int>{0} << true << QStringList{frage}
                                        << "aussen/x" << false;
    QTest::newRow("Benutzer aussen Nein") << false << "aussen/x" << "" << QList<int>{2} << false
                                          << QStringList{frage} << "aussen/x" << false;
    QTest::newRow("Benutzer aussen Benutzerverzeichnis")
        << false << "aussen/x" << "" << QList<int>{1} << false << QStringList{frage} << "home/Vellgrund/Kesvan" << false;
    // Escape has the same effect as the proposal's own button, as that is the escape button of
    // this box.
    QTest::newRow("Benutzer aussen Escape") << false << "aussen/x" << "" << QList<int>() << false
                                            << QStringList{frage} << "home/Vellgrund/Kesvan" << false;
    // The product refuses the user's own folder (the database, whose server
    // may not enter the home folder): it is not proposed.
    const QString ohneVorschlag = QStringLiteral(
        "Sie sind nicht als Administrator am System angemeldet. Soll trotzdem versucht werden, Kesvan ins angegebene "
        "Verzeichnis zu installieren?");
    // With nothing to propose, the message is a plain notice and asks nothing.
    QTest::newRow("Benutzer ohne Schreibrechte, Benutzerverzeichnis abgelehnt")
        << false << "gesperrt/neu" << "" << QList<int>() << false << QStringList{keineRechte} << "gesperrt/neu" << true;
    QTest::newRow("Benutzer aussen Ja, Benutzerverzeichnis abgelehnt")
        << false << "aussen/x" << "" << QList<int>{0} << true << QStringList{ohneVorschlag} << "aussen/x" << true;
    // With the home folder refused, Escape can no longer lead to it and leaves page and directory
    // as they were.
    QTest::newRow("Benutzer aussen Escape, Benutzerverzeichnis abgelehnt")
        << false << "aussen/x" << "" << QList<int>() << false << QStringList{ohneVorschlag} << "aussen/x" << true;
}

// Sets up one row, presses "Weiter" once and compares the page reached, the boxes, their traces in
// the log, the directory and the signals.
void TestWidWizDirectory::pruefung()
{
    QFETCH(bool, administrator);
    QFETCH(QString, verzeichnis);
    QFETCH(QString, verboten);
    QFETCH(QList<int>, antworten);
    QFETCH(bool, angenommen);
    QFETCH(QStringList, meldungen);
    QFETCH(QString, danach);
    QFETCH(bool, heimAbgelehnt);

    QVERIFY(QDir().mkpath(pfad(QStringLiteral("gesperrt"))));
    QFile::setPermissions(pfad(QStringLiteral("gesperrt")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    MitTestPlattform plattform;
    plattform->administrator = administrator;
    // Has to be filled before the press, because the box hook is called while weiter() runs.
    m_antworten = antworten;

    Seite seite;
    // Taken under its own name, so that no folder level is added; the
    // product's name counts for the proposal in the home directory.
    seite.page->setApplicationDirName(QFileInfo(verzeichnis).fileName());
    seite.page->setDirectory(QDir(pfad(verzeichnis)), true);
    // Changing the name afterwards leaves the directory alone; it only affects what is appended or
    // proposed from here on.
    seite.page->setApplicationDirName(QStringLiteral("Kesvan"));
    if (heimAbgelehnt) {
        const QString heim = pfad(QStringLiteral("home"));
        // Returns true for a folder the product accepts. The home path is copied into the
        // function, which the page calls later, while "Weiter" is handled.
        seite.page->setOrdnerPruefung([heim](const QString &ordner) { return !SetupVerzeichnisse::liegtIn(ordner, heim); });
    }
    if (!verboten.isEmpty())
        seite.page->slotSetInvalidDirectoryPath(pfad(verboten));
    QVERIFY(seite.zeige());
    // Created after all setup calls, since setDirectory() itself sends this signal and would spoil
    // the count.
    QSignalSpy pfadGeaendert(seite.page, &WidWizDirectory::directoryPathChanged);
    const LogMitschnitt log;
    {
        // Covers the press only, so that "gesperrt" really is closed to the page while it checks
        // the folder.
        OhneDateiRechte ohneRechte;
        QVERIFY2(OhneDateiRechte::wirkt(pfad(QStringLiteral("home"))), "the permission bits cannot be tested here");
        seite.weiter();
    }
    QCOMPARE(seite.wizard.currentId(), angenommen ? 3 : 2);
    QStringList texte;
    for (const TzMeldung::Box &box : qAsConst(m_boxen)) {
        texte.append(box.text);
        // Every box of the page is the library's error box; the log tells
        // the advice to an account without administrator rights, which asks,
        // from a folder the page refuses.
        const bool rat = box.text.startsWith(QStringLiteral("Sie sind nicht als Administrator"));
        QCOMPARE(box.titel, QStringLiteral("Fehler"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        // The log says what the user was told, and what the user answered.
        const QStringList zeilen = log.text().split(QLatin1Char('\n'));
        // Compares line ends, because a log line may carry other text in front of the level and
        // message.
        const auto steht = [&zeilen](const QString &ende) {
            return std::any_of(zeilen.cbegin(), zeilen.cend(), [&ende](const QString &zeile) { return zeile.endsWith(ende); });
        };
        QVERIFY2(steht((rat ? QStringLiteral("{info} Frage: ") : QStringLiteral("{error} Fehlermeldung: ")) + box.text),
                 qPrintable(log.text()));
        // A second button means that the box asked something; only then is an answer expected in
        // the log.
        if (!box.buttons.value(1).isEmpty()) {
            // Taken as a copy, since the mnemonic sign is removed from it: "&Ja" appears in the
            // log as "Ja". Using the first answer for every box is enough because no row expects
            // more than one.
            QString knopf = box.buttons.value(antworten.isEmpty() ? box.escapeButton : antworten.first());
            QVERIFY2(steht(QStringLiteral("{info} Antwort: ") + knopf.remove(QLatin1Char('&'))), qPrintable(log.text()));
        }
    }
    // The table was built before the temporary folder existed, so its path is filled in here.
    for (QString &meldung : meldungen)
        meldung.replace(QLatin1Char('@'), m_ordner->path());
    QCOMPARE(texte, meldungen);
    // Where the product refuses the home folder, no box may offer the button for it.
    if (heimAbgelehnt && !m_boxen.isEmpty()) {
        QCOMPARE(m_boxen.first().buttons.contains(QStringLiteral("&Benutzerverzeichnis verwenden")), false);
    } else if (m_boxen.value(0).text.startsWith(QStringLiteral("Sie sind nicht"))) {
        QCOMPARE(m_boxen.first().buttons,
                 (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Benutzerverzeichnis verwenden"),
                              QStringLiteral("&Nein")}));
        // Return and Escape both lead to the recommended folder, so going on with the risky one
        // takes a deliberate "Ja".
        QCOMPARE(m_boxen.first().defaultButton, 1);
        QCOMPARE(m_boxen.first().escapeButton, 1);
    }
    QCOMPARE(seite.page->getDirectory().absolutePath(), pfad(danach));
    // An accepted page announces its directory, a proposal announces the new one.
    QCOMPARE(pfadGeaendert.count(), (angenommen || danach != verzeichnis) ? 1 : 0);
    if (!pfadGeaendert.isEmpty())
        QCOMPARE(pfadGeaendert.last().at(0).toString(), pfad(danach));
}

void TestWidWizDirectory::benutzerverzeichnisVorschlag()
{
    // After the proposal the user presses "Weiter" again and is not asked again.
    MitTestPlattform plattform;
    // One answer for one question. A second box would fall back to its escape button and show up
    // in the count at the end.
    m_antworten = {1};
    Seite seite;
    seite.page->setApplicationDirName(QStringLiteral("Kesvan"));
    // Passes false, so that the case can also see whether the proposal wrongly makes the folder
    // changeable.
    seite.page->setDirectory(QDir(pfad(QStringLiteral("aussen"))), false);
    QVERIFY(seite.zeige());
    seite.weiter();
    QCOMPARE(seite.wizard.currentId(), 2);
    QCOMPARE(seite.page->getDirectory().absolutePath(), pfad(QStringLiteral("home/Vellgrund/Kesvan")));
    // The proposal keeps the page as unchangeable as it was.
    QVERIFY(!seite.teil<QPushButton>("But_suchen")->isEnabled());
    // The directory now lies in the user's home, where the advice does not apply, so this press
    // goes through.
    seite.weiter();
    QCOMPARE(seite.wizard.currentId(), 3);
    QCOMPARE(m_boxen.size(), 1);
}

// A page that adds no folder level to the chosen folder (the database's)
// proposes a folder of the product's own in the user's folder, never the
// folder in which the other products' folders lie: a client proposed there
// would lie inside the database's folder, which the next run then refuses.
void TestWidWizDirectory::benutzerverzeichnisOhneOrdnernamen()
{
    // Runs two pages one after the other, the database first and then a client, and compares where
    // their proposals lie.
    MitTestPlattform plattform;
    plattform->administrator = false;
    m_antworten = {1};
    Seite datenbank(QStringLiteral("PostgreSQL"));
    // No folder name is set here, so the path is used as given and no second "PostgreSQL" is
    // appended.
    datenbank.page->setDirectory(QDir(pfad(QStringLiteral("aussen/PostgreSQL"))), true);
    QVERIFY(datenbank.zeige());
    datenbank.weiter();
    QCOMPARE(datenbank.wizard.currentId(), 2);
    QCOMPARE(m_boxen.size(), 1);
    QVERIFY2(m_boxen.first().text.contains(QStringLiteral("Benutzerverzeichnis")), qPrintable(m_boxen.first().text));
    // Without a folder name the last level of the proposal comes from the product name.
    QCOMPARE(datenbank.page->getDirectory().absolutePath(), pfad(QStringLiteral("home/Vellgrund/PostgreSQL")));

    // The client's proposal lies beside it, not inside.
    m_boxen.clear();
    // The first wizard has used up its answer, so the second one needs its own.
    m_antworten = {1};
    Seite client(QStringLiteral("Pelmora kordo"));
    client.page->setApplicationDirName(QStringLiteral("PelmoraKordo"));
    client.page->setDirectory(QDir(pfad(QStringLiteral("aussen"))), true);
    QVERIFY(client.zeige());
    client.weiter();
    const QString clientOrdner = client.page->getDirectory().absolutePath();
    // Here the folder name that was set wins over the product name, which contains a blank.
    QCOMPARE(clientOrdner, pfad(QStringLiteral("home/Vellgrund/PelmoraKordo")));
    // liegtIn() asks about the level-wise position, the same relation that makes a page refuse a
    // forbidden folder.
    QVERIFY(!SetupVerzeichnisse::liegtIn(clientOrdner, datenbank.page->getDirectory().absolutePath()));
}

void TestWidWizDirectory::tasten_data()
{
    QTest::addColumn<QString>("fokus"); // the widget that has the keyboard; empty: where the page puts it
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<bool>("waehler"); // the folder chooser opens
    QTest::addColumn<bool>("weiter"); // the wizard goes on to the next page

    QTest::newRow("Return as the page shows") << QString() << int(Qt::Key_Return) << 0 << false << true;
    QTest::newRow("Enter as the page shows") << QString() << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false
                                             << true;
    // In a QDialog a focused auto-default button takes Return for itself; this row makes sure that
    // "Suchen" does not.
    QTest::newRow("Return on Suchen") << "But_suchen" << int(Qt::Key_Return) << 0 << false << true;
    QTest::newRow("Return on the check box") << "Check_exec_application" << int(Qt::Key_Return) << 0 << false << true;
    // "Suchen…" opens the chooser only at its own key.
    QTest::newRow("Space on Suchen") << "But_suchen" << int(Qt::Key_Space) << 0 << true << false;
    // The key comes from the "&S" in the button's text and has to work while another widget has
    // the focus.
    QTest::newRow("Alt+S") << "Check_exec_application" << int(Qt::Key_S) << int(Qt::AltModifier) << true << false;
}

// Enter goes on, as on every page of the wizard; a user who pressed it to
// take the proposed folder does not land in the folder chooser.
void TestWidWizDirectory::tasten()
{
    QFETCH(QString, fokus);
    QFETCH(int, taste);
    QFETCH(int, modifier);
    QFETCH(bool, waehler);
    QFETCH(bool, weiter);

    MitTestPlattform plattform;
    // Together with a writable folder this rules out any question, so the outcome depends on the
    // key alone.
    plattform->administrator = true;
    Seite seite;
    seite.page->setApplicationDirName(QStringLiteral("Kesvan"));
    seite.page->setDirectory(QDir(pfad(QStringLiteral("aussen"))), true);
    QVERIFY(seite.zeige());
    seite.wizard.activateWindow();
    // Without an active window QApplication::focusWidget() returns null and shortcuts do not fire.
    QVERIFY(QTest::qWaitForWindowActive(&seite.wizard));
    if (!fokus.isEmpty())
        seite.teil<QWidget>(qPrintable(fokus))->setFocus(Qt::TabFocusReason);
    QWidget *tastatur = QApplication::focusWidget();
    QVERIFY(tastatur);
    // Makes sure the key will reach the intended widget; otherwise a row could pass for the wrong
    // reason.
    QVERIFY2(fokus.isEmpty() || tastatur->objectName() == fokus, qPrintable(tastatur->objectName()));
    int gewaehlt = 0;
    TzMeldung::setDateiHook([&](const TzMeldung::DateiDialog &) {
        ++gewaehlt;
        return QString();
    });
    // Through the window, as the window system hands a key over: to the
    // widget with the keyboard, after the window's shortcuts had their turn.
    QTest::keyClick(seite.wizard.windowHandle(), Qt::Key(taste), Qt::KeyboardModifiers(modifier));
    // A button's shortcut presses it as a click would be seen, a moment later.
    if (waehler)
        QTRY_COMPARE(gewaehlt, 1);
    // For rows that must not open the chooser this is the actual check; for the others it confirms
    // that it opened once.
    QCOMPARE(gewaehlt, waehler ? 1 : 0);
    QCOMPARE(seite.wizard.currentId(), weiter ? 3 : 2);
    QVERIFY(m_boxen.isEmpty());
}

// A product this account cannot install: the page names no folder, and
// Enter goes on without a question about rights or the user's own folder,
// also where the proposed folder is closed to the account.
void TestWidWizDirectory::nichtInstallierbar()
{
    // The folder is created and closed before the page hears of it, so the directory given first
    // is one the account cannot write to.
    QVERIFY(QDir().mkpath(pfad(QStringLiteral("gesperrt"))));
    QFile::setPermissions(pfad(QStringLiteral("gesperrt")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    MitTestPlattform plattform;
    plattform->administrator = false;
    Seite seite(QStringLiteral("PostgreSQL"));
    seite.page->setDirectory(QDir(pfad(QStringLiteral("gesperrt/PostgreSQL"))), true);
    // Replaces the texts and hides the group with the path, yet "Weiter" has to stay enabled: the
    // user skips this product and not the whole setup.
    seite.page->setNichtInstallierbar(QStringLiteral("PostgreSQL wird nicht installiert."));
    QVERIFY(!seite.page->isInstallierbar());
    QVERIFY(seite.zeige());
    seite.wizard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&seite.wizard));
    QCOMPARE(seite.teil<QLabel>("Lblv_application")->text(), QStringLiteral("PostgreSQL wird nicht installiert."));
    QCOMPARE(seite.teil<QLabel>("Lblf_hint")->text(),
             QStringLiteral("Klicken Sie auf \"Weiter\", um ohne PostgreSQL fortzufahren."));
    QVERIFY(!seite.teil<QGroupBox>("Group_verzeichnis")->isVisible());
    QVERIFY(seite.weiterAn());
    // A folder set later (the page of the merchandise-management system
    // announcing its own) changes none of it.
    seite.page->setDirectory(QDir(pfad(QStringLiteral("aussen"))), true);
    QCOMPARE(seite.teil<QLabel>("Lblv_application")->text(), QStringLiteral("PostgreSQL wird nicht installiert."));
    QVERIFY(!seite.teil<QGroupBox>("Group_verzeichnis")->isVisible());
    // setDirectory() with true enables this button on a normal page; here the earlier refusal has
    // to win.
    QVERIFY(!seite.teil<QPushButton>("But_suchen")->isEnabled());
    // Starts after the second setDirectory(), so it sees only what the key press causes.
    QSignalSpy pfadGeaendert(seite.page, &WidWizDirectory::directoryPathChanged);
    {
        OhneDateiRechte ohneRechte;
        QTest::keyClick(seite.wizard.windowHandle(), Qt::Key_Return);
    }
    QCOMPARE(seite.wizard.currentId(), 3);
    QVERIFY(m_boxen.isEmpty());
    // A normal page announces its directory when it is left. This one must not, as nothing will be
    // installed there.
    QCOMPARE(pfadGeaendert.count(), 0);
}

// Supplies main() with a QApplication, which widgets need. The moc output has to be included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWidWizDirectory)
#include "tst_widwizdirectory.moc"
