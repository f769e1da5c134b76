/*
 * Pins down how two query objects and a picture object turn into XML and what they accept back.
 * The write tests fill an object through its setters and compare the canonical text of its XML
 * with expected strings, one per element. The read tests preload an object with old values, parse
 * an XML snippet into it and check which values were replaced, reset or kept. Both directions are
 * driven by data tables, while the remaining cases, among them a round trip through a complete
 * message, stand alone.
 */
#include "protocol/client/pelmoraartikelgrafik.h"
#include "protocol/client/pelmorapositionsanfrage.h"
#include "protocol/client/pelmoratourfahrtanfrage.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoraposition.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// The list comes in by value, so sorting works on a copy and the caller's list keeps its order.
QStringList sortiert(QStringList liste)
{
    liste.sort();
    return liste;
}

// QSet iterates in no defined order, so the keys are sorted before joining; otherwise a comparison
// with a fixed string could fail from run to run. An empty set gives an empty string.
QString statusKeys(const QSet<int> &status)
{
    QStringList keys;
    for (const int wert : status)
        keys << PelmoraPosition::statusToKey(wert);
    return sortiert(keys).join(QLatin1Char(' '));
}

} // namespace

// The small query contents the client sends for document lines and tour
// departures, and the article picture with hot spots written for the shop.
class TestPelmoraAnfrageInhalte : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its table by name: the slot ending in _data runs first and fills
    // the rows for the slot without that suffix. Renaming one without the other leaves the test
    // without its data.
    void positionsQueryWrites_data();
    void positionsQueryWrites();
    void positionsQueryReads_data();
    void positionsQueryReads();
    void positionsQueryRefusesOtherTags();
    void positionsQueryRoundTrip();
    void tourQueryWrites_data();
    void tourQueryWrites();
    void tourQueryReads_data();
    void tourQueryReads();
    void tourQueryKeepsNegativeZgid();
    void articlePictureOnlyForTheShop_data();
    void articlePictureOnlyForTheShop();
    void articlePictureHotSpots();
    void articlePictureReaderAcceptsAnything();
};

void TestPelmoraAnfrageInhalte::positionsQueryWrites_data()
{
    // Column names and types must match the QFETCH lines of the test, since the lookup happens by
    // name at run time and the compiler does not notice a mismatch.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("suchmuster");
    QTest::addColumn<bool>("offene");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("deposit lines") << 1 << QString() << true
                                   << QStringList{"positionsanfrage offene_gutschriftsmenge=T typ=pfand"};
    // Runs of blanks and tabs shrink to one space and the ends are trimmed, so "  OC   90 \t
    // filter " is written as "OC 90 filter". The expected text lists attributes in alphabetical
    // order.
    QTest::newRow("creditable lines with pattern")
        << 0 << QStringLiteral("  OC   90 \t filter ") << true
        << QStringList{"positionsanfrage offene_gutschriftsmenge=T suchmuster=OC 90 filter typ=artikel"};
    // A pattern of blanks alone is empty after trimming, so its attribute is left out. A false
    // flag is likewise omitted instead of being written as a false value.
    QTest::newRow("all lines") << 0 << QStringLiteral("   ") << false << QStringList{"positionsanfrage typ=artikel"};
    // The writer falls back to artikel for an unknown kind, the opposite of the reader, which
    // falls back to deposit.
    QTest::newRow("unknown kind asks for articles") << 7 << QString() << false
                                                    << QStringList{"positionsanfrage typ=artikel"};
}

void TestPelmoraAnfrageInhalte::positionsQueryWrites()
{
    QFETCH(int, typ);
    QFETCH(QString, suchmuster);
    QFETCH(bool, offene);
    QFETCH(QStringList, erwartet);

    PelmoraPositionsAnfrage anfrage;
    anfrage.setTyp(typ);
    anfrage.setSuchmuster(suchmuster);
    anfrage.setOffeneGutschriftsmenge(offene);
    QCOMPARE(kanonisch(anfrage, ClientKordo, version(59)), erwartet);
}

