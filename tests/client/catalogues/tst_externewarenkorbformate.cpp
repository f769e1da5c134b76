/*
 * Feeds hand-built basket data to the readers in ExterneWarenkorbFormate and compares the article
 * lists they fill. Fixed-position lines are put together by satz and feste, semicolon rows stand
 * as literals, and XML fixtures go through xml. For the record reader, lies passes all lines
 * through one TecDocSatzLeser, and their order matters: prices, EANs and texts complete an article
 * read before them. The other readers are called directly with a line or document and the list to
 * fill. Positions count from 0, and the fixed-position prices are whole cents.
 */
#include "client/catalogues/externewarenkorbformate.h"
#include "utils/tznumbers.h"

#include <QDomDocument>
#include <QLocale>
#include <QMap>
#include <QtTest>

// A TecDoc basket record: the kind at 3 to 6, the fields at their positions,
// blanks between them, filled to the length.
static QString satz(int art, const QMap<int, QString> &felder, int laenge = 0)
{
    // Kind 1200 gives "0011200", seven characters, so fields may start at 7 at the earliest
    // without damaging the kind.
    QString s = QStringLiteral("001") + QString::number(art).rightJustified(4, QLatin1Char('0'));
    for (auto it = felder.cbegin(); it != felder.cend(); ++it) {
        // Without this padding left() would return less than the position asks for and the value
        // would land too far left. With a first field at 10, the seven-character head gets three
        // blanks and the value starts exactly at 10.
        if (s.size() < it.key())
            s = s.leftJustified(it.key(), QLatin1Char(' '));
        // When the value reaches past the present end, mid() yields nothing and the record simply
        // ends with the value.
        s = s.left(it.key()) + it.value() + s.mid(it.key() + it.value().size());
    }
    // The length only pads and never cuts. With the default 0 the record ends right after its last
    // field; a cut-off record has to be made with left(), as tecDocUnvollstaendigeSaetze does.
    return laenge > s.size() ? s.leftJustified(laenge, QLatin1Char(' ')) : s;
}

// Builds a line without a record head whose total length is exact, because leseCentroZeile tells
// its lines apart by length. Each value must end within that length: replace() would otherwise
// make the line longer and so change what it counts as.
static QString feste(const QMap<int, QString> &felder, int laenge)
{
    QString s(laenge, QLatin1Char(' '));
    for (auto it = felder.cbegin(); it != felder.cend(); ++it)
        s.replace(it.key(), it.value().size(), it.value());
    return s;
}

// An article in the version 1 layout, with supplier at 184, quantity at 204 and dealer number at
// 212. Description and dealer number are derived from the number, so a value read from the wrong
// field shows up in a comparison.
static QString artikelV1(const QString &nummer, const QString &menge = QStringLiteral("1"))
{
    return satz(1200, {{10, nummer}, {32, QStringLiteral("BOSCH")}, {42, QStringLiteral("Teil ") + nummer},
                       {184, QStringLiteral("0030")}, {204, menge}, {212, QStringLiteral("H-") + nummer}},
                298);
}

// A price in the version 1 layout: price kind at 38, ten digits of cents at 47, mark at 77. An
// empty mark leaves blanks there, which stands for a price without a mark.
static QString preisV1(const QString &art, const QString &cent, const QString &marke = QString())
{
    return satz(1201, {{38, art}, {47, cent}, {77, marke}}, 300);
}

// One reader takes all lines, since it has to remember the vehicle and the current article from
// one line to the next. A fresh reader per line would leave prices and texts without an article.
static ExternerWarenkorbArtikelListe lies(const QStringList &zeilen, int version, bool reverse,
                                          QString *fahrzeug = nullptr)
{
    ExternerWarenkorbArtikelListe liste;
    ExterneWarenkorbFormate::TecDocSatzLeser leser(liste, version, reverse);
    for (const QString &zeile : zeilen)
        leser.lese(zeile);
    // The vehicle is asked for only after the last line, so it is the state at the end of the
    // basket.
    if (fahrzeug)
        *fahrzeug = leser.getFahrzeug();
    return liste;
}

