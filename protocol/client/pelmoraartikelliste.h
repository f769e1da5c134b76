#pragma once

#include "protocol/model/pelmoraartikel.h"
#include "protocol/model/pelmoracontent.h"

#include <QList>
#include <QMap>

// The answer to an article query: the articles the server found, each filed
// under the number of the query that asked for it, so that the caller can
// hand every answer back to its basket line or input row.
class PelmoraArtikelListe : public PelmoraContent
{
public:
    PelmoraArtikelListe() = default;
    // A copy shares the articles; they keep pointing at the list that read them.
    PelmoraArtikelListe(const PelmoraArtikelListe &) = default;
    PelmoraArtikelListe &operator=(const PelmoraArtikelListe &other);
    // Articles read by this list forget it, as their handles may live on.
    ~PelmoraArtikelListe() override;

    // Adds to what the list holds; false only for a root of another name.
    // Every article is filed, also one that its own reader found faulty.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // The articles as their own writers write them for that peer.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;

    // Query index ascending, each index in arrival order.
    QList<PelmoraArtikelWrapper> getAlleArtikel() const;
    // Empty for an index without articles.
    QList<PelmoraArtikelWrapper> getArtikel(int index) const { return m_artikel.value(index); }
    // Ascending.
    QList<int> getIndizes() const { return m_artikel.keys(); }
    int getAnzahl() const;

    // Files the article under the query index, after those already there. An
    // empty handle is not filed.
    void addArtikel(int index, const PelmoraArtikelWrapper &artikel);

private:
    void loeseArtikel();

    QMap<int, QList<PelmoraArtikelWrapper>> m_artikel;
};
