/*
 * Fills a two-column table with supplier ids and names while the dialog is being built. The answer
 * of the connector decides between the filled table and an error message followed by
 * rejectLater(). The busy status is switched on before the request and off again at the end of
 * both branches.
 */
#include "tecdoc/widgets/dlgtecdoceinspeiser.h"

#include "ui_dlgtecdoceinspeiser.h"

#include "tecdoc/tecdocconnector.h"
#include "utils/tzicons.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/views/tzitem.h"

#include <QHeaderView>
#include <QPointer>

#include <algorithm>

DlgTecDocEinspeiser::DlgTecDocEinspeiser(TecDocConnector *connector, QWidget *parent)
    : TzDialog(parent), ui(std::make_unique<Ui::DlgTecDocEinspeiser>())
{
    ui->setupUi(this);
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    connect(ui->But_schliessen, &QPushButton::clicked, this, &QDialog::accept);

    Tz::setBusyStatus(true, QString());
    ui->Tab->setColumnCount(2);
    ui->Tab->setColumnType(0, TzItem::TypInteger);
    ui->Tab->setColumnType(1, TzItem::TypString);
    ui->Tab->setColumnName(0, tr("ID"));
    ui->Tab->setColumnName(1, tr("Name"));
    ui->Tab->setColumnAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    ui->Tab->verticalHeader()->hide();

    QList<QPair<int, QString>> einspeiser;
    // Stays false without a connector, so that case ends in the same error branch as a failed
    // request.
    bool ok = false;
    if (connector) {
        // Only this connector goes past the answer table; the setting stays
        // as it is for every other connector of the thread.
        QPointer<TecDocConnector> verbindung(connector);
        // The former value is put back instead of a plain false, because the connector may already
        // have been set to go past the table. If the connector is destroyed during the request,
        // the guarded pointer is null and there is nothing to restore.
        const bool vorher = connector->isCacheUmgehen();
        connector->setCacheUmgehen(true);
        einspeiser = connector->getEinspeiser(ok);
        if (verbindung)
            verbindung->setCacheUmgehen(vorher);
    }
    // Pairs compare by their first part, so the rows run by ascending id, and by name where ids
    // are equal.
    std::sort(einspeiser.begin(), einspeiser.end());

    if (ok) {
        ui->Tab->setRowCount(einspeiser.size());
        for (int row = 0; row < einspeiser.size(); ++row) {
            ui->Tab->setInteger(row, 0, einspeiser.at(row).first);
            ui->Tab->setString(row, 1, einspeiser.at(row).second);
        }
        ui->Tab->adjustAllColumns(0, -1);
    } else {
        InfoBox::showFehler(tr("Die Einspeiser konnten nicht geladen werden."));
        rejectLater();
    }
    Tz::setBusyStatus(false);
}

DlgTecDocEinspeiser::~DlgTecDocEinspeiser() = default;
