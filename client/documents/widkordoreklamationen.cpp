#include "client/documents/widkordoreklamationen.h"
#include "ui_widkordoreklamationen.h"

#include "client/documents/dlgkordopositionsauswahl.h"
#include "client/documents/dlgkordoreklamationsantrag.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/client/pelmorareklamationsliste.h"
#include "protocol/model/clienttype.h"
#include "utils/tzicons.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QHeaderView>
#include <QMenu>

namespace {

constexpr int StatusIconHoehe = 16;

// Counts reloads and searches in progress; the event loop runs while the
// server is asked.
int reklamationenReloadSperre = 0;
int reklamationenSuchSperre = 0;

} // namespace

WidKordoReklamationen::WidKordoReklamationen(QWidget *parent)
    : WidKordoReloadReiter(parent), ui(new Ui::WidKordoReklamationen)
{
    ui->setupUi(this);
    ui->But_suchen->setIcon(Tz::getIcon(Tz::IconSuchen));
    ui->But_reload->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    ui->But_anzeigen->setIcon(Tz::getIcon(Tz::IconReklamation));
    Tz::setFunktionstaste(ui->But_anzeigen, QKeySequence(Qt::Key_F12));
    // The caption names the key, as on the deposit-parts tab.
    Tz::setFunktionstaste(ui->But_reload, QKeySequence(Qt::Key_F5));

    TzTable *tab = ui->Tab_reklamationen;
    connect(ui->Lineed_artikelnummer, &QLineEdit::returnPressed, ui->But_suchen, [this]() {
        ui->But_suchen->animateClick();
    });
    connect(tab, &TzTable::contextMenuRequested, this, &WidKordoReklamationen::slotContextMenu);
    connect(tab, &QAbstractItemView::doubleClicked, this, &WidKordoReklamationen::slotReklamationAnzeigen);
    connect(ui->But_suchen, &QPushButton::clicked, this, &WidKordoReklamationen::slotArtikelSuche);
    connect(ui->But_reload, &QPushButton::clicked, this, &WidKordoReklamationen::slotReload);
    connect(ui->But_anzeigen, &QPushButton::clicked, this, &WidKordoReklamationen::slotReklamationAnzeigen);

    // In the order of the column numbers.
    tab->setSpalten({{TzItem::TypInteger, QStringLiteral("ID")},
                     {TzItem::TypString, tr("Artikelnummer")},
                     {TzItem::TypString, tr("Hersteller")},
                     {TzItem::TypDatum, tr("Datum")},
                     {TzItem::TypString, tr("Status")}});
    tab->setColumnHidden(SpId, true);
    tab->verticalHeader()->hide();

    clear();
}

WidKordoReklamationen::~WidKordoReklamationen() = default;

int WidKordoReklamationen::getStatusIcon(int statusId)
{
    switch (statusId) {
    case 1:
        return Tz::IconAmpelFragezeichen;
    case 2:
        return Tz::IconAmpelGelb;
    case 3:
    case 5:
    case 6:
        return Tz::IconAmpelGruen;
    case 4:
        return Tz::IconAmpelRot;
    default:
        return 0;
    }
}

void WidKordoReklamationen::clear()
{
    reklamationen.clear();
    ui->Tab_reklamationen->setRowCount(0);
    ui->Tab_reklamationen->adjustAllColumns(0, -1);
    ui->Lineed_artikelnummer->clear();
}

void WidKordoReklamationen::addReklamation(const PelmoraReklamation &reklamation)
{
    TzTable *tab = ui->Tab_reklamationen;
    const int row = tab->addRow();
    tab->setInteger(row, SpId, reklamation.getReklamationsId());
    tab->setString(row, SpArtikelnummer, reklamation.getArtikelnummer());
    tab->setString(row, SpHersteller, reklamation.getHersteller());
    tab->setDatum(row, SpDatum, reklamation.getDatum());
    tab->setString(row, SpStatus, reklamation.getKundenstatusText());
    const int icon = getStatusIcon(reklamation.getKundenstatusId());
    if (icon > 0)
        tab->setIcon(row, SpStatus, icon, StatusIconHoehe);
    tab->adjustAllColumns(0, -1);
    reklamationen.insert(reklamation.getReklamationsId(), reklamation);
}

void WidKordoReklamationen::updateConfig()
{
    letzteAktualisierung = Datum();
}

