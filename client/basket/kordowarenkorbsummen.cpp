// The checks and totals of a basket: goods value, weight, kinds of goods,
// delivery charges and VAT totals, and the delivery-charge checks of a
// document that is ordered again.

#include "client/basket/kordowarenkorb.h"

#include "protocol/model/pelmorabeleg.h"
#include "utils/datum.h"
#include "utils/import/land.h"
#include "utils/tzenums.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace {

// The charges of the configuration for a supplier; every charge for an id
// below 1 (the own branch or the whole basket).
QList<WebZustellGebuehr> konfigurierteZustellGebuehren(int lieferantId)
{
    const PelmoraConfig &config = KordoSettings::instance()->getConfig();
    if (lieferantId < 1)
        return config.getZustellGebuehrListe();
    return config.getZustellGebuehrenFuerLieferant(lieferantId);
}

// A copy of the charge with what it costs: nothing once the goods value that
// the charge counts reaches its free-from value, else the price of the
// weight with the surcharges for the goods.
WebZustellGebuehr bepreist(const WebZustellGebuehr &zustellGebuehr, const Gewicht &gewicht, bool gefahrgut,
                           bool sperrgut, const std::function<Preis(bool, bool)> &warenwert)
{
    WebZustellGebuehr kopie(zustellGebuehr);
    Preis preis;
    // Reaching the value exactly is enough: with a free-from value of 100.00, goods worth 100.00
    // ship free and 99.99 still pay. The charge's own two flags decide whether dangerous or bulky
    // goods count, so the value is asked for per charge, and not at all for a charge without a
    // free-from value.
    const bool kostenlos = zustellGebuehr.hasKostenlosAbWarenwert()
        && !(warenwert(zustellGebuehr.isWarenwertOhneGefahrgut(), zustellGebuehr.isWarenwertOhneSperrgut())
             < zustellGebuehr.getKostenlosAbWarenwert());
    if (!kostenlos)
        preis = zustellGebuehr.getPreisFuerGewicht(gewicht, gefahrgut, sperrgut);
    // Set in the free case too, so that the empty price replaces whatever price the copied charge
    // brought along.
    kopie.setPreis(preis);
    return kopie;
}

} // namespace

// Goods and weight ---------------------------------------------------------------------

Preis KordoWarenkorb::getWarenwert(bool ohneGefahrgut, bool ohneSperrgut) const
{
    // Sums the line amounts of the group B types. The flags leave out article lines of dangerous
    // or bulky goods; an article that is both drops out as soon as one of the flags is set.
    Preis summe;
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen) {
        if (!Tz::isPositionsTypGruppeB(position->getTyp()))
            continue;
        // Lines of group B that are no articles have no kind of goods to test, so they count
        // whatever the flags say.
        if (position->isArtikel()) {
            const PelmoraArtikelWrapper artikel = position->getArtikel();
            if ((ohneGefahrgut && artikel->isGefahrgut()) || (ohneSperrgut && artikel->isSperrgut()))
                continue;
        }
        // Rounding after each addition keeps the running sum in whole cents, so fractions cannot
        // build up over many lines.
        summe += position->getGesamtpreis(true);
        summe.runden(2);
    }
    return summe;
}

// Starts from an empty weight and adds line by line through addGewicht, so an empty basket yields
// the empty weight. Packaging is not in it; that belongs to the single delivery charge.
Gewicht KordoWarenkorb::getGewicht() const
{
    Gewicht gewicht;
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen)
        gewicht = addGewicht(gewicht, position);
    return gewicht;
}

// Lets a total be carried forward by one line under the same rule as getGewicht(), without walking
// the whole basket again.
Gewicht KordoWarenkorb::addGewicht(const Gewicht &summe, const KordoVerkaufsPositionsWrapper &position)
{
    return addGewicht(summe, getGewicht(position));
}

// The additions of line weights in this basket code go through Gewicht::summe, so that they all
// treat very large weights alike; getGewichtText relies on the upper bound Gewicht::getMax().
Gewicht KordoWarenkorb::addGewicht(const Gewicht &summe, const Gewicht &gewicht)
{
    return Gewicht::summe(summe, gewicht);
}

