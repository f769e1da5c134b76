// gzip members as answers of the ordering server and the catalogue service
// arrive: damaged, truncated or bombs.

#include "fuzzhilfe.h"
#include "utils/tzcompression.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray entpackt;
    if (Tz::gunzip(FuzzHilfe::bytes(data, size), entpackt)) {
        // What inflated completely packs and unpacks to itself.
        QByteArray gepackt;
        QByteArray wieder;
        if (!Tz::gzip(entpackt, gepackt) || !Tz::gunzip(gepackt, wieder) || wieder != entpackt)
            __builtin_trap();
    }
    return 0;
}
