// The packed export format (settings databases, catalogue data, import
// formats) as a user's file brings it.

#include "fuzzhilfe.h"
#include "utils/tzcompression.h"

#include <QBuffer>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray eingabe = FuzzHilfe::bytes(data, size);
    QBuffer quelle(&eingabe);
    // The result is ignored on purpose of coverage: the unpacking below runs on the same buffer
    // whether or not the check recognises the format.
    Tz::isPackedDatei(&quelle);
    QByteArray ausgabe;
    QBuffer ziel(&ausgabe);
    if (Tz::unpackDatei(&quelle, &ziel)) {
        QByteArray gepackt;
        QBuffer gepacktZiel(&gepackt);
        // A fresh buffer over the unpacked bytes, independent of the open mode and position ziel
        // was left in.
        QBuffer neuQuelle(&ausgabe);
        QByteArray wieder;
        QBuffer wiederZiel(&wieder);
        // Order matters: packing fills gepacktZiel, which the second unpacking then reads. Only
        // the contents are compared, not the packed bytes with the input.
        if (!Tz::packDatei(&neuQuelle, &gepacktZiel) || !Tz::unpackDatei(&gepacktZiel, &wiederZiel) || wieder != ausgabe)
            __builtin_trap();
    }
    return 0;
}
