// "Senden" of the order dialog: the checks of the user's choices, one order
// request per supplier, and the sending through the request facade.

#include "client/documents/dlgkordobestellen.h"
#include "ui_dlgkordobestellen.h"

#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/kordoversandvermerk.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "utils/tzdates.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "utils/tzwarten.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

#include <QComboBox>

#include <algorithm>

namespace {

// The tour choice opens as if the user pressed its button, visibly.
constexpr int KlickDauer = 100;

} // namespace

void DlgKordoBestellen::accept()
{
    // While requests are on their way the event loop runs; a second click
    // must not send the orders twice.
    if (m_sendeSperre > 0)
        return;
    m_sendenVersucht = true;

    const PelmoraConfig::Kordo &kordo = KordoSettings::instance()->getConfig().getKordo();
    if (!kordo.isBestellungEnabled()) {
        InfoBox::showInformation(tr("Beim Lieferanten %1 ist die Bestellmöglichkeit deaktiviert. Es kann daher keine "
                                    "Bestellung aufgegeben werden.")
                                     .arg(kordo.getKontaktFirma())
                                     .simplified());
        reject();
        return;
    }
    if (!pruefeMengen() || !pruefeZustellungen() || !pruefeWunschlieferdatum() || !pruefeNichtLieferbar())
        return;

    QList<QPair<int, PelmoraAuftragsAnfrage>> anfragen;
    if (!baueAnfragen(anfragen))
        return;

    TzRekursionsSperre sperre(m_sendeSperre);
    ui->But_senden->setEnabled(false);
    ui->But_abbrechen->setEnabled(false);
    if (m_modus == ModusWarenkorb && !leseVorhandene()) {
        // The clerk left the wait before anything that changes the server
        // went out: nothing is sent, the dialog keeps what was typed.
        ui->But_senden->setEnabled(true);
        ui->But_abbrechen->setEnabled(true);
        InfoBox::showInformation(
            tr("Es wurde nichts gesendet: %1")
                .arg(TzWarten::getErgebnisText(
                    TzWarten::Ergebnis::Verlassen,
                    PelmoraClientConnector::getGegenstelle(KordoSettings::instance()->getAktuellesProfil()), 0))
            + QStringLiteral("\n\n")
            + tr("Ihre Eingaben bleiben im Bestelldialog. Senden Sie erneut, sobald der Server wieder antwortet."));
        return;
    }
    for (QPair<int, PelmoraAuftragsAnfrage> &paar : anfragen) {
        // Once the outcome of one request is unknown, the server is stuck or
        // gone: the others wait in the basket, known as not sent.
        if (!m_unbekannteLieferanten.isEmpty()) {
            m_fehlerGruende.insert(paar.first, tr("Nicht gesendet, da das Ergebnis des vorigen Auftrags unbekannt "
                                                  "ist."));
            continue;
        }
        sende(paar.first, paar.second);
    }
    TzDialog::accept();
}

