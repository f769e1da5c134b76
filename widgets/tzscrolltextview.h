#pragma once

#include "utils/datum.h"

#include <QColor>
#include <QString>
#include <QTextEdit>

// A read-only rich-text column of entries, one below the other: an optional
// header row (bold caption left, date right) and a paragraph in one of a few
// styles, each later entry set off by a thin rule. The remarks of a document
// are shown this way.
class TzScrollTextView : public QTextEdit
{
    Q_OBJECT

public:
    enum TextArt {
        Normal = 0,
        KursivRot = 1,
        Grau = 2,
        KursivBlau = 3
    };

    explicit TzScrollTextView(QWidget *parent = nullptr);
    ~TzScrollTextView() override;

    void addText(const QString &text, const QString &caption, const Datum &datum, int art);
    // Appends at the end, after a rule when the view already shows text.
    void appendHtml(const QString &html);
    void scrollToEnd();

    // The style attribute of a paragraph; farbe is the colour for Normal.
    static QString getStyle(int art, const QColor &farbe);
    // The HTML of one entry as addText appends it.
    static QString getEintragHtml(const QString &text, const QString &caption, const Datum &datum, int art,
                                  const QColor &farbe);
    // The rule between entries in the given colour.
    static QString getTrennerHtml(const QColor &farbe);

    // The text colour registered at construction.
    QColor getTextFarbe() const;
};
