/*
 * Builds sort records over the fixture's articles and checks the order they give as well as the
 * keys behind it. Short texts describe the dealer records, and all three tests attach these to the
 * articles before they construct the sort records. One test sorts the whole list and translates it
 * back into fixture indices, one compares the key list of a single article, and one calls the
 * comparison directly. Smaller keys sort first, which is why the expected keys for better
 * availability are negative.
 */
#include "tecdoc/widgets/tecdocartikelsorteintrag.h"

#include "tests/tecdoc/widgets/artikellistetesthilfe.h"

#include <QtTest>

using namespace ArtikelListeTestHilfe;
using Sortierung = WidTecDocArtikelSortierung::Sortierung;

// The order of the article result list: the key lists of the sort records
// over the fixture's articles with dealer records of every kind.
class TestTecDocArtikelSortEintrag : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs a _data slot before the slot of the same name and then calls that slot once per
    // row, so a new case needs only a new row.
    void reihenfolge_data();
    void reihenfolge();
    void schluessel_data();
    void schluessel();
    void gleicheSchluessel();
};

namespace {

// Expected in place of the price key when no positive price counts: without a record, for an
// article the server does not know, and for a negative price. It puts such articles behind the
// priced ones.
constexpr qint64 E = TecDocArtikelSortEintrag::Ende;

// One dealer record per text: "" none, "-" the server does not know the
// article, "stock;price;status;extern;sales price" a known article (missing
// fields 0), with a leading "!" a record of those values without the
// server's article id.
void setzeErp(const TecDocArtikelWrapper &a, const QString &text)
{
    if (text.isEmpty())
        return;
    // Must come before the split: "-" converts to the number 0 and would otherwise give a known
    // article with all fields 0.
    if (text == QLatin1String("-")) {
        setOhneErp(a);
        return;
    }
    const bool ohneId = text.startsWith(QLatin1Char('!'));
    QStringList teile = text.mid(ohneId ? 1 : 0).split(QLatin1Char(';'));
    // Padding keeps the at() calls below in range: "5;30;3" becomes 5, 30, 3, 0, 0.
    while (teile.size() < 5)
        teile << QStringLiteral("0");
    setErp(a, teile.at(0).toDouble(), teile.at(1).toDouble(), teile.at(2).toInt(), teile.at(3).toInt(),
           teile.at(4).toDouble());
    if (ohneId)
        a->getArtikelInfo()->setPelmoraArtikelId(0);
}

// Text i belongs to fixture article i. The loop ends with the shorter list, so articles beyond the
// last text stay as artikel() delivered them.
QList<TecDocArtikelWrapper> mitErp(const QStringList &erp)
{
    const QList<TecDocArtikelWrapper> liste = artikel();
    for (int i = 0; i < erp.size() && i < liste.size(); ++i)
        setzeErp(liste.at(i), erp.at(i));
    return liste;
}

} // namespace

