/*
 * Builds the window around one article widget, passes that widget's requests on to the owner and
 * feeds the fetcher's answers back into it. The owner starts the loading with
 * fetchKesvanArtikelInformation(); the answers come in through the three information slots, which
 * filter by article. Sale, basket, OE number and vehicle requests also close the dialog, a sale
 * only if it was not refused.
 */
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "ui_dlgtecdocartikelinfo.h"

#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"

#include <QPointer>

DlgTecDocArtikelInfo::DlgTecDocArtikelInfo(const TecDocArtikelWrapper &artikel, int aktionen,
                                           TecDocConnector *connector, int kundennummer,
                                           const TecDocFahrzeug &fahrzeug, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgTecDocArtikelInfo), m_artikel(artikel), m_connector(connector),
      m_kundennummer(kundennummer)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconTecdoc));
    ui->But_schliessen->setIcon(Tz::getIcon(Tz::IconSchliessen));
    if (m_artikel.isNotNull())
        setWindowTitle(m_artikel->getGenerischerArtikelName() + QLatin1Char(' ') + m_artikel->getArtikelNummer());

    m_widget = new WidTecDocArtikelInfo(artikel, WidTecDocArtikelInfo::AnsichtDetail, aktionen, connector,
                                        kundennummer, fahrzeug, ui->widget);
    m_widget->setObjectName(QStringLiteral("widtecdocartikelinfo"));
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
    politik.setVerticalStretch(1);
    m_widget->setSizePolicy(politik);
    ui->verticalLayout_artikel->addWidget(m_widget);
    connect(m_widget, &WidTecDocArtikelInfo::wantKesvanArtikelInformation, this,
            &DlgTecDocArtikelInfo::wantKesvanArtikelInformation);
    connect(m_widget, &WidTecDocArtikelInfo::wantKesvanArtikelListenInformation, this,
            &DlgTecDocArtikelInfo::wantKesvanArtikelListenInformation);
    connect(m_widget, &WidTecDocArtikelInfo::wantVerkauf, this, &DlgTecDocArtikelInfo::slotVerkauf);
    connect(m_widget, &WidTecDocArtikelInfo::wantWarenkorb, this, &DlgTecDocArtikelInfo::slotWarenkorb);
    connect(m_widget, &WidTecDocArtikelInfo::wantOENummer, this, &DlgTecDocArtikelInfo::slotOENummer);
    connect(m_widget, &WidTecDocArtikelInfo::wantFahrzeug, this, &DlgTecDocArtikelInfo::slotFahrzeug);
    connect(ui->But_schliessen, &QPushButton::clicked, this, &DlgTecDocArtikelInfo::accept);

    // Without connector or settings m_store stays null, and the geometry is neither restored here
    // nor saved in the destructor.
    if (TecDocSettings *settings = connector ? connector->getSettings() : nullptr)
        m_store = settings->getTzSettings();
    // The form's size is far below what the detail view needs; without a
    // stored geometry the window opens as large as its content asks for and
    // the screen allows.
    if (!m_store || !Tz::restoreWindowGeometry(m_store, this))
        Tz::setErsteGroesse(this, ErsteGroesse.expandedTo(sizeHint()));
}

// Uses the store remembered by the constructor, so the connector is not needed any more. The
// destructor has to be defined here because the unique_ptr needs the complete Ui type, which the
// header only declares.
DlgTecDocArtikelInfo::~DlgTecDocArtikelInfo()
{
    if (m_store)
        Tz::saveWindowGeometry(m_store, this);
}

void DlgTecDocArtikelInfo::fetchKesvanArtikelInformation()
{
    if (m_artikel.isNull() || m_artikel->getArtikelInfo()->hasDaten())
        return;
    // Without settings the online check counts as wanted, the same default isOnlineCheck() has.
    const bool onlinecheck = m_connector && m_connector->getSettings() ? m_connector->getSettings()->isOnlineCheck()
                                                                        : true;
    emit wantKesvanArtikelInformation(m_artikel, this, m_kundennummer, onlinecheck);
}

// Compares the object behind the handles, so another record of the same article number does not
// match. It also covers m_widget, which lets the three slots use the widget without a check of
// their own.
bool DlgTecDocArtikelInfo::isEigenerArtikel(const TecDocArtikelWrapper &artikel) const
{
    return m_widget && artikel.isNotNull() && m_artikel.isNotNull() && artikel.isSameObject(m_artikel);
}

void DlgTecDocArtikelInfo::slotShowKesvanArtikelInformation(TecDocArtikelWrapper tecdocartikel)
{
    if (isEigenerArtikel(tecdocartikel))
        m_widget->updateKesvanInformation(false);
}

void DlgTecDocArtikelInfo::slotKesvanExternInformationStarted(TecDocArtikelWrapper tecdocartikel)
{
    if (isEigenerArtikel(tecdocartikel))
        m_widget->showOnlineBestandLaeuft();
}

void DlgTecDocArtikelInfo::slotKesvanExternInformationFinished(TecDocArtikelWrapper tecdocartikel)
{
    if (isEigenerArtikel(tecdocartikel))
        m_widget->updateOnlineBestand();
}

// Unlike the other requests, a sale is emitted before closing, because its handler decides through
// the refusal flag whether the dialog stays open. The flag is cleared first so that an earlier
// refusal has no effect. This needs a handler that runs during the emit.
void DlgTecDocArtikelInfo::slotVerkauf(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug)
{
    // Closed once the basket took the article; see DlgTecDocKatalog.
    if (tecdocartikel.isNotNull())
        tecdocartikel->setVerkaufAbgelehnt(false);
    // The handler may destroy the dialog; the guard is checked before any member is touched again.
    QPointer<DlgTecDocArtikelInfo> self(this);
    emit wantVerkauf(tecdocartikel, tecdocfahrzeug, m_kundennummer);
    if (self && (tecdocartikel.isNull() || !tecdocartikel->isVerkaufAbgelehnt()))
        accept();
}

// Closes first, so the receiver acts when this modal window is already out of the way.
void DlgTecDocArtikelInfo::slotWarenkorb(TecDocArtikelWrapper tecdocartikel, TecDocFahrzeug tecdocfahrzeug)
{
    accept();
    emit wantWarenkorb(tecdocartikel, tecdocfahrzeug);
}

void DlgTecDocArtikelInfo::slotOENummer(QString nummer)
{
    accept();
    emit wantOENummer(nummer);
}

void DlgTecDocArtikelInfo::slotFahrzeug(TecDocFahrzeug::FahrzeugID fzid)
{
    accept();
    emit wantFahrzeug(fzid);
}

void DlgTecDocArtikelInfo::accept()
{
    // A vehicle search of the vehicle tab may still wait for the service.
    if (m_artikel.isNotNull())
        m_artikel->setInfoGeschlossen();
    if (m_widget)
        m_widget->clearBusyStatus();
    TzDialog::accept();
}

// Escape and the window's close button end here and not in accept(), so both need the same
// cleanup: the article is marked as closed and the busy state cleared before the base class closes
// the window.
void DlgTecDocArtikelInfo::reject()
{
    // A vehicle search of the vehicle tab may still wait for the service.
    if (m_artikel.isNotNull())
        m_artikel->setInfoGeschlossen();
    if (m_widget)
        m_widget->clearBusyStatus();
    TzDialog::reject();
}
