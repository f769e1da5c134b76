#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

// What a user reads of a text that Qt draws with automatic format (a
// tooltip, a label, a message box): rich text rendered, plain text as it is.
// A tag that reads as itself was shown as text; one that is gone was drawn.
namespace GezeigterText {

inline bool istReich(const QString &text, Qt::TextFormat format)
{
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

inline QString von(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    if (!istReich(text, format))
        return text;
    QTextDocument dokument;
    dokument.setHtml(text);
    return dokument.toPlainText();
}

// The characters drawn in bold, one after the other; none of a text shown
// as plain text.
inline QString fett(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    if (!istReich(text, format))
        return QString();
    QTextDocument dokument;
    dokument.setHtml(text);
    QString fett;
    for (QTextBlock block = dokument.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                fett += it.fragment().text();
        }
    }
    return fett;
}

inline QString von(const QLabel *label)
{
    return von(label->text(), label->textFormat());
}

} // namespace GezeigterText
