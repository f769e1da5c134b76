/*
 * Lets the clerk return one or several lines of a delivered order and sends them to the supplier's
 * server as one credit note. A single line is edited in a plain form and several lines in a table,
 * and nearly every method branches on positionen.size(). Sending runs from accept() through
 * pruefeMengen() and buildAnfrage() to sende(), where the server is first asked about earlier
 * sends of unknown outcome for the same lines. That check, pruefeErfasst(), fills members which
 * nimmErfasste() then reads to work out what is still to be returned, so the order of the two
 * matters. m_sendeSperre spans the whole send and keeps accept() and reject() from running inside
 * it.
 */
#include "client/documents/dlgkordogutschrift.h"
#include "ui_dlgkordogutschrift.h"

#include "client/basket/kordopositionstable.h"
#include "client/documents/combokordodrucker.h"
#include "client/documents/kordobelegausgabe.h"
#include "client/documents/kordosendeausgang.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/pelmoraauftrag.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"
#include "utils/tzlog.h"
#include "utils/tzmengeneingabe.h"
#include "utils/tzrekursionssperre.h"
#include "utils/tztexts.h"
#include "utils/tzwidgetutils.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/views/tzvalidator.h"

#include <QHeaderView>
#include <QSet>

namespace {

// The amount without currency sign, then the percentage in brackets, as the
// table shows the fee.
QString gebuehrText(const Preis &gebuehr, const Prozent &prozent)
{
    return gebuehr.toString(false, Menge::getEins(), 2) + QStringLiteral(" (") + prozent.toString(true)
        + QLatin1Char(')');
}

// True for 1 and for -1: the second test negates the value and keeps the unit, so -1 is asked as
// 1. pruefeMengen() uses it to choose between the singular "kann" and the plural "können".
bool isPlusMinusEins(const Menge &menge)
{
    return menge.isEins() || Menge(-menge.toDouble(), menge.getEinheit()).isEins();
}

} // namespace

// Signals are connected before the fields are filled, so the slots can already run while the
// constructor works. positionen therefore has to be set in the initializer list, since the slots
// decide by its size which form is in use.
DlgKordoGutschrift::DlgKordoGutschrift(const QList<PelmoraPosition> &zeilen, QWidget *parent)
    : TzDialog(parent), ui(new Ui::DlgKordoGutschrift), positionen(zeilen)
{
    ui->setupUi(this);
    setWindowIcon(Tz::getIcon(Tz::IconGutschreiben));
    ui->But_senden->setIcon(Tz::getIcon(Tz::IconPlay));
    ui->But_abbrechen->setIcon(Tz::getIcon(Tz::IconAbbrechen));

    connect(ui->But_senden, &QPushButton::clicked, this, &DlgKordoGutschrift::accept);
    connect(ui->But_abbrechen, &QPushButton::clicked, this, &DlgKordoGutschrift::reject);
    connect(ui->Tab_artikel, &TzTable::contentChanged, this, &DlgKordoGutschrift::slotContentChanged);
    connect(ui->Lineed_menge, &QLineEdit::textChanged, this, &DlgKordoGutschrift::slotUpdateEinlagerungsGebuehr);

    KordoSettings *settings = KordoSettings::instance();
    ui->Combo_besteller->addItems(settings->getBestellerNamen());
    // Filling an empty combo box makes Qt select its first entry. Index -1 and the cleared text
    // undo that, so a name from the history is not sent unless the clerk picks it.
    ui->Combo_besteller->setCurrentIndex(-1);
    ui->Combo_besteller->clearEditText();
    ui->Combo_besteller->setFocus();

    QStringList kommissionen = settings->getConfig().getKordo().getKommissionen();
    // An empty QString equals a null one in Qt, so this drops both kinds of blank entry from the
    // configured list.
    kommissionen.removeAll(QString());
    ui->Combo_kommission->addItems(kommissionen);
    ui->Combo_kommission->setCurrentIndex(-1);
    ui->Combo_kommission->clearEditText();

    ui->Combo_bemerkung->addItems(settings->getBemerkungen());
    ui->Combo_bemerkung->setCurrentIndex(-1);
    ui->Combo_bemerkung->clearEditText();

    // Without lines there is nothing to credit. The dialog is not running yet while its
    // constructor is, hence the delayed reject; accept() checks for the empty list as well.
    if (positionen.isEmpty()) {
        rejectLater();
    } else if (positionen.size() == 1) {
        initEinePosition();
    } else {
        initTabelle();
    }
    // QLineEdit reports textChanged only when the text differs from before, so an empty proposal
    // would not trigger the slot. This call makes sure the fee fields of the single form are shown
    // or hidden in that case too.
    slotUpdateEinlagerungsGebuehr();
}

// The entered name and remark go into the history however the dialog ends, also after a cancel.
// m_erfassterVermerk is set in sende() only when the credit note was recorded, so the record
// counts as read once the dialog is gone.
DlgKordoGutschrift::~DlgKordoGutschrift()
{
    KordoSendeAusgang::gelesen(m_erfassterVermerk);
    KordoSettings *settings = KordoSettings::instance();
    settings->addBestellerName(ui->Combo_besteller->currentText());
    settings->addBemerkung(ui->Combo_bemerkung->currentText());
}