bool DlgKordoBestellen::pruefeZustellungen()
{
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    for (auto it = m_zustellCombos.cbegin(); it != m_zustellCombos.cend(); ++it) {
        const int lieferantId = it.key();
        const QComboBox *combo = it.value();
        if (combo->isEnabled() && (combo->count() == 0 || combo->currentIndex() < 0)) {
            if (lieferantId == 0) {
                InfoBox::showWarnung(tr("Es muss eine Zustellungsart für die Filiale ausgewählt werden!"));
            } else {
                InfoBox::showWarnung(tr("Es muss eine Zustellungsart für den Lieferant %1 ausgewählt werden!")
                                         .arg(config.getZustellGebuehrLieferantName(lieferantId)));
            }
            return false;
        }
        if (combo->isEnabled() && lieferantId == 0) {
            // The rule the choice was marked by, with every reason.
            const WebZustellGebuehr zustellGebuehr = config.getZustellGebuehr(getZustellGebuehrId(0));
            const QStringList hindernisse = getWarenkorb(0).getVersandHindernisse(zustellGebuehr);
            if (!hindernisse.isEmpty()) {
                InfoBox::showWarnung(hindernisse.join(QLatin1Char('\n')));
                return false;
            }
        }
        if (ui->Radio_bestellung->isChecked() && lieferantId < 1 && isWunschtourGewaehlt(lieferantId)) {
            const Wunschtour wunschtour = m_wunschtouren.value(getZustellGebuehrId(lieferantId));
            if (!wunschtour.abfahrtAm.isValid() || !m_spaetesteLieferung.isValid())
                continue;
            if (getAbfahrt(wunschtour) < m_spaetesteLieferung) {
                const int antwort = InfoBox::showWarnung(
                    tr("Die späteste Lieferzeit eines Artikels ist am %1. Es wurde jedoch eine Tour ausgewählt, die zu "
                       "einem früheren Zeitpunkt ausgefahren wird. Soll die Tour wirklich gewählt werden?")
                        .arg(m_spaetesteLieferung.toDisplayString(0)),
                    tr("Ja, mit dieser Tour bestellen"), tr("Nein, eine andere Tour wählen"), QString(), 1, 1);
                if (antwort == 1) {
                    ui->But_wunschtour->animateClick(KlickDauer);
                    return false;
                }
            }
        }
    }
    return true;
}

bool DlgKordoBestellen::pruefeWunschlieferdatum()
{
    if (ui->Stack_lieferdatum->currentWidget() != ui->page_wunschlieferdatum
        || !ui->Check_wunschlieferdatum->isChecked())
        return true;
    const QDate wunsch = Tz::getValidDate(ui->DateEdit_wunschlieferdatum->date());
    // A date typed with a slip (a year of 2202) must not go out unnoticed.
    const QDate heute = Tz::getHeute();
    QString fehler;
    if (wunsch.isValid() && wunsch < heute)
        fehler = tr("Das Wunschlieferdatum %1 liegt in der Vergangenheit. Bitte wählen Sie ein Datum ab heute.")
                     .arg(Tz::dateToString(wunsch));
    else if (wunsch.isValid() && wunsch > heute.addYears(1))
        fehler = tr("Das Wunschlieferdatum %1 liegt mehr als ein Jahr in der Zukunft. Bitte prüfen Sie das Datum.")
                     .arg(Tz::dateToString(wunsch));
    if (!fehler.isEmpty()) {
        InfoBox::showWarnung(fehler);
        ui->DateEdit_wunschlieferdatum->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!m_spaetesteLieferung.isValid())
        return true;
    const QDate spaetestens = m_spaetesteLieferung.getDate();
    if (!wunsch.isValid() || !(wunsch < spaetestens))
        return true;
    const int antwort = InfoBox::showWarnung(
        tr("Das Wunschlieferdatum ist früher eingestellt als die längste Lieferzeit eines Artikels. Mit welchem "
           "Wunschlieferdatum soll bestellt werden?"),
        tr("Für den %1 bestellen").arg(Tz::dateToString(wunsch)),
        tr("Für den %1 bestellen").arg(Tz::dateToString(spaetestens)), tr("Abbrechen"), 1, 2);
    if (antwort == 1)
        ui->DateEdit_wunschlieferdatum->setDate(spaetestens);
    return antwort != 2;
}

bool DlgKordoBestellen::setZustellung(int lieferantId, PelmoraAuftragsAnfrage &anfrage)
{
    if (lieferantId == 0 && ui->Stack_lieferdatum->currentWidget() == ui->page_wunschtour
        && KordoSettings::instance()->getConfig().getKordo().forceTourAuswahl() && !isWunschtourGewaehlt(0)
        && !KordoSettings::instance()->getTouren(getZustellGebuehrId(0), false).isEmpty()) {
        ui->But_wunschtour->animateClick(KlickDauer);
        return false;
    }
    const int zustellGebuehrId = getZustellGebuehrId(lieferantId);
    if (isWunschtourGewaehlt(lieferantId)) {
        const Wunschtour wunschtour = m_wunschtouren.value(zustellGebuehrId);
        anfrage.setTourFahrt(wunschtour.tourFahrtId, wunschtour.abfahrtAm);
    }
    // The charge goes with the price the dialog showed, so the order
    // carries no other amount than the one the user saw.
    Preis preis;
    if (isZustellungGewaehlt(lieferantId) && zustellGebuehrId != 0) {
        if (getZustellPreis(lieferantId, preis))
            anfrage.addZustellGebuehr(zustellGebuehrId, false, preis);
        else
            anfrage.addZustellGebuehr(zustellGebuehrId);
    }
    return true;
}

