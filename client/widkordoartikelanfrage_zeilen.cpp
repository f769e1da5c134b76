/*
 * Fills the rows of Tab_artikel from the cart, where the table row and the cart index are the same
 * number. setPositionZeile() draws a whole row, as a spanning text or as an article, and hands the
 * article's ordered amount to setBestelltZelle() and its stock and delivery cells to
 * setBestandsZellen(). The latter reads the quantity back from the table and the position from the
 * cart, so both must be up to date before it runs. Next to the cells, zeilenBuch keeps a set of
 * marks for the row, and summenBuch and breitenOffen are told which row changed. The settings
 * behind the stock cells are held in m_bestandsAnzeige for one clock moment.
 */
#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

#include "protocol/client/kordosettings.h"
#include "protocol/model/lagerinfo.h"
#include "utils/datum.h"
#include "utils/tzclock.h"
#include "utils/tzenums.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"

#include <QHeaderView>

namespace {

// KleinerKnopf goes with true as the third argument of setButton(), GanzerKnopf with false; the
// calls below keep these pairs.
constexpr int KleinerKnopf = 11;
constexpr int GanzerKnopf = 16;
// Rows of text lines stand out a little from the article rows.
constexpr int TextZeileAbdunkeln = 115;
constexpr int ArtikelZeileAbdunkeln = 100;
// Counted from SpalteArtikelnummer on. setPositionZeile() also compares the current span with it
// to see whether the row is spanned already.
constexpr int TextZeileSpalten = 27;

// Blanks what the cell shows, so it has to follow the call that sets the cell's value.
void leere(KordoTable *tab, int row, int column)
{
    tab->setDisplayText(row, column, QString());
}

// The multiplexer suppliers the article's stock record lists.
bool hatMultiplexerLieferanten(const LagerInfo &lager)
{
    return !lager.getMultiplexerLieferantIds(0, {}).isEmpty();
}

} // namespace

// Does not check the position: both callers make sure first that it is not null and is an article.
// The colour is reset when nothing was ordered, since the row may still be yellow from an earlier
// fill.
void WidKordoArtikelAnfrage::setBestelltZelle(const KordoVerkaufsPositionsWrapper &position, int row)
{
    KordoTable *tab = ui->Tab_artikel;
    const Menge bestellt = position->getHeuteBestellteMenge();
    tab->setMenge(row, SpalteBestellt, bestellt);
    if (bestellt.isPositive())
        tab->setBackgroundColors(row, SpalteBestellt, Tz::getFarbeGelb());
    else
        tab->resetColors(row, SpalteBestellt);
}

// Redraws the one column without touching the rest of the row. Text lines are passed over, as
// their cells lie under the span and must stay empty.
void WidKordoArtikelAnfrage::refreshBestellt()
{
    // Cart and table can differ in length: with 5 positions and 3 rows, rows 0 to 2 are drawn.
    const int anzahl = qMin(warenkorb.getAnzahl(), ui->Tab_artikel->rowCount());
    for (int row = 0; row < anzahl; ++row) {
        const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
        if (!position.isNull() && position->isArtikel())
            setBestelltZelle(position, row);
    }
}

