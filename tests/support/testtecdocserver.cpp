#include "tests/support/testtecdocserver.h"

#include "tecdoc/tecdocconnector.h"
#include "tests/support/testenv.h"
#include "utils/tzcompression.h"
#include "utils/tzlog.h"
#include "utils/tzlogfile.h"
#include "utils/tzsettings.h"

#include <QFile>
#include <QJsonDocument>

#include <memory>

namespace {

QJsonObject envelopeObjekt(const QByteArray &body, QString *operation)
{
    const QJsonObject umschlag = QJsonDocument::fromJson(body).object();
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

bool TestTecDocServer::start()
{
    if (!zertifikat().isValid())
        return false;
    setHandler(getPfad(), [this](const Request &request) { return beantworte(request); });
    return TestHttpServer::start();
}

QString TestTecDocServer::getServer() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

void TestTecDocServer::verbinden(TzSettings *store, double zeitlimit) const
{
    vertrauen();
    store->setString(TecDocConnector::getServerKey(), getServer());
    store->setDouble(TecDocConnector::getZeitlimitKey(), zeitlimit);
}

QString TestTecDocServer::logInhalt()
{
    Tz::initLog();
    QFile datei(TzLogFile::instance()->getDateiPfad());
    if (!datei.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(datei.readAll());
}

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

void TestTecDocServer::setAntworten(const QString &operation, const QList<Reply> &antworten)
{
    auto naechste = std::make_shared<int>(0);
    m_beantworter.insert(operation, [antworten, naechste](const QJsonObject &) {
        const int i = qMin(*naechste, antworten.size() - 1);
        ++*naechste;
        return i >= 0 ? antworten.at(i) : fehler(500);
    });
}

void TestTecDocServer::setBeantworter(const QString &operation, const Beantworter &beantworter)
{
    m_beantworter.insert(operation, beantworter);
}

void TestTecDocServer::setSeiten(const QString &operation, const QString &zaehler, const QString &pfad,
                                 const QJsonArray &eintraege, int maxAllowedPage, const QList<int> &fehlerSeiten)
{
    m_beantworter.insert(operation, [=](const QJsonObject &parameter) {
        const int seite = parameter.value(QStringLiteral("page")).toInt();
        const int proSeite = parameter.value(QStringLiteral("perPage")).toInt();
        if (fehlerSeiten.contains(seite))
            return fehler(500, QStringLiteral("Seite %1 nicht lesbar").arg(seite));
        QJsonArray teil;
        for (int i = (seite - 1) * proSeite; i >= 0 && i < seite * proSeite && i < eintraege.size(); ++i)
            teil.append(eintraege.at(i));
        QJsonObject antwort;
        antwort.insert(QStringLiteral("status"), 200);
        antwort.insert(zaehler, eintraege.size());
        antwort.insert(pfad, teil);
        if (maxAllowedPage >= 0)
            antwort.insert(QStringLiteral("maxAllowedPage"), maxAllowedPage);
        return json(antwort);
    });
}

void TestTecDocServer::removeAntworten()
{
    m_beantworter.clear();
}

QList<TestTecDocServer::Aufruf> TestTecDocServer::aufrufe(const QString &operation) const
{
    QList<Aufruf> liste;
    const QList<Request> alle = requests();
    for (const Request &request : alle) {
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

TestHttpServer::Reply TestTecDocServer::gzipJson(const QJsonObject &objekt, const QByteArray &contentEncoding)
{
    QByteArray gepackt;
    Tz::gzip(QJsonDocument(objekt).toJson(QJsonDocument::Compact), gepackt);
    return Reply::ok(gepackt, "application/json;charset=UTF-8").withHeader("Content-Encoding", contentEncoding);
}

TestHttpServer::Reply TestTecDocServer::fehler(int status, const QString &statusText)
{
    QJsonObject objekt;
    objekt.insert(QStringLiteral("status"), status);
    if (!statusText.isNull())
        objekt.insert(QStringLiteral("statusText"), statusText);
    return json(objekt);
}

QJsonObject TestTecDocServer::datenArray(const QJsonArray &eintraege)
{
    QJsonObject daten;
    daten.insert(QStringLiteral("array"), eintraege);
    QJsonObject antwort;
    antwort.insert(QStringLiteral("status"), 200);
    antwort.insert(QStringLiteral("data"), daten);
    return antwort;
}

QJsonObject TestTecDocServer::fixture(const QString &name)
{
    QFile datei(TestEnv::dataFile(QStringLiteral("tecdoc/") + name));
    if (!datei.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(datei.readAll()).object();
}
