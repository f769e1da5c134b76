/*
 * Checks when an invoice counts as paid or as a credit note, and how that state passes through
 * XML. The state is worked out from the gross total, the amount paid and the day of full payment;
 * the written flag is a result of these and is not read back. Some tests set the values directly,
 * others read a fixture list or a short XML string, and the writing tests read their own output
 * again. The last two tests fix what an invoice still holds after fromXml has returned false.
 */
#include "protocol/client/pelmorarechnung.h"
#include "protocol/model/pelmorabelegliste.h"
#include "tests/protocol/belegtesthilfe.h"

#include <QtTest>

using namespace BelegTest;

namespace {

// The document ends with this call, so afterwards the tests can look only at values held by the
// invoice. The result of fromXml is passed on, since several tests expect it to be false.
bool lese(PelmoraRechnung &rechnung, const QString &xml)
{
    QDomDocument dokument;
    return rechnung.fromXml(TestXml::parse(dokument, xml), 0, version(59));
}

// Turns an invoice into one line of number, kind, state and open cents, for example "2026-9002
// rechnung offen 15000". A missing number becomes "-", so the line keeps its four parts.
QStringList offenUndBezahlt(const QList<PelmoraRechnung> &rechnungen)
{
    QStringList ergebnis;
    for (const PelmoraRechnung &rechnung : rechnungen) {
        // arg() with several strings fills the places in one pass, so a percent sign inside an
        // invoice number is not taken for a place marker.
        ergebnis << QStringLiteral("%1 %2 %3 %4")
                        .arg(rechnung.getRechnungsnummer().isEmpty() ? QStringLiteral("-") : rechnung.getRechnungsnummer(),
                             rechnung.isGutschrift() ? QStringLiteral("gutschrift") : QStringLiteral("rechnung"),
                             rechnung.isBezahlt() ? QStringLiteral("bezahlt") : QStringLiteral("offen"),
                             QString::number(rechnung.getOffenerBetrag().toCent()));
    }
    return ergebnis;
}

} // namespace

class TestPelmoraRechnung : public QObject
{
    Q_OBJECT

private slots:
    void invoiceListWithCreditNotes();
    void paidState_data();
    void paidState();
    void writesItsAttributes();
    void paidWithoutDayReadsBackPaid();
    void refusesOtherKinds();
    void failingDocumentKeepsOwnFields();
};

void TestPelmoraRechnung::invoiceListWithCreditNotes()
{
    QDomDocument dokument;
    PelmoraBelegListe liste;
    QVERIFY(liste.fromXml(fixture(dokument, QStringLiteral("protocol/belegliste_rechnungen.xml")), 0, version(59)));
    const QList<PelmoraRechnung> rechnungen = liste.getRechnungen();
    // "komplett_bezahlt" of 9002 is never read: its state follows its amounts.
    QCOMPARE(offenUndBezahlt(rechnungen), (QStringList{"2026-9001 rechnung bezahlt 0", "2026-9002 rechnung offen 15000",
                                                       "2026-9003 gutschrift bezahlt 0",
                                                       "- gutschrift offen -1000"}));
    // The comparison above leaves the test when it fails, so the indexes 0 to 3 are known to exist
    // from here on.
    QCOMPARE(rechnungen.at(0).getFaelligkeitsdatum(), QDate(2026, 10, 30));
    QCOMPARE(rechnungen.at(0).getKomplettBezahltDatum(), QDate(2026, 10, 8));
    QVERIFY(rechnungen.at(0).hasSkontodatum());
    QCOMPARE(rechnungen.at(1).getSkontodatum(), QDate(2026, 10, 25));
    QVERIFY(!rechnungen.at(1).getKomplettBezahltDatum().isValid());
    QVERIFY(!rechnungen.at(3).hasRechnungsnummer());
    QVERIFY(!rechnungen.at(3).hasSkontodatum());
    // The credit note carries its sign in the quantity, which is -1 here. Code that sums up lines
    // must not expect positive quantities.
    QCOMPARE(rechnungen.at(2).getPositionen(0).first().getMenge().toDouble(), -1.0);
}