bool DlgKordoBestellen::baueAnfragen(QList<QPair<int, PelmoraAuftragsAnfrage>> &anfragen)
{
    if (m_modus == ModusWarenkorb) {
        m_auftraege = PelmoraBelegListe();
        for (auto it = m_warenkoerbe.cbegin(); it != m_warenkoerbe.cend(); ++it) {
            const int lieferantId = it.key();
            const PelmoraAuftragsAnfrage::Typ typ = getAnfrageTyp(lieferantId);
            PelmoraAuftragsAnfrage anfrage(typ);
            if (lieferantId > 0)
                anfrage.setMultiplexerLieferantId(lieferantId);
            if (typ != PelmoraAuftragsAnfrage::Anfrage && !setZustellung(lieferantId, anfrage))
                return false;
            fuegePositionenHinzu(lieferantId, anfrage);
            fuelleAnfrage(anfrage);
            anfragen.append(qMakePair(lieferantId, anfrage));
        }
        return true;
    }

    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.setPositionsIds(true);
    if (!setZustellung(0, anfrage))
        return false;
    if (!m_beleg.isNull()) {
        // The lines once: a document the list keeps packed unpacks them all
        // for every single line asked for.
        const QList<PelmoraPosition> zeilen = m_beleg->getPositionen(false);
        for (const PelmoraPosition &zeile : zeilen) {
            if (zeile.isOffeneAnfrage() && (!m_position.hasId() || m_position.isSame(zeile)))
                anfrage.addPositionsId(zeile.getId());
        }
    }
    if (anfrage.getPositionAnzahl(0) == 0) {
        InfoBox::showInformation(
            tr("Im gewählten Auftrag befinden sich keine Positionen, die bestellt werden können."));
        return false;
    }
    fuelleAnfrage(anfrage);
    anfragen.append(qMakePair(0, anfrage));
    return true;
}

PelmoraAuftragsAnfrage::Typ DlgKordoBestellen::getAnfrageTyp(int lieferantId) const
{
    if (!ui->Radio_bestellung->isChecked())
        return PelmoraAuftragsAnfrage::Anfrage;
    return lieferantId < 1 ? PelmoraAuftragsAnfrage::Bestellung : PelmoraAuftragsAnfrage::Multiplexer;
}

void DlgKordoBestellen::fuegePositionenHinzu(int lieferantId, PelmoraAuftragsAnfrage &anfrage) const
{
    int nummer = 0;
    for (const KordoVerkaufsPositionsWrapper &position : getWarenkorb(lieferantId).getArtikelPositionenMitTexten()) {
        const PelmoraArtikelWrapper artikel = position->getArtikel();
        ++nummer;
        if (artikel->getId() < 1) {
            anfrage.addManuellePosition(nummer, artikel->getArtikelnummer(), position->getMenge(),
                                        artikel->getBeschreibung(), artikel->getHersteller(), position->getTexte());
        } else {
            anfrage.addArtikelPosition(nummer, artikel->getId(), position->getMenge(), artikel->getArtikelnummer(),
                                       artikel->getBeschreibung(), artikel->getHersteller(), position->getTexte());
        }
    }
}

