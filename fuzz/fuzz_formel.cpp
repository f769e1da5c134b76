// The formula evaluator as computed import columns, filter conditions and
// formula input in table cells use it: any text, with and without
// placeholders, and the checks the input fields run on it.

#include "fuzzhilfe.h"
#include "utils/import/formel.h"
#include "utils/preis.h"

#include <QSet>

#include <cstring>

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
    {
        // A formula read once for many records gives bit for bit what the
        // formula gives prepared with each record's values: parts of the
        // input (split at lines "#####") are the formula, up to four names
        // (the import's defaults where a part is empty) and their values.
        const QList<QByteArray> teile = FuzzHilfe::teile(FuzzHilfe::bytes(data, size), 9);
        const QStringList standard = { QStringLiteral("#S4"), QStringLiteral("S4"), QStringLiteral("S5"),
                                       QStringLiteral("EK") };
        QStringList namen;
        QStringList werte;
        Formel::PlatzhalterListe platzhalter;
        for (int i = 0; i < 4; ++i) {
            namen.append(teile.at(1 + i).isEmpty() ? standard.at(i) : QString::fromUtf8(teile.at(1 + i)));
            werte.append(QString::fromUtf8(teile.at(5 + i)));
            platzhalter.append(qMakePair(namen.last(), werte.last()));
        }
        const QString formel = QString::fromUtf8(teile.at(0));
        const double erwartet = Formel(formel, platzhalter).getWert();
        const Formel::Vorlage vorlage(formel, namen);
        const double wert = vorlage.getWert(werte);
        if (std::memcmp(&wert, &erwartet, sizeof wert) != 0)
            __builtin_trap();
    }
    int ende = 0;
    const int auf = text.indexOf(QLatin1Char('('));
    if (auf >= 0)
        Formel::splitArgumente(text, auf, QLatin1Char(';'), &ende);
    return 0;
}