// A fixture that does not parse only causes a warning here. The test then fails later, when the
// list from the unusable document has the wrong size, so look for this warning first.
static QDomDocument xml(const QByteArray &text)
{
    QDomDocument dokument;
    if (!dokument.setContent(text))
        qWarning("fixture XML does not parse");
    return dokument;
}

// QtTest runs the private slots in the order of declaration, with initTestCase before all others.
// A slot named like a test plus _data is no test itself: it supplies the rows, and the test runs
// once for each of them, so both names must be changed together.
class TestExterneWarenkorbFormate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tecDocArtikelMitPreisenUndTexten();
    void tecDocReihenfolge_data();
    void tecDocReihenfolge();
    void tecDocPreisArt_data();
    void tecDocPreisArt();
    void tecDocArbeitswerte_data();
    void tecDocArbeitswerte();
    void tecDocAltesLayout();
    void tecDocUnvollstaendigeSaetze();
    void tecDocVersionAusDateiname_data();
    void tecDocVersionAusDateiname();

    void centroZeilen();
    void scaniaZeilen_data();
    void scaniaZeilen();

    void repDocPaesse();
    void autoteilepilot();
    void armin();
};

// With the C locale as default, a reader that relied on the default locale would not read "1,5" as
// 1.5, so the decimal commas in the fixtures also cover that. Tz::getLocale is called for its
// effect alone; its result is dropped.
void TestExterneWarenkorbFormate::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestExterneWarenkorbFormate::tecDocArtikelMitPreisenUndTexten()
{
    QString fahrzeug;
    // The order is part of the test: the vehicle comes before the article that takes it over, and
    // the completing records come after it. The "X" at 23 sits directly behind the 13 digits of
    // the EAN at 10 to 22 and must not be read with it. The unknown kind, the short line and the
    // empty line at the end must add nothing.
    const ExternerWarenkorbArtikelListe liste = lies(
        {satz(1120, {{16, QStringLiteral("VW  GOLF VII   1.6 TDI   MERCEDES-BENZ")}}),
         artikelV1(QStringLiteral("0 986 494 123"), QStringLiteral("2")),
         preisV1(QStringLiteral("001"), QStringLiteral("0000004599"), QStringLiteral("EK")),
         preisV1(QStringLiteral("002"), QStringLiteral("0000007990"), QStringLiteral("VK")),
         preisV1(QStringLiteral("003"), QStringLiteral("0000001500")),
         satz(1209, {{10, QStringLiteral("4047024123456")}, {23, QStringLiteral("X")}}),
         satz(1451, {{25, QStringLiteral("  Nur   für   Achse vorn  ")}}),
         satz(1451, {{25, QStringLiteral("Zweite Zeile")}}),
         satz(9999, {{10, QStringLiteral("unbekannt")}}), QStringLiteral("kurz"), QString()},
        1, false, &fahrzeug);

    // Runs of blanks shrink to one, and long capital words are recased, also after a hyphen, while
    // VW, VII and TDI keep their capitals.
    QCOMPARE(fahrzeug, QStringLiteral("VW Golf VII 1.6 TDI Mercedes-Benz"));
    QCOMPARE(liste.size(), 1);
    const ExternerWarenkorbArtikel &a = liste.first();
    QCOMPARE(a.typ, int(ExternerWarenkorbArtikel::TypArtikel));
    QCOMPARE(a.artikelnummer, QStringLiteral("0 986 494 123"));
    QCOMPARE(a.hersteller, QStringLiteral("BOSCH"));
    QCOMPARE(a.beschreibung, QStringLiteral("Teil 0 986 494 123"));
    QCOMPARE(a.einspeiserId, 30);
    QCOMPARE(a.menge.toDouble(), 2.0);
    QCOMPARE(a.haendlernummer, QStringLiteral("H-0 986 494 123"));
    // Three price records fill three different fields of the same article: "0000004599" marked EK
    // is the purchase price of 4599 cents, kind 2 marked VK the list price, and kind 3 without a
    // mark the deposit.
    QCOMPARE(a.einkaufspreis.toCent(), 4599);
    QCOMPARE(a.listenpreis.toCent(), 7990);
    QCOMPARE(a.pfand.toCent(), 1500);
    QCOMPARE(a.ean, QStringLiteral("4047024123456"));
    // Each 1451 record becomes a line of its own, with outer blanks removed and inner runs reduced
    // to one.
    QCOMPARE(a.textzeilen, QStringList({QStringLiteral("Nur für Achse vorn"), QStringLiteral("Zweite Zeile")}));
    QCOMPARE(a.fahrzeug, fahrzeug);
}

