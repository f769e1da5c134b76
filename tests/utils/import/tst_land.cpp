/*
 * Checks the static lookups of Land, which convert between alpha-2 codes, alpha-3 codes, names and
 * integer ids, and the LaenderTabelle loaded from a CSV file. The tests up to nachName work on the
 * process-wide table and so need the real data file, whose presence geladen checks first.
 * tabelleAusFixture and ohneDatei build tables of their own from a given path. Qt Test runs the
 * private slots in the order of their declaration and feeds each row of a _data slot to the slot
 * it is named after.
 */
#include "utils/import/laendertabelle.h"
#include "utils/import/land.h"

#include "tests/support/testenv.h"

#include <QtTest>

#include <thread>
#include <vector>

class TestLand : public QObject
{
    Q_OBJECT

private slots:
    void geladen();
    void toAlpha3_data();
    void toAlpha3();
    void lookups();
    void setCode();
    void landId_data();
    void landId();
    void listen();
    void nachName();
    void tabelleAusFixture();
    void ohneDatei();
    void einmalProProzess();
};

void TestLand::geladen()
{
    // Stands first so that a missing data file fails with its path instead of an odd lookup result
    // further down.
    QVERIFY2(QFile::exists(LaenderTabelle::getDateiName()), qPrintable(LaenderTabelle::getDateiName()));
    QVERIFY(Land::isGeladen());
    QCOMPARE(Land::getStandardLandCode(), QStringLiteral("DEU"));
    QCOMPARE(Land::getStandardLand().getCode(), QStringLiteral("DEU"));
    // A lower bound, not an exact count, so that the data file can gain or lose a few rows without
    // breaking the test.
    QVERIFY(LaenderTabelle::instance().namen.size() > 240);
}

void TestLand::toAlpha3_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("alpha3");

    // One-letter codes are special cases: d counts in either case, A only as a capital, and F
    // gives nothing.
    QTest::newRow("d") << "d" << "DEU";
    QTest::newRow("D") << "D" << "DEU";
    QTest::newRow("a is not Austria") << "a" << "";
    QTest::newRow("A") << "A" << "AUT";
    QTest::newRow("other letter") << "F" << "";
    // Codes of two or three letters match whatever their case and come back in capitals. Unknown
    // codes and texts of any other length give an empty string.
    QTest::newRow("at") << "at" << "AUT";
    QTest::newRow("CH") << "CH" << "CHE";
    QTest::newRow("unknown alpha-2") << "QQ" << "";
    QTest::newRow("deu") << "deu" << "DEU";
    QTest::newRow("LIE") << "LIE" << "LIE";
    QTest::newRow("XYZ") << "XYZ" << "";
    QTest::newRow("name") << "Deutschland" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("four letters") << "DEUT" << "";
}

void TestLand::toAlpha3()
{
    QFETCH(QString, code);
    QFETCH(QString, alpha3);
    QCOMPARE(Land::toAlpha3(code), alpha3);
}

void TestLand::lookups()
{
    QVERIFY(Land::isBekannt(QStringLiteral("deu")));
    // isBekannt takes alpha-3 codes only; an alpha-2 code has to go through toAlpha3 first. The
    // same holds for isDeutschland below.
    QVERIFY(!Land::isBekannt(QStringLiteral("DE")));
    QCOMPARE(Land::getName(QStringLiteral("AUT")), QStringLiteral("Österreich"));
    QCOMPARE(Land::getName(QStringLiteral("che")), QStringLiteral("Schweiz"));
    QCOMPARE(Land::getName(QStringLiteral("XYZ")), QString());
    QCOMPARE(Land::getAlpha2(QStringLiteral("DEU")), QStringLiteral("DE"));
    QCOMPARE(Land::getAlpha2(QStringLiteral("lie")), QStringLiteral("LI"));
    QCOMPARE(Land::getAlpha2(QStringLiteral("XYZ")), QString());
    QCOMPARE(Land::getAlpha3FromAlpha2(QStringLiteral("at")), QStringLiteral("AUT"));
    QCOMPARE(Land::getAlpha3FromAlpha2(QString()), QString());
    QVERIFY(Land::isDeutschland(QStringLiteral("deu")));
    QVERIFY(!Land::isDeutschland(QStringLiteral("DE")));
    QVERIFY(Land::isOesterreich(QStringLiteral("Aut")));
    QVERIFY(!Land::isOesterreich(QStringLiteral("DEU")));
}

