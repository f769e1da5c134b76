/*
 * Builds the card of one article in one of three layouts, all of which come from the same form.
 * The constructor styles the widgets, hides the availability parts, then lets bauAnsichtAuf move
 * the shared blocks into the chosen layout and delete the other two, and only then fills in data.
 * After that step the widgets of the other layouts are gone, so code that touches a layout's own
 * widgets has to look at m_ansicht first. Article and settings may both be null, which the small
 * query methods absorb by answering false. The width methods let an owner measure cards and set
 * their column widths.
 */
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "ui_widtecdocartikelinfo.h"

#include "protocol/model/lagerinfo.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzenums.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "widgets/tzbusystatus.h"
#include "widgets/views/widspaltenlabels.h"

#include <QAbstractButton>
#include <QLayout>
#include <QPalette>

// The connector may be null. The settings are then null too, the card does not count as being in
// client mode, and the article data is filled at once.
WidTecDocArtikelInfo::WidTecDocArtikelInfo(const TecDocArtikelWrapper &artikel, int ansicht, int aktionen,
                                           TecDocConnector *connector, int kundennummer,
                                           const TecDocFahrzeug &fahrzeug, QWidget *parent)
    : QWidget(parent), ui(new Ui::WidTecDocArtikelInfo), m_artikel(artikel), m_ansicht(ansicht),
      m_aktionen(aktionen), m_kundennummer(kundennummer), m_fahrzeug(fahrzeug), m_connector(connector),
      m_settings(connector ? connector->getSettings() : nullptr)
{
    // A part-list graphic gets the short view instead of the mini one. This has to be settled
    // before bauAnsichtAuf, which deletes widgets according to m_ansicht.
    if (m_ansicht == AnsichtMini && isStuecklistenGrafik())
        m_ansicht = AnsichtKurz;

    ui->setupUi(this);

    ui->But_austauschartikel->setIcon(Tz::getIcon(Tz::IconNeu));
    ui->But_ersatzartikel->setIcon(Tz::getIcon(Tz::IconErsatzartikel));
    ui->But_stueckliste->setIcon(Tz::getIcon(Tz::IconArtikelStueckliste));
    ui->But_verkaufen->setIcon(Tz::getIcon(Tz::IconArtikelVerkaufen));
    ui->But_warenkorb->setIcon(Tz::getIcon(Tz::IconWarenkorb));
    ui->TabWid->setTabIcon(ui->TabWid->indexOf(ui->tab_weitere_informationen), Tz::getIcon(Tz::IconInformationBlau));
    ui->TabWid->setTabIcon(ui->TabWid->indexOf(ui->tab_oenummern), Tz::getIcon(Tz::IconText));
    ui->TabWid->setTabIcon(ui->TabWid->indexOf(ui->tab_fahrzeuge), Tz::getIcon(Tz::IconFahrzeug));

    connect(ui->But_austauschartikel, &QAbstractButton::clicked, this, &WidTecDocArtikelInfo::slotAustauschArtikel);
    connect(ui->But_ersatzartikel, &QAbstractButton::clicked, this, &WidTecDocArtikelInfo::slotErsatzArtikel);
    connect(ui->But_stueckliste, &QAbstractButton::clicked, this, &WidTecDocArtikelInfo::slotStuecklistenArtikel);
    connect(ui->But_verkaufen, &QAbstractButton::clicked, this, &WidTecDocArtikelInfo::slotVerkaufen);
    connect(ui->But_warenkorb, &QAbstractButton::clicked, this, &WidTecDocArtikelInfo::slotWarenkorb);
    connect(ui->TabWid, &QTabWidget::currentChanged, this, &WidTecDocArtikelInfo::slotCurrentTabChanged);
    connect(ui->Tab_oenummern, &TzTable::contextMenuRequested, this,
            &WidTecDocArtikelInfo::slotContextMenuRequested);
    connect(ui->Tab_fahrzeuge, &TecDocDatenTable::wantFahrzeuge, this, &WidTecDocArtikelInfo::slotShowFahrzeuge);
    ui->But_fahrzeuge_laden->setIcon(Tz::getIcon(Tz::IconAktualisieren));
    connect(ui->But_fahrzeuge_laden, &QToolButton::clicked, this, &WidTecDocArtikelInfo::slotFahrzeugeErneutLaden);

    setEinkaufspreisSichtbar(isPreiseSichtbar());

    // Numbers, names and status texts of the catalogue and of the dealer's
    // server are shown as they are, never read as markup.
    for (QLabel *label : { ui->Lblv_artikelnummer, ui->Lblv_artikelnummer_mini, ui->Lblv_hersteller,
                           ui->Lblv_hersteller_mini, ui->Lblv_beschreibung_mini, ui->Lblv_passendes_fahrzeug,
                           ui->Lblv_online_status, ui->Lblv_online_status_extern, ui->Lblv_lieferant,
                           ui->Lblv_bestand })
        label->setTextFormat(Qt::PlainText);

    ui->Lblv_bestand_icon->setPixmap(Tz::getPixmap(Tz::IconLeer, 24));
    ui->Lblv_online_icon->setPixmap(Tz::getPixmap(Tz::IconLeer, 16));
    ui->Lblv_online_icon_extern->setPixmap(Tz::getPixmap(Tz::IconLeer, 16));
    ui->Lblv_online_status->setText(QStringLiteral(" "));
    ui->Lblv_online_status_extern->setText(QStringLiteral(" "));
    // These parts start hidden, as no availability is known yet. The casts give the braced list
    // one element type; with mixed pointer types the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(ui->Spalten_filialbestand),
                       static_cast<QWidget *>(ui->Lblv_passendes_fahrzeug_icon),
                       static_cast<QWidget *>(ui->Lblv_passendes_fahrzeug),
                       static_cast<QWidget *>(ui->But_fahrzeuge_laden),
                       static_cast<QWidget *>(ui->Wid_online_bestand_mini),
                       static_cast<QWidget *>(ui->Lblf_online_status),
                       static_cast<QWidget *>(ui->Stack_online_bestand),
                       static_cast<QWidget *>(ui->Wid_externer_bestand_mini),
                       static_cast<QWidget *>(ui->Wid_online_bestand_extern),
                       static_cast<QWidget *>(ui->Lblf_online_status_extern)})
        w->hide();

    // The attribute areas stand out a little from the card behind them.
    const QColor hintergrund =
        ui->Scroll_immediate_attributes_kurz->palette().color(QPalette::Window).lighter(105);
    for (QScrollArea *area : {ui->Scroll_immediate_attributes_kurz, ui->Scroll_immediate_attributes_mini}) {
        QPalette palette = area->palette();
        // All three colour groups are set, so that the tint stays when the window loses focus or
        // the card is disabled.
        for (QPalette::ColorGroup gruppe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(gruppe, QPalette::Window, hintergrund);
        area->setPalette(palette);
        area->setAutoFillBackground(true);
        // The inner widget lies over the scroll area and would cover the tint with its own
        // background, so it gets the same palette.
        area->widget()->setPalette(palette);
        area->widget()->setAutoFillBackground(true);
    }
    ui->Wid_immediate_attributes_kurz->setWordWrap(true);
    ui->Wid_immediate_attributes_mini->setWordWrap(true);

    Tz::setTextColor(ui->Line, ui->Line->palette().color(QPalette::WindowText), 125);

    QFont nummernFont = ui->Lblv_artikelnummer->font();
    // The size is cut to whole points: 9 pt becomes 14.4 and is set as 14.
    nummernFont.setPointSize(static_cast<int>(nummernFont.pointSizeF() * 1.6));
    ui->Lblv_artikelnummer->setFont(nummernFont);
    ui->Lblv_artikelnummer_mini->setFont(nummernFont);
    QFont herstellerFont = nummernFont;
    herstellerFont.setWeight(75);
    ui->Lblv_hersteller->setFont(herstellerFont);
    ui->Lblv_hersteller_mini->setFont(herstellerFont);
    QFont bestandFont = ui->Lblv_bestand->font();
    // As high as the 24 pixel stock icon set above.
    bestandFont.setPixelSize(24);
    ui->Lblv_bestand->setFont(bestandFont);
    for (QLabel *label : {ui->Lblv_vkpreis_netto, ui->Lblv_vkpreis_brutto}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }

    ui->Tab_oenummern->setHideCurrentCellSelection(true);
    ui->Tab_fahrzeuge->setHideCurrentCellSelection(false);

    // Has to come after the styling above, which addresses widgets of several layouts together,
    // and before the filling below, which needs the final one.
    bauAnsichtAuf();

    // With article value 2, list cards are built without their article data. The detail view and
    // part-list graphics are filled here whatever the setting.
    const bool spaeter = m_settings && m_settings->getArtikelWert() == 2 && m_ansicht != AnsichtDetail
                         && !isStuecklistenGrafik();
    if (!spaeter)
        fillArtikeldaten();

    if (isClientModus()) {
        // The mini layout has price labels of its own. Each branch names only labels of the layout
        // that is left, because the others were deleted in bauAnsichtAuf.
        if (m_ansicht == AnsichtMini) {
            for (QWidget *w : {ui->Lblf_vkpreis_netto_mini, ui->Lblv_vkpreis_netto_mini, ui->Lblf_vkpreis_brutto_mini,
                               ui->Lblv_vkpreis_brutto_mini})
                w->hide();
        } else {
            for (QWidget *w : {ui->Lblf_vkpreis_netto, ui->Lblv_vkpreis_netto, ui->Lblf_vkpreis_brutto,
                               ui->Lblv_vkpreis_brutto, ui->Lblf_lieferant, ui->Lblv_lieferant})
                w->hide();
            ui->Lblf_online_status->setText(tr("Extern-Bestand:"));
        }
    } else if (m_ansicht == AnsichtMini) {
        // Outside client mode it is the purchase price that the mini card leaves out.
        ui->Lblf_ekpreis_mini->hide();
        ui->Lblv_ekpreis_mini->hide();
    }

    updateKesvanInformation(true);

    if (m_artikel.isNotNull()) {
        TecDocArtikel::ArtikelInfo *info = m_artikel->getArtikelInfo();
        // An article that already carries dealer data with a status shows it right away, without
        // waiting for a new answer.
        if (info->hasDaten() && info->hasStatus()) {
            // A part-list graphic shows no availability; showOnlineBestandLaeuft knows.
            showOnlineBestandLaeuft();
            updateOnlineBestand();
        }
    }

    emit minimumSizeChanged();
}

