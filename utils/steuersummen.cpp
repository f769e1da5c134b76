#include "utils/steuersummen.h"

namespace {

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
    if (mitRabatt)
        m_rabatt = Prozent();
}

void SteuerSummen::addPosition(int positionsTyp, int preisModus, const Preis &einzelpreis,
                               const Preis &zeilenBetrag, const Menge &menge, const MehrwertSteuer &satz,
                               int steuerSatz, const Preis &listenpreis, const Prozent &zweiterAnteil,
                               const Prozent &rabattAnteil, int nachkommastellen)
{
    Eintrag eintrag;
    eintrag.positionsTyp = positionsTyp;
    eintrag.preisModus = preisModus;
    eintrag.menge = menge;
    eintrag.nettoBetrag = einzelpreis * menge;
    eintrag.zeilenBetrag = zeilenBetrag;
    eintrag.listenBetrag = listenpreis * menge;
    if (preisModus == Netto) {
        eintrag.nettoBetrag.runden(2);
        eintrag.listenBetrag.runden(2);
    }
    eintrag.zweiterAnteil = anteilOderHundert(zweiterAnteil);
    eintrag.rabattAnteil = anteilOderHundert(rabattAnteil);
    eintrag.nachkommastellen = nachkommastellen;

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
        m_listenBruttoGueltig = false;
    }
    AnteilSummen &summen = m_anteilSummen[schluessel][preisModus];
    const Preis &betrag = preisModus == Netto ? eintrag.nettoBetrag : eintrag.zeilenBetrag;
    summen.alle += betrag;
    const qint64 anteilCent = eintrag.rabattAnteil.toCent();
    if (m_anteilText.isNull() || anteilCent != m_anteilCent) {
        m_anteilCent = anteilCent;
        m_anteilText = QString::number(anteilCent);
    }
    QPair<Prozent, Preis> &anteil = summen.jeAnteil[m_anteilText];
    anteil.first = eintrag.rabattAnteil;
    anteil.second += betrag;

    m_listenpreis += listenpreis * menge;
    m_listenpreis.runden(2);
}

void SteuerSummen::addAltteil(const Preis &preis, const MehrwertSteuer &satz, const Menge &menge)
{
    m_altteile[satz] += preis * menge;
}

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
        return {qMakePair(Prozent::getNull(), summen->alle)};
    return summen->jeAnteil.values();
}

QList<Preis> SteuerSummen::getReduzierteSummen(const Schluessel &schluessel, int preisModus, bool mitRabatt) const
{
    QList<Preis> ergebnis;
    for (const auto &summe : getAnteilSummen(schluessel, preisModus)) {
        Preis betrag = summe.second;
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
    return m_listenBruttoSumme + getAltteilsteuer();
}

Preis SteuerSummen::getAltteilsteuer() const
{
    Preis summe;
    for (auto it = m_altteile.cbegin(); it != m_altteile.cend(); ++it) {
        summe += Preis(it.value(), it.key());
        summe.runden(2);
    }
    return summe;
}
