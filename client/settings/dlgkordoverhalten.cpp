/*
 * Shows the options for the client's behaviour, filled in the constructor from KordoSettings and
 * the server's configuration and written back by speichere(). accept() runs the checks and
 * questions first, then stores, closes the dialog and, if the user agreed after a language change,
 * restarts the program. The currency field shows either a rate from the configuration's table or
 * the manual one, which m_manuellerKurs keeps while another currency is selected. The thread's
 * TecDoc settings are requested in the constructor and released in the destructor, as the hosted
 * page works with them in between.
 */
#include "client/settings/dlgkordoverhalten.h"
#include "ui_dlgkordoverhalten.h"

#include "client/catalogues/widkatalogsysteme.h"
#include "client/kordosprache.h"
#include "protocol/client/kordosettings.h"
#include "tecdoc/dbtecdoccache.h"
#include "tecdoc/tecdocconnectorcache.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/katalogsystemsettings.h"
#include "utils/tzdates.h"
#include "utils/tzwidgetutils.h"
#include "utils/tzeingabemuster.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tznumbers.h"
#include "widgets/infobox.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <cstdlib>

namespace {

// The entry of the additional-currency combo that lets the user type a rate.
const QString ManuelleWaehrung = QStringLiteral("\u00a4");

// The restart function is shared by the whole process, not held per dialog. The static inside the
// function is created on first use, so it does not depend on the initialization order of other
// globals; the reference lets setNeustart() assign to it.
std::function<void()> &neustartHook()
{
    static std::function<void()> hook;
    return hook;
}

// Selects the entry with the given data. An unknown value leaves the selection alone, which after
// filling the combo is its first entry: an export type of 5 would show "TecDoc".
void waehleDaten(QComboBox *combo, const QVariant &daten)
{
    const int index = combo->findData(daten);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

// Fills the widgets first and connects the slots last, so loading triggers none of them; the
// states they would set are established by the direct calls to slotWaehrungChanged() and
// slotCheckWidgets().
DlgKordoVerhalten::DlgKordoVerhalten(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoVerhalten)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconBearbeiten));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    const PelmoraConfig::Kordo &kordo = config.getKordo();

    ui->Check_verkaufspreise->setChecked(settings->getVerkaufspreiseFlag());
    ui->Check_rabatte->setChecked(settings->getRabatteFlag());
    ui->Check_bestaende->setChecked(settings->isBestaendeAnzeigen());
    ui->Check_neinverkauf->setChecked(settings->isNeinVerkaufAnzeigen());
    ui->Check_ersatzartikel->setChecked(settings->isErsatzartikelAnzeigen());
    ui->Check_lieferscheine_in_bestelltstatus->setChecked(settings->isLieferscheineInBestelltstatus());
    ui->Check_bestellreiter_vorschlag->setChecked(settings->isBestellreiterTextVorschlag());
    ui->Check_offene_posten_anzeigen->setChecked(settings->isOffenePostenAnzeigen());
    // Hidden options keep their state and are stored like the others.
    ui->Check_verkaufspreise->setVisible(kordo.showVerkaufspreis());
    ui->Check_rabatte->setVisible(kordo.showRabatt());
    ui->Check_offene_posten_anzeigen->setVisible(kordo.getRechnungenAnzeige()
                                                 != PelmoraConfigKordo::RechnungenNichtAnzeigen);

    ui->Group_automatischer_export->setChecked(settings->isAutomatischerWarenkorbExport());
    // The data, not the text or position, is what gets stored: 0 for TecDoc, 1 for CSV. Changing
    // these numbers would reinterpret settings already saved.
    ui->Combo_automatischer_export_typ->addItem(QStringLiteral("TecDoc"), 0);
    ui->Combo_automatischer_export_typ->addItem(QStringLiteral("CSV"), 1);
    waehleDaten(ui->Combo_automatischer_export_typ, settings->getWarenkorbExportTyp());
    ui->DateisystemAuswahl_automatischer_export->setModus(WidDateiSystemAuswahl::Verzeichnis);
    // The argument selects the directory: 1 for the automatic export, 0 for the manual one.
    // speichere() has to use the same numbers.
    ui->DateisystemAuswahl_automatischer_export->setDir(settings->getWarenkorbExportDir(1));
    ui->Lineed_automatischer_export_dateiname->setText(settings->getWarenkorbExportDateiName());
    ui->Combo_automatischer_export_append->addItem(tr("Datei erweitern"), true);
    ui->Combo_automatischer_export_append->addItem(tr("Datei überschreiben"), false);
    waehleDaten(ui->Combo_automatischer_export_append, settings->isWarenkorbExportDateiAppend());
    ui->DateisystemAuswahl_manueller_export->setModus(WidDateiSystemAuswahl::Verzeichnis);
    ui->DateisystemAuswahl_manueller_export->setDir(settings->getWarenkorbExportDir(0));

    // Only languages the client can speak throughout; German is its own.
    for (const KordoSprache::Sprache &sprache : KordoSprache::getSprachen())
        ui->Combo_sprache->addItem(sprache.name, QLocale(sprache.sprache).name());
    // Both sides are compared as QLocale names such as "de_DE". A stored locale without an entry
    // in the combo falls back to German.
    const int sprachIndex = ui->Combo_sprache->findData(settings->getSprache().name());
    ui->Combo_sprache->setCurrentIndex(sprachIndex >= 0 ? sprachIndex
                                                        : ui->Combo_sprache->findData(QLocale(QLocale::German).name()));
    // Remembers the language shown, not the one stored. After a fallback to German, an untouched
    // combo therefore counts as unchanged: no restart is offered and the stored locale is not
    // overwritten.
    m_spracheAnfang = ui->Combo_sprache->currentData().toString();

    ui->But_preisfarbe_netto->setFarbe(Tz::getFarbe(Tz::FarbeNettoPreis));
    ui->But_preisfarbe_brutto->setFarbe(Tz::getFarbe(Tz::FarbeBruttoPreis));
    ui->Check_farbe_bestand->setChecked(settings->isColorBestand());
    ui->Check_farbe_filialbestand->setChecked(settings->isColorFilialBestand());
    ui->Check_farbe_externbestand->setChecked(settings->isColorExternBestand());
    ui->Check_farbe_lieferzeit->setChecked(settings->isColorLieferZeitTage());
    // The number of days is meaningful only while the option is on; otherwise the spin box keeps
    // its initial value and does not receive the 0 that speichere() stores for "off".
    if (settings->isColorLieferZeitTage())
        ui->Spin_tage_lieferzeit->setValue(settings->getColorLieferZeitTage());
    // "Lieferzeiten ab 2 Tagen".
    ui->Spin_tage_lieferzeit->setEinheit(SpinAnzahl::TageDativ);

    ui->Lineed_kurs->setValidator(
        new QRegularExpressionValidator(Tz::getRegularExpression(Tz::MusterDezimalzahl, false), ui->Lineed_kurs));

    // The hosted TecDoc settings read this thread's object; the dialog keeps
    // it until it is destroyed.
    TecDocSettings::instance(KordoSettings::getTzSettings(), TecDocSettings::Anfordern);

    if (config.getKurseDatum().isValid())
        ui->Lblv_kursdatum->setText(tr("Letzte Aktualisierung des Währungskurses am %1")
                                        .arg(Tz::dateToString(config.getKurseDatum())));
    // A copy, since slotWaehrungChanged() looks the rates up long after the constructor's
    // reference to the configuration is gone.
    m_kurse = config.getKurse();
    // Added first, so that a stored currency missing from the table leaves the combo on the manual
    // entry.
    ui->Combo_waehrung->addItem(tr("Manuell"), ManuelleWaehrung);
    for (auto it = m_kurse.cbegin(); it != m_kurse.cend(); ++it)
        ui->Combo_waehrung->addItem(it.key(), it.key());
    waehleDaten(ui->Combo_waehrung, settings->getZusatzWaehrung());
    // The stored rate is the user's own only with the manual entry; with a table currency it is
    // that currency's rate and must not appear as the manual one.
    if (settings->getZusatzWaehrung() == ManuelleWaehrung)
        m_manuellerKurs = settings->getZusatzWaehrungsKurs();

    // Held as a member because the TecDoc page gets only the raw pointer, while the cache has to
    // exist for as long as the page may use it.
    m_tecdocCache = std::make_unique<DBTecDocCache>(TecDocConnectorCache::getStandardCacheDatei());
    ui->TecDocEinstellungen->loadSettings(1, false,
                                          TecDocSettings::instance(KordoSettings::getTzSettings(),
                                                                   TecDocSettings::Abfragen),
                                          m_tecdocCache.get());
    // Without the catalogue the page is not shown, but still saved.
    if (!kordo.showTecDocKatalog())
        ui->TabWid->removeTab(ui->TabWid->indexOf(ui->tab_tecdoc_katalog));

    // Hidden when the configuration counts no more than one branch; the box keeps its state and is
    // stored like the others.
    ui->Check_farbe_filialbestand->setVisible(config.getFilialAnzahl(false) > 1);

    ui->Group_waehrung->setChecked(settings->isZusatzWaehrungAnzeigen());
    // Called before the connections exist to set rate, labels and read-only state. With the manual
    // entry it also puts the focus into the rate field, which the focus check at the end respects.
    slotWaehrungChanged();
    slotCheckWidgets();

    // The catalogue pages are built for the ordering client.
    ui->Wid_kataloge->setModus(1);
    {
        // The inner block ends the read-only access as soon as the page is loaded; saving opens
        // its own object for writing.
        const KatalogSystemSettings katalog(KordoSettings::getTzSettings(), KatalogSystemSettings::NurLesen);
        ui->Wid_kataloge->loadSettings(katalog);
    }

    connect(ui->But_ok, &QPushButton::clicked, this, &DlgKordoVerhalten::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires on the user's choice only, not when code changes the index.
    connect(ui->Combo_waehrung, QOverload<int>::of(&QComboBox::activated), this,
            &DlgKordoVerhalten::slotWaehrungChanged);
    // clicked, unlike toggled, is not emitted by setChecked(), so slotCheckWidgets() can untick a
    // box without calling itself again.
    connect(ui->Check_verkaufspreise, &QCheckBox::clicked, this, &DlgKordoVerhalten::slotCheckWidgets);
    connect(ui->Check_farbe_lieferzeit, &QCheckBox::clicked, this, &DlgKordoVerhalten::slotCheckWidgets);
    connect(ui->Lineed_automatischer_export_dateiname, &QLineEdit::textChanged, this,
            &DlgKordoVerhalten::slotCheckWidgets);
    connect(ui->Lineed_kurs, &QLineEdit::textChanged, this, &DlgKordoVerhalten::slotKursChanged);

    // The keyboard starts in the first option of the page, not on the tabs,
    // unless a field already asks for it (the manual rate).
    if (!focusWidget() || !Tz::isEingabeFeld(focusWidget()))
        Tz::setFokusInsErsteFeld(ui->TabWid->currentWidget());
}