WidTecDocArtikelInfo::~WidTecDocArtikelInfo()
{
    // m_busyAktiv is lost with the card, so a busy status it still holds must be ended here or it
    // would stay on.
    clearBusyStatus();
}

// Keeps one layout of the form and deletes the other two. Shared blocks must be moved before the
// deletes: addWidget gives them a new parent, while a block still inside a deleted layout would be
// destroyed with it. The pointers are set to null afterwards so that none of them dangles.
void WidTecDocArtikelInfo::bauAnsichtAuf()
{
    switch (m_ansicht) {
    case AnsichtMini: {
        ui->Layout_bestand_mini->setAlignment(Qt::AlignLeft);
        ui->Layout_lokaler_bestand_mini->addWidget(ui->Wid_bestand, 0, Qt::AlignLeft);
        ui->Layout_online_bestand_mini->addWidget(ui->Stack_online_bestand, 0, Qt::AlignLeft);
        ui->Layout_externer_bestand_mini->addWidget(ui->Wid_online_bestand_extern, 0, Qt::AlignLeft);
        for (QToolButton *button : {ui->But_verkaufen, ui->But_warenkorb}) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            // With only the icon showing, the button's text becomes its tooltip. The ampersand
            // that marks the shortcut key is removed, so "&Text" reads "Text".
            button->setToolTip(button->text().remove(QLatin1Char('&')));
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            // The size hint must be read after the switch to icon only; before that it would still
            // include the width of the text.
            button->setFixedSize(button->sizeHint());
            ui->Layout_buttons_mini->addWidget(button);
        }
        delete ui->Wid_detail;
        ui->Wid_detail = nullptr;
        delete ui->Wid_kurz;
        ui->Wid_kurz = nullptr;
        break;
    }
    case AnsichtKurz:
        // Moved out first for the same reason as in the mini view: Wid_detail is deleted further
        // down.
        ui->Wid_aktuelle_daten_layout_kurz->addWidget(ui->Wid_aktuelle_daten);
        // A list shows many cards at once: little room around the blocks, so
        // that more than one card fits on a laptop screen.
        for (QLayout *layout : {static_cast<QLayout *>(ui->Layout_artikeldaten_kurz_group),
                                static_cast<QLayout *>(ui->Layout_group_aktuelle_daten)})
            layout->setContentsMargins(KartenRand, KartenRand / 2, KartenRand, KartenRand / 2);
        ui->Layout_buttons_details->setSpacing(KartenRand / 2);
        ui->verticalLayout_6->setSpacing(KartenRand / 2);
        // The actions sit under the picture: under the current data they
        // would make every card a good deal taller.
        ui->Layout_bild_kurz->addWidget(ui->Wid_buttons);
        ui->Layout_bild_kurz->setAlignment(ui->Lblv_bild_kurz, Qt::AlignHCenter);
        // Long values wrap within the card instead of hiding behind a
        // sideways scroll bar.
        ui->Scroll_artikeldaten_kurz->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ui->Wid_artikeldaten_kurz->setWordWrap(true);
        delete ui->Wid_detail;
        ui->Wid_detail = nullptr;
        delete ui->Wid_mini;
        ui->Wid_mini = nullptr;
        break;
    // Any view value other than mini and short ends here. The shared blocks stay where the form
    // put them, so nothing is moved before the deletes.
    default:
        delete ui->Wid_kurz;
        ui->Wid_kurz = nullptr;
        delete ui->Wid_mini;
        ui->Wid_mini = nullptr;
        // Every tab title stays whole: the window is wide enough for the
        // three, and a cut or scrolled title hides what a tab holds.
        ui->TabWid->setUsesScrollButtons(false);
        ui->TabWid->setElideMode(Qt::ElideNone);
        ui->Scroll_artikeldaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ui->Wid_artikeldaten->setWordWrap(true);
        break;
    }
}

