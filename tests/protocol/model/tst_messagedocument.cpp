/*
 * Builds protocol envelopes through MessageDocument's constructors and setters, or parses
 * handwritten bytes, and compares root attributes, content and derived values with tables of
 * expected results. The clock is pinned before each run, so time stamps, day-bound peer ids and
 * clock differences come out the same on any date. NotizContent serves as the payload: it writes
 * down the peer kind and version it was handed, and reading it back shows what the envelope passed
 * on. Several tests build the same message in two ways, by bytes, by a parsed DOM or with a stream
 * reader, and require both to agree.
 */
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoracontent.h"
#include "protocol/model/tzpeerid.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tzclock.h"
#include "utils/tzlogfile.h"
#include "utils/tzhtml.h"
#include "utils/tzprogram.h"
#include "tests/support/testxml.h"

#include <QTimeZone>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// A content that notes the peer kind and version it was written for.
class NotizContent : public PelmoraContent
{
public:
    // Carried unchanged in both directions, whereas client and major are filled only by fromXml.
    QString text;
    // Starts at -1 because 0 is a real peer kind, the branch; a value left unread therefore can't
    // pass for one that was read.
    int client = -1;
    int major = -1;

    // Ignores the time difference and the version: what it restores is the note that toXml left in
    // the element, not the arguments of this call.
    bool fromXml(const QDomElement &element, int, const TzVersion &) override
    {
        if (!isXmlElement(element, XmlElement::Bemerkung)) {
            // The double blank and the line break are there on purpose. contentInValueAttribute
            // expects getFehler() to give "Keine Bemerkung.", which holds only if the base class
            // collapses whitespace.
            setFehler(QStringLiteral("Keine  Bemerkung.\n"));
            return false;
        }
        text = xmlAttribut(element, XmlAttribute::Text);
        client = xmlInt(element, XmlAttribute::Typ);
        major = xmlInt(element, XmlAttribute::Update);
        return true;
    }

    // Writes the arguments and not the members client and major. After a round trip those members
    // therefore tell which peer and version setContent really passed.
    QDomElement toXml(QDomDocument &document, ClientType peer, const TzVersion &version) const override
    {
        QDomElement element = createXmlElement(document, XmlElement::Bemerkung);
        setXmlAttribut(element, XmlAttribute::Text, text);
        // Typ and Update are merely borrowed as carriers for two integers; fromXml has to read the
        // same pair.
        setXmlAttribut(element, XmlAttribute::Typ, int(peer));
        setXmlAttribut(element, XmlAttribute::Update, version.major);
        return element;
    }
};

// Uses the named zone and not a fixed offset, so daylight saving applies: a January date lies at
// +1, a July date at +2.
QDateTime berlin(int jahr, int monat, int tag, int stunde, int minute, int sekunde)
{
    return QDateTime(QDate(jahr, monat, tag), QTime(stunde, minute, sekunde), QTimeZone("Europe/Berlin"));
}

// Makes a minimal response with a chosen time stamp and offset. An empty argument leaves the
// attribute present but empty, which is how the "no offset" and "no time stamp" rows work.
QByteArray antwort(const QString &timestamp, const QString &utcoffset)
{
    // The two-argument arg() fills both places in one pass, so a percent sign in the first value
    // would not be taken for a placeholder.
    return QStringLiteral("<?xml version=\"1.0\"?><pelmora version=\"59\" type=\"response\" timestamp=\"%1\" "
                          "utcoffset=\"%2\"><content/></pelmora>")
        .arg(timestamp, utcoffset)
        .toUtf8();
}

} // namespace

// The envelope of protocol messages: headers per peer kind, round trips,
// parsing received bytes, the peer check and the clock difference.
class TestMessageDocument : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init and cleanup around each test function and, for tests with a table, around
    // each row, so a row can't inherit the clock of the one before.
    void init();
    void cleanup();

    // QtTest finds a table by its name: the slot with the suffix _data fills the rows for the slot
    // without it. Renaming one of a pair means renaming the other.
    void requestHeader_data();
    void requestHeader();
    void responseHeader_data();
    void responseHeader();
    void utcOffsetText_data();
    void utcOffsetText();
    void timestampFromClock();
    void roundTrip_data();
    void roundTrip();
    void loginAttributes();
    void parse_data();
    void parse();
    void invalidXmlIsLogged();
    void contentInValueAttribute();
    void streamedContent_data();
    void streamedContent();
    void clientTypeCheck_data();
    void clientTypeCheck();
    void peerIdCheck();
    void zeitDifferenz_data();
    void zeitDifferenz();
    void uhrAbweichung_data();
    void uhrAbweichung();
    void versions();
    void logTextMasksPassword();
};

void TestMessageDocument::init()
{
    // A winter date, hence the "+1" expected in the headers. Tests that move the clock do so after
    // this.
    TzClock::setJetzt(berlin(2026, 1, 15, 10, 0, 0));
    // The in-house switch turns off the token check in getClientType(true), so it has to be off
    // unless a row asks for it. Setting it here also undoes what a clientTypeCheck row left
    // behind.
    Tz::setTzOfficeForTesting(false);
}

void TestMessageDocument::cleanup()
{
    // Runs even if a comparison has failed and left the test function early, so the pinned time
    // doesn't outlive the test.
    TzClock::reset();
}

