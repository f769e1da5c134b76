#pragma once

#include <QProxyStyle>

class QComboBox;

// The programs' look: Fusion, with one thing mended that Fusion leaves to
// chance. A combo box opens its list as wide as the box itself; Fusion draws
// that list as a menu, whose items need more room beside their texts than
// the box does, so a box at its own size (or squeezed by its form) showed
// its longest items cut in the middle ("Drucker…wahl..."). The list is made
// at least as wide as its widest item, texts and pictures whole.
class TzStil : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes the style over, as QProxyStyle does.
    explicit TzStil(QStyle *basis);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget) const override;

    // The width the open list of the combo box needs for its widest item,
    // with the frames around it and the scroll bar of a long list.
    static int getListenBreite(const QComboBox *combo);
};