// Reversing turns the list round, not the link between price and article: A keeps 100 and B keeps
// 200 in both rows.
void TestExterneWarenkorbFormate::tecDocReihenfolge_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QStringList>("nummern");
    QTest::addColumn<QList<int>>("preise");
    QTest::newRow("vorwärts") << false << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                              << QList<int>{100, 200};
    QTest::newRow("rückwärts") << true << QStringList{QStringLiteral("B"), QStringLiteral("A")}
                               << QList<int>{200, 100};
}

void TestExterneWarenkorbFormate::tecDocReihenfolge()
{
    QFETCH(bool, reverse);
    QFETCH(QStringList, nummern);
    QFETCH(QList<int>, preise);
    // A price follows each article, so in reverse the second price must still reach B, although B
    // then stands first in the list. A reader that always completed the last list entry would give
    // it to A.
    const ExternerWarenkorbArtikelListe liste =
        lies({artikelV1(QStringLiteral("A")), preisV1(QStringLiteral("002"), QStringLiteral("0000000100")),
              artikelV1(QStringLiteral("B")), preisV1(QStringLiteral("002"), QStringLiteral("0000000200"))},
             1, reverse);
    QCOMPARE(liste.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(liste.at(i).artikelnummer, nummern.at(i));
        QCOMPARE(liste.at(i).listenpreis.toCent(), qint64(preise.at(i)));
    }
}

// The mark outranks the price kind from version 1 on: kind 2 with EK fills the purchase price and
// leaves the list price at 0. In version 0 the same mark has no effect and kind 2 stays the list
// price. An unreadable kind gives no price at all, even with the mark VK.
void TestExterneWarenkorbFormate::tecDocPreisArt_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("marke");
    QTest::addColumn<int>("listenpreis");
    QTest::addColumn<int>("einkaufspreis");
    QTest::addColumn<int>("pfand");
    QTest::newRow("v1 EK-Marke schlägt Preisart 2") << 1 << "002" << "EK" << 0 << 1234 << 0;
    QTest::newRow("v0 kennt keine EK-Marke") << 0 << "002" << "EK" << 1234 << 0 << 0;
    QTest::newRow("Preisart 1 ohne Marke") << 1 << "001" << "" << 0 << 0 << 0;
    QTest::newRow("Preisart 3 Pfand") << 1 << "003" << "" << 0 << 0 << 1234;
    QTest::newRow("Preisart unlesbar") << 1 << "x2x" << "VK" << 0 << 0 << 0;
}

void TestExterneWarenkorbFormate::tecDocPreisArt()
{
    QFETCH(int, version);
    QFETCH(QString, art);
    QFETCH(QString, marke);
    QFETCH(int, listenpreis);
    QFETCH(int, einkaufspreis);
    QFETCH(int, pfand);
    // The two layouts place their fields differently. In version 0 the cents take 28 to 37, right
    // before the price kind at 38, and in version 1 they start at 47. The mark is written at 77 in
    // both, so the version 0 row shows that it is ignored rather than absent.
    const QString artikel = version == 0
                                ? satz(1200, {{10, QStringLiteral("A")}, {135, QStringLiteral("1")}})
                                : artikelV1(QStringLiteral("A"));
    const QString preis = version == 0 ? satz(1201, {{28, QStringLiteral("0000001234")}, {38, art}, {77, marke}})
                                       : preisV1(art, QStringLiteral("0000001234"), marke);
    const ExternerWarenkorbArtikelListe liste = lies({artikel, preis}, version, false);
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.first().listenpreis.toCent(), qint64(listenpreis));
    QCOMPARE(liste.first().einkaufspreis.toCent(), qint64(einkaufspreis));
    QCOMPARE(liste.first().pfand.toCent(), qint64(pfand));
}

