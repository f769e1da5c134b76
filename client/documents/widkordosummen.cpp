/*
 * Turns prices, a document percentage and a weight into the labelled texts of a row of totals. The
 * price setters share getPreisText, which turns down absurd figures and appends the additional
 * currency; the two purchase-price setters also put the percentage into their title through
 * getRabattText. The finished text goes to the base class under the id of its total, and the same
 * ids decide colour, default choice and availability. No amount is kept here, so a caller sets a
 * total again whenever it changes.
 */
#include "client/documents/widkordosummen.h"

#include "client/basket/kordowarenkorb.h"
#include "protocol/client/kordosettings.h"
#include "utils/tzfarben.h"

WidKordoSummen::WidKordoSummen(QWidget *parent)
    : WidSummen(parent)
{
    // Virtual calls made while the base constructor runs would not reach the overrides of this
    // class; from here on they do.
    updateFarben();
    reset();
}

WidKordoSummen::~WidKordoSummen() = default;

QList<int> WidKordoSummen::getAngeboteneSummen() const
{
    return {EinkaufspreisNetto, EinkaufspreisBrutto, ListenpreisNetto, ListenpreisBrutto, Gewicht};
}

QColor WidKordoSummen::getFarbe(int summe) const
{
    switch (summe) {
    case EinkaufspreisNetto:
    case ListenpreisNetto:
        return Tz::getFarbe(Tz::FarbeNettoPreis);
    case EinkaufspreisBrutto:
    case ListenpreisBrutto:
        return Tz::getFarbe(Tz::FarbeBruttoPreis);
    default:
        return QColor();
    }
}

QList<int> WidKordoSummen::getStandardSummen() const
{
    return {ListenpreisNetto};
}

void WidKordoSummen::reset()
{
    // In the order the fields stand on the bar.
    setSummeNetto(Preis(0.0), Prozent());
    // A default percentage adds nothing to the title, so a discount named for an earlier document
    // disappears as well.
    setSummeBrutto(Preis(0.0), Prozent());
    setListenpreisNetto(Preis(0.0));
    setListenpreisBrutto(Preis(0.0));
    setGewicht(::Gewicht(0));
}

QString WidKordoSummen::getPreisText(const QString &titel, const Preis &summe)
{
    // Prices and quantities each within reason can multiply to a total
    // beyond any figure, whose hundredths would wrap around: no number.
    if (!TzZahl::isImSinn(summe.toDouble()))
        return titel + QStringLiteral(": ") + tr("zu groß, bitte Mengen und Preise prüfen");
    QString text = titel + QStringLiteral(": ") + summe.toString(true, Menge::getEins(), 2);
    KordoSettings *settings = KordoSettings::instance();
    if (settings->isZusatzWaehrungAnzeigen()) {
        text += QStringLiteral(" (") + settings->toZusatzWaehrung(summe).toString(false, Menge::getEins(), 2)
                + QLatin1Char(' ') + settings->getZusatzWaehrung() + QLatin1Char(')');
    }
    return text;
}

QString WidKordoSummen::getRabattText(const Prozent &rabatt)
{
    // The sign is turned round, because a positive percentage is a discount: 5 becomes "-5 %", -3
    // becomes "+3 %", and zero keeps its text.
    QString text = rabatt.toString(true, false, -1);
    if (rabatt.isPositive())
        text.prepend(QLatin1Char('-'));
    else if (text.startsWith(QLatin1Char('-')))
        text.replace(0, 1, QLatin1Char('+'));
    return text;
}

void WidKordoSummen::setSummeNetto(const Preis &summe, const Prozent &rabatt)
{
    const QString titel = !rabatt.isValid() || rabatt.isNull()
                              ? tr("Summe")
                              : tr("Summe (inkl. %1)").arg(getRabattText(rabatt), 0, QLatin1Char(' '));
    setSummenText(EinkaufspreisNetto, getPreisText(titel, summe));
}

void WidKordoSummen::setSummeBrutto(const Preis &summe, const Prozent &rabatt)
{
    const QString titel = !rabatt.isValid() || rabatt.isNull()
                              ? tr("Summe (brutto)")
                              : tr("Summe (brutto inkl. %1)").arg(getRabattText(rabatt), 0, QLatin1Char(' '));
    setSummenText(EinkaufspreisBrutto, getPreisText(titel, summe));
}

void WidKordoSummen::setListenpreisNetto(const Preis &summe)
{
    setSummenText(ListenpreisNetto, getPreisText(tr("Listenpreis"), summe));
}

void WidKordoSummen::setListenpreisBrutto(const Preis &summe)
{
    setSummenText(ListenpreisBrutto, getPreisText(tr("Listenpreis (brutto)"), summe));
}

void WidKordoSummen::setGewicht(const ::Gewicht &gewicht)
{
    setSummenText(Gewicht, tr("Gewicht") + QStringLiteral(": ") + KordoWarenkorb::getGewichtText(gewicht));
    // At 0 g the text is still set but the total is withdrawn; the next weight above zero offers
    // it again.
    setSummeVerfuegbar(Gewicht, gewicht.getGramm() > 0);
}

void WidKordoSummen::setEinkaufspreisSichtbar(bool sichtbar)
{
    // Net and gross are switched as a pair, so one is not left on offer after the other was
    // withdrawn.
    setSummeVerfuegbar(EinkaufspreisNetto, sichtbar);
    setSummeVerfuegbar(EinkaufspreisBrutto, sichtbar);
}

void WidKordoSummen::setListenpreisSichtbar(bool sichtbar)
{
    setSummeVerfuegbar(ListenpreisNetto, sichtbar);
    setSummeVerfuegbar(ListenpreisBrutto, sichtbar);
}
