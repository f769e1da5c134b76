/*
 * Builds document lines from XML snippets, from a fixture and in code, and checks them through
 * their getters, their written attributes and the messages they give. Lines made in code go
 * through the long setPosition call, with artikelZeile as the filled line that several tests start
 * from and then overwrite in part. The two reading helpers use time difference 0 and the current
 * protocol version. The locales are set once before the first test, since amounts are written and
 * shown with a decimal comma. The round trip ties both directions together: it writes a line,
 * reads it back and writes it again for a range of client types.
 */
#include "protocol/model/pelmoraposition.h"
#include "utils/tznumbers.h"

#include "tests/support/testenv.h"
#include "tests/support/testxml.h"

#include <QtTest>

namespace {

// Reads into the caller's line instead of returning a new one, so a test can read twice into the
// same object and see what is left of the first reading.
bool lese(PelmoraPosition &position, const QString &xml)
{
    QDomDocument document;
    return position.fromXml(TestXml::parse(document, xml), 0, PelmoraContent::getProtokollVersion());
}

// Gives an empty list when the file cannot be opened or parsed. Callers that take an entry by
// index need the fixture to be readable and long enough; the test fixture checks for five lines.
QList<PelmoraPosition> ladeFixture()
{
    QList<PelmoraPosition> positionen;
    QFile file(TestEnv::dataFile(QStringLiteral("protocol/positionen.xml")));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return positionen;
    // Walks the direct children of the root. Lines nested in them are read by their parent and
    // come out as its sub-lines, not as entries of this list.
    for (QDomElement kind = document.documentElement().firstChildElement(); !kind.isNull();
         kind = kind.nextSiblingElement()) {
        PelmoraPosition position;
        // The answer is not looked at: a line that fails is appended as well, so the entries keep
        // the index they have in the file.
        position.fromXml(kind, 0, PelmoraContent::getProtokollVersion());
        positionen.append(position);
    }
    return positionen;
}

PelmoraPosition artikelZeile()
{
    PelmoraPosition position;
    position.setPosition(42, PelmoraPosition::Artikel, PelmoraPosition::Bestellt, 88123, Menge(3.0),
                         QStringLiteral("OC 90"), QStringLiteral("Ölfilter <groß> & \"gut\""),
                         QStringLiteral("Mahle"), QStringLiteral("79 305 61"), 4, Preis(12.4), Preis(8.5),
                         Preis(10.115), Preis(25.5), Preis(30.35), MehrwertSteuer(19.0), Prozent(100.0),
                         Prozent(50.0), Gewicht(320), false, true, true, QStringLiteral("A 815"), QDate(2026, 2, 3),
                         QStringLiteral("LS 4711"), QDate(2026, 2, 5), QStringLiteral("R 99"), Menge(2.0),
                         Prozent(15.0));
    // setPosition does not take these three texts, so they need their own setters and survive a
    // later setPosition on the same line.
    position.setZusatztext(QStringLiteral("für Golf"));
    position.setBemerkung(QStringLiteral("bitte prüfen"));
    position.setQuellbelegnummer(QStringLiteral("LS4711"));
    return position;
}

using TestXml::attributBaum;
using TestXml::attributNamen;

} // namespace

// Document lines: kinds and states, reading and writing with and without
// details, sub-lines, return-quantity checks and line totals.
class TestPelmoraPosition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void typen_data();
    void typen();
    void status_data();
    void status();
    void typBeimLesen_data();
    void typBeimLesen();
    void lesenScheitert_data();
    void lesenScheitert();
    void fixture();
    void unterpositionen();
    void fehlerDerUnterposition();
    void roundTrip_data();
    void roundTrip();
    void schreibenNachArt_data();
    void schreibenNachArt();
    void rueckgabemenge_data();
    void rueckgabemenge();
    void gutschriftsmenge();
    void gesamtpreisBrutto();
    void tests();
    void setter();
};

void TestPelmoraPosition::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // The messages and attributes expected below, such as "1,5 Liter" and "12,40", need the
    // decimal comma of this locale.
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestPelmoraPosition::typen_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The number that reading the key gives back. It differs from typ where several kinds share a
    // key: 1, 2, 3 and 12 are all written as "artikel" and come back as 3, and 5 comes back as the
    // text kind 4.
    QTest::addColumn<int>("gelesen");

    // No kind has an empty key, and the empty key reads as 0 again.
    QTest::newRow("none") << 0 << QString() << QString() << 0;
    QTest::newRow("article 1") << 1 << "artikel" << "Artikel" << 3;
    QTest::newRow("article 2") << 2 << "artikel" << "Artikel" << 3;
    QTest::newRow("article") << 3 << "artikel" << "Artikel" << 3;
    QTest::newRow("text") << 4 << "text" << "Text" << 4;
    QTest::newRow("text 2") << 5 << "text" << "Text" << 4;
    QTest::newRow("deposit") << 6 << "pfand" << "Pfand" << 6;
    QTest::newRow("old-part tax") << 7 << "altteilsteuer" << "Altteilsteuer" << 7;
    QTest::newRow("delivery") << 8 << "zustellung" << "Zustellung" << 8;
    // A set shares its key with the article but has a text of its own, so the difference is
    // visible on screen and lost in the XML.
    QTest::newRow("set") << 12 << "artikel" << "Artikel-Set" << 3;
    QTest::newRow("special costs") << 16 << "sonderkosten" << "Sonderkosten" << 16;
    QTest::newRow("environment") << 21 << "umweltbeitrag" << "Umweltbeitrag" << 21;
    QTest::newRow("extra discount") << 22 << "extrarabatt" << "Extra-Rabatt" << 22;
    QTest::newRow("payment fee") << 23 << "zahlungsartkosten" << "Zahlungsgebühr" << 23;
    // Numbers past either end of the table must give empty texts instead of reaching outside it.
    QTest::newRow("past the table") << 24 << QString() << QString() << 0;
    QTest::newRow("negative") << -1 << QString() << QString() << 0;
}

