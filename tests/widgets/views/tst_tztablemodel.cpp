/*
 * Checks TzTableModel against literal expectations. A test builds its own model on the stack, adds
 * columns before rows, drives it through the Qt model interface or directly through records and
 * cells, and then compares the returned data, the row order and the signals recorded by spies.
 * fuelle() writes three typed columns past setData(), while spalte0() and schluessel() flatten the
 * row order and the sort keys into values that compare in one step. Functions ending in _data()
 * supply the rows for the test of the same name. Models are not shared between tests;
 * initTestCase() has to come first because it registers types that the spies record.
 */
#include "widgets/views/tztablemodel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

// The table model as the table widget drives it: roles per cell, price input
// as formulas, sorting by up to three keys in both directions with a stable
// tie-break, colours and flags, and the signals views rely on when rows and
// columns come and go.
class TestTzTableModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the tests. A slot named x_data() is not a test itself:
    // it runs before x(), which is then repeated for each row added with newRow().
    void initTestCase();
    void rollen_data();
    void rollen();
    void preisFormeln_data();
    void preisFormeln();
    void deutscheEingabe_data();
    void deutscheEingabe();
    void checkState();
    void flagsUndReadOnly();
    void ausrichtung();
    void hintergrund();
    void kopfzeilen();
    void sortierSchluessel();
    void sortierenStabilBeideRichtungen_data();
    void sortierenStabilBeideRichtungen();
    void sortierenGemischteUndLeereZellen();
    void sortierenBereich();
    void sortierenExtern();
    void versteckteZeilenFolgenIhrenDatensaetzen();
    void zeilenSignale();
    void spaltenSignale();
    void spaltenTypWandeln();
    void zellenAllerTypenNebeneinander();
    void zeilenIds();
    void modellTester();
    void zeilenTitelAusDerQuelle_data();
    void zeilenTitelAusDerQuelle();
};

namespace {

// A model with the columns Text, Integer, Preis.
void fuelle(TzTableModel &model, const QList<QVariantList> &zeilen)
{
    // The order of the columns fixes the indexes used below: getItemString(0), getItemInteger(1)
    // and getItemPreis(2) must each meet a column of their own type.
    model.appendColumn(TzItem::TypString, QStringLiteral("Text"));
    model.appendColumn(TzItem::TypInteger, QStringLiteral("Zahl"));
    model.appendColumn(TzItem::TypPreis, QStringLiteral("Preis"));
    // Rows come after the columns so that each new record already holds its three cells when the
    // typed getters reach for them.
    model.setRowCount(zeilen.size());
    for (int row = 0; row < zeilen.size(); ++row) {
        TzTableModelRecord *record = model.getRecord(row);
        // value() yields an invalid QVariant for a row list that is too short, so a left-out entry
        // becomes an empty text or zero instead of an out-of-range access. Writing to the cells
        // directly also skips the text parsing of setData(): 5.004 arrives as a number.
        record->getItemString(0)->setString(zeilen.at(row).value(0).toString());
        record->getItemInteger(1)->setInteger(zeilen.at(row).value(1).toInt());
        record->getItemPreis(2)->setPreis(Preis(zeilen.at(row).value(2).toDouble()));
    }
}

// Reads the first column from top to bottom as it is displayed, so a test can state the whole row
// order as one list.
QStringList spalte0(const TzTableModel &model)
{
    QStringList texte;
    for (int row = 0; row < model.rowCount(); ++row)
        texte << model.data(model.index(row, 0)).toString();
    return texte;
}

// Writes the sort keys in order of precedence as column number and direction: "0- 2+" means column
// 0 descending first, then column 2 ascending.
QString schluessel(const TzTableModel &model)
{
    QStringList teile;
    for (const auto &key : model.getSortierungsListe())
        teile << QStringLiteral("%1%2").arg(key.first).arg(key.second == Qt::AscendingOrder ? "+" : "-");
    return teile.join(QLatin1Char(' '));
}

} // namespace

// QSignalSpy keeps signal arguments as QVariant, and the tests read the orientation and sort order
// back with value<>(). The types must be known to the meta-type system before the first spy is
// made.
void TestTzTableModel::initTestCase()
{
    qRegisterMetaType<Qt::SortOrder>();
    qRegisterMetaType<Qt::Orientation>();
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

void TestTzTableModel::rollen_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QVariant>("eingabe");
    QTest::addColumn<QVariant>("anzeige");
    QTest::addColumn<QVariant>("bearbeiten");
    // The alignments are Qt flag sums with AlignVCenter (128) in each of them: 129 adds AlignLeft
    // (1), 130 AlignRight (2) and 132 AlignHCenter (4).
    QTest::addColumn<int>("ausrichtung");

    QTest::newRow("Text") << 0 << QVariant("Filter") << QVariant("Filter") << QVariant("Filter") << 129;
    // The edit role hands out a number here, while most number types below return their formatted
    // text for editing.
    QTest::newRow("Ganzzahl") << 1 << QVariant("12") << QVariant("12") << QVariant(12) << 130;
    QTest::newRow("Zahl") << 2 << QVariant("2,5") << QVariant("2,5") << QVariant("2,5") << 130;
    QTest::newRow("Menge") << 3 << QVariant("1.250,5") << QVariant("1.250,5") << QVariant("1.250,5") << 132;
    // The unit is added by the cell: "19" goes in, and both the display and the edit text read "19
    // %".
    QTest::newRow("Prozent") << 4 << QVariant("19") << QVariant("19 %") << QVariant("19 %") << 132;
    QTest::newRow("Preis") << 5 << QVariant("12,5") << QVariant("12,50") << QVariant("12,50") << 130;
    QTest::newRow("Datum") << 6 << QVariant("01.02.2026") << QVariant("01.02.2026") << QVariant(QDate(2026, 2, 1)) << 132;
    // The display stops at the minute, but the edit value keeps the 12 seconds, so opening and
    // closing an editor would not lose them.
    QTest::newRow("Datum und Zeit") << 7 << QVariant("01.02.2026 10:11:12") << QVariant("01.02.2026 10:11")
                                    << QVariant(QDateTime(QDate(2026, 2, 1), QTime(10, 11, 12))) << 129;
    // The other way round from the row above: the display shows the seconds and the edit text
    // leaves them out.
    QTest::newRow("Zeit") << 10 << QVariant("10:11:12") << QVariant("10:11:12") << QVariant("10:11") << 130;
    QTest::newRow("Gewicht") << 11 << QVariant("2,5 kg") << QVariant("2,5 kg") << QVariant("2,5 kg") << 132;
}

