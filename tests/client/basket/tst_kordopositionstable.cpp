/*
 * Drives a KordoPositionsTable through Qt Test and checks which columns show, what the cells read,
 * and how lines are added, removed, selected and edited. One fixture list, built once, serves as
 * input and as expected value, and its row names index both the list and the table. Around each
 * test a new window with its own table is created and deleted again. Table kind, catalogue switch
 * and the setting for lines not bought take effect with the next filling, so the tests set them
 * first and then fill. Tests that type or click show and activate the window beforehand.
 */
#include "client/basket/kordopositionstable.h"

#include "tests/client/positionstesthilfe.h"
#include "tests/support/widgeteingabe.h"
#include "tests/widgets/views/tabellentesthilfe.h"
#include "utils/tzfarben.h"
#include "utils/tzicons.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace PositionsTest;
using T = KordoPositionsTable;
using TabellenTest::Boxen;

// QTest::addColumn and QFETCH carry values as meta types; the expected sets of visible columns
// travel from the _data functions to the tests this way.
Q_DECLARE_METATYPE(QSet<int>)

namespace {

// Collects by column number and ignores display order, so a test can compare the whole visible
// state with one QCOMPARE. A column that shows unexpectedly then fails the test just like one that
// is missing.
QSet<int> sichtbareSpalten(const KordoPositionsTable *table)
{
    QSet<int> sichtbar;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (!table->isColumnHidden(column))
            sichtbar.insert(column);
    }
    return sichtbar;
}

// The columns that only lines with such values show.
const QSet<int> &optionaleSpalten()
{
    // The surcharge for restocking and the order, delivery and invoice data. Being a
    // function-local static, the set is built on first use and every caller gets a reference to
    // the same constant object.
    static const QSet<int> spalten = {KordoPositionsTable::SpEinlagerungsgebuehr, KordoPositionsTable::SpAuftrag,
                                      KordoPositionsTable::SpLiefertag, KordoPositionsTable::SpLieferschein,
                                      KordoPositionsTable::SpRechnung};
    return spalten;
}

// Both ends are included, and von greater than bis gives an empty set. The result depends on the
// order of the column enumerators: bereich(T::SpStatus, T::SpBrutto) stands for status, list
// price, discount, unit price, net, VAT and gross only while these stay next to each other.
QSet<int> bereich(int von, int bis)
{
    QSet<int> spalten;
    for (int column = von; column <= bis; ++column)
        spalten.insert(column);
    return spalten;
}

// Reads the text held by the item, not the raw value, so expectations are formatted strings such
// as "190,40". The cell must exist, as the item is dereferenced unchecked.
QString text(const KordoPositionsTable *table, int row, int column)
{
    return table->getItem(row, column)->getText();
}

// Builds a minimal delivered article whose id, number and quantity the caller picks. The quantity
// is handed over twice, so with Menge(3.0) the open quantity is 3 and the return quantity starts
// there too. The prices are consistent with 19 % VAT: 10.00 net gives 11.90 gross. An id of 0
// stands for a line that is not stored yet.
PelmoraPosition artikel(int id, const QString &nummer, const Menge &offen = Menge(1.0))
{
    PelmoraPosition position;
    position.setPosition(id, PelmoraPosition::Artikel, PelmoraPosition::Geliefert, 100 + id, offen, nummer,
                         QStringLiteral("Teil"), QStringLiteral("Hella"), QString(), 0, Preis(0.0), Preis(10.0),
                         Preis(11.9), Preis(10.0), Preis(11.9), MehrwertSteuer(19.0), Prozent::getHundert(),
                         Prozent::getHundert(), Gewicht(0), true, false, false, QString(), QDate(), QString(),
                         QDate(), QString(), offen, Prozent(0.0));
    return position;
}

} // namespace

// Qt Test runs the private slots in the order of declaration; a slot with a _data partner runs
// once for each data row. The helpers zeige and tippeInZelle stand outside the slots section
// because they would otherwise be run as tests.
class TestKordoPositionsTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void columnsAfterConstruction_data();
    void columnsAfterConstruction();
    void additionalCurrency();
    void tableKinds_data();
    void tableKinds();
    void kindSetLaterWaitsForNextFilling();
    void cellTexts_data();
    void cellTexts();
    void coloursAndStatusIcons();
    void textLineSpansAndHeight();
    void linesNotBoughtHidden();
    void tecDocButton();
    void addingLines();
    void removingLines();
    void markedLinesAndSelection();
    void returnQuantity_data();
    void returnQuantity();
    void returnQuantityInLineUnit();
    void returnQuantityLandsOnOwnLine_data();
    void returnQuantityLandsOnOwnLine();

private:
    void zeige();
    void tippeInZelle(int row, int column, const QString &eingabe);

    // Owns the table through the QObject parent chain; both pointers are valid only between init
    // and cleanup.
    QWidget *m_fenster = nullptr;
    KordoPositionsTable *m_table = nullptr;
    // Filled once in initTestCase and only read afterwards. A test that changed it would alter the
    // input of the tests that follow.
    QList<PelmoraPosition> m_fixture;
};

void TestKordoPositionsTable::initTestCase()
{
    // The expected texts are written with decimal commas, such as "50,00", so the number format
    // has to be in place before any cell is filled.
    setzeDeutscheZahlen();
    m_fixture = fixturePositionen();
    // The row names are used as indexes into this list without further checks. If a line is added
    // to the fixture but not to the names, or the other way round, the run stops here instead of
    // failing later in confusing places.
    QCOMPARE(m_fixture.size(), int(AnzahlZeilen));
}

void TestKordoPositionsTable::init()
{
    // Has to come before the table is built, because its constructor already reads the price and
    // discount settings. KordoSettings is one shared instance, so values set by an earlier test
    // would otherwise still be in force.
    standardEinstellungen();
    m_fenster = new QWidget;
    auto *layout = new QVBoxLayout(m_fenster);
    m_table = new KordoPositionsTable(m_fenster);
    layout->addWidget(m_table);
}

