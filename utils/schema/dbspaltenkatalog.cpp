#include "utils/db/dbschema.h"
#include "utils/schema/dbkatalogdaten.h"
#include "utils/tznumbers.h"

namespace {

QVariant vorgabeAus(const DBKatalogDaten::SpaltenZeile &zeile)
{
    switch (zeile.vorgabeArt) {
    case DBKatalogDaten::VorgabeZahl:
        return QVariant(zeile.vorgabeZahl);
    case DBKatalogDaten::VorgabeText:
        // fromUtf8 of "" gives an empty text that is not null: an empty default
        // is a default, unlike none.
        return QVariant(QString::fromUtf8(zeile.vorgabeText));
    case DBKatalogDaten::VorgabeWahrheitswert:
        return QVariant(Tz::boolToString(zeile.vorgabeZahl != 0));
    case DBKatalogDaten::VorgabeKeine:
        break;
    }
    return QVariant();
}

QVector<const DBSpalte *> baueSpalten()
{
    struct Teil
    {
        const DBKatalogDaten::SpaltenZeile *zeilen;
        int anzahl;
    };
    const Teil teile[] = {
        {DBKatalogDaten::spaltenTeil1, DBKatalogDaten::spaltenTeil1Anzahl},
        {DBKatalogDaten::spaltenTeil2, DBKatalogDaten::spaltenTeil2Anzahl},
        {DBKatalogDaten::spaltenTeil3, DBKatalogDaten::spaltenTeil3Anzahl},
    };
    int anzahl = 1;
    for (const Teil &teil : teile)
        anzahl += teil.anzahl;

    // The records are never freed: a pointer handed out stays valid for the
    // whole run, also for objects that are destroyed at exit after this list.
    DBSpalte *datensaetze = new DBSpalte[size_t(anzahl)];

    QVector<const DBSpalte *> spalten;
    spalten.reserve(anzahl);

    DBSpalte &leer = datensaetze[0];
    leer.name = QStringLiteral("''");
    leer.typ = DBSpaltenTyp::VarChar;
    spalten.append(&leer);

    for (const Teil &teil : teile) {
        for (int i = 0; i < teil.anzahl; ++i) {
            const DBKatalogDaten::SpaltenZeile &zeile = teil.zeilen[i];
            DBSpalte &spalte = datensaetze[spalten.size()];
            spalte.tabellenId = zeile.tabellenId;
            spalte.spaltenId = zeile.spaltenId;
            spalte.name = QString::fromLatin1(zeile.name);
            spalte.typ = zeile.typ;
            spalte.laenge = zeile.laenge;
            spalte.nullable = zeile.nullable;
            spalte.vorgabe = vorgabeAus(zeile);
            spalte.rolle = zeile.rolle;
            spalte.referenzSpalte = zeile.referenzSpalte;
            spalte.referenzArt = zeile.referenzArt;
            spalten.append(&spalte);
        }
    }
    return spalten;
}

} // namespace

const QVector<const DBSpalte *> &DBSchema::getSpalten()
{
    // A function-local static: concurrent first callers wait for the one build.
    static const QVector<const DBSpalte *> spalten = baueSpalten();
    return spalten;
}