QList<KordoVersandVermerk> DlgKordoBestellen::getEingaben() const
{
    QList<KordoVersandVermerk> eingaben;
    if (m_modus != ModusWarenkorb)
        return eingaben;
    for (auto it = m_warenkoerbe.cbegin(); it != m_warenkoerbe.cend(); ++it) {
        const int lieferantId = it.key();
        // Its order was created: what was entered for it is done.
        if (m_bestaetigteLieferanten.contains(lieferantId))
            continue;
        // As the request would go, without the tour choice that opens
        // where none is chosen yet.
        PelmoraAuftragsAnfrage anfrage(getAnfrageTyp(lieferantId));
        fuelleAnfrage(anfrage);
        if (isZustellungGewaehlt(lieferantId))
            anfrage.addZustellGebuehr(getZustellGebuehrId(lieferantId));
        if (isWunschtourGewaehlt(lieferantId)) {
            const Wunschtour wunschtour = m_wunschtouren.value(getZustellGebuehrId(lieferantId));
            anfrage.setTourFahrt(wunschtour.tourFahrtId, wunschtour.abfahrtAm);
        }
        fuegePositionenHinzu(lieferantId, anfrage);
        eingaben << getEntwurf(lieferantId, anfrage);
    }
    return eingaben;
}

QDate DlgKordoBestellen::getWunschlieferdatum() const
{
    if (ui->Stack_lieferdatum->currentWidget() != ui->page_wunschlieferdatum
        || !ui->Check_wunschlieferdatum->isChecked())
        return QDate();
    return Tz::getValidDate(ui->DateEdit_wunschlieferdatum->date());
}

void DlgKordoBestellen::fuelleAnfrage(PelmoraAuftragsAnfrage &anfrage) const
{
    anfrage.setErsatzartikel(ui->Check_ersatzartikel_erlaubt->isChecked());
    anfrage.setBemerkung(Tz::firstLetterUpper(ui->Combo_bemerkung->currentText()));
    anfrage.setBestellername(Tz::firstLetterUpper(ui->Combo_besteller->currentText()));
    anfrage.setBestellnummer(ui->Lineed_bestellnummer->text());
    if (m_multiplexer)
        return;
    anfrage.setRechnungsadresse(ui->Wid_rechnungsadressen->getAdresse());
    anfrage.setLieferadresse(ui->Wid_lieferadressen->getAdresse());
    anfrage.setKommission(ui->Combo_kommission->currentText());
    anfrage.setWunschlieferdatum(getWunschlieferdatum());
}

KordoVersandVermerk DlgKordoBestellen::getEntwurf(int lieferantId, const PelmoraAuftragsAnfrage &anfrage) const
{
    KordoVersandVermerk vermerk = KordoVersandVermerk::erstelle(KordoVersandVermerk::Auftrag, m_warenkorbName);
    vermerk.setReferenz(anfrage.getBestellnummer());
    vermerk.setLieferantId(lieferantId);
    vermerk.setAnfrage(anfrage.getTyp() == PelmoraAuftragsAnfrage::Anfrage);
    // What the clerk chose goes with the record: a repeat opens with it.
    KordoVersandVermerk::Bestellangaben angaben;
    angaben.besteller = anfrage.getBestellername();
    angaben.bemerkung = anfrage.getBemerkung();
    angaben.kommission = anfrage.getKommission();
    angaben.zustellGebuehrId = anfrage.getZustellGebuehren().value(0, -1);
    angaben.tourFahrtId = anfrage.getTourFahrtId();
    angaben.tourAbfahrt = anfrage.getTourFahrtAbfahrt().toQDateTime();
    angaben.wunschlieferdatum = anfrage.getWunschlieferdatum();
    angaben.ersatzartikel = anfrage.isErsatzartikel();
    angaben.rechnungsadresse = anfrage.getRechnungsadresse();
    angaben.lieferadresse = anfrage.getLieferadresse();
    vermerk.setBestellangaben(angaben);
    for (const PelmoraPosition &zeile : anfrage.getPositionen(0))
        vermerk.addZeile(zeile.getArtikelId(), zeile.getArtikelnummer(), zeile.getMenge());
    return vermerk;
}

