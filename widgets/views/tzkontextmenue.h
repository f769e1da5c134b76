#pragma once

#include <QModelIndex>
#include <QPoint>

class QAbstractItemView;
class QContextMenuEvent;
class QKeyEvent;

// Where the context menu of a table or tree belongs. A click opens it at the
// pointer on the cell under it; the menu key (or Shift+F10) opens it for the
// current cell, below it, since the pointer may rest anywhere on the screen.
namespace TzKontextMenue {

// The cell the menu is for; invalid where the click hit no cell.
QModelIndex getIndex(const QAbstractItemView *view, const QContextMenuEvent *event);

// The menu's global position.
QPoint getPosition(const QAbstractItemView *view, const QContextMenuEvent *event);

// Opens the menu for Shift+F10, which the platform does not turn into a
// context-menu request as it does the menu key; true when the key was that.
bool openByKey(QAbstractItemView *view, const QKeyEvent *event);

} // namespace TzKontextMenue
