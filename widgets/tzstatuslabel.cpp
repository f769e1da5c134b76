#include "widgets/tzstatuslabel.h"

#include <QResizeEvent>
#include <QShowEvent>

TzStatusLabel::TzStatusLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TzStatusLabel::setVollText(const QString &text)
{
    m_vollText = text;
    kuerze();
}

QSize TzStatusLabel::minimumSizeHint() const
{
    // Room for the cut mark; the rest it takes as the bar gives it.
    QSize groesse = QLabel::minimumSizeHint();
    groesse.setWidth(fontMetrics().horizontalAdvance(QString(QChar(0x2026))) + 2 * margin()
                     + contentsMargins().left() + contentsMargins().right());
    return groesse;
}

void TzStatusLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    kuerze();
}

void TzStatusLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    kuerze();
}

void TzStatusLabel::kuerze()
{
    const QString einzeilig = QString(m_vollText).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Not shown yet, the label has no room of its own to measure.
    const QString gezeigt = isVisible()
        ? fontMetrics().elidedText(einzeilig, Qt::ElideRight, qMax(0, contentsRect().width()))
        : einzeilig;
    if (gezeigt != text())
        setText(gezeigt);
    setToolTip(gezeigt == m_vollText ? QString() : m_vollText);
}
