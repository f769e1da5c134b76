#pragma once

#include "tecdoc/tecdocfahrzeug.h"

#include <QDialog>
#include <QList>

#include <memory>

class TecDocConnector;
class TzSettings;

namespace Ui {
class DlgTecDocFahrzeugDaten;
}

// The vehicles one article fits, one row each with its data and the hints
// that apply to the article on that vehicle. From a row's context menu the
// user takes the vehicle into the catalogue. Everything is loaded when the
// dialog is built; the caller runs it once and destroys it, unless the user
// stopped waiting for the load (isAbgebrochen) or a request of it failed
// (isFehlgeschlagen): then it holds nothing.
class DlgTecDocFahrzeugDaten : public QDialog
{
    Q_OBJECT

public:
    DlgTecDocFahrzeugDaten(int tecdocArtikelID, const QList<TecDocFahrzeug::FahrzeugID> &fahrzeugIds,
                           TecDocConnector *connector, QWidget *parent = nullptr);
    ~DlgTecDocFahrzeugDaten() override;

    // The user left a wait of the load: the list is empty for want of an
    // answer, not because the article fits no vehicle.
    bool isAbgebrochen() const { return m_abgebrochen; }
    // A request of the load failed (the connector's error says why): the
    // vehicles or their hints are not all there, and none are shown.
    bool isFehlgeschlagen() const { return m_fehlgeschlagen; }

signals:
    void wantFahrzeug(TecDocFahrzeug::FahrzeugID fzid);

public slots:
    void slotContextMenuRequested(int row, int col);

private:
    enum Spalte : int {
        SpalteID = 0,
        SpalteModell = 1,
        SpalteTyp = 2,
        SpalteKraftstoff = 3,
        SpaltePS = 4,
        SpalteKW = 5,
        SpalteBaujahr = 6,
        SpalteKBA = 7,
        SpalteMotorcodes = 8,
        SpalteHinweise = 9,
        AnzahlSpalten = 10
    };

    // The hints of the article on the vehicle; ok false when they did not come.
    static QString getHinweise(bool &ok, TecDocConnector *connector, int tecdocArtikelID,
                               const TecDocFahrzeug::FahrzeugID &fahrzeugId);

    std::unique_ptr<Ui::DlgTecDocFahrzeugDaten> ui;
    // Where the window geometry is kept; the store outlives the connector.
    TzSettings *m_store = nullptr;
    bool m_abgebrochen = false;
    bool m_fehlgeschlagen = false;
};
