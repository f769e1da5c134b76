// The order dialog's delivery kinds: one combo of delivery charges per
// supplier, and for the own branch the tour departure or the desired date
// that the chosen charge allows.

#include "client/documents/dlgkordobestellen.h"
#include "ui_dlgkordobestellen.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/webtour.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

// Holds back the hint of a delivery charge while the user walks through the
// closed combo with the keyboard (arrows, letters, the wheel): each step
// chooses a charge, and a box at every step would stop the walk. The hint
// of the charge the user settles on shows once the focus leaves the combo
// or "Senden" is clicked.
class ZustellHinweisAufschub : public QObject
{
public:
    ZustellHinweisAufschub(QComboBox *combo, QPushButton *senden) : QObject(combo)
    {
        combo->installEventFilter(this);
        // Connected before the dialog's accept, so the hint comes first.
        connect(senden, &QPushButton::clicked, this, &ZustellHinweisAufschub::zeige);
    }

    // Whether the present choice comes from a step of the walk.
    bool haeltZurueck() const { return m_schritt; }
    void merke(const QString &hinweis) { m_offen = hinweis; }
    void zeige()
    {
        const QString hinweis = m_offen;
        m_offen.clear();
        if (!hinweis.isEmpty())
            InfoBox::showInformation(hinweis);
    }

protected:
    bool eventFilter(QObject *objekt, QEvent *ereignis) override
    {
        switch (ereignis->type()) {
        case QEvent::KeyPress:
        case QEvent::Wheel:
            // The combo chooses while it handles the event, right after this.
            m_schritt = true;
            QTimer::singleShot(0, this, [this]() { m_schritt = false; });
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason grund = static_cast<QFocusEvent *>(ereignis)->reason();
            if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason)
                zeige();
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(objekt, ereignis);
    }

private:
    bool m_schritt = false;
    QString m_offen;
};

ZustellHinweisAufschub *aufschubVon(const QComboBox *combo)
{
    if (!combo)
        return nullptr;
    // The class has no meta-object of its own, so findChild would take any child.
    for (QObject *kind : combo->children()) {
        if (auto *aufschub = dynamic_cast<ZustellHinweisAufschub *>(kind))
            return aufschub;
    }
    return nullptr;
}

} // namespace

