/*
 * Runs a PelmoraClientRequest against a TestPelmoraServer and checks both ends of each exchange. A
 * test stores the server's reply under a request key, calls one method of the request, then reads
 * what the server received and what the request returned or reported as an error. The helpers at
 * the top build document lists as XML text, parse them and produce damaged replies. The tests
 * share one settings object, one server, a frozen clock and the picture cache, and init() brings
 * these back to a known state before each test row. The grouping tests at the end need no
 * exchange: they pass a parsed list straight to static functions.
 */
#include "protocol/client/pelmoraartikelanfrage.h"
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/client/pelmorabelegupdate.h"
#include "protocol/client/pelmorabildcache.h"
#include "protocol/client/pelmoraclientrequest.h"
#include "protocol/client/pelmoraclientsettings.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/pelmoraauftragsanfrage.h"
#include "tests/support/testenv.h"
#include "tests/support/connectorzustaende.h"
#include "tests/support/testpelmoraserver.h"
#include "utils/tzclock.h"
#include "utils/tzdates.h"
#include "utils/tzprogram.h"
#include "utils/tzsettings.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Settings for the tests, installed as the shared instance in initTestCase(). The product is fixed
// to PelmoraKordo, in step with the ClientKordo that the requests are built with, and migrate()
// does nothing, so a change of version leaves the values set by a test alone.
class TestSettings : public PelmoraClientSettings
{
public:
    TzSettings::Product getProdukt() const override { return TzSettings::PelmoraKordo; }
    void migrate(const TzVersion &, const TzVersion &) override {}
};

using namespace ConnectorZustaende;

// Reads a test data file as UTF-8. A file that cannot be opened gives a null string and no failure
// at this point; the test then sends an empty content and fails later, at its checks on the
// result. If several tests that use protocol/ files fail together, look at the data path first.
QString datei(const QString &name)
{
    QFile file(TestEnv::dataFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Builds one document element without lines. The type is used twice, as kind and as the first part
// of the number: beleg("lieferschein", 3) has typ "lieferschein" and belegnummer "lieferschein-3".
// The arguments are filled in one after the other with zusatz last, so text in zusatz is not
// searched for further placeholders.
QString beleg(const QString &typ, int id, const QString &zusatz = QString())
{
    return QStringLiteral("<beleg typ=\"%1\" id=\"%2\" belegnummer=\"%1-%2\" %3/>").arg(typ).arg(id).arg(zusatz);
}

// Joins finished elements under one root. With no elements the result is still a well-formed,
// empty list, which the tests use as the "server found nothing" reply; that is a different case
// from a reply without a list.
QString belegliste(const QStringList &belege)
{
    return QStringLiteral("<belegliste>") + belege.join(QString()) + QStringLiteral("</belegliste>");
}

// An invoice with a gross total and the amount paid.
QString rechnung(int id, const QString &brutto, const QString &bezahlt)
{
    // Amounts are passed as text with a decimal comma, as in "100,00". The relation of the two
    // decides the group in gruppiereBelege_data(): 100,00 with 100,00 paid counts as paid, 100,00
    // with 40,00 paid as open, and a negative gross total can make it a credit note.
    return beleg(QStringLiteral("rechnung"), id,
                 QStringLiteral("endpreis_brutto=\"%1\" bezahlt=\"%2\"").arg(brutto, bezahlt));
}

// An order whose one line has that status; without status an order without
// lines (an inquiry nobody has worked on).
QString auftrag(int id, const QString &positionsStatus)
{
    // An empty status leaves out the line altogether instead of writing an empty status attribute.
    // The grouping test depends on this: the order without lines lands in group 1, the one with a
    // line "geliefert" in group 0.
    if (positionsStatus.isEmpty())
        return beleg(QStringLiteral("auftrag"), id);
    return QStringLiteral("<beleg typ=\"auftrag\" id=\"%1\" belegnummer=\"auftrag-%1\">"
                          "<position id=\"%2\" typ=\"artikel\" menge=\"1\" status=\"%3\"/></beleg>")
        .arg(id)
        .arg(id * 10)
        .arg(positionsStatus);
}

// Turns list text into the client's list type without a request or a server. The grouping tests
// get their input this way, and belegBemerkung() the document it puts a remark on.
PelmoraBelegListe liesListe(const QString &xml)
{
    QDomDocument dokument;
    dokument.setContent(xml);
    PelmoraBelegListe liste;
    liste.fromXml(dokument.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return liste;
}

// The queries the server received, read back as the server reads them.
PelmoraArtikelAnfrage gesendeteArtikelAnfrage(const TestPelmoraServer::Empfang &empfang)
{
    // Reading the message back into the query type lets the tests compare through getters instead
    // of attribute names. The indexes survive the trip: a query for articles at 1 and 5 is found
    // again at 1 and 5.
    PelmoraArtikelAnfrage anfrage;
    anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return anfrage;
}

PelmoraBelegAnfrage gesendeteBelegAnfrage(const TestPelmoraServer::Empfang &empfang)
{
    // Unlike the article queries, document queries are numbered from 0 when read back.
    // belegListe() adds its query under key 3 and finds it at 0 here, so checks on the result must
    // use the position in the message and not the key used for sending.
    PelmoraBelegAnfrage anfrage;
    anfrage.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion());
    return anfrage;
}

// Makes a small picture of one colour. QImage can be filled without a GUI application, which
// matters because the test runs under QTEST_GUILESS_MAIN.
QImage bild(const QColor &farbe)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(farbe);
    return image;
}

// The rows of a reply whose list is read as it passes: the raw reply, the
// server's error message and what the request hands out (nothing but for a
// sound reply, with the list in the content or as its text). The reply is
// cut off before the list's end, and at schnitt when that is given.
// An answer taken whole (meldung empty: no message, all of its entries
// there) or refused in those words: nothing of it, and no refusal by the
// server either.
void pruefeUebernahme(const PelmoraClientRequest &request, int anzahl, int alle, const QString &meldung)
{
    // The Qt Test macros return from the function they stand in, so a failed check here ends this
    // helper and not the test that called it. Both callers therefore make this call their last
    // statement; code added behind it would run even after a failure.
    if (meldung.isEmpty()) {
        QVERIFY2(!request.hasServerMeldung(), qPrintable(request.getServerMeldung()));
        QCOMPARE(anzahl, alle);
        return;
    }
    QCOMPARE(anzahl, 0);
    // The client's own refusal is reported through the same text as a message from the server, so
    // hasServerMeldung() cannot tell the two apart. isAbgelehnt() can: it has to stay false here
    // because the server itself raised no objection.
    QVERIFY(!request.isAbgelehnt());
    QCOMPARE(request.getServerMeldung(), meldung);
}

// Adds the rows for both tests of broken replies. liste is the sound list as XML, schnitt a piece
// of text inside it where the reply may be cut, and erwartet the ids the test must collect from a
// sound reply. In the rows for damaged or refused replies the expected text is empty, which tells
// the test to demand an error as well.
void zeilenKaputterAntworten(const QString &liste, const QByteArray &schnitt, const QString &erwartet)
{
    QTest::addColumn<QByteArray>("roh");
    QTest::addColumn<QString>("fehlermeldung");
    QTest::addColumn<QString>("erwartet");

    // A genuine reply of this moment with the list in its content, as text.
    MessageDocument antwort(MessageDocument::Response, ClientKordo, 0);
    antwort.setContent(nullptr, PelmoraContent::getProtokollVersion());
    // The list goes in by way of a placeholder. A text node holding the list itself would have its
    // angle brackets escaped when written, so the word is written first and replaced in the
    // finished bytes, which leaves real elements inside the content.
    antwort.getContentElement().appendChild(antwort.createTextNode(QStringLiteral("INHALT")));
    const QByteArray ganz = antwort.toByteArray().replace("INHALT", liste.toUtf8());
    // Derives the closing tag from the list's opening one. For "<artikelliste><artikel ..." the
    // part before the first '>' is "<artikelliste", without its first character "artikelliste",
    // and the result "</artikelliste>". This works as long as the root element of the list has no
    // attributes.
    const QByteArray ende = "</" + liste.section(QLatin1Char('>'), 0, 0).mid(1).toUtf8() + '>';

    QTest::newRow("sound reply") << ganz << QString() << erwartet;
    // Moves the list from the element's body into an attribute. The '>' in front of the
    // placeholder is part of the search text, so value="..." is inserted before the tag closes.
    // Escaping is needed here because the list's own quotes and brackets would end the attribute.
    // The same entries are expected as from the sound reply.
    QTest::newRow("list as text in value")
        << antwort.toByteArray().replace(">INHALT<", QByteArray(" value=\"") + liste.toHtmlEscaped().toUtf8() + "\"><")
        << QString() << erwartet;
    // With "menge=" as schnitt the bytes end in the middle of a line's tag, at a moment when the
    // first document has been opened but not finished. The article test passes an empty schnitt
    // and so has no such row. The text must occur in the list, and the cut is made at its first
    // occurrence.
    if (!schnitt.isEmpty())
        QTest::newRow("cut off inside the list") << ganz.left(ganz.indexOf(schnitt)) << QString() << QString();
    // Here each entry has arrived complete and just the closing tag of the list is missing. A
    // reader that hands out entries as they come would return them all, whereas the expected
    // result is nothing.
    QTest::newRow("cut off before the list's end") << ganz.left(ganz.indexOf(ende)) << QString() << QString();
    // The list itself is intact, and the mismatched end tag is met after it has been read.
    // replace() changes the array it is called on, so the row works on a copy and ganz stays
    // usable for the rows that follow.
    QTest::newRow("broken behind the list") << QByteArray(ganz).replace("</content>", "</inhalt>") << QString()
                                            << QString();
    // The replacement applies to each lower-case occurrence in the message, so opening and closing
    // tags still match and the XML remains well formed. What makes the reply unacceptable is the
    // name, not its syntax.
    QTest::newRow("foreign root") << QByteArray(ganz).replace("pelmora", "kesvan") << QString() << QString();
    // This row has no raw body. The test then relies on the content it set itself together with
    // the error message, so the reply holds a readable list and a refusal at once, and the refusal
    // has to win.
    QTest::newRow("server error beside the list") << QByteArray() << QStringLiteral("nicht erlaubt") << QString();
}

} // namespace

