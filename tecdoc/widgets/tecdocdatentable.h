#pragma once

#include "tecdoc/tecdocfahrzeug.h"
#include "widgets/views/tztable.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// Value lists side by side: each column is one key (a vehicle maker, the
// maker of OE numbers) with its values listed downwards. A value may carry a
// set of vehicles, shown as a small button in its cell; a click on it asks
// the owner to show those vehicles. The rows of one table line do not belong
// together, so the table offers no sorting by header.
class TecDocDatenTable : public TzTable
{
    Q_OBJECT

public:
    using FahrzeugDaten = QMap<QString, QMap<QString, QSet<TecDocFahrzeug::FahrzeugID>>>;

    explicit TecDocDatenTable(QWidget *parent = nullptr);

    // Adds the columns of the keys; the table only grows.
    void setFahrzeugDaten(const FahrzeugDaten &daten);
    // The same without vehicles; repeated values of a key show once.
    void setDaten(const QMap<QString, QStringList> &daten);

    // The vehicles behind the button of a cell; empty when it has none.
    QSet<TecDocFahrzeug::FahrzeugID> getFahrzeugIDs(int row, int col) const
    {
        return m_buttons.value(qMakePair(row, col));
    }

signals:
    void wantFahrzeuge(QSet<TecDocFahrzeug::FahrzeugID> fahrzeugids);

public slots:
    void slotButtonClicked(int row, int col);

private:
    QMap<QPair<int, int>, QSet<TecDocFahrzeug::FahrzeugID>> m_buttons;
};