// The client column holds the number of a ClientType. An empty kompatibel or key means that the
// attribute must be missing, not that it is there and empty.
void TestMessageDocument::requestHeader_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("kompatibel");
    QTest::addColumn<bool>("mitRequestId");
    QTest::addColumn<QString>("key");

    QTest::newRow("branch") << 0 << QString() << true << "filiale";
    QTest::newRow("desktop client") << 1 << "43" << true << "kordo";
    QTest::newRow("shop") << 2 << QString() << true << "shop";
    QTest::newRow("erp") << 3 << "43" << true << "kesvan";
    // Kind 4 is sent with neither a request id nor a client key. A missing key reads back as kind
    // 4, so the round trip still works.
    QTest::newRow("other maker") << 4 << QString() << false << QString();
    QTest::newRow("teccom") << 5 << QString() << true << "teccom";
    QTest::newRow("client app") << 6 << "43" << true << "kordoapp";
    QTest::newRow("erp app") << 7 << "55" << true << "kesvanapp";
}

void TestMessageDocument::requestHeader()
{
    QFETCH(int, client);
    QFETCH(QString, kompatibel);
    QFETCH(bool, mitRequestId);
    QFETCH(QString, key);

    // This constructor makes a request. The client id 0 stands for none: no "clientid" is written,
    // while the 17 in responseHeader is.
    const MessageDocument message(static_cast<ClientType>(client), 0);
    const QDomElement root = message.getRoot();
    QCOMPARE(root.tagName(), QStringLiteral("pelmora"));
    // QDomNode compares identity and not text, so this says that both calls give the very same
    // node.
    QCOMPARE(message.documentElement(), root);
    QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("59"));
    QCOMPARE(root.attribute(QStringLiteral("type")), QStringLiteral("request"));
    // attribute() returns an empty string for a missing attribute as well; only hasAttribute can
    // tell the two apart, hence the pairs of checks.
    QCOMPARE(root.hasAttribute(QStringLiteral("compatibleversion")), !kompatibel.isEmpty());
    QCOMPARE(root.attribute(QStringLiteral("compatibleversion")), kompatibel);
    QCOMPARE(root.hasAttribute(QStringLiteral("requestid")), mitRequestId);
    // The id has a random part, so its value can't be compared. It passes the check because it was
    // made for the day of the pinned clock.
    if (mitRequestId)
        QVERIFY(Tz::checkPeerId(root.attribute(QStringLiteral("requestid"))));
    QCOMPARE(root.hasAttribute(QStringLiteral("client")), !key.isEmpty());
    QCOMPARE(root.attribute(QStringLiteral("client")), key);
    QVERIFY(!root.hasAttribute(QStringLiteral("responseid")));
    QVERIFY(!root.hasAttribute(QStringLiteral("clientid")));
    QCOMPARE(root.attribute(QStringLiteral("timestamp")), QStringLiteral("2026-01-15 10:00:00"));
    QCOMPARE(root.attribute(QStringLiteral("utcoffset")), QStringLiteral("+1"));
    // A fresh message has no content element at all; setContent creates it.
    QVERIFY(message.getContentElement().isNull());
    QVERIFY(!message.hasContent());
    QCOMPARE(message.getTyp(), MessageDocument::Request);
}

// Kinds 2, 4 and 5 get no response id. Compare the request table, where kind 4 alone goes without
// an id.
void TestMessageDocument::responseHeader_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("mitResponseId");

    QTest::newRow("branch") << 0 << true;
    QTest::newRow("desktop client") << 1 << true;
    QTest::newRow("shop") << 2 << false;
    QTest::newRow("erp") << 3 << true;
    QTest::newRow("other maker") << 4 << false;
    QTest::newRow("teccom") << 5 << false;
    QTest::newRow("client app") << 6 << true;
    QTest::newRow("erp app") << 7 << true;
}

void TestMessageDocument::responseHeader()
{
    QFETCH(int, client);
    QFETCH(bool, mitResponseId);

    // A response needs the constructor that takes the type first; the one without it makes
    // requests.
    const MessageDocument message(MessageDocument::Response, static_cast<ClientType>(client), 17);
    const QDomElement root = message.getRoot();
    QCOMPARE(root.attribute(QStringLiteral("type")), QStringLiteral("response"));
    QVERIFY(!root.hasAttribute(QStringLiteral("compatibleversion")));
    QVERIFY(!root.hasAttribute(QStringLiteral("requestid")));
    QCOMPARE(root.hasAttribute(QStringLiteral("responseid")), mitResponseId);
    // For a response checkPeerId looks at "responseid". The kinds that get none must fail here, so
    // one column serves for both checks.
    QCOMPARE(message.checkPeerId(), mitResponseId);
    // The client id is written for each kind in the table, also for those without a response id.
    QCOMPARE(root.attribute(QStringLiteral("clientid")), QStringLiteral("17"));
    QCOMPARE(message.getTyp(), MessageDocument::Response);
}

// The offset is rounded to whole hours, halves away from zero: 19800 s are 5.5 h and give "+6",
// -12600 s are -3.5 h and give "-4", 900 s are 0.25 h and give "0". Zero carries no sign.
void TestMessageDocument::utcOffsetText_data()
{
    QTest::addColumn<int>("sekunden");
    QTest::addColumn<QString>("text");

    QTest::newRow("one hour east") << 3600 << "+1";
    QTest::newRow("two hours east") << 7200 << "+2";
    QTest::newRow("utc") << 0 << "0";
    QTest::newRow("five and a half east") << 19800 << "+6";
    QTest::newRow("three and a half west") << -12600 << "-4";
    QTest::newRow("five west") << -18000 << "-5";
    QTest::newRow("a quarter east") << 900 << "0";
    QTest::newRow("half east") << 1800 << "+1";
    QTest::newRow("half west") << -1800 << "-1";
    QTest::newRow("twelve and three quarters east") << 45900 << "+13";
}

