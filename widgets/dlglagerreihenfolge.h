#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class TzTable;

namespace Ui {
class DlgLagerReihenfolge;
}

// Lets the user put the branches of the own wholesaler into the order in
// which the stock dialog lists them. The default branch is where the user
// normally collects, so it stays at the top whatever the user moves.
class DlgLagerReihenfolge : public QDialog
{
    Q_OBJECT

public:
    explicit DlgLagerReihenfolge(QWidget *parent = nullptr);
    ~DlgLagerReihenfolge() override;

    void setFilialen(const QList<QPair<int, QString>> &filialen, int standardFiliale);
    QList<int> getReihenfolge() const;

    TzTable *getTable() const;

public slots:
    void slotUp();
    void slotDown();

private:
    enum Spalte { SpalteId = 0, SpalteName = 1 };

    void pinStandardFiliale();

    std::unique_ptr<Ui::DlgLagerReihenfolge> ui;
    int m_standardFiliale = 0;
};
