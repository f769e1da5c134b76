#include "client/widkordoartikelanfrage.h"

#include "client/pelmorakordo.h"

void WidKordoArtikelAnfrage::slotTecDocKatalog()
{
    // The main window's one catalogue, its sales bound to this tab.
    PelmoraKordo::getTecDocKatalog(window(), 0, this);
}
