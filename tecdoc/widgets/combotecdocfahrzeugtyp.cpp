/*
 * Offers two fixed entries whose item data hold the vehicle type, and passes QComboBox's activated
 * signal on as typActivated.
 */
#include "tecdoc/widgets/combotecdocfahrzeugtyp.h"

ComboTecDocFahrzeugTyp::ComboTecDocFahrzeugTyp(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(NoInsert);
    addItem(tr("Personenkraftwagen"), int(TecDocFahrzeug::PKW));
    addItem(tr("Nutzfahrzeuge"), int(TecDocFahrzeug::NKW));
    setCurrentIndex(0);
    connect(this, qOverload<int>(&QComboBox::activated), this, &ComboTecDocFahrzeugTyp::slotActivated);
}

TecDocFahrzeug::VehicleType ComboTecDocFahrzeugTyp::getTyp() const
{
    return static_cast<TecDocFahrzeug::VehicleType>(currentData().toInt());
}

void ComboTecDocFahrzeugTyp::setTyp(int typ)
{
    // findData() gives -1 for an unknown type, which clears the selection; getTyp() then converts
    // an invalid variant to 0.
    setCurrentIndex(findData(typ));
}

void ComboTecDocFahrzeugTyp::slotActivated(int index)
{
    Q_UNUSED(index)
    emit typActivated(getTyp());
}
