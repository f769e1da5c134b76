/*
 * Reads lists of documents from XML texts and fixtures, then checks which documents were kept, how
 * they are grouped by kind, what is written back and what the handles on them answer. The small
 * helpers parse the XML, hand it to the list and turn the result into "kind:number" strings, so
 * that order, kind and number are compared in one step. The locales are set once before the first
 * test, and the clock is reset after each one, because both are shared by the whole process. The
 * last test reads the same XML as a tree and as a stream and demands the same outcome from both.
 */
#include "protocol/client/pelmoraangebot.h"
#include "protocol/client/pelmoralieferschein.h"
#include "protocol/client/pelmorapackschein.h"
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/pelmoraauftrag.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/protocol/belegtesthilfe.h"
#include "utils/tzclock.h"
#include "utils/tznumbers.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// The list comes back by value and the answer of fromXml goes out through ok, so a test can look
// at the documents that were read even when the answer was false. With a null ok the answer is
// dropped.
PelmoraBelegListe leseListe(const QDomElement &element, bool *ok)
{
    PelmoraBelegListe liste;
    // The 0 is the time difference to the server's clock; streamReadsAsTheDocument reads with
    // -3600 at this place.
    const bool gelesen = liste.fromXml(element, 0, version(59));
    if (ok)
        *ok = gelesen;
    return liste;
}

// The DOM document is a local that lives until leseListe has returned, so the element handed over
// is backed by it for the whole reading.
PelmoraBelegListe ladeListe(const QString &datei, bool *ok = nullptr)
{
    QDomDocument dokument;
    return leseListe(fixture(dokument, datei), ok);
}

// Without ok a failed reading shows up through the contents of the list alone, so tests that care
// about the answer have to pass it.
PelmoraBelegListe liesListe(const QString &xml, bool *ok = nullptr)
{
    QDomDocument dokument;
    return leseListe(TestXml::parse(dokument, xml), ok);
}

// The kind goes in front because documents of different kinds may share a number: an invoice
// numbered R5 becomes "rechnung:R5". The handles are dereferenced without a check, so the list
// passed in must hold no empty one.
QStringList belegnummern(const QList<PelmoraBelegWrapper> &belege)
{
    QStringList nummern;
    for (const PelmoraBelegWrapper &beleg : belege)
        nummern << PelmoraBeleg::typToKey(beleg->getTyp()) + QLatin1Char(':') + beleg->getBelegnummer();
    return nummern;
}

// Returns an empty handle unless exactly one document was read, so a row with a broken element
// shows as a null handle. The handle counts references and keeps the document after the local list
// is gone.
PelmoraBelegWrapper einzeln(const QString &beleg)
{
    const PelmoraBelegListe liste = liesListe(QStringLiteral("<belegliste>%1</belegliste>").arg(beleg));
    // first() needs a list that is not empty, hence the count is asked before it.
    return liste.getAnzahl() == 1 ? liste.getBelege().first() : PelmoraBelegWrapper();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies the rows of its
// namesake, so both have to be renamed together.
class TestPelmoraBelegListe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void readsEachDocumentAsItsKind();
    void groupsByKind();
    void kindsCheckTheirKey_data();
    void kindsCheckTheirKey();
    void refusesOtherElements();
    void halfReadDocumentIsReported();
    void addsAnOrderOnce();
    void writesAndReadsAgain();
    void castsToTheKind();
    void castOfAnEmptyHandle();
    void paidTexts_data();
    void paidTexts();
    void cashDiscountText_data();
    void cashDiscountText();
    void handleSharesTheDocument();
    void streamReadsAsTheDocument_data();
    void streamReadsAsTheDocument();
};

