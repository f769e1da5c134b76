#include "client/basket/kordotable.h"

#include "tests/support/fensterpruefung.h"
#include "tests/support/gezeigtertext.h"
#include "tests/support/zeichenprotokoll.h"
#include "tests/widgets/views/tabellentesthilfe.h"

#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

using namespace TabellenTest;

namespace {

// Three text columns; the middle one holds the long description.
void fuelle(KordoTable *table, const QString &links, const QString &mitte, const QString &rechts)
{
    table->setColumnCount(3);
    for (int column = 0; column < 3; ++column)
        table->setColumnType(column, TzItem::TypString);
    table->setRowCount(1);
    table->setString(0, 0, links);
    table->setString(0, 1, mitte);
    table->setString(0, 2, rechts);
}

QList<int> breiten(const TzTable *table)
{
    QList<int> werte;
    for (int column = 0; column < table->columnCount(); ++column)
        werte.append(table->columnWidth(column));
    return werte;
}

} // namespace

class TestKordoTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void stretchColumn_data();
    void stretchColumn();
    void stretchColumnKeepsItsCaption_data();
    void stretchColumnKeepsItsCaption();
    void overrideRunsForLibraryCalls();
    void captionsOnTwoLines_data();
    void captionsOnTwoLines();
    void userWidthWins();
    void tooltipOfCutCell_data();
    void tooltipOfCutCell();
    void secondaryColumnsGiveWayLast_data();
    void secondaryColumnsGiveWayLast();
    void clerksColumnsInViewBeforeSecondary_data();
    void clerksColumnsInViewBeforeSecondary();
    void repeatedTextKeepsItsWeight_data();
    void repeatedTextKeepsItsWeight();
    void columnsMeasuredTogether_data();
    void columnsMeasuredTogether();
    void rowsTakenOut_data();
    void rowsTakenOut();
    void ruleDrawsWhatItSettledOn_data();
    void ruleDrawsWhatItSettledOn();
};

void TestKordoTable::initTestCase()
{
    setzeDeutscheZahlen();
}

