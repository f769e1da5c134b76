/*
 * Loads the deposit lines the server lists for the customer into a table with net and gross
 * totals, and opens the credit-note dialog for the marked rows. A reload empties the tab, asks the
 * server, and then either fills table and totals from m_liste or shows an error line with the
 * totals marked unknown. A marked row is traced back to m_liste by its position id, so table and
 * list have to come from the same load. An accepted credit note leads back into the reload and
 * tells the other tabs.
 */
#include "client/documents/widkordopfandteile.h"
#include "ui_widkordopfandteile.h"

#include "client/documents/dlgkordogutschrift.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QMenu>

namespace {

// Counts reloads in progress; the event loop runs while the server is asked.
int pfandteileReloadSperre = 0;

} // namespace

WidKordoPfandteile::WidKordoPfandteile(QWidget *parent)
    : WidKordoReloadReiter(parent), ui(new Ui::WidKordoPfandteile)
{
    ui->setupUi(this);
    setSuchfeld(ui->Lineed_volltextsuche);
    ui->But_reload->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    ui->But_rueckgabe->setIcon(Tz::getIcon(Tz::IconGutschreiben));
    Tz::setFunktionstaste(ui->But_reload, QKeySequence(Qt::Key_F5));
    Tz::setFunktionstaste(ui->But_rueckgabe, QKeySequence(Qt::Key_F12));

    ui->Tab->setTabellenTyp(KordoPositionsTable::TypPfandteile);
    ui->Summe->setListenpreisSichtbar(false);

    connect(ui->Lineed_volltextsuche, &QLineEdit::textChanged, this, &WidKordoPfandteile::slotVolltextSuche);
    connect(ui->Tab, &TzTable::contextMenuRequested, this, &WidKordoPfandteile::slotContextMenu);
    connect(ui->But_reload, &QPushButton::clicked, this, &WidKordoPfandteile::slotReload);
    connect(ui->But_rueckgabe, &QPushButton::clicked, this, &WidKordoPfandteile::slotGutschrift);

    clear();
}

WidKordoPfandteile::~WidKordoPfandteile() = default;

void WidKordoPfandteile::clear()
{
    m_liste.clear();
    ui->Tab->setRowCount(0);
    // A field that held text emits textChanged here, so slotVolltextSuche runs at once, on a table
    // that is already empty.
    ui->Lineed_volltextsuche->clear();
    ui->Summe->reset();
    ui->Tab->updatePreisSpalten();
    zeigeEinkaufspreise();
    // An empty text hides the line and returns before the totals are touched, so the reset above
    // stands.
    zeigeLadefehler(QString());
}

void WidKordoPfandteile::zeigeLadefehler(const QString &ladefehler)
{
    ui->Lblv_ladefehler->setText(ladefehler);
    ui->Lblv_ladefehler->setVisible(!ladefehler.isEmpty());
    if (ladefehler.isEmpty())
        return;
    // Parts that were not loaded have no sum: "0,00 €" would say there are none.
    ui->Summe->setSummenText(WidSummen::EinkaufspreisNetto, tr("Summe: unbekannt"));
    ui->Summe->setSummenText(WidSummen::EinkaufspreisBrutto, tr("Summe (brutto): unbekannt"));
}

void WidKordoPfandteile::zeigeEinkaufspreise()
{
    ui->Summe->setEinkaufspreisSichtbar(KordoSettings::instance()->isVerkaufspreiseAnzeigen());
}

void WidKordoPfandteile::updateConfig()
{
    ui->Tab->setSummenFarben();
    ui->Summe->updateFarben();
    // An empty Datum marks the list as not loaded, as after a failed load; the rows stay until the
    // next reload.
    letzteAktualisierung = Datum();
}

