/*
 * Offers the engine kinds with their enum value as item data; a user's choice is read back from
 * that data, so the row order carries no meaning.
 */
#include "widgets/combomotor.h"

ComboMotor::ComboMotor(QWidget *parent) : QComboBox(parent)
{
    qRegisterMetaType<Fahrzeug::MotorArt>("Fahrzeug::MotorArt");
    const QList<int> arten = Fahrzeug::getMotorArten();
    for (int art : arten)
        addItem(Fahrzeug::getMotorArtText(art), art);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboMotor::slotActivated);
}

void ComboMotor::slotActivated(int index)
{
    Q_UNUSED(index)
    emit motorActivated(static_cast<Fahrzeug::MotorArt>(currentData().toInt()));
}
