/*
 * Keeps bookkeeping per basket row so that a change to one row need not go over all of them. One
 * class counts the rows carrying each mark and tracks how far the captions hold; the other keeps
 * each row's tax and weight share beside running totals of the rows counted so far. Notices of
 * changed lines only mark shares as unknown, while deletions are subtracted at once. getSummen
 * then swaps, appends or recounts shares, so the weight is current only after it has run.
 */
#include "client/kordoanfragebuch.h"

#include "utils/tzclock.h"

#include <QSet>

#include <algorithm>

void KordoZeilenBuch::setAnzahl(int anzahl)
{
    anzahl = qMax(0, anzahl);
    // Rows cut off give back their marks first, as each counter must equal the number of rows with
    // that bit set.
    for (int row = anzahl; row < m_zeilen.size(); ++row) {
        for (int merkmal = 0; merkmal < MerkmalAnzahl; ++merkmal) {
            if (m_zeilen.at(row) & (1u << merkmal))
                --m_zaehler[merkmal];
        }
    }
    m_zeilen.resize(anzahl);
    m_titelGueltig = qMin(m_titelGueltig, anzahl);
}

void KordoZeilenBuch::entferneZeilen(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    // Goes from the back so that the smaller row numbers stay right: for 2 and 5, removing 2 first
    // would make 5 hit the old row 6.
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        if (row < 0 || row >= m_zeilen.size())
            continue;
        for (int merkmal = 0; merkmal < MerkmalAnzahl; ++merkmal) {
            if (m_zeilen.at(row) & (1u << merkmal))
                --m_zaehler[merkmal];
        }
        m_zeilen.remove(row);
    }
    m_titelGueltig = qMin(m_titelGueltig, qMax(0, rows.first()));
}

void KordoZeilenBuch::setMerkmal(int row, Merkmal merkmal, bool gesetzt)
{
    if (row < 0 || row >= m_zeilen.size())
        return;
    const quint16 bit = quint16(1u << merkmal);
    const bool war = m_zeilen.at(row) & bit;
    // An unchanged mark must not touch the counter, or setting it twice would count the row twice.
    if (war == gesetzt)
        return;
    if (gesetzt) {
        m_zeilen[row] |= bit;
        ++m_zaehler[merkmal];
    } else {
        m_zeilen[row] &= quint16(~bit);
        --m_zaehler[merkmal];
    }
}

void KordoZeilenBuch::verwerfeTitelAb(int row)
{
    m_titelGueltig = qMin(m_titelGueltig, qMax(0, row));
}

void KordoSummenBuch::verwerfe()
{
    m_gueltig = false;
    m_beitraege.clear();
}

void KordoSummenBuch::zeileGeaendert(int row)
{
    // Only the pointer is cleared: ersetze still needs the old tax and weight to take them out of
    // the totals.
    if (row >= 0 && row < m_beitraege.size())
        m_beitraege[row].position = nullptr;
}

void KordoSummenBuch::positionenGeaendert(const QList<KordoVerkaufsPositionsWrapper> &positionen)
{
    QSet<const KordoVerkaufsPosition *> geaendert;
    for (const KordoVerkaufsPositionsWrapper &position : positionen) {
        if (!position.isNull())
            geaendert.insert(position.data());
    }
    for (int row = 0; row < m_beitraege.size(); ++row) {
        if (geaendert.contains(m_beitraege.at(row).position))
            zeileGeaendert(row);
    }
}

void KordoSummenBuch::entferneZeilen(const QList<int> &rows)
{
    for (int i = rows.size() - 1; i >= 0; --i) {
        const int row = rows.at(i);
        if (row < 0 || row >= m_beitraege.size())
            continue;
        // Must come before the removal, since ersetze reads this row's share and those in front of
        // it. If it fails, the totals are given up but the other rows keep their shares.
        if (m_gueltig && row < m_gezaehlt) {
            if (ersetze(row, nullptr))
                --m_gezaehlt;
            else
                m_gueltig = false;
        }
        m_beitraege.remove(row);
    }
}