// Each private slot is a test, and a slot of the same name ending in _data supplies its rows. Qt
// Test calls the _data slot before init() and then init(), the test and cleanup() for each row.
// Data slots therefore see the real clock and cannot rely on what init() prepares, but they can
// use the server started in initTestCase().
class TestPelmoraClientRequest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void config();
    void configFailure();
    void zahlenOhneSinn_data();
    void zahlenOhneSinn();
    void createAuftrag_data();
    void createAuftrag();
    void replyIsReadWithClockDifference();
    void updateBeleg_data();
    void updateBeleg();
    void deleteAuftrag();
    void belegBemerkung();
    void belegBemerkungWithoutDocument();
    void reklamation();

    void artikelListe_data();
    void artikelListe();
    void artikelListeEmptyQuery();
    void artikelListeOfBrokenReply_data();
    void artikelListeOfBrokenReply();
    void belegListe();
    void belegListeOfBrokenReply_data();
    void belegListeOfBrokenReply();
    void belegZahlenOhneSinn_data();
    void belegZahlenOhneSinn();
    void einzelnerBeleg_data();
    void einzelnerBeleg();
    void wartezustand_data();
    void wartezustand();
    void rechnungen();
    void tourFahrtListe_data();
    void tourFahrtListe();
    void positionsListe();
    void pfandPositionsListe();
    void reklamationsListe();

    void failure_data();
    void failure();

    void gruppenTitel_data();
    void gruppenTitel();
    void gruppiereBelege_data();
    void gruppiereBelege();
    void gruppiereBelegeCopies();

private:
    // The profile comes from the running server, so requests can be built once initTestCase() has
    // started it.
    PelmoraClientSettings::Profil profil() const { return m_server.profil(); }

    // initTestCase() hands out the address of this member as the shared settings, so it has to
    // live as long as requests are made. Tests change the time-out through it, and init() puts it
    // back.
    TestSettings m_settings;
    TestPelmoraServer m_server;
};

void TestPelmoraClientRequest::initTestCase()
{
    // QSignalSpy stores signal arguments as variants and needs the state type registered to do so.
    // Without this the checks through zustaende(spy) would have no usable values.
    qRegisterMetaType<PelmoraClientConnector::State>();
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    PelmoraClientSettings::instance(&m_settings);
    // When a check in initTestCase() fails, Qt Test does not run the test functions, so a server
    // that cannot start gives one clear failure instead of a time-out in each test.
    QVERIFY(m_server.start());
}

void TestPelmoraClientRequest::init()
{
    // Client and server read one clock, frozen at a whole second as time
    // stamps are written, so that the clock check sees no difference.
    QDateTime jetzt = QDateTime::currentDateTime();
    // A QTime made of three values has 0 milliseconds: 14:30:15.789 becomes 14:30:15.000.
    jetzt.setTime(QTime(jetzt.time().hour(), jetzt.time().minute(), jetzt.time().second()));
    TzClock::setJetzt(jetzt);
    // configFailure() and failure() shorten the time-out to 150 ms. Resetting it here, and not at
    // the end of those tests, also covers the case that one of them stops at a failed check.
    m_settings.setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    m_server.clearAntworten();
    m_server.clearEmpfangen();
    // The picture cache is a singleton and outlives the test. belegBemerkung() and belegListe()
    // both expect picture 901 in it; without clearing, the second could pass on the picture stored
    // by the first.
    PelmoraBildCache::instance()->clear();
}

void TestPelmoraClientRequest::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so the frozen time does not reach the next
    // data slot.
    TzClock::reset();
}

// Follows one successful exchange from end to end: the message the server saw, the configuration
// returned, the version written back and the states reported on the way.
void TestPelmoraClientRequest::config()
{
    m_server.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitInhalt(datei("protocol/config_kordo.xml")));
    PelmoraClientRequest request(profil(), ClientKordo);
    QSignalSpy spy(&request, &PelmoraClientRequest::stateChanged);

    // The version goes both ways. The caller's value goes in and the one from the reply comes out,
    // so the check for 59 further down shows that it was overwritten. configFailure() expects the
    // same 59 from a reply that carries an error instead of a configuration, so the number belongs
    // to the message and not to the config file.
    TzVersion version(3, 2, 1, 0);
    const PelmoraConfig config = request.getConfig(PelmoraConfig(), version);

    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.requestKey, QStringLiteral("config"));
    QCOMPARE(empfang.attribut(QStringLiteral("client")), QStringLiteral("kordo"));
    QCOMPARE(empfang.attribut(QStringLiteral("username")), QStringLiteral("4711"));
    QCOMPARE(empfang.inhalt.documentElement().tagName(), QStringLiteral("config"));

    QVERIFY(!request.hasFehler());
    QVERIFY(!request.hasServerMeldung());
    // The call was given an empty PelmoraConfig, so a valid configuration and its country have to
    // come from the reply.
    QVERIFY(config.isGueltig());
    QCOMPARE(config.getKordo().getLand(), QStringLiteral("AUT"));
    QCOMPARE(version.major, 59);
    // Two reports are expected, the waiting one and the final one, both with state 0. A failed
    // exchange ends on 1, 2 or 3 instead, see failure_data(). The extra parentheses are needed
    // because the preprocessor would otherwise take the commas in the braces for further macro
    // arguments.
    QCOMPARE(zustaende(spy), (Zustaende{{0, kWarten}, {0, kEnde}}));
}

// Each refused row holds one bad figure, and angabe repeats it exactly as it is written in the
// XML, since the message quotes the attribute with its original text and not a converted number.
void TestPelmoraClientRequest::zahlenOhneSinn_data()
{
    QTest::addColumn<QString>("attribute"); // of the article
    QTest::addColumn<QString>("kind");      // a child of the article; empty: none
    QTest::addColumn<QString>("angabe");    // what the words name; empty: the answer is taken
    QTest::newRow("unendlicher Satz") << "mwst=\"inf\"" << "" << "mwst=\"inf\"";
    // 1e308 still fits into a double and is finite, so a test for infinity or NaN lets it through.
    // This row needs a limit on the size of the rate.
    QTest::newRow("Satz 1e308") << "mwst=\"1e308\"" << "" << "mwst=\"1e308\"";
    // The row's name gives the limit as 80 %, and 81 is the next whole number above it. The rate
    // 19 in the last row is accepted.
    QTest::newRow("Satz über 80 %") << "mwst=\"81\"" << "" << "mwst=\"81\"";
    QTest::newRow("negativer Preis") << "listenpreis=\"-5\"" << "" << "listenpreis=\"-5\"";
    QTest::newRow("Preis ohne Ende") << "listenpreis=\"99999999999999999999\"" << ""
                                     << "listenpreis=\"99999999999999999999\"";
    // The figure sits in a child element this time. The quantity and the gross price beside it are
    // good, so the message has to pick out nettopreis.
    QTest::newRow("Staffel ohne Zahl") << "" << "<staffel menge=\"5\" nettopreis=\"NaN\" bruttopreis=\"1,19\"/>"
                                       << "nettopreis=\"NaN\"";
    // The stock and the suppliers' offers of the answer: no stock of 0 and
    // no supplier's price of 0,00 is made up of them.
    QTest::newRow("Bestand unendlich") << "" << "<lagerinfo filialid=\"1\" bestand=\"inf\" status=\"ja\"/>"
                                       << "bestand=\"inf\"";
    QTest::newRow("Ersatzbestand 1e99") << "" << "<lagerinfo filialid=\"1\" ersatzbestand=\"1e99\" status=\"ja\"/>"
                                        << "ersatzbestand=\"1e99\"";
    QTest::newRow("Lieferantenpreis ohne Zahl")
        << "" << "<multiplexerlieferant id=\"4\" name=\"Nord\" nettopreis=\"abc\"/>" << "nettopreis=\"abc\"";
    QTest::newRow("negativer Lieferantenpreis")
        << "" << "<multiplexerlieferant id=\"4\" name=\"Nord\" nettopreis=\"-5\"/>" << "nettopreis=\"-5\"";
    // The supplier's own price of 3 is valid and the bad quantity lies one level deeper, in the
    // price step. The check has to go down into the children of a child.
    QTest::newRow("Lieferantenstaffel NaN")
        << "" << "<multiplexerlieferant id=\"4\" name=\"Nord\" nettopreis=\"3\"><staffel menge=\"NaN\"/>"
                 "</multiplexerlieferant>"
        << "menge=\"NaN\"";
    // A stock below zero is accepted, while a negative price is refused. The limits thus belong to
    // the kind of figure, and a common "not below 0" rule for all numbers would break this row.
    QTest::newRow("Bestand unter null") << "" << "<lagerinfo filialid=\"1\" bestand=\"-2\" status=\"nein\"/>" << "";
    QTest::newRow("Verkaufseinheit 1e99") << "verkaufseinheit=\"1e99\"" << "" << "verkaufseinheit=\"1e99\"";
    // The accepted counterpart to the rows above: the same attributes with sensible values,
    // including a decimal comma in 12,50 and 1,19.
    QTest::newRow("gültige Zahlen") << "mwst=\"19\" listenpreis=\"12,50\""
                                    << "<staffel menge=\"5\" nettopreis=\"1\" bruttopreis=\"1,19\"/>" << "";
}

// An article answer with a figure that makes no sense is refused as a
// whole, in words that name the article and the figure: no line, no total
// is made of it.
void TestPelmoraClientRequest::zahlenOhneSinn()
{
    QFETCH(QString, attribute);
    QFETCH(QString, kind);
    QFETCH(QString, angabe);
    // The second article, OC91, has nothing wrong with it. It is there so that a refusal can be
    // told from leaving out the bad entry: dropping just OC90 would give 1 article, while the
    // refused answer must give 0 and the accepted one 2.
    const QString artikel = QStringLiteral("<artikelliste><artikel anfrageid=\"0\" id=\"10\" typ=\"artikel\" "
                                           "artikelnummer=\"OC90\" hersteller=\"Knecht\" %1>%2</artikel>"
                                           "<artikel anfrageid=\"0\" id=\"11\" artikelnummer=\"OC91\"/>"
                                           "</artikelliste>")
                                .arg(attribute, kind);
    m_server.setAntwort(RequestArtikelAnfrage, TestPelmoraServer::Antwort::mitInhalt(artikel));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraArtikelListe liste = request.getArtikelListe(QStringLiteral("OC90"), 0, QString(), Menge(1.0));
    pruefeUebernahme(request, liste.getAnzahl(), 2,
                     angabe.isEmpty()
                         ? QString()
                         : QStringLiteral("Die Antwort von Pelmora-Server %1 enthält beim Artikel OC90 die Angabe %2, "
                                          "die kein gültiger Preis, Satz und keine gültige Menge ist. Die Antwort "
                                          "wurde nicht übernommen; der Warenkorb ist unverändert. Wenden Sie sich an "
                                          "Ihren Großhändler.")
                               .arg(m_server.serverText(), angabe));
}