void TestPelmoraBelegListe::initTestCase()
{
    // With C as the default locale, an amount formatted without the German one would come out as
    // 80.00 and fail against the expected "80,00 €".
    QLocale::setDefault(QLocale::c());
    // Called for its argument, the German locale; the returned value is not used.
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestPelmoraBelegListe::cleanup()
{
    // cashDiscountText fixes the time at 15 July 2026. This runs after each data row as well, so
    // the fixed time does not carry over into the next test.
    TzClock::reset();
}

void TestPelmoraBelegListe::readsEachDocumentAsItsKind()
{
    bool ok = false;
    const PelmoraBelegListe liste = ladeListe(QStringLiteral("protocol/belegliste_rechnungen.xml"), &ok);
    QVERIFY(ok);
    // Leaving out a repeated document or an element of no known kind is not a failure: the answer
    // stays true and no reason is recorded.
    QCOMPARE(liste.getFehler(), QString());
    // The second 9002 invoice is the same document and dropped; "Rechnung" and
    // a missing kind are no kind; the delivery note 9001 is another document
    // than the invoice 9001; the credit note inside another element counts.
    QCOMPARE(belegnummern(liste.getBelege()),
             (QStringList{"rechnung:R-2026-9001", "rechnung:R-2026-9002", "rechnung:G-2026-9003",
                          "rechnung:G-2026-9004", "lieferschein:L-2026-9001"}));
    QCOMPARE(liste.getAnzahl(), 5);
    // The pointer is used after the handle it came from may be gone; the document stays because
    // liste still holds it.
    const PelmoraRechnung *rechnung = liste.getBelege().first().rechnung();
    QVERIFY(rechnung);
    // The invoice number is a field of its own, beside the document number R-2026-9001 compared
    // above.
    QCOMPARE(rechnung->getRechnungsnummer(), QStringLiteral("2026-9001"));
    QCOMPARE(rechnung->getZustellung(), PelmoraBeleg::Erledigt);
}

void TestPelmoraBelegListe::groupsByKind()
{
    // Seven elements give six documents. The second order with id 2 is dropped although its number
    // differs, while the offer with id 2 stays: kind and id together decide what is the same
    // document, and the first one wins.
    const PelmoraBelegListe liste = liesListe(QStringLiteral(
        "<belegliste><beleg typ=\"packschein\" id=\"1\" belegnummer=\"P1\"/>"
        "<beleg typ=\"auftrag\" id=\"2\" belegnummer=\"A2\" kostenstelle=\"K\"/>"
        "<beleg typ=\"angebot\" id=\"2\" belegnummer=\"N2\"/>"
        "<beleg typ=\"auftrag\" id=\"2\" belegnummer=\"A2-doppelt\"/>"
        "<beleg typ=\"rechnung\" id=\"5\" belegnummer=\"R5\" rechnungsnummer=\"2026-5\"/>"
        "<beleg typ=\"auftrag\" id=\"3\" belegnummer=\"A3\"/>"
        "<beleg typ=\"lieferschein\" id=\"4\" belegnummer=\"L4\"/></belegliste>"));
    QCOMPARE(liste.getAnzahl(), 6);
    // Within a kind the order of the XML is kept: A2 comes before A3 although an offer and an
    // invoice stand between them.
    const QList<PelmoraAuftrag> auftraege = liste.getAuftraege();
    QCOMPARE(auftraege.size(), 2);
    QCOMPARE(auftraege.at(0).getBelegnummer(), QStringLiteral("A2"));
    QCOMPARE(auftraege.at(0).getKostenstelle(), QStringLiteral("K"));
    QCOMPARE(auftraege.at(1).getBelegnummer(), QStringLiteral("A3"));
    QCOMPARE(liste.getAngebote().size(), 1);
    QCOMPARE(liste.getAngebote().first().getBelegnummer(), QStringLiteral("N2"));
    QCOMPARE(liste.getPackscheine().size(), 1);
    QCOMPARE(liste.getLieferscheine().first().getId(), 4);
    QCOMPARE(liste.getRechnungen().first().getRechnungsnummer(), QStringLiteral("2026-5"));

    // The copies are the list's documents no more.
    QList<PelmoraAuftrag> kopien = liste.getAuftraege();
    // This changes a value in the test's own QList, and the list asked again must still say A2. A
    // change made through a handle, as in handleSharesTheDocument, does reach the shared document.
    kopien.first().setBelegnummer(QStringLiteral("geändert"));
    QCOMPARE(liste.getAuftraege().first().getBelegnummer(), QStringLiteral("A2"));
}

void TestPelmoraBelegListe::kindsCheckTheirKey_data()
{
    // art picks the class in the switch of the test and is also the number getTyp must return for
    // it; gelesen says whether that class accepts the key in typ.
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<bool>("gelesen");

    QTest::newRow("offer") << 2 << "angebot" << true;
    QTest::newRow("packing slip") << 3 << "packschein" << true;
    QTest::newRow("delivery note") << 4 << "lieferschein" << true;
    QTest::newRow("invoice") << 5 << "rechnung" << true;
    QTest::newRow("delivery note refuses an offer") << 4 << "angebot" << false;
    // The key of a kind is compared with its capitals, unlike the tag of the list, which
    // refusesOtherElements reads as "BelegListe" too.
    QTest::newRow("invoice refuses capitals") << 5 << "Rechnung" << false;
    QTest::newRow("offer refuses no kind") << 2 << "" << false;
}

void TestPelmoraBelegListe::kindsCheckTheirKey()
{
    QFETCH(int, art);
    QFETCH(QString, typ);
    QFETCH(bool, gelesen);

    std::unique_ptr<PelmoraBeleg> beleg;
    switch (art) {
    case 2: beleg = std::make_unique<PelmoraAngebot>(); break;
    case 3: beleg = std::make_unique<PelmoraPackschein>(); break;
    case 4: beleg = std::make_unique<PelmoraLieferschein>(); break;
    // Builds an invoice for 5 and also for a number without a case of its own. The comparison
    // below then fails such a row, because the invoice answers 5.
    default: beleg = std::make_unique<PelmoraRechnung>(); break;
    }
    QCOMPARE(int(beleg->getTyp()), art);
    QDomDocument dokument;
    const QDomElement element = TestXml::parse(
        dokument, QStringLiteral("<beleg typ=\"%1\" id=\"8\" belegnummer=\"B8\" rechnungsnummer=\"R8\"/>").arg(typ));
    QCOMPARE(beleg->fromXml(element, 0, version(59)), gelesen);
    // A refused element leaves the document as it was built, with id 0 and no number. The refusal
    // is told by the answer alone, so the error text stays empty in both cases.
    QCOMPARE(beleg->getId(), gelesen ? 8 : 0);
    QCOMPARE(beleg->getBelegnummer(), gelesen ? QStringLiteral("B8") : QString());
    QCOMPARE(beleg->getFehler(), QString());
    if (gelesen) {
        QDomDocument ziel;
        // Written back, the document must carry the very key it was read with, so reading and
        // writing share one spelling.
        QCOMPARE(schreibe(*beleg, ziel, ClientKordo, version(59)).attribute(QStringLiteral("typ")), typ);
    }
}

void TestPelmoraBelegListe::refusesOtherElements()
{
    // Starts as true so that the false checked below can come from the reading alone.
    bool ok = true;
    // A single document is refused as a list even though its kind and id are valid in themselves.
    PelmoraBelegListe liste = liesListe(QStringLiteral("<beleg typ=\"auftrag\" id=\"1\"/>"), &ok);
    QVERIFY(!ok);
    QCOMPARE(liste.getAnzahl(), 0);
    QVERIFY(!liste.fromXml(QDomElement(), 0, version(59)));

    // Capitals in the tag of the list are accepted. liste is assigned anew, so the count of 1
    // comes from this text and not from an earlier one.
    liste = liesListe(QStringLiteral("<BelegListe><beleg typ=\"auftrag\" id=\"1\"/></BelegListe>"), &ok);
    QVERIFY(ok);
    QCOMPARE(liste.getAnzahl(), 1);
    // An empty list is a successful reading with no documents, to be told apart from the refusal
    // above, which also leaves 0 documents but answers false.
    liste = liesListe(QStringLiteral("<belegliste/>"), &ok);
    QVERIFY(ok);
    QCOMPARE(liste.getAnzahl(), 0);
}

void TestPelmoraBelegListe::halfReadDocumentIsReported()
{
    // Has to exist before the reading starts, because the message checked at the end is logged
    // while the list is read.
    LogMitschnitt log;
    bool ok = true;
    const PelmoraBelegListe liste = liesListe(
        QStringLiteral("<belegliste>"
                       "<beleg typ=\"auftrag\" id=\"1\" belegnummer=\"A1\"><position id=\"1\" menge=\"1\"/></beleg>"
                       "<beleg typ=\"auftrag\" id=\"2\" belegnummer=\"A2\"><position id=\"1\" menge=\"1\"/>"
                       "<position id=\"2\" artikelid=\"7x\" menge=\"1\"/></beleg>"
                       "<beleg typ=\"rechnung\" id=\"3\" belegnummer=\"R3\"/></belegliste>"),
        &ok);
    QVERIFY(!ok);
    // The first line of A2 reads well and its second fails on artikelid "7x". The order is then
    // left out as a whole, not kept with one line, and the reading goes on to R3 behind it.
    QCOMPARE(belegnummern(liste.getBelege()), (QStringList{"auftrag:A1", "rechnung:R3"}));
    // The error text of the list carries both the number of the document and the reason given by
    // its line, so a user can find the place.
    QVERIFY(liste.getFehler().contains(QStringLiteral("A2")));
    QVERIFY(liste.getFehler().contains(QStringLiteral("Eine Artikel-ID in einer Position muss immer eine Ganzzahl")));
    QVERIFY(log.text().contains(QStringLiteral("Der Beleg A2 (auftrag 2) konnte nicht gelesen werden.")));
}

void TestPelmoraBelegListe::addsAnOrderOnce()
{
    PelmoraBelegListe liste;
    PelmoraAuftrag auftrag;
    auftrag.setId(31);
    liste.addAuftrag(auftrag);
    liste.addAuftrag(auftrag);
    QCOMPARE(liste.getAnzahl(), 1);
    // The list must have taken a copy in addAuftrag. Were auftrag shared, the first entry would
    // turn into 32 here, the next call would look like a repetition and the count would stay at 1.
    auftrag.setId(32);
    liste.addAuftrag(auftrag);
    QCOMPARE(liste.getAnzahl(), 2);
    QCOMPARE(liste.getAuftraege().at(1).getId(), 32);
}

void TestPelmoraBelegListe::writesAndReadsAgain()
{
    const PelmoraBelegListe liste = ladeListe(QStringLiteral("protocol/belegliste_rechnungen.xml"));
    QDomDocument dokument;
    const QDomElement element = schreibe(liste, dokument, ClientKordo, version(59));
    QCOMPARE(element.tagName(), QStringLiteral("belegliste"));
    // Five children for the five documents kept: the repeated invoice and the elements of no known
    // kind are not written.
    QCOMPARE(element.childNodes().size(), 5);
    PelmoraBelegListe wieder;
    QVERIFY(wieder.fromXml(element, 0, version(59)));
    QCOMPARE(belegnummern(wieder.getBelege()), belegnummern(liste.getBelege()));
    // Equal numbers would not show a lost field, so the content of the second list is held against
    // the element written first.
    QCOMPARE(kanonisch(wieder, ClientKordo, version(59)), TestXml::attributBaum(element));
}

void TestPelmoraBelegListe::castsToTheKind()
{
    const PelmoraBelegListe liste = ladeListe(QStringLiteral("protocol/belegliste_auftrag.xml"));
    const PelmoraBelegWrapper auftrag = liste.getBelege().first();
    QVERIFY(auftrag.auftrag());
    QCOMPARE(auftrag.auftrag()->getKostenstelle(), QStringLiteral("Werkstatt 2"));

    // Opened after the matching cast above, so the lines counted below begin with the failed cast
    // to an invoice.
    LogMitschnitt log;
    QVERIFY(!auftrag.rechnung());
    // The list is a temporary here, so from the next line on the document lives through this
    // handle alone.
    const PelmoraBelegWrapper rechnung = ladeListe(QStringLiteral("protocol/belegliste_rechnungen.xml")).getBelege().first();
    QVERIFY(rechnung.rechnung());
    QVERIFY(!rechnung.auftrag());
    const QStringList zeilen = log.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two lines for two failed casts: loading the invoice fixture and the matching cast to an
    // invoice must log nothing. The empty piece behind the last line break is skipped, or it would
    // be counted too.
    QCOMPARE(zeilen.size(), 2);
    QVERIFY(zeilen.at(0).contains(QStringLiteral("{error}")));
    QVERIFY(zeilen.at(0).contains(QStringLiteral("PelmoraBelegWrapper::rechnung")));
    QVERIFY(zeilen.at(0).endsWith(QStringLiteral(": PelmoraBelegWrapper ist kein PelmoraRechnung.")));
    QVERIFY(zeilen.at(1).contains(QStringLiteral("PelmoraBelegWrapper::auftrag")));
    QVERIFY(zeilen.at(1).endsWith(QStringLiteral(": PelmoraBelegWrapper ist kein PelmoraAuftrag.")));
}

void TestPelmoraBelegListe::castOfAnEmptyHandle()
{
    LogMitschnitt log;
    const PelmoraBelegWrapper leer;
    // An empty handle answers with a null pointer and empty texts, so callers can test the result
    // as they do after a cast to the wrong kind.
    QVERIFY(!leer.auftrag());
    QVERIFY(!leer.rechnung());
    QCOMPARE(leer.getBezahltText(), QString());
    QCOMPARE(leer.getSkontoText(), QString());
    QVERIFY(log.text().contains(QStringLiteral("PelmoraBelegWrapper")));
    // The handle does log something, but not the "ist kein" message, which is kept for a document
    // of another kind.
    QVERIFY(!log.text().contains(QStringLiteral("ist kein")));
    QCOMPARE(leer.className(), QStringLiteral("PelmoraBelegWrapper"));
}

void TestPelmoraBelegListe::paidTexts_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<QString>("bezahlt");
    QTest::addColumn<QString>("offen");

    // An order without a payment shows an empty text, where the invoice further down says "nein".
    QTest::newRow("order nothing paid") << "<beleg typ=\"auftrag\" id=\"1\" endpreis_brutto=\"80\"/>" << ""
                                        << "80,00 €";
    QTest::newRow("order partly paid") << "<beleg typ=\"auftrag\" id=\"1\" endpreis_brutto=\"80\" bezahlt=\"30\"/>"
                                       << "30,00 €" << "50,00 €";
    // 80 less 90 would leave -10, and an overpaid order shows no open amount instead of a negative
    // one.
    QTest::newRow("order overpaid") << "<beleg typ=\"auftrag\" id=\"1\" endpreis_brutto=\"80\" bezahlt=\"90\"/>"
                                    << "90,00 €" << "";
    QTest::newRow("invoice nothing paid") << "<beleg typ=\"rechnung\" id=\"2\" endpreis_brutto=\"100\"/>" << "nein"
                                          << "100,00 €";
    QTest::newRow("invoice partly paid")
        << "<beleg typ=\"rechnung\" id=\"2\" endpreis_brutto=\"250\" bezahlt=\"100\"/>" << "100,00 €" << "150,00 €";
    QTest::newRow("invoice paid by amount")
        << "<beleg typ=\"rechnung\" id=\"2\" endpreis_brutto=\"100\" bezahlt=\"100\"/>" << "ja" << "";
    // The day of full payment settles the invoice by itself: no paid amount is given, and still
    // the answer is "ja" with nothing open.
    QTest::newRow("invoice paid on a day")
        << "<beleg typ=\"rechnung\" id=\"2\" endpreis_brutto=\"100\" komplett_bezahlt_datum=\"2026-10-01\"/>" << "ja"
        << "";
    // A negative total is a credit note, and its -20,00 € is shown as open. A rule that hides
    // whatever is below zero, as for the overpaid order, would break this row.
    QTest::newRow("credit note open") << "<beleg typ=\"rechnung\" id=\"3\" endpreis_brutto=\"-20\"/>" << "nein"
                                      << "-20,00 €";
    // A delivery note may carry a price but has no payment, so both texts stay empty.
    QTest::newRow("delivery note") << "<beleg typ=\"lieferschein\" id=\"4\" endpreis_brutto=\"20\"/>" << "" << "";
}