// The position must be the one the cart holds at this row, because setBestandsZellen() fetches it
// from there again. A null position or a row outside the table changes nothing, not even the
// bookkeeping.
void WidKordoArtikelAnfrage::setPositionZeile(const KordoVerkaufsPositionsWrapper &position, int row)
{
    KordoTable *tab = ui->Tab_artikel;
    if (position.isNull() || row < 0 || row >= tab->rowCount())
        return;
    // Stands before the split into text and article, so a row that turns from one into the other
    // is reported as well.
    summenBuch.zeileGeaendert(row);
    // A caption names the row's number and whether it holds a text: a line
    // drawn again in its row (a quantity typed) keeps it and the others'.
    if (zeilenBuch.hat(row, KordoZeilenBuch::Text) != position->isText()) {
        // The mark is stored after the comparison, which needs the old state; set earlier, a
        // change between article and text would go unnoticed and the old captions would stay.
        zeilenBuch.verwerfeTitelAb(row);
        zeilenBuch.setMerkmal(row, KordoZeilenBuch::Text, position->isText());
    }
    // Once breitenAlle is set, single rows need no noting. A row drawn twice is appended twice.
    if (!breitenAlle)
        breitenOffen.append(row);

    if (position->isText()) {
        // The cells under the spanning text keep nothing of an article that
        // stood in this row before: exports read every cell of a row.
        for (int column = 0; column < SpaltenAnzahl; ++column) {
            TzItem *item = tab->getItem(row, column);
            item->setValue(QVariant());
            item->setButton(false);
            item->clearPixmap();
            item->clearBackgroundColors();
            item->setEditable(false);
        }
        // The Text mark was settled above and stays. The others would go on describing the article
        // that stood here before.
        for (int merkmal = 0; merkmal < KordoZeilenBuch::MerkmalAnzahl; ++merkmal) {
            if (merkmal != KordoZeilenBuch::Text)
                zeilenBuch.setMerkmal(row, KordoZeilenBuch::Merkmal(merkmal), false);
        }
        tab->setRowDarkerFactor(row, TextZeileAbdunkeln);
        if (tab->columnSpan(row, SpalteArtikelnummer) != TextZeileSpalten)
            tab->setSpan(row, SpalteArtikelnummer, 1, TextZeileSpalten);
        // Comes after the loop over the columns, which would otherwise wipe the text again.
        setTextZelle(row, position->getText());
        // A position that counts as text but has another type than KordoVerkaufsPosition::Text
        // gets a cell that can't be edited.
        tab->setEditable(row, SpalteArtikelnummer, position->getTyp() == KordoVerkaufsPosition::Text, true, false);
        tab->refreshRow(row);
        return;
    }
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    if (!position->isArtikel() || artikel.isNull())
        return;

    KordoSettings *settings = KordoSettings::instance();
    const PelmoraConfig::Kordo &kordo = settings->getConfig().getKordo();
    const LagerInfoWrapper lager = artikel->getLagerInfo();
    // An article may come without a stock record, so the null test has to precede the dereference.
    const bool mitLieferanten = !lager.isNull() && hatMultiplexerLieferanten(*lager);

    // Takes back what a text line may have left in the row: shade, span and height. Span and
    // height are compared first, so an ordinary redraw leaves the layout alone.
    tab->setRowDarkerFactor(row, ArtikelZeileAbdunkeln);
    if (tab->columnSpan(row, SpalteArtikelnummer) > 1)
        tab->setSpan(row, SpalteArtikelnummer, 1, 1);
    if (tab->rowHeight(row) != tab->verticalHeader()->defaultSectionSize())
        tab->setRowHeight(row, tab->verticalHeader()->defaultSectionSize());

    // Identity
    const int artikelId = artikel->getId();
    tab->setInteger(row, SpalteArtikelId, artikelId);
    // The cell keeps the number as its value and shows it only from 1 up: 42 appears as "#42", 0
    // and -3 as nothing.
    tab->setDisplayText(row, SpalteArtikelId, artikelId < 1 ? QString() : QStringLiteral("#%1").arg(artikelId));
    tab->setInteger(row, SpalteEinspeiserId, artikel->getEinspeiserId());
    tab->setString(row, SpalteArtikelnummer, artikel->getArtikelnummer());
    tab->setEditable(row, SpalteArtikelnummer, false);
    tab->setString(row, SpalteKurznummer, artikel->getKurznummer());
    tab->setString(row, SpalteHerstellernummer, artikel->getHerstellernummer(false));
    tab->setString(row, SpalteHersteller, artikel->getHersteller());
    tab->setString(row, SpalteBeschreibung, artikel->getBeschreibung());
    tab->setString(row, SpalteEanCode, artikel->getEancode());
    // The button is removed when the condition fails, because the row may still carry the one of
    // the article drawn before.
    if (artikel->hasBilder())
        tab->setButton(row, SpalteArtikelnummer, true, Tz::IconBild, KleinerKnopf);
    else
        tab->removeButton(row, SpalteArtikelnummer, true);
    if (kordo.showTecDocKatalog() && artikel->getEinspeiserId() > 0)
        tab->setButton(row, SpalteHersteller, true, Tz::IconTecdoc, KleinerKnopf);
    else
        tab->removeButton(row, SpalteHersteller, true);

    // Quantities
    tab->setMenge(row, SpalteMenge, position->getMenge());
    if (kordo.showVerkaufspreis()) {
        // A single quantity step is no graduated price: one entry gives the empty icon, two or
        // more the filled one.
        const bool staffeln = artikel->getStaffelMengen(getPreisArt(artikel)).size() > 1;
        tab->setButton(row, SpalteMenge, true, staffeln ? Tz::IconStaffel : Tz::IconStaffelLeer, KleinerKnopf);
    } else {
        tab->removeButton(row, SpalteMenge, true);
    }
    tab->setEditable(row, SpalteMenge, true, true);
    setBestelltZelle(position, row);

    // Prices, each for one piece
    const Preis listenpreis = artikel->getListenpreis(0);
    const Preis einzelpreis = position->getEinzelpreis(false);
    const Preis brutto = position->getGesamtpreis(true);
    tab->setPreis(row, SpalteListenpreis, listenpreis);
    tab->setPreis(row, SpalteEinzelpreis, einzelpreis);
    tab->setPreis(row, SpaltePfand, artikel->getPfand());
    tab->setPreis(row, SpalteUmweltbeitrag, artikel->getUmweltbeitrag());
    tab->setPreis(row, SpalteBeschaffungskosten, artikel->getBeschaffungskosten());
    tab->setPreis(row, SpalteAltteilsteuer, artikel->getAltteilsteuer());
    tab->setPreis(row, SpalteGesamtNetto, position->getGesamtpreis(false));
    tab->setPreis(row, SpalteGesamtBrutto, brutto);
    tab->setProzent(row, SpalteMwSt, position->getMwst());
    tab->setPreis(row, SpalteZusatzWaehrung, settings->toZusatzWaehrung(brutto));

    Prozent rabatt;
    // The list price is the divisor, so without one no discount is worked out. A list price of 80
    // and a unit price of 60 give (80 - 60) * 100 / 80 = 25 percent.
    if (!listenpreis.isNull())
        rabatt = Prozent((listenpreis.toDouble() - einzelpreis.toDouble()) * 100.0 / listenpreis.toDouble());
    tab->setProzent(row, SpalteRabatt, rabatt);
    // A unit price above the list price gives a negative discount: 50 against 60 is -20 percent.
    // Then both the discount and, just below, the list price are shown blank.
    if (!rabatt.isPositive())
        leere(tab, row, SpalteRabatt);
    if (listenpreis.isNull() || listenpreis < einzelpreis)
        leere(tab, row, SpalteListenpreis);

    // Supplier: the wholesaler itself when the stock record names none.
    QString lieferant = position->getLieferantName();
    if (lieferant.isEmpty())
        lieferant = kordo.getKontaktFirma();
    tab->setString(row, SpalteLieferant, lieferant);
    // The order decides: an article with multiplexer suppliers gets the edit button even if it
    // also needs an online check.
    if (mitLieferanten)
        tab->setButton(row, SpalteLieferant, true, Tz::IconBearbeiten, KleinerKnopf);
    else if (artikel->needsOnlineCheck())
        tab->setButton(row, SpalteLieferant, false, Tz::IconWifi, GanzerKnopf);
    else
        tab->removeButton(row, SpalteLieferant, true);

    // Without a unit price the amounts derived from it mean nothing. The discount goes too: if the
    // missing price counts as 0, the formula above yields 100 percent.
    if (einzelpreis.isNull()) {
        for (int column : {SpalteEinzelpreis, SpalteRabatt, SpalteGesamtNetto, SpalteMwSt, SpalteGesamtBrutto,
                           SpalteZusatzWaehrung})
            leere(tab, row, column);
    }
    for (int column : {SpaltePfand, SpalteUmweltbeitrag, SpalteBeschaffungskosten, SpalteAltteilsteuer}) {
        if (tab->getPreis(row, column).isNull())
            leere(tab, row, column);
    }

    // Has to run after SpalteMenge is filled, which it reads, and before the block below, whose
    // blanked cells it would fill again.
    setBestandsZellen(row);

    // A negative id leaves the row its identity, quantity and supplier but no prices, stock or
    // delivery time. An id of 0 is not caught here; it merely shows no number.
    if (artikelId < 0) {
        for (int column : {SpalteBestand, SpalteFilialBestand, SpalteErsatzbestand, SpalteErsatzartikel,
                           SpalteListenpreis, SpalteRabatt, SpalteEinzelpreis, SpaltePfand, SpalteUmweltbeitrag,
                           SpalteBeschaffungskosten, SpalteAltteilsteuer, SpalteGesamtNetto, SpalteMwSt,
                           SpalteGesamtBrutto, SpalteZusatzWaehrung, SpalteLieferzeit})
            leere(tab, row, column);
        // setBestandsZellen() may just have set this mark for a text that is now blank.
        zeilenBuch.setMerkmal(row, KordoZeilenBuch::Lieferzeit, false);
    }

    // These marks follow the position and the article, not the displayed text: a list price
    // blanked above for being below the unit price still sets its mark.
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Lieferant, position->hasLieferant());
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Pfand, !artikel->getPfand().isNull());
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Umweltbeitrag, !artikel->getUmweltbeitrag().isNull());
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Beschaffungskosten, !artikel->getBeschaffungskosten().isNull());
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Altteilsteuer, !artikel->getAltteilsteuer().isNull());
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Listenpreis, !listenpreis.isNull());
    tab->refreshRow(row);
}