void TestPelmoraPosition::typen()
{
    QFETCH(int, typ);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, gelesen);

    QCOMPARE(PelmoraPosition::typToKey(typ), key);
    QCOMPARE(PelmoraPosition::typText(typ), text);
    // Takes the key and not the number, which for a set means 12 to "artikel" to 3.
    QCOMPARE(PelmoraPosition::typFromKey(key), gelesen);
}

void TestPelmoraPosition::status_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("asked for") << 0 << "angefragt" << "Angefragt";
    QTest::newRow("reserved") << 1 << "reserviert" << "Reserviert";
    QTest::newRow("backorder") << 2 << "rueckstand" << "Rückstand";
    QTest::newRow("delivered") << 3 << "geliefert" << "Geliefert";
    QTest::newRow("not bought") << 4 << "neinverkauf" << "Nicht gekauft";
    // Shown like a plain delivery but written under its own key, so the two states can still be
    // told apart after reading.
    QTest::newRow("drop shipment delivered") << 5 << "geliefertstreckengeschaeft" << "Geliefert";
    QTest::newRow("ordered") << 6 << "bestellt" << "Bestellt";
    QTest::newRow("cancelled") << 7 << "storniert" << "Storniert";
    QTest::newRow("deleted") << 8 << "geloescht" << "Gelöscht";
    // Shown to the user as ordered; isMultiplexer is what tells it from a real order state.
    QTest::newRow("multiplexer") << 9 << "multiplexer" << "Bestellt";
    // An unknown state is shown as "Unbekannt" but written as "angefragt", so it comes back as an
    // ordinary request after a round trip.
    QTest::newRow("unknown") << 12 << "angefragt" << "Unbekannt";
    QTest::newRow("negative") << -1 << "angefragt" << "Unbekannt";
}

void TestPelmoraPosition::status()
{
    QFETCH(int, status);
    QFETCH(QString, key);
    QFETCH(QString, text);

    QCOMPARE(PelmoraPosition::statusToKey(status, TzVersion(59, 0, 0)), key);
    // The way back is checked for 0 to 9, whose keys are all different. The numbers 12 and -1 are
    // written as "angefragt", which reads as 0 and not as the number put in.
    if (status >= 0 && status <= 9)
        QCOMPARE(PelmoraPosition::statusFromKey(key), status);

    PelmoraPosition position;
    // The state is the third argument; the rest is left at plain values because the state text and
    // the multiplexer question are all that is asked of this line.
    position.setPosition(0, PelmoraPosition::Artikel, status, 0, Menge(1.0), QString(), QString(), QString(),
                         QString(), 0, Preis(), Preis(), Preis(), Preis(), Preis(), MehrwertSteuer(), Prozent(),
                         Prozent(), Gewicht(), true, false, false, QString(), QDate(), QString(), QDate(), QString(),
                         Menge(), Prozent());
    QCOMPARE(position.getStatusText(), text);
    QCOMPARE(position.isMultiplexer(), status == 9);
}

void TestPelmoraPosition::typBeimLesen_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("status");

    QTest::newRow("special costs without kind") << "<sonderkosten/>" << 16 << 0;
    // The tag decides here: the typ attribute says text, and the line is still special costs, kind
    // 16.
    QTest::newRow("special costs ignore the kind") << "<sonderkosten typ=\"text\"/>" << 16 << 0;
    // A line without the typ attribute counts as an article, while an attribute that is there but
    // empty or unknown gives kind 0, as two rows further down expect.
    QTest::newRow("line without kind") << "<position/>" << 3 << 0;
    QTest::newRow("article") << "<position typ=\"artikel\"/>" << 3 << 0;
    QTest::newRow("text") << "<position typ=\"text\"/>" << 4 << 0;
    QTest::newRow("deposit") << "<position typ=\"pfand\" status=\"bestellt\"/>" << 6 << 6;
    // Two things at once: an unknown kind does not make the reading fail, and the state
    // "Geliefert" in capitals is no key and falls back to 0 instead of 3.
    QTest::newRow("unknown kind") << "<position typ=\"rabatt\" status=\"Geliefert\"/>" << 0 << 0;
    QTest::newRow("empty kind") << "<position typ=\"\"/>" << 0 << 0;
}

void TestPelmoraPosition::typBeimLesen()
{
    QFETCH(QString, xml);
    QFETCH(int, typ);
    QFETCH(int, status);

    PelmoraPosition position;
    QVERIFY(lese(position, xml));
    QCOMPARE(position.getTyp(), typ);
    QCOMPARE(position.getStatus(), status);
    // A missing quantity is 0 pieces.
    QVERIFY(position.getMenge().isValid());
    // Null and valid together mean a real quantity of zero, not a quantity that could not be read.
    QVERIFY(position.getMenge().isNull());
    QCOMPARE(int(position.getMenge().getEinheit()), int(Menge::Stueck));
}

