#pragma once

#include "widgets/tzdialog.h"

#include <memory>

class TecDocConnector;

namespace Ui {
class DlgTecDocEinspeiser;
}

// The data suppliers of the catalogue with their ids, so that the user can
// look up the id of a supplier (for the supplier presets, say). It changes
// nothing; the list is asked from the service, not from the answer table.
class DlgTecDocEinspeiser : public TzDialog
{
    Q_OBJECT

public:
    DlgTecDocEinspeiser(TecDocConnector *connector, QWidget *parent = nullptr);
    ~DlgTecDocEinspeiser() override;

private:
    std::unique_ptr<Ui::DlgTecDocEinspeiser> ui;
};
