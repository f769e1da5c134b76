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
    const int anzahl = beleg->getPositionAnzahl(0);
    for (int i = 0; i < anzahl; ++i) {
        const PelmoraPosition position = beleg->getPosition(i, 0);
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
