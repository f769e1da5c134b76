// Reading speed of the CSV reader on a generated import file of 1,000,000
// lines and 10 columns (about 60 MB), measured beside Python's csv module on
// the same file so that the ratio comes from one run. Memory must stay flat:
// the reader holds one record at a time, so the resident size after reading
// may not grow with the file.

#include "bench/benchumgebung.h"
#include "bench/benchzahlen.h"
#include "utils/import/dateicsv.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

namespace {

// erzeugeDatei writes this many lines, and both benchmarks compare their record count with it, so
// a reader that stops early or splits a record counts as an error and not as a fast run.
constexpr int zeilenAnzahl = 1000000;

QString g_datei;
// Set by main after the file is written and before the benchmarks run, as both rates are worked
// out from it.
qint64 g_groesse = 0;
// The rates stay 0 until their benchmark has run to its end; main uses that to decide whether a
// ratio can be printed.
double g_mbProSekundeCsv = 0;
double g_mbProSekundePython = 0;
double g_rssZuwachsMb = 0;

// Resident size of this process in MB, or 0 if the figures cannot be read.
double rssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> teile = statm.readAll().split(' ');
    if (teile.size() < 2)
        return 0;
    // The second field of statm is the resident size in pages, not bytes: 2560 pages of 4096 bytes
    // give 10.0 MB.
    return teile.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Article lines as a wholesaler's price list has them: numbers, names (some
// quoted, some with the separator inside quotes), quantities and prices.
bool erzeugeDatei(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    // The second name holds the separator inside quotes, so splitting at every semicolon would
    // give 11 fields instead of 10. The fifth has doubled quotes, which stand for one quote each
    // within a quoted field.
    static const char *const namen[] = { "Bremsscheibe", "\"Filter; Luft\"", "Zündkerze", "Keilriemen",
                                         "\"Öl \"\"5W-30\"\"\"", "Wischer", "Lager", "Dichtung" };
    QByteArray block;
    block.reserve(1 << 20);
    for (int i = 0; i < zeilenAnzahl; ++i) {
        // Every value comes from the line number, so the file is the same in each run. Line i = 1
        // reads: 100001;A-1;"Filter; Luft";1;1,11;Stk;1;DE;ja;40061
        block += QByteArray::number(100000 + i);
        block += ";A-";
        block += QByteArray::number(i % 9973);
        block += ';';
        block += namen[i % 8];
        block += ';';
        block += QByteArray::number(i % 50);
        block += ";";
        block += QByteArray::number(i % 997) + ',' + QByteArray::number(10 + i % 90);
        block += ";Stk;";
        block += QByteArray::number(i % 7);
        block += ";DE;";
        block += (i % 3) ? "ja" : "nein";
        block += ";4006";
        block += QByteArray::number(i % 100000);
        block += '\n';
        // Lines are collected and written in pieces of a little under 1 MiB, which avoids a write
        // call per line.
        if (block.size() > (1 << 20) - 256) {
            datei.write(block);
            block.clear();
        }
    }
    // The rest that did not reach the limit in the loop.
    datei.write(block);
    return true;
}

void BM_DateiCSV(benchmark::State &state)
{
    qint64 felder = 0;
    double sekunden = 0;
    const double rssVorher = rssMb();
    for (auto _ : state) {
        // Creating, setting up and opening the reader is part of the measured time. The separate
        // clock supplies the sum for the rate that main prints.
        const auto start = std::chrono::steady_clock::now();
        DateiCSV datei;
        datei.setZeichensatz(5);
        datei.setTrennzeichen(QStringLiteral(";"), QStringLiteral("\""), QString());
        datei.setDateiName(g_datei, true);
        datei.open(true);
        int anzahl = 0;
        // Any result other than Gelesen ends the loop, be it the end of the file or an error; the
        // count after the loop tells a full reading from a broken one.
        while (datei.readNextRecord() == DateiBase::Gelesen) {
            felder += datei.getAktuellerDatensatz().size();
            ++anzahl;
        }
        sekunden += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (anzahl != zeilenAnzahl)
            state.SkipWithError("wrong record count");
    }
    benchmark::DoNotOptimize(felder);
    // Taken when the last reader has already been destroyed, so it shows what stays resident after
    // all rounds, not the peak during reading.
    g_rssZuwachsMb = rssMb() - rssVorher;
    state.SetBytesProcessed(state.iterations() * g_groesse);
    g_mbProSekundeCsv = double(state.iterations()) * double(g_groesse) / (1024.0 * 1024.0) / sekunden;
    state.counters["rss_growth_MB"] = g_rssZuwachsMb;
}

// The time is the one the script reports for itself, so the start of the interpreter is not held
// against Python.
void BM_PythonCsv(benchmark::State &state)
{
    const QString skript = QStringLiteral(KORDO_SOURCE_DIR "/bench/csv_python.py");
    double sekunden = 0;
    for (auto _ : state) {
        BenchUmgebung::Prozess python;
        python.start(QStringLiteral("python3"), { skript, g_datei });
        if (!python.waitForFinished(-1) || python.exitCode() != 0) {
            state.SkipWithError("python3 failed");
            return;
        }
        // "rows fields seconds": the reader wants a name before the figures.
        BenchZahlen::Leser leser("python " + python.readAllStandardOutput().trimmed(), "python3's csv reader");
        const int zeilen = leser.ganz(0, "rows");
        const double zeit = leser.zahl(2, "seconds");
        // Written as a negation so that a time that is not a number is refused as well as zero,
        // which would spoil the division below.
        if (!leser.ok() || zeilen != zeilenAnzahl || !(zeit > 0)) {
            state.SkipWithError("unexpected python output");
            return;
        }
        sekunden += zeit;
        // Takes effect because main registers this benchmark with UseManualTime.
        state.SetIterationTime(zeit);
    }
    state.SetBytesProcessed(state.iterations() * g_groesse);
    g_mbProSekundePython = double(state.iterations()) * double(g_groesse) / (1024.0 * 1024.0) / sekunden;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Its options first: "--help" ends it before anything is prepared.
    benchmark::Initialize(&argc, argv);
    QTemporaryDir ordner;
    if (!ordner.isValid())
        return 1;
    BenchUmgebung::endeMitSignal(ordner.path());
    g_datei = ordner.filePath(QStringLiteral("artikel.csv"));
    if (!erzeugeDatei(g_datei))
        return 1;
    // The QFile in erzeugeDatei is closed when that function returns, so the size on disk includes
    // the last buffered bytes.
    g_groesse = QFileInfo(g_datei).size();
    std::printf("file: %d lines, %.1f MB\n", zeilenAnzahl, double(g_groesse) / (1024.0 * 1024.0));

    benchmark::RegisterBenchmark("DateiCSV", BM_DateiCSV)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("PythonCsv", BM_PythonCsv)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Either rate is still 0 if a benchmark was filtered out or Python failed; there is no ratio
    // then.
    if (g_mbProSekundeCsv > 0 && g_mbProSekundePython > 0) {
        std::printf("DateiCSV %.1f MB/s, Python csv %.1f MB/s, ratio %.2f, resident size growth %.1f MB\n",
                    g_mbProSekundeCsv, g_mbProSekundePython, g_mbProSekundeCsv / g_mbProSekundePython,
                    g_rssZuwachsMb);
    }
    return 0;
}