// Reads the settings once per clock moment and answers further calls from the member. The
// reference points to that member, so a call in a later moment changes the values under a caller
// that still holds it. A setting changed within a moment shows up only in the next one.
const WidKordoArtikelAnfrage::BestandsAnzeige &WidKordoArtikelAnfrage::getBestandsAnzeige()
{
    const quint64 augenblick = TzClock::getAugenblickNummer();
    // Number 0 never matches, so the settings are then read afresh on each call.
    if (augenblick != 0 && augenblick == m_bestandsAnzeige.augenblick)
        return m_bestandsAnzeige;
    KordoSettings *settings = KordoSettings::instance();
    BestandsAnzeige &anzeige = m_bestandsAnzeige;
    anzeige.augenblick = augenblick;
    anzeige.modus = settings->getConfig().getVerhalten().getBestandAnzeige();
    anzeige.sichtbar = anzeige.modus != 0 && settings->isBestaendeAnzeigen();
    anzeige.farbeBestand = settings->isColorBestand();
    anzeige.farbeLieferzeit = settings->isColorLieferZeitTage();
    anzeige.lieferzeitTage = settings->getColorLieferZeitTage();
    anzeige.farbeFilialBestand = settings->isColorFilialBestand();
    anzeige.farbeExternBestand = settings->isColorExternBestand();
    return anzeige;
}

