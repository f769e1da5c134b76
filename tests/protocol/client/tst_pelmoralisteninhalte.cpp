/*
 * Checks how lists of document lines and of complaints are read from XML, searched, trimmed and
 * written back. Input comes from fixture files or from XML strings parsed on the spot, goes
 * through fromXml with version 59, and is then compared as a plain list of ids or, for round
 * trips, as attribute trees. A rule that recurs is that fromXml drops what the list held before,
 * on success as well as on failure, so several tests put an entry in first and expect it to be
 * gone. The helpers build lines and lists in memory for the tests that need no XML.
 */
#include "protocol/client/pelmorapositionsliste.h"
#include "protocol/client/pelmorareklamationsliste.h"
#include "protocol/model/messagedocument.h"
#include "tests/protocol/belegtesthilfe.h"
#include "utils/tznumbers.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// Reduces lines to their ids, so that one comparison covers number, selection and order at once.
QList<int> ids(const QList<PelmoraPosition> &positionen)
{
    QList<int> liste;
    for (const PelmoraPosition &position : positionen)
        liste << position.getId();
    return liste;
}

// The tests tell lines apart by id and text alone, so the other fields get fixed values. An id of
// 0 stands for an unsaved line. The result also serves as a search key in removesByIdOnly, where
// its text is meant not to matter.
PelmoraPosition zeile(int id, const QString &text)
{
    PelmoraPosition position;
    position.setTextPosition(id, text, false, PelmoraPosition::Geliefert, QString(), QString(), QString());
    return position;
}

// Keeps the given order and repeated ids, which the tests for lookup and removal rely on.
PelmoraPositionsListe liste(const QList<PelmoraPosition> &positionen)
{
    PelmoraPositionsListe ergebnis;
    for (const PelmoraPosition &position : positionen)
        ergebnis.append(position);
    return ergebnis;
}

// This is what a failed lookup is expected to return. Testing the id alone would not do, because
// an unsaved line such as zeile(0, "neu 1") has id 0 as well; the missing type and the empty texts
// make the difference.
bool isLeereZeile(const PelmoraPosition &position)
{
    return position.getId() == 0 && position.getTyp() == PelmoraPosition::KeinTyp
           && position.getArtikelnummer().isEmpty() && position.getBeschreibung().isEmpty();
}

} // namespace

// The lists of document lines and of complaints that the server sends
// outside of a whole document.
class TestPelmoraListenInhalte : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test. The C locale writes a decimal point, so the
    // comma expected in "8,50" further down cannot come from the default locale.
    void initTestCase();
    void readsTheDirectLines();
    void stopsAtABadLine();
    void skipsWhatIsNoDirectLine();
    // Qt Test finds the rows for a test by this name plus "_data" and runs the test once per row,
    // so both names have to change together.
    void wrongRootEmpties_data();
    void wrongRootEmpties();
    void linesRoundTripWithPrices();
    void lookUpByIndexAndId_data();
    void lookUpByIndexAndId();
    void removesByIdOnly();
    void complaintsFromFixture();
    void complaintsRoundTrip();
};

void TestPelmoraListenInhalte::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestPelmoraListenInhalte::readsTheDirectLines()
{
    QDomDocument dokument;
    // The document is declared outside the call because it owns the nodes; the element is usable
    // only as long as the document lives.
    const QDomElement root = fixture(dokument, QStringLiteral("protocol/positionen.xml"));
    QVERIFY(!root.isNull());

    PelmoraPositionsListe positionen;
    QVERIFY(positionen.fromXml(root, 0, version(59)));
    // Sub-lines stay with their line; extra costs are no "position" element.
    QCOMPARE(ids(positionen.getPositionen()), (QList<int>{501, 502, 506, 508}));
    QCOMPARE(positionen.getAnzahl(), 4);
    const PelmoraPosition oelfilter = positionen.getPosition(0);
    QCOMPARE(oelfilter.getArtikelnummer(), QStringLiteral("OC 90"));
    QCOMPARE(oelfilter.getOffeneGutschriftsmenge().toCent(), qint64(200));
    QCOMPARE(positionen.getPositionById(502).getUnterpositionen(true).size(), 3);

    // Reading again replaces what was held.
    QVERIFY(positionen.fromXml(root, 0, version(59)));
    QCOMPARE(positionen.getAnzahl(), 4);
}