void TestPelmoraAnfrageInhalte::positionsQueryReads_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("suchmuster");
    QTest::addColumn<bool>("offene");
    QTest::addColumn<QString>("status");

    // A missing flag reads as false, although a newly created query has it set to true. A sender
    // that wants open quantities must therefore write the attribute.
    QTest::newRow("no attributes") << "<positionsanfrage/>" << 1 << QString() << false << QString();
    // The reader keeps the pattern exactly as received, including double and outer blanks; they
    // are collapsed on writing.
    QTest::newRow("articles") << "<positionsanfrage typ=\"artikel\" suchmuster=\" OC  90 \" offene_gutschriftsmenge=\"T\"/>"
                              << 0 << " OC  90 " << true << QString();
    // Attribute values are case sensitive: "Artikel" does not match "artikel" and ends up as kind
    // 1.
    QTest::newRow("unknown kind means deposit") << "<positionsanfrage typ=\"Artikel\"/>" << 1 << QString() << false
                                                << QString();
    QTest::newRow("flag as yes word") << "<positionsanfrage offene_gutschriftsmenge=\"ja\"/>" << 1 << QString()
                                      << true << QString();
    // The plus sign separates statuses. The value splits into "geliefert", an empty part and "
    // reserviert "; the empty part is skipped and the blanks around the last one are ignored.
    QTest::newRow("two statuses, empty part between")
        << "<positionsanfrage status=\"geliefert++ reserviert \"/>" << 1 << QString() << false
        << "geliefert reserviert";
    // An unrecognised key is not dropped but becomes angefragt, so the set still holds two
    // entries.
    QTest::newRow("unknown status is asked") << "<positionsanfrage status=\"unbekannt+bestellt\"/>" << 1
                                             << QString() << false << "angefragt bestellt";
    QTest::newRow("tag in other case") << "<PositionsAnfrage typ=\"artikel\"/>" << 0 << QString() << false
                                       << QString();
}

void TestPelmoraAnfrageInhalte::positionsQueryReads()
{
    QFETCH(QString, xml);
    QFETCH(int, typ);
    QFETCH(QString, suchmuster);
    QFETCH(bool, offene);
    QFETCH(QString, status);

    // Whatever the object held before, reading starts from a new query.
    PelmoraPositionsAnfrage anfrage;
    // These presets differ from what the row without attributes expects, so a value left over from
    // before the read would make the comparison fail.
    anfrage.setTyp(0);
    anfrage.setSuchmuster(QStringLiteral("alt"));
    anfrage.setStatus({PelmoraPosition::Storniert});
    QDomDocument dokument;
    QVERIFY(anfrage.fromXml(TestXml::parse(dokument, xml), 0, version(59)));
    QCOMPARE(anfrage.getTyp(), typ);
    QCOMPARE(anfrage.getSuchmuster(), suchmuster);
    QCOMPARE(anfrage.isOffeneGutschriftsmenge(), offene);
    QCOMPARE(statusKeys(anfrage.getStatus()), status);
    // Unknown kinds and statuses are replaced silently; none of the rows leaves an error text
    // behind.
    QVERIFY(anfrage.getFehler().isEmpty());
}

void TestPelmoraAnfrageInhalte::positionsQueryRefusesOtherTags()
{
    PelmoraPositionsAnfrage anfrage;
    anfrage.setTyp(0);
    anfrage.setSuchmuster(QStringLiteral("alt"));
    // Set to the opposite of the default, so the check for true below proves that even a refused
    // read resets the object.
    anfrage.setOffeneGutschriftsmenge(false);
    QDomDocument dokument;
    QVERIFY(!anfrage.fromXml(TestXml::parse(dokument, QStringLiteral("<position typ=\"artikel\"/>")), 0, version(59)));
    // The refused read leaves the defaults of a new query.
    QCOMPARE(anfrage.getTyp(), int(PelmoraPositionsAnfrage::Pfand));
    QCOMPARE(anfrage.getSuchmuster(), QString());
    QVERIFY(anfrage.isOffeneGutschriftsmenge());
    QVERIFY(anfrage.getStatus().isEmpty());

    // A null element, as an empty document would deliver, is refused like a foreign tag.
    QVERIFY(!anfrage.fromXml(QDomElement(), 0, version(59)));
}

