#pragma once

#include <QString>

// The kind of program on the other side of a protocol exchange. Every content
// is written for one peer kind, because the server, the shop and the apps do
// not all understand the same attributes. Kind 4 (a program of another maker)
// has no key on the wire: writing it leaves the "client" attribute out, and a
// missing or unknown key reads as 4. The underlying type is fixed, so that a
// number outside the table is a value of the type too (one without a key).
enum ClientType : int {
    ClientFiliale = 0,
    ClientKordo = 1,
    ClientShop = 2,
    ClientKesvan = 3,
    ClientDrittanbieter = 4,
    ClientTecCom = 5,
    ClientKordoApp = 6,
    ClientKesvanApp = 7
};

// The lower-case key of the "client" attribute; empty for kind 4 and for any
// value outside the table.
QString getClientTypeKey(ClientType client);
// The kind whose key equals the text (compared in lower case); kind 4 for the
// empty text and any unknown key.
ClientType getClientTypeFromKey(const QString &key);
// "Filiale", "Pelmora kordo", ..., "unbekannt" for values outside the table.
QString getClientTypeName(ClientType client);
// The peer kind a program of the maker presents itself as: the ordering
// client 1, its app 6, the ERP app 7, the other programs 3; -1 for numbers
// that are no product.
int getClientTypeForProdukt(int produkt);
// The client kinds that share the desktop's protocol dialect: 1, 3 and 6.
bool isKordoOderKesvanClient(ClientType client);