void TestKordoPositionsTable::cleanup()
{
    // Deletes the layout and the table along with the window. The pointers are cleared so that
    // nothing reaches the deleted table before the next init.
    delete m_fenster;
    m_fenster = nullptr;
    m_table = nullptr;
    TabellenTest::loescheFreigegebene();
}

// Typed keys need an active window and a focused table, and clicks need cells that have been laid
// out. QVERIFY returns from the function it stands in, so a failure here ends this helper and is
// recorded, while the calling test function carries on.
void TestKordoPositionsTable::zeige()
{
    m_fenster->resize(1100, 360);
    m_fenster->show();
    QApplication::setActiveWindow(m_fenster);
    QVERIFY(QTest::qWaitForWindowActive(m_fenster));
    m_table->setFocus();
    QTRY_VERIFY(m_table->hasFocus());
}

// Types a value the way a user does, so that the delegate, its editor and the checks on the entry
// all take part. Needs zeige first and an editable cell. For "2,5" the table receives "2" and the
// editor ",5"; for a single character the editor receives only the Return key.
void TestKordoPositionsTable::tippeInZelle(int row, int column, const QString &eingabe)
{
    m_table->setCurrentCell(row, column);
    // The first key opens the editor in place of the cell's text.
    QTest::keyClicks(m_table, eingabe.left(1));
    QWidget *editor = TabellenTest::delegateOf(m_table)->getOpenEditor();
    // An unopened editor gives a null pointer, which the cast passes on as null, so this check
    // also covers a cell that refuses to be edited.
    QVERIFY(qobject_cast<QLineEdit *>(editor));
    QTest::keyClicks(editor, eingabe.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits in the event loop, since the editor may go away only after Return has been handled.
    // Checking cells earlier could see the state before the entry was taken over.
    QTRY_VERIFY(!TabellenTest::delegateOf(m_table)->getOpenEditor());
}

void TestKordoPositionsTable::columnsAfterConstruction_data()
{
    QTest::addColumn<bool>("preise");
    QTest::addColumn<bool>("rabatte");
    QTest::addColumn<QSet<int>>("sichtbar");

    // The list price belongs to the base set: it stays visible even with sales prices switched
    // off. The discount column follows its own setting and needs no prices, as the third row
    // shows.
    const QSet<int> basis = {T::SpArtikelnummer, T::SpHersteller, T::SpBeschreibung, T::SpMenge, T::SpOffeneMenge,
                             T::SpStatus,        T::SpListenpreis};
    const QSet<int> preise = {T::SpEinzelpreis, T::SpNetto, T::SpMwst, T::SpBrutto};
    QTest::newRow("prices and discounts") << true << true << (basis + preise + QSet<int>{T::SpRabatt});
    QTest::newRow("prices without discounts") << true << false << (basis + preise);
    QTest::newRow("discounts without prices") << false << true << (basis + QSet<int>{T::SpRabatt});
    QTest::newRow("neither") << false << false << basis;
}

void TestKordoPositionsTable::columnsAfterConstruction()
{
    QFETCH(bool, preise);
    QFETCH(bool, rabatte);
    QFETCH(QSet<int>, sichtbar);

    KordoSettings::instance()->setVerkaufspreiseAnzeigen(preise);
    KordoSettings::instance()->setRabatteAnzeigen(rabatte);
    // A table of its own, because m_table was built in init, before this row's settings were made.
    // What is tested is the state the constructor leaves behind, without updatePreisSpalten and
    // without any filling.
    KordoPositionsTable table;

    QCOMPARE(table.columnCount(), int(T::SpAnzahl));
    QCOMPARE(sichtbareSpalten(&table), sichtbar);
    QVERIFY(table.verticalHeader()->isHidden());
    QCOMPARE(table.getStretchSpalte(), int(T::SpBeschreibung));
    QCOMPARE(table.getTabellenTyp(), int(T::TypPositionsAuswahl));
    // Kind 6 is stored, not applied: the rows are still selected by cell.
    QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectItems);

    // Indexed by column number, like the type list below, so both pin down the order of the column
    // enumerators. Inserting or moving a column means changing both lists at the same place.
    const QStringList namen = {"Positions-ID", "Artikel-ID",  "Artikelnummer", "Hersteller", "Beschreibung",
                               "Menge",        "Offene Menge", "Rückgabemenge", "Status",     "Listenpreis",
                               "Rabatt",       "Einzelpreis", "Netto",         "MwSt.",      "Brutto",
                               "Einlagerungsgebühr", "₤",     "Auftrag",       "Liefertag",  "Lieferschein",
                               "Rechnung"};
    const QList<int> typen = {TzItem::TypInteger, TzItem::TypInteger, TzItem::TypString,  TzItem::TypString,
                              TzItem::TypString,  TzItem::TypMenge,   TzItem::TypMenge,   TzItem::TypMenge,
                              TzItem::TypString,  TzItem::TypPreis,   TzItem::TypProzent, TzItem::TypPreis,
                              TzItem::TypPreis,   TzItem::TypProzent, TzItem::TypPreis,   TzItem::TypPreis,
                              TzItem::TypPreis,   TzItem::TypString,  TzItem::TypDatum,   TzItem::TypString,
                              TzItem::TypString};
    for (int column = 0; column < T::SpAnzahl; ++column) {
        QCOMPARE(table.model()->headerData(column, Qt::Horizontal).toString(), namen.at(column));
        QCOMPARE(table.getColumnType(column), typen.at(column));
    }
}