// A weight equal to Gewicht::getMax() is taken as a lower bound and not as an exact figure, hence
// the "mehr als" in front of it.
QString KordoWarenkorb::getGewichtText(const Gewicht &gewicht)
{
    const QString text = gewicht.toString(Menge::Symbol);
    if (gewicht == Gewicht::getMax())
        return QCoreApplication::translate("KordoWarenkorb", "mehr als %1").arg(text);
    return text;
}

// Unit weight times quantity: 4 pieces of 2.5 kg give 10 kg. A null line or one that is no article
// yields the empty weight, so callers may pass any line without testing it first.
Gewicht KordoWarenkorb::getGewicht(const KordoVerkaufsPositionsWrapper &position)
{
    if (position.isNull() || !position->isArtikel())
        return Gewicht();
    return position->getArtikel()->getEinzelgewicht() * position->getMenge();
}

// One matching article is enough, and an empty basket has none. isArtikel() has to stand before
// getArtikel() in the condition, because other lines must not be asked for an article.
bool KordoWarenkorb::hasGefahrgut() const
{
    return std::any_of(m_positionen.cbegin(), m_positionen.cend(), [](const KordoVerkaufsPositionsWrapper &p) {
        return p->isArtikel() && p->getArtikel()->isGefahrgut();
    });
}

bool KordoWarenkorb::hasSperrgut() const
{
    return std::any_of(m_positionen.cbegin(), m_positionen.cend(), [](const KordoVerkaufsPositionsWrapper &p) {
        return p->isArtikel() && p->getArtikel()->isSperrgut();
    });
}

// Asks for the opposite of the article's property: a single article that cannot go as a parcel
// makes the whole consignment unfit for one.
bool KordoWarenkorb::hasNichtPaketfaehig() const
{
    return std::any_of(m_positionen.cbegin(), m_positionen.cend(), [](const KordoVerkaufsPositionsWrapper &p) {
        return p->isArtikel() && !p->getArtikel()->isPaketfaehig();
    });
}

// Delivery charges ------------------------------------------------------------------------

