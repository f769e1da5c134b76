/*
 * Drives the behaviour settings dialog with simulated mouse clicks and keys and compares its
 * widgets, the settings store behind it and the recorded message boxes with what is expected.
 * init() empties the store except for its "Profiles" keys, stores German and loads a standard
 * server configuration, so a test starts from defaults plus what it seeds. The dialog reads the
 * store while it is constructed, therefore settings, configuration and catalogue folder have to be
 * in place before a dialog is created. Message boxes are answered by a hook from m_antwort, and a
 * restart only raises m_neustarts. Tests with a "_data" partner run once for each row of that
 * table.
 */
#include "client/catalogues/widkatalogsystem.h"
#include "client/catalogues/widkatalogsysteme.h"
#include "client/kordosprache.h"
#include "client/settings/dlgkordoverhalten.h"
#include "protocol/client/kordosettings.h"
#include "tests/protocol/client/configtesthelfer.h"
#include "tests/client/settings/einstellungentesthilfe.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/widgeteingabe.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzmeldung.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"
#include "widgets/colorbutton.h"
#include "widgets/spinanzahl.h"
#include "widgets/widdateisystemauswahl.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <QtTest>

using EinstellungenTest::kind;
using EinstellungenTest::zeige;

namespace {

// A file where the program looks for a catalogue; what it holds does not
// matter to the choice of languages.
bool schreibeKatalog(const QString &ordner, const QString &name)
{
    // The write is tried only if the file opened, and its result is compared with 7, the length of
    // "katalog", so a short write counts as a failure too. The local QFile closes the file on
    // return, before a dialog can look for it.
    QFile datei(QDir(ordner).filePath(name));
    return datei.open(QIODevice::WriteOnly) && datei.write("katalog") == 7;
}

} // namespace

// The behaviour settings dialog as the user drives it: options are loaded
// from the settings, stored on confirmation, hidden where the server's
// configuration forbids them; nothing is stored on "Abbrechen" (the settings
// file stays byte for byte as it was), nor when the open baskets may not go;
// a new language asks for a restart.
class TestDlgKordoVerhalten : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once before the tests, and init() and cleanup() around each test
    // function, for data-driven tests around each row. Rows therefore do not inherit settings,
    // boxes or restart counts from one another.
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void optionsStoredAndRestored();
    void keysOnTheButtons_data();
    void keysOnTheButtons();
    void tabOrderFollowsTheForm();
    void configurationHidesOptions_data();
    void configurationHidesOptions();
    void noPricesNoDiscounts();
    void opensWithTheKeyboardInTheFirstOption();
    void deliveryTimeColourOff();
    void appendChoiceNeedsFileName();
    void currencyFromRateTableStoredOnOk();
    void manualRate_data();
    void manualRate();
    void languagesOfferedAreShipped_data();
    void languagesOfferedAreShipped();
    void languageChangeAsksForRestart_data();
    void languageChangeAsksForRestart();
    void okOnAForeignMachineAsksNothing();
    void holdsTecDocSettingsWhileOpen();
    void tecdocPageShownAndSaved_data();
    void tecdocPageShownAndSaved();
    void catalogueSystemsLoadedAndStored();
    void refusingCataloguePageKeepsDialogOpen_data();
    void refusingCataloguePageKeepsDialogOpen();
    void newCataloguePageInFrontAndErrorOverItsPage();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void refusedReleaseAsksAgainAtNextOk();

private:
    // The settings file as it is on disk once everything pending is written.
    static QByteArray einstellungsDatei()
    {
        // sync() comes first because pending changes may not have reached the disk yet; without it
        // two snapshots could be equal although a value had been set in between. A file that
        // cannot be opened yields "fehlt", which differs from the empty array of an empty file.
        KordoSettings::getTzSettings()->sync();
        QFile datei(KordoSettings::getTzSettings()->fileName());
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("fehlt");
    }
    // Looks the control up as a plain QWidget, so one helper serves check boxes and push buttons
    // alike.
    static void klicke(QDialog &d, const char *name) { WidgetEingabe::klicke(kind<QWidget>(d, name)); }
    static void konfiguration(const QString &inhalt)
    {
        // The text is XML with several top-level elements, such as "kordo" and "filialen". It
        // replaces the configuration of the shared KordoSettings instance, so a dialog built
        // afterwards sees it.
        KordoSettings::instance()->setConfiguration(ConfigTest::lies(inhalt), TzVersion(59, 0, 0, 0));
    }
    static const char *standardKonfiguration()
    {
        // Two branches are listed because the option for the branches' stock is hidden when there
        // is only one. The rates stand with USD before CHF, while the dialog is expected to list
        // CHF first, so the order of the choice cannot come from the table. The "ü" in the text is
        // why callers convert it with fromUtf8().
        return "<kordo><verkaufspreis show=\"T\"/><rabatt show=\"T\"/><bestellung enable=\"T\"/>"
               "<rechnungen show=\"nur_offene_rechnungen\"/><tecdoc_katalog show=\"T\"/></kordo>"
               "<filialen><filiale id=\"1\" name=\"Nord\"/><filiale id=\"2\" name=\"Süd\"/></filialen>"
               "<kurse datum=\"2026-03-02\"><kurs name=\"USD\" rate=\"1.0842\"/>"
               "<kurs name=\"CHF\" rate=\"0.9375\"/></kurse>";
    }

    // The tab of the outside catalogue systems made current, as the user
    // clicks it; the page set on it.
    static WidKatalogSysteme *zeigeKataloge(QDialog &d)
    {
        // The index is looked up from the page because it varies: the tab stands at 2 when the
        // internal catalogue has its own tab and at 1 when it has not. A null result means the
        // click did not bring the page to the front. Callers check it with QVERIFY, which cannot
        // be used here since it returns without a value.
        auto *tabs = kind<QTabWidget>(d, "TabWid");
        const int index = tabs->indexOf(kind<QWidget>(d, "tab_externe_katalogsysteme"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                          tabs->tabBar()->tabRect(index).center());
        auto *kataloge = kind<WidKatalogSysteme>(d, "Wid_kataloge");
        return tabs->currentIndex() == index && kataloge->isVisible() ? kataloge : nullptr;
    }
    // A new catalogue system added with the tab widget's corner button (or
    // the button of the empty panel) and its type picked with the keyboard.
    static WidKatalogSystem *fuegeHinzu(WidKatalogSysteme *kataloge, int typ)
    {
        // The empty panel's button is the way in while there is no catalogue system; once there is
        // one, the tab widget's corner button takes over. Visibility decides, so the catalogue tab
        // must be showing when this is called, which zeigeKataloge() takes care of.
        auto *leer = kind<QToolButton>(*kataloge, "But_add");
        auto *tabs = kind<QTabWidget>(*kataloge, "TabWid_kataloge");
        if (leer->isVisible())
            QTest::mouseClick(leer, Qt::LeftButton);
        else
            QTest::mouseClick(tabs->cornerWidget(Qt::TopLeftCorner), Qt::LeftButton);
        // A new page is appended, so its tab is the last one. Clicking it makes the helper
        // independent of whether the page already came to the front by itself; that behaviour has
        // its own test.
        const int index = tabs->count() - 1;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(index).center());
        auto *seite = qobject_cast<WidKatalogSystem *>(tabs->currentWidget());
        if (!seite || tabs->currentIndex() != index)
            return nullptr;
        auto *combo = kind<QComboBox>(*seite, "Combo_warenkorb_typ");
        // The type is the item's data, not its position in the list, so the number has to be
        // translated into an index first.
        const int ziel = combo->findData(typ);
        // Without this exit a type that is not offered would give the target -1, which the loop
        // below could never reach: it would go on pressing Up at the first entry.
        if (ziel < 0)
            return nullptr;
        combo->setFocus();
        // One key press moves the choice by one entry, so going from index 0 to index 3 takes
        // three Down presses. The direction is worked out anew before each press.
        while (combo->currentIndex() != ziel)
            QTest::keyClick(combo, combo->currentIndex() < ziel ? Qt::Key_Down : Qt::Key_Up);
        return seite;
    }
    static void tippeIn(QWidget &seite, const char *name, const QString &text)
    {
        // The name is searched below the given page only. Several catalogue pages hold fields with
        // the same object names, so a search from the dialog could find the field of another page.
        auto *feld = kind<QLineEdit>(seite, name);
        feld->setFocus();
        WidgetEingabe::tippe(feld, text);
    }

    // Boxes shown since init(), oldest first. Tests check the size to prove that nothing was
    // asked, or how often.
    QList<TzMeldung::Box> m_boxen;
    // Index of the button the hook presses; a negative value means the box's own escape button.
    // For the restart question 0 is "restart now" and 1 is "restart later".
    int m_antwort = -1;
    // Raised by the callback that initTestCase() sets in place of a real restart.
    int m_neustarts = 0;
    // Target of the export directories; it lives as long as the test object, so paths stored by a
    // test stay valid while its dialogs use them.
    QTemporaryDir m_ordner;
    // Catalogues of the program's texts as if English were shipped.
    QTemporaryDir m_kataloge;
};

