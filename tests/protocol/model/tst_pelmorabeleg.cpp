/*
 * These tests check the documents a server returns: reading them, asking them for lines, totals
 * and states, and writing them again for peers of different protocol versions. Most start from the
 * order in the fixture, loaded by ladeAuftrag, or from short XML for one special case. The writing
 * tests compare attributes or whole elements, and the round trips read their own output back and
 * write it a second time. Two overloads of abdruck turn a line or a whole document into text, so
 * that packed lines, unpacked lines and copies can be compared in one step. Many expected numbers,
 * such as ids, counts, cents and grams, depend on the fixture and have to change together with it.
 */
#include "protocol/client/pelmoraangebot.h"
#include "protocol/client/pelmoralieferschein.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/protocol/belegtesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tzcodecs.h"

#include <QtTest>

#include <memory>

using namespace BelegTest;

namespace {

// Seconds by which the server's clock is ahead of the local one. The times expected in
// readsTheOrder and remarksAndPictures already contain this shift.
const int zeitDifferenz = 30;

// Returns a copy of the first order, or an empty one if the list has none, so a failed load shows
// up as wrong values and not as an access to an empty list. Callers that write the order and
// compare it again pass 0 to keep the times unshifted.
PelmoraAuftrag ladeAuftrag(int differenz = zeitDifferenz)
{
    QDomDocument dokument;
    PelmoraBelegListe liste;
    liste.fromXml(fixture(dokument, QStringLiteral("protocol/belegliste_auftrag.xml")), differenz, version(59));
    const QList<PelmoraAuftrag> auftraege = liste.getAuftraege();
    return auftraege.isEmpty() ? PelmoraAuftrag() : auftraege.first();
}

// Builds a line that belongs to no document. The result of the read is not passed on, so a broken
// text yields a line with whatever was read until then.
PelmoraPosition zeile(const QString &xml)
{
    QDomDocument dokument;
    PelmoraPosition position;
    position.fromXml(TestXml::parse(dokument, xml), 0, version(59));
    return position;
}

// Reduces lines to their ids in list order, which makes both the selection and the sequence
// visible in a single comparison.
QList<int> ids(const QList<PelmoraPosition> &positionen)
{
    QList<int> ergebnis;
    for (const PelmoraPosition &position : positionen)
        ergebnis.append(position.getId());
    return ergebnis;
}

// Reads a single document straight into its own class with no time shift. Tests that need the
// class chosen by the typ attribute go through a PelmoraBelegListe instead.
template <typename Beleg>
bool lese(Beleg &beleg, const QString &xml, const TzVersion &v = version(59))
{
    QDomDocument dokument;
    return beleg.fromXml(TestXml::parse(dokument, xml), 0, v);
}

QDomElement schreibeBeleg(const PelmoraBeleg &beleg, QDomDocument &dokument, const TzVersion &v = version(59))
{
    return schreibe(beleg, dokument, ClientKordo, v);
}

// 17 significant digits are enough to tell any two doubles apart, so even a tiny rounding
// difference becomes visible. The "!" marks an invalid number, which keeps an invalid 0 apart from
// a valid one.
QString zahl(const TzZahl &wert)
{
    return QString::number(wert.toDouble(), 'g', 17) + (wert.isValid() ? QString() : QStringLiteral("!"));
}

// The cast selects the overload for plain numbers. Without it the call would pick this very
// function again and never end. The unit is appended because 2 pieces and 2 metres share the same
// number.
QString zahl(const Menge &menge)
{
    return zahl(static_cast<const TzZahl &>(menge)) + QLatin1Char('/') + QString::number(menge.getEinheit());
}

// Everything a reader can ask of a line and its sub-lines, exactly.
QString abdruck(const PelmoraPosition &p)
{
    // The has... flags are listed next to the values, so a field that was given can be told from
    // one that merely shows its default. A new field of the line has to be added here, or the
    // comparisons will not notice its loss.
    QStringList teile{QString::number(p.getId()), QString::number(p.getTyp()), QString::number(p.getStatus()),
                      QString::number(p.getArtikelId()), p.getArtikelnummer(), p.getBeschreibung(),
                      p.getHersteller(), p.getHerstellernummer(false), QString::number(p.getEinspeiserId()),
                      zahl(p.getMenge()), zahl(p.getListenpreis()), QString::number(p.hasEinzelpreis()),
                      zahl(p.getEinzelpreisNetto()), zahl(p.getEinzelpreisBrutto()), zahl(p.getPositionspreisNetto()),
                      zahl(p.getPositionspreisBrutto()), QString::number(p.hasMwst()), zahl(p.getMwst()),
                      QString::number(p.hasSkontierbarkeit()), zahl(p.getSkontierbarkeit()),
                      QString::number(p.hasBelegrabattierbarkeit()), zahl(p.getBelegrabattierbarkeit()),
                      QString::number(p.getEinzelgewicht().getGramm()), zahl(p.getWiedereinlagerungsgebuehr()),
                      p.getZusatztext(), p.getBemerkung(), zahl(p.getOffeneGutschriftsmenge()),
                      zahl(p.getGutschriftsmenge()), p.getAuftragsnummer(), p.getLieferdatum().toString(Qt::ISODate),
                      p.getLieferscheinnummer(), p.getRechnungsdatum().toString(Qt::ISODate), p.getRechnungsnummer(),
                      p.getQuellbelegnummer(), QString::number(p.getEbene()), QString::number(p.isPaketfaehig()),
                      QString::number(p.isSperrgut()), QString::number(p.isGefahrgut()), p.getFehler()};
    // Sub-lines are added recursively in brackets, so the same lines nested in another way give a
    // different text.
    for (const PelmoraPosition &unter : p.getUnterpositionen())
        teile << QLatin1Char('[') + abdruck(unter) + QLatin1Char(']');
    return teile.join(QLatin1Char('|'));
}

// A copy of the document as its kind.
std::unique_ptr<PelmoraBeleg> klone(const PelmoraBeleg &beleg)
{
    // Copying through the base class would cut off what the derived class adds, so the kind picks
    // the class to copy. The static_cast relies on getTyp() matching the object's real class.
    switch (beleg.getTyp()) {
    case PelmoraBeleg::Auftrag:
        return std::make_unique<PelmoraAuftrag>(static_cast<const PelmoraAuftrag &>(beleg));
    case PelmoraBeleg::Lieferschein:
        return std::make_unique<PelmoraLieferschein>(static_cast<const PelmoraLieferschein &>(beleg));
    case PelmoraBeleg::Angebot:
        return std::make_unique<PelmoraAngebot>(static_cast<const PelmoraAngebot &>(beleg));
    default:
        // Kinds not handled above give a null pointer, and the caller has to check for it before
        // use.
        return nullptr;
    }
}

// Everything a reader of the document can ask of its lines.
QStringList abdruck(const PelmoraBeleg &beleg)
{
    // The position of the entries matters: packedLinesReadTheSame takes the number of top-level
    // lines from index 1. New entries belong behind the first two.
    QStringList teile{beleg.toXmlText(ClientKordo, version(59)),
                      QString::number(beleg.getPositionAnzahl(0)),
                      QString::number(beleg.getPositionAnzahl(1)),
                      QString::number(beleg.getGesamtgewicht().getGramm()),
                      zahl(beleg.getListenpreisSummeNetto()),
                      zahl(beleg.getListenpreisSummeBrutto()),
                      zahl(beleg.getWarenwert(false, false)),
                      zahl(beleg.getWarenwert(true, true)),
                      QString::number(beleg.hasGefahrgut()),
                      QString::number(beleg.hasSperrgut()),
                      QString::number(beleg.hasNichtPaketfaehig()),
                      QString::number(beleg.isAllePositionenAngefragt()),
                      QString::number(beleg.isAllePositionenBestellt()),
                      QString::number(beleg.hasEinheitlicheAuftragsnummer()),
                      QString::number(beleg.isPositionAenderbar(PelmoraPosition()))};
    // Runs over the top-level lines and then over the flattened list. Each line is also fetched by
    // its id, so lookup and iteration are both covered.
    for (const int flag : {0, 1}) {
        for (const PelmoraPosition &position : beleg.getPositionen(flag)) {
            teile << abdruck(position) << abdruck(beleg.getPositionById(position.getId()))
                  << QString::number(beleg.isPositionAenderbar(position));
        }
    }
    // One access by index in the flattened list and one far beyond the end. A line that does not
    // exist must give the same answer in both storage forms.
    teile << abdruck(beleg.getPosition(2, 1)) << abdruck(beleg.getPosition(99, 0));
    return teile;
}

} // namespace