void TestPelmoraRechnung::paidState_data()
{
    QTest::addColumn<double>("brutto");
    QTest::addColumn<double>("bezahlt");
    QTest::addColumn<QDate>("bezahltAm");
    QTest::addColumn<bool>("istBezahlt");
    QTest::addColumn<bool>("gutschrift");

    // An invoice is paid if the open amount is 0 in whole cents or if a day of full payment is
    // set. The second row has 100 - 10 = 90 open and still counts as paid because of its day.
    QTest::newRow("paid by amount") << 100.0 << 100.0 << QDate() << true << false;
    QTest::newRow("paid on a day, amount open") << 100.0 << 10.0 << QDate(2026, 10, 1) << true << false;
    QTest::newRow("open 0,004 counts as 0") << 100.004 << 100.0 << QDate() << true << false;
    QTest::newRow("open 0,005 is open") << 100.005 << 100.0 << QDate() << false << false;
    // 100 - 120 leaves -20 open. That is not 0, so an overpaid invoice without a day is not
    // reported as paid.
    QTest::newRow("overpaid is not paid") << 100.0 << 120.0 << QDate() << false << false;
    // A negative total makes a credit note. With nothing paid out, -20 - 0 stays open; in the next
    // row -20 - (-20) gives 0 and closes it.
    QTest::newRow("credit note") << -20.0 << 0.0 << QDate() << false << true;
    QTest::newRow("paid credit note") << -20.0 << -20.0 << QDate() << true << true;
    // -0.004 is 0 in whole cents, so the total is not negative, and the open amount counts as
    // settled for the same reason.
    QTest::newRow("total of -0,004 is no credit note") << -0.004 << 0.0 << QDate() << true << false;
}

void TestPelmoraRechnung::paidState()
{
    QFETCH(double, brutto);
    QFETCH(double, bezahlt);
    QFETCH(QDate, bezahltAm);
    QFETCH(bool, istBezahlt);
    QFETCH(bool, gutschrift);
    PelmoraRechnung rechnung;
    rechnung.setEndpreisBrutto(Preis(brutto));
    rechnung.setBezahlt(Preis(bezahlt));
    // An invalid date means that no day is known, which leaves the decision to the amounts.
    rechnung.setKomplettBezahltDatum(bezahltAm);
    QCOMPARE(rechnung.isBezahlt(), istBezahlt);
    QCOMPARE(rechnung.isGutschrift(), gutschrift);
    QVERIFY(rechnung.getOffenerBetrag().isValid());
    // The open amount itself is not rounded: 100.004 - 100 gives about 0.004 although the invoice
    // counts as paid. QCOMPARE allows doubles a small relative difference.
    QCOMPARE(rechnung.getOffenerBetrag().toDouble(), brutto - bezahlt);
}

void TestPelmoraRechnung::writesItsAttributes()
{
    PelmoraRechnung rechnung;
    rechnung.setId(12);
    rechnung.setEndpreisBrutto(Preis(250.0));
    rechnung.setBezahlt(Preis(100.0));
    rechnung.setFaelligkeitsdatum(QDate(2026, 11, 14));
    QDomDocument offen;
    const QDomElement element = schreibe(rechnung, offen, ClientKordo, version(59));
    QCOMPARE(element.attribute(QStringLiteral("typ")), QStringLiteral("rechnung"));
    // 250 - 100 leaves 150 open and no day is set, so the flag is "F" and the attribute for the
    // day is left out.
    QCOMPARE(element.attribute(QStringLiteral("komplett_bezahlt")), QStringLiteral("F"));
    QVERIFY(!element.hasAttribute(QStringLiteral("komplett_bezahlt_datum")));
    // attribute() returns an empty string for a missing attribute too, so hasAttribute is needed
    // to show that the empty number is really written. A missing skontodatum, in contrast, is left
    // out.
    QVERIFY(element.hasAttribute(QStringLiteral("rechnungsnummer")));
    QCOMPARE(element.attribute(QStringLiteral("rechnungsnummer")), QString());
    QCOMPARE(element.attribute(QStringLiteral("faelligkeitsdatum")), QStringLiteral("2026-11-14"));
    QVERIFY(!element.hasAttribute(QStringLiteral("skontodatum")));
    QCOMPARE(element.attribute(QStringLiteral("endpreis_brutto")), QStringLiteral("250,00"));

    rechnung.setRechnungsnummer(QStringLiteral("2026-12"));
    // Nothing more is paid, and 150 stays open; the day alone turns the flag to "T".
    rechnung.setKomplettBezahltDatum(QDate(2026, 11, 2));
    rechnung.setSkontodatum(QDate(2026, 10, 25));
    QDomDocument bezahlt;
    const QDomElement zweites = schreibe(rechnung, bezahlt, ClientKordo, version(59));
    QCOMPARE(zweites.attribute(QStringLiteral("komplett_bezahlt")), QStringLiteral("T"));
    QCOMPARE(zweites.attribute(QStringLiteral("komplett_bezahlt_datum")), QStringLiteral("2026-11-02"));
    PelmoraRechnung gelesen;
    // Since the amounts still leave 150 open, the invoice read back can be paid only if its day
    // survived the trip.
    QVERIFY(gelesen.fromXml(zweites, 0, version(59)));
    QCOMPARE(gelesen.getRechnungsnummer(), QStringLiteral("2026-12"));
    QCOMPARE(gelesen.getKomplettBezahltDatum(), QDate(2026, 11, 2));
    QCOMPARE(gelesen.getSkontodatum(), QDate(2026, 10, 25));
    QCOMPARE(gelesen.getFaelligkeitsdatum(), QDate(2026, 11, 14));
    QVERIFY(gelesen.isBezahlt());
    QCOMPARE(kanonisch(gelesen, ClientKordo, version(59)), TestXml::attributBaum(zweites));
}

