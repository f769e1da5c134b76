#include "client/basket/kordowarenkorbaenderung.h"

#include "utils/tzprocess.h"

KordoWarenkorbAenderung *KordoWarenkorbAenderung::instance()
{
    // Made on the window's thread at the first change of a line there, and
    // kept for the whole run.
    static KordoWarenkorbAenderung aenderung;
    return &aenderung;
}

void KordoWarenkorbAenderung::melde()
{
    // A line built off the window's thread stands in no basket of a tab.
    if (!Tz::isMainThread())
        return;
    emit instance()->geaendert();
}
