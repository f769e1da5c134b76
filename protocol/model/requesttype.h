#pragma once

#include <QString>

// The resources of the Pelmora server. The key of a kind is also the path the
// request is posted to ("/createauftrag"), so it must match the server's
// routing table exactly.
enum RequestType {
    // No resource: the message goes to the server's root path "/".
    RequestOhneRessource = -1,
    RequestConfig = 0,
    RequestArtikelAnfrage = 1,
    RequestArtikelUpdate = 2,
    RequestCreateAuftrag = 3,
    RequestBelegAnfrage = 4,
    RequestBelegZugriffscode = 5,
    RequestBelegUpdate = 6,
    RequestBelegKundenwechsel = 7,
    RequestCreateKunde = 8,
    RequestUpdateKunde = 9,
    RequestZugangsdaten = 10,
    RequestGutschein = 11,
    RequestBelegBemerkung = 12,
    RequestPreisdatei = 13,
    RequestZahlung = 14,
    RequestTourFahrtAnfrage = 15,
    RequestPositionsAnfrage = 16,
    RequestKundensuche = 17,
    RequestAppChannel = 18,
    RequestReportcenter = 19,
    RequestReklamation = 20,
    RequestReklamationsAnfrage = 21,
    RequestLagerorte = 22
};

// The key of the kind, with "/" in front when asked for; a value outside the
// table has the empty key (and so gives "/" alone with the slash).
QString getRequestKey(RequestType typ, bool mitSchraegstrich = false);
