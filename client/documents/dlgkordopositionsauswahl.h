#pragma once

#include "protocol/model/pelmoraposition.h"

#include <QDialog>
#include <QList>
#include <QString>

namespace Ui {
class DlgKordoPositionsAuswahl;
}

// Lets the user pick among the delivered lines that a search by article
// number found: the complaints tab asks for exactly one line, the returns tab
// allows several at once. The caller reads the chosen lines after the dialog
// was accepted.
class DlgKordoPositionsAuswahl : public QDialog
{
    Q_OBJECT

public:
    DlgKordoPositionsAuswahl(const QList<PelmoraPosition> &positionen, const QString &artikelnummer,
                             QWidget *parent = nullptr);
    ~DlgKordoPositionsAuswahl() override;

    // The lines of the selected rows, in row order; unsaved lines left out.
    QList<PelmoraPosition> getMarkiertePositionen() const;
    // Hiding also unticks the choice; the table's selection mode stays.
    void setMehrfachAuswahlVisible(bool visible);

private slots:
    void slotMehrfachAuswahl();

private:
    Ui::DlgKordoPositionsAuswahl *ui;
};
