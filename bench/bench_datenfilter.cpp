// Throughput of the data filter: records of ten columns through chains of
// three text filter kinds, a conditional filter and a computed column, as the
// CSV reader hands them over. Run with two record counts: the rate must not
// fall with the count, since nothing is kept per record beyond the previous one.

#include "utils/import/datenfilter.h"
#include "utils/import/filter.h"
#include "utils/import/filterbedingung.h"
#include "utils/import/filterbedingungcontainer.h"
#include "utils/import/filterberechnen.h"
#include "utils/import/filtereinfuegen.h"
#include "utils/import/filterersetzen.h"
#include "utils/import/filterloeschen.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QVector>

#include <cstdio>

namespace {

const int kSpalten = 10;

QList<ImportAttribut> attribute()
{
    QList<ImportAttribut> liste;
    for (int id = 0; id < kSpalten; ++id)
        liste.append(ImportAttribut(id, QStringLiteral("Spalte %1").arg(id), QStringLiteral("s%1").arg(id),
                                    QStringLiteral("S%1").arg(id)));
    return liste;
}

void baueKetten(DatenFilter &filter)
{
    // Column 0: article numbers lose their blanks and hyphens, then get a prefix.
    auto *loeschen = static_cast<DatenFilter::FilterLoeschen *>(filter.addContainer(0, DatenFilter::TypLoeschen)->getFilter());
    loeschen->setLoeschart(DatenFilter::FilterLoeschen::LoeschartZeichentyp);
    loeschen->setEinzelZeichen(QStringLiteral(" -"));
    auto *praefix = static_cast<DatenFilter::FilterEinfuegen *>(filter.addContainer(0, DatenFilter::TypEinfuegen)->getFilter());
    praefix->setOrt(DatenFilter::FilterEinfuegen::OrtAnfang);
    praefix->setInhalt(QStringLiteral("HB-"));

    // Column 1: a unit word is replaced.
    auto *ersetzen = static_cast<DatenFilter::FilterErsetzen *>(filter.addContainer(1, DatenFilter::TypErsetzen)->getFilter());
    ersetzen->setSuchArt(DatenFilter::SuchMitte);
    ersetzen->setSuchMuster(QStringLiteral("Stk"));
    ersetzen->setZielWert(QStringLiteral("Stück"));

    // Column 2: text after a slash goes, but only for values that have one.
    DatenFilter::FilterBedingungContainer *bedingt = filter.addContainer(2, DatenFilter::TypLoeschen);
    auto *abSlash = static_cast<DatenFilter::FilterLoeschen *>(bedingt->getFilter());
    abSlash->setLoeschart(DatenFilter::FilterLoeschen::LoeschartAbSuchmuster);
    abSlash->setAbSuchmuster(QStringLiteral("/"));
    bedingt->setBedingungenAktiv(true);
    DatenFilter::FilterBedingung *bedingung = bedingt->addBedingung();
    bedingung->setSuchTyp(DatenFilter::SuchMitte);
    bedingung->setSuchMuster(QStringLiteral("/"));

    // Column 3: the sales price from purchase price and quantity.
    auto *berechnen = static_cast<DatenFilter::FilterBerechnen *>(filter.addContainer(3, DatenFilter::TypBerechnen)->getFilter());
    berechnen->setAusdruck(QStringLiteral("#S4*1,19+S5*2%"));
    berechnen->setRundungsBasis(0.01);
}

QVector<DatenFilter::WertMap> baueDatensaetze()
{
    QVector<DatenFilter::WertMap> datensaetze;
    for (int i = 0; i < 1024; ++i) {
        DatenFilter::WertMap datensatz;
        datensatz.insert(0, QStringLiteral("%1 - %2").arg(100000 + i).arg(i % 17));
        datensatz.insert(1, QStringLiteral("%1 Stk").arg(i % 12 + 1));
        datensatz.insert(2, i % 3 ? QStringLiteral("Bremsbelag/VA %1").arg(i) : QStringLiteral("Filter %1").arg(i));
        datensatz.insert(3, QString());
        datensatz.insert(4, QStringLiteral("%1,%2 €").arg(i % 250).arg(i % 100, 2, 10, QLatin1Char('0')));
        datensatz.insert(5, QString::number(i % 40));
        for (int spalte = 6; spalte < kSpalten; ++spalte)
            datensatz.insert(spalte, QStringLiteral("Wert %1/%2").arg(spalte).arg(i));
        datensaetze.append(datensatz);
    }
    return datensaetze;
}

void BM_DatenFilter(benchmark::State &state)
{
    const qint64 anzahl = state.range(0);
    DatenFilter filter(attribute());
    baueKetten(filter);
    const QVector<DatenFilter::WertMap> datensaetze = baueDatensaetze();

    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        DatenFilter::WertMap gefiltert;
        qint64 behalten = 0;
        for (qint64 i = 0; i < anzahl; ++i) {
            if (!filter.filterDatensatz(datensaetze.at(int(i % datensaetze.size())), gefiltert))
                ++behalten;
        }
        benchmark::DoNotOptimize(behalten);
        const double sekunden = uhr.nsecsElapsed() / 1e9;
        std::printf("%lld records of %d columns in %.2f s: %.0f records/s\n", static_cast<long long>(anzahl),
                    kSpalten, sekunden, anzahl / sekunden);
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
    state.counters["records/s"] = benchmark::Counter(double(state.iterations() * anzahl), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_DatenFilter)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
