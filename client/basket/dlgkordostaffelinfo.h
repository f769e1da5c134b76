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
// dialog lists the quantities alone and says why. Digits typed into the list
// are the quantity the user wants, never a jump to a tier that begins with
// them: the quantity is placed among the tiers as the position's own is (a
// tier of that quantity, or a row of its own below the tier whose price it
// gets) and becomes the current row, so that Enter takes it; one that no
// tier fits, or that the line cannot take, is refused beside the list, with
// no row current and OK off.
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

protected:
    bool eventFilter(QObject *objekt, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void slotCheckButtons();

private:
    void fill(const PelmoraArtikel &artikel, const Menge &aktuell);
    // The row of the quantity among the rows, walking from the last one
    // upwards: the row of that quantity, or a row of its own inserted below
    // the last smaller one, with its price (eigene set); -1 when every row's
    // quantity is larger.
    int platziere(const Menge &menge, bool *eigene);
    // A digit, a decimal mark or a Backspace typed into the dialog: a part
    // of the quantity typed, which is shown. False for any other key.
    bool nimmTaste(const QKeyEvent &taste);
    // The quantity typed so far is shown: its row current, or the reason it
    // is refused.
    void zeigeGetippt();
    // Why the quantity typed (its text, and as read) cannot be taken; empty
    // when it can.
    QString pruefeGetippt(const QString &text, const Menge &menge) const;
    void setAktuelleZeile(int row);

    std::unique_ptr<Ui::DlgKordoStaffelInfo> ui;
    KordoVerkaufsPositionsWrapper m_position;
    // The unit the tiers count in, and whether the prices are shown.
    Menge::Einheit m_einheit = Menge::Stueck;
    bool m_mitPreisen = false;
    // The quantity typed into the list, as typed; the row inserted for it
    // (-1: none, it is a tier's), and the row current before the typing.
    QString m_getippt;
    int m_getipptZeile = -1;
    int m_zeileVorher = -1;
    // The dialog moves the current row itself.
    bool m_setztZeile = false;
};
