#pragma once

#include "widgets/views/tzitem.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class TzTableModel;

// One row of a TzTableModel: one cell per column, the row's own text colour
// and darkening factor, and a process-wide id that makes the sort order total
// (rows that agree on every sort key keep the order in which they were made).
class TzTableModelRecord
{
public:
    explicit TzTableModelRecord(TzTableModel *model);
    virtual ~TzTableModelRecord();

    TzTableModelRecord(const TzTableModelRecord &) = delete;
    TzTableModelRecord &operator=(const TzTableModelRecord &) = delete;

    int getId() const { return m_id; }
    TzTableModel *getModel() const { return m_model; }

    int getItemCount() const { return m_items.size(); }
    // The cell of a column; null outside the row.
    TzItem *getItem(int column) const { return column >= 0 && column < m_items.size() ? m_items.at(column) : nullptr; }
    // The cell as the class of the column's type code; the caller asks for
    // the right class.
    TzItemString *getItemString(int column) const { return static_cast<TzItemString *>(getItem(column)); }
    TzItemInteger *getItemInteger(int column) const { return static_cast<TzItemInteger *>(getItem(column)); }
    TzItemDouble *getItemDouble(int column) const { return static_cast<TzItemDouble *>(getItem(column)); }
    TzItemMenge *getItemMenge(int column) const { return static_cast<TzItemMenge *>(getItem(column)); }
    TzItemProzent *getItemProzent(int column) const { return static_cast<TzItemProzent *>(getItem(column)); }
    TzItemPreis *getItemPreis(int column) const { return static_cast<TzItemPreis *>(getItem(column)); }
    TzItemDatum *getItemDatum(int column) const { return static_cast<TzItemDatum *>(getItem(column)); }
    TzItemDatumZeit *getItemDatumZeit(int column) const { return static_cast<TzItemDatumZeit *>(getItem(column)); }
    TzItemZeit *getItemZeit(int column) const { return static_cast<TzItemZeit *>(getItem(column)); }
    TzItemGewicht *getItemGewicht(int column) const { return static_cast<TzItemGewicht *>(getItem(column)); }

    // Appends one new cell per type code, each with its value after creation;
    // an unknown code gets a text cell.
    void createItems(const QList<int> &typen);
    void deleteItems();
    void removeItems(int column, int count);
    // Replaces the cell of a column by a new cell of the type that takes the
    // old cell's text as its value.
    void convertItem(int column, int typ);
    // Takes ownership of the cell and appends it.
    void appendItem(TzItem *item);

    // Each appends a new cell of its class, set to the value unless leer asks
    // for the value after creation.
    void appendString(const QString &wert, bool leer = false);
    void appendInteger(int wert, bool leer = false);
    void appendDouble(double wert, bool leer = false);
    void appendMenge(const Menge &wert, bool leer = false);
    void appendProzent(const Prozent &wert, bool leer = false);
    void appendPreis(const Preis &wert, bool leer = false);
    void appendDatum(const QDate &wert, bool leer = false);
    // unterArt 1 shows seconds (type codes 8 and 10).
    void appendDatumZeit(const Datum &wert, int unterArt = 0, bool leer = false);
    void appendZeit(const Zeit &wert, int unterArt = 0, bool leer = false);
    void appendGewicht(const Gewicht &wert, bool leer = false);

    QColor getTextColor() const { return m_textColor ? *m_textColor : QColor(); }
    bool hasTextColor() const { return m_textColor != nullptr; }
    void setTextColor(const QColor &color);
    void resetTextColor() { m_textColor.reset(); }

    int getDarkerFactor() const { return m_darkerFactor; }
    void setDarkerFactor(int factor) { m_darkerFactor = factor; }

    // The sort order by the model's sort keys, the most recent key first; the
    // record ids decide between rows equal on every key.
    bool lessThan(const TzTableModelRecord &other) const;

private:
    // Ends a cell of the row, in the block or on the heap.
    void entferne(TzItem *item);

    QVector<TzItem *> m_items;
    // The cells a row is made with share one block of memory: a long table
    // then costs one allocation per row rather than one per cell. Cells
    // appended or converted later live on the heap; the room of a removed
    // cell stays unused until the row's cells all go.
    struct BlockFreigabe {
        void operator()(char *block) const { ::operator delete(block); }
    };
    std::unique_ptr<char, BlockFreigabe> m_block;
    std::size_t m_blockGroesse = 0;
    TzTableModel *m_model;
    std::unique_ptr<QColor> m_textColor;
    int m_darkerFactor = 100;
    int m_id;
};

