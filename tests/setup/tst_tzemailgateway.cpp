/*
 * Runs TzEmailGateway against a TestSmtpServer and compares both ends: the message the server
 * recorded and the result the gateway reports. A sending test starts a server, writes an account
 * for its port into the settings through konto(), creates a gateway and hands it a TzEmail, often
 * the one from beispiel(). The settings are the state shared by the tests, so init() clears the
 * account before each run and konto() has to come before the gateway is created. Failure tests
 * also compare the message text line by line and use a timer to show which time-out ended the
 * attempt. Two tests need no server: one for the stored account, one for the fields of TzEmail.
 */
#include "setup/tzemail.h"
#include "setup/tzemailgateway.h"
#include "tests/support/testsmtpserver.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <QtTest>

// The gateway against a real SMTP server on loopback: what the server
// receives (envelope, headers, body, attachments), how each failure is
// reported, and that the account comes from the settings with its password
// scrambled.
class TestTzEmailGateway : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void kontoStandardUndGespeichertesPasswort();
    void emailFelder();
    // A slot ending in _data fills a table for the slot of the same name, and QtTest runs that
    // slot once per row. The two names are tied by this suffix alone, so rename them together.
    void contentTypen_data();
    void contentTypen();

    void sendetMitTls_data();
    void sendetMitTls();
    void zeilenendenUndSignatur_data();
    void zeilenendenUndSignatur();
    void anhaengeMitTypUndName();
    void ohneTlsKeineZugangsdaten();

    void fehltAdresse_data();
    void fehltAdresse();
    void fehlschlaege_data();
    void fehlschlaege();
    void nachrichtBleibtStecken();
    void fremdesZertifikatWirdAbgelehnt_data();
    void fremdesZertifikatWirdAbgelehnt();
    void serverOhneStartTlsBekommtNichts();
    void naechsterVersandErsetztErgebnis();

private:
    // Points the account at a test server; everything else as a real
    // installation would have it.
    static void konto(quint16 port, int verbindungsTyp, const QString &zertifikatDatei,
                      const QString &passwort = QStringLiteral("Sesam0815oeffne"), int authMethode = 0,
                      int timeout = 10);
    static TzEmail beispiel();
};

namespace {

// konto() sets no user name, so the gateway logs in with the default of TzEmailKonto. This text
// has to equal that default, otherwise the servers from mitLogin() refuse the login.
const QString benutzer = QStringLiteral("vellgrund");
// The same text stands as default argument in the declaration of konto(), which comes before this
// constant and cannot use it. Change both together: tests that leave the argument out log in to a
// server that expects this one.
const QString passwort = QStringLiteral("Sesam0815oeffne");

// Options for a server that knows the user and password above. The account must then use the
// matching connection type and trust the server's certificate file.
TestSmtpServer::Optionen mitLogin(TestSmtpServer::Tls tls = TestSmtpServer::Tls::StartTls)
{
    TestSmtpServer::Optionen optionen;
    optionen.tls = tls;
    optionen.benutzer = benutzer;
    optionen.passwort = passwort;
    return optionen;
}

// Options for a server without TLS and without credentials of its own. It serves both the plain
// delivery and the case where the account insists on STARTTLS.
TestSmtpServer::Optionen ohneTls()
{
    TestSmtpServer::Optionen optionen;
    optionen.tls = TestSmtpServer::Tls::Keine;
    return optionen;
}

} // namespace

// Runs once before all tests. The product is set first, then the settings are opened for the setup
// program; later calls of TzSettings::instance() pass no argument and rely on this one.
void TestTzEmailGateway::initTestCase()
{
    Tz::initProdukt(Tz::ProduktSetup);
    TzSettings::instance(TzSettings::Setup);
}

// QtTest calls this before each test function and before each data row. Without it an account
// saved by an earlier run would remain, and the check of the defaults would read stored values.
void TestTzEmailGateway::init()
{
    TzSettings::instance()->removeStartingWith(QStringLiteral("EMail"));
}

// Saves the account in the settings instead of handing it to a gateway, so that the tests go the
// same way as the program. Authentication method 0 is AUTH PLAIN and 1 is AUTH LOGIN. The last
// parameter is called kennwort here and passwort in the declaration, which keeps the constant
// passwort visible in this body.
void TestTzEmailGateway::konto(quint16 port, int verbindungsTyp, const QString &zertifikatDatei,
                               const QString &kennwort, int authMethode, int timeout)
{
    TzEmailKonto konto;
    konto.host = QStringLiteral("127.0.0.1");
    konto.port = port;
    konto.verbindungsTyp = verbindungsTyp;
    konto.authMethode = authMethode;
    konto.passwort = kennwort;
    konto.timeout = timeout;
    konto.zertifikatDatei = zertifikatDatei;
    konto.speichern();
}

// A complete mail with one recipient, a sender, no copies and no attachments. Tests replace just
// the field they are about. The umlauts and the ampersand make each use pass through the encoding
// of headers and text.
TzEmail TestTzEmailGateway::beispiel()
{
    TzEmail email(QStringLiteral("support@vellgrund.example"), QStringLiteral("Vellgrund"),
                  QStringLiteral("support@vellgrund.example"), QStringLiteral("Autoteile Müller & Söhne"));
    email.setBetreff(QStringLiteral("Zustimmung: JA bei Autoteile Müller & Söhne"));
    email.setText(QStringLiteral("Hinweis\n\nFirma: Autoteile Müller & Söhne\n"));
    return email;
}