void TestPelmoraBelegListe::paidTexts()
{
    QFETCH(QString, beleg);
    QFETCH(QString, bezahlt);
    QFETCH(QString, offen);
    const PelmoraBelegWrapper wrapper = einzeln(beleg);
    // The delivery note row expects empty texts and could otherwise pass on an empty handle, whose
    // paid text is empty as well.
    QVERIFY(wrapper.isNotNull());
    QCOMPARE(wrapper.getBezahltText(), bezahlt);
    QCOMPARE(wrapper.getOffenText(), offen);
}

void TestPelmoraBelegListe::cashDiscountText_data()
{
    QTest::addColumn<QString>("beleg");
    QTest::addColumn<QString>("text");

    // The rate in skonto alone gives no text; skonto_effektiv is the one that counts.
    QTest::newRow("no effective discount") << "<beleg typ=\"rechnung\" id=\"1\" skonto=\"2\"/>" << "";
    QTest::newRow("order") << "<beleg typ=\"auftrag\" id=\"1\" skonto_effektiv=\"3\"/>" << "3 %";
    QTest::newRow("invoice without a day") << "<beleg typ=\"rechnung\" id=\"1\" skonto_effektiv=\"2,5\"/>" << "2,5 %";
    // The three days are chosen around 15 July 2026, the date set in the test: the 14th is over,
    // the 15th is still valid and the 31st lies ahead.
    QTest::newRow("invoice, last day yesterday")
        << "<beleg typ=\"rechnung\" id=\"1\" skonto_effektiv=\"2\" skontodatum=\"2026-07-14\"/>" << "";
    QTest::newRow("invoice, last day today")
        << "<beleg typ=\"rechnung\" id=\"1\" skonto_effektiv=\"2\" skontodatum=\"2026-07-15\"/>" << "2 % bis 15.07.2026";
    QTest::newRow("invoice, last day to come")
        << "<beleg typ=\"rechnung\" id=\"1\" skonto_effektiv=\"3\" skontodatum=\"2026-07-31\"/>" << "3 % bis 31.07.2026";
}

