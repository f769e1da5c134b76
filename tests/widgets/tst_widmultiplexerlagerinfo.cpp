/*
 * Builds supplier blocks on a button group, feeds them through their setters and reads the
 * resulting widgets back. The price slots set a purchase price and a bonus and check which of the
 * fixed rows in the block's WidSpaltenLabels appear and with what text; the stock slot appends one
 * row and compares its text and icon. Widgets are reached by getter or by object name, so renaming
 * one of those objects breaks the lookups. Apart from the default locale, set once at the start,
 * the slots share no state, because each creates its own group and blocks.
 */
#include "protocol/model/lagerinfo.h"
#include "utils/tzicons.h"
#include "widgets/views/widspaltenlabels.h"
#include "widgets/widmultiplexerlagerinfo.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QtTest>

class TestWidMultiplexerLagerInfo : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase() once before the other slots. A slot with a matching _data() slot
    // runs once for each row that slot adds.
    void initTestCase();
    void construction();
    void preisZeilen_data();
    void preisZeilen();
    void lagerZeilen_data();
    void lagerZeilen();
    void hinweis();
    void bestellButtonsSchliessenSichAus();
};

namespace {

// Visible within the block, whether or not the block itself is on screen.
bool sichtbar(QWidget *w)
{
    // isVisible() would be false here throughout, since the blocks are never shown. isHidden()
    // reports only the widget's own hidden state. A null pointer counts as not visible.
    return w && !w->isHidden();
}

// Row numbers of the three rows the block creates itself. Rows from addLager() follow them, so the
// first stock row has number 3.
const int zeileEinkaufspreis = 0;
const int zeileZielBonus = 1;
const int zeileSpacer = 2;

} // namespace

