/*
 * Shows the catalogue settings for editing and writes them back on saving. loadSettings has to
 * come first: it fills the widgets and keeps the settings and the cache that the other methods
 * work on. Changes, deleted filters included, stay in the widgets until saveSettings, whereas the
 * cache buttons act at once. An import goes straight into the settings object and then reloads the
 * page from it; an export reads that object and not the widgets.
 */
#include "tecdoc/widgets/widtecdoceinstellungen.h"
#include "ui_widtecdoceinstellungen.h"

#include "tecdoc/dbtecdoccache.h"
#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzicons.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"
#include "utils/tzweb.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/tzinputdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QNetworkDiskCache>
#include <QPixmapCache>
#include <QStyle>

#include <memory>

namespace {

// Shared by every page of the run: the hint is worth reading once.
bool sortInfoGezeigt = false;

// Answers up to this number are emptied without asking.
constexpr int CacheOhneFrage = 1000;

} // namespace

WidTecDocEinstellungen::WidTecDocEinstellungen(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidTecDocEinstellungen)
{
    ui->setupUi(this);

    // The number given with each entry is the value stored in the settings, not its position in
    // the list. Entries can be moved or reworded, but their numbers have to stay: the third sort
    // entry carries 3 and the fourth 2.
    ui->Combo_artikellliste->addItem(tr("Immer alle Eigenschaften anzeigen"), 1);
    ui->Combo_artikellliste->addItem(tr("Nur vom Einspeiser als relevant markierte Eigenschaften anzeigen"), 0);
    ui->Combo_sortierung->addItem(tr("Artikel nicht sortieren"), 0);
    ui->Combo_sortierung->addItem(tr("Artikel relevanter Hersteller oben anzeigen"), 1);
    ui->Combo_sortierung->addItem(tr("Artikel relevanter Hersteller oben anzeigen und nach Lagerbestand sortieren"),
                                  3);
    ui->Combo_sortierung->addItem(tr("Artikel mit Lagerbestand oben anzeigen"), 2);
    ui->Combo_sortierung->addItem(tr("Artikel mit Lagerbestand oben anzeigen und nach relevanten Herstellern sortieren"),
                                  4);
    // The 0 of the entry without pictures is what slotCheckKonsistenz tests for; other values
    // leave the 360° choice enabled.
    ui->Combo_bilder->addItem(tr("Bilder immer anzeigen"), 1);
    ui->Combo_bilder->addItem(tr("Bilder nur in den Artikeldetails anzeigen"), 2);
    ui->Combo_bilder->addItem(tr("Keine Bilder anzeigen"), 0);
    ui->Combo_bilder360->addItem(tr("360°-Bilder in den Artikeldetails anzeigen"), 1);
    ui->Combo_bilder360->addItem(tr("Keine 360°-Bilder anzeigen"), 0);
    // The spin box clamps to this range, also when loadSettings fills it: a stored 800 appears as
    // 500 and is saved as 500.
    ui->Spin_maxsuchnummernhistory->setRange(0, 500);
    ui->Spin_maxsuchnummernhistory->setValue(42);

    ui->But_filter_loeschen->setIcon(Tz::getIcon(Tz::IconLoeschen));
    const QIcon zuruecksetzen = style()->standardIcon(QStyle::SP_DialogResetButton);
    ui->But_clear_cache->setIcon(zuruecksetzen);
    ui->But_clear_imagecache->setIcon(zuruecksetzen);
    ui->But_settings_import->setIcon(Tz::getIcon(Tz::IconImport));
    ui->But_settings_export->setIcon(Tz::getIcon(Tz::IconExport));
    ui->Check_debug_output->setIcon(Tz::getIcon(Tz::IconVellgrund));

    // Both cache buttons lead to the same slot, which tells them apart by sender().
    connect(ui->But_clear_cache, &QPushButton::clicked, this, &WidTecDocEinstellungen::slotClearCache);
    connect(ui->But_clear_imagecache, &QPushButton::clicked, this, &WidTecDocEinstellungen::slotClearCache);
    connect(ui->But_filter_loeschen, &QPushButton::clicked, this, &WidTecDocEinstellungen::slotRemoveFilter);
    // activated comes only from a choice by the user, so filling the combo in loadSettings does
    // not bring up the hint.
    connect(ui->Combo_sortierung, QOverload<int>::of(&QComboBox::activated), this,
            &WidTecDocEinstellungen::slotShowSortInfo);
    connect(ui->Combo_bilder, QOverload<int>::of(&QComboBox::activated), this,
            &WidTecDocEinstellungen::slotCheckKonsistenz);
    connect(ui->But_settings_import, &QPushButton::clicked, this, &WidTecDocEinstellungen::slotSettingsImport);
    connect(ui->But_settings_export, &QPushButton::clicked, this, &WidTecDocEinstellungen::slotSettingsExport);

    // A hidden check box is still filled and saved, so the debug setting passes through this page
    // unchanged.
    if (!Tz::isTzOffice()) {
        ui->Check_debug_output->hide();
        ui->Group_topfilter->hide();
    }
}