void TestKordoPositionsTable::additionalCurrency()
{
    KordoSettings *settings = KordoSettings::instance();
    settings->setZusatzWaehrung(QStringLiteral("CHF"), 0.95);
    settings->setZusatzWaehrungAnzeigen(true);
    // The table was built before the currency was switched on, so it has to read the settings
    // anew. Caption and visibility come from this call, the amounts in the cells from the filling
    // that follows.
    m_table->updatePreisSpalten();
    m_table->setPositionen(m_fixture);

    QVERIFY(!m_table->isColumnHidden(T::SpZusatzWaehrung));
    QCOMPARE(m_table->model()->headerData(T::SpZusatzWaehrung, Qt::Horizontal).toString(), QStringLiteral("CHF"));
    // 190,40 € gross at 0,95.
    QCOMPARE(text(m_table, ArtikelMitGebuehr, T::SpZusatzWaehrung), QStringLiteral("180,88"));

    // Without sales prices the currency goes with the other price columns,
    // whatever its own setting says.
    settings->setVerkaufspreiseAnzeigen(false);
    // No refilling is needed here: the columns of a filled table are hidden by this call alone.
    m_table->updatePreisSpalten();
    QVERIFY(m_table->isColumnHidden(T::SpZusatzWaehrung));
    QVERIFY(m_table->isColumnHidden(T::SpNetto));

    // A new table without the additional currency keeps the first caption.
    settings->setVerkaufspreiseAnzeigen(true);
    settings->setZusatzWaehrungAnzeigen(false);
    // Starts from the current settings and was never given "CHF", which shows that the caption is
    // kept per table and that switching the currency off leaves the initial one in place.
    KordoPositionsTable ohne;
    QVERIFY(ohne.isColumnHidden(T::SpZusatzWaehrung));
    QCOMPARE(ohne.model()->headerData(T::SpZusatzWaehrung, Qt::Horizontal).toString(), QStringLiteral("₤"));
}

// Each row names a kind and the columns that should show for the full fixture. The kinds are plain
// numbers, so a renumbered enumerator is noticed here.
void TestKordoPositionsTable::tableKinds_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QSet<int>>("sichtbar");
    QTest::addColumn<bool>("zeilenAuswahl");

    // The columns common to kinds that show prices, before the kind takes some away. Internal ids,
    // return quantity and additional currency are missing because none of them shows by default.
    const QSet<int> konstruiert = QSet<int>{T::SpArtikelnummer, T::SpHersteller, T::SpBeschreibung, T::SpMenge,
                                            T::SpOffeneMenge}
                                  + bereich(T::SpStatus, T::SpBrutto);
    // The fixture has a restocking fee, a delivery date, a delivery note and
    // an invoice on its top-level lines.
    const QSet<int> optional = optionaleSpalten();
    // Kinds 0 to 3 drop the open quantity. Kinds 0, 2 and 3 also drop the number of the document
    // they stand for: an order needs no order column and an invoice no invoice column.
    const QSet<int> ohneOffen = (konstruiert + optional) - QSet<int>{T::SpOffeneMenge};
    QTest::newRow("0 order") << 0 << (ohneOffen - QSet<int>{T::SpAuftrag}) << false;
    QTest::newRow("1 offer") << 1 << ohneOffen << false;
    QTest::newRow("2 delivery note") << 2 << (ohneOffen - QSet<int>{T::SpLieferschein}) << false;
    QTest::newRow("3 invoice") << 3 << (ohneOffen - QSet<int>{T::SpRechnung}) << false;
    QTest::newRow("4 deposit parts") << 4 << (konstruiert + optional) << false;
    // Returns swap columns: the quantity makes room for the return quantity, while the open
    // quantity stays as the limit to compare with.
    QTest::newRow("5 returns") << 5
                               << ((konstruiert + optional + QSet<int>{T::SpRueckgabemenge}) - QSet<int>{T::SpMenge})
                               << false;
    // The only kind here that leaves out status and prices altogether, and the only one that
    // selects whole rows.
    QTest::newRow("6 position choice")
        << 6 << (QSet<int>{T::SpArtikelnummer, T::SpHersteller, T::SpBeschreibung, T::SpOffeneMenge} + optional)
        << true;
    // A number without a meaning of its own must not hide anything: it gives the full set, the
    // same as kind 4.
    QTest::newRow("9 unknown kind") << 9 << (konstruiert + optional) << false;
}

void TestKordoPositionsTable::tableKinds()
{
    QFETCH(int, typ);
    QFETCH(QSet<int>, sichtbar);
    QFETCH(bool, zeilenAuswahl);

    // The kind goes first, because the filling works out columns and selection behaviour from it.
    m_table->setTabellenTyp(typ);
    QCOMPARE(m_table->getTabellenTyp(), typ);
    m_table->setPositionen(m_fixture);
    QCOMPARE(sichtbareSpalten(m_table), sichtbar);
    QCOMPARE(m_table->selectionBehavior() == QAbstractItemView::SelectRows, zeilenAuswahl);
    QCOMPARE(m_table->rowCount(), int(AnzahlZeilen));
    QCOMPARE(m_table->currentRow(), 0);
    QCOMPARE(m_table->currentColumn(), int(T::SpArtikelnummer));

    // Lines without dates, numbers or fees hide the optional columns again.
    m_table->setPositionen({m_fixture.at(NeinVerkauf)});
    // The order column is left out of this check because it follows other rules: it shows for this
    // line in each kind except 0, as the next comparison states. The remaining optional columns,
    // visible after the previous filling, must all have gone.
    QCOMPARE(sichtbareSpalten(m_table) & (optionaleSpalten() - QSet<int>{T::SpAuftrag}), QSet<int>());
    QCOMPARE(m_table->isColumnHidden(T::SpAuftrag), typ == 0);

    // Dates and numbers of sub-lines do not count.
    m_table->setPositionen({m_fixture.at(ArtikelTeurer), m_fixture.at(PfandUnter)});
    QVERIFY(m_table->isColumnHidden(T::SpLiefertag));
    QVERIFY(m_table->isColumnHidden(T::SpLieferschein));
    QVERIFY(m_table->isColumnHidden(T::SpRechnung));
}

// setTabellenTyp alone leaves the visible columns untouched. Code that changes the kind of a
// filled table has to fill it again, and may pass the table its own lines for that.
void TestKordoPositionsTable::kindSetLaterWaitsForNextFilling()
{
    m_table->setTabellenTyp(T::TypAngebot);
    m_table->setPositionen(m_fixture);
    QVERIFY(!m_table->isColumnHidden(T::SpAuftrag));
    m_table->setTabellenTyp(T::TypAuftrag);
    QVERIFY(!m_table->isColumnHidden(T::SpAuftrag));
    m_table->setPositionen(m_table->getPositionen());
    QVERIFY(m_table->isColumnHidden(T::SpAuftrag));
}