void DlgKordoBestellen::initZustellCombos(const QList<int> &lieferantIds)
{
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    if (m_modus == ModusWarenkorb) {
        // Checked once by the one rule "Senden" checks by: the combos mark
        // what cannot be used and the labels below them say why.
        for (int lieferantId : lieferantIds) {
            const KordoWarenkorb teil = getWarenkorb(lieferantId);
            for (const WebZustellGebuehr &zustellGebuehr : teil.getZustellGebuehren()) {
                const QStringList hindernisse = teil.getVersandHindernisse(zustellGebuehr);
                if (!hindernisse.isEmpty())
                    m_versandHindernisse[lieferantId].insert(zustellGebuehr.getId(), hindernisse);
            }
        }
        if (lieferantIds.contains(0)) {
            for (const WebZustellGebuehr &zustellGebuehr : getWarenkorb(0).getZustellGebuehren())
                addZustellGebuehr(ui->Combo_zustellung, zustellGebuehr, 0);
            m_zustellCombos.insert(0, ui->Combo_zustellung);
        }
        if (lieferantIds.size() == 1) {
            ui->Group_multiplexer_zustellung->hide();
            const int lieferantId = lieferantIds.first();
            if (lieferantId > 0) {
                ui->Check_ersatzartikel_erlaubt->hide();
                for (const WebZustellGebuehr &zustellGebuehr : getWarenkorb(lieferantId).getMoeglicheZustellGebuehren())
                    addZustellGebuehr(ui->Combo_zustellung, zustellGebuehr, lieferantId);
                m_zustellCombos.insert(lieferantId, ui->Combo_zustellung);
                setNurBestellung();
            }
            zeigeVersandHindernisse(lieferantId, ui->Lblv_zustellung_hinweis);
        } else {
            ui->Check_ersatzartikel_erlaubt->hide();
            QGridLayout *raster = ui->GridLayout_multiplexer_zustellung;
            int zeile = 0;
            if (lieferantIds.contains(0)) {
                raster->addWidget(ui->Lblf_zustellung, zeile, 0);
                raster->addWidget(ui->Combo_zustellung, zeile, 1);
                ui->Lblf_zustellung->setText(tr("Filiale") + QLatin1Char(':'));
                m_zustellLabels << ui->Lblf_zustellung;
                raster->addWidget(ui->Lblv_zustellung_hinweis, ++zeile, 1);
                zeigeVersandHindernisse(0, ui->Lblv_zustellung_hinweis);
                ++zeile;
            } else {
                ui->Lblf_zustellung->hide();
                ui->Combo_zustellung->hide();
                ui->Lblv_zustellung_hinweis->hide();
            }
            ui->Stack_lieferdatum->hide();
            // In reading order: each supplier's combo after the row above.
            QWidget *davor = ui->Combo_zustellung;
            for (int lieferantId : lieferantIds) {
                if (lieferantId < 1)
                    continue;
                auto *label = new QLabel(config.getZustellGebuehrLieferantName(lieferantId) + QLatin1Char(':'),
                                         ui->Wid_multiplexer_zustellung);
                // A supplier's name is text, not a mnemonic.
                label->setText(label->text().replace(QLatin1Char('&'), QStringLiteral("&&")));
                m_zustellLabels << label;
                label->setObjectName(QStringLiteral("Lblf_zustellung_%1").arg(lieferantId));
                auto *combo = new QComboBox(ui->Wid_multiplexer_zustellung);
                combo->setObjectName(QStringLiteral("Combo_zustellung_%1").arg(lieferantId));
                combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                label->setBuddy(combo);
                QWidget::setTabOrder(davor, combo);
                davor = combo;
                raster->addWidget(label, zeile, 0);
                raster->addWidget(combo, zeile, 1);
                for (const WebZustellGebuehr &zustellGebuehr : getWarenkorb(lieferantId).getMoeglicheZustellGebuehren())
                    addZustellGebuehr(combo, zustellGebuehr, lieferantId);
                m_zustellCombos.insert(lieferantId, combo);
                auto *hinweis = new QLabel(ui->Wid_multiplexer_zustellung);
                hinweis->setObjectName(QStringLiteral("Lblv_zustellung_hinweis_%1").arg(lieferantId));
                hinweis->setTextFormat(Qt::PlainText);
                hinweis->setWordWrap(true);
                raster->addWidget(hinweis, ++zeile, 1);
                zeigeVersandHindernisse(lieferantId, hinweis);
                ++zeile;
            }
            setNurBestellung();
        }
    } else {
        ui->Group_multiplexer_zustellung->hide();
        ui->Lblv_zustellung_hinweis->hide();
        // A handle without document is reported by the handle itself.
        if (!m_beleg.isNull()) {
            for (const WebZustellGebuehr &zustellGebuehr : getMoeglicheZustellGebuehren(m_beleg))
                addZustellGebuehr(ui->Combo_zustellung, zustellGebuehr, 0);
            m_zustellCombos.insert(0, ui->Combo_zustellung);
        }
    }

    const bool erzwungen = config.getKordo().forceZustellgebuehrAuswahl();
    for (auto it = m_zustellCombos.cbegin(); it != m_zustellCombos.cend(); ++it) {
        QComboBox *combo = it.value();
        if (erzwungen) {
            combo->setCurrentIndex(-1);
            ui->Stack_lieferdatum->hide();
        } else {
            waehleMoeglicheZustellung(it.key(), combo);
        }
        new ZustellHinweisAufschub(combo, ui->But_senden);
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DlgKordoBestellen::updateKosten);
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                [this, combo](int index) { slotZustellCombo(index, combo); });
    }
    if (m_zustellCombos.values().contains(ui->Combo_zustellung)) {
        m_ersteZustellung = true;
        slotZustellCombo(ui->Combo_zustellung->currentIndex(), ui->Combo_zustellung);
        m_ersteZustellung = false;
    }
}

