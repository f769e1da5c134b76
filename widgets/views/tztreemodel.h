#pragma once

#include "widgets/views/tztreerecord.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QSet>

class Datum;
class Zeit;

// The item model of the library's tree view: a tree of TzTreeRecord nodes
// under one invisible root, with the typed cells, captions and price formula
// input of the table model. On top of that it keeps sum columns, in which
// every record with children shows the total of the leaf prices below it, and
// sorts the whole tree, its top level or the levels below the top level.
// The internal pointer of an index is the record of its row.
class TzTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // What sort() orders.
    enum SortMode { SortTopLevel = 0, SortGanzerBaum = 1, SortUnterEbenen = 2 };

    explicit TzTreeModel(QObject *parent = nullptr);
    ~TzTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The cell of an index (a negative row or column counts as 0); null when
    // the row lies outside its parent's children.
    TzItem *getItem(const QModelIndex &index) const;
    // The record of a valid index, the root for an invalid one.
    TzTreeRecord *getRecord(const QModelIndex &index) const;
    TzTreeRecord *getRootRecord() const { return m_root; }
    TzTreeRecord *getTopLevelRecord(int row) const;
    QList<TzTreeRecord *> getAllRecords() const;
    QDate getDatum(const QModelIndex &index) const;
    Datum getDatumZeit(const QModelIndex &index) const;
    Zeit getZeit(const QModelIndex &index) const;

    // Registers a price column whose records with children show their sums.
    void addSummenSpalte(int column);
    bool isSummenSpalte(int column) const { return m_summenSpalten.contains(column); }
    const QSet<int> &getSummenSpalten() const { return m_summenSpalten; }
    void setSortMode(int mode) { m_sortMode = mode; }
    int getSortMode() const { return m_sortMode; }
    // The last sort keys, most recent first, at most three.
    const QList<QPair<int, Qt::SortOrder>> &getSortHistory() const { return m_sortHistory; }

    void setColumnCount(int count);
    void setColumnType(int column, int typ);
    int getColumnType(int column) const { return m_columnTypes.value(column, -1); }
    const QList<int> &getColumnTypes() const { return m_columnTypes; }
    void setHeaderText(int column, const QString &text);
    // Removes every record, column and sort key; the sum columns stay.
    void clear();

    // dataChanged over a range; a range over several rows also refreshes the
    // children of the siblings, which the views would not repaint otherwise.
    void emitDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void refreshAll();

    // The sort worker; start and end row -1 sort all children of the start
    // record (the root when null). Selections and the current index follow
    // their records.
    void sortRecords(const QList<QPair<int, Qt::SortOrder>> &keys, bool recursive, TzTreeRecord *start = nullptr,
                     int startRow = -1, int endRow = -1);

signals:
    void contentChanged(const QModelIndex &index, const QVariant &value);
    void itemChecked(const QModelIndex &index, bool checked);
    void sorted(int column, Qt::SortOrder sortorder);

private:
    friend class TzTreeRecord;

    void announceInsert(TzTreeRecord *record, int first, int last);
    void announceInsertDone();
    void announceRemove(TzTreeRecord *record, int first, int last);
    void announceRemoveDone();
    QModelIndex indexOf(const TzTreeRecord *record, int column) const;

    TzTreeRecord *m_root = nullptr;
    QList<QPair<int, Qt::SortOrder>> m_sortHistory;
    QList<int> m_columnTypes;
    QStringList m_captions;
    QSet<int> m_summenSpalten;
    int m_sortMode = SortGanzerBaum;
    // While the model resets, records go without row announcements.
    bool m_inReset = false;
};
