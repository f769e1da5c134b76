#pragma once

#include <QDialog>
#include <QScopedPointer>
#include <QString>

namespace Ui {
class DlgTzTableSuche;
}

// The small dialog behind Ctrl+F in every table: asks for the search word and
// whether the current column or the whole table is searched. The table keeps
// the last word and scope and hands them in again, so Ctrl+F repeats a search
// with one key press.
class DlgTzTableSuche : public QDialog
{
    Q_OBJECT

public:
    // scope: 0 = whole table, 1 = current column.
    DlgTzTableSuche(const QString &columnCaption, const QString &searchText, int scope, QWidget *parent = nullptr);
    ~DlgTzTableSuche() override;

    QString getSuchwort() const;
    int getScope() const;

private slots:
    void slotCheckButton();

private:
    QScopedPointer<Ui::DlgTzTableSuche> ui;
};
