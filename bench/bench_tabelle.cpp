// The table model against Qt's standard pair (QStandardItemModel with a
// QSortFilterProxyModel) doing the same work in the same run: rows of ten
// columns of mixed types (texts, prices, quantities, dates) are filled, sorted
// by a price column both ways and by a text column, and searched for a text.
//
// The search is the one the table widget runs for its search line: every cell
// of every row is looked at through its display text, without regard to case,
// and the matching rows are counted. The standard pair does the same with a
// fixed-string filter over all columns on the display role.
//
// Several table sizes are run, so that the sort times can be compared with
// n log n: the column "pro n log n" must stay about the same.

#include "utils/tzdates.h"
#include "widgets/views/tztablemodel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace {

// Both models are built with this width, and kTypen has to list one type for each column.
const int kSpalten = 10;
// Sort columns used for both models, so their times refer to the same values.
const int kPreisSpalte = 2;
const int kTextSpalte = 1;
// The search line as typed: the second text narrows the first.
const QString kSuchText = QStringLiteral("bremse 7");
// Descriptions are a word and a number from 0 to 96. The first text thus finds "Bremse 7" and
// "Bremse 70" to "Bremse 79", the second only "Bremse 72", so its hits are always a part of the
// first.
const QString kSuchText2 = QStringLiteral("bremse 72");

// Column types: 0 article number, 1 description, 2 and 3 prices, 4 quantity,
// 5 date, 6 date and time, 7 text, 8 quantity, 9 price.
const int kTypen[kSpalten] = {TzItem::TypString, TzItem::TypString, TzItem::TypPreis, TzItem::TypPreis,
                              TzItem::TypMenge,  TzItem::TypDatum,  TzItem::TypDatumZeit, TzItem::TypString,
                              TzItem::TypMenge,  TzItem::TypPreis};

// Raw values of one row, from which both models are filled. The prices go to columns 2, 3 and 9
// and the quantities to columns 4 and 8, in the order of the arrays.
struct Zeile
{
    QString nummer;
    QString bezeichnung;
    double preise[3];
    double mengen[2];
    QDate datum;
    QDateTime zeitpunkt;
    QString hersteller;
};

// The fixed seed gives the same rows for the same count on each call. Both benchmarks rely on it,
// as each builds its data for itself.
QVector<Zeile> baueDaten(int anzahl)
{
    std::mt19937 zufall(42);
    std::uniform_int_distribution<int> teil(0, 999999);
    std::uniform_int_distribution<int> cent(0, 99999);
    std::uniform_int_distribution<int> tage(0, 3000);
    const char *const worte[] = {"Bremse", "Filter", "Zündkerze", "Stoßdämpfer", "Keilriemen", "Lampe", "Wischer"};
    const char *const hersteller[] = {"Borvik", "Tallmar", "Quenso", "Drevaal", "Ostrin"};
    QVector<Zeile> zeilen(anzahl);
    for (Zeile &z : zeilen) {
        // All texts and the time of day follow from this one number. 123456 gives the number
        // "456-123456", the description "Keilriemen 72", the time 00:36 and the maker "Tallmar".
        const int nr = teil(zufall);
        z.nummer = QStringLiteral("%1-%2").arg(nr % 1000, 3, 10, QLatin1Char('0')).arg(nr);
        z.bezeichnung = QStringLiteral("%1 %2").arg(QString::fromUtf8(worte[nr % 7])).arg(nr % 97);
        for (double &p : z.preise)
            p = cent(zufall) / 100.0;
        // Evaluated from left to right: the remainder 0 to 499 divided by 4 gives quantities from
        // 0 to 124.75 in quarter steps.
        for (double &m : z.mengen)
            m = cent(zufall) % 500 / 4.0;
        z.datum = QDate(2020, 1, 1).addDays(tage(zufall));
        z.zeitpunkt = QDateTime(z.datum, QTime(nr % 24, nr % 60));
        z.hersteller = QString::fromUtf8(hersteller[nr % 5]);
    }
    return zeilen;
}

// Times of one run in milliseconds, with the number of rows each search found.
struct Zeiten
{
    double fuellen = 0;
    double preisAuf = 0;
    double preisAb = 0;
    double textAuf = 0;
    double suche = 0;
    double suche2 = 0;
    int treffer = 0;
    int treffer2 = 0;
};

// Results by row count, one map for each model. The reference lets the benchmarks store into it,
// and the ordered map makes the summary go from the smallest table to the largest. A repeated run
// of a size replaces the earlier one.
std::map<int, Zeiten> &ergebnisse(bool eigenes)
{
    static std::map<int, Zeiten> tz;
    static std::map<int, Zeiten> qt;
    return eigenes ? tz : qt;
}

// Taken from nanoseconds because elapsed() gives whole milliseconds only, too coarse for the small
// tables.
double ms(const QElapsedTimer &uhr)
{
    return uhr.nsecsElapsed() / 1e6;
}