void TestPelmoraBelegListe::cashDiscountText()
{
    QFETCH(QString, beleg);
    QFETCH(QString, text);
    // One minute before midnight, so that the last day must count to its end. A comparison with
    // the start of the 15th would already call the discount over. The time has to be set before
    // the text is asked for.
    TzClock::setJetzt(QDateTime(QDate(2026, 7, 15), QTime(23, 59)));
    QCOMPARE(einzeln(beleg).getSkontoText(), text);
}

void TestPelmoraBelegListe::handleSharesTheDocument()
{
    const PelmoraBelegListe liste = ladeListe(QStringLiteral("protocol/belegliste_auftrag.xml"));
    PelmoraBelegWrapper erster = liste.getBelege().first();
    // Fetched from the list a second time instead of copied from erster, so the tour seen below
    // must have reached the document held by the list.
    const PelmoraBelegWrapper zweiter = liste.getBelege().first();
    erster->setTour(QStringLiteral("Süd-Tour"));
    QCOMPARE(zweiter->getTour(), QStringLiteral("Süd-Tour"));
    // The list, erster and zweiter.
    QCOMPARE(zweiter.getReferenceCounter(), 3);
    // Made after the references were counted, because the handle inside the variant would raise
    // the count.
    QVariant alsVariante = QVariant::fromValue(erster);
    QCOMPARE(alsVariante.value<PelmoraBelegWrapper>()->getId(), 4711);
}