bool WidTecDocArtikelInfo::isClientModus() const
{
    // Missing settings count as not being in client mode.
    return m_settings && m_settings->getModus() == 1;
}

bool WidTecDocArtikelInfo::isStuecklistenGrafik() const
{
    return m_artikel.isNotNull() && m_artikel->hasStuecklistenGrafik();
}

bool WidTecDocArtikelInfo::isPseudo() const
{
    return m_artikel.isNotNull() && m_artikel->isStuecklistenStatus();
}

void WidTecDocArtikelInfo::setKundennummer(int kundennummer)
{
    // Only stores the number; nothing on the card is redrawn or requested again.
    if (m_kundennummer != kundennummer)
        m_kundennummer = kundennummer;
}

void WidTecDocArtikelInfo::disableAktionen()
{
    // Only sets the flag; the buttons are not touched here.
    m_aktionenGesperrt = true;
}

bool WidTecDocArtikelInfo::hasKriterien(const QList<QPair<QString, QString>> &filter) const
{
    // All pairs must be met. An empty filter is met even by a card without an article, whereas any
    // pair at all makes such a card fail. TecDocArtikelFilter::passt differs here, as it turns a
    // null article down in every case.
    for (const auto &paar : filter) {
        if (m_artikel.isNull() || !m_artikel->hasKriterium(paar.first, paar.second))
            return false;
    }
    return true;
}

