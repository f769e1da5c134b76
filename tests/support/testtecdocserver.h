#pragma once

#include "tests/support/testtlsserver.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

// A stand-in for the TecDoc JSON web service on 127.0.0.1 over HTTPS. It takes
// the one-key request envelopes at the service's endpoint, records every call
// with its operation, parameters and headers, and answers from scripts per
// operation: fixed answers, answers in turn, handlers, or a paged list that
// it cuts into pages by the request's "page" and "perPage" as the service
// does. Operations without a script get a JSON error status 405.
class TzSettings;

class TestTecDocServer : public TestTlsServer
{
    Q_OBJECT

public:
    // One call as the service saw it.
    struct Aufruf
    {
        QString operation;     // the envelope's key
        QJsonObject parameter; // the envelope's object
        Request request;       // headers and raw body
    };
    using Beantworter = std::function<Reply(const QJsonObject &parameter)>;

    explicit TestTecDocServer(QObject *parent = nullptr);

    static QString getPfad();
    // Listens on the port (a free one for 0) and takes the endpoint.
    bool start(quint16 port = 0);
    // "127.0.0.1:port", as the connector's server setting takes it.
    QString getServer() const;
    // Trusts this server and points the connector settings of the store at
    // it, with the given time-out in seconds.
    void verbinden(TzSettings *store, double zeitlimit = 120.0) const;
    // The program's log file as written so far.
    static QString logInhalt();

    void setAntwort(const QString &operation, const Reply &antwort);
    // Answers in turn; the last one stays for every further call.
    void setAntworten(const QString &operation, const QList<Reply> &antworten);
    void setBeantworter(const QString &operation, const Beantworter &beantworter);
    // The script of an operation, so that a test can wrap it; empty when none.
    Beantworter getBeantworter(const QString &operation) const { return m_beantworter.value(operation); }
    // A list of entries handed out in pages: the count under zaehler, the
    // page's entries under pfad, "maxAllowedPage" when not negative. Pages in
    // fehlerSeiten answer with status 500.
    void setSeiten(const QString &operation, const QString &zaehler, const QString &pfad, const QJsonArray &eintraege,
                   int maxAllowedPage = -1, const QList<int> &fehlerSeiten = QList<int>());
    void removeAntworten();
    // A small vehicle catalogue behind "getLinkageTargets" and
    // "getVehiclesByKeyNumberPlates", answered the way the vehicle selection
    // asks: the makers and the model series of a vehicle type as facets; the
    // vehicles of a model series, of an engine and by id, and the engines of
    // an engine code ("*" at either end for a part of it), each paged. The
    // vehicles are katalog's "linkageTargets"; KBA numbers (key system 20)
    // come from their "kbaNumbers", other key systems from katalog's
    // "keyNumbers" ({keySystemType, keySystemNumber, linkageTargetIds}).
    // A request of another form gets status 400.
    void setFahrzeugKatalog(const QJsonObject &katalog);

    QList<Aufruf> aufrufe(const QString &operation = QString()) const;
    Aufruf letzterAufruf() const;
    int anzahlAufrufe(const QString &operation = QString()) const { return aufrufe(operation).size(); }

    // Answer builders.
    static Reply json(const QJsonObject &objekt);
    static Reply text(const QByteArray &body, const QByteArray &contentType = "application/json");
    // The JSON text compressed with gzip, marked with the Content-Encoding.
    static Reply gzipJson(const QJsonObject &objekt, const QByteArray &contentEncoding = "gzip");
    // {"status": status, "statusText": text}
    static Reply fehler(int status, const QString &statusText = QString());
    // {"status": 200, "data": {"array": eintraege}}
    static QJsonObject datenArray(const QJsonArray &eintraege);
    // A JSON object from tests/data/tecdoc/; empty when it cannot be read.
    static QJsonObject fixture(const QString &name);

    // One page of the entries as a paged operation sends it.
    static Reply seite(const QJsonObject &parameter, const QString &zaehler, const QString &pfad,
                       const QJsonArray &eintraege, int maxAllowedPage = -1,
                       const QList<int> &fehlerSeiten = QList<int>());

private:
    Reply beantworte(const Request &request);

    QHash<QString, Beantworter> m_beantworter;
};

// Scripted answers as columns of data-driven tests.
Q_DECLARE_METATYPE(TestHttpServer::Reply)