// Runs the steps in the same order as laufQtStandard. The order matters, since each sort starts
// from the arrangement the previous one left behind.
Zeiten laufTzTableModel(const QVector<Zeile> &daten)
{
    Zeiten zeiten;
    QElapsedTimer uhr;
    // Started before the model exists, so creating it and its columns belongs to the filling time,
    // as on the Qt side.
    uhr.start();
    TzTableModel model;
    // The order of appending sets the column index. The typed getters below have to fit kTypen:
    // column 5 is a date there and is filled through getItemDatum.
    for (int typ : kTypen)
        model.appendColumn(typ);
    // All rows are created at once, and the loop then fills the records in place.
    model.setRowCount(daten.size());
    for (int row = 0; row < daten.size(); ++row) {
        const Zeile &z = daten.at(row);
        TzTableModelRecord *r = model.getRecord(row);
        r->getItemString(0)->setString(z.nummer);
        r->getItemString(1)->setString(z.bezeichnung);
        r->getItemPreis(2)->setPreis(Preis(z.preise[0]));
        r->getItemPreis(3)->setPreis(Preis(z.preise[1]));
        r->getItemMenge(4)->setMenge(Menge(z.mengen[0]));
        r->getItemDatum(5)->setDatum(z.datum);
        r->getItemDatumZeit(6)->setDatumZeit(Datum(z.zeitpunkt));
        r->getItemString(7)->setString(z.hersteller);
        r->getItemMenge(8)->setMenge(Menge(z.mengen[1]));
        r->getItemPreis(9)->setPreis(Preis(z.preise[2]));
    }
    zeiten.fuellen = ms(uhr);

    uhr.restart();
    model.sort(kPreisSpalte, Qt::AscendingOrder);
    zeiten.preisAuf = ms(uhr);
    uhr.restart();
    model.sort(kPreisSpalte, Qt::DescendingOrder);
    zeiten.preisAb = ms(uhr);
    uhr.restart();
    model.sort(kTextSpalte, Qt::AscendingOrder);
    zeiten.textAuf = ms(uhr);

    // Counts rows, not cells: the first matching cell ends the row, as a proxy row also passes
    // once however many columns match. A row without a match costs a look at all ten cells.
    const auto suche = [&model](const QString &muster) {
        int treffer = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const TzTableModelRecord *r = model.getRecord(row);
            for (int col = 0; col < kSpalten; ++col) {
                if (r->getItem(col)->textContains(muster, Qt::CaseInsensitive)) {
                    ++treffer;
                    break;
                }
            }
        }
        return treffer;
    };
    uhr.restart();
    zeiten.treffer = suche(kSuchText);
    zeiten.suche = ms(uhr);
    uhr.restart();
    // Goes through all rows again and does not build on the hits of the first search.
    zeiten.treffer2 = suche(kSuchText2);
    zeiten.suche2 = ms(uhr);
    return zeiten;
}

// Same data and steps with Qt's own classes. The source model keeps its order; sorting and
// filtering happen in the proxy.
Zeiten laufQtStandard(const QVector<Zeile> &daten)
{
    Zeiten zeiten;
    QElapsedTimer uhr;
    uhr.start();
    // Display texts as the table shows them, sort keys in the user role.
    QStandardItemModel model(daten.size(), kSpalten);
    // Text and sort key are kept apart because prices have to sort as numbers: as texts, "10"
    // would come before "9". setItem hands the item over to the model, which deletes it.
    const auto setze = [&model](int row, int col, const QString &text, const QVariant &schluessel) {
        auto *item = new QStandardItem;
        item->setData(text, Qt::DisplayRole);
        item->setData(schluessel, Qt::UserRole);
        model.setItem(row, col, item);
    };
    const Menge eins = Menge::getEins(Menge::Stueck);
    for (int row = 0; row < daten.size(); ++row) {
        const Zeile &z = daten.at(row);
        setze(row, 0, z.nummer, z.nummer);
        setze(row, 1, z.bezeichnung, z.bezeichnung);
        setze(row, 2, Preis(z.preise[0]).toString(false, eins, 2), z.preise[0]);
        setze(row, 3, Preis(z.preise[1]).toString(false, eins, 2), z.preise[1]);
        setze(row, 4, Menge(z.mengen[0]).toString(Menge::Symbol, -1), z.mengen[0]);
        setze(row, 5, Tz::dateToString(z.datum), z.datum);
        setze(row, 6, Datum(z.zeitpunkt).toDisplayString(0), z.zeitpunkt);
        setze(row, 7, z.hersteller, z.hersteller);
        setze(row, 8, Menge(z.mengen[1]).toString(Menge::Symbol, -1), z.mengen[1]);
        setze(row, 9, Preis(z.preise[2]).toString(false, eins, 2), z.preise[2]);
    }
    QSortFilterProxyModel proxy;
    proxy.setSortRole(Qt::UserRole);
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    // -1 lets the filter look at every column, and a row passes if any of them matches. The filter
    // role stays at its default, the display text.
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Connected after the settings are made, so that they are in place when the proxy first sees
    // the rows, and still within the filling time.
    proxy.setSourceModel(&model);
    zeiten.fuellen = ms(uhr);

    uhr.restart();
    proxy.sort(kPreisSpalte, Qt::AscendingOrder);
    zeiten.preisAuf = ms(uhr);
    uhr.restart();
    proxy.sort(kPreisSpalte, Qt::DescendingOrder);
    zeiten.preisAb = ms(uhr);
    uhr.restart();
    proxy.sort(kTextSpalte, Qt::AscendingOrder);
    zeiten.textAuf = ms(uhr);

    uhr.restart();
    proxy.setFilterFixedString(kSuchText);
    // The count is read before the clock stops, so filtering put off until someone asks for the
    // rows would still be measured.
    zeiten.treffer = proxy.rowCount();
    zeiten.suche = ms(uhr);
    uhr.restart();
    proxy.setFilterFixedString(kSuchText2);
    zeiten.treffer2 = proxy.rowCount();
    zeiten.suche2 = ms(uhr);
    return zeiten;
}