void TestMessageDocument::utcOffsetText()
{
    QFETCH(int, sekunden);
    QFETCH(QString, text);
    QCOMPARE(MessageDocument::utcOffsetText(sekunden), text);
}

void TestMessageDocument::timestampFromClock()
{
    // Must come before the construction, because the message takes its time stamp from the clock
    // when it is created.
    TzClock::setJetzt(berlin(2026, 7, 1, 23, 59, 59));
    const MessageDocument sommer(ClientKordo, 0);
    QCOMPARE(sommer.getRoot().attribute(QStringLiteral("timestamp")), QStringLiteral("2026-07-01 23:59:59"));
    QCOMPARE(sommer.getRoot().attribute(QStringLiteral("utcoffset")), QStringLiteral("+2"));
    // Compared in UTC, so the moment counts and not the zone in which either side is expressed.
    QCOMPARE(sommer.getTimestamp().toQDateTime().toUTC(), berlin(2026, 7, 1, 23, 59, 59).toUTC());
    QCOMPARE(sommer.getZeitDifferenz(), 0);
}

// Eight peer kinds, each as request (0) and as response (1), make sixteen rows.
void TestMessageDocument::roundTrip_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("typ");

    for (int client = 0; client <= 7; ++client) {
        QTest::newRow(qPrintable(QStringLiteral("request %1").arg(client))) << client << 0;
        QTest::newRow(qPrintable(QStringLiteral("response %1").arg(client))) << client << 1;
    }
}

void TestMessageDocument::roundTrip()
{
    QFETCH(int, client);
    QFETCH(int, typ);

    const ClientType peer = static_cast<ClientType>(client);
    MessageDocument message(static_cast<MessageDocument::Typ>(typ), peer, 4711);
    NotizContent notiz;
    // Angle brackets, ampersand, quotation marks and an umlaut: the text survives only if
    // attribute escaping and UTF-8 both work on the way out and back.
    notiz.text = QStringLiteral("Bitte <vorne> & \"hinten\" läuten");
    message.setContent(&notiz, PelmoraContent::getProtokollVersion());
    // The blanks are part of the test: the setter trims, and "10042" is expected in the parsed
    // message.
    message.setUsername(QStringLiteral(" 10042 "));
    message.setPassword(QStringLiteral("geheim"));
    message.setKordoVersion();
    message.setQtVersion();

    const QByteArray bytes = message.toByteArray();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    // No indentation: the one line break is the one Qt puts after the declaration.
    QCOMPARE(bytes.count('\n'), 1);
    QVERIFY(bytes.contains("?>\n<pelmora "));

    const MessageDocument gelesen(bytes);
    QVERIFY(!gelesen.getRoot().isNull());
    QCOMPARE(int(gelesen.getTyp()), typ);
    // The checked variant returns the kind here because a request carries a genuine token made for
    // the pinned day, responses are not checked, and kind 4 is what a missing key gives anyway.
    QCOMPARE(int(gelesen.getClientType(true)), client);
    QCOMPARE(gelesen.getRoot().attribute(QStringLiteral("clientid")), QStringLiteral("4711"));
    QCOMPARE(gelesen.getRoot().attribute(QStringLiteral("username")), QStringLiteral("10042"));
    QCOMPARE(gelesen.getRoot().attribute(QStringLiteral("password")), QStringLiteral("geheim"));
    QCOMPARE(gelesen.getVersion().major, 59);
    QCOMPARE(gelesen.getTimestamp().toQDateTime().toUTC(), berlin(2026, 1, 15, 10, 0, 0).toUTC());
    // Writing and reading happen at the same pinned time, so the difference is exactly 0 and not
    // merely small.
    QCOMPARE(gelesen.getZeitDifferenz(), 0);
    QVERIFY(!gelesen.hasErrorMessage());

    // The content was written for the message's own peer kind.
    QVERIFY(gelesen.hasContent());
    const QDomDocument content = gelesen.getContentDocument();
    NotizContent zurueck;
    // The version passed here doesn't affect the result. The 59 compared below was stored when the
    // content was written.
    QVERIFY(zurueck.fromXml(content.documentElement(), gelesen.getZeitDifferenz(), TzVersion(59, 0, 0)));
    QCOMPARE(zurueck.text, notiz.text);
    QCOMPARE(zurueck.client, client);
    QCOMPARE(zurueck.major, 59);

    // The copy is a document of its own.
    QVERIFY(content.documentElement().ownerDocument() != gelesen);
    // Still one child: getContentDocument copies, in contrast to takeContentDocument, which
    // empties the message.
    QCOMPARE(gelesen.getContentElement().childNodes().count(), 1);
}

