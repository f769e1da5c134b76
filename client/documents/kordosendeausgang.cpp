#include "client/documents/kordosendeausgang.h"

#include "protocol/client/kordosettings.h"

namespace {

QStringList unbekannteVermerke(KordoVersandVermerk::Art art, const QList<int> &positionsIds)
{
    QStringList ids;
    for (const KordoVersandVermerk &vermerk : KordoSendeAusgang::getUnbekannte(art, positionsIds))
        ids.append(vermerk.getId());
    return ids;
}

} // namespace

KordoSendeAusgang::Ausgang KordoSendeAusgang::getAusgang() const
{
    if (!m_request.hasFehler())
        return m_request.hasServerMeldung() ? Abgewiesen : Erfasst;
    // A connection refused, an unknown host or a refused certificate reach
    // no server; a time-out, a broken connection or a wait the clerk left
    // may have reached it.
    return m_request.isErgebnisUnbekannt() ? Unbekannt : NichtGesendet;
}

QString KordoSendeAusgang::getGrund() const
{
    if (!m_request.hasFehler())
        return m_request.getServerMeldung();
    return getGrund(m_request.getFehler(), m_request.hasNetzwerkFehler());
}

QString KordoSendeAusgang::getGrund(const QString &fehler, bool netzwerkFehler)
{
    // The connector's own texts (a time-out, a wait left) name the server.
    if (!netzwerkFehler)
        return fehler;
    return tr("Der Pelmora-Server %1 ist nicht erreichbar: %2")
        .arg(KordoSettings::instance()->getAktuellesProfil().server, fehler);
}

QString KordoSendeAusgang::getMeldung(KordoVersandVermerk::Art art) const
{
    const bool gutschrift = art == KordoVersandVermerk::Gutschrift;
    QString folge;
    switch (getAusgang()) {
    case Erfasst:
        return QString();
    case Abgewiesen:
        folge = gutschrift ? tr("Die Gutschrift wurde nicht erfasst.") : tr("Die Reklamation wurde nicht erfasst.");
        folge += QLatin1Char(' ') + tr("Ihre Angaben bleiben erhalten.");
        break;
    case NichtGesendet:
        folge = gutschrift ? tr("Die Gutschrift wurde nicht gesendet.") : tr("Die Reklamation wurde nicht gesendet.");
        folge += QLatin1Char(' ') + tr("Ihre Angaben bleiben erhalten; senden Sie erneut, sobald der Server "
                                       "erreichbar ist.");
        break;
    case Unbekannt:
        folge = gutschrift
                    ? tr("Gutschrift nicht gesendet oder Ergebnis unbekannt – bitte die Liste aktualisieren.")
                          + QStringLiteral("\n\n")
                          + tr("Ihre Angaben bleiben erhalten. Vor einem erneuten Senden wird beim Lieferanten "
                               "nachgesehen, ob die Gutschrift schon erfasst ist, damit sie nicht doppelt erfasst "
                               "wird.")
                    : tr("Reklamation nicht gesendet oder Ergebnis unbekannt – bitte die Liste aktualisieren.")
                          + QStringLiteral("\n\n")
                          + tr("Ihre Angaben bleiben erhalten. Vor einem erneuten Senden wird beim Lieferanten "
                               "nachgesehen, ob die Reklamation schon eingegangen ist, damit sie nicht doppelt "
                               "erfasst wird.");
        break;
    }
    const QString grund = getGrund();
    return grund.isEmpty() ? folge : grund + QStringLiteral("\n\n") + folge;
}

QString KordoSendeAusgang::getPruefFehler(KordoVersandVermerk::Art art, const QString &grund)
{
    const QString text = art == KordoVersandVermerk::Gutschrift
                             ? tr("Es konnte nicht nachgesehen werden, ob die zuvor gesendete Gutschrift schon "
                                  "erfasst ist. Sie wird daher jetzt nicht gesendet; Ihre Angaben bleiben "
                                  "erhalten.")
                             : tr("Es konnte nicht nachgesehen werden, ob die zuvor gesendete Reklamation schon "
                                  "eingegangen ist. Sie wird daher jetzt nicht gesendet; Ihre Angaben bleiben "
                                  "erhalten.");
    return grund.isEmpty() ? text : grund + QStringLiteral("\n\n") + text;
}

QString KordoSendeAusgang::getWarteHinweis(KordoVersandVermerk::Art art)
{
    return art == KordoVersandVermerk::Gutschrift
               ? tr("Wird nicht mehr gewartet, bleibt unbekannt, ob die Gutschrift erfasst wurde. Ihre Angaben "
                    "bleiben erhalten; vor einem erneuten Senden wird beim Lieferanten nachgesehen.")
               : tr("Wird nicht mehr gewartet, bleibt unbekannt, ob die Reklamation eingegangen ist. Ihre Angaben "
                    "bleiben erhalten; vor einem erneuten Senden wird beim Lieferanten nachgesehen.");
}

QList<KordoVersandVermerk> KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Art art)
{
    const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
    QList<KordoVersandVermerk> vermerke;
    for (const KordoVersandVermerk &vermerk : KordoVersandVermerk::getAlle(art)) {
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

KordoVersandVermerk KordoSendeAusgang::beginne(KordoVersandVermerk::Art art, const QString &quelle,
                                               const QList<PelmoraPosition> &zeilen, const QList<int> &vorhandene)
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
    vermerk.beginne();
    return vermerk;
}

void KordoSendeAusgang::schliesse(KordoVersandVermerk &vermerk) const
{
    if (getAusgang() == Unbekannt)
        vermerk.setUnbekannt(m_request.getFehler());
    else
        vermerk.entferne();
}

bool KordoSendeAusgang::isUnbekannt(KordoVersandVermerk::Art art, int positionsId)
{
    return !unbekannteVermerke(art, { positionsId }).isEmpty();
}

void KordoSendeAusgang::vergiss(KordoVersandVermerk::Art art, const QList<int> &positionsIds)
{
    const QStringList ids = unbekannteVermerke(art, positionsIds);
    if (!ids.isEmpty())
        KordoVersandVermerk::entferne(ids);
}