void TestPelmoraAnfrageInhalte::positionsQueryRoundTrip()
{
    PelmoraPositionsAnfrage anfrage;
    anfrage.setTyp(PelmoraPositionsAnfrage::Artikel);
    anfrage.setSuchmuster(QStringLiteral(" Bremse  vorn "));
    // The sets are compared as numbers at the end, so each of these three statuses needs a key of
    // its own. If two shared a key, one would be lost on the way.
    anfrage.setStatus({PelmoraPosition::Geliefert, PelmoraPosition::GeliefertStreckengeschaeft,
                       PelmoraPosition::Rueckstand});

    // Through a whole message, as the request facade sends it.
    MessageDocument nachricht(ClientKordo, 0);
    nachricht.setContent(&anfrage, PelmoraContent::getProtokollVersion());
    const MessageDocument empfangen(nachricht.toByteArray());

    PelmoraPositionsAnfrage gelesen;
    QVERIFY(gelesen.fromXml(empfangen.getContentDocument().documentElement(), 0, version(59)));
    QCOMPARE(gelesen.getTyp(), int(PelmoraPositionsAnfrage::Artikel));
    // The pattern does not survive unchanged: the writer has already reduced " Bremse  vorn " to
    // single blanks.
    QCOMPARE(gelesen.getSuchmuster(), QStringLiteral("Bremse vorn"));
    // The flag was not set here, so this is the default of a new query, written as T and read
    // back.
    QVERIFY(gelesen.isOffeneGutschriftsmenge());
    QCOMPARE(gelesen.getStatus(), anfrage.getStatus());
}

void TestPelmoraAnfrageInhalte::tourQueryWrites_data()
{
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    QTest::addColumn<int>("zgid");
    QTest::addColumn<QStringList>("erwartet");

    QTest::newRow("one day") << QDate(2026, 3, 9) << QDate() << QDate() << 0
                             << QStringList{"tourfahrtanfrage datum=2026-03-09"};
    QTest::newRow("a week") << QDate() << QDate(2026, 3, 9) << QDate(2026, 3, 15) << 0
                            << QStringList{"tourfahrtanfrage datumbis=2026-03-15 datumvon=2026-03-09"};
    // Without a valid day the range is written even when both ends are invalid, each as 0000-00-00
    // instead of being left out.
    QTest::newRow("neither day nor range") << QDate() << QDate() << QDate() << 0
                                           << QStringList{"tourfahrtanfrage datumbis=0000-00-00 datumvon=0000-00-00"};
    // A valid day suppresses both range attributes, while zgid is written independently of that
    // choice.
    QTest::newRow("day wins over range") << QDate(2026, 1, 2) << QDate(2026, 3, 9) << QDate(2026, 3, 15) << 4
                                         << QStringList{"tourfahrtanfrage datum=2026-01-02 zgid=4"};
    // As with 0 in the first row, a value below zero leaves the attribute out.
    QTest::newRow("negative zgid not written") << QDate(2026, 1, 2) << QDate() << QDate() << -3
                                               << QStringList{"tourfahrtanfrage datum=2026-01-02"};
}