void TestTecDocArtikelSortEintrag::reihenfolge_data()
{
    QTest::addColumn<QStringList>("erp"); // per fixture article, see setzeErp
    QTest::addColumn<QList<int>>("einspeiser");
    QTest::addColumn<int>("art");
    // A preisTyp of 1 asks for the sales price, but the rows below expect it to count only with
    // modus 0; with modus 1 or 2 the purchase price orders all the same.
    QTest::addColumn<int>("preisTyp");
    QTest::addColumn<int>("modus");
    QTest::addColumn<QList<int>>("erwartet");

    const QStringList lager{ "5;30;3", "5;10;3", "0;1;2;3", "0;1;2;1", "", "2;50;1" };
    const QStringList lagerRang{ "5;10;3", "5;30;3", "0;1;2;3", "0;1;2;1", "", "2;50;1" };

    QTest::newRow("kind 0 keeps the order") << lager << QList<int>{ 10 } << 0 << 0 << 1
                                            << QList<int>{ 0, 1, 2, 3, 4, 5 };
    QTest::newRow("kind 1: relevant suppliers in their order, then price; ties keep their place")
        << QStringList{ "1;10", "", "", "1;5", "1;20", "" } << QList<int>{ 44, 30 } << 1 << 0 << 1
        << QList<int>{ 4, 3, 0, 1, 2, 5 };
    // Prices 10, 20 and 30 give 1, 4, 0. Articles 2 (no record), 3 (price 0) and 5 (unknown to the
    // server) tie and keep their input order, so the sort has to be stable.
    QTest::newRow("kind 1 without relevant suppliers: price, missing and zero prices last")
        << QStringList{ "1;30", "1;10", "", "1;0", "1;20", "-" } << QList<int>{} << 1 << 0 << 1
        << QList<int>{ 1, 4, 0, 2, 3, 5 };
    // Articles 1 and 0 differ only in price, 10 against 30. Article 5 has stock 2 and so precedes
    // article 2, whose status is better but whose stock is 0. Articles 2 and 3 differ only in the
    // extern value, 3 against 1.
    QTest::newRow("kind 2: in stock, then availability, extern availability, price")
        << lager << QList<int>{} << 2 << 0 << 1 << QList<int>{ 1, 0, 5, 2, 3, 4 };
    // Article 0 has stock 5 and still follows article 2 with stock 0, because the supplier's rank
    // is compared before the stock.
    QTest::newRow("kind 3: relevant suppliers, then stock") << lager << QList<int>{ 10, 21 } << 3 << 0 << 1
                                                            << QList<int>{ 1, 5, 2, 0, 3, 4 };
    QTest::newRow("kind 2 ignores the suppliers") << lagerRang << QList<int>{ 10, 21 } << 2 << 0 << 1
                                                  << QList<int>{ 0, 1, 5, 2, 3, 4 };
    // Articles 0 and 1 have the same stock and status, so the supplier's rank puts 1 first
    // although it costs 30 against 10. The row above sorts the same records without that rank and
    // gets 0 first.
    QTest::newRow("kind 4: stock, then relevant suppliers, then price")
        << lagerRang << QList<int>{ 10, 21 } << 4 << 0 << 1 << QList<int>{ 1, 0, 5, 2, 3, 4 };
    // Article 0 would win by stock, status, extern value and price. It lands behind article 1 and
    // ties with the articles without a record, so none of its values may count.
    QTest::newRow("stock of a record without the server's article does not count")
        << QStringList{ "!5;1;3;3", "0;9", "", "", "", "" } << QList<int>{} << 2 << 0 << 1
        << QList<int>{ 1, 0, 2, 3, 4, 5 };
    QTest::newRow("negative stock is no stock") << QStringList{ "-2;1", "0.01;9", "", "", "", "" } << QList<int>{}
                                                << 2 << 0 << 1 << QList<int>{ 1, 0, 2, 3, 4, 5 };
    QTest::newRow("outside the ordering client the sales price orders")
        << QStringList{ "1;10;0;0;50", "1;20;0;0;40", "", "", "", "" } << QList<int>{} << 1 << 1 << 0
        << QList<int>{ 1, 0, 2, 3, 4, 5 };
    QTest::newRow("outside the ordering client the purchase price by choice")
        << QStringList{ "1;10;0;0;50", "1;20;0;0;40", "", "", "", "" } << QList<int>{} << 1 << 0 << 0
        << QList<int>{ 0, 1, 2, 3, 4, 5 };
    QTest::newRow("the ordering client always takes the purchase price")
        << QStringList{ "1;10;0;0;50", "1;20;0;0;40", "", "", "", "" } << QList<int>{} << 1 << 1 << 1
        << QList<int>{ 0, 1, 2, 3, 4, 5 };
    QTest::newRow("mode 2 takes the purchase price")
        << QStringList{ "1;10;0;0;50", "1;20;0;0;40", "", "", "", "" } << QList<int>{} << 1 << 1 << 2
        << QList<int>{ 0, 1, 2, 3, 4, 5 };
    QTest::newRow("a sales price of 0 goes last")
        << QStringList{ "1;10;0;0;0", "1;20;0;0;40", "", "", "", "" } << QList<int>{} << 1 << 1 << 0
        << QList<int>{ 1, 0, 2, 3, 4, 5 };
}