void TestPelmoraListenInhalte::stopsAtABadLine()
{
    QDomDocument dokument;
    const QDomElement root = fixture(dokument, QStringLiteral("protocol/positionsliste_abbruch.xml"));
    QVERIFY(!root.isNull());

    PelmoraPositionsListe positionen;
    // This older line has to disappear even though the reading fails, so a caller cannot fall back
    // on the previous content after a false result.
    positionen.append(zeile(99, QStringLiteral("alt")));
    QVERIFY(!positionen.fromXml(root, 0, version(59)));
    QCOMPARE(ids(positionen.getPositionen()), QList<int>{11});
    QCOMPARE(positionen.getPosition(0).getArtikelnummer(), QStringLiteral("W 712/75"));
    // The failure is reported by the return value alone; the error text stays empty, so callers
    // must not use it to detect a bad line.
    QVERIFY(positionen.getFehler().isEmpty());
}

void TestPelmoraListenInhalte::skipsWhatIsNoDirectLine()
{
    QDomDocument dokument;
    // Holds one usable line among things to pass over: plain text, a comment, a line nested in
    // another element, a tag with a capital P and an extra cost. None of them makes the reading
    // fail, unlike a bad "position" element, and just id 3 is left.
    const QDomElement root = TestXml::parse(
        dokument, QStringLiteral("<positionsliste>Text<!-- Kommentar --><gruppe><position id=\"1\" typ=\"text\"/>"
                                 "</gruppe><Position id=\"2\" typ=\"text\"/><position id=\"3\" typ=\"text\"/>"
                                 "<sonderkosten id=\"4\" menge=\"1\"/></positionsliste>"));
    PelmoraPositionsListe positionen;
    QVERIFY(positionen.fromXml(root, 0, version(59)));
    QCOMPARE(ids(positionen.getPositionen()), QList<int>{3});
}

void TestPelmoraListenInhalte::wrongRootEmpties_data()
{
    // The rows are fed to both kinds of list, so no row may use the exact tag of either. The
    // capital letters in two of them show that tag names are compared with regard to case.
    QTest::addColumn<QString>("xml");

    QTest::newRow("other tag") << "<positionen><position id=\"1\" typ=\"text\"/></positionen>";
    QTest::newRow("tag in other case") << "<PositionsListe><position id=\"1\" typ=\"text\"/></PositionsListe>";
    QTest::newRow("complaint list in other case") << "<ReklamationsListe><reklamation/></ReklamationsListe>";
    QTest::newRow("null element") << QString();
}

void TestPelmoraListenInhalte::wrongRootEmpties()
{
    QFETCH(QString, xml);

    QDomDocument dokument;
    // The empty string in the last row stands for an element that does not exist, because a null
    // element cannot be written as XML.
    const QDomElement element = xml.isEmpty() ? QDomElement() : TestXml::parse(dokument, xml);

    // Both lists start with one entry; otherwise an empty list after the failed reading would
    // prove nothing.
    PelmoraPositionsListe positionen = liste({zeile(1, QStringLiteral("a"))});
    QVERIFY(!positionen.fromXml(element, 0, version(59)));
    QCOMPARE(positionen.getAnzahl(), 0);

    PelmoraReklamationsListe reklamationen;
    reklamationen.append(PelmoraReklamation(zeile(1, QStringLiteral("a"))));
    QVERIFY(!reklamationen.fromXml(element, 0, version(59)));
    QVERIFY(reklamationen.getReklamationen().isEmpty());
}

