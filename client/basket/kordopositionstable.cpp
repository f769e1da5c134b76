/*
 * Shows the lines of an order, invoice, return or similar document as table rows and keeps the
 * positions behind them in m_positionen. The list m_zeilenSchluessel runs parallel to it and
 * holds, at the same index, the record id of the row that shows the position, so the link does not
 * depend on row numbers. Filling, adding and updating all end in setZeile, which writes the cells
 * of one row; after a fill or an addition the optional columns are decided first and the widths
 * adjusted last. A return quantity typed by the user is checked, stored in the position, and the
 * row is then written again from it. The table type should be set before filling, because setZeile
 * and updateOptionaleSpalten read it.
 */
#include "client/basket/kordopositionstable.h"

#include "client/kordotecdocartikelsuche.h"
#include "client/pelmorakordo.h"
#include "protocol/client/kordosettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocsettings.h"
#include "tecdoc/widgets/dlgtecdocartikelinfo.h"
#include "tecdoc/widgets/widtecdocartikelinfo.h"
#include "utils/tzenums.h"
#include "utils/tzfarben.h"
#include "utils/tzhtml.h"
#include "utils/tzicons.h"
#include "utils/tzmengeneingabe.h"
#include "widgets/infobox.h"
#include "widgets/tzbusystatus.h"
#include "widgets/views/tzvalidator.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>

namespace {

// A text line covers the columns from the article number to the extra
// currency.
constexpr int TextSpalten = 15;
constexpr int StatusIconHoehe = 16;
constexpr int TecDocIconHoehe = 11;

// Several states share one icon. The result 0 stands for no icon, and setZeile then clears the
// status cell's pixmap.
int statusIcon(int status)
{
    switch (status) {
    case PelmoraPosition::Angefragt:
    case PelmoraPosition::Bestellt:
        return Tz::IconPositionAngefragt;
    case PelmoraPosition::Reserviert:
        return Tz::IconPositionReserviert;
    case PelmoraPosition::Rueckstand:
        return Tz::IconPositionRueckstand;
    case PelmoraPosition::Geliefert:
    case PelmoraPosition::GeliefertStreckengeschaeft:
        return Tz::IconPositionGeliefert;
    case PelmoraPosition::NeinVerkauf:
    case PelmoraPosition::Storniert:
    case PelmoraPosition::Geloescht:
        return Tz::IconPositionNeinVerkauf;
    default:
        return 0;
    }
}

// Both text types get the same row layout: one spanned cell, no ids and no shipping mark.
bool isTextZeile(const PelmoraPosition &position)
{
    return position.getTyp() == PelmoraPosition::Text || position.getTyp() == PelmoraPosition::Text2;
}

} // namespace

// Turns the content of the return cell into a quantity. A plain number takes the unit of the
// position's open quantity, and so does a text ending in a digit: "3" on a line counted in litres
// becomes 3 litres, while a text that ends in a unit keeps what Menge read from it. Invalid
// content gives the quantity of an empty text.
Menge KordoPositionsTable::leseRueckgabemenge(const QVariant &inhalt, const PelmoraPosition &position)
{
    const Menge::Einheit einheit = position.getOffeneGutschriftsmenge().getEinheit();
    if (inhalt.userType() != QMetaType::QString)
        return inhalt.isValid() ? Menge(inhalt.toDouble(), einheit) : Menge(QString());
    const QString text = inhalt.toString();
    Menge menge(text);
    // Trimmed so that "3 " still counts as a number without a unit. The test for empty must come
    // before back(), which may not be called on an empty string.
    const QString getrimmt = text.trimmed();
    if (!getrimmt.isEmpty() && getrimmt.back().isDigit())
        menge.setEinheit(einheit);
    return menge;
}

// Returns the error text, or an empty string when the quantity is accepted. *menge stays untouched
// when the form of the text is refused, but is already set when only the position's own check
// fails, so callers must look at the result before using it. The pointer must not be null.
QString KordoPositionsTable::pruefeRueckgabemenge(const QVariant &inhalt, const PelmoraPosition &position,
                                                  Menge *menge)
{
    // Only text has a form to check; a numeric content goes straight to the position's check.
    if (inhalt.userType() == QMetaType::QString) {
        const QString fehler = Tz::pruefeMengenFeld(
            inhalt.toString(), Tz::MengenRegel::fuer(position.getOffeneGutschriftsmenge()));
        if (!fehler.isEmpty())
            return fehler;
    }
    *menge = leseRueckgabemenge(inhalt, position);
    return position.checkRueckgabemenge(*menge);
}