// Covers the rules for null and blank values, which differ between the setters: password and admin
// id are left out when null, user name and Kesvan login are written even then.
void TestMessageDocument::loginAttributes()
{
    MessageDocument message(ClientKordo, 0);
    message.setPassword(QString());
    message.setAdminId(QString());
    QVERIFY(!message.getRoot().hasAttribute(QStringLiteral("password")));
    QVERIFY(!message.getRoot().hasAttribute(QStringLiteral("adminid")));

    // Blanks are not null, so the attribute is created, and trimming then leaves it empty. A peer
    // can thus tell an empty password from none.
    message.setPassword(QStringLiteral("   "));
    QVERIFY(message.getRoot().hasAttribute(QStringLiteral("password")));
    QCOMPARE(message.getRoot().attribute(QStringLiteral("password")), QString());

    message.setUsername(QString());
    message.setKesvanLogin(QString());
    QVERIFY(message.getRoot().hasAttribute(QStringLiteral("username")));
    QVERIFY(message.getRoot().hasAttribute(QStringLiteral("kesvanlogin")));

    message.setAdminId(QStringLiteral(" 12 "));
    message.setKesvanLogin(QStringLiteral(" chef "));
    QCOMPARE(message.getRoot().attribute(QStringLiteral("adminid")), QStringLiteral("12"));
    QCOMPARE(message.getRoot().attribute(QStringLiteral("kesvanlogin")), QStringLiteral("chef"));

    // Setting the content again replaces it.
    NotizContent notiz;
    message.setContent(&notiz, TzVersion(59, 0, 0));
    message.setContent(&notiz, TzVersion(59, 0, 0));
    QCOMPARE(message.getRoot().elementsByTagName(QStringLiteral("content")).count(), 1);
    // A null content still leaves an empty content element behind. That is why hasContent has to
    // look inside the element and not just for it.
    message.setContent(nullptr, TzVersion(59, 0, 0));
    QVERIFY(!message.getContentElement().isNull());
    QVERIFY(!message.hasContent());

    // A message without root ignores every setter.
    MessageDocument leer{QByteArray()};
    // Empty bytes give a message without a root, and the setters must not create one.
    leer.setUsername(QStringLiteral("x"));
    leer.setContent(&notiz, TzVersion(59, 0, 0));
    QVERIFY(leer.getRoot().isNull());
    QVERIFY(leer.documentElement().isNull());
}

// In the typ column 0 is a request and 1 a response. A response is the default, also when there is
// no usable root.
void TestMessageDocument::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mitRoot");
    QTest::addColumn<bool>("mitContent");
    QTest::addColumn<int>("typ");

    QTest::newRow("empty") << QByteArray() << false << false << 1;
    // The value of "type" is read without regard to case, as is the name of the root in the next
    // row; the name of the content element further down is not.
    QTest::newRow("request") << QByteArray("<pelmora type=\"REQUEST\"><content><x/></content></pelmora>") << true
                             << true << 0;
    QTest::newRow("root in capitals") << QByteArray("<PELMORA type=\"response\"><content><x/></content></PELMORA>")
                                      << true << true << 1;
    // A foreign root is dropped as a whole: its type="request" isn't read either, so the result is
    // the default, 1.
    QTest::newRow("other root") << QByteArray("<kesvan type=\"request\"><content><x/></content></kesvan>") << false
                                << false << 1;
    QTest::newRow("no type is a response") << QByteArray("<pelmora><content><x/></content></pelmora>") << true
                                           << true << 1;
    QTest::newRow("no content") << QByteArray("<pelmora type=\"request\"/>") << true << false << 0;
    // An empty content element counts as no content, the same as a missing one.
    QTest::newRow("empty content") << QByteArray("<pelmora type=\"request\"><content/></pelmora>") << true << false
                                   << 0;
    QTest::newRow("content in other case is none")
        << QByteArray("<pelmora type=\"request\"><Content><x/></Content></pelmora>") << true << false << 0;
    // A bare text node is enough to count as content; no child element is needed.
    QTest::newRow("text content") << QByteArray("<pelmora><content>frei</content></pelmora>") << true << true << 1;
}

void TestMessageDocument::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mitRoot);
    QFETCH(bool, mitContent);
    QFETCH(int, typ);

    const MessageDocument message(bytes);
    QCOMPARE(!message.getRoot().isNull(), mitRoot);
    if (!mitRoot)
        QVERIFY(message.documentElement().isNull());
    QCOMPARE(message.hasContent(), mitContent);
    QCOMPARE(!message.getContentDocument().isNull(), mitContent);
    QCOMPARE(int(message.getTyp()), typ);
    {
        // A document parsed before gives the same message and shares its DOM.
        QDomDocument geparst;
        // The result is deliberately not looked at: for the empty row parsing fails, and the
        // constructor then has to cope with a null document.
        geparst.setContent(bytes);
        MessageDocument ausDokument(geparst);
        QCOMPARE(!ausDokument.getRoot().isNull(), mitRoot);
        QCOMPARE(ausDokument.hasContent(), mitContent);
        QCOMPARE(ausDokument.getTyp(), message.getTyp());
        QCOMPARE(ausDokument.getContentDocument().toByteArray(), message.getContentDocument().toByteArray());
        // Copies of a QDomDocument refer to the same nodes, so taking the content through the
        // message must also empty the document it was made from.
        ausDokument.takeContentDocument();
        if (mitContent)
            QVERIFY(!geparst.documentElement().firstChildElement(QStringLiteral("content")).hasChildNodes());
    }
    {
        // Taking the content gives the copy's document and leaves the
        // message (and its copies) without content.
        MessageDocument genommen(bytes);
        // The copy has to be made before the taking; it shows that copied messages share their
        // nodes and lose the content together.
        const MessageDocument geteilt = genommen;
        const QDomDocument content = genommen.takeContentDocument();
        QCOMPARE(content.isNull(), !mitContent);
        // Compared with the message parsed separately from the same bytes, whose nodes the taking
        // can't reach.
        QCOMPARE(content.toByteArray(), message.getContentDocument().toByteArray());
        QVERIFY(!genommen.hasContent());
        QVERIFY(!geteilt.hasContent());
        QCOMPARE(genommen.getTyp(), message.getTyp());
    }
    // The values a message without root falls back to. The Kordo version is invalid here, whereas
    // a root that merely lacks the attribute gives the own edition's version, see versions().
    if (!mitRoot) {
        QCOMPARE(message.getClientType(true), ClientDrittanbieter);
        QVERIFY(!message.getVersion().isValid());
        QVERIFY(!message.getKordoVersion().isValid());
        QCOMPARE(message.getZeitDifferenz(), 0);
        QVERIFY(message.getErrorMessage().isEmpty());
        QVERIFY(!message.checkPeerId());
        QVERIFY(message.getContentDocument().isNull());
    }
}

