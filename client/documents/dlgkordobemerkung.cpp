/*
 * Collects a remark with pictures and, when a document is set, sends them under a record that is
 * begun before the request. accept() leads to sende(), which lets pruefeFruehere() settle older
 * sends of unknown outcome, begins the record, sends, closes the record and ends the dialog only
 * when the outcome is Erfasst. m_sendeSperre keeps accept() and reject() out meanwhile.
 * m_ueberholt carries the sends gone over from the check to the send, m_erfassterVermerk the filed
 * record to the destructor.
 */
#include "client/documents/dlgkordobemerkung.h"
#include "ui_dlgkordobemerkung.h"

#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/clienttype.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tzrekursionssperre.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"

DlgKordoBemerkung::DlgKordoBemerkung(QWidget *parent)
    : QDialog(parent), ui(new Ui::DlgKordoBemerkung)
{
    ui->setupUi(this);
    ui->But_senden->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    // Photos only; what is already stored on the server stays as it is.
    ui->Dokumente->setHinzufuegenEnabled(true);
    ui->Dokumente->setUmbenennenModus(WidIDDokumente::NurNeue);
    ui->Dokumente->setLoeschenModus(WidIDDokumente::NurNeue);
    ui->Dokumente->setDokumenteErlaubt(false);

    connect(ui->But_senden, &QPushButton::clicked, this, &DlgKordoBemerkung::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgKordoBemerkung::reject);

    ui->TextEdit_bemerkung->setFocus();
}

// The id is empty when this dialog filed nothing, for example after a cancel or when it only
// collected; the call is made all the same.
DlgKordoBemerkung::~DlgKordoBemerkung()
{
    KordoSendeAusgang::gelesen(m_erfassterVermerk);
}

QString DlgKordoBemerkung::getBemerkung() const
{
    return ui->TextEdit_bemerkung->toPlainText().trimmed();
}

QList<TzImage> DlgKordoBemerkung::getBilder() const
{
    return ui->Dokumente->getBilder();
}

void DlgKordoBemerkung::accept()
{
    // While the request is on its way the event loop runs; a second click
    // must not send the remark twice.
    if (m_sendeSperre > 0)
        return;
    if (ui->Dokumente->getDokumente().isEmpty() && getBemerkung().isEmpty()) {
        InfoBox::showInformation(tr("Es muss mindestens ein Dokument oder eine Bemerkung angegeben werden."));
        return;
    }
    // Without a document the dialog just closes, and the caller reads getBemerkung() and
    // getBilder().
    if (m_beleg.isNull()) {
        QDialog::accept();
        return;
    }
    sende();
}

// Qt routes Escape and the window's close button here as well, so neither takes the dialog away
// under a running request.
void DlgKordoBemerkung::reject()
{
    if (m_sendeSperre > 0)
        return;
    QDialog::reject();
}

