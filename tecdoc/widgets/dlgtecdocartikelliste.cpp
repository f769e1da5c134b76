/*
 * Shows one article result list in its own window and relays what the list asks for. The two
 * information requests pass from signal to signal, while sale, basket, OE number and vehicle go
 * through slots that also decide whether the window ends. An OE number or a vehicle ends it before
 * the signal leaves; a sale is emitted first, and its outcome decides. Both ways of ending, accept
 * and reject, call abbrechen on the list before QDialog finishes.
 */
#include "tecdoc/widgets/dlgtecdocartikelliste.h"
#include "ui_dlgtecdocartikelliste.h"

#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelliste.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"

#include <QPointer>

DlgTecDocArtikelListe::DlgTecDocArtikelListe(const QString &titel, TecDocConnector *connector, int baugruppenID,
                                             int kundennummer, const TecDocFahrzeug &fahrzeug, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgTecDocArtikelListe)
{
    ui->setupUi(this);
    setWindowTitle(titel);
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    m_connector = connector;
    m_kundennummer = kundennummer;

    m_liste = new WidTecDocArtikelListe(connector, baugruppenID, kundennummer, fahrzeug, this);
    ui->WidContents->layout()->addWidget(m_liste);
    connect(m_liste, &WidTecDocArtikelListe::wantKesvanArtikelInformation, this,
            &DlgTecDocArtikelListe::wantKesvanArtikelInformation);
    connect(m_liste, &WidTecDocArtikelListe::wantKesvanArtikelListenInformation, this,
            &DlgTecDocArtikelListe::wantKesvanArtikelListenInformation);
    connect(m_liste, &WidTecDocArtikelListe::wantVerkauf, this, &DlgTecDocArtikelListe::slotVerkauf);
    connect(m_liste, &WidTecDocArtikelListe::wantWarenkorb, this, &DlgTecDocArtikelListe::slotWarenkorb);
    connect(m_liste, &WidTecDocArtikelListe::wantOENummer, this, &DlgTecDocArtikelListe::slotOENummer);
    connect(m_liste, &WidTecDocArtikelListe::wantFahrzeug, this, &DlgTecDocArtikelListe::slotFahrzeug);
    connect(ui->But_schliessen, &QPushButton::clicked, this, &DlgTecDocArtikelListe::accept);

    if (TzSettings *store = TecDocConnector::getSettingsStore(m_connector))
        Tz::restoreWindowGeometry(store, this, QString(), QSize());
}

DlgTecDocArtikelListe::~DlgTecDocArtikelListe()
{
    if (TzSettings *store = TecDocConnector::getSettingsStore(m_connector))
        Tz::saveWindowGeometry(store, this, QString());
}

void DlgTecDocArtikelListe::setArtikel(const QList<TecDocArtikelWrapper> &artikel, int aktionen)
{
    // The connector and its settings may each be null; the view is then chosen as if
    // isMinAnsicht() were false.
    TecDocSettings *settings = m_connector ? m_connector->getSettings() : nullptr;
    const int ansicht = WidTecDocArtikelInfo::getListenAnsicht(settings && settings->isMinAnsicht());
    m_liste->setArtikel(artikel, 0, ansicht, aktionen, m_connector);
}

// The refusal flag on the article serves as the answer to the signal. It is cleared first, so that
// a refusal from an earlier try does not keep the window open, and read again once the signal has
// returned. A null article carries no flag and ends the dialog in any case.
void DlgTecDocArtikelListe::slotVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug)
{
    // Closed once the basket took the article; see DlgTecDocKatalog.
    if (tecdocartikel.isNotNull())
        tecdocartikel->setVerkaufAbgelehnt(false);
    // A receiver of the signal may destroy this dialog. The guarded pointer is null then, and
    // accept() is not called on a dead object.
    QPointer<DlgTecDocArtikelListe> self(this);
    emit wantVerkauf(tecdocartikel, tecdocfahrzeug);
    if (self && (tecdocartikel.isNull() || !tecdocartikel->isVerkaufAbgelehnt()))
        accept();
}

void DlgTecDocArtikelListe::slotWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug)
{
    emit wantWarenkorb(tecdocartikel, tecdocfahrzeug);
}

void DlgTecDocArtikelListe::slotOENummer(QString nummer)
{
    // Ended before the signal, so that receivers already find the dialog finished and the list's
    // abbrechen() called.
    accept();
    emit wantOENummer(nummer);
}

void DlgTecDocArtikelListe::slotFahrzeug(TecDocFahrzeug::FahrzeugID fzid)
{
    accept();
    emit wantFahrzeug(fzid);
}

// Ending the dialog hides its window. A close() before it would go through
// QDialog's close handling, which rejects, and an accepted dialog would end
// as rejected.
void DlgTecDocArtikelListe::accept()
{
    m_liste->abbrechen();
    QDialog::accept();
}

void DlgTecDocArtikelListe::reject()
{
    m_liste->abbrechen();
    QDialog::reject();
}
