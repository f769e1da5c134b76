// Speed of the tree view on a tree of about 100,000 records in three levels
// (40 groups of 50 subgroups of 49 articles): filling it, sorting it by a text
// column, expanding every record and freeing it again. Beside it Qt's own pair does the same on
// the same data in the same run: a QStandardItemModel behind a
// QSortFilterProxyModel (case-insensitive, locale-aware, like the tree's text
// cells) in a QTreeView. The tree also keeps a sum column up to date, which the
// Qt pair does not do.

#include "utils/tznumbers.h"
#include "widgets/views/tzitem.h"
#include "widgets/views/tztreeview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int gruppen = 40;
constexpr int untergruppen = 50;
constexpr int artikel = 49;
constexpr int recordAnzahl = gruppen + gruppen * untergruppen + gruppen * untergruppen * artikel;

// Names and prices of all records, depth first, the same for both sides.
struct Daten
{
    QStringList namen;
    QList<double> preise;
};

Daten erzeugeDaten()
{
    std::mt19937 zufall(20261213);
    const QStringList woerter{"Bremse", "Filter", "Kerze", "Scheibe", "Belag", "Riemen", "Pumpe", "Lager",
                              "Dichtung", "Schlauch", "Öl", "Zündung", "Achse", "Feder", "Kupplung"};
    Daten daten;
    daten.namen.reserve(recordAnzahl);
    daten.preise.reserve(recordAnzahl);
    for (int i = 0; i < recordAnzahl; ++i) {
        // Many equal words with varying case and numbers, as in catalogues.
        QString name = woerter.at(int(zufall() % woerter.size()));
        if (zufall() % 3 == 0)
            name = name.toUpper();
        name += QLatin1Char(' ') + QString::number(zufall() % 5000);
        daten.namen << name;
        daten.preise << double(zufall() % 100000) / 100.0;
    }
    return daten;
}

const Daten &daten()
{
    static const Daten d = erzeugeDaten();
    return d;
}

struct Zeiten
{
    double fuellen = 0;
    double sortieren = 0;
    double aufklappen = 0;
    double freigeben = 0;
};

// Sums over the timed runs of each side.
struct Summe
{
    Zeiten zeiten;
    int laeufe = 0;

    void add(const Zeiten &z)
    {
        zeiten.fuellen += z.fuellen;
        zeiten.sortieren += z.sortieren;
        zeiten.aufklappen += z.aufklappen;
        zeiten.freigeben += z.freigeben;
        ++laeufe;
    }
    double mittel(double Zeiten::*teil) const { return laeufe ? zeiten.*teil / laeufe : 0.0; }
    double gesamt() const
    {
        return mittel(&Zeiten::fuellen) + mittel(&Zeiten::sortieren) + mittel(&Zeiten::aufklappen)
            + mittel(&Zeiten::freigeben);
    }
};

Summe g_baum;
Summe g_qt;

Zeiten laufBaum(int *anzahl)
{
    const Daten &d = daten();
    QElapsedTimer uhr;
    uhr.start();
    auto baum = std::make_unique<TzTreeView>();
    TzTreeView &view = *baum;
    view.setColumnCount(3);
    view.setColumnType(1, TzItem::TypInteger);
    view.setColumnType(2, TzItem::TypPreis);
    view.addSummenSpalte(2);
    int n = 0;
    auto fuelle = [&](TzTreeRecord *record) {
        record->setString(0, d.namen.at(n));
        record->setInteger(1, n);
        if (!record->hasChildren())
            record->setSumme(2, Preis(d.preise.at(n)));
        ++n;
    };
    view.setRowCount(gruppen);
    for (TzTreeRecord *gruppe : view.getModel()->getRootRecord()->getChildren()) {
        gruppe->setChildCount(untergruppen);
        fuelle(gruppe);
        for (TzTreeRecord *untergruppe : gruppe->getChildren()) {
            untergruppe->setChildCount(artikel);
            fuelle(untergruppe);
            for (TzTreeRecord *blatt : untergruppe->getChildren())
                fuelle(blatt);
        }
    }
    const double gefuellt = uhr.nsecsElapsed() / 1e6;
    view.sortRecords(0, Qt::AscendingOrder);
    const double sortiert = uhr.nsecsElapsed() / 1e6;
    view.expandAll();
    const double aufgeklappt = uhr.nsecsElapsed() / 1e6;
    benchmark::DoNotOptimize(view.getTopLevelRecord(0));
    baum.reset();
    *anzahl = n;
    return {gefuellt, sortiert - gefuellt, aufgeklappt - sortiert, uhr.nsecsElapsed() / 1e6 - aufgeklappt};
}