// Separates the two ways in which getting the configuration can fail. A refusal by the server is a
// message and no error, and the version of the reply is still taken over. Silence is an error, and
// the version is emptied.
void TestPelmoraClientRequest::configFailure()
{
    m_server.setAntwort(RequestConfig, TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("gesperrt")));
    PelmoraClientRequest request(profil(), ClientKordo);

    TzVersion version(3, 2, 1, 0);
    const PelmoraConfig config = request.getConfig(PelmoraConfig(), version);
    QVERIFY(!config.isGueltig());
    QVERIFY(request.hasServerMeldung());
    QVERIFY(request.getServerMeldung().endsWith(QStringLiteral("gesperrt")));
    QVERIFY(!request.hasFehler());
    // The reply said which version it speaks even though it refused.
    QCOMPARE(version.major, 59);

    // Without any reply the version stays the empty one.
    m_settings.setServerTimeOut(150);
    m_server.setAntwort(RequestConfig, TestPelmoraServer::Antwort::stille());
    // The first exchange left 59 in the variable. A fresh value that is not empty makes sure that
    // the zeros found below were written by the failed call.
    version = TzVersion(3, 2, 1, 0);
    request.getConfig(PelmoraConfig(), version);
    QVERIFY(request.hasFehler());
    QCOMPARE(version.major, TzVersion(0).major);
    QCOMPARE(version.minor, TzVersion(0).minor);
    QCOMPARE(version.patch, TzVersion(0).patch);
}

// createAuftrag() gets a list of documents back and picks an order from it. The rows vary what the
// list contains and name the id expected, with 0 standing for an order that was never filled.
void TestPelmoraClientRequest::createAuftrag_data()
{
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("kostenstelle");
    QTest::addColumn<int>("multiplexerId");

    QTest::newRow("order with everything") << datei("protocol/belegliste_auftrag.xml") << 4711
                                           << "Werkstatt 2" << 7;
    // The delivery note comes first and has to be passed over, and of the orders 8 and 9 the
    // earlier one counts. The result is 8, so the choice goes by kind and then by position in the
    // list.
    QTest::newRow("first of two orders")
        << belegliste({beleg("lieferschein", 3), auftrag(8, "geliefert"), auftrag(9, QString())}) << 8 << "" << 0;
    QTest::newRow("no order") << belegliste({beleg("lieferschein", 3)}) << 0 << "" << 0;
    QTest::newRow("empty list") << belegliste({}) << 0 << "" << 0;
}

void TestPelmoraClientRequest::createAuftrag()
{
    QFETCH(QString, antwort);
    QFETCH(int, id);
    QFETCH(QString, kostenstelle);
    QFETCH(int, multiplexerId);
    m_server.setAntwort(RequestCreateAuftrag, TestPelmoraServer::Antwort::mitInhalt(antwort));

    PelmoraAuftragsAnfrage anfrage(PelmoraAuftragsAnfrage::Bestellung);
    anfrage.setBestellnummer(QStringLiteral("WS-0815"));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraAuftrag ergebnis = request.createAuftrag(anfrage);

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("createauftrag"));
    QCOMPARE(empfang.inhalt.documentElement().tagName(), QStringLiteral("auftrag"));
    QCOMPARE(empfang.inhalt.documentElement().attribute(QStringLiteral("bestellnummer")), QStringLiteral("WS-0815"));

    // This holds for the rows without an order too. A list that contains none is not reported as
    // an error, so a caller has to look at the id of the result.
    QVERIFY(!request.hasFehler());
    QCOMPARE(ergebnis.getId(), id);
    QCOMPARE(ergebnis.getKostenstelle(), kostenstelle);
    QCOMPARE(ergebnis.getMultiplexerLieferantId(), multiplexerId);
    // The supplier's details are in the data file alone; the lists built by the helpers have none,
    // so their rows stop at the check for 0.
    if (multiplexerId) {
        QCOMPARE(ergebnis.getMultiplexerLieferantName(), QStringLiteral("Teilegross Nord"));
        QCOMPARE(ergebnis.getMultiplexerLieferantBestellnummer(), QStringLiteral("TN-55812"));
        QCOMPARE(ergebnis.getBelegnummer(), QStringLiteral("A-2026-004711"));
    }
}

// Reads the same document twice, once from a server in step with the client and once from one
// whose clock is ahead, and compares the creation times that come out.
void TestPelmoraClientRequest::replyIsReadWithClockDifference()
{
    // A server whose clock runs five minutes ahead stamps its documents five
    // minutes late; the client reads them in its own time.
    const QString antwort = datei("protocol/belegliste_auftrag.xml");
    PelmoraClientRequest request(profil(), ClientKordo);
    m_server.setAntwort(RequestCreateAuftrag, TestPelmoraServer::Antwort::mitInhalt(antwort));
    const PelmoraAuftrag gleich = request.createAuftrag(PelmoraAuftragsAnfrage());

    TestPelmoraServer::Antwort voraus = TestPelmoraServer::Antwort::mitInhalt(antwort);
    // 300 seconds are accepted and corrected. The "clock too far off" row of failure_data() uses
    // 601 seconds and is refused, so the permitted difference lies between the two.
    voraus.zeitVersatz = 300;
    m_server.setAntwort(RequestCreateAuftrag, voraus);
    const PelmoraAuftrag versetzt = request.createAuftrag(PelmoraAuftragsAnfrage());

    QVERIFY(!request.hasFehler());
    QCOMPARE(gleich.getId(), 4711);
    QCOMPARE(versetzt.getId(), 4711);
    QVERIFY(gleich.getErstellt(1).isValid());
    // secsTo() counts from the shifted time to the unshifted one, so +300 means the shifted
    // document is read as five minutes earlier. A stamp of 12:05 from the fast server becomes
    // 12:00 for the client, although the text of both replies is the same.
    QCOMPARE(versetzt.getErstellt(1).toQDateTime().secsTo(gleich.getErstellt(1).toQDateTime()), qint64(300));
}

// updateBeleg() returns a document when the reply is a list with exactly one entry. With two
// entries there is no telling which is meant, and the result is as empty as with none. A bare
// document outside a list does not count either.
void TestPelmoraClientRequest::updateBeleg_data()
{
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<int>("id");

    QTest::newRow("one document") << belegliste({beleg("auftrag", 12)}) << 12;
    QTest::newRow("one invoice") << belegliste({rechnung(13, "10,00", "0,00")}) << 13;
    QTest::newRow("two documents") << belegliste({beleg("auftrag", 12), beleg("auftrag", 14)}) << 0;
    QTest::newRow("none") << belegliste({}) << 0;
    QTest::newRow("no list") << QStringLiteral("<beleg typ=\"auftrag\" id=\"12\"/>") << 0;
}

void TestPelmoraClientRequest::updateBeleg()
{
    QFETCH(QString, antwort);
    QFETCH(int, id);
    m_server.setAntwort(RequestBelegUpdate, TestPelmoraServer::Antwort::mitInhalt(antwort));

    PelmoraClientRequest request(profil(), ClientKordo);
    // The request is for order 12 in each row, yet the row "one invoice" expects invoice 13. The
    // result is whatever single document the reply holds and is not compared with the kind or id
    // that was asked for.
    const PelmoraBelegWrapper ergebnis = request.updateBeleg(PelmoraBelegUpdate(2, PelmoraBeleg::Auftrag, 12));

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("belegupdate"));
    const QDomElement inhalt = empfang.inhalt.documentElement();
    QCOMPARE(inhalt.tagName(), QStringLiteral("beleg"));
    QCOMPARE(inhalt.attribute(QStringLiteral("update")), QStringLiteral("2"));
    QCOMPARE(inhalt.attribute(QStringLiteral("id")), QStringLiteral("12"));

    QVERIFY(!request.hasFehler());
    QCOMPARE(ergebnis.isNull(), id == 0);
    // Rows with id 0 expect a null wrapper, which must not be dereferenced.
    if (id)
        QCOMPARE(ergebnis->getId(), id);
}

void TestPelmoraClientRequest::deleteAuftrag()
{
    m_server.setAntwort(RequestBelegUpdate, TestPelmoraServer::Antwort::mitInhalt(belegliste({beleg("auftrag", 31)})));
    PelmoraClientRequest request(profil(), ClientKordo);
    // The order of arguments differs from the constructor used in updateBeleg(): here it is kind,
    // id, update, there update, kind, id. The values 1 and 31 are told apart in the checks below,
    // so a swap on the way would show.
    const PelmoraBelegWrapper ergebnis = request.deleteAuftrag(PelmoraBeleg::Auftrag, 31, 1);

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("belegupdate"));
    // The object starts with an entry of its own made of the three zeros, and fromXml() adds the
    // received one behind it. That is why 2 entries are expected and the checks look at index 1.
    PelmoraBelegUpdate gesendet(0, 0, 0);
    QVERIFY(gesendet.fromXml(empfang.inhalt.documentElement(), 0, PelmoraContent::getProtokollVersion()));
    const QList<PelmoraBelegUpdate::Eintrag> eintraege = gesendet.getEintraege();
    QCOMPARE(eintraege.size(), 2);
    QCOMPARE(eintraege.at(1).update, 1);
    QCOMPARE(eintraege.at(1).typ, int(PelmoraBeleg::Auftrag));
    QCOMPARE(eintraege.at(1).id, 31);
    QVERIFY(!ergebnis.isNull());
    QCOMPARE(ergebnis->getId(), 31);
}

