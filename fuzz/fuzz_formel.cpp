// The formula evaluator as computed import columns, filter conditions and
// formula input in table cells use it: any text, with and without
// placeholders, and the checks the input fields run on it.

#include "fuzzhilfe.h"
#include "utils/import/formel.h"
#include "utils/preis.h"

#include <QSet>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzHilfe::bytes(data, size));
    {
        Formel formel(text);
        formel.getWert();
        formel.getPreis(1);
        (void)formel.isValid();
    }
    {
        const Formel::PlatzhalterListe platzhalter = {
            { QStringLiteral("S1"), QStringLiteral("12,5") },
            { QStringLiteral("S2"), QStringLiteral("-3") },
            { QStringLiteral("EK"), QStringLiteral("1.234,56 €") },
            { QStringLiteral("LEER"), QString() },
        };
        Formel formel(text, platzhalter);
        formel.getWert();
        (void)formel.getAufbereiteterText();
    }
    Formel::checkFormel(text, { QStringLiteral("S1"), QStringLiteral("EK") }, QLatin1Char('#'));
    Formel::getBezeichner(text, QLatin1Char('_'));
    int ende = 0;
    const int auf = text.indexOf(QLatin1Char('('));
    if (auf >= 0)
        Formel::splitArgumente(text, auf, QLatin1Char(';'), &ende);
    return 0;
}
