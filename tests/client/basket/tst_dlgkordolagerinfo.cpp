/*
 * Drives the client's stock dialog through its widgets and compares what it shows, stores and
 * returns. Tests build a basket position, construct DlgKordoLagerInfo on it and then look up child
 * widgets by object name, or supplier blocks through getLieferantenBloecke(). Two pieces of state
 * live outside the dialog: the configuration with the linked suppliers, and the remembered
 * suppliers in the settings. init() resets both, and a test that needs other values sets them
 * before it constructs the dialog. Tests about closing run the dialog through
 * WidgetEingabe::fuehreAus() and then check its result and the remembered list.
 */
#include "client/basket/dlgkordolagerinfo.h"

#include "tests/client/basket/artikeltesthilfe.h"
#include "tests/support/fensterpruefung.h"
#include "tests/support/widgeteingabe.h"
#include "widgets/views/widspaltenlabels.h"
#include "widgets/widmultiplexerlagerinfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

using namespace ArtikelTest;

namespace {

// The wholesaler links suppliers by the delivery charges that name them.
QString zustellGebuehr(const QList<int> &lieferanten)
{
    // The list {9, 12} gives one delivery charge with two supplier elements inside. An empty list
    // still gives the charge, only without a supplier, which is how the tests reach the state
    // where nothing is linked.
    QString xml = QStringLiteral(R"(<zustellgebuehr id="3" name="Paketdienst" preis="4,90">)");
    for (int id : lieferanten)
        xml += QStringLiteral(R"(<lieferant id="%1" name="Lieferant %1"/>)").arg(id);
    return xml + QStringLiteral("</zustellgebuehr>");
}

void setLieferantenConfig(const QList<int> &verknuepft)
{
    setConfig(1, true, QString(), zustellGebuehr(verknuepft));
}

// The name has to match the widget's object name and T its class, because findChild() returns null
// otherwise and the callers here use the result directly.
template <typename T>
T *kind(QObject *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

// What a label shows, whether it holds plain or rich text.
QString klartext(const QLabel *label)
{
    // Only a label set to Qt::PlainText is taken literally; the other formats, Qt::AutoText among
    // them, go through the HTML parser.
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument dokument;
    // The document drops tags and resolves entities, so "&lt;img src=x&gt;" in the label comes
    // back as "<img src=x>", just as the user reads it.
    dokument.setHtml(label->text());
    return dokument.toPlainText();
}

// The shown rows of a caption/value list as "caption value".
QStringList zeilen(const WidSpaltenLabels *spalten)
{
    QStringList texte;
    for (int row = 0; row < spalten->rowCount(); ++row) {
        // Hidden rows and rows without a value label are left out, so an expected list names only
        // what the user can read. The captions bring their own colon, as in "Linz: verfügbar".
        if (spalten->isRowHidden(row) || !spalten->getValueLabel(row))
            continue;
        texte << spalten->getCaptionLabel(row)->text() + QLatin1Char(' ') + klartext(spalten->getValueLabel(row));
    }
    return texte;
}

QList<int> lieferantenBloecke(const DlgLagerInfo &dialog)
{
    QList<int> ids;
    for (const WidMultiplexerLagerInfo *block : dialog.getLieferantenBloecke())
        ids << block->getLieferantId();
    // Sorted so that a comparison doesn't depend on the order in which the dialog lists its
    // blocks.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Returns the supplier of the first checked block. The 0 stands for the own wholesaler but also
// comes back when nothing is checked at all, so a test that means the wholesaler has to look at
// its button as well.
int gewaehlterBlock(const DlgLagerInfo &dialog)
{
    for (const WidMultiplexerLagerInfo *block : dialog.getLieferantenBloecke()) {
        if (block->isBestellenChecked())
            return block->getLieferantId();
    }
    return 0;
}

// Id 0 is the own wholesaler, whose button belongs to the dialog itself and not to a supplier
// block. A supplier without a block gives null.
QToolButton *bestellButton(const DlgLagerInfo &dialog, int lieferantId)
{
    if (lieferantId == 0)
        return dialog.findChild<QToolButton *>(QStringLiteral("But_filiale_bestellen"));
    for (const WidMultiplexerLagerInfo *block : dialog.getLieferantenBloecke()) {
        if (block->getLieferantId() == lieferantId)
            return block->getBestellenButton();
    }
    return nullptr;
}

QList<int> gemerkt()
{
    return KordoSettings::instance()->getMultiplexerLieferanten();
}

// Writes the list straight to the settings under the key that gemerkt() reads back through
// KordoSettings; the two have to stay in step.
void setGemerkt(const QList<int> &ids)
{
    KordoSettings::getTzSettings()->setIntList(QStringLiteral("MultiplexerLieferanten"), ids);
}

} // namespace

// The client's stock dialog for one basket position: what it takes from the
// article, which suppliers it keeps, and how it remembers and preselects the
// supplier the user chooses.
class TestDlgKordoLagerInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs this before each test function and again before each of its data rows, so no row
    // sees what the one before it stored.
    void init();

    void articleBlockAndServerTexts();
    void noHintNoHintBlock();
    void unlinkedSuppliersRemoved_data();
    void unlinkedSuppliersRemoved();
    void neededQuantity_data();
    void neededQuantity();
    void onlyWithSuppliers_data();
    void onlyWithSuppliers();
    void lineSupplierMarked_data();
    void lineSupplierMarked();
    void choiceRemembered_data();
    void choiceRemembered();
    void noBranchOrderButton();
    void positionWithoutArticle();
    void orderChoicesHaveMnemonicsOfTheirOwn();
};

void TestDlgKordoLagerInfo::initTestCase()
{
    WarenkorbTest::initProgramm();
    ConfigTest::setupLocale();
}

void TestDlgKordoLagerInfo::init()
{
    // Settings outlive a dialog, so a supplier chosen in one test would otherwise still be
    // remembered in the next.
    setGemerkt({});
    KordoSettings::instance()->setVerkaufspreiseAnzeigen(true);
    setLieferantenConfig({9, 12});
}

void TestDlgKordoLagerInfo::articleBlockAndServerTexts()
{
    DlgKordoLagerInfo dialog(position(Batterie, 5.0), false);

    // The whole list is compared, so an extra, missing or moved row fails too.
    QCOMPARE(zeilen(kind<WidSpaltenLabels>(&dialog, "Spalten_artikeldaten")),
             (QStringList{"Artikelnummer: BAT 70", "Hersteller: Varta\nOriginalteil",
                          "Beschreibung: Starterbatterie 70 Ah", "Pfand: 7,50 €", "Umweltbeitrag: 1,20 €",
                          "Gefahrnummer: 80", "Stoffnummer (UN-Nummer): 2794", "Wassergefährdungsklasse: 1"}));

    // Markup from the server never acts: the hint's own line break stays, its
    // tags go, and the stock message reads as sent.
    auto *hinweis = kind<QLabel>(&dialog, "Lblv_hinweis");
    // The dialog isn't shown yet, so isVisible() would be false for every child. isHidden() tells
    // whether the group itself was hidden.
    QVERIFY(!kind<QGroupBox>(&dialog, "Group_hinweis")->isHidden());
    QCOMPARE(klartext(hinweis), QStringLiteral("Nur liegend lagern\nSäure & Blei"));
    // klartext() would drop a live tag as well, so the raw label text has to be checked too.
    QVERIFY(!hinweis->text().contains(QLatin1String("<b>")));

    auto *lieferinfo = kind<QLabel>(&dialog, "Lblv_lieferinfo");
    QVERIFY(!kind<QGroupBox>(&dialog, "Group_lieferinfo")->isHidden());
    QCOMPARE(klartext(lieferinfo), QStringLiteral("<img src=x>\nLieferung ab Mittwoch"));
    // The tag is meant to be read as text here: klartext() returns "<img src=x>" while the raw
    // string must not contain "<img", which holds only if it is escaped.
    QVERIFY(!lieferinfo->text().contains(QLatin1String("<img")));

    // Every block gets the room it needs when the dialog opens.
    dialog.show();
    // The heights below mean something only once the layout has run for the shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const char *name : {"Group_hinweis", "Group_lieferinfo", "Group_filialen"}) {
        const QGroupBox *gruppe = kind<QGroupBox>(&dialog, name);
        QVERIFY2(gruppe->height() >= gruppe->minimumSizeHint().height(), name);
    }
    WidgetEingabe::bild(&dialog, QStringLiteral("lagerinfo"));
}