// One row per cell, with the reason as its tag. The sums follow from the fixture's first article:
// 50,00 list against 40,00 unit price is 20 % off, 4 pieces make 160,00 net, and 19 % on top makes
// 190,40 gross. The restocking fee goes by the 3 open pieces instead of the 4 ordered ones.
void TestKordoPositionsTable::cellTexts_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<int>("spalte");
    QTest::addColumn<QString>("erwartet");

    // Plain literals keep the table compact; they become QStrings only when the rows are created.
    const struct {
        int zeile;
        int spalte;
        const char *text;
        const char *fall;
    } faelle[] = {
        {ArtikelMitGebuehr, T::SpArtikelnummer, "BP 100", "article number"},
        {ArtikelMitGebuehr, T::SpHersteller, "Bosch", "maker"},
        {ArtikelMitGebuehr, T::SpBeschreibung, "Bremsbelagsatz vorn", "description"},
        {ArtikelMitGebuehr, T::SpMenge, "4", "quantity"},
        {ArtikelMitGebuehr, T::SpOffeneMenge, "3", "open quantity"},
        {ArtikelMitGebuehr, T::SpRueckgabemenge, "3", "return quantity starts at the open quantity"},
        {ArtikelMitGebuehr, T::SpStatus, "Geliefert", "status"},
        {ArtikelMitGebuehr, T::SpListenpreis, "50,00", "list price"},
        {ArtikelMitGebuehr, T::SpRabatt, "20 %", "discount below the list price"},
        {ArtikelMitGebuehr, T::SpEinzelpreis, "40,00", "unit price"},
        {ArtikelMitGebuehr, T::SpNetto, "160,00", "net total"},
        {ArtikelMitGebuehr, T::SpMwst, "19 %", "VAT"},
        {ArtikelMitGebuehr, T::SpBrutto, "190,40", "gross total"},
        {ArtikelMitGebuehr, T::SpEinlagerungsgebuehr, "12,00", "fee: 10 % of 40 x 3"},
        {ArtikelMitGebuehr, T::SpAuftrag, "A 815", "order number"},
        {ArtikelMitGebuehr, T::SpLiefertag, "03.02.2026", "delivery date"},
        {ArtikelMitGebuehr, T::SpLieferschein, "LS 4711", "delivery note"},
        {ArtikelMitGebuehr, T::SpRechnung, "R 99", "invoice"},
        {ArtikelTeurer, T::SpListenpreis, "8,00", "list price below the unit price"},
        {ArtikelTeurer, T::SpRabatt, "", "a surcharge is no discount"},
        {ArtikelTeurer, T::SpEinlagerungsgebuehr, "", "no fee shows empty"},
        {ArtikelTeurer, T::SpStatus, "Reserviert", "reserved"},
        {PfandUnter, T::SpListenpreis, "5,00", "deposit: group A with list price"},
        {PfandUnter, T::SpRabatt, "", "zero discount shows empty"},
        {PfandUnter, T::SpBrutto, "11,90", "deposit gross"},
        {PfandUnter, T::SpAuftrag, "", "sub-line: no order number"},
        {PfandUnter, T::SpLiefertag, "", "sub-line: no date"},
        {PfandUnter, T::SpLieferschein, "", "sub-line: no delivery note"},
        {PfandUnter, T::SpRechnung, "", "sub-line: no invoice"},
        {Text, T::SpArtikelnummer, "Zeile eins\u2028Zeile zwei\u2028Zeile drei\u2028Zeile vier", "text lines"},
        {Text, T::SpAuftrag, "A 817", "text line keeps its order number"},
        {Altteilsteuer, T::SpListenpreis, "", "old-part tax: no list price"},
        {Altteilsteuer, T::SpEinzelpreis, "", "old-part tax: no unit price"},
        {Altteilsteuer, T::SpNetto, "", "old-part tax: no net"},
        {Altteilsteuer, T::SpMwst, "", "old-part tax: no VAT"},
        {Altteilsteuer, T::SpBrutto, "2,85", "old-part tax: gross shown"},
        {Altteilsteuer, T::SpStatus, "Angefragt", "asked for"},
        {MultiplexerOhnePreis, T::SpListenpreis, "30,00", "multiplexer: list price stays"},
        {MultiplexerOhnePreis, T::SpRabatt, "", "multiplexer: no discount"},
        {MultiplexerOhnePreis, T::SpEinzelpreis, "", "multiplexer: no unit price"},
        {MultiplexerOhnePreis, T::SpNetto, "", "multiplexer: no net"},
        {MultiplexerOhnePreis, T::SpMwst, "", "multiplexer: no VAT"},
        {MultiplexerOhnePreis, T::SpBrutto, "", "multiplexer: no gross"},
        {MultiplexerOhnePreis, T::SpZusatzWaehrung, "", "multiplexer: no extra currency"},
        {MultiplexerOhnePreis, T::SpStatus, "Bestellt", "multiplexer status"},
        {NeinVerkauf, T::SpStatus, "Nicht gekauft", "not bought"},
        {NeinVerkauf, T::SpListenpreis, "", "no list price shows empty"},
        {NeinVerkauf, T::SpEinzelpreis, "120,00", "unit price without list price"},
        {Ungespeichert, T::SpArtikelnummer, "NEU 8", "unsaved line"},
    };
    // The tag identifies a failing row in the output, so it should differ from case to case. The
    // texts are UTF-8 and include the line separator U+2028, which a Latin-1 conversion would
    // break up.
    for (const auto &fall : faelle)
        QTest::newRow(fall.fall) << fall.zeile << fall.spalte << QString::fromUtf8(fall.text);
}

