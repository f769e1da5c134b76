#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QSize>
#include <QString>

class QStyle;

// Header of every TzTable: clickable sections, and a signal after a mouse
// release so that the table can take over column widths the user dragged.
//
// The row captions of a long table are measured again each time rows come
// in: the header's size hint lays out the text of its first and last hundred
// sections. The row header keeps the measure of each caption text, so that
// a table that grows by a few rows at a time measures only the new ones.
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
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    // Measures by caption text, for the font, style and sort indicator they
    // were taken with.
    mutable QHash<QString, QSize> m_textMasse;
    mutable QFont m_masseSchrift;
    mutable QPointer<QStyle> m_masseStil;
    mutable bool m_masseSortierung = false;
};
