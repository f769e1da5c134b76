#pragma once

#include "utils/gewicht.h"
#include "utils/preis.h"
#include "utils/prozent.h"
#include "widgets/widsummen.h"

// The row of totals under the client's basket, document details and deposit
// parts: what the customer pays net and gross (naming the document discount
// or surcharge), the list-price totals and the weight. Prices also appear in
// the additional currency when the user chose one.
class WidKordoSummen : public WidSummen
{
    Q_OBJECT

public:
    explicit WidKordoSummen(QWidget *parent = nullptr);
    ~WidKordoSummen() override;

    QList<int> getAngeboteneSummen() const override;
    QColor getFarbe(int summe) const override;
    QList<int> getStandardSummen() const override;

    // Zero totals without discount and no weight.
    void reset();
    void setSummeNetto(const Preis &summe, const Prozent &rabatt);
    void setSummeBrutto(const Preis &summe, const Prozent &rabatt);
    void setListenpreisNetto(const Preis &summe);
    void setListenpreisBrutto(const Preis &summe);
    // Shown only for a weight above 0 g.
    void setGewicht(const ::Gewicht &gewicht);
    void setEinkaufspreisSichtbar(bool sichtbar);
    void setListenpreisSichtbar(bool sichtbar);

    // A discount reads as a deduction ("-5 %"), a surcharge as an addition
    // ("+3 %"); the document panels name it the same way.
    static QString getRabattText(const Prozent &rabatt);

private:
    static QString getPreisText(const QString &titel, const Preis &summe);
};
