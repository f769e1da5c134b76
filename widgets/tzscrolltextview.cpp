/*
 * Shows text entries one below the other as read-only rich text in the colours of the parent.
 * addText() turns an entry into HTML with getEintragHtml(), and appendHtml() puts it at the end,
 * behind a separator if there is text already. The text colour is saved at construction, used for
 * normal entries and separators, and forgotten in the destructor.
 */
#include "widgets/tzscrolltextview.h"

#include "utils/tzfarben.h"

#include <QScrollBar>
#include <QTextCursor>

namespace {

// Has to end in a semicolon, because further declarations are appended directly behind it.
const QLatin1String randLos("margin-top: 0px; margin-bottom: 0px; margin-left: 0px; margin-right: 0px;");

} // namespace

TzScrollTextView::TzScrollTextView(QWidget *parent)
    : QTextEdit(parent)
{
    Tz::saveTextColor(this);

    // The view sits in its parent's colours rather than a text field's white.
    if (parent) {
        QPalette p = palette();
        const QPalette eltern = parent->palette();
        // All three groups are set, so the background also matches while the window is inactive or
        // the view disabled.
        for (const QPalette::ColorGroup gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setBrush(gruppe, QPalette::Window, eltern.color(gruppe, QPalette::Window));
        setPalette(p);
    }
    setAutoFillBackground(true);

    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadOnly(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

TzScrollTextView::~TzScrollTextView()
{
    Tz::forgetTextColor(this);
}

QColor TzScrollTextView::getTextFarbe() const
{
    return Tz::getSavedTextColor(this);
}

QString TzScrollTextView::getStyle(int art, const QColor &farbe)
{
    QColor farbeDerArt;
    switch (art) {
    // Only this kind uses the colour passed in; the others bring their own.
    case Normal: farbeDerArt = farbe; break;
    case KursivRot: farbeDerArt = Tz::getFarbeHellrot(); break;
    case Grau: farbeDerArt = Tz::getFarbeGrau(); break;
    case KursivBlau: farbeDerArt = Tz::getFarbe(Tz::FarbeLetzteRolle); break;
    default: break;
    }
    QString style = QStringLiteral("style=\"") + randLos;
    if (art == KursivRot || art == KursivBlau)
        style += QLatin1String("font-style: italic;");
    // An invalid colour names black.
    style += QStringLiteral("color: ") + farbeDerArt.name() + QLatin1String(";\"");
    return style;
}

QString TzScrollTextView::getTrennerHtml(const QColor &farbe)
{
    return QStringLiteral("<hr style=\"") + randLos + QStringLiteral("color: ") + farbe.name()
           + QStringLiteral(";\">");
}

QString TzScrollTextView::getEintragHtml(const QString &text, const QString &caption, const Datum &datum, int art,
                                         const QColor &farbe)
{
    QString html;
    const QString titel = caption.trimmed();
    // One of the two is enough for the heading row; the other cell then stays empty and keeps the
    // alignment.
    if (!titel.isEmpty() || datum.isValid()) {
        html += QLatin1String("<table border=\"0\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr>");
        html += QLatin1String("<td align=\"left\"><b>") + titel.toHtmlEscaped() + QLatin1String("</b></td>");
        html += QLatin1String("<td align=\"right\">") + (datum.isValid() ? datum.toDisplayString() : QString())
                + QLatin1String("</td>");
        html += QLatin1String("</tr></table>");
    }
    // Escaping comes first, or the line break tags inserted below would be escaped as well and
    // appear as text.
    QString absatz = text.toHtmlEscaped();
    // Pairs are replaced before single line feeds, which would otherwise leave the carriage
    // returns behind.
    absatz.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    absatz.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    html += QLatin1String("<p ") + getStyle(art, farbe) + QLatin1Char('>') + absatz + QLatin1String("</p>");
    return html;
}

void TzScrollTextView::addText(const QString &text, const QString &caption, const Datum &datum, int art)
{
    appendHtml(getEintragHtml(text, caption, datum, art, getTextFarbe()));
}

void TzScrollTextView::appendHtml(const QString &html)
{
    QString fragment;
    // The first entry gets no line above it; content of blanks alone counts as empty.
    if (!toPlainText().trimmed().isEmpty())
        fragment = getTrennerHtml(getTextFarbe());
    fragment += html;
    // insertHtml() writes at the cursor, so it has to stand at the end.
    moveCursor(QTextCursor::End);
    insertHtml(fragment);
}

void TzScrollTextView::scrollToEnd()
{
    // The bar is switched off but still keeps its range, so its value moves the view.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