// The printer is kept as the data value of its entry, not as its index, so setAngaben() can find
// it again in a list with another order.
DlgKordoGutschrift::Angaben DlgKordoGutschrift::getAngaben() const
{
    Angaben angaben;
    angaben.bestellnummer = ui->Lineed_bestellnummer->text();
    angaben.besteller = ui->Combo_besteller->currentText();
    angaben.kommission = ui->Combo_kommission->currentText();
    angaben.bemerkung = ui->Combo_bemerkung->currentText();
    angaben.drucker = Tz::getComboDataInt(ui->Combo_drucker);
    return angaben;
}

void DlgKordoGutschrift::setAngaben(const Angaben &angaben)
{
    ui->Lineed_bestellnummer->setText(angaben.bestellnummer);
    ui->Combo_besteller->setEditText(angaben.besteller);
    ui->Combo_kommission->setEditText(angaben.kommission);
    ui->Combo_bemerkung->setEditText(angaben.bemerkung);
    // findData() returns -1 for a printer that is not in the list. In that case, or with a
    // negative stored value, the present selection stays.
    const int drucker = ui->Combo_drucker->findData(angaben.drucker);
    if (angaben.drucker >= 0 && drucker >= 0)
        ui->Combo_drucker->setCurrentIndex(drucker);
}

// Maps line ids to the quantities now entered. In the single form a text that fails the check
// yields an empty hash, so callers need a default for a missing id, as nimmErfasste() passes one.
// The table's values are taken as the cells hold them.
QHash<int, Menge> DlgKordoGutschrift::getMengen() const
{
    QHash<int, Menge> mengen;
    if (positionen.size() == 1) {
        const PelmoraPosition &position = positionen.constFirst();
        Menge menge;
        if (KordoPositionsTable::pruefeRueckgabemenge(ui->Lineed_menge->text(), position, &menge).isEmpty())
            mengen.insert(position.getId(), menge);
        return mengen;
    }
    const TzTable *tab = ui->Tab_artikel;
    for (int row = 0; row < tab->rowCount(); ++row)
        mengen.insert(tab->getInteger(row, SpId), tab->getMenge(row, SpMenge));
    return mengen;
}

// The fee depends on the quantity being returned, so it has to be worked out anew after each
// change of a quantity; slotUpdateEinlagerungsGebuehr() does this for both forms.
Preis DlgKordoGutschrift::getEinlagerungsGebuehr(const PelmoraPosition &position, const Menge &menge)
{
    return Preis(position.getEinzelpreisNetto(), menge, position.getWiedereinlagerungsgebuehr());
}

// Needs exactly one line in positionen. The field is filled with the proposed quantity
// (getGutschriftsmenge()), while the upper limit tested in pruefeMengen() is the open quantity;
// the two can differ when a smaller return was chosen before.
void DlgKordoGutschrift::initEinePosition()
{
    ui->Tab_artikel->hide();
    const PelmoraPosition &position = positionen.constFirst();
    ui->Lblv_artikelnummer->setText(position.getArtikelnummer());
    ui->Lblv_beschreibung->setText(position.getBeschreibung());
    ui->Lblv_hersteller->setText(position.getHersteller());

    const Menge menge = position.getGutschriftsmenge();
    ui->Lineed_menge->setText(menge.toString(Menge::Symbol));
    ui->Lineed_menge->setValidator(new MengenValidator(ui->Lineed_menge, menge.isStueck() ? 0 : 1, 0));
    // What the field holds until a quantity is taken from it: the whole open
    // quantity proposed, or a quantity chosen for the return before.
    TzMengenFeld::setGenommen(ui->Lineed_menge, ui->Lineed_menge->text());
    const QString einheit = menge.getEinheitText(Menge::Symbol);
    ui->Lblv_einheit->setText(einheit);
    ui->Lblv_einheit->setVisible(!einheit.isEmpty());
    resize(minimumSizeHint());
}

void DlgKordoGutschrift::initTabelle()
{
    ui->Wid_ein_artikel->hide();
    TzTable *tab = ui->Tab_artikel;
    // In the order of the column numbers.
    tab->setSpalten({{TzItem::TypInteger, QString()},
                     {TzItem::TypMenge, tr("Menge")},
                     {TzItem::TypPreis, tr("Gebühr")},
                     {TzItem::TypString, tr("Artikelnummer")},
                     {TzItem::TypString, tr("Hersteller")},
                     {TzItem::TypString, tr("Beschreibung")}});
    // The hidden id ties a row to its line. The table can be sorted, so a row number says nothing
    // about the index in positionen, and getZeilenPosition() searches by this id instead.
    tab->setColumnHidden(SpId, true);
    tab->setSelectionMode(QAbstractItemView::NoSelection);
    tab->setSortingEnabled(true);
    tab->verticalHeader()->hide();

    tab->setRowCount(positionen.size());
    for (int row = 0; row < positionen.size(); ++row) {
        const PelmoraPosition &position = positionen.at(row);
        tab->setInteger(row, SpId, position.getId());
        tab->setMenge(row, SpMenge, position.getGutschriftsmenge());
        tab->setEditable(row, SpMenge, true);
        tab->setString(row, SpArtikelnummer, position.getArtikelnummer());
        tab->setString(row, SpHersteller, position.getHersteller());
        tab->setString(row, SpBeschreibung, position.getBeschreibung());
    }
    // Has to run before the columns are measured: it writes the fee texts and decides whether the
    // fee column is shown at all, and both change the width the window is fitted to.
    slotUpdateEinlagerungsGebuehr();
    tab->adjustAllColumns(0, -1);
    tab->fitWindowToColumns(12);
    // Only the table form keeps its size: the form of one line always opens
    // as small as it can be.
    rememberGeometry(QString(), size());
}

