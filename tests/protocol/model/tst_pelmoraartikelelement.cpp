/*
 * Exercises PelmoraArtikel in both directions: an artikel element is read into the object and
 * checked through its getters, or the object is written with toXml and the resulting attributes
 * and children are checked. Input comes from one fixture document, from short XML snippets built
 * by artikelAus, or from setters. The write tests go through schreiben, whose client type and
 * protocol version decide which parts appear in the output. Several tests read the written element
 * again, because some parts come back and others are written only. All tests rely on the locale
 * and the fixed clock that initTestCase sets before them.
 */
#include "protocol/model/pelmoraartikel.h"
#include "tests/support/testenv.h"
#include "tests/support/testxml.h"
#include "utils/import/land.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"

#include <QtTest>

namespace {

const TzVersion version59(59, 0, 0, 0);

// Returns a null element when the file cannot be opened or parsed, which lesenFixture checks
// before it looks at any value. The caller owns the document and keeps it for as long as it uses
// the element.
QDomElement fixture(QDomDocument &doc)
{
    QFile datei(TestEnv::dataFile(QStringLiteral("protocol/artikel.xml")));
    if (!datei.open(QIODevice::ReadOnly) || !doc.setContent(&datei))
        return QDomElement();
    return doc.documentElement();
}

// Both strings go into the XML as they are, so they must be well formed and the attributes must
// bring their own quotes. The two-argument arg() fills both places in one pass, so a percent
// marker inside the attributes would not be replaced by the children.
PelmoraArtikel artikelAus(const QString &attribute, const QString &kinder = QString())
{
    QDomDocument doc;
    doc.setContent(QStringLiteral("<artikel %1>%2</artikel>").arg(attribute, kinder));
    return PelmoraArtikel(doc.documentElement());
}

// Appends the new element to the document so that it is part of a tree the caller holds. Each test
// call passes a fresh document, which keeps one article per document.
QDomElement schreiben(const PelmoraArtikel &artikel, QDomDocument &doc, ClientType client = ClientKordo,
                      const TzVersion &version = version59)
{
    const QDomElement element = artikel.toXml(doc, client, version);
    doc.appendChild(element);
    return element;
}

// Lists direct children only, in document order and with repeats, so a test can check both the
// sequence and how often a tag occurs.
QStringList tags(const QDomElement &eltern)
{
    QStringList namen;
    for (QDomElement e = eltern.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        namen.append(e.tagName());
    return namen;
}

// Turns quantities into plain doubles, so that a list can be compared with literals and a failure
// does not depend on how Menge compares.
QList<double> werte(const QList<Menge> &mengen)
{
    QList<double> liste;
    for (const Menge &menge : mengen)
        liste.append(menge.toDouble());
    return liste;
}

} // namespace

// Qt Test runs the test slots in declaration order, with initTestCase before and cleanupTestCase
// after them. A slot ending in _data fills the rows for the slot of the same name without that
// ending, so both must be renamed together.
class TestPelmoraArtikelElement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void lesenFixture();
    void lesenStandardwerte();
    void lesenUndSchreiben();
    void attributeJeClient_data();
    void attributeJeClient();
    void lieferantenJeVersion_data();
    void lieferantenJeVersion();
    void kinderReihenfolge();
    void ersatzartikel_data();
    void ersatzartikel();
    void bilder();
    void fahrzeugNummern();
    void flags();
    void staffeln();
    void nurGeschrieben();
};