void TestLand::setCode()
{
    // Starting from XXX shows when the value is replaced and when it is kept: "at" turns it into
    // AUT, then "zz" and the empty string resolve to nothing and leave AUT in place.
    Land land(QStringLiteral("XXX"));
    Land::setCode(land, QStringLiteral("at"));
    QCOMPARE(land.getCode(), QStringLiteral("AUT"));
    Land::setCode(land, QStringLiteral("zz"));
    QCOMPARE(land.getCode(), QStringLiteral("AUT"));
    Land::setCode(land, QString());
    QCOMPARE(QString(land), QStringLiteral("AUT"));

    // The overload for a plain QString keeps the same rule: a country name is not a code, so the
    // DEU set before it survives.
    QString text = QStringLiteral("alt");
    Land::setCode(text, QStringLiteral("d"));
    QCOMPARE(text, QStringLiteral("DEU"));
    Land::setCode(text, QStringLiteral("Deutschland"));
    QCOMPARE(text, QStringLiteral("DEU"));

    // A Land keeps its code text as given.
    const Land roh(QStringLiteral("deu"));
    QCOMPARE(roh.getCode(), QStringLiteral("deu"));
}

void TestLand::landId_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("zurueck");

    // The id joins the character codes of the three letters as groups of three digits: D, E and U
    // are 68, 69 and 85, so DEU gives 068 069 085, which is 68069085.
    QTest::newRow("DEU") << "DEU" << 68069085 << "DEU";
    // Case is not folded here: d, e and u are 100, 101 and 117, so "deu" has another id than "DEU"
    // and comes back in lower case.
    QTest::newRow("lower case kept") << "deu" << 100101117 << "deu";
    QTest::newRow("AUT") << "AUT" << 65085084 << "AUT";
    QTest::newRow("unknown") << "XYZ" << 0 << "";
    QTest::newRow("alpha-2 is no code") << "DE" << 0 << "";
    QTest::newRow("empty") << "" << 0 << "";
}

void TestLand::landId()
{
    QFETCH(QString, code);
    QFETCH(int, id);
    QFETCH(QString, zurueck);
    QCOMPARE(Land::toLandId(code), id);
    QCOMPARE(Land::fromLandId(id), zurueck);
    // The number splits cleanly into 88, 89 and 90, yet the decoded code must also be a known one.
    QCOMPARE(Land::fromLandId(88089090), QString()); // XYZ
    QCOMPARE(Land::fromLandId(-68069085), QString());
    // Only two groups are filled, 69 and 85, so there is no first letter.
    QCOMPARE(Land::fromLandId(69085), QString());
}

void TestLand::listen()
{
    QCOMPARE(Land::getStandardLaender(), QStringList({ "DEU", "AUT", "CHE", "LIE" }));
    const QStringList eu = Land::getEULaender();
    QCOMPARE(eu.size(), 27);
    QCOMPARE(eu.first(), QStringLiteral("BEL"));
    QCOMPARE(eu.last(), QStringLiteral("CYP"));
    for (const QString &code : eu)
        QVERIFY2(Land::isBekannt(code), qPrintable(code));

    const QStringList nichtEU = Land::getNichtEULaender();
    QVERIFY(nichtEU.contains(QStringLiteral("CHE")));
    QVERIFY(nichtEU.contains(QStringLiteral("LIE")));
    QVERIFY(!nichtEU.contains(QStringLiteral("DEU")));
    QVERIFY(!nichtEU.contains(QStringLiteral("AUT")));
    // The EU and non-EU lists must split the full list without a gap or an overlap.
    QCOMPARE(nichtEU.size(), Land::getLandCodesNachName().size() - 27);
    // Same order as the list by name.
    QStringList erwartet = Land::getLandCodesNachName();
    for (const QString &code : eu)
        erwartet.removeAll(code);
    QCOMPARE(nichtEU, erwartet);
}

