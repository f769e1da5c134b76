#pragma once

// The articles with stock and price tiers of tests/data/client/artikelbestand.xml
// and the server configuration around them, for the tests of the dialogs the
// article-request tab opens.

#include "client/basket/kordoverkaufsposition.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "tests/support/testenv.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>

namespace ArtikelTest {

// Article ids of the fixture.
enum Artikel : int {
    BelagVorn = 101,     // stock 5 of 8, calculated price 40,00, short number, hint
    BelagHinten = 102,   // no stock, three suppliers that can deliver (12,34 12,34 15,00), stock message
    Scheibe = 103,       // stock 2 of 10 for a sales unit of 4, external "morgen", sales text, no price
    Sattel = 104,        // stock -3, no price of its own, one supplier at 20,00
    Batterie = 201,      // stock dialog: hazard data, markup in its texts, suppliers 7, 9, 12 at one price
    Zuendkerze = 301,    // tiers 1, 10, 50; requested with 20
    Oelfilter = 302,     // tiers 5, 10; requested with 2
    Wasserpumpe = 303,   // tiers 1, 10; a supplier with steps 10 and 25
    Gluehkerze = 304     // sold by 4; tiers 4, 20
};

// A new article of the fixture, with a stock record of its own; a null
// handle when the id is not in the file.
inline PelmoraArtikelWrapper artikel(int id)
{
    static const QDomDocument dokument = [] {
        QDomDocument d;
        QFile datei(TestEnv::dataFile(QStringLiteral("client/artikelbestand.xml")));
        if (datei.open(QIODevice::ReadOnly))
            d.setContent(&datei);
        return d;
    }();
    for (QDomElement e = dokument.documentElement().firstChildElement(QStringLiteral("artikel")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("artikel"))) {
        if (e.attribute(QStringLiteral("id")).toInt() == id)
            return PelmoraArtikelWrapper(new PelmoraArtikel(e));
    }
    return PelmoraArtikelWrapper();
}

inline KordoVerkaufsPositionsWrapper position(int id, double menge = 1.0)
{
    return WarenkorbTest::position(artikel(id), menge);
}

inline QList<KordoVerkaufsPositionsWrapper> positionen(const QList<int> &ids)
{
    QList<KordoVerkaufsPositionsWrapper> liste;
    for (int id : ids)
        liste.append(position(id));
    return liste;
}

// The session's configuration: the stock display mode (0 to 2), whether the
// server permits sales prices, more of the client section and more of the
// configuration (delivery charges).
inline void setConfig(int bestandsAnzeige, bool verkaufspreise, const QString &kordo = QString(),
                      const QString &weiteres = QString())
{
    static const char *const modi[] = {"nicht_anzeigen", "nur_bei_mangel", "immer_anzeigen"};
    WarenkorbTest::setConfig(
        QStringLiteral(R"(<verhalten bestand="%1"/><kordo><verkaufspreis show="%2"/>%3</kordo>%4)")
            .arg(QLatin1String(modi[bestandsAnzeige]), verkaufspreise ? QStringLiteral("T") : QStringLiteral("F"),
                 kordo, weiteres));
}

} // namespace ArtikelTest