// The default locale is set to C, which formats numbers with a decimal point, while the texts
// expected below have a decimal comma, as in 12,34. A writer that fell back on the default locale
// would therefore fail these tests.
void TestPelmoraArtikelElement::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    // Holds the time at 5 March 2024, 10:00, so that results which depend on the current time do
    // not change with the day the test runs.
    TzClock::setJetzt(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

void TestPelmoraArtikelElement::cleanupTestCase()
{
    // Ends the fixed time set in initTestCase, so it does not outlast the tests.
    TzClock::reset();
}

// The numbers and texts here mirror protocol/artikel.xml, so a change to that fixture has to be
// carried over to this list. Other tests in this class read the same file and depend on it too.
void TestPelmoraArtikelElement::lesenFixture()
{
    QDomDocument doc;
    const QDomElement element = fixture(doc);
    // QVERIFY leaves the test on failure, so a missing or broken fixture shows up here and not as
    // a long row of wrong values.
    QVERIFY(!element.isNull());
    PelmoraArtikel artikel;
    QVERIFY(artikel.fromXml(element, 0, version59));
    QCOMPARE(artikel.getFehler(), QString());

    QCOMPARE(artikel.getAnfrageId(), 3);
    QCOMPARE(artikel.getAnfragemenge().toDouble(), 4.0);
    QCOMPARE(artikel.getId(), 4711);
    QCOMPARE(artikel.getTyp(), PelmoraArtikel::Einzelartikel);
    QCOMPARE(artikel.getEinspeiserId(), 21);
    // The getter returns the number with its spaces tidied. The raw text is kept beside it:
    // kinderReihenfolge expects the same fixture to be written with the leading, doubled and
    // trailing spaces intact.
    QCOMPARE(artikel.getArtikelnummer(), QStringLiteral("OC 90"));
    QCOMPARE(artikel.getHersteller(), QStringLiteral("Knecht Filter"));
    QCOMPARE(artikel.getHerstellerId(), 77);
    QCOMPARE(artikel.getBeschreibung(), QStringLiteral("Ölfilter OC 90"));
    QVERIFY(artikel.isTextInTabelle());
    QCOMPARE(artikel.getVerkaufstext(), QStringLiteral("Top-Seller"));
    QCOMPARE(artikel.getLagermeldung(), QStringLiteral("sofort lieferbar"));
    QVERIFY(artikel.hasOnlineLieferant());
    QCOMPARE(artikel.getListenpreis(1).toDouble(), 12.34);
    QCOMPARE(artikel.getPfand().toDouble(), 5.0);
    QCOMPARE(artikel.getUmweltbeitrag().toDouble(), 0.5);
    QVERIFY(artikel.isPaketfaehig());
    QVERIFY(artikel.isKurzfristigBeschaffbar());
    QCOMPARE(artikel.getMwst().toDouble(), 19.0);
    QCOMPARE(artikel.getMaximalverkaufsmenge().toDouble(), 20.0);
    QCOMPARE(artikel.getVerpackungseinheit().toDouble(), 2.0);
    QCOMPARE(artikel.getMindestbestand().toDouble(), 3.0);
    QCOMPARE(artikel.getDatumVon(), QDate(2024, 1, 1));
    // An open end date is read as a null date. When written it becomes an empty attribute, as
    // kinderReihenfolge shows.
    QVERIFY(artikel.getDatumBis().isNull());
    QCOMPARE(artikel.getEinzelgewicht().getGramm(), 250);
    QCOMPARE(artikel.getGarantiejahre(), 3);
    QVERIFY(artikel.isEndverbraucher());
    // Tiers added while reading mark the prices as calculated.
    QVERIFY(artikel.isKalkuliert());

    // Stock: three branches, the default one first; one external place (the
    // supplier place in the old form is skipped); one supplier.
    LagerInfoWrapper lager = artikel.getLagerInfo();
    QCOMPARE(lager->getFilialIds(true), (QList<int>{1, 2, 3}));
    QCOMPARE(lager->getStandardFiliale(), 1);
    QCOMPARE(lager->getBestand(1).toDouble(), 5.0);
    QCOMPARE(lager->getLieferdauer(1), 30);
    QCOMPARE(lager->getStatus(3), LagerInfo::Teilweise);
    // The delivery date lies on the day after the fixed clock time, so it is still in the future
    // for code that asks TzClock.
    QCOMPARE(lager->getFilialLieferdatum(3).toQDateTime(), QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    QCOMPARE(lager->getErsatzbestand(3, false).toDouble(), 1.0);
    QCOMPARE(lager->getExternAnzahl(), 2);
    QCOMPARE(lager->getExternLagerName(0), QStringLiteral("Zentrallager Nord"));
    QCOMPARE(lager->getExternLagerStatus(1), LagerInfo::Nein);
    QCOMPARE(lager->getMultiplexerLieferantIds(0, {}), QList<int>{9});
    QCOMPARE(lager->getMultiplexerPreis(9).toDouble(), 9.8);
    QCOMPARE(werte(lager->getMultiplexerStaffelMengen(9)), (QList<double>{5, 10}));
    QCOMPARE(lager->getMultiplexerAnzahl(9), 1);
    QCOMPARE(lager->getMultiplexerLagerName(9, 0), QStringLiteral("Kassel"));

    QCOMPARE(artikel.getLagerOrte().size(), 1);
    QCOMPARE(artikel.getLagerOrte().first().getSektor(), QStringLiteral("B"));

    QCOMPARE(werte(artikel.getStaffelMengen(0)), (QList<double>{1, 5, 10}));
    // The quantity 6 lies between the tiers 5 and 10, so the tier starting at 5 applies and gives
    // 9.0. The first argument false selects the net price, as the values in staffeln show.
    QCOMPARE(artikel.getStaffelPreis(false, Menge(6.0), 1).toDouble(), 9.0);
    QCOMPARE(artikel.getZusatzartikelIds(), (QList<int>{812, 813}));
    QCOMPARE(artikel.getZusatzartikel().at(1).menge.toDouble(), 1.0);
    QCOMPARE(artikel.getBildIds(), (QList<int>{7, 3}));
    QCOMPARE(artikel.getBildUrls(), QList<QUrl>{QUrl(QStringLiteral("https://bilder.example.test/oc90.jpg"))});
    QCOMPARE(artikel.getDokumente().size(), 1);
    QCOMPARE(artikel.getDokumente().first().name, QStringLiteral("Datenblatt"));
    QCOMPARE(artikel.getFahrzeugNamen(false), QStringList{"VW Golf VII"});
    // Vehicle numbers are held in a normal form, upper case and without spaces; fahrzeugNummern
    // shows the conversion.
    QCOMPARE(artikel.getFahrzeugNummern(), (QStringList{"0603AHX", "0603BBB"}));
    QCOMPARE(artikel.getMotorCodes(), QStringList{"CBZA"});
    QCOMPARE(artikel.getReifen().size(), 1);
    QCOMPARE(artikel.getReifen().first().felgendurchmesser, 16);
    QCOMPARE(artikel.getErsatzartikelIds(), QList<int>{4712});
}

// An element without attributes shows what the reader fills in by itself. The defaults differ on
// purpose of the field: quantities and units become 1, the maximum quantity becomes 0, and some
// values stay invalid.
void TestPelmoraArtikelElement::lesenStandardwerte()
{
    const PelmoraArtikel artikel = artikelAus(QString());
    QCOMPARE(artikel.getAnfragemenge().toDouble(), 1.0);
    QCOMPARE(artikel.getPreiseinheit().toDouble(), 1.0);
    QCOMPARE(artikel.getVerkaufseinheit().toDouble(), 1.0);
    QCOMPARE(artikel.getVerpackungseinheit().toDouble(), 1.0);
    QCOMPARE(artikel.getMaximalverkaufsmenge().toDouble(), 0.0);
    // A missing minimum stock stays invalid instead of becoming 0, so callers can tell "not given"
    // from a real zero.
    QVERIFY(!artikel.getMindestbestand().isValid());
    QCOMPARE(artikel.getGarantiejahre(), 2);
    QVERIFY(artikel.isEndverbraucher());
    QVERIFY(!artikel.isPaketfaehig());
    // The list price behaves the other way round from the minimum stock: without an attribute it
    // is a valid amount of zero.
    QVERIFY(artikel.getListenpreis(1).isValid());
    QCOMPARE(artikel.getListenpreis(1).toDouble(), 0.0);
    QVERIFY(!artikel.getGrundpreisinhalt().isValid());
    QCOMPARE(artikel.getTyp(), PelmoraArtikel::Einzelartikel);

    // The expected rate is taken from MehrwertSteuer for the standard country instead of a
    // literal, so it follows that class. The check for a positive rate rules out that two zeros
    // are compared and the test passes without proving anything.
    const MehrwertSteuer standard(MehrwertSteuer::Normal, Land::getStandardLand(), QDate());
    QVERIFY(standard.isPositive());
    QCOMPARE(artikel.getMwst().toCent(), standard.toCent());

    QCOMPARE(artikelAus(QStringLiteral("typ=\"set\" garantiejahre=\"x\"")).getTyp(), PelmoraArtikel::Set);
    // A missing attribute and an unreadable one are different cases: without garantiejahre the
    // article gets 2 years, with the text x it gets 0.
    QCOMPARE(artikelAus(QStringLiteral("garantiejahre=\"x\" id=\"7a\"")).getGarantiejahre(), 0);
    // A number must be readable as a whole. The text 7a gives 0, not the leading 7.
    QCOMPARE(artikelAus(QStringLiteral("id=\"7a\"")).getId(), 0);
}

// Read what was written, write what was read: a second round changes nothing.
void TestPelmoraArtikelElement::lesenUndSchreiben()
{
    // Runs through the same client numbers as attributeJeClient_data. A new client type has to be
    // added in both places to be covered.
    for (int client = 0; client <= 7; ++client) {
        QDomDocument doc;
        const PelmoraArtikel artikel(fixture(doc));
        QDomDocument erstesDoc;
        const QDomElement erstes = schreiben(artikel, erstesDoc, ClientType(client));
        PelmoraArtikel wieder;
        QVERIFY(wieder.fromXml(erstes, 0, version59));
        QDomDocument zweitesDoc;
        const QDomElement zweites = schreiben(wieder, zweitesDoc, ClientType(client));
        // The first output is not compared with the fixture, because reading tidies values and a
        // client may leave parts out. Only from the first output on must the result stay the same.
        QCOMPARE(TestXml::attributBaum(zweites), TestXml::attributBaum(erstes));
    }

    // Fields survive the round as values, not only as text.
    QDomDocument doc;
    const PelmoraArtikel artikel(fixture(doc));
    QDomDocument aus;
    // ClientFiliale is needed here because it is one of the two clients that receive storage
    // places; with ClientKordo the check on getLagerOrte below would find none.
    const PelmoraArtikel wieder(schreiben(artikel, aus, ClientFiliale));
    QCOMPARE(wieder.getArtikelnummer(), artikel.getArtikelnummer());
    QCOMPARE(wieder.getHinweis(true), artikel.getHinweis(true));
    // Prices are written with two decimals, so this comparison relies on a fixture price that
    // needs no more than that. A price such as 11,1111 would come back as 11,11.
    QCOMPARE(wieder.getStaffelPreis(true, Menge(5.0), 1), artikel.getStaffelPreis(true, Menge(5.0), 1));
    QCOMPARE(wieder.getLagerInfo()->getFilialIds(true), artikel.getLagerInfo()->getFilialIds(true));
    QCOMPARE(wieder.getLagerInfo()->getLieferdauer(1), 30);
    QCOMPARE(wieder.getLagerInfo()->getMultiplexerAnzahl(9), 1);
    QCOMPARE(wieder.getLagerOrte().size(), 1);
    QCOMPARE(wieder.getFahrzeugNummern(), artikel.getFahrzeugNummern());
    QCOMPARE(wieder.getMwst().toCent(), artikel.getMwst().toCent());
    QCOMPARE(wieder.getDatumVon(), artikel.getDatumVon());
}

// The client column holds the number that is cast to ClientType. Only client 4 gets no details,
// only clients 0 and 7 get the storage places, and only clients 2 and 4 get a branch name.
void TestPelmoraArtikelElement::attributeJeClient_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("mitDetails");
    QTest::addColumn<bool>("mitLagerorten");
    QTest::addColumn<QString>("filialname");
    // The test input gives branch 4 no name, so the writer has to form one from the id. That is
    // why the 4 here must match the filialid in attributeJeClient.
    const QString standardName = QStringLiteral("Filiale 4");
    QTest::newRow("filiale") << 0 << true << true << QString();
    QTest::newRow("kordo") << 1 << true << false << QString();
    QTest::newRow("shop") << 2 << true << false << standardName;
    QTest::newRow("kesvan") << 3 << true << false << QString();
    QTest::newRow("drittanbieter") << 4 << false << false << standardName;
    QTest::newRow("teccom") << 5 << true << false << QString();
    QTest::newRow("kordoapp") << 6 << true << false << QString();
    QTest::newRow("kesvanapp") << 7 << true << true << QString();
}

void TestPelmoraArtikelElement::attributeJeClient()
{
    QFETCH(int, client);
    QFETCH(bool, mitDetails);
    QFETCH(bool, mitLagerorten);
    QFETCH(QString, filialname);

    // The stock entry carries no filialname, which makes the writer's own name visible. Two
    // storage places for the same branch show that they are not merged into one.
    const PelmoraArtikel artikel = artikelAus(
        QStringLiteral("herstellerid=\"12\" mindestbestand=\"2\" grundpreisausweisung=\"1\" grundpreis=\"4,5\""
                       " grundeinheit=\"l\" grundpreisinhalt=\"500 ml\""),
        QStringLiteral("<lagerinfo filialid=\"4\" status=\"ja\"/><lagerort filialid=\"4\" name=\"R1\"/>"
                       "<lagerort filialid=\"4\" name=\"R2\"/>"));
    QCOMPARE(artikel.getGrundpreisinhalt().getEinheit(), Menge::Milliliter);
    QDomDocument doc;
    const QDomElement element = schreiben(artikel, doc, ClientType(client));

    // Compares presence with the expected flag, so the loop proves both that the details are
    // written and, for client 4, that they are left out.
    for (const char *name : {"herstellerid", "mindestbestand", "grundpreisinhalt", "grundpreisausweisung"})
        QCOMPARE(element.hasAttribute(QLatin1String(name)), mitDetails);
    // The base price and its unit go to all eight clients, even the one without details. The input
    // 4,5 is written with two decimals as 4,50.
    QCOMPARE(element.attribute("grundpreis"), QStringLiteral("4,50"));
    QCOMPARE(element.attribute("grundeinheit"), QStringLiteral("l"));
    if (mitDetails) {
        QCOMPARE(element.attribute("grundpreisinhalt"), QStringLiteral("500 ml"));
        QCOMPARE(element.attribute("grundpreisausweisung"), QStringLiteral("1"));
        QCOMPARE(element.attribute("herstellerid"), QStringLiteral("12"));
    }
    QCOMPARE(element.elementsByTagName(QStringLiteral("lagerort")).size(), mitLagerorten ? 2 : 0);
    // attribute() returns an empty string for a missing attribute, so the rows with an empty name
    // expect either no filialname or an empty one.
    QCOMPARE(element.firstChildElement(QStringLiteral("lagerinfo")).attribute("filialname"), filialname);
}

// The two rows stand on either side of version 45.0.0, where the place of a supplier's stock
// changes. Before it, the supplier's place is written as a second externlagerinfo; from it on, the
// place is nested in multiplexerlieferant and no longer shows up among the direct children.
void TestPelmoraArtikelElement::lieferantenJeVersion_data()
{
    QTest::addColumn<TzVersion>("version");
    QTest::addColumn<QStringList>("kinder");
    QTest::addColumn<int>("externNachLesen");
    QTest::addColumn<int>("lieferantPlaetzeNachLesen");
    // After reading the old form again, the external count is 1 and not 2, because the reader
    // skips the place that belongs to a supplier. The supplier has no nested place then, hence 0.
    QTest::newRow("44.9.0") << TzVersion(44, 9, 0, 0)
                            << QStringList{"lagerinfo", "externlagerinfo", "externlagerinfo", "multiplexerlieferant",
                                           "staffel"}
                            << 1 << 0;
    QTest::newRow("45.0.0") << TzVersion(45, 0, 0, 0)
                            << QStringList{"lagerinfo", "externlagerinfo", "multiplexerlieferant", "staffel"} << 1
                            << 1;
}

void TestPelmoraArtikelElement::lieferantenJeVersion()
{
    QFETCH(TzVersion, version);
    QFETCH(QStringList, kinder);
    QFETCH(int, externNachLesen);
    QFETCH(int, lieferantPlaetzeNachLesen);

    // The children stand in the reverse of the order expected in the output. The sequence found
    // after writing must therefore come from the writer and cannot be carried over from the input.
    const PelmoraArtikel artikel = artikelAus(
        QString(), QStringLiteral("<staffel menge=\"1\" nettopreis=\"1\" bruttopreis=\"1\"/>"
                                  "<multiplexerlieferant id=\"9\" name=\"Nord\" nettopreis=\"2\">"
                                  "<multiplexerlagerinfo status=\"ja\" lieferdauer=\"30\" meldung=\"da\"/>"
                                  "</multiplexerlieferant>"
                                  "<externlagerinfo status=\"teilweise\" meldung=\"extern\"/>"
                                  "<lagerinfo filialid=\"1\" status=\"nein\"/>"));
    QDomDocument doc;
    const QDomElement element = schreiben(artikel, doc, ClientKordo, version);
    QCOMPARE(tags(element), kinder);
    if (version < TzVersion(45, 0, 0, 0)) {
        // Steps to the third child: the stock comes first, then the real external place, then the
        // supplier's place in the old form. The flat form has no parent to name the supplier, so
        // id, name and price are repeated on the place itself.
        const QDomElement alt = element.firstChildElement().nextSiblingElement().nextSiblingElement();
        QCOMPARE(alt.attribute("lieferantid"), QStringLiteral("9"));
        QCOMPARE(alt.attribute("lieferantname"), QStringLiteral("Nord"));
        QCOMPARE(alt.attribute("lieferantpreis"), QStringLiteral("2,00"));
    }

    // Reads back what was just written to show what survives: the external place does in both
    // versions, the supplier's place only in the nested form.
    const PelmoraArtikel wieder(element);
    QCOMPARE(wieder.getLagerInfo()->getExternAnzahl(), externNachLesen);
    QCOMPARE(wieder.getLagerInfo()->getMultiplexerAnzahl(9), lieferantPlaetzeNachLesen);
}

void TestPelmoraArtikelElement::kinderReihenfolge()
{
    QDomDocument doc;
    PelmoraArtikel artikel(fixture(doc));
    // The reader does not supply these four kinds of children, as nurGeschrieben shows, so they
    // are added by hand to get them into the output.
    artikel.addInfo(QStringLiteral("Titel"), QStringLiteral("Inhalt"));
    artikel.addHerstellerNummer(QStringLiteral("Mann"), QStringLiteral("W 712"));
    artikel.addAttributGruppe({{QStringLiteral("Farbe"), {QStringLiteral("rot")}}});
    artikel.addGefahrgutPiktogramm(2, {QStringLiteral("Achtung")});
    QDomDocument aus;
    // Uses ClientFiliale because the expected list contains lagerort, which ClientKordo would not
    // receive.
    const QDomElement element = schreiben(artikel, aus, ClientFiliale);
    QStringList folge = tags(element);
    // Keeps the first occurrence of each tag, so the comparison is about the order in which the
    // kinds begin and does not depend on how many of each the fixture holds.
    folge.removeDuplicates();
    QCOMPARE(folge, (QStringList{"lagerinfo", "externlagerinfo", "lagerort", "multiplexerlieferant", "staffel",
                                 "zusatzartikel", "bild", "pdf", "info", "fahrzeug", "kba", "motor", "reifen",
                                 "zusatznummern", "ersatzartikel", "attribute", "gefahrgutpiktogramm"}));
    // The default branch's stock goes onto the article as well.
    QCOMPARE(element.attribute("bestand"), QStringLiteral("5"));
    QCOMPARE(element.attribute("ersatzbestand"), QStringLiteral("1"));
    QCOMPARE(element.attribute("beschreibung"), QStringLiteral("Ölfilter OC 90"));
    // The article number is written as it was received, spaces included, although getArtikelnummer
    // returns OC 90.
    QCOMPARE(element.attribute("artikelnummer"), QStringLiteral("  OC  90 "));
    QCOMPARE(element.attribute("listenpreis"), QStringLiteral("12,34"));
    QCOMPARE(element.attribute("datumvon"), QStringLiteral("2024-01-01"));
    QCOMPARE(element.attribute("datumbis"), QString());
    // The comparison above would also pass for a missing attribute. This line makes sure the open
    // end date is really written, as an empty value.
    QVERIFY(element.hasAttribute("datumbis"));
    QCOMPARE(element.attribute("einzelgewicht"), QStringLiteral("250"));
    QCOMPARE(element.attribute("typ"), QStringLiteral("artikel"));
    QCOMPARE(element.attribute("anfragemenge"), QStringLiteral("4"));
    // Single images go into bild children, so the bildid attribute that the reader accepts is not
    // written.
    QVERIFY(!element.hasAttribute("bildid"));
    QVERIFY(!element.hasAttribute("beschaffungskosten"));
    QVERIFY(!element.hasAttribute("tecdocartikelid"));
}

// The id 0 in the ids column stands for "has a replacement, but it is not known which". It appears
// only when the flag is set, the article has an id of its own and no usable child is left. Child
// ids of 0 or below and the article's own id are dropped: 8, 7, -1, 0 leaves 7 and 8.
void TestPelmoraArtikelElement::ersatzartikel_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QList<int>>("kinder");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("geschrieben");
    QTest::newRow("flag only") << 5 << "T" << QList<int>{} << QList<int>{0} << "T";
    QTest::newRow("flag only without id") << 0 << "T" << QList<int>{} << QList<int>{} << "F";
    QTest::newRow("own id ignored") << 5 << "F" << QList<int>{5} << QList<int>{} << "F";
    // The child is dropped because it names the article itself, and the flag alone then leads to
    // the entry 0, as in the first row.
    QTest::newRow("own id with flag") << 5 << "T" << QList<int>{5} << QList<int>{0} << "T";
    QTest::newRow("children") << 5 << "T" << QList<int>{8, 7, -1, 0} << QList<int>{7, 8} << "T";
    // An empty flag means that the attribute is left out. One usable child is enough to have the
    // flag written as T.
    QTest::newRow("children without flag") << 5 << "" << QList<int>{8} << QList<int>{8} << "T";
}

