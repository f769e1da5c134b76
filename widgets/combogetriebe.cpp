/*
 * Lists the gearbox kinds with their enum value as item data, so that both slots work by value and
 * not by row.
 */
#include "widgets/combogetriebe.h"

ComboGetriebe::ComboGetriebe(QWidget *parent) : QComboBox(parent)
{
    qRegisterMetaType<Fahrzeug::GetriebeArt>("Fahrzeug::GetriebeArt");
    const QList<int> arten = Fahrzeug::getGetriebeArten();
    for (int art : arten)
        addItem(Fahrzeug::getGetriebeArtText(art), art);
    setCurrentIndex(0);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboGetriebe::slotActivated);
}

void ComboGetriebe::slotMotorActivated(Fahrzeug::MotorArt art)
{
    if (art != Fahrzeug::Elektromotor)
        return;
    const int index = findData(int(Fahrzeug::Automatik));
    // Without such an item the choice stays as it is. setCurrentIndex does not raise activated, so
    // getriebeActivated stays silent.
    if (index >= 0)
        setCurrentIndex(index);
}

void ComboGetriebe::slotActivated(int index)
{
    Q_UNUSED(index)
    emit getriebeActivated(static_cast<Fahrzeug::GetriebeArt>(currentData().toInt()));
}
