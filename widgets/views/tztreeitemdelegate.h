#pragma once

#include "widgets/views/tzzelleneditor.h"

#include <QItemDelegate>

class TzTreeModel;
class TzTreeView;

// The item delegate of TzTreeView: picks the editor of a cell by its item's
// type code, commits on Return and keeps the tree's current item, and paints
// the cells with the item's fonts, colours, check boxes (or radio indicators)
// and pixmaps. Rows of one parent leave the same room for pixmaps, so their
// texts line up whether a row has a picture or not.
class TzTreeItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // A date column becomes at least this wide when the user clicks into it.
    static constexpr int DatumsBreite = 90;

    TzTreeItemDelegate(TzTreeModel *model, TzTreeView *view, QObject *parent = nullptr);

    bool eventFilter(QObject *object, QEvent *event) override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

public slots:
    void commitDataAndCloseEditor(QWidget *editor);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    void drawFocus(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect) const override;

protected slots:
    void slotSpinBoxValueChanged(int value);

private:
    // What setModelData does, without guarding the editor.
    void schreibeInsModell(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const;

    TzTreeModel *m_model;
    TzTreeView *m_view;
    // Editors kept alive while their values are checked, and Enter's commit.
    mutable TzZellenEditor::Wache m_wache;
};
