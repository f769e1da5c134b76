/*
 * Builds and reads the envelope messages that the connector exchanges. An outgoing message gets
 * its root and header attributes in createHeader(), after which setContent() and the login setters
 * add to that root. Received bytes pass pruefeVorab() first and are then parsed, either whole into
 * the DOM or as a stream that hands the content's first element to a callback. The handles m_root
 * and m_content carry the result: a null root means the message was refused, and m_mangel then
 * holds the reason. The accessors read the header from m_root and fall back to defaults without
 * one, so a refused message can still be asked.
 */
#include "protocol/model/messagedocument.h"

#include "protocol/model/pelmoracontent.h"
#include "protocol/model/tzpeerid.h"
#include "utils/tzclock.h"
#include "utils/tzhtml.h"
#include "utils/tzlog.h"
#include "utils/tzprocess.h"
#include "utils/tzprogram.h"
#include "utils/tzversion.h"
#include "utils/tzxmlausgabe.h"
#include "utils/tzzeichensatz.h"

#include <QBuffer>
#include <QTimeZone>
#include <QXmlStreamReader>

namespace {

// Built at the first call and kept until the program ends, so the returned reference stays valid
// and no order of static initialization between source files matters.
const QString &rootName()
{
    static const QString name = QStringLiteral("pelmora");
    return name;
}

const QString &contentName()
{
    static const QString name = QStringLiteral("content");
    return name;
}

// An empty result makes createHeader() leave out the "compatibleversion" attribute altogether.
QString compatibleVersion(ClientType client)
{
    switch (client) {
    case ClientKordo:
    case ClientKesvan:
    case ClientKordoApp:
        return QStringLiteral("43");
    case ClientKesvanApp:
        return QStringLiteral("55");
    default:
        return QString();
    }
}

// Decides by the kind of the receiver whether a response carries the "responseid" that
// checkPeerId() reads on the other side.
bool hatResponseId(ClientType client)
{
    switch (client) {
    case ClientFiliale:
    case ClientKordo:
    case ClientKesvan:
    case ClientKordoApp:
    case ClientKesvanApp:
        return true;
    default:
        return false;
    }
}

} // namespace

MessageDocument::MessageDocument(ClientType client, int clientId)
{
    createHeader(Request, client, clientId);
}

MessageDocument::MessageDocument(Typ typ, ClientType client, int clientId)
{
    createHeader(typ, client, clientId);
}

MessageDocument::MessageDocument(const QByteArray &bytes)
{
    if (!pruefeVorab(bytes))
        return;
    QString fehler;
    // On failure the document is emptied and m_root was never set, so the message counts as
    // refused everywhere; setzeMangel() then looks at the raw bytes once more for the reason.
    if (!Tz::loadXml(*this, bytes, fehler, 0)) {
        Tz::logError(QStringLiteral("XML-Fehler: ") + fehler);
        clear();
        setzeMangel(bytes);
        return;
    }
    pruefeWurzel();
}

namespace {

// The bytes before the first element's tag: declaration, comments, document type.
QByteArray prolog(const QByteArray &bytes)
{
    for (int i = 0; i + 1 < bytes.size(); ++i) {
        // A letter has to follow the "<", so "<?xml", "<!--" and "<!DOCTYPE" do not end the
        // search. For "<?xml version="1.0"?><pelmora>" the result is the declaration alone; bytes
        // without such a tag come back whole.
        if (bytes.at(i) == '<' && QChar::isLetter(uchar(bytes.at(i + 1))))
            return bytes.left(i);
    }
    return bytes;
}

bool isWebseite(const QByteArray &bytes)
{
    // Only the first 1024 bytes are copied and lowered, so the cost does not grow with the reply,
    // and the tags are found in either case.
    const QByteArray anfang = bytes.left(1024).toLower();
    return anfang.contains("<!doctype html") || anfang.contains("<html");
}

} // namespace