KordoVersandVermerk DlgKordoBestellen::beginneVersand(int lieferantId, const PelmoraAuftragsAnfrage &anfrage)
{
    KordoVersandVermerk vermerk = getEntwurf(lieferantId, anfrage);
    for (const KordoVersandVermerk &frueher : qAsConst(m_fruehere)) {
        if (frueher.getLieferantId() == lieferantId)
            vermerk.setFruehere(frueher);
    }
    // What the server listed as the send began, and what the user was shown
    // before sending again, is never what this send made.
    vermerk.setVorhandeneBelege(m_vorhandeneBelege, m_vorhandeneGelesen);
    // By id alone: the lines of large open orders are not looked at for it.
    for (const PelmoraBelegWrapper &beleg : m_bekannteBelege.getBelege()) {
        if (!beleg.isNull() && beleg->getTyp() == PelmoraBeleg::Auftrag)
            vermerk.addVorhandenen(beleg->getId());
    }
    if (vermerk.beginne())
        emit versandBeginnt(vermerk.getId());
    return vermerk;
}

bool DlgKordoBestellen::leseVorhandene()
{
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    connect(&request, &PelmoraClientRequest::stateChanged, this,
            [this](PelmoraClientConnector::State state, const QString &text) {
                if (state == PelmoraClientConnector::Info)
                    emit stateChanged(state, text);
            });
    request.setWarteHinweis(tr("Wird nicht mehr gewartet, wird nichts gesendet: der Bestelldialog bleibt mit Ihren "
                               "Eingaben offen."));
    const TzWarten::Anliegen anliegen(tr("Vor dem Senden werden die Belege im Wartezustand gelesen"));
    Tz::setBusyStatus(true);
    // Only what the decision needs: which documents are there, not their
    // lines, however many the customer's open orders hold; unless an earlier
    // send of the lines is still of unknown outcome: an order it made since
    // the look before "Trotzdem senden" is told in the box after this send,
    // known by its lines (the look read them all as well).
    const bool mitZeilen = std::any_of(m_fruehere.cbegin(), m_fruehere.cend(), [](const KordoVersandVermerk &v) {
        return v.getGenommen() <= 0 && KordoVersandVermerk::get(v.getId()).getGenommen() <= 0;
    });
    m_vorhandeneBelege = mitZeilen ? request.getWartezustandBelege(1, Datum()) : request.getWartezustandKoepfe();
    Tz::setBusyStatus(false);
    if (request.isAbgebrochen()) {
        m_vorhandeneBelege = PelmoraBelegListe();
        m_vorhandeneGelesen = false;
        Tz::logInfo(QStringLiteral("Senden vor dem ersten Auftrag verlassen"), m_warenkorbName);
        return false;
    }
    m_vorhandeneGelesen = !request.hasFehler() && !request.hasServerMeldung();
    if (!m_vorhandeneGelesen) {
        // The send goes all the same; its record knows that it does not know.
        m_vorhandeneBelege = PelmoraBelegListe();
        Tz::logWarning(QStringLiteral("Wartezustand vor dem Senden nicht gelesen"), m_warenkorbName,
                       request.hasServerMeldung() ? request.getServerMeldung() : request.getFehler());
    }
    return true;
}