void TestPelmoraBelegListe::streamReadsAsTheDocument_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("nummern"); // of the documents read, as both readings give them

    QFile fixtureDatei(TestEnv::dataFile(QStringLiteral("protocol/belegliste_rechnungen.xml")));
    QVERIFY(fixtureDatei.open(QIODevice::ReadOnly));
    // The XML declaration is cut off because the test puts the text inside a content element, and
    // a declaration is allowed only at the very start of a document.
    QTest::newRow("invoices, credit notes inside another element, kinds unknown, twice")
        << QString::fromUtf8(fixtureDatei.readAll()).remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*>")))
        << QStringList{"rechnung:R-2026-9001", "rechnung:R-2026-9002", "rechnung:G-2026-9003", "rechnung:G-2026-9004",
                       "lieferschein:L-2026-9001"};

    // Mixes the children on purpose: lines with a sub-line, loose text, a comment and other
    // elements between them, and one more line near the end. A stream reader has to find its way
    // back to the order after each of them.
    const QString auftrag = QStringLiteral(
        "<beleg typ=\"auftrag\" id=\"7\" belegnummer=\"A7\" erstellt=\"2026-12-01 08:30:00\" "
        "in_bearbeitung_seit=\"2026-12-01 09:00:00\" kostenstelle=\"K1\" endpreis_brutto=\"119,00\">"
        "<position id=\"1\" typ=\"artikel\" artikelid=\"10\" artikelnummer=\" OC  90 \" menge=\"2\" "
        "einzelpreis_netto=\"50,00\" positionspreis_netto=\"100,00\" mwst=\"19\" status=\"bestellt\">"
        "<position id=\"11\" typ=\"artikel\" artikelid=\"12\" menge=\"1\"/></position>"
        "Text zwischen den Zeilen<!-- ein Kommentar -->"
        "<lieferadresse name1=\"Werkstatt\" strasse=\"Weg 1\" plz=\"12345\" ort=\"Tal\"/>"
        "<position id=\"2\" typ=\"text\" bezugsid=\"1\" beschreibung=\"zur Zeile 1\"/>"
        "<belegverlauf typ=\"angebot\" id=\"3\"/><trackingnummer dienstleister=\"GLS\" nummer=\"X1\"/>"
        "<bemerkung id=\"4\" erstellt=\"2026-12-01 10:00:00\" text=\"bitte rasch\"/>"
        "<position id=\"3\" typ=\"artikel\" artikelid=\"13\" menge=\"1,5\"/><pdf>JVBERi0=</pdf></beleg>");
    QTest::newRow("an order with lines, lines inside lines, texts between, address, history, remark")
        << QStringLiteral("<belegliste>%1</belegliste>").arg(auftrag) << QStringList{"auftrag:A7"};
    // The order sits two elements deep and is still found. The direct child with the same kind and
    // id comes later in the text and is dropped.
    QTest::newRow("list in capitals, a document inside another element twice over")
        << QStringLiteral("<BelegListe><a><b>%1</b></a><beleg typ=\"auftrag\" id=\"7\" belegnummer=\"A7-doppelt\"/>"
                          "</BelegListe>")
               .arg(auftrag)
        << QStringList{"auftrag:A7"};
    // After the second line has failed, the stream still has to pass the third line and the end of
    // the order, or R3 would be missed.
    QTest::newRow("a line that does not read, lines after it")
        << QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"1\" belegnummer=\"A1\">"
                          "<position id=\"1\" menge=\"1\"/><position id=\"2\" artikelid=\"7x\" menge=\"1\"/>"
                          "<position id=\"3\" menge=\"1\"/></beleg>"
                          "<beleg typ=\"rechnung\" id=\"3\" belegnummer=\"R3\"/></belegliste>")
        << QStringList{"rechnung:R3"};
    // Two children fail here, and the reason kept is that of the first. The next row turns their
    // order round, so the two readings must agree on which failure comes first.
    QTest::newRow("a line that does not read before an address that does not either")
        << QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"1\" belegnummer=\"A1\">"
                          "<position id=\"1\" artikelid=\"7x\" menge=\"1\"/><lieferadresse land=\"ZZZ\"/></beleg>"
                          "</belegliste>")
        << QStringList{};
    QTest::newRow("an address that does not read before a line that does not either")
        << QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"1\" belegnummer=\"A1\">"
                          "<lieferadresse land=\"ZZZ\"/><position id=\"1\" artikelid=\"7x\" menge=\"1\"/>"
                          "</beleg></belegliste>")
        << QStringList{};
    // The expected order is that of the start tags, with a document ahead of those inside it. A8
    // counts although the document around it has an unknown kind.
    QTest::newRow("documents inside a document, inside its lines and inside a line of an unknown kind")
        << QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"1\" belegnummer=\"A1\">"
                          "<position id=\"1\" menge=\"1\"><beleg typ=\"angebot\" id=\"2\" belegnummer=\"N2\">"
                          "<position id=\"5\" menge=\"3\"/><beleg typ=\"lieferschein\" id=\"3\" belegnummer=\"L3\"/>"
                          "</beleg></position><beleg typ=\"rechnung\" id=\"4\" belegnummer=\"R4\"/>"
                          "<bemerkung id=\"9\"><beleg typ=\"packschein\" id=\"5\" belegnummer=\"P5\"/></bemerkung>"
                          "</beleg><beleg typ=\"unbekannt\" id=\"6\"><position id=\"1\" menge=\"1\">"
                          "<beleg typ=\"auftrag\" id=\"8\" belegnummer=\"A8\"/></position></beleg></belegliste>")
        << QStringList{"auftrag:A1", "angebot:N2", "lieferschein:L3", "rechnung:R4", "packschein:P5", "auftrag:A8"};
    // The quantity "y" makes A1 unreadable, but the offer inside that very line is a document of
    // its own and is kept.
    QTest::newRow("documents inside a line that does not read")
        << QStringLiteral("<belegliste><beleg typ=\"auftrag\" id=\"1\" belegnummer=\"A1\">"
                          "<position id=\"1\" menge=\"y\"><beleg typ=\"angebot\" id=\"2\" belegnummer=\"N2\"/>"
                          "</position></beleg></belegliste>")
        << QStringList{"angebot:N2"};
    QTest::newRow("empty list") << QStringLiteral("<belegliste/>") << QStringList{};
    QTest::newRow("no list") << QStringLiteral("<beleg typ=\"auftrag\" id=\"1\" belegnummer=\"A1\"/>")
                             << QStringList{};
}

