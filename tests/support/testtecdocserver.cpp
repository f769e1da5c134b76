/*
 * Plays the catalogue service for tests: a POST-style JSON body sent to one fixed path is split
 * into an operation name and its parameter object, and the function stored under that name in
 * m_beantworter builds the reply. Tests fill that table with fixed replies, sequences, paged lists
 * or filters over a small vehicle catalogue. Service errors travel as a status field inside the
 * JSON body, built by the same helpers as good replies. start() has to come before verbinden(),
 * since the address written to the settings contains the port. Afterwards aufrufe() unpacks the
 * recorded requests by the same envelope rule, so a test sees the parameters the answering
 * function saw.
 */
#include "tests/support/testtecdocserver.h"

#include "tecdoc/tecdocconnector.h"
#include "tests/support/testenv.h"
#include "utils/tzcompression.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzsettings.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QJsonDocument>

#include <memory>

namespace {

// The envelope's key is the operation and its value the parameters: {"getX": {"page": 1}} gives
// "getX" and {"page": 1}. A body that is not a JSON object gives an empty operation and empty
// parameters.
QJsonObject envelopeObjekt(const QByteArray &body, QString *operation)
{
    const QJsonObject umschlag = QJsonDocument::fromJson(body).object();
    // One key is expected; with several, the first in QJsonObject's sorted order would count, not
    // the first sent. value(0) yields an empty string for an empty list, where at(0) would assert.
    const QStringList keys = umschlag.keys();
    *operation = keys.value(0);
    return umschlag.value(*operation).toObject();
}

} // namespace

TestTecDocServer::TestTecDocServer(QObject *parent) : TestTlsServer(parent)
{
}

QString TestTecDocServer::getPfad()
{
    return QStringLiteral("/pegasus-3-0/services/TecdocToCatDLB.jsonEndpoint");
}

bool TestTecDocServer::start(quint16 port)
{
    // Without a valid certificate the server does not start, and the caller sees false.
    if (!zertifikat().isValid())
        return false;
    // The handler is registered before listening begins, so the first request already finds it.
    setHandler(getPfad(), [this](const Request &request) { return beantworte(request); });
    return TestHttpServer::start(port);
}

QString TestTecDocServer::getServer() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

// Call this after start(): getServer() puts the current port into the stored address, and a later
// change of port would not reach the store.
void TestTecDocServer::verbinden(TzSettings *store, double zeitlimit) const
{
    vertrauen();
    store->setString(TecDocConnector::getServerKey(), getServer());
    store->setDouble(TecDocConnector::getZeitlimitKey(), zeitlimit);
}

// Reads the whole log file as it stands now. An unreadable file gives a null string, which
// isEmpty() does not tell apart from an empty log.
QString TestTecDocServer::logInhalt()
{
    Tz::initLog();
    QFile datei(TzLogFile::instance()->getDateiPfad());
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(datei.readAll());
}

// Looks up the answering function by operation name. An operation without one gets status 405 with
// its name in the text, so a test shows which call it forgot to script.
TestHttpServer::Reply TestTecDocServer::beantworte(const Request &request)
{
    QString operation;
    const QJsonObject parameter = envelopeObjekt(request.body, &operation);
    const auto it = m_beantworter.constFind(operation);
    if (it == m_beantworter.constEnd())
        return fehler(405, QStringLiteral("no script for ") + operation);
    return it.value()(parameter);
}

void TestTecDocServer::setAntwort(const QString &operation, const Reply &antwort)
{
    m_beantworter.insert(operation, [antwort](const QJsonObject &) { return antwort; });
}

// Gives out the replies in order and then repeats the last one: with two replies, calls one, two
// and three get index 0, 1 and 1. An empty list makes the index -1 and answers each call with
// status 500.
void TestTecDocServer::setAntworten(const QString &operation, const QList<Reply> &antworten)
{
    // The counter lives on the heap because the lambda's call operator is const and std::function
    // may copy the lambda; all copies then advance the same count.
    auto naechste = std::make_shared<int>(0);
    m_beantworter.insert(operation, [antworten, naechste](const QJsonObject &) {
        const int i = qMin(*naechste, antworten.size() - 1);
        ++*naechste;
        return i >= 0 ? antworten.at(i) : fehler(500);
    });
}

