#pragma once

#include "utils/datum.h"
#include "utils/gewicht.h"
#include "utils/menge.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "utils/zeit.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztablemodel.h"

#include <QDate>
#include <QIcon>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class TzTableItemDelegate;

// The table widget behind every list of the client. It always shows its own
// TzTableModel of typed TzItem cells and edits them through a
// TzTableItemDelegate. Screens address cells by row and logical column, never
// by model index, and hear of changes through the signals below, which also
// speak of rows and columns. On top of QTableView the table adds button and
// check-box cells, copy/paste/clear keys, Enter moving to a chosen target
// cell, sorting with before and after signals, an overlay text, frozen rows
// and columns, column settings kept in the settings store, a search and a
// header menu with export.
//
// The table's operations are spread over several sources by topic:
// tztable.cpp (widget, keys, mouse, sorting), tztable_zellen.cpp (cell
// access), tztable_suche.cpp (search), tztable_frozen.cpp (frozen rows and
// columns), tztable_spalten.cpp (column settings and profiles) and
// tztable_header.cpp (header menu and export).
class TzTable : public QTableView
{
    Q_OBJECT

public:
    // A column arrangement that the column settings dialog edits and hands
    // back: columns from left to right, the shown ones, fixed widths and
    // captions, all by logical column.
    struct SpaltenProfil {
        QString name;
        QList<int> reihenfolge;
        QSet<int> sichtbar;
        QMap<int, int> spaltenbreiten;
        QMap<int, QString> anzeigenamen;
    };

    // One choice of a choice cell: the key stored in the cell's text item,
    // the text it shows and its icon.
    struct ComboEintrag {
        int key = 0;
        QString text;
        QIcon icon;
    };

    // Where exported rows go.
    enum ExportZiel : int { Zwischenablage = 0, CSVDatei = 1 };

    // A column as a screen sets it up: the type of its cells and its caption.
    struct SpaltenDefinition {
        int typ = TzItem::TypString;
        QString name;
    };

    explicit TzTable(QWidget *parent = nullptr);
    ~TzTable() override;

    // Model and rows.
    TzTableModel *getModel() const { return m_model; }
    virtual void setTableModel(TzTableModel *model);
    virtual void setRowCount(int rows);
    int addRow();
    void removeRow(int row);
    void removeRows(QList<int> rows);
    void insertRows(int row, int count);
    void swapRows(int rowA, int rowB);
    void moveSelectedRowsUp();
    void moveSelectedRowsDown();
    void sortRows(int firstRow, int lastRow, int column, Qt::SortOrder order);
    // Sorts again by the model's sort keys; the selected rows stay selected.
    void resortKeepSelection();
    void setDefaultRowHeight(int pixels);
    int rowCount() const;
    int columnCount() const;
    bool isEmpty() const;

    // Columns.
    void setColumnCount(int columns);
    // As many columns as given, in their order, each with its type and caption.
    void setSpalten(const QList<SpaltenDefinition> &spalten);
    virtual void adjustColumn(int column, int mode);
    virtual void adjustAllColumns(int mode = 0, int exceptColumn = -1);
    void setColumnVisible(int column, bool visible);
    void setColumnsMovable(bool movable);

    // Current cell, target cell and editing.
    void setCurrentCell(int row, int column);
    void setTargetCell(int row, int column, bool noFocus = false);
    void moveToTargetCell();
    void editCell(int row, int column, bool persistent = false, QWidget *editor = nullptr);
    virtual void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void saveEditValue(const QModelIndex &index);
    void restoreEditValue();
    QModelIndex getPressedButtonIndex() const { return m_pressedButtonIndex; }
    void setHideCurrentCellSelection(bool hide);
    int currentRow() const;
    int currentColumn() const;

    // Selection.
    int getSelectedRowCount() const;
    void selectSingleRow(int row);
    void selectRows(const QList<int> &rows);
    QList<int> getSelectedRows() const;
    QList<int> getVisibleRows(bool inViewport, bool onlyEnabled) const;