// Returns a copy of the line whose id stands in the row's hidden column, or a default-constructed
// position if no line has that id. Using positionen.at(row) instead would pick the wrong line as
// soon as the table is sorted.
PelmoraPosition DlgKordoGutschrift::getZeilenPosition(int row) const
{
    const int id = ui->Tab_artikel->getInteger(row, SpId);
    for (const PelmoraPosition &position : positionen) {
        if (position.getId() == id)
            return position;
    }
    return PelmoraPosition();
}

// Reads the field against the first line, so positionen must not be empty; the callers test for
// exactly one line first. It reports no error, which is why pruefeMengen() examines the text
// separately.
Menge DlgKordoGutschrift::getEinzelMenge() const
{
    return KordoPositionsTable::leseRueckgabemenge(ui->Lineed_menge->text(), positionen.constFirst());
}

// Recomputes the fees from the quantities now on screen. It runs at the end of the constructor, on
// each change of the single field and after each edit of a quantity cell.
void DlgKordoGutschrift::slotUpdateEinlagerungsGebuehr()
{
    if (positionen.size() == 1) {
        const PelmoraPosition &position = positionen.constFirst();
        const bool gebuehr = position.hasWiedereinlagerungsgebuehr();
        ui->Lblv_gebuehr_preis->setText(
            getEinlagerungsGebuehr(position, getEinzelMenge()).toString(true, Menge::getEins(), 2));
        ui->Lblv_gebuehr_prozent->setText(gebuehr ? QStringLiteral("(%1)").arg(
                                                        position.getWiedereinlagerungsgebuehr().toString(true))
                                                  : QString());
        for (QWidget *feld : {ui->Lblf_gebuehr, ui->Lblv_gebuehr_preis, ui->Lblv_gebuehr_prozent})
            feld->setVisible(gebuehr);
        return;
    }
    // Only the empty list gets this far with fewer than two lines. The table was not set up then,
    // so there are no columns to write to.
    if (positionen.size() < 2)
        return;

    TzTable *tab = ui->Tab_artikel;
    bool gebuehrSichtbar = false;
    for (int row = 0; row < tab->rowCount(); ++row) {
        const PelmoraPosition position = getZeilenPosition(row);
        const Preis gebuehr = getEinlagerungsGebuehr(position, tab->getMenge(row, SpMenge));
        // The cell keeps the price as its value, while the display text adds the percentage.
        tab->setPreis(row, SpGebuehr, gebuehr);
        tab->setDisplayText(row, SpGebuehr, gebuehrText(gebuehr, position.getWiedereinlagerungsgebuehr()));
        tab->getItem(row, SpGebuehr)->setTextColor(Tz::getFarbeRot());
        tab->refreshCell(row, SpGebuehr);
        // One line with a fee is enough to show the column. With three lines of which one carries
        // a fee the column appears for all three; with none it is hidden below.
        gebuehrSichtbar = gebuehrSichtbar || position.hasWiedereinlagerungsgebuehr();
    }
    tab->setColumnHidden(SpGebuehr, !gebuehrSichtbar);
}

// Reacts to edits of the quantity column only. The fee column is written by
// slotUpdateEinlagerungsGebuehr(), which this slot calls, so answering to that column as well
// could make the two call each other.
void DlgKordoGutschrift::slotContentChanged(int row, int col, QVariant content)
{
    TzTable *tab = ui->Tab_artikel;
    if (col != SpMenge || row < 0 || row >= tab->rowCount())
        return;
    const PelmoraPosition position = getZeilenPosition(row);
    Menge menge;
    const QString fehler = KordoPositionsTable::pruefeRueckgabemenge(content, position, &menge);
    if (!fehler.isEmpty())
        TzMengenFeld::weiseAb(tab, row, SpMenge, fehler);
    // Runs after a refused entry too, so the fee is computed from what the cell holds once the
    // refusal has been handled.
    slotUpdateEinlagerungsGebuehr();
}

