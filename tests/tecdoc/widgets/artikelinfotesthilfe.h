#pragma once

// Shared pieces of the article widget tests: the catalogue test server with
// the article fixtures, their images, documents and supplier logos on the same
// loopback server, the ordering test server that knows the dealer's side of
// the articles, and a user who answers message boxes.

#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/model/lagerinfo.h"
#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/tecdocconnector.h"
#include "tecdoc/tecdocfahrzeugcache.h"
#include "tecdoc/tecdocsettings.h"
#include "tests/support/testenv.h"
#include "tests/support/testpelmoraserver.h"
#include "tests/support/testtecdocserver.h"
#include "utils/tzimage.h"
#include "utils/tzmeldung.h"
#include "utils/tzsettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace ArtikelInfoTest {

using Reply = TestHttpServer::Reply;

// The article id the ordering server knows the brake disc under.
constexpr int ErpScheibe = 501;

inline QByteArray png(const QSize &groesse, const QColor &farbe = Qt::darkCyan)
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(farbe);
    return TzImage(bild).toByteArray(TzImage::PNG);
}

// A minimal article of the service: supplier, number, legacy id, status.
inline QJsonObject artikelJson(int einspeiser, const QString &nummer, int legacyId, int status = 1)
{
    return QJsonObject{ { "dataSupplierId", einspeiser },
                        { "articleNumber", nummer },
                        { "mfrName", einspeiser == 30 ? "BOSCH" : "ATE" },
                        { "misc", QJsonObject{ { "articleStatusId", status } } },
                        { "genericArticles", QJsonArray{ QJsonObject{ { "legacyArticleId", legacyId },
                                                                      { "genericArticleDescription", "Teil" } } } } };
}

// The catalogue service with everything an article widget asks for.
struct Katalog
{
    TestTecDocServer server;
    TzSettings *store = nullptr;
    // Answers of "getArticles": by legacy id and by search text.
    QHash<int, QJsonObject> ids;
    QHash<QString, QJsonArray> suche;
    QStringList meldungen;
    QList<int> antworten;
    QList<TzMeldung::Box> boxen;

    bool start()
    {
        store = TzSettings::instance(TzSettings::PelmoraKordo);
        if (!server.start())
            return false;
        server.verbinden(store);
        return true;
    }

    // The catalogue fixture with its image and document addresses moved onto
    // this server.
    QJsonObject fixture(const QString &name) const
    {
        QByteArray text = QJsonDocument(TestTecDocServer::fixture(name)).toJson(QJsonDocument::Compact);
        const QByteArray hier = server.url(QStringLiteral("/")).toEncoded();
        text.replace("https://digital-assets.example.com/", hier);
        text.replace("https://images.example.test/", hier + "img/");
        return QJsonDocument::fromJson(text).object();
    }

    void zuruecksetzen()
    {
        server.removeAntworten();
        server.clearRequests();
        TecDocFahrzeugCache::instance()->clear();
        store->remove(TecDocSettings::getSettingsKey());
        ids.clear();
        suche.clear();
        meldungen.clear();
        antworten.clear();
        boxen.clear();
        TzMeldung::setBoxHook([this](const TzMeldung::Box &box) {
            meldungen << box.text;
            boxen << box;
            return antworten.isEmpty() ? 0 : antworten.takeFirst();
        });

        // Images: as large as the path says ("/img/<w>x<h>/..."), or by the
        // edge length of their size folder, half as high.
        server.setFallback([](const TestHttpServer::Request &r) {
            const QString ordner = r.path.section(QLatin1Char('/'), 2, 2);
            if (r.path.startsWith(QLatin1String("/img/")) || r.path.startsWith(QLatin1String("/360/"))) {
                QSize groesse;
                if (ordner.contains(QLatin1Char('x')))
                    groesse = QSize(ordner.section(QLatin1Char('x'), 0, 0).toInt(),
                                    ordner.section(QLatin1Char('x'), 1, 1).toInt());
                else
                    groesse = QSize(ordner.toInt(), ordner.toInt() / 2);
                if (groesse.isValid() && !groesse.isEmpty())
                    return Reply::ok(png(groesse), "image/png").withHeader("Cache-Control", "no-store");
            }
            if (r.path.startsWith(QLatin1String("/logo/")))
                return Reply::ok(png(QSize(120, 40), Qt::darkRed), "image/png");
            return Reply::withStatus(404);
        });
        server.setReply(QStringLiteral("/montage.pdf"), Reply::ok("%PDF-1.4 Montage", "application/pdf"));

        QJsonArray einspeiser;
        const QList<QPair<int, QString>> paare{ { 30, "BOSCH" }, { 10, "ATE" }, { 4, "TRW" } };
        for (const auto &paar : paare)
            einspeiser.append(QJsonObject{
                { "dataSupplierId", paar.first },
                { "mfrName", paar.second },
                { "dataSupplierLogo",
                  QJsonObject{ { "imageURL200",
                                 server.url(QStringLiteral("/logo/%1.png").arg(paar.first)).toString() } } } });
        server.setAntwort(QStringLiteral("getBrands"), TestTecDocServer::json(TestTecDocServer::datenArray(einspeiser)));
        server.setBeantworter(QStringLiteral("getArticles"), [this](const QJsonObject &p) {
            QJsonArray artikel;
            if (p.contains("legacyArticleIds")) {
                for (const QJsonValue &id : p.value("legacyArticleIds").toArray()) {
                    if (ids.contains(id.toInt()))
                        artikel.append(ids.value(id.toInt()));
                }
            } else {
                artikel = suche.value(p.value("searchQuery").toString());
            }
            return TestTecDocServer::json(QJsonObject{
                { "status", 200 }, { "totalMatchingArticles", artikel.size() }, { "articles", artikel } });
        });
    }

