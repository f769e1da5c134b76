#pragma once

#include "protocol/model/fahrzeug.h"

#include <QComboBox>

// Chooses the gearbox kind of a vehicle. An electric engine has no manual
// gearbox, so the engine combo's choice can switch it to automatic.
class ComboGetriebe : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboGetriebe(QWidget *parent = nullptr);

signals:
    void getriebeActivated(Fahrzeug::GetriebeArt art);

public slots:
    // Selects "Automatik" for an electric engine; emits nothing.
    void slotMotorActivated(Fahrzeug::MotorArt art);

private slots:
    void slotActivated(int index);
};
