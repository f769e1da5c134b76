#include "protocol/model/clienttype.h"

#include <QCoreApplication>

namespace {

constexpr int clientTypeAnzahl = 8;

const QString *clientTypeKeys()
{
    // Thread-safe static initialisation: built once on first use.
    static const QString keys[clientTypeAnzahl] = {
        QStringLiteral("filiale"), QStringLiteral("kordo"),  QStringLiteral("shop"),     QStringLiteral("kesvan"),
        QString(),                 QStringLiteral("teccom"), QStringLiteral("kordoapp"), QStringLiteral("kesvanapp"),
    };
    return keys;
}

} // namespace

QString getClientTypeKey(ClientType client)
{
    const int index = static_cast<int>(client);
    if (index < 0 || index >= clientTypeAnzahl)
        return QString();
    return clientTypeKeys()[index];
}

ClientType getClientTypeFromKey(const QString &key)
{
    if (key.isEmpty())
        return ClientDrittanbieter;
    const QString klein = key.toLower();
    for (int i = 0; i < clientTypeAnzahl; ++i) {
        if (!clientTypeKeys()[i].isEmpty() && clientTypeKeys()[i] == klein)
            return static_cast<ClientType>(i);
    }
    return ClientDrittanbieter;
}

QString getClientTypeName(ClientType client)
{
    switch (client) {
    case ClientFiliale:
        return QCoreApplication::translate("Tz", "Filiale");
    case ClientKordo:
        return QStringLiteral("Pelmora kordo");
    case ClientShop:
        return QStringLiteral("Pelmora Shop");
    case ClientKesvan:
        return QStringLiteral("Kesvan");
    case ClientDrittanbieter:
        return QCoreApplication::translate("Tz", "Drittanbieter");
    case ClientTecCom:
        return QStringLiteral("TecCom");
    case ClientKordoApp:
        return QStringLiteral("Pelmora kordo App");
    case ClientKesvanApp:
        return QStringLiteral("Kesvan App");
    }
    return QStringLiteral("unbekannt");
}

int getClientTypeForProdukt(int produkt)
{
    switch (produkt) {
    case 3:
        return ClientKordo;
    case 4:
        return ClientKordoApp;
    case 8:
        return ClientKesvanApp;
    default:
        break;
    }
    if (produkt >= 1 && produkt <= 14)
        return ClientKesvan;
    return -1;
}

bool isKordoOderKesvanClient(ClientType client)
{
    return client == ClientKordo || client == ClientKesvan || client == ClientKordoApp;
}