QStringList DlgKordoBestellen::getVersandHindernisse(int lieferantId, int zustellGebuehrId) const
{
    return m_versandHindernisse.value(lieferantId).value(zustellGebuehrId);
}

void DlgKordoBestellen::zeigeVersandHindernisse(int lieferantId, QLabel *label)
{
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    QStringList zeilen;
    const QMap<int, QStringList> hindernisse = m_versandHindernisse.value(lieferantId);
    // In the order of the charges as the combo of the own branch lists them.
    for (const WebZustellGebuehr &zustellGebuehr : getWarenkorb(lieferantId).getZustellGebuehren()) {
        const auto it = hindernisse.constFind(zustellGebuehr.getId());
        if (it == hindernisse.constEnd())
            continue;
        // Several reasons one below the other, each with its lines.
        const QString gruende = it.value().size() == 1
                                    ? it.value().first()
                                    : QStringLiteral("\n– ") + it.value().join(QStringLiteral("\n– "));
        zeilen << tr("%1 nicht möglich: %2")
                      .arg(config.getZustellGebuehr(zustellGebuehr.getId()).getName().trimmed(), gruende);
    }
    label->setText(zeilen.join(QLatin1Char('\n')));
    label->setVisible(!zeilen.isEmpty());
}

void DlgKordoBestellen::waehleMoeglicheZustellung(int lieferantId, QComboBox *combo)
{
    const auto moeglich = [this, lieferantId, combo](int index) {
        return getVersandHindernisse(lieferantId, combo->itemData(index).toInt()).isEmpty();
    };
    if (combo->currentIndex() < 0 || moeglich(combo->currentIndex()))
        return;
    for (int index = 0; index < combo->count(); ++index) {
        if (moeglich(index)) {
            combo->setCurrentIndex(index);
            return;
        }
    }
}

void DlgKordoBestellen::showEvent(QShowEvent *event)
{
    TzDialog::showEvent(event);
    // The orderer's name typed right after F12 reached the basket's window,
    // which the dialog blocks, until the dialog had the keyboard.
    if (!m_ungesehen && !event->spontaneous())
        m_ungesehen = std::make_unique<TzUngesehen>(this, this);
    if (!m_hoeheAngepasst) {
        m_hoeheAngepasst = true;
        passeHoeheAn();
    }
    if (m_hinweisNachAnzeige.isEmpty())
        return;
    // A box shown while the dialog was built stood alone over the window
    // behind it, before the dialog it speaks of had appeared. It comes by
    // itself: what the clerk types on as the dialog opens (the orderer's
    // name after F12) goes into the dialog, not into the box.
    QTimer::singleShot(0, this, [this]() {
        const QString hinweis = std::exchange(m_hinweisNachAnzeige, QString());
        if (!hinweis.isEmpty() && isVisible())
            InfoBox::showInformationVonSelbst(hinweis);
    });
}

void DlgKordoBestellen::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        m_ungesehen.reset();
    TzDialog::hideEvent(event);
}

void DlgKordoBestellen::passeHoeheAn()
{
    // Wrapped texts (why a charge cannot be used, the costs) need the height
    // for their width, which the dialog's minimum size leaves out: its tab
    // widget does not pass it on. Once laid out as shown, their widths are
    // known; each keeps the height its text needs there, and the dialog
    // grows to its new minimum, within the screen.
    if (!isVisible())
        return;
    bool mehr = false;
    for (QLabel *label : findChildren<QLabel *>()) {
        if (!label->wordWrap() || !label->isVisible() || label->width() < 1)
            continue;
        const int noetig = label->heightForWidth(label->width());
        if (noetig > label->minimumHeight()) {
            label->setMinimumHeight(noetig);
            mehr = true;
        }
    }
    if (!mehr)
        return;
    const QSize minimum = minimumSizeHint();
    if (minimum.height() <= height())
        return;
    const QScreen *schirm = screen();
    resize(Tz::getErsteGroesse(QSize(width(), minimum.height()), QSize(),
                               schirm ? schirm->availableGeometry() : QRect()));
}