// Sets up what stays the same for the whole run. The profile "Haus" becomes the prefix of
// profile-bound keys such as "Haus/WarenkorbExportTyp".
void TestDlgKordoVerhalten::initTestCase()
{
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    ConfigTest::setupLocale();
    KordoSettings::instance()->setAktuellesProfil(QStringLiteral("Haus"));
    QVERIFY(m_ordner.isValid());
    QVERIFY(m_kataloge.isValid());
    // This single file is what makes English appear beside German in the language choice; without
    // it the tests that pick "en_US" would find no such entry.
    QVERIFY(schreibeKatalog(m_kataloge.path(), QStringLiteral("kordo_en.qm")));
    KordoSprache::setKatalogOrdner(m_kataloge.path());
    // The callback is static to the dialog class and set once, so it holds for dialogs of later
    // tests too. It captures the test object, and init() sets the counter back.
    DlgKordoVerhalten::setNeustart([this] { ++m_neustarts; });
}

void TestDlgKordoVerhalten::init()
{
    m_boxen.clear();
    m_antwort = -1;
    m_neustarts = 0;
    // Answers at once in place of the user, so a box cannot block the run. With m_antwort at -1
    // the restart question gets button 1, its escape button; with m_antwort at 0 it gets the
    // restart.
    TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
        m_boxen << box;
        return m_antwort < 0 ? box.escapeButton : m_antwort;
    });
    TzSettings *store = KordoSettings::getTzSettings();
    // Removes profile-bound keys as well: "Haus/WarenkorbExportTyp" does not start with "Profiles"
    // and goes. The range expression is evaluated once, before the first key is removed.
    for (const QString &key : store->allKeys())
        if (!key.startsWith(QLatin1String("Profiles")))
            store->remove(key);
    // The language has to be stored again after the wipe. With none stored, getSprache() follows
    // the system's locale, and the outcome of the language tests would depend on the machine.
    KordoSettings::instance()->setSprache(QLocale(QLocale::German, QLocale::Germany));
    konfiguration(QString::fromUtf8(standardKonfiguration()));
}

void TestDlgKordoVerhalten::cleanup()
{
    // Runs after a failed test too. A hook may refer to local variables of the test that set it,
    // as in newCataloguePageInFrontAndErrorOverItsPage(), and these are gone by now.
    TzMeldung::setBoxHook({});
}

void TestDlgKordoVerhalten::form()
{
    // Checked before the dialog is shown, so the values come from its construction and not from a
    // show event or a layout pass.
    DlgKordoVerhalten d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Verhaltenseinstellungen"));
    QCOMPARE(d.size(), QSize(734, 606));
    // QIcon has no comparison operator; equal cache keys show that both icons share the same data.
    QCOMPARE(d.windowIcon().cacheKey(), Tz::getIcon(Tz::IconBearbeiten).cacheKey());
    auto *tabs = kind<QTabWidget>(d, "TabWid");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Allgemeines"));
    QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("Externe Katalogsysteme"));
    QCOMPARE(kind<QCheckBox>(d, "Check_verkaufspreise")->text(), QStringLiteral("&Einkaufspreise anzeigen"));
    QCOMPARE(kind<QGroupBox>(d, "Group_waehrung")->title(), QStringLiteral("Zusätzliche &Währung anzeigen"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and would then react to
    // Return. What this means for the keys is tried out in keysOnTheButtons().
    QVERIFY(!kind<QPushButton>(d, "But_ok")->isDefault());
    QVERIFY(!kind<QPushButton>(d, "But_ok")->autoDefault());
    QVERIFY(!kind<QPushButton>(d, "But_abbrechen")->autoDefault());

    auto *sprache = kind<QComboBox>(d, "Combo_sprache");
    // Text and stored value are joined to one string such as "Deutsch=de_DE", so a single
    // comparison covers order, label and the locale name that "OK" will store.
    QStringList sprachen;
    for (int i = 0; i < sprache->count(); ++i)
        sprachen << sprache->itemText(i) + QLatin1Char('=') + sprache->itemData(i).toString();
    QCOMPARE(sprachen, (QStringList{"Deutsch=de_DE", "English=en_US"}));
    auto *waehrung = kind<QComboBox>(d, "Combo_waehrung");
    // The manual entry comes first, followed by the two currencies of the rate table in
    // alphabetical order. Other tests count key presses on this order.
    QCOMPARE(waehrung->count(), 3);
    QCOMPARE(waehrung->itemText(0), QStringLiteral("Manuell"));
    QCOMPARE(waehrung->itemText(1), QStringLiteral("CHF"));
    QCOMPARE(waehrung->itemText(2), QStringLiteral("USD"));
    QCOMPARE(kind<QLabel>(d, "Lblv_kursdatum")->text(),
             QStringLiteral("Letzte Aktualisierung des Währungskurses am 02.03.2026"));
    // The kind of the spin box's unit shows in its suffix: "Lieferzeiten ab 2 Tagen".
    QCOMPARE(kind<SpinAnzahl>(d, "Spin_tage_lieferzeit")->suffix().trimmed(), QStringLiteral("Tagen"));
    zeige(d);
    WidgetEingabe::bild(&d, QStringLiteral("dlgkordoverhalten"));
}

// Takes the options through both directions: values seeded in the store must show in the dialog,
// then changes made in the dialog must be in the store after "OK". Values are seeded against the
// defaults where possible, so a control that ignores the store is noticed.
void TestDlgKordoVerhalten::optionsStoredAndRestored()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->setBestaendeAnzeigen(false);
    settings->setLieferscheineInBestelltstatus(true);
    settings->setAutomatischerWarenkorbExport(true);
    // Type 1 is the entry shown as "CSV"; below, the entry at index 0 is chosen and read back as
    // type 0.
    settings->setWarenkorbExportTyp(1);
    // The first argument picks one of two directories. Number 1 appears in the chooser of the
    // automatic export, number 0 is what the chooser of the manual export writes further down.
    settings->setWarenkorbExportDir(1, QDir(m_ordner.path()));
    // The flag "true" means that the file is extended, shown as "Datei erweitern". That is entry 0
    // of the append choice, so picking entry 1 below turns the stored flag to false.
    settings->setWarenkorbExportDatei(QStringLiteral("bestellt.csv"), true);
    settings->setColorLieferZeitTage(5);
    settings->setColorFilialBestand(true);
    {
        DlgKordoVerhalten d;
        zeige(d);
        QVERIFY(!kind<QCheckBox>(d, "Check_bestaende")->isChecked());
        QVERIFY(kind<QCheckBox>(d, "Check_lieferscheine_in_bestelltstatus")->isChecked());
        QVERIFY(kind<QGroupBox>(d, "Group_automatischer_export")->isChecked());
        QCOMPARE(kind<QComboBox>(d, "Combo_automatischer_export_typ")->currentText(), QStringLiteral("CSV"));
        QCOMPARE(kind<WidDateiSystemAuswahl>(d, "DateisystemAuswahl_automatischer_export")->getDir(),
                 QDir(m_ordner.path()));
        QCOMPARE(kind<QLineEdit>(d, "Lineed_automatischer_export_dateiname")->text(), QStringLiteral("bestellt.csv"));
        QCOMPARE(kind<QComboBox>(d, "Combo_automatischer_export_append")->currentText(),
                 QStringLiteral("Datei erweitern"));
        QCOMPARE(kind<SpinAnzahl>(d, "Spin_tage_lieferzeit")->value(), 5);
        QVERIFY(kind<QCheckBox>(d, "Check_farbe_filialbestand")->isChecked());

        // The four clicks go in both directions. "Check_bestaende" was seeded off and goes on;
        // "Check_neinverkauf" and "Check_farbe_externbestand" are on by default and go off;
        // "Check_bestellreiter_vorschlag" is off by default and goes on.
        klicke(d, "Check_bestaende");
        klicke(d, "Check_neinverkauf");
        klicke(d, "Check_bestellreiter_vorschlag");
        klicke(d, "Check_farbe_externbestand");
        kind<QComboBox>(d, "Combo_automatischer_export_typ")->setCurrentIndex(0);
        kind<QComboBox>(d, "Combo_automatischer_export_append")->setCurrentIndex(1);
        QDir manuell(m_ordner.path());
        QVERIFY(manuell.mkpath(QStringLiteral("manuell")));
        kind<WidDateiSystemAuswahl>(d, "DateisystemAuswahl_manueller_export")
            ->setPfad(m_ordner.filePath(QStringLiteral("manuell")));
        kind<ColorButton>(d, "But_preisfarbe_netto")->setFarbe(QColor(10, 20, 30));
        klicke(d, "But_ok");
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    // The dialog has been destroyed by now, so the following lines read the settings alone. No box
    // may have appeared, since the language was not changed.
    QVERIFY(m_boxen.isEmpty());
    QVERIFY(settings->isBestaendeAnzeigen());
    QVERIFY(!settings->isNeinVerkaufAnzeigen());
    QVERIFY(settings->isBestellreiterTextVorschlag());
    QVERIFY(!settings->isColorExternBestand());
    // Not touched in the dialog: this option, the file name and the five days must come through
    // the confirmation with their seeded values.
    QVERIFY(settings->isColorFilialBestand());
    QCOMPARE(settings->getWarenkorbExportTyp(), 0);
    QVERIFY(!settings->isWarenkorbExportDateiAppend());
    QCOMPARE(settings->getWarenkorbExportDateiName(), QStringLiteral("bestellt.csv"));
    QCOMPARE(settings->getWarenkorbExportDir(0).absolutePath(), m_ordner.filePath(QStringLiteral("manuell")));
    QCOMPARE(settings->getColorLieferZeitTage(), 5);
    // The colour is read from the program-wide colour table, which shows that "OK" also brings it
    // into use.
    QCOMPARE(Tz::getFarbe(Tz::FarbeNettoPreis), QColor(10, 20, 30));
    // The export settings belong to the current profile.
    QVERIFY(KordoSettings::getTzSettings()->contains(QStringLiteral("Haus/WarenkorbExportTyp")));

    // Cancelling stores nothing of the options.
    DlgKordoVerhalten d;
    zeige(d);
    klicke(d, "Check_bestaende");
    klicke(d, "But_abbrechen");
    QVERIFY(settings->isBestaendeAnzeigen());
}

void TestDlgKordoVerhalten::keysOnTheButtons_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<int>("taste");
    QTest::addColumn<int>("ergebnis"); // -1: the dialog stays open
    // In this and the next two rows the focus is in an input control. Return must neither confirm
    // nor cancel there.
    QTest::newRow("Return in a check box") << QStringLiteral("Check_neinverkauf") << int(Qt::Key_Return) << -1;
    QTest::newRow("Return in the language") << QStringLiteral("Combo_sprache") << int(Qt::Key_Return) << -1;
    QTest::newRow("Return in the file name")
        << QStringLiteral("Lineed_automatischer_export_dateiname") << int(Qt::Key_Return) << -1;
    // A push button takes Return only when it is a default or auto-default button. As "OK" is
    // neither, Return leaves the dialog open even with the focus on it, while Space presses it.
    QTest::newRow("Return on OK") << QStringLiteral("But_ok") << int(Qt::Key_Return) << -1;
    QTest::newRow("Space on OK") << QStringLiteral("But_ok") << int(Qt::Key_Space) << int(QDialog::Accepted);
    QTest::newRow("Space on cancel") << QStringLiteral("But_abbrechen") << int(Qt::Key_Space)
                                     << int(QDialog::Rejected);
}

