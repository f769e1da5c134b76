#pragma once

#include "protocol/client/pelmoraartikelgrafik.h"
#include "protocol/model/pelmoraartikel.h"
#include "protocol/model/pelmoracontent.h"

#include <QList>
#include <QMap>

class QXmlStreamReader;
class XmlStromBaum;

// The answer to an article query: the articles the server found, each filed
// under the number of the query that asked for it, so that the caller can
// hand every answer back to its basket line or input row. Pictures with hot
// spots travel along for the web shop.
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
    // Pictures are not read, nor the hot spots inside them.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override;
    // First the pictures of the indices that have articles, then the articles,
    // each as its own writer writes it for that peer.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override;
    // The same reading as the reader passes the list (it stands on the
    // list's start and goes on to its end): each article is read as it
    // passes, without a document (XmlStromElement), so a reply of thousands
    // of articles is never held as one. The articles, their fields and their
    // order are those of fromXml.
    bool fromXml(QXmlStreamReader &reader);

    // Query index ascending, each index in arrival order.
    QList<PelmoraArtikelWrapper> getAlleArtikel() const;
    // Empty for an index without articles.
    QList<PelmoraArtikelWrapper> getArtikel(int index) const { return m_artikel.value(index); }
    // Ascending.
    QList<int> getIndizes() const { return m_artikel.keys(); }
    int getAnzahl() const;
    // The pictures of every index that has articles: index ascending, each
    // index in the order they were added.
    QList<PelmoraArtikelGrafik> getAlleGrafiken() const;

    // Files the article under the query index, after those already there. An
    // empty handle is not filed.
    void addArtikel(int index, const PelmoraArtikelWrapper &artikel);
    // Files the picture under the query index, after those already there.
    void addGrafik(int index, const PelmoraArtikelGrafik &grafik);
    // The first article read whose figures make no sense: its number, and
    // which figure (PelmoraArtikel::getZahlenFehler); empty when there is none.
    QString getZahlenFehlerArtikel() const { return m_zahlenFehlerArtikel; }
    QString getZahlenFehler() const { return m_zahlenFehler; }

private:
    void loeseArtikel();
    // Takes the article over and files it under its query.
    void legeAb(PelmoraArtikel *artikel);
    // Files the article read and those nested in it that are no hot spots,
    // in document order.
    void leseArtikel(const XmlStromBaum &baum);

    QMap<int, QList<PelmoraArtikelWrapper>> m_artikel;
    QMap<int, QList<PelmoraArtikelGrafik>> m_grafiken;
    QString m_zahlenFehlerArtikel;
    QString m_zahlenFehler;
};
