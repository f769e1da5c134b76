#pragma once

#include <QWidget>

#include <memory>

class QButtonGroup;

namespace Ui {
class WidTecDocArtikelSortierung;
}

// The bar above the article result list in which the user chooses which
// articles go to the top (relevant manufacturers or articles in stock) and
// what orders them next (the other criterion, the purchase or the sales
// price). It only holds and shows the choice: every click of the user is
// reported through changed(), and the list then reads the choice and sorts.
class WidTecDocArtikelSortierung : public QWidget
{
    Q_OBJECT

public:
    // Sort kinds, as the catalogue setting "sortierung" stores them.
    enum Art : int {
        KeineSortierung = 0,
        Hersteller = 1,         // relevant manufacturers first, then by price
        Bestand = 2,            // articles in stock first, then by price
        HerstellerBestand = 3,  // relevant manufacturers, then stock, then price
        BestandHersteller = 4   // stock, then relevant manufacturers, then price
    };
    // Price types, as the setting "sortierungpreistyp" stores them.
    enum PreisTyp : int {
        Einkaufspreis = 0,
        Verkaufspreis = 1
    };

    struct Sortierung
    {
        int art = KeineSortierung;
        int preisTyp = Einkaufspreis;

        bool operator==(const Sortierung &other) const { return art == other.art && preisTyp == other.preisTyp; }
        bool operator!=(const Sortierung &other) const { return !(*this == other); }
    };

    explicit WidTecDocArtikelSortierung(QWidget *parent = nullptr);
    ~WidTecDocArtikelSortierung() override;

    // The pair the bar shows now.
    Sortierung getSortierung() const;
    // Shows a pair without reporting it; a kind the bar does not know shows
    // as no sorting.
    void setSortierung(const Sortierung &sortierung);
    void setSortierung(int art, int preisTyp);
    // The catalogue's run-time mode; the ordering client (mode 1) never
    // offers the sales price.
    void setModus(int modus);
    void setVerkaufspreisErlaubt(bool erlaubt);
    bool isVerkaufspreisErlaubt() const { return m_verkaufspreisErlaubt; }

signals:
    void changed();

public slots:
    void slotCheckWidgets();
    void slotSavePreisTyp();

private:
    // Moves a selection of the sales price to the purchase price before the
    // sales price is taken away, so that no hidden choice stays in force.
    void verkaufspreisAbwaehlen();
    bool isVerkaufspreisAngeboten() const;

    std::unique_ptr<Ui::WidTecDocArtikelSortierung> ui;
    QButtonGroup *m_buttons = nullptr;
    bool m_verkaufspreisErlaubt = false;
    int m_modus = 0;
};
