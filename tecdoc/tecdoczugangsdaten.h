#pragma once

#include <QString>

// The access data of the TecDoc web service as the server configuration hands
// it to a connector: the provider number the catalogue is used under and the
// API key of the "X-Api-Key" header. The key is a secret: it is sent, never
// logged or shown.
struct TecDocZugangsdaten
{
    QString providerId;
    QString apiKey;
};
