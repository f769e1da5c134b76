#include "client/basket/kordoartikelvorabruf.h"

#include "protocol/client/pelmoraclientrequest.h"

KordoArtikelVorabruf::KordoArtikelVorabruf(const QList<PelmoraArtikelAnfrage> &anfragen, int eintraegeProAnfrage)
    : m_anfragen(anfragen), m_eintraegeProAnfrage(qMax(1, eintraegeProAnfrage))
{
}

PelmoraArtikelListe KordoArtikelVorabruf::getArtikelListe(PelmoraClientRequest &request, int nummer)
{
    if (nummer < 0 || nummer >= m_anfragen.size())
        return PelmoraArtikelListe();
    const auto fertig = m_antworten.constFind(nummer);
    if (fertig != m_antworten.constEnd()) {
        // Handed out once; the caller keeps its copy.
        const PelmoraArtikelListe liste = *fertig;
        m_antworten.remove(nummer);
        return liste;
    }

    // This query and the unfetched ones behind it, as many as fit; a
    // single query larger than the limit still goes whole.
    PelmoraArtikelAnfrage gesamt;
    QHash<int, int> indexZuNummer;
    int bis = nummer;
    for (; bis < m_anfragen.size(); ++bis) {
        const PelmoraArtikelAnfrage &anfrage = m_anfragen.at(bis);
        if (bis > nummer && gesamt.getAnzahl() + anfrage.getAnzahl() > m_eintraegeProAnfrage)
            break;
        gesamt.addAnfragen(anfrage);
        for (const int index : anfrage.getIndizes())
            indexZuNummer.insert(index, bis);
    }
    const PelmoraArtikelListe antwort = request.getArtikelListe(gesamt);
    if (request.hasFehler() || request.hasServerMeldung())
        return PelmoraArtikelListe();

    QHash<int, PelmoraArtikelListe> teile;
    for (int n = nummer; n < bis; ++n)
        teile.insert(n, PelmoraArtikelListe());
    for (const int index : antwort.getIndizes()) {
        // An answer under an index nobody asked for belongs to no query.
        const auto ziel = indexZuNummer.constFind(index);
        if (ziel == indexZuNummer.constEnd())
            continue;
        PelmoraArtikelListe &teil = teile[*ziel];
        for (const PelmoraArtikelWrapper &artikel : antwort.getArtikel(index))
            teil.addArtikel(index, artikel);
    }
    const PelmoraArtikelListe eigene = teile.take(nummer);
    for (auto it = teile.constBegin(); it != teile.constEnd(); ++it)
        m_antworten.insert(it.key(), it.value());
    return eigene;
}
