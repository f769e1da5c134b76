/*
 * Lets the user pick one of several given vehicle searches. The constructor lists those that have
 * a search criterion, and each row remembers its position in the given list in a hidden column.
 * After OK or a double click the caller gets the chosen search from getFahrzeugSuche(), which goes
 * from the current row through that position back to the list.
 */
#include "tecdoc/widgets/dlgtecdocfahrzeugsuchenauswahl.h"
#include "ui_dlgtecdocfahrzeugsuchenauswahl.h"

#include "protocol/model/fahrzeug.h"
#include "utils/tzicons.h"
#include "widgets/views/tzitem.h"

#include <QHeaderView>

DlgTecDocFahrzeugSuchenAuswahl::DlgTecDocFahrzeugSuchenAuswahl(
    const QList<PelmoraConfigFahrzeugSuche> &fahrzeugSuchen, const QString &hinweis, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgTecDocFahrzeugSuchenAuswahl), m_fahrzeugSuchen(fahrzeugSuchen)
{
    ui->setupUi(this);
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    TzTable *tab = ui->Tab;
    connect(ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    // This button ends the dialog with the result NeueSuche and does not go through reject(),
    // which is where the Escape key leads.
    connect(ui->But_abbrechen, &QPushButton::clicked, this, [this]() { done(NeueSuche); });
    connect(tab, &TzTable::doubleClickedCell, this, &QDialog::accept);

    tab->setListStyle(0);
    tab->setSelectionMode(QAbstractItemView::SingleSelection);
    tab->setSortingEnabled(true);
    tab->verticalHeader()->hide();
    tab->setColumnCount(AnzahlSpalten);
    tab->setColumnType(SpalteIndex, TzItem::TypInteger);
    for (int column = SpalteFahrzeug; column < AnzahlSpalten; ++column)
        tab->setColumnType(column, TzItem::TypString);
    tab->setColumnName(SpalteIndex, QStringLiteral("Index"));
    tab->setColumnName(SpalteFahrzeug, tr("Fahrzeug"));
    tab->setColumnName(SpalteKennzeichen, tr("Kennzeichen"));
    tab->setColumnName(SpalteFahrzeugCode, tr("Fahrzeug-Code"));
    tab->setColumnName(SpalteMotorCode, tr("Motor-Code"));
    tab->setColumnVisible(SpalteIndex, false);

    for (int i = 0; i < m_fahrzeugSuchen.size(); ++i) {
        const PelmoraConfigFahrzeugSuche &suche = m_fahrzeugSuchen.at(i);
        // Skipped entries make row numbers and list positions differ. If the second of three
        // searches has no criterion, rows 0 and 1 hold the positions 0 and 2.
        if (!suche.hasSuchkriterium())
            continue;
        const int row = tab->addRow();
        tab->setInteger(row, SpalteIndex, i);
        tab->setString(row, SpalteFahrzeug, suche.getName());
        tab->setString(row, SpalteKennzeichen, suche.getKennzeichen());
        tab->setString(row, SpalteFahrzeugCode,
                       suche.hasFahrzeugCode() ? Fahrzeug::formatNummer(suche.getFahrzeugCode(), true) : QString());
        tab->setString(row, SpalteMotorCode, suche.hasMotorCode() ? suche.getMotorCode() : QString());
    }
    tab->adjustAllColumns(0, -1);

    ui->Lblv_hinweis->setText(hinweis);
    // An empty hint hides its label, so that it takes no space in the layout.
    ui->Lblv_hinweis->setVisible(!hinweis.isEmpty());

    // Nothing to choose from, either because the list was empty or because each entry was skipped.
    // The end is deferred, since exec() has not started yet and would reset a result set now.
    if (tab->rowCount() == 0)
        rejectLater();
}

DlgTecDocFahrzeugSuchenAuswahl::~DlgTecDocFahrzeugSuchenAuswahl() = default;

PelmoraConfigFahrzeugSuche DlgTecDocFahrzeugSuchenAuswahl::getFahrzeugSuche() const
{
    const TzTable *tab = ui->Tab;
    const int row = tab->currentRow();
    // Without a current row the caller gets a default-constructed search, so OK alone does not
    // prove that one was chosen. value() gives the same for a position outside the list.
    if (row < 0 || row >= tab->rowCount())
        return PelmoraConfigFahrzeugSuche();
    // The position in the list given survives any sorting of the rows.
    return m_fahrzeugSuchen.value(tab->getInteger(row, SpalteIndex));
}

// Changes the caption only; whatever it says, the button still ends the dialog with NeueSuche.
void DlgTecDocFahrzeugSuchenAuswahl::setAbbrechenText(const QString &text)
{
    ui->But_abbrechen->setText(text);
}

void DlgTecDocFahrzeugSuchenAuswahl::setAbbrechenIcon(int icon)
{
    ui->But_abbrechen->setIcon(Tz::getIcon(icon));
}
