/*
 * Checks the static helpers that clean up, classify and format vehicle numbers and licence plates,
 * and the setters and lists of a vehicle. The cleaning step matters to the rest, as numbers are
 * accepted with blanks, points or small letters and still recognised. For the setters, the main
 * question is which of them mark the vehicle as changed: some do so when the stored value really
 * differs, others never do in these tests.
 */
#include "protocol/model/fahrzeug.h"

#include <QtTest>

class TestFahrzeug : public QObject
{
    Q_OBJECT

private slots:
    void normalizedNummer_data();
    void normalizedNummer();
    void nummerTyp_data();
    void nummerTyp();
    void formatNummer_data();
    void formatNummer();
    void formatKennzeichen_data();
    void formatKennzeichen();
    void markierendeSetter();
    void nichtMarkierendeSetter();
    void hubraumElektromotor();
    void nummerTypName();
    void listen();
};

void TestFahrzeug::normalizedNummer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");
    // Blanks, points and commas are removed wherever they stand, not just at the ends, and letters
    // become capitals.
    QTest::newRow("blanks") << " 0603  abc " << "0603ABC";
    QTest::newRow("points and commas") << "0603.abc,123" << "0603ABC123";
    QTest::newRow("empty") << "" << "";
}

void TestFahrzeug::normalizedNummer()
{
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    QCOMPARE(Fahrzeug::normalizedNummer(text), erwartet);
    // The second variant changes its argument in place, so it gets a copy. Both must give the same
    // result.
    QString kopie = text;
    Fahrzeug::normalizeNummer(kopie);
    QCOMPARE(kopie, erwartet);
}

void TestFahrzeug::nummerTyp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("typ");
    QTest::addColumn<bool>("kba");
    QTest::addColumn<bool>("natcode");
    // Type 1 is four digits and three further characters, with or without a type part; type 2 is
    // six digits; 0 is neither. Separators do not count: "0603.ahx" becomes 0603AHX, which has
    // seven characters.
    QTest::newRow("seven characters") << "1234abc" << 1 << true << false;
    QTest::newRow("with type part") << "1234 ABC 12345X" << 1 << true << false;
    QTest::newRow("points") << "0603.ahx" << 1 << true << false;
    QTest::newRow("natcode") << "123456" << 2 << false << true;
    QTest::newRow("natcode with blank") << "123 456" << 2 << false << true;
    QTest::newRow("five characters") << "12345" << 0 << false << false;
    // With a type part the number has 13 characters, as in 1234ABC12345X. Three characters after
    // the first seven are too few, and the number is refused as a whole rather than cut to its
    // valid start.
    QTest::newRow("short type part") << "1234ABC123" << 0 << false << false;
    QTest::newRow("umlaut") << "1234ÄBC" << 0 << false << false;
    QTest::newRow("empty") << "" << 0 << false << false;
}

void TestFahrzeug::nummerTyp()
{
    QFETCH(QString, text);
    QFETCH(int, typ);
    QFETCH(bool, kba);
    QFETCH(bool, natcode);
    QCOMPARE(Fahrzeug::getNummerTyp(text), typ);
    QCOMPARE(Fahrzeug::isKbaNummer(text), kba);
    QCOMPARE(Fahrzeug::isNatcode(text), natcode);
    // A number is valid only for its own type. Type 0 is never valid, so "unknown" cannot be
    // confirmed by asking for it, as the next line checks for each row.
    QCOMPARE(Fahrzeug::isValidNummer(text, typ), typ != 0);
    QVERIFY(!Fahrzeug::isValidNummer(text, 0));
}

void TestFahrzeug::formatNummer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kurz");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("kba long") << "1234abc" << false << "1234 ABC";
    QTest::newRow("kba with type part") << "1234ABC12345X" << false << "1234 ABC 12345X";
    // The short form drops the type part. The long form shows it after a second blank.
    QTest::newRow("kba short") << "1234ABC12345X" << true << "1234 ABC";
    QTest::newRow("natcode") << "12.34.56" << false << "123456";
    // Text that is neither kind of number comes back as typed; it is not even cleaned, otherwise
    // "GOLF7" would be expected.
    QTest::newRow("neither stays") << "Golf 7" << false << "Golf 7";
}

void TestFahrzeug::formatNummer()
{
    QFETCH(QString, text);
    QFETCH(bool, kurz);
    QFETCH(QString, erwartet);
    QCOMPARE(Fahrzeug::formatNummer(text, kurz), erwartet);
}

void TestFahrzeug::formatKennzeichen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");
    // Blanks are removed, letters become capitals, and one blank goes before the digits at the
    // end. "HH AB 1" thus loses its first blank and becomes "HHAB 1". With no letters in front or
    // no digits at the end, no blank is added.
    QTest::newRow("lower case") << "b-ab123" << "B-AB 123";
    QTest::newRow("blanks moved") << "HH AB 1" << "HHAB 1";
    QTest::newRow("digits only") << "12345" << "12345";
    QTest::newRow("no digit at the end") << " m-x " << "M-X";
    QTest::newRow("empty") << "" << "";
}

void TestFahrzeug::formatKennzeichen()
{
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    QCOMPARE(Fahrzeug::formatKennzeichen(text), erwartet);
    Fahrzeug fahrzeug;
    fahrzeug.setKennzeichen(text);
    QCOMPARE(fahrzeug.getKennzeichen(), erwartet);
    // A new vehicle has an empty plate, so it is marked only if something is left after
    // formatting.
    QCOMPARE(fahrzeug.isGeaendert(), !erwartet.isEmpty());
}

