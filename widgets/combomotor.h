#pragma once

#include "protocol/model/fahrzeug.h"

#include <QComboBox>

// Chooses the engine kind of a vehicle, in the vehicle model's order; the
// vehicle block of a complaint lets the engine choice steer the gearbox.
class ComboMotor : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboMotor(QWidget *parent = nullptr);

signals:
    void motorActivated(Fahrzeug::MotorArt art);

private slots:
    void slotActivated(int index);
};