void TestPelmoraArtikelElement::ersatzartikel()
{
    QFETCH(int, id);
    QFETCH(QString, flag);
    QFETCH(QList<int>, kinder);
    QFETCH(QList<int>, ids);
    QFETCH(QString, geschrieben);

    QString xml;
    for (int kind : kinder)
        xml += QStringLiteral("<ersatzartikel id=\"%1\"/>").arg(kind);
    const QString attribute = QStringLiteral("id=\"%1\"").arg(id)
        + (flag.isEmpty() ? QString() : QStringLiteral(" ersatzartikel=\"%1\"").arg(flag));
    const PelmoraArtikel artikel = artikelAus(attribute, xml);

    QList<int> gelesen = artikel.getErsatzartikelIds();
    // The order of the ids is not part of what is checked, so both lists are sorted before they
    // are compared with the ascending expectation.
    std::sort(gelesen.begin(), gelesen.end());
    QCOMPARE(gelesen, ids);
    QCOMPARE(artikel.hasErsatzartikel(), !ids.isEmpty());
    QCOMPARE(artikel.getErsatzartikelAnzahl(), ids.size());

    QDomDocument doc;
    const QDomElement element = schreiben(artikel, doc);
    QCOMPARE(element.attribute("ersatzartikel"), geschrieben);
    QList<int> geschriebeneIds;
    // Attribute and child share the name ersatzartikel; this finds elements only. An entry 0 is
    // written as a child too, so the counts match in the flag-only rows.
    const QDomNodeList liste = element.elementsByTagName(QStringLiteral("ersatzartikel"));
    for (int i = 0; i < liste.size(); ++i)
        geschriebeneIds.append(liste.at(i).toElement().attribute("id").toInt());
    std::sort(geschriebeneIds.begin(), geschriebeneIds.end());
    QCOMPARE(geschriebeneIds, ids);
}