void TestPelmoraListenInhalte::linesRoundTripWithPrices()
{
    QDomDocument dokument;
    const QDomElement root = fixture(dokument, QStringLiteral("protocol/positionen.xml"));
    PelmoraPositionsListe positionen;
    QVERIFY(positionen.fromXml(root, 0, version(59)));

    // Through a whole message, as the server answers a positions query.
    MessageDocument nachricht(MessageDocument::Response, ClientKordo, 0);
    nachricht.setContent(&positionen, PelmoraContent::getProtokollVersion());
    const MessageDocument empfangen(nachricht.toByteArray());
    const QDomElement inhalt = empfangen.getContentDocument().documentElement();
    // Checked before reading back, so that a wrong wrapper shows up here and not as a failed
    // fromXml.
    QCOMPARE(inhalt.tagName(), QStringLiteral("positionsliste"));
    QCOMPARE(inhalt.firstChildElement().attribute(QStringLiteral("einzelpreis_netto")), QStringLiteral("8,50"));

    PelmoraPositionsListe gelesen;
    QVERIFY(gelesen.fromXml(inhalt, 0, version(59)));
    QCOMPARE(ids(gelesen.getPositionen()), ids(positionen.getPositionen()));
    for (int i = 0; i < positionen.getAnzahl(); ++i) {
        // The two written elements belong to different documents, and both documents must live
        // until the trees have been compared.
        QDomDocument a;
        QDomDocument b;
        QCOMPARE(TestXml::attributBaum(schreibe(gelesen.getPosition(i), a, ClientKordo, version(59))),
                 TestXml::attributBaum(schreibe(positionen.getPosition(i), b, ClientKordo, version(59))));
    }
    // The comparison above would also pass if both sides had lost the gross price, so one known
    // value is checked directly: 1012 cents.
    QCOMPARE(gelesen.getPosition(0).getEinzelpreisBrutto().toCent(), qint64(1012));
}

void TestPelmoraListenInhalte::lookUpByIndexAndId_data()
{
    QTest::addColumn<bool>("nachId");
    QTest::addColumn<int>("schluessel");
    QTest::addColumn<QString>("beschreibung");

    QTest::newRow("first index") << false << 0 << "a";
    QTest::newRow("last index") << false << 2 << "c";
    // -1 and 3 are the nearest indexes outside a list of three lines. An empty description in a
    // row means that an empty line is expected.
    QTest::newRow("index -1") << false << -1 << QString();
    QTest::newRow("index = count") << false << 3 << QString();
    // Lines "a" and "b" share id 5, and the lookup has to return "a", the earlier one.
    QTest::newRow("id of the first of two") << true << 5 << "a";
    QTest::newRow("other id") << true << 6 << "c";
    QTest::newRow("unknown id") << true << 4 << QString();
}

void TestPelmoraListenInhalte::lookUpByIndexAndId()
{
    QFETCH(bool, nachId);
    QFETCH(int, schluessel);
    QFETCH(QString, beschreibung);

    const PelmoraPositionsListe positionen =
        liste({zeile(5, QStringLiteral("a")), zeile(5, QStringLiteral("b")), zeile(6, QStringLiteral("c"))});
    const PelmoraPosition gefunden =
        nachId ? positionen.getPositionById(schluessel) : positionen.getPosition(schluessel);
    if (beschreibung.isEmpty())
        QVERIFY(isLeereZeile(gefunden));
    else
        QCOMPARE(gefunden.getBeschreibung(), beschreibung);
}

void TestPelmoraListenInhalte::removesByIdOnly()
{
    // The ids start as 5, 0, 5, 0, 7. Removing id 5 once leaves 0, 5, 0, 7, with "b" moving up
    // from index 2 to 1.
    PelmoraPositionsListe positionen = liste({zeile(5, QStringLiteral("a")), zeile(0, QStringLiteral("neu 1")),
                                              zeile(5, QStringLiteral("b")), zeile(0, QStringLiteral("neu 2")),
                                              zeile(7, QStringLiteral("c"))});
    // Only the first of two lines with id 5 goes, whatever else differs.
    positionen.removePosition(zeile(5, QStringLiteral("anders")));
    QCOMPARE(positionen.getPosition(1).getBeschreibung(), QStringLiteral("b"));
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would split it into several macro arguments.
    QCOMPARE(ids(positionen.getPositionen()), (QList<int>{0, 5, 0, 7}));

    // An id that is not in the list changes nothing.
    positionen.removePosition(zeile(8, QStringLiteral("fehlt")));
    QCOMPARE(positionen.getAnzahl(), 4);

    // Unsaved lines all count as the same line.
    positionen.removePositionen({zeile(0, QStringLiteral("neu 2")), zeile(7, QString()), zeile(0, QString())});
    QCOMPARE(ids(positionen.getPositionen()), QList<int>{5});
    // The two keys with id 0 and the one with id 7 took out three lines. The key with an empty
    // text still matched "c", so what remains is the second line with id 5.
    QCOMPARE(positionen.getPosition(0).getBeschreibung(), QStringLiteral("b"));

    positionen.clear();
    QCOMPARE(positionen.getAnzahl(), 0);
}