WidTecDocEinstellungen::~WidTecDocEinstellungen() = default;

// The flag belongs to no single page, so this lets the hint appear once more for whichever page
// needs it next.
void WidTecDocEinstellungen::resetSortInfoGezeigt()
{
    sortInfoGezeigt = false;
}

void WidTecDocEinstellungen::setComboWert(QComboBox *combo, int wert)
{
    // A value no entry carries leaves the combo without a current entry.
    combo->setCurrentIndex(combo->findData(wert, Qt::UserRole, Qt::MatchExactly));
}

// Can be called again at any time, as the import does. The view and the flag are only kept here to
// be passed on in that second call. Without settings the widgets keep their contents, and saving,
// import and export do nothing.
void WidTecDocEinstellungen::loadSettings(int ansicht, bool flag, TecDocSettings *settings, DBTecDocCache *cache)
{
    m_ansicht = ansicht;
    m_flag = flag;
    m_settings = settings;
    m_cache = cache;
    if (!m_settings)
        return;

    setComboWert(ui->Combo_artikellliste, m_settings->getArtikelListenAttribute());
    setComboWert(ui->Combo_sortierung, m_settings->getSortierung());
    setComboWert(ui->Combo_bilder, m_settings->getBilder());
    setComboWert(ui->Combo_bilder360, m_settings->getBilder360());
    ui->Check_miniansicht->setChecked(m_settings->isMinAnsicht());
    ui->Spin_maxsuchnummernhistory->setValue(m_settings->getMaxSuchnummern());
    ui->Check_favoriten_anzeigen->setChecked(m_settings->isFavoriten());
    ui->Check_baugruppe_beibehalten->setChecked(m_settings->isBaugruppe());
    ui->Check_baugruppe_blaetter->setChecked(m_settings->isBaugruppenBlaetter());
    ui->Check_motorcodes_exakt->setChecked(m_settings->isMotorcodesExakt());
    ui->Check_close_after_warenkorb->setChecked(m_settings->isCloseAfterWarenkorb());
    ui->Check_debug_output->setChecked(m_settings->isDebugOutput());
    // Setting a combo from code does not emit activated, so the 360° choice has to be brought in
    // line with the picture setting by hand.
    slotCheckKonsistenz();

    // addItems appends, so without clearing a second load would list each filter twice.
    ui->ListWidget_filter->clear();
    ui->ListWidget_filter->addItems(m_settings->getFilterNamen());
    updateCacheInfo();
}

// Agrees to everything and shows no message: the values come from fixed lists, check boxes and a
// spin box with a range.
bool WidTecDocEinstellungen::checkEingaben(bool meldungen)
{
    Q_UNUSED(meldungen)
    return true;
}

// Copies the widgets into the settings object, removes the deleted filters and calls save once at
// the end, so that it covers the removals too.
void WidTecDocEinstellungen::saveSettings()
{
    if (!m_settings)
        return;
    m_settings->setArtikelListenAttribute(Tz::getComboDataInt(ui->Combo_artikellliste));
    m_settings->setSortierung(Tz::getComboDataInt(ui->Combo_sortierung));
    m_settings->setBilder(Tz::getComboDataInt(ui->Combo_bilder));
    m_settings->setBilder360(Tz::getComboDataInt(ui->Combo_bilder360));
    m_settings->setMinAnsicht(ui->Check_miniansicht->isChecked());
    m_settings->setMaxSuchnummern(ui->Spin_maxsuchnummernhistory->value());
    m_settings->setFavoriten(ui->Check_favoriten_anzeigen->isChecked());
    m_settings->setBaugruppe(ui->Check_baugruppe_beibehalten->isChecked());
    m_settings->setBaugruppenBlaetter(ui->Check_baugruppe_blaetter->isChecked());
    m_settings->setMotorCodesExakt(ui->Check_motorcodes_exakt->isChecked());
    m_settings->setCloseAfterWarenkorb(ui->Check_close_after_warenkorb->isChecked());
    m_settings->setDebugOutput(ui->Check_debug_output->isChecked());

    // Names no longer in the list were deleted by the user.
    QStringList geloescht = m_settings->getFilterNamen();
    // Starts from the stored names and strikes out those still listed. With A, B and C stored and
    // A and C in the list, B is left over and is removed below.
    for (int i = 0; i < ui->ListWidget_filter->count(); ++i)
        geloescht.removeAll(ui->ListWidget_filter->item(i)->text());
    for (const QString &name : qAsConst(geloescht))
        m_settings->removeFilter(name);

    m_settings->save();
}

