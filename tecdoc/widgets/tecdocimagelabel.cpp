/*
 * Offers a copy entry as the context menu of a picture label; without a picture no menu opens.
 */
#include "tecdoc/widgets/tecdocimagelabel.h"

#include "utils/tzicons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPixmap>

TecDocImageLabel::TecDocImageLabel(QWidget *parent) : QLabel(parent)
{
}

void TecDocImageLabel::contextMenuEvent(QContextMenuEvent *event)
{
    // Taken before the menu opens: exec runs an event loop, and the label could get another
    // picture meanwhile.
    const QPixmap bild = pixmap(Qt::ReturnByValue);
    if (bild.isNull())
        return;
    QMenu menu(this);
    QAction *kopieren = menu.addAction(Tz::getIcon(Tz::IconBild), tr("Kopieren"));
    if (menu.exec(event->globalPos()) == kopieren)
        QApplication::clipboard()->setPixmap(bild, QClipboard::Clipboard);
}