void TestPelmoraListenInhalte::complaintsFromFixture()
{
    QDomDocument dokument;
    const QDomElement root = fixture(dokument, QStringLiteral("protocol/reklamationsliste.xml"));
    QVERIFY(!root.isNull());

    PelmoraReklamationsListe reklamationen;
    reklamationen.append(PelmoraReklamation());
    QVERIFY(reklamationen.fromXml(root, 0, version(59)));
    // This local name hides the helper function liste for the rest of the method.
    const QList<PelmoraReklamation> liste = reklamationen.getReklamationen();
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(0).getReklamationsId(), 71);
    QCOMPARE(liste.at(0).getBelegnummer(), QStringLiteral("RE 2026-0815"));
    QCOMPARE(liste.at(0).getEinbaudatum(), QDate(2026, 1, 22));
    QCOMPARE(liste.at(0).getKundenstatusText(), QStringLiteral("in Prüfung"));
    // 71 comes before 64, so the order of the file is kept and not sorted by id.
    QCOMPARE(liste.at(1).getReklamationsId(), 64);
    QCOMPARE(liste.at(1).getPositionsId(), 430);
    QCOMPARE(liste.at(1).getAblehnungsgrund(), QStringLiteral("Einbaufehler"));
    QVERIFY(reklamationen.getFehler().isEmpty());
}

void TestPelmoraListenInhalte::complaintsRoundTrip()
{
    QDomDocument quelle;
    PelmoraReklamationsListe reklamationen;
    QVERIFY(reklamationen.fromXml(fixture(quelle, QStringLiteral("protocol/reklamationsliste.xml")), 0, version(59)));

    QDomDocument dokument;
    const QDomElement element = schreibe(reklamationen, dokument, ClientKordo, version(59));
    QCOMPARE(element.tagName(), QStringLiteral("reklamationsliste"));
    QDomElement kind = element.firstChildElement();
    QCOMPARE(kind.tagName(), QStringLiteral("reklamation"));
    QCOMPARE(kind.attribute(QStringLiteral("reklamationsid")), QStringLiteral("71"));
    QCOMPARE(kind.nextSiblingElement().attribute(QStringLiteral("reklamationsid")), QStringLiteral("64"));
    // Exactly two complaints are written, in the order in which they were read.
    QVERIFY(kind.nextSiblingElement().nextSiblingElement().isNull());

    PelmoraReklamationsListe gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(59)));
    const QList<PelmoraReklamation> vorher = reklamationen.getReklamationen();
    const QList<PelmoraReklamation> nachher = gelesen.getReklamationen();
    // Compare the sizes first: the loop runs over the old list and indexes the new one with at(),
    // which must stay in range.
    QCOMPARE(nachher.size(), vorher.size());
    for (int i = 0; i < vorher.size(); ++i) {
        QDomDocument a;
        QDomDocument b;
        QCOMPARE(TestXml::attributBaum(schreibe(nachher.at(i), a, ClientKordo, version(59))),
                 TestXml::attributBaum(schreibe(vorher.at(i), b, ClientKordo, version(59))));
    }

    // An empty list is an empty element.
    QCOMPARE(kanonisch(PelmoraReklamationsListe(), ClientKordo, version(59)), QStringList{"reklamationsliste "});
    QCOMPARE(kanonisch(PelmoraPositionsListe(), ClientKordo, version(59)), QStringList{"positionsliste "});
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the class. The guiless main creates a QCoreApplication, so the test runs without a
// display.
QTEST_GUILESS_MAIN(TestPelmoraListenInhalte)
#include "tst_pelmoralisteninhalte.moc"