void TestFahrzeug::markierendeSetter()
{
    Fahrzeug fahrzeug;
    QVERIFY(!fahrzeug.isGeaendert());
    // Blanks at the ends go, inner runs shrink to one, and the first letter becomes a capital.
    fahrzeug.setHersteller("  volks   wagen ");
    QCOMPARE(fahrzeug.getHersteller(), QStringLiteral("Volks wagen"));
    QVERIFY(fahrzeug.isGeaendert());

    // Typing the stored name again, in other blanks or with a small first
    // letter, keeps the stored text.
    fahrzeug.setHersteller(" volks wagen");
    QCOMPARE(fahrzeug.getHersteller(), QStringLiteral("Volks wagen"));

    // The same text after simplification changes nothing.
    Fahrzeug unveraendert;
    unveraendert.setHersteller("");
    // Blanks shrink to an empty text, which equals the stored one; 0 and an invalid date are
    // likewise what a new vehicle holds.
    unveraendert.setModell("   ");
    unveraendert.setLeistung(0);
    unveraendert.setErstzulassung(QDate());
    QVERIFY(!unveraendert.isGeaendert());

    // A new object is used for each setter, because a vehicle that is already marked would hide a
    // setter that fails to mark.
    Fahrzeug code;
    code.setFahrzeugCode("0603 ahx");
    QCOMPARE(code.getFahrzeugCode(), QStringLiteral("0603AHX"));
    QVERIFY(code.isGeaendert());

    Fahrzeug fin;
    fin.setFin(" wvw zzz 1k ");
    QCOMPARE(fin.getFin(), QStringLiteral("WVWZZZ1K"));
    QVERIFY(fin.isGeaendert());

    Fahrzeug zulassung;
    zulassung.setErstzulassung(QDate(2019, 5, 3));
    QVERIFY(zulassung.hasErstzulassung());
    QVERIFY(zulassung.isGeaendert());
}

void TestFahrzeug::nichtMarkierendeSetter()
{
    Fahrzeug fahrzeug;
    // Unlike the vehicle identification number above, the engine code keeps single blanks inside:
    // "CBZA X".
    fahrzeug.setMotorcode(" cbza  x ");
    fahrzeug.setMotornummer("ab 12");
    fahrzeug.setMotorArt(Fahrzeug::Dieselmotor);
    fahrzeug.setGetriebeArt(Fahrzeug::Automatik);
    QCOMPARE(fahrzeug.getMotorcode(), QStringLiteral("CBZA X"));
    QCOMPARE(fahrzeug.getMotornummer(), QStringLiteral("AB 12"));
    // The getter returns a plain int, so the enum value is converted to give QCOMPARE two values
    // of one type.
    QCOMPARE(fahrzeug.getMotorArt(), int(Fahrzeug::Dieselmotor));
    QCOMPARE(fahrzeug.getGetriebeArt(), int(Fahrzeug::Automatik));
    QVERIFY(!fahrzeug.isGeaendert());
}

void TestFahrzeug::hubraumElektromotor()
{
    Fahrzeug fahrzeug;
    fahrzeug.setHubraum(1968);
    QCOMPARE(fahrzeug.getHubraum(), 1968);
    // For an electric motor the displacement reads as 0 although 1968 was set before, so the
    // getter's result depends on the engine kind too.
    fahrzeug.setMotorArt(Fahrzeug::Elektromotor);
    QCOMPARE(fahrzeug.getHubraum(), 0);
}

void TestFahrzeug::nummerTypName()
{
    QCOMPARE(Fahrzeug::getNummerTypName(1), QStringLiteral("KBA-Nummer"));
    QCOMPARE(Fahrzeug::getNummerTypName(2), QStringLiteral("Natcode"));
    QCOMPARE(Fahrzeug::getNummerTypName(0), QString());
    // The name can also be found by country code, in small or capital letters. A country without a
    // known number type gives an empty text, as type 0 does.
    QCOMPARE(Fahrzeug::getNummerTypName(QStringLiteral("deu")), QStringLiteral("KBA-Nummer"));
    QCOMPARE(Fahrzeug::getNummerTypName(QStringLiteral("AUT")), QStringLiteral("Natcode"));
    QCOMPARE(Fahrzeug::getNummerTypName(QStringLiteral("CHE")), QString());
}

void TestFahrzeug::listen()
{
    // The order is part of what is checked, and it is not numeric: 3 comes last, after 5.
    QCOMPARE(Fahrzeug::getMotorArten(), (QList<int>{0, 1, 2, 4, 5, 3}));
    QCOMPARE(Fahrzeug::getGetriebeArten(), (QList<int>{0, 1, 2}));
    QCOMPARE(Fahrzeug::getMotorArtText(4), QStringLiteral("Hybridmotor (Otto/Elektro)"));
    // Numbers outside the list give an empty text and no error.
    QCOMPARE(Fahrzeug::getMotorArtText(6), QString());
    QCOMPARE(Fahrzeug::getGetriebeArtText(1), QStringLiteral("Schaltung"));
    QCOMPARE(Fahrzeug::getGetriebeArtText(-1), QString());

    QStringList formen = Fahrzeug::getKarosserieformen();
    QCOMPARE(formen.size(), 17);
    // QString compares by character code here, not by the rules of a language, so new entries have
    // to be placed accordingly.
    QVERIFY(std::is_sorted(formen.cbegin(), formen.cend()));
    QVERIFY(formen.contains(QStringLiteral("Coupé")));
    // Emptying the returned list must not affect the next call, so callers may change what they
    // get.
    formen.clear();
    QCOMPARE(Fahrzeug::getKarosserieformen().size(), 17);
}

QTEST_GUILESS_MAIN(TestFahrzeug)
#include "tst_fahrzeug.moc"
