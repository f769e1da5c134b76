/*
 * Checks the base price hint: a price of 10.0 and a content give the price per litre, kilogram,
 * metre or similar unit, plus the name of that unit. A positive content quantity decides alone;
 * otherwise the article text is searched for a number in front of a unit word. No hint is a valid
 * price of 0 with an empty unit. The number search, getMengeVorEinheit, is also tested on its own
 * with ready-made word lists.
 */
#include "utils/tzal.h"
#include "utils/tzlogfile.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"

#include <QtTest>

// Needed to carry the enum through test columns and QFETCH; it has to stand before their first
// use.
Q_DECLARE_METATYPE(Menge::Einheit)

class TestTzAL : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void mitInhalt_data();
    void mitInhalt();
    void falscheEinheit_data();
    void falscheEinheit();
    void ausText_data();
    void ausText();
    void mengeVorEinheit_data();
    void mengeVorEinheit();
};

void TestTzAL::initTestCase()
{
    // The C locale knows no decimal comma, so the text row with "2,5 m" shows that reading numbers
    // does not depend on the default locale.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
}

void TestTzAL::mitInhalt_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<Menge::Einheit>("einheit");
    QTest::addColumn<double>("grundpreis");
    QTest::addColumn<QString>("bezug");

    // 500 ml are 0.5 l, and 10.0 / 0.5 gives 20.0 per litre. The other rows follow the same
    // pattern.
    QTest::newRow("500 ml") << 500.0 << Menge::Milliliter << 20.0 << "l";
    QTest::newRow("2 l") << 2.0 << Menge::Liter << 5.0 << "l";
    QTest::newRow("250 g") << 250.0 << Menge::Gramm << 40.0 << "kg";
    QTest::newRow("0.5 kg") << 0.5 << Menge::Kilogramm << 20.0 << "kg";
    QTest::newRow("50 cm") << 50.0 << Menge::Zentimeter << 20.0 << "m";
    QTest::newRow("4 m") << 4.0 << Menge::Meter << 2.5 << "m";
    QTest::newRow("2 m²") << 2.0 << Menge::Quadratmeter << 5.0 << QStringLiteral("m²");
    // Square units scale by 10000: 500 cm² are 0.05 m², so 10.0 / 0.05 is 200.0.
    QTest::newRow("500 cm²") << 500.0 << Menge::Quadratzentimeter << 200.0 << QStringLiteral("m²");
    QTest::newRow("5 pieces in a set") << 5.0 << Menge::StueckProSatz << 2.0 << QStringLiteral("Einzelstück");
    // The result is not rounded to cents; 3.33 would fail here.
    QTest::newRow("3 l keeps the full value") << 3.0 << Menge::Liter << 10.0 / 3.0 << "l";
    // The test passes "Öl 5 Liter" as text, which would give 2.0 per litre. A quantity in pieces
    // must not fall back to it.
    QTest::newRow("pieces give no hint") << 5.0 << Menge::Stueck << 0.0 << "";
}

void TestTzAL::mitInhalt()
{
    QFETCH(double, menge);
    QFETCH(Menge::Einheit, einheit);
    QFETCH(double, grundpreis);
    QFETCH(QString, bezug);
    // The text is not read when a content quantity is given.
    const auto hinweis = TzAL::getGrundPreisHinweis(Preis(10.0), Menge(menge, einheit), QStringLiteral("Öl 5 Liter"));
    QVERIFY(hinweis.first.isValid());
    QCOMPARE(hinweis.first.toDouble(), grundpreis);
    QCOMPARE(hinweis.second, bezug);
}

// Units without a base price: the result is empty and one error is logged. The text "2 Liter",
// worth 5.0 per litre, must not step in either.
void TestTzAL::falscheEinheit_data()
{
    QTest::addColumn<Menge::Einheit>("einheit");
    QTest::newRow("Tonne") << Menge::Tonne;
    QTest::newRow("Arbeitswert") << Menge::Arbeitswert;
    QTest::newRow("Leistung") << Menge::Leistung;
}

void TestTzAL::falscheEinheit()
{
    QFETCH(Menge::Einheit, einheit);
    QFile log(TzLogFile::instance()->getDateiPfad());
    // The log may hold entries of earlier rows or runs, so only the increase counts. A file that
    // cannot be opened counts as 0.
    const int vorher = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).count(QStringLiteral("Falsche Einheit")) : 0;
    log.close();

    const auto hinweis = TzAL::getGrundPreisHinweis(Preis(10.0), Menge(2.0, einheit), QStringLiteral("2 Liter"));
    QCOMPARE(hinweis.first.toCent(), qint64(0));
    QVERIFY(hinweis.first.isValid());
    QCOMPARE(hinweis.second, QString());

    QFile danach(TzLogFile::instance()->getDateiPfad());
    // Reading the file right after the call requires that the entry has reached it by then.
    QVERIFY(danach.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromUtf8(danach.readAll());
    QCOMPARE(inhalt.count(QStringLiteral("Falsche Einheit")), vorher + 1);
    QVERIFY(inhalt.contains(QStringLiteral("TzAL::getGrundPreisHinweis(")));
    QVERIFY(inhalt.contains(QStringLiteral("{error}")));
}