// Qt Test calls cleanup after each test function and each data row; the other slots are the tests,
// and those ending in _data fill the tables for their namesakes.
class TestPelmoraBeleg : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void keyTables();
    void readsTheOrder();
    void remarksAndPictures();
    void linesFlattenedDepthFirst();
    void totals();
    void goodsTests();
    void positionChangeable_data();
    void positionChangeable();
    void writesConditionalAttributes_data();
    void writesConditionalAttributes();
    void paymentElementFromVersion59();
    void printPagesByVersion();
    void roundTripPerVersion_data();
    void roundTripPerVersion();
    void textWrittenLineByLine_data();
    void textWrittenLineByLine();
    void unknownKeysOnReading();
    void failingLineStopsTheReader();
    void failingAddressStopsTheReader();
    void newServerRemark_data();
    void newServerRemark();
    void openAmountNeverNegative();
    void emptyAccessorsOutsideTheLists();
    void copiesAreIndependent();
    void packedLinesReadTheSame_data();
    void packedLinesReadTheSame();
    void timeForms();
};

void TestPelmoraBeleg::cleanup()
{
    // The clock is shared by the whole process. Resetting it here keeps a time set by one test
    // from reaching the next, even if that test fails half way.
    TzClock::reset();
}

void TestPelmoraBeleg::keyTables()
{
    bool ok = true;
    QCOMPARE(PelmoraBeleg::typFromKey(QStringLiteral("packschein"), &ok), PelmoraBeleg::Packschein);
    QVERIFY(ok);
    // The capital letter makes the key unknown. The kind falls back to Keiner, and ok tells this
    // apart from a successful lookup; an empty key is treated the same.
    QCOMPARE(PelmoraBeleg::typFromKey(QStringLiteral("Rechnung"), &ok), PelmoraBeleg::Keiner);
    QVERIFY(!ok);
    QCOMPARE(PelmoraBeleg::typFromKey(QString(), &ok), PelmoraBeleg::Keiner);
    QVERIFY(!ok);
    // Both tables are checked against each other: for 1 to 5 the key of a kind has to lead back to
    // the same number.
    for (int typ = 1; typ <= 5; ++typ)
        QCOMPARE(int(PelmoraBeleg::typFromKey(PelmoraBeleg::typToKey(typ))), typ);
    // 6 lies just above the last kind and has no key. The status text for 9 below likewise comes
    // back empty instead of failing.
    QCOMPARE(PelmoraBeleg::typToKey(6), QString());
    QCOMPARE(PelmoraBeleg::zustellungFromKey(QStringLiteral("erledigt")), PelmoraBeleg::Erledigt);
    // Unlike a kind, an unknown delivery state has no flag to report it; it is simply taken as no
    // state.
    QCOMPARE(PelmoraBeleg::zustellungFromKey(QStringLiteral("Unterwegs")), PelmoraBeleg::ZustellungKeine);
    QCOMPARE(PelmoraBeleg::bemerkungTypFromKey(QStringLiteral("fehler")), PelmoraBeleg::BemerkungFehler);
    QCOMPARE(PelmoraBeleg::statusText(PelmoraBeleg::Geloescht), QStringLiteral("Gelöscht"));
    QCOMPARE(PelmoraBeleg::statusText(9), QString());
}

// Goes through the header, addresses, tracking numbers and history of the fixture's order. It is
// loaded with the 30-second difference, so this is also the test of the time shift.
void TestPelmoraBeleg::readsTheOrder()
{
    const PelmoraAuftrag auftrag = ladeAuftrag();
    QCOMPARE(auftrag.getId(), 4711);
    QCOMPARE(auftrag.getTyp(), PelmoraBeleg::Auftrag);
    QCOMPARE(auftrag.getBelegnummer(), QStringLiteral("A-2026-004711"));
    QCOMPARE(auftrag.getBestellnummer(), QStringLiteral("WS-0815"));
    QCOMPARE(auftrag.getBestellername(), QStringLiteral("Jens Brandt"));
    QCOMPARE(auftrag.getKundennummer(), 10234);
    QCOMPARE(auftrag.getBelegdatum(), QDate(2026, 10, 19));
    // The server runs 30 s ahead: its times are moved to the local clock.
    QCOMPARE(auftrag.getErstellt(2).toIsoString(), QStringLiteral("2026-10-19 08:12:00"));
    QCOMPARE(auftrag.getInBearbeitungSeit(2).toIsoString(), QStringLiteral("2026-10-19 08:19:30"));
    QCOMPARE(auftrag.getKommission(), QStringLiteral("Golf VII Meier"));
    QCOMPARE(auftrag.getMitarbeiter(), QStringLiteral("S. Kraus"));
    QCOMPARE(auftrag.getEndpreisNetto().toDouble(), 210.35);
    QCOMPARE(auftrag.getEndpreisBrutto().toDouble(), 250.32);
    QCOMPARE(auftrag.getBelegrabatt().toDouble(), 2.5);
    QCOMPARE(auftrag.getBelegrabatt().getName(), QStringLiteral("Treue rabatt"));
    // The argument false asks for the plain rate; the check below tells separately that an
    // effective rate was given as well.
    QCOMPARE(auftrag.getSkonto(false).toDouble(), 2.0);
    QVERIFY(auftrag.hasSkontoEffektiv());
    QCOMPARE(auftrag.getBezahlt().toDouble(), 50.0);
    // Of the payment method only the kind comes from the document.
    QCOMPARE(auftrag.getZahlungsart().getId(), 3);
    QCOMPARE(auftrag.getZahlungsart().getIban(), QString());
    QCOMPARE(auftrag.getZahlungsartLink(), QStringLiteral("https://pay.example/4711"));
    QCOMPARE(auftrag.getTour(), QStringLiteral("Nord-Tour"));
    QCOMPARE(auftrag.getZugriffscode(), QStringLiteral("K7Q-22"));
    QVERIFY(auftrag.isLieferung());
    QVERIFY(!auftrag.isAbholung());
    QCOMPARE(auftrag.getStatus(), PelmoraBeleg::Aktiv);
    QCOMPARE(auftrag.getStatusText(), QStringLiteral("Aktiv"));
    QCOMPARE(auftrag.getZustellung(), PelmoraBeleg::ZustellungKeine);
    QCOMPARE(auftrag.getRechnungsadresse().getName(), QStringLiteral("Autohaus Brandt GmbH"));
    QCOMPARE(auftrag.getRechnungsadresse().getTyp(), int(WebAdresse::Rechnungsadresse));
    QCOMPARE(auftrag.getLieferadresse(false).getStrasse(), QStringLiteral("Am Kai 3"));
    QCOMPARE(auftrag.getLieferadresse(false).getLand(), QStringLiteral("DEU"));
    QVERIFY(auftrag.getPdf().startsWith("%PDF-1.4"));

    // The carrier name is compared exactly: "dhl" is no carrier.
    const QList<PelmoraBeleg::Trackingnummer> tracking = auftrag.getTrackingnummern();
    QCOMPARE(tracking.size(), 1);
    QCOMPARE(tracking.first().dienstleister, 2);
    QCOMPARE(tracking.first().nummer, QStringLiteral("00340434161094042557"));
    QCOMPARE(tracking.first().link.host(), QStringLiteral("tracking.example"));

    const QList<PelmoraBeleg::Verlauf> verlauf = auftrag.getVerlauf();
    QCOMPARE(verlauf.size(), 2);
    QCOMPARE(verlauf.at(0).typ, PelmoraBeleg::Angebot);
    QCOMPARE(verlauf.at(0).id, 812);
    // A history entry of unknown kind stays in the list with the kind Keiner. Tracking numbers
    // behave differently: there an unknown carrier drops the entry.
    QCOMPARE(verlauf.at(1).typ, PelmoraBeleg::Keiner);
}

