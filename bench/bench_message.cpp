// Speed of the protocol message on a generated reply of 10,000 documents with
// 10 lines each (an address pair and a payment method per document): building
// and serialising it, gzip and plain, and parsing it back into the contents.
// Beside it `xmllint --noout` parses the same plain file, so the ratio of the
// DOM parse to libxml2 comes from one run.

#include "bench/benchumgebung.h"
#include "protocol/model/messagedocument.h"
#include "protocol/model/pelmoraposition.h"
#include "protocol/model/webadresse.h"
#include "protocol/model/webzahlungsart.h"
#include "protocol/model/xmlcodecs.h"
#include "utils/tzcompression.h"
#include "utils/tznumbers.h"
#include "utils/tzprogram.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// --belege=N shortens the run, e.g. for an instruction count under callgrind.
int belegAnzahl = 10000;
// With the default of 10,000 documents this makes 100,000 lines. BM_Parse also checks the last
// document against this number.
constexpr int positionenProBeleg = 10;

// A document as far as these benchmarks need one: its lines, addresses and
// payment method inside a "beleg" element.
class BenchBeleg : public PelmoraContent
{
public:
    int id = 0;
    WebAdresse rechnungsadresse{WebAdresse::Rechnungsadresse};
    WebAdresse lieferadresse{WebAdresse::Lieferadresse};
    WebZahlungsArt zahlungsart{3};
    QList<PelmoraPosition> positionen;

    // Children are told apart by their element name, so their order does not matter and unknown
    // ones are passed over. An address or line that cannot be read ends the reading at once with
    // false, leaving what was read up to there.
    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override
    {
        if (!isXmlElement(element, XmlElement::Beleg))
            return false;
        id = xmlInt(element, XmlAttribute::Id);
        // Lines are appended below, so a second call on the same object would otherwise add to the
        // old ones.
        positionen.clear();
        for (QDomElement kind = element.firstChildElement(); !kind.isNull(); kind = kind.nextSiblingElement()) {
            if (isXmlElement(kind, XmlElement::Position)) {
                PelmoraPosition position;
                if (!position.fromXml(kind, zeitDifferenz, version))
                    return false;
                positionen.append(position);
            } else if (isXmlElement(kind, XmlElement::Rechnungsadresse)) {
                if (!rechnungsadresse.fromXml(kind, zeitDifferenz, version))
                    return false;
            } else if (isXmlElement(kind, XmlElement::Lieferadresse)) {
                if (!lieferadresse.fromXml(kind, zeitDifferenz, version))
                    return false;
            } else if (isXmlElement(kind, XmlElement::Zahlungsart)) {
                zahlungsart.fromXml(kind, zeitDifferenz, version);
            }
        }
        return true;
    }

    // The addresses go ahead of the lines. Nothing in fromXml needs this order, but it decides how
    // much of a document has been read when an address fails.
    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override
    {
        // Elements belong to the QDomDocument that creates them, so the children have to be built
        // with the same document.
        QDomElement element = createXmlElement(document, XmlElement::Beleg);
        setXmlAttribut(element, XmlAttribute::Id, id);
        element.appendChild(rechnungsadresse.toXml(document, client, version));
        element.appendChild(lieferadresse.toXml(document, client, version));
        element.appendChild(zahlungsart.toXml(document, client, version));
        for (const PelmoraPosition &position : positionen)
            element.appendChild(position.toXml(document, client, version));
        return element;
    }
};

// The content of the whole message: a list element with one "beleg" child per document, each of
// which reads and writes itself.
class BenchBelegListe : public PelmoraContent
{
public:
    QList<BenchBeleg> belege;

    bool fromXml(const QDomElement &element, int zeitDifferenz, const TzVersion &version) override
    {
        if (!isXmlElement(element, XmlElement::Belegliste))
            return false;
        belege.clear();
        // Fetched once, as the loop needs the name for every step to the next sibling.
        const QString belegName = elementName(XmlElement::Beleg);
        for (QDomElement kind = element.firstChildElement(belegName); !kind.isNull();
             kind = kind.nextSiblingElement(belegName)) {
            BenchBeleg beleg;
            // A document with an unreadable address stays in the list but without lines, since the
            // addresses come first in the XML. BM_Parse notices this at the last document, which
            // then has 0 lines instead of 10.
            beleg.fromXml(kind, zeitDifferenz, version);
            belege.append(beleg);
        }
        return true;
    }

