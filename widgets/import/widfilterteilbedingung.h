#pragma once

#include "utils/import/datenfilter.h"

#include <QString>
#include <QWidget>

namespace Ui {
class WidFilterTeilBedingung;
}

// Edits one condition of a filter chain element: a pattern searched in a
// column's value, or two formulas over the columns compared with each other,
// holding on a hit or on no hit. The condition belongs to the data filter the
// dialog edits; the widget writes its controls into it whenever the dialog
// asks for the tab text, so the condition always follows what the user sees.
class WidFilterTeilBedingung : public QWidget
{
    Q_OBJECT

public:
    WidFilterTeilBedingung(DatenFilter::FilterBedingung *bedingung, QWidget *parent = nullptr);
    ~WidFilterTeilBedingung() override;

    // Shows another condition without reporting a change.
    void setBedingung(DatenFilter::FilterBedingung *bedingung);
    DatenFilter::FilterBedingung *getBedingung() const { return m_bedingung; }
    void saveBedingung();
    // Saves first; "Leere Bedingung" while the condition says nothing yet.
    QString getBeschreibung();

signals:
    void changed();

private slots:
    void slotVergleichsArt();
    void slotQuellSpalteChanged();

private:
    void zeigeSeite();
    void beschrifteFiltern();

    Ui::WidFilterTeilBedingung *m_ui;
    DatenFilter::FilterBedingung *m_bedingung;
};