void TestMessageDocument::invalidXmlIsLogged()
{
    // The closing tag comes while content is still open, so the parser fails and the message stays
    // without a root instead of keeping half of one.
    const MessageDocument message(QByteArrayLiteral("<pelmora><content></pelmora>"));
    QVERIFY(message.getRoot().isNull());
    QVERIFY(message.documentElement().isNull());
    QCOMPARE(message.getTyp(), MessageDocument::Response);

    // Read from disk and not from memory, so the entry must have been written by the time the
    // constructor returns.
    QFile file(TzLogFile::instance()->getDateiPfad());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString log = QString::fromUtf8(file.readAll());
    QVERIFY2(log.contains(QStringLiteral("{error} XML-Fehler: ")), qPrintable(log));
}

// The column gelesen is what the reader saw, as element names with their attributes joined by " |
// "; imDokument is the tag left as content in the DOM. Both empty means that nothing was streamed
// and nothing stayed.
void TestMessageDocument::streamedContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("mitRoot");
    QTest::addColumn<QString>("gelesen");
    QTest::addColumn<QString>("imDokument");

    // Offset, time stamp and an escaped error message are included so that the comparison of the
    // two envelopes has something to differ in.
    const QByteArray kopf = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><pelmora version=\"59\" "
                            "type=\"response\" timestamp=\"2026-03-02 10:00:00\" utcoffset=\"+1\" "
                            "responseid=\"123456\" errormessage=\"A &amp; B\">";
    QTest::newRow("list") << kopf + "<content><artikelliste a=\"1\"><artikel id=\"1\"/></artikelliste></content>"
                                    "</pelmora>"
                          << true << QStringLiteral("artikelliste a=1 | artikel id=1") << QString();
    QTest::newRow("blanks and text around")
        << kopf + "\n <content>\n  <artikelliste/>\n</content>\n</pelmora>" << true << QStringLiteral("artikelliste")
        << QString();
    // The reader gets a, while b stays in the document as content together with its child.
    QTest::newRow("only the first element is streamed")
        << QByteArray("<pelmora><content><a x=\"1\"/><b y=\"2\"><c/></b></content></pelmora>") << true
        << QStringLiteral("a x=1") << QStringLiteral("b");
    // With a value attribute the content comes from that text. The child a is neither streamed nor
    // kept as content, so the reader isn't called at all.
    QTest::newRow("content as text in value")
        << QByteArray("<pelmora><content value=\"&lt;bemerkung text=&quot;x&quot;/&gt;\"><a/></content></pelmora>")
        << true << QString() << QStringLiteral("bemerkung");
    QTest::newRow("root in capitals") << QByteArray("<PELMORA><content><a/></content></PELMORA>") << true
                                      << QStringLiteral("a") << QString();
    // Only a content element directly below the root counts, and only the first: the x inside info
    // and the z in the second one never reach the reader.
    QTest::newRow("siblings of content stay")
        << QByteArray("<pelmora><info a=\"1\"><content><x/></content></info><content><a/></content>"
                      "<content><z/></content></pelmora>")
        << true << QStringLiteral("a") << QString();
    QTest::newRow("no content") << QByteArray("<pelmora type=\"request\"/>") << true << QString() << QString();
    QTest::newRow("other root") << QByteArray("<kesvan><content><a/></content></kesvan>") << false << QString()
                                << QString();
    // The error shows only after the reader has had its element. A caller may therefore have
    // processed data and still receive a message without a root.
    QTest::newRow("broken after the content")
        << QByteArray("<pelmora><content><a/></content>") << false << QStringLiteral("a") << QString();
    QTest::newRow("broken inside the content")
        << QByteArray("<pelmora><content><a><b></a></content></pelmora>") << false << QStringLiteral("a | b")
        << QString();
    QTest::newRow("no XML") << QByteArray("kein XML") << false << QString() << QString();
    QTest::newRow("empty") << QByteArray() << false << QString() << QString();
}

