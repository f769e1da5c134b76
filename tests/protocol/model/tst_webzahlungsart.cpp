/*
 * Checks how a payment method is read from a zahlungsart element and written back, with the
 * numeric kind id deciding which attributes take part. The reading tests parse literal XML and
 * look at the getters; the writing test sets more fields than a kind may emit and compares the
 * complete list of attribute names. Kind 3 is direct debit and carries the bank data, kinds 6 and
 * 8 are online payments with a transaction id. The remaining tests cover a write followed by a
 * read, the accepted element name, and copying with the payment link.
 */
#include "protocol/model/webzahlungsart.h"

#include "tests/support/testxml.h"

#include <QtTest>

namespace {

using TestXml::attributNamen;

} // namespace

// Payment methods by kind group: what each kind reads and writes.
class TestWebZahlungsArt : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds the tests through the meta-object, so a new test has to be a private slot to be
    // run.
    void lastschriftLesen();
    void lastschriftOhneIban();
    // A slot with the suffix _data fills the table for the slot of the same name, which then runs
    // once per row.
    void lesenNachArt_data();
    void lesenNachArt();
    void schreiben_data();
    void schreiben();
    void roundTrip();
    void tag_data();
    void tag();
    void kopie();
};

// Each text attribute carries stray blanks to show its own clean-up. IBAN and BIC lose inner
// separators and become upper case, so "de89 3704-0044 ..." ends as DE8937040044...; name, bank,
// mandate reference and purpose are trimmed; the hint also has inner runs of whitespace reduced to
// one blank.
void TestWebZahlungsArt::lastschriftLesen()
{
    QDomDocument document;
    WebZahlungsArt zahlung;
    QVERIFY(zahlung.fromXml(
        TestXml::parse(document, QStringLiteral("<zahlungsart id=\"3\" iban=\" de89 3704-0044 0532 0130 00 \" "
                                         "bic=\" cobade ffxxx\" name=\" Erika M. \" bank=\" Sparkasse \" "
                                         "sepamandatsreferenz=\" M-1 \" sepamandatssignatur=\"2025-11-30\" "
                                         "verwendungszweck=\" Kd 42 \" zahlungshinweis=\" bitte \n bis  Monatsende \" "
                                         "token=\"abc\"/>")),
        0, TzVersion(59, 0, 0)));
    QCOMPARE(zahlung.getId(), 3);
    QCOMPARE(zahlung.getIban(), QStringLiteral("DE89370400440532013000"));
    QCOMPARE(zahlung.getBic(), QStringLiteral("COBADEFFXXX"));
    QCOMPARE(zahlung.getName(), QStringLiteral("Erika M."));
    QCOMPARE(zahlung.getBank(), QStringLiteral("Sparkasse"));
    QCOMPARE(zahlung.getSepaMandatsReferenz(), QStringLiteral("M-1"));
    QCOMPARE(zahlung.getSepaMandatsSignatur(), QDate(2025, 11, 30));
    QCOMPARE(zahlung.getVerwendungszweck(), QStringLiteral("Kd 42"));
    QCOMPARE(zahlung.getZahlungshinweis(), QStringLiteral("bitte bis Monatsende"));
    // The element does carry a token, but kind 3 does not take it over.
    QCOMPARE(zahlung.getToken(), QString());
    QVERIFY(!zahlung.hasTransaktionsId());
}

// A blank IBAN makes the reader skip the IBAN, name and bank of the element and keep what the
// object already held. The purpose lies outside this group and is still read, so one read can
// leave a mix of old and new values.
void TestWebZahlungsArt::lastschriftOhneIban()
{
    WebZahlungsArt zahlung(3);
    zahlung.setIban(QStringLiteral("AT611904300234573201"));
    zahlung.setName(QStringLiteral("Alt"));
    zahlung.setBank(QStringLiteral("Altbank"));
    zahlung.setSepaMandatsSignatur(QDate(2020, 1, 1));
    QDomDocument document;
    QVERIFY(zahlung.fromXml(TestXml::parse(document, QStringLiteral("<zahlungsart id=\"3\" iban=\"  \" name=\"Neu\" "
                                                             "bank=\"Neubank\" verwendungszweck=\"x\"/>")),
                            0, TzVersion(59, 0, 0)));
    QCOMPARE(zahlung.getIban(), QStringLiteral("AT611904300234573201"));
    QCOMPARE(zahlung.getName(), QStringLiteral("Alt"));
    QCOMPARE(zahlung.getBank(), QStringLiteral("Altbank"));
    QCOMPARE(zahlung.getSepaMandatsSignatur(), QDate(2020, 1, 1));
    QCOMPARE(zahlung.getVerwendungszweck(), QStringLiteral("x"));
}

