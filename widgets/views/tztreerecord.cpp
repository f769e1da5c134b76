/*
 * Keeps the nodes of a tree with typed cells and the price totals that run up through it. Adding
 * and removing children lies between two calls to the model, and m_row is brought in line with the
 * list before the second. Sums rest on the leaves: updateSummen adds up the prices below a record,
 * setSumme writes the total and hands the difference to the parent, and addToSumme carries it up
 * to the root. Column changes walk down from the record they are called on, so only a call on the
 * root reaches the whole tree.
 */
#include "widgets/views/tztreerecord.h"

#include "utils/datum.h"
#include "utils/prozent.h"
#include "utils/zeit.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreemodel.h"

#include <algorithm>

// Links to the parent without entering the parent's list, which is left to the caller. A child
// carries row -1 until it is given its place.
TzTreeRecord::TzTreeRecord(TzTreeModel *model, TzTreeRecord *parent)
    : m_parent(parent), m_model(model), m_row(parent ? -1 : 0)
{
    createItems();
}

TzTreeRecord::~TzTreeRecord()
{
    qDeleteAll(m_children);
    qDeleteAll(m_items);
}

void TzTreeRecord::createItems()
{
    qDeleteAll(m_items);
    m_items.clear();
    const QList<int> &typen = m_model->getColumnTypes();
    m_items.reserve(typen.size());
    for (int typ : typen)
        m_items.append(TzItem::create(typ));
}

// The sums come last because a leaf that gets its first child stops counting with its own price: a
// leaf at 5 falls to 0, and its ancestors in a sum column lose 5.
TzTreeRecord *TzTreeRecord::addChild()
{
    const int row = m_children.size();
    m_model->announceInsert(this, row, row);
    auto *child = new TzTreeRecord(m_model, this);
    child->m_row = row;
    m_children.append(child);
    m_pixmapBreiten.clear();
    m_model->announceInsertDone();
    updateSummen();
    return child;
}

// Existing children stay at the front. Growing from 2 to 5 announces rows 2 to 4 in one go and
// updates the sums once; shrinking from 5 to 2 passes row 2 and count 3 to removeChildren.
void TzTreeRecord::setChildCount(int count)
{
    const int alt = m_children.size();
    if (count > alt) {
        m_model->announceInsert(this, alt, count - 1);
        m_children.reserve(count);
        for (int row = alt; row < count; ++row) {
            auto *child = new TzTreeRecord(m_model, this);
            child->m_row = row;
            m_children.append(child);
        }
        m_pixmapBreiten.clear();
        m_model->announceInsertDone();
        updateSummen();
    } else if (count < alt) {
        removeChildren(count, alt - count);
    }
}

