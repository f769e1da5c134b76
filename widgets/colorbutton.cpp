/*
 * Keeps a colour and its icon in step: a click opens the dialog, and an accepted colour goes
 * through setFarbe.
 */
#include "widgets/colorbutton.h"

#include "utils/tzprocess.h"

#include <QColorDialog>

namespace {
constexpr int kIconGroesse = 16;
} // namespace

ColorButton::ColorButton(QWidget *parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, &ColorButton::slotChooseColor);
}

void ColorButton::setFarbe(const QColor &farbe)
{
    m_farbe = farbe;
    setIcon(Tz::getFarbIcon(farbe, kIconGroesse));
}

void ColorButton::slotChooseColor()
{
    const QColor farbe =
        QColorDialog::getColor(m_farbe, this, tr("Farbe wählen"), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour; the old one stays.
    if (!farbe.isValid())
        return;
    // Set before the signal, so that receivers already read the new colour from getFarbe.
    setFarbe(farbe);
    emit colorChanged();
}