namespace {

// What keeps a consignment from a charge, in the order of the checks (the
// weight limit, 30 kg for the demo's parcel service; value; the kinds of
// goods). Tests: tst_kordowarenkorbsummen (checkVersandart,
// versandHindernisse), what the order dialog says of it
// tst_dlgkordobestellensenden, the demo's weights tst_demobestellserver.
enum VersandHindernis { PreisUnbekannt, Mindestwarenwert, Gewichtsgrenze, NurPaketfaehig, KeinGefahrgut, KeinSperrgut };

// Collects every obstacle and does not stop at the first, since getVersandHindernisse explains
// them all. The order matters to callers: checkVersandart reports the first entry as the reason.
QList<QPair<VersandHindernis, QString>> versandHindernisse(const WebZustellGebuehr &zustellGebuehr,
                                                           const Gewicht &gewicht, const Preis &warenwert,
                                                           bool nichtPaketfaehig, bool gefahrgut, bool sperrgut)
{
    QList<QPair<VersandHindernis, QString>> hindernisse;
    // Read as 0, the charge would be offered, summed and booked as free.
    if (!zustellGebuehr.getZahlenFehler().isEmpty()) {
        hindernisse.append(
            {PreisUnbekannt, QCoreApplication::translate("KordoWarenkorb",
                                                         "Die Konfiguration des Servers enthält bei dieser Versandart "
                                                         "die Angabe %1, die kein gültiger Betrag oder Satz ist; was "
                                                         "sie kostet, ist deshalb nicht bekannt. Bitte wählen Sie eine "
                                                         "andere Versandart oder wenden Sie sich an Ihren Großhändler.")
                                 .arg(zustellGebuehr.getZahlenFehler())});
    }
    // A charge without a minimum passes here whatever the goods are worth.
    if (zustellGebuehr.hasMindestwarenwert() && !zustellGebuehr.isMindestwarenwertErreicht(warenwert)) {
        hindernisse.append({Mindestwarenwert,
                            QCoreApplication::translate("Tz", "Die Versandart kann erst ab einem Warenwert von %1 "
                                                              "verwendet werden.")
                                .arg(zustellGebuehr.getMindestwarenwert().toString(true, Menge::getEins(), 2), 0,
                                     QLatin1Char(' '))});
    }
    // Receives the weight of the goods alone; the packaging weight belongs to the charge and is
    // added separately where the message states the total.
    if (!zustellGebuehr.isGewichtZulaessig(gewicht)) {
        hindernisse.append(
            {Gewichtsgrenze, QCoreApplication::translate("Tz", "Die Versandart kann nur bis maximal %1 verwendet werden.")
                                 .arg(zustellGebuehr.getMaximalgewicht().toString(Menge::Symbol), 0, QLatin1Char(' '))});
    }
    // This flag works the other way round from the two below. A charge marked as fit for parcels
    // accepts nothing but parcel goods, while an unmarked one takes both kinds. For dangerous and
    // bulky goods the mark is a permission, and without it the charge refuses them.
    if (nichtPaketfaehig && zustellGebuehr.isPaketfaehig()) {
        hindernisse.append({NurPaketfaehig, QCoreApplication::translate(
                                                "Tz", "Die Versandart kann nur für paketfähige Artikel verwendet werden.")});
    }
    if (gefahrgut && !zustellGebuehr.isGefahrgut()) {
        hindernisse.append(
            {KeinGefahrgut, QCoreApplication::translate("Tz", "Die Versandart kann nicht für Gefahrgut verwendet werden.")});
    }
    if (sperrgut && !zustellGebuehr.isSperrgut()) {
        hindernisse.append(
            {KeinSperrgut, QCoreApplication::translate("Tz", "Die Versandart kann nicht für Sperrgut verwendet werden.")});
    }
    return hindernisse;
}

// How the user finds an article line of the basket.
QString zeilenText(const KordoVerkaufsPositionsWrapper &position)
{
    // The text also serves as the key by which lines of the same article are merged, so two lines
    // with equal number and description count as one article. Trimming removes the stray blank
    // when either part is empty.
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    return (artikel->getArtikelnummer() + QLatin1Char(' ') + artikel->getBeschreibung()).trimmed();
}

} // namespace

// Works on plain values and needs no basket, so it serves baskets and documents alike. The reason
// is the general sentence without article names; the member of the same name adds them.
KordoWarenkorb::VersandPruefung checkVersandart(const WebZustellGebuehr &zustellGebuehr, const Gewicht &gewicht,
                                                const Preis &warenwert, bool nichtPaketfaehig, bool gefahrgut,
                                                bool sperrgut)
{
    const auto hindernisse =
        versandHindernisse(zustellGebuehr, gewicht, warenwert, nichtPaketfaehig, gefahrgut, sperrgut);
    if (hindernisse.isEmpty())
        return KordoWarenkorb::VersandPruefung(true, QString());
    return KordoWarenkorb::VersandPruefung(false, hindernisse.first().second);
}

// Returns the configured charges that meet no obstacle, in the order of the configuration and not
// yet priced for this consignment. A lieferantId below 1 considers the charges of all suppliers.
QList<WebZustellGebuehr> filterZustellGebuehren(const Gewicht &gewicht, const Preis &warenwert, bool nichtPaketfaehig,
                                                bool gefahrgut, bool sperrgut, int lieferantId)
{
    QList<WebZustellGebuehr> moeglich;
    for (const WebZustellGebuehr &zustellGebuehr : konfigurierteZustellGebuehren(lieferantId)) {
        if (checkVersandart(zustellGebuehr, gewicht, warenwert, nichtPaketfaehig, gefahrgut, sperrgut).first)
            moeglich.append(zustellGebuehr);
    }
    return moeglich;
}

