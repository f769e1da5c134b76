#pragma once

#include <QWidget>

#include <memory>

class DBTecDocCache;
class QComboBox;
class TecDocSettings;

namespace Ui {
class WidTecDocEinstellungen;
}

// The page on which the user sets how the catalogue shows articles and
// pictures, and sees and empties the catalogue's two local caches. It edits
// the GUI thread's TecDoc settings object; the host loads it once, and on
// acceptance checks and saves it. Emptying a cache and importing settings act
// at once; the settings store is written only by saveSettings.
class WidTecDocEinstellungen : public QWidget
{
    Q_OBJECT

public:
    explicit WidTecDocEinstellungen(QWidget *parent = nullptr);
    ~WidTecDocEinstellungen() override;

    void loadSettings(int ansicht, bool flag, TecDocSettings *settings, DBTecDocCache *cache);
    bool checkEingaben(bool meldungen);
    void saveSettings();
    void updateCacheInfo();

    // The sort hint is shown once per program run; tests start again here.
    static void resetSortInfoGezeigt();

private slots:
    void slotClearCache();
    void slotRemoveFilter();
    void slotShowSortInfo();
    void slotCheckKonsistenz();
    void slotSettingsImport();
    void slotSettingsExport();

private:
    static void setComboWert(QComboBox *combo, int wert);

    std::unique_ptr<Ui::WidTecDocEinstellungen> ui;
    TecDocSettings *m_settings = nullptr;
    DBTecDocCache *m_cache = nullptr;
    int m_ansicht = 1;
    bool m_flag = false;
};