void WidKordoReklamationen::slotReload()
{
    TzRekursionsSperre sperre(reklamationenReloadSperre);
    if (sperre.getTiefe() > 1)
        return;

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig::Kordo &kordo = settings->getConfig().getKordo();
    if (!kordo.isReklamationenEnabled()) {
        InfoBox::showInformation(
            tr("Beim Lieferanten %1 sind die Reklamationen deaktiviert.").arg(kordo.getKontaktFirma()).simplified());
        return;
    }

    Tz::setBusyStatus(true);
    clear();
    PelmoraClientRequest request(settings->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    const PelmoraReklamationsListe liste = request.getReklamationsListe();
    Tz::setBusyStatus(false);
    if (request.hasServerMeldung())
        InfoBox::showFehler(request.getServerMeldung());
    letzteAktualisierung = Datum::getJetzt();

    reklamationen.clear();
    ui->Tab_reklamationen->setRowCount(0);
    for (const PelmoraReklamation &reklamation : liste.getReklamationen())
        addReklamation(reklamation);
    if (!ui->Tab_reklamationen->isEmpty())
        ui->Tab_reklamationen->setCurrentCell(0, SpArtikelnummer);
}

PelmoraPosition WidKordoReklamationen::suchePosition(const QString &suchmuster)
{
    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    const PelmoraPositionsListe liste = request.getPositionsListe(suchmuster);
    Tz::setBusyStatus(false);
    if (request.hasServerMeldung())
        InfoBox::showFehler(request.getServerMeldung());

    const QList<PelmoraPosition> gefunden = liste.getPositionen();
    if (gefunden.size() == 1)
        return gefunden.constFirst();
    if (gefunden.isEmpty()) {
        InfoBox::showHinweis(
            tr("Für \"%1\" konnte keine Position für eine Reklamation gefunden werden.").arg(suchmuster));
        return PelmoraPosition();
    }
    DlgKordoPositionsAuswahl auswahl(gefunden, suchmuster, this);
    auswahl.setMehrfachAuswahlVisible(false);
    if (auswahl.exec() != QDialog::Accepted)
        return PelmoraPosition();
    const QList<PelmoraPosition> gewaehlt = auswahl.getMarkiertePositionen();
    return gewaehlt.size() == 1 ? gewaehlt.constFirst() : PelmoraPosition();
}

void WidKordoReklamationen::slotArtikelSuche()
{
    TzRekursionsSperre sperre(reklamationenSuchSperre);
    if (sperre.getTiefe() > 1)
        return;

    const QString suchmuster = ui->Lineed_artikelnummer->text().simplified();
    if (suchmuster.isEmpty()) {
        InfoBox::showHinweis(tr("Es muss eine Artikelnummer angegeben werden."));
        return;
    }

    const PelmoraPosition position = suchePosition(suchmuster);
    if (!position.hasId())
        return;
    ui->Lineed_artikelnummer->clear();
    DlgKordoReklamationsAntrag antrag(position, this);
    leiteStatusWeiter(&antrag);
    if (antrag.exec() != QDialog::Accepted)
        return;
    const PelmoraReklamation reklamation = antrag.getReklamation();
    if (reklamation.getReklamationsId() <= 0)
        return;
    ui->Lineed_artikelnummer->clear();
    addReklamation(reklamation);
    InfoBox::showInformation(tr("Die Reklamation wurde unter der Nummer %1 beim Lieferanten aufgenommen.")
                                 .arg(reklamation.getBelegnummer()));
}

void WidKordoReklamationen::slotReklamationAnzeigen()
{
    const TzTable *tab = ui->Tab_reklamationen;
    const int row = tab->currentRow();
    if (row < 0)
        return;
    const auto gefunden = reklamationen.constFind(tab->getInteger(row, SpId));
    if (gefunden == reklamationen.constEnd()) {
        InfoBox::showFehler(tr("Die Reklamation konnte nicht gefunden werden."));
        return;
    }
    DlgKordoReklamationsAntrag ansicht(gefunden.value(), this);
    ansicht.exec();
}

void WidKordoReklamationen::slotContextMenu(int row, int)
{
    if (row < 0)
        return;
    QMenu menu(this);
    QAction *details =
        menu.addAction(Tz::getIcon(Tz::IconReklamation), Tz::appendEllipsis(tr("&Details anzeigen")));
    details->setData(1);
    if (menu.exec(ui->Tab_reklamationen->getContextMenuPosition()) == details)
        slotReklamationAnzeigen();
}