void DlgKordoBestellen::addZustellGebuehr(QComboBox *combo, const WebZustellGebuehr &zustellGebuehr, int lieferantId)
{
    QString text = zustellGebuehr.getName().trimmed();
    m_zustellPreise[lieferantId].insert(zustellGebuehr.getId(), zustellGebuehr.getPreis());
    // A price the configuration did not give readably is named as unknown,
    // never as the 0 it was read as.
    const QString preis = !zustellGebuehr.getZahlenFehler().isEmpty() ? tr("Preis unbekannt")
                          : zustellGebuehr.getPreis().isNull()
                              ? tr("kostenlos")
                              : zustellGebuehr.getPreis().toString(true, Menge::getEins(), 2);
    if (lieferantId > 0) {
        // A supplier's charge costs as much as the own branch's: the user
        // sees the amount while choosing.
        text += QStringLiteral(" (") + preis + QLatin1Char(')');
    } else {
        QStringList notizen{preis};
        const bool mindestwert = zustellGebuehr.hasMindestwarenwert()
                                 && !zustellGebuehr.isMindestwarenwertErreicht(getWarenkorb(0).getWarenwert(false, false));
        if (mindestwert) {
            notizen << tr("Mindestbestellwert: %1")
                           .arg(zustellGebuehr.getMindestwarenwert().toString(true, Menge::getEins(), 2));
        }
        // Where the choice is made, a charge that the goods or the weight
        // keep out says so (the minimum said itself); the label below the
        // combo says why.
        if (getVersandHindernisse(lieferantId, zustellGebuehr.getId()).size() > (mindestwert ? 1 : 0))
            notizen << tr("nicht möglich");
        text += QStringLiteral(" (") + Tz::joinStringList(notizen, true) + QLatin1Char(')');
    }
    combo->addItem(text, zustellGebuehr.getId());

    if (KordoSettings::instance()->getConfig().getKordo().forceZustellgebuehrAuswahl())
        return;
    bool vorhanden = false;
    const int letzte = KordoSettings::instance()->getLetzteZustellgebuehr(
        m_nichtPaketfaehig.value(lieferantId), m_gefahrgut.value(lieferantId), m_sperrgut.value(lieferantId),
        &vorhanden);
    if (vorhanden && letzte == zustellGebuehr.getId())
        combo->setCurrentIndex(combo->count() - 1);
}

int DlgKordoBestellen::getZustellGebuehrId(int lieferantId) const
{
    if (!isZustellungGewaehlt(lieferantId))
        return -1;
    return m_zustellCombos.value(lieferantId)->currentData().toInt();
}

bool DlgKordoBestellen::isZustellungGewaehlt(int lieferantId) const
{
    const QComboBox *combo = m_zustellCombos.value(lieferantId);
    return combo && combo->isEnabled() && combo->count() > 0 && combo->currentIndex() >= 0;
}

bool DlgKordoBestellen::isWunschtourGewaehlt(int lieferantId) const
{
    if (lieferantId != 0 || ui->Stack_lieferdatum->currentWidget() != ui->page_wunschtour)
        return false;
    const int zustellGebuehrId = getZustellGebuehrId(0);
    if (KordoSettings::instance()->getConfig().getTourenFuerZustellGebuehr(zustellGebuehrId).isEmpty())
        return false;
    return m_wunschtouren.value(zustellGebuehrId).tourFahrtId > 0;
}