// Remarks are addressed by their index from 0, and each can hold pictures of its own. The overload
// of getBemerkungBilder without an index returns the pictures of all remarks together.
void TestPelmoraBeleg::remarksAndPictures()
{
    const PelmoraAuftrag auftrag = ladeAuftrag();
    QCOMPARE(auftrag.getBemerkungAnzahl(), 2);
    QCOMPARE(auftrag.getBemerkungTyp(0), PelmoraBeleg::BemerkungClient);
    QCOMPARE(auftrag.getBemerkungText(0), QStringLiteral("Bitte bis 12 Uhr liefern."));
    QCOMPARE(auftrag.getBemerkungMitarbeiter(1), QStringLiteral("S. Kraus"));
    QCOMPARE(auftrag.getBemerkungErstellt(1, 2).toIsoString(), QStringLiteral("2026-10-19 09:01:30"));
    QVERIFY(auftrag.getBemerkungBilder(0).isEmpty());
    QVERIFY(auftrag.hasBemerkungBilder());
    // Both ids are listed although one picture has no data, so a client can see which pictures it
    // still lacks.
    QCOMPARE(auftrag.getBemerkungBildIds(), (QList<int>{901, 902}));
    const QList<IDBild> bilder = auftrag.getBemerkungBilder();
    QCOMPARE(bilder.size(), 2);
    QCOMPARE(bilder.at(0).second.size(), QSize(48, 32));
    // The server sent only the id of the second picture.
    QVERIFY(bilder.at(1).second.isNull());
}

void TestPelmoraBeleg::linesFlattenedDepthFirst()
{
    const PelmoraAuftrag auftrag = ladeAuftrag();
    // With 0 only the top-level lines are returned. The full list in the next check has 1002 and
    // 1005 directly behind 1001, ahead of the next top-level line.
    QCOMPARE(ids(auftrag.getPositionen(0)), (QList<int>{1001, 1003, 1004}));
    QCOMPARE(ids(auftrag.getPositionen(1)), (QList<int>{1001, 1002, 1005, 1003, 1004}));
    QCOMPARE(auftrag.getPositionAnzahl(0), 3);
    // Any value other than 0 asks for the flattened count; 7 gives the same 5 as 1 would.
    QCOMPARE(auftrag.getPositionAnzahl(7), 5);
    // The same index means different lines depending on the flag: 2 is 1005 in the flattened list
    // and 1004 among the top-level lines. Index and flag have to come from the same call.
    QCOMPARE(auftrag.getPosition(2, 1).getId(), 1005);
    QCOMPARE(auftrag.getPosition(2, 0).getId(), 1004);
    // Looking up by id also reaches sub-lines, although 1005 is not in the top-level list.
    QCOMPARE(auftrag.getPositionById(1005).getArtikelnummer(), QStringLiteral("1 987 474 123"));
    QCOMPARE(auftrag.getPositionById(1005).getMenge().toDouble(), 2.0);

    // A line A with sub-lines B (which has D) and C gives A, B, D, C.
    PelmoraAngebot angebot;
    QVERIFY(lese(angebot, QStringLiteral("<beleg typ=\"angebot\" id=\"1\">"
                                         "<position id=\"1\" menge=\"1\"><position id=\"2\" menge=\"1\">"
                                         "<position id=\"4\" menge=\"1\"/></position>"
                                         "<position id=\"3\" menge=\"1\"/></position></beleg>")));
    QCOMPARE(ids(angebot.getPositionen(1)), (QList<int>{1, 2, 4, 3}));
    QCOMPARE(angebot.getPositionAnzahl(0), 1);
}

void TestPelmoraBeleg::totals()
{
    const PelmoraAuftrag auftrag = ladeAuftrag();
    // Each term is a quantity times a weight in grams: 13600 + 80 + 2100 + 17500 = 33280.
    // Sub-lines have to be weighed as well.
    QCOMPARE(auftrag.getGesamtgewicht().getGramm(), 2 * 6800 + 2 * 40 + 2100 + 17500);
    QCOMPARE(auftrag.getListenpreisSummeNetto().toDouble(), 354.0);
    // 154.462 -> 154.46, +7.378 -> 161.84, +105.91 -> 267.75, +153.51 -> 421.26
    QCOMPARE(auftrag.getListenpreisSummeBrutto().toCent(), qint64(42126));
    // The top-level lines with their sub-lines make the goods value.
    QCOMPARE(auftrag.getWarenwert(false, false).toCent(), qint64(25032));
    // Either flag on its own lowers the value from 250.32 to the same 204.68, so the two calls
    // have to agree.
    QCOMPARE(auftrag.getWarenwert(true, false).toCent(), qint64(20468));
    QCOMPARE(auftrag.getWarenwert(false, true).toCent(), qint64(20468));
    // The gross total less what was paid: 250.32 - 50.00 = 200.32.
    QCOMPARE(auftrag.getOffenerBetrag().toCent(), qint64(20032));

    // Every addition is rounded: three times 0.333 make 0.99, not 1.00.
    PelmoraLieferschein lieferschein;
    QVERIFY(lese(lieferschein, QStringLiteral("<beleg typ=\"lieferschein\" id=\"2\">"
                                              "<position id=\"1\" menge=\"1\" positionspreis_brutto=\"0,333\"/>"
                                              "<position id=\"2\" menge=\"1\" positionspreis_brutto=\"0,333\"/>"
                                              "<position id=\"3\" menge=\"1\" positionspreis_brutto=\"0,333\"/>"
                                              "<position id=\"4\" typ=\"pfand\" menge=\"1\" positionspreis_brutto=\"7\"/>"
                                              "</beleg>")));
    // Step by step: 0.333 gives 0.33, 0.33 + 0.333 gives 0.66, 0.66 + 0.333 gives 0.99. The
    // deposit line with its 7.00 is not part of the goods value.
    QCOMPARE(lieferschein.getWarenwert(false, false).toCent(), qint64(99));
}