// A reply whose content goes to a reader as it passes: the envelope is the
// one the whole document gives, the reader sees the content's first element,
// and a broken or foreign reply leaves no root, as without the reader.
void TestMessageDocument::streamedContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, mitRoot);
    QFETCH(QString, gelesen);
    QFETCH(QString, imDokument);

    QStringList gesehen;
    int aufrufe = 0;
    // The callback gets the reader at the content's first element and consumes that element;
    // parsing of the envelope goes on behind it.
    const MessageDocument message(bytes, [&gesehen, &aufrufe](QXmlStreamReader &reader) {
        ++aufrufe;
        // Owns the nodes that readXmlElement creates, so it has to live as long as they are
        // walked.
        QDomDocument dokument;
        // simplified() below removes surrounding whitespace, so lines of nested elements match the
        // plain text in the table.
        for (const QString &zeile : TestXml::attributBaum(Tz::readXmlElement(reader, dokument)))
            gesehen << zeile.simplified();
    });
    // The same bytes without a reader are the yardstick for the envelope.
    const MessageDocument ganz(bytes);

    QCOMPARE(!message.getRoot().isNull(), mitRoot);
    QCOMPARE(!ganz.getRoot().isNull(), mitRoot);
    // Once or not at all: a second content element or a second child must not lead to another
    // call.
    QCOMPARE(aufrufe, gelesen.isEmpty() ? 0 : 1);
    QCOMPARE(gesehen.join(QStringLiteral(" | ")), gelesen);
    // Without a root there are no attributes left to compare, but the reader may have been called,
    // which is why its results are checked first.
    if (!mitRoot) {
        QVERIFY(message.documentElement().isNull());
        QVERIFY(message.getContentElement().isNull());
        QVERIFY(!message.hasContent());
        return;
    }
    // Only the first line, the root with its attributes. The lines below must differ, since the
    // streamed element is missing from one of the trees.
    QCOMPARE(TestXml::attributBaum(message.getRoot()).value(0), TestXml::attributBaum(ganz.getRoot()).value(0));
    QCOMPARE(message.getRoot().tagName(), ganz.getRoot().tagName());
    QCOMPARE(message.getTyp(), ganz.getTyp());
    QCOMPARE(message.getErrorMessage(), ganz.getErrorMessage());
    QCOMPARE(message.getZeitDifferenz(), ganz.getZeitDifferenz());
    // The content element itself stays in the envelope even when its only child was streamed away.
    QCOMPARE(message.getContentElement().isNull(), ganz.getContentElement().isNull());
    QCOMPARE(message.getContentDocument().documentElement().tagName(), imDokument);
    // What is not content is all there.
    QCOMPARE(message.getRoot().firstChildElement(QStringLiteral("info")).isNull(),
             ganz.getRoot().firstChildElement(QStringLiteral("info")).isNull());
    QCOMPARE(TestXml::attributBaum(message.getRoot().firstChildElement(QStringLiteral("info"))),
             TestXml::attributBaum(ganz.getRoot().firstChildElement(QStringLiteral("info"))));
}

void TestMessageDocument::contentInValueAttribute()
{
    // The inner text is escaped twice. Parsing the envelope turns "&amp;amp;" into "&amp;", and
    // parsing the value turns that into "&", so the note reads "a & b". The child element must
    // lose against the attribute.
    const QByteArray bytes =
        "<pelmora type=\"response\"><content value=\"&lt;bemerkung text=&quot;a &amp;amp; b&quot;/&gt;\">"
        "<ignoriert/></content></pelmora>";
    const MessageDocument message(bytes);
    QVERIFY(message.hasContent());
    const QDomDocument content = message.getContentDocument();
    QCOMPARE(content.documentElement().tagName(), QStringLiteral("bemerkung"));
    // A second message, because taking would empty the first, which is still used below.
    MessageDocument genommen(bytes);
    QCOMPARE(genommen.takeContentDocument().toByteArray(), content.toByteArray());
    NotizContent notiz;
    QVERIFY(notiz.fromXml(content.documentElement(), 0, TzVersion(59, 0, 0)));
    QCOMPARE(notiz.text, QStringLiteral("a & b"));

    // A wrong element: the content's error text, simplified.
    QVERIFY(!notiz.fromXml(message.getRoot(), 0, TzVersion(59, 0, 0)));
    QCOMPARE(notiz.getFehler(), QStringLiteral("Keine Bemerkung."));
}

// ungeprueft is the kind by the client key alone, geprueft the kind once the token has been
// checked. A failed check turns the sender into kind 4, the other maker.
void TestMessageDocument::clientTypeCheck_data()
{
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("echterToken");
    QTest::addColumn<bool>("hausintern");
    QTest::addColumn<int>("ungeprueft");
    QTest::addColumn<int>("geprueft");

    QTest::newRow("genuine desktop client") << "request" << "kordo" << true << false << 1 << 1;
    QTest::newRow("desktop client with a false token") << "request" << "kordo" << false << false << 1 << 4;
    // The key is also recognised in mixed case: unchecked it gives 7.
    QTest::newRow("erp app with a false token") << "request" << "KesvanApp" << false << false << 7 << 4;
    QTest::newRow("teccom with a false token") << "request" << "teccom" << false << false << 5 << 4;
    // The branch keeps its kind although the token is wrong, unlike the other kinds tried with a
    // false token in a request.
    QTest::newRow("branch is never checked") << "request" << "filiale" << false << false << 0 << 0;
    QTest::newRow("responses are never checked") << "response" << "kordo" << false << false << 1 << 1;
    QTest::newRow("no type reads as a response") << "" << "shop" << false << false << 2 << 2;
    QTest::newRow("in-house machines skip the check") << "request" << "kordo" << false << true << 1 << 1;
    // A genuine token doesn't help if the key is unknown; the kind comes from the key, and the
    // token can only take it away.
    QTest::newRow("unknown key") << "request" << "browser" << true << false << 4 << 4;
    QTest::newRow("no key") << "request" << "" << true << false << 4 << 4;
}

void TestMessageDocument::clientTypeCheck()
{
    QFETCH(QString, typ);
    QFETCH(QString, client);
    QFETCH(bool, echterToken);
    QFETCH(bool, hausintern);
    QFETCH(int, ungeprueft);
    QFETCH(int, geprueft);

    // Has to be set before getClientType(true) is called; init() resets it for the next row.
    Tz::setTzOfficeForTesting(hausintern);
    QString root = QStringLiteral("<pelmora");
    // An empty column leaves the attribute out altogether, so these rows test a missing type or
    // client and not an empty one.
    if (!typ.isEmpty())
        root += QStringLiteral(" type=\"%1\"").arg(typ);
    if (!client.isEmpty())
        root += QStringLiteral(" client=\"%1\"").arg(client);
    // The id is always written as "requestid", in responses too. The false one has a permitted
    // length and consists of digits, so it fails by its check number and not by its form.
    root += QStringLiteral(" requestid=\"%1\"/>").arg(echterToken ? Tz::createPeerId() : QStringLiteral("1234567"));
    const MessageDocument message(root.toUtf8());
    QCOMPARE(int(message.getClientType(false)), ungeprueft);
    QCOMPARE(int(message.getClientType(true)), geprueft);
}