// Read as a reply passes, one document and one line at a time, the list
// holds what it holds when read from the whole document: the same documents
// with the same lines and fields, the same reasons, the same answer; the
// reader stops on the list's end.
void TestPelmoraBelegListe::streamReadsAsTheDocument()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, nummern);

    // The server's clock an hour ahead: the date-times are read in the
    // client's time in both readings.
    constexpr int zeitDifferenz = -3600;
    QDomDocument dokument;
    PelmoraBelegListe ganz;
    // The reading of the whole tree is the measure; what the stream gives is compared with it
    // below.
    const bool ganzOk = ganz.fromXml(TestXml::parse(dokument, xml), zeitDifferenz, version(59));

    // The list gets a parent and an element behind it, so that the end of the test can tell where
    // the reader stopped.
    QXmlStreamReader reader(QStringLiteral("<content>%1<danach/></content>").arg(xml));
    // The first call enters content and the second the root of the list, because fromXml takes a
    // reader standing on that start element.
    QVERIFY(reader.readNextStartElement());
    QVERIFY(reader.readNextStartElement());
    // Kept as a copy, since the reader moves on. The root differs between rows, "BelegListe" or
    // "beleg" among them.
    const QString wurzel = reader.qualifiedName().toString();
    PelmoraBelegListe strom;
    const bool stromOk = strom.fromXml(reader, zeitDifferenz, version(59));

    // Both readings are held against the written-out numbers, so two equal but wrong results do
    // not pass.
    QCOMPARE(belegnummern(strom.getBelege()), nummern);
    QCOMPARE(belegnummern(ganz.getBelege()), nummern);
    QCOMPARE(stromOk, ganzOk);
    QCOMPARE(strom.getFehler(), ganz.getFehler());
    // Ties the error text to the row name: a mention of "Land" is expected just where the address
    // fails first. Renaming that row changes what is checked here.
    QCOMPARE(strom.getFehler().contains(QStringLiteral("Land")), QByteArray(QTest::currentDataTag()).startsWith("an address"));
    QCOMPARE(kanonisch(strom, ClientKordo, version(59)), kanonisch(ganz, ClientKordo, version(59)));
    // The comparisons above have shown both lists to be as long as nummern, so the index fits
    // both.
    for (int i = 0; i < nummern.size(); ++i) {
        const PelmoraBeleg *s = strom.getBelege().at(i).data();
        const PelmoraBeleg *g = ganz.getBelege().at(i).data();
        QCOMPARE(s->getPositionAnzahl(1), g->getPositionAnzahl(1));
        QCOMPARE(s->getErstellt(1), g->getErstellt(1));
        QCOMPARE(s->getPdf(), g->getPdf());
    }
    // The reader must rest on the end tag of the root. This holds for the row without a list too,
    // so a refused element also has to be read to its end.
    QCOMPARE(reader.tokenType(), QXmlStreamReader::EndElement);
    QCOMPARE(reader.qualifiedName().toString(), wurzel);
    // The next start tag must be the sibling. A reader that had gone too far would have passed it,
    // and one that had stopped early would meet a child of the list.
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.qualifiedName().toString(), QStringLiteral("danach"));
}

// Supplies a main without a GUI application. The moc file is included below because a class with
// Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestPelmoraBelegListe)
#include "tst_pelmorabelegliste.moc"