void TestPelmoraBeleg::goodsTests()
{
    const PelmoraAuftrag auftrag = ladeAuftrag();
    QVERIFY(auftrag.hasGefahrgut());
    QVERIFY(auftrag.hasSperrgut());
    QVERIFY(auftrag.hasNichtPaketfaehig());
    QVERIFY(!auftrag.isAllePositionenAngefragt());
    QVERIFY(!auftrag.isAllePositionenBestellt());
    QVERIFY(auftrag.hasEinheitlicheAuftragsnummer());
    // The second copy is loaded without the time shift, so its times differ. The comparison still
    // has to hold.
    QVERIFY(auftrag.isSame(ladeAuftrag(0)));

    // Only article lines count for the goods flags.
    PelmoraLieferschein lieferschein;
    // The id is the same as that of the fixture's order on purpose: the isSame check at the end of
    // this block then fails on the kind alone.
    QVERIFY(lese(lieferschein, QStringLiteral("<beleg typ=\"lieferschein\" id=\"4711\">"
                                              "<position id=\"1\" typ=\"pfand\" gefahrgut=\"T\" sperrgut=\"T\" "
                                              "paketfaehig=\"F\" menge=\"1\" status=\"bestellt\"/>"
                                              "<position id=\"2\" menge=\"-0,001\" paketfaehig=\"T\" status=\"bestellt\"/></beleg>")));
    // The deposit line has all three properties, but the article has none. If other kinds of line
    // counted, all three checks would fail.
    QVERIFY(!lieferschein.hasGefahrgut());
    QVERIFY(!lieferschein.hasSperrgut());
    QVERIFY(!lieferschein.hasNichtPaketfaehig());
    // -0.001 is 0 to the cent and so not negative.
    QVERIFY(lieferschein.isAllePositionenBestellt());
    QVERIFY(!lieferschein.isSame(auftrag));

    // A document without lines passes each of these tests, since no line contradicts them. Callers
    // who need at least one line have to ask for the count themselves.
    PelmoraAngebot leer;
    QVERIFY(leer.isAllePositionenAngefragt());
    QVERIFY(leer.isAllePositionenBestellt());
    QVERIFY(leer.hasEinheitlicheAuftragsnummer());
}

// An empty beleg column stands for the fixture's order; the other rows bring a document of their
// own. The position column is the line the caller asks about.
void TestPelmoraBeleg::positionChangeable_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<QString>("position");
    QTest::addColumn<bool>("aenderbar");

    const QString zweiNummern = QStringLiteral(
        "<beleg typ=\"auftrag\" id=\"5\"><position id=\"1\" menge=\"1\" auftragsnummer=\"A 1\"/>"
        "<position id=\"2\" menge=\"1\" auftragsnummer=\"A 2\"/></beleg>");
    // The two numbers differ only in their blanks. They become equal once runs of blanks are
    // reduced and the ends trimmed.
    const QString wartend = QStringLiteral("<beleg typ=\"auftrag\" id=\"5\"><position id=\"1\" menge=\"1\" "
                                           "auftragsnummer=\"A 1\"/><position id=\"2\" menge=\"1\" "
                                           "auftragsnummer=\" A  1\"/></beleg>");
    // A line without an id stands for the document as a whole: the question is then whether
    // everything in it may still be changed.
    const QString ohneId = QStringLiteral("<position menge=\"1\"/>");

    QTest::newRow("waiting line of the order") << QString() << "<position id=\"1003\" menge=\"1\"/>" << true;
    QTest::newRow("reserved line") << QString() << "<position id=\"1001\" status=\"reserviert\" menge=\"1\"/>"
                                   << false;
    // Same id as in the row before, but without a status. The answer turns to true, so the status
    // comes from the line passed in and the order serves to find the id.
    QTest::newRow("the caller's status counts")
        << QString() << "<position id=\"1001\" menge=\"1\"/>" << true;
    QTest::newRow("sub-line is no top-level line") << QString() << "<position id=\"1005\" menge=\"1\"/>" << false;
    QTest::newRow("foreign line") << QString() << "<position id=\"77\" menge=\"1\"/>" << false;
    // Asked for as a whole, the order is refused because one of its own lines has already been
    // handled. Here the lines held by the order do count.
    QTest::newRow("whole order with a handled line") << QString() << ohneId << false;
    // Without lines there is nothing that could stand in the way, so an empty order may be
    // changed.
    QTest::newRow("whole order without lines") << "<beleg typ=\"auftrag\" id=\"5\"/>" << ohneId << true;
    QTest::newRow("two order numbers") << zweiNummern << ohneId << false;
    QTest::newRow("same number after simplifying") << wartend << ohneId << true;
    QTest::newRow("offer") << "<beleg typ=\"angebot\" id=\"6\"><position id=\"1\" menge=\"1\"/></beleg>"
                           << "<position id=\"1\" menge=\"1\"/>" << true;
    // The line itself would qualify, as the offer row above shows with the same one. The kind of
    // the document rules it out.
    QTest::newRow("invoice never") << "<beleg typ=\"rechnung\" id=\"7\"><position id=\"1\" menge=\"1\"/></beleg>"
                                   << "<position id=\"1\" menge=\"1\"/>" << false;
    QTest::newRow("delivery note never") << "<beleg typ=\"lieferschein\" id=\"8\"/>" << ohneId << false;
}

void TestPelmoraBeleg::positionChangeable()
{
    QFETCH(QString, beleg);
    QFETCH(QString, position);
    QFETCH(bool, aenderbar);

    // The rows without a document use the fixture's order directly, as there is no XML to parse
    // for them.
    if (beleg.isEmpty()) {
        QCOMPARE(ladeAuftrag().isPositionAenderbar(zeile(position)), aenderbar);
        return;
    }
    QDomDocument dokument;
    PelmoraBelegListe liste;
    // Wrapping the text in a list lets the reader choose the class from the typ attribute. A
    // single test can thus cover offers, orders, invoices and delivery notes.
    QVERIFY(liste.fromXml(TestXml::parse(dokument, QStringLiteral("<belegliste>%1</belegliste>").arg(beleg)), 0,
                          version(59)));
    QCOMPARE(liste.getAnzahl(), 1);
    QCOMPARE(liste.getBelege().first()->isPositionAenderbar(zeile(position)), aenderbar);
}

// Each row sets the few values on which writing depends. geschrieben lists the attributes that
// must appear with their exact text, fehlend those that must be missing altogether.
void TestPelmoraBeleg::writesConditionalAttributes_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("zustellung");
    QTest::addColumn<double>("skonto");
    QTest::addColumn<double>("skontoEffektiv");
    QTest::addColumn<double>("rabatt");
    QTest::addColumn<QString>("rabattName");
    QTest::addColumn<double>("bezahlt");
    QTest::addColumn<QStringList>("geschrieben"); // attribute=value
    QTest::addColumn<QStringList>("fehlend");

    QTest::newRow("delivery note on its way") << 4 << 1 << 0.0 << 0.0 << 0.0 << QString() << 0.0
                                              << QStringList{"zustellung=unterwegs"}
                                              << QStringList{"skonto", "skonto_effektiv", "belegrabatt", "bezahlt"};
    QTest::newRow("invoice done") << 5 << 2 << 0.0 << 0.0 << 0.0 << QString() << 0.0
                                  << QStringList{"zustellung=erledigt"} << QStringList{};
    // The delivery state is set on the order too, but the kind decides whether it is written. For
    // the delivery note and the invoice above, it is.
    QTest::newRow("order never shows delivery") << 1 << 1 << 0.0 << 0.0 << 0.0 << QString() << 0.0 << QStringList{}
                                                << QStringList{"zustellung"};
    // One rate above zero is enough for both to be written, so the plain one appears as "0" beside
    // the effective one.
    QTest::newRow("effective cash discount only") << 2 << 0 << 0.0 << 2.0 << 0.0 << QString() << 0.0
                                                  << QStringList{"skonto=0", "skonto_effektiv=2"} << QStringList{};
    // 0.004 is 0.00 when rounded to two places and so counts as no discount. A plain test against
    // zero would write it.
    QTest::newRow("cash discount below a cent") << 2 << 0 << 0.004 << 0.0 << 0.0 << QString() << 0.0 << QStringList{}
                                                << QStringList{"skonto", "skonto_effektiv"};
    // The name depends on the rate: without a discount it is dropped as well, even though it was
    // set.
    QTest::newRow("zero discount with a name") << 2 << 0 << 0.0 << 0.0 << 0.0 << "Aktion" << 0.0 << QStringList{}
                                               << QStringList{"belegrabatt", "belegrabattname"};
    QTest::newRow("discount without name") << 2 << 0 << 0.0 << 0.0 << 5.0 << QString() << 0.0
                                           << QStringList{"belegrabatt=5"} << QStringList{"belegrabattname"};
    // Rates use a decimal comma and only as many places as they need: 5 stays "5" and 2.55 becomes
    // "2,55".
    QTest::newRow("discount with name") << 2 << 0 << 0.0 << 0.0 << 2.55 << "Treue" << 0.0
                                        << QStringList{"belegrabatt=2,55", "belegrabattname=Treue"} << QStringList{};
    QTest::newRow("paid below a cent") << 5 << 0 << 0.0 << 0.0 << 0.0 << QString() << 0.004 << QStringList{}
                                       << QStringList{"bezahlt"};
    // Amounts, unlike rates, are padded to two places, so 12.5 is written as "12,50".
    QTest::newRow("paid") << 5 << 0 << 0.0 << 0.0 << 0.0 << QString() << 12.5 << QStringList{"bezahlt=12,50"}
                          << QStringList{};
    // A document with nothing but id and kind. Empty texts, zero amounts and the date "0000-00-00"
    // are still written, while the attributes in the second list wait for a value.
    QTest::newRow("always written") << 3 << 0 << 0.0 << 0.0 << 0.0 << QString() << 0.0
                                    << QStringList{"id=77", "typ=packschein", "belegnummer=", "bestellnummer=",
                                                   "bestellername=", "kundennummer=0", "belegdatum=0000-00-00",
                                                   "mitarbeiter=", "endpreis_netto=0,00", "endpreis_brutto=0,00",
                                                   "zahlungsart=0", "lieferung=F", "abholung=F", "status="}
                                    << QStringList{"kommission", "in_bearbeitung_seit", "druckausgabe", "tour",
                                                   "zahlungsartlink", "zahlungsarttransaktionsid", "zugriffscode"};
}

