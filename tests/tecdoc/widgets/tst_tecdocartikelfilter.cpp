/*
 * Checks the article filter in two halves: gathering the values a list of articles offers, and
 * deciding whether a single article passes a choice. The tables name articles by their index in
 * the fixture, and the test functions turn these indices into articles or collect them again as
 * results. Sorting has a test of its own, since the gathered values are compared in order.
 */
#include "tecdoc/widgets/tecdocartikelfilter.h"

#include "tests/tecdoc/widgets/artikellistetesthilfe.h"

#include <QtTest>

using namespace ArtikelListeTestHilfe;
using Kriterien = QMap<QString, QStringList>;
using Paare = QList<QPair<QString, QString>>;

// The filters of the article result list over the fixture's articles: the
// values they offer and which articles pass a choice.
class TestTecDocArtikelFilter : public QObject
{
    Q_OBJECT

private slots:
    void sammle_data();
    void sammle();
    void sortiere();
    void passt_data();
    void passt();
};

void TestTecDocArtikelFilter::sammle_data()
{
    QTest::addColumn<QList<int>>("auswahl"); // fixture articles looked at
    // False gathers each criterion with several values plus those named in the next column; true
    // gathers only criteria named there.
    QTest::addColumn<bool>("nurVorhandene");
    QTest::addColumn<QStringList>("vorhandene");
    QTest::addColumn<QStringList>("hersteller");
    QTest::addColumn<QStringList>("beschreibungen");
    QTest::addColumn<Kriterien>("kriterien");

    const QList<int> alle{ 0, 1, 2, 3, 4, 5 };
    const QStringList alleHersteller{ "ATE", "BOSCH", "TRW", "ZIMMERMANN" };
    const QStringList beideBeschreibungen{ "Bremsbelagsatz", "Bremsscheibe" };
    // What remains of the six articles when a criterion needs at least two different values. The
    // values are expected in sorted order, as "12", "22", "24".
    const Kriterien unterscheidend{ { "Bremsscheibenart", { "Belüftet", "Voll" } },
                                    { "Dicke [mm]", { "12", "22", "24" } },
                                    { "Durchm.", { "256", "280" } } };

    QTest::newRow("build: criteria with one value are left out")
        << alle << false << QStringList{} << alleHersteller << beideBeschreibungen << unterscheidend;
    // "Breite [mm]" has the single value "116,4" and is missing from the row before. Naming it as
    // present is enough to keep it.
    Kriterien mitBreite = unterscheidend;
    mitBreite.insert("Breite [mm]", { "116,4" });
    QTest::newRow("build keeps a one-value criterion that has a combo")
        << alle << false << QStringList{ "Breite [mm]" } << alleHersteller << beideBeschreibungen << mitBreite;
    // Here one value suffices: "Durchm." stays with just "280". "Fehlt" is named too, but neither
    // article has a value for it, so it gets no entry instead of an empty one.
    QTest::newRow("refresh: only criteria that have a combo")
        << QList<int>{ BoschBelueftet, Zimmermann } << true << QStringList{ "Durchm.", "Einbauseite", "Fehlt" }
        << QStringList{ "BOSCH", "ZIMMERMANN" } << QStringList{ "Bremsscheibe" }
        << Kriterien{ { "Durchm.", { "280" } }, { "Einbauseite", { "Vorderachse" } } };
    QTest::newRow("no articles") << QList<int>{} << false << QStringList{} << QStringList{} << QStringList{}
                                 << Kriterien{};
}

void TestTecDocArtikelFilter::sammle()
{
    QFETCH(QList<int>, auswahl);
    QFETCH(bool, nurVorhandene);
    QFETCH(QStringList, vorhandene);
    QFETCH(QStringList, hersteller);
    QFETCH(QStringList, beschreibungen);
    QFETCH(Kriterien, kriterien);

    const QList<TecDocArtikelWrapper> liste = artikel();
    QList<TecDocArtikelWrapper> gewaehlt;
    for (int i : auswahl)
        gewaehlt << liste.at(i);
    // The names go in as a set, so their order in the table has no influence on the result.
    const TecDocArtikelFilter::Werte werte = TecDocArtikelFilter::sammle(
        gewaehlt, nurVorhandene, QSet<QString>(vorhandene.cbegin(), vorhandene.cend()));
    QCOMPARE(werte.hersteller, hersteller);
    QCOMPARE(werte.beschreibungen, beschreibungen);
    // The order of the criteria does not matter in a map, but the order of the values within each
    // one does.
    QCOMPARE(werte.kriterien, kriterien);
}