// The bildid attribute comes first in the list, followed by the child ids in document order: 7, 3,
// 9. The id -1 and the empty url are dropped.
void TestPelmoraArtikelElement::bilder()
{
    const PelmoraArtikel artikel = artikelAus(
        QStringLiteral("bildid=\"7\""),
        QStringLiteral("<bild id=\"3\"/><bild id=\"9\" url=\"https://example.test/a.png\"/><bild id=\"-1\"/>"
                       "<bild url=\"\"/>"));
    QCOMPARE(artikel.getBildIds(), (QList<int>{7, 3, 9}));
    QVERIFY(artikel.hasBilder());

    QDomDocument doc;
    const QDomElement element = schreiben(artikel, doc);
    QVERIFY(!element.hasAttribute("bildid"));
    QStringList bilder;
    const QDomNodeList liste = element.elementsByTagName(QStringLiteral("bild"));
    for (int i = 0; i < liste.size(); ++i) {
        const QDomElement bild = liste.at(i).toElement();
        // A written bild holds either an id or a url. The input element with id 9 and a url is
        // therefore split in two, and the urls follow after the ids.
        QCOMPARE(bild.attributes().count(), 1);
        bilder.append(bild.hasAttribute("id") ? bild.attribute("id") : bild.attribute("url"));
    }
    QCOMPARE(bilder, (QStringList{"7", "3", "9", "https://example.test/a.png"}));
}

