/*
 * Checks how a set of document queries is written to XML and read back. Queries are held under an
 * index chosen by the caller; the index is not written, and reading numbers the queries from 0 in
 * document order. The writing tests compare the canonical form from kanonisch with the one
 * erwartet builds from a literal, or look at single attributes through ersteAnfrage. The reading
 * tests go through lese, which also takes the clock difference to the peer. Getters answer for an
 * unknown index with defaults, while setters create the query.
 */
#include "protocol/client/pelmorabeleganfrage.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/pelmoraposition.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QtTest>

using namespace BelegTest;

// Lets a Datum be stored in a QVariant, which addColumn and QFETCH need. The macro has to stand at
// global scope, outside the namespace below.
Q_DECLARE_METATYPE(Datum)

namespace {

// Brings a literal into the same tree form as kanonisch, so both sides of a comparison are lists
// of lines and a failure points at the differing entry.
QStringList erwartet(const QString &xml)
{
    QDomDocument dokument;
    return TestXml::attributBaum(TestXml::parse(dokument, xml));
}

// Reads the text into a fresh content with the given clock difference.
PelmoraBelegAnfrage lese(const QString &xml, int zeitDifferenz = 0)
{
    QDomDocument dokument;
    PelmoraBelegAnfrage anfrage;
    // Reading a document query never fails; readReplacesQueries checks the result.
    anfrage.fromXml(TestXml::parse(dokument, xml), zeitDifferenz, version(59));
    return anfrage;
}

// Returns the first query only. The caller supplies the document so that it lives as long as the
// element is used. Without any query the result is a null element, which has no attributes, so a
// check for a missing attribute would pass as well.
QDomElement ersteAnfrage(const PelmoraBelegAnfrage &anfrage, QDomDocument &dokument)
{
    return schreibe(anfrage, dokument, ClientKordo, version(59)).firstChildElement(QStringLiteral("beleganfrage"));
}

} // namespace

// The document queries of the documents tabs, the invoice list and the print
// output: written as the server expects them, read back tolerantly.
class TestPelmoraBelegAnfrage : public QObject
{
    Q_OBJECT

private slots:
    void writesDefaultsOfANewQuery();
    void writesEveryField();
    void verrechnetOnlyWhenSet();
    void addAnfrageReplaces();
    void writesVon_data();
    void writesVon();
    void readsVonInLocalClock_data();
    void readsVonInLocalClock();
    void druckausgabeKeys_data();
    void druckausgabeKeys();
    void readsDruckausgabe_data();
    void readsDruckausgabe();
    void readsStatus_data();
    void readsStatus();
    void readsQueriesInDocumentOrder();
    void readsTolerantly();
    void readReplacesQueries();
    void gettersOfAMissingIndex();
    void documentGroupsTravelInAMessage();
};

// Pins the defaults: positions are on, the other flags off. Id, print output, verrechnet, dates
// and status are left out as long as they are not set.
void TestPelmoraBelegAnfrage::writesDefaultsOfANewQuery()
{
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraBeleg::Auftrag);
    QCOMPARE(kanonisch(anfrage, ClientKordo, version(59)),
             erwartet(QStringLiteral("<beleganfragen><beleganfrage typ=\"auftrag\" positionen=\"T\""
                                     " belegverlauf=\"F\" bilder=\"F\" nurpelmora=\"F\" nurupdates=\"F\""
                                     " geloescht=\"F\" nuroffenerechnungen=\"F\"/></beleganfragen>")));

    // A query without a kind writes an empty "typ"; the content alone is a bare root.
    PelmoraBelegAnfrage ohneTyp;
    // No addAnfrage before: a setter on an unknown index creates the query, here 4, with defaults
    // and without a kind.
    ohneTyp.setPositionen(4, false);
    QDomDocument dokument;
    const QDomElement element = ersteAnfrage(ohneTyp, dokument);
    QVERIFY(element.hasAttribute(QStringLiteral("typ")));
    QVERIFY(element.attribute(QStringLiteral("typ")).isEmpty());
    QCOMPARE(element.attribute(QStringLiteral("positionen")), QStringLiteral("F"));
    // Checked with another client and an old version, because the bare root must not depend on
    // either.
    QCOMPARE(kanonisch(PelmoraBelegAnfrage(), ClientShop, version(46)), erwartet(QStringLiteral("<beleganfragen/>")));
}