void TestPelmoraBeleg::writesConditionalAttributes()
{
    QFETCH(int, typ);
    QFETCH(int, zustellung);
    QFETCH(double, skonto);
    QFETCH(double, skontoEffektiv);
    QFETCH(double, rabatt);
    QFETCH(QString, rabattName);
    QFETCH(double, bezahlt);
    QFETCH(QStringList, geschrieben);
    QFETCH(QStringList, fehlend);

    QDomDocument quelle;
    PelmoraBelegListe liste;
    // The document is created by the list reader from the key of its kind, which gives the right
    // class for any typ in the table.
    liste.fromXml(TestXml::parse(quelle, QStringLiteral("<belegliste><beleg id=\"77\" typ=\"%1\"/></belegliste>")
                                      .arg(PelmoraBeleg::typToKey(typ))),
                  0, version(59));
    QCOMPARE(liste.getAnzahl(), 1);
    // The raw pointer is used while liste is still in scope; the list has to stay alive until the
    // element is written.
    PelmoraBeleg *beleg = liste.getBelege().first().data();
    beleg->setZustellung(PelmoraBeleg::Zustellung(zustellung));
    beleg->setSkonto(Prozent(skonto), Prozent(skontoEffektiv));
    beleg->setBelegrabatt(Rabatt(Prozent(rabatt), rabattName));
    beleg->setBezahlt(Preis(bezahlt));

    QDomDocument dokument;
    const QDomElement element = schreibeBeleg(*beleg, dokument);
    for (const QString &paar : geschrieben) {
        // The expected pair is cut at the first equals sign, and the rest is the value. "status="
        // therefore means that the attribute is there with an empty text, which is why its
        // presence is checked separately.
        const QString name = paar.section(QLatin1Char('='), 0, 0);
        QVERIFY2(element.hasAttribute(name), qPrintable(name));
        QCOMPARE(element.attribute(name), paar.section(QLatin1Char('='), 1));
    }
    for (const QString &name : fehlend)
        QVERIFY2(!element.hasAttribute(name), qPrintable(name));
}

// The border lies between 58 and 59: an older peer gets the id in the zahlungsart attribute but no
// element of that name. The same order is written for both sides of it.
void TestPelmoraBeleg::paymentElementFromVersion59()
{
    PelmoraAuftrag auftrag = ladeAuftrag();
    WebZahlungsArt zahlungsart(3);
    zahlungsart.setIban(QStringLiteral("DE02120300000000202051"));
    auftrag.setZahlungsart(zahlungsart);

    QDomDocument alt;
    const QDomElement element58 = schreibeBeleg(auftrag, alt, version(58));
    QVERIFY(element58.firstChildElement(QStringLiteral("zahlungsart")).isNull());
    // For the older peer the addresses move up to the first place, so nothing is left behind where
    // the payment element would have been.
    QCOMPARE(element58.firstChildElement().tagName(), QStringLiteral("rechnungsadresse"));

    QDomDocument neu;
    const QDomElement element59 = schreibeBeleg(auftrag, neu, version(59));
    const QDomElement erstes = element59.firstChildElement();
    // The element has to be the first child, ahead of both addresses. It carries the details, such
    // as the IBAN, that the attribute with the bare id cannot hold.
    QCOMPARE(erstes.tagName(), QStringLiteral("zahlungsart"));
    QCOMPARE(erstes.attribute(QStringLiteral("iban")), QStringLiteral("DE02120300000000202051"));
    QCOMPARE(erstes.nextSiblingElement().tagName(), QStringLiteral("rechnungsadresse"));
    QCOMPARE(erstes.nextSiblingElement().nextSiblingElement().tagName(), QStringLiteral("lieferadresse"));

    // Other kinds never carry the element.
    PelmoraRechnung rechnung;
    rechnung.setZahlungsart(zahlungsart);
    QDomDocument dritte;
    QVERIFY(schreibeBeleg(rechnung, dritte, version(59)).firstChildElement(QStringLiteral("zahlungsart")).isNull());
}

// Up to version 46 the attribute holds a plain text, from 47 on the pages themselves. Pages and
// text are separate members, and the peer's version decides which one is written.
void TestPelmoraBeleg::printPagesByVersion()
{
    PelmoraLieferschein lieferschein;
    // The length is given because the data begins with a zero byte; taken as a C string it would
    // end there. 2 control bytes, 16 letters and blanks and the final byte make 19.
    const QByteArray seite1("\x00\x01picture page one\xff", 19);
    const QByteArray seite2("page two");
    lieferschein.setDruckausgaben({seite1, seite2});

    QDomDocument alt;
    // Pages alone leave the older peer with no attribute at all. Only after the text is set does
    // it get something to print.
    QVERIFY(!schreibeBeleg(lieferschein, alt, version(46)).hasAttribute(QStringLiteral("druckausgabe")));
    lieferschein.setDruckausgabeText(QStringLiteral("alte Druckausgabe"));
    QDomDocument altMitText;
    QCOMPARE(schreibeBeleg(lieferschein, altMitText, version(46)).attribute(QStringLiteral("druckausgabe")),
             QStringLiteral("alte Druckausgabe"));

    QDomDocument neu;
    const QDomElement element = schreibeBeleg(lieferschein, neu, version(47));
    const QString text = element.attribute(QStringLiteral("druckausgabe"));
    // A record starts with the length of its Base64 text and a bar. 19 bytes are 6 groups of 3
    // with 1 byte left over: 6 * 4 + 2 = 26 characters once the padding is removed.
    QVERIFY(text.startsWith(QStringLiteral("26|")));
    QVERIFY(!text.contains(QLatin1Char('=')));
    PelmoraLieferschein gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(47)));
    // Zero, 0x01 and 0xff have to survive the way there and back, and the two pages must not run
    // into each other.
    QCOMPARE(gelesen.getDruckausgaben(), (QList<QByteArray>{seite1, seite2}));

    // An empty page is written as an empty record and dropped on reading.
    lieferschein.setDruckausgaben({QByteArray(), seite2});
    QDomDocument mitLeer;
    const QDomElement leerElement = schreibeBeleg(lieferschein, mitLeer, version(59));
    QVERIFY(leerElement.attribute(QStringLiteral("druckausgabe")).startsWith(QStringLiteral("0|")));
    PelmoraLieferschein ohneLeer;
    QVERIFY(ohneLeer.fromXml(leerElement, 0, version(59)));
    // The page count can thus shrink on the way: two pages were set and one comes back. Page
    // numbers are not stable when empty pages are among them.
    QCOMPARE(ohneLeer.getDruckausgaben(), QList<QByteArray>{seite2});
}