void TestWidMultiplexerLagerInfo::initTestCase()
{
    // The expected texts are German, such as "20,00 €" with a decimal comma, so the locale is
    // fixed here instead of being taken from the machine.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestWidMultiplexerLagerInfo::construction()
{
    // The group is declared before the block and therefore outlives it: the block and its button
    // are destroyed first.
    QButtonGroup gruppe;
    WidMultiplexerLagerInfo block(&gruppe, 17, QStringLiteral("Teilegroßhandel Nord"));

    QCOMPARE(block.getLieferantId(), 17);
    auto *group = block.findChild<QGroupBox *>(QStringLiteral("Group"));
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Teilegroßhandel Nord"));
    // Only the title is bold; everything below keeps the normal weight.
    QVERIFY(group->font().bold());
    // Child widgets inherit the font of their parent, so the bold title font would spread to the
    // whole content. This inner widget has to set the normal weight again.
    QVERIFY(!block.findChild<QWidget *>(QStringLiteral("wid_font_changer"))->font().bold());

    QToolButton *button = block.getBestellenButton();
    QCOMPARE(button->objectName(), QStringLiteral("But_bestellen"));
    QCOMPARE(button->text(), QStringLiteral("Bei diesem Lieferanten bestellen"));
    QVERIFY(button->isCheckable());
    // The constructor itself puts the button into the group it is given; the caller does not add
    // it.
    QCOMPARE(gruppe.buttons(), QList<QAbstractButton *>{button});

    QVERIFY(!sichtbar(block.findChild<QLabel *>(QStringLiteral("Lblv_hinweis"))));
    WidSpaltenLabels *spalten = block.getSpalten();
    QCOMPARE(spalten->objectName(), QStringLiteral("Wid_spalten"));
    QCOMPARE(spalten->rowCount(), 3);
    QCOMPARE(spalten->getCaptionLabel(zeileEinkaufspreis)->text(), QStringLiteral("Einkaufspreis:"));
    QCOMPARE(spalten->getCaptionLabel(zeileZielBonus)->text(), QStringLiteral("Zielbonus-EK:"));
    QCOMPARE(spalten->getCaptionLabel(zeileSpacer)->height(), 8);
    // A new block has its fixed rows, but they stay hidden until a setter supplies a value worth
    // showing.
    for (int zeile = 0; zeile < 3; ++zeile)
        QVERIFY(spalten->isRowHidden(zeile));
}

void TestWidMultiplexerLagerInfo::preisZeilen_data()
{
    // The row data must have exactly the column types, hence 20.0 and 0.0 instead of plain
    // integers.
    QTest::addColumn<double>("preis");
    QTest::addColumn<double>("bonus");
    QTest::addColumn<bool>("einkaufspreisSichtbar");
    QTest::addColumn<bool>("zielBonusSichtbar");
    QTest::addColumn<QString>("einkaufspreisText");
    QTest::addColumn<QString>("zielBonusText");

    // The bonus is taken off the price: 20.00 less 10 % gives 18.00.
    QTest::newRow("preis und bonus") << 20.0 << 10.0 << true << true << QStringLiteral("20,00 €")
                                     << QStringLiteral("18,00 €");
    QTest::newRow("preis ohne bonus") << 20.0 << 0.0 << true << false << QStringLiteral("20,00 €") << QString();
    QTest::newRow("preis 0 mit bonus") << 0.0 << 10.0 << false << false << QString() << QString();
    // 0.004 is above zero but would read as 0,00, so it is treated like no price. Without a price
    // the bonus row stays hidden too, even with a bonus of 10 %.
    QTest::newRow("preis unter einem cent") << 0.004 << 10.0 << false << false << QString() << QString();
    // Only a bonus above zero brings up the second row; -5 % does not raise the price shown to
    // 21,00.
    QTest::newRow("negativer bonus") << 20.0 << -5.0 << true << false << QStringLiteral("20,00 €") << QString();
}

void TestWidMultiplexerLagerInfo::preisZeilen()
{
    QFETCH(double, preis);
    QFETCH(double, bonus);
    QFETCH(bool, einkaufspreisSichtbar);
    QFETCH(bool, zielBonusSichtbar);
    QFETCH(QString, einkaufspreisText);
    QFETCH(QString, zielBonusText);

    QButtonGroup gruppe;
    WidMultiplexerLagerInfo block(&gruppe, 3, QStringLiteral("Lieferant"));
    block.setEinkaufspreis(Preis(preis));
    block.setZielBonus(Prozent(bonus));

    WidSpaltenLabels *spalten = block.getSpalten();
    QCOMPARE(!spalten->isRowHidden(zeileEinkaufspreis), einkaufspreisSichtbar);
    // The spacer follows the purchase price row, so that no gap is left at the top when there is
    // no price.
    QCOMPARE(!spalten->isRowHidden(zeileSpacer), einkaufspreisSichtbar);
    QCOMPARE(sichtbar(spalten->getValueLabel(zeileEinkaufspreis)), einkaufspreisSichtbar);
    QCOMPARE(!spalten->isRowHidden(zeileZielBonus), zielBonusSichtbar);
    QCOMPARE(sichtbar(spalten->getValueLabel(zeileZielBonus)), zielBonusSichtbar);
    // The texts of hidden rows are left unchecked, so the data rows give an empty string for them.
    if (einkaufspreisSichtbar)
        QCOMPARE(spalten->getValueLabel(zeileEinkaufspreis)->text(), einkaufspreisText);
    if (zielBonusSichtbar)
        QCOMPARE(spalten->getValueLabel(zeileZielBonus)->text(), zielBonusText);
}

void TestWidMultiplexerLagerInfo::lagerZeilen_data()
{
    QTest::addColumn<QString>("lieferText");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<int>("icon");

    // The enum values are cast because the columns are declared as int, and QtTest insists on the
    // same type.
    QTest::newRow("ohne lieferung") << QString() << int(LagerInfo::Ja) << QStringLiteral("12 Stück")
                                    << int(Tz::IconAmpelGruen);
    // The leading blanks of the delivery text are dropped before it is put in brackets behind the
    // quantity.
    QTest::newRow("mit lieferung") << QStringLiteral("   Lieferung Morgen") << int(LagerInfo::Teilweise)
                                   << QStringLiteral("12 Stück (Lieferung Morgen)") << int(Tz::IconAmpelGelb);
    QTest::newRow("nein") << QString() << int(LagerInfo::Nein) << QStringLiteral("12 Stück")
                          << int(Tz::IconAmpelRot);
    // An unknown status shows the same red light as "no", not an empty icon.
    QTest::newRow("unbekannt") << QString() << int(LagerInfo::Unbekannt) << QStringLiteral("12 Stück")
                               << int(Tz::IconAmpelRot);
}

void TestWidMultiplexerLagerInfo::lagerZeilen()
{
    QFETCH(QString, lieferText);
    QFETCH(int, status);
    QFETCH(QString, wert);
    QFETCH(int, icon);

    QButtonGroup gruppe;
    WidMultiplexerLagerInfo block(&gruppe, 3, QStringLiteral("Lieferant"));
    block.addLager(QStringLiteral("Hamburg"), QStringLiteral("12 Stück"), status, lieferText);

    WidSpaltenLabels *spalten = block.getSpalten();
    // Three fixed rows plus the one just added; its index is therefore 3.
    QCOMPARE(spalten->rowCount(), 4);
    QCOMPARE(spalten->getCaptionLabel(3)->text(), QStringLiteral("Hamburg:"));
    QCOMPARE(spalten->getValueLabel(3)->text(), wert);
    QVERIFY(sichtbar(spalten->getValueLabel(3)));
    // The delivery text goes into the value label, and the extra label of the row stays hidden.
    QVERIFY(!sichtbar(spalten->getExtraLabel(3)));
    const QPixmap erwartet = Tz::getPixmap(icon, 16);
    const QPixmap gezeigt = spalten->getIconLabel(3)->pixmap(Qt::ReturnByValue);
    // Two null pixmaps would give equal images, so the icon must be shown to exist before the
    // comparison means anything.
    QVERIFY(!gezeigt.isNull());
    QCOMPARE(gezeigt.toImage(), erwartet.toImage());
}

void TestWidMultiplexerLagerInfo::hinweis()
{
    QButtonGroup gruppe;
    WidMultiplexerLagerInfo block(&gruppe, 3, QStringLiteral("Lieferant"));
    // The label exists from the start, so one pointer serves for all three hints below.
    auto *label = block.findChild<QLabel *>(QStringLiteral("Lblv_hinweis"));
    block.setHinweis(QStringLiteral("Nur Palettenware"));
    QVERIFY(sichtbar(label));
    QCOMPARE(label->text(), QStringLiteral("Nur Palettenware"));
    QVERIFY(label->font().bold());
    // The supplier's hint comes from the server and is never read as markup.
    block.setHinweis(QStringLiteral("<a href=\"file:///etc\">Mindestwert</a> < 50 €"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<a href=\"file:///etc\">Mindestwert</a> < 50 €"));
    // An empty hint hides the label again instead of leaving a blank line.
    block.setHinweis(QString());
    QVERIFY(!sichtbar(label));
}

void TestWidMultiplexerLagerInfo::bestellButtonsSchliessenSichAus()
{
    // Destroyed in reverse order, the group goes before the dialog and its remaining block. This
    // is fine, as a QButtonGroup releases its buttons when it is destroyed.
    QWidget dialog;
    QButtonGroup gruppe;
    gruppe.setExclusive(true);
    auto *a = new WidMultiplexerLagerInfo(&gruppe, 4, QStringLiteral("A"), &dialog);
    auto *b = new WidMultiplexerLagerInfo(&gruppe, 9, QStringLiteral("B"), &dialog);

    a->setBestellenChecked(true);
    QVERIFY(a->isBestellenChecked());
    // One button is checked through the setter and the other by a real click, so both ways have to
    // respect the exclusive group.
    QTest::mouseClick(b->getBestellenButton(), Qt::LeftButton);
    QVERIFY(b->isBestellenChecked());
    QVERIFY(!a->isBestellenChecked());

    // A destroyed block takes its button out of the group.
    delete b;
    QCOMPARE(gruppe.buttons().size(), 1);
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(gruppe.buttons().first(), static_cast<QAbstractButton *>(a->getBestellenButton()));
}

QTEST_MAIN(TestWidMultiplexerLagerInfo)
#include "tst_widmultiplexerlagerinfo.moc"
