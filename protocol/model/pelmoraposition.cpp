/*
 * Holds one line of a document with its sub-lines, and converts it between XML, a compact binary
 * stream and display texts. Two tables, indexed by type and status number, supply the wire keys
 * and the words shown. Reading XML resets the line, checks quantity, prices and rates in turn and
 * stops at the first group that makes no sense; sub-lines go through the same method, so one bad
 * sub-line refuses the whole line. The compact form relies on its writer and reader naming the
 * fields in exactly the same order. Further methods reckon totals and check the quantity of a
 * return.
 */
#include "protocol/model/pelmoraposition.h"

#include "protocol/model/xmlcodecs.h"
#include "utils/steuersummen.h"
#include "utils/tzdates.h"
#include "utils/tzenums.h"
#include "utils/tztexts.h"

#include <QCoreApplication>
#include <QDataStream>

namespace {

// These sizes are also the limits of the range checks below. A new kind or status needs its table
// entry and a raised count together, because the number itself is the index.
constexpr int typAnzahl = 24;
constexpr int statusAnzahl = 10;

// One table row: the key is what travels in XML, the text is the German source string that is
// translated only when shown.
struct TypEintrag {
    const char *key;
    const char *text;
};

// Display texts are translated in the library's context "Tz".
const TypEintrag typTabelle[typAnzahl] = {
    {"", ""},
    {"artikel", QT_TRANSLATE_NOOP("Tz", "Artikel")},
    {"artikel", QT_TRANSLATE_NOOP("Tz", "Artikel")},
    {"artikel", QT_TRANSLATE_NOOP("Tz", "Artikel")},
    {"text", QT_TRANSLATE_NOOP("Tz", "Text")},
    {"text", QT_TRANSLATE_NOOP("Tz", "Text")},
    {"pfand", QT_TRANSLATE_NOOP("Tz", "Pfand")},
    {"altteilsteuer", QT_TRANSLATE_NOOP("Tz", "Altteilsteuer")},
    {"zustellung", QT_TRANSLATE_NOOP("Tz", "Zustellung")},
    {"arbeitswert", QT_TRANSLATE_NOOP("Tz", "Arbeitswert")},
    {"leistung", QT_TRANSLATE_NOOP("Tz", "Leistung")},
    {"einlagerung", QT_TRANSLATE_NOOP("Tz", "Einlagerung")},
    {"artikel", QT_TRANSLATE_NOOP("Tz", "Artikel-Set")},
    {"reifeneinlagerung", QT_TRANSLATE_NOOP("Tz", "Reifeneinlagerung")},
    {"gutschein", QT_TRANSLATE_NOOP("Tz", "Gutschein")},
    {"anzahlung", QT_TRANSLATE_NOOP("Tz", "Anzahlung")},
    {"sonderkosten", QT_TRANSLATE_NOOP("Tz", "Sonderkosten")},
    {"preisnachlasskosten", QT_TRANSLATE_NOOP("Tz", "Preisnachlasskosten")},
    {"beschaffungskosten", QT_TRANSLATE_NOOP("Tz", "Beschaffungskosten")},
    {"einbaukosten", QT_TRANSLATE_NOOP("Tz", "Einbaukosten")},
    {"bonusauszahlung", QT_TRANSLATE_NOOP("Tz", "Bonusauszahlung")},
    {"umweltbeitrag", QT_TRANSLATE_NOOP("Tz", "Umweltbeitrag")},
    {"extrarabatt", QT_TRANSLATE_NOOP("Tz", "Extra-Rabatt")},
    {"zahlungsartkosten", QT_TRANSLATE_NOOP("Tz", "Zahlungsgebühr")},
};

// The row is the status number, so rows must not be reordered. Display texts may repeat, as
// "Geliefert" and "Bestellt" do, but the keys differ, so a status written as a key is read back as
// the same number.
const TypEintrag statusTabelle[statusAnzahl] = {
    {"angefragt", QT_TRANSLATE_NOOP("Tz", "Angefragt")},
    {"reserviert", QT_TRANSLATE_NOOP("Tz", "Reserviert")},
    {"rueckstand", QT_TRANSLATE_NOOP("Tz", "Rückstand")},
    {"geliefert", QT_TRANSLATE_NOOP("Tz", "Geliefert")},
    {"neinverkauf", QT_TRANSLATE_NOOP("Tz", "Nicht gekauft")},
    {"geliefertstreckengeschaeft", QT_TRANSLATE_NOOP("Tz", "Geliefert")},
    {"bestellt", QT_TRANSLATE_NOOP("Tz", "Bestellt")},
    {"storniert", QT_TRANSLATE_NOOP("Tz", "Storniert")},
    {"geloescht", QT_TRANSLATE_NOOP("Tz", "Gelöscht")},
    {"multiplexer", QT_TRANSLATE_NOOP("Tz", "Bestellt")},
};

// The error sentences are looked up in the context "PelmoraPosition", apart from the table texts,
// which belong to "Tz".
QString trPosition(const char *text)
{
    return QCoreApplication::translate("PelmoraPosition", text);
}

// The words of a line whose figure makes no sense: the document is left
// out, and the answer refused, naming it.
QString zahlenFehlerText(const QString &angabe)
{
    return trPosition("Die Position enthält die Angabe %1, die kein gültiger Betrag, Satz und keine gültige Menge "
                      "ist.")
        .arg(angabe);
}

// Article sets are not included; code that means them too has to ask for ArtikelSet as well.
bool isArtikelTyp(int typ)
{
    return typ == PelmoraPosition::Artikel1 || typ == PelmoraPosition::Artikel2 || typ == PelmoraPosition::Artikel;
}

// An empty quantity text is 0 pieces; a text that holds no number is invalid.
Menge leseMenge(const QString &text)
{
    if (text.isEmpty())
        return Menge(Menge::Stueck);
    return mengeFromXml(text, Menge::Stueck);
}

} // namespace