// Sends a remark with two pictures and checks three things: how text and pictures are written into
// the message, which document comes back, and which of its pictures end up in the cache.
void TestPelmoraClientRequest::belegBemerkung()
{
    // The server answers with the document, its remarks and their pictures:
    // those go into the picture cache.
    m_server.setAntwort(RequestBelegBemerkung,
                        TestPelmoraServer::Antwort::mitInhalt(datei("protocol/belegliste_auftrag.xml")));
    // value(0) gives a null wrapper when the list is empty, where first() would not be allowed.
    // The check below it catches a document that could not be read before it reaches the request.
    const PelmoraBelegWrapper dokument = liesListe(belegliste({beleg("auftrag", 4711)})).getBelege().value(0);
    QVERIFY(!dokument.isNull());

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegWrapper ergebnis = request.setBelegBemerkung(
        dokument, QStringLiteral("  Bitte Altteil mitnehmen \n"), {bild(Qt::red), bild(Qt::blue)});

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("belegbemerkung"));
    const QDomElement inhalt = empfang.inhalt.documentElement();
    QCOMPARE(inhalt.tagName(), QStringLiteral("belegbemerkung"));
    QCOMPARE(inhalt.attribute(QStringLiteral("typ")), QStringLiteral("auftrag"));
    QCOMPARE(inhalt.attribute(QStringLiteral("id")), QStringLiteral("4711"));
    QCOMPARE(inhalt.attribute(QStringLiteral("text")), QStringLiteral("Bitte Altteil mitnehmen"));
    const QDomNodeList bilder = inhalt.elementsByTagName(QStringLiteral("bild"));
    QCOMPARE(bilder.size(), 2);
    // A new picture has no id yet, so it is sent without the attribute and with its data as the
    // element's text.
    QVERIFY(!bilder.at(0).toElement().hasAttribute(QStringLiteral("id")));
    QVERIFY(!bilder.at(0).toElement().text().trimmed().isEmpty());

    QVERIFY(!ergebnis.isNull());
    QCOMPARE(ergebnis->getId(), 4711);
    PelmoraBildCache *cache = PelmoraBildCache::instance();
    // The wrapper with an empty TzImage is just a key for the lookup; the number 901 decides.
    QVERIFY(cache->hasBilder({PelmoraBildCache::Bild(901, TzImage())}));
    // The picture that came without data cannot be kept.
    QVERIFY(!cache->hasBilder({PelmoraBildCache::Bild(902, TzImage())}));
}

// A null document is caught before anything is sent. The request reports an error of its own, and
// the server's counter stays at 0.
void TestPelmoraClientRequest::belegBemerkungWithoutDocument()
{
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegWrapper ergebnis =
        request.setBelegBemerkung(PelmoraBelegWrapper(), QStringLiteral("Text"), QList<TzImage>());
    QVERIFY(ergebnis.isNull());
    QVERIFY(request.hasFehler());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

// The complaint that is sent holds a line id and a reason. The number 88, the document number and
// the reason for rejection are in the reply alone, so the checks at the end show that the result
// was read from the reply and is not the caller's object handed back.
void TestPelmoraClientRequest::reklamation()
{
    m_server.setAntwort(RequestReklamation,
                        TestPelmoraServer::Antwort::mitInhalt(QStringLiteral(
                            "<reklamation reklamationsid=\"88\" belegnummer=\"L-7001\" positionsid=\"3001\" "
                            "menge=\"1\" grund=\"Geräusch\" ablehnungsgrund=\"Einbaufehler\"/>")));
    PelmoraReklamation reklamation;
    reklamation.setPositionsId(3001);
    reklamation.setGrund(QStringLiteral("Geräusch"));

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraReklamation ergebnis = request.createReklamation(reklamation);

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("reklamation"));
    const QDomElement inhalt = empfang.inhalt.documentElement();
    QCOMPARE(inhalt.tagName(), QStringLiteral("reklamation"));
    QCOMPARE(inhalt.attribute(QStringLiteral("positionsid")), QStringLiteral("3001"));
    QCOMPARE(inhalt.attribute(QStringLiteral("grund")), QStringLiteral("Geräusch"));

    QCOMPARE(ergebnis.getReklamationsId(), 88);
    QCOMPARE(ergebnis.getBelegnummer(), QStringLiteral("L-7001"));
    QCOMPARE(ergebnis.getAblehnungsgrund(), QStringLiteral("Einbaufehler"));
}

// One table serves four ways to ask for articles. variante picks the call in artikelListe(), and
// the other columns say what the server must find in the query. The ids and quantities of the
// calls are written out in the test itself, so a change there has to be made here as well.
void TestPelmoraClientRequest::artikelListe_data()
{
    QTest::addColumn<int>("variante");
    QTest::addColumn<QString>("hersteller");
    QTest::addColumn<QList<int>>("indizes");
    QTest::addColumn<int>("suchTyp");
    QTest::addColumn<int>("artikelId");
    QTest::addColumn<int>("einspeiserId");
    QTest::addColumn<QString>("erwarteterHersteller");
    QTest::addColumn<bool>("ersatz");
    QTest::addColumn<bool>("online");
    QTest::addColumn<double>("menge");

    // 0: one article id, 1: a list of articles, 2: a search, 3: substitutes
    QTest::newRow("one article by id") << 0 << "" << QList<int>{4711} << 2 << 4711 << 0 << "" << false << true << 3.0;
    // The indexes 1 and 5 leave a gap on purpose: they must arrive unchanged and not be renumbered
    // to 0 and 1. The columns describe the first entry; the second is checked separately in the
    // test.
    QTest::newRow("articles by id") << 1 << "" << QList<int>{1, 5} << 2 << 100 << 0 << "" << false << false << 2.0;
    QTest::newRow("search with a maker") << 2 << "Mahle" << QList<int>{0} << 0 << 0 << 0 << "Mahle" << false << false
                                         << 4.0;
    // A maker given as a positive whole number is taken as a supplier's id: "17" is sent as id 17
    // with an empty maker. The next two rows mark the border: "0" and "-3" are numbers as well but
    // stay text in the maker field, with the id at 0.
    QTest::newRow("maker text 17 is a supplier id") << 2 << "17" << QList<int>{0} << 0 << 0 << 17 << "" << false
                                                    << false << 4.0;
    QTest::newRow("maker text 0 stays a maker") << 2 << "0" << QList<int>{0} << 0 << 0 << 0 << "0" << false << false
                                                << 4.0;
    QTest::newRow("maker text -3 stays a maker") << 2 << "-3" << QList<int>{0} << 0 << 0 << 0 << "-3" << false
                                                 << false << 4.0;
    QTest::newRow("substitutes") << 3 << "" << QList<int>{0} << 2 << 815 << 0 << "" << true << false << 0.0;
}

void TestPelmoraClientRequest::artikelListe()
{
    QFETCH(int, variante);
    QFETCH(QString, hersteller);
    QFETCH(QList<int>, indizes);
    QFETCH(int, suchTyp);
    QFETCH(int, artikelId);
    QFETCH(int, einspeiserId);
    QFETCH(QString, erwarteterHersteller);
    QFETCH(bool, ersatz);
    QFETCH(bool, online);
    QFETCH(double, menge);

    // The reply is built with the index of the first entry as its anfrageid. The articles are
    // later looked up under that index, so a fixed number would leave the lookup empty in some
    // rows.
    const int index = indizes.first();
    m_server.setAntwort(RequestArtikelAnfrage,
                        TestPelmoraServer::Antwort::mitInhalt(
                            QStringLiteral("<artikelliste><artikel anfrageid=\"%1\" id=\"10\" typ=\"artikel\" "
                                           "artikelnummer=\"OC90\" hersteller=\"Knecht\"/></artikelliste>")
                                .arg(index)));
    PelmoraClientRequest request(profil(), ClientKordo);
    PelmoraArtikelListe liste;
    switch (variante) {
    // A query for one article uses the article's id as its index as well, which is why the table
    // expects the index 4711 here and artikelListeEmptyQuery() expects 1 for article 1.
    case 0:
        liste = request.getArtikelListe(4711, Menge(3.0), true);
        break;
    case 1: {
        PelmoraClientRequest::ArtikelPosition erste;
        erste.index = 1;
        erste.artikelId = 100;
        erste.menge = Menge(2.0);
        PelmoraClientRequest::ArtikelPosition zweite;
        zweite.index = 5;
        zweite.artikelId = 200;
        zweite.menge = Menge(1.0);
        liste = request.getArtikelListe({erste, zweite}, false);
        break;
    }
    // The search text has blanks at both ends and one in the middle. The outer ones have to go and
    // the inner one has to stay, so "OC 90" is expected further down.
    case 2:
        liste = request.getArtikelListe(QStringLiteral("  OC 90 "), PelmoraArtikelAnfrage::Anfangssuche, hersteller,
                                        Menge(4.0));
        break;
    default:
        liste = request.getErsatzartikelListe(815);
        break;
    }

    QCOMPARE(m_server.anzahlEmpfangen(), 1);
    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("artikelanfrage"));
    const PelmoraArtikelAnfrage gesendet = gesendeteArtikelAnfrage(empfang);
    // The same indexes are checked twice, in the message the server read and in the copy of the
    // query the request keeps for its caller.
    QCOMPARE(gesendet.getIndizes(), indizes);
    QCOMPARE(request.getArtikelAnfrage().getIndizes(), indizes);
    QCOMPARE(gesendet.getSuchTyp(index), suchTyp);
    QCOMPARE(gesendet.getArtikelID(index), artikelId);
    QCOMPARE(gesendet.getEinspeiserID(index), einspeiserId);
    QCOMPARE(gesendet.getHersteller(index), erwarteterHersteller);
    QCOMPARE(gesendet.getErsatzartikelSuche(index), ersatz);
    QCOMPARE(gesendet.getForceOnlineCheck(index), online);
    QCOMPARE(gesendet.getMenge(index).toDouble(), menge);
    // The second entry of the list has another id and quantity than the first. Without these lines
    // a query that repeated the first entry for index 5 would go unnoticed.
    if (variante == 1) {
        QCOMPARE(gesendet.getArtikelID(5), 200);
        QCOMPARE(gesendet.getMenge(5).toDouble(), 1.0);
        QCOMPARE(gesendet.getSuchTyp(5), 2);
    }
    if (variante == 2)
        QCOMPARE(gesendet.getSuchmuster(index), QStringLiteral("OC 90"));

    QVERIFY(!request.hasFehler());
    const QList<PelmoraArtikelWrapper> artikel = liste.getArtikel(index);
    QCOMPARE(artikel.size(), 1);
    QCOMPARE(artikel.first()->getId(), 10);
    QCOMPARE(artikel.first()->getArtikelnummer(), QStringLiteral("OC90"));
}

