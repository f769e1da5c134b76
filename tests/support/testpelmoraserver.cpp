/*
 * Takes the protocol's POSTs in tests, checks them and answers with scripted messages. A request
 * comes in through the base class's fallback to beantworte(), which has lese() turn it into an
 * Empfang holding the parsed message and a list of faults. It then picks a scripted Antwort, puts
 * an error message in its place when there are faults or the login is wrong, and has
 * antwortNachricht() write the message unless raw bytes are scripted. Replies, login and
 * certificate are looked up when a request or connection arrives, so a test can change them while
 * the server runs.
 */
#include "testpelmoraserver.h"

#include "protocol/model/messagedocument.h"
#include "utils/tzcompression.h"
#include "utils/tzweb.h"

#include <QDateTime>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QXmlStreamReader>

namespace {

const QString kZeitFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The root path takes messages without a resource (the client's version question).
bool isRequestKey(const QString &key)
{
    if (key == getRequestKey(RequestOhneRessource))
        return true;
    // The kinds are walked by number, so a new one is known here only if it lies between these
    // two; the loop in beantworte() has the same bounds.
    for (int typ = RequestConfig; typ <= RequestLagerorte; ++typ) {
        if (getRequestKey(RequestType(typ)) == key)
            return true;
    }
    return false;
}

} // namespace

QString TestPelmoraServer::Empfang::attribut(const QString &name) const
{
    const QDomElement root = dokument.documentElement();
    // Testing for the attribute first keeps a missing one (null) apart from one that is there but
    // empty.
    if (root.isNull() || !root.hasAttribute(name))
        return QString();
    return root.attribute(name);
}

bool TestPelmoraServer::Empfang::hasAttribut(const QString &name) const
{
    return dokument.documentElement().hasAttribute(name);
}

TestPelmoraServer::Antwort TestPelmoraServer::Antwort::mitInhalt(const QString &xml)
{
    Antwort antwort;
    antwort.inhaltXml = xml;
    return antwort;
}

TestPelmoraServer::Antwort TestPelmoraServer::Antwort::mitFehlermeldung(const QString &text)
{
    Antwort antwort;
    antwort.fehlermeldung = text;
    return antwort;
}

TestPelmoraServer::Antwort TestPelmoraServer::Antwort::stille()
{
    Antwort antwort;
    antwort.stumm = true;
    return antwort;
}

TestPelmoraServer::TestPelmoraServer(QObject *parent)
    : TestHttpServer(parent)
{
    // The fallback holds a bare this, which works because the server owns it through its base
    // class.
    setFallback([this](const Request &request) { return beantworte(request); });
}

TestPelmoraServer::~TestPelmoraServer() = default;

// The certificate alone decides about TLS: isTls() looks at it and not at the key. Call this
// before scheme() or profil() is asked, since both give what holds at that moment.
void TestPelmoraServer::setTls(const QSslCertificate &zertifikat, const QSslKey &schluessel)
{
    m_zertifikat = zertifikat;
    m_schluessel = schluessel;
}

QString TestPelmoraServer::scheme() const
{
    return isTls() ? QStringLiteral("https") : QStringLiteral("http");
}

QString TestPelmoraServer::serverText() const
{
    return QStringLiteral("127.0.0.1:") + QString::number(port());
}

// Port and TLS are read now and copied into the profile, so the server must be listening first,
// and a profile taken before setTls() still says plain HTTP.
PelmoraClientSettings::Profil TestPelmoraServer::profil() const
{
    PelmoraClientSettings::Profil p;
    p.name = QStringLiteral("Test");
    p.kundennummer = 4711;
    p.passwort = QStringLiteral("Geheim 42");
    p.ssl = isTls();
    p.server = serverText();
    return p;
}

void TestPelmoraServer::setAntwort(RequestType typ, const Antwort &antwort)
{
    // Replaces an earlier reply for the same kind. It is not used up: it answers each later
    // request of that kind until it is replaced or cleared.
    m_antworten.insert(int(typ), antwort);
}

void TestPelmoraServer::setAntwortHandler(const AntwortHandler &handler)
{
    m_handler = handler;
}

void TestPelmoraServer::setStandardAntwort(const Antwort &antwort)
{
    m_standard = antwort;
}

// Puts only the scripted replies back to their defaults; login, certificate and recorded requests
// stay.
void TestPelmoraServer::clearAntworten()
{
    m_antworten.clear();
    m_handler = nullptr;
    m_standard = Antwort();
}

// The user name switches the check on. With an empty name the password is not looked at, even if
// one is given.
void TestPelmoraServer::setZugangsdaten(const QString &username, const QString &password)
{
    m_username = username;
    m_password = password;
}

TestPelmoraServer::Empfang TestPelmoraServer::letzterEmpfang() const
{
    // With nothing received this is a default Empfang, whose fehler list is empty just like that
    // of a sound request; anzahlEmpfangen() tells the two apart.
    return m_empfangen.isEmpty() ? Empfang() : m_empfangen.last();
}

QTcpSocket *TestPelmoraServer::createSocket(qintptr descriptor)
{
    // Asked per connection, so connections accepted before setTls() stay plain.
    if (!isTls())
        return TestHttpServer::createSocket(descriptor);
    return createTlsSocket(descriptor, m_zertifikat, m_schluessel);
}

QString TestPelmoraServer::unerreichbarerServer()
{
    // The system picks a free port, and the local server gives it up when it goes out of scope on
    // return. The text is built before that, while serverPort() still knows the number.
    QTcpServer frei;
    if (!frei.listen(QHostAddress::LocalHost))
        return QString();
    return QStringLiteral("127.0.0.1:%1").arg(frei.serverPort());
}

// Collects faults rather than stopping at the first, so one error message can name several. Only a
// body without usable XML or with another root ends the reading early, because the later checks
// need the root's attributes. The client then stays ClientDrittanbieter, and the error reply is
// written for that type.
TestPelmoraServer::Empfang TestPelmoraServer::lese(const TestHttpServer::Request &request)
{
    Empfang empfang;
    empfang.http = request;
    empfang.requestKey = request.path.mid(1);

    if (request.method != "POST")
        empfang.fehler << QStringLiteral("method %1 instead of POST").arg(QString::fromLatin1(request.method));
    // The key is the path without its first character, whatever that is: "/abc" and "xabc" both
    // give "abc". Hence the slash is checked separately.
    if (!request.path.startsWith(QLatin1Char('/')) || !isRequestKey(empfang.requestKey))
        empfang.fehler << QStringLiteral("unknown resource %1").arg(request.path);
    if (request.header("Content-Type") != Tz::getContentType(Tz::ContentTypeTextXmlUtf8))
        empfang.fehler << QStringLiteral("content type %1").arg(QString::fromLatin1(request.header("Content-Type")));

    // Without gzip the body is the XML as it came; gunzip() below writes over this copy.
    empfang.xml = request.body;
    const QByteArray encoding = request.header("Content-Encoding");
    if (encoding == "gzip") {
        // Set before unpacking, so it tells what the request claimed even if the stream turns out
        // to be broken.
        empfang.gzip = true;
        if (!Tz::gunzip(request.body, empfang.xml))
            empfang.fehler << QStringLiteral("the body is no complete gzip stream");
        if (request.header("Accept-Encoding") != "gzip")
            empfang.fehler << QStringLiteral("gzip body without Accept-Encoding gzip");
    } else if (!encoding.isNull()) {
        empfang.fehler << QStringLiteral("content encoding %1").arg(QString::fromLatin1(encoding));
    }

    QString xmlFehler;
    if (!empfang.dokument.setContent(empfang.xml, &xmlFehler)) {
        empfang.fehler << QStringLiteral("the body is no XML: ") + xmlFehler;
        return empfang;
    }
    const QDomElement root = empfang.dokument.documentElement();
    if (root.tagName() != QLatin1String("pelmora")) {
        empfang.fehler << QStringLiteral("root element %1").arg(root.tagName());
        return empfang;
    }

    // The body is parsed once; its content is taken over, not copied, and
    // leaves the received document without it.
    MessageDocument nachricht(empfang.dokument);
    empfang.inhalt = nachricht.takeContentDocument();
    // Must be known before the peer token check below, which leaves out ClientDrittanbieter, and
    // antwortNachricht() addresses its reply to this type.
    empfang.client = getClientTypeFromKey(empfang.attribut(QStringLiteral("client")));
    // A missing attribute reads as null and differs from the expected text, so this check and the
    // next one report absence as well as a wrong value.
    if (empfang.attribut(QStringLiteral("version")) != QLatin1String("59"))
        empfang.fehler << QStringLiteral("protocol version %1").arg(empfang.attribut(QStringLiteral("version")));
    if (empfang.attribut(QStringLiteral("type")) != QLatin1String("request"))
        empfang.fehler << QStringLiteral("message type %1").arg(empfang.attribut(QStringLiteral("type")));
    if (empfang.client != ClientDrittanbieter && !nachricht.checkPeerId())
        empfang.fehler << QStringLiteral("request id %1 is no genuine peer token")
                              .arg(empfang.attribut(QStringLiteral("requestid")));
    // Also catches a missing stamp, and one that fits the format but names no real day, such as
    // "2024-02-30 10:00:00".
    if (!QDateTime::fromString(empfang.attribut(QStringLiteral("timestamp")), kZeitFormat).isValid())
        empfang.fehler << QStringLiteral("time stamp %1").arg(empfang.attribut(QStringLiteral("timestamp")));
    // Only its presence is checked; the value is not looked at.
    if (!empfang.hasAttribut(QStringLiteral("utcoffset")))
        empfang.fehler << QStringLiteral("no utcoffset");
    return empfang;
}

namespace {

// Well-formed XML of one element and nothing around it but blanks: what a
// content written into the message as text may be. Anything else (a
// declaration, a comment, broken text) the message reads as a document does.
bool isEinzelnesElement(const QString &xml)
{
    QXmlStreamReader leser(xml);
    // Depth of open elements: for an element a holding an element b it runs 1, 2, 1, 0, and only
    // a, opened at depth 0, counts as a root.
    int tiefe = 0;
    int wurzeln = 0;
    while (!leser.atEnd()) {
        switch (leser.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The reader reports a document start even without a declaration; a version is there
            // only when one was written. A declaration in the middle of a message would break it.
            if (!leser.documentVersion().isEmpty())
                return false;
            break;
        case QXmlStreamReader::StartElement:
            if (tiefe++ == 0)
                ++wurzeln;
            break;
        case QXmlStreamReader::EndElement:
            --tiefe;
            break;
        case QXmlStreamReader::EndDocument:
        // An error also ends the loop, as atEnd() is then true; hasError() below turns it into a
        // no.
        case QXmlStreamReader::Invalid:
            break;
        case QXmlStreamReader::Characters:
            if (tiefe == 0 && !leser.isWhitespace())
                return false;
            break;
        default:
            // Comments, processing instructions and the like are fine inside the element, but not
            // beside it.
            if (tiefe == 0)
                return false;
            break;
        }
    }
    return !leser.hasError() && wurzeln == 1;
}

} // namespace

// Starts from a regular response for the client's type and then bends it as scripted. The order
// matters: rootAttribute comes last and so wins over what the fields before it set.
QByteArray TestPelmoraServer::antwortNachricht(const Empfang &empfang, const Antwort &antwort)
{
    MessageDocument nachricht(MessageDocument::Response, empfang.client, 0);
    QDomElement root = nachricht.getRoot();

    if (antwort.ohneZeitstempel) {
        root.removeAttribute(QStringLiteral("timestamp"));
    } else if (antwort.zeitVersatz != 0) {
        // Shifts the stamp the message already carries: with zeitVersatz 60, "2024-01-01 23:59:30"
        // becomes "2024-01-02 00:00:30". ohneZeitstempel goes first, since without a stamp there
        // is nothing to shift.
        const QDateTime zeit = QDateTime::fromString(root.attribute(QStringLiteral("timestamp")), kZeitFormat);
        root.setAttribute(QStringLiteral("timestamp"), zeit.addSecs(antwort.zeitVersatz).toString(kZeitFormat));
    }
    if (!antwort.responseId.isNull()) {
        if (antwort.responseId.isEmpty())
            root.removeAttribute(QStringLiteral("responseid"));
        else
            root.setAttribute(QStringLiteral("responseid"), antwort.responseId);
    }
    if (!antwort.fehlermeldung.isEmpty())
        root.setAttribute(QStringLiteral("errormessage"), antwort.fehlermeldung);
    for (const QPair<QString, QString> &attribut : antwort.rootAttribute) {
        // Null and empty differ here: a null text removes the attribute, an empty one leaves it in
        // place with no value.
        if (attribut.second.isNull())
            root.removeAttribute(attribut.first);
        else
            root.setAttribute(attribut.first, attribut.second);
    }

    if (!antwort.inhaltXml.isEmpty()) {
        nachricht.setContent(nullptr, TzVersion(0));
        if (antwort.inhaltEinElement || isEinzelnesElement(antwort.inhaltXml)) {
            // A long answer (thousands of articles) goes in as text: built
            // into the message's document it took longer than the answer.
            const QString marke = QStringLiteral("KORDO-TESTSERVER-INHALT");
            // The marker is plain ASCII without characters that XML escapes, so it stands in the
            // bytes as written, and its 23 characters are also the 23 bytes cut out below.
            nachricht.getContentElement().appendChild(nachricht.createTextNode(marke));
            QByteArray bytes = nachricht.toByteArray();
            const int stelle = bytes.indexOf(marke.toUtf8());
            if (stelle >= 0)
                return bytes.replace(stelle, marke.size(), antwort.inhaltXml.trimmed().toUtf8());
            // The marker was not found in the bytes, so it must leave the content before the
            // element is added the slow way, or it would be sent along.
            nachricht.getContentElement().removeChild(nachricht.getContentElement().firstChild());
        }
        QDomDocument inhalt;
        inhalt.setContent(antwort.inhaltXml);
        // The node belongs to another document and has to be imported, with its children (true),
        // before it can be appended. Only the root element is taken, so a declaration or comments
        // around it stay out of the message.
        nachricht.getContentElement().appendChild(nachricht.importNode(inhalt.documentElement(), true));
    }
    return nachricht.toByteArray();
}

TestHttpServer::Reply TestPelmoraServer::beantworte(const TestHttpServer::Request &request)
{
    const Empfang empfang = lese(request);
    // Recorded before a reply is chosen, so requests that are met with silence or a closed
    // connection show up in empfangen() too.
    if (m_empfangMerken)
        m_empfangen.append(empfang);

    Antwort antwort = m_standard;
    bool gefunden = false;
    for (int typ = RequestConfig; typ <= RequestLagerorte && !gefunden; ++typ) {
        if (getRequestKey(RequestType(typ)) == empfang.requestKey && m_antworten.contains(typ)) {
            antwort = m_antworten.value(typ);
            gefunden = true;
        }
    }
    // The handler runs before faults and login are judged, so it also sees bad requests, though
    // its reply is then replaced.
    if (!gefunden && m_handler)
        antwort = m_handler(empfang);

    // The whole reply is replaced, not just its text: a request with a fault gets status 200 and
    // an error message even where silence or another status was scripted. Faults go before the
    // login, so a request with both is told of its faults.
    if (!empfang.fehler.isEmpty()) {
        antwort = Antwort::mitFehlermeldung(QStringLiteral("Ungültige Anfrage: ")
                                            + empfang.fehler.join(QStringLiteral("; ")));
    } else if (!m_username.isEmpty() && (empfang.attribut(QStringLiteral("username")) != m_username
                                         || empfang.attribut(QStringLiteral("password")) != m_password)) {
        antwort = Antwort::mitFehlermeldung(QStringLiteral("Anmeldung fehlgeschlagen"));
    }

    // Silence wins if both flags are set. Neither way builds a body, so verzoegerungMs plays no
    // part in them.
    if (antwort.stumm)
        return Reply::silent();
    if (antwort.schliessen)
        return Reply::close();

    // Tested for null and not for emptiness, so an empty but non-null rohBody sends an empty body.
    // Raw bytes are still compressed below unless gzip is off.
    QByteArray body = antwort.rohBody.isNull() ? antwortNachricht(empfang, antwort) : antwort.rohBody;
    Reply reply = Reply::withStatus(antwort.status);
    // Assigns the whole list, so it has to come before the withHeader() calls, whose headers it
    // would wipe out.
    reply.headers = antwort.headers;
    if (antwort.gzip) {
        QByteArray komprimiert;
        Tz::gzip(body, komprimiert);
        body = komprimiert;
        reply.withHeader("Content-Encoding", "gzip");
    }
    reply.withHeader("Content-Type", Tz::getContentType(Tz::ContentTypeTextXmlUtf8));
    reply.body = body;
    reply.delayMs = antwort.verzoegerungMs;
    return reply;
}
