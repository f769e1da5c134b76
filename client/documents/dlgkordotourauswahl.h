#pragma once

#include "client/basket/kordowarenkorb.h"
#include "protocol/client/pelmoraclientconnector.h"
#include "utils/datum.h"
#include "widgets/tzdialog.h"

#include <memory>

namespace Ui {
class DlgKordoTourAuswahl;
}

// The tour departure an order is to go out with: the departure record's id
// and the chosen day at the departure's planned time. Id 0 means no
// particular tour; its date is empty then.
struct Wunschtour
{
    int tourFahrtId = 0;
    Datum abfahrtAm;
};

// Lets the user pick the tour departure of an order to the own branch: a
// calendar, and for the chosen day the departures of the basket's delivery
// charge whose order deadline has not passed. The order dialog opens it from
// its tour button and keeps the result per delivery charge.
class DlgKordoTourAuswahl : public TzDialog
{
    Q_OBJECT

public:
    // The dialog works on its own copy of the basket, so that departures
    // looked up here do not end up in the caller's basket. Without a tour for
    // the delivery charge it says so and ends itself rejected before exec()
    // shows it.
    DlgKordoTourAuswahl(const KordoWarenkorb &warenkorb, int zustellGebuehrId, QWidget *parent = nullptr);
    ~DlgKordoTourAuswahl() override;

    // Shows the day of an earlier choice and selects its departure when the
    // day still offers it.
    void setWunschtour(const Wunschtour &wunschtour);
    Wunschtour getWunschtour() const;

public slots:
    void slotCheckWidgets();
    void slotDateChanged();
    void accept() override;

signals:
    // The departure lookup's progress and failures.
    void stateChanged(PelmoraClientConnector::State state, const QString &text);

private:
    enum Spalte { SpalteId = 0, SpalteBestellschluss = 1, SpalteAbfahrt = 2, SpalteAnkunft = 3 };

    std::unique_ptr<Ui::DlgKordoTourAuswahl> ui;
    KordoWarenkorb m_warenkorb;
    int m_zustellGebuehrId = 0;
};