DlgKordoVerhalten::~DlgKordoVerhalten()
{
    // The next user reads the TecDoc settings afresh from the store.
    TecDocSettings::instance(KordoSettings::getTzSettings(), TecDocSettings::Freigeben);
}

// Applies to every later restart, whichever dialog starts it. An empty function brings back the
// built-in restart of neuStarten().
void DlgKordoVerhalten::setNeustart(const std::function<void()> &neustart)
{
    neustartHook() = neustart;
}

// Asked in accept() after the checks and before anything is stored; false keeps the dialog open.
// Without a function, saving goes ahead unasked.
void DlgKordoVerhalten::setFreigabe(const std::function<bool()> &freigabe)
{
    m_freigabe = freigabe;
}

// Runs in accept() only when the user chose the restart, after the settings are stored and the
// dialog has closed, just before neuStarten().
void DlgKordoVerhalten::setNeustartVorbereitung(const std::function<void()> &vorbereitung)
{
    m_neustartVorbereitung = vorbereitung;
}

// With a hook, control comes back to the caller once the hook returns. Without one, a new process
// is started and this one ends, so code after the call is not reached.
void DlgKordoVerhalten::neuStarten()
{
    if (neustartHook()) {
        neustartHook()();
        return;
    }
    // The new process reads the settings at its start, so they must be written out before it is
    // launched.
    KordoSettings::getTzSettings()->sync();
    // The same arguments, without the program name.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    // std::exit() does not unwind the stack: destructors of local objects in the calling functions
    // do not run. Work that must happen before the end belongs in the restart preparation.
    std::exit(0);
}