void WidTecDocEinstellungen::updateCacheInfo()
{
    // Without a cache the page shows 0 answers.
    const int anzahl = m_cache ? m_cache->getAnzahl() : 0;
    ui->Lblv_tecdoc_daten->setText(Tz::insertTausenderTrenner(anzahl, Tz::getTausenderTrenner()));
    // The object from getWebCache is owned here and deleted on leaving the method; slotClearCache
    // handles it the same way.
    const std::unique_ptr<QNetworkDiskCache> bilder(Tz::getWebCache());
    ui->Lblv_image_daten->setText(Tz::getDateiGroesseText(bilder->cacheSize()));
}

// Decides by sender() what to empty, so it has to be reached through the signal of one of the two
// buttons. The busy status set first is taken back in the last line; a return added in between
// would leave it on.
void WidTecDocEinstellungen::slotClearCache()
{
    Tz::setBusyStatus(true, QString());
    if (sender() == ui->But_clear_cache && m_cache) {
        // 1000 answers are emptied at once, 1001 only after the question, where 0 stands for the
        // first button, the confirming one.
        bool leeren = m_cache->getAnzahl() <= CacheOhneFrage;
        if (!leeren) {
            leeren = InfoBox::showInformation(
                         tr("Wenn der Daten-Cache geleert wird, müssen alle Artikel und Fahrzeuge erneut von TecDoc "
                            "aus dem Internet geladen werden. Soll der Daten-Cache wirklich komplett geleert werden?"),
                         tr("Ja, Daten-Cache leeren"), tr("Nein"), QString(), 1, 1)
                     == 0;
        }
        if (leeren) {
            m_cache->clear(false);
            // The vehicles are held in a cache of their own, which has to go as well if they are
            // to be loaded anew, as the question announces.
            TecDocFahrzeugCache::instance()->clear();
        }
    } else if (sender() == ui->But_clear_imagecache) {
        const std::unique_ptr<QNetworkDiskCache> bilder(Tz::getWebCache());
        bilder->clear();
        // Qt keeps pixmaps in memory apart from the disk cache, so emptying only the latter could
        // leave old pictures on show.
        QPixmapCache::clear();
    }
    if (m_settings)
        m_settings->removeEinspeiserIcons();
    updateCacheInfo();
    Tz::setBusyStatus(false);
}

void WidTecDocEinstellungen::slotRemoveFilter()
{
    // Deleting an item also takes it out of the list widget. The settings still hold the filter
    // until saveSettings compares the names.
    qDeleteAll(ui->ListWidget_filter->selectedItems());
}

void WidTecDocEinstellungen::slotShowSortInfo()
{
    // Value 0 means no sorting, to which the hint does not apply. The flag stays unset in that
    // case, so the hint still comes with the first real sort choice.
    if (sortInfoGezeigt || Tz::getComboDataInt(ui->Combo_sortierung) == 0)
        return;
    InfoBox::showInformation(
        tr("Die Artikel werden normalerweise in der Reihenfolge angezeigt, wie sie vom Server empfangen werden und "
           "können bereits beim Ladevorgang angeklickt oder in den Warenkorb gelegt werden. Um eine ständige Ein- und "
           "Umsortierung von Artikeln während des Ladevorgangs zu vermeiden, wird die Artikelliste bei einer "
           "Sortierung vorübergehend deaktiviert und erst dann sortiert, wenn alle relevanten Daten vom Server "
           "empfangen wurden."));
    sortInfoGezeigt = true;
}

// The 360° choice depends on pictures being shown at all. Disabling the combo keeps its value,
// which is still saved and is there again once pictures are switched back on.
void WidTecDocEinstellungen::slotCheckKonsistenz()
{
    const bool bilder = Tz::getComboDataInt(ui->Combo_bilder) != 0;
    ui->label_4->setEnabled(bilder);
    ui->Combo_bilder360->setEnabled(bilder);
}

void WidTecDocEinstellungen::slotSettingsImport()
{
    if (!m_settings)
        return;
    bool ok = false;
    const QString text = TzInputDialog::getText(this, tr("Importieren"), tr("JSON-Daten"), QString(), &ok, true, true);
    if (!ok)
        return;
    m_settings->setJson(QJsonDocument::fromJson(text.toUtf8()));
    // Without the reload the widgets would keep the old values, and the next saveSettings would
    // write them over the imported ones. Entries not saved before the import are lost here.
    loadSettings(m_ansicht, m_flag, m_settings, m_cache);
}

void WidTecDocEinstellungen::slotSettingsExport()
{
    if (!m_settings)
        return;
    QJsonDocument json;
    // Exports the state of the settings object, so changes on the page that were not saved yet are
    // not contained.
    m_settings->toJson(json);
    QApplication::clipboard()->setText(QString::fromUtf8(json.toJson(QJsonDocument::Indented)));
    InfoBox::showInformation(tr("Die JSON-Daten befinden sich nun in der Zwischenablage."));
}