void TestKordoPositionsTable::cellTexts()
{
    QFETCH(int, zeile);
    QFETCH(int, spalte);
    QFETCH(QString, erwartet);
    m_table->setPositionen(m_fixture);
    QCOMPARE(text(m_table, zeile, spalte), erwartet);
    // The text line has an id in the fixture, but its row reports 0; the unsaved line reports 0
    // because that is its real id.
    QCOMPARE(m_table->getPositionsID(zeile), zeile == Text ? 0 : m_fixture.at(zeile).getId());
}

void TestKordoPositionsTable::coloursAndStatusIcons()
{
    m_table->setPositionen(m_fixture);
    m_table->setSummenFarben();

    // Output parameter: the return value tells whether the column has a colour at all. For the
    // unit price below only the return value counts, since farbe still holds the colour of the
    // query before.
    QColor farbe;
    QVERIFY(m_table->getModel()->getColumnColor(T::SpNetto, farbe));
    QCOMPARE(farbe, Tz::getFarbe(Tz::FarbeNettoPreis));
    QVERIFY(m_table->getModel()->getColumnColor(T::SpBrutto, farbe));
    QCOMPARE(farbe, Tz::getFarbe(Tz::FarbeBruttoPreis));
    QVERIFY(m_table->getModel()->getColumnColor(T::SpZusatzWaehrung, farbe));
    QCOMPARE(farbe, Tz::getFarbe(Tz::FarbeBruttoPreis));
    QVERIFY(!m_table->getModel()->getColumnColor(T::SpEinzelpreis, farbe));

    // The fee is always written in red, the sub-line is darkened one level.
    QCOMPARE(m_table->getItem(ArtikelMitGebuehr, T::SpEinlagerungsgebuehr)->getTextColor(), Tz::getFarbeRot());
    // This line has no fee and its cell is empty, yet the colour is set all the same. It therefore
    // does not depend on a value being there.
    QCOMPARE(m_table->getItem(ArtikelTeurer, T::SpEinlagerungsgebuehr)->getTextColor(), Tz::getFarbeRot());
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QModelIndex index = m_table->getModel()->index(row, T::SpArtikelnummer);
        QCOMPARE(m_table->getModel()->getDarkerFactor(index), row == PfandUnter ? 115 : 100);
    }

    // Pairs of row and expected icon, where 0 means that the status cell must have no picture.
    const QList<QPair<int, int>> icons = {{ArtikelMitGebuehr, Tz::IconPositionGeliefert},
                                          {ArtikelTeurer, Tz::IconPositionReserviert},
                                          {Altteilsteuer, Tz::IconPositionAngefragt},
                                          {NeinVerkauf, Tz::IconPositionNeinVerkauf},
                                          {MultiplexerOhnePreis, 0},
                                          {Text, 0}};
    for (const auto &icon : icons) {
        QCOMPARE(m_table->hasPixmap(icon.first, T::SpStatus), icon.second > 0);
        if (icon.second > 0) {
            // QPixmap offers no comparison of its contents, so both sides are turned into images
            // and compared pixel by pixel.
            QCOMPARE(m_table->getItem(icon.first, T::SpStatus)->getPixmap().toImage(),
                     Tz::getPixmap(icon.second, 16).toImage());
        }
    }

    zeige();
    WidgetEingabe::bild(m_fenster, QStringLiteral("positionstabelle"));
}

// A text line spreads over several columns and grows with its number of lines. Both are properties
// of the view and not of the item, so they have to be taken back when the row gets other contents.
void TestKordoPositionsTable::textLineSpansAndHeight()
{
    zeige();
    m_table->setPositionen(m_fixture);
    // Height of one text line: the font height plus 2 pixels. The fixture text has four lines,
    // hence four times this value below.
    const int zeilenHoehe = QFontMetrics(m_table->verticalHeader()->font()).height() + 2;
    // Going by the header order, the article number is column 2, so 15 columns reach up to the
    // additional currency in column 16. The order number in column 17 stays free, which is why a
    // text line can still show it.
    QCOMPARE(m_table->columnSpan(Text, T::SpArtikelnummer), 15);
    QCOMPARE(m_table->rowHeight(Text), 4 * zeilenHoehe);
    QVERIFY(!m_table->hasPixmap(Text, T::SpStatus));
    QCOMPARE(m_table->rowHeight(ArtikelMitGebuehr), m_table->verticalHeader()->defaultSectionSize());

    // The same row refilled with an article: one column again, normal height.
    m_table->setZeile(Text, m_fixture.at(ArtikelMitGebuehr));
    QCOMPARE(m_table->columnSpan(Text, T::SpArtikelnummer), 1);
    QCOMPARE(m_table->rowHeight(Text), m_table->verticalHeader()->defaultSectionSize());
    QCOMPARE(m_table->getPositionsID(Text), 601);

    // A one-line text has the default height; a text row names no line.
    PelmoraPosition einzeilig;
    einzeilig.setTextPosition(650, QStringLiteral("Nur eine Zeile"), false, 0, QString(), QString(), QString());
    m_table->setZeile(Text, einzeilig);
    QCOMPARE(m_table->columnSpan(Text, T::SpArtikelnummer), 15);
    QCOMPARE(m_table->rowHeight(Text), m_table->verticalHeader()->defaultSectionSize());
    QCOMPARE(m_table->getPositionsID(Text), 0);

    // A new filling starts from fresh rows.
    m_table->setPositionen({m_fixture.at(ArtikelTeurer), m_fixture.at(Altteilsteuer), m_fixture.at(PfandUnter),
                            m_fixture.at(ArtikelMitGebuehr)});
    // None of these four lines is a text, so a span or a height left over from the earlier filling
    // would show up here.
    for (int row = 0; row < m_table->rowCount(); ++row)
        QCOMPARE(m_table->columnSpan(row, T::SpArtikelnummer), 1);
    QCOMPARE(m_table->rowHeight(3), m_table->verticalHeader()->defaultSectionSize());
}