// Quantities of work items are whole tenths in five digits: "00015" is 1.5, "00100" is 10.0 and
// "00007" is 0.7. Kind 1350 keeps them at 80, kind 1450 at 102.
void TestExterneWarenkorbFormate::tecDocArbeitswerte_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<double>("menge");
    QTest::newRow("1350 Zehntel") << satz(1350, {{10, QStringLiteral("AW1234")},
                                                 {20, QStringLiteral("Bremsbeläge ersetzen")},
                                                 {80, QStringLiteral("00015")}})
                                  << "AW1234" << "Bremsbeläge ersetzen" << 1.5;
    // QtTest checks each streamed value against the type of its column, so a whole quantity has to
    // be written 10.0, not 10.
    QTest::newRow("1350 zehn") << satz(1350, {{10, QStringLiteral("X")}, {80, QStringLiteral("00100")}}) << "X"
                               << "" << 10.0;
    // The two characters at 107, right behind the quantity, go in front of the text with a colon:
    // "VA" and "Achse prüfen" give "VA: Achse prüfen". If they are blank, as in the next row, the
    // colon is left out too.
    QTest::newRow("1450 mit Kennung") << satz(1450, {{10, QStringLiteral("AW9")}, {22, QStringLiteral("Achse prüfen")},
                                                     {102, QStringLiteral("00100")}, {107, QStringLiteral("VA")}})
                                      << "AW9" << "VA: Achse prüfen" << 10.0;
    QTest::newRow("1450 Kennung leer") << satz(1450, {{10, QStringLiteral("AW9")}, {22, QStringLiteral("Achse")},
                                                      {102, QStringLiteral("00007")}, {107, QStringLiteral("  ")}})
                                       << "AW9" << "Achse" << 0.7;
}

void TestExterneWarenkorbFormate::tecDocArbeitswerte()
{
    QFETCH(QString, zeile);
    QFETCH(QString, nummer);
    QFETCH(QString, beschreibung);
    QFETCH(double, menge);
    // The vehicle record in front is needed for the last check: without a known vehicle, an empty
    // one on the work item would prove nothing.
    const ExternerWarenkorbArtikelListe liste =
        lies({satz(1120, {{16, QStringLiteral("AUDI A4")}}), zeile}, 1, false);
    QCOMPARE(liste.size(), 1);
    const ExternerWarenkorbArtikel &a = liste.first();
    QCOMPARE(a.typ, int(ExternerWarenkorbArtikel::TypArbeitswert));
    QCOMPARE(a.artikelnummer, nummer);
    QCOMPARE(a.beschreibung, beschreibung);
    QCOMPARE(a.menge.toDouble(), menge);
    QCOMPARE(a.menge.getEinheit(), Menge::Arbeitswert);
    // Work items never take the vehicle over.
    QVERIFY(a.fahrzeug.isEmpty());
}

// Both layouts are filled in one record with different values, so reading at the wrong position is
// noticed: the supplier must be 10 and not 9999, the quantity 4 and not 7, and the dealer number
// stays empty despite the "HN" at 212.
void TestExterneWarenkorbFormate::tecDocAltesLayout()
{
    const ExternerWarenkorbArtikelListe liste =
        lies({satz(1200, {{10, QStringLiteral("ALT-1")}, {32, QStringLiteral("ATE")}, {42, QStringLiteral("Scheibe")},
                          {124, QStringLiteral("0010")}, {135, QStringLiteral("4")},
                          // where version 1 keeps supplier, quantity and dealer number
                          {184, QStringLiteral("9999")}, {204, QStringLiteral("7")}, {212, QStringLiteral("HN")}})},
             0, false);
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.first().einspeiserId, 10);
    QCOMPARE(liste.first().menge.toDouble(), 4.0);
    QVERIFY(liste.first().haendlernummer.isEmpty());
}

