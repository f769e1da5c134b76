#pragma once

#include "tecdoc/tecdocfahrzeug.h"
#include "tecdoc/widgets/widtecdocfahrzeugauswahl.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

#include <memory>

class TecDocConnector;

namespace Ui {
class DlgTecDocFahrzeugAuswahl;
}

// The vehicle selection of the catalogue: the vehicle finder in a modal
// dialog with OK and cancel. There is one for the whole run, made on first
// use and never destroyed, so the finder keeps its lists, filter and code
// from one search to the next. The catalogue window reaches it only through
// the static operations.
class DlgTecDocFahrzeugAuswahl : public QDialog
{
    Q_OBJECT

public:
    using Hinweise = WidTecDocFahrzeugAuswahl::Hinweise;
    // The size asked for at the first opening, as far as the screen allows:
    // the vehicles table reads without scrolling sideways.
    static constexpr QSize ErsteGroesse{ 1340, 600 };

    explicit DlgTecDocFahrzeugAuswahl(TecDocConnector *connector, QWidget *parent = nullptr);
    ~DlgTecDocFahrzeugAuswahl() override;

    WidTecDocFahrzeugAuswahl *getAuswahl() const;
    // The vehicle of the last accepted run.
    TecDocFahrzeug::FahrzeugID getGewaehlteFahrzeugID() const { return m_fahrzeugId; }

    // The one dialog, given the connector and its stored geometry, modal.
    static DlgTecDocFahrzeugAuswahl *getInstance(TecDocConnector *connector);
    // A new vehicle: asks for a code first (unless ohneEingabe) and takes a
    // single hit at once; otherwise the dialog runs. The code shown in the
    // finder goes back through code. The invalid id when cancelled.
    static TecDocFahrzeug::FahrzeugID codeAuswahl(TecDocConnector *connector, bool ohneEingabe,
                                                  QString *code = nullptr);
    // The vehicle for a code of a customer vehicle, with its identification
    // hints; with direkt a single hit is taken without showing the dialog.
    static TecDocFahrzeug::FahrzeugID auswahl(TecDocConnector *connector, const QString &code, bool direkt,
                                              const Hinweise &hinweise);

    // The names under which the catalogue window asks for a vehicle.
    static TecDocFahrzeug::FahrzeugID getFahrzeugID(TecDocConnector *connector);
    static TecDocFahrzeug::FahrzeugID getFahrzeugIDByCode(TecDocConnector *connector, const QString &code,
                                                          bool direkt, const Hinweise &hinweise);

public slots:
    void accept() override;
    void slotFahrzeugSelected(TecDocFahrzeug::FahrzeugID fahrzeugid);

private:
    // Shows the dialog in front and runs it; true when it was accepted.
    bool ausfuehren();
    static void saveGeometrie(TecDocConnector *connector);

    std::unique_ptr<Ui::DlgTecDocFahrzeugAuswahl> ui;
    TecDocFahrzeug::FahrzeugID m_fahrzeugId;
};
