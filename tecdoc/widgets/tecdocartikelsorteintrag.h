#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/widgets/widtecdocartikelsortierung.h"

#include <QList>
#include <QVector>

#include <array>

class WidTecDocArtikelInfo;

// The sort record of the article result list: one entry (or, without a
// widget, one article) with the sort pair the user chose, the data
// suppliers that count as relevant for the searched assembly group and the
// catalogue's run-time mode. Records compare by an integer key list built
// from the article's catalogue and dealer data, so the list sorts them with
// any standard algorithm.
class TecDocArtikelSortEintrag
{
public:
    // The rank of a supplier outside the relevant list and the price key of
    // an article without a positive price: both go to the end.
    static constexpr qint64 Ende = 2147483647;

    TecDocArtikelSortEintrag(WidTecDocArtikelInfo *eintrag, const WidTecDocArtikelSortierung::Sortierung &sortierung,
                             const QList<int> &einspeiser, int modus);
    TecDocArtikelSortEintrag(const TecDocArtikelWrapper &artikel,
                             const WidTecDocArtikelSortierung::Sortierung &sortierung, const QList<int> &einspeiser,
                             int modus);

    WidTecDocArtikelInfo *getEintrag() const { return m_eintrag; }
    TecDocArtikelWrapper getArtikel() const { return m_artikel; }
    WidTecDocArtikelSortierung::Sortierung getSortierung() const { return m_sortierung; }
    QList<int> getEinspeiser() const { return m_einspeiser; }
    int getModus() const { return m_modus; }
    // The keys this record is compared by; empty for sort kind 0.
    QList<qint64> getSchluessel() const;

    // Lexicographic over the key lists; equal lists are not less.
    bool operator<(const TecDocArtikelSortEintrag &other) const;

    // The key list of one article for a pair, supplier list and mode.
    static QList<qint64> schluessel(const TecDocArtikelWrapper &artikel,
                                    const WidTecDocArtikelSortierung::Sortierung &sortierung,
                                    const QList<int> &einspeiser, int modus);
    // Ascending; records with equal keys keep their order, so a list the
    // user has looked at does not shuffle among equals. The records are kept
    // in a QVector: a QList would hold every one in a heap node of its own.
    static void sortiere(QVector<TecDocArtikelSortEintrag> &eintraege);
    // The same order as indexes into the records, for callers that reorder
    // their own lists and need no sorted copy of the records.
    static QVector<int> reihenfolge(const QVector<TecDocArtikelSortEintrag> &eintraege);



private:
    using Schluessel = std::array<qint64, 5>;
    // Fills the keys and gives their number; no heap on the way, as it runs
    // once per article of every sorting.
    static int baueSchluessel(const TecDocArtikelWrapper &artikel,
                              const WidTecDocArtikelSortierung::Sortierung &sortierung, const QList<int> &einspeiser,
                              int modus, Schluessel &keys);

    WidTecDocArtikelInfo *m_eintrag = nullptr;
    TecDocArtikelWrapper m_artikel;
    WidTecDocArtikelSortierung::Sortierung m_sortierung;
    QList<int> m_einspeiser;
    int m_modus = 0;
    // Built once: every comparison would otherwise read the dealer record
    // under its lock again. Kept inline, so that comparing touches no heap.
    Schluessel m_schluessel{};
    int m_anzahlSchluessel = 0;
};