void TestExterneWarenkorbFormate::tecDocUnvollstaendigeSaetze()
{
    // Completing records before any article, a cut-off article, a kind that
    // is no number: nothing breaks, the cut article keeps what it has.
    const ExternerWarenkorbArtikelListe liste =
        lies({preisV1(QStringLiteral("002"), QStringLiteral("0000000100")), satz(1209, {{10, QStringLiteral("1")}}),
              satz(1451, {{25, QStringLiteral("x")}}), QStringLiteral("001ABCD"),
              satz(1200, {{10, QStringLiteral("TEIL-7")}, {32, QStringLiteral("FEBI")}}).left(34)},
             1, false);
    // The price, EAN and text that came too early are dropped, not kept for the next article,
    // which is why the text list is empty below.
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.first().artikelnummer, QStringLiteral("TEIL-7"));
    // The cut at 34 characters leaves only positions 32 and 33 of the maker, hence "FE". The
    // quantity at 204 is missing altogether and stays invalid instead of becoming 0.
    QCOMPARE(liste.first().hersteller, QStringLiteral("FE"));
    QVERIFY(!liste.first().menge.isValid());
    QVERIFY(liste.first().textzeilen.isEmpty());
}

// The digit before the extension decides, less two: 3 to 5 give versions 1 to 3. Upper or lower
// case and a leading path make no difference. Other names, including one with the digit 6, fall
// back to version 0, the old layout.
void TestExterneWarenkorbFormate::tecDocVersionAusDateiname_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("version");
    QTest::newRow("3") << "/a/TCDBEST3.TXT" << 1;
    QTest::newRow("4 klein") << "/a/tcdbest4.txt" << 2;
    QTest::newRow("5") << "TCDBEST5.Txt" << 3;
    QTest::newRow("ohne Ziffer") << "/a/korb.txt" << 0;
    QTest::newRow("6") << "/a/TCDBEST6.TXT" << 0;
}

void TestExterneWarenkorbFormate::tecDocVersionAusDateiname()
{
    QFETCH(QString, name);
    QFETCH(int, version);
    QCOMPARE(ExterneWarenkorbFormate::TecDocSatzLeser::getVersion(name), version);
}

void TestExterneWarenkorbFormate::centroZeilen()
{
    ExternerWarenkorbArtikelListe liste;
    // A line of exactly 289 characters is a part. The nine digits at 109 are cents, so "000000899"
    // is 8.99.
    ExterneWarenkorbFormate::leseCentroZeile(
        feste({{10, QStringLiteral("HN-100")}, {20, QStringLiteral("Ölfilter")}, {60, QStringLiteral("W 712/75")},
               {104, QStringLiteral("MANN")}, {109, QStringLiteral("000000899")}, {256, QStringLiteral("3")},
               {260, QStringLiteral("4011558000001")}},
              289),
        liste);
    // A line of 273 characters is a work item. Its quantity is written with a decimal comma, not
    // in tenths, and its text is split between 28 and 118.
    ExterneWarenkorbFormate::leseCentroZeile(
        feste({{20, QStringLiteral("1,5")}, {28, QStringLiteral("Ölwechsel")}, {118, QStringLiteral(" mit Filter")}},
              273),
        liste);
    // One character less or more than 289 makes the line unknown; both must be skipped, so the
    // list stays at two entries.
    ExterneWarenkorbFormate::leseCentroZeile(feste({{10, QStringLiteral("X")}}, 288), liste);
    ExterneWarenkorbFormate::leseCentroZeile(feste({{10, QStringLiteral("Y")}}, 290), liste);

    QCOMPARE(liste.size(), 2);
    const ExternerWarenkorbArtikel &a = liste.at(0);
    QCOMPARE(a.haendlernummer, QStringLiteral("HN-100"));
    QCOMPARE(a.beschreibung, QStringLiteral("Ölfilter"));
    QCOMPARE(a.artikelnummer, QStringLiteral("W 712/75"));
    QCOMPARE(a.hersteller, QStringLiteral("MANN"));
    QCOMPARE(a.listenpreis.toCent(), 899);
    QCOMPARE(a.menge.toDouble(), 3.0);
    QCOMPARE(a.ean, QStringLiteral("4011558000001"));
    const ExternerWarenkorbArtikel &w = liste.at(1);
    QCOMPARE(w.typ, int(ExternerWarenkorbArtikel::TypArbeitswert));
    QCOMPARE(w.menge.toDouble(), 1.5);
    QCOMPARE(w.menge.getEinheit(), Menge::Arbeitswert);
    // Both halves of the text lose their outer blanks before they are joined, so the blank in
    // front of "mit" does not survive.
    QCOMPARE(w.beschreibung, QStringLiteral("Ölwechselmit Filter"));
}

