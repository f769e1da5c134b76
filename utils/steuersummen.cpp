/*
 * Keeps the running totals of a basket and derives net, VAT and gross figures from them. Each line
 * is filed under its VAT key in m_gruppen, while bucheBetrag adds its amount to integer sums per
 * key, price mode and discount share. The net and VAT getters start from those sums, take off the
 * discount and round to cents. The list-price totals run beside this and are rounded line by line,
 * so they depend on line order; before replacePosition or removePosition the caller asks
 * isAenderbar, and isGanzeCent for a new amount.
 */
#include "utils/steuersummen.h"

#include "utils/tznumbers.h"

#include <cmath>

namespace {

// Sums are held in hundred-millionths: a gross unit price of four decimals
// times a quantity of three fits, and sums of them are exact. Amounts far out
// of sense still sum to amounts out of sense, which the tab refuses to show:
// a line is held at 10^20 at most, and a billion such lines still fit.
constexpr double Einheit = 1e8;

// Rounds before the cast, which truncates: a product a hair below a whole number would otherwise
// lose one unit. At the bound of 10^20 the result is 10^28, well inside 128 bits.
__int128 getEinheiten(double wert)
{
    const double grenze = 1e20;
    return __int128(std::nearbyint(qBound(-grenze, wert, grenze) * Einheit));
}

Preis getPreis(__int128 einheiten)
{
    return Preis(double(einheiten) / Einheit);
}

// One cent is 1,000,000 units: 12.34 gives 1,234,000,000 and passes, 12.345 gives 1,234,500,000
// and leaves 500,000.
bool isGanzeCentEinheiten(__int128 einheiten)
{
    return einheiten % __int128(Einheit / 100) == 0;
}

// A share that is not given counts in full.
Prozent anteilOderHundert(const Prozent &anteil)
{
    return anteil.isValid() && !anteil.isNegative() ? anteil : Prozent::getHundert();
}

// A line's gross list amount at the group's rate.
Preis getListenZeileBrutto(const SteuerSummen::Eintrag &eintrag, const MehrwertSteuer &satz)
{
    Preis zeile;
    if (eintrag.preisModus == SteuerSummen::Brutto) {
        // The unit price is rounded, net and then gross, before the quantity comes in: with two
        // decimals, 3.30 for 10 pieces at 19 % gives 0.33, then 0.39, then 3.90, not 3.93. A null
        // quantity skips the division.
        Preis einzeln = eintrag.menge.isNull() ? Preis() : eintrag.listenBetrag / eintrag.menge;
        einzeln.runden(eintrag.nachkommastellen);
        einzeln.addProzent(satz);
        einzeln.runden(eintrag.nachkommastellen);
        zeile = einzeln * eintrag.menge;
        zeile.runden(2);
    } else {
        zeile = eintrag.listenBetrag;
        zeile.addProzent(satz);
    }
    return zeile;
}

} // namespace

void SteuerSummen::clear(bool mitRabatt)
{
    m_altteile.clear();
    // Lists shared with a copy of the totals stay with the copy.
    if (m_gruppen.isDetached()) {
        // The non-const begin() would copy a shared map, hence the isDetached() test before it.
        // Emptied lists are parked by key for addPosition to take back.
        for (auto gruppe = m_gruppen.begin(); gruppe != m_gruppen.end(); ++gruppe) {
            if (gruppe->isDetached()) {
                gruppe->clear();
                m_leereGruppen.insert(gruppe.key(), std::move(gruppe.value()));
            }
        }
    }
    m_gruppen.clear();
    m_anteilSummen.clear();
    m_listenBruttoSumme = Preis();
    m_listenBruttoGueltig = true;
    m_listenpreis = Preis();
    m_listenEinheiten = 0;
    m_listenUngerade = 0;
    if (mitRabatt)
        m_rabatt = Prozent();
}