// Lines not bought are hidden, not left out: the row count and the numbering of the other rows
// stay the same, so row names remain valid as indexes. The setting is read on filling, which is
// why the table is filled again after each change.
void TestKordoPositionsTable::linesNotBoughtHidden()
{
    KordoSettings::instance()->setNeinVerkaufAnzeigen(false);
    m_table->setPositionen(m_fixture);
    for (int row = 0; row < m_table->rowCount(); ++row)
        QCOMPARE(m_table->isRowHidden(row), row == NeinVerkauf);

    KordoSettings::instance()->setNeinVerkaufAnzeigen(true);
    m_table->setPositionen(m_fixture);
    for (int row = 0; row < m_table->rowCount(); ++row)
        QVERIFY(!m_table->isRowHidden(row));
}

void TestKordoPositionsTable::tecDocButton()
{
    // Collects the message boxes shown while it exists, so the test can check their number and
    // text.
    Boxen boxen;
    // Whether a cell becomes a button is decided on filling, so the catalogue has to be switched
    // on first.
    tecDocKatalogAn(true);
    m_table->setPositionen(m_fixture);
    zeige();

    // Lines with a catalogue data supplier get the small button.
    QVERIFY(m_table->isButton(ArtikelMitGebuehr, T::SpHersteller));
    QVERIFY(m_table->getItem(ArtikelMitGebuehr, T::SpHersteller)->isSmallButton());
    QVERIFY(m_table->isButton(ArtikelTeurer, T::SpHersteller));
    QVERIFY(!m_table->isButton(NeinVerkauf, T::SpHersteller));
    QVERIFY(!m_table->isButton(MultiplexerOhnePreis, T::SpHersteller));

    // Asks the delegate for the button's place and clicks its centre on the viewport, whose
    // coordinates item rectangles use. A click elsewhere in the cell would not test the button.
    auto klick = [this](int row) {
        const QModelIndex index = m_table->getModel()->index(row, T::SpHersteller);
        const QPoint punkt = TabellenTest::delegateOf(m_table)->getButtonRect(index).center();
        QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, punkt);
    };

    // A maker's number is needed; the article number is no substitute. (The
    // lookup itself is tested with the catalogue test server.)
    klick(ArtikelTeurer);
    QCOMPARE(boxen.gezeigt.size(), 1);
    QCOMPARE(boxen.gezeigt.first().text,
             QStringLiteral("Artikel ohne Herstellernummer können bei TecDoc nicht angefragt werden."));
    // A refused lookup makes no main window on the way.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!widget->inherits("PelmoraKordo"));

    // The catalogue withdrawn: the next filling has no buttons.
    tecDocKatalogAn(false);
    m_table->setPositionen(m_fixture);
    QVERIFY(!m_table->isButton(ArtikelMitGebuehr, T::SpHersteller));
    QVERIFY(!m_table->hasPixmap(ArtikelMitGebuehr, T::SpHersteller));
}

// addPosition appends and compares stored lines by id. An id of 0 identifies nothing, so two
// unsaved lines with equal contents both stay and the row count goes from 2 to 4.
void TestKordoPositionsTable::addingLines()
{
    m_table->setTabellenTyp(T::TypRueckgaben);
    m_table->addPosition(m_fixture.at(NeinVerkauf));
    QCOMPARE(m_table->rowCount(), 1);
    QVERIFY(m_table->isColumnHidden(T::SpRechnung));

    // Another line shows its invoice column and becomes current.
    m_table->addPosition(m_fixture.at(ArtikelMitGebuehr));
    QCOMPARE(m_table->rowCount(), 2);
    QCOMPARE(m_table->currentRow(), 1);
    QCOMPARE(m_table->currentColumn(), int(T::SpArtikelnummer));
    QVERIFY(!m_table->isColumnHidden(T::SpRechnung));
    QVERIFY(!m_table->isColumnHidden(T::SpEinlagerungsgebuehr));

    // The same stored line is not added twice; unsaved lines always are.
    m_table->addPosition(m_fixture.at(ArtikelMitGebuehr));
    QCOMPARE(m_table->rowCount(), 2);
    m_table->addPosition(m_fixture.at(Ungespeichert));
    m_table->addPosition(m_fixture.at(Ungespeichert));
    QCOMPARE(m_table->rowCount(), 4);
    QCOMPARE(ids(m_table->getPositionen()), (QList<int>{607, 601, 0, 0}));

    // Several at once: the first new row becomes current.
    m_table->setCurrentCell(0, T::SpArtikelnummer);
    m_table->addPositionen({m_fixture.at(ArtikelMitGebuehr), artikel(700, QStringLiteral("N 700")),
                            artikel(701, QStringLiteral("N 701"))});
    QCOMPARE(m_table->rowCount(), 6);
    QCOMPARE(m_table->currentRow(), 4);
    QCOMPARE(m_table->getString(5, T::SpArtikelnummer), QStringLiteral("N 701"));

    // Nothing new: the current cell stays.
    m_table->addPositionen({artikel(700, QStringLiteral("N 700"))});
    QCOMPARE(m_table->rowCount(), 6);
    QCOMPARE(m_table->currentRow(), 4);
}