// Returns true only if all quantities may be sent; otherwise the clerk has been told why and the
// dialog stays open for a correction. The single form checks its text step by step here, whereas
// the table relies on slotContentChanged() having checked the typed text and tests the stored
// values once more.
bool DlgKordoGutschrift::pruefeMengen()
{
    if (positionen.size() == 1) {
        const PelmoraPosition &position = positionen.constFirst();
        const Menge menge = getEinzelMenge();
        const Menge offen = position.getOffeneGutschriftsmenge();
        // A text that is no quantity of this line is refused as typed.
        QString fehler = TzMengenFeld::pruefe(ui->Lineed_menge, Tz::MengenRegel::fuer(offen));
        // Each test applies only if the ones before found nothing, so the clerk gets one message,
        // the most basic one. With 5 open, 0 is refused as not positive and 7 with "Es können
        // maximal"; with 1 open, 2 is refused with "Es kann maximal".
        if (fehler.isEmpty() && !menge.isPositive()) {
            fehler = tr("Es muss eine positive Menge angegeben werden.");
        } else if (fehler.isEmpty() && menge > offen) {
            const QString text = isPlusMinusEins(offen) ? tr("Es kann maximal %1 gutgeschrieben werden.")
                                                        : tr("Es können maximal %1 gutgeschrieben werden.");
            fehler = text.arg(offen.toString(Menge::Name));
        } else if (fehler.isEmpty()) {
            // Decimals for a line counted in pieces; the field's validator
            // keeps them out as the user types, not when a text is set.
            fehler = position.checkRueckgabemenge(menge);
        }
        if (fehler.isEmpty()) {
            TzMengenFeld::setGenommen(ui->Lineed_menge, ui->Lineed_menge->text());
            return true;
        }
        TzMengenFeld::weiseAb(ui->Lineed_menge, fehler);
        return false;
    }

    TzTable *tab = ui->Tab_artikel;
    // Stops at the first row that fails and moves the cursor there, so several wrong rows are
    // reported one at a time, one for each attempt to send.
    for (int row = 0; row < tab->rowCount(); ++row) {
        const QString fehler = getZeilenPosition(row).checkRueckgabemenge(tab->getMenge(row, SpMenge));
        if (fehler.isEmpty())
            continue;
        // A quantity the cell took when it was typed; it stays.
        InfoBox::showWarnung(fehler);
        tab->setCurrentCell(row, SpMenge);
        return false;
    }
    return true;
}

// Collects header fields and lines into the request without changing the dialog. zeilenAnzahl
// returns how many lines were really added, which can be fewer than are shown; accept() treats 0
// as nothing to send.
PelmoraAuftragsAnfrage DlgKordoGutschrift::buildAnfrage(int &zeilenAnzahl) const
{
    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Gutschrift);
    anfrage.setBemerkung(ui->Combo_bemerkung->currentText().simplified());
    anfrage.setBestellername(ui->Combo_besteller->currentText().simplified());
    anfrage.setBestellnummer(ui->Lineed_bestellnummer->text().simplified());
    anfrage.setKommission(ui->Combo_kommission->currentText());
    anfrage.setDruckausgabe(ComboKordoDrucker::getDruckausgabe(Tz::getComboDataInt(ui->Combo_drucker)));
    anfrage.setPositionsIds(true);

    // Only lines the server knows can be credited; a line without an id or
    // without an open quantity would be refused as a whole request.
    zeilenAnzahl = 0;
    // The filter has to stay the same as in getSendbarePositionen(): sende() looks up the
    // request's lines there by id, and a line missing there would be sent without entering the
    // send's record. Of three lines, one without an id and one with nothing open, only the third
    // is added and the count is 1.
    const auto fuegeHinzu = [&anfrage, &zeilenAnzahl](const PelmoraPosition &position, const Menge &menge) {
        if (!position.hasId() || !position.getOffeneGutschriftsmenge().isPositive())
            return;
        anfrage.addPositionsId(position.getId(), menge);
        ++zeilenAnzahl;
    };
    if (positionen.size() == 1) {
        fuegeHinzu(positionen.constFirst(), getEinzelMenge());
    } else {
        const TzTable *tab = ui->Tab_artikel;
        for (int row = 0; row < tab->rowCount(); ++row)
            fuegeHinzu(getZeilenPosition(row), tab->getMenge(row, SpMenge));
    }
    return anfrage;
}

// The checks go from cheap to final: lock, supplier setting, quantities, number of lines. A wrong
// quantity leaves the dialog open, while a disabled supplier or an empty request closes it,
// because no entry made here could change that.
void DlgKordoGutschrift::accept()
{
    // A click that arrives while the server is asked (its event loop runs)
    // must not send the request twice.
    if (m_sendeSperre > 0 || positionen.isEmpty())
        return;

    const PelmoraConfig::Kordo &kordo = KordoSettings::instance()->getConfig().getKordo();
    if (!kordo.isBestellungEnabled()) {
        InfoBox::showInformation(tr("Beim Lieferanten %1 ist die Bestellmöglichkeit deaktiviert. Es kann daher "
                                    "keine Rückgabe angemeldet werden.")
                                     .arg(kordo.getKontaktFirma())
                                     .simplified());
        QDialog::reject();
        return;
    }

    if (!pruefeMengen())
        return;

    int zeilenAnzahl = 0;
    const PelmoraAuftragsAnfrage anfrage = buildAnfrage(zeilenAnzahl);
    if (zeilenAnzahl == 0) {
        InfoBox::showHinweis(tr("Es sind keine Positionen für die Rückgabe vorhanden."));
        QDialog::reject();
        return;
    }
    sende(anfrage);
}