void TestPelmoraAnfrageInhalte::tourQueryWrites()
{
    QFETCH(QDate, datum);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    QFETCH(int, zgid);
    QFETCH(QStringList, erwartet);

    PelmoraTourFahrtAnfrage anfrage;
    anfrage.setDatum(datum);
    // Called after setDatum on purpose of the table: a range set later, valid or not, does not
    // displace the day.
    anfrage.setZeitraum(von, bis);
    anfrage.setZgid(zgid);
    QCOMPARE(kanonisch(anfrage, ClientKordo, version(59)), erwartet);
}

void TestPelmoraAnfrageInhalte::tourQueryReads_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("gelesen");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QDate>("von");
    QTest::addColumn<QDate>("bis");
    QTest::addColumn<int>("zgid");

    // These two dates must equal the range preset in tourQueryReads, because some rows expect it
    // to survive the read.
    const QDate altVon(2020, 1, 1);
    const QDate altBis(2020, 1, 31);
    // Once a day is present the range attributes are ignored, so 2026-04-01 is not taken over and
    // the preset January range stays. The missing zgid still replaces the preset 7 with 0.
    QTest::newRow("one day keeps the range") << "<tourfahrtanfrage datum=\"2026-03-09\" datumvon=\"2026-04-01\"/>"
                                             << true << QDate(2026, 3, 9) << altVon << altBis << 0;
    // Without a day attribute the preset day is cleared, so the object does not hold both an old
    // day and a new range.
    QTest::newRow("range") << "<tourfahrtanfrage datumvon=\"2026-03-09\" datumbis=\"2026-03-15\" zgid=\"12\"/>"
                           << true << QDate() << QDate(2026, 3, 9) << QDate(2026, 3, 15) << 12;
    // Unreadable dates become null dates and an unreadable number becomes 0; the read still
    // succeeds.
    QTest::newRow("zero dates and bad zgid")
        << "<tourfahrtanfrage datumvon=\"0000-00-00\" datumbis=\"morgen\" zgid=\"x\"/>" << true << QDate() << QDate()
        << QDate() << 0;
    // Unlike the positions query, this reader compares the tag with its exact case, and a refused
    // read leaves all presets untouched, 7 included.
    QTest::newRow("other tag changes nothing") << "<TourFahrtAnfrage datum=\"2026-03-09\" zgid=\"5\"/>" << false
                                               << QDate(2019, 5, 5) << altVon << altBis << 7;
}

void TestPelmoraAnfrageInhalte::tourQueryReads()
{
    QFETCH(QString, xml);
    QFETCH(bool, gelesen);
    QFETCH(QDate, datum);
    QFETCH(QDate, von);
    QFETCH(QDate, bis);
    QFETCH(int, zgid);

    PelmoraTourFahrtAnfrage anfrage;
    anfrage.setDatum(QDate(2019, 5, 5));
    anfrage.setZeitraum(QDate(2020, 1, 1), QDate(2020, 1, 31));
    anfrage.setZgid(7);
    QDomDocument dokument;
    QCOMPARE(anfrage.fromXml(TestXml::parse(dokument, xml), 0, version(59)), gelesen);
    QCOMPARE(anfrage.getDatum(), datum);
    QCOMPARE(anfrage.getDatumVon(), von);
    QCOMPARE(anfrage.getDatumBis(), bis);
    QCOMPARE(anfrage.getZgid(), zgid);
}

// A negative zgid is sticky: after -1 the later 8 is ignored, whereas a positive 3 is replaced by
// 8. Code that reuses an object cannot return to a normal value through the setter.
void TestPelmoraAnfrageInhalte::tourQueryKeepsNegativeZgid()
{
    PelmoraTourFahrtAnfrage anfrage;
    anfrage.setZgid(-1);
    anfrage.setZgid(8);
    QCOMPARE(anfrage.getZgid(), -1);

    PelmoraTourFahrtAnfrage positiv;
    positiv.setZgid(3);
    positiv.setZgid(8);
    QCOMPARE(positiv.getZgid(), 8);
}

