#pragma once

#include "tecdoc/tecdocfahrzeug.h"
#include "widgets/tzdialog.h"

#include <QList>
#include <QMap>
#include <QSet>

#include <memory>

class TecDocConnector;

namespace Ui {
class DlgTecDocBaugruppenEinspeiser;
}

// "Einspeiserverwaltung": the supplier presets editor in a dialog with OK and
// cancel. It works on a copy of the presets; the owner takes them after OK.
// When the assembly groups cannot be loaded it says so and ends rejected
// before it is shown.
class DlgTecDocBaugruppenEinspeiser : public TzDialog
{
    Q_OBJECT

public:
    DlgTecDocBaugruppenEinspeiser(TecDocConnector *connector, const TecDocFahrzeug::FahrzeugID &fahrzeug,
                                  const QSet<int> &einspeiserIds, bool aktionen, QWidget *parent = nullptr);
    ~DlgTecDocBaugruppenEinspeiser() override;

    QMap<int, QList<int>> getEinspeiserVorgaben() const;
    void selectBaugruppe(int baugruppenId);

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::DlgTecDocBaugruppenEinspeiser> ui;
};