void TestTzTableModel::rollen()
{
    QFETCH(int, typ);
    QFETCH(QVariant, eingabe);
    QFETCH(QVariant, anzeige);
    QFETCH(QVariant, bearbeiten);
    QFETCH(int, ausrichtung);

    TzTableModel model;
    model.appendColumn(typ, QStringLiteral("Spalte"));
    model.setRowCount(1);
    const QModelIndex index = model.index(0, 0);
    // Input goes in as text through the edit role, the way an editor delegate delivers it, so
    // parsing and formatting are tested together.
    QVERIFY(model.setData(index, eingabe, Qt::EditRole));
    QCOMPARE(model.data(index, Qt::DisplayRole), anzeige);
    QCOMPARE(model.data(index, Qt::EditRole), bearbeiten);
    QCOMPARE(model.data(index, Qt::TextAlignmentRole), QVariant(ausrichtung));
    // A cell that is not checkable still answers 0 (Qt::Unchecked) for this role and not an
    // invalid value, unlike the decoration and tooltip roles below.
    QCOMPARE(model.data(index, Qt::CheckStateRole), QVariant(0));
    QVERIFY(!model.data(index, Qt::DecorationRole).isValid());
    QVERIFY(!model.data(index, Qt::ToolTipRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
}

// A formula needs the price held before it, so each row gives the old price, whether it carries a
// currency sign, the typed text, the text expected in contentChanged, the resulting price and
// whether setData() accepts the input.
void TestTzTableModel::preisFormeln_data()
{
    QTest::addColumn<double>("vorher");
    QTest::addColumn<bool>("waehrung");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<double>("nachher");
    QTest::addColumn<bool>("gueltig");

    // A leading operator takes the old price as its left operand: 10 * 3 = 30.
    QTest::newRow("mal") << 10.0 << false << "*3" << "30,00" << 30.0 << true;
    QTest::newRow("geteilt") << 12.5 << false << "/2" << "6,25" << 6.25 << true;
    QTest::newRow("plus") << 12.5 << false << "+0,5" << "13,00" << 13.0 << true;
    // A percentage refers to the old price: 10 % of 200 is 20, which leaves 180.
    QTest::newRow("Rabatt") << 200.0 << false << "-10%" << "180,00" << 180.0 << true;
    // An expression with its own left operand ignores the old 12.5 and gives 25.
    QTest::newRow("allein") << 12.5 << false << "20+5" << "25,00" << 25.0 << true;
    // A leading minus without a percent sign is the sign of a new price and not a subtraction: the
    // result is -3, not 9.5. The leading plus two rows up does add to the old price.
    QTest::newRow("minus allein") << 12.5 << false << "-3" << "-3,00" << -3.0 << true;
    // Prices are rounded to two decimals, here upwards from 2.345 to 2.35.
    QTest::newRow("Komma") << 1.0 << false << "2,345" << "2,35" << 2.35 << true;
    QTest::newRow("Tausenderpunkt") << 1.0 << false << "1.234,5" << "1.234,50" << 1234.5 << true;
    // The old price carries a currency sign, yet the text in the signal is the bare "20,00".
    QTest::newRow("mit Währungszeichen") << 10.0 << true << "*2" << "20,00" << 20.0 << true;
    // This input and the two below it are accepted and kept as text. The signal carries them
    // unchanged, and the price of the cell reads as 0, not as the old 10.
    QTest::newRow("Strich bleibt") << 10.0 << false << "-" << "-" << 0.0 << true;
    QTest::newRow("M bleibt") << 10.0 << false << "M5" << "M5" << 0.0 << true;
    QTest::newRow("m bleibt") << 10.0 << false << "m5" << "m5" << 0.0 << true;
    // Text that cannot be read as a price makes setData() return false, and the old 10 stays in
    // the cell.
    QTest::newRow("Unsinn ändert nichts") << 10.0 << false << "zehn" << QString() << 10.0 << false;
}

void TestTzTableModel::preisFormeln()
{
    QFETCH(double, vorher);
    QFETCH(bool, waehrung);
    QFETCH(QString, eingabe);
    QFETCH(QString, signal);
    QFETCH(double, nachher);
    QFETCH(bool, gueltig);

    TzTableModel model;
    model.appendColumn(TzItem::TypPreis, QStringLiteral("Preis"));
    model.setRowCount(2);
    // The price sits in row 1 so that a signal that wrongly named row 0 would be noticed. It is
    // set before the spies exist, which keeps the preparation out of their counts.
    model.getRecord(1)->getItemPreis(0)->setPreis(Preis(vorher), waehrung);
    QSignalSpy inhalt(&model, &TzTableModel::contentChanged);
    QSignalSpy daten(&model, &TzTableModel::dataChanged);

    QCOMPARE(model.setData(model.index(1, 0), eingabe, Qt::EditRole), gueltig);
    QCOMPARE(model.getRecord(1)->getItemPreis(0)->getPreis().toDouble(), nachher);
    if (!gueltig) {
        // Rejected input must stay silent: a view or listener would otherwise react to a change
        // that did not happen.
        QCOMPARE(inhalt.count(), 0);
        QCOMPARE(daten.count(), 0);
        return;
    }
    QCOMPARE(inhalt.count(), 1);
    // contentChanged carries row, column and the text after evaluation, so for "*3" on 10 it
    // reports "30,00" and not the formula.
    QCOMPARE(inhalt.at(0).at(0).toInt(), 1);
    QCOMPARE(inhalt.at(0).at(1).toInt(), 0);
    QCOMPARE(inhalt.at(0).at(2).toString(), signal);
    QCOMPARE(daten.count(), 1);
    QCOMPARE(daten.at(0).at(0).toModelIndex(), model.index(1, 0));
}

// Typed input reaches every number cell in its German meaning.
void TestTzTableModel::deutscheEingabe_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<double>("wert");

    QTest::newRow("Zahl") << 2 << "2,5" << 2.5;
    QTest::newRow("Zahl Tausender") << 2 << "1.000,25" << 1000.25;
    // The dot groups thousands, so "1.000" is one thousand; read as a decimal point it would give
    // 1.
    QTest::newRow("Ganzzahl Tausender") << 1 << "1.000" << 1000.0;
    QTest::newRow("Menge") << 3 << "2,5" << 2.5;
    QTest::newRow("Prozent") << 4 << "2,5%" << 2.5;
    QTest::newRow("Preis") << 5 << "2,5" << 2.5;
    QTest::newRow("Preis Tausender") << 5 << "1.000" << 1000.0;
    // The weight is compared in grams, so 2.5 kg is expected as 2.5 * 1000 = 2500.
    QTest::newRow("Gewicht") << 11 << "2,5 kg" << 2500.0;
}

void TestTzTableModel::deutscheEingabe()
{
    QFETCH(int, typ);
    QFETCH(QString, eingabe);
    QFETCH(double, wert);

    TzTableModel model;
    model.appendColumn(typ);
    model.setRowCount(1);
    QVERIFY(model.setData(model.index(0, 0), eingabe, Qt::EditRole));
    const TzTableModelRecord *record = model.getRecord(0);
    // No expected value is -1, so a type added to the table without a case in the switch fails the
    // comparison below instead of passing by chance.
    double gelesen = -1;
    // Each type has its own getter on the record, and the values are compared as numbers to keep
    // the display format out of this test.
    switch (typ) {
    case 1:
        gelesen = record->getItemInteger(0)->getInteger();
        break;
    case 2:
        gelesen = record->getItemDouble(0)->getDouble();
        break;
    case 3:
        gelesen = record->getItemMenge(0)->getMenge().toDouble();
        break;
    case 4:
        gelesen = record->getItemProzent(0)->getProzent().toDouble();
        break;
    case 5:
        gelesen = record->getItemPreis(0)->getPreis().toDouble();
        break;
    case 11:
        gelesen = record->getItemGewicht(0)->getGewicht().getGramm();
        break;
    }
    QCOMPARE(gelesen, wert);
}

void TestTzTableModel::checkState()
{
    TzTableModel model;
    model.setColumnCount(2);
    model.setRowCount(1);
    TzItem *pruefbar = model.getItem(0, 0);
    pruefbar->setCheckable(true);
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole), QVariant(0));
    // Checkable and not checkable cells look the same through this role while unchecked; the
    // difference shows further down.
    QCOMPARE(model.data(model.index(0, 1), Qt::CheckStateRole), QVariant(0));

    QSignalSpy geprueft(&model, &TzTableModel::itemChecked);
    QSignalSpy daten(&model, &TzTableModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 0), int(Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(model.data(model.index(0, 0), Qt::CheckStateRole), QVariant(2));
    QCOMPARE(geprueft.count(), 1);
    // itemChecked carries row, column and the new state as a bool, not as a Qt::CheckState.
    QCOMPARE(geprueft.at(0), (QVariantList{0, 0, true}));
    QCOMPARE(daten.count(), 1);

    // A plain cell gets its checked bit, but shows checked only once checkable.
    QVERIFY(model.setData(model.index(0, 1), int(Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(model.data(model.index(0, 1), Qt::CheckStateRole), QVariant(0));
    // The model is not told anything new here: the bit stored by the earlier setData() comes into
    // view once the cell becomes checkable.
    model.getItem(0, 1)->setCheckable(true);
    QCOMPARE(model.data(model.index(0, 1), Qt::CheckStateRole), QVariant(2));
    QVERIFY(model.setData(model.index(0, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    QCOMPARE(geprueft.last(), (QVariantList{0, 0, false}));
}

void TestTzTableModel::flagsUndReadOnly()
{
    TzTableModel model;
    model.setColumnCount(1);
    model.setRowCount(1);
    TzItem *item = model.getItem(0, 0);
    // A fresh cell can be selected and is enabled; editing and checking must be switched on for
    // each cell.
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setEditable(true);
    item->setCheckable(true);
    QCOMPARE(model.flags(model.index(0, 0)),
             Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    model.setReadOnly(true);
    QVERIFY(model.isReadOnly());
    // Read-only masks both editing and checking for the whole model, although the cell itself
    // still has the two properties set.
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setEnabled(false);
    // Disabling removes ItemIsEnabled alone, so a disabled cell can still be selected.
    QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsSelectable);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

void TestTzTableModel::ausrichtung()
{
    TzTableModel model;
    model.appendColumn(TzItem::TypPreis);
    model.appendColumn(TzItem::TypString);
    QCOMPARE(model.getColumnAlignment(0), 130);
    QCOMPARE(model.getColumnAlignment(1), 129);
    // A column that does not exist answers the fallback 130, which is the value of a price column
    // and not that of a text column.
    QCOMPARE(model.getColumnAlignment(5), 130);
    model.setColumnAlignment(1, Qt::AlignHCenter);
    // Only the horizontal part was given; the model adds the vertical centring, 4 + 128 = 132, and
    // the header below follows its column.
    QCOMPARE(model.getColumnAlignment(1), 132);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(132));
    // The vertical header has a fixed plain AlignLeft (1) without the vertical centring that
    // columns get.
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::TextAlignmentRole), QVariant(1));
}

// Follows one background through its layers: white by default, then the column colour, then the
// cell's own colour, then the darkening factors, and finally the mix colour. Each step builds on
// the state left by the one before, so the order of the blocks matters.
void TestTzTableModel::hintergrund()
{
    TzTableModel model;
    model.setColumnCount(2);
    model.setRowCount(2);
    const QModelIndex a = model.index(0, 0);
    QCOMPARE(model.getBackgroundColor(a), QColor(Qt::white));
    QCOMPARE(model.data(a, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    QSignalSpy daten(&model, &TzTableModel::dataChanged);
    model.setColumnColor(0, QColor(200, 100, 0));
    QCOMPARE(daten.count(), 1);
    // One signal spans the whole column, from the first row to the last, instead of one signal for
    // each cell.
    QCOMPARE(daten.at(0).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(daten.at(0).at(1).toModelIndex(), model.index(1, 0));
    QColor farbe;
    // The return value says whether a colour is set for the column; the colour itself comes back
    // through the second argument.
    QVERIFY(model.getColumnColor(0, farbe));
    QCOMPARE(farbe, QColor(200, 100, 0));
    QCOMPARE(model.getBackgroundColor(a), QColor(200, 100, 0));

    // The cell's own colour wins; the larger darkening factor applies.
    model.setBackgroundColors(0, 0, QColor(100, 100, 100));
    QCOMPARE(model.getBackgroundColor(a), QColor(100, 100, 100));
    model.setRowDarkerFactor(0, 150);
    model.setColumnDarkerFactor(0, 120);
    QCOMPARE(model.getDarkerFactor(a), 150);
    QCOMPARE(model.getBackgroundColor(a), QColor(100, 100, 100).darker(150));
    model.resetColors(0, 0);
    // resetColors() drops just the cell's own colour. The column colour shows through again, and
    // the row factor of 150 still applies.
    QCOMPARE(model.getBackgroundColor(a), QColor(200, 100, 0).darker(150));

    // Selected cells are mixed with the highlight colour; white becomes it.
    model.setColumnDarkerFactor(0, 100);
    model.setMixColor(QColor(0, 0, 200));
    QCOMPARE(model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 200));
    // Mixing takes the mean of each channel: (200, 100, 0) with (0, 0, 200) gives (100, 50, 100).
    // The white cell above is exempt from this and takes the mix colour whole.
    QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(100, 50, 100));

    // A second colour gives a gradient over the painted width.
    model.setMixColor(QColor());
    model.setGradientWidth(90);
    model.setBackgroundColors(1, 1, QColor(10, 20, 30), QColor(200, 200, 200));
    const QBrush pinsel = model.data(model.index(1, 1), Qt::BackgroundRole).value<QBrush>();
    // QBrush::gradient() is null for a plain brush, and the static_cast below would not notice, so
    // this check must come before the gradient is read.
    QVERIFY(pinsel.gradient());
    const auto *verlauf = static_cast<const QLinearGradient *>(pinsel.gradient());
    // The gradient runs horizontally and ends at the width set above, 90. Its colours sit at 0.33
    // and 0.67 of that width, not at the edges.
    QCOMPARE(verlauf->finalStop(), QPointF(90, 0));
    QCOMPARE(verlauf->stops().size(), 2);
    QCOMPARE(verlauf->stops().at(0), QGradientStop(0.33, QColor(10, 20, 30)));
    QCOMPARE(verlauf->stops().at(1), QGradientStop(0.67, QColor(200, 200, 200)));

    daten.clear();
    model.setRowTextColor(1, Qt::red);
    QVERIFY(model.hasRowTextColor(1));
    QCOMPARE(model.getRowTextColor(1), QColor(Qt::red));
    QCOMPARE(daten.count(), 1);
    // The text colour concerns the entire row, so the announced range reaches to the last column.
    QCOMPARE(daten.at(0).at(1).toModelIndex(), model.index(1, 1));
    // Row 7 does not exist and the call is ignored. The final count of 2 proves it: one signal
    // from setting row 1 and one from resetting it.
    model.setRowTextColor(7, Qt::red);
    model.resetRowTextColor(1);
    QVERIFY(!model.hasRowTextColor(1));
    QVERIFY(!model.getRowTextColor(1).isValid());
    QCOMPARE(daten.count(), 2);
}

void TestTzTableModel::kopfzeilen()
{
    TzTableModel model;
    model.appendColumn(TzItem::TypString, QStringLiteral("Artikel"));
    model.appendColumn(TzItem::TypPreis);
    model.setRowCount(2);
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Artikel")));
    // A section past the last column answers with an empty text, while a negative section answers
    // with an invalid value.
    QCOMPARE(model.headerData(7, Qt::Horizontal), QVariant(QString()));
    QVERIFY(!model.headerData(-1, Qt::Horizontal).isValid());
    QCOMPARE(model.headerData(0, Qt::Horizontal, TzTableModel::SummeRole), QVariant(QString("")));
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // Role names are keyed by role number: 256 is Qt::UserRole, the first number free for a
    // model's own roles, and 7 is Qt::TextAlignmentRole.
    QCOMPARE(model.roleNames().value(256), QByteArray("summe"));
    QCOMPARE(model.roleNames().value(7), QByteArray("textAlignment"));

    QSignalSpy kopf(&model, &TzTableModel::headerDataChanged);
    model.setColumnName(1, QStringLiteral("Preis"));
    QCOMPARE(kopf.count(), 1);
    QCOMPARE(kopf.first().at(0).value<Qt::Orientation>(), Qt::Horizontal);
    // The arguments are orientation, first section and last section. mid(1) cuts off the
    // orientation, which is compared by itself, and takeFirst() empties the spy for the next step.
    QCOMPARE(kopf.takeFirst().mid(1), (QVariantList{0, 1}));
    QCOMPARE(model.getColumnName(1), QStringLiteral("Preis"));
    model.setRowHeaderText(1, QStringLiteral("2."));
    QCOMPARE(kopf.first().at(0).value<Qt::Orientation>(), Qt::Vertical);
    QCOMPARE(kopf.takeFirst().mid(1), (QVariantList{1, 1}));
    QCOMPARE(model.headerData(1, Qt::Vertical), QVariant(QStringLiteral("2.")));
    // The same caption again is no change.
    model.setRowHeaderText(1, QStringLiteral("2."));
    QCOMPARE(kopf.count(), 0);
    model.refreshHeaders();
    QCOMPARE(kopf.count(), 2);
    kopf.clear();

    // Captions of many rows at once: one change, over the rows whose
    // caption changed; rows beyond the table are left out.
    model.setRowCount(6);
    // Growing the table may announce headers as well, so the spy is emptied to count just the call
    // below.
    kopf.clear();
    model.setRowHeaderTexts(1, {QStringLiteral("2."), QStringLiteral("3."), QStringLiteral("4."), QString(),
                                QStringLiteral("6."), QStringLiteral("7.")});
    QCOMPARE(kopf.count(), 1);
    QCOMPARE(kopf.first().at(0).value<Qt::Orientation>(), Qt::Vertical);
    // The six texts are meant for rows 1 to 6. Row 1 already shows "2." and row 6 lies outside the
    // table, so the range starts at row 2 and ends at row 5. It is one range from the first to the
    // last change, with the still empty row 4 inside it.
    QCOMPARE(kopf.takeFirst().mid(1), (QVariantList{2, 5}));
    QStringList gezeigt;
    for (int row = 0; row < model.rowCount(); ++row)
        gezeigt << model.headerData(row, Qt::Vertical).toString();
    QCOMPARE(gezeigt, (QStringList{QString(), QStringLiteral("2."), QStringLiteral("3."), QStringLiteral("4."),
                                   QString(), QStringLiteral("6.")}));
    model.setRowHeaderTexts(2, {QStringLiteral("3."), QStringLiteral("4.")});
    // Both rows already show these texts, so the batch call is silent, just like the single one.
    QCOMPARE(kopf.count(), 0);
}

void TestTzTableModel::sortierSchluessel()
{
    TzTableModel model;
    model.setColumnCount(4);
    model.setRowCount(3);
    // Column -1 means that no sort key is set.
    QCOMPARE(model.getSortierung().first, -1);
    model.sort(2, Qt::AscendingOrder);
    QCOMPARE(schluessel(model), QStringLiteral("2+"));
    // The column sorted last becomes the first key and pushes the earlier ones back, so earlier
    // sorts keep deciding among ties.
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(schluessel(model), QStringLiteral("0- 2+"));
    // A column appears once in the list: sorting by 2 again moves it to the front with the new
    // direction instead of adding a second entry.
    model.sort(2, Qt::DescendingOrder);
    QCOMPARE(schluessel(model), QStringLiteral("2- 0-"));
    model.sort(1, Qt::AscendingOrder);
    model.sort(3, Qt::AscendingOrder);
    // Three keys are the limit. Column 1 gives "1+ 2- 0-", then column 3 goes in front and the
    // oldest key, "0-", drops out.
    QCOMPARE(schluessel(model), QStringLiteral("3+ 1+ 2-"));
    QCOMPARE(model.getSortierung(), TzTableModel::SortKey(3, Qt::AscendingOrder));

    // A column outside the table without a key neither sorts nor signals.
    QSignalSpy sortiert(&model, &TzTableModel::sorted);
    model.sort(4, Qt::AscendingOrder);
    model.sort(-1, Qt::AscendingOrder);
    QCOMPARE(sortiert.count(), 0);
    QCOMPARE(schluessel(model), QStringLiteral("3+ 1+ 2-"));

    // An empty list is ignored: it neither clears the keys nor sorts, as the count of 1 after the
    // next call shows.
    model.setSortierung({});
    QCOMPARE(schluessel(model), QStringLiteral("3+ 1+ 2-"));
    model.setSortierung({{1, Qt::DescendingOrder}, {0, Qt::AscendingOrder}});
    QCOMPARE(schluessel(model), QStringLiteral("1- 0+"));
    QCOMPARE(sortiert.count(), 1);
    // The whole list is taken over with a single sort, and the signal names the column of its
    // first key.
    QCOMPARE(sortiert.at(0).at(0).toInt(), 1);
    // Sorts again with the keys already set and signals that too.
    model.resort();
    QCOMPARE(sortiert.count(), 2);
}

// Rows equal on every key come back in the order they were made, after an
// ascending and after a descending sort; unequal rows follow the key.
void TestTzTableModel::sortierenStabilBeideRichtungen_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<int>("ordnung");
    QTest::addColumn<QStringList>("erwartet");

    // Text is compared without regard to case: "A2" falls between "a1" and "a3", where a
    // comparison by character code would put the capitals first.
    QTest::newRow("Text auf") << 0 << int(Qt::AscendingOrder) << QStringList{"a1", "A2", "a3", "b1", "B2", "c"};
    QTest::newRow("Text ab") << 0 << int(Qt::DescendingOrder) << QStringList{"c", "B2", "b1", "a3", "A2", "a1"};
    QTest::newRow("Zahl auf") << 1 << int(Qt::AscendingOrder) << QStringList{"b1", "a3", "c", "a1", "A2", "B2"};
    // The direction turns the keys round but not the ties: a1 and A2 (both 4) stay in that order,
    // and so do a3 and c (both 1). Simply reversing the ascending list would give A2 before a1.
    QTest::newRow("Zahl ab") << 1 << int(Qt::DescendingOrder) << QStringList{"B2", "a1", "A2", "a3", "c", "b1"};
    QTest::newRow("Preis auf") << 2 << int(Qt::AscendingOrder) << QStringList{"c", "b1", "a1", "A2", "B2", "a3"};
    QTest::newRow("Preis ab") << 2 << int(Qt::DescendingOrder) << QStringList{"a3", "a1", "A2", "B2", "b1", "c"};
}

void TestTzTableModel::sortierenStabilBeideRichtungen()
{
    QFETCH(int, spalte);
    QFETCH(int, ordnung);
    QFETCH(QStringList, erwartet);

    // Ties: the numbers 4 and 1 twice, the prices 5,00, 5,004 and 5,00 (equal
    // in cents).
    TzTableModel model;
    fuelle(model, {{"a1", 4, 5.0}, {"A2", 4, 5.004}, {"a3", 1, 7.0}, {"b1", 0, 2.0}, {"B2", 9, 5.0}, {"c", 1, 1.0}});
    model.sort(spalte, Qt::SortOrder(ordnung));
    QCOMPARE(spalte0(model), erwartet);

    // Sorting the other way round and back again gives the same rows.
    model.sort(spalte, ordnung == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    model.sort(spalte, Qt::SortOrder(ordnung));
    QCOMPARE(spalte0(model), erwartet);
}

void TestTzTableModel::sortierenGemischteUndLeereZellen()
{
    // A column whose rows hold cells of different classes, and a row that
    // lacks the cell, still sort without harm and consistently both ways.
    TzTableModel model;
    model.appendColumn(TzItem::TypString);
    model.appendColumn(TzItem::TypString);
    model.setRowCount(6);
    // Row 0 loses both cells and gets none back. It is the row without a cell in the sorted
    // column.
    model.getRecord(0)->removeItems(0, 2);
    model.getRecord(1)->removeItems(0, 2);
    model.getRecord(1)->appendPreis(Preis(3.0));
    model.getRecord(2)->getItemString(0)->setString(QStringLiteral("x"));
    model.getRecord(3)->removeItems(0, 2);
    model.getRecord(3)->appendInteger(7);
    model.getRecord(4)->getItemString(0)->setString(QString());
    model.getRecord(5)->removeItems(0, 2);
    model.getRecord(5)->appendInteger(-7);
    // Ids are noted before the first sort because they stay with the record. Their position in
    // this list later tells which original row a record came from.
    QList<int> ids;
    for (int row = 0; row < 6; ++row)
        ids << model.getRecord(row)->getId();

    const auto reihenfolge = [&model, &ids] {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << ids.indexOf(model.getRecord(row)->getId());
        return rows;
    };
    model.sort(0, Qt::AscendingOrder);
    const QList<int> auf = reihenfolge();
    // Ascending puts the missing cell (0) first, then the texts (4 empty, 2 "x"), the integers (5
    // with -7, 3 with 7) and the price (1). The kinds are kept apart in groups, and values are
    // compared within a group.
    QCOMPARE(auf, (QList<int>{0, 4, 2, 5, 3, 1}));
    model.sort(0, Qt::DescendingOrder);
    // No two rows are equal here, so descending is the exact mirror image.
    QCOMPARE(reihenfolge(), (QList<int>{1, 3, 5, 2, 4, 0}));
    // The record without cells is now in row 5. data() must answer with an invalid value there,
    // because the model has a column for which this record has no cell.
    QVERIFY(!model.data(model.index(5, 0)).isValid());
}

void TestTzTableModel::sortierenBereich()
{
    TzTableModel model;
    fuelle(model, {{"e", 5, 0}, {"d", 4, 0}, {"c", 3, 0}, {"b", 2, 0}, {"a", 1, 0}});
    QSignalSpy sortiert(&model, &TzTableModel::sorted);
    // Both bounds are included: rows 1 to 3 hold d, c, b and become b, c, d, while e and a keep
    // their places outside the range.
    model.sortRows(0, Qt::AscendingOrder, 1, 3);
    QCOMPARE(spalte0(model), (QStringList{"e", "b", "c", "d", "a"}));
    QCOMPARE(sortiert.count(), 1);
    // A last row at or past the end sorts to the end.
    model.sortRows(0, Qt::AscendingOrder, 2, 4);
    QCOMPARE(spalte0(model), (QStringList{"e", "b", "a", "c", "d"}));
    model.sortRows(0, Qt::AscendingOrder, 3, 99);
    QCOMPARE(spalte0(model), (QStringList{"e", "b", "a", "c", "d"}));
    // A last row not above the first sorts only that row.
    model.sortRows(0, Qt::DescendingOrder, 0, 0);
    QCOMPARE(spalte0(model), (QStringList{"e", "b", "a", "c", "d"}));
    // A negative first row means the whole table, whatever the last row says. Limited to rows 0 to
    // 2, the order e, b, a, c, d would have stayed as it was.
    model.sortRows(0, Qt::DescendingOrder, -1, 2);
    QCOMPARE(spalte0(model), (QStringList{"e", "d", "c", "b", "a"}));
}

void TestTzTableModel::sortierenExtern()
{
    TzTableModel model;
    fuelle(model, {{"b", 1, 0}, {"a", 2, 0}});
    model.setExternalSort(true);
    QSignalSpy wunsch(&model, &TzTableModel::wantSort);
    QSignalSpy sortiert(&model, &TzTableModel::sorted);
    // With external sorting on, sort() just passes the wish on through wantSort. It moves no row,
    // stores no key and does not emit sorted.
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(wunsch.count(), 1);
    QCOMPARE(wunsch.at(0).at(0).toInt(), 0);
    QCOMPARE(wunsch.at(0).at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);
    QCOMPARE(sortiert.count(), 0);
    QCOMPARE(spalte0(model), (QStringList{"b", "a"}));
    QVERIFY(model.getSortierungsListe().isEmpty());
    // The owner sorts through sortRows.
    model.sortRows(0, Qt::AscendingOrder);
    QCOMPARE(spalte0(model), (QStringList{"a", "b"}));
}

// A table that hides rows (its search filter) and then sorts must keep the
// same records hidden; views keep them by persistent index.
void TestTzTableModel::versteckteZeilenFolgenIhrenDatensaetzen()
{
    TzTableModel model;
    fuelle(model, {{"d", 0, 0}, {"c", 0, 0}, {"b", 0, 0}, {"a", 0, 0}});
    const QPersistentModelIndex c(model.index(1, 0));
    // This index is in another column than the sorted one, to show that a persistent index moves
    // with its row but keeps its column.
    const QPersistentModelIndex a(model.index(3, 2));
    QSignalSpy layout(&model, &TzTableModel::layoutChanged);
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(spalte0(model), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(layout.count(), 1);
    // The index was made on "c" in row 1 and now names row 2, where "c" has gone. Without this
    // update a view would hide whichever record came to row 1.
    QCOMPARE(c.row(), 2);
    QCOMPARE(a.row(), 0);
    QCOMPARE(a.column(), 2);
}

void TestTzTableModel::zeilenSignale()
{
    TzTableModel model;
    model.setColumnCount(2);
    QSignalSpy reset(&model, &TzTableModel::modelReset);
    QSignalSpy eingefuegt(&model, &TzTableModel::rowsInserted);
    QSignalSpy entfernt(&model, &TzTableModel::rowsRemoved);

    model.setRowCount(0);
    // Setting zero rows on a table that has none still emits modelReset once; later checks count
    // from this 1.
    QCOMPARE(reset.count(), 1);
    model.setRowCount(3);
    QCOMPARE(eingefuegt.count(), 1);
    // mid(1) leaves out the parent index, which is the first argument of the row signals, and
    // keeps the first and last row.
    QCOMPARE(eingefuegt.at(0).mid(1), (QVariantList{0, 2}));
    QCOMPARE(model.getRecord(2)->getItemCount(), 2);
    QCOMPARE(model.appendRow(), 3);
    QCOMPARE(eingefuegt.last().mid(1), (QVariantList{3, 3}));

    model.getRecord(1)->getItemString(0)->setString(QStringLiteral("bleibt"));
    model.setRowHeaderText(1, QStringLiteral("K1"));
    QVERIFY(model.insertRows(1, 2));
    QCOMPARE(eingefuegt.last().mid(1), (QVariantList{1, 2}));
    QCOMPARE(model.rowCount(), 6);
    // Two rows inserted before row 1 push its record to row 3, and the caption written for it
    // moves along.
    QCOMPARE(model.data(model.index(3, 0)).toString(), QStringLiteral("bleibt"));
    QCOMPARE(model.headerData(3, Qt::Vertical).toString(), QStringLiteral("K1"));
    // A position past the end appends: the table has six rows, so the new one becomes row 6.
    QVERIFY(model.insertRows(99, 1));
    QCOMPARE(eingefuegt.last().mid(1), (QVariantList{6, 6}));
    QVERIFY(!model.insertRows(0, 0));

    QVERIFY(model.removeRows(1, 2));
    // Rows are taken out one at a time, so removing two gives two signals, each for a single row.
    QCOMPARE(entfernt.count(), 2);
    QCOMPARE(entfernt.at(0).mid(1), (QVariantList{1, 1}));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("bleibt"));
    QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("K1"));
    // Five rows are left, and nine from row 3 on do not exist. The call is refused as a whole
    // instead of removing the two that do.
    QVERIFY(!model.removeRows(3, 9));

    model.setRowCount(2);
    // Shrinking from five rows to two adds three single removals to the two from before. The last
    // one is row 2, the new end of the table.
    QCOMPARE(entfernt.count(), 5);
    QCOMPARE(entfernt.last().mid(1), (QVariantList{2, 2}));
    model.setRowCount(2);
    // The current count and a negative count are both ignored, without a removal or a reset.
    model.setRowCount(-1);
    QCOMPARE(entfernt.count(), 5);
    QCOMPARE(reset.count(), 1);

    QVERIFY(model.removeRows(0, 2));
    // Removing every row ends in a modelReset, while the columns stay for the rows added next.
    QCOMPARE(reset.count(), 2);
    QCOMPARE(model.rowCount(), 0);

    // Changed cells are announced with their index and the input.
    model.setRowCount(1);
    QSignalSpy inhalt(&model, &TzTableModel::contentChanged);
    QSignalSpy daten(&model, &TzTableModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("neu")));
    // In a text column the signal carries the input as typed; for prices it is the evaluated text,
    // as preisFormeln() checks.
    QCOMPARE(inhalt.takeFirst(), (QVariantList{0, 1, QVariant(QStringLiteral("neu"))}));
    QCOMPARE(daten.count(), 1);
    model.refreshAllCells();
    QCOMPARE(daten.count(), 2);
    QVERIFY(!model.setData(QModelIndex(), 1));
}

void TestTzTableModel::spaltenSignale()
{
    TzTableModel model;
    QSignalSpy eingefuegt(&model, &TzTableModel::columnsInserted);
    QSignalSpy entfernt(&model, &TzTableModel::columnsRemoved);
    QSignalSpy reset(&model, &TzTableModel::modelReset);
    model.setColumnCount(3);
    // Columns are added one by one, so three columns give three signals.
    QCOMPARE(eingefuegt.count(), 3);
    model.setRowCount(2);
    model.setColumnColor(1, Qt::red);
    model.setColumnColor(2, Qt::blue);
    model.setColumnAlignment(1, Qt::AlignRight);
    model.sort(2);

    QVERIFY(model.removeColumns(1, 1));
    QCOMPARE(entfernt.count(), 1);
    QCOMPARE(entfernt.at(0).mid(1), (QVariantList{1, 1}));
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.getRecord(0)->getItemCount(), 2);
    QColor farbe;
    // Colours are kept under the column number and do not shift. The red of column 1 went with
    // that column, while blue is still found under 2, although the table now has just columns 0
    // and 1.
    QVERIFY(!model.getColumnColor(1, farbe));
    QVERIFY(model.getColumnColor(2, farbe));
    QCOMPARE(farbe, QColor(Qt::blue));
    // The right alignment set for column 1 is gone too, and the column that moved into its place
    // shows the default of a text column.
    QCOMPARE(model.getColumnAlignment(1), 129);
    // Removing a column clears the sort keys, even though the table was sorted by column 2 and not
    // by the removed one: keys are column numbers and would now point elsewhere.
    QVERIFY(model.getSortierungsListe().isEmpty());

    // An empty table with one column is reset instead.
    TzTableModel leer;
    leer.setColumnCount(1);
    QSignalSpy leerReset(&leer, &TzTableModel::modelReset);
    QVERIFY(leer.removeColumns(0, 1));
    QCOMPARE(leerReset.count(), 1);

    // Without columns there can be no rows either: the model drops both and announces it as one
    // reset.
    model.setColumnCount(0);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.getColumnName(0), QString());
}

void TestTzTableModel::spaltenTypWandeln()
{
    TzTableModel model;
    model.appendColumn(TzItem::TypString);
    model.appendColumn(TzItem::TypDouble);
    model.setRowCount(2);
    model.getRecord(0)->getItemString(0)->setString(QStringLiteral("12"));
    model.getRecord(1)->getItemString(0)->setString(QStringLiteral("1.234,5"));
    model.getRecord(0)->getItemDouble(1)->setDouble(2.5);
    // Marks the cell so that the conversion below can show what is carried over and what is not.
    model.getItem(0, 0)->setBold(true);

    model.setColumnType(0, TzItem::TypInteger);
    QCOMPARE(model.getColumnType(0), 1);
    QCOMPARE(model.getRecord(0)->getItemInteger(0)->getInteger(), 12);
    // The conversion keeps a value that the new type can read but not the formatting, so bold is
    // lost.
    QVERIFY(!model.getItem(0, 0)->isBold());
    model.setColumnType(0, TzItem::TypString);
    model.setColumnType(0, TzItem::TypPreis);
    // "1.234,5" is not a whole number and was lost on the way through the integer column, so the
    // price is 0. "12" survives the same way and ends as 12.
    QCOMPARE(model.getRecord(1)->getItemPreis(0)->getPreis().toDouble(), 0.0);
    QCOMPARE(model.getRecord(0)->getItemPreis(0)->getPreis().toDouble(), 12.0);

    // 2,5 is no whole number.
    model.setColumnType(1, TzItem::TypInteger);
    QCOMPARE(model.getRecord(0)->getItemInteger(1)->getInteger(), 0);

    TzItem *vorher = model.getItem(0, 1);
    model.setColumnType(1, TzItem::TypInteger);
    // Setting the type a column already has leaves its cells alone. The same pointer proves it,
    // and pointers held elsewhere would stay usable.
    QCOMPARE(model.getItem(0, 1), vorher);

    model.setColumnType(1, TzItem::TypZeitSekunden);
    model.getRecord(0)->getItemZeit(1)->setZeit(Zeit(QTime(7, 8, 9)));
    QCOMPARE(model.getZeit(0, 1).toQTime(), QTime(7, 8, 9));
    model.setColumnType(1, TzItem::TypDatumZeit);
    model.getRecord(0)->getItemDatumZeit(1)->setDatumZeit(Datum(QDate(2026, 5, 4), QTime(3, 2)));
    QCOMPARE(model.getDatumZeit(0, 1).toQDateTime(), QDateTime(QDate(2026, 5, 4), QTime(3, 2)));
    // getZeit() reads time cells. For a date and time cell it answers midnight, although the cell
    // holds 03:02.
    QVERIFY(model.getZeit(0, 1).isMitternacht());

    model.setColumnType(1, TzItem::TypString);
    model.setItemEnum(1, 1, 42);
    QCOMPARE(model.getItemEnum(1, 1), 42);
    // A cell for which no enum value was set answers 0.
    QCOMPARE(model.getItemEnum(1, 0), 0);
}

namespace {

// A value each type code reads, different for each n.
QVariant zellenEingabe(int typ, int n)
{
    switch (typ) {
    case TzItem::TypString:
        return QStringLiteral("Text %1").arg(n);
    case TzItem::TypDatum:
        return QStringLiteral("%1.05.2026").arg(n + 1);
    case TzItem::TypDatumZeit:
    case TzItem::TypDatumZeitSekunden:
        return QStringLiteral("%1.05.2026 10:%2:07").arg(n + 1).arg(n + 10);
    case TzItem::TypZeit:
    case TzItem::TypZeitSekunden:
        return QStringLiteral("%1:15:%2").arg(n + 1).arg(n + 10);
    default:
        return QStringLiteral("%1,5").arg(n + 1);
    }
}

// Each cell of the row as a cell of its type on its own shows after the same input.
void vergleicheZeile(const TzTableModel &model, int row, int ersteEingabe)
{
    for (int column = 0; column < model.columnCount(); ++column) {
        const int typ = model.getColumnType(column);
        const std::unique_ptr<TzItem> vorbild(TzItem::create(typ));
        vorbild->setValue(zellenEingabe(typ, ersteEingabe + column));
        const TzItem *item = model.getItem(row, column);
        // On failure this returns from the helper alone. The failure is recorded, but the calling
        // loop goes on with the next row.
        QVERIFY(item);
        QCOMPARE(item->getTyp(), typ);
        QCOMPARE(item->getText(), vorbild->getText());
        // equals() has to ignore formatting: the caller makes every odd column bold and colours
        // column 5, while the model cell here has neither.
        QVERIFY(item->equals(*vorbild));
    }
}

} // namespace

// The cells of a row are made together; each keeps its own value, whatever
// its neighbours hold, also once columns are converted, removed and added.
void TestTzTableModel::zellenAllerTypenNebeneinander()
{
    TzTableModel model;
    // Two rounds give each type two columns, TypAnzahl apart, so that cells of the same type
    // within one row can be told apart.
    for (int runde = 0; runde < 2; ++runde) {
        for (int typ = 0; typ < TzItem::TypAnzahl; ++typ)
            model.appendColumn(typ);
    }
    model.setRowCount(3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            TzItem *item = model.getItem(row, column);
            // Steps of 100 for each row keep n different in every cell, so a value that landed in
            // a neighbouring cell or row would show.
            item->setValue(zellenEingabe(model.getColumnType(column), 100 * row + column));
            item->setBold(column % 2 == 1);
        }
        model.getItem(row, 5)->setBackgroundColors(Qt::yellow);
        model.getItem(row, 6)->setText(QStringLiteral("eigen"));
    }
    // The same type twice in one row: two different values.
    QVERIFY(model.getItem(1, 3)->getText() != model.getItem(1, 3 + TzItem::TypAnzahl)->getText());
    QCOMPARE(model.getItem(2, 6)->getText(), QStringLiteral("eigen"));
    QCOMPARE(model.getItem(2, 5)->getBackgroundColor(), QColor(Qt::yellow));
    QVERIFY(model.getItem(2, 3)->isBold());
    QVERIFY(!model.getItem(2, 4)->isBold());
    for (int row = 0; row < 3; ++row) {
        // A text set by hand covers the text that follows from the value. It has to be taken back
        // before the row is compared, or column 6 would still read "eigen".
        model.getItem(row, 6)->resetText();
        vergleicheZeile(model, row, 100 * row);
    }

    // A converted cell, removed columns and a column added later.
    model.setColumnType(0, TzItem::TypInteger);
    QCOMPARE(model.getItem(1, 0)->getTyp(), int(TzItem::TypInteger));
    model.getItem(1, 0)->setValue(zellenEingabe(TzItem::TypString, 100));
    model.setColumnType(0, TzItem::TypString);
    QVERIFY(model.removeColumns(3, 4));
    model.appendColumn(TzItem::TypPreis);
    // Twice TypAnzahl columns, less the four removed (3 to 6), plus the one appended, makes three
    // fewer.
    QCOMPARE(model.columnCount(), 2 * TzItem::TypAnzahl - 3);
    // The new column gets the input of its number plus 4, so that it fits the same rule as the
    // columns that moved down, and the loop below needs no special case for it.
    const int letzte = model.columnCount() - 1;
    for (int row = 0; row < 3; ++row)
        model.getItem(row, letzte)->setValue(zellenEingabe(TzItem::TypPreis, 100 * row + letzte + 4));
    // Columns 1, 2 and from 7 on kept their cells; the others follow the
    // removed columns by four.
    for (int row = 0; row < 3; ++row) {
        // Column 0 is left out because its cells were converted to integer and back and no longer
        // hold their first input.
        for (int column = 1; column < model.columnCount(); ++column) {
            const int typ = model.getColumnType(column);
            // Column 3, for example, is the former column 7 and was filled with n = 7 in row 0.
            const int eingabe = 100 * row + (column < 3 ? column : column + 4);
            const std::unique_ptr<TzItem> vorbild(TzItem::create(typ));
            vorbild->setValue(zellenEingabe(typ, eingabe));
            QCOMPARE(model.getItem(row, column)->getText(), vorbild->getText());
        }
    }

    // Rows going and all cells made anew for a record.
    model.setRowCount(1);
    TzTableModelRecord *record = model.getRecord(0);
    record->deleteItems();
    QCOMPARE(record->getItemCount(), 0);
    // createItems() builds one cell for each type in the list. The old ones are deleted first, so
    // that the count below matches the columns exactly.
    record->createItems(model.getColumnTypes());
    QCOMPARE(record->getItemCount(), model.columnCount());
    for (int column = 0; column < model.columnCount(); ++column) {
        const std::unique_ptr<TzItem> leer(TzItem::create(model.getColumnType(column)));
        QCOMPARE(record->getItem(column)->getTyp(), leer->getTyp());
        // The rebuilt cells must equal fresh ones; nothing of the earlier values, texts or colours
        // may remain.
        QVERIFY(record->getItem(column)->equals(*leer));
        QCOMPARE(record->getItem(column)->getText(), leer->getText());
    }
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestTzTableModel::zeilenIds()
{
    TzTableModel model;
    fuelle(model, {{"c", 0, 0}, {"a", 0, 0}, {"b", 0, 0}});
    // Row 7 does not exist and is skipped, so three asked rows give two ids.
    const QSet<int> ids = model.getRowIds({0, 2, 7});
    QCOMPARE(ids.size(), 2);
    model.sort(0);
    // The ids belong to "c" and "b". After sorting to a, b, c, these two are in rows 1 and 2.
    QCOMPARE(model.getRowsOfIds(ids), (QList<int>{1, 2}));

    model.setRowHeaderText(0, QStringLiteral("eins"));
    model.swapRows(0, 2);
    QCOMPARE(spalte0(model), (QStringList{"c", "b", "a"}));
    // Swapping exchanges the records but not the captions: "eins" stays at row 0, unlike with
    // inserted or removed rows, where a caption moves along.
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("eins"));
    QVERIFY(model.getRecord(0)->getId() != model.getRecord(2)->getId());
}