void TestKordoTable::construction()
{
    KordoTable table;
    QVERIFY(table.wordWrap());
    QCOMPARE(table.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(table.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(table.getStretchSpalte(), -1);
}

void TestKordoTable::stretchColumn_data()
{
    QTest::addColumn<int>("stretch");
    QTest::addColumn<int>("mitteZeichen");
    QTest::addColumn<int>("randZeichen");
    QTest::addColumn<QString>("erwartung");

    // erwartung: "fit" the columns fill the viewport exactly; "min" the
    // stretch column stops at 100 px and the others keep no more than their
    // texts need; "natural" every column keeps its fitted width; "klein" the
    // stretch column keeps its fitted width below 100 px, the others keep no
    // more than their texts need.
    QTest::newRow("too wide: the description gives up the excess") << 1 << 120 << 5 << "fit";
    QTest::newRow("far too wide: the description stops at 100 px") << 1 << 30 << 60 << "min";
    QTest::newRow("narrower than the view: nothing changes") << 1 << 10 << 3 << "natural";
    QTest::newRow("no stretch column: nothing changes") << -1 << 120 << 5 << "natural";
    QTest::newRow("stretch column below 100 px is not widened") << 1 << 1 << 60 << "klein";
    QTest::newRow("hidden stretch column: nothing changes") << -2 << 120 << 5 << "natural";
}

void TestKordoTable::stretchColumn()
{
    QFETCH(int, stretch);
    QFETCH(int, mitteZeichen);
    QFETCH(int, randZeichen);
    QFETCH(QString, erwartung);

    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *table = new KordoTable(&fenster);
    layout->addWidget(table);
    fuelle(table, QString(randZeichen, QLatin1Char('L')), QString(mitteZeichen, QLatin1Char('M')),
           QString(randZeichen, QLatin1Char('R')));
    if (stretch == -2) {
        table->setColumnHidden(1, true);
        stretch = 1;
    }
    table->setStretchSpalte(stretch);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    // What the library's own fitting makes of the columns.
    table->TzTable::adjustAllColumns(0, -1);
    const QList<int> natuerlich = breiten(table);

    table->adjustAllColumns(0, -1);
    const QList<int> danach = breiten(table);
    const int sicht = table->viewport()->width();

    if (erwartung == QLatin1String("fit")) {
        QVERIFY(natuerlich.at(0) + natuerlich.at(1) + natuerlich.at(2) > sicht);
        QCOMPARE(danach.at(0), natuerlich.at(0));
        QCOMPARE(danach.at(2), natuerlich.at(2));
        QCOMPARE(table->getColumnWidthSum(), sicht);
        QVERIFY(danach.at(1) > KordoTable::MinStretchBreite);
    } else if (erwartung == QLatin1String("min") || erwartung == QLatin1String("klein")) {
        QCOMPARE(danach.at(1), erwartung == QLatin1String("min") ? int(KordoTable::MinStretchBreite) : natuerlich.at(1));
        // The others give up their spare margins, never a part of their text.
        for (int column : {0, 2}) {
            QVERIFY(danach.at(column) <= natuerlich.at(column));
            const QString text = table->getString(0, column);
            QVERIFY2(danach.at(column) >= table->fontMetrics().horizontalAdvance(text) + 6,
                     qPrintable(QStringLiteral("%1 px for %2 px of text").arg(danach.at(column))
                                    .arg(table->fontMetrics().horizontalAdvance(text))));
        }
        QVERIFY(table->getColumnWidthSum() > sicht);
    } else {
        QCOMPARE(danach, natuerlich);
    }
}

void TestKordoTable::stretchColumnKeepsItsCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("breiterAlsMinimum");
    QTest::newRow("caption narrower than the minimum") << "Text" << false;
    QTest::newRow("caption wider than the minimum") << "Beschreibung des Artikels" << true;
}

// Far too wide for the view: the description gives way, but never below its
// caption, which the clerk needs to know what the column holds.
void TestKordoTable::stretchColumnKeepsItsCaption()
{
    QFETCH(QString, caption);
    QFETCH(bool, breiterAlsMinimum);

    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *table = new KordoTable(&fenster);
    layout->addWidget(table);
    fuelle(table, QString(60, QLatin1Char('L')), QString(30, QLatin1Char('M')), QString(60, QLatin1Char('R')));
    table->setColumnName(0, QStringLiteral("A"));
    table->setColumnName(1, caption);
    table->setColumnName(2, QStringLiteral("C"));
    table->setStretchSpalte(1);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    table->adjustAllColumns(0, -1);

    if (breiterAlsMinimum)
        QVERIFY(table->columnWidth(1) > KordoTable::MinStretchBreite);
    else
        QCOMPARE(table->columnWidth(1), int(KordoTable::MinStretchBreite));
    const QStringList abgeschnitten = FensterPruefung::abgeschnitteneTexte(&fenster);
    QVERIFY2(abgeschnitten.filter(caption).isEmpty(), qPrintable(abgeschnitten.join('\n')));
}

void TestKordoTable::overrideRunsForLibraryCalls()
{
    // The library fits columns through its own entry points (the header
    // menu's slot, a plain TzTable pointer); the stretch rule must apply there
    // too.
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *table = new KordoTable(&fenster);
    layout->addWidget(table);
    fuelle(table, QStringLiteral("Links"), QString(150, QLatin1Char('M')), QStringLiteral("Rechts"));
    table->setStretchSpalte(1);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    table->setColumnWidth(1, 2000);
    table->slotAdjustAllColumns();
    QCOMPARE(table->getColumnWidthSum(), table->viewport()->width());

    table->setColumnWidth(1, 2000);
    TzTable *basis = table;
    basis->adjustAllColumns();
    QCOMPARE(table->getColumnWidthSum(), table->viewport()->width());
}

namespace {

// A line of a basket: number, description, two totals and a stock whose
// captions are wider than their cells.
// Every column may be chosen, as in a table with column settings.
class WaehlbareTabelle : public KordoTable
{
public:
    using KordoTable::KordoTable;
    bool isSpalteWaehlbar(int) const override { return true; }
};

KordoTable *zeile(QWidget *fenster, const QString &beschreibung)
{
    auto *layout = new QVBoxLayout(fenster);
    auto *table = new WaehlbareTabelle(fenster);
    layout->addWidget(table);
    const QStringList titel{QStringLiteral("Nummer"), QStringLiteral("Beschreibung"), QStringLiteral("Gesamt-Netto"),
                            QStringLiteral("Gesamt-Brutto"), QStringLiteral("Ersatzbestand")};
    table->setColumnCount(titel.size());
    for (int column = 0; column < titel.size(); ++column) {
        table->setColumnType(column, TzItem::TypString);
        table->setColumnName(column, titel.at(column));
    }
    table->setRowCount(1);
    for (const auto &zelle : {qMakePair(0, QStringLiteral("C30005")), qMakePair(1, beschreibung),
                              qMakePair(2, QStringLiteral("1,00")), qMakePair(3, QStringLiteral("1,20")),
                              qMakePair(4, QStringLiteral("0"))})
        table->setString(0, zelle.first, zelle.second);
    table->setStretchSpalte(1);
    table->setKopfUmbruch(4, QStringLiteral("Ersatz-\nbestand"));
    return table;
}

} // namespace

void TestKordoTable::captionsOnTwoLines_data()
{
    QTest::addColumn<int>("fehlt");
    QTest::addColumn<QStringList>("umgebrochen");

    // fehlt: how many pixels the view lacks for the fitted columns with a
    // description of its minimum width.
    QTest::newRow("room enough: every caption on one line") << -50 << QStringList();
    QTest::newRow("far too short: every caption that wins breaks")
        << 200 << QStringList{QStringLiteral("Gesamt-\nNetto"), QStringLiteral("Gesamt-\nBrutto"),
                              QStringLiteral("Ersatz-\nbestand")};
}

void TestKordoTable::captionsOnTwoLines()
{
    QFETCH(int, fehlt);
    QFETCH(QStringList, umgebrochen);

    QWidget fenster;
    KordoTable *table = zeile(&fenster, QString(60, QLatin1Char('M')));
    fenster.resize(1000, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    table->adjustAllColumns();
    // What the columns ask for with the description at its minimum.
    const int rand = fenster.width() - table->viewport()->width();
    const int einzeilig = table->horizontalHeader()->height();
    int breite = 0;
    for (int column : {0, 2, 3, 4})
        breite += table->horizontalHeader()->sectionSizeHint(column);
    // The description gives way down to 100 px, but never below its caption.
    breite += qMax(int(KordoTable::MinStretchBreite), table->horizontalHeader()->sectionSizeHint(1));
    fenster.resize(breite + rand - fehlt, 200);
    QTRY_COMPARE(table->viewport()->width(), breite - fehlt);
    table->adjustAllColumns();

    QStringList gezeigt;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (table->isKopfUmgebrochen(column))
            gezeigt << table->getKopfText(column);
        // The caption itself stays as it is for the column settings and the export.
        QVERIFY(!table->getModel()->getColumnName(column).contains(QLatin1Char('\n')));
    }
    QCOMPARE(gezeigt, umgebrochen);
    // A copy of the table names the columns by their captions on one line.
    table->exportAllRows(TzTable::Zwischenablage);
    const QString kopie = QApplication::clipboard()->text();
    QCOMPARE(kopie.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("Nummer"), QStringLiteral("Beschreibung"), QStringLiteral("Gesamt-Netto"),
                          QStringLiteral("Gesamt-Brutto"), QStringLiteral("Ersatzbestand")}));
    if (fehlt > 0) {
        QVERIFY(table->getColumnWidthSum() <= table->viewport()->width());
        // Room won beyond the excess went back to the description.
        QVERIFY(table->columnWidth(1) >= KordoTable::MinStretchBreite);
        QVERIFY(table->getColumnWidthSum() == table->viewport()->width());
        QTRY_VERIFY(table->horizontalHeader()->height() > einzeilig);
    } else {
        QCOMPARE(table->horizontalHeader()->height(), einzeilig);
    }
    // Room enough again: every caption back on one line.
    fenster.resize(1200, 200);
    QTRY_VERIFY(table->viewport()->width() > 1000);
    for (int column = 0; column < table->columnCount(); ++column)
        QVERIFY(!table->isKopfUmgebrochen(column));
}

