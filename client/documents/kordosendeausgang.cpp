/*
 * Sorts the result of a send into filed, refused, not sent or unknown, and derives from that the
 * words for the clerk and the fate of the send's record. The record is made before the request
 * goes out, istBegonnen tells whether sending may go ahead, schliesse settles the record by the
 * outcome, and gelesen removes it once the result was read. Records of unknown outcome stay and
 * are found again by document or position, so that a repeat can be checked and confirmed first.
 * What is in doubt is classed as unknown, because treating it as failed could get the same thing
 * filed twice.
 */
#include "client/documents/kordosendeausgang.h"

#include "protocol/client/kordosettings.h"
#include "utils/tzlog.h"
#include "widgets/infobox.h"

namespace {

// Returns ids because the callers only test for records or remove them. A record appears once,
// even if several of its lines match.
QStringList unbekannteVermerke(KordoVersandVermerk::Art art, const QList<int> &positionsIds)
{
    QStringList ids;
    for (const KordoVersandVermerk &vermerk : KordoSendeAusgang::getUnbekannte(art, positionsIds))
        ids.append(vermerk.getId());
    return ids;
}

// The records of unknown outcome of sends of that kind about one document.
QList<KordoVersandVermerk> unbekannteZumBeleg(KordoVersandVermerk::Art art, int belegTyp, int belegId)
{
    QList<KordoVersandVermerk> vermerke;
    // getUnbekannte has already narrowed the records to the current profile and customer, so the
    // same type and id under another customer does not match.
    for (const KordoVersandVermerk &vermerk : KordoSendeAusgang::getUnbekannte(art)) {
        if (vermerk.getBelegTyp() == belegTyp && vermerk.getBelegId() == belegId)
            vermerke.append(vermerk);
    }
    return vermerke;
}

} // namespace

// The order of the tests matters. An unknown result can carry an error as well, so asking
// hasFehler first would report a request that may have arrived as NichtGesendet.
KordoSendeAusgang::Ausgang KordoSendeAusgang::getAusgang() const
{
    // A time-out, a broken connection, a wait the clerk left, an answer that
    // says nothing of what the server did (a server error, a message that is
    // none) may have reached it.
    if (m_request.isErgebnisUnbekannt())
        return Unbekannt;
    // Without an error, a server message counts as a refusal, even if the answer also names a
    // document.
    if (!m_request.hasFehler()) {
        if (m_request.hasServerMeldung())
            return Abgewiesen;
        // An answer that names nothing filed does not say that nothing was.
        return m_belegGenannt ? Erfasst : Unbekannt;
    }
    // A connection refused, an unknown host or a refused certificate reach
    // no server.
    return NichtGesendet;
}

QString KordoSendeAusgang::getGrund() const
{
    // This is the answer that getAusgang classes as unknown without any error: there is no server
    // message to quote, so the sentence is made here.
    if (!m_request.hasFehler() && !m_request.hasServerMeldung() && !m_belegGenannt)
        return tr("Der Pelmora-Server %1 hat geantwortet, ohne zu nennen, was er erfasst hat.")
            .arg(KordoSettings::instance()->getAktuellesProfil().server);
    if (!m_request.hasFehler())
        return m_request.getServerMeldung();
    return getGrund(m_request.getFehler(), m_request.hasNetzwerkFehler(), m_request.isErgebnisUnbekannt(),
                    m_request.getHttpStatus());
}

// The record keeps the connector's bare error, without the sentence naming the server that
// getGrund puts round it for the clerk. Only without an error does it take getGrund's text.
QString KordoSendeAusgang::getVermerkGrund() const
{
    return m_request.hasFehler() ? m_request.getFehler() : getGrund();
}

// The static form takes the state as plain values, so that code without a KordoSendeAusgang, such
// as KordoBelegAusgabe, can word its errors the same way.
QString KordoSendeAusgang::getGrund(const QString &fehler, bool netzwerkFehler, bool unbekannt, int httpStatus)
{
    // The connector's own texts (a time-out, a wait left) name the server.
    if (!netzwerkFehler)
        return fehler;
    // From here the cases run from special to general. Unknown with status 503 reads as answered
    // with an error, unknown with status 0 as a connection that broke after sending, and a result
    // that is not unknown as a server out of reach.
    const QString server = KordoSettings::instance()->getAktuellesProfil().server;
    // A server error came back for the request, which may have been
    // carried out before it.
    if (unbekannt && httpStatus >= 500)
        return tr("Der Pelmora-Server %1 hat auf die gesendete Anfrage mit einem Fehler geantwortet: %2")
            .arg(server, fehler);
    if (unbekannt)
        return tr("Die Verbindung zum Pelmora-Server %1 ist abgebrochen, nachdem die Anfrage gesendet war: %2")
            .arg(server, fehler);
    return tr("Der Pelmora-Server %1 ist nicht erreichbar: %2").arg(server, fehler);
}