void WidKordoPfandteile::slotReload()
{
    // F5 pressed while the request below waits enters with depth 2 and leaves. The guard comes
    // before the message box too, so repeated clicks cannot stack it.
    TzRekursionsSperre sperre(pfandteileReloadSperre);
    if (sperre.getTiefe() > 1)
        return;

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    if (!config.getVerhalten().isPfandteilRueckgabenErlaubt()) {
        // With an empty company name two blanks would meet in the sentence; simplified() makes
        // them one.
        InfoBox::showInformation(tr("Beim Lieferanten %1 sind die Pfandrückgaben deaktiviert.")
                                     .arg(config.getKordo().getKontaktFirma())
                                     .simplified());
        return;
    }

    Tz::setBusyStatus(true);
    // The old rows go before the wait, so none of them can be marked for a credit note while the
    // server is being asked.
    clear();
    PelmoraClientRequest request(settings->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    m_liste = request.getPfandPositionsListe();
    Tz::setBusyStatus(false);
    if (request.hasFehler() || request.hasServerMeldung()) {
        // No answer (no connection, none in time, or the user did not wait
        // for it) and the server's message in place of the list are no
        // empty list: the tab says so, and it counts as not loaded, so that
        // showing it again asks the server again.
        m_liste.clear();
        zeigeLadefehler(getLadefehlerText(request, tr("die Pfandteile")));
        // Set before the message box, whose event loop may already show the tab again.
        letzteAktualisierung = Datum();
        if (request.hasServerMeldung())
            InfoBox::showFehler(request.getServerMeldung());
        return;
    }
    letzteAktualisierung = Datum::getJetzt();
    zeigeListe();
}

void WidKordoPfandteile::zeigeListe()
{
    const QList<PelmoraPosition> positionen = m_liste.getPositionen();
    ui->Tab->setPositionen(positionen);
    ui->Tab->updatePreisSpalten();
    zeigeEinkaufspreise();
    ui->Tab->adjustAllColumns(0, -1);

    Preis netto(0.0);
    Preis brutto(0.0);
    // Sums run over the loaded list, not over the table rows, so a full-text search leaves the
    // totals as they are. Lines of 3,00 and 4,50 give 7,50.
    for (const PelmoraPosition &position : positionen) {
        netto = netto + position.getPositionspreisNetto();
        brutto = brutto + position.getPositionspreisBrutto();
    }
    ui->Summe->setSummeNetto(netto, Prozent(0.0));
    ui->Summe->setSummeBrutto(brutto, Prozent(0.0));
}

void WidKordoPfandteile::slotGutschrift()
{
    QList<PelmoraPosition> markiert;
    // Rows are resolved by id, not by row number, so the table's order need not match m_liste. A
    // row whose position has no id is left out.
    for (int row : ui->Tab->getSelectedRows()) {
        const PelmoraPosition position = m_liste.getPositionById(ui->Tab->getPositionsID(row));
        if (position.hasId())
            markiert.append(position);
    }
    if (markiert.isEmpty()) {
        InfoBox::showHinweis(tr("Es sind keine Pfandteile zum Gutschreiben markiert."));
        return;
    }

    DlgKordoGutschrift dialog(markiert, this);
    leiteStatusWeiter(&dialog);
    if (dialog.exec() == QDialog::Accepted) {
        // The other tabs are told whatever this reload brought: the credit note is filed even if
        // the list could not be read again.
        slotReload();
        emit belegeChanged();
    }
}

void WidKordoPfandteile::slotContextMenu(int row, int)
{
    // Without a marked row the action could lead only to the hint in slotGutschrift, so no menu
    // opens.
    if (row < 0 || row >= ui->Tab->rowCount() || ui->Tab->getSelectedRows().isEmpty())
        return;
    QMenu menu(this);
    menu.addAction(Tz::getIcon(Tz::IconGutschreiben), Tz::appendEllipsis(tr("&Pfand gutschreiben")));
    if (menu.exec(ui->Tab->getContextMenuPosition()))
        slotGutschrift();
}

void WidKordoPfandteile::slotVolltextSuche(QString text)
{
    Tz::setBusyStatus(true);
    ui->Tab->slotVolltextSuche(text);
    Tz::setBusyStatus(false);
}