// A query without entries must not cost an exchange, but it still has to replace the state of the
// previous one: the stored query becomes empty, and the old message is gone.
void TestPelmoraClientRequest::artikelListeEmptyQuery()
{
    // A failed exchange first, so that the empty query has texts to clear.
    m_server.setAntwort(RequestArtikelAnfrage, TestPelmoraServer::Antwort::mitFehlermeldung(QStringLiteral("nein")));
    PelmoraClientRequest request(profil(), ClientKordo);
    request.getArtikelListe(1, Menge(1.0), false);
    QVERIFY(request.hasServerMeldung());
    QCOMPARE(request.getArtikelAnfrage().getIndizes(), QList<int>{1});
    // Forgets the failed exchange on the server's side, so that a count of 0 below speaks for the
    // empty query alone.
    m_server.clearEmpfangen();

    // The spy is attached after the first exchange, whose reports would otherwise be counted. An
    // empty query reports no state at all, not even waiting.
    QSignalSpy spy(&request, &PelmoraClientRequest::stateChanged);
    const PelmoraArtikelListe liste = request.getArtikelListe(PelmoraArtikelAnfrage());
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(liste.getAnzahl(), 0);
    QCOMPARE(request.getArtikelAnfrage().getAnzahl(), 0);
    QVERIFY(!request.hasServerMeldung());
    QVERIFY(!request.hasFehler());

    // An empty list of articles is an empty query as well.
    request.getArtikelListe(QList<PelmoraClientRequest::ArtikelPosition>(), true);
    QCOMPARE(m_server.anzahlEmpfangen(), 0);
}

void TestPelmoraClientRequest::artikelListeOfBrokenReply_data()
{
    // The expected text "1:10 2:11" has the form anfrageid:id for each article, joined by blanks,
    // the way the test puts it together from the list it gets.
    zeilenKaputterAntworten(QStringLiteral("<artikelliste><artikel anfrageid=\"1\" id=\"10\"/>"
                                           "<artikel anfrageid=\"2\" id=\"11\"/></artikelliste>"),
                            QByteArray(), QStringLiteral("1:10 2:11"));
}

// Articles of a reply that turns out broken, foreign or refused after they
// were read are not handed out.
void TestPelmoraClientRequest::artikelListeOfBrokenReply()
{
    QFETCH(QByteArray, roh);
    QFETCH(QString, fehlermeldung);
    QFETCH(QString, erwartet);

    // This content with its single article matters for the row that has no raw body. Were it
    // handed out in spite of the error message, the test would collect "1:10" and not the empty
    // text expected.
    TestPelmoraServer::Antwort antwort = TestPelmoraServer::Antwort::mitInhalt(
        QStringLiteral("<artikelliste><artikel anfrageid=\"1\" id=\"10\"/></artikelliste>"));
    antwort.fehlermeldung = fehlermeldung;
    antwort.rohBody = roh;
    m_server.setAntwort(RequestArtikelAnfrage, antwort);
    PelmoraClientRequest request(profil(), ClientKordo);
    // The two entries give index, article id and quantity. Their indexes 1 and 2 match the
    // anfrageid values in the reply.
    const PelmoraArtikelListe liste = request.getArtikelListe({{1, 100, Menge(1.0)}, {2, 200, Menge(1.0)}}, false);

    QStringList ids;
    for (const PelmoraArtikelWrapper &artikel : liste.getAlleArtikel())
        ids << QStringLiteral("%1:%2").arg(artikel->getAnfrageId()).arg(artikel->getId());
    QCOMPARE(ids.join(QLatin1Char(' ')), erwartet);
    // An empty list alone would look to the caller like "nothing found". Where no articles are
    // expected, an error or a server message has to be there too, and with a sound reply neither
    // may be.
    QCOMPARE(request.hasFehler() || request.hasServerMeldung(), erwartet.isEmpty());
}

// Sends a query with a filter and pictures, then follows the pictures of the reply into the cache.
void TestPelmoraClientRequest::belegListe()
{
    m_server.setAntwort(RequestBelegAnfrage,
                        TestPelmoraServer::Antwort::mitInhalt(datei("protocol/belegliste_auftrag.xml")));
    PelmoraBelegAnfrage anfrage;
    // The key 3 is the caller's own. The options set under the same key have to travel with it,
    // and the checks below find them at 0, because document queries are renumbered in the message.
    anfrage.addAnfrage(3, PelmoraBeleg::Auftrag);
    anfrage.setBilder(3, true);
    anfrage.setStatus(3, {PelmoraPosition::Reserviert});
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegListe liste = request.getBelegListe(anfrage);

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("beleganfrage"));
    QCOMPARE(empfang.inhalt.documentElement().tagName(), QStringLiteral("beleganfragen"));
    const PelmoraBelegAnfrage gesendet = gesendeteBelegAnfrage(empfang);
    QCOMPARE(gesendet.getAnzahl(), 1);
    QCOMPARE(gesendet.getTyp(0), int(PelmoraBeleg::Auftrag));
    QVERIFY(gesendet.getBilder(0));
    QCOMPARE(gesendet.getStatus(0), QSet<int>{PelmoraPosition::Reserviert});

    QVERIFY(!request.hasFehler());
    QCOMPARE(liste.getAnzahl(), 1);
    QCOMPARE(liste.getBelege().first()->getId(), 4711);
    // The remark pictures of the documents received are at hand for the views.
    const QList<PelmoraBildCache::Bild> bilder =
        PelmoraBildCache::instance()->getBilder({PelmoraBildCache::Bild(901, TzImage())});
    QVERIFY(!bilder.first().second.isNull());
}

// kopf adds attributes to the document and position to its line, so a row can place the bad figure
// in either. The reason expected is worded differently for the two: a document names amount or
// rate, a line also mentions the quantity.
void TestPelmoraClientRequest::belegZahlenOhneSinn_data()
{
    QTest::addColumn<QString>("kopf");     // attributes of the document
    QTest::addColumn<QString>("position"); // attributes of its line
    QTest::addColumn<QString>("fehler");   // why the document is not read; empty: the answer is taken

    // Inside this function beleg is the sentence with a gap for the figure and hides the helper of
    // the same name.
    const QString beleg = QStringLiteral("Der Beleg enthält die Angabe %1, die kein gültiger Betrag oder Satz ist.");
    const QString zeile = QStringLiteral("Die Position enthält die Angabe %1, die kein gültiger Betrag, Satz und "
                                         "keine gültige Menge ist.");
    // A line whose figures agree, 2 times 5 is 10. Rows with a fault in the document use it as it
    // is, and others append one attribute to it, so that the figure under test is the one thing
    // that can be refused.
    const QString gut = QStringLiteral("menge=\"2\" einzelpreis_netto=\"5\" positionspreis_netto=\"10\"");
    QTest::newRow("unendliche Summe") << "endpreis_brutto=\"inf\"" << gut << beleg.arg("endpreis_brutto=\"inf\"");
    QTest::newRow("bezahlt 1e308") << "bezahlt=\"1e308\"" << gut << beleg.arg("bezahlt=\"1e308\"");
    QTest::newRow("Summe ohne Zahl") << "endpreis_netto=\"abc\"" << gut << beleg.arg("endpreis_netto=\"abc\"");
    QTest::newRow("Positionspreis NaN") << "" << "menge=\"2\" positionspreis_brutto=\"NaN\""
                                        << zeile.arg("positionspreis_brutto=\"NaN\"");
    QTest::newRow("Einzelpreis ohne Zahl") << "" << "menge=\"2\" einzelpreis_brutto=\"abc\""
                                           << zeile.arg("einzelpreis_brutto=\"abc\"");
    QTest::newRow("Menge 1e99") << "" << "menge=\"1e99\"" << zeile.arg("menge=\"1e99\"");
    QTest::newRow("Belegrabatt unendlich") << "belegrabatt=\"inf\"" << gut << beleg.arg("belegrabatt=\"inf\"");
    QTest::newRow("Skonto NaN") << "skonto=\"NaN\"" << gut << beleg.arg("skonto=\"NaN\"");
    // A negative skonto is refused, while a negative belegrabatt is accepted as a surcharge
    // further down. The two rates need different lower limits.
    QTest::newRow("Skonto negativ") << "skonto=\"-5\"" << gut << beleg.arg("skonto=\"-5\"");
    QTest::newRow("effektives Skonto 1e308") << "skonto_effektiv=\"1e308\"" << gut
                                             << beleg.arg("skonto_effektiv=\"1e308\"");
    // The upper limit of the discount lies between the rows: 150 is refused here, and the last row
    // accepts 100.
    QTest::newRow("Belegrabatt über 100 %") << "belegrabatt=\"150\"" << gut << beleg.arg("belegrabatt=\"150\"");
    QTest::newRow("Belegrabatt ohne Zahl") << "belegrabatt=\"abc\"" << gut << beleg.arg("belegrabatt=\"abc\"");
    QTest::newRow("Mehrwertsteuer 1e308") << "" << gut + " mwst=\"1e308\"" << zeile.arg("mwst=\"1e308\"");
    QTest::newRow("Mehrwertsteuer unendlich") << "" << gut + " mwst=\"inf\"" << zeile.arg("mwst=\"inf\"");
    QTest::newRow("Mehrwertsteuer negativ") << "" << gut + " mwst=\"-5\"" << zeile.arg("mwst=\"-5\"");
    QTest::newRow("Mehrwertsteuer ohne Zahl") << "" << gut + " mwst=\"abc\"" << zeile.arg("mwst=\"abc\"");
    QTest::newRow("Skontierbarkeit NaN") << "" << gut + " skontierbarkeit=\"NaN\""
                                         << zeile.arg("skontierbarkeit=\"NaN\"");
    // One above the limit; skontierbarkeit="100" in the last row shows that 100 itself is still
    // accepted for such a share.
    QTest::newRow("Belegrabattierbarkeit 101") << "" << gut + " belegrabattierbarkeit=\"101\""
                                               << zeile.arg("belegrabattierbarkeit=\"101\"");
    QTest::newRow("Wiedereinlagerungsgebühr unendlich") << "" << gut + " wiedereinlagerungsgebuehr=\"inf\""
                                                        << zeile.arg("wiedereinlagerungsgebuehr=\"inf\"");
    QTest::newRow("Listenpreis ohne Zahl") << "" << gut + " listenpreis=\"abc\""
                                           << zeile.arg("listenpreis=\"abc\"");
    // A credit note's figures are negative; a document's discount below 0
    // is a surcharge.
    QTest::newRow("Zuschlag als Belegrabatt") << "belegrabatt=\"-3\"" << gut << "";
    // Gross total, quantity and line price are all below zero and all accepted. The line agrees in
    // itself, since -2 pieces at 5 make -10.
    QTest::newRow("Gutschrift") << "endpreis_brutto=\"-11,90\"" << "menge=\"-2\" positionspreis_netto=\"-10\""
                                << "";
    QTest::newRow("gültige Zahlen") << "endpreis_brutto=\"11,90\" skonto=\"2\" belegrabatt=\"100\""
                                    << gut + " mwst=\"19\" skontierbarkeit=\"100\" listenpreis=\"7,50\"" << "";
}