// Fills one query with values that differ from the defaults, compares the XML and reads it back.
// The access code and the order number are covered by readsTolerantly.
void TestPelmoraBelegAnfrage::writesEveryField()
{
    // The invoices between two days, only the open ones, as the invoices tab asks.
    PelmoraBelegAnfrage anfrage;
    // Index 3 is chosen on purpose: nothing of it appears in the XML, and the query comes back as
    // 0.
    anfrage.addAnfrage(3, PelmoraBeleg::Rechnung);
    anfrage.setId(3, 4711);
    anfrage.setDruckausgabe(3, PelmoraBelegAnfrage::DruckausgabeQt);
    anfrage.setPositionen(3, false);
    anfrage.setBilder(3, true);
    anfrage.setNurPelmora(3, true);
    anfrage.setNurUpdates(3, true);
    anfrage.setNurOffeneRechnungen(3, true);
    anfrage.setVerrechnet(3, true);
    anfrage.setVon(3, QDate(2024, 3, 1));
    anfrage.setBis(3, QDate(2024, 3, 31));
    anfrage.setStatus(3, {PelmoraPosition::Bestellt, PelmoraPosition::Rueckstand});
    // The status is a set without an order of its own, so the writer has to arrange the keys.
    // Rueckstand is expected first although Bestellt is named first above. Both keys go into one
    // arg call, which replaces them in a single pass and leaves a percent sign within a key alone.
    QCOMPARE(kanonisch(anfrage, ClientKordo, version(59)),
             erwartet(QStringLiteral("<beleganfragen><beleganfrage typ=\"rechnung\" id=\"4711\" druckausgabe=\"qt\""
                                     " positionen=\"F\" belegverlauf=\"F\" bilder=\"T\" nurpelmora=\"T\""
                                     " nurupdates=\"T\" geloescht=\"F\" nuroffenerechnungen=\"T\" verrechnet=\"T\""
                                     " von=\"2024-03-01\" bis=\"2024-03-31\" status=\"%1+%2\"/></beleganfragen>")
                          .arg(PelmoraPosition::statusToKey(PelmoraPosition::Rueckstand),
                               PelmoraPosition::statusToKey(PelmoraPosition::Bestellt))));

    // Read back, every field comes again.
    QDomDocument dokument;
    PelmoraBelegAnfrage gelesen;
    QVERIFY(gelesen.fromXml(schreibe(anfrage, dokument, ClientKordo, version(59)), 0, version(59)));
    QCOMPARE(gelesen.getIndizes(), QList<int>{0});
    QCOMPARE(gelesen.getTyp(0), int(PelmoraBeleg::Rechnung));
    QCOMPARE(gelesen.getId(0), 4711);
    QCOMPARE(gelesen.getDruckausgabe(0), int(PelmoraBelegAnfrage::DruckausgabeQt));
    QVERIFY(!gelesen.getPositionen(0));
    QVERIFY(gelesen.getBilder(0));
    QVERIFY(gelesen.getNurPelmora(0));
    QVERIFY(gelesen.getNurUpdates(0));
    QVERIFY(gelesen.getNurOffeneRechnungen(0));
    // Starts as false, so the check below proves that the getter sets it.
    bool gesetzt = false;
    QVERIFY(gelesen.getVerrechnet(0, gesetzt));
    QVERIFY(gesetzt);
    // The day alone is read as local midnight, the moment the query starts from.
    QCOMPARE(gelesen.getVon(0).toQDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    QCOMPARE(gelesen.getBis(0), QDate(2024, 3, 31));
    QCOMPARE(gelesen.getStatus(0), (QSet<int>{PelmoraPosition::Bestellt, PelmoraPosition::Rueckstand}));
    // Writing the result again covers the fields not checked one by one, such as belegverlauf and
    // geloescht.
    QCOMPARE(kanonisch(gelesen, ClientKordo, version(59)), kanonisch(anfrage, ClientKordo, version(59)));
}

// The flag has three states: not set, false and true. The return value is false for the first two,
// so only the out parameter tells them apart, and only a set flag is written.
void TestPelmoraBelegAnfrage::verrechnetOnlyWhenSet()
{
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraBeleg::Lieferschein);
    // Starts as true to prove that the getter clears it for a flag that was not set.
    bool gesetzt = true;
    QVERIFY(!anfrage.getVerrechnet(0, gesetzt));
    QVERIFY(!gesetzt);
    {
        // The inner block keeps this document apart from the one used after the flag is set.
        QDomDocument dokument;
        QVERIFY(!ersteAnfrage(anfrage, dokument).hasAttribute(QStringLiteral("verrechnet")));
    }

    anfrage.setVerrechnet(0, false);
    QVERIFY(!anfrage.getVerrechnet(0, gesetzt));
    QVERIFY(gesetzt);
    QDomDocument dokument;
    const QDomElement element = ersteAnfrage(anfrage, dokument);
    QCOMPARE(element.attribute(QStringLiteral("verrechnet")), QStringLiteral("F"));

    // Read back, a written "F" still counts as set; a missing one does not.
    PelmoraBelegAnfrage gelesen;
    // The element read here is a single query without the enclosing list; it becomes query 0.
    QVERIFY(gelesen.fromXml(element, 0, version(59)));
    QVERIFY(!gelesen.getVerrechnet(0, gesetzt));
    QVERIFY(gesetzt);
    const PelmoraBelegAnfrage ohne = lese(QStringLiteral("<beleganfrage typ=\"auftrag\"/>"));
    QVERIFY(!ohne.getVerrechnet(0, gesetzt));
    QVERIFY(!gesetzt);
}