// Returns true when the parser may go on; otherwise m_mangel is set and the constructor returns
// with a null root.
bool MessageDocument::pruefeVorab(const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        m_mangel = Mangel::Leer;
        return false;
    }
    const QByteArray vorspann = prolog(bytes);
    // Asked before the document type test, because a page's own "<!doctype html" would otherwise
    // be reported as Dokumenttyp and not as a foreign page.
    if (isWebseite(bytes)) {
        // Left to the parser: a page that is XML names its root itself.
        return true;
    }
    // No message of the protocol declares a document type; one that does
    // may define entities that grow to gigabytes or name files of this
    // machine.
    if (vorspann.contains("<!DOCTYPE") || vorspann.contains("<!doctype")) {
        m_mangel = Mangel::Dokumenttyp;
        return false;
    }
    // Text that is no UTF-8 would be read with replacement characters in
    // its place, and an article number or a price would silently change.
    const int kodierung = vorspann.indexOf("encoding=");
    // "encoding=" has 9 characters and the quote is the tenth, so the value starts at kodierung +
    // 10. With the attribute at index 20, the 5 characters from index 30 are compared: "UTF-8" is
    // no other encoding, while "ISO-8" from "ISO-8859-1" is one and skips the UTF-8 test. Without
    // a declaration kodierung is -1 and the bytes must be valid UTF-8, the default of XML.
    const bool andere = kodierung >= 0 && !vorspann.mid(kodierung + 10, 5).toLower().startsWith("utf-8");
    if (!andere && !Tz::isValidUtf8(bytes)) {
        m_mangel = Mangel::KeinUtf8;
        return false;
    }
    return true;
}

void MessageDocument::setzeMangel(const QByteArray &bytes)
{
    if (isWebseite(bytes)) {
        m_mangel = Mangel::Fremd;
        m_fremdeWurzel = QStringLiteral("html");
    } else {
        m_mangel = Mangel::KeinXml;
    }
}

MessageDocument::MessageDocument(const QDomDocument &dokument)
    : QDomDocument(dokument)
{
    pruefeWurzel();
}

void MessageDocument::pruefeWurzel()
{
    const QDomElement root = documentElement();
    // The root's name is compared without regard to case, the "content" child below exactly. A
    // root without that child is accepted; m_content then stays null.
    if (root.isNull() || root.tagName().toLower() != rootName()) {
        m_mangel = root.isNull() ? Mangel::KeinXml : Mangel::Fremd;
        m_fremdeWurzel = root.tagName();
        // Drops only this object's hold on the DOM; a document passed in by a caller keeps its
        // nodes.
        clear();
        return;
    }
    m_root = root;
    m_content = root.firstChildElement(contentName());
}

// An empty leser has to become an empty InhaltLeserMitKopf. Wrapped in the lambda it would look
// callable, miss the test in the other constructor and throw when called.
MessageDocument::MessageDocument(const QByteArray &bytes, const InhaltLeser &leser)
    : MessageDocument(bytes, leser ? InhaltLeserMitKopf([leser](QXmlStreamReader &xml, const MessageDocument &) {
        leser(xml);
    })
                                   : InhaltLeserMitKopf())
{
}