// Takes a function that sees the parameters, for replies that depend on the query. It also serves
// to replace a single operation after setFahrzeugKatalog() has set it.
void TestTecDocServer::setBeantworter(const QString &operation, const Beantworter &beantworter)
{
    m_beantworter.insert(operation, beantworter);
}

void TestTecDocServer::setSeiten(const QString &operation, const QString &zaehler, const QString &pfad,
                                 const QJsonArray &eintraege, int maxAllowedPage, const QList<int> &fehlerSeiten)
{
    // Captures by value, because the function runs on later requests, long after the arguments are
    // gone.
    m_beantworter.insert(operation, [=](const QJsonObject &parameter) {
        return seite(parameter, zaehler, pfad, eintraege, maxAllowedPage, fehlerSeiten);
    });
}

// Cuts one page out of the full list. Pages count from 1: with 25 entries and perPage 10, page 2
// covers indexes 10 to 19 and page 3 covers 20 to 24. A page past the end gives an empty list with
// status 200.
TestHttpServer::Reply TestTecDocServer::seite(const QJsonObject &parameter, const QString &zaehler,
                                              const QString &pfad, const QJsonArray &eintraege, int maxAllowedPage,
                                              const QList<int> &fehlerSeiten)
{
    const int nummer = parameter.value(QStringLiteral("page")).toInt();
    const int proSeite = parameter.value(QStringLiteral("perPage")).toInt();
    // Pages listed in fehlerSeiten fail while the others still answer, which lets a test break a
    // walk through the pages halfway.
    if (fehlerSeiten.contains(nummer))
        return fehler(500, QStringLiteral("Seite %1 nicht lesbar").arg(nummer));
    QJsonArray teil;
    // The check i >= 0 covers a missing "page", which reads as 0 and would start at a negative
    // index.
    for (int i = (nummer - 1) * proSeite; i >= 0 && i < nummer * proSeite && i < eintraege.size(); ++i)
        teil.append(eintraege.at(i));
    QJsonObject antwort;
    antwort.insert(QStringLiteral("status"), 200);
    // The counter is the size of the whole list, not of this page, so that a client can work out
    // how many pages there are.
    antwort.insert(zaehler, eintraege.size());
    antwort.insert(pfad, teil);
    // A negative maxAllowedPage leaves the field out; 0 is sent as a value.
    if (maxAllowedPage >= 0)
        antwort.insert(QStringLiteral("maxAllowedPage"), maxAllowedPage);
    return json(antwort);
}

namespace {

// Removes blanks only; other punctuation stays and has to match. Works on a copy, since remove()
// changes the string in place.
QString ohneLeerzeichen(const QString &text)
{
    return QString(text).remove(QLatin1Char(' ')).toUpper();
}

// Facets as the service counts them: one entry per id, in the order the
// catalogue first names it.
QJsonObject facetten(const QList<QPair<int, QString>> &eintraege)
{
    // The ids are kept in a list of their own because QHash has no order to rely on. For (5, A),
    // (7, B), (5, C) the result is 5 with name A and count 2, then 7 with name B and count 1;
    // total is 2, the number of distinct ids.
    QList<int> ids;
    QHash<int, QString> namen;
    QHash<int, int> anzahl;
    for (const auto &eintrag : eintraege) {
        if (!anzahl.contains(eintrag.first)) {
            ids << eintrag.first;
            namen.insert(eintrag.first, eintrag.second);
        }
        ++anzahl[eintrag.first];
    }
    QJsonArray counts;
    for (const int id : ids)
        counts.append(QJsonObject{ { "id", id }, { "name", namen.value(id) }, { "count", anzahl.value(id) } });
    return QJsonObject{ { "total", counts.size() }, { "counts", counts } };
}

// Compares an engine code with a pattern that may carry an asterisk at either end, ignoring blanks
// and case. "ca y*" becomes the prefix "CAY", "*Y" a suffix, "*A*" a part anywhere; a pattern
// without an asterisk must match the whole code.
bool passtMotorCode(const QString &code, const QString &muster)
{
    QString kern = ohneLeerzeichen(muster);
    // Both ends have to be noted before the asterisks are removed. A lone "*" counts as both,
    // leaving an empty core that every code contains.
    const bool vorne = kern.startsWith(QLatin1Char('*'));
    const bool hinten = kern.endsWith(QLatin1Char('*'));
    kern.remove(QLatin1Char('*'));
    const QString c = ohneLeerzeichen(code);
    if (vorne && hinten)
        return c.contains(kern);
    if (vorne)
        return c.endsWith(kern);
    if (hinten)
        return c.startsWith(kern);
    return c == kern;
}

} // namespace

