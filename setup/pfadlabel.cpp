#include "setup/pfadlabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

PfadLabel::PfadLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void PfadLabel::setPfad(const QString &pfad)
{
    m_pfad = pfad;
    setToolTip(pfad);
    zeige();
}

QSize PfadLabel::minimumSizeHint() const
{
    // A few characters and the ellipsis; the rest is the layout's to give.
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(QStringLiteral("C:\\…\\Kesvan")), QLabel::minimumSizeHint().height());
}

QSize PfadLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int margins = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    return QSize(metrics.horizontalAdvance(m_pfad) + margins, QLabel::sizeHint().height());
}

void PfadLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    zeige();
}

void PfadLabel::zeige()
{
    const QFontMetrics metrics(font());
    const QString text = metrics.elidedText(m_pfad, Qt::ElideMiddle, qMax(0, contentsRect().width() - 2 * margin()));
    if (text != QLabel::text())
        QLabel::setText(text);
}