    // Sorting.
    void setSortIndicatorShown(bool shown);
    void resort();

    // Options and display.
    void setMouseOverSignal(bool on);
    void setOverlayText(const QString &text);
    void setSucheStrgFEnabled(bool enabled);
    void setSuchModus(int modus);
    void refreshCell(int row, int column);
    void refreshRow(int row);
    void refreshAllCells();
    void setListStyle(int extra = 0);
    void scrollToCell(int row, int column);

    // Reading the table.
    TzItem *getItem(int row, int column) const;
    int getColumnType(int column) const;
    Qt::Alignment getColumnAlignment(int column) const;
    int getRowHeight() const;
    int getColumnWidthSum() const;
    // Widens (and heightens) the table's window so that its shown columns
    // and up to maxRows rows fit without scrolling, at most to nine tenths
    // of the screen's free area; never makes the window smaller.
    void fitWindowToColumns(int maxRows);
    bool isColumnEmpty(int column) const;
    TzTable *getFrozenRowsTable() const { return m_frozenRowsTable; }

    // Typed cell values; the cell must hold the type named.
    QString getString(int row, int column) const;
    void setString(int row, int column, const QString &text);
    void setComboKey(int row, int column, int key, const QString &text = QString());
    int getInteger(int row, int column) const;
    void setInteger(int row, int column, int value);
    Menge getMenge(int row, int column) const;
    void setMenge(int row, int column, const Menge &menge);
    Prozent getProzent(int row, int column) const;
    void setProzent(int row, int column, const Prozent &prozent);
    void setProzentWert(int row, int column, double wert);
    Preis getPreis(int row, int column) const;
    void setPreis(int row, int column, const Preis &preis, const Menge &priceUnit = Menge::getEins());
    QDate getDatum(int row, int column) const;
    void setDatum(int row, int column, const QDate &date, const QDate &minimum = QDate(),
                  const QDate &maximum = QDate());
    Zeit getZeit(int row, int column) const;
    void setZeit(int row, int column, const QTime &zeit);

    // Look and flags of a cell.
    void setDisplayText(int row, int column, const QString &text, const QString &editText = QString());
    void setBold(int row, int column, bool bold);
    void setRowBold(int row, bool bold);
    void setCheckable(int row, int column, bool checkable);
    void setChecked(int row, int column, bool checked);
    bool isChecked(int row, int column) const;
    void setEditable(int row, int column, bool editable, bool replaceOnType = true, bool openEditor = false);
    bool isEditable(int row, int column) const;
    void setButton(int row, int column, bool small, int icon, int height);
    void removeButton(int row, int column, bool deletePixmap);
    bool isButton(int row, int column) const;
    void setIcon(int row, int column, int icon, int height);
    void setPixmap(int row, int column, const QPixmap &pixmap, const QString &cacheKey = QString());
    void clearPixmap(int row, int column);
    bool hasPixmap(int row, int column) const;
    void setBackgroundColors(int row, int column, const QColor &background, const QColor &second = QColor());
    void resetColors(int row, int column);

    // Rows.
    void setRowTextColor(int row, const QColor &color);
    void resetRowTextColor(int row);
    QColor getRowColor(int row) const;
    bool hasRowColor(int row) const;
    void setRowDarkerFactor(int row, int factor);
    void setRowHeaderText(int row, const QString &text);
    void setRowHeaderTexts(int ersteZeile, const QStringList &texte);
    // See TzTableModel::setRowHeaderQuelle.
    void setRowHeaderQuelle(std::function<QString(int row)> quelle);
    // The rows from this one on show the source's captions again: the
    // header draws anew those of them in sight, and asks for the others'
    // as they come into view.
    void setRowHeaderQuelleAb(int row);

    // Columns of the model.
    void setColumnType(int column, int typ);
    void setColumnName(int column, const QString &caption);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnColor(int column, const QColor &color);
    void resetColumnColor(int column);
    void setColumnDarkerFactor(int column, int factor);
    void refreshHeaders();

