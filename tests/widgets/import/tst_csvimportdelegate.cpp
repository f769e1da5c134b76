/*
 * Checks the hooks through which an import takes part in the CSV page: row checks, display texts,
 * the check of the assignment, and master data for the filter. The first test shows that the base
 * class leaves everything neutral. The second uses a recording subclass to follow
 * uebergibStammDatenQuelle(), which asks for the keys, then for the source, and hands both to the
 * DatenFilter.
 */
#include "tests/support/importattributtestliste.h"
#include "utils/import/datenfilter.h"
#include "widgets/import/csvimportdelegate.h"

#include <QtTest>

class TestCSVImportDelegate : public QObject
{
    Q_OBJECT

private slots:
    void basisIstNeutral();
    void stammDatenQuelle_data();
    void stammDatenQuelle();
};

namespace {

// An import with master data: it writes down in which order the page asked.
class StammDatenImport : public CSVImportDelegate
{
public:
    bool hatStammDaten = true;
    QStringList aufrufe;
    QList<int> erhalteneKeys;
    // The same object that goes out in the smart pointer, kept as a plain pointer so that the test
    // can compare addresses.
    StammDatenQuelleBase *erzeugt = nullptr;

    bool getStammDatenAttribute(int &key1, int &key2, int &key3, int &key4, int &key5) override
    {
        aufrufe << QStringLiteral("getStammDatenAttribute");
        // Copied before anything is assigned, so this holds what the caller passed in, not the
        // answer.
        erhalteneKeys = {key1, key2, key3, key4, key5};
        if (!hatStammDaten)
            return false;
        key1 = 1;
        key2 = 5;
        key3 = 2;
        key4 = 1000;
        // key5 stays as the page gave it.
        return true;
    }

    TzSmartPointer<StammDatenQuelleBase> createStammDatenQuelle() override
    {
        aufrufe << QStringLiteral("createStammDatenQuelle");
        erzeugt = new StammDatenQuelleBase();
        return TzSmartPointer<StammDatenQuelleBase>(erzeugt);
    }
};

} // namespace

void TestCSVImportDelegate::basisIstNeutral()
{
    CSVImportDelegate delegate;
    QMap<int, QString> werte;
    werte.insert(3, QStringLiteral("12,50"));
    werte.insert(1000, QStringLiteral("Hilfswert"));

    const CSVImportDelegate::ZeilenStatus status = delegate.checkZeile(werte);
    // Each key of the row gets its own status, here 3 and 1000, with StatusOk and no text.
    QCOMPARE(status.keys(), (QList<int>{3, 1000}));
    for (const auto &eintrag : status) {
        QCOMPARE(eintrag.first, int(CSVImportDelegate::StatusOk));
        QCOMPARE(eintrag.second, QString());
    }
    QVERIFY(delegate.getAnzeigeTexte(werte).isEmpty());

    // Filled beforehand, because an empty text could not show whether the base class leaves both
    // strings untouched.
    QString fehler = QStringLiteral("vorher");
    QString warnung = QStringLiteral("vorher");
    QVERIFY(delegate.checkZuordnung({1, 2, 3}, fehler, warnung));
    QCOMPARE(fehler, QStringLiteral("vorher"));
    QCOMPARE(warnung, QStringLiteral("vorher"));

    // 7 differs from the -1 that stands for "none", so a write of that default would show up as
    // well.
    int a = 7, b = 7, c = 7, d = 7, e = 7;
    QVERIFY(!delegate.getStammDatenAttribute(a, b, c, d, e));
    QCOMPARE((QList<int>{a, b, c, d, e}), (QList<int>{7, 7, 7, 7, 7}));

    TzSmartPointer<StammDatenQuelleBase> quelle = delegate.createStammDatenQuelle();
    // The base class still returns an object, one that reports itself as not available; callers
    // get no null pointer from it.
    QVERIFY(!quelle.isNull());
    QVERIFY(!quelle.data()->istVerfuegbar());

    // The page hands the filter nothing: it keeps no source and no keys.
    DatenFilter filter(ImportAttributTestListe::attribute());
    QVERIFY(!delegate.uebergibStammDatenQuelle(filter));
    QCOMPARE(filter.getStammDatenKeys(), (QList<int>{-1, -1, -1, -1, -1}));
}

void TestCSVImportDelegate::stammDatenQuelle_data()
{
    QTest::addColumn<bool>("hatStammDaten");
    QTest::addColumn<QStringList>("aufrufe");
    QTest::addColumn<QList<int>>("keys");

    // The subclass sets four keys and leaves the fifth alone, so -1 comes through to the filter in
    // last place.
    QTest::newRow("mit stammdaten")
        << true << QStringList{QStringLiteral("getStammDatenAttribute"), QStringLiteral("createStammDatenQuelle")}
        << QList<int>{1, 5, 2, 1000, -1};
    // After a refusal the source is not even requested: the call list ends with the first
    // question, and the filter's keys stay at -1.
    QTest::newRow("ohne stammdaten") << false << QStringList{QStringLiteral("getStammDatenAttribute")}
                                     << QList<int>{-1, -1, -1, -1, -1};
}

void TestCSVImportDelegate::stammDatenQuelle()
{
    QFETCH(bool, hatStammDaten);
    QFETCH(QStringList, aufrufe);
    QFETCH(QList<int>, keys);

    StammDatenImport delegate;
    delegate.hatStammDaten = hatStammDaten;
    DatenFilter filter(ImportAttributTestListe::attribute());
    QCOMPARE(delegate.uebergibStammDatenQuelle(filter), hatStammDaten);
    QCOMPARE(delegate.aufrufe, aufrufe);
    // The keys start out as "none".
    QCOMPARE(delegate.erhalteneKeys, (QList<int>{-1, -1, -1, -1, -1}));
    QCOMPARE(filter.getStammDatenKeys(), keys);
    // The filter must hold the very object that was created, not another one of its kind. Without
    // master data none was created, so there is nothing to compare.
    if (hatStammDaten)
        QCOMPARE(filter.getStammDatenQuelle().data(), delegate.erzeugt);
}

QTEST_MAIN(TestCSVImportDelegate)
#include "tst_csvimportdelegate.moc"
