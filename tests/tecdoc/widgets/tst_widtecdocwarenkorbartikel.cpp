/*
 * Checks one row of the catalogue basket: what it shows, how its quantity steps and that the
 * quantity arrives in the article it was given. The tests build an article from JSON, put a row
 * widget on it and compare the spin box with the quantity read back from the article. Row and test
 * share one article object, so a change made in the row is visible through the test's own wrapper
 * without a save step.
 */
#include "tecdoc/widgets/widtecdocwarenkorbartikel.h"

#include "tests/support/widgeteingabe.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

// One line of the catalogue basket: its text, its quantity steps and how the
// quantity reaches the shared article.
class TestWidTecDocWarenkorbArtikel : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void verpackungseinheit_data();
    void verpackungseinheit();
    void mengeEingeben();
    void entfernen();
};

namespace {

// An article of BOSCH; a non-empty order unit goes in as the quantity
// criterion, an empty one leaves the article without legacy id and so
// without order unit.
TecDocArtikelWrapper artikel(const QString &einheit)
{
    QJsonObject json{ { "dataSupplierId", 30 }, { "articleNumber", "0 986 479 098" }, { "mfrName", "BOSCH" } };
    if (!einheit.isEmpty()) {
        json.insert("genericArticles", QJsonArray{ QJsonObject{ { "genericArticleId", 82 },
                                                                { "genericArticleDescription", "Bremsscheibe" },
                                                                { "legacyArticleId", 4711 } } });
        json.insert("articleCriteria",
                    QJsonArray{ QJsonObject{ { "criteriaId", 227 }, { "criteriaDescription", "Menge" },
                                             { "formattedValue", einheit } } });
    }
    // The raw pointer is handed to the wrapper and nothing here deletes it.
    return TecDocArtikelWrapper(new TecDocArtikel(0, json, nullptr));
}

QSpinBox *spin(WidTecDocWarenkorbArtikel &zeile)
{
    // The box is found by its object name, so this text has to match the widget; without a match
    // the result is null, which the callers do not check.
    return zeile.findChild<QSpinBox *>(QStringLiteral("Spin_menge"));
}

int bestellMenge(const TecDocArtikelWrapper &a)
{
    // The amount is read in hundredths, so a quantity of 5 comes back as 500 and is divided to 5.
    return static_cast<int>(a->getWarenkorbMenge().toCent() / 100);
}

} // namespace

void TestWidTecDocWarenkorbArtikel::form()
{
    const TecDocArtikelWrapper a = artikel(QStringLiteral("2"));
    TecDocFahrzeug fahrzeug(QJsonObject{ { "linkageTargetId", 5001 }, { "linkageTargetType", "P" } });
    WidTecDocWarenkorbArtikel zeile(a, fahrzeug);
    zeile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zeile));
    WidgetEingabe::bild(&zeile, QStringLiteral("warenkorbartikel"));

    QCOMPARE(zeile.windowTitle(), QStringLiteral("WidTecDocWarenkorbArtikel"));
    // The second line of the text comes from genericArticles, which artikel() adds only for a
    // non-empty unit.
    QCOMPARE(zeile.findChild<QLabel *>(QStringLiteral("Lblv_artikelinfo"))->text(),
             QStringLiteral("0 986 479 098 von BOSCH\nBremsscheibe"));
    // Catalogue texts are text, whatever they hold.
    QCOMPARE(zeile.findChild<QLabel *>(QStringLiteral("Lblv_artikelinfo"))->textFormat(), Qt::PlainText);
    auto *loeschen = zeile.findChild<QToolButton *>(QStringLiteral("But_loeschen"));
    QVERIFY(loeschen->text().isEmpty());
    QVERIFY(!loeschen->icon().isNull());
    QCOMPARE(spin(zeile)->minimum(), 1);
    // The row has to hold the caller's article itself; with a copy, a quantity set in the row
    // would not reach the sale.
    QVERIFY(zeile.getArtikel().isSameObject(a));
    QCOMPARE(zeile.getFahrzeug().getFahrzeugID(), fahrzeug.getFahrzeugID());
}