KordoPositionsTable::KordoPositionsTable(QWidget *parent)
    : KordoTable(parent)
{
    // In the order of the column numbers.
    setSpalten({
        {TzItem::TypInteger, QStringLiteral("Positions-ID")}, // SpPositionsId
        {TzItem::TypInteger, QStringLiteral("Artikel-ID")}, // SpArtikelId
        {TzItem::TypString, tr("Artikelnummer")}, // SpArtikelnummer
        {TzItem::TypString, tr("Hersteller")}, // SpHersteller
        {TzItem::TypString, tr("Beschreibung")}, // SpBeschreibung
        {TzItem::TypMenge, tr("Menge")}, // SpMenge
        {TzItem::TypMenge, tr("Offene Menge")}, // SpOffeneMenge
        {TzItem::TypMenge, tr("Rückgabemenge")}, // SpRueckgabemenge
        {TzItem::TypString, tr("Status")}, // SpStatus
        {TzItem::TypPreis, tr("Listenpreis")}, // SpListenpreis
        {TzItem::TypProzent, tr("Rabatt")}, // SpRabatt
        {TzItem::TypPreis, tr("Einzelpreis")}, // SpEinzelpreis
        {TzItem::TypPreis, tr("Netto")}, // SpNetto
        {TzItem::TypProzent, tr("MwSt.")}, // SpMwst
        {TzItem::TypPreis, tr("Brutto")}, // SpBrutto
        {TzItem::TypPreis, tr("Einlagerungsgebühr")}, // SpEinlagerungsgebuehr
        {TzItem::TypPreis, QStringLiteral("₤")}, // SpZusatzWaehrung
        {TzItem::TypString, tr("Auftrag")}, // SpAuftrag
        {TzItem::TypDatum, tr("Liefertag")}, // SpLiefertag
        {TzItem::TypString, tr("Lieferschein")}, // SpLieferschein
        {TzItem::TypString, tr("Rechnung")} // SpRechnung
    });

    verticalHeader()->hide();
    // The starting state; the methods for table type, prices and optional columns show some of
    // these later. The two id columns are stores for the code: getPositionsID reads the first one
    // back.
    for (int spalte : {SpPositionsId, SpArtikelId, SpRueckgabemenge, SpEinlagerungsgebuehr, SpZusatzWaehrung,
                       SpAuftrag, SpLiefertag, SpLieferschein, SpRechnung})
        setColumnHidden(spalte, true);
    setStretchSpalte(SpBeschreibung);
    // Where a caption of one word breaks when the table needs the room.
    setKopfUmbruch(SpArtikelnummer, tr("Artikel-\nnummer"));
    setKopfUmbruch(SpRueckgabemenge, tr("Rückgabe-\nmenge"));
    setKopfUmbruch(SpListenpreis, tr("Listen-\npreis"));
    setKopfUmbruch(SpEinzelpreis, tr("Einzel-\npreis"));
    setKopfUmbruch(SpEinlagerungsgebuehr, tr("Einlagerungs-\ngebühr"));
    setKopfUmbruch(SpLiefertag, tr("Liefer-\ntag"));
    setKopfUmbruch(SpLieferschein, tr("Liefer-\nschein"));
    setKopfUmbruch(SpRechnung, tr("Rech-\nnung"));
    // First what still says enough when shortened (the state its icon, the
    // maker its logo), last the delivery note and day a clerk looks a
    // delivered line up by.
    setNebenSpalten({SpStatus, SpHersteller, SpAuftrag, SpRechnung, SpLieferschein, SpLiefertag});
    updatePreisSpalten();

    connect(this, &TzTable::contentChanged, this, &KordoPositionsTable::slotContentChanged);
    connect(this, &TzTable::buttonClicked, this, &KordoPositionsTable::slotButtonClicked);
}

KordoPositionsTable::~KordoPositionsTable() = default;

