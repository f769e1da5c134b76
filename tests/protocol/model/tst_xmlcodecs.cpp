/*
 * Runs the text codecs for prices, rates, quantities, weights, dates, whole numbers and flags
 * against tables of input and expected output, then uses the attribute helpers on real DOM
 * elements. A reader for amounts returns a value together with a validity flag, and the tables fix
 * which texts count as a valid zero and which as unreadable. Some results are also compared with a
 * general routine such as the Preis constructor, QDate::toString or QString::toInt, so that codec
 * and routine cannot drift apart. The closing test covers a sales and purchase price read from one
 * element.
 */
#include "protocol/model/vkekpreis.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tzdates.h"
#include "utils/tznumbers.h"

#include <QtTest>

// The wire forms of amounts, weights and dates, read and written from tables,
// and the attribute helpers of the content classes.
class TestXmlCodecs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void preisToXml_data();
    void preisToXml();
    void preisFromXml_data();
    void preisFromXml();
    void prozentFromXml_data();
    void prozentFromXml();
    void mengeFromXml_data();
    void mengeFromXml();
    void zahlOhneSinn_data();
    void zahlOhneSinn();
    void gewicht_data();
    void gewicht();
    void dates_data();
    void dates();
    void datesLikeQDate();
    void datumFromXml_data();
    void datumFromXml();
    void amountRoundTrip_data();
    void amountRoundTrip();
    void attributes();
    void wholeNumbersAndFlags_data();
    void wholeNumbersAndFlags();
    void vkEkPreis();
};

// Has to run before the codecs are used: the C locale becomes Qt's default while Tz is given the
// German one, so neither depends on the system.
void TestXmlCodecs::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestXmlCodecs::preisToXml_data()
{
    QTest::addColumn<double>("wert");
    QTest::addColumn<QString>("signifikant");
    QTest::addColumn<QString>("fest");

    QTest::newRow("whole") << 12.0 << "12" << "12,00";
    QTest::newRow("one decimal") << 12.5 << "12,5" << "12,50";
    QTest::newRow("small") << 0.05 << "0,05" << "0,05";
    QTest::newRow("rounds up") << 12.345 << "12,35" << "12,35";
    QTest::newRow("half just below in binary") << 12.005 << "12,01" << "12,01";
    QTest::newRow("rounds to whole") << 12.999 << "13" << "13,00";
    QTest::newRow("negative") << -3.456 << "-3,46" << "-3,46";
    QTest::newRow("rounds to zero") << 0.004 << "0" << "0,00";
    // The sign must go when the rounded amount is zero; "-0" is not a permitted form.
    QTest::newRow("negative rounds to zero, no sign") << -0.004 << "0" << "0,00";
    QTest::newRow("zero") << 0.0 << "0" << "0,00";
    QTest::newRow("no grouping") << 1234567.891 << "1234567,89" << "1234567,89";
    // As a double, 2.675 is slightly less than its decimal text, so rounding the binary value
    // directly would give 2.67. The expected result rounds the decimal value, away from zero.
    QTest::newRow("negative half") << -2.675 << "-2,68" << "-2,68";
}

// The test slots bear the names of the free functions and hide them inside the class, so the calls
// need the leading colons. Without them the name would refer to the slot.
void TestXmlCodecs::preisToXml()
{
    QFETCH(double, wert);
    QFETCH(QString, signifikant);
    QFETCH(QString, fest);

    QCOMPARE(::preisToXml(Preis(wert)), signifikant);
    QCOMPARE(preisToXmlFixed(Preis(wert)), fest);
    // Percentages, VAT rates and quantities share the formatter.
    QCOMPARE(prozentToXml(Prozent(wert)), signifikant);
    QCOMPARE(::preisToXml(Menge(wert, Menge::Kilogramm)), signifikant);

    // The validity flag is not consulted.
    Preis ungueltig(QStringLiteral("x"));
    QVERIFY(!ungueltig.isValid());
    // An unreadable price is therefore written like a real zero, and the difference is lost. Code
    // that needs it has to ask isValid() before writing.
    QCOMPARE(::preisToXml(ungueltig), QStringLiteral("0"));
}

