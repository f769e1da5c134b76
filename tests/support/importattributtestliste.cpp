/*
 * Supplies fixed test data: one ImportAttribut for each value of Spalte, in the order of the enum,
 * built anew on each call, so a test that changes its list leaves the others alone.
 */
#include "importattributtestliste.h"

namespace ImportAttributTestListe {

QList<ImportAttribut> attribute()
{
    // The position in the list is not the id: Ignorieren is at index 0 with id -1, Sieben at index
    // 6 with id 7, and Hilfsspalte at index 8 with id 1000. Look entries up by id.
    return {
        ImportAttribut(Ignorieren, QStringLiteral("IGNORIEREN"), QStringLiteral("IGNORIEREN")),
        ImportAttribut(Artikelnummer, QStringLiteral("Artikelnummer"), QStringLiteral("artikelnummer"),
                       QStringLiteral("ANR")),
        ImportAttribut(Anzahl, QStringLiteral("Menge"), QStringLiteral("menge"), QStringLiteral("MENGE")),
        ImportAttribut(Einkaufspreis, QStringLiteral("Einkaufspreis"), QStringLiteral("ek"), QStringLiteral("EK")),
        ImportAttribut(Verkaufspreis, QStringLiteral("Verkaufspreis"), QStringLiteral("vk"), QStringLiteral("VK"), 9),
        ImportAttribut(Bezeichnung, QStringLiteral("Bezeichnung"), QStringLiteral("bezeichnung"),
                       QStringLiteral("BEZ"), 1, {QStringLiteral("Filter"), QStringLiteral("Lampe")}, true),
        ImportAttribut(Sieben, QStringLiteral("Sieben"), QStringLiteral("sieben"), QStringLiteral("S7")),
        ImportAttribut(OhnePlatzhalter, QStringLiteral("Ohne Platzhalter"), QStringLiteral("ohne")),
        ImportAttribut(Hilfsspalte, QStringLiteral("Hilfsspalte 1"), QStringLiteral("hilfsspalte_1"),
                       QStringLiteral("H1"), 2),
    };
}

} // namespace ImportAttributTestListe