void TestPelmoraBeleg::packedLinesReadTheSame_data()
{
    QTest::addColumn<QString>("beleg"); // empty: the fixture's order
    QTest::newRow("order with sub-lines, addresses, remarks") << QString();
    // Fills nearly every field of a line, with three levels of nesting, two units, stray blanks, a
    // value below a cent and a sonderkosten element between the ordinary lines. A field lost in
    // packing would show up here.
    QTest::newRow("lines of every kind, units, odd values")
        << QStringLiteral("<beleg typ=\"lieferschein\" id=\"3\">"
                          "<position id=\"1\" typ=\"artikel\" menge=\"2,5 m\" artikelid=\"77\" artikelnummer=\" A&lt;1 \" "
                          "herstellernummer=\"HN  1\" hersteller=\"Bosch\" einspeiserid=\"30\" listenpreis=\"12,345\" "
                          "einzelpreis_netto=\"10\" positionspreis_brutto=\"30,01\" mwst=\" 7 %\" "
                          "skontierbarkeit=\"50\" einzelgewicht=\"1500\" paketfaehig=\"F\" sperrgut=\"T\" "
                          "gefahrgut=\"T\" wiedereinlagerungsgebuehr=\"10\" zusatztext=\"Zusatz\" bemerkung=\"Bem\" "
                          "offene_gutschriftsmenge=\"1,5\" auftragsnummer=\" A  1 \" lieferdatum=\"2026-03-04\" "
                          "lieferscheinnummer=\"L-1\" rechnungsdatum=\"2026-03-05\" rechnungsnummer=\"R-1\" "
                          "quellbelegnummer=\"a b\" status=\"geliefert\">"
                          "<position id=\"2\" typ=\"pfand\" menge=\"1 l\" belegrabattierbarkeit=\"0,5\">"
                          "<position id=\"4\" typ=\"text\" beschreibung=\"ganz unten\"/></position></position>"
                          "<position id=\"3\" typ=\"text\" beschreibung=\"Text &amp; mehr\"/>"
                          "<sonderkosten id=\"5\" menge=\"1\" beschreibung=\"Fracht\" positionspreis_brutto=\"7\"/>"
                          "<position id=\"6\" typ=\"arbeitswert\" menge=\"-0,001\" status=\"bestellt\"/></beleg>");
    // With no lines there is nothing to pack. The test expects such a document never to report
    // itself as packed.
    QTest::newRow("without lines") << QStringLiteral("<beleg typ=\"angebot\" id=\"9\" status=\"aktiv\"/>");
}

// A document holding its lines packed answers every reader as it did with
// them spread out, copies included; unpacked, it is as before, and a line
// added goes after the others.
void TestPelmoraBeleg::packedLinesReadTheSame()
{
    QFETCH(QString, beleg);
    std::unique_ptr<PelmoraBeleg> dokument;
    if (beleg.isEmpty()) {
        // The fixture's order is already of its own class and can be copied directly. The other
        // rows come out of a list as base class objects and have to go through klone.
        dokument = std::make_unique<PelmoraAuftrag>(ladeAuftrag());
    } else {
        QDomDocument xml;
        PelmoraBelegListe liste;
        QVERIFY(liste.fromXml(TestXml::parse(xml, QStringLiteral("<belegliste>%1</belegliste>").arg(beleg)), 0,
                              version(59)));
        QCOMPARE(liste.getAnzahl(), 1);
        dokument = klone(*liste.getBelege().first().data());
    }
    // klone gives a null pointer for kinds it does not handle, so a new row with such a kind stops
    // here and not in a crash below.
    QVERIFY(dokument);
    // The state before packing is the yardstick for all later comparisons and has to be taken
    // first.
    const QStringList vorher = abdruck(*dokument);
    const bool mitZeilen = dokument->getPositionAnzahl(0) > 0;

    dokument->packePositionen();
    QCOMPARE(dokument->isPositionenGepackt(), mitZeilen);
    // Asks every reader while the lines are packed. The copy made next is expected to be packed
    // still, so reading must not unpack the document for good.
    QCOMPARE(abdruck(*dokument), vorher);
    const std::unique_ptr<PelmoraBeleg> kopie = klone(*dokument);
    QCOMPARE(kopie->isPositionenGepackt(), mitZeilen);
    QCOMPARE(abdruck(*kopie), vorher);
    // Packing twice changes nothing.
    dokument->packePositionen();
    QCOMPARE(abdruck(*dokument), vorher);

    dokument->entpackePositionen();
    QVERIFY(!dokument->isPositionenGepackt());
    QCOMPARE(abdruck(*dokument), vorher);

    // A line added to a packed document comes after the others.
    dokument->packePositionen();
    PelmoraPosition neu = zeile(QStringLiteral("<position id=\"4242\" menge=\"3\" artikelnummer=\"NEU-1\"/>"));
    dokument->addPosition(neu);
    // Adding a line has to unpack the others first. Afterwards the document stays unpacked until
    // it is packed again.
    QVERIFY(!dokument->isPositionenGepackt());
    const QList<PelmoraPosition> zeilen = dokument->getPositionen(0);
    // Index 1 of the imprint is the number of top-level lines before; one more is expected. The
    // row without lines goes from 0 to 1.
    QCOMPARE(zeilen.size(), vorher.at(1).toInt() + 1);
    QCOMPARE(abdruck(zeilen.last()), abdruck(neu));
}

// The peers stand on both sides of each change in the format: pictures change at 47 and 48, the
// payment element arrives at 59.
void TestPelmoraBeleg::roundTripPerVersion_data()
{
    QTest::addColumn<int>("peer");
    QTest::newRow("46: hex pictures") << 46;
    QTest::newRow("47: Base64 attribute") << 47;
    QTest::newRow("48: Base64 text") << 48;
    QTest::newRow("58") << 58;
    QTest::newRow("59: payment element") << 59;
}