// Gives one text per obstacle, in the order of versandHindernisse, and an empty list if the charge
// can be used. Where particular articles are the cause, the general sentence is extended by their
// names.
QStringList KordoWarenkorb::getVersandHindernisse(const WebZustellGebuehr &zustellGebuehr) const
{
    const Gewicht gewicht = getGewicht();
    // The minimum value is measured against all goods, dangerous and bulky ones included, unlike
    // the free-from value, which may leave them out.
    const auto hindernisse = versandHindernisse(zustellGebuehr, gewicht, getWarenwert(false, false),
                                                hasNichtPaketfaehig(), hasGefahrgut(), hasSperrgut());
    // The user has to find the lines to take out or send another way: each
    // article once, and in a large basket the first few of them, so that
    // the reason stays a line to read and not a list of the whole basket.
    const auto zeilenMit = [this](const std::function<bool(const PelmoraArtikelWrapper &)> &trifft) {
        // With 7 different matching articles the text names five and ends in "und 2 weitere"; with
        // exactly five it names them all and adds nothing.
        constexpr int Genannt = 5;
        QStringList zeilen;
        QSet<QString> gesehen;
        for (const KordoVerkaufsPositionsWrapper &p : m_positionen) {
            if (!p->isArtikel() || !trifft(p->getArtikel()))
                continue;
            const QString text = zeilenText(p);
            // Repeated lines are dropped before counting, so the number of further articles counts
            // articles and not lines. The list keeps the order of the basket, which the set alone
            // would lose.
            if (!gesehen.contains(text)) {
                gesehen.insert(text);
                zeilen << text;
            }
        }
        const QString genannt = zeilen.mid(0, Genannt).join(QStringLiteral("; "));
        if (zeilen.size() <= Genannt)
            return genannt;
        return QCoreApplication::translate("KordoWarenkorb", "%1 und %2 weitere").arg(genannt).arg(zeilen.size() - Genannt);
    };
    QStringList texte;
    for (const auto &hindernis : hindernisse) {
        QString text = hindernis.second;
        switch (hindernis.first) {
        case KeinGefahrgut:
            text += QLatin1Char(' ')
                    + QCoreApplication::translate("Tz", "Gefahrgut ist: %1.")
                          .arg(zeilenMit([](const PelmoraArtikelWrapper &a) { return a->isGefahrgut(); }));
            break;
        case NurPaketfaehig:
            text += QLatin1Char(' ')
                    + QCoreApplication::translate("Tz", "Nicht paketfähig ist: %1.")
                          .arg(zeilenMit([](const PelmoraArtikelWrapper &a) { return !a->isPaketfaehig(); }));
            break;
        case KeinSperrgut:
            text += QLatin1Char(' ')
                    + QCoreApplication::translate("KordoWarenkorb", "Sperrgut ist: %1.")
                          .arg(zeilenMit([](const PelmoraArtikelWrapper &a) { return a->isSperrgut(); }));
            break;
        case Gewichtsgrenze: {
            // The weight against the limit, and the articles that weigh
            // most: each once, with the weight of all its lines.
            QList<QPair<Gewicht, QString>> schwerste;
            // Maps the text of an article to its place in schwerste, so that a later line of the
            // same article finds its entry. Lines A 10 kg, B 4 kg, A 5 kg end as A 15 kg and B 4
            // kg. The places hold only until the list is sorted, after which the map is no longer
            // used.
            QHash<QString, int> artikelPlatz;
            for (const KordoVerkaufsPositionsWrapper &p : m_positionen) {
                const Gewicht zeile = getGewicht(p);
                // Leaves out articles without a weight as well as lines that are no articles,
                // which come back from getGewicht with an empty weight.
                if (zeile.getGramm() <= 0)
                    continue;
                const QString text = zeilenText(p);
                const auto platz = artikelPlatz.constFind(text);
                if (platz == artikelPlatz.cend()) {
                    artikelPlatz.insert(text, schwerste.size());
                    schwerste.append({zeile, text});
                } else {
                    schwerste[*platz].first = Gewicht::summe(schwerste.at(*platz).first, zeile);
                }
            }
            // The swapped operands put the heaviest first, and the stable sort keeps articles of
            // equal weight in basket order. Sorting has to wait until all lines are merged, since
            // a later line can still raise an earlier entry.
            std::stable_sort(schwerste.begin(), schwerste.end(),
                             [](const auto &a, const auto &b) { return b.first < a.first; });
            QStringList namen;
            for (int i = 0; i < schwerste.size() && i < 3; ++i)
                namen << QStringLiteral("%1 (%2)").arg(schwerste.at(i).second, getGewichtText(schwerste.at(i).first));
            // States the total with the packaging of this charge, so it can exceed the sum of the
            // articles that the user sees in the basket.
            text += QLatin1Char(' ')
                    + QCoreApplication::translate("KordoWarenkorb",
                                                  "Die Sendung wiegt mit Verpackung %1; am schwersten: %2.")
                          .arg(getGewichtText(Gewicht::summe(gewicht, zustellGebuehr.getVerpackungsgewicht())),
                               namen.join(QStringLiteral("; ")));
            break;
        }
        // These obstacles lie in the configuration or in the value of the whole basket, so there
        // is no single article to name.
        case PreisUnbekannt:
        case Mindestwarenwert:
            break;
        }
        texte << text;
    }
    return texte;
}

