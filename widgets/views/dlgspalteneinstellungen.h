#pragma once

#include "widgets/views/tztable.h"

#include <QDialog>
#include <QSet>

namespace Ui {
class DlgSpaltenEinstellungen;
}

// Lets the user choose the shown columns of a table with column settings:
// the shown columns on the right, the other offered ones on the left, the
// table's always-visible columns locked on the right. On confirmation the
// table applies the choice and stores it; order, captions and fixed widths
// pass back as the table reported them.
class DlgSpaltenEinstellungen : public QDialog
{
    Q_OBJECT

public:
    explicit DlgSpaltenEinstellungen(TzTable *table);
    ~DlgSpaltenEinstellungen() override;

public slots:
    void accept() override;

private:
    Ui::DlgSpaltenEinstellungen *ui;
    TzTable *m_table;
    TzTable::SpaltenProfil m_spaltenProfil;
    QSet<int> m_angeboteneSpalten;
};