void TestPelmoraBeleg::roundTripPerVersion()
{
    QFETCH(int, peer);
    // Loaded without a time shift, because the reading below uses 0 as well. The times of both
    // orders can then be compared directly.
    const PelmoraAuftrag auftrag = ladeAuftrag(0);

    QDomDocument erstes;
    // Writer and reader get the same version. With different ones the reader would look for the
    // pictures in the wrong form.
    const QDomElement element = schreibeBeleg(auftrag, erstes, version(peer));
    PelmoraAuftrag gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(peer)));

    // Everything the reader takes comes back.
    QCOMPARE(gelesen.getId(), auftrag.getId());
    QCOMPARE(gelesen.getErstellt(2).toIsoString(), auftrag.getErstellt(2).toIsoString());
    QCOMPARE(gelesen.getBelegrabatt().getName(), auftrag.getBelegrabatt().getName());
    QCOMPARE(gelesen.getPdf(), auftrag.getPdf());
    QCOMPARE(ids(gelesen.getPositionen(1)), ids(auftrag.getPositionen(1)));
    QCOMPARE(gelesen.getLieferadresse(false).getVorname(), QStringLiteral("Jens"));
    QCOMPARE(gelesen.getBemerkungBildIds(), auftrag.getBemerkungBildIds());
    const QList<IDBild> bilder = gelesen.getBemerkungBilder();
    QCOMPARE(bilder.at(0).second.size(), QSize(48, 32));
    // The picture known only by its id must come back the same way: id kept, image null.
    QVERIFY(bilder.at(1).second.isNull());

    // The second write equals the first one: nothing was lost or changed.
    // JPG is lossy, so the picture bytes of a second write differ; the pictures
    // themselves were compared above.
    QDomDocument zweites;
    QCOMPARE(ohneBildDaten(schreibeBeleg(gelesen, zweites, version(peer))), ohneBildDaten(element));

    // Walks to the first picture of the second remark, the one that has data. The first remark has
    // no pictures.
    const QDomElement bild = element.firstChildElement(QStringLiteral("bemerkung"))
                                 .nextSiblingElement(QStringLiteral("bemerkung"))
                                 .firstChildElement(QStringLiteral("bild"));
    QCOMPARE(bild.attribute(QStringLiteral("id")), QStringLiteral("901"));
    QCOMPARE(bild.hasAttribute(QStringLiteral("data")), peer < 48);
    // In the text form, pictures of a remark begin with a line break. Those of an order request do
    // not, so the two writers are not interchangeable.
    QCOMPARE(bild.text().startsWith(QLatin1Char('\n')), peer >= 48);
}

// An empty beleg column again means the fixture's order. The rows vary what surrounds the lines:
// other children before and after them, no children at all, or nothing but lines.
void TestPelmoraBeleg::textWrittenLineByLine_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<int>("peer");

    // The order: remarks with pictures, addresses, tracking numbers, lines
    // with lines below them, the PDF after the lines.
    QTest::newRow("order, 59") << QString() << 59;
    QTest::newRow("order, 47: pictures as attributes") << QString() << 47;
    QTest::newRow("offer without any child") << QStringLiteral("<beleg typ=\"angebot\" id=\"9\" status=\"aktiv\"/>")
                                             << 59;
    // One description looks like markup and contains quotes, an ampersand and angle brackets. It
    // is plain text and has to come out escaped, the same in both ways of writing.
    QTest::newRow("delivery note of lines only, texts to escape")
        << QStringLiteral("<beleg typ=\"lieferschein\" id=\"3\">"
                          "<position id=\"1\" typ=\"artikel\" menge=\"2\" artikelnummer=\"A&lt;1&gt;\" "
                          "beschreibung=\"&quot;Zeilen-Stellvertreter&quot; &amp; &lt;zeilen-stellvertreter/&gt;\"/>"
                          "<position id=\"2\" typ=\"text\" beschreibung=\"zwei\">"
                          "<position id=\"3\" typ=\"text\" beschreibung=\"darunter\"/></position></beleg>")
        << 59;
}

// A document's text with its lines written one at a time is, character for
// character, the text of its whole element.
void TestPelmoraBeleg::textWrittenLineByLine()
{
    QFETCH(QString, beleg);
    QFETCH(int, peer);

    std::unique_ptr<PelmoraBeleg> gelesen;
    if (beleg.isEmpty()) {
        gelesen = std::make_unique<PelmoraAuftrag>(ladeAuftrag(0));
        // Makes sure that the fixture still has sub-lines and a PDF. Without them the row would
        // pass while testing much less than it promises.
        QCOMPARE(gelesen->getPositionen(1).size(), 5);
        QVERIFY(!gelesen->getPdf().isEmpty());
    } else {
        QDomDocument dokument;
        const QDomElement element = TestXml::parse(dokument, beleg);
        // Only "angebot" gets its own branch; any other kind in the table is read as a delivery
        // note. A row with a further kind needs a further branch.
        gelesen.reset(element.attribute(QStringLiteral("typ")) == QLatin1String("angebot")
                          ? static_cast<PelmoraBeleg *>(new PelmoraAngebot)
                          : static_cast<PelmoraBeleg *>(new PelmoraLieferschein));
        QVERIFY(gelesen->fromXml(element, 0, version(peer)));
    }

    QDomDocument ganz;
    ganz.appendChild(gelesen->toXml(ganz, ClientKordo, version(peer)));
    // The indent of -1 makes Qt write no line breaks or blanks between the elements. With any
    // other value the two texts could differ in layout alone.
    const QString erwartet = ganz.toString(-1);
    QCOMPARE(gelesen->toXmlText(ClientKordo, version(peer)), erwartet);
    // Writing the text left the document's own element as it was.
    QDomDocument danach;
    danach.appendChild(gelesen->toXml(danach, ClientKordo, version(peer)));
    QCOMPARE(danach.toString(-1), erwartet);
}

// Shows what each unknown key turns into: no status, no delivery state, a server remark, or an
// entry left out. None of them makes the read fail.
void TestPelmoraBeleg::unknownKeysOnReading()
{
    PelmoraLieferschein lieferschein;
    QVERIFY(lese(lieferschein,
                 QStringLiteral("<beleg typ=\"lieferschein\" id=\"3\" status=\"Aktiv\" zustellung=\"erledigt \">"
                                "<belegverlauf typ=\"lieferschein\" id=\"4\"/>"
                                "<bemerkung typ=\"Server\" text=\"a\"/><bemerkung text=\"b\"/>"
                                "<bemerkung typ=\"information\" text=\"c\"/>"
                                "<trackingnummer dienstleister=\"Night Star Express\" nummer=\"1\"/>"
                                "<trackingnummer dienstleister=\"Paketdienst\" nummer=\"2\"/></beleg>")));
    // "Aktiv" fails on the capital and "erledigt " on the blank at its end: keys are neither
    // folded in case nor trimmed.
    QCOMPARE(lieferschein.getStatus(), PelmoraBeleg::StatusKeiner);
    QCOMPARE(lieferschein.getZustellung(), PelmoraBeleg::ZustellungKeine);
    QCOMPARE(lieferschein.getVerlauf().first().typ, PelmoraBeleg::Lieferschein);
    QCOMPARE(lieferschein.getBemerkungTyp(0), PelmoraBeleg::BemerkungServer);
    // A remark without a type and one with the unknown type "Server" both count as coming from the
    // server.
    QCOMPARE(lieferschein.getBemerkungTyp(1), PelmoraBeleg::BemerkungServer);
    QCOMPARE(lieferschein.getBemerkungTyp(2), PelmoraBeleg::BemerkungInformation);
    // "Paketdienst" is not among the carriers, so its entry is missing and not listed with an
    // unknown carrier. The other name is known and has the number 13.
    QCOMPARE(lieferschein.getTrackingnummern().size(), 1);
    QCOMPARE(lieferschein.getTrackingnummern().first().dienstleister, 13);
}

void TestPelmoraBeleg::failingLineStopsTheReader()
{
    PelmoraAngebot angebot;
    QVERIFY(!lese(angebot, QStringLiteral("<beleg typ=\"angebot\" id=\"9\">"
                                          "<position id=\"1\" menge=\"2\"/>"
                                          "<position id=\"2\" menge=\"zwei\"/>"
                                          "<bemerkung text=\"nach der Zeile\"/></beleg>")));
    QCOMPARE(ids(angebot.getPositionen(0)), QList<int>{1});
    QCOMPARE(angebot.getBemerkungAnzahl(), 0);

    PelmoraAngebot mitText;
    QVERIFY(!lese(mitText, QStringLiteral("<beleg typ=\"angebot\" id=\"9\">"
                                          "<position id=\"1\" artikelid=\"12a\" menge=\"1\"/></beleg>")));
    // The message arises in the line and is handed up to the document, so a caller needs to ask
    // only there.
    QCOMPARE(mitText.getFehler(), QStringLiteral("Eine Artikel-ID in einer Position muss immer eine Ganzzahl sein."));
}