// Built on getVersandHindernisse, so the reason names the articles concerned. It works out the
// texts of all obstacles and hands back the first.
KordoWarenkorb::VersandPruefung KordoWarenkorb::checkVersandart(const WebZustellGebuehr &zustellGebuehr) const
{
    const QStringList hindernisse = getVersandHindernisse(zustellGebuehr);
    if (hindernisse.isEmpty())
        return VersandPruefung(true, QString());
    return VersandPruefung(false, hindernisse.first());
}

// Prices the given charges for this basket without checking whether they can be used; a caller who
// needs that filters first, as getMoeglicheZustellGebuehren does.
QList<WebZustellGebuehr> KordoWarenkorb::berechneZustellGebuehren(const QList<WebZustellGebuehr> &zustellGebuehren) const
{
    const Gewicht gewicht = getGewicht();
    const bool gefahrgut = hasGefahrgut();
    const bool sperrgut = hasSperrgut();
    // Handed over as a function because each charge chooses by its flags which goods count. Weight
    // and kinds of goods are the same for all charges and are worked out once.
    const auto warenwert = [this](bool ohneGefahrgut, bool ohneSperrgut) {
        return getWarenwert(ohneGefahrgut, ohneSperrgut);
    };
    QList<WebZustellGebuehr> ergebnis;
    for (const WebZustellGebuehr &zustellGebuehr : zustellGebuehren)
        ergebnis.append(bepreist(zustellGebuehr, gewicht, gefahrgut, sperrgut, warenwert));
    // Sorts after pricing, by the charges' own order; those that compare equal stay in the order
    // they were passed in.
    std::stable_sort(ergebnis.begin(), ergebnis.end());
    return ergebnis;
}

// Includes charges this basket cannot use. Use getMoeglicheZustellGebuehren() for a choice offered
// to the user.
QList<WebZustellGebuehr> KordoWarenkorb::getZustellGebuehren() const
{
    return berechneZustellGebuehren(konfigurierteZustellGebuehren(m_lieferantId));
}

QList<WebZustellGebuehr> KordoWarenkorb::getMoeglicheZustellGebuehren() const
{
    // Filters before pricing, so a charge whose figures in the configuration are faulty is dropped
    // before a price is worked out for it.
    return berechneZustellGebuehren(filterZustellGebuehren(getGewicht(), getWarenwert(false, false),
                                                           hasNichtPaketfaehig(), hasGefahrgut(), hasSperrgut(),
                                                           m_lieferantId));
}

// The counterpart for a document ordered again. The minimum value is checked against the gross
// final price of the document, and the supplier id 0 admits the charges of every supplier. A null
// document yields an empty list.
QList<WebZustellGebuehr> getMoeglicheZustellGebuehren(const PelmoraBelegWrapper &beleg)
{
    if (beleg.isNull())
        return QList<WebZustellGebuehr>();
    const QList<WebZustellGebuehr> moeglich =
        filterZustellGebuehren(beleg->getGesamtgewicht(), beleg->getEndpreisBrutto(), beleg->hasNichtPaketfaehig(),
                               beleg->hasGefahrgut(), beleg->hasSperrgut(), 0);
    return berechneZustellGebuehren(moeglich, beleg);
}

