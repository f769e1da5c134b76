#include "client/widkordoartikelanfrage.h"

void WidKordoArtikelAnfrage::slotTecDocKatalog()
{
    // opens the main window's catalogue; wired when the catalogue window lands
}