// The columns hold what must arrive from one and the same element, so an empty cell means the kind
// ignores an attribute that is present. The token is expected with its blanks, " tok ", because it
// is taken as it stands, while the transaction id " T   1 " is tidied to "T 1".
void TestWebZahlungsArt::lesenNachArt_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("zweck");
    QTest::addColumn<QString>("hinweis");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("transaktion");

    QTest::newRow("cash never reads the token") << 0 << "Zweck" << "Hin weis" << QString() << QString();
    QTest::newRow("invoice") << 1 << "Zweck" << "Hin weis" << QString() << QString();
    QTest::newRow("kind 2 reads the token only") << 2 << QString() << QString() << " tok " << QString();
    QTest::newRow("kind 5 reads the token only") << 5 << QString() << QString() << " tok " << QString();
    QTest::newRow("online payment") << 6 << QString() << QString() << " tok " << "T 1";
    QTest::newRow("other online payment") << 8 << QString() << QString() << " tok " << "T 1";
    // Kind 9 takes the token but not the transaction id, which sets it apart from kinds 6 and 8.
    QTest::newRow("kind 9") << 9 << QString() << QString() << " tok " << QString();
}

void TestWebZahlungsArt::lesenNachArt()
{
    QFETCH(int, id);
    QFETCH(QString, zweck);
    QFETCH(QString, hinweis);
    QFETCH(QString, token);
    QFETCH(QString, transaktion);

    QDomDocument document;
    WebZahlungsArt zahlung;
    // Only the id changes from row to row. Purpose, hint, token, transaction id and IBAN are
    // present for each kind.
    QVERIFY(zahlung.fromXml(TestXml::parse(document, QStringLiteral("<zahlungsart id=\"%1\" verwendungszweck=\" Zweck \" "
                                                             "zahlungshinweis=\"Hin   weis\" token=\" tok \" "
                                                             "transaktionsid=\" T   1 \" iban=\"DE1\"/>")
                                                  .arg(id)),
                            0, TzVersion(59, 0, 0)));
    QCOMPARE(zahlung.getId(), id);
    QCOMPARE(zahlung.getVerwendungszweck(), zweck);
    QCOMPARE(zahlung.getZahlungshinweis(), hinweis);
    QCOMPARE(zahlung.getToken(), token);
    QCOMPARE(zahlung.getTransaktionsId(), transaktion);
    // None of the kinds in this table takes the IBAN; it belongs to direct debit.
    QCOMPARE(zahlung.getIban(), QString());
}

// The expected names are in alphabetical order and compared as a whole list, so an attribute too
// many fails just like a missing one.
void TestWebZahlungsArt::schreiben_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("zweck");
    QTest::addColumn<QString>("transaktion");
    QTest::addColumn<QStringList>("attribute");

    QTest::newRow("kind 2 writes only its id") << 2 << "Zweck" << "T1" << QStringList{"id"};
    QTest::newRow("online payment without id") << 6 << "Zweck" << QString() << QStringList{"id"};
    QTest::newRow("online payment") << 6 << "Zweck" << "T1" << QStringList{"id", "transaktionsid"};
    QTest::newRow("other online payment") << 8 << QString() << "T1" << QStringList{"id", "transaktionsid"};
    // A purpose of blanks counts as empty and is left out. The transaction id is set as well, but
    // cash does not write it.
    QTest::newRow("cash with a blank purpose") << 0 << "  " << "T1" << QStringList{"id", "zahlungshinweis"};
    QTest::newRow("invoice") << 1 << "Zweck" << QString() << QStringList{"id", "verwendungszweck", "zahlungshinweis"};
    // Bank, BIC, IBAN and name are never set in this test and are still written for kind 3,
    // whereas the empty purpose is dropped.
    QTest::newRow("direct debit, bank data also when empty")
        << 3 << QString() << QString() << QStringList{"bank", "bic", "iban", "id", "name", "zahlungshinweis"};
}

void TestWebZahlungsArt::schreiben()
{
    QFETCH(int, id);
    QFETCH(QString, zweck);
    QFETCH(QString, transaktion);
    QFETCH(QStringList, attribute);

    // Token and mandate data are set for each row although no expected list names them, so this
    // also proves that they are not written, not even for direct debit.
    WebZahlungsArt zahlung(id);
    zahlung.setVerwendungszweck(zweck);
    zahlung.setZahlungshinweis(QStringLiteral(" Hinweis "));
    zahlung.setTransaktionsId(transaktion);
    zahlung.setToken(QStringLiteral("geheim"));
    zahlung.setSepaMandatsReferenz(QStringLiteral("M-1"));
    zahlung.setSepaMandatsSignatur(QDate(2025, 1, 2));
    QDomDocument document;
    const QDomElement element = zahlung.toXml(document, ClientKordo, TzVersion(59, 0, 0));
    QCOMPARE(element.tagName(), QStringLiteral("zahlungsart"));
    QCOMPARE(attributNamen(element), attribute);
    QCOMPARE(element.attribute(QStringLiteral("id")), QString::number(id));
    // The hint was set as " Hinweis " and must leave trimmed. Kinds that do not write it are
    // skipped here.
    if (attribute.contains(QStringLiteral("zahlungshinweis")))
        QCOMPARE(element.attribute(QStringLiteral("zahlungshinweis")), QStringLiteral("Hinweis"));
}