// A row needs at least seven fields and its tag in capitals in the first one; blanks around the
// row do not matter. The fields differ by tag: a PART has its number in the third and its text in
// the sixth, a TIME its text in the third and its number in the fourth. Both keep the quantity in
// the fifth.
void TestExterneWarenkorbFormate::scaniaZeilen_data()
{
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<int>("typ"); // -1: skipped
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<double>("menge");
    QTest::newRow("Teil") << "<PART>;1; 1234567 ;x;2;Luftfilter   Einsatz;y" << 0 << "1234567"
                          << "Luftfilter Einsatz" << 2.0;
    QTest::newRow("Zeit eingerückt") << "  <TIME>;1;Motor  prüfen;T-100;1,5;z;w  " << 1 << "T-100" << "Motor prüfen"
                                     << 1.5;
    QTest::newRow("zu wenig Felder") << "<PART>;1;9;x;2;zu kurz" << -1 << "" << "" << 0.0;
    QTest::newRow("beginnt mit Trenner") << ";<TIME>;1;a;b;c;d;e" << -1 << "" << "" << 0.0;
    QTest::newRow("Kleinschreibung") << "<time>;1;a;b;1;c;d" << -1 << "" << "" << 0.0;
    // Six separators make seven fields, which is enough: the row becomes an article with empty
    // texts and quantity 0.
    QTest::newRow("Teil mit Leerfeldern") << "<PART>;;;;;;" << 0 << "" << "" << 0.0;
}

void TestExterneWarenkorbFormate::scaniaZeilen()
{
    QFETCH(QString, zeile);
    QFETCH(int, typ);
    QFETCH(QString, nummer);
    QFETCH(QString, beschreibung);
    QFETCH(double, menge);
    ExternerWarenkorbArtikelListe liste;
    ExterneWarenkorbFormate::leseScaniaZeile(zeile, liste);
    // For skipped rows the other columns are only fillers, and first() on the empty list would not
    // be allowed, so the test ends here.
    if (typ < 0) {
        QVERIFY(liste.isEmpty());
        return;
    }
    QCOMPARE(liste.size(), 1);
    const ExternerWarenkorbArtikel &a = liste.first();
    QCOMPARE(a.typ, typ);
    QCOMPARE(a.artikelnummer, nummer);
    QCOMPARE(a.beschreibung, beschreibung);
    QCOMPARE(a.menge.toDouble(), menge);
    // The row holds no maker and no separate dealer number: the reader sets a fixed maker and uses
    // the article number for both.
    if (typ == 0) {
        QCOMPARE(a.hersteller, QStringLiteral("Scania"));
        QCOMPARE(a.haendlernummer, nummer);
    } else {
        QCOMPARE(a.menge.getEinheit(), Menge::Arbeitswert);
    }
}

void TestExterneWarenkorbFormate::repDocPaesse()
{
    ExternerWarenkorbArtikelListe liste;
    // The kinds are mixed on purpose, with the article between the repair times, so that the order
    // of the result can only come from separate passes. The list price carries extra characters
    // after the number, which must not disturb the amount.
    ExterneWarenkorbFormate::leseRepDoc(xml(QByteArrayLiteral(
        "<B><RepairTime><Text>Vorn</Text><RepairTimeNo>RT-1</RepairTimeNo><Amount>1,2</Amount></RepairTime>"
        "<CustomRepairTime><Text>Eigen</Text><RepairTimeNo>C</RepairTimeNo><Amount>0,5</Amount></CustomRepairTime>"
        "<Article><Text>Scheibe</Text><ArticleHLK>ATE</ArticleHLK><ArticleNumber> 24.01 </ArticleNumber>"
        "<Amount>2</Amount><EANs><EAN>111</EAN><EAN>222</EAN></EANs><NetUnitPrice>45,50</NetUnitPrice>"
        "<OriginalNetUnitPrice>79,90 \xe2\x82\xac</OriginalNetUnitPrice></Article>"
        "<RepairTime><Text>Hinten</Text><RepairTimeNo>RT-2</RepairTimeNo><Amount>3</Amount></RepairTime></B>")),
                                        liste);
    // Articles come first, then RepairTime, then CustomRepairTime, each in document order. RT-2
    // therefore precedes C, although C stands earlier in the document.
    QCOMPARE(liste.size(), 4);
    QCOMPARE(liste.at(0).typ, 0);
    QCOMPARE(liste.at(0).artikelnummer, QStringLiteral(" 24.01 ")); // taken as it stands
    // Of several EAN elements the first one counts.
    QCOMPARE(liste.at(0).ean, QStringLiteral("111"));
    QCOMPARE(liste.at(0).einkaufspreis.toCent(), 4550);
    QCOMPARE(liste.at(0).listenpreis.toCent(), 7990);
    QCOMPARE(liste.at(0).menge.toDouble(), 2.0);
    QCOMPARE(liste.at(1).artikelnummer, QStringLiteral("RT-1"));
    QCOMPARE(liste.at(1).menge.toDouble(), 1.2);
    QCOMPARE(liste.at(2).artikelnummer, QStringLiteral("RT-2"));
    QCOMPARE(liste.at(3).artikelnummer, QStringLiteral("C"));
    QCOMPARE(liste.at(3).typ, 1);
}