SteuerSummen::Eintrag SteuerSummen::getEintrag(int positionsTyp, int preisModus, const Preis &einzelpreis,
                                               const Preis &zeilenBetrag, const Menge &menge,
                                               const Preis &listenpreis, const Prozent &zweiterAnteil,
                                               const Prozent &rabattAnteil, int nachkommastellen)
{
    Eintrag eintrag;
    eintrag.positionsTyp = positionsTyp;
    eintrag.preisModus = preisModus;
    eintrag.menge = menge;
    eintrag.nettoBetrag = einzelpreis * menge;
    eintrag.zeilenBetrag = zeilenBetrag;
    eintrag.listenBetrag = listenpreis * menge;
    // Taken before the rounding below, since isAenderbar rests on the raw amount: 1.234 times 2 is
    // kept as 246,800,000 units although a net line stores 2.47.
    eintrag.listenEinheiten = getEinheiten(eintrag.listenBetrag.toDouble());
    if (preisModus == Netto) {
        eintrag.nettoBetrag.runden(2);
        eintrag.listenBetrag.runden(2);
    }
    eintrag.zweiterAnteil = anteilOderHundert(zweiterAnteil);
    eintrag.rabattAnteil = anteilOderHundert(rabattAnteil);
    eintrag.nachkommastellen = nachkommastellen;
    return eintrag;
}

// The sums here are integers, so booking the same entry with 1 and later with -1 cancels exactly.
// The entry must therefore be booked out before it is overwritten or removed.
void SteuerSummen::bucheBetrag(const Schluessel &schluessel, const Eintrag &eintrag, int richtung)
{
    auto gruppe = m_anteilSummen.find(schluessel);
    if (gruppe == m_anteilSummen.end())
        gruppe = m_anteilSummen.insert(schluessel, {});
    auto summen = gruppe->find(eintrag.preisModus);
    if (summen == gruppe->end())
        summen = gruppe->insert(eintrag.preisModus, {});
    const Preis &betrag = eintrag.preisModus == Netto ? eintrag.nettoBetrag : eintrag.zeilenBetrag;
    const __int128 einheiten = getEinheiten(betrag.toDouble()) * richtung;
    summen->alle += einheiten;
    // Lines are counted because the amount cannot show emptiness: lines of 5.00 and -5.00 also sum
    // to zero.
    summen->zeilen += richtung;
    const qint64 anteilCent = eintrag.rabattAnteil.toCent();
    // The null test catches the first line: m_anteilCent starts at 0, so a 0 % share would
    // otherwise match before a text was made.
    if (m_anteilText.isNull() || anteilCent != m_anteilCent) {
        m_anteilCent = anteilCent;
        m_anteilText = QString::number(anteilCent);
    }
    AnteilSumme &anteil = summen->jeAnteil[m_anteilText];
    anteil.anteil = eintrag.rabattAnteil;
    anteil.einheiten += einheiten;
    anteil.zeilen += richtung;
    // A share, a price mode or a group without lines is what a fresh count
    // of the other lines would not know at all.
    if (anteil.zeilen <= 0)
        summen->jeAnteil.remove(m_anteilText);
    if (summen->zeilen <= 0)
        gruppe->erase(summen);
    if (gruppe->isEmpty())
        m_anteilSummen.erase(gruppe);

    m_listenEinheiten += eintrag.listenEinheiten * richtung;
    if (!isGanzeCentEinheiten(eintrag.listenEinheiten))
        m_listenUngerade += richtung;
}

void SteuerSummen::addPosition(int positionsTyp, int preisModus, const Preis &einzelpreis,
                               const Preis &zeilenBetrag, const Menge &menge, const MehrwertSteuer &satz,
                               int steuerSatz, const Preis &listenpreis, const Prozent &zweiterAnteil,
                               const Prozent &rabattAnteil, int nachkommastellen)
{
    const Eintrag eintrag = getEintrag(positionsTyp, preisModus, einzelpreis, zeilenBetrag, menge, listenpreis,
                                       zweiterAnteil, rabattAnteil, nachkommastellen);
    Schluessel schluessel;
    schluessel.steuerSatz = steuerSatz;
    schluessel.satz = satz;
    auto gruppe = m_gruppen.find(schluessel);
    if (gruppe == m_gruppen.end())
        gruppe = m_gruppen.insert(schluessel, m_leereGruppen.take(schluessel));
    gruppe->append(eintrag);
    // The gross list total is summed group by group, rounded as it grows:
    // a line of the last group continues it, any other line starts it anew.
    if (m_listenBruttoGueltig && !(schluessel < m_gruppen.lastKey())) {
        m_listenBruttoSumme += getListenZeileBrutto(eintrag, m_gruppen.lastKey().satz);
        m_listenBruttoSumme.runden(2);
    } else {
        // A recount would place this line before those of the last group, and rounding at each
        // step makes that order count. Further lines leave the sum alone until
        // getListenpreisBrutto rebuilds it.
        m_listenBruttoGueltig = false;
    }
    bucheBetrag(schluessel, eintrag, 1);

    // Rounding at each line can differ from rounding the exact total: two amounts of 0.004 stay at
    // 0.00 here, while their sum 0.008 would round to 0.01.
    m_listenpreis += listenpreis * menge;
    m_listenpreis.runden(2);
}

