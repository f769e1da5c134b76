// The current-data block of the article widget: what the dealer's ordering
// system says about the article (stock, branch stocks, prices, supplier,
// availability), as its owner hands the answers in.

#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "ui_widtecdocartikelinfo.h"

#include "protocol/model/lagerinfo.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocsettings.h"
#include "utils/tzenums.h"
#include "utils/tzicons.h"
#include "utils/tzwidgetutils.h"
#include "utils/tzhtml.h"

namespace {

// Uses the same arguments as the list price row of the catalogue data, so prices look alike in
// both blocks.
QString preisText(const Preis &preis)
{
    return preis.toString(true, Menge(1.0), 2);
}

QString mengenText(const Menge &menge)
{
    return menge.toString(1);
}

// Works on a copy of the label's font and changes only the weight, so family and size from the
// form are kept.
void setGewicht(QLabel *label, int gewicht)
{
    QFont font = label->font();
    font.setWeight(gewicht);
    label->setFont(font);
}

} // namespace

// Shows the answer of the ordering system, or why there is none. Can run repeatedly: texts are
// overwritten and the branch list is cleared before it is filled. beimAufbau marks the call during
// construction, when a missing answer does not yet mean that the article is unknown.
void WidTecDocArtikelInfo::updateKesvanInformation(bool beimAufbau)
{
    const bool mini = m_ansicht == AnsichtMini;
    QStackedWidget *stack = mini ? ui->Stack_kesvan_infos_mini : ui->Stack_kesvan_infos;
    TecDocArtikel::ArtikelInfo *info = m_artikel.isNotNull() ? m_artikel->getArtikelInfo() : nullptr;

    if (!info || !m_artikel->hasArtikelInfo(true)) {
        stack->setCurrentWidget(mini ? ui->page_keine_daten_mini : ui->page_keine_daten);
        QLabel *keineDaten = mini ? ui->Lblv_keine_daten_mini : ui->Lblv_keine_daten;
        // The error is tested before "not carried", so that a failed question is not presented as
        // a missing article. Part-list graphics and pseudo articles get neither text and keep what
        // the page already says.
        if (info && info->hasFehler() && !isStuecklistenGrafik() && !isPseudo()) {
            // A question that did not reach the server is no answer: the
            // article may well be carried, at a price nobody knows now. A
            // server that took it and did not answer in time is no server
            // out of reach.
            const QString wer = info->isOhneAntwort()
                                    ? (isClientModus() ? tr("Lieferant antwortet nicht") : tr("Kesvan antwortet nicht"))
                                    : (isClientModus() ? tr("Lieferant nicht erreichbar") : tr("Kesvan nicht erreichbar"));
            keineDaten->setText(wer + QLatin1Char('\n') + tr("Preis und Bestand unbekannt"));
            keineDaten->setToolTip(Tz::alsText(info->getFehler()));
        } else if (!beimAufbau && !isStuecklistenGrafik() && !isPseudo()) {
            const QString text = isClientModus() ? tr("Artikel beim Lieferanten") + QLatin1Char('\n')
                                                       + tr("nicht vorhanden")
                                                 : tr("Artikel in Kesvan") + QLatin1Char('\n') + tr("nicht vorhanden");
            keineDaten->setText(text);
            keineDaten->setToolTip(QString());
        }
        emit minimumSizeChanged();
        return;
    }

    // With setting 2 the catalogue data is built only when the ordering system knows the article;
    // later calls return at once. It has to come before the lines below, because it also sets the
    // visibility of the data group and the action buttons, which are decided finally here.
    if (m_settings && m_settings->getArtikelWert() == 2)
        fillArtikeldaten();

    stack->setCurrentWidget(mini ? ui->page_kesvan_daten_mini : ui->page_kesvan_daten);
    // Green needs a stock above zero; zero and negative amounts both show red.
    ui->Lblv_bestand_icon->setPixmap(
        Tz::getPixmap(info->getMenge().isPositive() ? Tz::IconAmpelGruen : Tz::IconAmpelRot, 24));

    const Menge benoetigt = m_artikel->getMenge();
    const int anzeige = m_settings ? m_settings->getBestandAnzeige() : 2;
    // Client mode words the stock as availability for the amount needed, still without a status
    // text; updateOnlineBestand() writes the line again with it.
    if (isClientModus())
        ui->Lblv_bestand->setText(Tz::getVerfuegbarkeitsText(benoetigt, info->getMenge(), false, QString(), anzeige));
    else if (info->isZweiteMengeAnzeigen())
        ui->Lblv_bestand->setText(Tz::getMengenText(info->getMenge(), info->getZweiteMenge()));
    else
        ui->Lblv_bestand->setText(mengenText(info->getMenge()));
    ui->Lblv_bestand->show();

    if (m_ansicht == AnsichtDetail) {
        ui->Spalten_filialbestand->clear();
        if (m_settings && m_settings->isFilialbestand() && info->hasFilialBestaende()) {
            for (const auto &filiale : info->getFilialBestaende()) {
                // Branches without stock are left out. If none remains, the whole list is hidden,
                // just as when the setting is off.
                if (filiale.second.isPositive())
                    ui->Spalten_filialbestand->addRow(
                        filiale.first,
                        Tz::getVerfuegbarkeitsText(benoetigt, filiale.second, false, QString(), anzeige));
            }
        }
        ui->Spalten_filialbestand->setVisible(ui->Spalten_filialbestand->rowCount() > 0);
    }

    const Preis netto = info->getEinzelPreis();
    const Preis einkauf = info->getPreis(0);
    QLabel *lblListenpreis = mini ? ui->Lblv_listenpreis_mini : ui->Lblv_listenpreis;
    QLabel *lblfNetto = mini ? ui->Lblf_vkpreis_netto_mini : ui->Lblf_vkpreis_netto;
    QLabel *lblNetto = mini ? ui->Lblv_vkpreis_netto_mini : ui->Lblv_vkpreis_netto;
    QLabel *lblfBrutto = mini ? ui->Lblf_vkpreis_brutto_mini : ui->Lblf_vkpreis_brutto;
    QLabel *lblBrutto = mini ? ui->Lblv_vkpreis_brutto_mini : ui->Lblv_vkpreis_brutto;
    QLabel *lblfEinkauf = mini ? ui->Lblf_ekpreis_mini : ui->Lblf_ekpreis;
    QLabel *lblEinkauf = mini ? ui->Lblv_ekpreis_mini : ui->Lblv_ekpreis;
    lblListenpreis->setText(preisText(info->getListenpreis(0)));
    lblNetto->setText(preisText(netto));
    lblBrutto->setText(preisText(info->getZusatzPreis()));
    lblEinkauf->setText(preisText(einkauf));

    // The net price decides for both sales prices: without a positive net price the gross price is
    // hidden too, even if the answer carries one.
    const bool mitVerkaufspreis = netto.isPositive();
    for (QLabel *label : {lblfNetto, lblNetto, lblfBrutto, lblBrutto})
        label->setVisible(mitVerkaufspreis);
    // Hidden purchase prices (the screen faces a customer at the counter)
    // stay hidden whatever the answer carries.
    const bool mitEinkaufspreis = einkauf.isPositive() && isPreiseSichtbar();
    lblfEinkauf->setVisible(mitEinkaufspreis);
    lblEinkauf->setVisible(mitEinkaufspreis);

    const bool brutto = info->isZusatzPreisHervorgehoben();
    // On QFont's scale up to 99, 50 is normal and 75 bold. Exactly one of the two prices is bold,
    // and both are set each time so that an earlier emphasis does not remain.
    setGewicht(lblNetto, brutto ? 50 : 75);
    setGewicht(lblBrutto, brutto ? 75 : 50);

    if (!mini) {
        updateLieferant(isPreiseSichtbar());
        ui->Group_aktuelle_daten->show();
        ui->But_verkaufen->setVisible(!isClientModus() && (m_aktionen & AktionVerkauf));
        ui->But_warenkorb->setVisible(m_aktionen & AktionWarenkorb);
    }

    // A blocked takeover does not hide the buttons: they stay where the lines above left them, but
    // disabled and with a lock as icon.
    if (info->isUebernahmeGesperrt()) {
        for (QToolButton *button : {ui->But_verkaufen, ui->But_warenkorb}) {
            button->setEnabled(false);
            button->setIcon(Tz::getIcon(Tz::IconSchloss));
        }
    }

    // The status came with the answer, yet the progress step is still needed: it makes the status
    // widgets visible, while updateOnlineBestand() only switches the page and fills in texts and
    // icons.
    if (info->hasStatus()) {
        showOnlineBestandLaeuft();
        updateOnlineBestand();
    }

    emit minimumSizeChanged();
}