void TestPelmoraPosition::lesenScheitert_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("fehler");

    // Used by two rows, one without a kind and one with typ "artikel", because both are read as an
    // article and so both check the article id.
    const QString ganzzahl = QStringLiteral("Eine Artikel-ID in einer Position muss immer eine Ganzzahl sein.");
    // A wrong tag is refused without a reason, unlike a wrong figure. The tag is compared with its
    // capitals, so "Position" is refused as well.
    QTest::newRow("tag in capitals") << "<Position/>" << false << QString();
    QTest::newRow("other tag") << "<artikel/>" << false << QString();
    QTest::newRow("article id with a letter") << "<position artikelid=\"12a\"/>" << false << ganzzahl;
    QTest::newRow("article id with a letter, typ artikel") << "<position typ=\"artikel\" artikelid=\"x\"/>" << false
                                                           << ganzzahl;
    // A deposit line does not look at the article id, so a value that would stop an article passes
    // here.
    QTest::newRow("deposit does not read the article id") << "<position typ=\"pfand\" artikelid=\"x\"/>" << true
                                                          << QString();
    // A figure without sense is named: the document is left out, and the
    // answer refused in words that say which.
    const QString zahl = QStringLiteral("Die Position enthält die Angabe %1, die kein gültiger Betrag, Satz und "
                                        "keine gültige Menge ist.");
    // The message quotes the attribute with its value as it stands in the XML, so arg is given the
    // whole pair, for example menge="viel".
    QTest::newRow("quantity without digits") << "<position menge=\"viel\"/>" << false
                                             << zahl.arg("menge=\"viel\"");
    // Well formed but too large, and refused without a text. In hundredths it would be 3000000000,
    // above the 2147483647 that a signed 32-bit number can hold.
    QTest::newRow("thirty million") << "<position menge=\"30000000\"/>" << false << QString();
    QTest::newRow("minus thirty million") << "<position menge=\"-30000000\"/>" << false << QString();
    // The same limit from inside: 21474836,47 is exactly 2147483647 hundredths and still has to be
    // read.
    QTest::newRow("largest quantity") << "<position menge=\"21474836,47\"/>" << true << QString();
    QTest::newRow("unit price no number") << "<position einzelpreis_netto=\"teuer\"/>" << false
                                          << zahl.arg("einzelpreis_netto=\"teuer\"");
    // Two commas make the text no number; it must not be cut after the first part and taken as
    // 1,2.
    QTest::newRow("line price no number") << "<position positionspreis_brutto=\"1,2,3\"/>" << false
                                          << zahl.arg("positionspreis_brutto=\"1,2,3\"");
    // Number parsers commonly accept "inf" and "NaN" as floating-point values, so a check that the
    // text is a number is not enough. The rows with these words ask for a finite one.
    QTest::newRow("line price infinite") << "<position positionspreis_netto=\"inf\"/>" << false
                                         << zahl.arg("positionspreis_netto=\"inf\"");
    // The list price and the rates are shown and reckoned with as well.
    QTest::newRow("list price no number") << "<position listenpreis=\"teuer\"/>" << false
                                          << zahl.arg("listenpreis=\"teuer\"");
    QTest::newRow("VAT rate no number") << "<position mwst=\"kaputt\"/>" << false << zahl.arg("mwst=\"kaputt\"");
    // A finite number, so the check for infinity does not catch it; it takes a check of the range.
    QTest::newRow("VAT rate beyond 100 %") << "<position mwst=\"1e308\"/>" << false << zahl.arg("mwst=\"1e308\"");
    QTest::newRow("VAT rate negative") << "<position mwst=\"-5\"/>" << false << zahl.arg("mwst=\"-5\"");
    // Still below 100 and refused nevertheless, so the limit for the VAT rate is tighter than the
    // one for the shares, where the row "rates of sense" accepts 100.
    QTest::newRow("VAT rate above any country's") << "<position mwst=\"81\"/>" << false << zahl.arg("mwst=\"81\"");
    QTest::newRow("discountable share not a number") << "<position belegrabattierbarkeit=\"NaN\"/>" << false
                                                     << zahl.arg("belegrabattierbarkeit=\"NaN\"");
    QTest::newRow("restocking fee infinite") << "<position wiedereinlagerungsgebuehr=\"inf\"/>" << false
                                             << zahl.arg("wiedereinlagerungsgebuehr=\"inf\"");
    // Shows what must stay allowed: a rate with a blank and a percent sign, and both ends, 0 and
    // 100, for the shares.
    QTest::newRow("rates of sense") << "<position mwst=\"19 %\" skontierbarkeit=\"100\" belegrabattierbarkeit=\"0\"/>"
                                    << true << QString();
    // Prices may be negative, rates may not: -12,50 passes here while a VAT rate of -5 is refused
    // above.
    QTest::newRow("credit note's list price") << "<position listenpreis=\"-12,50\"/>" << true << QString();
}

void TestPelmoraPosition::lesenScheitert()
{
    QFETCH(QString, xml);
    QFETCH(bool, ok);
    QFETCH(QString, fehler);

    // One object serves both readings of the test, the possibly failed one and the good one after
    // it, because it is the leftovers of a failure that matter.
    PelmoraPosition position;
    QCOMPARE(lese(position, xml), ok);
    QCOMPARE(position.getFehler(), fehler);

    // A new read starts from a new line, error text included.
    QVERIFY(lese(position, QStringLiteral("<position menge=\"1\"/>")));
    QVERIFY(position.getFehler().isEmpty());
}