// Builds the message from the reason and, after a blank line, what it means for this kind of send;
// an empty reason is left out. In the inner switches a kind without a case of its own reads as a
// Reklamation, so a new kind needs one in each of them.
QString KordoSendeAusgang::getMeldung(KordoVersandVermerk::Art art) const
{
    QString folge;
    switch (getAusgang()) {
    case Erfasst:
        return QString();
    case Abgewiesen:
        switch (art) {
        case KordoVersandVermerk::Gutschrift:
            folge = tr("Die Gutschrift wurde nicht erfasst.");
            break;
        case KordoVersandVermerk::Bemerkung:
            folge = tr("Die Bemerkung wurde nicht erfasst.");
            break;
        default:
            folge = tr("Die Reklamation wurde nicht erfasst.");
            break;
        }
        folge += QLatin1Char(' ') + tr("Ihre Angaben bleiben erhalten.");
        break;
    case NichtGesendet:
        switch (art) {
        case KordoVersandVermerk::Gutschrift:
            folge = tr("Die Gutschrift wurde nicht gesendet.");
            break;
        case KordoVersandVermerk::Bemerkung:
            folge = tr("Die Bemerkung wurde nicht gesendet.");
            break;
        default:
            folge = tr("Die Reklamation wurde nicht gesendet.");
            break;
        }
        folge += QLatin1Char(' ') + tr("Ihre Angaben bleiben erhalten; senden Sie erneut, sobald der Server "
                                       "erreichbar ist.");
        break;
    // The look at the supplier promised in these texts depends on the record that schliesse keeps
    // for this outcome. Change the two together.
    case Unbekannt:
        switch (art) {
        case KordoVersandVermerk::Gutschrift:
            folge = tr("Ob die Gutschrift erfasst wurde, ist unbekannt – bitte die Liste aktualisieren.")
                    + QStringLiteral("\n\n")
                    + tr("Ihre Angaben bleiben erhalten. Vor einem erneuten Senden wird beim Lieferanten "
                         "nachgesehen, ob die Gutschrift schon erfasst ist, damit sie nicht doppelt erfasst wird.");
            break;
        case KordoVersandVermerk::Bemerkung:
            folge = tr("Ob die Bemerkung eingegangen ist, ist unbekannt – bitte die Liste aktualisieren.")
                    + QStringLiteral("\n\n")
                    + tr("Ihre Angaben bleiben erhalten. Vor einem erneuten Senden wird beim Lieferanten "
                         "nachgesehen, ob die Bemerkung schon eingegangen ist, damit sie nicht doppelt erfasst "
                         "wird.");
            break;
        default:
            folge = tr("Ob die Reklamation eingegangen ist, ist unbekannt – bitte die Liste aktualisieren.")
                    + QStringLiteral("\n\n")
                    + tr("Ihre Angaben bleiben erhalten. Vor einem erneuten Senden wird beim Lieferanten "
                         "nachgesehen, ob die Reklamation schon eingegangen ist, damit sie nicht doppelt erfasst "
                         "wird.");
            break;
        }
        break;
    }
    const QString grund = getGrund();
    return grund.isEmpty() ? folge : grund + QStringLiteral("\n\n") + folge;
}

// An unknown outcome is shown as a warning, since nothing is known to have failed. Call this only
// when the send was not filed: for Erfasst getMeldung is empty and the error box would have no
// text.
void KordoSendeAusgang::zeigeMeldung(KordoVersandVermerk::Art art) const
{
    if (getAusgang() == Unbekannt)
        InfoBox::showWarnung(getMeldung(art));
    else
        InfoBox::showFehler(getMeldung(art));
}