// A list of documents with a figure that makes no sense is refused as a
// whole, in words that name the document and the figure: before, the
// document was left out without a word (a total or price of no sense read
// as an invalid 0, or the document missing from the list).
void TestPelmoraClientRequest::belegZahlenOhneSinn()
{
    QFETCH(QString, kopf);
    QFETCH(QString, position);
    QFETCH(QString, fehler);
    // As in zahlenOhneSinn() a second, sound document follows the one under test. Leaving out A-10
    // would give 1 document; the refused answer has to give 0 and the accepted one 2.
    m_server.setAntwort(RequestBelegAnfrage,
                        TestPelmoraServer::Antwort::mitInhalt(
                            QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"10\" belegnummer=\"A-10\" %1>"
                                           "<position id=\"1\" typ=\"artikel\" artikelid=\"7\" %2/></beleg>"
                                           "<beleg typ=\"rechnung\" id=\"11\" belegnummer=\"R-11\"/></belegliste>")
                                .arg(kopf, position)));
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraBeleg::Auftrag);
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegListe liste = request.getBelegListe(anfrage);
    // The transfer itself went well, so a refusal over the contents is a message and not an error.
    QVERIFY(!request.hasFehler());
    // The message names the document by its number and, in brackets, by kind and id: "A-10
    // (auftrag 10)". The reason from the table is put in whole as the second argument. Both
    // arguments are filled in one step, so neither is searched for placeholders.
    pruefeUebernahme(request, liste.getAnzahl(), 2,
                     fehler.isEmpty()
                         ? QString()
                         : QStringLiteral("Die Antwort von Pelmora-Server %1 enthält Belege, die nicht gelesen werden "
                                          "konnten. Der Beleg A-10 (auftrag 10) konnte nicht gelesen werden. %2 Die "
                                          "Antwort wurde nicht übernommen. Wenden Sie sich an Ihren Großhändler.")
                               .arg(m_server.serverText(), fehler));
}

void TestPelmoraClientRequest::belegListeOfBrokenReply_data()
{
    // "10:1 11:0" means document 10 with one line and document 11 with none. The line count is
    // part of the result so that a document read without its contents does not pass. "menge=" cuts
    // the reply inside that one line.
    zeilenKaputterAntworten(QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"10\"><position id=\"1\" "
                                           "menge=\"1\"/></beleg><beleg typ=\"rechnung\" id=\"11\"/></belegliste>"),
                            QByteArray("menge="), QStringLiteral("10:1 11:0"));
}

// Documents of a reply that turns out broken, foreign or refused after they
// were read are not handed out; a sound reply gives them with their lines,
// also when its list comes as text.
void TestPelmoraClientRequest::belegListeOfBrokenReply()
{
    QFETCH(QByteArray, roh);
    QFETCH(QString, fehlermeldung);
    QFETCH(QString, erwartet);

    TestPelmoraServer::Antwort antwort = TestPelmoraServer::Antwort::mitInhalt(
        QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"10\"/></belegliste>"));
    antwort.fehlermeldung = fehlermeldung;
    antwort.rohBody = roh;
    m_server.setAntwort(RequestBelegAnfrage, antwort);
    PelmoraClientRequest request(profil(), ClientKordo);
    // This call sends several queries in one message, and the list that comes back is checked
    // independently of them. An empty Datum asks for the period of the last year.
    const PelmoraBelegListe liste = request.getWartezustandBelege(1, Datum());

    QStringList ids;
    for (const PelmoraBelegWrapper &beleg : liste.getBelege())
        ids << QStringLiteral("%1:%2").arg(beleg->getId()).arg(beleg->getPositionAnzahl(0));
    QCOMPARE(ids.join(QLatin1Char(' ')), erwartet);
    QCOMPARE(request.hasFehler() || request.hasServerMeldung(), erwartet.isEmpty());
}

// getBeleg() is held to the same rule as updateBeleg(): one document in the reply is returned,
// while two or none give a null wrapper, even if the first of the two is the one asked for.
void TestPelmoraClientRequest::einzelnerBeleg_data()
{
    QTest::addColumn<QString>("antwort");
    QTest::addColumn<bool>("bilder");
    QTest::addColumn<int>("id");

    QTest::newRow("one document") << belegliste({beleg("lieferschein", 77)}) << true << 77;
    QTest::newRow("one document without pictures") << belegliste({beleg("lieferschein", 77)}) << false << 77;
    QTest::newRow("two documents") << belegliste({beleg("lieferschein", 77), beleg("rechnung", 78)}) << true << 0;
    QTest::newRow("no document") << belegliste({}) << false << 0;
}

void TestPelmoraClientRequest::einzelnerBeleg()
{
    QFETCH(QString, antwort);
    QFETCH(bool, bilder);
    QFETCH(int, id);
    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::mitInhalt(antwort));

    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegWrapper ergebnis = request.getBeleg(PelmoraBeleg::Lieferschein, 77, bilder);

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("beleganfrage"));
    const PelmoraBelegAnfrage gesendet = gesendeteBelegAnfrage(empfang);
    QCOMPARE(gesendet.getAnzahl(), 1);
    QCOMPARE(gesendet.getTyp(0), int(PelmoraBeleg::Lieferschein));
    QCOMPARE(gesendet.getId(0), 77);
    QCOMPARE(gesendet.getBilder(0), bilder);
    // The lines are requested whether or not pictures are, so the row without pictures still
    // expects true here.
    QVERIFY(gesendet.getPositionen(0));

    QCOMPARE(ergebnis.isNull(), id == 0);
    if (id) {
        QCOMPARE(ergebnis->getId(), id);
        QCOMPARE(ergebnis->getTyp(), PelmoraBeleg::Lieferschein);
    }
}

// Each row describes the set of queries that one call puts into its message. The four lists run in
// parallel: entry i of typen, status, verrechnet and nurPelmora belongs to query i, and their
// lengths must agree.
void TestPelmoraClientRequest::wartezustand_data()
{
    QTest::addColumn<int>("modus");
    QTest::addColumn<bool>("mitDatum");
    QTest::addColumn<QList<int>>("typen");
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<QStringList>("verrechnet");
    QTest::addColumn<QList<bool>>("nurPelmora");

    const QList<int> drei{PelmoraBeleg::Auftrag, PelmoraBeleg::Lieferschein, PelmoraBeleg::Auftrag};
    const QList<int> fuenf{PelmoraBeleg::Auftrag, PelmoraBeleg::Auftrag, PelmoraBeleg::Lieferschein,
                           PelmoraBeleg::Auftrag, PelmoraBeleg::Angebot};
    // status as sorted keys ("" none); verrechnet "" unset, "F" false
    const QStringList statusDrei{"1,2,6", "", "5"};
    // Mode 1 extends the three queries to five: a query for orders with status 0 comes in at
    // position 1, and one for offers at the end. The other three keep their values. The inserted
    // query is also the one with nurPelmora set.
    const QStringList statusFuenf{"1,2,6", "0", "", "5", ""};
    QTest::newRow("mode 0, the last year") << 0 << false << drei << statusDrei << QStringList{"", "F", "F"}
                                           << QList<bool>{false, false, false};
    QTest::newRow("mode 0, changes since") << 0 << true << drei << statusDrei << QStringList{"", "F", "F"}
                                           << QList<bool>{false, false, false};
    QTest::newRow("mode 1, the last year") << 1 << false << fuenf << statusFuenf
                                           << QStringList{"", "F", "F", "F", "F"}
                                           << QList<bool>{false, true, false, false, false};
    QTest::newRow("mode 1, changes since") << 1 << true << fuenf << statusFuenf << QStringList{"", "F", "F", "F", "F"}
                                           << QList<bool>{false, true, false, false, false};
    QTest::newRow("mode 2 is like 0") << 2 << false << drei << statusDrei << QStringList{"", "F", "F"}
                                      << QList<bool>{false, false, false};
}

void TestPelmoraClientRequest::wartezustand()
{
    QFETCH(int, modus);
    QFETCH(bool, mitDatum);
    QFETCH(QList<int>, typen);
    QFETCH(QStringList, status);
    QFETCH(QStringList, verrechnet);
    QFETCH(QList<bool>, nurPelmora);

    m_server.setAntwort(RequestBelegAnfrage, TestPelmoraServer::Antwort::mitInhalt(
                                                 belegliste({auftrag(1, "bestellt"), beleg("lieferschein", 2)})));
    // The time of day goes down to the second, so the comparison below would notice if only the
    // date were sent.
    const Datum seit(QDate(2026, 10, 1), QTime(14, 30, 15));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegListe liste = request.getWartezustandBelege(modus, mitDatum ? seit : Datum());
    QCOMPARE(liste.getAnzahl(), 2);

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("beleganfrage"));
    const PelmoraBelegAnfrage gesendet = gesendeteBelegAnfrage(empfang);
    QCOMPARE(gesendet.getAnzahl(), typen.size());
    // Without a date the queries reach back 365 days from today. With one they start at that
    // moment and also ask for changes only, which is why getNurUpdates() is compared with
    // mitDatum.
    const Datum von = mitDatum ? seit : Datum(Tz::getHeute().addDays(-365));
    for (int i = 0; i < typen.size(); ++i) {
        QCOMPARE(gesendet.getTyp(i), typen.at(i));
        QCOMPARE(gesendet.getVon(i).toQDateTime(), von.toQDateTime());
        QCOMPARE(gesendet.getNurUpdates(i), mitDatum);
        QCOMPARE(gesendet.getNurPelmora(i), nurPelmora.at(i));
        QList<int> werte = gesendet.getStatus(i).values();
        // The status values come from a set, whose order is not defined. Sorting them makes the
        // joined text comparable, so 6, 1 and 2 become "1,2,6".
        std::sort(werte.begin(), werte.end());
        QStringList keys;
        for (int wert : werte)
            keys << QString::number(wert);
        QCOMPARE(keys.join(QLatin1Char(',')), status.at(i));
        bool gesetzt = false;
        // The setting has three states, and the return value alone cannot show them: gesetzt tells
        // whether it was sent at all. An unset value becomes the empty text, false becomes "F" and
        // true "T", as in the table.
        const bool wert = gesendet.getVerrechnet(i, gesetzt);
        QCOMPARE(gesetzt ? (wert ? QStringLiteral("T") : QStringLiteral("F")) : QString(), verrechnet.at(i));
    }
}

