/*
 * Fills an import attribute from its arguments and compares two of them field by field.
 */
#include "utils/import/importattribut.h"

ImportAttribut::ImportAttribut(int id, const QString &bezeichnung, const QString &key,
                               const QString &platzhalter, int typ, const QStringList &werteListe,
                               bool nurWerteAusListe)
    : id(id)
    , bezeichnung(bezeichnung)
    , key(key)
    , platzhalter(platzhalter)
    , typ(typ)
    , werteListe(werteListe)
    , nurWerteAusListe(nurWerteAusListe)
{
}

bool ImportAttribut::operator==(const ImportAttribut &other) const
{
    // All seven fields take part, display text and value list included; a field added to the
    // struct must be added here too, and operator!= follows by itself.
    return id == other.id && bezeichnung == other.bezeichnung && key == other.key
        && platzhalter == other.platzhalter && typ == other.typ && werteListe == other.werteListe
        && nurWerteAusListe == other.nurWerteAusListe;
}
