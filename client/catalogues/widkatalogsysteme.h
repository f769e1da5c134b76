#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

class KatalogSystemSettings;
class WidKatalogSystem;

namespace Ui {
class WidKatalogSysteme;
}

// The list of configured outside catalogue systems, one tab per system, as
// the behaviour settings show it. Edits stay in the pages until saveSettings.
class WidKatalogSysteme : public QWidget
{
    Q_OBJECT

public:
    explicit WidKatalogSysteme(QWidget *parent = nullptr);
    ~WidKatalogSysteme() override;

    // The client sets mode 1; it applies to pages built afterwards.
    void setModus(int modus);
    int getModus() const { return m_modus; }
    QSet<int> getTypen() const { return m_typen; }

    void loadSettings(const KatalogSystemSettings &settings);
    // Checks every page first; replaces the stored entries only when all pass.
    // A page that fails comes to the front before its message shows.
    bool saveSettings(KatalogSystemSettings &settings);
    // Whether every page would pass its check; shows nothing.
    bool isEingabeGueltig() const;
    // Checks every page; the first that fails comes to the front and says why.
    bool pruefeEingaben();

public slots:
    void slotAddKatalog();
    void slotRemoveKatalog(int index);
    void slotTabNameChanged(QString newname);

private:
    WidKatalogSystem *neueSeite();
    WidKatalogSystem *seite(int index) const;
    QString getTitel(const QString &name, int index) const;
    void refreshTabs();
    void baueTypen();

    std::unique_ptr<Ui::WidKatalogSysteme> ui;
    int m_modus = 0;
    QSet<int> m_typen;
};