// Each case changes only the columns it names, on top of the state left by the constructor, and
// brings back nothing that an earlier type hid. Rows already filled are not written again.
void KordoPositionsTable::setTabellenTyp(int typ)
{
    m_tabellenTyp = typ;
    switch (typ) {
    case TypAuftrag:
    case TypAngebot:
    case TypLieferschein:
    case TypRechnung:
        setColumnHidden(SpOffeneMenge, true);
        setColumnHidden(SpEinlagerungsgebuehr, true);
        break;
    case TypPfandteile:
        setColumnHidden(SpEinlagerungsgebuehr, true);
        break;
    case TypRueckgaben:
        setColumnHidden(SpMenge, true);
        setColumnHidden(SpRueckgabemenge, false);
        break;
    case TypPositionsAuswahl:
        setSelectionBehavior(SelectRows);
        setColumnHidden(SpMenge, true);
        // Relies on the column numbers being consecutive: from the status to the extra currency
        // these are nine columns, with the list price, discount, amounts and fee in between. A
        // column inserted into that range is hidden here as well.
        for (int spalte = SpStatus; spalte <= SpZusatzWaehrung; ++spalte)
            setColumnHidden(spalte, true);
        break;
    default:
        break;
    }
}

void KordoPositionsTable::setPositionen(const QList<PelmoraPosition> &positionen)
{
    // A copy: the caller may hand in the table's own list, which emptying
    // the table clears.
    const QList<PelmoraPosition> neu = positionen;
    // Rows of an earlier filling go first, so that none keeps the span,
    // height or hidden state of the line it showed before.
    setRowCount(0);
    // Stored only now, because setRowCount(0) empties m_positionen.
    m_positionen = neu;
    KordoTable::setRowCount(m_positionen.size());
    m_zeilenSchluessel.clear();
    for (int row = 0; row < m_positionen.size(); ++row) {
        // The row must exist by now, as its key is the id of the record in it. Keys are appended
        // in list order, which keeps both lists parallel.
        m_zeilenSchluessel.append(getZeilenSchluessel(row));
        setZeile(row, m_positionen.at(row));
    }
    // Comes after the last row, since the fee column is decided from the filled cells, and before
    // the widths are adjusted, since it changes which columns are visible.
    updateOptionaleSpalten();
    if (rowCount() > 0)
        setCurrentCell(0, SpArtikelnummer);
    adjustAllColumns(0, -1);
}

// Emptying the table also empties both lists, so no position outlives its row. A positive count
// leaves the lists alone; whoever adds rows that way must keep them in step.
void KordoPositionsTable::setRowCount(int rows)
{
    if (rows <= 0) {
        m_positionen.clear();
        m_zeilenSchluessel.clear();
    }
    KordoTable::setRowCount(rows);
}

// Appends position, key and row together, or returns false and changes nothing when the same
// position is already listed. Columns are left to the caller, so that addPositionen settles them
// once for a whole batch.
bool KordoPositionsTable::fuegeHinzu(const PelmoraPosition &position)
{
    for (const PelmoraPosition &gelistet : qAsConst(m_positionen)) {
        if (gelistet.isSame(position))
            return false;
    }
    m_positionen.append(position);
    const int row = addRow();
    m_zeilenSchluessel.append(getZeilenSchluessel(row));
    setZeile(row, m_positionen.last());
    return true;
}

// A position already listed changes nothing, not even the current cell.
void KordoPositionsTable::addPosition(const PelmoraPosition &position)
{
    if (!fuegeHinzu(position))
        return;
    updateOptionaleSpalten();
    adjustAllColumns(0, -1);
    setCurrentCell(rowCount() - 1, SpArtikelnummer);
}

void KordoPositionsTable::addPositionen(const QList<PelmoraPosition> &positionen)
{
    // The count before adding is the number of the first new row. With 5 rows and three positions
    // handed in, one of them already listed, rows 5 and 6 are new and row 5 becomes current.
    const int ersteNeueZeile = rowCount();
    // A copy: the caller may hand in the table's own list.
    const QList<PelmoraPosition> neu = positionen;
    bool hinzugefuegt = false;
    // The call must stand left of the ||. The other way round, it would be skipped once one
    // position had been added, and the rest of the list would be lost.
    for (const PelmoraPosition &position : neu)
        hinzugefuegt = fuegeHinzu(position) || hinzugefuegt;
    if (!hinzugefuegt)
        return;
    updateOptionaleSpalten();
    adjustAllColumns(0, -1);
    setCurrentCell(ersteNeueZeile, SpArtikelnummer);
}

