// The data filter's settings as JSON (stored import formats, exported filter
// files), and the filter chains they build run over a few records.

#include "fuzzhilfe.h"
#include "utils/import/datenfilter.h"
#include "tests/support/importattributtestliste.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument json = QJsonDocument::fromJson(FuzzHilfe::bytes(data, size));
    if (json.isNull())
        return 0;
    const QList<ImportAttribut> attribute = ImportAttributTestListe::attribute();
    DatenFilter filter(attribute);
    filter.fromJson(json);
    const QJsonDocument geschrieben = filter.toJson();
    DatenFilter kopie(filter);

    static const DatenFilter::WertMap saetze[] = {
        { { 1, QStringLiteral("0 986 479-098") }, { 2, QStringLiteral("2") }, { 3, QStringLiteral("12,50 €") },
          { 4, QString() }, { 5, QStringLiteral("Bremsscheibe/VA") }, { 7, QStringLiteral("x") },
          { 8, QStringLiteral("alt") }, { 1000, QString() } },
        { { 1, QString() }, { 2, QStringLiteral("-1,5") }, { 3, QStringLiteral("1.234,5") },
          { 5, QStringLiteral("Ölfilter *\"x\"?") }, { 1000, QStringLiteral("H") } },
        { { 1, QStringLiteral("A") }, { 5, QStringLiteral("%%%") } },
    };
    DatenFilter::WertMap gefiltert;
    for (const DatenFilter::WertMap &satz : saetze) {
        filter.filterDatensatz(satz, gefiltert);
        kopie.filterDatensatz(satz, gefiltert);
    }

    // What the filter wrote it reads back to the same settings.
    DatenFilter wieder(attribute);
    wieder.fromJson(geschrieben);
    if (wieder.toJson() != geschrieben)
        __builtin_trap();
    return 0;
}
