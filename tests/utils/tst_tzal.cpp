#include "utils/tzal.h"
#include "utils/tzlog.h"
#include "utils/tznumbers.h"

#include <QtTest>

Q_DECLARE_METATYPE(Menge::Einheit)

class TestTzAL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mitInhalt_data();
    void mitInhalt();
    void ausText_data();
    void ausText();
    void mengeVorEinheit_data();
    void mengeVorEinheit();
};

void TestTzAL::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
}

void TestTzAL::mitInhalt_data()
{
    QTest::addColumn<double>("inhalt");
    QTest::addColumn<Menge::Einheit>("einheit");
    QTest::addColumn<double>("grundpreis");
    QTest::addColumn<QString>("text");
    QTest::newRow("millilitres") << 500.0 << Menge::Milliliter << 20.0 << "l";
    QTest::newRow("litres") << 4.0 << Menge::Liter << 2.5 << "l";
    QTest::newRow("grams") << 250.0 << Menge::Gramm << 40.0 << "kg";
    QTest::newRow("kilograms") << 2.0 << Menge::Kilogramm << 5.0 << "kg";
    QTest::newRow("centimetres") << 50.0 << Menge::Zentimeter << 20.0 << "m";
    QTest::newRow("metres") << 2.0 << Menge::Meter << 5.0 << "m";
    QTest::newRow("square metres") << 4.0 << Menge::Quadratmeter << 2.5 << "m²";
    QTest::newRow("square centimetres") << 100.0 << Menge::Quadratzentimeter << 1000.0 << "m²";
    QTest::newRow("pieces in a set") << 5.0 << Menge::StueckProSatz << 2.0 << "Einzelstück";
    QTest::newRow("pieces") << 5.0 << Menge::Stueck << 0.0 << "";
    QTest::newRow("tonnes") << 1.0 << Menge::Tonne << 0.0 << "";
    QTest::newRow("work values") << 3.0 << Menge::Arbeitswert << 0.0 << "";
}

void TestTzAL::mitInhalt()
{
    QFETCH(double, inhalt);
    QFETCH(Menge::Einheit, einheit);
    QFETCH(double, grundpreis);
    QFETCH(QString, text);

    // The content decides even when the text names another one.
    const auto hinweis = TzAL::getGrundPreisHinweis(Preis(10.0), Menge(inhalt, einheit), QStringLiteral("Öl 1 Liter"));
    QVERIFY(hinweis.first.isValid());
    QCOMPARE(hinweis.first.toDouble(), grundpreis);
    QCOMPARE(hinweis.second, text);
}

void TestTzAL::ausText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("grundpreis");
    QTest::addColumn<QString>("einheit");
    QTest::newRow("litres in brackets") << "Öl 5W-30 (5 Liter)" << 2.0 << "l";
    QTest::newRow("product") << "Kleber 2x500 ml" << 10.0 << "l";
    QTest::newRow("product with star") << "Kleber 2*500ml" << 10.0 << "l";
    QTest::newRow("decimal comma") << "Draht 2,5 m" << 4.0 << "m";
    QTest::newRow("grams before metres") << "Rolle 250 g, 10 m" << 40.0 << "kg";
    QTest::newRow("pieces") << "Satz 4 Stk." << 2.5 << "Einzelstück";
    QTest::newRow("written together") << "Fett 500g Dose" << 20.0 << "kg";
    QTest::newRow("kilograms not grams") << "Salz 5kg" << 2.0 << "kg";
    QTest::newRow("millilitres before litres") << "Spray 400ml" << 25.0 << "l";
    QTest::newRow("no number") << "Liter" << 0.0 << "";
    QTest::newRow("nothing") << "Bremsscheibe" << 0.0 << "";
}

void TestTzAL::ausText()
{
    QFETCH(QString, text);
    QFETCH(double, grundpreis);
    QFETCH(QString, einheit);
    for (const Menge &ohneInhalt : {Menge(0.0), Menge(-1.0), Menge(QStringLiteral("x"))}) {
        const auto hinweis = TzAL::getGrundPreisHinweis(Preis(10.0), ohneInhalt, text);
        QCOMPARE(hinweis.first.toDouble(), grundpreis);
        QCOMPARE(hinweis.second, einheit);
    }
}

void TestTzAL::mengeVorEinheit_data()
{
    QTest::addColumn<QStringList>("worte");
    QTest::addColumn<QStringList>("einheiten");
    QTest::addColumn<double>("menge");
    QTest::newRow("separate word") << QStringList{"Öl", "5", "Liter"} << QStringList{"l", "liter"} << 5.0;
    QTest::newRow("upper case") << QStringList{"5", "LTR"} << QStringList{"ltr"} << 5.0;
    QTest::newRow("first word has nothing before") << QStringList{"liter", "5"} << QStringList{"liter"} << 0.0;
    QTest::newRow("unit inside a word") << QStringList{"5literflasche"} << QStringList{"liter"} << 0.0;
    QTest::newRow("first word wins") << QStringList{"2", "m", "3", "m"} << QStringList{"m"} << 2.0;
    QTest::newRow("zero is no content") << QStringList{"0", "m", "3m"} << QStringList{"m"} << 3.0;
}

void TestTzAL::mengeVorEinheit()
{
    QFETCH(QStringList, worte);
    QFETCH(QStringList, einheiten);
    QFETCH(double, menge);
    QCOMPARE(TzAL::getMengeVorEinheit(worte, einheiten), menge);
}

QTEST_GUILESS_MAIN(TestTzAL)
#include "tst_tzal.moc"