// Decides between a valid zero and an unreadable text: an empty text or a lone minus is a valid 0,
// letters without digits are invalid. Points are taken as grouping, so "1.234,5" is 1234.5, and
// currency marks are ignored.
void TestXmlCodecs::preisFromXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("decimal comma") << "12,5" << 12.5 << true;
    QTest::newRow("two decimals") << "1234567,89" << 1234567.89 << true;
    QTest::newRow("whole") << "12" << 12.0 << true;
    QTest::newRow("negative") << "-3,46" << -3.46 << true;
    QTest::newRow("empty is a valid zero") << "" << 0.0 << true;
    QTest::newRow("minus alone is a valid zero") << "-" << 0.0 << true;
    QTest::newRow("blanks around") << " 7,25 " << 7.25 << true;
    QTest::newRow("leading plus") << "+3" << 3.0 << true;
    QTest::newRow("grouped") << "1.234,5" << 1234.5 << true;
    QTest::newRow("currency mark") << "12,50 €" << 12.5 << true;
    QTest::newRow("currency word") << "EUR 4,90" << 4.9 << true;
    QTest::newRow("no digits") << "abc" << 0.0 << false;
    QTest::newRow("comma without decimals") << "5," << 5.0 << true;
}

void TestXmlCodecs::preisFromXml()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    QFETCH(bool, gueltig);

    const Preis preis = ::preisFromXml(text);
    QCOMPARE(preis.isValid(), gueltig);
    // The value is compared with the table only for valid rows. The comparison with the
    // constructor below covers flag and value of the invalid ones too.
    if (gueltig)
        QCOMPARE(preis.toCent(), Preis(wert).toCent());
    // The fast path for the plain wire form gives what the general parser gives.
    const Preis allgemein(text);
    QCOMPARE(preis.isValid(), allgemein.isValid());
    QCOMPARE(preis.toDouble(), allgemein.toDouble());
}

// One percent sign, attached or after a blank, is tolerated; a second one makes the text
// unreadable. As with prices, an empty text is a valid zero.
void TestXmlCodecs::prozentFromXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("plain") << "19" << 19.0 << true;
    QTest::newRow("decimal") << "7,5" << 7.5 << true;
    QTest::newRow("blanks and sign") << "  19 % " << 19.0 << true;
    QTest::newRow("sign attached") << "2,5%" << 2.5 << true;
    QTest::newRow("negative") << "-10" << -10.0 << true;
    QTest::newRow("empty is a valid zero") << "" << 0.0 << true;
    QTest::newRow("no digits") << "viel" << 0.0 << false;
    QTest::newRow("two signs") << "5%%" << 0.0 << false;
}

void TestXmlCodecs::prozentFromXml()
{
    QFETCH(QString, text);
    QFETCH(double, wert);
    QFETCH(bool, gueltig);

    const Prozent prozent = ::prozentFromXml(text);
    QCOMPARE(prozent.isValid(), gueltig);
    if (gueltig)
        QCOMPARE(prozent.toDouble(), wert);
    // VAT rates take flag and value over.
    const MehrwertSteuer mwst = mwstFromXml(text);
    QCOMPARE(mwst.toDouble(), prozent.toDouble());
    // For the negative row only the value of the VAT rate is compared; its validity is left open.
    if (wert >= 0.0)
        QCOMPARE(mwst.isValid(), gueltig);
}

// Unlike prices and percentages, an empty text is an invalid quantity. A unit word in the text is
// dropped and does not choose the unit.
void TestXmlCodecs::mengeFromXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("einheit");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("gueltig");

    QTest::newRow("pieces") << "3" << int(Menge::Stueck) << 3.0 << true;
    QTest::newRow("kilograms") << "2,5" << int(Menge::Kilogramm) << 2.5 << true;
    QTest::newRow("unit word dropped") << "10 Stück" << int(Menge::Stueck) << 10.0 << true;
    QTest::newRow("negative") << "-1,25" << int(Menge::Liter) << -1.25 << true;
    // In hundredths this is 2147483647, the largest signed 32-bit number.
    QTest::newRow("largest") << "21474836,47" << int(Menge::Stueck) << 21474836.47 << true;
    QTest::newRow("empty") << "" << int(Menge::Stueck) << 0.0 << false;
    QTest::newRow("no digits") << "viele" << int(Menge::Stueck) << 0.0 << false;
}

void TestXmlCodecs::mengeFromXml()
{
    QFETCH(QString, text);
    QFETCH(int, einheit);
    QFETCH(double, wert);
    QFETCH(bool, gueltig);

    const Menge menge = ::mengeFromXml(text, static_cast<Menge::Einheit>(einheit));
    QCOMPARE(menge.isValid(), gueltig);
    // The unit comes from the argument and is kept even when the text cannot be read.
    QCOMPARE(int(menge.getEinheit()), einheit);
    if (gueltig)
        QCOMPARE(menge.toDouble(), wert);
}