void TestTzEmailGateway::kontoStandardUndGespeichertesPasswort()
{
    // init() has removed the stored keys, so these are the values of an installation where nobody
    // has entered an account.
    const TzEmailKonto standard = TzEmailKonto::laden();
    QCOMPARE(standard.host, TzEmailKonto::standardHost());
    // QCOMPARE wants the same type on both sides, hence the casts of the port and of the enum
    // values.
    QCOMPARE(standard.port, quint16(587));
    QCOMPARE(standard.verbindungsTyp, int(TzEmailKonto::VerbindungStartTls));
    QCOMPARE(standard.authMethode, int(TzEmailKonto::AuthPlain));
    QCOMPARE(standard.benutzer, QStringLiteral("vellgrund"));
    QVERIFY2(standard.passwort.isEmpty(), "there is no built-in password");
    QCOMPARE(standard.timeout, 10);
    QVERIFY(standard.zertifikatDatei.isEmpty());

    // Port, connection type, method, time-out and certificate all differ from the defaults checked
    // above (2525 against 587, 3 against 10). A field that was not saved or not read back would
    // show its default and fail.
    konto(2525, TzEmailKonto::VerbindungTls, QStringLiteral("/etc/kordo/mail.pem"), passwort, 1, 3);
    // Writes pending changes to disk first, because the file is read directly below.
    TzSettings::instance()->sync();
    QFile datei(TzSettings::instance()->fileName());
    QVERIFY2(datei.open(QIODevice::ReadOnly), qPrintable(datei.fileName()));
    const QByteArray gespeichert = datei.readAll();
    // The raw bytes are searched, since reading through the settings classes gives the clear text
    // back and would prove nothing about the stored form.
    QVERIFY2(!gespeichert.contains(passwort.toUtf8()), "the password is stored scrambled");
    QVERIFY(gespeichert.contains("NEW75ENC"));

    // A newly created gateway, so the values can come only from the settings, with the password
    // turned back into clear text.
    const TzEmailKonto gelesen = TzEmailGateway().getKonto();
    QCOMPARE(gelesen.host, QStringLiteral("127.0.0.1"));
    QCOMPARE(gelesen.port, quint16(2525));
    QCOMPARE(gelesen.verbindungsTyp, int(TzEmailKonto::VerbindungTls));
    QCOMPARE(gelesen.authMethode, int(TzEmailKonto::AuthLogin));
    QCOMPARE(gelesen.passwort, passwort);
    QCOMPARE(gelesen.timeout, 3);
    QCOMPARE(gelesen.zertifikatDatei, QStringLiteral("/etc/kordo/mail.pem"));
}

void TestTzEmailGateway::emailFelder()
{
    // Blanks around an address are cut off by the constructor as well as by the setter below.
    TzEmail email(QStringLiteral("  a@example.org "), QStringLiteral("Name"), QStringLiteral("b@example.org"),
                  QStringLiteral("Absender"));
    QCOMPARE(email.getEmpfaenger(), QStringList{QStringLiteral("a@example.org")});
    QCOMPARE(email.getEmpfaengerName(), QStringLiteral("Name"));
    QCOMPARE(email.getAbsender(), QStringLiteral("b@example.org"));
    QCOMPARE(email.getAbsenderName(), QStringLiteral("Absender"));

    // Replaces the earlier recipient. Each entry is trimmed and those left empty are dropped, so
    // of four entries two remain, in their order. A list of blanks thus becomes an empty one,
    // which fehltAdresse() relies on.
    email.setEmpfaenger({QStringLiteral(" x@example.org"), QStringLiteral("   "), QString(), QStringLiteral("y@example.org ")},
                        QStringLiteral("Alle"));
    QCOMPARE(email.getEmpfaenger(), (QStringList{QStringLiteral("x@example.org"), QStringLiteral("y@example.org")}));
    QCOMPARE(email.getEmpfaengerName(), QStringLiteral("Alle"));

    // The subject loses blanks and line breaks at both ends, while the text below is kept exactly
    // as given, including its leading blanks.
    email.setBetreff(QStringLiteral("  Betreff \n"));
    QCOMPARE(email.getBetreff(), QStringLiteral("Betreff"));
    email.setText(QStringLiteral("  Text \n"));
    QCOMPARE(email.getText(), QStringLiteral("  Text \n"));

    // Attachments are numbered from 0 in the order they were added.
    QCOMPARE(email.getAnzahlAnhaenge(), 0);
    email.addAnhang(QStringLiteral("a.pdf"), "%PDF", TzEmail::AnhangPdf);
    email.addAnhang(QStringLiteral("b.txt"), "b", TzEmail::AnhangText);
    QCOMPARE(email.getAnzahlAnhaenge(), 2);
    QCOMPARE(email.getAnhang(1).name, QStringLiteral("b.txt"));
    QCOMPARE(email.getAnhang(0).daten, QByteArray("%PDF"));
    QCOMPARE(email.getAnhang(0).typ, int(TzEmail::AnhangPdf));
}

// The types are written as plain numbers instead of enum names, so that a renumbering of the enum
// constants is noticed.
void TestTzEmailGateway::contentTypen_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("contentType");
    QTest::newRow("0") << 0 << "application/octet-stream";
    QTest::newRow("pdf") << 1 << "application/pdf";
    QTest::newRow("jpeg") << 2 << "image/jpeg";
    QTest::newRow("png") << 3 << "image/png";
    QTest::newRow("gif") << 4 << "image/gif";
    QTest::newRow("text") << 5 << "text/plain";
    QTest::newRow("csv") << 6 << "text/comma-separated-values";
    QTest::newRow("zip") << 7 << "application/zip";
    QTest::newRow("xml") << 8 << "text/xml";
    // One past the last known type. This row, 0 and -1 show that a type without an entry falls
    // back to application/octet-stream instead of failing.
    QTest::newRow("9") << 9 << "application/octet-stream";
    QTest::newRow("-1") << -1 << "application/octet-stream";
}