void TestPelmoraClientRequest::rechnungen()
{
    m_server.setAntwort(RequestBelegAnfrage,
                        TestPelmoraServer::Antwort::mitInhalt(datei("protocol/belegliste_rechnungen.xml")));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraBelegListe liste = request.getRechnungen(QDate(2026, 9, 1), QDate(2026, 10, 31), true);

    const PelmoraBelegAnfrage gesendet = gesendeteBelegAnfrage(m_server.letzterEmpfang());
    QCOMPARE(gesendet.getAnzahl(), 1);
    QCOMPARE(gesendet.getTyp(0), int(PelmoraBeleg::Rechnung));
    // The start of the period is a point in time and has to be midnight of the first day, whereas
    // the end is compared as a plain date.
    QCOMPARE(gesendet.getVon(0).toQDateTime(), QDateTime(QDate(2026, 9, 1), QTime(0, 0)));
    QCOMPARE(gesendet.getBis(0), QDate(2026, 10, 31));
    QVERIFY(gesendet.getNurOffeneRechnungen(0));
    QVERIFY(!liste.getRechnungen().isEmpty());
}

// The request is written in one of two forms: datum for a single day, or datumvon and datumbis for
// a range. The empty columns say which attributes must have no value in a row.
void TestPelmoraClientRequest::tourFahrtListe_data()
{
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    QTest::addColumn<int>("zgid");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("datumvon");
    QTest::addColumn<QString>("datumbis");
    QTest::addColumn<QString>("zgidText");

    const QDate tag(2026, 10, 19);
    QTest::newRow("one day") << tag << tag << 0 << "2026-10-19" << "" << "" << "";
    // An invalid end date is treated like an end on the same day, so the call becomes a query for
    // one day.
    QTest::newRow("invalid end") << tag << QDate() << 3 << "2026-10-19" << "" << "" << "3";
    // Six days after 19 October is the 25th, and the last day is part of the range sent.
    QTest::newRow("range") << tag << tag.addDays(6) << 4 << "" << "2026-10-19" << "2026-10-25" << "4";
    // Like the 0 in the first row, a negative zgid is not sent; the values 3 and 4 are.
    QTest::newRow("negative charge") << tag << tag.addDays(1) << -2 << "" << "2026-10-19" << "2026-10-20" << "";
}

void TestPelmoraClientRequest::tourFahrtListe()
{
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    QFETCH(int, zgid);
    QFETCH(QString, datum);
    QFETCH(QString, datumvon);
    QFETCH(QString, datumbis);
    QFETCH(QString, zgidText);

    m_server.setAntwort(RequestTourFahrtAnfrage,
                        TestPelmoraServer::Antwort::mitInhalt(datei("protocol/tourfahrtliste.xml")));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraTourFahrtListe liste = request.getTourFahrtListe(von, bis, zgid);

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("tourfahrtanfrage"));
    const QDomElement inhalt = empfang.inhalt.documentElement();
    QCOMPARE(inhalt.tagName(), QStringLiteral("tourfahrtanfrage"));
    QCOMPARE(inhalt.attribute(QStringLiteral("datum")), datum);
    // attribute() returns an empty string both for a missing and for an empty attribute. Asking
    // hasAttribute() as well makes sure that datumvon is really absent when a single day is
    // queried.
    QCOMPARE(inhalt.hasAttribute(QStringLiteral("datumvon")), !datumvon.isEmpty());
    QCOMPARE(inhalt.attribute(QStringLiteral("datumvon")), datumvon);
    QCOMPARE(inhalt.attribute(QStringLiteral("datumbis")), datumbis);
    QCOMPARE(inhalt.attribute(QStringLiteral("zgid")), zgidText);

    QVERIFY(!request.hasFehler());
    QVERIFY(!liste.getTourFahrten().isEmpty());
    QCOMPARE(liste.getTourFahrten().first().getId(), 501);
}

void TestPelmoraClientRequest::positionsListe()
{
    m_server.setAntwort(RequestPositionsAnfrage, TestPelmoraServer::Antwort::mitInhalt(QStringLiteral(
                                                     "<positionsliste><position id=\"501\" typ=\"artikel\" menge=\"2\"/>"
                                                     "<position id=\"502\" typ=\"artikel\" menge=\"1\"/>"
                                                     "</positionsliste>")));
    PelmoraClientRequest request(profil(), ClientKordo);
    // Here blanks and a tab stand inside the search text too. The expected "OC 90" means that a
    // run of white space shrinks to one blank, on top of the trimming at both ends.
    const PelmoraPositionsListe liste = request.getPositionsListe(QStringLiteral("  OC \t 90 "));

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QCOMPARE(empfang.requestKey, QStringLiteral("positionsanfrage"));
    const QDomElement inhalt = empfang.inhalt.documentElement();
    QCOMPARE(inhalt.tagName(), QStringLiteral("positionsanfrage"));
    QCOMPARE(inhalt.attribute(QStringLiteral("typ")), QStringLiteral("artikel"));
    QCOMPARE(inhalt.attribute(QStringLiteral("suchmuster")), QStringLiteral("OC 90"));
    QCOMPARE(inhalt.attribute(QStringLiteral("offene_gutschriftsmenge")), QStringLiteral("T"));

    QCOMPARE(liste.getAnzahl(), 2);
    // getPosition() counts entries from 0 and does not take an id, so 1 is the second line of the
    // reply, the one with id 502.
    QCOMPARE(liste.getPosition(1).getId(), 502);
}

void TestPelmoraClientRequest::pfandPositionsListe()
{
    m_server.setAntwort(RequestPositionsAnfrage, TestPelmoraServer::Antwort::mitInhalt(QStringLiteral(
                                                     "<positionsliste><position id=\"504\" typ=\"pfand\" menge=\"1\"/>"
                                                     "</positionsliste>")));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraPositionsListe liste = request.getPfandPositionsListe();

    const QDomElement inhalt = m_server.letzterEmpfang().inhalt.documentElement();
    QCOMPARE(m_server.letzterEmpfang().requestKey, QStringLiteral("positionsanfrage"));
    QCOMPARE(inhalt.attribute(QStringLiteral("typ")), QStringLiteral("pfand"));
    // A deposit query has no search text, and the attribute has to be missing and not merely
    // empty. The restriction to open credit quantities is the same as in positionsListe().
    QVERIFY(!inhalt.hasAttribute(QStringLiteral("suchmuster")));
    QCOMPARE(inhalt.attribute(QStringLiteral("offene_gutschriftsmenge")), QStringLiteral("T"));
    QCOMPARE(liste.getAnzahl(), 1);
    QCOMPARE(liste.getPosition(0).getId(), 504);
}

// Asks for the complaints without any filter. The two entries differ in both ids, and the checks
// look at a different field of each, so entries that were swapped or read twice would be noticed.
void TestPelmoraClientRequest::reklamationsListe()
{
    m_server.setAntwort(RequestReklamationsAnfrage,
                        TestPelmoraServer::Antwort::mitInhalt(QStringLiteral(
                            "<reklamationsliste><reklamation reklamationsid=\"1\" positionsid=\"11\" menge=\"1\"/>"
                            "<reklamation reklamationsid=\"2\" positionsid=\"12\" menge=\"1\"/></reklamationsliste>")));
    PelmoraClientRequest request(profil(), ClientKordo);
    const PelmoraReklamationsListe liste = request.getReklamationsListe();

    const TestPelmoraServer::Empfang empfang = m_server.letzterEmpfang();
    QVERIFY2(empfang.fehler.isEmpty(), qPrintable(empfang.fehler.join(QLatin1Char('\n'))));
    QCOMPARE(empfang.requestKey, QStringLiteral("reklamationsanfrage"));
    // The request asks for everything: the message has no content at all.
    QVERIFY(empfang.dokument.documentElement().firstChildElement(QStringLiteral("content")).isNull());

    const QList<PelmoraReklamation> reklamationen = liste.getReklamationen();
    QCOMPARE(reklamationen.size(), 2);
    QCOMPARE(reklamationen.at(0).getReklamationsId(), 1);
    QCOMPARE(reklamationen.at(1).getPositionsId(), 12);
}

void TestPelmoraClientRequest::failure_data()
{
    QTest::addColumn<TestPelmoraServer::Antwort>("antwort");
    QTest::addColumn<int>("zustand");
    QTest::addColumn<bool>("fehler");
    QTest::addColumn<QString>("meldung");

    // The three prepared replies carry the same sound document and have one property spoiled each.
    // A reply that slipped through would hand out order 5, so a null result proves that the defect
    // was recognised.
    TestPelmoraServer::Antwort uhr = TestPelmoraServer::Antwort::mitInhalt(belegliste({beleg("auftrag", 5)}));
    uhr.zeitVersatz = 601;
    TestPelmoraServer::Antwort fremd = TestPelmoraServer::Antwort::mitInhalt(belegliste({beleg("auftrag", 5)}));
    fremd.responseId = QStringLiteral("nicht-echt");
    TestPelmoraServer::Antwort http = TestPelmoraServer::Antwort::mitInhalt(belegliste({beleg("auftrag", 5)}));
    http.status = 500;

    // The columns after the reply are the final state, whether it is an error and the exact text.
    // A reply refused by the server or for its missing identification ends on 3 as a message, an
    // unusable one on 1 as an error, and a time-out on 2 as an error.
    QTest::newRow("server error") << TestPelmoraServer::Antwort::mitFehlermeldung("Beleg gesperrt") << 3 << false
                                  << "Folgender Fehler wurde vom Server gemeldet:\nBeleg gesperrt";
    QTest::newRow("not a genuine server")
        << fremd << 3 << false
        << QStringLiteral("Pelmora-Server %1 hat sich nicht als Pelmora-Server ausgewiesen: seiner Antwort fehlt die "
                          "gültige Kennung. Pelmora kordo kann nur mit Pelmora-Servern kommunizieren. Prüfen Sie die "
                          "Serveradresse im Verbindungsprofil.")
               .arg(m_server.serverText());
    // An empty text in the last column means the wording is not compared; the test then merely
    // demands that there is some text.
    QTest::newRow("clock too far off") << uhr << 1 << true << "";
    QTest::newRow("http error") << http << 1 << true << "";
    // The time-out names the server that did not answer.
    QTest::newRow("time-out") << TestPelmoraServer::Antwort::stille() << 2 << true
                              << QStringLiteral("Keine Antwort von Pelmora-Server %1 innerhalb von 0,15 s. Die "
                                                "Übertragung wurde abgebrochen.")
                                     .arg(m_server.serverText());
}