// Covers words that a general number parser may accept, powers of ten that a double can hold but
// no amount may reach, and twenty digits, which exceed a signed 64-bit integer. The last row is a
// single cent above 1,000,000,000,000 and is refused as well.
void TestXmlCodecs::zahlOhneSinn_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("inf") << "inf";
    QTest::newRow("-inf") << "-inf";
    QTest::newRow("NaN") << "NaN";
    QTest::newRow("1e308") << "1e308";
    QTest::newRow("1e99") << "1e99";
    QTest::newRow("zwanzig Ziffern") << "99999999999999999999";
    QTest::newRow("zwanzig Ziffern negativ") << "-99999999999999999999";
    QTest::newRow("knapp über einer Billion") << "1000000000000,01";
}

// A figure from outside that no price, rate or quantity can be is read as an
// invalid 0, by every reader: it never reaches a line or a total.
void TestXmlCodecs::zahlOhneSinn()
{
    // The cents are checked along with the flag, because code that ignores the flag would go on
    // calculating with the value. It has to be exactly 0.
    QFETCH(QString, text);
    const Preis preis = ::preisFromXml(text);
    QVERIFY(!preis.isValid());
    QCOMPARE(preis.toCent(), qint64(0));
    const Prozent prozent = ::prozentFromXml(text);
    QVERIFY(!prozent.isValid());
    QCOMPARE(prozent.toCent(), qint64(0));
    QVERIFY(!::mwstFromXml(text).isValid());
    const Menge menge = ::mengeFromXml(text, Menge::Stueck);
    QVERIFY(!menge.isValid());
    QCOMPARE(menge.toCent(), qint64(0));
    // A quantity built directly from text, without the XML reader, has to refuse the same figures.
    const Menge getippt(text);
    QVERIFY(!getippt.isValid());
    QCOMPARE(getippt.toCent(), qint64(0));
}

// Weights are whole grams. Decimals are rounded when read, so "1250,5" becomes 1251 and "99,4"
// becomes 99, and an empty text is 0 g.
void TestXmlCodecs::gewicht_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gramm");
    QTest::addColumn<QString>("geschrieben");

    QTest::newRow("grams") << "1250" << 1250 << "1250";
    QTest::newRow("negative") << "-500" << -500 << "-500";
    QTest::newRow("rounded up") << "1250,5" << 1251 << "1251";
    QTest::newRow("rounded down") << "99,4" << 99 << "99";
    QTest::newRow("unit word") << " 12 g" << 12 << "12";
    QTest::newRow("empty") << "" << 0 << "0";
    QTest::newRow("large, no grouping") << "1500000" << 1500000 << "1500000";
}

void TestXmlCodecs::gewicht()
{
    QFETCH(QString, text);
    QFETCH(int, gramm);
    QFETCH(QString, geschrieben);

    const Gewicht gewicht = gewichtFromXml(text);
    QCOMPARE(gewicht.getGramm(), gramm);
    QCOMPARE(gewichtToXml(gewicht), geschrieben);
    // After the first read the fraction is gone, so writing and reading again must not change the
    // weight.
    QCOMPARE(gewichtFromXml(gewichtToXml(gewicht)), gewicht);
}

// Several notations are read, but a single one is written. Two-digit years are placed in a
// century: 26 becomes 2026 and 99 becomes 1999. A time after the date is dropped, and an
// unreadable text gives a null date, which is written as an empty text.
void TestXmlCodecs::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("geschrieben");

    QTest::newRow("iso") << "2026-03-05" << QDate(2026, 3, 5) << "2026-03-05";
    QTest::newRow("iso with time") << "2026-03-05 12:00:00" << QDate(2026, 3, 5) << "2026-03-05";
    QTest::newRow("german short year") << "05.03.26" << QDate(2026, 3, 5) << "2026-03-05";
    QTest::newRow("german year of the last century") << "05.03.99" << QDate(1999, 3, 5) << "1999-03-05";
    QTest::newRow("compact") << "20260305" << QDate(2026, 3, 5) << "2026-03-05";
    QTest::newRow("nonsense") << "bald" << QDate() << "";
    QTest::newRow("empty") << "" << QDate() << "";
}