// Gives an index into m_positionen, not a row number; findeZeile turns the key at that index into
// the row. The result is -1 when no listed position is the same.
int KordoPositionsTable::findePosition(const PelmoraPosition &position) const
{
    for (int i = 0; i < m_positionen.size(); ++i) {
        if (m_positionen.at(i).isSame(position))
            return i;
    }
    return -1;
}

void KordoPositionsTable::removePositionen(const QList<PelmoraPosition> &positionen)
{
    // A copy, because the caller may hand in m_positionen itself, which shrinks during the loop.
    const QList<PelmoraPosition> weg = positionen;
    bool entfernt = false;
    for (const PelmoraPosition &position : weg) {
        const int index = findePosition(position);
        if (index < 0)
            continue;
        // The row has to be looked up before its key is removed. Both lists then lose the same
        // index, or every later key would belong to the wrong position.
        const int row = findeZeile(m_zeilenSchluessel.at(index));
        m_positionen.removeAt(index);
        m_zeilenSchluessel.removeAt(index);
        if (row >= 0)
            removeRow(row);
        entfernt = true;
    }
    if (entfernt)
        adjustAllColumns(0, -1);
}

// Replaces the stored position and writes its row again. The key stays as it is, so the position
// remains tied to the same row. Returns false when the position is not listed; nothing is added
// then.
bool KordoPositionsTable::updatePosition(const PelmoraPosition &position)
{
    const int index = findePosition(position);
    if (index < 0)
        return false;
    m_positionen[index] = position;
    const int row = findeZeile(m_zeilenSchluessel.at(index));
    if (row >= 0)
        setZeile(row, m_positionen.at(index));
    return true;
}

// Gives 0 for a row outside the table and also for a text row, where setZeile stores 0.
int KordoPositionsTable::getPositionsID(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return getInteger(row, SpPositionsId);
}

// The key is the id of the model's record, not the row number; the lookups count on it staying
// with the record when rows move or go. Without a record it is 0.
int KordoPositionsTable::getZeilenSchluessel(int row) const
{
    const TzTableModelRecord *record = getModel()->getRecord(row);
    return record ? record->getId() : 0;
}

int KordoPositionsTable::findeZeile(int zeilenSchluessel) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (getZeilenSchluessel(row) == zeilenSchluessel)
            return row;
    }
    return -1;
}

// The way from a visible row to its position. With the keys 7, 8, 9 in the list and record 9 shown
// in row 0, row 0 leads to index 2. The result is -1 for a row outside the table or a key not
// listed.
int KordoPositionsTable::findeListenIndex(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return m_zeilenSchluessel.indexOf(getZeilenSchluessel(row));
}

// The pointer leads into m_positionen and holds only until that list is changed; nullptr when the
// row has no position.
const PelmoraPosition *KordoPositionsTable::getPosition(int row) const
{
    const int index = findeListenIndex(row);
    return index < 0 ? nullptr : &m_positionen.at(index);
}

// A change made through this pointer shows only after setZeile has written the row again, as
// slotContentChanged does.
PelmoraPosition *KordoPositionsTable::getPositionVeraenderbar(int row)
{
    // Through the non-const access, so that copies handed out before keep
    // the line as it was.
    const int index = findeListenIndex(row);
    return index < 0 ? nullptr : &m_positionen[index];
}

QList<PelmoraPosition> KordoPositionsTable::getMarkiertePositionen() const
{
    QList<PelmoraPosition> markiert;
    const QList<int> rows = getSelectedRows();
    for (int row : rows) {
        // A text row shows its line but names no stored line to hand on.
        const PelmoraPosition *position = getPosition(row);
        // The second test keeps text rows out even when their position has an id, because their
        // hidden id cell holds 0.
        if (position && position->hasId() && getPositionsID(row) > 0)
            markiert.append(*position);
    }
    return markiert;
}

