#pragma once

#include "client/documents/widkordoreloadreiter.h"
#include "protocol/client/pelmorapositionsliste.h"

#include <QString>

#include <memory>

namespace Ui {
class WidKordoPfandteile;
}

// The tab of the customer's deposit parts: the deposit lines of his documents
// that can still be credited, as the server lists them, with their totals.
// The user marks the deposit parts he brings back and asks for the credit
// note on them; once it is recorded the tab loads the list again, so that
// credited parts disappear.
class WidKordoPfandteile : public WidKordoReloadReiter
{
    Q_OBJECT

public:
    explicit WidKordoPfandteile(QWidget *parent = nullptr);
    ~WidKordoPfandteile() override;

    // Empties the list, the table, the search field and the totals; the time
    // of the last load stays.
    void clear();

    void updateConfig() override;

public slots:
    // Credit-note request for the marked lines.
    void slotGutschrift();

protected slots:
    void slotReload() override;
    void slotContextMenu(int row, int col);
    void slotVolltextSuche(QString text);

private:
    void zeigeListe();
    void zeigeEinkaufspreise();
    // The line above the list after a load that brought no list (ladefehler,
    // as getLadefehlerText says it; hidden while empty), with the totals
    // unknown.
    void zeigeLadefehler(const QString &ladefehler);

    std::unique_ptr<Ui::WidKordoPfandteile> ui;
    PelmoraPositionsListe m_liste;
};