PelmoraPosition::~PelmoraPosition() = default;

// Not reversible for each number: rows 1, 2, 3 and 12 all give "artikel", rows 4 and 5 both give
// "text". A number outside the table gives an empty key.
QString PelmoraPosition::typToKey(int typ)
{
    if (typ < 0 || typ >= typAnzahl)
        return QString();
    return QString::fromLatin1(typTabelle[typ].key);
}

int PelmoraPosition::typFromKey(const QString &key)
{
    if (key.isEmpty())
        return KeinTyp;
    // The two keys that occur in several rows are settled before the search, which would otherwise
    // stop at the first row, 1 for "artikel" and 4 for "text". An article set written as "artikel"
    // therefore comes back as a plain article.
    if (key == QLatin1String("artikel"))
        return Artikel;
    if (key == QLatin1String("text"))
        return Text;
    // The search starts at 1 because row 0 is the empty key, already answered above. The
    // comparison is case-sensitive, and an unknown key ends as KeinTyp.
    for (int typ = 1; typ < typAnzahl; ++typ) {
        if (key == QLatin1String(typTabelle[typ].key))
            return typ;
    }
    return KeinTyp;
}

QString PelmoraPosition::typText(int typ)
{
    if (typ <= 0 || typ >= typAnzahl)
        return QString();
    return Tz::tzText(typTabelle[typ].text);
}

// A number outside the table is written with the key of Angefragt, so the attribute carries a
// known key in every case. The version has no influence.
QString PelmoraPosition::statusToKey(int status, const TzVersion &)
{
    if (status < 0 || status >= statusAnzahl)
        return QString::fromLatin1(statusTabelle[Angefragt].key);
    return QString::fromLatin1(statusTabelle[status].key);
}

// A missing or unknown key counts as Angefragt, so a status this table does not hold does not make
// the line unreadable.
int PelmoraPosition::statusFromKey(const QString &key)
{
    for (int status = 0; status < statusAnzahl; ++status) {
        if (key == QLatin1String(statusTabelle[status].key))
            return status;
    }
    return Angefragt;
}

QString PelmoraPosition::getStatusText() const
{
    // setPosition and liesKompakt store the status number unchecked, so it is tested here before
    // it is used as an index.
    if (m_status < 0 || m_status >= statusAnzahl)
        return Tz::tzText(QT_TRANSLATE_NOOP("Tz", "Unbekannt"));
    return Tz::tzText(statusTabelle[m_status].text);
}

