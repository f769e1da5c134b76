#include "client/documents/widkordorechnungen.h"
#include "ui_widkordobelege.h"

#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/clienttype.h"
#include "utils/tzclock.h"
#include "utils/tzdates.h"
#include "utils/tzrekursionssperre.h"
#include "widgets/tzbusystatus.h"

#include <QSignalBlocker>

namespace {

// One load at a time for every invoices tab: the request processes events
// while it waits, and a click then must not start a second one.
int rechnungenReloadSperre = 0;

} // namespace

WidKordoRechnungen::WidKordoRechnungen(QWidget *parent) : WidKordoBelege(parent), offenerBetrag(0.0)
{
    ui->Check_gutschriften_separat->setChecked(KordoSettings::instance()->isGutschriftenSeparatAnzeigen());
    ui->Check_gruppierung_nach_datum->hide();
    ui->Zeitbereich->setMaximalEinJahr(true);
    const QDate heute = Tz::getHeute();
    ui->Zeitbereich->setZeitbereich(heute.addMonths(-3), heute);
    for (QWidget *knopf : {static_cast<QWidget *>(ui->But_bemerkung), static_cast<QWidget *>(ui->But_bestellen),
                           static_cast<QWidget *>(ui->But_in_warenkorb), static_cast<QWidget *>(ui->But_loeschen),
                           static_cast<QWidget *>(ui->But_kunde_wechseln)})
        knopf->hide();
    // No action here takes a remark to an invoice.
    setBemerkungAngeboten(false);
}

WidKordoRechnungen::~WidKordoRechnungen() = default;

void WidKordoRechnungen::clear()
{
    WidKordoBelege::clear();
    offenerBetrag = Preis(0.0);
    m_offenVom = QDateTime();
    setZusatzZeile(QString());
    emit offenerBetragChanged(offenerBetrag);
}

bool WidKordoRechnungen::isBetragImTitel()
{
    const KordoSettings *settings = KordoSettings::instance();
    return settings->isOffenePostenAnzeigen() && settings->isVerkaufspreiseAnzeigen();
}

void WidKordoRechnungen::slotReload()
{
    TzRekursionsSperre sperre(rechnungenReloadSperre);
    if (sperre.getTiefe() > 1)
        return;
    const PelmoraBelegWrapper vorher = getAktuellerBeleg();
    const bool gutschriftenSeparat = ui->Check_gutschriften_separat->isChecked();
    ensureGruppe(5);
    ensureGruppe(4);
    if (gutschriftenSeparat) {
        ensureGruppe(7);
        ensureGruppe(6);
    }
    zeigeListeGanz();

    PelmoraBelegListe liste;
    bool abgebrochen = false;
    const QDate von = ui->Zeitbereich->getVon();
    const QDate bis = ui->Zeitbereich->getBis();
    if (!ladeBelegListe([&von, &bis](PelmoraClientRequest &request) { return request.getRechnungen(von, bis, false); },
                        liste, &abgebrochen)) {
        // A wait the user left tells nothing new about what is open: the
        // tab's title keeps the amount it showed, as after a left look at
        // the open invoices, and the line above the list says of when it
        // is. A failed load leaves it unknown: the title shows no amount
        // beside a list that shows none.
        if (abgebrochen) {
            zeigeBetragStand(QString());
            return;
        }
        offenerBetrag = Preis(0.0);
        setZusatzZeile(QString());
        emit offenerBetragChanged(offenerBetrag);
        return;
    }

    const bool offenGeladen = ladeOffenenBetrag();
    const QSignalBlocker treeSperre(ui->TreeView);
    const QList<BelegGruppe> belege = PelmoraClientRequest::gruppiereBelege(liste, gutschriftenSeparat);
    setBelege(belege);
    if (!gutschriftenSeparat) {
        removeGruppe(6);
        removeGruppe(7);
    }
    zeigeListeGanz();
    zeigeWiederAn(vorher);

    letzteAktualisierung = Datum::getJetzt();
    if (offenGeladen)
        emit offenerBetragChanged(offenerBetrag);
}

bool WidKordoRechnungen::ladeOffenenBetrag()
{
    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    leiteStatusWeiter(&request);
    const PelmoraBelegListe offene = request.getRechnungen(QDate(), QDate(), true);
    Tz::setBusyStatus(false);
    // The title keeps the amount of the last load that told it; the line
    // above the list says so.
    if (request.hasFehler() || request.hasServerMeldung()) {
        zeigeBetragStand(getLadefehlerText(request, tr("die offenen Posten")));
        return false;
    }
    // Open credit notes reduce it, whether they are shown apart or not.
    offenerBetrag = Preis(0.0);
    for (const PelmoraRechnung &rechnung : offene.getRechnungen()) {
        if (!rechnung.isBezahlt())
            offenerBetrag = offenerBetrag + rechnung.getOffenerBetrag();
    }
    m_offenVom = TzClock::jetzt();
    setZusatzZeile(QString());
    return true;
}

void WidKordoRechnungen::zeigeBetragStand(const QString &ladefehler)
{
    if (!isBetragImTitel()) {
        setZusatzZeile(QString());
        return;
    }
    QStringList zeilen;
    if (!ladefehler.isEmpty())
        zeilen << ladefehler;
    if (offenerBetrag.isPositive() && m_offenVom.isValid())
        zeilen << tr("Der Betrag \"Noch offen\" im Titel des Reiters ist der Stand vom %1 Uhr.")
                      .arg(getStandZeit(m_offenVom));
    setZusatzZeile(zeilen.join(QLatin1Char('\n')));
}

void WidKordoRechnungen::updateConfig()
{
    WidKordoBelege::updateConfig();
    removeAlleGruppen();
    const bool gutschriftenSeparat = ui->Check_gutschriften_separat->isChecked();
    ensureGruppe(4);
    if (gutschriftenSeparat)
        ensureGruppe(6);
    if (KordoSettings::instance()->getConfig().getKordo().getRechnungenAnzeige() == PelmoraConfig::Kordo::NurOffeneRechnungen)
        return;
    ensureGruppe(5);
    if (gutschriftenSeparat)
        ensureGruppe(7);
}