// Neither button is the default: Return confirms nothing by accident, and a
// button takes its keys when it has the focus.
void TestDlgKordoVerhalten::keysOnTheButtons()
{
    QFETCH(QString, feld);
    QFETCH(int, taste);
    QFETCH(int, ergebnis);
    KordoSettings *settings = KordoSettings::instance();
    settings->setBestaendeAnzeigen(true);
    // The group box of the automatic export disables its contents while unchecked. Without this
    // line the row for the file name could not put the focus into its field.
    settings->setAutomatischerWarenkorbExport(true);
    DlgKordoVerhalten d;
    zeige(d);
    // An unsaved change as a probe: the stored value starts as true and the box is now off, so the
    // setting tells afterwards whether the key confirmed the dialog.
    klicke(d, "Check_bestaende");
    QWidget *ziel = kind<QWidget>(d, qPrintable(feld));
    QVERIFY(ziel->isVisible() && ziel->isEnabled());
    ziel->setFocus(Qt::TabFocusReason);
    // A widget may hand its focus on to a proxy, and then the proxy is what the application
    // reports. The comparison is repeated for a while because focus changes can arrive late.
    QTRY_COMPARE(QApplication::focusWidget(), ziel->focusProxy() ? ziel->focusProxy() : ziel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(taste));
    if (ergebnis < 0) {
        QVERIFY(d.isVisible());
        QVERIFY(settings->isBestaendeAnzeigen());
        d.reject();
    } else {
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(d.result(), ergebnis);
        // Accepted must have stored the switched-off option, so false is expected; after Rejected
        // the seeded true must still be there.
        QCOMPARE(settings->isBestaendeAnzeigen(), ergebnis != QDialog::Accepted);
    }
    QVERIFY(m_boxen.isEmpty());
}