// For the case that the look for an earlier send failed itself. The text states that nothing is
// sent now, so the caller has to stop the send after showing it.
QString KordoSendeAusgang::getPruefFehler(KordoVersandVermerk::Art art, const QString &grund)
{
    QString text;
    switch (art) {
    case KordoVersandVermerk::Gutschrift:
        text = tr("Es konnte nicht nachgesehen werden, ob die zuvor gesendete Gutschrift schon erfasst ist. Sie "
                  "wird daher jetzt nicht gesendet; Ihre Angaben bleiben erhalten.");
        break;
    case KordoVersandVermerk::Bemerkung:
        text = tr("Es konnte nicht nachgesehen werden, ob die zuvor gesendete Bemerkung schon eingegangen ist. Sie "
                  "wird daher jetzt nicht gesendet; Ihre Angaben bleiben erhalten.");
        break;
    default:
        text = tr("Es konnte nicht nachgesehen werden, ob die zuvor gesendete Reklamation schon eingegangen ist. "
                  "Sie wird daher jetzt nicht gesendet; Ihre Angaben bleiben erhalten.");
        break;
    }
    return grund.isEmpty() ? text : grund + QStringLiteral("\n\n") + text;
}

QString KordoSendeAusgang::getWarteHinweis(KordoVersandVermerk::Art art)
{
    switch (art) {
    case KordoVersandVermerk::Gutschrift:
        return tr("Wird nicht mehr gewartet, bleibt unbekannt, ob die Gutschrift erfasst wurde. Ihre Angaben "
                  "bleiben erhalten; vor einem erneuten Senden wird beim Lieferanten nachgesehen.");
    case KordoVersandVermerk::Bemerkung:
        return tr("Wird nicht mehr gewartet, bleibt unbekannt, ob die Bemerkung eingegangen ist. Ihre Angaben "
                  "bleiben erhalten; vor einem erneuten Senden wird beim Lieferanten nachgesehen.");
    // A move differs from the other kinds: the list is loaded anew, and the later look is made in
    // the waiting state, not at the supplier.
    case KordoVersandVermerk::Kundenwechsel:
        return tr("Wird nicht mehr gewartet, bleibt unbekannt, ob der Beleg verschoben wurde. Die Liste wird dann "
                  "neu geladen; vor einem erneuten Verschieben wird im Wartezustand nachgesehen.");
    default:
        return tr("Wird nicht mehr gewartet, bleibt unbekannt, ob die Reklamation eingegangen ist. Ihre Angaben "
                  "bleiben erhalten; vor einem erneuten Senden wird beim Lieferanten nachgesehen.");
    }
}

QList<KordoVersandVermerk> KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Art art)
{
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    QList<KordoVersandVermerk> vermerke;
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle(art)) {
        // Profile name and customer number must both match. After a change of profile, the records
        // of the other customer are therefore neither reported nor removed by the methods built on
        // this one.
        if (vermerk.isUnbekannt() && vermerk.getProfil() == profil.name && vermerk.getKunde() == profil.kundennummer)
            vermerke.append(vermerk);
    }
    return vermerke;
}

QList<KordoVersandVermerk> KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Art art,
                                                            const QList<int> &positionsIds)
{
    QList<KordoVersandVermerk> vermerke;
    for (const KordoVersandVermerk &vermerk : getUnbekannte(art)) {
        for (const KordoVersandVermerk::Zeile &zeile : vermerk.getZeilen()) {
            if (positionsIds.contains(zeile.positionsId)) {
                vermerke.append(vermerk);
                break;
            }
        }
    }
    return vermerke;
}

// Spaces and line breaks at the ends or in a row do not count as a difference, but upper and lower
// case do. An empty result means that both values agree.
QString KordoSendeAusgang::getAbweichung(const QString &feld, const QString &erfasst, const QString &jetzt)
{
    if (erfasst.simplified() == jetzt.simplified())
        return QString();
    // One arg call with three texts fills the places in a single pass, so a "%3" inside an entered
    // text is not replaced.
    return tr("%1: \"%2\" (jetzt \"%3\")").arg(feld, erfasst.simplified(), jetzt.simplified());
}