// Replaces just the values passed in. Sub-lines, remark, extra text, source document number and
// the m_hat flags keep what they held before.
void PelmoraPosition::setPosition(int id, int typ, int status, int artikelId, const Menge &menge,
                                  const QString &artikelnummer, const QString &beschreibung,
                                  const QString &hersteller, const QString &herstellernummer, int einspeiserId,
                                  const Preis &listenpreis, const Preis &einzelpreisNetto,
                                  const Preis &einzelpreisBrutto, const Preis &positionspreisNetto,
                                  const Preis &positionspreisBrutto, const MehrwertSteuer &mwst,
                                  const Prozent &skontierbarkeit, const Prozent &belegrabattierbarkeit,
                                  const Gewicht &einzelgewicht, bool paketfaehig, bool sperrgut, bool gefahrgut,
                                  const QString &auftragsnummer, const QDate &lieferdatum,
                                  const QString &lieferscheinnummer, const QDate &rechnungsdatum,
                                  const QString &rechnungsnummer, const Menge &offeneGutschriftsmenge,
                                  const Prozent &wiedereinlagerungsgebuehr)
{
    m_id = id;
    m_typ = typ;
    m_status = status;
    m_artikelId = artikelId;
    m_menge = menge;
    m_artikelnummer = artikelnummer;
    m_beschreibung = beschreibung;
    m_hersteller = hersteller;
    m_herstellernummer = herstellernummer;
    m_einspeiserId = einspeiserId;
    m_listenpreis = listenpreis;
    m_einzelpreisNetto = einzelpreisNetto;
    m_einzelpreisBrutto = einzelpreisBrutto;
    m_positionspreisNetto = positionspreisNetto;
    m_positionspreisBrutto = positionspreisBrutto;
    m_mwst = mwst;
    m_skontierbarkeit = skontierbarkeit;
    m_belegrabattierbarkeit = belegrabattierbarkeit;
    m_einzelgewicht = einzelgewicht;
    m_paketfaehig = paketfaehig;
    m_sperrgut = sperrgut;
    m_gefahrgut = gefahrgut;
    m_auftragsnummer = auftragsnummer;
    m_lieferdatum = lieferdatum;
    m_lieferscheinnummer = lieferscheinnummer;
    m_rechnungsdatum = rechnungsdatum;
    m_rechnungsnummer = rechnungsnummer;
    m_offeneGutschriftsmenge = offeneGutschriftsmenge;
    // The quantity to credit starts at the full open quantity; setGutschriftsmenge can lower it
    // afterwards.
    m_gutschriftsmenge = offeneGutschriftsmenge;
    m_wiedereinlagerungsgebuehr = wiedereinlagerungsgebuehr;
}

void PelmoraPosition::setIdMenge(int id, const Menge &menge)
{
    m_id = id;
    m_menge = menge;
}

// Sets only what a text line needs; the text itself goes into the description. Quantity and prices
// are not reset, though toXml leaves them out for text kinds.
void PelmoraPosition::setTextPosition(int id, const QString &text, bool zweiteArt, int status,
                                      const QString &auftragsnummer, const QString &lieferscheinnummer,
                                      const QString &rechnungsnummer)
{
    m_id = id;
    m_typ = zweiteArt ? Text2 : Text;
    m_beschreibung = text;
    m_status = status;
    m_auftragsnummer = auftragsnummer;
    m_lieferscheinnummer = lieferscheinnummer;
    m_rechnungsnummer = rechnungsnummer;
}

// Stores a copy, so later changes to the passed line do not reach the one held here.
void PelmoraPosition::addUnterposition(const PelmoraPosition &position)
{
    m_unterpositionen.append(position);
    m_unterpositionen.last().m_ebene = m_ebene + 1;
}

// A negative quantity or one above the open quantity is ignored without notice and the former
// choice stays. With 5 open, 3 and 0 are accepted, while 6 changes nothing. Callers who need a
// reason ask checkRueckgabemenge first.
void PelmoraPosition::setGutschriftsmenge(const Menge &menge)
{
    if (menge.isNegative())
        return;
    if (menge <= m_offeneGutschriftsmenge)
        m_gutschriftsmenge = menge;
}

// Discards a choice made before and selects the full new quantity, so the open quantity has to be
// set first and the chosen one after it.
void PelmoraPosition::setOffeneGutschriftsmenge(const Menge &menge)
{
    m_offeneGutschriftsmenge = menge;
    m_gutschriftsmenge = menge;
}

QString PelmoraPosition::getHerstellernummer(bool ersatzweiseArtikelnummer) const
{
    // A number made of white space alone counts as empty and lets the article number step in, if
    // the caller allows that.
    const QString nummer = m_herstellernummer.simplified();
    if (ersatzweiseArtikelnummer && nummer.isEmpty())
        return m_artikelnummer;
    return nummer;
}