// Tab walks the first tab as the form lays it out, from the tab bar to the
// buttons, and Shift+Tab walks the same road back; the directory chooser of
// the export stands between its type and its file name.
void TestDlgKordoVerhalten::tabOrderFollowsTheForm()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->setAutomatischerWarenkorbExport(true);
    settings->setWarenkorbExportDatei(QStringLiteral("bestellt.csv"), true);
    settings->setZusatzWaehrungAnzeigen(true);
    settings->setZusatzWaehrung(QStringLiteral("\u00a4"), 1.5);
    DlgKordoVerhalten d;
    zeige(d);
    const QStringList erwartet{
        "qt_tabwidget_tabbar", "Check_verkaufspreise", "Check_rabatte", "Check_bestaende", "Check_neinverkauf",
        "Check_ersatzartikel", "Check_lieferscheine_in_bestelltstatus", "Check_bestellreiter_vorschlag",
        "Check_offene_posten_anzeigen", "Combo_sprache", "Check_farbe_bestand", "Check_farbe_filialbestand",
        "Check_farbe_externbestand", "Check_farbe_lieferzeit", "Spin_tage_lieferzeit", "But_preisfarbe_netto",
        "But_preisfarbe_brutto", "Group_automatischer_export", "Combo_automatischer_export_typ", "Lineed_pfad",
        "But_suche", "Lineed_automatischer_export_dateiname", "Combo_automatischer_export_append", "Group_waehrung",
        "Combo_waehrung", "Lineed_kurs", "But_ok", "But_abbrechen"};
    // The control that has the focus, by name: a spin box for its line.
    const auto fokus = []() {
        // Either the spin box itself or the line edit inside it may hold the focus. Both are
        // reported under the spin box's name, so the expected list needs one entry for it.
        QWidget *w = QApplication::focusWidget();
        if (w && qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    // Starts at the tab bar explicitly, since the dialog opens with the focus further in.
    kind<QTabWidget>(d, "TabWid")->tabBar()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(fokus(), erwartet.first());
    QStringList vor{fokus()};
    // The list has 28 names, so 27 key presses lead from the first to the last. The whole walk is
    // collected before comparing, and the comparison names the first position that differs.
    for (int i = 1; i < erwartet.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        vor << fokus();
    }
    QCOMPARE(vor, erwartet);
    // Begins on the last control, where the forward walk ended. Names are put at the front, so the
    // way back reads in forward order and can be compared with the same list.
    QStringList zurueck{fokus()};
    for (int i = 1; i < erwartet.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        zurueck.prepend(fokus());
    }
    QCOMPARE(zurueck, erwartet);
}

void TestDlgKordoVerhalten::configurationHidesOptions_data()
{
    QTest::addColumn<QString>("kordo");
    QTest::addColumn<QString>("filialen");
    // Object names of the boxes that must not be visible; the others checked by the test must be.
    QTest::addColumn<QStringList>("versteckt");

    QTest::newRow("everything offered") << "<verkaufspreis show=\"T\"/><rabatt show=\"T\"/>"
                                           "<rechnungen show=\"alle_rechnungen_anzeigen\"/>"
                                        << "<filiale id=\"1\"/><filiale id=\"2\"/>" << QStringList();
    // The "rabatt" element is missing here and the discount option is still expected, so a missing
    // element counts as allowed. Open invoices alone are enough to keep the invoice option.
    QTest::newRow("no prices") << "<verkaufspreis show=\"F\"/><rechnungen show=\"nur_offene_rechnungen\"/>"
                               << "<filiale id=\"1\"/><filiale id=\"2\"/>" << QStringList{"Check_verkaufspreise"};
    // The hidden branch option follows from the number of branches and not from an element of its
    // own: one "filiale" hides it, two show it.
    QTest::newRow("no discounts, no invoices, one branch")
        << "<rabatt show=\"F\"/><rechnungen show=\"nicht_anzeigen\"/>"
        << "<filiale id=\"1\"/>"
        << QStringList{"Check_rabatte", "Check_offene_posten_anzeigen", "Check_farbe_filialbestand"};
}

void TestDlgKordoVerhalten::configurationHidesOptions()
{
    QFETCH(QString, kordo);
    QFETCH(QString, filialen);
    QFETCH(QStringList, versteckt);

    // Replaces the standard configuration set by init(), so only the elements of the row are
    // present.
    konfiguration(QStringLiteral("<kordo>") + kordo + QStringLiteral("</kordo><filialen>") + filialen
                  + QStringLiteral("</filialen>"));
    KordoSettings *settings = KordoSettings::instance();
    // Opposite values are stored on purpose: true for one option and false for the other. A
    // confirmation that wrote a fixed state for hidden boxes would change at least one of them.
    settings->setColorFilialBestand(true);
    settings->setOffenePostenAnzeigen(false);
    DlgKordoVerhalten d;
    zeige(d);
    // "Check_bestaende" appears in no row's list. It is the counter-check that an option the
    // configuration does not govern stays visible.
    for (const char *name : {"Check_verkaufspreise", "Check_rabatte", "Check_offene_posten_anzeigen",
                             "Check_farbe_filialbestand", "Check_bestaende"})
        QCOMPARE(kind<QCheckBox>(d, name)->isVisible(), !versteckt.contains(QLatin1String(name)));
    // Hidden options keep their stored state through a confirmation.
    klicke(d, "But_ok");
    QVERIFY(settings->isColorFilialBestand());
    QVERIFY(!settings->isOffenePostenAnzeigen());
    QVERIFY(settings->getVerkaufspreiseFlag());
}

// The window opens with the keyboard in its first option, not on the tabs:
// a space typed at once switches that option.
void TestDlgKordoVerhalten::opensWithTheKeyboardInTheFirstOption()
{
    DlgKordoVerhalten d;
    zeige(d);
    // The application reports a focus widget only for its active window, so the test waits for
    // that before asking.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    auto *preise = kind<QCheckBox>(d, "Check_verkaufspreise");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(preise));
    // Compared with the state before the key, so the check does not depend on the option's
    // default.
    const bool vorher = preise->isChecked();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(preise->isChecked(), !vorher);
    QVERIFY(FensterPruefung::fokusAusserhalbDerFelder(&d).isEmpty());
}

// Discounts depend on prices. Unticking the prices both clears and disables the discount box, and
// "OK" stores false for the two of them. The second half repeats this with the price box hidden,
// where only the stored flag can carry the dependency.
void TestDlgKordoVerhalten::noPricesNoDiscounts()
{
    DlgKordoVerhalten d;
    zeige(d);
    auto *rabatte = kind<QCheckBox>(d, "Check_rabatte");
    QVERIFY(rabatte->isChecked());
    QVERIFY(rabatte->isEnabled());
    klicke(d, "Check_verkaufspreise");
    QVERIFY(!rabatte->isChecked());
    QVERIFY(!rabatte->isEnabled());
    klicke(d, "But_ok");
    QVERIFY(!KordoSettings::instance()->getVerkaufspreiseFlag());
    QVERIFY(!KordoSettings::instance()->getRabatteFlag());

    // Hidden by the server, the stored "no prices" still disables discounts.
    konfiguration(QStringLiteral("<kordo><verkaufspreis show=\"F\"/></kordo>"));
    DlgKordoVerhalten wieder;
    zeige(wieder);
    QVERIFY(!kind<QCheckBox>(wieder, "Check_verkaufspreise")->isVisible());
    QVERIFY(!kind<QCheckBox>(wieder, "Check_rabatte")->isEnabled());
}

// Off is stored as the number 0, with no flag of its own. Traced: the spin box starts at 2 and is
// set to 4, the box is unticked, "OK" stores 0; a new dialog reads 0, leaves the box unticked and
// shows the default 2 again in a disabled spin box. The 4 is not kept.
void TestDlgKordoVerhalten::deliveryTimeColourOff()
{
    {
        DlgKordoVerhalten d;
        zeige(d);
        auto *spin = kind<SpinAnzahl>(d, "Spin_tage_lieferzeit");
        QVERIFY(kind<QCheckBox>(d, "Check_farbe_lieferzeit")->isChecked());
        QCOMPARE(spin->value(), 2);
        spin->setValue(4);
        klicke(d, "Check_farbe_lieferzeit");
        QVERIFY(!spin->isEnabled());
        klicke(d, "But_ok");
    }
    QCOMPARE(KordoSettings::instance()->getColorLieferZeitTage(), 0);
    // Not shown: box, value and enabled state must be right from construction on.
    DlgKordoVerhalten d;
    QVERIFY(!kind<QCheckBox>(d, "Check_farbe_lieferzeit")->isChecked());
    QCOMPARE(kind<SpinAnzahl>(d, "Spin_tage_lieferzeit")->value(), 2);
    QVERIFY(!kind<SpinAnzahl>(d, "Spin_tage_lieferzeit")->isEnabled());
}

void TestDlgKordoVerhalten::appendChoiceNeedsFileName()
{
    DlgKordoVerhalten d;
    zeige(d);
    auto *name = kind<QLineEdit>(d, "Lineed_automatischer_export_dateiname");
    auto *anhaengen = kind<QComboBox>(d, "Combo_automatischer_export_append");
    // The group has to be on, otherwise it would disable the append choice itself and the check
    // after it would say nothing about the file name.
    kind<QGroupBox>(d, "Group_automatischer_export")->setChecked(true);
    QVERIFY(!anhaengen->isEnabled());
    // Three blanks are not a file name, so the choice stays closed; it opens with "x.txt". The
    // name stored in the end carries no blanks.
    WidgetEingabe::tippe(name, QStringLiteral("   "));
    QVERIFY(!anhaengen->isEnabled());
    WidgetEingabe::tippe(name, QStringLiteral("x.txt"));
    QVERIFY(anhaengen->isEnabled());
    klicke(d, "But_ok");
    QCOMPARE(KordoSettings::instance()->getWarenkorbExportDateiName(), QStringLiteral("x.txt"));
}

// The rate of a currency from the table is shown but cannot be edited. The test also follows when
// the choice is stored: not at the moment of choosing, not on "Abbrechen", but on "OK".
void TestDlgKordoVerhalten::currencyFromRateTableStoredOnOk()
{
    KordoSettings *settings = KordoSettings::instance();
    // "XYZ" does not occur in the rate table, so the dialog cannot select it.
    settings->setZusatzWaehrung(QStringLiteral("XYZ"), 0.0);
    const QByteArray vorher = einstellungsDatei();
    // "Abbrechen" has to come first. It must leave "XYZ" in the store, which is also the starting
    // point the second pass expects; after "OK" the store holds USD.
    for (const char *knopf : {"But_abbrechen", "But_ok"}) {
        DlgKordoVerhalten d;
        zeige(d);
        auto *combo = kind<QComboBox>(d, "Combo_waehrung");
        auto *kurs = kind<QLineEdit>(d, "Lineed_kurs");
        // An unknown stored currency leaves the manual entry; its rate field is open.
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!kurs->isReadOnly());
        QVERIFY(!kind<QLabel>(d, "Lblv_kursdatum")->isVisible());

        // The user switches the currency on and picks the last entry, "USD",
        // with the keyboard.
        kind<QGroupBox>(d, "Group_waehrung")->setChecked(true);
        combo->setFocus();
        // From "Manuell" at index 0 the first press goes to CHF and the second to USD. The rate
        // 1.0842 then appears with a decimal comma and four places.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("USD"));
        QCOMPARE(kurs->text(), QStringLiteral("1,0842"));
        QVERIFY(kurs->isReadOnly());
        QVERIFY(kind<QLabel>(d, "Lblv_kursdatum")->isVisible());
        QVERIFY(kind<QLabel>(d, "Lblf_kurshinweis")->isVisible());
        // Held by the dialog until "OK".
        QCOMPARE(settings->getZusatzWaehrung(), QStringLiteral("XYZ"));
        klicke(d, knopf);
        if (qstrcmp(knopf, "But_abbrechen") == 0)
            QCOMPARE(einstellungsDatei(), vorher);
    }
    QCOMPARE(settings->getZusatzWaehrung(), QStringLiteral("USD"));
    // The stored rate is the number from the table; QCOMPARE compares doubles with a small
    // tolerance.
    QCOMPARE(settings->getZusatzWaehrungsKurs(), 1.0842);
    QVERIFY(settings->isZusatzWaehrungAnzeigen());
}

