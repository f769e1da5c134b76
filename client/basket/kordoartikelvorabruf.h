#pragma once

#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmoraartikelliste.h"

#include <QHash>
#include <QList>

class PelmoraClientRequest;

// Fetches the articles of a long list of small article queries (the batches
// of an import, whose indexes run on over all of them) in few requests: the
// server answers a query of many numbered entries as fast as one of ten, so
// a file of 20,000 lines takes some twenty exchanges instead of two thousand.
// The caller still works through its queries one by one and asks for the
// answer of each; the first question about a query not fetched yet sends it
// together with the queries after it, up to getEintraegeProAnfrage entries.
// Each answer holds only the articles filed under its own query's indexes.
class KordoArtikelVorabruf
{
public:
    static constexpr int StandardEintraege = 1000;

    explicit KordoArtikelVorabruf(const QList<PelmoraArtikelAnfrage> &anfragen,
                                  int eintraegeProAnfrage = StandardEintraege);

    int getAnzahl() const { return m_anfragen.size(); }
    int getEintraegeProAnfrage() const { return m_eintraegeProAnfrage; }
    // The answer to the query at that position of the list, asked through
    // the request (whose state reports and error texts the caller reads as
    // after its own getArtikelListe). An exchange that failed leaves the
    // queries it carried unfetched, so a later question asks again.
    PelmoraArtikelListe getArtikelListe(PelmoraClientRequest &request, int nummer);

private:
    QList<PelmoraArtikelAnfrage> m_anfragen;
    int m_eintraegeProAnfrage;
    QHash<int, PelmoraArtikelListe> m_antworten;
};
