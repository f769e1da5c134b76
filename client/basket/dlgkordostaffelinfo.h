#pragma once

#include "client/basket/kordoverkaufsposition.h"
#include "protocol/model/pelmoraartikel.h"
#include "utils/menge.h"

#include <QDialog>

#include <memory>

namespace Ui {
class DlgKordoStaffelInfo;
}

// Shows the quantity price tiers of an article and lets the user pick the
// quantity to order; the position's own quantity is marked among them. When
// multiplexer suppliers set their prices only once the quantity is known, the
// dialog lists the quantities alone and says why.
class DlgKordoStaffelInfo : public QDialog
{
    Q_OBJECT

public:
    enum Spalte {
        SpalteMenge = 0,
        SpaltePreis = 1
    };

    // The position may be an empty handle; the article's requested quantity
    // is marked then.
    DlgKordoStaffelInfo(const PelmoraArtikelWrapper &artikel, const KordoVerkaufsPositionsWrapper &position,
                        QWidget *parent = nullptr);
    ~DlgKordoStaffelInfo() override;

    // The quantity of the current row; an invalid quantity while no row is
    // current. The dialog cannot be accepted without one.
    Menge getMenge() const;

private slots:
    void slotCheckButtons();

private:
    void fill(const PelmoraArtikel &artikel, const Menge &aktuell);

    std::unique_ptr<Ui::DlgKordoStaffelInfo> ui;
};
