/*
 * Answers the catalogue service's requests from one JSON catalogue. installieren reads the
 * catalogue once and registers fixed answers and answer functions on the server; the functions
 * keep copies of the lists and hashes they need. Article requests are filtered by supplier,
 * generic article and vehicle, and then either summed up as assembly group facets or narrowed by
 * group, id or search. Articles found get image addresses that lead back to the same server, where
 * a handler paints each picture from the address's query alone. starteDemo joins the steps: load,
 * install, start, connect.
 */
#include "tests/support/testtecdockatalog.h"

#include "tests/support/testenv.h"
#include "tests/support/testtecdocserver.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QHash>
#include <QJsonArray>
#include <QPainter>
#include <QSet>
#include <QUrlQuery>

#include <QtMath>

namespace {

using Reply = TestHttpServer::Reply;

// The search kinds of the service's article search.
enum SuchTyp { Artikelnummer = 0, OeNummer = 1, Vergleichsnummer = 3, Ean = 6, AlleNummern = 10, Freitext = 99 };

// Accepts a list as well as a single value: 5 gives {5} and [5, 7] gives {5, 7}. A missing or null
// value gives an empty list, which the request handlers read as "no filter".
QList<int> intListe(const QJsonValue &wert)
{
    QList<int> liste;
    if (wert.isArray()) {
        for (const QJsonValue &eintrag : wert.toArray())
            liste << eintrag.toInt();
    } else if (!wert.isUndefined() && !wert.isNull()) {
        liste << wert.toInt();
    }
    return liste;
}

// The id stands in the article's generic articles, not in the article itself, and the first of
// them decides. An article without any yields 0.
int legacyId(const QJsonObject &artikel)
{
    return artikel.value(QStringLiteral("genericArticles")).toArray().first()[QStringLiteral("legacyArticleId")].toInt();
}

// The number lists come in two shapes, plain strings or objects with an "articleNumber"; both end
// up as strings.
QStringList nummernAus(const QJsonArray &liste)
{
    QStringList nummern;
    for (const QJsonValue &wert : liste)
        nummern << (wert.isString() ? wert.toString() : wert[QStringLiteral("articleNumber")].toString());
    return nummern;
}

// The numbers of an article that a search of the kind looks at.
QStringList nummernFuer(const QJsonObject &a, int suchTyp)
{
    const QString eigene = a.value(QStringLiteral("articleNumber")).toString();
    const QStringList oe = nummernAus(a.value(QStringLiteral("oemNumbers")).toArray());
    const QStringList ean = nummernAus(a.value(QStringLiteral("gtins")).toArray());
    const QStringList handel = nummernAus(a.value(QStringLiteral("tradeNumbers")).toArray());
    const QStringList ersetzt = nummernAus(a.value(QStringLiteral("replacesArticles")).toArray())
                                + nummernAus(a.value(QStringLiteral("replacedByArticles")).toArray());
    switch (suchTyp) {
    case Artikelnummer:
        return { eigene };
    case OeNummer:
        return oe;
    case Vergleichsnummer:
        // Everything a dealer may know the part by: its own number, OE and trade numbers, and the
        // numbers it replaces or is replaced by. EANs are left out here and join only for
        // AlleNummern.
        return QStringList{ eigene } + oe + handel + ersetzt;
    case Ean:
        return ean;
    case AlleNummern:
        return QStringList{ eigene } + oe + ean + handel + ersetzt;
    default:
        // An unknown kind looks at no number and therefore finds nothing. Freitext does not come
        // here, as getArticles sends it to passtFreitext.
        return {};
    }
}

// Matches when the text begins or ends the article number, or occurs anywhere in the description
// of one of its generic articles. An empty text matches nothing; without that check contains would
// accept every description.
bool passtFreitext(const QJsonObject &a, const QString &suche)
{
    const QString text = suche.simplified();
    if (text.isEmpty())
        return false;
    if (TestTecDocKatalog::passt(a.value(QStringLiteral("articleNumber")).toString(), text,
                                 QStringLiteral("prefix_or_suffix")))
        return true;
    for (const QJsonValue &g : a.value(QStringLiteral("genericArticles")).toArray()) {
        if (g[QStringLiteral("genericArticleDescription")].toString().contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QByteArray alsPng(const QImage &bild)
{
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return daten;
}

// Still pictures come in these widths; the 360° views in fewer.
const QList<int> BildGroessen{ 100, 200, 400, 800 };
// Each width becomes a key of the image object, such as "imageURL200".
const QList<int> Bild360Groessen{ 200, 400 };

// The article's "images" with addresses on the server.
QJsonArray bilderFuer(const TestTecDocServer &server, int artikelId, const QJsonObject &eintrag)
{
    QJsonArray bilder;
    // Puts everything bild needs into the query, so the picture handler can paint without looking
    // anything up in the catalogue.
    const auto adresse = [&](int nummer, int frame, int frames, int groesse) {
        QUrlQuery abfrage;
        abfrage.addQueryItem(QStringLiteral("artikel"), QString::number(artikelId));
        abfrage.addQueryItem(QStringLiteral("bild"), QString::number(nummer));
        abfrage.addQueryItem(QStringLiteral("frame"), QString::number(frame));
        abfrage.addQueryItem(QStringLiteral("frames"), QString::number(frames));
        abfrage.addQueryItem(QStringLiteral("groesse"), QString::number(groesse));
        return server.url(TestTecDocKatalog::bildPfad() + QLatin1Char('?') + abfrage.toString()).toString();
    };
    const int anzahl = eintrag.value(QStringLiteral("bilder")).toInt();
    // "bilder" is only a count, and the pictures are numbered from 1. Without the key the count is
    // 0 and the article gets no still pictures.
    for (int nummer = 1; nummer <= anzahl; ++nummer) {
        QJsonObject bild{ { "fileName", QStringLiteral("%1_%2.png").arg(artikelId).arg(nummer) },
                          { "headerDescription", nummer == 1 ? QStringLiteral("Produktbild")
                                                             : QStringLiteral("Ansicht %1").arg(nummer) } };
        // Still pictures pass frame 0 of 1, which bild draws with the marker at its starting
        // angle.
        for (int groesse : BildGroessen)
            bild.insert(QStringLiteral("imageURL%1").arg(groesse), adresse(nummer, 0, 1, groesse));
        bilder.append(bild);
    }
    const int frames = eintrag.value(QStringLiteral("bilder360")).toInt();
    // Every frame of the 360° view is an image entry of its own; "frame" and "totalFrames" tell
    // its place. The picture number is 0, so no bars are drawn.
    for (int frame = 1; frame <= frames; ++frame) {
        QJsonObject bild{ { "fileName", QStringLiteral("%1_360").arg(artikelId) },
                          { "headerDescription", QStringLiteral("360°-Ansicht") },
                          { "headerKey", 16 },
                          { "totalFrames", frames },
                          { "frame", frame } };
        for (int groesse : Bild360Groessen)
            bild.insert(QStringLiteral("imageURL%1").arg(groesse), adresse(0, frame, frames, groesse));
        bilder.append(bild);
    }
    return bilder;
}

// Facets of the assembly groups with articles for the vehicle, and their parents.
QJsonObject baugruppenFacetten(const QJsonArray &gruppen, const QList<QJsonObject> &artikel)
{
    // Maps each group to its parent. A group without a known parent gives 0 on lookup, which ends
    // the climb below.
    QHash<int, int> vater;
    for (const QJsonValue &g : gruppen)
        vater.insert(g[QStringLiteral("assemblyGroupNodeId")].toInt(), g[QStringLiteral("parentNodeId")].toInt());
    QSet<int> sichtbar;
    for (const QJsonObject &eintrag : artikel) {
        // Climbs from the article's group to the top and marks each group on the way. With 12
        // under 5 and 5 at the top, an article in 12 marks 12 and 5. A second article in 12 stops
        // at once, since a marked group already has its parents marked.
        for (int id = eintrag[QStringLiteral("baugruppe")].toInt(); id && !sichtbar.contains(id); id = vater.value(id))
            sichtbar.insert(id);
    }
    QJsonArray liste;
    // Goes through the catalogue's groups rather than the set, because a QSet has no defined order
    // and the answer should keep the catalogue's.
    for (const QJsonValue &g : gruppen) {
        if (sichtbar.contains(g[QStringLiteral("assemblyGroupNodeId")].toInt()))
            liste.append(g);
    }
    return QJsonObject{ { "status", 200 },
                        { "assemblyGroupFacets", QJsonObject{ { "total", liste.size() }, { "counts", liste } } } };
}

} // namespace

QString TestTecDocKatalog::bildPfad()
{
    return QStringLiteral("/bilder");
}

// Reduces a number to letters and digits in upper case, so that spelling does not matter: "w
// 712/95" and "W71295" both become "W71295".
QString TestTecDocKatalog::suchForm(const QString &nummer)
{
    QString form;
    for (const QChar zeichen : nummer) {
        if (zeichen.isLetterOrNumber())
            form += zeichen.toUpper();
    }
    return form;
}

// Compares both numbers in their search form. Against "W 712/95" the search "w712" fits as a
// prefix and "2/95" as a suffix, while "712" fits neither way, since the middle of a number is not
// searched.
bool TestTecDocKatalog::passt(const QString &nummer, const QString &suche, const QString &suchArt)
{
    const QString n = suchForm(nummer);
    const QString s = suchForm(suche);
    // A search of blanks or punctuation alone is empty by now, and startsWith and endsWith accept
    // an empty text for every number.
    if (s.isEmpty())
        return false;
    if (suchArt == QLatin1String("prefix"))
        return n.startsWith(s);
    if (suchArt == QLatin1String("suffix"))
        return n.endsWith(s);
    if (suchArt == QLatin1String("prefix_or_suffix"))
        return n.startsWith(s) || n.endsWith(s);
    // "exact", and what the service takes for it when no type is given.
    return n == s;
}

// The same arguments always paint the same picture, so nothing has to be stored.
QImage TestTecDocKatalog::bild(int artikelId, int nummer, int frame, int frames, int groesse)
{
    // The width comes from a request, so it is held between 16 and 1600 pixels. The height is
    // three quarters of it: 400 gives 400 x 300.
    const int seite = qBound(16, groesse, 1600);
    QImage bild(seite, seite * 3 / 4, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    // The hue follows from article and picture number and stays within the circle of 360: article
    // 10, picture 1 gives (470 + 90) % 360 = 200. The next picture of the same article is 90
    // degrees further on.
    const QColor farbe = QColor::fromHsv((artikelId * 47 + nummer * 90) % 360, 140, 200);
    const QRectF flaeche(seite * 0.15, seite * 0.1, seite * 0.7, seite * 0.55);
    // A disc with a hub; the marker on its rim turns with the frame, so a
    // 360° view visibly turns.
    maler.setPen(QPen(farbe.darker(150), qMax(1, seite / 100)));
    maler.setBrush(farbe);
    maler.drawEllipse(flaeche);
    maler.setBrush(Qt::white);
    maler.drawEllipse(flaeche.center(), flaeche.width() * 0.15, flaeche.height() * 0.15);
    // Frames count from 1, so the first one stands at angle 0. Frame 4 of 12 gives 2π * 3 / 12, a
    // quarter turn. The last frame ends one step short of the full circle, and the view runs on
    // smoothly into the first. With one frame or none the angle is 0, which also avoids a division
    // by zero.
    const double winkel = 2 * M_PI * (frames > 1 ? double(frame - 1) / frames : 0.0);
    // At 0.38 of the width and height the marker stays inside the disc, whose edge lies at 0.5. As
    // y grows downwards, it turns clockwise.
    const QPointF rand(flaeche.center().x() + std::cos(winkel) * flaeche.width() * 0.38,
                       flaeche.center().y() + std::sin(winkel) * flaeche.height() * 0.38);
    maler.setBrush(farbe.darker(200));
    maler.drawEllipse(rand, flaeche.width() * 0.06, flaeche.height() * 0.06);
    // One bar per still picture tells the pictures of an article apart.
    for (int i = 0; i < nummer; ++i)
        maler.drawRect(QRectF(seite * (0.1 + i * 0.06), seite * 0.68, seite * 0.04, seite * 0.04));
    return bild;
}

// Only registers answers and starts nothing. The answer functions run later, once per request, and
// so capture copies of the catalogue's data instead of references to the local variables here.
void TestTecDocKatalog::installieren(TestTecDocServer &server, const QJsonObject &katalog)
{
    server.setFahrzeugKatalog(katalog);
    // Used by getArticles to build image addresses. It asks the server for them at request time,
    // since the server may start listening only after this function, as in starteDemo.
    TestTecDocServer *dienst = &server;

    server.setAntwort(QStringLiteral("getVersion"),
                      TestTecDocServer::json(QJsonObject{ { "status", 200 }, { "supplierDataVersion", "0724" } }));
    server.setAntwort(QStringLiteral("getLanguages"),
                      TestTecDocServer::json(TestTecDocServer::datenArray(
                          { QJsonObject{ { "languageCode", "de" }, { "languageName", "Deutsch" } },
                            QJsonObject{ { "languageCode", "en" }, { "languageName", "Englisch" } } })));
    // Reference values the connector can ask for; the client shows none of them.
    server.setAntwort(QStringLiteral("getKeyValues"), TestTecDocServer::json(TestTecDocServer::datenArray({})));
    // No article of the demo is a set with a drawing of its parts.
    server.setAntwort(QStringLiteral("getArticlePartList"), TestTecDocServer::json(TestTecDocServer::datenArray({})));

    const QJsonArray lieferanten = katalog.value(QStringLiteral("dataSuppliers")).toArray();
    // Without ids every supplier is returned, otherwise only those named, in the order of the
    // catalogue.
    server.setBeantworter(QStringLiteral("getBrands"), [lieferanten](const QJsonObject &p) {
        const QList<int> ids = intListe(p.value(QStringLiteral("dataSupplierIds")));
        QJsonArray liste;
        for (const QJsonValue &l : lieferanten) {
            if (ids.isEmpty() || ids.contains(l[QStringLiteral("dataSupplierId")].toInt()))
                liste.append(l);
        }
        return TestTecDocServer::json(TestTecDocServer::datenArray(liste));
    });

    const QJsonArray gruppen = katalog.value(QStringLiteral("assemblyGroups")).toArray();
    // Each entry wraps the service's article under "artikel" and keeps the relay data beside it:
    // "baugruppe", "fahrzeuge", "bilder" and "bilder360". The article lists sent to clients
    // contain the inner object only.
    QList<QJsonObject> artikel;
    for (const QJsonValue &wert : katalog.value(QStringLiteral("articles")).toArray())
        artikel << wert.toObject();
    // Both hashes are keyed by the vehicle's id and are filled once, so requests need not search
    // the vehicle list again.
    QHash<int, QList<int>> motorenDerFahrzeuge;
    QHash<int, QString> fahrzeugTypen;
    for (const QJsonValue &f : katalog.value(QStringLiteral("linkageTargets")).toArray()) {
        const int id = f[QStringLiteral("linkageTargetId")].toInt();
        fahrzeugTypen.insert(id, f[QStringLiteral("linkageTargetType")].toString());
        for (const QJsonValue &m : f[QStringLiteral("engines")].toArray())
            motorenDerFahrzeuge[id] << m[QStringLiteral("id")].toInt();
    }

    // The generic articles of the catalogue, with the name of their top group.
    server.setBeantworter(QStringLiteral("getGenericArticles"), [artikel, gruppen](const QJsonObject &) {
        QHash<int, QJsonObject> gruppeNachId;
        for (const QJsonValue &g : gruppen)
            gruppeNachId.insert(g[QStringLiteral("assemblyGroupNodeId")].toInt(), g.toObject());
        QJsonArray liste;
        QSet<int> gesehen;
        for (const QJsonObject &eintrag : artikel) {
            QJsonObject oberste = gruppeNachId.value(eintrag[QStringLiteral("baugruppe")].toInt());
            // Climbs until a group's parent is not in the list; that one is the top group. The
            // groups must form a tree, as a circle of parents would never end here. An article
            // with an unknown group keeps an empty object and goes on without a group name.
            while (gruppeNachId.contains(oberste[QStringLiteral("parentNodeId")].toInt()))
                oberste = gruppeNachId.value(oberste[QStringLiteral("parentNodeId")].toInt());
            for (const QJsonValue &g : eintrag[QStringLiteral("artikel")][QStringLiteral("genericArticles")].toArray()) {
                const int id = g[QStringLiteral("genericArticleId")].toInt();
                // Several articles share a generic article, but it is listed once, with the
                // description and top group of the first article that has it.
                if (gesehen.contains(id))
                    continue;
                gesehen.insert(id);
                liste.append(QJsonObject{ { "genericArticleId", id },
                                          { "designation", g[QStringLiteral("genericArticleDescription")] },
                                          { "assemblyGroup", oberste[QStringLiteral("assemblyGroupName")] } });
            }
        }
        return TestTecDocServer::json(TestTecDocServer::datenArray(liste));
    });

    // The vehicles an article fits, of the vehicle kinds asked for ("P", "PO" ...).
    server.setBeantworter(QStringLiteral("getArticleLinkedAllLinkingTarget4"),
                          [artikel, fahrzeugTypen](const QJsonObject &p) {
                              const int id = p.value(QStringLiteral("articleId")).toInt();
                              const QString arten = p.value(QStringLiteral("linkingTargetType")).toString();
                              QJsonArray liste;
                              for (const QJsonObject &eintrag : artikel) {
                                  if (legacyId(eintrag[QStringLiteral("artikel")].toObject()) != id)
                                      continue;
                                  QJsonArray verknuepfungen;
                                  for (const int fahrzeug : intListe(eintrag[QStringLiteral("fahrzeuge")])) {
                                      const QString typ = fahrzeugTypen.value(fahrzeug);
                                      // The requested kinds are one string that is searched for
                                      // the vehicle's type, so "PO" accepts both "P" and "O". An
                                      // empty string accepts every kind. Vehicles missing from the
                                      // catalogue have no type and are skipped.
                                      if (typ.isEmpty() || (!arten.isEmpty() && !arten.contains(typ)))
                                          continue;
                                      // The link id is the position in this answer, counted from
                                      // 1; it is not stored anywhere.
                                      verknuepfungen.append(QJsonObject{ { "articleLinkId", verknuepfungen.size() + 1 },
                                                                         { "linkingTargetId", fahrzeug },
                                                                         { "linkingTargetType", typ } });
                                  }
                                  // Appended even when no vehicle fits: a known article answers
                                  // with a count of 0, an unknown one with an empty list.
                                  liste.append(QJsonObject{
                                      { "articleId", id },
                                      { "articleLinkages", QJsonObject{ { "linkingTargetsCount", verknuepfungen.size() },
                                                                        { "array", verknuepfungen } } } });
                              }
                              return TestTecDocServer::json(TestTecDocServer::datenArray(liste));
                          });

    server.setBeantworter(QStringLiteral("getArticles"), [dienst, gruppen, artikel,
                                                          motorenDerFahrzeuge](const QJsonObject &p) -> Reply {
        const QList<int> ziel = intListe(p.value(QStringLiteral("linkageTargetId")));
        const QList<int> einspeiser = intListe(p.value(QStringLiteral("dataSupplierIds")));
        const QList<int> generisch = intListe(p.value(QStringLiteral("genericArticleIds")));
        // The conditions shared by facets and article lists. Each one that the request names must
        // hold, and one it leaves out holds for every article.
        const auto passtZuFilter = [&](const QJsonObject &eintrag) {
            const QJsonObject a = eintrag.value(QStringLiteral("artikel")).toObject();
            if (!einspeiser.isEmpty() && !einspeiser.contains(a.value(QStringLiteral("dataSupplierId")).toInt()))
                return false;
            if (!generisch.isEmpty()) {
                bool gefunden = false;
                // One common generic article is enough; the article need not have all that were
                // asked for.
                for (const QJsonValue &g : a.value(QStringLiteral("genericArticles")).toArray())
                    gefunden = gefunden || generisch.contains(g[QStringLiteral("genericArticleId")].toInt());
                if (!gefunden)
                    return false;
            }
            if (ziel.isEmpty())
                return true;
            // A vehicle, or an engine of one of the article's vehicles.
            for (const int fahrzeug : intListe(eintrag.value(QStringLiteral("fahrzeuge")))) {
                // Only the first requested target counts. It may be an engine's id: an article
                // listed for a vehicle is then found through the engines of that vehicle.
                if (fahrzeug == ziel.first() || motorenDerFahrzeuge.value(fahrzeug).contains(ziel.first()))
                    return true;
            }
            return false;
        };

        // A request for facets is answered here with groups instead of articles; group, ids and
        // search text play no part in it.
        if (p.contains(QStringLiteral("assemblyGroupFacetOptions"))) {
            QList<QJsonObject> passend;
            for (const QJsonObject &eintrag : artikel) {
                if (passtZuFilter(eintrag))
                    passend << eintrag;
            }
            return TestTecDocServer::json(baugruppenFacetten(gruppen, passend));
        }

        const QList<int> gruppe = intListe(p.value(QStringLiteral("assemblyGroupNodeIds")));
        const QList<int> ids = intListe(p.value(QStringLiteral("legacyArticleIds")));
        const QString suche = p.value(QStringLiteral("searchQuery")).toString();
        // A missing kind of search means the article number, and a missing match type makes passt
        // compare for equality.
        const int suchTyp = p.value(QStringLiteral("searchType")).toInt(Artikelnummer);
        const QString suchArt = p.value(QStringLiteral("searchMatchType")).toString();
        QJsonArray treffer;
        for (const QJsonObject &eintrag : artikel) {
            // A copy, so that the images added below go into this answer only and the captured
            // catalogue stays as it was.
            QJsonObject a = eintrag.value(QStringLiteral("artikel")).toObject();
            bool gefunden = passtZuFilter(eintrag);
            if (!gruppe.isEmpty())
                gefunden = gefunden && gruppe.contains(eintrag.value(QStringLiteral("baugruppe")).toInt());
            if (!ids.isEmpty())
                gefunden = gefunden && ids.contains(legacyId(a));
            // The search text counts only when neither groups nor ids are given. In that case it
            // must match: a request with just a vehicle or supplier finds no articles, because an
            // empty search fits nothing.
            if (gruppe.isEmpty() && ids.isEmpty()) {
                bool nummer = false;
                if (suchTyp == Freitext) {
                    nummer = passtFreitext(a, suche);
                } else {
                    for (const QString &n : nummernFuer(a, suchTyp))
                        nummer = nummer || passt(n, suche, suchArt);
                }
                gefunden = gefunden && nummer;
            }
            if (!gefunden)
                continue;
            const QJsonArray bilder = bilderFuer(*dienst, legacyId(a), eintrag);
            // An article without pictures gets no "images" key at all, rather than an empty list.
            if (!bilder.isEmpty())
                a.insert(QStringLiteral("images"), bilder);
            treffer.append(a);
        }
        // Receives all the hits together with the request, so cutting them into pages is left to
        // seite.
        return TestTecDocServer::seite(p, QStringLiteral("totalMatchingArticles"), QStringLiteral("articles"),
                                       treffer);
    });

    server.setHandler(bildPfad(), [](const TestHttpServer::Request &request) {
        const QUrlQuery abfrage(request.query);
        // A parameter that is missing or not a number reads as 0.
        const auto zahl = [&abfrage](const char *name) {
            return abfrage.queryItemValue(QString::fromLatin1(name)).toInt();
        };
        // Article and width are required. The others may be missing, since bild can paint with 0
        // for picture, frame and frames.
        if (zahl("artikel") <= 0 || zahl("groesse") <= 0)
            return Reply::withStatus(404);
        return Reply::ok(alsPng(bild(zahl("artikel"), zahl("bild"), zahl("frame"), zahl("frames"), zahl("groesse"))),
                         "image/png");
    });
}

// Gives an empty object when the file cannot be opened or is not valid JSON; starteDemo notices
// that by the missing articles.
QJsonObject TestTecDocKatalog::demo()
{
    QFile datei(TestEnv::sourceDir() + QStringLiteral("/demo/data/katalog.json"));
    if (!datei.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(datei.readAll()).object();
}

// Both pointers have to be valid; fehler is written only on failure. The settings in store are
// left alone until the server has started.
bool TestTecDocKatalog::starteDemo(TestTecDocServer &server, TzSettings *store, QString *fehler)
{
    const QJsonObject katalog = demo();
    if (katalog.value(QStringLiteral("articles")).toArray().isEmpty()) {
        *fehler = QStringLiteral("the demo catalogue demo/data/katalog.json holds no articles");
        return false;
    }
    // The answers are in place before the server listens, so even the first request finds them.
    installieren(server, katalog);
    if (!server.start()) {
        *fehler = server.zertifikat().getFehler();
        return false;
    }
    // Comes last, so the client's settings are pointed only at a server that is running.
    server.verbinden(store);
    return true;
}
