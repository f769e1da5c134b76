/*
 * Shows entries in two tables and moves them between the two sides. The hidden id column ties a
 * row to its entry in m_eintraege, whatever the sort order. fuelleZeile writes a row and at the
 * same time records the entry's side in m_positivIds, so the set follows the tables. Arrow clicks
 * reach slotLinksRechts, which calls setPositiv for each selected entry that is not locked; a
 * double click takes the same way by pressing the arrow. setEintraege has to come first, since
 * setPositivIds and setNegativIds drop ids it did not bring.
 */
#include "widgets/views/widauswahllinksrechts.h"
#include "ui_widauswahllinksrechts.h"

#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tztexts.h"
#include "widgets/infobox.h"
#include "widgets/views/tztable.h"

#include <QHeaderView>

namespace {

// The values are the column numbers in both tables. resortTabelle compares against them, so SpId
// has to stay below SpName.
enum Spalte { SpId = 0, SpName = 1, SpZusatz = 2, SpAnzahl = 3 };

const QString Doppelpunkt = QStringLiteral(":");

} // namespace

WidAuswahlLinksRechts::WidAuswahlLinksRechts(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidAuswahlLinksRechts)
{
    ui->setupUi(this);
    ui->But_positiv->setIcon(Tz::getIcon(Tz::IconPfeilRechts));
    ui->But_negativ->setIcon(Tz::getIcon(Tz::IconPfeilLinks));

    richteTabelleEin(ui->Tab_negativ);
    richteTabelleEin(ui->Tab_positiv);

    for (QLineEdit *suche : {ui->Lineed_volltextsuche_negativ, ui->Lineed_volltextsuche_positiv}) {
        suche->setPlaceholderText(tr("Volltextsuche"));
        suche->hide();
    }

    connect(ui->But_positiv, &QToolButton::clicked, this, &WidAuswahlLinksRechts::slotLinksRechts);
    connect(ui->But_negativ, &QToolButton::clicked, this, &WidAuswahlLinksRechts::slotLinksRechts);
    for (TzTable *table : {ui->Tab_negativ, ui->Tab_positiv}) {
        connect(table, &TzTable::selectionHasChanged, this, &WidAuswahlLinksRechts::slotSelectionChanged);
        connect(table, &TzTable::doubleClickedCell, this, &WidAuswahlLinksRechts::slotTabDoubleClicked);
        // The order of the rows is part of what getPositivIds and getNegativIds return, so a sort
        // counts as a change.
        connect(table, &TzTable::hasSorted, this, &WidAuswahlLinksRechts::changed);
    }
    connect(ui->Lineed_volltextsuche_positiv, &QLineEdit::textChanged, this,
            &WidAuswahlLinksRechts::slotVolltextSuchePositiv);
    connect(ui->Lineed_volltextsuche_negativ, &QLineEdit::textChanged, this,
            &WidAuswahlLinksRechts::slotVolltextSucheNegativ);

    slotSelectionChanged();
    setUeberschriften(tr("Abgewählt"), tr("Ausgewählt"));
}

WidAuswahlLinksRechts::~WidAuswahlLinksRechts()
{
    delete ui;
}

