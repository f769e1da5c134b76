// The shop start parameters in PHP's serialisation format, plain and as
// Base64; what is read must write back and read again to the same map.

#include "fuzzhilfe.h"
#include "utils/tzparameter.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzHilfe::bytes(data, size));
    for (bool base64 : {false, true}) {
        bool ok = false;
        const QMap<QString, QString> map = Tz::unserializeMap(text, base64, &ok);
        bool wiederOk = false;
        const QMap<QString, QString> wieder = Tz::unserializeMap(Tz::serializeMap(map), false, &wiederOk);
        if (!wiederOk || wieder != map)
            __builtin_trap();
    }
    return 0;
}