// An article with neither text hides both groups instead of showing them empty, while its own data
// rows still appear.
void TestDlgKordoLagerInfo::noHintNoHintBlock()
{
    DlgKordoLagerInfo dialog(position(Zuendkerze, 20.0), false);
    QVERIFY(kind<QGroupBox>(&dialog, "Group_hinweis")->isHidden());
    QVERIFY(kind<QGroupBox>(&dialog, "Group_lieferinfo")->isHidden());
    QCOMPARE(zeilen(kind<WidSpaltenLabels>(&dialog, "Spalten_artikeldaten")).first(),
             QStringLiteral("Artikelnummer: ZK 16"));
}

void TestDlgKordoLagerInfo::unlinkedSuppliersRemoved_data()
{
    QTest::addColumn<QList<int>>("verknuepft");
    QTest::addColumn<QList<int>>("bleiben");

    // 40 is linked but gets no block: a link alone adds no supplier to the article.
    QTest::newRow("two of three linked") << QList<int>{9, 12, 40} << QList<int>{9, 12};
    QTest::newRow("one linked") << QList<int>{9} << QList<int>{9};
    QTest::newRow("none linked") << QList<int>{} << QList<int>{};
}

void TestDlgKordoLagerInfo::unlinkedSuppliersRemoved()
{
    QFETCH(QList<int>, verknuepft);
    QFETCH(QList<int>, bleiben);

    setLieferantenConfig(verknuepft);
    const KordoVerkaufsPositionsWrapper pos = position(Batterie, 5.0);
    // The basket holds the same article as the position.
    const PelmoraArtikelWrapper imWarenkorb = pos->getArtikel();
    DlgKordoLagerInfo dialog(pos, false);

    QCOMPARE(lieferantenBloecke(dialog), bleiben);
    // Read through the wrapper fetched before the dialog was built, so the removal must have
    // reached the article itself and not just the dialog's blocks.
    QCOMPARE(imWarenkorb->getLagerInfo()->getMultiplexerLieferantIds(0, {}), bleiben);
}

