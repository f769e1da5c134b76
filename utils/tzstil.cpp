#include "utils/tzstil.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>

TzStil::TzStil(QStyle *basis) : QProxyStyle(basis)
{
    // Named as the style it wraps, as the programs have always shown it.
    if (basis)
        setObjectName(basis->objectName());
}

QRect TzStil::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                             const QWidget *widget) const
{
    QRect rechteck = QProxyStyle::subControlRect(control, option, subControl, widget);
    // Asked for only as the list opens: the box passes on the room it wants
    // for it, and the screen's edge limits it afterwards.
    if (control == CC_ComboBox && subControl == SC_ComboBoxListBoxPopup) {
        if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            rechteck.setWidth(qMax(rechteck.width(), getListenBreite(combo)));
    }
    return rechteck;
}

int TzStil::getListenBreite(const QComboBox *combo)
{
    QAbstractItemView *liste = combo->view();
    if (!liste || combo->count() == 0)
        return 0;
    QStyle *stil = combo->style();
    QStyleOptionComboBox box;
    box.initFrom(combo);
    box.editable = combo->isEditable();
    int breite = 0;
    if (stil->styleHint(SH_ComboBox_Popup, &box, combo)) {
        // Drawn as menu items: each text beside the column of the pictures,
        // measured as a menu measures its items.
        QStyleOptionMenuItem eintrag;
        eintrag.initFrom(liste);
        eintrag.font = liste->font();
        eintrag.fontMetrics = QFontMetrics(eintrag.font);
        eintrag.menuItemType = QStyleOptionMenuItem::Normal;
        eintrag.checkType = QStyleOptionMenuItem::NonExclusive;
        eintrag.maxIconWidth = combo->iconSize().width() + 4;
        eintrag.tabWidth = 0;
        for (int i = 0; i < combo->count(); ++i) {
            eintrag.text = combo->itemText(i);
            eintrag.icon = combo->itemIcon(i);
            const QSize inhalt(eintrag.fontMetrics.horizontalAdvance(eintrag.text), eintrag.fontMetrics.height());
            breite = qMax(breite, stil->sizeFromContents(CT_MenuItem, &eintrag, inhalt, combo).width());
        }
    } else {
        // A plain list: its items say what they need.
        breite = liste->sizeHintForColumn(combo->modelColumn());
    }
    breite += 2 * liste->frameWidth();
    if (const auto *rahmen = qobject_cast<const QFrame *>(liste->parentWidget())) {
        breite += 2 * rahmen->frameWidth();
        if (const QLayout *anordnung = rahmen->layout())
            breite += anordnung->contentsMargins().left() + anordnung->contentsMargins().right();
    }
    // A list longer than it shows scrolls beside its items.
    if (combo->count() > combo->maxVisibleItems() && liste->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        breite += stil->pixelMetric(PM_ScrollBarExtent, nullptr, liste->verticalScrollBar());
    return breite;
}
