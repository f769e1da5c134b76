#pragma once

// Articles of an answer compared field by field: what the article tests and
// the demo's tests compare between two readings of the same answer.

#include "protocol/client/pelmoraartikelliste.h"
#include "protocol/model/xmlcodecs.h"
#include "tests/support/testxml.h"

#include <QDomDocument>
#include <QStringList>

namespace ArtikelVergleich {

// Every article as its writer writes it for this client and for a branch
// (which gets the storage places too), with what no writer writes, in the
// list's order.
inline QList<QStringList> artikelBaeume(const PelmoraArtikelListe &liste)
{
    const TzVersion version(59, 0, 0, 0);
    QList<QStringList> baeume;
    for (const PelmoraArtikelWrapper &artikel : liste.getAlleArtikel()) {
        QDomDocument dokument;
        QStringList baum = TestXml::attributBaum(artikel->toXml(dokument, ClientKordo, version));
        baum += TestXml::attributBaum(artikel->toXml(dokument, ClientFiliale, version));
        baum << QStringLiteral("grundpreis %1 %2 %3")
                    .arg(preisToXml(artikel->getGrundpreis()), artikel->getGrundeinheit(),
                         preisToXml(artikel->getGrundpreisinhalt()));
        baeume << baum;
    }
    return baeume;
}

} // namespace ArtikelVergleich