void TestPelmoraPosition::fixture()
{
    const QList<PelmoraPosition> positionen = ladeFixture();
    // Comes first because the index accesses below would be out of range with a shorter list; a
    // failed comparison ends the test here.
    QCOMPARE(positionen.size(), 5);

    const PelmoraPosition &artikel = positionen.at(0);
    QCOMPARE(artikel.getId(), 501);
    QCOMPARE(artikel.getTyp(), 3);
    QCOMPARE(artikel.getArtikelId(), 88123);
    QCOMPARE(artikel.getArtikelnummer(), QStringLiteral("OC 90"));
    QCOMPARE(artikel.getHerstellernummer(), QStringLiteral("79 305 61"));
    QCOMPARE(artikel.getBeschreibung(), QStringLiteral("Ölfilter"));
    QCOMPARE(artikel.getHersteller(), QStringLiteral("Mahle"));
    QCOMPARE(artikel.getEinspeiserId(), 4);
    QCOMPARE(artikel.getMenge().toDouble(), 2.0);
    // Amounts are compared as whole cents, which avoids comparing floating-point numbers: 12,40 is
    // 1240.
    QCOMPARE(artikel.getListenpreis().toCent(), 1240);
    QVERIFY(artikel.hasEinzelpreis());
    QCOMPARE(artikel.getEinzelpreisNetto().toCent(), 850);
    QCOMPARE(artikel.getEinzelpreisBrutto().toCent(), 1012);
    QCOMPARE(artikel.getPositionspreisNetto().toCent(), 1700);
    // 2 x 8,50 is 17,00 net, and with 19 % that gives 20,23. Twice the rounded unit price of 10,12
    // would be 20,24, so the line price must not be taken from the unit price.
    QCOMPARE(artikel.getPositionspreisBrutto().toCent(), 2023);
    QVERIFY(artikel.hasMwst());
    QCOMPARE(artikel.getMwst().toDouble(), 19.0);
    QVERIFY(artikel.hasSkontierbarkeit());
    QCOMPARE(artikel.getBelegrabattierbarkeit().toDouble(), 50.0);
    QCOMPARE(artikel.getEinzelgewicht().getGramm(), 320);
    QVERIFY(artikel.isPaketfaehig());
    QCOMPARE(artikel.getStatus(), int(PelmoraPosition::Geliefert));
    QCOMPARE(artikel.getStatusText(), QStringLiteral("Geliefert"));
    QCOMPARE(artikel.getLieferdatum(), QDate(2026, 2, 3));
    QCOMPARE(artikel.getRechnungsdatum(), QDate(2026, 2, 5));
    QCOMPARE(artikel.getAuftragsnummer(), QStringLiteral("A 815"));
    QCOMPARE(artikel.getLieferscheinnummer(), QStringLiteral("LS 4711"));
    QCOMPARE(artikel.getRechnungsnummer(), QStringLiteral("R 99"));
    QCOMPARE(artikel.getQuellbelegnummer(), QStringLiteral("LS4711"));
    QCOMPARE(artikel.getZusatztext(), QStringLiteral("für Golf"));
    QCOMPARE(artikel.getOffeneGutschriftsmenge().toDouble(), 2.0);
    // The quantity to credit starts out as the open quantity and stays so until
    // setGutschriftsmenge changes it.
    QCOMPARE(artikel.getGutschriftsmenge().toDouble(), 2.0);
    QCOMPARE(artikel.getEbene(), 0);
    QVERIFY(artikel.getFehler().isEmpty());

    // Without "einzelpreis", "mwst" and the shares: the defaults.
    const PelmoraPosition &zustellung = positionen.at(4);
    QCOMPARE(zustellung.getTyp(), int(PelmoraPosition::Zustellung));
    // The flag tells a missing price from a price of zero. The getter below it gives a valid price
    // either way, so callers who care must ask the flag.
    QVERIFY(!zustellung.hasEinzelpreis());
    QVERIFY(zustellung.getEinzelpreisNetto().isValid());
    QVERIFY(!zustellung.hasSkontierbarkeit());
    // A missing share means 100 % and not 0, so a line is fully discountable unless the XML says
    // otherwise.
    QCOMPARE(zustellung.getSkontierbarkeit().toDouble(), 100.0);
    QCOMPARE(zustellung.getBelegrabattierbarkeit().toDouble(), 100.0);
    // Missing flags read as false, the parcel flag too.
    QVERIFY(!zustellung.isPaketfaehig());

    QCOMPARE(positionen.at(2).getTyp(), int(PelmoraPosition::Text));
    QCOMPARE(positionen.at(2).getBeschreibung(), QStringLiteral("Lieferung frei Haus"));
    QCOMPARE(positionen.at(3).getTyp(), int(PelmoraPosition::Sonderkosten));
    QCOMPARE(positionen.at(3).getGesamtpreisBrutto().toCent(), 990);
}

void TestPelmoraPosition::unterpositionen()
{
    // Held as a value, because the list returned by ladeFixture is gone at the end of this
    // statement.
    const PelmoraPosition set = ladeFixture().at(1);
    // Without an argument just the direct sub-lines are given; with true the whole tree below the
    // line comes as one flat list, here three lines instead of two.
    QCOMPARE(set.getUnterpositionen().size(), 2);

    // Depth first, each line before its own sub-lines.
    const QList<PelmoraPosition> alle = set.getUnterpositionen(true);
    QStringList nummern;
    QList<int> ebenen;
    for (const PelmoraPosition &position : alle) {
        nummern.append(QString::number(position.getId()));
        ebenen.append(position.getEbene());
    }
    // 504 is the deposit that belongs to 503 and so stands before 505, the second part of the set.
    QCOMPARE(nummern, (QStringList{"503", "504", "505"}));
    // Read from XML, every sub-line has level 1, at every depth.
    QCOMPARE(ebenen, (QList<int>{1, 1, 1}));
    // The deposit line does not read the article id.
    QCOMPARE(alle.at(1).getTyp(), int(PelmoraPosition::Pfand));
    QCOMPARE(alle.at(1).getArtikelId(), 0);

    // Built in code, the levels count down the tree.
    PelmoraPosition oben;
    PelmoraPosition mitte;
    // mitte gets its sub-line before it is added to oben itself, so the order of building runs
    // from the inside out.
    mitte.addUnterposition(PelmoraPosition());
    oben.addUnterposition(mitte);
    QCOMPARE(oben.getUnterpositionen().at(0).getEbene(), 1);
    // The inner line got level 1 when it was added to mitte, and it keeps that level when mitte
    // goes below oben. The level therefore does not give the depth in a tree built this way.
    QCOMPARE(oben.getUnterpositionen(true).at(1).getEbene(), 1);
    PelmoraPosition tief;
    PelmoraPosition zwischen;
    tief.addUnterposition(zwischen);
    PelmoraPosition ganzOben;
    ganzOben.addUnterposition(tief);
    // Counts tief and the line below it; the top line itself is not part of its own sub-lines.
    QCOMPARE(ganzOben.getUnterpositionen(true).size(), 2);
    QVERIFY(PelmoraPosition().getUnterpositionen(true).isEmpty());
}

void TestPelmoraPosition::fehlerDerUnterposition()
{
    PelmoraPosition position;
    // The bad article id sits two levels down. Its failure must stop the reading of the top line,
    // and its text must arrive there, since the caller looks at the top line alone.
    QVERIFY(!lese(position, QStringLiteral("<position id=\"1\"><position id=\"2\">"
                                           "<position artikelid=\"abc\"/></position></position>")));
    QCOMPARE(position.getFehler(), QStringLiteral("Eine Artikel-ID in einer Position muss immer eine Ganzzahl sein."));

    // "sonderkosten" below a line are not read.
    QVERIFY(lese(position, QStringLiteral("<position><sonderkosten menge=\"x\"/><position/></position>")));
    QCOMPARE(position.getUnterpositionen().size(), 1);
}

