#pragma once

#include "tecdoc/tecdocfahrzeug.h"

#include <QComboBox>

// The vehicle type the catalogue searches vehicles for: passenger cars or
// commercial vehicles. Only a choice of the user is reported; setting the
// type from the stored search settings stays silent, so the finder does not
// reload what it is about to load anyway.
class ComboTecDocFahrzeugTyp : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboTecDocFahrzeugTyp(QWidget *parent = nullptr);

    // The item data of the current entry; 0 while no entry is current.
    TecDocFahrzeug::VehicleType getTyp() const;
    // Makes the entry of that type current; a type no entry carries leaves
    // the combo without a current entry.
    void setTyp(int typ);

signals:
    void typActivated(TecDocFahrzeug::VehicleType vt);

protected slots:
    void slotActivated(int index);
};