// The element goes from writer to reader as a DOM node without becoming text in between. The name
// loses its outer blanks on the way; the special characters in bank and purpose come back
// unchanged.
void TestWebZahlungsArt::roundTrip()
{
    WebZahlungsArt zahlung(3);
    zahlung.setName(QStringLiteral(" Erika "));
    zahlung.setIban(QStringLiteral("DE89370400440532013000"));
    zahlung.setBic(QStringLiteral("COBADEFFXXX"));
    zahlung.setBank(QStringLiteral("Bank & Söhne"));
    zahlung.setVerwendungszweck(QStringLiteral("Kunde <42>"));
    QDomDocument document;
    WebZahlungsArt gelesen;
    QVERIFY(gelesen.fromXml(zahlung.toXml(document, ClientKordo, TzVersion(59, 0, 0)), 0, TzVersion(59, 0, 0)));
    QCOMPARE(gelesen.getId(), 3);
    QCOMPARE(gelesen.getName(), QStringLiteral("Erika"));
    QCOMPARE(gelesen.getIban(), zahlung.getIban());
    QCOMPARE(gelesen.getBic(), zahlung.getBic());
    QCOMPARE(gelesen.getBank(), zahlung.getBank());
    QCOMPARE(gelesen.getVerwendungszweck(), zahlung.getVerwendungszweck());

    // An online payment written for the other client type must keep its transaction id too.
    WebZahlungsArt online(8);
    online.setTransaktionsId(QStringLiteral("PAY-1"));
    WebZahlungsArt onlineGelesen;
    QVERIFY(onlineGelesen.fromXml(online.toXml(document, ClientShop, TzVersion(59, 0, 0)), 0, TzVersion(59, 0, 0)));
    QVERIFY(onlineGelesen.hasTransaktionsId());
    QCOMPARE(onlineGelesen.getTransaktionsId(), QStringLiteral("PAY-1"));
}

// The element name is compared without regard to case. The row without text stands for a null
// element, which is refused like a wrong name.
void TestWebZahlungsArt::tag_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("ok");

    QTest::newRow("exact") << "<zahlungsart id=\"1\"/>" << true;
    QTest::newRow("any case") << "<ZahlungsArt id=\"1\"/>" << true;
    QTest::newRow("other element") << "<zahlung id=\"1\"/>" << false;
    QTest::newRow("null") << QString() << false;
}

// The object starts as kind 4, so a refused read can be told from one that reset the id: after a
// failure it is still 4. The error text stays empty in both cases, which leaves the return value
// as the sign of failure.
void TestWebZahlungsArt::tag()
{
    QFETCH(QString, xml);
    QFETCH(bool, ok);

    QDomDocument document;
    WebZahlungsArt zahlung(4);
    const QDomElement zahlungsElement = xml.isEmpty() ? QDomElement() : TestXml::parse(document, xml);
    QCOMPARE(zahlung.fromXml(zahlungsElement, 0, TzVersion(59, 0, 0)), ok);
    QCOMPARE(zahlung.getId(), ok ? 1 : 4);
    QVERIFY(zahlung.getFehler().isEmpty());
}

// Link, link time and link amount are set in one call and must all arrive in the copy; 12.5 comes
// back as 1250 cents.
void TestWebZahlungsArt::kopie()
{
    WebZahlungsArt zahlung(6);
    zahlung.setLink(QUrl(QStringLiteral("https://pay.example.org/x")), Datum(QStringLiteral("2026-01-02 03:04:05")),
                    Preis(12.5));
    const WebZahlungsArt kopie = zahlung;
    QCOMPARE(kopie.getLink(), zahlung.getLink());
    QCOMPARE(kopie.getLinkZeit().toIsoString(), QStringLiteral("2026-01-02 03:04:05"));
    QCOMPARE(kopie.getLinkBetrag().toCent(), 1250);
    // The link never travels.
    QDomDocument document;
    // Kind 6 without a transaction id writes its id alone, even though a link is set.
    QCOMPARE(attributNamen(zahlung.toXml(document, ClientKordo, TzVersion(59, 0, 0))), QStringList{"id"});
    // In a new object the link time is invalid but the amount is a valid one, so the validity of
    // the amount does not tell whether a link was set.
    QVERIFY(!WebZahlungsArt().getLinkZeit().isValid());
    QVERIFY(WebZahlungsArt().getLinkBetrag().isValid());
}

// Creates a main function with a QCoreApplication, so no display is needed. The moc file has to be
// included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestWebZahlungsArt)
#include "tst_webzahlungsart.moc"
