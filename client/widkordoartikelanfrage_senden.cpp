#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

void WidKordoArtikelAnfrage::slotSenden()
{
    // filled by the sending/import work
}

void WidKordoArtikelAnfrage::slotMarkiertePositionenSenden()
{
    // filled by the sending/import work
}

void WidKordoArtikelAnfrage::slotSchliessen()
{
    // filled by the sending/import work
}

void WidKordoArtikelAnfrage::sendWarenkorb(KordoWarenkorb &)
{
    // filled by the sending/import work
}