void DlgKordoBestellen::sende(int lieferantId, const PelmoraAuftragsAnfrage &anfrage)
{
    KordoSettings::instance()->addKommission(anfrage.getKommission());

    // On disk before the request goes out: a send cut off by a kill, a
    // stopped wait or a time-out is known as such afterwards.
    const bool ausWarenkorb = m_modus == ModusWarenkorb;
    KordoVersandVermerk vermerk = ausWarenkorb ? beginneVersand(lieferantId, anfrage) : KordoVersandVermerk();
    if (ausWarenkorb && !vermerk.isGueltig()) {
        m_fehlerGruende.insert(lieferantId, KordoSendeAusgang::getNichtBegonnenGrund());
        return;
    }

    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    if (ausWarenkorb) {
        // The basket tab tells a failure in its message after sending, with
        // its reason: the main window is told only the progress, or the same
        // failure would come twice, once as a question about a new log-in.
        connect(&request, &PelmoraClientRequest::stateChanged, this,
                [this](PelmoraClientConnector::State state, const QString &text) {
                    if (state == PelmoraClientConnector::Info || state == PelmoraClientConnector::ServerFehler)
                        emit stateChanged(state, text);
                });
        request.setWarteHinweis(anfrage.getTyp() == PelmoraAuftragsAnfrage::Anfrage
                                    ? tr("Wird nicht mehr gewartet, bleibt unbekannt, ob die Anfrage angekommen ist. "
                                         "Die Positionen bleiben dann im Warenkorb; vor einem erneuten Senden wird "
                                         "im Wartezustand nachgesehen.")
                                    : tr("Wird nicht mehr gewartet, bleibt unbekannt, ob der Auftrag angelegt wurde. "
                                         "Die Positionen bleiben dann im Warenkorb; vor einem erneuten Senden wird "
                                         "im Wartezustand nachgesehen."));
    } else {
        connect(&request, &PelmoraClientRequest::stateChanged, this, &DlgKordoBestellen::stateChanged);
    }
    const PelmoraAuftrag auftrag = request.createAuftrag(anfrage);
    Tz::setBusyStatus(false);

    const QString art = anfrage.getTyp() == PelmoraAuftragsAnfrage::Anfrage ? QStringLiteral("Anfrage")
                                                                             : QStringLiteral("Auftrag");
    const QString lieferant = QStringLiteral("Lieferant %1").arg(lieferantId);
    // What the answer says, decided in one place for every send: an answer
    // that names no order says nothing of whether one was made.
    KordoSendeAusgang ausgang(request);
    ausgang.setBelegGenannt(auftrag.getId() > 0);
    const KordoSendeAusgang::Ausgang ergebnis = ausgang.getAusgang();
    // A connection failure keeps the supplier's lines in the basket without
    // counting as refused.
    if (request.hasFehler()) {
        Tz::logWarning(art + QStringLiteral(" nicht gesendet"), lieferant, request.getFehler());
        // The network layer's text names no server; the user reads which.
        m_fehlerGruende.insert(lieferantId, ausgang.getGrund());
    } else if (request.hasServerMeldung()) {
        // The server's refusal; or no message of the server's came back, and
        // it may have created the order all the same.
        const bool abgewiesen = ergebnis == KordoSendeAusgang::Abgewiesen;
        Tz::logWarning(art
                           + (abgewiesen ? QStringLiteral(" vom Server abgewiesen")
                                         : QStringLiteral(" ohne lesbare Antwort")),
                       lieferant, request.getServerMeldung());
        if (ausWarenkorb)
            m_fehlerGruende.insert(lieferantId, request.getServerMeldung());
        else
            InfoBox::showFehler(request.getServerMeldung());
        if (abgewiesen)
            m_fehlerLieferanten.insert(lieferantId);
    } else if (ergebnis == KordoSendeAusgang::Unbekannt) {
        Tz::logWarning(art + QStringLiteral(" ohne Beleg beantwortet"), lieferant);
        m_fehlerGruende.insert(lieferantId, ausgang.getGrund());
    }
    if (vermerk.isGueltig()) {
        if (ergebnis == KordoSendeAusgang::Erfasst) {
            // Removed by the basket's holder once the lines have left its
            // crash copy: until then they must not read as never sent.
            m_erledigteVermerke.append(vermerk.getId());
        } else if (ergebnis == KordoSendeAusgang::Unbekannt) {
            vermerk.setUnbekannt(ausgang.getVermerkGrund());
            m_unbekannteVermerke.append(vermerk.getId());
            m_unbekannteLieferanten.insert(lieferantId);
        } else {
            // Refused, or never reached the server: nothing was created
            // (tst_versandrelais, ohneBelegOhneVermerk).
            vermerk.entferne();
        }
    }
    if (auftrag.getId() > 0) {
        // The answer came back: this client's own, never an open record's;
        // the record names it in the same write.
        if (vermerk.isGueltig()) {
            vermerk.setBeantwortet(auftrag.getId(), KordoVersandVermerk::getBelegText(auftrag));
        } else {
            const PelmoraClientSettings::Profil profil = KordoSettings::instance()->getAktuellesProfil();
            KordoVersandVermerk::merkeEigene(profil.name, profil.kundennummer, { auftrag.getId() });
        }
        m_auftraege.addAuftrag(auftrag);
        m_bestaetigteLieferanten.insert(lieferantId);
        const int vorher = m_abgelehnteZeilen.size();
        if (m_modus == ModusWarenkorb)
            merkeAbgelehnte(lieferantId, auftrag);
        const int abgelehnt = m_abgelehnteZeilen.size() - vorher;
        Tz::logInfo(art + QStringLiteral(" gesendet: ") + auftrag.getBelegnummer(), lieferant,
                    abgelehnt > 0 ? Tz::getAnzahlText(abgelehnt, QStringLiteral("1 Position nicht verkauft: %1"),
                                                      QStringLiteral("%d Positionen nicht verkauft: %1"))
                                        .arg(m_abgelehnteZeilen.mid(vorher).join(QStringLiteral("; ")))
                                  : QStringLiteral("alle Positionen angenommen"));
    }
}