void TestPelmoraPosition::roundTrip_data()
{
    QTest::addColumn<int>("client");
    // The number is put behind the key of the client type so that row names stay distinct even if
    // two types had the same key.
    for (int client = 0; client <= 7; ++client)
        QTest::newRow(qPrintable(getClientTypeKey(static_cast<ClientType>(client)) + QString::number(client)))
            << client;
}

void TestPelmoraPosition::roundTrip()
{
    QFETCH(int, client);

    PelmoraPosition position = artikelZeile();
    PelmoraPosition teil;
    // A deposit of 5,00 net and 5,95 gross with 19 %. Both shares are 0 on purpose; see their
    // check after the reading.
    teil.setPosition(43, PelmoraPosition::Pfand, PelmoraPosition::Reserviert, 0, Menge(1.0), QStringLiteral("PF"),
                     QString(), QString(), QString(), 0, Preis(), Preis(5.0), Preis(5.95), Preis(5.0), Preis(5.95),
                     MehrwertSteuer(19.0), Prozent(0.0), Prozent(0.0), Gewicht(), true, false, false, QString(),
                     QDate(), QString(), QDate(), QString(), Menge(), Prozent());
    position.addUnterposition(teil);

    QDomDocument document;
    const QDomElement element =
        position.toXml(document, static_cast<ClientType>(client), PelmoraContent::getProtokollVersion());
    // 10,115 is written with two decimals and rounded up to 10,12, so the third decimal does not
    // survive the trip.
    QCOMPARE(element.attribute(QStringLiteral("einzelpreis_brutto")), QStringLiteral("10,12"));
    QCOMPARE(element.attribute(QStringLiteral("listenpreis")), QStringLiteral("12,40"));
    // Rates are written without empty decimals, "19" and "15", whereas prices keep two, as in
    // "12,40".
    QCOMPARE(element.attribute(QStringLiteral("mwst")), QStringLiteral("19"));
    QCOMPARE(element.attribute(QStringLiteral("status")), QStringLiteral("bestellt"));
    QCOMPARE(element.attribute(QStringLiteral("wiedereinlagerungsgebuehr")), QStringLiteral("15"));

    PelmoraPosition gelesen;
    QVERIFY(gelesen.fromXml(element, 0, PelmoraContent::getProtokollVersion()));
    QCOMPARE(gelesen.getId(), 42);
    QCOMPARE(gelesen.getTyp(), int(PelmoraPosition::Artikel));
    QCOMPARE(gelesen.getStatus(), int(PelmoraPosition::Bestellt));
    QCOMPARE(gelesen.getArtikelId(), 88123);
    QCOMPARE(gelesen.getMenge().toDouble(), 3.0);
    QCOMPARE(gelesen.getArtikelnummer(), position.getArtikelnummer());
    QCOMPARE(gelesen.getBeschreibung(), position.getBeschreibung());
    QCOMPARE(gelesen.getHersteller(), position.getHersteller());
    QCOMPARE(gelesen.getHerstellernummer(), position.getHerstellernummer());
    QCOMPARE(gelesen.getEinspeiserId(), 4);
    QCOMPARE(gelesen.getListenpreis().toCent(), 1240);
    QCOMPARE(gelesen.getEinzelpreisNetto().toCent(), 850);
    // The rounded price, 1012 cents, is what comes back; the getter cannot give 10,115 again.
    QCOMPARE(gelesen.getEinzelpreisBrutto().toCent(), 1012);
    QCOMPARE(gelesen.getPositionspreisNetto().toCent(), 2550);
    QCOMPARE(gelesen.getPositionspreisBrutto().toCent(), 3035);
    // Rates count in hundredths as well, so 19 % is 1900 and a share of 50 % is 5000.
    QCOMPARE(gelesen.getMwst().toCent(), 1900);
    QCOMPARE(gelesen.getSkontierbarkeit().toCent(), 10000);
    QCOMPARE(gelesen.getBelegrabattierbarkeit().toCent(), 5000);
    QCOMPARE(gelesen.getEinzelgewicht().getGramm(), 320);
    // The three flags are the opposite of what a line commonly has, not fit for parcels but bulky
    // and dangerous, so a flag lost on the way shows here instead of falling back to false
    // unnoticed.
    QVERIFY(!gelesen.isPaketfaehig());
    QVERIFY(gelesen.isSperrgut());
    QVERIFY(gelesen.isGefahrgut());
    QCOMPARE(gelesen.getWiedereinlagerungsgebuehr().toCent(), 1500);
    QVERIFY(gelesen.hasWiedereinlagerungsgebuehr());
    QCOMPARE(gelesen.getZusatztext(), QStringLiteral("für Golf"));
    QCOMPARE(gelesen.getBemerkung(), QStringLiteral("bitte prüfen"));
    QCOMPARE(gelesen.getOffeneGutschriftsmenge().toDouble(), 2.0);
    QCOMPARE(gelesen.getAuftragsnummer(), QStringLiteral("A 815"));
    QCOMPARE(gelesen.getLieferdatum(), QDate(2026, 2, 3));
    QCOMPARE(gelesen.getLieferscheinnummer(), QStringLiteral("LS 4711"));
    QCOMPARE(gelesen.getRechnungsdatum(), QDate(2026, 2, 5));
    QCOMPARE(gelesen.getRechnungsnummer(), QStringLiteral("R 99"));
    QCOMPARE(gelesen.getQuellbelegnummer(), QStringLiteral("LS4711"));
    QCOMPARE(gelesen.getUnterpositionen().size(), 1);
    const PelmoraPosition teilGelesen = gelesen.getUnterpositionen().at(0);
    QCOMPARE(teilGelesen.getTyp(), int(PelmoraPosition::Pfand));
    QCOMPARE(teilGelesen.getPositionspreisBrutto().toCent(), 595);
    QCOMPARE(teilGelesen.getStatus(), int(PelmoraPosition::Reserviert));
    // A share of 0 must be written out. Were it left out, the reading would take the default of
    // 100 % and the deposit would become discountable.
    QCOMPARE(teilGelesen.getSkontierbarkeit().toCent(), 0);

    // Written again, every element carries the same attributes.
    QDomDocument zweites;
    const QDomElement nochmal =
        gelesen.toXml(zweites, static_cast<ClientType>(client), PelmoraContent::getProtokollVersion());
    // Compares whole trees, sub-line included, so a field that has no check of its own above is
    // still noticed when the second writing differs.
    QCOMPARE(attributBaum(nochmal), attributBaum(element));
}