// The item model behind every table of the system: a flat table whose rows
// are TzTableModelRecord objects with one typed TzItem per column. Around the
// cells it keeps captions, alignments, colours and darkening factors, row
// header texts and a history of up to three sort keys. Edits are parsed by the
// cells; an edit in a price column may be a formula ("*2", "-10%", "20+5").
// Screens address cells by row and column; the views read the roles below.
class TzTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using SortKey = QPair<int, Qt::SortOrder>;
    using SortKeys = QList<SortKey>;

    // The user role by which the header gives a (so far empty) sum text.
    static constexpr int SummeRole = Qt::UserRole;

    explicit TzTableModel(QObject *parent = nullptr);
    ~TzTableModel() override;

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
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the sort keys and sorts by the first one; an empty list
    // changes nothing.
    virtual void setSortierung(const SortKeys &keys);

    // Rows and columns.
    void appendColumn(int typ, const QString &caption = QString());
    void setColumnCount(int n);
    void setRowCount(int n);
    int appendRow();
    void clear();

    // Cells.
    TzTableModelRecord *getRecord(int row) const;
    TzItem *getItem(const QModelIndex &index) const;
    TzItem *getItem(int row, int column) const;
    int getItemEnum(int row, int column) const;
    void setItemEnum(int row, int column, int key);
    Zeit getZeit(int row, int column) const;
    Datum getDatumZeit(int row, int column) const;
    int getColumnType(int column) const;
    const QList<int> &getColumnTypes() const { return m_columnTypes; }
    void setColumnType(int column, int typ);

    // Headers.
    QString getColumnName(int column) const;
    void setColumnName(int column, const QString &text);
    // A row's caption: the one written to it, else the source's.
    QString getRowHeaderText(int row) const;
    void setRowHeaderText(int row, const QString &text);
    // The captions of the rows from ersteZeile on, in one change.
    void setRowHeaderTexts(int ersteZeile, const QStringList &texte);
    // Captions that follow from a row's place (its number): a row without a
    // caption written to it shows what quelle gives for it whenever it is
    // drawn, so that the rows that move up after a deletion need no caption
    // written each.
    void setRowHeaderQuelle(std::function<QString(int row)> quelle);
    // The captions written to the rows from this one on are forgotten: they
    // show the source's again. The views are not told; see
    // meldeRowHeaderTexte.
    void vergissRowHeaderTexteAb(int row);
    // Tells the views that the captions of these rows changed.
    void meldeRowHeaderTexte(int erste, int letzte);
    void refreshHeaders();

    // Colours, alignment and darkening.
    void setColumnColor(int column, const QColor &color);
    void resetColumnColor(int column);
    bool getColumnColor(int column, QColor &color) const;
    void setRowTextColor(int row, const QColor &color);
    void resetRowTextColor(int row);
    QColor getRowTextColor(int row) const;
    bool hasRowTextColor(int row) const;
    void setBackgroundColors(int row, int column, const QColor &color, const QColor &secondColor = QColor());
    void resetColors(int row, int column);
    void setColumnAlignment(int column, int alignment);
    void setColumnDarkerFactor(int column, int factor);
    void setRowDarkerFactor(int row, int factor);
    int getColumnAlignment(int column) const;
    QColor getBackgroundColor(const QModelIndex &index) const;
    int getDarkerFactor(const QModelIndex &index) const;
    void refreshAllCells();

    // Painting aids the delegate sets before it paints a cell: the width of
    // the background gradient and the colour a selected cell is mixed with.
    void setGradientWidth(int width) { m_gradientWidth = width; }
    int getGradientWidth() const { return m_gradientWidth; }
    void setMixColor(const QColor &color) { m_mixColor = color; }
    QColor getMixColor() const { return m_mixColor; }

    // Flags.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Set by the table that shows the model: sort requests then only emit wantSort.
    void setExternalSort(bool external) { m_externalSort = external; }
    bool isExternalSort() const { return m_externalSort; }
    bool isWaehrungsSymbol() const { return m_waehrungsSymbol; }
    void setWaehrungsSymbol(bool mitSymbol) { m_waehrungsSymbol = mitSymbol; }

    // Sorting. sortRows sorts the rows first .. last (all rows when either is
    // negative) and puts the key in front of the history.
    void sortRows(int column, Qt::SortOrder order, int first = -1, int last = -1);
    void resort();
    // The most recent key; column -1 when there is none.
    SortKey getSortierung() const;
    SortKeys getSortierungsListe() const { return m_sortKeys; }
    const SortKeys &sortKeys() const { return m_sortKeys; }

    // The ids of the records in those rows, and back: the rows (ascending)
    // whose records have one of the ids. Keeps a selection across a sort.
    QSet<int> getRowIds(const QList<int> &rows) const;
    QList<int> getRowsOfIds(const QSet<int> &ids) const;
    void swapRows(int rowA, int rowB);

signals:
    void contentChanged(int row, int col, QVariant value);
    void itemChecked(int row, int col, bool checked);
    void sorted(int column, Qt::SortOrder order);
    void wantSort(int column, Qt::SortOrder order);

public:
    // The price input rule of tables and trees: a formula, worked on the
    // shown price when it starts with an operator. Returns the text to store;
    // gueltig is false for input that is no formula at all.
    static QString preisEingabe(const TzItem *item, const QString &eingabe, bool *gueltig);

private:
    TzTableModelRecord *neuerRecord();
    QColor hintergrundFarbe(const TzItem *item, int row, int column, int faktor) const;
    void emitColumnChanged(int column);
    void emitRowChanged(int row);

    QVector<TzTableModelRecord *> m_records;
    SortKeys m_sortKeys;
    QList<int> m_columnTypes;
    QStringList m_captions;
    // Null where no caption was written to the row.
    QStringList m_rowHeaderTexts;
    // Rows from this one on hold no written caption.
    int m_rowHeaderGeschriebenBis = 0;
    std::function<QString(int row)> m_rowHeaderQuelle;
    QList<int> m_columnDarkerFactors;
    QHash<int, QColor> m_columnColors;
    QHash<int, int> m_columnAlignments;
    int m_gradientWidth = 0;
    QColor m_mixColor;
    bool m_readOnly = false;
    bool m_externalSort = false;
    bool m_waehrungsSymbol = false;
};
