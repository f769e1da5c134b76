#pragma once

#include <QObject>

// Tells whoever keeps something made from the baskets (the crash copy of the
// open baskets) that a line or a basket's list of lines has changed,
// whichever road changed it: a line changes only through its own setters and
// a basket's list only through the basket's members, and each of them
// reports here. So no road of a window (a dialog's choice, a quantity raised
// by a question, an import) can change what is kept without it following.
// Lines and baskets are used on the window's thread, and so is this.
class KordoWarenkorbAenderung : public QObject
{
    Q_OBJECT

public:
    static KordoWarenkorbAenderung *instance();

    // A line or a basket changed. Cheap: called for every change of every
    // line, also while an import changes thousands of them.
    static void melde();

signals:
    void geaendert();

private:
    KordoWarenkorbAenderung() = default;
};