void TestPelmoraPosition::schreibenNachArt_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("mitDetails");
    QTest::addColumn<QStringList>("attribute");

    // The names written for a text line too. This list is in alphabetical order as it stands, and
    // the text rows use it without sorting, so a new name has to go in its alphabetical place.
    const QStringList gemeinsam = {"artikelid", "artikelnummer", "auftragsnummer", "bemerkung", "beschreibung",
                                   "einspeiserid", "hersteller", "herstellernummer", "id", "lieferscheinnummer",
                                   "quellbelegnummer", "rechnungsnummer", "typ", "zusatztext"};
    // Added for kinds that are not text, with or without details.
    const QStringList mengen = {"lieferdatum", "menge", "offene_gutschriftsmenge", "rechnungsdatum"};
    // Written when details are asked for, and not for text lines even then, as the row "text line"
    // shows.
    const QStringList details = {"belegrabattierbarkeit", "einzelgewicht", "einzelpreis_brutto", "einzelpreis_netto",
                                 "gefahrgut", "mwst", "paketfaehig", "positionspreis_brutto", "positionspreis_netto",
                                 "skontierbarkeit", "sperrgut", "status", "wiedereinlagerungsgebuehr"};
    // The names of the written element are compared as a sorted list, so joined lists have to be
    // sorted again. The list is taken by value because sort works in place.
    auto sortiert = [](QStringList liste) {
        liste.sort();
        return liste;
    };

    QTest::newRow("article with details") << 3 << true << sortiert(gemeinsam + mengen + details + QStringList{"listenpreis"});
    QTest::newRow("article without details") << 3 << false << sortiert(gemeinsam + mengen);
    QTest::newRow("set with details") << 12 << true << sortiert(gemeinsam + mengen + details + QStringList{"listenpreis"});
    // The list price goes with the article and the set; a delivery line with details leaves it
    // out.
    QTest::newRow("delivery has no list price") << 8 << true << sortiert(gemeinsam + mengen + details);
    QTest::newRow("text line") << 4 << true << gemeinsam;
    QTest::newRow("second text kind") << 5 << false << gemeinsam;
    // A line without a kind has an empty key, and the typ attribute is left out. The pattern keeps
    // each name that is not exactly "typ"; the lookahead ends with $, so a longer name beginning
    // with these letters would stay.
    QTest::newRow("no kind") << 0 << false << sortiert(QStringList(gemeinsam).filter(QRegularExpression("^(?!typ$)")) + mengen);
}

void TestPelmoraPosition::schreibenNachArt()
{
    QFETCH(int, typ);
    QFETCH(bool, mitDetails);
    QFETCH(QStringList, attribute);

    // Starts from the filled line because setPosition leaves the additional text, the remark and
    // the source document number alone, and their attributes are expected in each row.
    PelmoraPosition position = artikelZeile();
    // Bulky and dangerous goods are false here and still expected among the details, so a false
    // flag is written and not left out.
    position.setPosition(42, typ, PelmoraPosition::Bestellt, 88123, Menge(3.0), QStringLiteral("OC 90"),
                         QStringLiteral("Filter"), QStringLiteral("Mahle"), QStringLiteral("79"), 4, Preis(12.4),
                         Preis(8.5), Preis(10.1), Preis(25.5), Preis(30.35), MehrwertSteuer(19.0), Prozent(100.0),
                         Prozent(50.0), Gewicht(320), true, false, false, QStringLiteral("A 815"), QDate(2026, 2, 3),
                         QStringLiteral("LS 4711"), QDate(2026, 2, 5), QStringLiteral("R 99"), Menge(2.0),
                         Prozent(15.0));
    QDomDocument document;
    // The last argument turns the details off. roundTrip leaves it out and gets prices and state,
    // so details are the default.
    QCOMPARE(attributNamen(position.toXml(document, ClientKordo, TzVersion(59, 0, 0), mitDetails)), attribute);
}

void TestPelmoraPosition::rueckgabemenge_data()
{
    QTest::addColumn<double>("offen");
    QTest::addColumn<int>("einheit");
    QTest::addColumn<double>("menge");
    QTest::addColumn<QString>("meldung");

    // Article number and manufacturer in the messages are those set on the line in the test, so
    // changing them there means changing them here.
    const QString positiv = QStringLiteral("Es muss eine positive Menge für den Artikel OC 90 von Mahle angegeben werden.");
    const QString ganz = QStringLiteral("Es können nur ganze Zahlen für den Artikel OC 90 von Mahle zurückgegeben werden.");
    QTest::newRow("whole pieces") << 3.0 << int(Menge::Stueck) << 2.0 << QString();
    QTest::newRow("all of it") << 3.0 << int(Menge::Stueck) << 3.0 << QString();
    // A fraction is refused for units that are counted, pieces and pieces per set, and allowed for
    // kilograms.
    QTest::newRow("part of a piece") << 3.0 << int(Menge::Stueck) << 2.5 << ganz;
    QTest::newRow("part of a set piece") << 3.0 << int(Menge::StueckProSatz) << 2.5 << ganz;
    QTest::newRow("part of a kilogram") << 3.0 << int(Menge::Kilogramm) << 2.5 << QString();
    // The message names the open quantity with its unit and not the quantity asked for.
    QTest::newRow("too much") << 3.0 << int(Menge::Stueck) << 4.0
                              << "Es kann maximal 3 Stück für den Artikel OC 90 von Mahle zurückgegeben werden.";
    QTest::newRow("too much in litres") << 1.5 << int(Menge::Liter) << 2.0
                                        << "Es kann maximal 1,5 Liter für den Artikel OC 90 von Mahle zurückgegeben "
                                           "werden.";
    QTest::newRow("nothing") << 3.0 << int(Menge::Stueck) << 0.0 << positiv;
    // 0.004 is no whole piece either, but the answer is the one about a positive quantity: rounded
    // to hundredths nothing is left of it.
    QTest::newRow("less than a cent") << 3.0 << int(Menge::Stueck) << 0.004 << positiv;
    QTest::newRow("negative") << 3.0 << int(Menge::Stueck) << -1.0 << positiv;
}