// The quantity decides both the stock text and the price tier. 2 is below the sales unit and is
// priced like 5, at 90,00 €, instead of falling into the tier from 1.
void TestDlgKordoLagerInfo::neededQuantity_data()
{
    QTest::addColumn<double>("menge");
    QTest::addColumn<QString>("linz");
    QTest::addColumn<QString>("einkaufspreis");

    // Sales unit 5, stock 6 at the default branch, tiers 1, 5 and 8.
    QTest::newRow("below the sales unit") << 2.0 << "verfügbar" << "90,00 €";
    QTest::newRow("the sales unit") << 5.0 << "verfügbar" << "90,00 €";
    // 8 exceeds the 6 in stock, so the branch names the number, and it reaches the tier from 8 at
    // 80,00 €. Rounded up to 10, it would give the same texts.
    QTest::newRow("above the stock") << 8.0 << "6 verfügbar" << "80,00 €";
}

void TestDlgKordoLagerInfo::neededQuantity()
{
    QFETCH(double, menge);
    QFETCH(QString, linz);
    QFETCH(QString, einkaufspreis);

    DlgKordoLagerInfo dialog(position(Batterie, menge), false);
    const QStringList filialen = zeilen(kind<WidSpaltenLabels>(&dialog, "Wid_filialen"));
    // contains() compares whole rows, so "Linz: 6 verfügbar" doesn't pass for "Linz: verfügbar".
    QVERIFY2(filialen.contains(QStringLiteral("Linz: ") + linz), qPrintable(filialen.join(QLatin1Char('|'))));
    QVERIFY2(filialen.contains(QStringLiteral("Einkaufspreis: ") + einkaufspreis),
             qPrintable(filialen.join(QLatin1Char('|'))));
}

void TestDlgKordoLagerInfo::onlyWithSuppliers_data()
{
    QTest::addColumn<bool>("nurMitLieferanten");
    QTest::addColumn<QList<int>>("verknuepft");
    QTest::addColumn<bool>("bestandGefuellt");
    QTest::addColumn<bool>("minimal");

    QTest::newRow("flag, no linked supplier") << true << QList<int>{} << false << true;
    QTest::newRow("no flag, no linked supplier") << false << QList<int>{} << true << true;
    QTest::newRow("flag, linked suppliers") << true << QList<int>{12} << true << false;
}