    // Choices of a choice cell; none unless a derived table offers some.
    virtual QList<ComboEintrag> getComboEintraege(int row, int column) const;
    // A multi-line cell is edited in a plain-text editor.
    virtual bool isMehrzeilig(int row, int column) const;
    // The model's most recent sort key; column -1 when there is none.
    virtual TzTableModel::SortKey getSortierung() const;
    virtual QModelIndex getTargetCellIndex() const;

    // Column settings and profiles.
    virtual QJsonDocument getSpaltenProfilJson(const SpaltenProfil &profil) const;
    virtual SpaltenProfil getSpaltenProfilFromJson(const QJsonDocument &dokument) const;
    virtual QSet<int> getStandardSichtbareSpalten() const;
    virtual QString getDefaultColumnName(int column, bool standard) const;
    virtual bool isSpalteWaehlbar(int column) const;
    virtual QSet<int> getWaehlbareSpalten() const;
    virtual bool isSpalteImmerSichtbar(int column) const;
    virtual QSet<int> getImmerSichtbareSpalten() const;
    virtual bool isSpaltenBreiteAutomatisch(int column) const;
    virtual QString getColumnKeyName(int column) const;
    virtual QList<int> getStandardReihenfolge() const;
    virtual QString getSettingsName() const;
    virtual int getSpaltenEinstellungsModus() const;
    virtual void applySpaltenProfil(const SpaltenProfil &profil);
    virtual SpaltenProfil getStandardSpaltenProfil() const;
    virtual QList<SpaltenProfil> getGespeicherteSpaltenProfile() const;
    virtual SpaltenProfil getAktuellesSpaltenProfil() const;
    void initColumnSettings(const QString &name, const QSet<int> &selectable, const QSet<int> &defaultVisible,
                            const QSet<int> &alwaysVisible);
    void loadColumnSettings();
    void saveColumnSettings();
    QMap<int, int> getColumnFestBreitenFromSettings() const;

    // Header menu and export.
    virtual QMenu *createHeaderMenu(int section);
    virtual bool handleHeaderMenuAction(QAction *action, int section);
    void exportAllRows(int ziel);
    void exportSelectedRows(int ziel);
    void exportRows(const QList<int> &rows, int ziel);
    QString getHtmlAlignAttribut(int column) const;
    QString getHtmlBgColorAttribut(int row, int column) const;

    // Search.
    void filterRows(const QString &pattern, const QSet<int> &searchedHiddenColumns, const QSet<int> &untouchedRows);

    // Frozen rows and columns.
    void updateFrozenGeometry();

    // Where the menu of the last context-menu request opens (global): the
    // pointer's place, or below the current cell for the menu key.
    QPoint getContextMenuPosition() const;

signals:
    void contentChanged(int row, int col, QVariant content);
    void currentCellChanged(int row, int col);
    void contextMenuRequested(int row, int col);
    void contextMenuReadOnlyRequested(int row, int col);
    void contextMenuHeaderRequested(int section);
    void selectionHasChanged();
    void selectedRowsChanged(int num_rows);
    void returnPressed();
    void itemChecked(int row, int col, bool checked);
    void doubleClickedCell(int row, int col);
    void clickedCell(int row, int col);
    void aboutToSort(int col);
    void hasSorted(int col);
    void buttonClicked(int row, int col);
    void columnShowed(int col);
    void spaltenProfilLoaded();
    void mouseOverIndex(QModelIndex index);
    void numFrozenRowsChanged(int numfrozenrows_alt, int numfrozenrows_neu);
    void numFrozenColsChanged(int numfrozencols_alt, int numfrozencols_neu);

public slots:
    virtual void slotHeaderContextMenu(int section);
    virtual void slotSort(int column, Qt::SortOrder order);
    void slotSort(int column);
    void setFrozenRows(int anzahl_frozen_rows);
    void slotUpdateFrozenRowsSectionWidth(int logicalIndex, int, int newSize);
    void slotUpdateFrozenRowsSectionHeight(int logicalIndex, int, int newSize);
    void setFrozenColumns(int anzahl_frozen_columns);
    void slotUpdateFrozenColumnsSectionWidth(int logicalIndex, int, int newSize);
    void slotUpdateFrozenColumnsSectionHeight(int logicalIndex, int, int newSize);
    void slotAdjustAllColumns();
    virtual void slotVolltextSuche(QString suchmuster);

protected slots:
    virtual void slotColumnMoved(int logicalindex, int oldvisualindex, int newvisualindex);
    void slotFrozenRowsSectionMoved(int logicalindex, int oldvisual, int newvisual);
    void slotFrozenColumnsSectionMoved(int logicalindex, int oldvisual, int newvisual);
    void slotSelectionChanged();
    void slotFrozenColumnsSelectionChanged();

private slots:
    void slotHorizontalHeaderClicked(int section);
    void slotHorizontalHeaderMouseReleased();
    void slotDoubleClicked(QModelIndex index);
    void slotClicked(QModelIndex index);
    void slotContextMenuHeaderRequested(QPoint point);
    void slotContentChanged(int row, int col, QVariant variant);
    void slotSucheStrgF(bool weiter_suchen);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // The keyboard coming or going changes only the current cell's frame:
    // that cell is drawn again, not every cell in sight.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // As the view measures it, each kind of cell once (a long column repeats
    // a few quantities, prices and names).
    int sizeHintForColumn(int column) const override;