// Compares the ids alone, unlike findePosition, which asks isSame. The first match becomes
// current; without one the current cell stays.
void KordoPositionsTable::selectPosition(const PelmoraPosition &position)
{
    for (int row = 0; row < rowCount(); ++row) {
        const PelmoraPosition *gelistet = getPosition(row);
        if (gelistet && gelistet->getId() == position.getId()) {
            setCurrentCell(row, SpArtikelnummer);
            return;
        }
    }
}

void KordoPositionsTable::setCurrentRow(int row)
{
    setCurrentCell(row, SpArtikelnummer);
}

// Blanks the shown text of a cell. It goes after the call that sets the cell's value, in that
// order throughout setZeile.
void KordoPositionsTable::setLeer(int row, int column)
{
    setDisplayText(row, column, QString());
}

// Writes a row for either layout, text or article, and has to undo what the other layout left,
// because updatePosition may turn one into the other. It does not touch m_positionen, so the
// position may be a reference into that list.
void KordoPositionsTable::setZeile(int row, const PelmoraPosition &position)
{
    KordoSettings *settings = KordoSettings::instance();
    const Menge eins = Menge::getEins();

    if (isTextZeile(position)) {
        setSpan(row, SpArtikelnummer, 1, TextSpalten);
        clearPixmap(row, SpStatus);
        QString text = position.getBeschreibung();
        // Counted before the replacement, after which no newline is left to count. Qt's text
        // layout breaks a line at the line separator, not at a plain newline.
        const int umbrueche = text.count(QLatin1Char('\n'));
        text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
        // A text row names no line: a row refilled with a text keeps no id
        // of the line it showed before.
        setInteger(row, SpPositionsId, 0);
        setInteger(row, SpArtikelId, 0);
        setString(row, SpArtikelnummer, text);
        if (umbrueche > 0) {
            const int zeilenHoehe = QFontMetrics(verticalHeader()->font()).height() + 2;
            // With two breaks and a font height of 14 pixels the row becomes (2 + 1) * (14 + 2) =
            // 48 pixels high.
            setRowHeight(row, (umbrueche + 1) * zeilenHoehe);
        } else {
            // Needed for a row that was taller before: a text of one line must not keep that
            // height.
            setRowHeight(row, verticalHeader()->defaultSectionSize());
        }
    } else {
        // A span wider than one column means that the row showed a text before; its span and
        // height go back to those of an article row.
        if (columnSpan(row, SpArtikelnummer) > 1) {
            setSpan(row, SpArtikelnummer, 1, 1);
            setRowHeight(row, verticalHeader()->defaultSectionSize());
        }
        setInteger(row, SpPositionsId, position.getId());
        setInteger(row, SpArtikelId, position.getArtikelId());
        setString(row, SpArtikelnummer, position.getArtikelnummer());
        setString(row, SpHersteller, position.getHersteller());
        setString(row, SpBeschreibung, position.getBeschreibung());

        // The same two conditions are tested again in slotButtonClicked; change them together.
        if (settings->getConfig().getKordo().showTecDocKatalog() && position.getEinspeiserId() > 0)
            setButton(row, SpHersteller, true, Tz::IconTecdoc, TecDocIconHoehe);
        else
            removeButton(row, SpHersteller, true);

        setMenge(row, SpMenge, position.getMenge());
        setMenge(row, SpOffeneMenge, position.getOffeneGutschriftsmenge());
        setMenge(row, SpRueckgabemenge, position.getGutschriftsmenge());
        // The cell whose edits slotContentChanged takes over; it ignores changes in other columns.
        setEditable(row, SpRueckgabemenge, true, true);

        setString(row, SpStatus, position.getStatusText());

        if (Tz::isPositionsTypGruppeA(position.getTyp()) && position.getListenpreis().isPositive()) {
            setPreis(row, SpListenpreis, position.getListenpreis(), eins);
            const Prozent rabatt(position.getListenpreis(), position.getEinzelpreisNetto());
            setProzent(row, SpRabatt, rabatt);
            // A discount that is not positive is left blank instead of being shown as zero or as a
            // negative figure.
            if (!rabatt.isPositive())
                setLeer(row, SpRabatt);
        } else {
            // The zeros replace the values of an earlier filling; blanking alone is meant for the
            // text.
            setPreis(row, SpListenpreis, Preis(0.0), eins);
            setProzent(row, SpRabatt, Prozent(0.0));
            setLeer(row, SpListenpreis);
            setLeer(row, SpRabatt);
        }

        // For the old-part tax only the gross amount, and the extra currency made from it, are
        // shown; unit price, net and VAT stay blank.
        if (position.getTyp() == PelmoraPosition::Altteilsteuer) {
            setPreis(row, SpEinzelpreis, Preis(0.0), eins);
            setPreis(row, SpNetto, Preis(0.0), eins);
            setProzent(row, SpMwst, Prozent(0.0));
            setLeer(row, SpEinzelpreis);
            setLeer(row, SpNetto);
            setLeer(row, SpMwst);
        } else {
            setPreis(row, SpEinzelpreis, position.getEinzelpreisNetto(), eins);
            setPreis(row, SpNetto, position.getPositionspreisNetto(), eins);
            setProzent(row, SpMwst, position.getMwst());
        }

        // In the returns the amounts are those of the quantity going back,
        // not of the whole delivery, as its credit note books them (the
        // old-part tax has no net amount of its own).
        Preis brutto = position.getPositionspreisBrutto();
        if (m_tabellenTyp == TypRueckgaben && position.getTyp() != PelmoraPosition::Altteilsteuer) {
            // With 10 pieces delivered and 3 going back, these are the amounts of the 3. The gross
            // amount set here also feeds the extra currency below.
            const PelmoraPosition::Betrag betrag = position.getBetrag(position.getGutschriftsmenge());
            brutto = betrag.brutto;
            setPreis(row, SpNetto, betrag.netto, eins);
        }

        setPreis(row, SpBrutto, brutto, eins);

        // The fee depends on the quantity going back, so it is worked out anew when the user edits
        // that quantity. Without a fee the value is 0, which updateOptionaleSpalten takes as no
        // reason to show the column.
        Preis gebuehr(0.0);
        if (position.hasWiedereinlagerungsgebuehr())
            gebuehr = Preis(position.getEinzelpreisNetto(), position.getGutschriftsmenge(),
                            position.getWiedereinlagerungsgebuehr());
        setPreis(row, SpEinlagerungsgebuehr, gebuehr, eins);
        if (gebuehr.isNull())
            setLeer(row, SpEinlagerungsgebuehr);
        getItem(row, SpEinlagerungsgebuehr)->setTextColor(Tz::getFarbeRot());

        setPreis(row, SpZusatzWaehrung, settings->toZusatzWaehrung(brutto), eins);

        // A multiplexer article whose net price is zero shows blanks instead of 0.00. This has to
        // follow the calls above, which would write the texts again.
        if (position.isMultiplexer() && position.isArtikel() && position.getEinzelpreisNetto().isNull()) {
            for (int spalte : {SpRabatt, SpEinzelpreis, SpNetto, SpZusatzWaehrung, SpBrutto, SpMwst})
                setLeer(row, spalte);
        }
        const int icon = statusIcon(position.getStatus());
        if (icon > 0)
            setPixmap(row, SpStatus, Tz::getPixmap(icon, StatusIconHoehe), Tz::getIconCacheKey(icon, StatusIconHoehe));
        else
            clearPixmap(row, SpStatus);
    }

    // Only positions on level 0 show their order, date and document numbers; on deeper levels the
    // cells are emptied. updateOptionaleSpalten skips those levels too, so no column appears for a
    // value that no row shows.
    if (position.getEbene() == 0) {
        setString(row, SpAuftrag, position.getAuftragsnummer());
        setDatum(row, SpLiefertag, position.getLieferdatum());
        setString(row, SpLieferschein, position.getLieferscheinnummer());
        setString(row, SpRechnung, position.getRechnungsnummer());
    } else {
        setString(row, SpAuftrag, QString());
        setDatum(row, SpLiefertag, QDate());
        setString(row, SpLieferschein, QString());
        setString(row, SpRechnung, QString());
    }
    // Without notes no row carries a mark: setVersandHinweise takes them off.
    if (!m_versandHinweise.isEmpty())
        setVersandZelle(row, position);
    setRowDarkerFactor(row, KordoSettings::getDarkerFactor(position.getEbene()));
    // Sets the state both ways, so a row whose status has changed away from NeinVerkauf appears
    // again.
    if (!settings->isNeinVerkaufAnzeigen())
        setRowHidden(row, position.getStatus() == PelmoraPosition::NeinVerkauf);
    refreshRow(row);
}