// Sends the request, unless an earlier send of the same lines turns out to be recorded already.
// Each early return leaves the dialog open with its entries so the clerk can try again, except
// after nimmErfasste(), which closes it.
void DlgKordoGutschrift::sende(const PelmoraAuftragsAnfrage &anfrage)
{
    // Held until the function returns, and so also while message boxes and the request run their
    // own event loops. accept() and reject() both test the counter.
    TzRekursionsSperre sperre(m_sendeSperre);
    const QList<PelmoraPosition> sendbar = getSendbarePositionen();
    // The sends of unknown outcome this one goes over, with the clerk's word.
    QList<KordoVersandVermerk> ueberholt;
    if (hatUnbekannteSendung()) {
        // The credit note sent before may have been recorded: it is not
        // sent twice.
        QStringList gutgeschrieben;
        QString grund;
        switch (pruefeErfasst(gutgeschrieben, grund)) {
        case NichtPruefbar:
            InfoBox::showFehler(KordoSendeAusgang::getPruefFehler(KordoVersandVermerk::Gutschrift, grund));
            return;
        case TeilweiseErfasst:
            InfoBox::showWarnung(
                (m_erfassteGutschriften.isEmpty()
                     ? tr("Für einen Teil der Positionen ist beim Lieferanten bereits eine Gutschrift erfasst:")
                     : tr("Für einen Teil der Positionen ist beim Lieferanten bereits eine Gutschrift erfasst (%1):")
                           .arg(m_erfassteGutschriften.join(QStringLiteral(", "))))
                + QStringLiteral("\n\u2022 ") + gutgeschrieben.join(QStringLiteral("\n\u2022 "))
                + QStringLiteral("\n\n")
                + tr("Die Gutschrift wird daher nicht noch einmal gesendet. Bitte sehen Sie unter \"Rechnungen\" "
                     "nach, was gutgeschrieben wurde, und suchen Sie die übrigen Positionen neu."));
            return;
        case Erfasst:
            // The outcome is known now, so these lines no longer count as sent with an unknown
            // result. nimmErfasste() reads the quantities and header that pruefeErfasst() has just
            // stored.
            KordoSendeAusgang::vergiss(KordoVersandVermerk::Gutschrift, getIds(sendbar));
            Tz::logInfo(QStringLiteral("Gutschrift war bereits erfasst"), gutgeschrieben.join(QStringLiteral("; ")));
            nimmErfasste(anfrage);
            return;
        case NichtErfasst: {
            // Nothing of it credited yet; its request may still arrive.
            ueberholt = KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Gutschrift, getIds(sendbar));
            // A finding built by hand, only to get its text for the question. If the clerk
            // declines, nothing is sent; if he agrees, ueberholt keeps the older records so that
            // they can be linked to this send after it succeeds.
            KordoVersandVermerk::Befund keine;
            keine.stand = KordoVersandVermerk::Befund::NichtErfasst;
            if (!KordoSendeAusgang::frageTrotzdem(KordoVersandVermerk::Gutschrift, ueberholt,
                                                  keine.getText(KordoVersandVermerk::Gutschrift)))
                return;
            break;
        }
        }
    }

    // Read before the request goes out, so that printing further down follows the choice made at
    // sending time and not a later state of the combo box.
    const int druckertyp = Tz::getComboDataInt(ui->Combo_drucker);
    // The lines as sent, with their quantities, for the send's record.
    QList<PelmoraPosition> gesendet;
    // The quantity comes from the request and the remaining data from the dialog's line: with 5
    // open and 2 entered the record holds 2. The inner loop works on a copy, so positionen keeps
    // its own quantities.
    for (const PelmoraPosition &zeile : anfrage.getPositionen(0)) {
        for (PelmoraPosition position : sendbar) {
            if (position.getId() != zeile.getId())
                continue;
            position.setIdMenge(position.getId(), zeile.getMenge());
            gesendet.append(position);
            break;
        }
    }
    // The record is opened before the request is made. If no usable answer arrives, it is what
    // hatUnbekannteSendung() finds at the next attempt; therefore nothing is sent when it could
    // not be begun.
    KordoVersandVermerk vermerk =
        KordoSendeAusgang::beginne(KordoVersandVermerk::Gutschrift, windowTitle(), gesendet, {}, &anfrage);
    if (!KordoSendeAusgang::istBegonnen(vermerk))
        return;
    Tz::setBusyStatus(true);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    KordoSendeAusgang::bereiteVor(request, KordoVersandVermerk::Gutschrift, this);
    // Tied to the request before createAuftrag() runs and asked for the outcome afterwards.
    KordoSendeAusgang ausgang(request);
    const PelmoraAuftrag auftrag = request.createAuftrag(anfrage);
    Tz::setBusyStatus(false);
    // A reply without the order that records the credit note is no success
    // (the caller would drop lines that may not be credited), nor a refusal.
    ausgang.setBelegGenannt(auftrag.getId() > 0);
    // Comes after the order id was examined, so that a reply with id 0 is not closed as a recorded
    // credit note.
    ausgang.schliesse(vermerk);
    if (ausgang.getAusgang() == KordoSendeAusgang::Erfasst)
        m_erfassterVermerk = vermerk.getId();

    switch (ausgang.getAusgang()) {
    case KordoSendeAusgang::Erfasst:
        break;
    case KordoSendeAusgang::Unbekannt:
        Tz::logWarning(QStringLiteral("Gutschrift nicht gesendet oder Ergebnis unbekannt"), ausgang.getGrund());
        ausgang.zeigeMeldung(KordoVersandVermerk::Gutschrift);
        return;
    default:
        Tz::logWarning(QStringLiteral("Gutschrift vom Server abgewiesen"), ausgang.getGrund());
        // Once set it stays set: a later attempt in the same dialog that fails for another reason
        // does not clear an earlier refusal.
        m_abgewiesen = m_abgewiesen || ausgang.getAusgang() == KordoSendeAusgang::Abgewiesen;
        ausgang.zeigeMeldung(KordoVersandVermerk::Gutschrift);
        return;
    }

    // The sends it went over know it from now on.
    KordoSendeAusgang::merkeSpaeterErfasst(ueberholt, vermerk, auftrag.getBelegnummer());
    hide();
    Tz::logInfo(QStringLiteral("Gutschrift gesendet: ") + auftrag.getBelegnummer(),
                Tz::getAnzahlText(anfrage.getPositionAnzahl(0), QStringLiteral("1 Position"),
                                  QStringLiteral("%d Positionen")));
    // The clerk reads first that the credit note is filed: a box about its
    // print read before it would make him file it again.
    InfoBox::showInformation(
        tr("Die Gutschrift wurde erfolgreich im Auftrag %1 erfasst.").arg(auftrag.getBelegnummer()));
    // What counts as print output depends on the printer type: the PDF for AlsPdf, the print
    // outputs for the others. A reply that has only print outputs while a PDF was chosen therefore
    // takes the last branch and the document is requested by its order id.
    if (druckertyp == KordoBelegAusgabe::NichtDrucken) {
        KordoSettings::instance()->setLetzterDruckertyp(KordoBelegAusgabe::NichtDrucken);
    } else if (druckertyp == KordoBelegAusgabe::AlsPdf ? !auftrag.getPdf().isEmpty()
                                                       : !auftrag.getDruckausgaben().isEmpty()) {
        KordoBelegAusgabe::printBelegDaten(&auftrag, druckertyp);
    } else {
        // An answer without the print output: the document is asked for
        // by itself, as any document is put out.
        KordoBelegAusgabe::printBeleg(PelmoraBeleg::Auftrag, auftrag.getId(), druckertyp, auftrag.getBelegnummer());
    }
    // The base class is called directly, because this class's accept() would return at once while
    // the lock is held, and its purpose is to start a send.
    QDialog::accept();
}