void TestWidTecDocWarenkorbArtikel::verpackungseinheit_data()
{
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<QList<int>>("mengen"); // at the start, then after each further basket click

    QTest::newRow("unit 5 steps by 5") << "5" << QList<int>{ 5, 10, 15, 20 };
    QTest::newRow("no order unit: 1, and a click changes nothing") << "" << QList<int>{ 1, 1, 1 };
    QTest::newRow("unit 1") << "1" << QList<int>{ 1, 2, 3 };
    // The whole part alone counts as the step: "2,5" starts at 2 and goes on to 4.
    QTest::newRow("fraction dropped") << "2,5" << QList<int>{ 2, 4 };
    // A QSpinBox ends at 99 by default, so the row has to raise its maximum.
    QTest::newRow("unit of 100 is not cut to 99") << "100" << QList<int>{ 100, 200, 300 };
    QTest::newRow("unit of 250") << "250" << QList<int>{ 250, 500 };
    // Two steps give 80000; the third would give 120000 and is held at MaxMenge, as is the fourth.
    // The row therefore fits only while MaxMenge lies between 80000 and 120000.
    QTest::newRow("steps stop at the largest quantity")
        << "40000" << QList<int>{ 40000, 80000, WidTecDocWarenkorbArtikel::MaxMenge, WidTecDocWarenkorbArtikel::MaxMenge };
}

void TestWidTecDocWarenkorbArtikel::verpackungseinheit()
{
    QFETCH(QString, einheit);
    QFETCH(QList<int>, mengen);

    const TecDocArtikelWrapper a = artikel(einheit);
    WidTecDocWarenkorbArtikel zeile(a, TecDocFahrzeug(QJsonObject()));
    // Entry 0 is the quantity right after construction, so it is checked before the first click.
    for (int i = 0; i < mengen.size(); ++i) {
        if (i > 0)
            zeile.addVerpackungseinheit();
        QCOMPARE(spin(zeile)->value(), mengen.at(i));
        // The sale reads the quantity from the shared article.
        QCOMPARE(bestellMenge(a), mengen.at(i));
    }
}

void TestWidTecDocWarenkorbArtikel::mengeEingeben()
{
    const TecDocArtikelWrapper a = artikel(QStringLiteral("5"));
    WidTecDocWarenkorbArtikel zeile(a, TecDocFahrzeug(QJsonObject()));
    zeile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zeile));

    QSpinBox *s = spin(zeile);
    s->setFocus();
    // With everything selected, the typed digits replace the old quantity instead of extending it.
    // The 7 stays although the unit is 5: a typed quantity need not be a multiple of the unit.
    s->selectAll();
    QTest::keyClicks(s, QStringLiteral("7"));
    QCOMPARE(s->value(), 7);
    QCOMPARE(bestellMenge(a), 7);

    // Three digits and more are a quantity like any other.
    s->selectAll();
    QTest::keyClicks(s, QStringLiteral("1200"));
    QCOMPARE(s->value(), 1200);
    QCOMPARE(bestellMenge(a), 1200);

    // The next basket click adds one order unit to the typed quantity.
    zeile.addVerpackungseinheit();
    QCOMPARE(bestellMenge(a), 1205);
}

void TestWidTecDocWarenkorbArtikel::entfernen()
{
    WidTecDocWarenkorbArtikel zeile(artikel(QStringLiteral("1")), TecDocFahrzeug(QJsonObject()));
    zeile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zeile));
    // The spy records only what is emitted after its construction, so it has to exist before the
    // click. One click must ask for the removal exactly once.
    QSignalSpy remove(&zeile, &WidTecDocWarenkorbArtikel::wantRemove);
    QTest::mouseClick(zeile.findChild<QToolButton *>(QStringLiteral("But_loeschen")), Qt::LeftButton);
    QCOMPARE(remove.count(), 1);
}

QTEST_MAIN(TestWidTecDocWarenkorbArtikel)
#include "tst_widtecdocwarenkorbartikel.moc"
