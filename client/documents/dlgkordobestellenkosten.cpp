// What the order dialog tells before "Senden": every charge the orders will
// carry, per supplier, with the total, and the lines a supplier said it
// cannot deliver.

#include "client/documents/dlgkordobestellen.h"
#include "ui_dlgkordobestellen.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/lagerinfo.h"
#include "utils/tzenums.h"
#include "utils/tzmengeneingabe.h"
#include "widgets/infobox.h"

#include <QComboBox>

namespace {

// Every amount in the costs box is formatted here, so goods, charges and totals are all written
// alike.
QString kostenBetrag(const Preis &preis)
{
    return preis.toString(true, Menge::getEins(), 2);
}

} // namespace

// Writes preis only when it returns true. On false the caller's value stays as it was, and
// updateKosten relies on that: its default price then goes into the totals unchanged.
bool DlgKordoBestellen::getZustellPreis(int lieferantId, Preis &preis) const
{
    if (!isZustellungGewaehlt(lieferantId))
        return false;
    // A supplier without an entry yields an empty map here, which the contains check below turns
    // into false; reading never adds an entry.
    const QMap<int, Preis> preise = m_zustellPreise.value(lieferantId);
    const int zustellGebuehrId = getZustellGebuehrId(lieferantId);
    if (!preise.contains(zustellGebuehrId))
        return false;
    preis = preise.value(zustellGebuehrId);
    return true;
}

// True means that the costs line must warn of a fee nobody can price. The own branch and a
// supplier without a chosen charge give false. With links to charges 5 and 7, choosing 5 gives
// false and choosing 8 gives true; a supplier absent from the configured list also ends in true.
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

