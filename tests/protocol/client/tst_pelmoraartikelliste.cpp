/*
 * Exercises the list that files articles under the index of the query that asked for them. Several
 * tests load the same fixture and check the filing through ids(), which reduces articles to pairs
 * of query index and article id. A list can be filled from a parsed element or from a running
 * stream reader, and a table of documents holds both ways to the same result. Other tests look at
 * the link from an article back to its list when lists are copied, assigned or destroyed, and at
 * what each kind of peer is sent, including the pictures.
 */
#include "protocol/client/pelmoraartikelliste.h"
#include "protocol/model/messagedocument.h"
#include "tests/protocol/artikelvergleich.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QXmlStreamReader>
#include <QtTest>

using namespace ArtikelVergleich;
using namespace BelegTest;

namespace {

// "index:id index:id ..." in the order given.
QString ids(const QList<PelmoraArtikelWrapper> &artikel)
{
    QStringList texte;
    // The query index is asked of the article itself and not of the list, so checking
    // getArtikel(1) for "1:11 1:14" proves that the filing and the article's own field agree.
    for (const PelmoraArtikelWrapper &eintrag : artikel)
        texte << QStringLiteral("%1:%2").arg(eintrag->getAnfrageId()).arg(eintrag->getId());
    // No articles give an empty string, which the stream table uses as the expected value for
    // lists without answers.
    return texte.join(QLatin1Char(' '));
}

// Returns false if the fixture cannot be loaded as well as if the list refuses it. Reading adds to
// what a list holds, so the counts in the tests are right only for a list that was empty before.
bool leseFixture(PelmoraArtikelListe &liste)
{
    QDomDocument dokument;
    const QDomElement root = fixture(dokument, QStringLiteral("protocol/artikelliste.xml"));
    return !root.isNull() && liste.fromXml(root, 0, version(59));
}

// Gives the raw bytes, since the stream test needs text and not a parsed tree. A file that cannot
// be opened yields an empty array, which that test rejects before it parses.
QByteArray fixtureText()
{
    QFile file(TestEnv::dataFile(QStringLiteral("protocol/artikelliste.xml")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The answer to the article queries: every article filed under the query
// that asked for it.
class TestPelmoraArtikelListe : public QObject
{
    Q_OBJECT

private slots:
    // The slots run in this order, but each one builds its own lists, so a single test can be run
    // alone.
    void filesArticlesByQuery();
    void refusesOtherRoot();
    void readingAddsToTheList();
    void handlesOutliveTheList();
    void writesArticlesPerPeer_data();
    void writesArticlesPerPeer();
    void writesPicturesOfAnsweredQueries();
    void travelsInAMessage();
    void streamReadsAsTheDocument_data();
    void streamReadsAsTheDocument();
    void streamRefusesOtherRoot();
};

void TestPelmoraArtikelListe::filesArticlesByQuery()
{
    PelmoraArtikelListe liste;
    QVERIFY(leseFixture(liste));
    QVERIFY(liste.getFehler().isEmpty());

    // Nested articles count, the hot spots of a picture do not; one without
    // "anfrageid" lands under 0. Pictures are not read.
    QCOMPARE(liste.getIndizes(), (QList<int>{0, 1, 2}));
    // The five are made up of one article under 0, two under 1 and two under 2.
    QCOMPARE(liste.getAnzahl(), 5);
    QCOMPARE(ids(liste.getArtikel(0)), QStringLiteral("0:12"));
    QCOMPARE(ids(liste.getArtikel(1)), QStringLiteral("1:11 1:14"));
    QCOMPARE(ids(liste.getArtikel(2)), QStringLiteral("2:10 2:13"));
    // The complete list goes by ascending query index, so article 12 of query 0 stands before 10
    // of query 2. Within one index the articles keep the order in which they were read.
    QCOMPARE(ids(liste.getAlleArtikel()), QStringLiteral("0:12 1:11 1:14 2:10 2:13"));
    // An index nobody filed under, even a negative one, answers with an empty list and is no
    // error.
    QVERIFY(liste.getArtikel(3).isEmpty());
    QVERIFY(liste.getArtikel(-1).isEmpty());
    QVERIFY(liste.getAlleGrafiken().isEmpty());
    // Asking for an index without articles files nothing under it.
    QCOMPARE(liste.getIndizes(), (QList<int>{0, 1, 2}));

    // The articles were read by their own reader.
    const PelmoraArtikelWrapper oelfilter = liste.getArtikel(2).first();
    // Number and supplier id show that the article's attributes arrived, not just the two ids used
    // for filing.
    QCOMPARE(oelfilter->getArtikelnummer(), QStringLiteral("OC90"));
    QCOMPARE(oelfilter->getEinspeiserId(), 21);
    QCOMPARE(liste.getArtikel(1).last()->getArtikelnummer(), QStringLiteral("0986479R59"));
}

void TestPelmoraArtikelListe::refusesOtherRoot()
{
    PelmoraArtikelListe liste;
    QVERIFY(leseFixture(liste));
    // Each root contains or is an article 99 for query 1. If one were accepted, the count would
    // rise from 5 to 6. The second root differs from the right name only in its capital letter.
    for (const QString &xml : {QStringLiteral("<artikel anfrageid=\"1\" id=\"99\"/>"),
                               QStringLiteral("<Artikelliste><artikel anfrageid=\"1\" id=\"99\"/></Artikelliste>"),
                               QStringLiteral("<artikelanfragen><artikel anfrageid=\"1\" id=\"99\"/>"
                                              "</artikelanfragen>")}) {
        QDomDocument dokument;
        QVERIFY2(!liste.fromXml(TestXml::parse(dokument, xml), 0, version(59)), qPrintable(xml));
        QCOMPARE(liste.getAnzahl(), 5);
    }
    QVERIFY(!liste.fromXml(QDomElement(), 0, version(59)));
    // After four refusals the articles read earlier must still be in place and in order.
    QCOMPARE(ids(liste.getArtikel(1)), QStringLiteral("1:11 1:14"));

    // A root without articles is a valid, empty answer.
    PelmoraArtikelListe leer;
    QDomDocument dokument;
    // An empty answer has to return true, so that a caller can tell "nothing found" from "not an
    // article list".
    QVERIFY(leer.fromXml(TestXml::parse(dokument, QStringLiteral("<artikelliste/>")), 0, version(59)));
    QCOMPARE(leer.getAnzahl(), 0);
    QVERIFY(leer.getAlleArtikel().isEmpty());
}

void TestPelmoraArtikelListe::readingAddsToTheList()
{
    PelmoraArtikelListe liste;
    QVERIFY(leseFixture(liste));
    QDomDocument dokument;
    // A second read extends the list instead of replacing it. Index 1 is already in use and index
    // 7 is new, so both ways of adding are covered.
    QVERIFY(liste.fromXml(TestXml::parse(dokument, QStringLiteral("<artikelliste>"
                                                                  "<artikel anfrageid=\"1\" id=\"15\"/>"
                                                                  "<artikel anfrageid=\"7\" id=\"16\"/>"
                                                                  "</artikelliste>")),
                          0, version(59)));
    // The new article goes behind those already filed under its query.
    QCOMPARE(ids(liste.getArtikel(1)), QStringLiteral("1:11 1:14 1:15"));
    QCOMPARE(ids(liste.getArtikel(7)), QStringLiteral("7:16"));
    // Five from the fixture and two from the second read.
    QCOMPARE(liste.getAnzahl(), 7);
}

// Follows the reference counts and the back pointer from article to list. Articles are shared
// through counting handles, so they may outlive their list, and the pointer back to it must then
// be cleared or it would dangle.
void TestPelmoraArtikelListe::handlesOutliveTheList()
{
    QList<PelmoraArtikelWrapper> behalten;
    {
        PelmoraArtikelListe liste;
        QVERIFY(leseFixture(liste));
        // A read article is held once, by the list.
        QCOMPARE(liste.getArtikel(0).first().getReferenceCounter(), 2);
        behalten = liste.getArtikel(1);
        // The count is 2 because the list holds one handle and this QList another: calling first()
        // on a non-const QList detaches it, which gives it handles of its own.
        QCOMPARE(behalten.first().getReferenceCounter(), 2);

        QVERIFY(behalten.first()->getArtikelListe() == &liste);

        // A copy of the list shares the articles.
        const PelmoraArtikelListe kopie = liste;
        // Comparing addresses proves that copying a list copies handles and leaves a single
        // article object behind both.
        QVERIFY(kopie.getArtikel(1).first().data() == behalten.first().data());

        // An article filed by hand keeps whatever list it names.
        PelmoraArtikelListe andere;
        // The article is filed under 3 although it answers query 1; the list goes by the index
        // passed in and not by the article's own.
        andere.addArtikel(3, behalten.first());
        // A handle without an article is dropped, so the count below stays at 1.
        andere.addArtikel(3, PelmoraArtikelWrapper());
        QCOMPARE(andere.getAnzahl(), 1);
    }
    // The handles live on, and their articles no longer name the list that is gone.
    QVERIFY(behalten.first()->getArtikelListe() == nullptr);
    QCOMPARE(behalten.size(), 2);
    // With the three lists destroyed, the handle in behalten is the last one and alone keeps the
    // article alive.
    QCOMPARE(behalten.first().getReferenceCounter(), 1);
    QCOMPARE(behalten.first()->getId(), 11);

    // Assigning another answer lets the articles read before forget the list.
    PelmoraArtikelListe erste;
    QVERIFY(leseFixture(erste));
    // This handle keeps the article alive through the assignment below, which drops the list's own
    // handles.
    const PelmoraArtikelWrapper frueher = erste.getArtikel(0).first();
    QVERIFY(frueher->getArtikelListe() == &erste);
    // Assignment has to clear the back pointers just as destruction does. The list object still
    // exists, but it no longer holds the article.
    erste = PelmoraArtikelListe();
    QVERIFY(frueher->getArtikelListe() == nullptr);
    QCOMPARE(erste.getAnzahl(), 0);
    // The texts are still readable long after the list of this article was destroyed.
    QCOMPARE(behalten.last()->getBeschreibung(), QStringLiteral("Bremsscheibe hinten"));
}

// Three kinds of peer share one version, and one of them also appears with a lower version, so the
// written form is checked along both dimensions. The peer travels as an int, because a table
// column needs a type known to Qt's meta-type system.
void TestPelmoraArtikelListe::writesArticlesPerPeer_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("major");
    QTest::newRow("kordo 59") << int(ClientKordo) << 59;
    QTest::newRow("shop 59") << int(ClientShop) << 59;
    QTest::newRow("third party 59") << int(ClientDrittanbieter) << 59;
    QTest::newRow("kordo 44") << int(ClientKordo) << 44;
}

// The expected value is not spelled out but built: each article writes itself into a document of
// its own, and those lines are appended to the line of an empty root. This matches the list's
// output because attributBaum goes depth first, root before children and one article's subtree
// after the other.
void TestPelmoraArtikelListe::writesArticlesPerPeer()
{
    QFETCH(int, client);
    QFETCH(int, major);
    PelmoraArtikelListe liste;
    QVERIFY(leseFixture(liste));

    // The list writes each article as the article writes itself for that
    // peer, query index ascending.
    QDomDocument dokument;
    const QDomElement root = schreibe(liste, dokument, ClientType(client), version(major));
    QCOMPARE(root.tagName(), QStringLiteral("artikelliste"));
    QDomDocument leer;
    QStringList erwartet = TestXml::attributBaum(TestXml::parse(leer, QStringLiteral("<artikelliste/>")));
    const QList<PelmoraArtikelWrapper> alle = liste.getAlleArtikel();
    for (const PelmoraArtikelWrapper &artikel : alle) {
        // A fresh document for each article keeps its tree apart from those written before.
        QDomDocument einzeln;
        erwartet += TestXml::attributBaum(schreibe(*artikel.data(), einzeln, ClientType(client), version(major)));
    }
    QCOMPARE(TestXml::attributBaum(root), erwartet);
    QCOMPARE(root.childNodes().size(), 5);
    // Article 12 leads because it is filed under 0, the lowest index.
    QCOMPARE(root.firstChildElement().attribute(QStringLiteral("id")), QStringLiteral("12"));

    // Read back, every article is filed where it was.
    PelmoraArtikelListe gelesen;
    QVERIFY(gelesen.fromXml(root, 0, version(major)));
    // This comparison covers the query index and article id; the other fields are not compared
    // after the trip.
    QCOMPARE(ids(gelesen.getAlleArtikel()), ids(alle));
}

// Pictures are filed by query index like articles, but they are handed out and written only if
// that query has articles as well. Queries 1 and 2 are answered here and query 3 is not.
void TestPelmoraArtikelListe::writesPicturesOfAnsweredQueries()
{
    PelmoraArtikelListe liste;
    QVERIFY(leseFixture(liste));
    PelmoraArtikelGrafik bremse;
    bremse.setAnfrageId(1);
    bremse.setHersteller(QStringLiteral("Bosch"));
    bremse.setBild(QUrl(QStringLiteral("https://bilder.example.test/bremse.png")));
    bremse.setHotSpot(11, QRect(10, 40, 111, 161));
    // QRect takes left, top, width and height. The first spot covers x from 10 to 120 (10 + 111 -
    // 1), and this one starts at 130, so the two do not overlap.
    bremse.setHotSpot(14, QRect(130, 40, 131, 161));
    PelmoraArtikelGrafik filter;
    filter.setAnfrageId(2);
    filter.setBeschreibung(QStringLiteral("Filter"));
    PelmoraArtikelGrafik ohneArtikel;
    ohneArtikel.setAnfrageId(3);
    // Filed out of index order; index 3 has no articles.
    liste.addGrafik(3, ohneArtikel);
    // A picture may be filed before it is known whether its query gets articles; the one under 3
    // is accepted above and left out later.
    liste.addGrafik(2, filter);
    liste.addGrafik(1, bremse);

    const QList<PelmoraArtikelGrafik> grafiken = liste.getAlleGrafiken();
    // Three pictures were filed, but the one under index 3 has no articles beside it, and the
    // others come out in index order.
    QCOMPARE(grafiken.size(), 2);
    QCOMPARE(grafiken.first().getAnfrageId(), 1);
    QCOMPARE(grafiken.last().getAnfrageId(), 2);

    // The shop gets the pictures of answered queries first, then the articles.
    QDomDocument dokument;
    const QDomElement root = schreibe(liste, dokument, ClientShop, version(59));
    QStringList tags;
    // The loop visits direct children only, so the artikel elements that stand for hot spots
    // inside a picture do not show up among the tags.
    for (QDomElement kind = root.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement())
        tags << kind.tagName() + QLatin1Char(':') + kind.attribute(QStringLiteral("anfrageid"));
    QCOMPARE(tags.join(QLatin1Char(' ')), QStringLiteral("artikelgrafik:1 artikelgrafik:2 artikel:0 artikel:1 "
                                                         "artikel:1 artikel:2 artikel:2"));
    // Hot spots are written as artikel elements too, one for 11 and one for 14. Their tag is the
    // same as that of a real answer, so a reader has to tell them apart by the picture around
    // them.
    QCOMPARE(root.firstChildElement().elementsByTagName(QStringLiteral("artikel")).size(), 2);

    // Read back, the hot spots inside the pictures are no answers.
    PelmoraArtikelListe gelesen;
    QVERIFY(gelesen.fromXml(root, 0, version(59)));
    // The XML contains seven artikel elements, five answers and two hot spots; the list must come
    // back with the five.
    QCOMPARE(ids(gelesen.getAlleArtikel()), ids(liste.getAlleArtikel()));
    QVERIFY(gelesen.getAlleGrafiken().isEmpty());

    // The client is sent no pictures.
    QDomDocument kordo;
    const QDomElement ohneBilder = schreibe(liste, kordo, ClientKordo, version(59));
    QVERIFY(ohneBilder.elementsByTagName(QStringLiteral("artikelgrafik")).isEmpty());
    // The five children are the articles, so leaving out the pictures loses nothing else.
    QCOMPARE(ohneBilder.childNodes().size(), 5);

    // Pictures under an index without articles are never written.
    PelmoraArtikelListe nurBilder;
    nurBilder.addGrafik(3, ohneArtikel);
    // An article under a different index does not help the picture: the match is made per index
    // and not for the list as a whole.
    nurBilder.addArtikel(1, liste.getArtikel(1).first());
    QDomDocument shop;
    const QDomElement nurArtikel = schreibe(nurBilder, shop, ClientShop, version(59));
    QVERIFY(nurArtikel.elementsByTagName(QStringLiteral("artikelgrafik")).isEmpty());
    QCOMPARE(nurArtikel.childNodes().size(), 1);
}

void TestPelmoraArtikelListe::travelsInAMessage()
{
    PelmoraArtikelListe liste;
    PelmoraArtikel *artikel = new PelmoraArtikel();
    QDomDocument quelle;
    // The source text has "A&amp;B", which is "A&B" once parsed. It must be escaped again for the
    // message and arrive as "A&B", neither doubled nor cut.
    artikel->fromXml(TestXml::parse(quelle, QStringLiteral("<artikel anfrageid=\"4\" id=\"77\""
                                                           " artikelnummer=\"A&amp;B\" beschreibung=\"Zündkerze\"/>")),
                     0, version(59));
    // The list stores handles, so the raw pointer is wrapped before it is filed.
    liste.addArtikel(4, PelmoraArtikelWrapper(artikel));

    // The message is built as a response, since article lists are answers, while the article
    // queries are sent with the constructor that names no type.
    MessageDocument nachricht(MessageDocument::Response, ClientKordo, 0);
    nachricht.setContent(&liste, PelmoraContent::getProtokollVersion());
    const MessageDocument empfangen(nachricht.toByteArray());
    PelmoraArtikelListe gelesen;
    // Version and time difference are those the received message states, so the list is read by
    // the sender's terms.
    QVERIFY(gelesen.fromXml(empfangen.getContentDocument().documentElement(), empfangen.getZeitDifferenz(),
                            empfangen.getVersion()));
    QCOMPARE(ids(gelesen.getAlleArtikel()), QStringLiteral("4:77"));
    QCOMPARE(gelesen.getArtikel(4).first()->getArtikelnummer(), QStringLiteral("A&B"));
    QCOMPARE(gelesen.getArtikel(4).first()->getBeschreibung(), QStringLiteral("Zündkerze"));
}

// Each row holds a complete document and the expected "query:id" string, an empty one meaning no
// articles. The rows are chosen for places where reading piece by piece could differ from
// searching a finished tree.
void TestPelmoraArtikelListe::streamReadsAsTheDocument_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("fixture: pictures, nested, without query") << fixtureText()
                                                              << QStringLiteral("0:12 1:11 1:14 2:10 2:13");
    QTest::newRow("empty list") << QByteArray("<artikelliste/>") << QString();
    QTest::newRow("blanks only") << QByteArray("<artikelliste>\n  \t</artikelliste>") << QString();
    QTest::newRow("pictures only") << QByteArray("<artikelliste><artikelgrafik anfrageid=\"1\"><artikel id=\"9\"/>"
                                                 "</artikelgrafik></artikelliste>")
                                   << QString();
    // An attribute that is absent and one that is not a number both count as 0, so the last two
    // articles become 0:0. None of them is dropped, and equal ids may stand side by side.
    QTest::newRow("missing fields") << QByteArray("<artikelliste><artikel id=\"8\"/><artikel/>"
                                                  "<artikel anfrageid=\"x\" id=\"y\"/></artikelliste>")
                                    << QStringLiteral("0:8 0:0 0:0");
    // Unknown elements are looked into and not skipped: article 5 lies two levels deep in them,
    // and one of its stock entries is wrapped as well.
    QTest::newRow("unknown elements around and inside")
        << QByteArray("<artikelliste><gruppe a=\"1\"><tiefer><artikel anfrageid=\"3\" id=\"5\">"
                      "<unbekannt b=\"2\"><lagerinfo filialid=\"1\" bestand=\"4\"/></unbekannt>"
                      "<lagerinfo filialid=\"2\" bestand=\"7\" status=\"ja\"/></artikel></tiefer></gruppe>"
                      "<fremd x=\"1\"/><artikel anfrageid=\"3\" id=\"6\"/></artikelliste>")
        << QStringLiteral("3:5 3:6");
    // Articles are ordered by their start tags. Article 4 ends after 9 but still comes first, its
    // inner articles 6, 8 and 9 follow, and then 5. Article 7 is left out because a picture
    // encloses it, even though that picture is itself inside an article.
    QTest::newRow("nested articles in document order")
        << QByteArray("<artikelliste><artikel anfrageid=\"1\" id=\"4\"><ersatz><artikel anfrageid=\"1\" id=\"6\"/>"
                      "</ersatz><artikelgrafik><artikel anfrageid=\"1\" id=\"7\"/></artikelgrafik>"
                      "<artikel anfrageid=\"1\" id=\"8\"><artikel anfrageid=\"1\" id=\"9\"/></artikel></artikel>"
                      "<artikel anfrageid=\"1\" id=\"5\"/></artikelliste>")
        << QStringLiteral("1:4 1:6 1:8 1:9 1:5");
    // Both parsers must decode entities and character references in the same way, decimal and
    // hexadecimal ones alike: &#x4F; is O and &#246; is ö.
    QTest::newRow("entities and character references")
        << QByteArray("<artikelliste><artikel anfrageid=\"2\" id=\"3\" artikelnummer=\"A&amp;B &lt;7&gt;\" "
                      "hersteller=\"&#x4F;sram &#246;\" beschreibung=\"&quot;Z&#252;nd&apos;kerze&quot;\"/>"
                      "</artikelliste>")
        << QStringLiteral("2:3");
    // Inside CDATA the text <artikel id="99"/> is character data and not markup. Neither 99 nor 98
    // may appear, whether the section stands inside an article or beside it.
    QTest::newRow("CDATA, comments and instructions")
        << QByteArray("<artikelliste><!-- vorne --><?pi daten?><artikel anfrageid=\"1\" id=\"2\" "
                      "beschreibung=\"Lampe\"><![CDATA[<artikel id=\"99\"/> & mehr]]><!-- innen -->"
                      "<staffel menge=\"5\" nettopreis=\"1,50\"/></artikel><![CDATA[<artikel id=\"98\"/>]]>"
                      "</artikelliste>")
        << QStringLiteral("1:2");
    // Elements such as ersatzartikel and zusatzartikel carry article ids as well, but they
    // describe the article around them. They add nothing to the expected string, which has just
    // the two real artikel elements.
    QTest::newRow("every field and child")
        << QByteArray(
               "<artikelliste><artikel anfrageid=\"2\" anfragemenge=\"3\" id=\"10\" typ=\"set\" einspeiserid=\"21\" "
               "artikelnummer=\" OC 90 \" kurznummer=\"K9\" herstellernummer=\"H-1\" hersteller=\"Knecht\" "
               "herstellerhinweis=\"hh\" beschreibung=\"Öl  filter\" text=\"Text\" textintabelle=\"T\" "
               "hinweis=\"Hin&lt;b&gt;weis\" verkaufstext=\" v \" lagermeldung=\"lm\" lieferzeithinweis=\"lz\" "
               "hasonlinelieferant=\"T\" listenpreis=\"12,34\" pfand=\"5\" altteiltausch=\"ja\" "
               "umweltbeitrag=\"0,5\" beschaffungskosten=\"1,25\" gefahrgut=\"T\" gefahrnummer=\"80\" "
               "stoffnummer=\"1203\" wassergefahrenklasse=\"2\" sperrgut=\"T\" paketfaehig=\"F\" "
               "kurzfristig_beschaffbar=\"T\" mwst=\"7\" preiseinheit=\"100\" verkaufseinheit=\"2\" "
               "maximalverkaufsmenge=\"50\" verpackungseinheit=\"5\" mindestbestand=\"1\" herstellerid=\"33\" "
               "gesperrt=\"T\" endverbraucher=\"F\" datumvon=\"2024-01-02\" datumbis=\"31.12.2030\" "
               "einzelgewicht=\"250,4\" eancode=\"4000\" garantiejahre=\"3\" garantiezusatztext=\"gz\" "
               "bildid=\"8\" kalkuliert=\"T\" ersatzartikel=\"T\" grundpreis=\"9,99\" grundeinheit=\"l\" "
               "grundpreisinhalt=\"0,5\" grundpreisausweisung=\"T\" unbekannt=\"x\">"
               "<lagerinfo filialid=\"1\" filialname=\"Nord\" bestand=\"4\" status=\"ja\" lieferdauer=\"90\" "
               "ersatzbestand=\"6\" standard=\"T\"/>"
               "<lagerinfo filialid=\"2\" filialname=\"Süd\" status=\"teilweise\" "
               "lieferzeit=\"2031-05-06 07:08:00\"/>"
               "<externlagerinfo status=\"ja\" lieferdauer=\"120\" lagername=\"Extern\" meldung=\"m\"/>"
               "<externlagerinfo lieferantid=\"5\" status=\"ja\"/>"
               "<multiplexerlieferant id=\"7\" name=\"Lief\" hinweis=\"hw\" nettopreis=\"3,5\">"
               "<staffel menge=\"10\"/><gruppe><multiplexerstaffel menge=\"5\"/><staffel menge=\"x\"/>"
               "<multiplexerlagerinfo status=\"nein\" lagername=\"ML\" lieferdauer=\"30\"/></gruppe>"
               "<multiplexerlagerinfo status=\"ja\" lieferzeit=\"2031-01-01 10:00:00\"/></multiplexerlieferant>"
               "<lagerort filialid=\"1\" filialname=\"Nord\" id=\"4\" name=\"Regal\" sektor=\"A\" bestand=\"2\"/>"
               "<staffel menge=\"1\" nettopreis=\"10,00\" bruttopreis=\"10,70\"/>"
               "<staffel menge=\"10\" nettopreis=\"9,00\" bruttopreis=\"9,63\"/>"
               "<staffel menge=\"1\" nettopreis=\"9,50\" bruttopreis=\"10,17\"/><staffel nettopreis=\"1\"/>"
               "<zusatzartikel id=\"70\" menge=\"2\"/><zusatzartikel id=\"0\"/><zusatzartikel id=\"71\"/>"
               "<bild id=\"9\" url=\"https://bilder.example.test/a.png\"/><bild url=\"relativ/b.png\"/>"
               "<pdf name=\"Blatt\" url=\"https://doc.example.test/a.pdf\"/><pdf name=\"leer\"/>"
               "<fahrzeug name=\"Golf\"/><kba nummer=\"0603-123\"/><kba nummer=\"kein\"/>"
               "<motor code=\" CAXA \"/><reifen breite=\"205\" hbprozent=\"55\" felgendurchmesser=\"16\"/>"
               "<ersatzartikel id=\"11\"/><ersatzartikel id=\"10\"/><ersatzartikel id=\"12\"/>"
               "</artikel><artikel anfrageid=\"2\" id=\"13\" ersatzartikel=\"T\"/></artikelliste>")
        << QStringLiteral("2:10 2:13");
    // The second spot lacks its opening bracket and is therefore plain text, which a reader has to
    // pass over on its way to the end of the picture. The real answers follow in the order 10, 11,
    // 14 and come out sorted by query index.
    QTest::newRow("text beside a picture's hot spots")
        << QByteArray("<artikelliste><artikelgrafik anfrageid=\"1\"><artikel id=\"11\" x1=\"10\"/>\n"
                      "    artikel id=\"14\" x1=\"130\"/>\n  </artikelgrafik>"
                      "<artikel anfrageid=\"2\" id=\"10\"/><artikel anfrageid=\"1\" id=\"11\"/>"
                      "<artikel anfrageid=\"1\" id=\"14\"/></artikelliste>")
        << QStringLiteral("1:11 1:14 2:10");
    // The line break between two attributes is mere spacing, while &#10; is part of the value and
    // has to stay a line break in both readings.
    QTest::newRow("declaration and line breaks")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<artikelliste>\n  <artikel anfrageid=\"4\" "
                      "id=\"1\"\n beschreibung=\"zwei&#10;Zeilen\"/>\n</artikelliste>\n")
        << QStringLiteral("4:1");
}

// The list read as the reader passes it holds the same articles, filed and
// ordered the same, as the list read from the whole document.
void TestPelmoraArtikelListe::streamReadsAsTheDocument()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, erwartet);
    // Catches a fixture that could not be opened, before an empty text leads to a confusing parser
    // message.
    QVERIFY(!xml.isEmpty());

    QDomDocument dokument;
    QString fehler;
    QVERIFY2(dokument.setContent(xml, &fehler), qPrintable(fehler));
    PelmoraArtikelListe ausDokument;
    QVERIFY(ausDokument.fromXml(dokument.documentElement(), 0, version(59)));

    PelmoraArtikelListe ausStrom;
    QXmlStreamReader reader(xml);
    // Moves the reader past the declaration to the root's start tag, because the list only reads
    // from a start element. atEnd also becomes true on a parse error, so the loop cannot hang on
    // broken input.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {
    }
    QVERIFY(ausStrom.fromXml(reader));
    // The reader stands on the list's end, ready for what follows.
    QCOMPARE(reader.tokenType(), QXmlStreamReader::EndElement);
    QCOMPARE(reader.name().toString(), QStringLiteral("artikelliste"));
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    // Both lists are held against the literal string before they are compared with each other; a
    // mistake common to both ways of reading would pass the mutual comparison.
    QCOMPARE(ids(ausStrom.getAlleArtikel()), erwartet);
    QCOMPARE(ids(ausDokument.getAlleArtikel()), erwartet);
    QCOMPARE(ausStrom.getIndizes(), ausDokument.getIndizes());
    QCOMPARE(artikelBaeume(ausStrom), artikelBaeume(ausDokument));
    // Articles that came from the stream must point back to their list just like those read from a
    // document.
    for (const PelmoraArtikelWrapper &artikel : ausStrom.getAlleArtikel())
        QCOMPARE(artikel->getArtikelListe(), &ausStrom);
}