void TestTzAL::ausText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("grundpreis");
    QTest::addColumn<QString>("bezug");

    // The 5 of "5W-30" must not be taken for the content; only "5 Liter" counts, and 10.0 / 5 is
    // 2.0.
    QTest::newRow("litres in brackets") << QStringLiteral("Öl 5W-30 (5 Liter)") << 2.0 << "l";
    // Both factors count: 2 x 500 ml are 1 l, so the price stays 10.0.
    QTest::newRow("pack product") << QStringLiteral("Kleber 2x500 ml") << 10.0 << "l";
    QTest::newRow("pack product with star") << QStringLiteral("Kleber 4*250 ml") << 10.0 << "l";
    QTest::newRow("decimal comma") << QStringLiteral("Draht 2,5 m") << 4.0 << "m";
    // Weight goes before length whatever the order in the text: 250 g give 40.0 per kg, where 10 m
    // would give 1.0 per metre.
    QTest::newRow("grams before metres") << QStringLiteral("Rolle 250 g, 10 m") << 40.0 << "kg";
    QTest::newRow("pieces") << QStringLiteral("Satz 4 Stk.") << 2.5 << QStringLiteral("Einzelstück");
    QTest::newRow("glued ml") << QStringLiteral("Reiniger 500ml") << 20.0 << "l";
    // "kg" ends in "g"; taken as 5 grams this would give 2000.0 instead of 2.0.
    QTest::newRow("glued kg is not grams") << QStringLiteral("Fett 5kg") << 2.0 << "kg";
    QTest::newRow("milligrams") << QStringLiteral("Pulver 500 mg") << 20000.0 << "kg";
    QTest::newRow("square metres") << QStringLiteral("Folie 2 qm") << 5.0 << QStringLiteral("m²");
    QTest::newRow("cubic centimetres") << QStringLiteral("Harz 100 ccm") << 100000.0 << QStringLiteral("m³");
    QTest::newRow("capital unit word") << QStringLiteral("Öl 1 LITER") << 10.0 << "l";
    // Millilitres are looked for before metres: 500 ml give 20.0 per litre, although "2 m" stands
    // first and would give 5.0.
    QTest::newRow("earlier group wins though later in text")
        << QStringLiteral("Schlauch 2 m 500 ml") << 20.0 << "l";
    QTest::newRow("unit alone") << QStringLiteral("Liter") << 0.0 << "";
    QTest::newRow("no number before unit") << QStringLiteral("Öl viele Liter") << 0.0 << "";
    // A content of zero counts as none found, so the price is never divided by it.
    QTest::newRow("zero content") << QStringLiteral("Öl 0 Liter") << 0.0 << "";
    QTest::newRow("no unit") << QStringLiteral("Bremsscheibe vorne") << 0.0 << "";
    QTest::newRow("empty") << QString() << 0.0 << "";
}

void TestTzAL::ausText()
{
    QFETCH(QString, text);
    QFETCH(double, grundpreis);
    QFETCH(QString, bezug);
    // Zero, negative and built from a text without a number: each of these contents must lead to
    // the text search, so every row runs three times.
    for (const Menge &inhalt : { Menge(0.0, Menge::Liter), Menge(-1.0, Menge::Liter), Menge(QStringLiteral("x")) }) {
        const auto hinweis = TzAL::getGrundPreisHinweis(Preis(10.0), inhalt, text);
        QVERIFY(hinweis.first.isValid());
        QCOMPARE(hinweis.first.toDouble(), grundpreis);
        QCOMPARE(hinweis.second, bezug);
    }
}

void TestTzAL::mengeVorEinheit_data()
{
    QTest::addColumn<QStringList>("worte");
    QTest::addColumn<QStringList>("einheiten");
    QTest::addColumn<double>("menge");

    const QStringList liter = { "l", "liter" };
    QTest::newRow("number before") << QStringList { "Öl", "5", "Liter" } << liter << 5.0;
    QTest::newRow("glued") << QStringList { "Öl", "5l" } << liter << 5.0;
    // Only what stands before the unit counts; the 5 behind it is ignored.
    QTest::newRow("first word has nothing before") << QStringList { "Liter", "5" } << liter << 0.0;
    QTest::newRow("first word wins") << QStringList { "2", "l", "3", "l" } << liter << 2.0;
    // The product is worked out within the word: 2 x 500 gives 1000.
    QTest::newRow("product before") << QStringList { "2x500", "l" } << liter << 1000.0;
    QTest::newRow("capital X is no product") << QStringList { "2X500", "l" } << liter << 0.0;
    // The unit must end the word, a number and a unit at its start are not enough.
    QTest::newRow("unit inside a word") << QStringList { "5literweise" } << liter << 0.0;
    // The sign is not skipped to read a 5; the whole word is no usable number.
    QTest::newRow("negative number") << QStringList { "-5", "l" } << liter << 0.0;
    QTest::newRow("empty words") << QStringList { "", "l" } << liter << 0.0;
    // Both sides are lowered before comparing, so unit lists may contain capitals.
    QTest::newRow("unit words compared in lower case") << QStringList { "5", "L" } << QStringList { "L" } << 5.0;
}

void TestTzAL::mengeVorEinheit()
{
    QFETCH(QStringList, worte);
    QFETCH(QStringList, einheiten);
    QFETCH(double, menge);
    // 0.0 means that nothing was found; a caller cannot tell it from a written zero.
    QCOMPARE(TzAL::getMengeVorEinheit(worte, einheiten), menge);
}

QTEST_GUILESS_MAIN(TestTzAL)
#include "tst_tzal.moc"