bool DlgKordoBestellen::isAnfrage() const
{
    return m_modus == ModusWarenkorb && ui->Radio_anfrage->isChecked();
}

void DlgKordoBestellen::merkeAbgelehnte(int lieferantId, const PelmoraAuftrag &auftrag)
{
    QList<KordoVerkaufsPositionsWrapper> offen;
    for (const KordoVerkaufsPositionsWrapper &position : getWarenkorb(lieferantId).getPositionen()) {
        if (!position.isNull() && position->isArtikel())
            offen.append(position);
    }
    bool gefunden = false;
    for (const PelmoraPosition &zeile : auftrag.getPositionen(0)) {
        if (zeile.getStatus() != PelmoraPosition::NeinVerkauf || !zeile.isArtikel())
            continue;
        gefunden = true;
        // The server names the line by the article's id, or by the number a
        // line typed by hand carried.
        const QString nummer = zeile.getArtikelnummer().simplified();
        KordoVerkaufsPositionsWrapper treffer;
        for (int i = 0; i < offen.size() && treffer.isNull(); ++i) {
            const PelmoraArtikelWrapper artikel = offen.at(i)->getArtikel();
            const bool gleicheId = zeile.getArtikelId() > 0 && artikel->getId() == zeile.getArtikelId();
            const bool gleicheNummer = (zeile.getArtikelId() < 1 || artikel->getId() < 1) && !nummer.isEmpty()
                                       && artikel->getArtikelnummer().compare(nummer, Qt::CaseInsensitive) == 0;
            if (gleicheId || gleicheNummer)
                treffer = offen.takeAt(i);
        }
        QString name = treffer.isNull() ? nummer : treffer->getArtikel()->getArtikelnummer();
        const QString beschreibung =
            treffer.isNull() ? zeile.getBeschreibung().simplified() : treffer->getArtikel()->getBeschreibung();
        if (!beschreibung.isEmpty())
            name += QStringLiteral(" ") + beschreibung;
        const Menge menge = treffer.isNull() ? zeile.getMenge() : treffer->getMenge();
        name += QStringLiteral(", ") + menge.toString(Menge::Name);
        m_abgelehnteZeilen.append(name);
        if (!treffer.isNull())
            m_abgelehnt.append(treffer);
    }
    if (!gefunden)
        return;
    for (int i = 0; i < auftrag.getBemerkungAnzahl(); ++i) {
        const QString text = auftrag.getBemerkungText(i).simplified();
        if (auftrag.getBemerkungTyp(i) == PelmoraBeleg::BemerkungFehler && !text.isEmpty()
            && !m_ablehnungsGruende.contains(text))
            m_ablehnungsGruende.append(text);
    }
}