void DlgKordoVerhalten::slotCheckWidgets()
{
    // Discounts are shown only together with prices.
    ui->Check_rabatte->setEnabled(ui->Check_verkaufspreise->isChecked());
    // The tick is removed, not just disabled, so switching the prices off and on again leaves the
    // discounts off. As the constructor calls this slot too, discounts stored without prices show
    // as off from the start.
    if (!ui->Check_verkaufspreise->isChecked())
        ui->Check_rabatte->setChecked(false);
    ui->Spin_tage_lieferzeit->setEnabled(ui->Check_farbe_lieferzeit->isChecked());
    // Extending or overwriting matters only for a fixed file name; a name of nothing but blanks
    // counts as none.
    ui->Combo_automatischer_export_append->setEnabled(
        !ui->Lineed_automatischer_export_dateiname->text().trimmed().isEmpty());
}

// Shows the rate of the selected entry and allows typing only for the manual one. Type 1.25 there,
// switch to a currency with 1.08 and back: the field shows 1.25, 1.08 and 1.25 again, because the
// manual rate lives in m_manuellerKurs.
void DlgKordoVerhalten::slotWaehrungChanged()
{
    const QString code = ui->Combo_waehrung->currentData().toString();
    const bool manuell = code == ManuelleWaehrung;
    // A code without an entry in the table gives 0.0.
    const double kurs = manuell ? m_manuellerKurs : m_kurse.value(code, 0.0);
    {
        // Showing a table rate is no typing of the manual one.
        const QSignalBlocker sperre(ui->Lineed_kurs);
        ui->Lineed_kurs->setText(Tz::numberToString(kurs, 4, true, true));
    }

    // Date and hint describe the table rates, so they disappear for a rate the user types.
    ui->Lblv_kursdatum->setVisible(!manuell);
    ui->Lblf_kurshinweis->setVisible(!manuell);
    ui->Lineed_kurs->setReadOnly(!manuell);
    if (manuell) {
        // With the old rate selected, the first key typed replaces it.
        ui->Lineed_kurs->selectAll();
        ui->Lineed_kurs->setFocus();
    }
}

