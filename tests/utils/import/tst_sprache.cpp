/*
 * Checks how Sprache turns language codes into lower-case alpha-3 codes and looks up names and
 * alpha-2 codes, and how SprachenTabelle reads its CSV file. The lookup tests use the shared
 * instance and need the real data file, which geladen checks first; the last two tests build
 * separate tables from a fixture and from a missing file. A Sprache object resolves its code on
 * construction, so an unknown code leaves it empty.
 */
#include "utils/import/sprache.h"
#include "utils/import/sprachentabelle.h"

#include "tests/support/testenv.h"

#include <QtTest>

class TestSprache : public QObject
{
    Q_OBJECT

private slots:
    void geladen();
    void toAlpha3_data();
    void toAlpha3();
    void lookups();
    void wert();
    void tabelleAusFixture();
    void ohneDatei();
};

void TestSprache::geladen()
{
    QVERIFY2(QFile::exists(SprachenTabelle::getDateiName()), qPrintable(SprachenTabelle::getDateiName()));
    QVERIFY(SprachenTabelle::instance().namen.size() > 400);
    // The same address twice means that the table is not built anew for each call.
    QCOMPARE(&SprachenTabelle::instance(), &SprachenTabelle::instance());
}

void TestSprache::toAlpha3_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("alpha3");

    // Input may be in either case, but the result is in lower case, unlike the country codes,
    // which are in capitals.
    QTest::newRow("DE") << "DE" << "deu";
    QTest::newRow("DEU") << "DEU" << "deu";
    QTest::newRow("en") << "en" << "eng";
    QTest::newRow("without alpha-2") << "ACE" << "ace";
    QTest::newRow("xx") << "xx" << "";
    QTest::newRow("german") << "german" << "";
    QTest::newRow("unknown alpha-3") << "qqq" << "";
    QTest::newRow("one letter") << "d" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSprache::toAlpha3()
{
    QFETCH(QString, code);
    QFETCH(QString, alpha3);
    QCOMPARE(Sprache::toAlpha3(code), alpha3);
    // The constructor has to agree with toAlpha3 on every row, including those that resolve to an
    // empty code.
    QCOMPARE(Sprache(code).getCode(), alpha3);
}

void TestSprache::lookups()
{
    QVERIFY(Sprache::isBekannt(QStringLiteral("DEU")));
    // Only alpha-3 codes count as known here, although "de" resolves through toAlpha3.
    QVERIFY(!Sprache::isBekannt(QStringLiteral("de")));
    QCOMPARE(Sprache::getName(QStringLiteral("deu")), QStringLiteral("Deutsch"));
    QCOMPARE(Sprache::getName(QStringLiteral("FRA")), QStringLiteral("Französisch"));
    QCOMPARE(Sprache::getName(QStringLiteral("qqq")), QString());
    QCOMPARE(Sprache::getAlpha2FromAlpha3(QStringLiteral("ENG")), QStringLiteral("en"));
    QCOMPARE(Sprache::getAlpha3(QStringLiteral("It")), QStringLiteral("ita"));
    QCOMPARE(Sprache::getAlpha3(QString()), QString());
    // Known without alpha-2 code.
    QVERIFY(Sprache::isBekannt(QStringLiteral("ace")));
    QCOMPARE(Sprache::getAlpha2FromAlpha3(QStringLiteral("ace")), QString());
}

void TestSprache::wert()
{
    const Sprache deutsch(QStringLiteral("deu"));
    QCOMPARE(deutsch.getAlpha2(), QStringLiteral("de"));
    QCOMPARE(deutsch.getName(), QStringLiteral("Deutsch"));
    const Sprache achinesisch(QStringLiteral("ace"));
    // A missing alpha-2 code does not make a language empty; isEmpty depends on the alpha-3 code.
    QVERIFY(!achinesisch.isEmpty());
    QCOMPARE(achinesisch.getAlpha2(), QString());
    // A language name is not a code, so the object stays empty and its getters must cope with
    // that.
    const Sprache unbekannt(QStringLiteral("Deutsch"));
    QVERIFY(unbekannt.isEmpty());
    QCOMPARE(unbekannt.getAlpha2(), QString());
}

void TestSprache::tabelleAusFixture()
{
    const SprachenTabelle tabelle(TestEnv::dataFile(QStringLiteral("import/sprachen.csv")));
    QCOMPARE(tabelle.namen.keys(), QStringList({ "ace", "deu", "fra" }));
    QCOMPARE(tabelle.namen.value(QStringLiteral("deu")), QStringLiteral("Deutsch"));
    QCOMPARE(tabelle.alpha2.value(QStringLiteral("deu")), QStringLiteral("de"));
    QCOMPARE(tabelle.alpha3.value(QStringLiteral("de")), QStringLiteral("deu"));
    QCOMPARE(tabelle.namen.value(QStringLiteral("fra")), QStringLiteral("Französisch"));
    // A language without an alpha-2 code gets no entry in either direction. An empty key in alpha3
    // would make a lookup of the empty string succeed.
    QVERIFY(!tabelle.alpha2.contains(QStringLiteral("ace")));
    QVERIFY(!tabelle.alpha3.contains(QString()));
    QVERIFY(!tabelle.alpha3.contains(QStringLiteral("xx")));
}

void TestSprache::ohneDatei()
{
    // With no file to read, the constructor must still leave three empty maps.
    const SprachenTabelle tabelle(QDir::temp().filePath(QStringLiteral("fehlt/iso-639.csv")));
    QVERIFY(tabelle.namen.isEmpty());
    QVERIFY(tabelle.alpha2.isEmpty());
    QVERIFY(tabelle.alpha3.isEmpty());
}

QTEST_GUILESS_MAIN(TestSprache)
#include "tst_sprache.moc"