// The recursive list is flat and in reading order, each line directly followed by its own
// descendants: sub-lines A (with A1) and B give A, A1, B. This line itself is not in it.
QList<PelmoraPosition> PelmoraPosition::getUnterpositionen(bool rekursiv) const
{
    if (!rekursiv)
        return m_unterpositionen;
    QList<PelmoraPosition> alle;
    for (const PelmoraPosition &unterposition : m_unterpositionen) {
        alle.append(unterposition);
        alle.append(unterposition.getUnterpositionen(true));
    }
    return alle;
}

Preis PelmoraPosition::getGesamtpreisBrutto() const
{
    // The kind test applies at every level: a line outside this group adds nothing, and neither do
    // the sub-lines beneath it.
    if (!Tz::isPositionsTypGruppeB(m_typ))
        return Preis();
    Preis summe = m_positionspreisBrutto;
    // A set answers with its own price alone; its parts are not added on top.
    if (m_typ == ArtikelSet)
        return summe;
    for (const PelmoraPosition &unterposition : m_unterpositionen) {
        summe += unterposition.getGesamtpreisBrutto();
        // Rounding follows each addition, so the running sum stays at two decimals: 10.00 with
        // sub-lines of 2.50 and 1.25 goes through 12.50 to 13.75.
        summe.runden(2);
    }
    return summe;
}

// Reckons what a different quantity of this line would cost, for instance a partial return, with
// tax added by SteuerSummen at the line's own rate. The line itself is not changed.
PelmoraPosition::Betrag PelmoraPosition::getBetrag(const Menge &menge) const
{
    Betrag betrag;
    betrag.einzelNetto = m_einzelpreisNetto;
    // The price per unit is taken from the line total, not from the stored unit price: 10.00 for 3
    // pieces gives 3.33. The test for a positive quantity also keeps the division away from zero,
    // in which case the stored unit price is used.
    if (m_menge.isPositive()) {
        betrag.einzelNetto = m_positionspreisNetto / m_menge;
        betrag.einzelNetto.runden(2);
    }
    SteuerSummen summen;
    summen.addPosition(m_typ, SteuerSummen::Netto, betrag.einzelNetto, Preis(), menge, m_mwst, MehrwertSteuer::Normal,
                       Preis(), Prozent::getHundert(), Prozent::getHundert(), 2);
    betrag.netto = summen.getSumme();
    betrag.brutto = summen.getSummeBrutto();
    return betrag;
}

bool PelmoraPosition::isSame(const PelmoraPosition &other) const
{
    // Ids decide only when both lines have one. Otherwise a line is the same only as itself, so
    // two new lines with equal content, or a copy of a new line, count as different.
    if (m_id > 0 && other.m_id > 0)
        return m_id == other.m_id;
    return this == &other;
}

bool PelmoraPosition::isArtikel() const
{
    return isArtikelTyp(m_typ);
}

bool PelmoraPosition::isOffeneAnfrage() const
{
    // The id must be positive, so a line that has not been given one yet is no open request;
    // article sets are not either, as isArtikel leaves them out.
    return m_id > 0 && isArtikel() && m_status == Angefragt && m_menge.isPositive();
}

// Returns an empty text when the quantity can be returned, otherwise the sentence for the user.
// With 5 pieces open, 0 fails the first test, 6 the second and 2.5 the third, while 3 passes.
QString PelmoraPosition::checkRueckgabemenge(const Menge &menge) const
{
    if (!menge.isPositive()) {
        return trPosition("Es muss eine positive Menge für den Artikel %1 von %2 angegeben werden.")
            .arg(m_artikelnummer, m_hersteller);
    }
    if (menge > m_offeneGutschriftsmenge) {
        return trPosition("Es kann maximal %1 für den Artikel %2 von %3 zurückgegeben werden.")
            .arg(m_offeneGutschriftsmenge.toString(Menge::Name), m_artikelnummer, m_hersteller);
    }
    // The unit of the open quantity decides, so fractions are refused for goods counted in pieces
    // and allowed for other units.
    if (menge.hasNachkommastellen() && m_offeneGutschriftsmenge.isStueck()) {
        return trPosition("Es können nur ganze Zahlen für den Artikel %1 von %2 zurückgegeben werden.")
            .arg(m_artikelnummer, m_hersteller);
    }
    return QString();
}