void TestDlgKordoVerhalten::manualRate_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<double>("kurs");
    QTest::newRow("decimal comma") << "1,5" << 1.5;
    QTest::newRow("decimal point") << "1.5" << 1.5;
    // An emptied field is valid input and stands for the rate 0.
    QTest::newRow("empty") << "" << 0.0;
}

void TestDlgKordoVerhalten::manualRate()
{
    QFETCH(QString, eingabe);
    QFETCH(double, kurs);
    KordoSettings *settings = KordoSettings::instance();
    settings->setZusatzWaehrung(QStringLiteral("\u00a4"), 2.0);
    settings->setZusatzWaehrungAnzeigen(true);
    DlgKordoVerhalten d;
    zeige(d);
    auto *feld = kind<QLineEdit>(d, "Lineed_kurs");
    QCOMPARE(feld->text(), QStringLiteral("2,0000"));
    // With the manual currency switched on, the rate field has the focus on opening, not the first
    // option. The question goes to the dialog, so the window need not be active.
    QCOMPARE(d.focusWidget(), static_cast<QWidget *>(feld));
    // The field is cleared by hand because the row "empty" types nothing; otherwise "2,0000" would
    // remain and 2.0 would be stored.
    QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(feld, Qt::Key_Backspace);
    WidgetEingabe::tippe(feld, eingabe);
    QCOMPARE(settings->getZusatzWaehrungsKurs(), 2.0);
    // Another currency shown and the manual one again: the typed rate is back.
    auto *combo = kind<QComboBox>(d, "Combo_waehrung");
    combo->setFocus();
    // CHF overwrites the field with its own rate, so the typed one can only come back from what
    // the dialog holds. It returns as a formatted number and not as the typed text: "1.5" and
    // "1,5" lead to the same display.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("CHF"));
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(feld->text(), Tz::numberToString(kurs, 4, true, true));
    // Switching currencies must not store anything either; the old rate stands until "OK".
    QCOMPARE(settings->getZusatzWaehrungsKurs(), 2.0);
    klicke(d, "But_ok");
    QCOMPARE(settings->getZusatzWaehrung(), QStringLiteral("\u00a4"));
    QCOMPARE(settings->getZusatzWaehrungsKurs(), kurs);
    QVERIFY(settings->isZusatzWaehrungAnzeigen());
}

void TestDlgKordoVerhalten::languagesOfferedAreShipped_data()
{
    QTest::addColumn<QStringList>("dateien"); // in the catalogue folder; "-": the program's own folder
    QTest::addColumn<QStringList>("sprachen");

    QTest::newRow("as shipped") << QStringList{"-"} << QStringList{"Deutsch"};
    QTest::newRow("no catalogues") << QStringList() << QStringList{"Deutsch"};
    // Catalogues of Qt alone translate its own texts but not those of the program, so they do not
    // add a language.
    QTest::newRow("only Qt's catalogues") << QStringList{"qtbase_en.qm", "qt_fr.qm"} << QStringList{"Deutsch"};
    // Both forms of the file name count, language alone as in "kordo_en.qm" and language with
    // country as in "kordo_fr_FR.qm".
    QTest::newRow("the program's texts in English and French")
        << QStringList{"kordo_en.qm", "kordo_fr_FR.qm", "qtbase_en.qm"} << QStringList{"Deutsch", "English", "Français"};
    // The "!" is a mark for the test, cut off before the file is created: the file exists but has
    // no content, and this must not be enough to offer Polish.
    QTest::newRow("an empty catalogue") << QStringList{"kordo_pl.qm!"} << QStringList{"Deutsch"};
}

// Only languages the client speaks throughout are offered: German, and those
// whose catalogue of the program's own texts is shipped.
void TestDlgKordoVerhalten::languagesOfferedAreShipped()
{
    QFETCH(QStringList, dateien);
    QFETCH(QStringList, sprachen);

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    if (dateien == QStringList{"-"}) {
        KordoSprache::setKatalogOrdner(QString());
    } else {
        KordoSprache::setKatalogOrdner(ordner.path());
        for (QString datei : dateien) {
            const bool leer = datei.endsWith('!');
            datei.remove('!');
            // Opening for writing creates the file, and the temporary QFile closes it again at
            // once, which leaves zero bytes. Otherwise schreibeKatalog() puts some content in.
            QVERIFY(leer ? QFile(ordner.filePath(datei)).open(QIODevice::WriteOnly)
                         : schreibeKatalog(ordner.path(), datei));
        }
    }
    DlgKordoVerhalten d;
    zeige(d);
    // The dialog has gathered its languages during construction, so the folder can be set back
    // here. It is done before the comparisons, because a failing one returns at once and later
    // tests would be left without English.
    KordoSprache::setKatalogOrdner(m_kataloge.path());
    auto *combo = kind<QComboBox>(d, "Combo_sprache");
    QStringList gezeigt;
    for (int i = 0; i < combo->count(); ++i)
        gezeigt << combo->itemText(i);
    QCOMPARE(gezeigt, sprachen);
    QCOMPARE(combo->currentText(), QStringLiteral("Deutsch"));
}

void TestDlgKordoVerhalten::languageChangeAsksForRestart_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("gewaehlt"); // empty: nothing chosen
    // Button the hook presses if the question comes: 0 restarts now, 1 later. In rows without a
    // question the value has no effect.
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QString>("neu");
    QTest::addColumn<int>("neustarts");

    QTest::newRow("unchanged") << "de_DE" << "de_DE" << 0 << "de_DE" << 0;
    // Stored before, but its catalogue is not shipped: the client speaks
    // German, the choice shows it, and "OK" without a change asks nothing.
    QTest::newRow("Spanish shows German, nothing asked") << "es_ES" << "" << 0 << "es_ES" << 0;
    QTest::newRow("French shows German, nothing asked") << "fr_FR" << "" << 1 << "fr_FR" << 0;
    // This row and the next differ in the answer alone. The new language is stored in both; only
    // the answer 0 leads to a restart.
    QTest::newRow("English, restart later") << "de_DE" << "en_US" << 1 << "en_US" << 0;
    QTest::newRow("English, restart now") << "de_DE" << "en_US" << 0 << "en_US" << 1;
    QTest::newRow("German again, restart now") << "en_US" << "de_DE" << 0 << "de_DE" << 1;
}