void TestTzEmailGateway::contentTypen()
{
    QFETCH(int, typ);
    QFETCH(QString, contentType);
    QCOMPARE(TzEmail::getContentType(typ), contentType);
}

// The server's enum travels through the table as int and is cast back in the test, which avoids
// registering it as a meta type.
void TestTzEmailGateway::sendetMitTls_data()
{
    QTest::addColumn<int>("tls");
    QTest::addColumn<int>("authMethode");
    QTest::newRow("STARTTLS, AUTH PLAIN") << int(TestSmtpServer::Tls::StartTls) << 0;
    QTest::newRow("STARTTLS, AUTH LOGIN") << int(TestSmtpServer::Tls::StartTls) << 1;
    QTest::newRow("implicit TLS, AUTH PLAIN") << int(TestSmtpServer::Tls::Implizit) << 0;
}

// Sends one mail with every field of the envelope and header filled, then checks the recorded
// message from the outside in: connection and login, envelope, headers, then the MIME parts.
void TestTzEmailGateway::sendetMitTls()
{
    QFETCH(int, tls);
    QFETCH(int, authMethode);
    const auto art = TestSmtpServer::Tls(tls);
    TestSmtpServer server(mitLogin(art));
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    // The connection type has to fit the server: a STARTTLS server begins in clear text, the other
    // one expects the TLS handshake at once. The server's own certificate file makes it trusted.
    konto(server.port(),
          art == TestSmtpServer::Tls::StartTls ? TzEmailKonto::VerbindungStartTls : TzEmailKonto::VerbindungTls,
          server.zertifikatDatei(), passwort, authMethode);

    // A subject longer than one encoded word, with characters beyond ASCII
    // across the word boundaries.
    const QString betreff = QStringLiteral("Zustimmung: [Lösch] UGZNTQCUOH FSWHVY-EQVUDCCYH WPLFQTPFBR (+4 "
                                           "Zufallsziffern) bei Autoteile Müller & Söhne GmbH, Straße 7");
    TzEmail email(QStringLiteral("support@vellgrund.example"), QStringLiteral("Vellgrund Süd"),
                  QStringLiteral("absender@kunde.example"), QStringLiteral("Autoteile Müller & Söhne"));
    // Replaces the single recipient from the constructor. One display name serves the whole list,
    // so it appears before both addresses in the To header.
    email.setEmpfaenger({QStringLiteral("support@vellgrund.example"), QStringLiteral("info@vellgrund.example")},
                        QStringLiteral("Vellgrund Süd"));
    email.setAntwortAn(QStringLiteral("antwort@kunde.example"), QStringLiteral("Bärbel Kunde"));
    email.setCc({QStringLiteral("cc1@kunde.example"), QStringLiteral("cc2@kunde.example")});
    email.setBcc({QStringLiteral("geheim@kunde.example")});
    email.setBetreff(betreff);
    email.setText(QStringLiteral("Grüße\nZeile zwei\n"));

    TzEmailGateway gateway;
    // The Date header has whole seconds. A mail sent at 12:00:00.900 carries 12:00:00, which would
    // lie before a start time of 12:00:00.500, so the lower limit is moved back by one second.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    QVERIFY2(gateway.sendEmail(email), qPrintable(gateway.getMeldung()));
    QCOMPARE(gateway.getMeldung(), QStringLiteral("Die E-Mail wurde erfolgreich versendet."));
    QVERIFY(!gateway.isFehler());
    QCOMPARE(gateway.getLetzterSmtpFehler(), 0);

    const QList<TestSmtpServer::Nachricht> nachrichten = server.nachrichten();
    // On failure QCOMPARE leaves the test function, so first() below is not reached with an empty
    // list.
    QCOMPARE(nachrichten.size(), 1);
    const TestSmtpServer::Nachricht &n = nachrichten.first();
    QVERIFY(n.tls);
    QCOMPARE(n.login, benutzer);
    QCOMPARE(n.mailFrom, QStringLiteral("absender@kunde.example"));
    // The envelope holds the To, Cc and Bcc addresses in this order. A Bcc recipient gets the mail
    // through the envelope alone, as the header check further down confirms.
    QCOMPARE(n.rcptTos, (QStringList{QStringLiteral("support@vellgrund.example"),
                                     QStringLiteral("info@vellgrund.example"), QStringLiteral("cc1@kunde.example"),
                                     QStringLiteral("cc2@kunde.example"), QStringLiteral("geheim@kunde.example")}));

    QCOMPARE(n.header(QStringLiteral("Return-Path")), QStringLiteral("<absender@kunde.example>"));
    QCOMPARE(n.header(QStringLiteral("Errors-To")), QStringLiteral("<absender@kunde.example>"));
    // header() gives the decoded text, so umlauts can be compared directly. The form sent over the
    // wire is checked separately through headerRoh.
    QCOMPARE(n.header(QStringLiteral("From")), QStringLiteral("Autoteile Müller & Söhne <absender@kunde.example>"));
    QCOMPARE(n.header(QStringLiteral("Reply-To")), QStringLiteral("Bärbel Kunde <antwort@kunde.example>"));
    QCOMPARE(n.header(QStringLiteral("To")),
             QStringLiteral("Vellgrund Süd <support@vellgrund.example>, Vellgrund Süd <info@vellgrund.example>"));
    QCOMPARE(n.header(QStringLiteral("CC")), QStringLiteral("cc1@kunde.example, cc2@kunde.example"));
    // The whole raw message is searched for the address too, because a missing Bcc header would
    // not rule out that it shows up elsewhere.
    QVERIFY2(!n.hatHeader(QStringLiteral("Bcc")) && !n.roh.contains("geheim@"), "Bcc shows in no header");
    QCOMPARE(n.header(QStringLiteral("X-Mailer")), QStringLiteral("Vellgrund-Mailer"));
    QCOMPARE(n.header(QStringLiteral("Subject")), betreff);
    QCOMPARE(n.header(QStringLiteral("MIME-Version")), QStringLiteral("1.0"));
    // The search is case-sensitive: the gateway's own MIME-Version passes, while a second header
    // in libcurl's spelling would be found.
    QVERIFY2(!n.roh.contains("Mime-Version"), "one MIME-Version header");
    // Display names and the subject travel as encoded words in UTF-8, none of
    // them longer than 75 characters.
    const QString subjectRoh = n.headerRoh.at(n.headerNamen.indexOf(QStringLiteral("Subject")));
    QVERIFY2(subjectRoh.trimmed().startsWith(QStringLiteral("=?UTF-8?B?")), qPrintable(subjectRoh));
    // Matches one encoded word with its frame. The frame takes 12 of the 75 characters, leaving
    // 63; Base64 comes in groups of four, so at most 60 characters or 45 bytes fit. The subject is
    // longer than that and needs several words.
    const QRegularExpression wort(QStringLiteral("=\\?UTF-8\\?B\\?[A-Za-z0-9+/=]*\\?="));
    auto treffer = wort.globalMatch(subjectRoh);
    int woerter = 0;
    while (treffer.hasNext()) {
        QVERIFY(treffer.next().capturedLength() <= 75);
        ++woerter;
    }
    // Proves that the subject really was split; with a single word the length check would say
    // nothing about the folding.
    QVERIFY2(woerter > 1, qPrintable(subjectRoh));

    // Message-Id: 32 hex digits at the host; Date in RFC 2822 form, now.
    const QString messageId = n.header(QStringLiteral("Message-Id"));
    QVERIFY2(QRegularExpression(QStringLiteral("^<[0-9a-f]{32}@[^>]+>$")).match(messageId).hasMatch(),
             qPrintable(messageId));
    const QString datum = n.header(QStringLiteral("Date"));
    const QDateTime gesendet = QDateTime::fromString(datum, Qt::RFC2822Date);
    QVERIFY2(gesendet.isValid(), qPrintable(datum));
    // The upper limit gets a second of tolerance as well.
    QVERIFY(gesendet >= vorher && gesendet <= QDateTime::currentDateTime().addSecs(1));
    // Parsing alone is too lenient, as it also accepts a date without a weekday. The pattern fixes
    // the English names, the two-digit day and the numeric offset.
    QVERIFY2(QRegularExpression(QStringLiteral("^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d "
                                               "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
                                               "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"))
                 .match(datum)
                 .hasMatch(),
             qPrintable(datum));

    // The headers in their order; Content-Type is where libcurl puts it.
    QStringList reihenfolge = n.headerNamen;
    reihenfolge.removeAll(QStringLiteral("Content-Type"));
    QCOMPARE(reihenfolge, (QStringList{QStringLiteral("Return-Path"), QStringLiteral("Errors-To"),
                                       QStringLiteral("From"), QStringLiteral("Reply-To"), QStringLiteral("To"),
                                       QStringLiteral("CC"), QStringLiteral("X-Mailer"), QStringLiteral("Subject"),
                                       QStringLiteral("MIME-Version"), QStringLiteral("Message-Id"),
                                       QStringLiteral("Date")}));

    // Even without attachments the mail is multipart, with the text as its only part.
    QCOMPARE(n.topContentType, QStringLiteral("multipart/mixed"));
    QCOMPARE(n.teile.size(), 1);
    const TestSmtpServer::Teil &text = n.teile.first();
    QCOMPARE(text.contentType, QStringLiteral("text/plain"));
    QCOMPARE(text.charset.toLower(), QStringLiteral("utf-8"));
    QCOMPARE(text.transferEncoding, QStringLiteral("quoted-printable"));
    QCOMPARE(text.disposition, QString());
    // inhalt is the part after its transfer encoding is undone. The line feeds of the text arrive
    // as CR LF, including the last one.
    QCOMPARE(QString::fromUtf8(text.inhalt), QStringLiteral("Grüße\r\nZeile zwei\r\n"));
}