// Prices by the same rule as the basket, with weight, kinds of goods and goods value taken from
// the document. The result keeps the order of the charges passed in, whereas the basket's version
// sorts.
QList<WebZustellGebuehr> berechneZustellGebuehren(const QList<WebZustellGebuehr> &zustellGebuehren,
                                                  const PelmoraBelegWrapper &beleg)
{
    QList<WebZustellGebuehr> ergebnis;
    if (beleg.isNull())
        return ergebnis;
    const Gewicht gewicht = beleg->getGesamtgewicht();
    const bool gefahrgut = beleg->hasGefahrgut();
    const bool sperrgut = beleg->hasSperrgut();
    const auto warenwert = [&beleg](bool ohneGefahrgut, bool ohneSperrgut) {
        return beleg->getWarenwert(ohneGefahrgut, ohneSperrgut);
    };
    for (const WebZustellGebuehr &zustellGebuehr : zustellGebuehren)
        ergebnis.append(bepreist(zustellGebuehr, gewicht, gefahrgut, sperrgut, warenwert));
    return ergebnis;
}

// VAT totals -------------------------------------------------------------------------------

SteuerSummen KordoWarenkorb::getSteuerSummen() const
{
    SteuerSummen summen;
    summen.setRabatt(m_rabatt);
    // Read once for all lines, so that every line is totalled under the same settings and the
    // configuration is not asked again for each of them.
    const SteuerRahmen rahmen;
    for (const KordoVerkaufsPositionsWrapper &position : m_positionen)
        addSteuerSummen(summen, position, rahmen);
    return summen;
}

SteuerSummen KordoWarenkorb::getSteuerSummen(const Preis &zustellPreis, const MehrwertSteuer &zustellMwst) const
{
    return mitZustellGebuehr(getSteuerSummen(), zustellPreis, zustellMwst);
}

// Takes the totals by value and returns the extended copy, so the caller's totals stay as they
// were and several charges can be tried on the same basket totals.
SteuerSummen KordoWarenkorb::mitZustellGebuehr(SteuerSummen summen, const Preis &zustellPreis,
                                               const MehrwertSteuer &zustellMwst)
{
    if (zustellPreis.isNull())
        return summen;
    // The charge is a line of the order, at its own rate and without the
    // discount, like the procurement costs.
    const SteuerRahmen rahmen;
    // Net is rounded to cents before the VAT is added, and the result once more: 4.90 at 19 %
    // gives 5.831 and so 5.83.
    Preis brutto = zustellPreis;
    brutto.runden(2);
    brutto.addProzent(zustellMwst);
    brutto.runden(2);
    const int steuerSatz = MehrwertSteuer::getSteuerSatzFromDefaultSteuerWert(zustellMwst, Land(rahmen.lieferLand),
                                                                             Datum());
    // A quantity of one makes the unit price the price of the whole charge. The two null
    // percentages keep the basket's discount off it.
    summen.addPosition(ZustellGebuehrTyp, rahmen.preisModus, zustellPreis, brutto, Menge::getEins(), zustellMwst,
                       steuerSatz, Preis(), Prozent::getNull(), Prozent::getNull(), 2);
    return summen;
}

// Takes a snapshot of the settings that the VAT totals depend on; a later change of the
// configuration does not reach an existing object. Any calculation mode other than gross counts as
// net.
KordoWarenkorb::SteuerRahmen::SteuerRahmen()
{
    const PelmoraConfig::Verhalten &verhalten = KordoSettings::instance()->getConfig().getVerhalten();
    preisModus = verhalten.getSteuerberechnung() == PelmoraConfig::SteuerberechnungBrutto ? SteuerSummen::Brutto
                                                                                           : SteuerSummen::Netto;
    // The share of deposit and levy that is open to discount, all or nothing. Procurement costs do
    // not use it and are entered with a share of zero.
    nebenkostenAnteil = verhalten.isPfandUmweltbeitragRabattierbar() ? Prozent::getHundert() : Prozent::getNull();
    lieferLand = KordoVerkaufsPosition::getLieferLand();
}