// Closes the dialog for a credit note that was recorded by an earlier send. Line by line it
// compares what is asked now with what was credited and what is still open, collects the
// remainders in m_reste and m_nochOffen, and tells the clerk the result in one message. It needs
// the maps filled by pruefeErfasst() in the same attempt.
void DlgKordoGutschrift::nimmErfasste(const PelmoraAuftragsAnfrage &jetzt)
{
    // This ending also closes with QDialog::accept(), like a fresh send; the flag is set only here
    // and tells the two apart.
    m_bereitsErfasst = true;
    m_reste.clear();
    m_nochOffen.clear();
    const QHash<int, Menge> gefragt = getMengen();
    QStringList gebucht;
    QStringList offen;
    QStringList weniger;
    QStringList nochOffen;
    for (const PelmoraPosition &position : getSendbarePositionen()) {
        const int id = position.getId();
        const QString artikel = tr("%1 von %2").arg(position.getArtikelnummer(), position.getHersteller()).simplified();
        const Menge gutgeschrieben = m_gutgeschrieben.value(id);
        // A record of an older client kept no open quantity: how much was
        // credited is not known, and nothing is taken for a rest.
        if (!gutgeschrieben.isPositive()) {
            gebucht << tr("%1: nicht mehr offen").arg(artikel);
            continue;
        }
        gebucht << tr("%1: %2").arg(artikel, gutgeschrieben.toString(Menge::Name));
        const Menge offenJetzt = m_offenJetzt.value(id);
        // Without a usable entry the credited quantity stands in for the wanted one, so the line
        // shows neither a remainder nor a difference.
        const Menge verlangt = gefragt.value(id, gutgeschrieben);
        if (verlangt < gutgeschrieben) {
            weniger << tr("%1: %2 gutgeschrieben, jetzt %3 angegeben")
                           .arg(artikel, gutgeschrieben.toString(Menge::Name), verlangt.toString(Menge::Name));
        }
        // The remainder is what is asked beyond the credited quantity, limited to what is open.
        // Credited 3, asked 5, open 4 gives 2; with only 1 open it gives 1. Asked 2 gives -1,
        // which is listed as less than credited and leaves no remainder to send.
        Menge rest = verlangt - gutgeschrieben;
        if (rest > offenJetzt)
            rest = offenJetzt;
        if (!rest.isPositive()) {
            // Nothing more asked now, but the line is not all returned.
            if (offenJetzt.isPositive()) {
                PelmoraPosition bleibt = position;
                bleibt.setOffeneGutschriftsmenge(offenJetzt);
                m_nochOffen << bleibt;
                nochOffen << tr("%1: %2").arg(artikel, offenJetzt.toString(Menge::Name));
            }
            continue;
        }
        PelmoraPosition bleibt = position;
        bleibt.setOffeneGutschriftsmenge(offenJetzt);
        // The remainder becomes the proposed quantity and offenJetzt the limit, the two values
        // this dialog reads when it is opened with such a line.
        bleibt.setGutschriftsmenge(rest);
        m_reste << bleibt;
        offen << tr("%1: %2").arg(artikel, rest.toString(Menge::Name));
    }
    const QString punkt = QStringLiteral("\n\u2022 ");
    QString text = (m_erfassteGutschriften.isEmpty()
                        ? tr("Die Gutschrift ist beim Lieferanten bereits erfasst. Sie wurde nicht noch einmal gesendet "
                             "und steht unter \"Rechnungen\". Gutgeschrieben wurden:")
                        : tr("Die Gutschrift ist beim Lieferanten bereits erfasst. Sie wurde nicht noch einmal gesendet "
                             "und steht unter \"Rechnungen\" als %1. Gutgeschrieben wurden:")
                              .arg(m_erfassteGutschriften.join(QStringLiteral(", "))))
                   + punkt + gebucht.join(punkt);
    if (!offen.isEmpty()) {
        text += QStringLiteral("\n\n")
                + tr("Noch nicht gutgeschrieben ist, was Sie jetzt zusätzlich angegeben haben:") + punkt + offen.join(punkt)
                + QStringLiteral("\n\n")
                + tr("Es bleibt in der Liste zur Rückgabe offen; senden Sie dafür bitte eine eigene Gutschrift.");
        Tz::logInfo(QStringLiteral("Gutschrift: Rest bleibt offen"), offen.join(QStringLiteral("; ")));
    }
    // What the recorded credit note holds and the clerk no longer asks:
    // less now, or other header fields. A recorded credit note is not
    // changed from here; the clerk reads what stands in it.
    const QStringList geaendert = getGeaenderteAngaben(jetzt);
    if (!weniger.isEmpty()) {
        text += QStringLiteral("\n\n") + tr("Die erfasste Gutschrift enthält mehr, als Sie jetzt angegeben haben:")
                + punkt + weniger.join(punkt);
    }
    if (!geaendert.isEmpty()) {
        text += QStringLiteral("\n\n")
                + tr("Ihre geänderten Angaben wurden nicht übernommen; die erfasste Gutschrift trägt die des ersten "
                     "Sendens:")
                + punkt + geaendert.join(punkt);
    }
    // Said once for both cases, smaller quantities and changed header fields, since neither can be
    // corrected by sending again.
    if (!weniger.isEmpty() || !geaendert.isEmpty()) {
        text += QStringLiteral("\n\n")
                + tr("Eine erfasste Gutschrift kann von hier aus nicht mehr geändert werden; bitte klären Sie "
                     "Änderungen mit dem Lieferanten.");
        Tz::logInfo(QStringLiteral("Gutschrift: erfasst anders als jetzt angegeben"),
                    (weniger + geaendert).join(QStringLiteral("; ")));
    }
    // What the clerk no longer asks for stays open at the supplier, and listed.
    if (!nochOffen.isEmpty()) {
        text += QStringLiteral("\n\n") + tr("Beim Lieferanten ist noch zur Rückgabe offen:") + punkt
                + nochOffen.join(punkt) + QStringLiteral("\n\n")
                + tr("Es bleibt mit dieser Menge in der Liste zur Rückgabe.");
        Tz::logInfo(QStringLiteral("Gutschrift: Rest beim Lieferanten offen"), nochOffen.join(QStringLiteral("; ")));
    }
    hide();
    InfoBox::showInformation(text);
    QDialog::accept();
}