// Follows the typing so that the manual rate survives a change of currency. Text belonging to a
// table currency is ignored, or it would overwrite the user's own rate.
void DlgKordoVerhalten::slotKursChanged(const QString &kurs)
{
    if (ui->Combo_waehrung->currentData().toString() == ManuelleWaehrung)
        m_manuellerKurs = Tz::stringToDouble(kurs);
}

void DlgKordoVerhalten::accept()
{
    // Everything that can refuse or cancel comes before the first write.
    if (!ui->TecDocEinstellungen->checkEingaben(true)) {
        ui->TabWid->setCurrentWidget(ui->tab_tecdoc_katalog);
        return;
    }
    if (!ui->Wid_kataloge->isEingabeGueltig()) {
        ui->TabWid->setCurrentWidget(ui->tab_externe_katalogsysteme);
        // Says why over the page that refuses.
        ui->Wid_kataloge->pruefeEingaben();
        return;
    }

    // Kept local until the release below is given: if that refuses, the user's answer about the
    // restart is dropped and asked for again next time.
    bool neustart = false;
    // The language is stored in either case; "Nein" only postpones its effect until the user
    // restarts the program.
    if (ui->Combo_sprache->currentData().toString() != m_spracheAnfang) {
        neustart = InfoBox::showInformation(tr("Pelmora kordo muss neu gestartet werden, damit die "
                                               "Spracheinstellungen aktiviert werden. Soll der Neustart nun "
                                               "durchgeführt werden?"),
                                            tr("Ja, jetzt neu starten"), tr("Nein, später manuell neu starten"),
                                            QString(), 0, 1)
            == 0;
    }
    // The session or the process starts anew after "OK": the open baskets go.
    if (m_freigabe && !m_freigabe())
        return;

    // Must run before m_spracheAnfang is updated, because speichere() compares with it to decide
    // whether the language needs writing.
    speichere();
    // The stored language is the new starting point, so confirming the same dialog object again
    // does not offer the restart a second time.
    m_spracheAnfang = ui->Combo_sprache->currentData().toString();
    m_neustartGewuenscht = neustart;
    // Closes the dialog before the restart, since neuStarten() may not return and the result would
    // then never be set.
    QDialog::accept();
    if (neustart) {
        if (m_neustartVorbereitung)
            m_neustartVorbereitung();
        neuStarten();
    }
}