// Copies into the record what describes this send: its lines, the documents present beforehand
// and, for an order, its reference and details. The record must be complete before the request
// goes out, since after an interruption it is what remains of the send.
KordoVersandVermerk KordoSendeAusgang::beginne(KordoVersandVermerk::Art art, const QString &quelle,
                                               const QList<PelmoraPosition> &zeilen, const QList<int> &vorhandene,
                                               const PelmoraAuftragsAnfrage *kopf)
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(art, quelle);
    for (const PelmoraPosition &position : zeilen) {
        KordoVersandVermerk::Zeile zeile;
        zeile.artikelId = position.getArtikelId();
        zeile.artikelnummer = position.getArtikelnummer();
        zeile.menge = position.getMenge();
        zeile.positionsId = position.getId();
        zeile.hersteller = position.getHersteller();
        zeile.pfand = position.getTyp() == PelmoraPosition::Pfand;
        zeile.offen = position.getOffeneGutschriftsmenge();
        vermerk.addZeile(zeile);
    }
    vermerk.setVorhandene(vorhandene);
    // kopf may be null; the reference and the order details then stay unset.
    if (kopf) {
        vermerk.setReferenz(kopf->getBestellnummer());
        KordoVersandVermerk::Bestellangaben angaben;
        angaben.besteller = kopf->getBestellername();
        angaben.kommission = kopf->getKommission();
        angaben.bemerkung = kopf->getBemerkung();
        vermerk.setBestellangaben(angaben);
    }
    // Comes last, once the lines and details are in the record. The caller asks istBegonnen about
    // the result before sending.
    vermerk.beginne();
    return vermerk;
}

QString KordoSendeAusgang::getNichtBegonnenGrund()
{
    return tr("Nicht gesendet: Pelmora kordo konnte vor dem Senden nicht festhalten, dass gesendet wird. Ohne "
              "diesen Vermerk wäre ein unterbrochenes Senden später nicht zu erkennen.")
           + QLatin1Char(' ') + PelmoraClientSettings::getTzSettings()->getSchreibFehler();
}

// Belongs between beginning the record and sending the request. An invalid record means that the
// send could not be noted, and on false the clerk has already been told, so the caller only has to
// stop.
bool KordoSendeAusgang::istBegonnen(const KordoVersandVermerk &vermerk)
{
    if (vermerk.isGueltig())
        return true;
    InfoBox::showFehler(getNichtBegonnenGrund() + QStringLiteral("\n\n")
                        + tr("Ihre Eingaben bleiben im Dialog. Senden Sie erneut, sobald die Datei wieder "
                             "geschrieben werden kann."));
    return false;
}

void KordoSendeAusgang::schliesse(KordoVersandVermerk &vermerk) const
{
    // Refused or never sent, nothing was made: no record, so that neither
    // the next send nor the log-in asks about it (tst_versandrelais,
    // ohneBelegOhneVermerk). Filed, it stays until the clerk has read so:
    // the dialog lets it go as it ends (gelesen), after the box that says
    // it; a start after a kill before then names what was filed.
    if (getAusgang() == Unbekannt)
        vermerk.setUnbekannt(getVermerkGrund());
    else if (getAusgang() == Erfasst)
        vermerk.setErfasst();
    else
        vermerk.entferne();
}

// Takes the id and not the record, so a dialog only has to remember the id until it ends. This
// completes the Erfasst case of schliesse, which leaves the record in place.
void KordoSendeAusgang::gelesen(const QString &vermerkId)
{
    KordoVersandVermerk::get(vermerkId).entferne();
}

QList<KordoVersandVermerk> KordoSendeAusgang::getUnbekannteBemerkungen(int belegTyp, int belegId)
{
    return unbekannteZumBeleg(KordoVersandVermerk::Bemerkung, belegTyp, belegId);
}

QList<KordoVersandVermerk> KordoSendeAusgang::getUnbekannteKundenwechsel(int belegTyp, int belegId)
{
    return unbekannteZumBeleg(KordoVersandVermerk::Kundenwechsel, belegTyp, belegId);
}

KordoVersandVermerk KordoSendeAusgang::beginneKundenwechsel(const QString &quelle, const PelmoraBeleg &beleg,
                                                            const PelmoraClientSettings::Profil &ziel)
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Kundenwechsel, quelle);
    // The move uses the same document fields as a remark, with an empty text and 0 because it has
    // neither. getUnbekannteKundenwechsel finds the record by this type and id.
    vermerk.setBemerkung(beleg.getTyp(), beleg.getId(), beleg.getBelegnummer(), QString(), 0);
    vermerk.setZielkunde(ziel.kundennummer, ziel.name);
    // Once moved, the document is listed for that customer: no send record
    // of that customer may take it for what its own send made.
    if (beleg.getTyp() == PelmoraBeleg::Auftrag)
        KordoVersandVermerk::merkeEigene(ziel.name, ziel.kundennummer, { beleg.getId() });
    // The order's id was noted for the target customer before this point, and so before the move
    // can take effect there.
    vermerk.beginne();
    return vermerk;
}