// Table rows and the list behind getPositionen have to shrink together; each step therefore checks
// both.
void TestKordoPositionsTable::removingLines()
{
    m_table->setTabellenTyp(T::TypRueckgaben);
    m_table->setPositionen({m_fixture.at(ArtikelMitGebuehr), m_fixture.at(ArtikelTeurer),
                            m_fixture.at(NeinVerkauf)});

    m_table->removePositionen({m_fixture.at(ArtikelMitGebuehr)});
    QCOMPARE(ids(m_table->getPositionen()), (QList<int>{602, 607}));
    QCOMPARE(m_table->rowCount(), 2);
    QCOMPARE(m_table->getPositionsID(0), 602);
    // The optional columns are not looked at again when lines go.
    QVERIFY(!m_table->isColumnHidden(T::SpRechnung));

    // A line that is not listed leaves even a row that carries its id.
    m_table->setInteger(1, T::SpPositionsId, 999);
    m_table->removePositionen({artikel(999, QStringLiteral("X"))});
    QCOMPARE(m_table->rowCount(), 2);
    QCOMPARE(ids(m_table->getPositionen()), (QList<int>{602, 607}));

    // Emptying the table lets its lines go: none is kept, and a line shown
    // before is shown again when it is added anew.
    m_table->setRowCount(0);
    QVERIFY(m_table->getPositionen().isEmpty());
    QCOMPARE(m_table->getPosition(0), nullptr);
    m_table->addPosition(m_fixture.at(ArtikelTeurer));
    QCOMPARE(m_table->rowCount(), 1);
    QCOMPARE(m_table->getPositionsID(0), 602);
    QCOMPARE(ids(m_table->getPositionen()), (QList<int>{602}));

    // Filled again from its own lines, it keeps them.
    m_table->setPositionen(m_table->getPositionen());
    QCOMPARE(m_table->rowCount(), 1);
    QCOMPARE(ids(m_table->getPositionen()), (QList<int>{602}));
    QCOMPARE(m_table->getString(0, T::SpArtikelnummer), m_fixture.at(ArtikelTeurer).getArtikelnummer());
}

void TestKordoPositionsTable::markedLinesAndSelection()
{
    m_table->setTabellenTyp(T::TypPositionsAuswahl);
    m_table->setPositionen(m_fixture);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Selected in the opposite order on purpose: the marked lines come back as 601, 603.
    m_table->selectRows({PfandUnter, ArtikelMitGebuehr});
    QCOMPARE(ids(m_table->getMarkiertePositionen()), (QList<int>{601, 603}));

    // A text row and an unsaved line name no stored line.
    m_table->selectRows({Text, Ungespeichert});
    QVERIFY(m_table->getMarkiertePositionen().isEmpty());

    m_table->selectPosition(m_fixture.at(NeinVerkauf));
    QCOMPARE(m_table->currentRow(), int(NeinVerkauf));
    QCOMPARE(m_table->currentColumn(), int(T::SpArtikelnummer));
    // An id that the table does not have leaves the current cell where it was.
    m_table->selectPosition(artikel(999, QStringLiteral("X")));
    QCOMPARE(m_table->currentRow(), int(NeinVerkauf));

    m_table->setCurrentRow(ArtikelTeurer);
    QCOMPARE(m_table->currentRow(), int(ArtikelTeurer));
    QCOMPARE(m_table->currentColumn(), int(T::SpArtikelnummer));

    // Row numbers just outside the range, -1 and rowCount(), give a null pointer, so callers have
    // to check the result.
    QCOMPARE(m_table->getPosition(-1), nullptr);
    QCOMPARE(m_table->getPosition(m_table->rowCount()), nullptr);
    QCOMPARE(m_table->getPosition(ArtikelTeurer)->getId(), 602);

    // A text row and an unsaved line each have a line of their own.
    QCOMPARE(m_table->getPosition(Text)->getId(), 604);
    QCOMPARE(m_table->getPosition(Ungespeichert)->getArtikelnummer(),
             m_fixture.at(Ungespeichert).getArtikelnummer());
    // The same lines without the unsaved one. The text row also has 0 in its id cell, so its line
    // must be found by something other than that cell.
    m_table->setPositionen(m_fixture.mid(0, Ungespeichert));
    QCOMPARE(m_table->getPosition(Text)->getId(), 604);
}

// An empty message means that the entry is accepted. Otherwise quantity and fee are expected to
// fall back to 3 pieces and 12,00. The fee follows the return quantity: 10 % of 40,00 times 2 is
// 8,00.
void TestKordoPositionsTable::returnQuantity_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("menge");
    QTest::addColumn<QString>("gebuehr");

    QTest::newRow("part of the open quantity") << "2" << QString() << "2" << "8,00";
    QTest::newRow("all of it") << "3" << QString() << "3" << "12,00";
    QTest::newRow("zero")
        << "0" << "Es muss eine positive Menge für den Artikel BP 100 von Bosch angegeben werden." << "3" << "12,00";
    QTest::newRow("more than open")
        << "5" << "Es kann maximal 3 Stück für den Artikel BP 100 von Bosch zurückgegeben werden." << "3"
        << "12,00";
    const QString keineMenge = QStringLiteral("\"%1\" ist keine gültige Menge. Erlaubt ist eine Zahl mit höchstens "
                                              "einem Dezimaltrennzeichen (,), auf Wunsch gefolgt von einer Einheit.");
    QTest::newRow("second decimal comma") << "1,2," << keineMenge.arg(QStringLiteral("1,2,")) << "3" << "12,00";
    QTest::newRow("two decimal commas") << "0,2,1" << keineMenge.arg(QStringLiteral("0,2,1")) << "3" << "12,00";
    // A decimal point pasted from elsewhere is no group separator either.
    QTest::newRow("decimal point") << "1.5" << keineMenge.arg(QStringLiteral("1.5")) << "3" << "12,00";
    // Pieces have no decimals: the comma is refused as typed, "1,0" too.
    QTest::newRow("decimals for pieces")
        << "1,5"
        << "\"1,5\" ist keine gültige Menge: diese Menge wird in ganzen Zahlen angegeben, ohne Dezimaltrennzeichen (,)."
        << "3" << "12,00";
}