void TestPelmoraRechnung::paidWithoutDayReadsBackPaid()
{
    PelmoraRechnung rechnung;
    rechnung.setEndpreisBrutto(Preis(100.0));
    rechnung.setBezahlt(Preis(100.0));
    QDomDocument dokument;
    const QDomElement element = schreibe(rechnung, dokument, ClientKordo, version(59));
    QCOMPARE(element.attribute(QStringLiteral("komplett_bezahlt")), QStringLiteral("T"));
    // Paid by amount but without a day, the invoice is written with a zero date. On reading, this
    // date is invalid and counts as no day, so the paid state has to come from 100 - 100 = 0
    // again.
    QCOMPARE(element.attribute(QStringLiteral("komplett_bezahlt_datum")), QStringLiteral("0000-00-00"));
    PelmoraRechnung gelesen;
    QVERIFY(gelesen.fromXml(element, 0, version(59)));
    QVERIFY(!gelesen.getKomplettBezahltDatum().isValid());
    QVERIFY(gelesen.isBezahlt());
}

void TestPelmoraRechnung::refusesOtherKinds()
{
    PelmoraRechnung rechnung;
    rechnung.setRechnungsnummer(QStringLiteral("vorher"));
    // The kind is compared with regard to case. "gutschrift" is refused as well, because a credit
    // note is an invoice with a negative total and not a kind of its own here.
    QVERIFY(!lese(rechnung, QStringLiteral("<beleg typ=\"RECHNUNG\" id=\"4\" rechnungsnummer=\"X\"/>")));
    QVERIFY(!lese(rechnung, QStringLiteral("<beleg typ=\"gutschrift\" id=\"4\" rechnungsnummer=\"X\"/>")));
    QCOMPARE(rechnung.getRechnungsnummer(), QStringLiteral("vorher"));
    // The kind is checked before anything is stored, so a refused document leaves both id and
    // number as they were.
    QCOMPARE(rechnung.getId(), 0);
}

void TestPelmoraRechnung::failingDocumentKeepsOwnFields()
{
    PelmoraRechnung rechnung;
    rechnung.setRechnungsnummer(QStringLiteral("vorher"));
    // The quantity "viele" is no number and makes the document fail. By then the id has been taken
    // over, while the invoice's own fields are still the old ones, so after a false result the
    // object is a mix of both.
    QVERIFY(!lese(rechnung, QStringLiteral("<beleg typ=\"rechnung\" id=\"4\" rechnungsnummer=\"neu\" "
                                           "skontodatum=\"2026-10-01\"><position menge=\"viele\"/></beleg>")));
    QCOMPARE(rechnung.getId(), 4);
    QCOMPARE(rechnung.getRechnungsnummer(), QStringLiteral("vorher"));
    QVERIFY(!rechnung.hasSkontodatum());
    // A date that cannot be read counts as no date and does not fail the document. The successful
    // reading also clears the old number, because the attribute is missing.
    QVERIFY(lese(rechnung, QStringLiteral("<beleg typ=\"rechnung\" id=\"4\" skontodatum=\"kein Datum\"/>")));
    QVERIFY(!rechnung.hasSkontodatum());
    QCOMPARE(rechnung.getRechnungsnummer(), QString());
}

QTEST_GUILESS_MAIN(TestPelmoraRechnung)
#include "tst_pelmorarechnung.moc"
