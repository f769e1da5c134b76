#include "client/widkordoartikelanfrage.h"
#include "ui_widkordoartikelanfrage.h"

void WidKordoArtikelAnfrage::slotWarenkorb(QAction *)
{
    // filled by the sending/import work
}

void WidKordoArtikelAnfrage::slotStartExternerWarenkorbImport()
{
    // filled by the sending/import work
}

void WidKordoArtikelAnfrage::slotStartCSVImport()
{
    // filled by the sending/import work
}

void WidKordoArtikelAnfrage::exportWarenkorb(int, bool, QString &)
{
    // filled by the sending/import work
}
