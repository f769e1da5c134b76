#include "client/basket/kordotagesbestellmengen.h"

#include "protocol/model/pelmorabeleg.h"
#include "protocol/model/pelmoraposition.h"

QHash<int, Menge> &KordoTagesBestellmengen::instance()
{
    // Never freed: the tabs may still ask while the program shuts down.
    static QHash<int, Menge> *mengen = new QHash<int, Menge>();
    return *mengen;
}

void KordoTagesBestellmengen::clear()
{
    instance().clear();
}

void KordoTagesBestellmengen::addBeleg(const PelmoraBelegWrapper &beleg)
{
    if (beleg.isNull())
        return;
    QHash<int, Menge> &mengen = instance();
    // The lines once: a document kept packed unpacks them all for every
    // single line asked for, minutes for a large order.
    const QList<PelmoraPosition> zeilen = beleg->getPositionen(0);
    for (const PelmoraPosition &position : zeilen) {
        if (!position.isArtikel() || position.getArtikelId() < 1)
            continue;
        const Menge bisher = mengen.value(position.getArtikelId(), Menge(Menge::Stueck));
        mengen.insert(position.getArtikelId(), bisher + position.getMenge());
    }
}

Menge KordoTagesBestellmengen::getMenge(int artikelId)
{
    return instance().value(artikelId, Menge(Menge::Stueck));
}