// Works out the amount just as getEintrag does, so the answer agrees with the count in
// m_listenUngerade. The product decides, not the unit price: 0.125 times 4 is 0.50 and passes.
bool SteuerSummen::isGanzeCent(const Preis &listenpreis, const Menge &menge)
{
    return isGanzeCentEinheiten(getEinheiten((listenpreis * menge).toDouble()));
}

// The rate and its kind must be those the line was added under, since they select the group and
// both bookings use the same key.
void SteuerSummen::replacePosition(int index, int positionsTyp, int preisModus, const Preis &einzelpreis,
                                   const Preis &zeilenBetrag, const Menge &menge, const MehrwertSteuer &satz,
                                   int steuerSatz, const Preis &listenpreis, const Prozent &zweiterAnteil,
                                   const Prozent &rabattAnteil, int nachkommastellen)
{
    Schluessel schluessel;
    schluessel.steuerSatz = steuerSatz;
    schluessel.satz = satz;
    auto gruppe = m_gruppen.find(schluessel);
    Q_ASSERT(gruppe != m_gruppen.end() && index >= 0 && index < gruppe->size());
    if (gruppe == m_gruppen.end() || index < 0 || index >= gruppe->size())
        return;
    Eintrag &eintrag = (*gruppe)[index];
    bucheBetrag(schluessel, eintrag, -1);
    eintrag = getEintrag(positionsTyp, preisModus, einzelpreis, zeilenBetrag, menge, listenpreis, zweiterAnteil,
                         rabattAnteil, nachkommastellen);
    bucheBetrag(schluessel, eintrag, 1);
    // Rounded as it grew: counted again over the lines when asked for.
    m_listenBruttoGueltig = false;
    // With every list amount whole cents, rounding as it grew changed nothing.
    m_listenpreis = getPreis(m_listenEinheiten).runden(2);
}

void SteuerSummen::removePosition(const Schluessel &schluessel, int index)
{
    auto gruppe = m_gruppen.find(schluessel);
    Q_ASSERT(gruppe != m_gruppen.end() && index >= 0 && index < gruppe->size());
    if (gruppe == m_gruppen.end() || index < 0 || index >= gruppe->size())
        return;
    bucheBetrag(schluessel, gruppe->at(index), -1);
    gruppe->remove(index);
    if (gruppe->isEmpty()) {
        // An empty group must not stay in m_gruppen, or getSchluessel would still list it. Its
        // list is parked for a later addPosition.
        m_leereGruppen.insert(schluessel, std::move(gruppe.value()));
        m_gruppen.erase(gruppe);
    }
    m_listenBruttoGueltig = false;
    m_listenpreis = getPreis(m_listenEinheiten).runden(2);
}

void SteuerSummen::addAltteil(const Preis &preis, const MehrwertSteuer &satz, const Menge &menge)
{
    m_altteile[satz] += getEinheiten((preis * menge).toDouble());
}

void SteuerSummen::removeAltteil(const Preis &preis, const MehrwertSteuer &satz, const Menge &menge)
{
    m_altteile[satz] -= getEinheiten((preis * menge).toDouble());
}

// The split follows m_rabatt alone, so with a discount set the sums come per share even when a
// caller wants undiscounted totals. The single sum without a discount carries 0 % whatever shares
// its lines had.
QList<QPair<Prozent, Preis>> SteuerSummen::getAnteilSummen(const Schluessel &schluessel, int preisModus) const
{
    const auto gruppe = m_anteilSummen.constFind(schluessel);
    if (gruppe == m_anteilSummen.constEnd())
        return {};
    const auto summen = gruppe->constFind(preisModus);
    if (summen == gruppe->constEnd())
        return {};
    // Without a discount every line falls into one sum.
    if (m_rabatt.isNull())
        return {qMakePair(Prozent::getNull(), getPreis(summen->alle))};
    QList<QPair<Prozent, Preis>> ergebnis;
    for (const AnteilSumme &anteil : summen->jeAnteil)
        ergebnis.append(qMakePair(anteil.anteil, getPreis(anteil.einheiten)));
    return ergebnis;
}

