#pragma once

#include "testhttpserver.h"

#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/model/clienttype.h"
#include "protocol/model/requesttype.h"

#include <QDomDocument>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>

#include <functional>

// A Pelmora server in small for tests, on the loopback interface, over HTTP or
// (with setTls) over TLS. It takes the protocol's POSTs, inflates gzip bodies,
// checks the path, the headers and the root attributes of the message, records
// everything it received, and answers with scripted protocol messages: with a
// content, with a server error message, with its clock set ahead or behind,
// with a wrong or missing response id, without gzip, with an HTTP error, by
// closing the connection, or not at all (to provoke the client's time-out).
//
// It listens on a free port unless told one, so tests can run side by side;
// serverText() is what a connection profile names to reach it.
class TestPelmoraServer : public TestHttpServer
{
    Q_OBJECT

public:
    // What the server made of one request.
    struct Empfang
    {
        TestHttpServer::Request http;
        QString requestKey;    // the path without "/"
        bool gzip = false;     // the body came gzip-compressed and said so
        QByteArray xml;        // the body, inflated
        QDomDocument dokument; // the message without its content (null when the body is no XML)
        QDomDocument inhalt;   // the content: the children of "content"
        ClientType client = ClientDrittanbieter;
        // What the server's checks found wrong; empty for a sound request.
        QStringList fehler;

        // An attribute of the message's root; null when it is missing.
        QString attribut(const QString &name) const;
        bool hasAttribut(const QString &name) const;
    };

    // A scripted reply.
    struct Antwort
    {
        QString inhaltXml;     // the content element's child, as XML text; empty: no content
        // Set by a writer that vouches for inhaltXml being one well-formed
        // element: it then goes into the message unread (reading a long
        // answer through only to check it cost a fifth of the server's time).
        bool inhaltEinElement = false;
        QString fehlermeldung; // "errormessage"; empty: none
        int zeitVersatz = 0;   // seconds the server's clock runs ahead (negative: behind)
        bool ohneZeitstempel = false;
        // Null: a genuine response id; otherwise exactly this text (the empty
        // text leaves the attribute out).
        QString responseId;
        bool gzip = true;      // compress the body and say so in "Content-Encoding"
        int status = 200;
        QByteArray rohBody;    // not null: sent instead of a message
        bool stumm = false;    // never answer
        bool schliessen = false; // close the connection without answering (after reading the request)
        int verzoegerungMs = 0;  // the answer goes out this late (a slow server)
        QList<TestHttpServer::Header> headers;
        // Root attributes set to these texts after the others ("version",
        // "kordoversion"); a null text removes the attribute.
        QList<QPair<QString, QString>> rootAttribute;

        static Antwort mitInhalt(const QString &xml);
        static Antwort mitFehlermeldung(const QString &text);
        static Antwort stille();
    };
    using AntwortHandler = std::function<Antwort(const Empfang &)>;

    explicit TestPelmoraServer(QObject *parent = nullptr);
    ~TestPelmoraServer() override;

    // Serves every later connection over TLS with this identity.
    void setTls(const QSslCertificate &zertifikat, const QSslKey &schluessel);
    bool isTls() const { return !m_zertifikat.isNull(); }
    QString scheme() const override;
    // "127.0.0.1:port": the server text of a profile that reaches this server.
    QString serverText() const;
    // A profile "Test" of customer 4711 with password "Geheim 42" that reaches
    // this server (with TLS when the server speaks it).
    PelmoraClientSettings::Profil profil() const;

    // Replies: by request kind, else the handler, else the standard reply
    // (an empty content).
    void setAntwort(RequestType typ, const Antwort &antwort);
    void setAntwortHandler(const AntwortHandler &handler);
    void setStandardAntwort(const Antwort &antwort);
    void clearAntworten();
    // Only requests with this user name and password are served; the others
    // get the error message "Anmeldung fehlgeschlagen". Empty: no check.
    void setZugangsdaten(const QString &username, const QString &password);

    // Every request received is kept for empfangen() (the default), with its
    // body and documents. A server that runs long (the demo's) keeps none:
    // each request and what it took is gone once it is answered.
    void setEmpfangMerken(bool merken)
    {
        m_empfangMerken = merken;
        setKeepRequests(merken);
    }
    QList<Empfang> empfangen() const { return m_empfangen; }
    Empfang letzterEmpfang() const;
    int anzahlEmpfangen() const { return m_empfangen.size(); }
    void clearEmpfangen() { m_empfangen.clear(); }

    // A server text of a loopback port on which nothing listens (empty when
    // no port could be had), for tests of a server that is not there.
    static QString unerreichbarerServer();

    // Reads one request as the server does (for tests of the checks themselves).
    static Empfang lese(const TestHttpServer::Request &request);
    // The reply bytes of a scripted reply to a request, before compression.
    static QByteArray antwortNachricht(const Empfang &empfang, const Antwort &antwort);

protected:
    QTcpSocket *createSocket(qintptr descriptor) override;

private:
    TestHttpServer::Reply beantworte(const TestHttpServer::Request &request);

    QHash<int, Antwort> m_antworten;
    AntwortHandler m_handler;
    Antwort m_standard;
    QString m_username;
    QString m_password;
    QList<Empfang> m_empfangen;
    bool m_empfangMerken = true;
    QSslCertificate m_zertifikat;
    QSslKey m_schluessel;
};

Q_DECLARE_METATYPE(TestPelmoraServer::Antwort)
