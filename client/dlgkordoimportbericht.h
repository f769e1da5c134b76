#pragma once

#include "client/kordoimportbericht.h"

#include <QDialog>

#include <memory>

namespace Ui {
class DlgKordoImportBericht;
}

// Shows at the end of an import what came into the basket and lists every
// line that did not, or came in differently, with its reason; the user can
// copy the list or keep it as a text file.
class DlgKordoImportBericht : public QDialog
{
    Q_OBJECT

public:
    DlgKordoImportBericht(const KordoImportBericht &bericht, QWidget *parent = nullptr);
    ~DlgKordoImportBericht() override;

    // The report shown.
    const KordoImportBericht &getBericht() const { return m_bericht; }

private slots:
    void slotKopieren();
    void slotSpeichern();

private:
    std::unique_ptr<Ui::DlgKordoImportBericht> ui;
    KordoImportBericht m_bericht;
};