// Shows the online status in its waiting state until updateOnlineBestand() switches to the
// finished page. Part-list graphics have no online status, and both methods leave them out.
void WidTecDocArtikelInfo::showOnlineBestandLaeuft()
{
    if (isStuecklistenGrafik())
        return;
    if (m_ansicht == AnsichtMini)
        ui->Wid_online_bestand_mini->show();
    else
        ui->Lblf_online_status->show();
    ui->Stack_online_bestand->setCurrentWidget(ui->page_online_bestand_progress);
    ui->Stack_online_bestand->show();
    emit minimumSizeChanged();
}

// Enters the online answer: price, status, a second external status if there is one, and in client
// mode the stock text again. Early returns still emit minimumSizeChanged().
void WidTecDocArtikelInfo::updateOnlineBestand()
{
    if (isStuecklistenGrafik() || m_artikel.isNull()) {
        emit minimumSizeChanged();
        return;
    }
    TecDocArtikel::ArtikelInfo *info = m_artikel->getArtikelInfo();
    const bool preiseSichtbar = isPreiseSichtbar();

    if (m_ansicht != AnsichtMini) {
        const Preis online = info->getOnlinePreis(0);
        // An online price equal to the normal purchase price says nothing new and is left empty:
        // 12.50 against 12.50 clears the label, 11.90 is shown.
        if (online.isPositive() && online != info->getPreis(0))
            ui->Lblv_ekpreis_online->setText(preisText(online));
        else
            ui->Lblv_ekpreis_online->clear();
        // Must follow the text set above, because the method reads the label's text to decide
        // whether the online price is visible.
        setEinkaufspreisSichtbar(preiseSichtbar);
    }

    const int iconGroesse = Tz::getIconSize(this);
    ui->Lblv_online_icon->setPixmap(LagerInfo::getStatusPixmap(info->getStatus(), iconGroesse));
    ui->Stack_online_bestand->setCurrentWidget(ui->page_online_bestand_finished);
    ui->Lblv_online_status->setText(info->getStatusText().isEmpty() ? tr("unbekannt") : info->getStatusText());

    // Start values for an answer without a second status. They are written at the end in either
    // case, so text and icon of an earlier answer do not stay behind.
    QString externText = QStringLiteral(" ");
    QPixmap externPixmap = Tz::getPixmap(Tz::IconLeer, 16);
    if (info->hasStatus2()) {
        if (m_ansicht == AnsichtMini)
            ui->Wid_externer_bestand_mini->show();
        else
            ui->Lblf_online_status_extern->show();
        ui->Wid_online_bestand_extern->show();
        externPixmap = LagerInfo::getStatusPixmap(info->getStatus2(), iconGroesse);
        externText = info->getStatusText2().isEmpty() ? tr("unbekannt") : info->getStatusText2();
    }

    if (isClientModus()) {
        const int anzeige = m_settings ? m_settings->getBestandAnzeige() : 2;
        ui->Lblv_bestand->setText(Tz::getVerfuegbarkeitsText(m_artikel->getMenge(), info->getMenge(), false,
                                                             info->getStatusText(), anzeige));
    }

    ui->Lblv_online_status_extern->setText(externText);
    ui->Lblv_online_icon_extern->setPixmap(externPixmap);
    emit minimumSizeChanged();
}