// The third column is what the server must hold after decoding, byte for byte. A null signature
// means that no separator is added.
void TestTzEmailGateway::zeilenendenUndSignatur_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("signatur");
    QTest::addColumn<QByteArray>("erwartet");
    QTest::newRow("bare line feed") << "eins\nzwei" << QString() << QByteArray("eins\r\nzwei");
    QTest::newRow("CR LF unchanged") << "eins\r\nzwei\r\n" << QString() << QByteArray("eins\r\nzwei\r\n");
    // Only a line feed without a CR before it gets one. Replacing every line feed blindly would
    // turn the first line end into CR CR LF.
    QTest::newRow("mixed") << "a\r\nb\nc\n\n" << QString() << QByteArray("a\r\nb\r\nc\r\n\r\n");
    // The signature follows after an empty line and a line of two hyphens and a blank. That
    // trailing blank belongs to the separator and must survive the encoding, and the signature's
    // own line feeds are converted too.
    QTest::newRow("signature") << "Text" << "Vellgrund\nSupport"
                               << QByteArray("Text\r\n\r\n-- \r\nVellgrund\r\nSupport");
    // A line of a single dot would end the data of an SMTP message.
    QTest::newRow("dot lines") << "vor\n.\n..\n.x\nnach" << QString() << QByteArray("vor\r\n.\r\n..\r\n.x\r\nnach");
    // 205 characters in one line. Quoted-printable allows 76 per encoded line, so the text is sent
    // with soft breaks, and decoding must join it without adding a line end.
    QTest::newRow("long line") << QString(200, QLatin1Char('x')) + QStringLiteral(" ende") << QString()
                               << QByteArray(200, 'x') + " ende";
}