void TestPelmoraPosition::rueckgabemenge()
{
    QFETCH(double, offen);
    QFETCH(int, einheit);
    QFETCH(double, menge);
    QFETCH(QString, meldung);

    PelmoraPosition position = artikelZeile();
    // The line has a quantity of 5 and usually 3 open. The row that asks for 4 must be refused,
    // which shows that the open quantity is the limit and not the quantity of the line.
    position.setPosition(42, PelmoraPosition::Artikel, PelmoraPosition::Geliefert, 1, Menge(5.0),
                         QStringLiteral("OC 90"), QString(), QStringLiteral("Mahle"), QString(), 0, Preis(), Preis(),
                         Preis(), Preis(), Preis(), MehrwertSteuer(), Prozent(), Prozent(), Gewicht(), true, false,
                         false, QString(), QDate(), QString(), QDate(), QString(),
                         Menge(offen, static_cast<Menge::Einheit>(einheit)), Prozent());
    // The asked quantity gets the same unit as the open one, so units are not mixed here. An empty
    // message means that the return is allowed.
    QCOMPARE(position.checkRueckgabemenge(Menge(menge, static_cast<Menge::Einheit>(einheit))), meldung);
}

void TestPelmoraPosition::gutschriftsmenge()
{
    PelmoraPosition position = artikelZeile();
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 2.0);

    // The unit is taken over with the amount, although the open quantity was given in pieces.
    position.setGutschriftsmenge(Menge(1.5, Menge::Liter));
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 1.5);
    QCOMPARE(int(position.getGutschriftsmenge().getEinheit()), int(Menge::Liter));
    // Slightly above the open 2.0 and still accepted, because it is the same in hundredths. The
    // value is kept as given, not rounded to 2.
    position.setGutschriftsmenge(Menge(2.004));
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 2.004);
    // One hundredth too much. The setter ignores it without a word and the earlier 2.004 stays, as
    // it does for the negative quantity next.
    position.setGutschriftsmenge(Menge(2.01));
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 2.004);
    position.setGutschriftsmenge(Menge(-1.0));
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 2.004);
    // Zero is accepted, so a line can be taken out of a credit; only quantities below zero are
    // refused.
    position.setGutschriftsmenge(Menge(0.0));
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 0.0);

    // Reading sets both quantities.
    QVERIFY(lese(position, QStringLiteral("<position offene_gutschriftsmenge=\"4\"/>")));
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 4.0);
}

void TestPelmoraPosition::gesamtpreisBrutto()
{
    // A line with nothing but a kind and a gross line price, which is all the total depends on
    // here.
    auto zeile = [](int typ, double brutto) {
        PelmoraPosition position;
        position.setPosition(0, typ, 0, 0, Menge(1.0), QString(), QString(), QString(), QString(), 0, Preis(),
                             Preis(), Preis(), Preis(), Preis(brutto), MehrwertSteuer(), Prozent(), Prozent(),
                             Gewicht(), true, false, false, QString(), QDate(), QString(), QDate(), QString(), Menge(),
                             Prozent());
        return position;
    };

    PelmoraPosition artikel = zeile(PelmoraPosition::Artikel, 10.0);
    artikel.addUnterposition(zeile(PelmoraPosition::Artikel, 0.005));
    // Labour counts towards the total like an article.
    artikel.addUnterposition(zeile(PelmoraPosition::Arbeitswert, 0.005));
    // 10 + 0,005 -> 10,01, + 0,005 -> 10,02: rounded after each addition.
    QCOMPARE(artikel.getGesamtpreisBrutto().toCent(), 1002);

    PelmoraPosition set = zeile(PelmoraPosition::ArtikelSet, 100.0);
    set.addUnterposition(zeile(PelmoraPosition::Artikel, 60.0));
    set.addUnterposition(zeile(PelmoraPosition::Artikel, 60.0));
    // A set has a price of its own that covers its parts: the result is 100, not 100 + 60 + 60.
    QCOMPARE(set.getGesamtpreisBrutto().toCent(), 10000);

    // Kinds outside the goods value count 0, also below an article.
    QCOMPARE(zeile(PelmoraPosition::Text, 5.0).getGesamtpreisBrutto().toCent(), 0);
    // The zero is a valid price, so it can be added up without a special case.
    QVERIFY(zeile(PelmoraPosition::Text, 5.0).getGesamtpreisBrutto().isValid());
    QCOMPARE(zeile(PelmoraPosition::Pfand, 5.0).getGesamtpreisBrutto().toCent(), 0);
    // Special costs count, unlike text and deposit.
    QCOMPARE(zeile(PelmoraPosition::Sonderkosten, 5.0).getGesamtpreisBrutto().toCent(), 500);
    PelmoraPosition mitPfand = zeile(PelmoraPosition::Artikel, 20.0);
    // The deposit keeps its own 7,50 but adds nothing to the article above it, whose total stays
    // at 20,00.
    mitPfand.addUnterposition(zeile(PelmoraPosition::Pfand, 7.5));
    QCOMPARE(mitPfand.getGesamtpreisBrutto().toCent(), 2000);

    // A set travels as "artikel" and reads back as an article line, whose
    // parts then count: 119 + 59,50 (its deposit counts 0) + 59,50.
    const PelmoraPosition gelesen = ladeFixture().at(1);
    QCOMPARE(gelesen.getTyp(), int(PelmoraPosition::Artikel));
    QCOMPARE(gelesen.getGesamtpreisBrutto().toCent(), 23800);
}