// Runs a failing exchange and then a successful one on the same request object, to show that the
// first leaves no trace in the second.
void TestPelmoraClientRequest::failure()
{
    QFETCH(TestPelmoraServer::Antwort, antwort);
    QFETCH(int, zustand);
    QFETCH(bool, fehler);
    QFETCH(QString, meldung);
    // Only the silent server is to be given up on soon.
    if (antwort.stumm)
        m_settings.setServerTimeOut(150);
    // The 150 ms for the silent server appear as "0,15 s" in the message expected by the table, so
    // the two have to be changed together. The other rows keep the normal time-out, so that a slow
    // machine does not turn them into time-outs.
    m_server.setAntwort(RequestBelegUpdate, antwort);

    PelmoraClientRequest request(profil(), ClientKordo);
    QSignalSpy spy(&request, &PelmoraClientRequest::stateChanged);
    const PelmoraBelegWrapper ergebnis = request.deleteAuftrag(PelmoraBeleg::Auftrag, 5, 1);

    QVERIFY(ergebnis.isNull());
    QCOMPARE(request.hasFehler(), fehler);
    // Exactly one of the two kinds of failure is reported. A caller can decide by hasFehler()
    // which text to show, as the next line does.
    QCOMPARE(request.hasServerMeldung(), !fehler);
    const QString text = fehler ? request.getFehler() : request.getServerMeldung();
    QVERIFY(!text.isEmpty());
    if (!meldung.isEmpty())
        QCOMPARE(text, meldung);
    // Only the server's own words are its refusal.
    QCOMPARE(request.isAbgelehnt(), antwort.responseId.isNull() && !antwort.fehlermeldung.isEmpty());
    // The connector's reports reach the caller unchanged.
    QCOMPARE(zustaende(spy), (Zustaende{{0, kWarten}, {zustand, text}}));

    // The next exchange that succeeds leaves no old texts behind.
    m_settings.setServerTimeOut(PelmoraClientSettings::StandardServerTimeOut);
    // The spy's reports have been compared by now. This second exchange adds further ones, so a
    // check on the whole list of states has to stay above this point.
    m_server.setAntwort(RequestBelegUpdate, TestPelmoraServer::Antwort::mitInhalt(belegliste({beleg("auftrag", 5)})));
    const PelmoraBelegWrapper danach = request.deleteAuftrag(PelmoraBeleg::Auftrag, 5, 1);
    QVERIFY(!danach.isNull());
    QVERIFY(!request.hasFehler());
    QVERIFY(!request.hasServerMeldung());
    QVERIFY(request.getFehler().isEmpty());
}

// The numbers are the group numbers that gruppiereBelege() returns with each document. Values
// outside 0 to 8 give an empty title; the rows 9 and -1 lie directly beyond the two ends.
void TestPelmoraClientRequest::gruppenTitel_data()
{
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<QString>("titel");

    QTest::newRow("0") << 0 << "Bestellungen";
    QTest::newRow("1") << 1 << "Anfragen";
    QTest::newRow("2") << 2 << "Lieferscheine";
    QTest::newRow("3") << 3 << "Angebote";
    QTest::newRow("4") << 4 << "Offene Rechnungen";
    QTest::newRow("5") << 5 << "Bezahlte Rechnungen";
    QTest::newRow("6") << 6 << "Offene Gutschriften";
    QTest::newRow("7") << 7 << "Ausbezahlte Gutschriften";
    QTest::newRow("8") << 8 << "Tourfahrt";
    QTest::newRow("9") << 9 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestPelmoraClientRequest::gruppenTitel()
{
    QFETCH(int, gruppe);
    QFETCH(QString, titel);
    QCOMPARE(PelmoraClientRequest::getBelegGruppenTitel(gruppe), titel);
}

void TestPelmoraClientRequest::gruppiereBelege_data()
{
    QTest::addColumn<QString>("liste");
    QTest::addColumn<bool>("trennen");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QList<int>>("gruppen");

    // 1 paid invoice, 2 open invoice, 3 paid credit note, 4 open credit note.
    const QString rechnungen = belegliste({rechnung(1, "100,00", "100,00"), rechnung(2, "100,00", "40,00"),
                                           rechnung(3, "-20,00", "-20,00"), rechnung(4, "-20,00", "0,00")});
    // Invoices come out in the reverse of their order in the list: 1, 2, 3, 4 becomes 4, 3, 2, 1.
    // Without separation a credit note falls into the same groups as an invoice: number 4 with
    // nothing paid is open (4), number 3 with -20,00 of -20,00 is settled (5).
    QTest::newRow("invoices, credit notes not apart") << rechnungen << false << QList<int>{4, 3, 2, 1}
                                                      << QList<int>{4, 5, 4, 5};
    // The same list with separation: the two negative ones move to groups 6 and 7, and the order
    // stays as it was.
    QTest::newRow("invoices, credit notes apart") << rechnungen << true << QList<int>{4, 3, 2, 1}
                                                  << QList<int>{6, 7, 4, 5};
    QTest::newRow("a cent below zero is a credit note")
        << belegliste({rechnung(5, "-0,01", "0,00")}) << true << QList<int>{5} << QList<int>{6};
    // -0,004 rounds to zero. Such an invoice is no credit note, and with nothing left to pay it
    // counts as paid, group 5. The row above shows the other side: -0,01 is a full cent and gives
    // group 6.
    QTest::newRow("less than half a cent is none")
        << belegliste({rechnung(6, "-0,004", "0,00")}) << true << QList<int>{6} << QList<int>{5};

    // The kinds follow each other as orders, offers, delivery notes and invoices, and the packing
    // slip 3 is dropped. Orders and delivery notes keep the order of the list, so 5, 6, 9 stay
    // together although 6 belongs to group 1 and the others to group 0. The invoices alone are
    // turned round, 7 before 1.
    QTest::newRow("kinds in their order")
        << belegliste({rechnung(1, "10,00", "0,00"), beleg("lieferschein", 2), beleg("packschein", 3),
                       beleg("angebot", 4), auftrag(5, "geliefert"), auftrag(6, QString()), rechnung(7, "5,00", "5,00"),
                       beleg("lieferschein", 8), auftrag(9, "reserviert")})
        << false << QList<int>{5, 6, 9, 4, 2, 8, 7, 1} << QList<int>{0, 1, 0, 3, 2, 2, 5, 4};
    // A line with status "angefragt" leaves the order among the inquiries, group 1, although it
    // has a line; "bestellt" moves it to group 0. The status decides and not the mere presence of
    // lines.
    QTest::newRow("an order being worked on is placed")
        << belegliste({auftrag(1, "angefragt"), auftrag(2, "bestellt")}) << false << QList<int>{1, 2}
        << QList<int>{1, 0};
    QTest::newRow("packing slips only") << belegliste({beleg("packschein", 3)}) << true << QList<int>{}
                                        << QList<int>{};
    QTest::newRow("empty") << belegliste({}) << true << QList<int>{} << QList<int>{};
}

void TestPelmoraClientRequest::gruppiereBelege()
{
    QFETCH(QString, liste);
    QFETCH(bool, trennen);
    QFETCH(QList<int>, ids);
    QFETCH(QList<int>, gruppen);

    const QList<PelmoraClientRequest::BelegGruppe> ergebnis =
        PelmoraClientRequest::gruppiereBelege(liesListe(liste), trennen);
    QList<int> erhalteneIds;
    QList<int> erhalteneGruppen;
    for (const PelmoraClientRequest::BelegGruppe &eintrag : ergebnis) {
        // Checked before the wrapper is used, since the next line reads the id through it.
        QVERIFY(!eintrag.first.isNull());
        erhalteneIds << eintrag.first->getId();
        erhalteneGruppen << eintrag.second;
    }
    // Ids and groups are compared as whole lists, which covers the order and the number of entries
    // as well as the values.
    QCOMPARE(erhalteneIds, ids);
    QCOMPARE(erhalteneGruppen, gruppen);
}

void TestPelmoraClientRequest::gruppiereBelegeCopies()
{
    // The invoice stands before the offer here, while the result has the offer first, so the
    // checks by position below also depend on the order of the kinds.
    const PelmoraBelegListe liste = liesListe(
        belegliste({auftrag(1, "geliefert"), rechnung(2, "10,00", "0,00"), beleg("angebot", 3)}));
    const QList<PelmoraClientRequest::BelegGruppe> ergebnis = PelmoraClientRequest::gruppiereBelege(liste, true);
    QCOMPARE(ergebnis.size(), 3);

    // Every entry is a document of its own kind, held by the new handle alone;
    // the list keeps its documents.
    QCOMPARE(ergebnis.at(0).first->getTyp(), PelmoraBeleg::Auftrag);
    QCOMPARE(ergebnis.at(1).first->getTyp(), PelmoraBeleg::Angebot);
    QCOMPARE(ergebnis.at(2).first->getTyp(), PelmoraBeleg::Rechnung);
    QVERIFY(ergebnis.at(2).first.rechnung() != nullptr);
    // Taking the entries by reference matters: a copy of the wrapper made by the loop would be one
    // more holder of the document, and the count of 1 would no longer say anything about the
    // result itself.
    for (const PelmoraClientRequest::BelegGruppe &eintrag : ergebnis) {
        QCOMPARE(eintrag.first.getReferenceCounter(), 1);
        for (const PelmoraBelegWrapper &original : liste.getBelege())
            QVERIFY(eintrag.first.data() != original.data());
    }
    QCOMPARE(liste.getAnzahl(), 3);
}

// Provides a main function with a QCoreApplication, so the test needs no display. The .moc file
// has to be included below because a class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestPelmoraClientRequest)
#include "tst_pelmoraclientrequest.moc"