void WidAuswahlLinksRechts::richteTabelleEin(TzTable *table)
{
    table->setSortingEnabled(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setListStyle(0);
    table->setColumnCount(SpAnzahl);
    table->setColumnName(SpId, QStringLiteral("ID"));
    table->setColumnName(SpName, tr("Name"));
    table->setColumnName(SpZusatz, tr("Zusatz"));
    table->setColumnType(SpId, TzItem::TypInteger);
    table->setColumnType(SpName, TzItem::TypString);
    table->setColumnType(SpZusatz, TzItem::TypInteger);
    // The id column stays hidden for good, the Zusatz column until setSpaltenNamen gives it a
    // caption.
    table->setColumnHidden(SpId, true);
    table->setColumnHidden(SpZusatz, true);
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(SpName, QHeaderView::Stretch);
}

// ---------------------------------------------------------------- entries

void WidAuswahlLinksRechts::setEintraege(const QList<QPair<int, QString>> &eintraege, const QSet<int> &gesperrteIds)
{
    QList<Eintrag> liste;
    liste.reserve(eintraege.size());
    for (const auto &paar : eintraege)
        liste.append(Eintrag{paar.first, paar.second, paar.first});
    setEintraege(liste, gesperrteIds);
}

void WidAuswahlLinksRechts::setEintraege(const QList<Eintrag> &eintraege, const QSet<int> &gesperrteIds)
{
    // Only ids and locks are compared; names, Zusatz and order play no part. The ids are keys, so
    // each should occur once in the list.
    QSet<int> ids;
    for (const Eintrag &eintrag : eintraege)
        ids.insert(eintrag.id);
    // The same entries again keep the user's distribution.
    if (ids == QSet<int>(m_eintraege.keyBegin(), m_eintraege.keyEnd()) && gesperrteIds == m_gesperrteIds)
        return;

    m_eintraege.clear();
    m_positivIds.clear();
    ui->Tab_positiv->setRowCount(0);
    ui->Tab_negativ->setRowCount(0);
    emit changed();

    // The locks, and in the loop the entry itself, must be stored before fuelleZeile runs, which
    // reads both for the row's text and colour.
    m_gesperrteIds = gesperrteIds;
    ui->Tab_positiv->setRowCount(eintraege.size());
    for (int row = 0; row < eintraege.size(); ++row) {
        const Eintrag &eintrag = eintraege.at(row);
        m_eintraege.insert(eintrag.id, eintrag);
        fuelleZeile(ui->Tab_positiv, row, eintrag.id);
    }
}

// The row must exist already. The table passed in decides the side: a row written into Tab_positiv
// puts the id into m_positivIds, one written into Tab_negativ takes it out. Removing the old row
// from the other table is up to the caller.
void WidAuswahlLinksRechts::fuelleZeile(TzTable *table, int row, int id)
{
    const Eintrag eintrag = m_eintraege.value(id);
    table->setInteger(row, SpId, id);
    table->setString(row, SpName, eintrag.name);
    table->setInteger(row, SpZusatz, eintrag.zusatz);
    if (eintrag.zusatz <= 0)
        table->setDisplayText(row, SpZusatz, QString());
    // setzeListe reuses rows, so an unlocked entry has to shed the grey a locked one may have left
    // there.
    if (m_gesperrteIds.contains(id))
        table->setRowTextColor(row, Tz::getFarbeGrau());
    else
        table->resetRowTextColor(row);
    if (table == ui->Tab_positiv)
        m_positivIds.insert(id);
    else
        m_positivIds.remove(id);
}

// With neuSortieren false the selected side keeps the order of ids. Locks do not hold an entry
// back here; only slotLinksRechts heeds them.
void WidAuswahlLinksRechts::setPositivIds(const QList<int> &ids, bool neuSortieren)
{
    setzeListe(ui->Tab_positiv, ui->Tab_negativ, ids);
    if (neuSortieren)
        resort();
    slotSelectionChanged();
}

void WidAuswahlLinksRechts::setNegativIds(const QList<int> &ids, bool neuSortieren)
{
    setzeListe(ui->Tab_negativ, ui->Tab_positiv, ids);
    if (neuSortieren)
        resort();
    slotSelectionChanged();
}

// Puts the given ids into ziel and the remaining entries into anderer. Take entries 1 to 4, with 1
// and 2 in ziel, and ids 3, 1, 9: 9 is unknown and dropped, ziel becomes 3, 1, row 3 leaves
// anderer, 4 stays there and 2 is appended to it.
void WidAuswahlLinksRechts::setzeListe(TzTable *ziel, TzTable *anderer, const QList<int> &ids)
{
    QList<int> bekannte;
    for (int id : ids) {
        if (m_eintraege.contains(id))
            bekannte.append(id);
    }
    ziel->setRowCount(bekannte.size());
    for (int row = 0; row < bekannte.size(); ++row)
        fuelleZeile(ziel, row, bekannte.at(row));

    const QSet<int> gegeben(bekannte.cbegin(), bekannte.cend());
    QSet<int> rest = QSet<int>(m_eintraege.keyBegin(), m_eintraege.keyEnd()) - gegeben;
    QList<int> entfernen;
    for (int row = 0; row < anderer->rowCount(); ++row) {
        const int id = anderer->getInteger(row, SpId);
        rest.remove(id);
        if (gegeben.contains(id))
            entfernen.append(row);
    }
    // The row numbers were collected against the unchanged table, so they go in one call; removing
    // rows one by one would shift the later ones.
    anderer->removeRows(entfernen);
    for (int id : rest)
        fuelleZeile(anderer, anderer->addRow(), id);
}

QList<int> WidAuswahlLinksRechts::getIds(const TzTable *table) const
{
    QList<int> ids;
    for (int row = 0; row < table->rowCount(); ++row)
        ids.append(table->getInteger(row, SpId));
    return ids;
}

QList<int> WidAuswahlLinksRechts::getPositivIds() const
{
    return getIds(ui->Tab_positiv);
}

QList<int> WidAuswahlLinksRechts::getNegativIds() const
{
    return getIds(ui->Tab_negativ);
}

QSet<int> WidAuswahlLinksRechts::getAllIds() const
{
    const QList<int> positiv = getPositivIds();
    const QList<int> negativ = getNegativIds();
    return QSet<int>(positiv.cbegin(), positiv.cend()) + QSet<int>(negativ.cbegin(), negativ.cend());
}

// id must be one of the entries. An entry already on the wanted side causes neither a move nor a
// signal.
void WidAuswahlLinksRechts::setPositiv(int id, bool positiv)
{
    if (m_positivIds.contains(id) == positiv)
        return;
    TzTable *ziel = positiv ? ui->Tab_positiv : ui->Tab_negativ;
    TzTable *quelle = positiv ? ui->Tab_negativ : ui->Tab_positiv;
    fuelleZeile(ziel, ziel->addRow(), id);
    ziel->resortKeepSelection();
    for (int row = 0; row < quelle->rowCount(); ++row) {
        if (quelle->getInteger(row, SpId) == id) {
            quelle->removeRow(row);
            break;
        }
    }
    // Both tables and m_positivIds are up to date by now, so a listener sees the entry on its new
    // side only.
    if (positiv)
        emit positiviert(id);
    else
        emit negativiert(id);
}

// ---------------------------------------------------------------- look

void WidAuswahlLinksRechts::setSpaltenNamen(const QString &nameCaption, const QString &zusatzCaption)
{
    for (TzTable *table : {ui->Tab_negativ, ui->Tab_positiv}) {
        table->setColumnName(SpName, nameCaption);
        table->setColumnName(SpZusatz, zusatzCaption);
        table->setColumnHidden(SpZusatz, zusatzCaption.isEmpty());
        table->horizontalHeader()->setVisible(!nameCaption.isEmpty() || !zusatzCaption.isEmpty());
    }
}

void WidAuswahlLinksRechts::setUeberschriften(const QString &negativ, const QString &positiv)
{
    const auto mitDoppelpunkt = [](const QString &text) {
        return text.endsWith(Doppelpunkt) ? text : text + Doppelpunkt;
    };
    ui->Lblf_negativ->setText(mitDoppelpunkt(negativ));
    ui->Lblf_positiv->setText(mitDoppelpunkt(positiv));
}

void WidAuswahlLinksRechts::setVolltextSucheNegativVisible(bool visible, bool focus)
{
    ui->Lineed_volltextsuche_negativ->setVisible(visible);
    if (visible && focus)
        ui->Lineed_volltextsuche_negativ->setFocus();
}

void WidAuswahlLinksRechts::setVolltextSuchePositivVisible(bool visible, bool focus)
{
    ui->Lineed_volltextsuche_positiv->setVisible(visible);
    if (visible && focus)
        ui->Lineed_volltextsuche_positiv->setFocus();
}

// ---------------------------------------------------------------- sorting

void WidAuswahlLinksRechts::resortTabelle(TzTable *table)
{
    // The hidden id column counts as no sort too: a column of 0 or less becomes SpName, while
    // Zusatz, 2, stays. The sort direction is kept in either case.
    const TzTableModel::SortKey sortierung = table->getSortierung();
    // Without a sort of its own a list is sorted by name.
    table->slotSort(sortierung.first < SpName ? SpName : sortierung.first, sortierung.second);
    table->adjustAllColumns(0, -1);
}

void WidAuswahlLinksRechts::resort()
{
    resortTabelle(ui->Tab_positiv);
    resortTabelle(ui->Tab_negativ);
}

void WidAuswahlLinksRechts::resortNegativ()
{
    resortTabelle(ui->Tab_negativ);
}

// ---------------------------------------------------------------- slots

void WidAuswahlLinksRechts::slotSwapCurrentPositivUp()
{
    // No resort follows, as it would sort by a column again and undo the order made by hand.
    ui->Tab_positiv->moveSelectedRowsUp();
    emit changed();
}

void WidAuswahlLinksRechts::slotSwapCurrentPositivDown()
{
    ui->Tab_positiv->moveSelectedRowsDown();
    emit changed();
}

void WidAuswahlLinksRechts::slotSwapCurrentNegativUp()
{
    ui->Tab_negativ->moveSelectedRowsUp();
    emit changed();
}

void WidAuswahlLinksRechts::slotSwapCurrentNegativDown()
{
    ui->Tab_negativ->moveSelectedRowsDown();
    emit changed();
}

void WidAuswahlLinksRechts::slotVolltextSuchePositiv(QString text)
{
    ui->Tab_positiv->slotVolltextSuche(text);
}

void WidAuswahlLinksRechts::slotVolltextSucheNegativ(QString text)
{
    ui->Tab_negativ->slotVolltextSuche(text);
}

// The direction comes from the button that sent the click, so a call without a sender does
// nothing. Locked entries stay where they are and are named together in one message after the
// others have moved.
void WidAuswahlLinksRechts::slotLinksRechts()
{
    const bool positiv = sender() == ui->But_positiv;
    if (!positiv && sender() != ui->But_negativ)
        return;
    TzTable *quelle = positiv ? ui->Tab_negativ : ui->Tab_positiv;
    // Moved entries must be visible in the list they arrive in.
    (positiv ? ui->Lineed_volltextsuche_positiv : ui->Lineed_volltextsuche_negativ)->clear();

    // The ids are read before anything moves, since setPositiv removes rows from quelle and the
    // row numbers would no longer fit.
    QList<int> ids;
    for (int row : quelle->getSelectedRows())
        ids.append(quelle->getInteger(row, SpId));
    QStringList gesperrt;
    for (int id : ids) {
        if (m_gesperrteIds.contains(id))
            gesperrt.append(m_eintraege.value(id).name);
        else
            setPositiv(id, positiv);
    }

    if (!gesperrt.isEmpty()) {
        QString text = Tz::getAnzahlText(gesperrt.size(), tr("Der Eintrag \"%1\" kann nicht verschoben werden."),
                                         tr("Folgende Einträge können nicht verschoben werden:"));
        // Only the singular text has a place for the name; otherwise the names follow the text,
        // one per line.
        if (gesperrt.size() == 1)
            text = text.arg(gesperrt.first());
        else
            text += QLatin1Char('\n') + gesperrt.join(QLatin1Char('\n'));
        InfoBox::showWarnung(text);
    }

    resort();
    // Locked entries that stayed behind would otherwise remain selected and keep the arrow
    // enabled.
    quelle->clearSelection();
    slotSelectionChanged();
    emit changed();
}

void WidAuswahlLinksRechts::slotSelectionChanged()
{
    // Each arrow takes entries from the opposite table, so the selection there decides whether it
    // can be pressed.
    ui->But_negativ->setEnabled(ui->Tab_positiv->getSelectedRowCount() > 0);
    ui->But_positiv->setEnabled(ui->Tab_negativ->getSelectedRowCount() > 0);
}

void WidAuswahlLinksRechts::slotTabDoubleClicked(int row, int)
{
    auto *table = qobject_cast<TzTable *>(sender());
    if (table != ui->Tab_positiv && table != ui->Tab_negativ)
        return;
    // The selection has to come first, because a disabled button ignores animateClick and the
    // selection change is what enables it. The click itself follows after the press animation, so
    // the rows move once the table is done with the double click.
    table->selectSingleRow(row);
    (table == ui->Tab_positiv ? ui->But_negativ : ui->But_positiv)->animateClick(100);
}