void TestMessageDocument::peerIdCheck()
{
    // Made today, checked today and on the neighbouring days; not two days on.
    const QString neu = Tz::createPeerId();
    QVERIFY(neu.size() >= 6 && neu.size() <= 9);
    QVERIFY(Tz::checkPeerId(neu));
    // A random one may, once in some thousand times, carry the check number
    // of another day by chance: the days are tried with a fixed one.
    const QString token = Tz::makePeerId(4711, TzClock::heute());
    QVERIFY(Tz::checkPeerId(token));
    // Calendar days count, not hours. Five seconds past midnight on the 16th is the next day and
    // still accepted; on the 17th, only some 38 hours after the token was made, it is refused.
    TzClock::setJetzt(berlin(2026, 1, 16, 0, 0, 5));
    QVERIFY(Tz::checkPeerId(token));
    TzClock::setJetzt(berlin(2026, 1, 17, 0, 0, 5));
    QVERIFY(!Tz::checkPeerId(token));
    // Back to the day of the token, or the checks below would fail because of the date and prove
    // nothing.
    TzClock::setJetzt(berlin(2026, 1, 15, 10, 0, 0));

    // Every length from six to nine digits, and nothing else.
    for (int zufall : {10, 999, 1000, 99999}) {
        const QString id = Tz::makePeerId(zufall, TzClock::heute());
        QCOMPARE(id.size(), QString::number(zufall).size() + 4);
        QVERIFY2(Tz::checkPeerId(id), qPrintable(id));
    }
    QVERIFY(!Tz::checkPeerId(QString()));
    QVERIFY(!Tz::checkPeerId(QStringLiteral("12345")));
    QVERIFY(!Tz::checkPeerId(QStringLiteral("1234567890")));
    // A leading blank is not trimmed away, and in the next line a leading zero is refused although
    // length and digits are right.
    QVERIFY(!Tz::checkPeerId(QStringLiteral(" ") + token));
    QVERIFY(!Tz::checkPeerId(QStringLiteral("0") + token.mid(1)));

    // Changing a check digit or the key spoils the token.
    QString falsch = token;
    // Moves the last digit on by one, with 9 going to 0. It stays a digit, so the refusal comes
    // from the check number and not from a foreign character.
    falsch[falsch.size() - 1] = falsch.at(falsch.size() - 1) == QLatin1Char('9') ? QLatin1Char('0') : QChar(falsch.at(falsch.size() - 1).unicode() + 1);
    QVERIFY(!Tz::checkPeerId(falsch));
    // The key holds for the whole process: tokens made before no longer match, one made now does.
    // It must be put back before the checks at the end, which use the first token again.
    Tz::setPeerIdSchluessel(QByteArrayLiteral("ein anderer Schlüssel"));
    QVERIFY(!Tz::checkPeerId(token));
    QVERIFY(Tz::checkPeerId(Tz::createPeerId()));
    Tz::setPeerIdSchluessel(QByteArray());
    QVERIFY(Tz::checkPeerId(token));

    // The check of a message looks at the id of its own kind.
    const QByteArray request = "<pelmora type=\"request\" requestid=\"" + token.toLatin1() + "\"/>";
    // The token is valid but stands under "requestid", while a response is checked by its
    // "responseid"; the result must be false.
    const QByteArray response = "<pelmora type=\"response\" requestid=\"" + token.toLatin1() + "\"/>";
    QVERIFY(MessageDocument(request).checkPeerId());
    QVERIFY(!MessageDocument(response).checkPeerId());
}

// The difference is the message's clock reading minus the local one, in seconds: 10:10:00 against
// 10:00:00 gives 600, 09:49:59 gives -601. Without a time stamp it is 0.
void TestMessageDocument::zeitDifferenz_data()
{
    QTest::addColumn<QString>("timestamp");
    QTest::addColumn<QString>("utcoffset");
    QTest::addColumn<int>("differenz");

    QTest::newRow("same clock") << "2026-01-15 10:00:00" << "+1" << 0;
    QTest::newRow("server ahead") << "2026-01-15 10:10:00" << "+1" << 600;
    QTest::newRow("server behind") << "2026-01-15 09:49:59" << "+1" << -601;
    // The clock readings count, not the zones.
    QTest::newRow("server in another zone") << "2026-01-15 11:00:00" << "+2" << 3600;
    QTest::newRow("no offset") << "2026-01-15 10:00:30" << "" << 30;
    QTest::newRow("no time stamp") << "" << "+1" << 0;
}

void TestMessageDocument::zeitDifferenz()
{
    QFETCH(QString, timestamp);
    QFETCH(QString, utcoffset);
    QFETCH(int, differenz);

    const MessageDocument message(antwort(timestamp, utcoffset));
    QCOMPARE(message.getZeitDifferenz(), differenz);
    // Converting subtracts the difference: 10:10:00 less 600 s is 10:00:00 again, so each row with
    // a time stamp ends at the pinned time. Without one there is no date to convert.
    if (!timestamp.isEmpty()) {
        // A server date-time in a content becomes the local one.
        QCOMPARE(datumFromXml(timestamp, message.getZeitDifferenz()).toIsoString(),
                 QStringLiteral("2026-01-15 10:00:00"));
    }
}