Zeiten laufQt(int *anzahl)
{
    const Daten &d = daten();
    QElapsedTimer uhr;
    uhr.start();
    auto standard = std::make_unique<QStandardItemModel>();
    QStandardItemModel &model = *standard;
    model.setColumnCount(3);
    int n = 0;
    auto zeile = [&] {
        QList<QStandardItem *> zellen;
        zellen << new QStandardItem(d.namen.at(n));
        auto *nummer = new QStandardItem;
        nummer->setData(n, Qt::DisplayRole);
        zellen << nummer << new QStandardItem(Preis(d.preise.at(n)).toString(false, Menge(1.0), 2));
        ++n;
        return zellen;
    };
    for (int g = 0; g < gruppen; ++g) {
        QList<QStandardItem *> gruppe = zeile();
        for (int u = 0; u < untergruppen; ++u) {
            QList<QStandardItem *> untergruppe = zeile();
            for (int a = 0; a < artikel; ++a)
                untergruppe.first()->appendRow(zeile());
            gruppe.first()->appendRow(untergruppe);
        }
        model.appendRow(gruppe);
    }
    auto sortierer = std::make_unique<QSortFilterProxyModel>();
    QSortFilterProxyModel &proxy = *sortierer;
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSortLocaleAware(true);
    proxy.setSourceModel(&model);
    auto qtView = std::make_unique<QTreeView>();
    QTreeView &view = *qtView;
    view.setModel(&proxy);
    const double gefuellt = uhr.nsecsElapsed() / 1e6;
    proxy.sort(0, Qt::AscendingOrder);
    const double sortiert = uhr.nsecsElapsed() / 1e6;
    // The proxy sorts the children of a parent when the view first asks for
    // them, so expanding everything finishes its sort.
    view.expandAll();
    const double aufgeklappt = uhr.nsecsElapsed() / 1e6;
    benchmark::DoNotOptimize(proxy.index(0, 0));
    qtView.reset();
    sortierer.reset();
    standard.reset();
    *anzahl = n;
    return {gefuellt, sortiert - gefuellt, aufgeklappt - sortiert, uhr.nsecsElapsed() / 1e6 - aufgeklappt};
}

template<Zeiten (*lauf)(int *), Summe *summe>
void BM_Lauf(benchmark::State &state)
{
    for (auto _ : state) {
        int anzahl = 0;
        summe->add(lauf(&anzahl));
        if (anzahl != recordAnzahl)
            state.SkipWithError("wrong number of records");
    }
    state.counters["records"] = recordAnzahl;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Its options first: "--help" ends it before anything is prepared.
    benchmark::Initialize(&argc, argv);
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));
    std::printf("tree: %d records in three levels\n", recordAnzahl);

    // One untimed run of each side first, so that neither pays alone for the
    // memory the process takes from the system for the first tree.
    int anzahl = 0;
    laufBaum(&anzahl);
    laufQt(&anzahl);

    benchmark::RegisterBenchmark("TzTreeView", BM_Lauf<laufBaum, &g_baum>)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("QStandardItemModel+QSortFilterProxyModel", BM_Lauf<laufQt, &g_qt>)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_baum.laeufe > 0 && g_qt.laeufe > 0) {
        std::printf("mean ms (fill / sort / expand / free): TzTreeView %.0f / %.0f / %.0f / %.0f, "
                    "Qt pair %.0f / %.0f / %.0f / %.0f; ratio Qt / TzTreeView %.2f\n",
                    g_baum.mittel(&Zeiten::fuellen), g_baum.mittel(&Zeiten::sortieren),
                    g_baum.mittel(&Zeiten::aufklappen), g_baum.mittel(&Zeiten::freigeben),
                    g_qt.mittel(&Zeiten::fuellen), g_qt.mittel(&Zeiten::sortieren), g_qt.mittel(&Zeiten::aufklappen),
                    g_qt.mittel(&Zeiten::freigeben), g_qt.gesamt() / g_baum.gesamt());
    }
    return 0;
}
