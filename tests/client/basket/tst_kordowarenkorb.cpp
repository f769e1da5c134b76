/*
 * Drives a whole basket through adding, merging, inserting, splitting and removing lines and
 * compares the outcome with a short picture of it, one string per line, made by bild(). Baskets
 * hold handles to shared lines, so a line can change without the basket being called; the later
 * tests therefore change lines by many routes and compare the basket with a fresh calculation from
 * its present lines. The helpers at the top provide the lines and those independent calculations.
 * init() configures a discount of 2,5 before each row, and the last test measures time instead of
 * values.
 */
#include "client/basket/kordowarenkorb.h"
#include "tests/client/basket/warenkorbtesthilfe.h"
#include "utils/tzclock.h"

#include <QtTest>

#include <cmath>

using namespace WarenkorbTest;

namespace {

// The basket as "typ:text/article id:quantity:bezug" per line, where bezug
// is the index of the line the text belongs to (or "-" for none), so that
// expectations read like the basket.
QStringList bild(const KordoWarenkorb &korb)
{
    QStringList zeilen;
    const QList<KordoVerkaufsPositionsWrapper> positionen = korb.getPositionen();
    for (const KordoVerkaufsPositionsWrapper &p : positionen) {
        QString bezug = QStringLiteral("-");
        for (int i = 0; i < positionen.size(); ++i) {
            // The id 0 means no reference. Ids are turned into indexes because ids are drawn anew
            // for each line and could not be written into an expectation; a reference to a line
            // outside the basket stays "-".
            if (p->getBezugsId() != 0 && positionen.at(i)->getId() == p->getBezugsId())
                bezug = QString::number(i);
        }
        // For article lines the last field is the supplier id and not a reference: "3:1:5:-1" is
        // article 1 with quantity 5 and no supplier, while "5:Top-Seller:1" is a sales text that
        // belongs to the line at index 1.
        if (p->isArtikel()) {
            zeilen << QStringLiteral("3:%1:%2:%3")
                          .arg(p->getArtikel()->getId())
                          .arg(p->getMenge().toString(QStringLiteral(".")))
                          .arg(p->getLieferantId());
        } else {
            // Text and reference are filled in by one arg() call, so a percent sign with a digit
            // inside the text is not taken for a placeholder.
            zeilen << QStringLiteral("%1:%2:%3").arg(p->getTyp()).arg(p->getText(), bezug);
        }
    }
    return zeilen;
}

// Without a second argument the remark is free, that is, it refers to no line.
KordoVerkaufsPositionsWrapper text(const QString &text, int bezugsId = 0)
{
    return KordoVerkaufsPositionsWrapper(new KordoVerkaufsPosition(text, false, bezugsId));
}

// The ids -1 and 0 both stand for no supplier; bild() still shows which of them was set.
KordoVerkaufsPositionsWrapper mitLieferant(int artikelId, int lieferant)
{
    KordoVerkaufsPositionsWrapper p = position(einfacherArtikel(artikelId), 1.0);
    p->setLieferantId(lieferant);
    return p;
}

// The entries of the basket as the crash copy writes them, byte for byte.
QString eintraegeText(const QList<KordoSettings::Warenkorbeintrag> &eintraege)
{
    // The entries are wrapped in a single basket with a fixed name and owner, so two results
    // differ only if the entries do. value(0) yields an empty string if no text is made.
    return KordoSettings::getWarenkorbSicherungTexte({ qMakePair(QStringLiteral("Korb"), eintraege) },
                                                     KordoSettings::WarenkorbBesitzer{ QStringLiteral("P"), 1 }, {})
        .value(0);
}

// An article of which at most 10 may be sold at once.
PelmoraArtikelWrapper mitHoechstmenge(int artikelId)
{
    return einfacherArtikel(artikelId, QStringLiteral(R"(maximalverkaufsmenge="10")"));
}

// What the basket's lines but that one hold of the article, walked line by
// line.
double anderswo(const KordoWarenkorb &korb, const KordoVerkaufsPosition &zeile)
{
    // This is the slow but simple count that the basket's own answer is measured against. The
    // given line is left out by address, so it may be in the basket or not; it must be an article
    // line, because its article is used without a test.
    double summe = 0;
    for (const KordoVerkaufsPositionsWrapper &p : korb.getPositionen()) {
        if (p.data() != &zeile && p->isArtikel() && p->getArtikel()->getId() == zeile.getArtikel()->getId())
            summe += p->getMenge().toDouble();
    }
    return summe;
}

// The entries a basket that never gave any makes of the same lines.
QString frischerText(const KordoWarenkorb &korb)
{
    // The new basket shares the lines but has no entries kept from before, so its text shows what
    // the lines say at this moment. appendPosition() takes them as they are and adds no sales
    // texts.
    KordoWarenkorb frisch;
    for (const KordoVerkaufsPositionsWrapper &p : korb.getPositionen())
        frisch.appendPosition(p);
    return eintraegeText(frisch.getEintraege());
}

} // namespace

// The tests build their own baskets, so what they share is the configuration. A basket reads its
// discount from it, which means a configuration must be set before the basket is created or
// cleared.
class TestKordoWarenkorb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void newBasketTakesDiscountFromConfiguration();
    void addPosition();
    void addArtikel_data();
    void addArtikel();
    void manualArticlesAreNeverMerged();
    void addMengeReportsRefusal();
    void insertTextZeile_data();
    void insertTextZeile();
    void removePositionTakesItsTexts();
    void lookups();
    void articleLinesCollectTheirRemarks();
    void splitNachLieferant();
    void removeGesendete_data();
    void removeGesendete();
    void entriesFollowEveryChange_data();
    void entriesFollowEveryChange();
    void maximumFollowsEveryChange_data();
    void maximumFollowsEveryChange();
    void maximumCheckCostStaysFlat();
};