// Each row gets its own server and its own account, so that the count of one message holds for
// that row alone.
void TestTzEmailGateway::zeilenendenUndSignatur()
{
    QFETCH(QString, text);
    QFETCH(QString, signatur);
    QFETCH(QByteArray, erwartet);
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server.port(), TzEmailKonto::VerbindungStartTls, server.zertifikatDatei());

    TzEmail email = beispiel();
    email.setText(text);
    email.setSignatur(signatur);
    TzEmailGateway gateway;
    QVERIFY2(gateway.sendEmail(email), qPrintable(gateway.getMeldung()));
    const QList<TestSmtpServer::Nachricht> nachrichten = server.nachrichten();
    QCOMPARE(nachrichten.size(), 1);
    QCOMPARE(nachrichten.first().teile.first().inhalt, erwartet);
}

// Sends four attachments in one mail and checks type, name, encoding and content of each: a usual
// name, binary data, a name with umlauts and quotes, and a name with a line break.
void TestTzEmailGateway::anhaengeMitTypUndName()
{
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server.port(), TzEmailKonto::VerbindungStartTls, server.zertifikatDatei());

    // 7 and 256 have no common factor, so any 256 consecutive steps give each byte value once. The
    // 3000 bytes therefore include zero bytes, CR and LF, which would not survive if the content
    // were treated as text.
    QByteArray binaer;
    for (int i = 0; i < 3000; ++i)
        binaer.append(char(i * 7));
    TzEmail email = beispiel();
    email.addAnhang(QStringLiteral("Rechnung 2026.pdf"), "%PDF-1.4\n%\xe2\xe3\n", TzEmail::AnhangPdf);
    email.addAnhang(QStringLiteral("daten.bin"), binaer, 0);
    email.addAnhang(QStringLiteral("Übersicht \"neu\".csv"), "a;b\r\n1;2\r\n", TzEmail::AnhangCsv);
    // The line break is taken out of the name and the rest is kept, which gives "böseX-Injected:
    // ja.txt" below. Type 9 is unknown and is sent as application/octet-stream.
    email.addAnhang(QStringLiteral("böse\r\nX-Injected: ja.txt"), "x", 9);

    TzEmailGateway gateway;
    QVERIFY2(gateway.sendEmail(email), qPrintable(gateway.getMeldung()));
    const QList<TestSmtpServer::Nachricht> nachrichten = server.nachrichten();
    QCOMPARE(nachrichten.size(), 1);
    const TestSmtpServer::Nachricht &n = nachrichten.first();
    QVERIFY2(!n.roh.contains("\r\nX-Injected"), "a line break in a file name starts no header");
    // The text and four attachments. The loop below reads up to index 4 and depends on this check.
    QCOMPARE(n.teile.size(), 5);
    QCOMPARE(n.teile.at(0).contentType, QStringLiteral("text/plain"));

    struct Erwartet
    {
        QString contentType;
        QString name;
        QByteArray inhalt;
    };
    const QList<Erwartet> erwartet{
        {QStringLiteral("application/pdf"), QStringLiteral("Rechnung 2026.pdf"), "%PDF-1.4\n%\xe2\xe3\n"},
        {QStringLiteral("application/octet-stream"), QStringLiteral("daten.bin"), binaer},
        {QStringLiteral("text/comma-separated-values"), QStringLiteral("Übersicht \"neu\".csv"), "a;b\r\n1;2\r\n"},
        {QStringLiteral("application/octet-stream"), QStringLiteral("böseX-Injected: ja.txt"), "x"}};
    // Attachments keep the order in which they were added. Part 0 is the text, so attachment i is
    // part i + 1.
    for (int i = 0; i < erwartet.size(); ++i) {
        const TestSmtpServer::Teil &teil = n.teile.at(i + 1);
        QCOMPARE(teil.contentType, erwartet.at(i).contentType);
        QCOMPARE(teil.disposition, QStringLiteral("attachment"));
        QCOMPARE(teil.dateiName, erwartet.at(i).name);
        QCOMPARE(teil.transferEncoding, QStringLiteral("base64"));
        QCOMPARE(teil.inhalt, erwartet.at(i).inhalt);
    }
}

void TestTzEmailGateway::ohneTlsKeineZugangsdaten()
{
    TestSmtpServer server(ohneTls());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    // konto() fills in its default password here as well, so the empty login checked below is not
    // due to an account without credentials.
    konto(server.port(), TzEmailKonto::VerbindungTcp, QString());

    TzEmailGateway gateway;
    QVERIFY2(gateway.sendEmail(beispiel()), qPrintable(gateway.getMeldung()));
    const QList<TestSmtpServer::Nachricht> nachrichten = server.nachrichten();
    QCOMPARE(nachrichten.size(), 1);
    QVERIFY(!nachrichten.first().tls);
    QVERIFY2(nachrichten.first().login.isEmpty(), "no login over a plain connection");
}