void TestDlgKordoVerhalten::languageChangeAsksForRestart()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, gewaehlt);
    QFETCH(int, antwort);
    QFETCH(QString, neu);
    QFETCH(int, neustarts);

    // Set before the dialog is built, as the dialog compares the later choice with what it found.
    KordoSettings::instance()->setSprache(QLocale(gespeichert));
    m_antwort = antwort;
    DlgKordoVerhalten d;
    zeige(d);
    auto *combo = kind<QComboBox>(d, "Combo_sprache");
    // An empty choice leaves the box alone. The stored language is not offered then, so the
    // display falls back to German, and "OK" must still keep the stored name: "es_ES" stays
    // "es_ES".
    if (gewaehlt.isEmpty())
        QCOMPARE(combo->currentText(), QStringLiteral("Deutsch"));
    else
        combo->setCurrentIndex(combo->findData(gewaehlt));
    // findData() gives -1 for a language that is not offered, and that would clear the choice. The
    // test stops here instead of confirming an empty one.
    QVERIFY(combo->currentIndex() >= 0);
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(KordoSettings::instance()->getSprache().name(), neu);
    QCOMPARE(m_neustarts, neustarts);
    // Stored and expected language being equal means that no question may have come up, so the
    // checks on the box below do not apply.
    if (neu == gespeichert) {
        QVERIFY(m_boxen.isEmpty());
        return;
    }
    QCOMPARE(m_boxen.size(), 1);
    const TzMeldung::Box &box = m_boxen.first();
    QCOMPARE(box.titel, QStringLiteral("Information"));
    QCOMPARE(box.text, QStringLiteral("Pelmora kordo muss neu gestartet werden, damit die Spracheinstellungen "
                                      "aktiviert werden. Soll der Neustart nun durchgeführt werden?"));
    QCOMPARE(box.buttons.mid(0, 2), (QStringList{"Ja, jetzt neu starten", "Nein, später manuell neu starten"}));
    // value() returns an empty string beyond the end of the list, so this holds for a list of two
    // as well as for one padded with empty texts.
    QVERIFY(box.buttons.value(2).isEmpty());
    QCOMPARE(box.defaultButton, 0);
    // Escape means "later": closing the question in that way must not restart the program.
    QCOMPARE(box.escapeButton, 1);
}

// On a machine whose locale is French (and nothing stored), the choice shows
// German, which the client speaks there; "OK" without a change asks for no
// restart and stores no language. The system's locale is read once per
// process, so the case runs again in a process started on such a machine.
void TestDlgKordoVerhalten::okOnAForeignMachineAsksNothing()
{
    // The parent process takes this branch, starts itself again with a French environment and
    // judges the child's output. In the child the system language is French, so it skips the
    // branch and runs the checks at the end.
    if (QLocale::system().language() != QLocale::French) {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG; any of them left over from the caller could
        // keep the child from being French.
        for (const char *name : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
            umgebung.remove(QString::fromLatin1(name));
        umgebung.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        QProcess franzoesisch;
        franzoesisch.setProcessEnvironment(umgebung);
        franzoesisch.setProcessChannelMode(QProcess::MergedChannels);
        // Naming the test function as argument limits the child to this one test, with
        // initTestCase() and init() still run around it.
        franzoesisch.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("okOnAForeignMachineAsksNothing")});
        QVERIFY(franzoesisch.waitForFinished(120000));
        const QByteArray ausgabe = franzoesisch.readAll();
        // Qt Test returns the number of failures as exit code. The child's merged output serves as
        // the message, so the reason for a failure is visible in the parent's log.
        QVERIFY2(franzoesisch.exitCode() == 0, ausgabe.constData());
        // The exit code alone would also be 0 for a skipped test, so the line reporting the pass
        // is required as well.
        QVERIFY2(ausgabe.contains("PASS   : TestDlgKordoVerhalten::okOnAForeignMachineAsksNothing()"),
                 ausgabe.constData());
        return;
    }
    TzSettings *store = KordoSettings::getTzSettings();
    // init() has stored German; only without the key does the language follow the system's locale,
    // as the next line confirms.
    store->remove(QStringLiteral("Sprache"));
    QCOMPARE(KordoSettings::instance()->getSprache().name(), QStringLiteral("fr_FR"));
    DlgKordoVerhalten d;
    zeige(d);
    QCOMPARE(kind<QComboBox>(d, "Combo_sprache")->currentText(), QStringLiteral("Deutsch"));
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(m_boxen.isEmpty());
    QCOMPARE(m_neustarts, 0);
    QVERIFY(!store->contains(QStringLiteral("Sprache")));
}

void TestDlgKordoVerhalten::holdsTecDocSettingsWhileOpen()
{
    // Measured against the count before, since other users may hold the settings at the same time.
    // The dialog counts from construction on, without being shown, and its destructor gives the
    // use back at the end of the inner scope.
    const int vorher = TecDocSettings::getAnzahlNutzungen();
    {
        DlgKordoVerhalten d;
        QCOMPARE(TecDocSettings::getAnzahlNutzungen(), vorher + 1);
    }
    // Released, so the next user reads the settings afresh.
    QCOMPARE(TecDocSettings::getAnzahlNutzungen(), vorher);
}

void TestDlgKordoVerhalten::tecdocPageShownAndSaved_data()
{
    QTest::addColumn<bool>("katalog");
    QTest::addColumn<bool>("ok");

    QTest::newRow("catalogue offered, OK") << true << true;
    QTest::newRow("catalogue offered, cancel") << true << false;
    QTest::newRow("no catalogue, OK") << false << true;
}

