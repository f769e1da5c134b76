#include "client/kordoanfragebuch.h"

void KordoZeilenBuch::setAnzahl(int anzahl)
{
    anzahl = qMax(0, anzahl);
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

void KordoSummenBuch::zeileGeaendert(int row)
{
    if (row < m_gezaehlt)
        m_gueltig = false;
}

const SteuerSummen &KordoSummenBuch::getSummen(const KordoWarenkorb &warenkorb)
{
    const int anzahl = warenkorb.getAnzahl();
    if (!m_gueltig || m_gezaehlt > anzahl || m_summen.getRabatt() != warenkorb.getRabatt()) {
        m_summen.clear(true);
        m_summen.setRabatt(warenkorb.getRabatt());
        m_gewicht = Gewicht();
        m_gezaehlt = 0;
        m_gueltig = true;
    }
    if (m_gezaehlt >= anzahl)
        return m_summen;
    const KordoWarenkorb::SteuerRahmen rahmen;
    for (; m_gezaehlt < anzahl; ++m_gezaehlt) {
        const KordoVerkaufsPositionsWrapper position = warenkorb.getPosition(m_gezaehlt);
        KordoWarenkorb::addSteuerSummen(m_summen, position, rahmen);
        m_gewicht = KordoWarenkorb::addGewicht(m_gewicht, position);
    }
    return m_summen;
}
