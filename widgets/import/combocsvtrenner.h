#pragma once

#include <QChar>
#include <QComboBox>
#include <QString>

// The field separator of a CSV file on the import page and in its import
// formats: semicolon, comma, tab, blank, or any other single character the
// user types into the box once "Anderes Zeichen" is chosen.
class ComboCSVTrenner : public QComboBox
{
    Q_OBJECT

public:
    // Item data of the entries, in their order.
    enum Eintrag : int {
        Semikolon = 0,
        Komma = 1,
        Tabulator = 2,
        Leerzeichen = 3,
        AnderesZeichen = 4
    };

    explicit ComboCSVTrenner(QWidget *parent = nullptr);
    ~ComboCSVTrenner() override;

    // Null when "Anderes Zeichen" has no character yet.
    QChar getTrenner() const;
    void setTrenner(QChar trenner);

signals:
    void trennerChanged(QChar trenner);

public slots:
    void slotSeparatorChanged(int index);
    void slotSeparatorTextChanged(const QString &string);

private:
    // Switches the free edit field on or off; the line edit Qt creates starts
    // with the item's caption, which must not count as a typed separator.
    void setFreieEingabe(bool frei);
};