void TestPelmoraArtikelElement::fahrzeugNummern()
{
    // A vehicle name that has the form of a number is treated as one: 0603 ahx loses its space,
    // becomes 0603AHX and is written as kba. Golf does not have that form and stays a fahrzeug,
    // while the kba entry Golf is dropped, as is the motor with an empty code.
    const PelmoraArtikel artikel =
        artikelAus(QString(), QStringLiteral("<fahrzeug name=\"0603 ahx\"/><fahrzeug name=\"123456\"/>"
                                             "<kba nummer=\"654321\"/><kba nummer=\"Golf\"/>"
                                             "<fahrzeug name=\"Golf\"/><motor code=\"\"/>"));
    QCOMPARE(artikel.getFahrzeugNummern(), (QStringList{"0603AHX", "123456"}));
    QDomDocument doc;
    const QDomElement element = schreiben(artikel, doc);
    const QDomNodeList kba = element.elementsByTagName(QStringLiteral("kba"));
    QCOMPARE(kba.size(), 2);
    QCOMPARE(kba.at(0).toElement().attribute("nummer"), QStringLiteral("0603AHX"));
    const QDomNodeList fahrzeuge = element.elementsByTagName(QStringLiteral("fahrzeug"));
    QCOMPARE(fahrzeuge.size(), 1);
    QCOMPARE(fahrzeuge.at(0).toElement().attribute("name"), QStringLiteral("Golf"));
    QCOMPARE(element.elementsByTagName(QStringLiteral("motor")).size(), 0);
}

