// What the order dialog tells before "Senden": every charge the orders will
// carry, per supplier, with the total, and the lines a supplier said it
// cannot deliver.

#include "client/documents/dlgkordobestellen.h"
#include "ui_dlgkordobestellen.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/lagerinfo.h"
#include "utils/tzenums.h"
#include "widgets/infobox.h"

#include <QComboBox>

namespace {

QString kostenBetrag(const Preis &preis)
{
    return preis.toString(true, Menge::getEins(), 2);
}

} // namespace

bool DlgKordoBestellen::getZustellPreis(int lieferantId, Preis &preis) const
{
    if (!isZustellungGewaehlt(lieferantId))
        return false;
    const QMap<int, Preis> preise = m_zustellPreise.value(lieferantId);
    const int zustellGebuehrId = getZustellGebuehrId(lieferantId);
    if (!preise.contains(zustellGebuehrId))
        return false;
    preis = preise.value(zustellGebuehrId);
    return true;
}

bool DlgKordoBestellen::isLieferantenGebuehrUnbekannt(int lieferantId) const
{
    if (lieferantId < 1 || !isZustellungGewaehlt(lieferantId))
        return false;
    const int zustellGebuehrId = getZustellGebuehrId(lieferantId);
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    for (const MultiplexerLieferant &lieferant : config.getKordo().getMultiplexerLieferanten()) {
        if (lieferant.id != lieferantId)
            continue;
        for (const auto &link : lieferant.einstellungen.getZustellGebuehrLinks()) {
            if (link.first == zustellGebuehrId)
                return false;
        }
    }
    return true;
}

void DlgKordoBestellen::updateKosten()
{
    if (m_modus != ModusWarenkorb) {
        // A document ordered again: its own branch's combo names the price.
        ui->GroupBox_kosten->hide();
        return;
    }
    const bool bestellung = ui->Radio_bestellung->isChecked();
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    QStringList zeilen;
    Preis gesamt;
    bool unbekannt = false;
    for (auto it = m_warenkoerbe.cbegin(); it != m_warenkoerbe.cend(); ++it) {
        const int lieferantId = it.key();
        Preis waren;
        for (const KordoVerkaufsPositionsWrapper &position : it.value().getPositionen()) {
            if (Tz::isPositionsTypGruppeB(position->getTyp()))
                waren += position->getGesamtpreis(false);
        }
        waren.runden(2);
        gesamt += waren;
        const QString name =
            lieferantId < 1 ? tr("Filiale") : config.getZustellGebuehrLieferantName(lieferantId);
        QString zeile = tr("%1: Waren %2").arg(name, kostenBetrag(waren));
        Preis preis;
        if (bestellung && getZustellPreis(lieferantId, preis)) {
            const QString gebuehr = config.getZustellGebuehr(getZustellGebuehrId(lieferantId)).getName().trimmed();
            zeile += preis.isNull() ? tr(", %1 kostenlos").arg(gebuehr)
                                    : tr(", %1 %2").arg(gebuehr, kostenBetrag(preis));
            gesamt += preis;
        } else if (bestellung && !isZustellungGewaehlt(lieferantId)) {
            zeile += tr(", noch keine Zustellung gewählt");
        }
        if (bestellung && isLieferantenGebuehrUnbekannt(lieferantId)) {
            zeile += tr("; der Lieferant kann eine eigene Versandgebühr berechnen, deren Höhe nicht bekannt ist");
            unbekannt = true;
        }
        zeilen << zeile;
    }
    gesamt.runden(2);
    QString summe = tr("Gesamt (netto): %1").arg(kostenBetrag(gesamt));
    if (unbekannt)
        summe += tr(", zuzüglich möglicher Versandgebühren der Lieferanten");
    zeilen << summe;
    ui->Lblv_kosten->setText(zeilen.join(QLatin1Char('\n')));
}

bool DlgKordoBestellen::pruefeNichtLieferbar()
{
    if (m_modus != ModusWarenkorb || !ui->Radio_bestellung->isChecked())
        return true;
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    QStringList zeilen;
    for (auto it = m_warenkoerbe.cbegin(); it != m_warenkoerbe.cend(); ++it) {
        const int lieferantId = it.key();
        if (lieferantId < 1)
            continue;
        for (const KordoVerkaufsPositionsWrapper &position : it.value().getPositionen()) {
            if (!position->isArtikel())
                continue;
            const PelmoraArtikelWrapper artikel = position->getArtikel();
            const LagerInfoWrapper lagerInfo = artikel->getLagerInfo();
            if (lagerInfo.isNull() || lagerInfo->getMultiplexerStatus(lieferantId) != LagerInfo::Nein)
                continue;
            zeilen << tr("%1: %2, %3")
                          .arg(config.getZustellGebuehrLieferantName(lieferantId),
                               (artikel->getArtikelnummer() + QLatin1Char(' ') + artikel->getBeschreibung()).trimmed(),
                               position->getMenge().toString(Menge::Name));
        }
    }
    if (zeilen.isEmpty())
        return true;
    const int antwort = InfoBox::showWarnung(
        tr("Laut Bestandsauskunft kann der gewählte Lieferant diese Positionen nicht liefern:\n%1\n\nSollen sie "
           "trotzdem dort bestellt werden?")
            .arg(zeilen.join(QLatin1Char('\n'))),
        tr("Trotzdem bestellen"), tr("Nicht senden"), QString(), 1, 1);
    return antwort == 0;
}