// On false the line may be partly filled and must not be used. The error text names the reason for
// bad figures, a bad article id or a failing sub-line; it stays empty for a foreign element name
// or a quantity beyond the limit.
bool PelmoraPosition::fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version)
{
    *this = PelmoraPosition();

    const bool sonderkosten = isXmlElement(element, XmlElement::Sonderkosten);
    if (!sonderkosten && !isXmlElement(element, XmlElement::Position))
        return false;

    m_id = xmlInt(element, XmlAttribute::Id);
    // Special costs may come as an element of their own, whose name settles the kind without a
    // "typ". A position lacking the attribute is an article, whereas one with an unknown key gets
    // KeinTyp.
    if (sonderkosten)
        m_typ = Sonderkosten;
    else if (hasXmlAttribut(element, XmlAttribute::Typ))
        m_typ = typFromKey(xmlAttribut(element, XmlAttribute::Typ));
    else
        m_typ = Artikel;

    QString zahlenFehler;
    const QString mengenText = xmlAttribut(element, XmlAttribute::Menge);
    m_menge = leseMenge(mengenText);
    pruefeXmlZahl(m_menge, true, XmlAttribute::Menge, mengenText, zahlenFehler);
    // A quantity that is no valid number is refused first, so the limit below is only compared
    // with a real figure.
    if (!zahlenFehler.isEmpty()) {
        setFehler(zahlenFehlerText(zahlenFehler));
        return false;
    }
    // The absolute value is compared, so the negative quantities of credit notes obey the same
    // limit.
    if (m_menge.abs() > Menge::getMax())
        return false;

    // Only articles and sets have their id read and checked; on other kinds the attribute is
    // ignored. An empty id is allowed, but "12a" or a hexadecimal "0x1F" refuses the line.
    if (isArtikelTyp(m_typ) || m_typ == ArtikelSet) {
        const QString artikelId = xmlAttribut(element, XmlAttribute::Artikelid);
        if (!artikelId.isEmpty()) {
            bool ok = false;
            m_artikelId = artikelId.toInt(&ok, 10);
            if (!ok) {
                setFehler(trPosition("Eine Artikel-ID in einer Position muss immer eine Ganzzahl sein."));
                return false;
            }
        }
    }

    m_artikelnummer = xmlAttribut(element, XmlAttribute::Artikelnummer).simplified();
    m_herstellernummer = xmlAttribut(element, XmlAttribute::Herstellernummer).simplified();
    m_beschreibung = xmlAttribut(element, XmlAttribute::Beschreibung).trimmed();
    m_hersteller = xmlAttribut(element, XmlAttribute::Hersteller);
    m_einspeiserId = xmlInt(element, XmlAttribute::Einspeiserid);
    // The prices of the line are figures of sense, or the document is not
    // read: a price without sense would show as a made-up 0,00. A credit
    // note's figures may be negative.
    const auto preis = [&element, &zahlenFehler](XmlAttribute attribut) {
        return xmlPreisGeprueft(element, attribut, true, zahlenFehler);
    };
    const QString einzelNetto = xmlAttribut(element, XmlAttribute::EinzelpreisNetto);
    const QString einzelBrutto = xmlAttribut(element, XmlAttribute::EinzelpreisBrutto);
    // Records that a price was given at all, which the value cannot tell: a sent 0.00 and a
    // missing attribute would otherwise look alike. The flags for VAT, cash discount and document
    // discount shares serve the same purpose.
    m_hatEinzelpreis = !einzelNetto.isEmpty() || !einzelBrutto.isEmpty();
    m_einzelpreisNetto = preis(XmlAttribute::EinzelpreisNetto);
    m_einzelpreisBrutto = preis(XmlAttribute::EinzelpreisBrutto);
    m_positionspreisNetto = preis(XmlAttribute::PositionspreisNetto);
    m_positionspreisBrutto = preis(XmlAttribute::PositionspreisBrutto);
    // The four reads above report into the same string, so one test after them covers them all.
    if (!zahlenFehler.isEmpty()) {
        setFehler(zahlenFehlerText(zahlenFehler));
        return false;
    }

    // Its rates as well: a VAT rate or share of no sense would reckon the
    // line's tax and discounts with a made-up 0 %.
    const auto satz = [&element, &zahlenFehler](XmlAttribute attribut) {
        return xmlSatzGeprueft(element, attribut, false, zahlenFehler);
    };
    const QString mwst = xmlAttribut(element, XmlAttribute::Mwst);
    m_hatMwst = !mwst.isEmpty();
    // Without the attribute the rate keeps its default and is not checked, since leaving it out is
    // permitted.
    if (m_hatMwst) {
        m_mwst = mwstFromXml(mwst);
        pruefeXmlSatz(m_mwst, false, XmlAttribute::Mwst, mwst, zahlenFehler);
    }
    m_hatSkontierbarkeit = !xmlAttribut(element, XmlAttribute::Skontierbarkeit).isEmpty();
    if (m_hatSkontierbarkeit)
        m_skontierbarkeit = satz(XmlAttribute::Skontierbarkeit);
    m_hatBelegrabattierbarkeit = !xmlAttribut(element, XmlAttribute::Belegrabattierbarkeit).isEmpty();
    if (m_hatBelegrabattierbarkeit)
        m_belegrabattierbarkeit = satz(XmlAttribute::Belegrabattierbarkeit);
    m_wiedereinlagerungsgebuehr = satz(XmlAttribute::Wiedereinlagerungsgebuehr);
    m_listenpreis = preis(XmlAttribute::Listenpreis);
    // Covers the rates and also the list price, which is read after the first price check.
    if (!zahlenFehler.isEmpty()) {
        setFehler(zahlenFehlerText(zahlenFehler));
        return false;
    }
    m_einzelgewicht = gewichtFromXml(xmlAttribut(element, XmlAttribute::Einzelgewicht));
    m_paketfaehig = xmlBool(element, XmlAttribute::Paketfaehig);
    m_sperrgut = xmlBool(element, XmlAttribute::Sperrgut);
    m_gefahrgut = xmlBool(element, XmlAttribute::Gefahrgut);

    m_zusatztext = xmlAttribut(element, XmlAttribute::Zusatztext).simplified();
    m_bemerkung = xmlAttribut(element, XmlAttribute::Bemerkung).simplified();
    m_auftragsnummer = xmlAttribut(element, XmlAttribute::Auftragsnummer).simplified();
    m_lieferscheinnummer = xmlAttribut(element, XmlAttribute::Lieferscheinnummer).simplified();
    m_rechnungsnummer = xmlAttribut(element, XmlAttribute::Rechnungsnummer).simplified();
    m_lieferdatum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Lieferdatum));
    m_rechnungsdatum = Tz::stringToDate(xmlAttribut(element, XmlAttribute::Rechnungsdatum));
    m_quellbelegnummer = xmlAttribut(element, XmlAttribute::Quellbelegnummer).toUpper().simplified();
    // simplified() has already turned tabs and line breaks into single blanks, so removing blanks
    // clears all white space: " ab 12 34 " becomes "AB1234".
    m_quellbelegnummer.remove(QLatin1Char(' '));

    m_status = statusFromKey(xmlAttribut(element, XmlAttribute::Status));

    m_offeneGutschriftsmenge = leseMenge(xmlAttribut(element, XmlAttribute::OffeneGutschriftsmenge));
    // As in setOffeneGutschriftsmenge, the full open quantity is the first choice. A missing
    // attribute means 0 pieces, and then checkRueckgabemenge refuses every return.
    m_gutschriftsmenge = m_offeneGutschriftsmenge;

    const QString positionName = elementName(XmlElement::Position);
    // Only direct children are visited here; deeper ones are read by the recursive call of their
    // own parent.
    for (QDomElement kind = element.firstChildElement(positionName); !kind.isNull();
         kind = kind.nextSiblingElement(positionName)) {
        PelmoraPosition unterposition;
        if (!unterposition.fromXml(kind, zeitDifferenz, version)) {
            // The reason is copied upwards level by level, so the caller finds it on the outermost
            // line.
            setFehler(unterposition.getFehler());
            return false;
        }
        addUnterposition(unterposition);
    }
    return true;
}