// The lines that can take part in a send at all: known to the server by an id and with something
// left to return. The check for earlier sends works on the same selection, so lines that would not
// be sent cannot block one.
QList<PelmoraPosition> DlgKordoGutschrift::getSendbarePositionen() const
{
    // As buildAnfrage takes them.
    QList<PelmoraPosition> sendbar;
    for (const PelmoraPosition &position : positionen) {
        if (position.hasId() && position.getOffeneGutschriftsmenge().isPositive())
            sendbar.append(position);
    }
    return sendbar;
}

// Answers from the stored send records and does not contact the server; pruefeErfasst() does that.
bool DlgKordoGutschrift::isErgebnisUnbekannt(int positionsId)
{
    return KordoSendeAusgang::isUnbekannt(KordoVersandVermerk::Gutschrift, positionsId);
}

// A single line with an unknown outcome is enough, because the lines go out together in one
// request.
bool DlgKordoGutschrift::hatUnbekannteSendung() const
{
    for (const PelmoraPosition &position : getSendbarePositionen()) {
        if (isErgebnisUnbekannt(position.getId()))
            return true;
    }
    return false;
}

// Compares the header of the recorded send with the fields of the present request and returns one
// text for each field that differs. It relies on pruefeErfasst() having stored that header.
QStringList DlgKordoGutschrift::getGeaenderteAngaben(const PelmoraAuftragsAnfrage &jetzt) const
{
    // A record of an older client kept no header: nothing to compare.
    if (!m_erfassteAngaben.gesetzt)
        return {};
    QStringList geaendert{
        KordoSendeAusgang::getAbweichung(tr("Bestellnummer"), m_erfassteBestellnummer, jetzt.getBestellnummer()),
        KordoSendeAusgang::getAbweichung(tr("Besteller"), m_erfassteAngaben.besteller, jetzt.getBestellername()),
        KordoSendeAusgang::getAbweichung(tr("Kommission"), m_erfassteAngaben.kommission, jetzt.getKommission()),
        KordoSendeAusgang::getAbweichung(tr("Bemerkung"), m_erfassteAngaben.bemerkung, jetzt.getBemerkung())
    };
    // Fields without a difference leave an empty text, which must not show up as a blank bullet in
    // the message.
    geaendert.removeAll(QString());
    return geaendert;
}

