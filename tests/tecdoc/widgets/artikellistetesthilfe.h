#pragma once

// The articles of the article-list tests: six brake articles from
// tests/data/tecdoc/artikelliste.json, dealer records to put on them, and a
// connector whose relevant data suppliers the test chooses.

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace ArtikelListeTestHilfe {

// Indexes into the fixture's articles.
enum : int {
    BoschBelueftet = 0, // supplier 30, 280 mm, belüftet, 22 mm
    AteBelueftet = 1,   // supplier 10, 280 mm, belüftet, 24 mm
    TrwVoll = 2,        // supplier 21, 256 mm, voll, 12 mm
    BoschVoll = 3,      // supplier 30, 256 mm, voll, 12 mm
    Zimmermann = 4,     // supplier 44, 280 mm, belüftet, 22 mm
    AteBelag = 5        // supplier 10, pad set, width only
};

inline QJsonArray fixtureArtikel()
{
    return TestTecDocServer::fixture(QStringLiteral("artikelliste.json")).value(QStringLiteral("articles")).toArray();
}

// Fresh records of the fixture's articles, in its order.
inline QList<TecDocArtikelWrapper> artikel()
{
    QList<TecDocArtikelWrapper> liste;
    for (const QJsonValue &wert : fixtureArtikel())
        liste << TecDocArtikelWrapper(new TecDocArtikel(0, wert.toObject(), nullptr));
    return liste;
}

// n records cycling through the fixture, each with its own article number.
inline QList<TecDocArtikelWrapper> vieleArtikel(int anzahl)
{
    const QJsonArray vorlagen = fixtureArtikel();
    QList<TecDocArtikelWrapper> liste;
    for (int i = 0; i < anzahl; ++i) {
        QJsonObject json = vorlagen.at(i % vorlagen.size()).toObject();
        json.insert(QStringLiteral("articleNumber"), QStringLiteral("N%1").arg(i));
        liste << TecDocArtikelWrapper(new TecDocArtikel(0, json, nullptr));
    }
    return liste;
}

// The dealer record as the information fetcher leaves it: a known article
// of the ordering server with stock, purchase price, net sales price and the
// online and extern availability (0 none, 1 no, 2 partly, 3 yes).
inline void setErp(const TecDocArtikelWrapper &artikel, double bestand, double preis, int status = 0,
                   int externStatus = 0, double verkaufspreis = 0.0)
{
    TecDocArtikel::ArtikelInfo *info = artikel->getArtikelInfo();
    info->setPelmoraArtikelId(4711);
    info->setBestand(Menge(bestand));
    info->setPreis(Preis(preis), Menge::getEins());
    info->setVerkaufspreise(Preis(verkaufspreis), Preis(verkaufspreis * 1.19), false);
    info->setStatus(status, QString(), externStatus, QString());
    info->setGeladen();
}

// The server's answer that it does not know the article.
inline void setOhneErp(const TecDocArtikelWrapper &artikel)
{
    artikel->getArtikelInfo()->setGeladen();
}

// A connector whose suppliers relevant for every assembly group are chosen
// by the test, as the ordering client's connector records them.
class Connector : public TecDocConnector
{
public:
    using TecDocConnector::TecDocConnector;

    QList<int> einspeiser;
    QList<int> gefragteGruppen;

    QList<int> getZuletztEinspeiser(int key) override
    {
        gefragteGruppen << key;
        return einspeiser;
    }
};

// The catalogue service on loopback with the data suppliers of the fixture
// (without logos), the settings the lists read, and a connector to it.
struct Katalog
{
    TestTecDocServer server;
    TzSettings *store = nullptr;
    TecDocSettings *settings = nullptr;
    std::unique_ptr<Connector> connector;
    QStringList meldungen;

    bool start()
    {
        store = TzSettings::instance(TzSettings::PelmoraKordo);
        if (!server.start())
            return false;
        server.verbinden(store);
        settings = TecDocSettings::instance(store, TecDocSettings::Anfordern);
        return settings != nullptr;
    }

    // Before each test: catalogue mode 0 without images, one article per
    // list row in the kurz view, every box answered with its first button
    // and noted.
    void beginne()
    {
        server.removeAntworten();
        server.clearRequests();
        QJsonArray einspeiser;
        const QList<QPair<int, QString>> paare{ { 30, "BOSCH" }, { 10, "ATE" }, { 21, "TRW" }, { 44, "ZIMMERMANN" } };
        for (const auto &paar : paare)
            einspeiser.append(QJsonObject{ { "dataSupplierId", paar.first }, { "mfrName", paar.second } });
        server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(TestTecDocServer::datenArray(einspeiser)));
        meldungen.clear();
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            meldungen << box.titel + QStringLiteral(": ") + box.text;
            return 0;
        });
        store->remove(TecDocSettings::getSettingsKey());
        settings->setJson(QJsonDocument());
        settings->setModus(0);
        settings->setBilder(0);
        settings->setBilder360(0);
        settings->setMinAnsicht(false);
        connector = std::make_unique<Connector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                store);
    }

    void beende()
    {
        connector.reset();
        TzMeldung::setBoxHook(TzMeldung::BoxHook());
    }
};

} // namespace ArtikelListeTestHilfe