// Rebuilds the whole text from the current choices at each call, one line per supplier and then
// both totals. A charge enters the sums only for an order, when it is chosen, nothing hinders it
// and it has a price; otherwise the supplier counts with its goods alone.
void DlgKordoBestellen::updateKosten()
{
    if (m_modus != ModusWarenkorb) {
        // A document ordered again: its own branch's combo names the price.
        ui->GroupBox_kosten->hide();
        return;
    }
    // For an inquiry no charge is looked up and no missing choice is mentioned: each line tells
    // only the goods.
    const bool bestellung = ui->Radio_bestellung->isChecked();
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    // The amounts of the lines as the basket shows them: gross where the
    // prices are gross.
    const bool brutto = config.getVerhalten().getSteuerberechnung() == PelmoraConfig::SteuerberechnungBrutto;
    QStringList zeilen;
    Preis gesamtNetto;
    Preis gesamtBrutto;
    bool unbekannt = false;
    // The map is sorted by supplier id, so the own branch with id 0 comes before the suppliers.
    for (auto it = m_warenkoerbe.cbegin(); it != m_warenkoerbe.cend(); ++it) {
        const int lieferantId = it.key();
        const KordoWarenkorb &teil = it.value();
        // The one computation of the basket's totals: the goods with deposit,
        // levy, procurement costs and discount, and the order's with the
        // chosen charge as the server books it.
        Preis zustellPreis;
        MehrwertSteuer zustellMwst;
        QString zustellung;
        QString gebuehr;
        if (bestellung && isZustellungGewaehlt(lieferantId)) {
            const WebZustellGebuehr gewaehlt = config.getZustellGebuehr(getZustellGebuehrId(lieferantId));
            gebuehr = gewaehlt.getName().trimmed();
            if (!getVersandHindernisse(lieferantId, gewaehlt.getId()).isEmpty()) {
                // "Senden" refuses it: no amount of it counts.
                zustellung = tr(", %1 nicht möglich (siehe oben)").arg(gebuehr);
                gebuehr.clear();
            } else if (getZustellPreis(lieferantId, zustellPreis)) {
                zustellMwst = gewaehlt.getMwst();
            } else {
                // An emptied name is the sign that no amount of the charge may be told; the check
                // of gebuehr further down then adds no text.
                gebuehr.clear();
            }
        } else if (bestellung && !isZustellungGewaehlt(lieferantId)) {
            // The supplier's goods still count in the totals, so these grow once a charge is
            // chosen.
            zustellung = tr(", noch keine Zustellung gewählt");
        }
        // The lines do not change while the dialog is open: their totals are
        // summed once, not at every choice of a charge.
        auto summen = m_warenSummen.constFind(lieferantId);
        if (summen == m_warenSummen.cend())
            summen = m_warenSummen.insert(lieferantId, teil.getSteuerSummen());
        const SteuerSummen &waren = summen.value();
        const SteuerSummen auftrag = KordoWarenkorb::mitZustellGebuehr(waren, zustellPreis, zustellMwst);
        const Preis warenBetrag = brutto ? waren.getSummeBrutto() : waren.getSumme();
        const Preis auftragsBetrag = brutto ? auftrag.getSummeBrutto() : auftrag.getSumme();
        if (!gebuehr.isEmpty()) {
            // What the charge adds to the order, to the cent of its totals.
            const Preis betrag = auftragsBetrag - warenBetrag;
            // Taken as a difference, the charge fits the amounts beside it: goods of 100.00 and an
            // order of 105.95 show 5.95. A difference of zero is told as free of charge.
            zustellung = betrag.isNull() ? tr(", %1 kostenlos").arg(gebuehr)
                                         : tr(", %1 %2").arg(gebuehr, kostenBetrag(betrag));
        }
        const QString name = lieferantId < 1 ? tr("Filiale") : config.getZustellGebuehrLieferantName(lieferantId);
        QString zeile = tr("%1: Waren %2").arg(name, kostenBetrag(warenBetrag)) + zustellung;
        // One such supplier is enough to mark both totals below as possibly incomplete.
        if (bestellung && isLieferantenGebuehrUnbekannt(lieferantId)) {
            zeile += tr("; der Lieferant kann eine eigene Versandgebühr berechnen, deren Höhe nicht bekannt ist");
            unbekannt = true;
        }
        zeilen << zeile;
        gesamtNetto += auftrag.getSumme();
        // Rounding after each supplier keeps the total equal to the sum of orders rounded one by
        // one: 10.004 twice gives 20.00, where rounding only at the end would give 20.01.
        gesamtNetto.runden(2);
        gesamtBrutto += auftrag.getSummeBrutto();
        gesamtBrutto.runden(2);
    }
    QString netto = tr("Gesamt (netto): %1").arg(kostenBetrag(gesamtNetto));
    QString summeBrutto = tr("Gesamt (brutto): %1").arg(kostenBetrag(gesamtBrutto));
    if (unbekannt) {
        const QString zuzueglich = tr(", zuzüglich möglicher Versandgebühren der Lieferanten");
        netto += zuzueglich;
        summeBrutto += zuzueglich;
    }
    // The figures the basket shows first, the other ones after them.
    zeilen << (brutto ? summeBrutto : netto) << (brutto ? netto : summeBrutto);
    ui->Lblv_kosten->setText(zeilen.join(QLatin1Char('\n')));
    // A line that now wraps once more is read whole.
    passeHoeheAn();
}

// Looks at neither the mode nor the kind of order, so an inquiry is stopped as well. All lines at
// fault are gathered first, so that the user can correct them in one go.
bool DlgKordoBestellen::pruefeMengen()
{
    QStringList zeilen;
    for (const KordoWarenkorb &teil : qAsConst(m_warenkoerbe)) {
        for (const KordoVerkaufsPositionsWrapper &position : teil.getPositionen()) {
            if (!position->isArtikel())
                continue;
            // An empty text means the quantity is acceptable; otherwise it is the reason shown
            // behind the article.
            const QString grenze = Tz::pruefeMengenGrenze(position->getMenge());
            if (!grenze.isEmpty()) {
                const PelmoraArtikelWrapper artikel = position->getArtikel();
                zeilen << tr("%1: %2").arg(
                    (artikel->getArtikelnummer() + QLatin1Char(' ') + artikel->getBeschreibung()).trimmed(), grenze);
            }
        }
    }
    if (zeilen.isEmpty())
        return true;
    InfoBox::showWarnung(tr("Diese Positionen können nicht bestellt werden; bitte ändern Sie ihre Menge im "
                            "Warenkorb:\n%1")
                             .arg(zeilen.join(QLatin1Char('\n'))));
    return false;
}

// Asks only about orders to suppliers with a positive id; inquiries, documents and the own branch
// pass without a question.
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
            // Only a clear no from this very supplier counts. An article without stock
            // information, or with any other status, is not listed.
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
    // Button 0 is "Trotzdem bestellen"; every other answer stops the sending.
    return antwort == 0;
}
