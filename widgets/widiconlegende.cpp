#include "widgets/widiconlegende.h"

#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"

#include <QGridLayout>
#include <QLabel>

WidIconLegende::WidIconLegende(QWidget *parent) : QWidget(parent), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void WidIconLegende::addEintrag(int icon, const QString &text)
{
    // rowCount() never shrinks, so rows removed by clear() leave no gaps that
    // matter: the new row simply goes below them, and empty rows take no room.
    const int zeile = m_layout->rowCount();
    auto *bild = new QLabel(this);
    bild->setPixmap(Tz::getPixmap(icon, Tz::getIconSize(this)));
    auto *beschriftung = new QLabel(text, this);
    beschriftung->setWordWrap(true);
    QSizePolicy policy = beschriftung->sizePolicy();
    policy.setHorizontalStretch(1);
    beschriftung->setSizePolicy(policy);
    m_layout->addWidget(bild, zeile, 0);
    m_layout->addWidget(beschriftung, zeile, 1);
    m_zeilenWidgets << bild << beschriftung;
}

void WidIconLegende::clear()
{
    qDeleteAll(m_zeilenWidgets);
    m_zeilenWidgets.clear();
}
