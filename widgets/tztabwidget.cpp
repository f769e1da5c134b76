/*
 * Lets a tab row shrink before it scrolls. Qt's layout asks minimumTabSizeHint how narrow a tab
 * may become; isTitelGekuerzt compares the resulting width with the full one, and event uses that
 * to offer the whole title as a tooltip.
 */
#include "widgets/tztabwidget.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

TzTabBar::TzTabBar(QWidget *parent) : QTabBar(parent)
{
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    // Which tab keeps its whole title changes with the current tab: the
    // widths are laid out anew (setting the mode again does that).
    connect(this, &QTabBar::currentChanged, this, [this]() { setElideMode(elideMode()); });
}

bool TzTabBar::isTitelGekuerzt(int index) const
{
    return index >= 0 && index < count() && tabRect(index).width() < tabSizeHint(index).width();
}

QString TzTabBar::getTitel(int index) const
{
    QString titel = tabText(index);
    // A doubled "&" stands for a literal one, so it is parked as U+0001 while the single ones go:
    // "A && &B" becomes "A & B".
    titel.replace(QStringLiteral("&&"), QStringLiteral("\u0001"));
    titel.remove(QLatin1Char('&'));
    titel.replace(QChar(0x0001), QLatin1Char('&'));
    return titel;
}

QSize TzTabBar::minimumTabSizeHint(int index) const
{
    const QSize ganz = tabSizeHint(index);
    if (index == currentIndex())
        return ganz;
    const QSize qt = QTabBar::minimumTabSizeHint(index);
    const QString titel = getTitel(index);
    // Shortened by less than the "…" it gets, a title would only grow.
    if (titel.size() <= MindestZeichen + 1)
        return ganz;
    const QFontMetrics metrik = fontMetrics();
    // Only the title gives way. With a title of 200 pixels, 130 once cut, and a tab of 240, the
    // minimum is 240 - 70 = 170, unless Qt's own is larger.
    const int gespart = metrik.horizontalAdvance(titel)
                        - metrik.horizontalAdvance(titel.left(MindestZeichen) + QChar(0x2026));
    if (gespart <= 0)
        return ganz;
    const QTabBar::Shape form = shape();
    // Titles on side tabs run vertically, so the saving comes off the height.
    if (form == RoundedWest || form == RoundedEast || form == TriangularWest || form == TriangularEast)
        return QSize(ganz.width(), qMax(qt.height(), ganz.height() - gespart));
    return QSize(qMax(qt.width(), ganz.width() - gespart), ganz.height());
}

bool TzTabBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *hilfe = static_cast<QHelpEvent *>(event);
        const int index = tabAt(hilfe->pos());
        if (index >= 0 && tabToolTip(index).isEmpty() && isTitelGekuerzt(index)) {
            QToolTip::showText(hilfe->globalPos(), getTitel(index), this, tabRect(index));
            return true;
        }
    }
    return QTabBar::event(event);
}

TzTabWidget::TzTabWidget(QWidget *parent) : QTabWidget(parent)
{
    setTabBar(new TzTabBar(this));
}

TzTabBar *TzTabWidget::getTabBar() const
{
    // The cast holds because the constructor installed a TzTabBar.
    return static_cast<TzTabBar *>(tabBar());
}