// Sets or removes the mark in front of the article number. The notes are keyed by position id, so
// a position without an id gets none, nor does a text row, and the end iterator stands for no
// note. An icon number of 0 or less also means no mark, though the note may still carry a text for
// the tooltip.
void KordoPositionsTable::setVersandZelle(int row, const PelmoraPosition &position)
{
    const bool mitHinweis = position.hasId() && !isTextZeile(position);
    const auto hinweis = mitHinweis ? m_versandHinweise.constFind(position.getId()) : m_versandHinweise.cend();
    if (hinweis != m_versandHinweise.cend() && hinweis->icon > 0)
        setIcon(row, SpArtikelnummer, hinweis->icon, StatusIconHoehe);
    else
        clearPixmap(row, SpArtikelnummer);
}

// Replaces the whole set of notes. When both the old and the new set are empty there is nothing to
// remove, and the pass over the rows is spared.
void KordoPositionsTable::setVersandHinweise(const QHash<int, VersandHinweis> &hinweise)
{
    if (hinweise.isEmpty() && m_versandHinweise.isEmpty())
        return;
    // Stored before the loop, because setVersandZelle reads the member. With an empty new set the
    // loop still runs and takes the old marks off.
    m_versandHinweise = hinweise;
    for (int row = 0; row < rowCount(); ++row) {
        const PelmoraPosition *position = getPosition(row);
        if (position) {
            setVersandZelle(row, *position);
            refreshRow(row);
        }
    }
    // The icon changes the room the article number needs.
    adjustAllColumns(0, -1);
}