void TestExterneWarenkorbFormate::autoteilepilot()
{
    ExternerWarenkorbArtikelListe liste;
    ExterneWarenkorbFormate::leseAutoteilepilot(
        xml(QByteArrayLiteral("<C><Article><Description>Luftfilter</Description>"
                              "<ManufacturerDesignation>MANN</ManufacturerDesignation>"
                              "<ManufacturerArticleNo>C 27</ManufacturerArticleNo><Quantity>1</Quantity>"
                              "<UnitPurchasePrice>12,34</UnitPurchasePrice>"
                              "<RecommendedRetailPrice>19,99</RecommendedRetailPrice></Article>"
                              "<Article><ManufacturerArticleNo>W</ManufacturerArticleNo></Article></C>")),
        liste);
    // An article with nothing but a number still gets an entry; missing elements do not drop it.
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(0).hersteller, QStringLiteral("MANN"));
    QCOMPARE(liste.at(0).einkaufspreis.toCent(), 1234);
    QCOMPARE(liste.at(0).listenpreis.toCent(), 1999);
    QCOMPARE(liste.at(1).artikelnummer, QStringLiteral("W"));
    QVERIFY(!liste.at(1).menge.isValid()); // no quantity element
}

// Parts come before work in the result, although the Work element stands first in the document.
// Producer and price values are taken from nested elements.
void TestExterneWarenkorbFormate::armin()
{
    ExternerWarenkorbArtikelListe liste;
    ExterneWarenkorbFormate::leseArmin(
        xml(QByteArrayLiteral("<Cart><Work><Description>Tauschen</Description><Time>2,5</Time></Work>"
                              "<Part><Description>Pumpe</Description><Producer><Number>101</Number><Name>SKF</Name>"
                              "</Producer><ArticleNumber><Full>VKPC 81230</Full></ArticleNumber><EAN>73</EAN>"
                              "<Quantity>1</Quantity><Price><Purchase>55,10</Purchase><Sale>89,00</Sale></Price></Part>"
                              "<Part><Producer><Number>x</Number></Producer></Part></Cart>")),
        liste);
    QCOMPARE(liste.size(), 3);
    QCOMPARE(liste.at(0).einspeiserId, 101);
    QCOMPARE(liste.at(0).hersteller, QStringLiteral("SKF"));
    QCOMPARE(liste.at(0).artikelnummer, QStringLiteral("VKPC 81230"));
    QCOMPARE(liste.at(0).einkaufspreis.toCent(), 5510);
    QCOMPARE(liste.at(0).listenpreis.toCent(), 8900);
    // A producer number that is not numeric gives supplier 0, and the part itself stays in the
    // list.
    QCOMPARE(liste.at(1).einspeiserId, 0);
    QCOMPARE(liste.at(2).typ, 1);
    QCOMPARE(liste.at(2).menge.toDouble(), 2.5);
}

// Provides a main() without a GUI application, so the test runs without a display. The moc output
// is included after it because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestExterneWarenkorbFormate)
#include "tst_externewarenkorbformate.moc"