void TestKordoPositionsTable::returnQuantity()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(QString, menge);
    QFETCH(QString, gebuehr);

    Boxen boxen;
    m_table->setTabellenTyp(T::TypRueckgaben);
    m_table->setPositionen(m_fixture);
    zeige();
    QVERIFY(m_table->isEditable(ArtikelMitGebuehr, T::SpRueckgabemenge));
    QVERIFY(!m_table->isEditable(ArtikelMitGebuehr, T::SpMenge));

    // A copy of the list from before the edit; its return quantity must still be 3 afterwards,
    // even when the table has moved on to 2.
    const QList<PelmoraPosition> vorher = m_table->getPositionen();
    tippeInZelle(ArtikelMitGebuehr, T::SpRueckgabemenge, eingabe);
    // Lines handed out before the edit stay as they were.
    QCOMPARE(vorher.at(ArtikelMitGebuehr).getGutschriftsmenge(), Menge(3.0));

    if (meldung.isEmpty()) {
        QCOMPARE(boxen.gezeigt.size(), 0);
    } else {
        QCOMPARE(boxen.gezeigt.size(), 1);
        QCOMPARE(boxen.gezeigt.first().text, meldung);
        QCOMPARE(boxen.gezeigt.first().titel, QStringLiteral("Warnung"));
        // After a refusal the current cell stays on the entry, so the user can correct it at once.
        QCOMPARE(m_table->currentRow(), int(ArtikelMitGebuehr));
        QCOMPARE(m_table->currentColumn(), int(T::SpRueckgabemenge));
    }
    QCOMPARE(text(m_table, ArtikelMitGebuehr, T::SpRueckgabemenge), menge);
    QCOMPARE(text(m_table, ArtikelMitGebuehr, T::SpEinlagerungsgebuehr), gebuehr);
    // The cell text and the stored line are separate, so both are checked; a display that changes
    // alone would go unnoticed otherwise.
    QCOMPARE(m_table->getPositionen().at(ArtikelMitGebuehr).getGutschriftsmenge(), Menge(menge));
    // Only the edited line changes.
    QCOMPARE(m_table->getPositionen().at(ArtikelTeurer).getGutschriftsmenge(), Menge(2.0));
}

// The counterpart to "1,5" being refused for pieces: whether decimals are allowed depends on the
// unit of the line.
void TestKordoPositionsTable::returnQuantityInLineUnit()
{
    Boxen boxen;
    m_table->setTabellenTyp(T::TypRueckgaben);
    m_table->setPositionen({artikel(800, QStringLiteral("KABEL"), Menge(10.0, Menge::Meter))});
    zeige();
    QCOMPARE(text(m_table, 0, T::SpOffeneMenge), QStringLiteral("10 m"));

    // Metres may be returned in parts, and the typed number means metres.
    tippeInZelle(0, T::SpRueckgabemenge, QStringLiteral("2,5"));
    QCOMPARE(boxen.gezeigt.size(), 0);
    QCOMPARE(text(m_table, 0, T::SpRueckgabemenge), QStringLiteral("2,5 m"));
    const Menge gespeichert = m_table->getPositionen().first().getGutschriftsmenge();
    QCOMPARE(gespeichert, Menge(2.5));
    // Checked separately, because the expected Menge(2.5) above names no unit and still compares
    // equal.
    QCOMPARE(gespeichert.getEinheit(), Menge::Meter);
}

// Three ways in which rows and lines get their assignment: filled together, appended singly, and
// moved by sorting after the filling.
void TestKordoPositionsTable::returnQuantityLandsOnOwnLine_data()
{
    QTest::addColumn<bool>("sortiert");
    QTest::addColumn<bool>("einzelnHinzu");
    QTest::newRow("filled at once") << false << false;
    QTest::newRow("added one by one") << false << true;
    QTest::newRow("sorted by article number") << true << false;
}

// With three lines sharing the id 0, looking up the edited line by id would hit the text line or
// EINS. The test edits ZWEI and checks that no other line receives the quantity.
void TestKordoPositionsTable::returnQuantityLandsOnOwnLine()
{
    QFETCH(bool, sortiert);
    QFETCH(bool, einzelnHinzu);

    // Text lines and lines not yet stored on the server all carry the id 0.
    PelmoraPosition textZeile;
    textZeile.setTextPosition(0, QStringLiteral("Hinweis"), false, 0, QString(), QString(), QString());
    const QList<PelmoraPosition> zeilen{textZeile, artikel(0, QStringLiteral("EINS"), Menge(3.0)),
                                        artikel(0, QStringLiteral("ZWEI"), Menge(3.0)),
                                        artikel(601, QStringLiteral("DREI"), Menge(3.0))};
    Boxen boxen;
    m_table->setTabellenTyp(T::TypRueckgaben);
    if (einzelnHinzu) {
        for (const PelmoraPosition &zeile : zeilen)
            m_table->addPosition(zeile);
    } else {
        m_table->setPositionen(zeilen);
    }
    zeige();
    if (sortiert) {
        m_table->setSortingEnabled(true);
        // Sorting comes after the filling, so the rows move while their lines must stay attached
        // to them.
        m_table->sortByColumn(T::SpArtikelnummer, Qt::DescendingOrder);
    }
    // Unsorted, ZWEI stands in row 2, but sorting may move it. The row is therefore found by its
    // text, and -1 remains if it is missing.
    int row = -1;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (m_table->getString(r, T::SpArtikelnummer) == QLatin1String("ZWEI"))
            row = r;
    }
    QVERIFY(row >= 0);
    QCOMPARE(m_table->getPosition(row)->getArtikelnummer(), QStringLiteral("ZWEI"));

    tippeInZelle(row, T::SpRueckgabemenge, QStringLiteral("2"));
    QCOMPARE(boxen.gezeigt.size(), 0);
    // The row keeps showing its own line, with the new quantity.
    QCOMPARE(m_table->getString(row, T::SpArtikelnummer), QStringLiteral("ZWEI"));
    QCOMPARE(text(m_table, row, T::SpRueckgabemenge), QStringLiteral("2"));
    QStringList mengen;
    for (const PelmoraPosition &position : m_table->getPositionen()) {
        // The text line is left out, as only articles have a quantity worth comparing.
        if (position.isArtikel())
            mengen << position.getArtikelnummer() + QLatin1Char('=') + position.getGutschriftsmenge().toString(1);
    }
    // The same order is expected for all three data rows: sorting rearranges the rows of the view,
    // while getPositionen keeps the order in which the lines were handed over.
    QCOMPARE(mengen, (QStringList{"EINS=3", "ZWEI=2", "DREI=3"}));
}

QTEST_MAIN(TestKordoPositionsTable)

#include "tst_kordopositionstable.moc"
