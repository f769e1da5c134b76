#pragma once

#include "client/documents/widkordobelege.h"
#include "utils/preis.h"

// The tab "Rechnungen": the customer's invoices of a chosen period, as open
// and paid invoices and, when the user wants them apart, open and paid credit
// notes. It tells the main window the amount still open after each load.
class WidKordoRechnungen : public WidKordoBelege
{
    Q_OBJECT

public:
    explicit WidKordoRechnungen(QWidget *parent = nullptr);
    ~WidKordoRechnungen() override;

    Preis getOffenerBetrag() const { return offenerBetrag; }

signals:
    void offenerBetragChanged(const Preis &offen);

public slots:
    void slotReload() override;
    // The group rows as the server configuration wants them.
    void updateConfig() override;

private:
    Preis offenerBetrag;
};
