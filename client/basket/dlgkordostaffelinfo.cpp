#include "client/basket/dlgkordostaffelinfo.h"
#include "ui_dlgkordostaffelinfo.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/lagerinfo.h"
#include "utils/tzicons.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tznumbers.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztable.h"
#include "widgets/views/widspaltenlabels.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>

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

    ui->Lblv_mengen_hinweis->hide();
    m_position = position;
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
    // A row the user chose with a click or a key ends what he typed; the
    // row made for it stays as a row to choose.
    connect(tab, &TzTable::currentCellChanged, this, [this]() {
        if (m_setztZeile || m_getippt.isEmpty())
            return;
        m_getippt.clear();
        m_getipptZeile = -1;
        ui->Lblv_mengen_hinweis->hide();
    });
    // Before the list's type-ahead, which would jump to a tier.
    tab->installEventFilter(this);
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

    m_mitPreisen = mitPreisen;
    m_einheit = aktuell.getEinheit();
    const QList<Menge> mengen = artikel.getStaffelMengen(modus);
    if (!mengen.isEmpty())
        m_einheit = mengen.first().getEinheit();
    tab->setRowCount(mengen.size());
    for (int row = 0; row < mengen.size(); ++row) {
        tab->setMenge(row, SpalteMenge, mengen.at(row));
        if (mitPreisen)
            tab->setPreis(row, SpaltePreis, artikel.getStaffelPreis(false, mengen.at(row), 0));
    }

    // The position's own quantity: an existing tier, or a row of its own
    // below the tier whose price it gets.
    bool eigene = false;
    const int ergebnis = platziere(aktuell, &eigene);
    if (ergebnis >= 0) {
        tab->setRowBold(ergebnis, true);
        tab->setCurrentCell(ergebnis, SpalteMenge);
    } else {
        // The table would make its first row current when it gets the focus,
        // and OK would then take a quantity nobody chose.
        ui->But_abbrechen->setFocus();
    }
}

int DlgKordoStaffelInfo::platziere(const Menge &menge, bool *eigene)
{
    TzTable *tab = ui->Tab;
    *eigene = false;
    for (int row = tab->rowCount() - 1; row >= 0; --row) {
        const Menge stufe = tab->getMenge(row, SpalteMenge);
        if (stufe < menge) {
            tab->insertRows(row + 1, 1);
            tab->setMenge(row + 1, SpalteMenge, menge);
            if (m_mitPreisen)
                tab->setPreis(row + 1, SpaltePreis, tab->getPreis(row, SpaltePreis));
            *eigene = true;
            return row + 1;
        }
        if (stufe == menge)
            return row;
    }
    return -1;
}

bool DlgKordoStaffelInfo::eventFilter(QObject *objekt, QEvent *event)
{
    if (objekt == ui->Tab && event->type() == QEvent::KeyPress && nimmTaste(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(objekt, event);
}

void DlgKordoStaffelInfo::keyPressEvent(QKeyEvent *event)
{
    // Typed where a button has the keyboard, which leaves digits to the
    // dialog.
    if (nimmTaste(*event))
        return;
    QDialog::keyPressEvent(event);
}

bool DlgKordoStaffelInfo::nimmTaste(const QKeyEvent &taste)
{
    // Without tiers (the article missing) there is nothing to place.
    if (ui->Tab->rowCount() == 0 || (taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = taste.text();
    const bool ziffer = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    // A decimal mark after a digit is a part of the quantity, also where the
    // tiers count whole pieces, which then refuse it.
    const bool komma = text == Tz::getDezimalTrenner() && !m_getippt.isEmpty();
    if (ziffer || komma) {
        if (m_getippt.isEmpty())
            m_zeileVorher = ui->Tab->currentRow();
        m_getippt += text;
    } else if (taste.key() == Qt::Key_Backspace && !m_getippt.isEmpty()) {
        m_getippt.chop(1);
    } else {
        return false;
    }
    zeigeGetippt();
    return true;
}

void DlgKordoStaffelInfo::zeigeGetippt()
{
    TzTable *tab = ui->Tab;
    {
        const QScopedValueRollback<bool> selbst(m_setztZeile, true);
        // The list has the keyboard, so that Enter takes what it shows (a
        // button that had it would answer for itself); the row the list
        // makes current as it gets it is none of the user's.
        if (!tab->hasFocus())
            tab->setFocus(Qt::OtherFocusReason);
        // The row made for the quantity typed before gives way.
        if (m_getipptZeile >= 0) {
            tab->removeRow(m_getipptZeile);
            m_getipptZeile = -1;
        }
    }
    QLabel *hinweis = ui->Lblv_mengen_hinweis;
    if (m_getippt.isEmpty()) {
        hinweis->hide();
        setAktuelleZeile(m_zeileVorher);
        return;
    }
    // A decimal mark typed last waits for its decimals.
    QString zahl = m_getippt;
    if (zahl.endsWith(Tz::getDezimalTrenner()))
        zahl.chop(Tz::getDezimalTrenner().size());
    const Menge menge(zahl, m_einheit);
    QString meldung = pruefeGetippt(zahl, menge);
    int row = -1;
    if (meldung.isEmpty()) {
        bool eigene = false;
        row = platziere(menge, &eigene);
        if (eigene)
            m_getipptZeile = row;
        if (row < 0) {
            meldung = tr("Für eine Menge von %1 gibt es keine Staffel; die kleinste ist %2.")
                          .arg(menge.toString(Menge::Name), tab->getMenge(0, SpalteMenge).toString(Menge::Name));
        }
    }
    hinweis->setText(meldung);
    hinweis->setVisible(!meldung.isEmpty());
    setAktuelleZeile(row);
}

QString DlgKordoStaffelInfo::pruefeGetippt(const QString &text, const Menge &menge) const
{
    if (QString meldung = Tz::pruefeMengenFeld(text, Tz::MengenRegel::fuer(Menge(m_einheit))); !meldung.isEmpty())
        return meldung;
    if (!menge.isPositive())
        return tr("Es muss eine positive Menge angegeben werden.");
    QString meldung;
    if (!m_position.isNull() && m_position->isArtikel() && !m_position->checkMenge(menge, &meldung))
        return meldung;
    return QString();
}

void DlgKordoStaffelInfo::setAktuelleZeile(int row)
{
    TzTable *tab = ui->Tab;
    const QScopedValueRollback<bool> selbst(m_setztZeile, true);
    if (row >= 0) {
        tab->setCurrentCell(row, SpalteMenge);
    } else {
        // No row: OK cannot take one nobody chose.
        tab->setCurrentIndex(QModelIndex());
        tab->clearSelection();
    }
    slotCheckButtons();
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
