/*
 * Holds the table's rows as records of typed cells and serves them to Qt's views. Changes of
 * structure run between Qt's begin and end calls, and the column types, captions, row captions and
 * records must stay in step within them. The record constructs its cells in one memory block where
 * it can, so cells are removed through entferne. Values typed by the user come in through setData,
 * which evaluates formulas for price columns. Sorting keeps a short list of keys, compares records
 * by it and moves the persistent indexes along. Several setters send no signal; refreshAllCells
 * and the emit methods inform the views.
 */
#include "widgets/views/tztablemodel.h"

#include "utils/import/formel.h"
#include "utils/tzfarben.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"

#include <QBrush>
#include <QLinearGradient>

#include <algorithm>
#include <functional>
#include <new>

namespace {

// An unknown type code would leave a column without cells; it becomes a
// text column, and the misuse is logged.
int gueltigerTyp(int typ, const char *funktion)
{
    if (TzItem::isGueltigerTyp(typ))
        return typ;
    Tz::logWarning(QString::fromLatin1(funktion), QStringLiteral("Unbekannter Spaltentyp %1, Textspalte angelegt").arg(typ));
    return TzItem::TypString;
}

// A checked downcast by type code. The variants with seconds share the class of the plain time
// types and are accepted for them. Any other difference gives null, and the getters then return
// their default.
template <class T>
T *alsKlasse(TzItem *item, int typ)
{
    if (!item)
        return nullptr;
    const int eigener = item->getTyp();
    const bool passt = eigener == typ || (typ == TzItem::TypDatumZeit && eigener == TzItem::TypDatumZeitSekunden)
        || (typ == TzItem::TypZeit && eigener == TzItem::TypZeitSekunden);
    return passt ? static_cast<T *>(item) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// TzTableModelRecord

TzTableModelRecord::TzTableModelRecord(TzTableModel *model)
    : m_model(model)
    , m_id(Tz::getNextId())
{
}

TzTableModelRecord::~TzTableModelRecord()
{
    // Cells inside the block must not go through delete, so the destructor leaves them to
    // deleteItems.
    deleteItems();
}

// Puts the cells of a new row into a single allocation. This happens only for several types at
// once and while the record has no block; a column added later, a list of one type, gets a
// separate cell.
void TzTableModelRecord::createItems(const QList<int> &typen)
{
    m_items.reserve(m_items.size() + typen.size());
    std::size_t groesse = 0;
    if (!m_block && typen.size() > 1) {
        for (int typ : typen) {
            const std::size_t zelle = TzItem::getBlockGroesse(typ);
            // An unknown type is counted with the size of a text cell, the type the loop below
            // puts in its place. Both loops must agree, or the cells would run past the block.
            groesse += zelle > 0 ? zelle : TzItem::getBlockGroesse(TzItem::TypString);
        }
        // Raw memory; the cells are constructed in it one after the other by createIn below.
        m_block.reset(static_cast<char *>(::operator new(groesse)));
        m_blockGroesse = groesse;
    }
    char *platz = groesse > 0 ? m_block.get() : nullptr;
    for (int typ : typen) {
        if (!TzItem::isGueltigerTyp(typ))
            typ = TzItem::TypString;
        m_items.append(TzItem::createIn(typ, platz));
        // For sizes of 48, 64 and 48 bytes the cells start at offsets 0, 48 and 112 of a block of
        // 160.
        if (platz)
            platz += TzItem::getBlockGroesse(typ);
    }
}

// The address tells how a cell was made. Inside the block only its destructor runs and the memory
// stays; outside it was allocated by itself and is deleted.
void TzTableModelRecord::entferne(TzItem *item)
{
    const char *adresse = reinterpret_cast<const char *>(item);
    // std::less gives an order even for pointers into different allocations, which the plain
    // comparison operator does not guarantee. The block's start is inside, its end outside.
    const std::less<const char *> vor;
    if (m_block && !vor(adresse, m_block.get()) && vor(adresse, m_block.get() + m_blockGroesse))
        item->~TzItem();
    else
        delete item;
}

void TzTableModelRecord::deleteItems()
{
    // The destructors must run before the block is released, since the cells live in it.
    for (TzItem *item : qAsConst(m_items))
        entferne(item);
    m_items.clear();
    m_block.reset();
    m_blockGroesse = 0;
}

void TzTableModelRecord::removeItems(int column, int count)
{
    if (column < 0 || count <= 0 || column >= m_items.size())
        return;
    // A count reaching past the end is cut: with 5 cells, column 3 and count 4, cells 3 and 4 go.
    // Memory of removed block cells is freed only together with the block.
    const int ende = qMin(column + count, m_items.size());
    for (int i = column; i < ende; ++i)
        entferne(m_items.at(i));
    m_items.remove(column, ende - column);
}

// The new cell is allocated on its own, outside the block, even if the old one lay in it. If no
// cell can be made for the type, the old one stays.
void TzTableModelRecord::convertItem(int column, int typ)
{
    if (column < 0 || column >= m_items.size())
        return;
    TzItem *neu = TzItem::create(typ);
    if (!neu)
        return;
    TzItem *alt = m_items.at(column);
    // The value travels in its displayed form, so what the display leaves out is not carried over.
    // The old cell must live until this is done.
    neu->setValue(alt->getDisplayValue());
    m_items[column] = neu;
    entferne(alt);
}

// The record takes ownership and later deletes the cell, so it must come from new and belong to no
// other record. Null is ignored and adds no column.
void TzTableModelRecord::appendItem(TzItem *item)
{
    if (item)
        m_items.append(item);
}

// Here and in the append methods below, leer adds the cell without setting a value, so it stays as
// its constructor made it; wert is then not looked at.
void TzTableModelRecord::appendString(const QString &wert, bool leer)
{
    auto *item = new TzItemString;
    if (!leer)
        item->setString(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendInteger(int wert, bool leer)
{
    auto *item = new TzItemInteger;
    if (!leer)
        item->setInteger(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendDouble(double wert, bool leer)
{
    auto *item = new TzItemDouble;
    if (!leer)
        item->setDouble(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendMenge(const Menge &wert, bool leer)
{
    auto *item = new TzItemMenge;
    if (!leer)
        item->setMenge(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendProzent(const Prozent &wert, bool leer)
{
    auto *item = new TzItemProzent;
    if (!leer)
        item->setProzent(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendPreis(const Preis &wert, bool leer)
{
    auto *item = new TzItemPreis;
    // Whether the currency symbol is shown is the model's setting; a record without a model shows
    // none.
    if (!leer)
        item->setPreis(wert, m_model && m_model->isWaehrungsSymbol());
    m_items.append(item);
}

void TzTableModelRecord::appendDatum(const QDate &wert, bool leer)
{
    auto *item = new TzItemDatum;
    if (!leer)
        item->setDatum(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendDatumZeit(const Datum &wert, int unterArt, bool leer)
{
    auto *item = new TzItemDatumZeit(unterArt);
    if (!leer)
        item->setDatumZeit(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendZeit(const Zeit &wert, int unterArt, bool leer)
{
    auto *item = new TzItemZeit(unterArt);
    if (!leer)
        item->setZeit(wert);
    m_items.append(item);
}

void TzTableModelRecord::appendGewicht(const Gewicht &wert, bool leer)
{
    auto *item = new TzItemGewicht;
    if (!leer)
        item->setGewicht(wert);
    m_items.append(item);
}

void TzTableModelRecord::setTextColor(const QColor &color)
{
    // Held by pointer, so a row without a text colour of its own stores only an empty pointer.
    m_textColor = std::make_unique<QColor>(color);
}

// A descending key orders by "the other is less", never by "this is not
// less", so both directions stay strict orders; a missing cell sorts before
// any cell.
bool TzTableModelRecord::lessThan(const TzTableModelRecord &other) const
{
    if (m_model) {
        // The keys are tried in order, and the first one that tells the rows apart decides. Cells
        // of which neither is less count as equal and pass the decision to the next key.
        for (const TzTableModel::SortKey &key : m_model->sortKeys()) {
            const TzItem *a = getItem(key.first);
            const TzItem *b = other.getItem(key.first);
            const bool aufsteigend = key.second == Qt::AscendingOrder;
            bool kleiner = false;
            bool groesser = false;
            if (a && b) {
                kleiner = a->lessThan(*b, false);
                groesser = !kleiner && b->lessThan(*a, false);
            } else {
                kleiner = !a && b;
                groesser = a && !b;
            }
            // For 3 and 5 in descending order, 3 against 5 is smaller and returns false, 5 against
            // 3 is greater and returns true, so 5 comes first. A missing cell accordingly goes to
            // the end in descending order.
            if (kleiner)
                return aufsteigend;
            if (groesser)
                return !aufsteigend;
        }
    }
    // Rows equal in all keys are ordered by id, whatever the direction. This gives std::sort,
    // which is not stable, a fixed order for them.
    return m_id < other.m_id;
}

// ---------------------------------------------------------------------------
// TzTableModel

TzTableModel::TzTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

TzTableModel::~TzTableModel()
{
    qDeleteAll(m_records);
}

// The cells follow the column types as they are now, so a new column type must be entered before
// rows are made with it.
TzTableModelRecord *TzTableModel::neuerRecord()
{
    auto *record = new TzTableModelRecord(this);
    record->createItems(m_columnTypes);
    return record;
}

int TzTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows; Qt's convention for a valid parent is 0.
    return parent.isValid() ? 0 : m_records.size();
}

int TzTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnTypes.size();
}

QVariant TzTableModel::data(const QModelIndex &index, int role) const
{
    const TzItem *item = getItem(index);
    if (!item)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole:
        return item->getDisplayValue();
    case Qt::DecorationRole:
        return item->hasPixmap() ? QVariant(item->getPixmap()) : QVariant();
    case Qt::EditRole:
        return item->getEditValue();
    case Qt::TextAlignmentRole:
        return getColumnAlignment(index.column());
    case Qt::BackgroundRole: {
        const int faktor = getDarkerFactor(index);
        const QColor farbe = hintergrundFarbe(item, index.row(), index.column(), faktor);
        // hintergrundFarbe darkens only the first colour, so the second gets the same factor here
        // before both are mixed.
        if (item->hasSecondBackgroundColor()) {
            QColor erste = farbe;
            QColor zweite = item->getSecondBackgroundColor();
            if (faktor != 100)
                zweite = zweite.darker(faktor);
            if (m_mixColor.isValid()) {
                erste = Tz::mixFarben(erste, m_mixColor);
                zweite = Tz::mixFarben(zweite, m_mixColor);
            }
            // Each colour keeps its third of the cell and they blend in between: at a width of
            // 300, the first reaches to 99 and the second begins at 201. The width is whatever
            // setGradientWidth was last given.
            QLinearGradient verlauf(0, 0, m_gradientWidth, 0);
            verlauf.setColorAt(0.33, erste);
            verlauf.setColorAt(0.67, zweite);
            return QBrush(verlauf);
        }
        // On a white cell the mix colour is shown unchanged; other backgrounds are blended with it
        // so that they remain recognisable.
        if (m_mixColor.isValid())
            return Tz::isFarbeWeiss(farbe) ? m_mixColor : Tz::mixFarben(farbe, m_mixColor);
        return farbe;
    }
    case Qt::CheckStateRole:
        // Answered for cells without a check box too, so a caller must ask isCheckable before
        // drawing one, as the delegate does.
        return item->isChecked() ? int(Qt::Checked) : int(Qt::Unchecked);
    default:
        return QVariant();
    }
}

// The cell's own colour goes before the column's, and white is the fallback. The darker factor is
// applied to whichever was chosen; 100 leaves it as it is and 200 halves its brightness.
QColor TzTableModel::hintergrundFarbe(const TzItem *item, int row, int column, int faktor) const
{
    Q_UNUSED(row)
    QColor farbe;
    if (item && item->hasBackgroundColor())
        farbe = item->getBackgroundColor();
    else if (m_columnColors.contains(column))
        farbe = m_columnColors.value(column);
    else
        farbe = Tz::getFarbeWeiss();
    if (faktor != 100)
        farbe = farbe.darker(faktor);
    return farbe;
}

// The colour without the selection's mix colour, and for a cell with two colours only the first.
QColor TzTableModel::getBackgroundColor(const QModelIndex &index) const
{
    return hintergrundFarbe(getItem(index), index.row(), index.column(), getDarkerFactor(index));
}

int TzTableModel::getDarkerFactor(const QModelIndex &index) const
{
    const TzTableModelRecord *record = getRecord(index.row());
    const int zeile = record ? record->getDarkerFactor() : 100;
    const int spalte = index.column() >= 0 && index.column() < m_columnDarkerFactors.size()
        ? m_columnDarkerFactors.at(index.column())
        : 100;
    // The stronger of the two counts and they are not multiplied: a row at 110 and a column at 120
    // give 120. Without a row or column setting, 100 stands for unchanged.
    return qMax(zeile, spalte);
}

// A price column takes formulas: "*2" and "-10%" work on the price the cell
// shows, "20+5" stands alone. "-" and input starting with "M" go to the cell
// as typed. Returns the text to store; gueltig is false for input that is no
// formula at all.
QString TzTableModel::preisEingabe(const TzItem *item, const QString &eingabe, bool *gueltig)
{
    *gueltig = true;
    QString text = eingabe;
    if (text == QLatin1String("-") || text.toUpper().startsWith(QLatin1Char('M')))
        return text;

    // These inputs are incomplete without a first operand. A leading minus counts only with a
    // percent sign: "-10%" lowers the shown price, whereas "-5" stands alone as a negative number.
    const bool aufAktuellemPreis = text.startsWith(QLatin1Char('*')) || text.startsWith(QLatin1Char('/'))
        || text.startsWith(QLatin1Char('+'))
        || (text.startsWith(QLatin1Char('-')) && text.contains(QLatin1Char('%')));
    if (aufAktuellemPreis) {
        // The shown text may carry the currency symbol or a reference
        // quantity; the formula then works on the price itself.
        QString aktuell = Preis::removeWaehrungsSymbol(item->getText()).trimmed();
        bool zahl = false;
        Tz::stringToDouble(aktuell, &zahl);
        // If the shown text is not a plain number, a price cell supplies its bare value. Other
        // cells supply nothing, and the input is evaluated as typed.
        if (!zahl || aktuell.isEmpty()) {
            aktuell = item->getTyp() == TzItem::TypPreis ? static_cast<const TzItemPreis *>(item)->getWertText()
                                                         : QString();
        }
        // With a shown price of 20, "*2" becomes "20*2" and yields 40.
        text.prepend(aktuell);
    }

    Formel formel(text);
    const Preis preis = formel.getPreis(1);
    if (!formel.isValid()) {
        *gueltig = false;
        return QString();
    }
    return preis.toString(false, Menge::getEins(Menge::Stueck), 2);
}

// Apart from the check state, the role is not looked at: a call with any other role stores the
// value. The cell changes before the signals go out, so receivers read the new content.
bool TzTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TzItem *item = getItem(index);
    if (!item)
        return false;
    const int row = index.row();
    const int column = index.column();

    if (role == Qt::CheckStateRole) {
        // Only the fully checked state counts as checked; the partial state clears the box.
        const bool checked = value.toInt() == Qt::Checked;
        item->setChecked(checked);
        emit itemChecked(row, column, checked);
        emit dataChanged(index, index);
        return true;
    }

    // The column's type decides whether input is read as a formula, not the type of the single
    // cell.
    if (getColumnType(column) != TzItem::TypPreis) {
        item->setValue(value);
        emit contentChanged(row, column, value);
        emit dataChanged(index, index);
        return true;
    }

    bool gueltig = true;
    const QString text = preisEingabe(item, value.toString(), &gueltig);
    if (!gueltig) {
        // Text that no formula can read would store 0; the cell keeps its price.
        return false;
    }
    item->setValue(text);
    // Listeners get the calculated text and not the typed formula. Rejected input has returned
    // before this point, so it sends no signal.
    emit contentChanged(row, column, text);
    emit dataChanged(index, index);
    return true;
}

QVariant TzTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        if (section < 0)
            return QVariant();
        if (orientation == Qt::Horizontal)
            return getColumnName(section);
        return getRowHeaderText(section);
    case Qt::FontRole:
        return QAbstractTableModel::headerData(section, orientation, role);
    case Qt::TextAlignmentRole:
        if (orientation == Qt::Horizontal)
            return getColumnAlignment(section);
        return int(Qt::AlignLeft);
    case SummeRole:
        return QString(QLatin1String(""));
    default:
        return QVariant();
    }
}

bool TzTableModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0)
        return false;
    const int alt = m_records.size();
    // A position past the end appends: with 5 rows, row 9 becomes 5. The announced range must
    // already use the corrected position.
    const int erste = qMin(row, alt);
    beginInsertRows(QModelIndex(), erste, erste + count - 1);
    // All places are opened at once and then filled, so the rows behind them move only once. The
    // null entries must be gone before endInsertRows, when views begin to read.
    m_records.insert(erste, count, nullptr);
    for (int i = erste; i < erste + count; ++i) {
        m_records[i] = neuerRecord();
        m_rowHeaderTexts.insert(i, QString());
    }
    // The bound is one past the last row whose caption was written. With a bound of 4, inserting 2
    // rows at row 1 raises it to 6; inserting at row 4 leaves it.
    if (erste < m_rowHeaderGeschriebenBis)
        m_rowHeaderGeschriebenBis += count;
    endInsertRows();
    return true;
}

bool TzTableModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // A range reaching past the end is refused as a whole and not shortened.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_records.size())
        return false;
    // Emptying the table is reported as one reset, not as one removal for each row.
    if (row == 0 && count == m_records.size()) {
        beginResetModel();
        qDeleteAll(m_records);
        m_records.clear();
        m_rowHeaderTexts.clear();
        m_rowHeaderGeschriebenBis = 0;
        endResetModel();
        return true;
    }
    // The index stays the same because the following rows move up. Each removal is announced
    // separately, so records and captions agree again whenever views are told.
    for (int i = 0; i < count; ++i) {
        beginRemoveRows(QModelIndex(), row, row);
        delete m_records.takeAt(row);
        if (row < m_rowHeaderTexts.size())
            m_rowHeaderTexts.removeAt(row);
        if (row < m_rowHeaderGeschriebenBis)
            --m_rowHeaderGeschriebenBis;
        endRemoveRows();
    }
    return true;
}

bool TzTableModel::removeColumns(int column, int count, const QModelIndex &parent)
{
    if (parent.isValid() || column < 0 || count <= 0 || column + count > m_columnTypes.size())
        return false;
    // An empty table losing its only column is reported as a reset. The matching end call below
    // depends on the same value.
    const bool ankuendigen = !m_records.isEmpty() || m_columnTypes.size() > 1;
    if (ankuendigen)
        beginRemoveColumns(QModelIndex(), column, column + count - 1);
    else
        beginResetModel();

    for (int i = 0; i < count; ++i) {
        m_columnTypes.removeAt(column);
        // These lists can be shorter than the list of types, so each is checked before the
        // removal.
        if (column < m_columnDarkerFactors.size())
            m_columnDarkerFactors.removeAt(column);
        if (column < m_captions.size())
            m_captions.removeAt(column);
    }
    for (int c = column; c < column + count; ++c) {
        m_columnColors.remove(c);
        m_columnAlignments.remove(c);
    }
    for (TzTableModelRecord *record : qAsConst(m_records))
        record->removeItems(column, count);
    // Sort keys name columns by number, and the numbers have shifted. The rows keep their order,
    // but the model no longer counts as sorted.
    m_sortKeys.clear();

    if (ankuendigen)
        endRemoveColumns();
    else
        endResetModel();
    return true;
}

Qt::ItemFlags TzTableModel::flags(const QModelIndex &index) const
{
    const TzItem *item = getItem(index);
    if (!item)
        return Qt::NoItemFlags;
    Qt::ItemFlags ergebnis = Qt::NoItemFlags;
    if (item->isSelectable())
        ergebnis |= Qt::ItemIsSelectable;
    if (item->isEnabled())
        ergebnis |= Qt::ItemIsEnabled;
    // Read-only takes away editing and checking; cells can still be selected and appear enabled.
    if (!m_readOnly) {
        if (item->isEditable())
            ergebnis |= Qt::ItemIsEditable;
        if (item->isCheckable())
            ergebnis |= Qt::ItemIsUserCheckable;
    }
    return ergebnis;
}

void TzTableModel::sort(int column, Qt::SortOrder order)
{
    // With external sorting, someone else arranges the rows: the model passes on the wish and
    // changes neither rows nor keys.
    if (m_externalSort) {
        emit wantSort(column, order);
        return;
    }
    if (!m_records.isEmpty())
        sortRows(column, order, -1, -1);
}

QHash<int, QByteArray> TzTableModel::roleNames() const
{
    QHash<int, QByteArray> namen = QAbstractTableModel::roleNames();
    namen.insert(SummeRole, QByteArrayLiteral("summe"));
    namen.insert(Qt::TextAlignmentRole, QByteArrayLiteral("textAlignment"));
    return namen;
}

void TzTableModel::setSortierung(const SortKeys &keys)
{
    if (keys.isEmpty())
        return;
    // The whole list is set first. sort then finds the first column already in front and leaves
    // the later keys as they are, up to the limit in sortRows. An empty list changes nothing.
    m_sortKeys = keys;
    sort(keys.first().first, keys.first().second);
}

void TzTableModel::appendColumn(int typ, const QString &caption)
{
    typ = gueltigerTyp(typ, Q_FUNC_INFO);
    const int spalte = m_columnTypes.size();
    beginInsertColumns(QModelIndex(), spalte, spalte);
    m_columnTypes.append(typ);
    // Captions may be missing for earlier columns; the gap is filled so that the new caption lands
    // at its own column's index.
    while (m_captions.size() < spalte)
        m_captions.append(QString());
    m_captions.append(caption);
    m_columnDarkerFactors.append(100);
    const QList<int> typen{typ};
    // Existing rows get their new cell before endInsertColumns, when views may already read it.
    for (TzTableModelRecord *record : qAsConst(m_records))
        record->createItems(typen);
    endInsertColumns();
}

void TzTableModel::setColumnCount(int n)
{
    // Zero or fewer columns clear the whole model, including its rows.
    if (n <= 0) {
        clear();
        return;
    }
    while (m_columnTypes.size() < n)
        appendColumn(TzItem::TypString, QString());
    while (m_columnTypes.size() > n)
        removeColumns(m_columnTypes.size() - 1, 1);
}

void TzTableModel::setRowCount(int n)
{
    const int alt = m_records.size();
    // Setting the current count does nothing, with one exception: 0 on an empty table still sends
    // a reset.
    if (n < 0 || (n == alt && n != 0))
        return;
    if (n == 0) {
        beginResetModel();
        qDeleteAll(m_records);
        m_records.clear();
        m_rowHeaderTexts.clear();
        m_rowHeaderGeschriebenBis = 0;
        endResetModel();
        return;
    }
    if (n > alt) {
        beginInsertRows(QModelIndex(), alt, n - 1);
        // Geometric, not exact: a table that grows a row at a time (a basket
        // filled line by line) would otherwise copy all its rows every time.
        if (m_records.capacity() < n)
            m_records.reserve(qMax(n, 2 * alt));
        for (int i = alt; i < n; ++i) {
            m_records.append(neuerRecord());
            m_rowHeaderTexts.append(QString());
        }
        endInsertRows();
        return;
    }
    // From the end, so that no remaining row changes its number. The caption and the bound for
    // written captions shrink along with the records.
    for (int row = alt - 1; row >= n; --row) {
        beginRemoveRows(QModelIndex(), row, row);
        delete m_records.takeLast();
        if (row < m_rowHeaderTexts.size())
            m_rowHeaderTexts.removeAt(row);
        m_rowHeaderGeschriebenBis = qMin(m_rowHeaderGeschriebenBis, row);
        endRemoveRows();
    }
}

int TzTableModel::appendRow()
{
    setRowCount(m_records.size() + 1);
    return m_records.size() - 1;
}

// One reset covers rows and columns, so that views learn of the columns that
// went as well.
void TzTableModel::clear()
{
    beginResetModel();
    qDeleteAll(m_records);
    m_records.clear();
    m_rowHeaderTexts.clear();
    m_rowHeaderGeschriebenBis = 0;
    m_columnTypes.clear();
    m_columnDarkerFactors.clear();
    m_sortKeys.clear();
    m_captions.clear();
    m_columnColors.clear();
    m_columnAlignments.clear();
    endResetModel();
}

TzTableModelRecord *TzTableModel::getRecord(int row) const
{
    return row >= 0 && row < m_records.size() ? m_records.at(row) : nullptr;
}

TzItem *TzTableModel::getItem(const QModelIndex &index) const
{
    // An index of another model, such as a sorting proxy, is refused, because its row numbers may
    // stand for other cells here.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return getItem(index.row(), index.column());
}

TzItem *TzTableModel::getItem(int row, int column) const
{
    const TzTableModelRecord *record = getRecord(row);
    return record ? record->getItem(column) : nullptr;
}

int TzTableModel::getItemEnum(int row, int column) const
{
    const auto *item = alsKlasse<TzItemString>(getItem(row, column), TzItem::TypString);
    // 0 also stands for a missing cell or one that is no text cell, so it can't be told apart from
    // a stored key of 0.
    return item ? item->getItemEnum() : 0;
}

// Stores the key without a signal; the shown text is not touched here.
void TzTableModel::setItemEnum(int row, int column, int key)
{
    if (auto *item = alsKlasse<TzItemString>(getItem(row, column), TzItem::TypString))
        item->setItemEnum(key);
}

Zeit TzTableModel::getZeit(int row, int column) const
{
    const auto *item = alsKlasse<TzItemZeit>(getItem(row, column), TzItem::TypZeit);
    return item ? item->getZeit() : Zeit();
}

Datum TzTableModel::getDatumZeit(int row, int column) const
{
    const auto *item = alsKlasse<TzItemDatumZeit>(getItem(row, column), TzItem::TypDatumZeit);
    return item ? item->getDatumZeit() : Datum();
}

int TzTableModel::getColumnType(int column) const
{
    // -1 for a column that doesn't exist, so comparing with a real type is enough without a range
    // check of its own.
    return column >= 0 && column < m_columnTypes.size() ? m_columnTypes.at(column) : -1;
}

// Converts the cells of all rows and then enters the type. No signal is sent, so the caller has to
// refresh the views. If the type is unchanged, the cells are not rebuilt.
void TzTableModel::setColumnType(int column, int typ)
{
    if (column < 0 || column >= m_columnTypes.size())
        return;
    typ = gueltigerTyp(typ, Q_FUNC_INFO);
    if (m_columnTypes.at(column) == typ)
        return;
    for (TzTableModelRecord *record : qAsConst(m_records))
        record->convertItem(column, typ);
    m_columnTypes[column] = typ;
}

QString TzTableModel::getColumnName(int column) const
{
    return column >= 0 && column < m_captions.size() ? m_captions.at(column) : QString();
}

void TzTableModel::setColumnName(int column, const QString &text)
{
    if (column < 0 || column >= m_columnTypes.size())
        return;
    while (m_captions.size() <= column)
        m_captions.append(QString());
    m_captions[column] = text;
    emit headerDataChanged(Qt::Horizontal, 0, m_columnTypes.size() - 1);
}

QString TzTableModel::getRowHeaderText(int row) const
{
    if (row < 0 || row >= m_rowHeaderTexts.size())
        return QString();
    const QString &text = m_rowHeaderTexts.at(row);
    // A null text means that no caption was written, and the source, if there is one, is asked at
    // each call. An empty but non-null text is a written caption and hides the source.
    return text.isNull() && m_rowHeaderQuelle ? m_rowHeaderQuelle(row) : text;
}

void TzTableModel::setRowHeaderText(int row, const QString &text)
{
    if (row < 0 || row >= m_rowHeaderTexts.size())
        return;
    // QString treats null and empty as equal, but here they mean different things, so isNull is
    // compared as well.
    if (m_rowHeaderTexts.at(row) == text && m_rowHeaderTexts.at(row).isNull() == text.isNull())
        return;
    m_rowHeaderTexts[row] = text;
    if (!text.isNull())
        m_rowHeaderGeschriebenBis = qMax(m_rowHeaderGeschriebenBis, row + 1);
    emit headerDataChanged(Qt::Vertical, row, row);
}

void TzTableModel::setRowHeaderQuelle(std::function<QString(int row)> quelle)
{
    m_rowHeaderQuelle = std::move(quelle);
    // All captions are announced as changed, since the unwritten ones now come from the new
    // source. Taking the source away announces nothing.
    if (m_rowHeaderQuelle)
        meldeRowHeaderTexte(0, m_records.size() - 1);
}

// Clears written captions from this row on and stops at the bound, so long tables without captions
// cost nothing. With a bound of 10 and row 4, rows 4 to 9 are cleared and the bound becomes 4.
// Views learn of it only through meldeRowHeaderTexte.
void TzTableModel::vergissRowHeaderTexteAb(int row)
{
    row = qMax(0, row);
    const int bis = qMin(m_rowHeaderGeschriebenBis, m_rowHeaderTexts.size());
    for (int i = row; i < bis; ++i)
        m_rowHeaderTexts[i] = QString();
    m_rowHeaderGeschriebenBis = qMin(m_rowHeaderGeschriebenBis, row);
}

void TzTableModel::meldeRowHeaderTexte(int erste, int letzte)
{
    erste = qMax(0, erste);
    letzte = qMin(letzte, m_records.size() - 1);
    // In an empty table letzte is -1 here, so no signal is sent for rows that don't exist.
    if (erste <= letzte)
        emit headerDataChanged(Qt::Vertical, erste, letzte);
}

void TzTableModel::setRowHeaderTexts(int ersteZeile, const QStringList &texte)
{
    // One change for the rows whose caption changed: the header measures
    // itself anew after each one it is told of.
    int erste = -1;
    int letzte = -1;
    for (int i = 0; i < texte.size(); ++i) {
        const int row = ersteZeile + i;
        // Entries for rows outside the table are skipped singly; the others are still applied.
        if (row < 0 || row >= m_rowHeaderTexts.size()
            || (m_rowHeaderTexts.at(row) == texte.at(i) && m_rowHeaderTexts.at(row).isNull() == texte.at(i).isNull()))
            continue;
        m_rowHeaderTexts[row] = texte.at(i);
        if (!texte.at(i).isNull())
            m_rowHeaderGeschriebenBis = qMax(m_rowHeaderGeschriebenBis, row + 1);
        if (erste < 0)
            erste = row;
        letzte = row;
    }
    // One range from the first to the last changed row: changes in rows 3 and 7 announce 3 to 7,
    // including the unchanged rows between them.
    if (erste >= 0)
        emit headerDataChanged(Qt::Vertical, erste, letzte);
}

void TzTableModel::refreshHeaders()
{
    if (!m_records.isEmpty())
        emit headerDataChanged(Qt::Vertical, 0, m_records.size() - 1);
    if (!m_columnTypes.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, m_columnTypes.size() - 1);
}

void TzTableModel::emitColumnChanged(int column)
{
    // Without rows or with an unknown column, index() would give invalid indexes, which must not
    // go into dataChanged.
    if (!m_records.isEmpty() && column >= 0 && column < m_columnTypes.size())
        emit dataChanged(index(0, column), index(m_records.size() - 1, column));
}

void TzTableModel::emitRowChanged(int row)
{
    if (!m_columnTypes.isEmpty() && row >= 0 && row < m_records.size())
        emit dataChanged(index(row, 0), index(row, m_columnTypes.size() - 1));
}

void TzTableModel::setColumnColor(int column, const QColor &color)
{
    m_columnColors.insert(column, color);
    emitColumnChanged(column);
}

void TzTableModel::resetColumnColor(int column)
{
    m_columnColors.remove(column);
    emitColumnChanged(column);
}

// The result tells whether the column has a colour; if not, the caller's variable keeps its value.
bool TzTableModel::getColumnColor(int column, QColor &color) const
{
    const auto it = m_columnColors.constFind(column);
    if (it == m_columnColors.constEnd())
        return false;
    color = it.value();
    return true;
}

void TzTableModel::setRowTextColor(int row, const QColor &color)
{
    TzTableModelRecord *record = getRecord(row);
    if (!record)
        return;
    // The colour belongs to the record and not to the row number, so it moves with the row when
    // the table is sorted.
    record->setTextColor(color);
    emitRowChanged(row);
}

void TzTableModel::resetRowTextColor(int row)
{
    TzTableModelRecord *record = getRecord(row);
    if (!record)
        return;
    record->resetTextColor();
    emitRowChanged(row);
}

QColor TzTableModel::getRowTextColor(int row) const
{
    const TzTableModelRecord *record = getRecord(row);
    return record ? record->getTextColor() : QColor();
}

bool TzTableModel::hasRowTextColor(int row) const
{
    const TzTableModelRecord *record = getRecord(row);
    return record && record->hasTextColor();
}

void TzTableModel::setBackgroundColors(int row, int column, const QColor &color, const QColor &secondColor)
{
    // Changes the cell without a signal, as resetColors does. A caller that colours many cells can
    // refresh the views once at the end.
    if (TzItem *item = getItem(row, column))
        item->setBackgroundColors(color, secondColor);
}

void TzTableModel::resetColors(int row, int column)
{
    if (TzItem *item = getItem(row, column))
        item->clearBackgroundColors();
}

void TzTableModel::setColumnAlignment(int column, int alignment)
{
    // An alignment set here replaces the default of the column's type; getColumnAlignment adds the
    // vertical centring. No signal is sent.
    m_columnAlignments.insert(column, alignment);
}

void TzTableModel::setColumnDarkerFactor(int column, int factor)
{
    if (column >= 0 && column < m_columnDarkerFactors.size())
        m_columnDarkerFactors[column] = factor;
}

void TzTableModel::setRowDarkerFactor(int row, int factor)
{
    if (TzTableModelRecord *record = getRecord(row))
        record->setDarkerFactor(factor);
}

int TzTableModel::getColumnAlignment(int column) const
{
    const auto it = m_columnAlignments.constFind(column);
    if (it != m_columnAlignments.constEnd())
        return it.value() | int(Qt::AlignVCenter);
    if (column >= 0 && column < m_columnTypes.size())
        return TzItem::getDefaultAlignment(m_columnTypes.at(column));
    // Columns outside the table get a right alignment as fallback.
    return int(Qt::AlignRight | Qt::AlignVCenter);
}

void TzTableModel::refreshAllCells()
{
    if (!m_records.isEmpty() && !m_columnTypes.isEmpty())
        emit dataChanged(index(0, 0), index(m_records.size() - 1, m_columnTypes.size() - 1));
}

// Makes the column the first sort key, keeps earlier ones for ties and sorts the rows from first
// to last, or all rows if either is negative. Row captions stay at their row numbers.
void TzTableModel::sortRows(int column, Qt::SortOrder order, int first, int last)
{
    int vorhanden = -1;
    for (int i = 0; i < m_sortKeys.size(); ++i) {
        if (m_sortKeys.at(i).first == column) {
            vorhanden = i;
            break;
        }
    }
    if (vorhanden == 0) {
        m_sortKeys[0].second = order;
    } else if (vorhanden > 0) {
        // Sorting by column 0 with the keys 2, 0 gives 0, 2, so the previous order still decides
        // among equal rows.
        m_sortKeys.removeAt(vorhanden);
        m_sortKeys.prepend(SortKey(column, order));
    } else {
        // Only a column new to the list is checked. Returning here also ensures that the list has
        // an entry when its first key is read at the end.
        if (column < 0 || column >= m_columnTypes.size())
            return;
        m_sortKeys.prepend(SortKey(column, order));
    }
    // At most three keys are kept: adding column 1 to the keys 5, 0, 2 drops column 2.
    while (m_sortKeys.size() > 3)
        m_sortKeys.removeAt(3);

    const int anzahl = m_records.size();
    int von = 0;
    int bis = anzahl - 1;
    // With 10 rows, 2 and 6 sort rows 2 to 6 only. A last row past the end means up to the end.
    if (first >= 0 && last >= 0) {
        von = qMin(first, anzahl);
        if (last < anzahl - 1)
            bis = qMax(last, von);
    }

    if (von < bis) {
        // Views keep hidden rows, the current cell and editors by persistent
        // index; they follow their records to the new rows.
        emit layoutAboutToBeChanged(QList<QPersistentModelIndex>(), QAbstractItemModel::VerticalSortHint);
        // The old order is kept to find out which record a persistent index pointed to before the
        // sort.
        const QVector<TzTableModelRecord *> vorher = m_records.mid(von, bis - von + 1);
        std::sort(m_records.begin() + von, m_records.begin() + bis + 1,
                  [](const TzTableModelRecord *a, const TzTableModelRecord *b) { return a->lessThan(*b); });

        // Fetched after layoutAboutToBeChanged, because views may create further persistent
        // indexes in response to that signal.
        const QModelIndexList alte = persistentIndexList();
        if (!alte.isEmpty()) {
            QHash<const TzTableModelRecord *, int> neueZeile;
            neueZeile.reserve(bis - von + 1);
            for (int row = von; row <= bis; ++row)
                neueZeile.insert(m_records.at(row), row);
            QModelIndexList neue;
            neue.reserve(alte.size());
            // Example for sorting from row 2: an index in row 4 looks up vorher at 2 and goes to
            // that record's new row. Indexes outside the sorted range stay as they are.
            for (const QModelIndex &alt : alte) {
                const int row = alt.row();
                if (row >= von && row <= bis)
                    neue.append(index(neueZeile.value(vorher.at(row - von)), alt.column()));
                else
                    neue.append(alt);
            }
            changePersistentIndexList(alte, neue);
        }
        emit layoutChanged(QList<QPersistentModelIndex>(), QAbstractItemModel::VerticalSortHint);
    }

    refreshAllCells();
    // Sent even when there was nothing to rearrange, so that listeners can show the new key and
    // direction.
    emit sorted(column, m_sortKeys.first().second);
}

void TzTableModel::resort()
{
    // Sorts again by the current keys after cells have changed; with external sorting this sends
    // wantSort instead.
    if (!m_sortKeys.isEmpty())
        sort(m_sortKeys.first().first, m_sortKeys.first().second);
}

TzTableModel::SortKey TzTableModel::getSortierung() const
{
    // Column -1 tells the caller that the table is not sorted.
    if (m_sortKeys.isEmpty())
        return SortKey(-1, Qt::AscendingOrder);
    return m_sortKeys.first();
}

// Ids stay with their records while row numbers change. Ids taken before a sort can be turned back
// into rows afterwards with getRowsOfIds; rows that don't exist are left out.
QSet<int> TzTableModel::getRowIds(const QList<int> &rows) const
{
    QSet<int> ids;
    ids.reserve(rows.size());
    for (int row : rows) {
        if (const TzTableModelRecord *record = getRecord(row))
            ids.insert(record->getId());
    }
    return ids;
}

QList<int> TzTableModel::getRowsOfIds(const QSet<int> &ids) const
{
    QList<int> rows;
    // Goes through the table once, so the rows come back in ascending order, and ids whose record
    // is gone are simply missing.
    for (int row = 0; row < m_records.size(); ++row) {
        if (ids.contains(m_records.at(row)->getId()))
            rows.append(row);
    }
    return rows;
}

void TzTableModel::swapRows(int rowA, int rowB)
{
    if (!getRecord(rowA) || !getRecord(rowB))
        return;
    // Only the records change places. Captions and persistent indexes stay, and no signal is sent,
    // so the caller has to inform the views.
    std::swap(m_records[rowA], m_records[rowB]);
}