QList<int> DlgKordoGutschrift::getIds(const QList<PelmoraPosition> &zeilen)
{
    QList<int> ids;
    for (const PelmoraPosition &zeile : zeilen)
        ids.append(zeile.getId());
    return ids;
}

// Asks the server about each earlier send of unknown outcome that concerns these lines.
// gutgeschrieben has to be passed in empty, since the result depends on whether it still is at the
// end; grund is filled only for NichtPruefbar.
DlgKordoGutschrift::Pruefung DlgKordoGutschrift::pruefeErfasst(QStringList &gutgeschrieben, QString &grund)
{
    const QList<PelmoraPosition> sendbar = getSendbarePositionen();
    const QList<int> ids = getIds(sendbar);
    PelmoraClientRequest request(KordoSettings::instance()->getAktuellesProfil(), ClientKordo, this);
    KordoSendeAusgang::leiteFortschrittWeiter(request, this);
    const KordoSendeAusgang ausgang(request);
    // The records say what was open when the first send began: the lines the
    // dialog holds now may have been searched again since, with what the
    // server left open after it filed the credit note.
    QSet<int> erfasst;
    // The dialog can stay open after a check and run another one, so findings of the previous
    // attempt are cleared before new ones are gathered.
    m_gutgeschrieben.clear();
    m_offenJetzt.clear();
    m_erfassteAngaben = KordoVersandVermerk::Bestellangaben();
    m_erfassteBestellnummer.clear();
    m_erfassteGutschriften.clear();
    Tz::setBusyStatus(true);
    for (const KordoVersandVermerk &vermerk : KordoSendeAusgang::getUnbekannte(KordoVersandVermerk::Gutschrift, ids)) {
        KordoVersandVermerk::Befund befund = vermerk.pruefe(request);
        // One record that cannot be checked ends the whole check, as the others could not rule out
        // a double credit. The busy state has to be reset on this way out too. The members may be
        // half filled then, but the caller only shows the reason and returns.
        if (befund.stand == KordoVersandVermerk::Befund::NichtPruefbar) {
            Tz::setBusyStatus(false);
            grund = ausgang.getGrund();
            return NichtPruefbar;
        }
        gutgeschrieben << befund.texte;
        // The clerk reads by which numbers to find it.
        vermerk.findeGutschrift(request, befund);
        if (!befund.getGutschriftName().isEmpty() && !m_erfassteGutschriften.contains(befund.getGutschriftName()))
            m_erfassteGutschriften << befund.getGutschriftName();
        // The header of the send the server recorded, the older one's first.
        if (!befund.positionsIds.isEmpty() && !m_erfassteAngaben.gesetzt) {
            m_erfassteAngaben = vermerk.getBestellangaben();
            m_erfassteBestellnummer = vermerk.getReferenz();
        }
        for (const int id : befund.positionsIds) {
            // An earlier send may have held lines that are not in this dialog; they must not count
            // towards the comparison of sizes at the end.
            if (!ids.contains(id))
                continue;
            erfasst.insert(id);
            // Two sends of unknown outcome of one line: the older one's
            // record counts both.
            const Menge menge = befund.gutgeschrieben.value(id);
            // The larger quantity wins and the two are not added up: records with 5 and 2 for the
            // same line give 5, whichever comes first.
            if (!m_gutgeschrieben.contains(id) || m_gutgeschrieben.value(id) < menge)
                m_gutgeschrieben.insert(id, menge);
            m_offenJetzt.insert(id, befund.offen.value(id));
        }
    }
    Tz::setBusyStatus(false);
    if (gutgeschrieben.isEmpty())
        return NichtErfasst;
    // erfasst is a set, so a line found in two records counts once. Two of three sendable lines
    // give TeilweiseErfasst, and so does a finding that names none of the dialog's lines.
    return erfasst.size() == sendbar.size() ? Erfasst : TeilweiseErfasst;
}

// Qt routes the Escape key and the closing of the window through here as well as the cancel
// button. While a send is running all of them are ignored, so the dialog is not closed before the
// outcome has been handled.
void DlgKordoGutschrift::reject()
{
    if (m_sendeSperre > 0)
        return;
    QDialog::reject();
}