void TestTecDocArtikelFilter::sortiere()
{
    // The order is that of text, not of numbers, so "10" comes before "9". Case does not separate
    // the letters: by character code "C" would come before "a" and "b", and here it follows them.
    // The list is sorted in place.
    QStringList texte{ "b", "Ölfilter", "A", "a", "C", "10", "9" };
    TecDocArtikelFilter::sortiere(texte);
    QCOMPARE(texte, (QStringList{ "10", "9", "A", "a", "b", "C", "Ölfilter" }));
}

void TestTecDocArtikelFilter::passt_data()
{
    QTest::addColumn<int>("artikelModus");
    // A null QString() leaves this filter off, and any other string switches it on; the
    // description column works the same way.
    QTest::addColumn<QString>("hersteller"); // null: none chosen
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<Paare>("kriterien");
    QTest::addColumn<QList<int>>("erp"); // articles the ordering server knows
    QTest::addColumn<QList<int>>("erwartet");

    const QList<int> alle{ 0, 1, 2, 3, 4, 5 };
    QTest::newRow("nothing chosen") << 1 << QString() << QString() << Paare{} << QList<int>{} << alle;
    QTest::newRow("manufacturer") << 1 << "BOSCH" << QString() << Paare{} << QList<int>{}
                                  << QList<int>{ BoschBelueftet, BoschVoll };
    QTest::newRow("an empty manufacturer is a value") << 1 << "" << QString() << Paare{} << QList<int>{}
                                                      << QList<int>{};
    QTest::newRow("description") << 1 << QString() << "Bremsbelagsatz" << Paare{} << QList<int>{}
                                 << QList<int>{ AteBelag };
    // Both pairs have to match. The solid discs drop out through "Belüftet", whatever their
    // diameter.
    QTest::newRow("two criteria") << 1 << QString() << QString()
                                  << Paare{ { "Durchm.", "280" }, { "Bremsscheibenart", "Belüftet" } }
                                  << QList<int>{} << QList<int>{ BoschBelueftet, AteBelueftet, Zimmermann };
    QTest::newRow("criterion value without regard to case")
        << 1 << QString() << QString() << Paare{ { "Bremsscheibenart", "VOLL" } } << QList<int>{}
        << QList<int>{ TrwVoll, BoschVoll };
    QTest::newRow("manufacturer and criterion") << 1 << "ATE" << QString() << Paare{ { "Dicke [mm]", "24" } }
                                                << QList<int>{} << QList<int>{ AteBelueftet };
    // In mode 2 the dealer data alone decides when nothing else is chosen: two of the six articles
    // are known, and just these pass.
    QTest::newRow("mode 2: only articles the server knows")
        << 2 << QString() << QString() << Paare{} << QList<int>{ AteBelueftet, TrwVoll }
        << QList<int>{ AteBelueftet, TrwVoll };
    // The conditions add up: AteBelueftet is known to the server but fails on the manufacturer,
    // which leaves TrwVoll.
    QTest::newRow("mode 2 with a manufacturer") << 2 << "TRW" << QString() << Paare{}
                                                << QList<int>{ AteBelueftet, TrwVoll } << QList<int>{ TrwVoll };
    // The same kind of dealer data as above, with only TrwVoll known, yet all six articles pass.
    QTest::newRow("mode 1 ignores the dealer data") << 1 << QString() << QString() << Paare{}
                                                    << QList<int>{ TrwVoll } << alle;
}

void TestTecDocArtikelFilter::passt()
{
    QFETCH(int, artikelModus);
    QFETCH(QString, hersteller);
    QFETCH(QString, beschreibung);
    QFETCH(Paare, kriterien);
    QFETCH(QList<int>, erp);
    QFETCH(QList<int>, erwartet);

    const QList<TecDocArtikelWrapper> liste = artikel();
    for (int i = 0; i < liste.size(); ++i) {
        // Every article is set one way or the other, so a row does not depend on dealer data from
        // elsewhere.
        if (erp.contains(i))
            setErp(liste.at(i), 1, 1);
        else
            setOhneErp(liste.at(i));
    }
    TecDocArtikelFilter filter;
    filter.artikelModus = artikelModus;
    // The flag carries whether a manufacturer was chosen, because the filter's text field alone is
    // filled in either case.
    filter.mitHersteller = !hersteller.isNull();
    filter.hersteller = hersteller;
    filter.mitBeschreibung = !beschreibung.isNull();
    filter.beschreibung = beschreibung;
    filter.kriterien = kriterien;
    // Indices are collected in ascending order, so the expected lists in the table must follow the
    // order of the fixture.
    QList<int> passend;
    for (int i = 0; i < liste.size(); ++i) {
        if (filter.passt(liste.at(i)))
            passend << i;
    }
    QCOMPARE(passend, erwartet);
}

QTEST_MAIN(TestTecDocArtikelFilter)
#include "tst_tecdocartikelfilter.moc"