void TestPelmoraBeleg::failingAddressStopsTheReader()
{
    PelmoraAuftrag auftrag;
    QVERIFY(!lese(auftrag, QStringLiteral("<beleg typ=\"auftrag\" id=\"9\">"
                                          "<lieferadresse name=\"X\" land=\"XY\"/>"
                                          "<position id=\"1\" menge=\"2\"/></beleg>")));
    // Only a part of the message is compared, so its wording may change as long as it names the
    // three-letter code.
    QVERIFY(auftrag.getFehler().contains(QStringLiteral("dreistelliger Code")));
    // The line after the address was not reached, although it is valid in itself, and the refused
    // address is not kept either.
    QCOMPARE(auftrag.getPositionAnzahl(0), 0);
    QVERIFY(!auftrag.hasLieferadresse());
}

// The document is created at 09:00:00 in every row. The first three rows with a remark move it
// around that second, the last two change who wrote the final one.
void TestPelmoraBeleg::newServerRemark_data()
{
    QTest::addColumn<QString>("bemerkungen");
    QTest::addColumn<bool>("neu");

    QTest::newRow("no remarks") << QString() << false;
    QTest::newRow("server remark after the document")
        << "<bemerkung typ=\"server\" erstellt=\"2026-10-19 09:00:01\"/>" << true;
    // The same second does not count as new. The remark has to be strictly later than the
    // document.
    QTest::newRow("server remark at the same second")
        << "<bemerkung typ=\"server\" erstellt=\"2026-10-19 09:00:00\"/>" << false;
    QTest::newRow("server remark before the document")
        << "<bemerkung typ=\"server\" erstellt=\"2026-10-19 08:00:00\"/>" << false;
    // The server's remark is later than the document, but the client has answered since, so there
    // is nothing new to show.
    QTest::newRow("last remark from the client")
        << "<bemerkung typ=\"server\" erstellt=\"2026-10-19 10:00:00\"/>"
           "<bemerkung typ=\"client\" erstellt=\"2026-10-19 11:00:00\"/>"
        << false;
    QTest::newRow("only the last one counts")
        << "<bemerkung typ=\"client\" erstellt=\"2026-10-19 10:00:00\"/>"
           "<bemerkung typ=\"server\" erstellt=\"2026-10-19 11:00:00\"/>"
        << true;
}

void TestPelmoraBeleg::newServerRemark()
{
    QFETCH(QString, bemerkungen);
    QFETCH(bool, neu);
    PelmoraAuftrag auftrag;
    QVERIFY(lese(auftrag,
                 QStringLiteral("<beleg typ=\"auftrag\" id=\"1\" erstellt=\"2026-10-19 09:00:00\">%1</beleg>")
                     .arg(bemerkungen)));
    // The answer depends on the last remark alone: it has to come from the server and be later
    // than the document's creation time.
    QCOMPARE(auftrag.hasNeueServerBemerkung(), neu);
}

void TestPelmoraBeleg::openAmountNeverNegative()
{
    PelmoraAuftrag auftrag;
    auftrag.setEndpreisBrutto(Preis(100.0));
    auftrag.setBezahlt(Preis(120.0));
    QVERIFY(auftrag.getOffenerBetrag().isValid());
    // 100.00 - 120.00 would be -20.00, but an overpaid order has nothing open. The amount is a
    // valid 0, not an invalid price.
    QCOMPARE(auftrag.getOffenerBetrag().toCent(), qint64(0));
    auftrag.setBezahlt(Preis(99.995));
    // The remaining 0.005 rounds up to one cent. Rounding the paid amount to 100.00 before
    // subtracting would leave 0.
    QCOMPARE(auftrag.getOffenerBetrag().toCent(), qint64(1));
}

// Asking outside the lists gives an empty text, an invalid date or an empty line in place of a
// failure. Callers recognise a missing line by its id 0.
void TestPelmoraBeleg::emptyAccessorsOutsideTheLists()
{
    const PelmoraAuftrag auftrag = ladeAuftrag();
    // The order has two remarks, so 2 is the first index past the end; -1 covers the other side.
    QCOMPARE(auftrag.getBemerkungText(2), QString());
    QCOMPARE(auftrag.getBemerkungText(-1), QString());
    // The default is the same type that a remark without a typ attribute gets, so the type alone
    // does not show whether the remark exists.
    QCOMPARE(auftrag.getBemerkungTyp(5), PelmoraBeleg::BemerkungServer);
    QVERIFY(!auftrag.getBemerkungErstellt(5, 1).isValid());
    QVERIFY(auftrag.getBemerkungBilder(5).isEmpty());
    // The flattened list has 5 lines with the indices 0 to 4, which makes 5 the first invalid one.
    QCOMPARE(auftrag.getPosition(5, 1).getId(), 0);
    QCOMPARE(auftrag.getPosition(-1, 0).getId(), 0);
    QCOMPARE(auftrag.getPositionById(99).getId(), 0);
    QCOMPARE(auftrag.getPositionById(99).getBeschreibung(), QString());
}

void TestPelmoraBeleg::copiesAreIndependent()
{
    PelmoraAuftrag original = ladeAuftrag();
    const PelmoraAuftrag kopie(original);
    // All changes are made to the original after the copy was taken. They touch a list, a text and
    // the print pages, so data shared between the two would show in at least one of the checks.
    original.addPosition(zeile(QStringLiteral("<position id=\"5000\" menge=\"1\"/>")));
    original.setBelegnummer(QStringLiteral("geändert"));
    original.setDruckausgaben({QByteArray("x")});
    QCOMPARE(kopie.getPositionAnzahl(0), 3);
    QCOMPARE(kopie.getBelegnummer(), QStringLiteral("A-2026-004711"));
    QVERIFY(kopie.getDruckausgaben().isEmpty());
    QCOMPARE(kopie.getLieferadresse(false).getName(), QStringLiteral("Brandt"));
    // A member that the order adds to the common document, which shows that the copy covers the
    // derived part too.
    QCOMPARE(kopie.getMultiplexerLieferantId(), 7);
}

void TestPelmoraBeleg::timeForms()
{
    PelmoraAuftrag auftrag;
    auftrag.setErstellt(Datum(QStringLiteral("2026-07-01 12:00:00")));
    // The argument selects the form of the time. In July, form 0 lies two hours behind the time
    // that was set, while forms 1 and 2 both give it back unchanged.
    QCOMPARE(auftrag.getErstellt(0).toIsoString(), QStringLiteral("2026-07-01 10:00:00"));
    QCOMPARE(auftrag.getErstellt(1).toIsoString(), QStringLiteral("2026-07-01 12:00:00"));
    QCOMPARE(auftrag.getErstellt(2).toIsoString(), QStringLiteral("2026-07-01 12:00:00"));
    // A time that was never set stays invalid in the requested form and must not turn into some
    // default date.
    QVERIFY(!auftrag.getInBearbeitungSeit(2).isValid());
}

// Runs without a GUI application, so the picture checks above have to work with a
// QCoreApplication. The generated moc file follows because the test class is declared in this
// source file.
QTEST_GUILESS_MAIN(TestPelmoraBeleg)
#include "tst_pelmorabeleg.moc"