// Asks the server about each open record and sorts them into arrived and still open. If none
// arrived, the clerk decides whether to send anyway; if one did, nothing goes out in this round.
bool DlgKordoBemerkung::pruefeFruehere()
{
    const QList<KordoVersandVermerk> vermerke =
        KordoSendeAusgang::getUnbekannteBemerkungen(m_beleg->getTyp(), m_beleg->getId());
    if (vermerke.isEmpty())
        return true;
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    KordoSendeAusgang::leiteFortschrittWeiter(request, this);
    const KordoSendeAusgang ausgang(request);
    QStringList angekommen;
    bool gleiche = false;
    QStringList erledigt;
    QList<KordoVersandVermerk> offen;
    Tz::setBusyStatus(true);
    for (const KordoVersandVermerk &vermerk : vermerke) {
        const KordoVersandVermerk::Befund befund = vermerk.pruefe(request);
        // One failed check ends the whole round before entferne() is reached, so records already
        // found to have arrived stay too and are asked about again on the next try.
        if (befund.stand == KordoVersandVermerk::Befund::NichtPruefbar) {
            Tz::setBusyStatus(false);
            InfoBox::showFehler(KordoSendeAusgang::getPruefFehler(KordoVersandVermerk::Bemerkung, ausgang.getGrund()));
            return false;
        }
        if (befund.stand == KordoVersandVermerk::Befund::Erfasst) {
            erledigt << vermerk.getId();
            angekommen << vermerk.getText();
            // The same remark means equal text and an equal number of pictures: a record with 2
            // pictures does not match the same text with 3. One match among several records is
            // enough.
            gleiche = gleiche || (vermerk.getText() == getBemerkung() && vermerk.getBildAnzahl() == getBilder().size());
        } else {
            // Nothing of it there yet: its request may still arrive.
            offen << vermerk;
        }
    }
    Tz::setBusyStatus(false);
    // Those that arrived have done their work; the others stay until their
    // own outcome is known.
    KordoVersandVermerk::entferne(erledigt);
    if (angekommen.isEmpty()) {
        // None of the records arrived, so one finding made up here stands for all of them; it only
        // supplies the sentence for the question.
        KordoVersandVermerk::Befund keine;
        keine.stand = KordoVersandVermerk::Befund::NichtErfasst;
        if (!KordoSendeAusgang::frageTrotzdem(KordoVersandVermerk::Bemerkung, offen,
                                              keine.getText(KordoVersandVermerk::Bemerkung)))
            return false;
        m_ueberholt = offen;
        return true;
    }
    Tz::logInfo(QStringLiteral("Bemerkung war bereits eingegangen"), m_beleg->getBelegnummer());
    if (gleiche) {
        InfoBox::showInformation(tr("Die Bemerkung ist beim Lieferanten zum Beleg %1 bereits eingegangen. Sie wurde "
                                    "nicht noch einmal gesendet.")
                                     .arg(m_beleg->getBelegnummer()));
        // The base method is called directly because the own accept() would return at the lock
        // that sende() holds. The result is still false, so that sende() stops.
        QDialog::accept();
        return false;
    }
    // What the clerk typed since differs from what arrived: it goes only on
    // the next "Senden".
    InfoBox::showInformation(tr("Die zuvor gesendete Bemerkung ist beim Lieferanten zum Beleg %1 bereits "
                                "eingegangen. Ihre geänderten Angaben wurden nicht gesendet; mit \"Senden\" senden Sie "
                                "sie zusätzlich.")
                                 .arg(m_beleg->getBelegnummer()));
    return false;
}

void DlgKordoBemerkung::sende()
{
    // Tied to this scope, so each early return below gives the lock back.
    TzRekursionsSperre sperre(m_sendeSperre);
    // An earlier try may have left its list, and the check returns true without touching it when
    // there are no open records.
    m_ueberholt.clear();
    if (!pruefeFruehere())
        return;
    // Read once, so that the record and the request describe the same remark and the same number
    // of pictures.
    const QString text = getBemerkung();
    const QList<TzImage> bilder = getBilder();
    // On disk before the request goes out: a send cut off by a kill, a
    // stopped wait or a time-out is known as such afterwards.
    KordoVersandVermerk vermerk = KordoSendeAusgang::beginneBemerkung(
        windowTitle(), m_beleg->getTyp(), m_beleg->getId(), m_beleg->getBelegnummer(), text, bilder.size());
    // No send without a begun record: the dialog stays open with what was entered.
    if (!KordoSendeAusgang::istBegonnen(vermerk))
        return;
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    KordoSendeAusgang::bereiteVor(request, KordoVersandVermerk::Bemerkung, this);
    const KordoSendeAusgang ausgang(request);
    Tz::setBusyStatus(true);
    request.setBelegBemerkung(m_beleg, text, bilder);
    Tz::setBusyStatus(false);
    // Comes before the branches, so that a failed or unknown outcome reaches the record as well.
    ausgang.schliesse(vermerk);
    if (ausgang.getAusgang() == KordoSendeAusgang::Erfasst)
        m_erfassterVermerk = vermerk.getId();
    if (ausgang.getAusgang() == KordoSendeAusgang::Erfasst) {
        Tz::logInfo(QStringLiteral("Bemerkung gesendet"), m_beleg->getBelegnummer());
        // The sends of unknown outcome it went over know it from now on.
        KordoSendeAusgang::merkeSpaeterErfasst(m_ueberholt, vermerk, m_beleg->getBelegnummer());
        QDialog::accept();
        return;
    }
    Tz::logWarning(QStringLiteral("Bemerkung nicht gesendet oder Ergebnis unbekannt"), m_beleg->getBelegnummer(),
                   ausgang.getGrund());
    ausgang.zeigeMeldung(KordoVersandVermerk::Bemerkung);
}
