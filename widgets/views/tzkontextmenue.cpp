#include "widgets/views/tzkontextmenue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace TzKontextMenue {

QModelIndex getIndex(const QAbstractItemView *view, const QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Keyboard)
        return view->currentIndex();
    // A click reaches the view through its viewport, in the viewport's
    // coordinates.
    return view->indexAt(event->pos());
}

QPoint getPosition(const QAbstractItemView *view, const QContextMenuEvent *event)
{
    if (event->reason() != QContextMenuEvent::Keyboard)
        return event->globalPos();
    const QWidget *viewport = view->viewport();
    // Only the visible part of the cell counts: a wide cell scrolled half out
    // of view still has its menu beside what the user sees.
    const QRect zelle = view->visualRect(view->currentIndex()) & viewport->rect();
    if (zelle.isEmpty())
        return viewport->mapToGlobal(viewport->rect().center());
    return viewport->mapToGlobal(zelle.bottomLeft());
}

bool openByKey(QAbstractItemView *view, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::ShiftModifier)
        return false;
    const QPoint punkt = view->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, punkt, view->mapToGlobal(punkt), event->modifiers());
    QApplication::sendEvent(view, &menu);
    return true;
}

} // namespace TzKontextMenue