bool KordoSummenBuch::ersetze(int row, const Beitrag *neu)
{
    const Beitrag &alt = m_beitraege.at(row);
    // Example: a total of 500 g with an old share of 200 g and a new one of 350 g gives 650 g. A
    // total at the maximum may have lost its excess, so nothing can be subtracted from it.
    const qint64 gramm = qint64(m_gewicht.getGramm()) - alt.gewicht.getGramm() + (neu ? neu->gewicht.getGramm() : 0);
    if (m_negativeGewichte > 0 || (neu && neu->gewicht.getGramm() < 0) || m_gewicht == Gewicht::getMax()
        || gramm >= Gewicht::getMax().getGramm())
        return false;
    const SteuerSummen::Schluessel schluessel = KordoWarenkorb::getSchluessel(alt.steuer);
    // Finds where this row's entries begin among those of the same tax key. With the key also in
    // rows 0 and 2, holding 1 and 2 entries, row 3 starts at index 3.
    int index = 0;
    for (int vorne = 0; vorne < row; ++vorne) {
        const KordoWarenkorb::SteuerBeitrag &steuer = m_beitraege.at(vorne).steuer;
        const SteuerSummen::Schluessel andere = KordoWarenkorb::getSchluessel(steuer);
        if (!(andere < schluessel) && !(schluessel < andere))
            index += steuer.posten.size();
    }
    if (!KordoWarenkorb::replaceSteuerBeitrag(m_summen, index, alt.steuer, neu ? &neu->steuer : nullptr))
        return false;
    // Written only after the tax totals accepted the swap, so a failure leaves both untouched.
    m_gewicht = Gewicht(qint32(gramm));
    if (neu)
        m_beitraege[row] = *neu;
    return true;
}

int KordoSummenBuch::getBekannt() const
{
    return int(std::count_if(m_beitraege.cbegin(), m_beitraege.cend(),
                             [](const Beitrag &beitrag) { return beitrag.position != nullptr; }));
}

const SteuerSummen &KordoSummenBuch::getSummen(const KordoWarenkorb &warenkorb)
{
    const int anzahl = warenkorb.getAnzahl();
    const KordoWarenkorb::SteuerRahmen rahmen;
    const QDate tag = TzClock::heute();
    m_zuletztGezaehlt = 0;
    // Shares worked out under other settings or on another day cannot be mixed with new ones.
    if (rahmen != m_rahmen || tag != m_tag) {
        verwerfe();
        m_rahmen = rahmen;
        m_tag = tag;
    }
    if (m_beitraege.size() != anzahl)
        m_beitraege.resize(anzahl);
    const QList<KordoVerkaufsPositionsWrapper> positionen = warenkorb.getPositionen();
    const auto getBeitrag = [&](const KordoVerkaufsPositionsWrapper &position) {
        Beitrag beitrag;
        beitrag.steuer = KordoWarenkorb::getSteuerBeitrag(position, rahmen);
        beitrag.gewicht = KordoWarenkorb::getGewicht(position);
        beitrag.position = position.isNull() ? nullptr : position.data();
        return beitrag;
    };
    // Rows already counted that hold another line or were changed give
    // their new share in place of the old; many of them are counted anew
    // with all others, which is no dearer then.
    int geaendert = 0;
    for (int row = 0; m_gueltig && row < qMin(m_gezaehlt, anzahl); ++row) {
        const KordoVerkaufsPositionsWrapper &position = positionen.at(row);
        const KordoVerkaufsPosition *zeile = position.isNull() ? nullptr : position.data();
        if (m_beitraege.at(row).position != nullptr && m_beitraege.at(row).position == zeile)
            continue;
        const Beitrag neu = getBeitrag(position);
        // Each swap walks the rows in front, so the 65th changed row ends swapping and leads to a
        // full recount.
        if (++geaendert > 64 || !ersetze(row, &neu))
            m_gueltig = false;
    }
    // A changed discount resets the totals but not the shares, so the recount below mostly just
    // adds up what is kept.
    if (!m_gueltig || m_gezaehlt > anzahl || m_summen.getRabatt() != warenkorb.getRabatt()) {
        m_summen.clear(true);
        m_summen.setRabatt(warenkorb.getRabatt());
        m_gewicht = Gewicht();
        m_gezaehlt = 0;
        m_negativeGewichte = 0;
        m_gueltig = true;
    }
    if (m_gezaehlt >= anzahl)
        return m_summen;
    // Continues behind the rows already counted: with 200 of 201 counted, only row 200 is added.
    // Adding in row order is what the index in ersetze relies on.
    for (; m_gezaehlt < anzahl; ++m_gezaehlt) {
        const KordoVerkaufsPositionsWrapper &position = positionen.at(m_gezaehlt);
        const KordoVerkaufsPosition *zeile = position.isNull() ? nullptr : position.data();
        Beitrag &beitrag = m_beitraege[m_gezaehlt];
        // A row that holds another line than the share was worked out from
        // is worked out anew, whatever the tab was told.
        if (beitrag.position == nullptr || beitrag.position != zeile)
            beitrag = getBeitrag(position);
        KordoWarenkorb::addSteuerBeitrag(m_summen, beitrag.steuer);
        m_gewicht = KordoWarenkorb::addGewicht(m_gewicht, beitrag.gewicht);
        if (beitrag.gewicht.getGramm() < 0)
            ++m_negativeGewichte;
        ++m_zuletztGezaehlt;
    }
    return m_summen;
}