    QDomElement toXml(QDomDocument &document, ClientType client, const TzVersion &version) const override
    {
        QDomElement element = createXmlElement(document, XmlElement::Belegliste);
        for (const BenchBeleg &beleg : belege)
            element.appendChild(beleg.toXml(document, client, version));
        return element;
    }
};

// Builds the same list on every call for a given belegAnzahl. main makes the parse input from it
// and BM_Serialise its own message, so both work on equal contents.
BenchBelegListe erzeugeListe()
{
    // Quotes, angle brackets and the ampersand are there so that writing has to escape characters
    // and parsing has to resolve them.
    static const char *const namen[] = {"Ölfilter", "Bremsscheibe \"vorne\"", "Zündkerze <Iridium>", "Keilriemen",
                                        "Wischerblatt & Halter", "Radlager", "Dichtung", "Luftfilter"};
    BenchBelegListe liste;
    for (int b = 0; b < belegAnzahl; ++b) {
        BenchBeleg beleg;
        beleg.id = 100000 + b;
        // Both addresses get the same values; the loop runs over pointers because a list of the
        // objects themselves would fill copies.
        for (WebAdresse *adresse : {&beleg.rechnungsadresse, &beleg.lieferadresse}) {
            adresse->setAnrede(1 + b % 3);
            adresse->setName(QStringLiteral("Autohaus %1 GmbH").arg(b % 977));
            adresse->setStrasse(QStringLiteral("Industriestraße %1").arg(b % 200));
            adresse->setPlz(QStringLiteral("%1").arg(10000 + b % 89999));
            adresse->setOrt(QStringLiteral("Musterstadt"));
            adresse->setLand(QStringLiteral("DEU"));
            adresse->setEmail(QStringLiteral("werkstatt%1@example.org").arg(b));
        }
        beleg.zahlungsart.setIban(QStringLiteral("DE89370400440532013000"));
        beleg.zahlungsart.setVerwendungszweck(QStringLiteral("Kunde %1").arg(b));
        for (int p = 0; p < positionenProBeleg; ++p) {
            const int i = b * positionenProBeleg + p;
            const double netto = double(100 + i % 9000) / 100.0;
            const double menge = double(1 + i % 12);
            PelmoraPosition position;
            // The days stay within 1 to 28 so that each month, February included, gives a valid
            // date.
            position.setPosition(i + 1, PelmoraPosition::Artikel, i % 9, 50000 + i % 40000, Menge(menge),
                                 QStringLiteral("A-%1").arg(i % 99991), QString::fromUtf8(namen[i % 8]),
                                 QStringLiteral("Hersteller %1").arg(i % 50), QStringLiteral("HN %1").arg(i % 7919),
                                 i % 5, Preis(netto * 1.3), Preis(netto), Preis(netto * 1.19),
                                 Preis(netto * menge), Preis(netto * menge * 1.19), MehrwertSteuer(19.0),
                                 Prozent(100.0), Prozent(100.0), Gewicht(i % 5000), true, i % 17 == 0, i % 23 == 0,
                                 QStringLiteral("A%1").arg(b), QDate(2026, 1 + i % 12, 1 + i % 28),
                                 QStringLiteral("LS%1").arg(b), QDate(2026, 1 + i % 12, 1 + i % 28),
                                 QStringLiteral("R%1").arg(b), Menge(menge), Prozent());
            beleg.positionen.append(position);
        }
        liste.belege.append(beleg);
    }
    return liste;
}