// Writes every option, including those on hidden widgets, whose boxes still carry the loaded
// state. It checks nothing itself, so accept() has to validate beforehand.
void DlgKordoVerhalten::speichere()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->setVerkaufspreiseAnzeigen(ui->Check_verkaufspreise->isChecked());
    settings->setRabatteAnzeigen(ui->Check_rabatte->isChecked());
    settings->setBestaendeAnzeigen(ui->Check_bestaende->isChecked());
    settings->setNeinVerkaufAnzeigen(ui->Check_neinverkauf->isChecked());
    settings->setErsatzartikelAnzeigen(ui->Check_ersatzartikel->isChecked());
    settings->setLieferscheineInBestelltstatus(ui->Check_lieferscheine_in_bestelltstatus->isChecked());
    settings->setBestellreiterTextVorschlag(ui->Check_bestellreiter_vorschlag->isChecked());
    settings->setOffenePostenAnzeigen(ui->Check_offene_posten_anzeigen->isChecked());
    settings->setAutomatischerWarenkorbExport(ui->Group_automatischer_export->isChecked());
    settings->setWarenkorbExportTyp(ui->Combo_automatischer_export_typ->currentData().toInt());
    settings->setWarenkorbExportDir(1, ui->DateisystemAuswahl_automatischer_export->getDir());
    settings->setWarenkorbExportDir(0, ui->DateisystemAuswahl_manueller_export->getDir());
    settings->setWarenkorbExportDatei(ui->Lineed_automatischer_export_dateiname->text(),
                                      ui->Combo_automatischer_export_append->currentData().toBool());
    const QString sprache = ui->Combo_sprache->currentData().toString();
    // Written only after a change. Otherwise the German shown as a fallback would replace a stored
    // locale that the combo does not offer.
    if (sprache != m_spracheAnfang)
        settings->setSprache(QLocale(sprache));

    settings->setFarbe(Tz::FarbeNettoPreis, ui->But_preisfarbe_netto->getFarbe());
    settings->setFarbe(Tz::FarbeBruttoPreis, ui->But_preisfarbe_brutto->getFarbe());
    settings->setColorBestand(ui->Check_farbe_bestand->isChecked());
    settings->setColorFilialBestand(ui->Check_farbe_filialbestand->isChecked());
    settings->setColorExternBestand(ui->Check_farbe_externbestand->isChecked());
    // One number holds both switch and value: ticked with 3 days stores 3, unticked stores 0, and
    // the 3 is not kept.
    settings->setColorLieferZeitTage(ui->Check_farbe_lieferzeit->isChecked() ? ui->Spin_tage_lieferzeit->value() : 0);

    settings->setZusatzWaehrungAnzeigen(ui->Group_waehrung->isChecked());
    // The rate comes from the field, so for a table currency the rate shown is stored along with
    // its code, as rounded or formatted for display.
    settings->setZusatzWaehrung(ui->Combo_waehrung->currentData().toString(),
                                Tz::stringToDouble(ui->Lineed_kurs->text()));

    ui->TecDocEinstellungen->saveSettings();
    {
        // Written back when it goes, before the store is synced.
        KatalogSystemSettings katalog(KordoSettings::getTzSettings());
        ui->Wid_kataloge->saveSettings(katalog);
    }
    // Comes last so that the options above, the TecDoc page and the catalogue settings are written
    // out together.
    KordoSettings::getTzSettings()->sync();
}