void TestPelmoraAnfrageInhalte::articlePictureOnlyForTheShop_data()
{
    QTest::addColumn<int>("client");
    QTest::addColumn<bool>("geschrieben");

    QTest::newRow("branch") << int(ClientFiliale) << false;
    QTest::newRow("ordering client") << int(ClientKordo) << false;
    QTest::newRow("shop") << int(ClientShop) << true;
    QTest::newRow("ERP") << int(ClientKesvan) << false;
    QTest::newRow("app") << int(ClientKordoApp) << false;
}

void TestPelmoraAnfrageInhalte::articlePictureOnlyForTheShop()
{
    QFETCH(int, client);
    QFETCH(bool, geschrieben);

    PelmoraArtikelGrafik grafik;
    grafik.setAnfrageId(3);
    // A valid hot spot makes sure that a null element results from the client type and not from a
    // picture without content.
    grafik.setHotSpot(1, QRect(0, 0, 5, 5));
    QDomDocument dokument;
    const QDomElement element = grafik.toXml(dokument, static_cast<ClientType>(client), version(59));
    QCOMPARE(!element.isNull(), geschrieben);
    if (geschrieben)
        QCOMPARE(element.tagName(), QStringLiteral("artikelgrafik"));
}

void TestPelmoraAnfrageInhalte::articlePictureHotSpots()
{
    PelmoraArtikelGrafik grafik;
    grafik.setAnfrageId(2);
    grafik.setHersteller(QStringLiteral("Bosch"));
    grafik.setEinspeiserId(30);
    grafik.setTecDocArtikelnummer(QStringLiteral("0 986 494 060"));
    grafik.setBeschreibung(QStringLiteral("Bremsbelagsatz & Zubehör"));
    grafik.setBild(QUrl(QStringLiteral("https://bilder.example/bosch/explosion.jpg?groesse=2")));
    // Id 77 is added before 5 to show that the output order does not follow insertion. Its right
    // edge is 10 + 30 - 1 = 39 and its bottom edge 20 + 40 - 1 = 59.
    grafik.setHotSpot(77, QRect(10, 20, 30, 40));
    grafik.setHotSpot(5, QRect(0, 0, 1, 1));
    // Zero width here and negative height in the next call make the rectangles invalid, so
    // articles 40 and 41 are missing from the expected output.
    grafik.setHotSpot(40, QRect(3, 3, 0, 10));
    grafik.setHotSpot(41, QRect(3, 3, 10, -2));

    // Valid hot spots in ascending article id; right and bottom are the last
    // pixel inside the rectangle.
    QCOMPARE(kanonisch(grafik, ClientShop, version(59)),
             (QStringList{"artikelgrafik anfrageid=2 beschreibung=Bremsbelagsatz & Zubehör "
                          "bild=https://bilder.example/bosch/explosion.jpg?groesse=2 einspeiserid=30 "
                          "hersteller=Bosch tecdocartikelnummer=0 986 494 060",
                          "artikel id=5 x1=0 x2=0 y1=0 y2=0", "artikel id=77 x1=10 x2=39 y1=20 y2=59"}));
}

// Reading reports success for a matching element and for a null one but takes nothing over: the id
// stays 9 although the XML says 4. A true result therefore says nothing about the content.
void TestPelmoraAnfrageInhalte::articlePictureReaderAcceptsAnything()
{
    PelmoraArtikelGrafik grafik;
    grafik.setAnfrageId(9);
    QDomDocument dokument;
    QVERIFY(grafik.fromXml(TestXml::parse(dokument, QStringLiteral("<artikelgrafik anfrageid=\"4\"/>")), 0,
                           version(59)));
    QVERIFY(grafik.fromXml(QDomElement(), 0, version(59)));
    QCOMPARE(grafik.getAnfrageId(), 9);
}

// Runs with a core application only, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestPelmoraAnfrageInhalte)
#include "tst_pelmoraanfrageinhalte.moc"
