/*
 * Checks how TecDocPartListCSG turns one JSON element of a parts-list answer into rectangles keyed
 * by link id, an ordered list of part ids and three texts per part. One test reads a fixture in
 * detail, data rows feed in incomplete or mistyped JSON, and the others cover the
 * default-constructed object and the reference-counted handle around it. The tests share no state,
 * since each builds its own object.
 */
#include "tecdoc/tecdocpartlistcsg.h"

#include "tests/support/testtecdocserver.h"

#include <QJsonArray>

#include <QtTest>

class TestTecDocPartListCSG : public QObject
{
    Q_OBJECT

private slots:
    void lesen();
    void fehlendeTeile_data();
    void fehlendeTeile();
    void leer();
    void handle();
};

void TestTecDocPartListCSG::lesen()
{
    // The constructor takes a single element, so the test unwraps data.array from the answer
    // itself. The check for an empty element stops early if the fixture's structure changes.
    const QJsonObject antwort = TestTecDocServer::fixture(QStringLiteral("stueckliste.json"));
    const QJsonObject element = antwort.value("data").toObject().value("array").toArray().first().toObject();
    QVERIFY(!element.isEmpty());
    const TecDocPartListCSG liste(element, nullptr);

    // Only the first drawing counts; a link id given twice keeps its second area.
    const QMap<int, QRect> bereiche = liste.getBereiche();
    QCOMPARE(bereiche.keys(), QList<int>({ 5, 7 }));
    QCOMPARE(bereiche.value(5), QRect(QPoint(10, 20), QPoint(30, 25)));
    // QRect built from two points includes both corners, so the width is 30 - 10 + 1 = 21 and the
    // height 25 - 20 + 1 = 6.
    QCOMPARE(bereiche.value(5).width(), 21);
    QCOMPARE(bereiche.value(5).height(), 6);
    QVERIFY(bereiche.value(5).contains(QPoint(30, 25)));
    QVERIFY(bereiche.value(5).contains(QPoint(10, 20)));
    QVERIFY(!bereiche.value(5).contains(QPoint(31, 25)));
    QCOMPARE(bereiche.value(7).width(), 41);

    // An id given twice is listed twice and keeps the texts of the later details.
    QVERIFY(liste.hasTeile());
    QCOMPARE(liste.getTeile(), QList<int>({ 8, 12, 8 }));
    QCOMPARE(liste.getArtikelDaten(8), QStringList({ "0 986 479 099", "BOSCH", "Bremsscheibe rechts" }));
    // A number given as a JSON number becomes its decimal text.
    QCOMPARE(liste.getArtikelDaten(12), QStringList({ "4711", "BOSCH", "Bremsbelagsatz" }));
    // Without details: an empty list, not three empty texts.
    QVERIFY(liste.getArtikelDaten(99).isEmpty());
    QVERIFY(liste.getConnector() == nullptr);
}

void TestTecDocPartListCSG::fehlendeTeile_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("bereiche");
    QTest::addColumn<QList<int>>("teile");

    QTest::newRow("no drawing") << QJsonObject{ { "partlistInfo", QJsonObject{ { "array", QJsonArray{ QJsonObject{ { "partlistDetails", QJsonObject{ { "partArticleId", 55 } } } } } } } } }
                                << 0 << QList<int>{ 55 };
    // The entry has a link id but no coordinates and still counts as one area.
    QTest::newRow("no parts") << QJsonObject{ { "csgDocumentData", QJsonObject{ { "array", QJsonArray{ QJsonObject{ { "coSeq", QJsonObject{ { "array", QJsonArray{ QJsonObject{ { "partArticleLinkId", 3 } } } } } } } } } } } }
                              << 1 << QList<int>();
    QTest::newRow("empty drawing list") << QJsonObject{ { "csgDocumentData", QJsonObject{ { "array", QJsonArray() } } } }
                                        << 0 << QList<int>();
    QTest::newRow("wrong types") << QJsonObject{ { "csgDocumentData", 5 }, { "partlistInfo", "x" } } << 0 << QList<int>();
}

void TestTecDocPartListCSG::fehlendeTeile()
{
    QFETCH(QJsonObject, json);
    QFETCH(int, bereiche);
    QFETCH(QList<int>, teile);

    const TecDocPartListCSG liste(json, nullptr);
    QCOMPARE(liste.getBereiche().size(), bereiche);
    QCOMPARE(liste.getTeile(), teile);
    QCOMPARE(liste.hasTeile(), !teile.isEmpty());
    // A listed part without texts yields three empty strings, unlike an unknown id, which yields
    // an empty list.
    for (int id : teile)
        QCOMPARE(liste.getArtikelDaten(id), QStringList({ "", "", "" }));
}

void TestTecDocPartListCSG::leer()
{
    const TecDocPartListCSG liste;
    QVERIFY(!liste.hasTeile());
    QVERIFY(liste.getTeile().isEmpty());
    QVERIFY(liste.getBereiche().isEmpty());
    QVERIFY(liste.getArtikelDaten(1).isEmpty());
    QVERIFY(liste.getConnector() == nullptr);
}

void TestTecDocPartListCSG::handle()
{
    TecDocPartListCSGWrapper leer;
    QVERIFY(leer.isNull());
    // The wrapper takes the raw pointer with a count of 1. The copy in the inner block raises it
    // to 2, and leaving the block brings it back to 1.
    TecDocPartListCSGWrapper eins(new TecDocPartListCSG());
    QCOMPARE(eins.getReferenceCounter(), 1);
    {
        const TecDocPartListCSGWrapper zwei = eins;
        QCOMPARE(eins.getReferenceCounter(), 2);
        QVERIFY(!zwei->hasTeile());
    }
    QCOMPARE(eins.getReferenceCounter(), 1);
    QCOMPARE(eins.className(), QStringLiteral("TecDocPartListCSGWrapper"));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here at the end.
QTEST_GUILESS_MAIN(TestTecDocPartListCSG)
#include "tst_tecdocpartlistcsg.moc"
