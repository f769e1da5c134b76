/*
 * Fills a two-column table with branch ids and names, lets the selected rows be moved up and down,
 * and hands the resulting id order back. The table itself holds the order: filling and both move
 * slots change its rows and then restore the default branch to the top. Saving merely accepts the
 * dialog; the caller reads the order afterwards and stores it.
 */
#include "widgets/dlglagerreihenfolge.h"
#include "ui_dlglagerreihenfolge.h"

#include "utils/tzicons.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"

#include <QHeaderView>
#include <QStyle>

DlgLagerReihenfolge::DlgLagerReihenfolge(QWidget *parent) : QDialog(parent), ui(new Ui::DlgLagerReihenfolge)
{
    ui->setupUi(this);
    ui->But_up->setIcon(Tz::getIcon(Tz::IconPfeilOben));
    ui->But_down->setIcon(Tz::getIcon(Tz::IconPfeilUnten));
    ui->But_speichern->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    connect(ui->But_up, &QToolButton::clicked, this, &DlgLagerReihenfolge::slotUp);
    connect(ui->But_down, &QToolButton::clicked, this, &DlgLagerReihenfolge::slotDown);
    connect(ui->But_speichern, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    TzTable *tab = ui->Tab;
    tab->setColumnCount(2);
    tab->setColumnType(SpalteId, TzItem::TypInteger);
    tab->setColumnType(SpalteName, TzItem::TypString);
    // The id column stays hidden but filled, because pinning and the returned order go by id, not
    // by the displayed name.
    tab->setColumnVisible(SpalteId, false);
    tab->verticalHeader()->hide();
    tab->horizontalHeader()->hide();
    tab->horizontalHeader()->setStretchLastSection(true);
    tab->setListStyle(0);
}

DlgLagerReihenfolge::~DlgLagerReihenfolge() = default;

TzTable *DlgLagerReihenfolge::getTable() const
{
    return ui->Tab;
}

void DlgLagerReihenfolge::setFilialen(const QList<QPair<int, QString>> &filialen, int standardFiliale)
{
    // Must be set before the pinning at the end, which searches the filled rows for this id.
    m_standardFiliale = standardFiliale;
    TzTable *tab = ui->Tab;
    tab->setRowCount(filialen.size());
    for (int row = 0; row < filialen.size(); ++row) {
        const int id = filialen.at(row).first;
        QString name = filialen.at(row).second;
        tab->setInteger(row, SpalteId, id);
        if (id == standardFiliale) {
            name += QStringLiteral(" (") + tr("Standardfiliale") + QLatin1Char(')');
            tab->setRowDarkerFactor(row, 120);
        }
        tab->setString(row, SpalteName, name);
    }
    pinStandardFiliale();
}

// Bubbles the default branch up one swap at a time, so every other branch
// keeps its place relative to the rest. A default branch that is not in the
// list leaves the list as it is.
void DlgLagerReihenfolge::pinStandardFiliale()
{
    TzTable *tab = ui->Tab;
    // Starts at row 1 because a default branch already in row 0 needs no move.
    for (int row = 1; row < tab->rowCount(); ++row) {
        if (tab->getInteger(row, SpalteId) != m_standardFiliale)
            continue;
        // Read before the swaps, since the mapping below starts from the old row numbers.
        const QList<int> markiert = tab->getSelectedRows();
        for (int r = row; r > 0; --r)
            tab->swapRows(r, r - 1);
        // The selection stays on the branches the user had chosen.
        if (!markiert.isEmpty()) {
            QList<int> neu;
            // The default branch goes to 0, rows above its old place slip down by one, and rows
            // below stay: with row 2, a selection of 1, 2, 3 becomes 2, 0, 3.
            for (int r : markiert)
                neu.append(r == row ? 0 : (r < row ? r + 1 : r));
            tab->selectRows(neu);
        }
        break;
    }
}

void DlgLagerReihenfolge::slotUp()
{
    ui->Tab->moveSelectedRowsUp();
    // Undoes a move that put another branch above the default one.
    pinStandardFiliale();
}

void DlgLagerReihenfolge::slotDown()
{
    ui->Tab->moveSelectedRowsDown();
    pinStandardFiliale();
}

QList<int> DlgLagerReihenfolge::getReihenfolge() const
{
    QList<int> ids;
    for (int row = 0; row < ui->Tab->rowCount(); ++row)
        ids.append(ui->Tab->getInteger(row, SpalteId));
    return ids;
}
