/*
 * Checks helpers that turn numeric codes into texts and names back into codes, together with rules
 * for position types, price codes, bank details and e-mail addresses. Larger groups use Qt Test
 * tables, where a _data slot supplies the rows for the slot of the same name; small fixed mappings
 * are compared directly. All slots share the locales set in initTestCase, on which the decimal
 * comma in the quantity texts depends. Unknown input matters as much as known input, because the
 * fallback values differ from helper to helper.
 */
#include "utils/menge.h"
#include "utils/tzenums.h"
#include "utils/tznumbers.h"

#include <QtTest>

class TestTzEnums : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void parseAnrede_data();
    void parseAnrede();
    void anredeText();
    void verfuegbarkeitsText_data();
    void verfuegbarkeitsText();
    void mengenText();
    void reklamation();
    void tecCom_data();
    void tecCom();
    void tecComAlleNamenEindeutig();
    void dienstleister_data();
    void dienstleister();
    void positionsTypen();
    void preisCodes();
    void iban_data();
    void iban();
    void email_data();
    void email();
};

void TestTzEnums::initTestCase()
{
    // Qt's default becomes the C locale, with a decimal point, while Tz is handed the German one.
    // Texts such as "2,5" below then show that the helpers format with the locale of Tz and not
    // with Qt's default.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTzEnums::parseAnrede_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("erwartet");

    // Whole words are compared, so "Herrn" isn't taken for "Herr" and the given default comes
    // back.
    QTest::newRow("Herrn is no salutation word") << "Herrn" << 0 << 0;
    QTest::newRow("capitals") << "HERR" << 0 << 2;
    QTest::newRow("letter head") << "Sehr geehrte Frau" << 0 << 3;
    // A recognised word wins over the default: 4 is passed in, 2 comes out.
    QTest::newRow("letter head male") << "Sehr geehrter Herr" << 4 << 2;
    QTest::newRow("dot removed") << "Mme." << 0 << 3;
    QTest::newRow("english") << "Dear Mr." << 0 << 2;
    // The word isn't recognised as a salutation; the 1 is simply the default handed in.
    QTest::newRow("Firma keeps default") << "Firma" << 1 << 1;
    // Accents are removed before the comparison, so the text is looked up as "senor".
    QTest::newRow("accent dropped") << QStringLiteral("Señor") << 0 << 2;
    QTest::newRow("accent dropped female") << QStringLiteral("Señorita") << 0 << 3;
    QTest::newRow("single letter m") << "M." << 0 << 2;
    QTest::newRow("empty") << "" << 4 << 4;
    QTest::newRow("Mrs") << "mrs" << 0 << 3;
}

void TestTzEnums::parseAnrede()
{
    QFETCH(QString, text);
    QFETCH(int, standard);
    QFETCH(int, erwartet);
    QCOMPARE(Tz::parseAnrede(text, standard), erwartet);
}

void TestTzEnums::anredeText()
{
    QCOMPARE(Tz::getAnredeText(Tz::AnredeFirma), QStringLiteral("Firma"));
    QCOMPARE(Tz::getAnredeText(Tz::AnredeHerr), QStringLiteral("Herr"));
    QCOMPARE(Tz::getAnredeText(Tz::AnredeFrau), QStringLiteral("Frau"));
    QCOMPARE(Tz::getAnredeText(Tz::AnredeUnbekannt), QString());
    QCOMPARE(Tz::getAnredeText(Tz::AnredeKeine), QString());
}

