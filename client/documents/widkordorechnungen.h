#pragma once

#include "client/documents/widkordobelege.h"
#include "utils/preis.h"

// The tab "Rechnungen": the customer's invoices of a chosen period, as open
// and paid invoices and, when the user wants them apart, open and paid credit
// notes. It tells the main window the amount still open after each load, of
// all open invoices, also those before the period.
class WidKordoRechnungen : public WidKordoBelege
{
    Q_OBJECT

public:
    explicit WidKordoRechnungen(QWidget *parent = nullptr);
    ~WidKordoRechnungen() override;

    Preis getOffenerBetrag() const { return offenerBetrag; }
    // Whether the main window shows the amount still open in the tab's
    // title (one that is above 0).
    static bool isBetragImTitel();
    // Also what is still open: no one's amount stays in the tab's title
    // while no one is logged in.
    void clear() override;

signals:
    void offenerBetragChanged(const Preis &offen);

public slots:
    void slotReload() override;
    // The group rows as the server configuration wants them.
    void updateConfig() override;

private:
    // The amount still owed does not depend on the period shown: the open
    // invoices are asked for on their own, whatever their date. False when
    // the server could not tell them.
    bool ladeOffenenBetrag();
    // The line above the list of an amount in the title that is of an
    // earlier load (ladefehler: why the last one failed, or empty when the
    // list's load was left): of when it is. Nothing while the title shows
    // no amounts.
    void zeigeBetragStand(const QString &ladefehler);

    Preis offenerBetrag;
    // When offenerBetrag was loaded (local time); invalid while it was not.
    QDateTime m_offenVom;
};