KordoVersandVermerk KordoSendeAusgang::beginneBemerkung(const QString &quelle, int belegTyp, int belegId,
                                                        const QString &belegnummer, const QString &text, int bilder)
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Bemerkung, quelle);
    // Type and id are the pair getUnbekannteBemerkungen compares later, so a repeat has to ask
    // with the same two values.
    vermerk.setBemerkung(belegTyp, belegId, belegnummer, text, bilder);
    vermerk.beginne();
    return vermerk;
}

bool KordoSendeAusgang::isUnbekannt(KordoVersandVermerk::Art art, int positionsId)
{
    return !unbekannteVermerke(art, { positionsId }).isEmpty();
}

// Removes whole records, not single lines: if a record covers positions 7 and 9, naming 7 alone
// drops it for both. Records whose outcome is not unknown are left alone.
void KordoSendeAusgang::vergiss(KordoVersandVermerk::Art art, const QList<int> &positionsIds)
{
    const QStringList ids = unbekannteVermerke(art, positionsIds);
    if (!ids.isEmpty())
        KordoVersandVermerk::entferne(ids);
}

bool KordoSendeAusgang::frageTrotzdem(KordoVersandVermerk::Art art, const QList<KordoVersandVermerk> &vermerke,
                                      const QString &befund)
{
    // True means that sending may go on; without an earlier send in doubt there is nothing to ask.
    if (vermerke.isEmpty())
        return true;
    QStringList wann;
    for (const KordoVersandVermerk &vermerk : vermerke)
        wann << vermerk.getGesendetAm();
    const QString gesendet = wann.join(QStringLiteral(", "));
    QString text;
    switch (art) {
    case KordoVersandVermerk::Gutschrift:
        text = tr("Die Anfrage des Sendens %1 kann aber noch beim Lieferanten ankommen; dann ist die Gutschrift "
                  "zweimal erfasst. Pelmora kordo nennt das dann bei der Anmeldung. Soll die Gutschrift trotzdem "
                  "gesendet werden?")
                   .arg(gesendet);
        break;
    case KordoVersandVermerk::Bemerkung:
        text = tr("Die Anfrage des Sendens %1 kann aber noch beim Lieferanten ankommen; dann steht die Bemerkung "
                  "zweimal beim Beleg. Pelmora kordo nennt das dann bei der Anmeldung. Soll die Bemerkung trotzdem "
                  "gesendet werden?")
                   .arg(gesendet);
        break;
    default:
        text = tr("Die Anfrage des Sendens %1 kann aber noch beim Lieferanten ankommen; dann ist die Reklamation "
                  "zweimal eingegangen. Pelmora kordo nennt das dann bei der Anmeldung. Soll die Reklamation trotzdem "
                  "gesendet werden?")
                   .arg(gesendet);
        break;
    }
    const int antwort = InfoBox::showWarnung(befund + QStringLiteral("\n\n") + text, tr("Trotzdem &senden"),
                                             tr("&Nicht senden"), QString(), 1, 1);
    // Only the first button, answer 0, confirms. Any other answer counts as not sending, which
    // avoids a second filing.
    if (antwort != 0)
        return false;
    // first() is allowed because an empty list has already returned at the top. The log takes the
    // source from the first record but the times from all of them.
    Tz::logInfo(QStringLiteral("Erneutes Senden nach unbekanntem Ergebnis bestätigt"), vermerke.first().getQuelle(),
                gesendet);
    return true;
}

// Writes into each older record which later send was filed, with its document number and id. Call
// it only once that document is known.
void KordoSendeAusgang::merkeSpaeterErfasst(const QList<KordoVersandVermerk> &vermerke,
                                            const KordoVersandVermerk &spaeter, const QString &belegnummer,
                                            int belegId)
{
    for (const KordoVersandVermerk &gelesen : vermerke) {
        // As it stands now: a look since may have changed it.
        KordoVersandVermerk vermerk = KordoVersandVermerk::get(gelesen.getId());
        // A record removed in the meantime comes back invalid and is skipped, so it is not written
        // again.
        if (vermerk.isGueltig())
            vermerk.setSpaeterErfasst(spaeter, belegnummer, belegId);
    }
}