// The flag matters only when no linked supplier is left: the branch group is then hidden and stays
// without rows. With supplier 12 linked, the flag leaves the branches in place.
void TestDlgKordoLagerInfo::onlyWithSuppliers()
{
    QFETCH(bool, nurMitLieferanten);
    QFETCH(QList<int>, verknuepft);
    QFETCH(bool, bestandGefuellt);
    QFETCH(bool, minimal);

    setLieferantenConfig(verknuepft);
    DlgKordoLagerInfo dialog(position(Batterie, 5.0), nurMitLieferanten);
    auto *filialen = kind<WidSpaltenLabels>(&dialog, "Wid_filialen");
    QCOMPARE(!kind<QGroupBox>(&dialog, "Group_filialen")->isHidden(), bestandGefuellt);
    QCOMPARE(filialen->rowCount() > 0, bestandGefuellt);
    // Checked only for the rows without a supplier block, where the dialog should have shrunk to
    // its minimum.
    if (minimal)
        QCOMPARE(dialog.size(), dialog.minimumSizeHint());
}

// The filled star marks the supplier the line is ordered from, the own
// wholesaler for a line without one; the suppliers chosen before preselect
// nothing, so closing without a choice changes nothing.
void TestDlgKordoLagerInfo::lineSupplierMarked_data()
{
    QTest::addColumn<QList<int>>("zuletzt");
    QTest::addColumn<int>("positionsLieferant");
    QTest::addColumn<int>("markiert");

    // A position supplier of -1 means the line names none, and 0 names the own wholesaler; both
    // are expected to mark 0.
    QTest::newRow("nothing remembered") << QList<int>{} << -1 << 0;
    QTest::newRow("12 remembered first") << QList<int>{12, 4, 7} << -1 << 0;
    QTest::newRow("9 remembered") << QList<int>{4, 7, 9, 12} << -1 << 0;
    QTest::newRow("the position's supplier") << QList<int>{12} << 9 << 9;
    QTest::newRow("the position's own wholesaler") << QList<int>{12} << 0 << 0;
}

void TestDlgKordoLagerInfo::lineSupplierMarked()
{
    QFETCH(QList<int>, zuletzt);
    QFETCH(int, positionsLieferant);
    QFETCH(int, markiert);

    setGemerkt(zuletzt);
    const KordoVerkaufsPositionsWrapper pos = position(Batterie, 5.0);
    pos->setLieferantId(positionsLieferant);
    DlgKordoLagerInfo dialog(pos, false);
    QCOMPARE(gewaehlterBlock(dialog), markiert);
    QCOMPARE(dialog.getBestellLieferant(), markiert);
    // Needed beside gewaehlterBlock(), whose 0 would also fit a dialog with nothing checked.
    QCOMPARE(bestellButton(dialog, 0)->isChecked(), markiert == 0);
    // A preselected supplier doesn't count as a choice, not even when the line's own 9 is marked.
    QVERIFY(!dialog.isLieferantGewaehlt());
}

void TestDlgKordoLagerInfo::choiceRemembered_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<int>("lieferant");
    QTest::addColumn<QList<int>>("danach");

    // Remembered before: 4, 12, 7; the line is on the own wholesaler.
    QTest::newRow("user chooses 9") << "9" << 1 << 9 << QList<int>{9, 4, 12, 7};
    QTest::newRow("user closes without a choice") << "schliessen" << 1 << 0 << QList<int>{4, 12, 7};
    // The own wholesaler closes the dialog with 1 like a supplier does, but 0 never enters the
    // remembered list. A chosen 9, in contrast, goes to the front of 4, 12, 7.
    QTest::newRow("user chooses the own wholesaler") << "0" << 1 << 0 << QList<int>{4, 12, 7};
    QTest::newRow("Escape") << "escape" << 0 << 0 << QList<int>{4, 12, 7};
}