// Sets the answers for the vehicle and key number queries from one catalogue. The lambdas hold
// their own copies of the arrays, so the catalogue passed in need not outlive this call.
void TestTecDocServer::setFahrzeugKatalog(const QJsonObject &katalog)
{
    const QJsonArray fahrzeuge = katalog.value(QStringLiteral("linkageTargets")).toArray();
    const QJsonArray schluessel = katalog.value(QStringLiteral("keyNumbers")).toArray();

    // An id is looked up together with its type, so equal ids of different types stay apart. An
    // unknown pair gives an empty object, which the callers test with isEmpty().
    const auto nachId = [fahrzeuge](const QString &typ, int id) {
        for (const QJsonValue &wert : fahrzeuge) {
            const QJsonObject f = wert.toObject();
            if (f.value("linkageTargetType").toString() == typ && f.value("linkageTargetId").toInt() == id)
                return f;
        }
        return QJsonObject();
    };

    // One operation serves several kinds of query, told apart by which parameter is present. The
    // order of the checks decides when several are: the facet flags win, and vehicleModelSeriesIds
    // comes before linkageTargetIds.
    m_beantworter.insert(QStringLiteral("getLinkageTargets"), [fahrzeuge, nachId](const QJsonObject &p) {
        const QString typ = p.value(QStringLiteral("linkageTargetType")).toString();
        const auto vomTyp = [&](const std::function<bool(const QJsonObject &)> &bedingung) {
            QJsonArray liste;
            for (const QJsonValue &wert : fahrzeuge) {
                const QJsonObject f = wert.toObject();
                if (f.value("linkageTargetType").toString() == typ && bedingung(f))
                    liste.append(f);
            }
            return liste;
        };
        // Facet replies keep the shape of a list reply, with total 0 and no vehicles; only the
        // facets are added.
        const auto leer = QJsonObject{ { "status", 200 }, { "total", 0 }, { "linkageTargets", QJsonArray() } };

        if (p.value(QStringLiteral("includeMfrFacets")).toBool()) {
            QList<QPair<int, QString>> hersteller;
            for (const QJsonValue &f : vomTyp([](const QJsonObject &) { return true; }))
                hersteller << qMakePair(f["mfrId"].toInt(), f["mfrName"].toString());
            QJsonObject antwort = leer;
            antwort.insert(QStringLiteral("mfrFacets"), facetten(hersteller));
            return json(antwort);
        }
        if (p.value(QStringLiteral("includeVehicleModelSeriesFacets")).toBool()) {
            // mfrIds is read as a single number, here and in the model series query below. An
            // array in its place would read as 0.
            const int mfr = p.value(QStringLiteral("mfrIds")).toInt();
            QList<QPair<int, QString>> reihen;
            for (const QJsonValue &f : vomTyp([mfr](const QJsonObject &f) { return f["mfrId"].toInt() == mfr; }))
                reihen << qMakePair(f["vehicleModelSeriesId"].toInt(), f["vehicleModelSeriesName"].toString());
            QJsonObject antwort = leer;
            antwort.insert(QStringLiteral("vehicleModelSeriesFacets"), facetten(reihen));
            return json(antwort);
        }
        if (p.contains(QStringLiteral("engineCode"))) {
            const QString muster = p.value(QStringLiteral("engineCode")).toString();
            QJsonArray motoren;
            // Several vehicles can share an engine, so each engine id is listed once, described by
            // the code of its first match. This search covers vehicles of every type;
            // linkageTargetType is not consulted.
            QSet<int> gesehen;
            for (const QJsonValue &wert : fahrzeuge) {
                for (const QJsonValue &m : wert.toObject().value("engines").toArray()) {
                    const QJsonObject motor = m.toObject();
                    const int id = motor.value("id").toInt();
                    if (!gesehen.contains(id) && passtMotorCode(motor.value("code").toString(), muster)) {
                        gesehen.insert(id);
                        motoren.append(QJsonObject{ { "linkageTargetId", id },
                                                    { "linkageTargetType", "M" },
                                                    { "description", motor.value("code") } });
                    }
                }
            }
            return seite(p, QStringLiteral("total"), QStringLiteral("linkageTargets"), motoren);
        }
        if (p.contains(QStringLiteral("engineIds"))) {
            const int motor = p.value(QStringLiteral("engineIds")).toInt();
            return seite(p, QStringLiteral("total"), QStringLiteral("linkageTargets"),
                         vomTyp([motor](const QJsonObject &f) {
                             for (const QJsonValue &m : f.value("engines").toArray()) {
                                 if (m.toObject().value("id").toInt() == motor)
                                     return true;
                             }
                             return false;
                         }));
        }
        if (p.contains(QStringLiteral("vehicleModelSeriesIds"))) {
            const int mfr = p.value(QStringLiteral("mfrIds")).toInt();
            const int reihe = p.value(QStringLiteral("vehicleModelSeriesIds")).toInt();
            return seite(p, QStringLiteral("total"), QStringLiteral("linkageTargets"),
                         vomTyp([mfr, reihe](const QJsonObject &f) {
                             return f["mfrId"].toInt() == mfr && f["vehicleModelSeriesId"].toInt() == reihe;
                         }));
        }
        if (p.contains(QStringLiteral("linkageTargetIds"))) {
            QJsonArray liste;
            // Found vehicles come in the order asked for, and unknown ones are left out without an
            // error. The total therefore counts the vehicles found, not the ids sent.
            for (const QJsonValue &ziel : p.value(QStringLiteral("linkageTargetIds")).toArray()) {
                const QJsonObject f = nachId(ziel["type"].toString(), ziel["id"].toInt());
                if (!f.isEmpty())
                    liste.append(f);
            }
            return seite(p, QStringLiteral("total"), QStringLiteral("linkageTargets"), liste);
        }
        // A query with none of the known parameters is refused instead of answered with an empty
        // list, so it cannot pass for a search without hits.
        return fehler(400, QStringLiteral("unbekannte Fahrzeugabfrage"));
    });

    // Finds vehicles by key number, with blanks and case ignored on both sides. The reply is not
    // paged: all hits come at once under data.array.
    m_beantworter.insert(QStringLiteral("getVehiclesByKeyNumberPlates"), [fahrzeuge, schluessel,
                                                                           nachId](const QJsonObject &p) {
        const int system = p.value(QStringLiteral("keySystemType")).toInt();
        const QString nummer = ohneLeerzeichen(p.value(QStringLiteral("keySystemNumber")).toString());
        QList<QJsonObject> treffer;
        // For system 20 the numbers stand on the vehicles themselves, in kbaNumbers. Other systems
        // go through the keyNumbers table, whose entries name their vehicles by type and id.
        if (system == 20) {
            for (const QJsonValue &wert : fahrzeuge) {
                for (const QJsonValue &kba : wert.toObject().value("kbaNumbers").toArray()) {
                    if (ohneLeerzeichen(kba.toString()) == nummer)
                        treffer << wert.toObject();
                }
            }
        } else {
            for (const QJsonValue &wert : schluessel) {
                const QJsonObject eintrag = wert.toObject();
                if (eintrag.value("keySystemType").toInt() != system
                    || ohneLeerzeichen(eintrag.value("keySystemNumber").toString()) != nummer)
                    continue;
                for (const QJsonValue &ziel : eintrag.value("linkageTargetIds").toArray()) {
                    const QJsonObject f = nachId(ziel["type"].toString(), ziel["id"].toInt());
                    if (!f.isEmpty())
                        treffer << f;
                }
            }
        }
        QJsonArray autos;
        for (const QJsonObject &f : treffer) {
            const QString name = QStringList{ f["mfrName"].toString(), f["vehicleModelSeriesName"].toString(),
                                              f["description"].toString() }
                                     .join(QLatin1Char(' '));
            // This operation uses field names of its own and sends the type as a number, so the
            // catalogue's letter code is converted by the connector's own mapping.
            autos.append(QJsonObject{ { "carId", f["linkageTargetId"] },
                                      { "carName", name },
                                      { "linkingTargetType",
                                        int(TecDocFahrzeug::getTypFromCode(f["linkageTargetType"].toString())) } });
        }
        return json(datenArray(autos));
    });
}