// The order of the fields is the format: there are no names or tags in the stream, so any change
// here must be made at the same place in liesKompakt. Integers are written as qint32 for a fixed
// width, quantities are followed by their unit, and the number of sub-lines comes last, ahead of
// the sub-lines themselves.
void PelmoraPosition::schreibeKompakt(QDataStream &stream) const
{
    stream << m_fehler << qint32(m_id) << qint32(m_typ) << qint32(m_status) << qint32(m_artikelId)
           << m_artikelnummer << m_beschreibung << m_hersteller << m_herstellernummer << qint32(m_einspeiserId)
           << m_menge << qint32(m_menge.getEinheit()) << m_listenpreis << m_hatEinzelpreis << m_einzelpreisNetto
           << m_einzelpreisBrutto << m_positionspreisNetto << m_positionspreisBrutto << m_hatMwst << m_mwst
           << m_skontierbarkeit << m_hatSkontierbarkeit << m_belegrabattierbarkeit << m_hatBelegrabattierbarkeit
           << qint32(m_einzelgewicht.getGramm()) << m_paketfaehig << m_sperrgut << m_gefahrgut
           << m_wiedereinlagerungsgebuehr << m_zusatztext << m_bemerkung << m_offeneGutschriftsmenge
           << qint32(m_offeneGutschriftsmenge.getEinheit()) << m_gutschriftsmenge
           << qint32(m_gutschriftsmenge.getEinheit()) << m_auftragsnummer << m_lieferdatum << m_lieferscheinnummer
           << m_rechnungsdatum << m_rechnungsnummer << m_quellbelegnummer << qint32(m_ebene)
           << qint32(m_unterpositionen.size());
    for (const PelmoraPosition &unterposition : m_unterpositionen)
        unterposition.schreibeKompakt(stream);
}