// Adding under a used index starts the query afresh: id, pictures and verrechnet fall back to
// their defaults instead of lingering under the new kind. Query 2 beside it is not touched.
void TestPelmoraBelegAnfrage::addAnfrageReplaces()
{
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(1, PelmoraBeleg::Auftrag);
    anfrage.setId(1, 12);
    anfrage.setBilder(1, true);
    anfrage.setVerrechnet(1, true);
    anfrage.addAnfrage(2, PelmoraBeleg::Angebot);

    // Replaces query 1, so the count stays at 2.
    anfrage.addAnfrage(1, PelmoraBeleg::Packschein);
    QCOMPARE(anfrage.getAnzahl(), 2);
    QCOMPARE(anfrage.getTyp(1), int(PelmoraBeleg::Packschein));
    QCOMPARE(anfrage.getId(1), 0);
    QVERIFY(!anfrage.getBilder(1));
    QVERIFY(anfrage.getPositionen(1));
    bool gesetzt = true;
    anfrage.getVerrechnet(1, gesetzt);
    QVERIFY(!gesetzt);
    QCOMPARE(anfrage.getTyp(2), int(PelmoraBeleg::Angebot));
}

// The text is a bare day only when the time is exactly midnight, down to the millisecond;
// otherwise date and time are written to the second.
void TestPelmoraBelegAnfrage::writesVon_data()
{
    QTest::addColumn<Datum>("von");
    QTest::addColumn<QString>("text");
    QTest::newRow("day") << Datum(QDate(2024, 3, 5)) << QStringLiteral("2024-03-05");
    QTest::newRow("midnight with time")
        << Datum(QDate(2024, 3, 5), QTime(0, 0, 0, 0)) << QStringLiteral("2024-03-05");
    // One millisecond is enough for the long form, though the written time shows only zeros. The
    // test for midnight therefore has to look at the time itself, not at its text.
    QTest::newRow("one millisecond later")
        << Datum(QDate(2024, 3, 5), QTime(0, 0, 0, 1)) << QStringLiteral("2024-03-05 00:00:00");
    QTest::newRow("afternoon") << Datum(QDate(2024, 3, 5), QTime(14, 7, 9)) << QStringLiteral("2024-03-05 14:07:09");
    QTest::newRow("from text") << Datum(QStringLiteral("2024-03-05 08:15:00")) << QStringLiteral("2024-03-05 08:15:00");
    // An unreadable and a null date both leave the attribute out, shown by the empty text.
    QTest::newRow("invalid") << Datum(QStringLiteral("kein Datum")) << QString();
    QTest::newRow("null") << Datum() << QString();
}

void TestPelmoraBelegAnfrage::writesVon()
{
    QFETCH(Datum, von);
    QFETCH(QString, text);
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(0, PelmoraBeleg::Auftrag);
    anfrage.setVon(0, von);
    QDomDocument dokument;
    const QDomElement element = ersteAnfrage(anfrage, dokument);
    // attribute() returns an empty string for a missing attribute too, so its presence is checked
    // separately.
    QCOMPARE(element.hasAttribute(QStringLiteral("von")), !text.isEmpty());
    QCOMPARE(element.attribute(QStringLiteral("von")), text);
}