// Afterwards each operation answers 405 until it is set again. Requests already recorded are not
// touched here.
void TestTecDocServer::removeAntworten()
{
    m_beantworter.clear();
}

// Rebuilds the calls from the recorded requests, in their order; an empty operation name selects
// all of them.
QList<TestTecDocServer::Aufruf> TestTecDocServer::aufrufe(const QString &operation) const
{
    QList<Aufruf> liste;
    const QList<Request> alle = requests();
    for (const Request &request : alle) {
        // The server may serve other paths too, and their requests are not catalogue calls.
        if (request.path != getPfad())
            continue;
        Aufruf aufruf;
        aufruf.parameter = envelopeObjekt(request.body, &aufruf.operation);
        aufruf.request = request;
        if (operation.isEmpty() || aufruf.operation == operation)
            liste << aufruf;
    }
    return liste;
}

// Gives a default Aufruf when nothing has been called, so a test can read it without checking the
// list first.
TestTecDocServer::Aufruf TestTecDocServer::letzterAufruf() const
{
    const QList<Aufruf> liste = aufrufe();
    return liste.isEmpty() ? Aufruf() : liste.last();
}

TestHttpServer::Reply TestTecDocServer::json(const QJsonObject &objekt)
{
    return Reply::ok(QJsonDocument(objekt).toJson(QJsonDocument::Compact), "application/json;charset=UTF-8");
}

