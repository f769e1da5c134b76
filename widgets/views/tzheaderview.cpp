#include "widgets/views/tzheaderview.h"

#include <QMouseEvent>
#include <QStyle>

namespace {

// More captions than a header sizes at once; beyond it the store starts anew.
constexpr int MaxTextMasse = 4096;

} // namespace

TzHeaderView::TzHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
}

void TzHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    emit mouseReleased(logicalIndexAt(event->pos()));
}

QSize TzHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *modell = model();
    // Only plain captions are kept: a section with a size, font or picture
    // of its own is measured as the base class does.
    if (orientation() != Qt::Vertical || !modell
        || modell->headerData(logicalIndex, Qt::Vertical, Qt::SizeHintRole).isValid()
        || modell->headerData(logicalIndex, Qt::Vertical, Qt::FontRole).isValid()
        || modell->headerData(logicalIndex, Qt::Vertical, Qt::DecorationRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);

    ensurePolished();
    // Compared as fonts: the font's key is a text made anew on every call,
    // which cost more than the measure it guards.
    const QFont schrift = font();
    if (schrift != m_masseSchrift || m_masseStil != style() || m_masseSortierung != isSortIndicatorShown()
        || m_textMasse.size() > MaxTextMasse) {
        m_textMasse.clear();
        m_masseSchrift = schrift;
        m_masseStil = style();
        m_masseSortierung = isSortIndicatorShown();
    }
    const QString text = modell->headerData(logicalIndex, Qt::Vertical, Qt::DisplayRole).toString();
    const auto bekannt = m_textMasse.constFind(text);
    if (bekannt != m_textMasse.constEnd())
        return *bekannt;
    const QSize mass = QHeaderView::sectionSizeFromContents(logicalIndex);
    m_textMasse.insert(text, mass);
    return mass;
}
