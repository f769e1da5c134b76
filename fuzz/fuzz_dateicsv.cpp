// The CSV reader on a user's file: every character set, the separator, quote
// and escape characters of import formats, leading records skipped, help
// columns, quoted fields running over continuation lines. The settings come
// from the last bytes of the input, the file is the rest.

#include "fuzzhilfe.h"
#include "utils/import/dateicsv.h"
#include "utils/tzzeichensatz.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

namespace {

QString zeichen(FuzzedDataProvider &fdp)
{
    static const char *const auswahl[] = { ";", ",", "\t", "|", "\"", "'", "\\", "", " ", "a" };
    return QString::fromLatin1(auswahl[fdp.ConsumeIntegralInRange<int>(0, 9)]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider fdp(data, size);
    const int zeichensatz = fdp.ConsumeIntegralInRange<int>(0, 10);
    const QString trenner = zeichen(fdp);
    const QString begrenzer = zeichen(fdp);
    const QString entwerter = fdp.ConsumeBool() ? QString() : zeichen(fdp);
    const int startZeile = fdp.ConsumeIntegralInRange<int>(0, 3);
    const int hilfsSpalten = fdp.ConsumeIntegralInRange<int>(0, 2);
    const QByteArray inhalt = QByteArray::fromStdString(fdp.ConsumeRemainingBytesAsString());

    const QString pfad = FuzzHilfe::schreibe(QStringLiteral("eingabe.csv"), inhalt);
    DateiCSV datei;
    datei.setTrennzeichen(trenner, begrenzer, entwerter);
    datei.setZeichensatz(zeichensatz);
    datei.setStartZeile(startZeile);
    datei.setHilfsSpaltenAnzahl(hilfsSpalten);
    datei.setDateiName(pfad, true);
    datei.open(true);
    datei.getDatensatzAnzahl();
    datei.open(true);
    while (datei.readNextRecord() == DateiBase::Gelesen) {
        for (int spalte = -1; spalte <= datei.getDateiSpaltenAnzahl() + hilfsSpalten; ++spalte)
            datei.getWert(spalte);
    }
    datei.closeDatei();

    // The lists the program ships are read the same way.
    DateiCSV::leseListe(pfad, [](const DateiBase &satz) { satz.getWert(0); });
    return 0;
}