// The difference is in seconds and positive when the peer's clock is ahead; the local time is the
// peer's time minus it.
void TestPelmoraBelegAnfrage::readsVonInLocalClock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zeitDifferenz");
    QTest::addColumn<QDateTime>("von");
    QTest::newRow("day, same clock") << QStringLiteral("2024-03-05") << 0
                                     << QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    // A bare day is shifted as well: midnight minus 30 seconds is 23:59:30 on the day before.
    QTest::newRow("day, peer 30 s ahead") << QStringLiteral("2024-03-05") << 30
                                          << QDateTime(QDate(2024, 3, 4), QTime(23, 59, 30));
    // Minus 60 is subtracted, so 10:00:00 at the peer is 10:01:00 here.
    QTest::newRow("time, peer 60 s behind") << QStringLiteral("2024-03-05 10:00:00") << -60
                                            << QDateTime(QDate(2024, 3, 5), QTime(10, 1));
    // Given a difference on purpose: shifting must not turn an unreadable date into a valid one.
    QTest::newRow("unreadable") << QStringLiteral("gestern") << 30 << QDateTime();
    QTest::newRow("empty") << QString() << 0 << QDateTime();
}

void TestPelmoraBelegAnfrage::readsVonInLocalClock()
{
    QFETCH(QString, text);
    QFETCH(int, zeitDifferenz);
    QFETCH(QDateTime, von);
    const PelmoraBelegAnfrage anfrage =
        lese(QStringLiteral("<beleganfrage typ=\"auftrag\" von=\"%1\"/>").arg(text), zeitDifferenz);
    // The validity is compared first; the value only counts where a date was expected.
    QCOMPARE(anfrage.getVon(0).isValid(), von.isValid());
    if (von.isValid())
        QCOMPARE(anfrage.getVon(0).toQDateTime(), von);
}

// The values 0 to 3 have a place in the key list, with an empty key for 0. The last two rows lie
// outside on either side and must yield an empty key instead of reading past the list.
void TestPelmoraBelegAnfrage::druckausgabeKeys_data()
{
    QTest::addColumn<int>("druckausgabe");
    QTest::addColumn<QString>("key");
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("pdf") << 1 << QStringLiteral("pdf");
    QTest::newRow("pdfbase64") << 2 << QStringLiteral("pdfbase64");
    QTest::newRow("qt") << 3 << QStringLiteral("qt");
    QTest::newRow("beyond the keys") << 5 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestPelmoraBelegAnfrage::druckausgabeKeys()
{
    QFETCH(int, druckausgabe);
    QFETCH(QString, key);
    QCOMPARE(PelmoraBelegAnfrage::druckausgabeToString(druckausgabe), key);
    // The way back is only checked for 0 to 3, since 5 and -1 share the empty key with 0 and
    // cannot be recovered from it.
    if (druckausgabe >= 0 && druckausgabe <= 3) {
        QCOMPARE(PelmoraBelegAnfrage::druckausgabeFromString(key), druckausgabe);
        // Keys are read without regard to case, unlike the kinds of a document.
        QCOMPARE(PelmoraBelegAnfrage::druckausgabeFromString(key.toUpper()), druckausgabe);
    }

    // Only 0 stays off the wire; a value without key writes an empty attribute.
    PelmoraBelegAnfrage anfrage;
    // Creates query 0 on the way, without which ersteAnfrage would have no element to look at.
    anfrage.setDruckausgabe(0, druckausgabe);
    QDomDocument dokument;
    const QDomElement element = ersteAnfrage(anfrage, dokument);
    // The writer decides by the number, not by the key: 5 and -1 are not 0, so the attribute is
    // there but empty.
    QCOMPARE(element.hasAttribute(QStringLiteral("druckausgabe")), druckausgabe != 0);
    QCOMPARE(element.attribute(QStringLiteral("druckausgabe")), key);
}

// Besides "druckausgabe" the reader knows a "pdf" flag. When true it gives 2 whatever the key
// says; when false the key decides.
void TestPelmoraBelegAnfrage::readsDruckausgabe_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("druckausgabe");
    // The empty text leaves no attribute at all in the element.
    QTest::newRow("missing") << QString() << 0;
    QTest::newRow("capitals") << QStringLiteral("druckausgabe=\"PDFBase64\"") << 2;
    QTest::newRow("qt") << QStringLiteral("druckausgabe=\"qt\"") << 3;
    QTest::newRow("unknown key") << QStringLiteral("druckausgabe=\"html\"") << 0;
    // The key alone would give 3, the flag turns it into 2.
    QTest::newRow("pdf flag beats qt") << QStringLiteral("druckausgabe=\"qt\" pdf=\"T\"") << 2;
    // "1" counts as true for a flag, just like "T".
    QTest::newRow("pdf flag alone") << QStringLiteral("pdf=\"1\"") << 2;
    QTest::newRow("pdf flag false") << QStringLiteral("druckausgabe=\"pdf\" pdf=\"F\"") << 1;
}

