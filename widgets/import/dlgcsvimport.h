#pragma once

#include "utils/import/importattribut.h"

#include <QDialog>
#include <QDomDocument>
#include <QList>
#include <QPair>
#include <QString>

class DateiCSV;
class WidCSVImport;

namespace Ui {
class DlgCSVImport;
}

// The one way into the program for records from CSV files: the caller names
// the attributes it can take and which are mandatory, the user sets up files,
// columns and filters on the import page, and after acceptance the caller
// reads the records from the dialog's reader, attribute by attribute. The
// dialog is a frame around the page, which holds the state and does the
// checks.
class DlgCSVImport : public QDialog
{
    Q_OBJECT

public:
    // Attributes as (id, caption); each gets its id as key.
    DlgCSVImport(const QList<QPair<int, QString>> &attribute, const QList<int> &pflichtAttribute,
                 QWidget *parent = nullptr);
    DlgCSVImport(const QList<ImportAttribut> &attribute, const QList<int> &pflichtAttribute,
                 QWidget *parent = nullptr);
    ~DlgCSVImport() override;

    void setImportFormat(const QDomDocument &dokument);
    QDomDocument getImportFormat() const;
    // A new reader of the current set-up on every call; the one handed out
    // before goes. The dialog owns it: it lives until the dialog is destroyed
    // or this is called again.
    DateiCSV *getDateiCSV();

    // An option for the caller below the page, shown only with a text.
    void setCheckBox(const QString &text, bool checked);
    bool isCheckBoxChecked() const;

    WidCSVImport *getSeite() const;

public slots:
    void accept() override;
    void reject() override;

private:
    void initDialog(const QList<ImportAttribut> &attribute, const QList<int> &pflichtAttribute);

    Ui::DlgCSVImport *m_ui;
};