// Each row is refused before any connection is made, with a text that names the reason. The rows
// also fix the order of the checks and that Cc addresses are checked like the others.
void TestTzEmailGateway::fehltAdresse_data()
{
    QTest::addColumn<QStringList>("empfaenger");
    QTest::addColumn<QString>("absender");
    QTest::addColumn<QStringList>("cc");
    QTest::addColumn<QString>("meldung");
    const QString keinEmpfaenger = QStringLiteral("Es wurde keine Empfängeradresse angegeben.");
    QTest::newRow("only blanks") << QStringList{QStringLiteral("   ")} << "a@kunde.example" << QStringList()
                                 << keinEmpfaenger;
    // Both addresses are missing here, and the report is about the recipient: that check comes
    // first.
    QTest::newRow("recipient before sender") << QStringList() << QString() << QStringList() << keinEmpfaenger;
    QTest::newRow("no sender") << QStringList{QStringLiteral("support@vellgrund.example")} << QString()
                               << QStringList() << "Es wurde keine Absenderadresse angegeben.";
    // A line break inside an address would start a further SMTP command, so the address is
    // refused. In the message each control character is shown as a question mark, CR LF as two,
    // which keeps the report on one line.
    QTest::newRow("command in recipient")
        << QStringList{QStringLiteral("a@b.example>\r\nRCPT TO:<c@d.example")} << "a@kunde.example" << QStringList()
        << "Die E-Mail-Adresse \"a@b.example>??RCPT TO:<c@d.example\" ist ungültig.";
    QTest::newRow("header in sender") << QStringList{QStringLiteral("support@vellgrund.example")}
                                      << "a@kunde.example\nBcc: x@y.example" << QStringList()
                                      << "Die E-Mail-Adresse \"a@kunde.example?Bcc: x@y.example\" ist ungültig.";
    QTest::newRow("no at sign in cc") << QStringList{QStringLiteral("support@vellgrund.example")}
                                      << "a@kunde.example" << QStringList{QStringLiteral("kunde.example")}
                                      << "Die E-Mail-Adresse \"kunde.example\" ist ungültig.";
}

void TestTzEmailGateway::fehltAdresse()
{
    QFETCH(QStringList, empfaenger);
    QFETCH(QString, absender);
    QFETCH(QStringList, cc);
    QFETCH(QString, meldung);
    // A server that never answers: an exchange would take the time-out and
    // give another text.
    TestSmtpServer::Optionen optionen;
    optionen.stumm = true;
    TestSmtpServer server(optionen);
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    // The time-out of 30 seconds lies far above the limit of 5 seconds checked below, so waiting
    // for the silent server cannot pass unnoticed.
    konto(server.port(), TzEmailKonto::VerbindungStartTls, QString(), passwort, 0, 30);

    TzEmail email = beispiel();
    email.setEmpfaenger(empfaenger, QStringLiteral("Vellgrund"));
    email.setAbsender(absender, QStringLiteral("Kunde"));
    email.setCc(cc);
    TzEmailGateway gateway;
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(!gateway.sendEmail(email));
    QVERIFY2(uhr.elapsed() < 5000, "no connection is tried");
    QCOMPARE(gateway.getMeldung(), meldung);
    QVERIFY(gateway.isFehler());
}

// A report has three lines: what failed, the detail, and the server's last reply with its code.
// Where the detail comes from the network library, its entry in zeilen is a null string and grund
// names a word it must contain.
void TestTzEmailGateway::fehlschlaege_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<int>("smtpFehler");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("grund");

    const QString keineVerbindung = QStringLiteral("Es konnte keine Verbindung zum E-Mail-Server hergestellt werden.");
    // The server refuses the second of two recipients. The mail then fails as a whole: the test
    // expects that no message was recorded, not even for the accepted address.
    QTest::newRow("recipient refused with 550")
        << "rcpt" << 6
        << QStringList{QStringLiteral("Die E-Mail konnte nicht versendet werden."),
                       QStringLiteral("Fehler beim E-Mail-Versand."),
                       QStringLiteral("Letzter Rückgabewert 550: 5.1.1 <info@vellgrund.example>: Recipient address "
                                      "rejected: User unknown")}
        << QString();
    QTest::newRow("wrong password")
        << "login" << 6
        << QStringList{QStringLiteral("Die Zugangsdaten wurden vom E-Mail-Server nicht akzeptiert."),
                       QStringLiteral("Fehler beim E-Mail-Versand."),
                       QStringLiteral("Letzter Rückgabewert 535: 5.7.8 Authentication credentials invalid")}
        << QString();
    QTest::newRow("wrong password, AUTH LOGIN")
        << "login-login" << 6
        << QStringList{QStringLiteral("Die Zugangsdaten wurden vom E-Mail-Server nicht akzeptiert."),
                       QStringLiteral("Fehler beim E-Mail-Versand."),
                       QStringLiteral("Letzter Rückgabewert 535: 5.7.8 Authentication credentials invalid")}
        << QString();
    QTest::newRow("nothing listens")
        << "unreachable" << 0 << QStringList{keineVerbindung, QString(), QStringLiteral("Letzter Rückgabewert 0: ")}
        << "connect";
    // The first line is the same as when nothing listens, and the detail tells the two apart. The
    // code is 0 because the server has not sent a single reply.
    QTest::newRow("server never greets")
        << "silent" << 2
        << QStringList{keineVerbindung, QStringLiteral("Zeitüberschreitung beim Warten auf Antwort vom E-Mail-Server."),
                       QStringLiteral("Letzter Rückgabewert 0: ")}
        << QString();
    // The last line quotes the last reply received, which need not be an error: here it is the 235
    // of the successful login, after which the server falls silent at MAIL.
    QTest::newRow("server never answers MAIL")
        << "hang" << 2
        << QStringList{QStringLiteral("Die E-Mail konnte nicht versendet werden."),
                       QStringLiteral("Zeitüberschreitung beim Warten auf Antwort vom E-Mail-Server."),
                       QStringLiteral("Letzter Rückgabewert 235: 2.7.0 Authentication successful")}
        << QString();
}