int WidTecDocArtikelInfo::getAktuelleDatenBreite() const
{
    // The early return also keeps the other views away from the mini widgets below, which no
    // longer exist for them.
    if (m_ansicht != AnsichtMini)
        return qMax(ui->Group_aktuelle_daten->minimumSizeHint().width(),
                    ui->Wid_aktuelle_daten->minimumSizeHint().width());
    // The hidden availability rows count too, so that the columns do not jump
    // once an answer shows them.
    const int zeilen = qMax(ui->Wid_bestand_mini->minimumSizeHint().width(),
                            qMax(ui->Wid_online_bestand_mini->minimumSizeHint().width(),
                                 ui->Wid_externer_bestand_mini->minimumSizeHint().width()));
    // The widest row block, the spacing and the buttons add up: blocks of 180, 140 and 160 with
    // spacing 6 and buttons of 50 give 180 + 6 + 50 = 236.
    const int m =
        zeilen + ui->Layout_aktuelle_daten_mini->spacing() + ui->Wid_buttons_mini->minimumSizeHint().width();
    return qMax(m, ui->Wid_bestand_mini->minimumSizeHint().width());
}

void WidTecDocArtikelInfo::setAktuelleDatenBreite(int breite)
{
    // A fixed width sets minimum and maximum alike, so the column keeps it when texts in it change
    // later. The widget differs by view because the mini layout has its own stock block.
    if (m_ansicht == AnsichtMini)
        ui->Wid_bestand_mini->setFixedWidth(breite);
    else
        ui->Wid_aktuelle_daten->setFixedWidth(breite);
}

int WidTecDocArtikelInfo::getArtikeldatenBreite() const
{
    // Each view measures its own frame, the only one of the three that bauAnsichtAuf left in
    // place.
    switch (m_ansicht) {
    case AnsichtMini:
        return ui->Wid_artikeldaten_frame_mini->minimumSizeHint().width();
    case AnsichtKurz:
        return ui->Wid_artikeldaten_frame_kurz->minimumSizeHint().width();
    default:
        return ui->Wid_artikeldaten_frame->minimumSizeHint().width();
    }
}

void WidTecDocArtikelInfo::setArtikeldatenBreite(int breite)
{
    // Only mini cards take a fixed width here. In the other views the call has no effect, although
    // getArtikeldatenBreite gives a width for them as well.
    if (m_ansicht == AnsichtMini)
        ui->Wid_artikeldaten_frame_mini->setFixedWidth(breite);
}

void WidTecDocArtikelInfo::clearBusyStatus()
{
    // The flag makes repeated calls harmless and keeps a card that holds no busy status from
    // ending one that was set elsewhere.
    if (m_busyAktiv) {
        m_busyAktiv = false;
        Tz::setBusyStatus(false, QString());
    }
}
