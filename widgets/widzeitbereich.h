#pragma once

#include "utils/datum.h"

#include <QDate>
#include <QWidget>

class QAction;
class QMenu;

namespace Ui {
class WidZeitbereich;
}

// Chooses the period of a document list: two date fields and a menu of
// presets (today, last week, a chosen month or year, ...). The start never
// lies after the end, and on request the range is kept within one year.
// Every change is reported through intervallChanged.
class WidZeitbereich : public QWidget
{
    Q_OBJECT

public:
    explicit WidZeitbereich(QWidget *parent = nullptr);
    ~WidZeitbereich() override;

    // Does nothing unless both dates are valid; the earlier one becomes the start.
    void setZeitbereich(const QDate &von, const QDate &bis);
    QDate getVon() const;
    QDate getBis() const;
    void setMaximalEinJahr(bool maximalEinJahr);

signals:
    void intervallChanged(Datum von, Datum bis);

public slots:
    void slotDateChanged(QDate date);
    void slotVorgabeActivated(QAction *action);
    void slotTagActivated(QAction *action);
    void slotWocheActivated(QAction *action);
    void slotMonatActivated(QAction *action);
    void slotJahrActivated(QAction *action);
    void slotCheckMenu();

private:
    void fillVorgabeMenu();
    // Sets the start, then the end field, then reports the range.
    void setzeVorgabe(const QDate &von, const QDate &bis);
    void reportIntervall();
    // With the one-year limit, the other field follows a date typed whole
    // once its typing has ended.
    void kappeGetipptenBereich();

    Ui::WidZeitbereich *m_ui;
    QMenu *m_menu;
    bool m_maximalEinJahr = false;
    bool m_neuAufbauen = true;
    QDate m_aufgebautAm;
};