// The same message as plain text, packed, and as a file for xmllint. main fills all three before
// the benchmarks run, and these only read them.
QByteArray g_plain;
QByteArray g_gzip;
QString g_datei;
// In MB per second, for the plain text only. Zero means that the benchmark has not run.
double g_parseMbProSekunde = 0;
double g_lesenMbProSekunde = 0;
double g_xmllintMbProSekunde = 0;

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Measures building the message from a finished list and turning it into bytes, with packing if
// range(0) is not 0. The list is made ahead of the loop so that generating it does not count.
void BM_Serialise(benchmark::State &state)
{
    const BenchBelegListe liste = erzeugeListe();
    const bool komprimiert = state.range(0) != 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new message each round, so that building its document is measured every time and not
        // just the output.
        MessageDocument message(MessageDocument::Response, ClientKordo, 0);
        message.setContent(&liste, PelmoraContent::getProtokollVersion());
        QByteArray text = message.toByteArray();
        if (komprimiert) {
            QByteArray gepackt;
            Tz::gzip(text, gepackt);
            // Replaces the plain text so that the size added below is that of the output actually
            // produced.
            text = gepackt;
        }
        bytes += text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    // The plain size counts for gzip too, which makes the two rates comparable: both say how much
    // message text is handled per second. The size after packing appears as output_MB instead.
    state.SetBytesProcessed(state.iterations() * g_plain.size());
    // Average output per round; the lower limit of 1 keeps the division defined when no round was
    // run.
    state.counters["output_MB"] = mb(bytes / qMax<qint64>(state.iterations(), 1));
}

// The DOM parse alone (what xmllint --noout does), or with range(1) the whole
// road of a reply: parse, take the content out, read every content.
void BM_Parse(benchmark::State &state)
{
    const bool komprimiert = state.range(0) != 0;
    const bool lesen = state.range(1) != 0;
    double sekunden = 0;
    for (auto _ : state) {
        // This clock feeds the rates of the summary. It is stopped before the checks and before
        // the message and the list are torn down, while the library's own time includes both.
        QElapsedTimer uhr;
        uhr.start();
        // QByteArray shares its data, so this line copies no text and the plain case is not
        // charged for it.
        QByteArray text = g_plain;
        if (komprimiert)
            Tz::gunzip(g_gzip, text);
        MessageDocument message(text);
        BenchBelegListe liste;
        if (lesen) {
            // As the client reads a reply: the content is taken, not copied.
            liste.fromXml(message.takeContentDocument().documentElement(), message.getZeitDifferenz(),
                          PelmoraContent::getProtokollVersion());
        }
        sekunden += double(uhr.nsecsElapsed()) / 1e9;
        // Checked in both modes, as a parse that failed would otherwise pass for a very fast one.
        if (message.getRoot().isNull())
            state.SkipWithError("no root");
        // The number of documents is compared first, so last() is not reached on an empty list:
        // belegAnzahl is at least 1.
        if (lesen && (liste.belege.size() != belegAnzahl || liste.belege.last().positionen.size() != positionenProBeleg))
            // Addresses check their country against the list in data/codecs
            // beside the program's folder: a copy run elsewhere reads none.
            state.SkipWithError("wrong document count");
    }
    state.SetBytesProcessed(state.iterations() * g_plain.size());
    // Only the plain runs are kept for the summary, because xmllint reads the plain file and a
    // rate with unpacking in it would not compare.
    if (!komprimiert)
        (lesen ? g_lesenMbProSekunde : g_parseMbProSekunde) = mb(state.iterations() * g_plain.size()) / sekunden;
}

// The time runs from the start of the process to its end, so loading the program and reading the
// file are included.
void BM_Xmllint(benchmark::State &state)
{
    double sekunden = 0;
    for (auto _ : state) {
        QElapsedTimer uhr;
        uhr.start();
        BenchUmgebung::Prozess xmllint;
        // --noout drops the output so that only parsing remains, and --huge lifts the parser's
        // built-in size limits, which a large generated message might reach.
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--huge"), g_datei});
        if (!xmllint.waitForFinished(-1) || xmllint.exitCode() != 0) {
            state.SkipWithError("xmllint failed");
            return;
        }
        const double zeit = double(uhr.nsecsElapsed()) / 1e9;
        sekunden += zeit;
        state.SetIterationTime(zeit);
    }
    state.SetBytesProcessed(state.iterations() * g_plain.size());
    g_xmllintMbProSekunde = mb(state.iterations() * g_plain.size()) / sekunden;
}