    std::unique_ptr<TecDocConnector> connector() const
    {
        return std::make_unique<TecDocConnector>(TecDocZugangsdaten{ QStringLiteral("4711"), QStringLiteral("k") },
                                                 store);
    }
};

// The dealer's side: the ordering test server answers article queries from
// tests/data/tecdoc/erp-artikel.xml, and the answer goes into the article's
// dealer record the way the client's information fetcher fills it.
struct Bestellserver
{
    TestPelmoraServer server;

    bool start()
    {
        if (!server.start())
            return false;
        QFile datei(TestEnv::dataFile(QStringLiteral("tecdoc/erp-artikel.xml")));
        if (!datei.open(QIODevice::ReadOnly))
            return false;
        const QString liste = QString::fromUtf8(datei.readAll());
        server.setAntwortHandler([liste](const TestPelmoraServer::Empfang &empfang) {
            // Every article the client asks for by id is filed under its query.
            QString inhalt = QStringLiteral("<artikelliste>");
            const QDomElement anfrage = empfang.inhalt.documentElement();
            for (QDomElement a = anfrage.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
                const QString id = a.attribute(QStringLiteral("artikelid"));
                const QString index = a.attribute(QStringLiteral("id"));
                const int start = liste.indexOf(QStringLiteral("<artikel id=\"%1\"").arg(id));
                if (start < 0)
                    continue;
                const int ende = liste.indexOf(QStringLiteral("</artikel>"), start) + 10;
                QString eintrag = liste.mid(start, ende - start);
                eintrag.insert(8, QStringLiteral(" anfrageid=\"%1\"").arg(index));
                inhalt += eintrag;
            }
            return TestPelmoraServer::Antwort::mitInhalt(inhalt + QStringLiteral("</artikelliste>"));
        });
        return true;
    }

    // Asks the server for the article's dealer data and fills its record;
    // false when the server did not answer or does not know the article.
    bool lade(const TecDocArtikelWrapper &artikel)
    {
        TecDocArtikel::ArtikelInfo *info = artikel->getArtikelInfo();
        PelmoraClientRequest request(server.profil(), ClientKordo);
        const PelmoraArtikelListe liste =
            request.getArtikelListe(info->getPelmoraArtikelId(), Menge(1.0), true);
        const QList<PelmoraArtikelWrapper> gefunden = liste.getArtikel(info->getPelmoraArtikelId());
        if (request.hasFehler() || gefunden.isEmpty())
            return false;
        const PelmoraArtikelWrapper erp = gefunden.first();
        const LagerInfoWrapper lager = erp->getLagerInfo();
        const int filiale = lager->getStandardFiliale();
        const int status = lager->getStatus(filiale);
        const int extern_ = lager->getExternStatus(false);
        info->setBestand(lager->getBestand(filiale));
        info->setListenpreis(erp->getListenpreis(1), erp->getPreiseinheit());
        info->setPreis(erp->getStaffelPreis(false, Menge(1.0), 0), Menge(1.0));
        info->setStatus(status, status ? LagerInfo::getStatusText(status) : QString(), extern_,
                        extern_ ? LagerInfo::getStatusText(extern_) : QString());
        info->setGeladen();
        return true;
    }
};

// The texts of a caption/value block, "caption=value" per row.
template <typename Zeilen>
QStringList zeilenTexte(const Zeilen *zeilen)
{
    QStringList texte;
    for (int row = 0; row < zeilen->rowCount(); ++row) {
        QLabel *caption = zeilen->getCaptionLabel(row);
        QLabel *value = zeilen->getValueLabel(row);
        if (!caption)
            continue;
        QString v = value ? value->text() : QString();
        v.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        texte << caption->text() + QLatin1Char('=') + v;
    }
    return texte;
}

} // namespace ArtikelInfoTest