void TestPelmoraArtikelListe::streamRefusesOtherRoot()
{
    const QByteArray xml("<content><artikelanfragen><artikel anfrageid=\"1\" id=\"99\"/></artikelanfragen>"
                         "<artikelliste><artikel anfrageid=\"1\" id=\"98\"/></artikelliste></content>");
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    // The first call enters content, and this one stops on artikelanfragen, the element the list
    // has to refuse.
    QVERIFY(reader.readNextStartElement());
    PelmoraArtikelListe liste;
    QVERIFY(!liste.fromXml(reader));
    QCOMPARE(liste.getAnzahl(), 0);
    // The refused element was passed over as a whole: the next one is the list.
    QVERIFY(reader.readNextStartElement());
    QVERIFY(liste.fromXml(reader));
    QCOMPARE(ids(liste.getAlleArtikel()), QStringLiteral("1:98"));

    // A reader on no start element reads nothing.
    QXmlStreamReader anfang(xml);
    // A new reader has not read any token yet. The call must fail and leave the list as it was, so
    // the one article from before is still counted below.
    QVERIFY(!liste.fromXml(anfang));
    QCOMPARE(liste.getAnzahl(), 1);
}

// As the lists need no window system, a QCoreApplication is enough. The generated code for the
// class is included after it, because the class has no header of its own.
QTEST_GUILESS_MAIN(TestPelmoraArtikelListe)
#include "tst_pelmoraartikelliste.moc"