void BM_TzTableModel(benchmark::State &state)
{
    const QVector<Zeile> daten = baueDaten(int(state.range(0)));
    // The stored times cover the single steps only. The library's own figure for the round also
    // includes destroying the model.
    for (auto _ : state)
        ergebnisse(true)[daten.size()] = laufTzTableModel(daten);
}

void BM_QStandardItemModel_Proxy(benchmark::State &state)
{
    const QVector<Zeile> daten = baueDaten(int(state.range(0)));
    for (auto _ : state)
        ergebnisse(false)[daten.size()] = laufQtStandard(daten);
}

// Sets the two models side by side for each size and then checks how the sort time grows. Sizes
// come from the TzTableModel results, so one that ran only for Qt does not appear.
void zusammenfassung()
{
    std::printf("\n%8s  %-20s %12s %12s %8s\n", "Zeilen", "Schritt", "TzTableModel", "Qt-Paar", "Faktor");
    for (const auto &[anzahl, tz] : ergebnisse(true)) {
        // If the Qt run of this size was filtered out, this yields an entry full of zeros, and the
        // factor is printed as 0.00.
        const Zeiten qt = ergebnisse(false)[anzahl];
        // The count is captured under its own name because a structured binding cannot be captured
        // directly before C++20. A factor below 1 means that TzTableModel was faster: 50 ms
        // against 100 ms gives 0.50.
        const auto zeile = [anzahl = anzahl](const char *schritt, double a, double b) {
            std::printf("%8d  %-20s %10.1f ms %9.1f ms %8.2f\n", anzahl, schritt, a, b, b > 0 ? a / b : 0.0);
        };
        zeile("Füllen", tz.fuellen, qt.fuellen);
        zeile("Preis aufsteigend", tz.preisAuf, qt.preisAuf);
        zeile("Preis absteigend", tz.preisAb, qt.preisAb);
        zeile("Text aufsteigend", tz.textAuf, qt.textAuf);
        zeile("Suche", tz.suche, qt.suche);
        zeile("Suche weiter getippt", tz.suche2, qt.suche2);
        zeile("zusammen", tz.fuellen + tz.preisAuf + tz.preisAb + tz.textAuf + tz.suche + tz.suche2,
              qt.fuellen + qt.preisAuf + qt.preisAb + qt.textAuf + qt.suche + qt.suche2);
        // Equal hit counts show that both searches saw the same texts; without that their times
        // would not compare.
        std::printf("%8d  %-20s %12d %12d\n", anzahl, "Treffer", tz.treffer, qt.treffer);
        std::printf("%8d  %-20s %12d %12d\n", anzahl, "Treffer weiter", tz.treffer2, qt.treffer2);
    }

    std::printf("\nSortieren nach Preis (TzTableModel), Zeit pro n log2 n:\n");
    for (const auto &[anzahl, tz] : ergebnisse(true)) {
        // For 100,000 rows this is about 1.66 million, so a sort of 50 ms comes to some 30 ns per
        // unit. Going from 12,500 to 25,000 rows may therefore take about 2.15 times as long, not
        // just twice.
        const double nlogn = anzahl * std::log2(double(anzahl));
        std::printf("%8d  %8.1f ms  %8.2f ns pro n log n\n", anzahl, tz.preisAuf, tz.preisAuf * 1e6 / nlogn);
    }
}

} // namespace

BENCHMARK(BM_TzTableModel)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The sizes have to be the same as for BM_TzTableModel, because the summary pairs the results by
// row count.
BENCHMARK(BM_QStandardItemModel_Proxy)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes last because it reads the results that the benchmarks have stored.
    zusammenfassung();
    return 0;
}
