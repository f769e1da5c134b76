#pragma once

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

class KatalogSystemSettings;

namespace Ui {
class WidKatalogSystem;
}

// The settings of one outside catalogue system: its type, an optional name,
// and the fields that the type's way of handing over its basket needs
// (basket file or folder, server, credentials, catalogue and customer
// numbers, article-number handling).
class WidKatalogSystem : public QWidget
{
    Q_OBJECT

public:
    explicit WidKatalogSystem(QWidget *parent = nullptr);
    ~WidKatalogSystem() override;

    void setTypen(const QSet<int> &typen);
    QString getName() const;
    // The type id of the current item, 0 without one.
    int getTyp() const;

    void loadSettings(const KatalogSystemSettings &settings, int index);
    // Shows the first missing or invalid entry of the current type and puts
    // the focus into its field; without meldungen it only tells.
    bool checkEingaben(bool meldungen = true);
    // The focus goes into the first required field still empty or invalid,
    // else into the type combo, for a page the user has just added.
    void setFokusErstesPflichtfeld();
    // Appends the page's entry; a page without type appends nothing.
    bool saveSettings(KatalogSystemSettings &settings) const;

signals:
    void nameChanged(QString name);

public slots:
    void slotWarenkorbTypChanged();

private:
    bool meldeFehler(const QString &text, QWidget *feld);
    // The server's name as the connection takes it; an empty one is refused
    // with fehlt (when given).
    bool pruefeServer(QWidget *feld, const QString &server, const QString &fehlt);

    std::unique_ptr<Ui::WidKatalogSystem> ui;
    // Values the page keeps for its entry without showing them.
    bool m_herstellerMatch = false;
    bool m_ignoreEk = false;
    QString m_pfadAw;
    // While a check runs: whether it shows its message, and the field of
    // the first entry that failed.
    bool m_meldungen = true;
    QWidget *m_fehlerFeld = nullptr;
};
