// Speed of the article result list's data road on up to 10,000 catalogue
// articles made from the test fixture tests/data/tecdoc/artikelliste.json:
// filling (reading the articles and collecting the filter values the combos
// offer), applying a manufacturer and a criterion filter with the refresh
// of the values over the shown articles, and each sort order the sort bar
// offers, timed in CPU time of the running thread and counted in
// instructions where the processor's counters are available. Every phase
// runs at 1,250, 2,500, 5,000 and 10,000 articles; at the end the growth
// from 2,500 to 10,000 is compared with n log n, and the program ends with 1
// when a phase grows clearly faster.

#include "tecdoc/tecdocartikel.h"
#include "tecdoc/tecdocartikelinfo.h"
#include "tecdoc/widgets/tecdocartikelfilter.h"
#include "tecdoc/widgets/tecdocartikelsorteintrag.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace {

using Sortierung = WidTecDocArtikelSortierung::Sortierung;

constexpr int MinAnzahl = 1250;
constexpr int MaxAnzahl = 10000;
// The growth check starts here: below about 2,400 articles the allocator
// serves the record blocks from its heap, above that it maps fresh pages for
// every run, a step in cost that is no growth of the work.
constexpr int VergleichAnzahl = 2500;
// The largest count may cost this much more than n log n predicts before the
// phase counts as growing too fast (caches, hash tables that grow in steps).
constexpr double Toleranz = 1.3;

QJsonArray vorlagen()
{
    QFile datei(QStringLiteral(KORDO_SOURCE_DIR "/tests/data/tecdoc/artikelliste.json"));
    if (!datei.open(QIODevice::ReadOnly))
        return QJsonArray();
    return QJsonDocument::fromJson(datei.readAll()).object().value(QStringLiteral("articles")).toArray();
}

QJsonObject kriterium(int id, const QString &beschreibung, const QString &wert)
{
    return QJsonObject{ { "criteriaId", id }, { "criteriaDescription", beschreibung }, { "formattedValue", wert } };
}

// The article answers of a search of n articles: the fixture's articles with
// 40 data suppliers and makers, 20 diameters and 10 thicknesses, always the
// same for one n.
QList<QJsonObject> erzeugeJson(int anzahl)
{
    const QJsonArray basis = vorlagen();
    std::mt19937 zufall(20261214);
    QList<QJsonObject> liste;
    liste.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        QJsonObject json = basis.at(i % basis.size()).toObject();
        const int einspeiser = 1 + int(zufall() % 40);
        json.insert(QStringLiteral("dataSupplierId"), einspeiser);
        json.insert(QStringLiteral("mfrName"), QStringLiteral("HERSTELLER %1").arg(einspeiser));
        json.insert(QStringLiteral("articleNumber"), QStringLiteral("A-%1").arg(i));
        json.insert(QStringLiteral("articleCriteria"),
                    QJsonArray{ kriterium(200, QStringLiteral("Durchmesser [mm]"),
                                          QString::number(240 + 4 * int(zufall() % 20))),
                                kriterium(210, QStringLiteral("Dicke [mm]"), QString::number(10 + int(zufall() % 10))),
                                kriterium(130, QStringLiteral("Bremsscheibenart"),
                                          zufall() % 2 ? QStringLiteral("belüftet") : QStringLiteral("voll")) });
        liste << json;
    }
    return liste;
}

// Reads the articles and gives nine in ten a dealer record with stock,
// prices and availability.
QList<TecDocArtikelWrapper> erzeugeArtikel(const QList<QJsonObject> &jsons)
{
    std::mt19937 zufall(4711);
    QList<TecDocArtikelWrapper> liste;
    liste.reserve(jsons.size());
    for (const QJsonObject &json : jsons) {
        TecDocArtikelWrapper artikel(new TecDocArtikel(0, json, nullptr));
        if (zufall() % 10 != 0) {
            TecDocArtikel::ArtikelInfo *info = artikel->getArtikelInfo();
            info->setPelmoraArtikelId(1000 + int(zufall() % 100000));
            info->setBestand(Menge(double(zufall() % 4)));
            const double preis = double(zufall() % 50000) / 100.0;
            info->setPreis(Preis(preis), Menge::getEins());
            info->setVerkaufspreise(Preis(preis * 1.4), Preis(preis * 1.4 * 1.19), false);
            info->setStatus(int(zufall() % 4), QString(), int(zufall() % 4), QString());
            info->setGeladen();
        }
        liste << artikel;
    }
    return liste;
}

struct Daten
{
    QList<QJsonObject> json;
    QList<TecDocArtikelWrapper> artikel;
};