// For adding a single line. The test comes first here as well, so that the settings are not read
// for a line that contributes nothing.
void KordoWarenkorb::addSteuerSummen(SteuerSummen &summen, const KordoVerkaufsPositionsWrapper &position)
{
    if (position.isNull() || !position->isArtikel())
        return;
    addSteuerSummen(summen, position, SteuerRahmen());
}

void KordoWarenkorb::addSteuerSummen(SteuerSummen &summen, const KordoVerkaufsPositionsWrapper &position,
                                     const SteuerRahmen &rahmen)
{
    if (position.isNull() || !position->isArtikel())
        return;
    addSteuerBeitrag(summen, getSteuerBeitrag(position, rahmen));
}

// Works out what one line adds to the totals without touching them. Keeping this result is what
// makes a later exchange possible, because replaceSteuerBeitrag needs the old values exactly as
// they were added. A null line or one that is no article gives a contribution without items.
KordoWarenkorb::SteuerBeitrag KordoWarenkorb::getSteuerBeitrag(const KordoVerkaufsPositionsWrapper &position,
                                                               const SteuerRahmen &rahmen)
{
    SteuerBeitrag beitrag;
    if (position.isNull() || !position->isArtikel())
        return beitrag;
    const PelmoraArtikelWrapper artikel = position->getArtikel();
    const Menge menge = position->getMenge();
    beitrag.preisModus = rahmen.preisModus;
    beitrag.satz = artikel->getMwst();
    beitrag.steuerSatz = position->getSteuerSatz(rahmen.lieferLand);

    // The article itself is the first item, followed by deposit, levy and procurement costs as far
    // as the article has them. replaceSteuerBeitrag addresses the items by this order.
    SteuerBeitrag::Posten zeile;
    zeile.positionsTyp = KordoVerkaufsPosition::Artikel;
    zeile.einzelpreis = position->getEinzelpreis(false);
    zeile.zeilenBetrag = position->getGesamtpreis(true);
    zeile.menge = menge;
    zeile.listenpreis = artikel->getListenpreis(0);
    zeile.anteil = Prozent::getHundert();
    beitrag.posten.append(zeile);

    // Deposit, environmental levy and procurement costs are lines of
    // their own on the document, so they are totalled as such. Deposit
    // and levy are due per piece; procurement costs once per line, in
    // net and gross calculation alike.
    const auto nebenkosten = [&](int typ, const Preis &betrag, const Menge &zeilenMenge, const Prozent &anteil) {
        SteuerBeitrag::Posten neben;
        neben.positionsTyp = typ;
        neben.einzelpreis = betrag;
        // The rule of every line's amount (KordoVerkaufsPosition::getGesamtpreis):
        // net in cents, then the VAT, in cents.
        neben.zeilenBetrag = betrag * zeilenMenge;
        // For 3 pieces with a deposit of 0.25 each, the net amount is 0.75; 19 % on top gives
        // 0.8925, which is entered as 0.89.
        neben.zeilenBetrag.runden(2);
        neben.zeilenBetrag.addProzent(beitrag.satz);
        neben.zeilenBetrag.runden(2);
        neben.menge = zeilenMenge;
        neben.listenpreis = Tz::isPositionsTypGruppeA(typ) ? betrag : Preis();
        neben.anteil = anteil;
        beitrag.posten.append(neben);
    };
    if (!artikel->getPfand().isNull())
        nebenkosten(6, artikel->getPfand(), menge, rahmen.nebenkostenAnteil);
    if (!artikel->getUmweltbeitrag().isNull())
        nebenkosten(21, artikel->getUmweltbeitrag(), menge, rahmen.nebenkostenAnteil);
    // Quantity one and share zero: 10 pieces with procurement costs of 5.00 add 5.00 net once,
    // while a deposit of 0.25 on the same line adds 2.50.
    if (!artikel->getBeschaffungskosten().isNull())
        nebenkosten(18, artikel->getBeschaffungskosten(), Menge::getEins(), Prozent::getNull());
    // The exchange of an old part is not an item of the list but is carried beside it, with list
    // price and quantity, and goes into the totals by a call of its own.
    if (artikel->isAltteiltausch()) {
        beitrag.altteil = true;
        beitrag.altteilPreis = artikel->getListenpreis(0);
        beitrag.altteilMenge = menge;
    }
    return beitrag;
}