// Follows the same conditions as setVersandZelle and gives an empty note where none applies.
KordoPositionsTable::VersandHinweis KordoPositionsTable::getVersandHinweis(int row) const
{
    const PelmoraPosition *position = getPosition(row);
    if (!position || !position->hasId() || isTextZeile(*position))
        return VersandHinweis();
    return m_versandHinweise.value(position->getId());
}

bool KordoPositionsTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_versandHinweise.isEmpty()) {
        const auto *hilfe = static_cast<QHelpEvent *>(event);
        // The event comes from the viewport, so pos() is already in the coordinates that indexAt
        // expects; the tooltip itself needs the global position.
        const QModelIndex index = indexAt(hilfe->pos());
        const QString erklaerung = index.isValid() ? getVersandHinweis(index.row()).erklaerung : QString();
        if (!erklaerung.isEmpty()) {
            // Anywhere on the row: the clerk reads the line, not the column.
            QToolTip::showText(hilfe->globalPos(), Tz::textToHtmlParagraphs(erklaerung), viewport(),
                               visualRect(index));
            // Handled here, so the base class shows no tooltip of its own. The cell's rectangle
            // passed above makes Qt hide the tip when the mouse leaves the cell. Rows without an
            // explanation go on to the base class.
            return true;
        }
    }
    return KordoTable::viewportEvent(event);
}