const Daten &daten(int anzahl)
{
    static QMap<int, Daten> cache;
    auto it = cache.find(anzahl);
    if (it == cache.end()) {
        Daten d;
        d.json = erzeugeJson(anzahl);
        d.artikel = erzeugeArtikel(d.json);
        it = cache.insert(anzahl, d);
    }
    return it.value();
}

// The CPU time of this thread: other programs running beside the benchmark
// stretch the wall clock, not this.
class Uhr
{
public:
    Uhr() { m_start = jetzt(); }
    double sekunden() const { return jetzt() - m_start; }

private:
    static double jetzt()
    {
        timespec zeit{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &zeit);
        return double(zeit.tv_sec) + double(zeit.tv_nsec) / 1e9;
    }
    double m_start = 0;
};

// The user-space instructions this thread runs, from the kernel's
// performance counters. Unlike times they do not depend on caches or on what
// else the machine does, so the growth check rests on them where they exist;
// virtual machines often have none, and stand() then gives -1.
class Befehle
{
public:
    Befehle()
    {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof(attr));
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~Befehle()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Befehle(const Befehle &) = delete;
    Befehle &operator=(const Befehle &) = delete;

    long long stand() const
    {
        long long wert = 0;
        if (m_fd < 0 || read(m_fd, &wert, sizeof(wert)) != ssize_t(sizeof(wert)))
            return -1;
        return wert;
    }

private:
    int m_fd = -1;
};

const Befehle &befehle()
{
    static const Befehle zaehler;
    return zaehler;
}

struct Messung
{
    double sekunden = -1;
    long long befehle = -1;
};

// The fastest run and the fewest instructions by phase and count: the
// machine may be busy with other work, and the fastest run is the one least
// disturbed by it.
QMap<QString, QMap<int, Messung>> g_messungen;

void merke(const QString &phase, int anzahl, double sekunden, long long start, long long ende)
{
    Messung &m = g_messungen[phase][anzahl];
    if (m.sekunden < 0 || sekunden < m.sekunden)
        m.sekunden = sekunden;
    if (start >= 0 && ende >= start && (m.befehle < 0 || ende - start < m.befehle))
        m.befehle = ende - start;
}

void BM_Fuellen(benchmark::State &state)
{
    const int anzahl = int(state.range(0));
    const QList<QJsonObject> &jsons = daten(anzahl).json;
    for (auto _ : state) {
        const long long start = befehle().stand();
        const Uhr uhr;
        const QList<TecDocArtikelWrapper> artikel = erzeugeArtikel(jsons);
        const TecDocArtikelFilter::Werte werte = TecDocArtikelFilter::sammle(artikel, false, QSet<QString>());
        benchmark::DoNotOptimize(werte.kriterien.size());
        const double sekunden = uhr.sekunden();
        const long long ende = befehle().stand();
        state.SetIterationTime(sekunden);
        merke(QStringLiteral("fuellen"), anzahl, sekunden, start, ende);
    }
    state.SetComplexityN(anzahl);
}

void BM_Filtern(benchmark::State &state)
{
    const int anzahl = int(state.range(0));
    const QList<TecDocArtikelWrapper> &artikel = daten(anzahl).artikel;
    TecDocArtikelFilter filter;
    filter.mitHersteller = true;
    filter.hersteller = QStringLiteral("HERSTELLER 7");
    filter.kriterien = { { QStringLiteral("Bremsscheibenart"), QStringLiteral("Belüftet") } };
    int gezeigt = 0;
    for (auto _ : state) {
        const long long start = befehle().stand();
        const Uhr uhr;
        QList<TecDocArtikelWrapper> passend;
        for (const TecDocArtikelWrapper &a : artikel) {
            if (filter.passt(a))
                passend << a;
        }
        const TecDocArtikelFilter::Werte werte =
            TecDocArtikelFilter::sammle(passend, true, { QStringLiteral("Durchmesser [mm]"), QStringLiteral("Dicke [mm]") });
        benchmark::DoNotOptimize(werte.kriterien.size());
        const double sekunden = uhr.sekunden();
        const long long ende = befehle().stand();
        state.SetIterationTime(sekunden);
        merke(QStringLiteral("filtern"), anzahl, sekunden, start, ende);
        gezeigt = passend.size();
    }
    state.counters["gezeigt"] = gezeigt;
    state.SetComplexityN(anzahl);
}

