// A stored or exported CSV import format (XML with the data filter as Base64
// JSON inside) and the reader it builds, joins with the second file included.
// The input holds the format, the first and the second file, separated by
// lines "#####"; the format's file names are replaced by those files.

#include "fuzzhilfe.h"
#include "utils/import/csvimportformat.h"
#include "utils/import/dateicsv.h"
#include "tests/support/importattributtestliste.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> teile = FuzzHilfe::teile(FuzzHilfe::bytes(data, size), 3);
    QDomDocument dokument;
    if (!dokument.setContent(teile.at(0)))
        return 0;
    const QList<ImportAttribut> attribute = ImportAttributTestListe::attribute();
    CSVImportFormat format(dokument, attribute);
    format.toXml();
    format.ersteDatei = FuzzHilfe::schreibe(QStringLiteral("erste.csv"), teile.at(1));
    if (!format.zweiteDatei.isEmpty())
        format.zweiteDatei = FuzzHilfe::schreibe(QStringLiteral("zweite.csv"), teile.at(2));
    DateiCSV datei(format);
    while (datei.readNextRecord() == DateiBase::Gelesen) {
        for (const ImportAttribut &attribut : attribute)
            datei.getAttributWert(attribut.id);
    }
    return 0;
}