QList<Preis> SteuerSummen::getReduzierteSummen(const Schluessel &schluessel, int preisModus, bool mitRabatt) const
{
    QList<Preis> ergebnis;
    for (const auto &summe : getAnteilSummen(schluessel, preisModus)) {
        Preis betrag = summe.second;
        // The share scales the discount: 10 % with a share of 50 % takes off 5 %, so 200.00
        // becomes 190.00.
        if (mitRabatt && !m_rabatt.isNull() && !summe.first.isNull())
            betrag.subtractProzent(m_rabatt * summe.first);
        ergebnis.append(betrag);
    }
    return ergebnis;
}

Preis SteuerSummen::getNetto(const Schluessel &schluessel, int preisModus, bool mitRabatt) const
{
    const Prozent bruttoFaktor = Prozent::getHundert() + schluessel.satz;
    Preis netto;
    for (const Preis &betrag : getReduzierteSummen(schluessel, preisModus, mitRabatt)) {
        // Gross sums are divided by 100 % plus the rate: 119.00 at 19 % gives 100.00. Rounding
        // follows each share's sum, not each line.
        netto += preisModus == Netto ? betrag : betrag / bruttoFaktor;
        netto.runden(2);
    }
    return netto;
}

Preis SteuerSummen::getMwst(const Schluessel &schluessel, int preisModus, bool mitRabatt) const
{
    Preis summe;
    for (const Preis &betrag : getReduzierteSummen(schluessel, preisModus, mitRabatt)) {
        summe += preisModus == Netto ? betrag * schluessel.satz : betrag;
        summe.runden(2);
    }
    if (preisModus == Netto)
        return summe;
    // VAT of gross lines is what the net leaves over, so both add up to the gross cent for cent:
    // 10.00 at 19 % gives 8.40 net and 1.60 VAT. Computing it separately could miss by a cent.
    return summe - getNetto(schluessel, preisModus, mitRabatt);
}

Preis SteuerSummen::getSumme() const
{
    Preis summe;
    for (auto it = m_gruppen.cbegin(); it != m_gruppen.cend(); ++it) {
        summe += getNetto(it.key(), Netto, true) + getNetto(it.key(), Brutto, true);
        summe.runden(2);
    }
    return summe;
}

Preis SteuerSummen::getSummeBrutto(bool mitRabatt) const
{
    Preis summe;
    for (auto it = m_gruppen.cbegin(); it != m_gruppen.cend(); ++it) {
        summe += getNetto(it.key(), Netto, mitRabatt) + getNetto(it.key(), Brutto, mitRabatt)
            + getMwst(it.key(), Netto, mitRabatt) + getMwst(it.key(), Brutto, mitRabatt);
        summe.runden(2);
    }
    return summe;
}

Preis SteuerSummen::getListenpreisBrutto() const
{
    // Recounts in key order, then line order, the same sequence in which addPosition continues the
    // sum.
    if (!m_listenBruttoGueltig) {
        m_listenBruttoSumme = Preis();
        for (auto it = m_gruppen.cbegin(); it != m_gruppen.cend(); ++it) {
            for (const Eintrag &eintrag : it.value()) {
                m_listenBruttoSumme += getListenZeileBrutto(eintrag, it.key().satz);
                m_listenBruttoSumme.runden(2);
            }
        }
        m_listenBruttoGueltig = true;
    }
    // The old-part tax is added afresh on each call, so addAltteil and removeAltteil need not
    // invalidate the cached sum.
    return m_listenBruttoSumme + getAltteilsteuer();
}

Preis SteuerSummen::getAltteilsteuer() const
{
    Preis summe;
    for (auto it = m_altteile.cbegin(); it != m_altteile.cend(); ++it) {
        summe += Preis(getPreis(it.value()), it.key());
        summe.runden(2);
    }
    return summe;
}
