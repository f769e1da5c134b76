#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Ui {
class DlgNummerNamenAuswahl;
}

// Lets the user pick one numbered row in a modal dialog: a target value of a
// comparison list, a placeholder of a formula. The caller reads the number of
// the chosen row, its index in its own list, after acceptance.
class DlgNummerNamenAuswahl : public QDialog
{
    Q_OBJECT

public:
    DlgNummerNamenAuswahl(const QString &titel, const QStringList &spalten,
                          const QList<QPair<int, QStringList>> &zeilen, QWidget *parent = nullptr);
    ~DlgNummerNamenAuswahl() override;

    void setNummerAusblenden(bool ausblenden);
    // Puts the text into the search line and searches with it.
    void setSuchText(const QString &text);
    int getNummer(int standard) const;

private:
    Ui::DlgNummerNamenAuswahl *m_ui;
};