// One setting decides both over the purchase prices and over which supplier text appears. Without
// settings they count as visible.
bool WidTecDocArtikelInfo::isPreiseSichtbar() const
{
    return m_settings ? m_settings->isVerkaufspreiseAnzeigen() : true;
}

// Switches captions and values together. The mini view has only the plain purchase price here; the
// others add the online price, if its label has a text, and the supplier, whose wording depends on
// the same switch.
void WidTecDocArtikelInfo::setEinkaufspreisSichtbar(bool sichtbar)
{
    if (m_ansicht == AnsichtMini) {
        ui->Lblf_ekpreis_mini->setVisible(sichtbar);
        ui->Lblv_ekpreis_mini->setVisible(sichtbar);
        return;
    }
    ui->Lblf_ekpreis->setVisible(sichtbar);
    ui->Lblv_ekpreis->setVisible(sichtbar);
    const bool online = sichtbar && !ui->Lblv_ekpreis_online->text().isEmpty();
    ui->Lblf_ekpreis_online->setVisible(online);
    ui->Lblv_ekpreis_online->setVisible(online);
    updateLieferant(sichtbar);
    emit minimumSizeChanged();
}

// With prices hidden the supplier's name is replaced by the alternative text rather than by an
// empty label. An empty name is shown as "keiner" only while prices are visible.
void WidTecDocArtikelInfo::updateLieferant(bool preiseSichtbar)
{
    if (m_artikel.isNull())
        return;
    TecDocArtikel::ArtikelInfo *info = m_artikel->getArtikelInfo();
    if (preiseSichtbar) {
        const QString lieferant = info->getLieferant();
        ui->Lblv_lieferant->setText(lieferant.isEmpty() ? tr("keiner", "Im Sinne von \"kein Lieferant\"")
                                                        : lieferant);
    } else {
        ui->Lblv_lieferant->setText(info->getLieferantAlternativ());
    }
}