// Input accepts several spellings, such as ja, nein and 1, but output uses a fixed one:
// grundpreisausweisung is written as 1 or 0, the other flags as T or F.
void TestPelmoraArtikelElement::flags()
{
    const PelmoraArtikel mit = artikelAus(
        QStringLiteral("grundpreisausweisung=\"ja\" gesperrt=\"1\" endverbraucher=\"nein\" text=\"t\""));
    QDomDocument doc;
    const QDomElement element = schreiben(mit, doc);
    QCOMPARE(element.attribute("grundpreisausweisung"), QStringLiteral("1"));
    QCOMPARE(element.attribute("gesperrt"), QStringLiteral("T"));
    QCOMPARE(element.attribute("endverbraucher"), QStringLiteral("F"));
    QCOMPARE(element.attribute("textintabelle"), QStringLiteral("F"));
    // None of these is set in the input, yet each is written as F. Readers of the output can rely
    // on finding them, unlike the flags that the empty article below leaves out.
    for (const char *name : {"hasonlinelieferant", "altteiltausch", "gefahrgut", "sperrgut", "paketfaehig",
                             "kurzfristig_beschaffbar", "ersatzartikel", "kalkuliert"})
        QCOMPARE(element.attribute(QLatin1String(name)), QStringLiteral("F"));

    const PelmoraArtikel ohne = artikelAus(QString());
    QDomDocument doc2;
    const QDomElement element2 = schreiben(ohne, doc2);
    QCOMPARE(element2.attribute("grundpreisausweisung"), QStringLiteral("0"));
    QVERIFY(!element2.hasAttribute("gesperrt"));
    // An article without this attribute counts as endverbraucher when read, so leaving it out
    // keeps the meaning. The no given above has to be written.
    QVERIFY(!element2.hasAttribute("endverbraucher"));
    QVERIFY(!element2.hasAttribute("textintabelle"));
    QVERIFY(!element2.hasAttribute("grundpreis"));
    QVERIFY(!element2.hasAttribute("datumvon"));
}

