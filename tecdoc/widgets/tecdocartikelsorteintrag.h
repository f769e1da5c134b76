#pragma once

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/widgets/widtecdocartikelsortierung.h"

#include <QList>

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
    QList<qint64> getSchluessel() const { return m_schluessel; }

    // Lexicographic over the key lists; equal lists are not less.
    bool operator<(const TecDocArtikelSortEintrag &other) const;

    // The key list of one article for a pair, supplier list and mode.
    static QList<qint64> schluessel(const TecDocArtikelWrapper &artikel,
                                    const WidTecDocArtikelSortierung::Sortierung &sortierung,
                                    const QList<int> &einspeiser, int modus);
    // Ascending; records with equal keys keep their order, so a list the
    // user has looked at does not shuffle among equals.
    static void sortiere(QList<TecDocArtikelSortEintrag> &eintraege);

private:
    WidTecDocArtikelInfo *m_eintrag = nullptr;
    TecDocArtikelWrapper m_artikel;
    WidTecDocArtikelSortierung::Sortierung m_sortierung;
    QList<int> m_einspeiser;
    int m_modus = 0;
    // Built once: every comparison would otherwise read the dealer record
    // under its lock again.
    QList<qint64> m_schluessel;
};