MessageDocument::MessageDocument(const QByteArray &bytes, const InhaltLeserMitKopf &leser)
{
    if (!leser) {
        *this = MessageDocument(bytes);
        return;
    }
    if (!pruefeVorab(bytes))
        return;
    // Read through a device, the reader decodes the text a few kilobytes at
    // a time into the same buffer; given the bytes themselves, it decodes
    // the whole reply at once into a string twice its size, whose fresh
    // pages cost more than the decoding.
    QBuffer geraet;
    geraet.setData(bytes);
    geraet.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&geraet);
    // Names are compared with their prefix as written, and an undeclared prefix is no parse error.
    xml.setNamespaceProcessing(false);
    bool fremd = false;
    bool gelesen = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (m_root.isNull() && !fremd) {
            if (xml.qualifiedName().toString().toLower() != rootName()) {
                // Read on only to tell a broken message from a foreign one.
                fremd = true;
                m_fremdeWurzel = xml.qualifiedName().toString();
                continue;
            }
            // The root is set as soon as its start tag is read, so that getTimestamp(),
            // getZeitDifferenz() and the other header accessors already work on the half-read
            // message given to leser.
            m_root = Tz::readXmlElementStart(xml, *this);
            appendChild(m_root);
            continue;
        }
        if (fremd) {
            xml.skipCurrentElement();
            continue;
        }
        // Only the first "content" is treated this way; a further one is added to the root like
        // other child elements.
        if (m_content.isNull() && xml.qualifiedName() == contentName()) {
            m_content = Tz::readXmlElementStart(xml, *this);
            m_root.appendChild(m_content);
            // With "value" the content is that attribute's text, as getContentDocument() reads it,
            // so leser is not called and child elements go into the DOM.
            const bool alsText = m_content.hasAttribute(QStringLiteral("value"));
            while (!xml.atEnd()) {
                const QXmlStreamReader::TokenType token = xml.readNext();
                // This is the end of "content" itself only because leser and readXmlElement() each
                // consume their element up to its end tag. A leser that stopped earlier would end
                // the loop at an inner tag.
                if (token == QXmlStreamReader::EndElement)
                    break;
                // leser gets one element at most; elements after it are kept as nodes of
                // m_content.
                if (token == QXmlStreamReader::StartElement && !gelesen && !alsText) {
                    gelesen = true;
                    leser(xml, *this);
                } else if (token == QXmlStreamReader::StartElement) {
                    m_content.appendChild(Tz::readXmlElement(xml, *this));
                } else if (token == QXmlStreamReader::Characters && !xml.isWhitespace()) {
                    m_content.appendChild(createTextNode(xml.text().toString()));
                }
            }
            continue;
        }
        m_root.appendChild(Tz::readXmlElement(xml, *this));
    }
    const bool fehler = xml.hasError();
    if (fehler)
        Tz::logError(QStringLiteral("XML-Fehler: ") + xml.errorString());
    // A parse error takes precedence over a foreign root: a broken foreign message is noted as
    // KeinXml, unless setzeMangel() recognizes a web page.
    if (fehler || fremd || m_root.isNull()) {
        if (fehler)
            setzeMangel(bytes);
        else
            m_mangel = fremd ? Mangel::Fremd : Mangel::KeinXml;
        clear();
        // The two handles hold their nodes independently of the document, so clear() does not
        // reset them. Left set, they would make a broken message look received.
        m_root = QDomElement();
        m_content = QDomElement();
    }
}