void TestTzEnums::verfuegbarkeitsText_data()
{
    QTest::addColumn<double>("benoetigt");
    QTest::addColumn<double>("verfuegbar");
    QTest::addColumn<bool>("leer");
    QTest::addColumn<QString>("externeMeldungen");
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("enough") << 5.0 << 5.0 << false << "" << 1 << QStringLiteral("verfügbar");
    QTest::newRow("more than enough") << 5.0 << 7.5 << false << "" << 1 << QStringLiteral("verfügbar");
    // Quantities are compared to two decimals: 4.999 rounds to 5.00 and so covers the need of 5.
    QTest::newRow("hundredths decide") << 5.0 << 4.999 << false << "" << 1 << QStringLiteral("verfügbar");
    QTest::newRow("part") << 5.0 << 2.0 << false << "" << 1 << QStringLiteral("2 verfügbar");
    QTest::newRow("none, no messages") << 5.0 << 0.0 << false << "" << 1 << QStringLiteral("auf Nachfrage");
    // With the flag set, missing stock gives an empty text in place of "auf Nachfrage".
    QTest::newRow("none, empty wanted") << 5.0 << 0.0 << true << "" << 1 << QString();
    // A message from outside stock changes the wording: the bare quantity appears, here 0, and not
    // the request to ask.
    QTest::newRow("none, outside stock") << 5.0 << 0.0 << false << "Lager Nord" << 1 << QStringLiteral("0");
    // Negative stock is treated like none and its number isn't shown.
    QTest::newRow("negative stock") << 5.0 << -3.0 << false << "" << 1 << QStringLiteral("auf Nachfrage");
    QTest::newRow("kind 2") << 5.0 << 2.5 << false << "" << 2 << QStringLiteral("2,5");
    // Kind 2 prints the available quantity alone, without comparing it with the need; the flag for
    // empty text has no effect while there is stock.
    QTest::newRow("kind 2 enough") << 5.0 << 8.0 << true << "" << 2 << QStringLiteral("8");
    QTest::newRow("other kind") << 5.0 << 8.0 << false << "" << 0 << QStringLiteral("unbekannt");
}

void TestTzEnums::verfuegbarkeitsText()
{
    QFETCH(double, benoetigt);
    QFETCH(double, verfuegbar);
    QFETCH(bool, leer);
    QFETCH(QString, externeMeldungen);
    QFETCH(int, art);
    QFETCH(QString, erwartet);
    QCOMPARE(Tz::getVerfuegbarkeitsText(Menge(benoetigt), Menge(verfuegbar), leer, externeMeldungen, art), erwartet);
}

void TestTzEnums::mengenText()
{
    QCOMPARE(Tz::getMengenText(Menge(5.0), Menge(2.0)), QStringLiteral("5 (2)"));
    // Each quantity keeps its own unit, and the two need not agree.
    QCOMPARE(Tz::getMengenText(Menge(2.5, Menge::Meter), Menge(1.0, Menge::Liter)), QStringLiteral("2,5 m (1 l)"));
    // The zero text of kind 1 keeps the unit of the available quantity.
    QCOMPARE(Tz::getVerfuegbarkeitsText(Menge(3.0, Menge::Liter), Menge(0.0, Menge::Liter), false,
                                        QStringLiteral("x"), 1),
             QStringLiteral("0 l"));
}

void TestTzEnums::reklamation()
{
    QCOMPARE(Tz::getReklamationsFehlerTypText(0), QStringLiteral("Sonstiges"));
    QCOMPARE(Tz::getReklamationsFehlerTypText(1), QStringLiteral("Im warmen Zustand"));
    QCOMPARE(Tz::getReklamationsFehlerTypText(2), QStringLiteral("Im kalten Zustand"));
    QCOMPARE(Tz::getReklamationsFehlerTypText(3), QStringLiteral("Bei Feuchtigkeit"));
    // An unknown type falls back to the text of type 0.
    QCOMPARE(Tz::getReklamationsFehlerTypText(9), QStringLiteral("Sonstiges"));
    // Only type 0 uses the free text, with line breaks and runs of blanks reduced to single blanks
    // and the ends trimmed. For type 2 the free text is dropped.
    QCOMPARE(Tz::getReklamationsFehlerText(0, QStringLiteral("  klappert\n beim   Bremsen ")),
             QStringLiteral("klappert beim Bremsen"));
    QCOMPARE(Tz::getReklamationsFehlerText(2, QStringLiteral("ignoriert")), QStringLiteral("Im kalten Zustand"));
}

void TestTzEnums::tecCom_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "undefined";
    QTest::newRow("2") << 2 << "Normal";
    QTest::newRow("6") << 6 << "COD";
    // The capital D inside the word belongs to the name and must stay, since names are looked up
    // case-sensitively.
    QTest::newRow("9") << 9 << "SaturDayTillNine";
    QTest::newRow("12") << 12 << "SaturdayTillTwelve";
    QTest::newRow("17") << 17 << "CourierExpress";
}