void TestPelmoraBelegAnfrage::readsDruckausgabe()
{
    QFETCH(QString, attribute);
    QFETCH(int, druckausgabe);
    const PelmoraBelegAnfrage anfrage = lese(QStringLiteral("<beleganfrage typ=\"rechnung\" %1/>").arg(attribute));
    // The flag has been folded into the print output, so nothing is left of it to write back.
    QCOMPARE(anfrage.getDruckausgabe(0), druckausgabe);
    // "pdf" is never written.
    QDomDocument dokument;
    QVERIFY(!ersteAnfrage(anfrage, dokument).hasAttribute(QStringLiteral("pdf")));
}

// The expected keys come from statusToKey, so the rows stay right if the key texts change.
void TestPelmoraBelegAnfrage::readsStatus_data()
{
    const QString bestellt = PelmoraPosition::statusToKey(PelmoraPosition::Bestellt);
    const QString rueckstand = PelmoraPosition::statusToKey(PelmoraPosition::Rueckstand);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSet<int>>("status");
    QTest::newRow("two keys") << bestellt + QLatin1Char('+') + rueckstand
                              << QSet<int>{PelmoraPosition::Bestellt, PelmoraPosition::Rueckstand};
    // Split at the plus signs this gives key, blank, key, blank. Each part is trimmed and empty
    // ones are skipped.
    QTest::newRow("blanks and an empty part")
        << QStringLiteral(" %1 ++ %2 +").arg(bestellt, rueckstand)
        << QSet<int>{PelmoraPosition::Bestellt, PelmoraPosition::Rueckstand};
    // An unknown key is not dropped but adds 0 to the set, so the query then covers that status as
    // well.
    QTest::newRow("unknown key adds angefragt")
        << QStringLiteral("%1+verschollen").arg(bestellt) << QSet<int>{PelmoraPosition::Bestellt, 0};
    // Two blank parts yield an empty set. They must not count as unknown keys, which would add 0.
    QTest::newRow("only blanks") << QStringLiteral(" + ") << QSet<int>();
    QTest::newRow("empty") << QString() << QSet<int>();
}

void TestPelmoraBelegAnfrage::readsStatus()
{
    QFETCH(QString, text);
    QFETCH(QSet<int>, status);
    // The text is put into the XML unescaped, so a row may only use characters that are allowed
    // within an attribute.
    const PelmoraBelegAnfrage anfrage = lese(QStringLiteral("<beleganfrage typ=\"auftrag\" status=\"%1\"/>").arg(text));
    QCOMPARE(anfrage.getStatus(0), status);
}

void TestPelmoraBelegAnfrage::readsQueriesInDocumentOrder()
{
    // A query nested in another one is a query of its own, after its parent;
    // the root's own name does not matter.
    const PelmoraBelegAnfrage anfrage = lese(QStringLiteral(
        "<irgendwas>"
        "<beleganfrage typ=\"auftrag\" id=\"1\"><beleganfrage typ=\"angebot\" id=\"2\"/></beleganfrage>"
        "<gruppe><beleganfrage typ=\"lieferschein\" id=\"3\"/></gruppe>"
        "<Beleganfrage typ=\"rechnung\" id=\"4\"/>"
        "</irgendwas>"));
    // Three queries: the one inside the unknown gruppe element is found, while Beleganfrage with a
    // capital letter is not, as tag names are case-sensitive.
    QCOMPARE(anfrage.getIndizes(), (QList<int>{0, 1, 2}));
    QCOMPARE(anfrage.getId(0), 1);
    QCOMPARE(anfrage.getTyp(0), int(PelmoraBeleg::Auftrag));
    QCOMPARE(anfrage.getId(1), 2);
    QCOMPARE(anfrage.getTyp(1), int(PelmoraBeleg::Angebot));
    QCOMPARE(anfrage.getId(2), 3);
    QCOMPARE(anfrage.getTyp(2), int(PelmoraBeleg::Lieferschein));

    // A single query element is query 0, its children follow.
    const PelmoraBelegAnfrage einzeln = lese(QStringLiteral("<beleganfrage typ=\"packschein\" id=\"7\">"
                                                            "<beleganfrage typ=\"rechnung\"/></beleganfrage>"));
    QCOMPARE(einzeln.getIndizes(), (QList<int>{0, 1}));
    QCOMPARE(einzeln.getTyp(0), int(PelmoraBeleg::Packschein));
    QCOMPARE(einzeln.getId(0), 7);
    QCOMPARE(einzeln.getTyp(1), int(PelmoraBeleg::Rechnung));
}