void MessageDocument::createHeader(Typ typ, ClientType client, int clientId)
{
    appendChild(createProcessingInstruction(QStringLiteral("xml"),
                                            QStringLiteral("version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"")));
    m_root = createElement(rootName());
    appendChild(m_root);

    m_root.setAttribute(QStringLiteral("version"), PelmoraContent::getProtokollVersion().toString(0));
    m_root.setAttribute(QStringLiteral("type"), typ == Response ? QStringLiteral("response") : QStringLiteral("request"));
    if (typ != Response) {
        const QString kompatibel = compatibleVersion(client);
        if (!kompatibel.isEmpty())
            m_root.setAttribute(QStringLiteral("compatibleversion"), kompatibel);
        // A request of kind ClientDrittanbieter carries no token; getClientType() accordingly does
        // not ask for one from that kind.
        if (client != ClientDrittanbieter)
            m_root.setAttribute(QStringLiteral("requestid"), Tz::createPeerId());
    }

    // Read once, so that the time stamp and its offset belong to the same moment even around a
    // clock change.
    const QDateTime jetzt = TzClock::jetzt();
    m_root.setAttribute(QStringLiteral("timestamp"), jetzt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    m_root.setAttribute(QStringLiteral("utcoffset"), utcOffsetText(jetzt.offsetFromUtc()));

    const QString key = getClientTypeKey(client);
    if (key.isEmpty())
        m_root.removeAttribute(QStringLiteral("client"));
    else
        m_root.setAttribute(QStringLiteral("client"), key);
    if (clientId > 0)
        m_root.setAttribute(QStringLiteral("clientid"), clientId);

    if (typ == Response && hatResponseId(client))
        m_root.setAttribute(QStringLiteral("responseid"), Tz::createPeerId());
}

QString MessageDocument::utcOffsetText(int offsetSekunden)
{
    // The division cuts toward zero, so half an hour is added away from zero first. 19800 (5:30)
    // becomes 21600 and "+6", -12600 becomes -14400 and "-4"; 0 becomes -1800, which still divides
    // to "0".
    const int verschoben = offsetSekunden > 0 ? offsetSekunden + 1800 : offsetSekunden - 1800;
    const QString text = QString::number(verschoben / 3600);
    if (text.startsWith(QLatin1Char('-')) || text == QLatin1String("0"))
        return text;
    return QLatin1Char('+') + text;
}

void MessageDocument::setContent(const PelmoraContent *content, const TzVersion &version)
{
    if (m_root.isNull())
        return;
    if (!m_content.isNull())
        m_root.removeChild(m_content);
    m_content = createElement(contentName());
    m_root.appendChild(m_content);
    // The new element is created by this document and attached before the content is written into
    // it. The client kind is the checked one, so a request without a genuine "requestid" gets the
    // form for ClientDrittanbieter.
    if (content)
        m_content.appendChild(content->toXml(*this, getClientType(true), version));
}

QDomDocument MessageDocument::getContentDocument() const
{
    QDomDocument dokument;
    if (m_root.isNull() || m_content.isNull())
        return dokument;
    const QString valueName = QStringLiteral("value");
    // The attribute wins over child nodes when both are there.
    if (m_content.hasAttribute(valueName)) {
        dokument.setContent(m_content.attribute(valueName));
        return dokument;
    }
    for (QDomNode knoten = m_content.firstChild(); !knoten.isNull(); knoten = knoten.nextSibling())
        dokument.appendChild(dokument.importNode(knoten, true));
    return dokument;
}

QDomDocument MessageDocument::takeContentDocument()
{
    // Nothing can be moved in these cases: the text of "value" has to be parsed, and a missing or
    // empty content gives an empty document.
    if (m_root.isNull() || m_content.isNull() || m_content.hasAttribute(QStringLiteral("value"))
        || !m_content.hasChildNodes())
        return getContentDocument();
    // A document of its own comes from its first import; a shallow one of
    // the content element costs nothing and is not kept.
    QDomDocument dokument;
    dokument.importNode(m_content, false);
    // appendChild() moves the node out of m_content, so the next one becomes the first child and
    // the loop ends when none is left. Stepping with nextSibling() would lose its place after the
    // first move.
    while (m_content.hasChildNodes())
        dokument.appendChild(m_content.firstChild());
    return dokument;
}

// An element handed to a leser leaves no node behind, so a message read that way reports no
// content if it held nothing else.
bool MessageDocument::hasContent() const
{
    if (m_root.isNull() || m_content.isNull())
        return false;
    return m_content.hasAttribute(QStringLiteral("value")) || m_content.hasChildNodes();
}

void MessageDocument::setUsername(const QString &username)
{
    if (!m_root.isNull())
        m_root.setAttribute(QStringLiteral("username"), username.trimmed());
}

void MessageDocument::setPassword(const QString &password)
{
    if (!m_root.isNull() && !password.isEmpty())
        m_root.setAttribute(QStringLiteral("password"), password.trimmed());
}

void MessageDocument::setAdminId(const QString &adminId)
{
    if (!m_root.isNull() && !adminId.isEmpty())
        m_root.setAttribute(QStringLiteral("adminid"), adminId.trimmed());
}

void MessageDocument::setKesvanLogin(const QString &kesvanLogin)
{
    if (!m_root.isNull())
        m_root.setAttribute(QStringLiteral("kesvanlogin"), kesvanLogin.trimmed());
}

void MessageDocument::setKordoVersion()
{
    if (!m_root.isNull())
        m_root.setAttribute(QStringLiteral("kordoversion"), Tz::getSystemVersion().toString(0));
}

void MessageDocument::setQtVersion()
{
    if (m_root.isNull())
        return;
    const TzVersion qt = Tz::getQtVersion();
    m_root.setAttribute(QStringLiteral("qtversion"),
                        QStringLiteral("%1.%2.%3").arg(qt.major).arg(qt.minor).arg(qt.patch));
}

QString MessageDocument::rootAttribute(const QString &name) const
{
    if (m_root.isNull())
        return QString();
    return m_root.attribute(name);
}

MessageDocument::Typ MessageDocument::getTyp() const
{
    // Anything but "request", in any case of letters, counts as a response, also a missing
    // attribute or a missing root.
    return rootAttribute(QStringLiteral("type")).toLower() == QLatin1String("request") ? Request : Response;
}

ClientType MessageDocument::getClientType(bool pruefen) const
{
    if (m_root.isNull())
        return ClientDrittanbieter;
    const ClientType client = getClientTypeFromKey(rootAttribute(QStringLiteral("client")));
    // The token is checked only for requests, and not for ClientFiliale, ClientDrittanbieter or
    // where isTzOffice() holds. Failing it does not refuse the message but lowers its kind.
    if (pruefen && getTyp() == Request && client != ClientFiliale && client != ClientDrittanbieter
        && !Tz::isTzOffice() && !Tz::checkPeerId(rootAttribute(QStringLiteral("requestid")))) {
        return ClientDrittanbieter;
    }
    return client;
}

bool MessageDocument::checkPeerId() const
{
    const QString name = getTyp() == Response ? QStringLiteral("responseid") : QStringLiteral("requestid");
    return Tz::checkPeerId(rootAttribute(name));
}

TzVersion MessageDocument::getVersion() const
{
    if (m_root.isNull() || !m_root.hasAttribute(QStringLiteral("version")))
        return TzVersion(0);
    return TzVersion(rootAttribute(QStringLiteral("version")), 0);
}

TzVersion MessageDocument::getKordoVersion() const
{
    if (m_root.isNull())
        return TzVersion(1);
    // Differs from a missing root, which gives version 1.
    if (!m_root.hasAttribute(QStringLiteral("kordoversion")))
        return Tz::getSystemVersion();
    return TzVersion(rootAttribute(QStringLiteral("kordoversion")), 1);
}

Datum MessageDocument::getTimestamp() const
{
    if (m_root.isNull())
        return Datum(QString());
    QTimeZone zone = Tz::getSystemZeitzone();
    QString offset = rootAttribute(QStringLiteral("utcoffset")).trimmed();
    if (!offset.isEmpty()) {
        offset.remove(QLatin1Char('+'));
        const int stunden = offset.toInt();
        // An offset that is no zone leaves the time stamp in local time.
        zone = QTimeZone(stunden * 3600);
    }
    return Datum(rootAttribute(QStringLiteral("timestamp")), zone);
}

int MessageDocument::getZeitDifferenz() const
{
    if (m_root.isNull())
        return 0;
    const QDateTime zeitstempel = getTimestamp().toQDateTime();
    // Clock readings are compared, not moments: the peer's date-times in the
    // contents are readings of its clock too.
    const QDateTime alsLokal(zeitstempel.date(), zeitstempel.time(), Qt::LocalTime);
    QDateTime jetzt = TzClock::jetzt();
    jetzt = QDateTime(jetzt.date(), jetzt.time(), Qt::LocalTime);
    // Positive when the sender is ahead: a reading of 14:05 against 12:00 here gives 7500,
    // whatever the zones. An invalid time stamp gives 0, as secsTo() does for invalid values.
    return int(jetzt.secsTo(alsLokal));
}

qint64 MessageDocument::getUhrAbweichung() const
{
    const Datum zeitstempel = getTimestamp();
    if (!zeitstempel.isValid())
        return 0;
    return Datum::getJetzt().getSekundenBis(zeitstempel.toLocalTime());
}

bool MessageDocument::checkUhrAbweichung(int maxSekunden) const
{
    // The limit itself still passes: with 600, a deviation of 600 or -600 seconds is accepted and
    // 601 is not.
    return qAbs(getUhrAbweichung()) <= maxSekunden;
}

QString MessageDocument::getErrorMessage() const
{
    // Trimmed, so that a text of blanks counts as no error in hasErrorMessage().
    return rootAttribute(QStringLiteral("errormessage")).trimmed();
}

QByteArray MessageDocument::toByteArray() const
{
    return Tz::xmlToUtf8(*this);
}

QString MessageDocument::toLogText() const
{
    // Without a password there is nothing to mask, which spares the deep copy of a possibly large
    // message.
    if (m_root.isNull() || !m_root.hasAttribute(QStringLiteral("password")))
        return QString::fromUtf8(toByteArray());
    // A deep copy, so that the message itself keeps its password.
    QDomDocument kopie = cloneNode(true).toDocument();
    // A fixed mask, so the log does not show the password's length either.
    kopie.documentElement().setAttribute(QStringLiteral("password"), QStringLiteral("***"));
    return QString::fromUtf8(Tz::xmlToUtf8(kopie));
}