void TestTzEmailGateway::fehlschlaege()
{
    QFETCH(QString, fall);
    QFETCH(int, smtpFehler);
    QFETCH(QStringList, zeilen);
    QFETCH(QString, grund);

    // All cases start from the same working server; fall changes one thing in its options, in the
    // port or in the credentials of the account.
    TestSmtpServer::Optionen optionen = mitLogin();
    if (fall == QLatin1String("rcpt"))
        optionen.abgelehnt << QStringLiteral("info@vellgrund.example");
    optionen.stumm = fall == QLatin1String("silent");
    if (fall == QLatin1String("hang"))
        optionen.haengenBei = QStringLiteral("MAIL");
    TestSmtpServer server(optionen);
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    // For the unreachable case the server still runs, but the account points to another port where
    // nothing listens. freierPort() is checked for 0 below, as that would be no usable port.
    const quint16 port = fall == QLatin1String("unreachable") ? TestSmtpServer::freierPort() : server.port();
    QVERIFY(port != 0);
    // One second as the base of the time-outs, so that waiting ends soon.
    konto(port, TzEmailKonto::VerbindungStartTls, server.zertifikatDatei(),
          fall.startsWith(QLatin1String("login")) ? QStringLiteral("falsch") : passwort,
          fall == QLatin1String("login-login") ? TzEmailKonto::AuthLogin : TzEmailKonto::AuthPlain, 1);

    TzEmail email = beispiel();
    email.setEmpfaenger({QStringLiteral("support@vellgrund.example"), QStringLiteral("info@vellgrund.example")},
                        QStringLiteral("Vellgrund"));
    TzEmailGateway gateway;
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(!gateway.sendEmail(email));
    // The account allows one second as its base, so 8 seconds leave room for slow machines and
    // still expose a much longer fixed time-out.
    QVERIFY2(uhr.elapsed() < 8000, "the time-outs of the account hold");
    QVERIFY(gateway.isFehler());
    // QVERIFY2 is used instead of QCOMPARE to print the gateway's message when the code differs.
    QVERIFY2(gateway.getLetzterSmtpFehler() == smtpFehler, qPrintable(gateway.getMeldung()));
    const QStringList meldung = gateway.getMeldung().split(QLatin1Char('\n'));
    // Guards the loop, which uses the same index for both lists.
    QCOMPARE(meldung.size(), zeilen.size());
    for (int i = 0; i < zeilen.size(); ++i) {
        // isNull(), not isEmpty(): a null string marks the line to be compared through grund,
        // while an empty but non-null entry would be compared exactly.
        if (zeilen.at(i).isNull())
            QVERIFY2(meldung.at(i).contains(grund, Qt::CaseInsensitive), qPrintable(meldung.at(i)));
        else
            QCOMPARE(meldung.at(i), zeilen.at(i));
    }
    // The report is shown to people and must not carry the password.
    QVERIFY(!gateway.getMeldung().contains(passwort));
    QCOMPARE(server.nachrichten().size(), 0);
}

// The server accepts the dialogue up to DATA and then stalls, so the gateway gets stuck while
// sending instead of while waiting for a reply. That has a time-out and an error text of its own.
void TestTzEmailGateway::nachrichtBleibtStecken()
{
    TestSmtpServer::Optionen optionen;
    optionen.datenStau = true;
    TestSmtpServer server(optionen);
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    // One second as the base: the message may stall for eight.
    konto(server.port(), TzEmailKonto::VerbindungTcp, QString(), passwort, 0, 1);

    // More than the socket buffers of both ends hold.
    TzEmail email = beispiel();
    // 24 MiB become about 32 MiB in Base64. A small attachment would vanish into the buffers, and
    // the gateway would wait for the final reply instead of stalling in the transfer.
    email.addAnhang(QStringLiteral("gross.bin"), QByteArray(24 * 1024 * 1024, 'k'), 0);
    TzEmailGateway gateway;
    QElapsedTimer uhr;
    uhr.start();
    QVERIFY(!gateway.sendEmail(email));
    // The lower limit, just under the eight seconds, shows that sending gets more time than the
    // one-second base. The upper limit shows that it does end.
    QVERIFY2(uhr.elapsed() >= 7500 && uhr.elapsed() < 20000, qPrintable(QString::number(uhr.elapsed())));
    QCOMPARE(gateway.getLetzterSmtpFehler(), int(TzEmailGateway::SendeZeitueberschreitung));
    // 354 is the server's go-ahead after DATA and the last thing it said before the stall.
    QCOMPARE(gateway.getMeldung(), QStringLiteral("Die E-Mail konnte nicht versendet werden.\n"
                                                  "Zeitüberschreitung beim Versenden an E-Mail-Server.\n"
                                                  "Letzter Rückgabewert 354: End data with <CR><LF>.<CR><LF>"));
}

