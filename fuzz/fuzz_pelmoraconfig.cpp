// The server configuration, the largest content the server sends: as the
// reply to the request "config", or as the bare "config" element the client
// settings keep for the session; read, then written for every kind of peer.

#include "fuzzhilfe.h"
#include "protocol/client/pelmoraconfig.h"
#include "protocol/model/messagedocument.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHilfe::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray eingabe = FuzzHilfe::bytes(data, size);
    const MessageDocument message(eingabe);
    QDomDocument dokument;
    int zeit = 0;
    TzVersion version;
    if (!FuzzHilfe::inhalt(message, eingabe, dokument, zeit, version))
        return 0;
    PelmoraConfig config;
    if (!config.fromXml(dokument.documentElement(), zeit, version))
        return 0;
    for (ClientType client : { ClientKordo, ClientFiliale, ClientShop }) {
        QDomDocument ziel;
        ziel.appendChild(config.toXml(ziel, client, version));
        ziel.toByteArray();
    }
    PelmoraConfig kopie(dokument);
    return 0;
}