void TestDlgKordoVerhalten::tecdocPageShownAndSaved()
{
    QFETCH(bool, katalog);
    QFETCH(bool, ok);

    QString konfig = QString::fromUtf8(standardKonfiguration());
    // The replaced text must match standardKonfiguration() character for character; otherwise
    // nothing is replaced and the row would run with the catalogue still on.
    if (!katalog)
        konfig.replace(QStringLiteral("<tecdoc_katalog show=\"T\"/>"), QStringLiteral("<tecdoc_katalog show=\"F\"/>"));
    konfiguration(konfig);
    TzSettings *store = KordoSettings::getTzSettings();
    // Makes sure that the key found later was written by this dialog and not left over.
    QVERIFY(!store->contains(TecDocSettings::getSettingsKey()));

    DlgKordoVerhalten d;
    zeige(d);
    auto *tabs = kind<QTabWidget>(d, "TabWid");
    QStringList titel;
    for (int i = 0; i < tabs->count(); ++i)
        titel << tabs->tabText(i);
    QCOMPARE(titel.contains(QStringLiteral("Internes Katalogsystem")), katalog);
    if (katalog) {
        QCOMPARE(titel, (QStringList{"Allgemeines", "Internes Katalogsystem", "Externe Katalogsysteme"}));
        tabs->setCurrentIndex(1);
        QVERIFY(kind<QWidget>(d, "TecDocEinstellungen")->isVisible());
        // Switches the small view on, from its default off. That gives the value expected below:
        // true where the page could be used, and false where it was saved untouched.
        klicke(d, "Check_miniansicht");
    }
    klicke(d, ok ? "But_ok" : "But_abbrechen");
    QCOMPARE(d.result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Without the tab the page is still saved, with what it loaded.
    QCOMPARE(store->contains(TecDocSettings::getSettingsKey()), ok);
    if (ok)
        QCOMPARE(store->getJson(TecDocSettings::getSettingsKey()).object().value(QStringLiteral("minansicht")).toBool(),
                 katalog);
}

// Covers the path from stored catalogue systems to pages and back: one seeded system is loaded, a
// second is added by hand, both are stored, and a removal that is cancelled has no effect.
void TestDlgKordoVerhalten::catalogueSystemsLoadedAndStored()
{
    TzSettings *store = KordoSettings::getTzSettings();
    {
        // The inner scope ends this settings object before the dialog reads the same store. Type
        // 15 has the user and password fields used by the PartsFinder pages.
        KatalogSystemSettings vorher(store);
        vorher.addKatalogSystem(15, QStringLiteral("Werkstatt"), QString(), QString(), true, false, 1, false,
                                QStringLiteral("pf-kunde"), QStringLiteral("pf-pass"), 0, QString(), QString());
    }
    {
        DlgKordoVerhalten d;
        zeige(d);
        WidKatalogSysteme *kataloge = zeigeKataloge(d);
        QVERIFY(kataloge);
        auto *tabs = kind<QTabWidget>(*kataloge, "TabWid_kataloge");
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Werkstatt"));
        // The pages are those of the ordering client: the MDM type is not offered.
        QCOMPARE(kataloge->getModus(), 1);
        QCOMPARE(kind<QComboBox>(*tabs->widget(0), "Combo_warenkorb_typ")->findData(7), -1);

        // The user adds a Nextis basket service and fills in its fields.
        WidKatalogSystem *nextis = fuegeHinzu(kataloge, 14);
        QVERIFY(nextis);
        tippeIn(*nextis, "Lineed_warenkorb_name", QStringLiteral("Nextis Nord"));
        // The tab's title follows the name field while it is being typed, before anything is
        // stored.
        QCOMPARE(tabs->tabText(1), QStringLiteral("Nextis Nord"));
        tippeIn(*nextis, "Lineed_nextis_server", QStringLiteral("nextis.example"));
        tippeIn(*nextis, "Lineed_nextis_pass", QStringLiteral("np"));
        tippeIn(*nextis, "Lineed_nextis_pelmora_knr", QStringLiteral("4711"));
        tippeIn(*nextis, "Lineed_nextis_pelmora_pass", QStringLiteral("kp"));
        WidgetEingabe::bild(&d, QStringLiteral("dlgkordoverhalten_kataloge"));
        klicke(d, "But_ok");
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(m_boxen.isEmpty());
    }
    // Both systems are stored, in tab order.
    {
        const KatalogSystemSettings gespeichert(store);
        QCOMPARE(gespeichert.count(), 2);
        QCOMPARE(gespeichert.getTyp(0), 15);
        QCOMPARE(gespeichert.getUser(0), QStringLiteral("pf-kunde"));
        QCOMPARE(gespeichert.getPass(0), QStringLiteral("pf-pass"));
        QCOMPARE(gespeichert.getTyp(1), 14);
        QCOMPARE(gespeichert.getName(1), QStringLiteral("Nextis Nord"));
        // Shows where the fields of this type end up: the server is kept as path, the customer
        // number "4711" as user, "np" as password and "kp" as second password.
        QCOMPARE(gespeichert.getPfad(1), QStringLiteral("nextis.example"));
        QCOMPARE(gespeichert.getUser(1), QStringLiteral("4711"));
        QCOMPARE(gespeichert.getPass(1), QStringLiteral("np"));
        QCOMPARE(gespeichert.getSubPass(1), QStringLiteral("kp"));
    }

    // Removing a system and cancelling stores nothing.
    {
        DlgKordoVerhalten d;
        zeige(d);
        WidKatalogSysteme *kataloge = zeigeKataloge(d);
        QVERIFY(kataloge);
        auto *tabs = kind<QTabWidget>(*kataloge, "TabWid_kataloge");
        QCOMPARE(tabs->count(), 2);
        // The button at the right of a tab removes its page from the widget at once. The store
        // still holds both systems, which the last line confirms with a freshly read object.
        QTest::mouseClick(tabs->tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton);
        QCOMPARE(tabs->count(), 1);
        klicke(d, "But_abbrechen");
    }
    QCOMPARE(KatalogSystemSettings(store).count(), 2);
}

void TestDlgKordoVerhalten::refusingCataloguePageKeepsDialogOpen_data()
{
    QTest::addColumn<bool>("spracheWechseln");
    QTest::newRow("same language") << false;
    // The restart is asked for only once the pages take their input.
    QTest::newRow("new language, restart now") << true;
}

// "OK" has to ask the pages before it stores or offers anything. If one refuses, nothing is
// written, not even options from other tabs, and the dialog stays open so that the input can be
// completed.
void TestDlgKordoVerhalten::refusingCataloguePageKeepsDialogOpen()
{
    QFETCH(bool, spracheWechseln);

    TzSettings *store = KordoSettings::getTzSettings();
    {
        KatalogSystemSettings vorher(store);
        vorher.addKatalogSystem(15, QStringLiteral("Bleibt"), QString(), QString(), true, false, 1, false,
                                QStringLiteral("a"), QStringLiteral("b"), 0, QString(), QString());
    }
    // Taken after the seeding, so the snapshot already contains the system "Bleibt".
    const QByteArray dateiVorher = einstellungsDatei();
    // Would restart as soon as the question came. The count of 0 after the first "OK" therefore
    // proves that a refusing page comes before the question.
    m_antwort = 0;
    DlgKordoVerhalten d;
    zeige(d);
    klicke(d, "Check_bestaende");
    if (spracheWechseln)
        kind<QComboBox>(d, "Combo_sprache")->setCurrentIndex(
            kind<QComboBox>(d, "Combo_sprache")->findData(QStringLiteral("en_US")));
    WidKatalogSysteme *kataloge = zeigeKataloge(d);
    QVERIFY(kataloge);
    // A PartsFinder page without its user name.
    WidKatalogSystem *seite = fuegeHinzu(kataloge, 15);
    QVERIFY(seite);
    // The password alone is typed, so the missing user name is the one reason for the refusal.
    tippeIn(*seite, "Lineed_partsfinder_pass", QStringLiteral("pw"));
    klicke(d, "But_ok");

    QVERIFY(d.isVisible());
    QVERIFY(d.result() != int(QDialog::Accepted));
    // Exactly one box, the error: in the row with a new language the restart question must not
    // have been shown as well.
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.last().titel, QStringLiteral("Fehler"));
    QCOMPARE(m_boxen.last().text, QStringLiteral("Es muss ein Benutzername für den Warenkorb angegeben werden."));
    // The focus is in the field that has to be filled, so the user can type at once.
    QCOMPARE(QApplication::focusWidget(), kind<QWidget>(*seite, "Lineed_partsfinder_user"));
    QCOMPARE(m_neustarts, 0);
    // Nothing is stored while a page refuses.
    QCOMPARE(einstellungsDatei(), dateiVorher);

    // With the user name typed in, OK goes through; the new language asks
    // for its restart now.
    m_boxen.clear();
    tippeIn(*seite, "Lineed_partsfinder_user", QStringLiteral("pf"));
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Now one box for a new language, the restart question, and none for the same language.
    QCOMPARE(m_boxen.size(), spracheWechseln ? 1 : 0);
    QCOMPARE(m_neustarts, spracheWechseln ? 1 : 0);
    QVERIFY(!KordoSettings::instance()->isBestaendeAnzeigen());
    QCOMPARE(KordoSettings::instance()->getSprache().name(),
             spracheWechseln ? QStringLiteral("en_US") : QStringLiteral("de_DE"));
    const KatalogSystemSettings gespeichert(store);
    QCOMPARE(gespeichert.count(), 2);
    // Index 1 is the page added by hand; the seeded system keeps its place in front of it.
    QCOMPARE(gespeichert.getUser(1), QStringLiteral("pf"));
}

// A catalogue the user adds comes to the front with the focus in its first
// required field: neither in "Exportverzeichnis", whose selected text the
// next key would replace, nor on another page. The message about a page that
// refuses its input shows over that page, on the catalogue tab.
void TestDlgKordoVerhalten::newCataloguePageInFrontAndErrorOverItsPage()
{
    DlgKordoVerhalten d;
    zeige(d);
    WidKatalogSysteme *kataloge = zeigeKataloge(d);
    QVERIFY(kataloge);
    auto *tabs = kind<QTabWidget>(*kataloge, "TabWid_kataloge");
    auto *exportFeld = kind<WidDateiSystemAuswahl>(d, "DateisystemAuswahl_manueller_export")->findChild<QLineEdit *>();
    // A precondition: in an empty field there would be no text to select, and the check below
    // would prove nothing.
    QVERIFY(!exportFeld->text().isEmpty());

    // The first one by keyboard from the empty panel.
    auto *leer = kind<QToolButton>(*kataloge, "But_add");
    leer->setFocus(Qt::TabFocusReason);
    QTest::keyClick(leer, Qt::Key_Space);
    QCOMPARE(tabs->count(), 1);
    auto *erste = qobject_cast<WidKatalogSystem *>(tabs->widget(0));
    QCOMPARE(QApplication::focusWidget(), kind<WidDateiSystemAuswahl>(*erste, "DateiSystemAuswahl_tecdoc")
                                              ->findChild<QLineEdit *>());
    QVERIFY(!exportFeld->hasSelectedText());
    // The keys go to whichever widget has the focus, as with a real keyboard. They also give the
    // first page its basket file, so later only the second page has something missing.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("TCDBEST3.TXT"));
    QCOMPARE(exportFeld->text().contains(QStringLiteral("TCDBEST3")), false);

    // The second one with the corner button: its page comes to the front.
    QTest::mouseClick(tabs->cornerWidget(Qt::TopLeftCorner), Qt::LeftButton);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 1);
    WidgetEingabe::bild(&d, QStringLiteral("dlgkordoverhalten_neuer_katalog"));
    auto *zweite = qobject_cast<WidKatalogSystem *>(tabs->widget(1));
    QCOMPARE(QApplication::focusWidget(), kind<WidDateiSystemAuswahl>(*zweite, "DateiSystemAuswahl_tecdoc")
                                              ->findChild<QLineEdit *>());

    // The user goes back to the first page, then to the first tab, and
    // presses OK with the second page's basket file missing.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(0).center());
    auto *dialogTabs = kind<QTabWidget>(d, "TabWid");
    QTest::mouseClick(dialogTabs->tabBar(), Qt::LeftButton, Qt::NoModifier, dialogTabs->tabBar()->tabRect(0).center());
    QCOMPARE(dialogTabs->currentIndex(), 0);
    QStringList lageBeiDerMeldung;
    // Replaces the hook of init() for this test, to note which tabs are current at the moment the
    // message appears; afterwards it would be too late to tell. init() sets the usual hook again
    // for the next test.
    TzMeldung::setBoxHook([&](const TzMeldung::Box &box) {
        m_boxen << box;
        lageBeiDerMeldung << dialogTabs->currentWidget()->objectName() + QLatin1Char('|')
                                 + QString::number(tabs->currentIndex());
        return box.escapeButton;
    });
    klicke(d, "But_ok");
    QVERIFY(d.isVisible());
    QCOMPARE(m_boxen.size(), 1);
    QCOMPARE(m_boxen.first().text, QStringLiteral("Es muss eine Datei für den Warenkorb angegeben werden."));
    // Read as outer page and inner index: the catalogue tab is in front and shows page 1, the
    // second catalogue.
    QCOMPARE(lageBeiDerMeldung, QStringList{QStringLiteral("tab_externe_katalogsysteme|1")});
    QCOMPARE(QApplication::focusWidget(), kind<WidDateiSystemAuswahl>(*zweite, "DateiSystemAuswahl_tecdoc")
                                              ->findChild<QLineEdit *>());
}