// With STARTTLS the dialogue begins in clear text, so a last reply exists: the 220 just before the
// handshake. With implicit TLS the handshake comes first and fails before any reply, which leaves
// the code 0.
void TestTzEmailGateway::fremdesZertifikatWirdAbgelehnt_data()
{
    QTest::addColumn<int>("tls");
    QTest::addColumn<QString>("letzteZeile");
    QTest::newRow("STARTTLS") << int(TestSmtpServer::Tls::StartTls)
                              << QStringLiteral("Letzter Rückgabewert 220: Ready to start TLS");
    QTest::newRow("implicit TLS") << int(TestSmtpServer::Tls::Implizit)
                                  << QStringLiteral("Letzter Rückgabewert 0: ");
}

void TestTzEmailGateway::fremdesZertifikatWirdAbgelehnt()
{
    QFETCH(int, tls);
    QFETCH(QString, letzteZeile);
    const auto art = TestSmtpServer::Tls(tls);
    TestSmtpServer server(mitLogin(art));
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    // Another server's certificate is the only one trusted.
    TestSmtpServer anderer(mitLogin(art));
    QVERIFY2(anderer.isBereit(), qPrintable(anderer.getFehler()));
    // Port and connection type are right; only the certificate file belongs to the other server.
    konto(server.port(),
          art == TestSmtpServer::Tls::StartTls ? TzEmailKonto::VerbindungStartTls : TzEmailKonto::VerbindungTls,
          anderer.zertifikatDatei());

    TzEmailGateway gateway;
    QVERIFY(!gateway.sendEmail(beispiel()));
    const QStringList meldung = gateway.getMeldung().split(QLatin1Char('\n'));
    QCOMPARE(meldung.size(), 3);
    QCOMPARE(meldung.at(0), QStringLiteral("Es konnte keine Verbindung zum E-Mail-Server hergestellt werden."));
    // The wording comes from the TLS library and varies, so just one word of it is required.
    QVERIFY2(meldung.at(1).contains(QStringLiteral("certificate"), Qt::CaseInsensitive), qPrintable(meldung.at(1)));
    QCOMPARE(meldung.at(2), letzteZeile);
    QCOMPARE(server.nachrichten().size(), 0);

    // Trusted, the same server takes the mail.
    konto(server.port(),
          art == TestSmtpServer::Tls::StartTls ? TzEmailKonto::VerbindungStartTls : TzEmailKonto::VerbindungTls,
          server.zertifikatDatei());
    // A new gateway after the second konto(), so that it works with the changed account. Its
    // success shows that the certificate alone caused the refusal above.
    TzEmailGateway vertrauend;
    QVERIFY2(vertrauend.sendEmail(beispiel()), qPrintable(vertrauend.getMeldung()));
    QCOMPARE(server.nachrichten().size(), 1);
}

// An account set to STARTTLS must not fall back to clear text when the server does not offer it.
// The attempt ends before mail or credentials are sent.
void TestTzEmailGateway::serverOhneStartTlsBekommtNichts()
{
    TestSmtpServer server(ohneTls());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    // No certificate file is needed, because no handshake takes place.
    konto(server.port(), TzEmailKonto::VerbindungStartTls, QString());

    TzEmailGateway gateway;
    QVERIFY(!gateway.sendEmail(beispiel()));
    const QStringList meldung = gateway.getMeldung().split(QLatin1Char('\n'));
    QCOMPARE(meldung.size(), 3);
    QCOMPARE(meldung.at(0), QStringLiteral("Es konnte keine Verbindung zum E-Mail-Server hergestellt werden."));
    QVERIFY2(meldung.at(1).contains(QStringLiteral("STARTTLS")), qPrintable(meldung.at(1)));
    // 250 is the reply to EHLO, the last one before the gateway gives up. The text after it
    // depends on the server, so only the beginning is compared.
    QVERIFY2(meldung.at(2).startsWith(QStringLiteral("Letzter Rückgabewert 250: ")), qPrintable(meldung.at(2)));
    QCOMPARE(server.nachrichten().size(), 0);
}

// Uses one gateway for three attempts: a failure, then two successes. Error flag and message have
// to describe the latest attempt, with nothing left from the one before.
void TestTzEmailGateway::naechsterVersandErsetztErgebnis()
{
    TestSmtpServer server(mitLogin());
    QVERIFY2(server.isBereit(), qPrintable(server.getFehler()));
    konto(server.port(), TzEmailKonto::VerbindungStartTls, server.zertifikatDatei());

    TzEmailGateway gateway;
    TzEmail ohneAbsender = beispiel();
    // Without a sender the mail is refused before a connection is made, so this attempt adds
    // nothing to the server's count.
    ohneAbsender.setAbsender(QString(), QString());
    QVERIFY(!gateway.sendEmail(ohneAbsender));
    QVERIFY(gateway.isFehler());
    QVERIFY(gateway.sendEmail(beispiel()));
    QVERIFY(!gateway.isFehler());
    QCOMPARE(gateway.getMeldung(), QStringLiteral("Die E-Mail wurde erfolgreich versendet."));
    QVERIFY(gateway.sendEmail(beispiel()));
    // Two messages from three attempts, both through the same gateway, so it stays usable after a
    // failure and after a success.
    QCOMPARE(server.nachrichten().size(), 2);
}

// Supplies a main() with a QCoreApplication, so the test runs without a display. The include after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTzEmailGateway)
#include "tst_tzemailgateway.moc"