void TestXmlCodecs::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, datum);
    QFETCH(QString, geschrieben);

    QCOMPARE(dateFromXml(text), datum);
    QCOMPARE(dateToXml(datum), geschrieben);
    // For an invalid date the two writers differ: dateToXml gives an empty text, this function a
    // date of zeros. They cannot be swapped for each other.
    if (!datum.isValid())
        QCOMPARE(Tz::dateToIsoString(datum), QStringLiteral("0000-00-00"));
}

// Every day from 999 to 10000 as QDate's own formatter writes it.
void TestXmlCodecs::datesLikeQDate()
{
    // The range starts before year 1000 and ends after year 9999, so it includes both changes in
    // the number of digits of the year.
    for (QDate datum(999, 12, 1); datum <= QDate(10000, 1, 31); datum = datum.addDays(1)) {
        const QString erwartet = datum.toString(QStringLiteral("yyyy-MM-dd"));
        // The loop covers more than three million days, so the test macro is only entered on a
        // mismatch, to report it.
        if (dateToXml(datum) != erwartet)
            QCOMPARE(dateToXml(datum), erwartet);
    }
    // Years far outside the loop, one with a single digit and one before the common era, must
    // match QDate as well.
    QCOMPARE(dateToXml(QDate(5, 1, 2)), QDate(5, 1, 2).toString(QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(dateToXml(QDate(-44, 3, 15)), QDate(-44, 3, 15).toString(QStringLiteral("yyyy-MM-dd")));
}

// The difference is how many seconds the server's clock is ahead, and it is subtracted: 10:00:30
// with 30 gives 10:00:00, with -90 it gives 10:02:00. The date moves along, so 00:00:10 less 20
// seconds is 23:59:50 on the day before.
void TestXmlCodecs::datumFromXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zeitDifferenz");
    QTest::addColumn<QString>("lokal");

    QTest::newRow("no difference") << "2026-03-05 10:00:30" << 0 << "2026-03-05 10:00:30";
    QTest::newRow("server ahead") << "2026-03-05 10:00:30" << 30 << "2026-03-05 10:00:00";
    QTest::newRow("server behind") << "2026-03-05 10:00:30" << -90 << "2026-03-05 10:02:00";
    QTest::newRow("over midnight") << "2026-03-05 00:00:10" << 20 << "2026-03-04 23:59:50";
    QTest::newRow("blanks around") << "  2026-03-05 10:00:30 " << 0 << "2026-03-05 10:00:30";
    QTest::newRow("unreadable") << "gestern" << 30 << "0000-00-00 ";
}

void TestXmlCodecs::datumFromXml()
{
    QFETCH(QString, text);
    QFETCH(int, zeitDifferenz);
    QFETCH(QString, lokal);

    const Datum datum = ::datumFromXml(text, zeitDifferenz);
    // Only as many characters as the expected text has are compared. For the unreadable row this
    // checks the date of zeros and leaves the time after it open.
    QCOMPARE(datum.toIsoString().left(lokal.size()), lokal);
    if (zeitDifferenz == 0)
        QCOMPARE(datum.toIsoString(), text.trimmed());
}

void TestXmlCodecs::amountRoundTrip_data()
{
    QTest::addColumn<double>("wert");

    // The row names come from QString::number with its six significant digits, so the two largest
    // amounts appear in exponent form in the test output.
    for (double wert : {0.0, 0.01, -0.01, 0.1, 1.0, 4.9, 12.35, -99.99, 1000.0, 21474836.47, -21474836.48})
        QTest::newRow(qPrintable(QString::number(wert))) << wert;
}

// Both written forms must lead back to the same cents. Cents are compared because a value like
// 12.35 has no exact binary form.
void TestXmlCodecs::amountRoundTrip()
{
    QFETCH(double, wert);

    QCOMPARE(::preisFromXml(::preisToXml(Preis(wert))).toCent(), Preis(wert).toCent());
    QCOMPARE(::preisFromXml(preisToXmlFixed(Preis(wert))).toCent(), Preis(wert).toCent());
    QCOMPARE(::prozentFromXml(prozentToXml(Prozent(wert))).toCent(), Prozent(wert).toCent());
    const Menge menge(wert, Menge::Meter);
    const Menge gelesen = ::mengeFromXml(::preisToXml(menge), Menge::Meter);
    QVERIFY(gelesen.isValid());
    QCOMPARE(gelesen.toCent(), menge.toCent());
}

// Walks through the helpers on one element: creating and recognising it, setting and reading
// attributes, leaving optional ones out, and the texts accepted as a flag.
void TestXmlCodecs::attributes()
{
    QDomDocument document;
    QDomElement element = createXmlElement(document, XmlElement::Position);
    QCOMPARE(element.tagName(), QStringLiteral("position"));
    QVERIFY(isXmlElement(element, XmlElement::Position));
    QVERIFY(!isXmlElement(element, XmlElement::Sonderkosten));
    // A null element matches no name, so callers need no separate null check before this one.
    QVERIFY(!isXmlElement(QDomElement(), XmlElement::Position));
    // The element is created, not appended.
    QVERIFY(element.parentNode().isNull());

    setXmlAttribut(element, XmlAttribute::Id, 42);
    setXmlAttribut(element, XmlAttribute::Artikelnummer, QStringLiteral("OC 90"));
    setXmlFlag(element, XmlAttribute::Paketfaehig, true);
    setXmlFlag(element, XmlAttribute::Sperrgut, false);
    QCOMPARE(element.attribute(QStringLiteral("id")), QStringLiteral("42"));
    QCOMPARE(element.attribute(QStringLiteral("artikelnummer")), QStringLiteral("OC 90"));
    QCOMPARE(element.attribute(QStringLiteral("paketfaehig")), QStringLiteral("T"));
    QCOMPARE(element.attribute(QStringLiteral("sperrgut")), QStringLiteral("F"));

    QCOMPARE(xmlInt(element, XmlAttribute::Id), 42);
    QVERIFY(xmlBool(element, XmlAttribute::Paketfaehig));
    QVERIFY(!xmlBool(element, XmlAttribute::Sperrgut));
    // A missing flag reads as false and a missing text as empty. hasXmlAttribut() is what tells a
    // missing attribute from one that is really set to that value.
    QVERIFY(!xmlBool(element, XmlAttribute::Gefahrgut));
    QVERIFY(!hasXmlAttribut(element, XmlAttribute::Gefahrgut));
    QCOMPARE(xmlAttribut(element, XmlAttribute::Gefahrgut), QString());
    // Not a whole number: 0.
    QCOMPARE(xmlInt(element, XmlAttribute::Artikelnummer), 0);

    // Optional attributes.
    setXmlAttributWennNichtLeer(element, XmlAttribute::Bemerkung, QString());
    setXmlAttributWennPositiv(element, XmlAttribute::Einspeiserid, 0);
    setXmlAttributWennPositiv(element, XmlAttribute::Artikelid, -3);
    QVERIFY(!hasXmlAttribut(element, XmlAttribute::Bemerkung));
    QVERIFY(!hasXmlAttribut(element, XmlAttribute::Einspeiserid));
    QVERIFY(!hasXmlAttribut(element, XmlAttribute::Artikelid));
    // Not empty is meant literally here: a single blank is written and comes back untrimmed.
    setXmlAttributWennNichtLeer(element, XmlAttribute::Bemerkung, QStringLiteral(" "));
    setXmlAttributWennPositiv(element, XmlAttribute::Einspeiserid, 7);
    QCOMPARE(xmlAttribut(element, XmlAttribute::Bemerkung), QStringLiteral(" "));
    QCOMPARE(xmlInt(element, XmlAttribute::Einspeiserid), 7);

    // The accepted words are German and English, in upper or lower case, and blanks around them do
    // not matter.
    const QStringList ja = {QStringLiteral("ja"), QStringLiteral("Yes"), QStringLiteral("j"), QStringLiteral("Y"),
                            QStringLiteral("true"), QStringLiteral("t"), QStringLiteral(" 1 ")};
    for (const QString &text : ja) {
        element.setAttribute(QStringLiteral("gefahrgut"), text);
        QVERIFY2(xmlBool(element, XmlAttribute::Gefahrgut), qPrintable(text));
    }
    // A text that is not recognised, such as "x", is simply false; it is not reported as an error.
    const QStringList nein = {QStringLiteral("F"), QStringLiteral("nein"), QStringLiteral("0"), QStringLiteral("x"),
                              QString()};
    for (const QString &text : nein) {
        element.setAttribute(QStringLiteral("gefahrgut"), text);
        // The text is passed on as the message, so a failure shows which entry of the list caused
        // it.
        QVERIFY2(!xmlBool(element, XmlAttribute::Gefahrgut), qPrintable(text));
    }
}

// Ids, counts and flags are read without a copy of the text: every text
// gives what the general reading (QString::toInt, Tz::stringToBool) gives.
void TestXmlCodecs::wholeNumbersAndFlags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("zahl");
    QTest::addColumn<bool>("flag");

    QTest::newRow("digit") << "7" << 7 << false;
    QTest::newRow("leading zeros") << "0090" << 90 << false;
    // Any number of up to nine digits fits into an int; with ten digits it depends on the value,
    // which the next two rows show.
    QTest::newRow("nine digits") << "999999999" << 999999999 << false;
    QTest::newRow("largest int") << "2147483647" << 2147483647 << false;
    // One above the largest int gives 0 and is neither cut to the maximum nor wrapped.
    QTest::newRow("beyond int") << "2147483648" << 0 << false;
    QTest::newRow("negative") << "-42" << -42 << false;
    QTest::newRow("plus sign") << "+5" << 5 << false;
    QTest::newRow("blanks") << " 12 " << 12 << false;
    QTest::newRow("letters after digits") << "12a" << 0 << false;
    QTest::newRow("decimal comma") << "1,5" << 0 << false;
    // The expected value comes from QString::toInt itself, so the row demands agreement with it,
    // whatever it makes of these digits.
    QTest::newRow("arabic-indic digits") << QStringLiteral("\u0661\u0662") << QStringLiteral("\u0661\u0662").toInt() << false;
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("null") << QString() << 0 << false;
    QTest::newRow("T") << "T" << 0 << true;
    QTest::newRow("F") << "F" << 0 << false;
    QTest::newRow("t") << "t" << 0 << true;
    QTest::newRow("f") << "f" << 0 << false;
    QTest::newRow("T with blank") << " T" << 0 << true;
    // Here number and flag are both set. Other numbers are not true: "7" above reads as false.
    QTest::newRow("one") << "1" << 1 << true;
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("ja") << "Ja" << 0 << true;
    QTest::newRow("X") << "X" << 0 << false;
}