void TestKordoWarenkorb::initTestCase()
{
    initProgramm();
    TzClock::setJetzt(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
}

void TestKordoWarenkorb::init()
{
    setConfig(QStringLiteral(R"(<verhalten zusatzrabatt="2,5"/>)"));
}

void TestKordoWarenkorb::cleanupTestCase()
{
    TzClock::reset();
}

void TestKordoWarenkorb::newBasketTakesDiscountFromConfiguration()
{
    KordoWarenkorb korb;
    QCOMPARE(korb.getRabatt().toDouble(), 2.5);
    QCOMPARE(korb.getLieferantId(), -1);
    QVERIFY(korb.isEmpty());
    QCOMPARE(KordoWarenkorb::getAutosaveName(), QStringLiteral("autosave"));

    korb.addArtikel(einfacherArtikel(1), false);
    // The basket still has its 2,5 at this point. clear() then reads the discount from the
    // configuration again, so it falls to 0 together with the lines.
    setConfig(QString());
    korb.clear();
    QVERIFY(korb.isEmpty());
    QCOMPARE(korb.getAnzahl(), 0);
    QCOMPARE(korb.getRabatt().toDouble(), 0.0);
}

void TestKordoWarenkorb::addPosition()
{
    KordoWarenkorb korb;
    // addPosition() is meant for article lines: a text line and an empty handle are refused with
    // -1, and a remark passed along does not change that.
    QCOMPARE(korb.addPosition(text(QStringLiteral("frei"))), -1);
    QCOMPARE(korb.addPosition(KordoVerkaufsPositionsWrapper()), -1);
    QCOMPARE(korb.addPosition(text(QStringLiteral("frei")), QStringLiteral("Bemerkung")), -1);
    QVERIFY(korb.isEmpty());

    // The blanks around the sales text are there to be trimmed; the basket shows "Top-Seller"
    // without them.
    const PelmoraArtikelWrapper verkaufstext = einfacherArtikel(7, QStringLiteral(R"(verkaufstext="  Top-Seller ")"));
    QCOMPARE(korb.addPosition(position(einfacherArtikel(6), 1.0)), 0);
    QCOMPARE(korb.addPosition(position(verkaufstext, 2.0)), 1);
    // The returned index is that of the article line, although the sales text and the remark come
    // in behind it: article at 3, texts at 4 and 5. The next article therefore lands at 6.
    QCOMPARE(korb.addPosition(position(verkaufstext, 3.0), QStringLiteral("Bitte einzeln")), 3);
    // An empty remark adds no text line.
    QCOMPARE(korb.addPosition(position(einfacherArtikel(8), 1.0), QString()), 6);
    QCOMPARE(bild(korb), (QStringList{"3:6:1:-1", "3:7:2:-1", "5:Top-Seller:1", "3:7:3:-1", "5:Top-Seller:3",
                                      "4:Bitte einzeln:3", "3:8:1:-1"}));

    // Appending takes the handle as it is: no test, no sales text.
    korb.appendPosition(text(QStringLiteral("Nachtrag")));
    korb.appendPosition(position(verkaufstext, 1.0));
    // Seven lines from addPosition() and two appended ones. The article appended last has a sales
    // text, yet no line was made for it.
    QCOMPARE(korb.getAnzahl(), 9);
    QCOMPARE(korb.getPosition(7)->getText(), QStringLiteral("Nachtrag"));
    QVERIFY(korb.getPosition(8)->isArtikel());
}

void TestKordoWarenkorb::addArtikel_data()
{
    // The two quantities are added one after the other. The column index is what the second call
    // returns, and hinzugefuegt tells whether it took effect.
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<double>("erste");
    QTest::addColumn<double>("zweite");
    QTest::addColumn<bool>("neueZeile");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("hinzugefuegt");
    QTest::addColumn<QStringList>("korb");

    // 3 is rounded up to 5 each time, which makes 10. The index is -1 although the addition
    // succeeded, because no new line came into being; the flag alone tells this from a refusal.
    QTest::newRow("merged, each addition rounded up to the sales unit")
        << R"(verkaufseinheit="5")" << 3.0 << 3.0 << false << -1 << true << QStringList{"3:1:10:-1"};
    QTest::newRow("new line wanted") << R"(verkaufseinheit="5")" << 3.0 << 3.0 << true << 1 << true
                                     << QStringList{"3:1:5:-1", "3:1:5:-1"};
    // 15 + 10 = 25 is above 20. The whole addition is dropped, and the line is not filled up to
    // the maximum.
    QTest::newRow("merge beyond the maximum is refused")
        << R"(maximalverkaufsmenge="20")" << 15.0 << 10.0 << false << -1 << false << QStringList{"3:1:15:-1"};
    // The 0,5 is rounded up to one sales unit of 2 before it is added, so the sum is 4 and not
    // 2,5.
    QTest::newRow("merge to a multiple that is not one")
        << R"(verkaufseinheit="2")" << 2.0 << 0.5 << false << -1 << true << QStringList{"3:1:4:-1"};
    // -3 becomes -5, away from zero. A new line may be negative, since the quantity of
    // construction is not checked.
    QTest::newRow("a negative new line is rounded away from zero")
        << R"(verkaufseinheit="5")" << 2.0 << -3.0 << true << 1 << true << QStringList{"3:1:5:-1", "3:1:-5:-1"};
    // 2 - 5 would leave -3, and the quantity check refuses negative amounts, so the line keeps its
    // 2.
    QTest::newRow("a negative merge is refused") << QString() << 2.0 << -5.0 << false << -1 << false
                                                 << QStringList{"3:1:2:-1"};
}

void TestKordoWarenkorb::addArtikel()
{
    QFETCH(QString, attribute);
    QFETCH(double, erste);
    QFETCH(double, zweite);
    QFETCH(bool, neueZeile);
    QFETCH(int, index);
    QFETCH(bool, hinzugefuegt);
    QFETCH(QStringList, korb);

    KordoWarenkorb warenkorb;
    const PelmoraArtikelWrapper artikel = einfacherArtikel(1, attribute);
    bool ok = false;
    QCOMPARE(warenkorb.addArtikel(artikel, Menge(erste), false, &ok), 0);
    QVERIFY(ok);
    // The flag starts as the opposite of what is expected, so the comparison fails if addArtikel()
    // does not write to it.
    ok = !hinzugefuegt;
    QCOMPARE(warenkorb.addArtikel(artikel, Menge(zweite), neueZeile, &ok), index);
    QCOMPARE(ok, hinzugefuegt);
    QCOMPARE(bild(warenkorb), korb);
}

void TestKordoWarenkorb::manualArticlesAreNeverMerged()
{
    KordoWarenkorb korb;
    bool ok = false;
    // Both overloads, with and without a quantity, turn an empty article away with -1 and a false
    // flag.
    QCOMPARE(korb.addArtikel(PelmoraArtikelWrapper(), false, &ok), -1);
    QVERIFY(!ok);
    QCOMPARE(korb.addArtikel(PelmoraArtikelWrapper(), Menge(1.0), false, &ok), -1);
    QVERIFY(!ok);
    QVERIFY(korb.isEmpty());

    // One sales unit when no quantity is given.
    QCOMPARE(korb.addArtikel(einfacherArtikel(9, QStringLiteral(R"(verkaufseinheit="4")")), false), 0);
    // Two articles entered by hand share the id 0 but are different articles.
    QCOMPARE(korb.addArtikel(einfacherArtikel(0, QStringLiteral(R"(artikelnummer="A-1")")), Menge(1.0), false), 1);
    // No new line was asked for, yet one appears: looking for an existing line by the id 0 would
    // have added the quantity of "B-2" to "A-1".
    QCOMPARE(korb.addArtikel(einfacherArtikel(0, QStringLiteral(R"(artikelnummer="B-2")")), Menge(2.0), false, &ok), 2);
    QVERIFY(ok);
    QCOMPARE(bild(korb), (QStringList{"3:9:4:-1", "3:0:1:-1", "3:0:2:-1"}));
    QCOMPARE(korb.getPosition(2)->getArtikel()->getArtikelnummer(), QStringLiteral("B-2"));
}

void TestKordoWarenkorb::addMengeReportsRefusal()
{
    KordoWarenkorb korb;
    QVERIFY(!korb.addMenge(5, Menge(1.0)));
    // This text is refused and the basket stays empty. The append after it puts the text at index
    // 0, so the two lines of article 5 come to stand at 1 and 2.
    korb.addPosition(text(QStringLiteral("vorweg")));
    korb.appendPosition(text(QStringLiteral("vorweg")));
    korb.addArtikel(einfacherArtikel(5, QStringLiteral(R"(verkaufseinheit="3" maximalverkaufsmenge="9")")),
                    Menge(3.0), false);
    korb.addArtikel(einfacherArtikel(5), Menge(1.0), true);
    // The 1 is rounded up to the sales unit of 3, so the first line of the article goes from 3 to
    // 6.
    QVERIFY(korb.addMenge(5, Menge(1.0)));
    QCOMPARE(korb.getPosition(1)->getMenge().toDouble(), 6.0);
    // The second line of the article stays as it was.
    QCOMPARE(korb.getPosition(2)->getMenge().toDouble(), 1.0);
    // 4 is rounded up to 6, and 6 + 6 = 12 exceeds the 9; the refusal leaves the line at 6.
    QVERIFY(!korb.addMenge(5, Menge(4.0)));
    QCOMPARE(korb.getPosition(1)->getMenge().toDouble(), 6.0);
    // The basket has no line of article 6, and addMenge() does not create one.
    QVERIFY(!korb.addMenge(6, Menge(1.0)));
}

void TestKordoWarenkorb::insertTextZeile_data()
{
    // The column index is where the caller stands, neu is where the new empty text must end up,
    // and the pictures show which line it then refers to.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("neu");
    QTest::addColumn<QStringList>("korb");

    // The basket: an article with a sales text and a remark, a remark
    // restored from the settings, and an article without texts.
    QTest::newRow("behind the texts of an article") << 0 << 3
                                                    << QStringList{"3:1:1:-1", "5:Verkauf:0", "4:alt:0", "4::0",
                                                                   "4:frei:-", "3:2:1:-1"};
    QTest::newRow("behind a text line, same reference") << 1 << 2
                                                        << QStringList{"3:1:1:-1", "5:Verkauf:0", "4::0",
                                                                       "4:alt:0", "4:frei:-", "3:2:1:-1"};
    QTest::newRow("behind a free remark") << 3 << 4
                                          << QStringList{"3:1:1:-1", "5:Verkauf:0", "4:alt:0", "4:frei:-", "4::-",
                                                         "3:2:1:-1"};
    // The second article has no texts yet, so the new one comes directly behind it and refers to
    // it.
    QTest::newRow("last article") << 4 << 5
                                  << QStringList{"3:1:1:-1", "5:Verkauf:0", "4:alt:0", "4:frei:-", "3:2:1:-1",
                                                 "4::4"};
    QTest::newRow("index beyond the end appends") << 9 << 5
                                                  << QStringList{"3:1:1:-1", "5:Verkauf:0", "4:alt:0", "4:frei:-",
                                                                 "3:2:1:-1", "4::-"};
    // The new line pushes the others down by one. The texts keep their article, which is now at
    // index 1, because references are ids and not positions.
    QTest::newRow("negative index puts it first") << -1 << 0
                                                  << QStringList{"4::-", "3:1:1:-1", "5:Verkauf:1", "4:alt:1",
                                                                 "4:frei:-", "3:2:1:-1"};
}

void TestKordoWarenkorb::insertTextZeile()
{
    QFETCH(int, index);
    QFETCH(int, neu);
    QFETCH(QStringList, korb);

    KordoWarenkorb warenkorb;
    // The remark passed along belongs to the article, while "frei" is appended without a
    // reference; the rows depend on this difference.
    warenkorb.addPosition(position(einfacherArtikel(1, QStringLiteral(R"(verkaufstext="Verkauf")")), 1.0),
                          QStringLiteral("alt"));
    warenkorb.appendPosition(text(QStringLiteral("frei")));
    warenkorb.addArtikel(einfacherArtikel(2), false);
    QCOMPARE(warenkorb.insertTextZeile(index), neu);
    QCOMPARE(bild(warenkorb), korb);
    // The new line is a remark even when it was inserted behind a sales text: it takes over the
    // reference of that line but not its type.
    QVERIFY(warenkorb.getPosition(neu)->isText());
    QVERIFY(!warenkorb.getPosition(neu)->isVerkaufstext());
}

void TestKordoWarenkorb::removePositionTakesItsTexts()
{
    KordoWarenkorb korb;
    // This makes three lines: the article, its sales text and its remark. The free remark follows
    // at 3, the second article at 4 and its empty text at 5.
    korb.addPosition(position(einfacherArtikel(1, QStringLiteral(R"(verkaufstext="Verkauf")")), 1.0),
                     QStringLiteral("eigene"));
    // A remark restored from the settings belongs to no line.
    korb.appendPosition(text(QStringLiteral("gespeichert")));
    korb.addArtikel(einfacherArtikel(2), false);
    QCOMPARE(korb.insertTextZeile(4), 5);
    QCOMPARE(korb.getAnzahl(), 6);

    // The basket has the indexes 0 to 5. One past the end and a negative index are both ignored.
    korb.removePosition(6);
    korb.removePosition(-1);
    QCOMPARE(korb.getAnzahl(), 6);

    // The article takes its sales text and its remark along, so three lines go. The free remark
    // stays although it stood directly behind them, because the reference decides and not the
    // place.
    korb.removePosition(0);
    QCOMPARE(bild(korb), (QStringList{"4:gespeichert:-", "3:2:1:-1", "4::1"}));
    // Removing a text line leaves the others.
    korb.removePosition(0);
    QCOMPARE(bild(korb), (QStringList{"3:2:1:-1", "4::0"}));
}

void TestKordoWarenkorb::lookups()
{
    KordoWarenkorb korb;
    // An index outside the basket gives an empty handle, so callers have to test isNull() before
    // using the result.
    QVERIFY(korb.getPosition(0).isNull());
    QVERIFY(!korb.hasNegativeMenge());
    QVERIFY(!korb.hasLieferanten());
    QVERIFY(!korb.hasManuelleArtikel());
    QVERIFY(korb.getLagermeldungen().isEmpty());

    korb.appendPosition(text(QStringLiteral("vorweg")));
    // The messages are compared after extra blanks are removed, so this one and that of article 13
    // are the same and appear once. The empty message is left out, and the others keep the order
    // of the basket.
    korb.addPosition(position(einfacherArtikel(11, QStringLiteral(R"(lagermeldung=" sofort   lieferbar ")")), 1.0));
    korb.addPosition(position(einfacherArtikel(12, QStringLiteral(R"(lagermeldung="")")), 1.0));
    korb.addPosition(position(einfacherArtikel(13, QStringLiteral(R"(lagermeldung="sofort lieferbar")")), 1.0));
    korb.addPosition(position(einfacherArtikel(14, QStringLiteral(R"(lagermeldung="morgen")")), 1.0));
    korb.addPosition(position(einfacherArtikel(11), 2.0));
    QCOMPARE(korb.getLagermeldungen(), (QStringList{"sofort lieferbar", "morgen"}));

    // Article 11 stands at 1 and at 5; the first line is the one reported.
    QCOMPARE(korb.indexOfArtikel(11), 1);
    QCOMPARE(korb.indexOfArtikel(14), 4);
    QCOMPARE(korb.indexOfArtikel(15), -1);
    // The article here is a new object with the same id, so the search does not depend on the
    // basket holding that very object.
    QCOMPARE(korb.indexOfArtikel(einfacherArtikel(13)), 3);
    QCOMPARE(korb.indexOfArtikel(PelmoraArtikelWrapper()), -1);
    QVERIFY(korb.getPosition(-1).isNull());
    // 6 is one past the last of the six lines.
    QVERIFY(korb.getPosition(6).isNull());
    QVERIFY(isSame(korb.getPosition(1), korb.getPositionen().at(1)));

    QVERIFY(!korb.hasNegativeMenge());
    // The supplier is set through a handle from the basket. The handle shares the line, so the
    // basket sees the change right away.
    korb.getPosition(5)->setLieferantId(4);
    QVERIFY(korb.hasLieferanten());
    // One line triggers both answers: the id 0 marks an article entered by hand, and even -0,01
    // counts as negative.
    korb.addPosition(position(einfacherArtikel(0), -0.01));
    QVERIFY(korb.hasManuelleArtikel());
    QVERIFY(korb.hasNegativeMenge());
}

void TestKordoWarenkorb::articleLinesCollectTheirRemarks()
{
    KordoWarenkorb korb;
    korb.appendPosition(text(QStringLiteral("frei")));
    const int erste = korb.addPosition(position(einfacherArtikel(1, QStringLiteral(R"(verkaufstext="Verkauf")")), 1.0),
                                       QStringLiteral("  Bitte \t einzeln  "));
    // The new text goes behind the article's sales text and remark, which makes it the last line
    // at this moment; the following statement relies on that to find it.
    korb.insertTextZeile(erste);
    korb.getPosition(korb.getAnzahl() - 1)->setText(QStringLiteral("zweite\nZeile"), KordoVerkaufsPosition::Text);
    korb.addArtikel(einfacherArtikel(2), false);

    // The sales text counts here along with the two remarks, so there are three lines.
    // getArtikelPositionenMitTexten() leaves it out.
    QCOMPARE(korb.getTextPositionen(korb.getPosition(erste)).size(), 3);
    // A text line, an empty handle and an article without texts all give an empty list.
    QVERIFY(korb.getTextPositionen(korb.getPosition(0)).isEmpty());
    QVERIFY(korb.getTextPositionen(KordoVerkaufsPositionsWrapper()).isEmpty());
    QVERIFY(korb.getTextPositionen(korb.getPosition(korb.getAnzahl() - 1)).isEmpty());

    // Besides returning the article lines, this call writes the collected remarks into them with
    // their blanks, tabs and line breaks reduced to single spaces.
    const QList<KordoVerkaufsPositionsWrapper> artikel = korb.getArtikelPositionenMitTexten();
    QCOMPARE(artikel.size(), 2);
    QVERIFY(isSame(artikel.at(0), korb.getPosition(erste)));
    // Only the remarks, simplified; the sales text goes with the article itself.
    QCOMPARE(artikel.at(0)->getTexte(), (QStringList{"Bitte einzeln", "zweite Zeile"}));
    QVERIFY(artikel.at(1)->getTexte().isEmpty());
    // The texts are set on the shared line.
    QCOMPARE(korb.getPosition(erste)->getTexte().size(), 2);
}

void TestKordoWarenkorb::splitNachLieferant()
{
    KordoWarenkorb korb;
    // The texts in this basket refer to no line, so the split goes by their place: a text follows
    // the article before it, and one ahead of the first article goes to the part without a
    // supplier.
    korb.appendPosition(text(QStringLiteral("vorweg")));
    korb.appendPosition(mitLieferant(1, 3));
    korb.appendPosition(text(QStringLiteral("zu 1")));
    // This line has the supplier -1 and article 4 has 0. Both mean no supplier and end up in the
    // same part.
    korb.appendPosition(mitLieferant(2, -1));
    korb.appendPosition(mitLieferant(3, 3));
    korb.appendPosition(mitLieferant(4, 0));
    korb.appendPosition(text(QStringLiteral("zu 4")));

    const QList<KordoWarenkorb> teile = korb.splitNachLieferant();
    // The parts come in the order of the supplier ids, 0 before 3, although a line of supplier 3
    // stands first in the basket.
    QCOMPARE(teile.size(), 2);
    QCOMPARE(teile.at(0).getLieferantId(), 0);
    // The part as a whole reports the supplier 0, but its lines keep the ids they had, here -1 and
    // 0.
    QCOMPARE(bild(teile.at(0)), (QStringList{"4:vorweg:-", "3:2:1:-1", "3:4:1:0", "4:zu 4:-"}));
    QCOMPARE(teile.at(1).getLieferantId(), 3);
    QCOMPARE(bild(teile.at(1)), (QStringList{"3:1:1:3", "4:zu 1:-", "3:3:1:3"}));
    QCOMPARE(teile.at(1).getRabatt().toDouble(), 2.5);
    // The parts share the lines of the basket.
    QVERIFY(isSame(teile.at(1).getPosition(0), korb.getPosition(1)));
    // The quantity is set through the part and read back through the original basket, which shows
    // that the split copied the handles and not the lines.
    teile.at(1).getPosition(0)->setMenge(Menge(4.0));
    QCOMPARE(korb.getPosition(1)->getMenge().toDouble(), 4.0);

    QVERIFY(KordoWarenkorb().splitNachLieferant().isEmpty());
}

void TestKordoWarenkorb::removeGesendete_data()
{
    // bestaetigt holds the supplier ids for which an order was created. 0 stands for the own
    // branch and also covers lines with the supplier -1.
    QTest::addColumn<QList<int>>("bestaetigt");
    QTest::addColumn<QStringList>("rest");

    QTest::newRow("every order created") << QList<int>{0, 3} << QStringList{"3:5:1:5"};
    // Supplier 3 is confirmed, so its two articles go, and so does the text behind the first one.
    // The unconfirmed line of the own branch keeps its text.
    QTest::newRow("own branch failed on the connection")
        << QList<int>{3} << QStringList{"3:2:1:-1", "4:zu 2:-", "3:5:1:5"};
    QTest::newRow("supplier 3 refused or not reached")
        << QList<int>{0} << QStringList{"3:1:1:3", "4:zu 1:-", "3:3:1:3", "3:5:1:5"};
    QTest::newRow("nothing created")
        << QList<int>{} << QStringList{"3:1:1:3", "4:zu 1:-", "3:2:1:-1", "4:zu 2:-", "3:3:1:3", "3:5:1:5"};
    // Supplier 5 is confirmed here, but its line was not among those offered, so nothing may be
    // removed.
    QTest::newRow("a supplier that was not offered") << QList<int>{5}
                                                     << QStringList{"3:1:1:3", "4:zu 1:-", "3:2:1:-1", "4:zu 2:-",
                                                                    "3:3:1:3", "3:5:1:5"};
}

void TestKordoWarenkorb::removeGesendete()
{
    QFETCH(QList<int>, bestaetigt);
    QFETCH(QStringList, rest);

    KordoWarenkorb korb;
    korb.appendPosition(mitLieferant(1, 3));
    korb.appendPosition(text(QStringLiteral("zu 1")));
    korb.appendPosition(mitLieferant(2, -1));
    korb.appendPosition(text(QStringLiteral("zu 2")));
    korb.appendPosition(mitLieferant(3, 3));
    korb.appendPosition(mitLieferant(5, 5));
    // The line of supplier 5 was not offered for sending.
    const QList<KordoVerkaufsPositionsWrapper> angeboten = korb.getPositionen().mid(0, 5);
    const QSet<int> bestaetigteLieferanten(bestaetigt.cbegin(), bestaetigt.cend());
    // A line goes only if it was offered and its supplier is confirmed. The texts have no
    // reference in this basket and share the fate of the article they stand behind.
    korb.removeGesendete(angeboten, bestaetigteLieferanten);
    QCOMPARE(bild(korb), rest);
}

void TestKordoWarenkorb::entriesFollowEveryChange_data()
{
    // aenderung names the branch to run, and anders says whether the entries must differ
    // afterwards. Without that second column, a change that had no effect at all would go
    // unnoticed.
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<bool>("anders");
    QTest::newRow("nothing changed") << QString() << false;
    QTest::newRow("quantity") << QStringLiteral("menge") << true;
    QTest::newRow("unit of the quantity") << QStringLiteral("einheit") << true;
    QTest::newRow("quantity added to its line") << QStringLiteral("addMenge") << true;
    QTest::newRow("remark edited") << QStringLiteral("text") << true;
    QTest::newRow("sales text made a remark") << QStringLiteral("verkaufstext") << true;
    QTest::newRow("supplier chosen") << QStringLiteral("lieferant") << true;
    QTest::newRow("article replaced") << QStringLiteral("artikel") << true;
    QTest::newRow("line added") << QStringLiteral("neu") << true;
    QTest::newRow("line appended") << QStringLiteral("anhaengen") << true;
    QTest::newRow("text line inserted") << QStringLiteral("textzeile") << true;
    QTest::newRow("line removed") << QStringLiteral("entfernen") << true;
    QTest::newRow("sent lines removed") << QStringLiteral("gesendet") << true;
    QTest::newRow("cleared") << QStringLiteral("leeren") << true;
    QTest::newRow("changed in a copy put back") << QStringLiteral("kopie") << true;
    // The other basket has a line of the same article, but not the same line, so the entries here
    // must stay as they were.
    QTest::newRow("a line of another basket changed") << QStringLiteral("anderer") << false;
    QTest::newRow("line removed, another's quantity") << QStringLiteral("zweifach") << true;
    QTest::newRow("many lines removed, one after them changed") << QStringLiteral("weit") << true;
}

// The crash copy takes the entries of every basket at every change of any
// of them, and a basket keeps them between two copies: whatever road
// changed the basket or one of its lines since, the next entries are those
// the lines make now.
void TestKordoWarenkorb::entriesFollowEveryChange()
{
    QFETCH(QString, aenderung);
    QFETCH(bool, anders);

    // The basket holds article 1 with its remark at 0 and 1, article 2 with its sales text at 2
    // and 3, and article 4 at index 4.
    KordoWarenkorb korb;
    const KordoVerkaufsPositionsWrapper erste = mitLieferant(1, 3);
    korb.appendPosition(erste);
    korb.appendPosition(text(QStringLiteral("zu 1"), erste->getId()));
    const KordoVerkaufsPositionsWrapper zweite = position(einfacherArtikel(2), 2.0);
    korb.appendPosition(zweite);
    const KordoVerkaufsPositionsWrapper verkaufstext(new KordoVerkaufsPosition(QStringLiteral("Top"), true, zweite->getId()));
    korb.appendPosition(verkaufstext);
    const KordoVerkaufsPositionsWrapper vierte = position(einfacherArtikel(4), 1.0);
    korb.appendPosition(vierte);
    KordoWarenkorb anderer;
    const KordoVerkaufsPositionsWrapper fremde = position(einfacherArtikel(2), 1.0);
    anderer.appendPosition(fremde);

    // Asking before the change matters: it lets the basket keep its entries, and only then can the
    // later comparison show whether outdated ones are handed out.
    const QString vorher = eintraegeText(korb.getEintraege());
    QCOMPARE(vorher, frischerText(korb));
    QVERIFY(vorher.contains(QStringLiteral("\"pos3\":4")));

    if (aenderung == QLatin1String("menge")) {
        // The change goes to the line itself, and no method of the basket is called.
        QVERIFY(zweite->setMenge(Menge(7.0)));
    } else if (aenderung == QLatin1String("einheit")) {
        // The number stays 2, only the unit changes from pieces to metres; comparing the bare
        // number would miss it.
        QVERIFY(zweite->setMenge(Menge(2.0, Menge::Meter)));
    } else if (aenderung == QLatin1String("addMenge")) {
        QVERIFY(korb.addMenge(4, Menge(2.0)));
    } else if (aenderung == QLatin1String("text")) {
        korb.getPosition(1)->setText(QStringLiteral("anders"), KordoVerkaufsPosition::Text);
    } else if (aenderung == QLatin1String("verkaufstext")) {
        // The text stays the same and just the type changes from 5 to 4.
        verkaufstext->setText(QStringLiteral("Top"), KordoVerkaufsPosition::Text);
    } else if (aenderung == QLatin1String("lieferant")) {
        erste->setLieferantId(5);
    } else if (aenderung == QLatin1String("artikel")) {
        vierte->setArtikel(einfacherArtikel(9));
    } else if (aenderung == QLatin1String("neu")) {
        QCOMPARE(korb.addPosition(position(einfacherArtikel(5), 1.0)), 5);
    } else if (aenderung == QLatin1String("anhaengen")) {
        korb.appendPosition(text(QStringLiteral("Nachtrag")));
    } else if (aenderung == QLatin1String("textzeile")) {
        // The new text goes behind article 2 and its sales text, so the lines after it move down
        // by one.
        QCOMPARE(korb.insertTextZeile(2), 4);
    } else if (aenderung == QLatin1String("entfernen")) {
        korb.removePosition(2);
    } else if (aenderung == QLatin1String("gesendet")) {
        // The whole basket is offered, but only supplier 3 is confirmed. Article 1 and its remark
        // go, and the three other lines stay.
        korb.removeGesendete(korb.getPositionen(), { 3 });
    } else if (aenderung == QLatin1String("leeren")) {
        korb.clear();
    } else if (aenderung == QLatin1String("kopie")) {
        // The copy shares the lines but has a list of its own. The removal must alter the entries
        // of the copy and leave the basket's alone; the assignment then has to bring the changed
        // entries over.
        KordoWarenkorb kopie = korb;
        kopie.removePosition(0);
        // The copy's removal left the basket as it was.
        QCOMPARE(eintraegeText(korb.getEintraege()), vorher);
        QVERIFY(eintraegeText(kopie.getEintraege()) != vorher);
        korb = kopie;
    } else if (aenderung == QLatin1String("zweifach")) {
        // Two changes without a question in between. The removal takes two lines, so the line
        // changed next has moved from index 4 to 2, and an entry kept under its old place would be
        // the wrong one.
        korb.removePosition(0);
        QVERIFY(vierte->setMenge(Menge(3.0)));
    } else if (aenderung == QLatin1String("weit")) {
        // The basket grows to 45 lines and is asked in between, so that it has entries for all of
        // them. After ten removals at index 10, the line now at 20 is the one that stood at 30.
        for (int i = 0; i < 40; ++i)
            korb.appendPosition(position(einfacherArtikel(100 + i), 1.0));
        QCOMPARE(eintraegeText(korb.getEintraege()), frischerText(korb));
        for (int i = 0; i < 10; ++i)
            korb.removePosition(10);
        QVERIFY(korb.getPosition(20)->setMenge(Menge(8.0)));
    } else if (aenderung == QLatin1String("anderer")) {
        // The other basket has to show the new quantity, so the unchanged answer of the first one
        // is not due to a change that never happened.
        QVERIFY(fremde->setMenge(Menge(3.0)));
        QVERIFY(anderer.getEintraege().first().second == Menge(3.0));
    }

    const QString nachher = eintraegeText(korb.getEintraege());
    // The fresh basket decides what the entries should be; the comparison with the earlier text
    // below only tells whether the change was visible.
    QCOMPARE(nachher, frischerText(korb));
    QCOMPARE(nachher != vorher, anders);
    // Asked again without a change, the basket gives what it gave.
    QVERIFY(korb.getEintraege().isSharedWith(korb.getEintraege()));
    QCOMPARE(eintraegeText(korb.getEintraege()), nachher);
}

void TestKordoWarenkorb::maximumFollowsEveryChange_data()
{
    // The rows need no expected numbers: the test works out what is allowed by walking the basket
    // after the change.
    QTest::addColumn<QString>("aenderung");
    QTest::newRow("nothing changed") << QString();
    QTest::newRow("quantity") << QStringLiteral("menge");
    QTest::newRow("quantity added to its line") << QStringLiteral("addMenge");
    QTest::newRow("line of another article given this one") << QStringLiteral("artikel");
    QTest::newRow("line of this article given another") << QStringLiteral("artikelWeg");
    QTest::newRow("article line made a remark") << QStringLiteral("text");
    QTest::newRow("line added") << QStringLiteral("neu");
    QTest::newRow("line appended") << QStringLiteral("anhaengen");
    QTest::newRow("text line inserted before") << QStringLiteral("textzeile");
    QTest::newRow("line removed") << QStringLiteral("entfernen");
    QTest::newRow("sent lines removed") << QStringLiteral("gesendet");
    QTest::newRow("cleared and filled again") << QStringLiteral("leeren");
    QTest::newRow("changed in a copy put back") << QStringLiteral("kopie");
    QTest::newRow("a line of another basket changed") << QStringLiteral("anderer");
    QTest::newRow("many lines appended, some removed") << QStringLiteral("weit");
}

// An article's highest quantity per sale holds for the whole basket: what
// its other lines hold is what they hold now, whatever road changed the
// basket or one of its lines since the basket was last asked.
void TestKordoWarenkorb::maximumFollowsEveryChange()
{
    QFETCH(QString, aenderung);

    // Article 1 may be sold 10 times at most and is held twice, with 3 and 4, so 3 are left at the
    // start. Article 2 has the same maximum but must not count towards it.
    KordoWarenkorb korb;
    const KordoVerkaufsPositionsWrapper erste = position(mitHoechstmenge(1), 3.0);
    korb.appendPosition(erste);
    korb.appendPosition(text(QStringLiteral("zu 1"), erste->getId()));
    const KordoVerkaufsPositionsWrapper zweite = position(mitHoechstmenge(2), 2.0);
    korb.appendPosition(zweite);
    const KordoVerkaufsPositionsWrapper dritte = position(mitHoechstmenge(1), 4.0);
    korb.appendPosition(dritte);
    KordoWarenkorb anderer;
    // This line has the same article but lies in another basket, so its quantity must not reduce
    // what is left here.
    const KordoVerkaufsPositionsWrapper fremde = position(mitHoechstmenge(1), 1.0);
    anderer.appendPosition(fremde);
    // A line about to come in, of the article with the maximum.
    const KordoVerkaufsPositionsWrapper neue = position(mitHoechstmenge(1), 1.0);
    // The lambda returns a message for the first wrong answer and an empty string if there is
    // none. QCOMPARE cannot stand inside it, because on failure it returns without a value.
    const auto pruefe = [&]() {
        for (int menge = 1; menge <= 12; ++menge) {
            // The new line is not in the basket yet, so the lines already there are added to it in
            // full. With 7 held, 1 to 3 are allowed and 4 to 12 are refused; going past 10 covers
            // both answers even in an empty basket.
            const bool erlaubt = menge + anderswo(korb, *neue) <= 10.0;
            if (korb.checkMenge(*neue, Menge(double(menge))) != erlaubt)
                return QStringLiteral("%1 refused wrongly, %2 held elsewhere").arg(menge).arg(anderswo(korb, *neue));
        }
        return QString();
    };
    // Asked once before the change, as the import asks line by line.
    QCOMPARE(pruefe(), QString());

    if (aenderung == QLatin1String("menge")) {
        QVERIFY(dritte->setMenge(Menge(6.0)));
    } else if (aenderung == QLatin1String("addMenge")) {
        // The quantity goes to the first line of article 1, which becomes 5. Together with the 4
        // of the other line, 9 are held.
        QVERIFY(korb.addMenge(1, Menge(2.0)));
    } else if (aenderung == QLatin1String("artikel")) {
        // The line keeps its quantity of 2 but now counts for article 1, so 9 are held instead of
        // 7.
        zweite->setArtikel(mitHoechstmenge(1));
    } else if (aenderung == QLatin1String("artikelWeg")) {
        erste->setArtikel(mitHoechstmenge(3));
    } else if (aenderung == QLatin1String("text")) {
        // A line turned into text no longer counts, although it stays in the basket; 3 are left of
        // the 7.
        dritte->setText(QStringLiteral("nur noch Text"), KordoVerkaufsPosition::Text);
    } else if (aenderung == QLatin1String("neu")) {
        QCOMPARE(korb.addPosition(position(mitHoechstmenge(1), 2.0)), 4);
    } else if (aenderung == QLatin1String("anhaengen")) {
        korb.appendPosition(position(mitHoechstmenge(1), 2.0));
    } else if (aenderung == QLatin1String("textzeile")) {
        // Nothing is added to the article. The lines behind the new text only change their index,
        // and the sum must still find them.
        QCOMPARE(korb.insertTextZeile(0), 2);
    } else if (aenderung == QLatin1String("entfernen")) {
        korb.removePosition(0);
    } else if (aenderung == QLatin1String("gesendet")) {
        // None of these lines has a supplier, so the confirmed 0 covers them and the basket
        // becomes empty.
        korb.removeGesendete(korb.getPositionen(), { 0 });
    } else if (aenderung == QLatin1String("leeren")) {
        korb.clear();
        korb.appendPosition(position(mitHoechstmenge(1), 5.0));
    } else if (aenderung == QLatin1String("kopie")) {
        // Removing the line from the copy must not lower what the original holds: it still answers
        // with 7 before the assignment and with 4 after it.
        KordoWarenkorb kopie = korb;
        kopie.removePosition(0);
        QCOMPARE(pruefe(), QString());
        korb = kopie;
    } else if (aenderung == QLatin1String("anderer")) {
        QVERIFY(fremde->setMenge(Menge(9.0)));
    } else if (aenderung == QLatin1String("weit")) {
        // The 40 lines belong to two other articles in turn. They and the ten removals leave the
        // sum of article 1 alone; the half piece appended at the end raises it to 7,5.
        for (int i = 0; i < 40; ++i)
            korb.appendPosition(position(mitHoechstmenge(100 + i % 2), 0.5));
        QCOMPARE(pruefe(), QString());
        for (int i = 0; i < 10; ++i)
            korb.removePosition(5);
        korb.appendPosition(position(mitHoechstmenge(1), 0.5));
    }
    QCOMPARE(pruefe(), QString());
    // The line cut to what the maximum leaves, as an import adds it.
    // (Pieces: what is left is cut to whole pieces.)
    QVERIFY(neue->setMenge(Menge(9.0)));
    // With 7 held, floor(10 - 7) = 3 remain; with 7,5 held, the remaining 2,5 are cut to 2. The 9
    // asked for is the upper bound when the basket is empty.
    const double moeglich = qMin(9.0, std::floor(10.0 - anderswo(korb, *neue)));
    // The call changes the line itself and returns whether anything was left to sell.
    QCOMPARE(korb.passeAnHoechstmenge(neue), moeglich > 0.0);
    if (moeglich > 0.0)
        QCOMPARE(neue->getMenge().toDouble(), moeglich);
}

// Adding a line of an article with a highest quantity per sale to a long
// basket costs what it costs in a short one: the check looks at the lines of
// that article, not at every line (an import of 20,000 lines spent seconds
// on walking the basket for each such line).
void TestKordoWarenkorb::maximumCheckCostStaysFlat()
{
    // A single addition is too short to be timed, so 200 are measured together and the time is
    // divided by their number.
    constexpr int Zugaenge = 200;
    const auto mikrosekundenJeZugang = [](int zeilen) {
        KordoWarenkorb korb;
        // The filler lines use 300 articles with ids from 1000 on and no maximum, so they lengthen
        // the basket without touching the article that is checked.
        for (int i = 0; i < zeilen; ++i)
            korb.appendPosition(position(einfacherArtikel(1000 + i % 300), 1.0));
        const PelmoraArtikelWrapper begrenzt = mitHoechstmenge(1);
        // Lines come and are checked one after the other, as in an import;
        // the fastest of three turns counts.
        double schnellste = 1e12;
        for (int runde = 0; runde < 3; ++runde) {
            QElapsedTimer uhr;
            uhr.start();
            for (int i = 0; i < Zugaenge; ++i) {
                // Three turns of 200 lines at 0,01 add up to 6, which stays below the maximum of
                // 10. The check is therefore made each time but refuses nothing.
                const KordoVerkaufsPositionsWrapper neu = position(begrenzt, 0.01);
                // The lambda returns a number, so it cannot use QVERIFY. A refusal is reported as
                // -1 and caught by the test for positive times below.
                if (!korb.passeAnHoechstmenge(neu))
                    return -1.0;
                korb.appendPosition(neu);
            }
            // Nanoseconds become microseconds, then the time per line. The fastest turn is the one
            // least disturbed by other work on the machine.
            schnellste = qMin(schnellste, double(uhr.nsecsElapsed()) / 1e3 / Zugaenge);
        }
        return schnellste;
    };
    const double kurz = mikrosekundenJeZugang(100);
    // The long basket has 400 times as many lines as the short one, far more than the factor of 10
    // allowed below.
    const double lang = mikrosekundenJeZugang(40000);
    qInfo("microseconds per line with a maximum added: %.2f at 100 lines, %.2f at 40,000 lines", kurz, lang);
    // The limit is ten times the short time plus 10 microseconds: if the short basket takes 2, the
    // long one must stay below 30. The fixed part keeps a very small short time from making the
    // limit too tight.
    QVERIFY(kurz > 0 && lang > 0);
    // A walk over every line would cost some hundred times more in the long
    // basket; a flat cost stays within the noise of a shared machine.
    QVERIFY2(lang < 10.0 * kurz + 10.0, qPrintable(QStringLiteral("%1 against %2").arg(lang).arg(kurz)));
}

QTEST_GUILESS_MAIN(TestKordoWarenkorb)
#include "tst_kordowarenkorb.moc"
