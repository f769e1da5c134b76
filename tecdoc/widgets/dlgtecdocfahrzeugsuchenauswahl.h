#pragma once

#include "protocol/client/pelmoraconfigfahrzeugsuche.h"
#include "widgets/tzdialog.h"

#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class DlgTecDocFahrzeugSuchenAuswahl;
}

// Lets the user pick one of the vehicles the wholesaler knows of the current
// customer (name, number plate, vehicle code, engine code) before the
// catalogue searches a new vehicle. Only entries with something to search by
// are listed; with none the dialog ends as rejected without being seen. Its
// button "But_abbrechen" ends it with NeueSuche (the caller goes on to a
// search of its own, as the button's caption says); Escape or closing the
// window ends it as rejected: the user leaves the question, and the caller
// does nothing more.
class DlgTecDocFahrzeugSuchenAuswahl : public TzDialog
{
    Q_OBJECT

public:
    // The result of the button "But_abbrechen".
    enum Ergebnis : int { NeueSuche = 2 };

    DlgTecDocFahrzeugSuchenAuswahl(const QList<PelmoraConfigFahrzeugSuche> &fahrzeugSuchen, const QString &hinweis,
                                   QWidget *parent = nullptr);
    ~DlgTecDocFahrzeugSuchenAuswahl() override;

    // The entry of the current row, an empty one while no row is current.
    PelmoraConfigFahrzeugSuche getFahrzeugSuche() const;

    void setAbbrechenText(const QString &text);
    void setAbbrechenIcon(int icon);

private:
    enum Spalte : int {
        SpalteIndex = 0,
        SpalteFahrzeug = 1,
        SpalteKennzeichen = 2,
        SpalteFahrzeugCode = 3,
        SpalteMotorCode = 4,
        AnzahlSpalten = 5
    };

    std::unique_ptr<Ui::DlgTecDocFahrzeugSuchenAuswahl> ui;
    QList<PelmoraConfigFahrzeugSuche> m_fahrzeugSuchen;
};