void TestXmlCodecs::wholeNumbersAndFlags()
{
    QFETCH(QString, text);
    QFETCH(int, zahl);
    QFETCH(bool, flag);

    QCOMPARE(intFromXml(text), zahl);
    QCOMPARE(intFromXml(text), text.toInt(nullptr, 10));
    QCOMPARE(boolFromXml(text), flag);
    QCOMPARE(boolFromXml(text), Tz::stringToBool(text));

    // The same texts now go through attributes of an element, to show that the helpers give the
    // same results as the plain functions.
    QDomDocument document;
    QDomElement element = createXmlElement(document, XmlElement::Artikel);
    element.setAttribute(QStringLiteral("id"), text);
    element.setAttribute(QStringLiteral("gefahrgut"), text);
    QCOMPARE(xmlInt(element, XmlAttribute::Id), zahl);
    QCOMPARE(xmlBool(element, XmlAttribute::Gefahrgut), flag);
}

// The three parts are read independently, each with its own validity: the unreadable percentage
// "x" is invalid, while the two prices beside it arrive as 590 and 410 cents.
void TestXmlCodecs::vkEkPreis()
{
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("nachnahme"));
    element.setAttribute(QStringLiteral("vkpreis"), QStringLiteral("5,9"));
    element.setAttribute(QStringLiteral("ekpreis"), QStringLiteral("4,10"));
    element.setAttribute(QStringLiteral("ekprozent"), QStringLiteral("x"));

    VkEkPreis preis = VkEkPreis::fromXml(element);
    QCOMPARE(preis.getVkpreis().toCent(), 590);
    QCOMPARE(preis.getEkpreis().toCent(), 410);
    QVERIFY(!preis.getEkprozent().isValid());

    preis.setEkprozent(Prozent(30.0));
    // A lone minus is a valid zero for the price constructor too, so this sets the purchase price
    // to 0 and does not make it invalid.
    preis.setEkpreis(Preis(QStringLiteral("-")));
    QVERIFY(preis.getEkprozent().isValid());
    QCOMPARE(preis.getEkprozent().toDouble(), 30.0);
    QVERIFY(preis.getEkpreis().isValid());
    QCOMPARE(preis.getEkpreis().toCent(), 0);
}

QTEST_GUILESS_MAIN(TestXmlCodecs)
#include "tst_xmlcodecs.moc"