void TestLand::nachName()
{
    const QStringList codes = Land::getLandCodesNachName();
    QCOMPARE(codes.size(), LaenderTabelle::instance().namen.size());
    // Comparing neighbours is enough to prove the whole order. Equal names fall back to the code,
    // and as that comparison is strict, a code listed twice would fail.
    for (int i = 1; i < codes.size(); ++i) {
        const QString a = Land::getName(codes.at(i - 1));
        const QString b = Land::getName(codes.at(i));
        QVERIFY2(a < b || (a == b && codes.at(i - 1) < codes.at(i)), qPrintable(a + QLatin1String(" / ") + b));
    }
    // UTF-16 order: "Österreich" comes after every name that starts with A-Z.
    QVERIFY(codes.indexOf(QStringLiteral("AUT")) > codes.indexOf(QStringLiteral("ZWE")));
}

void TestLand::tabelleAusFixture()
{
    const LaenderTabelle tabelle(TestEnv::dataFile(QStringLiteral("import/laender.csv")));
    QVERIFY(tabelle.deuGeladen);
    QCOMPARE(tabelle.namen.keys(), QStringList({ "CYP", "DEU", "FRA", "NML" }));
    QCOMPARE(tabelle.namen.value(QStringLiteral("DEU")), QStringLiteral("Deutschland"));
    QCOMPARE(tabelle.alpha2.value(QStringLiteral("CYP")), QStringLiteral("CY"));
    QCOMPARE(tabelle.alpha3.value(QStringLiteral("DE")), QStringLiteral("DEU"));
    // The later line wins.
    QCOMPARE(tabelle.namen.value(QStringLiteral("FRA")), QStringLiteral("Frankreich"));
    // The line without alpha-3 is left out, the one without alpha-2 adds no
    // empty alpha-2 key.
    QVERIFY(!tabelle.alpha3.contains(QStringLiteral("XX")));
    QVERIFY(!tabelle.alpha3.contains(QString()));
    QCOMPARE(tabelle.alpha2.value(QStringLiteral("NML")), QString());
    // Sorted by name, not by code: CYP leads the keys above but comes last here.
    QCOMPARE(tabelle.codesNachName, QStringList({ "DEU", "FRA", "NML", "CYP" }));
    QCOMPARE(tabelle.nichtEUCodes, QStringList({ "NML" }));
}

void TestLand::ohneDatei()
{
    // The folder in this path is not expected to exist, so nothing can be read. The constructor
    // must still leave an empty table, with deuGeladen false.
    const LaenderTabelle tabelle(QDir::temp().filePath(QStringLiteral("fehlt/iso-3166-1.csv")));
    QVERIFY(!tabelle.deuGeladen);
    QVERIFY(tabelle.namen.isEmpty());
    QVERIFY(tabelle.alpha2.isEmpty());
    QVERIFY(tabelle.alpha3.isEmpty());
    QVERIFY(tabelle.codesNachName.isEmpty());
}

void TestLand::einmalProProzess()
{
    // Sized before the threads start and not resized afterwards, so each thread can write its own
    // element without a lock.
    std::vector<const LaenderTabelle *> gesehen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < gesehen.size(); ++i)
        threads.emplace_back([&gesehen, i] { gesehen[i] = &LaenderTabelle::instance(); });
    // Joining comes before the reads, so that all eight pointers are written by then. Destroying a
    // thread that is still joinable would also end the process.
    for (auto &t : threads)
        t.join();
    for (const LaenderTabelle *tabelle : gesehen)
        QCOMPARE(tabelle, &LaenderTabelle::instance());
}

QTEST_GUILESS_MAIN(TestLand)
#include "tst_land.moc"
