#pragma once

#include <QDialog>

#include <memory>

class DBTecDocCache;
class TecDocSettings;

namespace Ui {
class DlgTecDocEinstellungen;
}

// The stand-alone dialog around the catalogue settings page. OK checks and
// saves the page; cancelling stores nothing (what the page did at once to the
// caches stays done).
class DlgTecDocEinstellungen : public QDialog
{
    Q_OBJECT

public:
    DlgTecDocEinstellungen(int ansicht, bool flag, TecDocSettings *settings, DBTecDocCache *cache,
                           QWidget *parent = nullptr);
    ~DlgTecDocEinstellungen() override;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::DlgTecDocEinstellungen> ui;
};
