#include "setup/pfadlabel.h"

#include <QDir>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

PfadLabel::PfadLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The lines are the label's own (getZeilen), each as wide as it has room for.
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void PfadLabel::setPfad(const QString &pfad)
{
    m_pfad = pfad;
    setToolTip(pfad);
    zeige();
    updateGeometry();
}

int PfadLabel::getRand() const
{
    return contentsMargins().left() + contentsMargins().right() + 2 * margin();
}

QStringList PfadLabel::getZeilen(int breite) const
{
    const QFontMetrics metrics(font());
    QStringList zeilen;
    QString rest = m_pfad;
    while (!rest.isEmpty()) {
        if (breite <= 0 || metrics.horizontalAdvance(rest) <= breite) {
            zeilen << rest;
            break;
        }
        // The longest start that fits, at least one character.
        int laenge = 1;
        while (laenge < rest.size() && metrics.horizontalAdvance(rest.left(laenge + 1)) <= breite)
            ++laenge;
        if (laenge < rest.size() && rest.at(laenge).isLowSurrogate() && laenge > 1)
            --laenge;
        // Broken after the last separator on the line, where there is one: a
        // backslash is one only where the system separates folders with it;
        // elsewhere it is part of a name (shown doubled) and stays whole.
        const int trenner = std::max(rest.lastIndexOf(QLatin1Char('/'), laenge - 1),
                                     rest.lastIndexOf(QDir::separator(), laenge - 1));
        if (trenner > 0)
            laenge = trenner + 1;
        zeilen << rest.left(laenge);
        rest = rest.mid(laenge);
    }
    return zeilen;
}

QSize PfadLabel::minimumSizeHint() const
{
    // A few characters a line, the rest is the layout's to give; as high as
    // the lines at the width it has, so that the window makes room for them.
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(QStringLiteral("C:\\Kesvan")) + getRand(), heightForWidth(width()));
}

QSize PfadLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_pfad) + getRand(), heightForWidth(width()));
}

int PfadLabel::heightForWidth(int breite) const
{
    const QFontMetrics metrics(font());
    const int zeilen = std::max<int>(1, getZeilen(breite - getRand()).size());
    return zeilen * metrics.lineSpacing() + contentsMargins().top() + contentsMargins().bottom() + 2 * margin();
}

void PfadLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    zeige();
}

void PfadLabel::zeige()
{
    const QString text = getZeilen(contentsRect().width() - 2 * margin()).join(QLatin1Char('\n'));
    if (text == QLabel::text())
        return;
    const bool andereHoehe = text.count(QLatin1Char('\n')) != QLabel::text().count(QLatin1Char('\n'));
    QLabel::setText(text);
    if (andereHoehe) {
        updateGeometry();
        emit zeilenGeaendert();
    }
}
