#pragma once

#include "utils/menge.h"
#include "utils/preis.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QModelIndex>
#include <QPair>
#include <QSet>
#include <QStringList>

class Datum;
class Gewicht;
class Prozent;
class TzItem;
class TzItemDatum;
class TzItemInteger;
class TzItemPreis;
class TzItemString;
class TzTreeModel;
class Zeit;
class QDate;

// One node of a tree view: one typed cell per column of its model and the
// child records below it. Screens hold records by pointer and get them back
// in the tree view's signals, so a record stays the same object through sorts
// and filters. A record owns its children and its cells; the invisible root
// record belongs to the model. Row changes go through the model so that the
// views hear of them.
class TzTreeRecord
{
public:
    // A record with one cell per column of the model.
    explicit TzTreeRecord(TzTreeModel *model, TzTreeRecord *parent = nullptr);
    ~TzTreeRecord();

    TzTreeRecord(const TzTreeRecord &) = delete;
    TzTreeRecord &operator=(const TzTreeRecord &) = delete;

    // Children. The row operations announce the rows to the views.
    TzTreeRecord *addChild();
    void setChildCount(int count);
    // A row past the end appends.
    void insertChildren(int row, int count);
    // Ignores a run that does not lie wholly inside the children.
    void removeChildren(int row, int count);
    TzTreeRecord *getChild(int row) const;
    TzTreeRecord *getParent() const { return m_parent; }
    int getChildCount() const { return m_children.size(); }
    bool hasChildren() const { return !m_children.isEmpty(); }
    const QList<TzTreeRecord *> &getChildren() const { return m_children; }
    // The index in the parent's children; 0 for the root.
    int getRow() const { return m_row; }

    // Cells; the typed getters do not check the column's type.
    TzItem *getItem(int column) const;
    TzItemString *getItemString(int column) const;
    TzItemInteger *getItemInteger(int column) const;
    TzItemPreis *getItemPreis(int column) const;
    TzItemDatum *getItemDatum(int column) const;
    void setString(int column, const QString &text);
    void setInteger(int column, int wert);
    void setDatum(int column, const QDate &datum);
    int getItemCount() const { return m_items.size(); }

    // -1 for the root, 0 for a top-level record.
    int getDepth() const;
    // Parent, grandparent ... up to and including the root.
    QList<TzTreeRecord *> getAncestors() const;
    // The record (not the root) and then its children's subtrees, depth first.
    QList<TzTreeRecord *> getSubtree() const;
    static QList<TzTreeRecord *> collectSubtrees(const QList<TzTreeRecord *> &records);
    // Whether the shown text of a cell in one of the columns contains the text,
    // ignoring case; with recursive also the texts of the descendants.
    bool containsText(const QString &text, const QSet<int> &columns, bool recursive) const;
    // Widest pixmap of the children's cells in the column, so that sibling rows
    // can leave the same room for it.
    int getMaxChildPixmapWidth(int column);

    QModelIndex getModelIndex(int column = 0) const;
    QModelIndex getParentIndex() const;

    bool isBold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }

    // Sum columns: a record with children holds the total of the prices of the
    // leaves below it.
    void updateSummen();
    // Sets the price of a column and carries the change to every ancestor; a
    // per quantity other than one piece is shown behind the price.
    void setSumme(int column, const Preis &preis, const Menge &proMenge = Menge::getEins());
    void addToSumme(int column, const Preis &differenz);

    // Column changes of the model, applied to this record and its descendants.
    void convertColumn(int column, int typ);
    void removeColumns(int column, int count);
    void addColumnString(const QString &wert, bool ohneWert = false);
    void addColumnInteger(int wert, bool ohneWert = false);
    void addColumnDouble(double wert, bool ohneWert = false);
    void addColumnMenge(const Menge &wert, bool ohneWert = false);
    void addColumnProzent(const Prozent &wert, bool ohneWert = false);
    void addColumnPreis(const Preis &wert, bool ohneWert = false);
    void addColumnDatum(const QDate &wert, bool ohneWert = false);
    void addColumnDatumZeit(const Datum &wert, int unterArt, bool ohneWert = false);
    void addColumnZeit(const Zeit &wert, int unterArt, bool ohneWert = false);

    // Sorting of the children; equal cells keep their order.
    void sortChildren(int column, Qt::SortOrder order, bool recursive);
    // Sorts the children in rows start ... end-1 only; with recursive the
    // subtree of every child as well.
    void sortChildRange(int start, int end, int column, Qt::SortOrder order, bool recursive);
    int getSortColumn() const { return m_sortColumn; }
    bool isSortAscending() const { return m_sortAscending; }

    // Set for the time a record is being removed: it no longer counts in sums.
    bool isLeaving() const { return m_leaving; }

private:
    friend class TzTreeModel;

    // Replaces the cells by new ones of the model's column types.
    void createItems();
    void appendSubtree(QList<TzTreeRecord *> &liste) const;
    // Sum of the leaf prices below, leaving records and their subtrees skipped.
    void addLeafPreise(int column, Preis &summe) const;
    void renumber(int from = 0);
    void sortRange(int start, int end);
    template<typename Fabrik>
    void addColumn(Fabrik fabrik);

    QList<TzTreeRecord *> m_children;
    QList<TzItem *> m_items;
    TzTreeRecord *m_parent;
    TzTreeModel *m_model;
    bool m_sortAscending = true;
    int m_sortColumn = -1;
    int m_row;
    bool m_leaving = false;
    bool m_bold = false;
    QList<QPair<int, int>> m_pixmapBreiten;
};

Q_DECLARE_METATYPE(TzTreeRecord *)