void TestKordoTable::userWidthWins()
{
    // Widths the user fixed stay, even where the columns do not fit: the
    // description keeps its 400 px and its neighbour's caption stays whole.
    QWidget fenster;
    KordoTable *table = zeile(&fenster, QString(60, QLatin1Char('M')));
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    TzTable::SpaltenProfil profil;
    for (int column = 0; column < table->columnCount(); ++column) {
        profil.reihenfolge << column;
        profil.sichtbar << column;
        profil.anzeigenamen.insert(column, table->getModel()->getColumnName(column));
    }
    profil.spaltenbreiten.insert(1, 400);
    profil.spaltenbreiten.insert(3, 150);
    table->applySpaltenProfil(profil);
    QCOMPARE(table->columnWidth(1), 400);
    QCOMPARE(table->columnWidth(3), 150);
    QVERIFY(!table->isKopfUmgebrochen(3));
    // The columns without a width of the user's still give way.
    QVERIFY(table->isKopfUmgebrochen(2));
}

void TestKordoTable::tooltipOfCutCell_data()
{
    QTest::addColumn<QString>("beschreibung");
    QTest::addColumn<bool>("tooltip");

    QTest::newRow("cut description: whole in its tooltip")
        << QStringLiteral("Starterbatterie 12 V 70 Ah 640 A (EN), wartungsfrei, Pluspol rechts, Ladeanzeige") << true;
    QTest::newRow("whole description: no tooltip") << QStringLiteral("Luftfilter") << false;
    // A description from outside that holds markup reads as that text; the
    // picture of the clerk's disk it names is not drawn.
    QTest::newRow("cut description with a picture tag: shown as text")
        << QStringLiteral("<img src=\"file:///usr/share/pixmaps/debian-logo.png\"> Starterbatterie 12 V 70 Ah, "
                          "wartungsfrei <b>sofort</b>")
        << true;
}

