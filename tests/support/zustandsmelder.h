#pragma once

#include "protocol/client/pelmoraclientconnector.h"

#include <QObject>
#include <QString>

// Stands in for a widget that asks the server: code that makes requests on a
// widget's behalf relays their state reports to the widget's stateChanged
// signal, which tests watch here.
class ZustandsMelder : public QObject
{
    Q_OBJECT

signals:
    void stateChanged(PelmoraClientConnector::State state, const QString &text);
};