// Takes --belege=N out of the arguments before the benchmark library sees them.
void leseBelegAnzahl(int &argc, char **argv)
{
    const char praefix[] = "--belege=";
    // Arguments that stay are moved forward over the ones taken out, starting behind the program
    // name. From "prog --belege=500 --benchmark_filter=Parse" the filter moves to place 1 and argc
    // becomes 2.
    int ziel = 1;
    for (int i = 1; i < argc; ++i) {
        // sizeof counts the closing null as well, hence 10 - 1 = 9 characters to compare and to
        // skip. atoi gives 0 for text without a number, and the lower limit turns that and
        // negative values into 1.
        if (std::strncmp(argv[i], praefix, sizeof(praefix) - 1) == 0)
            belegAnzahl = qMax(1, std::atoi(argv[i] + sizeof(praefix) - 1));
        else
            argv[ziel++] = argv[i];
    }
    argc = ziel;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before erzeugeListe is first called, since the message and the expected counts
    // depend on belegAnzahl.
    leseBelegAnzahl(argc, argv);
    QCoreApplication app(argc, argv);
    // Its options first: "--help" ends it before anything is prepared.
    benchmark::Initialize(&argc, argv);
    // As the client starts (heap set-up included).
    Tz::initProdukt(Tz::ProduktPelmoraKordo);
    // From here on a QLocale made without arguments is the C locale, whatever the language
    // settings of the machine.
    QLocale::setDefault(QLocale::c());
    Tz::getLocale(QLocale(QStringLiteral("de_DE")));

    QTemporaryDir ordner;
    if (!ordner.isValid())
        return 1;
    BenchUmgebung::endeMitSignal(ordner.path());
    {
        // The inner block frees the list and the message document before the benchmarks start;
        // only the bytes in g_plain remain.
        const BenchBelegListe liste = erzeugeListe();
        MessageDocument message(MessageDocument::Response, ClientKordo, 0);
        message.setContent(&liste, PelmoraContent::getProtokollVersion());
        g_plain = message.toByteArray();
    }
    Tz::gzip(g_plain, g_gzip);
    g_datei = ordner.filePath(QStringLiteral("antwort.xml"));
    QFile datei(g_datei);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(g_plain) != g_plain.size())
        return 1;
    // Closed by hand because the object lives until the end of main, while xmllint needs the
    // complete file on disk earlier.
    datei.close();
    std::printf("message: %d documents, %d lines, %.1f MB plain, %.1f MB gzip\n", belegAnzahl,
                belegAnzahl * positionenProBeleg, mb(g_plain.size()), mb(g_gzip.size()));

    // Parse and ParseAndRead are the same function; the second argument decides whether the
    // contents are read as well.
    for (int komprimiert : {0, 1}) {
        const char *art = komprimiert ? "/gzip" : "/plain";
        benchmark::RegisterBenchmark((std::string("Serialise") + art).c_str(), BM_Serialise)
            ->Arg(komprimiert)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark((std::string("Parse") + art).c_str(), BM_Parse)
            ->Args({komprimiert, 0})->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark((std::string("ParseAndRead") + art).c_str(), BM_Parse)
            ->Args({komprimiert, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    // xmllint is optional: without it the other benchmarks still run and the comparison at the end
    // is left out.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        benchmark::RegisterBenchmark("Xmllint/plain", BM_Xmllint)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The comparison needs both rates, so a benchmark filter that leaves out the plain parse or
    // xmllint also drops this line.
    if (g_xmllintMbProSekunde > 0 && g_parseMbProSekunde > 0) {
        std::printf("parse %.1f MB/s, parse and read %.1f MB/s, xmllint --noout %.1f MB/s; "
                    "xmllint is %.2fx faster than the parse, %.2fx than parse and read\n",
                    g_parseMbProSekunde, g_lesenMbProSekunde, g_xmllintMbProSekunde,
                    g_xmllintMbProSekunde / g_parseMbProSekunde, g_xmllintMbProSekunde / g_lesenMbProSekunde);
    }
    return 0;
}
