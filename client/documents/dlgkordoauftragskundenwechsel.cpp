/*
 * Lists the stored profiles that share the current profile's server, without the current one, and
 * lets the user pick one by button or by activating a row. The tree's current item is the whole
 * state: slotCheckWidgets() derives the OK button from it, accept() refuses without it and
 * getProfilName() reads it. The caller therefore has to ask for the name before the dialog is
 * destroyed.
 */
#include "client/documents/dlgkordoauftragskundenwechsel.h"
#include "ui_dlgkordoauftragskundenwechsel.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzicons.h"
#include "utils/tzhtml.h"

DlgKordoAuftragsKundenWechsel::DlgKordoAuftragsKundenWechsel(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoAuftragsKundenWechsel)
{
    ui->setupUi(this);
    ui->But_ok->setIcon(Tz::getIcon(Tz::IconOk));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));
    ui->TreeWidget->setHeaderLabels({tr("Profilname"), tr("Kundennummer")});

    KordoSettings *settings = KordoSettings::instance();
    const QString aktuellerName = settings->getAktuellesProfilName();
    const QString server = settings->getProfil(aktuellerName).server;
    // Without a stored current profile there is no server to stay on.
    if (!aktuellerName.isEmpty() && !server.isEmpty()) {
        for (const QString &name : settings->getProfileGleicherServer()) {
            if (name == aktuellerName)
                continue;
            const PelmoraClientSettings::Profil profil = settings->getProfil(name);
            // Whatever the settings count as the same server, only an identical server entry gets
            // into the list.
            if (profil.server != server)
                continue;
            auto *item = new QTreeWidgetItem(ui->TreeWidget);
            item->setText(0, name);
            // Qt shows a tooltip that looks like HTML as rich text, so the name goes through
            // Tz::alsText() first.
            item->setToolTip(0, Tz::alsText(name));
            item->setText(1, QString::number(profil.kundennummer));
        }
    }
    // The profile names are what the user chooses by: they get the room
    // they need, the short customer numbers what is left.
    ui->TreeWidget->resizeColumnToContents(0);
    if (ui->TreeWidget->topLevelItemCount() > 0)
        ui->TreeWidget->setCurrentItem(ui->TreeWidget->topLevelItem(0));

    connect(ui->But_ok, &QPushButton::clicked, this, &DlgKordoAuftragsKundenWechsel::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->TreeWidget, &QTreeWidget::itemActivated, this, &DlgKordoAuftragsKundenWechsel::accept);
    connect(ui->TreeWidget, &QTreeWidget::currentItemChanged, this, &DlgKordoAuftragsKundenWechsel::slotCheckWidgets);
    // The first row became current before the signal was connected, so the button's state is set
    // once by hand; with an empty list it starts disabled.
    slotCheckWidgets();
}

DlgKordoAuftragsKundenWechsel::~DlgKordoAuftragsKundenWechsel() = default;

QString DlgKordoAuftragsKundenWechsel::getProfilName() const
{
    const QTreeWidgetItem *item = ui->TreeWidget->currentItem();
    return item ? item->text(0) : QString();
}

void DlgKordoAuftragsKundenWechsel::accept()
{
    if (!ui->TreeWidget->currentItem())
        return;
    QDialog::accept();
}

void DlgKordoAuftragsKundenWechsel::slotCheckWidgets()
{
    ui->But_ok->setEnabled(ui->TreeWidget->currentItem() != nullptr);
}
