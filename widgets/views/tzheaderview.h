#pragma once

#include <QHeaderView>

// Header of every TzTable: clickable sections, and a signal after a mouse
// release so that the table can take over column widths the user dragged.
class TzHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    TzHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

signals:
    // The logical section under the mouse, -1 when there is none.
    void mouseReleased(int section);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