// Counterpart of schreibeKompakt. A false result leaves the line partly filled, because many
// fields are read straight into the members.
bool PelmoraPosition::liesKompakt(QDataStream &stream)
{
    *this = PelmoraPosition();
    QString fehler;
    qint32 id = 0, typ = 0, status = 0, artikelId = 0, einspeiserId = 0, gramm = 0, ebene = 0, unter = 0;
    qint32 mengenEinheit = 0, offeneEinheit = 0, gutschriftEinheit = 0;
    stream >> fehler >> id >> typ >> status >> artikelId >> m_artikelnummer >> m_beschreibung >> m_hersteller
        >> m_herstellernummer >> einspeiserId >> m_menge >> mengenEinheit >> m_listenpreis >> m_hatEinzelpreis
        >> m_einzelpreisNetto >> m_einzelpreisBrutto >> m_positionspreisNetto >> m_positionspreisBrutto >> m_hatMwst
        >> m_mwst >> m_skontierbarkeit >> m_hatSkontierbarkeit >> m_belegrabattierbarkeit
        >> m_hatBelegrabattierbarkeit >> gramm >> m_paketfaehig >> m_sperrgut >> m_gefahrgut
        >> m_wiedereinlagerungsgebuehr >> m_zusatztext >> m_bemerkung >> m_offeneGutschriftsmenge >> offeneEinheit
        >> m_gutschriftsmenge >> gutschriftEinheit >> m_auftragsnummer >> m_lieferdatum >> m_lieferscheinnummer
        >> m_rechnungsdatum >> m_rechnungsnummer >> m_quellbelegnummer >> ebene >> unter;
    // One test after the whole chain is enough, since QDataStream keeps its first error. It must
    // come before the local values are used, as a stream that ended early does not deliver them.
    if (stream.status() != QDataStream::Ok || unter < 0)
        return false;
    setFehler(fehler);
    m_id = id;
    m_typ = typ;
    m_status = status;
    m_artikelId = artikelId;
    m_einspeiserId = einspeiserId;
    // The units are applied after the quantities have been read, because they travel as separate
    // numbers.
    m_menge.setEinheit(Menge::Einheit(mengenEinheit));
    m_offeneGutschriftsmenge.setEinheit(Menge::Einheit(offeneEinheit));
    m_gutschriftsmenge.setEinheit(Menge::Einheit(gutschriftEinheit));
    m_einzelgewicht = Gewicht(gramm);
    m_ebene = ebene;
    m_unterpositionen.reserve(unter);
    for (qint32 i = 0; i < unter; ++i) {
        PelmoraPosition unterposition;
        if (!unterposition.liesKompakt(stream))
            return false;
        // Appended directly and not through addUnterposition, which would overwrite the level just
        // read from the stream.
        m_unterpositionen.append(unterposition);
    }
    return true;
}

QDomElement PelmoraPosition::toXml(QDomDocument &document, ClientType client, const TzVersion &version) const
{
    return toXml(document, client, version, true);
}