void TestPelmoraPosition::tests()
{
    PelmoraPosition a = artikelZeile();
    PelmoraPosition b = artikelZeile();
    QVERIFY(a.isSame(b));
    // Changes the id together with the quantity, and the lines are no longer the same.
    b.setIdMenge(43, Menge(1.0));
    QVERIFY(!a.isSame(b));
    PelmoraPosition neu1;
    PelmoraPosition neu2;
    // Two new lines have no id yet. Equal contents and two missing ids must not count as a match,
    // while a line is still the same as itself.
    QVERIFY(!neu1.isSame(neu2));
    QVERIFY(neu1.isSame(neu1));
    QVERIFY(!neu1.isSame(a));

    // An asked-for article line saved on the server with a positive quantity.
    PelmoraPosition anfrage = artikelZeile();
    // Uses the second article kind, so isArtikel has to cover more than the plain article. The
    // steps below break one condition at a time: first the quantity, then the id.
    anfrage.setPosition(7, PelmoraPosition::Artikel2, PelmoraPosition::Angefragt, 1, Menge(1.0), QString(), QString(),
                        QString(), QString(), 0, Preis(), Preis(), Preis(), Preis(), Preis(), MehrwertSteuer(),
                        Prozent(), Prozent(), Gewicht(), true, false, false, QString(), QDate(), QString(), QDate(),
                        QString(), Menge(), Prozent());
    QVERIFY(anfrage.isArtikel());
    QVERIFY(anfrage.isOffeneAnfrage());
    // 0.004 is zero in hundredths, so it does not count as a positive quantity.
    anfrage.setIdMenge(7, Menge(0.004));
    QVERIFY(!anfrage.isOffeneAnfrage());
    anfrage.setIdMenge(0, Menge(1.0));
    QVERIFY(!anfrage.isOffeneAnfrage());
    // Has an id and a quantity, but its state is ordered and no longer asked for.
    QVERIFY(!artikelZeile().isOffeneAnfrage());

    PelmoraPosition set;
    // Despite the variable's name this is a text line; its flag is false, which gives the first of
    // the two text kinds.
    set.setTextPosition(0, QString(), false, 0, QString(), QString(), QString());
    QVERIFY(!set.isArtikel());

    QCOMPARE(artikelZeile().getHerstellernummer(true), QStringLiteral("79 305 61"));
    PelmoraPosition ohneHerstellernummer;
    // A manufacturer's number made of blanks is read as empty. Asked with true, the getter then
    // gives the article number instead, while the plain getter stays empty; a filled number comes
    // back unchanged either way.
    QVERIFY(lese(ohneHerstellernummer, QStringLiteral("<position artikelnummer=\"A 1\" herstellernummer=\"  \"/>")));
    QCOMPARE(ohneHerstellernummer.getHerstellernummer(), QString());
    QCOMPARE(ohneHerstellernummer.getHerstellernummer(true), QStringLiteral("A 1"));
}

void TestPelmoraPosition::setter()
{
    PelmoraPosition text;
    // The order number comes back as "A 1": blanks at both ends are cut and the double blank
    // inside becomes one.
    text.setTextPosition(9, QStringLiteral("Hinweis"), false, PelmoraPosition::Geliefert, QStringLiteral(" A  1 "),
                         QStringLiteral("L 2"), QStringLiteral("R 3"));
    QCOMPARE(text.getTyp(), int(PelmoraPosition::Text));
    QCOMPARE(text.getBeschreibung(), QStringLiteral("Hinweis"));
    QCOMPARE(text.getAuftragsnummer(), QStringLiteral("A 1"));
    // The flag picks the second text kind. Both kinds show the same text, so the number is needed
    // to tell them apart.
    text.setTextPosition(9, QStringLiteral("Hinweis"), true, 0, QString(), QString(), QString());
    QCOMPARE(text.getTyp(), int(PelmoraPosition::Text2));
    QCOMPARE(text.getTypText(), QStringLiteral("Text"));

    // setPosition keeps the has-flags, the texts it does not take and the sub-lines.
    PelmoraPosition position;
    // Read from XML first, because this is what sets the flags for VAT and unit price and creates
    // the sub-line that the next call has to leave alone.
    QVERIFY(lese(position, QStringLiteral("<position mwst=\"7\" zusatztext=\"Z\" einzelpreis_netto=\"1\">"
                                          "<position/></position>")));
    const PelmoraPosition neu = artikelZeile();
    // Passes an empty VAT rate and empty prices. The flags checked below stay set all the same, so
    // they tell what the XML contained and not whether the present value is filled.
    position.setPosition(1, 3, 0, 0, Menge(1.0), QString(), QString(), QString(), QString(), 0, Preis(), Preis(),
                         Preis(), Preis(), Preis(), MehrwertSteuer(), Prozent(), Prozent(), Gewicht(), true, false,
                         false, QString(), QDate(), QString(), QDate(), QString(), Menge(3.0), Prozent());
    QVERIFY(position.hasMwst());
    QVERIFY(position.hasEinzelpreis());
    QCOMPARE(position.getZusatztext(), QStringLiteral("Z"));
    QCOMPARE(position.getUnterpositionen().size(), 1);
    // setPosition does reset the quantity to credit, to the open quantity of 3 passed as the last
    // but one argument.
    QCOMPARE(position.getGutschriftsmenge().toDouble(), 3.0);
    QVERIFY(neu.hasId());
    QVERIFY(!PelmoraPosition().hasId());
}

// The lines need no window or font, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestPelmoraPosition)
#include "tst_pelmoraposition.moc"