// Shows the date, number and fee columns only when they have something to show. Dates and numbers
// are read from the positions, the fee from the cells, so the rows must be filled first.
void KordoPositionsTable::updateOptionaleSpalten()
{
    bool liefertag = false;
    bool lieferschein = false;
    bool rechnung = false;
    for (const PelmoraPosition &position : qAsConst(m_positionen)) {
        if (position.getEbene() != 0)
            continue;
        liefertag = liefertag || position.getLieferdatum().isValid();
        lieferschein = lieferschein || !position.getLieferscheinnummer().isEmpty();
        rechnung = rechnung || !position.getRechnungsnummer().isEmpty();
    }
    // Matched by index: the fee is a figure of the rows as they were filled.
    bool gebuehr = false;
    // Here the index counts rows, not positions; that makes no difference, since only the presence
    // of a fee in some row matters.
    for (int i = 0; i < m_positionen.size() && i < rowCount(); ++i) {
        if (getPreis(i, SpEinlagerungsgebuehr).isPositive()) {
            gebuehr = true;
            break;
        }
    }
    setColumnHidden(SpAuftrag, m_tabellenTyp == TypAuftrag);
    setColumnHidden(SpLiefertag, !liefertag);
    // Shown only when a position on level 0 has a delivery note number and the table is not itself
    // that of a delivery note; the invoice column follows the same pattern.
    setColumnHidden(SpLieferschein, !(lieferschein && m_tabellenTyp != TypLieferschein));
    setColumnHidden(SpRechnung, !(rechnung && m_tabellenTyp != TypRechnung));
    // Overrides the choice of setTabellenTyp: a single positive fee brings the column back.
    setColumnHidden(SpEinlagerungsgebuehr, !gebuehr);
}

// Applies the user's price settings without looking at the table type. Run after setTabellenTyp,
// it can show price columns again that TypPositionsAuswahl has hidden.
void KordoPositionsTable::updatePreisSpalten()
{
    KordoSettings *settings = KordoSettings::instance();
    if (settings->isVerkaufspreiseAnzeigen()) {
        for (int spalte : {SpEinzelpreis, SpNetto, SpBrutto, SpMwst})
            setColumnHidden(spalte, false);
        if (settings->isZusatzWaehrungAnzeigen()) {
            setColumnHidden(SpZusatzWaehrung, false);
            // The settings' currency name replaces the caption given in the constructor and may
            // need another width, hence the adjustment that follows.
            setColumnName(SpZusatzWaehrung, settings->getZusatzWaehrung());
            adjustAllColumns(0, -1);
        } else {
            setColumnHidden(SpZusatzWaehrung, true);
        }
    } else {
        for (int spalte : {SpEinzelpreis, SpNetto, SpBrutto, SpZusatzWaehrung, SpMwst})
            setColumnHidden(spalte, true);
    }
    setColumnHidden(SpRabatt, !settings->isRabatteAnzeigen());
}

// The extra currency shares the colour of the gross column, because its amount is the converted
// gross amount.
void KordoPositionsTable::setSummenFarben()
{
    setColumnColor(SpNetto, Tz::getFarbe(Tz::FarbeNettoPreis));
    setColumnColor(SpBrutto, Tz::getFarbe(Tz::FarbeBruttoPreis));
    setColumnColor(SpZusatzWaehrung, Tz::getFarbe(Tz::FarbeBruttoPreis));
}

// Takes over a return quantity typed by the user. Changes in other columns, and rows without a
// position, are ignored.
void KordoPositionsTable::slotContentChanged(int row, int col, QVariant content)
{
    if (col != SpRueckgabemenge || row < 0 || row >= rowCount())
        return;
    PelmoraPosition *position = getPositionVeraenderbar(row);
    if (!position)
        return;
    Menge menge;
    const QString fehler = pruefeRueckgabemenge(content, *position, &menge);
    // A refused entry leaves the position as it was; only an accepted quantity reaches
    // setGutschriftsmenge.
    if (!fehler.isEmpty()) {
        TzMengenFeld::weiseAb(this, row, SpRueckgabemenge, fehler);
        return;
    }
    position->setGutschriftsmenge(menge);
    // The whole row is written again, because the fee and, in the returns, the net, gross and
    // extra currency amounts depend on the new quantity.
    setZeile(row, *position);
}

// Opens the catalogue's article information from the maker's button. The conditions are tested
// again, since the settings may have changed since the row was filled.
void KordoPositionsTable::slotButtonClicked(int row, int col)
{
    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig &config = settings->getConfig();
    if (col != SpHersteller || !config.getKordo().showTecDocKatalog())
        return;
    const PelmoraPosition *position = getPosition(row);
    if (!position || position->getEinspeiserId() <= 0)
        return;
    // The main window is asked for only once the catalogue knows the article.
    KordoTecDocArtikelSuche::zeigeArtikelInfo(this, [] { return PelmoraKordo::instance(); }, position->getArtikelId(),
                                              position->getHerstellernummer(), position->getEinspeiserId(),
                                              position->getMenge());
}