TestHttpServer::Reply TestTecDocServer::text(const QByteArray &body, const QByteArray &contentType)
{
    return Reply::ok(body, contentType);
}

// The body is gzip in every case, while the Content-Encoding header carries whatever the caller
// names. A test can thus vary the label without changing the data.
TestHttpServer::Reply TestTecDocServer::gzipJson(const QJsonObject &objekt, const QByteArray &contentEncoding)
{
    QByteArray gepackt;
    Tz::gzip(QJsonDocument(objekt).toJson(QJsonDocument::Compact), gepackt);
    return Reply::ok(gepackt, "application/json;charset=UTF-8").withHeader("Content-Encoding", contentEncoding);
}

// The error status is a field of the JSON body; the reply itself is still built with Reply::ok,
// like a good one.
TestHttpServer::Reply TestTecDocServer::fehler(int status, const QString &statusText)
{
    QJsonObject objekt;
    objekt.insert(QStringLiteral("status"), status);
    // Only a null text leaves statusText out. An empty but non-null string is sent as an empty
    // field.
    if (!statusText.isNull())
        objekt.insert(QStringLiteral("statusText"), statusText);
    return json(objekt);
}

// Wraps a list in the unpaged form {"status": 200, "data": {"array": [...]}}, as opposed to the
// counted pages of seite().
QJsonObject TestTecDocServer::datenArray(const QJsonArray &eintraege)
{
    QJsonObject daten;
    daten.insert(QStringLiteral("array"), eintraege);
    QJsonObject antwort;
    antwort.insert(QStringLiteral("status"), 200);
    antwort.insert(QStringLiteral("data"), daten);
    return antwort;
}

// Loads a stored reply from the tecdoc folder of the test data. A missing file, broken JSON or a
// top-level array all give an empty object, so a mistyped name shows up only as missing content.
QJsonObject TestTecDocServer::fixture(const QString &name)
{
    QFile datei(TestEnv::dataFile(QStringLiteral("tecdoc/") + name));
    if (!datei.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(datei.readAll()).object();
}