// A second tier for the same quantity replaces the first, and tiers with quantity 0 or none are
// dropped. Of the four tiers only one remains, with the later net price 11,1111.
void TestPelmoraArtikelElement::staffeln()
{
    const PelmoraArtikel artikel = artikelAus(
        QStringLiteral("preiseinheit=\"100\""),
        QStringLiteral("<staffel menge=\"1\" nettopreis=\"12,3456\" bruttopreis=\"14,6913\"/>"
                       "<staffel menge=\"1\" nettopreis=\"11,1111\" bruttopreis=\"13,2222\"/>"
                       "<staffel menge=\"0\" nettopreis=\"1\"/><staffel nettopreis=\"1\"/>"));
    QCOMPARE(artikel.getStaffeln().size(), 1);
    QCOMPARE(artikel.getStaffelPreis(false, Menge(1.0), 1).toDouble(), 11.1111);

    QDomDocument doc;
    const QDomElement element = schreiben(artikel, doc);
    const QDomElement staffel = element.firstChildElement(QStringLiteral("staffel"));
    QCOMPARE(staffel.attribute("menge"), QStringLiteral("1"));
    // The object keeps all four decimals, but writing rounds to two: 11,1111 becomes 11,11 and
    // 13,2222 becomes 13,22. The price unit of 100 does not change that.
    QCOMPARE(staffel.attribute("nettopreis"), QStringLiteral("11,11"));
    QCOMPARE(staffel.attribute("bruttopreis"), QStringLiteral("13,22"));
    QCOMPARE(element.attribute("preiseinheit"), QStringLiteral("100"));
}

