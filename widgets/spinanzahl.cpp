#include "widgets/spinanzahl.h"

#include "utils/tztexts.h"

SpinAnzahl::SpinAnzahl(QWidget *parent) : QSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &SpinAnzahl::slotCheckSuffix);
}

void SpinAnzahl::setEinheit(int einheit)
{
    m_einheit = einheit;
    slotCheckSuffix(value());
}

void SpinAnzahl::slotCheckSuffix(int wert)
{
    setSuffix(getSuffix(wert, m_einheit));
}

QString SpinAnzahl::getSuffix(int anzahl, int einheit)
{
    QString wort;
    switch (einheit) {
    case Sekunden:
        wort = Tz::getAnzahlText(anzahl, tr("Sekunde", "singular"), tr("Sekunden", "plural"), tr("Sekunden", "nullar"));
        break;
    case Minuten:
        wort = Tz::getAnzahlText(anzahl, tr("Minute", "singular"), tr("Minuten", "plural"), tr("Minuten", "nullar"));
        break;
    case Stunden:
        wort = Tz::getAnzahlText(anzahl, tr("Stunde", "singular"), tr("Stunden", "plural"), tr("Stunden", "nullar"));
        break;
    case Tage:
        wort = Tz::getAnzahlText(anzahl, tr("Tag", "singular"), tr("Tage", "plural"), tr("Tage", "nullar"));
        break;
    case TagImMonat:
        return tr(". Tag");
    case Wochen:
        wort = Tz::getAnzahlText(anzahl, tr("Woche", "singular"), tr("Wochen", "plural"), tr("Wochen", "nullar"));
        break;
    case Jahre:
        wort = Tz::getAnzahlText(anzahl, tr("Jahr", "singular"), tr("Jahre", "plural"), tr("Jahre", "nullar"));
        break;
    case Quartale:
        wort = Tz::getAnzahlText(anzahl, tr("Quartal", "singular"), tr("Quartale", "plural"), tr("Quartale", "nullar"));
        break;
    case Zeilen:
        wort = Tz::getAnzahlText(anzahl, tr("Zeile", "singular"), tr("Zeilen", "plural"), tr("Zeilen", "nullar"));
        break;
    case Zeichen:
        wort = Tz::getAnzahlText(anzahl, tr("Zeichen", "singular"), tr("Zeichen", "plural"), tr("Zeichen", "nullar"));
        break;
    case Kopien:
        wort = Tz::getAnzahlText(anzahl, tr("Kopie", "singular"), tr("Kopien", "plural"), tr("Kopien", "nullar"));
        break;
    case Raeder:
        wort = Tz::getAnzahlText(anzahl, tr("Rad", "singular"), tr("Räder", "plural"), tr("Räder", "nullar"));
        break;
    case Millimeter:
        wort = QStringLiteral("mm");
        break;
    case Kilometer:
        wort = QStringLiteral("km");
        break;
    default:
        break;
    }
    return QLatin1Char(' ') + wort;
}