void TestTzEnums::tecCom()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(Tz::getTecComVersandartName(code), name);
    QCOMPARE(Tz::getTecComVersandartFromString(name), code);
}

void TestTzEnums::tecComAlleNamenEindeutig()
{
    // The two directions fall back differently: an unknown code gives "Normal", which is code 2,
    // while an unknown name gives 0.
    QCOMPARE(Tz::getTecComVersandartName(99), QStringLiteral("Normal"));
    QCOMPARE(Tz::getTecComVersandartName(-1), QStringLiteral("Normal"));
    QCOMPARE(Tz::getTecComVersandartName(18), QStringLiteral("Normal"));
    QCOMPARE(Tz::getTecComVersandartFromString(QStringLiteral("normal")), 0);
    QCOMPARE(Tz::getTecComVersandartFromString(QString()), 0);
    // The round trip shows that the names are distinct: if two codes shared one, the lookup could
    // return only one of them.
    for (int code = 0; code <= 17; ++code)
        QCOMPARE(Tz::getTecComVersandartFromString(Tz::getTecComVersandartName(code)), code);
}

void TestTzEnums::dienstleister_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<bool>("grossKlein");
    QTest::addColumn<int>("erwartet");

    QTest::newRow("exact DHL") << "DHL" << true << true << 2;
    // Exact mode wants the whole text to be the name. The next row drops that, and the name may
    // then stand anywhere in the text.
    QTest::newRow("exact with extra text") << "DHL Express" << true << true << 0;
    QTest::newRow("contains") << "DHL Express" << false << true << 2;
    QTest::newRow("case sensitive") << "dhl" << true << true << 0;
    QTest::newRow("case insensitive") << "dhl" << true << false << 2;
    QTest::newRow("name with blanks") << "Night Star Express" << true << true << 13;
    QTest::newRow("GO!") << "GO!" << true << true << 14;
    QTest::newRow("last") << "Chronopost" << true << true << 18;
    // An empty text names no carrier in either mode, which fits the empty name of code 0.
    QTest::newRow("empty") << "" << true << true << 0;
    QTest::newRow("empty contains") << "" << false << true << 0;
}

void TestTzEnums::dienstleister()
{
    QFETCH(QString, text);
    QFETCH(bool, exakt);
    QFETCH(bool, grossKlein);
    QFETCH(int, erwartet);
    QCOMPARE(Tz::getDienstleisterFromString(text, exakt, grossKlein ? Qt::CaseSensitive : Qt::CaseInsensitive),
             erwartet);
    QCOMPARE(Tz::getDienstleisterName(0), QString());
    // The codes end at 18, so 19 is the first one without a name.
    QCOMPARE(Tz::getDienstleisterName(19), QString());
    QCOMPARE(Tz::getDienstleisterName(16), QStringLiteral("Oetjen Logistik"));
}

void TestTzEnums::positionsTypen()
{
    // Both sets share 1, 2, 3, 9, 10 and 12; 6 and 21 belong to the first only, 13 and 16 to the
    // second only. The loop also tries types outside both sets.
    const QSet<int> gruppeA = { 1, 2, 3, 6, 9, 10, 12, 21 };
    const QSet<int> gruppeB = { 1, 2, 3, 9, 10, 12, 13, 16 };
    for (int typ = -1; typ <= 25; ++typ) {
        QCOMPARE(Tz::isPositionsTypGruppeA(typ), gruppeA.contains(typ));
        QCOMPARE(Tz::isPositionsTypGruppeB(typ), gruppeB.contains(typ));
        for (int modus = 0; modus <= 4; ++modus) {
            // Types 1 and 3 count as articles in each mode. Type 12 needs mode 1 or 3 and type 2
            // needs mode 2 or 3, so mode 3 admits both and modes 0 and 4 neither.
            bool erwartet = typ == 1 || typ == 3;
            if (typ == 12)
                erwartet = modus == 1 || modus == 3;
            if (typ == 2)
                erwartet = modus == 2 || modus == 3;
            QCOMPARE(Tz::isArtikelPositionsTyp(typ, modus), erwartet);
        }
    }
    QVERIFY(!Tz::isArtikelPositionsTyp(2, 1));
    QVERIFY(Tz::isArtikelPositionsTyp(2, 2));
}

