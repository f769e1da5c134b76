#pragma once

#include "protocol/model/clienttype.h"
#include "utils/datum.h"
#include "utils/tzversion.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <functional>

class PelmoraContent;
class QXmlStreamReader;

// One message of the Pelmora protocol: the envelope element "pelmora", whose
// attributes say what the message is, who sends it and when, and its child
// "content" with the business content. The connector builds a request from a
// content, sends its bytes, parses the reply into a second message and asks
// it about the peer (kind, genuine or not), the server's clock and errors
// before the content is read. Copies share the DOM.
class MessageDocument : public QDomDocument
{
public:
    enum Typ {
        Request = 0,
        Response = 1
    };

    // The largest difference in seconds between the peer's clock and the local
    // one that an exchange accepts.
    static constexpr int maxZeitDifferenz = 600;

    // A request for that client kind, with the header and no content.
    MessageDocument(ClientType client, int clientId);
    MessageDocument(Typ typ, ClientType client, int clientId);
    // A received message. Bytes that are no XML, or whose root is not
    // "pelmora", give a message without root.
    explicit MessageDocument(const QByteArray &bytes);
    // Reads the content's first element as the reader passes it: called with
    // the reader on its start, it reads on to the element's end.
    using InhaltLeser = std::function<void(QXmlStreamReader &reader)>;
    // The same, given the message as far as it is read: its header, for the
    // clock difference the content's date-times are read with.
    using InhaltLeserMitKopf = std::function<void(QXmlStreamReader &reader, const MessageDocument &kopf)>;
    // The same message, but the content's first element goes to leser
    // instead of into the document (unless "content" carries "value"): a
    // long answer need not be held as a document of its own. What leser got
    // from a message that then turns out broken the caller throws away.
    MessageDocument(const QByteArray &bytes, const InhaltLeser &leser);
    MessageDocument(const QByteArray &bytes, const InhaltLeserMitKopf &leser);
    // A received message parsed already: shares the document's DOM, with the
    // same check of its root as the bytes give.
    explicit MessageDocument(const QDomDocument &dokument);

    // Replaces the content by the content's element written for this
    // message's client kind; a null content leaves an empty "content".
    void setContent(const PelmoraContent *content, const TzVersion &version);
    // The content as a document of its own: the XML text of the "value"
    // attribute when there is one, else a deep copy of the content's nodes.
    QDomDocument getContentDocument() const;
    // The same document, but with the content's nodes taken out of the
    // message instead of copied: for a received reply that is read once
    // (the copy of a large reply costs about as much as parsing it).
    // Afterwards this message (and every copy sharing its DOM) holds an
    // empty content.
    QDomDocument takeContentDocument();
    // Whether getContentDocument would give a document; copies nothing.
    bool hasContent() const;

    // Login data: the user name and Kesvan login are written also when empty,
    // password and admin id only when a text is given. All trimmed.
    void setUsername(const QString &username);
    void setPassword(const QString &password);
    void setAdminId(const QString &adminId);
    void setKesvanLogin(const QString &kesvanLogin);
    void setKordoVersion();
    void setQtVersion();

    Typ getTyp() const;
    // The peer's kind. With pruefen, a request of one of the maker's kinds
    // whose "requestid" is not a genuine token counts as another maker's (4).
    ClientType getClientType(bool pruefen) const;
    // The token of the message ("responseid" of a response, else "requestid").
    bool checkPeerId() const;
    TzVersion getVersion() const;
    // Without "kordoversion" the own edition's version.
    TzVersion getKordoVersion() const;
    // "timestamp" in the zone of "utcoffset".
    Datum getTimestamp() const;
    // Seconds by which the sender's clock reading runs ahead of the local one.
    int getZeitDifferenz() const;
    // Seconds between the sender's time stamp and now, both as moments (the
    // zone of "utcoffset" counts); 0 without a valid time stamp.
    qint64 getUhrAbweichung() const;
    // The clock check of an exchange: no valid time stamp, or at most that many
    // seconds away from now in either direction.
    bool checkUhrAbweichung(int maxSekunden = maxZeitDifferenz) const;
    QString getErrorMessage() const;
    bool hasErrorMessage() const { return !getErrorMessage().isEmpty(); }

    // UTF-8 text without indentation.
    QByteArray toByteArray() const;
    // The same text for log files, with the password masked.
    QString toLogText() const;

    // The hours of "utcoffset" for an offset in seconds: half hours go away
    // from zero; "+" in front of positive values.
    static QString utcOffsetText(int offsetSekunden);

    // Why a received message has no root, for the words the user reads.
    enum class Mangel {
        Keiner,
        Leer,        // no bytes at all
        KeinUtf8,    // not read: bytes that are no UTF-8 (and declare no other encoding)
        Dokumenttyp, // not read: a document type declaration, which no message has (entities)
        KeinXml,     // broken off or no XML at all
        Fremd        // well-formed XML of another kind (a web page, another service)
    };
    Mangel getMangel() const { return m_mangel; }
    // The name of the root element of a foreign message ("html").
    QString getFremdeWurzel() const { return m_fremdeWurzel; }

    QDomElement getRoot() const { return m_root; }
    QDomElement getContentElement() const { return m_content; }

private:
    void createHeader(Typ typ, ClientType client, int clientId);
    // Takes the parsed document's root and content, or empties it when its
    // root is not "pelmora".
    void pruefeWurzel();
    QString rootAttribute(const QString &name) const;

    // What keeps the bytes from being read at all, noted before the parser
    // sees them; false when nothing does.
    bool pruefeVorab(const QByteArray &bytes);
    // Notes why the parser refused the bytes: a web page (whose HTML is
    // rarely well-formed XML) is named as such.
    void setzeMangel(const QByteArray &bytes);

    QDomElement m_root;
    QDomElement m_content;
    Mangel m_mangel = Mangel::Keiner;
    QString m_fremdeWurzel;
};