void TzTreeRecord::insertChildren(int row, int count)
{
    if (count <= 0 || row < 0)
        return;
    const bool warBlatt = m_children.isEmpty();
    if (row > m_children.size())
        row = m_children.size();
    m_model->announceInsert(this, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        m_children.insert(row + i, new TzTreeRecord(m_model, this));
    // The new records still carry row -1 and those behind them their old rows; both must be right
    // before the insert is reported as done.
    renumber(row);
    m_pixmapBreiten.clear();
    m_model->announceInsertDone();
    // New records hold zero and change no sum, except that a leaf whose price
    // counted in its ancestors' sums is no leaf any more.
    if (warBlatt)
        updateSummen();
}

void TzTreeRecord::removeChildren(int row, int count)
{
    // The check is on the last row of the run: with 5 children, row 3 and count 3 give 3 + 3 - 1 =
    // 5, one past the last row, so nothing is removed.
    if (count <= 0 || row < 0 || row + count - 1 >= m_children.size())
        return;
    // m_leaving is borrowed for the sum pass below; the earlier values are put back after it, so a
    // record that was already leaving keeps its flag.
    QList<bool> alteFlags;
    alteFlags.reserve(count);
    for (int i = row; i < row + count; ++i) {
        alteFlags.append(m_children.at(i)->m_leaving);
        m_children.at(i)->m_leaving = true;
    }
    // Takes the leaving records out of this record's and its ancestors' sums
    // while the views can still read them.
    updateSummen();
    for (int i = 0; i < count; ++i)
        m_children.at(row + i)->m_leaving = alteFlags.at(i);

    m_model->announceRemove(this, row, row + count - 1);
    // The row stays fixed, since takeAt closes the gap and the next record slides into the same
    // place.
    for (int i = 0; i < count; ++i)
        delete m_children.takeAt(row);
    renumber(row);
    m_pixmapBreiten.clear();
    m_model->announceRemoveDone();
}

TzTreeRecord *TzTreeRecord::getChild(int row) const
{
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

TzItem *TzTreeRecord::getItem(int column) const
{
    return column >= 0 && column < m_items.size() ? m_items.at(column) : nullptr;
}

TzItemString *TzTreeRecord::getItemString(int column) const
{
    return static_cast<TzItemString *>(getItem(column));
}

TzItemInteger *TzTreeRecord::getItemInteger(int column) const
{
    return static_cast<TzItemInteger *>(getItem(column));
}

TzItemPreis *TzTreeRecord::getItemPreis(int column) const
{
    return static_cast<TzItemPreis *>(getItem(column));
}

TzItemDatum *TzTreeRecord::getItemDatum(int column) const
{
    return static_cast<TzItemDatum *>(getItem(column));
}

void TzTreeRecord::setString(int column, const QString &text)
{
    if (TzItem *item = getItem(column); item && item->getTyp() == TzItem::TypString)
        static_cast<TzItemString *>(item)->setString(text);
}

void TzTreeRecord::setInteger(int column, int wert)
{
    if (TzItem *item = getItem(column); item && item->getTyp() == TzItem::TypInteger)
        static_cast<TzItemInteger *>(item)->setInteger(wert);
}

void TzTreeRecord::setDatum(int column, const QDate &datum)
{
    if (TzItem *item = getItem(column); item && item->getTyp() == TzItem::TypDatum)
        static_cast<TzItemDatum *>(item)->setDatum(datum);
}

// Counts from -1 and adds one per ancestor, the root included: a child of the root gets 0, its own
// child 1.
int TzTreeRecord::getDepth() const
{
    int tiefe = -1;
    for (const TzTreeRecord *p = m_parent; p; p = p->m_parent)
        ++tiefe;
    return tiefe;
}

QList<TzTreeRecord *> TzTreeRecord::getAncestors() const
{
    QList<TzTreeRecord *> liste;
    for (TzTreeRecord *p = m_parent; p; p = p->m_parent)
        liste.append(p);
    return liste;
}

void TzTreeRecord::appendSubtree(QList<TzTreeRecord *> &liste) const
{
    if (m_parent)
        liste.append(const_cast<TzTreeRecord *>(this));
    for (const TzTreeRecord *child : m_children)
        child->appendSubtree(liste);
}

QList<TzTreeRecord *> TzTreeRecord::getSubtree() const
{
    QList<TzTreeRecord *> liste;
    appendSubtree(liste);
    return liste;
}

// Overlapping subtrees are not merged: given a record and its child, the child's subtree appears
// twice. Null entries are skipped.
QList<TzTreeRecord *> TzTreeRecord::collectSubtrees(const QList<TzTreeRecord *> &records)
{
    QList<TzTreeRecord *> liste;
    for (const TzTreeRecord *record : records) {
        if (record)
            record->appendSubtree(liste);
    }
    return liste;
}

// Stops at the first hit. An empty text is contained in every string, so it matches as soon as one
// of the columns has a cell; an empty column set matches nothing.
bool TzTreeRecord::containsText(const QString &text, const QSet<int> &columns, bool recursive) const
{
    for (int column : columns) {
        const TzItem *item = getItem(column);
        if (item && item->getText().contains(text, Qt::CaseInsensitive))
            return true;
    }
    if (recursive) {
        for (const TzTreeRecord *child : m_children) {
            if (child->containsText(text, columns, true))
                return true;
        }
    }
    return false;
}

// The result is kept per column, a width of 0 included, until adding or removing children clears
// m_pixmapBreiten.
int TzTreeRecord::getMaxChildPixmapWidth(int column)
{
    for (const auto &eintrag : qAsConst(m_pixmapBreiten)) {
        if (eintrag.first == column)
            return eintrag.second;
    }
    int breite = 0;
    for (const TzTreeRecord *child : qAsConst(m_children)) {
        const TzItem *item = child->getItem(column);
        if (item && item->hasPixmap())
            breite = qMax(breite, item->getPixmap().width());
    }
    m_pixmapBreiten.append(qMakePair(column, breite));
    return breite;
}

QModelIndex TzTreeRecord::getModelIndex(int column) const
{
    return m_model->indexOf(this, column);
}

// The root has no index of its own, so its children get the invalid index, which Qt reads as the
// top level.
QModelIndex TzTreeRecord::getParentIndex() const
{
    if (!m_parent || !m_parent->m_parent)
        return QModelIndex();
    return m_parent->getModelIndex(0);
}

// One running total passes through the whole descent. Records with children add nothing of their
// own, because their cell may already hold a sum and the leaves would count twice.
void TzTreeRecord::addLeafPreise(int column, Preis &summe) const
{
    if (m_leaving)
        return;
    if (m_children.isEmpty()) {
        if (const TzItemPreis *item = getItemPreis(column))
            summe = summe + item->getPreis();
        return;
    }
    for (const TzTreeRecord *child : m_children)
        child->addLeafPreise(column, summe);
}

// Computes each sum anew from the leaves. With leaves at 4 and 6 the result is 10; while the leaf
// at 6 is leaving it is 4, and setSumme passes -6 to the ancestors. Without children the result is
// 0, so a call on a leaf wipes its own price in the sum columns.
void TzTreeRecord::updateSummen()
{
    const QSet<int> spalten = m_model->getSummenSpalten();
    for (int column : spalten) {
        // Only price columns can hold sums; another type would be misread.
        if (m_model->getColumnType(column) != TzItem::TypPreis)
            continue;
        Preis summe(0.0);
        for (const TzTreeRecord *child : qAsConst(m_children))
            child->addLeafPreise(column, summe);
        setSumme(column, summe, Menge::getEins(Menge::Stueck));
    }
}

void TzTreeRecord::setSumme(int column, const Preis &preis, const Menge &proMenge)
{
    if (m_model->getColumnType(column) != TzItem::TypPreis)
        return;
    TzItemPreis *item = getItemPreis(column);
    if (!item)
        return;
    // The difference must be taken before setPreis overwrites the old value. A leaving record
    // passes nothing up, as its share no longer belongs in the sums above.
    if (m_parent && !m_leaving && m_model->isSummenSpalte(column))
        m_parent->addToSumme(column, preis - item->getPreis());
    item->setPreis(preis);
    if (proMenge != Menge::getEins(Menge::Stueck))
        item->setText(preis.toString(false, proMenge, 2), QString());
}

// Begins with this record itself, not its parent, and adds the same difference up to and including
// the root. The leaves are not looked at, so the difference must match a real change below.
void TzTreeRecord::addToSumme(int column, const Preis &differenz)
{
    if (m_model->getColumnType(column) != TzItem::TypPreis)
        return;
    for (TzTreeRecord *r = this; r; r = r->m_parent) {
        if (TzItemPreis *item = r->getItemPreis(column))
            item->setPreis(item->getPreis() + differenz);
    }
}

// The old value goes over through getDisplayValue. When create yields no cell, the call ends
// before the children are visited and leaves the subtree as it was.
void TzTreeRecord::convertColumn(int column, int typ)
{
    if (column >= 0 && column < m_items.size()) {
        TzItem *neu = TzItem::create(typ);
        if (!neu)
            return;
        TzItem *alt = m_items.at(column);
        neu->setValue(alt->getDisplayValue());
        m_items[column] = neu;
        delete alt;
    }
    for (TzTreeRecord *child : qAsConst(m_children))
        child->convertColumn(column, typ);
}

void TzTreeRecord::removeColumns(int column, int count)
{
    // The column stays fixed while the cells behind it move up: column 1 and count 2 of A B C D
    // leave A D. A count past the last column stops at the end.
    for (int i = 0; i < count && column >= 0 && column < m_items.size(); ++i)
        delete m_items.takeAt(column);
    for (TzTreeRecord *child : qAsConst(m_children))
        child->removeColumns(column, count);
}

// The factory runs once per record, because a record deletes its cells and so cannot share one.
// The model's list of column types is not touched here.
template<typename Fabrik>
void TzTreeRecord::addColumn(Fabrik fabrik)
{
    m_items.append(fabrik());
    for (TzTreeRecord *child : qAsConst(m_children))
        child->addColumn(fabrik);
}

void TzTreeRecord::addColumnString(const QString &wert, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemString;
        if (!ohneWert)
            item->setString(wert);
        return item;
    });
}

