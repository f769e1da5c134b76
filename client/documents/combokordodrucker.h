#pragma once

#include <QComboBox>

// Chooses what happens with the document of an order or credit note once the
// server has created it: nothing, open it as PDF, print it on the standard
// printer, or print it after a printer dialog. It offers the kind used last;
// the callers read the choice with Tz::getComboDataInt, and the document
// output remembers the kind it ran with.
class ComboKordoDrucker : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboKordoDrucker(QWidget *parent = nullptr);

    // The form in which the server is to send the created document along
    // (PelmoraBelegAnfrage::Druckausgabe) for a printer kind: the PDF for
    // opening it, page pictures for printing, nothing when nothing is printed.
    static int getDruckausgabe(int druckertyp);
};