    TzTableItemDelegate *getDelegate() const { return m_delegate; }

    // Frozen rows and columns: the overlay tables and their counts.
    TzTable *m_frozenRowsTable = nullptr;
    int m_numFrozenRows = 0;
    bool m_isFrozenRowsTable = false;
    TzTable *m_frozenColumnsTable = nullptr;
    int m_numFrozenColumns = 0;
    bool m_isFrozenColumnsTable = false;
    TzTable *m_ownerTable = nullptr;
    QPoint m_kontextMenuePosition;

    // Column settings.
    bool m_settingsEnabled = false;
    QString m_settingsName;
    QSet<int> m_selectableColumns;
    QSet<int> m_defaultVisibleColumns;
    QSet<int> m_alwaysVisibleColumns;
    QMap<int, int> m_fixedColumnWidths;

    // Value of the current cell as it was before an edit, so that a screen can
    // take back an edit it refuses.
    QString m_editDisplayText;
    QString m_editText;
    int m_editKey = 0;
    int m_editInt = 0;
    double m_editDouble = 0.0;
    Preis m_editPreis{0.0};
    Prozent m_editProzent{0.0};
    Menge m_editMenge{Menge::Stueck};
    int m_editGewicht = 0;
    QDate m_editDate;
    Datum m_editDatum;
    Zeit m_editZeit;
    int m_editRow = -1;
    int m_editColumn = -1;

    int m_targetRow = -1;
    int m_targetColumn = -1;
    int m_searchNormalisation = 0;
    bool m_targetNoFocus = false;
    bool m_mouseOverSignal = false;
    TzTableModel *m_model = nullptr;
    TzTableItemDelegate *m_delegate = nullptr;
    QPersistentModelIndex m_pressedButtonIndex;
    QPersistentModelIndex m_pressedCheckIndex;
    bool m_ctrlFSearchEnabled = true;
    QLabel *m_overlayLabel = nullptr;
    QString m_lastSearchText;
    int m_searchScope = 0;

    // Column settings: the steps of loading, saving and applying a profile.
    void applyColumnOrder(const QList<int> &reihenfolge);
    void applyColumnVisibility(const QSet<int> &sichtbar);
    void applyColumnNames(const QMap<int, QString> &anzeigenamen);
    QStringList getKeyNamesInVisualOrder() const;
    QStringList getVisibleKeyNames() const;
    int getColumnFromKeyName(const QString &keyName) const;
    QList<int> getColumnsFromKeyNames(const QStringList &keyNames) const;

private:
    void placeOverlayText();
    void setSortIndicatorHidden();
    void syncCurrentCell();
    bool isCellInside(int row, int column) const;
};