// Covers data that is set through the object and written, but not taken back by the reader. The
// entries are added out of order to show which lists the writer sorts.
void TestPelmoraArtikelElement::nurGeschrieben()
{
    PelmoraArtikel artikel;
    artikel.setTecdocArtikelId(99);
    artikel.addHerstellerNummer(QStringLiteral("Mann"), QStringLiteral("W 712"));
    artikel.addHerstellerNummer(QStringLiteral("Bosch"), QStringLiteral("F 026"));
    artikel.addHerstellerNummer(QStringLiteral("Bosch"), QStringLiteral("0 451"));
    artikel.addOeNummer(QStringLiteral("VW"), QStringLiteral("03C 115"));
    artikel.addInfo(QStringLiteral("Einbau"), QStringLiteral("mit Öl benetzen"));
    artikel.addAttributGruppe({{QStringLiteral("Höhe"), {QStringLiteral("80 mm"), QString(), QStringLiteral("79 mm")}},
                               {QStringLiteral("Art"), {QStringLiteral("Anschraubfilter")}}});
    artikel.addGefahrgutPiktogramm(5, {QStringLiteral("Zeile 1"), QStringLiteral("Zeile 2")});
    artikel.addGefahrgutPiktogramm(2, {QStringLiteral("Achtung")});

    QDomDocument doc;
    const QDomElement element = schreiben(artikel, doc);
    QCOMPARE(element.attribute("tecdocartikelid"), QStringLiteral("99"));
    const QDomElement zusatz = element.firstChildElement(QStringLiteral("zusatznummern"));
    QStringList nummern;
    for (QDomElement e = zusatz.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        nummern.append(QStringList{e.tagName(), e.attribute("hersteller"), e.attribute("nummer")}.join(':'));
    // Manufacturers come out in alphabetical order, Bosch before Mann, although Mann was added
    // first. Within Bosch the order of adding stays: F 026 precedes 0 451. The oenummer entries
    // follow after all of these.
    QCOMPARE(nummern, (QStringList{"herstellernummer:Bosch:F 026", "herstellernummer:Bosch:0 451",
                                   "herstellernummer:Mann:W 712", "oenummer:VW:03C 115"}));
    const QDomElement gruppe = element.firstChildElement(QStringLiteral("attribute"));
    // Attributes keep their order within the group, since Höhe still stands before Art. The values
    // of one attribute are joined in ascending order, and the empty one is left out.
    QCOMPARE(gruppe.firstChildElement().attribute("name"), QStringLiteral("Höhe"));
    QCOMPARE(gruppe.firstChildElement().attribute("wert"), QStringLiteral("79 mm, 80 mm"));
    const QDomElement piktogramm = element.firstChildElement(QStringLiteral("gefahrgutpiktogramm"));
    // Pictograms are written by ascending id, so 2 comes before 5 although 5 was added first. The
    // lines of text of one pictogram are joined with a line break.
    QCOMPARE(piktogramm.attribute("id"), QStringLiteral("2"));
    QCOMPARE(piktogramm.nextSiblingElement().text(), QStringLiteral("Zeile 1\nZeile 2"));
    QCOMPARE(element.firstChildElement(QStringLiteral("info")).attribute("inhalt"), QStringLiteral("mit Öl benetzen"));

    // The reader passes these by.
    const PelmoraArtikel wieder(element);
    QDomDocument doc2;
    const QDomElement element2 = schreiben(wieder, doc2);
    QVERIFY(element2.firstChildElement(QStringLiteral("zusatznummern")).isNull());
    QVERIFY(element2.firstChildElement(QStringLiteral("attribute")).isNull());
    QVERIFY(element2.firstChildElement(QStringLiteral("gefahrgutpiktogramm")).isNull());
    QVERIFY(element2.firstChildElement(QStringLiteral("info")).isNull());
    QVERIFY(!element2.hasAttribute("tecdocartikelid"));
}

// Starts the tests with a QCoreApplication, so no display is needed. The class with Q_OBJECT is
// defined in a source file, which is why its moc output has to be included at the end.
QTEST_GUILESS_MAIN(TestPelmoraArtikelElement)
#include "tst_pelmoraartikelelement.moc"
