#pragma once

#include "widgets/views/tzzelleneditor.h"

#include <QHash>
#include <QItemDelegate>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class QTextDocument;
class TzItem;
class TzTable;

// The item delegate of every TzTable. It picks each cell's editor from the
// cell item's type code and flags, moves values between editor and model,
// and paints the cells: fonts and text colours readable on the cell's
// background, selected rows as their own background mixed with the highlight
// colour, check boxes, push buttons, pixmaps, rich text and the frame of the
// current cell. In an open editor Return commits and moves on to the table's
// target cell, Shift+Return grows a multi-line cell, and typing into a text
// cell can continue its text instead of replacing it.
class TzTableItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit TzTableItemDelegate(TzTable *table);
    ~TzTableItemDelegate() override;

    // While one lives, sizeHint measures each kind of cell once: a cell
    // alike in its shown text, its flags, its picture and its row's height
    // to one measured before gets the size that one got. For passes over
    // many rows, such as fitting a column, whose cells repeat a few texts.
    // Hold it over measuring only: what it remembered is gone at its end.
    class Messlauf
    {
    public:
        explicit Messlauf(const TzTableItemDelegate *delegate);
        ~Messlauf();
        Messlauf(const Messlauf &) = delete;
        Messlauf &operator=(const Messlauf &) = delete;

    private:
        const TzTableItemDelegate *m_delegate;
    };

    // A widget the table hands over for the next editor it opens; null lets
    // the delegate make its own.
    void setEditorWidget(QWidget *editor);
    void setHideCurrentCellSelection(bool hide) { m_hideCurrentCellSelection = hide; }
    bool getHideCurrentCellSelection() const { return m_hideCurrentCellSelection; }
    // The editor the delegate made last, while the view still shows it.
    QWidget *getOpenEditor() const { return m_openEditor; }
    // Set while the value of an editor left with Enter goes to the model
    // (not with Tab, a click elsewhere or another window).
    bool isEnterCommit() const { return m_enterCommit; }

    // In viewport coordinates of the table.
    QRect getCheckBoxRect(const QModelIndex &index, const QStyleOptionViewItem &option) const;
    QRect getButtonRect(const QModelIndex &index) const;

    bool eventFilter(QObject *object, QEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

public slots:
    void commitDataAndCloseEditor(QWidget *editor);

signals:
    // Enter was typed in an open editor; its value is committed once control
    // is back in the event loop. Keys that reach the editor until then were
    // typed after the Enter: they belong to what follows it.
    void enterBegonnen();
    // That Enter is done with: its value committed, or its commit came to
    // nothing (the editor had gone, or its text went to the check before).
    // Once for each enterBegonnen.
    void enterErledigt();

protected slots:
    void slotComboChanged();
    void slotSpinBoxValueChanged(int value);

protected:
    void drawFocus(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const override;

private:
    TzItem *itemAt(const QModelIndex &index) const;
    // The size the cell needs, measured.
    QSize gemesseneGroesse(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    bool isMehrzeiligCurrent() const;
    QWidget *createOwnEditor(QWidget *parent, const QModelIndex &index, TzItem *item) const;
    // What setModelData does, without guarding the editor.
    void schreibeInsModell(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;
    QTextDocument *textDocument() const;

    TzTable *m_table;
    QPointer<QWidget> m_editorWidget;
    mutable std::unique_ptr<QTextDocument> m_textDocument;
    mutable QPointer<QWidget> m_openEditor;
    // Editors kept alive while their values are checked, and Enter's commit.
    mutable TzZellenEditor::Wache m_wache;
    bool m_enterCommit = false;
    bool m_hideCurrentCellSelection = true;
    // What sets a cell's size apart from another's in a Messlauf.
    struct Zellenart {
        quint16 flags;
        int zeilenHoehe;
        qint64 bild;
        QString text;
        bool operator==(const Zellenart &andere) const
        {
            return flags == andere.flags && zeilenHoehe == andere.zeilenHoehe && bild == andere.bild
                && text == andere.text;
        }
    };
    friend uint qHash(const Zellenart &art, uint seed)
    {
        return qHash(art.text, seed) ^ qHash(art.bild, seed) ^ (uint(art.flags) << 16) ^ uint(art.zeilenHoehe);
    }

    // The sizes of the running Messlauf, by kind of cell.
    mutable int m_messlaeufe = 0;
    mutable QHash<Zellenart, QSize> m_masse;
};
