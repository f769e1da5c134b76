#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocfahrzeug.h"

#include <QWidget>

#include <memory>

namespace Ui {
class WidTecDocWarenkorbArtikel;
}

// One line of the catalogue window's basket: an article put aside with the
// vehicle it was found for and the quantity to sell. The quantity is written
// into the shared article record at once, so the later sale takes it from
// there.
class WidTecDocWarenkorbArtikel : public QWidget
{
    Q_OBJECT

public:
    // Order units of 100 and more exist (screws, clips), so the quantity
    // reaches far beyond two digits.
    static constexpr int MaxMenge = 99999;

    WidTecDocWarenkorbArtikel(const TecDocArtikelWrapper &artikel, const TecDocFahrzeug &fahrzeug,
                              QWidget *parent = nullptr);
    ~WidTecDocWarenkorbArtikel() override;

    TecDocArtikelWrapper getArtikel() const { return m_artikel; }
    TecDocFahrzeug getFahrzeug() const { return m_fahrzeug; }
    int getSchritt() const { return m_schritt; }

    // One more order unit of the article.
    void addVerpackungseinheit();

signals:
    void wantRemove();

public slots:
    void slotMengeChanged(int menge);

private:
    std::unique_ptr<Ui::WidTecDocWarenkorbArtikel> ui;
    TecDocArtikelWrapper m_artikel;
    TecDocFahrzeug m_fahrzeug;
    int m_schritt = 0;
};