// Qt's own consistency checks over a model that is filled, sorted, edited
// and emptied again.
void TestTzTableModel::modellTester()
{
    TzTableModel model;
    // The tester is attached while the model is still empty, so it follows every later change from
    // the first column on. Its findings are reported as ordinary test failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fuelle(model, {{"b", 2, 1.5}, {"a", 1, 2.5}, {"c", 3, 0.5}});
    model.sort(2, Qt::DescendingOrder);
    model.insertRows(1, 2);
    // Sorting by price left "a" with 2.5 in row 0, and the rows inserted at 1 did not move it, so
    // the formula works on a real price.
    model.setData(model.index(0, 2), QStringLiteral("*2"));
    model.removeRows(0, 1);
    model.removeColumns(0, 1);
    model.setColumnCount(4);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
}

void TestTzTableModel::zeilenTitelAusDerQuelle_data()
{
    // A step is a word, a number and, for "schreibe", a caption, separated by spaces. The number
    // is a row, except for "zeilen", where it is the new row count.
    QTest::addColumn<QStringList>("schritte");
    QTest::addColumn<QStringList>("erwartet");
    // Six rows; the source names a row by its place ("Q3" for the third).
    QTest::newRow("nothing written") << QStringList() << QStringList{"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"};
    QTest::newRow("a caption written") << QStringList{"schreibe 2 X"}
                                       << QStringList{"Q1", "Q2", "X", "Q4", "Q5", "Q6"};
    // The caption is written to row 3 and moves to row 2 when row 1 goes. Removing row 4, by then
    // the last of five, leaves it alone, and the rows without a written caption are named by their
    // new places.
    QTest::newRow("rows removed move up, the written caption with its row")
        << QStringList{"schreibe 3 X", "entferne 1", "entferne 4"} << QStringList{"Q1", "Q2", "X", "Q4"};
    QTest::newRow("a row inserted before the written one")
        << QStringList{"schreibe 2 X", "fuege 0"} << QStringList{"Q1", "Q2", "Q3", "X", "Q5", "Q6", "Q7"};
    // Forgetting starts with the named row itself: "Y" in row 4 is dropped, while "X" in row 1
    // lies before it and stays.
    QTest::newRow("forgotten from a row on") << QStringList{"schreibe 1 X", "schreibe 4 Y", "vergiss 3"}
                                             << QStringList{"Q1", "X", "Q3", "Q4", "Q5", "Q6"};
    QTest::newRow("forgotten from a row behind the written ones")
        << QStringList{"schreibe 1 X", "vergiss 2"} << QStringList{"Q1", "X", "Q3", "Q4", "Q5", "Q6"};
    // Shrinking discards the written caption for good. The row that comes back at the same place
    // is named by the source again.
    QTest::newRow("the table shrunk past the written one and grown again")
        << QStringList{"schreibe 5 X", "zeilen 4", "zeilen 6"} << QStringList{"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"};
    // "-" stands for an empty caption. A row with an empty written caption must show it and not
    // fall back to the source.
    QTest::newRow("an empty caption written is one") << QStringList{"schreibe 2 -"}
                                                      << QStringList{"Q1", "Q2", "", "Q4", "Q5", "Q6"};
}