// Can redraw the stock part of a row by itself, given that SpalteMenge is already filled. Without
// a position, article or stock record it returns and leaves the cells as they are.
void WidKordoArtikelAnfrage::setBestandsZellen(int row)
{
    KordoTable *tab = ui->Tab_artikel;
    const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(row);
    if (position.isNull() || row >= tab->rowCount())
        return;
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    if (artikel.isNull() || !position->isArtikel())
        return;
    const LagerInfoWrapper lagerInfo = artikel->getLagerInfo();
    if (lagerInfo.isNull())
        return;
    LagerInfo &lager = *lagerInfo;
    // The delivery texts of a line ask for "now" several times; the table's
    // refresh holds one moment for all its lines.
    const TzClock::Augenblick augenblick;
    // Fetched after the moment above exists, so that lines drawn within one shared moment use one
    // reading of the settings.
    const BestandsAnzeige &anzeige = getBestandsAnzeige();
    const int filiale = lager.getStandardFiliale();
    // Cleared up front because several branches below set a colour only when their condition holds
    // and otherwise leave the cell alone.
    for (int column : {SpalteBestand, SpalteFilialBestand, SpalteExternBestand})
        tab->resetColors(row, column);

    // The needed amount comes from the cell, not from the position, and is the measure for the
    // availability texts and stock colours below.
    const Menge benoetigt = tab->getMenge(row, SpalteMenge);
    const int modus = anzeige.modus;
    const bool bestandSichtbar = anzeige.sichtbar;
    // The stock the branch has on the shelf, and what it can get besides.
    const Menge bestand = lager.getBestand(filiale);
    const Menge ersatzbestand = lager.getErsatzbestand(filiale, true);
    const bool kurzfristig = artikel->isKurzfristigBeschaffbar();
    // Trailing underscore because extern is a C++ keyword.
    const QString extern_ = lager.getExternMeldungen(kurzfristig).join(LagerInfo::getMeldungTrenner());
    const bool mitLieferanten = hatMultiplexerLieferanten(lager);

    tab->setMenge(row, SpalteBestand, bestand);
    tab->setMenge(row, SpalteErsatzbestand, ersatzbestand);

    // A line ordered from a multiplexer supplier shows that supplier's messages in place of the
    // branch's availability, and gets no colour. The cell's amount remains the branch's stock,
    // which the ErsatzOhneBestand mark reads further down.
    if (mitLieferanten && position->hasLieferant()) {
        const int lieferantId = position->getLieferantId();
        QStringList meldungen;
        for (int i = 0; i < lager.getMultiplexerAnzahl(lieferantId); ++i)
            meldungen.append(lager.getMultiplexerMeldung(lieferantId, i));
        tab->setDisplayText(row, SpalteBestand, meldungen.join(LagerInfo::getMeldungTrenner()));
    } else {
        tab->setDisplayText(row, SpalteBestand,
                            Tz::getVerfuegbarkeitsText(benoetigt, bestand, false, extern_, modus));
        // The status depends on the needed amount, so it is updated before it is read. This
        // changes the article's own stock record, not a local copy.
        lager.updateStatus(benoetigt);
        if (anzeige.farbeBestand) {
            const int status = lager.getStatus(filiale);
            if (status == LagerInfo::Teilweise)
                tab->setBackgroundColors(row, SpalteBestand, Tz::getFarbeGelb());
            else if (status == LagerInfo::Ja)
                tab->setBackgroundColors(row, SpalteBestand, Tz::getFarbeGruen());
        }
    }

    tab->setDisplayText(row, SpalteErsatzbestand,
                        Tz::getVerfuegbarkeitsText(benoetigt, ersatzbestand, true, extern_, modus));
    // Enough stock on the shelf makes the substitute stock irrelevant: with 4 needed and 10 there,
    // it becomes an amount of 0 in its own unit and a blank text; with 3 there, it stays. Mode 2
    // and hidden stock keep it in any case.
    if (bestandSichtbar && modus != 2 && bestand >= benoetigt) {
        tab->setMenge(row, SpalteErsatzbestand, Menge(0.0, ersatzbestand.getEinheit()));
        leere(tab, row, SpalteErsatzbestand);
    }

    if (artikel->hasErsatzartikel()) {
        const QString text = tr("%1 Ersatzartikel").arg(artikel->getErsatzartikelAnzahl());
        tab->setString(row, SpalteErsatzartikel, text);
        tab->setButton(row, SpalteErsatzartikel, false, Tz::IconErsatzartikel, GanzerKnopf);
    } else {
        tab->setString(row, SpalteErsatzartikel, QString());
        tab->removeButton(row, SpalteErsatzartikel, true);
    }
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Ersatzartikel, artikel->hasErsatzartikel());
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::ErsatzOhneBestand,
                          artikel->hasErsatzartikel() && !tab->getMenge(row, SpalteBestand).isPositive());

    // Delivery date, marked when it lies too far ahead: of the supplier the
    // line is ordered from, else of the wholesaler's branches.
    const Datum lieferdatum = mitLieferanten && position->hasLieferant()
                                  ? lager.getLieferantenLieferdatum(position->getLieferantId(), 15)
                                  : lager.getLieferdatum(15, false);
    const QString lieferzeit = LagerInfo::getLieferdatumText(lieferdatum);
    tab->setString(row, SpalteLieferzeit, lieferzeit);
    const int tage = anzeige.lieferzeitTage;
    // The limit itself counts as too far: with 3 days set, a date 3 days ahead is marked and one 2
    // days ahead is not. An invalid date gets no colour.
    if (anzeige.farbeLieferzeit && lieferdatum.isValid()
        && Datum::getJetzt().getDate().daysTo(lieferdatum.getDate()) >= tage)
        tab->setBackgroundColors(row, SpalteLieferzeit, Tz::getFarbeGelb());
    else
        tab->resetColors(row, SpalteLieferzeit);
    zeilenBuch.setMerkmal(row, KordoZeilenBuch::Lieferzeit, !lieferzeit.isEmpty());

    // Stock of the other branches
    const QPair<Menge, QStringList> filialen = artikel->getAndereFilialenBestand(modus, benoetigt, filiale);
    tab->setMenge(row, SpalteFilialBestand, filialen.first);
    tab->setDisplayText(row, SpalteFilialBestand, filialen.second.join(LagerInfo::getMeldungTrenner()));
    // Columns are only ever switched on here, so one line with something to show is enough and a
    // later line without it can't hide the column again.
    if (!filialen.second.isEmpty() && bestandSichtbar)
        tab->setColumnVisible(SpalteFilialBestand, true);
    // Yellow means the other branches cover part of the need: with 5 needed, 3 there is yellow and
    // 5 is green.
    if (anzeige.farbeFilialBestand && filialen.first.isPositive()) {
        tab->setBackgroundColors(row, SpalteFilialBestand,
                                 filialen.first < benoetigt ? Tz::getFarbeGelb() : Tz::getFarbeGruen());
    }

    // External stock
    tab->setString(row, SpalteExternBestand, extern_);
    if (!extern_.isEmpty() && bestandSichtbar)
        tab->setColumnVisible(SpalteExternBestand, true);
    // The first matching case wins: multiplexer suppliers, then short-term procurement, then the
    // online check or the external status. If none applies, the cell stays without the colour
    // cleared at the start.
    if (mitLieferanten) {
        tab->removeButton(row, SpalteExternBestand, true);
        tab->resetColors(row, SpalteExternBestand);
    } else if (kurzfristig) {
        if (anzeige.farbeExternBestand)
            tab->setBackgroundColors(row, SpalteExternBestand, Tz::getFarbeGruen());
    } else if (bestandSichtbar) {
        if (artikel->needsOnlineCheck()) {
            // Replaces the displayed messages, so the column must be opened here even if there
            // were none.
            tab->setDisplayText(row, SpalteExternBestand, tr("Prüfen"));
            tab->setColumnVisible(SpalteExternBestand, true);
            tab->resetColors(row, SpalteExternBestand);
            tab->setButton(row, SpalteExternBestand, false, Tz::IconWifi, GanzerKnopf);
        } else {
            tab->removeButton(row, SpalteExternBestand, true);
            const int status = lager.getExternStatus(kurzfristig);
            if (status == LagerInfo::Teilweise || status == LagerInfo::Ja) {
                // The status alone opens the column, even when the supplier messages are empty.
                tab->setColumnVisible(SpalteExternBestand, true);
                if (anzeige.farbeExternBestand)
                    tab->setBackgroundColors(row, SpalteExternBestand,
                                             status == LagerInfo::Ja ? Tz::getFarbeGruen() : Tz::getFarbeGelb());
                else
                    tab->resetColors(row, SpalteExternBestand);
            } else {
                tab->resetColors(row, SpalteExternBestand);
            }
        }
    }
    // setPositionZeile() refreshes the row once more, since it may blank cells after this.
    tab->refreshRow(row);
}
