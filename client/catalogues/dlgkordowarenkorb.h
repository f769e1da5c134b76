#pragma once

#include "utils/menge.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class ExternerWarenkorb;

namespace Ui {
class DlgKordoWarenkorb;
}

// Shows every article in the baskets of the configured outside catalogue
// systems; the user unticks what he does not want, may change quantities and
// takes the rest over into the current basket. The outside baskets stay as
// they are until the caller has put the articles into its basket and calls
// bestaetigeUebernahme: only then are they emptied at their sources (when
// the user asked for it), so a take-over that fails on the way loses nothing.
class DlgKordoWarenkorb : public QDialog
{
    Q_OBJECT

public:
    enum Spalte {
        SpalteArtikelnummer = 0,
        SpalteHaendlernummer = 1,
        SpalteEan = 2,
        SpalteHersteller = 3,
        SpalteEinspeiserId = 4,
        SpalteBeschreibung = 5,
        SpalteMenge = 6,
        SpaltenAnzahl = 7
    };

    // Reads every configured outside basket; this may reach network services.
    // With sofortLesen false the baskets are read only once exec has shown
    // the dialog, one catalogue after the other, each with its state above
    // the table, and "Abbrechen" stops the reading of the rest.
    explicit DlgKordoWarenkorb(QWidget *parent = nullptr, bool sofortLesen = true);
    ~DlgKordoWarenkorb() override;

    // Shows the dialog and then fetches the baskets whose sources empty
    // themselves when read: that is left for the moment the user really
    // takes a basket over, never done by a dialog that is only counted.
    int exec() override;

    int getAnzahl() const;
    // The n-th ticked row, counted from 0 in table order.
    QString getArtikelnummer(int n) const;
    QString getHaendlernummer(int n) const;
    QString getEAN(int n) const;
    QString getHersteller(int n) const;
    int getEinspeiserID(int n) const;
    Menge getMenge(int n) const;

    // To be called once the ticked articles are in the client's basket:
    // empties the outside baskets when "Warenkorb leeren" was ticked at
    // accepting, with one warning per basket that cannot be emptied. Does
    // nothing for a dialog that was not accepted or was confirmed before.
    // False when a basket could not be emptied.
    bool bestaetigeUebernahme();

public slots:
    void accept() override;
    void reject() override;

private slots:
    // Reads the catalogues not read yet, one after the other.
    void slotLesen();
    // Fetches the baskets whose sources empty themselves when read.
    void slotAbholen();
    // A typed quantity that is no quantity ("2,5,") is refused with a
    // message and the cell gets its quantity back.
    void slotContentChanged(int row, int column, QVariant inhalt);

private:
    void fuelleTabelle();
    // Above the table: which catalogue could not be reached and why, or
    // that the baskets are empty, so that the two never look alike.
    void zeigeMeldung();
    int getZeile(int n) const;
    // "Name: reason (the source's own text)".
    static QString getFehlerZeile(const ExternerWarenkorb &korb);

    std::unique_ptr<Ui::DlgKordoWarenkorb> ui;
    QList<ExternerWarenkorb *> m_warenkoerbe;
    // The names of the catalogues still to read, and the one being read.
    QStringList m_offen;
    QString m_liest;
    int m_naechster = 0;
    bool m_abgebrochen = false;
    bool m_leeren = false;
    bool m_bestaetigt = false;
};
