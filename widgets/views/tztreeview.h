#pragma once

#include "widgets/views/tztreemodel.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <QTreeView>

class QAction;
class QMenu;
class TzItem;
class TzTreeItemDelegate;

// A QTreeView that tells when the current index or the selection changed, for
// screens that only listen.
class TzTreeViewBase : public QTreeView
{
    Q_OBJECT

public:
    explicit TzTreeViewBase(QWidget *parent = nullptr);

signals:
    void selectionHasChanged();
    void currentIndexChanged(const QModelIndex &index);

protected:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
};

// The library's tree widget: the documents tab, the catalogue's assembly groups
// and the import's filter dialog show their data here. It always shows its own
// TzTreeModel through its own delegate; callers work with TzTreeRecord
// pointers instead of model indexes. It adds copying rows as tab-separated
// text (with a depth column when the rows span several levels), a full-text
// filter that shows the path to every match, keys for copy, Enter and
// Ctrl+Shift+C, and capped column widths.
class TzTreeView : public TzTreeViewBase
{
    Q_OBJECT

public:
    // Action codes of the header menu entries.
    enum MenuAktion { AktionZeilenKopieren = 10004, AktionAllesKopieren = 10006 };

    explicit TzTreeView(QWidget *parent = nullptr);
    ~TzTreeView() override;

    virtual void setRowCount(int count);
    virtual bool clearRecords();
    // Column of the last sort and its order; -1 (order untouched) when the
    // tree was never sorted.
    virtual int getSortierung(Qt::SortOrder &order) const;
    virtual void sortRecords(int column, Qt::SortOrder order);
    virtual QModelIndex getLastCurrentIndex() const;
    virtual QMenu *createHeaderMenu(int section);
    virtual bool handleHeaderMenuAction(QAction *action, int section);

    TzTreeModel *getModel() const { return m_model; }
    TzTreeItemDelegate *getDelegate() const { return m_delegate; }

    TzTreeRecord *addRecord();
    void removeTopLevelRecord(int row);
    int rowCount() const;
    int columnCount() const;
    void setColumnCount(int count);
    void setColumnType(int column, int typ);
    void setColumnName(int column, const QString &text);
    int getColumnType(int column) const;
    void setColumnVisible(int column, bool visible);
    void setSortMode(int mode);
    void addSummenSpalte(int column);

    TzTreeRecord *getRecord(const QModelIndex &index) const;
    TzTreeRecord *getCurrentRecord() const;
    TzTreeRecord *getTopLevelRecord(int row) const;
    QList<TzTreeRecord *> getAllRecords() const;
    TzItem *getItem(const QModelIndex &index) const;
    QList<int> getSelectedRows() const;

    // Expands the record's ancestors and makes its first visible cell current;
    // null clears the current index.
    void setCurrentRecord(TzTreeRecord *record);
    void showIndex(const QModelIndex &index);
    void showRecordColumn(TzTreeRecord *record, int column);
    bool isRecordHidden(const TzTreeRecord *record) const;
    void selectNextRecord();
    void selectPreviousRecord();
    // Makes the current index current again and takes the focus, after an
    // editor was committed and closed.
    void confirmCurrentIndex();
    void refreshRecord(TzTreeRecord *record);
    void refreshAll();
    void setPixmap(const QModelIndex &index, const QPixmap &pixmap, const QString &cacheKey = QString());
    void clearPixmap(const QModelIndex &index);

    // Mode 0 fits a column to its contents; mode 1 takes the larger of the
    // column's and the header's size hint, capped at twenty "W".
    void adjustColumnWidths(int mode, int exceptedColumn = -1);
    void adjustColumnWidth(int column, int mode);

    // Copies the given records, or the whole tree, as tab-separated text; when
    // they span several levels the user chooses a copy with depths.
    void copyToClipboard(const QList<TzTreeRecord *> &records = QList<TzTreeRecord *>());

    // Hides every record whose path holds no match of the text in the columns
    // (or in its extra texts) and shows the paths to the matches.
    void filterRecords(const QString &text, const QSet<int> &columns, bool collapse = false, bool mark = false,
                       int minimumLength = 0,
                       const QHash<TzTreeRecord *, QStringList> &extraTexts = QHash<TzTreeRecord *, QStringList>());

    // Where the menu of the last context-menu request opens (global): the
    // pointer's place, or below the current cell for the menu key.
    QPoint getContextMenuPosition() const;

public slots:
    void slotAdjustAllColumns();

signals:
    void contentChanged(const QModelIndex &index, const QVariant &content);
    void contextMenuRequested(const QModelIndex &index);
    void returnPressed();
    void itemChecked(const QModelIndex &index, bool checked);
    void recordActivated(TzTreeRecord *record);
    void currentRecordChanged(TzTreeRecord *record);
    void focusBekommen();
    void sorted(int column, Qt::SortOrder sortorder);
    void contextMenuHeaderRequested(int section);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void slotActivated(const QModelIndex &index);
    virtual void slotHeaderContextMenu(int section);
    void slotContextMenuHeaderRequested(const QPoint &point);

private:
    QString getCopyText(const QList<TzTreeRecord *> &records, bool hierarchisch) const;
    void expandAncestors(const TzTreeRecord *record);
    int getBreitenGrenze() const;

    TzTreeModel *m_model;
    TzTreeItemDelegate *m_delegate;
    QPersistentModelIndex m_lastCurrentIndex;
    QPoint m_kontextMenuePosition;
};