// Unlike zeitDifferenz this compares moments, so the offset counts: 11:00 at +2 and 10:00 at +1
// are both 09:00 UTC and differ by 0. Up to and including 600 s either way is accepted.
void TestMessageDocument::uhrAbweichung_data()
{
    QTest::addColumn<QString>("timestamp");
    QTest::addColumn<QString>("utcoffset");
    // QtTest compares the column's type with that of the value, hence the explicit qint64 in the
    // rows; a plain int would be rejected.
    QTest::addColumn<qint64>("abweichung");
    QTest::addColumn<bool>("zulaessig");

    QTest::newRow("same moment") << "2026-01-15 10:00:00" << "+1" << qint64(0) << true;
    QTest::newRow("600 s ahead") << "2026-01-15 10:10:00" << "+1" << qint64(600) << true;
    QTest::newRow("601 s ahead") << "2026-01-15 10:10:01" << "+1" << qint64(601) << false;
    QTest::newRow("600 s behind") << "2026-01-15 09:50:00" << "+1" << qint64(-600) << true;
    QTest::newRow("601 s behind") << "2026-01-15 09:49:59" << "+1" << qint64(-601) << false;
    QTest::newRow("same moment in another zone") << "2026-01-15 11:00:00" << "+2" << qint64(0) << true;
    QTest::newRow("same moment in utc") << "2026-01-15 09:00:00" << "0" << qint64(0) << true;
    QTest::newRow("same moment written with plus") << "2026-01-15 14:00:00" << "+5" << qint64(0) << true;
    // "abc" counts as offset 0, so 09:00 is read as UTC, which is 10:00 in Berlin in January.
    QTest::newRow("unreadable offset is utc") << "2026-01-15 09:00:00" << "abc" << qint64(0) << true;
    QTest::newRow("offset that is no zone is local") << "2026-01-15 10:00:00" << "+99" << qint64(0) << true;
    QTest::newRow("no time stamp is not checked") << "" << "+1" << qint64(0) << true;
    // Without a readable time stamp there is nothing to measure: the deviation is 0 and the
    // message is accepted, just as with an empty one.
    QTest::newRow("unreadable time stamp") << "morgen" << "+1" << qint64(0) << true;
}

void TestMessageDocument::uhrAbweichung()
{
    QFETCH(QString, timestamp);
    QFETCH(QString, utcoffset);
    QFETCH(qint64, abweichung);
    QFETCH(bool, zulaessig);

    const MessageDocument message(antwort(timestamp, utcoffset));
    QCOMPARE(message.getUhrAbweichung(), abweichung);
    QCOMPARE(message.checkUhrAbweichung(), zulaessig);
}

void TestMessageDocument::versions()
{
    MessageDocument message(ClientKordo, 0);
    QCOMPARE(message.getVersion().toString(0), QStringLiteral("59"));
    QVERIFY(message.getVersion().isValid());
    // Without "kordoversion" the own edition's version.
    QCOMPARE(message.getKordoVersion().toString(0), QStringLiteral("26.10"));
    // Writes the same version that the getter falls back to, so the value doesn't change, only the
    // attribute appears.
    message.setKordoVersion();
    QCOMPARE(message.getRoot().attribute(QStringLiteral("kordoversion")), QStringLiteral("26.10"));
    message.setQtVersion();
    QCOMPARE(message.getRoot().attribute(QStringLiteral("qtversion")),
             QStringLiteral("%1.%2.%3").arg(QT_VERSION_MAJOR).arg(QT_VERSION_MINOR).arg(QT_VERSION_PATCH));

    // Version numbers of the sender, different from the own ones, prove that the attributes are
    // read and the fallback isn't used. The part after the dot becomes minor.
    const MessageDocument alt(QByteArrayLiteral("<pelmora version=\"47.1\" kordoversion=\"25.4\"/>"));
    QCOMPARE(alt.getVersion().major, 47);
    QCOMPARE(alt.getVersion().minor, 1);
    QCOMPARE(alt.getKordoVersion().major, 25);
    QCOMPARE(alt.getKordoVersion().minor, 4);

    // Blanks and the line break around the error text are removed, while the blank between the
    // words stays.
    const MessageDocument fehler(QByteArrayLiteral("<pelmora errormessage=\"  Kunde gesperrt \n\"/>"));
    QVERIFY(fehler.hasErrorMessage());
    QCOMPARE(fehler.getErrorMessage(), QStringLiteral("Kunde gesperrt"));
}

void TestMessageDocument::logTextMasksPassword()
{
    MessageDocument message(ClientKordo, 0);
    message.setUsername(QStringLiteral("10042"));
    // A distinctive value, so the search in the log text can't hit it by chance in another
    // attribute.
    message.setPassword(QStringLiteral("Sommer2026!"));
    const QString log = message.toLogText();
    // Searches the whole text and not just the attribute, so the password must not show up in any
    // other place either.
    QVERIFY(!log.contains(QStringLiteral("Sommer2026!")));
    QVERIFY(log.contains(QStringLiteral("password=\"***\"")));
    QVERIFY(log.contains(QStringLiteral("username=\"10042\"")));
    // The message itself keeps it.
    QCOMPARE(message.getRoot().attribute(QStringLiteral("password")), QStringLiteral("Sommer2026!"));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMessageDocument)
#include "tst_messagedocument.moc"