// Unusable values do not fail the reading or leave an error text; each falls back for its own
// field only, and the rest of the query is kept.
void TestPelmoraBelegAnfrage::readsTolerantly()
{
    const PelmoraBelegAnfrage anfrage = lese(QStringLiteral(
        "<beleganfragen>"
        "<beleganfrage typ=\"Auftrag\" id=\"x12\" zugriffscode=\" AbC-1 \" positionen=\"F\" belegverlauf=\"ja\""
        " geloescht=\"T\" nurpelmora=\"kaputt\" bis=\"31.12.2024\" bestellnummer=\"  Best 17 \"/>"
        "<beleganfrage typ=\"gutschrift\" bis=\"morgen\" positionen=\"\"/>"
        "</beleganfragen>"));
    QCOMPARE(anfrage.getAnzahl(), 2);
    // Kind keys are matched exactly: "Auftrag" is no kind.
    QCOMPARE(anfrage.getTyp(0), 0);
    // "x12" is no number. The digits behind the letter are not picked out, the id becomes 0.
    QCOMPARE(anfrage.getId(0), 0);
    // The access code keeps its outer blanks, while the order number below is trimmed.
    QCOMPARE(anfrage.getZugriffscode(0), QStringLiteral(" AbC-1 "));
    QVERIFY(!anfrage.getPositionen(0));
    // "ja" is read as true and "kaputt", further down, as false.
    QVERIFY(anfrage.getBelegverlauf(0));
    QVERIFY(anfrage.getGeloescht(0));
    QVERIFY(!anfrage.getNurPelmora(0));
    // The German notation of a date is accepted beside the ISO form used for writing.
    QCOMPARE(anfrage.getBis(0), QDate(2024, 12, 31));
    QCOMPARE(anfrage.getBestellnummer(0), QStringLiteral("Best 17"));

    QCOMPARE(anfrage.getTyp(1), 0);
    // An unreadable date ends up like a missing one: invalid, so no limit is set.
    QVERIFY(!anfrage.getBis(1).isValid());
    QVERIFY(!anfrage.getVon(1).isValid());
    // A present but empty flag reads as false, a missing one keeps the default.
    QVERIFY(!anfrage.getPositionen(1));
    QVERIFY(anfrage.getZugriffscode(1).isEmpty());
    QVERIFY(anfrage.getFehler().isEmpty());

    // The access code and the order number are written back as read.
    QDomDocument dokument;
    const QDomElement element = ersteAnfrage(anfrage, dokument);
    QCOMPARE(element.attribute(QStringLiteral("zugriffscode")), QStringLiteral(" AbC-1 "));
    QCOMPARE(element.attribute(QStringLiteral("bestellnummer")), QStringLiteral("Best 17"));
    // The value was read as "ja"; flags are written back in the uniform form.
    QCOMPARE(element.attribute(QStringLiteral("belegverlauf")), QStringLiteral("T"));
    QCOMPARE(element.attribute(QStringLiteral("geloescht")), QStringLiteral("T"));
}

