#pragma once

#include "client/basket/kordoverkaufsposition.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace Ui {
class DlgKordoArtikelAuswahl;
}

// Lets the user pick among the articles one request brought back: the
// articles whose numbers begin with the entered text, the substitutes of an
// article, or its add-on articles. Each article comes as the sales position
// the request tab made for it; the tab takes the positions of the chosen rows.
// Besides numbers and texts the table shows what helps to choose: stock of
// the default branch, external availability, a price and the hints.
class DlgKordoArtikelAuswahl : public QDialog
{
    Q_OBJECT

public:
    // Why the dialog is shown; add-ons may be taken several at once.
    enum Modus {
        ModusArtikelnummer = 0,
        ModusErsatzartikel = 1,
        ModusZusatzartikel = 2
    };

    enum Spalte {
        SpalteArtikelId = 0,
        SpalteArtikelnummer = 1,
        SpalteKurznummer = 2,
        SpalteBeschreibung = 3,
        SpalteHersteller = 4,
        SpalteExtern = 5,
        SpalteBestand = 6,
        SpalteErsatzbestand = 7,
        SpaltePreis = 8,
        SpalteHinweis = 9,
        SpalteVerkaufstext = 10,
        SpaltenAnzahl = 11
    };

    // The search text is the entered number, or the number of the article
    // whose substitutes or add-ons are listed.
    DlgKordoArtikelAuswahl(const QList<KordoVerkaufsPositionsWrapper> &positionen, const QString &suchText,
                           int modus, QWidget *parent = nullptr);
    ~DlgKordoArtikelAuswahl() override;

    // Selects the first row of the article; nothing when it is not listed.
    void selectArtikel(int artikelId);
    // The positions of the selected rows, top to bottom, shared with the
    // caller's list.
    QList<KordoVerkaufsPositionsWrapper> getMarkiertePositionen() const;

public slots:
    void slotMehrfachAuswahl();

private:
    // What at least one row showed; columns nobody fills are hidden.
    struct Inhalt
    {
        bool preis = false;
        bool kurznummer = false;
        bool hinweis = false;
        bool extern_ = false;
        bool verkaufstext = false;
    };

    void setupTabelle();
    void fillZeile(int row, const KordoVerkaufsPositionsWrapper &position, int bestandsAnzeige, Inhalt &inhalt);
    QMap<int, Prozent> getZielBoni(int einspeiserId);
    void selectStartZeile(const QString &suchText);

    std::unique_ptr<Ui::DlgKordoArtikelAuswahl> ui;
    QHash<int, KordoVerkaufsPositionsWrapper> m_positionen;
    // Read once per data supplier while the rows are filled.
    QHash<int, QMap<int, Prozent>> m_zielBoni;
};