void TestKordoTable::tooltipOfCutCell()
{
    QFETCH(QString, beschreibung);
    QFETCH(bool, tooltip);

    QWidget fenster;
    KordoTable *table = zeile(&fenster, beschreibung);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    table->adjustAllColumns();
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const QRect zelle = table->visualRect(table->getModel()->index(0, 1));
    QHelpEvent hilfe(QEvent::ToolTip, zelle.center(), table->viewport()->mapToGlobal(zelle.center()));
    QApplication::sendEvent(table->viewport(), &hilfe);
    if (tooltip) {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(GezeigterText::von(QToolTip::text()), beschreibung);
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
    QToolTip::hideText();
}

void TestKordoTable::secondaryColumnsGiveWayLast_data()
{
    QTest::addColumn<bool>("neben");

    QTest::addColumn<int>("breite");

    QTest::newRow("a reference named secondary gives way") << true << 520;
    QTest::newRow("without secondary columns the table stays wider") << false << 520;
    // Where even the captions are too wide, texts stay whole.
    QTest::newRow("giving way would not make it fit: the reference stays whole") << true << 300;
}

void TestKordoTable::secondaryColumnsGiveWayLast()
{
    QFETCH(bool, neben);
    QFETCH(int, breite);

    QWidget fenster;
    KordoTable *table = zeile(&fenster, QString(60, QLatin1Char('M')));
    const QString beleg = QStringLiteral("Werkstattauftrag 2026-12-0815/Karosserie");
    table->setColumnName(4, QStringLiteral("Lieferschein"));
    table->setString(0, 4, beleg);
    if (neben)
        table->setNebenSpalten({4});
    fenster.resize(breite, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    table->adjustAllColumns();
    if (breite < 400)
        neben = false;
    // The clerk's columns keep their texts whole in either case.
    for (int column : {0, 2, 3})
        QVERIFY(table->columnWidth(column) >= table->fontMetrics().horizontalAdvance(table->getString(0, column)) + 6);
    const QRect zelle = table->visualRect(table->getModel()->index(0, 4));
    if (!neben) {
        QVERIFY(table->getColumnWidthSum() > table->viewport()->width());
        QVERIFY(zelle.width() > table->fontMetrics().horizontalAdvance(beleg));
        return;
    }
    QCOMPARE(table->getColumnWidthSum(), table->viewport()->width());
    QVERIFY(zelle.width() < table->fontMetrics().horizontalAdvance(beleg));
    // The caption stays whole; the reference is whole in its tooltip.
    QVERIFY(table->columnWidth(4) >= table->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Lieferschein")));
    QHelpEvent hilfe(QEvent::ToolTip, zelle.center(), table->viewport()->mapToGlobal(zelle.center()));
    QApplication::sendEvent(table->viewport(), &hilfe);
    QTRY_COMPARE(QToolTip::text(), beleg);
    QToolTip::hideText();
}

void TestKordoTable::clerksColumnsInViewBeforeSecondary_data()
{
    QTest::addColumn<int>("breite");
    QTest::addColumn<bool>("gibtNach");

    QTest::newRow("the state gives way, the reference behind is scrolled to") << 470 << true;
    // Even at its caption the state leaves the totals beyond the view: it
    // keeps its text.
    QTest::newRow("giving way would not bring the totals into view") << 300 << false;
}

// A line too long for the view even with its secondary columns at their
// captions: the state before the totals gives way so that the totals lie in
// the view; the long reference behind them keeps its text and is reached by
// scrolling sideways.
void TestKordoTable::clerksColumnsInViewBeforeSecondary()
{
    QFETCH(int, breite);
    QFETCH(bool, gibtNach);

    QWidget fenster;
    KordoTable *table = zeile(&fenster, QString(60, QLatin1Char('M')));
    const QString status = QStringLiteral("Geliefert, nachberechnet");
    const QString beleg = QStringLiteral("Werkstattauftrag 2026-12-0815/Karosserie/Unfallinstandsetzung");
    table->setColumnName(4, QStringLiteral("Status"));
    table->setString(0, 4, status);
    table->setColumnCount(6);
    table->setColumnType(5, TzItem::TypString);
    table->setColumnName(5, QStringLiteral("Lieferschein"));
    table->setString(0, 5, beleg);
    // The state stands between the description and the totals.
    table->horizontalHeader()->moveSection(4, 2);
    table->setNebenSpalten({5, 4});
    fenster.resize(breite, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    table->adjustAllColumns();

    const QHeaderView *kopf = table->horizontalHeader();
    const int sicht = table->viewport()->width();
    const int rechts = kopf->sectionViewportPosition(3) + kopf->sectionSize(3);
    const int statusText = table->fontMetrics().horizontalAdvance(status);
    QVERIFY(table->getColumnWidthSum() > sicht);
    // The reference behind the totals keeps its text.
    QVERIFY(table->columnWidth(5) > table->fontMetrics().horizontalAdvance(beleg));
    for (int column : {0, 2, 3})
        QVERIFY(table->columnWidth(column) >= table->fontMetrics().horizontalAdvance(table->getString(0, column)) + 6);
    if (!gibtNach) {
        QVERIFY(table->columnWidth(4) > statusText);
        return;
    }
    QVERIFY2(rechts <= sicht, qPrintable(QStringLiteral("totals end at %1 of %2 px").arg(rechts).arg(sicht)));
    QVERIFY(table->columnWidth(4) < statusText);
    QVERIFY(table->columnWidth(4) >= table->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Status")));
    const QRect zelle = table->visualRect(table->getModel()->index(0, 4));
    QHelpEvent hilfe(QEvent::ToolTip, zelle.center(), table->viewport()->mapToGlobal(zelle.center()));
    QApplication::sendEvent(table->viewport(), &hilfe);
    QTRY_COMPARE(QToolTip::text(), status);
    QToolTip::hideText();
}

void TestKordoTable::repeatedTextKeepsItsWeight_data()
{
    QTest::addColumn<bool>("fettZuerst");

    QTest::newRow("the bold line after the plain ones") << false;
    QTest::newRow("the bold line before the plain ones") << true;
}

void TestKordoTable::repeatedTextKeepsItsWeight()
{
    QFETCH(bool, fettZuerst);

    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *table = new KordoTable(&fenster);
    layout->addWidget(table);
    // Too wide for the view, so the outer columns give up their margins
    // down to what their texts need.
    const QString text(12, QLatin1Char('W'));
    const QString rechts(60, QLatin1Char('R'));
    fuelle(table, text, QString(120, QLatin1Char('M')), rechts);
    // The same text in several lines, one of them bold.
    table->setRowCount(4);
    for (int row = 1; row < 4; ++row) {
        table->setString(row, 0, text);
        table->setString(row, 1, QStringLiteral("M"));
        table->setString(row, 2, rechts);
    }
    table->setBold(fettZuerst ? 0 : 3, 0, true);
    table->setStretchSpalte(1);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));

    table->adjustAllColumns(0, -1);
    QFont fett = table->font();
    fett.setBold(true);
    const int fettBreite = QFontMetrics(fett).horizontalAdvance(text);
    QVERIFY(fettBreite > table->fontMetrics().horizontalAdvance(text) + 2);
    QVERIFY(table->getColumnWidthSum() > table->viewport()->width());
    QVERIFY2(table->columnWidth(0) >= fettBreite + 6,
             qPrintable(QStringLiteral("%1 px for %2 px of bold text").arg(table->columnWidth(0)).arg(fettBreite)));
}

void TestKordoTable::columnsMeasuredTogether_data()
{
    QTest::addColumn<int>("fettSpalte");
    QTest::newRow("bold on the left") << 0;
    QTest::newRow("bold on the right") << 2;
}

// The texts of all columns are measured together: a text keeps its weight
// from one column to the next, and a hidden row takes no room.
void TestKordoTable::columnsMeasuredTogether()
{
    QFETCH(int, fettSpalte);

    const QString text(30, QLatin1Char('W'));
    const auto zeige = [&](QWidget &fenster, bool mitVersteckterZeile) {
        auto *layout = new QVBoxLayout(&fenster);
        auto *table = new KordoTable(&fenster);
        layout->addWidget(table);
        // Too wide for the view even with the description at its minimum.
        fuelle(table, text, QString(120, QLatin1Char('M')), text);
        // Captions wider than the texts on one line and narrower on two:
        // broken, they leave each outer column as wide as its text needs.
        const QString wort(12, QLatin1Char('W'));
        for (int column : {0, 2})
            table->setColumnName(column, QStringList{wort, wort, wort}.join(QLatin1Char(' ')));
        table->setBold(0, fettSpalte, true);
        if (mitVersteckterZeile) {
            table->setRowCount(2);
            table->setString(1, 0, QString(80, QLatin1Char('X')));
            table->setString(1, 1, QStringLiteral("M"));
            table->setString(1, 2, QString(80, QLatin1Char('X')));
            table->setRowHidden(1, true);
        }
        table->setStretchSpalte(1);
        fenster.resize(500, 200);
        fenster.show();
        return table;
    };
    QWidget fenster;
    KordoTable *table = zeige(fenster, true);
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    table->adjustAllColumns(0, -1);

    QFont fett = table->font();
    fett.setBold(true);
    const int fettBreite = QFontMetrics(fett).horizontalAdvance(text);
    const int normalBreite = table->fontMetrics().horizontalAdvance(text);
    QVERIFY(fettBreite > normalBreite + 2);
    QVERIFY(table->getColumnWidthSum() > table->viewport()->width());
    QVERIFY(table->isKopfUmgebrochen(0));
    QVERIFY(table->isKopfUmgebrochen(2));
    const int normalSpalte = 2 - fettSpalte;
    QVERIFY(table->columnWidth(fettSpalte) >= fettBreite + 6);
    // Measured in its own weight, not in the bold one of the other column.
    QVERIFY2(table->columnWidth(normalSpalte) < fettBreite + 6,
             qPrintable(QStringLiteral("%1 px for %2 px of text")
                            .arg(table->columnWidth(normalSpalte))
                            .arg(normalBreite)));
    QVERIFY(table->columnWidth(normalSpalte) >= normalBreite + 6);

    // The same widths as without the hidden row.
    QWidget ohne;
    KordoTable *vergleich = zeige(ohne, false);
    QVERIFY(QTest::qWaitForWindowExposed(&ohne));
    vergleich->adjustAllColumns(0, -1);
    QCOMPARE(breiten(table), breiten(vergleich));
}

void TestKordoTable::ruleDrawsWhatItSettledOn_data()
{
    QTest::addColumn<QString>("neuerText");
    QTest::addColumn<bool>("breiterLinks");
    QTest::addColumn<bool>("zweiZeilig"); // the right column's caption broken in two lines

    // The description is too wide for the view: the rule tries the
    // columns' fitted widths, then narrows the description again.
    QTest::newRow("a row fitted again, nothing wider: nothing drawn") << QString() << false << false;
    QTest::newRow("a row's text grew: the columns and the table drawn")
        << QString(12, QLatin1Char('W')) << true << false;
    // The rule tries the caption on one line before it breaks it again.
    QTest::newRow("a row fitted again beside a broken caption: nothing drawn") << QString() << false << true;
}

void TestKordoTable::ruleDrawsWhatItSettledOn()
{
    QFETCH(QString, neuerText);
    QFETCH(bool, breiterLinks);
    QFETCH(bool, zweiZeilig);

    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    auto *table = new KordoTable(&fenster);
    layout->addWidget(table);
    fuelle(table, QStringLiteral("LLLLL"), QString(120, QLatin1Char('M')), QStringLiteral("RRRRR"));
    const QString wort(11, QLatin1Char('W'));
    if (zweiZeilig)
        table->setColumnName(2, QStringList{wort, wort}.join(QLatin1Char(' ')));
    table->setStretchSpalte(1);
    fenster.resize(500, 200);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    table->adjustAllColumns(0, -1);
    const QList<int> vorher = breiten(table);
    ZeichenProtokoll protokoll(&fenster);
    QTRY_VERIFY(ZeichenProtokoll::zeigtAktuell(table));
    protokoll.vergiss();

    if (!neuerText.isEmpty()) {
        table->setString(0, 0, neuerText);
        // What the cell's change draws of itself is not the rule's.
        protokoll.zeichneAusstehendes();
        protokoll.vergiss();
    }
    QCOMPARE(table->isKopfUmgebrochen(2), zweiZeilig);
    table->adjustColumnsToRows({0});
    // The view draws resized columns once control is back in the loop, and
    // lays itself out again there after a changed caption.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    protokoll.zeichneAusstehendes();

    const QList<int> nachher = breiten(table);
    QCOMPARE(table->isKopfUmgebrochen(2), zweiZeilig);
    QCOMPARE(nachher.at(0) > vorher.at(0), breiterLinks);
    QCOMPARE(table->getColumnWidthSum(), table->viewport()->width());
    if (breiterLinks) {
        QVERIFY(!protokoll.gemalt(table->viewport()).isEmpty());
        QVERIFY(!protokoll.gemalt(table->horizontalHeader()->viewport()).isEmpty());
    } else {
        QCOMPARE(nachher, vorher);
        QVERIFY2(protokoll.gemalt(table->viewport()).isEmpty(), "cells drawn again for widths that stayed");
        QVERIFY2(protokoll.gemalt(table->horizontalHeader()->viewport()).isEmpty(),
                 "captions drawn again for widths that stayed");
    }
    // Nothing stale: the screen shows the table as it draws itself now.
    QTRY_VERIFY(ZeichenProtokoll::zeigtAktuell(table));
}

QTEST_MAIN(TestKordoTable)

#include "tst_kordotable.moc"

void TestKordoTable::rowsTakenOut_data()
{
    QTest::addColumn<QList<int>>("weg");
    QTest::newRow("a short row") << QList<int>{1};
    QTest::newRow("the row with the widest text on the left") << QList<int>{2};
    QTest::newRow("the widest on the left and on the right") << QList<int>{0, 2};
    QTest::newRow("the last rows") << QList<int>{3, 4, 5};
    QTest::newRow("one of the two widest on the right") << QList<int>{5};
}

// Rows taken out of a table too wide for its view leave its outer columns
// as a table of the remaining rows shows them, without measuring the
// columns whose widest text stays.
void TestKordoTable::rowsTakenOut()
{
    QFETCH(QList<int>, weg);

    const QList<QStringList> zeilen{
        {QString(14, QLatin1Char('W')), QString(120, QLatin1Char('M')), QString(40, QLatin1Char('R'))},
        {QStringLiteral("WW"), QStringLiteral("M"), QStringLiteral("RR")},
        {QString(30, QLatin1Char('W')), QStringLiteral("M"), QString(8, QLatin1Char('R'))},
        {QString(10, QLatin1Char('W')), QStringLiteral("M"), QString(12, QLatin1Char('R'))},
        {QString(6, QLatin1Char('W')), QStringLiteral("M"), QString(20, QLatin1Char('R'))},
        // As wide on the right as the first row.
        {QStringLiteral("W"), QStringLiteral("M"), QString(40, QLatin1Char('R'))},
    };
    const auto zeige = [](QWidget &fenster, const QList<QStringList> &inhalt) {
        auto *layout = new QVBoxLayout(&fenster);
        auto *table = new KordoTable(&fenster);
        layout->addWidget(table);
        fuelle(table, QString(), QString(), QString());
        table->setRowCount(inhalt.size());
        for (int row = 0; row < inhalt.size(); ++row) {
            for (int column = 0; column < 3; ++column)
                table->setString(row, column, inhalt.at(row).at(column));
        }
        table->setStretchSpalte(1);
        fenster.resize(500, 300);
        fenster.show();
        table->adjustAllColumns(0, -1);
        return table;
    };
    QWidget fenster;
    KordoTable *table = zeige(fenster, zeilen);
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QVERIFY(table->getColumnWidthSum() > table->viewport()->width() - 5);
    const int linksVorher = table->columnWidth(0);
    const int rechtsVorher = table->columnWidth(2);

    table->entferneZeilen(weg);
    QList<QStringList> rest = zeilen;
    for (int i = weg.size() - 1; i >= 0; --i)
        rest.removeAt(weg.at(i));
    QCOMPARE(table->rowCount(), rest.size());
    for (int row = 0; row < rest.size(); ++row)
        QCOMPARE(table->getString(row, 0), rest.at(row).at(0));

    QWidget frisch;
    KordoTable *vergleich = zeige(frisch, rest);
    QVERIFY(QTest::qWaitForWindowExposed(&frisch));
    for (int column : {0, 2}) {
        QCOMPARE(table->columnWidth(column), vergleich->columnWidth(column));
    }
    // The widest text on the left went: its column gave the room back. One
    // as wide as the widest on the right stays: so does its column.
    if (weg.contains(2))
        QVERIFY(table->columnWidth(0) < linksVorher);
    if (!(weg.contains(0) && weg.contains(5)))
        QCOMPARE(table->columnWidth(2), rechtsVorher);
}