void TzTreeRecord::addColumnInteger(int wert, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemInteger;
        if (!ohneWert)
            item->setInteger(wert);
        return item;
    });
}

void TzTreeRecord::addColumnDouble(double wert, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemDouble;
        if (!ohneWert)
            item->setDouble(wert);
        return item;
    });
}

void TzTreeRecord::addColumnMenge(const Menge &wert, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemMenge;
        if (!ohneWert)
            item->setMenge(wert);
        return item;
    });
}

void TzTreeRecord::addColumnProzent(const Prozent &wert, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemProzent;
        if (!ohneWert)
            item->setProzent(wert);
        return item;
    });
}

void TzTreeRecord::addColumnPreis(const Preis &wert, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemPreis;
        if (!ohneWert)
            item->setPreis(wert);
        return item;
    });
}

void TzTreeRecord::addColumnDatum(const QDate &wert, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemDatum;
        if (!ohneWert)
            item->setDatum(wert);
        return item;
    });
}

void TzTreeRecord::addColumnDatumZeit(const Datum &wert, int unterArt, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemDatumZeit(unterArt);
        if (!ohneWert)
            item->setDatumZeit(wert);
        return item;
    });
}

void TzTreeRecord::addColumnZeit(const Zeit &wert, int unterArt, bool ohneWert)
{
    addColumn([&] {
        auto *item = new TzItemZeit(unterArt);
        if (!ohneWert)
            item->setZeit(wert);
        return item;
    });
}