// Reading starts from nothing: the queries 5 and 9 are gone and the new one is 0, so results of
// two readings never mix. The update list of the neighbouring test appends instead.
void TestPelmoraBelegAnfrage::readReplacesQueries()
{
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(5, PelmoraBeleg::Auftrag);
    anfrage.addAnfrage(9, PelmoraBeleg::Rechnung);
    QDomDocument dokument;
    QVERIFY(anfrage.fromXml(TestXml::parse(dokument, QStringLiteral("<beleganfragen><beleganfrage typ=\"angebot\"/>"
                                                                    "</beleganfragen>")),
                            0, version(59)));
    QCOMPARE(anfrage.getIndizes(), QList<int>{0});
    QCOMPARE(anfrage.getTyp(0), int(PelmoraBeleg::Angebot));

    // An element without any query empties the content and still succeeds.
    QDomDocument leer;
    // One query is still held at this point, so the count of 0 proves that it was removed. The
    // foreign root name is no error.
    QVERIFY(anfrage.fromXml(TestXml::parse(leer, QStringLiteral("<artikelanfragen/>")), 0, version(59)));
    QCOMPARE(anfrage.getAnzahl(), 0);
    // A null element succeeds as well, so the result of fromXml does not tell whether a query was
    // present; getAnzahl does.
    QVERIFY(anfrage.fromXml(QDomElement(), 0, version(59)));
    QCOMPARE(anfrage.getAnzahl(), 0);
}

// A missing index answers with the values of a new query, hence true for the positions and false,
// 0 or invalid for the rest.
void TestPelmoraBelegAnfrage::gettersOfAMissingIndex()
{
    PelmoraBelegAnfrage anfrage;
    anfrage.addAnfrage(1, PelmoraBeleg::Auftrag);
    QCOMPARE(anfrage.getTyp(7), 0);
    QCOMPARE(anfrage.getId(7), 0);
    QVERIFY(anfrage.getPositionen(7));
    QVERIFY(!anfrage.getBilder(7));
    QVERIFY(!anfrage.getVon(7).isValid());
    QVERIFY(!anfrage.getBis(7).isValid());
    QVERIFY(anfrage.getStatus(7).isEmpty());
    QCOMPARE(anfrage.getDruckausgabe(7), 0);
    // Asking creates nothing.
    QCOMPARE(anfrage.getIndizes(), QList<int>{1});
}

// Sends four queries through the bytes of a message. The two order queries differ only in their
// status, so they also show that queries of the same kind are kept apart by their index.
void TestPelmoraBelegAnfrage::documentGroupsTravelInAMessage()
{
    // The documents tabs ask for their groups of the last year in one content.
    const QDate heute(2024, 6, 30);
    PelmoraBelegAnfrage anfrage;
    const int typen[] = {PelmoraBeleg::Auftrag, PelmoraBeleg::Auftrag, PelmoraBeleg::Lieferschein,
                         PelmoraBeleg::Angebot};
    // The bound has to match the number of kinds in the array above.
    for (int i = 0; i < 4; ++i) {
        anfrage.addAnfrage(i, typen[i]);
        anfrage.setVon(i, heute.addDays(-365));
        anfrage.setPositionen(i, false);
    }
    anfrage.setStatus(0, {PelmoraPosition::Bestellt});
    anfrage.setStatus(1, {PelmoraPosition::Angefragt});
    // Set to false, not left out: the query then carries the flag as "F", and the comparison below
    // would notice if it got lost.
    anfrage.setVerrechnet(2, false);

    MessageDocument nachricht(ClientKordo, 0);
    nachricht.setContent(&anfrage, PelmoraContent::getProtokollVersion());
    const MessageDocument empfangen(nachricht.toByteArray());
    PelmoraBelegAnfrage gelesen;
    // Difference and version come from the received message, as for a real peer. The days only
    // come back unchanged with a difference of 0; one second ahead would move a start at midnight
    // to the evening before.
    QVERIFY(gelesen.fromXml(empfangen.getContentDocument().documentElement(), empfangen.getZeitDifferenz(),
                            empfangen.getVersion()));
    QCOMPARE(gelesen.getAnzahl(), 4);
    // Comparing the written forms covers all four queries with their fields at once.
    QCOMPARE(kanonisch(gelesen, ClientKordo, version(59)), kanonisch(anfrage, ClientKordo, version(59)));
    QCOMPARE(gelesen.getStatus(1), QSet<int>{PelmoraPosition::Angefragt});
    // 365 days before 30 June 2024 is 1 July 2023, not 30 June, because 29 February 2024 lies in
    // between.
    QCOMPARE(gelesen.getVon(3).getDate(), QDate(2023, 7, 1));
}

// Needs no GUI application. As the Q_OBJECT class is defined in this source file, its moc output
// is included at the end.
QTEST_GUILESS_MAIN(TestPelmoraBelegAnfrage)
#include "tst_pelmorabeleganfrage.moc"
