#pragma once

#include <QSpinBox>
#include <QString>

// A spin box whose suffix names its unit in the singular, plural or zero
// form that fits the value ("1 Tag", "2 Tage").
class SpinAnzahl : public QSpinBox
{
    Q_OBJECT

public:
    enum Einheit : int {
        KeineEinheit = 0,
        Sekunden = 1,
        Minuten = 2,
        Stunden = 3,
        Tage = 4,
        TagImMonat = 5,  // an ordinal day: "3. Tag"
        Wochen = 6,
        Jahre = 7,
        Quartale = 8,
        Zeilen = 9,
        Zeichen = 10,
        Kopien = 11,
        Raeder = 12,
        Millimeter = 13,
        Kilometer = 14,
        TageDativ = 15 // after "ab", "nach", "seit": "1 Tag", "2 Tagen"
    };

    explicit SpinAnzahl(QWidget *parent = nullptr);

    void setEinheit(int einheit);
    int getEinheit() const { return m_einheit; }

    static QString getSuffix(int anzahl, int einheit);

private slots:
    void slotCheckSuffix(int wert);

private:
    int m_einheit = KeineEinheit;
};