void TestTecDocArtikelSortEintrag::reihenfolge()
{
    QFETCH(QStringList, erp);
    QFETCH(QList<int>, einspeiser);
    QFETCH(int, art);
    QFETCH(int, preisTyp);
    QFETCH(int, modus);
    QFETCH(QList<int>, erwartet);

    const QList<TecDocArtikelWrapper> liste = mitErp(erp);
    QVector<TecDocArtikelSortEintrag> records;
    for (const TecDocArtikelWrapper &a : liste)
        records << TecDocArtikelSortEintrag(a, Sortierung{ art, preisTyp }, einspeiser, modus);
    TecDocArtikelSortEintrag::sortiere(records);

    QList<int> reihenfolge;
    for (const TecDocArtikelSortEintrag &record : records) {
        // Indices are recovered by object identity, not by article number. A record that matches
        // no fixture article adds nothing, and the comparison below then fails on the length.
        for (int i = 0; i < liste.size(); ++i) {
            if (record.getArtikel().isSameObject(liste.at(i)))
                reihenfolge << i;
        }
    }
    QCOMPARE(reihenfolge, erwartet);
}

void TestTecDocArtikelSortEintrag::schluessel_data()
{
    QTest::addColumn<QString>("erp");
    QTest::addColumn<int>("art");
    // Prices are expected in hundredths, rounded: 12.345 gives 1235 and 12.34 gives 1234.
    QTest::addColumn<QList<qint64>>("erwartet");

    // The BOSCH disc of supplier 30, second in the relevant list {10, 30}.
    QTest::newRow("kind 1") << "3;12.345" << 1 << QList<qint64>{ 1, 1235 };
    QTest::newRow("kind 2") << "3;12.34;3;2" << 2 << QList<qint64>{ -3, -3, -2, 1234 };
    // The leading 1 is the index of supplier 30 in {10, 30}. The extern value 0 gives the fourth
    // key, and the price comes last.
    QTest::newRow("kind 3, no stock") << "0;12.34;1" << 3 << QList<qint64>{ 1, -1, -1, 0, 1234 };
    // Kind 4 has the same five keys as kind 3, but the supplier's rank 1 moves behind the three
    // availability keys, which are 0 here.
    QTest::newRow("kind 4 without record") << "" << 4 << QList<qint64>{ 0, 0, 0, 1, E };
    QTest::newRow("kind 4, server does not know it") << "-" << 4 << QList<qint64>{ 0, 0, 0, 1, E };
    QTest::newRow("negative price") << "1;-5" << 1 << QList<qint64>{ 1, E };
    QTest::newRow("kind 0 has no keys") << "1;5" << 0 << QList<qint64>{};
    // Without keys all records compare equal, so an unknown kind leaves the list in its order, as
    // kind 0 does.
    QTest::newRow("an unknown kind has none") << "1;5" << 7 << QList<qint64>{};
}

void TestTecDocArtikelSortEintrag::schluessel()
{
    QFETCH(QString, erp);
    QFETCH(int, art);
    QFETCH(QList<qint64>, erwartet);

    const TecDocArtikelWrapper a = artikel().at(BoschBelueftet);
    setzeErp(a, erp);
    const TecDocArtikelSortEintrag record(a, Sortierung{ art, 0 }, { 10, 30 }, 1);
    QCOMPARE(record.getSchluessel(), erwartet);
    QCOMPARE(record.getEintrag(), nullptr);
    QCOMPARE(record.getModus(), 1);
}

void TestTecDocArtikelSortEintrag::gleicheSchluessel()
{
    const QList<TecDocArtikelWrapper> liste = artikel();
    setErp(liste.at(0), 1, 10);
    setErp(liste.at(1), 1, 10);
    const TecDocArtikelSortEintrag a(liste.at(0), Sortierung{ 2, 0 }, {}, 1);
    const TecDocArtikelSortEintrag b(liste.at(1), Sortierung{ 2, 0 }, {}, 1);
    // Equal keys must make neither record smaller. Sorting needs this from its comparison, and
    // ties keep their place only because of it.
    QVERIFY(!(a < b));
    QVERIFY(!(b < a));
    // A shorter list that is the start of a longer one sorts first.
    const TecDocArtikelSortEintrag ohne(liste.at(0), Sortierung{ 0, 0 }, {}, 1);
    // Kind 0 gives an empty key list, which is the start of any other list.
    QVERIFY(ohne < a);
    QVERIFY(!(a < ohne));
}

QTEST_MAIN(TestTecDocArtikelSortEintrag)
#include "tst_tecdocartikelsorteintrag.moc"
