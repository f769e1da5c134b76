#pragma once

#include <QLabel>
#include <QString>
#include <QTextDocument>

// What a user reads of a text that Qt draws with automatic format (a
// tooltip, a label, a message box): rich text rendered, plain text as it is.
// A tag that reads as itself was shown as text; one that is gone was drawn.
namespace GezeigterText {

inline QString von(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument dokument;
    dokument.setHtml(text);
    return dokument.toPlainText();
}

inline QString von(const QLabel *label)
{
    return von(label->text(), label->textFormat());
}

} // namespace GezeigterText