// Adds as many positions as the contribution has items, in their order. Whoever keeps an index for
// replaceSteuerBeitrag has to count items and not basket lines: an article with a deposit takes
// two places.
void KordoWarenkorb::addSteuerBeitrag(SteuerSummen &summen, const SteuerBeitrag &beitrag)
{
    for (const SteuerBeitrag::Posten &posten : beitrag.posten) {
        summen.addPosition(posten.positionsTyp, beitrag.preisModus, posten.einzelpreis, posten.zeilenBetrag,
                           posten.menge, beitrag.satz, beitrag.steuerSatz, posten.listenpreis, posten.anteil,
                           posten.anteil, 2);
    }
    if (beitrag.altteil)
        summen.addAltteil(beitrag.altteilPreis, beitrag.satz, beitrag.altteilMenge);
}

// Tax rate and percentage together name the group of the totals that a contribution belongs to;
// all items of one contribution share it.
SteuerSummen::Schluessel KordoWarenkorb::getSchluessel(const SteuerBeitrag &beitrag)
{
    SteuerSummen::Schluessel schluessel;
    schluessel.steuerSatz = beitrag.steuerSatz;
    schluessel.satz = beitrag.satz;
    return schluessel;
}

// Exchanges the contribution alt, whose first item stands at index, for neu, or takes it out if
// neu is null. alt must be what was added before. On false the totals are unchanged, because every
// check comes before the first change, and they have to be brought up to date another way.
bool KordoWarenkorb::replaceSteuerBeitrag(SteuerSummen &summen, int index, const SteuerBeitrag &alt,
                                          const SteuerBeitrag *neu)
{
    if (!summen.isAenderbar())
        return false;
    if (neu) {
        const SteuerSummen::Schluessel vorher = getSchluessel(alt);
        const SteuerSummen::Schluessel nachher = getSchluessel(*neu);
        // Neither key being less than the other means they are equal. A different key would move
        // the items to another group, and a different number of items would shift the places of
        // those behind, so neither can be exchanged in place.
        if (vorher < nachher || nachher < vorher || neu->posten.size() != alt.posten.size())
            return false;
        // Checks all new items in a loop of its own before any is replaced; refusing halfway would
        // leave old and new items mixed.
        for (const SteuerBeitrag::Posten &posten : neu->posten) {
            if (!SteuerSummen::isGanzeCent(posten.listenpreis, posten.menge))
                return false;
        }
        for (int i = 0; i < neu->posten.size(); ++i) {
            const SteuerBeitrag::Posten &posten = neu->posten.at(i);
            summen.replacePosition(index + i, posten.positionsTyp, neu->preisModus, posten.einzelpreis,
                                   posten.zeilenBetrag, posten.menge, neu->satz, neu->steuerSatz, posten.listenpreis,
                                   posten.anteil, posten.anteil, 2);
        }
    } else {
        // The index stays the same on purpose, as the items behind move up after each removal.
        // Three items from place 4 on are removed by calling place 4 three times.
        for (int i = 0; i < alt.posten.size(); ++i)
            summen.removePosition(getSchluessel(alt), index);
    }
    // The old part is kept apart from the items, so it is taken out with its old values and added
    // with the new ones. A quantity going from 2 to 3 takes off 2 and adds 3, and the old part may
    // also appear or vanish with the change.
    if (alt.altteil)
        summen.removeAltteil(alt.altteilPreis, alt.satz, alt.altteilMenge);
    if (neu && neu->altteil)
        summen.addAltteil(neu->altteilPreis, neu->satz, neu->altteilMenge);
    return true;
}