// Every way out of the dialog but a confirmed "OK" leaves the settings file
// byte for byte as it was: "Abbrechen", Escape, the window closed, and "OK"
// whose question about the open baskets was cancelled (the dialog stays open
// then, and is left with "Abbrechen"). Edits of every kind are made first:
// an option, the additional currency with a typed rate, a catalogue, and
// perhaps a new language whose restart is wanted now or later.
void TestDlgKordoVerhalten::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<int>("neustartAntwort"); // -1: the language stays
    QTest::newRow("Abbrechen") << "abbrechen" << -1;
    QTest::newRow("Escape") << "escape" << -1;
    QTest::newRow("window closed") << "schliessen" << -1;
    QTest::newRow("OK, baskets kept") << "ok" << -1;
    QTest::newRow("new language, Abbrechen") << "abbrechen" << 0;
    QTest::newRow("new language, restart now, baskets kept") << "ok" << 0;
    QTest::newRow("new language, restart later, baskets kept") << "ok" << 1;
}

void TestDlgKordoVerhalten::cancelChangesNothing()
{
    QFETCH(QString, weg);
    QFETCH(int, neustartAntwort);
    // Starts from a currency of the rate table, so that changing to a typed rate is a real edit
    // and would show in the file.
    KordoSettings::instance()->setZusatzWaehrung(QStringLiteral("USD"), 1.0842);
    const QByteArray vorher = einstellungsDatei();
    m_antwort = neustartAntwort;
    int gefragt = 0;
    DlgKordoVerhalten d;
    // Refuses on each call, which stands for the user keeping the open baskets, and counts how
    // often "OK" asked.
    d.setFreigabe([&gefragt]() {
        ++gefragt;
        return false;
    });
    zeige(d);
    klicke(d, "Check_bestaende");
    kind<QGroupBox>(d, "Group_waehrung")->setChecked(true);
    auto *combo = kind<QComboBox>(d, "Combo_waehrung");
    combo->setFocus();
    // USD stands at index 2, so two presses of Up lead to the manual entry, where the rate field
    // can be edited.
    while (combo->currentIndex() > 0)
        QTest::keyClick(combo, Qt::Key_Up);
    auto *kurs = kind<QLineEdit>(d, "Lineed_kurs");
    QTest::keyClick(kurs, Qt::Key_A, Qt::ControlModifier);
    WidgetEingabe::tippe(kurs, QStringLiteral("3,25"));
    if (neustartAntwort >= 0) {
        auto *sprache = kind<QComboBox>(d, "Combo_sprache");
        sprache->setCurrentIndex(sprache->findData(QStringLiteral("en_US")));
    }
    WidKatalogSysteme *kataloge = zeigeKataloge(d);
    QVERIFY(kataloge);
    WidKatalogSystem *seite = fuegeHinzu(kataloge, 15);
    QVERIFY(seite);
    // User and password are both filled in so that the page accepts its input. In the "ok" rows
    // the refusal can then come only from the question about the baskets.
    tippeIn(*seite, "Lineed_partsfinder_user", QStringLiteral("pf"));
    tippeIn(*seite, "Lineed_partsfinder_pass", QStringLiteral("pw"));
    // The edits alone must not have written anything, whichever way the dialog is left afterwards.
    QCOMPARE(einstellungsDatei(), vorher);

    if (weg == QLatin1String("ok")) {
        klicke(d, "But_ok");
        QVERIFY(d.isVisible());
        QCOMPARE(gefragt, 1);
        // The restart question is shown only with a new language. Even when it was answered with
        // "now", the refused release keeps the file unchanged.
        QCOMPARE(m_boxen.size(), neustartAntwort >= 0 ? 1 : 0);
        QCOMPARE(einstellungsDatei(), vorher);
        // The dialog is still open here, so the row goes on with "Abbrechen" in the branch below.
        // Changing the value affects only the local copy of the row.
        weg = QStringLiteral("abbrechen");
    }
    if (weg == QLatin1String("abbrechen"))
        klicke(d, "But_abbrechen");
    else if (weg == QLatin1String("escape"))
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        d.close();
    QVERIFY(!d.isVisible());
    // Escape and closing the window count as a rejection, the same as the button.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(m_neustarts, 0);
    QCOMPARE(einstellungsDatei(), vorher);
}

// A restart question answered and the baskets kept: the next "OK" asks both
// again, and stores once the baskets may go.
void TestDlgKordoVerhalten::refusedReleaseAsksAgainAtNextOk()
{
    m_antwort = 0;
    // One answer for each "OK", taken from the front: first refused, then granted. A third call
    // would find the list empty, so the dialog may ask only once per "OK".
    QList<bool> freigaben{false, true};
    int gefragt = 0;
    DlgKordoVerhalten d;
    d.setFreigabe([&]() {
        ++gefragt;
        return freigaben.takeFirst();
    });
    int vorbereitet = 0;
    // Runs only when the restart goes ahead, and by then the new language must be stored. If the
    // comparison fails, it leaves just this function before the counter is raised, so the count of
    // 1 below is missed too.
    d.setNeustartVorbereitung([&]() {
        QCOMPARE(KordoSettings::instance()->getSprache().name(), QStringLiteral("en_US"));
        ++vorbereitet;
    });
    zeige(d);
    auto *sprache = kind<QComboBox>(d, "Combo_sprache");
    sprache->setCurrentIndex(sprache->findData(QStringLiteral("en_US")));
    klicke(d, "But_ok");
    QVERIFY(d.isVisible());
    // The first "OK" was refused after the restart had been chosen, so the store must still hold
    // German.
    QCOMPARE(KordoSettings::instance()->getSprache().name(), QStringLiteral("de_DE"));
    klicke(d, "But_ok");
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // One question per "OK": the answer given the first time is not remembered.
    QCOMPARE(m_boxen.size(), 2);
    QCOMPARE(m_boxen.last().buttons.value(0), QStringLiteral("Ja, jetzt neu starten"));
    QCOMPARE(gefragt, 2);
    QCOMPARE(vorbereitet, 1);
    // A single restart for two confirmations, since the refused one must not trigger any.
    QCOMPARE(m_neustarts, 1);
    QVERIFY(d.isNeustartGewuenscht());
    QCOMPARE(KordoSettings::instance()->getSprache().name(), QStringLiteral("en_US"));
}

// Provides main() with a QApplication, which widgets need. The class with Q_OBJECT is defined in
// this source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestDlgKordoVerhalten)
#include "tst_dlgkordoverhalten.moc"