// Captions that follow from a row's place come from the source whenever
// they are asked for; a caption written to a row stays with that row until
// it is forgotten.
void TestTzTableModel::zeilenTitelAusDerQuelle()
{
    QFETCH(QStringList, schritte);
    QFETCH(QStringList, erwartet);
    TzTableModel model;
    model.setColumnCount(2);
    model.setRowCount(6);
    int gefragt = 0;
    // Counts its calls, so that the test can tell captions fetched from the source from those the
    // model had stored.
    model.setRowHeaderQuelle([&gefragt](int row) {
        ++gefragt;
        return QStringLiteral("Q%1").arg(row + 1);
    });
    for (const QString &schritt : qAsConst(schritte)) {
        const QStringList teile = schritt.split(QLatin1Char(' '));
        const int row = teile.at(1).toInt();
        if (teile.at(0) == QLatin1String("schreibe"))
            model.setRowHeaderText(row, teile.at(2) == QLatin1String("-") ? QStringLiteral("") : teile.at(2));
        else if (teile.at(0) == QLatin1String("entferne"))
            QVERIFY(model.removeRows(row, 1));
        else if (teile.at(0) == QLatin1String("fuege"))
            QVERIFY(model.insertRows(row, 1));
        else if (teile.at(0) == QLatin1String("vergiss"))
            model.vergissRowHeaderTexteAb(row);
        else
            model.setRowCount(row);
    }
    // The steps above may have asked the source already; counting starts afresh for the loop
    // below.
    gefragt = 0;
    QStringList gezeigt;
    for (int row = 0; row < model.rowCount(); ++row) {
        gezeigt << model.headerData(row, Qt::Vertical).toString();
        // This asks for the same caption a second time by the other route, which must give the
        // same text and is counted below.
        QCOMPARE(model.getRowHeaderText(row), gezeigt.constLast());
    }
    QCOMPARE(gezeigt, erwartet);
    // Only rows without a written caption were asked of the source.
    QCOMPARE(gefragt, 2 * int(std::count_if(erwartet.cbegin(), erwartet.cend(),
                                            [](const QString &t) { return t.startsWith(QLatin1Char('Q')); })));
    // Told to the views only as asked, within the table.
    QSignalSpy kopf(&model, &TzTableModel::headerDataChanged);
    model.meldeRowHeaderTexte(2, 100);
    QCOMPARE(kopf.count(), 1);
    // The end of the range is cut to the last row, since a view must not be told of rows that do
    // not exist.
    QCOMPARE(kopf.first().mid(1), (QVariantList{2, model.rowCount() - 1}));
    // A range that starts past the last row leaves nothing to announce, so the count stays at 1.
    model.meldeRowHeaderTexte(model.rowCount(), model.rowCount() + 3);
    QCOMPARE(kopf.count(), 1);
}

// Generates main(), which sets up the application object and runs the slots. The moc file has to
// be included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestTzTableModel)
#include "tst_tztablemodel.moc"