void DlgKordoBestellen::slotZustellCombo(int index, QComboBox *combo)
{
    Q_UNUSED(index)
    if (!combo)
        combo = qobject_cast<QComboBox *>(sender());
    int lieferantId = 0;
    for (auto it = m_zustellCombos.cbegin(); it != m_zustellCombos.cend(); ++it) {
        if (it.value() == combo) {
            lieferantId = it.key();
            break;
        }
    }
    const int zustellGebuehrId = getZustellGebuehrId(lieferantId);
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();

    if (!m_multiplexer && combo == ui->Combo_zustellung) {
        ui->Stack_lieferdatum->show();
        if (config.getTourenFuerZustellGebuehr(zustellGebuehrId).isEmpty()) {
            ui->Stack_lieferdatum->setCurrentWidget(ui->page_wunschlieferdatum);
        } else {
            updateWunschtourButton(m_wunschtouren.value(zustellGebuehrId));
            ui->Stack_lieferdatum->setCurrentWidget(ui->page_wunschtour);
        }
    }

    const QString hinweis = config.getZustellGebuehr(zustellGebuehrId).getHinweis().trimmed();
    ZustellHinweisAufschub *aufschub = aufschubVon(combo);
    if (aufschub && aufschub->haeltZurueck()) {
        aufschub->merke(hinweis);
        return;
    }
    if (aufschub)
        aufschub->merke(QString());
    if (m_ersteZustellung && !isVisible()) {
        m_hinweisNachAnzeige = hinweis;
        return;
    }
    m_hinweisNachAnzeige.clear();
    if (!hinweis.isEmpty())
        InfoBox::showInformation(hinweis);
}

bool DlgKordoBestellen::checkVersandartFiliale()
{
    if (!m_warenkoerbe.contains(0))
        return true;
    const WebZustellGebuehr zustellGebuehr =
        KordoSettings::instance()->getConfig().getZustellGebuehr(getZustellGebuehrId(0));
    const KordoWarenkorb::VersandPruefung pruefung = getWarenkorb(0).checkVersandart(zustellGebuehr);
    if (!pruefung.first)
        InfoBox::showWarnung(pruefung.second);
    return pruefung.first;
}

void DlgKordoBestellen::slotWunschTour()
{
    if (!checkVersandartFiliale())
        return;
    const int zustellGebuehrId = getZustellGebuehrId(0);
    DlgKordoTourAuswahl auswahl(getWarenkorb(0), zustellGebuehrId, this);
    connect(&auswahl, &DlgKordoTourAuswahl::stateChanged, this, &DlgKordoBestellen::stateChanged);
    const Wunschtour bisher = m_wunschtouren.value(zustellGebuehrId);
    if (bisher.tourFahrtId > 0)
        auswahl.setWunschtour(bisher);
    if (auswahl.exec() == 1) {
        const Wunschtour gewaehlt = auswahl.getWunschtour();
        m_wunschtouren.insert(zustellGebuehrId, gewaehlt);
        updateWunschtourButton(gewaehlt);
    }
}

Datum DlgKordoBestellen::getAbfahrt(const Wunschtour &wunschtour) const
{
    const WebTour tour = KordoSettings::instance()->getConfig().getTour(wunschtour.tourFahrtId);
    const Datum abfahrt = tour.getAbfahrtAm(wunschtour.abfahrtAm);
    // Departures the server plans have ids of their own, which the configured
    // timetables do not know; the chosen moment then stands for itself
    // instead of the day's midnight.
    if (!abfahrt.isValid() || abfahrt.getTime().isMitternacht())
        return wunschtour.abfahrtAm;
    return abfahrt;
}

void DlgKordoBestellen::updateWunschtourButton(const Wunschtour &wunschtour)
{
    if (wunschtour.tourFahrtId < 1) {
        ui->But_wunschtour->setText(tr("W&unschtour"));
        return;
    }
    ui->But_wunschtour->setText(tr("%1 &Uhr").arg(getAbfahrt(wunschtour).toDisplayString(0)));
}
