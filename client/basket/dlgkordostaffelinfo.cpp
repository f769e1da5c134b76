#include "client/basket/dlgkordostaffelinfo.h"
#include "ui_dlgkordostaffelinfo.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/lagerinfo.h"
#include "utils/tzicons.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"
#include "widgets/views/widspaltenlabels.h"

#include <QHeaderView>

DlgKordoStaffelInfo::DlgKordoStaffelInfo(const PelmoraArtikelWrapper &artikel,
                                         const KordoVerkaufsPositionsWrapper &position, QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoStaffelInfo)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconStaffel));
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    TzTable *tab = ui->Tab;
    tab->setColumnCount(2);
    tab->setColumnType(SpalteMenge, TzItem::TypMenge);
    tab->setColumnName(SpalteMenge, tr("Menge"));
    tab->setColumnType(SpaltePreis, TzItem::TypPreis);
    tab->setColumnName(SpaltePreis, tr("Preis"));
    tab->setSortingEnabled(false);
    tab->verticalHeader()->hide();
    tab->setListStyle(0);
    tab->setSelectionMode(QAbstractItemView::SingleSelection);

    // A missing article is logged by its handle; the dialog then has nothing
    // to offer.
    if (const PelmoraArtikel *a = artikel.data()) {
        // Without a position the quantity the article was requested with.
        Menge aktuell = a->getAnfragemenge();
        if (!position.isNull())
            aktuell = position->getMenge();
        fill(*a, aktuell);
    } else {
        ui->Frame_multiplexer_hinweis->hide();
        resize(sizeHint());
        ui->But_abbrechen->setFocus();
    }

    tab->adjustAllColumns(0, -1);
    slotCheckButtons();

    connect(tab, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(ui->But_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(tab, &TzTable::currentCellChanged, this, &DlgKordoStaffelInfo::slotCheckButtons);
}

DlgKordoStaffelInfo::~DlgKordoStaffelInfo() = default;

void DlgKordoStaffelInfo::fill(const PelmoraArtikel &artikel, const Menge &aktuell)
{
    WidSpaltenLabels *spalten = ui->Wid_spalten;
    spalten->addRow(tr("Artikelnummer"), artikel.getArtikelnummer());
    spalten->addRow(tr("Hersteller"), artikel.getHersteller());
    spalten->addRow(tr("Beschreibung"), artikel.getBeschreibung());

    // Suppliers price a quantity only once it is asked for: then the
    // quantities of everybody are offered, without prices.
    TzTable *tab = ui->Tab;
    const LagerInfoWrapper lagerInfo = artikel.getLagerInfo();
    const bool mitLieferanten = KordoSettings::instance()->getConfig().getKordo().isMultiplexer()
        && !lagerInfo.isNull()
        && !lagerInfo->getMultiplexerLieferantIds(0, QMap<int, Prozent>()).isEmpty();
    int modus = 0;
    if (mitLieferanten) {
        modus = 2;
    } else {
        ui->Frame_multiplexer_hinweis->hide();
        resize(sizeHint());
    }
    // Where the user hides prices (a screen facing a customer at the
    // counter) the tiers are offered as quantities only; the prices are not
    // even written into the hidden column.
    const bool mitPreisen = !mitLieferanten && KordoSettings::instance()->isVerkaufspreiseAnzeigen();
    if (!mitPreisen)
        tab->setColumnVisible(SpaltePreis, false);

    const QList<Menge> mengen = artikel.getStaffelMengen(modus);
    tab->setRowCount(mengen.size());
    for (int row = 0; row < mengen.size(); ++row) {
        tab->setMenge(row, SpalteMenge, mengen.at(row));
        if (mitPreisen)
            tab->setPreis(row, SpaltePreis, artikel.getStaffelPreis(false, mengen.at(row), 0));
    }

    // The position's own quantity: an existing tier, or a row of its own
    // below the tier whose price it gets.
    int ergebnis = -1;
    for (int row = tab->rowCount() - 1; row >= 0; --row) {
        const Menge menge = tab->getMenge(row, SpalteMenge);
        if (menge < aktuell) {
            tab->insertRows(row + 1, 1);
            tab->setMenge(row + 1, SpalteMenge, aktuell);
            tab->setPreis(row + 1, SpaltePreis, tab->getPreis(row, SpaltePreis));
            ergebnis = row + 1;
            break;
        }
        if (menge == aktuell) {
            ergebnis = row;
            break;
        }
    }
    if (ergebnis >= 0) {
        tab->setRowBold(ergebnis, true);
        tab->setCurrentCell(ergebnis, SpalteMenge);
    } else {
        // The table would make its first row current when it gets the focus,
        // and OK would then take a quantity nobody chose.
        ui->But_abbrechen->setFocus();
    }
}

Menge DlgKordoStaffelInfo::getMenge() const
{
    const int row = ui->Tab->currentRow();
    if (row < 0) {
        Menge keine;
        keine.setFromString(QString(), Menge::Stueck);
        return keine;
    }
    return ui->Tab->getMenge(row, SpalteMenge);
}

void DlgKordoStaffelInfo::slotCheckButtons()
{
    ui->But_ok->setEnabled(ui->Tab->currentRow() >= 0);
}