// Without details the line keeps its identity, texts, quantities, dates and document numbers but
// loses prices, rates, weight, shipping flags and status. A reader of such an element sets the
// status to Angefragt.
QDomElement PelmoraPosition::toXml(QDomDocument &document, ClientType client, const TzVersion &version,
                                   bool mitDetails) const
{
    QDomElement element = createXmlElement(document, XmlElement::Position);
    setXmlAttributWennPositiv(element, XmlAttribute::Id, m_id);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Typ, typToKey(m_typ));
    setXmlAttributWennPositiv(element, XmlAttribute::Artikelid, m_artikelId);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Artikelnummer, m_artikelnummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Beschreibung, m_beschreibung);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Herstellernummer, m_herstellernummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Hersteller, m_hersteller);
    setXmlAttributWennPositiv(element, XmlAttribute::Einspeiserid, m_einspeiserId);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Zusatztext, m_zusatztext);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Bemerkung, m_bemerkung);

    // Text lines carry no quantity, prices or dates, only their texts and document numbers.
    if (!isTextTyp()) {
        setXmlAttribut(element, XmlAttribute::Menge, preisToXml(m_menge));
        if (m_offeneGutschriftsmenge.isPositive())
            setXmlAttribut(element, XmlAttribute::OffeneGutschriftsmenge, preisToXml(m_offeneGutschriftsmenge));
        if (mitDetails) {
            // The list price goes out only for kinds of group A, while the other prices are
            // written for each kind that is not text.
            if (Tz::isPositionsTypGruppeA(m_typ))
                setXmlAttribut(element, XmlAttribute::Listenpreis, preisToXmlFixed(m_listenpreis));
            setXmlAttribut(element, XmlAttribute::EinzelpreisNetto, preisToXmlFixed(m_einzelpreisNetto));
            setXmlAttribut(element, XmlAttribute::EinzelpreisBrutto, preisToXmlFixed(m_einzelpreisBrutto));
            setXmlAttribut(element, XmlAttribute::PositionspreisNetto, preisToXmlFixed(m_positionspreisNetto));
            setXmlAttribut(element, XmlAttribute::PositionspreisBrutto, preisToXmlFixed(m_positionspreisBrutto));
            setXmlAttribut(element, XmlAttribute::Mwst, prozentToXml(m_mwst));
            setXmlAttribut(element, XmlAttribute::Skontierbarkeit, preisToXml(m_skontierbarkeit));
            setXmlAttribut(element, XmlAttribute::Belegrabattierbarkeit, preisToXml(m_belegrabattierbarkeit));
            // The fee and the weight below are written only when above zero.
            if (m_wiedereinlagerungsgebuehr.isPositive())
                setXmlAttribut(element, XmlAttribute::Wiedereinlagerungsgebuehr,
                               preisToXml(m_wiedereinlagerungsgebuehr));
            if (m_einzelgewicht.getGramm() > 0)
                setXmlAttribut(element, XmlAttribute::Einzelgewicht, gewichtToXml(m_einzelgewicht));
            setXmlFlag(element, XmlAttribute::Paketfaehig, m_paketfaehig);
            setXmlFlag(element, XmlAttribute::Sperrgut, m_sperrgut);
            setXmlFlag(element, XmlAttribute::Gefahrgut, m_gefahrgut);
            setXmlAttribut(element, XmlAttribute::Status, statusToKey(m_status, version));
        }
        setXmlAttributWennNichtLeer(element, XmlAttribute::Lieferdatum, dateToXml(m_lieferdatum));
        setXmlAttributWennNichtLeer(element, XmlAttribute::Rechnungsdatum, dateToXml(m_rechnungsdatum));
    }

    setXmlAttributWennNichtLeer(element, XmlAttribute::Auftragsnummer, m_auftragsnummer.simplified());
    setXmlAttributWennNichtLeer(element, XmlAttribute::Lieferscheinnummer, m_lieferscheinnummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Rechnungsnummer, m_rechnungsnummer);
    setXmlAttributWennNichtLeer(element, XmlAttribute::Quellbelegnummer, m_quellbelegnummer);

    // Sub-lines get the same mitDetails, so the whole tree is written at one level of detail.
    for (const PelmoraPosition &unterposition : m_unterpositionen)
        element.appendChild(unterposition.toXml(document, client, version, mitDetails));
    return element;
}