void TestDlgKordoLagerInfo::choiceRemembered()
{
    QFETCH(QString, aktion);
    QFETCH(int, ergebnis);
    QFETCH(int, lieferant);
    QFETCH(QList<int>, danach);

    setGemerkt({4, 12, 7});
    DlgKordoLagerInfo dialog(position(Batterie, 5.0), false);
    QCOMPARE(dialog.getBestellLieferant(), 0);

    bool offen = false;
    const int result = WidgetEingabe::fuehreAus(
        &dialog,
        [&] {
            if (aktion == QLatin1String("schliessen")) {
                QTest::mouseClick(kind<QPushButton>(&dialog, "But_schliessen"), Qt::LeftButton);
            } else if (aktion == QLatin1String("escape")) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                // A supplier button closes the dialog by itself.
                QToolButton *button = bestellButton(dialog, aktion.toInt());
                // The action is the supplier id as text, "0" being the own wholesaler. A failing
                // check leaves only the lambda, and the test goes on after fuehreAus().
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
                // Polls, because the dialog may close only some time after the click has been
                // handled.
                QTRY_VERIFY(!dialog.isVisible());
            }
        },
        &offen);
    QVERIFY(!offen);
    QCOMPARE(result, ergebnis);
    QCOMPARE(dialog.getBestellLieferant(), lieferant);
    QCOMPARE(gemerkt(), danach);
}

void TestDlgKordoLagerInfo::noBranchOrderButton()
{
    // The library's dialog offers the branch order for three branches; the
    // client's never does.
    const KordoVerkaufsPositionsWrapper pos = position(Batterie, 5.0);
    // Shows on the same article that the button can appear at all; otherwise the hidden button
    // below would prove nothing.
    DlgLagerInfo bibliothek;
    bibliothek.setLagerInfo(pos->getArtikel()->getLagerInfo(), Menge(5.0), 1, false, Preis(90.0), true, -1, {});
    bibliothek.setReihenfolgeButtonVisible(true);
    QVERIFY(!kind<QToolButton>(&bibliothek, "But_reihenfolge")->isHidden());

    DlgKordoLagerInfo dialog(pos, false);
    QVERIFY(kind<QToolButton>(&dialog, "But_reihenfolge")->isHidden());
}

// Covers an empty position wrapper and a position whose article wrapper is empty. Both must give a
// dialog without information that still closes normally with 1.
void TestDlgKordoLagerInfo::positionWithoutArticle()
{
    for (const KordoVerkaufsPositionsWrapper &pos :
         {KordoVerkaufsPositionsWrapper(), WarenkorbTest::position(PelmoraArtikelWrapper(), 1.0)}) {
        DlgKordoLagerInfo dialog(pos, false);
        QVERIFY(!dialog.hasInformationen());
        QVERIFY(kind<QGroupBox>(&dialog, "Group_filialen")->isHidden());
        QVERIFY(kind<QToolButton>(&dialog, "But_reihenfolge")->isHidden());
        QCOMPARE(dialog.getBestellLieferant(), 0);
        const int result = WidgetEingabe::fuehreAus(
            &dialog, [&] { QTest::mouseClick(kind<QPushButton>(&dialog, "But_schliessen"), Qt::LeftButton); });
        QCOMPARE(result, 1);
        // init() emptied the list, so it stays empty only if closing stored nothing, not even the
        // 0.
        QCOMPARE(gemerkt(), QList<int>{});
    }
}

// "Bei dieser Filiale bestellen" and each supplier's "Bei diesem Lieferanten
// bestellen" are each on an Alt letter of their own, as the window checker
// finds them on the shown dialog.
void TestDlgKordoLagerInfo::orderChoicesHaveMnemonicsOfTheirOwn()
{
    DlgKordoLagerInfo dialog(position(Batterie, 5.0), true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList texte;
    QSet<QChar> tasten;
    // The own wholesaler and the two suppliers that init() links.
    for (int id : {0, 9, 12}) {
        const QToolButton *knopf = bestellButton(dialog, id);
        QVERIFY(knopf);
        texte << knopf->text();
        const int marke = knopf->text().indexOf(QLatin1Char('&'));
        QVERIFY2(marke >= 0, qPrintable(knopf->text()));
        // The letter after the ampersand is the Alt key. Case makes no difference to it, so "B"
        // and "b" must count as the same; the set reaches 3 only when all letters differ.
        tasten.insert(knopf->text().at(marke + 1).toLower());
    }
    QVERIFY2(tasten.size() == 3, qPrintable(texte.join(QLatin1String(" | "))));
    // The set above compares just the three order buttons, while this check takes the whole
    // dialog.
    const QStringList funde = FensterPruefung::doppelteKuerzel(&dialog);
    QVERIFY2(funde.isEmpty(), qPrintable(funde.join(QLatin1Char('\n'))));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestDlgKordoLagerInfo)

#include "tst_dlgkordolagerinfo.moc"
