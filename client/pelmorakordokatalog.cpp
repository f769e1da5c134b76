// The main window's road to the parts catalogue: the one catalogue window of
// the process, the basket tab it sells into, and the catalogue settings.

#include "client/pelmorakordo.h"
#include "ui_pelmorakordo.h"

#include "client/kordotecdocconnector.h"
#include "client/widkordoartikelanfrage.h"

#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdockatalog.h"
#include "tecdoc/widgets/dlgtecdoceinstellungen.h"
#include "utils/tzrekursionssperre.h"
#include "widgets/tzinputdialog.h"
#include "widgets/tzungesehen.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace {

QPointer<DlgTecDocKatalog> s_katalog;
// The connection of the window's sale to the basket tab it serves.
QMetaObject::Connection s_verkauf;
int s_katalogRekursion = 0;

} // namespace

DlgTecDocKatalog *PelmoraKordo::getTecDocKatalog(QObject *parent, int modus, QObject *warenkorbReiter)
{
    if (modus == 2) {
        delete s_katalog.data();
        s_katalog = nullptr;
        return nullptr;
    }
    if (modus == 1)
        return s_katalog.data();

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    // The clerk's keys typed on while it builds and shows are the
    // catalogue's.
    std::optional<TzUngesehen::Aufbau> aufbau;
    if (!s_katalog) {
        aufbau.emplace();
        auto *connector =
            new KordoTecDocConnector(config.getTecDocZugangsdaten(), PelmoraClientSettings::getTzSettings());
        if (TecDocSettings *tecdoc = connector->getSettings()) {
            tecdoc->setFahrzeugTyp(config.getTecDoc().getFahrzeugTyp());
            tecdoc->setModus(1);
            // The client orders as a business customer.
            tecdoc->setBaugruppenVorgaben(config.getTecDoc().getBaugruppenEinspeiser(false),
                                          config.getTecDoc().getBaugruppenSortierung(false));
        }
        s_katalog = new DlgTecDocKatalog(connector, qobject_cast<QWidget *>(parent), false);
        s_katalog->setEinspeiserIDs(config.getKordo().getTecDocEinspeiserIDs());
        s_katalog->setKundenFahrzeuge(0, config.getKordo().getFahrzeugSuchen());
    }
    DlgTecDocKatalog *katalog = s_katalog.data();

    if (auto *fenster = qobject_cast<PelmoraKordo *>(parent)) {
        QObject::connect(katalog, &DlgTecDocKatalog::wantKesvanArtikelInformation, fenster,
                         &PelmoraKordo::slotFetchKesvanArtikelInformation, Qt::UniqueConnection);
        QObject::connect(katalog, &DlgTecDocKatalog::wantKesvanArtikelListenInformation, fenster,
                         &PelmoraKordo::slotFetchKesvanArtikelListenInformation, Qt::UniqueConnection);
        QObject::connect(katalog, &DlgTecDocKatalog::wantEinstellungen, fenster,
                         &PelmoraKordo::slotTecDocEinstellungen, Qt::UniqueConnection);
    }
    if (TecDocSettings *tecdoc = katalog->getConnector() ? katalog->getConnector()->getSettings() : nullptr) {
        tecdoc->setBestandAnzeige(config.getVerhalten().getBestandAnzeige());
        tecdoc->setVerkaufspreiseAnzeigen(settings->isVerkaufspreiseAnzeigen());
    }
    // Closed, the catalogue gives the keyboard back to this window, where
    // the clerk goes on in the number field of the basket it sells into (its
    // text marked for the next code), not on the button or menu that opened
    // it, which take no code.
    if (auto *reiter = qobject_cast<QWidget *>(warenkorbReiter); reiter && reiter->isVisible())
        reiter->setFocus(Qt::OtherFocusReason);
    // Open already, it may stand behind this window (the clerk clicked it or
    // went to it with Alt+Tab): it comes on top as at a new opening.
    TzUngesehen::zeigeVorn(katalog);
    aufbau.reset();

    if (warenkorbReiter) {
        QObject::disconnect(s_verkauf);
        s_verkauf = QObject::connect(katalog, SIGNAL(wantVerkauf(TecDocArtikelWrapper, TecDocFahrzeug, int)),
                                     warenkorbReiter,
                                     SLOT(slotArtikelVerkaufen(TecDocArtikelWrapper, TecDocFahrzeug, int)));
    }
    return katalog;
}

void PelmoraKordo::slotTecDocKatalog()
{
    TzRekursionsSperre sperre(s_katalogRekursion);
    if (sperre.getTiefe() > 1)
        return;

    // The catalogue sells into one basket tab: the only one, the current one,
    // or the one the user names.
    WidKordoArtikelAnfrage *reiter = nullptr;
    const QList<WidKordoArtikelAnfrage *> warenkorbReiter = getWarenkorbReiter();
    if (warenkorbReiter.isEmpty()) {
        reiter = addWarenkorbReiter(tr("Warenkorb"));
        reiter->updateConfig();
    } else if (warenkorbReiter.size() == 1) {
        reiter = warenkorbReiter.first();
    } else {
        reiter = m_warenkoerbe->getWarenkorbReiter(ui->TabWid->currentWidget());
        if (!reiter) {
            QStringList namen;
            for (WidKordoArtikelAnfrage *anfrage : warenkorbReiter)
                namen << anfrage->getWarenkorbName();
            bool ok = false;
            const int index = TzInputDialog::getItem(this, tr("Warenkorbauswahl"),
                                                     tr("Für welchen Warenkrob soll der Teilekatalog geöffnet werden?"),
                                                     namen, false, &ok);
            if (!ok || index < 0 || index >= warenkorbReiter.size())
                return;
            reiter = warenkorbReiter.at(index);
        }
    }
    ui->TabWid->setCurrentWidget(reiter);
    getTecDocKatalog(this, 0, reiter);
}

void PelmoraKordo::slotTecDocKatalogFahrzeug(TecDocFahrzeug::FahrzeugID fzid)
{
    if (DlgTecDocKatalog *katalog = getTecDocKatalog(this, 0, nullptr))
        katalog->slotWantFahrzeug(fzid);
}

void PelmoraKordo::slotTecDocKatalogOENummer(QString nummer)
{
    if (DlgTecDocKatalog *katalog = getTecDocKatalog(this, 0, nullptr))
        katalog->slotWantOENummer(nummer);
}

void PelmoraKordo::slotTecDocEinstellungen()
{
    TecDocSettings *tecdoc = TecDocSettings::instance(PelmoraClientSettings::getTzSettings(), TecDocSettings::Abfragen);
    QJsonDocument vorher;
    tecdoc->toJson(vorher);
    DlgTecDocEinstellungen dialog(1, false, tecdoc, KordoTecDocConnector::getCacheDB(), nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (DlgTecDocKatalog *katalog = getTecDocKatalog(this, 0, nullptr))
        katalog->applyEinstellungen(vorher.object());
}