void TzTreeRecord::renumber(int from)
{
    for (int row = qMax(0, from); row < m_children.size(); ++row)
        m_children.at(row)->m_row = row;
}

// Equal cells are told apart by m_row, so the rows must still be those from before the sort; the
// callers renumber afterwards.
void TzTreeRecord::sortRange(int start, int end)
{
    const int column = m_sortColumn;
    const bool aufsteigend = m_sortAscending;
    // Equal cells keep their rows; descending asks whether B is less than A,
    // which keeps the comparison a strict weak ordering as the sort requires.
    auto vorher = [column, aufsteigend](const TzTreeRecord *a, const TzTreeRecord *b) {
        const TzItem *zelleA = a->getItem(column);
        const TzItem *zelleB = b->getItem(column);
        if (!zelleA || !zelleB || zelleA->equals(*zelleB))
            return a->m_row < b->m_row;
        return aufsteigend ? zelleA->lessThan(*zelleB, true) : zelleB->lessThan(*zelleA, true);
    };
    // The children are sorted in a copy that replaces the list in one step.
    std::vector<TzTreeRecord *> kopie(m_children.begin() + start, m_children.begin() + end);
    std::stable_sort(kopie.begin(), kopie.end(), vorher);
    std::copy(kopie.begin(), kopie.end(), m_children.begin() + start);
}

// The sort key is stored first because sortRange reads it from the record. Nothing is announced to
// the views here; the caller has to do that and keep the indexes of moved rows right.
void TzTreeRecord::sortChildren(int column, Qt::SortOrder order, bool recursive)
{
    m_sortColumn = column;
    m_sortAscending = order == Qt::AscendingOrder;
    if (m_children.size() > 1)
        sortRange(0, m_children.size());
    renumber();
    if (recursive) {
        for (TzTreeRecord *child : qAsConst(m_children))
            child->sortChildren(column, order, true);
    }
}

void TzTreeRecord::sortChildRange(int start, int end, int column, Qt::SortOrder order, bool recursive)
{
    m_sortColumn = column;
    m_sortAscending = order == Qt::AscendingOrder;
    // The end is exclusive: with 10 children, 2 and 50 become 2 and 10, and rows 2 to 9 are
    // sorted. An empty range sorts nothing at this level, while the recursion still runs.
    start = qMax(0, start);
    end = qMin(end, m_children.size());
    if (start < end)
        sortRange(start, end);
    if (recursive) {
        for (TzTreeRecord *child : qAsConst(m_children))
            child->sortChildren(column, order, true);
    }
    renumber();
}