void TestTzEnums::preisCodes()
{
    QCOMPARE(Tz::getNummernPrefix(), QStringLiteral("#"));
    QCOMPARE(Tz::getPreisCodePrefix(), QStringLiteral("M"));
    // The valid range is 1 to 999; the checks sit on both ends and just outside them.
    QVERIFY(!Tz::isPreisCodeNummer(0));
    QVERIFY(Tz::isPreisCodeNummer(1));
    QVERIFY(Tz::isPreisCodeNummer(999));
    QVERIFY(!Tz::isPreisCodeNummer(1000));
    QVERIFY(!Tz::isPreisCodeNummer(-5));
}

void TestTzEnums::iban_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("bic");
    // Blanks and hyphens go, letters are raised, and groups of four are formed. The 22 characters
    // give five full groups and a rest of two.
    QTest::newRow("messy") << "de12 3456-7890 1234 5678 90" << "DE12 3456 7890 1234 5678 90" << "DE12345678901234567890";
    QTest::newRow("empty") << "" << "" << "";
    // Eight characters fill two groups exactly, and no blank may trail the last one.
    QTest::newRow("exact groups") << "DE121234" << "DE12 1234" << "DE121234";
}

void TestTzEnums::iban()
{
    QFETCH(QString, text);
    QFETCH(QString, iban);
    QFETCH(QString, bic);
    QCOMPARE(Tz::formatIban(text), iban);
    // Uses the same input as the line above, because both helpers clean alike and only the IBAN is
    // grouped.
    QCOMPARE(Tz::formatBic(text), bic);
    // Dots are removed too, as are blanks at the ends and inside.
    QCOMPARE(Tz::formatBic(QStringLiteral(" cobade ff.xxx ")), QStringLiteral("COBADEFFXXX"));
}

void TestTzEnums::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("liste");
    QTest::addColumn<bool>("leer");
    QTest::addColumn<bool>("erwartet");

    QTest::newRow("plain") << "info@beispiel.de" << false << false << true;
    QTest::newRow("capitals") << "Info@Beispiel.DE" << false << false << true;
    QTest::newRow("umlaut domain") << QStringLiteral("a.b@müller-teile.de") << false << false << true;
    QTest::newRow("special local part") << "a+b_c!x{y}@host.com" << false << false << true;
    QTest::newRow("no at") << "info.beispiel.de" << false << false << false;
    QTest::newRow("no tld") << "info@beispiel" << false << false << false;
    // The ending has 16 letters, more than the rule accepts.
    QTest::newRow("tld too long") << "a@b.abcdefghijklmnop" << false << false << false;
    // A blank inside the address is an error, whereas the next row shows blanks at the ends being
    // trimmed away.
    QTest::newRow("blank inside") << "in fo@beispiel.de" << false << false << false;
    QTest::newRow("trimmed") << "  info@beispiel.de " << false << false << true;
    QTest::newRow("empty allowed") << "" << false << true << true;
    QTest::newRow("empty not allowed") << "" << false << false << false;
    QTest::newRow("list") << "a@b.de, c@d.at" << true << false << true;
    // A list is valid only if each entry is: "c@d" has no top-level domain and spoils the whole
    // text.
    QTest::newRow("list with bad one") << "a@b.de, c@d" << true << false << false;
    // In a list the permission for empty text applies to the single entry, so the gap between the
    // two commas passes here and fails in the next row.
    QTest::newRow("list empty item allowed") << "a@b.de,,c@d.at" << true << true << true;
    QTest::newRow("list empty item refused") << "a@b.de,,c@d.at" << true << false << false;
    // Without list mode the text is judged as one address, and the comma with its second @ makes
    // it invalid.
    QTest::newRow("comma without list") << "a@b.de,c@d.at" << false << false << false;
}

void TestTzEnums::email()
{
    QFETCH(QString, text);
    QFETCH(bool, liste);
    QFETCH(bool, leer);
    QFETCH(bool, erwartet);
    QCOMPARE(Tz::isEmailAdresse(text, liste, leer), erwartet);
}

QTEST_GUILESS_MAIN(TestTzEnums)
#include "tst_tzenums.moc"