void BM_Sortieren(benchmark::State &state, Sortierung sortierung, int modus)
{
    const int anzahl = int(state.range(0));
    const QList<TecDocArtikelWrapper> &artikel = daten(anzahl).artikel;
    QList<int> einspeiser;
    for (int id = 40; id > 0; id -= 4)
        einspeiser << id;
    const QString phase =
        QStringLiteral("sortieren %1/%2 modus %3").arg(sortierung.art).arg(sortierung.preisTyp).arg(modus);
    for (auto _ : state) {
        const long long start = befehle().stand();
        const Uhr uhr;
        QVector<TecDocArtikelSortEintrag> records;
        records.reserve(artikel.size());
        for (const TecDocArtikelWrapper &a : artikel)
            records.append(TecDocArtikelSortEintrag(a, sortierung, einspeiser, modus));
        // As the list does it: the order as indexes, then its own list.
        QList<TecDocArtikelWrapper> sortiert;
        sortiert.reserve(records.size());
        for (int index : TecDocArtikelSortEintrag::reihenfolge(records))
            sortiert.append(artikel.at(index));
        benchmark::DoNotOptimize(sortiert.size());
        const double sekunden = uhr.sekunden();
        const long long ende = befehle().stand();
        state.SetIterationTime(sekunden);
        merke(phase, anzahl, sekunden, start, ende);
    }
    state.SetComplexityN(anzahl);
}

template <typename F>
void registriere(const std::string &name, F funktion)
{
    benchmark::RegisterBenchmark(name.c_str(), funktion)
        ->Arg(MinAnzahl)
        ->Arg(VergleichAnzahl)
        ->Arg(2 * VergleichAnzahl)
        ->Arg(MaxAnzahl)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oNLogN);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Its options first: "--help" ends it before anything is prepared.
    benchmark::Initialize(&argc, argv);
    if (vorlagen().isEmpty()) {
        std::fprintf(stderr, "the fixture tests/data/tecdoc/artikelliste.json cannot be read\n");
        return 2;
    }
    for (int anzahl : { MinAnzahl, VergleichAnzahl, 2 * VergleichAnzahl, MaxAnzahl })
        daten(anzahl);

    registriere("Fuellen", BM_Fuellen);
    registriere("Filtern", BM_Filtern);
    const QList<QPair<Sortierung, int>> sortierungen{ { { 1, 0 }, 1 }, { { 2, 0 }, 1 }, { { 3, 0 }, 1 },
                                                       { { 4, 0 }, 1 }, { { 1, 1 }, 0 } };
    for (const auto &paar : sortierungen) {
        const Sortierung sortierung = paar.first;
        const int modus = paar.second;
        registriere(QStringLiteral("Sortieren/art%1/preistyp%2/modus%3")
                        .arg(sortierung.art)
                        .arg(sortierung.preisTyp)
                        .arg(modus)
                        .toStdString(),
                    [sortierung, modus](benchmark::State &state) { BM_Sortieren(state, sortierung, modus); });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Growth against n log n: in instructions where the counters exist. CPU
    // time alone also grows with cache misses and page faults once the
    // articles no longer fit the caches, so without counters only growth
    // like n squared counts as a failure.
    const auto nLogN = [](int n) { return n * std::log2(double(n)); };
    const double erwartet = nLogN(MaxAnzahl) / nLogN(VergleichAnzahl);
    const double quadratisch = double(MaxAnzahl) * MaxAnzahl / (double(VergleichAnzahl) * VergleichAnzahl);
    bool mitBefehlen = true;
    for (const QMap<int, Messung> &m : qAsConst(g_messungen))
        mitBefehlen = mitBefehlen && m.value(VergleichAnzahl).befehle > 0 && m.value(MaxAnzahl).befehle > 0;
    const double grenze = mitBefehlen ? erwartet * Toleranz : quadratisch;
    std::printf("\nfastest run in ms at %d / %d / %d / %d articles; growth from %d to %d in %s "
                "(n log n: %.1f times, n squared: %.1f times, limit %.1f)\n",
                MinAnzahl, VergleichAnzahl, 2 * VergleichAnzahl, MaxAnzahl, VergleichAnzahl, MaxAnzahl,
                mitBefehlen ? "instructions" : "CPU time (this machine has no instruction counters)", erwartet,
                quadratisch, grenze);
    bool gut = true;
    for (auto it = g_messungen.cbegin(); it != g_messungen.cend(); ++it) {
        const QMap<int, Messung> &m = it.value();
        const double faktor = mitBefehlen ? double(m.value(MaxAnzahl).befehle) / m.value(VergleichAnzahl).befehle
                                          : m.value(MaxAnzahl).sekunden / m.value(VergleichAnzahl).sekunden;
        const bool ok = faktor <= grenze;
        gut = gut && ok;
        std::printf("%-22s %8.2f / %8.2f / %8.2f / %8.2f: %5.1f times %s\n", qPrintable(it.key()),
                    m.value(MinAnzahl).sekunden * 1e3, m.value(VergleichAnzahl).sekunden * 1e3,
                    m.value(2 * VergleichAnzahl).sekunden * 1e3, m.value(MaxAnzahl).sekunden * 1e3, faktor,
                    ok ? "ok" : "GROWS TOO FAST");
    }
    return gut ? 0 : 1;
}
